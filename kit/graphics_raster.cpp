// Exact rasterisation on a window's backing image: one-pixel lines that leave
// out their end pixel, filled polygons sampled at pixel centres, rectangles.
// Every pixel a call touches is touched once, so exclusive-or drawing of the
// same call twice restores the image bit for bit.
#include <algorithm>
#include <cmath>

#include "kit/graphics_internal.h"

namespace tv::kit {
namespace {

// Line arithmetic stays exact in 64 bits for coordinates up to this size.
constexpr double kCoordLimit = 1 << 24;

// Integer division truncates toward zero, so an inexact negative quotient is lowered by one: -7 /
// 2 gives -3, corrected to -4.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {  // b > 0
    std::int64_t q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) {  // b > 0
    return -floor_div(-a, b);
}

// The colour has a zero top byte, so exclusive-or leaves the pixel's alpha alone, while plain
// drawing has to set it to 0xFF.
inline void put(std::uint32_t* p, std::uint32_t colour, bool xor_mode) {
    if (xor_mode) *p ^= colour;
    else *p = 0xFF000000u | colour;
}

// Paints the half-open range [x0, x1) of one row, clipped to the image, so spans that meet at a
// column never touch a pixel twice.
void span(RasterTarget& t, int y, int x0, int x1, std::uint32_t colour, bool xor_mode) {
    if (y < 0 || y >= t.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, t.width);
    std::uint32_t* row = t.bits + static_cast<std::ptrdiff_t>(y) * t.stride;
    if (xor_mode) {
        for (int x = x0; x < x1; ++x) row[x] ^= colour;
    } else {
        const std::uint32_t c = 0xFF000000u | colour;
        // Clipping can leave x1 below x0; the larger of the two as the end makes that an empty
        // range instead of a backward one.
        std::fill(row + std::max(x0, 0), row + std::max(x1, x0), c);
    }
}

}  // namespace

// The non-const bits() detaches a shared QImage, so drawing cannot show up in its copies. The
// pointer is borrowed: the image must outlive the target and keep its buffer meanwhile.
RasterTarget::RasterTarget(QImage& image)
    : bits(reinterpret_cast<std::uint32_t*>(image.bits())),
      stride(static_cast<int>(image.bytesPerLine() / 4)),
      width(image.width()),
      height(image.height()) {}

std::int64_t pixel_index(double v, int n) {
    if (!(v == v)) return -static_cast<std::int64_t>(kCoordLimit);  // NaN: far outside
    v = std::clamp(v, -kCoordLimit, kCoordLimit);
    auto p = static_cast<std::int64_t>(std::floor(v));
    // With n = 100, v = 100.0 gives 99, but 100.5 gives 100 and stays outside the image, as does
    // -0.2, which gives -1.
    if (p == n && v == static_cast<double>(n)) p = n - 1;
    return p;
}

