#include "common/desktop_services.h"
#include "common/text_helpers.h"
#include "program/clipboard_server.h"
#include "program/program_setup.h"
#ifdef KESTRAVA_HAVE_DATA_CONTROL
#include "program/clipboard_data_control.h"
#endif

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// How long the program waits for the serving copy to own the clipboard.
constexpr int OwnershipWaitMs = 3000;
// The descriptor the serving copy reports ownership on.
constexpr int ReadyFd = 3;
// The mark as an entry of the serving copy's environment.
constexpr const char* ServerMark = "KESTRAVA_CLIPBOARD_SERVER=1";
constexpr const char* ServerMarkName = ClipboardServerMarkName;
// How often the serving copy checks that the clipboard is still its own, besides the
// toolkit's change signal (which a quick succession of owners can leave out).
constexpr int OwnershipCheckMs = 1000;
// How often a serving copy claims the clipboard before it gives up, and the pause between claims.
constexpr int ClaimAttempts = 5;
constexpr useconds_t ClaimRetryUs = 20000;

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Starts /proc/self/exe in the clipboard-serving mode, detached in a session of its own with
// its standard output and error on /dev/null, hands it the text and waits (bounded) until it
// owns the clipboard. True when it does.
bool serveDetached(const QByteArray& text)
{
    // Made before fork(): the child may only make async-signal-safe calls until exec.
    std::vector<char*> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, ServerMarkName, std::strlen(ServerMarkName)) != 0)
            environment.push_back(*entry);
    }
    char mark[64];
    std::strncpy(mark, ServerMark, sizeof mark - 1);
    mark[sizeof mark - 1] = '\0';
    environment.push_back(mark);
    environment.push_back(nullptr);

    int textPipe[2];
    int readyPipe[2];
    if (::pipe2(textPipe, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(readyPipe, O_CLOEXEC) != 0) {
        ::close(textPipe[0]);
        ::close(textPipe[1]);
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        ::setsid();
        ::dup2(textPipe[0], STDIN_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        if (readyPipe[1] == ReadyFd)
            ::fcntl(ReadyFd, F_SETFD, 0);
        else
            ::dup2(readyPipe[1], ReadyFd);
        char name[] = "kestrava";
        char mode[32];
        std::strncpy(mode, ServeClipboardArgument, sizeof mode - 1);
        mode[sizeof mode - 1] = '\0';
        char fd[] = "3";
        char* args[] = {name, mode, fd, nullptr};
        ::execve("/proc/self/exe", args, environment.data());
        ::_exit(127);
    }
    ::close(textPipe[0]);
    ::close(readyPipe[1]);
    if (pid < 0) {
        ::close(textPipe[1]);
        ::close(readyPipe[0]);
        return false;
    }
    // A serving copy that died early must not take this process with it.
    std::signal(SIGPIPE, SIG_IGN);
    writeAll(textPipe[1], text.constData(), size_t(text.size()));
    ::close(textPipe[1]);

    bool answered = false;
    bool owned = false;
    pollfd ready{readyPipe[0], POLLIN, 0};
    if (::poll(&ready, 1, OwnershipWaitMs) > 0) {
        char byte = 0;
        answered = ::read(readyPipe[0], &byte, 1) == 1;
        owned = answered && byte == '1';
    }
    // A copy that did not take the clipboard within the wait must not take it later, when this
    // process has already said it could not: once the report can no longer be delivered it ends,
    // and one that hangs before it is ended here.
    ::close(readyPipe[0]);
    if (!answered)
        ::kill(pid, SIGKILL);
    return owned;
}

// Hands the text to wl-copy (wl-clipboard), which serves the Wayland clipboard in a process of its
// own until another program takes it. True when wl-copy ended within the wait, having set it.
bool copyWithWlCopy(const QByteArray& text)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
    if (program.isEmpty())
        return false;
    QProcess copy;
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    copy.start(program, {});
    if (!copy.waitForStarted(OwnershipWaitMs))
        return false;
    copy.write(text);
    copy.closeWriteChannel();
    // wl-copy goes to the background once the compositor gave it the clipboard.
    if (!copy.waitForFinished(OwnershipWaitMs)) {
        copy.kill();
        copy.waitForFinished(OwnershipWaitMs);
        return false;
    }
    return copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}

class DetachedClipboardHandOff : public ClipboardHandOff {
public:
    bool handOff(const QString& text) override
    {
        const QString platform = QGuiApplication::platformName();
        const bool wayland = platform.startsWith(QLatin1String("wayland"));
        if (platform != QLatin1String("xcb") && !wayland)
            return InProcessClipboardHandOff().handOff(text);
        // The serving copy takes the clipboard through the compositor's data control, else on the
        // X display (XWayland's, which the compositor bridges, on a Wayland desktop); else wl-copy.
        const QByteArray served = platformLineEnds(text).toUtf8();
        if (serveDetached(served) ||
            ((wayland || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) && copyWithWlCopy(served)))
            return writeStandardOutput(text);
        // The answer still reaches a script; the user learns why nothing can be pasted.
        std::fprintf(stderr, "%s: the answer could not be put on the clipboard\n", qPrintable(executableName()));
        return InProcessClipboardHandOff().handOff(text);
    }
};

