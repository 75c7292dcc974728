// Tables of the locator codec, the distance routines and the number texts.
#include "geo/distance.h"
#include "geo/locator.h"
#include "geo/long_path.h"
#include "geo/number_text.h"

#include <QtTest>

#include <limits>
#include <string>

using namespace geo;

namespace {
// The size is passed on explicitly, so a zero byte inside the text would count too. An empty
// std::string compares equal to the null QByteArray() that the tables use for "no text".
QByteArray bytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }
} // namespace

// Qt Test pairs the slots by name: before it runs padLocator() it calls padLocator_data(), then
// runs the test once per row with that row's values. A new test therefore needs both slots
// declared here, and the string in each QFETCH or QTEST must match a column name exactly. The
// tests build their own LocatorState, so none depends on another having run before it.
class TestGeo : public QObject {
    Q_OBJECT

private slots:
    void world2Maiden_data();
    void world2Maiden();
    void maiden2World_data();
    void maiden2World();
    void padLocator_data();
    void padLocator();
    void padTarget_data();
    void padTarget();
    void checkLocator_data();
    void checkLocator();
    void locatorCentre_data();
    void locatorCentre();
    void locatorShape_data();
    void locatorShape();
    void homeLocator_data();
    void homeLocator();
    void measureFrom_data();
    void measureFrom();
    void numberTexts_data();
    void numberTexts();
    void signedIntegerText_data();
    void signedIntegerText();
    void parseSignedNumber_data();
    void parseSignedNumber();
    void calcDistance_data();
    void calcDistance();
    void calcDistanceUnusable_data();
    void calcDistanceUnusable();
    void calcHomePos_data();
    void calcHomePos();
    void longPath_data();
    void longPath();
};

// Longitudes are counted positive to the west, so the codec works from 180 - west. Brussels: 180 +
// 4.35 = 184.35, which is field 9 (J), square 2, and 0.35 * 12 = 4.2, subsquare E. In latitude 90
// + 50.85 = 140.85 gives field 14 (O), square 0, and 0.85 * 24 = 20.4, subsquare U.
void TestGeo::world2Maiden_data()
{
    QTest::addColumn<float>("west");
    QTest::addColumn<float>("north");
    QTest::addColumn<QByteArray>("locator");

    // Comparisons with NaN are false, so a range check that merely looks for values outside the
    // limits would let it through. The row requires an empty locator instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("Greenwich on the equator") << 0.0f << 0.0f << QByteArray("JJ00AA");
    QTest::newRow("Brussels, east is negative") << -4.35f << 50.85f << QByteArray("JO20EU");
    QTest::newRow("Sydney") << -151.2093f << -33.8688f << QByteArray("QF56OD");
    QTest::newRow("south-west corner") << 179.99f << -89.99f << QByteArray("AA00AA");
    QTest::newRow("north-east corner") << -179.99f << 89.99f << QByteArray("RR99XX");
    // The pole would be 180 degrees from the south edge, field 18, one beyond R, and yields no
    // locator. The next row stays below it: 179.999 is field 17 (R), square 9, and 0.999 * 24 =
    // 23.97, subsquare X.
    QTest::newRow("north pole: no locator") << 10.0f << 90.0f << QByteArray();
    QTest::newRow("just below the pole") << 0.0f << 89.999f << QByteArray("JR09AX");
    // The eastern limit is inclusive, unlike the northern one: 180 + 180 = 360, and 360 / 20 = 18,
    // which is the letter S. CheckLocator refuses a first letter beyond R, so this result can't be
    // fed back as a locator.
    QTest::newRow("180 E gives field column S") << -180.0f << 0.0f << QByteArray("SJ00AA");
    QTest::newRow("longitude beyond 180 W") << 180.5f << 0.0f << QByteArray();
    QTest::newRow("longitude beyond 180 E") << -181.0f << 0.0f << QByteArray();
    QTest::newRow("latitude beyond 90 S") << 0.0f << -90.5f << QByteArray();
    QTest::newRow("latitude beyond 90 N") << 0.0f << 95.0f << QByteArray();
    QTest::newRow("not a number") << nan << 0.0f << QByteArray();
}

void TestGeo::world2Maiden()
{
    QFETCH(float, west);
    QFETCH(float, north);
    QFETCH(QByteArray, locator);
    QCOMPARE(bytes(World2Maiden(west, north)), locator);
}

