#include "map/azimuthal_land.h"

#include "geo/azimuthal.h"
#include "map/map_drawings.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <thread>
#include <utility>

namespace azimuthalland {
namespace {

constexpr double Degree = std::numbers::pi / 180;

// The picture is drawn in blocks of Block x Block pixels.
constexpr int Block = 16;
static_assert(BandRows % Block == 0, "a band holds whole blocks");
// Threads at most that draw one picture.
constexpr int MostThreads = 12;
// How far (in mask cells, each 0.125°) a place taken between exact ones may be off: a pixel changes
// from land to sea only where it lies that close to a cell's edge.
constexpr double Tolerance = 0.004;
// The same as a distance on the unit sphere: what a place taken between exact unit vectors may be off.
constexpr double VectorTolerance = Tolerance * 0.125 * Degree;

// atan2 to within 1e-5 radians (a polynomial on [0, 1]), several times faster than std::atan2.
double fastAtan2(double y, double x)
{
    const double ax = std::abs(x), ay = std::abs(y);
    const double big = std::max(ax, ay);
    if (big == 0)
        return 0;
    const double a = std::min(ax, ay) / big;
    const double s = a * a;
    double r = ((-0.0464964749 * s + 0.15931422) * s - 0.327622764) * s * a + a;
    if (ay > ax)
        r = std::numbers::pi / 2 - r;
    if (x < 0)
        r = std::numbers::pi - r;
    return y < 0 ? -r : r;
}

// A place in the mask: its column and row as fractional cells (the column may run past either edge
// when a block lies across the 180° meridian).
struct Cell {
    double column = 0;
    double row = 0;
};

// The inverse projection over the pixels of one picture: the mask cell of a pixel's centre.
class Places {
public:
    Places(const MapFrame& pixels, geo::LatLon home)
        : m_left(pixels.left()), m_top(pixels.top()), m_xStep(pixels.width() / pixels.pixels().width()),
          m_yStep(pixels.height() / pixels.pixels().height()), m_c(geo::unitVector(home))
    {
        const double phi = home.latitude * Degree, lambda = home.longitude * Degree;
        m_east = {-std::sin(lambda), std::cos(lambda), 0};
        m_north = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
        const double rim = geo::AzimuthalEquidistant::rimKm();
        m_toStep = Steps / rim;
        m_rimSquared = rim * rim;
        // Where the poles lie on the picture: there the longitude turns round a point.
        const geo::AzimuthalEquidistant projection(home);
        for (const double latitude : {90.0, -90.0}) {
            const geo::AzimuthalEquidistant::Point p = projection.forward({latitude, 0});
            m_poles.emplace_back((p.east - m_left) / m_xStep - 0.5, (-p.north - m_top) / m_yStep - 0.5);
        }
    }

    // The place at the centre of pixel (x, y), which may be a pixel beyond the picture, as a unit
    // vector; none off the disc.
    std::optional<geo::Vector3> vectorAt(int x, int y) const
    {
        const double right = m_left + (x + 0.5) * m_xStep;
        const double up = -(m_top + (y + 0.5) * m_yStep);
        const double rhoSquared = right * right + up * up;
        if (rhoSquared > m_rimSquared)
            return std::nullopt;
        // sin and cos of the angle from the centre in 8192 steps to the rim, between which they are
        // taken as straight (off by less than a metre on the ground).
        const double rho = std::sqrt(rhoSquared);
        const double at = rho * m_toStep;
        const auto i = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(i);
        const auto& [sin0, cos0] = table()[i];
        const auto& [sin1, cos1] = table()[i + 1];
        const double sinC = sin0 + f * (sin1 - sin0), cosC = cos0 + f * (cos1 - cos0);
        const double along = rho > 0 ? sinC / rho : 0;
        const double a = along * right, b = along * up;
        return geo::Vector3{m_c.x * cosC + m_east.x * a + m_north.x * b, m_c.y * cosC + m_east.y * a + m_north.y * b,
                            m_c.z * cosC + m_east.z * a + m_north.z * b};
    }

    // The cell of a place.
    static Cell cellOf(const geo::Vector3& v)
    {
        const double latitude = std::atan2(v.z, std::sqrt(v.x * v.x + v.y * v.y)) / Degree;
        const double longitude = std::atan2(v.y, v.x) / Degree;
        return Cell{(longitude + 180) * LandMask::Width / 360, (90 - latitude) * LandMask::Height / 180};
    }

