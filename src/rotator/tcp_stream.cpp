/*
 * Runs a TCP client connection on non-blocking sockets and Qt's event loop, so a slow host doesn't
 * hold up the calling thread. connectToHost() obtains a list of addresses, directly or from a
 * lookup thread, and tryNextAddress() works through it until a socket connects. After that, socket
 * notifiers drive handleWritable() and handleReadable(), which move bytes between the socket and
 * two buffers. Failures end in errorOccurred() with the stream back in the unconnected state,
 * while abort() gets there silently.
 */
#include "rotator/tcp_stream.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <thread>
#include <unistd.h>

namespace {

// errno can be changed by a later system call, so callers save it or pass it on at once.
QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

// A name lookup on its thread: the stream that asked, until it no longer waits for the answer. The
// lock keeps the stream from going away while the answer is being handed to it.
struct TcpStream::Resolution {
    // Guards `stream`, which the lookup thread reads and abort() clears. Both sides hold the
    // struct through a shared_ptr, so it outlasts whichever lets go first.
    std::mutex lock;
    TcpStream* stream = nullptr;
};

TcpStream::TcpStream(QObject* parent) : QObject(parent) {}

TcpStream::~TcpStream() { abort(); }

// Drops the earlier connection with its buffers, so bytes for the new one must be written after
// this call. They wait in m_outgoing until the connection stands. With a numeric address,
// errorOccurred() can be emitted before this function returns.
void TcpStream::connectToHost(const QString& host, quint16 port)
{
    abort();
    m_state = State::Connecting;
    m_errorString.clear();
    m_lastConnectError = 0;

    // An address in its usual text needs no lookup.
    const QByteArray text = host.toLatin1();
    Address numeric;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&numeric.storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&numeric.storage);
    if (inet_pton(AF_INET, text.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        numeric.length = sizeof(sockaddr_in);
        // A null source matches m_resolution, which abort() has just reset, so the direct route
        // passes the same check as a lookup's answer.
        addressesFound(nullptr, {numeric}, 0);
        return;
    }
    if (inet_pton(AF_INET6, text.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        numeric.length = sizeof(sockaddr_in6);
        addressesFound(nullptr, {numeric}, 0);
        return;
    }

    auto resolution = std::make_shared<Resolution>();
    resolution->stream = this;
    m_resolution = resolution;
    // getaddrinfo() blocks and can't be cancelled, so it runs on a detached thread. The thread has
    // its own copies of the host and port and touches the stream only under the lock.
    std::thread([resolution, text, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Without a socket type, getaddrinfo() may list the same address once for each type, and
        // each would be tried in turn.
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG;
        addrinfo* found = nullptr;
        const QByteArray service = QByteArray::number(port);
        const int error = getaddrinfo(text.constData(), service.constData(), &hints, &found);
        std::vector<Address> addresses;
        for (const addrinfo* entry = found; error == 0 && entry; entry = entry->ai_next) {
            if (entry->ai_addrlen > sizeof(sockaddr_storage))
                continue;
            Address address;
            std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
            address.length = entry->ai_addrlen;
            addresses.push_back(address);
        }
        if (found)
            freeaddrinfo(found);
        // Held while the event is posted: abort(), which the destructor also calls, waits here, so
        // the stream can't disappear between the check and invokeMethod().
        const std::lock_guard<std::mutex> guard(resolution->lock);
        if (TcpStream* stream = resolution->stream) {
            // Handed over as an event of the stream's own thread; one the stream does not live to
            // receive is dropped with it.
            QMetaObject::invokeMethod(
                stream,
                [stream, resolution, addresses, error] { stream->addressesFound(resolution.get(), addresses, error); },
                Qt::QueuedConnection);
        }
    }).detach();
}

void TcpStream::addressesFound(const Resolution* from, std::vector<Address> addresses, int lookupError)
{
    // A lookup may finish after abort() or after a newer connectToHost(). The queued call keeps
    // its Resolution alive, so a newer one can't have the same address in memory and comparing the
    // pointers is reliable.
    if (from != m_resolution.get() || m_state != State::Connecting)
        return; // the answer to a lookup given up since
    m_resolution.reset();
    if (lookupError != 0 || addresses.empty()) {
        // Lookup errors have their own numbers, which gai_strerror() explains; strerror() would
        // give the text of an unrelated error.
        m_errorString = lookupError != 0 ? QString::fromLocal8Bit(gai_strerror(lookupError)) : QString();
        m_state = State::Unconnected;
        emit errorOccurred(Error::HostNotFound);
        return;
    }
    m_addresses = std::move(addresses);
    tryNextAddress();
}

// Called for the first address and again after each failed attempt. Addresses leave the list as
// they are tried, so the search ends, and the last error is the one reported when none is left.
void TcpStream::tryNextAddress()
{
    closeSocket();
    while (!m_addresses.empty()) {
        const Address address = m_addresses.front();
        m_addresses.erase(m_addresses.begin());
        const int socket = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0) {
            m_lastConnectError = errno;
            continue;
        }
        // Each command is a short line waiting for its answer: send it at once.
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A non-blocking connect usually returns EINPROGRESS; the result shows once the socket
        // becomes writable. An immediate success takes the same route, so connected() is emitted
        // from one place.
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0 ||
            errno == EINPROGRESS) {
            m_socket = socket;
            m_writeNotifier = new QSocketNotifier(qintptr(socket), QSocketNotifier::Write, this);
            connect(m_writeNotifier, &QSocketNotifier::activated, this, &TcpStream::handleWritable);
            return;
        }
        // Saved before close(), which may overwrite errno.
        m_lastConnectError = errno;
        ::close(socket);
    }
    failWith(m_lastConnectError == ECONNREFUSED ? Error::ConnectionRefused : Error::Other, m_lastConnectError);
}

