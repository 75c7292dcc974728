// The grammar of FT8 and FT4 messages: who sends, to whom, and the grid only where the sender gave one.
#include "wsjtx/message_text.h"

#include <QTest>

using namespace wsjtx;

// Feeds message texts and single words to readMessageText(), isCallShaped() and isGrid() and
// compares what comes back with tables. Each slot ending in _data fills a table, and Qt Test runs
// the slot of the same name without that ending once for each row. A row is streamed in the order
// of the addColumn() calls, and QFETCH takes the values out again by column name. The columns
// travel as QVariant, so TextKind has to be declared as a metatype before a table can hold it.
Q_DECLARE_METATYPE(wsjtx::TextKind)

class TestMessageText : public QObject {
    Q_OBJECT
private slots:
    void readsMessages_data();
    void readsMessages();
    void callShapes_data();
    void callShapes();
};

// The sender's column comes before the addressee's, the reverse of their order on the air: "K1ABC
// W9XYZ EN37" gives from W9XYZ and to K1ABC. Swapping the two in a new row turns its meaning
// round.
void TestMessageText::readsMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextKind>("kind");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("modifier");
    const auto cq = TextKind::Cq;
    const auto exchange = TextKind::Exchange;
    const auto free = TextKind::FreeText;
    // A null QString compares equal to an empty one, so the reader may leave a field unset or set
    // it empty.
    const QString none;

    QTest::newRow("CQ") << "CQ K1ABC FN42" << cq << "K1ABC" << none << "FN42" << none << none;
    QTest::newRow("CQ without grid") << "CQ VK2ABC" << cq << "VK2ABC" << none << none << none << none;
    QTest::newRow("CQ DX") << "CQ DX VK2ABC QF56" << cq << "VK2ABC" << none << "QF56" << none << "DX";
    QTest::newRow("CQ POTA") << "CQ POTA W1AW FN31" << cq << "W1AW" << none << "FN31" << none << "POTA";
    QTest::newRow("CQ NA") << "CQ NA JA1XYZ PM95" << cq << "JA1XYZ" << none << "PM95" << none << "NA";
    // A word of digits between CQ and the call is taken as a modifier just as letters are.
    QTest::newRow("CQ on a frequency") << "CQ 290 DL1ABC JO62" << cq << "DL1ABC" << none << "JO62" << none << "290";
    QTest::newRow("QRZ") << "QRZ ZS6ABC KG33" << cq << "ZS6ABC" << none << "KG33" << none << none;
    QTest::newRow("CQ by a compound call") << "CQ PJ4/K1ABC" << cq << "PJ4/K1ABC" << none << none << none << none;
    QTest::newRow("CQ by a portable") << "CQ G4ABC/P IO91" << cq << "G4ABC/P" << none << "IO91" << none << none;
    // The expected values are in capitals, so the reader has to raise call, grid and modifier
    // alike.
    QTest::newRow("CQ in lower case") << "cq dx 3da0xx kg53" << cq << "3DA0XX" << none << "KG53" << none << "DX";
    QTest::newRow("call answering a CQ with a grid") << "K1ABC W9XYZ EN37" << exchange << "W9XYZ"
                                                     << "K1ABC"
                                                     << "EN37" << none << none;
    QTest::newRow("report") << "W9XYZ K1ABC -11" << exchange << "K1ABC"
                            << "W9XYZ" << none << "-11" << none;
    QTest::newRow("R and report") << "K1ABC W9XYZ R+05" << exchange << "W9XYZ"
                                  << "K1ABC" << none << "R+05" << none;
    QTest::newRow("R minus report") << "VK2ABC DL1XYZ R-19" << exchange << "DL1XYZ"
                                    << "VK2ABC" << none << "R-19" << none;
    // Two letters and two digits are the shape of a grid too, so RR73 needs its own exception and
    // must end up as the report.
    QTest::newRow("RR73 is no grid") << "W9XYZ K1ABC RR73" << exchange << "K1ABC"
                                     << "W9XYZ" << none << "RR73" << none;
    QTest::newRow("RRR") << "W9XYZ K1ABC RRR" << exchange << "K1ABC"
                         << "W9XYZ" << none << "RRR" << none;
    QTest::newRow("73") << "K1ABC W9XYZ 73" << exchange << "W9XYZ"
                        << "K1ABC" << none << "73" << none;
    QTest::newRow("two calls only") << "VK2ABC DL1XYZ" << exchange << "DL1XYZ"
                                    << "VK2ABC" << none << none << none;
    QTest::newRow("the grid is the sender's, not the called station's") << "JA1XYZ VK2ABC QF56" << exchange << "VK2ABC"
                                                                        << "JA1XYZ"
                                                                        << "QF56" << none << none;
    QTest::newRow("hashed sender, resolved") << "W9XYZ <PJ4/K1ABC> -07" << exchange << "PJ4/K1ABC"
                                             << "W9XYZ" << none << "-07" << none;
    QTest::newRow("hashed addressee, compound sender") << "<W9XYZ> PJ4/K1ABC RR73" << exchange << "PJ4/K1ABC"
                                                       << "W9XYZ" << none << "RR73" << none;
    // The grid belongs to the sender; with the sender unknown, FN42 has no owner and must be
    // dropped, while the addressee is still given.
    QTest::newRow("hashed sender not resolved gives no grid")
        << "K1ABC <...> FN42" << exchange << none << "K1ABC" << none << none << none;
    QTest::newRow("contest with R and grid") << "W9XYZ K1ABC R FN42" << exchange << "K1ABC"
                                             << "W9XYZ"
                                             << "FN42"
                                             << "R" << none;
    // The serial 590003 appears in no field: only the lone R counts as the report, and the grid is
    // found behind the serial.
    QTest::newRow("EU VHF with serial and six-character grid")
        << "<PA3XYZ> <G4ABC/P> R 590003 IO91NP" << exchange << "G4ABC/P"
        << "PA3XYZ"
        << "IO91NP"
        << "R" << none;
    QTest::newRow("Field Day exchange") << "W9XYZ K1ABC R 17B EMA" << exchange << "K1ABC"
                                        << "W9XYZ" << none << "R" << none;
    // Two messages share one text. What is returned comes from the second half, to W9XYZ with -08,
    // and the sender in angle brackets at the end; K1ABC and its RR73 are left out.
    QTest::newRow("Fox with two hounds") << "K1ABC RR73; W9XYZ <KH1/KH7Z> -08" << exchange << "KH1/KH7Z"
                                         << "W9XYZ" << none << "-08" << none;
    // Words such as 73 or JO62 are not enough to make an exchange: without calls in their places
    // the text stays free text and its fields stay empty.
    QTest::newRow("free text") << "TNX BOB 73 GL" << free << none << none << none << none << none;
    QTest::newRow("free text with a grid") << "JO62 TNX" << free << none << none << none << none << none;
    QTest::newRow("telemetry") << "123456789ABCDEF012" << free << none << none << none << none << none;
    // DX could be a modifier, but no call follows, so the text is not a CQ and the modifier stays
    // empty as well.
    QTest::newRow("CQ alone") << "CQ DX" << free << none << none << none << none << none;
    QTest::newRow("empty") << "" << free << none << none << none << none << none;
}

