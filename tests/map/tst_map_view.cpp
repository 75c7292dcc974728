// The map window's status line and view options on the real window: the heading under the pointer, the
// long path of the result, the greyline, the great-circle path and the azimuthal map centred on home,
// each on the world map, the Europe user map and the azimuthal map.
#include "map_places.h"
#include "map_test_env.h"

#include "geo/distance.h"
#include "geo/great_circle.h"
#include "geo/number_text.h"
#include "map/map_drawings.h"
#include "map/map_readout.h"
#include "map/map_surface.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>

using Option = MapViewOptions::Option;
using DrawCall = MapSurface::DrawCall;

namespace {

// The December solstice 2021, 15:59 UTC: night over eastern Europe, day over Spain and the Atlantic.
const geo::UnixSeconds Solstice = 1640102340;

QPoint pixelOf(const MapSurface* surface, QPointF frame)
{
    const QPointF p = surface->frame().toPixel(frame);
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

// The frame position of a place on the map shown.
QPointF frameOf(const MapWindow* w, geo::LatLon place) { return w->view().projection().toFrame(place); }

int surfaceBottom(const MapWindow* w) { return w->ui().surface->geometry().bottom() + 1; }

} // namespace

class TestMapView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void offAtFirst();
    void optionsKeptBetweenRuns();
    void headingUnderPointer_data();
    void headingUnderPointer();
    void longPathAfterCalculate();
    void greyline_data();
    void greyline();
    void greatCirclePath_data();
    void greatCirclePath();
    void azimuthalMap();
    void azimuthalReadout_data();
    void azimuthalReadout();
    void azimuthalFollowsHome();
    void azimuthalFollowsTheHomeBox_data();
    void azimuthalFollowsTheHomeBox();
    void emptyUserMapAfterAzimuthalNamesTheFlatMap();
    void azimuthalCopySaveAndMenu();
    void layersLieUnderTheDrawings();
    void azimuthalForHomesAnywhere_data();
    void azimuthalForHomesAnywhere();
    void leavingTheAzimuthalMap();

private:
    MapWindow* openOn(const QString& map);
    std::unique_ptr<MapTestEnv> m_env;
};

void TestMapView::init()
{
    m_env = std::make_unique<MapTestEnv>();
    QDir(m_env->dir.path()).mkdir(QStringLiteral("Maps"));
    m_env->copyData(QStringLiteral("Maps/europe.gif"));
    m_env->copyData(QStringLiteral("Maps/europe.ini"));
}

void TestMapView::cleanup() { m_env.reset(); }

// The window on the world map ("world"), the Europe user map ("europe") or the azimuthal map ("azimuthal").
MapWindow* TestMapView::openOn(const QString& map)
{
    MapWindow* w = m_env->open();
    if (map == QLatin1String("europe")) {
        m_env->context.values.CurrentMap = m_env->path(QStringLiteral("Maps/europe.gif"));
        w->ui().userOption->click();
    } else if (map == QLatin1String("azimuthal")) {
        w->ui().homeBox->setEditText(QStringLiteral("JO20LL"));
        w->viewOptions().set(Option::Azimuthal, true);
    }
    return w;
}

void TestMapView::offAtFirst()
{
    MapWindow* w = m_env->open();
    for (const Option option : {Option::Greyline, Option::GreatCirclePath, Option::Azimuthal})
        QVERIFY(!w->viewOptions().isOn(option));
    // The three entries come after the form's eleven, after a separator of their own, with Whole map
    // after them (and before the windows of WSJT-X and JTDX, the entries that take the place under the pointer
    // and the operator's station).
    const QList<QAction*> entries = w->ui().popupMenu->actions();
    QCOMPARE(entries.size(), 23);
    QCOMPARE(entries.at(15)->text(), QStringLiteral("Whole map"));
    QVERIFY(entries.at(11)->isSeparator());
    QStringList captions;
    for (int i = 12; i < 15; ++i) {
        captions << entries.at(i)->text();
        QVERIFY(entries.at(i)->isCheckable());
        QVERIFY(!entries.at(i)->isChecked());
    }
    QCOMPARE(captions, QStringList({"Greyline", "Great-circle path", "Azimuthal map (centred on home)"}));
    // The status line lies below the map across the window; the window is taller by its height.
    const QStatusBar* status = w->ui().statusLine;
    QCOMPARE(status->geometry(), QRect(0, surfaceBottom(w), w->width(), MapWindow::StatusLineHeight));
    QCOMPARE(w->height(),
             (w->windowHeightTwips() - MapWindow::NonClientHeightTwips) / 15 + MapWindow::StatusLineHeight);
    QVERIFY(w->ui().headingText->text().isEmpty());
    QVERIFY(w->ui().longPathText->text().isEmpty());
    // The map is the bare world picture, and nothing is in the program's own settings file yet.
    QCOMPARE(w->ui().surface->image(), w->ui().worldPicture->pixmap().toImage().convertToFormat(QImage::Format_RGB32));
    QVERIFY(!w->findChild<QTimer*>(QStringLiteral("GreylineTimer"))->isActive());
    QCOMPARE(m_env->store.read(QStringLiteral("Kestrava"), QStringLiteral("Map view"), QStringLiteral("Greyline")),
             std::optional<QString>(QString()));
}

