// The start hand-over on Unix: a lock file and a Unix stream socket, worked with the system's calls;
// the running program serves the socket on a thread of its own, so that the program loads no
// network library and answers a start even while its first window is being built.
#include "program/start_handover.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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

// A descriptor that is closed when it goes out of scope.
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

int pollFor(qint64 leftMs) { return leftMs < 0 ? -1 : int(std::min<qint64>(leftMs, INT_MAX)); }

// Waits until `socket` is ready for `events` (or has failed or been closed, which the next call
// on it tells); false when the deadline passes first or waiting fails.
bool waitFor(int socket, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, pollFor(deadline.remainingTime()));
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

// How long a start waits before it tries again to reach a program that is there but not (yet)
// listening, or whose queue of starts is full.
constexpr qint64 ConnectRetryMs = 10;

// Whether another process holds the lock at `path`: a program runs whose socket may still be on
// its way.
bool lockIsHeld(const QString& path)
{
    if (path.isEmpty())
        return false;
    const OwnedSocket lock(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!lock.valid())
        return false;
    if (::flock(lock.get(), LOCK_SH | LOCK_NB) == 0)
        return false;
    return errno == EWOULDBLOCK;
}

// Connects `socket` to `address`, trying again until the deadline while the program is there but
// busy or still making its socket. Nothing once connected, or the outcome of a start that cannot
// connect.
std::optional<Outcome> connectTo(int socket, const sockaddr_un& address, const QString& lock,
                                 const QDeadlineTimer& deadline)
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
        const bool comingUp = (errno == ENOENT || errno == ECONNREFUSED) && lockIsHeld(lock);
        if (errno != EAGAIN && !comingUp)
            return Outcome::NoProgram; // no socket, or nobody listens at it
        if (deadline.hasExpired())
            return Outcome::NoAnswer;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::clamp<qint64>(deadline.remainingTime(), 1, ConnectRetryMs)));
    }
    return std::nullopt;
}

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What stands at a path where the socket should be, in words.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISREG(mode))
        return QStringLiteral("a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    return QStringLiteral("no socket");
}

// Why nothing can be served at `path` whatever runs: too long for a socket, or something that is
// no socket stands there. Empty when a socket could be there.
QString unusableAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!addressOf(name))
        return QStringLiteral("%1 is too long for a socket").arg(path);
    struct stat there {};
    if (::lstat(name.constData(), &there) == 0 && !S_ISSOCK(there.st_mode))
        return QStringLiteral("%1 is %2, not the program's socket").arg(path, kindOf(there.st_mode));
    return {};
}

// One start on its way in: its bytes until the message is whole, and until when it may take.
struct Incoming {
    int socket = -1;
    QByteArray received;
    QDeadlineTimer deadline;
};

