#include "map/map_drawings.h"

#include "map/azimuthal_land.h"
#include "map/halo_text.h"
#include "map/map_readout.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace mapdrawings {
namespace {

constexpr double Degree = std::numbers::pi / 180;

const QColor Outside(0xf4, 0xf2, 0xec);      // around the azimuthal map's disc
const QColor Night(8, 16, 56);               // what the dark side is shaded toward
const QColor TerminatorColour(214, 120, 20); // the line between day and night
// How far the terminator drawn may lie from the exact line, in logical pixels: a tenth of one.
constexpr double TerminatorTolerance = 0.1;
const QColor SunFill(255, 214, 0);
const QColor SunOutline(190, 100, 0);

constexpr double NightShade = 0.45;    // how far night is shaded toward Night
constexpr double TwilightShade = 0.22; // civil twilight
constexpr double EdgeDegrees = 0.6;    // the shading's soft edges, in degrees of the sun's elevation

// One channel shaded toward the night colour.
int shaded(int channel, int toward, double amount)
{
    return static_cast<int>(std::lround(channel + (toward - channel) * amount));
}

// How far a place is shaded, from the sine of the sun's elevation there: soft steps at sunset and at
// the end of civil twilight. Within 11° of the horizon the elevation is taken as its sine in radians
// (off by less than 0.012° at 6°, a thousandth of a pixel); beyond, it is broad day or deep night.
// Above DayFrom (the sine of the elevation) a place is in the day, below NightTo in the whole night.
constexpr double DayFrom = (geo::SunriseElevation + EdgeDegrees / 2) * Degree;
constexpr double NightTo = (geo::CivilTwilightElevation - EdgeDegrees / 2) * Degree;

double shadeFor(double sinElevation)
{
    if (sinElevation >= DayFrom)
        return 0;
    if (sinElevation <= NightTo)
        return NightShade;
    const double elevation = sinElevation / Degree;
    auto step = [](double below, double edge) { return std::clamp((edge - below) / EdgeDegrees + 0.5, 0.0, 1.0); };
    return TwilightShade * step(elevation, geo::SunriseElevation) +
           (NightShade - TwilightShade) * step(elevation, geo::CivilTwilightElevation);
}

// The place of every pixel of the azimuthal map as a unit vector, made once for a home and kept for
// the next drawing (the greyline's minute, the next map change). Pixels off the disc have length 0.
struct AzimuthalGrid {
    geo::LatLon home{1000, 1000};
    std::vector<float> x, y, z;
};

const AzimuthalGrid& gridFor(geo::LatLon home)
{
    using namespace azimuthalmap;
    static AzimuthalGrid grid;
    if (grid.home.latitude == home.latitude && grid.home.longitude == home.longitude)
        return grid;
    const std::size_t count = std::size_t(Width) * std::size_t(Height);
    grid.x.assign(count, 0);
    grid.y.assign(count, 0);
    grid.z.assign(count, 0);
    // The centre and the directions east and north there, as the projection has them.
    const geo::Vector3 c = geo::unitVector(home);
    const double phi = home.latitude * Degree, lambda = home.longitude * Degree;
    const geo::Vector3 east{-std::sin(lambda), std::cos(lambda), 0};
    const geo::Vector3 north{-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
    // sin and cos of the angle from the centre, by distance in sixteenths of a pixel.
    constexpr int Steps = 16;
    const int entries = static_cast<int>(RimPixels * Steps) + 2;
    std::vector<double> sines(static_cast<std::size_t>(entries)), cosines(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const double angle = std::min(1.0, i / (RimPixels * Steps)) * std::numbers::pi;
        sines[std::size_t(i)] = std::sin(angle);
        cosines[std::size_t(i)] = std::cos(angle);
    }
    for (int py = 0; py < Height; ++py) {
        const double up = CentreY - py - 0.5;
        for (int px = 0; px < Width; ++px) {
            const double right = px + 0.5 - CentreX;
            const double rho = std::hypot(right, up);
            if (rho > RimPixels)
                continue;
            const double at = rho * Steps;
            const auto i = static_cast<std::size_t>(at);
            const double f = at - static_cast<double>(i);
            const double sinC = sines[i] + f * (sines[i + 1] - sines[i]);
            const double cosC = cosines[i] + f * (cosines[i + 1] - cosines[i]);
            const double a = rho > 0 ? sinC * right / rho : 0, b = rho > 0 ? sinC * up / rho : 0;
            const std::size_t k = std::size_t(py) * std::size_t(Width) + std::size_t(px);
            grid.x[k] = static_cast<float>(c.x * cosC + east.x * a + north.x * b);
            grid.y[k] = static_cast<float>(c.y * cosC + east.y * a + north.y * b);
            grid.z[k] = static_cast<float>(c.z * cosC + east.z * a + north.z * b);
        }
    }
    grid.home = home;
    return grid;
}

// The place of each pixel of a picture of the azimuthal map around `home` as a unit vector, for any part
// of the map at any size: `pixels` is the picture's frame (kilometres over the picture's own pixels).
// `each(x, y, v)` is called for each pixel on the disc, the rows shared among a few threads (a
// full-screen map has two million pixels); it may write to the picture's row y only.
template <typename Each> void forEachDiscPixel(const MapFrame& pixels, geo::LatLon home, const Each& each)
{
    const geo::Vector3 c = geo::unitVector(home);
    const double phi = home.latitude * Degree, lambda = home.longitude * Degree;
    const geo::Vector3 east{-std::sin(lambda), std::cos(lambda), 0};
    const geo::Vector3 north{-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
    // sin and cos of the angle from the centre in 8192 steps to the rim, between which they are taken
    // as straight (off by less than a metre on the ground).
    constexpr int Steps = 8192;
    static const auto Table = [] {
        std::vector<std::pair<double, double>> table(Steps + 2);
        for (int i = 0; i < Steps + 2; ++i) {
            const double angle = std::min(1.0, double(i) / Steps) * std::numbers::pi;
            table[std::size_t(i)] = {std::sin(angle), std::cos(angle)};
        }
        return table;
    }();
    const double rim = geo::AzimuthalEquidistant::rimKm();
    const double toStep = Steps / rim;
    const double rimSquared = rim * rim;
    const int width = pixels.pixels().width(), height = pixels.pixels().height();
    const double xStep = pixels.width() / width, yStep = pixels.height() / height;
    auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const double up = -(pixels.top() + (y + 0.5) * yStep);
            for (int x = 0; x < width; ++x) {
                const double right = pixels.left() + (x + 0.5) * xStep;
                const double rhoSquared = right * right + up * up;
                if (rhoSquared > rimSquared)
                    continue;
                const double rho = std::sqrt(rhoSquared);
                const double at = rho * toStep;
                const auto i = static_cast<std::size_t>(at);
                const double f = at - static_cast<double>(i);
                const auto& [sin0, cos0] = Table[i];
                const auto& [sin1, cos1] = Table[i + 1];
                const double sinC = sin0 + f * (sin1 - sin0), cosC = cos0 + f * (cos1 - cos0);
                const double along = rho > 0 ? sinC / rho : 0;
                const double a = along * right, b = along * up;
                each(x, y,
                     geo::Vector3{c.x * cosC + east.x * a + north.x * b, c.y * cosC + east.y * a + north.y * b,
                                  c.z * cosC + east.z * a + north.z * b});
            }
        }
    };
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    if (threads == 1 || std::size_t(width) * std::size_t(height) < 200000) {
        rows(0, height);
        return;
    }
    std::vector<std::thread> workers;
    const int band = (height + threads - 1) / threads;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(rows, std::min(height, t * band), std::min(height, (t + 1) * band));
    rows(0, std::min(height, band));
    for (std::thread& worker : workers)
        worker.join();
}

void shadePixel(QRgb& pixel, double amount)
{
    if (amount <= 0)
        return;
    pixel = qRgb(shaded(qRed(pixel), Night.red(), amount), shaded(qGreen(pixel), Night.green(), amount),
                 shaded(qBlue(pixel), Night.blue(), amount));
}

// Shades the pixels of one picture. Neighbouring pixels of a map mostly share their colour and their
// shading (the whole night's), so the last colour shaded is kept with its result.
class Shading {
public:
    void apply(QRgb& pixel, double sinElevation)
    {
        if (sinElevation >= DayFrom)
            return;
        const double amount = shadeFor(sinElevation);
        if (pixel != m_in || amount != m_amount) {
            m_in = pixel;
            m_amount = amount;
            m_out = pixel;
            shadePixel(m_out, amount);
        }
        pixel = m_out;
    }

private:
    QRgb m_in = 0;
    double m_amount = -1;
    QRgb m_out = 0;
};

// Text with a light halo, readable over land, sea and lines alike.
void haloText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font)
{
    halotext::draw(painter, baseline, text, font, QColor(255, 255, 255, 210), Label);
}

