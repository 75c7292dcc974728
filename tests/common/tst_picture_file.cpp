// Map pictures are read only from regular files, and a picture larger than a map can be is
// refused from its header, before it is decoded.
#include "common/picture_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// A bitmap file header and info header that promise `width` × `height` pixels of 24 bits,
// followed by no pixels at all.
QByteArray bitmapHeader(qint32 width, qint32 height)
{
    // The file header takes 14 bytes and the info header 40. Fields not written below stay zero.
    QByteArray bytes(54, '\0');
    // Bitmap files store numbers with the lowest byte first, whatever the machine. The highest
    // write, two bytes at 28, still lies within the 54.
    auto put32 = [&bytes](int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); };
    auto put16 = [&bytes](int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The size given is that of the headers alone, and the pixels would start right behind them at
    // 54, where the file ends.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 24);
    return bytes;
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT
private slots:
    void readsOnlyPicturesOfSensibleSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("pixels");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("read");
        // Rows that are not about a limit use the real ones; the others set a limit close to the
        // 120 × 80 test picture.
        const qint64 p = picturefile::MaxPixels;
        const int s = picturefile::MaxSide;
        QTest::newRow("a picture") << "picture" << p << s << true;
        QTest::newRow("a link to a picture") << "link" << p << s << true;
        // 120 × 80 is 9600 pixels with a longest side of 120. Both limits are met exactly, and the
        // picture is still accepted.
        QTest::newRow("exactly the most pixels") << "picture" << qint64(120 * 80) << 120 << true;
        // With 9599 allowed, the 9600 pixels are refused although the side is within its limit.
        QTest::newRow("one pixel too many") << "picture" << qint64(120 * 80 - 1) << s << false;
        // Here the pixels are within the limit, but a side of 120 exceeds 119.
        QTest::newRow("a side too long") << "picture" << p << 119 << false;
        QTest::newRow("header promising 8 000 000 x 1") << "huge header" << p << s << false;
        // The same header turned round, so that the height is tested as well as the width.
        QTest::newRow("header promising 1 x 8 000 000") << "tall header" << p << s << false;
        QTest::newRow("not a picture") << "text" << p << s << false;
        QTest::newRow("missing") << "missing" << p << s << false;
        QTest::newRow("a folder") << "folder" << p << s << false;
        QTest::newRow("a named pipe") << "fifo" << p << s << false;
        // A link is judged by what it leads to: one to a picture is read, one to a pipe is not.
        QTest::newRow("a link to a named pipe") << "fifo link" << p << s << false;
    }
    void readsOnlyPicturesOfSensibleSize()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, pixels);
        QFETCH(int, side);
        QFETCH(bool, read);
        QTemporaryDir dir;
        // Each kind is put under the same name, so the .bmp ending says nothing about whether the
        // content can be read. For "missing" no branch below creates anything.
        const QString path = dir.filePath("map.bmp");
        const QString other = dir.filePath("other");
        QImage small(120, 80, QImage::Format_RGB32);
        small.fill(Qt::darkGreen);
        if (kind == "picture") {
            QVERIFY(small.save(path, "BMP"));
        } else if (kind == "link") {
            // The name has no ending to tell the format, so it must be given.
            QVERIFY(small.save(other, "BMP"));
            QVERIFY(QFile::link(other, path));
        } else if (kind == "huge header" || kind == "tall header") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kind == "huge header" ? bitmapHeader(8'000'000, 1) : bitmapHeader(1, 8'000'000));
        } else if (kind == "text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("DL  Fed. Rep. of Germany\r\n");
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("map.bmp"));
        } else if (kind == "fifo" || kind == "fifo link") {
            const QString fifo = kind == "fifo" ? path : other;
            // Reading from a pipe without a writer would wait for ever, so the type has to be
            // checked before the file is opened in the usual way.
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (kind == "fifo link")
                QVERIFY(QFile::link(fifo, path));
        }
        // The limits are passed in, which lets a small picture test them without a huge file being
        // made.
        const std::optional<QImage> picture = picturefile::read(path, {pixels, side});
        QCOMPARE(bool(picture), read);
        if (picture)
            QCOMPARE(picture->size(), QSize(120, 80));
    }

    // The program's own PNG pictures are read by the PNG reader named: the same pixels as a reader
    // that finds the format itself, and nothing for a file that is not a PNG.
    void readsBuiltInPngPictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("a PNG picture") << "png" << true;
        QTest::newRow("a PNG picture with transparency") << "png alpha" << true;
        QTest::newRow("a bitmap picture") << "bmp" << false;
        QTest::newRow("not a picture") << "text" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void readsBuiltInPngPictures()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.png");
        QImage picture(37, 21, kind == "png alpha" ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        picture.fill(Qt::transparent);
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, x % picture.height(), QColor(10 * x, 255 - 6 * x, 90, 40 + 5 * x));
        // The bitmap too is saved as picture.png, so the content and not the name must make the
        // reader refuse it.
        if (kind == "png" || kind == "png alpha" || kind == "bmp") {
            QVERIFY(picture.save(path, kind == "bmp" ? "BMP" : "PNG"));
        } else if (kind == "text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("IO91WM\n");
        }
        const QImage builtIn = picturefile::readBuiltInPng(path);
        QCOMPARE(!builtIn.isNull(), read);
        if (read) {
            // QImage finds the format from the file itself and so gives an independent result to
            // compare with.
            const QImage found(path);
            // Comparing the formats first reports a difference there by itself instead of as
            // unequal pictures.
            QCOMPARE(builtIn.format(), found.format());
            QCOMPARE(builtIn, found);
        }
    }
};

// The other tests here use the guiless main; this one works with pictures and starts a GUI
// application.
QTEST_MAIN(TestPictureFile)
#include "tst_picture_file.moc"
