// Mouse read-out and Calculate paths of the locator map, timed side by side with hamlib's locator
// routines and with a bare double-precision loop (the floor: the same steps, no texts). The read-out
// measures numbers from a home decoded once; the distance alone is Calculate's CalcDistance, which
// decodes the home and writes the four result texts each time. Prints the ratios at the end.
#include "geo/distance.h"
#include "geo/locator.h"

#include <benchmark/benchmark.h>
#include <hamlib/rig.h>
#include <hamlib/rotator.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kHome = "JO20";

// Mouse positions over the world map (west-positive longitude, latitude), a sweep of 64 x 32 points.
const std::vector<std::pair<float, float>>& Sweep()
{
    static const std::vector<std::pair<float, float>> positions = [] {
        std::vector<std::pair<float, float>> p;
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 32; ++j)
                p.emplace_back(179.3f - float(i) * 5.61f, -87.7f + float(j) * 5.57f);
        return p;
    }();
    return positions;
}

// The locators under those positions, for the distance alone.
const std::vector<std::string>& Targets()
{
    static const std::vector<std::string> targets = [] {
        std::vector<std::string> t;
        for (const auto& [west, north] : Sweep())
            t.push_back(geo::World2Maiden(west, north));
        return t;
    }();
    return targets;
}

// ---- Kestrava -------------------------------------------------------------------------------------

void ReadOut_Kestrava(benchmark::State& st)
{
    // As the map window's read-out does it: the home decoded once, then per pointer move the locator of
    // the place and the distance and azimuth to it as numbers.
    const auto& sweep = Sweep();
    const std::optional<geo::HomePoint> home = geo::decodeHome(kHome);
    std::string locator;
    std::size_t i = 0;
    for (auto _ : st) {
        const auto& [west, north] = sweep[i++ % sweep.size()];
        geo::World2Maiden(west, north, locator);
        const std::optional<geo::Measured> measured = geo::measureFrom(*home, locator);
        benchmark::DoNotOptimize(measured);
    }
    st.SetItemsProcessed(st.iterations());
}

void CalcDistance_Kestrava(benchmark::State& st)
{
    const auto& targets = Targets();
    geo::LocatorState state;
    state.HomeLocator = kHome;
    std::size_t i = 0;
    for (auto _ : st) {
        state.WorkLocator = targets[i++ % targets.size()];
        geo::CalcDistance(state);
        benchmark::DoNotOptimize(state.DistanceText.data());
        benchmark::DoNotOptimize(state.AzimuthText.data());
    }
    st.SetItemsProcessed(st.iterations());
}

// ---- hamlib: east-positive longitudes, locator of three pairs, qrb for distance and azimuth -------

void ReadOut_Hamlib(benchmark::State& st)
{
    const auto& sweep = Sweep();
    char locator[16];
    std::size_t i = 0;
    for (auto _ : st) {
        const auto& [west, north] = sweep[i++ % sweep.size()];
        longlat2locator(-west, north, locator, 3);
        double lon1, lat1, lon2, lat2, distance, azimuth;
        locator2longlat(&lon1, &lat1, "JO20LL");
        locator2longlat(&lon2, &lat2, locator);
        qrb(lon1, lat1, lon2, lat2, &distance, &azimuth);
        benchmark::DoNotOptimize(distance);
        benchmark::DoNotOptimize(azimuth);
    }
    st.SetItemsProcessed(st.iterations());
}

void CalcDistance_Hamlib(benchmark::State& st)
{
    const auto& targets = Targets();
    std::size_t i = 0;
    for (auto _ : st) {
        double lon1, lat1, lon2, lat2, distance, azimuth;
        locator2longlat(&lon1, &lat1, "JO20LL");
        locator2longlat(&lon2, &lat2, targets[i++ % targets.size()].c_str());
        qrb(lon1, lat1, lon2, lat2, &distance, &azimuth);
        benchmark::DoNotOptimize(distance);
        benchmark::DoNotOptimize(azimuth);
    }
    st.SetItemsProcessed(st.iterations());
}

// ---- floor: the same steps in plain doubles, no texts, no checks --------------------------------

constexpr double kRad = static_cast<double>(static_cast<float>(3.1415927f / 180.0));

struct Cell {
    int column, row; // subsquare column eastward from 180 W, row northward from 90 S
};

inline Cell Encode(double west, double north)
{
    return {static_cast<int>(std::floor((180 - west) * 12)), static_cast<int>(std::floor((north + 90) * 24))};
}

