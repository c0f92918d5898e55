// The plain section plots of the GRM window: time-depth, velocity, depth and
// elevation, from the GRM results.
#include "grm/section_plots.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "grm/fault_lines.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/interpolation.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/strings.h"
#include "model/layer_model.h"
#include "storage/records/grm_grid.h"

namespace tv {

// Shared by the plots below, which read the caption heights and offsets at the time of the call;
// changes must be made before a plot is drawn.
SectionCaptions section_captions;

void reset_section_captions() { section_captions = SectionCaptions{}; }

// Draws the empty panel in a fixed order: origin, paper, then grid, as a later fill would cover
// the lines. The panel size comes back in width and height. The record a is changed too: the tick
// cap, the ranges and the number extents, from which draw_frame places its captions.
void draw_section_frame(AXISREC& a, int frame_colour, float& width, float& height) {
    constexpr float kTickCap = 0.12f;
    constexpr int kBackground = 15;
    a.LTICKMAX = true;
    a.TICKMAX = kTickCap;
    // The negative pen code makes this point the new origin, which is why the fill, the grid and
    // the captions count from 0.
    PLOTXY(a.XORIG, a.YORIG, -3, a);
    IGrCharFont(1);
    IGrCharSet("F");
    width = static_cast<float>(a.NX) * a.XLEN;
    height = static_cast<float>(a.NY) * a.YLEN;
    // The clip box the fill keeps to comes from the ranges as they are now.
    FINDASX(a);
    FINDASY(a);
    SET_COL(kBackground);
    // The corners are put in ascending order because a negative axis length gives a negative size:
    // NY 5 with YLEN -2 makes height -10, and the fill runs from -10 to 0.
    float x1 = std::min(0.0f, width), x2 = std::max(0.0f, width);
    float y1 = std::min(0.0f, height), y2 = std::max(0.0f, height);
    float w = 0.0f;
    {
        // The inner braces end the life of this object right after the fill, before the grid is
        // drawn.
        tv::PaperFills paper;
        GNFILL(x1, y1, x2, y2, w, kBackground, a);
    }
    SET_COL(frame_colour);
    // The number extents of this frame, not of an earlier layout.
    a.EXTXMIN = 0.0f;
    a.EXTXMAX = width;
    a.EXTYMIN = 0.0f;
    GNGRID(a);
    // Found again after GNGRID, so that the data drawn next use ranges taken from the axis as the
    // grid left it.
    FINDASX(a);
    FINDASY(a);
}

}  // namespace tv

namespace {

using Index = std::size_t;

constexpr float kNullLimit = 1.0e10f;
// Written into computed values to mark a gap; it lies far above kNullLimit, the bound for a usable
// value.
constexpr float kNull = 1.0e20f;
// Masked data share this colour in all the plots. The column colours start at 12 and go down, so
// they do not meet it.
constexpr int kMasked = 13;
constexpr int kFirstColumnColour = 12;

struct Frame {
    std::string vertical;    // the vertical caption as drawn
    std::string horizontal;  // the distance caption as drawn
    float hx = 0.0f;         // distance caption height
    float offx = 0.0f;       // and offset
};

// The frame and the captions of the four plots.
void draw_frame(AXISREC& a, const Frame& f) {
    float width = 0.0f, height = 0.0f;
    tv::draw_section_frame(a, display_flags.KGRID, width, height);
    const tv::SectionCaptions& c = tv::section_captions;
    const int nv = static_cast<int>(f.vertical.size());
    // Captions stand off from the number extents, not from the panel edge, so they clear the axis
    // numbers. With EXTXMIN -0.8, LABELHY 0.2 and no offset the left caption goes to -0.8 - 0.3 =
    // -1.1.
    if (a.LLEFT) CENTSY(a.EXTXMIN - 1.5f * c.LABELHY + c.LABELOFFY, height * 0.5f, c.LABELHY, f.vertical, 90.0f, nv);
    if (a.LRIGHT)
        CENTSY(a.EXTXMAX + 2.5f * c.LABELHY + c.LABELOFFY, height * 0.5f, c.LABELHY, f.vertical, 90.0f, nv);
    if (a.LBOTTOM)
        CENTSY(width * 0.5f, a.EXTYMIN - 1.5f * f.hx + f.offx, f.hx, f.horizontal, 0.0f,
               static_cast<int>(f.horizontal.size()));
}

Frame frame_of(const std::string& vertical, bool vertical_units, bool printable, float hx, float offx) {
    Frame f;
    // PLOTTIMEDEPTH passes vertical_units false, as its values are times and plot_units is the
    // unit of the distance caption.
    f.vertical = vertical_units ? tv::caption_with_units(vertical, tv::plot_units, printable)
                                : tv::caption_with_units(vertical, "", false);
    f.horizontal = tv::caption_with_units(display_flags.CLDIST, tv::plot_units, printable);
    f.hx = hx;
    f.offx = offx;
    return f;
}

int segment_count(const TDRESULTS& r) { return std::max(0, std::min(r.NSEGS, static_cast<int>(r.SEGS.size()))); }

int points(const TDSEGMENT& s, const std::vector<float>& y) {
    // Limited to the shorter vector, since GNPLOT is given bare pointers and this count.
    return std::max(0, std::min(s.NPTS, static_cast<int>(std::min(s.XPOS.size(), y.size()))));
}

void segment_colour(const TDSEGMENT& s) { SET_COL(s.MASKED ? kMasked : s.ICOLOR); }

// The next column colour: down by one, 9 (and so 8) never used.
int next_column_colour(int c) {
    --c;
    // The sequence is 12, 11, 10, 7, 6: from 10 the step to 9 is turned into 7.
    if (c == 9) c = 7;
    return c;
}

// Rows of single-shot column l that every named array holds.
int flat_rows(const TDRESULTS& r, int l, std::initializer_list<const Array2<float>*> arrays) {
    if (l < 1 || l > static_cast<int>(r.NVFLAT.size())) return 0;
    // The stored count is only the upper bound; each array can lower it. A count of 6 with an
    // array of 4 rows gives 4, and a missing column gives 0.
    int n = r.NVFLAT[static_cast<Index>(l - 1)];
    for (const Array2<float>* a : arrays) {
        if (l > a->cols()) return 0;
        n = std::min(n, a->rows());
    }
    if (l > r.LMASKFLAT.cols()) return 0;
    return std::max(0, std::min(n, r.LMASKFLAT.rows()));
}

int topo_points(const LAYERMODEL& m) {
    return std::max(0, std::min({m.NTOPO, static_cast<int>(m.XTOPO.size()), static_cast<int>(m.ZTOPO.size())}));
}

void close_plot() { PLOTXY(0.0f, 0.0f, 3); }

}  // namespace

