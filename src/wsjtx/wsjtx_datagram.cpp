#include "wsjtx/wsjtx_datagram.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringDecoder>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace wsjtx {

namespace {

constexpr quint32 NullLength = 0xffffffff; // a null text: its length field holds this
constexpr quint32 MillisecondsPerDay = 86400000;
// The Julian days of the years 1 and 9999: a date outside them is no date of a contact.
constexpr qint64 FirstJulianDay = 1721426;
constexpr qint64 LastJulianDay = 5373484;

// The stream version a schema was written with.
QDataStream::Version streamVersion(quint32 schema)
{
    switch (schema) {
    case 1: return QDataStream::Qt_5_0;
    case 2: return QDataStream::Qt_5_2;
    default: return QDataStream::Qt_5_4;
    }
}

// Reads the fields of one message in turn. A field that finds nothing left ends the message
// (ended(): a sender of an older version stops there); a field cut short or holding what it cannot
// hold damages it (damaged()). Every read after either gives false.
class FieldReader {
public:
    FieldReader(QDataStream& stream) : m_stream(stream) {}

    bool damaged() const { return m_damaged; }
    bool ended() const { return m_ended; }

    template <typename T> bool number(T& value) { return begin(sizeof(T)) && finish(m_stream >> value); }

    bool boolean(bool& value) { return begin(1) && finish(m_stream >> value); }

    bool real(double& value)
    {
        if (!begin(sizeof(double)) || !finish(m_stream >> value))
            return false;
        return std::isfinite(value) || fail();
    }

