// What the map window hands to other programs and windows: Copy results, Copy map, Save map with its
// numbered screenshots, the right-button pop-up menu and its entries, the tool buttons and the logo.
// The clipboard is read back in the same process.
#include "map_places.h"
#include "map_test_env.h"

#include "app/launch_services.h"
#include "common/map_settings_file.h"
#include "common/station_dialog.h"
#include "geo/distance.h"
#include "map/map_files.h"
#include "map/map_surface.h"
#include "map/map_view_options.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

using DrawCall = MapSurface::DrawCall;

namespace {

// The colour value 15 of the line and the pointer circle: red 15, almost black.
const QColor NearBlack(15, 0, 0);

// A function and not a stored pointer: the clipboard belongs to the application object, which
// QTEST_MAIN creates only after the globals of this program are initialised.
QClipboard* clipboard() { return QGuiApplication::clipboard(); }

// London's read-out on the world map, where a right-click opens the menu in most tests.
const QPoint LondonPixel(396, 87); // 0.4534 W, 51.5233 N: IO91SM

} // namespace

// Qt Test calls the private slots in the order they are declared, and a slot with a matching _data
// slot runs once per row of its table. A test opens the window through m_env, acts on its controls
// as a user would or through a direct call, then reads the labels, the picture, the clipboard, and
// the prompts and window requests that m_env has recorded.
class TestMapTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test and again before each data row, while initTestCase runs once; a row
    // therefore finds no prompts, requests or saved pictures of the row before it.
    void init();
    void cleanup();

    void copyResults_data();
    void copyResults();
    void copyMap();
    void saveMapNumbersTheDay();
    void saveMapStopsAt80();
    void saveMapWithoutItsFolder();

    void rightClickCaptions_data();
    void rightClickCaptions();
    void otherButtonsOpenNoMenu();
    void menuEntryRunsItsHandler();
    void copyPointerPosition();
    void pointerCircleStaysInLaterCopies();
    void paste_data();
    void paste();
    void setHere_data();
    void setHere();
    void setHomeHereRecentresTheAzimuthalMap();
    void readoutRestsOffTheMap();
    void yourStationBecomesTheDefaultHome();
    void entriesDoWhatTheButtonsDo();

    void toolButtons_data();
    void toolButtons();
    void logoDoubleClickOpensAbout();

private:
    QString savedMaps() const { return m_env->path(QStringLiteral("SavedMaps")); }
    // Path at which a picture with this number is expected. The date stamp is taken anew at each
    // call and the number ends the file name, so 80 gives a name that ends in _80.bmp.
    QString screenshot(int number) const
    {
        return savedMaps() + u'/' + mapfiles::screenshotName(mapfiles::dateStamp(), number);
    }
    void rightClick(MapWindow* w, QPoint pixel);

    std::unique_ptr<MapTestEnv> m_env;
};

void TestMapTools::initTestCase() { setUpTestFonts(); }
void TestMapTools::init()
{
    m_env = std::make_unique<MapTestEnv>();
    // The clipboard outlives the environment, so it is emptied here; text left by an earlier test
    // could otherwise satisfy a check.
    clipboard()->clear();
}
void TestMapTools::cleanup() { m_env.reset(); }

// Opens the pop-up menu at a picture pixel and returns while it is still open, so the caller can
// look at the entries and has to close the menu itself. widgetPointOf turns the pixel of the
// picture into the widget position that QTest needs.
void TestMapTools::rightClick(MapWindow* w, QPoint pixel)
{
    pointAt(w, pixel); // the read-out runs first, as the pointer gets there
    QTest::mousePress(w->ui().surface, Qt::RightButton, {}, widgetPointOf(w->ui().surface, pixel));
    QTest::mouseRelease(w->ui().surface, Qt::RightButton, {}, widgetPointOf(w->ui().surface, pixel));
}

