// The prefix finder settings file Quorvel.ini as data: the 25 lines written, the values read back
// from whole, short and damaged files, and the file on disk.
#include "app/program_version.h"
#include "common/text_file.h"
#include "prefix/finder_settings_file.h"

#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;

namespace {

// Puts all eleven settings into one string, so a single comparison covers them and a failure shows
// the whole state. The font name and editor stand in quotes to make outer blanks and empty values
// visible.
QString summary(const FinderSettings& s)
{
    return QStringLiteral("method=%1 clear=%2 text=%3 back=%4 font='%5' size=%6 bold=%7 default=%8 editor='%9' "
                          "field=%10 auto=%11")
        .arg(s.searchMethod)
        .arg(s.clearNextOutput)
        .arg(s.textColour)
        .arg(s.backgroundColour)
        .arg(s.userFontName)
        .arg(s.userFontSize)
        .arg(s.userFontBold)
        .arg(s.defaultFont)
        .arg(s.editorPath)
        .arg(s.searchField)
        .arg(s.autoSearch);
}

// What the settings hold before a file is read: distinct values, so a value the file does not
// reach shows.
FinderSettings before()
{
    FinderSettings s;
    // No value in wholeFile() is 9, so a 9 in an expected summary means that the reader did not
    // get as far as that setting.
    s.searchMethod = 9;
    s.clearNextOutput = 9;
    s.textColour = 9;
    s.backgroundColour = 9;
    // This name appears in no expected summary: a successful read replaces it with the file's
    // font, and a failed one with Courier New.
    s.userFontName = QStringLiteral("Before");
    s.userFontSize = 9;
    s.userFontBold = 9;
    s.defaultFont = 9;
    s.editorPath = QStringLiteral("previous");
    s.searchField = 9;
    s.autoSearch = 9;
    return s;
}

// A whole file as a user may have edited it.
QStringList wholeFile()
{
    return {QStringLiteral(";Quorvel"),
            QStringLiteral(";Freeware"),
            QStringLiteral(";Default startup values:"),
            QStringLiteral("[search methode type]"),
            QStringLiteral(" 3 "),
            QStringLiteral("[Clear Next Output]"),
            QStringLiteral(" 1 "),
            QStringLiteral("[Text Color]"),
            QStringLiteral(" 4 "),
            QStringLiteral("[Text Background color]"),
            QStringLiteral(" 16 "),
            QStringLiteral("[Fontname]"),
            QStringLiteral("Arial Narrow"),
            QStringLiteral("[FontSize]"),
            QStringLiteral(" 12 "),
            QStringLiteral("[Fontbold]"),
            QStringLiteral(" 0 "),
            QStringLiteral("[Defaultfont]"),
            QStringLiteral(" 1 "),
            QStringLiteral("[Default editor]"),
            QStringLiteral("/usr/bin/kate"),
            QStringLiteral("[Search Prefix = 0, search country = 1, search locator = 2]"),
            QStringLiteral(" 1 "),
            QStringLiteral("[AutoSearch]"),
            QStringLiteral(" 1 ")};
}

// The summary of wholeFile() after a good read. The rows of reading_data() replace just the part
// that their changed line affects, so this text and wholeFile() must be changed together.
const QString WholeRead = QStringLiteral("method=3 clear=1 text=4 back=16 font='Arial Narrow' size=12 bold=0 default=1 "
                                         "editor='/usr/bin/kate' field=1 auto=1");

// Takes line numbers counted from 1, as the row names do: withLine(5, ...) changes index 4, the
// search method. The number must lie between 1 and 25.
QStringList withLine(int number, const QString& text)
{
    QStringList lines = wholeFile();
    lines[number - 1] = text;
    return lines;
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed QVERIFY returns from this helper alone; the failure is recorded, but the calling
    // test carries on. The file is opened without text mode, so the bytes reach the disk unchanged
    // on every platform.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// The tests work on two levels. settingsLines() and readSettings() turn settings into lines and
// back without touching the disk; FinderSettingsFile adds the file, its size limit and its
// encoding. Most checks compare a summary(), and reads that may stop early start from before() to
// show which settings were left alone.
class TestFinderSettingsFile : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString iniPath() const { return m_dir->filePath(QStringLiteral("Quorvel.ini")); }

private slots:
    // Runs before every test and every data row, so each starts with an empty folder; replacing
    // the pointer removes the previous folder.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void numbersAreWrittenInDisplayForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("text");
        // The first character is the place of the sign: a blank for zero and above, a minus below
        // zero. One blank follows the digits, so 1 takes three characters and -1 also takes three.
        QTest::newRow("one") << 1.0 << true << QStringLiteral(" 1 ");
        QTest::newRow("zero") << 0.0 << true << QStringLiteral(" 0 ");
        QTest::newRow("minus one") << -1.0 << true << QStringLiteral("-1 ");
        QTest::newRow("colour beyond 16 bits") << 100000.0 << true << QStringLiteral(" 100000 ");
        QTest::newRow("font size with a fraction") << 9.75 << false << QStringLiteral(" 9.75 ");
        QTest::newRow("whole font size") << 10.0 << false << QStringLiteral(" 10 ");
        QTest::newRow("font size 8.25") << 8.25 << false << QStringLiteral(" 8.25 ");
    }
    void numbersAreWrittenInDisplayForm()
    {
        QFETCH(double, value);
        QFETCH(bool, whole);
        QFETCH(QString, text);
        // Picks between the two overloads: the 32-bit integer one for whole settings and the
        // double one for the font size, which may carry a fraction.
        QCOMPARE(whole ? settingsNumber(std::int32_t(value)) : settingsNumber(value), text);
    }