// The decoded point is the centre of the subsquare. JO20LL in longitude: 9 * 20 + 2 * 2 + 11 / 12
// + 1 / 24 = 184.958333 from the 180 W meridian, so 4.958333E. In latitude: 14 * 10 + 0 + 11 / 24
// + 1 / 48 = 140.47917 from the south pole, so 50.47917N.
void TestGeo::maiden2World_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("completed");
    QTest::addColumn<QByteArray>("longitude");
    QTest::addColumn<QByteArray>("latitude");

    QTest::newRow("square decodes to subsquare LL")
        << QByteArray("JO20") << '.' << QByteArray("JO20LL") << QByteArray("4.958333E") << QByteArray("50.47917N");
    QTest::newRow("lower case is raised")
        << QByteArray("jo20ab") << '.' << QByteArray("JO20AB") << QByteArray("4.041667E") << QByteArray("50.0625N");
    // The exact longitude is 72.708333..., which would print as 72.70833. The nearest
    // single-precision value is about 72.708336, hence the final 4. Calculating in double up to
    // the text would change this row.
    QTest::newRow("west, rounded as a single")
        << QByteArray("FN31PR") << '.' << QByteArray("FN31PR") << QByteArray("72.70834W") << QByteArray("41.72917N");
    QTest::newRow("south-east") << QByteArray("QF56OD") << '.' << QByteArray("QF56OD") << QByteArray("151.2083E")
                                << QByteArray("33.85417S");
    // The missing sixth character becomes L while the fifth stays, so the longitude is that of
    // subsquare column A and the latitude that of row L.
    QTest::newRow("five characters get L")
        << QByteArray("JO20a") << '.' << QByteArray("JO20AL") << QByteArray("4.041667E") << QByteArray("50.47917N");
    // Values below 0.1 keep their leading zero and seven significant digits, and are not written
    // with an exponent.
    QTest::newRow("next to Greenwich and the equator, plain notation")
        << QByteArray("JJ00AA") << '.' << QByteArray("JJ00AA") << QByteArray("0.04166667E")
        << QByteArray("0.02083333N");
    QTest::newRow("just west of Greenwich, south of the equator")
        << QByteArray("II99XX") << '.' << QByteArray("II99XX") << QByteArray("0.04166667W")
        << QByteArray("0.02083333S");
    QTest::newRow("locale's comma") << QByteArray("JO20") << ',' << QByteArray("JO20LL") << QByteArray("4,958333E")
                                    << QByteArray("50,47917N");
    QTest::newRow("characters after the sixth are ignored") << QByteArray("FN31PR77") << '.' << QByteArray("FN31PR77")
                                                            << QByteArray("72.70834W") << QByteArray("41.72917N");
    // Three characters give no position, yet the text is still raised to upper case. The caller
    // sees both texts empty and a changed locator.
    QTest::newRow("too short to decode") << QByteArray("jo2") << '.' << QByteArray("JO2") << QByteArray()
                                         << QByteArray();
}

void TestGeo::maiden2World()
{
    QFETCH(QByteArray, input);
    QFETCH(char, separator);
    QFETCH(QByteArray, completed);
    QFETCH(QByteArray, longitude);
    QFETCH(QByteArray, latitude);

    // Maiden2World completes and raises its argument in place, so it needs a string of its own,
    // and that string is compared as a second result beside the two texts.
    std::string loc = input.toStdString();
    const WorldTexts texts = Maiden2World(loc, separator);
    QCOMPARE(bytes(loc), completed);
    QCOMPARE(bytes(texts.LongitudeText), longitude);
    QCOMPARE(bytes(texts.LatitudeText), latitude);
}

// Padding goes by length alone: four characters get LL, five get L, and the other lengths in the
// table stay as they are. The added letters are capitals whatever the case of the rest, as in
// JO20aL; evening out the case is left to the functions that fold.
void TestGeo::padLocator_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("completed");

    QTest::newRow("square") << QByteArray("JO20") << QByteArray("JO20LL");
    QTest::newRow("half subsquare") << QByteArray("JO20a") << QByteArray("JO20aL");
    QTest::newRow("field alone unchanged") << QByteArray("JO") << QByteArray("JO");
    QTest::newRow("three characters unchanged") << QByteArray("JO2") << QByteArray("JO2");
    QTest::newRow("full locator unchanged") << QByteArray("JO20ab") << QByteArray("JO20ab");
    QTest::newRow("longer unchanged") << QByteArray("JO20ab12") << QByteArray("JO20ab12");
    QTest::newRow("empty unchanged") << QByteArray() << QByteArray();
}

void TestGeo::padLocator()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, completed);
    std::string loc = input.toStdString();
    PadLocator(loc);
    QCOMPARE(bytes(loc), completed);
}