void TestMapTools::copyResults_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::newRow("before any Calculate: the initial labels")
        << ""
        << ""
        << "Home locator:\nTarget Locator:\nDistance:0 Km\nDistance:0 Miles\nAzimuth :0 Degrees\n"
           "Longitude:0°\nLatitude:0°\n";
    // The typed "jo20" comes out in upper case. The coordinates are the middle of FN31's central
    // subsquare LL: the square starts at 74 W, 41 N; adding 11/12 + 1/24 of a degree east gives
    // 73.0417 W, and adding 11/24 + 1/48 north gives 41.4792 N.
    QTest::newRow("JO20 to FN31: the labels' leading blanks stay")
        << "jo20"
        << "FN31"
        << "Home locator:JO20\nTarget Locator:FN31\nDistance: 5823 Km\nDistance: 3619 Miles\nAzimuth : 292 degrees\n"
           "Longitude: 73.04166W°\nLatitude: 41.47917N°\n";
}

void TestMapTools::copyResults()
{
    QFETCH(QString, home);
    QFETCH(QString, target);
    QFETCH(QString, text);
    MapWindow* w = m_env->open();
    // Text from elsewhere is put there first, so the comparison proves that the button replaces
    // what the clipboard held and does not add to it.
    clipboard()->setText(QStringLiteral("something older"));
    // The first row has an empty home and skips the calculation, which leaves the labels as the
    // window opened with them.
    if (!home.isEmpty())
        w->calculateFor(home, target);
    QTest::mouseClick(w->ui().copyResultsButton, Qt::LeftButton);
    QCOMPARE(clipboard()->text(), text);
    // Copy results works silently, unlike Copy map, which confirms with a message.
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void TestMapTools::copyMap()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    QTest::mouseClick(w->ui().copyMapButton, Qt::LeftButton);
    // QCOMPARE on images also compares their pixel format. The clipboard may hand the picture back
    // in another format, so it is brought to RGB32 before it is held against the surface.
    const QImage copied = clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied, w->ui().surface->image());
    // The drawing is in it: the line from home to target, pixel by pixel in its colour (the marker images
    // are controls of their own and stay out).
    int linePixels = 0;
    for (int y = 0; y < copied.height(); ++y)
        for (int x = 0; x < copied.width(); ++x)
            linePixels += copied.pixelColor(x, y) == NearBlack ? 1 : 0;
    // The limit is well below the length of the line and only has to tell a drawn line from a few
    // stray pixels; the count goes into the failure message.
    QVERIFY2(linePixels > 30, qPrintable(QString::number(linePixels)));
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown.first().text, QStringLiteral("Picture of the current map copied to clipboard"));
    QCOMPARE(m_env->prompts.shown.first().title, QStringLiteral("Copy map"));
    QCOMPARE(m_env->prompts.shown.first().buttons, Prompts::Buttons::Ok);
}

void TestMapTools::saveMapNumbersTheDay()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    // Two saves in a row on the same day: the first has to take number 0 and the second number 1,
    // each with its own message.
    for (int expected : {0, 1}) {
        QTest::mouseClick(w->ui().saveMapButton, Qt::LeftButton);
        QVERIFY2(QFile::exists(screenshot(expected)), qPrintable(screenshot(expected)));
        const auto& shown = m_env->prompts.shown.last();
        // The message names the whole path, so the user can find the picture.
        QCOMPARE(shown.text, QStringLiteral("Current screen (map) saved as ''") +
                                 QDir::toNativeSeparators(QFileInfo(screenshot(expected)).absoluteFilePath()) +
                                 QStringLiteral("''"));
        QCOMPARE(shown.title, QStringLiteral("Save Screen"));
        QCOMPARE(shown.icon, Prompts::Icon::Information);
    }
    // The file is the map picture with its drawing, as a BMP.
    QImage saved;
    // With the format named, QImage tries the BMP reader only, so a picture stored in another
    // format under the .bmp name would fail to load here.
    QVERIFY(saved.load(screenshot(0), "BMP"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), w->ui().surface->image());
    // After deleting number 00 the next save takes it again.
    QVERIFY(QFile::remove(screenshot(0)));
    w->runPopupEntry(8); // "Screenshot"
    QVERIFY(QFile::exists(screenshot(0)));
    // Number 1 still exists at this point. The save filled the gap at 0 and did not continue after
    // the highest number, which would have made number 2.
    QVERIFY(!QFile::exists(screenshot(2)));
}