void raster_line(RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 const LinePen& pen, std::int64_t& dash) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    // A diagonal counts as x-major. The minor distance is therefore at most the major one, and a
    // step moves at most one pixel across.
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    if (pen.width <= 1 && !pen.dashed && x0 >= 0 && x1 >= 0 && y0 >= 0 && y1 >= 0 && x0 < t.width &&
        x1 < t.width && y0 < t.height && y1 < t.height) {
        // The whole line lies on the image: the same steps without clipping.
        const std::int64_t da = std::llabs(x_major ? dx : dy), db = std::llabs(x_major ? dy : dx);
        const std::ptrdiff_t step_a = x_major ? (dx > 0 ? 1 : -1) : (dy > 0 ? t.stride : -t.stride);
        const std::ptrdiff_t step_b = x_major ? (dy >= 0 ? t.stride : -t.stride) : (dx >= 0 ? 1 : -1);
        std::uint32_t* p = t.bits + y0 * t.stride + x0;
        // Starting at half of two_da rounds the minor coordinate to the nearest pixel. From (0, 0)
        // to (4, 1), rem runs 4, 6, 8: the third pixel steps down, giving (0,0), (1,0), (2,1),
        // (3,1) and leaving out (4,1).
        std::int64_t rem = da;
        const std::int64_t two_da = 2 * da, two_db = 2 * db;
        for (std::int64_t k = 0; k < da; ++k) {
            put(p, pen.colour, pen.xor_mode);
            p += step_a;
            rem += two_db;
            if (rem >= two_da) rem -= two_da, p += step_b;
        }
        // Solid lines advance the pattern position too, just as the clipped path below does.
        dash += da;
        return;
    }
    // Major axis a, minor axis b: pixel k (0 <= k < n) lies at
    // a = a0 + sa k, b = b0 + sb floor((2 k db + da) / (2 da)).
    const std::int64_t a0 = x_major ? x0 : y0, b0 = x_major ? y0 : x0;
    const std::int64_t da = std::llabs(x_major ? dx : dy), db = std::llabs(x_major ? dy : dx);
    const int sa = (x_major ? dx : dy) > 0 ? 1 : -1, sb = (x_major ? dy : dx) >= 0 ? 1 : -1;
    const std::int64_t n = da;
    const std::int64_t a_max = (x_major ? t.width : t.height) - 1;
    const std::int64_t b_max = (x_major ? t.height : t.width) - 1;
    const int width = std::max(1, pen.width);
    // Truncation toward zero puts the extra pixel of an even width on the positive side: width 4
    // gives offsets -1 to 2, width 3 gives -1 to 1.
    const int j_lo = -(width - 1) / 2, j_hi = width / 2;  // offsets across the line

    // Steps whose major coordinate lies on the image.
    std::int64_t k_lo = 0, k_hi = n - 1;
    if (sa > 0) k_lo = std::max(k_lo, -a0), k_hi = std::min(k_hi, a_max - a0);
    else k_lo = std::max(k_lo, a0 - a_max), k_hi = std::min(k_hi, a0);
    // Steps whose minor coordinate (widened by the offsets) lies on the image.
    const std::int64_t b_lo = -j_hi, b_hi = b_max - j_lo;
    // Turns the limits on b into limits on the unsigned offset from b0; when the line runs toward
    // smaller b, the two limits change places.
    const std::int64_t o_lo = sb > 0 ? b_lo - b0 : b0 - b_hi;
    const std::int64_t o_hi = sb > 0 ? b_hi - b0 : b0 - b_lo;
    // A line along the major axis has no slope to solve for and would divide by zero below, so it
    // is either kept whole or emptied.
    if (db == 0) {
        if (o_lo > 0 || o_hi < 0) k_lo = 1, k_hi = 0;
    } else {
        // Solves the offset formula for k. From (0, -2) to (8, 2), da = 8, db = 4 and o_lo = 2, so
        // k_lo = ceil(24 / 8) = 3: step 3 is the first on row 0, step 2 is still on row -1.
        k_lo = std::max(k_lo, ceil_div(2 * o_lo * da - da, 2 * db));
        k_hi = std::min(k_hi, ceil_div((2 * o_hi + 1) * da, 2 * db) - 1);
    }
    // The position advances by the full length even if clipping hides the line, so a following
    // segment carries on the pattern as if nothing were cut.
    const std::int64_t dash0 = dash;
    dash += n;
    if (k_lo > k_hi) return;

    const std::int64_t two_da = 2 * da, two_db = 2 * db;
    // Enters the stepping at k_lo with the remainder it would have had there, so a clipped line
    // hits the same pixels as the unclipped one.
    std::int64_t num = 2 * k_lo * db + da;
    std::int64_t off = floor_div(num, two_da);
    std::int64_t rem = num - off * two_da;
    const bool simple = width == 1 && !pen.dashed;
    const std::ptrdiff_t stride = t.stride;
    for (std::int64_t k = k_lo; k <= k_hi; ++k) {
        const std::int64_t a = a0 + sa * k, b = b0 + sb * off;
        if (simple) {
            const std::int64_t x = x_major ? a : b, y = x_major ? b : a;
            put(t.bits + y * stride + x, pen.colour, pen.xor_mode);
        } else if (!pen.dashed || ((dash0 + k) % 10 + 10) % 10 < 6) {
            // Dashes cover pattern positions 0 to 5 of every 10. The double modulo keeps a
            // negative position in range: -3 becomes 7, a gap.
            for (int j = j_lo; j <= j_hi; ++j) {
                const std::int64_t bj = b + j;
                // The step range admits a line whose centre is off the image while part of its
                // width is on it, so each pixel is tested.
                if (bj < 0 || bj > b_max) continue;
                const std::int64_t x = x_major ? a : bj, y = x_major ? bj : a;
                put(t.bits + y * stride + x, pen.colour, pen.xor_mode);
            }
        }
        rem += two_db;
        if (rem >= two_da) rem -= two_da, ++off;
    }
}

