// The locator map window driven as a user drives it: Calculate, the read-out, the markers and their
// blinking, the histories and the map settings file, start-up.
#include "map_test_env.h"
#include "message_box_prompts.h"

#include "common/damaged_copy.h"
#include "common/map_settings_file.h"
#include "common/text_file.h"
#include "geo/distance.h"
#include "map/map_frame.h"
#include "map/map_surface.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <cmath>

using DrawCall = MapSurface::DrawCall;

namespace {

// Frame positions run in degrees: x is 360 plus the longitude east, y is 180 minus the latitude
// north. JO20 lies at 4.958333 E and 50.47917 N, which gives 364.958333 and 129.520830. FN31 at
// 73.04166 W becomes 360 - 73.04166 = 286.95834, and RE78, south of the equator, gets a y above
// 180.
const QPointF JO20(364.958333, 129.520830);
const QPointF FN31(286.958340, 138.520830);
const QPointF RE78(534.958300, 221.520830);
// Stands for "not marked" in the data rows. The map's x starts at 180 (180 W) and its y at 90 (the
// north pole), so (-1, -1) cannot be mistaken for a place on it.
const QPointF NoPosition(-1, -1);

// The constants above are rounded to six decimals and the window works partly in float, so
// positions are compared with a tolerance. A thousandth of a degree is far below one map pixel,
// which is 360 / 794 = 0.45 degrees wide.
bool near(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3; }

// The number is padded to two digits, so numbered("AA00A", 50) runs from AA00A00 to AA00A49. Up to
// a count of 100 the entries are distinct and of equal length, and a test can tell from an entry's
// number which one was dropped.
QStringList numbered(const QString& prefix, int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("%1%2").arg(prefix).arg(i, 2, 10, QLatin1Char('0'));
    return entries;
}

// Builds a sound settings file whose line positions the tests rely on: 2 is the default home, 4
// the default target, 6 the map type, 7 the map path, 8 the heading of the home list, with the
// first home entry at 9. A line added or removed near the top moves every index used below.
QStringList iniFile(const QStringList& home, const QStringList& target, const QString& defaultHome = {},
                    const QString& defaultTarget = {})
{
    QStringList lines{QStringLiteral(";VARNHOLD, note"),
                      QStringLiteral("[Default home]"),
                      defaultHome,
                      QStringLiteral("[Default Target]"),
                      defaultTarget,
                      QStringLiteral("[Map]"),
                      QStringLiteral(" 0 "),
                      QString(),
                      QStringLiteral("[Home data]")};
    // Each history ends with its own end marker, also when it has no entries. With both lists
    // empty the markers stand at 9 and 11, around the target heading at 10.
    lines << home << QStringLiteral("[**end**]") << QStringLiteral("[Target data]") << target
          << QStringLiteral("[**end**]");
    for (int i = 0; i < 3; ++i)
        lines << QStringLiteral("[reserved]") << QStringLiteral(" ");
    return lines;
}

// The pixel of the map picture that holds a frame position.
QPoint pixelOf(const MapSurface* surface, QPointF frame)
{
    // Rounding down gives the pixel that contains the point. Rounding to the nearest would pick
    // the neighbour for the upper half of every pixel: a position of 235.9 lies in pixel 235, not
    // in 236.
    const QPointF p = surface->frame().toPixel(frame);
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

// Picks entry `row` from the open list of `box` as the user does, with the mouse or the keyboard.
void pickFromList(QComboBox* box, int row, bool mouse)
{
    box->showPopup();
    QAbstractItemView* list = box->view();
    // A failing QVERIFY leaves this helper but not the test that called it. The failure is
    // recorded, and the caller goes on to its own checks.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // The list ignores the release of the click that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    if (mouse) {
        // visualRect() gives viewport coordinates, so both the move and the click go to the
        // viewport and not to the list itself. The move comes first because a real pointer passes
        // over the entry before it clicks.
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        // The keyboard way makes the row current without choosing it; the Return that follows is
        // what picks it and closes the list.
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
    }
    // Waiting for the list to close lets the pick take effect before the caller reads the labels.
    QTRY_VERIFY(!list->isVisible());
}

// The picture pixel under a marker's centre.
QPoint markerCentre(const MapSurface* surface, const QLabel* marker)
{
    // The marker's position counts from the outer edge of the surface, while picture pixels count
    // from inside its border. Half the marker's size leads to its centre, and taking off the
    // border (2 pixels on each side) turns that into a picture pixel that can be compared with
    // pixelOf().
    const int border = surface->frameWidth();
    return marker->pos() + QPoint(marker->width() / 2 - border, marker->height() / 2 - border);
}

} // namespace

// Qt Test runs the private slots as tests; a slot named like another with _data added supplies
// that test's rows. Tests open the window through MapTestEnv, act on it and compare what it shows,
// draws and saves. Opening twice in one environment plays a restart, because the settings folder
// and the position store outlive the window.
class TestMapWindow : public QObject {
    Q_OBJECT
private slots:
    // These three names are fixed by Qt Test: initTestCase() runs once before the first test,
    // while init() and cleanup() run around each test and, where there are data rows, around each
    // row.
    void initTestCase();
    void init();
    void cleanup();

    void calculate_data();
    void calculate();
    void calculateDrawsOnTopOfEarlierRuns();
    void secondCalculateKeepsBlinkCount();
    void blink_data();
    void blink();

    void readout_data();
    void readout();
    void readoutByRealMouse();
    void pointerOnTheBorder_data();
    void pointerOnTheBorder();
    void doubleClickCalculatesToPointer_data();
    void doubleClickCalculatesToPointer();

    void windowSizeRule();
    void layout();
    void renderAfterCalculate();

    void enterKeys_data();
    void enterKeys();
    void focusOutUpperCases();
    void pickingTargetFromHistory_data();
    void pickingTargetFromHistory();
    void targetBoxCalculatesOnlyOnPickOrEnter_data();
    void targetBoxCalculatesOnlyOnPickOrEnter();
    void enterWithInvalidHomeWarnsOnce();
    void captionsAndDisabledControls();
    void minimisedWindowComesBack();
    void storedPosition_data();
    void storedPosition();
    void userMapChoiceShowsWorldMap_data();
    void userMapChoiceShowsWorldMap();

    void fiftyFirstTargetDropsOldest();
    void presentTargetStillAddsHome();
    void historiesAndDefaultsSurviveRestart();
    void hundredEntriesSaveFifty();
    void damagedFileLoadsNoHistory();
    void damagedFileIsHarmless_data();
    void damagedFileIsHarmless();
    void damagedFilesKeepEveryCopy();
    void damagedFileThatCannotBeCopied_data();
    void damagedFileThatCannotBeCopied();
    void closingWithAnUnusableDefaultHome_data();
    void closingWithAnUnusableDefaultHome();
    void offScreenPositions_data();
    void offScreenPositions();
    void programFolderCannotBeWritten();
    void soundFileLeavesNoCopy();
    void fileKeepsItsEncoding();
    void erase_data();
    void erase();

    void startupArgumentUsedOnce();
    void startupArgumentMarksDefaultTarget();
    void prefixFinderHandOff();
    void finderButtonOpensFinder();
    void worldOptionRedrawsMarkers();

private:
    // Holds the environment of the running test and is empty between tests. Files, stored
    // positions, recorded prompts and the window belong to it, so replacing it puts them back to
    // the start.
    std::unique_ptr<MapTestEnv> m_env;
};

void TestMapWindow::initTestCase()
{
    // The fonts the program itself substitutes, so sizes and the rendering match the real window.
    setUpTestFonts();
}

// A new environment for every row keeps one row's histories and settings file from reaching the
// next.
void TestMapWindow::init() { m_env = std::make_unique<MapTestEnv>(); }
// Qt Test calls this after a failed test as well, so a window left open by an early return is gone
// before the next init().
void TestMapWindow::cleanup() { m_env.reset(); }