    // The same through an atan2 good to 1e-5 radians (64 m on the ground), several times faster.
    static Cell roughCellOf(const geo::Vector3& v)
    {
        const double latitude = fastAtan2(v.z, std::sqrt(v.x * v.x + v.y * v.y)) / Degree;
        const double longitude = fastAtan2(v.y, v.x) / Degree;
        return Cell{(longitude + 180) * LandMask::Width / 360, (90 - latitude) * LandMask::Height / 180};
    }

    // The cell at the centre of pixel (x, y); none off the disc.
    std::optional<Cell> at(int x, int y) const
    {
        const std::optional<geo::Vector3> v = vectorAt(x, y);
        if (!v)
            return std::nullopt;
        return cellOf(*v);
    }

    // Every pixel of the block of `size` pixels from (x, y) lies off the disc.
    bool offDisc(int x, int y, int size) const
    {
        const double rightFrom = m_left + (x + 0.5) * m_xStep, rightTo = m_left + (x + size - 0.5) * m_xStep;
        const double upFrom = -(m_top + (y + size - 0.5) * m_yStep), upTo = -(m_top + (y + 0.5) * m_yStep);
        const double right = std::clamp(0.0, rightFrom, rightTo), up = std::clamp(0.0, upFrom, upTo);
        return right * right + up * up > m_rimSquared;
    }

    // A pole lies on the block of `size` pixels from (x, y) or next to it.
    bool poleNear(int x, int y, int size) const
    {
        return std::any_of(m_poles.begin(), m_poles.end(), [&](const std::pair<double, double>& pole) {
            return pole.first >= x - size && pole.first <= x + 2 * size && pole.second >= y - size &&
                   pole.second <= y + 2 * size;
        });
    }

private:
    static constexpr int Steps = 8192;
    static const std::vector<std::pair<double, double>>& table()
    {
        static const auto Table = [] {
            std::vector<std::pair<double, double>> entries(Steps + 2);
            for (int i = 0; i < Steps + 2; ++i) {
                const double angle = std::min(1.0, double(i) / Steps) * std::numbers::pi;
                entries[std::size_t(i)] = {std::sin(angle), std::cos(angle)};
            }
            return entries;
        }();
        return Table;
    }

    double m_left, m_top, m_xStep, m_yStep;
    geo::Vector3 m_c, m_east, m_north; // the centre and the directions east and north there
    double m_toStep = 0, m_rimSquared = 0;
    std::vector<std::pair<double, double>> m_poles; // in the picture's pixels
};

// The mask cell a place falls into, exactly as the place of a single pixel is looked up: the column
// taken round the globe, the row kept on the mask.
int columnOf(double column)
{
    int c = static_cast<int>(column + LandMask::Width) - LandMask::Width; // rounded down
    if (c < 0)
        c += LandMask::Width;
    else if (c >= LandMask::Width)
        c -= LandMask::Width;
    return c;
}

int rowOf(double row) { return std::clamp(static_cast<int>(row), 0, LandMask::Height - 1); }

// `a` moved by whole turns of the globe to lie within half a turn of `reference`.
double near(double a, double reference)
{
    if (a - reference > LandMask::Width / 2.0)
        return a - LandMask::Width;
    if (reference - a > LandMask::Width / 2.0)
        return a + LandMask::Width;
    return a;
}

// Blocks of pixels of one picture: the places at a lattice of 3 x 3 points of a block (its corners,
// the middles of its edges and its middle) worked out exactly, in between taken as quadratic along x
// and along y where that is close enough; a block where it is not is taken as four of half its size,
// and the smallest exactly, pixel by pixel.
class Blocks {
public:
    Blocks(const Places& places, const LandMask& mask, uchar* bits, std::size_t stride, QSize size, QRgb sea, QRgb land)
        : m_places(places), m_mask(mask), m_bits(bits), m_stride(stride), m_width(size.width()),
          m_height(size.height()), m_sea(sea), m_land(land)
    {}

    void draw(int x0, int y0, int size)
    {
        if (x0 >= m_width || y0 >= m_height || m_places.offDisc(x0, y0, size))
            return;
        if (size < SmallestBlock || !drawQuadratic(x0, y0, size)) {
            if (size >= 2 * SmallestBlock) {
                const int half = size / 2;
                draw(x0, y0, half);
                draw(x0 + half, y0, half);
                draw(x0, y0 + half, half);
                draw(x0 + half, y0 + half, half);
            } else {
                drawExactly(x0, y0, size);
            }
        }
    }