void TestMapView::optionsKeptBetweenRuns()
{
    MapWindow* w = m_env->open();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The keys of the window switch the options, wherever the focus is.
    w->ui().homeBox->setFocus();
    QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(w->ui().homeBox, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(w->viewOptions().isOn(Option::Greyline));
    QVERIFY(w->viewOptions().isOn(Option::GreatCirclePath));
    QVERIFY(!w->viewOptions().isOn(Option::Azimuthal));
    QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(w->view().projection().isAzimuthal());
    QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_env->store.read(QStringLiteral("Kestrava"), QStringLiteral("Map view"), QStringLiteral("Greyline")),
             std::optional<QString>(QStringLiteral("1")));
    m_env->close();

    // The next run starts with them as they were: the greyline and the azimuthal map on, the path off.
    MapWindow* again = m_env->open();
    QVERIFY(again->viewOptions().isOn(Option::Greyline));
    QVERIFY(!again->viewOptions().isOn(Option::GreatCirclePath));
    QVERIFY(again->viewOptions().isOn(Option::Azimuthal));
    QVERIFY(again->view().projection().isAzimuthal());
    QCOMPARE(again->ui().surface->image().size(), QSize(azimuthalmap::Width, azimuthalmap::Height));
    QVERIFY(again->findChild<QTimer*>(QStringLiteral("GreylineTimer"))->isActive());
    QCOMPARE(again->findChild<QTimer*>(QStringLiteral("GreylineTimer"))->interval(), 60000);
    // The map settings file keeps its layout: the azimuthal map is not one of its map types.
    m_env->close();
    QVERIFY(!QFile(m_env->path(QStringLiteral("Varnhold.ini"))).readAll().contains("zimuth"));
}

void TestMapView::headingUnderPointer_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("square"); // the square of the place under the pointer
    QTest::addColumn<double>("bearing"); // the initial bearing from JO20LL's centre to the place

    QTest::newRow("world map: New York") << "world" << 40.7 << -73.5 << "FN30" << 291.86;
    QTest::newRow("world map: Tokyo") << "world" << 35.6 << 139.4 << "PM95" << 35.64;
    QTest::newRow("Europe map: Moscow") << "europe" << 55.6 << 37.4 << "KO85" << 62.57;
    QTest::newRow("Europe map: Lisbon") << "europe" << 38.6 << -9.3 << "IM58" << 225.79;
}

void TestMapView::headingUnderPointer()
{
    QFETCH(QString, map);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, square);
    QFETCH(double, bearing);

    MapWindow* w = openOn(map);
    w->ui().homeBox->setEditText(QStringLiteral("JO20LL"));
    w->calculate();
    // A pointer move over the place, as the surface gets it.
    const QPoint pixel = pixelOf(w->ui().surface, frameOf(w, {latitude, longitude}));
    pointAtWidget(w, QPointF(widgetPointOf(w->ui().surface, pixel)));
    QCOMPARE(w->ui().pointerLocator->text().left(4), square);
    // The heading is the distance routine's azimuth to the pixel's locator, within the pixel of the
    // place's own bearing, and the long path's opposite.
    geo::LocatorState measured;
    measured.HomeLocator = "JO20LL";
    measured.WorkLocator = w->ui().pointerLocator->text().toStdString();
    geo::CalcDistance(measured);
    const int azimuth = int(geo::ParseSignedNumber(measured.AzimuthText));
    QVERIFY2(std::abs(azimuth - bearing) <= 1.0, qPrintable(QString::number(azimuth)));
    QCOMPARE(w->ui().headingText->text(), QStringLiteral("%1° (LP %2°)").arg(azimuth).arg((azimuth + 180) % 360));
    // Off the map the heading goes.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w->ui().surface, &leave);
    QVERIFY(w->ui().headingText->text().isEmpty());
}

