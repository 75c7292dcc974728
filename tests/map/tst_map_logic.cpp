// The map's logic without widgets: frame <-> pixel mapping, read-out texts, the settings file and the
// history rule.
#include "app/program_info.h"
#include "common/map_settings_file.h"
#include "common/text_file.h"
#include "map/map_frame.h"
#include "map/map_readout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>
#include <sys/stat.h>

// Drives MapFrame, the readout functions, MapSettingsFile and addToHistory with tables of inputs
// and expected results. The settings tests share one path, iniPath(), inside a temporary folder
// that init() replaces before each test and data row, so a row starts without a settings file.
// They either build a file from lines with file() and writeIni() and then load it, or save
// settings and inspect the bytes or load them again. Loading again mostly goes through a new
// MapSettingsFile, so that nothing but the file carries the values over.
Q_DECLARE_METATYPE(MapSettings)

class TestMapLogic : public QObject {
    Q_OBJECT
private slots:
    void init();

    void frameMapping_data();
    void frameMapping();

    void pointerDegrees_data();
    void pointerDegrees();
    void miles_data();
    void miles();

    void saveWritesTheLayout();
    void roundTrip();
    void loadRules_data();
    void loadRules();
    void missingFileChangesNothing();
    void notAPlainFile_data();
    void notAPlainFile();
    void lineBreaksAreNeverWritten_data();
    void lineBreaksAreNeverWritten();
    void saveKeepsOldFileWhenFolderIsGone();
    void defaultTargetReadsBackAsSaved_data();
    void defaultTargetReadsBackAsSaved();
    void textStaysAcrossSaveAndLoad_data();
    void textStaysAcrossSaveAndLoad();
    void damagedCopiesAreNumbered();
    void damagedCopyThatCannotBeWritten();
    void history_data();
    void history();

private:
    // Building the path creates nothing; a test that needs the file has to write it first.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("Varnhold.ini")); }
    // A failed write is recorded here, but the QVERIFY leaves just this helper and the calling
    // test continues.
    void writeIni(const QStringList& lines) { QVERIFY(textfile::writeLines(iniPath(), lines)); }
    // Owns the folder of the current row; replacing it deletes the previous folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMapLogic::init() { m_dir = std::make_unique<QTemporaryDir>(); }

// Frame x grows eastwards from 180 at 180 W through 360 at Greenwich to 540 at 180 E. Frame y
// grows southwards from 90 at the north pole through 180 at the equator to 270. Pixel 397 gives
// 180 + 397 * 360 / 794 = 360.
void TestMapLogic::frameMapping_data()
{
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<QPointF>("frame");
    QTest::newRow("top-left corner is 180 W, 90 N") << QPointF(0, 0) << QPointF(180, 90);
    QTest::newRow("bottom-right corner is 180 E, 90 S") << QPointF(794, 407) << QPointF(540, 270);
    QTest::newRow("Greenwich meridian at pixel 397") << QPointF(397, 0) << QPointF(360, 90);
    // Half of 407 is 203.5, so pixels have to be mapped as fractions: 90 + 203.5 * 180 / 407 =
    // 180. Rounding to whole pixels would miss the equator.
    QTest::newRow("equator half way down") << QPointF(0, 203.5) << QPointF(180, 180);
    QTest::newRow("one pixel is 360/794 frame units") << QPointF(1, 1) << QPointF(180 + 360.0 / 794, 90 + 180.0 / 407);
}

void TestMapLogic::frameMapping()
{
    QFETCH(QPointF, pixel);
    QFETCH(QPointF, frame);
    // The arguments are left, top, width, height and the size in pixels. Width comes before height
    // here, the reverse of the order in a calibration file.
    const MapFrame world(180, 90, 360, 180, QSize(794, 407));
    const QPointF toFrame = world.toFrame(pixel);
    // The difference is compared with a fixed limit because the scaling divides and rarely gives
    // exact results. On failure the message shows the point that was computed.
    QVERIFY2(qAbs(toFrame.x() - frame.x()) < 1e-9 && qAbs(toFrame.y() - frame.y()) < 1e-9,
             qPrintable(QStringLiteral("%1, %2").arg(toFrame.x()).arg(toFrame.y())));
    const QPointF back = world.toPixel(frame);
    // The way back is tested from the expected frame point and not from the computed one, so an
    // error in toFrame() cannot cancel out in toPixel(). The fixed limit also works for pixel 0,
    // where a relative comparison would demand an exact match.
    QVERIFY(qAbs(back.x() - pixel.x()) < 1e-9 && qAbs(back.y() - pixel.y()) < 1e-9);
    // A length is scaled without adding the left edge: 360 units span the full 794 pixels.
    QCOMPARE(world.xLengthToPixels(360), 794.0);
}

// Each value is expected twice, as a longitude and as a latitude, since the same function serves
// both with different letters.
void TestMapLogic::pointerDegrees_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("west");  // as a longitude, west-positive
    QTest::addColumn<QString>("north"); // as a latitude
    // Values above 0 take the first letter; 0 and negative values take the second. The decimal
    // point stays even when no digits follow it.
    QTest::newRow("zero takes E and S") << 0.0F << QStringLiteral("0.E°") << QStringLiteral("0.S°");
    QTest::newRow("whole number keeps its point") << 12.0F << QStringLiteral("12.W°") << QStringLiteral("12.N°");
    QTest::newRow("negative shows the magnitude") << -12.0F << QStringLiteral("12.E°") << QStringLiteral("12.S°");
    QTest::newRow("pole") << 90.0F << QStringLiteral("90.W°") << QStringLiteral("90.N°");
    QTest::newRow("four decimals") << 4.958333F << QStringLiteral("4.9583W°") << QStringLiteral("4.9583N°");
    // 0.03125 is exact in binary, so its fifth decimal is a true half: 312.5 ten-thousandths go to
    // the even 312. In the next row 937.5 go to the even 938.
    QTest::newRow("half rounds to even, down") << 0.03125F << QStringLiteral("0.0312W°") << QStringLiteral("0.0312N°");
    QTest::newRow("half rounds to even, up") << 0.09375F << QStringLiteral("0.0938W°") << QStringLiteral("0.0938N°");
    QTest::newRow("trailing zeros dropped") << 73.5F << QStringLiteral("73.5W°") << QStringLiteral("73.5N°");
    // The letter is chosen from the value before rounding: 0.00004 shows as 0 but is above 0, so
    // it gets W and N where a plain zero gets E and S.
    QTest::newRow("below the fourth decimal is zero") << 0.00004F << QStringLiteral("0.W°") << QStringLiteral("0.N°");
}

