/*
 * Checks how programvalues::save and load move the start-up choice and the window positions to and
 * from a settings store. MemorySettingsStore records the writes and the batches and can be told to
 * fail, which shows order, text and error handling without any files. IniSettingsStore works on
 * real files in a temporary folder, for the round trip and for odd things found where Oskel.ini
 * should be. In general load overwrites what a ProgramValues holds, but a value that cannot be
 * read or does not fit leaves the old one in place.
 */
#include "app/registry_settings.h"
#include "common/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// The keys under which the memory store files its values, built from the same three parts that
// read() takes. In the ini store this one is the line Startup= in section [Halvik] of Oskel.ini.
const QString Startup = MemorySettingsStore::id("Oskel", "Halvik", "Startup");
// The positions have a longer first part than Startup, and the ini store keeps them in a different
// file. A damaged Oskel.ini therefore does not stop them from being saved.
const QString FinderTop = MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Top");
const QString FinderLeft = MemorySettingsStore::id("Oskel\\Halvik", "Quorvel", "Left");
const QString MapTop = MemorySettingsStore::id("Oskel\\Halvik", "Varnhold", "Top");
const QString MapLeft = MemorySettingsStore::id("Oskel\\Halvik", "Varnhold", "Left");
} // namespace

class TestRegistrySettings : public QObject {
    Q_OBJECT
private slots:
    void savesAllEightValuesInOrderAsPlainText()
    {
        MemorySettingsStore store;
        ProgramValues values;
        // The five numbers all differ, so two fields swapped in save would be noticed; -1 and 0
        // are among them because a position may be negative or zero.
        values.StartupChoice = 1;
        values.MapLeft = 2310;
        values.MapTop = -1;
        values.FinderLeft = 0;
        values.FinderTop = 120;
        programvalues::save(values, store, ProgramInfo{}, "/opt/kestrava");
        const QStringList order{MemorySettingsStore::id("Oskel", "Halvik", "Path"),
                                MemorySettingsStore::id("Oskel", "Halvik", "Version"),
                                MemorySettingsStore::id("Oskel", "Halvik", "EXE"),
                                Startup,
                                MapLeft,
                                MapTop,
                                FinderLeft,
                                FinderTop};
        // Comparing the whole list checks the order and also that there are exactly eight writes,
        // with none repeated.
        QCOMPARE(store.writeOrder, order);
        QCOMPARE(store.values.value(order[0]), QString("/opt/kestrava"));
        QCOMPARE(store.values.value(order[1]), ProgramInfo().version());
        QCOMPARE(store.values.value(order[2]), QString("kestrava"));
        QCOMPARE(store.values.value(Startup), QString("1"));
        QCOMPARE(store.values.value(MapLeft), QString("2310"));
        QCOMPARE(store.values.value(MapTop), QString("-1"));
        QCOMPARE(store.values.value(FinderLeft), QString("0"));
        QCOMPARE(store.values.value(FinderTop), QString("120"));
    }

    void roundTripThroughTheIniStore()
    {
        QTemporaryDir dir;
        // The folder is declared before the store, so it is removed only after the store is gone.
        IniSettingsStore store(dir.path());
        ProgramValues saved;
        saved.StartupChoice = 1;
        saved.FinderTop = 1500;
        saved.FinderLeft = 3000;
        saved.MapTop = 45;
        saved.MapLeft = -30;
        programvalues::save(saved, store, ProgramInfo{}, dir.path());
        ProgramValues loaded;
        programvalues::load(loaded, store);
        QCOMPARE(loaded.StartupChoice, saved.StartupChoice);
        QCOMPARE(loaded.FinderTop, saved.FinderTop);
        QCOMPARE(loaded.FinderLeft, saved.FinderLeft);
        QCOMPARE(loaded.MapTop, saved.MapTop);
        QCOMPARE(loaded.MapLeft, saved.MapLeft);
    }

