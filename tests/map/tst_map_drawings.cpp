// What the map's options draw, without the window: the status line's texts, the line file of the
// azimuthal map, the map projections, the azimuthal picture, the greyline and the great-circle path.
#include "geo/distance.h"
#include "geo/number_text.h"
#include "map/azimuthal_land.h"
#include "map/map_drawings.h"
#include "map/map_projection.h"
#include "map/map_readout.h"
#include "map/world_lines.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <cmath>

using namespace mapdrawings;

namespace {

QByteArray builtInBytes()
{
    QFile file(QStringLiteral(":/map/worldlines.bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pixel of a place on a picture with the given frame and projection.
QPoint pixelOf(geo::LatLon place, const MapFrame& frame, const MapProjection& projection)
{
    const QPointF pixel = frame.toPixel(projection.toFrame(place));
    return {static_cast<int>(std::floor(pixel.x())), static_cast<int>(std::floor(pixel.y()))};
}

// Land or sea, whichever of the two colours more of the 7 x 7 pixels around a pixel have: the ground
// under a line or a label.
QColor ground(const QImage& picture, QPoint at)
{
    int land = 0, sea = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor colour = picture.pixelColor(at + QPoint(dx, dy));
            land += colour == Land ? 1 : 0;
            sea += colour == Sea ? 1 : 0;
        }
    }
    return land > sea ? Land : sea > land ? Sea : QColor();
}

double utcOf(const char* isoText)
{
    return static_cast<double>(QDateTime::fromString(QString::fromLatin1(isoText), Qt::ISODate).toSecsSinceEpoch());
}

} // namespace

class TestMapDrawings : public QObject {
    Q_OBJECT
private slots:
    void longPathText_data();
    void longPathText();
    void headingText_data();
    void headingText();
    void builtInLines();
    void damagedLines_data();
    void damagedLines();
    void projections_data();
    void projections();
    void azimuthalPictureFor_data();
    void azimuthalPictureFor();
    void azimuthalLandBetweenExactPlaces_data();
    void azimuthalLandBetweenExactPlaces();
    void greyline_data();
    void greyline();
    void greatCirclePath_data();
    void greatCirclePath();
};

void TestMapDrawings::longPathText_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("text");

    // The statute mile (1.609344 km): 34 177 km are 21 236.6 miles.
    QTest::newRow("JO20 to FN31, the example")
        << QByteArray("JO20") << QByteArray("FN31") << QStringLiteral("Long path: 34 177 Km, 21 236 Miles, 112°");
    QTest::newRow("same square: the whole way round")
        << QByteArray("JO20") << QByteArray("JO20") << QStringLiteral("Long path: 40 000 Km, 24 854 Miles, 180°");
    QTest::newRow("antipodes: both ways alike")
        << QByteArray("JJ00aa") << QByteArray("AI09ax") << QStringLiteral("Long path: 20 000 Km, 12 427 Miles, 180°");
    QTest::newRow("due east on the equator")
        << QByteArray("JJ00") << QByteArray("LJ00") << QStringLiteral("Long path: 35 556 Km, 22 093 Miles, 269°");
}

void TestMapDrawings::longPathText()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, target);
    QFETCH(QString, text);

    geo::LocatorState state;
    state.HomeLocator = home.toStdString();
    state.WorkLocator = target.toStdString();
    geo::CalcDistance(state);
    QCOMPARE(readout::longPathText(static_cast<long long>(geo::ParseSignedNumber(state.DistanceText)),
                                   static_cast<int>(geo::ParseSignedNumber(state.AzimuthText))),
             text);
}

void TestMapDrawings::headingText_data()
{
    QTest::addColumn<int>("azimuth");
    QTest::addColumn<QString>("text");

    QTest::newRow("north-east") << 54 << QStringLiteral("54° (LP 234°)");
    QTest::newRow("north") << 0 << QStringLiteral("0° (LP 180°)");
    QTest::newRow("south") << 180 << QStringLiteral("180° (LP 0°)");
    QTest::newRow("just west of north") << 359 << QStringLiteral("359° (LP 179°)");
}

void TestMapDrawings::headingText()
{
    QFETCH(int, azimuth);
    QFETCH(QString, text);
    QCOMPARE(readout::headingText(azimuth), text);
}

void TestMapDrawings::builtInLines()
{
    const std::optional<WorldLines> lines = parseWorldLines(builtInBytes());
    QVERIFY(lines.has_value());
    // Natural Earth 1:110m as make_vectors.mjs writes it.
    QCOMPARE(lines->land.size(), std::size_t(128));
    QCOMPARE(lines->coastlines.size(), std::size_t(125));
    QCOMPARE(lines->borders.size(), std::size_t(159));
    // Land rings are closed; none crosses the 180° meridian.
    for (const WorldLines::Line& ring : lines->land) {
        QVERIFY(ring.size() >= 4);
        QCOMPARE(ring.front().latitude, ring.back().latitude);
        QCOMPARE(ring.front().longitude, ring.back().longitude);
        for (std::size_t i = 1; i < ring.size(); ++i)
            QVERIFY(std::abs(ring[i].longitude - ring[i - 1].longitude) <= 180);
    }
    QCOMPARE(builtInWorldLines().borders.size(), lines->borders.size());
}

