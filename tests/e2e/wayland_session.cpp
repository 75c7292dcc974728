/*
 * Runs a chosen compositor and an Xvfb as child processes and gives tests what their clients need
 * to reach it. The constructor does the whole start in a fixed order: Xvfb, the compositor, then a
 * wait until a probe client gets through. A step that fails leaves its reason in m_failure and
 * ends the start, so a test checks failure() before using the rest. The compositor's log also
 * serves later, as the source of XWayland's display number. Each child leads its own process
 * group, which is how pausing and ending reach the helpers it started.
 */
#include "wayland_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int StartWaitMs = 15000;
// The user Sway runs as when the test runs as root.
constexpr uid_t Nobody = 65534;

// Starts `process` in a process group of its own, so that it ends with everything it started.
void startInGroup(QProcess& process, const QString& program, const QStringList& arguments)
{
    // The modifier runs in the child before the program is loaded, so it must be set before
    // start(). setsid() makes the child's process id its group id as well, which endGroup() and
    // pause() rely on.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(program, arguments);
}

// Asks the whole group to end, then kills it if its leader is still there after 3 seconds. A group
// stopped by pause(true) cannot act on SIGTERM, so it takes the full wait and ends by SIGKILL,
// which works on stopped processes too.
void endGroup(QProcess* process)
{
    // The process id is 0 when nothing runs, and kill() with 0 would signal the test's own group.
    if (!process || process->state() == QProcess::NotRunning)
        return;
    // A negative id addresses a group: for process 4242, kill(-4242, ...) reaches 4242 and the
    // children that stayed in its group.
    const auto group = pid_t(process->processId());
    ::kill(-group, SIGTERM);
    if (!process->waitForFinished(3000)) {
        ::kill(-group, SIGKILL);
        process->waitForFinished(3000);
    }
}
} // namespace

QString WaylandSession::missingTools(Compositor compositor)
{
    // Needed with every compositor: clientConnects() probes with wl-paste.
    QStringList tools{QStringLiteral("wl-paste"), QStringLiteral("wl-copy")};
    switch (compositor) {
    case Compositor::Weston: tools << QStringLiteral("Xvfb") << QStringLiteral("weston"); break;
    case Compositor::WestonXWayland:
        tools << QStringLiteral("Xvfb") << QStringLiteral("weston") << QStringLiteral("Xwayland");
        break;
    case Compositor::Mutter:
        tools << QStringLiteral("Xvfb") << QStringLiteral("mutter") << QStringLiteral("dbus-run-session");
        break;
    case Compositor::MutterXWayland:
        tools << QStringLiteral("Xvfb") << QStringLiteral("mutter") << QStringLiteral("dbus-run-session")
              << QStringLiteral("Xwayland");
        break;
    case Compositor::Sway:
        tools << QStringLiteral("Xvfb") << QStringLiteral("sway") << QStringLiteral("setpriv");
        break;
    }
    QStringList missing;
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    // A null string means nothing is missing. With weston and Xwayland absent the text is "needs
    // weston Xwayland (make test installs them)".
    return missing.isEmpty()
               ? QString()
               : QStringLiteral("needs ") + missing.join(u' ') + QStringLiteral(" (make test installs them)");
}

