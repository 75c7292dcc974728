// Properties over the whole locator grid: all 18 * 18 * 10 * 10 * 24 * 24 six-character locators.
#include "geo/distance.h"
#include "geo/locator.h"
#include "geo/number_text.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace geo;

namespace {

constexpr std::size_t Locators = 18 * 18 * 10 * 10 * 24 * 24; // 18,662,400

// The generated (upper-case) locator number n, in grid order; the last pair varies fastest.
std::string locatorAt(std::size_t n)
{
    std::string loc(6, ' ');
    const int sizes[6] = {18, 18, 10, 10, 24, 24};
    const char firsts[6] = {'A', 'A', '0', '0', 'A', 'A'};
    for (int i = 5; i >= 0; --i) {
        loc[static_cast<std::size_t>(i)] =
            static_cast<char>(firsts[i] + static_cast<int>(n % static_cast<std::size_t>(sizes[i])));
        n /= static_cast<std::size_t>(sizes[i]);
    }
    return loc;
}

// Calls visit for every generated locator, reusing one text.
template <typename Visit> void forEachLocator(Visit visit)
{
    std::string loc(6, ' ');
    for (char f1 = 'A'; f1 <= 'R'; ++f1)
        for (char f2 = 'A'; f2 <= 'R'; ++f2)
            for (char s1 = '0'; s1 <= '9'; ++s1)
                for (char s2 = '0'; s2 <= '9'; ++s2)
                    for (char u1 = 'A'; u1 <= 'X'; ++u1)
                        for (char u2 = 'A'; u2 <= 'X'; ++u2) {
                            loc[0] = f1, loc[1] = f2, loc[2] = s1, loc[3] = s2, loc[4] = u1, loc[5] = u2;
                            if (!visit(loc))
                                return;
                        }
}

// Seven significant digits written by printf ("%.7g", which rounds the exact binary value half to
// even and drops trailing zeros), then moved into plain notation: the reference for the number texts.
std::string referenceText(float value, bool signedForm, char separator)
{
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.7g", std::fabs(static_cast<double>(value)));
    char* exponentMark = std::strchr(printed, 'e');
    const int exponentShift = exponentMark ? std::atoi(exponentMark + 1) : 0;
    if (exponentMark)
        *exponentMark = '\0';
    // All digits without the point; the power of ten of the first nonzero digit.
    std::string digits;
    int integerDigits = -1;
    for (const char* c = printed; *c; ++c) {
        if (*c == '.')
            integerDigits = static_cast<int>(digits.size());
        else
            digits += *c;
    }
    if (integerDigits < 0)
        integerDigits = static_cast<int>(digits.size());
    std::size_t leadingZeros = 0;
    while (leadingZeros < digits.size() && digits[leadingZeros] == '0')
        ++leadingZeros;
    digits.erase(0, leadingZeros);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();

    std::string text;
    if (value < 0 && !digits.empty())
        text += '-';
    else if (signedForm)
        text += ' ';
    if (digits.empty())
        return text + '0';
    const int exponent = integerDigits - 1 - static_cast<int>(leadingZeros) + exponentShift;
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i)
            text += i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
        if (static_cast<int>(digits.size()) > exponent + 1)
            text += separator + digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        if (!signedForm)
            text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

QString describe(const std::string& loc, const std::string& got)
{
    return QString::fromStdString(loc) + QStringLiteral(" gave ") + QString::fromStdString(got);
}

} // namespace

class TestGeoGrid : public QObject {
    Q_OBJECT

private slots:
    void centreEncodesToItsLocator();
    void decodersAgree();
    void distanceToItselfIsZero();
    void distanceIsSymmetric();
    void centreTextsAreTheNumberTexts();
    void numberTextsMatchPrintf();
};

