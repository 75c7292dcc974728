// The map shown larger than its picture and zoomed: the part shown and its size (MapViewport), the
// world and the azimuthal map drawn again for them, the read-out and the markers at the places shown.
#include "map/map_drawings.h"
#include "map/map_markers.h"
#include "map/map_projection.h"
#include "map/map_surface.h"
#include "map/map_view.h"
#include "map/map_view_options.h"
#include "map/map_viewport.h"
#include "map/map_window.h"
#include "map/world_map_painter.h"
#include "map_places.h"
#include "map_test_env.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

class TestMapZoom : public QObject {
    Q_OBJECT
private slots:
    void viewport_data();
    void viewport();
    void readOutAtZoom_data();
    void readOutAtZoom();
    void drawnAgainAtZoom();
    void squaresAtZoom_data();
    void squaresAtZoom();
    void markersFollowTheZoom();
    void azimuthalMapAtZoom();
    void maximisedReadOut_data();
    void maximisedReadOut();
    void dragMovesTheMap();
    void keysAndWholeMap();
    void greylineOnTheZoomedAzimuthalMap();
};

namespace {

// The world map on the surface filling a maximised window: where a place is on the surface, worked out
// from the surface's size alone (the whole map fitted in its middle), after `notches` of the wheel
// around the middle.
QPointF placeOnSurface(const MapSurface* surface, double longitude, double latitude, int notches)
{
    const QSizeF room = surface->contentsRect().size();
    const double scale = std::min(room.width() / 794, room.height() / 407);
    const QPointF middle = QPointF(surface->contentsRect().topLeft()) + QPointF(room.width() / 2, room.height() / 2);
    const QPointF whole((longitude / 360) * 794 * scale, (-latitude / 180) * 407 * scale);
    return middle + whole * std::pow(MapSurface::ZoomStep, notches);
}

void wheel(MapSurface* surface, QPointF at, int notches)
{
    QWheelEvent event(at, surface->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(surface, &event);
}

void mouse(MapSurface* surface, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, surface->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &event);
}

} // namespace

void TestMapZoom::viewport_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QPointF>("at"); // where the zoom is centred, surface pixels
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRectF>("view"); // the part of the 800 x 400 picture shown afterwards

    QTest::newRow("own size, whole") << QSize(800, 400) << QPointF(0, 0) << 1.0 << QRectF(0, 0, 800, 400);
    QTest::newRow("twice the size, whole") << QSize(1600, 800) << QPointF(0, 0) << 1.0 << QRectF(0, 0, 800, 400);
    // A surface of another shape shows the whole map in its middle, the rest beyond the picture.
    QTest::newRow("higher than the map") << QSize(800, 800) << QPointF(0, 0) << 1.0 << QRectF(0, -200, 800, 800);
    QTest::newRow("smaller than the map") << QSize(400, 300) << QPointF(0, 0) << 1.0 << QRectF(0, -100, 800, 600);
    // Zoomed around a point, the point stays where it was.
    QTest::newRow("x2 around the middle") << QSize(800, 400) << QPointF(400, 200) << 2.0 << QRectF(200, 100, 400, 200);
    QTest::newRow("x4 around a point") << QSize(800, 400) << QPointF(600, 100) << 4.0 << QRectF(450, 75, 200, 100);
    // Never beyond the picture's edges, never smaller than the whole map.
    QTest::newRow("x2 at the corner") << QSize(800, 400) << QPointF(0, 0) << 2.0 << QRectF(0, 0, 400, 200);
    QTest::newRow("x0.5") << QSize(800, 400) << QPointF(300, 100) << 0.5 << QRectF(0, 0, 800, 400);
}