// Each row gives the typed texts and what Calculate must leave behind. Together the rows fix the
// order of its checks: the home's length, a blank target, storing the target, a blank home,
// storing the home, and then whether both are real locators. Moving a check changes which
// histories are filled in the failing rows.
void TestMapWindow::calculate_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");    // "text|title", empty for none
    QTest::addColumn<QStringList>("labels"); // km, miles, azimuth, longitude, latitude
    QTest::addColumn<QStringList>("homeHistory");
    QTest::addColumn<QStringList>("targetHistory");
    QTest::addColumn<QPointF>("homeAt");   // NoPosition: not marked
    QTest::addColumn<QPointF>("targetAt"); // NoPosition: not marked

    // These are the captions from before the first calculation. They have no leading blank, unlike
    // a calculated result, so "0 Km" means that nothing was calculated and " 0 Km" that the
    // distance came out as zero.
    const QStringList unchanged{QStringLiteral("0 Km"), QStringLiteral("0 Miles"), QStringLiteral("0 Degrees"),
                                QStringLiteral("0°"), QStringLiteral("0°")};
    const QString jo20 = QStringLiteral("JO20");
    const QString fn31 = QStringLiteral("FN31");
    // The test joins the prompt's text and title with a bar and compares the whole letter for
    // letter, so any change of wording in the window has to be made here too.
    const QString lengthMessage =
        QStringLiteral("Invallid locator! A locator must exist out of at least 4 characters and no more then 6 in "
                       "total. Examples: JO20, JO20AW|Invalid Home Locator");
    const QString invalid = QStringLiteral("Invalid locator!|Kestrava");

    // A four-character locator is placed at its subsquare LL, close to the middle. For FN31 that
    // is 74 W plus 11.5 / 12 of a degree, or 73.04167 W, and 41 N plus 11.5 / 24, or 41.47917 N.
    // The result labels show seven significant digits and start with a blank.
    QTest::newRow("JO20 to FN31") << jo20 << fn31 << QString()
                                  << QStringList{QStringLiteral(" 5823 Km"), QStringLiteral(" 3619 Miles"),
                                                 QStringLiteral(" 292 degrees"), QStringLiteral(" 73.04166W°"),
                                                 QStringLiteral(" 41.47917N°")}
                                  << QStringList{jo20} << QStringList{fn31} << JO20 << FN31;
    // The history gets the upper-case FN31 although the box goes on showing the typed fn31; the
    // calculation itself does not rewrite the box.
    QTest::newRow("lower-case target is folded")
        << jo20 << QStringLiteral("fn31") << QString()
        << QStringList{QStringLiteral(" 5823 Km"), QStringLiteral(" 3619 Miles"), QStringLiteral(" 292 degrees"),
                       QStringLiteral(" 73.04166W°"), QStringLiteral(" 41.47917N°")}
        << QStringList{jo20} << QStringList{fn31} << JO20 << FN31;
    // Distance zero is a real result here, hence the leading blanks. Two equal places have no
    // direction, so the azimuth reads " no degrees". Both markers land on the same pixel, and the
    // line between them is still drawn with length zero.
    QTest::newRow("target equals home") << jo20 << jo20 << QString()
                                        << QStringList{QStringLiteral(" 0 Km"), QStringLiteral(" 0 Miles"),
                                                       QStringLiteral(" no degrees"), QStringLiteral(" 4.958333E°"),
                                                       QStringLiteral(" 50.47917N°")}
                                        << QStringList{jo20} << QStringList{jo20} << JO20 << JO20;
    // Covers the other sign of both coordinates: E and S in place of W and N, with a frame x above
    // 360 and a y above 180.
    QTest::newRow("southern eastern target")
        << jo20 << QStringLiteral("RE78") << QString()
        << QStringList{QStringLiteral(" 18742 Km"), QStringLiteral(" 11648 Miles"), QStringLiteral(" 41 degrees"),
                       QStringLiteral(" 174.9583E°"), QStringLiteral(" 41.52083S°")}
        << QStringList{jo20} << QStringList{QStringLiteral("RE78")} << JO20 << RE78;
    // No target is not an error. The home is marked and enters its history, no message appears,
    // and the result labels keep their old texts. The next two rows expect the same of targets
    // with three and with seven characters.
    QTest::newRow("empty target marks home only")
        << jo20 << QString() << QString() << unchanged << QStringList{jo20} << QStringList{} << JO20 << NoPosition;
    QTest::newRow("three-character target marks home only") << jo20 << QStringLiteral("FN3") << QString() << unchanged
                                                            << QStringList{jo20} << QStringList{} << JO20 << NoPosition;
    QTest::newRow("seven-character target marks home only")
        << jo20 << QStringLiteral("FN31LLX") << QString() << unchanged << QStringList{jo20} << QStringList{} << JO20
        << NoPosition;
    // The home's length is checked before anything is stored, so the valid target FN31 stays out
    // of its history as well.
    QTest::newRow("home of three characters") << QStringLiteral("jo2") << fn31 << lengthMessage << unchanged
                                              << QStringList{} << QStringList{} << NoPosition << NoPosition;
    QTest::newRow("home of seven characters") << QStringLiteral("JO20LLX") << fn31 << lengthMessage << unchanged
                                              << QStringList{} << QStringList{} << NoPosition << NoPosition;
    // ZZ99 has a proper length but is no locator, since the first two letters run from A to R
    // only. That is noticed after both texts have been stored, so both histories hold them
    // although nothing is marked.
    QTest::newRow("home no locator") << QStringLiteral("ZZ99") << fn31 << invalid << unchanged
                                     << QStringList{QStringLiteral("ZZ99")} << QStringList{fn31} << NoPosition
                                     << NoPosition;
    QTest::newRow("home no locator without target")
        << QStringLiteral("ZZ99") << QString() << invalid << unchanged << QStringList{QStringLiteral("ZZ99")}
        << QStringList{} << NoPosition << NoPosition;
    // A bad target also prevents the home marker, unlike a target that is merely too short or too
    // long. Both texts are in the histories by then.
    QTest::newRow("target no locator") << jo20 << QStringLiteral("ZZ99") << invalid << unchanged << QStringList{jo20}
                                       << QStringList{QStringLiteral("ZZ99")} << NoPosition << NoPosition;
    // Three blanks and a letter make four characters, so this target gets past the length rule and
    // meets the check for blanks. That check comes before any storing, and so JO20 is missing from
    // the home history.
    QTest::newRow("target of blanks") << jo20 << QStringLiteral("   F")
                                      << QStringLiteral("Please enter a target locator!|No locator") << unchanged
                                      << QStringList{} << QStringList{} << NoPosition << NoPosition;
    // Five characters satisfy the home's length rule. The target has been stored by the time the
    // blank home is refused, which is why FN31 is in its history here while the row above leaves
    // both empty.
    QTest::newRow("home of blanks") << QStringLiteral("   JO") << fn31
                                    << QStringLiteral("Please enter a home locator!|No locator") << unchanged
                                    << QStringList{} << QStringList{fn31} << NoPosition << NoPosition;
}

void TestMapWindow::calculate()
{
    QFETCH(QString, home);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, homeHistory);
    QFETCH(QStringList, targetHistory);
    QFETCH(QPointF, homeAt);
    QFETCH(QPointF, targetAt);

    MapWindow* w = m_env->open();
    w->calculateFor(home, target);

    if (message.isEmpty()) {
        QCOMPARE(m_env->prompts.shown.size(), 0);
    } else {
        // The count is checked first because first() must not be called on an empty list; a
        // failing QCOMPARE leaves the test at this point.
        QCOMPARE(m_env->prompts.shown.size(), 1);
        const auto& shown = m_env->prompts.shown.first();
        QCOMPARE(shown.text + QLatin1Char('|') + shown.title, message);
        QCOMPARE(shown.icon, Prompts::Icon::Warning);
        QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
    }
    // The outer parentheses are needed: without them the preprocessor would take the commas inside
    // the braces as separators of further QCOMPARE arguments.
    QCOMPARE((QStringList{w->ui().resultKilometres->text(), w->ui().resultMiles->text(), w->ui().resultAzimuth->text(),
                          w->ui().resultLongitude->text(), w->ui().resultLatitude->text()}),
             labels);
    QCOMPARE(w->historyOf(w->ui().homeBox), homeHistory);
    QCOMPARE(w->historyOf(w->ui().targetBox), targetHistory);
    QCOMPARE(w->ui().homeBox->currentText(), home); // Calculate leaves the typed texts alone
    QCOMPARE(w->ui().targetBox->currentText(), target);

    // What was drawn, in frame units and in order.
    QList<DrawCall> expected;
    const QColor red(128, 0, 0);
    const QColor yellow(255, 255, 0);
    // The target's calls are nested in the home's, since no row marks a target without a home. A
    // home alone makes five calls. With a target there are nine: the line, five for the home and
    // three for the target.
    if (homeAt != NoPosition) {
        if (targetAt != NoPosition)
            expected << DrawCall{DrawCall::Kind::Line, homeAt, targetAt, 0, QColor(15, 0, 0)};
        // Order matters because later calls cover earlier ones. The line goes first, the home's
        // rings shrink from 0.8 through 0.8 / 1.5 = 0.533 to 0.4, and the white point ends up on
        // top of the black one. The radii are those of the world map.
        expected << DrawCall{DrawCall::Kind::Point, homeAt, homeAt, 0, Qt::black}
                 << DrawCall{DrawCall::Kind::Circle, homeAt, homeAt, 0.8, red}
                 << DrawCall{DrawCall::Kind::Circle, homeAt, homeAt, 0.8 / 1.5, red}
                 << DrawCall{DrawCall::Kind::Circle, homeAt, homeAt, 0.4, yellow}
                 << DrawCall{DrawCall::Kind::Point, homeAt, homeAt, 0, Qt::white};
        if (targetAt != NoPosition)
            expected << DrawCall{DrawCall::Kind::Circle, targetAt, targetAt, 0.8, red}
                     << DrawCall{DrawCall::Kind::Circle, targetAt, targetAt, 0.8 / 1.5, red}
                     << DrawCall{DrawCall::Kind::Point, targetAt, targetAt, 0, yellow};
    }
    const auto& drawn = w->ui().surface->drawCalls();
    // Equal sizes have to be established before the loop, which uses one index for both lists.
    QCOMPARE(drawn.size(), expected.size());
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        // As plain integers the two kinds are printed as numbers when they differ.
        QCOMPARE(int(drawn[i].kind), int(expected[i].kind));
        QVERIFY2(near(drawn[i].from, expected[i].from) && near(drawn[i].to, expected[i].to),
                 qPrintable(QStringLiteral("call %1 at %2, %3").arg(i).arg(drawn[i].from.x()).arg(drawn[i].from.y())));
        // The radius goes through float in the window, where 0.8 becomes about 0.80000001, so an
        // exact comparison with the double would fail.
        QVERIFY(std::abs(drawn[i].radius - expected[i].radius) < 1e-6);
        QCOMPARE(drawn[i].colour, expected[i].colour);
    }

    // The picture itself: the last point drawn at each place shows its colour.
    const QImage& image = w->ui().surface->image();
    // Yellow is the last colour put at the target, so this also shows that the home's drawing did
    // not come after it.
    if (targetAt != NoPosition)
        QCOMPARE(image.pixelColor(pixelOf(w->ui().surface, targetAt)), yellow);
    // Skipped when target and home coincide: the target's yellow point then lies over the home's
    // white one, as in the row "target equals home".
    if (homeAt != NoPosition && homeAt != targetAt)
        QCOMPARE(image.pixelColor(pixelOf(w->ui().surface, homeAt)), QColor(Qt::white));

    // Markers centred on the places, overlays over them, blink timers running.
    QCOMPARE(w->ui().markers->images[0]->isVisible(), homeAt != NoPosition);
    QCOMPARE(w->ui().markers->homeTimer->isActive(), homeAt != NoPosition);
    if (homeAt != NoPosition) {
        QCOMPARE(markerCentre(w->ui().surface, w->ui().markers->images[0]), pixelOf(w->ui().surface, homeAt));
        // The overlay must have the marker's exact position even while hidden, or it would flash
        // beside it at the first tick.
        QCOMPARE(w->ui().markers->images[2]->pos(), w->ui().markers->images[0]->pos());
    }
    QCOMPARE(w->ui().markers->images[1]->isVisible(), targetAt != NoPosition);
    QCOMPARE(w->ui().markers->targetTimer->isActive(), targetAt != NoPosition);
    if (targetAt != NoPosition) {
        QCOMPARE(markerCentre(w->ui().surface, w->ui().markers->images[1]), pixelOf(w->ui().surface, targetAt));
        QCOMPARE(w->ui().markers->images[3]->pos(), w->ui().markers->images[1]->pos());
        // The whole target text is left selected, so the next locator typed replaces it.
        QCOMPARE(w->ui().targetBox->lineEdit()->selectedText(), target);
    }
    // Calculate starts the timers but does not count as a tick; the overlays first appear when a
    // timer fires.
    QVERIFY(!w->ui().markers->images[2]->isVisible()); // the overlays only show while blinking
    QVERIFY(!w->ui().markers->images[3]->isVisible());
}

