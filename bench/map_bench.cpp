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
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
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

// The greyline's floor: the same pixels (the world map's, with Calculate's drawings) copied and every one
// shaded by one fixed amount toward the night, with the same repaint of the surface.
void PlainShading(benchmark::State& st)
{
    MapWindow* window = theViewFixture->greyline.get();
    MapSurface* surface = window->ui().surface;
    const QImage bare = surface->image();
    constexpr int Weight = 115; // of 256: the night's 0.45
    const QRgb night = qRgb(8, 16, 56);
    for (auto _ : st) {
        QImage picture = bare.copy();
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = row[x];
                row[x] = qRgb(qRed(p) + (((qRed(night) - qRed(p)) * Weight) >> 8),
                              qGreen(p) + (((qGreen(night) - qGreen(p)) * Weight) >> 8),
                              qBlue(p) + (((qBlue(night) - qBlue(p)) * Weight) >> 8));
            }
        }
        benchmark::DoNotOptimize(picture.constBits());
        surface->update();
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
BENCHMARK(PlainShading)->Unit(benchmark::kMillisecond);
BENCHMARK(AzimuthalNewHome)->Unit(benchmark::kMillisecond);
BENCHMARK(AzimuthalPointerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldPointerMoveWithHome)->Unit(benchmark::kMicrosecond);

// A map window of a 1920 x 1080 screen's size: a zoom step (in and out again by a quarter) and a resize
// of the window by 20 pixels each way, on the world map and on the azimuthal map, each with its repaint; the floor is
// the same surface with a picture that is only filled with one colour, zoomed and resized alike. And a pointer move on
// the world map in a window maximised on a 1920 x 1080 screen at 200 % (3840 x 2160 pixels).
struct ScreenFixture {
    QTemporaryDir folder;
    MemorySettingsStore store;
    RecordingPrompts prompts;
    RecordingShell shell;
    AppContext context;
    std::unique_ptr<MapWindow> world;
    std::unique_ptr<MapWindow> azimuthal;
    std::unique_ptr<MapWindow> floor;
    std::unique_ptr<MapWindow> sharp; // on the screen at 200 %

    static constexpr QSize Full{1920, 1080};
    static constexpr QSize Less{1900, 1060};

