#pragma once

#include <QDialog>

struct AppContext;
class QFrame;
class QLabel;
class QPushButton;

// About dialog: title and version, the maker's links, the donation link and System Information.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(AppContext& context, QWidget* parent = nullptr);

    // Starts the desktop's system-information tool, or says that there is none.
    void StartSysInfo();

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label3 = nullptr; // the maker's notice
    QLabel* lblDescription = nullptr;
    QLabel* Image3 = nullptr;  // the donation link
    QLabel* Label1 = nullptr;  // mail link
    QLabel* Label2 = nullptr;  // home page link
    QLabel* Label4 = nullptr;  // "Updates and maps:"
    QLabel* Label5 = nullptr;  // program page link
    QLabel* lblData = nullptr; // where the country data and the maps come from
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void Load();

    AppContext& m_context;
};