// A bare field is completed with 55ll, which lands near its middle: JO55ll decodes to 10.95833 E,
// 55.47917 N in a field reaching from 0 to 20 E and 50 to 60 N. A refused text comes back
// unchanged.
void TestGeo::padTarget_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("completed");

    QTest::newRow("field") << QByteArray("JO") << true << QByteArray("JO55ll");
    // With three characters the lone digit can't place a square, so it is dropped: JO2 measures to
    // the same point as JO.
    QTest::newRow("field and a digit, digit dropped") << QByteArray("JO2") << true << QByteArray("JO55ll");
    QTest::newRow("six characters kept") << QByteArray("JO20ab") << true << QByteArray("JO20ab");
    QTest::newRow("one character") << QByteArray("J") << false << QByteArray("J");
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
    QTest::newRow("seven characters") << QByteArray("JO20ab1") << false << QByteArray("JO20ab1");
    // PadTarget refuses four characters, so a square has to go through the LL padding first. The
    // distance tables show that the whole routine does accept squares such as FN31.
    QTest::newRow("four characters not yet padded") << QByteArray("JO20") << false << QByteArray("JO20");
}

// The text is compared after the verdict in failing rows as well, so a refusal must not leave a
// half-completed locator behind.
void TestGeo::padTarget()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, valid);
    QFETCH(QByteArray, completed);
    std::string loc = input.toStdString();
    QCOMPARE(PadTarget(loc), valid);
    QCOMPARE(bytes(loc), completed);
}

// The first two characters are folded to upper case and the fifth and sixth to lower case, in
// place, and then judged. The folding happens even when the verdict is false: jo20 comes back as
// JO20.
void TestGeo::checkLocator_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("folded");

    QTest::newRow("cases folded") << QByteArray("jo20AB") << true << QByteArray("JO20ab");
    QTest::newRow("already folded") << QByteArray("JO20lw") << true << QByteArray("JO20lw");
    QTest::newRow("corner AA00aa") << QByteArray("AA00AA") << true << QByteArray("AA00aa");
    QTest::newRow("corner RR99xx") << QByteArray("rr99xx") << true << QByteArray("RR99xx");
    QTest::newRow("field letter beyond R") << QByteArray("JS00aa") << false << QByteArray("JS00aa");
    QTest::newRow("first letter beyond R") << QByteArray("SA00aa") << false << QByteArray("SA00aa");
    QTest::newRow("letter O for digit 0") << QByteArray("JO2Oaa") << false << QByteArray("JO2Oaa");
    QTest::newRow("subsquare letter beyond X") << QByteArray("JO20ay") << false << QByteArray("JO20ay");
    // Folding to lower case adds 32 to the character code without asking whether it is a letter:
    // '1' is 49 and becomes 81, 'Q', and '2' becomes 'R'. The verdict is false either way, but a
    // caller that shows the text after a refusal shows the altered one.
    QTest::newRow("digits in subsquare folded blindly") << QByteArray("JO2012") << false << QByteArray("JO20QR");
    QTest::newRow("four characters, not completed") << QByteArray("jo20") << false << QByteArray("JO20");
    QTest::newRow("five characters") << QByteArray("JO20A") << false << QByteArray("JO20a");
    // The verdict covers the first six characters. What follows is neither folded nor a reason to
    // refuse, so a limit on the length has to come from elsewhere, as PadTarget does for targets.
    QTest::newRow("rest kept and ignored") << QByteArray("JO20AB1x") << true << QByteArray("JO20ab1x");
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
}

void TestGeo::checkLocator()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, valid);
    QFETCH(QByteArray, folded);
    std::string loc = input.toStdString();
    QCOMPARE(CheckLocator(loc), valid);
    QCOMPARE(bytes(loc), folded);
}

// The shape is a matter of length and, on request, of an ASCII digit in third place. It doesn't
// promise a usable locator: ZZ9? passes all three forms, and CheckLocator or isHomeLocator has to
// decide the rest.
void TestGeo::locatorShape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atLeastFour");
    QTest::addColumn<bool>("fourToSix");
    QTest::addColumn<bool>("digitThird");
    // digitThird: at least four characters and a digit third (the finder's hand-over to the map).
    QTest::newRow("square") << "JO20" << true << true << true;
    QTest::newRow("subsquare, lower case") << "jo20aw" << true << true << true;
    QTest::newRow("half a subsquare") << "JO20A" << true << true << true;
    QTest::newRow("three characters") << "JO2" << false << false << false;
    QTest::newRow("seven characters") << "JO20AW1" << true << false << true;
    QTest::newRow("letter third") << "IOX1" << true << true << false;
    QTest::newRow("blank inside counts") << "JO 2" << true << true << false;
    // Blanks count as characters and are not trimmed, so a box holding six of them has the shape
    // unless the digit is asked for.
    QTest::newRow("blanks only") << "      " << true << true << false;
    QTest::newRow("no locator characters, but the shape") << "ZZ9?" << true << true << true;
    // These are digits to QChar::isDigit(), which accepts decimal digits of any script. The rule
    // wants '0' to '9', so a check switched to that function would fail here.
    QTest::newRow("digit beyond ASCII third") << QStringLiteral("JO٢٠") << true << true << false;
    QTest::newRow("empty") << "" << false << false << false;
}

