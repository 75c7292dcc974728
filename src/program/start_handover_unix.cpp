// The start hand-over on Unix: a Unix stream socket, worked with the system's calls and QtCore's
// socket notifiers, so that the program loads no network library.
#include "program/start_handover.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace handover {

namespace {
// Only the user who runs this program may hand it a start. The socket's folder is the user's
// own and the socket file is the user's alone already; the peer's credentials say it once more
// where the system gives them.
bool peerIsThisUser(int socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
#else
    uid_t user = 0;
    gid_t group = 0;
    return getpeereid(socket, &user, &group) == 0 && user == getuid();
#endif
}

// The socket's address; nothing when the path is empty or too long for one.
std::optional<sockaddr_un> addressOf(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

const sockaddr* asSocketAddress(const sockaddr_un& address) { return reinterpret_cast<const sockaddr*>(&address); }

// Makes `socket` one that never blocks and is not handed to programs this one starts.
bool neverBlocks(int socket)
{
    const int flags = ::fcntl(socket, F_GETFL);
    return flags >= 0 && ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(socket, F_SETFD, FD_CLOEXEC) == 0;
}

// A new stream socket that never blocks; -1 on failure.
int newStreamSocket()
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket >= 0 && !neverBlocks(socket)) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// A socket that is closed when it goes out of scope.
class OwnedSocket {
public:
    explicit OwnedSocket(int descriptor) : m_descriptor(descriptor) {}
    ~OwnedSocket()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    OwnedSocket(const OwnedSocket&) = delete;
    OwnedSocket& operator=(const OwnedSocket&) = delete;
    OwnedSocket(OwnedSocket&&) = delete;
    OwnedSocket& operator=(OwnedSocket&&) = delete;

    [[nodiscard]] int get() const { return m_descriptor; }
    [[nodiscard]] bool valid() const { return m_descriptor >= 0; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

// Waits until `socket` is ready for `events` (or has failed or been closed, which the next call
// on it tells); false when the deadline passes first or waiting fails.
bool waitFor(int socket, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{socket, events, 0};
        const qint64 left = deadline.remainingTime();
        const int ready = ::poll(&entry, 1, left < 0 ? -1 : int(std::min<qint64>(left, INT_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Sends all of `bytes`; false when the socket fails or the deadline passes first.
bool sendAll(int socket, const QByteArray& bytes, const QDeadlineTimer& deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written >= 0)
            sent += qsizetype(written);
        else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(socket, POLLOUT, deadline))
                return false;
        } else if (errno != EINTR)
            return false;
    }
    return true;
}

// How long a start waits before it tries again to reach a program whose queue of starts is full.
constexpr qint64 ConnectRetryMs = 10;

// One start on its way in: its bytes are gathered until the message is whole, then answered
// and handed on.
class StartConnection : public QObject {
public:
    StartConnection(int socket, std::function<void(const QStringList&)> started, QObject* parent)
        : QObject(parent), m_socket(socket), m_started(std::move(started)),
          m_notifier(new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, &StartConnection::read);
    }
    ~StartConnection() override { end(); }
    StartConnection(const StartConnection&) = delete;
    StartConnection& operator=(const StartConnection&) = delete;
    StartConnection(StartConnection&&) = delete;
    StartConnection& operator=(StartConnection&&) = delete;

private:
    // Gathers what has come, one byte past the limit at most: by then the message is whole, or
    // says it is too long.
    void read()
    {
        bool ended = false;
        while (m_received.size() <= MessageLimit) {
            std::array<char, 4096> chunk{};
            const size_t room = size_t(std::min<qsizetype>(MessageLimit + 1 - m_received.size(), chunk.size()));
            const ssize_t got = ::recv(m_socket, chunk.data(), room, 0);
            if (got > 0) {
                m_received.append(chunk.data(), qsizetype(got));
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        if (!take() && ended)
            drop(); // it went before its message was whole
    }

    // Takes the message once it is whole; a message that is no start ends the connection. True
    // when the connection is done with.
    bool take()
    {
        const std::optional<qsizetype> size = messageSize(m_received);
        if (size && *size > MessageLimit) {
            drop();
            return true;
        }
        if (!size || m_received.size() < *size)
            return false; // the rest is still on its way
        const std::optional<QStringList> arguments = decodeStart(m_received.left(*size));
        if (!arguments) {
            drop();
            return true;
        }
        // Answer first: the new start ends at once, and what the start does may take its time.
        const char answer = Taken;
        (void)::send(m_socket, &answer, 1, MSG_NOSIGNAL);
        const std::function<void(const QStringList&)> started = m_started;
        drop();
        started(*arguments);
        return true;
    }

    void drop()
    {
        end();
        deleteLater();
    }

    void end()
    {
        if (m_socket < 0)
            return;
        m_notifier->setEnabled(false);
        ::close(m_socket);
        m_socket = -1;
    }

    int m_socket;
    std::function<void(const QStringList&)> m_started;
    QSocketNotifier* m_notifier;
    QByteArray m_received;
};

// Connects `socket` to `address`, trying again while the program's queue of starts is full (it
// is there, but busy) until the deadline. Nothing once connected, or the outcome of a start that
// cannot connect.
std::optional<Outcome> connectTo(int socket, const sockaddr_un& address, const QDeadlineTimer& deadline)
{
    while (::connect(socket, asSocketAddress(address), sizeof address) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EINPROGRESS) {
            if (!waitFor(socket, POLLOUT, deadline))
                return Outcome::NoAnswer;
            int failure = 0;
            socklen_t size = sizeof failure;
            const bool connected = getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
            return connected ? std::nullopt : std::optional(Outcome::NoProgram);
        }
        if (errno != EAGAIN)
            return Outcome::NoProgram; // no socket, or nobody listens at it
        if (deadline.hasExpired())
            return Outcome::NoAnswer;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::clamp<qint64>(deadline.remainingTime(), 1, ConnectRetryMs)));
    }
    return std::nullopt;
}

// The listening socket: it takes each start from the same user, and removes its file when it ends.
class UnixListener : public QObject {
public:
    UnixListener(int socket, QByteArray path, std::function<void(const QStringList&)> started, QObject* parent)
        : QObject(parent), m_socket(socket), m_path(std::move(path)), m_started(std::move(started)),
          m_notifier(new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, &UnixListener::accept);
    }
    ~UnixListener() override
    {
        m_notifier->setEnabled(false);
        ::close(m_socket);
        ::unlink(m_path.constData());
    }
    UnixListener(const UnixListener&) = delete;
    UnixListener& operator=(const UnixListener&) = delete;
    UnixListener(UnixListener&&) = delete;
    UnixListener& operator=(UnixListener&&) = delete;

private:
    void accept()
    {
        for (;;) {
            const int connection = ::accept(m_socket, nullptr, nullptr);
            if (connection < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return; // none left (or none to take now)
            }
            if (!peerIsThisUser(connection) || !neverBlocks(connection)) {
                ::close(connection);
                continue;
            }
            // Its notifier reads what is there already, and the rest as it comes.
            new StartConnection(connection, m_started, this);
        }
    }