    ScreenFixture()
    {
        context.folder = ProgramFolder(folder.path());
        context.store = &store;
        context.prompts = &prompts;
        context.shell = &shell;
        world = std::make_unique<MapWindow>(context);
        world->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        azimuthal = std::make_unique<MapWindow>(context);
        azimuthal->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        azimuthal->viewOptions().set(MapViewOptions::Option::Azimuthal, true);
        floor = std::make_unique<MapWindow>(context);
        floor->ui().surface->setDrawnPicture(Full, [](const QRectF&, QSize size, qreal ratio) {
            QImage picture(size * ratio, QImage::Format_RGB32);
            picture.setDevicePixelRatio(ratio);
            picture.fill(QColor(0xa9, 0xcb, 0xe6));
            return picture;
        });
        // Windows of the screen's size: the map fills the room below the controls.
        for (MapWindow* window : {world.get(), azimuthal.get(), floor.get()})
            window->resize(Full);
        sharp = std::make_unique<MapWindow>(context);
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() > 1 && screens.at(1)->devicePixelRatio() == 2) {
            sharp->setScreen(screens.at(1));
            sharp->move(screens.at(1)->geometry().topLeft());
            sharp->showMaximized();
            sharp->showWorldMap();
            sharp->calculateFor(QStringLiteral("JO20"), QStringLiteral("FN31"));
        }
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<ScreenFixture> theScreenFixture;

MapWindow* screenWindowOf(const benchmark::State& st)
{
    switch (st.range(0)) {
    case 0: return theScreenFixture->world.get();
    case 1: return theScreenFixture->azimuthal.get();
    default: return theScreenFixture->floor.get();
    }
}

void zoomSteps(benchmark::State& st, MapSurface* surface)
{
    const QPointF middle = QRectF(surface->contentsRect()).center();
    surface->zoomAt(middle, 2);
    bool in = true;
    for (auto _ : st) {
        surface->zoomAt(middle, in ? 1.25 : 0.8);
        in = !in;
        QCoreApplication::processEvents();
    }
    surface->showWholeMap();
}

void ZoomStep(benchmark::State& st) { zoomSteps(st, screenWindowOf(st)->ui().surface); }

void Resize(benchmark::State& st)
{
    MapWindow* window = screenWindowOf(st);
    bool full = false;
    for (auto _ : st) {
        window->resize(full ? ScreenFixture::Full : ScreenFixture::Less);
        full = !full;
        QCoreApplication::processEvents();
    }
    window->resize(ScreenFixture::Full);
}

void SharpPointerMove(benchmark::State& st)
{
    MapWindow* window = theScreenFixture->sharp.get();
    if (window->ui().surface->image().devicePixelRatio() != 2) {
        st.SkipWithError("no screen at 200 %");
        return;
    }
    pointerMoves(st, window);
}

// A zoom step on the world map maximised on the screen at 200 %: the map drawn for 3840 x 1920 pixels.
void SharpZoomStep(benchmark::State& st)
{
    MapWindow* window = theScreenFixture->sharp.get();
    if (window->ui().surface->image().devicePixelRatio() != 2) {
        st.SkipWithError("no screen at 200 %");
        return;
    }
    zoomSteps(st, window->ui().surface);
}

// Argument 0: the world map, 1: the azimuthal map, 2: the floor.
BENCHMARK(ZoomStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Resize)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(SharpPointerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(SharpZoomStep)->Unit(benchmark::kMillisecond);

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
    // The windows render offscreen unless the caller chose a platform: on a 1920 x 1080 screen and,
    // beside it, a 1920 x 1080 screen at 200 %.
    QTemporaryDir screensFolder;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString screens = screensFolder.filePath(QStringLiteral("screens.json"));
        QFile file(screens);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [
                {"name": "first", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
                {"name": "sharp", "x": 1920, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 2}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    }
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
    theScreenFixture = std::make_unique<ScreenFixture>();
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
    for (const auto& [what, ns] :
         {std::pair{"wall-clock", reporter.nanoseconds}, std::pair{"CPU", reporter.cpuNanoseconds}}) {
        auto at = [&ns = ns](const std::string& key) { return ns.count(key) ? ns.at(key) : 0.0; };
        if (at("GreylineRedraw/") == 0 || at("PlainShading/") == 0)
            continue;
        std::printf("%-10s greyline redraw %6.2f ms / plain shading of the same pixels %6.2f ms\n", what,
                    at("GreylineRedraw/") / 1e6, at("PlainShading/") / 1e6);
        if (std::string(what) == "CPU")
            std::printf("ratio: greyline redraw / plain shading of the same pixels, CPU time: %.2fx (goal <= 3)\n",
                        at("GreylineRedraw/") / at("PlainShading/"));
    }
    for (const auto& [what, ns] :
         {std::pair{"wall-clock", reporter.nanoseconds}, std::pair{"CPU", reporter.cpuNanoseconds}}) {
        auto at = [&ns = ns](const std::string& key) { return ns.count(key) ? ns.at(key) : 0.0; };
        if (at("ZoomStep/2") == 0 || at("Resize/2") == 0)
            continue;
        std::printf("%-10s map at 1920 x 1080: zoom step world %6.2f ms, azimuthal %6.2f ms; resize world %6.2f ms, "
                    "azimuthal %6.2f ms (goal < 16.7 ms); floor (a picture only filled) zoom %5.2f ms, resize %5.2f "
                    "ms\n",
                    what, at("ZoomStep/0") / 1e6, at("ZoomStep/1") / 1e6, at("Resize/0") / 1e6, at("Resize/1") / 1e6,
                    at("ZoomStep/2") / 1e6, at("Resize/2") / 1e6);
        std::printf("%-10s pointer move on the world map filling a 1920 x 1080 screen at 200 %%: %6.1f us (goal < 167 "
                    "us, 1 %% of a 60 Hz frame); zoom step there %6.2f ms\n",
                    what, at("SharpPointerMove/") / 1e3, at("SharpZoomStep/") / 1e6);
    }
    const auto& wall = reporter.nanoseconds;
    auto wallAt = [&wall](const std::string& key) { return wall.count(key) ? wall.at(key) : 0.0; };
    if (wallAt("ZoomStep/2") > 0) {
        const double slowest =
            std::max({wallAt("ZoomStep/0"), wallAt("ZoomStep/1"), wallAt("Resize/0"), wallAt("Resize/1")});
        std::printf("ratio: slowest zoom step or resize at 1920 x 1080 (%.1f ms) / a 60 Hz frame  %.2fx  (goal < 1; "
                    "floor %.1f ms)\n",
                    slowest / 1e6, slowest / (1e9 / 60), std::max(wallAt("ZoomStep/2"), wallAt("Resize/2")) / 1e6);
    }
    if (wallAt("SharpPointerMove/") > 0)
        std::printf("ratio: pointer move on a full-screen map at 200 %% / 1 %% of a 60 Hz frame  %.2fx  (goal < 1)\n",
                    wallAt("SharpPointerMove/") / (1e9 / 6000));
    // A pointer move within 1 % of a 60 Hz frame: the read-out texts and the repaint they cause.
    constexpr double FrameShareNs = 1e9 / 60 / 100;
    for (const auto& [arg, name] : {std::pair{"0", "world map"}, std::pair{"1", "6000 x 3000 user map"}}) {
        const double move = reporter.cpuNanoseconds[std::string("PointerMove/") + arg];
        if (move > 0)
            std::printf("ratio: pointer move on the %s / 1 %% of a 60 Hz frame (166.7 us), CPU  %.3fx  (goal < 1)\n",
                        name, move / FrameShareNs);
    }
    theScreenFixture.reset();
    theViewFixture.reset();
    theFixture.reset();
    return 0;
}
