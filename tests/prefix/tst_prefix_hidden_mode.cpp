// The hidden prefix query as a whole process: the real program, headless, with the shipped
// database; the answer comes on standard output and nothing is saved to the settings store.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestPrefixHiddenMode : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hit") << "DL/H1" << "DL                DL     14  Fed. Rep. of Germany\n";
        QTest::newRow("no hit") << "#1/H1" << "/H1 not found!\n";
    }
    void answers()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QTemporaryDir config;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), {QStringLiteral("/RUNPRE"), argument});
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), expected);
        // No closing routine ran: nothing was written to the settings store.
        QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPrefixHiddenMode)
#include "tst_prefix_hidden_mode.moc"