// Numbers 0 to 79 are occupied by empty files, so the search for a free number runs to its end.
// The empty files also serve as markers: one that gained content would show that a save had
// overwritten it.
void TestMapTools::saveMapStopsAt80()
{
    MapWindow* w = m_env->open();
    for (int n = 0; n < 80; ++n) {
        QFile file(screenshot(n));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QTest::mouseClick(w->ui().saveMapButton, Qt::LeftButton);
    // Number 80 did not exist before the click, so any content in it comes from this save.
    QVERIFY(QFileInfo(screenshot(80)).size() > 0);
    QVERIFY(QFileInfo(screenshot(79)).size() == 0);
    // Number 80 is written over from then on.
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    // The drawing made just before differs from the picture saved first. If number 80 matches the
    // surface now, it was really written again and is not left over from the first click.
    QTest::mouseClick(w->ui().saveMapButton, Qt::LeftButton);
    QImage saved;
    QVERIFY(saved.load(screenshot(80), "BMP"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), w->ui().surface->image());
    QVERIFY(!QFile::exists(screenshot(81)));
    // Both saves reported success with a message; reaching the last number brings no extra
    // warning.
    QCOMPARE(m_env->prompts.shown.size(), 2);
    QVERIFY(m_env->prompts.shown.last().text.endsWith(QStringLiteral("_80.bmp''")));
}

void TestMapTools::saveMapWithoutItsFolder()
{
    MapWindow* w = m_env->open();
    // The folder is removed only after the window is open, so the save itself meets the missing
    // folder, whatever opening the window does about it.
    QVERIFY(QDir(savedMaps()).removeRecursively());
    QTest::mouseClick(w->ui().saveMapButton, Qt::LeftButton);
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown.first().text, QStringLiteral("Could not save map: Err 76"));
    QCOMPARE(m_env->prompts.shown.first().title, QStringLiteral("Kestrava"));
    QCOMPARE(m_env->prompts.shown.first().icon, Prompts::Icon::Warning);
    // A failed save reports the error and leaves the folder missing; it does not create it on the
    // way.
    QVERIFY(!QFileInfo::exists(savedMaps()));
}

void TestMapTools::rightClickCaptions_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    // On the 794 by 407 pixel world map, column 396 is 396 * 360 / 794 = 179.55 degrees from the
    // left edge at 180 W, so 0.45 W; row 87 is 87 * 180 / 407 = 38.48 degrees below 90 N, so 51.52
    // N. That lies in IO91SM.
    QTest::newRow("over London: the locator in the captions") << LondonPixel << "Paste locator IO91SM into Home-box"
                                                              << "Paste locator IO91SM into Target-box";
    // Row 0 is exactly 90 N. Locator fields are 10 degrees high, counted from the south pole, and
    // (90 + 90) / 10 = 18 is one past the last field letter R, which is number 17.
    QTest::newRow("at 90 N: no locator, the generic captions") << QPoint(300, 0) << "Paste current locator into Home"
                                                               << "Paste current locator into Target";
}

