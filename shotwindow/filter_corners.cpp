#include "shotwindow/filter_corners.h"

#include <cmath>

#include "shotwindow/filter_response.h"

int tv::hot_corner(float f, float g, const AXISREC& axes, float fn) {
    if (!(fn > 0.0f) || !LINGRAPH(f, g, axes)) return 0;
    const ResponseCorners& c = response_corners;
    int best = 0;
    float best_d = kCornerHitRadius;
    for (int i = 0; i < c.count && i < static_cast<int>(c.x.size()); ++i) {
        const float dx = (f - c.x[static_cast<std::size_t>(i)]) / fn;
        const float dy = g - c.y[static_cast<std::size_t>(i)];
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < best_d) {
            best_d = d;
            best = i + 1;
        }
    }
    return best;
}

namespace {

// One band's corners, its lower neighbour (0 for band 1) and the rule that
// the top corner dragged alone has no upper limit.
bool drag_in_band(float& f1, float& f2, float& f3, float& f4, float below, int which, float c) {
    switch (which) {
        case 1:
            if (!(below < c && c < f2)) return false;
            f1 = c;
            return true;
        case 2: {
            const float s = c - 0.5f * (f1 + f2);
            if (!(f2 + s < f3 && f1 + s > below)) return false;
            f1 += s;
            f2 += s;
            return true;
        }
        case 3:
            if (!(f1 < c && c < f3)) return false;
            f2 = c;
            return true;
        case 4:
            if (!(f2 < c && c < f4)) return false;
            f3 = c;
            return true;
        case 5: {
            const float s = c - 0.5f * (f3 + f4);
            if (!(f4 + s < 1.0f && f3 + s > f2)) return false;
            f3 += s;
            f4 += s;
            return true;
        }
        case 6:
            if (!(c > f3)) return false;
            f4 = c;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool tv::drag_corner(FilterSettings& s, int corner, float c) {
    if (!std::isfinite(c)) return false;
    if (corner >= 1 && corner <= 6) return drag_in_band(s.Freq1, s.Freq2, s.Freq3, s.Freq4, 0.0f, corner, c);
    if (corner >= 7 && corner <= 12)
        return drag_in_band(s.Freq5, s.Freq6, s.Freq7, s.Freq8, s.Freq4, corner - 6, c);
    return false;
}