void TestMapWindow::calculateDrawsOnTopOfEarlierRuns()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("RE78"));
    const auto& drawn = w->ui().surface->drawCalls();
    // Two runs of nine calls each. Nothing is cleared in between, so call 0 is the line of the
    // first run and call 9 that of the second.
    QCOMPARE(drawn.size(), 18);
    QVERIFY(near(drawn[0].to, FN31));
    QVERIFY(near(drawn[9].to, RE78));
    QCOMPARE(w->historyOf(w->ui().targetBox), (QStringList{QStringLiteral("FN31"), QStringLiteral("RE78")}));
    // The home was used twice but is listed once, because a locator already in the history is not
    // added again.
    QCOMPARE(w->historyOf(w->ui().homeBox), QStringList{QStringLiteral("JO20")});
    // The pixel of the first target is still yellow after the second run, so the picture itself
    // was kept and not just the list of calls. The second line runs east from JO20, away from
    // FN31.
    QCOMPARE(w->ui().surface->image().pixelColor(pixelOf(w->ui().surface, FN31)), QColor(255, 255, 0));
}

// A second calculation while the markers blink must move them without restarting the count;
// otherwise calculating again and again would keep them blinking past their twelve ticks.
void TestMapWindow::secondCalculateKeepsBlinkCount()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    // Calling the slots directly advances the blinking without waiting for the 300 ms timers. Five
    // is neither the start value nor the end of the cycle, so a reset to zero would be seen.
    for (int i = 0; i < 5; ++i) {
        w->blinkHomeMarker();
        w->blinkTargetMarker();
    }
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("RE78"));
    // QCOMPARE wants the same type on both sides, hence the 16-bit value for the expected count.
    QCOMPARE(w->ui().markers->homeBlink.ticks, std::int16_t(5));
    QCOMPARE(w->ui().markers->targetBlink.ticks, std::int16_t(5));
    QVERIFY(w->ui().markers->homeTimer->isActive());
    QVERIFY(w->ui().markers->targetTimer->isActive());
    QCOMPARE(w->ui().markers->images[3]->pos(),
             w->ui().markers->images[1]->pos()); // the overlay followed the new target
}

void TestMapWindow::blink_data()
{
    // Serves as the index of the marker in the image array; its overlay is found two places
    // further on.
    QTest::addColumn<int>("marker");
    QTest::newRow("home marker, Timer1") << 0;
    QTest::newRow("target marker, Timer2") << 1;
}

// Steps one marker through its whole cycle by hand: twelve ticks, overlay on at the odd ones and
// off at the even ones, which is six flashes and 12 x 300 ms = 3.6 seconds in real use.
void TestMapWindow::blink()
{
    QFETCH(int, marker);
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    QTimer* timer = marker == 0 ? w->ui().markers->homeTimer : w->ui().markers->targetTimer;
    QLabel* overlay = w->ui().markers->images[std::size_t(marker) + 2];
    // A reference and not a copy, so the checks after the loop read the state as the last tick
    // left it.
    const MapMarkers::Blink& state = marker == 0 ? w->ui().markers->homeBlink : w->ui().markers->targetBlink;
    QCOMPARE(timer->interval(), 300);
    QString seen;
    for (int tick = 1; tick <= 12; ++tick) {
        // Checked before each tick: the timer must still run ahead of the twelfth and be stopped
        // after it. Together with the check below the loop this fixes the length of the cycle
        // exactly.
        QVERIFY(timer->isActive());
        marker == 0 ? w->blinkHomeMarker() : w->blinkTargetMarker();
        seen += overlay->isVisible() ? QLatin1Char('+') : QLatin1Char('-');
    }
    QCOMPARE(seen, QStringLiteral("+-+-+-+-+-+-"));
    QVERIFY(!timer->isActive());
    // Count and flag return to their start values, so the next calculation begins a full cycle
    // again.
    QCOMPARE(state.ticks, std::int16_t(0));
    QCOMPARE(state.shown, false);
    QVERIFY(w->ui().markers->images[std::size_t(marker)]->isVisible()); // the marker itself stays
}

// The read-out under the pointer has its own number format: at most four decimals, no leading
// blank, and the decimal point stays even when nothing follows it. Rows without a usable distance
// expect the captions from before.
void TestMapWindow::readout_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QStringList>("labels"); // longitude, latitude, locator, km, miles

    // Exactly on the zero lines the longitude counts as E and the latitude as S. An empty home box
    // leaves both distances at their starting texts.
    QTest::newRow("meridian and equator, no home")
        << QString() << QPointF(360, 180)
        << QStringList{QStringLiteral("0.E°"), QStringLiteral("0.S°"), QStringLiteral("JJ00AA"), QStringLiteral("0 Km"),
                       QStringLiteral("0 Miles")};
    // 360 - 348 = 12 degrees west and 180 - 168 = 12 degrees north, shown as "12." with the bare
    // point.
    QTest::newRow("whole numbers keep the point")
        << QString() << QPointF(348, 168)
        << QStringList{QStringLiteral("12.W°"), QStringLiteral("12.N°"), QStringLiteral("IK31XX"),
                       QStringLiteral("0 Km"), QStringLiteral("0 Miles")};
    // A y of 90 is latitude 90 N, for which the read-out gives no locator. The home is valid here,
    // so it is the missing locator under the pointer that leaves the distances alone.
    QTest::newRow("north pole: no locator, distances kept")
        << QStringLiteral("JO20") << QPointF(360, 90)
        << QStringList{QStringLiteral("0.E°"), QStringLiteral("90.N°"), QString(), QStringLiteral("0 Km"),
                       QStringLiteral("0 Miles")};
    // The read-out's miles are the kilometres divided by 1.6 and rounded: 1234 / 1.6 = 771.25,
    // shown as 771.
    QTest::newRow("1234 km is 771 miles")
        << QStringLiteral("JO20") << QPointF(347.958333, 131.1875)
        << QStringList{QStringLiteral("12.0417W°"), QStringLiteral("48.8125N°"), QStringLiteral("IN38XT"),
                       QStringLiteral("1234 Km"), QStringLiteral("771 Miles")};
    // 3 / 1.6 = 1.875 becomes 2, which tells rounding from cutting off the fraction; the 771 of
    // the row above would pass with either.
    QTest::newRow("3 km is 2 miles") << QStringLiteral("JR00AT") << QPointF(360.2083333, 99.1875)
                                     << QStringList{QStringLiteral("0.2083E°"), QStringLiteral("80.8125N°"),
                                                    QStringLiteral("JR00CT"), QStringLiteral("3 Km"),
                                                    QStringLiteral("2 Miles")};
    // The same 5823 km give 3639 miles here and 3619 in the result panel. 5823 / 1.6 is 3639.4,
    // while the panel's figure fits a divisor of 1.609, so an expected value cannot be copied from
    // one table to the other.
    QTest::newRow("FN31 from JO20") << QStringLiteral("JO20") << FN31
                                    << QStringList{QStringLiteral("73.0417W°"), QStringLiteral("41.4792N°"),
                                                   QStringLiteral("FN31LL"), QStringLiteral("5823 Km"),
                                                   QStringLiteral("3639 Miles")};
    // Position and locator do not depend on the home and are still updated; just the two distances
    // keep their texts.
    QTest::newRow("invalid home leaves distances")
        << QStringLiteral("ZZ99") << FN31
        << QStringList{QStringLiteral("73.0417W°"), QStringLiteral("41.4792N°"), QStringLiteral("FN31LL"),
                       QStringLiteral("0 Km"), QStringLiteral("0 Miles")};
}

void TestMapWindow::readout()
{
    QFETCH(QString, home);
    QFETCH(QPointF, at);
    QFETCH(QStringList, labels);
    MapWindow* w = m_env->open();
    w->ui().homeBox->setEditText(home);
    w->activate(); // takes the home box over as the read-out's home
    // The position is handed over in float, so the expected texts are those of single-precision
    // values.
    w->showPointerPosition(float(at.x()), float(at.y()));
    QCOMPARE(
        (QStringList{w->ui().pointerLongitude->text(), w->ui().pointerLatitude->text(), w->ui().pointerLocator->text(),
                     w->ui().pointerDistance->text(), w->ui().pointerMiles->text()}),
        labels);
}

// Goes the whole way from a mouse move over the surface to the labels, where readout() calls the
// window directly with a finished frame position.
void TestMapWindow::readoutByRealMouse()
{
    MapWindow* w = m_env->open();
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->activate();
    const int border = w->ui().surface->frameWidth();
    QTest::mouseMove(w->ui().surface, QPoint(border + 397, border + 100)); // Greenwich, 45.8 N
    // Waits because the move may reach the widget through the event loop and not before
    // mouseMove() returns.
    QTRY_COMPARE(w->ui().pointerLongitude->text(), QStringLiteral("0.E°"));
    // Column 397 is half of 794 and lands on longitude 0. Row 100 lies 100 x 180 / 407 = 44.23
    // degrees below the pole, which is 45.77 N. JN05 covers 0 to 2 E and 45 to 46 N, so it agrees
    // with both.
    QVERIFY2(w->ui().pointerLatitude->text().startsWith(QStringLiteral("45.77")),
             qPrintable(w->ui().pointerLatitude->text()));
    QVERIFY2(w->ui().pointerLocator->text().startsWith(QStringLiteral("JN05")),
             qPrintable(w->ui().pointerLocator->text()));
    QVERIFY(w->ui().pointerDistance->text() != QStringLiteral("0 Km"));
}

void TestMapWindow::pointerOnTheBorder_data()
{
    QTest::addColumn<QPoint>("at"); // in the surface, whose sunken border is not part of the map
    QTest::addColumn<QString>("longitude");
    // The left edge of the picture is frame x 180, that is 180 degrees west.
    QTest::newRow("first map pixel") << QPoint(0, 0) << QStringLiteral("180.W°");
    // The last column starts at 793 x 360 / 794 = 359.5466 degrees from the left edge, hence
    // 179.5466 E. The map ends one pixel width later.
    QTest::newRow("last map pixel") << QPoint(793, 406) << QStringLiteral("179.5466E°");
    // This point and the three after it lie just outside the picture, and a move there must not
    // touch the read-out. "0" is the label's text from before any move. The columns -1 and 794 and
    // the row 407 are the first ones past the edge; -2 is the outermost row of the border.
    QTest::newRow("left border") << QPoint(-1, 100) << QStringLiteral("0");
    QTest::newRow("top border") << QPoint(100, -2) << QStringLiteral("0");
    QTest::newRow("right border") << QPoint(794, 100) << QStringLiteral("0");
    QTest::newRow("bottom border") << QPoint(100, 407) << QStringLiteral("0");
}

