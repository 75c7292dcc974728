/*
 * Drives the About dialog through its controls and checks its texts, links, closing keys and the
 * search for a system information tool. An AppContext hands the dialog a RecordingPrompts and a
 * RecordingShell, so a test reads from their lists what was shown, opened or started. init()
 * empties these lists and saves PATH, which some tests replace; cleanup() puts it back. Context
 * and PATH are set up before the dialog is built.
 */
#include "accessories/about_dialog.h"
#include "accessories/accessories_logic.h"
#include "app/app_context.h"
#include "app/program_version.h"
#include "common/prompts.h"
#include "common/shell.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TstAboutDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void texts_data();
    void texts();
    void versionLineFollowsTheProgram();
    void links_data();
    void links();
    void closingKeys_data();
    void closingKeys();
    void systemInfo_data();
    void systemInfo();

private:
    RecordingPrompts m_prompts;
    RecordingShell m_shell;
    AppContext m_context;
    QByteArray m_path;
};

// Qt Test runs this before every data row, so recorded calls, the start result and a changed
// version do not carry over from the row before.
void TstAboutDialog::init()
{
    m_prompts.shown.clear();
    m_shell.opened.clear();
    m_shell.started.clear();
    m_shell.startResult = 0;
    m_context.prompts = &m_prompts;
    m_context.shell = &m_shell;
    m_context.info = ProgramInfo();
    m_path = qgetenv("PATH");
}

// Runs after a failed row as well, so a test that leaves early cannot pass its PATH on.
void TstAboutDialog::cleanup() { qputenv("PATH", m_path); }

void TstAboutDialog::texts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("value");
    // The expected mail and page texts are built from a default ProgramInfo, the same values
    // init() gives the context.
    const ProgramInfo info;
    QTest::newRow("title") << "frmAbout" << QByteArray("windowTitle") << "About Kestrava";
    QTest::newRow("version line") << "lblVersion" << QByteArray("text")
                                  << QStringLiteral("Version ") + QString::fromLatin1(ProgramVersionText);
    QTest::newRow("description, word for word")
        << "lblDescription" << QByteArray("text")
        << "Kestrava combines Quorvel and Varnhold in one! This allows you to find a prefix, country or locator. "
           "Shows you the locator on (any) map and calaculates the distance, azimuth, longitude and latitude between "
           "two Maidenhead locators...";
    QTest::newRow("mail link") << "Label1" << QByteArray("text") << "e-mail-> " + info.makerMail;
    QTest::newRow("home page link") << "Label2" << QByteArray("text") << "URL-> " + info.homePage;
    QTest::newRow("program page caption") << "Label4" << QByteArray("text") << "Updates and maps:";
    QTest::newRow("program page link") << "Label5" << QByteArray("text") << info.programPage();
    QTest::newRow("donation tip") << "Image3" << QByteArray("toolTip")
                                  << "Make a donation to support this and all other Oskel projects. thank you!";
    QTest::newRow("system information") << "cmdSysInfo" << QByteArray("text") << "&System Info...";
    QTest::newRow("OK") << "cmdOK" << QByteArray("text") << "OK";
}

void TstAboutDialog::texts()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QString, value);
    AboutDialog about(m_context);
    // findChild() searches only below the dialog, so the 'frmAbout' row needs the dialog itself.
    QObject* object = control == about.objectName() ? &about : about.findChild<QObject*>(control);
    QVERIFY2(object, qPrintable(control));
    // A property name the object does not have reads as an empty string and so fails against a
    // non-empty value.
    QCOMPARE(object->property(property.constData()).toString(), value);
}

void TstAboutDialog::versionLineFollowsTheProgram()
{
    // Set before the dialog is built. 3, 12 and 0 must give 'Version 3.12.0': the zero is kept and
    // the two digits stay whole.
    m_context.info.major = 3;
    m_context.info.minor = 12;
    m_context.info.revision = 0;
    AboutDialog about(m_context);
    QCOMPARE(about.controls().versionLabel->text(), QStringLiteral("Version 3.12.0"));
    QVERIFY(about.controls().dataNotice->text().contains(QLatin1String("cty.dat")));
    QVERIFY(about.controls().dataNotice->text().contains(QLatin1String("Natural Earth")));
    QVERIFY(!about.controls().globePicture->pixmap().isNull());
    QVERIFY(!about.controls().titlePicture->pixmap().isNull());
    QVERIFY(!about.controls().donationLink->pixmap().isNull());
    QVERIFY(!about.controls().disclaimer->text().isEmpty());
    // The notice on distribution states the program's licence, GPL-3.0-or-later.
    QCOMPARE(about.controls().disclaimer->text(), accessories::distributionNotice());
    QVERIFY(!about.controls().disclaimer->text().contains(QLatin1String("not sell")));
    QVERIFY(!about.controls().makerNotice->text().isEmpty());
}