void TestMapLogic::pointerDegrees()
{
    QFETCH(float, value);
    QFETCH(QString, west);
    QFETCH(QString, north);
    // The letter for positive values is passed first, then the one for zero and negative values.
    QCOMPARE(readout::pointerDegrees(value, QLatin1Char('W'), QLatin1Char('E')), west);
    QCOMPARE(readout::pointerDegrees(value, QLatin1Char('N'), QLatin1Char('S')), north);
}

// The two conversions differ on purpose in the expected numbers. The pointer rows fit a division
// by 1.6 with halves going to the even number: 1234 / 1.6 = 771.25 gives 771. The result rows fit
// a finer factor with the fraction dropped: 3 km are about 1.86 miles and read as 1. The result
// text also starts with a blank.
void TestMapLogic::miles_data()
{
    QTest::addColumn<QString>("pointerKm");
    QTest::addColumn<QString>("pointerMiles");
    QTest::addColumn<double>("resultKm");
    QTest::addColumn<QString>("resultMiles");
    QTest::newRow("1234 km") << QStringLiteral("1234 Km") << QStringLiteral("771 Miles") << 1234.0
                             << QStringLiteral(" 766 Miles");
    QTest::newRow("3 km") << QStringLiteral("3 Km") << QStringLiteral("2 Miles") << 3.0 << QStringLiteral(" 1 Miles");
    // 4 / 1.6 = 2.5 goes down to the even 2, while 12 / 1.6 = 7.5 in the next row goes up to the
    // even 8.
    QTest::newRow("half to even, down: 4 km")
        << QStringLiteral("4 Km") << QStringLiteral("2 Miles") << 4.0 << QStringLiteral(" 2 Miles");
    QTest::newRow("half to even, up: 12 km")
        << QStringLiteral("12 Km") << QStringLiteral("8 Miles") << 12.0 << QStringLiteral(" 7 Miles");
    QTest::newRow("zero") << QStringLiteral("0 Km") << QStringLiteral("0 Miles") << 0.0 << QStringLiteral(" 0 Miles");
    QTest::newRow("JO20 to FN31") << QStringLiteral("5823 Km") << QStringLiteral("3639 Miles") << 5823.0
                                  << QStringLiteral(" 3619 Miles");
}

