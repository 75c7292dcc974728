#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace wsjtx {

class WsjtxSession;

// "WSJT-X/JTDX…": whether and where the program listens to WSJT-X and JTDX (the address and port
// they send to, or a multicast group shared with other programs), and what it hears from them.
class WsjtxSettingsDialog : public QDialog {
    Q_OBJECT
public:
    WsjtxSettingsDialog(WsjtxSession& session, QWidget* parent = nullptr);

    QCheckBox* listenBox() const { return m_listen; }
    QLineEdit* addressBox() const { return m_address; }
    QSpinBox* portBox() const { return m_port; }
    QLabel* stateLine() const { return m_state; }

    // Stores what the controls say and listens there; stays open with the reason when it cannot.
    void accept() override;

private:
    void showState();
    void enableControls();

    WsjtxSession& m_session;
    QCheckBox* m_listen;
    QLineEdit* m_address;
    QSpinBox* m_port;
    QLabel* m_state;
    QString m_error;
};

} // namespace wsjtx