void TestMapView::longPathAfterCalculate()
{
    MapWindow* w = m_env->open();
    QVERIFY(w->ui().longPathText->text().isEmpty());
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    QCOMPARE(w->ui().resultKilometres->text(), QStringLiteral(" 5823 Km"));
    QCOMPARE(w->ui().longPathText->text(), QStringLiteral("Long path: 34 177 Km, 21 236 Miles, 112°"));
    // The same on the azimuthal map.
    w->viewOptions().set(Option::Azimuthal, true);
    QCOMPARE(w->ui().longPathText->text(), QStringLiteral("Long path: 34 177 Km, 21 236 Miles, 112°"));
    // Home alone: no long path.
    w->ui().targetBox->clearEditText();
    w->calculate();
    QVERIFY(w->ui().longPathText->text().isEmpty());
}

void TestMapView::greyline_data()
{
    QTest::addColumn<QString>("map");
    QTest::newRow("world map") << "world";
    QTest::newRow("Europe user map") << "europe";
    QTest::newRow("azimuthal map") << "azimuthal";
}

void TestMapView::greyline()
{
    QFETCH(QString, map);
    MapWindow* w = openOn(map);
    w->view().setGreylineClock([] { return Solstice; });
    w->calculateFor(QStringLiteral("JO20LL"), QStringLiteral("KN34"));
    const QImage bare = w->ui().surface->image();
    const QList<DrawCall> drawn = w->ui().surface->drawCalls();

    w->viewOptions().set(Option::Greyline, true);
    const QImage shaded = w->ui().surface->image();
    auto at = [w](const QImage& image, geo::LatLon place) {
        return image.pixelColor(pixelOf(w->ui().surface, frameOf(w, place)));
    };
    // Spain in the sun is as it was; Ukraine at night and the North Sea in the twilight are darker, the
    // night more.
    const geo::LatLon spain{40, -4}, ukraine{49, 32}, northSea{55, 2};
    QCOMPARE(at(shaded, spain), at(bare, spain));
    QVERIFY(at(shaded, ukraine).lightness() < at(bare, ukraine).lightness() * 0.75);
    QVERIFY(at(shaded, northSea).lightness() < at(bare, northSea).lightness());
    QVERIFY(at(shaded, northSea).lightness() > at(bare, northSea).lightness() * 0.75);
    // Calculate's drawings lie over the greyline, kept.
    QCOMPARE(w->ui().surface->drawCalls().size(), drawn.size());
    QCOMPARE(shaded.pixelColor(pixelOf(w->ui().surface, drawn.last().from)), QColor(255, 255, 0));

    // Drawn again for a new time (the timer does it each minute): six hours earlier Ukraine has the sun.
    w->view().setGreylineClock([] { return Solstice - 6 * 3600; });
    QCOMPARE(at(w->ui().surface->image(), ukraine), at(bare, ukraine));
    // Reset Map keeps it; switching it off gives the bare map with the drawings.
    w->view().setGreylineClock([] { return Solstice; });
    w->resetMap();
    QVERIFY(w->ui().surface->drawCalls().isEmpty());
    QCOMPARE(at(w->ui().surface->image(), ukraine), at(shaded, ukraine));
    w->viewOptions().set(Option::Greyline, false);
    w->calculateFor(QStringLiteral("JO20LL"), QStringLiteral("KN34"));
    QCOMPARE(w->ui().surface->image(), bare);
}

void TestMapView::greatCirclePath_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("target");
    QTest::addColumn<double>("onPathLatitude"); // a place on the short path inside the map
    QTest::addColumn<double>("onPathLongitude");

    QTest::newRow("world map: to New York") << "world"
                                            << "FN31" << 53.77 << -30.0;
    QTest::newRow("Europe map: to Moscow") << "europe"
                                           << "KO85" << 54.07 << 20.0;
    QTest::newRow("Europe map: to New York, only the part inside") << "europe"
                                                                   << "FN31" << 53.93 << -20.0;
}

