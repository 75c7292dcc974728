#pragma once

#include "map/map_frame.h"
#include "map/map_viewport.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPolygonF>

#include <functional>
#include <optional>

// The map surface (Picture1): a picture with a user coordinate frame that keeps everything drawn on it.
// It sizes itself to its picture (plus its sunken border) and reports the pointer in frame units.
class MapSurface : public QFrame {
    Q_OBJECT
public:
    explicit MapSurface(QWidget* parent = nullptr);

    // Puts a picture on the surface; what was drawn before disappears with the old picture. A picture
    // made for the screen's device pixel ratio is shown pixel for pixel; any other keeps its logical
    // size and is scaled smoothly to the screen's pixels.
    void setPicture(const QImage& picture);
    // A picture drawn for the part of the map shown: `natural` is its size unzoomed (logical pixels),
    // `draw` makes the part `view` of it (in those pixels), `size` logical pixels large, at `ratio`.
    using Renderer = std::function<QImage(const QRectF& view, QSize size, qreal ratio)>;
    void setDrawnPicture(QSize natural, Renderer draw);
    // The picture with everything drawn on it, at the screen's pixels (its devicePixelRatio set).
    const QImage& image() const { return m_image; }
    // The size of the picture shown in the surface's (logical) pixels, which the frame maps onto.
    QSize pictureSize() const;

    // The part of the map shown and its size. The map is drawn again for each change, with every
    // drawing made on it; viewChanged() follows.
    const MapViewport& viewport() const { return m_viewport; }
    // The surface's size with the picture at its own size: the picture and the border around it.
    QSize naturalSize() const;
    // The room the map has; the surface takes it, its border around it. A picture put on the
    // surface takes its own size again.
    void setDisplaySize(QSize size);
    void zoomAt(QPointF widgetPosition, double factor);
    void panBy(QPointF widgetDelta);
    void showWholeMap();
    // What the wheel and the + and - keys zoom around: the pointer, or a fixed frame position (the
    // azimuthal map's home). A new picture zooms around the pointer.
    void setZoomCentre(std::optional<QPointF> frame);
    // The factor of one zoom step (a notch of the wheel, a + key).
    static constexpr double ZoomStep = 1.25;
    // `picture` as the surface shows it on a screen of `devicePixelRatio`.
    static QImage forScreen(const QImage& picture, qreal devicePixelRatio);

    // The picture as it is without anything drawn on it.
    void clearDrawings();

    // The user coordinate frame, applied in the order height, width, top, left.
    void setScale(double left, double top, double width, double height);
    MapFrame frame() const;

    // A drawing that lies on the picture under everything else drawn (the greyline): made again on the
    // bare picture whenever the picture or the frame changes and on refreshUnderlay(), with the
    // drawings made since the picture was put on the surface drawn over it once more. None by default.
    using Underlay = std::function<void(QImage& picture, const MapFrame& frame)>;
    void setUnderlay(Underlay underlay);
    void refreshUnderlay();

    // Persistent drawing in frame units. A circle's radius is measured along the frame's x axis.
    void drawLine(QPointF from, QPointF to, const QColor& colour);
    void drawCircle(QPointF centre, double radius, const QColor& colour);
    void drawPoint(QPointF at, const QColor& colour);
    // Antialiased lines through frame points, `width` pixels wide, solid or dotted. With `roundGlobe`
    // (a flat map) each is also drawn 360 to either side, for a map across the 180° meridian.
    void drawPolylines(const QList<QPolygonF>& lines, const QColor& colour, double width, bool dotted, bool roundGlobe);

    // Every drawing made on the current picture, in order, in frame units (for checking what a command drew).
    struct DrawCall {
        enum class Kind { Line, Circle, Point, Polylines };
        Kind kind;
        QPointF from; // start of a line, centre of a circle, the point itself
        QPointF to;   // end of a line
        double radius = 0;
        QColor colour;
        QList<QPolygonF> lines{}; // the lines of Polylines, with their width (in radius) and style
        bool dotted = false;
        bool roundGlobe = false;
    };
    const QList<DrawCall>& drawCalls() const { return m_drawCalls; }

    // Places a child widget (a marker) centred on a frame position.
    void centreOn(QWidget* child, QPointF frame) const;
    // Frame position of a point given in the surface's widget coordinates.
    QPointF widgetToFrame(QPointF widgetPosition) const;

signals:
    void mouseMoved(QPointF frame, Qt::MouseButtons buttons);
    void mousePressed(QPointF frame, Qt::MouseButton button);
    void doubleClicked();
    // The pointer has left the surface.
    void pointerLeft();
    // Another part of the map is shown, or at another size: frame positions lie elsewhere on the surface.
    void viewChanged();
    // A new picture is shown, whole and at its own size.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool overPicture(QPointF widgetPosition) const;
    // Repaints only the part of the surface that shows the given picture pixels.
    void updatePixels(QRectF pixels);
    // Draws one drawing onto the picture.
    void paint(const DrawCall& call);
    QPen linePen(const QColor& colour) const;
    QPointF zoomPoint(QPointF pointer) const;
    // How far the pointer moves with the left button held before the map moves with it.
    static constexpr double DragStart = 3;
    // The picture made again: the bare picture, the underlay, every drawing.
    void compose();
    // The bare picture drawn again for the viewport and the screen, then composed.
    void render();
    void fitToDisplay();

    Renderer m_renderer;
    std::optional<QPointF> m_zoomCentre;
    std::optional<QPointF> m_dragFrom; // where the left button was pressed or the map last moved to
    bool m_dragging = false;
    MapViewport m_viewport;
    QImage m_bare;  // the picture as it was put on the surface, for the part shown
    QImage m_image; // the picture with everything drawn on it
    Underlay m_underlay;
    double m_left = MapFrame::WorldLeft;
    double m_top = MapFrame::WorldTop;
    double m_width = MapFrame::WorldWidth;
    double m_height = MapFrame::WorldHeight;
    QList<DrawCall> m_drawCalls;
};
