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
        QTest::newRow("upper case on disk") << "QUORVEL.INI" << "Quorvel.ini" << "QUORVEL.INI";
        QTest::newRow("lower case on disk") << "quorvel.ini" << "Quorvel.ini" << "quorvel.ini";
        QTest::newRow("exact") << "Varnhold.ini" << "Varnhold.ini" << "Varnhold.ini";
        QTest::newRow("nothing there: name as written") << "other.txt" << "Quorvel.ini" << "Quorvel.ini";
        QTest::newRow("folder and file") << "maps/World.BMP" << "Maps/world.bmp" << "maps/World.BMP";
        QTest::newRow("new file in existing folder") << "MAPS/x.bmp" << "Maps/new.bmp" << "MAPS/new.bmp";
    }
    void findsExistingEntriesWhateverTheirCase()
    {
        QFETCH(QString, existing);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        QTemporaryDir dir;
        const QString full = dir.filePath(existing);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const ProgramFolder folder(dir.path());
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
        write(user.filePath("country.txt"), "edited by the user");

        ProgramFolder::seed(installed.path(), user.path());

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
        QTest::addColumn<QString>("layout");     // where the installed data lies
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
        const QString user = userFolderMade ? root.filePath("user/Kestrava") : root.filePath("home/.local/Kestrava");

        const ProgramFolder folder = ProgramFolder::forInstallation(bin, false, user);
        const QString expected = chosen == "user" ? user : chosen == "bin" ? bin : share;
        QCOMPARE(folder.path(), QDir::cleanPath(expected));
        QVERIFY(QFile::exists(folder.file("country.txt")));
    }

    void writableFolderIsUsedInPlace()
    {
        QTemporaryDir dir;
        QCOMPARE(ProgramFolder::forExecutable(dir.path()).path(), QDir::cleanPath(dir.path()));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_program_folder.moc"
