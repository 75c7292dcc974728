// The command-line conventions of the built program: --help and --version answer on standard
// output without a display and without a window, an unknown option is refused, "--" ends the
// options, and the manual page shows the same examples as --help.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Without a display and without a platform: anything that made a window would fail here.
// `environment` adds NAME=value settings; `limit` runs the program under that ulimit -f.
Run run(const QStringList& arguments, bool headless = false, const QStringList& environment = {},
        const QString& limit = {})
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (headless)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    const QString program = QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava");
    if (limit.isEmpty())
        process.start(program, arguments);
    else
        process.start(QStringLiteral("/bin/sh"),
                      QStringList{"-c", "ulimit -f " + limit + "; exec \"$0\" \"$@\"", program} + arguments);
    Run result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A shell reports a program ended by a signal as 128 + the signal's number.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class TestProgramOptionsE2e : public QObject {
    Q_OBJECT
private slots:
    void answersOnStandardOutput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("begins");
        QTest::newRow("help") << QStringList{"--help"} << "Usage: kestrava ";
        QTest::newRow("short help") << QStringList{"-h"} << "Usage: kestrava ";
        QTest::newRow("help ignores what follows") << QStringList{"--help", "DL/H1"} << "Usage: kestrava ";
        QTest::newRow("version") << QStringList{"--version"} << "kestrava " KESTRAVA_VERSION "\nLicense GPLv3+";
    }
    void answersOnStandardOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, begins);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.startsWith(begins), qPrintable(result.out));
        QCOMPARE(result.err, QString());
    }

    void refusesAnUnknownOption_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("long") << "--colour";
        QTest::newRow("short") << "-x";
        QTest::newRow("short, upper case") << "-H";
    }
    void refusesAnUnknownOption()
    {
        QFETCH(QString, option);
        const Run result = run({option, "DL"});
        QCOMPARE(result.exitCode, 64);
        QCOMPARE(result.out, QString());
        QCOMPARE(
            result.err,
            QString("kestrava: unrecognized option '%1'\nTry 'kestrava --help' for more information.\n").arg(option));
    }

    void takesALongArgumentWhole()
    {
        // Nine characters without a switch: the whole call sign is searched with Call, no window.
        const Run result = run({"DL1ABC/H4"}, true);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(QLatin1String("Fed. Rep. of Germany")), qPrintable(result.out));
    }

    void endOfOptionsLeavesTheQueryAsItIs()
    {
        const Run result = run({"--", "DL/H1"}, true);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString("DL                DL     14  Fed. Rep. of Germany\n"));
    }

    // The query without a window runs wherever the screen's platform cannot start; a start that
    // needs a window says in one line that there is no display and ends with status 3, never by
    // a signal.
    void startsWithoutAReachableDisplay_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        const QStringList query{"DL/H1"};
        const QStringList window{"/RUNLOC", "JO20"};
        const QStringList unreachable{"DISPLAY=:987"};
        const QStringList bogusWayland{"WAYLAND_DISPLAY=no-such-wayland-socket", "XDG_SESSION_TYPE=wayland"};
        const QStringList xcbChosen{"QT_QPA_PLATFORM=xcb"};
        QTest::newRow("query, display that cannot be reached") << unreachable << query << 0;
        QTest::newRow("query, bogus Wayland socket") << bogusWayland << query << 0;
        QTest::newRow("query, xcb chosen without a display") << xcbChosen << query << 0;
        QTest::newRow("query, xcb chosen on the command line")
            << QStringList() << QStringList{"-platform", "xcb", "DL/H1"} << 0;
        QTest::newRow("window, no display at all") << QStringList() << window << 3;
        QTest::newRow("window, display that cannot be reached") << unreachable << window << 3;
        QTest::newRow("window, bogus Wayland socket") << bogusWayland << window << 3;
        QTest::newRow("window, xcb chosen without a display") << xcbChosen << QStringList() << 3;
    }
    void startsWithoutAReachableDisplay()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const Run result = run(arguments, false, environment);
        QCOMPARE(result.exitCode, status);
        if (status == 0) {
            QCOMPARE(result.out, QString("DL                DL     14  Fed. Rep. of Germany\n"));
        } else {
            QCOMPARE(result.out, QString());
            const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(lines.filter("kestrava: cannot open a window: no display can be reached").size() == 1 &&
                         !result.err.contains("Aborted") && !result.err.contains("qt.qpa"),
                     qPrintable(result.err));
        }
    }

    // Under a file-size limit the settings files cannot be written: the writes fail and the
    // program ends as usual instead of by SIGXFSZ.
    void aFileSizeLimitFailsWritesWithoutKillingTheProgram()
    {
        const Run result = run({"/RUNLOC", "JO20"}, true, {"KESTRAVA_CLOSE_AFTER_MS=0"}, "0");
        QCOMPARE(result.exitCode, 0);
    }

    // The mark of the program's own clipboard server changes nothing for a user's query.
    void theClipboardServersMarkLeavesAQueryAlone()
    {
        const Run result = run({"DL/H1"}, true, {"KESTRAVA_CLIPBOARD_SERVER=1"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString("DL                DL     14  Fed. Rep. of Germany\n"));
    }

    void manualPageShowsWhatHelpShows()
    {
        QFile page(QStringLiteral(KESTRAVA_MANPAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString manual = QString::fromUtf8(page.readAll()).replace(QLatin1String("\\-"), QLatin1String("-"));
        QVERIFY(manual.contains(QStringLiteral("\"Kestrava " KESTRAVA_VERSION "\"")));

        const QString help = run({"--help"}).out;
        // The examples ("  kestrava DL/X1   search DL with Exact") and the options.
        const QRegularExpression example(QStringLiteral("^  (kestrava \\S+(?: \\S+)?)  "),
                                         QRegularExpression::MultilineOption);
        int examples = 0;
        for (auto it = example.globalMatch(help); it.hasNext(); ++examples) {
            const QString command = it.next().captured(1);
            QVERIFY2(manual.contains(QStringLiteral(".B ") + command + u'\n'), qPrintable(command));
        }
        QVERIFY(examples >= 5);
        for (const char* option : {"--help", "--version", "/RUNPRE", "/RUNLOC", "/X1", "/X4", "/H", "--lookup",
                                   "--home", "--json", "--update-country"})
            QVERIFY2(help.contains(QLatin1String(option)) && manual.contains(QLatin1String(option)), option);
        for (const char* status : {"0  found", "1  not found", "2  the country database could not be read"})
            QVERIFY2(help.contains(QLatin1String(status)), status);
        QVERIFY(help.contains(QLatin1String("3\nwhen a window is needed but no display can be reached")));
        QVERIFY(manual.contains(QLatin1String("3 when a window is needed but no display can be reached")));
    }
};

QTEST_GUILESS_MAIN(TestProgramOptionsE2e)
#include "tst_program_options_e2e.moc"
