// The best entity for a call from the shipped cty.dat, by the rules careful loggers use, and the
// beam heading and distance to it from a home locator.

#include "prefix/cty_data.h"
#include "prefix/entity_lookup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Asks one entity::Lookup, built from the shipped cty.dat, which entity a call, a search key or a
// country record belongs to, and compares the answers: entity, deciding alias, zones, outcome and
// text. initTestCase fills m_lookup before the other slots run, and QtTest runs none of them if it
// fails, so they use the pointer without testing it. They only read it, so their order does not
// matter. The slots on overrides and on the cache use small texts of their own. The position of a
// match goes on to headingFrom, and describe joins match and heading into the status line.
class TestEntityLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<entity::Lookup> m_lookup;

private slots:
    void initTestCase();
    void bestEntity_data();
    void bestEntity();
    void compoundCallRules_data();
    void compoundCallRules();
    void searchKeyOfTheFinder_data();
    void searchKeyOfTheFinder();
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

// lookedUp is the text that was matched after suffixes and the other part were dealt with;
// matchedBy is the alias that decided, with a leading '=' for an exact call.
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
    // LH also begins Norwegian calls, so taken as a place it would move the station to Norway; as
    // an operating suffix it is dropped.
    row("lighthouse is no Norway", "DL1ABC/LH", "Fed. Rep. of Germany", "DL1ABC", "DL", 14, 28, "EU");
    row("portable", "EA8ABC/P", "Canary Islands", "EA8ABC", "EA8", 33, 36, "AF");
    // M alone is a place prefix of England, as in M/EA0AA further down. After a call it means
    // mobile and leaves the entity alone.
    row("mobile", "EA8ABC/M", "Canary Islands", "EA8ABC", "EA8", 33, 36, "AF");
    row("low power", "DL1ABC/QRP", "Fed. Rep. of Germany", "DL1ABC", "DL", 14, 28, "EU");
    row("second operator", "ON4ABC/A", "Belgium", "ON4ABC", "ON", 14, 27, "EU");
    row("prefix before", "KH6/W1ABC", "Hawaii", "KH6", "KH6", 31, 61, "OC");
    row("prefix after", "W1ABC/KH6", "Hawaii", "KH6", "KH6", 31, 61, "OC");
    row("country prefix before", "DL/EA8ABC", "Fed. Rep. of Germany", "DL", "DL", 14, 28, "EU");
    row("prefix and portable", "F/ON4ABC/P", "France", "F", "F", 14, 27, "EU");
    // The lone digit replaces the one in the call: W1ABC/4 is looked up as W4ABC, where the alias
    // W decides.
    row("call area digit", "W1ABC/4", "United States of America", "W4ABC", "W", 5, 8, "NA");
    // The same swap changes the entity here: UA9ABC meets the alias UA9, whereas plain UA3ABC in
    // the next row is decided by U.
    row("call area into Asia", "UA3ABC/9", "Asiatic Russia", "UA9ABC", "UA9", 17, 30, "AS");
    row("European Russia", "UA3ABC", "European Russia", "UA3ABC", "U", 16, 29, "EU");
    row("zone override of a prefix", "VE3ABC", "Canada", "VE3ABC", "VE3", 4, 4, "NA");
    // As the start of a call KG4 means Guantanamo with two letters after it; with one or three
    // letters the alias KG4 is passed over and K decides. Alone, as a location, KG4 counts as it
    // stands.
    row("Guantanamo two letters", "KG4AB", "Guantanamo Bay", "KG4AB", "KG4", 8, 11, "NA");
    row("KG4 one letter", "KG4A", "United States of America", "KG4A", "K", 5, 8, "NA");
    row("KG4 three letters", "KG4ABC", "United States of America", "KG4ABC", "K", 5, 8, "NA");
    row("KG4 as a location", "KG4/W1ABC", "Guantanamo Bay", "KG4", "KG4", 8, 11, "NA");
    // Conway Reef is reached through exact calls: its designation 3D2/C is no prefix that a call
    // could begin with.
    row("exact call, entity without prefix", "3D2CR", "Conway Reef", "3D2CR", "=3D2CR", 32, 56, "OC");
    // The call is sought whole before its suffix is taken off, so the listed 3D2AG/P decides and
    // lookedUp keeps the /P.
    row("exact call with its suffix", "3D2AG/P", "Rotuma Island", "3D2AG/P", "=3D2AG/P", 32, 56, "OC");
    // An exact alias comes before the rule that /MM lies in no entity; W1ABC/MM, which has no such
    // alias, gets no entity in noEntity_data.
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
    // describe gives the reason when nothing was found, and leaving the slot here keeps
    // match.entity from being dereferenced as null below.
    QVERIFY2(match.found(), qPrintable(entity::describe(match, std::nullopt)));
    QTEST(match.entity->name, "entity");
    QTEST(match.lookedUp, "lookedUp");
    QTEST(match.matchedBy, "matchedBy");
    QTEST(match.cqZone, "cq");
    QTEST(match.ituZone, "itu");
    QTEST(match.continent, "continent");
}