void TestGeo::locatorShape()
{
    QFETCH(QString, text);
    QFETCH(bool, atLeastFour);
    QFETCH(bool, fourToSix);
    QFETCH(bool, digitThird);
    QCOMPARE(hasLocatorShape(text), atLeastFour);
    // The options are independent and off unless named. JO20AW1 fails here for its seven
    // characters, but passes the digitThird form, which sets no upper limit.
    QCOMPARE(hasLocatorShape(text, {.atMostSix = true}), fourToSix);
    QCOMPARE(hasLocatorShape(text, {.digitThird = true}), digitThird);
    // The command line's texts (std::string) follow the same rule as the boxes' (QString).
    if (text.toLatin1() == text.toUtf8())
        QCOMPARE(hasLocatorShape(text.toStdString(), {.atMostSix = true}), fourToSix);
}

// A home is judged after padding and by its first six characters, so JO20AW1 is a usable home. The
// same length is refused for a target, as the rows of measureFrom and calcDistanceUnusable show.
void TestGeo::homeLocator_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("home");
    QTest::newRow("square, completed") << QByteArray("JO20") << true;
    QTest::newRow("lower case subsquare") << QByteArray("jo20aw") << true;
    QTest::newRow("five characters") << QByteArray("JO20A") << true;
    QTest::newRow("judged by its first six") << QByteArray("JO20AW1") << true;
    QTest::newRow("field beyond R") << QByteArray("ZZ99") << false;
    QTest::newRow("letter for a digit") << QByteArray("IOX1") << false;
    QTest::newRow("three characters") << QByteArray("JO2") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestGeo::homeLocator()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, home);
    QCOMPARE(isHomeLocator(text.toStdString()), home);
    // The same verdict as the distance routine's for that home.
    LocatorState state;
    // FN31 is a valid target, so a distance of -1 can come from the home alone. That makes the
    // text comparable with the verdict of isHomeLocator.
    state.HomeLocator = text.toStdString();
    state.WorkLocator = "FN31";
    CalcDistance(state);
    QCOMPARE(state.DistanceText != "-1", home);
}

// An empty `folded` marks a target that must be refused. Otherwise it is the target as measureFrom
// leaves it: padded, with capitals in the field and small letters in the subsquare.
void TestGeo::measureFrom_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("folded");
    QTest::newRow("JO20 to FN31") << QByteArray("JO20") << QByteArray("FN31") << QByteArray("FN31ll");
    QTest::newRow("FN31 to JO20") << QByteArray("FN31") << QByteArray("JO20") << QByteArray("JO20ll");
    QTest::newRow("due south") << QByteArray("JO20") << QByteArray("JN29") << QByteArray("JN29ll");
    QTest::newRow("to the opposite corner") << QByteArray("AA00aa") << QByteArray("RR99xx") << QByteArray("RR99xx");
    QTest::newRow("antipodes") << QByteArray("JO20ll") << QByteArray("RE79mk") << QByteArray("RE79mk");
    QTest::newRow("bare field") << QByteArray("JO20") << QByteArray("jo") << QByteArray("JO55ll");
    QTest::newRow("same subsquare") << QByteArray("JO20ab") << QByteArray("jo20AB") << QByteArray("JO20ab");
    QTest::newRow("target too long") << QByteArray("JO20") << QByteArray("JO20ab1") << QByteArray();
    QTest::newRow("target off the grid") << QByteArray("JO20") << QByteArray("JS00aa") << QByteArray();
}

void TestGeo::measureFrom()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, folded);
    const std::optional<HomePoint> from = decodeHome(home.toStdString());
    // QVERIFY leaves the function when it fails, so `from` is not dereferenced empty below.
    QVERIFY(from);
    std::string work = target.toStdString();
    // The home is decoded once and passed in as a point, while `work` is rewritten in place.
    // CalcDistance further down therefore gets the original target, not the folded one, and has to
    // reach the same result on its own.
    const std::optional<Measured> measured = geo::measureFrom(*from, work);
    QCOMPARE(measured.has_value(), !folded.isEmpty());
    // The numbers are those the distance routine writes as its texts.
    LocatorState state;
    state.HomeLocator = home.toStdString();
    state.WorkLocator = target.toStdString();
    CalcDistance(state);
    // A refused target has no numbers to compare, and `measured` must not be dereferenced. What
    // remains to check is that CalcDistance refuses it too.
    if (!measured) {
        QCOMPARE(state.DistanceText, std::string("-1"));
        return;
    }
    QCOMPARE(bytes(work), folded);
    // Comparing through the text functions ties the two routines to the same truncation and
    // rounding, since the numbers must give identical characters.
    QCOMPARE(SignedIntegerText(measured->kilometres), state.DistanceText);
    QCOMPARE(SignedIntegerText(measured->azimuth), state.AzimuthText);
    QCOMPARE(SignedNumberText(measured->target.longitude), state.LongitudeText);
    QCOMPARE(SignedNumberText(measured->target.latitude), state.LatitudeText);
}