QFont labelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString degreesText(double value, char positive, char negative)
{
    return QString::number(std::abs(value), 'f', 1) + QChar(0x00B0) + QLatin1Char(' ') +
           QLatin1Char(value < 0 ? negative : positive);
}

// A text of the map with its halo: where its baseline starts, and in which font.
struct HaloLabel {
    QPointF baseline;
    QString text;
    QFont font;
};

// The azimuthal map's legend in the corners of a picture of `size`: what the map is, its centre, the
// rings, and bottom right where the rim is.
std::vector<HaloLabel> azimuthalLegend(geo::LatLon home, const QString& homeName, QSizeF size, const QFont& small)
{
    const QFontMetricsF metrics(small);
    std::vector<HaloLabel> legend;
    legend.push_back({QPointF(10, 20), QStringLiteral("Azimuthal equidistant map"), labelFont(12, true)});
    legend.push_back({QPointF(10, 36), QStringLiteral("Centre: ") + homeName, small});
    legend.push_back({QPointF(10, 50),
                      QStringLiteral("Home ") + degreesText(home.latitude, 'N', 'S') + QStringLiteral(", ") +
                          degreesText(home.longitude, 'E', 'W'),
                      small});
    legend.push_back({QPointF(10, 64), QStringLiteral("Rings every 2 500 km"), small});
    const geo::LatLon antipode{-home.latitude, std::remainder(home.longitude + 180, 360.0)};
    const QString rim = QStringLiteral("Rim: the antipode");
    const QString where =
        degreesText(antipode.latitude, 'N', 'S') + QStringLiteral(", ") + degreesText(antipode.longitude, 'E', 'W');
    legend.push_back({QPointF(size.width() - 10 - metrics.horizontalAdvance(rim), size.height() - 26), rim, small});
    legend.push_back({QPointF(size.width() - 10 - metrics.horizontalAdvance(where), size.height() - 12), where, small});
    return legend;
}

