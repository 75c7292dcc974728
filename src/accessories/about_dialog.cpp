/*
 * Drives the About dialog: the constructor has the controls built, hooks up the labels and
 * buttons, fills in the title and version and centres the dialog on its owner. Left clicks on the
 * link labels arrive through an event filter and go to the context's shell, while the system
 * information button starts a tool or shows a message. The context is held by reference, so it
 * must outlive the dialog.
 */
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

AboutDialog::AboutDialog(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Must come first: the filter loop, the connections and load() use the m_ui pointers, which
    // are null until now.
    buildControls();
    for (QLabel* clickable : {m_ui.mailLink, m_ui.homePageLink, m_ui.programPageLink, m_ui.donationLink})
        clickable->installEventFilter(this);
    // OK is the default and the cancel button: Enter and Esc both close the dialog.
    connect(m_ui.okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui.systemInfoButton, &QPushButton::clicked, this, &AboutDialog::startSystemInfo);
    load();
    centreOnOwner(this, parent);
}

void AboutDialog::load()
{
    setWindowTitle(accessories::aboutTitle(m_context.info));
    m_ui.versionLabel->setText(accessories::versionLine(m_context.info));
}

void AboutDialog::startSystemInfo()
{
    const QString tool = systemInfoProgram();
    // Only a result of 0 counts as started; an empty path, a missing shell or another result leads
    // to the message.
    if (!tool.isEmpty() && m_context.shell && m_context.shell->startDetached(tool, {}) == 0)
        return;
    if (m_context.prompts)
        m_context.prompts->show(this, QStringLiteral("System Information Is Unavailable At This Time"),
                                m_context.info.title, Prompts::Icon::None, Prompts::Buttons::Ok);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, which is valid only for mouse events. Without a shell
    // the click goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        m_context.shell) {
        Shell& shell = *m_context.shell;
        if (watched == m_ui.mailLink) {
            sendMail(shell, m_context.info);
            return true;
        }
        if (watched == m_ui.homePageLink || watched == m_ui.programPageLink) {
            std::int16_t page = watched == m_ui.homePageLink ? 1 : 2;
            openWebPage(shell, m_context.info, page);
            return true;
        }
        if (watched == m_ui.donationLink) {
            shell.openUrl(QUrl(m_context.info.donationPage()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