void TestGeo::locatorCentre_data()
{
    QTest::addColumn<QByteArray>("locator");
    QTest::addColumn<QByteArray>("west");
    QTest::addColumn<QByteArray>("north");

    QTest::newRow("square centre LL") << QByteArray("JO20ll") << QByteArray("-4.958333") << QByteArray("50.47917");
    // The centre lies 1/24 degree in from the west edge and 1/48 degree up from the south: 180 -
    // 0.0416667 = 179.9583 and -90 + 0.0208333 = -89.9791667. The nearest single to the latter is
    // about -89.979164, so seven digits end in 6, not 7.
    QTest::newRow("south-west corner") << QByteArray("AA00aa") << QByteArray("179.9583") << QByteArray("-89.97916");
    QTest::newRow("north-east corner") << QByteArray("RR99xx") << QByteArray("-179.9583") << QByteArray("89.97916");
    QTest::newRow("west of Greenwich") << QByteArray("FN31pr") << QByteArray("72.70834") << QByteArray("41.72917");
}

void TestGeo::locatorCentre()
{
    QFETCH(QByteArray, locator);
    QFETCH(QByteArray, west);
    QFETCH(QByteArray, north);
    const Position centre = LocatorCentre(locator.toStdString());
    QCOMPARE(bytes(DisplayNumber(centre.longitude)), west);
    QCOMPARE(bytes(DisplayNumber(centre.latitude)), north);
}

// Both texts carry at most seven significant digits in plain notation. The signed form differs in
// two ways: a blank stands where a minus would be, and the 0 before the point is left out, so
// 0.9791667 becomes " .9791667".
void TestGeo::numberTexts_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("signedText");

    QTest::newRow("whole number") << 5823.0f << QByteArray("5823") << QByteArray(" 5823");
    QTest::newRow("negative") << -4.958333f << QByteArray("-4.958333") << QByteArray("-4.958333");
    QTest::newRow("below 1") << 0.9791667f << QByteArray("0.9791667") << QByteArray(" .9791667");
    QTest::newRow("rounded as a single") << static_cast<float>(72.708333333333) << QByteArray("72.70834")
                                         << QByteArray(" 72.70834");
    QTest::newRow("trailing zeros dropped") << 50.0625f << QByteArray("50.0625") << QByteArray(" 50.0625");
    QTest::newRow("whole hundreds") << 180.0f << QByteArray("180") << QByteArray(" 180");
    QTest::newRow("zero") << 0.0f << QByteArray("0") << QByteArray(" 0");
    // Negative zero must look like zero in both forms. Testing the sign bit instead of comparing
    // with 0 would write "-0".
    QTest::newRow("negative zero") << -0.0f << QByteArray("0") << QByteArray(" 0");
    QTest::newRow("below 0.1") << 0.04166667f << QByteArray("0.04166667") << QByteArray(" .04166667");
    QTest::newRow("below 0.1, negative") << -0.02083333f << QByteArray("-0.02083333") << QByteArray("-.02083333");
    QTest::newRow("far below 0.1") << 0.00001f << QByteArray("0.00001") << QByteArray(" .00001");
    QTest::newRow("rounds up to the next power of ten") << 9.9999999f << QByteArray("10") << QByteArray(" 10");
    // A single holds 12345678 exactly, so the loss comes from the text: the eighth digit is
    // rounded away and a 0 keeps the magnitude.
    QTest::newRow("eight digits keep seven") << 12345678.0f << QByteArray("12345680") << QByteArray(" 12345680");
    QTest::newRow("large, plain") << 1e10f << QByteArray("10000000000") << QByteArray(" 10000000000");
}

void TestGeo::numberTexts()
{
    QFETCH(float, value);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, signedText);
    QCOMPARE(bytes(DisplayNumber(value)), display);
    QCOMPARE(bytes(SignedNumberText(value)), signedText);
}

// Whole numbers get the same leading blank but keep all their digits: 123456789 through the
// seven-digit form would end in 800. The value -1 gives "-1" with no blank, which is the text that
// marks an unusable distance.
void TestGeo::signedIntegerText_data()
{
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("distance") << 19995LL << QByteArray(" 19995");
    QTest::newRow("zero") << 0LL << QByteArray(" 0");
    QTest::newRow("unusable") << -1LL << QByteArray("-1");
    QTest::newRow("more than seven digits, all written") << 123456789LL << QByteArray(" 123456789");
}

