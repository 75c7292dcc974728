// The Auto escalation in one read of the database against the same chain scanned step by step,
// one scan of the file per method, as Find ran it: the same hits, output, frame caption, selected
// methods, EscalationCount and RememberedMethod for a hit of each method, for none, and for the
// failures that end a chain.
#include "common/text_file.h"
#include "prefix/country_database.h"
#include "prefix/search_escalation.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace quorvel;

// Runs a table of searches through searchWithEscalation and through a plain loop that calls
// scanFile once per method, and requires both to agree field by field. Each row also states the
// outcome in figures, so that a mistake common to both paths still shows. Rows draw on a small
// record file that is built in memory and written to a temporary directory; a further pass feeds
// the same bytes from a buffer in short pieces. A separate test with 2000 records covers output
// that reaches its limit.
Q_DECLARE_METATYPE(quorvel::Field)
Q_DECLARE_METATYPE(quorvel::Method)
Q_DECLARE_METATYPE(std::vector<quorvel::Method>)

namespace {

// One record for each method to find first, with Exact selected and Auto on.
QByteArray fixture(bool ascii)
{
    // The list ends with a line that formatRecord did not make and an empty one, so the text
    // closes with two line breaks in a row.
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
    // With ascii false the ä in the fourth record takes two bytes here, so byte and character
    // positions in that line no longer agree.
    return text.toUtf8();
}

// The chain as Find runs it, one scan of the file per step.
EscalatedSearch stepByStep(const QString& path, const EscalationRequest& request)
{
    EscalatedSearch search;
    // The count starts from the request, not from zero, so a chain can be picked up where an
    // earlier search left it.
    search.escalationCount = request.escalationCount;
    search.rememberedMethod = request.rememberedMethod;
    Method method = request.method;
    for (;;) {
        search.method = method;
        search.result = scanFile(path, request.field, method, request.key, search.rememberedMethod);
        // A hit clears the count even when the chain was spent: a request that comes in with 6
        // goes out with 0.
        if (search.result.hitCount > 0)
            search.escalationCount = 0;
        if (search.result.hitCount > 0 || search.result.error != 0 || !request.autoSearch)
            return search;
        // Raised before use, so a fresh chain asks for step 1, which is Exact again even if Exact
        // was just scanned. Any is step 5; the sixth call gives no method and the count stays at
        // 6.
        const std::optional<Method> next = escalationStep(++search.escalationCount);
        if (!next)
            return search;
        method = *next;
        // Holds what the chain picked by itself; the method of the request is not entered.
        search.selected.push_back(method);
    }
}

} // namespace

