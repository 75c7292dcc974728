// Starts the built program as a user would, in a program folder and settings
// location of its own, and reads what it stored when its windows closed.
#include "app/program_info.h"
#include "program_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void opensTheChosenWindowAndRemembersIt_data()
    {
        QTest::addColumn<QString>("storedStartup");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("window");
        QTest::newRow("first run") << QString() << QStringList{} << "Quorvel";
        QTest::newRow("stored map") << "1" << QStringList{} << "Varnhold";
        QTest::newRow("runloc") << "0" << QStringList{"/RUNLOC", "JO20"} << "Varnhold";
        QTest::newRow("prefix argument") << "1" << QStringList{"DL"} << "Quorvel";
        QTest::newRow("runpre") << "1" << QStringList{"/runpre", "dl"} << "Quorvel";
    }
    void opensTheChosenWindowAndRemembersIt()
    {
        QFETCH(QString, storedStartup);
        QFETCH(QStringList, arguments);
        QFETCH(QString, window);

        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        if (!storedStartup.isNull()) {
            QSettings oskel(folder.configPath("Oskel.ini"), QSettings::IniFormat);
            oskel.setValue("Halvik/Startup", storedStartup);
        }

        RunOptions options;
        options.environment.insert("KESTRAVA_CLOSE_AFTER_MS", "400");
        const ProgramRun run = folder.run(arguments, options);
        QVERIFY(run.ended);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);

        QSettings oskel(folder.configPath("Oskel.ini"), QSettings::IniFormat);
        QSettings halvik(folder.configPath("Oskel/Halvik.ini"), QSettings::IniFormat);
        QCOMPARE(oskel.value("Halvik/Path").toString(), QDir::cleanPath(folder.path()));
        QCOMPARE(oskel.value("Halvik/Version").toString(), ProgramInfo().version());
        QCOMPARE(oskel.value("Halvik/EXE").toString(), QString("kestrava"));
        // The open window's start-up check box showed the stored choice and saved it back;
        // the window stored where it stood, and the other window's position stays unset.
        QCOMPARE(oskel.value("Halvik/Startup").toString(), storedStartup.isNull() ? QString("0") : storedStartup);
        const QString other = window == "Varnhold" ? "Quorvel" : "Varnhold";
        // (The headless screen is narrower than the map window, so only its top is sure to be inside.)
        QVERIFY(halvik.value(window + "/Top").toInt() > 0);
        QCOMPARE(halvik.value(other + "/Left").toString(), QString("0"));
        QCOMPARE(halvik.value(other + "/Top").toString(), QString("0"));
    }

    // A scripted close that comes before or while the first window opens (a busy machine, a Calculate
    // that lets events run) still ends the program: it never waits for a window that is gone.
    void closedWhileStarting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("closeAfter");
        QTest::newRow("map with a start-up locator, at once") << QStringList{"/RUNLOC", "JO20"} << "0";
        QTest::newRow("map with a start-up locator, soon") << QStringList{"/RUNLOC", "JO20"} << "1";
        QTest::newRow("prefix finder with a search, at once") << QStringList{"DL"} << "0";
    }
    void closedWhileStarting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, closeAfter);
        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        RunOptions options;
        options.environment.insert("KESTRAVA_CLOSE_AFTER_MS", closeAfter);
        const ProgramRun run = folder.run(arguments, options);
        QVERIFY2(run.ended, "the program did not end");
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFileInfo::exists(folder.configPath("Oskel.ini"))); // the closing routine ran
    }

    // The program names itself after its executable, and KESTRAVA_CLOSE_AFTER_MS counts from the
    // first window shown, so 0 closes the windows as soon as they are there.
    void closesAtOnceAndKnowsItsFileName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("exe");
        QTest::newRow("renamed") << "kestrava-test"
                                 << "kestrava-test";
        QTest::newRow("with a dotted name") << "kestrava.bin"
                                            << "kestrava";
    }
    void closesAtOnceAndKnowsItsFileName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, exe);
        ProgramSandbox folder(fileName);
        QVERIFY(folder.isReady());
        RunOptions options;
        options.environment.insert("KESTRAVA_CLOSE_AFTER_MS", "0");
        options.timeoutMs = 20000;
        const ProgramRun run = folder.run({}, options);
        QVERIFY2(run.ended, "the windows were not closed");
        QCOMPARE(run.exitCode, 0);
        QSettings oskel(folder.configPath("Oskel.ini"), QSettings::IniFormat);
        QCOMPARE(oskel.value("Halvik/EXE").toString(), exe);
    }

    // One program per user: a second start hands its command line to the program that runs and ends
    // at once; the first one opens the window asked for, and only it writes the settings.
    void aSecondStartGoesToTheRunningProgram()
    {
        QTemporaryDir program;
        QTemporaryDir config;
        QTemporaryDir runtime;
        const QString executable = program.filePath("kestrava");
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), executable));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/" KESTRAVA_WINDOWS_MODULE),
                            program.filePath(KESTRAVA_WINDOWS_MODULE)));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), program.filePath("country.txt")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("KESTRAVA_CLOSE_AFTER_MS", "6000");

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(executable, {"DL"});
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(runtime.path()).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty(), 20000);

        // Running alone, the second program would stay a minute: it has to end with the hand-over.
        QProcess second;
        env.insert("KESTRAVA_CLOSE_AFTER_MS", "60000");
        second.setProcessEnvironment(env);
        second.start(executable, {"/RUNLOC", "JO20"});
        const bool secondEnded = second.waitForFinished(10000);
        if (!secondEnded)
            second.kill();
        QVERIFY2(secondEnded, "the second start opened a program of its own");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QVERIFY2(first.state() == QProcess::Running, "the first program ended before the second start came");

        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        // Both windows stood in the first program, and the map calculated the handed locator.
        QSettings halvik(config.filePath("Oskel/Halvik.ini"), QSettings::IniFormat);
        QVERIFY(halvik.value("Quorvel/Top").toInt() > 0);
        QVERIFY(halvik.value("Varnhold/Top").toInt() > 0);
        QFile mapSettings(program.filePath("Varnhold.ini"));
        QVERIFY(mapSettings.open(QIODevice::ReadOnly));
        QVERIFY(mapSettings.readAll().contains("JO20"));
    }

    // A first program that hangs (it listens, it never answers) holds a start up for a second only.
    void aStartNobodyAnswersRunsAlone()
    {
        QTemporaryDir program;
        QTemporaryDir config;
        QTemporaryDir runtime;
        const QString executable = program.filePath("kestrava");
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), executable));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/" KESTRAVA_WINDOWS_MODULE),
                            program.filePath(KESTRAVA_WINDOWS_MODULE)));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), program.filePath("country.txt")));
        QLocalServer hung;
        QVERIFY(hung.listen(runtime.filePath("org.kestrava.Kestrava.socket")));
        // The running program holds the lock beside its socket.
        const int lock = ::open(QFile::encodeName(runtime.filePath("org.kestrava.Kestrava.lock")).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0);
        const auto unlock = qScopeGuard([lock] { ::close(lock); });

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("KESTRAVA_CLOSE_AFTER_MS", "0");
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(executable, {"DL"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(clock.elapsed() >= 1000);                         // it waited for the answer
        QVERIFY(QFileInfo::exists(config.filePath("Oskel.ini"))); // and then ran as a program of its own
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
