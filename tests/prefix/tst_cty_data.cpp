// Reading cty.dat: the shipped file whole, every field and override, and a clear error naming the
// line for each kind of damage.

#include "prefix/cty_data.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <bit>

// Checks the reading of cty.dat by comparing parsed entities, aliases, overrides and error texts
// with expected ones. Text goes in through cty::readFile, cty::parse or cty::parseBytes, and the
// result holds either data or an error, so the slots test data before they dereference it. A slot
// whose name ends in _data fills a table, and QtTest runs the slot of the same name once for each
// row. The slots share no members, so they can run in any order or alone.
class TestCtyData : public QObject {
    Q_OBJECT

private slots:
    void shippedFile();
    void fieldsAndOverrides();
    void lineEnds_data();
    void lineEnds();
    void damage_data();
    void damage();
    void numbersAsRead_data();
    void numbersAsRead();
    void unreadableFiles();
    void recordsOfTheShippedFile();
};

// Holds the one cty.dat in the data directory to known figures. A newer file with other entities
// or another version string fails here until the expected values are changed along with it.
void TestCtyData::shippedFile()
{
    const cty::ParseResult parsed = cty::readFile(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"));
    // QVERIFY2 leaves the slot on failure, so the dereference below is not reached with empty
    // data, and the parser's own error is printed.
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    const cty::CtyData& data = *parsed.data;
    QCOMPARE(data.entities.size(), 346);
    QCOMPARE(data.version, QStringLiteral("20230502"));
    const auto germany = std::find_if(data.entities.cbegin(), data.entities.cend(),
                                      [](const cty::Entity& e) { return e.primaryPrefix == QLatin1String("DL"); });
    QVERIFY(germany != data.entities.cend());
    QCOMPARE(germany->name, QStringLiteral("Fed. Rep. of Germany"));
    QCOMPARE(germany->cqZone, 14);
    QCOMPARE(germany->ituZone, 28);
    QCOMPARE(germany->continent, QStringLiteral("EU"));
    QCOMPARE(germany->latitude, 51.0);
    QCOMPARE(germany->longitude, -10.0); // 10° east, WEST-positive as in the file
    QCOMPARE(germany->utcOffset, 1.0);   // the file writes -1.0
    QVERIFY(germany->dxcc);
    const qsizetype exactCalls =
        std::count_if(data.aliases.cbegin(), data.aliases.cend(), [](const cty::Alias& a) { return a.exactCall; });
    // A floor, not an exact count: it notices '=' marks no longer being recognised without
    // depending on the number of calls listed.
    QVERIFY(exactCalls > 1000);
}

void TestCtyData::fieldsAndOverrides()
{
    // IW9 carries the five kinds of override at once: (CQ zone), [ITU zone], <latitude/longitude>,
    // {continent} and ~UTC offset~.
    const char text[] = "Sicily:  15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
                        "    IT9,IW9(33)[37]<-10.5/20.25>{AF}~2.5~,\n"
                        "    =IT9XYZ/P[30],it9a;\n"
                        "Nepal:  22:  42:  AS:   27.70:   -85.33:    -5.75:  9N:\n"
                        "    9N;\n";
    const cty::ParseResult parsed = cty::parse(QString::fromLatin1(text));
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    const cty::CtyData& data = *parsed.data;
    QCOMPARE(data.entities.size(), 2);
    const cty::Entity& sicily = data.entities.at(0);
    // The star of *IT9 is not part of the prefix; it is taken off and kept as dxcc being false.
    QCOMPARE(sicily.primaryPrefix, QStringLiteral("IT9"));
    QVERIFY(!sicily.dxcc);
    QCOMPARE(sicily.line, 1);
    QCOMPARE(data.entities.at(1).utcOffset, 5.75);
    QCOMPARE(data.entities.at(1).line, 4);

    QCOMPARE(data.aliases.size(), 5);
    const cty::Alias& iw9 = data.aliases.at(1);
    QCOMPARE(iw9.text, QStringLiteral("IW9"));
    QCOMPARE(iw9.line, 2);
    const cty::Overrides& iw9Overrides = data.overridesOf(iw9);
    QCOMPARE(iw9Overrides.cqZone, 33);
    QCOMPARE(iw9Overrides.ituZone, 37);
    // Signs differ by field: the position keeps the sign written, -10.5 and 20.25, while the
    // offset is turned as in the header, so ~2.5~ becomes -2.5.
    QCOMPARE(iw9Overrides.latitude, -10.5);
    QCOMPARE(iw9Overrides.longitude, 20.25);
    QCOMPARE(iw9Overrides.continent, QStringLiteral("AF"));
    QCOMPARE(iw9Overrides.utcOffset, -2.5);
    const cty::Alias& call = data.aliases.at(2);
    QVERIFY(call.exactCall);
    QCOMPARE(call.text, QStringLiteral("IT9XYZ/P"));
    QCOMPARE(call.line, 3);
    QCOMPARE(data.overridesOf(call).ituZone, 30);
    // One override given must not make the others look given: [30] sets the ITU zone and the CQ
    // zone still tests false.
    QVERIFY(!data.overridesOf(call).cqZone);
    // An alias without overrides has none kept for it.
    QCOMPARE(data.aliases.at(3).overrides, -1);
    // overridesOf has to accept an alias whose index is -1 and answer with nothing set, so callers
    // need not test the index first.
    QVERIFY(!data.overridesOf(data.aliases.at(3)).cqZone);
    QCOMPARE(data.aliases.at(3).text, QStringLiteral("IT9A"));
    QCOMPARE(data.aliases.at(4).entity, 1);

    // Small letters are upper-cased, in an alias read at one look (ended by a comma) as in one read
    // in full, from the bytes as from UTF-16.
    const QByteArray lower = "A:  1:  1:  EU:  1.0:  1.0:  1.0:  A:\n    ab1,=cd2/p(5),ef[7]{AS},gh;\n";
    for (const cty::ParseResult& read : {cty::parseBytes(lower), cty::parse(QString::fromLatin1(lower))}) {
        QVERIFY2(read.data, qPrintable(read.error));
        QStringList texts;
        for (const cty::Alias& alias : read.data->aliases)
            texts << alias.text;
        QCOMPARE(texts, QStringList({"AB1", "CD2/P", "EF", "GH"}));
        QCOMPARE(read.data->aliases.at(1).cqZone, 5);
        QCOMPARE(read.data->overridesOf(read.data->aliases.at(2)).continent, QStringLiteral("AS"));
        QCOMPARE(read.data->aliases.at(2).ituZone, 7);
    }
}

void TestCtyData::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("LF") << QStringLiteral("A:  1:  1:  EU:  1.0:  1.0:  1.0:  A:\n    A,\n    B;\n");
    QTest::newRow("CR LF") << QStringLiteral("A:  1:  1:  EU:  1.0:  1.0:  1.0:  A:\r\n    A,\r\n    B;\r\n");
    // With lone CRs the text also stops right after the ';', so a last line without a line end is
    // covered too.
    QTest::newRow("CR") << QStringLiteral("A:  1:  1:  EU:  1.0:  1.0:  1.0:  A:\r    A,\r    B;");
    QTest::newRow("blank lines") << QStringLiteral(
        "\n\nA:  1:  1:  EU:  1.0:  1.0:  1.0:  A:\n\n    A,\n \n    B;\n\n");
}

