#include "map/area_fill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>

namespace areafill {
namespace {

// One edge of a ring, from its upper to its lower end, within the picture's columns.
struct Edge {
    double x0, y0, x1, y1; // y0 < y1
    double direction;      // +1 running down, -1 running up
};

// Rows worked on at once: their cells stay in the processor's cache.
constexpr int BandRows = 32;
// A picture of this many pixels or more is filled by a few threads at once, at most this many.
constexpr std::size_t ThreadedPixels = 400000;
constexpr int MaxThreads = 4;

// The edge from `a` to `b` in pieces that lie within the columns 0 to `width`: where it runs beyond
// the left or right edge of the picture, it runs along that edge instead (it still decides what lies
// inside for the pixels beside it).
void addEdge(std::vector<Edge>& edges, QPointF a, QPointF b, double width)
{
    if (a.y() == b.y())
        return;
    double cuts[4] = {0, 0, 0, 1};
    int count = 1;
    const double dx = b.x() - a.x();
    if (dx != 0)
        for (const double at : {0.0, width}) {
            const double t = (at - a.x()) / dx;
            if (t > 0 && t < 1)
                cuts[count++] = t;
        }
    if (count == 3 && cuts[1] > cuts[2])
        std::swap(cuts[1], cuts[2]);
    cuts[count++] = 1;
    for (int i = 0; i + 1 < count; ++i) {
        const QPointF from = a + (b - a) * cuts[i], to = a + (b - a) * cuts[i + 1];
        if (from.y() == to.y())
            continue;
        const double x0 = std::clamp(from.x(), 0.0, width), x1 = std::clamp(to.x(), 0.0, width);
        if (from.y() < to.y())
            edges.push_back({x0, from.y(), x1, to.y(), 1});
        else
            edges.push_back({x1, to.y(), x0, from.y(), -1});
    }
}

// Words of marks for `cells` cells: one bit for each, set where an edge left a share.
int wordsFor(int cells) { return (cells + 63) / 64; }

// Marks the cells `from` to `to` (both included).
void mark(std::uint64_t* marks, int from, int to)
{
    for (int x = from; x <= to; ++x)
        marks[x >> 6] |= std::uint64_t(1) << (x & 63);
}

// Adds the signed area the edge leaves to its right, row by row within the band, to the cells (one
// row of `stride` cells per picture row): after adding up a row from the left, each cell holds how
// far the rings wind around that pixel, antialiased by the share of the pixel beside the edge.
void accumulate(float* cells, std::uint64_t* marks, int stride, int bandTop, int bandBottom, const Edge& e)
{
    const double dxdy = (e.x1 - e.x0) / (e.y1 - e.y0);
    const int first = std::max(bandTop, static_cast<int>(std::floor(e.y0)));
    const int last = std::min(bandBottom, static_cast<int>(std::ceil(e.y1)));
    for (int y = first; y < last; ++y) {
        const double top = std::max<double>(y, e.y0), bottom = std::min<double>(y + 1, e.y1);
        const double dy = bottom - top;
        if (dy <= 0)
            continue;
        const double xa = e.x0 + (top - e.y0) * dxdy, xb = e.x0 + (bottom - e.y0) * dxdy;
        const double d = dy * e.direction;
        float* row = cells + std::ptrdiff_t(y - bandTop) * stride;
        const double left = std::min(xa, xb), right = std::max(xa, xb);
        const double leftFloor = std::floor(left);
        const int li = static_cast<int>(leftFloor);
        const int ri = static_cast<int>(std::ceil(right));
        mark(marks + std::ptrdiff_t(y - bandTop) * wordsFor(stride), li, std::max(ri, li + 1));
        if (ri <= li + 1) {
            // Within one column: the pixel gets the part right of the edge's mean position.
            const double mean = 0.5 * (xa + xb) - leftFloor;
            row[li] += float(d * (1 - mean));
            row[li + 1] += float(d * mean);
            continue;
        }
        // Across several columns: a triangle in the first, a trapezium in the middle ones, and the
        // rest of a whole pixel's share in the last.
        const double s = 1 / (right - left);
        const double lf = left - leftFloor;
        const double a0 = 0.5 * s * (1 - lf) * (1 - lf);
        const double rf = right - std::ceil(right) + 1;
        const double am = 0.5 * s * rf * rf;
        row[li] += float(d * a0);
        if (ri == li + 2) {
            row[li + 1] += float(d * (1 - a0 - am));
        } else {
            const double a1 = s * (1.5 - lf);
            row[li + 1] += float(d * (a1 - a0));
            for (int x = li + 2; x < ri - 1; ++x)
                row[x] += float(d * s);
            const double a2 = a1 + (ri - li - 3) * s;
            row[ri - 1] += float(d * (1 - a2 - am));
        }
        row[ri] += float(d * am);
    }
}

// QPainter's product of a colour and a coverage of 0 to 255, both for all four channels at once.
std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ffU) * a;
    t = (t + ((t >> 8) & 0xff00ffU) + 0x800080U) >> 8;
    t &= 0xff00ffU;
    x = ((x >> 8) & 0xff00ffU) * a;
    x = (x + ((x >> 8) & 0xff00ffU) + 0x800080U);
    x &= 0xff00ff00U;
    return x | t;
}