void TestMapDrawings::damagedLines_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray whole = builtInBytes();
    QByteArray unknownKind = whole;
    unknownKind[8] = 9;
    QByteArray hugeCount = whole;
    hugeCount[16] = char(0x7f); // the first line's point count, high byte
    QByteArray offTheGlobe = whole;
    offTheGlobe[18] = char(0x7f); // the first point's longitude, high byte: beyond 325°
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another file") << QByteArray("GIF89a") + whole.mid(6);
    QTest::newRow("cut short") << whole.left(whole.size() - 1);
    QTest::newRow("a byte too many") << whole + QByteArray(1, '\0');
    QTest::newRow("unknown kind of line") << unknownKind;
    QTest::newRow("more points than bytes") << hugeCount;
    QTest::newRow("a point off the globe") << offTheGlobe;
}

void TestMapDrawings::damagedLines()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!parseWorldLines(bytes).has_value());
}

void TestMapDrawings::projections_data()
{
    QTest::addColumn<bool>("azimuthal");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QPointF>("frame");

    QTest::newRow("flat: Greenwich on the equator") << false << 0.0 << 0.0 << QPointF(360, 180);
    QTest::newRow("flat: 73° W 41° N") << false << 41.0 << -73.0 << QPointF(287, 139);
    QTest::newRow("flat: the north-west corner") << false << 90.0 << -180.0 << QPointF(180, 90);
    QTest::newRow("azimuthal: home is the frame's origin") << true << 50.5 << 5.0 << QPointF(0, 0);
    QTest::newRow("azimuthal: east is +x") << true << 33.06712051466897 << 62.54043297611814 << QPointF(5000, 0);
    QTest::newRow("azimuthal: north is -y")
        << true << 90.0 << 5.0 << QPointF(0, -39.5 * M_PI / 180 * geo::earthRadiusKm());
}

void TestMapDrawings::projections()
{
    QFETCH(bool, azimuthal);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QPointF, frame);

    const MapProjection projection = azimuthal ? MapProjection::centredOn({50.5, 5.0}) : MapProjection::flat();
    const QPointF at = projection.toFrame({latitude, longitude});
    QVERIFY2(std::abs(at.x() - frame.x()) < 1e-6 && std::abs(at.y() - frame.y()) < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(at.x()).arg(at.y())));
    const std::optional<geo::LatLon> back = projection.toPlace(frame);
    QVERIFY(back.has_value());
    QVERIFY(geo::centralAngle(*back, {latitude, longitude}) < 1e-9);
    if (azimuthal) // nothing lies beyond the rim
        QVERIFY(!projection.toPlace(QPointF(geo::AzimuthalEquidistant::rimKm() * 1.01, 0)).has_value());
    else // a flat frame goes round the globe
        QVERIFY(geo::centralAngle(*projection.toPlace(frame + QPointF(360, 0)), {latitude, longitude}) < 1e-9);
}

void TestMapDrawings::azimuthalPictureFor_data()
{
    QTest::addColumn<double>("homeLatitude");
    QTest::addColumn<double>("homeLongitude");

    QTest::newRow("JO20") << 50.5 << 5.0;
    QTest::newRow("north pole") << 90.0 << 0.0;
    QTest::newRow("south pole") << -90.0 << 0.0;
    QTest::newRow("antipode of JO20") << -50.5 << -175.0;
}