void drawLabels(QPainter& painter, const std::vector<HaloLabel>& labels)
{
    for (const HaloLabel& label : labels)
        haloText(painter, label.baseline, label.text, label.font);
}

// The parts of a line that come near `shown` (a coastline crosses many bands of a picture): each run of
// its segments that reaches `shown` drawn as a line of its own. Where a run ends, the line lies outside
// `shown`, which reaches beyond what is drawn by more than the line's width.
void drawPolylineNear(QPainter& painter, const QPolygonF& line, const QRectF& shown)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF& a = line[i];
        const QPointF& b = line[i + 1];
        const bool near = std::max(a.x(), b.x()) >= shown.left() && std::min(a.x(), b.x()) <= shown.right() &&
                          std::max(a.y(), b.y()) >= shown.top() && std::min(a.y(), b.y()) <= shown.bottom();
        if (near && start < 0) {
            start = i;
        } else if (!near && start >= 0) {
            painter.drawPolyline(line.constData() + start, static_cast<int>(i - start + 1));
            start = -1;
        }
    }
    if (start >= 0)
        painter.drawPolyline(line.constData() + start, static_cast<int>(line.size() - start));
}

// The part of `line` within `shown` (Liang and Barsky's clipping); none if it misses.
std::optional<QLineF> lineWithin(const QLineF& line, const QRectF& shown)
{
    const QPointF d = line.p2() - line.p1();
    double from = 0, to = 1;
    const std::pair<double, double> edges[4] = {{-d.x(), line.p1().x() - shown.left()},
                                                {d.x(), shown.right() - line.p1().x()},
                                                {-d.y(), line.p1().y() - shown.top()},
                                                {d.y(), shown.bottom() - line.p1().y()}};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
        } else if (p < 0) {
            from = std::max(from, q / p);
        } else {
            to = std::min(to, q / p);
        }
    }
    if (from > to)
        return std::nullopt;
    if (from == 0 && to == 1)
        return line;
    return QLineF(line.p1() + d * from, line.p1() + d * to);
}