void TestMapView::greatCirclePath()
{
    QFETCH(QString, map);
    QFETCH(QString, target);
    QFETCH(double, onPathLatitude);
    QFETCH(double, onPathLongitude);

    MapWindow* w = openOn(map);
    w->calculateFor(QStringLiteral("JO20"), target);
    const QList<DrawCall> plain = w->ui().surface->drawCalls();
    const QImage before = w->ui().surface->image();
    w->viewOptions().set(Option::GreatCirclePath, true);
    // The map is drawn again: the straight line, then the long path dotted and the short path, then the marks.
    const QList<DrawCall> drawn = w->ui().surface->drawCalls();
    QCOMPARE(drawn.size(), plain.size() + 2);
    QCOMPARE(drawn.at(0).kind, DrawCall::Kind::Line);
    QCOMPARE(drawn.at(1).kind, DrawCall::Kind::Polylines);
    QVERIFY(drawn.at(1).dotted);
    QCOMPARE(drawn.at(2).kind, DrawCall::Kind::Polylines);
    QVERIFY(!drawn.at(2).dotted);
    // The short path is the great circle: its middle lies 90° from the circle's pole.
    const QPointF start = drawn.at(2).lines.first().first();
    QVERIFY(std::abs(start.x() - plain.at(0).from.x()) < 1e-3 && std::abs(start.y() - plain.at(0).from.y()) < 1e-3);
    // Its pixels show on the map where the curve runs, not where the straight line does.
    const QPoint onPath = pixelOf(w->ui().surface, frameOf(w, {onPathLatitude, onPathLongitude}));
    bool marked = false;
    for (int dy = -4; dy <= 4 && !marked; ++dy)
        for (int dx = -4; dx <= 4 && !marked; ++dx)
            marked = w->ui().surface->image().pixelColor(onPath + QPoint(dx, dy)) !=
                     before.pixelColor(onPath + QPoint(dx, dy));
    QVERIFY(marked);
    // Off again: the map as without the option.
    w->viewOptions().set(Option::GreatCirclePath, false);
    QCOMPARE(w->ui().surface->drawCalls().size(), plain.size());
    QCOMPARE(w->ui().surface->image(), before);
}

void TestMapView::azimuthalMap()
{
    MapWindow* w = m_env->open();
    const int worldHeight = w->height();
    w->calculateFor(QStringLiteral("JO20LL"), QStringLiteral("FN31"));
    w->viewOptions().set(Option::Azimuthal, true);
    const MapFrame frame = w->ui().surface->frame();
    QCOMPARE(frame.pixels(), QSize(azimuthalmap::Width, azimuthalmap::Height));
    QCOMPARE(w->view().mapScale(),
             QList<float>({float(azimuthalmap::frame().left()), float(azimuthalmap::frame().top()),
                           float(azimuthalmap::frame().width()), float(azimuthalmap::frame().height())}));
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" Map: Azimuthal, centred on JO20LL")));
    // The window is fitted to the taller picture, the status line still below it.
    QVERIFY(w->height() > worldHeight);
    QCOMPARE(w->ui().statusLine->y(), surfaceBottom(w));
    QCOMPARE(w->height(), surfaceBottom(w) + MapWindow::StatusLineHeight);
    // Calculate marks home in the centre and New York along its bearing, with the straight line
    // between them that is the great circle.
    const QList<DrawCall> drawn = w->ui().surface->drawCalls();
    QCOMPARE(drawn.first().kind, DrawCall::Kind::Line);
    QVERIFY(std::hypot(drawn.first().from.x(), drawn.first().from.y()) < 1e-3);
    const QPointF target = drawn.first().to;
    QVERIFY(std::abs(std::hypot(target.x(), target.y()) - 5823.5) < 10);
    const double bearing = std::atan2(target.x(), -target.y()) * 180 / M_PI + 360;
    QCOMPARE(int(bearing) % 360, 292);
    QCOMPARE(w->view().markerRadius(), float(azimuthalmap::frame().width() / 400));
}

