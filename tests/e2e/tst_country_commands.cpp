// The country data commands of the built program, run as a script would run them: without a
// display, in a program folder of their own. --lookup answers from cty.dat with the heading from
// the map's default home; --update-country replaces the data and keeps the user's lines.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <thread>

namespace {

// What one finished run of the program left behind. The tests rely on four exit codes: 0 for an
// answer or a completed update, 1 for a call without an entity, 2 for data that cannot be read or
// written, and 64 for wrong usage.
struct Run {
    // Stays -1 when the program crashed, was killed or did not finish in time, a value that none
    // of the expected exit codes uses.
    int exitCode = -1;
    QString out;
    QString err;
};

// A small entity of its own at the end of a newer cty.dat.
const QByteArray NewEntity = "Zeta Reef:  32:  56:  OC:  -22.00:  -175.00:  -12.0:  Z9Z:\r\n    Z9Z;\r\n";

// A file that cannot be opened reads as empty, so callers see no difference between a missing and
// an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, since WriteOnly truncates. To append, the callers pass the old bytes
// together with the new ones. A short write counts as failure.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Runs the built program in a temporary folder that init() makes anew for each test and data row,
// so a test may damage or replace the data files without affecting the next one. Most tests go
// through run(), which waits for the end of the program; the two that must act while it is running
// start a QProcess themselves. The update tests compare whole files byte for byte, before and
// after.
class TestCountryCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_program;

