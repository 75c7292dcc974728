// User maps in the locator map window: the User and World options, Select User Maps through the map
// selector, the calibration of the shipped maps, the window size rule, Reset Map and the stored choice.
#include "map_places.h"
#include "map_test_env.h"

#include "common/text_file.h"
#include "map/map_markers.h"
#include "map/map_selector.h"
#include "map/map_surface.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>

#include <sys/stat.h>

using DrawCall = MapSurface::DrawCall;

namespace {
// The fixed start of the window title; " Map: " and the description of the map follow it.
const QString Prefix = QStringLiteral("Kestrava 1.0 |- Varnhold -|");

// A read-out text such as "0.1276W°" as a number, east and north positive.
double degreesOf(const QString& text)
{
    const QChar letter = text.at(text.size() - 2);
    const double value = text.left(text.size() - 2).toDouble();
    return letter == u'W' || letter == u'S' ? -value : value;
}
} // namespace

// The tests share one path: put map files into the Maps folder of the environment, open the
// window, switch to User, pick a file through choose(), then check picture, frame, title and
// drawing. m_env is rebuilt for each test and data row, so the chosen map and the settings file do
// not carry over.
class TestMapUserMaps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userBeforeAnyMap();
    void europeFromTheSelector();
    void europeCorners_data();
    void europeCorners();
    void placesAgreeWithTheWorldMap_data();
    void placesAgreeWithTheWorldMap();
    void calculateOnAUserMap();
    void sameMapOrCancelDoesNothing_data();
    void sameMapOrCancelDoesNothing();
    void mapWithoutCalibration();
    void emptyDescriptionKeepsTheTitle();
    void unreadablePictureKeepsThePrevious();
    void windowSizeRule_data();
    void windowSizeRule();
    void mapLargerThanTheScreenShownSmaller();
    void resetMapWhileBlinking();
    void resetMapOnAUserMap();
    void choiceSurvivesARestart();
    void storedMapThatIsNoFile_data();
    void storedMapThatIsNoFile();
    void worldAgainAfterAUserMap();
    void userWithoutAMapOpensTheSelector();

private:
    void shipMaps();
    void writeMap(const QString& name, QSize size, const QStringList& calibration = {});
    // Select User Maps, then in the selector the file `name` with OK, or Cancel when `name` is empty.
    void choose(MapWindow* w, const QString& name);
    // Opens a window that already shows the Europe map. A test that needs further files in the
    // Maps folder writes them before this call, as the selector inside it lists the folder.
    MapWindow* openOnEurope();

    std::unique_ptr<MapTestEnv> m_env;
};

void TestMapUserMaps::initTestCase() { setUpTestFonts(); }
void TestMapUserMaps::init() { m_env = std::make_unique<MapTestEnv>(); }
void TestMapUserMaps::cleanup() { m_env.reset(); }

void TestMapUserMaps::shipMaps()
{
    QDir(m_env->dir.path()).mkdir(QStringLiteral("Maps"));
    // Each picture goes with an .ini file of the same base name that holds its calibration;
    // without it the map would fall back to the world frame.
    for (const char* name : {"Maps/europe.gif", "Maps/europe.ini", "Maps/namerica.gif", "Maps/namerica.ini"})
        m_env->copyData(QLatin1String(name));
}

void TestMapUserMaps::writeMap(const QString& name, QSize size, const QStringList& calibration)
{
    QDir(m_env->dir.path()).mkdir(QStringLiteral("Maps"));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 180, 120));
    QVERIFY(picture.save(m_env->path(QStringLiteral("Maps/") + name), "BMP"));
    // With no lines there is no .ini file at all, which is a different case from a file with empty
    // lines.
    if (!calibration.isEmpty())
        QVERIFY(textfile::writeLines(m_env->path(QStringLiteral("Maps/") + name.section(u'.', 0, 0) + ".ini"),
                                     calibration));
}