    void drawExactly(int x0, int y0, int size) const
    {
        const int x1 = std::min(m_width, x0 + size), y1 = std::min(m_height, y0 + size);
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_bits + std::size_t(y) * m_stride);
            for (int x = x0; x < x1; ++x) {
                const std::optional<Cell> cell = m_places.at(x, y);
                if (!cell)
                    continue;
                const int column = std::clamp(static_cast<int>(cell->column), 0, LandMask::Width - 1);
                row[x] = m_mask.land(column, rowOf(cell->row)) ? m_land : m_sea;
            }
        }
    }

private:
    static constexpr int SmallestBlock = 4;

    // The block from (x0, y0) with the places between the lattice's taken as quadratic: the mask's
    // cells where they are close enough (not round a pole, where the longitude turns), else the unit
    // vectors, whose cells are then worked out pixel by pixel.
    bool drawQuadratic(int x0, int y0, int size) const
    {
        // The lattice, columns taken round the globe to lie near the first.
        double column[3][3], row[3][3], vx[3][3], vy[3][3], vz[3][3];
        const int half = size / 2;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const std::optional<geo::Vector3> v = m_places.vectorAt(x0 + i * half, y0 + j * half);
                if (!v)
                    return false; // off the disc at its edge (the disc is convex: the rest is on it)
                const Cell cell = Places::cellOf(*v);
                column[j][i] = i + j == 0 ? cell.column : near(cell.column, column[0][0]);
                row[j][i] = cell.row;
                vx[j][i] = v->x;
                vy[j][i] = v->y;
                vz[j][i] = v->z;
            }
        // The quadratic is off by at most about the larger of how far it is off at two points a quarter
        // in (where the part that bends three times along x and along y is largest; the two add up at
        // one and cancel at the other).
        const int quarter = size / 4;
        bool cellsClose = !m_places.poleNear(x0, y0, size), vectorsClose = true;
        for (const int j : {quarter, size - quarter}) {
            const std::optional<geo::Vector3> v = m_places.vectorAt(x0 + quarter, y0 + j);
            if (!v)
                return false;
            const Cell cell = Places::cellOf(*v);
            const double s = double(j) / size, t = double(quarter) / size;
            cellsClose = cellsClose &&
                         std::abs(near(cell.column, column[0][0]) - quadratic(column, t, s)) <= Tolerance &&
                         std::abs(cell.row - quadratic(row, t, s)) <= Tolerance;
            vectorsClose = vectorsClose && std::abs(v->x - quadratic(vx, t, s)) + std::abs(v->y - quadratic(vy, t, s)) +
                                                   std::abs(v->z - quadratic(vz, t, s)) <=
                                               VectorTolerance;
        }
        if (!cellsClose && !vectorsClose)
            return false;
        const int x1 = std::min(m_width, x0 + size), y1 = std::min(m_height, y0 + size);
        for (int y = y0; y < y1; ++y) {
            const double s = double(y - y0) / size;
            auto* line = reinterpret_cast<QRgb*>(m_bits + std::size_t(y) * m_stride);
            // Along the row: value, first and second difference from pixel to pixel.
            if (cellsClose) {
                double c, dc, ddc, r, dr, ddr;
                alongRow(column, s, size, c, dc, ddc);
                alongRow(row, s, size, r, dr, ddr);
                for (int x = x0; x < x1; ++x) {
                    line[x] = m_mask.land(columnOf(c), rowOf(r)) ? m_land : m_sea;
                    c += dc;
                    dc += ddc;
                    r += dr;
                    dr += ddr;
                }
            } else {
                geo::Vector3 v, dv, ddv;
                alongRow(vx, s, size, v.x, dv.x, ddv.x);
                alongRow(vy, s, size, v.y, dv.y, ddv.y);
                alongRow(vz, s, size, v.z, dv.z, ddv.z);
                for (int x = x0; x < x1; ++x) {
                    const Cell cell = Places::roughCellOf(v);
                    const int c = std::clamp(static_cast<int>(cell.column), 0, LandMask::Width - 1);
                    line[x] = m_mask.land(c, rowOf(cell.row)) ? m_land : m_sea;
                    v = {v.x + dv.x, v.y + dv.y, v.z + dv.z};
                    dv = {dv.x + ddv.x, dv.y + ddv.y, dv.z + ddv.z};
                }
            }
        }
        return true;
    }

    // The quadratics through 0, 1/2 and 1 (Lagrange's form).
    static void weights(double t, double w[3])
    {
        w[0] = (2 * t - 1) * (t - 1);
        w[1] = 4 * t * (1 - t);
        w[2] = t * (2 * t - 1);
    }
    static double quadratic(const double f[3][3], double t, double s)
    {
        double wt[3], ws[3];
        weights(t, wt);
        weights(s, ws);
        double sum = 0;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                sum += f[j][i] * ws[j] * wt[i];
        return sum;
    }
    // At height s of the block, the quadratic along x as its value at the left and its differences.
    static void alongRow(const double f[3][3], double s, int size, double& value, double& first, double& second)
    {
        double ws[3];
        weights(s, ws);
        double g[3];
        for (int i = 0; i < 3; ++i)
            g[i] = f[0][i] * ws[0] + f[1][i] * ws[1] + f[2][i] * ws[2];
        // g0 + b t + c t², t = x / size
        const double b = -3 * g[0] + 4 * g[1] - g[2], c = 2 * g[0] - 4 * g[1] + 2 * g[2];
        const double step = 1.0 / size;
        value = g[0];
        first = b * step + c * step * step;
        second = 2 * c * step * step;
    }

    const Places& m_places;
    const LandMask& m_mask;
    uchar* m_bits;
    std::size_t m_stride;
    int m_width, m_height;
    QRgb m_sea, m_land;
};

} // namespace

