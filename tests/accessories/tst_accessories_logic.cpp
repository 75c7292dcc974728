#include "accessories/accessories_logic.h"
#include "app/program_version.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace accessories;

class tst_accessories_logic : public QObject {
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
};

void tst_accessories_logic::boxText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("no lines") << QStringList() << "";
    QTest::newRow("one empty line") << QStringList{""} << "\n";
    QTest::newRow("every line ends, the last one too") << QStringList{"a", "", "c"} << "a\n\nc\n";
}

void tst_accessories_logic::boxText()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(BoxText(lines), text);
}

void tst_accessories_logic::notebookBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("latin1");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty text, empty file") << "" << false << QByteArray();
    QTest::newRow("nothing added after the last line") << "a\nb" << false << QByteArray("a\r\nb");
    QTest::newRow("line ends become CR LF") << "a\nb\n" << false << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR LF is not doubled") << "a\r\nb\r" << false << QByteArray("a\r\nb\r\n");
    QTest::newRow("UTF-8") << QString::fromUtf8("Grüße\n") << false
                           << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e\r\n");
    QTest::newRow("Latin-1 stays Latin-1") << QString::fromUtf8("Grüße\n") << true
                                           << QByteArray("Gr\xfc\xdf"
                                                         "e\r\n");
}

void tst_accessories_logic::notebookBytes()
{
    QFETCH(QString, text);
    QFETCH(bool, latin1);
    QFETCH(QByteArray, bytes);
    QCOMPARE(NotebookBytes(text, latin1 ? textfile::Encoding::Latin1 : textfile::Encoding::Utf8), bytes);
}

void tst_accessories_logic::chooseManual_data()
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

void tst_accessories_logic::chooseManual()
{
    QFETCH(int, selector);
    QFETCH(QString, file);
    QFETCH(QString, title);
    const ManualChoice choice = ChooseManual(static_cast<std::int16_t>(selector));
    QCOMPARE(choice.fileName, file);
    QCOMPARE(choice.title, title);
}

void tst_accessories_logic::systemInfoTool_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("none installed") << QStringList() << "";
    QTest::newRow("only a system monitor") << QStringList{"gnome-system-monitor"} << "/usr/bin/gnome-system-monitor";
    QTest::newRow("the hardware report before the monitor")
        << QStringList{"gnome-system-monitor", "hardinfo"} << "/usr/bin/hardinfo";
    QTest::newRow("KDE's first") << QStringList{"lxtask", "hardinfo2", "kinfocenter"} << "/usr/bin/kinfocenter";
    QTest::newRow("unknown tools are not taken") << QStringList{"top", "htop"} << "";
}

void tst_accessories_logic::systemInfoTool()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, chosen);
    QStringList asked;
    const QString found = FindSystemInfoTool(SystemInfoTools(), [&](const QString& name) {
        asked.append(name);
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    });
    QCOMPARE(found, chosen);
    // Looked for in order, and no further than the first one found.
    QCOMPARE(asked, SystemInfoTools().mid(0, asked.size()));
    if (!chosen.isEmpty())
        QCOMPARE(QStringLiteral("/usr/bin/") + asked.last(), chosen);
}

void tst_accessories_logic::aboutTexts_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("versionLine");
    QTest::newRow("the program's version") << ProgramVersionMajor << ProgramVersionMinor << ProgramVersionRevision
                                           << QStringLiteral("Version ") + QString::fromLatin1(ProgramVersionText);
    QTest::newRow("numbers of two digits") << 2 << 10 << 13 << "Version 2.10.13";
}

void tst_accessories_logic::aboutTexts()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, versionLine);
    ProgramInfo info;
    info.major = major;
    info.minor = minor;
    info.revision = revision;
    QCOMPARE(VersionLine(info), versionLine);
    QCOMPARE(AboutTitle(info), QStringLiteral("About Kestrava"));
    QCOMPARE(VersionLine(ProgramInfo()), QStringLiteral("Version ") + QString::fromLatin1(ProgramVersionText));
}

void tst_accessories_logic::dataNoticeNamesTheCountryDataVersion()
{
    // The About dialog must name the cty.dat the database was actually made from.
    QFile notice(QStringLiteral(KESTRAVA_DATA_DIR "/NOTICE-cty.txt"));
    QVERIFY(notice.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch version =
        QRegularExpression(QStringLiteral("version (\\d{8})")).match(QString::fromUtf8(notice.readAll()));
    QVERIFY(version.hasMatch());
    QCOMPARE(version.captured(1), QLatin1String(CountryDataVersion));
    QVERIFY(DataNotice().contains(version.captured(1)));
    QVERIFY(DataNotice().contains(QLatin1String("AD1C")));
    QVERIFY(DataNotice().contains(QLatin1String("MIT")));
    QVERIFY(DataNotice().contains(QLatin1String("Natural Earth")));
}

QTEST_GUILESS_MAIN(tst_accessories_logic)
#include "tst_accessories_logic.moc"