// The arcs of the circle around `centre` that lie within the rows of `shown` (one or two, the sides of
// the circle, or one round its top or bottom), drawn with the painter's pen. The arcs reach a little
// beyond `shown`, whose edges lie outside what is drawn.
void drawCircleWithin(QPainter& painter, QPointF centre, double radius, const QRectF& shown)
{
    if (radius <= 0 || centre.x() + radius < shown.left() || centre.x() - radius > shown.right())
        return;
    // The angles (counter-clockwise from east, as QPainter counts them) whose sine lies in [low, high].
    const double low = (centre.y() - shown.bottom()) / radius, high = (centre.y() - shown.top()) / radius;
    if (low > 1 || high < -1)
        return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    auto arc = [&](double from, double to) {
        // In sixteenths of a degree, rounded outward.
        const auto start = static_cast<int>(std::floor(from / Degree * 16));
        const auto end = static_cast<int>(std::ceil(to / Degree * 16));
        painter.drawArc(box, start, end - start);
    };
    const double a = std::asin(std::max(low, -1.0)), b = std::asin(std::min(high, 1.0));
    if (low <= -1 && high >= 1)
        painter.drawEllipse(centre, radius, radius);
    else if (high >= 1)
        arc(a, std::numbers::pi - a); // round the top
    else if (low <= -1)
        arc(std::numbers::pi - b, 2 * std::numbers::pi + b); // round the bottom
    else {
        arc(a, b);                                       // the east side
        arc(std::numbers::pi - b, std::numbers::pi - a); // the west side
    }
}

// The points of `line` that keep it within `tolerance` logical pixels of itself on `frame` (the
// Douglas-Peucker rule): a smooth curve of many short steps loses the points the eye cannot tell, and
// with them most of the work of drawing it with a wide, round-joined pen.
QPolygonF simplified(const QPolygonF& line, const MapFrame& frame, double tolerance)
{
    if (line.size() < 3)
        return line;
    QPolygonF pixels;
    pixels.reserve(line.size());
    for (const QPointF& p : line)
        pixels << frame.toPixel(p);
    std::vector<bool> kept(std::size_t(line.size()), false);
    kept.front() = kept.back() = true;
    std::vector<std::pair<qsizetype, qsizetype>> spans{{0, line.size() - 1}};
    while (!spans.empty()) {
        const auto [from, to] = spans.back();
        spans.pop_back();
        const QPointF a = pixels.at(from), d = pixels.at(to) - a;
        const double length = std::hypot(d.x(), d.y());
        double farthest = 0;
        qsizetype at = -1;
        for (qsizetype i = from + 1; i < to; ++i) {
            const QPointF v = pixels.at(i) - a;
            const double off = length > 0 ? std::abs(v.x() * d.y() - v.y() * d.x()) / length : std::hypot(v.x(), v.y());
            if (off > farthest) {
                farthest = off;
                at = i;
            }
        }
        if (at >= 0 && farthest > tolerance) {
            kept[std::size_t(at)] = true;
            spans.emplace_back(from, at);
            spans.emplace_back(at, to);
        }
    }
    QPolygonF result;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (kept[std::size_t(i)])
            result << line.at(i);
    return result;
}

} // namespace

