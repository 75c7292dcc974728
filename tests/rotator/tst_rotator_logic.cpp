// The rotator's arithmetic and texts: which position points the antenna at a bearing within the
// rotator's range, the stored settings, the address text, and how rotctld's answers are read.
#include "common/settings_store.h"
#include "rotator/azimuth_range.h"
#include "rotator/rotator_settings.h"
#include "rotator/rotctld_reply.h"

#include <QTest>

#include <cmath>

// Makes the range known to Qt's meta-type system, which the test table needs for a column of this
// type.
Q_DECLARE_METATYPE(AzimuthRange)

class TestRotatorLogic : public QObject {
    Q_OBJECT

private slots:
    // The rows pin down one rule: of the positions bearing + k × 360 that lie within the range,
    // the one nearest to the current position is taken, and there is none if no such position
    // exists.
    void positionFor_data()
    {
        QTest::addColumn<double>("bearing");
        QTest::addColumn<double>("current");
        QTest::addColumn<AzimuthRange>("range");
        QTest::addColumn<double>("expected"); // nan: no position
        const AzimuthRange full{0, 360}, half{-180, 180}, overlap{0, 450}, dummy{-180, 450}, partial{0, 270};
        // NaN marks "no position" because every ordinary number, 0 and negatives included, could
        // be a real expected position.
        const double none = std::nan("");
        QTest::newRow("0-360: 292 from 0") << 292.0 << 0.0 << full << 292.0;
        // Both 0 and 360 point north; from 350 they are 350 and 10 degrees away, so 360 wins.
        QTest::newRow("0-360: north from 350 is 360, not back to 0") << 0.0 << 350.0 << full << 360.0;
        QTest::newRow("0-360: north from 10 is 0") << 0.0 << 10.0 << full << 0.0;
        // 292 is past the upper end, so a full turn is taken off: 292 - 360 = -68.
        QTest::newRow("-180-180: 292 is -68") << 292.0 << 0.0 << half << -68.0;
        QTest::newRow("-180-180: 112 stays 112") << 112.0 << 0.0 << half << 112.0;
        QTest::newRow("-180-180: south from -170 is -180") << 180.0 << -170.0 << half << -180.0;
        QTest::newRow("-180-180: south from 170 is 180") << 180.0 << 170.0 << half << 180.0;
        // 60 and 60 + 360 = 420 are both in range; from 400 they are 340 and 20 degrees away.
        QTest::newRow("0-450: 60 from 400 takes the overlap, 420") << 60.0 << 400.0 << overlap << 420.0;
        QTest::newRow("0-450: 60 from 200 turns back, 60") << 60.0 << 200.0 << overlap << 60.0;
        // The second position would be 460, past the end at 450, so the long way back is the only
        // one.
        QTest::newRow("0-450: 100 from 420 turns back, 100") << 100.0 << 420.0 << overlap << 100.0;
        // 80 is 220 degrees away and 440 only 140, so the antenna goes on into the overlap.
        QTest::newRow("0-450: 80 from 300 turns on, 440") << 80.0 << 300.0 << overlap << 440.0;
        QTest::newRow("0-450: 300 has one position") << 300.0 << 440.0 << overlap << 300.0;
        // Both -10 and 350 are in this range; -10 is 10 degrees from 0.
        QTest::newRow("-180-450: 350 from 0 is -10") << 350.0 << 0.0 << dummy << -10.0;
        QTest::newRow("-180-450: 10 from 300 is 370") << 10.0 << 300.0 << dummy << 370.0;
        // More than one turn may have to come off: 652 - 720 = -68.
        QTest::newRow("bearing beyond a turn folds") << 652.0 << 0.0 << half << -68.0;
        QTest::newRow("negative bearing folds") << -68.0 << 0.0 << full << 292.0;
        // Neither 300 nor 300 - 360 = -60 lies within 0 to 270.
        QTest::newRow("0-270: 300 cannot be reached") << 300.0 << 0.0 << partial << none;
        // The ends belong to the range.
        QTest::newRow("0-270: 270 is its end") << 270.0 << 0.0 << partial << 270.0;
        // -180 and 180 are both 180 degrees from 0, so distance alone cannot decide.
        QTest::newRow("tie: the lower") << 180.0 << 0.0 << AzimuthRange{-180, 180} << -180.0;
        // A range without width gives no position, even though the bearing 10 equals both of its
        // ends.
        QTest::newRow("implausible range") << 10.0 << 0.0 << AzimuthRange{10, 10} << none;
        QTest::newRow("not a number") << std::nan("") << 0.0 << full << none;
    }
    void positionFor()
    {
        QFETCH(double, bearing);
        QFETCH(double, current);
        QFETCH(AzimuthRange, range);
        QFETCH(double, expected);
        const std::optional<double> position = azimuth::positionFor(bearing, current, range);
        // NaN is unequal to everything, itself included, so it has to be asked for with isnan.
        if (std::isnan(expected)) {
            QVERIFY2(!position, qPrintable(QString::number(position.value_or(0))));
        } else {
            // A failed QVERIFY leaves the function, so the dereference below is reached only with
            // a value.
            QVERIFY(position);
            QCOMPARE(*position, expected);
            // QCOMPARE allows doubles a tiny difference; this also makes sure that the position
            // has not slipped past an end of the range.
            QVERIFY(range.contains(*position));
        }
    }