void TestMapView::azimuthalReadout_data()
{
    QTest::addColumn<QPointF>("frame"); // kilometres east and south of home
    QTest::addColumn<QString>("locator");
    QTest::addColumn<int>("kilometres");
    QTest::addColumn<QString>("heading");

    // Home JO20LL, centred on 50.479° N 4.958° E.
    QTest::newRow("the centre: home itself") << QPointF(0, 0) << "JO20LL" << 0 << "0° (LP 180°)";
    // MM13FB's centre lies at 90.02° from JO20LL's.
    QTest::newRow("due east at 5000 km") << QPointF(5000, 0) << "MM13FB" << 5000 << "90° (LP 270°)";
    QTest::newRow("due north at 2500 km") << QPointF(0, -2500) << "JQ22LX" << 2500 << "0° (LP 180°)";
    QTest::newRow("20 km inside the rim: near the antipode")
        << QPointF(0, geo::AzimuthalEquidistant::rimKm() - 20) << "AD29LI" << 19980 << "180° (LP 0°)";
}

void TestMapView::azimuthalReadout()
{
    QFETCH(QPointF, frame);
    QFETCH(QString, locator);
    QFETCH(int, kilometres);
    QFETCH(QString, heading);

    MapWindow* w = openOn(QStringLiteral("azimuthal"));
    w->showPointerPosition(float(frame.x()), float(frame.y()));
    QCOMPARE(w->ui().pointerLocator->text(), locator);
    const int shown = w->ui().pointerDistance->text().split(QLatin1Char(' ')).first().toInt();
    QVERIFY2(std::abs(shown - kilometres) < 10, qPrintable(w->ui().pointerDistance->text()));
    QCOMPARE(w->ui().headingText->text(), heading);
    // The read-out's longitude and latitude are the inverse projection's.
    const geo::LatLon place = *w->view().projection().toPlace(frame);
    QCOMPARE(w->ui().pointerLatitude->text(),
             readout::pointerDegrees(float(place.latitude), QLatin1Char('N'), QLatin1Char('S')));
    QCOMPARE(w->ui().pointerLongitude->text(),
             readout::pointerDegrees(float(-place.longitude), QLatin1Char('W'), QLatin1Char('E')));
    // Beyond the rim nothing is read out: the read-out is back at rest, as before the pointer came.
    w->showPointerPosition(float(geo::AzimuthalEquidistant::rimKm() * 1.2), 0);
    QCOMPARE(w->ui().pointerLocator->text(), QStringLiteral(" "));
    QCOMPARE(w->ui().pointerLongitude->text(), QStringLiteral("0"));
    QCOMPARE(w->ui().pointerLatitude->text(), QStringLiteral("0"));
    QCOMPARE(w->ui().pointerDistance->text(), QStringLiteral("0 Km"));
    QCOMPARE(w->ui().pointerMiles->text(), QStringLiteral("0 Miles"));
    QVERIFY(w->ui().headingText->text().isEmpty());
}

void TestMapView::azimuthalFollowsHome()
{
    MapWindow* w = openOn(QStringLiteral("azimuthal"));
    const QImage brussels = w->ui().surface->image();
    w->calculateFor(QStringLiteral("FN31"), QStringLiteral("JO20"));
    QVERIFY(w->windowTitle().endsWith(QStringLiteral("centred on FN31")));
    QVERIFY(w->ui().surface->image() != brussels);
    const geo::LatLon centre = w->view().projection().azimuthal().centre();
    // FN31 as the distance routine places it: near the middle of the square.
    QVERIFY(std::abs(centre.latitude - 41.5) < 0.05 && std::abs(centre.longitude + 73) < 0.05);
    // The new home is in the centre, the target on the short path's bearing.
    QVERIFY(std::hypot(w->ui().surface->drawCalls().first().from.x(), w->ui().surface->drawCalls().first().from.y()) <
            1e-3);
    // The same home again: the picture is not drawn anew.
    const QImage newYork = w->ui().surface->image();
    w->resetMap();
    w->calculate();
    QCOMPARE(w->ui().surface->image(), newYork);
}

void TestMapView::azimuthalFollowsTheHomeBox_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("centre"); // empty: still on JO20LL
    QTest::newRow("a locator typed") << "fn31" << false << "FN31";
    QTest::newRow("a locator and Enter") << "FN31" << true << "FN31";
    QTest::newRow("no locator yet") << "FN3" << false << "";
    QTest::newRow("off the grid") << "ZZ99" << true << "";
    QTest::newRow("the same home in lower case") << "jo20ll" << false << "";
}

