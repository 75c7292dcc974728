// User map files without widgets: the calibration file beside a picture, the pictures a user can choose,
// and the numbering of saved screenshots.
#include "common/text_file.h"
#include "map/map_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Checks the mapfiles functions against fixed inputs and real files on disk. Qt Test calls init()
// before each test and before each data row, so a row finds an empty folder at m_dir and no test
// can lean on files left by an earlier one. A function whose name ends in _data fills a table, and
// its namesake fetches one row of it by column name. The stamp and screenshot name tests work on
// values alone, while the calibration readers, the picture list and the screenshot numbering get
// files or folders made through path(), touch() or textfile first.
class TestMapFiles : public QObject {
    Q_OBJECT
private slots:
    // The rows pin three steps: the date is written in the given format, a one-digit first part
    // gets a leading zero, and slashes, points and commas turn into underscores. With M/d/yyyy, 24
    // March 2008 goes from 3/24/2008 to 03/24/2008 to 03_24_2008.
    void dateStampFromTheShortDateFormat_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("month/day/year") << QDate(2008, 3, 24) << "M/d/yyyy"
                                        << "03_24_2008";
        QTest::newRow("day.month.year") << QDate(2008, 3, 24) << "dd.MM.yyyy"
                                        << "24_03_2008";
        // Padding stops after the first part: 4.3.2008 becomes 04_3_2008, and the month keeps its
        // single digit.
        QTest::newRow("without leading zeros") << QDate(2008, 3, 4) << "d.M.yyyy"
                                               << "04_3_2008";
        // Hyphens are left as they are, so this format passes through unchanged.
        QTest::newRow("year-month-day") << QDate(2008, 3, 24) << "yyyy-MM-dd"
                                        << "2008-03-24";
        QTest::newRow("two-digit first part") << QDate(2008, 12, 24) << "M/d/yyyy"
                                              << "12_24_2008";
        // The comma becomes an underscore but the blanks stay, so a stamp may contain blanks.
        QTest::newRow("comma and blank") << QDate(2008, 3, 4) << "d, M yyyy"
                                         << "04_ 3 2008";
        QTest::newRow("one-digit second part only") << QDate(2008, 3, 4) << "yyyy/M/d"
                                                    << "2008_3_4";
        // For this date an empty format gives the same stamp as dd.MM.yyyy would.
        QTest::newRow("no format falls back") << QDate(2008, 3, 4) << ""
                                              << "04_03_2008";
    }
    void dateStampFromTheShortDateFormat()
    {
        QFETCH(QDate, date);
        QFETCH(QString, format);
        QFETCH(QString, stamp);
        QCOMPARE(mapfiles::dateStamp(date, format), stamp);
    }

    // The result changes with the day of the run, so the test can check just the characters. A
    // slash left in the stamp would act as a folder separator in a file name.
    void todaysStampIsUsableInAFileName()
    {
        const QString stamp = mapfiles::dateStamp();
        QVERIFY(!stamp.isEmpty());
        QVERIFY(!stamp.contains('/') && !stamp.contains('.') && !stamp.contains(','));
    }

    void init();

    void calibrationPath_data();
    void calibrationPath();
    void calibrationFoundWhateverItsCase();
    void readCalibration_data();
    void readCalibration();
    void calibrationThatCannotBeRead_data();
    void calibrationThatCannotBeRead();
    void worldFrameStandsIn_data();
    void worldFrameStandsIn();

    void pictureNames();

    void screenshotName_data();
    void screenshotName();
    void screenshotNumbering();
    void screenshotNumberStopsAt80();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Creates an empty file, enough for tests that look at names alone. A failed QVERIFY returns
    // from this helper and not from its caller, which goes on with the test already marked as
    // failed.
    void touch(const QString& name)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Assigning the new folder destroys the previous QTemporaryDir, and its destructor deletes the old
// folder with its contents.
void TestMapFiles::init() { m_dir = std::make_unique<QTemporaryDir>(); }