void TestMapLogic::miles()
{
    QFETCH(QString, pointerKm);
    QFETCH(QString, pointerMiles);
    QFETCH(double, resultKm);
    QFETCH(QString, resultMiles);
    // The pointer's miles are worked out from the text already shown in km, so they start from a
    // whole number; the result's miles start from the number itself.
    QCOMPARE(readout::pointerMiles(pointerKm), pointerMiles);
    QCOMPARE(readout::resultMiles(resultKm), resultMiles);
}

namespace {
QStringList reserved()
{
    // Three pairs of a heading and a line with one blank close the file. A save is expected to
    // write them, so the layout test appends the same list.
    return {QStringLiteral("[reserved]"), QStringLiteral(" "),          QStringLiteral("[reserved]"),
            QStringLiteral(" "),          QStringLiteral("[reserved]"), QStringLiteral(" ")};
}

// A file as the program writes it, with the given sections between the fixed lines.
QStringList file(const QStringList& home, const QStringList& target, const QString& defaultTarget = QString(),
                 const QString& mapType = QStringLiteral(" 0 "))
{
    // Positions matter to the tests that edit or cut this list: index 2 is the default home, 4 the
    // default target, 6 the map type and 7 the map's path. Home entries start at index 9.
    QStringList lines{QStringLiteral(";VARNHOLD, note"),
                      QStringLiteral("[Default home]"),
                      QStringLiteral("JO20AW"),
                      QStringLiteral("[Default Target]"),
                      defaultTarget,
                      QStringLiteral("[Map]"),
                      mapType,
                      QStringLiteral("/maps/europe.bmp"),
                      QStringLiteral("[Home data]")};
    // With one home and one target entry, the home's end mark is at index 10, the target entry at
    // 12 and its end mark at 13.
    lines << home << QStringLiteral("[**end**]") << QStringLiteral("[Target data]") << target
          << QStringLiteral("[**end**]") << reserved();
    return lines;
}

// Yields prefix00, prefix01 and so on, count entries in all. The fixed two digits make it easy to
// see which end of a list was cut.
QStringList numbered(const QString& prefix, int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("%1%2").arg(prefix).arg(i, 2, 10, QLatin1Char('0'));
    return entries;
}
} // namespace

