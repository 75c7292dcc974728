#include "map/map_frame.h"

namespace {
// A picture without pixels or a frame without extent maps everything to its origin instead of dividing by 0.
double ratio(double numerator, double denominator) { return denominator == 0 ? 0 : numerator / denominator; }
} // namespace

QPointF MapFrame::toFrame(QPointF pixel) const
{
    return {m_left + pixel.x() * ratio(m_width, m_pixels.width()),
            m_top + pixel.y() * ratio(m_height, m_pixels.height())};
}

QPointF MapFrame::toPixel(QPointF frame) const
{
    return {(frame.x() - m_left) * ratio(m_pixels.width(), m_width),
            (frame.y() - m_top) * ratio(m_pixels.height(), m_height)};
}

double MapFrame::xLengthToPixels(double frameLength) const { return frameLength * ratio(m_pixels.width(), m_width); }

double MapFrame::pixelsToXLength(double pixels) const { return pixels * ratio(m_width, m_pixels.width()); }

double MapFrame::pixelsToYLength(double pixels) const { return pixels * ratio(m_height, m_pixels.height()); }