void TestMapUserMaps::choose(MapWindow* w, const QString& name)
{
    // Compared with the count before the click, because switching to User without a chosen map has
    // already recorded a request of its own.
    const int before = int(m_env->windows.requests.size());
    QTest::mouseClick(w->ui().selectUserMapsButton, Qt::LeftButton);
    QCOMPARE(m_env->windows.requests.size(), before + 1);
    QCOMPARE(m_env->windows.requests.last().window, QStringLiteral("mapSelector"));
    QCOMPARE(m_env->windows.requests.last().owner.data(), w);
    QCOMPARE(m_env->windows.requests.last().modality, Modality::Modal);

    // The environment only records the request for the selector, so the real selector is built
    // here on the same context; the file picked in it reaches the window through the shared
    // values.
    MapSelector selector(m_env->context, w);
    selector.show();
    if (name.isEmpty()) {
        QTest::mouseClick(selector.ui().cancelButton, Qt::LeftButton);
    } else {
        // The name must match exactly and once, otherwise found.first() would pick the wrong file
        // or read an empty list.
        const auto found = selector.ui().mapList->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        selector.ui().mapList->setCurrentItem(found.first());
        QTest::mouseClick(selector.ui().okButton, Qt::LeftButton);
    }
    QVERIFY(!selector.isVisible());
    // Ends the recorded modal request after the selector has closed. The callers look at the map
    // only after this step.
    m_env->windows.closeLast();
}

MapWindow* TestMapUserMaps::openOnEurope()
{
    shipMaps();
    MapWindow* w = m_env->open();
    // No map is chosen yet, so this click alone asks for the selector; choose() then makes a
    // second request through the button.
    w->ui().userOption->click();
    choose(w, QStringLiteral("europe.gif"));
    return w;
}

void TestMapUserMaps::userBeforeAnyMap()
{
    MapWindow* w = m_env->open();
    QVERIFY(!w->ui().selectUserMapsButton->isEnabled());
    w->ui().userOption->click();
    QVERIFY(w->ui().selectUserMapsButton->isEnabled());
    // The map area stays, empty, in the world frame.
    const QImage& map = w->ui().surface->image();
    QCOMPARE(map.size(), QSize(794, 407));
    // Three pixels, two corners and a place over England, have one colour, which a drawn world map
    // would not show.
    QCOMPARE(map.pixelColor(0, 0), map.pixelColor(396, 87));
    QCOMPARE(map.pixelColor(0, 0), map.pixelColor(793, 406));
    const MapFrame frame = w->ui().surface->frame();
    // Left 180 and top 90 stand for 180 W and 90 N, with 360 by 180 degrees across the picture.
    QCOMPARE(QList<double>({frame.left(), frame.top(), frame.width(), frame.height()}),
             QList<double>({180, 90, 360, 180}));
    // The empty user map uses 0.9, slightly more than the 0.8 of the world map.
    QCOMPARE(w->view().markerRadius(), 0.9F);
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: World"));
    // The read-out follows the pointer over the empty map.
    pointAt(w, {397, 100});
    // Column 397 is half of 794, so 180 of the 360 degrees, which is Greenwich. Zero is shown with
    // the letter E and without decimals.
    QCOMPARE(w->ui().pointerLongitude->text(), QStringLiteral("0.E°"));
}

