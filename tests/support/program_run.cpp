/*
 * Starts a real process in an environment made for it, waits for its end and hands back its exit
 * state and output. ProgramSandbox lays out a temporary program folder and home and runs the copy
 * through runProgram, which also works without a sandbox. Its constructor only records whether the
 * copying succeeded, so isReady() has to be asked before a run. FileSizeLimit acts on the calling
 * process as a whole, not on one file.
 */
#include "program_run.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <unistd.h>

ProgramRun runProgram(const QString& executable, const QStringList& arguments, const QString& home,
                      const RunOptions& options)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    // The test's own headless screen (its size limits the windows' sizes), else the plain one.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       platform.startsWith(QLatin1String("offscreen")) ? platform : QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral(".local/share")));
    // Applied last, so a caller can override everything set above, HOME included.
    for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it) {
        if (it.value().isNull())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    if (options.inChild)
        process.setChildProcessModifier(options.inChild);
    process.start(executable, arguments);
    if (!options.input.isEmpty())
        process.write(options.input);
    // Lets a child that reads its input to the end finish; input already written is still
    // delivered first.
    process.closeWriteChannel();

    ProgramRun run;
    run.ended = process.waitForFinished(options.timeoutMs);
    if (!run.ended) {
        const auto pid = static_cast<pid_t>(process.processId());
        // A negative pid signals a whole group, so the child must lead its own. A pid of 0, as
        // after a failed start, would mean the group of this test itself.
        if (pid > 0 && ::getpgid(pid) == pid)
            ::kill(-pid, SIGKILL); // the child's group: whatever it started goes too
        process.kill();
        // Collects the killed child, so that its exit status and remaining output can be read
        // below.
        process.waitForFinished();
    }
    run.exitStatus = process.exitStatus();
    if (run.ended && run.exitStatus == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ProgramSandbox::ProgramSandbox(const QString& fileName, Windows windows) : m_fileName(fileName)
{
    const QString built = QStringLiteral(KESTRAVA_PROGRAM_DIR "/");
    const QString module = QStringLiteral(KESTRAVA_WINDOWS_MODULE);
    // The chain stops at the first failure, so nothing is copied unless both temporary folders
    // exist.
    m_ready = m_program.isValid() && m_home.isValid() && QDir(m_home.path()).mkdir(QStringLiteral(".config")) &&
              QFile::copy(built + QStringLiteral("kestrava"), executable()) &&
              (windows == Windows::Left || QFile::copy(built + module, path(module))) &&
              QFile::copy(built + QStringLiteral("country.txt"), path(QStringLiteral("country.txt")));
}

QString ProgramSandbox::path(const QString& name) const
{
    return name.isEmpty() ? m_program.path() : m_program.filePath(name);
}

QString ProgramSandbox::homePath(const QString& name) const
{
    return name.isEmpty() ? m_home.path() : m_home.filePath(name);
}

QString ProgramSandbox::configPath(const QString& name) const
{
    return homePath(name.isEmpty() ? QStringLiteral(".config") : QStringLiteral(".config/") + name);
}

ProgramRun ProgramSandbox::run(const QStringList& arguments, const RunOptions& options) const
{
    return runProgram(executable(), arguments, homePath(), options);
}

QByteArray readRaw(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    // Only the soft limit is lowered: without privileges a lowered hard limit could not be raised
    // again by the destructor.
    struct rlimit tiny = m_saved;
    tiny.rlim_cur = bytes;
    // Ignored before the limit takes effect, because the signal's default action ends the process;
    // a write past the limit then returns an error.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    m_set = ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_set)
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
    if (m_oldHandler)
        std::signal(SIGXFSZ, m_oldHandler);
}