// Reads what has come, one byte past the limit at most: by then the message is whole, or says it
// is too long. True when the sender has closed its end (or the connection failed).
bool readFrom(Incoming& start)
{
    while (start.received.size() <= MessageLimit) {
        std::array<char, 4096> chunk{};
        const size_t room = size_t(std::min<qsizetype>(MessageLimit + 1 - start.received.size(), chunk.size()));
        const ssize_t got = ::recv(start.socket, chunk.data(), room, 0);
        if (got > 0) {
            start.received.append(chunk.data(), qsizetype(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    return false;
}

} // namespace

// The serving thread and what it serves: the listening socket, the starts on their way in, and
// a pipe that tells the thread to end.
struct StartReceiver::Serving {
    int listener = -1;
    QByteArray path;
    std::array<int, 2> wake{-1, -1};
    std::jthread thread;

    ~Serving()
    {
        if (thread.joinable()) {
            const char stop = 0;
            while (::write(wake[1], &stop, 1) < 0 && errno == EINTR) {
            }
            thread.join();
        }
        for (int descriptor : wake)
            if (descriptor >= 0)
                ::close(descriptor);
        ::close(listener);
        ::unlink(path.constData());
    }
    Serving() = default;
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;
    Serving(Serving&&) = delete;
    Serving& operator=(Serving&&) = delete;
};

namespace {

// The serving thread: takes connections from the same user, at most MaxOpenStarts at once (one
// more is answered TooBusy), reads each start until its message is whole or CommandWaitMs have
// passed, answers it and hands its arguments to `take`. Ends when a byte arrives on `wake`.
void serveStarts(int listener, int wake, const std::function<void(QStringList)>& take)
{
    std::vector<Incoming> open;
    QDeadlineTimer acceptPause; // while the process has no descriptor left, accepting waits
    auto finish = [&open](std::size_t i) {
        ::close(open[i].socket);
        open.erase(open.begin() + std::ptrdiff_t(i));
    };
    for (;;) {
        std::vector<pollfd> watched{{wake, POLLIN, 0}, {listener, short(acceptPause.hasExpired() ? POLLIN : 0), 0}};
        qint64 wait = acceptPause.hasExpired() ? -1 : acceptPause.remainingTime();
        for (const Incoming& start : open) {
            watched.push_back({start.socket, POLLIN, 0});
            const qint64 left = start.deadline.remainingTime();
            wait = wait < 0 ? left : std::min(wait, left);
        }
        if (::poll(watched.data(), nfds_t(watched.size()), pollFor(wait)) < 0 && errno != EINTR)
            return;
        if (watched[0].revents != 0)
            return;
        // The starts already open first (their places in `watched` follow the two above).
        for (std::size_t i = open.size(); i-- > 0;) {
            Incoming& start = open[i];
            if (watched[i + 2].revents == 0) {
                if (start.deadline.hasExpired())
                    finish(i); // it sent no whole command in time
                continue;
            }
            const bool ended = readFrom(start);
            const std::optional<qsizetype> size = messageSize(start.received);
            if (size && *size > MessageLimit) {
                finish(i);
                continue;
            }
            if (!size || start.received.size() < *size) {
                if (ended || start.deadline.hasExpired())
                    finish(i); // it went, or stalled, before its message was whole
                continue;
            }
            const std::optional<QStringList> arguments = decodeStart(start.received.left(*size));
            // A sender that has closed its end no longer waits for the answer: it went on by
            // itself (this program was stopped, or too slow), and its start is not carried out.
            const char answer = Taken;
            const bool taken = arguments && !ended && start.received.size() == *size &&
                               ::send(start.socket, &answer, 1, MSG_NOSIGNAL) == 1;
            finish(i);
            if (taken)
                take(*arguments);
        }
        if (watched[1].revents == 0)
            continue;
        for (;;) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    acceptPause.setRemainingTime(100); // try again once something has been closed
                break;
            }
            if (!peerIsThisUser(connection) || !neverBlocks(connection)) {
                ::close(connection);
                continue;
            }
            if (open.size() >= std::size_t(MaxOpenStarts)) {
                const char busy = TooBusy;
                (void)::send(connection, &busy, 1, MSG_NOSIGNAL);
                ::close(connection);
                continue;
            }
            open.push_back({connection, {}, QDeadlineTimer(CommandWaitMs)});
        }
    }
}

} // namespace

StartReceiver::StartReceiver(QObject* parent) : QObject(parent) {}

StartReceiver::StartReceiver(std::function<void(const QStringList&)> started, QObject* parent)
    : QObject(parent), m_started(std::move(started))
{}

StartReceiver::~StartReceiver()
{
    m_serving.reset(); // the socket goes before the lock, so the next program finds neither
    if (m_lock >= 0)
        ::close(m_lock);
}

void StartReceiver::stopServing() { m_serving.reset(); }

Claim StartReceiver::claim(const QString& socket)
{
    const QString lock = lockPathFor(socket);
    Claim result;
    if (m_lock >= 0) {
        result.running = true;
        result.serving = m_serving != nullptr;
        return result;
    }
    if (lock.isEmpty() || socket.isEmpty())
        return result;
    const QByteArray lockName = QFile::encodeName(lock);
    OwnedSocket lockFile(::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    if (!lockFile.valid()) {
        result.problem = QStringLiteral("%1 cannot be opened (%2)").arg(lock, reason(errno));
        return result;
    }
    struct stat lockInfo {};
    if (::fstat(lockFile.get(), &lockInfo) != 0 || !S_ISREG(lockInfo.st_mode)) {
        result.problem = QStringLiteral("%1 is no lock file").arg(lock);
        return result;
    }
    if (::flock(lockFile.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            result.problem = QStringLiteral("%1 cannot be locked (%2)").arg(lock, reason(errno));
        return result; // another program runs
    }
    m_lock = lockFile.release();
    result.running = true;

    result.problem = unusableAt(socket);
    if (!result.problem.isEmpty())
        return result;
    const QByteArray name = QFile::encodeName(socket);
    const std::optional<sockaddr_un> address = addressOf(name);
    struct stat there {};
    if (::lstat(name.constData(), &there) == 0) {
        // A socket nobody answers at is the one an ended program left; one that answers is not ours.
        const OwnedSocket probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (probe.valid() && ::connect(probe.get(), asSocketAddress(*address), sizeof *address) == 0) {
            result.problem = QStringLiteral("%1 is in use by another program").arg(socket);
            return result;
        }
        ::unlink(name.constData());
    }
    OwnedSocket listener(newStreamSocket());
    if (!listener.valid() || ::bind(listener.get(), asSocketAddress(*address), sizeof *address) != 0) {
        result.problem = QStringLiteral("%1 cannot be made (%2)").arg(socket, reason(errno));
        return result;
    }
    // Reaching a socket takes write access to its file: the user's alone.
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener.get(), SOMAXCONN) != 0) {
        result.problem = QStringLiteral("%1 cannot be made (%2)").arg(socket, reason(errno));
        ::unlink(name.constData());
        return result;
    }
    m_serving = std::make_unique<Serving>();
    m_serving->listener = listener.release();
    m_serving->path = name;
    result.serving = true;
    return result;
}

void StartReceiver::serve()
{
    if (!m_serving || m_serving->thread.joinable())
        return;
    if (::pipe(m_serving->wake.data()) != 0)
        return;
    for (int descriptor : m_serving->wake)
        (void)neverBlocks(descriptor);
    // Each start taken is carried out on the receiver's own thread, in the order they came.
    auto take = [this](QStringList arguments) {
        QMetaObject::invokeMethod(
            this,
            [this, arguments = std::move(arguments)] {
                if (m_serving && m_started)
                    m_started(arguments);
            },
            Qt::QueuedConnection);
    };
    m_serving->thread = std::jthread(serveStarts, m_serving->listener, m_serving->wake[0], take);
}

QString unusableSocket(const QString& path) { return path.isEmpty() ? QString() : unusableAt(path); }

Outcome handOver(const QString& path, const QStringList& arguments, int timeoutMs)
{
    const std::optional<sockaddr_un> address = addressOf(QFile::encodeName(path));
    if (!address)
        return Outcome::NoProgram;
    const QDeadlineTimer deadline(timeoutMs);
    const OwnedSocket socket(newStreamSocket());
    if (!socket.valid())
        return Outcome::NoProgram;
    if (const std::optional<Outcome> failed = connectTo(socket.get(), *address, lockPathFor(path), deadline))
        return *failed;
    if (!sendAll(socket.get(), encodeStart(arguments), deadline))
        return Outcome::NoAnswer;
    for (;;) {
        char answer = 0;
        const ssize_t got = ::recv(socket.get(), &answer, 1, 0);
        if (got == 1)
            return answer == Taken ? Outcome::Handed : answer == TooBusy ? Outcome::Busy : Outcome::NoAnswer;
        if (got == 0)
            return Outcome::NoAnswer; // it closed without taking the start
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(socket.get(), POLLIN, deadline))
            return Outcome::NoAnswer;
    }
}

} // namespace handover
