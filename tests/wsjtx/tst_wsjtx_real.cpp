// The listener against the real WSJT-X, started under a display of its own: its Heartbeat and Status
// reach the listener, and a DX call and grid set in WSJT-X (through its Configure request) are followed.
#include "common/map_settings_file.h"
#include "common/program_folder.h"
#include "common/settings_store.h"
#include "wsjtx/wsjtx_session.h"
#include "wsjtx_program.h"

#include <QSignalSpy>
#include <QTest>

using namespace wsjtx;

// Runs a session against a real WSJT-X process and follows the traffic in both directions.
// initTestCase() prepares a program folder, lets the listener take a free port and only then
// starts WSJT-X with that port; the tests share this one session and process until
// cleanupTestCase() stops it. The first test waits for what WSJT-X sends by itself, the second
// sends a request back to the address the listener noted and waits for the Status that results.
class TestWsjtxReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void heartbeatAndStatusArrive();
    void theDxCallSetInWsjtxIsFollowed();

private:
    // Members are destroyed in reverse order, so the session goes before the store and the folder
    // it was given, and the directory goes last.
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramFolder> m_folder;
    MemorySettingsStore m_store;
    std::unique_ptr<WsjtxSession> m_session;
    wsjtxtest::WsjtxProgram m_wsjtx;
};

void TestWsjtxReal::initTestCase()
{
    QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"), m_dir.filePath(QStringLiteral("cty.dat"))));
    MapSettings map;
    map.defaultHome = QStringLiteral("JO62");
    QVERIFY(MapSettingsFile(m_dir.filePath(MapSettingsFile::FileName)).save(map, 10, QStringLiteral("1.0")));
    m_folder = std::make_unique<ProgramFolder>(m_dir.path());
    m_session = std::make_unique<WsjtxSession>(*m_folder, &m_store);
    // A free port of the system's choice, then WSJT-X is told to send there.
    QVERIFY(m_session->listener().listen(ListenAddress::loopback(0)));
    QVERIFY2(m_wsjtx.start(m_session->listener().boundPort()), qPrintable(m_wsjtx.error()));
}

void TestWsjtxReal::cleanupTestCase() { m_wsjtx.stop(); }

void TestWsjtxReal::heartbeatAndStatusArrive()
{
    // The program needs time to start, hence up to 30 seconds; when they run out, its own output
    // is printed as the failure message.
    QTRY_VERIFY2_WITH_TIMEOUT(m_session->senders().contains(wsjtxtest::WsjtxId), qPrintable(m_wsjtx.output()), 30000);
    QVERIFY(m_session->senders().value(wsjtxtest::WsjtxId).startsWith(QStringLiteral("2.")));
    QVERIFY(m_session->listener().senderPort(wsjtxtest::WsjtxId) != 0);
    QCOMPARE(m_session->listener().droppedDatagrams(), 0);
}

void TestWsjtxReal::theDxCallSetInWsjtxIsFollowed()
{
    // Waits for the port itself, so this test can also be run alone, without the one before it.
    QTRY_VERIFY_WITH_TIMEOUT(m_session->listener().senderPort(wsjtxtest::WsjtxId) != 0, 30000);
    QSignalSpy worked(m_session.get(), &WsjtxSession::workedChanged);
    QVERIFY(wsjtxtest::WsjtxProgram::configure(QHostAddress(m_session->listener().senderAddress(wsjtxtest::WsjtxId)),
                                               m_session->listener().senderPort(wsjtxtest::WsjtxId),
                                               QStringLiteral("VK2ABC"), QStringLiteral("QF56")));
    // The call and the grid are awaited together, since an update may bring one before the other.
    // For the same reason the signal is counted as at least one below.
    QTRY_VERIFY_WITH_TIMEOUT(m_session->worked() && m_session->worked()->call == QLatin1String("VK2ABC") &&
                                 m_session->worked()->grid == QLatin1String("QF56"),
                             5000);
    QVERIFY(worked.count() >= 1);
    QCOMPARE(m_session->worked()->sender, wsjtxtest::WsjtxId);
    QCOMPARE(m_session->listener().droppedDatagrams(), 0);
}

QTEST_GUILESS_MAIN(TestWsjtxReal)
#include "tst_wsjtx_real.moc"
