#include "map/map_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

MapSurface::MapSurface(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::CrossCursor);
}

void MapSurface::setPicture(const QImage& picture)
{
    m_image = picture.convertToFormat(QImage::Format_RGB32);
    m_drawCalls.clear();
    const int border = frameWidth();
    resize(m_image.width() + 2 * border, m_image.height() + 2 * border);
    update();
}

void MapSurface::setScale(double left, double top, double width, double height)
{
    m_height = height;
    m_width = width;
    m_top = top;
    m_left = left;
}

MapFrame MapSurface::frame() const { return MapFrame(m_left, m_top, m_width, m_height, m_image.size()); }

void MapSurface::drawLine(QPointF from, QPointF to, const QColor& colour)
{
    m_drawCalls.append({DrawCall::Kind::Line, from, to, 0, colour});
    const MapFrame map = frame();
    QPainter painter(&m_image);
    painter.setPen(QPen(colour, 0));
    // Pixel centres, so a line between two frame points runs through the pixels that hold them.
    const QPointF half(0.5, 0.5);
    painter.drawLine(map.toPixel(from) + half, map.toPixel(to) + half);
    updatePixels(QRectF(map.toPixel(from), map.toPixel(to)).normalized());
}

void MapSurface::drawCircle(QPointF centre, double radius, const QColor& colour)
{
    m_drawCalls.append({DrawCall::Kind::Circle, centre, centre, radius, colour});
    const MapFrame map = frame();
    const double r = map.xLengthToPixels(radius);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(map.toPixel(centre) + QPointF(0.5, 0.5), r, r);
    const QPointF middle = map.toPixel(centre);
    updatePixels(QRectF(middle.x() - r, middle.y() - r, 2 * r, 2 * r));
}

void MapSurface::drawPoint(QPointF at, const QColor& colour)
{
    m_drawCalls.append({DrawCall::Kind::Point, at, at, 0, colour});
    const QPointF pixel = frame().toPixel(at);
    const int px = static_cast<int>(std::floor(pixel.x()));
    const int py = static_cast<int>(std::floor(pixel.y()));
    if (m_image.valid(px, py))
        m_image.setPixelColor(px, py, colour);
    updatePixels(QRectF(pixel, QSizeF(1, 1)));
}

void MapSurface::updatePixels(QRectF pixels)
{
    // A big map repaints only what changed; two pixels of margin cover the pen and the rounding.
    const QRect dirty = pixels.toAlignedRect().adjusted(-2, -2, 3, 3).translated(contentsRect().topLeft());
    update(dirty.intersected(rect()));
}

void MapSurface::centreOn(QWidget* child, QPointF framePosition) const
{
    // Positions far off the picture (a target beyond the edges of a small user map) stay within the
    // range of widget coordinates; the marker is then simply out of sight.
    const QPointF unbounded = frame().toPixel(framePosition);
    auto bounded = [](double v) { return std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : -1e6; };
    const QPointF pixel(bounded(unbounded.x()), bounded(unbounded.y()));
    const int border = frameWidth();
    // The pixel that holds the position becomes the centre pixel of the child.
    const int left = static_cast<int>(std::floor(pixel.x())) - child->width() / 2;
    const int top = static_cast<int>(std::floor(pixel.y())) - child->height() / 2;
    child->move(left + border, top + border);
}

QPointF MapSurface::widgetToFrame(QPointF widgetPosition) const
{
    return frame().toFrame(widgetPosition - QPointF(contentsRect().topLeft()));
}

void MapSurface::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Only the part that needs painting: a blinking marker over a big map repaints a few pixels.
    const QRect target = event->rect().intersected(contentsRect());
    if (!target.isEmpty())
        painter.drawImage(target, m_image, target.translated(-contentsRect().topLeft()));
}

bool MapSurface::overPicture(QPointF widgetPosition) const
{
    const QPointF pixel = widgetPosition - QPointF(contentsRect().topLeft());
    return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < m_image.width() && pixel.y() < m_image.height();
}

void MapSurface::mouseMoveEvent(QMouseEvent* event)
{
    // Only the picture reads out; the sunken border around it lies off the map.
    if (overPicture(event->position()))
        emit mouseMoved(widgetToFrame(event->position()), event->buttons());
    QFrame::mouseMoveEvent(event);
}

void MapSurface::mousePressEvent(QMouseEvent* event)
{
    if (overPicture(event->position()))
        emit mousePressed(widgetToFrame(event->position()), event->button());
    QFrame::mousePressEvent(event);
}

void MapSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit doubleClicked();
}

void MapSurface::keyPressEvent(QKeyEvent* event)
{
    // Keys typed on the map do nothing.
    event->accept();
}
