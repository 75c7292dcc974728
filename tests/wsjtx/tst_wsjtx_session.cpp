// The listener and what the program keeps of it, over real sockets: a sender written from the
// protocol's description sends Heartbeat, Status, Decode, Clear and Close to the listener; damaged
// datagrams change nothing; the setting in the program's own settings file switches it on and off.
#include "common/map_settings_file.h"
#include "common/program_folder.h"
#include "common/settings_store.h"
#include "prefix/cty_data.h"
#include "wsjtx/listen_setting.h"
#include "wsjtx/wsjtx_session.h"
#include "wsjtx_sender.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

using namespace wsjtx;

// Drives a WsjtxSession over the loopback interface and checks the state it keeps: the known
// senders, the station being worked and the list of stations heard. init() builds a new folder,
// session and listener for each test, and cleanup() takes them down again. Datagrams go out
// through sendAndWait(), which returns once the listener has reported them as read or dropped, so
// a test can look at the session straight afterwards. Time comes from m_now, which tests move
// forward by hand, and stored settings are looked up in m_store.
class TestWsjtxSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listenSettingText_data();
    void listenSettingText();
    void switchedOnAndOffByTheSetting();
    void heartbeatAndStatusArrive();
    void decodesGiveTheSendersGrid_data();
    void decodesGiveTheSendersGrid();
    void laterDecodesKeepTheGridAndMoveTheStationUp();
    void clearEmptiesTheList();
    void oldStationsAreForgotten();
    void damagedDatagramsChangeNothing();
    void listenersShareAMulticastGroup();

private:
    void send(const QByteArray& datagram);
    // Sends and waits until the session has taken it.
    void sendAndWait(const QByteArray& datagram);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFolder> m_folder;
    // Not rebuilt between tests, so init() has to empty it; the session gets a pointer to it.
    MemorySettingsStore m_store;
    std::unique_ptr<WsjtxSession> m_session;
    QUdpSocket m_sender;
    quint16 m_port = 0;
    // The session's clock. It stands still until a test moves it, which keeps ages and order
    // independent of the real time.
    QDateTime m_now;
};

void TestWsjtxSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The country file has to be in the folder: a station without a grid gets its entity and
    // position through it.
    QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"), m_dir->filePath(QStringLiteral("cty.dat"))));
    MapSettings map;
    // The home locator is the point from which azimuth and distance of a heard station are
    // reckoned.
    map.defaultHome = QStringLiteral("JO62");
    QVERIFY(MapSettingsFile(m_dir->filePath(MapSettingsFile::FileName)).save(map, 10, QStringLiteral("1.0")));
    m_folder = std::make_unique<ProgramFolder>(m_dir->path());
    m_store.values.clear();
    m_session = std::make_unique<WsjtxSession>(*m_folder, &m_store);
    m_now = QDateTime(QDate(2026, 12, 19), QTime(18, 0), Qt::UTC);
    // The lambda reads m_now at each call, so a later assignment takes effect without setting the
    // clock again.
    m_session->setClock([this] { return m_now; });
    // Port 0: the system picks a free one (other tests run at the same time).
    QVERIFY(m_session->listener().listen(ListenAddress::loopback(0)));
    // Known only after listen() has succeeded; before that the port is just the request for 0.
    m_port = m_session->listener().boundPort();
    QVERIFY(m_port != 0);
}

// The order matters: the session holds on to the folder object, and the folder object stands for
// the directory, which QTemporaryDir deletes from disk.
void TestWsjtxSession::cleanup()
{
    m_session.reset();
    m_folder.reset();
    m_dir.reset();
}

void TestWsjtxSession::send(const QByteArray& datagram)
{
    // writeDatagram() gives the number of bytes sent, or -1 on an error, so the comparison covers
    // both a failure and a short write.
    QCOMPARE(m_sender.writeDatagram(datagram, QHostAddress::LocalHost, m_port), datagram.size());
}

