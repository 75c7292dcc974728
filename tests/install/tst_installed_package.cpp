// The Debian package as a user gets it: unpacked with dpkg-deb into a root of its own, made
// read-only, and run from there with a home of its own. The program answers a hidden query,
// keeps its data in the per-user folder, and a newer package replaces only what the user left
// alone.
#include "program_run.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Germany = QStringLiteral("DL                DL     14  Fed. Rep. of Germany\n");
// A record line in country.txt's fixed columns, and what the hidden query prints for it.
QByteArray recordLine(const char* prefix, const char* country)
{
    return QStringLiteral(" 0000 %1 %2 %3  %4\r\n")
        .arg(QLatin1String(prefix), -17)
        .arg(QLatin1String(prefix), -6)
        .arg(QStringLiteral("14"))
        .arg(QLatin1String(country))
        .toLatin1();
}
QString answerLine(const char* prefix, const char* country)
{
    return QString::fromLatin1(recordLine(prefix, country).mid(6).chopped(2)) + u'\n';
}

// Whether the program said something of its own on standard error (Qt's platform notes aside).
bool notices(const QString& err) { return err.contains(QRegularExpression(QStringLiteral("(^|\n)kestrava: "))); }

} // namespace

class TestInstalledPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_package;

    QString installed(const QString& path) const { return m_root.filePath(QStringLiteral("usr/") + path); }

    // Every file below the root with its SHA-256, to show that running changed nothing there.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(m_root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, QCryptographicHash::hash(readRaw(path), QCryptographicHash::Sha256));
        }
        return files;
    }

    // Write bits on or off for the whole root (a user cannot write an installed program's files;
    // for root the bits say so, and the snapshot checks it).
    void setWritable(bool writable)
    {
        QStringList paths{m_root.path()};
        QDirIterator it(m_root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        for (const QString& path : paths) {
            const QFileInfo info(path);
            if (info.isSymLink())
                continue;
            QFile::Permissions permissions = info.permissions();
            const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser;
            QFile::setPermissions(path, writable ? permissions | write
                                                 : permissions & ~(write | QFile::WriteGroup | QFile::WriteOther));
        }
    }

    // A newer package: the same files with a country.txt that has one more prefix.
    void upgradeCountryDatabase(const QByteArray& line)
    {
        setWritable(true);
        QFile file(installed("share/kestrava/country.txt"));
        QVERIFY(file.open(QIODevice::Append));
        file.write(line);
        file.close();
        setWritable(false);
    }

    // The installed program, started in `home` as its HOME.
    ProgramRun run(const QTemporaryDir& home, const QStringList& arguments, bool headless = true) const
    {
        RunOptions options;
        if (!headless)
            options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
        options.timeoutMs = 60000;
        return runProgram(installed("bin/kestrava"), arguments, home.path(), options);
    }

    // The windows' module, wherever below usr/lib the package put it; empty when there is none.
    QString windowsModule() const
    {
        QDirIterator it(installed("lib"), {QStringLiteral("kestrava-windows.so")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    static QString userData(const QTemporaryDir& home, const QString& name)
    {
        return home.filePath(QStringLiteral(".local/share/Kestrava/Kestrava/") + name);
    }

private slots:
    void initTestCase()
    {
        const QStringList packages =
            QDir(QStringLiteral(KESTRAVA_PACKAGE_DIR)).entryList({QStringLiteral("kestrava_*.deb")}, QDir::Files);
        QVERIFY2(packages.size() == 1, qPrintable(QStringLiteral("one package expected in %1, found: %2")
                                                      .arg(QStringLiteral(KESTRAVA_PACKAGE_DIR), packages.join(u' '))));
        m_package = QStringLiteral(KESTRAVA_PACKAGE_DIR "/") + packages.first();
    }

    void init()
    {
        // A fresh unpacked package for each test.
        setWritable(true);
        QDir(m_root.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_root.path()));
        QProcess dpkg;
        dpkg.start(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_root.path()});
        QVERIFY2(dpkg.waitForFinished(60000) && dpkg.exitCode() == 0, dpkg.readAllStandardError().constData());
        setWritable(false);
    }

    void cleanupTestCase() { setWritable(true); }

    void holdsTheProgramAndItsFilesWhereTheDesktopLooks()
    {
        QVERIFY(QFileInfo(installed("bin/kestrava")).isExecutable());
        QStringList expected{
            "share/applications/org.kestrava.Kestrava.desktop",
            "share/metainfo/org.kestrava.Kestrava.metainfo.xml",
            "share/icons/hicolor/scalable/apps/org.kestrava.Kestrava.svg",
            "share/man/man1/kestrava.1.gz",
            "share/doc/kestrava/copyright",
            "share/doc/kestrava/changelog.gz",
        };
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/org.kestrava.Kestrava.png").arg(size);
        for (const QString& path : expected)
            QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));

        // Every run-time data file, byte for byte; nothing that only the build needs.
        const QRegularExpression buildOnly(QStringLiteral(KESTRAVA_DATA_BUILD_ONLY));
        const QDir data(QStringLiteral(KESTRAVA_DATA_DIR));
        QDirIterator it(data.path(), QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString relative = data.relativeFilePath(it.next());
            const QString target = installed(QStringLiteral("share/kestrava/") + relative);
            if (buildOnly.match(relative).hasMatch()) {
                QVERIFY2(!QFile::exists(target), qPrintable(relative));
                continue;
            }
            QVERIFY2(readRaw(target) == readRaw(data.filePath(relative)), qPrintable(relative));
            ++files;
        }
        QVERIFY(files >= 2); // country.txt and its notice at least

        // Only the program itself and its windows' module in a folder of its own: no screenshot maker,
        // no tests, no library for others to link.
        QCOMPARE(QDir(installed("bin")).entryList(QDir::Files), QStringList{"kestrava"});
        QCOMPARE(QFileInfo(windowsModule()).fileName(), QStringLiteral("kestrava-windows.so"));
        QCOMPARE(QFileInfo(windowsModule()).dir().dirName(), QStringLiteral("kestrava"));
        QVERIFY(!QFile::exists(installed("include")));
    }

    // The package depends on what its program and its module need (dpkg-shlibdeps reads both): the
    // program QtCore, the windows the toolkit.
    void dependsOnTheLibrariesOfTheProgramAndItsWindows()
    {
        QProcess field;
        field.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, QStringLiteral("Depends")});
        QVERIFY(field.waitForFinished(30000));
        const QString depends = QString::fromUtf8(field.readAllStandardOutput());
        for (const char* package : {"libqt6core6", "libqt6widgets6", "libqt6gui6", "libqt6printsupport6", "libxcb1"})
            QVERIFY2(
                depends.contains(QRegularExpression(QStringLiteral("(^|[ ,])%1[ ,(]?").arg(QLatin1String(package)))),
                qPrintable(depends));
    }

    // The installed program finds its windows (lib/kestrava seen from bin/) and opens them.
    void opensItsWindowsFromAReadOnlyInstallation()
    {
        QTemporaryDir home;
        RunOptions options;
        options.environment.insert(QStringLiteral("KESTRAVA_CLOSE_AFTER_MS"), QStringLiteral("0"));
        options.timeoutMs = 60000;
        const ProgramRun start = runProgram(installed("bin/kestrava"), {}, home.path(), options);
        QVERIFY(start.ended);
        QCOMPARE(start.exitCode, 0);
        QVERIFY2(!notices(start.err), qPrintable(start.err));
    }

    // The menu entry starts the installed program and finds its icon; the metainfo names the menu
    // entry (appstreamcli checks the installed tree as a software centre reads it).
    void theMenuEntryFindsTheProgramAndItsIcon()
    {
        const QString entry = QString::fromUtf8(readRaw(installed("share/applications/org.kestrava.Kestrava.desktop")));
        const auto value = [&entry](const char* key) {
            return QRegularExpression(QStringLiteral("(?:^|\n)%1=([^\n]*)").arg(QLatin1String(key)))
                .match(entry)
                .captured(1);
        };
        QCOMPARE(value("Exec").section(u' ', 0, 0), QStringLiteral("kestrava"));
        QVERIFY(QFileInfo(installed("bin/kestrava")).isExecutable());
        const QString icon = value("Icon");
        QVERIFY(QFile::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
        QVERIFY(QFile::exists(installed(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));

        QProcess appstream;
        appstream.start(QStringLiteral("appstreamcli"),
                        {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_root.path()});
        QVERIFY(appstream.waitForFinished(60000));
        const QString report = QString::fromUtf8(appstream.readAllStandardOutput() + appstream.readAllStandardError());
        QVERIFY2(appstream.exitStatus() == QProcess::NormalExit && appstream.exitCode() == 0, qPrintable(report));
        QVERIFY2(!report.contains(QRegularExpression(QStringLiteral("(^|\\s)[EW]: "))), qPrintable(report));
    }

    // A Wayland session needs the toolkit's Wayland platform for the windows and wl-copy for the
    // query's clipboard where the compositor offers no data control: the package recommends both.
    void recommendsWhatAWaylandSessionNeeds()
    {
        QProcess field;
        field.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, QStringLiteral("Recommends")});
        QVERIFY(field.waitForFinished(30000));
        QStringList recommended = QString::fromUtf8(field.readAllStandardOutput()).trimmed().split(QLatin1Char(','));
        for (QString& package : recommended)
            package = package.trimmed();
        QVERIFY2(recommended.contains(QStringLiteral("qt6-wayland")), qPrintable(recommended.join(u',')));
        QVERIFY2(recommended.contains(QStringLiteral("wl-clipboard")), qPrintable(recommended.join(u',')));
        QVERIFY2(recommended.contains(QStringLiteral("fonts-liberation")), qPrintable(recommended.join(u',')));
    }

    // The package, its changelog, the metainfo's newest release and the manual page all name the
    // version the program is built as.
    void describesThisVersion()
    {
        QProcess field;
        field.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, QStringLiteral("Version")});
        QVERIFY(field.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(field.readAllStandardOutput()).trimmed(), QStringLiteral(KESTRAVA_VERSION));

        const auto unzipped = [](const QString& path) {
            QProcess gzip;
            gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
            gzip.waitForFinished(30000);
            return QString::fromUtf8(gzip.readAllStandardOutput());
        };
        QVERIFY(unzipped(installed("share/doc/kestrava/changelog.gz"))
                    .startsWith(QStringLiteral("kestrava (" KESTRAVA_VERSION ") ")));
        QVERIFY(unzipped(installed("share/man/man1/kestrava.1.gz"))
                    .contains(QStringLiteral("\"Kestrava " KESTRAVA_VERSION "\"")));

        const QString metainfo =
            QString::fromUtf8(readRaw(installed("share/metainfo/org.kestrava.Kestrava.metainfo.xml")));
        const QRegularExpressionMatch release =
            QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(metainfo);
        QVERIFY(release.hasMatch());
        QCOMPARE(release.captured(1), QStringLiteral(KESTRAVA_VERSION));
    }

    // The manual page names the folders this installation really uses: the package's data folder
    // (not the prefix the build was configured with) and the per-user folder the program seeds.
    void theManualPageNamesTheFoldersUsed()
    {
        QProcess gzip;
        gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), installed("share/man/man1/kestrava.1.gz")});
        QVERIFY(gzip.waitForFinished(30000));
        const QString page = QString::fromUtf8(gzip.readAllStandardOutput()).remove(QLatin1String("\\"));
        QVERIFY2(page.contains(QLatin1String("/usr/share/kestrava")), qPrintable(page));
        QVERIFY(!page.contains(QLatin1String("/usr/local")));
        QTemporaryDir home;
        QCOMPARE(run(home, {QStringLiteral("DL/H1")}).exitCode, 0);
        QVERIFY(QFile::exists(userData(home, "country.txt")));
        QVERIFY(page.contains(QLatin1String("~/.local/share/Kestrava/Kestrava")));
    }

    // Built hardened, as the distribution builds its packages, and without a path into the build folder:
    // the program and its windows' module alike.
    void theProgramIsHardenedAndFindsItsLibrariesAsInstalled_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("program") << QStringLiteral("bin/kestrava");
        QTest::newRow("windows' module") << QStringLiteral("windows");
    }
    void theProgramIsHardenedAndFindsItsLibrariesAsInstalled()
    {
        QFETCH(QString, file);
        const QString path = file == QLatin1String("windows") ? windowsModule() : installed(file);
        QVERIFY(QFileInfo(path).isFile());
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), path});
        QVERIFY(readelf.waitForFinished(30000));
        const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
        QVERIFY2(!dynamic.contains(QLatin1String("RUNPATH")) && !dynamic.contains(QLatin1String("(RPATH)")),
                 qPrintable(dynamic));
        QVERIFY2(dynamic.contains(QRegularExpression(QStringLiteral("BIND_NOW|Flags:.* NOW"))), qPrintable(dynamic));
        QProcess headers;
        headers.start(QStringLiteral("readelf"), {QStringLiteral("--program-headers"), path});
        QVERIFY(headers.waitForFinished(30000));
        QVERIFY(headers.readAllStandardOutput().contains("GNU_RELRO"));
        QProcess symbols;
        symbols.start(QStringLiteral("readelf"), {QStringLiteral("--dyn-syms"), QStringLiteral("--wide"), path});
        QVERIFY(symbols.waitForFinished(30000));
        QVERIFY(symbols.readAllStandardOutput().contains("_chk@")); // fortified functions
    }

    void answersAHiddenQueryFromAReadOnlyInstallation()
    {
        QTemporaryDir home;
        const auto before = snapshot();
        const ProgramRun answer = run(home, {QStringLiteral("DL/H1")});
        QCOMPARE(answer.exitCode, 0);
        QCOMPARE(answer.out, Germany);
        QVERIFY2(!notices(answer.err), qPrintable(answer.err));

        // The per-user folder was seeded; the installation was not touched.
        QCOMPARE(readRaw(userData(home, "country.txt")), readRaw(installed("share/kestrava/country.txt")));
        QVERIFY(QFile::exists(userData(home, ".kestrava-seeded.json")));
        QVERIFY(snapshot() == before);
    }

    void anUpgradeKeepsWhatTheUserChanged_data()
    {
        QTest::addColumn<bool>("userEdits");
        QTest::newRow("unchanged copy gets the new prefix") << false;
        QTest::newRow("edited copy is kept") << true;
    }
    void anUpgradeKeepsWhatTheUserChanged()
    {
        QFETCH(bool, userEdits);
        QTemporaryDir home;
        QCOMPARE(run(home, {QStringLiteral("DL/H1")}).out, Germany); // the first start seeds

        if (userEdits) {
            QFile mine(userData(home, "country.txt"));
            QVERIFY(mine.open(QIODevice::Append));
            mine.write(recordLine("QQ7", "My own island"));
        }
        const QByteArray userCopy = readRaw(userData(home, "country.txt"));
        upgradeCountryDatabase(recordLine("QZ1", "Newland"));

        const ProgramRun upgraded = run(home, {QStringLiteral("QZ1/H1")});
        if (userEdits) {
            QCOMPARE(upgraded.out, QStringLiteral("/H1 not found!\n"));
            QVERIFY2(upgraded.err.contains(QStringLiteral("Kept your changed ") + userData(home, "country.txt")),
                     qPrintable(upgraded.err));
            QCOMPARE(readRaw(userData(home, "country.txt")), userCopy);
            QCOMPARE(run(home, {QStringLiteral("QQ7/H1")}).out, answerLine("QQ7", "My own island"));
        } else {
            QCOMPARE(upgraded.exitCode, 0);
            QCOMPARE(upgraded.out, answerLine("QZ1", "Newland"));
            QVERIFY2(!notices(upgraded.err), qPrintable(upgraded.err));
            QCOMPARE(readRaw(userData(home, "country.txt")), readRaw(installed("share/kestrava/country.txt")));
        }
        // The notice comes once; later starts are quiet.
        const ProgramRun later = run(home, {QStringLiteral("DL/H1")});
        QVERIFY2(!notices(later.err), qPrintable(later.err));
    }

    void answersHelpAndVersionWithoutADisplay()
    {
        QTemporaryDir home;
        const ProgramRun version = run(home, {QStringLiteral("--version")}, false);
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(version.out.startsWith(QStringLiteral("kestrava " KESTRAVA_VERSION "\n")), qPrintable(version.out));
        const ProgramRun help = run(home, {QStringLiteral("--help")}, false);
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("Usage: kestrava")));
        QCOMPARE(help.err, QString());
        // Nothing was seeded for that: no window, no program folder.
        QVERIFY(!QFile::exists(userData(home, "")));
    }
};

QTEST_GUILESS_MAIN(TestInstalledPackage)
#include "tst_installed_package.moc"