inline Cell Decode(const char* l)
{
    return {(l[0] - 'A') * 240 + (l[2] - '0') * 24 + ((l[4] | 32) - 'a'),
            (l[1] - 'A') * 240 + (l[3] - '0') * 24 + ((l[5] | 32) - 'a')};
}

// The same formulas as the library: chord components, atan2 for the angle, atan for the azimuth.
inline void Floor(Cell home, Cell target, double& km, double& az)
{
    const double p1 = ((home.row + 0.5) / 24 - 90) * kRad, p2 = ((target.row + 0.5) / 24 - 90) * kRad;
    const double dl = (target.column - home.column) / 12.0 * kRad;
    const double s1 = std::sin(p1), c1 = std::cos(p1), s2 = std::sin(p2), c2 = std::cos(p2);
    const double east = std::sin(dl) * c2, north = c1 * s2 - s1 * c2 * std::cos(dl);
    km = std::floor(6366.2 * std::atan2(std::sqrt(east * east + north * north), s1 * s2 + c1 * c2 * std::cos(dl)));
    double a = std::atan(std::fabs(east) / std::fabs(north)) / kRad;
    a = east < 0 ? -a : a;
    a = north < 0 ? 180 - a : a;
    az = std::floor(a < 0 ? a + 360 : a);
}

void ReadOut_Floor(benchmark::State& st)
{
    const auto& sweep = Sweep();
    std::size_t i = 0;
    for (auto _ : st) {
        const auto& [west, north] = sweep[i++ % sweep.size()];
        double km, az;
        Floor(Decode("JO20LL"), Encode(west, north), km, az);
        benchmark::DoNotOptimize(km);
        benchmark::DoNotOptimize(az);
    }
    st.SetItemsProcessed(st.iterations());
}

void CalcDistance_Floor(benchmark::State& st)
{
    const auto& targets = Targets();
    std::size_t i = 0;
    for (auto _ : st) {
        double km, az;
        Floor(Decode("JO20LL"), Decode(targets[i++ % targets.size()].c_str()), km, az);
        benchmark::DoNotOptimize(km);
        benchmark::DoNotOptimize(az);
    }
    st.SetItemsProcessed(st.iterations());
}

BENCHMARK(ReadOut_Kestrava);
BENCHMARK(ReadOut_Hamlib);
BENCHMARK(ReadOut_Floor);
BENCHMARK(CalcDistance_Kestrava);
BENCHMARK(CalcDistance_Hamlib);
BENCHMARK(CalcDistance_Floor);

// Console output as usual, plus the time per call of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuNanoseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> cpuNanoseconds; // the process's own time: steadier on a shared machine
};

} // namespace

int main(int argc, char** argv)
{
    rig_set_debug(RIG_DEBUG_NONE); // hamlib traces every call otherwise
    // Repetitions of the six benchmarks run in random order, unless the command line says otherwise: on a
    // shared machine a busy spell then slows Kestrava and the floor alike instead of one of them.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const auto& [what, ns] :
         {std::pair{"wall-clock", reporter.nanoseconds}, std::pair{"CPU", reporter.cpuNanoseconds}}) {
        for (const char* path : {"ReadOut", "CalcDistance"}) {
            const std::string p = path;
            auto at = [&ns = ns](const std::string& key) { return ns.count(key) ? ns.at(key) : 0.0; };
            if (at(p + "_Kestrava") == 0 || at(p + "_Hamlib") == 0 || at(p + "_Floor") == 0)
                continue;
            const double ours = at(p + "_Kestrava");
            std::printf("%-10s %-13s Kestrava %7.1f ns  hamlib %7.1f ns  floor %7.1f ns  "
                        "hamlib/Kestrava %5.1fx (target >= 10)  Kestrava/floor %4.2fx\n",
                        what, path, ours, at(p + "_Hamlib"), at(p + "_Floor"), at(p + "_Hamlib") / ours,
                        ours / at(p + "_Floor"));
        }
    }
    auto& cpu = reporter.cpuNanoseconds;
    if (cpu.count("ReadOut_Kestrava") && cpu.count("ReadOut_Floor"))
        std::printf("ratio: read-out (World2Maiden + distance) / floor, CPU  %.2fx  (goal <= 1.5)\n",
                    cpu["ReadOut_Kestrava"] / cpu["ReadOut_Floor"]);
    return 0;
}
