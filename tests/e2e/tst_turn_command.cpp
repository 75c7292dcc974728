// kestrava --turn run as a script runs it, without a display, against Hamlib's real rotctld with its
// dummy rotator on a free port: the target from an azimuth, a locator or a call's entity, short and
// long path, and the exit statuses (0 there, 1 timed out, 2 unreachable or refused, 64 bad usage).
#include "program_run.h"
#include "rotctld_daemon.h"

#include <QFile>
#include <QTest>

namespace {
// The dummy standing at `start` within a 0-360 rotator (see tst_rotator_connection: rotctld's
// azimuth offset shifts what it reads and what it is sent; its limits are the dummy's own degrees).
QStringList standingAt(double start)
{
    // For a start of 280 the limits become -280 to 80 and the offset -280: the dummy's own 0 reads
    // as 280, and a turn to 292 reaches it as 12, inside its limits.
    return {QStringLiteral("-C"), QStringLiteral("min_az=%1,max_az=%2").arg(-start).arg(360 - start),
            QStringLiteral("-o"), QString::number(-start)};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if every byte was accepted. The file closes on return, so the program started
    // afterwards finds it complete.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TestTurnCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A rotctld that is missing or does not start fails here once, with its own message; Qt
        // Test then runs none of the rows.
        RotctldDaemon probe;
        QVERIFY2(probe.start(), qPrintable(probe.error()));
    }

