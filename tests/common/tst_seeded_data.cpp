// The per-user copies of an installed program's data files: a newer installed file replaces a
// copy only while the user has not changed it.
#include "common/seeded_data.h"

#include "program_run.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Makes missing parent folders and replaces the whole content of a file that is already there.
// When the open fails, QVERIFY2 records the failure but returns from this helper only; the calling
// test goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Takes the name from the header under test, so a test that plants or damages the record hits the
// very file that synchronise uses. The constant is UTF-16 text, hence the conversion.
QString record(const QTemporaryDir& user)
{
    return user.filePath(QString::fromUtf16(seededdata::SeededDataRecordName));
}

// Old and New play two installed versions, and Edited is Old with a line of the user's own. All
// three begin with the same line, so looking only at the start of a file could not tell them
// apart.
const QByteArray Old = "DL  Fed. Rep. of Germany\r\n";
const QByteArray New = "DL  Fed. Rep. of Germany\r\nDM  Germany (new)\r\n";
const QByteArray Edited = "DL  Fed. Rep. of Germany\r\nXX9  My own prefix\r\n";

} // namespace

// Each test plays several program starts by calling synchronise again on the same two folders.
// What one start notes in the user folder's record decides what a later start may do with a file.
// The outcome lists name files by their path below the installed folder, with forward slashes.
class TestSeededData : public QObject {
    Q_OBJECT
private slots:
    // One start after another: the first start as an older version, then the newer version.
    void upgradesOnlyWhatTheUserLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("firstInstalled"); // what the older version seeded ("" none)
        QTest::addColumn<QByteArray>("userWrites");     // what the user wrote in between ("" nothing)
        QTest::addColumn<QString>("userName");          // the name the user's file has
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("notice");