void TestGeo::signedIntegerText()
{
    QFETCH(qlonglong, value);
    QFETCH(QByteArray, text);
    QCOMPARE(bytes(SignedIntegerText(value)), text);
}

// The parser reads back what SignedNumberText writes, including the leading blank and the missing
// 0 before the point. It stops where the number ends, and text without a number gives 0, so a
// caller can't tell " no" from a true zero.
void TestGeo::parseSignedNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("leading blank") << QByteArray(" 5823") << 5823.0;
    QTest::newRow("minus") << QByteArray("-4.958333") << -4.958333;
    QTest::newRow("no 0 before the point") << QByteArray(" .9791667") << 0.9791667;
    QTest::newRow("minus, no 0 before the point") << QByteArray("-.04166667") << -0.04166667;
    QTest::newRow("what follows is ignored") << QByteArray(" 73.04166 km") << 73.04166;
    QTest::newRow("no blank") << QByteArray("12.5") << 12.5;
    QTest::newRow("empty") << QByteArray() << 0.0;
    QTest::newRow("no number") << QByteArray(" no") << 0.0;
    QTest::newRow("minus alone") << QByteArray("-") << 0.0;
    QTest::newRow("point alone") << QByteArray(" .") << 0.0;
    // The standard number parsers accept "inf" as a spelling of infinity. Here it must give 0 like
    // other text that is not a number.
    QTest::newRow("not infinity") << QByteArray("inf") << 0.0;
}

void TestGeo::parseSignedNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    QCOMPARE(ParseSignedNumber(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))), value);
}

// Distances follow from 20000 km for half the globe, so one degree is 111.11 km. Kilometres and
// azimuth are truncated, not rounded: JO20 to JO21 is one degree, 111.11, written " 111". The two
// position columns are the target's, with west positive.
void TestGeo::calcDistance_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("distance");
    QTest::addColumn<QByteArray>("azimuth");
    QTest::addColumn<QByteArray>("west");
    QTest::addColumn<QByteArray>("north");
    QTest::addColumn<QByteArray>("work");

    const auto row = [](const char* name, const char* home, const char* target, const char* distance,
                        const char* azimuth, const char* west, const char* north, const char* work) {
        // Each value must have exactly the type its column was added with, hence the conversion of
        // the C strings to QByteArray.
        QTest::newRow(name) << QByteArray(home) << QByteArray(target) << QByteArray(distance) << QByteArray(azimuth)
                            << QByteArray(west) << QByteArray(north) << QByteArray(work);
    };
    // Long paths.
    row("JO20 to FN31", "JO20", "FN31", " 5823", " 292", " 73.04166", " 41.47917", "FN31ll");
    row("FN31 to JO20", "FN31", "JO20", " 5823", " 51", "-4.958333", " 50.47917", "JO20ll");
    row("JO20 to KO20, 1409.84 km truncated", "JO20", "KO20", " 1409", " 82", "-24.95833", " 50.47917", "KO20ll");
    row("JO20 to PM95", "JO20", "PM95", " 9440", " 36", "-138.9583", " 35.47917", "PM95ll");
    row("JO20 to RE78", "JO20", "RE78", " 18742", " 41", "-174.9583", "-41.52083", "RE78ll");
    row("corner to corner, 359.96 degrees", "AA00aa", "RR99xx", " 19995", " 359", "-179.9583", " 89.97916", "RR99xx");
    // From the antipode every direction is equally short, so no azimuth is defined and the result
    // is fixed at 0. The longitude also shows the signed form below 0.1, with no 0 before the
    // point.
    row("antipodes: azimuth 0", "AA00aa", "JR09ax", " 20000", " 0", "-.04166667", " 89.97916", "JR09ax");
    // The four directions.
    row("due north, never 360", "JO20", "JO21", " 111", " 0", "-4.958333", " 51.47917", "JO21ll");
    row("due south", "JO20", "JN29", " 111", " 180", "-4.958333", " 49.47917", "JN29ll");
    // The shortest way between two points on a northern parallel bends to the north. Over these
    // two degrees it starts about 0.77 degrees off: 89.23 is truncated to 89 going east, 270.77 to
    // 270 going west.
    row("east along the parallel", "JO20", "JO30", " 141", " 89", "-6.958333", " 50.47917", "JO30ll");
    row("west along the parallel", "JO20", "JO10", " 141", " 270", "-2.958333", " 50.47917", "JO10ll");
    row("across Greenwich", "JO20", "IO90", " 424", " 272", " 1.041667", " 50.47917", "IO90ll");
    // Coinciding points.
    row("same subsquare", "JO20ab", "JO20ab", " 0", " 0", "-4.041667", " 50.0625", "JO20ab");
    row("square and its subsquare LL", "JO20", "JO20LL", " 0", " 0", "-4.958333", " 50.47917", "JO20ll");
    row("folded target", "JO20", "jo20ll", " 0", " 0", "-4.958333", " 50.47917", "JO20ll");
    row("target folded and kept", "JO20", "jo20AB", " 79", " 234", "-4.041667", " 50.0625", "JO20ab");
    row("bare field target", "JO20", "JO", " 684", " 33", "-10.95833", " 55.47917", "JO55ll");
    // Short paths, where single precision lost the direction.
    row("next subsquare north", "IO91WM", "IO91WN", " 4", " 0", " .125", " 51.5625", "IO91wn");
    row("next subsquare south", "IO91WM", "IO91WL", " 4", " 180", " .125", " 51.47917", "IO91wl");
    row("next subsquare east", "IO91WM", "IO91XM", " 5", " 89", " .04166667", " 51.52083", "IO91xm");
    row("next subsquare west", "IO91WM", "IO91VM", " 5", " 270", " .2083333", " 51.52083", "IO91vm");
    row("next square, due north", "IO91WM", "IO92WA", " 55", " 0", " .125", " 52.02083", "IO92wa");
    // Across a pole: opposite meridians.
    row("over the north pole", "JR09AX", "AR09AX", " 4", " 0", " 179.9583", " 89.97916", "AR09ax");
    row("over the south pole", "JA00AA", "AA00AA", " 4", " 180", " 179.9583", "-89.97916", "AA00aa");
}

