#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include <sys/socket.h>

class QSocketNotifier;

// A TCP connection on the system's socket calls, for the rotator's text protocol: it connects to a
// host (a name or an address, each of its addresses tried in turn), writes lines and gives what
// arrives. A host name is resolved on a thread of its own, so the window never waits for it.
// (Qt Network's socket would do the same, but loading that library costs every start of the program
// a few per cent, also when no rotator is set up.)
class TcpStream : public QObject {
    Q_OBJECT
public:
    enum class State { Unconnected, Connecting, Connected };
    enum class Error { ConnectionRefused, HostNotFound, RemoteClosed, Other };

    explicit TcpStream(QObject* parent = nullptr);
    ~TcpStream() override;
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // Starts connecting; connected() or errorOccurred() follows.
    void connectToHost(const QString& host, quint16 port);
    State state() const { return m_state; }
    // Sends `bytes` once connected: what the system does not take at once is sent when it can.
    void write(const QByteArray& bytes);
    // What has arrived since the last call.
    QByteArray readAll();
    // Closes the connection at once and forgets what was not sent; no signal follows.
    void abort();
    // The system's words for the last error.
    QString errorString() const { return m_errorString; }

signals:
    void connected();
    void readyRead();
    // After an error the stream is unconnected.
    void errorOccurred(TcpStream::Error error);

private:
    struct Resolution;
    struct Address {
        sockaddr_storage storage{};
        socklen_t length = 0;
    };

    void addressesFound(const Resolution* from, std::vector<Address> addresses, int lookupError);
    void tryNextAddress();
    void handleWritable();
    void handleReadable();
    void failWith(Error error, int systemError);
    void closeSocket();

    State m_state = State::Unconnected;
    int m_socket = -1;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    std::vector<Address> m_addresses; // the host's addresses not yet tried
    int m_lastConnectError = 0;
    QByteArray m_incoming;
    QByteArray m_outgoing;
    QString m_errorString;
    std::shared_ptr<Resolution> m_resolution; // the name lookup under way, if any
};
