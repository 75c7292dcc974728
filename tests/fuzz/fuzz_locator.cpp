// The locator codec and the distance routine on any text and any number: nothing crashes, a
// locator's centre encodes back to it, and A to B is as far as B to A.
#include "fuzz_check.h"
#include "geo/distance.h"
#include "geo/locator.h"
#include "geo/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Upper-case six-character locators as the codec writes them: AA00AA to RR99XX.
bool isCanonical(const std::string& loc)
{
    return loc.size() == 6 && loc[0] >= 'A' && loc[0] <= 'R' && loc[1] >= 'A' && loc[1] <= 'R' && loc[2] >= '0' &&
           loc[2] <= '9' && loc[3] >= '0' && loc[3] <= '9' && loc[4] >= 'A' && loc[4] <= 'X' && loc[5] >= 'A' &&
           loc[5] <= 'X';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Two texts split at the first '|' (the home and the target), and two floats from the first bytes.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t bar = input.find('|');
    const std::string home = input.substr(0, bar);
    const std::string target = bar == std::string::npos ? std::string() : input.substr(bar + 1);

    float longitude = 0;
    float latitude = 0;
    if (size >= 8) {
        std::memcpy(&longitude, data, 4);
        std::memcpy(&latitude, data + 4, 4);
    }
    const std::string encoded = geo::World2Maiden(longitude, latitude);
    CHECK(encoded.empty() || encoded.size() == 6);

    for (const std::string& text : {home, target}) {
        std::string padded = text;
        geo::PadLocator(padded);
        std::string asTarget = text;
        geo::PadTarget(asTarget);
        std::string folded = text;
        const bool valid = geo::CheckLocator(folded);
        std::string forTexts = text;
        geo::Maiden2World(forTexts);
        if (valid && isCanonical(text)) {
            const geo::Position centre = geo::LocatorCentre(folded);
            CHECK(geo::World2Maiden(centre.longitude, centre.latitude) == text);
        }
    }

    geo::LocatorState there;
    there.HomeLocator = home;
    there.WorkLocator = target;
    geo::CalcDistance(there);
    if (there.DistanceText != "-1") {
        const double km = geo::ParseSignedNumber(there.DistanceText);
        CHECK(km >= 0 && km <= 20100);
        const double azimuth = geo::ParseSignedNumber(there.AzimuthText);
        CHECK(azimuth >= 0 && azimuth <= 359);
    }
    // The numbers the read-out measures from a decoded home are those the texts say.
    const std::optional<geo::HomePoint> from = geo::decodeHome(home);
    std::string work = target;
    const std::optional<geo::Measured> measured = from ? geo::measureFrom(*from, work) : std::nullopt;
    CHECK(measured.has_value() == (there.DistanceText != "-1"));
    CHECK(from.has_value() == geo::isHomeLocator(home));
    if (measured) {
        CHECK(geo::SignedIntegerText(measured->kilometres) == there.DistanceText);
        CHECK(geo::SignedIntegerText(measured->azimuth) == there.AzimuthText);
    }
    if (isCanonical(home) && isCanonical(target)) {
        geo::LocatorState back;
        back.HomeLocator = target;
        back.WorkLocator = home;
        geo::CalcDistance(back);
        CHECK(there.DistanceText == back.DistanceText);
    }
    // The home marker's place: read back from the texts, so within the map (or 0 when unusable).
    geo::LocatorState homeState;
    geo::CalcHomePos(homeState, home);
    CHECK(std::isfinite(homeState.HomeLongitude) && std::fabs(homeState.HomeLongitude) <= 180);
    CHECK(std::isfinite(homeState.HomeLatitude) && std::fabs(homeState.HomeLatitude) <= 90);
    return 0;
}