void TestMapWindow::pointerOnTheBorder()
{
    QFETCH(QPoint, at);
    QFETCH(QString, longitude);
    MapWindow* w = m_env->open();
    // Adding the corner of the contents rectangle turns a picture pixel into a surface coordinate:
    // with a border of 2, pixel (0, 0) becomes (2, 2) and (-1, 100) becomes (1, 102).
    const QPointF position = QPointF(at) + QPointF(w->ui().surface->contentsRect().topLeft());
    // The event is built and sent by hand so that it arrives at exactly this position, whatever
    // the real pointer is doing.
    QMouseEvent move(QEvent::MouseMove, position, w->ui().surface->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w->ui().surface, &move);
    QCOMPARE(w->ui().pointerLongitude->text(), longitude);
}

void TestMapWindow::doubleClickCalculatesToPointer_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("target");
    // FN31LL is the six-character locator that the read-out gives for the position of FN31.
    QTest::newRow("left button") << Qt::LeftButton << QStringLiteral("FN31LL");
    QTest::newRow("right button does nothing") << Qt::RightButton << QString();
    QTest::newRow("middle button does nothing") << Qt::MiddleButton << QString();
}

void TestMapWindow::doubleClickCalculatesToPointer()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, target);
    MapWindow* w = m_env->open();
    w->ui().homeBox->setEditText(QStringLiteral("JO20"));
    w->activate();
    // The target is taken from the position last shown in the read-out, not worked out again from
    // the click. The clicked pixel would be too coarse for that: it starts at frame x 286.55,
    // while subsquare LL starts at 286.92.
    w->showPointerPosition(float(FN31.x()), float(FN31.y()));
    const QPoint pixel =
        pixelOf(w->ui().surface, FN31) + QPoint(w->ui().surface->frameWidth(), w->ui().surface->frameWidth());
    QTest::mouseDClick(w->ui().surface, button, {}, pixel);
    QCOMPARE(w->ui().targetBox->currentText(), target);
    // For the other buttons the box must stay empty and the result and target marker untouched;
    // what follows applies to the left button.
    if (target.isEmpty()) {
        QCOMPARE(w->ui().resultKilometres->text(), QStringLiteral("0 Km"));
        QVERIFY(!w->ui().markers->images[1]->isVisible());
        return;
    }
    QCOMPARE(w->ui().resultKilometres->text(), QStringLiteral(" 5823 Km"));
    // The locator enters the history with its six characters, as if it had been typed.
    QCOMPARE(w->historyOf(w->ui().targetBox), QStringList{QStringLiteral("FN31LL")});
    QVERIFY(w->ui().markers->images[1]->isVisible());
}

void TestMapWindow::windowSizeRule()
{
    MapWindow* w = m_env->open();
    // The two sizes in twips are figures of their own, not the Qt size in other units: at 15 twips
    // to the pixel 12050 is about 803, while the window's inside below is 798 wide.
    QCOMPARE(w->windowWidthTwips(), 12050);
    QCOMPARE(w->windowHeightTwips(), 8075);
    // The surface is the picture plus its border; the window's inside ends with the surface and the
    // status line below it.
    QCOMPARE(w->ui().surface->contentsRect().size(), QSize(794, 407));
    // The picture of 794 x 407 plus 2 pixels of border on each side makes 798 x 411. The surface
    // begins at 96, below the frames, so it ends at 96 + 411 = 507, where the status line starts.
    QCOMPARE(w->ui().surface->geometry(), QRect(0, 96, 798, 411));
    QCOMPARE(w->size(), QSize(798, 507 + MapWindow::StatusLineHeight));
    QVERIFY(w->maximumSize().width() > w->width()); // it opens at this size and can be made larger
    w->ui().worldOption->click();                   // applying the world map again keeps the size
    QCOMPARE(w->size(), QSize(798, 507 + MapWindow::StatusLineHeight));
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrava 1.0 |- Varnhold -| Map: World"));
}

// Controls are looked up by object name, so renaming one fails here even when the window still
// looks right. Geometry is compared in the parent's pixels: controls in a frame count from that
// frame's corner.
void TestMapWindow::layout()
{
    MapWindow* w = m_env->open();
    struct Place {
        const char* name;
        QRect rect; // pixels, in the parent
    };
    const Place places[] = {
        {"Frame5", {104, 0, 185, 89}},   {"Combo1", {38, 16, 85, 21}},     {"Command3", {122, 16, 29, 18}},
        {"Combo2", {38, 40, 85, 21}},    {"Command8", {38, 64, 130, 17}},  {"Frame1", {292, 0, 181, 89}},
        {"Frame2", {476, 0, 125, 89}},   {"Frame4", {604, 0, 85, 89}},     {"Frame3", {692, 0, 105, 89}},
        {"Image2", {8, 0, 70, 65}},      {"Command1", {159, 68, 21, 20}},  {"Command7", {1, 72, 33, 26}},
        {"Command13", {32, 72, 33, 26}}, {"Command6", {64, 72, 34, 26}},   {"Command10", {152, 16, 17, 19}},
        {"Command9", {122, 40, 29, 18}}, {"Command11", {152, 40, 17, 19}}, {"Command5", {28, 60, 49, 22}},
        {"chkStartup", {8, 70, 93, 17}}, {"Picture1", {0, 96, 798, 411}},
    };
    for (const Place& place : places) {
        auto* widget = w->findChild<QWidget*>(QLatin1String(place.name));
        // Stops at a missing control with its name as the message, before the pointer is used.
        QVERIFY2(widget, place.name);
        QCOMPARE(widget->geometry(), place.rect);
    }
    // Controls placed by their left and top edges only.
    const std::pair<const char*, QPoint> corners[] = {
        {"Label6", {6, 20}},      {"Label7", {3, 44}},    {"Label12", {14, 13}},     {"Label14", {72, 13}},
        {"Label17", {72, 24}},    {"Label13", {20, 40}},  {"Label15", {72, 40}},     {"Label8", {8, 56}},
        {"Label10", {72, 56}},    {"Label9", {18, 72}},   {"Label11", {72, 72}},     {"Label3", {8, 16}},
        {"Label1", {62, 16}},     {"Label4", {16, 30}},   {"Label2", {62, 30}},      {"Label16", {17, 46}},
        {"ToonMaiden", {62, 46}}, {"Label5", {11, 62}},   {"ToonAfstand", {62, 62}}, {"Label18", {3, 72}},
        {"lblMiles", {62, 73}},   {"Option1", {8, 16}},   {"Option2", {8, 38}},      {"Command14", {8, 12}},
        {"Command2", {56, 12}},   {"Command15", {8, 44}}, {"Command4", {38, 44}},    {"Command12", {66, 44}},
    };
    for (const auto& [name, corner] : corners) {
        auto* widget = w->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(widget, name);
        QCOMPARE(widget->pos(), corner);
    }
    QCOMPARE(w->ui().startupCheck->font().family(), QStringLiteral("Arial"));
    QCOMPARE(w->ui().startupCheck->font().pointSizeF(), 6.75);
    QCOMPARE(w->ui().distanceCaption->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w->ui().distanceCaption->font().pointSizeF(), 8.25);
    QVERIFY(w->ui().distanceCaption->font().bold());
    // Every text fits its label; every command can be pressed but Select User Maps, which waits for the
    // User option.
    for (QLabel* label : w->findChildren<QLabel*>()) {
        // Labels that show a picture and labels without text have no caption that could be cut, so
        // they are left out of the width check.
        if (!label->pixmap().isNull() || label->text().isEmpty())
            continue;
        // Depends on the fonts set up in initTestCase(); with other fonts the text widths, and so
        // this result, could differ.
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    }
    for (const char* command : {"Command7", "Command13", "Command6", "Command1", "Command14", "Command2", "Command15",
                                "Command4", "Command12"})
        QVERIFY2(w->findChild<QPushButton*>(QLatin1String(command))->isEnabled(), command);
    // Opposite state to the commands above, and tied to the option checked below: at start World
    // is selected.
    QVERIFY(!w->ui().selectUserMapsButton->isEnabled());
    QVERIFY(w->ui().userOption->isEnabled());
    QVERIFY(w->ui().worldOption->isChecked());
    QCOMPARE(w->ui().resultsFrame->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(w->ui().resultKilometres->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY(w->ui().resultKilometres->font().bold());
    QCOMPARE(w->ui().homeBox->toolTip(),
             QStringLiteral("Your home locator (or locator that you want to compare to target)"));
    QCOMPARE(w->ui().calculateButton->toolTip(), QStringLiteral("Calculate distance and direction"));
}

void TestMapWindow::renderAfterCalculate()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    // Calling each blink slot once shows the overlays at once, without waiting for a timer.
    w->blinkHomeMarker(); // overlays shown, as in the first blink
    w->blinkTargetMarker();
    const QImage shot = w->grab().toImage();
    // On a scaled display the grabbed picture has more pixels than the window has units, so the
    // size is compared after scaling.
    QCOMPARE(shot.size(), w->size() * shot.devicePixelRatio());
    // The whole map is on screen: its corners and the drawn target are in the window's picture.
    const QPoint origin = w->ui().surface->geometry().topLeft() + QPoint(2, 2);
    const QImage& map = w->ui().surface->image();
    // 793 and 406 are the last column and row of the picture. If the surface were covered or cut
    // at any side, at least one of these corners would show another colour than the map.
    for (const QPoint corner : {QPoint(0, 0), QPoint(793, 0), QPoint(0, 406), QPoint(793, 406)})
        QCOMPARE(shot.pixelColor(origin + corner), map.pixelColor(corner));
}

void TestMapWindow::enterKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("homeAfter");
    QTest::addColumn<QString>("targetAfter");
    QTest::addColumn<QString>("km");
    // Unlike a plain calculateFor(), the key rewrites the box in upper case before it calculates.
    QTest::newRow("Enter in target upper-cases it and calculates")
        << QStringLiteral("Combo2") << QStringLiteral("JO20") << QStringLiteral("fn31") << QStringLiteral("JO20")
        << QStringLiteral("FN31") << QStringLiteral(" 5823 Km");
    QTest::newRow("Enter in home upper-cases both and calculates")
        << QStringLiteral("Combo1") << QStringLiteral("jo20") << QStringLiteral("fn31") << QStringLiteral("JO20")
        << QStringLiteral("FN31") << QStringLiteral(" 5823 Km");
    // With a target of three characters Enter in the home box does not calculate. Both texts keep
    // their lower case, no message appears and no history grows.
    QTest::newRow("Enter in home with a short target only moves on")
        << QStringLiteral("Combo1") << QStringLiteral("jo20") << QStringLiteral("fn3") << QStringLiteral("jo20")
        << QStringLiteral("fn3") << QStringLiteral("0 Km");
}