const WorldLines& builtInWorldLines()
{
    static const WorldLines Lines = [] {
        QFile file(QStringLiteral(":/map/worldlines.bin"));
        if (!file.open(QIODevice::ReadOnly))
            return WorldLines{};
        return parseWorldLines(file.readAll()).value_or(WorldLines{});
    }();
    return Lines;
}

namespace {

// The coastlines and borders of the azimuthal map around a home in frame units, made once for a home
// (a new home, then the zoom steps that follow) and kept; the lines are shared among threads.
struct AzimuthalLines {
    geo::LatLon home{1000, 1000};
    QList<QPolygonF> borders, coasts;
};

const AzimuthalLines& azimuthalLinesFor(geo::LatLon home)
{
    static AzimuthalLines kept;
    if (kept.home.latitude == home.latitude && kept.home.longitude == home.longitude)
        return kept;
    const MapProjection projection = MapProjection::centredOn(home);
    auto project = [&](const std::vector<WorldLines::Line>& lines) {
        // Each line's pieces in a slot of its own, joined in the lines' order; the lines shared among
        // threads like the rows of a picture, a line about as much work as a row of LineWork pixels.
        constexpr int LineWork = 4096;
        std::vector<QList<QPolygonF>> pieces(lines.size());
        azimuthalland::inBands(static_cast<int>(lines.size()), LineWork, [&](int from, int to) {
            for (int i = from; i < to; ++i)
                pieces[std::size_t(i)] = frameLines(lines[std::size_t(i)], projection);
        });
        QList<QPolygonF> all;
        for (QList<QPolygonF>& piece : pieces)
            all.append(std::move(piece));
        return all;
    };
    const WorldLines& lines = builtInWorldLines();
    kept.borders = project(lines.borders);
    kept.coasts = project(lines.coastlines);
    kept.home = home;
    return kept;
}

} // namespace

QList<QPolygonF> frameLines(const std::vector<geo::LatLon>& places, const MapProjection& projection)
{
    QList<QPolygonF> lines;
    if (!projection.isAzimuthal()) {
        for (const std::vector<geo::LatLon>& piece : geo::splitAtAntimeridian(places)) {
            QPolygonF line;
            line.reserve(qsizetype(piece.size()));
            for (const geo::LatLon& p : piece)
                line << projection.toFrame(p);
            lines << line;
        }
        return lines;
    }
    // Near the antipode the map stretches without bound across the direction to it: two neighbours a
    // few kilometres apart may lie on either side of the antipode, at opposite ends of the rim. Such a
    // step leaves the map at the rim and comes back elsewhere; it is not drawn.
    // Long steps (Natural Earth draws a border along a parallel as one) are followed along their great
    // circle, a degree at a time, so that they bend as the map bends them.
    std::vector<geo::LatLon> dense;
    dense.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0 && geo::centralAngle(places[i - 1], places[i]) > 1.0) {
            const std::vector<geo::LatLon> between = geo::greatCirclePoints(places[i - 1], places[i], false, 1.0);
            dense.insert(dense.end(), between.begin() + 1, between.end() - 1);
        }
        dense.push_back(places[i]);
    }
    QPolygonF line;
    geo::LatLon previous{};
    for (const geo::LatLon& p : dense) {
        const QPointF at = projection.toFrame(p);
        if (!line.isEmpty()) {
            const double onMap = std::hypot(at.x() - line.last().x(), at.y() - line.last().y());
            const double onEarth = geo::centralAngle(previous, p) * Degree * geo::earthRadiusKm();
            if (onMap > std::max(1500.0, 3 * onEarth)) {
                lines << line;
                line.clear();
            }
        }
        line << at;
        previous = p;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

PathLines greatCirclePaths(geo::LatLon home, geo::LatLon target, const MapProjection& projection)
{
    // Half a degree of arc is 55 km: smooth at every map's scale.
    constexpr double Step = 0.5;
    return {frameLines(geo::greatCirclePoints(home, target, false, Step), projection),
            frameLines(geo::greatCirclePoints(home, target, true, Step), projection)};
}

void drawFrameLines(QImage& picture, const MapFrame& frame, const QList<QPolygonF>& lines, const QColor& colour,
                    double widthPixels, bool dotted, bool flat)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, widthPixels, dotted ? Qt::DotLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const QRectF inside(QPointF(0, 0), picture.deviceIndependentSize());
    for (const double shift : flat ? std::vector<double>{-360, 0, 360} : std::vector<double>{0}) {
        for (const QPolygonF& line : lines) {
            QPolygonF pixels;
            pixels.reserve(line.size());
            for (const QPointF& p : line)
                pixels << frame.toPixel(p + QPointF(shift, 0));
            // Lines wholly outside the picture are not drawn at all.
            if (pixels.size() > 1 && pixels.boundingRect().adjusted(-2, -2, 2, 2).intersects(inside))
                painter.drawPolyline(pixels);
        }
    }
}

