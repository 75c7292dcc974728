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

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool textAppend(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

const QByteArray NewEntity = "Zeta Reef:                32:  56:  OC:  -22.00:  -175.00:   -12.0:  Z9Z:\r\n"
                             "    Z9Z,=Z9Z1ABC;\r\n";

} // namespace

class TestCountryUpdate : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString countryTxt, ctyDat, newCty;
    QByteArray shippedCty, shippedCountry;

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
    dir = std::make_unique<QTemporaryDir>();
    countryTxt = dir->filePath(QStringLiteral("country.txt"));
    ctyDat = dir->filePath(QStringLiteral("cty.dat"));
    newCty = dir->filePath(QStringLiteral("newer/cty.dat"));
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("newer")));
    shippedCty = readAll(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"));
    shippedCountry = readAll(QStringLiteral(KESTRAVA_DATA_DIR "/country.txt"));
    QVERIFY(!shippedCty.isEmpty() && !shippedCountry.isEmpty());
    writeAll(ctyDat, shippedCty);
    writeAll(countryTxt, shippedCountry);
    // Two lines of the user's own: one from the add-prefix dialog, one typed in an editor.
    QVERIFY(quorvel::appendRecord(countryTxt, QStringLiteral("DL0XYZ"), QStringLiteral("DL"), QStringLiteral("14"),
                                  QStringLiteral("Fed. Rep. of Germany")));
    QVERIFY(textAppend(countryTxt, " 0000 OE0ABC            OE     15  \xc3\x96sterreich special\r\n"));
}

void TestCountryUpdate::keepsTheUsersLines()
{
    const QStringList user = linesOf(readAll(countryTxt)).mid(linesOf(shippedCountry).size());
    QCOMPARE(user.size(), 2);
    writeAll(newCty, shippedCty + NewEntity);

    const countryupdate::Result result = countryupdate::UpdateFromCty(countryTxt, ctyDat, newCty);
    QVERIFY2(result.updated, qPrintable(result.message));
    QCOMPARE(result.entities, 347);
    QCOMPARE(result.records, 7761);
    QCOMPARE(result.userLines, 2);
    QCOMPARE(result.message, QStringLiteral("The country data now comes from cty.dat version 20230502: 347 entities, "
                                            "7761 records in country.txt, and 2 line(s) of your own kept at its end."));
    QCOMPARE(readAll(ctyDat), shippedCty + NewEntity);
    const QStringList lines = linesOf(readAll(countryTxt));
    QCOMPARE(lines.size(), 7763);
    QCOMPARE(lines.mid(0, 7760), linesOf(shippedCountry));
    QCOMPARE(lines.at(7760), QStringLiteral(" 0000 Z9Z               Z9Z    32  Zeta Reef"));
    QCOMPARE(lines.mid(7761), user);
    QCOMPARE(user.at(0), QStringLiteral(" 0000 DL0XYZ            DL     14  Fed. Rep. of Germany "));
}

void TestCountryUpdate::aSecondUpdateDropsTheFirstOnesRecords()
{
    const QStringList user = linesOf(readAll(countryTxt)).mid(linesOf(shippedCountry).size());
    writeAll(newCty, shippedCty + NewEntity);
    QVERIFY(countryupdate::UpdateFromCty(countryTxt, ctyDat, newCty).updated);
    // Back to the shipped file: Zeta Reef was the program's record, not the user's.
    writeAll(newCty, shippedCty);
    const countryupdate::Result result = countryupdate::UpdateFromCty(countryTxt, ctyDat, newCty);
    QVERIFY2(result.updated, qPrintable(result.message));
    QCOMPARE(result.userLines, 2);
    QCOMPARE(linesOf(readAll(countryTxt)), linesOf(shippedCountry) + user);
}

void TestCountryUpdate::unparsableFileChangesNothing()
{
    const QByteArray before = readAll(countryTxt);
    QByteArray broken = shippedCty;
    broken.replace("Fed. Rep. of Germany:     14:", "Fed. Rep. of Germany:     44:");
    writeAll(newCty, broken);
    const countryupdate::Result result = countryupdate::UpdateFromCty(countryTxt, ctyDat, newCty);
    QVERIFY(!result.updated);
    const int line = int(shippedCty.left(shippedCty.indexOf("Fed. Rep. of Germany:")).count('\n')) + 1;
    QCOMPARE(result.message, QStringLiteral("Nothing was changed: %1: line %2: CQ zone is not a number from 1 to 40: "
                                            "\"44\"")
                                 .arg(newCty)
                                 .arg(line));
    QCOMPARE(readAll(countryTxt), before);
    QCOMPARE(readAll(ctyDat), shippedCty);

    const countryupdate::Result missing =
        countryupdate::UpdateFromCty(countryTxt, ctyDat, dir->filePath(QStringLiteral("none.dat")));
    QVERIFY(!missing.updated);
    QVERIFY2(missing.message.endsWith(QStringLiteral("none.dat: no such file")), qPrintable(missing.message));
    QCOMPARE(readAll(countryTxt), before);
}

void TestCountryUpdate::failedWriteChangesNothing()
{
    // cty.dat cannot be replaced (a folder stands in its place): country.txt, written first, is put back.
    const QByteArray before = readAll(countryTxt);
    QVERIFY(QFile::remove(ctyDat));
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("cty.dat/inside")));
    writeAll(newCty, shippedCty + NewEntity);
    const countryupdate::Result result = countryupdate::UpdateFromCty(countryTxt, ctyDat, newCty);
    QVERIFY(!result.updated);
    QVERIFY2(result.message.startsWith(QStringLiteral("Nothing was changed: ") + ctyDat +
                                       QStringLiteral(" cannot be "
                                                      "written")),
             qPrintable(result.message));
    QCOMPARE(readAll(countryTxt), before);
    QVERIFY(QFileInfo(ctyDat).isDir());
}

void TestCountryUpdate::withoutAnEarlierCtyDat()
{
    // With no cty.dat to tell the program's records from the user's, nothing is dropped that the
    // new records do not hold again.
    QVERIFY(QFile::remove(ctyDat));
    writeAll(newCty, shippedCty + NewEntity);
    const countryupdate::Result result = countryupdate::UpdateFromCty(countryTxt, ctyDat, newCty);
    QVERIFY2(result.updated, qPrintable(result.message));
    QCOMPARE(result.userLines, 2);
    QCOMPARE(readAll(ctyDat), shippedCty + NewEntity);
}

QTEST_GUILESS_MAIN(TestCountryUpdate)
#include "tst_country_update.moc"
