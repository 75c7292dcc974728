// The locator map on a screen of device pixel ratio 2 (a 1920 x 1080 screen at 200 %): the world map
// drawn at the screen's pixels from the program's lines, user maps scaled smoothly, and the read-out,
// copy and drawings at the screen's pixels.
#include "map/map_drawings.h"
#include "map/map_surface.h"
#include "map/map_window.h"
#include "map/world_map_painter.h"
#include "map_places.h"
#include "map_test_env.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

QImage builtInWorldMap() { return QImage(QStringLiteral(":/map/worldmap.png")).convertToFormat(QImage::Format_RGB32); }

// How sharp a picture's edges are: the mean of the largest 2 % of the brightness steps between
// neighbouring pixels (across and down). A sharp edge steps its whole contrast from one pixel to the
// next; a picture scaled up spreads the same step over two pixels, each half as high.
double edgeSharpness(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> steps;
    steps.reserve(std::size_t(grey.width()) * std::size_t(grey.height()) * 2);
    for (int y = 0; y + 1 < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        const uchar* below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < grey.width(); ++x) {
            steps.push_back(std::abs(row[x + 1] - row[x]));
            steps.push_back(std::abs(below[x] - row[x]));
        }
    }
    const auto top = steps.size() / 50;
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(top), steps.end(), std::greater<>());
    double sum = 0;
    for (std::size_t i = 0; i < top; ++i)
        sum += steps[i];
    return sum / double(top);
}

bool nearColour(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

} // namespace

class TestMapScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void worldMapHasTheScreensDetail();
    void drawnWorldMapIsTheBuiltInMap();
    void readOutAtTheScreensPixels_data();
    void readOutAtTheScreensPixels();
    void copyGivesTheMapAsShown();
    void userMapScaledSmoothly();
    void drawingsAtTheScreensPixels();
    void movedToAScreenAt1x();
    void buttonPicturesAtTheScreensPixels();
};

void TestMapScreen::initTestCase()
{
    // The test's screen is one of 200 %: the whole file is about it.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestMapScreen::worldMapHasTheScreensDetail()
{
    MapTestEnv env;
    MapWindow* w = env.open();
    const QImage shown = w->ui().surface->image();
    QCOMPARE(shown.size(), QSize(2 * worldmappainter::Width, 2 * worldmappainter::Height));
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    QCOMPARE(w->ui().surface->pictureSize(), QSize(worldmappainter::Width, worldmappainter::Height));

    // Against the 1x picture scaled up to the same pixels, as a screen at 200 % would show it.
    const QImage scaledUp = builtInWorldMap().scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double drawn = edgeSharpness(shown), blurred = edgeSharpness(scaledUp);
    qInfo("edge steps: %.1f drawn at 2x, %.1f the 1x picture scaled up", drawn, blurred);
    QVERIFY2(drawn > 1.5 * blurred,
             qPrintable(QStringLiteral("edge steps %1 drawn, %2 scaled up").arg(drawn).arg(blurred)));
}

void TestMapScreen::drawnWorldMapIsTheBuiltInMap()
{
    // The drawing at 2x, brought back to 1x, has land and sea where the built-in picture has them and
    // the grid lines on the same pixel columns.
    const QImage builtIn = builtInWorldMap();
    QImage drawn = worldmappainter::draw(builtIn.size(), 2.0);
    QCOMPARE(drawn.size(), builtIn.size() * 2);
    const QImage back = drawn.scaled(builtIn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each pixel that is plain land or plain sea on the built-in picture is nearer to the same of the
    // two on the drawing (the lines are Natural Earth's at two scales: the coasts differ a little).
    qsizetype classified = 0, agree = 0;
    const auto distance = [](QRgb pixel, const QColor& colour) {
        return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue());
    };
    for (int y = 0; y < builtIn.height(); ++y) {
        for (int x = 0; x < builtIn.width(); ++x) {
            const QRgb a = builtIn.pixel(x, y), b = back.pixel(x, y);
            const bool land = nearColour(a, mapdrawings::Land, 4), sea = nearColour(a, mapdrawings::Sea, 4);
            if (!land && !sea)
                continue;
            ++classified;
            const bool drawnLand = distance(b, mapdrawings::Land) < distance(b, mapdrawings::Sea);
            agree += drawnLand == land ? 1 : 0;
        }
    }
    QVERIFY(classified > builtIn.width() * builtIn.height() / 2);
    QVERIFY2(agree > classified * 98 / 100, qPrintable(QStringLiteral("%1 of %2 agree").arg(agree).arg(classified)));

    // The grid line of 0° (the boundary of fields I and J) lies on the built-in picture's column 397:
    // on the drawing it covers device columns 794 and 795, and darkens them against their neighbours.
    const int row = 2 * 150 + 1;
    const auto brightness = [&](int x) { return qGray(drawn.pixel(x, row)); };
    QVERIFY(brightness(794) < brightness(792) - 20);
    QVERIFY(brightness(795) < brightness(797) - 20);
}

void TestMapScreen::readOutAtTheScreensPixels_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QString>("locator");
    QTest::newRow("Greenwich") << -0.1 << 51.48 << QStringLiteral("IO91");
    QTest::newRow("Sydney") << 151.2 << -33.87 << QStringLiteral("QF56");
    QTest::newRow("Honolulu") << -157.86 << 21.31 << QStringLiteral("BL11");
    QTest::newRow("Ushuaia") << -68.3 << -54.8 << QStringLiteral("FD55");
}