void TestMapTools::rightClickCaptions()
{
    QFETCH(QPoint, pixel);
    QFETCH(QString, home);
    QFETCH(QString, target);
    MapWindow* w = m_env->open();
    rightClick(w, pixel);
    QVERIFY(w->ui().popupMenu->isVisible());
    // The window keeps the pressed place in frame units, not pixels. The frame calculates in
    // double and the window stores float, so the expected values are cut to float before they are
    // compared.
    const QPointF frame = w->ui().surface->frame().toFrame(QPointF(pixel));
    QCOMPARE(w->clickX(), float(frame.x()));
    QCOMPARE(w->clickY(), float(frame.y()));
    QStringList captions;
    for (const QAction* entry : w->ui().popupMenu->actions()) {
        captions << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        // A separator carries no text that a style could draw beside its line.
        if (entry->isSeparator())
            QCOMPARE(entry->text(), QString());
    }
    // The order is fixed because runPopupEntry and popupEntries address entries by position,
    // separators included: 0 copies the pointer position, 1 the map, 3 and 4 paste, 6 clears, 8
    // saves and 10 is "Exit menu". An entry inserted before one of these would shift the numbers
    // used throughout these tests, so new ones belong after it.
    QCOMPARE(captions,
             QStringList({"Copy current mouspointer position into clipboard", "Copy active map into clipboard", "-",
                          home, target, "-", "Clear screen", "-", "Screenshot", "-", "Exit menu",
                          // the view options and the whole map, the windows of WSJT-X and JTDX, then the place as
                          // target or home and the operator's station, last
                          "-", "Greyline", "Great-circle path", "Azimuthal map (centred on home)", "Whole map", "-",
                          "WSJT-X/JTDX\u2026", "Heard stations\u2026", "-", "Set as target here", "Set as home here",
                          "Your station..."}));
    w->ui().popupMenu->close();
}

void TestMapTools::otherButtonsOpenNoMenu()
{
    MapWindow* w = m_env->open();
    QTest::mouseClick(w->ui().surface, Qt::LeftButton, {}, widgetPointOf(w->ui().surface, LondonPixel));
    QTest::mouseClick(w->ui().surface, Qt::MiddleButton, {}, widgetPointOf(w->ui().surface, LondonPixel));
    QVERIFY(!w->ui().popupMenu->isVisible());
    // The click position still has its starting value, so these buttons neither open the menu nor
    // move the place that the menu entries work on.
    QCOMPARE(w->clickX(), 0.0F);
}

void TestMapTools::menuEntryRunsItsHandler()
{
    MapWindow* w = m_env->open();
    rightClick(w, LondonPixel);
    // Position 4 is the paste into the target box. Going through the action checks the connection
    // from entry to handler, which the tests that call runPopupEntry directly pass by.
    w->ui().popupEntries[4]->trigger(); // as a click on the entry does
    QCOMPARE(w->ui().targetBox->currentText(), QStringLiteral("IO91SM"));
    w->ui().popupMenu->close();
}

void TestMapTools::copyPointerPosition()
{
    MapWindow* w = m_env->open();
    rightClick(w, LondonPixel);
    w->ui().popupMenu->close();
    w->runPopupEntry(0);
    // The expected text is built from the read-out labels, so the clipboard has to carry the same
    // digits and letters the user saw, with the locator on the last line.
    QCOMPARE(clipboard()->text(), QStringLiteral("Mouse Pointer World Coordinates\nLongitude=") +
                                      w->ui().pointerLongitude->text() + QStringLiteral("\nLatitude=") +
                                      w->ui().pointerLatitude->text() + QStringLiteral("\nLocator=IO91SM"));
    QVERIFY(w->ui().pointerLongitude->text().endsWith(QStringLiteral("W°")));
    const QList<DrawCall>& calls = w->ui().surface->drawCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, DrawCall::Kind::Circle);
    QCOMPARE(calls.first().from, QPointF(w->clickX(), w->clickY()));
    // The factor must stay 0.8F: as a float it is about 0.800000012, and QCOMPARE on doubles is
    // tight enough to tell a result from 0.8 apart. The radius is about 0.533 degrees, the world
    // map's marker radius divided by 1.5.
    QCOMPARE(calls.first().radius, double(0.8F / 1.5));
    QCOMPARE(calls.first().colour, NearBlack);
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown.first().text,
             QStringLiteral("Mouse pointer World coordinates postition copied to clipboard"));
    QCOMPARE(m_env->prompts.shown.first().title, QStringLiteral("Copy"));
}

