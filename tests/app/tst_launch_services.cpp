/*
 * Checks that the mail link and the web page numbers lead to the right addresses. RecordingShell
 * keeps what it is asked to open, so the tests read that list back and need no browser or mail
 * program.
 */
#include "app/launch_services.h"
#include "common/shell.h"

#include <QTest>

class TestLaunchServices : public QObject {
    Q_OBJECT
private slots:
    void mailLinkCarriesTheVersionUnencoded()
    {
        ProgramInfo info;
        QCOMPARE(mailLink(info), "mailto:" + info.makerMail + "?subject=Kestrava v" + info.version());
        RecordingShell shell;
        sendMail(shell, info);
        QCOMPARE(shell.opened.size(), 1);
        QCOMPARE(shell.opened.first().scheme(), QString("mailto"));
        // PrettyDecoded shows the space before the version as a space, so the link compares equal
        // to the plain text.
        QCOMPARE(shell.opened.first().toString(QUrl::PrettyDecoded), mailLink(info));
    }

    void webPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("address");
        const ProgramInfo info;
        QTest::newRow("home page") << 1 << info.homePage;
        QTest::newRow("program page") << 2 << info.homePage + "/kestrava.htm";
        QTest::newRow("anything else opens nothing") << 3 << "";
        QTest::newRow("zero opens nothing") << 0 << "";
    }
    void webPages()
    {
        QFETCH(int, page);
        QFETCH(QString, address);
        RecordingShell shell;
        std::int16_t which = std::int16_t(page);
        openWebPage(shell, ProgramInfo{}, which);
        // An empty address in a row means that nothing may be opened; here 3 and 0 do so.
        if (address.isEmpty()) {
            QVERIFY(shell.opened.isEmpty());
        } else {
            QCOMPARE(shell.opened.size(), 1);
            QCOMPARE(shell.opened.first().toString(), address);
        }
    }
};

QTEST_GUILESS_MAIN(TestLaunchServices)
#include "tst_launch_services.moc"
