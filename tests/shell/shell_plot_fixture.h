#pragma once
// A window to draw the main-window plots into: the plotter's, the graph
// layer's and the display records' state at their start values, an empty
// label list and GRM grid, the journal running, and small spreads and axis
// records to draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "grm/travel_time_axes.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/velocity_colours.h"
#include "shell/labels.h"
#include "storage/pick_file.h"
#include "storage/records/grm_grid.h"
#include "tests/library/plotter_fixture.h"

namespace tv::test {

// One shot of a test spread: position, geophone positions, times, layers.
struct ShotSpec {
    ShotSpec(float sx, std::vector<float> xs, std::vector<float> ts, std::vector<int> layers = {},
             std::vector<bool> masks = {}, bool masked = false)
        : shotx(sx), x(std::move(xs)), t(std::move(ts)), layer(std::move(layers)), mask(std::move(masks)),
          masked_shot(masked) {}
    float shotx = 0.0f;
    std::vector<float> x;
    std::vector<float> t;
    std::vector<int> layer;  // empty: all 0
    std::vector<bool> mask;  // empty: none masked
    bool masked_shot = false;
};

inline SHOTTIMES make_shot(const ShotSpec& spec) {
    SHOTTIMES s;
    int status = 0;
    const int n = static_cast<int>(spec.x.size());
    ALLOCSH(s, n, status);
    s.NGEO = n;
    s.SHOTX = spec.shotx;
    s.LSHOTMASK = spec.masked_shot;
    s.GEOMIN = n > 0 ? spec.x.front() : tv::kNoGeoMin;
    s.GEOMAX = n > 0 ? spec.x.front() : tv::kNoGeoMax;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        s.OFFSETS[k] = spec.x[k];
        s.TRTIMES[k] = spec.t[k];
        s.SYNTIMES[k] = spec.t[k];
        s.ILAYER[k] = spec.layer.empty() ? 0 : spec.layer[k];
        s.LMASK[k] = !spec.mask.empty() && spec.mask[k];
        s.GEOMIN = std::min(s.GEOMIN, spec.x[k]);
        s.GEOMAX = std::max(s.GEOMAX, spec.x[k]);
    }
    return s;
}

inline PICKFILE make_spread(const std::vector<ShotSpec>& shots, const std::string& name = "TEST SPREAD") {
    PICKFILE pf;
    pf.PFNAME = name;
    pf.UNITS = "(m)";
    pf.NSHOTS = static_cast<int>(shots.size());
    pf.CALCFLAG.assign(shots.size(), false);
    for (const ShotSpec& s : shots) {
        pf.SHOTS.push_back(make_shot(s));
        pf.NGEOMAX = std::max(pf.NGEOMAX, static_cast<int>(s.x.size()));
    }
    return pf;
}

// A graph 8 x 5 plot units at (1, 1.5): x 0..80 in 8 divisions, y 0..50 ms
// in 5, so that one unit of x is 0.1 plot units and one ms 0.1.
inline AXISREC plain_axes() {
    AXISREC a;
    a.XORIG = 1.0f;
    a.YORIG = 1.5f;
    a.XLEN = 1.0f;
    a.YLEN = 1.0f;
    a.XSTART = 0.0f;
    a.XSTEP = 10.0f;
    a.NX = 8;
    a.YSTART = 0.0f;
    a.YSTEP = 10.0f;
    a.NY = 5;
    a.KXDEC = 1;
    a.KYDEC = 1;
    a.LBOTTOM = a.LLEFT = a.LRIGHT = true;
    FINDAS(a);
    return a;
}

class ShellPlot : public PlotWindow {
protected:
    void SetUp() override {
        PlotWindow::SetUp();
        tv::reset_display_records();
        tv::reset_velocity_colours();
        tv::label_list = LABELLIST{};
        tv::reset_label_messages();
        tv::clear_grm_grid(tv::grm_grid);
        tv::plot_units = "(m)";
        start_screen();
        restart_journal();
    }
    void TearDown() override {
        tv::label_list = LABELLIST{};
        tv::reset_display_records();
        PlotWindow::TearDown();
    }
    // Primitives of a kind in one colour.
    static int count(const std::string& kind, int colour) {
        int n = 0;
        for (const auto& p : tv::testing::journal(0))
            if (p.kind == kind && p.colour == colour) ++n;
        return n;
    }
    static long count_text(const std::string& text) {
        const std::vector<std::string> all = texts();
        return std::count(all.begin(), all.end(), text);
    }
    static bool has_text(const std::string& text) {
        for (const std::string& s : texts())
            if (s == text) return true;
        return false;
    }
    // Closed square outlines (a five-point line) in a colour.
    static int squares(int colour) {
        int n = 0;
        for (const auto& p : tv::testing::journal(0)) {
            if (p.kind != "line" || p.colour != colour || p.values.size() != 10) continue;
            if (p.values[0] == p.values[8] && p.values[1] == p.values[9] && p.values[0] != p.values[4]) ++n;
        }
        return n;
    }
};

}  // namespace tv::test