void TestMapZoom::viewport()
{
    QFETCH(QSize, display);
    QFETCH(QPointF, at);
    QFETCH(double, factor);
    QFETCH(QRectF, view);
    MapViewport viewport;
    viewport.setPicture(QSizeF(800, 400));
    viewport.setDisplay(display);
    const QPointF held = viewport.toPicture(at);
    viewport.zoomAt(at, factor);
    QCOMPARE(viewport.view(), view);
    if (factor >= 1 && view.contains(held) && viewport.zoom() == factor) {
        QCOMPARE(viewport.toPicture(at), held);
        QCOMPARE(viewport.toDisplay(held), at);
    }
    // Panned by a surface distance the picture moves by that distance over the scale, within its edges.
    const QRectF before = viewport.view();
    viewport.panBy(QPointF(-40, 0));
    const double moved = viewport.view().left() - before.left();
    QVERIFY(moved >= 0 && moved <= 40 / viewport.scale() + 1e-9);
    QVERIFY(viewport.view().right() <= std::max(800.0, before.right()) + 1e-9);
    viewport.showWhole();
    QCOMPARE(viewport.zoom(), 1.0);
}

void TestMapZoom::readOutAtZoom_data()
{
    // The world map on a surface twice its size (1588 x 814), zoomed around its middle (0°, 0°): a
    // place's surface position worked out from the zoom alone, and the locator the read-out names there.
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QString>("locator");
    QTest::newRow("whole: Greenwich") << 1.0 << -0.1 << 51.48 << QStringLiteral("IO91");
    QTest::newRow("whole: Sydney") << 1.0 << 151.2 << -33.87 << QStringLiteral("QF56");
    QTest::newRow("whole: Dakar") << 1.0 << -17.45 << 14.69 << QStringLiteral("IK14");
    QTest::newRow("x4: Dakar") << 4.0 << -17.45 << 14.69 << QStringLiteral("IK14");
    QTest::newRow("x4: Lagos") << 4.0 << 3.38 << 6.52 << QStringLiteral("JJ16");
    QTest::newRow("x4: Mecca") << 4.0 << 39.83 << 21.42 << QStringLiteral("KL91");
    QTest::newRow("x16: Sao Tome, subsquare") << 16.0 << 6.73 << 0.34 << QStringLiteral("JJ30II");
}

void TestMapZoom::readOutAtZoom()
{
    QFETCH(double, zoom);
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(QString, locator);
    MapTestEnv env;
    MapWindow* w = env.open();
    MapSurface* surface = w->ui().surface;
    surface->setDisplaySize(QSize(1588, 814));
    const QPointF middle = QPointF(surface->contentsRect().topLeft()) + QPointF(794, 407);
    surface->zoomAt(middle, zoom);
    QCOMPARE(surface->viewport().zoom(), zoom);
    const double perDegree = 1588.0 / 360 * zoom, perLatitude = 814.0 / 180 * zoom;
    const QPointF at = middle + QPointF(longitude * perDegree, -latitude * perLatitude);
    pointAtWidget(w, at);
    QVERIFY2(w->ui().pointerLocator->text().startsWith(locator), qPrintable(w->ui().pointerLocator->text()));
}

void TestMapZoom::drawnAgainAtZoom()
{
    // Zoomed eight times, the grid line of 0° is still one pixel wide: the map is drawn again, not
    // scaled up. It stands where the zoom puts 0°.
    MapTestEnv env;
    MapWindow* w = env.open();
    MapSurface* surface = w->ui().surface;
    surface->setDisplaySize(QSize(1588, 814));
    surface->zoomAt(QPointF(surface->contentsRect().topLeft()) + QPointF(794, 407), 8);
    const QImage shown = surface->image();
    QCOMPARE(shown.size(), QSize(1588, 814));
    const int row = 732; // 9° S, the Atlantic
    QList<int> dark;
    for (int x = 770; x < 820; ++x) {
        if (qGray(shown.pixel(x, row)) < qGray(shown.pixel(760, row)) - 20)
            dark << x;
    }
    QCOMPARE(dark, QList<int>{794});
    // Whole map again: the picture the window opened with, pixel for pixel where the size is its own.
    surface->showWholeMap();
    surface->setDisplaySize(QSize(794, 407));
    QCOMPARE(surface->image(), QImage(QStringLiteral(":/map/worldmap.png")).convertToFormat(QImage::Format_RGB32));
}

