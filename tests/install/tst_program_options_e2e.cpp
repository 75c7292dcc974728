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
Run run(const QStringList& arguments, bool headless = false)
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
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), arguments);
    Run result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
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

    void refusesAnUnknownOption()
    {
        const Run result = run({"--colour"});
        QCOMPARE(result.exitCode, 64);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err,
                 QString("kestrava: unrecognized option '--colour'\nTry 'kestrava --help' for more information.\n"));
    }

    void endOfOptionsLeavesTheQueryAsItIs()
    {
        const Run result = run({"--", "DL/H1"}, true);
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
    }
};

QTEST_GUILESS_MAIN(TestProgramOptionsE2e)
#include "tst_program_options_e2e.moc"
