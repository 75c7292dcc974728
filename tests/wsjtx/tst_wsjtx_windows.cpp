// The "WSJT-X/JTDX…" settings and the heard stations window, fed by a sender over a real socket.
#include "common/map_settings_file.h"
#include "common/program_folder.h"
#include "common/settings_store.h"
#include "map/map_frame.h"
#include "map/map_projection.h"
#include "wsjtx/heard_map_layer.h"
#include "wsjtx/heard_stations_window.h"
#include "wsjtx/wsjtx_session.h"
#include "wsjtx/wsjtx_settings_dialog.h"
#include "wsjtx_sender.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

using namespace wsjtx;

namespace {
// The key the test reads in the settings store to see what the dialog saved; it must match the one
// the program writes under.
const QString StoredListen = QStringLiteral("Kestrava|WSJT-X|Listen");

// Port 0 lets the system pick an unused port. The probe closes its socket on return, which frees
// the port for the listener to bind.
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}
} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each data row
// too, so no row sees the session of another. A slot ending in _data only fills the table for the
// test of the same name.
class TestWsjtxWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsDialogSwitchesTheListener_data();
    void settingsDialogSwitchesTheListener();
    void heardWindowListsNewestFirstAndSorts();
    void clickingAStationHandsItOn();
    void clearMessageEmptiesTheWindow();
    void mapMarksShowWhereEachPositionComesFrom();
    void mapMarksFade_data();
    void mapMarksFade();

private:
    void sendAndWait(const QByteArray& datagram);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFolder> m_folder;
    MemorySettingsStore m_store;
    std::unique_ptr<WsjtxSession> m_session;
    // Time stands still until a test moves it: the session's clock reads this member at each call,
    // so adding seconds here ages the stations already heard.
    QDateTime m_now;
};

void TestWsjtxWindows::init()
{
    // The folder's files are laid out before ProgramFolder and the session are built on it. If a
    // check fails here, Qt Test does not run the test itself.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"), m_dir->filePath(QStringLiteral("cty.dat"))));
    MapSettings map;
    map.defaultHome = QStringLiteral("JO62");
    QVERIFY(MapSettingsFile(m_dir->filePath(MapSettingsFile::FileName)).save(map, 10, QStringLiteral("1.0")));
    m_folder = std::make_unique<ProgramFolder>(m_dir->path());
    // The store is a plain member that lives through all tests, so values left by the previous one
    // are dropped before the session gets it.
    m_store.values.clear();
    m_session = std::make_unique<WsjtxSession>(*m_folder, &m_store);
    m_now = QDateTime(QDate(2026, 12, 19), QTime(18, 0), Qt::UTC);
    m_session->setClock([this] { return m_now; });
}

void TestWsjtxWindows::cleanup()
{
    // Taken down in the reverse order of init(): the session was given a reference to the folder,
    // and the folder stands on the temporary directory.
    m_session.reset();
    m_folder.reset();
    m_dir.reset();
}

// Sends one datagram to the session's listener and returns once a message was read. The listener
// must already be listening, because the target port is taken from it. A failed check leaves only
// this helper, so the test goes on but counts as failed.
void TestWsjtxWindows::sendAndWait(const QByteArray& datagram)
{
    // The spy is set up before sending and counts from zero, so each call waits for a new message
    // and not for one read earlier.
    QSignalSpy read(&m_session->listener(), &WsjtxListener::messageReceived);
    QUdpSocket sender;
    QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, m_session->listener().boundPort()),
             datagram.size());
    // The waiting macro runs the event loop, without which the listener in this same thread would
    // never read its socket.
    QTRY_VERIFY_WITH_TIMEOUT(read.count() > 0, 5000);
}

void TestWsjtxWindows::settingsDialogSwitchesTheListener_data()
{
    QTest::addColumn<bool>("listen");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored"); // "%1" stands for the port
    QTest::newRow("on, the default address") << true << "127.0.0.1" << true << "127.0.0.1:%1";
    QTest::newRow("on, IPv6 loopback") << true << "::1" << true << "[::1]:%1";
    QTest::newRow("off") << false << "127.0.0.1" << true << "";
    QTest::newRow("not an address") << true << "my.radio" << false << "unchanged";
    // Well formed, but from a block reserved for documentation, so no interface of this machine
    // has it. The row before fails already as text.
    QTest::newRow("an address of another machine") << true << "192.0.2.1" << false << "unchanged";
}

