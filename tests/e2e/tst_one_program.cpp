// One program per user, with real programs: starts at the same instant, a program that is
// stopped and comes back, connections that send nothing, and the signals that end a program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// A program folder, a settings folder and a runtime folder of their own, shared by every start.
class Place {
public:
    Place()
    {
        m_ready = QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava"), executable()) &&
                  QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/" KESTRAVA_WINDOWS_MODULE),
                              m_program.filePath(KESTRAVA_WINDOWS_MODULE)) &&
                  QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/country.txt"), m_program.filePath("country.txt"));
    }
    bool isReady() const { return m_ready; }
    QString executable() const { return m_program.filePath("kestrava"); }
    QString runtime() const { return m_runtimePath.isEmpty() ? m_runtime.path() : m_runtimePath; }
    // Another runtime folder (user-only, as the system makes one).
    bool useRuntime(const QString& path)
    {
        m_runtimePath = path;
        return QDir().mkpath(path) &&
               QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString runtimeRoot() const { return m_runtime.path(); }
    QString socket() const { return QDir(runtime()).filePath("org.kestrava.Kestrava.socket"); }
    QString settings(const QString& name) const { return m_config.filePath(name); }

    // A start that stays until it is ended (or closes its windows after `closeAfterMs`).
    std::unique_ptr<QProcess> start(const QStringList& arguments, int closeAfterMs = 120000,
                                    const QString& config = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_CONFIG_HOME", config.isEmpty() ? m_config.path() : config);
        env.insert("XDG_DATA_HOME", m_config.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", runtime());
        env.insert("KESTRAVA_CLOSE_AFTER_MS", QString::number(closeAfterMs));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(executable(), arguments);
        return process;
    }

    // Whether a program serves the socket (it exists and takes a connection).
    bool served() const
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool connected = s >= 0 && connectTo(s);
        ::close(s);
        return connected;
    }
    bool connectTo(int s) const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socket());
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        return ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    QString m_runtimePath;
    bool m_ready = false;
};

// Ends a program by the signal and waits for its normal end.
bool endsNormallyOn(QProcess& process, int signal)
{
    ::kill(pid_t(process.processId()), signal);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int rounds(const char* variable, int usual)
{
    bool ok = false;
    const int given = qEnvironmentVariableIntValue(variable, &ok);
    return ok && given > 0 ? given : usual;
}

} // namespace