void TestMapTools::pointerCircleStaysInLaterCopies()
{
    MapWindow* w = m_env->open();
    // The bare map is kept as the reference, once to show that the circle changed the picture and
    // at the end to show that the reset removed it completely.
    const QImage world = w->ui().surface->image();
    rightClick(w, LondonPixel);
    w->ui().popupMenu->close();
    w->runPopupEntry(0);
    // The circle's pixels differ from the bare map in the picture, the copy and the screenshot alike.
    QImage circleOnly = w->ui().surface->image();
    QVERIFY(circleOnly != world);
    w->copyMapPicture();
    QCOMPARE(clipboard()->image().convertToFormat(QImage::Format_RGB32), circleOnly);
    w->saveMapScreenshot();
    QImage saved;
    QVERIFY(saved.load(screenshot(0), "BMP"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), circleOnly);
    // A later Calculate draws over it; the circle stays until the map is reset.
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    // Calculate adds its own draw calls after the circle, which therefore stays first in the list.
    QCOMPARE(w->ui().surface->drawCalls().first().colour, NearBlack);
    w->resetMap();
    QCOMPARE(w->ui().surface->image(), world);
}

void TestMapTools::setHere_data()
{
    QTest::addColumn<bool>("asHome");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    QTest::newRow("target over London") << false << LondonPixel << "JO20"
                                        << "IO91SM";
    // The locator under the pointer goes into the chosen box only; the other box keeps the JO20 or
    // FN31 typed at the start of the test.
    QTest::newRow("home over London") << true << LondonPixel << "IO91SM"
                                      << "FN31";
    // At 90 N there is no locator: both entries are off and nothing changes.
    QTest::newRow("at 90 N nothing") << false << QPoint(300, 0) << "JO20"
                                     << "FN31";
}