// QCOMPARE leaves the slot at the first difference, so a wrong kind is reported before the fields
// that depend on it.
void TestMessageText::readsMessages()
{
    QFETCH(QString, text);
    QFETCH(TextKind, kind);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, grid);
    QFETCH(QString, report);
    QFETCH(QString, modifier);
    const MessageText message = readMessageText(text);
    QCOMPARE(message.kind, kind);
    QCOMPARE(message.from, from);
    QCOMPARE(message.to, to);
    QCOMPARE(message.grid, grid);
    QCOMPARE(message.report, report);
    QCOMPARE(message.cqModifier, modifier);
}

// Each word carries both answers, so a call that also passes as a grid, or the reverse, fails its
// row.
void TestMessageText::callShapes_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("call");
    QTest::addColumn<bool>("grid");
    for (const char* call : {"DL1ABC", "K1ABC", "W1AW", "9A1AA", "3DA0RU", "2E0ABC", "E51ABC", "A61AB", "T88XX",
                             "VK9/W1ABC", "K1ABC/P", "DL/PA1ABC/MM", "GB13COL"})
        QTest::newRow(call) << QString::fromLatin1(call) << true << false;
    for (const char* grid : {"JO62", "FN42", "QF56", "IO91NP", "AA00"})
        QTest::newRow(grid) << QString::fromLatin1(grid) << false << true;
    // Near misses: K1 has nothing after its digit, DL1ABC/ has an empty part behind the stroke,
    // and the angle brackets must be taken off before a word is tested. This list goes through
    // fromUtf8() because Ä takes two bytes, which fromLatin1() would turn into two characters.
    for (const char* word : {"RR73", "73", "DX", "POTA", "R+05", "-11", "TNX", "K1", "DL1ABC/", "<K1ABC>", "ÄB1CD", ""})
        QTest::newRow(word[0] ? word : "empty") << QString::fromUtf8(word) << false << false;
}

void TestMessageText::callShapes()
{
    QFETCH(QString, word);
    QFETCH(bool, call);
    QFETCH(bool, grid);
    QCOMPARE(isCallShaped(word), call);
    QCOMPARE(isGrid(word), grid);
}

QTEST_GUILESS_MAIN(TestMessageText)
#include "tst_message_text.moc"