void TestMapWindow::enterKeys()
{
    QFETCH(QString, box);
    QFETCH(QString, home);
    QFETCH(QString, target);
    QFETCH(QString, homeAfter);
    QFETCH(QString, targetAfter);
    QFETCH(QString, km);
    MapWindow* w = m_env->open();
    w->ui().homeBox->setEditText(home);
    w->ui().targetBox->setEditText(target);
    // The key is sent to the combo box itself, which is where Enter has to be handled.
    QComboBox* pressed = box == QLatin1String("Combo1") ? w->ui().homeBox : w->ui().targetBox;
    QTest::keyClick(pressed, Qt::Key_Return);
    QCOMPARE(w->ui().homeBox->currentText(), homeAfter);
    QCOMPARE(w->ui().targetBox->currentText(), targetAfter);
    QCOMPARE(w->ui().resultKilometres->text(), km);
    // "0 Km" without a leading blank marks the row in which nothing was calculated, so the
    // expected history size can be read from the distance.
    QCOMPARE(w->historyOf(w->ui().homeBox).size(), km == QLatin1String("0 Km") ? 0 : 1);
    // value(0) returns an empty string for an empty list, where at(0) or first() would not be
    // allowed.
    QCOMPARE(w->historyOf(w->ui().homeBox).value(0), km == QLatin1String("0 Km") ? QString() : QStringLiteral("JO20"));
    QCOMPARE(m_env->prompts.shown.size(), 0);
}

void TestMapWindow::focusOutUpperCases()
{
    MapWindow* w = m_env->open();
    w->ui().homeBox->setEditText(QStringLiteral("jo20aw"));
    // The event is sent directly, so the test does not depend on the window being active or on a
    // second control taking the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w->ui().homeBox, &out);
    QCOMPARE(w->ui().homeBox->currentText(), QStringLiteral("JO20AW"));
}

void TestMapWindow::pickingTargetFromHistory_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("mouse");
    QTest::addColumn<QString>("km");
    QTest::newRow("a locator runs Calculate") << QStringLiteral("FN31") << true << QStringLiteral(" 5823 Km");
    QTest::newRow("picked with the keyboard") << QStringLiteral("FN31") << false << QStringLiteral(" 5823 Km");
    // FN3 is still copied into the box by the pick, but it is too short to be calculated and must
    // not bring up a message either.
    QTest::newRow("three characters do not") << QStringLiteral("FN3") << true << QStringLiteral("0 Km");
}

void TestMapWindow::pickingTargetFromHistory()
{
    QFETCH(QString, entry);
    QFETCH(bool, mouse);
    QFETCH(QString, km);
    // The default home fills the home box at start, so a pick has something to measure from. RE78
    // stands first, which puts the entry under test at row 1 and makes a pick of the wrong row
    // show.
    QVERIFY(textfile::writeLines(m_env->dir.filePath(QStringLiteral("Varnhold.ini")),
                                 iniFile({}, {QStringLiteral("RE78"), entry}, QStringLiteral("JO20"))));
    MapWindow* w = m_env->open();
    // The list and its key presses need an active window; without this wait the pick could go
    // nowhere.
    QVERIFY(QTest::qWaitForWindowActive(w));
    pickFromList(w->ui().targetBox, 1, mouse);
    QCOMPARE(w->ui().targetBox->currentText(), entry);
    QCOMPARE(w->ui().resultKilometres->text(), km);
    QCOMPARE(m_env->prompts.shown.size(), 0);
}

// Qt reports an editable box as activated also when it loses the focus with a text from its list;
// that is no pick, and the click that took the focus away must do its own work.
void TestMapWindow::targetBoxCalculatesOnlyOnPickOrEnter_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("km");
    QTest::newRow("def of the home box") << "Command3"
                                         << "0 Km";
    QTest::newRow("focus to the home box") << "Combo1"
                                           << "0 Km";
    QTest::newRow("Enter") << "Enter"
                           << " 5823 Km";
}

void TestMapWindow::targetBoxCalculatesOnlyOnPickOrEnter()
{
    QFETCH(QString, action);
    QFETCH(QString, km);
    // The box must hold a text from its own list, because that is the case in which losing the
    // focus is reported as an activation. The default target FN31 is therefore in the target
    // history too.
    QVERIFY(textfile::writeLines(
        m_env->dir.filePath(QStringLiteral("Varnhold.ini")),
        iniFile({}, {QStringLiteral("RE78"), QStringLiteral("FN31")}, QStringLiteral("JO20"), QStringLiteral("FN31"))));
    MapWindow* w = m_env->open();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->ui().targetBox->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w->ui().targetBox);
    if (action == u"Command3") {
        QTest::mouseClick(w->ui().defaultHomeButton, Qt::LeftButton);
        // Shows that the click really reached the button and did its work, and not just that no
        // calculation ran.
        QCOMPARE(w->settings().defaultHome, QStringLiteral("JO20"));
    } else if (action == u"Combo1") {
        // The text part of an editable combo box is its line edit, so the click goes there. The
        // combo box is the line edit's focus proxy, and for that reason focusWidget() names the
        // box in the next check.
        QTest::mouseClick(w->ui().homeBox->lineEdit(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w->ui().homeBox);
    } else {
        QTest::keyClick(w->ui().targetBox, Qt::Key_Return);
    }
    QCOMPARE(w->ui().resultKilometres->text(), km);
    QCOMPARE(m_env->prompts.shown.size(), 0);
}

// The message box takes the focus from the target box; that must not run Calculate a second time.
void TestMapWindow::enterWithInvalidHomeWarnsOnce()
{
    ClosingMessageBoxPrompts prompts;
    // Takes the place of the environment's recording prompts, which answer without opening a
    // window and so would never take the focus away.
    m_env->context.prompts = &prompts;
    MapWindow* w = m_env->open();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->ui().homeBox->setEditText(QStringLiteral("ZZ99"));
    w->ui().targetBox->setFocus();
    w->ui().targetBox->setEditText(QStringLiteral("FN32"));
    QTest::keyClick(w->ui().targetBox, Qt::Key_Return);
    // The window becomes active again when the message box has closed; after that the short wait
    // leaves time for a second, unwanted calculation to show its prompt before the count is read.
    QTRY_VERIFY(w->isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown.first().text, QStringLiteral("Invalid locator!"));
    // The target was stored before the home was found invalid, as in the ZZ99 rows of
    // calculate_data().
    QCOMPARE(w->historyOf(w->ui().targetBox), QStringList{QStringLiteral("FN32")});
}

void TestMapWindow::captionsAndDisabledControls()
{
    MapWindow* w = m_env->open();
    // "Home:" and "Target:" stand at the height of their boxes.
    for (const auto& [caption, box] : {std::pair<QLabel*, QComboBox*>{w->ui().homeCaption, w->ui().homeBox},
                                       {w->ui().targetCaption, w->ui().targetBox}})
        QVERIFY2(std::abs(caption->geometry().center().y() - box->geometry().center().y()) <= 1,
                 qPrintable(caption->objectName()));
    // "from home:" lies inside its frame and before the value column.
    QVERIFY(w->ui().fromHomeCaption->x() >= w->ui().pointerFrame->contentsRect().left());
    QVERIFY(w->ui().fromHomeCaption->geometry().right() < w->ui().pointerMiles->x());
    // "Locator on Start" is not cut: its text and box fit the check box.
    QStyleOptionButton option;
    // Font, state and direction are taken from the real check box, so the style measures what it
    // would really draw.
    option.initFrom(w->ui().startupCheck);
    option.text = w->ui().startupCheck->text();
    // Starts from the size of the text and lets the style add the box and the gap, which a
    // comparison of the text width alone would miss.
    const QSize needed = w->ui().startupCheck->style()->sizeFromContents(
        QStyle::CT_CheckBox, &option, option.fontMetrics.size(Qt::TextShowMnemonic, option.text), w->ui().startupCheck);
    QVERIFY2(needed.width() <= w->ui().startupCheck->width() && needed.height() <= w->ui().startupCheck->height(),
             qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
    // The erase buttons show a bin of their own.
    QVERIFY(!w->ui().eraseHomeButton->icon().isNull());
    // QIcon has no comparison of its contents, so both icons are rendered at 14 pixels and the
    // pictures compared: equal to each other, and different from the style's standard bin.
    QCOMPARE(w->ui().eraseHomeButton->icon().pixmap(14).toImage(),
             w->ui().eraseTargetButton->icon().pixmap(14).toImage());
    QVERIFY(w->ui().eraseHomeButton->icon().pixmap(14).toImage() !=
            w->style()->standardIcon(QStyle::SP_TrashIcon).pixmap(14).toImage());
    // A disabled control is drawn with the style's disabled text, not the enabled colour.
    for (QWidget* control :
         std::initializer_list<QWidget*>{w->ui().saveMapButton, w->ui().selectUserMapsButton, w->ui().userOption})
        QCOMPARE(control->palette().color(QPalette::Disabled, control->foregroundRole()),
                 QApplication::palette(control).color(QPalette::Disabled, control->foregroundRole()));
}

void TestMapWindow::minimisedWindowComesBack()
{
    MapWindow* w = m_env->open();
    w->showMinimized();
    QVERIFY(w->isMinimized());
    // Showing the window has to undo the minimised state as well, or a request from another window
    // would leave it in the task bar.
    w->showMapWindow();
    QVERIFY(!w->isMinimized());
    QVERIFY(w->isVisible());
}

void TestMapWindow::storedPosition_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("placed");
    // At 15 twips to the pixel 4500 and 3000 are the point (300, 200).
    QTest::newRow("stored position is used") << QStringLiteral("4500") << QStringLiteral("3000") << true;
    // A coordinate of 0 counts as "nothing stored", and one such value is enough to ignore the
    // other.
    QTest::newRow("left of 0 keeps the default place") << QStringLiteral("0") << QStringLiteral("3000") << false;
    QTest::newRow("top of 0 keeps the default place") << QStringLiteral("4500") << QStringLiteral("0") << false;
}

