// Record views, the record the add dialog writes, and every match rule of the scan.
#include "common/text_file.h"
#include "prefix/country_database.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quorvel;

// Lets the two enums be used as data columns and fetched by type. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(quorvel::Field)
Q_DECLARE_METATYPE(quorvel::Method)

namespace {
QString fixtureText()
{
    QFile file(QStringLiteral(KESTRAVA_FIXTURES_DIR "/prefix/country.txt"));
    // A fixture that cannot be opened gives an empty text, which shows up as missing hits in the
    // rows that expect some.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return textfile::decode(file.readAll()).text;
}

// The prefix column (trimmed) of every hit, in file order.
QStringList hitPrefixes(const ScanResult& result)
{
    QStringList prefixes;
    // Output lines have already lost the six leading characters of their record, so the prefix
    // starts at 0 here and takes 17 characters.
    for (const QString& line : textfile::splitLines(result.output))
        prefixes << line.left(17).trimmed();
    return prefixes;
}

// Records with characters beyond ASCII in both fields (a two-byte prefix letter shifts the columns
// after it), as UTF-8 or Latin-1 bytes, each line ending in `end`.
QByteArray nonAsciiRecords(textfile::Encoding encoding, const QByteArray& end = "\r\n")
{
    const QStringList lines{
        QStringLiteral(" 0000 DL                DL     14  Germany"),
        QStringLiteral(" 0000 PJ2               PJ2    09  Cura\u00E7ao"),
        QStringLiteral(" 0000 \u00C4X1              OH     18  \u00C5land Islands"),
        QStringLiteral(" 0000 FR/R              FR     39  R\u00E9union"),
        QStringLiteral(" 0000 SV\u00B5              SV     20  Gr\u00E8ce \u00FF"),
        QStringLiteral(" 0000 \u00E9"),
        QStringLiteral(" 0000 DL1               DL     14  Germany "),
        QStringLiteral(" 0000 \u00E9\u00E9"),
        QStringLiteral(" 0000 KH6               KH6    31  \u00DFaw\u00E4ii"),
    };
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += textfile::encode(line, encoding) + end;
    return bytes;
}

// The order matters in searchByKeyLikeLineByLine(), which gives the first method listed a
// different key from the rest.
const QList<Method> AllMethods{Method::Exact, Method::Partial, Method::Any, Method::Compare, Method::Call};

// Compares what a search reports to its caller. The shown member is left out here;
// searchByKeyLikeLineByLine() compares it in addition.
bool sameResult(const ScanResult& a, const ScanResult& b)
{
    return a.error == b.error && a.hitCount == b.hitCount && a.output == b.output && a.overLimit == b.overLimit;
}
} // namespace

// The tests build on each other. views() and formatRecordExample() fix the columns of a record,
// and rules() fixes, against a fixture, what scan() finds in decoded text. The later tests then
// use scan() as the measure for the ways of searching raw bytes: scanBytes(), scanFile(),
// scanDevice() with many read sizes, and scanDeviceMethods(), which runs several methods in one
// read. A change to a match rule therefore belongs in rules_data() first.
class TestCountryDatabase : public QObject {
    Q_OBJECT
private slots:
    // The views cut a record by column: the prefix is columns 6 to 22, the wide prefix 6 to 31,
    // the country starts at 35 and the output at 6. The last two are at most 70 characters long.
    void views()
    {
        const QString line = QStringLiteral(" 0000 DL                DL     14  Germany");
        QCOMPARE(RecordViews::prefix(line).toString(), QStringLiteral("DL               "));
        // The 26 characters take in the DXCC and end with the first digit of the zone, so 14 shows
        // as 1.
        QCOMPARE(RecordViews::widePrefix(line).toString(), QStringLiteral("DL                DL     1"));
        QCOMPARE(RecordViews::country(line).toString(), QStringLiteral("Germany"));
        QCOMPARE(RecordViews::output(line).toString(), line.mid(6));
        // The line ends before column 6. A view that starts past the end of its line is empty and
        // does not read beyond it.
        QVERIFY(RecordViews::prefix(QStringLiteral(" 0000")).isEmpty());
        QCOMPARE(RecordViews::prefix(QStringLiteral(" 0000 D")).toString(), QStringLiteral("D"));
        QCOMPARE(RecordViews::country(QString(200, u'x')).size(), 70);
        QCOMPARE(RecordViews::output(QString(200, u'x')).size(), 70);
        // The bytes of a pure-ASCII line give the same columns.
        const QByteArray bytes = line.toLatin1();
        QCOMPARE(RecordViews::prefix(QByteArrayView(bytes)), "DL               ");
        QCOMPARE(RecordViews::widePrefix(QByteArrayView(bytes)), "DL                DL     1");
        QCOMPARE(RecordViews::country(QByteArrayView(bytes)), "Germany");
        // With 8 bytes this line ends well before column 35, where the country starts.
        QVERIFY(RecordViews::country(QByteArrayView(" 0000 DL")).isEmpty());
    }

    // The columns written here have to be the ones RecordViews reads, or added records could not
    // be found again. A prefix longer than its 17 columns is the exception: it is not cut, so
    // everything after it moves to the right.
    void formatRecordExample()
    {
        const QString line =
            formatRecord(QStringLiteral("dl"), QStringLiteral("dl"), QStringLiteral("14"), QStringLiteral("Germany"));
        // 6 leading characters, 17 for the prefix, a blank, 6 for the DXCC, a blank, 2 for the
        // zone and 2 blanks make 35, the column where the country starts. Germany adds 7 and the
        // closing blank 1.
        QCOMPARE(line.size(), 43);
        QCOMPARE(line, QStringLiteral(" 0000 DL") + QString(15, u' ') + QStringLiteral(" DL    ") +
                           QStringLiteral(" 14  Germany "));
        // Empty DXCC and zone become blanks; a zone of one character keeps its blank.
        QCOMPARE(formatRecord(QStringLiteral("dl"), {}, QStringLiteral("5"), QStringLiteral("Germany")),
                 QStringLiteral(" 0000 DL") + QString(15, u' ') + QString(7, u' ') + QStringLiteral(" 5   Germany "));
        // A prefix of 17 or more characters is written whole.
        QVERIFY(formatRecord(QString(18, u'A'), {}, {}, QStringLiteral("X"))
                    .startsWith(QStringLiteral(" 0000 ") + QString(18, u'A') + u' '));
    }