// Unlike the paste entries, these two also run Calculate. The test follows one click through the
// enabled state, the boxes, the results, the histories and the markers.
void TestMapTools::setHere()
{
    QFETCH(bool, asHome);
    QFETCH(QPoint, pixel);
    QFETCH(QString, home);
    QFETCH(QString, target);
    MapWindow* w = m_env->open();
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->ui().targetBox->setEditText(QStringLiteral("FN31"));
    rightClick(w, pixel);
    QAction* entry = asHome ? w->ui().setHomeEntry : w->ui().setTargetEntry;
    // False only for the 90 N row, whose expected texts equal the typed ones. The same flag then
    // says whether the two entries should be enabled.
    const bool changes = home != QLatin1String("JO20") || target != QLatin1String("FN31");
    QCOMPARE(w->ui().setTargetEntry->isEnabled(), changes);
    QCOMPARE(w->ui().setHomeEntry->isEnabled(), changes);
    // The pointer leaving the map for the menu does not change what the entry takes.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w->ui().surface, &leave);
    // On the 90 N row the entry is disabled, and a disabled QAction ignores trigger(), so the
    // boxes keep their texts.
    entry->trigger(); // as a click on the entry does
    w->ui().popupMenu->close();
    QCOMPARE(w->ui().homeBox->currentText(), home);
    QCOMPARE(w->ui().targetBox->currentText(), target);
    if (!changes) {
        QVERIFY(w->ui().surface->drawCalls().isEmpty());
        QVERIFY(!w->ui().markers->images[0]->isVisible());
        return;
    }
    // Calculate ran: the results of home to target, both in their histories, both marked.
    geo::LocatorState expected;
    // The reference comes straight from geo::CalcDistance and not from fixed numbers, so this
    // checks that the window passes the right two locators and shows the results with their units.
    expected.HomeLocator = home.toStdString();
    expected.WorkLocator = target.toStdString();
    geo::CalcDistance(expected);
    QCOMPARE(w->ui().resultKilometres->text(), QString::fromStdString(expected.DistanceText) + QStringLiteral(" Km"));
    QCOMPARE(w->ui().resultAzimuth->text(), QString::fromStdString(expected.AzimuthText) + QStringLiteral(" degrees"));
    QVERIFY(w->historyOf(w->ui().homeBox).contains(home));
    QVERIFY(w->historyOf(w->ui().targetBox).contains(target));
    QVERIFY(w->ui().markers->images[0]->isVisible());
    QVERIFY(w->ui().markers->images[1]->isVisible());
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void TestMapTools::setHomeHereRecentresTheAzimuthalMap()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    w->viewOptions().set(MapViewOptions::Option::Azimuthal, true);
    // New York on the map centred on JO20, then "Set as home here".
    const QPointF newYork = w->view().framePosition({73.9F, 40.7F});
    // Rounding to a whole pixel moves the place slightly, so the test goes on with the locator the
    // read-out really shows and checks only its first two letters.
    const QPoint pixel = w->ui().surface->frame().toPixel(newYork).toPoint();
    rightClick(w, pixel);
    const QString underPointer = w->ui().pointerLocator->text();
    QVERIFY2(underPointer.startsWith(QStringLiteral("FN")), qPrintable(underPointer));
    // Changing the home moves the centre of an azimuthal map, so the picture, the title and the
    // draw calls have to be made anew, not only the box.
    w->ui().setHomeEntry->trigger();
    w->ui().popupMenu->close();
    QCOMPARE(w->ui().homeBox->currentText(), underPointer);
    QVERIFY2(w->windowTitle().endsWith(QStringLiteral("centred on ") + w->ui().homeBox->currentText()),
             qPrintable(w->windowTitle()));
    // The new home is the centre: Calculate marks it in the middle of the disc (the frame is kilometres
    // from home), and the target FN31 as far from it as the result says.
    const QList<DrawCall>& calls = w->ui().surface->drawCalls();
    QVERIFY(!calls.isEmpty());
    QCOMPARE(calls.first().kind, DrawCall::Kind::Line);
    QVERIFY2(std::hypot(calls.first().from.x(), calls.first().from.y()) < 5, "home off the centre");
    const double toTarget = std::hypot(calls.first().to.x(), calls.first().to.y());
    // The label starts with a blank, as in " 5823 Km". Without trimmed() the first section would
    // be empty and turn into 0.
    const double kilometres = w->ui().resultKilometres->text().trimmed().section(u' ', 0, 0).toDouble();
    // Rules out a text that failed to convert, which would give 0, and a target so near that the
    // comparison below would prove little.
    QVERIFY(kilometres > 50);
    QVERIFY2(std::abs(toTarget - kilometres) < 2, qPrintable(QString::number(toTarget)));
}

// "Your station..." at the end of the menu: the home accepted there is the map's default home, in the
// home box and in Varnhold.ini at once, checked as a home is; cancelled, nothing changes.
void TestMapTools::yourStationBecomesTheDefaultHome()
{
    // The dialog is looked up again at each use because it is destroyed when it closes; a kept
    // pointer would dangle, while the lookup then gives null.
    MapWindow* w = m_env->open();
    w->show();
    const auto dialog = [w] { return w->findChild<StationDialog*>(); };
    w->ui().stationEntry->trigger();
    QVERIFY(dialog());
    dialog()->locatorBox()->setText(QStringLiteral("FN31"));
    dialog()->reject();
    // Retries while events are processed, as the dialog disappears from the window's children only
    // some time after reject() has returned.
    QTRY_VERIFY(!dialog());
    QVERIFY(w->ui().homeBox->currentText().isEmpty());

    w->ui().stationEntry->trigger();
    QVERIFY(dialog());
    dialog()->callBox()->setText(QStringLiteral("w1aw"));
    // Three characters are no complete locator. Accepting must bring one message and leave the
    // dialog open with its fields, so the user can correct the entry.
    dialog()->locatorBox()->setText(QStringLiteral("FN3"));
    dialog()->accept();
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown[0].title, QStringLiteral("Invalid Home Locator"));
    QVERIFY(dialog() && dialog()->isVisible());

    dialog()->locatorBox()->setText(QStringLiteral("fn31pr"));
    dialog()->accept();
    QTRY_VERIFY(!dialog());
    // The lower-case entry is stored in upper case, and the box and the settings file have to
    // agree on it.
    QCOMPARE(w->ui().homeBox->currentText(), QStringLiteral("FN31PR"));
    QCOMPARE(defaultHomeFrom(m_env->path(QStringLiteral("Varnhold.ini"))), QStringLiteral("FN31PR"));
    // The read-out measures from the new home: the pointer over London is about 5 500 km from it.
    pointAt(w, LondonPixel);
    const double kilometres = w->ui().pointerDistance->text().section(u' ', 0, 0).toDouble();
    QVERIFY2(kilometres > 5000 && kilometres < 6000, qPrintable(w->ui().pointerDistance->text()));
}

