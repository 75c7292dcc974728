// Copies of damaged files: numbered, a handful at most, and never more than the start of a
// runaway file.
#include "common/damaged_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestDamagedCopy : public QObject {
    Q_OBJECT
private slots:
    // The sixth copy makes room by dropping the oldest; the others move up one number.
    void keepsAHandfulOfCopies()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Oskel.ini");
        for (int round = 1; round <= damagedcopy::MaxCopies + 2; ++round) {
            write(path, "damaged " + QByteArray::number(round));
            const QString copy = damagedcopy::keep(path);
            QCOMPARE(copy, damagedcopy::copyPath(path, std::min(round, damagedcopy::MaxCopies)));
        }
        QCOMPARE(QDir(dir.path()).entryList({"Oskel.ini.damaged*"}, QDir::Files).size(), damagedcopy::MaxCopies);
        for (int number = 1; number <= damagedcopy::MaxCopies; ++number)
            QCOMPARE(read(damagedcopy::copyPath(path, number)), "damaged " + QByteArray::number(number + 2));
        QCOMPARE(read(path), QByteArray("damaged 7")); // the damaged file itself is left as it is
    }

    // A name held by anything but an earlier copy is never touched: a copy goes to a free name,
    // and when there is none, no copy is made.
    void leavesOtherEntriesAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Varnhold.ini");
        write(path, "damaged");
        QVERIFY(QDir(dir.path()).mkdir("Varnhold.ini.damaged.2"));
        QCOMPARE(damagedcopy::keep(path), damagedcopy::copyPath(path, 1));
        QCOMPARE(damagedcopy::keep(path), damagedcopy::copyPath(path, 3));
        QCOMPARE(damagedcopy::keep(path), damagedcopy::copyPath(path, 4));
        QCOMPARE(damagedcopy::keep(path), damagedcopy::copyPath(path, 5));
        QCOMPARE(damagedcopy::keep(path), QString());
        QVERIFY(QFileInfo(damagedcopy::copyPath(path, 2)).isDir());
        QCOMPARE(read(damagedcopy::copyPath(path, 1)), QByteArray("damaged"));
    }

    void keepsOnlyTheStartOfARunawayFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Oskel.ini");
        write(path, QByteArray("[Halvik]\r\nStartup=1\r\n"));
        QVERIFY(QFile(path).resize(damagedcopy::MaxCopyBytes * 64)); // sparse: quick to make
        const QString copy = damagedcopy::keep(path);
        QCOMPARE(QFileInfo(copy).size(), damagedcopy::MaxCopyBytes);
        QVERIFY(read(copy).startsWith("[Halvik]\r\nStartup=1\r\n"));
    }

    void copiesOnlyRegularFiles()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Oskel.ini"));
        QCOMPARE(damagedcopy::keep(dir.filePath("Oskel.ini")), QString());
        QCOMPARE(damagedcopy::keep(dir.filePath("missing.ini")), QString());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Oskel.ini"});
    }
};

QTEST_GUILESS_MAIN(TestDamagedCopy)
#include "tst_damaged_copy.moc"