    void appendRecordStartsANewLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        {
            // The block closes the file, and so writes it out, before appendRecord() opens it
            // again by its path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(" 0000 EA                EA     14  Spain"); // no line end at the end
        }
        QVERIFY(appendRecord(path, QStringLiteral("dl"), QStringLiteral("dl"), QStringLiteral("14"),
                             QStringLiteral("Germany")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old record gets the line end it lacked, and the new one brings its own.
        QCOMPARE(file.readAll(), QByteArray(" 0000 EA                EA     14  Spain\r\n"
                                            " 0000 DL                DL     14  Germany \r\n"));
        // A missing file is created; the appended record is then found by the scan.
        const QString fresh = dir.filePath(QStringLiteral("new.txt"));
        // The empty DXCC and zone become blanks, so the prefix still has its full width for the
        // Exact search below.
        QVERIFY(appendRecord(fresh, QStringLiteral("ea8"), {}, {}, QStringLiteral("Canary Islands")));
        const auto bytes = textfile::readBytes(fresh);
        QVERIFY(bytes);
        std::int16_t remembered = 0;
        const QString text = textfile::decode(*bytes).text;
        QCOMPARE(scan(text, Field::Prefix, Method::Exact, u"EA8", remembered).hitCount, 1);
    }

    void appendRecordFailsOnAReadOnlyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        QVERIFY(textfile::writeBytes(path, "x\r\n"));
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        // Some users, such as root, may write in spite of the permissions. The append would then
        // succeed and the test would say nothing, so it is skipped.
        if (QFile(path).open(QIODevice::WriteOnly))
            QSKIP("running with rights that ignore file permissions");
        QVERIFY(!appendRecord(path, QStringLiteral("DL"), {}, {}, QStringLiteral("Germany")));
    }

