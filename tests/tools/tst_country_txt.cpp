// The delivered prefix database (data/country.txt, written by
// tools/country/make_country_txt.py from cty.dat) must keep the fixed record
// columns the prefix finder cuts its views from.

#include <QByteArrayList>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {

struct Record {
    QByteArray prefix;  // columns 7-23, trimmed
    QByteArray dxcc;    // columns 25-30, trimmed
    QByteArray zone;    // columns 32-33
    QByteArray country; // column 36 to the end
};

Record cut(const QByteArray& line)
{
    return {line.mid(6, 17).trimmed(), line.mid(24, 6).trimmed(), line.mid(31, 2), line.mid(35)};
}

} // namespace

class TestCountryTxt : public QObject {
    Q_OBJECT

    QByteArray m_content;
    QByteArrayList m_lines; // without their CR LF

private slots:
    void initTestCase();
    void everyLineHasTheRecordLayout();
    void prefixLeadsToEntity_data();
    void prefixLeadsToEntity();
};

void TestCountryTxt::initTestCase()
{
    QFile file(QStringLiteral(KESTRAVA_DATA_DIR "/country.txt"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    m_content = file.readAll();
    QVERIFY(m_content.endsWith("\r\n"));
    m_lines = m_content.chopped(2).split('\n');
    for (QByteArray& line : m_lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    QVERIFY(m_lines.size() > 1000);
}

void TestCountryTxt::everyLineHasTheRecordLayout()
{
    // Every line break is CR LF: as many CR as LF, and no CR inside a line.
    QCOMPARE(m_content.count('\r'), m_content.count('\n'));

    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray& line = m_lines.at(i);
        const auto where = [&](const char* what) {
            return QStringLiteral("line %1, %2: \"%3\"")
                .arg(i + 1)
                .arg(QLatin1StringView(what), QString::fromLatin1(line));
        };
        QVERIFY2(!line.contains('\r'), qPrintable(where("stray CR")));
        QVERIFY2(line.size() >= 37, qPrintable(where("too short to be found by country")));
        const bool printable = std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
        QVERIFY2(printable, qPrintable(where("not printable ASCII")));

        QVERIFY2(line.startsWith(" 0000 "), qPrintable(where("lead")));
        QVERIFY2(line.at(23) == ' ' && line.at(30) == ' ', qPrintable(where("blank columns 24 and 31")));
        QVERIFY2(line.at(33) == ' ' && line.at(34) == ' ', qPrintable(where("blank columns 34 and 35")));

        const Record r = cut(line);
        QVERIFY2(line.at(6) != ' ' && !r.prefix.contains(' '), qPrintable(where("prefix left-aligned, one word")));
        QVERIFY2(r.prefix == r.prefix.toUpper(), qPrintable(where("prefix upper case")));
        QVERIFY2(line.at(24) != ' ' && r.dxcc == r.dxcc.toUpper(), qPrintable(where("DXCC left-aligned, upper case")));

        bool ok = false;
        const int zone = r.zone.toInt(&ok);
        QVERIFY2(ok && r.zone.size() == 2 && zone >= 1 && zone <= 40, qPrintable(where("CQ zone 01 to 40")));

        // No trailing blank: a search for the exact country name finds the record.
        QVERIFY2(r.country.size() >= 2 && r.country.front() != ' ' && r.country.back() != ' ',
                 qPrintable(where("country name without surrounding blanks")));
    }
}

void TestCountryTxt::prefixLeadsToEntity_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("dxcc");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QByteArray>("country");

    QTest::newRow("DL") << QByteArray("DL") << QByteArray("DL") << QByteArray("14")
                        << QByteArray("Fed. Rep. of Germany");
    QTest::newRow("K") << QByteArray("K") << QByteArray("K") << QByteArray("05")
                       << QByteArray("United States of America");
    QTest::newRow("VK") << QByteArray("VK") << QByteArray("VK") << QByteArray("30") << QByteArray("Australia");
    QTest::newRow("JA") << QByteArray("JA") << QByteArray("JA") << QByteArray("25") << QByteArray("Japan");
    QTest::newRow("9A") << QByteArray("9A") << QByteArray("9A") << QByteArray("15") << QByteArray("Croatia");
    QTest::newRow("G") << QByteArray("G") << QByteArray("G") << QByteArray("14") << QByteArray("England");
    // An alias prefix: the DXCC field is the entity's primary prefix.
    QTest::newRow("DA alias of DL") << QByteArray("DA") << QByteArray("DL") << QByteArray("14")
                                    << QByteArray("Fed. Rep. of Germany");
    // A CQ zone override, (4) in cty.dat, replaces the entity's zone 05.
    QTest::newRow("AA0 zone override") << QByteArray("AA0") << QByteArray("K") << QByteArray("04")
                                       << QByteArray("United States of America");
    // Entity known to cty.dat only by exact calls: its primary prefix, upper case.
    QTest::newRow("3D2/C exact calls only")
        << QByteArray("3D2/C") << QByteArray("3D2/C") << QByteArray("32") << QByteArray("Conway Reef");
    // WAE-only entity: kept, with the asterisk that marks it as no DXCC entity.
    QTest::newRow("IT9 WAE entity") << QByteArray("IT9") << QByteArray("*IT9") << QByteArray("15")
                                    << QByteArray("Sicily");
}

void TestCountryTxt::prefixLeadsToEntity()
{
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, dxcc);
    QFETCH(QByteArray, zone);
    QFETCH(QByteArray, country);

    int found = 0;
    for (const QByteArray& line : std::as_const(m_lines)) {
        const Record r = cut(line);
        if (r.prefix != prefix)
            continue;
        ++found;
        QCOMPARE(r.dxcc, dxcc);
        QCOMPARE(r.zone, zone);
        QCOMPARE(r.country, country);
    }
    QCOMPARE(found, 1);
}

QTEST_GUILESS_MAIN(TestCountryTxt)
#include "tst_country_txt.moc"