// The rules for compound calls (entity_lookup.h), one row a case, each from where it was found:
// the call-sign cases of other loggers' public test suites run on the same cty.dat (pyhamtools'
// test_callinfo.py, Tlf's test_getctydata.c, the DJ1YFK dxcc test calls as listed with its PHP port
// AndreasK79/dxcc-lookup, KLog's tests/tst_callsign/tst_callsign.cpp, whose calls it takes apart into
// host and home prefix and marks valid or not, each row here naming the entity of its host part or
// of an exact call of cty.dat), and calls operators reported answered wrongly ("reported"). An empty
// entity is no entity: `how` then holds the reason.
void TestEntityLookup::compoundCallRules_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<bool>("ambiguous");
    QTest::addColumn<QString>("how");

    const auto row = [](const char* source, const char* call, const char* entity, bool ambiguous, const char* how) {
        QTest::addRow("%s: %s", source, call)
            << QString::fromLatin1(call) << QString::fromLatin1(entity) << ambiguous << QString::fromLatin1(how);
    };
    const char* const germany = "Fed. Rep. of Germany";
    const char* const czech = "Czech Republic";
    const char* const usa = "United States of America";
    const char* const noCall = "not a call sign";

    // Rule 2: exact calls, whole and without their operating suffixes.
    row("pyhamtools", "VK9DLX/NOT", "Lord Howe Island", false, "=VK9DLX");
    row("DJ1YFK", "KH0CW", usa, false, "=KH0CW");
    row("Tlf", "ET3AA/YOTA", "Ethiopia", false, "=ET3AA/YOTA");
    row("KLog", "FR/F6KDF/T", "Tromelin Island", false, "=FR/F6KDF/T");
    row("KLog", "VP8/UT1KY", "Antarctica", false, "=VP8/UT1KY");
    row("KLog", "3D20CR", "Conway Reef", false, "=3D20CR");
    row("KLog", "5Z4RT/Y2K", "Kenya", false, "=5Z4RT/Y2K");
    // Rule 3: the shape of a call.
    row("reported", "INVALID", "", false, noCall);
    row("reported", "ABC", "", false, noCall);
    row("reported", "ABC/1", "", false, noCall);
    row("reported", "AB1234", "", false, noCall);
    // The faults differ: ABC has no digit, the 1 of ABC/1 stands outside the call, AB1234 has no
    // letter after its digits, and ABC12AA has three letters before the first one.
    row("reported", "ABC12AA", "", false, noCall);
    row("pyhamtools", "QRM", "", false, noCall);
    row("pyhamtools", "OZ/JO85", "", false, noCall);
    // Club Log lists 7QAA as an exception; cty.dat does not, and without a digit after its prefix
    // it is no amateur call.
    row("pyhamtools", "7QAA", "", false, noCall);
    // A prefix, with or without its call-area digit, is no call.
    for (const char* prefix : {"AM100", "K1", "KB1", "EA", "EA4", "2E3", "E74", "A2", "3D2", "3D20", "IT9"})
        row("KLog", prefix, "", false, noCall);
    // One letter after the digit is enough: XE6A is a call, while EA4 and E74 in the loop above
    // are prefixes.
    row("KLog", "XE6A", "Mexico", false, "prefix XE of XE6A");
    row("KLog", "2E4K", "England", false, "prefix 2E of 2E4K");
    row("KLog", "3D2A", "Fiji", false, "prefix 3D2 of 3D2A");
    row("KLog", "S50K", "Slovenia", false, "prefix S5 of S50K");
    row("KLog", "B7D", "China", false, "prefix B7D of B7D");
    // Digits inside the suffix, as in N44T, H90T and N5BEK, do not spoil the shape of a call.
    row("pyhamtools", "DP44N44T", germany, false, "prefix DP of DP44N44T");
    row("pyhamtools", "8J1H90T", "Japan", false, "prefix 8J of 8J1H90T");
    row("pyhamtools", "TI5N5BEK", "Costa Rica", false, "prefix TI of TI5N5BEK");
    row("DJ1YFK", "2M0SQL/P", "Scotland", false, "prefix 2M of 2M0SQL/P");
    row("DJ1YFK", "SO1FH", "Poland", false, "prefix SO of SO1FH");
    // Rule 4: in no entity.
    row("pyhamtools", "DH1TW/MM", "", false, "maritime mobile, in no DXCC entity");
    row("pyhamtools", "DH1TW/AM", "", false, "aeronautical mobile, in no DXCC entity");
    row("DJ1YFK", "TF/DL2NWK/MM", "", false, "maritime mobile, in no DXCC entity");
    // Rule 5: operating suffixes.
    row("reported", "W8LR/R", usa, false, "prefix W8 of W8LR/R");
    row("DJ1YFK", "W8LR/R", usa, false, "prefix W8 of W8LR/R");
    // A lone R after a call is a suffix here, although Russian calls such as R3A begin with R.
    row("reported", "OK1ABC/R", czech, false, "prefix OK of OK1ABC/R");
    row("reported", "OK1ABC/E", czech, false, "prefix OK of OK1ABC/E");
    row("pyhamtools", "DH1TW/QRPP", germany, false, "prefix DH of DH1TW/QRPP");
    row("pyhamtools", "DH1TW/BCN", germany, false, "prefix DH of DH1TW/BCN");
    row("pyhamtools", "DH1TW/B", germany, false, "prefix DH of DH1TW/B");
    row("pyhamtools", "DH1TW/LH", germany, false, "prefix DH of DH1TW/LH");
    row("pyhamtools", "DH1TW/NOT", germany, false, "prefix DH of DH1TW/NOT");
    row("pyhamtools", "DH1TW/UNI", germany, false, "prefix DH of DH1TW/UNI");
    row("pyhamtools", "DH1TW/BUX", germany, false, "prefix DH of DH1TW/BUX");
    row("reported", "OK1ABC/LGT", czech, false, "prefix OK of OK1ABC/LGT");
    row("pyhamtools", "SV8GXQ/P/QRP", "Greece", false, "prefix SV of SV8GXQ/P/QRP");
    row("Tlf", "LA3BB/QRP", "Norway", false, "prefix LA of LA3BB/QRP");
    row("DJ1YFK", "OZ1ALS/A", "Denmark", false, "prefix OZ of OZ1ALS/A");
    row("DJ1YFK", "K1KW/M", usa, false, "prefix K of K1KW/M");
    row("KLog", "EA4K/P", "Spain", false, "prefix EA of EA4K/P");
    // Rule 6: a lone digit.
    row("pyhamtools", "DH1TW/5", germany, false, "prefix DH of DH1TW/5");
    row("pyhamtools", "7N1PRD/0", "Japan", false, "prefix 7N of 7N1PRD/0");
    row("DJ1YFK", "N6TR/7", usa, false, "prefix N7 of N6TR/7");
    row("DJ1YFK", "RV0AL/0/P", "Asiatic Russia", false, "prefix RV0A of RV0AL/0/P");
    row("Tlf", "K32A/4", usa, false, "prefix K of K32A/4");
    // EA4K/6 becomes EA6K, and the alias EA6 moves the station from Spain to the Balearic Islands.
    row("KLog", "EA4K/6", "Balearic Islands", false, "prefix EA6 of EA4K/6");
    // Rule 7: the part that is a place prefix.
    row("reported", "N1A/VP2M", "Montserrat", false, "prefix VP2M of N1A/VP2M");
    row("reported", "W1X/KH6", "Hawaii", false, "prefix KH6 of W1X/KH6");
    // CE0Y has the shape of a call itself, like XE6A, but it is listed as a prefix, so it is the
    // place and K1A the call.
    row("reported", "K1A/CE0Y", "Easter Island", false, "prefix CE0Y of K1A/CE0Y");
    row("pyhamtools", "HC2AO/DL", germany, false, "prefix DL of HC2AO/DL");
    row("pyhamtools", "DL/HC2AO", germany, false, "prefix DL of DL/HC2AO");
    row("Tlf", "DJ/PA3LM", germany, false, "prefix DJ of DJ/PA3LM");
    row("Tlf", "DJ0LN/PA/P", "Netherlands", false, "prefix PA of DJ0LN/PA/P");
    row("Tlf", "R3A/PA", "Netherlands", false, "prefix PA of R3A/PA");
    row("DJ1YFK", "VE3EY/VP9", "Bermuda", false, "prefix VP9 of VE3EY/VP9");
    row("DJ1YFK", "VP2V/AA7V", "British Virgin Islands", false, "prefix VP2V of VP2V/AA7V");
    row("DJ1YFK", "KZ1H/PP", "Brazil", false, "prefix PP of KZ1H/PP");
    row("DJ1YFK", "TF/DL2NWK/P", "Iceland", false, "prefix TF of TF/DL2NWK/P");
    row("DJ1YFK", "OH/DJ1YFK", "Finland", false, "prefix OH of OH/DJ1YFK");
    // SM3 is not listed: the 3 is a call-area digit and the alias SM decides. In the rows below,
    // 9M6 and 3D2 are listed with their digit.
    row("pyhamtools", "SM3/DH1TW/P", "Sweden", false, "prefix SM of SM3/DH1TW/P");
    row("KLog", "9M6/EA0AA", "East Malaysia", false, "prefix 9M6 of 9M6/EA0AA");
    row("KLog", "M6/EA0AA", "England", false, "prefix M of M6/EA0AA");
    row("KLog", "M/EA0AA", "England", false, "prefix M of M/EA0AA");
    row("KLog", "3D2/EA0AA", "Fiji", false, "prefix 3D2 of 3D2/EA0AA");
    row("KLog", "CO7WT/6Y", "Jamaica", false, "prefix 6Y of CO7WT/6Y");
    // Rule 8: the longest prefix.
    row("DJ1YFK", "VP2MDG", "Montserrat", false, "prefix VP2M of VP2MDG");
    row("DJ1YFK", "VP2EY", "Anguilla", false, "prefix VP2E of VP2EY");
    row("DJ1YFK", "VP2VI", "British Virgin Islands", false, "prefix VP2V of VP2VI");
    row("DJ1YFK", "FT8WW", "Crozet Island", false, "prefix FT8W of FT8WW");
    row("DJ1YFK", "LA1K", "Norway", false, "prefix LA of LA1K");
    // Rule 9: decided by the rules, and said to be ambiguous.
    row("pyhamtools", "9H5A/C6A", "Bahamas", true, "prefix C6 of 9H5A/C6A");
    // Either part could be the call or the place. The same two parts in the other order give
    // Bahamas again, so the choice does not rest on which comes first.
    row("pyhamtools", "C6A/9H5A", "Bahamas", true, "prefix C6 of C6A/9H5A");
    // Swapping the digit gives KH4ABC and so Midway, and the answer is marked ambiguous; UA3ABC/9
    // in the next row changes entity as well and is not.
    row("reported", "KH6ABC/4", "Midway Island", true, "prefix KH4 of KH6ABC/4");
    row("reported", "UA3ABC/9", "Asiatic Russia", false, "prefix UA9 of UA3ABC/9");
    // Both KB1 and EA4 are place prefixes with their call-area digit; KLog takes the first as the host.
    row("KLog", "KB1/EA4K/QRP", usa, true, "prefix K of KB1/EA4K/QRP");
    // Written out because the call is built at run time and row takes C strings. The 120
    // characters must be refused as a call, though they begin like DL1ABC.
    QTest::newRow("reported: DL1ABC 20 times")
        << QStringLiteral("DL1ABC").repeated(20) << QString() << false << QString::fromLatin1(noCall);
}

