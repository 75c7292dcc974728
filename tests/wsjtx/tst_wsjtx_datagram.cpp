// The datagram reader: every message the program uses, read from datagrams written as the protocol
// describes them; types it does not use and newer schemas skipped; damaged datagrams dropped.
#include "wsjtx/wsjtx_datagram.h"
#include "wsjtx_sender.h"

#include <QTest>

#include <limits>

using namespace wsjtx;
using wsjtxtest::DatagramWriter;

// Builds datagrams in memory and checks what readDatagram() makes of them, with no socket
// involved. The bytes come from the helpers in wsjtxtest, from DatagramWriter field by field, or
// from hex where a case needs exact bytes. A result holds an outcome, a reason when nothing was
// read, and a message only when the outcome is Read, so the tests compare the outcome before they
// open the message. The message body is a variant, and std::get throws if the reader stored
// another kind than the test expects.
Q_DECLARE_METATYPE(wsjtx::ReadOutcome)

class TestWsjtxDatagram : public QObject {
    Q_OBJECT
private slots:
    void readsHeartbeat();
    void readsStatusOfEachSchema_data();
    void readsStatusOfEachSchema();
    void readsStatusOfAnOlderSender();
    void readsDecode();
    void readsQsoLogged();
    void readsClearAndClose();
    void outcomes_data();
    void outcomes();
    void everyCutOfADatagramIsReadOrDropped();
};

void TestWsjtxDatagram::readsHeartbeat()
{
    // The id and the version pass through the helper into the datagram and must come back
    // unchanged.
    const ReadResult read = readDatagram(wsjtxtest::heartbeat(QStringLiteral("WSJT-X"), QStringLiteral("2.6.1")));
    // This comparison has to come first: when it fails the slot returns, and the message, which
    // would then be empty, is not touched.
    QCOMPARE(read.outcome, ReadOutcome::Read);
    QCOMPARE(read.message->type, MessageType::Heartbeat);
    QCOMPARE(read.message->id, QStringLiteral("WSJT-X"));
    const auto& heartbeat = std::get<Heartbeat>(read.message->body);
    QCOMPARE(heartbeat.maximumSchema, 3u);
    QCOMPARE(heartbeat.version, QStringLiteral("2.6.1"));
}

// One row for each captured datagram; the schema column says what the second four bytes of the
// header hold, here 00000002. Rows added here must describe the same station and settings, because
// the test compares them with fixed values.
void TestWsjtxDatagram::readsStatusOfEachSchema_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<quint32>("schema");
    // WSJT-X 2.6.1 at its start, before the schema is agreed (as captured from the real program).
    QTest::newRow("captured WSJT-X 2.6.1, schema 2")
        << QByteArray::fromHex("adbccbda00000002000000010000000e57534a542d58202d206b746573740000000000d6c09000"
                               "000003465438ffffffff000000032d313500000003465438000000000005dc000005dc00000006"
                               "444c3158595a000000044a4f3632ffffffff00ffffffff0000ffffffffffffffff00000007446566"
                               "61756c74ffffffff")
        << 2u;
}

void TestWsjtxDatagram::readsStatusOfEachSchema()
{
    QFETCH(QByteArray, datagram);
    QFETCH(quint32, schema);
    const ReadResult read = readDatagram(datagram);
    QCOMPARE(read.outcome, ReadOutcome::Read);
    // The schema reported is the one the sender wrote, not the newest one the reader knows.
    QCOMPARE(read.message->schema, schema);
    QCOMPARE(read.message->id, QStringLiteral("WSJT-X - ktest"));
    const auto& status = std::get<Status>(read.message->body);
    // The eight bytes after the id are 0000000000d6c090, which is 14074000.
    QCOMPARE(status.dialFrequency, quint64(14074000));
    QCOMPARE(status.mode, QStringLiteral("FT8"));
    // The DX call is sent with length 0, and the fields behind it must still be found in their
    // places.
    QVERIFY(status.dxCall.isEmpty());
    QCOMPARE(status.deCall, QStringLiteral("DL1XYZ"));
    QCOMPARE(status.deGrid, QStringLiteral("JO62"));
    QCOMPARE(status.rxDeltaFrequency, 1500u);
    // This name comes near the end of the datagram, so a wrong size for an earlier field would
    // spoil it. Among those fields is a DX grid of length ffffffff, which marks a null string with
    // no bytes behind it and must not be taken as a real length.
    QCOMPARE(status.configurationName, QStringLiteral("Default"));
}

