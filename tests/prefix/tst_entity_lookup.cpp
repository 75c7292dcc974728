// The best entity for a call from the shipped cty.dat, by the rules careful loggers use, and the
// beam heading and distance to it from a home locator.

#include "prefix/cty_data.h"
#include "prefix/entity_lookup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestEntityLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<entity::Lookup> m_lookup;

private slots:
    void initTestCase();
    void bestEntity_data();
    void bestEntity();
    void noEntity_data();
    void noEntity();
    void overridesOfTheDecidingAlias();
    void entityOfARecord_data();
    void entityOfARecord();
    void cacheReadsTheFileAgainWhenItChanges();
    void headingFromHome_data();
    void headingFromHome();
    void statusLine();
};

void TestEntityLookup::initTestCase()
{
    cty::ParseResult parsed = cty::readFile(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"));
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    m_lookup = std::make_unique<entity::Lookup>(std::move(*parsed.data));
}

void TestEntityLookup::bestEntity_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("lookedUp");
    QTest::addColumn<QString>("matchedBy");
    QTest::addColumn<int>("cq");
    QTest::addColumn<int>("itu");
    QTest::addColumn<QString>("continent");

    const auto row = [](const char* name, const char* call, const char* entity, const char* lookedUp,
                        const char* matchedBy, int cq, int itu, const char* continent) {
        QTest::newRow(name) << QString::fromLatin1(call) << QString::fromLatin1(entity) << QString::fromLatin1(lookedUp)
                            << QString::fromLatin1(matchedBy) << cq << itu << QString::fromLatin1(continent);
    };
    row("plain call", "DL1ABC", "Fed. Rep. of Germany", "DL1ABC", "DL", 14, 28, "EU");
    row("lower case and blanks", "  dl1abc ", "Fed. Rep. of Germany", "DL1ABC", "DL", 14, 28, "EU");
    row("bare prefix", "DL", "Fed. Rep. of Germany", "DL", "DL", 14, 28, "EU");
    row("lighthouse is no Norway", "DL1ABC/LH", "Fed. Rep. of Germany", "DL1ABC", "DL", 14, 28, "EU");
    row("portable", "EA8ABC/P", "Canary Islands", "EA8ABC", "EA8", 33, 36, "AF");
    row("mobile", "EA8ABC/M", "Canary Islands", "EA8ABC", "EA8", 33, 36, "AF");
    row("low power", "DL1ABC/QRP", "Fed. Rep. of Germany", "DL1ABC", "DL", 14, 28, "EU");
    row("second operator", "ON4ABC/A", "Belgium", "ON4ABC", "ON", 14, 27, "EU");
    row("prefix before", "KH6/W1ABC", "Hawaii", "KH6", "KH6", 31, 61, "OC");
    row("prefix after", "W1ABC/KH6", "Hawaii", "KH6", "KH6", 31, 61, "OC");
    row("country prefix before", "DL/EA8ABC", "Fed. Rep. of Germany", "DL", "DL", 14, 28, "EU");
    row("prefix and portable", "F/ON4ABC/P", "France", "F", "F", 14, 27, "EU");
    row("call area digit", "W1ABC/4", "United States of America", "W4ABC", "W", 5, 8, "NA");
    row("call area into Asia", "UA3ABC/9", "Asiatic Russia", "UA9ABC", "UA9", 17, 30, "AS");
    row("European Russia", "UA3ABC", "European Russia", "UA3ABC", "U", 16, 29, "EU");
    row("zone override of a prefix", "VE3ABC", "Canada", "VE3ABC", "VE3", 4, 4, "NA");
    row("Guantanamo two letters", "KG4AB", "Guantanamo Bay", "KG4AB", "KG4", 8, 11, "NA");
    row("KG4 one letter", "KG4A", "United States of America", "KG4A", "K", 5, 8, "NA");
    row("KG4 three letters", "KG4ABC", "United States of America", "KG4ABC", "K", 5, 8, "NA");
    row("KG4 as a location", "KG4/W1ABC", "Guantanamo Bay", "KG4", "KG4", 8, 11, "NA");
    row("exact call, entity without prefix", "3D2CR", "Conway Reef", "3D2CR", "=3D2CR", 32, 56, "OC");
    row("exact call with its suffix", "3D2AG/P", "Rotuma Island", "3D2AG/P", "=3D2AG/P", 32, 56, "OC");
    row("exact call at sea", "N2NL/MM", "United States of America", "N2NL/MM", "=N2NL/MM", 7, 8, "NA");
    row("exact call under another prefix", "W1AW/KG4", "Guantanamo Bay", "W1AW/KG4", "=W1AW/KG4", 8, 11, "NA");
    row("shared prefix VP2E", "VP2EAB", "Anguilla", "VP2EAB", "VP2E", 8, 11, "NA");
    row("shared prefix VP2M", "VP2MAB", "Montserrat", "VP2MAB", "VP2M", 8, 11, "NA");
    row("designation is another's prefix", "CE9AA", "South Shetland Islands", "CE9AA", "CE9", 13, 73, "SA");
    row("no DXCC entity of its own", "IT9ABC", "Sicily", "IT9ABC", "IT9", 15, 28, "EU");
}

