// The locator map with a big user map: loading and fitting the map, one pointer move (the read-out texts
// and the repaint they cause), a blink tick of a marker overlay and a whole Calculate, each on the
// 794 x 407 world map and on a 6000 x 3000 JPEG, rendered offscreen. The floor is a bare QLabel::setText
// on the same window with its repaint. Prints the ratios at the end.
#include "app/app_context.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "map/map_markers.h"
#include "map/map_projection.h"
#include "map/map_surface.h"
#include "map/map_view_options.h"
#include "map/map_window.h"

#include "big_user_map.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A program folder with the big map in Maps/, and one map window on the world map and one on the big map.
struct Fixture {
    QTemporaryDir folder;
    MemorySettingsStore store;
    RecordingPrompts prompts;
    RecordingShell shell;
    AppContext context;
    std::unique_ptr<MapWindow> world;
    std::unique_ptr<MapWindow> big;

    Fixture()
    {
        context.folder = ProgramFolder(folder.path());
        context.store = &store;
        context.prompts = &prompts;
        context.shell = &shell;
        QDir(folder.path()).mkdir(QStringLiteral("Maps"));
        bench::writeBigUserMap(folder.filePath(QStringLiteral("Maps/continent.jpg")));

        world = std::make_unique<MapWindow>(context);
        big = std::make_unique<MapWindow>(context);
        context.values.CurrentMap = folder.filePath(QStringLiteral("Maps/continent.jpg"));
        big->ui().userOption->setChecked(true);
        big->loadUserMap();
        for (MapWindow* window : {world.get(), big.get()}) {
            window->ui().homeBox->setEditText(QStringLiteral("JO20"));
            window->ui().targetBox->setEditText(QStringLiteral("FN31"));
        }
        QCoreApplication::processEvents();
    }
};

// Made after the application object and gone before it.
std::unique_ptr<Fixture> theFixture;
Fixture& fixture() { return *theFixture; }

MapWindow* windowOf(const benchmark::State& st)
{
    return st.range(0) == 0 ? fixture().world.get() : fixture().big.get();
}

// Pointer positions over the map picture, in frame units: a sweep of 64 x 32 points.
std::vector<QPointF> sweep(const MapWindow* window)
{
    const MapFrame frame = window->ui().surface->frame();
    std::vector<QPointF> points;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 32; ++j)
            points.push_back(frame.toFrame(
                QPointF((i + 0.5) * frame.pixels().width() / 64.0, (j + 0.5) * frame.pixels().height() / 32.0)));
    return points;
}

void LoadMap(benchmark::State& st)
{
    MapWindow* window = windowOf(st);
    for (auto _ : st) {
        if (st.range(0) == 0)
            window->showWorldMap();
        else
            window->loadUserMap();
        QCoreApplication::processEvents();
    }
}

void PointerMove(benchmark::State& st)
{
    MapWindow* window = windowOf(st);
    const std::vector<QPointF> points = sweep(window);
    std::size_t i = 0;
    for (auto _ : st) {
        const QPointF& p = points[i++ % points.size()];
        window->showPointerPosition(float(p.x()), float(p.y()));
        QCoreApplication::processEvents();
    }
}

void Floor(benchmark::State& st)
{
    MapWindow* window = windowOf(st);
    const QString texts[2] = {QStringLiteral("12.3456W\u00B0"), QStringLiteral("65.4321E\u00B0")};
    std::size_t i = 0;
    for (auto _ : st) {
        window->ui().pointerLongitude->setText(texts[i++ % 2]);
        QCoreApplication::processEvents();
    }
}

void BlinkTick(benchmark::State& st)
{
    MapWindow* window = windowOf(st);
    window->calculate();
    window->ui().markers->homeTimer->stop();
    for (auto _ : st) {
        window->blinkHomeMarker();
        window->ui().markers->homeTimer->stop();
        QCoreApplication::processEvents();
    }
}

void Calculate(benchmark::State& st)
{
    MapWindow* window = windowOf(st);
    for (auto _ : st) {
        window->calculate();
        QCoreApplication::processEvents();
    }
    window->ui().markers->homeTimer->stop();
    window->ui().markers->targetTimer->stop();
}

