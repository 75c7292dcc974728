#include "map/world_map_painter.h"

#include "geo/great_circle.h"
#include "map/area_fill.h"
#include "map/map_drawings.h"
#include "map/world_lines.h"

#include <QFont>
#include <QGlyphRun>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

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
// The squares within the fields: 10 x 10, 2° of longitude and 1° of latitude. On a map zoomed in far
// enough their lines are drawn, fainter than the fields', and, further in, their names ("JO20").
constexpr int Squares = 10;
constexpr double SquareLongitude = 2;
constexpr double SquareLatitude = 1;
constexpr double SquareLinesFrom = 24; // a square's width in logical pixels from which its lines show
constexpr double SquareNamesFrom = 56; // and from which its name shows
constexpr double SquareGridOpacity = 0.22;
constexpr double SquareNameOpacity = 0.6;
// The longest piece of a grid line filled at once, in device pixels: QPainter hands a fill of more than
// about a hundred rows to its thread pool, which for a line one pixel wide costs twenty times the line.
constexpr double GridPieceRows = 80;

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

// A line of the map as longitude and latitude, with the rectangle it lies in.
struct Piece {
    std::vector<geo::LatLon> points;
    QRectF bounds; // longitude, latitude
};

Piece pieceOf(std::vector<geo::LatLon> points)
{
    double west = 180, east = -180, south = 90, north = -90;
    for (const geo::LatLon& p : points) {
        west = std::min(west, p.longitude);
        east = std::max(east, p.longitude);
        south = std::min(south, p.latitude);
        north = std::max(north, p.latitude);
    }
    return {std::move(points), QRectF(QPointF(west, south), QPointF(east, north))};
}

// The program's lines ready for the flat map, made once: the open lines cut where they cross the 180°
// meridian (they are drawn on the sphere), every line with its rectangle.
struct FlatLines {
    std::vector<Piece> land, coastlines, borders;
};

const FlatLines& flatLines()
{
    static const FlatLines Lines = [] {
        const WorldLines& lines = mapdrawings::builtInWorldLines();
        FlatLines flat;
        for (const WorldLines::Line& ring : lines.land)
            flat.land.push_back(pieceOf(ring));
        auto cut = [](const std::vector<WorldLines::Line>& open, std::vector<Piece>& into) {
            for (const WorldLines::Line& line : open)
                for (std::vector<geo::LatLon>& piece : geo::splitAtAntimeridian(line))
                    if (piece.size() >= 2)
                        into.push_back(pieceOf(std::move(piece)));
        };
        cut(lines.coastlines, flat.coastlines);
        cut(lines.borders, flat.borders);
        return flat;
    }();
    return Lines;
}

// The points of `piece` where the map places them, in logical pixels times `scale`.
QPolygonF projected(const Piece& piece, const Placement& place, qreal scale)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(piece.points.size()));
    for (const geo::LatLon& p : piece.points)
        polygon << place.at(p) * scale;
    return polygon;
}

// The pieces that reach into `visible` (longitude, latitude) as a path on the map; what lies wholly
// outside the part drawn is left out.
QPainterPath pathOf(const std::vector<Piece>& pieces, const QRectF& visible, const Placement& place)
{
    QPainterPath path;
    for (const Piece& piece : pieces) {
        if (!piece.bounds.adjusted(-0.01, -0.01, 0.01, 0.01).intersects(visible))
            continue;
        const QPolygonF polygon = projected(piece, place, 1);
        path.moveTo(polygon.first());
        for (qsizetype i = 1; i < polygon.size(); ++i)
            path.lineTo(polygon.at(i));
    }
    return path;
}

// The rings that reach into `visible` (longitude, latitude) in the picture's own pixels.
std::vector<QPolygonF> ringsOf(const std::vector<Piece>& pieces, const QRectF& visible, const Placement& place,
                               qreal ratio)
{
    std::vector<QPolygonF> rings;
    for (const Piece& piece : pieces) {
        if (!piece.bounds.adjusted(-0.01, -0.01, 0.01, 0.01).intersects(visible))
            continue;
        rings.push_back(projected(piece, place, ratio));
    }
    return rings;
}

// The glyphs of a name laid out in the names' font, placed from the start of its baseline.
std::vector<QGlyphRun> laidOutName(const QString& name)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(LabelPixels);
    font.setBold(true);
    QTextLayout layout(name, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<QGlyphRun> runs;
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= line.ascent();
        run.setPositions(positions);
        runs.push_back(run);
    }
    return runs;
}

// The field names ("AA" to "RR", field f across and g up at f * Fields + g) laid out once in their font:
// the glyphs of each, placed from the start of its baseline.
const std::vector<std::vector<QGlyphRun>>& fieldNames()
{
    static const std::vector<std::vector<QGlyphRun>> Names = [] {
        std::vector<std::vector<QGlyphRun>> names;
        for (int f = 0; f < Fields; ++f) {
            for (int g = 0; g < Fields; ++g)
                names.push_back(laidOutName(QString(QChar(u'A' + f)) + QChar(u'A' + g)));
        }
        return names;
    }();
    return Names;
}