void TestMapView::azimuthalFollowsTheHomeBox()
{
    QFETCH(QString, home);
    QFETCH(bool, enter);
    QFETCH(QString, centre);
    MapWindow* w = openOn(QStringLiteral("azimuthal"));
    const QString before = w->windowTitle();
    QVERIFY(before.endsWith(QStringLiteral("centred on JO20LL")));
    const qsizetype drawn = w->ui().surface->drawCalls().size(); // the home marked by opening the map
    // Only the home changes; the target box is empty, so Enter moves on to it and calculates nothing.
    w->ui().homeBox->setFocus();
    w->ui().homeBox->setEditText(home);
    if (enter)
        QTest::keyClick(w->ui().homeBox, Qt::Key_Return);
    auto* rest = w->findChild<QTimer*>(QStringLiteral("HomeRestTimer"));
    QVERIFY(rest);
    if (centre.isEmpty()) {
        QTest::qWait(rest->interval() + 100);
        QCOMPARE(w->windowTitle(), before);
        QCOMPARE(w->ui().surface->drawCalls().size(), drawn); // the same picture: not drawn anew
        return;
    }
    // At once on Enter, after a moment's rest otherwise.
    if (enter)
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("centred on ") + centre));
    QTRY_VERIFY(w->windowTitle().endsWith(QStringLiteral("centred on ") + centre));
    const geo::LatLon middle = w->view().projection().azimuthal().centre();
    QVERIFY(std::abs(middle.latitude - 41.5) < 0.05 && std::abs(middle.longitude + 73) < 0.05);
    // The read-out measures from the new home: 1 000 km east of the centre reads about 1 000 km.
    w->showPointerPosition(1000, 0);
    const int shown = w->ui().pointerDistance->text().split(QLatin1Char(' ')).first().toInt();
    QVERIFY2(std::abs(shown - 1000) < 10, qPrintable(w->ui().pointerDistance->text()));
    QVERIFY(drawn > 0);
    QVERIFY(w->ui().surface->drawCalls().isEmpty()); // a new picture, recentred only: Calculate did not run
}

void TestMapView::emptyUserMapAfterAzimuthalNamesTheFlatMap()
{
    MapWindow* w = openOn(QStringLiteral("azimuthal"));
    QVERIFY(w->windowTitle().contains(QStringLiteral("Azimuthal")));
    // User without a chosen map: the selector opens and, cancelled, leaves the empty user map, whose
    // title names the flat map that was shown before, not the azimuthal map.
    w->ui().userOption->click();
    QVERIFY(!w->view().isAzimuthal());
    QCOMPARE(m_env->windows.requests.size(), 1);
    QCOMPARE(m_env->windows.requests.last().window, QStringLiteral("mapSelector"));
    m_env->windows.closeLast();
    QVERIFY2(w->windowTitle().endsWith(QStringLiteral(" Map: World")), qPrintable(w->windowTitle()));
}

void TestMapView::azimuthalCopySaveAndMenu()
{
    MapWindow* w = openOn(QStringLiteral("azimuthal"));
    w->calculateFor(QStringLiteral("JO20LL"), QStringLiteral("FN31"));
    w->copyMapPicture();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), w->ui().surface->image());
    w->saveMapScreenshot();
    const QStringList saved = QDir(m_env->path(QStringLiteral("SavedMaps"))).entryList(QDir::Files);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(QImage(m_env->path(QStringLiteral("SavedMaps/") + saved.first())).size(), QSize(794, 600));
    // The pop-up menu's first entry copies the place under the pointer, read out through the projection.
    w->showPointerPosition(5000, 0);
    w->mapPressed(Qt::RightButton, 5000, 0);
    QVERIFY(w->ui().popupMenu->isVisible());
    QCOMPARE(w->ui().popupEntries[3]->text(), QStringLiteral("Paste locator MM13FB into Home-box"));
    w->ui().popupMenu->close();
    w->runPopupEntry(0);
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("Locator=MM13FB")));
    QCOMPARE(w->ui().surface->drawCalls().last().from, QPointF(5000, 0));
}

void TestMapView::azimuthalForHomesAnywhere_data()
{
    QTest::addColumn<QString>("home");
    QTest::newRow("at the north pole") << "JR00ax"; // the top row of locators: 89.98° N
    QTest::newRow("at the south pole") << "JA00aa";
    QTest::newRow("on the date line") << "AJ00aa";
    QTest::newRow("JO20's antipode") << "AE29lj";
}