void raster_fill(RasterTarget& t, const std::vector<std::vector<double>>& polygons, bool winding,
                 std::uint32_t colour, bool xor_mode) {
    // Edges are stored running downwards, with dir keeping the original direction for the winding
    // count.
    struct Edge {
        double y_top, y_bottom, x_top, slope;
        int dir;
    };
    std::vector<Edge> edges;
    double y_min = HUGE_VAL, y_max = -HUGE_VAL;
    for (const auto& poly : polygons) {
        const std::size_t n = poly.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            double xa = poly[2 * i], ya = poly[2 * i + 1];
            // The modulo joins the last point to the first, so callers need not repeat the
            // starting point.
            double xb = poly[2 * ((i + 1) % n)], yb = poly[2 * ((i + 1) % n) + 1];
            if (!(ya == ya) || !(yb == yb) || !(xa == xa) || !(xb == xb)) return;  // NaN: no figure
            // A horizontal edge adds no crossing, and skipping it keeps the slope division below
            // away from zero.
            if (ya == yb) continue;
            int dir = 1;
            if (ya > yb) std::swap(xa, xb), std::swap(ya, yb), dir = -1;
            edges.push_back({ya, yb, xa, (xb - xa) / (yb - ya), dir});
            y_min = std::min(y_min, ya);
            y_max = std::max(y_max, yb);
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y_top < b.y_top; });
    const double h = t.height;
    // Rows count by their centres, top included and bottom excluded: y from 2.5 to 4.5 gives rows
    // 2 and 3. Clamping first keeps huge coordinates within int.
    const int row_first = static_cast<int>(std::max(0.0, std::ceil(std::clamp(y_min, -1.0, h + 1) - 0.5)));
    const int row_last = static_cast<int>(std::min(h - 1, std::ceil(std::clamp(y_max, -1.0, h + 1) - 0.5) - 1));
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> cross;
    std::size_t next = 0;
    const double w = t.width;
    // First column whose centre is at or right of x: a span from 1.2 to 3.5 becomes columns 1 and
    // 2.
    auto column = [w](double x) { return static_cast<int>(std::ceil(std::clamp(x, -1.0, w + 1) - 0.5)); };
    for (int row = row_first; row <= row_last; ++row) {
        const double yc = row + 0.5;
        while (next < edges.size() && edges[next].y_top <= yc) active.push_back(&edges[next++]);
        // An edge ending exactly on the row's centre goes, while one starting there was just
        // added, so a vertex joining them counts once.
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [yc](const Edge* e) { return e->y_bottom <= yc; }),
                     active.end());
        cross.clear();
        for (const Edge* e : active)
            if (e->y_top <= yc) cross.emplace_back(e->x_top + (yc - e->y_top) * e->slope, e->dir);
        std::sort(cross.begin(), cross.end());
        int wind = 0;
        for (std::size_t i = 0; i + 1 < cross.size(); ++i) {
            // For two nested squares drawn in the same direction, the count runs 1, 2, 1, 0:
            // winding fills the inner one, even-odd leaves it as a hole.
            wind += winding ? cross[i].second : 1;
            const bool inside = winding ? wind != 0 : (wind & 1) != 0;
            if (inside) span(t, row, column(cross[i].first), column(cross[i + 1].first), colour, xor_mode);
        }
    }
}

void raster_rect(RasterTarget& t, int x0, int y0, int x1, int y1, std::uint32_t colour, bool xor_mode) {
    // Rows are clipped here so that a far-off rectangle does not loop over them; span clips the
    // columns.
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.height);
    for (int y = y0; y < y1; ++y) span(t, y, x0, x1, colour, xor_mode);
}

}  // namespace tv::kit