void TestMapUserMaps::europeFromTheSelector()
{
    shipMaps();
    MapWindow* w = m_env->open();
    // Set before the map is chosen, since a home in the box is what makes the new map calculate
    // and draw at once.
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->ui().userOption->click();
    choose(w, QStringLiteral("europe.gif"));

    QCOMPARE(m_env->context.values.CurrentMap, m_env->path(QStringLiteral("Maps/europe.gif")));
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: Europe"));
    QCOMPARE(w->ui().surface->image().size(), QSize(900, 480));
    // Left, top, width and height: from 30 W and 72 N the map spans 75 degrees of longitude and 40
    // of latitude, and on 900 by 480 pixels that is 12 pixels per degree both ways.
    QCOMPARE(w->view().mapScale(), QList<float>({330, 108, 75, 40}));
    // The radius follows the width of the map, 75 / 400 = 0.1875 degrees, so that marks do not
    // cover half a country on a closer map. It is compared as float, the type the view returns.
    QCOMPARE(w->view().markerRadius(), 75.0F / 400);
    // The window is fitted to the bigger picture: 904 x 484 pixels with its border.
    QCOMPARE(w->windowWidthTwips(), 904 * 15 + 80);
    // (480 + 4) * 15 + 1910 = 9170 twips, at 15 twips per pixel.
    QCOMPARE(w->windowHeightTwips(), 484 * 15 + 1910);
    // The surface ends where the status line begins, at the bottom of the window.
    QCOMPARE(w->ui().surface->geometry().bottomRight() + QPoint(1, 1),
             QPoint(w->width(), w->height() - MapWindow::StatusLineHeight));
    // With a home in the box the new map gets its markers at once.
    QVERIFY(!w->ui().surface->drawCalls().isEmpty());
    // Draw call 1 carries the marker radius, now in double, so the drawing uses the radius of the
    // new map.
    QCOMPARE(w->ui().surface->drawCalls().at(1).radius, 75.0 / 400);
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void TestMapUserMaps::europeCorners_data()
{
    QTest::addColumn<QPointF>("pixel"); // position in the picture; the far edges are where the last pixel ends
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    QTest::newRow("top-left corner: 30 W, 72 N") << QPointF(0, 0) << "30.W°"
                                                 << "72.N°";
    QTest::newRow("bottom-right corner: 45 E, 32 N") << QPointF(900, 480) << "45.E°"
                                                     << "32.N°";
    // At 12 pixels per degree, column 899 is 74.9167 degrees from 30 W, so 44.9167 E, and row 479
    // is 39.9167 below 72 N, so 32.0833 N.
    QTest::newRow("last pixel, a twelfth of a degree inside") << QPointF(899, 479) << "44.9167E°"
                                                              << "32.0833N°";
    // 360 / 12 = 30 degrees east of 30 W is 0, and 144 / 12 = 12 degrees south of 72 N is 60 N.
    QTest::newRow("Greenwich, 60 N") << QPointF(360, 144) << "0.E°"
                                     << "60.N°";
}

void TestMapUserMaps::europeCorners()
{
    QFETCH(QPointF, pixel);
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    MapWindow* w = openOnEurope();
    // The contents rectangle leaves out the border, so pixel (0, 0) of the picture is its top left
    // corner, not that of the widget.
    const QPointF frame = w->ui().surface->widgetToFrame(QPointF(w->ui().surface->contentsRect().topLeft()) + pixel);
    if (pixel.x() < 900) {
        pointAt(w, pixel.toPoint()); // the real pointer
    } else {
        w->showPointerPosition(float(frame.x()), float(frame.y())); // the outer edge is no pixel of its own
    }
    QCOMPARE(w->ui().pointerLongitude->text(), longitude);
    QCOMPARE(w->ui().pointerLatitude->text(), latitude);
}

void TestMapUserMaps::placesAgreeWithTheWorldMap_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<double>("lon"); // east positive
    QTest::addColumn<double>("lat");
    QTest::addColumn<QString>("square");
    QTest::newRow("London on the Europe map") << "europe.gif" << -0.1276 << 51.5072 << "IO91";
    QTest::newRow("Moscow on the Europe map") << "europe.gif" << 37.6173 << 55.7558 << "KO85";
    QTest::newRow("Athens on the Europe map") << "europe.gif" << 23.7275 << 37.9838 << "KM17";
    QTest::newRow("New York, Brooklyn, on the North America map") << "namerica.gif" << -73.9442 << 40.6782 << "FN30";
    QTest::newRow("Denver on the North America map") << "namerica.gif" << -104.9903 << 39.7392 << "DM79";
}

void TestMapUserMaps::placesAgreeWithTheWorldMap()
{
    QFETCH(QString, map);
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(QString, square);
    shipMaps();
    MapWindow* w = m_env->open();
    // The place is read on the world map first, as a reference for the same place on the user map.
    pointAtPlace(w, lon, lat);
    QVERIFY2(w->ui().pointerLocator->text().startsWith(square),
             qPrintable(w->ui().pointerLocator->text() + w->ui().pointerLongitude->text()));
    w->ui().userOption->click();
    choose(w, map);
    pointAtPlace(w, lon, lat);
    QVERIFY2(w->ui().pointerLocator->text().startsWith(square), qPrintable(w->ui().pointerLocator->text()));
    // The read-out names the place itself, to the four decimals it shows.
    QVERIFY2(std::abs(degreesOf(w->ui().pointerLongitude->text()) - lon) <= 0.0001,
             qPrintable(w->ui().pointerLongitude->text()));
    // Half of the last shown decimal would be 0.00005; 0.0001 also leaves room for float rounding.
    QVERIFY2(std::abs(degreesOf(w->ui().pointerLatitude->text()) - lat) <= 0.0001,
             qPrintable(w->ui().pointerLatitude->text()));
}