void TestWsjtxWindows::settingsDialogSwitchesTheListener()
{
    QFETCH(bool, listen);
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    // A marker, so that a refused dialog can be told from one that wrote something: it must still
    // be there afterwards.
    m_store.values.insert(StoredListen, QStringLiteral("unchanged"));
    WsjtxSettingsDialog dialog(*m_session);
    QVERIFY(!dialog.listenBox()->isChecked()); // off until switched on
    QCOMPARE(dialog.portBox()->value(), 2237);
    // Shown first because isVisible() is checked below; a dialog never shown would look closed in
    // the refused rows too.
    dialog.show();
    const quint16 port = freePort();
    dialog.listenBox()->setChecked(listen);
    dialog.addressBox()->setText(address);
    dialog.portBox()->setValue(port);
    dialog.accept();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    // Only the rows with a place marker go through arg(), which warns when there is nothing to
    // replace.
    QCOMPARE(m_store.values.value(StoredListen), stored.contains(u'%') ? stored.arg(port) : stored);
    QCOMPARE(m_session->listener().isListening(), listen && accepted);
    // After a refusal the dialog stays open and its state line has to name the address that was
    // refused.
    if (!accepted)
        QVERIFY2(dialog.stateLine()->text().contains(address), qPrintable(dialog.stateLine()->text()));
    // Set KESTRAVA_SHOT to a path prefix to keep a picture. Both refused rows use the same file
    // name, so the later one remains.
    if (!accepted && !qEnvironmentVariableIsEmpty("KESTRAVA_SHOT"))
        dialog.grab().save(qEnvironmentVariable("KESTRAVA_SHOT") + QStringLiteral(".settings.png"));
    if (listen && accepted)
        QCOMPARE(m_session->listener().boundPort(), port);
}

void TestWsjtxWindows::heardWindowListsNewestFirstAndSorts()
{
    QVERIFY(m_session->listener().listen(ListenAddress::loopback(0)));
    HeardStationsWindow window(*m_session);
    // The window has a clock apart from the session's. Both read m_now, so that ages are counted
    // on the same time as the moments of hearing.
    window.setClock([this] { return m_now; });
    window.show();
    // A decode carries no dial frequency, so the status goes first: its 14074000 Hz is what gives
    // the stations below their band, 20m.
    sendAndWait(wsjtxtest::status(QStringLiteral("WSJT-X"), QString(), QString(), 14074000));
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ DX VK2ABC QF56"), -18));
    // 150 seconds are two and a half minutes, and the age column below shows them as "2 min",
    // rounded down.
    m_now = m_now.addSecs(150);
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("VK2ABC JA1XYZ PM95"), 4));
    // RR73 has the form of a grid locator but is a sign-off, so DL1ABC must end up with no grid.
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("JA1XYZ DL1ABC RR73"), -2));
    QTableView* table = window.table();
    QCOMPARE(table->model()->rowCount(), 3);
    const auto cell = [table](int row, int column) { return table->model()->index(row, column).data().toString(); };
    // Newest first: DL1ABC and JA1XYZ (now), then VK2ABC (2 min ago).
    QCOMPARE(cell(2, HeardStationsModel::Call), QStringLiteral("VK2ABC"));
    QCOMPARE(cell(2, HeardStationsModel::Cq), QStringLiteral("CQ DX"));
    QVERIFY(table->model()->index(2, HeardStationsModel::Call).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(cell(2, HeardStationsModel::Entity), QStringLiteral("Australia"));
    QCOMPARE(cell(2, HeardStationsModel::Grid), QStringLiteral("QF56"));
    QCOMPARE(cell(2, HeardStationsModel::Age), QStringLiteral("2 min"));
    QCOMPARE(cell(2, HeardStationsModel::Band), QStringLiteral("20m"));
    QCOMPARE(cell(0, HeardStationsModel::Grid), QString()); // RR73 gave none
    QCOMPARE(cell(0, HeardStationsModel::Age), QStringLiteral("now"));

    // The reports are 4 for JA1XYZ, -2 for DL1ABC and -18 for VK2ABC. Sorted as text they could
    // come out differently, so the order shows that numbers are compared.
    table->sortByColumn(HeardStationsModel::Snr, Qt::DescendingOrder);
    QCOMPARE(window.stationAt(0).call, QStringLiteral("JA1XYZ"));
    QCOMPARE(window.stationAt(2).call, QStringLiteral("VK2ABC"));
    // Distances count from the home locator JO62 set in init(): Germany is nearest, then Japan,
    // then Australia.
    table->sortByColumn(HeardStationsModel::Distance, Qt::AscendingOrder);
    QCOMPARE(window.stationAt(0).call, QStringLiteral("DL1ABC"));
    QCOMPARE(window.stationAt(2).call, QStringLiteral("VK2ABC"));
    if (!qEnvironmentVariableIsEmpty("KESTRAVA_SHOT"))
        window.grab().save(qEnvironmentVariable("KESTRAVA_SHOT"));
}

void TestWsjtxWindows::clickingAStationHandsItOn()
{
    QVERIFY(m_session->listener().listen(ListenAddress::loopback(0)));
    HeardStationsWindow window(*m_session);
    window.show();
    // The click needs a laid out table, since its position comes from the cell's rectangle on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ VK2ABC QF56")));
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ W1AW")));
    QSignalSpy chosen(&window, &HeardStationsWindow::stationChosen);
    QTableView* table = window.table();
    // The station heard last stands on top, so VK2ABC, sent first, is in row 1. The rectangle is
    // in viewport coordinates, which is why the click goes to the viewport.
    const QRect cell = table->visualRect(table->model()->index(1, HeardStationsModel::Call));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(chosen.count(), 1);
    const auto station = chosen.first().first().value<HeardStation>();
    QCOMPARE(station.call, QStringLiteral("VK2ABC"));
    QVERIFY(station.positionFromGrid);
    // Only the beginning is compared, which allows a locator longer than the four characters sent.
    QVERIFY(station.locator.startsWith(QStringLiteral("QF56")));
}