    // Each row names a field, a method, a key and the prefixes of the records expected from the
    // fixture, in file order. Changing the fixture can therefore change many rows at once, and the
    // count in emptyFileAndEmptyKey() too.
    void rules_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<Method>("method");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        // Keys go in as they stand, without being turned to upper case, which one row below
        // depends on.
        const auto row = [](const char* name, Field f, Method m, const char* key, const QStringList& found) {
            QTest::newRow(name) << f << m << QString::fromLatin1(key) << found;
        };
        using L = QStringList;
        // PREFIX field
        row("prefix Exact DL is not DL1", Field::Prefix, Method::Exact, "DL", L{"DL"});
        // Together with the row before, this shows that Exact compares the blanks after a key as
        // well: DL and DL1 do not find each other.
        row("prefix Exact DL1", Field::Prefix, Method::Exact, "DL1", L{"DL1"});
        // The record is written l1x but found by L1X, so records are compared in upper case.
        row("prefix Exact lower-case record", Field::Prefix, Method::Exact, "L1X", L{"l1x"});
        row("prefix Exact duplicates both listed", Field::Prefix, Method::Exact, "EA", L{"EA", "EA"});
        // Exact looks at ten characters of the prefix column. A longer prefix is found by its
        // first ten, here VERYLONGPF out of VERYLONGPFX12.
        row("prefix Exact 10 first chars of a long prefix", Field::Prefix, Method::Exact, "VERYLONGPF",
            L{"VERYLONGPFX12"});
        // The key equals the prefix, but a line with fewer than two prefix characters is not
        // examined.
        row("prefix Exact short line never found", Field::Prefix, Method::Exact, "D", L{});
        row("prefix Partial L1", Field::Prefix, Method::Partial, "L1", L{"DL1", "l1x"});
        // PFX12 lies partly behind the tenth character, so Partial is not held to the ten
        // characters of Exact.
        row("prefix Partial long prefix", Field::Prefix, Method::Partial, "PFX12", L{"VERYLONGPFX12"});
        // Compare wants the key at the start of the prefix, which leaves out records that have a D
        // further on or in their DXCC alone.
        row("prefix Compare D", Field::Prefix, Method::Compare, "D", L{"DL", "DL1", "DA0"});
        row("prefix Compare long prefix", Field::Prefix, Method::Compare, "VERYLONGPFX1", L{"VERYLONGPFX12"});
        // The scan turns the record to upper case but not the key, so callers have to pass
        // upper-case keys.
        row("prefix Compare lower-case key finds nothing", Field::Prefix, Method::Compare, "dl", L{});
        // DA0 has no DL in its prefix. It is found through its DXCC, because Any searches the wide
        // view.
        row("prefix Any DL finds DXCC fields", Field::Prefix, Method::Any, "DL", L{"DL", "DL1", "DA0"});
        // The key is the DXCC, its padding and separator, and the first digit of zone 31. That
        // digit is the last character of the wide view, so a key with both digits would not be
        // found there.
        row("prefix Any zone digit", Field::Prefix, Method::Any, "KH6    3", L{"KH6"});
        row("prefix Any long prefix", Field::Prefix, Method::Any, "LONGPFX", L{"VERYLONGPFX12"});
        // Call goes the other way round: the key is a whole call sign, and the records whose
        // prefixes fit it are found, the shorter DL as well as DL1.
        row("prefix Call DL1ABC", Field::Prefix, Method::Call, "DL1ABC", L{"DL", "DL1"});
        row("prefix Call K1ABC", Field::Prefix, Method::Call, "K1ABC", L{"K"});
        row("prefix Call K", Field::Prefix, Method::Call, "K", L{"K", "KH6"});
        // 9A2 is listed although the call has a 1 in that place, so the digit need not agree.
        row("prefix Call 9A1A", Field::Prefix, Method::Call, "9A1A", L{"9A", "9A2"});
        // COUNTRY field
        row("country Exact without trailing blank", Field::Country, Method::Exact, "GERMANY", L{"DL"});
        // Exact compares the whole country field. The blank that ends one Germany record and not
        // the other decides which of the two is found.
        row("country Exact with trailing blank", Field::Country, Method::Exact, "GERMANY ", L{"DL1"});
        row("country Exact lower-case record", Field::Country, Method::Exact, "ARGENTINA", L{"l1x"});
        row("country Partial", Field::Country, Method::Partial, "GERMANY", L{"DL", "DL1", "DA0"});
        row("country Any", Field::Country, Method::Any, "ERMAN", L{"DL", "DL1", "DA0"});
        // DA0 drops out compared with the Partial row, since its country contains GERMANY but does
        // not start with it.
        row("country Compare", Field::Country, Method::Compare, "GERMANY", L{"DL", "DL1"});
        row("country Compare FED", Field::Country, Method::Compare, "FED", L{"DA0"});
        // Call has no rule for the country field, so not even the exact name of a country is
        // found.
        row("country Call never matches", Field::Country, Method::Call, "GERMANY", L{});
        // The minimum of two characters applies to the country field as well.
        row("country of one character never found", Field::Country, Method::Exact, "Q", L{});
        // LOCATOR field: no rule
        for (Method m : {Method::Exact, Method::Partial, Method::Any, Method::Compare, Method::Call})
            QTest::newRow(qPrintable(QStringLiteral("locator %1 never matches").arg(int(m))))
                << Field::Locator << m << QStringLiteral("DL") << L{};
    }

    void rules()
    {
        QFETCH(Field, field);
        QFETCH(Method, method);
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        // Starts at 0, the value that a scan without hits may replace with its own method.
        std::int16_t remembered = 0;
        const ScanResult result = scan(fixtureText(), field, method, key, remembered);
        QCOMPARE(result.error, 0);
        QCOMPARE(hitPrefixes(result), found);
        // The count is kept apart from the output, so it is checked against the expected list on
        // its own.
        QCOMPARE(result.hitCount, found.size());
        // A hit clears the remembered method; a scan without hits remembers its rule (if any).
        if (found.isEmpty())
            QCOMPARE(remembered, hasRule(field, method) ? std::int16_t(method) : std::int16_t(0));
        // 70 is the width of the output view. The line ends are not counted, because splitLines()
        // has removed them.
        for (const QString& line : textfile::splitLines(result.output))
            QVERIFY(line.size() <= 70);
    }

    void emptyFileAndEmptyKey()
    {
        std::int16_t remembered = 0;
        // Compare does have a rule for prefixes, yet nothing is remembered, since an empty text
        // has no line to apply it to.
        QCOMPARE(scan(u"", Field::Prefix, Method::Compare, u"", remembered).hitCount, 0);
        QCOMPARE(remembered, std::int16_t(0));
        // An empty key with Compare finds every line whose prefix text has at least 2 characters.
        QCOMPARE(scan(fixtureText(), Field::Prefix, Method::Compare, u"", remembered).hitCount, 12);
    }

    void exactKeyLongerThanTenFails()
    {
        std::int16_t remembered = 0;
        // VERYLONGPFX has 11 characters, one more than Exact allows for prefixes. It ends with
        // error 5 and not with an ordinary result without hits, although the fixture has a prefix
        // that starts this way.
        const ScanResult result = scan(fixtureText(), Field::Prefix, Method::Exact, u"VERYLONGPFX", remembered);
        QCOMPARE(result.error, 5);
        // The method is remembered in spite of the error.
        QCOMPARE(remembered, std::int16_t(3));
        // Country Exact has no such limit.
        QCOMPARE(scan(fixtureText(), Field::Country, Method::Exact, u"VERYLONGCOUNTRY", remembered).error, 0);
    }

    void lineEnds()
    {
        // CR LF, a lone CR and a lone LF all end a line.
        const QString text = QStringLiteral(" 0000 DL1\r\n 0000 DL2\r 0000 DL3\n 0000 DL4");
        std::int16_t remembered = 0;
        const ScanResult result = scan(text, Field::Prefix, Method::Compare, u"DL", remembered);
        // The last line counts although nothing ends it.
        QCOMPARE(result.hitCount, 4);
        // Whatever ended a line in the text, it ends in CR LF in the output.
        QCOMPARE(result.output, QStringLiteral("DL1\r\nDL2\r\nDL3\r\nDL4\r\n"));
    }

    // A scan may replace a remembered 0 but leaves another value alone when it finds nothing. That
    // matters when several searches share one variable: the first method without a hit stays
    // remembered.
    void rememberedMethod()
    {
        std::int16_t remembered = 4;
        scan(fixtureText(), Field::Prefix, Method::Exact, u"QQ", remembered);
        QCOMPARE(remembered, std::int16_t(4)); // kept while not 0
        remembered = 0;
        scan(fixtureText(), Field::Country, Method::Call, u"QQ", remembered);
        QCOMPARE(remembered, std::int16_t(0)); // no rule, nothing remembered
    }

    void smallReadsFindTheSameLines()
    {
        // Every read size from one byte up, so each line end (CR LF split between two reads
        // included) and each line falls across a read boundary somewhere.
        const QByteArray bytes = " 0000 DL                DL     14  Germany\r\n 0000 DL1               DL     14  "
                                 "Germany \r 0000 DL                DL     14  x\n\r\n 0000 DL";
        std::int16_t remembered = 0;
        const ScanResult whole = scanBytes(bytes, Field::Prefix, Method::Exact, u"DL", remembered);
        // The first and the third record match. DL1 has another third character, and the closing
        // line ends right after DL, without the blanks that Exact compares too.
        QCOMPARE(whole.hitCount, 2);
        for (qsizetype chunk = 1; chunk <= bytes.size(); ++chunk) {
            // Reading uses up the device, so each read size gets a fresh one.
            QBuffer device;
            device.setData(bytes);
            QVERIFY(device.open(QIODevice::ReadOnly));
            std::int16_t rememberedChunked = 0;
            // The usual output limit is written out here because the read size comes after it in
            // the parameter list.
            const ScanResult chunked =
                scanDevice(device, Field::Prefix, Method::Exact, u"DL", rememberedChunked, OutputLimit, chunk);
            QCOMPARE(chunked.hitCount, whole.hitCount);
            QCOMPARE(chunked.output, whole.output);
        }
    }

    void scanFileAcrossChunks_data()
    {
        QTest::addColumn<QByteArrayList>("ends");
        QTest::addColumn<bool>("ascii");
        // More than one read chunk, with each kind of line end, alone or mixed at every offset;
        // a non-ASCII file is scanned as decoded text.
        const QByteArrayList mixed{"\r\n", "\r", "\n"};
        QTest::newRow("CR LF") << QByteArrayList{"\r\n"} << true;
        QTest::newRow("only CR") << QByteArrayList{"\r"} << true;
        QTest::newRow("only LF") << QByteArrayList{"\n"} << true;
        QTest::newRow("mixed") << mixed << true;
        QTest::newRow("only CR, not ASCII") << QByteArrayList{"\r"} << false;
        QTest::newRow("mixed, not ASCII") << mixed << false;
    }
    void scanFileAcrossChunks()
    {
        QFETCH(QByteArrayList, ends);
        QFETCH(bool, ascii);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        QByteArray bytes;
        int lines = 0;
        // Goes past 3 MB so that the file needs several reads.
        while (bytes.size() < 3 * 1024 * 1024 + 17) {
            bytes += ascii ? " 0000 DL                DL     14  Germany"
                           : " 0000 DL                DL     14  Deutschl\xc3\xa4nd";
            bytes += ends[lines++ % ends.size()];
        }
        QVERIFY(textfile::writeBytes(path, bytes));
        std::int16_t remembered = 0;
        const ScanResult result = scanFile(path, Field::Prefix, Method::Exact, u"DL", remembered);
        QCOMPARE(result.error, 0);
        // Each line is a match, so a record that is lost at the edge of a read, or joined with its
        // neighbour, changes the count.
        QCOMPARE(result.hitCount, lines);
        const QString first = ascii ? QStringLiteral("DL                DL     14  Germany")
                                    : QStringLiteral("DL                DL     14  Deutschl\u00E4nd");
        // The four further characters are the CR LF and the DL that starts the next record. They
        // show that the first line is followed directly by the second.
        QCOMPARE(result.output.first(first.size() + 4), first + QStringLiteral("\r\nDL"));
    }

    void scanFileEncodings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        // One non-ASCII record past the first chunk: the file is decoded as UTF-8.
        QByteArray bytes;
        // The first 3 MB are pure ASCII, so the scan is well under way before the first byte
        // appears that says anything about the encoding.
        while (bytes.size() < qsizetype(3) * 1024 * 1024)
            bytes += " 0000 DL                DL     14  Germany\r\n";
        // The literal is split because a hex escape takes in every hex digit after it, and the a
        // of "ao" would become part of it.
        bytes += " 0000 PJ2               PJ2    09  Cura\xc3\xa7"
                 "ao\r\n";
        QVERIFY(textfile::writeBytes(path, bytes));
        std::int16_t remembered = 0;
        ScanResult result = scanFile(path, Field::Country, Method::Exact, QStringLiteral("CURA\u00C7AO"), remembered);
        QCOMPARE(result.hitCount, 1);
        QCOMPARE(result.output, QStringLiteral("PJ2               PJ2    09  Cura\u00E7ao\r\n"));
        QCOMPARE(remembered, std::int16_t(0)); // the hit on the last line cleared it
        // Latin-1 bytes (not valid UTF-8) are read as Latin-1.
        QVERIFY(textfile::writeBytes(path, " 0000 PJ2               PJ2    09  Cura\xe7"
                                           "ao\r\n"));
        result = scanFile(path, Field::Country, Method::Partial, QStringLiteral("\u00C7"), remembered);
        QCOMPARE(result.hitCount, 1);
    }

    // The rows are files whose encoding is hard to tell or whose letters take more than one byte.
    // The rule they share is that the encoding belongs to the whole file: one invalid sequence
    // anywhere makes all of it Latin-1, including the parts already read.
    void bytesScanLikeTheDecodedText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // One search with its expected hits and first output line, beside the comparison of every search.
        QTest::addColumn<Field>("field");
        QTest::addColumn<Method>("method");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("hits");
        QTest::addColumn<QString>("firstHit");
        using textfile::Encoding;
        const QByteArray bom = "\xEF\xBB\xBF";
        const QByteArray germany = " 0000 DL                DL     14  Germany\r\n";
        const QByteArray latin1Line = " 0000 PJ2               PJ2    09  Cura\xE7"
                                      "ao\r\n";
        const QString curacao = QStringLiteral("PJ2               PJ2    09  Cura\u00E7ao");
        QTest::newRow("UTF-8") << nonAsciiRecords(Encoding::Utf8) << Field::Country << Method::Partial
                               << QStringLiteral("\u00C7") << 1 << curacao;
        QTest::newRow("UTF-8, a letter beyond ASCII in the prefix")
            << nonAsciiRecords(Encoding::Utf8) << Field::Prefix << Method::Exact << QStringLiteral("\u00C4X1") << 1
            << QStringLiteral("\u00C4X1              OH     18  \u00C5land Islands");
        QTest::newRow("UTF-8, lines ending in CR")
            << nonAsciiRecords(Encoding::Utf8, "\r") << Field::Prefix << Method::Partial << QStringLiteral("SV\u039C")
            << 1 << QStringLiteral("SV\u00B5              SV     20  Gr\u00E8ce \u00FF");
        QTest::newRow("Latin-1") << nonAsciiRecords(Encoding::Latin1) << Field::Country << Method::Partial
                                 << QStringLiteral("\u00C7") << 1 << curacao;
        QTest::newRow("Latin-1, a key whose upper case is beyond Latin-1")
            << nonAsciiRecords(Encoding::Latin1, "\n") << Field::Country << Method::Partial << QStringLiteral("\u0178")
            << 1 << QStringLiteral("SV\u00B5              SV     20  Gr\u00E8ce \u00FF");
        // The mark at the start of the file is dropped. If its three bytes stayed, the first
        // record would be shifted and only one hit would be left.
        QTest::newRow("byte order mark, then ASCII")
            << bom + germany + germany << Field::Prefix << Method::Exact << QStringLiteral("DL") << 2
            << QStringLiteral("DL                DL     14  Germany");
        QTest::newRow("byte order mark, then UTF-8")
            << bom + nonAsciiRecords(Encoding::Utf8) << Field::Prefix << Method::Exact << QStringLiteral("DL") << 1
            << QStringLiteral("DL                DL     14  Germany");
        // Not UTF-8 as a whole: the mark is three Latin-1 characters of the first line.
        QTest::newRow("byte order mark, a Latin-1 line after it")
            << bom + germany + latin1Line << Field::Prefix << Method::Compare << QStringLiteral("00 DL") << 1
            << QStringLiteral("00 DL                DL     14  Germany");
        // Once the mark is dropped, nothing is left to scan, so even an empty key finds nothing.
        QTest::newRow("only a byte order mark")
            << bom << Field::Prefix << Method::Compare << QString() << 0 << QString();
        // A mark is dropped at the start of the file alone. Here it stays as a character that
        // moves the second record by one column, so just the first is found.
        QTest::newRow("a byte order mark starting a later line")
            << germany + bom + germany << Field::Prefix << Method::Exact << QStringLiteral("DL") << 1
            << QStringLiteral("DL                DL     14  Germany");
        QTest::newRow("UTF-8, a Latin-1 line at the end")
            << nonAsciiRecords(Encoding::Utf8) + latin1Line << Field::Country << Method::Partial
            << QStringLiteral("CURA\u00C3") << 1 << QStringLiteral("PJ2               PJ2    09  Cura\u00C3\u00A7ao");
        // The same mix the other way round. The UTF-8 records are read as Latin-1 too, which
        // leaves the first line as the one hit.
        QTest::newRow("a Latin-1 line, UTF-8 after it")
            << latin1Line + nonAsciiRecords(Encoding::Utf8) << Field::Country << Method::Partial
            << QStringLiteral("\u00C7") << 1 << curacao;
        // The file ends inside a two-byte sequence, which becomes known only after everything
        // before it has been read. The five hits are the two lines in front, DL and DL1 from the
        // records, and the DL2 at the end.
        QTest::newRow("ASCII, then a sequence cut by the end of the file")
            << germany + germany + nonAsciiRecords(Encoding::Utf8) + " 0000 DL2               DL     14  \xC3"
            << Field::Prefix << Method::Compare << QStringLiteral("DL") << 5
            << QStringLiteral("DL                DL     14  Germany");
        // C3 announces a second byte, but a CR follows. The CR has to go on ending its line and
        // must not be taken into the sequence.
        QTest::newRow("a sequence cut by a line end")
            << nonAsciiRecords(Encoding::Utf8) + " 0000 DL2               DL     14  \xC3\r\n"
            << Field::Prefix << Method::Compare << QStringLiteral("DL2") << 1
            << QStringLiteral("DL2               DL     14  \u00C3");
        QTest::newRow("a noncharacter is still UTF-8")
            << nonAsciiRecords(Encoding::Utf8) + " 0000 DL2               DL     14  \xEF\xBF\xBE"
                                                 "end\r\n"
            << Field::Country << Method::Partial << QStringLiteral("\uFFFE") << 1
            << QStringLiteral("DL2               DL     14  \uFFFEend");
        // Each form beyond the compared columns of the prefix field, valid UTF-8 or not.
        const QList<std::pair<const char*, QByteArray>> forms{{"overlong", "\xC0\xAF"},
                                                              {"surrogate", "\xED\xA0\x80"},
                                                              {"past U+10FFFF", "\xF4\x90\x80\x80"},
                                                              {"no lead byte", "\x80"},
                                                              {"lead byte F5", "\xF5\x80\x80\x80"},
                                                              {"three bytes cut", "\xE2\x82!"},
                                                              {"smallest three bytes", "\xE0\xA0\x80"},
                                                              {"four bytes", "\xF0\x9F\x93\xBB"},
                                                              {"largest", "\xF4\x8F\xBF\xBF"}};
        // Each form stands between two x in a country field, and the search is for the prefix, so
        // the record is found whichever way the file is read.
        for (const auto& [name, form] : forms) {
            const QByteArray line = " 0000 DL2               DL     14  x" + form + "x";
            // The expected line comes from decoding this record alone. That gives the same reading
            // as for the whole file, because the records in front are valid UTF-8 and leave the
            // choice to this form.
            QTest::newRow(qPrintable(QStringLiteral("UTF-8, then %1").arg(QLatin1String(name))))
                << nonAsciiRecords(Encoding::Utf8) + line + "\r\n"
                << Field::Prefix << Method::Compare << QStringLiteral("DL2") << 1 << textfile::decode(line).text.mid(6);
        }
        QTest::newRow("Exact with a prefix key too long")
            << nonAsciiRecords(Encoding::Latin1) << Field::Prefix << Method::Exact << QStringLiteral("VERYLONGKEYX")
            << 0 << QString();
    }
    void bytesScanLikeTheDecodedText()
    {
        // Every way of scanning bytes (whole, read in chunks of many sizes, several methods in one
        // read, from a file) gives what the scan of the whole decoded text gives, for each method
        // and field and keys that meet the text as UTF-8 or as Latin-1.
        QFETCH(QByteArray, bytes);
        QFETCH(Field, field);
        QFETCH(Method, method);
        QFETCH(QString, key);
        QFETCH(int, hits);
        QFETCH(QString, firstHit);
        // The text every other way of scanning is measured against, decoded once from the whole
        // file.
        const QString text = textfile::decode(bytes).text;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        QVERIFY(textfile::writeBytes(path, bytes));

        std::int16_t remembered = 0;
        // First the search that the row spells out, so that its hits are checked against written
        // numbers and not just against another scan.
        const ScanResult expected = scanFile(path, field, method, key, remembered);
        QCOMPARE(expected.hitCount, hits);
        QCOMPARE(textfile::splitLines(expected.output).value(0), firstHit);
        // An Exact prefix key of more than ten characters gives error 5; the other searches in the
        // rows end without one.
        QCOMPARE(expected.error, key.size() > 10 && field == Field::Prefix && method == Method::Exact ? 5 : 0);

        const QStringList keys{key,
                               QStringLiteral("DL"),
                               QStringLiteral("D"),
                               QString(),
                               QStringLiteral("\u00C4X1"),
                               QStringLiteral("\u00C7"),
                               QStringLiteral("\u00C9"),
                               QStringLiteral("\u00C5LAND"),
                               QStringLiteral("\u00C3"),
                               QStringLiteral("SV\u039C"),
                               QStringLiteral("\u0178"),
                               QStringLiteral("\u00DFAW"),
                               QStringLiteral("\u00CF\u00BB"),
                               QStringLiteral("\uFEFF"),
                               QStringLiteral("VERYLONGKEYX")};
        for (const Field f : {Field::Prefix, Field::Country}) {
            for (const QString& k : keys) {
                std::vector<MethodScan> together;
                for (const Method m : AllMethods) {
                    // The second limit is so small that a few lines exceed it, so the cut in the
                    // output is compared as well.
                    for (const qsizetype limit : {OutputLimit, qsizetype(50)}) {
                        const QByteArray what = QStringLiteral("field %1, method %2, key '%3', limit %4")
                                                    .arg(int(f))
                                                    .arg(int(m))
                                                    .arg(k)
                                                    .arg(limit)
                                                    .toUtf8();
                        // Each way of scanning gets a remembered method of its own, starting from
                        // 0, so that none is influenced by the one before.
                        std::int16_t rememberedText = 0;
                        const ScanResult decoded = scan(text, f, m, k, rememberedText, limit);
                        std::int16_t rememberedBytes = 0;
                        QVERIFY2(sameResult(scanBytes(bytes, f, m, k, rememberedBytes, limit), decoded),
                                 what.constData());
                        QCOMPARE(rememberedBytes, rememberedText);
                        std::int16_t rememberedFile = 0;
                        QVERIFY2(sameResult(scanFile(path, f, m, k, rememberedFile, limit), decoded), what.constData());
                        QCOMPARE(rememberedFile, rememberedText);
                        // Reads of one to three bytes cut through multi-byte letters, the byte
                        // order mark and CR LF. The larger sizes cut at other places in the lines.
                        for (const qsizetype chunk : {1, 2, 3, 5, 16, 61}) {
                            QBuffer device;
                            device.setData(bytes);
                            QVERIFY(device.open(QIODevice::ReadOnly));
                            std::int16_t rememberedChunked = 0;
                            QVERIFY2(sameResult(scanDevice(device, f, m, k, rememberedChunked, limit, chunk), decoded),
                                     (what + " chunk " + QByteArray::number(chunk)).constData());
                            QCOMPARE(rememberedChunked, rememberedText);
                        }
                    }
                    // The methods together, each with a remembered method of its own before the read.
                    together.push_back({m, {}, std::int16_t(m == Method::Partial ? 4 : 0), {}});
                }
                for (const qsizetype chunk : {qsizetype(4), ReadChunkSize}) {
                    // A copy, because the scan writes its results into the entries and the next
                    // read size needs them as they were.
                    std::vector<MethodScan> scans = together;
                    QBuffer device;
                    device.setData(bytes);
                    QVERIFY(device.open(QIODevice::ReadOnly));
                    scanDeviceMethods(device, f, scans, k, OutputLimit, chunk);
                    for (const MethodScan& s : scans) {
                        // Partial starts from 4, as set up above, and the other methods from 0. If
                        // the shared read mixed up the remembered values, they would differ from
                        // those of the separate scans.
                        std::int16_t rememberedText = s.method == Method::Partial ? 4 : 0;
                        const ScanResult decoded = scan(text, f, s.method, k, rememberedText);
                        QVERIFY2(sameResult(s.result, decoded),
                                 qPrintable(QStringLiteral("together: field %1, method %2, key '%3'")
                                                .arg(int(f))
                                                .arg(int(s.method))
                                                .arg(k)));
                        QCOMPARE(s.rememberedMethod, rememberedText);
                    }
                }
            }
        }
    }

    void searchByKeyLikeLineByLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("keys");
        const QByteArray fixture = [] {
            QFile file(QStringLiteral(KESTRAVA_FIXTURES_DIR "/prefix/country.txt"));
            // An unreadable fixture gives an empty array, so these rows would then compare scans
            // of nothing.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const QStringList fixtureKeys{QStringLiteral("DL"), QStringLiteral("D"),       QStringLiteral("9A2"),
                                      QStringLiteral("K"),  QStringLiteral("L1X"),     QStringLiteral("GERMANY"),
                                      QStringLiteral("#1"), QStringLiteral("EA 14 S"), QStringLiteral(" ")};
        QTest::newRow("fixture") << fixture << fixtureKeys;
        // replace() changes the array it is called on, so it works on a copy and the fixture stays
        // intact for the next row.
        QTest::newRow("fixture, lines ending in LF") << QByteArray(fixture).replace("\r\n", "\n") << fixtureKeys;
        // chopped(1) takes off the final CR, so the last record ends with the file.
        QTest::newRow("fixture, lines ending in CR, no end at the end")
            << QByteArray(fixture).replace("\r\n", "\r").chopped(1) << fixtureKeys;
        // The key just inside and just outside the columns each rule compares: the prefix view ends
        // at column 23, the wide view at 32, the country view at 105.
        const QByteArray edges = " 0000 ABCDEFGHIJKLMNOPQ QR     ZZ  x\r\n"
                                 " 0000 ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n"
                                 " 0000Q \r\n"
                                 "QQ\r\n"
                                 " 0000 QQ\r\n"
                                 " 0000 Q\r\n"
                                 " 0000  QQ\r\n"
                                 " 0000 Q 1\r\n"
                                 " 0000 qq qq qq\r\n"
                                 " 0000 XX                XX     01  " +
                                 QByteArray(68, 'x') + "QQ\r\n" + " 0000 XX                XX     01  " +
                                 QByteArray(69, 'x') + "QQ\r\n" + " 0000 XX                XX     01  QQ\r\n";
        // In the first line the letters PQ are the last two of the prefix view, and of ZZ just the
        // first Z is inside the wide view. In the lines filled with x, 68 of them put QQ in
        // columns 103 and 104, the last two of the country view, while 69 push the second Q out. A
        // search that runs over the bytes without regard to lines has to leave out such
        // half-inside keys.
        QTest::newRow("edges of the views")
            << edges
            << QStringList{QStringLiteral("PQ"),  QStringLiteral("QR"), QStringLiteral("Q"),  QStringLiteral("QQ"),
                           QStringLiteral("ZZ"),  QStringLiteral("Z"),  QStringLiteral("Q1"), QStringLiteral("XQQ"),
                           QStringLiteral("XXQ"), QStringLiteral("A")};
        // A line too short to be examined after the last hit, and one after the last line examined.
        QTest::newRow("short lines at the end")
            << QByteArray(" 0000 DL                DL     14  Germany\r\n 0000 D\r\n\r\n 0000 DL1\r\n 0000 \r\nD")
            << QStringList{QStringLiteral("DL"), QStringLiteral("D"), QStringLiteral("DL1")};
        // No line here has the two prefix characters a hit needs, although the key itself occurs
        // in the bytes.
        QTest::newRow("only short lines") << QByteArray(" 0000 D\r\nD\n\r 0000 D") << QStringList{QStringLiteral("D")};
    }
    void searchByKeyLikeLineByLine()
    {
        // A run of ASCII lines is searched for where the keys stand; the hits, their order and output,
        // and each remembered method are those of the scan that applies each method to every line, one
        // method at a time, for one method alone and for several with two keys in one read.
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, keys);
        // Latin-1 turns each byte into one character, so the columns in the text and in the bytes
        // are the same.
        const QString text = QString::fromLatin1(bytes);
        // The measure for this test: one method applied to each line of the text. The remembered
        // method is passed by value and handed back with the result, so one call cannot affect the
        // next. The limit of 100 characters holds two or three usual lines, so many searches go
        // past it.
        const auto lineByLine = [&](Field f, Method m, const QString& k, std::int16_t remembered) {
            const ScanResult result = scan(text, f, m, k, remembered, 100);
            return std::pair{result, remembered};
        };
        const auto same = [](const ScanResult& a, const ScanResult& b) {
            return sameResult(a, b) && a.shown == b.shown;
        };
        for (const Field f : {Field::Prefix, Field::Country}) {
            for (qsizetype i = 0; i < keys.size(); ++i) {
                const QString& k = keys[i];
                // The next key in the list, with the first one following the last.
                const QString& other = keys[(i + 1) % keys.size()];
                std::vector<MethodScan> together;
                for (const Method m : AllMethods) {
                    // Run once with nothing remembered and once with a method already remembered,
                    // because a scan without hits may change the first but not the second.
                    for (const std::int16_t before : {std::int16_t(0), std::int16_t(m)}) {
                        const auto [expected, remembered] = lineByLine(f, m, k, before);
                        std::int16_t rememberedBytes = before;
                        const ScanResult bytesScan = scanBytes(bytes, f, m, k, rememberedBytes, 100);
                        const QByteArray what =
                            QStringLiteral("field %1, method %2, key '%3'").arg(int(f)).arg(int(m)).arg(k).toUtf8();
                        QVERIFY2(same(bytesScan, expected), what.constData());
                        QCOMPARE(rememberedBytes, remembered);
                    }
                    // The first method with this key, the others with the next (as Auto's Finds may).
                    together.push_back({m, {}, 0, together.empty() ? k : other});
                }
                // Reads of 7 bytes are shorter than most records, so a key or a line is often
                // spread over several of them.
                for (const qsizetype chunk : {qsizetype(7), ReadChunkSize}) {
                    std::vector<MethodScan> scans = together;
                    QBuffer device;
                    device.setData(bytes);
                    QVERIFY(device.open(QIODevice::ReadOnly));
                    // No key is passed to this call: each entry is searched with its own, which
                    // the check below uses again for its line-by-line scan.
                    scanDeviceMethods(device, f, scans, ScanLimits{100, record::ExactWidth}, chunk);
                    for (const MethodScan& s : scans) {
                        const auto [expected, remembered] = lineByLine(f, s.method, s.key, 0);
                        QVERIFY2(same(s.result, expected), qPrintable(QStringLiteral("together: field %1, method "
                                                                                     "%2, key '%3', chunk %4")
                                                                          .arg(int(f))
                                                                          .arg(int(s.method))
                                                                          .arg(s.key)
                                                                          .arg(chunk)));
                        QCOMPARE(s.rememberedMethod, remembered);
                    }
                }
            }
        }
    }

    // Error 53 stands for a path that leads to no file, 75 for one that exists but is not read.
    // Where the file is refused, there must be no hits either, even if it holds a matching record.
    void awkwardDatabases_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("hits");
        QTest::newRow("missing") << "missing" << 53 << 0;
        QTest::newRow("a folder named country.txt") << "folder" << 75 << 0;
        QTest::newRow("empty") << "empty" << 0 << 0;
        QTest::newRow("bytes that are not text") << "binary" << 0 << 0;
        QTest::newRow("a 40 MB line before a record") << "huge line" << 0 << 1;
        QTest::newRow("a named pipe is not read (open would wait forever)") << "fifo" << 75 << 0;
        QTest::newRow("a loop of links") << "link loop" << 53 << 0;
        QTest::newRow("a link to a database") << "link" << 0 << 1;
        QTest::newRow("a file nobody may read") << "unreadable" << 75 << 0;
        QTest::newRow("a database at the size limit") << "at limit" << 0 << 1;
        QTest::newRow("a database past the size limit is refused unread") << "past limit" << 75 << 0;
        QTest::newRow("a link to a database past the size limit") << "link past limit" << 75 << 0;
    }
    void awkwardDatabases()
    {
        QFETCH(QString, kind);
        QFETCH(int, error);
        QFETCH(int, hits);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("country.txt"));
        // Each branch puts something else in the place of the database. For a missing one nothing
        // is done.
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("country.txt")));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(textfile::writeBytes(path, {}));
        } else if (kind == QLatin1String("binary")) {
            QByteArray bytes;
            // All 256 byte values in turn, 4000 times over, about 1 MB, with zero bytes, line ends
            // and invalid UTF-8 among them.
            for (int i = 0; i < 4000; ++i)
                for (int b = 0; b < 256; ++b)
                    bytes += char(b);
            QVERIFY(textfile::writeBytes(path, bytes));
        } else if (kind == QLatin1String("huge line")) {
            // The long line starts with DL and four blanks, but X follows within the ten
            // characters that Exact compares, so it is no hit. The record after it has to be found
            // all the same.
            QVERIFY(textfile::writeBytes(path, " 0000 DL    " + QByteArray(qsizetype(40) * 1024 * 1024, 'X') +
                                                   "\r\n 0000 DL                DL     14  Germany\r\n"));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a pipe for reading waits until something writes to it, and nothing does
            // here. The scan has to recognise it before opening, or the test would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("link loop")) {
            // Two links that point at each other, so following them leads to no file.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("other")), path));
            QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("other"))));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(textfile::writeBytes(dir.filePath(QStringLiteral("real.txt")),
                                         " 0000 DL                DL     14  Germany\r\n"));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.txt")), path));
        } else if (kind.contains(QLatin1String("limit"))) {
            // Sparse: a record at the start, then nothing but zero bytes up to the size.
            const QString file =
                kind.startsWith(QLatin1String("link")) ? dir.filePath(QStringLiteral("big.txt")) : path;
            QVERIFY(textfile::writeBytes(file, " 0000 DL                DL     14  Germany\r\n"));
            // At the limit itself the file is still scanned and its record found; one byte more
            // and it is refused. The zero bytes after the record form one long line without a
            // match.
            QVERIFY(QFile(file).resize(MaxDatabaseBytes + (kind == QLatin1String("at limit") ? 0 : 1)));
            // The size that counts is that of the file the link leads to, not that of the link.
            if (file != path)
                QVERIFY(QFile::link(file, path));
        } else if (kind == QLatin1String("unreadable")) {
            QVERIFY(textfile::writeBytes(path, " 0000 DL                DL     14  Germany\r\n"));
            // The owner may write but not read. As with the read-only file above, the test is
            // skipped for users to whom permissions do not apply.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("running with rights that ignore file permissions");
        }
        std::int16_t remembered = 0;
        // The same search for all kinds. A file that ought to be refused but was read would show
        // up by its hit.
        const ScanResult result = scanFile(path, Field::Prefix, Method::Exact, u"DL", remembered);
        QCOMPARE(result.error, error);
        QCOMPARE(result.hitCount, hits);
    }

    // The limit bounds the output text and not the search: counting goes on to the end of the
    // file, and overLimit tells the caller that lines are missing.
    void outputLimitKeepsCountingHits()
    {
        QString text;
        for (int i = 0; i < 1000; ++i)
            text += QStringLiteral(" 0000 DL                DL     14  Germany\r\n");
        std::int16_t remembered = 0;
        const ScanResult result = scan(text, Field::Prefix, Method::Exact, u"DL", remembered);
        QCOMPARE(result.hitCount, 1000);
        QVERIFY(result.overLimit);
        // The output is cut at the limit to the character, which need not be the end of a line.
        QCOMPARE(result.output.size(), OutputLimit);
        // Takes the six leading characters from each line of a copy of the text, which gives the
        // output a scan without limit would have, and compares the start of it.
        QVERIFY(text.mid(0)
                    .remove(QRegularExpression(QStringLiteral("^ 0000 "), QRegularExpression::MultilineOption))
                    .startsWith(result.output.left(100)));
        // Exactly at the limit is not over it.
        const ScanResult exact = scan(text, Field::Prefix, Method::Exact, u"DL", remembered, qsizetype(38) * 3);
        // An output line has 36 characters and a CR LF, 38 in all, so this limit holds exactly
        // three. The flag is set because 997 more hits follow.
        QCOMPARE(exact.output.size(), 38 * 3);
        QVERIFY(exact.overLimit);
        // An input line is six characters longer, 44 with its CR LF. These are the first three,
        // whose output fills the limit to the last character without going past it.
        const ScanResult fits =
            scan(text.left(qsizetype(44) * 3), Field::Prefix, Method::Exact, u"DL", remembered, qsizetype(38) * 3);
        QVERIFY(!fits.overLimit);
        QCOMPARE(fits.output.size(), 38 * 3);
    }
};

// No widgets are used here, so the test runs with a plain QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestCountryDatabase)
#include "tst_country_database.moc"
