// The antenna rotator on the map window, against Hamlib's real rotctld with its dummy rotator:
// Turn SP and Turn LP after Calculate JO20 -> FN31 bring the daemon to 292° and 112°, the pop-up
// menu turns to the point under the pointer, the status line follows the antenna, the beam is drawn
// where the antenna points; a fault is a line in the status line; and with no rotator set up the
// window shows and draws nothing of it.
#include "map_places.h"
#include "map_test_env.h"

#include "geo/great_circle.h"
#include "map/map_rotator.h"
#include "map/map_surface.h"
#include "map/map_view_options.h"
#include "rotator/rotator_actions.h"
#include "rotator/rotator_connection.h"
#include "rotctld_daemon.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {
// The dummy standing at `start` within a 0-360 rotator (rotctld's azimuth offset shifts what it
// reads and what it is sent; its limits are the dummy's own degrees).
QStringList standingAt(double start)
{
    return {QStringLiteral("-C"), QStringLiteral("min_az=%1,max_az=%2").arg(-start).arg(360 - start),
            QStringLiteral("-o"), QString::number(-start)};
}

RotatorSettings rotatorAt(const QString& address, int beamWidth = RotatorSettings::DefaultBeamWidth)
{
    const auto parsed = rotatorsettings::parseAddress(address);
    RotatorSettings settings;
    settings.host = parsed->host;
    settings.port = parsed->port;
    settings.range = RotatorSettings::Range::From0To360;
    settings.beamWidth = beamWidth;
    return settings;
}

QStringList captionsOf(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* entry : menu->actions())
        if (entry->isVisible())
            captions << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return captions;
}

const QPoint LondonPixel(396, 87); // IO91SM on the world map
} // namespace

class TestMapRotator : public QObject {
    Q_OBJECT

    std::unique_ptr<MapTestEnv> m_env;
    std::unique_ptr<RotatorConnection> m_rotator;

    MapWindow* openWith(const RotatorSettings& settings)
    {
        m_rotator->configure(settings);
        m_env->context.rotator = m_rotator.get();
        MapWindow* w = m_env->open();
        w->show();
        return w;
    }
    QLabel* antennaLine(MapWindow* w) const { return w->findChild<QLabel*>(QStringLiteral("lblAntenna")); }

private slots:
    void initTestCase()
    {
        setUpTestFonts();
        RotctldDaemon probe;
        QVERIFY2(probe.start(), qPrintable(probe.error()));
    }
    void init()
    {
        m_env = std::make_unique<MapTestEnv>();
        m_rotator = std::make_unique<RotatorConnection>();
    }
    void cleanup()
    {
        m_env.reset();
        m_rotator.reset();
    }

