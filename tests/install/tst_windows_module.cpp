// The program links QtCore alone and loads the widget toolkit in its windows' module only when a start
// needs it: the built files' dynamic sections say so, the commands for scripts answer the same with
// the module gone, and a start that needs a window without it says so in one line.
#include "program_run.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString Program = QStringLiteral(KESTRAVA_PROGRAM_DIR "/kestrava");
const QString Module = QStringLiteral(KESTRAVA_PROGRAM_DIR "/" KESTRAVA_WINDOWS_MODULE);

// What a binutils tool prints about `file`.
QString toolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The libraries `file` names as NEEDED in its dynamic section.
QStringList neededLibraries(const QString& file)
{
    QStringList needed;
    const QRegularExpression entry(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    auto it = entry.globalMatch(toolOutput(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), file}));
    while (it.hasNext())
        needed << it.next().captured(1);
    return needed;
}

} // namespace

class TestWindowsModule : public QObject {
    Q_OBJECT

    // A program folder with the cty.dat the country commands read, with or without the windows.
    static void addCountryData(const ProgramSandbox& folder)
    {
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/cty.dat"), folder.path(QStringLiteral("cty.dat"))));
    }

private slots:
    // Each file's dynamic section: the toolkit's libraries are the module's alone.
    void needsTheToolkitOnlyInTheModule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("library"); // the start of a library's name
        QTest::addColumn<bool>("needed");
        const struct {
            const char* library;
            bool inProgram;
            bool inModule;
        } rows[] = {
            {"libQt6Core.so", true, true},         {"libQt6Gui.so", false, true},
            {"libQt6Widgets.so", false, true},     {"libQt6PrintSupport.so", false, true},
            {"libQt6DBus.so", false, true},        {"libxcb.so", false, true},
            {"libwayland-client.so", false, true}, {"libQt6Network.so", false, false},
            {"libQt6XcbQpa.so", false, false},     {"libEGL.so", false, false},
            {"libfontconfig.so", false, false},
        };
        for (const auto& row : rows) {
            QTest::addRow("program, %s", row.library) << Program << row.library << row.inProgram;
            QTest::addRow("module, %s", row.library) << Module << row.library << row.inModule;
        }
    }
    void needsTheToolkitOnlyInTheModule()
    {
        QFETCH(QString, file);
        QFETCH(QString, library);
        QFETCH(bool, needed);
        const QStringList libraries = neededLibraries(file);
        QVERIFY2(libraries.contains(QStringLiteral("libc.so.6")), qPrintable(libraries.join(u' ')));
        const bool found = std::any_of(libraries.cbegin(), libraries.cend(),
                                       [&library](const QString& name) { return name.startsWith(library); });
        QVERIFY2(found == needed, qPrintable(libraries.join(u' ')));
    }

    // The module's dynamic symbol table holds its start routine alone among its global symbols: the
    // loader binds nothing else when a window opens, and no symbol of the module can clash with the
    // program's.
    void exportsOnlyItsStart()
    {
        const QString symbols =
            toolOutput(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                              QStringLiteral("--extern-only"), Module});
        QStringList names;
        for (const QString& line : symbols.split(u'\n', Qt::SkipEmptyParts))
            names << line.section(u' ', -1);
        QCOMPARE(names, QStringList{QStringLiteral("kestravaWindowsMain")});
    }

    // The commands for scripts give the same answer, word for word and with the same status, with
    // the module beside the program and without it.
    void answersTheCommandsForScriptsWithoutIt_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // a pattern of standard output
        QTest::newRow("--version") << QStringList{"--version"} << QByteArray() << 0 << "^kestrava \\d";
        QTest::newRow("--help") << QStringList{"--help"} << QByteArray() << 0 << "^Usage: kestrava";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QByteArray() << 64 << "^$";
        QTest::newRow("--lookup") << QStringList{"--lookup", "DL1ABC", "--home", "JO20"} << QByteArray() << 0
                                  << "^DL1ABC\tFed. Rep. of Germany\tDL\tEU\t14\t28\t.*\tJO20\t\\d+\t";
        QTest::newRow("--lookup, no call") << QStringList{"--lookup", "INVALID"} << QByteArray() << 1 << "^$";
        QTest::newRow("--lookup -") << QStringList{"--lookup", "-", "--json"} << QByteArray("DL1ABC\nW1X/KH6\n") << 0
                                    << "^\\{.*\"call\":\"DL1ABC\".*\\}\n\\{.*\"entity\":\"Hawaii\".*\\}\n$";
        QTest::newRow("--update-country") << QStringList{"--update-country", "cty.dat"} << QByteArray() << 0 << ".";
        QTest::newRow("hidden query") << QStringList{"DL/H1"} << QByteArray() << 0
                                      << "^DL                DL     14  Fed. Rep. of Germany\n$";
        QTest::newRow("hidden query, /RUNPRE") << QStringList{"/RUNPRE", "DL/H1"} << QByteArray() << 0 << "^DL ";
        QTest::newRow("hidden query, nothing found")
            << QStringList{"QQQ/H1"} << QByteArray() << 1 << "^/H1 not found!\n$";
    }
    void answersTheCommandsForScriptsWithoutIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, out);
        ProgramSandbox whole;
        ProgramSandbox alone(QStringLiteral("kestrava"), ProgramSandbox::Windows::Left);
        QVERIFY(whole.isReady() && alone.isReady());
        QVERIFY(!QFile::exists(alone.path(QStringLiteral(KESTRAVA_WINDOWS_MODULE))));
        addCountryData(whole);
        addCountryData(alone);
        // --update-country reads the file named relative to the working folder: each its own copy.
        QVERIFY(
            QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/cty.dat"), whole.homePath(QStringLiteral("cty.dat"))));
        QVERIFY(
            QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/cty.dat"), alone.homePath(QStringLiteral("cty.dat"))));
        RunOptions options;
        options.input = input;
        // No display at all, and no platform chosen: nothing here may need one.
        options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());

        const ProgramRun expected = whole.run(arguments, options);
        const ProgramRun answer = alone.run(arguments, options);
        QVERIFY(answer.ended);
        QCOMPARE(answer.exitStatus, QProcess::NormalExit);
        QCOMPARE(answer.exitCode, status);
        QVERIFY2(QRegularExpression(out).match(answer.out).hasMatch(), qPrintable(answer.out));
        QVERIFY2(!answer.err.contains(QLatin1String("cannot open a window")), qPrintable(answer.err));
        QCOMPARE(answer.exitCode, expected.exitCode);
        QCOMPARE(answer.out, expected.out);
        QCOMPARE(answer.err, expected.err);
    }

    // A start that needs the toolkit, with the module missing or not loadable: one line on standard
    // error naming the file and why, and the status of a window that cannot be opened.
    void aStartThatNeedsAWindowSaysWhyItCannot_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("module"); // the module file's bytes; empty: no module at all
        QTest::addColumn<QString>("reason");    // a pattern of the line's end
        const QString missing = QStringLiteral("are missing: neither .*/kestrava-windows\\.so nor "
                                               ".*/kestrava-windows\\.so exists");
        QTest::newRow("the finder") << QStringList() << "offscreen" << QByteArray() << missing;
        QTest::newRow("the locator map") << QStringList{"/RUNLOC", "JO20"} << "offscreen" << QByteArray() << missing;
        QTest::newRow("the hidden query with a screen") << QStringList{"DL/H1"} << "xcb" << QByteArray() << missing;
        QTest::newRow("an option for the toolkit")
            << QStringList{"-platform", "offscreen", "DL/H1"} << "offscreen" << QByteArray() << missing;
        QTest::newRow("--lookup-selection")
            << QStringList{"--lookup-selection"} << "offscreen" << QByteArray() << missing;
        QTest::newRow("a module that is no library")
            << QStringList() << "offscreen" << QByteArray("not a shared object\n")
            << QStringLiteral("/kestrava-windows\\.so could not be loaded: .+");
    }
    void aStartThatNeedsAWindowSaysWhyItCannot()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QByteArray, module);
        QFETCH(QString, reason);
        ProgramSandbox folder(QStringLiteral("kestrava"), ProgramSandbox::Windows::Left);
        QVERIFY(folder.isReady());
        if (!module.isEmpty()) {
            QFile file(folder.path(QStringLiteral(KESTRAVA_WINDOWS_MODULE)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(module) == module.size());
        }
        RunOptions options;
        options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        options.environment.insert(QStringLiteral("KESTRAVA_CLOSE_AFTER_MS"), QStringLiteral("0"));
        const ProgramRun start = folder.run(arguments, options);
        QVERIFY(start.ended);
        QCOMPARE(start.exitStatus, QProcess::NormalExit);
        QCOMPARE(start.exitCode, 3);
        QCOMPARE(start.out, QString());
        const QRegularExpression line(QStringLiteral("^kestrava: cannot open a window: .*%1\n$").arg(reason));
        QVERIFY2(line.match(start.err).hasMatch(), qPrintable(start.err));
    }

    // With the module beside it, the same start opens its window and closes it the normal way.
    void opensTheWindowWithIt()
    {
        ProgramSandbox folder;
        QVERIFY(folder.isReady());
        RunOptions options;
        options.environment.insert(QStringLiteral("KESTRAVA_CLOSE_AFTER_MS"), QStringLiteral("0"));
        const ProgramRun start = folder.run({}, options);
        QVERIFY(start.ended);
        QCOMPARE(start.exitCode, 0);
        QVERIFY2(!start.err.contains(QLatin1String("kestrava:")), qPrintable(start.err));
    }
};

QTEST_GUILESS_MAIN(TestWindowsModule)
#include "tst_windows_module.moc"
