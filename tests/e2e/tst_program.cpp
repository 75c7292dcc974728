// Starts the built program as a user would, in a program folder and settings
// location of its own, and reads what it stored when its windows closed.
#include "app/program_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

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

        QTemporaryDir program;
        QTemporaryDir config;
        const QString executable = program.filePath("kestrava");
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), executable));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), program.filePath("country.txt")));
        if (!storedStartup.isNull()) {
            QSettings oskel(config.filePath("Oskel.ini"), QSettings::IniFormat);
            oskel.setValue("Halvik/Startup", storedStartup);
        }

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.filePath("data"));
        env.insert("KESTRAVA_CLOSE_AFTER_MS", "400");
        process.setProcessEnvironment(env);
        process.start(executable, arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);

        QSettings oskel(config.filePath("Oskel.ini"), QSettings::IniFormat);
        QSettings halvik(config.filePath("Oskel/Halvik.ini"), QSettings::IniFormat);
        QCOMPARE(oskel.value("Halvik/Path").toString(), QDir::cleanPath(program.path()));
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
        QTemporaryDir program;
        QTemporaryDir config;
        const QString executable = program.filePath("kestrava");
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), executable));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), program.filePath("country.txt")));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.filePath("data"));
        env.insert("KESTRAVA_CLOSE_AFTER_MS", closeAfter);
        process.setProcessEnvironment(env);
        process.start(executable, arguments);
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        QVERIFY2(ended, "the program did not end");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(QFileInfo::exists(config.filePath("Oskel.ini"))); // the closing routine ran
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
        QTemporaryDir program;
        QTemporaryDir config;
        const QString executable = program.filePath(fileName);
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), executable));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), program.filePath("country.txt")));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.filePath("data"));
        env.insert("KESTRAVA_CLOSE_AFTER_MS", "0");
        process.setProcessEnvironment(env);
        process.start(executable, QStringList{});
        const bool finished = process.waitForFinished(20000);
        if (!finished)
            process.kill();
        QVERIFY2(finished, "the windows were not closed");
        QCOMPARE(process.exitCode(), 0);
        QSettings oskel(config.filePath("Oskel.ini"), QSettings::IniFormat);
        QCOMPARE(oskel.value("Halvik/EXE").toString(), exe);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
