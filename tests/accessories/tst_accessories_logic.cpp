/*
 * Checks the accessories' functions without any window: notebook text and its bytes on disk, the
 * manual chosen by a selector, the search for a system tool, and the notices and version lines.
 * Each data slot feeds the test of the same name. The notebook rows cover two ways of saving: text
 * with a bare encoding, which is written with CR LF, and text with the NotebookFile that
 * readNotebook() returned, which lets an untouched file keep its own line ends.
 */
#include "accessories/accessories_logic.h"
#include "app/program_version.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace accessories;

class TstAccessoriesLogic : public QObject {
    Q_OBJECT
private slots:
    void boxText_data();
    void boxText();
    void notebookBytes_data();
    void notebookBytes();
    void chooseManual_data();
    void chooseManual();
    void systemInfoTool_data();
    void systemInfoTool();
    void aboutTexts_data();
    void aboutTexts();
    void dataNoticeNamesTheCountryDataVersion();
    void distributionNoticeNamesTheLicence();
    void untouchedNotebookKeepsItsBytes_data();
    void untouchedNotebookKeepsItsBytes();
    void changedNotebook_data();
    void changedNotebook();
};

// The rows tell an empty list from a list with one empty line: the first gives no text, the second
// a single line end.
void TstAccessoriesLogic::boxText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("no lines") << QStringList() << "";
    QTest::newRow("one empty line") << QStringList{""} << "\n";
    QTest::newRow("every line ends, the last one too") << QStringList{"a", "", "c"} << "a\n\nc\n";
}

void TstAccessoriesLogic::boxText()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    // Qualified, because the slot of the same name hides the free function inside this class.
    QCOMPARE(accessories::boxText(lines), text);
}

void TstAccessoriesLogic::notebookBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("latin1");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty text, empty file") << "" << false << QByteArray();
    QTest::newRow("nothing added after the last line") << "a\nb" << false << QByteArray("a\r\nb");
    QTest::newRow("line ends become CR LF") << "a\nb\n" << false << QByteArray("a\r\nb\r\n");
    // CR LF counts as one line end and a lone CR as another, so this text has two ends and not
    // three.
    QTest::newRow("CR LF is not doubled") << "a\r\nb\r" << false << QByteArray("a\r\nb\r\n");
    // The literal is split because 'e' is a hex digit: written together, the escape for 9F would
    // read on into it.
    QTest::newRow("UTF-8") << QString::fromUtf8("Grüße\n") << false
                           << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e\r\n");
    QTest::newRow("Latin-1 stays Latin-1") << QString::fromUtf8("Grüße\n") << true
                                           << QByteArray("Gr\xfc\xdf"
                                                         "e\r\n");
    // The reader takes a leading EF BB BF as the byte order mark: a text that begins with U+FEFF
    // gets the mark in front, so the character is still there when the notes are opened again.
    QTest::newRow("text that begins with U+FEFF") << (QString(QChar(0xFEFF)) + "notes\n") << false
                                                  << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                "notes\r\n");
    // One character outside Latin-1 turns the whole text: ü becomes C3 BC instead of FC, and no
    // byte order mark is added.
    QTest::newRow("Latin-1 that cannot hold the euro turns UTF-8") << QString::fromUtf8("Grüße 5 €\n") << true
                                                                   << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                                                 "e 5 \xe2\x82\xac\r\n");
    QTest::newRow("Latin-1 that cannot hold Cyrillic turns UTF-8")
        << QString::fromUtf8("UA: Київ\n") << true << QByteArray("UA: \xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2\r\n");
}

void TstAccessoriesLogic::notebookBytes()
{
    QFETCH(QString, text);
    QFETCH(bool, latin1);
    QFETCH(QByteArray, bytes);
    // This overload gets the encoding alone; the untouched and changed notebook tests pass the
    // whole NotebookFile instead.
    QCOMPARE(accessories::notebookBytes(text, latin1 ? textfile::Encoding::Latin1 : textfile::Encoding::Utf8), bytes);
}