void TestMapUserMaps::calculateOnAUserMap()
{
    shipMaps();
    MapWindow* w = m_env->open();
    // Calculated on the world map first. The distances and the drawn places depend on the two
    // locators only, so changing the map must leave them alone.
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("KO85"));
    const QStringList worldResults{w->ui().resultKilometres->text(), w->ui().resultMiles->text(),
                                   w->ui().resultAzimuth->text(), w->ui().resultLongitude->text(),
                                   w->ui().resultLatitude->text()};
    const QList<DrawCall> worldCalls = w->ui().surface->drawCalls();
    w->ui().userOption->click();
    choose(w, QStringLiteral("europe.gif")); // runs Calculate on the fresh map
    QCOMPARE(QStringList({w->ui().resultKilometres->text(), w->ui().resultMiles->text(), w->ui().resultAzimuth->text(),
                          w->ui().resultLongitude->text(), w->ui().resultLatitude->text()}),
             worldResults);
    // The same line and marks in frame units, with circles a quarter of a degree wide apart.
    const QList<DrawCall>& calls = w->ui().surface->drawCalls();
    QCOMPARE(calls.size(), worldCalls.size());
    for (int i = 0; i < calls.size(); ++i) {
        QCOMPARE(calls[i].kind, worldCalls[i].kind);
        QCOMPARE(calls[i].from, worldCalls[i].from);
        QCOMPARE(calls[i].to, worldCalls[i].to);
        // The radius is the one value that may differ: 0.1875 / 0.8 = 0.234 of the world map's.
        // The small tolerance takes up float rounding.
        if (calls[i].kind == DrawCall::Kind::Circle)
            QVERIFY(std::abs(calls[i].radius / worldCalls[i].radius - (75.0 / 400) / 0.8) < 1e-6);
    }
    // The markers sit on the picture pixels of home and target.
    for (const auto& [marker, lon, lat] :
         {std::tuple{std::size_t{0}, 4.0 + 11 / 12.0 + 1 / 24.0, 50.0 + 11 / 24.0 + 1 / 48.0},
          std::tuple{std::size_t{1}, 36.0 + 11 / 12.0 + 1 / 24.0, 55.0 + 11 / 24.0 + 1 / 48.0}}) {
        const QLabel* image = w->ui().markers->images[marker];
        QVERIFY(image->isVisible());
        // The label is placed by its corner. Adding 3 pixels gives the point it marks, and taking
        // off the border makes it a position in the picture.
        const QPoint centre = image->pos() + QPoint(3, 3) - w->ui().surface->contentsRect().topLeft();
        QCOMPARE(centre, pixelOfPlace(w->ui().surface, lon, lat));
    }
    // The middle of JO20's central subsquare is 4 + 11/12 + 1/24 = 4.958 E and 50 + 11/24 + 1/48 =
    // 50.479 N. On this map that is (4.958 + 30) * 12 = 419.5 across and (72 - 50.479) * 12 =
    // 258.25 down, inside the white centre of the home mark.
    QCOMPARE(w->ui().surface->image().pixelColor(
                 pixelOfPlace(w->ui().surface, 4.0 + 11 / 12.0 + 1 / 24.0, 50.0 + 11 / 24.0 + 1 / 48.0)),
             QColor(Qt::white));
}

void TestMapUserMaps::sameMapOrCancelDoesNothing_data()
{
    QTest::addColumn<QString>("choice"); // empty: Cancel
    QTest::newRow("the same map again") << "europe.gif";
    QTest::newRow("Cancel") << "";
}

