#include "map/map_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "map/map_drawings.h"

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
    m_bare = forScreen(picture, devicePixelRatioF());
    m_drawCalls.clear();
    compose();
    const int border = frameWidth();
    const QSize size = pictureSize();
    resize(size.width() + 2 * border, size.height() + 2 * border);
    update();
}

QImage MapSurface::forScreen(const QImage& picture, qreal devicePixelRatio)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.devicePixelRatio() == devicePixelRatio)
        return image;
    // A picture made for another ratio (a user map, which is a bitmap) keeps its size on the screen,
    // scaled smoothly to the screen's pixels.
    const QSizeF logical = image.deviceIndependentSize();
    const QSize pixels(std::max(1, static_cast<int>(std::lround(logical.width() * devicePixelRatio))),
                       std::max(1, static_cast<int>(std::lround(logical.height() * devicePixelRatio))));
    image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QSize MapSurface::pictureSize() const
{
    // The picture's size in the surface's own (logical) pixels.
    const QSizeF logical = m_bare.deviceIndependentSize();
    return {static_cast<int>(std::lround(logical.width())), static_cast<int>(std::lround(logical.height()))};
}

void MapSurface::setScale(double left, double top, double width, double height)
{
    const bool changed = left != m_left || top != m_top || width != m_width || height != m_height;
    m_height = height;
    m_width = width;
    m_top = top;
    m_left = left;
    if (changed && m_underlay)
        compose();
}

MapFrame MapSurface::frame() const { return MapFrame(m_left, m_top, m_width, m_height, pictureSize()); }

void MapSurface::setUnderlay(Underlay underlay)
{
    m_underlay = std::move(underlay);
    compose();
}

void MapSurface::refreshUnderlay()
{
    if (m_underlay)
        compose();
}

void MapSurface::compose()
{
    m_image = m_bare;
    if (m_underlay && !m_image.isNull()) {
        m_underlay(m_image, frame());
        if (m_image.format() != QImage::Format_RGB32)
            m_image = m_image.convertToFormat(QImage::Format_RGB32);
    }
    for (const DrawCall& call : std::as_const(m_drawCalls))
        paint(call);
    update();
}

void MapSurface::drawLine(QPointF from, QPointF to, const QColor& colour)
{
    m_drawCalls.append({DrawCall::Kind::Line, from, to, 0, colour});
    paint(m_drawCalls.last());
    const MapFrame map = frame();
    updatePixels(QRectF(map.toPixel(from), map.toPixel(to)).normalized());
}

void MapSurface::drawCircle(QPointF centre, double radius, const QColor& colour)
{
    m_drawCalls.append({DrawCall::Kind::Circle, centre, centre, radius, colour});
    paint(m_drawCalls.last());
    const MapFrame map = frame();
    const double r = map.xLengthToPixels(radius);
    const QPointF middle = map.toPixel(centre);
    updatePixels(QRectF(middle.x() - r, middle.y() - r, 2 * r, 2 * r));
}

void MapSurface::drawPoint(QPointF at, const QColor& colour)
{
    m_drawCalls.append({DrawCall::Kind::Point, at, at, 0, colour});
    paint(m_drawCalls.last());
    updatePixels(QRectF(frame().toPixel(at), QSizeF(1, 1)));
}

void MapSurface::drawPolylines(const QList<QPolygonF>& lines, const QColor& colour, double width, bool dotted,
                               bool roundGlobe)
{
    m_drawCalls.append({DrawCall::Kind::Polylines, {}, {}, width, colour, lines, dotted, roundGlobe});
    paint(m_drawCalls.last());
    update();
}

void MapSurface::paint(const DrawCall& call)
{
    const MapFrame map = frame();
    switch (call.kind) {
    case DrawCall::Kind::Line: {
        QPainter painter(&m_image);
        painter.setPen(linePen(call.colour));
        // Pixel centres, so a line between two frame points runs through the pixels that hold them.
        const QPointF half(0.5, 0.5);
        painter.drawLine(map.toPixel(call.from) + half, map.toPixel(call.to) + half);
        break;
    }
    case DrawCall::Kind::Circle: {
        const double r = map.xLengthToPixels(call.radius);
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(linePen(call.colour));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(map.toPixel(call.from) + QPointF(0.5, 0.5), r, r);
        break;
    }
    case DrawCall::Kind::Point: {
        const QPointF pixel = map.toPixel(call.from);
        const int px = static_cast<int>(std::floor(pixel.x()));
        const int py = static_cast<int>(std::floor(pixel.y()));
        if (m_image.devicePixelRatio() == 1.0) {
            if (m_image.valid(px, py))
                m_image.setPixelColor(px, py, call.colour);
        } else {
            // One pixel of the surface: as many of the picture's as the screen has to it.
            QPainter painter(&m_image);
            painter.fillRect(QRectF(px, py, 1, 1), call.colour);
        }
        break;
    }
    case DrawCall::Kind::Polylines:
        mapdrawings::drawFrameLines(m_image, map, call.lines, call.colour, call.radius, call.dotted, call.roundGlobe);
        break;
    }
}

QPen MapSurface::linePen(const QColor& colour) const
{
    // One pixel of the surface wide: the thinnest pen at a ratio of 1, a line as wide at any other.
    return m_image.devicePixelRatio() == 1.0 ? QPen(colour, 0) : QPen(colour, 1);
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
    if (target.isEmpty())
        return;
    // The picture's pixels are the screen's: a surface pixel covers devicePixelRatio of them each way.
    const qreal ratio = m_image.devicePixelRatio();
    const QRectF source(QPointF(target.translated(-contentsRect().topLeft()).topLeft()) * ratio,
                        QSizeF(target.size()) * ratio);
    painter.drawImage(QRectF(target), m_image, source);
}

bool MapSurface::overPicture(QPointF widgetPosition) const
{
    const QPointF pixel = widgetPosition - QPointF(contentsRect().topLeft());
    const QSize size = pictureSize();
    return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < size.width() && pixel.y() < size.height();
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
    // Only the left button's double-click takes the locator under the pointer.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void MapSurface::keyPressEvent(QKeyEvent* event)
{
    // Keys typed on the map do nothing.
    event->accept();
}

void MapSurface::leaveEvent(QEvent* event)
{
    emit pointerLeft();
    QFrame::leaveEvent(event);
}
