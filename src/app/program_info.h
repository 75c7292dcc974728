#pragma once

#include "app/program_version.h"

#include <QString>
#include <QUrl>

// Version and names of the program, and where its maker can be reached.
struct ProgramInfo {
    int major = ProgramVersionMajor;
    int minor = ProgramVersionMinor;
    int revision = ProgramVersionRevision;
    QString title = QStringLiteral("Kestrava");
    QString exeName = QStringLiteral("kestrava"); // the program's file name without extension
    QString makerMail = QStringLiteral("kestrava@kestrava.org");
    QString homePage = QStringLiteral("https://www.kestrava.org");

    QString version() const { return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision); }
    QString programPage() const { return homePage + QStringLiteral("/kestrava.htm"); }
    // The donation page of the payment service, for the item "Kestrava_Donation" in euros.
    QString donationPage() const
    {
        return QStringLiteral("https://www.paypal.com/cgi-bin/webscr?cmd=_donations&business=") +
               QString::fromLatin1(QUrl::toPercentEncoding(makerMail)) +
               QStringLiteral("&item_name=Kestrava_Donation&currency_code=EUR");
    }
    // "Kestrava 1.0": the name and version as the window titles show them.
    QString titleVersion() const { return QStringLiteral("%1 %2.%3").arg(title).arg(major).arg(minor); }
};
