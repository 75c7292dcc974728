#pragma once

#include "wsjtx/listen_setting.h"
#include "wsjtx/wsjtx_datagram.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <optional>

class QUdpSocket;

namespace wsjtx {

// Listens for the datagrams WSJT-X and JTDX send, on the address and port they send to (joining the
// group of a multicast address), asynchronously on the event loop. The socket is shared, so that other
// programs can listen on the same group and port. Every datagram is read as wsjtx_datagram.h says;
// damaged ones are dropped and counted, and change nothing.
class WsjtxListener : public QObject {
    Q_OBJECT
public:
    explicit WsjtxListener(QObject* parent = nullptr);
    ~WsjtxListener() override;

    // Listens at `address`, or stops listening (nullopt). false with errorString() when the socket
    // could not be bound or the group not joined; the listener is then off.
    bool listen(const std::optional<ListenAddress>& address);
    bool isListening() const;
    std::optional<ListenAddress> address() const { return m_address; }
    // The port the socket is bound to; 0 when not listening.
    quint16 boundPort() const;
    QString errorString() const { return m_error; }
    int droppedDatagrams() const { return m_dropped; }
    // Where the sender with `id` sends from (WSJT-X takes its requests there); a null address before
    // anything came from it.
    QHostAddress senderAddress(const QString& id) const { return m_senders.value(id).first; }
    quint16 senderPort(const QString& id) const { return m_senders.value(id).second; }

signals:
    void messageReceived(const wsjtx::Message& message);
    void datagramDropped(const QString& reason);

private:
    void readPending();

    QPointer<QUdpSocket> m_socket;
    std::optional<ListenAddress> m_address;
    QString m_error;
    int m_dropped = 0;
    QHash<QString, QPair<QHostAddress, quint16>> m_senders;
};

} // namespace wsjtx
