// The search engine's Auto escalation, made in one read of the database, against the same chain
// scanned step by step, one scan of the file per method: the same hits, output, frame caption,
// selected methods and remembered method for a hit of each method, for none, and for the failures
// that end a chain; and what Find gives around the scan (input checks, the key, the messages).
#include "common/text_file.h"
#include "prefix/country_database.h"
#include "prefix/search_engine.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace quorvel;

// Runs a SearchEngine on small country.txt files written to temporary folders and compares its
// results with a slow model built from scanFile and escalationStep. The engine carries its
// escalation count, its remembered method and the state of its hints from one call to the next, so
// the order of calls within a test matters, and the model takes the first two by reference to keep
// pace. Table rows also state each expected result outright, so an engine and a model that go
// wrong together still fail. The declarations here let the enums, the list and the optional travel
// through QTest data tables and comparisons.
Q_DECLARE_METATYPE(quorvel::Field)
Q_DECLARE_METATYPE(quorvel::Method)
Q_DECLARE_METATYPE(std::vector<quorvel::Method>)
Q_DECLARE_METATYPE(std::optional<quorvel::Method>)

namespace {

// One record for each method to find first, with Exact selected and Auto on.
QByteArray fixture(bool ascii)
{
    // The hit counts in the rows depend on exactly these lines, so a new record can change several
    // of them. The last two entries, a bare D after its number and an empty line, put lines that
    // are not full records into each scan.
    QString text;
    for (const QString& line :
         {formatRecord(QStringLiteral("DL"), QStringLiteral("DL"), QStringLiteral("14"), QStringLiteral("Germany")),
          formatRecord(QStringLiteral("DL/P"), QStringLiteral("DL"), QStringLiteral("14"),
                       QStringLiteral("Germany, portable")),
          formatRecord(QStringLiteral("D"), QStringLiteral("D"), QStringLiteral("14"),
                       QStringLiteral("Germany, one letter")),
          formatRecord(QStringLiteral("VK"), QStringLiteral("VK9XQ"), QStringLiteral("29"),
                       ascii ? QStringLiteral("Australia") : QStringLiteral("Austr\u00e4lia")),
          QStringLiteral(" 0000 D"), QString()})
        text += line + QStringLiteral("\r\n");
    // With `ascii` false the a-umlaut becomes two bytes here, so the file holds bytes outside
    // ASCII and a search has to match decoded text rather than single bytes.
    return text.toUtf8();
}

// The chain scanned step by step, one scan of the file per method.
struct Chain {
    Method method = Method::Exact; // the method of the last scan
    ScanResult result;
    // Only the methods Auto chose, in order. The starting method is left out, so the list stays
    // empty when the first scan finds something, fails, or runs with Auto off.
    std::vector<Method> selected;
    // Set only when Auto runs out of steps while a method is still remembered; a hit or an error
    // leaves it empty.
    std::optional<Method> reselected;
};

// `escalationCount` and `remembered` are both input and output: the caller passes the same two
// variables to successive calls, as one engine would keep them between searches. Both start at 0
// for a fresh engine.
Chain stepByStep(const QString& path, Field field, Method method, const QString& key, bool autoSearch,
                 std::int32_t& escalationCount, std::int16_t& remembered)
{
    Chain chain;
    for (;;) {
        chain.method = method;
        chain.result = scanFile(path, field, method, key, remembered);
        if (chain.result.hitCount > 0)
            escalationCount = 0;
        // An error returns with the count as it stands, unlike a hit, which has just set it to 0.
        // The next search then goes on from that step instead of starting the chain again.
        if (chain.result.hitCount > 0 || chain.result.error != 0)
            return chain;
        if (autoSearch) {
            // The count goes up before the lookup, so from 0 the steps are Exact, Compare,
            // Partial, Call and Any for 1 to 5, and nothing for 6. The starting method plays no
            // part in this: a search that begins with Exact scans with Exact twice before Compare.
            if (const std::optional<Method> next = escalationStep(++escalationCount)) {
                method = *next;
                chain.selected.push_back(method);
                continue;
            }
            // 0 means that no method is remembered, so it must be tested before the cast to
            // Method.
            if (remembered != 0)
                chain.reselected = static_cast<Method>(remembered);
        }
        // Reached after a scan with neither hit nor error, with Auto off or its steps used up. The
        // method is forgotten only now, after `reselected` has taken it.
        remembered = 0;
        return chain;
    }
}

FindRequest request(Field field, Method method, const QString& key, bool autoSearch, const QString& path)
{
    FindRequest r;
    r.field = field;
    r.method = method;
    r.autoSearch = autoSearch;
    // The boxes are in the order prefix, country, locator. Only the searched field's box gets the
    // key, so a search that read the wrong box would find it empty.
    r.boxes = {field == Field::Prefix ? key : QString(), field == Field::Country ? key : QString(),
               field == Field::Locator ? key : QString()};
    r.databasePath = path;
    return r;
}

} // namespace