void TestMapWindow::storedPosition()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(bool, placed);
    const QString app = QStringLiteral("Oskel\\Halvik");
    // Written before the window opens, since the position is read at that time.
    m_env->store.write(app, QStringLiteral("Varnhold"), QStringLiteral("Left"), left);
    m_env->store.write(app, QStringLiteral("Varnhold"), QStringLiteral("Top"), top);
    MapWindow* w = m_env->open();
    QCOMPARE(w->pos() == QPoint(300, 200), placed);
    w->move(0, 120); // closing with the left edge at 0 keeps the stored left
    m_env->close();
    QCOMPARE(m_env->store.read(app, QStringLiteral("Varnhold"), QStringLiteral("Left")), std::optional<QString>(left));
    // The top edge was moved to 120 pixels and is saved as 120 x 15 = 1800 twips, although the
    // left edge of 0 was not saved: each coordinate is decided by itself.
    QCOMPARE(m_env->store.read(app, QStringLiteral("Varnhold"), QStringLiteral("Top")),
             std::optional<QString>(QStringLiteral("1800")));
}

void TestMapWindow::userMapChoiceShowsWorldMap_data()
{
    QTest::addColumn<QString>("mapType");
    QTest::addColumn<QString>("mapPath");
    QTest::addColumn<bool>("user");       // the User option selected at start
    QTest::addColumn<QString>("written"); // the map type line after closing
    // Without a usable name the stored user map choice falls back to the world map, and closing
    // writes that back as type 0.
    QTest::newRow("user map without a name") << QStringLiteral(" 1 ") << QString() << false << QStringLiteral(" 0 ");
    // Four characters are still treated as no name, and yet the text itself stays in the file, as
    // the last check of the test shows.
    QTest::newRow("user map name of four characters")
        << QStringLiteral(" 1 ") << QStringLiteral("a.gi") << false << QStringLiteral(" 0 ");
    // The name is long enough, so the choice of a user map is kept, on screen and in the file,
    // even though the picture cannot be loaded.
    QTest::newRow("named user map that is gone: User, empty map")
        << QStringLiteral(" 1 ") << QStringLiteral("/home/ham/Maps/europe.bmp") << true << QStringLiteral(" 1 ");
    QTest::newRow("world map with a user map named")
        << QStringLiteral(" 0 ") << QStringLiteral("/home/ham/Maps/europe.bmp") << false << QStringLiteral(" 0 ");
}

void TestMapWindow::userMapChoiceShowsWorldMap()
{
    QFETCH(QString, mapType);
    QFETCH(QString, mapPath);
    QFETCH(bool, user);
    QFETCH(QString, written);
    const QString ini = m_env->dir.filePath(QStringLiteral("Varnhold.ini"));
    QStringList lines = iniFile({}, {});
    lines[6] = mapType;
    lines[7] = mapPath;
    QVERIFY(textfile::writeLines(ini, lines));
    MapWindow* w = m_env->open();
    QCOMPARE(w->ui().userOption->isChecked(), user);
    QCOMPARE(w->ui().worldOption->isChecked(), !user);
    QCOMPARE(w->ui().selectUserMapsButton->isEnabled(), user);
    // A stored user map that cannot be loaded leaves the map area empty, in the world frame.
    QCOMPARE(w->ui().surface->image().size(), QSize(794, 407));
    const QImage& map = w->ui().surface->image();
    // Two QImages of different formats do not compare as equal even with the same colours, so the
    // stored world picture is brought to the format of the surface first.
    QCOMPARE(map == w->ui().worldPicture->pixmap().toImage().convertToFormat(map.format()), !user);
    QCOMPARE(map.pixelColor(100, 100) == map.pixelColor(396, 87), user); // sea and London, or nothing
    QCOMPARE(w->ui().surface->frame().width(), 360.0);
    // The radius follows the selected kind of map, 0.9 for a user map and 0.8 for the world, even
    // when the user map is empty.
    QCOMPARE(w->view().markerRadius(), user ? 0.9F : 0.8F);
    // Without a description the title keeps the program's part alone.
    QCOMPARE(w->windowTitle(), user ? QStringLiteral("Kestrava 1.0 |- Varnhold -|")
                                    : QStringLiteral("Kestrava 1.0 |- Varnhold -| Map: World"));
    m_env->close();
    const auto after = textfile::readLines(ini);
    QVERIFY(after);
    // The path line is written back unchanged in every row, also where the type went from 1 to 0.
    QCOMPARE(after->lines.mid(6, 2), (QStringList{written, mapPath}));
}

void TestMapWindow::fiftyFirstTargetDropsOldest()
{
    // Fills the target list to its limit of fifty, AA00A00 to AA00A49. Adding FN31 pushes out the
    // first one, so the list starts at AA00A01 and keeps its size.
    QVERIFY(textfile::writeLines(m_env->dir.filePath(QStringLiteral("Varnhold.ini")),
                                 iniFile({QStringLiteral("JO20")}, numbered(QStringLiteral("AA00A"), 50))));
    MapWindow* w = m_env->open();
    QCOMPARE(w->historyOf(w->ui().targetBox).size(), 50);
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    const QStringList targets = w->historyOf(w->ui().targetBox);
    QCOMPARE(targets.size(), 50);
    QCOMPARE(targets.first(), QStringLiteral("AA00A01"));
    QCOMPARE(targets.last(), QStringLiteral("FN31"));
    QCOMPARE(w->historyOf(w->ui().homeBox), QStringList{QStringLiteral("JO20")});
}

void TestMapWindow::presentTargetStillAddsHome()
{
    QVERIFY(textfile::writeLines(m_env->dir.filePath(QStringLiteral("Varnhold.ini")),
                                 iniFile({QStringLiteral("JO20")}, {QStringLiteral("FN31")})));
    MapWindow* w = m_env->open();
    // Home and target are stored independently: a target that is already listed must not end the
    // storing before the new home JO21 is added.
    w->calculateFor(QStringLiteral("JO21"), QStringLiteral("FN31"));
    QCOMPARE(w->historyOf(w->ui().targetBox), QStringList{QStringLiteral("FN31")});
    QCOMPARE(w->historyOf(w->ui().homeBox), (QStringList{QStringLiteral("JO20"), QStringLiteral("JO21")}));
}

void TestMapWindow::historiesAndDefaultsSurviveRestart()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    w->calculateFor(QStringLiteral("JO20AW"), QStringLiteral("RE78"));
    // Typed in lower case on purpose: the def button has to save it as JO20AW, which is checked in
    // the file below.
    w->ui().homeBox->setEditText(QStringLiteral("jo20aw"));
    w->ui().defaultHomeButton->click();   // def: home
    w->ui().defaultTargetButton->click(); // def: target (RE78 still in the box)
    m_env->close();
    // Closing must also release the window, so that the open() further down builds a new one from
    // the file.
    QVERIFY(!m_env->window);
    QCOMPARE(m_env->splashClosed, 1);

    const auto lines = textfile::readLines(m_env->dir.filePath(QStringLiteral("Varnhold.ini")));
    QVERIFY(lines);
    QCOMPARE(lines->lines.mid(1, 8),
             (QStringList{QStringLiteral("[Default home]"), QStringLiteral("JO20AW"),
                          QStringLiteral("[Default Target]"), QStringLiteral("RE78"), QStringLiteral("[Map]"),
                          QStringLiteral(" 0 "), QString(), QStringLiteral("[Home data]")}));

    w = m_env->open();
    QCOMPARE(w->ui().homeBox->currentText(), QStringLiteral("JO20AW"));
    QCOMPARE(w->ui().targetBox->currentText(), QStringLiteral("RE78"));
    QCOMPARE(w->historyOf(w->ui().homeBox), (QStringList{QStringLiteral("JO20"), QStringLiteral("JO20AW")}));
    QCOMPARE(w->historyOf(w->ui().targetBox), (QStringList{QStringLiteral("FN31"), QStringLiteral("RE78")}));
    QVERIFY(!w->ui().markers->images[0]->isVisible()); // no marker before the first Calculate
    // The read-out measures from the default home at once: the pointer over New England reads the
    // distance from JO20AW, not from the square's centre.
    w->showPointerPosition(MapFrame::frameX(72.7F), MapFrame::frameY(41.7F));
    geo::LocatorState fromDefault;
    fromDefault.HomeLocator = "JO20AW";
    fromDefault.WorkLocator = w->ui().pointerLocator->text().toStdString();
    // The expected distance is calculated here with the same routine and the locator the read-out
    // shows, so the test checks which home is used and not the formula.
    geo::CalcDistance(fromDefault);
    QCOMPARE(w->ui().pointerDistance->text(), QString::fromStdString(fromDefault.DistanceText).trimmed() + " Km");
    geo::LocatorState fromSquare = fromDefault;
    fromSquare.HomeLocator = "JO20";
    // The state was copied after CalcDistance() had already worked on it, so both inputs are set
    // again before the second call.
    fromSquare.WorkLocator = w->ui().pointerLocator->text().toStdString();
    geo::CalcDistance(fromSquare);
    // If both homes gave the same distance the comparison above would prove nothing; this check
    // makes sure that they differ.
    QVERIFY(fromSquare.DistanceText != fromDefault.DistanceText);
}

// Loading accepts more entries than saving writes: 52 are read, and the first fifty, JO200 to
// JO249, come back after a restart. Here the last ones are lost, while an addition by Calculate
// drops the oldest.
void TestMapWindow::hundredEntriesSaveFifty()
{
    QVERIFY(textfile::writeLines(m_env->dir.filePath(QStringLiteral("Varnhold.ini")),
                                 iniFile(numbered(QStringLiteral("JO2"), 52), {})));
    MapWindow* w = m_env->open();
    QCOMPARE(w->historyOf(w->ui().homeBox).size(), 52);
    m_env->close();
    MapWindow* again = m_env->open();
    QCOMPARE(again->historyOf(again->ui().homeBox), numbered(QStringLiteral("JO2"), 50));
}

void TestMapWindow::damagedFileLoadsNoHistory()
{
    // 53 entries are one more than the 52 accepted in the test above. The reader then gives up
    // both histories, the short target list included, but keeps the two defaults, which stand
    // earlier in the file.
    QVERIFY(textfile::writeLines(m_env->dir.filePath(QStringLiteral("varnhold.INI")),
                                 iniFile(numbered(QStringLiteral("JO2"), 53), {QStringLiteral("FN31")},
                                         QStringLiteral("JO20"), QStringLiteral("FN31"))));
    MapWindow* w = m_env->open();
    QCOMPARE(w->historyOf(w->ui().homeBox), QStringList{});
    QCOMPARE(w->historyOf(w->ui().targetBox), QStringList{});
    QCOMPARE(w->ui().homeBox->currentText(), QStringLiteral("JO20")); // found whatever the case of its name
    QCOMPARE(w->ui().targetBox->currentText(), QStringLiteral("FN31"));
}

