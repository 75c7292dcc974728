// Updating the country data from a newer cty.dat: country.txt is made again, the lines the user
// added stay at its end, and a file that does not parse or cannot be written changes nothing.

#include "prefix/country_database.h"
#include "prefix/country_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty array for a file that cannot be opened, so a missing file and an empty one look
// the same to the caller. init() therefore checks that the shipped data is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE leave the function with a plain return on failure, so this helper has to
// return void. textAppend() returns a bool and leaves the check to its caller.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // Text ending in a line break splits into one empty piece too many: "a\r\nb\r\n" gives "a",
    // "b" and "". Only that one piece is dropped, so a blank line before it still counts, and
    // empty input gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool textAppend(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// One entity in cty.dat form that adds exactly one line to country.txt, the one for Z9Z with zone
// 32. The exact call =Z9Z1ABC adds no line of its own.
const QByteArray NewEntity = "Zeta Reef:                32:  56:  OC:  -22.00:  -175.00:   -12.0:  Z9Z:\r\n"
                             "    Z9Z,=Z9Z1ABC;\r\n";

} // namespace

// Qt Test runs init() before each of the other slots, so every test starts from fresh files and
// none depends on what another left behind.
class TestCountryUpdate : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_countryTxt, m_ctyDat, m_newCty;
    // The shipped bytes as read, kept so that tests can build newer files from them and work out
    // the expected results.
    QByteArray m_shippedCty, m_shippedCountry;

private slots:
    void init();
    void keepsTheUsersLines();
    void aSecondUpdateDropsTheFirstOnesRecords();
    void unparsableFileChangesNothing();
    void failedWriteChangesNothing();
    void withoutAnEarlierCtyDat();
};

