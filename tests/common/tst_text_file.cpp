/*
 * Checks how text files are read, told apart by encoding, written back and appended to, against
 * real files in temporary folders. Most tests put known bytes on disk with writeRaw, call one or
 * more textfile functions, then compare the decoded lines or the raw bytes that result. The
 * expected bytes fix the format: a line that is added ends in CR LF, and a file counts as UTF-8
 * unless its bytes are malformed as such. Later tests put pipes, devices, folders and links in the
 * place of the file, where a careless open could block or never reach an end.
 */
#include "common/text_file.h"

#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// QTest runs the private slots; a slot ending in _data fills the row table for the slot named
// without that ending. Each QFETCH must use the name and type of a column added there, or the test
// aborts.
class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each row, so a temporary folder that could not be made fails here
    // and not in a misleading place later.
    void init() { QVERIFY(m_dir.isValid()); }

    void readsEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("endsWithLineEnd");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << true;
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << QStringList{"a", "b"} << true;
        QTest::newRow("lone lf") << QByteArray("a\nb\n") << QStringList{"a", "b"} << true;
        // CR LF counts as one end, then a lone CR and a lone LF each end a line; "d" has no end,
        // so the flag is false.
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"} << false;
        QTest::newRow("last line without end") << QByteArray("a\r\nlast") << QStringList{"a", "last"} << false;
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"} << true;
        // Only CR followed by LF is a pair. Here LF ends "a", CR ends an empty line, and "b" is
        // left open.
        QTest::newRow("lf cr is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << false;
        // No bytes give no lines, not one empty line, and the flag is true: there is no open line
        // that an append would have to end first.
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
        // The result is empty on failure, and QVERIFY leaves the test here, before the lines below
        // dereference it.
        QVERIFY(read);
        QCOMPARE(read->lines, lines);
        QCOMPARE(read->endsWithLineEnd, endsWithLineEnd);
    }

    void decodesAndWritesBackInTheSameEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("encoding");
        // 0xF6 can never start a UTF-8 sequence, so the whole file is taken as Latin-1.
        QTest::newRow("latin-1") << QByteArray("Sch\xf6neck \xe9t\xe9\r\n") << QString::fromUtf8("Schöneck été")
                                 << int(textfile::Encoding::Latin1);
        QTest::newRow("utf-8") << QByteArray("Sch\xc3\xb6neck\r\n") << QString::fromUtf8("Schöneck")
                               << int(textfile::Encoding::Utf8);
        // Pure ASCII is the same in both encodings and is reported as UTF-8.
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
        // Only the lines and the encoding go back in. For the row with two marks, the lines hold
        // one U+FEFF, so the write must put a mark in front of it again; for the plain UTF-8 row
        // it must add none.
        QVERIFY(textfile::writeLines(path, read->lines, read->encoding));
        QCOMPARE(readRaw(path), bytes); // byte for byte
    }

    // The encoding is told without decoding, as Qt's UTF-8 decoder would judge the bytes: every
    // malformed form makes a file Latin-1.
    void tellsTheEncodingAsTheDecoderJudges_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        const int utf8 = int(textfile::Encoding::Utf8);
        const int latin1 = int(textfile::Encoding::Latin1);
        QTest::newRow("empty") << QByteArray() << utf8;
        // Long enough that a scan taking eight bytes at a time goes through several steps and a
        // remainder.
        QTest::newRow("ascii, longer than a word") << QByteArray("DL                DL     14  Germany") << utf8;
        QTest::newRow("two bytes") << QByteArray("Sch\xc3\xb6neck") << utf8;
        // ED 9F BF is U+D7FF; the next code point, U+D800, is the first surrogate and is refused
        // in a row below.
        QTest::newRow("three bytes, the highest before the surrogates") << QByteArray("a\xed\x9f\xbf") << utf8;
        // F4 8F BF BF is U+10FFFF, the end of the Unicode range.
        QTest::newRow("four bytes, the last character") << QByteArray("a\xf4\x8f\xbf\xbf") << utf8;
        // The literal is split because D is a hex digit: written in one piece, the last escape
        // would run on as \xBFD.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "DL")
                                         << utf8;
        QTest::newRow("latin-1 letter") << QByteArray("Sch\xf6neck") << latin1;
        // C0 80 would be U+0000 in two bytes, where one is enough; UTF-8 allows only the shortest
        // form.
        QTest::newRow("overlong two bytes") << QByteArray("\xc0\x80") << latin1;
        // This would be U+002F, the slash, spread over three bytes.
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << latin1;
        // This would be U+FFFF, which fits in three bytes.
        QTest::newRow("overlong four bytes") << QByteArray("\xf0\x8f\xbf\xbf") << latin1;
        // ED A0 80 would be U+D800, half of a UTF-16 pair and no character of its own.
        QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80") << latin1;
        // F4 90 80 80 would be U+110000, one past the last code point.
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << latin1;
        // E2 announces three bytes and only two are there, so a check must not read past the end
        // of the array.
        QTest::newRow("cut short at the end") << QByteArray("DL \xe2\x82") << latin1;
        QTest::newRow("a continuation byte alone") << QByteArray("ab\x80") << latin1;
        // The bad byte stands at index 10, so a scan that looks only at the first eight bytes
        // would miss it.
        QTest::newRow("beyond ASCII after the first word") << QByteArray("0123456789\xff") << latin1;
    }
    void tellsTheEncodingAsTheDecoderJudges()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QCOMPARE(int(textfile::encodingOf(bytes)), encoding);
        // Stateless makes a sequence cut off at the end an error. Without it the decoder would
        // keep the partial bytes for a next call, and the "cut short at the end" row would not
        // agree.
        QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() returns a lazy object; the conversion to QString does the work, so it must come
        // before hasError() is asked.
        const QString decoded = qt.decode(bytes);
        // UTF-16 never needs more units than UTF-8 has bytes: four bytes become two units, and one
        // byte at most one.
        QVERIFY(decoded.size() <= bytes.size());
        QCOMPARE(!qt.hasError(), encoding == int(textfile::Encoding::Utf8));
        QCOMPARE(int(textfile::decode(bytes).encoding), encoding);
        // The index is negative for pure ASCII. Otherwise the two conditions below pin it to the
        // first byte of 0x80 or more: that byte is not ASCII and all before it are.
        const qsizetype beyond = textfile::firstBeyondAscii(bytes);
        QCOMPARE(textfile::isAscii(bytes), beyond < 0);
        if (beyond >= 0)
            QVERIFY(static_cast<unsigned char>(bytes.at(beyond)) >= 0x80 && textfile::isAscii(bytes.left(beyond)));
    }

    // The reader cannot tell a Latin-1 file whose bytes happen to be valid UTF-8 from a UTF-8 file:
    // such a text is written as UTF-8 so that it reads back as the same characters.
    void latin1TextThatWouldReadAsUtf8GoesAsUtf8()
    {
        const QString path = m_dir.filePath("ambiguous.txt");
        // In Latin-1 the two letters are the bytes C6 B5, which are also valid UTF-8 for the
        // single character U+01B5. Written as Latin-1, the path would therefore read back changed.
        const QStringList lines{QString::fromUtf8("C:\\Æµ\\edit"), QStringLiteral("0")};
        const textfile::Encoding encoding = textfile::encodingThatReadsBack(lines, textfile::Encoding::Latin1);
        QCOMPARE(int(encoding), int(textfile::Encoding::Utf8));
        QVERIFY(textfile::writeLines(path, lines, encoding));
        const auto read = textfile::readLines(path);
        QVERIFY(read);
        QCOMPARE(read->lines, lines);
        // A Latin-1 text that cannot be misread, and an ASCII one, stay Latin-1; UTF-8 stays UTF-8.
        QCOMPARE(int(textfile::encodingThatReadsBack({QString::fromUtf8("Köln")}, textfile::Encoding::Latin1)),
                 int(textfile::Encoding::Latin1));
        QCOMPARE(int(textfile::encodingThatReadsBack({QStringLiteral("DL")}, textfile::Encoding::Latin1)),
                 int(textfile::Encoding::Latin1));
        // UTF-8 is not narrowed to Latin-1, even though these lines would fit.
        QCOMPARE(int(textfile::encodingThatReadsBack(lines, textfile::Encoding::Utf8)), int(textfile::Encoding::Utf8));
    }

    void appendEndsAnUnterminatedLastLineFirst_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("terminated") << QByteArray("A\r\n") << QByteArray("A\r\nNEW\r\n");
        QTest::newRow("unterminated") << QByteArray("A") << QByteArray("A\r\nNEW\r\n");
        // The existing LF is left alone and counts as a line end; only the new line gets CR LF.
        QTest::newRow("lf terminated") << QByteArray("A\n") << QByteArray("A\nNEW\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("NEW\r\n");
        // A mark is no text, so there is no open line to end: the new line follows it directly,
        // without a CR LF in between.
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
        // A file that does not exist yet is made in UTF-8: the ü goes out as C3 BC, not as the
        // Latin-1 byte FC.
        QVERIFY(textfile::appendLine(path, QString::fromUtf8("Zürich")));
        QCOMPARE(readRaw(path), QByteArray("Z\xc3\xbcrich\r\n"));
    }

    void appendKeepsALatin1FileLatin1()
    {
        const QString path = m_dir.filePath("latin.txt");
        writeRaw(path, "K\xf6ln\r\n");
        // The F6 in the file makes it Latin-1, so the ø must go in as F8. As UTF-8 (C3 B8) it
        // would leave a file in two encodings.
        QVERIFY(textfile::appendLine(path, QString::fromUtf8("Tromsø")));
        QCOMPARE(readRaw(path), QByteArray("K\xf6ln\r\nTroms\xf8\r\n"));
    }

    // "?" in place of a character the file cannot hold would spoil the line: nothing is appended.
    void appendRefusesWhatALatin1FileCannotHold()
    {
        const QString path = m_dir.filePath("latin.txt");
        writeRaw(path, "K\xf6ln\r\n");
        QVERIFY(!textfile::appendLine(path, QString::fromUtf8("Россия")));
        // The euro sign is U+20AC. Windows-1252 has a byte for it, Latin-1 has not, so the append
        // is refused.
        QVERIFY(!textfile::appendLine(path, QString::fromUtf8("5 €")));
        QCOMPARE(readRaw(path), QByteArray("K\xf6ln\r\n"));
        // ÿ is U+00FF, the last character of Latin-1; Ł below is U+0141 and lies past it.
        QVERIFY(textfile::fitsLatin1(QString::fromUtf8("Tromsø ÿ")));
        QVERIFY(!textfile::fitsLatin1(QString::fromUtf8("Ł")));
    }

    void failedWholeFileWriteLeavesTheOldFile()
    {
        const QString path = m_dir.filePath("settings.ini");
        writeRaw(path, "old content\r\n");
        // Let the write run out of room part-way, as on a full disk.
        bool written = false;
        {
            // 200 lines of 16 characters plus CR LF make 3600 bytes, far over 64. The inner braces
            // end the life of this object before the results are checked.
            const FileSizeLimit fullDisk(64);
            // If the limit could not be set, the write would succeed and the test would show
            // nothing about failure.
            QVERIFY(fullDisk.isSet());
            written = textfile::writeLines(path, QStringList(200, QStringLiteral("new line of text")));
        }

        QVERIFY(!written);
        QCOMPARE(readRaw(path), QByteArray("old content\r\n"));
        // The pattern also matches a temporary file named after the target with a suffix, and
        // Hidden keeps files with a leading dot from being filtered out.
        QCOMPARE(QDir(m_dir.path()).entryList({"settings*"}, QDir::Files | QDir::Hidden),
                 QStringList{"settings.ini"}); // nothing left aside
    }

    void unreadableFileIsReported()
    {
        QVERIFY(!textfile::readLines(m_dir.filePath("missing.txt")));
        // Missing parent folders are not made: both the write and the append report failure.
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
        // A loop of links leads to no file at all, so it is reported like a missing one.
        QTest::newRow("loop of links") << "loop" << int(S::Missing);
        QTest::newRow("folder") << "folder" << int(S::NotAFile);
        // A plain blocking open for reading waits until a writer comes. The row thus also shows
        // that the call returns at all.
        QTest::newRow("named pipe without a writer") << "fifo" << int(S::NotAFile);
        QTest::newRow("device") << "device" << int(S::NotAFile);
    }
    void opensOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        // The kind doubles as the file name, so rows do not meet in the shared folder; for
        // "missing" nothing is made under it.
        QString path = m_dir.filePath(kind);
        if (kind == "file") {
            writeRaw(path, "x\r\n");
        } else if (kind == "link") {
            writeRaw(m_dir.filePath("target"), "x\r\n");
            QVERIFY(QFile::link(m_dir.filePath("target"), path));
        } else if (kind == "loop") {
            // The first link points at a name that does not exist yet, which a symbolic link
            // allows; the second closes the circle.
            QVERIFY(QFile::link(m_dir.filePath("loop2"), path));
            QVERIFY(QFile::link(path, m_dir.filePath("loop2")));
        } else if (kind == "folder") {
            QVERIFY(QDir(m_dir.path()).mkdir(kind));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "device") {
            // /dev/zero delivers bytes without end, so a whole-file read of it would never finish.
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

    // Whole-file writes and appends go only to a regular file: anything else of that name is a
    // failed write and stays what it was; a link to a regular file is kept and its target written.
    void writesOnlyOverRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("written");
        QTest::newRow("plain file") << "file" << true;
        QTest::newRow("missing file") << "missing" << true;
        QTest::newRow("link to a plain file") << "link" << true;
        // The link stays and the file it names is made by the write.
        QTest::newRow("link that leads nowhere") << "dangling" << true;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("named pipe") << "fifo" << false;
        QTest::newRow("link to a named pipe") << "fifo link" << false;
        // /dev/null takes every write and keeps nothing, so a write through the link would look
        // like a success with the text lost.
        QTest::newRow("link to a device") << "device link" << false;
        QTest::newRow("link to a folder") << "folder link" << false;
    }
    void writesOnlyOverRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, written);
        // Every row uses the same two names, target.txt and elsewhere, so each needs a folder of
        // its own.
        QTemporaryDir dir;
        const QString path = dir.filePath("target.txt");
        const QString elsewhere = dir.filePath("elsewhere");
        if (kind == "file") {
            writeRaw(path, "old\r\n");
        } else if (kind == "link" || kind == "dangling") {
            if (kind == "link")
                writeRaw(elsewhere, "old\r\n");
            QVERIFY(QFile::link(elsewhere, path));
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("target.txt"));
        } else if (kind == "fifo" || kind == "fifo link") {
            const QString fifo = kind == "fifo" ? path : elsewhere;
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (kind == "fifo link")
                QVERIFY(QFile::link(fifo, path));
        } else if (kind == "device link") {
            QVERIFY(QFile::link("/dev/null", path));
        } else if (kind == "folder link") {
            QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
            QVERIFY(QFile::link(elsewhere, path));
        }
        const QFileInfo before(path);
        // canReplace must give the same answer beforehand as the write and the append give
        // afterwards.
        QCOMPARE(textfile::canReplace(path), written);
        QCOMPARE(textfile::writeLines(path, {"new"}), written);
        // writeLines ended its line with CR LF, so the append adds only "more" and its own end.
        QCOMPARE(textfile::appendLine(path, "more"), written);
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink()); // a link stays a link
        if (written) {
            QCOMPARE(readRaw(path), QByteArray("new\r\nmore\r\n"));
            if (before.isSymLink())
                QCOMPARE(readRaw(elsewhere), QByteArray("new\r\nmore\r\n"));
        } else {
            // Had a write put a new file in place of the pipe, folder or link, isFile() would now
            // be true.
            QCOMPARE(after.isFile(), false);
            QCOMPARE(after.isDir(), before.isDir());
        }
        // Nothing was left aside either.
        QCOMPARE(QDir(dir.path()).entryList({"target.txt.*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    void readsTheStartOfALargeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("encoding");
        const int utf8 = int(textfile::Encoding::Utf8);
        // The file has exactly 6 bytes: reaching the limit is not a cut, only going past it is.
        QTest::newRow("smaller than the limit")
            << QByteArray("a\r\nb\r\n") << qint64(6) << QStringList{"a", "b"} << false << utf8;
        // The first two lines take 7 + 8 = 15 bytes. The limit of 18 adds "thi", an incomplete
        // line, which is dropped.
        QTest::newRow("cut after the last whole line") << QByteArray("first\r\nsecond\r\nthird\r\n") << qint64(18)
                                                       << QStringList{"first", "second"} << true << utf8;
        // The ö takes two bytes, so 10 bytes end after the second "Sch". With no line end within
        // the limit, the piece is kept rather than dropped.
        QTest::newRow("one long line cut between characters")
            << QByteArray("Schön Schön") << qint64(10) << QStringList{"Schön Sch"} << true << utf8;
        // Byte 11 is C3, the first half of the second ö. It must go before the encoding is judged,
        // or the lone byte would make the text Latin-1.
        QTest::newRow("one long line cut inside a character")
            << QByteArray("Schön Schön") << qint64(11) << QStringList{"Schön Sch"} << true << utf8;
    }
    void readsTheStartOfALargeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, maxBytes);
        QFETCH(QStringList, lines);
        QFETCH(bool, cut);
        QFETCH(int, encoding);
        const QString path = m_dir.filePath("large.txt");
        writeRaw(path, bytes);
        const auto start = textfile::readStart(path, maxBytes);
        QVERIFY(start);
        QCOMPARE(start->lines.lines, lines);
        QCOMPARE(start->cut, cut);
        QCOMPARE(int(start->lines.encoding), encoding);
    }

    // The pipe has no writer, so an open that waits for one would hang the test instead of failing
    // it.
    void readsNoStartOfAPipe()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY(!textfile::readStart(path, 100));
    }

private:
    // Writes the bytes as given: without QIODevice::Text no line ends are translated. Truncate
    // matters because rows reuse file names. A QVERIFY that fails here marks the test as failed
    // but returns only from this helper, not from its caller.
    static void writeRaw(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // One folder serves all tests of the object, so files of earlier rows are still there; it is
    // removed with the object.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_text_file.moc"