void drawGreyline(QImage& picture, const MapFrame& frame, const MapProjection& projection, const geo::SunPosition& sun)
{
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width(), height = picture.height();
    // The shading goes over the picture's own pixels, which on a screen of a higher ratio are smaller
    // than the frame's (logical) ones; the lines and the sun are drawn in logical pixels.
    const MapFrame pixels(frame.left(), frame.top(), frame.width(), frame.height(), picture.size());
    const double sinDeclination = std::sin(sun.declination * Degree);
    const double cosDeclination = std::cos(sun.declination * Degree);
    Shading shading;

    if (!projection.isAzimuthal()) {
        // A plate carrée: the hour angle's cosine depends on the column, the latitude on the row.
        std::vector<double> cosHourAngle(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            const double longitude = pixels.toFrame(QPointF(x + 0.5, 0)).x() - 360;
            cosHourAngle[std::size_t(x)] = std::cos((longitude - sun.subsolarLongitude) * Degree);
        }
        for (int y = 0; y < height; ++y) {
            const double latitude = std::clamp(180 - pixels.toFrame(QPointF(0, y + 0.5)).y(), -90.0, 90.0);
            const double a = std::sin(latitude * Degree) * sinDeclination;
            const double b = std::cos(latitude * Degree) * cosDeclination;
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            // A row wholly in the day is left as it is.
            if (a - std::abs(b) >= DayFrom)
                continue;
            for (int x = 0; x < width; ++x)
                shading.apply(row[x], a + b * cosHourAngle[std::size_t(x)]);
        }
    } else {
        const geo::Vector3 s = geo::unitVector({sun.subsolarLatitude, sun.subsolarLongitude});
        const bool ownPicture = picture.size() == QSize(azimuthalmap::Width, azimuthalmap::Height) &&
                                frame.left() == azimuthalmap::frame().left() &&
                                frame.width() == azimuthalmap::frame().width();
        const geo::LatLon home = projection.azimuthal().centre();
        if (!ownPicture) {
            // Part of the map or another size: each row's shading kept apart, the rows shared among
            // threads, the picture made its own before they write to it.
            uchar* bits = picture.bits();
            const auto stride = static_cast<std::size_t>(picture.bytesPerLine());
            std::vector<Shading> shadings(std::size_t(picture.height()));
            forEachDiscPixel(pixels, home, [&](int x, int y, const geo::Vector3& v) {
                auto* row = reinterpret_cast<QRgb*>(bits + std::size_t(y) * stride);
                shadings[std::size_t(y)].apply(row[x], v.x * s.x + v.y * s.y + v.z * s.z);
            });
        }
        // The azimuthal map's own picture: every pixel's place is in the grid of its home.
        const AzimuthalGrid* grid = ownPicture ? &gridFor(home) : nullptr;
        for (int y = 0; grid && y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const std::size_t k = std::size_t(y) * std::size_t(width) + std::size_t(x);
                const geo::Vector3 v{grid->x[k], grid->y[k], grid->z[k]};
                if (v.x == 0 && v.y == 0 && v.z == 0)
                    continue; // off the disc
                shading.apply(row[x], v.x * s.x + v.y * s.y + v.z * s.z);
            }
        }
    }

    // The terminator where the sun rises and sets, and the sun above its sub-solar point.
    const geo::LatLon subsolar{sun.subsolarLatitude, sun.subsolarLongitude};
    const std::vector<geo::LatLon> terminator = geo::circlePoints(subsolar, 90 - geo::SunriseElevation, 720);
    QList<QPolygonF> terminatorLines = frameLines(terminator, projection);
    for (QPolygonF& line : terminatorLines)
        line = simplified(line, frame, TerminatorTolerance);
    drawFrameLines(picture, frame, terminatorLines, TerminatorColour, 1.4, false, !projection.isAzimuthal());

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<double> shifts =
        projection.isAzimuthal() ? std::vector<double>{0} : std::vector<double>{-360, 0, 360};
    for (const double shift : shifts) {
        const QPointF centre = frame.toPixel(projection.toFrame(subsolar) + QPointF(shift, 0));
        if (!QRectF(QPointF(-10, -10), picture.deviceIndependentSize() + QSizeF(20, 20)).contains(centre))
            continue;
        painter.setPen(QPen(SunOutline, 1.2, Qt::SolidLine, Qt::RoundCap));
        for (int ray = 0; ray < 8; ++ray) {
            const double angle = ray * 45 * Degree;
            const QPointF direction(std::cos(angle), std::sin(angle));
            painter.drawLine(centre + direction * 6.5, centre + direction * 9.5);
        }
        painter.setBrush(SunFill);
        painter.drawEllipse(centre, 4.5, 4.5);
    }
}