void TestMapZoom::squaresAtZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("names");
    // On a map 1600 pixels wide a square is 8.9 pixels wide at the whole world: its lines show from a
    // square of 24 pixels, its name from 56.
    QTest::newRow("whole world") << 1.0 << false << false;
    QTest::newRow("zoom 2: squares 18 px") << 2.0 << false << false;
    QTest::newRow("zoom 4: squares 36 px") << 4.0 << true << false;
    QTest::newRow("zoom 10: squares 89 px") << 10.0 << true << true;
}

void TestMapZoom::squaresAtZoom()
{
    // Zoomed in, the map gets the squares' lines and then their names: around 3° E on the equator, in
    // the Gulf of Guinea, the line of 2° E between squares JJ10 and JJ20 and the name JI19 under it.
    QFETCH(double, zoom);
    QFETCH(bool, lines);
    QFETCH(bool, names);
    const QSize size(1600, 800);
    const QRectF whole = worldmappainter::wholeWorld();
    const QRectF area(whole.left() + 180 + 3 - 180 / zoom, whole.top() + 90 - 90 / zoom, 360 / zoom, 180 / zoom);
    const QImage map = worldmappainter::draw(size, 1.0, area);
    const auto x = [&](double longitude) {
        return int((longitude + 180 - (area.left() - whole.left())) * size.width() / area.width());
    };
    const auto y = [&](double latitude) {
        return int((90 - latitude - (area.top() - whole.top())) * size.height() / area.height());
    };
    const int sea = qGray(map.pixel(x(3.5), y(-0.5) + 14));

    // The line of 2° E: darker than the sea beside it down a degree of latitude below the equator.
    int darker = 0;
    const int line = x(2);
    for (int row = y(-0.1); row < y(-0.9); ++row) {
        const int here = std::min(qGray(map.pixel(line, row)), qGray(map.pixel(std::max(0, line - 1), row)));
        darker += here < qGray(map.pixel(line + 4, row)) - 8 ? 1 : 0;
    }
    const int rows = y(-0.9) - y(-0.1);
    QCOMPARE(darker > rows * 3 / 4, lines);

    // The name in the square's upper left corner: letters much darker than the sea.
    int letters = 0;
    for (int row = y(0) + 1; row < y(0) + 10; ++row)
        for (int column = x(2) + 2; column < x(2) + 30; ++column)
            letters += qGray(map.pixel(column, row)) < sea - 60 ? 1 : 0;
    QCOMPARE(letters > 15, names);
}

void TestMapZoom::markersFollowTheZoom()
{
    MapTestEnv env;
    MapWindow* w = env.open();
    w->calculateFor(QStringLiteral("JJ16"), QStringLiteral("IK14"));
    MapSurface* surface = w->ui().surface;
    surface->setDisplaySize(QSize(1588, 814));
    const QPointF middle = QPointF(surface->contentsRect().topLeft()) + QPointF(794, 407);
    surface->zoomAt(middle, 4);
    // The home marker's centre pixel is the one the zoom puts JJ16's centre (3° E, 6.5° N) on.
    const QLabel* home = w->ui().markers->images[0];
    const QPoint centre = home->geometry().center();
    const QPointF expected = middle + QPointF(3.0 * 1588 / 360 * 4, -6.5 * 814 / 180 * 4);
    QVERIFY2(
        std::abs(centre.x() - expected.x()) <= 1 && std::abs(centre.y() - expected.y()) <= 1,
        qPrintable(
            QStringLiteral("%1,%2 not %3,%4").arg(centre.x()).arg(centre.y()).arg(expected.x()).arg(expected.y())));
    // Calculate's drawings are drawn again in the new frame.
    QVERIFY(!surface->drawCalls().isEmpty());
}

