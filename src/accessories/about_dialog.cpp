#include "accessories/about_dialog.h"

#include "accessories/accessories_logic.h"
#include "accessories/dialog_placement.h"
#include "accessories/system_info.h"
#include "app/app_context.h"
#include "app/launch_services.h"
#include "common/prompts.h"
#include "common/shell.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

frmAbout::frmAbout(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("frmAbout"));
    buildControls();
    for (QLabel* clickable : {Label1, Label2, Label5, Image3})
        clickable->installEventFilter(this);
    // OK is the default and the cancel button: Enter and Esc both close the dialog.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    Load();
    centreOnOwner(this, parent);
}

void frmAbout::Load()
{
    setWindowTitle(accessories::AboutTitle(m_context.info));
    lblVersion->setText(accessories::VersionLine(m_context.info));
}

void frmAbout::StartSysInfo()
{
    const QString tool = SystemInfoProgram();
    if (!tool.isEmpty() && m_context.shell && m_context.shell->startDetached(tool, {}) == 0)
        return;
    if (m_context.prompts)
        m_context.prompts->show(this, QStringLiteral("System Information Is Unavailable At This Time"),
                                m_context.info.title, Prompts::Icon::None, Prompts::Buttons::Ok);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        m_context.shell) {
        Shell& shell = *m_context.shell;
        if (watched == Label1) {
            SendMail(shell, m_context.info);
            return true;
        }
        if (watched == Label2 || watched == Label5) {
            std::int16_t page = watched == Label2 ? 1 : 2;
            OpenWebPage(shell, m_context.info, page);
            return true;
        }
        if (watched == Image3) {
            shell.openUrl(QUrl(m_context.info.donationPage()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
