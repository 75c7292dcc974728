/*
 * Runs the program-folder lookup against real temporary directories: finding a name whatever its
 * case, filling a per-user folder from an installation, and choosing the folder the program works
 * in. The data-driven slots take their rows from the slot of the same name ending in _data, and
 * each row builds its own folders, so no row leans on another. Tests that must dictate the
 * per-user path call forInstallation; those that want it derived from the executable's folder call
 * forExecutable. Expected folders pass through QDir::cleanPath because path() is compared as plain
 * text.
 */
#include "common/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void findsExistingEntriesWhateverTheirCase_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        QTest::newRow("upper case on disk") << "QUORVEL.INI"
                                            << "Quorvel.ini"
                                            << "QUORVEL.INI";
        QTest::newRow("lower case on disk") << "quorvel.ini"
                                            << "Quorvel.ini"
                                            << "quorvel.ini";
        QTest::newRow("exact") << "Varnhold.ini"
                               << "Varnhold.ini"
                               << "Varnhold.ini";
        // With no match on disk the asked spelling comes back unchanged, so a file that is still
        // to be created gets the name the caller wrote.
        QTest::newRow("nothing there: name as written") << "other.txt"
                                                        << "Quorvel.ini"
                                                        << "Quorvel.ini";
        QTest::newRow("folder and file") << "maps/World.BMP"
                                         << "Maps/world.bmp"
                                         << "maps/World.BMP";
        // Only the folder exists here: Maps resolves to MAPS while new.bmp keeps its asked
        // spelling. Otherwise a new file would end up in a second folder that differs from the
        // first only in case.
        QTest::newRow("new file in existing folder") << "MAPS/x.bmp"
                                                     << "Maps/new.bmp"
                                                     << "MAPS/new.bmp";
    }
    void findsExistingEntriesWhateverTheirCase()
    {
        QFETCH(QString, existing);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        QTemporaryDir dir;
        const QString full = dir.filePath(existing);
        // filePath only joins names, so a row's subfolder must be made before the file in it can
        // be opened for writing.
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const ProgramFolder folder(dir.path());
        // The paths are compared as text instead of testing that the file exists: on a file system
        // that ignores case, a wrongly spelled path would exist too.
        QCOMPARE(folder.file(asked), dir.path() + '/' + found);
    }

    void seedingCopiesDataButKeepsTheUsersFiles()
    {
        QTemporaryDir installed;
        QTemporaryDir user;
        auto write = [](const QString& path, const QByteArray& bytes, bool executable = false) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            if (executable)
                f.setPermissions(f.permissions() | QFile::ExeOwner);
        };
        write(installed.filePath("country.txt"), "installed");
        write(installed.filePath("Maps/Europe.bmp"), "map");
        write(installed.filePath("kestrava"), "program", true);
        // Both folders now hold country.txt with different bytes, so the read after seeding tells
        // which of the two survived.
        write(user.filePath("country.txt"), "edited by the user");

        ProgramFolder::seed(installed.path(), user.path());

        // A file that cannot be opened reads as a marker text, which keeps a missing copy apart
        // from an empty one when a comparison fails.
        auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        QCOMPARE(read(user.filePath("country.txt")), QByteArray("edited by the user"));
        QCOMPARE(read(user.filePath("Maps/Europe.bmp")), QByteArray("map"));
        QVERIFY(!QFile::exists(user.filePath("kestrava")));
        QVERIFY(QFileInfo(user.filePath("Maps/Europe.bmp")).isWritable());
    }

    void readOnlyInstallation_data()
    {
        QTest::addColumn<QString>("layout");      // where the installed data lies
        QTest::addColumn<bool>("userFolderMade"); // whether the per-user folder can be made
        QTest::addColumn<QString>("chosen");
        QTest::newRow("data beside the executable, home writable") << "beside" << true << "user";
        QTest::newRow("data in share/kestrava, home writable") << "share" << true << "user";
        QTest::newRow("data beside the executable, home read-only") << "beside" << false << "bin";
        QTest::newRow("data in share/kestrava, home read-only") << "share" << false << "share";
    }
    void readOnlyInstallation()
    {
        QFETCH(QString, layout);
        QFETCH(bool, userFolderMade);
        QFETCH(QString, chosen);
        QTemporaryDir root;
        const QString bin = root.filePath("bin");
        const QString share = root.filePath("share/kestrava");
        QVERIFY(QDir().mkpath(bin));
        // For "beside" the share folder is never made; for "share" the bin folder exists but stays
        // empty. Each row therefore has exactly one place where the database can be found.
        const QString data = layout == "beside" ? bin : share;
        QVERIFY(QDir().mkpath(data));
        QFile database(data + "/country.txt");
        QVERIFY(database.open(QIODevice::WriteOnly));
        database.write(" 0000 DL                DL     14  Germany\r\n");
        database.close();
        // A home that cannot be written: its data folder would lie below a plain file.
        QFile blocker(root.filePath("home"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // For the second choice "home" is already a plain file, so no folder can be made below it,
        // even by root. Taking away write permission would not stop root.
        const QString user = userFolderMade ? root.filePath("user/Kestrava") : root.filePath("home/.local/Kestrava");

        // The bin folder can really be written here, so the read-only case comes from the
        // arguments and not from file permissions.
        const ProgramFolder folder = ProgramFolder::forInstallation(bin, false, user);
        const QString expected = chosen == "user" ? user : chosen == "bin" ? bin : share;
        QCOMPARE(folder.path(), QDir::cleanPath(expected));
        QVERIFY(QFile::exists(folder.file("country.txt")));
    }

    // A per-user folder that is there but takes no file (a full disk; here a folder nobody may
    // write to, not even the superuser) leaves the installed data to be read where it lies.
    void perUserFolderThatTakesNoFile()
    {
        const QString unwritable = QStringLiteral("/proc/self/fdinfo");
        // The path belongs to Linux's proc file system. On a system without it the test is skipped
        // instead of failing.
        if (!QFileInfo(unwritable).isDir())
            QSKIP("needs a folder that cannot be written");
        QTemporaryDir root;
        const QString bin = root.filePath("bin");
        const QString share = root.filePath("share/kestrava");
        // bin stays empty, which leaves share/kestrava as the one folder holding a database to
        // fall back on.
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(share));
        QFile database(share + "/country.txt");
        QVERIFY(database.open(QIODevice::WriteOnly));
        database.write(" 0000 DL                DL     14  Germany\r\n");
        database.close();
        const ProgramFolder folder = ProgramFolder::forInstallation(bin, false, unwritable);
        QCOMPARE(folder.path(), QDir::cleanPath(share));
        QVERIFY(QFile::exists(folder.file("country.txt")));
    }

    void writableFolderIsUsedInPlace()
    {
        QTemporaryDir dir;
        QCOMPARE(ProgramFolder::forExecutable(dir.path()).path(), QDir::cleanPath(dir.path()));
    }

    // An installed copy (bin/kestrava, share/kestrava/country.txt) works in the per-user folder
    // even where bin/ can be written (root, or an installation into the user's own home); a
    // folder with the database beside the executable runs in place.
    void choosesBetweenInPlaceAndPerUser_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("perUser");
        // The database lies in both places; the one beside the executable decides, so the program
        // runs in place.
        QTest::newRow("build folder") << QStringList{"bin/country.txt", "share/kestrava/country.txt"} << false;
        QTest::newRow("build folder, name in capitals") << QStringList{"bin/COUNTRY.TXT"} << false;
        QTest::newRow("installed copy") << QStringList{"bin/kestrava", "share/kestrava/country.txt"} << true;
        QTest::newRow("nothing anywhere") << QStringList{"bin/kestrava"} << false;
    }
    void choosesBetweenInPlaceAndPerUser()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, perUser);
        QTemporaryDir prefix;
        QTemporaryDir home;
        for (const QString& name : files) {
            QDir().mkpath(QFileInfo(prefix.filePath(name)).absolutePath());
            QFile f(prefix.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each file's content names its own path, so reading the seeded copy at the end proves
            // which file it was made from.
            f.write("data of " + name.toUtf8());
        }
        const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
        // Points the per-user data folder at a temporary one, so the test does not write into the
        // real home. The old value goes back straight after the call, before any check can leave
        // the function early.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        const ProgramFolder folder = ProgramFolder::forExecutable(prefix.filePath("bin"));
        qputenv("XDG_DATA_HOME", savedDataHome);

        if (!perUser) {
            QCOMPARE(folder.path(), QDir::cleanPath(prefix.filePath("bin")));
            return;
        }
        // The added slash keeps a neighbouring folder whose name merely begins with the same text
        // from passing as one inside home.
        QVERIFY2(folder.path().startsWith(home.path() + '/'), qPrintable(folder.path()));
        QFile seeded(folder.file("country.txt"));
        QVERIFY(seeded.open(QIODevice::ReadOnly));
        QCOMPARE(seeded.readAll(), QByteArray("data of share/kestrava/country.txt"));
        // bin can be written here, so a stray copy is possible. It would put a database beside the
        // executable, and the next start would then run in place.
        QVERIFY(!QFile::exists(prefix.filePath("bin/country.txt")));
    }
};

// No test here needs a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_program_folder.moc"
