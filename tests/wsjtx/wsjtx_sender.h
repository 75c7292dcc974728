/*
 * Builds datagrams in memory as byte arrays; sending them is left to the caller. The
 * DatagramWriter constructor writes the common header, and each chained call appends one field.
 * The bytes carry no field names, so the order of the calls and the width of each value are the
 * format itself. The free functions each chain one whole message from its type number to bytes(),
 * with fixed values for what the tests do not vary.
 */
#pragma once

// A sender of WSJT-X's datagrams for the tests, written from the protocol's description: each
// field as Qt's data stream writes it in the version the schema names.
#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QString>

namespace wsjtxtest {

class DatagramWriter {
public:
    DatagramWriter(quint32 type, const QString& id, quint32 schema = 3) : m_out(&m_bytes, QIODevice::WriteOnly)
    {
        // Set before the first field, because a stream's version applies only to what is written
        // after it.
        m_out.setVersion(schema >= 3 ? QDataStream::Qt_5_4 : QDataStream::Qt_5_2);
        m_out << quint32(0xadbccbda) << schema << type;
        text(id);
    }

    // A 32-bit byte count, then UTF-8: "FT8" becomes 3 and three bytes. A null string is the count
    // 0xffffffff alone, while an empty one is the count 0.
    DatagramWriter& text(const QString& value)
    {
        if (value.isNull()) {
            m_out << quint32(0xffffffff);
        } else {
            const QByteArray utf8 = value.toUtf8();
            m_out << quint32(utf8.size());
            m_out.writeRawData(utf8.constData(), int(utf8.size()));
        }
        return *this;
    }
    // Appends the bytes as they are, with no count in front, unlike text().
    DatagramWriter& raw(const QByteArray& bytes)
    {
        m_out.writeRawData(bytes.constData(), int(bytes.size()));
        return *this;
    }
    // The argument's type decides the width on the wire, hence the casts at the callers:
    // quint32(15) takes four bytes, quint8(0) one.
    template <typename T> DatagramWriter& value(T v)
    {
        m_out << v;
        return *this;
    }
    DatagramWriter& boolean(bool v) { return value(v); }
    DatagramWriter& time(int msecs) { return value(quint32(msecs)); }
    // Day number, milliseconds since midnight, then 1 for UTC. Nothing is converted, so the caller
    // must pass a time already in UTC.
    DatagramWriter& dateTime(const QDateTime& utc)
    {
        m_out << qint64(utc.date().toJulianDay()) << quint32(utc.time().msecsSinceStartOfDay()) << quint8(1);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    // Declared before m_out, which is constructed on its address and writes into it.
    QByteArray m_bytes;
    QDataStream m_out;
};

inline QByteArray heartbeat(const QString& id, const QString& version = QStringLiteral("2.6.1"))
{
    return DatagramWriter(0, id).value(quint32(3)).text(version).text(QStringLiteral("")).bytes();
}

inline QByteArray status(const QString& id, const QString& dxCall, const QString& dxGrid, quint64 dial = 14074000,
                         const QString& mode = QStringLiteral("FT8"))
{
    return DatagramWriter(1, id)
        .value(dial)
        .text(mode)
        .text(dxCall)
        .text(QStringLiteral("-10"))
        .text(mode)
        .boolean(false)
        .boolean(false)
        .boolean(false)
        .value(quint32(1500))
        .value(quint32(1500))
        .text(QStringLiteral("DL1XYZ"))
        .text(QStringLiteral("JO62"))
        .text(dxGrid)
        .boolean(false)
        .text(QString())
        .boolean(false)
        .value(quint8(0))
        .value(quint32(0xffffffff))
        .value(quint32(15))
        .text(QStringLiteral("Default"))
        .bytes();
}

// The time is always 12:00, as 43200000 ms since midnight, whatever clock a test sets.
inline QByteArray decode(const QString& id, const QString& message, qint32 snr = -12, quint32 deltaHz = 1200,
                         const QString& mode = QStringLiteral("~"))
{
    return DatagramWriter(2, id)
        .boolean(true)
        .time(12 * 3600 * 1000)
        .value(snr)
        .value(0.2)
        .value(deltaHz)
        .text(mode)
        .text(message)
        .boolean(false)
        .boolean(false)
        .bytes();
}

inline QByteArray clear(const QString& id) { return DatagramWriter(3, id).bytes(); }
inline QByteArray close(const QString& id) { return DatagramWriter(6, id).bytes(); }

} // namespace wsjtxtest