void TestEntityLookup::bestEntity()
{
    QFETCH(QString, call);
    const entity::Match match = m_lookup->find(call);
    QVERIFY2(match.found(), qPrintable(entity::describe(match, std::nullopt)));
    QTEST(match.entity->name, "entity");
    QTEST(match.lookedUp, "lookedUp");
    QTEST(match.matchedBy, "matchedBy");
    QTEST(match.cqZone, "cq");
    QTEST(match.ituZone, "itu");
    QTEST(match.continent, "continent");
}

void TestEntityLookup::noEntity_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<entity::Outcome>("outcome");
    QTest::addColumn<QString>("text");

    QTest::newRow("maritime mobile") << QStringLiteral("W1ABC/MM") << entity::Outcome::MobileAtSea
                                     << QStringLiteral("W1ABC/MM: maritime mobile, in no DXCC entity");
    QTest::newRow("aeronautical mobile") << QStringLiteral("dl1abc/am") << entity::Outcome::MobileInTheAir
                                         << QStringLiteral("DL1ABC/AM: aeronautical mobile, in no DXCC entity");
    QTest::newRow("unassigned prefix") << QStringLiteral("Q1ABC") << entity::Outcome::NoEntity
                                       << QStringLiteral("Q1ABC: no entity in cty.dat has this prefix");
    QTest::newRow("not a call") << QStringLiteral("DL-1") << entity::Outcome::NotACall
                                << QStringLiteral("DL-1: not a call sign");
    QTest::newRow("empty") << QString() << entity::Outcome::NotACall << QStringLiteral(": not a call sign");
    QTest::newRow("only a stroke") << QStringLiteral("/") << entity::Outcome::NotACall
                                   << QStringLiteral("/: not a call sign");
}

void TestEntityLookup::noEntity()
{
    QFETCH(QString, call);
    const entity::Match match = m_lookup->find(call);
    QVERIFY(!match.found());
    QVERIFY(match.entity == nullptr);
    QTEST(match.outcome, "outcome");
    QTEST(entity::describe(match, std::nullopt), "text");
}

void TestEntityLookup::overridesOfTheDecidingAlias()
{
    const char text[] = "Testland:  14:  28:  EU:   51.00:   -10.00:    -1.0:  TL:\n"
                        "    TL,TL9(3)[5]<-20.5/45.25>{AF}~-3.5~,=TL1X[7];\n";
    cty::ParseResult parsed = cty::parse(QString::fromLatin1(text));
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    const entity::Lookup small(std::move(*parsed.data));

    const entity::Match plain = small.find(QStringLiteral("TL1AB"));
    QCOMPARE(plain.cqZone, 14);
    QCOMPARE(plain.utcOffset, 1.0);
    QCOMPARE(plain.longitude, -10.0);

    const entity::Match over = small.find(QStringLiteral("TL9AB"));
    QCOMPARE(over.cqZone, 3);
    QCOMPARE(over.ituZone, 5);
    QCOMPARE(over.latitude, -20.5);
    QCOMPARE(over.longitude, 45.25);
    QCOMPARE(over.continent, QStringLiteral("AF"));
    QCOMPARE(over.utcOffset, 3.5);

    const entity::Match exact = small.find(QStringLiteral("TL1X"));
    QCOMPARE(exact.matchedBy, QStringLiteral("=TL1X"));
    QCOMPARE(exact.cqZone, 14);
    QCOMPARE(exact.ituZone, 7);
}

void TestEntityLookup::entityOfARecord_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("dxcc");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<int>("cq");

    // Prefix and DXCC columns as country.txt holds them.
    QTest::newRow("own prefix") << "DL"
                                << "DL"
                                << "Fed. Rep. of Germany" << 14;
    QTest::newRow("prefix with a zone of its own") << "AA0"
                                                   << "K"
                                                   << "United States of America" << 4;
    QTest::newRow("entity of exact calls") << "3D2/C"
                                           << "3D2/C"
                                           << "Conway Reef" << 32;
    QTest::newRow("designation is another's prefix") << "CE9"
                                                     << "VP8/H"
                                                     << "South Shetland Islands" << 13;
    QTest::newRow("no DXCC entity") << "IT9"
                                    << "*IT9"
                                    << "Sicily" << 15;
    QTest::newRow("a line the user added") << "DL0XYZ"
                                           << "DL"
                                           << "Fed. Rep. of Germany" << 14;
    QTest::newRow("unknown designation") << "EA8XYZ"
                                         << "ZZZ"
                                         << "Canary Islands" << 33;
}