// Both directions of compatibility: a Status that ends early but on a field boundary, and one that
// goes on after the last known field. The first stops after the report, so the DX grid is the
// first field to keep its default.
void TestWsjtxDatagram::readsStatusOfAnOlderSender()
{
    // A sender of an older version stops after the fields it knows: the rest keep their defaults.
    const QByteArray datagram = DatagramWriter(1, QStringLiteral("JTDX"), 2)
                                    .value(quint64(7074000))
                                    .text(QStringLiteral("FT8"))
                                    .text(QStringLiteral("VK2ABC"))
                                    .text(QStringLiteral("-05"))
                                    .bytes();
    const ReadResult read = readDatagram(datagram);
    QCOMPARE(read.outcome, ReadOutcome::Read);
    const auto& status = std::get<Status>(read.message->body);
    QCOMPARE(status.dxCall, QStringLiteral("VK2ABC"));
    QCOMPARE(status.report, QStringLiteral("-05"));
    QVERIFY(status.dxGrid.isEmpty());
    // A newer one adds fields at the end: ignored.
    const QByteArray newer =
        wsjtxtest::status(QStringLiteral("WSJT-X"), QStringLiteral("VK2ABC"), QStringLiteral("QF56")) +
        QByteArray("\x00\x00\x00\x03TX5", 7);
    // The seven extra bytes are a length of 3 and the text TX5. Their count is given to QByteArray
    // explicitly, since the leading zero bytes would otherwise end the string at once.
    const ReadResult more = readDatagram(newer);
    QCOMPARE(more.outcome, ReadOutcome::Read);
    QCOMPARE(std::get<Status>(more.message->body).dxGrid, QStringLiteral("QF56"));
}

