#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

// Text with a light halo around its letters, readable over land, sea and lines alike. A map draws the
// same few dozen labels again at every zoom step and resize, and stroking the letters' outlines for the
// halo is slow, so each text is drawn once into a picture of its own for a font, colours and pixel ratio
// and kept; the baseline falls on a whole pixel of the device.
namespace halotext {

// Draws `text` with its baseline starting at `baseline` (logical coordinates of a painter without a
// transform of its own).
void draw(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& halo,
          const QColor& ink);

} // namespace halotext