void TestEntityLookup::entityOfARecord()
{
    QFETCH(QString, prefix);
    QFETCH(QString, dxcc);
    const entity::Match match = m_lookup->forRecord(prefix, dxcc);
    QVERIFY(match.found());
    QTEST(match.entity->name, "entity");
    QTEST(match.cqZone, "cq");
}

void TestEntityLookup::cacheReadsTheFileAgainWhenItChanges()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cty.dat"));
    entity::LookupCache cache;
    QString error;
    QVERIFY(!cache.get(path, &error));
    QCOMPARE(error, path + QStringLiteral(": no such file"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Testland:  14:  28:  EU:  51.00:  -10.00:  -1.0:  TL:\n    TL;\n");
    file.close();
    const entity::Lookup* first = cache.get(path, &error);
    QVERIFY(first);
    QVERIFY(error.isEmpty());
    QVERIFY(first->find(QStringLiteral("TL1AB")).found());
    QCOMPARE(cache.get(path), first);

    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Otherland:  15:  28:  EU:  51.00:  -10.00:  -1.0:  OL:\n    OL,TL;\n");
    file.close();
    const entity::Lookup* second = cache.get(path);
    QVERIFY(second);
    QCOMPARE(second->find(QStringLiteral("TL1AB")).entity->name, QStringLiteral("Otherland"));
}

void TestEntityLookup::headingFromHome_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("kilometres");
    QTest::addColumn<int>("azimuth");

    // Great-circle figures worked out by hand on the map's sphere (6366.2 km) between subsquare
    // centres, truncated as the map does.
    QTest::newRow("Germany from Brussels")
        << QStringLiteral("DL1ABC") << QStringLiteral("jo20") << QStringLiteral("JO51AA") << 362 << 78;
    QTest::newRow("USA from Brussels") << QStringLiteral("W1ABC") << QStringLiteral("JO20") << QStringLiteral("EM47BO")
                                       << 7305 << 300;
    QTest::newRow("Hawaii from six characters")
        << QStringLiteral("KH6/W1ABC") << QStringLiteral("FN31pr") << QStringLiteral("BL11GC") << 8037 << 282;
}

void TestEntityLookup::headingFromHome()
{
    QFETCH(QString, call);
    QFETCH(QString, home);
    const entity::Match match = m_lookup->find(call);
    QVERIFY(match.found());
    const std::optional<entity::Heading> heading = entity::headingFrom(home, match.longitude, match.latitude);
    QVERIFY(heading);
    QCOMPARE(heading->home, home.toUpper());
    QTEST(heading->target, "target");
    QTEST(int(heading->kilometres), "kilometres");
    QTEST(heading->azimuth, "azimuth");
    QCOMPARE(heading->longPath.azimuth, (heading->azimuth + 180) % 360);
    QCOMPARE(heading->kilometres + heading->longPath.kilometres, 40000);

    QVERIFY(!entity::headingFrom(QStringLiteral("J2"), match.longitude, match.latitude));
    QVERIFY(!entity::headingFrom(QString(), match.longitude, match.latitude));
    QVERIFY(!entity::headingFrom(QStringLiteral("ZZ99"), match.longitude, match.latitude));
}

void TestEntityLookup::statusLine()
{
    const entity::Match match = m_lookup->find(QStringLiteral("DL1ABC"));
    QCOMPARE(entity::describe(match, std::nullopt),
             QStringLiteral("DL1ABC: Fed. Rep. of Germany (DL) \u00b7 EU \u00b7 CQ 14 \u00b7 ITU 28 \u00b7 UTC+1"));
    QCOMPARE(entity::describe(match, entity::headingFrom(QStringLiteral("JO20"), match.longitude, match.latitude)),
             QStringLiteral("DL1ABC: Fed. Rep. of Germany (DL) \u00b7 EU \u00b7 CQ 14 \u00b7 ITU 28 \u00b7 UTC+1 "
                            "\u00b7 78\u00b0 (LP 258\u00b0) \u00b7 362 km from JO20"));
    const entity::Match sicily = m_lookup->find(QStringLiteral("IT9ABC"));
    QVERIFY(entity::describe(sicily, std::nullopt).startsWith(QStringLiteral("IT9ABC: Sicily (*IT9) ")));
    QCOMPARE(cty::utcOffsetText(-10), QStringLiteral("UTC-10"));
    QCOMPARE(cty::utcOffsetText(5.75), QStringLiteral("UTC+5:45"));
    QCOMPARE(cty::utcOffsetText(0), QStringLiteral("UTC"));
}

QTEST_GUILESS_MAIN(TestEntityLookup)
#include "tst_entity_lookup.moc"
