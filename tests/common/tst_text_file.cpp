#include "common/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void readsEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("endsWithLineEnd");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << true;
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << QStringList{"a", "b"} << true;
        QTest::newRow("lone lf") << QByteArray("a\nb\n") << QStringList{"a", "b"} << true;
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"} << false;
        QTest::newRow("last line without end") << QByteArray("a\r\nlast") << QStringList{"a", "last"} << false;
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"} << true;
        QTest::newRow("lf cr is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << false;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << true;
    }
    void readsEveryLineEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(bool, endsWithLineEnd);
        const QString path = m_dir.filePath("t.txt");
        writeRaw(path, bytes);
        const auto read = textfile::readLines(path);
        QVERIFY(read);
        QCOMPARE(read->lines, lines);
        QCOMPARE(read->endsWithLineEnd, endsWithLineEnd);
    }

    void decodesAndWritesBackInTheSameEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("encoding");
        QTest::newRow("latin-1") << QByteArray("Sch\xf6neck \xe9t\xe9\r\n") << QString::fromUtf8("Schöneck été")
                                 << int(textfile::Encoding::Latin1);
        QTest::newRow("utf-8") << QByteArray("Sch\xc3\xb6neck\r\n") << QString::fromUtf8("Schöneck")
                               << int(textfile::Encoding::Utf8);
        QTest::newRow("ascii") << QByteArray("DL\r\n") << QString("DL") << int(textfile::Encoding::Utf8);
        // The first mark is the byte order mark; the second is text and must survive the write.
        QTest::newRow("utf-8 text that begins with U+FEFF")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                          "DL\r\n")
            << (QString(QChar(0xFEFF)) + "DL") << int(textfile::Encoding::Utf8);
    }
    void decodesAndWritesBackInTheSameEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, firstLine);
        QFETCH(int, encoding);
        const QString path = m_dir.filePath("enc.txt");
        writeRaw(path, bytes);
        const auto read = textfile::readLines(path);
        QVERIFY(read);
        QCOMPARE(read->lines.value(0), firstLine);
        QCOMPARE(int(read->encoding), encoding);
        QVERIFY(textfile::writeLines(path, read->lines, read->encoding));
        QCOMPARE(readRaw(path), bytes); // byte for byte
    }

    void appendEndsAnUnterminatedLastLineFirst_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("terminated") << QByteArray("A\r\n") << QByteArray("A\r\nNEW\r\n");
        QTest::newRow("unterminated") << QByteArray("A") << QByteArray("A\r\nNEW\r\n");
        QTest::newRow("lf terminated") << QByteArray("A\n") << QByteArray("A\nNEW\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("NEW\r\n");
        QTest::newRow("only a byte order mark") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xEF\xBB\xBFNEW\r\n");
    }
    void appendEndsAnUnterminatedLastLineFirst()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = m_dir.filePath("append.txt");
        writeRaw(path, before);
        QVERIFY(textfile::appendLine(path, "NEW"));
        QCOMPARE(readRaw(path), after);
    }

    void appendCreatesAMissingFile()
    {
        const QString path = m_dir.filePath("new.txt");
        QVERIFY(textfile::appendLine(path, QString::fromUtf8("Zürich")));
        QCOMPARE(readRaw(path), QByteArray("Z\xc3\xbcrich\r\n"));
    }

    void appendKeepsALatin1FileLatin1()
    {
        const QString path = m_dir.filePath("latin.txt");
        writeRaw(path, "K\xf6ln\r\n");
        QVERIFY(textfile::appendLine(path, QString::fromUtf8("Tromsø")));
        QCOMPARE(readRaw(path), QByteArray("K\xf6ln\r\nTroms\xf8\r\n"));
    }

    // "?" in place of a character the file cannot hold would spoil the line: nothing is appended.
    void appendRefusesWhatALatin1FileCannotHold()
    {
        const QString path = m_dir.filePath("latin.txt");
        writeRaw(path, "K\xf6ln\r\n");
        QVERIFY(!textfile::appendLine(path, QString::fromUtf8("Россия")));
        QVERIFY(!textfile::appendLine(path, QString::fromUtf8("5 €")));
        QCOMPARE(readRaw(path), QByteArray("K\xf6ln\r\n"));
        QVERIFY(textfile::fitsLatin1(QString::fromUtf8("Tromsø ÿ")));
        QVERIFY(!textfile::fitsLatin1(QString::fromUtf8("Ł")));
    }

    void failedWholeFileWriteLeavesTheOldFile()
    {
        const QString path = m_dir.filePath("settings.ini");
        writeRaw(path, "old content\r\n");
        // Let the write run out of room part-way, as on a full disk.
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = saved;
        tiny.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const bool written = textfile::writeLines(path, QStringList(200, QStringLiteral("new line of text")));
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!written);
        QCOMPARE(readRaw(path), QByteArray("old content\r\n"));
        QCOMPARE(QDir(m_dir.path()).entryList({"settings*"}, QDir::Files | QDir::Hidden),
                 QStringList{"settings.ini"}); // nothing left aside
    }

    void unreadableFileIsReported()
    {
        QVERIFY(!textfile::readLines(m_dir.filePath("missing.txt")));
        QVERIFY(!textfile::writeLines(m_dir.filePath("no/such/folder/x.txt"), {"x"}));
        QVERIFY(!textfile::appendLine(m_dir.filePath("no/such/folder/x.txt"), "x"));
    }

    void opensOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        using S = textfile::OpenStatus;
        QTest::newRow("plain file") << "file" << int(S::Opened);
        QTest::newRow("link to a plain file") << "link" << int(S::Opened);
        QTest::newRow("missing") << "missing" << int(S::Missing);
        QTest::newRow("loop of links") << "loop" << int(S::Missing);
        QTest::newRow("folder") << "folder" << int(S::NotAFile);
        QTest::newRow("named pipe without a writer") << "fifo" << int(S::NotAFile);
        QTest::newRow("device") << "device" << int(S::NotAFile);
    }
    void opensOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QString path = m_dir.filePath(kind);
        if (kind == "file") {
            writeRaw(path, "x\r\n");
        } else if (kind == "link") {
            writeRaw(m_dir.filePath("target"), "x\r\n");
            QVERIFY(QFile::link(m_dir.filePath("target"), path));
        } else if (kind == "loop") {
            QVERIFY(QFile::link(m_dir.filePath("loop2"), path));
            QVERIFY(QFile::link(path, m_dir.filePath("loop2")));
        } else if (kind == "folder") {
            QVERIFY(QDir(m_dir.path()).mkdir(kind));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "device") {
            path = "/dev/zero";
        }
        QFile file;
        QCOMPARE(int(textfile::openRegularFile(file, path)), status);
        QCOMPARE(file.isOpen(), status == int(textfile::OpenStatus::Opened));
        if (file.isOpen())
            QCOMPARE(file.readAll(), QByteArray("x\r\n"));
        // The whole-file readers refuse the same entries.
        QCOMPARE(bool(textfile::readBytes(path)), status == int(textfile::OpenStatus::Opened));
    }

private:
    static void writeRaw(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray readRaw(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_text_file.moc"