void TestMapTools::readoutRestsOffTheMap()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    const QStringList atRest{w->ui().pointerLongitude->text(), w->ui().pointerLatitude->text(),
                             w->ui().pointerLocator->text(), w->ui().pointerDistance->text(),
                             w->ui().pointerMiles->text()};
    // At rest the labels hold plain texts without a compass letter or degree sign, and the locator
    // is a single blank, not an empty text.
    QCOMPARE(atRest, QStringList({"0", "0", " ", "0 Km", "0 Miles"}));
    rightClick(w, LondonPixel);
    QCOMPARE(w->ui().pointerLocator->text(), QStringLiteral("IO91SM"));
    QVERIFY(!w->ui().headingText->text().isEmpty());
    // The pointer goes off the map (to the menu): the read-out is back at rest, the menu keeps the press's.
    QEvent leave(QEvent::Leave);
    // Sent by hand, since the test has no real pointer that leaves the surface.
    QCoreApplication::sendEvent(w->ui().surface, &leave);
    QCOMPARE(
        QStringList({w->ui().pointerLongitude->text(), w->ui().pointerLatitude->text(), w->ui().pointerLocator->text(),
                     w->ui().pointerDistance->text(), w->ui().pointerMiles->text()}),
        atRest);
    QVERIFY(w->ui().headingText->text().isEmpty());
    QCOMPARE(w->ui().popupEntries[3]->text(), QStringLiteral("Paste locator IO91SM into Home-box"));
    w->ui().popupMenu->close();
    w->runPopupEntry(4);
    QCOMPARE(w->ui().targetBox->currentText(), QStringLiteral("IO91SM"));
    w->runPopupEntry(0);
    QVERIFY(clipboard()->text().endsWith(QStringLiteral("\nLocator=IO91SM")));
    // The copied longitude comes from the place of the right-click. Taken from the label, it would
    // now be the resting "0".
    QVERIFY(!clipboard()->text().contains(QStringLiteral("Longitude=0\n")));
}

void TestMapTools::paste_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    QTest::newRow("into Home") << 3 << LondonPixel << "IO91SM"
                               << "FN31";
    QTest::newRow("into Target") << 4 << LondonPixel << "JO20"
                                 << "IO91SM";
    // Without a locator the paste entry still works and empties the box, in contrast to "Set as
    // home here", which is disabled at this place.
    QTest::newRow("at 90 N an empty text into Home") << 3 << QPoint(300, 0) << ""
                                                     << "FN31";
}

void TestMapTools::paste()
{
    QFETCH(int, entry);
    QFETCH(QPoint, pixel);
    QFETCH(QString, home);
    QFETCH(QString, target);
    MapWindow* w = m_env->open();
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->ui().targetBox->setEditText(QStringLiteral("FN31"));
    rightClick(w, pixel);
    w->ui().popupMenu->close();
    w->runPopupEntry(entry);
    QCOMPARE(w->ui().homeBox->currentText(), home);
    QCOMPARE(w->ui().targetBox->currentText(), target);
    // Nothing is calculated.
    QVERIFY(w->ui().surface->drawCalls().isEmpty());
    // Pasting only fills the box. A locator enters the history when Calculate runs, as the setHere
    // test shows.
    QVERIFY(w->historyOf(w->ui().homeBox).isEmpty());
    QCOMPARE(w->ui().resultKilometres->text(), QStringLiteral("0 Km"));
}