void TestWsjtxSession::sendAndWait(const QByteArray& datagram)
{
    // Both signals are watched, so the same helper serves good and damaged datagrams. The wait
    // below runs the event loop, which the sockets need to deliver anything.
    QSignalSpy read(&m_session->listener(), &WsjtxListener::messageReceived);
    QSignalSpy dropped(&m_session->listener(), &WsjtxListener::datagramDropped);
    send(datagram);
    QTRY_VERIFY_WITH_TIMEOUT(read.count() + dropped.count() > 0, 5000);
}

// The second column is the address written out again by text(), so a row checks the parser and the
// writer together. An empty one means that the parser must return nothing.
void TestWsjtxSession::listenSettingText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address"); // as stored again; empty when not an address
    QTest::newRow("default") << "127.0.0.1:2237"
                             << "127.0.0.1:2237";
    QTest::newRow("blanks around") << "  127.0.0.1:2238 "
                                   << "127.0.0.1:2238";
    QTest::newRow("multicast group") << "239.255.0.1:2237"
                                     << "239.255.0.1:2237";
    QTest::newRow("IPv6") << "[::1]:2237"
                          << "[::1]:2237";
    QTest::newRow("empty is off") << ""
                                  << "";
    QTest::newRow("no port") << "127.0.0.1"
                             << "";
    // Port 0 is refused as a setting, although the tests pass it to listen() directly: WSJT-X
    // could not be told a port that changes at each start.
    QTest::newRow("port 0") << "127.0.0.1:0"
                            << "";
    // Ports have 16 bits, so 65535 is the largest and this is one more. Cut to 16 bits it would
    // become 0.
    QTest::newRow("port too large") << "127.0.0.1:65536"
                                    << "";
    QTest::newRow("a name, not an address") << "localhost:2237"
                                            << "";
    // Without brackets the last colon could belong to the address as well as to the port.
    QTest::newRow("IPv6 without brackets") << "::1:2237"
                                           << "";
}

void TestWsjtxSession::listenSettingText()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    const std::optional<ListenAddress> parsed = parseListenAddress(text);
    QCOMPARE(parsed ? parsed->text() : QString(), address);
}

void TestWsjtxSession::switchedOnAndOffByTheSetting()
{
    // init() has already opened the listener, so it is closed first; otherwise the check for "off"
    // below would start from the wrong state.
    QVERIFY(m_session->listener().listen(std::nullopt));
    // Being switched off is not a failure, so the result is true although nothing listens.
    QVERIFY(m_session->applySetting()); // nothing stored: off
    QVERIFY(!m_session->listener().isListening());

    // A free port, as a script would put it into the settings file.
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    // Taken before close(), after which the socket no longer has a port. The probe must be closed
    // before the session can bind the same port.
    const quint16 port = probe.localPort();
    probe.close();
    m_store.values.insert(QStringLiteral("Kestrava|WSJT-X|Listen"), QStringLiteral("127.0.0.1:%1").arg(port));
    QVERIFY(m_session->applySetting());
    QVERIFY(m_session->listener().isListening());
    QCOMPARE(m_session->listener().boundPort(), port);

    // Switches off and stores the change in one step, unlike applySetting(), which takes what is
    // stored already.
    QVERIFY(m_session->changeSetting(std::nullopt));
    QVERIFY(!m_session->listener().isListening());
    QCOMPARE(m_store.values.value(QStringLiteral("Kestrava|WSJT-X|Listen")), QString());
}

