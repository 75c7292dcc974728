#pragma once

#include "map/map_frame.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QList>

// The map surface (Picture1): a picture with a user coordinate frame that keeps everything drawn on it.
// It sizes itself to its picture (plus its sunken border) and reports the pointer in frame units.
class MapSurface : public QFrame {
    Q_OBJECT
public:
    explicit MapSurface(QWidget* parent = nullptr);

    // Puts a picture on the surface; what was drawn before disappears with the old picture.
    void setPicture(const QImage& picture);
    const QImage& image() const { return m_image; }

    // The user coordinate frame, applied in the order height, width, top, left.
    void setScale(double left, double top, double width, double height);
    MapFrame frame() const;

    // Persistent drawing in frame units. A circle's radius is measured along the frame's x axis.
    void drawLine(QPointF from, QPointF to, const QColor& colour);
    void drawCircle(QPointF centre, double radius, const QColor& colour);
    void drawPoint(QPointF at, const QColor& colour);

    // Every drawing made on the current picture, in order, in frame units (for checking what a command drew).
    struct DrawCall {
        enum class Kind { Line, Circle, Point };
        Kind kind;
        QPointF from; // start of a line, centre of a circle, the point itself
        QPointF to;   // end of a line
        double radius = 0;
        QColor colour;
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool overPicture(QPointF widgetPosition) const;
    // Repaints only the part of the surface that shows the given picture pixels.
    void updatePixels(QRectF pixels);

    QImage m_image;
    double m_left = MapFrame::WorldLeft;
    double m_top = MapFrame::WorldTop;
    double m_width = MapFrame::WorldWidth;
    double m_height = MapFrame::WorldHeight;
    QList<DrawCall> m_drawCalls;
};