    void texts_data()
    {
        QTest::addColumn<double>("bearing");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 292.0 << QStringLiteral("292°");
        QTest::newRow("rounded") << 111.6 << QStringLiteral("112°");
        // Rounding comes before folding: 359.6 becomes 360, which is shown as 0 and not as 360.
        QTest::newRow("almost north") << 359.6 << QStringLiteral("0°");
        QTest::newRow("negative position") << -68.0 << QStringLiteral("292°");
        QTest::newRow("overlap position") << 420.0 << QStringLiteral("60°");
    }
    void texts()
    {
        QFETCH(double, bearing);
        QFETCH(QString, text);
        QCOMPARE(azimuth::degreesText(bearing), text);
    }

    void rangeText()
    {
        QCOMPARE((AzimuthRange{-180, 180}).text(), QStringLiteral("\u2212180\u2026180"));
        QCOMPARE((AzimuthRange{0, 450}).text(), QStringLiteral("0\u2026450"));
    }

    // Rows marked invalid carry an empty host and port 0 only as fillers; the test does not
    // compare them.
    void parseAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host and port") << "127.0.0.1:4533" << true << "127.0.0.1" << 4533;
        // Blanks around the address are dropped, while one inside it makes the address invalid.
        QTest::newRow("name and port") << " shack.local:4600 " << true << "shack.local" << 4600;
        // Without a port, 4533 is used.
        QTest::newRow("host alone") << "localhost" << true << "localhost" << 4533;
        QTest::newRow("v6 in brackets") << "[::1]:4534" << true << "::1" << 4534;
        // Without brackets the whole text is the host: the last colon does not start a port here.
        QTest::newRow("v6 bare") << "::1" << true << "::1" << 4533;
        QTest::newRow("empty") << "" << false << "" << 0;
        QTest::newRow("no host") << ":4533" << false << "" << 0;
        // A colon promises a port, so the default does not step in when nothing follows it.
        QTest::newRow("no port after colon") << "localhost:" << false << "" << 0;
        QTest::newRow("port zero") << "localhost:0" << false << "" << 0;
        // One more than 65535, the highest port number.
        QTest::newRow("port too large") << "localhost:65536" << false << "" << 0;
        QTest::newRow("port not a number") << "localhost:abc" << false << "" << 0;
        QTest::newRow("blank inside") << "local host:4533" << false << "" << 0;
        QTest::newRow("unclosed bracket") << "[::1:4533" << false << "" << 0;
    }
    void parseAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, host);
        QFETCH(int, port);
        const auto address = rotatorsettings::parseAddress(text);
        QCOMPARE(bool(address), valid);
        if (address) {
            QCOMPARE(address->host, host);
            // Cast because QCOMPARE wants both sides of the same type and the column holds an int.
            QCOMPARE(int(address->port), port);
        }
    }

    // What the dialog writes is what the program reads back, in the section and keys a script sets.
    void settingsRoundTrip()
    {
        MemorySettingsStore store;
        QVERIFY(!RotatorSettings::load(store).isSetUp());
        RotatorSettings settings;
        settings.host = QStringLiteral("::1");
        settings.port = 4600;
        settings.range = RotatorSettings::Range::From0To450;
        settings.beamWidth = 45;
        settings.park = 180;
        QVERIFY(settings.save(store));
        // A host with colons is stored in brackets, so that the port can be told from it when it
        // is read back.
        QCOMPARE(store.values.value(MemorySettingsStore::id("Kestrava", "Rotator", "Address")),
                 QStringLiteral("[::1]:4600"));
        QCOMPARE(store.values.value(MemorySettingsStore::id("Kestrava", "Rotator", "Range")), QStringLiteral("0-450"));
        const RotatorSettings back = RotatorSettings::load(store);
        QCOMPARE(back.address(), QStringLiteral("[::1]:4600"));
        QVERIFY(back.range == RotatorSettings::Range::From0To450);
        QCOMPARE(back.beamWidth, 45);
        // -1 stands for a missing value, so a lost park position cannot pass as 180.
        QCOMPARE(back.park.value_or(-1), 180.0);
        QCOMPARE(back.fixedRange().value_or(AzimuthRange{}), (AzimuthRange{0, 450}));
    }

    // Values a hand or a script wrote wrongly fall back to the defaults, never to a half-read value.
    void settingsDamaged()
    {
        MemorySettingsStore store;
        const auto set = [&store](const char* key, const QString& value) {
            store.values.insert(MemorySettingsStore::id("Kestrava", "Rotator", QLatin1String(key)), value);
        };
        set("Address", QStringLiteral("shack:99999"));
        set("Range", QStringLiteral("0-720"));
        set("BeamWidth", QStringLiteral("0"));
        set("Park", QStringLiteral("north"));
        set("Tolerance", QStringLiteral("-3"));
        const RotatorSettings settings = RotatorSettings::load(store);
        // 99999 is no port, and the whole address is dropped with it: shack is not kept with the
        // default port.
        QVERIFY(!settings.isSetUp());
        QVERIFY(settings.range == RotatorSettings::Range::FromRotator);
        QCOMPARE(settings.beamWidth, RotatorSettings::DefaultBeamWidth);
        // An unreadable park position is left unset rather than becoming 0, which would be a real
        // position.
        QVERIFY(!settings.park);
        QCOMPARE(settings.tolerance, RotatorSettings::DefaultTolerance);
    }

    // An answer is complete at its RPRT line. The columns give the bytes received, the number of
    // complete answers, the bytes that must stay for the next read, and whether the input is
    // refused.
    void takeReplies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("replies");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<bool>("fault");
        QTest::newRow("position") << QByteArray("get_pos:\nAzimuth: 292.00\nElevation: 0.00\nRPRT 0\n") << 1
                                  << QByteArray() << false;
        // RPRT -1 reports a failed command but still ends a well-formed answer, so it counts and
        // is no fault.
        QTest::newRow("two answers and a part") << QByteArray("stop:\nRPRT 0\nset_pos: 1 0\nRPRT -1\nget_pos:\nAzi")
                                                << 2 << QByteArray("get_pos:\nAzi") << false;
        QTest::newRow("CR LF") << QByteArray("park:\r\nRPRT 0\r\n") << 1 << QByteArray() << false;
        // The report line has no line end yet, so the earlier park: line stays in the buffer with
        // it.
        QTest::newRow("half a report") << QByteArray("park:\nRPRT") << 0 << QByteArray("park:\nRPRT") << false;
        QTest::newRow("report without number") << QByteArray("park:\nRPRT x\n") << 0 << QByteArray() << true;
        // The length is given, so the array holds exactly these four bytes.
        QTest::newRow("binary") << QByteArray("\x01\x02\xff\n", 4) << 0 << QByteArray() << true;
        // One byte over the limit and no line end: input that never ends a line is refused instead
        // of being collected.
        QTest::newRow("endless line") << QByteArray(rotctld::MaxLineBytes + 1, 'a') << 0 << QByteArray() << true;
        // Each line is short, but no RPRT comes within the permitted number of lines.
        QTest::newRow("endless answer") << QByteArray("x\n").repeated(rotctld::MaxReplyLines + 1) << 0 << QByteArray()
                                        << true;
    }
    void takeReplies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, replies);
        QFETCH(QByteArray, left);
        QFETCH(bool, fault);
        QString error;
        // The complete answers are taken out of bytes itself, so afterwards it holds only the
        // rest.
        const QList<rotctld::Reply> taken = rotctld::takeReplies(bytes, error);
        QCOMPARE(taken.size(), replies);
        QCOMPARE(!error.isEmpty(), fault);
        // After a fault the remaining bytes are not compared.
        if (!fault)
            QCOMPARE(bytes, left);
    }

    void readAnswers()
    {
        QByteArray bytes("get_pos:\nAzimuth: -68.50\nElevation: 0.00\nRPRT 0\n"
                         "dump_state:\nMinimum Azimuth: 0.000000\nMaximum Azimuth: 450.000000\nRPRT 0\n"
                         "dump_caps:\nMin Azimuth:\t\t-180.00\nMax Azimuth:\t\t180.00\nRPRT 0\n"
                         "dump_state:\nMinimum Azimuth: 10\nMaximum Azimuth: 10\nRPRT 0\n"
                         "get_pos:\nAzimuth: north\nRPRT 0\n");
        QString error;
        const QList<rotctld::Reply> replies = rotctld::takeReplies(bytes, error);
        // Checked first, because the at() calls below need all five answers.
        QCOMPARE(replies.size(), 5);
        QCOMPARE(rotctld::azimuthOf(replies.at(0)).value_or(0), -68.5);
        // The limits are found under both spellings, "Minimum Azimuth" here and "Min Azimuth"
        // followed by tabs in the next answer.
        QCOMPARE(rotctld::rangeOf(replies.at(1)).value_or(AzimuthRange{}), (AzimuthRange{0, 450}));
        QCOMPARE(rotctld::rangeOf(replies.at(2)).value_or(AzimuthRange{}), (AzimuthRange{-180, 180}));
        // Equal ends make no usable range, in line with the "implausible range" row above.
        QVERIFY(!rotctld::rangeOf(replies.at(3)));
        // The answer is complete and so no fault for takeReplies; only reading the number from it
        // fails.
        QVERIFY(!rotctld::azimuthOf(replies.at(4)));
        QCOMPARE(rotctld::errorText(-1), QStringLiteral("RPRT -1 (invalid parameter)"));
        QCOMPARE(rotctld::errorText(-99), QStringLiteral("RPRT -99 (unknown error)"));
    }
};

// Nothing here needs a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRotatorLogic)
#include "tst_rotator_logic.moc"