class TestSearchEscalation : public QObject {
    Q_OBJECT
private slots:
    void oneReadGivesTheStepByStepChain_data()
    {
        QTest::addColumn<QByteArray>("database");
        QTest::addColumn<Field>("field");
        QTest::addColumn<Method>("method");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("autoSearch");
        QTest::addColumn<int>("escalationCount");
        QTest::addColumn<int>("rememberedMethod");
        // What the chain gives: the method that ended it, its hits (or error) and what Auto selected.
        QTest::addColumn<Method>("lastMethod");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("error");
        QTest::addColumn<std::vector<Method>>("selected");

        using M = Method;
        const std::vector<M> all{M::Exact, M::Compare, M::Partial, M::Call, M::Any};
        const QByteArray ascii = fixture(true);
        // Streams the cells in the order the columns were added, which Qt Test requires along with
        // matching types. The key goes through fromUtf8 because one row has a letter outside
        // ASCII.
        auto row = [&](const char* name, const QByteArray& db, Field f, M m, const char* key, bool on, int count,
                       int remembered, M last, int hits, int error, std::vector<M> selected) {
            QTest::newRow(name) << db << f << m << QString::fromUtf8(key) << on << count << remembered << last << hits
                                << error << selected;
        };
        const Field p = Field::Prefix;
        row("Exact finds at once", ascii, p, M::Exact, "DL", true, 0, 0, M::Exact, 1, 0, {});
        // No record is named DL/ but DL/P begins with it.
        row("Compare finds after Exact twice", ascii, p, M::Exact, "DL/", true, 0, 0, M::Compare, 1, 0,
            {M::Exact, M::Compare});
        row("Partial finds", ascii, p, M::Exact, "/P", true, 0, 0, M::Partial, 1, 0,
            {M::Exact, M::Compare, M::Partial});
        row("Call finds", ascii, p, M::Exact, "D9X", true, 0, 0, M::Call, 1, 0,
            {M::Exact, M::Compare, M::Partial, M::Call});
        // 9XQ stands only inside VK9XQ, the second field of the VK record, and none of the four
        // methods before Any finds it there.
        row("Any finds last", ascii, p, M::Exact, "9XQ", true, 0, 0, M::Any, 1, 0, all);
        row("nothing found: every method tried", ascii, p, M::Exact, "#1", true, 0, 0, M::Any, 0, 0, all);
        // Starting in mid-order does not shorten the chain: Partial is scanned, then all five from
        // Exact on.
        row("nothing found, Partial selected first", ascii, p, M::Partial, "#1", true, 0, 0, M::Any, 0, 0, all);
        row("nothing found, a method remembered before", ascii, p, M::Call, "#1", true, 0, 4, M::Any, 0, 0, all);
        row("Auto off: one scan", ascii, p, M::Exact, "#1", false, 0, 0, M::Exact, 0, 0, {});
        row("Auto off: a hit", ascii, p, M::Partial, "/P", false, 0, 0, M::Partial, 1, 0, {});
        // Count 3 is raised to 4 and then 5, hence Call and Any and nothing before them.
        row("the chain goes on from its count", ascii, p, M::Partial, "#1", true, 3, 0, M::Any, 0, 0,
            {M::Call, M::Any});
        row("a spent chain tries nothing more", ascii, p, M::Exact, "#1", true, 6, 0, M::Exact, 0, 0, {});
        row("a hit after a spent chain", ascii, p, M::Exact, "DL", true, 6, 0, M::Exact, 1, 0, {});
        // Compare takes the eleven characters without an error and finds nothing. Exact, as step
        // 1, answers with error 5, which stops the chain before its remaining steps.
        row("a long key ends the chain at Exact", ascii, p, M::Compare, "ABCDEFGHIJK", true, 0, 0, M::Exact, 0, 5,
            {M::Exact});
        row("a long key with Exact selected", ascii, p, M::Exact, "ABCDEFGHIJK", true, 0, 0, M::Exact, 0, 5, {});
        // The comma rules out the plain "Germany", so two of the three German records match,
        // whatever the case of the letters.
        row("country: Compare", ascii, Field::Country, M::Exact, "GERMANY,", true, 0, 0, M::Compare, 2, 0,
            {M::Exact, M::Compare});
        // A method without a rule for the field has to give no hits rather than an error, or the
        // chain would stop at Call and never select Any.
        row("country: nothing, Call has no rule", ascii, Field::Country, M::Exact, "#1", true, 0, 0, M::Any, 0, 0, all);
        row("locator: no rule at all", ascii, Field::Locator, M::Exact, "JO", true, 0, 0, M::Any, 0, 0, all);
        row("a file that is not ASCII", fixture(false), p, M::Exact, "/P", true, 0, 0, M::Partial, 1, 0,
            {M::Exact, M::Compare, M::Partial});
        // The capital Ä of the key has to match the small ä of the record.
        row("not ASCII, the hit in the decoded text", fixture(false), Field::Country, M::Exact, "STR\u00c4", true, 0, 0,
            M::Partial, 1, 0, {M::Exact, M::Compare, M::Partial});
        // The file exists here with length zero, which is no error, so the whole chain runs.
        row("an empty database", QByteArray(), p, M::Exact, "DL", true, 0, 0, M::Any, 0, 0, all);
        // This text is a marker, not content: the test writes no file for it. The first scan fails
        // with error 53, so nothing is selected.
        row("no database", QByteArray("(missing)"), p, M::Exact, "DL", true, 0, 0, M::Exact, 0, 53, {});
    }

