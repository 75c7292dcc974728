// Prefix finder scans on a 1,000,000-line country.txt (the shipped records, repeated), timed
// beside `grep -c -F` on the same file, and the hidden query as a whole process.
#include "common/text_file.h"
#include "prefix/country_database.h"
#include "prefix/search_engine.h"
#include "prefix/search_methods.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int DatabaseLines = 1'000'000;

// The generated database, made once per run in a temporary folder.
const QString& bigDatabase()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString target = dir.filePath(QStringLiteral("country.txt"));
        QFile shipped(QStringLiteral(KESTRAVA_DATA_DIR "/country.txt"));
        if (!shipped.open(QIODevice::ReadOnly))
            std::abort();
        QByteArray records = shipped.readAll();
        if (!records.endsWith('\n'))
            records += "\r\n";
        const int perCopy = int(records.count('\n'));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            std::abort();
        int lines = 0;
        while (lines + perCopy <= DatabaseLines) {
            out.write(records);
            lines += perCopy;
        }
        // The rest of the million from the start of the records.
        qsizetype cut = 0;
        for (; lines < DatabaseLines; ++lines)
            cut = records.indexOf('\n', cut) + 1;
        out.write(records.left(cut));
        return target;
    }();
    return path;
}

// The same million lines as bigDatabase(), every one ending in a character beyond ASCII (é) in the
// given encoding: a database that is not ASCII throughout, of the same size give or take a byte a line.
const QString& nonAsciiDatabase(textfile::Encoding encoding)
{
    static QTemporaryDir dir;
    auto make = [](textfile::Encoding which) {
        const QString target =
            dir.filePath(which == textfile::Encoding::Utf8 ? QStringLiteral("utf8.txt") : QStringLiteral("latin1.txt"));
        QFile in(bigDatabase());
        QFile out(target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            std::abort();
        const QByteArray accent = which == textfile::Encoding::Utf8 ? QByteArray("\xc3\xa9") : QByteArray("\xe9");
        while (!in.atEnd()) {
            QByteArray line = in.readLine();
            const qsizetype end = line.endsWith("\r\n") ? line.size() - 2 : line.size() - 1;
            line.insert(end, accent);
            out.write(line);
        }
        return target;
    };
    static const QString utf8 = make(textfile::Encoding::Utf8);
    static const QString latin1 = make(textfile::Encoding::Latin1);
    return encoding == textfile::Encoding::Utf8 ? utf8 : latin1;
}

// One scan as SearchDatabase runs it: read the file in one go and apply the rule.
quorvel::ScanResult scanFile(const QString& path, quorvel::Field field, quorvel::Method method, const QString& key,
                             std::int16_t& remembered)
{
    auto result = quorvel::scanFile(path, field, method, key, remembered);
    if (result.error != 0)
        std::abort();
    return result;
}

void scanBenchmark(benchmark::State& state, quorvel::Method method, const char* key,
                   const QString& path = bigDatabase(), quorvel::Field field = quorvel::Field::Prefix)
{
    std::int32_t hits = 0;
    for (auto _ : state) {
        std::int16_t remembered = 0;
        const auto result = scanFile(path, field, method, QString::fromLatin1(key), remembered);
        hits = result.hitCount;
        benchmark::DoNotOptimize(result.output.size());
    }
    state.counters["hits"] = hits;
}

void BM_PartialScan(benchmark::State& state) { scanBenchmark(state, quorvel::Method::Partial, "DL"); }
void BM_ExactScan(benchmark::State& state) { scanBenchmark(state, quorvel::Method::Exact, "DL"); }
void BM_CompareScan(benchmark::State& state) { scanBenchmark(state, quorvel::Method::Compare, "DL"); }
void BM_AnyScan(benchmark::State& state) { scanBenchmark(state, quorvel::Method::Any, "DL"); }
void BM_CallScan(benchmark::State& state) { scanBenchmark(state, quorvel::Method::Call, "DL1ABC"); }
// The country field, where the characters beyond ASCII are: every line of the UTF-8 database is decoded.
void BM_CountryScan(benchmark::State& state)
{
    scanBenchmark(state, quorvel::Method::Partial, "GERMANY", bigDatabase(), quorvel::Field::Country);
}
void BM_CountryScanUtf8(benchmark::State& state)
{
    scanBenchmark(state, quorvel::Method::Partial, "GERMANY", nonAsciiDatabase(textfile::Encoding::Utf8),
                  quorvel::Field::Country);
}
// The same scans of the database whose every line is UTF-8 beyond ASCII, or Latin-1.
void BM_PartialScanUtf8(benchmark::State& state)
{
    scanBenchmark(state, quorvel::Method::Partial, "DL", nonAsciiDatabase(textfile::Encoding::Utf8));
}
void BM_ExactScanUtf8(benchmark::State& state)
{
    scanBenchmark(state, quorvel::Method::Exact, "DL", nonAsciiDatabase(textfile::Encoding::Utf8));
}
void BM_PartialScanLatin1(benchmark::State& state)
{
    scanBenchmark(state, quorvel::Method::Partial, "DL", nonAsciiDatabase(textfile::Encoding::Latin1));
}

// The Auto chain of a key nobody holds: the user's method and the five escalation steps, as Find
// runs it in the search engine (one read of the file, every method applied to each line).
void BM_AutoChainNothingFound(benchmark::State& state)
{
    quorvel::FindRequest request;
    request.method = quorvel::Method::Exact;
    request.autoSearch = true;
    request.boxes.prefix = QStringLiteral("#1");
    request.databasePath = bigDatabase();
    quorvel::SearchEngine engine;
    for (auto _ : state) {
        const quorvel::FindResult search = engine.find(request);
        if (search.hitCount != 0 || search.escalated.size() != quorvel::EscalationOrder.size())
            std::abort();
    }
}

// The same chain as six scans, one read of the file each (how Find ran it before).
void BM_AutoChainStepByStep(benchmark::State& state)
{
    using quorvel::Method;
    const QString& path = bigDatabase();
    for (auto _ : state) {
        std::int16_t remembered = 0;
        for (Method method :
             {Method::Exact, Method::Exact, Method::Compare, Method::Partial, Method::Call, Method::Any}) {
            const auto result = scanFile(path, quorvel::Field::Prefix, method, QStringLiteral("#1"), remembered);
            if (result.hitCount != 0)
                std::abort();
        }
    }
}

// Runs a command and returns its standard output.
std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        std::abort();
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

void BM_GrepCountFixed(benchmark::State& state)
{
    const std::string command = "grep -c -F DL '" + bigDatabase().toStdString() + "'";
    std::string output;
    for (auto _ : state)
        output = run(command);
    state.counters["hits"] = std::atof(output.c_str());
}

// The hidden query on the shipped database as a whole process, offscreen.
void BM_HiddenQueryProcess(benchmark::State& state)
{
    const std::string command =
        "QT_QPA_PLATFORM=offscreen '" KESTRAVA_PROGRAM_DIR "/kestrava' '/RUNPRE DL/H1' 2>/dev/null";
    for (auto _ : state) {
        const std::string output = run(command);
        if (output.find("Germany") == std::string::npos)
            std::abort();
    }
}

} // namespace

