/*
 * Draws travel-time graphs in two stages that share one AXISREC: the SCALER routines turn the data
 * into a round range and a division count, and the PLOT routines draw with what they left there.
 * Between the stages the caller has to set the division lengths XLEN and YLEN, because the graph's
 * width and height are computed as divisions times length. Both graphs go through one helper for
 * frame, captions, times and legend. It returns the first free row under the legend, which the
 * graph with reduced times uses for its extra caption.
 */
#include "shotwindow/refraction_plot.h"

#include <cmath>
#include <string_view>

#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/numeric.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/round_limits.h"

namespace tv {

namespace {

constexpr float kTextHeight = 0.15f;
constexpr float kNumberHeight = 0.12f;
constexpr float kLegendHeight = 2.0f * kTextHeight;
// Works out at 0.45 units: on a graph 6 units high the legend rows stand at 5.55, 5.10 and so on,
// and with two layers the row returned to the caller is 4.65.
constexpr float kLegendStep = 1.5f * kLegendHeight;
constexpr float kLegendX = 0.3f;
// The symbol kind of the reduced times.
constexpr int kReducedSymbol = 2;

void centred(float x, float y, float h, std::string_view text, float angle) {
    CENTSY(x, y, h, text, angle, static_cast<int>(text.size()));
}

void left(float x, float y, float h, const std::string& text) {
    SYMBOL(x, y, h, text, 0.0f, static_cast<int>(text.size()));
}

// Steps 1 to 5 of both graphs; returns the row below the legend.
float frame_data_and_legend(AXISREC& axes, const float* T, const float* D, const float* F, int n,
                            const float* V, const float* Z, const float* TI, int L,
                            bool intercept_line) {
    axes.LTICKMAX = true;
    axes.TICKMAX = kNumberHeight;
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    IGrCharFont(1);
    IGrCharSet("F");

    SET_COL(display_flags.KGRID);
    GNGRID(axes);
    FINDASX(axes);
    FINDASY(axes);

    const float width = static_cast<float>(axes.NX) * axes.XLEN;
    const float height = static_cast<float>(axes.NY) * axes.YLEN;
    if (axes.LLEFT) centred(axes.EXTXMIN - 1.5f * kTextHeight, 0.5f * height, kTextHeight, kTravelTimeCaption, 90.0f);
    if (axes.LRIGHT) centred(axes.EXTXMAX + 2.5f * kTextHeight, 0.5f * height, kTextHeight, kTravelTimeCaption, 90.0f);
    if (axes.LBOTTOM)
        centred(0.5f * width, axes.EXTYMIN - 1.5f * kTextHeight, kTextHeight,
                caption_with_units(kDistanceCaption, plot_units, true), 0.0f);

    SET_COL(display_flags.KTVLT[0]);
    // Guards the empty case, where there is nothing to plot; the intercept line below repeats the
    // test because it reads D[n - 1].
    if (n >= 1) {
        GNPLOT(D, T, n, true, axes);
        GNPLOT(D, F, n, false, axes);
    }

    float y = height - kLegendStep;
    for (int k = 1; k <= L; ++k) {
        left(kLegendX, y, kLegendHeight, velocity_legend(k, V[k - 1]));
        // The lowest layer has no thickness row, so Z is read for the first L - 1 layers.
        if (k < L) {
            // intercept_line is tested before TI is touched, which is what lets the caller without
            // intercepts pass a null TI.
            if (intercept_line && L == 2 && n >= 1) {
                GN_MOVE(0.0f, TI[k - 1], axes);
                GN_DRAW(D[n - 1], F[n - 1], axes);
            }
            left(width * 0.2f + kLegendX, y, kLegendHeight, thickness_legend(k, Z[k - 1]));
        }
        y -= kLegendStep;
    }
    return y;
}

}  // namespace

std::string velocity_legend(int k, float v) {
    std::string text = "V" + IFmtWriteI(k, 1) + ": ";
    // A velocity from a slope of 0 is infinite: it is never rounded to an
    // integer, the field overflows instead.
    if (!std::isfinite(v) || std::fabs(v) >= 9999999.5f) return text + std::string(7, '*');
    return text + IFmtWriteI(std::lround(v), 7);
}

std::string thickness_legend(int k, float z) {
    return "D" + IFmtWriteI(k, 1) + ": " + IFmtWriteF(std::isfinite(z) ? z : 0.0f, 8, 1);
}

// The target span is taken once, before the loop, so rounding down cannot add up over several
// halvings. 11 divisions of 1 become 5 of 2, which reach 10 and fall short of 11, so 6; the loop
// goes on to 3 of 4, which reach 12, and stops.
void coarsen_to_five_divisions(int& divisions, float& step) {
    const float span = static_cast<float>(divisions) * step;
    while (divisions > 5) {
        divisions /= 2;
        step *= 2.0f;
        if (static_cast<float>(divisions) * step < span) divisions += 1;
    }
}

}  // namespace tv

void SCALERX(AXISREC& axes, const float* D, int n) {
    float lo = 1.0e30f, hi = -1.0e30f;
    FINDNX(D, n, lo, hi);
    // The limits start crossed, so lo still above hi means no value was found; the range then
    // collapses to 0.
    if (lo > hi) lo = hi = 0.0f;
    LINNX(lo, hi, axes.XSTART, axes.XSTEP, axes.NX, axes.KXDEC);
    axes.LXLOG = false;
}

void SCALERY(AXISREC& axes, const float* T, const float* F, const float* R, int n) {
    float lo = 1.0e30f, hi = -1.0e30f;
    FINDNX(F, n, lo, hi);
    // Has to stand between the calls: it lifts the minimum of the fitted times alone, and a
    // negative observed or reduced time can still pull the range below 0 afterwards.
    if (lo < 0.0f) lo = 0.0f;
    FINDNX(T, n, lo, hi);
    FINDNX(R, n, lo, hi);
    if (lo > hi) lo = hi = 0.0f;
    LINNX(lo, hi, axes.YSTART, axes.YSTEP, axes.NY, axes.KYDEC);
    tv::coarsen_to_five_divisions(axes.NY, axes.YSTEP);
    axes.LYLOG = false;
}

void PLOTTVSX(AXISREC& axes, const float* T, const float* D, const float* F, const float* R, int n,
              const float* V, const float* Z, const float* TI, int L) {
    const float y = tv::frame_data_and_legend(axes, T, D, F, n, V, Z, TI, L, true);
    SET_COL(display_flags.KTVLT[1]);
    // The symbol kind belongs to the caller's axes, which outlive this call, so it is put back
    // once the reduced times are drawn.
    const int kind = axes.ISYMB;
    axes.ISYMB = tv::kReducedSymbol;
    if (n >= 1) GNPLOT(D, R, n, true, axes);
    axes.ISYMB = kind;
    tv::left(tv::kLegendX, y, tv::kLegendHeight, tv::kReducedCaption);
}

void PLOTTVSXVSP(AXISREC& axes, const float* T, const float* D, const float* F, int n,
                 const float* V, const float* Z, int L) {
    tv::frame_data_and_legend(axes, T, D, F, n, V, Z, nullptr, L, false);
}