    // A save right after a start without a file: the settings as the failed read left them.
    void writesTheTwentyFiveLines()
    {
        FinderSettings settings;
        // Supplies the font name Courier New and the bold value -1 seen in the expected lines; the
        // size line takes its 9.75 from the controls instead.
        resetUserFont(settings);
        const FinderControlStates controls{1, 1, 1, 9.75};
        const QStringList lines =
            settingsLines(settings, controls, QStringLiteral("Kestrava"), QString::fromLatin1(ProgramVersionText));
        const QStringList expected{
            QStringLiteral(";Quorvel (c) 2026 the Kestrava developers, Kestrava version ") +
                QString::fromLatin1(ProgramVersionText),
            QStringLiteral(";GPL-3.0-or-later"),
            QStringLiteral(";Default startup values:"),
            QStringLiteral("[search methode type 1=EXACT, 2=PARTIAL, 3=ALL, 4=COMPARE, 5=CALL]"),
            QStringLiteral(" 0 "),
            QStringLiteral("[Clear Next Output -1=YES 0=NO]"),
            QStringLiteral(" 1 "),
            QStringLiteral("[Text Color (between 0 and 15)]"),
            QStringLiteral(" 0 "),
            QStringLiteral("[Text Background color (between 0 and 15)]"),
            QStringLiteral(" 0 "),
            QStringLiteral("[Fontname (default = Fixedsys)]"),
            QStringLiteral("Courier New"),
            QStringLiteral("[FontSize]"),
            QStringLiteral(" 9.75 "),
            QStringLiteral("[Fontbold (-1=YES 0=NO)]"),
            QStringLiteral("-1 "),
            QStringLiteral("[Defaultfont (0=standard win font)]"),
            QStringLiteral(" 1 "),
            QStringLiteral("[Default editor (empty = MS wordpad else specify path and filename)]"),
            QString(),
            QStringLiteral("[Search Prefix = 0, search country = 1, search locator = 2]"),
            QStringLiteral(" 0 "),
            QStringLiteral("[AutoSearch]"),
            QStringLiteral(" 1 ")};
        QCOMPARE(lines, expected);
    }

    // Line 7, 19 and 25 come from the check boxes, line 15 from the box's font; the rest from the settings.
    // An editor path with a comma is quoted, so that it reads back whole.
    void valuesComeFromSettingsAndControls()
    {
        FinderSettings settings;
        settings.searchMethod = 5;
        settings.clearNextOutput = 1; // not written: the check box is
        settings.textColour = 12;
        settings.backgroundColour = 16;
        settings.userFontName = QStringLiteral(" Liberation Mono ");
        settings.userFontSize = 14; // not written: the box's size is
        settings.userFontBold = 0;
        settings.defaultFont = 1; // not written: the check box is
        settings.editorPath = QStringLiteral("/opt/my editor/ed, -x");
        settings.searchField = 2;
        settings.autoSearch = 1; // not written: the check box is
        // The check boxes are all 0 and the size is 10, against 1 and 14 in the settings, so each
        // written value shows which side it came from.
        const QStringList lines = settingsLines(settings, {0, 0, 0, 10}, QStringLiteral("K"), QStringLiteral("1"));
        QCOMPARE(lines.size(), 25);
        const QStringList values{lines[4],  lines[6],  lines[8],  lines[10], lines[12], lines[14],
                                 lines[16], lines[18], lines[20], lines[22], lines[24]};
        // The font name keeps its outer blanks without quotes, because it is read back as a whole
        // line. The background 16 is written as it stands, although its label names 15 as the
        // highest.
        QCOMPARE(values, (QStringList{" 5 ", " 0 ", " 12 ", " 16 ", " Liberation Mono ", " 10 ", " 0 ", " 0 ",
                                      "\"/opt/my editor/ed, -x\"", " 2 ", " 0 "}));
    }

