// The land's fill against QPainter's own antialiased odd-even fill of the same rings: both give the
// same pixels within a level or two of the colour, also where the rings cross the picture's borders,
// overlap or hold holes, and nothing lands on pixels that are not the ground colour.
#include "map/area_fill.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const QRgb Ground = qRgb(0xa9, 0xcb, 0xe6);
const QRgb Fill = qRgb(0xec, 0xe3, 0xc4);
const QRgb Other = qRgb(0xf4, 0xf2, 0xec);

// A regular polygon of `corners` corners around `centre`, turned by `turn` radians.
QPolygonF polygon(QPointF centre, double radius, int corners, double turn = 0.3)
{
    QPolygonF ring;
    for (int i = 0; i < corners; ++i) {
        const double angle = turn + 2 * M_PI * i / corners;
        ring << centre + radius * QPointF(std::cos(angle), std::sin(angle));
    }
    return ring;
}

QImage ground(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Ground);
    return picture;
}

// The rings as QPainter fills them under the odd-even rule.
QPainterPath oddEvenPath(const std::vector<QPolygonF>& rings)
{
    QPainterPath path;
    for (const QPolygonF& ring : rings)
        path.addPolygon(ring);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

class TestAreaFill : public QObject {
    Q_OBJECT
private slots:
    void likeQPainter_data();
    void likeQPainter();
    void onlyOnTheGround();
    void withItsGround();
};

void TestAreaFill::likeQPainter_data()
{
    QTest::addColumn<std::vector<QPolygonF>>("rings");
    const QPolygonF sliver{{10.2, 10.7}, {180.6, 14.1}, {11.3, 12.9}};
    QTest::newRow("many-sided, on fractional positions") << std::vector<QPolygonF>{polygon({100.4, 60.7}, 41.3, 37)};
    QTest::newRow("thin sliver, steep and flat edges")
        << std::vector<QPolygonF>{sliver, {{150.5, 5.2}, {152.1, 115.8}, {150.9, 116.3}}};
    QTest::newRow("a ring with a hole") << std::vector<QPolygonF>{polygon({100, 60}, 50, 9), polygon({97, 63}, 20, 7)};
    QTest::newRow("overlapping rings cancel")
        << std::vector<QPolygonF>{polygon({80, 60}, 40, 12), polygon({120, 60}, 40, 12, 1.1)};
    QTest::newRow("across every border") << std::vector<QPolygonF>{
        {{-50.5, -30.3}, {260.2, 20.4}, {230.7, 160.9}, {-20.1, 140.2}, {60.6, 60.1}}};
    QTest::newRow("wholly outside") << std::vector<QPolygonF>{polygon({-300, 60}, 40, 5), polygon({100, 500}, 40, 6)};
    QTest::newRow("left of the picture, rows across") << std::vector<QPolygonF>{
        {{-80.3, 20.2}, {-10.7, 25.5}, {-12.2, 90.9}, {-70.4, 100.1}}, polygon({30.2, 60.6}, 12.5, 6)};
}

void TestAreaFill::likeQPainter()
{
    QFETCH(std::vector<QPolygonF>, rings);
    const QSize size(200, 120);
    QImage painted = ground(size), filled = ground(size);
    const QPainterPath path = oddEvenPath(rings);
    {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, QColor(Fill));
    }
    areafill::fillOddEven(filled, rings, Fill, Ground);
    QVERIFY2(largestDifference(painted, filled) <= 3,
             qPrintable(QStringLiteral("largest difference %1").arg(largestDifference(painted, filled))));
    // The same share of the picture is the fill's colour.
    qsizetype paintedFull = 0, filledFull = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            paintedFull += painted.pixel(x, y) == Fill ? 1 : 0;
            filledFull += filled.pixel(x, y) == Fill ? 1 : 0;
        }
    QVERIFY(std::abs(paintedFull - filledFull) <= paintedFull / 50 + 2);
}

void TestAreaFill::onlyOnTheGround()
{
    // Beside the ground (the sea) lies another colour (beyond the world's edge): it stays as it is.
    QImage picture = ground(QSize(100, 60));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 30; ++x)
            picture.setPixel(x, y, Other);
    areafill::fillOddEven(picture, {polygon({40, 30}, 25, 16)}, Fill, Ground);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 30; ++x)
            QCOMPARE(picture.pixel(x, y), Other);
    QCOMPARE(picture.pixel(40, 30), Fill);
    QCOMPARE(picture.pixel(90, 5), Ground);
}

void TestAreaFill::withItsGround()
{
    // A picture big enough to be shared among threads, its ground painted as the fill goes: the same
    // as the ground painted first and the fill then, and as QPainter gives it.
    const QSize size(1200, 700);
    const QRect area(97, 0, 1003, 700);
    std::vector<QPolygonF> rings;
    rings.reserve(41);
    for (int i = 0; i < 40; ++i)
        rings.push_back(polygon(QPointF(60 + 29.3 * i, 40 + 16.1 * i), 35.5 + i % 7, 5 + i % 9, 0.1 * i));
    rings.push_back(polygon({600.5, 350.5}, 330, 200));
    QImage together(size, QImage::Format_RGB32);
    together.fill(Qt::black);
    areafill::fillOddEven(together, rings, Fill, areafill::Ground{area, Ground, Other});

    QImage first(size, QImage::Format_RGB32), painted(size, QImage::Format_RGB32);
    for (QImage* picture : {&first, &painted}) {
        picture->fill(Other);
        QPainter(picture).fillRect(area, QColor(Ground));
    }
    areafill::fillOddEven(first, rings, Fill, Ground);
    QCOMPARE(together, first);
    const QPainterPath path = oddEvenPath(rings);
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    painter.fillPath(path, QColor(Fill));
    painter.end();
    QVERIFY(largestDifference(painted, together) <= 3);
    QCOMPARE(together.pixel(10, 350), Other);
    QCOMPARE(together.pixel(1150, 10), Other);
}

QTEST_GUILESS_MAIN(TestAreaFill)
#include "tst_area_fill.moc"