void TestMapDrawings::azimuthalPictureFor()
{
    QFETCH(double, homeLatitude);
    QFETCH(double, homeLongitude);

    const geo::LatLon home{homeLatitude, homeLongitude};
    const QImage picture = azimuthalPicture(home, QStringLiteral("TEST"));
    QCOMPARE(picture.size(), QSize(azimuthalmap::Width, azimuthalmap::Height));
    const MapFrame frame = azimuthalmap::frame();
    const MapProjection projection = MapProjection::centredOn(home);
    // Known land and sea wherever they stand on this map: the middle of Algeria, of Siberia and of
    // Antarctica; the middle of the Pacific, of the Indian Ocean and of the North Atlantic.
    for (const geo::LatLon land : {geo::LatLon{28, 3}, geo::LatLon{65, 100}, geo::LatLon{-80, 60}}) {
        if (geo::centralAngle(land, home) > 170)
            continue; // squeezed against the rim
        QCOMPARE(ground(picture, pixelOf(land, frame, projection)), Land);
    }
    for (const geo::LatLon sea : {geo::LatLon{5, -130}, geo::LatLon{-20, 80}, geo::LatLon{35, -40}}) {
        if (geo::centralAngle(sea, home) > 170)
            continue;
        QCOMPARE(ground(picture, pixelOf(sea, frame, projection)), Sea);
    }
    // The disc's frame: kilometres, the rim half the circumference from the centre.
    QCOMPARE(frame.toPixel(QPointF(0, 0)), QPointF(azimuthalmap::CentreX, azimuthalmap::CentreY));
    QVERIFY(std::abs(frame.toPixel(QPointF(geo::AzimuthalEquidistant::rimKm(), 0)).x() -
                     (azimuthalmap::CentreX + azimuthalmap::RimPixels)) < 1e-9);
    // Outside the disc, the corners are neither land nor sea.
    QVERIFY(picture.pixelColor(2, azimuthalmap::Height - 3) != Sea);
    QVERIFY(picture.pixelColor(2, azimuthalmap::Height - 3) != Land);
}

void TestMapDrawings::azimuthalLandBetweenExactPlaces_data()
{
    QTest::addColumn<double>("homeLatitude");
    QTest::addColumn<double>("homeLongitude");
    QTest::addColumn<QRectF>("view"); // the part shown, in pixels of the map's own picture
    QTest::addColumn<QSize>("pixels");

    const QRectF whole(0, 0, azimuthalmap::Width, azimuthalmap::Height);
    // A full-screen map shows the whole disc at 1.6 times; zoomed, the north pole off the middle.
    QTest::newRow("JO20, whole map on a full screen")
        << 52.5 << 13.0 << QRectF(-201.75, 0, 1197.5, 600) << QSize(1916, 960);
    QTest::newRow("JO20, zoomed 2.5 times") << 52.5 << 13.0 << QRectF(157.5, 180, 479, 240) << QSize(1916, 960);
    QTest::newRow("JO20, zoomed 24 times round the north pole")
        << 52.5 << 13.0 << QRectF(377, 228, 40, 20) << QSize(1916, 960);
    QTest::newRow("across the 180th meridian") << -17.8 << 178.0 << QRectF(300, 200, 200, 100) << QSize(1600, 800);
    QTest::newRow("north pole, its own picture")
        << 90.0 << 0.0 << whole << QSize(azimuthalmap::Width, azimuthalmap::Height);
    QTest::newRow("south pole at 200 %") << -90.0 << 0.0 << whole
                                         << QSize(2 * azimuthalmap::Width, 2 * azimuthalmap::Height);
    QTest::newRow("QF56, the rim near Europe") << -33.9 << 151.2 << QRectF(100, 150, 300, 300) << QSize(1200, 1200);
}

void TestMapDrawings::azimuthalLandBetweenExactPlaces()
{
    // The land and sea of the map, its places taken between exact ones, against every pixel's place
    // worked out exactly: apart only where a place lies within a few thousandths of a mask cell of the
    // cell's edge, at most one pixel in ten thousand.
    QFETCH(double, homeLatitude);
    QFETCH(double, homeLongitude);
    QFETCH(QRectF, view);
    QFETCH(QSize, pixels);

    const geo::LatLon home{homeLatitude, homeLongitude};
    const MapFrame whole = azimuthalmap::frame();
    const double kmX = whole.width() / azimuthalmap::Width, kmY = whole.height() / azimuthalmap::Height;
    const MapFrame frame(whole.left() + view.left() * kmX, whole.top() + view.top() * kmY, view.width() * kmX,
                         view.height() * kmY, pixels);
    QImage between(pixels, QImage::Format_RGB32), exact(pixels, QImage::Format_RGB32);
    between.fill(Qt::black);
    exact.fill(Qt::black);
    azimuthalland::fill(between, frame, home, Sea.rgb(), Land.rgb());
    azimuthalland::fill(exact, frame, home, Sea.rgb(), Land.rgb(), true);
    qint64 apart = 0, land = 0, sea = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(between.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(exact.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            apart += a[x] != b[x] ? 1 : 0;
            land += b[x] == Land.rgb() ? 1 : 0;
            sea += b[x] == Sea.rgb() ? 1 : 0;
        }
    }
    QVERIFY2(land > 0 && sea > 0, "the view shows coasts");
    QVERIFY2(double(apart) <= 1e-4 * double(land + sea),
             qPrintable(QStringLiteral("%1 of %2 pixels apart").arg(apart).arg(land + sea)));
}