void TestMapUserMaps::sameMapOrCancelDoesNothing()
{
    QFETCH(QString, choice);
    MapWindow* w = openOnEurope();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("KO85"));
    const int drawn = int(w->ui().surface->drawCalls().size());
    const QString map = m_env->context.values.CurrentMap;
    choose(w, choice);
    QCOMPARE(m_env->context.values.CurrentMap, map);
    // Current and previous map being equal is the state in which there is nothing to load.
    QCOMPARE(m_env->context.values.PreviousMap, map);
    // A second Calculate on the same picture would have added its draw calls to the list, so an
    // unchanged count shows that none ran.
    QCOMPARE(w->ui().surface->drawCalls().size(), drawn); // not loaded again, not calculated again
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void TestMapUserMaps::mapWithoutCalibration()
{
    writeMap(QStringLiteral("plain.bmp"), {1000, 500});
    MapWindow* w = m_env->open();
    // With a calibrated map this home would bring the markers at once, so the empty draw list
    // below shows that the missing calibration holds Calculate back.
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->ui().userOption->click();
    choose(w, QStringLiteral("plain.bmp"));
    QCOMPARE(m_env->prompts.shown.size(), 1);
    const auto& shown = m_env->prompts.shown.first();
    // The message names the path in upper case, and its two sentences are parted by a carriage
    // return, not a line feed.
    QCOMPARE(shown.text, QStringLiteral("No locator .ini file of map: ") +
                             m_env->path(QStringLiteral("Maps/plain.bmp")).toUpper() +
                             QStringLiteral("\rUsing default world coordinates."));
    QCOMPARE(shown.title, QStringLiteral("Loading map info = 53"));
    QCOMPARE(shown.icon, Prompts::Icon::Warning);
    // The picture is shown in the world frame; Calculate did not run on it.
    QCOMPARE(w->ui().surface->image().size(), QSize(1000, 500));
    QCOMPARE(w->ui().surface->frame().width(), 360.0);
    QCOMPARE(w->view().markerRadius(), 0.9F);
    QVERIFY(w->ui().surface->drawCalls().isEmpty());
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: World"));
}

void TestMapUserMaps::emptyDescriptionKeepsTheTitle()
{
    // Left 365 is 5 E and top 132 is 48 N; the map is 20 degrees wide and 10 high. Only the last
    // line, the description, is empty.
    writeMap(QStringLiteral("alps.bmp"), {400, 200}, {"", "", "365", "", "132", "", "10", "", "20", "", ""});
    MapWindow* w = m_env->open();
    w->ui().userOption->click();
    choose(w, QStringLiteral("alps.bmp"));
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: World"));
    // The calibration applies although the title does not change, so an empty description is not
    // treated as a missing .ini file.
    QCOMPARE(w->ui().surface->frame().left(), 365.0);
    QCOMPARE(w->view().markerRadius(), 20.0F / 400);
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void TestMapUserMaps::unreadablePictureKeepsThePrevious()
{
    shipMaps();
    // Has the name of a picture, so the selector lists it, but no content that can be decoded.
    m_env->write(QStringLiteral("Maps/broken.gif"), "not a picture");
    textfile::writeLines(m_env->path(QStringLiteral("Maps/broken.ini")),
                         {"", "", "190", "", "105", "", "60", "", "120", "", "Broken"});
    // Europe is shown first, so there is a picture to keep when the next one fails to load.
    MapWindow* w = openOnEurope();
    const QImage before = w->ui().surface->image();
    choose(w, QStringLiteral("broken.gif"));
    // The picture stays; the new calibration and title apply.
    QCOMPARE(w->ui().surface->image(), before);
    // The calibration is read separately from the picture and takes effect even though the picture
    // could not be loaded.
    QCOMPARE(w->ui().surface->frame().left(), 190.0);
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: Broken"));
}

void TestMapUserMaps::windowSizeRule_data()
{
    QTest::addColumn<QSize>("picture");
    // The window opens at 12050 by 8075 twips, which fits the world map: (794 + 4) * 15 + 80 and
    // (407 + 4) * 15 + 1910.
    QTest::addColumn<QSize>("windowTwips"); // WindowWidthTwips, WindowHeightTwips after the map
    // The surface is the picture plus a 2-pixel border on each side.
    QTest::newRow("a small map keeps the window") << QSize(300, 150) << QSize(12050, 8075);
    // Once the picture needs more than the opening width, both sides follow it: 18140 by 12470
    // twips.
    QTest::newRow("a wide map fits both ways") << QSize(1200, 700) << QSize(1204 * 15 + 80, 704 * 15 + 1910);
    // 504 * 15 + 80 = 7640 twips would be narrower than the window, so the width stays; 604 * 15 +
    // 1910 = 10970 is taller, so the height grows.
    QTest::newRow("a narrow tall map: only the height") << QSize(500, 600) << QSize(12050, 604 * 15 + 1910);
    // The width decides: 15140 twips is more than 12050, so the height is set from the picture as
    // well, even down to 3470.
    QTest::newRow("a wide low map: the window shrinks in height")
        << QSize(1000, 100) << QSize(1004 * 15 + 80, 104 * 15 + 1910);
}

void TestMapUserMaps::windowSizeRule()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, windowTwips);
    writeMap(QStringLiteral("map.bmp"), picture, {"", "", "330", "", "108", "", "40", "", "75", "", "Test"});
    MapWindow* w = m_env->open();
    w->ui().userOption->click();
    choose(w, QStringLiteral("map.bmp"));
    QCOMPARE(QSize(w->windowWidthTwips(), w->windowHeightTwips()), windowTwips);
    // The status line below the map adds its height.
    QCOMPARE(w->size(),
             QSize((windowTwips.width() - MapWindow::NonClientWidthTwips) / 15,
                   (windowTwips.height() - MapWindow::NonClientHeightTwips) / 15 + MapWindow::StatusLineHeight));
}

