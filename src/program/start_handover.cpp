/*
 * Names the socket and lock files and turns a command line into bytes and back. A sender calls
 * encodeStart(); a receiver gathers bytes until messageSize() says the message is whole, then
 * gives exactly that many to decodeStart(). Both directions must keep the same layout, as
 * decodeStart() refuses any deviation.
 */
#include "program/start_handover.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

namespace handover {

namespace {
// Compared whole on arrival, so a start with a different header is refused.
const QByteArray Header = QByteArrayLiteral("KESTRAVA-START/1");

// Four bytes, the most significant first: 30 is sent as 00 00 00 1E.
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
    // Checked before mid(), which would quietly return a shorter piece when the bytes end early.
    if (!length || qsizetype(*length) > in.size() - at)
        return std::nullopt;
    QByteArray piece = in.mid(at, qsizetype(*length));
    at += qsizetype(*length);
    return piece;
}

} // namespace

QString socketPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir(folder).filePath(QStringLiteral("org.kestrava.Kestrava.socket"));
}

// Only the folder of `socket` counts, so sockets in one folder share one lock.
QString lockPathFor(const QString& socket)
{
    return socket.isEmpty() ? QString()
                            : QFileInfo(socket).dir().filePath(QStringLiteral("org.kestrava.Kestrava.lock"));
}

// For the single argument "-x" the body takes 4 + 16 for the header, 4 for the count and 4 + 2 for
// the argument, 30 bytes; with its own length in front the message has 34.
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

// The size is only what the sender claims, so callers hold it against MessageLimit before waiting
// for the rest.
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
    // An unreadable size is an empty optional and equals no number, so messages under four bytes
    // end here too.
    if (message.size() > MessageLimit || messageSize(message) != message.size())
        return std::nullopt;
    qsizetype at = qsizetype(sizeof(quint32));
    if (takePiece(message, at) != Header)
        return std::nullopt;
    const std::optional<quint32> count = takeNumber(message, at);
    if (!count)
        return std::nullopt;
    QStringList arguments;
    // A count that is too high ends at the first missing piece; nothing is reserved from it
    // beforehand.
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<QByteArray> piece = takePiece(message, at);
        if (!piece)
            return std::nullopt;
        arguments << QString::fromUtf8(*piece);
    }
    // Bytes left after the last argument make the whole message invalid.
    if (at != message.size())
        return std::nullopt;
    return arguments;
}

} // namespace handover
