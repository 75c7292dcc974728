// The sample user maps in data/Maps (drawn by tools/worldmap/make_usermaps.sh) must be georeferenced as
// their calibration files say: the frame values of the file put every place on its own pixel.
#include "map/map_files.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdlib>

namespace {

// Colours of the drawing script (tools/worldmap/make_usermap_svg.mjs), as on the world map.
const QColor Land(0xec, 0xe3, 0xc4);
const QColor Sea(0xa9, 0xcb, 0xe6);

QString mapPath(const QString& name) { return QStringLiteral(KESTRAVA_DATA_DIR "/Maps/") + name; }

// The largest difference in one channel, not the sum: (236, 227, 196) against (230, 229, 196)
// gives 6.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The pixel holding a place (east and north positive) by the calibration's frame values.
QPoint pixelOf(const MapCalibration& c, QSize size, double lon, double lat)
{
    // The frame counts degrees eastward from 360 W and southward from 180 N, so both values grow
    // in the direction of the pixels. 30 W becomes 330 and 72 N becomes 108, the left and top of
    // the Europe map.
    const double frameX = 360.0 + lon;
    const double frameY = 180.0 - lat;
    // On the Europe map, 2.5 E 48.2 N is 32.5 degrees from the left and 23.8 from the top, which
    // gives 32.5 * 900 / 75 = 390 and 23.8 * 480 / 40 = 285.6, so pixel (390, 285). Rounding down
    // keeps a place just outside the left or top edge at -1, where a plain cast would move it to
    // 0.
    return {int(std::floor((frameX - c.left) * size.width() / c.width)),
            int(std::floor((frameY - c.top) * size.height() / c.height))};
}

} // namespace

// calibration() compares the numbers read from the files; the other two tests use those numbers to
// find pixels, so a shifted picture shows up as a wrong colour even when its numbers are as
// expected.
class TestUserMaps : public QObject {
    Q_OBJECT
private slots:
    void calibration_data();
    void calibration();
    void placesHaveTheirSurface_data();
    void placesHaveTheirSurface();
    void fieldBoundariesAreGridLines_data();
    void fieldBoundariesAreGridLines();
};

void TestUserMaps::calibration_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<double>>("frame"); // left, top, height, width: lines 3, 5, 7, 9
    QTest::addColumn<QString>("description");
    // The frame follows from the borders: 360 - 30 = 330, 180 - 72 = 108, 72 - 32 = 40 high and 30
    // + 45 = 75 wide. At 900 x 480 pixels that is 12 pixels to a degree both ways.
    QTest::newRow("Europe, 30 W to 45 E, 72 N to 32 N")
        << "europe.gif" << QSize(900, 480) << QList<double>{330, 108, 40, 75} << "Europe";
    // Here the same sums give 190, 105, 60 and 120, and 8 pixels to a degree.
    QTest::newRow("North America, 170 W to 50 W, 75 N to 15 N")
        << "namerica.gif" << QSize(960, 480) << QList<double>{190, 105, 60, 120} << "North America";
}

void TestUserMaps::calibration()
{
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(QList<double>, frame);
    QFETCH(QString, description);

    QImage image;
    QVERIFY(image.load(mapPath(picture)));
    QCOMPARE(image.size(), size);
    // The path of the picture is passed, not that of a calibration file; readCalibration() gets
    // from one to the other.
    const CalibrationRead read = mapfiles::readCalibration(mapPath(picture));
    QCOMPARE(read.error, 0);
    const MapCalibration& c = read.calibration;
    QCOMPARE(QList<double>({c.left, c.top, c.height, c.width}), frame);
    QCOMPARE(c.description, description);
    QVERIFY(!c.usesWorldFrame());
    // A plate carree section with as many pixels to a degree of longitude as to one of latitude.
    QCOMPARE(size.width() / c.width, size.height() / c.height);
}

