// The start hand-over where there are no Unix sockets: Qt Network's local socket (a named pipe on
// Windows), which restricts it to the user.
#include "program/start_handover.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

namespace handover {

namespace {

void refuse(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

// Takes the message once it is whole; a message that is no start ends the connection.
void readStart(QLocalSocket* socket, const std::function<void(const QStringList&)>& started)
{
    const QByteArray received = socket->peek(MessageLimit + 1);
    const std::optional<qsizetype> size = messageSize(received);
    if (size && *size > MessageLimit)
        return refuse(socket);
    if (!size || received.size() < *size)
        return; // the rest is still on its way
    const std::optional<QStringList> arguments = decodeStart(socket->read(*size));
    if (!arguments)
        return refuse(socket);
    // Answer first: the new start ends at once, and what the start does may take its time.
    socket->putChar(Taken);
    socket->flush();
    socket->disconnectFromServer();
    started(*arguments);
}

} // namespace

Outcome handOver(const QString& path, const QStringList& arguments, int timeoutMs)
{
    if (path.isEmpty())
        return Outcome::NoProgram;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return socket.error() == QLocalSocket::SocketTimeoutError ? Outcome::NoAnswer : Outcome::NoProgram;
    socket.write(encodeStart(arguments));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return Outcome::NoAnswer;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return Outcome::NoAnswer;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == Taken ? Outcome::Handed : Outcome::NoAnswer;
}

bool StartReceiver::listen(const QString& path, bool removeLeftOver)
{
    delete m_listener;
    m_listener = nullptr;
    if (path.isEmpty())
        return false;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (removeLeftOver)
        QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [server, started = m_started] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [socket, started] { readStart(socket, started); });
            readStart(socket, started);
        }
    });
    m_listener = server;
    return true;
}

} // namespace handover
