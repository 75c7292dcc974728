// Text typed in Note-It of the real program, on a real X server under a window manager, and the
// signals that end a program from outside: the program closes its windows the normal way, so the
// text is in noteit.txt afterwards.
//
// The test starts itself again inside xvfb-run with openbox running; that inner run does the work.
#include "under_openbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
constexpr const char* InnerRun = "KESTRAVA_X11_INNER";

bool xdotool(const QStringList& arguments, QString* out = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

// The run under xvfb-run and openbox.
class TestNotesKeptOnSignal : public QObject {
    Q_OBJECT
private slots:
    void typedTextIsSaved_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void typedTextIsSaved()
    {
        QFETCH(int, signal);
        QTemporaryDir program;
        QTemporaryDir config;
        QTemporaryDir runtime;
        const QString executable = program.filePath("kestrava");
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), executable));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/" KESTRAVA_WINDOWS_MODULE),
                            program.filePath(KESTRAVA_WINDOWS_MODULE)));
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), program.filePath("country.txt")));
        QProcess kestrava;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        kestrava.setProcessEnvironment(env);
        kestrava.start(executable, QStringList{});
        QVERIFY(kestrava.waitForStarted());

        // The prefix finder, then its Note-It button (in the tools frame at 412, 4; the button at
        // 8, 52, 124 x 28 within it).
        QString finder;
        QVERIFY(xdotool({"search", "--sync", "--onlyvisible", "--name", "Quorvel"}, &finder));
        finder = finder.section(u'\n', 0, 0);
        QVERIFY(xdotool({"windowactivate", "--sync", finder}));
        QVERIFY(xdotool({"mousemove", "--window", finder, "482", "70", "click", "1"}));
        QString notes;
        QVERIFY(xdotool({"search", "--sync", "--onlyvisible", "--name", "Note-IT"}, &notes));
        QVERIFY(xdotool({"windowactivate", "--sync", notes.section(u'\n', 0, 0)}));
        QVERIFY(xdotool({"type", "--delay", "20", "sked 14.074 FT8"}));

        // Once the program has had a moment to take the keys, and sooner than the notes are written
        // while typing pauses.
        QTest::qWait(300);
        QCOMPARE(readAll(program.filePath("noteit.txt")), QByteArray("<missing>"));
        ::kill(pid_t(kestrava.processId()), signal);
        QVERIFY(kestrava.waitForFinished(30000));
        QCOMPARE(kestrava.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kestrava.exitCode(), 0);
        QCOMPARE(readAll(program.filePath("noteit.txt")), QByteArray("sked 14.074 FT8"));
        QVERIFY(QDir(runtime.path()).entryList({"*.socket"}, QDir::System).isEmpty());
    }
};

class TestUnderWindowManager : public QObject {
    Q_OBJECT
private slots:
    void underOpenbox()
    {
        for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/install-deps.sh --test installs it)").arg(tool)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(InnerRun), QStringLiteral("1"));
        const OpenboxRun run = runUnderOpenbox(env, QStringLiteral("1280x1024"), 240000);
        QVERIFY2(run.succeeded, qPrintable(run.output));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(InnerRun)) {
        TestNotesKeptOnSignal test;
        return QTest::qExec(&test, argc, argv);
    }
    TestUnderWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notes_kept_on_signal.moc"