void TestGeo::calcDistance()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, target);
    LocatorState state;
    state.HomeLocator = home.toStdString();
    state.WorkLocator = target.toStdString();
    CalcDistance(state);

    QTEST(bytes(state.DistanceText), "distance");
    QTEST(bytes(state.AzimuthText), "azimuth");
    QTEST(bytes(state.LongitudeText), "west");
    QTEST(bytes(state.LatitudeText), "north");
    QTEST(bytes(state.WorkLocator), "work");
    // The target is rewritten in its padded and folded form, but the home must stay exactly as it
    // was given: JO20 is not stored back as JO20ll.
    QCOMPARE(bytes(state.HomeLocator), home);
}

// Four rows fail by length, two by a character off the grid, and one home is empty. Each has a
// valid partner, so the named side is the cause.
void TestGeo::calcDistanceUnusable_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("home of three characters") << QByteArray("JO2") << QByteArray("FN31");
    QTest::newRow("home empty") << QByteArray() << QByteArray("FN31");
    QTest::newRow("home beyond R") << QByteArray("JS00aa") << QByteArray("FN31");
    QTest::newRow("target of one character") << QByteArray("JO20") << QByteArray("J");
    QTest::newRow("target empty") << QByteArray("JO20") << QByteArray();
    QTest::newRow("target of seven characters") << QByteArray("JO20") << QByteArray("JO20ab1");
    QTest::newRow("target not a locator") << QByteArray("JO20") << QByteArray("JO2Oaa");
}

void TestGeo::calcDistanceUnusable()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, target);
    LocatorState state;
    state.HomeLocator = home.toStdString();
    state.WorkLocator = target.toStdString();
    // The state is filled as if an earlier measurement had succeeded, because the test is about
    // what survives a failure.
    state.DistanceText = " 5823";
    state.LongitudeText = " 73.04166";
    state.LatitudeText = " 41.47917";
    state.AzimuthText = " 292";
    CalcDistance(state);

    // A failure sets the distance to -1 and leaves the other three texts from the measurement
    // before. A reader of the state must look at the distance first, or it takes an old position
    // and azimuth for the new target's.
    QCOMPARE(bytes(state.DistanceText), QByteArray("-1"));
    QCOMPARE(bytes(state.LongitudeText), QByteArray(" 73.04166"));
    QCOMPARE(bytes(state.LatitudeText), QByteArray(" 41.47917"));
    QCOMPARE(bytes(state.AzimuthText), QByteArray(" 292"));
    QCOMPARE(bytes(state.HomeLocator), home);
}