// The share of a pixel inside under the odd-even rule (0 to 255, as QPainter counts it) for the
// rings' winding there: one ring around it covers it, two leave it free, between as the edges' area.
int coverageOf(float winding)
{
    double v = std::fabs(double(winding));
    if (v > 1) {
        v -= 2 * std::floor(v / 2);
        if (v > 1)
            v = 2 - v;
    }
    return std::min(255, static_cast<int>(v * 256));
}

} // namespace

namespace {

// What the bands of a fill share.
struct Fill {
    const std::vector<Edge>& edges; // sorted by their upper ends
    uchar* bits;
    qsizetype bytesPerLine;
    int width, height;
    QRgb colour, onto;
    const Ground* ground; // painted under each row first, if any
};

// The picture's ground on row `y`: `outside` beyond the area, `inside` on it.
void paintGround(QRgb* pixels, int y, int width, const Ground& ground)
{
    const QRect& area = ground.area;
    if (y < area.top() || y > area.bottom()) {
        std::fill(pixels, pixels + width, ground.outside);
        return;
    }
    const int left = std::clamp(area.left(), 0, width), right = std::clamp(area.right() + 1, left, width);
    std::fill(pixels, pixels + left, ground.outside);
    std::fill(pixels + left, pixels + right, ground.inside);
    std::fill(pixels + right, pixels + width, ground.outside);
}

// Fills the rows from `top` up to `bottom` (whole bands but the last).
void fillRows(const Fill& fill, int top, int bottom)
{
    const int width = fill.width;
    // Two cells more than columns: an edge on the right border leaves its share beyond the last.
    const int stride = width + 2;
    const int words = wordsFor(stride);
    std::vector<float> cells(std::size_t(stride) * BandRows);
    std::vector<std::uint64_t> marks(std::size_t(words) * BandRows);
    const QRgb opaque = fill.colour | 0xff000000U;
    const QRgb onto = fill.onto;
    std::vector<const Edge*> active; // the edges that reach into the band
    std::size_t next = 0;            // the first edge that begins below the bands so far
    for (int bandTop = top; bandTop < bottom; bandTop += BandRows) {
        const int bandBottom = std::min(bottom, bandTop + BandRows);
        std::erase_if(active, [bandTop](const Edge* e) { return e->y1 <= bandTop; });
        for (; next < fill.edges.size() && fill.edges[next].y0 < bandBottom; ++next)
            if (fill.edges[next].y1 > bandTop)
                active.push_back(&fill.edges[next]);
        if (fill.ground)
            for (int y = bandTop; y < bandBottom; ++y)
                paintGround(reinterpret_cast<QRgb*>(fill.bits + y * fill.bytesPerLine), y, width, *fill.ground);
        // A band no edge reaches lies wholly outside every ring.
        if (active.empty())
            continue;
        std::fill(cells.begin(), cells.end(), 0.0F);
        std::fill(marks.begin(), marks.end(), 0);
        for (const Edge* e : active)
            accumulate(cells.data(), marks.data(), stride, bandTop, bandBottom, *e);
        for (int y = bandTop; y < bandBottom; ++y) {
            const float* row = cells.data() + std::ptrdiff_t(y - bandTop) * stride;
            const std::uint64_t* rowMarks = marks.data() + std::ptrdiff_t(y - bandTop) * words;
            auto* pixels = reinterpret_cast<QRgb*>(fill.bits + y * fill.bytesPerLine);
            float winding = 0;
            int coverage = 0;
            int x = 0; // the first pixel not yet drawn
            // The pixels from `x` up to `end` have the coverage of the last edge before them.
            auto run = [&](int end) {
                end = std::min(end, width);
                if (coverage == 255) {
                    for (; x < end; ++x)
                        pixels[x] = pixels[x] == onto ? opaque : pixels[x];
                } else if (coverage > 0) {
                    const std::uint32_t share = byteMul(opaque, std::uint32_t(coverage));
                    const std::uint32_t rest = byteMul(onto, std::uint32_t(255 - coverage));
                    for (; x < end; ++x)
                        pixels[x] = pixels[x] == onto ? share + rest : pixels[x];
                }
                x = std::max(x, end);
            };
            for (int w = 0; w < words && x < width; ++w) {
                for (std::uint64_t bits = rowMarks[w]; bits != 0; bits &= bits - 1) {
                    const int at = w * 64 + std::countr_zero(bits);
                    if (at >= width)
                        break;
                    run(at);
                    winding += row[at];
                    coverage = coverageOf(winding);
                    run(at + 1);
                }
            }
            run(width);
        }
    }
}

void fill(QImage& picture, const std::vector<QPolygonF>& rings, QRgb colour, QRgb onto, const Ground* ground)
{
    const int width = picture.width(), height = picture.height();
    if (width <= 0 || height <= 0 || picture.format() != QImage::Format_RGB32)
        return;
    std::vector<Edge> edges;
    for (const QPolygonF& ring : rings)
        for (qsizetype i = 0; i < ring.size(); ++i)
            addEdge(edges, ring.at(i), ring.at((i + 1) % ring.size()), width);
    // Top to bottom, so that each band looks only at the edges that can reach it.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const Fill shared{edges, picture.bits(), picture.bytesPerLine(), width, height, colour, onto, ground};

    // A big picture's bands are shared among a few threads (the picture made its own above, by bits()).
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MaxThreads);
    const int bands = (height + BandRows - 1) / BandRows;
    if (threads == 1 || std::size_t(width) * std::size_t(height) < ThreadedPixels) {
        fillRows(shared, 0, height);
        return;
    }
    const int perThread = (bands + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) {
        const int top = std::min(height, t * perThread * BandRows);
        const int bottom = std::min(height, (t + 1) * perThread * BandRows);
        if (top < bottom)
            workers.emplace_back([&shared, top, bottom] { fillRows(shared, top, bottom); });
    }
    fillRows(shared, 0, std::min(height, perThread * BandRows));
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace

void fillOddEven(QImage& picture, const std::vector<QPolygonF>& rings, QRgb colour, QRgb onto)
{
    fill(picture, rings, colour, onto, nullptr);
}

void fillOddEven(QImage& picture, const std::vector<QPolygonF>& rings, QRgb colour, const Ground& ground)
{
    fill(picture, rings, colour, ground.inside, &ground);
}

} // namespace areafill