void TestWsjtxSession::heartbeatAndStatusArrive()
{
    QSignalSpy worked(m_session.get(), &WsjtxSession::workedChanged);
    sendAndWait(wsjtxtest::heartbeat(QStringLiteral("WSJT-X")));
    QCOMPARE(m_session->senders().value(QStringLiteral("WSJT-X")), QStringLiteral("2.6.1"));
    sendAndWait(wsjtxtest::status(QStringLiteral("WSJT-X"), QString(), QString()));
    QCOMPARE(worked.count(), 0); // no DX call yet
    // Sent in lower case and expected in capitals, so the session evens out the call before
    // keeping it.
    sendAndWait(wsjtxtest::status(QStringLiteral("WSJT-X"), QStringLiteral("vk2abc"), QStringLiteral("QF56")));
    QCOMPARE(worked.count(), 1);
    QCOMPARE(m_session->worked()->call, QStringLiteral("VK2ABC"));
    QCOMPARE(m_session->worked()->grid, QStringLiteral("QF56"));
    // The same again (WSJT-X sends a Status at every decoding): nothing new to follow.
    sendAndWait(wsjtxtest::status(QStringLiteral("WSJT-X"), QStringLiteral("VK2ABC"), QStringLiteral("QF56")));
    // The repeat is spelt VK2ABC where the first was vk2abc. The count stays at 1 only if the
    // comparison is made after the change to capitals.
    QCOMPARE(worked.count(), 1);
    sendAndWait(wsjtxtest::close(QStringLiteral("WSJT-X")));
    QVERIFY(!m_session->senders().contains(QStringLiteral("WSJT-X")));
}

// Entity names have to match cty.dat letter for letter. Rows with a call but no grid check that
// the station is still listed, by its entity alone.
void TestWsjtxSession::decodesGiveTheSendersGrid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");   // the station listed; empty when none
    QTest::addColumn<QString>("grid");   // the grid it gets; empty when none
    QTest::addColumn<QString>("entity"); // its entity's name, as cty.dat has it
    QTest::addColumn<bool>("cq");
    QTest::newRow("CQ with grid") << "CQ VK2ABC QF56"
                                  << "VK2ABC"
                                  << "QF56"
                                  << "Australia" << true;
    QTest::newRow("CQ DX") << "CQ DX JA1XYZ PM95"
                           << "JA1XYZ"
                           << "PM95"
                           << "Japan" << true;
    QTest::newRow("CQ POTA without grid") << "CQ POTA W1AW"
                                          << "W1AW"
                                          << ""
                                          << "United States of America" << true;
    // JO62 goes to DL1ABC, the second call, because the sender gives its own grid and not that of
    // the station it calls.
    QTest::newRow("answer with grid") << "VK2ABC DL1ABC JO62"
                                      << "DL1ABC"
                                      << "JO62"
                                      << "Fed. Rep. of Germany" << false;
    QTest::newRow("report") << "DL1ABC VK2ABC -12"
                            << "VK2ABC"
                            << ""
                            << "Australia" << false;
    QTest::newRow("R report") << "VK2ABC DL1ABC R-08"
                              << "DL1ABC"
                              << ""
                              << "Fed. Rep. of Germany" << false;
    QTest::newRow("RR73 is no grid") << "DL1ABC VK2ABC RR73"
                                     << "VK2ABC"
                                     << ""
                                     << "Australia" << false;
    QTest::newRow("73") << "VK2ABC DL1ABC 73"
                        << "DL1ABC"
                        << ""
                        << "Fed. Rep. of Germany" << false;
    // The part before the stroke decides the entity: Bonaire, not the United States that K1ABC
    // alone would give.
    QTest::newRow("compound call") << "CQ PJ4/K1ABC"
                                   << "PJ4/K1ABC"
                                   << ""
                                   << "Bonaire" << true;
    QTest::newRow("hashed sender") << "W9XYZ <PJ4/K1ABC> RR73"
                                   << "PJ4/K1ABC"
                                   << ""
                                   << "Bonaire" << false;
    // A sender without a known call cannot be listed, so the grid in the text must not create an
    // entry either.
    QTest::newRow("unresolved hash") << "K1ABC <...> FN42"
                                     << ""
                                     << ""
                                     << "" << false;
    QTest::newRow("free text") << "TNX BOB 73 GL"
                               << ""
                               << ""
                               << "" << false;
}

