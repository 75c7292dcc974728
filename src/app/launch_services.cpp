/*
 * Builds mail and web addresses from the program's details and passes them to the shell to open.
 * Building is kept apart from opening, so an address can be had without starting anything.
 */
#include "app/launch_services.h"

#include "common/shell.h"

#include <QUrl>

QString mailLink(const ProgramInfo& info)
{
    return QStringLiteral("mailto:") + info.makerMail + QStringLiteral("?subject=Kestrava") + QStringLiteral(" v") +
           QString::number(info.major) + u'.' + QString::number(info.minor) + u'.' + QString::number(info.revision);
}

void sendMail(Shell& shell, const ProgramInfo& info)
{
    // TolerantMode keeps the blank in the subject as the link was written.
    shell.openUrl(QUrl(mailLink(info), QUrl::TolerantMode));
}

QString webPageAddress(const ProgramInfo& info, std::int16_t page)
{
    if (page == 1)
        return info.homePage;
    if (page == 2)
        return info.programPage();
    return QString();
}

void openWebPage(Shell& shell, const ProgramInfo& info, std::int16_t& page)
{
    const QString address = webPageAddress(info, page);
    // Covers an unknown page number as well as a page whose own address is empty.
    if (address.isEmpty())
        return; // an empty address opens nothing
    shell.openUrl(QUrl(address));
}