// Argument 0: the world map, 1: the big map.
BENCHMARK(LoadMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PointerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlinkTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Calculate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The view options, apart from the benchmarks above: the greyline drawn again on the world map (what its
// timer does each minute), the azimuthal map drawn for a new home (with the Calculate that follows), and
// a pointer move on the azimuthal map, beside the world map's pointer move above.
struct ViewFixture {
    QTemporaryDir folder;
    MemorySettingsStore store;
    RecordingPrompts prompts;
    RecordingShell shell;
    AppContext context;
    std::unique_ptr<MapWindow> world; // the world map with the same home measured, no option on
    std::unique_ptr<MapWindow> greyline;
    std::unique_ptr<MapWindow> azimuthal;

    ViewFixture()
    {
        context.folder = ProgramFolder(folder.path());
        context.store = &store;
        context.prompts = &prompts;
        context.shell = &shell;
        world = std::make_unique<MapWindow>(context);
        world->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        greyline = std::make_unique<MapWindow>(context);
        greyline->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        greyline->viewOptions().set(MapViewOptions::Option::Greyline, true);
        azimuthal = std::make_unique<MapWindow>(context);
        azimuthal->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        azimuthal->viewOptions().set(MapViewOptions::Option::Greyline, false);
        azimuthal->viewOptions().set(MapViewOptions::Option::Azimuthal, true);
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<ViewFixture> theViewFixture;

void GreylineRedraw(benchmark::State& st)
{
    MapWindow* window = theViewFixture->greyline.get();
    for (auto _ : st) {
        window->view().redrawGreyline();
        QCoreApplication::processEvents();
    }
}

void AzimuthalNewHome(benchmark::State& st)
{
    MapWindow* window = theViewFixture->azimuthal.get();
    const QString homes[2] = {QStringLiteral("FN31"), QStringLiteral("JO20")};
    std::size_t i = 0;
    for (auto _ : st) {
        window->calculateFor(homes[i++ % 2], QStringLiteral("PM95"));
        QCoreApplication::processEvents();
    }
}

// One pointer move after another over a sweep of 64 x 32 positions on the map's picture (those on the
// azimuthal map's disc), with a home measured, so that every move reads out distance and heading.
void pointerMoves(benchmark::State& st, MapWindow* window)
{
    const MapFrame frame = window->ui().surface->frame();
    std::vector<QPointF> points;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 32; ++j) {
            const QPointF at = frame.toFrame(
                QPointF((i + 0.5) * frame.pixels().width() / 64.0, (j + 0.5) * frame.pixels().height() / 32.0));
            if (window->view().projection().toPlace(at))
                points.push_back(at);
        }
    std::size_t i = 0;
    for (auto _ : st) {
        const QPointF& p = points[i++ % points.size()];
        window->showPointerPosition(float(p.x()), float(p.y()));
        QCoreApplication::processEvents();
    }
}

void AzimuthalPointerMove(benchmark::State& st) { pointerMoves(st, theViewFixture->azimuthal.get()); }
void WorldPointerMoveWithHome(benchmark::State& st) { pointerMoves(st, theViewFixture->world.get()); }

BENCHMARK(GreylineRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(AzimuthalNewHome)->Unit(benchmark::kMillisecond);
BENCHMARK(AzimuthalPointerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldPointerMoveWithHome)->Unit(benchmark::kMicrosecond);

// Console output as usual, plus the time per call of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                const std::string name = run.run_name.function_name + "/" + run.run_name.args;
                nanoseconds[name] = run.GetAdjustedRealTime() * timeUnitNanoseconds(run.time_unit);
                cpuNanoseconds[name] = run.GetAdjustedCPUTime() * timeUnitNanoseconds(run.time_unit);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    static double timeUnitNanoseconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> cpuNanoseconds; // the process's own time: less noisy on a busy machine
};

} // namespace

int main(int argc, char** argv)
{
    // The windows render offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Repetitions run in random order, so that a busy spell on a shared machine slows every path alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    theFixture = std::make_unique<Fixture>();
    theViewFixture = std::make_unique<ViewFixture>();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const auto& [what, ns] :
         {std::pair{"wall-clock", reporter.nanoseconds}, std::pair{"CPU", reporter.cpuNanoseconds}}) {
        for (const auto& [arg, name] :
             {std::pair{"0", "world map 794 x 407"}, std::pair{"1", "user map 6000 x 3000"}}) {
            const std::string a = arg;
            auto at = [&ns = ns](const std::string& key) { return ns.count(key) ? ns.at(key) : 0.0; };
            if (at("PointerMove/" + a) == 0 || at("Floor/" + a) == 0)
                continue;
            std::printf("%-10s %-21s load %7.2f ms  pointer move %6.1f us  floor %6.1f us  move/floor %4.2fx "
                        "(target <= 2, under 4 ms)  blink tick %6.1f us  Calculate %7.1f us\n",
                        what, name, at("LoadMap/" + a) / 1e6, at("PointerMove/" + a) / 1e3, at("Floor/" + a) / 1e3,
                        at("PointerMove/" + a) / at("Floor/" + a), at("BlinkTick/" + a) / 1e3,
                        at("Calculate/" + a) / 1e3);
        }
    }
    for (const auto& [what, ns] :
         {std::pair{"wall-clock", reporter.nanoseconds}, std::pair{"CPU", reporter.cpuNanoseconds}}) {
        auto at = [&ns = ns](const std::string& key) { return ns.count(key) ? ns.at(key) : 0.0; };
        if (at("AzimuthalPointerMove/") == 0 || at("WorldPointerMoveWithHome/") == 0)
            continue;
        std::printf("%-10s view options: greyline redraw %6.2f ms  azimuthal map for a new home %6.2f ms (target "
                    "< 100)  azimuthal pointer move %6.1f us / world map's %6.1f us = %4.2fx (target <= 2)\n",
                    what, at("GreylineRedraw/") / 1e6, at("AzimuthalNewHome/") / 1e6, at("AzimuthalPointerMove/") / 1e3,
                    at("WorldPointerMoveWithHome/") / 1e3,
                    at("AzimuthalPointerMove/") / at("WorldPointerMoveWithHome/"));
    }
    // A pointer move within 1 % of a 60 Hz frame: the read-out texts and the repaint they cause.
    constexpr double FrameShareNs = 1e9 / 60 / 100;
    for (const auto& [arg, name] : {std::pair{"0", "world map"}, std::pair{"1", "6000 x 3000 user map"}}) {
        const double move = reporter.cpuNanoseconds[std::string("PointerMove/") + arg];
        if (move > 0)
            std::printf("ratio: pointer move on the %s / 1 %% of a 60 Hz frame (166.7 us), CPU  %.3fx  (goal < 1)\n",
                        name, move / FrameShareNs);
    }
    theViewFixture.reset();
    theFixture.reset();
    return 0;
}