void TestCountryUpdate::init()
{
    // Assigning a new directory destroys the one from the test before, which also deletes its
    // files.
    m_dir = std::make_unique<QTemporaryDir>();
    m_countryTxt = m_dir->filePath(QStringLiteral("country.txt"));
    m_ctyDat = m_dir->filePath(QStringLiteral("cty.dat"));
    m_newCty = m_dir->filePath(QStringLiteral("newer/cty.dat"));
    // QFile does not create folders, so this one must exist before a test writes m_newCty.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("newer")));
    m_shippedCty = readAll(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"));
    m_shippedCountry = readAll(QStringLiteral(KESTRAVA_DATA_DIR "/country.txt"));
    QVERIFY(!m_shippedCty.isEmpty() && !m_shippedCountry.isEmpty());
    writeAll(m_ctyDat, m_shippedCty);
    writeAll(m_countryTxt, m_shippedCountry);
    // Two lines of the user's own: one from the add-prefix dialog, one typed in an editor.
    QVERIFY(quorvel::appendRecord(m_countryTxt, QStringLiteral("DL0XYZ"), QStringLiteral("DL"), QStringLiteral("14"),
                                  QStringLiteral("Fed. Rep. of Germany")));
    // The bytes c3 96 are the UTF-8 form of Ö, so this line also shows that text outside ASCII
    // survives an update. It must come second, as keepsTheUsersLines() expects the DL0XYZ line
    // first.
    QVERIFY(textAppend(m_countryTxt, " 0000 OE0ABC            OE     15  \xc3\x96sterreich special\r\n"));
}

void TestCountryUpdate::keepsTheUsersLines()
{
    // The user's lines are whatever follows as many lines as the shipped file has.
    const QStringList user = linesOf(readAll(m_countryTxt)).mid(linesOf(m_shippedCountry).size());
    QCOMPARE(user.size(), 2);
    writeAll(m_newCty, m_shippedCty + NewEntity);

    const countryupdate::Result result = countryupdate::updateFromCty(m_countryTxt, m_ctyDat, m_newCty);
    QVERIFY2(result.updated, qPrintable(result.message));
    QCOMPARE(result.entities, 347);
    QCOMPARE(result.records, 7761);
    QCOMPARE(result.userLines, 2);
    QCOMPARE(result.message, QStringLiteral("The country data now comes from cty.dat version 20230502: 347 entities, "
                                            "7761 records in country.txt, and 2 line(s) of your own kept at its end."));
    QCOMPARE(readAll(m_ctyDat), m_shippedCty + NewEntity);
    const QStringList lines = linesOf(readAll(m_countryTxt));
    // 7760 shipped records, one for Zeta Reef and the user's 2 lines make 7763. The user's lines
    // thus start at index 7761.
    QCOMPARE(lines.size(), 7763);
    QCOMPARE(lines.mid(0, 7760), linesOf(m_shippedCountry));
    QCOMPARE(lines.at(7760), QStringLiteral(" 0000 Z9Z               Z9Z    32  Zeta Reef"));
    QCOMPARE(lines.mid(7761), user);
    // The space at the end is part of the line appendRecord() writes.
    QCOMPARE(user.at(0), QStringLiteral(" 0000 DL0XYZ            DL     14  Fed. Rep. of Germany "));
}

void TestCountryUpdate::aSecondUpdateDropsTheFirstOnesRecords()
{
    const QStringList user = linesOf(readAll(m_countryTxt)).mid(linesOf(m_shippedCountry).size());
    writeAll(m_newCty, m_shippedCty + NewEntity);
    QVERIFY(countryupdate::updateFromCty(m_countryTxt, m_ctyDat, m_newCty).updated);
    // Back to the shipped file: Zeta Reef was the program's record, not the user's.
    writeAll(m_newCty, m_shippedCty);
    // The first update put the file with Zeta Reef in place as m_ctyDat, which is how this one can
    // tell that the Z9Z line came from the program. Were it taken for the user's, userLines would
    // be 3.
    const countryupdate::Result result = countryupdate::updateFromCty(m_countryTxt, m_ctyDat, m_newCty);
    QVERIFY2(result.updated, qPrintable(result.message));
    QCOMPARE(result.userLines, 2);
    QCOMPARE(linesOf(readAll(m_countryTxt)), linesOf(m_shippedCountry) + user);
}

void TestCountryUpdate::unparsableFileChangesNothing()
{
    const QByteArray before = readAll(m_countryTxt);
    QByteArray broken = m_shippedCty;
    // 44 lies outside the range 1 to 40 and has as many digits as 14, so only the zone value is
    // wrong and no other text moves.
    broken.replace("Fed. Rep. of Germany:     14:", "Fed. Rep. of Germany:     44:");
    writeAll(m_newCty, broken);
    const countryupdate::Result result = countryupdate::updateFromCty(m_countryTxt, m_ctyDat, m_newCty);
    QVERIFY(!result.updated);
    // Line numbers in the message start at 1, so the line is the count of line breaks before the
    // entity's name plus one.
    const int line = int(m_shippedCty.left(m_shippedCty.indexOf("Fed. Rep. of Germany:")).count('\n')) + 1;
    QCOMPARE(result.message, QStringLiteral("Nothing was changed: %1: line %2: CQ zone is not a number from 1 to 40: "
                                            "\"44\"")
                                 .arg(m_newCty)
                                 .arg(line));
    QCOMPARE(readAll(m_countryTxt), before);
    QCOMPARE(readAll(m_ctyDat), m_shippedCty);

    const countryupdate::Result missing =
        countryupdate::updateFromCty(m_countryTxt, m_ctyDat, m_dir->filePath(QStringLiteral("none.dat")));
    QVERIFY(!missing.updated);
    QVERIFY2(missing.message.endsWith(QStringLiteral("none.dat: no such file")), qPrintable(missing.message));
    QCOMPARE(readAll(m_countryTxt), before);
}

void TestCountryUpdate::failedWriteChangesNothing()
{
    // cty.dat cannot be replaced (a folder stands in its place): country.txt, written first, is put back.
    const QByteArray before = readAll(m_countryTxt);
    QVERIFY(QFile::remove(m_ctyDat));
    // The inner folder keeps cty.dat from being empty, so removing it as an empty folder cannot
    // clear the way for the write.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("cty.dat/inside")));
    writeAll(m_newCty, m_shippedCty + NewEntity);
    const countryupdate::Result result = countryupdate::updateFromCty(m_countryTxt, m_ctyDat, m_newCty);
    QVERIFY(!result.updated);
    QVERIFY2(result.message.startsWith(QStringLiteral("Nothing was changed: ") + m_ctyDat +
                                       QStringLiteral(" cannot be "
                                                      "written")),
             qPrintable(result.message));
    QCOMPARE(readAll(m_countryTxt), before);
    QVERIFY(QFileInfo(m_ctyDat).isDir());
}

void TestCountryUpdate::withoutAnEarlierCtyDat()
{
    // With no cty.dat to tell the program's records from the user's, nothing is dropped that the
    // new records do not hold again.
    QVERIFY(QFile::remove(m_ctyDat));
    writeAll(m_newCty, m_shippedCty + NewEntity);
    const countryupdate::Result result = countryupdate::updateFromCty(m_countryTxt, m_ctyDat, m_newCty);
    QVERIFY2(result.updated, qPrintable(result.message));
    // The shipped records in country.txt all come again from the new file, so only the two added
    // lines are left to count as the user's.
    QCOMPARE(result.userLines, 2);
    QCOMPARE(readAll(m_ctyDat), m_shippedCty + NewEntity);
}

// The tests need no window system, so this main sets up a QCoreApplication. The moc output is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestCountryUpdate)
#include "tst_country_update.moc"