void TstAboutDialog::links_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("address");
    const ProgramInfo info;
    QTest::newRow("mail") << "Label1"
                          << "mailto:" + info.makerMail + "?subject=Kestrava v" +
                                 QString::fromLatin1(ProgramVersionText);
    QTest::newRow("home page") << "Label2" << info.homePage;
    QTest::newRow("program page") << "Label5" << info.programPage();
    QTest::newRow("donation") << "Image3" << info.donationPage();
}

void TstAboutDialog::links()
{
    QFETCH(QString, control);
    QFETCH(QString, address);
    AboutDialog about(m_context);
    about.show();
    auto* label = about.findChild<QLabel*>(control);
    QVERIFY(label);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(m_shell.opened.size(), 1);
    // PrettyDecoded leaves the space in the mail subject as a space, as the expected address has
    // it, instead of %20.
    QCOMPARE(m_shell.opened[0].toString(QUrl::PrettyDecoded), address);
    QVERIFY(about.isVisible());
    QVERIFY(m_prompts.shown.isEmpty());
}

// The last row is the exception: Enter goes to the focused System Info button rather than to OK,
// so the dialog stays open.
void TstAboutDialog::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("focusOnSysInfo");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false << true;
    QTest::newRow("Esc with the focus on System Info") << int(Qt::Key_Escape) << true << true;
    QTest::newRow("Enter on the focused System Info button") << int(Qt::Key_Return) << true << false;
}

void TstAboutDialog::closingKeys()
{
    QFETCH(int, key);
    QFETCH(bool, focusOnSysInfo);
    QFETCH(bool, closes);
    // No tool can be found here, so pressing System Info ends in one message, which the last check
    // counts.
    qputenv("PATH", QByteArray("/nonexistent"));
    AboutDialog about(m_context);
    about.show();
    QVERIFY(about.controls().okButton->isDefault());
    QWidget* target = &about;
    // A widget gets the keyboard focus only in an active window, hence the wait before setFocus().
    if (focusOnSysInfo) {
        about.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        about.controls().systemInfoButton->setFocus();
        target = about.controls().systemInfoButton;
    }
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(about.isVisible(), !closes);
    // Only the focused System Info button answers Enter with the system information.
    QCOMPARE(m_prompts.shown.size(), closes ? 0 : 1);
}

// A leading '!' in onPath marks a file made without execute permission. startResult is the result
// set on the recording shell; the row with 75 expects the unavailable message although the tool is
// on the path.
void TstAboutDialog::systemInfo_data()
{
    QTest::addColumn<QStringList>("onPath");
    QTest::addColumn<int>("startResult");
    QTest::addColumn<QString>("started"); // empty: the unavailable message
    QTest::newRow("nothing on the path") << QStringList() << 0 << "";
    QTest::newRow("a system monitor") << QStringList{"gnome-system-monitor"} << 0 << "gnome-system-monitor";
    // kinfocenter stands last in this list but is expected, so the choice follows the program's
    // own order of tools and not the order here.
    QTest::newRow("the first of several")
        << QStringList{"gnome-system-monitor", "hardinfo", "kinfocenter"} << 0 << "kinfocenter";
    QTest::newRow("a tool that will not start") << QStringList{"hardinfo"} << 75 << "";
    QTest::newRow("not executable is not found") << QStringList{"!kinfocenter"} << 0 << "";
}

void TstAboutDialog::systemInfo()
{
    QFETCH(QStringList, onPath);
    QFETCH(int, startResult);
    QFETCH(QString, started);
    QTemporaryDir bin;
    // Takes a copy of each name, because the '!' is cut off before the file is made.
    for (QString name : onPath) {
        const bool executable = !name.startsWith(u'!');
        name.remove(u'!');
        QFile tool(bin.filePath(name));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nexit 0\n");
        tool.close();
        if (executable)
            QVERIFY(tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser));
        else
            QVERIFY(tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    // PATH holds only the temporary folder, so tools installed on the machine cannot change the
    // result.
    qputenv("PATH", QFile::encodeName(bin.path()));
    m_shell.startResult = startResult;

    AboutDialog about(m_context);
    about.show();
    QTest::mouseClick(about.controls().systemInfoButton, Qt::LeftButton);

    // Both a missing tool and a failed start lead here; whether a start was tried is not checked.
    if (started.isEmpty()) {
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(m_prompts.shown[0].title, QStringLiteral("Kestrava"));
        QCOMPARE(m_prompts.shown[0].buttons, Prompts::Buttons::Ok);
    } else {
        QVERIFY(m_prompts.shown.isEmpty());
        QCOMPARE(m_shell.started.size(), 1);
        // The recorded start is a list with the full path alone, without arguments.
        QCOMPARE(m_shell.started[0], QStringList{bin.filePath(started)});
    }
    QVERIFY(about.isVisible());
}

// QTEST_MAIN creates the QApplication that widgets need. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstAboutDialog)
#include "tst_about_dialog.moc"