class TestSearchEngine : public QObject {
    Q_OBJECT
private slots:
    void oneReadGivesTheStepByStepChain_data()
    {
        QTest::addColumn<QByteArray>("database");
        QTest::addColumn<Field>("field");
        QTest::addColumn<Method>("method");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("autoSearch");
        // A search made before with Compare and Auto (none when empty), to leave the state the row needs.
        QTest::addColumn<QString>("before");
        // What the chain gives: the method that ended it, its hits (or error) and what Auto selected.
        QTest::addColumn<Method>("lastMethod");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("error");
        QTest::addColumn<std::vector<Method>>("selected");

        using M = Method;
        // The full chain as Auto selects it. Any row that starts from a count of 0 and finds
        // nothing expects all five, whatever method it started with.
        const std::vector<M> all{M::Exact, M::Compare, M::Partial, M::Call, M::Any};
        const QByteArray ascii = fixture(true);
        // Keys must be given in upper case: Auto's nested Find upper-cases the box, and the test
        // expects the result's key to equal the row's.
        auto row = [&](const char* name, const QByteArray& db, Field f, M m, const char* key, bool on,
                       const char* before, M last, int hits, int error, const std::vector<M>& selected) {
            QTest::newRow(name) << db << f << m << QString::fromUtf8(key) << on << QString::fromLatin1(before) << last
                                << hits << error << selected;
        };
        const Field p = Field::Prefix;
        row("Exact finds at once", ascii, p, M::Exact, "DL", true, "", M::Exact, 1, 0, {});
        row("Compare finds after Exact twice", ascii, p, M::Exact, "DL/", true, "", M::Compare, 1, 0,
            {M::Exact, M::Compare});
        row("Partial finds", ascii, p, M::Exact, "/P", true, "", M::Partial, 1, 0, {M::Exact, M::Compare, M::Partial});
        row("Call finds", ascii, p, M::Exact, "D9X", true, "", M::Call, 1, 0,
            {M::Exact, M::Compare, M::Partial, M::Call});
        row("Any finds last", ascii, p, M::Exact, "9XQ", true, "", M::Any, 1, 0, all);
        row("nothing found: every method tried", ascii, p, M::Exact, "#1", true, "", M::Any, 0, 0, all);
        row("nothing found, Partial selected first", ascii, p, M::Partial, "#1", true, "", M::Any, 0, 0, all);
        row("nothing found, a method remembered before", ascii, p, M::Call, "#1", true, "VK", M::Any, 0, 0, all);
        row("Auto off: one scan", ascii, p, M::Exact, "#1", false, "", M::Exact, 0, 0, {});
        row("Auto off: a hit", ascii, p, M::Partial, "/P", false, "", M::Partial, 1, 0, {});
        // The earlier 12-character key misses with Compare, moves to Exact at count 1 and fails
        // there with error 5. The count stays 1, so this search's first step is number 2, Compare,
        // and Exact is missing from the list.
        row("the chain goes on from where a failure left it", ascii, p, M::Partial, "#1", true, "ABCDEFGHIJKL", M::Any,
            0, 0, {M::Compare, M::Partial, M::Call, M::Any});
        // The earlier search misses with every method and leaves the count at 6. This one raises
        // it to 7, for which there is no step, so only the starting scan is made.
        row("a spent chain tries nothing more", ascii, p, M::Exact, "#1", true, "#1", M::Exact, 0, 0, {});
        row("a hit after a spent chain", ascii, p, M::Exact, "DL", true, "#1", M::Exact, 1, 0, {});
        // The key has 11 characters, one more than Exact takes. Compare scans it without an error,
        // so the failure shows only after the first step.
        row("a long key ends the chain at Exact", ascii, p, M::Compare, "ABCDEFGHIJK", true, "", M::Exact, 0, 5,
            {M::Exact});
        row("a long key with Exact selected", ascii, p, M::Exact, "ABCDEFGHIJK", true, "", M::Exact, 0, 5, {});
        // Both "Germany, portable" and "Germany, one letter" begin with the key when case is
        // ignored; the plain "Germany" has no comma and does not count.
        row("country: Compare", ascii, Field::Country, M::Exact, "GERMANY,", true, "", M::Compare, 2, 0,
            {M::Exact, M::Compare});
        row("country: nothing, Call has no rule", ascii, Field::Country, M::Exact, "#1", true, "", M::Any, 0, 0, all);
        row("locator: no rule at all", ascii, Field::Locator, M::Exact, "JO", true, "", M::Any, 0, 0, all);
        row("a file that is not ASCII", fixture(false), p, M::Exact, "/P", true, "", M::Partial, 1, 0,
            {M::Exact, M::Compare, M::Partial});
        // The key sits inside the country name and differs from it in case, also in the umlaut, so
        // the hit needs case folding beyond ASCII.
        row("not ASCII, the hit in the decoded text", fixture(false), Field::Country, M::Exact, "STR\u00c4", true, "",
            M::Partial, 1, 0, {M::Exact, M::Compare, M::Partial});
        row("an empty database", QByteArray(), p, M::Exact, "DL", true, "", M::Any, 0, 0, all);
        row("no database", QByteArray("(missing)"), p, M::Exact, "DL", true, "", M::Exact, 0, 53, {});
    }

