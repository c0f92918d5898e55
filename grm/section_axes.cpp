#include "grm/section_axes.h"

#include <algorithm>

#include "library/numeric.h"
#include "library/round_limits.h"

namespace tv {

void set_section_y_axis(AXISREC& axes, float lo, float hi, bool reversed) {
    float start = 0.0f;
    float step = 0.0f;
    int n = 0;
    int nminor = 0;
    LINNX(lo, hi, start, step, n, nminor);
    if (n > 5) {
        const float range = static_cast<float>(n) * step;
        do {
            n /= 2;
            step *= 2.0f;
            if (static_cast<float>(n) * step < range) ++n;
        } while (n > 5);
    }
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
    float vmin = 0.0f;
    float vmax = -1.0e30f;
    const int np = std::min(s.NP, s.DDVEL.rows());
    const int layers = std::min(s.NR + 1, s.DDVEL.cols());
    for (int k = 1; k <= layers; ++k) FINDNX(s.DDVEL.column(k), np, vmin, vmax);
    tv::set_section_y_axis(axes, vmin, vmax, true);
}
