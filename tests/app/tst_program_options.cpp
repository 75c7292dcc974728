/*
 * Checks how a command line becomes a ProgramOptions value, and the texts the program prints about
 * itself and about wrong usage. Qt Test runs a slot once for each row that the _data slot of the
 * same name adds, and the slot passes the row's arguments to parseProgramOptions and compares the
 * fields it returns. One table covers the choice made from the first argument; the other two cover
 * the fields and error texts of --lookup, --update-country and --turn.
 */
#include "app/program_options.h"

#include <QTest>

// Qt Test keeps table cells as QVariant, so the enumeration must be known to the meta-type system
// before addColumn and QFETCH can use it.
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
        // A recognized option stays in the remaining arguments, together with what follows it. The
        // only thing taken out in this table is a leading "--".
        QTest::newRow("help with more after it") << L{"--help", "DL"} << ProgramOption::Help << L{"--help", "DL"};
        QTest::newRow("unknown option") << L{"--colour"} << ProgramOption::Unknown << L{"--colour"};
        // Upper and lower case differ for options: --HELP is unknown although --help is not.
        QTest::newRow("options are not folded") << L{"--HELP"} << ProgramOption::Unknown << L{"--HELP"};
        QTest::newRow("prefix") << L{"DL"} << ProgramOption::None << L{"DL"};
        QTest::newRow("hidden query") << L{"DL/H1"} << ProgramOption::None << L{"DL/H1"};
        QTest::newRow("switch") << L{"/RUNLOC", "JO20"} << ProgramOption::None << L{"/RUNLOC", "JO20"};
        QTest::newRow("short help") << L{"-h"} << ProgramOption::Help << L{"-h"};
        QTest::newRow("unknown short option") << L{"-x"} << ProgramOption::Unknown << L{"-x"};
        QTest::newRow("short options are not folded") << L{"-H"} << ProgramOption::Unknown << L{"-H"};
        // -v is no short form of --version. The value after it does not change the result, and
        // both arguments are kept.
        QTest::newRow("unknown short option with a value") << L{"-v", "DL"} << ProgramOption::Unknown << L{"-v", "DL"};
        // -platform belongs to Qt itself, so it must not count as unknown; it stays in the list
        // with its value.
        QTest::newRow("toolkit option passes on")
            << L{"-platform", "offscreen"} << ProgramOption::None << L{"-platform", "offscreen"};
        // A dash with nothing after it names no option, so it must not end up as Unknown.
        QTest::newRow("a dash alone is an argument") << L{"-"} << ProgramOption::None << L{"-"};
        // Once the first argument is not an option, later ones are not looked at: --help after DL
        // is kept as search text.
        QTest::newRow("option after a prefix is a search")
            << L{"DL", "--help"} << ProgramOption::None << L{"DL", "--help"};
        // "--" is removed and what follows is no longer read as an option, so "--", "--help" gives
        // None with "--help" left over. This is the way to pass text that looks like an option.
        QTest::newRow("end of options") << L{"--", "--help"} << ProgramOption::None << L{"--help"};
        QTest::newRow("end of options alone") << L{"--"} << ProgramOption::None << L{};
    }
    void readsTheFirstArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(ProgramOption, option);
        QFETCH(QStringList, remaining);
        const ProgramOptions options = parseProgramOptions(arguments);
        QCOMPARE(options.option, option);
        QCOMPARE(options.arguments, remaining);
        // unknownOption is set for Unknown alone and empty otherwise. The condition also keeps
        // first() from being called on the empty list of the rows without arguments.
        QCOMPARE(options.unknownOption, option == ProgramOption::Unknown ? arguments.first() : QString());
    }

    void readsTheCountryCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ProgramOption>("option");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");

        using L = QStringList;
        // A null QString compares equal to an empty one, so this matches a field that was never
        // set as well as one set to empty text.
        const QString none;
        // The call sign comes back as typed; parsing does not turn dl1abc into upper case.
        QTest::newRow("lookup") << L{"--lookup", "dl1abc"} << ProgramOption::Lookup << "dl1abc" << none << false << none
                                << none;
        // Options may stand on either side of the call: --json comes before W1ABC/4 and --home
        // after it.
        QTest::newRow("lookup, all options")
            << L{"--lookup", "--json", "W1ABC/4", "--home", "JO20"} << ProgramOption::Lookup << "W1ABC/4"
            << "JO20" << true << none << none;
        QTest::newRow("lookup without a call") << L{"--lookup"} << ProgramOption::BadUsage << none << none << false
                                               << none << "--lookup needs a call sign";
        // What was read before the mistake is kept: call is DL1ABC although the result is
        // BadUsage.
        QTest::newRow("home without a locator") << L{"--lookup", "DL1ABC", "--home"} << ProgramOption::BadUsage
                                                << "DL1ABC" << none << false << none << "--home needs a locator";
        // An argument that begins with dashes is not taken as the locator. --json is not applied
        // either, so json is still false.
        QTest::newRow("home followed by an option")
            << L{"--lookup", "DL1ABC", "--home", "--json"} << ProgramOption::BadUsage << "DL1ABC" << none << false
            << none << "--home needs a locator";
        QTest::newRow("unknown option after lookup")
            << L{"--lookup", "DL1ABC", "--xml"} << ProgramOption::BadUsage << "DL1ABC" << none << false << none
            << "unrecognized option '--xml' after --lookup";
        // The first call is kept and the surplus one is named in the message, which lets the user
        // see which argument was too many.
        QTest::newRow("two calls") << L{"--lookup", "DL1ABC", "F5XY"} << ProgramOption::BadUsage << "DL1ABC" << none
                                   << false << none << "--lookup takes one call sign, not also 'F5XY'";
        QTest::newRow("update") << L{"--update-country", "new/cty.dat"} << ProgramOption::UpdateCountry << none << none
                                << false << "new/cty.dat" << none;
        QTest::newRow("update without a file") << L{"--update-country"} << ProgramOption::BadUsage << none << none
                                               << false << none << "--update-country needs one file, a cty.dat";
        // Too many files give the same message as none, and file stays empty rather than holding
        // "a".
        QTest::newRow("update with two files") << L{"--update-country", "a", "b"} << ProgramOption::BadUsage << none
                                               << none << false << none << "--update-country needs one file, a cty.dat";
    }
    void readsTheCountryCommands()
    {
        QFETCH(QStringList, arguments);
        const ProgramOptions options = parseProgramOptions(arguments);
        // QTEST compares with the column of that name in the current row, so these names must
        // match the ones given to addColumn.
        QTEST(options.option, "option");
        QTEST(options.call, "call");
        QTEST(options.home, "home");
        QTEST(options.json, "json");
        QTEST(options.file, "file");
        QTEST(options.usageError, "error");
    }

    // --turn takes its options in any order; a negative azimuth is a target, not an option.
    void readsTurn_data()
    {
        using L = QStringList;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ProgramOption>("option");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("longPath");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("rotator");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("error");
        const QString none;
        // A time-out of 0 stands for "not given". It cannot be confused with a typed value,
        // because --timeout accepts 1 to 86400.
        QTest::newRow("azimuth") << L{"--turn", "292"} << ProgramOption::Turn << "292" << false << none << none << 0
                                 << none;
        QTest::newRow("negative azimuth")
            << L{"--turn", "-68"} << ProgramOption::Turn << "-68" << false << none << none << 0 << none;
        // Options stand before and after the target, and the four fields they fill must not be
        // mixed up. The time-out arrives as the number 90, not as text.
        QTest::newRow("every option") << L{"--turn", "--long-path", "VK2ABC",    "--rotator", "shack:4533",
                                           "--home", "JO20",        "--timeout", "90"}
                                      << ProgramOption::Turn << "VK2ABC" << true << "JO20"
                                      << "shack:4533" << 90 << none;
        // longPath is already true when the missing target is reported, so the options read up to
        // then keep their effect on the fields.
        QTest::newRow("no target") << L{"--turn", "--long-path"} << ProgramOption::BadUsage << none << true << none
                                   << none << 0 << "--turn needs an azimuth, a locator or a call sign";
        QTest::newRow("rotator without address") << L{"--turn", "10", "--rotator"} << ProgramOption::BadUsage << "10"
                                                 << false << none << none << 0 << "--rotator needs HOST:PORT";
        // Text that is not a number leaves the time-out at 0, and the message repeats the text
        // with the range allowed.
        QTest::newRow("time-out not a number")
            << L{"--turn", "10", "--timeout", "soon"} << ProgramOption::BadUsage << "10" << false << none << none << 0
            << "--timeout: 'soon' is not a number of seconds from 1 to 86400";
        // A dash followed by a letter is an option and so an error here, whereas -68 above is
        // accepted as a target.
        QTest::newRow("unknown option") << L{"--turn", "10", "-x"} << ProgramOption::BadUsage << "10" << false << none
                                        << none << 0 << "unrecognized option '-x' after --turn";
    }
    void readsTurn()
    {
        QFETCH(QStringList, arguments);
        const ProgramOptions options = parseProgramOptions(arguments);
        QTEST(options.option, "option");
        QTEST(options.turnTarget, "target");
        QTEST(options.longPath, "longPath");
        QTEST(options.home, "home");
        QTEST(options.rotator, "rotator");
        QTEST(options.timeoutSeconds, "timeout");
        QTEST(options.usageError, "error");
    }

    void usageNamesTheProgramAndItsVersion()
    {
        ProgramInfo info;
        // The version is set by hand, so the expected text 3.14.15 does not change when the
        // program's own version does.
        info.major = 3;
        info.minor = 14;
        info.revision = 15;
        QVERIFY(versionText(info).startsWith("kestrava 3.14.15\n"));
        const QString usage = usageText(info);
        QVERIFY(usage.startsWith("Usage: kestrava "));
        QVERIFY(usage.endsWith('\n'));
        // Fits a terminal of 80 columns.
        for (const QString& line : usage.split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));
        // Both error texts have the same shape: the program name, what is wrong, then a second
        // line that points to --help, each line ended by a newline.
        QCOMPARE(unknownOptionText(info, "--colour"),
                 QString("kestrava: unrecognized option '--colour'\nTry 'kestrava --help' for more information.\n"));
        // The message is one that parseProgramOptions puts in usageError; badUsageText adds the
        // name in front and the hint behind.
        QCOMPARE(badUsageText(info, "--lookup needs a call sign"),
                 QString("kestrava: --lookup needs a call sign\nTry 'kestrava --help' for more information.\n"));
    }
};

// The guiless main creates a core application without windows, so these tests run without a
// display.
QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_program_options.moc"