WaylandSession::WaylandSession(Compositor compositor) : m_compositor(compositor)
{
    m_log = m_runtime.filePath(QStringLiteral("compositor.log"));
    ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    ::chmod(QFile::encodeName(m_clientRuntime.path()).constData(), 0700);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these removals the compositor could attach to the desktop session the test was
    // started from. DISPLAY is set again below, to the private Xvfb, for the compositors that nest
    // in it.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_SOCKET"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_server = std::make_unique<QProcess>();
    m_server->setStandardOutputFile(m_log);
    // Both streams go to one log, which is quoted when the socket does not come and searched by
    // xwaylandDisplay().
    m_server->setStandardErrorFile(m_log, QIODevice::Append);
    const QString name = QStringLiteral("kestrava-test");
    // Must come before the compositor's start, because m_xDisplay is known only afterwards. On
    // failure m_server exists but was never started, which endGroup() accepts.
    if (!startXvfb())
        return;
    if (compositor == Compositor::Sway) {
        // The headless backend, no input devices and the pixman software renderer let Sway run on
        // a machine without a screen, a seat or a GPU.
        environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        // Keeps Sway out of the real home folder, which the user nobody could not use anyway.
        environment.insert(QStringLiteral("HOME"), m_runtime.path());
        const QString config = m_runtime.filePath(QStringLiteral("sway.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) || file.write("xwayland disable\n") < 0) {
            m_failure = QStringLiteral("the Sway configuration could not be written");
            return;
        }
        // Closing flushes the text to disk before Sway reads it.
        file.close();
        QStringList arguments{QStringLiteral("-c"), config};
        QString program = QStringLiteral("sway");
        if (::geteuid() == 0) {
            // Sway's folder and configuration are the user nobody's, who runs it.
            if (::chown(QFile::encodeName(m_runtime.path()).constData(), Nobody, gid_t(-1)) != 0) {
                m_failure = QStringLiteral("the runtime folder could not be given to nobody");
                return;
            }
            ::chmod(QFile::encodeName(config).constData(), 0644);
            arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                    QStringLiteral("--clear-groups"), program} +
                        arguments;
            // Replaced only after "sway" went into the arguments, where it is the command that
            // setpriv runs once it has changed the user.
            program = QStringLiteral("setpriv");
        }
        m_server->setProcessEnvironment(environment);
        startInGroup(*m_server, program, arguments);
    } else {
        environment.insert(QStringLiteral("DISPLAY"), m_xDisplay);
        m_server->setProcessEnvironment(environment);
        // Mutter needs a session bus. dbus-run-session gives it a private one and leads the
        // process group, so signals must go to the group to reach mutter itself.
        if (compositor == Compositor::Mutter || compositor == Compositor::MutterXWayland) {
            QStringList arguments{QStringLiteral("--"), QStringLiteral("mutter"), QStringLiteral("--nested"),
                                  QStringLiteral("--wayland"), QStringLiteral("--wayland-display=") + name};
            // Without this option mutter would offer X11 through XWayland as well.
            if (compositor == Compositor::Mutter)
                arguments << QStringLiteral("--no-x11");
            startInGroup(*m_server, QStringLiteral("dbus-run-session"), arguments);
        } else {
            // An idle time of 0 keeps weston from blanking its screen during a long test.
            QStringList arguments{QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--socket=") + name,
                                  QStringLiteral("--idle-time=0"), QStringLiteral("--width=1024"),
                                  QStringLiteral("--height=768")};
            if (compositor == Compositor::WestonXWayland)
                arguments << QStringLiteral("--xwayland");
            startInGroup(*m_server, QStringLiteral("weston"), arguments);
        }
        // The name is fixed in advance, and cannot clash between sessions as each has its own
        // runtime folder. For Sway m_socket stays empty until waitForSocket() finds it.
        m_socket = m_runtime.filePath(name);
    }
    // Tells only that the program could be launched; whether it serves clients is settled by
    // waitForSocket().
    if (!m_server->waitForStarted(StartWaitMs)) {
        m_failure = QStringLiteral("the compositor did not start: ") + m_server->errorString();
        return;
    }
    if (!waitForSocket()) {
        QFile log(m_log);
        // Only the last 4000 bytes of the log are quoted, to keep the message readable.
        m_failure = QStringLiteral("the compositor's socket did not come:\n") +
                    QString::fromLocal8Bit(log.open(QIODevice::ReadOnly) ? log.readAll().right(4000) : QByteArray());
    }
}

WaylandSession::~WaylandSession()
{
    // The compositor goes first, since it may be a client of the Xvfb display. Both end before the
    // members are destroyed, so the temporary folders are removed only after their users are gone.
    endGroup(m_server.get());
    endGroup(m_xvfb.get());
}