void TestWsjtxDatagram::readsDecode()
{
    const ReadResult read =
        readDatagram(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ DX VK2ABC QF56"), -7, 1234));
    QCOMPARE(read.outcome, ReadOutcome::Read);
    const auto& decode = std::get<Decode>(read.message->body);
    // The helper fills in what the call above does not name: the new flag, noon as the time, 0.2
    // as the delta time and "~" as the mode.
    QVERIFY(decode.isNew);
    // Milliseconds since midnight: 12 * 3600 * 1000 = 43200000.
    QCOMPARE(decode.timeMs, 12 * 3600 * 1000);
    QCOMPARE(decode.snr, -7);
    QCOMPARE(decode.deltaTime, 0.2);
    QCOMPARE(decode.deltaFrequency, 1234u);
    QCOMPARE(decode.mode, QStringLiteral("~"));
    QCOMPARE(decode.text, QStringLiteral("CQ DX VK2ABC QF56"));
}

// Fields are written by hand in wire order, where the end of the contact comes first and its start
// only after the name.
void TestWsjtxDatagram::readsQsoLogged()
{
    const QDateTime off(QDate(2026, 12, 19), QTime(17, 30, 15), Qt::UTC);
    DatagramWriter writer(5, QStringLiteral("WSJT-X"));
    writer.dateTime(off).text(QStringLiteral("VK2ABC")).text(QStringLiteral("QF56")).value(quint64(14075500));
    // Six texts in a row. The fifth is empty but still takes its place, which is what puts Bob
    // into the name.
    for (const char* field : {"FT8", "-10", "-12", "100", "", "Bob"})
        writer.text(QString::fromLatin1(field));
    // 90 seconds before 17:30:15 is 17:28:45, so start and end differ and a mix-up of the two
    // would show. The null text that follows also takes its place ahead of the own call and grid.
    writer.dateTime(off.addSecs(-90)).text(QString()).text(QStringLiteral("DL1XYZ")).text(QStringLiteral("JO62"));
    const ReadResult read = readDatagram(writer.bytes());
    QCOMPARE(read.outcome, ReadOutcome::Read);
    const auto& logged = std::get<QsoLogged>(read.message->body);
    QCOMPARE(logged.off, off);
    QCOMPARE(logged.on, off.addSecs(-90));
    QCOMPARE(logged.dxCall, QStringLiteral("VK2ABC"));
    QCOMPARE(logged.dxGrid, QStringLiteral("QF56"));
    QCOMPARE(logged.txFrequency, quint64(14075500));
    QCOMPARE(logged.name, QStringLiteral("Bob"));
    QCOMPARE(logged.myGrid, QStringLiteral("JO62"));
}

void TestWsjtxDatagram::readsClearAndClose()
{
    QCOMPARE(readDatagram(wsjtxtest::clear(QStringLiteral("WSJT-X"))).message->type, MessageType::Clear);
    QCOMPARE(readDatagram(wsjtxtest::close(QStringLiteral("WSJT-X"))).message->type, MessageType::Close);
}

// Skipped is for a datagram that is in order but of no use here, by its type or a newer schema;
// Damaged is for one that breaks the format. Most damaged rows start from a good datagram and
// spoil one thing, so that nothing else explains the result.
void TestWsjtxDatagram::outcomes_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<ReadOutcome>("outcome");
    const QString id = QStringLiteral("WSJT-X");
    const QByteArray decode = wsjtxtest::decode(id, QStringLiteral("CQ K1ABC FN42"));

    QTest::newRow("a type not used (Reply)") << DatagramWriter(4, id).time(0).bytes() << ReadOutcome::Skipped;
    QTest::newRow("a type still to come") << DatagramWriter(99, id).bytes() << ReadOutcome::Skipped;
    // The type is Status, which the reader does know, so only schema 4 can be the cause.
    QTest::newRow("a newer schema") << DatagramWriter(2, id, 4).bytes() << ReadOutcome::Skipped;
    QTest::newRow("empty") << QByteArray() << ReadOutcome::Damaged;
    // Only the fourth byte differs, db for da; everything from the fifth byte on is a good decode.
    QTest::newRow("another magic number") << QByteArray("\xad\xbc\xcb\xdb", 4) + decode.mid(4) << ReadOutcome::Damaged;
    QTest::newRow("only the magic number") << decode.left(4) << ReadOutcome::Damaged;
    QTest::newRow("schema 0") << DatagramWriter(0, id, 0).bytes() << ReadOutcome::Damaged;
    // Twelve bytes hold the magic number, the schema and the type, so the datagram ends just where
    // the length of the id should start.
    QTest::newRow("no id") << decode.left(12) << ReadOutcome::Damaged;
    // The id claims 0x10 = 16 bytes and 4 follow.
    QTest::newRow("id longer than the datagram")
        << QByteArray::fromHex("adbccbda000000030000000000000010") + "WSJT" << ReadOutcome::Damaged;
    // A length of 0x7fffffff = 2147483647 has to be checked against the bytes that are left before
    // anything is allocated or added to it.
    QTest::newRow("id of 2 GB") << QByteArray::fromHex("adbccbda00000003000000007fffffff") + "WSJT"
                                << ReadOutcome::Damaged;
    // The length of 4 is right and the fields before it are good. The fault lies in the bytes ff
    // and fe, which cannot occur in UTF-8, so the text is refused rather than patched with
    // replacement characters.
    QTest::newRow("text not UTF-8") << DatagramWriter(2, id)
                                           .boolean(true)
                                           .time(0)
                                           .value(qint32(0))
                                           .value(0.0)
                                           .value(quint32(0))
                                           .text(QStringLiteral("~"))
                                           .value(quint32(4))
                                           .raw("CQ\xff\xfe")
                                           .bytes()
                                    << ReadOutcome::Damaged;
    QTest::newRow("text with a control character")
        << wsjtxtest::decode(id, QStringLiteral("CQ K1ABC\nFN42")) << ReadOutcome::Damaged;
    // It ends on a field boundary after the delta time. That is enough for a Status past its DX
    // call, but a decode is worth nothing without its text.
    QTest::newRow("decode without its message")
        << DatagramWriter(2, id).boolean(true).time(0).value(qint32(-5)).value(0.1).bytes() << ReadOutcome::Damaged;
    QTest::newRow("decode cut inside a field") << decode.left(decode.size() - 6) << ReadOutcome::Damaged;
    // A day has 24 * 3600 * 1000 = 86400000 milliseconds, so 86399999 is the last valid time and
    // this is the first invalid one.
    QTest::newRow("time past midnight") << DatagramWriter(2, id)
                                               .boolean(true)
                                               .time(86400000)
                                               .value(qint32(0))
                                               .value(0.0)
                                               .value(quint32(0))
                                               .text(QStringLiteral("~"))
                                               .text(QStringLiteral("CQ K1ABC"))
                                               .bytes()
                                        << ReadOutcome::Damaged;
    // NaN is a valid bit pattern for a double and compares false with everything, so a plain range
    // check written the wrong way round would let it through.
    QTest::newRow("delta time not a number") << DatagramWriter(2, id)
                                                    .boolean(true)
                                                    .time(0)
                                                    .value(qint32(0))
                                                    .value(std::numeric_limits<double>::quiet_NaN())
                                                    .value(quint32(0))
                                                    .text(QStringLiteral("~"))
                                                    .text(QStringLiteral("CQ K1ABC"))
                                                    .bytes()
                                             << ReadOutcome::Damaged;
    // The first field is spelt out in its parts instead of going through dateTime(), which lets
    // the row set the day number directly.
    QTest::newRow("logged contact on day 0 of the calendar") << DatagramWriter(5, id)
                                                                    .value(qint64(5))
                                                                    .time(0)
                                                                    .value(quint8(1))
                                                                    .text(QStringLiteral("K1ABC"))
                                                                    .text(QStringLiteral("FN42"))
                                                                    .bytes()
                                                             << ReadOutcome::Damaged;
    // The size limit applies to the whole datagram, even when it begins with a complete decode.
    // The next row adds only 40 bytes and is read, its surplus ignored.
    QTest::newRow("larger than a datagram") << decode + QByteArray(MaxDatagramBytes, 'x') << ReadOutcome::Damaged;
    QTest::newRow("decode with more fields than known") << decode + QByteArray(40, '\x01') << ReadOutcome::Read;
}

