#include "program/start_handover.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace handover {

namespace {
const QByteArray Header = QByteArrayLiteral("KESTRAVA-START/1");

void appendNumber(QByteArray& out, quint32 number)
{
    const quint32 big = qToBigEndian(number);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

// Reads a number at `at` and moves past it; nothing when the bytes end first.
std::optional<quint32> takeNumber(const QByteArray& in, qsizetype& at)
{
    if (in.size() - at < qsizetype(sizeof(quint32)))
        return std::nullopt;
    const quint32 number = qFromBigEndian<quint32>(in.constData() + at);
    at += qsizetype(sizeof(quint32));
    return number;
}

std::optional<QByteArray> takePiece(const QByteArray& in, qsizetype& at)
{
    const std::optional<quint32> length = takeNumber(in, at);
    if (!length || qsizetype(*length) > in.size() - at)
        return std::nullopt;
    QByteArray piece = in.mid(at, qsizetype(*length));
    at += qsizetype(*length);
    return piece;
}

// Only the user who runs this program may hand it a start. The socket's folder is the user's
// own already; the peer's credentials say it once more where the system gives them.
bool peerIsThisUser(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
#else
    (void)socket;
    return true;
#endif
}
} // namespace

QString socketPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir(folder).filePath(QStringLiteral("org.kestrava.Kestrava.socket"));
}

QByteArray encodeStart(const QStringList& arguments)
{
    QByteArray body;
    appendNumber(body, quint32(Header.size()));
    body.append(Header);
    appendNumber(body, quint32(arguments.size()));
    for (const QString& argument : arguments) {
        const QByteArray bytes = argument.toUtf8();
        appendNumber(body, quint32(bytes.size()));
        body.append(bytes);
    }
    QByteArray message;
    appendNumber(message, quint32(body.size()));
    message.append(body);
    return message;
}

std::optional<qsizetype> messageSize(const QByteArray& received)
{
    qsizetype at = 0;
    const std::optional<quint32> length = takeNumber(received, at);
    if (!length)
        return std::nullopt;
    return qsizetype(sizeof(quint32)) + qsizetype(*length);
}

std::optional<QStringList> decodeStart(const QByteArray& message)
{
    if (message.size() > MessageLimit || messageSize(message) != message.size())
        return std::nullopt;
    qsizetype at = qsizetype(sizeof(quint32));
    if (takePiece(message, at) != Header)
        return std::nullopt;
    const std::optional<quint32> count = takeNumber(message, at);
    if (!count)
        return std::nullopt;
    QStringList arguments;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<QByteArray> piece = takePiece(message, at);
        if (!piece)
            return std::nullopt;
        arguments << QString::fromUtf8(*piece);
    }
    if (at != message.size())
        return std::nullopt;
    return arguments;
}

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

StartReceiver::StartReceiver(std::function<void(const QStringList&)> started, QObject* parent)
    : QObject(parent), m_started(std::move(started)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &StartReceiver::accept);
}

StartReceiver::~StartReceiver() { m_server->close(); }

bool StartReceiver::listen(const QString& path, bool removeLeftOver)
{
    if (path.isEmpty())
        return false;
    if (removeLeftOver)
        QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void StartReceiver::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void StartReceiver::read(QLocalSocket* socket)
{
    const QByteArray received = socket->peek(MessageLimit + 1);
    const std::optional<qsizetype> size = messageSize(received);
    if (size && *size > MessageLimit) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (!size || received.size() < *size)
        return; // the rest is still on its way
    const std::optional<QStringList> arguments = decodeStart(socket->read(*size));
    if (!arguments) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Answer first: the new start ends at once, and what the start does may take its time.
    socket->putChar(Taken);
    socket->flush();
    socket->disconnectFromServer();
    m_started(*arguments);
}

} // namespace handover
