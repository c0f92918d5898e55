// The axes of the plain and composite section plots and the velocity colour
// range.

#include <gtest/gtest.h>

#include "grm/section_axes.h"
#include "library/round_limits.h"
#include "tests/grm/section_fixture.h"

namespace tv::test {
namespace {

class SectionScalers : public ::testing::Test {
protected:
    void SetUp() override {
        reset_velocity_colours();
        clear_grm_grid(grm_grid);
    }
    void TearDown() override { SetUp(); }
    static AXISREC untouched() {
        AXISREC a;
        a.YSTART = 7.0f;
        a.YSTEP = 3.0f;
        a.NY = 9;
        a.XSTART = 11.0f;
        a.NX = 13;
        return a;
    }
};

TEST_F(SectionScalers, DivisionLimit) {
    struct Case {
        int n;
        int stored_n;
        float factor;  // of the step
    };
    const Case cases[] = {{5, 5, 1}, {6, 3, 2}, {7, 4, 2}, {9, 5, 2}, {10, 5, 2}, {11, 3, 4}, {13, 4, 4}, {21, 3, 8}};
    for (const Case& c : cases) {
        int n = c.n;
        float step = 2.5f;
        limit_divisions(n, step);
        EXPECT_EQ(n, c.stored_n) << c.n;
        EXPECT_EQ(step, 2.5f * c.factor) << c.n;
        EXPECT_GE(static_cast<float>(n) * step, 2.5f * static_cast<float>(c.n)) << c.n;
    }
}

TEST_F(SectionScalers, PlainAxesFromTheResults) {
    // Time-depths 3..48 still start at 0 at the top; masked segments count.
    TDRESULTS r = results_with(1, 2);
    TDSEGMENT masked = segment(1, {0, 50}, {3.0f, 48.0f}, 3000.0f);
    masked.MASKED = true;
    masked.DEP = {4.0f, kNull};
    add_segment(r, masked);
    add_flat(r, 2, 0, 10, 4200.0f, 5.0f, 30.0f);
    AXISREC a = untouched();
    SCALE_TDY(a, r);
    float start = 0, step = 0;
    int n = 0, minor = 0;
    LINNX(0.0f, 48.0f, start, step, n, minor);
    EXPECT_EQ(a.YSTART, start + n * step);
    EXPECT_EQ(a.YSTEP, -step);
    EXPECT_EQ(a.NY, n);
    EXPECT_EQ(a.XSTART, 11.0f);  // the x half is left alone
    EXPECT_FALSE(a.LYLOG);

    // Velocities: the single-shot 4200 and the piece 3000, from 0.
    SCALE_TDV(a, r);
    LINNX(0.0f, 4200.0f, start, step, n, minor);
    EXPECT_EQ(a.YSTART, start + n * step);
    EXPECT_LT(a.YSTEP, 0.0f);

    // Depths: the null is skipped.
    SCALE_DY(a, r);
    LINNX(0.0f, 4.0f, start, step, n, minor);
    EXPECT_EQ(a.YSTART, start + n * step);

    // Distances, when asked.
    SCALE_TDX(a, r);
    LINNX(0.0f, 50.0f, start, step, n, minor);
    EXPECT_EQ(a.XSTART, start);
    EXPECT_EQ(a.NX, n);

    // No data at all: whatever the rounding gives an inverted range (0..1), downwards.
    TDRESULTS empty;
    SCALE_TDY(a, empty);
    LINNX(0.0f, -1.0e30f, start, step, n, minor);
    EXPECT_EQ(a.YSTART, start + n * step);
    EXPECT_EQ(a.YSTEP, -step);
}

TEST_F(SectionScalers, PlainElevationAxis) {
    struct Case {
        const char* what;
        bool topography;
        float lo, hi;  // the range the axis rounds
    };
    // Depths 5 and 30 (and a null); topography 100..120 when present.
    const Case cases[] = {{"no topography: up to 0", false, -30.0f, 0.0f},
                          {"the whole topography", true, 100.0f - 30.0f, 120.0f}};
    for (const Case& c : cases) {
        TDRESULTS r = results_with(1, 1);
        TDSEGMENT s = segment(1, {0, 40, 80}, {1, 1, 1}, 2000.0f);
        s.DEP = {5.0f, kNull, 30.0f};
        add_segment(r, s);
        const LAYERMODEL m = c.topography ? model_with_topography({0, 80}, {120, 100}) : LAYERMODEL{};
        AXISREC a = untouched();
        SCALE_ZY(a, r, m);
        float start = 0, step = 0;
        int n = 0, minor = 0;
        LINNX(c.lo, c.hi, start, step, n, minor);
        EXPECT_EQ(a.YSTART, start) << c.what;
        EXPECT_EQ(a.YSTEP, step) << c.what;
        EXPECT_EQ(a.NY, n) << c.what;
    }
}

TEST_F(SectionScalers, CompositeAxes) {
    DDSECTION s = section_of(2, 3, 0.0f, 10.0f);
    set_column(s.DDTD, 1, {-5.0f, 12.0f, kNull});
    set_column(s.DDTD, 2, {20.0f, 35.0f, 30.0f});
    // A depth between 1.0e10 and 1.0e15 counts for the depth axis, not for the elevations.
    set_column(s.DDDPTH, 1, {4.0f, 5.0e10f, 6.0f});
    set_column(s.DDDPTH, 2, {14.0f, kNull, 16.0f});
    float start = 0, step = 0;
    int n = 0, minor = 0;

    AXISREC a = untouched();
    SCALETDYC(a, s);
    LINNX(0.0f, 35.0f, start, step, n, minor);
    EXPECT_EQ(a.YSTART, start + n * step) << "negative time-depths still start at 0";
    EXPECT_EQ(a.YSTEP, -step);

    SCALEDYC(a, s);
    LINNX(0.0f, 5.0e10f, start, step, n, minor);
    limit_divisions(n, step);
    EXPECT_EQ(a.YSTART, start + n * step);

    const LAYERMODEL m = model_with_topography({0, 20}, {50, 60});
    SCALEZYC(a, s, m);
    // Elevations 46, 54 (position 20: 60 - 6) and 36, 44; topography 50..60.
    LINNX(36.0f, 60.0f, start, step, n, minor);
    EXPECT_EQ(a.YSTART, start);
    EXPECT_EQ(a.YSTEP, step);

    // Without a section (or its depths) nothing changes.
    DDSECTION absent = s;
    absent.LPRESENT = false;
    AXISREC b = untouched();
    SCALETDYC(b, absent);
    SCALEDYC(b, absent);
    SCALETDVC(b, absent);
    DDSECTION no_depths;
    SCALEZYC(b, no_depths, m);
    EXPECT_EQ(b.YSTART, 7.0f);
    EXPECT_EQ(b.YSTEP, 3.0f);
    EXPECT_EQ(b.NY, 9);
}

TEST_F(SectionScalers, VelocityColourRange) {
    LAYERMODEL m;
    m.VBKG = 800.0f;
    DDSECTION none;
    SCALEVELCOLORS(m, none);
    EXPECT_EQ(VELCOLORMIN, 0.0f);
    EXPECT_EQ(VELCOLORMAX, 20000.0f);

    // Bodies and no section: background and body velocities.
    m.NBOD = 2;
    m.VBOD = {1500.0f, 4300.0f};
    SCALEVELCOLORS(m, none);
    float start = 0, step = 0;
    int n = 0, minor = 0;
    LINNX(800.0f, 4300.0f, start, step, n, minor);
    EXPECT_EQ(VELCOLORMIN, start);
    EXPECT_EQ(VELCOLORMAX, start + n * step);

    // With a section its velocities widen the range (nulls skipped).
    DDSECTION s = section_of(1, 2, 0.0f, 10.0f);
    set_column(s.DDVEL, 1, {600.0f, kNull});
    set_column(s.DDVEL, 2, {5200.0f, 5000.0f});
    SCALEVELCOLORS(m, s);
    LINNX(600.0f, 5200.0f, start, step, n, minor);
    EXPECT_EQ(VELCOLORMIN, start);
    EXPECT_EQ(VELCOLORMAX, start + n * step);
}

}  // namespace
}  // namespace tv::test