void TestMapLogic::saveWritesTheLayout()
{
    // The fields are default home, default target, map type, current map, home history and target
    // history. The default home is given in lower case to show that a save writes it upper-cased.
    const MapSettings settings{QStringLiteral("jo20aw"), QString(), 0, QString(), {QStringLiteral("JO20AW")},
                               {QStringLiteral("JO20")}};
    MapSettingsFile ini(iniPath());
    // The 50 is the number of entries written per history; the version goes into the first line.
    QVERIFY(ini.save(settings, 50, ProgramInfo().version()));
    const auto bytes = textfile::readBytes(iniPath());
    QVERIFY(bytes);
    QStringList expected{QStringLiteral(";VARNHOLD, locator map settings of Kestrava version ") +
                             ProgramInfo().version(),
                         QStringLiteral("[Default home]"),
                         QStringLiteral("JO20AW"),
                         QStringLiteral("[Default Target]"),
                         QString(),
                         QStringLiteral("[Map]"),
                         QStringLiteral(" 0 "),
                         QString(),
                         QStringLiteral("[Home data]"),
                         QStringLiteral("JO20AW"),
                         QStringLiteral("[**end**]"),
                         QStringLiteral("[Target data]"),
                         QStringLiteral("JO20"),
                         QStringLiteral("[**end**]")};
    expected << reserved();
    // The whole file is compared, which also fixes the CR LF line ends, including the one after
    // the last line, and the blanks around the map type.
    QCOMPARE(QString::fromUtf8(*bytes), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TestMapLogic::roundTrip()
{
    // Both histories hold something that a save has to change: 52 home entries exceed the limit of
    // 50, and one target entry consists of blanks.
    MapSettings written{QStringLiteral("JO20AW"),
                        QStringLiteral("FN31"),
                        1,
                        QStringLiteral("/home/ham/Maps/eu.bmp"),
                        numbered(QStringLiteral("JO"), 52),
                        {QStringLiteral("FN31"), QStringLiteral("  "), QStringLiteral("RE78")}};
    MapSettingsFile ini(iniPath());
    QVERIFY(ini.save(written, 50, ProgramInfo().version()));
    MapSettings read;
    // A new object reads the file, so the values cannot come from anything the saving object
    // remembers.
    QCOMPARE(MapSettingsFile(iniPath()).load(read), MapSettingsFile::LoadResult::Loaded);
    QCOMPARE(read.defaultHome, written.defaultHome);
    QCOMPARE(read.defaultTarget, written.defaultTarget);
    QCOMPARE(read.mapType, written.mapType);
    QCOMPARE(read.currentMap, written.currentMap);
    QCOMPARE(read.homeHistory, numbered(QStringLiteral("JO"), 50)); // only the first 50 are written
    QCOMPARE(read.targetHistory, (QStringList{QStringLiteral("FN31"), QStringLiteral("RE78")})); // blank entry left out
}

void TestMapLogic::loadRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("defaultHome");
    QTest::addColumn<QString>("defaultTarget");
    QTest::addColumn<int>("mapType");
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<QStringList>("target");

    const QStringList one{QStringLiteral("JO20AW")};
    const QStringList two{QStringLiteral("JO20")};
    // The results are stored as int so that the table needs no metatype for the enum.
    const int loaded = int(MapSettingsFile::LoadResult::Loaded);
    const int damaged = int(MapSettingsFile::LoadResult::Damaged);
    const QString jo20aw = QStringLiteral("JO20AW");
    QTest::newRow("example file") << file(one, two) << loaded << jo20aw << QString() << 0 << one << two;
    // The empty line neither becomes an entry nor ends the section.
    QTest::newRow("empty line between entries is skipped")
        << file({QStringLiteral("JO20"), QString(), QStringLiteral("JO21")}, {}) << loaded << jo20aw << QString() << 0
        << QStringList{QStringLiteral("JO20"), QStringLiteral("JO21")} << QStringList{};
    // A load neither trims nor upper-cases history entries, so the blanks and lower case of the
    // file reach the caller.
    QTest::newRow("entries taken as read") << file({QStringLiteral(" jo20 ")}, {}) << loaded << jo20aw << QString() << 0
                                           << QStringList{QStringLiteral(" jo20 ")} << QStringList{};
    // A load accepts two entries more than the 50 the tests let a save write. The next rows show
    // that 53 is too many.
    QTest::newRow("52 entries load") << file(numbered(QStringLiteral("H"), 52), numbered(QStringLiteral("T"), 52))
                                     << loaded << jo20aw << QString() << 0 << numbered(QStringLiteral("H"), 52)
                                     << numbered(QStringLiteral("T"), 52);
    // One list that is too long discards both histories and reports damage, but the values read
    // before it, default home, default target and map type, are kept.
    QTest::newRow("53 home entries load no history")
        << file(numbered(QStringLiteral("H"), 53), two, QStringLiteral("FN31"), QStringLiteral(" 1 ")) << damaged
        << jo20aw << QStringLiteral("FN31") << 1 << QStringList{} << QStringList{};
    QTest::newRow("53 target entries load no history") << file(one, numbered(QStringLiteral("T"), 53)) << damaged
                                                       << jo20aw << QString() << 0 << QStringList{} << QStringList{};
    // The default target is read as a field that ends at a comma unless it is quoted. The default
    // home below is read as a whole line, so there a comma belongs to the value.
    QTest::newRow("default target ends at a comma")
        << file(one, two, QStringLiteral("JO20, AW")) << loaded << jo20aw << QStringLiteral("JO20") << 0 << one << two;
    QTest::newRow("quoted default target") << file(one, two, QStringLiteral("\"JO20,AW\"")) << loaded << jo20aw
                                           << QStringLiteral("JO20,AW") << 0 << one << two;
    QStringList commaHome = file(one, two);
    commaHome[2] = QStringLiteral("JO20, AW");
    QTest::newRow("default home with a comma read whole")
        << commaHome << loaded << QStringLiteral("JO20, AW") << QString() << 0 << one << two;
    // A bad map type counts as damage and also costs both histories, although their sections are
    // intact. The type reads as 0 and the default target survives.
    QTest::newRow("map type not a number") << file(one, two, QStringLiteral("FN31"), QStringLiteral("world")) << damaged
                                           << jo20aw << QStringLiteral("FN31") << 0 << QStringList{} << QStringList{};
    // The map type line: one number with blanks around it, in ASCII.
    for (const auto& [line, type] : {std::pair{QStringLiteral("\t+2\t"), 2}, std::pair{QStringLiteral("3."), 3},
                                     std::pair{QStringLiteral("007"), 7}}) {
        QTest::addRow("map type %s", qPrintable(line.trimmed()))
            << file(one, two, QString(), line) << loaded << jo20aw << QString() << type << one << two;
    }
    // Refused are a sign or point without digits, two numbers, an exponent, a second point and an
    // empty line. The no-break space and the Arabic digit one are refused as well, although
    // Unicode-aware functions may take them for a blank and a digit.
    for (const QString& line :
         {QStringLiteral("."), QStringLiteral("-"), QStringLiteral("1 2"), QStringLiteral("1e3"),
          QStringLiteral("1.2.3"), QStringLiteral("\u00a01"), QStringLiteral("\u0661"), QString()}) {
        QTest::addRow("map type damaged: \"%s\"", qPrintable(line))
            << file(one, two, QString(), line) << damaged << jo20aw << QString() << 0 << QStringList{} << QStringList{};
    }
    // Ten lines stop right after the home entry, before its end mark. The home section is then
    // incomplete, and its entry is not kept.
    QStringList endsInHome = file(one, two).mid(0, 10);
    QTest::newRow("ends inside the home section")
        << endsInHome << damaged << jo20aw << QString() << 0 << QStringList{} << QStringList{};
    // Thirteen lines stop after the target entry. A missing end mark is accepted here, unlike in
    // the home section, and both histories load.
    QStringList endsInTarget = file(one, two).mid(0, 13);
    QTest::newRow("ends inside the target section") << endsInTarget << loaded << jo20aw << QString() << 0 << one << two;
    // Six lines stop at the [Map] heading, so the map type line is missing; the default home above
    // it is still read.
    QTest::newRow("ends in the head") << file(one, two).mid(0, 6) << damaged << jo20aw << QString() << 0
                                      << QStringList{} << QStringList{};
}

void TestMapLogic::loadRules()
{
    QFETCH(QStringList, lines);
    QFETCH(int, result);
    QFETCH(QString, defaultHome);
    QFETCH(QString, defaultTarget);
    QFETCH(int, mapType);
    QFETCH(QStringList, home);
    QFETCH(QStringList, target);
    writeIni(lines);
    // The settings start out empty, so a value found after the load came from the file.
    MapSettings read;
    QCOMPARE(int(MapSettingsFile(iniPath()).load(read)), result);
    QCOMPARE(read.defaultHome, defaultHome);
    QCOMPARE(read.defaultTarget, defaultTarget);
    // The map type is a 16-bit integer, and QCOMPARE needs the same type on both sides.
    QCOMPARE(int(read.mapType), mapType);
    QCOMPARE(read.homeHistory, home);
    QCOMPARE(read.targetHistory, target);
}

// The settings are filled in beforehand, so the test can tell values left alone from values reset
// to their defaults.
void TestMapLogic::missingFileChangesNothing()
{
    MapSettings read{QStringLiteral("JO20"), QStringLiteral("FN31"), 1, QStringLiteral("x.bmp"), {}, {}};
    QCOMPARE(MapSettingsFile(iniPath()).load(read), MapSettingsFile::LoadResult::Missing);
    QCOMPARE(read.defaultHome, QStringLiteral("JO20"));
    QCOMPARE(read.mapType, std::int16_t(1));
}

// Opening a pipe for reading blocks while no writer has it open, and /dev/zero never reports an
// end. A load that simply opened and read them would hang, so the kind of file has to be found out
// first.
void TestMapLogic::notAPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("named pipe without a writer") << QStringLiteral("pipe");
    QTest::newRow("link to an endless device") << QStringLiteral("device");
}