void TestMapTools::entriesDoWhatTheButtonsDo()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    const QImage drawn = w->ui().surface->image();
    const QString clip = QStringLiteral("kept");
    // A known text is placed so that a copy made by one of the quiet entries would be noticed.
    clipboard()->setText(clip);
    for (int quiet : {2, 5, 7, 9, 10}) // separators and "Exit menu"
        w->runPopupEntry(quiet);
    QVERIFY(m_env->prompts.shown.isEmpty());
    QCOMPARE(clipboard()->text(), clip);
    QCOMPARE(w->ui().surface->image(), drawn);

    w->runPopupEntry(1);
    QCOMPARE(clipboard()->image().convertToFormat(QImage::Format_RGB32), drawn);
    QCOMPARE(m_env->prompts.shown.last().title, QStringLiteral("Copy map"));
    w->runPopupEntry(8);
    QVERIFY(QFile::exists(screenshot(0)));
    QCOMPARE(m_env->prompts.shown.last().title, QStringLiteral("Save Screen"));
    w->runPopupEntry(6);
    QVERIFY(w->ui().surface->drawCalls().isEmpty());
    QVERIFY(!w->ui().markers->images[0]->isVisible());
}

// The buttons are found by object name. "owned" says whether the map window is the owner of the
// new window; the prefix finder is the one row without an owner.
void TestMapTools::toolButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<int>("selector");
    QTest::newRow("prefix finder") << "Command2"
                                   << "finder" << false << false << 0;
    QTest::newRow("locator converter, modal") << "Command14"
                                              << "converter" << true << true << 0;
    QTest::newRow("notebook, modal from the map") << "Command15"
                                                  << "notebook" << true << true << 0;
    QTest::newRow("map manual, modal") << "Command4"
                                       << "manual" << true << true << 0;
    QTest::newRow("About, not modal") << "Command12"
                                      << "about" << true << false << 0;
}

void TestMapTools::toolButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(bool, owned);
    QFETCH(bool, modal);
    QFETCH(int, selector);
    MapWindow* w = m_env->open();
    auto* pressed = w->findChild<QPushButton*>(button);
    QVERIFY(pressed->isEnabled());
    QTest::mouseClick(pressed, Qt::LeftButton);
    // The whole list is compared, so one click must have asked for exactly one window.
    QCOMPARE(m_env->windows.names(), QStringList{window});
    const auto& request = m_env->windows.requests.first();
    QCOMPARE(request.owner.data(), owned ? w : nullptr);
    QCOMPARE(request.modality, modal ? Modality::Modal : Modality::Modeless);
    QCOMPARE(request.selector, selector);
}

void TestMapTools::logoDoubleClickOpensAbout()
{
    MapWindow* w = m_env->open();
    QTest::mouseClick(w->ui().logo, Qt::LeftButton);
    // The single click is checked first; otherwise a request made by it could pass for the result
    // of the double click.
    QVERIFY(m_env->windows.requests.isEmpty());
    QTest::mouseDClick(w->ui().logo, Qt::LeftButton);
    QCOMPARE(m_env->windows.names(), QStringList{QStringLiteral("about")});
    QCOMPARE(m_env->windows.requests.first().owner.data(), w);
    QCOMPARE(m_env->windows.requests.first().modality, Modality::Modeless);
}

// Creates the main function with the application object. The .moc include after it is needed
// because the class with Q_OBJECT is defined in a .cpp file, not in a header.
QTEST_MAIN(TestMapTools)
#include "tst_map_tools.moc"
