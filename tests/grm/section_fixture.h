#pragma once
// Hand-made GRM results and composite sections, and a window to draw the
// section plots into with every display record at its start value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grm/composite_section.h"
#include "grm/grm_services.h"
#include "grm/section_plots.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/velocity_colours.h"
#include "model/layer_model.h"
#include "storage/records/grm_grid.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "tests/library/plotter_fixture.h"

namespace tv::test {

inline constexpr float kNull = 1.0e20f;

// A segment of refractor `refr` through the points (x, td), one velocity
// piece over all of them.
inline TDSEGMENT segment(int refr, std::vector<float> x, std::vector<float> td, float vel, int colour = 4) {
    TDSEGMENT s;
    s.NPTS = static_cast<int>(x.size());
    s.IREFR = refr;
    s.ICOLOR = colour;
    s.XPOS = std::move(x);
    s.TDEP = std::move(td);
    s.DEP.assign(s.XPOS.size(), kNull);
    s.NVELS = 1;
    s.VEL = {vel};
    s.IVFIRST = {1};
    s.IVLAST = {s.NPTS};
    s.XYSEG = {0.0f};
    return s;
}

// Results of nltd layers with room for `rows` single-shot rows per column.
inline TDRESULTS results_with(int nltd, int rows, float spacing = 5.0f) {
    TDRESULTS r;
    make_single_shot_arrays(r, nltd, rows);
    r.LTDVALID = true;
    r.SPACING = spacing;
    r.XYMAX.assign(static_cast<std::size_t>(nltd), 0.0f);
    r.TDMAX.assign(static_cast<std::size_t>(nltd), 0.0f);
    return r;
}

// Appends a single-shot row to column col.
inline void add_flat(TDRESULTS& r, int col, float first, float last, float vel, float posc, float td,
                     bool masked = false) {
    const int row = ++r.NVFLAT[static_cast<std::size_t>(col - 1)];
    r.POSFIRST(row, col) = first;
    r.POSLAST(row, col) = last;
    r.VELFLAT(row, col) = vel;
    r.POSC(row, col) = posc;
    r.TDEPTH(row, col) = td;
    r.LMASKFLAT(row, col) = masked;
}

inline void add_segment(TDRESULTS& r, TDSEGMENT s) {
    r.SEGS.push_back(std::move(s));
    r.NSEGS = static_cast<int>(r.SEGS.size());
}

// A present section of nr refractors at positions x1, x1 + dx, ... (np of
// them) with every array at the given column values (column by column).
inline DDSECTION section_of(int nr, int np, float x1, float dx) {
    DDSECTION s;
    s.NR = nr;
    s.NP = np;
    s.DX = dx;
    s.X1 = x1;
    s.X2 = x1 + static_cast<float>(np - 1) * dx;
    allocate_section_arrays(s);
    for (int i = 0; i < np; ++i) s.DDPOS[static_cast<std::size_t>(i)] = x1 + static_cast<float>(i) * dx;
    s.LPRESENT = true;
    return s;
}

inline void set_column(Array2<float>& a, int k, const std::vector<float>& v) {
    for (int i = 1; i <= a.rows() && i <= static_cast<int>(v.size()); ++i) a(i, k) = v[static_cast<std::size_t>(i - 1)];
}

inline LAYERMODEL model_with_faults(std::vector<float> faults) {
    LAYERMODEL m;
    m.NFAULTS = static_cast<int>(faults.size());
    m.MAXFAULTS = m.NFAULTS;
    m.FAULTPOS = std::move(faults);
    return m;
}

inline LAYERMODEL model_with_topography(std::vector<float> x, std::vector<float> z) {
    LAYERMODEL m;
    m.NTOPO = static_cast<int>(x.size());
    m.XTOPO = std::move(x);
    m.ZTOPO = std::move(z);
    return m;
}

// The plot records at their start values around each test.
class SectionPlot : public PlotWindow {
protected:
    void SetUp() override {
        PlotWindow::SetUp();
        reset_records();
        start_screen();
        restart_journal();
    }
    void TearDown() override {
        reset_records();
        PlotWindow::TearDown();
    }
    static void reset_records() {
        reset_display_records();
        reset_velocity_colours();
        reset_section_captions();
        reset_grm_services();
        reset_depsect_parms();
        clear_grm_grid(grm_grid);
        plot_units = "(m)";
    }
    // A panel at (1, 1) of 8 x 3 plot units: x 0..80 in 8 divisions, y in 4
    // divisions from `ystart` by `ystep`.
    static AXISREC panel(float ystart = 40.0f, float ystep = -10.0f) {
        AXISREC a;
        a.XORIG = 1.0f;
        a.YORIG = 1.0f;
        a.XLEN = 1.0f;
        a.YLEN = 0.75f;
        a.XSTART = 0.0f;
        a.XSTEP = 10.0f;
        a.NX = 8;
        a.YSTART = ystart;
        a.YSTEP = ystep;
        a.NY = 4;
        a.KXDEC = a.KYDEC = 1;
        a.LBOTTOM = a.LLEFT = true;
        return a;
    }
    // The page point of a graph point of panel(ystart, ystep).
    static float px(float x) { return 1.0f + x / 10.0f; }
    static float py(float y, float ystart = 40.0f, float ystep = -10.0f) {
        return 1.0f + (y - ystart) / ystep * 0.75f;
    }
    static std::vector<Segment> coloured(int colour) {
        std::vector<Segment> out;
        for (const Segment& s : segments())
            if (s.colour == colour) out.push_back(s);
        return out;
    }
};

}  // namespace tv::test
