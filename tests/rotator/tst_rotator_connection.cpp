// The rotator connection against Hamlib's real rotctld with its dummy rotator, started on a free
// port for each test: turns along the shorter way within the rotator's range, Stop, Park, the
// position read back as the antenna turns; and every fault (nothing listening, the daemon killed in
// the middle of a turn, a server that hangs or talks garbage, error reports) as one message, with
// nothing sent twice and nothing sent before a command.
#include "fake_rotctld.h"
#include "rotator/rotator_connection.h"
#include "rotctld_daemon.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {
RotatorSettings settingsFor(const QString& address, RotatorSettings::Range range = RotatorSettings::Range::FromRotator)
{
    const auto parsed = rotatorsettings::parseAddress(address);
    RotatorSettings settings;
    settings.host = parsed ? parsed->host : QString();
    settings.port = parsed ? parsed->port : 0;
    settings.range = range;
    return settings;
}

// The dummy started with its position shifted by `offset` so that the antenna stands at `start`
// within a rotator whose range, as the settings give it, is [low, high]: rotctld subtracts the offset
// from what it reads and adds it to what it is sent, and checks its limits on the dummy's own degrees.
QStringList standingAt(double start, double low, double high)
{
    const double offset = -start;
    return {QStringLiteral("-C"), QStringLiteral("min_az=%1,max_az=%2").arg(low + offset).arg(high + offset),
            QStringLiteral("-o"), QString::number(offset)};
}

// Waits for the first failure and returns its message (empty when none came in time).
QString failureWithin(QSignalSpy& failed, int ms)
{
    if (failed.isEmpty() && !failed.wait(ms))
        return {};
    return failed.first().first().toString();
}
} // namespace

class TestRotatorConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RotctldDaemon probe;
        QVERIFY2(probe.start(), qPrintable(probe.error()));
    }

    // The turn goes to the rotator position the range gives, the antenna gets there, and rotctld
    // itself then reports that position.
    void turn_data()
    {
        QTest::addColumn<QStringList>("daemon");
        QTest::addColumn<int>("range");
        QTest::addColumn<double>("bearing");
        QTest::addColumn<double>("position");
        using R = RotatorSettings::Range;
        // JO20 -> FN31: 292° short path, 112° long path.
        QTest::newRow("short path 292 on 0-360") << standingAt(280, 0, 360) << int(R::From0To360) << 292.0 << 292.0;
        QTest::newRow("long path 112 on 0-360") << standingAt(100, 0, 360) << int(R::From0To360) << 112.0 << 112.0;
        QTest::newRow("0-450 at 400: 60 by the overlap")
            << standingAt(400, 0, 450) << int(R::From0To450) << 60.0 << 420.0;
        QTest::newRow("-180-180 at -60: 292 is -68")
            << standingAt(-60, -180, 180) << int(R::FromMinus180To180) << 292.0 << -68.0;
        QTest::newRow("range from rotctld (-180-450): 350 is -10")
            << QStringList() << int(R::FromRotator) << 350.0 << -10.0;
    }
    void turn()
    {
        QFETCH(QStringList, daemon);
        QFETCH(int, range);
        QFETCH(double, bearing);
        QFETCH(double, position);
        RotctldDaemon rotctld(daemon);
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        RotatorConnection rotator;
        rotator.configure(settingsFor(rotctld.address(), RotatorSettings::Range(range)));
        QSignalSpy turning(&rotator, &RotatorConnection::turning);
        QSignalSpy arrived(&rotator, &RotatorConnection::arrived);
        QSignalSpy failed(&rotator, &RotatorConnection::failed);
        rotator.turnTo(bearing);
        QVERIFY(turning.wait(5000));
        QCOMPARE(turning.first().at(1).toDouble(), position);
        QVERIFY(rotator.statusText().contains(QStringLiteral(", turning to %1").arg(azimuth::degreesText(bearing))));
        QVERIFY2(arrived.wait(30000), qPrintable(rotator.statusText()));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.isEmpty() ? QString() : failed.first().first().toString()));
        QCOMPARE(arrived.first().first().toDouble(), bearing);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(rotctld.position() - position) < 0.5, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rotator.statusText(), QStringLiteral("Antenna %1").arg(azimuth::degreesText(bearing)),
                                  3000);
    }

    // The position is read about once a second while the antenna stands and faster while it turns.
    void readsFasterWhileTurning()
    {
        RotctldDaemon rotctld;
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        RotatorConnection rotator;
        rotator.configure(settingsFor(rotctld.address()));
        QSignalSpy read(&rotator, &RotatorConnection::positionRead);
        rotator.readPosition();
        QVERIFY(read.wait(3000));
        read.clear();
        QTest::qWait(3000);
        const qsizetype standing = read.size();
        QVERIFY2(standing >= 2 && standing <= 4, qPrintable(QString::number(standing)));
        rotator.turnTo(180);
        QTest::qWait(500);
        read.clear();
        QTest::qWait(3000);
        QVERIFY2(read.size() >= 7, qPrintable(QString::number(read.size())));
    }

    void stopHaltsTheAntenna()
    {
        RotctldDaemon rotctld;
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        RotatorConnection rotator;
        rotator.configure(settingsFor(rotctld.address(), RotatorSettings::Range::From0To360));
        QSignalSpy turning(&rotator, &RotatorConnection::turning);
        rotator.turnTo(180);
        QVERIFY(turning.wait(5000));
        QTest::qWait(1500);
        rotator.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!rotator.target(), 3000);
        QTest::qWait(500);
        const double stopped = rotctld.position();
        QTest::qWait(1500);
        QCOMPARE(rotctld.position(), stopped);
        QVERIFY2(stopped > 3 && stopped < 60, qPrintable(QString::number(stopped)));
        QTRY_COMPARE_WITH_TIMEOUT(rotator.statusText(), QStringLiteral("Antenna %1").arg(azimuth::degreesText(stopped)),
                                  3000);
    }

    // Park turns to the settings' park bearing, or parks where the rotator parks itself (the dummy: 0).
    void park()
    {
        RotctldDaemon rotctld(standingAt(40, 0, 360));
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        RotatorConnection rotator;
        RotatorSettings settings = settingsFor(rotctld.address(), RotatorSettings::Range::From0To360);
        settings.park = 50;
        rotator.configure(settings);
        QSignalSpy arrived(&rotator, &RotatorConnection::arrived);
        rotator.park();
        QVERIFY2(arrived.wait(10000), qPrintable(rotator.statusText()));
        QCOMPARE(arrived.first().first().toDouble(), 50.0);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(rotctld.position() - 50) < 0.5, 3000);

        settings.park.reset();
        rotator.configure(settings);
        rotator.park();
        QTRY_VERIFY_WITH_TIMEOUT(rotator.statusText().endsWith(QStringLiteral(", parking")), 5000);
        // The dummy parks at its own zero, which the offset shows as 40°.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(rotctld.position() - 40) < 0.5, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rotator.statusText(), QStringLiteral("Antenna 40°"), 5000);
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("answer"); // what the fake server answers each line with
        QTest::addColumn<QString>("message");
        QTest::newRow("hangs") << QByteArray() << QStringLiteral("did not answer within 2 s");
        QTest::newRow("talks") << QByteArray("hello there\n")
                               << QStringLiteral("is not rotctld: it answered \"hello there\"");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\n", 4)
                                << QStringLiteral("is not rotctld: it sent bytes that are not text");
        QTest::newRow("floods") << QByteArray(4000, 'x')
                                << QStringLiteral("is not rotctld: it sent a line longer than");
        QTest::newRow("bad report") << QByteArray("get_pos:\nRPRT\n")
                                    << QStringLiteral("is not rotctld: it sent \"RPRT\"");
        QTest::newRow("no azimuth") << QByteArray("get_pos:\nElevation: 0\nRPRT 0\n")
                                    << QStringLiteral("is not rotctld: its position has no azimuth");
    }
    // A server that is not rotctld is one message, within the 2 s of silence, and nothing is sent again.
    void faults()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        FakeRotctld server(answer);
        RotatorConnection rotator;
        rotator.configure(settingsFor(server.address(), RotatorSettings::Range::From0To360));
        QSignalSpy failed(&rotator, &RotatorConnection::failed);
        QElapsedTimer clock;
        clock.start();
        rotator.turnTo(90);
        const QString fault = failureWithin(failed, 4000);
        QVERIFY2(fault.contains(message), qPrintable(fault));
        QVERIFY(fault.contains(server.address()));
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(rotator.statusText(), fault);
        QTest::qWait(2500);
        QCOMPARE(failed.size(), 1);
        // The turn waited for the position; neither is asked again.
        QCOMPARE(server.lines, QList<QByteArray>{"+p"});
        QCOMPARE(server.connections, 1);
        // The next command connects anew and sends only itself.
        rotator.stop();
        QTRY_COMPARE_WITH_TIMEOUT(server.connections, 2, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(server.lines, (QList<QByteArray>{"+p", "+S"}), 3000);
    }

    void nothingSentBeforeACommand()
    {
        FakeRotctld server(QByteArray("get_pos:\nAzimuth: 10\nElevation: 0\nRPRT 0\n"));
        RotatorConnection rotator;
        rotator.configure(settingsFor(server.address(), RotatorSettings::Range::From0To360));
        QTest::qWait(1500);
        QCOMPARE(server.connections, 0);
        QSignalSpy read(&rotator, &RotatorConnection::positionRead);
        rotator.readPosition();
        QVERIFY(read.wait(3000));
        QCOMPARE(read.first().first().toDouble(), 10.0);
        QCOMPARE(server.lines.first(), QByteArray("+p"));
    }

    // Nothing listening: a message within 2 s; once rotctld runs there, the next command connects.
    void nothingListeningThenReconnect()
    {
        const quint16 port = RotctldDaemon::freePort();
        RotatorConnection rotator;
        rotator.configure(settingsFor(QStringLiteral("127.0.0.1:%1").arg(port)));
        QSignalSpy failed(&rotator, &RotatorConnection::failed);
        QElapsedTimer clock;
        clock.start();
        rotator.turnTo(100);
        const QString fault = failureWithin(failed, 3000);
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(fault,
                 QStringLiteral("No rotator at 127.0.0.1:%1: connection refused (is rotctld running?)").arg(port));
        QTest::qWait(1500);
        QCOMPARE(failed.size(), 1); // no attempt of its own to connect again

        RotctldDaemon rotctld({}, port);
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        QSignalSpy read(&rotator, &RotatorConnection::positionRead);
        rotator.readPosition();
        QVERIFY(read.wait(3000));
        QVERIFY(rotator.fault().isEmpty());
        // The failed turn was not sent after all.
        QTest::qWait(1000);
        QVERIFY(!rotator.target());
        QCOMPARE(rotctld.position(), 0.0);
    }

    // A host given by name is looked up without the window waiting, and reached; a name that is no
    // host is one message.
    void hostByName()
    {
        RotctldDaemon rotctld;
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        const QString address = rotctld.address().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        QVERIFY(address.startsWith(QStringLiteral("localhost:")));
        RotatorConnection rotator;
        rotator.configure(settingsFor(address, RotatorSettings::Range::From0To360));
        QSignalSpy read(&rotator, &RotatorConnection::positionRead);
        QElapsedTimer clock;
        clock.start();
        rotator.readPosition();
        QVERIFY(clock.elapsed() < 100); // the lookup runs beside the window
        QVERIFY2(read.wait(3000), qPrintable(rotator.statusText()));
        QCOMPARE(read.first().first().toDouble(), 0.0);
        QVERIFY(rotator.fault().isEmpty());
    }
    void unknownHost()
    {
        RotatorConnection rotator;
        rotator.configure(settingsFor(QStringLiteral("no-such-rotator.invalid:4533")));
        QSignalSpy failed(&rotator, &RotatorConnection::failed);
        rotator.turnTo(100);
        QCOMPARE(failureWithin(failed, 3000),
                 QStringLiteral("No rotator at no-such-rotator.invalid:4533: host not found"));
        QTest::qWait(500);
        QCOMPARE(failed.size(), 1);
    }

    void daemonKilledMidTurn()
    {
        RotctldDaemon rotctld;
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        RotatorConnection rotator;
        rotator.configure(settingsFor(rotctld.address(), RotatorSettings::Range::From0To360));
        QSignalSpy turning(&rotator, &RotatorConnection::turning);
        QSignalSpy failed(&rotator, &RotatorConnection::failed);
        rotator.turnTo(180);
        QVERIFY(turning.wait(5000));
        QTest::qWait(1000);
        rotctld.kill();
        const QString fault = failureWithin(failed, 3000);
        QCOMPARE(fault, QStringLiteral("rotctld at %1 closed the connection while the antenna was turning to 180°")
                            .arg(rotctld.address()));
        QCOMPARE(rotator.statusText(), fault);
        QVERIFY(!rotator.target());
    }

    // rotctld's own error reports, and a bearing outside the range rotctld reports (never sent).
    void rotatorRefuses()
    {
        RotctldDaemon rotctld({QStringLiteral("-C"), QStringLiteral("min_az=0,max_az=180")});
        QVERIFY2(rotctld.start(), qPrintable(rotctld.error()));
        RotatorConnection rotator;
        rotator.configure(settingsFor(rotctld.address()));
        QSignalSpy failed(&rotator, &RotatorConnection::failed);
        rotator.turnTo(270);
        QCOMPARE(failureWithin(failed, 3000),
                 QStringLiteral("The rotator cannot turn to 270°: outside its range 0…180"));

        // Told it is a 0-360 rotator, the program sends the turn, and rotctld refuses it.
        failed.clear();
        rotator.configure(settingsFor(rotctld.address(), RotatorSettings::Range::From0To360));
        rotator.turnTo(270);
        QCOMPARE(failureWithin(failed, 3000),
                 QStringLiteral("rotctld at %1 refused to turn to 270° (position 270): RPRT -1 (invalid parameter)")
                     .arg(rotctld.address()));
        // The connection stays: the position is still read, and the next turn goes through.
        QSignalSpy arrived(&rotator, &RotatorConnection::arrived);
        rotator.turnTo(10);
        QVERIFY(arrived.wait(10000));
        QVERIFY(rotator.fault().isEmpty());
    }

    // A turn asked while another waits to be sent replaces it; a stop drops the turn not yet sent.
    void unsentTurnsGiveWay()
    {
        // Answers as rotctld does, the position always 10.
        FakeRotctld server([](const QByteArray& line) -> QByteArray {
            if (line == "+p")
                return "get_pos:\nAzimuth: 10.00\nElevation: 0.00\nRPRT 0\n";
            if (line.startsWith("+P "))
                return "set_pos: " + line.mid(3) + "\nRPRT 0\n";
            if (line == "+S")
                return "stop:\nRPRT 0\n";
            return "RPRT -4\n";
        });
        RotatorConnection rotator;
        rotator.configure(settingsFor(server.address(), RotatorSettings::Range::From0To360));
        QSignalSpy turning(&rotator, &RotatorConnection::turning);
        rotator.turnTo(90);
        rotator.turnTo(120);
        QVERIFY(turning.wait(3000));
        QCOMPARE(server.lines.mid(0, 2), (QList<QByteArray>{"+p", "+P 120.00 0.00"}));
        QCOMPARE(turning.size(), 1);
        rotator.stopReading();
        QTest::qWait(300);
        server.lines.clear();
        rotator.readPosition(); // in flight while the turn waits
        rotator.turnTo(200);
        rotator.stop();
        QTRY_COMPARE_WITH_TIMEOUT(server.lines, (QList<QByteArray>{"+p", "+S"}), 3000);
        QTest::qWait(300);
        QCOMPARE(server.lines.count("+S"), 1);
        QVERIFY(!server.lines.contains("+P 200.00 0.00"));
    }
};

QTEST_GUILESS_MAIN(TestRotatorConnection)
#include "tst_rotator_connection.moc"