void TestMapUserMaps::mapLargerThanTheScreenShownSmaller()
{
    writeMap(QStringLiteral("big.bmp"), QSize(2400, 1500), {"", "", "330", "", "108", "", "40", "", "75", "", "Big"});
    MapWindow* w = m_env->open();
    // Remembered before the big map arrives, to show later that the controls did not move.
    const QRect controls = w->ui().toolsFrame->geometry();
    w->ui().userOption->click();
    choose(w, QStringLiteral("big.bmp"));
    // The rule asks for a window as large as the map; the window stays within the screen with its
    // frame, and the whole map is shown smaller in the room below the controls, which stay where they
    // were, with the status line below it and nothing that scrolls.
    QCOMPARE(QSize(w->windowWidthTwips(), w->windowHeightTwips()), QSize(2404 * 15 + 80, 1504 * 15 + 1910));
    // The size in twips is what the rule asks for and may exceed the screen; the real window is
    // limited to the area the desktop leaves free, its frame included.
    const QRect screen = w->screen()->availableGeometry();
    QVERIFY(w->frameGeometry().width() <= screen.width() && w->frameGeometry().height() <= screen.height());
    QVERIFY(!w->windowArea());
    QVERIFY(w->findChildren<QScrollArea*>().isEmpty());
    MapSurface* surface = w->ui().surface;
    QCOMPARE(surface->geometry(), w->mapArea());
    QCOMPARE(w->ui().toolsFrame->geometry(), controls);
    QCOMPARE(surface->geometry().bottom() + 1, w->ui().statusLine->y());
    QCOMPARE(w->ui().statusLine->geometry().bottom() + 1, w->height());
    QVERIFY(w->ui().statusLine->isVisibleTo(w));
    const QSize shown = surface->contentsRect().size();
    // One factor for both directions keeps the shape of the picture; the smaller ratio is taken so
    // that neither side is cut off.
    const double scale = std::min(shown.width() / 2400.0, shown.height() / 1500.0);
    QVERIFY(scale < 1);
    QCOMPARE(surface->viewport().scale(), scale);

    // The pointer over the picture's last pixel, where the smaller map shows it, reads out that place.
    const QPointF offset((shown.width() - 2400 * scale) / 2, (shown.height() - 1500 * scale) / 2);
    // The scaled picture is centred, so half of the unused room comes before it on each axis. The
    // added half pixel aims at the middle of the last pixel, not at its corner.
    const QPointF position = QPointF(surface->contentsRect().topLeft()) + offset + QPointF(2399.5, 1499.5) * scale;
    // Built by hand because the position is a fraction of a widget pixel, which QTest::mouseMove
    // with its whole-number points cannot express.
    QMouseEvent move(QEvent::MouseMove, position, surface->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
    // 2399.5 of 2400 columns is 74.984 of the 75 degrees, so 44.984 E; in the same way the row
    // gives 72 - 39.987 = 32.013 N.
    QVERIFY2(std::abs(degreesOf(w->ui().pointerLongitude->text()) - (330 + 75.0 * 2399.5 / 2400 - 360)) < 0.05,
             qPrintable(w->ui().pointerLongitude->text()));
    QVERIFY2(std::abs(degreesOf(w->ui().pointerLatitude->text()) - (180 - 108 - 40.0 * 1499.5 / 1500)) < 0.05,
             qPrintable(w->ui().pointerLatitude->text()));
}

void TestMapUserMaps::resetMapWhileBlinking()
{
    MapWindow* w = m_env->open();
    const QImage world = w->ui().surface->image();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    // With the timer stopped no tick can come in between, so the count of ticks below is exact.
    w->ui().markers->homeTimer->stop(); // the test ticks by hand
    w->blinkHomeMarker();               // tick 1: overlay shown
    QVERIFY(w->ui().markers->images[2]->isVisible());
    QTest::mouseClick(w->ui().resetMapButton, Qt::LeftButton);
    for (QLabel* marker : w->ui().markers->images)
        QVERIFY(!marker->isVisible());
    QVERIFY(w->ui().surface->drawCalls().isEmpty());
    QCOMPARE(w->ui().surface->image(), world);
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: World"));
    // The overlay still blinks on the odd ticks left and ends hidden.
    w->blinkHomeMarker(); // 2
    // The reset hides the markers but leaves the tick count running, so the ticks continue at 2:
    // even ones hide the overlay and odd ones show it.
    QVERIFY(!w->ui().markers->images[2]->isVisible());
    w->blinkHomeMarker(); // 3
    QVERIFY(w->ui().markers->images[2]->isVisible());
    // Twelve ticks end the blinking. The last one is even, so the overlay finishes hidden, and the
    // home marker stays hidden as the reset left it.
    for (int tick = 4; tick <= 12; ++tick)
        w->blinkHomeMarker();
    QVERIFY(!w->ui().markers->images[2]->isVisible());
    QVERIFY(!w->ui().markers->images[0]->isVisible());
}

void TestMapUserMaps::resetMapOnAUserMap()
{
    MapWindow* w = openOnEurope();
    QImage europe;
    // The picture is loaded from the file once more, independent of the window, to have an undrawn
    // copy to compare with.
    QVERIFY(europe.load(m_env->path(QStringLiteral("Maps/europe.gif"))));
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("KO85"));
    // Makes sure that the drawing is in the picture first; without it the comparison after the
    // reset would prove nothing.
    QVERIFY(w->ui().surface->image() != europe.convertToFormat(QImage::Format_RGB32));
    w->runPopupEntry(6); // "Clear screen"
    QCOMPARE(w->ui().surface->image(), europe.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(w->ui().surface->frame().left(), 330.0);
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: Europe"));
    QVERIFY(!w->ui().markers->images[0]->isVisible());
    QVERIFY(!w->ui().markers->images[1]->isVisible());
}

void TestMapUserMaps::choiceSurvivesARestart()
{
    openOnEurope();
    m_env->close();
    const auto ini = textfile::readLines(m_env->path(QStringLiteral("Varnhold.ini")));
    QVERIFY(ini);
    QCOMPARE(ini->lines.mid(6, 2), QStringList({" 1 ", m_env->path(QStringLiteral("Maps/europe.gif"))}));
    // The values live in the environment and survive the closed window. Clearing the path forces
    // the second window to take it from the settings file.
    m_env->context.values.CurrentMap.clear();
    MapWindow* again = m_env->open();
    QVERIFY(again->ui().userOption->isChecked());
    QVERIFY(again->ui().selectUserMapsButton->isEnabled());
    QCOMPARE(again->windowTitle(), Prefix + QStringLiteral(" Map: Europe"));
    QCOMPARE(again->ui().surface->image().size(), QSize(900, 480));
    QCOMPARE(again->ui().surface->frame().top(), 108.0);
}

void TestMapUserMaps::storedMapThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a named pipe") << "pipe";
    QTest::newRow("a folder") << "folder";
}

