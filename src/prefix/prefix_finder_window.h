#pragma once

#include <QWidget>

struct AppContext;
class QCheckBox;
class QGroupBox;

// Prefix finder main window (Quorvel).
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(AppContext& context, QWidget* parent = nullptr);

    // Runs each time the window becomes the program's active window.
    void Activate();
    // Applies the start-up argument once.
    void Parameters();

    QGroupBox* Frame5 = nullptr;
    QCheckBox* chkStartup = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();

    AppContext& m_context;
};