void TestWsjtxWindows::clearMessageEmptiesTheWindow()
{
    QVERIFY(m_session->listener().listen(ListenAddress::loopback(0)));
    HeardStationsWindow window(*m_session);
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ VK2ABC QF56")));
    QCOMPARE(window.table()->model()->rowCount(), 1);
    // The clear message bears the same id as the decode, as both come from one program.
    sendAndWait(wsjtxtest::clear(QStringLiteral("WSJT-X")));
    QCOMPARE(window.table()->model()->rowCount(), 0);
    QCOMPARE(window.stateLine()->text(), QStringLiteral("0 stations"));
}

void TestWsjtxWindows::mapMarksShowWhereEachPositionComesFrom()
{
    QVERIFY(m_session->listener().listen(ListenAddress::loopback(0)));
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ VK2ABC QF56")));    // sent its grid
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("DL1ABC JA1XYZ -05"))); // entity only
    m_now = m_now.addSecs(qint64{14} * 60);
    sendAndWait(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ ZS6ABC KG33"))); // new, the others old
    // The world map's frame on a picture of two pixels a degree.
    QImage picture(720, 360, QImage::Format_RGB32);
    // White is the reference for the checks below, and a new QImage starts with undefined pixels.
    picture.fill(Qt::white);
    const MapFrame frame(MapFrame::WorldLeft, MapFrame::WorldTop, MapFrame::WorldWidth, MapFrame::WorldHeight,
                         picture.size());
    drawHeardStations(picture, frame, MapProjection::flat(), m_session->heard().stations(), m_now,
                      m_session->heardMinutes());
    if (!qEnvironmentVariableIsEmpty("KESTRAVA_SHOT"))
        picture.save(qEnvironmentVariable("KESTRAVA_SHOT") + QStringLiteral(".marks.png"));
    // Reads the pixel at a station, dx pixels to the right of its centre. Longitude counts
    // positive to the west: 151 degrees east is -151, so x = (180 + 151) * 2 = 662.
    const auto at = [&picture](const HeardStation& s, double dx = 0) {
        return picture.pixelColor(QPoint(int((180.0 - s.longitudeWest) * 2.0 + dx), int((90.0 - s.latitude) * 2.0)));
    };
    const HeardStation* vk = m_session->heard().find(QStringLiteral("VK2ABC"));
    const HeardStation* ja = m_session->heard().find(QStringLiteral("JA1XYZ"));
    const HeardStation* zs = m_session->heard().find(QStringLiteral("ZS6ABC"));
    QVERIFY(vk && ja && zs && vk->positionFromGrid && !ja->positionFromGrid);
    const QColor old = at(*vk);
    const QColor fresh = at(*zs);
    QVERIFY2(fresh.red() > 240 && fresh.blue() < 30, qPrintable(fresh.name())); // a filled dot, full strength
    // Blue tells the fading: the full mark has almost none and the white map 255, so the more the
    // map shows through, the more blue there is.
    QVERIFY2(old.blue() > fresh.blue() + 80, qPrintable(old.name()));           // faded towards the map
    QCOMPARE(at(*ja), QColor(Qt::white));                                       // a ring: its centre is open
    bool ring = false;
    // Steps outwards up to 8 pixels and takes the first one that is not white, so the test does
    // not depend on the ring's exact radius or colour.
    for (double dx = 1; dx <= 8 && !ring; ++dx)
        ring = at(*ja, dx) != QColor(Qt::white);
    QVERIFY(ring);
}

// The values lie on a line from 1.0 down to 0.25 over 900 seconds: at 450 it is 1 - 0.75 * 0.5 =
// 0.625. Ages outside that span are held at its ends.
void TestWsjtxWindows::mapMarksFade_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<double>("opacity");
    QTest::newRow("new") << 0 << 1.0;
    QTest::newRow("half the time") << 450 << 0.625;
    QTest::newRow("at the end") << 900 << 0.25;
    QTest::newRow("past the end") << 5000 << 0.25;
    QTest::newRow("a clock that went back") << -30 << 1.0;
}

void TestWsjtxWindows::mapMarksFade()
{
    QFETCH(int, ageSeconds);
    QFETCH(double, opacity);
    // The age is in seconds but the limit in minutes: 15 is the 900 seconds of the table.
    QCOMPARE(opacityFor(ageSeconds, 15), opacity);
}

QTEST_MAIN(TestWsjtxWindows)
#include "tst_wsjtx_windows.moc"