bool WaylandSession::startXvfb()
{
    m_xvfb = std::make_unique<QProcess>();
    // Only the error stream is discarded; standard output stays a pipe, as the display number
    // arrives there.
    m_xvfb->setStandardErrorFile(QProcess::nullDevice());
    // Xvfb picks a free display number and writes it on the descriptor given.
    startInGroup(*m_xvfb, QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    QDeadlineTimer deadline(StartWaitMs);
    QByteArray number;
    // The number may come in pieces, so only the newline proves it complete: "1" could be the
    // start of "12\n". The deadline covers all reads together, and "12\n" becomes ":12".
    while (!number.endsWith('\n') && m_xvfb->waitForReadyRead(int(deadline.remainingTime())))
        number += m_xvfb->readAllStandardOutput();
    if (!number.endsWith('\n')) {
        m_failure = QStringLiteral("Xvfb did not start");
        return false;
    }
    m_xDisplay = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

bool WaylandSession::waitForSocket()
{
    // Checked between attempts only, so a probe begun just before the end can make the wait longer
    // than StartWaitMs.
    QDeadlineTimer deadline(StartWaitMs);
    while (!deadline.hasExpired() && m_server->state() == QProcess::Running) {
        // QDir::System is what makes the listing include sockets. The pattern accepts "wayland-1"
        // but not "wayland-1.lock".
        if (m_compositor == Compositor::Sway) {
            // Sway names its socket itself (wayland-N), in a folder of its own.
            const QStringList sockets = QDir(m_runtime.path())
                                            .entryList({QStringLiteral("wayland-*")}, QDir::System)
                                            .filter(QRegularExpression(QStringLiteral("^wayland-\\d+$")));
            if (!sockets.isEmpty())
                m_socket = m_runtime.filePath(sockets.first());
        }
        if (!m_socket.isEmpty() && QFileInfo(m_socket).exists()) {
            // Listening is not yet serving: a client that connects tells it is up.
            if (clientConnects())
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

void WaylandSession::pause(bool paused) const
{
    // Signals the group, so XWayland and other helpers stop along with the compositor. A client
    // run meanwhile gets no answers until pause(false).
    if (m_server && m_server->state() == QProcess::Running)
        ::kill(-pid_t(m_server->processId()), paused ? SIGSTOP : SIGCONT);
}

QString WaylandSession::xwaylandDisplay()
{
    if (m_compositor != Compositor::WestonXWayland && m_compositor != Compositor::MutterXWayland)
        return {};
    // Kept once found. While the log has no match the result stays empty and a later call reads
    // the log again.
    if (m_xwaylandDisplay.isEmpty()) {
        QFile log(m_log);
        if (log.open(QIODevice::ReadOnly)) {
            // The two wordings are those of weston and mutter; "listening on display :1" yields
            // ":1".
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("(?:listening on display|Using public X11 display) (:\\d+)"))
                    .match(QString::fromLocal8Bit(log.readAll()));
            if (match.hasMatch())
                m_xwaylandDisplay = match.captured(1);
        }
    }
    return m_xwaylandDisplay;
}

QString WaylandSession::xwaylandAuthority() const
{
    // The file's name starts with a dot, so it is listed only with QDir::Hidden.
    const QStringList keys =
        QDir(m_runtime.path()).entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
    return keys.isEmpty() ? QString() : m_runtime.filePath(keys.first());
}

QMap<QString, QString> WaylandSession::clientEnvironment() const
{
    // The null DISPLAY means "remove this variable", not "set it to empty"; environmentOfClients()
    // acts on that difference. The absolute socket path lets clients find the compositor although
    // their runtime folder is another one.
    QMap<QString, QString> environment{{QStringLiteral("WAYLAND_DISPLAY"), m_socket},
                                       {QStringLiteral("DISPLAY"), QString()},
                                       {QStringLiteral("XDG_RUNTIME_DIR"), m_clientRuntime.path()},
                                       {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}};
    // Built with AddressSanitizer: libwayland-client and Mesa keep their display objects until the
    // process ends and have no frame pointers, so the leak checker cannot always tell whose they are
    // (not even with the full unwinder) and its suppressions miss now and then. A program on the
    // Wayland display runs without the leak check; every other check of the sanitizers stays, and the
    // program's own memory is leak-checked by the rest of the suite.
    if (const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS"); !sanitizer.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + QStringLiteral(":fast_unwind_on_malloc=0:detect_leaks=0"));
    return environment;
}

bool WaylandSession::clientConnects() const
{
    QProcess client;
    client.setProcessEnvironment(environmentOfClients());
    client.start(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")});
    if (!client.waitForFinished(5000)) {
        client.kill();
        client.waitForFinished();
        return false;
    }
    // The error text decides, not the exit code: wl-paste also fails on an empty clipboard, yet it
    // has reached the compositor by then.
    return !client.readAllStandardError().contains("connect");
}

QProcessEnvironment WaylandSession::environmentOfClients() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QMap<QString, QString> own = clientEnvironment();
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        // isNull() rather than isEmpty(), so that a variable can still be given an empty value.
        if (it.value().isNull())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    return environment;
}

QByteArray WaylandSession::runClient(const QString& program, const QStringList& arguments, const QByteArray& input,
                                     int timeoutMs) const
{
    QProcess client;
    client.setProcessEnvironment(environmentOfClients());
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(program, arguments);
    // The timeout applies to the start and to the finish separately, so a call can take up to
    // about twice `timeoutMs`.
    if (!client.waitForStarted(timeoutMs))
        return "<failed>";
    client.write(input);
    // The helper sees the end of its input only after this; wl-copy reads until then.
    client.closeWriteChannel();
    if (!client.waitForFinished(timeoutMs)) {
        client.kill();
        client.waitForFinished();
        return "<failed>";
    }
    // A crash or a nonzero exit code also gives "<failed>", so wl-paste on an empty clipboard does
    // too, and an empty result means success without output.
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0 ? client.readAllStandardOutput()
                                                                                 : QByteArray("<failed>");
}