void PLOTTIMEDEPTH(AXISREC& a, const TDRESULTS& r, const LAYERMODEL& model, int& /*status*/) {
    const tv::SectionCaptions& c = tv::section_captions;
    draw_frame(a, frame_of(display_flags.CLTDEPTH, false, true, c.LABELHX, c.LABELOFFX));
    for (int k = 0; k < segment_count(r); ++k) {
        const TDSEGMENT& s = r.SEGS[static_cast<Index>(k)];
        segment_colour(s);
        const int n = points(s, s.TDEP);
        if (n > 0) GNPLOT(s.XPOS.data(), s.TDEP.data(), n, false, a);
    }
    int colour = kFirstColumnColour;
    for (int l = 1; l <= r.NLTD + 1; ++l) {
        // The direct-arrival rows hold no time-depth: nothing to draw, but the
        // column keeps its colour.
        const int n = l == 1 ? 0 : flat_rows(r, l, {&r.POSC, &r.TDEPTH});
        for (int row = 1; row <= n; ++row) {
            // The mask belongs to the row, so the colour is set again for each one.
            SET_COL(r.LMASKFLAT(row, l) ? kMasked : colour);
            const float t = r.TDEPTH(row, l);
            // Written negated so that NaN is skipped along with the nulls.
            if (!(t < kNullLimit)) continue;
            const float p = r.POSC(row, l);
            // A single-shot value has one position, so it is drawn as a level bar two spacings
            // wide: POSC 100 with SPACING 5 runs from 95 to 105.
            GN_MOVE(p - r.SPACING, t, a);
            GN_DRAW(p + r.SPACING, t, a);
        }
        colour = next_column_colour(colour);
    }
    MARKLINES(model, a);
    close_plot();
}

void PLOTVELOCITY(AXISREC& a, const TDRESULTS& r, int& /*status*/) {
    const tv::SectionCaptions& c = tv::section_captions;
    draw_frame(a, frame_of(display_flags.CLVELO, true, true, c.LABELHX, c.LABELOFFX));
    for (int k = 0; k < segment_count(r); ++k) {
        const TDSEGMENT& s = r.SEGS[static_cast<Index>(k)];
        segment_colour(s);
        // A piece needs its velocity and both end indices, so the shortest of the three vectors
        // limits the count.
        const int npieces =
            std::max(0, std::min({s.NVELS, static_cast<int>(s.VEL.size()), static_cast<int>(s.IVFIRST.size()),
                                  static_cast<int>(s.IVLAST.size())}));
        const int npts = std::max(0, std::min(s.NPTS, static_cast<int>(s.XPOS.size())));
        for (int m = 0; m < npieces; ++m) {
            const int i1 = s.IVFIRST[static_cast<Index>(m)], i2 = s.IVLAST[static_cast<Index>(m)];
            // The indices are 1-based into XPOS: IVFIRST 3 and IVLAST 7 join XPOS[2] to XPOS[6] at
            // one velocity. A piece with an end outside the points is left out.
            if (i1 < 1 || i2 < 1 || i1 > npts || i2 > npts) continue;
            const float xs[2] = {s.XPOS[static_cast<Index>(i1 - 1)], s.XPOS[static_cast<Index>(i2 - 1)]};
            const float vs[2] = {s.VEL[static_cast<Index>(m)], s.VEL[static_cast<Index>(m)]};
            GNPLOT(xs, vs, 2, false, a);
        }
    }
    int colour = kFirstColumnColour;
    for (int l = 1; l <= r.NLTD + 1; ++l) {
        const int n = flat_rows(r, l, {&r.VELFLAT, &r.POSFIRST, &r.POSLAST});
        for (int row = 1; row <= n; ++row) {
            SET_COL(r.LMASKFLAT(row, l) ? kMasked : colour);
            const float v = r.VELFLAT(row, l);
            if (!(v < kNullLimit)) continue;
            const float xs[2] = {r.POSFIRST(row, l), r.POSLAST(row, l)};
            const float vs[2] = {v, v};
            GNPLOT(xs, vs, 2, false, a);
        }
        // Advances for empty columns too, in step with PLOTTIMEDEPTH, so a column has the same
        // colour in both plots.
        colour = next_column_colour(colour);
    }
    close_plot();
}