void TestMapView::azimuthalForHomesAnywhere()
{
    QFETCH(QString, home);
    MapWindow* w = openOn(QStringLiteral("azimuthal"));
    w->calculateFor(home, QStringLiteral("JO20LL"));
    // Home in the centre, JO20LL where the projection puts it, the read-out at the target finds it.
    const QList<DrawCall> drawn = w->ui().surface->drawCalls();
    QVERIFY(std::hypot(drawn.first().from.x(), drawn.first().from.y()) < 1e-3);
    const QPointF target = drawn.first().to;
    w->showPointerPosition(float(target.x()), float(target.y()));
    QCOMPARE(w->ui().pointerLocator->text(), QStringLiteral("JO20LL"));
    QCOMPARE(w->ui().pointerDistance->text(), w->ui().resultKilometres->text().trimmed());
}

void TestMapView::leavingTheAzimuthalMap()
{
    MapWindow* w = openOn(QStringLiteral("azimuthal"));
    // World, though already chosen, shows the world map and turns the option off.
    w->ui().worldOption->click();
    QVERIFY(!w->view().projection().isAzimuthal());
    QVERIFY(!w->viewOptions().isOn(Option::Azimuthal));
    QCOMPARE(w->ui().surface->image().size(), QSize(794, 407));
    // The user map likewise; switching the option off returns to the map the Maps frame chooses.
    w->viewOptions().set(Option::Azimuthal, true);
    m_env->context.values.CurrentMap = m_env->path(QStringLiteral("Maps/europe.gif"));
    w->ui().userOption->click();
    QVERIFY(!w->viewOptions().isOn(Option::Azimuthal));
    QCOMPARE(w->ui().surface->image().size(), QSize(900, 480));
    w->viewOptions().set(Option::Azimuthal, true);
    w->viewOptions().set(Option::Azimuthal, false);
    QCOMPARE(w->ui().surface->image().size(), QSize(900, 480));
    QVERIFY(w->windowTitle().endsWith(QStringLiteral("Map: Europe")));
}

QTEST_MAIN(TestMapView)
// A layer as an overlay (an antenna's beam, say) would use it: a block of colour around London, drawn
// through whatever projection the map has.
void TestMapView::layersLieUnderTheDrawings()
{
    MapWindow* w = openOn(QStringLiteral("world"));
    const geo::LatLon london{51.5, -0.1};
    QColor colour(Qt::magenta);
    int drawn = 0;
    w->view().setLayer(QStringLiteral("beam"),
                       [&](QImage& picture, const MapFrame& frame, const MapProjection& projection) {
                           ++drawn;
                           const QPointF at = frame.toPixel(projection.toFrame(london));
                           QPainter(&picture).fillRect(QRectF(at - QPointF(6, 6), QSizeF(12, 12)), colour);
                       });
    const auto pixelAt = [w](geo::LatLon place, QPointF offset = {}) {
        const QPointF frame = w->view().projection().toFrame(place);
        return w->ui().surface->image().pixelColor((w->ui().surface->frame().toPixel(frame) + offset).toPoint());
    };
    QCOMPARE(pixelAt(london, {4, 4}), colour);
    // Calculate draws over it: the home's white centre point stands on the block.
    w->calculateFor(QStringLiteral("IO91WM"), QStringLiteral("FN31"));
    const QPointF homePixel = w->ui().surface->frame().toPixel(w->view().framePosition({0.125F, 51.52083F}));
    const QPoint home(int(std::floor(homePixel.x())), int(std::floor(homePixel.y())));
    QCOMPARE(w->ui().surface->image().pixelColor(home), QColor(Qt::white));
    QCOMPARE(pixelAt(london, {4, 4}), colour);
    w->copyMapPicture();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), w->ui().surface->image());
    // New data: drawn again under the same drawings.
    colour = QColor(Qt::cyan);
    const int before = drawn;
    w->view().refreshLayers();
    QCOMPARE(drawn, before + 1);
    QCOMPARE(pixelAt(london, {4, 4}), colour);
    QCOMPARE(w->ui().surface->image().pixelColor(home), QColor(Qt::white));
    // On the azimuthal map it follows that projection.
    w->viewOptions().set(Option::Azimuthal, true);
    QVERIFY(w->view().isAzimuthal());
    QCOMPARE(pixelAt(london, {4, 4}), colour);
    // An empty drawing removes it: the bare map where it was.
    w->resetMap();
    w->view().setLayer(QStringLiteral("beam"), {});
    QVERIFY(pixelAt(london, {4, 4}) != colour);
}

#include "tst_map_view.moc"