// The field is raised to upper case and stored as home without padding, then the home position is
// read back from the longitude and latitude texts. A usable home gives distance 0.
void TestGeo::calcHomePos_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("homeLocator");
    QTest::addColumn<QByteArray>("distance");
    QTest::addColumn<float>("west");
    QTest::addColumn<float>("north");

    // The state starts from an earlier measurement to FN31 (73.04166 W, 41.47917 N) with home AA00aa.
    QTest::newRow("typed in lower case") << QByteArray("jo20") << QByteArray("JO20") << QByteArray(" 0") << -4.958333f
                                         << 50.47917f;
    QTest::newRow("full locator") << QByteArray("FN31pr") << QByteArray("FN31PR") << QByteArray(" 0") << 72.70834f
                                  << 41.72917f;
    // The texts here are "-.04166667" and " .02083333", so this row fails if the parser can't cope
    // with the missing 0.
    QTest::newRow("below 0.1 read back") << QByteArray("JJ00aa") << QByteArray("JJ00AA") << QByteArray(" 0")
                                         << -0.04166667f << 0.02083333f;
    // With fewer than four characters even the home locator, the distance and the preset 1.5 and
    // 2.5 stay, so a field still being typed in doesn't disturb the state.
    QTest::newRow("too short: nothing happens")
        << QByteArray("JO2") << QByteArray("AA00aa") << QByteArray(" 5823") << 1.5f << 2.5f;
    // JS00 is long enough to be stored but can't be decoded. The distance turns to -1, the
    // position texts keep their old values, and those are what ends up as the home position.
    QTest::newRow("unusable: previous texts read")
        << QByteArray("JS00") << QByteArray("JS00") << QByteArray("-1") << 73.04166f << 41.47917f;
}

void TestGeo::calcHomePos()
{
    QFETCH(QByteArray, field);
    LocatorState state;
    state.HomeLocator = "AA00aa";
    state.DistanceText = " 5823";
    state.LongitudeText = " 73.04166";
    state.LatitudeText = " 41.47917";
    // The preset position differs from the position texts on purpose: 1.5 and 2.5 afterwards mean
    // nothing was done, 73.04166 and 41.47917 mean the old texts were read.
    state.HomeLongitude = 1.5f;
    state.HomeLatitude = 2.5f;
    CalcHomePos(state, field.toStdString());

    QTEST(bytes(state.HomeLocator), "homeLocator");
    QTEST(bytes(state.DistanceText), "distance");
    // QTEST compares floats with a relative tolerance, so the digits lost on the way through the
    // seven-digit text do no harm.
    QTEST(state.HomeLongitude, "west");
    QTEST(state.HomeLatitude, "north");
}

// The long path is what is left of 40000 km, in the opposite direction. JO20 to FN31: 40000 - 5823
// = 34177 and 292 - 180 = 112.
void TestGeo::longPath_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<long long>("longKilometres");
    QTest::addColumn<int>("longAzimuth");

    QTest::newRow("Brussels to New York") << QByteArray("JO20") << QByteArray("FN31") << 34177LL << 112;
    QTest::newRow("same square: the whole way round") << QByteArray("JO20") << QByteArray("JO20") << 40000LL << 180;
    // For exact antipodes the short path is 20000 km at azimuth 0, so the long one has the same
    // length and points to 180.
    QTest::newRow("antipodes: both ways alike") << QByteArray("JJ00aa") << QByteArray("AI09ax") << 20000LL << 180;
    // Half a degree north of the equator the short path starts just north of east (89 degrees, truncated).
    QTest::newRow("eastward near the equator") << QByteArray("JJ00") << QByteArray("LJ00") << 35556LL << 269;
}

void TestGeo::longPath()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, target);
    QFETCH(long long, longKilometres);
    QFETCH(int, longAzimuth);

    LocatorState state;
    state.HomeLocator = home.toStdString();
    state.WorkLocator = target.toStdString();
    CalcDistance(state);
    // The short path is taken from the texts, as whole numbers already truncated, so the casts
    // lose nothing. The rows must be usable pairs, since -1 would otherwise go into the sum as a
    // distance.
    const long long shortKilometres = static_cast<long long>(ParseSignedNumber(state.DistanceText));
    const int shortAzimuth = static_cast<int>(ParseSignedNumber(state.AzimuthText));
    const LongPath path = LongPathFrom(shortKilometres, shortAzimuth);
    QCOMPARE(path.kilometres, longKilometres);
    QCOMPARE(path.azimuth, longAzimuth);
    // The two ways round make one circumference.
    QCOMPARE(path.kilometres + shortKilometres, 40000LL);
    // Adding 360 first keeps the remainder positive, because % in C++ takes the sign of the left
    // operand: 112 - 292 = -180 becomes 180, while 269 - 89 = 180 becomes 540 and again 180.
    QCOMPARE((path.azimuth - shortAzimuth + 360) % 360, 180);
}

// This main creates no application object, so the tests here must not come to need an event loop
// or anything else that relies on QCoreApplication.
QTEST_APPLESS_MAIN(TestGeo)
#include "tst_geo.moc"