void TestEntityLookup::compoundCallRules()
{
    QFETCH(QString, call);
    QFETCH(QString, entity);
    QFETCH(QString, how);
    const entity::Match match = m_lookup->find(call);
    // Read with only the aliases that bear on the call (as --lookup reads it), the same answer.
    cty::ParseResult few =
        cty::readFile(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"), nullptr, entity::aliasesBearingOn(call));
    QVERIFY2(few.data, qPrintable(few.error));
    // Without this a filter that kept everything would pass the comparisons below; fewer than a
    // tenth of the aliases may remain.
    QVERIFY(few.data->aliases.size() < m_lookup->data().aliases.size() / 10);
    const entity::Lookup fewLookup(std::move(*few.data));
    const entity::Match same = fewLookup.find(call);
    QCOMPARE(same.outcome, match.outcome);
    // describe puts entity, zones, continent and offset into one text, so the answers can be
    // compared without comparing entity pointers, which belong to two different lookups.
    QCOMPARE(entity::describe(same, std::nullopt), entity::describe(match, std::nullopt));
    QCOMPARE(entity::howFound(same), entity::howFound(match));
    QCOMPARE(same.ambiguous, match.ambiguous);
    if (entity.isEmpty()) {
        QVERIFY2(!match.found(), qPrintable(entity::describe(match, std::nullopt)));
        QCOMPARE(entity::describe(match, std::nullopt), match.call + QStringLiteral(": ") + how);
        QVERIFY(entity::howFound(match).isEmpty());
        return;
    }
    QVERIFY2(match.found(), qPrintable(entity::describe(match, std::nullopt)));
    QCOMPARE(match.entity->name, entity);
    QTEST(match.ambiguous, "ambiguous");
    QCOMPARE(entity::howFound(match), how);
    // The mark on the entity line.
    QCOMPARE(entity::describe(match, std::nullopt).contains(QLatin1String("(ambiguous)")), match.ambiguous);
}

// A search key of the prefix finder may be a prefix alone: it names the entity it is a place prefix
// of, and nothing else (no country because a longer word begins with a prefix).
void TestEntityLookup::searchKeyOfTheFinder_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<entity::Outcome>("outcome");
    QTest::addColumn<QString>("entity");

    // The rows stream plain literals: QtTest turns a const char* into a QString, which is the type
    // of the key and entity columns.
    QTest::newRow("primary prefix") << "dl" << entity::Outcome::Found << "Fed. Rep. of Germany";
    QTest::newRow("listed prefix") << "KH6" << entity::Outcome::Found << "Hawaii";
    QTest::newRow("listed prefix of a call's shape") << "VK9X" << entity::Outcome::Found << "Christmas Island";
    QTest::newRow("prefix and call-area digit") << "SM3" << entity::Outcome::Found << "Sweden";
    QTest::newRow("entity known by exact calls only") << "3D2/C" << entity::Outcome::NotACall << "";
    // VP2 begins VP2E, VP2M and VP2V but is none of them, so no one of the three is picked.
    QTest::newRow("no such prefix") << "VP2" << entity::Outcome::NoEntity << "";
    // As a call ABC is refused for its shape; as a key it might be a prefix, so the outcome is
    // NoEntity and not NotACall.
    QTest::newRow("a word of three letters") << "ABC" << entity::Outcome::NoEntity << "";
    QTest::newRow("a call") << "W1ABC/4" << entity::Outcome::Found << "United States of America";
    QTest::newRow("a longer word") << "INVALID" << entity::Outcome::NotACall << "";
    QTest::newRow("a serial") << "AB1234" << entity::Outcome::NotACall << "";
}