void TestCtyData::lineEnds()
{
    QFETCH(QString, text);
    const cty::ParseResult parsed = cty::parse(text);
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    QCOMPARE(parsed.data->aliases.size(), 2);
    QCOMPARE(parsed.data->aliases.at(1).text, QStringLiteral("B"));
}

// The error column holds the opening of the message, as some rows leave out the rest. Line numbers
// are counted from 1 over the whole text.
void TestCtyData::damage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    const QString good = QStringLiteral("Good:  14:  28:  EU:  51.0:  -10.0:  -1.0:  GD:\n    GD;\n");
    QTest::newRow("empty") << QString() << QStringLiteral("no entity in the file");
    QTest::newRow("no header") << QStringLiteral("just some words\n") << QStringLiteral("line 1: not an entity line");
    QTest::newRow("field missing") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -1.0:  DL:\n    DL;\n")
                                   << QStringLiteral("line 3: not an entity line");
    QTest::newRow("CQ zone") << good + QStringLiteral("Bad:  41:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n    DL;\n")
                             << QStringLiteral("line 3: CQ zone is not a number from 1 to 40: \"41\"");
    QTest::newRow("ITU zone") << good + QStringLiteral("Bad:  14:  x:  EU:  51.0:  -10.0:  -1.0:  DL:\n    DL;\n")
                              << QStringLiteral("line 3: ITU zone is not a number from 1 to 90: \"x\"");
    QTest::newRow("continent") << good + QStringLiteral("Bad:  14:  28:  XX:  51.0:  -10.0:  -1.0:  DL:\n    DL;\n")
                               << QStringLiteral("line 3: continent is none of");
    QTest::newRow("latitude") << good + QStringLiteral("Bad:  14:  28:  EU:  91.0:  -10.0:  -1.0:  DL:\n    DL;\n")
                              << QStringLiteral("line 3: latitude is not a number from -90 to 90: \"91.0\"");
    // 1e3 would mean 1000, which lies beyond 180 too, so the row holds whether the exponent or the
    // range refuses it.
    QTest::newRow("longitude") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  1e3:  -1.0:  DL:\n    DL;\n")
                               << QStringLiteral("line 3: longitude is not a number from -180 to 180: \"1e3\"");
    // Comparisons with NaN are false, so a check that merely asks whether the value is below or
    // above a limit would let it pass.
    QTest::newRow("offset") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  nan:  DL:\n    DL;\n")
                            << QStringLiteral("line 3: UTC offset is not a number of hours: \"nan\"");
    QTest::newRow("primary") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  D L:\n    DL;\n")
                             << QStringLiteral("line 3: primary prefix is not a prefix: \"D L\"");
    QTest::newRow("list without end") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                               "    DL,\n    DA\n")
                                      << QStringLiteral(
                                             "line 5: the alias list of \"Bad\" (line 3) has no closing ';'");
    QTest::newRow("header inside a list")
        << QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n    DL,\n") + good
        << QStringLiteral("line 3: new entity before the alias list of \"Bad\" (line 1) ended with ';'");
    QTest::newRow("text after the end") << QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                          "    DL; DA\n")
                                        << QStringLiteral("line 2: text after the ';'");
    QTest::newRow("zone override") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                            "    DL,\n    DA(0);\n")
                                   << QStringLiteral("line 5: \"DA(0)\": CQ zone override is not a number");
    // The ';' ends the alias even inside an open bracket, so the quoted text is DL[28 without it.
    QTest::newRow("open override") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                            "    DL[28;\n")
                                   << QStringLiteral("line 4: \"DL[28\": '[' is not closed");
    QTest::newRow("position override") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                                "    DL<51.0>;\n")
                                       << QStringLiteral("line 4: \"DL<51.0>\": position override");
    QTest::newRow("no prefix") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                        "    DL,=(14);\n")
                               << QStringLiteral("line 4: \"=(14)\" is no prefix or call");
    // Zone overrides that the quick look at an alias the filter does not keep must leave to the full reading.
    QTest::newRow("zone of four digits") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                                  "    DL,DA(0014),DB;\n")
                                         << QStringLiteral("line 4: \"DA(0014)\": CQ zone override is not a number");
    QTest::newRow("ITU zone beyond 90") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                                 "    DL,DA[91],DB;\n")
                                        << QStringLiteral("line 4: \"DA[91]\": ITU zone override is not a number");
    QTest::newRow("zone not closed before the comma")
        << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n    DL,DA(14,DB;\n")
        << QStringLiteral("line 4: \"DA(14\": '(' is not closed");
    QTest::newRow("blank inside an alias")
        << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n    DL,DA (14),DB;\n")
        << QStringLiteral("line 4: \"DA (14)\": unexpected ' ' after the prefix");
    QTest::newRow("stray character") << good + QStringLiteral("Bad:  14:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\n"
                                                              "    DL,D#A;\n")
                                     << QStringLiteral("line 4: \"D#A\": unexpected '#' after the prefix");
}