    void turns_data()
    {
        QTest::addColumn<QStringList>("daemon");    // rotctld's extra arguments
        QTest::addColumn<QStringList>("arguments"); // after --turn; ADDRESS is the daemon's
        QTest::addColumn<QByteArray>("settings");   // Kestrava.ini
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // in standard output
        QTest::addColumn<QString>("err"); // in standard error
        const QByteArray range0To360("[Rotator]\nRange=0-360\n");
        // The dummy starts 12° short of the target, which keeps the turn brief. The expected text
        // covers the reading before the turn as well.
        QTest::newRow("locator, short path")
            << standingAt(280) << QStringList{"FN31", "--home", "JO20", "--rotator", "ADDRESS"} << range0To360 << 0
            << "Turning to 292° (FN31 from JO20, short path)\nAntenna 280°\n"
            << "";
        // The long path is the opposite direction: 292 - 180 = 112. The start moves along with it,
        // again 12° away.
        QTest::newRow("locator, long path")
            << standingAt(100) << QStringList{"FN31", "--long-path", "--home", "JO20", "--rotator", "ADDRESS"}
            << range0To360 << 0 << "Turning to 112° (FN31 from JO20, long path)\n"
            << "";
        // No --rotator here: the address comes from the settings, where the placeholder is
        // replaced as well.
        QTest::newRow("call, rotator from the settings") << standingAt(70) << QStringList{"VK2ABC", "--home", "JO20"}
                                                         << QByteArray("[Rotator]\nRange=0-360\nAddress=ADDRESS\n") << 0
                                                         << "Turning to 76° (Australia, PG66DH from JO20, short path)"
                                                         << "";
        QTest::newRow("azimuth") << QStringList() << QStringList{"10", "--rotator", "ADDRESS"} << QByteArray() << 0
                                 << "Turning to 10°\nAntenna 0°\n"
                                 << "";
        // Half a circle from 0 cannot be done in one second. The expected text stops before the
        // position, which depends on timing.
        QTest::newRow("timed out") << QStringList() << QStringList{"180", "--timeout", "1", "--rotator", "ADDRESS"}
                                   << QByteArray() << 1 << "Turning to 180°\n"
                                   << "kestrava: the antenna did not reach 180° within 1 s (it is at ";
        // The settings claim the full circle, so the program sends 270 and the daemon, limited to
        // 180, refuses it. The error must pass on rotctld's own code.
        QTest::newRow("refused") << QStringList{"-C", "min_az=0,max_az=180"}
                                 << QStringList{"270", "--rotator", "ADDRESS"} << range0To360 << 2
                                 << "Turning to 270°\n"
                                 << "kestrava: rotctld at ADDRESS refused to turn to 270° (position 270): RPRT -1 "
                                    "(invalid parameter)\n";
        // The same daemon without settings: the program goes by the range rotctld reports and
        // turns the target down itself, so the message has no RPRT code.
        QTest::newRow("outside the range rotctld reports")
            << QStringList{"-C", "min_az=0,max_az=180"} << QStringList{"270", "--rotator", "ADDRESS"} << QByteArray()
            << 2 << ""
            << "kestrava: The rotator cannot turn to 270°: outside its range 0…180\n";
    }
    void turns()
    {
        QFETCH(QStringList, daemon);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, settings);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        RotctldDaemon rotctld(daemon);
        // The daemon has to run before the settings and arguments are filled in, since both need
        // its address.
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        ProgramSandbox program(QStringLiteral("kestrava"), ProgramSandbox::Windows::Left);
        QVERIFY(program.isReady());
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"), program.path(QStringLiteral("cty.dat"))));
        if (!settings.isEmpty())
            QVERIFY(writeFile(program.configPath(QStringLiteral("Kestrava.ini")),
                              QByteArray(settings).replace("ADDRESS", rotctld.address().toUtf8())));
        arguments.replaceInStrings(QStringLiteral("ADDRESS"), rotctld.address());
        const ProgramRun run = program.run(QStringList{QStringLiteral("--turn")} + arguments, {{}, {}, 60000, {}});
        QVERIFY(run.ended);
        // Only a part has to match, as the readings on the way vary. An empty expectation matches
        // any output.
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QCOMPARE(run.exitCode, status);
        // A row without an expected error demands silence on standard error; the others look for
        // their text in it.
        if (err.isEmpty())
            QCOMPARE(run.err, QString());
        else
            QVERIFY2(run.err.contains(err.replace(QStringLiteral("ADDRESS"), rotctld.address())), qPrintable(run.err));
        if (status == 0) {
            // Takes the target from the program's own line, between "Turning to " and the first
            // degree sign: "Turning to 292° (FN31 from JO20, short path)" gives 292. That way the
            // rows need no column for it.
            const QString target = run.out.section(QStringLiteral("Turning to "), 1).section(QChar(0x00B0), 0, 0);
            QVERIFY2(run.out.endsWith(QStringLiteral("Antenna at %1°\n").arg(target)), qPrintable(run.out));
            // Asks the daemon too, so that the program's word is not the only proof. The
            // difference is not wrapped at 360, so a row's target should stay clear of north.
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(rotctld.position() - target.toDouble()) < 0.5, 3000);
        }
    }

    // No daemon, a bad address, a target that is none: a message, never a wait.
    void failsAtOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // A free port has no listener, so the connection is refused at once instead of running
        // into a time-out.
        const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(RotctldDaemon::freePort());
        QTest::newRow("nothing listening")
            << QStringList{"10", "--rotator", nowhere} << 2
            << QStringLiteral("kestrava: No rotator at %1: connection refused").arg(nowhere);
        // The rows from here on are usage errors with status 64; only the one above gets as far as
        // a connection and ends with 2.
        QTest::newRow("no target") << QStringList{} << 64
                                   << "kestrava: --turn needs an azimuth, a locator or a call sign";
        QTest::newRow("two targets") << QStringList{"10", "20"} << 64 << "kestrava: --turn takes one azimuth";
        QTest::newRow("bad address") << QStringList{"10", "--rotator", "shack:port"} << 64
                                     << "kestrava: --rotator: 'shack:port' is not HOST:PORT";
        QTest::newRow("bad time-out") << QStringList{"10", "--timeout", "0"} << 64 << "kestrava: --timeout: '0'";
        QTest::newRow("unknown option") << QStringList{"10", "--fast"} << 64
                                        << "kestrava: unrecognized option '--fast' after --turn";
        // A locator is a place, and its direction depends on where the station stands. A plain
        // azimuth, as in the rows above, needs no home.
        QTest::newRow("locator without home")
            << QStringList{"FN31"} << 64 << "kestrava: --turn FN31 needs --home LOCATOR";
        QTest::newRow("home not a locator")
            << QStringList{"FN31", "--home", "XX"} << 64 << "kestrava: --home: 'XX' is not a locator";
        // The home is valid here, so the call is the only thing left to complain about.
        QTest::newRow("no entity") << QStringList{"QQQ", "--home", "JO20"} << 64
                                   << "kestrava: --turn: 'QQQ' is no azimuth";
        // This reads as a number, so it tests the limit on size and not the parsing.
        QTest::newRow("azimuth out of reason")
            << QStringList{"1e9"} << 64 << "kestrava: --turn: '1e9' is not an azimuth";
    }
    void failsAtOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        ProgramSandbox program(QStringLiteral("kestrava"), ProgramSandbox::Windows::Left);
        QVERIFY(program.isReady());
        // With the country data in place, an unknown call is the call's fault and not that of a
        // missing file.
        QVERIFY(QFile::copy(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"), program.path(QStringLiteral("cty.dat"))));
        QElapsedTimer clock;
        clock.start();
        const ProgramRun run = program.run(QStringList{QStringLiteral("--turn")} + arguments);
        QVERIFY(run.ended);
        // The limit includes starting the program, so it leaves room for a slow machine and still
        // catches a wait for a rotator.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(run.exitCode, status);
        // The message must come first on standard error, with nothing before it; the rows give
        // just its beginning, and more may follow.
        QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestTurnCommand)
#include "tst_turn_command.moc"