    // Without the display variables, a command that tried to open a window would have no display
    // to use. The XDG folders point into the temporary folder, which keeps the settings of the
    // person running the tests out of the results.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_program->filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_program->filePath(QStringLiteral("data")));
        return env;
    }

    // Starts the program, hands it the whole input, closes the input and collects both outputs.
    // Use it when the program can run to its end unattended; a conversation line by line needs a
    // process of its own, as in lookupStreamAnswersEachLineAtOnce().
    Run run(const QStringList& arguments, const std::function<void()>& inChild = {},
            const QByteArray& input = QByteArray())
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        // The modifier runs in the child process before the program replaces it, so a limit set
        // there applies to the program and not to the test.
        if (inChild)
            process.setChildProcessModifier(inChild);
        process.start(m_program->filePath(QStringLiteral("kestrava")), arguments);
        process.write(input);
        // Tells the program that no more input follows. Without it, "--lookup -" would wait for
        // another line until the timeout. QProcess still delivers what was written before.
        process.closeWriteChannel();
        Run result;
        // After 30 seconds the program is killed and waited for, so that no process is left
        // running in a folder about to be deleted. The result keeps its exit code of -1 and empty
        // outputs.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous folder with everything in it.
        m_program = std::make_unique<QTemporaryDir>();
        // The program is copied along with its data, so that it reads and updates these copies and
        // not the files of the build. QFile::copy() keeps the permissions, so the copy can still
        // be executed.
        for (const char* name : {"kestrava", "country.txt", "cty.dat"}) {
            const QString file = QString::fromLatin1(name);
            QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_PROGRAM_DIR "/") + file, m_program->filePath(file)));
        }
        // The locator map's settings file with JO20 as the default home.
        QVERIFY(writeAll(m_program->filePath(QStringLiteral("Varnhold.ini")),
                         ";VARNHOLD, locator map settings of Kestrava version 1.0.2\r\n[Default home]\r\nJO20\r\n"
                         "[Default Target]\r\nFN31\r\n[Map]\r\n 0 \r\n\r\n[Home data]\r\n[**end**]\r\n"
                         "[Target data]\r\n[**end**]\r\n[reserved]\r\n \r\n[reserved]\r\n \r\n[reserved]\r\n \r\n"));
    }

    // Expected output is compared in full, tabs and line ends included. An answer in columns has
    // fifteen fields: the call, nine about the entity, the home, then azimuth and kilometres of
    // the short path and of the long path.
    void lookup_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // The home JO20 comes from the settings file written by init(). The long path is the
        // opposite direction and the rest of a 40000 km circle: 78 + 180 = 258 and 40000 - 362 =
        // 39638.
        QTest::newRow("home from the map") << QStringList{"--lookup", "DL1ABC"} << 0
                                           << "DL1ABC\tFed. Rep. of Germany\tDL\tEU\t14\t28\t1\t51.00\t10.00\tJO51AA\t"
                                              "JO20\t78\t362\t258\t39638\n"
                                           << QString();
        // A home on the command line takes precedence over JO20 from the settings file. Call and
        // home are typed in lower case and come back in upper case.
        QTest::newRow("home given") << QStringList{"--lookup", "w1abc/4", "--home", "FN31pr"} << 0
                                    << "W1ABC/4\tUnited States of America\tK\tNA\t5\t8\t-5\t37.60\t-91.87\tEM47BO\t"
                                       "FN31PR\t260\t1698\t80\t38302\n"
                                    << QString();
        // One object on one line, with the keys sorted by character code, which is why longPath
        // stands before longitude. "lookedUp" is the part that decided the entity, here the prefix
        // before the slash.
        QTest::newRow("json")
            << QStringList{"--lookup", "KH6/W1ABC", "--json"} << 0
            << "{\"ambiguous\":false,\"call\":\"KH6/W1ABC\",\"continent\":\"OC\",\"cqZone\":31,\"dxcc\":true,"
               "\"entity\":\"Hawaii\",\"found\":true,\"home\":\"JO20\",\"ituZone\":61,"
               "\"latitude\":21.12,\"locator\":\"BL11GC\",\"longPath\":{\"azimuth\":162,"
               "\"kilometres\":28139},\"longitude\":-157.48,\"lookedUp\":\"KH6\","
               "\"matchedBy\":\"prefix KH6 of KH6/W1ABC\",\"prefix\":\"KH6\",\"shortPath\":{\"azimuth\":342,"
               "\"kilometres\":11861},\"utcOffset\":-10}\n"
            << QString();
        QTest::newRow("maritime mobile") << QStringList{"--lookup", "W1ABC/MM"} << 1 << QString()
                                         << "kestrava: W1ABC/MM: maritime mobile, in no DXCC entity\n";
        // The option is accepted after --lookup and its call, but not as the first argument. This
        // row therefore ends in a usage error and says nothing about maritime mobile.
        QTest::newRow("maritime mobile, json")
            << QStringList{"--json", "--lookup", "W1ABC/MM"} << 64 << QString()
            << "kestrava: unrecognized option '--json'\nTry 'kestrava --help' for more information.\n";
        // With --json a failed lookup writes twice: the object to standard output for the script
        // and the plain message to standard error. The exit code is 1, as it is without --json.
        QTest::newRow("unknown prefix, json")
            << QStringList{"--lookup", "Q1ABC", "--json"} << 1
            << "{\"call\":\"Q1ABC\",\"found\":false,\"reason\":\"no entity in cty.dat has this prefix\"}\n"
            << "kestrava: Q1ABC: no entity in cty.dat has this prefix\n";
        QTest::newRow("not a call sign") << QStringList{"--lookup", "ABC12AA"} << 1 << QString()
                                         << "kestrava: ABC12AA: not a call sign\n";
        QTest::newRow("not a call sign, json")
            << QStringList{"--lookup", "invalid", "--json"} << 1
            << "{\"call\":\"INVALID\",\"found\":false,\"reason\":\"not a call sign\"}\n"
            << "kestrava: INVALID: not a call sign\n";
        // The digit after the slash replaces the one in the call, so KH6ABC/4 is looked up as
        // KH4ABC and lands on Midway Island. An ambiguous answer is still an answer: the exit code
        // is 0 and the doubt shows in the "ambiguous" field.
        QTest::newRow("ambiguous, json")
            << QStringList{"--lookup", "KH6ABC/4", "--json", "--home", "JO20"} << 0
            << "{\"ambiguous\":true,\"call\":\"KH6ABC/4\",\"continent\":\"OC\",\"cqZone\":31,\"dxcc\":true,"
               "\"entity\":\"Midway Island\",\"found\":true,\"home\":\"JO20\",\"ituZone\":61,"
               "\"latitude\":28.2,\"locator\":\"AL18HE\",\"longPath\":{\"azimuth\":182,"
               "\"kilometres\":28744},\"longitude\":-177.37,\"lookedUp\":\"KH4ABC\","
               "\"matchedBy\":\"prefix KH4 of KH6ABC/4\",\"prefix\":\"KH4\",\"shortPath\":{\"azimuth\":2,"
               "\"kilometres\":11256},\"utcOffset\":-11}\n"
            << QString();
        // An entry with "=" in cty.dat stands for one complete call. It decides here with its /P
        // included, so "lookedUp" is the whole call and not a prefix.
        QTest::newRow("exact call, json")
            << QStringList{"--lookup", "3D2AG/P", "--json", "--home", "JO20"} << 0
            << "{\"ambiguous\":false,\"call\":\"3D2AG/P\",\"continent\":\"OC\",\"cqZone\":32,\"dxcc\":true,"
               "\"entity\":\"Rotuma Island\",\"found\":true,\"home\":\"JO20\",\"ituZone\":56,"
               "\"latitude\":-12.48,\"locator\":\"RH87MM\",\"longPath\":{\"azimuth\":192,"
               "\"kilometres\":24284},\"longitude\":177.08,\"lookedUp\":\"3D2AG/P\","
               "\"matchedBy\":\"=3D2AG/P\",\"prefix\":\"3D2/R\",\"shortPath\":{\"azimuth\":12,"
               "\"kilometres\":15716},\"utcOffset\":12}\n"
            << QString();
        // An argument that is an option is not taken for the call. Unlike the row with the wrong
        // home and --json, this usage error prints no object.
        QTest::newRow("no call") << QStringList{"--lookup", "--json"} << 64 << QString()
                                 << "kestrava: --lookup needs a call sign\nTry 'kestrava --help' for more "
                                    "information.\n";
        QTest::newRow("two calls") << QStringList{"--lookup", "DL1ABC", "F5XY"} << 64 << QString()
                                   << "kestrava: --lookup takes one call sign, not also 'F5XY'\nTry 'kestrava "
                                      "--help' for more information.\n";
        QTest::newRow("home is no locator") << QStringList{"--lookup", "DL1ABC", "--home", "Paris"} << 64 << QString()
                                            << "kestrava: --home: 'Paris' is not a locator\nTry 'kestrava --help' "
                                               "for more information.\n";
        // Once a call is known, --json gives an object even for a usage error, and the exit code
        // stays 64.
        QTest::newRow("home is no locator, json")
            << QStringList{"--lookup", "DL1ABC", "--home", "Paris", "--json"} << 64
            << "{\"call\":\"DL1ABC\",\"found\":false,\"reason\":\"--home: 'Paris' is not a locator\"}\n"
            << "kestrava: --home: 'Paris' is not a locator\nTry 'kestrava --help' for more information.\n";
        // The call contains an escape sequence and a bell character. They must come out as visible
        // text such as \x1b, so that echoing the input cannot control the terminal.
        QTest::newRow("control characters shown escaped") << QStringList{"--lookup", "D\x1b[2J\x07L"} << 1 << QString()
                                                          << "kestrava: D\\x1b[2J\\x07L: not a call sign\n";
        QTest::newRow("control characters of the home shown escaped")
            << QStringList{"--lookup", "DL1ABC", "--home", "JO\x1b]0;x\x07"} << 64 << QString()
            << "kestrava: --home: 'JO\\x1b]0;x\\x07' is not a locator\nTry 'kestrava --help' for more "
               "information.\n";
    }
    void lookup()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        QTEST(result.exitCode, "exitCode");
        QTEST(result.out, "out");
        QTEST(result.err, "err");
    }

    // The home file is removed first and stays away for the later runs; after that cty.dat is
    // overwritten. The first run therefore shows a missing home with good data, and the other two
    // show unreadable data.
    void lookupWithoutHomeOrData()
    {
        QVERIFY(QFile::remove(m_program->filePath(QStringLiteral("Varnhold.ini"))));
        const Run noHome = run({"--lookup", "EA8ABC/P"});
        QCOMPARE(noHome.exitCode, 0);
        // Without a home the entity is still found. The home and the four path fields are empty
        // but their tabs remain, so a script finds fifteen columns as usual.
        QCOMPARE(noHome.out,
                 QString("EA8ABC/P\tCanary Islands\tEA8\tAF\t33\t36\t0\t28.32\t-15.85\tIL28BH\t\t\t\t\t\n"));

        QVERIFY(writeAll(m_program->filePath(QStringLiteral("cty.dat")), "Broken:  99:\n"));
        const Run broken = run({"--lookup", "DL1ABC"});
        QCOMPARE(broken.exitCode, 2);
        QCOMPARE(broken.out, QString());
        QVERIFY2(broken.err.contains(QLatin1String("cty.dat: line 1: not an entity line")), qPrintable(broken.err));

        // With --json, one object says why, also when the data cannot be read.
        const Run json = run({"--lookup", "DL1ABC", "--json"});
        QCOMPARE(json.exitCode, 2);
        // The full text of the reason is not fixed here, only its beginning and the part about the
        // line. The single line end shows that exactly one line was written.
        QVERIFY2(json.out.startsWith(QLatin1String("{\"call\":\"DL1ABC\",\"found\":false,\"reason\":\"")) &&
                     json.out.contains(QLatin1String("cty.dat: line 1: not an entity line")) &&
                     json.out.endsWith(u'\n') && json.out.count(u'\n') == 1,
                 qPrintable(json.out));
    }

    // A file-size limit that stops the update is named as the reason, and nothing is changed.
    void updateStoppedByAFileSizeLimit()
    {
        const QString country = m_program->filePath(QStringLiteral("country.txt"));
        const QString cty = m_program->filePath(QStringLiteral("cty.dat"));
        const QByteArray countryBefore = readAll(country);
        const QByteArray ctyBefore = readAll(cty);
        const QString newer = m_program->filePath(QStringLiteral("newer.dat"));
        QVERIFY(writeAll(newer, ctyBefore + NewEntity));
        // The soft limit of 100 * 1024 = 102400 bytes is too small for the new country.txt, so a
        // write fails partway through the update. The hard limit is read first and kept.
        const Run limited = run({"--update-country", newer}, [] {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(100) * 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        // Going over the limit also raises SIGXFSZ, whose default action ends the process. An exit
        // code of 2, not -1, shows that the program got past the signal and reported the failed
        // write itself.
        QCOMPARE(limited.exitCode, 2);
        // The message names the resolved path, so the expected text must be resolved too, in case
        // the temporary folder is reached through a symbolic link.
        QCOMPARE(limited.err, QStringLiteral("kestrava: Nothing was changed: %1 cannot be written (File too large)\n")
                                  .arg(QFileInfo(country).canonicalFilePath()));
        QCOMPARE(readAll(country), countryBefore);
        QCOMPARE(readAll(cty), ctyBefore);
        // The five are the program, country.txt, cty.dat, Varnhold.ini and newer.dat. A sixth
        // would be a temporary or backup file of the update.
        QCOMPARE(QDir(m_program->path()).entryList(QDir::Files).size(), 5); // nothing left aside
    }

    // An update killed at any point leaves, once the next start has run, the old pair or the new
    // one, never one of each, with the user's line in country.txt either way.
    void updateKilledAnywhereLeavesOldOrNew()
    {
        // First lets one update run to its end to learn how long it takes and what the new pair
        // looks like. Then it repeats the update from the old pair, kills it after a random delay,
        // starts the program once more and compares both files with the two known pairs.
        const QString country = m_program->filePath(QStringLiteral("country.txt"));
        const QString cty = m_program->filePath(QStringLiteral("cty.dat"));
        const QByteArray userLine = " 0000 DL0XYZ            DL     14  Fed. Rep. of Germany \r\n";
        QVERIFY(writeAll(country, readAll(country) + userLine));
        const QByteArray oldCountry = readAll(country);
        const QByteArray oldCty = readAll(cty);
        const QString newer = m_program->filePath(QStringLiteral("newer.dat"));
        QVERIFY(writeAll(newer, oldCty + NewEntity));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(run({"--update-country", newer}).exitCode, 0);
        // Measured in microseconds and including the start of the process, because the delay below
        // is also counted from the start.
        const qint64 wholeUs = clock.nsecsElapsed() / 1000;
        const QByteArray newCountry = readAll(country);
        const QByteArray newCty = readAll(cty);
        // If the new cty.dat equalled the old one, the comparison below could not tell a mixed
        // pair from a whole one.
        QVERIFY(newCountry.endsWith(userLine) && newCty != oldCty);

        bool ok = false;
        // The variable sets the number of runs, for a longer search. If it is unset, no number,
        // zero or negative, 50 runs are made.
        const int given = qEnvironmentVariableIntValue("KESTRAVA_KILL_RUNS", &ok);
        const int runs = ok && given > 0 ? given : 50;
        // A fixed seed repeats the same random sequence; the delays still scale with the time
        // measured above.
        QRandomGenerator random(20260101);
        int sawOld = 0;
        int sawNew = 0;
        for (int i = 0; i < runs; ++i) {
            QVERIFY(writeAll(country, oldCountry) && writeAll(cty, oldCty));
            QProcess update;
            update.setProcessEnvironment(environment());
            update.start(m_program->filePath(QStringLiteral("kestrava")), {"--update-country", newer});
            // The process must exist before it is killed: without one the process id is 0, and
            // kill() with 0 signals the whole process group, the test included.
            QVERIFY(update.waitForStarted());
            // Delays range from 0 to 1.25 times a whole update. If that took 80000 us, they reach
            // 100000 us, so some kills are aimed after the usual end. The added 1 makes the upper
            // bound itself possible.
            const auto delay = std::chrono::microseconds(random.bounded(qint64(wholeUs * 5 / 4) + 1));
            std::this_thread::sleep_for(delay);
            ::kill(pid_t(update.processId()), SIGKILL);
            QVERIFY(update.waitForFinished(30000));
            // The next start finishes or undoes what was interrupted before it reads the data.
            QCOMPARE(run({"--lookup", "DL1ABC"}).exitCode, 0);
            const QByteArray nowCountry = readAll(country);
            const QByteArray nowCty = readAll(cty);
            // Both files must match the same pair. Checking them one by one would accept a new
            // country.txt beside an old cty.dat.
            const bool isOld = nowCountry == oldCountry && nowCty == oldCty;
            const bool isNew = nowCountry == newCountry && nowCty == newCty;
            QVERIFY2(isOld || isNew,
                     qPrintable(
                         QStringLiteral("run %1, killed after %2 us: a mixed pair").arg(i).arg(qint64(delay.count()))));
            sawOld += isOld ? 1 : 0;
            sawNew += isNew ? 1 : 0;
            QCOMPARE(QDir(m_program->path()).entryList(QDir::Files).size(), 5); // nothing left aside
        }
        // The counts are printed and not checked, since how many kills fall before or after the
        // switch depends on the timing of the machine.
        qInfo("%d runs: %d left the old pair, %d the new one", runs, sawOld, sawNew);
    }

    // --lookup -: one answer a line, in the order of the calls, whatever each answer is; blank
    // lines and CR LF line ends as a script may send them; the last line without its line end.
    void lookupStream_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("out");

        // Six lines give six answers. The carriage return is dropped, the blank line is answered
        // with an empty call, and the last call counts although no line end follows it. Reasons
        // appear in the second column of standard output, so a script can match answers to calls
        // by position.
        QTest::newRow("columns") << QStringList{"--lookup", "-", "--home", "JO20"}
                                 << QByteArray("dl1abc\nW1ABC/MM\r\nINVALID\n\nQ1ABC\nKH6/W1ABC")
                                 << "DL1ABC\tFed. Rep. of Germany\tDL\tEU\t14\t28\t1\t51.00\t10.00\tJO51AA\t"
                                    "JO20\t78\t362\t258\t39638\n"
                                    "W1ABC/MM\tmaritime mobile, in no DXCC entity\n"
                                    "INVALID\tnot a call sign\n"
                                    "\tnot a call sign\n"
                                    "Q1ABC\tno entity in cty.dat has this prefix\n"
                                    "KH6/W1ABC\tHawaii\tKH6\tOC\t31\t61\t-10\t21.12\t-157.48\tBL11GC\t"
                                    "JO20\t342\t11861\t162\t28139\n";
        // mid(1) drops the leading "--json", so the arguments are "--lookup", "-", "--json", the
        // order the program accepts.
        QTest::newRow("json") << QStringList{"--json", "--lookup", "-"}.mid(1) + QStringList{"--json"}
                              << QByteArray("ABC/1\n")
                              << "{\"call\":\"ABC/1\",\"found\":false,\"reason\":\"not a call sign\"}\n";
        QTest::newRow("no input") << QStringList{"--lookup", "-"} << QByteArray() << QString();
        // What a line that is no call holds is echoed with its control characters shown: a tab never
        // makes a column, an escape sequence never reaches the terminal.
        QTest::newRow("control characters") << QStringList{"--lookup", "-"} << QByteArray("a\tb\x1b[31m\n")
                                            << QStringLiteral("A\\tB\\x1b[31M\tnot a call sign\n");
        // A line far too long for a call (a file that is no list of calls) is answered once by its
        // beginning, and the stream goes on after it.
        QTest::newRow("overlong line") << QStringList{"--lookup", "-"}
                                       << QByteArray(1'000'000, 'A') + "\nW1X/KH6\n" + QByteArray(300, 'b')
                                       << QString(256, u'A') +
                                              "\tnot a call sign\n"
                                              "W1X/KH6\tHawaii\tKH6\tOC\t31\t61\t-10\t21.12\t-157.48\tBL11GC\t"
                                              "JO20\t342\t11861\t162\t28139\n" +
                                              QString(256, u'B') + "\tnot a call sign\n";
    }
    void lookupStream()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        const Run result = run(arguments, {}, input);
        // A stream ends with 0 and an empty standard error even when some calls have no entity,
        // whereas a single lookup of such a call ends with 1.
        QCOMPARE(result.exitCode, 0);
        QTEST(result.out, "out");
        QCOMPARE(result.err, QString());
    }

    // A logger talks to it through two pipes, a line at a time: each answer comes before the next
    // call is sent, so none is held back while the program waits for input.
    void lookupStreamAnswersEachLineAtOnce()
    {
        // run() closes the input at once, which would make the program finish and write out
        // everything it held back. Here the input stays open, so a delayed answer is noticed.
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(m_program->filePath(QStringLiteral("kestrava")), {"--lookup", "-"});
        QVERIFY(process.waitForStarted());
        QByteArray answers;
        for (const char* call : {"EA8ABC/P\n", "N1A/VP2M\n", "AB1234\n"}) {
            process.write(call);
            const qsizetype before = answers.size();
            // An answer may arrive in pieces, so the loop reads until a line end appears among the
            // bytes added since this call was sent. Looking at all bytes would stop at an earlier
            // answer.
            while (!answers.sliced(before).contains('\n')) {
                QVERIFY2(process.waitForReadyRead(10000), call);
                answers += process.readAllStandardOutput();
            }
        }
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(10000));
        answers += process.readAllStandardOutput();
        QCOMPARE(process.exitCode(), 0);
        const QList<QByteArray> lines = answers.split('\n');
        // Three answers, and an empty piece after the last line end.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines.at(0).startsWith("EA8ABC/P\tCanary Islands\t"), lines.at(0).constData());
        QVERIFY2(lines.at(1).startsWith("N1A/VP2M\tMontserrat\t"), lines.at(1).constData());
        QCOMPARE(lines.at(2), QByteArray("AB1234\tnot a call sign"));
    }

    void updateCountry()
    {
        const QString country = m_program->filePath(QStringLiteral("country.txt"));
        const QByteArray userLine = " 0000 DL0XYZ            DL     14  Fed. Rep. of Germany \r\n";
        QVERIFY(writeAll(country, readAll(country) + userLine));
        const QByteArray before = readAll(country);
        const QByteArray shippedCty = readAll(m_program->filePath(QStringLiteral("cty.dat")));

        // A newer file that does not parse changes nothing.
        const QString newer = m_program->filePath(QStringLiteral("newer.dat"));
        // The added entity lacks the semicolon that ends its list of prefixes. Everything before
        // it is valid, so an update that wrote while it was still reading would have changed the
        // files by now.
        QVERIFY(
            writeAll(newer, shippedCty + "Zeta Reef:  32:  56:  OC:  -22.00:  -175.00:  -12.0:  Z9Z:\r\n    Z9Z\r\n"));
        const Run broken = run({"--update-country", newer});
        QCOMPARE(broken.exitCode, 2);
        QVERIFY2(broken.err.startsWith(QStringLiteral("kestrava: Nothing was changed: ") + newer + ": line "),
                 qPrintable(broken.err));
        QCOMPARE(readAll(country), before);
        QCOMPARE(readAll(m_program->filePath(QStringLiteral("cty.dat"))), shippedCty);

        QVERIFY(
            writeAll(newer, shippedCty + "Zeta Reef:  32:  56:  OC:  -22.00:  -175.00:  -12.0:  Z9Z:\r\n    Z9Z;\r\n"));
        const Run updated = run({"--update-country", newer});
        QCOMPARE(updated.exitCode, 0);
        // Both counts belong to the shipped cty.dat plus the added entity, and the version is read
        // from that data as well. Shipping another cty.dat means adjusting this text.
        QCOMPARE(updated.out, QString("The country data now comes from cty.dat version 20230502: 347 entities, 7761 "
                                      "records in country.txt, and 1 line(s) of your own kept at its end.\n"));
        // The order matters: records made from cty.dat come first, with the new entity last among
        // them, and the user's own line follows unchanged.
        QVERIFY(readAll(country).endsWith(" 0000 Z9Z               Z9Z    32  Zeta Reef\r\n" + userLine));
        // Z9ZA can be found through the added prefix, so this run shows that the program now
        // answers from the new data.
        const Run lookup = run({"--lookup", "Z9ZA"});
        QCOMPARE(lookup.exitCode, 0);
        QVERIFY(lookup.out.startsWith(QLatin1String("Z9ZA\tZeta Reef\tZ9Z\tOC\t32\t56\t")));

        const Run usage = run({"--update-country"});
        QCOMPARE(usage.exitCode, 64);
    }
};

// Creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCountryCommands)
#include "tst_country_commands.moc"
