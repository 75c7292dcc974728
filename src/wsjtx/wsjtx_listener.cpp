#include "wsjtx/wsjtx_listener.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wsjtx {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The socket address of `host` (an address in its usual text) at `port`; false when it is none.
bool socketAddress(const QString& host, bool ipv6, quint16 port, sockaddr_storage& out, socklen_t& length)
{
    std::memset(&out, 0, sizeof out);
    const QByteArray text = host.toLatin1();
    if (ipv6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
        return host.isEmpty() ? (v6->sin6_addr = in6addr_any, true)
                              : inet_pton(AF_INET6, text.constData(), &v6->sin6_addr) == 1;
    }
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    length = sizeof(sockaddr_in);
    if (host.isEmpty()) {
        v4->sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, text.constData(), &v4->sin_addr) == 1;
}

// The address and port a datagram came from.
QPair<QString, quint16> senderOf(const sockaddr_storage& from)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (from.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&from);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        return {QString::fromLatin1(text), ntohs(v6->sin6_port)};
    }
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&from);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    return {QString::fromLatin1(text), ntohs(v4->sin_port)};
}

} // namespace

WsjtxListener::WsjtxListener(QObject* parent) : QObject(parent) {}

WsjtxListener::~WsjtxListener() { close(); }

void WsjtxListener::close()
{
    if (m_notifier) {
        // Not deleted here: this may run in a handler of a datagram the notifier announced.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

bool WsjtxListener::listen(const std::optional<ListenAddress>& address)
{
    close();
    m_address.reset();
    m_error.clear();
    if (!address)
        return true;

    const auto fail = [this, &address](int socket, const QString& what) {
        m_error = QStringLiteral("%1: %2").arg(address->text(), what);
        if (socket >= 0)
            ::close(socket);
        return false;
    };
    const int socket = ::socket(address->ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return fail(socket, systemError(errno));
    // Shared with the other programs that listen on the same address and port.
    const int on = 1;
    if (::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        return fail(socket, systemError(errno));
    sockaddr_storage local{};
    socklen_t length = 0;
    // A group is listened to on every interface's port; a unicast address on that address only.
    if (!socketAddress(address->multicast ? QString() : address->host, address->ipv6, address->port, local, length))
        return fail(socket, QStringLiteral("not an address"));
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&local), length) != 0)
        return fail(socket, systemError(errno));
    if (address->multicast) {
        sockaddr_storage group{};
        socketAddress(address->host, address->ipv6, 0, group, length);
        int joined = 0;
        if (address->ipv6) {
            ipv6_mreq request{};
            request.ipv6mr_multiaddr = reinterpret_cast<const sockaddr_in6*>(&group)->sin6_addr;
            joined = ::setsockopt(socket, IPPROTO_IPV6, IPV6_JOIN_GROUP, &request, sizeof request);
        } else {
            ip_mreq request{};
            request.imr_multiaddr = reinterpret_cast<const sockaddr_in*>(&group)->sin_addr;
            request.imr_interface.s_addr = htonl(INADDR_ANY);
            joined = ::setsockopt(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request);
        }
        if (joined != 0)
            return fail(socket, systemError(errno));
    }
    m_socket = socket;
    m_address = address;
    m_notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WsjtxListener::readPending);
    return true;
}

quint16 WsjtxListener::boundPort() const
{
    if (m_socket < 0)
        return 0;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return senderOf(local).second;
}

void WsjtxListener::readPending()
{
    QByteArray buffer(MaxDatagramBytes + 1, Qt::Uninitialized);
    const int socket = m_socket;
    // The socket may be closed by a handler of a message read here: read on only while it is the same.
    while (socket >= 0 && socket == m_socket) {
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        // MSG_TRUNC: the datagram's whole length, also when it is longer than the buffer.
        const ssize_t size = ::recvfrom(socket, buffer.data(), size_t(buffer.size()), MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &length);
        if (size < 0)
            return; // nothing more to read (or an error the next datagram will not have)
        const ReadResult read = readDatagram(size > MaxDatagramBytes ? QByteArray(MaxDatagramBytes + 1, '\0')
                                                                     : buffer.left(qsizetype(size)));
        if (read.outcome == ReadOutcome::Read) {
            m_senders.insert(read.message->id, senderOf(from));
            emit messageReceived(*read.message);
        } else if (read.outcome == ReadOutcome::Damaged) {
            ++m_dropped;
            emit datagramDropped(read.reason);
        }
    }
}

} // namespace wsjtx