void TestMapWindow::damagedFileIsHarmless_data()
{
    // Every row is a file that ends, swells or breaks off in a different place. The expected
    // default home tells how far the reader got before it met the damage.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("defaultHome"); // what the head of the file still gives

    QByteArray binary;
    // The bytes follow from the index by a fixed formula, so each run uses the same file and a
    // failure can be repeated.
    for (int i = 0; i < 200000; ++i)
        binary.append(char((i * 7919 + i / 13) & 0xFF));
    // A readable head goes in front, so the damage begins where the default target is expected and
    // JO20 can still be read.
    binary.prepend(";V\r\n[Default home]\r\nJO20\r\n[Default Target]\r\n");
    QTest::newRow("binary bytes after the default home") << binary << QStringLiteral("JO20");
    // Eight megabytes without a line end. As the only line of the file it is taken for the first
    // one, which leaves no default home; in the next row the same block stands in the place of the
    // default home and is taken over in full.
    const QByteArray huge(qsizetype(8) * 1024 * 1024, 'J');
    QTest::newRow("one huge line") << huge << QString();
    QTest::newRow("huge default home, file ends there")
        << (QByteArray(";V\r\n[Default home]\r\n") + huge + "\r\n") << QString::fromLatin1(huge);
    // Uses bare CR line ends and 53 entries of 100000 characters, so the limit on the number of
    // entries is met together with very long lines.
    QByteArray crOnly(";V\r[Default home]\rJO20\r[Default Target]\rFN31\r[Map]\r 0 \r\r[Home data]\r");
    for (int i = 0; i < 53; ++i)
        crOnly += QByteArray(100000, char('A' + i % 26)) + '\r';
    crOnly += "[**end**]\r[Target data]\r[**end**]\r";
    QTest::newRow("53 huge entries, CR line ends") << crOnly << QStringLiteral("JO20");
    // The list starts with a proper entry, JO21, but its end marker never comes. An unfinished
    // list is not taken over in part, so JO21 must not appear in the history.
    QByteArray emptyLines(
        ";V\r\n[Default home]\r\nJO20\r\n[Default Target]\r\n\r\n[Map]\r\n 0 \r\n\r\n[Home data]\r\nJO21\r\n");
    // Each CR counts as a line end, which gives about two million empty lines.
    emptyLines += QByteArray(qsizetype(2) * 1024 * 1024, '\r');
    QTest::newRow("millions of empty lines, no end marker") << emptyLines << QStringLiteral("JO20");
    // With more than 18 MB this file is past the size that is read at all, so even its sound head
    // gives no default home. The 8 MB rows above are still read, so the limit lies between the
    // two.
    QByteArray oversized =
        emptyLines + QByteArray(qsizetype(16) * 1024 * 1024, '\n') + "[**end**]\r\n[Target data]\r\n[**end**]\r\n";
    QTest::newRow("larger than any settings file: not read") << oversized << QString();
}

void TestMapWindow::damagedFileIsHarmless()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, defaultHome);
    const QString ini = m_env->dir.filePath(QStringLiteral("Varnhold.ini"));
    QVERIFY(textfile::writeBytes(ini, bytes));
    MapWindow* w = m_env->open();
    QCOMPARE(w->historyOf(w->ui().homeBox), QStringList{});
    QCOMPARE(w->settings().defaultHome, defaultHome);
    // Gives the window something new to save, so that closing replaces the damaged file and the
    // result can be told from the old contents.
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    m_env->close();
    QCOMPARE(m_env->prompts.shown.size(), 0);

    // The file is whole again, and what could not be read is kept beside it, byte for byte up to the
    // size a damaged copy holds.
    const auto lines = textfile::readLines(ini);
    QVERIFY(lines);
    // With one home and one target the lists take exactly these six lines, from index 8 to 13.
    // Anything left over from the damaged file would shift them.
    QCOMPARE(lines->lines.mid(8, 6),
             (QStringList{QStringLiteral("[Home data]"), QStringLiteral("JO20"), QStringLiteral("[**end**]"),
                          QStringLiteral("[Target data]"), QStringLiteral("FN31"), QStringLiteral("[**end**]")}));
    // left() returns the whole array when it is shorter than the limit, so the same check serves
    // for small and for very large files.
    QCOMPARE(textfile::readBytes(ini + QStringLiteral(".damaged")),
             std::optional<QByteArray>(bytes.left(damagedcopy::MaxCopyBytes)));
}

void TestMapWindow::damagedFilesKeepEveryCopy()
{
    // Two damaged files in a row (two runs): the second copy does not replace the first.
    const QString ini = m_env->dir.filePath(QStringLiteral("Varnhold.ini"));
    // Both files break off early, the first after the map heading and the second after the default
    // home. They differ, so the copies can be told apart afterwards.
    const QByteArray first(";V\r\n[Default home]\r\nJO20\r\n[Default Target]\r\n\r\n[Map]\r\nworld\r\n");
    const QByteArray second(";V\r\n[Default home]\r\nJO21\r\n");
    // Each pass is one run of the program: a damaged file is found at opening and copied before a
    // whole one takes its place.
    for (const QByteArray& bytes : {first, second}) {
        QVERIFY(textfile::writeBytes(ini, bytes));
        m_env->open();
        m_env->close();
    }
    QCOMPARE(textfile::readBytes(ini + QStringLiteral(".damaged")), std::optional<QByteArray>(first));
    QCOMPARE(textfile::readBytes(ini + QStringLiteral(".damaged.2")), std::optional<QByteArray>(second));
    // Two damaged files make two copies; a third would mean that a sound or an already copied file
    // was copied as well.
    QVERIFY(!QFileInfo::exists(ini + QStringLiteral(".damaged.3")));
}

void TestMapWindow::damagedFileThatCannotBeCopied_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("every copy name taken") << "names taken";
    QTest::newRow("a folder that cannot be written") << "read-only folder";
}

