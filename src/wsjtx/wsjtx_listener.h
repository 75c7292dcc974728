#pragma once

#include "wsjtx/listen_setting.h"
#include "wsjtx/wsjtx_datagram.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>

#include <optional>

class QSocketNotifier;

namespace wsjtx {

// Listens for the datagrams WSJT-X and JTDX send, on the address and port they send to (joining the
// group of a multicast address), asynchronously on the event loop. The socket is shared
// (SO_REUSEADDR), so that other programs can listen on the same group and port. It is worked with
// the system's calls and a socket notifier rather than a network library, which every start of the
// program would load. Every datagram is read as wsjtx_datagram.h says; damaged ones are dropped and
// counted, and change nothing.
class WsjtxListener : public QObject {
    Q_OBJECT
public:
    explicit WsjtxListener(QObject* parent = nullptr);
    ~WsjtxListener() override;
    WsjtxListener(const WsjtxListener&) = delete;
    WsjtxListener& operator=(const WsjtxListener&) = delete;

    // Listens at `address`, or stops listening (nullopt). false with errorString() when the socket
    // could not be bound or the group not joined; the listener is then off.
    bool listen(const std::optional<ListenAddress>& address);
    bool isListening() const { return m_socket >= 0; }
    std::optional<ListenAddress> address() const { return m_address; }
    // The port the socket is bound to; 0 when not listening.
    quint16 boundPort() const;
    QString errorString() const { return m_error; }
    int droppedDatagrams() const { return m_dropped; }
    // Where the sender with `id` sends from (WSJT-X takes its requests there): its address as text
    // and its port; empty and 0 before anything came from it.
    QString senderAddress(const QString& id) const { return m_senders.value(id).first; }
    quint16 senderPort(const QString& id) const { return m_senders.value(id).second; }

signals:
    void messageReceived(const wsjtx::Message& message);
    void datagramDropped(const QString& reason);

private:
    void close();
    void readPending();

    int m_socket = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::optional<ListenAddress> m_address;
    QString m_error;
    int m_dropped = 0;
    QHash<QString, QPair<QString, quint16>> m_senders;
};

} // namespace wsjtx
