#include "wsjtx/wsjtx_listener.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace wsjtx {

WsjtxListener::WsjtxListener(QObject* parent) : QObject(parent) {}

WsjtxListener::~WsjtxListener() = default;

bool WsjtxListener::listen(const std::optional<ListenAddress>& address)
{
    if (m_socket) {
        // Not deleted here: this may run in a handler of a datagram the socket is reading.
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_address.reset();
    m_error.clear();
    if (!address)
        return true;

    auto* socket = new QUdpSocket(this);
    const QUdpSocket::BindMode mode = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    bool ok = false;
    if (address->isMulticast()) {
        const QHostAddress any = address->address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                                              : QHostAddress::AnyIPv4;
        ok = socket->bind(any, address->port, mode) && socket->joinMulticastGroup(address->address);
    } else {
        ok = socket->bind(address->address, address->port, mode);
    }
    if (!ok) {
        m_error = QStringLiteral("%1: %2").arg(address->text(), socket->errorString());
        delete socket;
        return false;
    }
    m_socket = socket;
    m_address = address;
    connect(socket, &QUdpSocket::readyRead, this, &WsjtxListener::readPending);
    return true;
}

bool WsjtxListener::isListening() const { return m_socket != nullptr; }

quint16 WsjtxListener::boundPort() const { return m_socket ? m_socket->localPort() : 0; }

void WsjtxListener::readPending()
{
    // The socket may be replaced by a handler of a message read here: hold on to this one.
    const QPointer<QUdpSocket> socket = m_socket;
    while (socket && socket == m_socket && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(MaxDatagramBytes + 1);
        const ReadResult read = readDatagram(datagram.data());
        if (read.outcome == ReadOutcome::Read) {
            m_senders.insert(read.message->id, {datagram.senderAddress(), quint16(datagram.senderPort())});
            emit messageReceived(*read.message);
        } else if (read.outcome == ReadOutcome::Damaged) {
            ++m_dropped;
            emit datagramDropped(read.reason);
        }
    }
}

} // namespace wsjtx
