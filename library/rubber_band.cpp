// Rubber bands in exclusive-or mode.
#include "library/rubber_band.h"

#include <array>

#include "kit/kit.h"
#include "library/axis.h"
#include "library/plotter.h"

namespace {

// Draws the open polyline through the window positions.
template <std::size_t N>
void band(const std::array<int, N>& r, const std::array<int, N>& s) {
    XOR_SAVE();
    XOR_ON();
    std::array<float, N> x{}, y{};
    for (std::size_t i = 0; i < N; ++i) {
        x[i] = tv::page_x_of_window(r[i]);
        y[i] = tv::page_y_of_window(s[i]);
    }
    IGrMoveTo(x[0], y[0]);
    IGrPolyLineTo(x.data() + 1, y.data() + 1, static_cast<int>(N) - 1);
    XOR_RESTORE();
}

}  // namespace

void RUBBERBOX(int r1, int s1, int r2, int s2) {
    band(std::array<int, 5>{r1, r1, r2, r2, r1}, std::array<int, 5>{s1, s2, s2, s1, s1});
}

void RUBBERLINE(int r1, int s1, int r2, int s2) { band(std::array<int, 2>{r1, r2}, std::array<int, 2>{s1, s2}); }

void RUBBERVLINE(int r, int s1, int s2) { band(std::array<int, 2>{r, r}, std::array<int, 2>{s1, s2}); }

void RUBBERPOLY(int r1, int s1, int r2, int s2, int r3, int s3) {
    band(std::array<int, 3>{r1, r2, r3}, std::array<int, 3>{s1, s2, s3});
}