    int m_socket;
    QByteArray m_path;
    std::function<void(const QStringList&)> m_started;
    QSocketNotifier* m_notifier;
};

} // namespace

Outcome handOver(const QString& path, const QStringList& arguments, int timeoutMs)
{
    const std::optional<sockaddr_un> address = addressOf(QFile::encodeName(path));
    if (!address)
        return Outcome::NoProgram;
    const QDeadlineTimer deadline(timeoutMs);
    const OwnedSocket socket(newStreamSocket());
    if (!socket.valid())
        return Outcome::NoProgram;
    if (const std::optional<Outcome> failed = connectTo(socket.get(), *address, deadline))
        return *failed;
    if (!sendAll(socket.get(), encodeStart(arguments), deadline))
        return Outcome::NoAnswer;
    for (;;) {
        char answer = 0;
        const ssize_t got = ::recv(socket.get(), &answer, 1, 0);
        if (got == 1)
            return answer == Taken ? Outcome::Handed : Outcome::NoAnswer;
        if (got == 0)
            return Outcome::NoAnswer; // it closed without taking the start
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(socket.get(), POLLIN, deadline))
            return Outcome::NoAnswer;
    }
}

bool StartReceiver::listen(const QString& path, bool removeLeftOver)
{
    delete m_listener;
    m_listener = nullptr;
    const QByteArray name = QFile::encodeName(path);
    const std::optional<sockaddr_un> address = addressOf(name);
    if (!address)
        return false;
    if (removeLeftOver)
        ::unlink(name.constData());
    OwnedSocket socket(newStreamSocket());
    if (!socket.valid() || ::bind(socket.get(), asSocketAddress(*address), sizeof *address) != 0)
        return false;
    // Reaching a socket takes write access to its file: the user's alone.
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), SOMAXCONN) != 0) {
        ::unlink(name.constData());
        return false;
    }
    m_listener = new UnixListener(socket.release(), name, m_started, this);
    return true;
}

} // namespace handover
