// tools/country/make_country_txt.py and the program's own country update must make the same
// records from the same cty.dat: the shipped file, and a small one with every case the layout has.

#include "prefix/cty_data.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestCountryGenerator : public QObject {
    Q_OBJECT

private slots:
    void sameRecordsAsTheTool_data();
    void sameRecordsAsTheTool();
};

void TestCountryGenerator::sameRecordsAsTheTool_data()
{
    QTest::addColumn<QByteArray>("ctyDat");

    QFile shipped(QStringLiteral(KESTRAVA_DATA_DIR "/cty.dat"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray shippedBytes = shipped.readAll();
    QTest::newRow("shipped") << shippedBytes;

    // A primary prefix that is no prefix of its own, an entity of exact calls only, a '*' entity,
    // zone overrides (one prefix in two zones), a repeated prefix, lower-case text, a long
    // designation, every kind of override, CR LF and blank lines.
    QTest::newRow("small") << QByteArray(
        "Testland:                 14:  28:  EU:   51.00:   -10.00:    -1.0:  TL:\r\n"
        "    TA,TL,TL(15),tb[30]<1.0/2.0>{AS}~-2~,TA,=TL1ABC(16),\r\n"
        "\r\n"
        "    TC(16)[29];\r\n"
        "Reef:                     32:  56:  OC:  -22.00:  -175.00:   -12.0:  3D2/c:\r\n"
        "    =3D2CR,=3D2C;\r\n"
        "Isle:                     15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\r\n"
        "    IT9,IW9;\r\n"
        "Far Away Islands:         40:  75:  AN:  -80.00:     0.00:     0.0:  VERYLONG:\r\n"
        "    FA0;\r\n");
    // The shipped file with a changed zone and a new entity at its end.
    QByteArray modified = shippedBytes;
    modified.replace("Fed. Rep. of Germany:     14:", "Fed. Rep. of Germany:     15:");
    modified += "Zeta Reef:                32:  56:  OC:  -22.00:  -175.00:   -12.0:  Z9Z:\r\n    Z9Z,Z9Y(31);\r\n";
    QTest::newRow("shipped, modified") << modified;
}

void TestCountryGenerator::sameRecordsAsTheTool()
{
    QFETCH(QByteArray, ctyDat);
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cty.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(ctyDat), ctyDat.size());
    file.close();

    QProcess tool;
    tool.start(python, {QStringLiteral(KESTRAVA_SOURCE_DIR "/tools/country/make_country_txt.py"), path});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             tool.readAllStandardError().constData());
    const QByteArray expected = tool.readAllStandardOutput();

    const cty::ParseResult parsed = cty::parseBytes(ctyDat);
    QVERIFY2(parsed.data, qPrintable(parsed.error));
    const std::optional<QStringList> records = cty::countryRecords(*parsed.data);
    QVERIFY(records);
    QCOMPARE(records->join(QStringLiteral("\r\n")).toLatin1() + "\r\n", expected);
}

QTEST_GUILESS_MAIN(TestCountryGenerator)
#include "tst_country_generator.moc"