QImage azimuthalPicture(geo::LatLon home, const QString& homeName)
{
    using namespace azimuthalmap;
    return azimuthalView(home, homeName, QRectF(0, 0, Width, Height), QSize(Width, Height), 1.0);
}

QImage azimuthalView(geo::LatLon home, const QString& homeName, const QRectF& view, QSize size, qreal ratio)
{
    using namespace azimuthalmap;
    const QSize devicePixels(std::max(1, static_cast<int>(std::lround(size.width() * ratio))),
                             std::max(1, static_cast<int>(std::lround(size.height() * ratio))));
    QImage picture(devicePixels, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);

    // The part shown as a frame in kilometres, over the logical pixels and over the picture's own.
    const MapFrame whole = azimuthalmap::frame();
    const double kmX = whole.width() / Width, kmY = whole.height() / Height;
    const MapFrame frame(whole.left() + view.left() * kmX, whole.top() + view.top() * kmY, view.width() * kmX,
                         view.height() * kmY, size);
    const MapFrame pixels(frame.left(), frame.top(), frame.width(), frame.height(), devicePixels);
    const double scale = size.width() / view.width(); // logical pixels to a pixel of the natural map

    // Coastlines and borders.
    const AzimuthalLines& projected = azimuthalLinesFor(home);
    // Those on the picture in its logical pixels, with their bounds; lines wholly outside are not drawn.
    const QRectF inside(QPointF(0, 0), picture.deviceIndependentSize());
    auto shownLines = [&](const QList<QPolygonF>& lines) {
        std::vector<std::pair<QPolygonF, QRectF>> shown;
        for (const QPolygonF& line : lines) {
            QPolygonF points;
            points.reserve(line.size());
            for (const QPointF& p : line)
                points << frame.toPixel(p);
            const QRectF bounds = points.boundingRect().adjusted(-2, -2, 2, 2);
            if (points.size() > 1 && bounds.intersects(inside))
                shown.emplace_back(std::move(points), bounds);
        }
        return shown;
    };
    const std::vector<std::pair<QPolygonF, QRectF>> shownBorders = shownLines(projected.borders),
                                                    shownCoasts = shownLines(projected.coasts);

    // The grid: bearing spokes, range rings and the rim.
    const QPointF centre = frame.toPixel(QPointF(0, 0));
    const double rim = RimPixels * scale;
    const double pixelKm = azimuthalmap::kmPerPixel() / scale;
    QColor gridColour = Grid;
    gridColour.setAlphaF(0.45F);
    std::vector<QLineF> spokes;
    for (int bearing = 0; bearing < 360; bearing += SpokeDegrees) {
        const QPointF direction(std::sin(bearing * Degree), -std::cos(bearing * Degree));
        spokes.emplace_back(centre, centre + direction * rim);
    }
    std::vector<double> rings;
    for (double ring = RingKm; ring < geo::AzimuthalEquidistant::rimKm(); ring += RingKm)
        rings.push_back(ring / pixelKm);

    // The labels keep their size at any zoom: the degrees outside the rim, the distances along 15°.
    const QFont small = labelFont(10);
    const QFontMetricsF metrics(small);
    const QRectF visible(QPointF(-40, -20), QSizeF(size) + QSizeF(80, 40));
    std::vector<HaloLabel> labels;
    for (int bearing = 0; bearing < 360; bearing += SpokeDegrees) {
        const QString text = QString::number(bearing) + QChar(0x00B0);
        const QPointF direction(std::sin(bearing * Degree), -std::cos(bearing * Degree));
        const QPointF at = centre + direction * (rim + 11);
        if (visible.contains(at))
            labels.push_back({QPointF(at.x() - metrics.horizontalAdvance(text) / 2, at.y() + metrics.ascent() / 2 - 1),
                              text, small});
    }
    for (double ring = RingKm; ring < geo::AzimuthalEquidistant::rimKm() - RingKm / 2; ring += RingKm) {
        const QString text = readout::groupedNumber(static_cast<long long>(ring)) + QStringLiteral(" km");
        const QPointF direction(std::sin(15 * Degree), -std::cos(15 * Degree));
        const QPointF at = centre + direction * (ring / pixelKm);
        if (visible.contains(at))
            labels.push_back({QPointF(at.x() + 2, at.y() - 2), text, small});
    }

    // What the map is, in the corners of the part shown.
    const std::vector<HaloLabel> legend = azimuthalLegend(home, homeName, QSizeF(size), small);
    labels.insert(labels.end(), legend.begin(), legend.end());

    // Everything drawn band by band of the picture's rows, the bands shared among threads: sea and land
    // pixel by pixel, then the lines, the grid, the labels and in the corners what the map is.
    const azimuthalland::Land land(pixels, home, Sea.rgb(), Land.rgb());
    uchar* bits = picture.bits();
    const auto stride = static_cast<std::size_t>(picture.bytesPerLine());
    azimuthalland::inBands(devicePixels.height(), devicePixels.width(), [&](int from, int to) {
        QImage band(bits + std::size_t(from) * stride, devicePixels.width(), to - from, qsizetype(stride),
                    QImage::Format_RGB32);
        band.fill(Outside);
        land.drawRows(bits, stride, devicePixels, from, to);
        band.setDevicePixelRatio(ratio);
        QPainter painter(&band);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, -from / ratio);
        // The band in the picture's logical pixels, and a little beyond for the lines' widths.
        const QRectF shown(0, from / ratio - 2, size.width(), (to - from) / ratio + 4);
        for (const auto& [lines, colour, width] :
             {std::tuple{&shownBorders, Border, 0.6}, {&shownCoasts, Coast, 0.7}}) {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            for (const auto& [line, bounds] : *lines)
                if (bounds.intersects(shown))
                    drawPolylineNear(painter, line, shown);
        }
        painter.setPen(QPen(gridColour, 0.8));
        painter.setBrush(Qt::NoBrush);
        for (const QLineF& spoke : spokes)
            if (const std::optional<QLineF> part = lineWithin(spoke, shown))
                painter.drawLine(*part);
        for (const double radius : rings)
            drawCircleWithin(painter, centre, radius, shown);
        painter.setPen(QPen(Grid, 1.4));
        drawCircleWithin(painter, centre, rim, shown);
        drawLabels(painter, labels);
    });
    return picture;
}

} // namespace mapdrawings
