// The built-in world map (data/worldmap.png, drawn by tools/worldmap) must be
// georeferenced the way the locator map reads it: pixel column x is longitude
// -180 + x * 360 / 794 and row y latitude 90 - y * 180 / 407.

#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int Width = 794;
constexpr int Height = 407;

// Colours the drawing script uses (tools/worldmap/make_worldmap_svg.mjs).
const QColor Land(0xec, 0xe3, 0xc4);
const QColor Sea(0xa9, 0xcb, 0xe6);

int columnOf(double lon) { return std::min(Width - 1, static_cast<int>(std::floor((lon + 180.0) * Width / 360.0))); }
int rowOf(double lat) { return std::min(Height - 1, static_cast<int>(std::floor((90.0 - lat) * Height / 180.0))); }

// Largest difference of the three channels.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

QString describe(QColor c) { return c.name(); }

} // namespace

class TestWorldMap : public QObject {
    Q_OBJECT

    QImage m_map;

private slots:
    void initTestCase();
    void pictureCoversTheWholeGlobe();
    void placesHaveTheirSurface_data();
    void placesHaveTheirSurface();
    void fieldBoundariesAreGridLines_data();
    void fieldBoundariesAreGridLines();
};

void TestWorldMap::initTestCase()
{
    QVERIFY(m_map.load(QStringLiteral(KESTRAVA_DATA_DIR "/worldmap.png")));
    m_map = m_map.convertToFormat(QImage::Format_RGB32);
}

void TestWorldMap::pictureCoversTheWholeGlobe()
{
    QCOMPARE(m_map.size(), QSize(Width, Height));
    // The edges are the edges of the globe: the last column is still 180 E
    // minus less than half a degree, the last row 90 S plus less than half.
    QCOMPARE(columnOf(180.0), Width - 1);
    QCOMPARE(rowOf(-90.0), Height - 1);
    QCOMPARE(columnOf(-180.0), 0);
    QCOMPARE(rowOf(90.0), 0);
}

void TestWorldMap::placesHaveTheirSurface_data()
{
    QTest::addColumn<double>("lon"); // east positive
    QTest::addColumn<double>("lat"); // north positive
    QTest::addColumn<bool>("land");

    // Points inside a field, clear of its grid lines, its label and borders.
    QTest::newRow("London IO91") << -0.1 << 51.5 << true;
    QTest::newRow("Blue Mountains near Sydney QF56") << 150.5 << -33.8 << true;
    QTest::newRow("central Australia PG76") << 134.0 << -24.0 << true;
    QTest::newRow("central Africa, Congo basin KI28") << 24.0 << -2.0 << true;
    QTest::newRow("Brazil interior GH48") << -52.0 << -12.0 << true;
    QTest::newRow("Moscow KO85") << 37.6 << 55.75 << true;
    QTest::newRow("Antarctica interior JA25") << 5.0 << -85.0 << true;
    QTest::newRow("Chukotka east of 180 AP25") << -174.3 << 65.4 << true;
    QTest::newRow("mid-Atlantic HL65") << -28.0 << 25.0 << false;
    QTest::newRow("mid-Pacific CI75") << -125.0 << -5.0 << false;
    QTest::newRow("Indian Ocean NG53") << 90.0 << -27.0 << false;
    QTest::newRow("Arctic Ocean near the pole NR78") << 75.0 << 88.0 << false;
}

void TestWorldMap::placesHaveTheirSurface()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(bool, land);

    const QColor expected = land ? Land : Sea;
    const QColor pixel = m_map.pixelColor(columnOf(lon), rowOf(lat));
    QVERIFY2(distance(pixel, expected) <= 8, qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                                            .arg(columnOf(lon))
                                                            .arg(rowOf(lat))
                                                            .arg(describe(pixel), describe(expected))));
}

void TestWorldMap::fieldBoundariesAreGridLines_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("boundary"); // longitude or latitude of the field edge
    QTest::addColumn<double>("along");    // where on the line, in open sea

    QTest::newRow("20 W, between IL and HL") << true << -20.0 << 23.0;
    QTest::newRow("120 W, between CG and DG") << true << -120.0 << -27.0;
    QTest::newRow("Greenwich, between IF and JF") << true << 0.0 << -37.0;
    QTest::newRow("equator, between CI and CJ") << false << 0.0 << -127.0;
    QTest::newRow("30 S, between NF and NG") << false << -30.0 << 92.0;
    QTest::newRow("40 N, between GM and GN") << false << 40.0 << -45.0;
}

void TestWorldMap::fieldBoundariesAreGridLines()
{
    QFETCH(bool, vertical);
    QFETCH(double, boundary);
    QFETCH(double, along);

    const int x = vertical ? columnOf(boundary) : columnOf(along);
    const int y = vertical ? rowOf(along) : rowOf(boundary);
    const int dx = vertical ? 2 : 0;
    const int dy = vertical ? 0 : 2;

    // The line is on the pixel that holds the boundary and is clearly darker
    // than the sea; two pixels off to either side the sea is plain again.
    const QColor line = m_map.pixelColor(x, y);
    QVERIFY2(line.red() < Sea.red() - 30 && line.green() < Sea.green() - 30 && line.blue() < Sea.blue() - 30,
             qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(describe(line))));
    QVERIFY(distance(m_map.pixelColor(x - dx, y - dy), Sea) <= 8);
    QVERIFY(distance(m_map.pixelColor(x + dx, y + dy), Sea) <= 8);
}

QTEST_GUILESS_MAIN(TestWorldMap)
#include "tst_worldmap.moc"