BENCHMARK(BM_GrepCountFixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PartialScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExactScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompareScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnyScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CallScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountryScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountryScanUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PartialScanUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExactScanUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PartialScanLatin1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutoChainNothingFound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutoChainStepByStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HiddenQueryProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// Console output as usual, plus the median wall-clock time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
};

int main(int argc, char** argv)
{
    // Repetitions run in random order, so that a busy spell on a shared machine slows grep and the
    // scans alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& ms = reporter.milliseconds;
    const double grep = ms["BM_GrepCountFixed"];
    if (grep <= 0)
        return 0;
    for (const auto& [name, text] :
         {std::pair{"BM_PartialScan", "Partial scan DL"}, std::pair{"BM_ExactScan", "Exact scan DL"},
          std::pair{"BM_CompareScan", "Compare scan DL"}, std::pair{"BM_AnyScan", "Any scan DL"},
          std::pair{"BM_CallScan", "Call scan DL1ABC"},
          std::pair{"BM_AutoChainStepByStep", "Auto chain, nothing found, six reads"}})
        if (ms.count(name))
            std::printf("%-44s %7.1f ms  %5.2fx grep -c -F (%.1f ms)\n", text, ms[name], ms[name] / grep, grep);
    // One scan of the database for each method against grep.
    for (const auto& [name, text] :
         {std::pair{"BM_ExactScan", "Exact"}, std::pair{"BM_CompareScan", "Compare"},
          std::pair{"BM_PartialScan", "Partial"}, std::pair{"BM_CallScan", "Call"}, std::pair{"BM_AnyScan", "Any"}})
        if (ms.count(name))
            std::printf("ratio: one %s scan of the 1,000,000-line database / grep -c -F  %.2fx  (goal <= 1.0)\n", text,
                        ms[name] / grep);
    for (const auto& [name, text] : {std::pair{"BM_PartialScanUtf8", "Partial scan DL, UTF-8 database"},
                                     std::pair{"BM_ExactScanUtf8", "Exact scan DL, UTF-8 database"},
                                     std::pair{"BM_PartialScanLatin1", "Partial scan DL, Latin-1 database"},
                                     std::pair{"BM_CountryScan", "Partial scan of the country field"},
                                     std::pair{"BM_CountryScanUtf8", "Partial scan of the country field, UTF-8"}})
        if (ms.count(name))
            std::printf("%-44s %7.1f ms  %5.2fx grep -c -F\n", text, ms[name], ms[name] / grep);
    if (ms.count("BM_PartialScanUtf8") && ms.count("BM_PartialScan"))
        std::printf("ratio: Partial scan of a database beyond ASCII (UTF-8) / of an ASCII one  %.2fx  (goal <= 1.5)\n",
                    ms["BM_PartialScanUtf8"] / ms["BM_PartialScan"]);
    if (ms.count("BM_PartialScanLatin1") && ms.count("BM_PartialScan"))
        std::printf("ratio: Partial scan of a Latin-1 database / of an ASCII one  %.2fx  (goal <= 1.5)\n",
                    ms["BM_PartialScanLatin1"] / ms["BM_PartialScan"]);
    if (ms.count("BM_CountryScanUtf8") && ms.count("BM_CountryScan"))
        std::printf("Country field, every line decoded: UTF-8 / ASCII  %.2fx\n",
                    ms["BM_CountryScanUtf8"] / ms["BM_CountryScan"]);
    if (ms.count("BM_AutoChainNothingFound"))
        std::printf("ratio: Auto chain finding nothing (one read) / grep -c -F  %.2fx  (goal <= 2)\n",
                    ms["BM_AutoChainNothingFound"] / grep);
    return 0;
}