void TestWsjtxSession::decodesGiveTheSendersGrid()
{
    QFETCH(QString, text);
    QFETCH(QString, call);
    QFETCH(QString, grid);
    QFETCH(QString, entity);
    QFETCH(bool, cq);
    // The Status has to come first: a decode carries only its offset in the audio, and the band is
    // found from the dial frequency, here 14074000 for 20m.
    sendAndWait(wsjtxtest::status(QStringLiteral("WSJT-X"), QString(), QString(), 14074000));
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), text, -15, 1800));
    const QList<HeardStation>& heard = m_session->heard().stations();
    // Rows without a call end here, after checking that the list stayed empty.
    if (call.isEmpty()) {
        QVERIFY(heard.isEmpty());
        return;
    }
    QCOMPARE(heard.size(), 1);
    const HeardStation& station = heard.first();
    QCOMPARE(station.call, call);
    QCOMPARE(station.grid, grid);
    QCOMPARE(station.entityName, entity);
    // Says where the position came from: true with a grid, false when the entity had to supply it.
    QCOMPARE(station.positionFromGrid, !grid.isEmpty());
    // A position, an azimuth and a distance are required in both cases, so a missing grid must not
    // leave the station without a place on the map.
    QVERIFY(station.hasPosition && station.azimuth && station.kilometres);
    QCOMPARE(station.calledCq, cq);
    QCOMPARE(station.snr, -15);
    QCOMPARE(station.band, QStringLiteral("20m"));
    QCOMPARE(station.mode, QStringLiteral("FT8"));
    // Only the beginning is compared, as the locator may be finer than the four characters sent.
    if (!grid.isEmpty())
        QVERIFY(station.locator.startsWith(grid));
}

// Three decodes 15 seconds apart: VK2ABC, then JA1XYZ, then VK2ABC again. The third must update
// the existing entry and move it to the front, so the list has two stations and not three.
void TestWsjtxSession::laterDecodesKeepTheGridAndMoveTheStationUp()
{
    sendAndWait(wsjtxtest::status(QStringLiteral("WSJT-X"), QString(), QString(), 7074000));
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ VK2ABC QF56")));
    m_now = m_now.addSecs(15);
    sendAndWait(
        wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ JA1XYZ PM95"), -3, 300, QStringLiteral("+")));
    m_now = m_now.addSecs(15);
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("JA1XYZ VK2ABC RR73"), -20));
    const QList<HeardStation>& heard = m_session->heard().stations();
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard.at(0).call, QStringLiteral("VK2ABC")); // newest first
    QCOMPARE(heard.at(0).grid, QStringLiteral("QF56"));   // RR73 leaves the grid it sent before
    QCOMPARE(heard.at(0).snr, -20);
    // The CQ flag follows the latest message, unlike the grid, which outlives a message without
    // one.
    QVERIFY(!heard.at(0).calledCq);
    QCOMPARE(heard.at(0).band, QStringLiteral("40m"));
    // The mode comes from the sign in the decode, "+" here, and not from the Status, which was
    // sent before it.
    QCOMPARE(heard.at(1).mode, QStringLiteral("FT4"));
}

void TestWsjtxSession::clearEmptiesTheList()
{
    QSignalSpy changed(m_session.get(), &WsjtxSession::heardChanged);
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ VK2ABC QF56")));
    QCOMPARE(m_session->heard().stations().size(), 1);
    sendAndWait(wsjtxtest::clear(QStringLiteral("WSJT-X")));
    QVERIFY(m_session->heard().stations().isEmpty());
    // One signal for the decode and one for the clearing.
    QCOMPARE(changed.count(), 2);
}

void TestWsjtxSession::oldStationsAreForgotten()
{
    m_session->setHeardMinutes(10);
    // The limit is written to the settings at once, as text.
    QCOMPARE(m_store.values.value(QStringLiteral("Kestrava|WSJT-X|HeardMinutes")), QStringLiteral("10"));
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ VK2ABC QF56")));
    m_now = m_now.addSecs(qint64{9} * 60);
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ JA1XYZ PM95")));
    // The clock now stands at 11 minutes: VK2ABC was heard 11 minutes ago and JA1XYZ 2, so a limit
    // of 10 drops only the first.
    m_now = m_now.addSecs(qint64{2} * 60);
    m_session->setHeardMinutes(10); // forgets at once, as the timer would
    QCOMPARE(m_session->heard().stations().size(), 1);
    QCOMPARE(m_session->heard().stations().first().call, QStringLiteral("JA1XYZ"));
}