// Whether the process that started this one runs this same program file.
bool startedByThisProgram()
{
    struct stat self {};
    struct stat parent {};
    char parentExe[64];
    std::snprintf(parentExe, sizeof parentExe, "/proc/%d/exe", int(::getppid()));
    return ::stat("/proc/self/exe", &self) == 0 && ::stat(parentExe, &parent) == 0 && self.st_dev == parent.st_dev &&
           self.st_ino == parent.st_ino;
}

// Who owns the clipboard, asked of the display itself. The toolkit's own answer is what it last
// believed: a newer owner whose claim it took for an older one (a quick succession of queries)
// leaves it believing the clipboard is still its own, and the copy would serve forever.
class ClipboardOwnership {
public:
    ClipboardOwnership()
    {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_connection = x11 ? x11->connection() : nullptr;
        if (!m_connection)
            return;
        const char name[] = "CLIPBOARD";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            m_clipboard = atom->atom;
            std::free(atom);
        }
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_idBase = setup->resource_id_base;
        m_idMask = setup->resource_id_mask;
    }

    // Whether the display names a window of this process as the clipboard's owner; on a display
    // that cannot be asked (Wayland), the toolkit's answer.
    bool owned(const QClipboard& clipboard) const
    {
        if (!m_connection || m_clipboard == XCB_NONE)
            return clipboard.ownsClipboard();
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr);
        if (!reply)
            return false;
        const xcb_window_t owner = reply->owner;
        std::free(reply);
        // Every window this connection makes has an id from its own range.
        return owner != XCB_NONE && (owner & ~m_idMask) == m_idBase;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_atom_t m_clipboard = XCB_NONE;
    std::uint32_t m_idBase = 0;
    std::uint32_t m_idMask = 0;
};

} // namespace

std::unique_ptr<ClipboardHandOff> makeClipboardHandOff() { return std::make_unique<DetachedClipboardHandOff>(); }

ClipboardServerCall clipboardServerCall(int argc, char* argv[])
{
    // The mark is never handed on to programs this one starts.
    const bool marked = qEnvironmentVariable(ServerMarkName) == QLatin1String("1");
    ::unsetenv(ServerMarkName);
    // Only the serving copy's own command line is read as one: with any other, the mark (left in a
    // user's environment, say) changes nothing, and the command-line rules apply.
    const bool servingCommandLine = argc == 3 && std::strcmp(argv[1], ServeClipboardArgument) == 0;
    if (!marked || !servingCommandLine)
        return ClipboardServerCall::No;
    return startedByThisProgram() ? ClipboardServerCall::Serve : ClipboardServerCall::Refused;
}

int runClipboardServer(int argc, char* argv[])
{
    // A report the waiting program no longer reads fails instead of ending this copy by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const int readyFd = std::atoi(argv[2]);
    QByteArray text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    // Reports once whether the clipboard is this copy's own. False when the program that waits for
    // the report is gone (its wait ran out): a copy it gave up on ends instead of serving.
    const auto report = [readyFd](bool owned) {
        const char byte = owned ? '1' : '0';
        const bool delivered = writeAll(readyFd, &byte, 1);
        ::close(readyFd);
        return delivered;
    };
#ifdef KESTRAVA_HAVE_DATA_CONTROL
    switch (datacontrol::serve(text, report)) {
    case datacontrol::Outcome::Lost: return 0;
    case datacontrol::Outcome::Refused: return 1;
    case datacontrol::Outcome::NotOffered: break;
    }
#endif
    // Otherwise on the X display: on a Wayland desktop XWayland's, whose clipboard the compositor
    // shares with its Wayland clients. Never through the toolkit's Wayland clipboard, which a client
    // without input focus cannot set (while it believes it did).
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        report(false);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int qtArgc = 1;
    (void)argc;
    QGuiApplication application(qtArgc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const ClipboardOwnership ownership;
    // Taken over directly, never emptied first: an empty moment would let the copy that served the
    // previous answer take the loss of the clipboard for its own doing, and stay. A claim the display
    // turned down (another query's claim came with a later time) is made again a few times.
    bool owned = false;
    for (int attempt = 0; attempt < ClaimAttempts && !owned; ++attempt) {
        if (attempt > 0) {
            QCoreApplication::processEvents();
            ::usleep(ClaimRetryUs);
        }
        clipboard->setText(QString::fromUtf8(text));
        owned = ownership.owned(*clipboard);
    }
    if (!report(owned) || !owned)
        return 1;
    // Serve until the display says the clipboard is no longer ours, whoever took it (another
    // program, a newer query, or nobody after it was emptied).
    const auto check = [clipboard, &ownership] {
        if (!ownership.owned(*clipboard))
            QCoreApplication::quit();
    };
    QObject::connect(clipboard, &QClipboard::changed, &application, check);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, check);
    poll.start(OwnershipCheckMs);
    return application.exec();
}