void TestMapLogic::notAPlainFile()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Varnhold.ini")));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(iniPath()).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), iniPath()));
    MapSettings read{QStringLiteral("JO20"), {}, 0, {}, {}, {}};
    // Something that is not a plain file counts as missing, not as damaged, and leaves the
    // settings untouched.
    QCOMPARE(MapSettingsFile(iniPath()).load(read), MapSettingsFile::LoadResult::Missing);
    QCOMPARE(read.defaultHome, QStringLiteral("JO20"));
}

void TestMapLogic::lineBreaksAreNeverWritten_data()
{
    // A column of this type is possible because MapSettings is declared as a metatype at the top.
    QTest::addColumn<MapSettings>("settings");
    // Each row starts from this set, which has no line break, and spoils one value, so a refusal
    // can be traced to that value.
    const MapSettings sound{QStringLiteral("JO20"),   QStringLiteral("FN31"),  1, QStringLiteral("/maps/Europe.bmp"),
                            {QStringLiteral("JO20")}, {QStringLiteral("FN31")}};
    MapSettings map = sound;
    map.currentMap = QStringLiteral("/maps/two\nlines.bmp");
    QTest::newRow("map path with LF") << map;
    map.currentMap = QStringLiteral("/maps/carriage\rreturn.bmp");
    QTest::newRow("map path with CR") << map;
    MapSettings home = sound;
    home.defaultHome = QStringLiteral("JO\r\n20");
    QTest::newRow("default home with CR LF") << home;
    MapSettings history = sound;
    history.targetHistory << QStringLiteral("FN\n31");
    QTest::newRow("history entry with LF") << history;
}