// Zero selects the map manual, while -1 and 7 both lead to the prefix manual: the selector works
// as a flag and not as an index.
void TstAccessoriesLogic::chooseManual_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("prefix finder sets -1") << -1 << "quorvel.txt"
                                           << "Help: Manual Quorvel";
    QTest::newRow("any non-zero value") << 7 << "quorvel.txt"
                                        << "Help: Manual Quorvel";
    QTest::newRow("map window sets 0") << 0 << "varnhold.txt"
                                       << "Help: Manual Varnhold";
}

void TstAccessoriesLogic::chooseManual()
{
    QFETCH(int, selector);
    QFETCH(QString, file);
    QFETCH(QString, title);
    const ManualChoice choice = accessories::chooseManual(static_cast<std::int16_t>(selector));
    QCOMPARE(choice.fileName, file);
    QCOMPARE(choice.title, title);
}

void TstAccessoriesLogic::systemInfoTool_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("none installed") << QStringList() << "";
    QTest::newRow("only a system monitor") << QStringList{"gnome-system-monitor"} << "/usr/bin/gnome-system-monitor";
    QTest::newRow("the hardware report before the monitor")
        << QStringList{"gnome-system-monitor", "hardinfo"} << "/usr/bin/hardinfo";
    // kinfocenter is last in this list yet wins: the order of systemInfoTools() decides, not the
    // order of the installed names.
    QTest::newRow("KDE's first") << QStringList{"lxtask", "hardinfo2", "kinfocenter"} << "/usr/bin/kinfocenter";
    QTest::newRow("unknown tools are not taken") << QStringList{"top", "htop"} << "";
}

void TstAccessoriesLogic::systemInfoTool()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, chosen);
    QStringList asked;
    // Takes the place of a real search: it logs each name asked for and gives a path only for
    // names in the row, so the result does not depend on the machine.
    const QString found = findSystemInfoTool(systemInfoTools(), [&](const QString& name) {
        asked.append(name);
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    });
    QCOMPARE(found, chosen);
    // Looked for in order, and no further than the first one found.
    QCOMPARE(asked, systemInfoTools().mid(0, asked.size()));
    // With a tool found, the last name asked for must be the one chosen; with none, there is no
    // path to compare.
    if (!chosen.isEmpty())
        QCOMPARE(QStringLiteral("/usr/bin/") + asked.last(), chosen);
}

void TstAccessoriesLogic::aboutTexts_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("versionLine");
    QTest::newRow("the program's version") << ProgramVersionMajor << ProgramVersionMinor << ProgramVersionRevision
                                           << QStringLiteral("Version ") + QString::fromLatin1(ProgramVersionText);
    QTest::newRow("numbers of two digits") << 2 << 10 << 13 << "Version 2.10.13";
}

void TstAccessoriesLogic::aboutTexts()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, versionLine);
    ProgramInfo info;
    info.major = major;
    info.minor = minor;
    info.revision = revision;
    // The local versionLine hides the function of that name, hence the qualified call.
    QCOMPARE(accessories::versionLine(info), versionLine);
    QCOMPARE(accessories::aboutTitle(info), QStringLiteral("About Kestrava"));
    // A ProgramInfo left at its defaults must print the same version as ProgramVersionText, so the
    // numbers and the text have to be changed together.
    QCOMPARE(accessories::versionLine(ProgramInfo()),
             QStringLiteral("Version ") + QString::fromLatin1(ProgramVersionText));
}

void TstAccessoriesLogic::dataNoticeNamesTheCountryDataVersion()
{
    // The About dialog must name the cty.dat the database was actually made from.
    QFile notice(QStringLiteral(KESTRAVA_DATA_DIR "/NOTICE-cty.txt"));
    QVERIFY(notice.open(QIODevice::ReadOnly));
    // Takes the first eight digits that follow 'version ' in the notice file. CountryDataVersion
    // and the About text must both carry them, so new country data means changing the notice file
    // and the constant together.
    const QRegularExpressionMatch version =
        QRegularExpression(QStringLiteral("version (\\d{8})")).match(QString::fromUtf8(notice.readAll()));
    QVERIFY(version.hasMatch());
    QCOMPARE(version.captured(1), QLatin1String(CountryDataVersion));
    QVERIFY(dataNotice().contains(version.captured(1)));
    QVERIFY(dataNotice().contains(QLatin1String("AD1C")));
    QVERIFY(dataNotice().contains(QLatin1String("MIT")));
    QVERIFY(dataNotice().contains(QLatin1String("Natural Earth")));
}

