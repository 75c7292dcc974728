// The windows follow WSJT-X and JTDX through the program's own window directory: the DX call set in
// the real WSJT-X makes the finder's entity line and the map's target follow; decodes from a sender
// written from the protocol's description appear in the heard list and on the map, and a station
// chosen in the list becomes the map's target.
#include "app/app_context.h"
#include "common/map_settings_file.h"
#include "map/map_surface.h"
#include "map/map_window.h"
#include "prefix/prefix_finder_window.h"
#include "program/app_windows.h"
#include "test_context.h"
#include "wsjtx/heard_stations_window.h"
#include "wsjtx/wsjtx_session.h"
#include "wsjtx_program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QUdpSocket>

namespace {
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// The pixels of the heard stations' colour on the map.
int orangePixels(QWidget* surface)
{
    const QImage image = surface->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 230 && c.green() > 80 && c.green() < 140 && c.blue() < 40 ? 1 : 0;
        }
    }
    return count;
}
} // namespace

class TestWsjtxFollow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<AppWindows> m_windows;
    quint16 m_port = 0;

    void send(const QByteArray& datagram)
    {
        QUdpSocket sender;
        QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, m_port), datagram.size());
    }

private slots:
    void init()
    {
        m_t = std::make_unique<TestContext>();
        m_t->copyData(QStringLiteral("country.txt"));
        m_t->copyData(QStringLiteral("cty.dat"));
        MapSettings settings;
        settings.defaultHome = QStringLiteral("JO62");
        QVERIFY(MapSettingsFile(m_t->path(MapSettingsFile::FileName)).save(settings, 0, QStringLiteral("1.0.2")));
        // Switched on in the program's own settings file, as a script would.
        m_port = freePort();
        m_t->store.values.insert(QStringLiteral("Kestrava|WSJT-X|Listen"), QStringLiteral("127.0.0.1:%1").arg(m_port));
        m_windows = std::make_unique<AppWindows>(m_t->context);
        m_t->context.windows = m_windows.get();
        m_windows->openFinder();
        m_windows->openMap();
        QVERIFY(m_windows->finder() && m_windows->map());
    }
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("HeardStations"))
                delete window;
        }
        for (QWidget* window : {static_cast<QWidget*>(m_windows->finder()), static_cast<QWidget*>(m_windows->map())}) {
            if (window) {
                window->setAttribute(Qt::WA_DeleteOnClose, false);
                delete window;
            }
        }
        m_windows.reset();
        m_t.reset();
    }

    void followsTheDxCallSetInWsjtx()
    {
        wsjtxtest::WsjtxProgram wsjtx;
        QVERIFY2(wsjtx.start(m_port), qPrintable(wsjtx.error()));
        // Its first Status (no DX call yet) changes nothing.
        QTest::qWait(300);
        MapWindow* map = m_windows->map();
        const QString targetBefore = map->ui().targetBox->currentText();
        // WSJT-X answers where it sends from: its port is seen when its first datagram comes.
        QTRY_VERIFY_WITH_TIMEOUT(m_windows->wsjtxSession().listener().senderPort(wsjtxtest::WsjtxId) != 0, 30000);
        QCOMPARE(map->ui().targetBox->currentText(), targetBefore);
        const QHostAddress address(m_windows->wsjtxSession().listener().senderAddress(wsjtxtest::WsjtxId));
        const quint16 port = m_windows->wsjtxSession().listener().senderPort(wsjtxtest::WsjtxId);
        QVERIFY(wsjtxtest::WsjtxProgram::configure(address, port, QStringLiteral("VK2ABC"), QStringLiteral("QF56")));
        // Within a second of WSJT-X's Status: the finder shows Australia, the map calculates to QF56.
        QTRY_VERIFY_WITH_TIMEOUT(map->ui().targetBox->currentText().toUpper() == QLatin1String("QF56"), 5000);
        const QString line = m_windows->finder()->controls().entityLine->text();
        QVERIFY2(line.startsWith(QStringLiteral("VK2ABC: Australia")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("km from JO62")), qPrintable(line));
        QCOMPARE(map->ui().homeBox->currentText(), QStringLiteral("JO62"));
        QVERIFY(!map->ui().resultKilometres->text().isEmpty());
    }

    void withoutAGridTheEntityIsTheTarget()
    {
        send(wsjtxtest::status(QStringLiteral("JTDX"), QStringLiteral("JA1XYZ"), QString()));
        MapWindow* map = m_windows->map();
        QTRY_VERIFY_WITH_TIMEOUT(
            !map->ui().targetBox->currentText().isEmpty() &&
                m_windows->finder()->controls().entityLine->text().startsWith(QStringLiteral("JA1XYZ: Japan")),
            5000);
        // The entity's position, as "Show on map" takes it.
        QCOMPARE(map->ui().targetBox->currentText().toUpper().left(4),
                 QStringLiteral("PM96")); // Japan in cty.dat: 36.40° N, 138.38° E
    }

    void heardStationsAppearAndOneChosenIsTheTarget()
    {
        MapWindow* map = m_windows->map();
        QCOMPARE(orangePixels(map->ui().surface), 0);
        m_windows->openHeardStations(m_windows->finder());
        wsjtx::HeardStationsWindow* heard = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            heard = heard ? heard : qobject_cast<wsjtx::HeardStationsWindow*>(window);
        QVERIFY(heard && heard->isVisible());
        send(wsjtxtest::status(QStringLiteral("WSJT-X"), QString(), QString()));
        send(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("CQ DX ZS6ABC KG33")));
        send(wsjtxtest::decode(QStringLiteral("WSJT-X"), QStringLiteral("ZS6ABC DL1ABC RR73")));
        QTRY_COMPARE_WITH_TIMEOUT(heard->table()->model()->rowCount(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(orangePixels(map->ui().surface) > 0, 5000);

        QVERIFY(QTest::qWaitForWindowExposed(heard));
        int row = 0;
        while (heard->stationAt(row).call != QLatin1String("ZS6ABC"))
            ++row;
        const QRect cell = heard->table()->visualRect(heard->table()->model()->index(row, 1));
        QTest::mouseClick(heard->table()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(map->ui().targetBox->currentText().toUpper(), QStringLiteral("KG33"));
        QVERIFY(m_windows->finder()->controls().entityLine->text().startsWith(QStringLiteral("ZS6ABC: South Africa")));

        // A Clear from WSJT-X empties the list and the map.
        send(wsjtxtest::clear(QStringLiteral("WSJT-X")));
        QTRY_COMPARE_WITH_TIMEOUT(heard->table()->model()->rowCount(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(orangePixels(map->ui().surface), 0, 5000);
    }

    void bothMainWindowsOpenTheWindows()
    {
        for (QWidget* window : {static_cast<QWidget*>(m_windows->finder()), static_cast<QWidget*>(m_windows->map())}) {
            QAction* settings = window->findChild<QAction*>(QStringLiteral("menuWsjtx"));
            QAction* heard = window->findChild<QAction*>(QStringLiteral("menuHeardStations"));
            QVERIFY(settings && heard);
            QCOMPARE(settings->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+J")));
            heard->trigger();
            QWidget* list = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                list = top->objectName() == QLatin1String("HeardStations") && top->isVisible() ? top : list;
            QVERIFY(list);
        }
    }
};

QTEST_MAIN(TestWsjtxFollow)
#include "tst_wsjtx_follow.moc"