void PLOTDEPTH(AXISREC& a, const TDRESULTS& r, const LAYERMODEL& model, int& /*status*/) {
    const tv::SectionCaptions& c = tv::section_captions;
    draw_frame(a, frame_of(display_flags.CLDEPTH, true, false, c.LABELHX, c.LABELOFFX));
    // Only the segments are drawn, and SCALE_DY scales to them alone; the single-shot rows take no
    // part.
    for (int k = 0; k < segment_count(r); ++k) {
        const TDSEGMENT& s = r.SEGS[static_cast<Index>(k)];
        segment_colour(s);
        const int n = points(s, s.DEP);
        if (n > 0) GNPLOT(s.XPOS.data(), s.DEP.data(), n, false, a);
    }
    MARKLINES(model, a);
    close_plot();
}

void PLOTELEVATION(AXISREC& a, const TDRESULTS& r, int& status, const LAYERMODEL& model) {
    // The distance caption is sized from caption_sizes here, not from section_captions as in the
    // other three plots.
    draw_frame(a, frame_of(display_flags.CLELEV, true, false, tv::caption_sizes.C2, tv::caption_sizes.O2));
    const int nt = topo_points(model);
    SET_COL(display_flags.KELEV);
    if (nt > 0) GNPLOT(model.XTOPO.data(), model.ZTOPO.data(), nt, false, a);

    // One buffer of the largest NPTS serves all the segments, since points() can only lower a
    // segment's count. Starting at 1 keeps it from being empty.
    int longest = 1;
    for (int k = 0; k < segment_count(r); ++k) longest = std::max(longest, r.SEGS[static_cast<Index>(k)].NPTS);
    std::vector<float> elevations;
    status = 0;
    try {
        elevations.resize(static_cast<Index>(longest));
    } catch (const std::bad_alloc&) {
        // A failed allocation costs only the refractor curves; the grid boundaries and fault lines
        // below are still drawn, and the caller sees -1.
        status = -1;
    }
    if (status == 0) {
        for (int k = 0; k < segment_count(r); ++k) {
            const TDSEGMENT& s = r.SEGS[static_cast<Index>(k)];
            segment_colour(s);
            const int n = points(s, s.DEP);
            for (int i = 0; i < n; ++i) {
                const float x = s.XPOS[static_cast<Index>(i)];
                const float d = s.DEP[static_cast<Index>(i)];
                // Without topography the surface is 0, as in SCALE_ZY, so a depth of 30 is drawn
                // at -30 and fits the axis set there.
                const float surface = nt > 0 ? TERPOL(model.XTOPO.data(), model.ZTOPO.data(), nt, x) : 0.0f;
                // A depth never computed is a gap, not a drop to the panel bottom.
                elevations[static_cast<Index>(i)] = std::fabs(d) < kNullLimit ? surface - d : kNull;
            }
            if (n > 0) GNPLOT(s.XPOS.data(), elevations.data(), n, false, a);
        }
    }
    const GRMGRID& g = tv::grm_grid;
    // Grid positions and boundary rows are paired by index, so the shorter of them sets the number
    // of points.
    const int nx = std::min({g.NXGRM, static_cast<int>(g.XGRM.size()), g.ZGRM.rows()});
    if (nx > 0 && g.NLGRM > 0) {
        for (int b = 1; b <= std::min(g.NLGRM, g.ZGRM.cols()); ++b) {
            // Boundary b takes the b-th colour after the frame's, which keeps the boundaries apart
            // from the grid lines.
            SET_COL(display_flags.KGRID + b);
            GNPLOT(g.XGRM.data(), g.ZGRM.column(b), nx, false, a);
        }
    }
    MARKLINES(model, a);
    close_plot();
}