// Ties the three parts of the result together: a message exists exactly when the outcome is Read,
// and otherwise a reason is given, for skipped datagrams as well as damaged ones.
void TestWsjtxDatagram::outcomes()
{
    QFETCH(QByteArray, datagram);
    QFETCH(ReadOutcome, outcome);
    const ReadResult read = readDatagram(datagram);
    QCOMPARE(read.outcome, outcome);
    QCOMPARE(read.message.has_value(), outcome == ReadOutcome::Read);
    if (outcome != ReadOutcome::Read)
        QVERIFY(!read.reason.isEmpty());
}

// Tries each length from 0 to one byte short of the whole. A cut in the header, inside a field or
// before the DX call has to be Damaged; Skipped would fail here too.
void TestWsjtxDatagram::everyCutOfADatagramIsReadOrDropped()
{
    // A datagram cut anywhere: dropped, or (cut after a whole field past the required ones) read
    // with what it holds; never a message with a field half read.
    const QByteArray full =
        wsjtxtest::status(QStringLiteral("WSJT-X"), QStringLiteral("VK2ABC"), QStringLiteral("QF56"));
    int read = 0;
    for (qsizetype size = 0; size < full.size(); ++size) {
        const ReadResult cut = readDatagram(full.left(size));
        if (cut.outcome == ReadOutcome::Read) {
            ++read;
            const auto& status = std::get<Status>(cut.message->body);
            QCOMPARE(status.dxCall, QStringLiteral("VK2ABC"));
            // A cut inside the grid must not yield "QF5": the field is either whole or not there.
            QVERIFY(status.dxGrid.isEmpty() || status.dxGrid == QLatin1String("QF56"));
        } else {
            QCOMPARE(cut.outcome, ReadOutcome::Damaged);
        }
    }
    // The exact count guards both sides. Accepting half a field would raise it, and requiring more
    // fields than the DX call would lower it. It has to be adjusted when the status() helper
    // writes more or fewer fields after the DX call.
    QCOMPARE(read, 17); // a cut after each whole field from the DX call to the one before the last
    QCOMPARE(readDatagram(full).outcome, ReadOutcome::Read);
}

QTEST_GUILESS_MAIN(TestWsjtxDatagram)
#include "tst_wsjtx_datagram.moc"