void TestMapUserMaps::storedMapThatIsNoFile()
{
    QFETCH(QString, kind);
    // A hand-edited settings file naming something that is no picture file: the window opens at once.
    const QString target = m_env->path(QStringLiteral("Maps/strange.gif"));
    QDir(m_env->dir.path()).mkdir(QStringLiteral("Maps"));
    // Opening a pipe for reading waits until some program writes to it, so a window that tried to
    // load this path would hang. The folder row covers a path that exists but cannot be read as a
    // file.
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(target));
    QVERIFY(textfile::writeLines(m_env->path(QStringLiteral("Varnhold.ini")),
                                 {";VARNHOLD", "[Default home]", "", "[Default Target]", "", "[Map]", " 1 ", target,
                                  "[Home data]", "[**end**]", "[Target data]", "[**end**]"}));
    MapWindow* w = m_env->open();
    QVERIFY(w->ui().userOption->isChecked());
    // The size of the empty world area shows that the stored path was passed over and the window
    // fell back to the world frame.
    QCOMPARE(w->ui().surface->image().size(), QSize(794, 407));
    QCOMPARE(w->ui().surface->frame().width(), 360.0);
    w->resetMap(); // Reset Map does not read it either
    QCOMPARE(w->ui().surface->image().size(), QSize(794, 407));
}