void TestEntityLookup::searchKeyOfTheFinder()
{
    QFETCH(QString, key);
    QFETCH(QString, entity);
    const entity::Match match = m_lookup->findKey(key);
    QTEST(match.outcome, "outcome");
    QCOMPARE(match.found() ? match.entity->name : QString(), entity);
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
    // Q1ABC has the shape of a call and merely lacks a prefix in cty.dat; that is why its outcome
    // differs from that of DL-1 in the next row, which is no call at all.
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
    // TL gives no overrides, TL9 gives all five kinds and =TL1X gives one, so the three finds
    // below cover nothing, everything and a part replaced.
    const char text[] = "Testland:  14:  28:  EU:   51.00:   -10.00:    -1.0:  TL:\n"
                        "    TL,TL9(3)[5]<-20.5/45.25>{AF}~-3.5~,=TL1X[7];\n";
    cty::ParseResult parsed = cty::parse(QString::fromLatin1(text));
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    const entity::Lookup small(std::move(*parsed.data));

    const entity::Match plain = small.find(QStringLiteral("TL1AB"));
    QCOMPARE(plain.cqZone, 14);
    QCOMPARE(plain.utcOffset, 1.0);
    QCOMPARE(plain.longitude, -10.0);

    // TL9AB begins with TL and with TL9; the longer alias decides, and its values replace the
    // header's 14, 28, 51 and so on. The offset ~-3.5~ has its sign turned and becomes 3.5.
    const entity::Match over = small.find(QStringLiteral("TL9AB"));
    QCOMPARE(over.cqZone, 3);
    QCOMPARE(over.ituZone, 5);
    QCOMPARE(over.latitude, -20.5);
    QCOMPARE(over.longitude, 45.25);
    QCOMPARE(over.continent, QStringLiteral("AF"));
    QCOMPARE(over.utcOffset, 3.5);

    // Overrides work field by field: [7] replaces the ITU zone 28, and the CQ zone stays 14 from
    // the header.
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
    // The DXCC column names the entity, the prefix column the alias whose zone counts: K alone has
    // CQ zone 5, AA0 has 4.
    QTest::newRow("prefix with a zone of its own") << "AA0"
                                                   << "K"
                                                   << "United States of America" << 4;
    // 3D2/C is a designation, not a prefix, so the DXCC column is what finds the entity; findKey
    // refuses the same text as no call.
    QTest::newRow("entity of exact calls") << "3D2/C"
                                           << "3D2/C"
                                           << "Conway Reef" << 32;
    QTest::newRow("designation is another's prefix") << "CE9"
                                                     << "VP8/H"
                                                     << "South Shetland Islands" << 13;
    // The record carries the star that the parser takes off the primary prefix, so the star must
    // not hinder the match.
    QTest::newRow("no DXCC entity") << "IT9"
                                    << "*IT9"
                                    << "Sicily" << 15;
    QTest::newRow("a line the user added") << "DL0XYZ"
                                           << "DL"
                                           << "Fed. Rep. of Germany" << 14;
    // No entity is called ZZZ, so the prefix decides alone: EA8XYZ is found through EA8, with zone
    // 33.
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
    // error still held the text of the failed call, so a successful get has to clear it.
    QVERIFY(error.isEmpty());
    QVERIFY(first->find(QStringLiteral("TL1AB")).found());
    // An unchanged file gives the very same lookup back, not an equal one read anew. The error
    // pointer may be left out.
    QCOMPARE(cache.get(path), first);

    QVERIFY(file.open(QIODevice::WriteOnly));
    // The new text is four bytes longer than the first, so the change shows in the file's size
    // even if both writes fall into the same tick of its time stamp.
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
    // Longitude goes before latitude, and both are numbers, so swapping them would compile. The
    // longitude is passed west-positive, as the match holds it.
    const std::optional<entity::Heading> heading = entity::headingFrom(home, match.longitude, match.latitude);
    QVERIFY(heading);
    QCOMPARE(heading->home, home.toUpper());
    // The target is the locator of the entity's position. For Germany, 51 north and 10 east: 190
    // degrees from the antimeridian is field J and square 5, 141 from the south pole is field O
    // and square 1, hence JO51AA.
    QTEST(heading->target, "target");
    QTEST(int(heading->kilometres), "kilometres");
    QTEST(heading->azimuth, "azimuth");
    // The long way round starts in the opposite direction: 78 gives 258, and 300 gives 480, which
    // the remainder brings back to 120.
    QCOMPARE(heading->longPath.azimuth, (heading->azimuth + 180) % 360);
    // 40000 km is the girth of the 6366.2 km sphere, so the two ways add up to it: 362 and 39638.
    QCOMPARE(heading->kilometres + heading->longPath.kilometres, 40000);

    // J2 is too short for a locator, an empty home is none, and ZZ99 lies outside the grid, whose
    // first two letters end at R.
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
    // The star comes back in the text though the primary prefix is kept without it; it marks an
    // entity with dxcc false.
    QVERIFY(entity::describe(sicily, std::nullopt).startsWith(QStringLiteral("IT9ABC: Sicily (*IT9) ")));
    QCOMPARE(cty::utcOffsetText(-10), QStringLiteral("UTC-10"));
    // Three quarters of an hour become minutes, 0.75 times 60 being 45; whole hours show no
    // minutes and zero shows no sign.
    QCOMPARE(cty::utcOffsetText(5.75), QStringLiteral("UTC+5:45"));
    QCOMPARE(cty::utcOffsetText(0), QStringLiteral("UTC"));
}

QTEST_GUILESS_MAIN(TestEntityLookup)
#include "tst_entity_lookup.moc"