void TestCtyData::damage()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const cty::ParseResult parsed = cty::parse(text);
    QVERIFY(!parsed.data);
    QVERIFY2(parsed.error.startsWith(error), qPrintable(parsed.error));

    // Read for one call, the aliases not kept are checked all the same and tell the same fault:
    // for a filter that keeps nothing, and for one that keeps the aliases of D… and W….
    cty::AliasFilter nothing;
    nothing.keep = [](QStringView) { return false; };
    cty::AliasFilter someFirsts;
    // In the rows this keeps DL, DA and DB but leaves out GD, so kept and unkept aliases are mixed
    // in one text.
    someFirsts.keep = [](QStringView alias) { return alias.startsWith(u'D') || alias.startsWith(u'W'); };
    someFirsts.firsts[u'D'] = someFirsts.firsts[u'W'] = true;
    for (const cty::AliasFilter* filter : {&nothing, &someFirsts}) {
        const cty::ParseResult filtered = cty::parse(text, *filter);
        QVERIFY(!filtered.data);
        // The whole message is compared here, not its opening, so line, quoted alias and wording
        // must be the same as in the unfiltered reading.
        QCOMPARE(filtered.error, parsed.error);
    }
}

// Every value lies from -90 to 90, because the text is used as latitude and as longitude and the
// latitude limit is the narrower one.
void TestCtyData::numbersAsRead_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::newRow("two decimals") << QStringLiteral("51.00");
    QTest::newRow("negative") << QStringLiteral("-33.87");
    // -0.00 equals 0.0 when compared as a number; the sign bit is the sole difference, which the
    // bit comparison sees.
    QTest::newRow("negative zero") << QStringLiteral("-0.00");
    QTest::newRow("whole") << QStringLiteral("12");
    QTest::newRow("leading zeros") << QStringLiteral("007.50");
    QTest::newRow("tenth") << QStringLiteral("0.1");
    // 123456789012345 is below 2^53 and 10^14 is exact in a double, so a single division of the
    // two is rounded once and can match the library.
    QTest::newRow("fifteen digits") << QStringLiteral("1.23456789012345");
    QTest::newRow("fourteen digits, negative") << QStringLiteral("-1.2345678901234");
    QTest::newRow("plus sign") << QStringLiteral("+5.25");
    QTest::newRow("point first") << QStringLiteral(".5");
    QTest::newRow("point last") << QStringLiteral("5.");
    QTest::newRow("limit") << QStringLiteral("-90.000000");
}