        // Old is seeded and left alone, then New is installed. The copy still has the bytes that
        // were seeded, so it becomes New without a notice.
        QTest::newRow("unchanged copy is replaced")
            << Old << QByteArray() << "country.txt" << New << "replaced" << false;
        QTest::newRow("edited copy is kept") << Old << Edited << "country.txt" << Edited << "kept" << true;
        // The user's file already equals the newly installed one, so it appears in none of the
        // lists and there is nothing to tell.
        QTest::newRow("copy edited into the new file stays") << Old << New << "country.txt" << New << "" << false;
        // No first start means no record. Even bytes equal to an older version cannot then be
        // shown to be untouched, so the file counts as the user's.
        QTest::newRow("file older than the record is kept")
            << QByteArray() << Old << "country.txt" << Old << "kept" << true;
        QTest::newRow("no file yet is copied")
            << QByteArray() << QByteArray() << "country.txt" << New << "copied" << false;
        // The replacement must go into COUNTRY.TXT itself. On a file system that minds case, a new
        // country.txt beside it would leave the user with two databases.
        QTest::newRow("copy under another case is replaced in place")
            << Old << QByteArray() << "COUNTRY.TXT" << New << "replaced" << false;
        QTest::newRow("edited copy under another case is kept")
            << Old << Edited << "Country.Txt" << Edited << "kept" << true;
    }
    void upgradesOnlyWhatTheUserLeftAlone()
    {
        QFETCH(QByteArray, firstInstalled);
        QFETCH(QByteArray, userWrites);
        QFETCH(QString, userName);
        QFETCH(QByteArray, expected);
        QFETCH(QString, outcome);
        QFETCH(bool, notice);

        QTemporaryDir installed;
        QTemporaryDir user;
        // An empty column skips the whole first start, so the user folder has neither a copy nor a
        // record when the newer version arrives.
        if (!firstInstalled.isEmpty()) {
            write(installed.filePath("country.txt"), firstInstalled);
            const seededdata::Outcome first = seededdata::synchronise(installed.path(), user.path());
            QCOMPARE(first.copied, QStringList{"country.txt"});
            QCOMPARE(readRaw(user.filePath("country.txt")), firstInstalled);
            // The rename comes after the first start, so the record still knows the file as
            // country.txt while the disk has another spelling.
            if (userName != "country.txt")
                QVERIFY(QFile::rename(user.filePath("country.txt"), user.filePath(userName)));
        }
        if (!userWrites.isEmpty())
            write(user.filePath(userName), userWrites);

        write(installed.filePath("country.txt"), New);
        const seededdata::Outcome second = seededdata::synchronise(installed.path(), user.path());

        QCOMPARE(readRaw(user.filePath(userName)), expected);
        // Just one file may be left, under the user's spelling. The entry list omits hidden files,
        // so the record, whose name begins with a dot, does not count.
        QCOMPARE(QDir(user.path()).entryList(QDir::Files), QStringList{userName});
        // The lists give the installed name even where the user's file is called Country.Txt; the
        // notice is what carries the real path. An empty outcome expects all three lists to be
        // empty.
        QCOMPARE(second.copied, outcome == "copied" ? QStringList{"country.txt"} : QStringList{});
        QCOMPARE(second.replaced, outcome == "replaced" ? QStringList{"country.txt"} : QStringList{});
        QCOMPARE(second.kept, outcome == "kept" ? QStringList{"country.txt"} : QStringList{});
        QVERIFY(second.failed.isEmpty());
        QCOMPARE(second.notices.size(), notice ? 1 : 0);
        if (notice) {
            QVERIFY2(second.notices.first().contains(user.filePath(userName)), qPrintable(second.notices.first()));
            QVERIFY(second.notices.first().contains("Kept your changed"));
        }

        // A third start with the same installed files changes nothing and says nothing.
        const seededdata::Outcome third = seededdata::synchronise(installed.path(), user.path());
        // The kept list is left out here because a file may stand in it without any notice, as
        // anEditedCopyIsNoNewsWhileNothingNewerIsInstalled shows.
        QVERIFY(third.copied.isEmpty() && third.replaced.isEmpty() && third.notices.isEmpty());
        QCOMPARE(readRaw(user.filePath(userName)), expected);
    }

    void aKeptFileIsToldAboutOncePerInstalledVersion()
    {
        QTemporaryDir installed;
        QTemporaryDir user;
        write(installed.filePath("country.txt"), Old);
        seededdata::synchronise(installed.path(), user.path());
        write(user.filePath("country.txt"), Edited);

        write(installed.filePath("country.txt"), New);
        // The first start with New tells of the kept file; the second finds the same installed
        // bytes and stays silent, so the count goes from 1 to 0.
        QCOMPARE(seededdata::synchronise(installed.path(), user.path()).notices.size(), 1);
        QCOMPARE(seededdata::synchronise(installed.path(), user.path()).notices.size(), 0);
        // A third set of installed bytes is news again. The notice hangs on which installed
        // content the user was last told about, not on having been told once.
        write(installed.filePath("country.txt"), New + "EA8  Canary Islands\r\n");
        const seededdata::Outcome later = seededdata::synchronise(installed.path(), user.path());
        QCOMPARE(later.notices.size(), 1);
        QCOMPARE(later.kept, QStringList{"country.txt"});
        QCOMPARE(readRaw(user.filePath("country.txt")), Edited);
    }

    // The user's own prefixes in the copy are no news while the installed file is the one it was
    // copied from: no start speaks of it.
    void anEditedCopyIsNoNewsWhileNothingNewerIsInstalled()
    {
        QTemporaryDir installed;
        QTemporaryDir user;
        write(installed.filePath("country.txt"), Old);
        seededdata::synchronise(installed.path(), user.path());
        write(user.filePath("country.txt"), Edited);
        // Two rounds, so that a notice that is only put off until the following start is caught as
        // well.
        for (int start = 0; start < 2; ++start) {
            const seededdata::Outcome outcome = seededdata::synchronise(installed.path(), user.path());
            QCOMPARE(outcome.notices, QStringList());
            QCOMPARE(outcome.kept, QStringList{"country.txt"});
        }
        QCOMPARE(readRaw(user.filePath("country.txt")), Edited);
    }

    void copiesFoldersAndDataButNoPrograms()
    {
        QTemporaryDir installed;
        QTemporaryDir user;
        write(installed.filePath("Maps/Europe.bmp"), "map");
        write(installed.filePath("Maps/Europe.ini"), "calibration");
        write(installed.filePath("kestrava"), "program");
        // setPermissions replaces the whole set, so read and write are named along with the
        // execute bit; otherwise the file could not be read at all.
        QFile::setPermissions(installed.filePath("kestrava"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A record that came with the installed files is not the user's record.
        write(record(installed), "{}");

        const seededdata::Outcome outcome = seededdata::synchronise(installed.path(), user.path());
        QStringList copied = outcome.copied;
        // The order in which files are copied is not part of what is tested, so the list is sorted
        // before comparing.
        copied.sort();
        QCOMPARE(copied, (QStringList{"Maps/Europe.bmp", "Maps/Europe.ini"}));
        QVERIFY(!QFile::exists(user.filePath("kestrava")));
        QVERIFY(QFileInfo(user.filePath("Maps/Europe.bmp")).isWritable());
        const QJsonObject files = QJsonDocument::fromJson(readRaw(record(user))).object().value("files").toObject();
        // QJsonObject returns its keys sorted, so no sorting is needed here. The exact list also
        // shows that neither the program nor the installed record was noted as seeded.
        QCOMPARE(files.keys(), (QStringList{"Maps/Europe.bmp", "Maps/Europe.ini"}));
        // The record keeps a fingerprint of the bytes, not the bytes: the SHA-256 of what was
        // seeded, as lower-case hex text.
        QCOMPARE(files.value("Maps/Europe.bmp").toObject().value("seeded").toString(),
                 QString::fromLatin1(QCryptographicHash::hash("map", QCryptographicHash::Sha256).toHex()));
    }

    void aDamagedRecordKeepsEveryFileTheUserHas_data()
    {
        QTest::addColumn<QByteArray>("recordBytes");
        // Breaks off in the middle of an object, as a half-written record would.
        QTest::newRow("not JSON") << QByteArray("{\"files\": {\"country.txt\": ");
        QTest::newRow("wrong shape") << QByteArray("[1, 2, 3]");
        // Sound JSON with the right keys, but a number where the hash text belongs. It must not
        // pass for a match.
        QTest::newRow("wrong types") << QByteArray("{\"files\": {\"country.txt\": {\"seeded\": 7}}}");
        QTest::newRow("empty") << QByteArray();
    }
    void aDamagedRecordKeepsEveryFileTheUserHas()
    {
        QFETCH(QByteArray, recordBytes);
        QTemporaryDir installed;
        QTemporaryDir user;
        write(installed.filePath("country.txt"), Old);
        seededdata::synchronise(installed.path(), user.path());
        // Overwrites the good record from the first start, which is the only evidence that the
        // copy is still as it was seeded.
        write(record(user), recordBytes);

        write(installed.filePath("country.txt"), New);
        const seededdata::Outcome outcome = seededdata::synchronise(installed.path(), user.path());
        // The copy is untouched, so with a sound record it would have been replaced by New.
        // Without that proof it is kept: an outdated file is preferred to a lost edit.
        QCOMPARE(outcome.kept, QStringList{"country.txt"});
        QCOMPARE(readRaw(user.filePath("country.txt")), Old);
    }

    void somethingElseInTheFilesPlaceIsLeftAlone()
    {
        QTemporaryDir installed;
        QTemporaryDir user;
        write(installed.filePath("country.txt"), New);
        // Makes a folder bearing the database's name, with another folder inside, so the place is
        // taken by something that is neither a file nor empty.
        QVERIFY(QDir().mkpath(user.filePath("country.txt/inside")));
        const seededdata::Outcome outcome = seededdata::synchronise(installed.path(), user.path());
        QCOMPARE(outcome.kept, QStringList{"country.txt"});
        QVERIFY(QFileInfo(user.filePath("country.txt/inside")).isDir());
    }

    // A pipe (or a link to one) where a copy or the record lies is neither waited on nor
    // replaced: the other files are still brought up to date. A hang fails on the test's timeout.
    void aPipeInTheUserFolderIsLeftAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("database is a pipe") << "country.txt" << false;
        QTest::newRow("database links to a pipe") << "country.txt" << true;
        QTest::newRow("map picture is a pipe") << "Maps/Europe.bmp" << false;
        QTest::newRow("record is a pipe") << ".kestrava-seeded.json" << false;
        QTest::newRow("record links to a pipe") << ".kestrava-seeded.json" << true;
    }
    void aPipeInTheUserFolderIsLeftAlone()
    {
        QFETCH(QString, name);
        QFETCH(bool, throughLink);
        QTemporaryDir installed;
        QTemporaryDir user;
        write(installed.filePath("country.txt"), New);
        write(installed.filePath("Maps/Europe.bmp"), "map");
        // No row turns this file into a pipe, so its arrival in the user folder shows that
        // synchronise went on past the obstacle.
        write(installed.filePath("quorvel.txt"), "manual");
        // mkfifo makes no parent folders, so Maps has to exist before the map picture's pipe can
        // be put there.
        QVERIFY(QDir().mkpath(user.filePath("Maps")));
        const QString pipe = throughLink ? user.filePath("pipe") : user.filePath(name);
        // Opening a pipe for reading normally waits until somebody opens it for writing, which
        // nobody does here. Mode 0600 lets the owner read and write, so missing permission is not
        // what holds the program back.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (throughLink)
            QVERIFY(QFile::link(pipe, user.filePath(name)));

        const seededdata::Outcome outcome = seededdata::synchronise(installed.path(), user.path());
        QCOMPARE(readRaw(user.filePath("quorvel.txt")), QByteArray("manual"));
        QVERIFY(!QFileInfo(pipe).isFile()); // still the pipe
        // The link itself must survive too: a plain file written over it would leave the pipe
        // intact and still lose the user's link.
        QCOMPARE(QFileInfo(user.filePath(name)).isSymLink(), throughLink);
        // The record is not a data file, so only the rows naming one expect an entry in the kept
        // list.
        if (!name.startsWith(u'.'))
            QCOMPARE(outcome.kept, QStringList{name});
    }

    // A user folder that cannot be made fails every copy alike: told once, in one line.
    void anUnwritableFolderIsToldInOneLine()
    {
        QTemporaryDir installed;
        QTemporaryDir home;
        // Five files, one of them two levels of names deep, so that both plain files and files in
        // a folder run into the failure.
        for (const char* name : {"country.txt", "quorvel.txt", "varnhold.txt", "Maps/Europe.bmp", "Maps/Europe.ini"})
            write(installed.filePath(name), "data");
        write(home.filePath(".local"), "a file where the folder would go");
        const seededdata::Outcome outcome =
            seededdata::synchronise(installed.path(), home.filePath(".local/share/Kestrava"));
        // Every file is still listed by itself as failed; only the notices are drawn together into
        // one.
        QCOMPARE(outcome.failed.size(), 5);
        QCOMPARE(outcome.notices.size(), 1);
        // Just the beginning is compared, because the temporary folder's path follows and differs
        // from run to run.
        QVERIFY2(outcome.notices.first().startsWith("Could not copy 5 data files from "),
                 qPrintable(outcome.notices.first()));
    }
};

QTEST_GUILESS_MAIN(TestSeededData)
#include "tst_seeded_data.moc"