    void loadsStoredTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("startup");
        QTest::addColumn<int>("position");
        // The values held before loading are 5 (start-up choice) and 777 (position).
        QTest::newRow("plain numbers") << "1" << 1 << 1;
        QTest::newRow("letters read as 0") << "abc" << 0 << 0;
        QTest::newRow("fraction rounds") << "1200.6" << 1201 << 1201;
        // An exact half goes to the even neighbour, so 2.5 gives 2 and not 3.
        QTest::newRow("half to even") << "2.5" << 2 << 2;
        QTest::newRow("leading blanks") << "  42" << 42 << 42;
        // The start-up choice has 16 bits and ends at 32767, so 40000 does not fit and the 5
        // stays. The positions have 32 bits and take 40000.
        QTest::newRow("too large for 16 bits only") << "40000" << 5 << 40000;
        // 99999999999 is beyond 2147483647 too, so neither width accepts it and both old values
        // stay.
        QTest::newRow("too large for both") << "99999999999" << 5 << 777;
    }
    void loadsStoredTexts()
    {
        QFETCH(QString, stored);
        QFETCH(int, startup);
        QFETCH(int, position);
        MemorySettingsStore store;
        // The same text goes under all five keys, so one row tests the 16-bit and the 32-bit
        // reading together.
        for (const QString& key : {Startup, FinderTop, FinderLeft, MapTop, MapLeft})
            store.values.insert(key, stored);
        ProgramValues values;
        values.StartupChoice = 5;
        values.FinderTop = values.FinderLeft = values.MapTop = values.MapLeft = 777;
        programvalues::load(values, store);
        QCOMPARE(int(values.StartupChoice), startup);
        QCOMPARE(values.FinderTop, position);
        QCOMPARE(values.FinderLeft, position);
        QCOMPARE(values.MapTop, position);
        QCOMPARE(values.MapLeft, position);
    }

    void missingValuesReadAsZeroAndUnreadableOnesAreKept()
    {
        MemorySettingsStore store;
        ProgramValues values;
        values.StartupChoice = 1;
        values.MapLeft = 99;
        // The store is still empty. A value that is absent counts as 0 and replaces the 1 and the
        // 99 set above, unlike a value whose reading fails.
        programvalues::load(values, store);
        QCOMPARE(int(values.StartupChoice), 0);
        QCOMPARE(values.MapLeft, 0);

        // Values that cannot be read keep what they had, even where something is stored.
        store.values.insert(Startup, "0");
        store.values.insert(MapLeft, "300");
        // From here on reads fail although the keys exist. If load took the stored 0 and 300, or
        // fell back to 0, the checks below would show it.
        store.failReads = true;
        values.StartupChoice = 1;
        values.FinderTop = 45;
        values.MapLeft = 99;
        programvalues::load(values, store);
        QCOMPARE(int(values.StartupChoice), 1);
        QCOMPARE(values.FinderTop, 45);
        QCOMPARE(values.MapLeft, 99);
    }

    void eachLoadAndSaveIsOneBatch()
    {
        MemorySettingsStore store;
        ProgramValues values;
        programvalues::load(values, store);
        // All the reads of one load share a batch, so the count is 1 and not one for each value;
        // the save below adds one more.
        QCOMPARE(store.batches, 1);
        programvalues::save(values, store, ProgramInfo{}, QString());
        QCOMPARE(store.batches, 2);
        // Each batch that was begun must also have been ended.
        QCOMPARE(store.openBatches, 0);
    }

    // Oskel.ini as the user's configuration folder may hold it. Startup is 1 wherever it can be read.
    void awkwardStoreFiles_data()
    {
        // kind chooses what is put in place of Oskel.ini, startup is what a load must then give,
        // and leftAlone says that a save must not change the entry.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("startup");
        QTest::addColumn<bool>("leftAlone");
        QTest::newRow("a line that does not parse, read the same on every load") << "broken" << 1 << false;
        QTest::newRow("a line that does not parse before the value") << "broken first" << 1 << false;
        QTest::newRow("a folder") << "folder" << 0 << true;
        QTest::newRow("a named pipe") << "fifo" << 0 << true;
        QTest::newRow("a 20 MB file") << "huge" << 0 << true;
        QTest::newRow("a link that leads nowhere") << "dangling link" << 0 << true;
    }
    void awkwardStoreFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, startup);
        QFETCH(bool, leftAlone);
        QTemporaryDir dir;
        const QString path = dir.filePath("Oskel.ini");
        const auto writeFile = [&](const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        if (kind == "broken") {
            writeFile("[Halvik]\r\nStartup=1\r\n[broken\r\nx=2\r\n");
        } else if (kind == "broken first") {
            writeFile("[broken\r\n[Halvik]\r\nStartup=1\r\n");
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("Oskel.ini"));
        } else if (kind == "fifo") {
            // Opening a pipe for reading normally waits for a writer. There is none here, so a
            // store that simply opened the path would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "huge") {
            // The file begins with a valid Startup=1 and goes on with 20 MB of semicolons. The
            // expected 0 shows that it is refused for its size, not for its content.
            writeFile("[Halvik]\r\nStartup=1\r\n" + QByteArray(qsizetype(20) * 1024 * 1024, ';'));
        } else if (kind == "dangling link") {
            // Not even the folder of the link's target exists. Writing through the link could
            // succeed only by creating it, which is checked after the save.
            QVERIFY(QFile::link(dir.filePath("nowhere/Oskel.ini"), path));
        }
        const QFileInfo before(path);
        const qint64 sizeBefore = before.size();

        IniSettingsStore store(dir.path());
        // The second load uses the same store, so a broken line must not make it differ from the
        // first. The values are made anew each time, so nothing carries over from one load to the
        // next.
        for (int load = 0; load < 2; ++load) {
            ProgramValues values;
            programvalues::load(values, store);
            QCOMPARE(int(values.StartupChoice), startup);
        }
        ProgramValues values;
        values.StartupChoice = 1;
        programvalues::save(values, store, ProgramInfo{}, dir.path());
        const QFileInfo after(path);
        if (leftAlone) {
            QCOMPARE(after.isFile(), before.isFile());
            QCOMPARE(after.isDir(), before.isDir());
            QCOMPARE(after.isSymLink(), before.isSymLink());
            QCOMPARE(after.size(), sizeBefore);
            QVERIFY(!QFileInfo::exists(dir.filePath("nowhere")));
        } else {
            // The save wrote the file, and what it wrote reads back.
            ProgramValues loaded;
            programvalues::load(loaded, store);
            QCOMPARE(int(loaded.StartupChoice), 1);
            // A failed read shows up as "?", which differs from any version text.
            QCOMPARE(store.read("Oskel", "Halvik", "Version").value_or("?"), ProgramInfo().version());
        }
        // The other application's file is written either way.
        QCOMPARE(store.read("Oskel\\Halvik", "Quorvel", "Top").value_or("?"), QString("0"));
    }

    void failedWritesAreSkippedSilently()
    {
        MemorySettingsStore store;
        // save has no result to check here: refused writes must neither stop it nor leave anything
        // in the store.
        store.failWrites = true;
        ProgramValues values;
        programvalues::save(values, store, ProgramInfo{}, QString());
        QVERIFY(store.values.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRegistrySettings)
#include "tst_registry_settings.moc"