void TestMapUserMaps::worldAgainAfterAUserMap()
{
    MapWindow* w = openOnEurope();
    // Typed without a calculation; it gives the switch to World a home to mark.
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->ui().worldOption->click();
    QVERIFY(!w->ui().selectUserMapsButton->isEnabled());
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: World"));
    QCOMPARE(w->ui().surface->image().size(), QSize(794, 407));
    QCOMPARE(w->ui().surface->frame().width(), 360.0);
    QCOMPARE(w->view().markerRadius(), 0.8F);
    // The window also goes back from the size fitted to Europe to its opening size, 794 + 4 pixels
    // wide.
    QCOMPARE(w->size(), QSize(798, 507 + MapWindow::StatusLineHeight));
    QVERIFY(!w->ui().surface->drawCalls().isEmpty()); // the home marked again on the world map
    // The user map is still the one the User option comes back to.
    w->ui().userOption->click();
    // Only the displayed map changed with World; the chosen path was kept, so no new selection is
    // needed.
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: Europe"));
}

// The macro needs only the class definition, so the last test can be defined after it.
QTEST_MAIN(TestMapUserMaps)
void TestMapUserMaps::userWithoutAMapOpensTheSelector()
{
    shipMaps();
    MapWindow* w = m_env->open();
    w->ui().userOption->click();
    // No user map chosen yet: the selector opens over the empty map, as Select User Maps opens it.
    QCOMPARE(m_env->windows.requests.size(), 1);
    QCOMPARE(m_env->windows.requests.last().window, QStringLiteral("mapSelector"));
    QCOMPARE(m_env->windows.requests.last().owner.data(), w);
    QCOMPARE(m_env->windows.requests.last().modality, Modality::Modal);
    // The map picked there is shown at once, with its title.
    {
        // The selector is used directly and not through choose(), which would click the button and
        // record a second request; here the one made by the User option has to be enough. The
        // block ends the selector before the request is closed.
        MapSelector selector(m_env->context, w);
        selector.show();
        const auto found = selector.ui().mapList->findItems(QStringLiteral("europe.gif"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        selector.ui().mapList->setCurrentItem(found.first());
        QTest::mouseClick(selector.ui().okButton, Qt::LeftButton);
    }
    m_env->windows.closeLast();
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: Europe"));
    QCOMPARE(w->view().mapScale(), QList<float>({330, 108, 75, 40}));
    // With a map chosen, User shows it and opens nothing.
    w->ui().worldOption->click();
    w->ui().userOption->click();
    // Still the single request from the beginning: coming back to User with a map chosen did not
    // ask for the selector again.
    QCOMPARE(m_env->windows.requests.size(), 1);
    QCOMPARE(w->windowTitle(), Prefix + QStringLiteral(" Map: Europe"));
}

#include "tst_map_user_maps.moc"
