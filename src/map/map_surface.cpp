#include "map/map_surface.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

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

namespace {

// Around a map where the surface's shape is not the map's.
const QColor Outside(0xf4, 0xf2, 0xec);

} // namespace

void MapSurface::setPicture(const QImage& picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const QSizeF natural = source.deviceIndependentSize();
    if (source.isNull()) {
        setDrawnPicture(QSize(), {});
        return;
    }
    setDrawnPicture(natural.toSize(), [source](const QRectF& view, QSize size, qreal ratio) {
        if (view == QRectF(QPointF(0, 0), source.deviceIndependentSize()) && QSizeF(size) == view.size())
            return forScreen(source, ratio);
        // Part of the picture or another size: scaled smoothly from the picture's own pixels.
        QImage shown(size * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Outside);
        const double k = source.devicePixelRatio();
        const QRectF wanted(view.topLeft() * k, view.size() * k);
        const QRectF part = wanted.intersected(QRectF(QPointF(0, 0), QSizeF(source.size())));
        if (!part.isEmpty()) {
            const double toShown = size.width() / wanted.width();
            const QRectF target((part.left() - wanted.left()) * toShown, (part.top() - wanted.top()) * toShown,
                                part.width() * toShown, part.height() * toShown);
            QPainter painter(&shown);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, source, part);
        }
        return shown;
    });
}

void MapSurface::setDrawnPicture(QSize natural, Renderer draw)
{
    m_renderer = std::move(draw);
    m_zoomCentre.reset();
    m_viewport.setPicture(QSizeF(natural));
    m_drawCalls.clear();
    render();
    fitToDisplay();
    emit pictureChanged();
}

QSize MapSurface::naturalSize() const
{
    const int border = frameWidth();
    return m_viewport.natural().toSize() + QSize(2 * border, 2 * border);
}

void MapSurface::clearDrawings()
{
    m_drawCalls.clear();
    compose();
}

void MapSurface::render()
{
    const QSize size = m_viewport.display();
    m_bare = m_renderer ? m_renderer(m_viewport.view(), size, devicePixelRatioF()) : QImage();
    if (!m_bare.isNull() && m_bare.format() != QImage::Format_RGB32)
        m_bare = m_bare.convertToFormat(QImage::Format_RGB32);
    compose();
}

void MapSurface::fitToDisplay()
{
    const int border = frameWidth();
    const QSize size = m_viewport.display();
    resize(size.width() + 2 * border, size.height() + 2 * border);
    update();
}

void MapSurface::setDisplaySize(QSize size)
{
    if (size == m_viewport.display())
        return;
    m_viewport.setDisplay(size);
    render();
    fitToDisplay();
    emit viewChanged();
}

void MapSurface::zoomAt(QPointF widgetPosition, double factor)
{
    const double before = m_viewport.zoom();
    const QRectF view = m_viewport.view();
    m_viewport.zoomAt(widgetPosition - QPointF(contentsRect().topLeft()), factor);
    if (m_viewport.zoom() == before && m_viewport.view() == view)
        return;
    render();
    emit viewChanged();
}

void MapSurface::panBy(QPointF widgetDelta)
{
    const QRectF view = m_viewport.view();
    m_viewport.panBy(widgetDelta);
    if (m_viewport.view() == view)
        return;
    render();
    emit viewChanged();
}

void MapSurface::showWholeMap()
{
    if (m_viewport.zoom() == 1)
        return;
    m_viewport.showWhole();
    render();
    emit viewChanged();
}

bool MapSurface::event(QEvent* event)
{
    // Moved to a screen of another pixel ratio: the map is drawn again for its pixels.
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::ScreenChangeInternal && !m_bare.isNull() &&
        m_bare.devicePixelRatio() != devicePixelRatioF()) {
        render();
        update();
    }
    return handled;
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

QSize MapSurface::pictureSize() const { return m_viewport.display(); }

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

MapFrame MapSurface::frame() const
{
    if (m_viewport.isNatural())
        return MapFrame(m_left, m_top, m_width, m_height, pictureSize());
    // The frame of the part shown: the map's frame units over the picture's natural pixels.
    const QSizeF natural = m_viewport.natural();
    const QRectF view = m_viewport.view();
    const double x = m_width / natural.width(), y = m_height / natural.height();
    return MapFrame(m_left + view.left() * x, m_top + view.top() * y, view.width() * x, view.height() * y,
                    pictureSize());
}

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
    // Dragging with the left button moves the map.
    if (m_dragFrom && (event->buttons() & Qt::LeftButton)) {
        const QPointF delta = event->position() - *m_dragFrom;
        if (m_dragging || delta.manhattanLength() >= DragStart) {
            if (!m_dragging)
                setCursor(Qt::ClosedHandCursor);
            m_dragging = true;
            m_dragFrom = event->position();
            panBy(delta);
        }
    }
    // Only the picture reads out; the sunken border around it lies off the map.
    if (overPicture(event->position()))
        emit mouseMoved(widgetToFrame(event->position()), event->buttons());
    QFrame::mouseMoveEvent(event);
}

void MapSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragFrom = event->position();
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

void MapSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_dragging)
            setCursor(Qt::CrossCursor);
        m_dragFrom.reset();
        m_dragging = false;
    }
    QFrame::mouseReleaseEvent(event);
}

void MapSurface::wheelEvent(QWheelEvent* event)
{
    // A notch of the wheel (120 eighths of a degree) zooms by a quarter, around the pointer.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAt(zoomPoint(event->position()), std::pow(ZoomStep, notches));
    event->accept();
}

QPointF MapSurface::zoomPoint(QPointF pointer) const
{
    if (!m_zoomCentre)
        return pointer;
    return QPointF(contentsRect().topLeft()) + frame().toPixel(*m_zoomCentre);
}

void MapSurface::setZoomCentre(std::optional<QPointF> frame) { m_zoomCentre = frame; }

void MapSurface::keyPressEvent(QKeyEvent* event)
{
    // + and - zoom around the pointer (the middle when it is elsewhere), Home shows the whole map;
    // other keys typed on the map do nothing.
    const QPointF pointer = mapFromGlobal(QCursor::pos());
    const QPointF at = rect().contains(pointer.toPoint()) ? pointer : QRectF(contentsRect()).center();
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomAt(zoomPoint(at), ZoomStep); break;
    case Qt::Key_Minus: zoomAt(zoomPoint(at), 1 / ZoomStep); break;
    case Qt::Key_Home: showWholeMap(); break;
    default: break;
    }
    event->accept();
}

void MapSurface::leaveEvent(QEvent* event)
{
    emit pointerLeft();
    QFrame::leaveEvent(event);
}
