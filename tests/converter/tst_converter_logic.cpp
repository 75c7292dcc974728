/*
 * Checks the conversion between Maidenhead locators and decimal coordinates in both directions,
 * along with the lenient number parsing and the texts made for the clipboard. Input and results
 * are mostly strings as a user would type or see them, and input that cannot be converted gives
 * empty strings. The tables hold the edge cases: short locators, signs combined with compass
 * letters, and values off the grid. Each test passes its row to one converter function and
 * compares the result; no state is shared between rows.
 */
#include "converter/converter_logic.h"

#include <QTest>

using namespace converter;

// The slots bear the names of the functions they test. Inside the class such a name finds the slot
// first, so those calls are written with converter:: in front.
class TstConverterLogic : public QObject {
    Q_OBJECT
private slots:
    void locatorToDecimal_data();
    void locatorToDecimal();
    void leadingNumber_data();
    void leadingNumber();
    void decimalToLocator_data();
    void decimalToLocator();
    void copyTexts_data();
    void copyTexts();
    void clipboardLineEnd();
};

void TstConverterLogic::locatorToDecimal_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    // J and O give 9 * 20 - 180 = 0 and 14 * 10 - 90 = 50 degrees, and the digits add 2 * 2 and 0.
    // The last pair counts in steps of 5 and 2.5 minutes: A adds 0 and W adds 22 * 2.5 = 55
    // minutes. Half a step more gives the centre of the square, 4.041667 and 50.9375.
    QTest::newRow("lower case full locator") << "jo20aw"
                                             << "4.041667E"
                                             << "50.9375N";
    // L is step 11, so the longitude gains 55 + 2.5 minutes, giving 4.958333, and the latitude
    // 27.5 + 1.25 minutes, giving 50.47917.
    QTest::newRow("four characters completed with LL") << "JO20"
                                                       << "4.958333E"
                                                       << "50.47917N";
    // Only the latitude letter is missing: A is kept for the longitude and L is added for the
    // latitude.
    QTest::newRow("five characters completed with L") << "JO20A"
                                                      << "4.041667E"
                                                      << "50.47917N";
    // The sum is -72.708333: the sign turns into W and the number is shown without it. The last
    // digit is 4 and not 3, so an exact calculation in higher precision would not match this text.
    QTest::newRow("west and north") << "FN31PR"
                                    << "72.70834W"
                                    << "41.72917N";
    // Results have up to seven significant digits, so three digits before the point leave four
    // after it.
    QTest::newRow("east and south") << "QF56OD"
                                    << "151.2083E"
                                    << "33.85417S";
    // Characters outside the alphabets give positions off the grid, computed all the same.
    QTest::newRow("letters beyond R and X") << "ZZ99ZZ"
                                            << "340.125E"
                                            << "170.0625N";
    // With three characters the second digit is missing, and only the letters of the last pair are
    // ever filled in.
    QTest::newRow("too short to decode") << "JO2"
                                         << ""
                                         << "";
}

void TstConverterLogic::locatorToDecimal()
{
    QFETCH(QString, locator);
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    // Both texts come from one call, so the longitude and the latitude belong to the same
    // decoding.
    const LocatorPosition position = converter::locatorToDecimal(locator);
    QCOMPARE(position.longitude, longitude);
    QCOMPARE(position.latitude, latitude);
}

void TstConverterLogic::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::newRow("decimal") << "4.041" << 4.041f;
    QTest::newRow("blanks around") << "  50.93 " << 50.93f;
    QTest::newRow("minus sign") << "-4.041" << -4.041f;
    QTest::newRow("plus sign") << "+77" << 77.0f;
    QTest::newRow("no leading zero") << ".5" << 0.5f;
    // Reading stops at the first character that cannot belong to the number, and what was read so
    // far counts.
    QTest::newRow("text after the number") << "12abc" << 12.0f;
    // The comma ends the number, so the decimals after it are lost: 4,041 gives 4, whatever the
    // user's locale.
    QTest::newRow("comma is no separator") << "4,041" << 4.0f;
    // Text without a number gives 0 and no error; that is why such input ends up as JJ00AA in the
    // locator test below.
    QTest::newRow("no number") << "abc" << 0.0f;
    QTest::newRow("empty") << "" << 0.0f;
    // The value does not fit in 32-bit integers, and a float rounds it to 10000000000; the
    // expected literal is rounded in the same way.
    QTest::newRow("ten digits") << "9999999999" << 9999999999.0f;
}

void TstConverterLogic::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    // QCOMPARE allows floats a small relative difference, so the last bit need not match.
    QCOMPARE(converter::leadingNumber(text), value);
}