// The header's numbers have the values the library's reading of the text gives, to the last bit.
void TestCtyData::numbersAsRead()
{
    QFETCH(QString, latitude);
    const cty::ParseResult parsed =
        cty::parse(QStringLiteral("A:  1:  1:  EU:  %1:  %1:  1.0:  A:\n    A;\n").arg(latitude));
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    bool ok = false;
    const double expected = latitude.toDouble(&ok);
    QVERIFY(ok);
    const double read = parsed.data->entities.at(0).latitude;
    // QCOMPARE of two doubles allows a small difference, so the bits are compared as integers
    // instead.
    QCOMPARE(std::bit_cast<quint64>(read), std::bit_cast<quint64>(expected));
    QCOMPARE(std::bit_cast<quint64>(parsed.data->entities.at(0).longitude), std::bit_cast<quint64>(expected));
}

void TestCtyData::unreadableFiles()
{
    QTemporaryDir dir;
    const cty::ParseResult missing = cty::readFile(dir.filePath(QStringLiteral("cty.dat")));
    QVERIFY(!missing.data);
    QCOMPARE(missing.error, dir.filePath(QStringLiteral("cty.dat")) + QStringLiteral(": no such file"));
    const cty::ParseResult folder = cty::readFile(dir.path());
    QCOMPARE(folder.error, dir.path() + QStringLiteral(": not a file"));

    QFile bad(dir.filePath(QStringLiteral("bad.dat")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("Bad:  99:  28:  EU:  51.0:  -10.0:  -1.0:  DL:\r\n    DL;\r\n");
    // Closing writes out what QFile has buffered; read before that, the file could still look
    // empty.
    bad.close();
    const cty::ParseResult damaged = cty::readFile(bad.fileName());
    QCOMPARE(damaged.error, bad.fileName() + QStringLiteral(": line 1: CQ zone is not a number from 1 to 40: \"99\""));
}

void TestCtyData::recordsOfTheShippedFile()
{
    // The program makes the very records that country.txt was made of.
    const cty::ParseResult parsed = cty::readFile(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"));
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    const std::optional<QStringList> records = cty::countryRecords(*parsed.data);
    QVERIFY(records);
    QFile shipped(QStringLiteral(KESTRAVA_DATA_DIR "/country.txt"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // One string for the whole file, so order, count and final line end must agree as well. The
    // file is opened without text mode, which keeps its CR LF on every platform.
    QCOMPARE(records->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), QString::fromLatin1(shipped.readAll()));

    QString error;
    cty::CtyData longPrefix = *parsed.data;
    // A to R is 18 characters, one more than the 17 allowed.
    longPrefix.aliases[0].text = QStringLiteral("ABCDEFGHIJKLMNOPQR");
    QVERIFY(!cty::countryRecords(longPrefix, &error));
    QCOMPARE(error, QStringLiteral("line 2: prefix ABCDEFGHIJKLMNOPQR is longer than 17 characters"));
}

// Makes a main() with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCtyData)
#include "tst_cty_data.moc"
