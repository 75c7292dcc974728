// Loading a big user map (a 6000 x 3000 JPEG) into the map window, as Select User Maps applies it
// (picture read and decoded, frame set, window fitted, repainted), beside the floor: decoding the same
// file with QImageReader alone. Rendered offscreen; prints the ratio at the end.
#include "app/app_context.h"
#include "big_user_map.h"
#include "common/prompts.h"
#include "common/settings_store.h"
#include "common/shell.h"
#include "map/map_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A program folder with the big map in Maps/, and a map window showing it.
struct Fixture {
    QTemporaryDir folder;
    MemorySettingsStore store;
    RecordingPrompts prompts;
    RecordingShell shell;
    AppContext context;
    QString map;
    std::unique_ptr<MapWindow> window;

    Fixture()
    {
        context.folder = ProgramFolder(folder.path());
        context.store = &store;
        context.prompts = &prompts;
        context.shell = &shell;
        QDir(folder.path()).mkdir(QStringLiteral("Maps"));
        map = folder.filePath(QStringLiteral("Maps/continent.jpg"));
        bench::writeBigUserMap(map);
        window = std::make_unique<MapWindow>(context);
        context.values.CurrentMap = map;
        window->ui().userOption->setChecked(true);
        window->loadUserMap();
        window->show(); // as the user sees it: a load repaints the window
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> theFixture;

void BigMapLoad(benchmark::State& st)
{
    MapWindow& window = *theFixture->window;
    for (auto _ : st) {
        window.loadUserMap();
        QCoreApplication::processEvents();
    }
}

void BigMapDecodeFloor(benchmark::State& st)
{
    for (auto _ : st) {
        QImageReader reader(theFixture->map);
        const QImage picture = reader.read();
        if (picture.isNull())
            std::abort();
        benchmark::DoNotOptimize(picture.constBits());
    }
}

BENCHMARK(BigMapLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BigMapDecodeFloor)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                cpuMilliseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpuMilliseconds; // the process's own time: steadier on a shared machine
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Repetitions run in random order, so that a busy spell on a shared machine slows both alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    theFixture = std::make_unique<Fixture>();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& ms = reporter.cpuMilliseconds;
    if (ms.count("BigMapLoad") && ms.count("BigMapDecodeFloor"))
        std::printf("ratio: loading the 6000 x 3000 user map (%.0f ms) / decoding it alone (%.0f ms), CPU  %.2fx  "
                    "(goal <= 1.2)\n",
                    ms["BigMapLoad"], ms["BigMapDecodeFloor"], ms["BigMapLoad"] / ms["BigMapDecodeFloor"]);
    theFixture.reset();
    return 0;
}