    // A text: a 32-bit byte count (all ones for a null text), then that many bytes of UTF-8.
    bool text(QString& value)
    {
        quint32 length = 0;
        if (!number(length))
            return false;
        if (length == NullLength) {
            value.clear();
            return true;
        }
        if (length > MaxTextBytes || qint64(length) > left())
            return fail();
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        if (m_stream.readRawData(bytes.data(), int(length)) != int(length))
            return fail();
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString decoded = decoder.decode(bytes);
        if (decoder.hasError())
            return fail();
        const bool control =
            std::any_of(decoded.cbegin(), decoded.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
        if (control)
            return fail();
        value = decoded;
        return true;
    }

    // A time of day as the stream writes it: milliseconds since midnight, all ones for none.
    bool time(int& milliseconds)
    {
        quint32 value = 0;
        if (!number(value))
            return false;
        if (value == NullLength) {
            milliseconds = -1;
            return true;
        }
        if (value >= MillisecondsPerDay)
            return fail();
        milliseconds = int(value);
        return true;
    }

    // A date and time: the Julian day, the time of day, how the time is given (local, UTC, an offset
    // from UTC in seconds, a time zone by its name). Given as UTC here; a zone's name is passed over.
    bool dateTime(QDateTime& value)
    {
        qint64 julianDay = 0;
        int milliseconds = -1;
        quint8 kind = 0;
        if (!number(julianDay) || !time(milliseconds) || !number(kind))
            return false;
        qint32 offset = 0;
        if (kind == 2) {
            if (!number(offset))
                return false;
            if (offset < -14 * 3600 || offset > 14 * 3600)
                return fail();
        } else if (kind == 3) {
            quint32 bytes = 0; // the zone's name as a string of UTF-16 units
            if (!number(bytes))
                return false;
            if (bytes != NullLength) {
                if (bytes % 2 != 0 || bytes > MaxTextBytes || qint64(bytes) > left())
                    return fail();
                if (m_stream.skipRawData(int(bytes)) != int(bytes))
                    return fail();
            }
        } else if (kind > 3) {
            return fail();
        }
        if (julianDay == 0 && milliseconds < 0) { // a null date and time
            value = QDateTime();
            return true;
        }
        if (julianDay < FirstJulianDay || julianDay > LastJulianDay || milliseconds < 0)
            return fail();
        const QDateTime utc(QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(milliseconds), Qt::UTC);
        value = utc.addSecs(-qint64(offset));
        return true;
    }

private:
    qint64 left() const { return m_stream.device()->bytesAvailable(); }

    bool begin(qint64 size)
    {
        if (m_damaged || m_ended)
            return false;
        const qint64 available = left();
        if (available == 0) {
            m_ended = true;
            return false;
        }
        if (available < size)
            return fail();
        return true;
    }

    bool finish(const QDataStream& stream) { return stream.status() == QDataStream::Ok || fail(); }

    bool fail()
    {
        m_damaged = true;
        return false;
    }

    QDataStream& m_stream;
    bool m_damaged = false;
    bool m_ended = false;
};

ReadResult damaged(const QString& reason) { return {ReadOutcome::Damaged, std::nullopt, reason}; }
ReadResult skipped(const QString& reason) { return {ReadOutcome::Skipped, std::nullopt, reason}; }

// The fields of each message this program uses. `required` are the fields every version sends.
ReadResult readBody(FieldReader& in, Message message)
{
    bool required = true;
    switch (message.type) {
    case MessageType::Heartbeat: {
        Heartbeat h;
        (void)(in.number(h.maximumSchema) && in.text(h.version) && in.text(h.revision));
        message.body = h;
        break;
    }
    case MessageType::Status: {
        Status s;
        required = in.number(s.dialFrequency) && in.text(s.mode) && in.text(s.dxCall);
        if (required) {
            (void)(in.text(s.report) && in.text(s.txMode) && in.boolean(s.txEnabled) && in.boolean(s.transmitting) &&
                   in.boolean(s.decoding) && in.number(s.rxDeltaFrequency) && in.number(s.txDeltaFrequency) &&
                   in.text(s.deCall) && in.text(s.deGrid) && in.text(s.dxGrid) && in.boolean(s.txWatchdog) &&
                   in.text(s.subMode) && in.boolean(s.fastMode) && in.number(s.specialOperation));
            quint32 notUsed = 0;
            (void)(in.number(notUsed) && in.number(notUsed) && in.text(s.configurationName));
        }
        message.body = s;
        break;
    }
    case MessageType::Decode: {
        Decode d;
        required = in.boolean(d.isNew) && in.time(d.timeMs) && in.number(d.snr) && in.real(d.deltaTime) &&
                   in.number(d.deltaFrequency) && in.text(d.mode) && in.text(d.text);
        if (required)
            (void)(in.boolean(d.lowConfidence) && in.boolean(d.offAir));
        message.body = d;
        break;
    }
    case MessageType::Clear: message.body = Clear{}; break;
    case MessageType::QsoLogged: {
        QsoLogged q;
        required = in.dateTime(q.off) && in.text(q.dxCall) && in.text(q.dxGrid);
        if (required) {
            (void)(in.number(q.txFrequency) && in.text(q.mode) && in.text(q.reportSent) && in.text(q.reportReceived) &&
                   in.text(q.txPower) && in.text(q.comments) && in.text(q.name) && in.dateTime(q.on) &&
                   in.text(q.operatorCall) && in.text(q.myCall) && in.text(q.myGrid));
        }
        message.body = q;
        break;
    }
    case MessageType::Close: message.body = Close{}; break;
    default: return skipped(QStringLiteral("message type %1 not used").arg(quint32(message.type)));
    }
    if (in.damaged())
        return damaged(QStringLiteral("a field of message type %1 does not read").arg(quint32(message.type)));
    if (!required)
        return damaged(QStringLiteral("message type %1 ends too early").arg(quint32(message.type)));
    return {ReadOutcome::Read, std::move(message), QString()};
}

} // namespace

ReadResult readDatagram(const QByteArray& datagram)
{
    if (datagram.size() > MaxDatagramBytes)
        return damaged(QStringLiteral("larger than a datagram"));
    QDataStream stream(datagram);
    stream.setByteOrder(QDataStream::BigEndian);
    FieldReader in(stream);
    quint32 magic = 0;
    quint32 schema = 0;
    if (!in.number(magic) || magic != Magic)
        return damaged(QStringLiteral("no magic number"));
    if (!in.number(schema))
        return damaged(QStringLiteral("no schema"));
    if (schema < OldestSchema)
        return damaged(QStringLiteral("schema %1").arg(schema));
    if (schema > NewestSchema)
        return skipped(QStringLiteral("schema %1 is newer than %2").arg(schema).arg(NewestSchema));
    stream.setVersion(streamVersion(schema));
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    Message message;
    message.schema = schema;
    quint32 type = 0;
    if (!in.number(type) || !in.text(message.id))
        return damaged(QStringLiteral("no message type or id"));
    message.type = MessageType(type);
    return readBody(in, std::move(message));
}

} // namespace wsjtx