void TestUserMaps::placesHaveTheirSurface_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("lon"); // east positive
    QTest::addColumn<double>("lat"); // north positive
    QTest::addColumn<bool>("land");

    // Points clear of grid lines, labels, coasts and borders.
    QTest::newRow("Europe: south of London, IO91") << "europe.gif" << -0.5 << 51.2 << true;
    // Square lines run at even longitudes and whole latitudes. 2.5 E is half a degree, or 6
    // pixels, from the line at 2 E, and 48.2 N is 2.4 pixels from the one at 48 N; new points need
    // a similar distance.
    QTest::newRow("Europe: Paris region, JN18") << "europe.gif" << 2.5 << 48.2 << true;
    QTest::newRow("Europe: Madrid, IN80") << "europe.gif" << -3.5 << 40.2 << true;
    QTest::newRow("Europe: Moscow, KO85") << "europe.gif" << 37.5 << 55.2 << true;
    QTest::newRow("Europe: Iceland interior, HP84") << "europe.gif" << -18.5 << 64.7 << true;
    QTest::newRow("Europe: North Sea, JO06") << "europe.gif" << 1.5 << 56.2 << false;
    QTest::newRow("Europe: Bay of Biscay, IN85") << "europe.gif" << -5.5 << 45.2 << false;
    QTest::newRow("Europe: western Mediterranean, JM08") << "europe.gif" << 5.5 << 38.7 << false;
    QTest::newRow("Europe: Atlantic, HN50") << "europe.gif" << -19.5 << 40.2 << false;
    QTest::newRow("North America: Kansas, EM18") << "namerica.gif" << -97.5 << 38.3 << true;
    QTest::newRow("North America: Pennsylvania, FN10") << "namerica.gif" << -77.5 << 40.7 << true;
    QTest::newRow("North America: Great Plains, DN95") << "namerica.gif" << -100.5 << 45.7 << true;
    QTest::newRow("North America: Hudson Bay, EP70") << "namerica.gif" << -85.5 << 60.7 << false;
    QTest::newRow("North America: Pacific, CM50") << "namerica.gif" << -139.5 << 30.7 << false;
    QTest::newRow("North America: Gulf of Mexico, EL95") << "namerica.gif" << -90.5 << 25.7 << false;
}

void TestUserMaps::placesHaveTheirSurface()
{
    QFETCH(QString, picture);
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(bool, land);

    QImage image;
    QVERIFY(image.load(mapPath(picture)));
    // A GIF loads as indices into a colour table; after this each pixel holds its colour itself.
    image = image.convertToFormat(QImage::Format_RGB32);
    const QPoint p = pixelOf(mapfiles::readCalibration(mapPath(picture)).calibration, image.size(), lon, lat);
    const QColor expected = land ? Land : Sea;
    const QColor pixel = image.pixelColor(p);
    // Land and Sea are 67 apart by this measure (red 236 against 169), so no pixel can be within 8
    // of both.
    QVERIFY2(distance(pixel, expected) <= 8, qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                                            .arg(p.x())
                                                            .arg(p.y())
                                                            .arg(pixel.name(), expected.name())));
}

void TestUserMaps::fieldBoundariesAreGridLines_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("boundary"); // longitude or latitude of the field edge
    QTest::addColumn<double>("along");    // where on the line, in open sea, clear of the square lines

    // The boundary falls on a pixel edge: 30 degrees from the left at 12 pixels each is column
    // 360, and 55.1 N lies in row 202, just above the square line at row 204.
    QTest::newRow("Europe: Greenwich, between IO and JO") << "europe.gif" << true << 0.0 << 55.1;
    QTest::newRow("Europe: 40 N, between JM and JN") << "europe.gif" << false << 40.0 << 5.0;
    QTest::newRow("North America: 140 W, between CM and DM") << "namerica.gif" << true << -140.0 << 30.5;
    QTest::newRow("North America: 20 N, between CK and CL") << "namerica.gif" << false << 20.0 << -125.0;
}

void TestUserMaps::fieldBoundariesAreGridLines()
{
    QFETCH(QString, picture);
    QFETCH(bool, vertical);
    QFETCH(double, boundary);
    QFETCH(double, along);

    QImage image;
    QVERIFY(image.load(mapPath(picture)));
    image = image.convertToFormat(QImage::Format_RGB32);
    const MapCalibration c = mapfiles::readCalibration(mapPath(picture)).calibration;
    // pixelOf() takes the longitude first, so the two values change places for a horizontal line.
    const QPoint p = vertical ? pixelOf(c, image.size(), boundary, along) : pixelOf(c, image.size(), along, boundary);
    // The step goes across the line, sideways for a vertical one and down for a horizontal one.
    const QPoint off = vertical ? QPoint(2, 0) : QPoint(0, 2);
    const QColor line = image.pixelColor(p);
    // All three channels must be clearly darker than the sea, below 139, 173 and 200, so a mere
    // change of tint does not pass as a line.
    QVERIFY2(line.red() < Sea.red() - 30 && line.green() < Sea.green() - 30 && line.blue() < Sea.blue() - 30,
             qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(p.x()).arg(p.y()).arg(line.name())));
    // Sea two pixels away on both sides shows that the dark pixel belongs to a thin line, at most
    // three pixels wide, and not to a dark area or a line further off.
    QVERIFY(distance(image.pixelColor(p - off), Sea) <= 8);
    QVERIFY(distance(image.pixelColor(p + off), Sea) <= 8);
}

// QImage and QColor work without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TestUserMaps)
#include "tst_usermaps.moc"
