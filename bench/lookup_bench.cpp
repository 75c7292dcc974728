// The country commands for scripts, timed beside references measured in the same run:
//  - `kestrava --lookup CALL` and the query without a window (`kestrava DL/H1`), each a whole process,
//    beside `kestrava --version` (the start of the program: the floor);
//  - `kestrava --lookup -` over 100 000 calls, a whole process, beside pyhamtools' Callinfo.get_all over
//    the same calls in one Python process on the same cty.dat (bench/pyhamtools_rate.py);
//  - the cost of reading cty.dat and making the lookup for the shipped file and for one whose alias
//    lists are 10 and 100 times as long (in this process, CPU time), and the cost of --lookup - for
//    100 000 and 1 000 000 calls (whole processes, in turns with no calls): each should grow in proportion.
// Not a Google Benchmark: every figure is a whole process or a whole file. Options of
// scripts/run-benchmarks.sh are ignored. `--program DIR` times the kestrava in DIR instead of this
// build's (another build, for figures before and after a change).
#include "prefix/cty_data.h"
#include "prefix/entity_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

QString programDir = QStringLiteral(KESTRAVA_PROGRAM_DIR);
QTemporaryDir* work = nullptr;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), work->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work->path());
    return env;
}

// Milliseconds of one whole run of `program` with `arguments`, standard input from `input` (a file,
// or none); standard output is read and dropped. -1 when it did not end normally.
double runMs(const QString& program, const QStringList& arguments, const QString& input = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    else
        process.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `count` calls as a logger meets them: prefixes of many entities, one to three letters, now and then
// an operating suffix, a call area, a place after the call or a station at sea; the same every run.
QByteArray makeCalls(int count)
{
    static const char* const prefixes[] = {"DL",  "DH",  "W",  "K",  "N",  "VE3", "JA", "G",   "F",   "I",
                                           "EA8", "KH6", "VK", "ZL", "PY", "LU",  "UA", "UA9", "OH",  "SM",
                                           "OK",  "SP",  "HA", "YO", "LZ", "9A",  "S5", "4X",  "JA1", "BY"};
    static const char* const suffixes[] = {"", "", "", "", "/P", "/M", "/QRP", "/4", "/MM", "/KH6", "/VP2M"};
    quint32 state = 12345;
    const auto next = [&state](quint32 below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    QByteArray calls;
    calls.reserve(qsizetype(count) * 10);
    for (int i = 0; i < count; ++i) {
        const QByteArray prefix = prefixes[next(quint32(std::size(prefixes)))];
        calls += prefix;
        if (!std::isdigit(static_cast<unsigned char>(prefix.back())))
            calls += char('0' + next(10));
        for (quint32 letters = 1 + next(3); letters > 0; --letters)
            calls += char('A' + next(26));
        calls += suffixes[next(quint32(std::size(suffixes)))];
        calls += '\n';
    }
    return calls;
}

// cty.dat with every entity's alias list `times` as long (its lines repeated: the same prefixes and
// calls again, as a file with far more exact calls would be).
QByteArray longerLists(const QByteArray& cty, int times)
{
    QByteArray out;
    QList<QByteArray> list;
    for (const QByteArray& line : cty.split('\n')) {
        if (line.isEmpty() || (line.front() != ' ' && line.front() != '\t')) {
            out += line + '\n';
            continue;
        }
        list << line;
        if (!line.trimmed().endsWith(';'))
            continue;
        QByteArray last = line;
        QByteArray asMiddle = line;
        asMiddle.replace(';', ',');
        for (int copy = 0; copy < times; ++copy) {
            for (qsizetype i = 0; i + 1 < list.size(); ++i)
                out += list.at(i) + '\n';
            out += (copy + 1 < times ? asMiddle : last) + '\n';
        }
        list.clear();
    }
    return out;
}

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// CPU milliseconds to read `cty` and make the lookup of it, the median of `runs`.
double readAndIndexMs(const QByteArray& cty, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        cty::ParseResult parsed = cty::parseBytes(cty);
        if (!parsed.data)
            return -1;
        const entity::Lookup lookup(std::move(*parsed.data));
        times.push_back(cpuMs() - start);
    }
    return median(times);
}

// A program folder of its own with `cty` as its cty.dat; the path of its kestrava.
QString programWith(const QString& name, const QByteArray& cty)
{
    const QString dir = work->filePath(name);
    QDir().mkpath(dir);
    const QString program = dir + QStringLiteral("/kestrava");
    QFile::copy(programDir + QStringLiteral("/kestrava"), program);
    QFile::copy(programDir + QStringLiteral("/country.txt"), dir + QStringLiteral("/country.txt"));
    writeAll(dir + QStringLiteral("/cty.dat"), cty);
    return program;
}

void ratio(const char* what, double value, const char* goal)
{
    std::printf("ratio: %s  %.2fx  (goal %s)\n", what, value, goal);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype programOption = arguments.indexOf(QStringLiteral("--program"));
    if (programOption > 0 && programOption + 1 < arguments.size())
        programDir = arguments.at(programOption + 1);
    QTemporaryDir dir;
    work = &dir;
    const QString kestrava = programDir + QStringLiteral("/kestrava");
    const QByteArray cty = readAll(programDir + QStringLiteral("/cty.dat"));
    if (cty.isEmpty()) {
        std::fprintf(stderr, "no cty.dat beside %s\n", qPrintable(kestrava));
        return 2;
    }

    // 1. One answer, whole processes, in turns so that a busy spell slows all three alike.
    constexpr int Rounds = 31;
    std::vector<double> version, lookup, hidden;
    for (int i = 0; i < Rounds; ++i) {
        version.push_back(runMs(kestrava, {QStringLiteral("--version")}));
        lookup.push_back(runMs(kestrava, {QStringLiteral("--lookup"), QStringLiteral("DL1ABC")}));
        hidden.push_back(runMs(kestrava, {QStringLiteral("DL/H1")}));
    }
    const double floor = median(version);
    std::printf("kestrava --version          %7.2f ms (median of %d)\n", floor, Rounds);
    std::printf("kestrava --lookup DL1ABC    %7.2f ms\n", median(lookup));
    std::printf("kestrava DL/H1 (no window)  %7.2f ms\n", median(hidden));

    // 2. A stream of 100 000 calls beside pyhamtools.
    constexpr int StreamCalls = 100'000;
    const QString callsFile = dir.filePath(QStringLiteral("calls.txt"));
    writeAll(callsFile, makeCalls(StreamCalls));
    double pyhamtools = 0;
    for (int i = 0; i < 2; ++i) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(KESTRAVA_BENCH_DIR "/pyhamtools_rate.py"), programDir + QStringLiteral("/cty.dat"),
                      callsFile, dir.filePath(QStringLiteral("pyhamtools"))});
        python.waitForFinished(600000);
        const QString said = QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError());
        const QRegularExpressionMatch rate = QRegularExpression(QStringLiteral("^(\\d+) calls/s")).match(said);
        if (!rate.hasMatch()) {
            std::fprintf(stderr, "pyhamtools did not answer (install python3-pyhamtools):\n%s\n", qPrintable(said));
            return 2;
        }
        // The faster of two runs: the reference at its best.
        pyhamtools = std::max(pyhamtools, rate.captured(1).toDouble());
    }
    // No calls, 100 000 and 1 000 000 in turns, so that a busy spell slows all three alike: the cost of
    // a call is the difference between them.
    const QString millionFile = dir.filePath(QStringLiteral("million.txt"));
    writeAll(millionFile, makeCalls(10 * StreamCalls));
    const QStringList streamArguments = {QStringLiteral("--lookup"), QStringLiteral("-"), QStringLiteral("--home"),
                                         QStringLiteral("JO20")};
    std::vector<double> none, stream, million;
    for (int i = 0; i < 5; ++i) {
        none.push_back(runMs(kestrava, streamArguments));
        stream.push_back(runMs(kestrava, streamArguments, callsFile));
        million.push_back(runMs(kestrava, streamArguments, millionFile));
    }
    const double streamRate = StreamCalls / (median(stream) / 1000.0);
    std::printf("kestrava --lookup - (100 000 calls, whole process)  %7.1f ms: %.0f calls/s\n", median(stream),
                streamRate);
    std::printf("pyhamtools Callinfo.get_all (same calls, get_all alone)  %.0f calls/s\n", pyhamtools);

    // 3. Growth with the size of cty.dat (in this process) and with the number of calls (whole processes).
    const QByteArray ten = longerLists(cty, 10);
    const QByteArray hundred = longerLists(cty, 100);
    const double one = readAndIndexMs(cty, 21);
    const double tenTimes = readAndIndexMs(ten, 7);
    const double hundredTimes = readAndIndexMs(hundred, 3);
    std::printf("read and index cty.dat: 1x %.2f ms, 10x %.2f ms, 100x %.2f ms (CPU)\n", one, tenTimes, hundredTimes);
    const QString program100 = programWith(QStringLiteral("hundred"), hundred);
    std::vector<double> lookupHundred;
    for (int i = 0; i < 5; ++i)
        lookupHundred.push_back(runMs(program100, {QStringLiteral("--lookup"), QStringLiteral("DL1ABC")}));
    std::printf("kestrava --lookup DL1ABC on the 100x cty.dat  %7.2f ms\n", median(lookupHundred));

    const double perCall100k = (median(stream) - median(none)) / StreamCalls;
    const double perCall1M = (median(million) - median(none)) / (10.0 * StreamCalls);
    std::printf("kestrava --lookup -: no calls %.1f ms, 100 000 calls %.1f ms, 1 000 000 calls %.1f ms "
                "(%.0f ns and %.0f ns a call)\n",
                median(none), median(stream), median(million), perCall100k * 1e6, perCall1M * 1e6);

    ratio("--lookup CALL, whole process / kestrava --version", median(lookup) / floor, "<= 1.5");
    ratio("query without a window (DL/H1) / kestrava --version", median(hidden) / floor, "<= 1.5");
    ratio("--lookup - calls/s over 100 000 calls / pyhamtools Callinfo.get_all calls/s", streamRate / pyhamtools,
          ">= 20");
    ratio("reading a 10x cty.dat / 10 x reading the shipped one", tenTimes / (10 * one), "<= 1.5");
    ratio("reading a 100x cty.dat / 100 x reading the shipped one", hundredTimes / (100 * one), "<= 1.5");
    ratio("--lookup - cost a call, 1 000 000 calls / 100 000 calls", perCall1M / perCall100k, "<= 1.5");
    return 0;
}