    void oneReadGivesTheStepByStepChain()
    {
        QFETCH(QByteArray, database);
        QFETCH(Field, field);
        QFETCH(Method, method);
        QFETCH(QString, key);
        QFETCH(bool, autoSearch);
        QFETCH(QString, before);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        // The text "(missing)" is a marker, not content: no file is written. An empty array, in
        // contrast, writes an empty file, which is searched without an error.
        if (database != "(missing)")
            QVERIFY(textfile::writeBytes(path, database));

        SearchEngine engine;
        std::int32_t escalationCount = 0;
        std::int16_t remembered = 0;
        if (!before.isEmpty()) {
            // The earlier search goes through both the engine and the model, so the two enter the
            // compared search with the same count and remembered method.
            engine.search(request(Field::Prefix, Method::Compare, before, true, path), before);
            stepByStep(path, Field::Prefix, Method::Compare, before, true, escalationCount, remembered);
        }
        const Chain expected = stepByStep(path, field, method, key, autoSearch, escalationCount, remembered);
        const FindResult oneRead = engine.search(request(field, method, key, autoSearch, path), key);
        // The engine reports only the steps Auto took, so with none the last method used is the
        // one requested.
        const Method last = oneRead.escalated.empty() ? method : oneRead.escalated.back();
        QCOMPARE(last, expected.method);
        QCOMPARE(oneRead.escalated, expected.selected);
        QCOMPARE(oneRead.reselected, expected.reselected);
        QCOMPARE(oneRead.hitCount, expected.result.hitCount);
        QCOMPARE(oneRead.found, expected.result.hitCount > 0);
        QCOMPARE(oneRead.output, expected.result.output);
        QCOMPARE(oneRead.error, expected.result.error);
        QCOMPARE(outputCaption(oneRead.hitCount), outputCaption(expected.result.hitCount));
        QCOMPARE(oneRead.key, key);

        // And what that chain is.
        QTEST(last, "lastMethod");
        QTEST(int(oneRead.hitCount), "hits");
        QTEST(oneRead.error, "error");
        QTEST(oneRead.escalated, "selected");

        // The same scan read in small pieces from a device finds the same lines.
        if (database != "(missing)") {
            // Without this condition the marker text itself would be scanned as a database.
            QBuffer device(&database);
            QVERIFY(device.open(QIODevice::ReadOnly));
            std::int16_t fromZero = 0;
            // Pieces of 7 bytes are shorter than a record, so lines are split across reads and
            // must be joined again. Only the method that ended the chain is scanned, with a
            // remembered value of its own.
            const ScanResult chunked = scanDevice(device, field, last, key, fromZero, OutputLimit, 7);
            QCOMPARE(chunked.output, expected.result.output);
            QCOMPARE(chunked.hitCount, expected.result.hitCount);
        }
    }