void TestMapFiles::calibrationPath_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("calibration"); // relative to the folder, empty for none
    QTest::newRow("europe.gif") << "europe.gif"
                                << "europe.ini";
    // The name is cut at its first point, not its last, so pictures whose names share the part
    // before that point share one calibration file.
    QTest::newRow("cut after the first point") << "my.big.map.jpg"
                                               << "my.ini";
    QTest::newRow("a point at the end") << "plain."
                                        << "plain.ini";
    // Without a point there is nothing to cut, and the result is an empty path instead of
    // plainmap.ini.
    QTest::newRow("no point: no calibration file") << "plainmap"
                                                   << "";
}

// None of these rows creates an .ini file, so the expected path is derived from the picture's name
// whether or not the file exists.
void TestMapFiles::calibrationPath()
{
    QFETCH(QString, picture);
    QFETCH(QString, calibration);
    // A point in a folder name does not count: only the picture's file name is cut.
    QDir(m_dir->path()).mkdir(QStringLiteral("maps.v2"));
    const QString folder = path(QStringLiteral("maps.v2"));
    const QString expected = calibration.isEmpty() ? QString() : folder + u'/' + calibration;
    QCOMPARE(mapfiles::calibrationPath(folder + u'/' + picture), expected);
}

// The file on disk decides the spelling of the result: EUROPE.GIF leads to Europe.INI, the name as
// stored. Returning EUROPE.INI would fail to open on a file system that tells case apart.
void TestMapFiles::calibrationFoundWhateverItsCase()
{
    QVERIFY(textfile::writeLines(path(QStringLiteral("Europe.INI")), {"", "", "330", "", "108", "", "40", "", "75"}));
    QCOMPARE(mapfiles::calibrationPath(path(QStringLiteral("EUROPE.GIF"))), path(QStringLiteral("Europe.INI")));
    const CalibrationRead read = mapfiles::readCalibration(path(QStringLiteral("europe.gif")));
    QCOMPARE(read.error, 0);
    QCOMPARE(read.calibration.left, 330.0);
}

void TestMapFiles::readCalibration_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("description");

    // Values are found by line number: 3 is left, 5 top, 7 height, 9 width and 11 the description.
    // Height comes before width. The lines between are not interpreted, which is why later rows
    // can put single letters there.
    const QByteArray europe = ";comment\r\n[Left]\r\n330\r\n[Top]\r\n108\r\n[Height]\r\n40\r\n[Width]\r\n75\r\n"
                              "[Description]\r\nEurope\r\n";
    QTest::newRow("the shipped layout") << europe << 330.0 << 108.0 << 40.0 << 75.0 << "Europe";
    // A numeric field drops leading blanks and quotes and ends at a comma, and text after the
    // digits is ignored, so 40.25xyz reads as 40.25. The description is taken whole, with its
    // comma and outer blanks.
    QTest::newRow("fields: blanks, comma, quotes, decimals")
        << QByteArray("a\nb\n   330.5 , degrees\nc\n\"108\"\nd\n40.25xyz\ne\n  75\nf\n  Alps, east  \n") << 330.5
        << 108.0 << 40.25 << 75.0 << "  Alps, east  ";
    QTest::newRow("a field without a number counts as 0")
        << QByteArray("a\nb\nleft\nc\n108\nd\nforty\ne\n75\nf\nNamed\n") << 0.0 << 108.0 << 0.0 << 75.0 << "Named";
    QTest::newRow("a short file: the missing lines read empty")
        << QByteArray("a\nb\n330\nc\n108\nd\n40\n") << 330.0 << 108.0 << 40.0 << 0.0 << "";
    QTest::newRow("description line empty")
        << QByteArray("a\nb\n1\nc\n2\nd\n3\ne\n4\nf\n\ng\n") << 1.0 << 2.0 << 3.0 << 4.0 << "";
    QTest::newRow("lone CR line ends, negative values")
        << QByteArray("a\rb\r-10\rc\r-5\rd\r20\re\r30\rf\rSouth\r") << -10.0 << -5.0 << 20.0 << 30.0 << "South";
    // The byte D6 followed by an s is not valid UTF-8, so the text has to be taken as Latin-1.
    QTest::newRow("Latin-1 description") << QByteArray("a\nb\n1\nc\n2\nd\n3\ne\n4\nf\n\xD6sterreich\n") << 1.0 << 2.0
                                         << 3.0 << 4.0 << QStringLiteral("\u00D6sterreich");
    QTest::newRow("only the first 11 lines count")
        << QByteArray("a\nb\n1\nc\n2\nd\n3\ne\n4\nf\nFirst\nSecond\n") << 1.0 << 2.0 << 3.0 << 4.0 << "First";
}

