/*
 * Computes the velocity analysis of one GRM segment and draws it with the pair's travel times, or
 * draws the travel times alone when the computation fails. BUILDANAL fills analfile, the fit table
 * shared through the GRM state and a local set of fitted lines, then passes them to the drawing
 * inside grm_guarded_drawing. The panel axes are settled first, then the curves, the text lines
 * and the fitted lines follow. Scaling and curves go through GRM services that may be unset, in
 * which case that part is left out.
 */
#include "grm/pair_analysis_plot.h"

#include <algorithm>
#include <string>

#include "grm/autogrm.h"
#include "grm/drawing_guard.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "kit/kit.h"
#include "library/graph_axis_copy.h"
#include "library/graph_series.h"
#include "library/plotter.h"

namespace {

constexpr int kAnalysisColour = 11;

// "V: " or "Fit: " with up to ten values in the pattern.
std::string value_line(const char* head, const std::vector<float>& values, int count, const char* pattern) {
    std::string line(head);
    // The smallest of the three limits keeps k inside values: a count of 12 with 12 values prints
    // 10, a count of 4 with 3 values prints 3.
    const int n = std::min({count, tv::kAnalysisTextValues, static_cast<int>(values.size())});
    for (int k = 0; k < n; ++k) line += IFmtWrite(pattern, {values[static_cast<std::size_t>(k)]});
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

void new_picture(AXISREC& pairaxes) { PLOTXY(1.0f, 0.0f, 1, pairaxes); }

void plot_travel_times(const PICKFILE& pair, AXISREC& pairaxes) {
    const tv::GrmServices& sv = tv::grm_services();
    int status = 0;
    if (sv.PLTTVX) sv.PLTTVX(pairaxes, pair, status);
}

}  // namespace

namespace tv {

void draw_pair_analysis(const PICKFILE& pair, const PICKFILE& analfile, const LAYERMODEL& model,
                        const FitTable& fits, const FitLines& lines, AXISREC& pairaxes,
                        std::array<AXISREC, 2>& analaxes, bool keep_axes) {
    const GrmServices& sv = grm_services();
    SET_COL(kAnalysisColour);
    if (keep_axes) {
        COPYXAXIS(analaxes[0], pairaxes);
        COPYXAXIS(analaxes[1], pairaxes);
    } else {
        analaxes[0] = pairaxes;
        analaxes[1] = pairaxes;
        if (sv.SCALESHOT) {
            sv.SCALESHOT(analaxes[0], analfile, 1);
            sv.SCALESHOT(analaxes[1], analfile, 2);
        }
        // Taken again after SCALESHOT, so the panels end with the pair graph's x axis whatever the
        // scaling did to theirs.
        COPYXAXIS(analaxes[0], pairaxes);
        COPYXAXIS(analaxes[1], pairaxes);
        INITSEGRECS(analaxes.data(), 2, 3.0f, 8.0f);
    }
    // Cleared after the panels took their copies, so this change does not reach them; pairaxes
    // belongs to the caller and keeps the cleared flag.
    pairaxes.LBOTTOM = false;
    new_picture(pairaxes);
    plot_travel_times(pair, pairaxes);
    int status = 0;
    if (sv.PLOTVELANAL) sv.PLOTVELANAL(analaxes, analfile, model, status);

    // Level text from the start of each line, whatever the panels' captions left.
    WGrTextOrientation(0, 0.0f);
    WindowOutText(2300, 5000, value_line("V: ", fits.VELFIT, lines.count, "(F8.1)"));
    WindowOutText(2300, 5300, value_line("Fit: ", fits.ERRFIT, lines.count, "(F8.3)"));

    const int count = analfile.SHOTS.empty() ? 0 : lines.count;
    for (int j = 1; j <= count; ++j) {
        const SHOTTIMES& curve = analfile.SHOTS[0];
        const auto k = static_cast<std::size_t>(j - 1);
        if (k >= fits.IFITFIRST.size() || k >= lines.slope.size()) break;
        const int first = fits.IFITFIRST[k], last = fits.IFITLAST[k];
        // The interval ends are 1-based positions in the curve; an empty or out-of-range interval
        // is skipped and the later ones are still drawn.
        if (first < 1 || last < first || last > static_cast<int>(curve.OFFSETS.size())) continue;
        const float x1 = curve.OFFSETS[static_cast<std::size_t>(first - 1)];
        const float x2 = curve.OFFSETS[static_cast<std::size_t>(last - 1)];
        // Two end points fix the line: with slope 0.5 and intercept 10, offsets 20 and 60 give a
        // line from 20 to 40.
        GN_MOVE(x1, lines.slope[k] * x1 + lines.intercept[k], analaxes[0]);
        GN_DRAW(x2, lines.slope[k] * x2 + lines.intercept[k], analaxes[0]);
    }
    WindowSelect(0);
}

void draw_pair_travel_times(const PICKFILE& pair, AXISREC& pairaxes) {
    new_picture(pairaxes);
    plot_travel_times(pair, pairaxes);
    WindowSelect(0);
}

}  // namespace tv

void BUILDANAL(const PICKFILE& pair, const LAYERMODEL& model, PICKFILE& analfile, const TDRESULTS& results,
               int seg, int nmax, AXISREC& pairaxes, std::array<AXISREC, 2>& analaxes, bool keep_axes) {
    (void)nmax;  // the analysis grows its arrays to the grid it needs
    tv::GrmState& s = tv::grm_state();
    tv::FitLines lines;
    if (!BUILDANAL(pair, model, analfile, results, seg, s.fits, lines)) {
        tv::grm_guarded_drawing([&] { tv::draw_pair_travel_times(pair, pairaxes); });
        return;
    }
    tv::grm_guarded_drawing(
        [&] { tv::draw_pair_analysis(pair, analfile, model, s.fits, lines, pairaxes, analaxes, keep_axes); });
}