void TestWsjtxSession::damagedDatagramsChangeNothing()
{
    sendAndWait(wsjtxtest::status(QStringLiteral("WSJT-X"), QStringLiteral("VK2ABC"), QStringLiteral("QF56")));
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ JA1XYZ PM95")));
    // The spies start after the two good datagrams, so any count above 0 comes from a damaged one.
    QSignalSpy worked(m_session.get(), &WsjtxSession::workedChanged);
    QSignalSpy heard(m_session.get(), &WsjtxSession::heardChanged);
    const QByteArray status =
        wsjtxtest::status(QStringLiteral("WSJT-X"), QStringLiteral("ZS6ABC"), QStringLiteral("KG33"));
    const QByteArray decode = wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ ZS6ABC KG33"));
    QByteArray longText = decode;
    // Replaces the length 0x0e = 14 and the 14 characters behind it, 18 bytes in all, by a length
    // of 0x7fffffff with two characters. The sizes are given because of the zero bytes, and the
    // literals are split because the C of CQ is a hex digit and would be drawn into the escape
    // before it.
    longText.replace(QByteArray("\x00\x00\x00\x0e"
                                "CQ ZS6ABC KG33",
                                18),
                     QByteArray("\x7f\xff\xff\xff"
                                "CQ",
                                6));
    // The Status is cut at 30 bytes: 12 of header, 4 + 6 for the id and 8 for the frequency, so it
    // ends before the DX call. The fourth datagram stops after the schema, and the last has no
    // valid magic number.
    for (const QByteArray& bad : {status.left(30), decode.left(decode.size() - 3), longText,
                                  QByteArray("\xad\xbc\xcb\xda\x00\x00\x00\x03", 8), QByteArray(512, '\xff')})
        sendAndWait(bad);
    // One for each entry of the list above; this number has to grow with it.
    QCOMPARE(m_session->listener().droppedDatagrams(), 5);
    QCOMPARE(worked.count(), 0);
    QCOMPARE(heard.count(), 0);
    QCOMPARE(m_session->worked()->call, QStringLiteral("VK2ABC"));
    QCOMPARE(m_session->heard().stations().size(), 1);
    // Still listening: the next good one is taken.
    sendAndWait(status);
    // The same Status that was refused when cut short is taken whole and replaces VK2ABC.
    QCOMPARE(m_session->worked()->call, QStringLiteral("ZS6ABC"));
}

void TestWsjtxSession::listenersShareAMulticastGroup()
{
    // Two programs on one group and port (as GridTracker and this one): both hear WSJT-X.
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress::AnyIPv4, 0));
    const quint16 port = probe.localPort();
    probe.close();
    // The result is used without a check, since the text is a fixed group address with a port the
    // system has just given out.
    const ListenAddress group = *parseListenAddress(QStringLiteral("239.255.71.3:%1").arg(port));
    WsjtxListener first;
    WsjtxListener second;
    QVERIFY2(first.listen(group), qPrintable(first.errorString()));
    // The second one fails here unless the listener binds its port as shared, because the first
    // still holds it.
    QVERIFY2(second.listen(group), qPrintable(second.errorString()));
    QSignalSpy firstHeard(&first, &WsjtxListener::messageReceived);
    QSignalSpy secondHeard(&second, &WsjtxListener::messageReceived);
    QUdpSocket sender;
    sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    const QByteArray datagram = wsjtxtest::heartbeat(QStringLiteral("WSJT-X"));
    QCOMPARE(sender.writeDatagram(datagram, QHostAddress(group.host), port), datagram.size());
    // The datagram is sent once, and each listener must get its own copy, exactly one.
    QTRY_COMPARE_WITH_TIMEOUT(firstHeard.count(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(secondHeard.count(), 1, 5000);
}

QTEST_GUILESS_MAIN(TestWsjtxSession)
#include "tst_wsjtx_session.moc"