class TestOneProgram : public QObject {
    Q_OBJECT
private slots:
    // Starts at the same instant: exactly one becomes the running program, the others hand their
    // command lines to it and end; so one program writes the settings.
    void startsAtTheSameInstantMakeOneProgram_data()
    {
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("rounds");
        QTest::newRow("two") << 2 << rounds("KESTRAVA_SAME_INSTANT_ROUNDS", 10);
        QTest::newRow("three") << 3 << rounds("KESTRAVA_SAME_INSTANT_ROUNDS", 30);
    }
    void startsAtTheSameInstantMakeOneProgram()
    {
        QFETCH(int, starts);
        QFETCH(int, rounds);
        Place place;
        QVERIFY(place.isReady());
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<QProcess>> processes;
            processes.reserve(std::size_t(starts));
            for (int i = 0; i < starts; ++i)
                processes.push_back(place.start(i % 2 == 0 ? QStringList{"DL"} : QStringList{"/RUNLOC", "JO20"}));
            // The starts that handed over end by themselves; the running program stays.
            std::vector<QProcess*> running;
            QTRY_VERIFY_WITH_TIMEOUT(std::count_if(processes.begin(), processes.end(),
                                                   [](const auto& p) { return p->state() != QProcess::NotRunning; }) <=
                                         1,
                                     20000);
            for (const auto& process : processes) {
                if (process->state() != QProcess::NotRunning) {
                    running.push_back(process.get());
                    continue;
                }
                QCOMPARE(process->exitStatus(), QProcess::NormalExit);
                QCOMPARE(process->exitCode(), 0);
            }
            QVERIFY2(running.size() == 1, qPrintable(QStringLiteral("round %1: no program runs").arg(round)));
            QVERIFY(place.served());
            QVERIFY(endsNormallyOn(*running.front(), SIGTERM));
            QVERIFY(!QFileInfo::exists(place.socket()));
        }
    }

    // The signals that end a program from outside close its windows the normal way: the program
    // ends with 0, its windows' settings are written, and it leaves no socket behind.
    void signalsCloseTheWindows_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalsCloseTheWindows()
    {
        QFETCH(int, signal);
        Place place;
        QVERIFY(place.isReady());
        const auto program = place.start({"DL"});
        QTRY_VERIFY_WITH_TIMEOUT(place.served(), 20000);
        QVERIFY(endsNormallyOn(*program, signal));
        QVERIFY(!QFileInfo::exists(place.socket()));
        QSettings halvik(place.settings("Oskel/Halvik.ini"), QSettings::IniFormat);
        QVERIFY(halvik.value("Quorvel/Top").toInt() > 0); // the window stored where it stood
        // The next start is the running program.
        const auto next = place.start({"DL"});
        QTRY_VERIFY_WITH_TIMEOUT(place.served(), 20000);
        QVERIFY(endsNormallyOn(*next, SIGTERM));
    }

    // A program that was stopped does not carry out, when it goes on, the start that gave up on it
    // and ran by itself meanwhile: the map opens once, in that start.
    void aStoppedProgramDoesNotCarryOutMissedStarts()
    {
        Place place;
        QVERIFY(place.isReady());
        const auto first = place.start({"DL"});
        QTRY_VERIFY_WITH_TIMEOUT(place.served(), 20000);
        ::kill(pid_t(first->processId()), SIGSTOP);
        QTemporaryDir ownSettings;
        const auto second = place.start({"/RUNLOC", "JO20"}, 0, ownSettings.path());
        const bool secondEnded = second->waitForFinished(30000);
        ::kill(pid_t(first->processId()), SIGCONT);
        QVERIFY(secondEnded);
        QCOMPARE(second->exitCode(), 0);
        QSettings alone(ownSettings.filePath("Oskel/Halvik.ini"), QSettings::IniFormat);
        QVERIFY(alone.value("Varnhold/Top").toInt() > 0); // it ran by itself, with the map
        QTest::qWait(500);                                // time for a missed start to be carried out
        QVERIFY(endsNormallyOn(*first, SIGTERM));
        QSettings halvik(place.settings("Oskel/Halvik.ini"), QSettings::IniFormat);
        QVERIFY(halvik.value("Quorvel/Top").toInt() > 0);
        QCOMPARE(halvik.value("Varnhold/Top").toString(), QString("0"));
    }

    // A socket path the program cannot use is said in one line on standard error, with the path;
    // each start then runs by itself, and what stands there is left as it is.
    void anUnusableSocketPathIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a file") << "file";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a runtime folder too deep for a socket") << "long";
    }
    void anUnusableSocketPathIsReported()
    {
        QFETCH(QString, kind);
        Place place;
        QVERIFY(place.isReady());
        if (kind == "long")
            QVERIFY(place.useRuntime(QDir(place.runtimeRoot()).filePath(QString(110, u'r'))));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(place.socket()));
        else if (kind == "file")
            QVERIFY(QFile(place.socket()).open(QIODevice::WriteOnly));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(place.socket()).constData(), 0600), 0);
        const bool existed = QFileInfo::exists(place.socket());
        // Two starts: the one holding the lock, and one that finds no program answering.
        const auto first = place.start({"DL"}, 1500);
        QByteArray firstSaid;
        QTRY_VERIFY_WITH_TIMEOUT((firstSaid += first->readAllStandardError()).contains('\n'), 20000);
        const auto second = place.start({"DL"}, 0);
        for (QProcess* process : {first.get(), second.get()}) {
            QVERIFY(process->waitForFinished(30000));
            QCOMPARE(process->exitCode(), 0);
        }
        firstSaid += first->readAllStandardError();
        const QByteArray secondSaid = second->readAllStandardError();
        for (const QByteArray& said : {firstSaid, secondSaid}) {
            const QList<QByteArray> lines = said.split('\n');
            QVERIFY2(std::count_if(
                         lines.begin(), lines.end(),
                         [&](const QByteArray& line) { return line.contains(QFile::encodeName(place.socket())); }) == 1,
                     said.constData());
        }
        QCOMPARE(QFileInfo::exists(place.socket()), existed);
    }

    // Many connections that send nothing do not wear the program out: each is closed, and the
    // next start is handed over.
    void idleConnectionsLeaveTheProgramAnswering()
    {
        constexpr int Idle = 1100;
        rlimit files{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, Idle + 200);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur >= Idle + 100);
        Place place;
        QVERIFY(place.isReady());
        const auto first = place.start({"DL"});
        QTRY_VERIFY_WITH_TIMEOUT(place.served(), 20000);
        std::vector<int> idle;
        for (int i = 0; i < Idle; ++i) {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(s >= 0);
            QVERIFY(place.connectTo(s));
            idle.push_back(s);
        }
        for (const int s : idle) {
            pollfd entry{s, POLLIN, 0};
            QVERIFY2(::poll(&entry, 1, 20000) == 1, "an idle connection was kept open");
            ::close(s);
        }
        const auto second = place.start({"/RUNLOC", "JO20"});
        QVERIFY2(second->waitForFinished(20000), "the second start ran by itself");
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(endsNormallyOn(*first, SIGTERM));
        QSettings halvik(place.settings("Oskel/Halvik.ini"), QSettings::IniFormat);
        QVERIFY(halvik.value("Varnhold/Top").toInt() > 0); // the map opened in the running program
    }
};

QTEST_GUILESS_MAIN(TestOneProgram)
#include "tst_one_program.moc"
