#pragma once

#include <QDialog>

struct AppContext;
class QFrame;
class QLabel;
class QPushButton;

// The About dialog's controls. Each comment gives the control's objectName.
struct AboutDialogControls {
    QLabel* globePicture = nullptr;          // Image1
    QLabel* titlePicture = nullptr;          // Image2
    QLabel* versionLabel = nullptr;          // lblVersion
    QLabel* makerNotice = nullptr;           // Label3
    QLabel* description = nullptr;           // lblDescription
    QLabel* donationLink = nullptr;          // Image3
    QLabel* mailLink = nullptr;              // Label1
    QLabel* homePageLink = nullptr;          // Label2
    QLabel* updatesLabel = nullptr;          // Label4 "Updates and maps:"
    QLabel* programPageLink = nullptr;       // Label5
    QLabel* dataNotice = nullptr;            // lblData: where the country data and the maps come from
    QFrame* ruleDark = nullptr;              // Line1
    QFrame* ruleLight = nullptr;             // Line2
    QLabel* disclaimer = nullptr;            // lblDisclaimer
    QPushButton* systemInfoButton = nullptr; // cmdSysInfo "System Info..."
    QPushButton* okButton = nullptr;         // cmdOK
};

// About dialog: title and version, the maker's links, the donation link and System Information.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(AppContext& context, QWidget* parent = nullptr);

    // System Info: starts the desktop's system-information tool, or says that there is none.
    void startSystemInfo();

    // The controls (each with its fixed objectName), for tests.
    const AboutDialogControls& controls() const { return m_ui; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void load();

    AppContext& m_context;
    AboutDialogControls m_ui;
};