// The content is written as bytes, so each row sets its own line ends and encoding. QCOMPARE
// allows doubles a relative difference, so an expected 0 is met by exactly 0 alone.
void TestMapFiles::readCalibration()
{
    QFETCH(QByteArray, content);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, height);
    QFETCH(double, width);
    QFETCH(QString, description);
    QVERIFY(textfile::writeBytes(path(QStringLiteral("map.ini")), content));
    const CalibrationRead read = mapfiles::readCalibration(path(QStringLiteral("map.gif")));
    QCOMPARE(read.error, 0);
    QCOMPARE(read.calibration.left, left);
    QCOMPARE(read.calibration.top, top);
    QCOMPARE(read.calibration.height, height);
    QCOMPARE(read.calibration.width, width);
    QCOMPARE(read.calibration.description, description);
}

// The rows tell two results apart: 53 when there is no file or the picture's name yields no path,
// 75 when something is there but is not read as a calibration.
void TestMapFiles::calibrationThatCannotBeRead_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("obstacle"); // what lies where the calibration file would be
    QTest::addColumn<int>("error");
    QTest::newRow("no file: 53") << "map.gif"
                                 << "" << 53;
    QTest::newRow("picture name without a point: 53") << "map"
                                                      << "" << 53;
    QTest::newRow("a folder of that name: 75") << "map.gif"
                                               << "folder" << 75;
    QTest::newRow("a giant file: 75") << "map.gif"
                                      << "giant" << 75;
}

void TestMapFiles::calibrationThatCannotBeRead()
{
    QFETCH(QString, picture);
    QFETCH(QString, obstacle);
    QFETCH(int, error);
    if (obstacle == QLatin1String("folder"))
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("map.ini")));
    // One byte more than MaxCalibrationBytes is the smallest size that has to be refused.
    if (obstacle == QLatin1String("giant"))
        QVERIFY(
            textfile::writeBytes(path(QStringLiteral("map.ini")), QByteArray(mapfiles::MaxCalibrationBytes + 1, '7')));
    const CalibrationRead read = mapfiles::readCalibration(path(picture));
    QCOMPARE(read.error, error);
    // A failed read still hands back a usable value: sizes of 0 and no description, which
    // usesWorldFrame() answers with true.
    QCOMPARE(read.calibration.height, 0.0);
    QCOMPARE(read.calibration.width, 0.0);
    QVERIFY(read.calibration.description.isEmpty());
    QVERIFY(read.calibration.usesWorldFrame());
}

// Height and width must be above 0, or the world frame is used. Left and top may be 0, since a map
// can start there.
void TestMapFiles::worldFrameStandsIn_data()
{
    QTest::addColumn<QByteArray>("values"); // lines 3, 5, 7, 9
    QTest::addColumn<bool>("world");
    QTest::newRow("a calibrated map") << QByteArray("330 108 40 75") << false;
    QTest::newRow("height 0") << QByteArray("330 108 0 75") << true;
    QTest::newRow("width 0") << QByteArray("330 108 40 0") << true;
    // The limit is 0 and not 1: a width of 0.5 still counts as calibrated.
    QTest::newRow("width below 1 but above 0") << QByteArray("330 108 40 0.5") << false;
    QTest::newRow("negative width") << QByteArray("330 108 40 -75") << true;
    // 1e999 is beyond the range of a double. One such value is enough for the world frame, even in
    // left, where 0 would be accepted.
    QTest::newRow("an overflowing number") << QByteArray("1e999 108 40 75") << true;
    QTest::newRow("left and top 0 are fine") << QByteArray("0 0 40 75") << false;
}