    void reading_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("read");
        // A failed read puts back all three font values together, even where the file's own font
        // lines had already been read.
        const QString defaultsAfterSize = QStringLiteral("font='Courier New' size=10 bold=-1");

        QTest::newRow("whole file") << wholeFile() << true << WholeRead;
        QTest::newRow("ends after line 23")
            << wholeFile().mid(0, 23) << true << QString(WholeRead).replace("auto=1", "auto=9");
        QTest::newRow("ends after line 21")
            << wholeFile().mid(0, 21) << true << QString(WholeRead).replace("field=1 auto=1", "field=9 auto=9");
        QTest::newRow("ends after line 19")
            << wholeFile().mid(0, 19) << true
            << QString(WholeRead).replace("editor='/usr/bin/kate' field=1 auto=1", "editor='previous' field=9 auto=9");
        QTest::newRow("ends after line 18: fails, keeps what was read")
            << wholeFile().mid(0, 18) << false
            << QStringLiteral("method=3 clear=1 text=4 back=16 %1 default=9 editor='previous' field=9 auto=9")
                   .arg(defaultsAfterSize);
        QTest::newRow("empty file") << QStringList() << false
                                    << QStringLiteral("method=9 clear=9 text=9 back=9 %1 default=9 editor='previous' "
                                                      "field=9 auto=9")
                                           .arg(defaultsAfterSize);
        QTest::newRow("size 9.75 rounds to 10")
            << withLine(15, QStringLiteral(" 9.75 ")) << true << QString(WholeRead).replace("size=12", "size=10");
        // Text that is no number counts as 0 and does not fail the read; a number outside the
        // setting's range does.
        QTest::newRow("letters in the method line read as 0")
            << withLine(5, QStringLiteral("abc")) << true << QString(WholeRead).replace("method=3", "method=0");
        QTest::newRow("blanks around a number")
            << withLine(5, QStringLiteral("    2    ")) << true << QString(WholeRead).replace("method=3", "method=2");
        QTest::newRow("empty number line reads as 0")
            << withLine(19, QString()) << true << QString(WholeRead).replace("default=1", "default=0");
        QTest::newRow("bold -1") << withLine(17, QStringLiteral("-1 ")) << true
                                 << QString(WholeRead).replace("bold=0", "bold=-1");
        // The colours are 32-bit settings, so 100000 is accepted here, while 40000 on the method
        // line of a later row is too large.
        QTest::newRow("colour beyond 16 bits fits its 32-bit setting")
            << withLine(9, QStringLiteral(" 100000 ")) << true << QString(WholeRead).replace("text=4", "text=100000");
        // The failure comes at the first value, so the method itself also keeps its 9 and nothing
        // after it is read.
        QTest::newRow("method too large for 16 bits fails")
            << withLine(5, QStringLiteral(" 40000 ")) << false
            << QStringLiteral("method=9 clear=9 text=9 back=9 %1 default=9 editor='previous' field=9 auto=9")
                   .arg(defaultsAfterSize);
        // 3000000000 is above 2147483647, the largest signed 32-bit number. The two values before
        // it are kept, and the background after it is not reached.
        QTest::newRow("colour too large for 32 bits fails after method and clear")
            << withLine(9, QStringLiteral(" 3000000000 ")) << false
            << QStringLiteral("method=3 clear=1 text=9 back=9 %1 default=9 editor='previous' field=9 auto=9")
                   .arg(defaultsAfterSize);
        QTest::newRow("font size too large fails")
            << withLine(15, QStringLiteral(" 99999 ")) << false
            << QStringLiteral("method=3 clear=1 text=4 back=16 %1 default=9 editor='previous' field=9 auto=9")
                   .arg(defaultsAfterSize);
        QTest::newRow("field too large fails after the editor")
            << withLine(23, QStringLiteral(" 70000 ")) << false
            << QStringLiteral("method=3 clear=1 text=4 back=16 %1 default=1 editor='/usr/bin/kate' field=9 auto=9")
                   .arg(defaultsAfterSize);
        // Blanks around the name belong to it, unlike those around numbers and the editor path.
        QTest::newRow("font name is the whole line") << withLine(13, QStringLiteral("  Courier New  ")) << true
                                                     << QString(WholeRead).replace("Arial Narrow", "  Courier New  ");
        QTest::newRow("empty font name") << withLine(13, QString()) << true
                                         << QString(WholeRead).replace("'Arial Narrow'", "''");
        // The editor line is read as a comma-separated field, so everything from the comma on is
        // lost unless the path is quoted, as in the next row.
        QTest::newRow("editor cut at an unquoted comma") << withLine(21, QStringLiteral("/opt/ed/edit, --new")) << true
                                                         << QString(WholeRead).replace("/usr/bin/kate", "/opt/ed/edit");
        QTest::newRow("quoted editor keeps its comma") << withLine(21, QStringLiteral("\"/opt/a,b/edit\"")) << true
                                                       << QString(WholeRead).replace("/usr/bin/kate", "/opt/a,b/edit");
        QTest::newRow("blanks around the editor dropped")
            << withLine(21, QStringLiteral("   /opt/my editor/edit   ")) << true
            << QString(WholeRead).replace("/usr/bin/kate", "/opt/my editor/edit");
        QTest::newRow("empty editor line")
            << withLine(21, QString()) << true << QString(WholeRead).replace("'/usr/bin/kate'", "''");
        // The value is not reduced to 0 or 1; whoever uses the setting may meet a 2.
        QTest::newRow("auto state 2 is read as it stands")
            << withLine(25, QStringLiteral(" 2 ")) << true << QString(WholeRead).replace("auto=1", "auto=2");
        // 70000 would be too large for a 16-bit setting, so the success shows that these lines are
        // not read as values.
        QTest::newRow("lines after line 25 are ignored")
            << wholeFile() + QStringList{"junk", "70000"} << true << WholeRead;
    }
    void reading()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, ok);
        QFETCH(QString, read);
        // Filled anew for each row, because readSettings() changes the object it is given, even
        // when it fails.
        FinderSettings settings = before();
        QCOMPARE(readSettings(lines, settings), ok);
        QCOMPARE(summary(settings), read);
    }

    void missingOrStrangeFileFailsTheRead_data()
    {
        QTest::addColumn<QString>("kind");
        // This kind matches neither branch of the test: init() has made an empty folder, so the
        // file is simply absent.
        QTest::newRow("no file") << QStringLiteral("none");
        QTest::newRow("a folder of that name") << QStringLiteral("folder");
        QTest::newRow("a file far too large") << QStringLiteral("huge");
    }
    void missingOrStrangeFileFailsTheRead()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Quorvel.ini")));
        if (kind == QLatin1String("huge")) {
            QByteArray bytes = wholeFile().join("\r\n").toLatin1() + "\r\n";
            // The file starts with 25 good lines, and text after those is ignored when lines are
            // read, so size is the one reason left to refuse it. The padding alone is as long as
            // the limit, which puts the whole file above it.
            bytes += QByteArray(FinderSettingsFile::MaxFileBytes, ' ');
            writeRaw(iniPath(), bytes);
        }
        FinderSettings settings = before();
        QVERIFY(!FinderSettingsFile(iniPath()).loadIni(settings));
        // No line was read, so all settings keep their 9, yet the font is still set to its
        // defaults.
        QCOMPARE(summary(settings), QStringLiteral("method=9 clear=9 text=9 back=9 font='Courier New' size=10 bold=-1 "
                                                   "default=9 editor='previous' field=9 auto=9"));
    }

    // Every line ends with CR LF; reading the file back gives what was written; saving the same
    // settings again gives the same bytes.
    void savedFileReadsBackAndRepeats()
    {
        FinderSettings settings;
        settings.searchMethod = 2;
        settings.textColour = 4;
        settings.backgroundColour = 16;
        settings.userFontName = QStringLiteral("Liberation Mono");
        settings.userFontBold = -1;
        settings.editorPath = QStringLiteral("/opt/my editor/ed");
        settings.searchField = 1;
        // Three check box states, then the font size of the box. The middle state is the default
        // font: {1, 0, 1} reads back below as clear=1, default=0 and auto=1.
        const FinderControlStates controls{1, 0, 1, 9.75};
        FinderSettingsFile file(iniPath());
        QVERIFY(file.saveIni(settings, controls, QStringLiteral("Kestrava"), QString::fromLatin1(ProgramVersionText)));
        const QByteArray first = readRaw(iniPath());
        QVERIFY(first.endsWith("\r\n"));
        QCOMPARE(first.count("\r\n"), 25);
        // As many line feeds as CR LF pairs means that no line ends in a line feed alone.
        QCOMPARE(first.count('\n'), 25);

        FinderSettings read;
        QVERIFY(file.loadIni(read));
        // The size was written as 9.75 and is rounded to 10 on reading. Clear and auto come back
        // as 1 from the controls, since the settings above never set them.
        QCOMPARE(summary(read), QStringLiteral("method=2 clear=1 text=4 back=16 font='Liberation Mono' size=10 "
                                               "bold=-1 default=0 editor='/opt/my editor/ed' field=1 auto=1"));
        // The same object has loaded the file in between, so this also shows that loading does not
        // change how the next save is written.
        QVERIFY(file.saveIni(settings, controls, QStringLiteral("Kestrava"), QString::fromLatin1(ProgramVersionText)));
        QCOMPARE(readRaw(iniPath()), first);
    }

    // The editor path line is read as a field; a path that would not read back as itself is written
    // in quotes, any other as it is.
    void editorPathReadsBackAsItWasSaved_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("line");
        // The expected bytes include the line ends on both sides, so a path wrapped in quotes
        // without need would not match.
        QTest::newRow("plain") << QStringLiteral("/usr/bin/gedit") << QByteArray("\r\n/usr/bin/gedit\r\n");
        QTest::newRow("inner blank") << QStringLiteral("/opt/my editor/ed") << QByteArray("\r\n/opt/my editor/ed\r\n");
        // The two line ends followed by the next label show that the empty line is written and not
        // left out.
        QTest::newRow("empty: the default editor") << QString() << QByteArray("\r\n\r\n[Search Prefix");
        QTest::newRow("comma") << QStringLiteral("/opt/ed,v2/ed") << QByteArray("\r\n\"/opt/ed,v2/ed\"\r\n");
        // Blanks around an unquoted path are dropped on reading, so the quotes are what keeps this
        // one; the tab in the next row is treated the same way.
        QTest::newRow("leading blank") << QStringLiteral(" /opt/ed") << QByteArray("\r\n\" /opt/ed\"\r\n");
        QTest::newRow("trailing tab") << QStringLiteral("/opt/ed\t") << QByteArray("\r\n\"/opt/ed\t\"\r\n");
        // Quotes inside the path need no treatment, because the field does not begin with one.
        QTest::newRow("inner quote") << QStringLiteral("/opt/\"ed\"") << QByteArray("\r\n/opt/\"ed\"\r\n");
    }
    void editorPathReadsBackAsItWasSaved()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, line);
        FinderSettings settings;
        settings.editorPath = path;
        FinderSettingsFile file(iniPath());
        QVERIFY(file.saveIni(settings, {}, QStringLiteral("Kestrava"), QString::fromLatin1(ProgramVersionText)));
        // On failure the message shows the whole file as it was written.
        QVERIFY2(readRaw(iniPath()).contains(line), readRaw(iniPath()).constData());
        FinderSettings read;
        QVERIFY(file.loadIni(read));
        QCOMPARE(read.editorPath, path);
    }

    // A Latin-1 file whose saved text would read as UTF-8 is saved as UTF-8, so it reads back the same.
    void latin1TextThatWouldReadAsUtf8IsSavedAsUtf8()
    {
        QByteArray bytes = wholeFile().join("\r\n").toLatin1() + "\r\n";
        // The byte FF occurs nowhere in valid UTF-8, so the file can only be taken as Latin-1.
        bytes.replace("Arial Narrow", "\xff");
        writeRaw(iniPath(), bytes);
        FinderSettingsFile file(iniPath());
        FinderSettings settings;
        QVERIFY(file.loadIni(settings));
        QCOMPARE(file.encoding(), textfile::Encoding::Latin1);
        // In Latin-1 these two letters are the bytes C6 B5, which are also valid UTF-8 for one
        // different letter. Saved as Latin-1, the name would come back changed.
        settings.userFontName = QString::fromUtf8("Æµ Mono");
        QVERIFY(
            file.saveIni(settings, {1, 1, 1, 10}, QStringLiteral("Kestrava"), QString::fromLatin1(ProgramVersionText)));
        FinderSettings read;
        QVERIFY(file.loadIni(read));
        QCOMPARE(read.userFontName, QString::fromUtf8("Æµ Mono"));
    }

    void fileIsWrittenBackInTheEncodingItWasReadIn()
    {
        QByteArray bytes = wholeFile().join("\r\n").toLatin1() + "\r\n";
        // F6 is ö in Latin-1. The plain n after it cannot continue a UTF-8 sequence, so this file
        // too is recognised as Latin-1.
        bytes.replace("Arial Narrow", "Sch\xf6n Mono");
        writeRaw(iniPath(), bytes);
        FinderSettingsFile file(iniPath());
        FinderSettings settings;
        QVERIFY(file.loadIni(settings));
        QCOMPARE(file.encoding(), textfile::Encoding::Latin1);
        QCOMPARE(settings.userFontName, QString::fromUtf8("Schön Mono"));
        QVERIFY(
            file.saveIni(settings, {1, 1, 1, 10}, QStringLiteral("Kestrava"), QString::fromLatin1(ProgramVersionText)));
        const QByteArray written = readRaw(iniPath());
        // The letter is still the single byte F6; UTF-8 would have written C3 B6.
        QVERIFY(written.contains("\r\nSch\xf6n Mono\r\n"));
    }

    void saveIntoAMissingFolderFailsAndWritesNothing()
    {
        // The folder "gone" is not created by this test, and the check further down shows that
        // saving does not create it either.
        FinderSettingsFile file(m_dir->filePath(QStringLiteral("gone/Quorvel.ini")));
        QVERIFY(
            !file.saveIni(FinderSettings{}, {}, QStringLiteral("Kestrava"), QString::fromLatin1(ProgramVersionText)));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("gone"))));
        // The number depends on the path: 76 when its folder is missing, 75 when the folder
        // exists, as in the next line.
        QCOMPARE(saveErrorNumber(m_dir->filePath(QStringLiteral("gone/Quorvel.ini"))), 76);
        QCOMPARE(saveErrorNumber(m_dir->filePath(QStringLiteral("Quorvel.ini"))), 75);
        QCOMPARE(settingsNotSavedText(QStringLiteral("Quorvel.ini"), 75),
                 QStringLiteral(
                     "Settings not saved: Quorvel.ini could not be written.\nError nr:75 (Path/File access error)"));
    }

    void palette_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("rgb"); // -1: not a palette colour
        QTest::newRow("0 black") << 0 << 0x000000;
        QTest::newRow("1 blue") << 1 << 0x000080;
        QTest::newRow("4 red") << 4 << 0x800000;
        QTest::newRow("7 white") << 7 << 0xC0C0C0;
        QTest::newRow("8 grey") << 8 << 0x808080;
        QTest::newRow("12 light red") << 12 << 0xFF0000;
        QTest::newRow("14 light yellow") << 14 << 0xFFFF00;
        QTest::newRow("15 bright white") << 15 << 0xFFFFFF;
        // The finder can store 16 as a colour, as tests above do, but the palette ends at 15, so
        // callers must be ready for no result.
        QTest::newRow("16 is no palette colour") << 16 << -1;
        QTest::newRow("-1") << -1 << -1;
    }
    void palette()
    {
        QFETCH(int, number);
        QFETCH(int, rgb);
        const auto colour = paletteRgb(number);
        // An absent colour is turned into -1, which no RGB value from 0 to FFFFFF can equal.
        QCOMPARE(colour ? int(*colour) : -1, rgb);
    }
};

// A main without GUI support is enough, because lines, files and colour numbers need no window or
// display.
QTEST_GUILESS_MAIN(TestFinderSettingsFile)
#include "tst_finder_settings_file.moc"