void TstConverterLogic::decimalToLocator_data()
{
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("eastWest");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("northSouth");
    QTest::addColumn<QString>("locator");
    // 4.041 + 180 = 184.041 holds 9 fields of 20 degrees (J), then 2 squares of 2 degrees, and the
    // remaining 0.041 is less than one step (A). 50.93 + 90 = 140.93 gives 14 (O), 0, and 0.93 /
    // 0.041667 = 22.3, so W.
    QTest::newRow("east and north") << "4.041"
                                    << "E"
                                    << "50.93"
                                    << "N"
                                    << "JO20AW";
    // The letter and the sign both count: minus 4.041 west is 4.041 east, the same square as in
    // the row above.
    QTest::newRow("minus west is east") << "-4.041"
                                        << "W"
                                        << "50.93"
                                        << "N"
                                        << "JO20AW";
    // -4.041 + 180 = 175.959 gives 8 (I), then 15.959 / 2 gives 7, and the remaining 1.959 /
    // 0.083333 = 23.5 gives X.
    QTest::newRow("west") << "4.041"
                          << "W"
                          << "50.93"
                          << "N"
                          << "IO70XW";
    // Only the capital E makes a positive longitude east. Any change that accepts the small letter
    // would turn this result from IO70XW into JO20AW.
    QTest::newRow("lower-case e keeps the sign as typed") << "4.041"
                                                          << "e"
                                                          << "50.93"
                                                          << "N"
                                                          << "IO70XW";
    QTest::newRow("south") << "151.2093"
                           << "E"
                           << "33.8688"
                           << "S"
                           << "QF56OD";
    // Only the capital S turns the sign of a latitude. With the small letter the typed minus
    // already means south, so the square is that of the row above.
    QTest::newRow("lower-case s keeps the sign as typed") << "151.2093"
                                                          << "E"
                                                          << "-33.8688"
                                                          << "s"
                                                          << "QF56OD";
    QTest::newRow("minus south is north") << "4.041"
                                          << "E"
                                          << "-50.93"
                                          << "S"
                                          << "JO20AW";
    // Empty fields count as 0. 180 / 20 and 90 / 10 are both 9, hence J twice, and nothing remains
    // for the digits and the last letters.
    QTest::newRow("nothing typed") << ""
                                   << "E"
                                   << ""
                                   << "N"
                                   << "JJ00AA";
    QTest::newRow("no numbers") << "abc"
                                << "E"
                                << "xyz"
                                << "N"
                                << "JJ00AA";
    // 90 + 90 = 180 would give field 18, one past R, the last letter of the alphabet for fields.
    // The longitude of 10 W is valid, so the latitude alone empties the result.
    QTest::newRow("north pole has no locator") << "10"
                                               << "W"
                                               << "90"
                                               << "N"
                                               << "";
    QTest::newRow("longitude out of range") << "999"
                                            << "E"
                                            << "0"
                                            << "N"
                                            << "";
    // 91 south lies one degree below the grid, where the field number would be negative.
    QTest::newRow("latitude out of range") << "0"
                                           << "E"
                                           << "91"
                                           << "S"
                                           << "";
    // Numbers this large must be refused before they are turned into letters.
    QTest::newRow("huge number") << "9999999999"
                                 << "W"
                                 << "9999999999"
                                 << "N"
                                 << "";
}

void TstConverterLogic::decimalToLocator()
{
    QFETCH(QString, longitude);
    QFETCH(QString, eastWest);
    QFETCH(QString, latitude);
    QFETCH(QString, northSouth);
    QFETCH(QString, locator);
    QCOMPARE(converter::decimalToLocator(longitude, eastWest, latitude, northSouth), locator);
}

void TstConverterLogic::copyTexts_data()
{
    // Chooses the function to call and so the meaning of the next three columns: locator,
    // longitude, latitude when true, and longitude, latitude, locator when false.
    QTest::addColumn<bool>("locatorFrame");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QString>("text");
    // Empty fields still get their label, and the last line has a line end too.
    QTest::newRow("locator frame as opened") << true << ""
                                             << "0°"
                                             << "0°"
                                             << "\n"
                                             << "Locator:\nLongitude:0°\nLatitude:0°\n";
    QTest::newRow("locator frame upper-cases the locator")
        << true << "jo20aw"
        << "4.041667E"
        << "50.9375N"
        << "\r\n"
        << "Locator:JO20AW\r\nLongitude:4.041667E\r\nLatitude:50.9375N\r\n";
    // The locator is put in capitals here as well, even when it is the word "none" and not a
    // locator.
    QTest::newRow("coordinates frame as opened") << false << ""
                                                 << ""
                                                 << "none"
                                                 << "\n"
                                                 << "Longitude:\nLatitude:\nLocator:NONE\n";
    QTest::newRow("coordinates frame as typed") << false << "4.041"
                                                << "50.93"
                                                << "JO20AW"
                                                << "\n"
                                                << "Longitude:4.041\nLatitude:50.93\nLocator:JO20AW\n";
}

void TstConverterLogic::copyTexts()
{
    QFETCH(bool, locatorFrame);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(QString, lineEnd);
    QFETCH(QString, text);
    // These two names are not members of the class, so the using directive at the top is enough to
    // find them.
    QCOMPARE(locatorFrame ? locatorCopyText(first, second, third, lineEnd)
                          : coordinatesCopyText(first, second, third, lineEnd),
             text);
}

// Just one branch is compiled, so each platform checks its own line end: CR LF on Windows and LF
// elsewhere.
void TstConverterLogic::clipboardLineEnd()
{
#ifdef Q_OS_WIN
    QCOMPARE(converter::clipboardLineEnd(), QStringLiteral("\r\n"));
#else
    QCOMPARE(converter::clipboardLineEnd(), QStringLiteral("\n"));
#endif
}

// Nothing here needs a window or a screen, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TstConverterLogic)
#include "tst_converter_logic.moc"