    void oneReadGivesTheStepByStepChain()
    {
        QFETCH(QByteArray, database);
        QFETCH(Field, field);
        QFETCH(Method, method);
        QFETCH(QString, key);
        QFETCH(bool, autoSearch);
        QFETCH(int, escalationCount);
        QFETCH(int, rememberedMethod);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        if (database != "(missing)")
            QVERIFY(textfile::writeBytes(path, database));
        // The cast is needed because narrowing a variable int inside braces does not compile.
        const EscalationRequest request{field,      method,          key,
                                        autoSearch, escalationCount, std::int16_t(rememberedMethod)};

        const EscalatedSearch expected = stepByStep(path, request);
        const EscalatedSearch oneRead = searchWithEscalation(path, request);
        QCOMPARE(oneRead.method, expected.method);
        QCOMPARE(oneRead.selected, expected.selected);
        QCOMPARE(oneRead.result.hitCount, expected.result.hitCount);
        QCOMPARE(oneRead.result.output, expected.result.output);
        QCOMPARE(oneRead.result.error, expected.result.error);
        QCOMPARE(oneRead.result.overLimit, expected.result.overLimit);
        QCOMPARE(outputCaption(oneRead.result.hitCount), outputCaption(expected.result.hitCount));
        // No column states the expected count or remembered method; the step-by-step chain is the
        // only measure for these two.
        QCOMPARE(oneRead.escalationCount, expected.escalationCount);
        QCOMPARE(oneRead.rememberedMethod, expected.rememberedMethod);

        // And what that chain is.
        QTEST(oneRead.method, "lastMethod");
        // QTEST fetches the column as the type of its first argument, so the cast must match the
        // int column.
        QTEST(int(oneRead.result.hitCount), "hits");
        QTEST(oneRead.result.error, "error");
        QTEST(oneRead.selected, "selected");

        // Read in small pieces from a device, the chain is the same.
        if (database != "(missing)") {
            // The buffer reads the fetched array in place, so the array has to outlive it and stay
            // unchanged.
            QBuffer device(&database);
            QVERIFY(device.open(QIODevice::ReadOnly));
            // Seven bytes are fewer than a formatted record has, so lines are split between reads.
            const EscalatedSearch chunked = searchWithEscalation(device, request, 7);
            QCOMPARE(chunked.selected, expected.selected);
            QCOMPARE(chunked.result.output, expected.result.output);
            QCOMPARE(chunked.rememberedMethod, expected.rememberedMethod);
        }
    }

    // The table test only holds one caption against another; the wording itself is fixed here.
    void captionCountsTheHits() { QCOMPARE(outputCaption(129), QStringLiteral("Output 129 Found")); }

    void outputLimitOfTheFindingMethod()
    {
        // Many hits for Compare: the output is cut at the limit and the hits are all counted, as in one scan.
        QByteArray bytes;
        // Numbers 10 to 2009 give 2000 records and none named just DL1, so Exact finds nothing. 10
        // + 100 + 1000 = 1110 of them begin with DL1.
        for (int i = 10; i < 2010; ++i)
            bytes += formatRecord(QStringLiteral("DL%1").arg(i), QStringLiteral("DL"), QStringLiteral("14"),
                                  QStringLiteral("Germany"))
                         .toLatin1() +
                     "\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        QVERIFY(textfile::writeBytes(path, bytes));
        const EscalationRequest request{Field::Prefix, Method::Exact, QStringLiteral("DL1"), true, 0, 0};
        const EscalatedSearch expected = stepByStep(path, request);
        const EscalatedSearch oneRead = searchWithEscalation(path, request);
        QCOMPARE(oneRead.method, Method::Compare);
        QCOMPARE(oneRead.result.hitCount, expected.result.hitCount);
        // Stated outright, since two results that both stayed under the limit would also agree.
        QVERIFY(oneRead.result.overLimit);
        QCOMPARE(oneRead.result.output.size(), OutputLimit);
        QCOMPARE(oneRead.result.output, expected.result.output);
    }
};

// The searches need no windows, so a QCoreApplication is enough. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSearchEscalation)
#include "tst_search_escalation.moc"