void TestMapFiles::worldFrameStandsIn()
{
    QFETCH(QByteArray, values);
    QFETCH(bool, world);
    const QList<QByteArray> v = values.split(' ');
    QVERIFY(textfile::writeLines(path(QStringLiteral("map.ini")),
                                 {"", "", v[0], "", v[1], "", v[2], "", v[3], "", "Somewhere"}));
    QCOMPARE(mapfiles::readCalibration(path(QStringLiteral("map.gif"))).calibration.usesWorldFrame(), world);
}

// Accepted are .bmp, .gif and .jpg in upper or lower case, while .jpeg, .png and a bare .gif are
// not. Names with a line break are left out too; the settings file stores the map path on one line
// and could not hold them.
void TestMapFiles::pictureNames()
{
    for (const char* name : {"b.GIF", "a.bmp", "C.Jpg", "d.png", "e.jpeg", "a.ini", "f.gif.txt", "g", ".gif",
                             "two\nlines.bmp", "carriage\rreturn.gif", "end of line\n.jpg"})
        touch(QLatin1String(name));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.gif")));
    // The order ignores case: sorting by character code would put C.Jpg first. The folder named
    // folder.gif is missing from the list because it is not a file.
    QCOMPARE(mapfiles::mapPictureNames(m_dir->path()), QStringList({"a.bmp", "b.GIF", "C.Jpg"}));
    QVERIFY(mapfiles::mapPictureNames(path(QStringLiteral("missing"))).isEmpty());
}

void TestMapFiles::screenshotName_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 has two digits") << 0 << "Varnhold24_03_2008_00.bmp";
    QTest::newRow("7") << 7 << "Varnhold24_03_2008_07.bmp";
    QTest::newRow("80") << 80 << "Varnhold24_03_2008_80.bmp";
}

void TestMapFiles::screenshotName()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(mapfiles::screenshotName(QStringLiteral("24_03_2008"), number), name);
}

// The next number is the lowest one without a file, not the highest plus one, so a gap is filled
// first.
void TestMapFiles::screenshotNumbering()
{
    const QString stamp = QStringLiteral("16_12_2026");
    const QString folder = m_dir->path();
    QCOMPARE(mapfiles::nextScreenshotNumber(folder, stamp), 0);
    touch(mapfiles::screenshotName(stamp, 0));
    QCOMPARE(mapfiles::nextScreenshotNumber(folder, stamp), 1);
    touch(mapfiles::screenshotName(stamp, 1));
    QCOMPARE(mapfiles::nextScreenshotNumber(folder, stamp), 2);
    // A deleted number is the next one again.
    QVERIFY(QFile::remove(path(mapfiles::screenshotName(stamp, 0))));
    QCOMPARE(mapfiles::nextScreenshotNumber(folder, stamp), 0);
    // Another day's files and files whose names differ only in case.
    touch(mapfiles::screenshotName(QStringLiteral("15_12_2026"), 0));
    QCOMPARE(mapfiles::nextScreenshotNumber(folder, stamp), 0);
    // The upper-cased name occupies number 0 although its case differs. Number 1 still exists from
    // above, so 2 is next.
    touch(mapfiles::screenshotName(stamp, 0).toUpper());
    QCOMPARE(mapfiles::nextScreenshotNumber(folder, stamp), 2);
    QCOMPARE(mapfiles::nextScreenshotNumber(path(QStringLiteral("missing")), stamp), 0);
}

// Numbers run from 0 to 80. Once 80 is taken the answer stays 80, so a caller that gets 80 may be
// given the name of an existing file.
void TestMapFiles::screenshotNumberStopsAt80()
{
    const QString stamp = QStringLiteral("16_12_2026");
    for (int n = 0; n < 80; ++n)
        touch(mapfiles::screenshotName(stamp, n));
    QCOMPARE(mapfiles::nextScreenshotNumber(m_dir->path(), stamp), 80);
    touch(mapfiles::screenshotName(stamp, 80));
    QCOMPARE(mapfiles::nextScreenshotNumber(m_dir->path(), stamp), 80);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestMapFiles)
#include "tst_map_files.moc"