    void turnAfterCalculate_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("expected");
        QTest::newRow("Turn SP") << 280.0 << "cmdTurnShortPath" << 292.0;
        QTest::newRow("Turn LP") << 100.0 << "cmdTurnLongPath" << 112.0;
    }
    void turnAfterCalculate()
    {
        QFETCH(double, start);
        QFETCH(QString, button);
        QFETCH(double, expected);
        RotctldDaemon rotctld(standingAt(start));
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        MapWindow* w = openWith(rotatorAt(rotctld.address()));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("AntennaStatus"))->isVisible());
        w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        QAction* turn = w->findChild<QAction*>(button);
        QVERIFY(turn && turn->isVisible() && turn->isEnabled());
        turn->trigger();
        const QString turning = QStringLiteral(", turning to %1°").arg(expected);
        QTRY_VERIFY_WITH_TIMEOUT(antennaLine(w)->text().contains(turning), 5000);
        QVERIFY(antennaLine(w)->text().startsWith(QStringLiteral("Antenna ")));
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(rotctld.position() - expected) < 0.5, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(antennaLine(w)->text(), QStringLiteral("Antenna %1°").arg(expected), 5000);
        // Stop is a click away in the same line.
        QAction* stop = w->findChild<QAction*>(QStringLiteral("cmdStopAntenna"));
        QVERIFY(stop && stop->isVisible());
    }

    // The pop-up menu's new entries come after the ones it has, and turn to the heading the status
    // line shows for the point.
    void turnHereFromTheMenu()
    {
        RotctldDaemon rotctld;
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        MapWindow* w = openWith(rotatorAt(rotctld.address()));
        w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        pointAt(w, LondonPixel);
        const QString heading = w->ui().headingText->text(); // "287° (LP 107°)"
        QTest::mousePress(w->ui().surface, Qt::RightButton, {}, widgetPointOf(w->ui().surface, LondonPixel));
        QTest::mouseRelease(w->ui().surface, Qt::RightButton, {}, widgetPointOf(w->ui().surface, LondonPixel));
        QVERIFY(w->ui().popupMenu->isVisible());
        const QStringList captions = captionsOf(w->ui().popupMenu);
        QCOMPARE(captions.mid(captions.indexOf(QStringLiteral("Your station...")) + 1),
                 (QStringList{"-", "Turn antenna here", "Turn antenna here (long path)", "Stop antenna", "Park antenna",
                              "Rotator\u2026"}));
        QSignalSpy turning(m_rotator.get(), &RotatorConnection::turning);
        w->findChild<QAction*>(QStringLiteral("menuTurnHereLongPath"))->trigger();
        w->ui().popupMenu->close();
        QVERIFY(turning.wait(5000));
        const int longPath = heading.section(QStringLiteral("LP "), 1).section(QChar(0x00B0), 0, 0).toInt();
        QCOMPARE(turning.first().first().toDouble(), double(longPath));
    }

    // The beam is drawn where the antenna points and follows it; nothing is drawn where it does not.
    void beamFollowsTheAntenna_data()
    {
        QTest::addColumn<bool>("azimuthal");
        QTest::newRow("azimuthal map: a wedge") << true;
        QTest::newRow("world map: the bearing line") << false;
    }
    void beamFollowsTheAntenna()
    {
        QFETCH(bool, azimuthal);
        RotctldDaemon rotctld(standingAt(45));
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        MapWindow* w = openWith(rotatorAt(rotctld.address(), 10));
        w->calculateFor(QStringLiteral("JO20"), QStringLiteral("JO20"));
        if (azimuthal)
            w->viewOptions().set(MapViewOptions::Option::Azimuthal, true);
        QSignalSpy read(m_rotator.get(), &RotatorConnection::positionRead);
        m_rotator->readPosition();
        QVERIFY(read.wait(3000));
        // The same map in a window of a program without a rotator: what the beam adds shows against it.
        MapTestEnv plain;
        MapWindow* reference = plain.open();
        reference->show();
        reference->calculateFor(QStringLiteral("JO20"), QStringLiteral("JO20"));
        if (azimuthal)
            reference->viewOptions().set(MapViewOptions::Option::Azimuthal, true);
        const geo::Position homePosition = w->measurement().homePosition();
        const geo::LatLon home{double(homePosition.latitude), -double(homePosition.longitude)};
        // Whether the map differs from the plain one at the point 40° of arc along a bearing.
        auto drawnToward = [&](double bearing) {
            const QPointF frame = w->view().projection().toFrame(geo::destinationPoint(home, bearing, 40));
            const QPoint pixel = w->ui().surface->frame().toPixel(frame).toPoint();
            return w->ui().surface->image().pixel(pixel) != reference->ui().surface->image().pixel(pixel);
        };
        QVERIFY(drawnToward(45));
        QVERIFY(!drawnToward(65));
        QVERIFY(!drawnToward(225));
        QSignalSpy arrived(m_rotator.get(), &RotatorConnection::arrived);
        m_rotator->turnTo(65);
        QVERIFY(arrived.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(*m_rotator->position() - 65) < 0.5, 3000);
        QVERIFY(drawnToward(65));
        QVERIFY(!drawnToward(45));
    }

    // No rotator set up: no status, no turn entries, no beam; "Rotator…" is there to set one up.
    void nothingWithoutARotator()
    {
        MapWindow* w = openWith(RotatorSettings());
        w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        w->viewOptions().set(MapViewOptions::Option::Azimuthal, true);
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("AntennaStatus"))->isVisible());
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("cmdTurnShortPath"))->isVisible());
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("menuTurnHere"))->isVisible());
        QVERIFY(w->findChild<QAction*>(QStringLiteral("menuRotator"))->isVisible());
        MapTestEnv plain;
        MapWindow* reference = plain.open();
        reference->show();
        reference->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        reference->viewOptions().set(MapViewOptions::Option::Azimuthal, true);
        QCOMPARE(w->ui().surface->image(), reference->ui().surface->image());
        // The key does nothing either.
        w->findChild<QAction*>(QStringLiteral("cmdTurnShortPath"))->trigger();
        QTest::qWait(200);
        QVERIFY(m_rotator->statusText().isEmpty());
    }

    // A rotator that cannot be reached is a line in the status line within 2 s; the window works on.
    void faultInTheStatusLine()
    {
        const quint16 port = RotctldDaemon::freePort();
        MapWindow* w = openWith(rotatorAt(QStringLiteral("127.0.0.1:%1").arg(port)));
        w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        w->findChild<QAction*>(QStringLiteral("cmdTurnShortPath"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(
            antennaLine(w)->text(),
            QStringLiteral("No rotator at 127.0.0.1:%1: connection refused (is rotctld running?)").arg(port), 2000);
        w->calculateFor(QStringLiteral("JO20"), QStringLiteral("JO51"));
        QVERIFY(w->ui().longPathText->text().startsWith(QStringLiteral("Long path")));
    }
};

QTEST_MAIN(TestMapRotator)
#include "tst_map_rotator.moc"