// A value with a line break would cut Varnhold.ini into lines that mean something else: the old
// file stays as it was.
void TestMapLogic::lineBreaksAreNeverWritten()
{
    QFETCH(MapSettings, settings);
    writeIni(file({QStringLiteral("JO20")}, {}));
    // The bytes are kept from before the save, so a rewrite that still loads the same values would
    // be noticed too.
    const auto before = textfile::readBytes(iniPath());
    QVERIFY(!MapSettingsFile(iniPath()).save(settings, 50, QStringLiteral("1.0.2")));
    QCOMPARE(textfile::readBytes(iniPath()), before);
}

// The save aims at a folder that does not exist and has to report failure. The settings file one
// level up must still load with its own home entry.
void TestMapLogic::saveKeepsOldFileWhenFolderIsGone()
{
    writeIni(file({QStringLiteral("JO20")}, {}));
    const MapSettings settings{QStringLiteral("FN31"), {}, 0, {}, {}, {}};
    // A file that cannot be written aside fails without touching anything.
    QVERIFY(!MapSettingsFile(m_dir->filePath(QStringLiteral("gone/Varnhold.ini")))
                 .save(settings, 50, ProgramInfo().version()));
    MapSettings read;
    QCOMPARE(MapSettingsFile(iniPath()).load(read), MapSettingsFile::LoadResult::Loaded);
    QCOMPARE(read.homeHistory, QStringList{QStringLiteral("JO20")});
}

// Quotes are expected in the saved line where a bare value would read back differently: with a
// comma, which would end the field, or with blanks at the ends. A quote in the middle does no harm
// and is written as it is.
void TestMapLogic::defaultTargetReadsBackAsSaved_data()
{
    QTest::addColumn<QString>("line");   // the default target line of a file
    QTest::addColumn<QString>("target"); // read from it
    QTest::addColumn<QString>("saved");  // the line a save writes for it
    QTest::newRow("a locator") << "FN31"
                               << "FN31"
                               << "FN31";
    // What follows the comma is dropped on loading, so the next save writes just JO20.
    QTest::newRow("a comma ends the field") << "JO20, AW"
                                            << "JO20"
                                            << "JO20";
    QTest::newRow("a comma in quotes") << "\"JO20, AW\""
                                       << "JO20, AW"
                                       << "\"JO20, AW\"";
    QTest::newRow("blanks in quotes") << "\" FN31 \""
                                      << " FN31 "
                                      << "\" FN31 \"";
    QTest::newRow("a quote inside") << "FN\"31"
                                    << "FN\"31"
                                    << "FN\"31";
}

