/*
 * Converts the head of a composite section to and from its stored image, makes and releases its
 * arrays, and scales its velocity axis. The arrays are sized from NP and NR, so the head must be
 * filled before allocate_section_arrays runs. For the axis, SCALETDVC collects the range of the
 * velocities, and set_section_y_axis rounds it, limits the divisions and turns it round.
 */
#include "storage/records/grm_section.h"

#include <algorithm>
#include <utility>

#include "library/numeric.h"
#include "library/round_limits.h"
#include "storage/byte_image.h"

namespace {

using tv::image::field;

using D = DDSECTION;
// One table serves both packing and unpacking, so the two directions cannot disagree about an
// offset.
constexpr std::array kDdHead = {
    field<D>(0, &D::LPRESENT), field<D>(4, &D::NR),  field<D>(8, &D::NP),
    field<D>(12, &D::DX),      field<D>(16, &D::X1), field<D>(20, &D::X2),
};
static_assert(tv::image::tiles_image(kDdHead, tv::kDdHeadBytes), "DDHEAD fields must tile 24 bytes");

}  // namespace

namespace tv {

DdHeadImage pack_ddhead(const DDSECTION& s) {
    DdHeadImage out{};
    image::pack(kDdHead, s, out);
    return out;
}

void unpack_ddhead(std::span<const std::uint8_t> bytes, DDSECTION& s) {
    image::overlay<D, kDdHead.size(), kDdHeadBytes>(kDdHead, bytes, s);
}

void allocate_section_arrays(DDSECTION& s) {
    const int np = std::max(s.NP, 0);
    const int nr = std::max(s.NR, 0);
    // Locals take all the allocations; the moves further down only hand over memory.
    std::vector<float> pos(static_cast<std::size_t>(np), 0.0f);
    std::vector<float> vavg(static_cast<std::size_t>(nr), 0.0f);
    std::vector<int> navg(static_cast<std::size_t>(nr), 0);
    Array2<float> td(np, nr), dpth(np, nr), tde(np, nr), derr(np, nr);
    Array2<float> vel(np, nr + 1), vele(np, nr + 1);
    s.DDPOS = std::move(pos);
    s.DDVAVG = std::move(vavg);
    s.DDNAVG = std::move(navg);
    s.DDTD = std::move(td);
    s.DDDPTH = std::move(dpth);
    s.DDVEL = std::move(vel);
    s.DDTDE = std::move(tde);
    s.DDDERR = std::move(derr);
    s.DDVELE = std::move(vele);
}

void release_section(DDSECTION& s) {
    s.LPRESENT = false;
    std::vector<float>().swap(s.DDPOS);
    std::vector<float>().swap(s.DDVAVG);
    std::vector<int>().swap(s.DDNAVG);
    for (Array2<float>* a : {&s.DDTD, &s.DDDPTH, &s.DDVEL, &s.DDTDE, &s.DDDERR, &s.DDVELE})
        a->clear();
}

}  // namespace tv

// ---------------------------------------------------------------- axes

namespace tv {

// Widens lo..hi by columns 1..ncols of a section array over its NP rows.
void widen_section_columns(const Array2<float>& a, int np, int ncols, float& lo, float& hi) {
    // A count larger than the array is cut to its shape, so column(k) stays in range and FINDNX
    // reads no row that does not exist.
    np = std::min(np, a.rows());
    ncols = std::min(ncols, a.cols());
    if (np < 1) return;
    for (int k = 1; k <= ncols; ++k) FINDNX(a.column(k), np, lo, hi);
}

// Halving an odd n loses half a new step, which the extra division makes up. For n 11 and step 10
// the span is 110: 5 steps of 20 reach only 100, so n becomes 6; the next round gives 3 steps of
// 40, which cover 120.
void limit_divisions(int& n, float& step) {
    if (n <= 5) return;
    const float span = static_cast<float>(n) * step;
    do {
        n /= 2;
        step *= 2.0f;
        if (static_cast<float>(n) * step < span) ++n;
    } while (n > 5);
}

void set_section_y_axis(AXISREC& axes, float lo, float hi, bool reversed) {
    float start = 0.0f;
    float step = 0.0f;
    int n = 0;
    int nminor = 0;
    LINNX(lo, hi, start, step, n, nminor);
    limit_divisions(n, step);
    // Must follow the division limit, since the far end depends on the final n and step: start 0,
    // step 20 and n 5 become start 100 and step -20.
    if (reversed) {
        start += static_cast<float>(n) * step;
        step = -step;
    }
    axes.YSTART = start;
    axes.YSTEP = step;
    axes.NY = n;
    axes.KYDEC = nminor;
    axes.LYLOG = false;
}

}  // namespace tv

void SCALETDVC(AXISREC& axes, const DDSECTION& s) {
    if (!s.LPRESENT) return;
    // Starting lo at 0 keeps 0 on the axis; hi starts so low that the first velocity counted
    // replaces it.
    float lo = 0.0f, hi = -1.0e30f;
    tv::widen_section_columns(s.DDVEL, s.NP, s.NR + 1, lo, hi);
    tv::set_section_y_axis(axes, lo, hi, true);
}

