#include "map/world_map_painter.h"

#include "geo/great_circle.h"
#include "map/map_drawings.h"
#include "map/world_lines.h"

#include <QFont>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace worldmappainter {
namespace {

// Around the world where the room is wider or higher than the map.
const QColor Outside(0xf4, 0xf2, 0xec);

// Pen widths and the names' look, in logical pixels, as the built-in picture has them.
constexpr double CoastWidth = 0.6;
constexpr double BorderWidth = 0.5;
constexpr double GridOpacity = 0.45;
constexpr double LabelOpacity = 0.8;
constexpr int LabelPixels = 8;
constexpr double LabelRight = 3; // from the field's left grid line to the name
constexpr double LabelDown = 9;  // from the field's top grid line to the name's baseline
// The Maidenhead fields: 18 x 18, 20° of longitude and 10° of latitude.
constexpr int Fields = 18;
constexpr double FieldLongitude = 20;
constexpr double FieldLatitude = 10;

// Logical pixel positions of places on the drawn part of the plate carrée.
class Placement {
public:
    Placement(QSize size, const QRectF& area)
        : m_area(area), m_xScale(size.width() / area.width()), m_yScale(size.height() / area.height())
    {}
    double x(double longitude) const { return (360 + longitude - m_area.left()) * m_xScale; }
    double y(double latitude) const { return (180 - latitude - m_area.top()) * m_yScale; }
    QPointF at(const geo::LatLon& p) const { return {x(p.longitude), y(p.latitude)}; }

private:
    QRectF m_area;
    double m_xScale;
    double m_yScale;
};

QPainterPath openLines(const std::vector<WorldLines::Line>& lines, const Placement& place)
{
    QPainterPath path;
    for (const WorldLines::Line& line : lines) {
        // The lines are drawn on the sphere: where one crosses the 180° meridian it is cut there.
        for (const std::vector<geo::LatLon>& piece : geo::splitAtAntimeridian(line)) {
            if (piece.size() < 2)
                continue;
            path.moveTo(place.at(piece.front()));
            for (std::size_t i = 1; i < piece.size(); ++i)
                path.lineTo(place.at(piece[i]));
        }
    }
    return path;
}

// A grid line's logical position: the left (upper) edge of the device pixel that holds the boundary,
// so that the line covers whole device pixels and the pixel under it is that of the boundary.
double onDevicePixel(double logical, qreal ratio) { return std::floor(logical * ratio) / ratio; }

} // namespace

QImage draw(QSize size, qreal devicePixelRatio, const QRectF& area)
{
    const QSize pixels(static_cast<int>(std::lround(size.width() * devicePixelRatio)),
                       static_cast<int>(std::lround(size.height() * devicePixelRatio)));
    QImage picture(pixels, QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Outside);
    if (picture.isNull())
        return picture;
    const Placement place(size, area);
    const WorldLines& lines = mapdrawings::builtInWorldLines();

    // The world; beyond its edges (a map smaller than the room it has) is neither land nor sea.
    QPainter painter(&picture);
    const QRectF world = QRectF(QPointF(place.x(-180), place.y(90)), QPointF(place.x(180), place.y(-90)))
                             .intersected(QRectF(QPointF(0, 0), QSizeF(size)));
    painter.fillRect(world, mapdrawings::Sea);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(world);

    // Land: the rings are cut at the 180° meridian and filled with the odd-even rule.
    QPainterPath land;
    land.setFillRule(Qt::OddEvenFill);
    for (const WorldLines::Line& ring : lines.land) {
        QPolygonF polygon;
        polygon.reserve(qsizetype(ring.size()));
        for (const geo::LatLon& p : ring)
            polygon << place.at(p);
        land.addPolygon(polygon);
    }
    painter.fillPath(land, mapdrawings::Land);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mapdrawings::Border, BorderWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(openLines(lines.borders, place));
    painter.setPen(QPen(mapdrawings::Coast, CoastWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(openLines(lines.coastlines, place));

    // The field grid, one logical pixel wide on whole device pixels, without antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(GridOpacity);
    const double width = size.width(), height = size.height();
    const qreal ratio = devicePixelRatio;
    for (int i = 1; i < Fields; ++i) {
        const double x = onDevicePixel(place.x(-180 + FieldLongitude * i), ratio);
        const double y = onDevicePixel(place.y(-90 + FieldLatitude * i), ratio);
        if (x >= 0 && x < width)
            painter.fillRect(QRectF(x, 0, 1, height), mapdrawings::Grid);
        if (y >= 0 && y < height)
            painter.fillRect(QRectF(0, y, width, 1), mapdrawings::Grid);
    }

    // The field names in the upper left corner of each field.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(LabelPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setOpacity(LabelOpacity);
    painter.setPen(mapdrawings::Label);
    const QRectF visible(-3 * LabelPixels, -LabelPixels, width + 3 * LabelPixels, height + 2 * LabelPixels);
    for (int f = 0; f < Fields; ++f) {
        const double x = onDevicePixel(place.x(-180 + FieldLongitude * f), ratio) + LabelRight;
        for (int g = 0; g < Fields; ++g) {
            const double top = onDevicePixel(place.y(-90 + FieldLatitude * (g + 1)), ratio);
            const QPointF baseline(x, top + LabelDown);
            if (!visible.contains(baseline))
                continue;
            const QString name = QString(QChar(u'A' + f)) + QChar(u'A' + g);
            painter.drawText(baseline, name);
        }
    }
    return picture;
}

QImage view(const QImage& builtIn, const QRectF& view, QSize size, qreal devicePixelRatio)
{
    if (view == QRectF(0, 0, Width, Height) && size == QSize(Width, Height))
        return naturalSize(devicePixelRatio, builtIn);
    const QRectF whole = wholeWorld();
    const double x = whole.width() / Width, y = whole.height() / Height;
    return draw(
        size, devicePixelRatio,
        QRectF(whole.left() + view.left() * x, whole.top() + view.top() * y, view.width() * x, view.height() * y));
}

QImage naturalSize(qreal devicePixelRatio, const QImage& builtIn)
{
    if (devicePixelRatio == 1.0 || devicePixelRatio <= 0)
        return builtIn;
    static QMutex lock;
    static QImage kept;
    const QMutexLocker locked(&lock);
    if (kept.isNull() || kept.devicePixelRatio() != devicePixelRatio)
        kept = draw(QSize(Width, Height), devicePixelRatio);
    return kept;
}

} // namespace worldmappainter
