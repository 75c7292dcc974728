#include "common/style_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <functional>

namespace stylepictures {

namespace {

constexpr int Side = 16; // the pictures are drawn on a square of 16 units, one unit a pixel at 100 %

using Drawing = std::function<void(QPainter&)>;

// A folder's outline within `bounds`: its tab, `tab` wide, on the left of the top edge, one unit above
// the rest of it.
QPainterPath folderOutline(const QRectF& bounds, double tab)
{
    QPainterPath outline;
    outline.moveTo(bounds.bottomLeft());
    outline.lineTo(bounds.topLeft());
    outline.lineTo(bounds.left() + tab, bounds.top());
    outline.lineTo(bounds.left() + tab + 1, bounds.top() + 1);
    outline.lineTo(bounds.right(), bounds.top() + 1);
    outline.lineTo(bounds.bottomRight());
    outline.closeSubpath();
    return outline;
}

// An open folder, blue, with the white of its papers showing: the open-folder picture.
void drawOpenFolder(QPainter& painter)
{
    const QColor outline(0, 70, 170);
    painter.setPen(QPen(outline, 1));
    QLinearGradient back(0, 2, 0, 14);
    back.setColorAt(0, QColor(90, 150, 230));
    back.setColorAt(1, QColor(30, 90, 200));
    painter.setBrush(back);
    painter.drawPath(folderOutline(QRectF(QPointF(1.5, 2.5), QPointF(14.5, 13.5)), 5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2.5, 5, 11, 2.5));
    QLinearGradient front(0, 7.5, 0, 13.5);
    front.setColorAt(0, QColor(120, 175, 240));
    front.setColorAt(1, QColor(50, 110, 215));
    painter.setBrush(front);
    painter.setPen(QPen(outline, 1));
    painter.drawRect(QRectF(1.5, 7.5, 13, 6));
}

// A globe over a drive: the network-drive picture, which the prefix finder's map button shows.
void drawNetworkDrive(QPainter& painter)
{
    QLinearGradient drive(0, 10, 0, 15);
    drive.setColorAt(0, QColor(200, 200, 205));
    drive.setColorAt(1, QColor(120, 120, 130));
    painter.setPen(QPen(QColor(70, 70, 80), 1));
    painter.setBrush(drive);
    painter.drawRoundedRect(QRectF(1.5, 10.5, 13, 4), 1, 1);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    for (const double x : {4.0, 6.0, 8.0, 10.0})
        painter.drawLine(QPointF(x, 12.5), QPointF(x + 1, 12.5));
    QRadialGradient sea(QPointF(6.5, 4.5), 6.5);
    sea.setColorAt(0, QColor(200, 225, 255));
    sea.setColorAt(1, QColor(30, 100, 210));
    painter.setPen(QPen(QColor(20, 70, 170), 1));
    painter.setBrush(sea);
    const QRectF globe(2.5, 0.5, 11, 11);
    painter.drawEllipse(globe);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(5.5, 0.5, 5, 11));
    painter.drawLine(QPointF(8, 0.5), QPointF(8, 11.5));
    painter.drawLine(QPointF(2.5, 6), QPointF(13.5, 6));
}

// A yellow folder with a sheet coming out of it: the file dialog's start picture, which the prefix
// finder's add-and-edit button shows.
void drawFolderWithSheet(QPainter& painter)
{
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(5.5, 9.5);
    sheet.lineTo(5.5, 0.5);
    sheet.lineTo(11.5, 0.5);
    sheet.lineTo(14.5, 3.5);
    sheet.lineTo(14.5, 9.5);
    painter.drawPath(sheet);
    painter.drawLine(QPointF(11.5, 0.5), QPointF(11.5, 3.5));
    painter.drawLine(QPointF(11.5, 3.5), QPointF(14.5, 3.5));
    QLinearGradient folder(0, 7, 0, 15);
    folder.setColorAt(0, QColor(255, 245, 120));
    folder.setColorAt(1, QColor(225, 195, 20));
    painter.setPen(QPen(QColor(120, 100, 20), 1));
    painter.setBrush(folder);
    painter.drawPath(folderOutline(QRectF(QPointF(0.5, 7.5), QPointF(12.5, 14.5)), 4));
}

Drawing drawingOf(QStyle::StandardPixmap picture)
{
    switch (picture) {
    case QStyle::SP_DirOpenIcon: return drawOpenFolder;
    case QStyle::SP_DriveNetIcon: return drawNetworkDrive;
    case QStyle::SP_FileDialogStart: return drawFolderWithSheet;
    default: return {};
    }
}

QPixmap drawnAt(const Drawing& drawing, int ratio)
{
    QPixmap pixmap(Side * ratio, Side * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter);
    painter.end();
    return pixmap;
}

} // namespace

QIcon sharp(const QStyle* style, QStyle::StandardPixmap picture)
{
    QIcon styles = style->standardIcon(picture);
    const Drawing drawing = drawingOf(picture);
    const QSize small(Side, Side);
    if (!drawing || styles.pixmap(small, 2.0).width() >= 2 * Side)
        return styles;
    QIcon icon;
    QPixmap own = styles.pixmap(small, 1.0);
    own.setDevicePixelRatio(1.0);
    icon.addPixmap(own);
    for (const int ratio : {2, 3})
        icon.addPixmap(drawnAt(drawing, ratio));
    return icon;
}

} // namespace stylepictures