// The name of the square `index` (across * 180 + up, each counted in squares from the south-west
// corner of field AA), laid out the first time a map shows it and kept.
std::vector<QGlyphRun> squareName(int index)
{
    static QMutex lock;
    static std::unordered_map<int, std::vector<QGlyphRun>> kept;
    const QMutexLocker locked(&lock);
    auto found = kept.find(index);
    if (found == kept.end()) {
        const int across = index / (Fields * Squares), up = index % (Fields * Squares);
        const QString name = QString(QChar(u'A' + across / Squares)) + QChar(u'A' + up / Squares) +
                             QChar(u'0' + across % Squares) + QChar(u'0' + up % Squares);
        found = kept.emplace(index, laidOutName(name)).first;
    }
    return found->second;
}

// Glyphs gathered for one run a font, for names too many to gather run by run.
class GlyphGathering {
public:
    void add(const QGlyphRun& run, QPointF baseline)
    {
        auto same =
            std::find_if(m_fonts.begin(), m_fonts.end(), [&](const Gathered& g) { return g.font == run.rawFont(); });
        if (same == m_fonts.end())
            same = m_fonts.insert(m_fonts.end(), Gathered{run.rawFont(), {}, {}});
        same->glyphs.append(run.glyphIndexes());
        for (const QPointF& p : run.positions())
            same->positions.append(p + baseline);
    }
    void draw(QPainter& painter) const
    {
        for (const Gathered& gathered : m_fonts) {
            QGlyphRun run;
            run.setRawFont(gathered.font);
            run.setGlyphIndexes(gathered.glyphs);
            run.setPositions(gathered.positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
    }

private:
    struct Gathered {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Gathered> m_fonts;
};

// Adds the glyphs of `run` with their baseline starting at `baseline` to the runs of `into`, one run
// for each font.
void addGlyphs(std::vector<QGlyphRun>& into, const QGlyphRun& run, QPointF baseline)
{
    auto same =
        std::find_if(into.begin(), into.end(), [&](const QGlyphRun& r) { return r.rawFont() == run.rawFont(); });
    if (same == into.end()) {
        QGlyphRun empty;
        empty.setRawFont(run.rawFont());
        same = into.insert(into.end(), empty);
    }
    QList<quint32> glyphs = same->glyphIndexes();
    QList<QPointF> positions = same->positions();
    glyphs.append(run.glyphIndexes());
    for (const QPointF& p : run.positions())
        positions.append(p + baseline);
    same->setGlyphIndexes(glyphs);
    same->setPositions(positions);
}

// The coastline's pen for a screen of `ratio`. A pen of little more than one device pixel goes through
// QPainter's full stroker, which for the world's coasts costs fifty times a pen of one pixel or less
// (at 200 %, a tenth of a second for each new size of a full-screen map): such a pen is drawn one
// device pixel wide instead, a fifth narrower at most.
double coastWidth(qreal ratio)
{
    const double pixels = CoastWidth * ratio;
    return pixels > 1 && pixels <= 1.25 ? 1 / ratio : CoastWidth;
}

// A grid line's logical position: the left (upper) edge of the device pixel that holds the boundary,
// so that the line covers whole device pixels and the pixel under it is that of the boundary.
double onDevicePixel(double logical, qreal ratio) { return std::floor(logical * ratio) / ratio; }

// The squares' lines and names where the map is zoomed in far enough for them (`visible` the part
// shown in longitude and latitude); the fields' own lines and names are drawn apart.
void drawSquares(QPainter& painter, const Placement& place, const QRectF& visible, QSize size, qreal ratio)
{
    const double squareWidth = place.x(SquareLongitude) - place.x(0);
    if (squareWidth < SquareLinesFrom)
        return;
    const double width = size.width(), height = size.height();
    const int firstAcross = std::max(0, int(std::floor((visible.left() + 180) / SquareLongitude)));
    const int lastAcross = std::min(Fields * Squares - 1, int(std::floor((visible.right() + 180) / SquareLongitude)));
    const int firstUp = std::max(0, int(std::floor((visible.top() + 90) / SquareLatitude)));
    const int lastUp = std::min(Fields * Squares - 1, int(std::floor((visible.bottom() + 90) / SquareLatitude)));

    QColor grid = mapdrawings::Grid;
    grid.setAlphaF(float(SquareGridOpacity));
    const double piece = GridPieceRows / ratio;
    for (int across = firstAcross; across <= lastAcross; ++across) {
        const double x = onDevicePixel(place.x(-180 + SquareLongitude * across), ratio);
        if (across % Squares != 0 && x >= 0 && x < width)
            for (double top = 0; top < height; top += piece)
                painter.fillRect(QRectF(x, top, 1, std::min(piece, height - top)), grid);
    }
    for (int up = firstUp; up <= lastUp; ++up) {
        const double y = onDevicePixel(place.y(-90 + SquareLatitude * up), ratio);
        if (up % Squares != 0 && y >= 0 && y < height)
            painter.fillRect(QRectF(0, y, width, 1), grid);
    }
    if (squareWidth < SquareNamesFrom)
        return;
    // Each name in the upper left corner of its square; the square in a field's corner has the
    // field's name there.
    QColor label = mapdrawings::Label;
    label.setAlphaF(float(SquareNameOpacity));
    painter.setPen(label);
    const QRectF nameRoom(-5 * LabelPixels, -LabelPixels, width + 5 * LabelPixels, height + 2 * LabelPixels);
    GlyphGathering names;
    for (int across = firstAcross; across <= lastAcross; ++across) {
        const double x = onDevicePixel(place.x(-180 + SquareLongitude * across), ratio) + LabelRight;
        for (int up = firstUp; up <= lastUp; ++up) {
            if (across % Squares == 0 && up % Squares == Squares - 1)
                continue;
            const double top = onDevicePixel(place.y(-90 + SquareLatitude * (up + 1)), ratio);
            const QPointF baseline(x, top + LabelDown);
            if (!nameRoom.contains(baseline))
                continue;
            for (const QGlyphRun& run : squareName(across * Fields * Squares + up))
                names.add(run, baseline);
        }
    }
    names.draw(painter);
}

} // namespace

QImage draw(QSize size, qreal devicePixelRatio, const QRectF& area)
{
    const QSize pixels(static_cast<int>(std::lround(size.width() * devicePixelRatio)),
                       static_cast<int>(std::lround(size.height() * devicePixelRatio)));
    QImage picture(pixels, QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatio);
    if (picture.isNull())
        return picture;
    const qreal ratio = devicePixelRatio;
    const Placement place(size, area);
    const FlatLines& lines = flatLines();
    // The part drawn in longitude and latitude, a degree wider for the pens.
    const QRectF visible(QPointF(area.left() - 360 - 1, 180 - area.bottom() - 1),
                         QPointF(area.right() - 360 + 1, 180 - area.top() + 1));

    // The world; beyond its edges (a map smaller than the room it has) is neither land nor sea.
    const QRectF world = QRectF(QPointF(place.x(-180), place.y(90)), QPointF(place.x(180), place.y(-90)))
                             .intersected(QRectF(QPointF(0, 0), QSizeF(size)));
    // Land: the rings are cut at the 180° meridian and filled with the odd-even rule, on the sea, which
    // covers the world's pixels as QPainter would fill them (edges rounded to the nearest pixel).
    const QRect sea(QPoint(qRound(world.left() * ratio), qRound(world.top() * ratio)),
                    QPoint(qRound(world.right() * ratio) - 1, qRound(world.bottom() * ratio) - 1));
    areafill::fillOddEven(picture, ringsOf(lines.land, visible, place, ratio), mapdrawings::Land.rgb(),
                          areafill::Ground{sea, mapdrawings::Sea.rgb(), Outside.rgb()});

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(world);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mapdrawings::Border, BorderWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(pathOf(lines.borders, visible, place));
    painter.setPen(QPen(mapdrawings::Coast, coastWidth(devicePixelRatio), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(pathOf(lines.coastlines, visible, place));

    // The field grid, one logical pixel wide on whole device pixels, without antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor grid = mapdrawings::Grid;
    grid.setAlphaF(float(GridOpacity));
    const double width = size.width(), height = size.height();
    const double piece = GridPieceRows / ratio; // down the map in short pieces
    for (int i = 1; i < Fields; ++i) {
        const double x = onDevicePixel(place.x(-180 + FieldLongitude * i), ratio);
        const double y = onDevicePixel(place.y(-90 + FieldLatitude * i), ratio);
        if (x >= 0 && x < width)
            for (double top = 0; top < height; top += piece)
                painter.fillRect(QRectF(x, top, 1, std::min(piece, height - top)), grid);
        if (y >= 0 && y < height)
            painter.fillRect(QRectF(0, y, width, 1), grid);
    }

    drawSquares(painter, place, visible, size, ratio);

    // The field names in the upper left corner of each field, all in one run of glyphs per font.
    QColor label = mapdrawings::Label;
    label.setAlphaF(float(LabelOpacity));
    painter.setPen(label);
    std::vector<QGlyphRun> names;
    const QRectF nameRoom(-3 * LabelPixels, -LabelPixels, width + 3 * LabelPixels, height + 2 * LabelPixels);
    const std::vector<std::vector<QGlyphRun>>& laidOut = fieldNames();
    for (int f = 0; f < Fields; ++f) {
        const double x = onDevicePixel(place.x(-180 + FieldLongitude * f), ratio) + LabelRight;
        for (int g = 0; g < Fields; ++g) {
            const double top = onDevicePixel(place.y(-90 + FieldLatitude * (g + 1)), ratio);
            const QPointF baseline(x, top + LabelDown);
            if (!nameRoom.contains(baseline))
                continue;
            for (const QGlyphRun& run : laidOut[std::size_t(f) * Fields + std::size_t(g)])
                addGlyphs(names, run, baseline);
        }
    }
    for (const QGlyphRun& run : names)
        painter.drawGlyphRun(QPointF(0, 0), run);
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