void TestMapWindow::damagedFileThatCannotBeCopied()
{
    QFETCH(QString, obstacle);
    const QString ini = m_env->dir.filePath(QStringLiteral("Varnhold.ini"));
    const QByteArray damaged(";V\r\n[Default home]\r\nJO20\r\n[Default Target]\r\n\r\n[Map]\r\nworld\r\n");
    QVERIFY(textfile::writeBytes(ini, damaged));
    // Remembered so that the folder can be made writable again, both before skipping and after the
    // run.
    const QFile::Permissions writable = QFile::permissions(m_env->dir.path());
    if (obstacle == QLatin1String("names taken")) {
        // Folders are put under every name a copy could take, from 1 to MaxDamagedCopies, so no
        // file can be created under any of them.
        for (int number = 1; number <= MapSettingsFile::MaxDamagedCopies; ++number)
            QVERIFY(QDir().mkdir(MapSettingsFile(ini).damagedCopyPath(number)));
    } else {
        QVERIFY(QFile::setPermissions(m_env->dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // An administrator may write in spite of the permissions. The probe finds that out, and
        // the row is skipped because its obstacle would not exist.
        if (QFile(m_env->dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly)) {
            QFile::setPermissions(m_env->dir.path(), writable);
            QSKIP("running with rights that ignore folder permissions");
        }
    }
    MapWindow* w = m_env->open();
    QCOMPARE(w->settings().defaultHome, QStringLiteral("JO20"));
    // Calculating and the def button after it give the window new data and reasons to save, so the
    // old file survives because it is protected and not because there was nothing to write.
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    w->ui().defaultHomeButton->click(); // "def" saves as well
    m_env->close();
    // Done before the remaining checks: a failing one leaves the test, and the temporary folder
    // could then not be emptied.
    QFile::setPermissions(m_env->dir.path(), writable);
    QCOMPARE(m_env->prompts.shown.size(), 0);
    QCOMPARE(m_env->splashClosed, 1);
    // Nothing could keep the damaged file, so it was not replaced.
    QCOMPARE(textfile::readBytes(ini), std::optional<QByteArray>(damaged));
}

void TestMapWindow::closingWithAnUnusableDefaultHome_data()
{
    QTest::addColumn<QString>("home");
    // These defaults reach the home box exactly as they stand in the file. The rows vary what is
    // wrong with them: letters out of range, length, surrounding blanks, missing digits.
    QTest::newRow("letters beyond the fields") << "ZZ99ZZ";
    QTest::newRow("too long for a locator") << "ABCDEFGH";
    QTest::newRow("blanks around a locator") << "  JO20  ";
    QTest::newRow("no digits") << "JOJOJO";
}

void TestMapWindow::closingWithAnUnusableDefaultHome()
{
    QFETCH(QString, home);
    QVERIFY(textfile::writeLines(m_env->dir.filePath(QStringLiteral("Varnhold.ini")),
                                 iniFile({}, {}, home, QStringLiteral("FN31"))));
    MapWindow* w = m_env->open();
    QCOMPARE(w->ui().homeBox->currentText(), home);
    // With the focus in the home box, closing also runs the handling of a box that loses the
    // focus, with the unusable text still in it.
    w->ui().homeBox->setFocus();
    m_env->close();
    QCOMPARE(m_env->prompts.shown.size(), 0);
    QCOMPARE(m_env->splashClosed, 1); // the closing routine ran to its end
}

void TestMapWindow::offScreenPositions_data()
{
    QTest::addColumn<QString>("stored"); // left and top, in twips
    QTest::addColumn<bool>("placed");    // else centred
    // 4500 twips are 300 pixels and 30000 are 2000 pixels, in both directions. The largest value
    // still fits an int, so it tests the placing and not the reading of the number.
    QTest::newRow("on the screen") << "4500" << true;
    QTest::newRow("30000 twips") << "30000" << false;
    QTest::newRow("largest value") << "2147483647" << false;
}

void TestMapWindow::offScreenPositions()
{
    QFETCH(QString, stored);
    QFETCH(bool, placed);
    const QString app = QStringLiteral("Oskel\\Halvik");
    m_env->store.write(app, QStringLiteral("Varnhold"), QStringLiteral("Left"), stored);
    m_env->store.write(app, QStringLiteral("Varnhold"), QStringLiteral("Top"), stored);
    MapWindow* w = m_env->open();
    const QPoint at(stored.toInt() / 15, stored.toInt() / 15);
    QCOMPARE(w->pos() == at, placed);
    // Whichever place is chosen, some part of the window with its frame has to be on the screen,
    // or the user could not reach it.
    QVERIFY(w->screen()->geometry().intersects(w->frameGeometry()));
    // Moved off every screen before closing: the stored position stays as it was.
    w->move(w->screen()->geometry().bottomRight() + QPoint(100, 100));
    m_env->close();
    QCOMPARE(m_env->store.read(app, QStringLiteral("Varnhold"), QStringLiteral("Left")),
             std::optional<QString>(stored));
    QCOMPARE(m_env->store.read(app, QStringLiteral("Varnhold"), QStringLiteral("Top")), std::optional<QString>(stored));
}

void TestMapWindow::programFolderCannotBeWritten()
{
    // A program folder that is a file: nothing can be created or written in it, even by an administrator.
    const QString blocked = m_env->dir.filePath(QStringLiteral("blocked"));
    QVERIFY(textfile::writeBytes(blocked, "not a folder"));
    // Replaced before the window opens, so loading as well as the later attempts to save meet the
    // blocked folder.
    m_env->context.folder = ProgramFolder(blocked);
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    // Both def buttons and the closing try to write the settings file. None of them may show a
    // prompt or disturb the result that is already displayed.
    w->ui().defaultHomeButton->click();
    w->ui().defaultTargetButton->click();
    QCOMPARE(w->ui().resultKilometres->text(), QStringLiteral(" 5823 Km"));
    w->move(300, 200);
    m_env->close();
    QCOMPARE(m_env->prompts.shown.size(), 0);
    QCOMPARE(m_env->splashClosed, 1); // the closing routine ran to its end
    // The window position goes to the store and not to the program folder, so it is saved all the
    // same: 300 pixels x 15 = 4500 twips.
    QCOMPARE(m_env->store.read(QStringLiteral("Oskel\\Halvik"), QStringLiteral("Varnhold"), QStringLiteral("Left")),
             std::optional<QString>(QStringLiteral("4500")));
    QCOMPARE(textfile::readBytes(blocked), std::optional<QByteArray>("not a folder"));
}

void TestMapWindow::soundFileLeavesNoCopy()
{
    const QString ini = m_env->dir.filePath(QStringLiteral("Varnhold.ini"));
    // The counterpart of the damaged files: the layout of iniFile() has to count as sound, or
    // every other test that uses it would start from a file treated as damaged.
    QVERIFY(textfile::writeLines(ini, iniFile({QStringLiteral("JO20")}, {})));
    m_env->open();
    m_env->close();
    QVERIFY(!QFileInfo::exists(ini + QStringLiteral(".damaged")));
}

void TestMapWindow::fileKeepsItsEncoding()
{
    // A Latin-1 file (a map path with an a-umlaut) is written back in Latin-1.
    const QString ini = m_env->dir.filePath(QStringLiteral("Varnhold.ini"));
    QStringList lines = iniFile({QStringLiteral("JO20")}, {});
    lines[7] = QStringLiteral("/home/ham/Karten/M\u00E4rz.bmp");
    QVERIFY(textfile::writeLines(ini, lines, textfile::Encoding::Latin1));
    m_env->open();
    m_env->close();
    const auto bytes = textfile::readBytes(ini);
    QVERIFY(bytes);
    // In Latin-1 the a-umlaut is the single byte E4, in UTF-8 it would be C3 A4, so this search
    // fails if the encoding was changed on the way. The escape ends before the r, which is no
    // hexadecimal digit.
    QVERIFY(bytes->contains("/home/ham/Karten/M\xE4rz.bmp\r\n"));
}

void TestMapWindow::erase_data()
{
    QTest::addColumn<bool>("homeButton");
    // The answer travels through the table as an int and is turned back into Prompts::Answer in
    // the test.
    QTest::addColumn<int>("answer");
    QTest::newRow("home, Yes") << true << int(Prompts::Answer::Yes);
    QTest::newRow("home, No") << true << int(Prompts::Answer::No);
    QTest::newRow("target, Yes") << false << int(Prompts::Answer::Yes);
    QTest::newRow("target, No") << false << int(Prompts::Answer::No);
}

void TestMapWindow::erase()
{
    QFETCH(bool, homeButton);
    QFETCH(int, answer);
    const QString ini = m_env->dir.filePath(QStringLiteral("Varnhold.ini"));
    // One entry and the same default on each side, so it can be checked that erasing one side
    // leaves the other as it was.
    const QStringList before =
        iniFile({QStringLiteral("JO20")}, {QStringLiteral("FN31")}, QStringLiteral("JO20"), QStringLiteral("FN31"));
    QVERIFY(textfile::writeLines(ini, before));
    MapWindow* w = m_env->open();
    // Queued before the click, because the question is asked and answered while click() is still
    // running.
    m_env->prompts.answers << Prompts::Answer(answer);
    (homeButton ? w->ui().eraseHomeButton : w->ui().eraseTargetButton)->click();

    QCOMPARE(m_env->prompts.shown.size(), 1);
    const auto& shown = m_env->prompts.shown.first();
    QCOMPARE(shown.text, homeButton ? QStringLiteral("Are you sure to erase the stored home locators?")
                                    : QStringLiteral("Are you sure to erase the stored target locators?"));
    QCOMPARE(shown.title, homeButton ? QStringLiteral("Erase Home Locators") : QStringLiteral("Erase Target Locators"));
    QCOMPARE(shown.icon, Prompts::Icon::None);
    QCOMPARE(shown.buttons, Prompts::Buttons::YesNo);

    const bool yes = Prompts::Answer(answer) == Prompts::Answer::Yes;
    QComboBox* erased = homeButton ? w->ui().homeBox : w->ui().targetBox;
    QComboBox* kept = homeButton ? w->ui().targetBox : w->ui().homeBox;
    QCOMPARE(erased->count(), yes ? 0 : 1);
    // Yes empties the text in the box along with the list; No leaves the default that was loaded
    // at start.
    QCOMPARE(erased->currentText().isEmpty(), yes);
    QCOMPARE(kept->count(), 1);
    QCOMPARE(homeButton ? w->settings().defaultHome.isEmpty() : w->settings().defaultTarget.isEmpty(), yes);

    // Read while the window is still open, so after a Yes the file must have been saved at once
    // and not just at closing.
    const auto lines = textfile::readLines(ini);
    QVERIFY(lines);
    if (!yes) {
        QCOMPARE(lines->lines, before); // untouched
    } else {
        // Index 2 is the default home and 4 the default target; the line stays in place and
        // becomes empty.
        QCOMPARE(lines->lines.at(homeButton ? 2 : 4), QString());
        // The locator stood in the file twice, as default and as history entry, and both must be
        // gone. The next check makes sure that the other side was kept.
        QCOMPARE(lines->lines.contains(homeButton ? QStringLiteral("JO20") : QStringLiteral("FN31")), false);
        QCOMPARE(lines->lines.contains(homeButton ? QStringLiteral("FN31") : QStringLiteral("JO20")), true);
    }
}

void TestMapWindow::startupArgumentUsedOnce()
{
    // Lower case and a blank at the end, to show that the argument is trimmed and put in upper
    // case before it reaches the box.
    m_env->context.values.StartupArgument = QStringLiteral("jo20aw ");
    MapWindow* w = m_env->open();
    QCOMPARE(w->ui().homeBox->currentText(), QStringLiteral("JO20AW"));
    // Emptying the shared value is what makes it count once: the second open() below uses the same
    // context.
    QVERIFY(m_env->context.values.StartupArgument.isEmpty());
    QVERIFY(w->ui().markers->images[0]->isVisible());
    QVERIFY(!w->ui().markers->images[1]->isVisible());
    QVERIFY(w->ui().markers->homeTimer->isActive());
    QCOMPARE(w->historyOf(w->ui().homeBox), QStringList{QStringLiteral("JO20AW")});
    QCOMPARE(m_env->prompts.shown.size(), 0);

    m_env->close();
    w = m_env->open(); // a later load does not repeat it
    QVERIFY(!w->ui().markers->images[0]->isVisible());
    QVERIFY(!w->ui().markers->homeTimer->isActive());
    // The entry now comes from the settings file written at closing; a repeated argument would
    // have shown the marker again.
    QCOMPARE(w->historyOf(w->ui().homeBox), QStringList{QStringLiteral("JO20AW")});
}

// The argument sets just the home. The default target is already in its box at that time, so the
// start runs a full calculation with both markers.
void TestMapWindow::startupArgumentMarksDefaultTarget()
{
    QVERIFY(textfile::writeLines(m_env->dir.filePath(QStringLiteral("Varnhold.ini")),
                                 iniFile({}, {}, QString(), QStringLiteral("FN31"))));
    m_env->context.values.StartupArgument = QStringLiteral("JO20");
    MapWindow* w = m_env->open();
    QVERIFY(w->ui().markers->images[0]->isVisible());
    QVERIFY(w->ui().markers->images[1]->isVisible());
    QCOMPARE(w->ui().resultKilometres->text(), QStringLiteral(" 5823 Km"));
}

void TestMapWindow::prefixFinderHandOff()
{
    MapWindow* w = m_env->open();
    // Calls go through the interface, as another window would make them, so the test also covers
    // that the map window implements it.
    LocatorMapLink* link = w;
    link->calculateHome(QStringLiteral("JO20"));
    QCOMPARE(w->ui().homeBox->currentText(), QStringLiteral("JO20"));
    QVERIFY(w->ui().markers->images[0]->isVisible());
    QVERIFY(w->ui().markers->homeTimer->isActive());
    link->showMapWindow();
    QVERIFY(w->isVisible());
}

void TestMapWindow::finderButtonOpensFinder()
{
    MapWindow* w = m_env->open();
    w->ui().finderButton->click();
    // The environment records the windows that were asked for, so the finder's part in the
    // exchange is checked by name.
    QCOMPARE(m_env->windows.names(), QStringList{QStringLiteral("finder")});
}

void TestMapWindow::worldOptionRedrawsMarkers()
{
    MapWindow* w = m_env->open();
    w->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
    w->ui().worldOption->click(); // a fresh world map, then Calculate marks again
    // Nine and not eighteen: the fresh world map discards the earlier drawing, and one new
    // calculation from the texts in the boxes marks home and target again.
    QCOMPARE(w->ui().surface->drawCalls().size(), 9);
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrava 1.0 |- Varnhold -| Map: World"));
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the generated code for Q_OBJECT, which a class defined in a source file needs there.
QTEST_MAIN(TestMapWindow)
#include "tst_map_window.moc"