const LandMask& LandMask::builtIn()
{
    static const LandMask Mask = [] {
        QImage image(Width, Height, QImage::Format_Grayscale8);
        image.fill(0);
        QPainterPath land;
        land.setFillRule(Qt::OddEvenFill);
        const double scale = Width / 360.0;
        for (const WorldLines::Line& ring : mapdrawings::builtInWorldLines().land) {
            QPolygonF polygon;
            polygon.reserve(qsizetype(ring.size()));
            for (const geo::LatLon& p : ring)
                polygon << QPointF((p.longitude + 180) * scale, (90 - p.latitude) * scale);
            land.addPolygon(polygon);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(land, QColor(255, 255, 255));
        painter.end();
        LandMask mask;
        mask.m_bits.assign((std::size_t(Width) * Height + 63) / 64, 0);
        for (int row = 0; row < Height; ++row) {
            const uchar* line = image.constScanLine(row);
            for (int column = 0; column < Width; ++column)
                if (line[column] != 0) {
                    const auto cell = static_cast<std::size_t>(row) * Width + static_cast<std::size_t>(column);
                    mask.m_bits[cell >> 6] |= std::uint64_t(1) << (cell & 63);
                }
        }
        return mask;
    }();
    return Mask;
}

void inBands(int height, int width, const std::function<void(int from, int to)>& draw)
{
    if (height <= 0)
        return;
    const int bands = (height + BandRows - 1) / BandRows;
    std::atomic<int> next{0};
    auto work = [&] {
        for (int band = next++; band < bands; band = next++)
            draw(band * BandRows, std::min(height, (band + 1) * BandRows));
    };
    // Bands are handed out one at a time, so that a thread that gets little time on a busy machine
    // holds up no more than one band.
    const int threads = std::size_t(width) * std::size_t(height) < 100000
                            ? 1
                            : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MostThreads);
    std::vector<std::thread> workers;
    workers.reserve(std::size_t(std::min(threads, bands) - 1));
    for (int t = 1; t < std::min(threads, bands); ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
}

Land::Land(const MapFrame& pixels, geo::LatLon home, QRgb sea, QRgb land, bool exact)
    : m_pixels(pixels), m_home(home), m_sea(sea), m_land(land), m_exact(exact)
{
    LandMask::builtIn(); // made before any thread needs it
}

void Land::drawRows(uchar* bits, std::size_t stride, QSize size, int from, int to) const
{
    const Places places(m_pixels, m_home);
    Blocks blocks(places, LandMask::builtIn(), bits, stride, QSize(size.width(), std::min(to, size.height())), m_sea,
                  m_land);
    for (int y = from; y < to; y += Block)
        for (int x = 0; x < size.width(); x += Block) {
            if (m_exact)
                blocks.drawExactly(x, y, Block);
            else
                blocks.draw(x, y, Block);
        }
}

void fill(QImage& picture, const MapFrame& pixels, geo::LatLon home, QRgb sea, QRgb land, bool exact)
{
    const Land painter(pixels, home, sea, land, exact);
    // The picture made its own before the threads write to it.
    uchar* bits = picture.bits();
    const auto stride = static_cast<std::size_t>(picture.bytesPerLine());
    const QSize size = picture.size();
    inBands(size.height(), size.width(), [&](int from, int to) { painter.drawRows(bits, stride, size, from, to); });
}

} // namespace azimuthalland
