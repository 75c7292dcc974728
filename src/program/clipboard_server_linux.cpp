#include "program/clipboard_server.h"
#include "common/desktop_services.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// How long the program waits for the serving copy to own the clipboard.
constexpr int OwnershipWaitMs = 3000;
// The descriptor the serving copy reports ownership on.
constexpr int ReadyFd = 3;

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
        ::execv("/proc/self/exe", args);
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

    bool owned = false;
    pollfd ready{readyPipe[0], POLLIN, 0};
    if (::poll(&ready, 1, OwnershipWaitMs) > 0) {
        char byte = 0;
        owned = ::read(readyPipe[0], &byte, 1) == 1 && byte == '1';
    }
    ::close(readyPipe[0]);
    return owned;
}

class DetachedClipboardHandOff : public ClipboardHandOff {
public:
    void handOff(const QString& text) override
    {
        const QString platform = QGuiApplication::platformName();
        const bool clipboardDiesWithOwner =
            platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
        if (!clipboardDiesWithOwner || !serveDetached(text.toUtf8())) {
            InProcessClipboardHandOff().handOff(text);
            return;
        }
        const QByteArray out = standardOutputText(text);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
    }
};

} // namespace

std::unique_ptr<ClipboardHandOff> makeClipboardHandOff() { return std::make_unique<DetachedClipboardHandOff>(); }

bool isClipboardServerCall(int argc, char* argv[])
{
    return argc == 3 && std::strcmp(argv[1], ServeClipboardArgument) == 0;
}

int runClipboardServer(int argc, char* argv[])
{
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
    int qtArgc = 1;
    (void)argc;
    QGuiApplication application(qtArgc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromUtf8(text));
    const bool owned = clipboard->ownsClipboard();
    const char byte = owned ? '1' : '0';
    writeAll(readyFd, &byte, 1);
    ::close(readyFd);
    if (!owned)
        return 1;
    // Serve until another program takes the clipboard.
    QObject::connect(clipboard, &QClipboard::dataChanged, &application, [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return application.exec();
}
