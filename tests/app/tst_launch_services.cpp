#include "app/launch_services.h"
#include "common/shell.h"

#include <QTest>

class TestLaunchServices : public QObject {
    Q_OBJECT
private slots:
    void dateStampFromTheShortDateFormat_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("month/day/year") << QDate(2008, 3, 24) << "M/d/yyyy"
                                        << "03_24_2008";
        QTest::newRow("day.month.year") << QDate(2008, 3, 24) << "dd.MM.yyyy"
                                        << "24_03_2008";
        QTest::newRow("without leading zeros") << QDate(2008, 3, 4) << "d.M.yyyy"
                                               << "04_3_2008";
        QTest::newRow("year-month-day") << QDate(2008, 3, 24) << "yyyy-MM-dd"
                                        << "2008-03-24";
        QTest::newRow("two-digit first part") << QDate(2008, 12, 24) << "M/d/yyyy"
                                              << "12_24_2008";
        QTest::newRow("comma and blank") << QDate(2008, 3, 4) << "d, M yyyy"
                                         << "04_ 3 2008";
        QTest::newRow("one-digit second part only") << QDate(2008, 3, 4) << "yyyy/M/d"
                                                    << "2008_3_4";
        QTest::newRow("no format falls back") << QDate(2008, 3, 4) << ""
                                              << "04_03_2008";
    }
    void dateStampFromTheShortDateFormat()
    {
        QFETCH(QDate, date);
        QFETCH(QString, format);
        QFETCH(QString, stamp);
        QCOMPARE(DateStamp(date, format), stamp);
    }

    void todaysStampIsUsableInAFileName()
    {
        const QString stamp = DateStamp();
        QVERIFY(!stamp.isEmpty());
        QVERIFY(!stamp.contains('/') && !stamp.contains('.') && !stamp.contains(','));
    }

    void mailLinkCarriesTheVersionUnencoded()
    {
        ProgramInfo info;
        QCOMPARE(MailLink(info), "mailto:" + info.makerMail + "?subject=Kestrava v1.0.2");
        RecordingShell shell;
        SendMail(shell, info);
        QCOMPARE(shell.opened.size(), 1);
        QCOMPARE(shell.opened.first().scheme(), QString("mailto"));
        QCOMPARE(shell.opened.first().toString(QUrl::PrettyDecoded), MailLink(info));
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
        OpenWebPage(shell, ProgramInfo{}, which);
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