void TestMapScreen::readOutAtTheScreensPixels()
{
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(QString, locator);
    MapTestEnv env;
    MapWindow* w = env.open();
    pointAtPlace(w, longitude, latitude);
    QVERIFY2(w->ui().pointerLocator->text().startsWith(locator), qPrintable(w->ui().pointerLocator->text()));
}

void TestMapScreen::copyGivesTheMapAsShown()
{
    MapTestEnv env;
    MapWindow* w = env.open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    w->copyMapPicture();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied.size(), w->ui().surface->image().size());
    QCOMPARE(copied.size(), QSize(2 * worldmappainter::Width, 2 * worldmappainter::Height));
    const QImage shown = w->ui().surface->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied.pixel(800, 300), shown.pixel(800, 300));
}

void TestMapScreen::userMapScaledSmoothly()
{
    MapTestEnv env;
    QDir(env.dir.path()).mkdir(QStringLiteral("Maps"));
    env.copyData(QStringLiteral("Maps/europe.gif"));
    env.copyData(QStringLiteral("Maps/europe.ini"));
    env.context.values.CurrentMap = env.path(QStringLiteral("Maps/europe.gif"));
    MapWindow* w = env.open();
    w->ui().userOption->setChecked(true);
    w->loadUserMap();
    const QImage gif(env.path(QStringLiteral("Maps/europe.gif")));
    const QImage shown = w->ui().surface->image();
    QCOMPARE(w->ui().surface->pictureSize(), gif.size());
    QCOMPARE(shown.size(), gif.size() * 2);
    // A GIF has at most 256 colours; scaled smoothly, its edges take the colours in between.
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 3) {
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, y));
    }
    QVERIFY2(colours.size() > 1000, qPrintable(QString::number(colours.size())));
    // The read-out still names the place under the pointer.
    pointAtPlace(w, 2.35, 48.86);
    QVERIFY2(w->ui().pointerLocator->text().startsWith(QStringLiteral("JN18")),
             qPrintable(w->ui().pointerLocator->text()));
}

void TestMapScreen::drawingsAtTheScreensPixels()
{
    // A line drawn on the surface is as wide as a surface pixel, two of the picture's pixels, and lies
    // where the frame puts it.
    MapTestEnv env;
    MapWindow* w = env.open();
    MapSurface* surface = w->ui().surface;
    const QColor colour(255, 0, 0);
    const double y = 180 - 45.0; // 45° N, a parallel
    surface->drawLine(QPointF(360 - 100, y), QPointF(360 + 100, y), colour);
    const QImage shown = surface->image();
    const int column = 2 * 397;
    QList<int> red;
    for (int row = 0; row < shown.height(); ++row) {
        if (shown.pixelColor(column, row) == colour)
            red << row;
    }
    // Two rows of the picture, next to each other, around the line's place (the surface draws a line
    // through the centres of the pixels that hold its ends).
    QCOMPARE(red.size(), 2);
    QCOMPARE(red.at(1), red.at(0) + 1);
    const double middle = 2 * (surface->frame().toPixel(QPointF(360, y)).y() + 0.5);
    QVERIFY2(std::abs(red.at(0) + 1 - middle) <= 1,
             qPrintable(QStringLiteral("rows %1, %2 for %3").arg(red.at(0)).arg(red.at(1)).arg(middle)));
}

void TestMapScreen::movedToAScreenAt1x()
{
    // Moved to the screen beside, at 100 %, the world map is the built-in picture again, pixel for
    // pixel, with Calculate's drawings; and back at 200 % it is drawn at the screen's pixels again.
    MapTestEnv env;
    MapWindow* w = env.open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    const qsizetype drawings = w->ui().surface->drawCalls().size();
    QScreen* beside = QGuiApplication::screens().at(1);
    QCOMPARE(beside->devicePixelRatio(), 1.0);
    w->setScreen(beside);
    w->move(beside->availableGeometry().topLeft() + QPoint(40, 40));
    QTRY_COMPARE(w->ui().surface->image().devicePixelRatio(), 1.0);
    QCOMPARE(w->ui().surface->image().size(), QSize(worldmappainter::Width, worldmappainter::Height));
    QCOMPARE(w->ui().surface->drawCalls().size(), drawings);
    w->resetMap();
    QCOMPARE(w->ui().surface->image(), builtInWorldMap());
    w->setScreen(QGuiApplication::primaryScreen());
    w->move(QPoint(40, 40));
    QTRY_COMPARE(w->ui().surface->image().devicePixelRatio(), 2.0);
    QCOMPARE(w->ui().surface->image().size(), 2 * QSize(worldmappainter::Width, worldmappainter::Height));
}

void TestMapScreen::buttonPicturesAtTheScreensPixels()
{
    // Every button's picture (the style's and the waste bin the program draws itself) and the logo
    // have as many pixels as the screen shows them with.
    MapTestEnv env;
    MapWindow* w = env.open();
    int pictures = 0;
    for (const QPushButton* button : w->findChildren<QPushButton*>()) {
        if (button->icon().isNull())
            continue;
        ++pictures;
        const QPixmap picture = button->icon().pixmap(button->iconSize(), 2.0);
        QVERIFY2(std::max(picture.width(), picture.height()) >= 2 * button->iconSize().width(),
                 qPrintable(button->objectName()));
        QCOMPARE(picture.devicePixelRatio(), 2.0);
    }
    QCOMPARE(pictures, 12); // the twelve picture buttons, Select User Maps among them
    const QPixmap logo = w->ui().logo->pixmap();
    QCOMPARE(logo.devicePixelRatio(), 2.0);
    QCOMPARE(logo.size(), w->ui().logo->size() * 2);
}

QTEST_MAIN(TestMapScreen)
#include "tst_map_screen.moc"