void TestMapDrawings::greyline_data()
{
    QTest::addColumn<bool>("azimuthal");
    QTest::addColumn<QRectF>("frameRect"); // left, top, width, height
    QTest::addColumn<QSize>("pixels");

    QTest::newRow("world map") << false << QRectF(180, 90, 360, 180) << QSize(794, 407);
    QTest::newRow("Europe user map") << false << QRectF(330, 108, 75, 40) << QSize(900, 480);
    QTest::newRow("azimuthal map on JO20") << true << QRectF() << QSize(azimuthalmap::Width, azimuthalmap::Height);
}

void TestMapDrawings::greyline()
{
    QFETCH(bool, azimuthal);
    QFETCH(QRectF, frameRect);
    QFETCH(QSize, pixels);

    const MapFrame frame = azimuthal
                               ? azimuthalmap::frame()
                               : MapFrame(frameRect.x(), frameRect.y(), frameRect.width(), frameRect.height(), pixels);
    const MapProjection projection = azimuthal ? MapProjection::centredOn({50.5, 5.0}) : MapProjection::flat();
    QImage picture(pixels, QImage::Format_RGB32);
    const QColor plain(200, 200, 200);
    picture.fill(plain);

    // The December solstice 2021 at 15:59 UTC: the sun over 23.4° S 60.2° W; 11.6° high at Gibraltar,
    // 3.3° below the horizon in Belgium (civil twilight), 16.5° below over the Black Sea.
    const geo::SunPosition sun = geo::sunAt(utcOf("2021-12-21T15:59:00Z"));
    drawGreyline(picture, frame, projection, sun);

    auto brightness = [&](geo::LatLon place) {
        const QPoint at = pixelOf(place, frame, projection);
        return picture.rect().contains(at) ? picture.pixelColor(at).red() : -1;
    };
    const int day = brightness({36, -6});
    const int twilight = brightness({50, 5});
    const int night = brightness({45, 30});
    QCOMPARE(day, plain.red());
    QVERIFY2(0 < night && night < twilight && twilight < day,
             qPrintable(QStringLiteral("%1 %2 %3").arg(night).arg(twilight).arg(day)));
}

void TestMapDrawings::greatCirclePath_data()
{
    QTest::addColumn<bool>("azimuthal");
    QTest::addColumn<double>("targetLatitude");
    QTest::addColumn<double>("targetLongitude");
    QTest::addColumn<int>("shortPieces");
    QTest::addColumn<int>("longPieces");

    QTest::newRow("flat: to New York, the long way across 180°") << false << 41.5 << -73.0 << 1 << 2;
    QTest::newRow("flat: to Japan, the long way across 180°") << false << 35.5 << 139.0 << 1 << 2;
    QTest::newRow("azimuthal: to New York, the long way out through the rim") << true << 41.5 << -73.0 << 1 << 2;
}

void TestMapDrawings::greatCirclePath()
{
    QFETCH(bool, azimuthal);
    QFETCH(double, targetLatitude);
    QFETCH(double, targetLongitude);
    QFETCH(int, shortPieces);
    QFETCH(int, longPieces);

    const geo::LatLon home{50.5, 5.0}, target{targetLatitude, targetLongitude};
    const MapProjection projection = azimuthal ? MapProjection::centredOn(home) : MapProjection::flat();
    const PathLines paths = greatCirclePaths(home, target, projection);
    QCOMPARE(paths.shortPath.size(), shortPieces);
    QCOMPARE(paths.longPath.size(), longPieces);
    // Both leave home and reach the target.
    for (const QList<QPolygonF>* path : {&paths.shortPath, &paths.longPath}) {
        QCOMPARE(path->first().first(), projection.toFrame(home));
        const QPointF end = path->last().last(), expected = projection.toFrame(target);
        QVERIFY(std::abs(end.x() - expected.x()) < 1e-6 && std::abs(end.y() - expected.y()) < 1e-6);
    }
    if (azimuthal) {
        // The short path is the straight line from the centre: every point on the target's bearing.
        const QPointF to = projection.toFrame(target);
        for (const QPointF& p : paths.shortPath.first())
            QVERIFY(std::abs(p.x() * to.y() - p.y() * to.x()) < 1e-3 * std::hypot(to.x(), to.y()));
    }
    // Drawn on a picture, the dotted long path and the solid short path both leave marks.
    const MapFrame frame = azimuthal ? azimuthalmap::frame() : MapFrame(180, 90, 360, 180, QSize(794, 407));
    QImage picture(frame.pixels(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    drawFrameLines(picture, frame, paths.longPath, Qt::black, 1.5, true, !azimuthal);
    const QPoint middle = pixelOf(geo::greatCirclePoints(home, target, true, 1.0).at(100), frame, projection);
    bool marked = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            marked = marked || picture.pixelColor(middle + QPoint(dx, dy)) != QColor(Qt::white);
    QVERIFY(marked);
}

QTEST_MAIN(TestMapDrawings)
#include "tst_map_drawings.moc"