void TestMapLogic::defaultTargetReadsBackAsSaved()
{
    QFETCH(QString, line);
    QFETCH(QString, target);
    QFETCH(QString, saved);
    writeIni(file({QStringLiteral("JO20")}, {}, line));
    MapSettings read;
    QCOMPARE(MapSettingsFile(iniPath()).load(read), MapSettingsFile::LoadResult::Loaded);
    QCOMPARE(read.defaultTarget, target);
    QVERIFY(MapSettingsFile(iniPath()).save(read, 50, ProgramInfo().version()));
    const auto lines = textfile::readLines(iniPath());
    QVERIFY(lines);
    // Line index 4 is the default target in the layout that file() builds and a save writes.
    QCOMPARE(lines->lines.at(4), saved);
    // The saved file is loaded once more because the right line on disk is only half of the rule:
    // it also has to give the same target.
    MapSettings again;
    QCOMPARE(MapSettingsFile(iniPath()).load(again), MapSettingsFile::LoadResult::Loaded);
    QCOMPARE(again.defaultTarget, target);
}

void TestMapLogic::textStaysAcrossSaveAndLoad_data()
{
    QTest::addColumn<int>("encoding"); // of the file as it was read
    QTest::addColumn<QString>("mapPath");
    QTest::addColumn<int>("written"); // encoding of the file after the save
    using E = textfile::Encoding;
    // In Latin-1 the first two accented characters are the bytes C3 A9, which UTF-8 would read as
    // one é. The later é is the single byte E9 before a point, which is not valid UTF-8, so the
    // path as a whole must be read as Latin-1.
    QTest::newRow("Latin-1 text whose bytes are also UTF-8")
        << int(E::Latin1) << QString::fromUtf8("/maps/Ã©té.bmp") << int(E::Latin1);
    // ASCII bytes are the same in both encodings, so the file itself cannot show which one was
    // meant; a later load is still expected to report Latin-1.
    QTest::newRow("plain ASCII in a Latin-1 file")
        << int(E::Latin1) << QStringLiteral("/maps/eu.bmp") << int(E::Latin1);
    // Ł and ź have no Latin-1 code. The save has to switch to UTF-8 instead of losing them, and
    // encoding() reports the switch.
    QTest::newRow("a character beyond Latin-1 turns the file into UTF-8")
        << int(E::Latin1) << QString::fromUtf8("/maps/Łódź.bmp") << int(E::Utf8);
    QTest::newRow("UTF-8 stays UTF-8") << int(E::Utf8) << QString::fromUtf8("/maps/März.bmp") << int(E::Utf8);
}

void TestMapLogic::textStaysAcrossSaveAndLoad()
{
    QFETCH(int, encoding);
    QFETCH(QString, mapPath);
    QFETCH(int, written);
    const MapSettings settings{QStringLiteral("JO20"), {}, 1, mapPath, {QStringLiteral("JO20")}, {}};
    // The second argument stands for the encoding an earlier load would have found.
    MapSettingsFile ini(iniPath(), textfile::Encoding(encoding));
    QVERIFY(ini.save(settings, 50, ProgramInfo().version()));
    QCOMPARE(int(ini.encoding()), written);
    // Loaded, saved and loaded again by later runs, the text stays what it was.
    for (int run = 0; run < 2; ++run) {
        // New objects in each round act like separate runs of the program. The save at the end of
        // the first round writes the file that the second one loads, so a change of encoding or
        // text on rewriting would show up there.
        MapSettings read;
        MapSettingsFile again(iniPath());
        QCOMPARE(again.load(read), MapSettingsFile::LoadResult::Loaded);
        QCOMPARE(int(again.encoding()), written);
        QCOMPARE(read.currentMap, mapPath);
        QVERIFY(again.save(read, 50, ProgramInfo().version()));
    }
}