void TestMapZoom::azimuthalMapAtZoom()
{
    // The azimuthal map zoomed around home (its middle): home stays in the middle, the read-out there
    // names home, and a place 1 000 km due east lies 4 x as far from it on the surface as unzoomed.
    MapTestEnv env;
    MapWindow* w = env.open();
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->showAzimuthalMap();
    MapSurface* surface = w->ui().surface;
    const QPointF middle = QPointF(surface->contentsRect().topLeft()) +
                           QPointF(surface->pictureSize().width() / 2.0, surface->pictureSize().height() / 2.0);
    const QPointF eastBefore = surface->frame().toPixel(QPointF(1000, 0));
    const QPointF homeBefore = surface->frame().toPixel(QPointF(0, 0));
    surface->zoomAt(middle, 4);
    const QPointF eastAfter = surface->frame().toPixel(QPointF(1000, 0));
    const QPointF homeAfter = surface->frame().toPixel(QPointF(0, 0));
    QCOMPARE(homeAfter, homeBefore);
    QVERIFY(std::abs((eastAfter.x() - homeAfter.x()) - 4 * (eastBefore.x() - homeBefore.x())) < 1e-6);
    pointAtWidget(w, middle + QPointF(0.5, 0.5));
    QVERIFY2(w->ui().pointerLocator->text().startsWith(QStringLiteral("JO20")),
             qPrintable(w->ui().pointerLocator->text()));
    // The picture is drawn for the zoom: Burgundy (350 km south of home) is land, the North Sea (300 km
    // north, 100 km west) is sea.
    const QImage shown = surface->image();
    QCOMPARE(shown.size(), QSize(azimuthalmap::Width, azimuthalmap::Height));
    const auto at = [&](double east, double south) {
        const QPointF p = surface->frame().toPixel(QPointF(east, south));
        return shown.pixelColor(int(p.x()), int(p.y()));
    };
    QCOMPARE(at(60, 350), mapdrawings::Land);
    QCOMPARE(at(-100, -300), mapdrawings::Sea);
}

void TestMapZoom::maximisedReadOut_data()
{
    QTest::addColumn<int>("notches");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QString>("locator");
    QTest::newRow("whole: Greenwich") << 0 << -0.1 << 51.48 << QStringLiteral("IO91");
    QTest::newRow("whole: Sydney") << 0 << 151.2 << -33.87 << QStringLiteral("QF56");
    QTest::newRow("whole: Honolulu") << 0 << -157.86 << 21.31 << QStringLiteral("BL11");
    QTest::newRow("6 notches: Dakar") << 6 << -17.45 << 14.69 << QStringLiteral("IK14");
    QTest::newRow("6 notches: Mecca") << 6 << 39.83 << 21.42 << QStringLiteral("KL91");
    QTest::newRow("6 notches: Sao Tome") << 6 << 6.73 << 0.34 << QStringLiteral("JJ30II");
}

void TestMapZoom::maximisedReadOut()
{
    QFETCH(int, notches);
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(QString, locator);
    MapTestEnv env;
    MapWindow* w = env.open();
    w->showMaximized();
    QTRY_VERIFY(w->isMaximized());
    QTRY_VERIFY(w->width() > 1200);
    MapSurface* surface = w->ui().surface;
    // The map fills the room below the controls; the status line lies below it, inside the window.
    QTRY_COMPARE(surface->geometry(), w->mapArea());
    QCOMPARE(surface->geometry().bottom() + 1, w->ui().statusLine->y());
    QCOMPARE(w->ui().statusLine->geometry().bottom() + 1, w->height());
    QVERIFY(surface->contentsRect().width() > 2 * 794);
    const QPointF middle = QRectF(surface->contentsRect()).center();
    if (notches)
        wheel(surface, middle, notches);
    QCOMPARE(surface->viewport().zoom(), std::pow(MapSurface::ZoomStep, notches));
    pointAtWidget(w, placeOnSurface(surface, longitude, latitude, notches));
    QVERIFY2(w->ui().pointerLocator->text().startsWith(locator), qPrintable(w->ui().pointerLocator->text()));
    // The picture is the surface's size, drawn for it.
    QCOMPARE(surface->image().size(), surface->contentsRect().size());
}