// Serves two stages: the first call finishes the connection attempt, later ones send what is
// waiting.
void TcpStream::handleWritable()
{
    if (m_state == State::Connecting) {
        int error = 0;
        socklen_t length = sizeof error;
        // Writable means only that the attempt is over. SO_ERROR tells how it ended, and zero is
        // success.
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0) {
            m_lastConnectError = error;
            tryNextAddress();
            return;
        }
        m_addresses.clear();
        m_state = State::Connected;
        m_readNotifier = new QSocketNotifier(qintptr(m_socket), QSocketNotifier::Read, this);
        connect(m_readNotifier, &QSocketNotifier::activated, this, &TcpStream::handleReadable);
        // A connected socket is writable nearly all the time, so the notifier stays on only while
        // bytes wait; otherwise it would fire continuously.
        m_writeNotifier->setEnabled(!m_outgoing.isEmpty());
        emit connected();
        // A slot of connected() may have written, which sends at once through write(), or closed
        // the stream, which sets the notifier to null. Both have to be checked before going on.
        if (m_state != State::Connected || m_outgoing.isEmpty())
            return;
    }
    while (!m_outgoing.isEmpty()) {
        // MSG_NOSIGNAL makes a broken connection return EPIPE; by default SIGPIPE would end the
        // process.
        const ssize_t sent = ::send(m_socket, m_outgoing.constData(), std::size_t(m_outgoing.size()), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            failWith(errno == EPIPE || errno == ECONNRESET ? Error::RemoteClosed : Error::Other, errno);
            return;
        }
        // send() may take just part of the data. The rest stays at the front and goes out in this
        // loop or at the next notification.
        m_outgoing.remove(0, qsizetype(sent));
    }
    m_writeNotifier->setEnabled(!m_outgoing.isEmpty());
}

// Reads until the socket is empty before it emits readyRead(), so one signal can stand for several
// chunks. A signal doesn't match one answer; the reader must cope with parts and with several at
// once.
void TcpStream::handleReadable()
{
    bool arrived = false;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
        if (got > 0) {
            m_incoming.append(chunk, qsizetype(got));
            arrived = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The other end closed (0) or the connection broke: what came before it is still given.
        const int error = got == 0 ? 0 : errno;
        if (arrived) {
            emit readyRead();
            if (m_state != State::Connected)
                return; // the reader closed the stream
        }
        // failWith() leaves m_incoming alone, so bytes not yet fetched can still be read after the
        // error, until abort() or the next connectToHost().
        failWith(got == 0 || error == ECONNRESET ? Error::RemoteClosed : Error::Other, error);
        return;
    }
    if (arrived)
        emit readyRead();
}

void TcpStream::write(const QByteArray& bytes)
{
    m_outgoing += bytes;
    if (m_state == State::Connected)
        handleWritable();
}

// Swapping empties the buffer in the same step, so the bytes are handed out once.
QByteArray TcpStream::readAll()
{
    QByteArray taken;
    taken.swap(m_incoming);
    return taken;
}

void TcpStream::abort()
{
    // Clearing the pointer under the lock stops a running lookup from posting to this stream; an
    // answer already posted is turned away in addressesFound().
    if (m_resolution) {
        const std::lock_guard<std::mutex> guard(m_resolution->lock);
        m_resolution->stream = nullptr;
    }
    m_resolution.reset();
    closeSocket();
    m_addresses.clear();
    m_incoming.clear();
    m_outgoing.clear();
    m_state = State::Unconnected;
}

// Cleans up before it emits, so a slot of errorOccurred() finds the stream unconnected and may
// call connectToHost() straight away. Error number 0 with RemoteClosed means an orderly close, for
// which the system has no error text.
void TcpStream::failWith(Error error, int systemErrorNumber)
{
    m_errorString = error == Error::RemoteClosed && systemErrorNumber == 0
                        ? QStringLiteral("the remote host closed the connection")
                        : systemError(systemErrorNumber);
    closeSocket();
    m_addresses.clear();
    m_outgoing.clear();
    m_state = State::Unconnected;
    emit errorOccurred(error);
}

void TcpStream::closeSocket()
{
    // A notifier may be the one whose signal is being handled: it goes once that is over.
    for (QSocketNotifier** notifier : {&m_readNotifier, &m_writeNotifier}) {
        // Disabled before the descriptor is closed, because its number can be given to the next
        // socket while the old notifier still awaits deletion.
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
    if (m_socket >= 0)
        ::close(m_socket);
    // Marks the socket as gone, so a repeated call doesn't close a descriptor that now belongs to
    // something else.
    m_socket = -1;
}