    // What Find does before the scan: the input checks, the locator hand-off, the key from the box.
    void findChecksTheInput_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("message"); // the title, empty for none
        QTest::addColumn<QString>("box");     // the box's new text, "-" when it is left alone
        using E = FindResult::Ending;
        QTest::newRow("empty prefix box") << Field::Prefix << "" << int(E::NoPrefix) << "Type prefix"
                                          << "-";
        QTest::newRow("empty country box") << Field::Country << "" << int(E::NoCountry) << "Type Country"
                                           << "-";
        QTest::newRow("a locator of 4") << Field::Locator << " jo20 " << int(E::Locator) << ""
                                        << "-";
        QTest::newRow("a locator of 3 is scanned") << Field::Locator << "JO2" << int(E::Searched) << "Find"
                                                   << "-";
        QTest::newRow("the prefix upper-cased") << Field::Prefix << "dl" << int(E::Searched) << ""
                                                << "DL";
        // Blanks stay: the written record ends with one, so Exact finds it with the key's.
        QTest::newRow("blanks stay") << Field::Country << "germany " << int(E::Searched) << ""
                                     << "GERMANY ";
        QTest::newRow("without the blank") << Field::Country << "germany" << int(E::Searched) << "Find"
                                           << "GERMANY";
    }
    void findChecksTheInput()
    {
        QFETCH(Field, field);
        QFETCH(QString, typed);
        QFETCH(int, ending);
        QFETCH(QString, message);
        QFETCH(QString, box);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        QVERIFY(textfile::writeBytes(path, fixture(true)));
        SearchEngine engine;
        // Auto is off, so each row makes at most one scan and the ending comes from the input
        // check or from that scan alone.
        const FindResult result = engine.find(request(field, Method::Exact, typed, false, path));
        QCOMPARE(int(result.ending), ending);
        QCOMPARE(result.messages.empty() ? QString() : result.messages.front().title, message);
        QCOMPARE(result.boxText.value_or(QStringLiteral("-")), box);
        // Text put back in the box must also be the key the engine keeps; otherwise the user would
        // see one key and the engine would hold another.
        if (result.boxText)
            QCOMPARE(engine.key(), *result.boxText);
    }

    // The messages of searches that find nothing: the long hint once (Exact), the short one after,
    // none while a start-up switch is set; the too-many message after a scan over the limit.
    void messages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        QByteArray bytes = fixture(true);
        // These lines all match DL with Exact, enough of them to push the answer over the output
        // limit. The key #1 still matches nothing.
        for (int i = 0; i < 1000; ++i)
            bytes += " 0000 DL                DL     14  Germany\r\n";
        QVERIFY(textfile::writeBytes(path, bytes));
        SearchEngine engine;
        // Each call searches with the same engine, so the expectations below hold only in this
        // order. The mark after the title tells a warning (!) from information (i).
        const auto titles = [&](Method method, const QString& key, bool autoSearch) {
            QStringList list;
            for (const SearchMessage& m : engine.find(request(Field::Prefix, method, key, autoSearch, path)).messages)
                list << m.title + (m.warning ? QStringLiteral(" !") : QStringLiteral(" i"));
            return list;
        };
        // A miss with Partial gives the short message and does not use up the long hint, which the
        // first Exact miss after it still shows.
        QCOMPARE(titles(Method::Partial, QStringLiteral("#1"), false), QStringList{"Find !"});
        QCOMPARE(titles(Method::Exact, QStringLiteral("#1"), false), QStringList{"Find i"});
        QCOMPARE(titles(Method::Exact, QStringLiteral("#1"), false), QStringList{"Find !"});
        QCOMPARE(titles(Method::Exact, QStringLiteral("DL"), false), QStringList{"To many items found !"});
        engine.setStartupSwitch(QStringLiteral("/X1"));
        QCOMPARE(titles(Method::Exact, QStringLiteral("#1"), true), QStringList{});
        // The start-up switch silences the message for a miss, but an error is still reported.
        QCOMPARE(titles(Method::Exact, QStringLiteral("ABCDEFGHIJK"), true), QStringList{"Error nr:5 !"});
    }

    // A key the nested Find takes from the box differs from the start-up key: the chain goes on with it.
    void nestedFindTakesTheBox()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        QVERIFY(textfile::writeBytes(path, fixture(true)));
        SearchEngine engine;
        // search takes the key as given, so Compare looks for the lower-case "dl" and misses.
        // Auto's first step then runs Find, which reads the box, makes it "DL" and finds the
        // record with Exact.
        const FindResult result = engine.search(
            request(Field::Prefix, Method::Compare, QStringLiteral("dl"), true, path), QStringLiteral("dl"));
        QCOMPARE(result.escalated, std::vector<Method>{Method::Exact});
        QCOMPARE(result.boxText, std::optional<QString>(QStringLiteral("DL")));
        QCOMPARE(result.key, QStringLiteral("DL"));
        QCOMPARE(result.hitCount, 1);
        QVERIFY(result.shownByFind);
        QCOMPARE(result.shown, (std::vector<HitRecord>{{QStringLiteral("DL"), QStringLiteral("DL")}}));
        // With an empty box the nested Find stops at its input check.
        FindRequest empty = request(Field::Prefix, Method::Exact, QString(), true, path);
        // The hit before this set the count back to 0, so the first step is Exact again. It counts
        // as selected although the nested Find stops before scanning.
        const FindResult stopped = engine.search(empty, QString());
        QCOMPARE(stopped.escalated, std::vector<Method>{Method::Exact});
        QCOMPARE(int(stopped.ending), int(FindResult::Ending::NoPrefix));
        QVERIFY(!stopped.found);
    }

    // The chain test compares two captions made by the same function, so the wording itself is
    // fixed here.
    void captionCountsTheHits() { QCOMPARE(outputCaption(129), QStringLiteral("Output 129 Found")); }

    void outputLimitOfTheFindingMethod()
    {
        // Many hits for Compare: the output is cut at the limit and the hits are all counted, as in one scan.
        QByteArray bytes;
        // The prefixes run from DL10 to DL2009. None equals DL1, so Exact misses, while 10 + 100 +
        // 1000 = 1110 of them begin with it.
        for (int i = 10; i < 2010; ++i)
            bytes += formatRecord(QStringLiteral("DL%1").arg(i), QStringLiteral("DL"), QStringLiteral("14"),
                                  QStringLiteral("Germany"))
                         .toLatin1() +
                     "\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        QVERIFY(textfile::writeBytes(path, bytes));
        std::int32_t count = 0;
        std::int16_t remembered = 0;
        const Chain expected =
            stepByStep(path, Field::Prefix, Method::Exact, QStringLiteral("DL1"), true, count, remembered);
        SearchEngine engine;
        const FindResult oneRead =
            engine.find(request(Field::Prefix, Method::Exact, QStringLiteral("DL1"), true, path));
        QCOMPARE(oneRead.escalated.back(), Method::Compare);
        QCOMPARE(oneRead.hitCount, expected.result.hitCount);
        // Guards the test itself: if the records grew shorter and no longer passed the limit, the
        // checks on the cut below would prove nothing.
        QVERIFY(expected.result.overLimit);
        QCOMPARE(oneRead.output.size(), OutputLimit);
        QCOMPARE(oneRead.output, expected.result.output);
        QCOMPARE(oneRead.messages.back().title, QStringLiteral("To many items found"));
        // `shown` follows the cut text, not the hit count: one record for each line end, and one
        // for the last line, which the cut leaves without its own.
        QCOMPARE(qsizetype(oneRead.shown.size()), oneRead.output.count(QLatin1String("\r\n")) + 1);
    }
};

QTEST_GUILESS_MAIN(TestSearchEngine)
#include "tst_search_engine.moc"