void TestMapZoom::dragMovesTheMap()
{
    MapTestEnv env;
    MapWindow* w = env.open();
    MapSurface* surface = w->ui().surface;
    const QPointF middle = QRectF(surface->contentsRect()).center();
    wheel(surface, middle, 4);
    pointAtWidget(w, middle);
    const QString before = w->ui().pointerLocator->text();
    // Dragged 120 pixels to the right and 40 down, the place that was under the pointer is under it
    // again where the drag ended.
    mouse(surface, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    mouse(surface, QEvent::MouseMove, middle + QPointF(60, 20), Qt::NoButton, Qt::LeftButton);
    mouse(surface, QEvent::MouseMove, middle + QPointF(120, 40), Qt::NoButton, Qt::LeftButton);
    mouse(surface, QEvent::MouseButtonRelease, middle + QPointF(120, 40), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w->ui().pointerLocator->text(), before);
    pointAtWidget(w, middle);
    QVERIFY(w->ui().pointerLocator->text() != before);
    // A click without a drag leaves the map where it is.
    const QRectF view = surface->viewport().view();
    mouse(surface, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    mouse(surface, QEvent::MouseMove, middle + QPointF(1, 1), Qt::NoButton, Qt::LeftButton);
    mouse(surface, QEvent::MouseButtonRelease, middle + QPointF(1, 1), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(surface->viewport().view(), view);
}

void TestMapZoom::keysAndWholeMap()
{
    MapTestEnv env;
    MapWindow* w = env.open();
    MapSurface* surface = w->ui().surface;
    const QImage whole = surface->image();
    QTest::keyClick(surface, Qt::Key_Plus);
    QTest::keyClick(surface, Qt::Key_Plus);
    QCOMPARE(surface->viewport().zoom(), MapSurface::ZoomStep * MapSurface::ZoomStep);
    QTest::keyClick(surface, Qt::Key_Minus);
    QCOMPARE(surface->viewport().zoom(), MapSurface::ZoomStep);
    QTest::keyClick(surface, Qt::Key_Home);
    QCOMPARE(surface->viewport().zoom(), 1.0);
    QCOMPARE(surface->image(), whole);
    // The pop-up menu's entry goes back to the whole map too; the zoom is not kept for the next run.
    wheel(surface, QRectF(surface->contentsRect()).center(), 3);
    auto* entry = w->ui().popupMenu->findChild<QAction*>(QStringLiteral("menuWholeMap"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("Whole map"));
    entry->trigger();
    QCOMPARE(surface->viewport().zoom(), 1.0);
    QCOMPARE(surface->image(), whole);
    wheel(surface, QRectF(surface->contentsRect()).center(), 3);
    env.close();
    MapWindow* again = env.open();
    QCOMPARE(again->ui().surface->viewport().zoom(), 1.0);
}

void TestMapZoom::greylineOnTheZoomedAzimuthalMap()
{
    // The December solstice 2021 at 15:59 UTC on the azimuthal map around JO20 zoomed twice: Spain
    // in the sun keeps its colours, Ukraine at night is darker, on the picture drawn for the zoom.
    MapTestEnv env;
    MapWindow* w = env.open();
    w->view().setGreylineClock([] { return geo::UnixSeconds(1640102340); });
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->showAzimuthalMap();
    MapSurface* surface = w->ui().surface;
    surface->zoomAt(QRectF(surface->contentsRect()).center(), 2);
    auto at = [&](const QImage& image, geo::Position place) {
        const QPointF p = surface->frame().toPixel(w->view().framePosition(place));
        return image.pixelColor(int(p.x()), int(p.y()));
    };
    const geo::Position spain{4, 40}, ukraine{-32, 49}; // west-positive longitude
    const QImage bare = surface->image();
    w->viewOptions().set(MapViewOptions::Option::Greyline, true);
    const QImage shaded = surface->image();
    QCOMPARE(shaded.size(), bare.size());
    QCOMPARE(at(shaded, spain), at(bare, spain));
    QVERIFY(at(shaded, ukraine).lightness() < at(bare, ukraine).lightness() * 0.75);
}

QTEST_MAIN(TestMapZoom)
#include "tst_map_zoom.moc"