// CheckLocator folds every generated locator and accepts it, and the centre it decodes to encodes back
// to the same locator: the read-out under the mouse names the subsquare the marker sits in.
void TestGeoGrid::centreEncodesToItsLocator()
{
    std::size_t visited = 0;
    QString failure;
    forEachLocator([&](const std::string& generated) {
        ++visited;
        std::string folded = generated;
        if (!CheckLocator(folded))
            failure = describe(generated, folded) + QStringLiteral(" (rejected)");
        else if (folded[4] != generated[4] + 32 || folded[5] != generated[5] + 32)
            failure = describe(generated, folded) + QStringLiteral(" (not folded)");
        else {
            const Position centre = LocatorCentre(folded);
            const std::string encoded = World2Maiden(centre.longitude, centre.latitude);
            if (encoded != generated)
                failure = describe(generated, encoded);
        }
        return failure.isEmpty();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(visited, Locators);
}

// The converter's texts and the distance routine's centre name the same point: same magnitude,
// longitude sign turned into E/W. Every 7th locator covers all fields, squares and subsquare letters.
void TestGeoGrid::decodersAgree()
{
    for (std::size_t k = 0; k < Locators; k += 7) {
        std::string loc = locatorAt(k);
        const WorldTexts texts = Maiden2World(loc);
        std::string folded = loc;
        CheckLocator(folded);
        const Position centre = LocatorCentre(folded);
        const std::string west = DisplayNumber(std::fabs(centre.longitude)) + (centre.longitude > 0 ? "W" : "E");
        const std::string north = DisplayNumber(std::fabs(centre.latitude)) + (centre.latitude < 0 ? "S" : "N");
        if (texts.LongitudeText != west || texts.LatitudeText != north)
            QFAIL(qPrintable(describe(loc, texts.LongitudeText + " " + texts.LatitudeText) +
                             QStringLiteral(", expected ") + QString::fromStdString(west + " " + north)));
    }
}

void TestGeoGrid::distanceToItselfIsZero()
{
    LocatorState state;
    QString failure;
    forEachLocator([&](const std::string& loc) {
        state.HomeLocator = loc;
        state.WorkLocator = loc;
        CalcDistance(state);
        if (state.DistanceText != " 0" || state.AzimuthText != " 0")
            failure = describe(loc, state.DistanceText + " km, " + state.AzimuthText + " degrees");
        return failure.isEmpty();
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// A to B is as far as B to A, and both azimuths are whole degrees 0 to 359. Pairs from a fixed
// linear congruential sequence, so every run checks the same ones.
void TestGeoGrid::distanceIsSymmetric()
{
    std::uint64_t seed = 20240601;
    const auto next = [&seed](std::size_t n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((seed >> 33) % n);
    };
    LocatorState there, back;
    for (int i = 0; i < 200000; ++i) {
        const std::string a = locatorAt(next(Locators));
        const std::string b = locatorAt(next(Locators));
        there.HomeLocator = a;
        there.WorkLocator = b;
        back.HomeLocator = b;
        back.WorkLocator = a;
        CalcDistance(there);
        CalcDistance(back);
        if (there.DistanceText != back.DistanceText)
            QFAIL(qPrintable(describe(a + " to " + b, there.DistanceText) + QStringLiteral(", back ") +
                             QString::fromStdString(back.DistanceText)));
        for (const std::string* azimuth : {&there.AzimuthText, &back.AzimuthText}) {
            const double degrees = ParseSignedNumber(*azimuth);
            if (degrees < 0 || degrees > 359)
                QFAIL(qPrintable(describe(a + " to " + b, *azimuth)));
        }
    }
}

// The longitude and latitude texts of every subsquare column and row, as CalcDistance writes them, are
// the number texts of LocatorCentre's values. Locator k lies in column k and row k, so the diagonal
// covers all 4320 of each.
void TestGeoGrid::centreTextsAreTheNumberTexts()
{
    LocatorState state;
    state.HomeLocator = "JO20";
    for (int k = 0; k < 4320; ++k) {
        const std::string loc = {static_cast<char>('A' + k / 240),     static_cast<char>('A' + k / 240),
                                 static_cast<char>('0' + k / 24 % 10), static_cast<char>('0' + k / 24 % 10),
                                 static_cast<char>('a' + k % 24),      static_cast<char>('a' + k % 24)};
        state.WorkLocator = loc;
        CalcDistance(state);
        const Position centre = LocatorCentre(loc);
        if (state.LongitudeText != SignedNumberText(centre.longitude) ||
            state.LatitudeText != SignedNumberText(centre.latitude) ||
            state.LongitudeText != referenceText(centre.longitude, true, '.') ||
            state.LatitudeText != referenceText(centre.latitude, true, '.'))
            QFAIL(qPrintable(describe(loc, state.LongitudeText + " " + state.LatitudeText)));
    }
}

// Both number texts against printf's seven digits: every finite single in steps of 4099 bit patterns
// (all exponents, both signs), every single from 0.01 to 200 in steps of 97 (the coordinates and
// azimuths), the subsquare centres, and the values whose eighth digit is a tie.
void TestGeoGrid::numberTextsMatchPrintf()
{
    std::vector<float> values;
    for (std::uint64_t bits = 0; bits < (1ULL << 32); bits += 4099) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (std::uint32_t bits = std::bit_cast<std::uint32_t>(0.01f); bits < std::bit_cast<std::uint32_t>(200.0f);
         bits += 97)
        values.push_back(std::bit_cast<float>(bits));
    for (int k = 0; k < 4320; ++k) {
        const std::string loc = {static_cast<char>('A' + k / 240),     static_cast<char>('A' + k / 240),
                                 static_cast<char>('0' + k / 24 % 10), static_cast<char>('0' + k / 24 % 10),
                                 static_cast<char>('a' + k % 24),      static_cast<char>('a' + k % 24)};
        const Position centre = LocatorCentre(loc);
        values.push_back(centre.longitude);
        values.push_back(centre.latitude);
    }
    for (double tie : {0.12345675, 1.2345675, 12.345675, 123.45675, 1234.5675, 12345.675, 9999999.5, 0.99999995}) {
        const float nearest = static_cast<float>(tie);
        values.insert(values.end(), {std::nextafter(nearest, 0.0f), nearest, std::nextafter(nearest, 1e30f)});
    }
    for (const float value : values) {
        const std::string signedText = SignedNumberText(value);
        const std::string display = DisplayNumber(value, ',');
        if (signedText != referenceText(value, true, '.') || display != referenceText(value, false, ','))
            QFAIL(qPrintable(QStringLiteral("%1 gave \"%2\" and \"%3\", printf \"%4\" and \"%5\"")
                                 .arg(static_cast<double>(value), 0, 'g', 9)
                                 .arg(QString::fromStdString(signedText), QString::fromStdString(display),
                                      QString::fromStdString(referenceText(value, true, '.')),
                                      QString::fromStdString(referenceText(value, false, ',')))));
    }
}

QTEST_APPLESS_MAIN(TestGeoGrid)
#include "tst_geo_grid.moc"