// The first copy gets the plain suffix .damaged and later ones count from 2. A name already in use
// is skipped and not overwritten, so with a folder at number 3 the third copy becomes number 4.
void TestMapLogic::damagedCopiesAreNumbered()
{
    MapSettingsFile ini(iniPath());
    QVERIFY(textfile::writeBytes(iniPath(), "first damaged file"));
    QCOMPARE(ini.keepDamagedCopy(), iniPath() + QStringLiteral(".damaged"));
    QVERIFY(textfile::writeBytes(iniPath(), "second damaged file"));
    QCOMPARE(ini.keepDamagedCopy(), iniPath() + QStringLiteral(".damaged.2"));
    // A folder where a copy would go is passed over, as an older copy is.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Varnhold.ini.damaged.3")));
    QVERIFY(textfile::writeBytes(iniPath(), "third damaged file"));
    QCOMPARE(ini.keepDamagedCopy(), iniPath() + QStringLiteral(".damaged.4"));
    // The older copies are read at the end, after the later ones were made, to show that none of
    // them was replaced.
    QCOMPARE(textfile::readBytes(iniPath() + QStringLiteral(".damaged")),
             std::optional<QByteArray>("first damaged file"));
    QCOMPARE(textfile::readBytes(iniPath() + QStringLiteral(".damaged.2")),
             std::optional<QByteArray>("second damaged file"));
    QCOMPARE(textfile::readBytes(iniPath() + QStringLiteral(".damaged.4")),
             std::optional<QByteArray>("third damaged file"));
}

void TestMapLogic::damagedCopyThatCannotBeWritten()
{
    QVERIFY(textfile::writeBytes(iniPath(), "damaged file"));
    // Without write permission on the folder no new file can be created in it, so the copy has
    // nowhere to go.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Some users, such as root, may write in spite of the permissions. The probe finds this out
    // while the folder is still locked.
    const bool canWrite = QFile(m_dir->filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    QString copy = MapSettingsFile(iniPath()).keepDamagedCopy();
    // The permissions are restored before QSKIP or QCOMPARE can leave the function; otherwise
    // QTemporaryDir could not delete the folder's contents.
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (canWrite)
        QSKIP("running with rights that ignore folder permissions");
    // An empty path is how keepDamagedCopy() reports that no copy was made.
    QCOMPARE(copy, QString());
}

void TestMapLogic::history_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("new entry appended upper-cased") << QStringList{QStringLiteral("JO20")} << QStringLiteral("fn31")
                                                    << QStringList{QStringLiteral("JO20"), QStringLiteral("FN31")};
    QTest::newRow("present entry not added again")
        << QStringList{QStringLiteral("JO20")} << QStringLiteral("JO20") << QStringList{QStringLiteral("JO20")};
    // The typed text is looked up before it is upper-cased: jo20 does not equal JO20, so it is
    // added and the list then holds JO20 twice.
    QTest::newRow("comparison is case-sensitive") << QStringList{QStringLiteral("JO20")} << QStringLiteral("jo20")
                                                  << QStringList{QStringLiteral("JO20"), QStringLiteral("JO20")};
    // Entries are kept oldest first: T00 leaves the front, NEW goes to the end and the length
    // stays 50.
    QTest::newRow("51st drops the oldest")
        << numbered(QStringLiteral("T"), 50) << QStringLiteral("NEW")
        << numbered(QStringLiteral("T"), 50).mid(1) + QStringList{QStringLiteral("NEW")};
    // One entry goes for one that comes, so a list of 52, which a load accepts, stays at 52 and is
    // not cut down to the limit.
    QTest::newRow("a 52-entry list drops one")
        << numbered(QStringLiteral("T"), 52) << QStringLiteral("NEW")
        << numbered(QStringLiteral("T"), 52).mid(1) + QStringList{QStringLiteral("NEW")};
}

void TestMapLogic::history()
{
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QStringList history = before;
    // The return value must say whether the list changed, so the expected answer is derived from
    // the two lists instead of a column of its own.
    QCOMPARE(addToHistory(history, text, 50), before != after);
    QCOMPARE(history, after);
}

// Starts the tests with a QCoreApplication, which is enough because nothing here needs a window.
// The .moc include has to follow the class, whose Q_OBJECT code it contains.
QTEST_GUILESS_MAIN(TestMapLogic)
#include "tst_map_logic.moc"
