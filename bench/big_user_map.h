#pragma once

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

// The big user map of the map benchmarks: a 6000 x 3000 plate carree of the whole globe (16.7 pixels a
// degree) with some detail, so that its JPEG is of a realistic size, and its calibration file.
namespace bench {

inline constexpr QSize BigMapSize(6000, 3000);

inline void writeBigUserMap(const QString& path)
{
    QImage image(BigMapSize, QImage::Format_RGB32);
    image.fill(QColor(0xa9, 0xcb, 0xe6));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xec, 0xe3, 0xc4));
    painter.setPen(QPen(QColor(0x6f, 0x8f, 0xa8), 2));
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7919) % BigMapSize.width();
        const int y = (i * 104729) % BigMapSize.height();
        painter.drawEllipse(QPoint(x, y), 40 + (i * 31) % 200, 30 + (i * 17) % 150);
    }
    painter.setPen(QPen(QColor(0x33, 0x50, 0x7a), 1));
    for (int x = 0; x < BigMapSize.width(); x += BigMapSize.width() / 18)
        painter.drawLine(x, 0, x, BigMapSize.height());
    for (int y = 0; y < BigMapSize.height(); y += BigMapSize.height() / 18)
        painter.drawLine(0, y, BigMapSize.width(), y);
    painter.end();
    image.save(path, "JPG", 85);
    QFile ini(QFileInfo(path).path() + QStringLiteral("/") + QFileInfo(path).completeBaseName() +
              QStringLiteral(".ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("; the whole globe\r\n[Left]\r\n180\r\n[Top]\r\n90\r\n[Height]\r\n180\r\n[Width]\r\n360\r\n"
                  "[Description]\r\nContinent\r\n");
}

} // namespace bench
