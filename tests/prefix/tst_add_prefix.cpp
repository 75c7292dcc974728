// The add-prefix rules without the dialog: which characters a database file cannot hold, and that
// an entry the file cannot hold is never appended.
#include "prefix/add_prefix.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Temporary database files that differ only in how they store ö are passed by path to the quorvel
// functions, so a file's bytes alone tell its encoding. One test checks the list of unfit
// characters row by row, the other calls the append directly and compares the file's bytes before
// and after.
class TestAddPrefix : public QObject {
    Q_OBJECT
private slots:
    void findsWhatTheDatabaseCannotHold_data()
    {
        QTest::addColumn<QByteArray>("database"); // "" no file at all
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("unfit");
        // A lone F6 byte followed by l is not valid UTF-8, so this line can only be read as a
        // single-byte encoding; C3 B6 below is ö in UTF-8.
        const QByteArray latin1("  0000 DL                DL     14  K\xf6ln \r\n");
        const QByteArray utf8("  0000 DL                DL     14  K\xc3\xb6ln \r\n");
        QTest::newRow("Latin-1 file, Latin-1 name") << latin1 << QString::fromUtf8("Åland") << "";
        // Each unfit character is listed once, in order of first appearance: the double с of
        // Россия gives one с.
        QTest::newRow("Latin-1 file, Cyrillic name")
            << latin1 << QString::fromUtf8("Россия") << QString::fromUtf8("Росия");
        // The ó is in Latin-1 and is not listed; the euro sign is not, although Windows-1252 has
        // it.
        QTest::newRow("Latin-1 file, euro and Polish")
            << latin1 << QString::fromUtf8("Łódź €") << QString::fromUtf8("Łź€");
        QTest::newRow("UTF-8 file holds anything") << utf8 << QString::fromUtf8("Россия") << "";
        QTest::newRow("no file yet: a new file is UTF-8") << QByteArray() << QString::fromUtf8("Россия") << "";
    }
    void findsWhatTheDatabaseCannotHold()
    {
        QFETCH(QByteArray, database);
        QFETCH(QString, country);
        QFETCH(QString, unfit);
        QTemporaryDir dir;
        const QString path = dir.filePath("country.txt");
        // An empty array creates no file, so the path then names nothing.
        if (!database.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(database);
        }
        quorvel::PrefixEntry entry{QStringLiteral("R9"), country, QStringLiteral("UA9"), QStringLiteral("17")};
        QCOMPARE(quorvel::charactersTheDatabaseCannotHold(path, entry), unfit);
        if (!unfit.isEmpty())
            QVERIFY(quorvel::cannotHoldText(unfit).contains(unfit));
    }

    // Should an entry reach the file all the same, nothing is appended: no "???????land".
    void neverAppendsQuestionMarks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("country.txt");
        const QByteArray before("  0000 DL                DL     14  K\xf6ln \r\n");
        {
            // The block closes the file, so the bytes are on disk before appendEntry opens the
            // path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        quorvel::PrefixEntry entry{QStringLiteral("R9"), QString::fromUtf8("Россия"), QStringLiteral("UA9"),
                                   QStringLiteral("17")};
        // A nonzero result means the entry was refused.
        QVERIFY(quorvel::appendEntry(path, entry) != 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(TestAddPrefix)
#include "tst_add_prefix.moc"