void TstAccessoriesLogic::distributionNoticeNamesTheLicence()
{
    // The About notice and the settings file's distribution line agree with the program's licence.
    QVERIFY(distributionNotice().contains(QLatin1String("GNU General Public License, version 3 or later")));
    QVERIFY(distributionNotice().contains(QLatin1String("GPL-3.0-or-later")));
    // Wider than the dialog test's 'not sell': the word may not appear at all, not even within a
    // longer one.
    QVERIFY(!distributionNotice().contains(QLatin1String("sell")));
}

// Closing the notebook without typing writes back what was read, byte for byte.
void TstAccessoriesLogic::untouchedNotebookKeepsItsBytes_data()
{
    // box is what the notebook shows, with LF line ends whatever the file had; saved is what an
    // untouched box writes.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << "one\ntwo\n" << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfone\r\n") << "one\n"
                                     << QByteArray("\xef\xbb\xbfone\r\n");
    QTest::newRow("lone LF") << QByteArray("one\ntwo\n") << "one\ntwo\n" << QByteArray("one\ntwo\n");
    QTest::newRow("lone CR") << QByteArray("one\rtwo\r") << "one\ntwo\n" << QByteArray("one\rtwo\r");
    // Three different line ends in one file: the box shows each as LF, and each returns as it was.
    QTest::newRow("mixed line ends") << QByteArray("a\nb\r\nc\r") << "a\nb\nc\n" << QByteArray("a\nb\r\nc\r");
    QTest::newRow("Latin-1") << QByteArray("Gr\xfc\xdf"
                                           "e\n")
                             << QString::fromUtf8("Grüße\n")
                             << QByteArray("Gr\xfc\xdf"
                                           "e\n");
    // The line end that the box adds is written as CR LF, while the LF already in the file stays.
    QTest::newRow("last line gains its line end") << QByteArray("one\ntwo") << "one\ntwo\n"
                                                  << QByteArray("one\ntwo\r\n");
    QTest::newRow("empty") << QByteArray() << "" << QByteArray();
}

void TstAccessoriesLogic::untouchedNotebookKeepsItsBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, box);
    QFETCH(QByteArray, saved);
    const NotebookFile loaded = readNotebook(file);
    QCOMPARE(loaded.boxText, box);
    // Passing the box text unchanged together with loaded is what makes this the untouched case;
    // changedNotebook() passes other text.
    QCOMPARE(accessories::notebookBytes(loaded.boxText, loaded), saved);
}

void TstAccessoriesLogic::changedNotebook_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");
    // Once the text differs, the old line ends are not kept: 'one' ended in LF and is saved with
    // CR LF, like the new line. The byte order mark survives.
    QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbfone\n") << "one\ntwo\n"
                                          << QByteArray("\xef\xbb\xbfone\r\ntwo\r\n");
    QTest::newRow("Latin-1 stays Latin-1") << QByteArray("Gr\xfc\xdf"
                                                         "e\n")
                                           << QString::fromUtf8("Grüße\n73\n")
                                           << QByteArray("Gr\xfc\xdf"
                                                         "e\r\n73\r\n");
    // The file began as Latin-1 without a mark, and the switch to UTF-8 does not add one.
    QTest::newRow("Latin-1 with the euro turns UTF-8, no mark") << QByteArray("Gr\xfc\xdf"
                                                                              "e\n")
                                                                << QString::fromUtf8("Grüße €\n")
                                                                << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                                              "e \xe2\x82\xac\r\n");
}

void TstAccessoriesLogic::changedNotebook()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    QCOMPARE(accessories::notebookBytes(typed, readNotebook(file)), saved);
}

// Creates no GUI application, so the test runs without a display; code tested here must not use
// widgets.
QTEST_GUILESS_MAIN(TstAccessoriesLogic)
#include "tst_accessories_logic.moc"
