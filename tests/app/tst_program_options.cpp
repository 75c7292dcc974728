#include "app/program_options.h"

#include <QTest>

Q_DECLARE_METATYPE(ProgramOption)

class TestProgramOptions : public QObject {
    Q_OBJECT
private slots:
    void readsTheFirstArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ProgramOption>("option");
        QTest::addColumn<QStringList>("remaining");

        using L = QStringList;
        QTest::newRow("nothing") << L{} << ProgramOption::None << L{};
        QTest::newRow("help") << L{"--help"} << ProgramOption::Help << L{"--help"};
        QTest::newRow("version") << L{"--version"} << ProgramOption::Version << L{"--version"};
        QTest::newRow("help with more after it") << L{"--help", "DL"} << ProgramOption::Help << L{"--help", "DL"};
        QTest::newRow("unknown option") << L{"--colour"} << ProgramOption::Unknown << L{"--colour"};
        QTest::newRow("options are not folded") << L{"--HELP"} << ProgramOption::Unknown << L{"--HELP"};
        QTest::newRow("prefix") << L{"DL"} << ProgramOption::None << L{"DL"};
        QTest::newRow("hidden query") << L{"DL/H1"} << ProgramOption::None << L{"DL/H1"};
        QTest::newRow("switch") << L{"/RUNLOC", "JO20"} << ProgramOption::None << L{"/RUNLOC", "JO20"};
        QTest::newRow("short help") << L{"-h"} << ProgramOption::Help << L{"-h"};
        QTest::newRow("unknown short option") << L{"-x"} << ProgramOption::Unknown << L{"-x"};
        QTest::newRow("short options are not folded") << L{"-H"} << ProgramOption::Unknown << L{"-H"};
        QTest::newRow("unknown short option with a value") << L{"-v", "DL"} << ProgramOption::Unknown << L{"-v", "DL"};
        QTest::newRow("toolkit option passes on")
            << L{"-platform", "offscreen"} << ProgramOption::None << L{"-platform", "offscreen"};
        QTest::newRow("a dash alone is an argument") << L{"-"} << ProgramOption::None << L{"-"};
        QTest::newRow("option after a prefix is a search")
            << L{"DL", "--help"} << ProgramOption::None << L{"DL", "--help"};
        QTest::newRow("end of options") << L{"--", "--help"} << ProgramOption::None << L{"--help"};
        QTest::newRow("end of options alone") << L{"--"} << ProgramOption::None << L{};
    }
    void readsTheFirstArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(ProgramOption, option);
        QFETCH(QStringList, remaining);
        const ProgramOptions options = ParseProgramOptions(arguments);
        QCOMPARE(options.option, option);
        QCOMPARE(options.arguments, remaining);
        QCOMPARE(options.unknownOption, option == ProgramOption::Unknown ? arguments.first() : QString());
    }

    void usageNamesTheProgramAndItsVersion()
    {
        ProgramInfo info;
        info.major = 3;
        info.minor = 14;
        info.revision = 15;
        QVERIFY(VersionText(info).startsWith("kestrava 3.14.15\n"));
        const QString usage = UsageText(info);
        QVERIFY(usage.startsWith("Usage: kestrava "));
        QVERIFY(usage.endsWith('\n'));
        // Fits a terminal of 80 columns.
        for (const QString& line : usage.split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));
        QCOMPARE(UnknownOptionText(info, "--colour"),
                 QString("kestrava: unrecognized option '--colour'\nTry 'kestrava --help' for more information.\n"));
    }
};

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_program_options.moc"
