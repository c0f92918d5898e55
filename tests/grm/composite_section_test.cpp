// The composite section: sizing, the averages, the editor step, the depth
// conversion, the optimum X-Y estimates and the ways out.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "grm/composite_section.h"
#include "kit/testing.h"
#include "tests/grm/main_window_fixture.h"
#include "tests/grm/section_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace tv::test {
namespace {

// Gaps left as they are, slope-intercept values for every refractor.
DEPSECTPARMS no_filling() {
    DEPSECTPARMS p;
    p.IFILLSV = p.IFILLRV = p.IFILLTD = 3;
    p.NSIVEL = p.NSITD = 100;
    return p;
}

DDSECTION head(float x1, float x2, float dx) {
    DDSECTION s;
    s.X1 = x1;
    s.X2 = x2;
    s.DX = dx;
    return s;
}

const SectionEditor kAccept = [](DDSECTION&) { return 0; };

class CompositeSection : public ::testing::Test {
protected:
    void SetUp() override {
        reset_velocity_colours();
        reset_depsect_parms();
        reset_grm_services();
    }
    void TearDown() override { SetUp(); }
    // Builds with the given settings and an editor that accepts.
    static DDSECTION build(const TDRESULTS& r, int nr, const DEPSECTPARMS& p, DDSECTION s,
                           std::vector<float>* xy = nullptr) {
        std::vector<float> local;
        EXPECT_EQ(build_composite_section(r, nr, p, kAccept, s, xy ? *xy : local), CompositeOutcome::Made);
        EXPECT_TRUE(s.LPRESENT);
        return s;
    }
};

TEST_F(CompositeSection, PositionsFromTheEndsAndTheSpacing) {
    struct Case {
        float x1, x2, dx;
        int np;
        float last;
    };
    const Case cases[] = {{0, 100, 10, 11, 100}, {0, 104, 10, 11, 100}, {0, 105, 10, 12, 110}, {25, 25, 10, 1, 25}};
    TDRESULTS r = results_with(1, 1);
    add_segment(r, segment(1, {0, 200}, {10, 10}, 2000.0f));  // a refractor over every position
    for (const Case& c : cases) {
        const DDSECTION s = build(r, 1, no_filling(), head(c.x1, c.x2, c.dx));
        EXPECT_EQ(s.NP, c.np) << c.x2;
        ASSERT_EQ(static_cast<int>(s.DDPOS.size()), c.np);
        EXPECT_FLOAT_EQ(s.DDPOS.back(), c.last) << c.x2;
        EXPECT_EQ(s.NR, 1);
    }
    // A spacing that is not positive makes nothing and leaves the section.
    for (float dx : {0.0f, -10.0f}) {
        DDSECTION s = head(0, 100, dx);
        s.NP = 77;
        std::vector<float> xy{1.0f};
        EXPECT_EQ(build_composite_section(r, 1, no_filling(), kAccept, s, xy), CompositeOutcome::BadSpacing);
        EXPECT_EQ(s.NP, 77);
        EXPECT_EQ(xy, std::vector<float>{1.0f});
    }
}

TEST_F(CompositeSection, AveragesOfSlopeInterceptAndGrmResults) {
    // Positions 0..40. Surface velocity 500 over 0..20 (ends included);
    // refractor 1 from two GRM segments of 2000 and 3000 everywhere (a masked
    // one of 100 adds nothing).
    TDRESULTS r = results_with(1, 2);
    add_flat(r, 1, 0.0f, 20.0f, 500.0f, 0.0f, 0.0f);
    add_segment(r, segment(1, {0, 10, 20, 30, 40}, {10, 10, 10, 10, 10}, 2000.0f));
    add_segment(r, segment(1, {0, 10, 20, 30, 40}, {20, 20, 20, 20, 20}, 3000.0f));
    TDSEGMENT masked = segment(1, {0, 40}, {50, 50}, 100.0f);
    masked.MASKED = true;
    add_segment(r, masked);
    const DDSECTION s = build(r, 1, no_filling(), head(0, 40, 10));
    for (int i = 1; i <= 5; ++i) {
        if (i <= 3)
            EXPECT_NEAR(s.DDVEL(i, 1), 500.0f, 0.01f) << i;
        else
            EXPECT_EQ(s.DDVEL(i, 1), kNull) << i;
        EXPECT_NEAR(s.DDVEL(i, 2), 2400.0f, 0.05f) << i;
        EXPECT_NEAR(s.DDVELE(i, 2), 480.0f, 2.0f) << i;
        EXPECT_FLOAT_EQ(s.DDTD(i, 1), 15.0f) << i;
        EXPECT_NEAR(s.DDTDE(i, 1), 5.0f, 1e-3f) << i;
    }
    EXPECT_EQ(s.DDNAVG[0], 5);
}

TEST_F(CompositeSection, GrmTimeDepthAtEachPiecesNearestSample) {
    // One segment of refractor 1 (samples with time-depths 1, 2, 3, ...) per
    // case, at the positions 0, 5, .. 30: the time-depth of the sample
    // nearest the position, the later of equally near ones, from the pieces
    // that cover it (both ends included); 0 where none does.
    struct Piece {
        int first, last;
        float vel;
    };
    struct Case {
        const char* what;
        std::vector<float> x;
        std::vector<Piece> pieces;
        std::vector<float> td;  // expected at 0, 5, .., 30
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"ascending", {0, 10, 20, 30}, {{1, 4, 2000}}, {1, 2, 2, 3, 3, 4, 4}},
        {"repeated positions", {0, 10, 10, 20}, {{1, 4, 2000}}, {1, 3, 3, 4, 4, 0, 0}},
        {"out of order", {0, 20, 10, 30}, {{1, 4, 2000}}, {1, 3, 3, 3, 2, 4, 4}},
        {"two pieces with a gap", {0, 10, 20, 30}, {{1, 2, 2000}, {3, 4, 3000}}, {1, 2, 2, 0, 3, 4, 4}},
        {"a position NaN", {0, nan, 20, 30}, {{1, 4, 2000}}, {1, 1, 3, 3, 3, 4, 4}},
        {"a piece of one sample", {0, 15, 30}, {{2, 2, 2000}}, {0, 0, 0, 2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TDRESULTS r = results_with(1, 1);
        std::vector<float> td;
        for (std::size_t k = 0; k < c.x.size(); ++k) td.push_back(static_cast<float>(k + 1));
        TDSEGMENT seg = segment(1, c.x, td, 0.0f);
        seg.NVELS = static_cast<int>(c.pieces.size());
        seg.VEL.clear();
        seg.IVFIRST.clear();
        seg.IVLAST.clear();
        for (const Piece& p : c.pieces) {
            seg.VEL.push_back(p.vel);
            seg.IVFIRST.push_back(p.first);
            seg.IVLAST.push_back(p.last);
        }
        add_segment(r, seg);
        const DDSECTION s = build(r, 1, no_filling(), head(0, 30, 5));
        ASSERT_EQ(s.NP, 7) << c.what;
        for (int i = 1; i <= 7; ++i) {
            const float want = c.td[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(s.DDTD(i, 1), want > 0.0f ? want : kNull) << c.what << " at " << s.DDPOS[i - 1];
        }
        if (c.pieces.size() == 2) {
            EXPECT_FLOAT_EQ(s.DDVEL(2, 2), 2000.0f) << c.what;
            EXPECT_FLOAT_EQ(s.DDVEL(6, 2), 3000.0f) << c.what;
        }
    }
}

TEST_F(CompositeSection, SlopeInterceptRefractorsAndTolerance) {
    // Four refractors with slope-intercept velocity 1000 k + 1000; only the
    // first two are taken. Time-depths at POSC 10 and 15 with tolerance 5.
    TDRESULTS r = results_with(4, 2, 5.0f);
    for (int k = 1; k <= 4; ++k) {
        add_flat(r, k + 1, 0.0f, 20.0f, 1000.0f * k + 1000.0f, 10.0f, 4.0f);
        add_flat(r, k + 1, 0.0f, 20.0f, 1000.0f * k + 1000.0f, 15.0f, 8.0f);
    }
    DEPSECTPARMS p = no_filling();
    p.NSIVEL = 2;
    p.NSITD = 1;
    const DDSECTION s = build(r, 4, p, head(0, 20, 10));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(s.DDVEL(i, 2), 2000.0f, 0.01f);
        EXPECT_NEAR(s.DDVEL(i, 3), 3000.0f, 0.01f);
        EXPECT_EQ(s.DDVEL(i, 4), kNull);
        EXPECT_EQ(s.DDVEL(i, 5), kNull);
        EXPECT_EQ(s.DDTD(i, 2), kNull);
    }
    EXPECT_EQ(s.DDTD(1, 1), kNull);  // 0 is more than 5 from both
    EXPECT_FLOAT_EQ(s.DDTD(2, 1), 6.0f);
    EXPECT_FLOAT_EQ(s.DDTD(3, 1), 8.0f);  // 20 is exactly 5 from 15
    // Both switches off: nothing without GRM segments, no refractor value,
    // and no section: the editor is not reached and the section, the
    // optimum X-Y estimates and the flag are as they were.
    p.LSIVEL = p.LSITD = false;
    DDSECTION off = head(0, 20, 10);
    off.NP = 77;
    std::vector<float> xy{1.0f};
    bool edited = false;
    const SectionEditor editor = [&](DDSECTION&) {
        edited = true;
        return 0;
    };
    EXPECT_EQ(build_composite_section(r, 4, p, editor, off, xy), CompositeOutcome::NoRefractor);
    EXPECT_FALSE(edited);
    EXPECT_FALSE(off.LPRESENT);
    EXPECT_EQ(off.NP, 77);
    EXPECT_EQ(xy, std::vector<float>{1.0f});
}

// Results without a refractor value at any position (no GRM segment, no
// single-shot result of a refractor; only the surface layer's velocity)
// make no section, whatever the gap filling; one value of a refractor,
// a time-depth or a velocity, is enough to make one.
TEST_F(CompositeSection, NoRefractorValueMakesNoSection) {
    struct Case {
        const char* what;
        std::function<void(TDRESULTS&)> add;
        CompositeOutcome outcome;
    };
    const Case cases[] = {
        {"nothing", [](TDRESULTS&) {}, CompositeOutcome::NoRefractor},
        {"the surface velocity alone", [](TDRESULTS& r) { add_flat(r, 1, 0.0f, 40.0f, 500.0f, 0.0f, 0.0f); },
         CompositeOutcome::NoRefractor},
        {"a masked GRM segment",
         [](TDRESULTS& r) {
             TDSEGMENT masked = segment(1, {0, 40}, {50, 50}, 100.0f);
             masked.MASKED = true;
             add_segment(r, masked);
         },
         CompositeOutcome::NoRefractor},
        {"a GRM segment outside the section",
         [](TDRESULTS& r) { add_segment(r, segment(1, {100, 140}, {5, 5}, 2000.0f)); },
         CompositeOutcome::NoRefractor},
        {"a GRM segment", [](TDRESULTS& r) { add_segment(r, segment(1, {0, 40}, {5, 5}, 2000.0f)); },
         CompositeOutcome::Made},
        {"a single-shot refractor velocity", [](TDRESULTS& r) { add_flat(r, 2, 0.0f, 40.0f, 2000.0f, 10.0f, 4.0f); },
         CompositeOutcome::Made},
    };
    for (const Case& c : cases) {
        for (int fill : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.what) + ", filling " + std::to_string(fill));
            TDRESULTS r = results_with(1, 2);
            c.add(r);
            DEPSECTPARMS p = no_filling();
            p.IFILLSV = p.IFILLRV = p.IFILLTD = fill;
            DDSECTION s = head(0, 40, 10);
            std::vector<float> xy{1.0f};
            EXPECT_EQ(build_composite_section(r, 1, p, kAccept, s, xy), c.outcome);
            EXPECT_EQ(s.LPRESENT, c.outcome == CompositeOutcome::Made);
            if (c.outcome == CompositeOutcome::Made) {
                EXPECT_TRUE(section_has_refractor(s));
            } else {
                EXPECT_EQ(s.NP, 0);
                EXPECT_EQ(xy, std::vector<float>{1.0f});
            }
        }
    }
}

TEST_F(CompositeSection, LayeredAndAverageVelocityDepths) {
    struct Case {
        const char* what;
        float surface;  // slope-intercept surface velocity (0: none)
        int ifillsv;
        float depth;    // expected depth of refractor 1 (kNull: none)
        float layer1;   // DDVEL(1, 1) afterwards
    };
    // Refractor 1: GRM 2000 with time-depth 10; X-Y 5.164 and time-depth
    // 19.365 give the average-velocity figure 500.
    const Case cases[] = {
        {"layered", 500.0f, 1, 5.164f, 500.0f},
        {"velocity inversion", 2500.0f, 1, kNull, 2500.0f},
        {"without the surface velocity", 500.0f, 4, 5.164f, 500.0f},
    };
    for (const Case& c : cases) {
        TDRESULTS r = results_with(1, 2);
        add_flat(r, 1, -10.0f, 10.0f, c.surface, 0.0f, 0.0f);
        add_segment(r, segment(1, {0}, {10.0f}, 2000.0f));
        r.XYMAX[0] = 5.164f;
        r.TDMAX[0] = 19.365f;
        DEPSECTPARMS p = no_filling();
        p.IFILLSV = c.ifillsv;
        const DDSECTION s = build(r, 1, p, head(0, 0, 10));
        if (c.depth == kNull)
            EXPECT_EQ(s.DDDPTH(1, 1), kNull) << c.what;
        else
            EXPECT_NEAR(s.DDDPTH(1, 1), c.depth, 1e-3f) << c.what;
        EXPECT_NEAR(s.DDVEL(1, 1), c.layer1, 0.01f) << c.what;
    }
}

TEST_F(CompositeSection, PlanarFigureAndOptimumXy) {
    // V1 500 over V2 2000 at depth 10: X-Y 5.164 (full), time-depth 19.365 ms.
    TDRESULTS r = results_with(1, 2);
    add_flat(r, 1, 0.0f, 40.0f, 500.0f, 0.0f, 0.0f);
    add_segment(r, segment(1, {0, 10, 20, 30, 40}, {19.365f, 19.365f, 19.365f, 19.365f, 19.365f}, 2000.0f));
    r.XYMAX[0] = 5.164f;
    r.TDMAX[0] = 19.365f;
    std::vector<float> xy;
    const DDSECTION s = build(r, 1, no_filling(), head(0, 40, 10), &xy);
    EXPECT_NEAR(s.DDVAVG[0], 500.0f, 0.01f);
    EXPECT_NEAR(s.DDDPTH(3, 1), 10.0f, 1e-3f);
    ASSERT_EQ(xy.size(), 1u);
    // The offset on each side of a position: half of 5.164.
    EXPECT_NEAR(xy[0], 2.582f, 1e-3f);
}

TEST_F(CompositeSection, DepthsNeedEveryDepthAboveAndTimeLeft) {
    // Refractor 2's time-depth 2 is less than the layers above account for:
    // no depth (not one above refractor 1).
    {
        TDRESULTS r = results_with(2, 2);
        add_flat(r, 1, -10.0f, 10.0f, 500.0f, 0.0f, 0.0f);
        add_segment(r, segment(1, {0}, {10.0f}, 2000.0f));
        add_segment(r, segment(2, {0}, {2.0f}, 3000.0f));
        const DDSECTION s = build(r, 2, no_filling(), head(0, 0, 10));
        EXPECT_NEAR(s.DDDPTH(1, 1), 5.164f, 1e-3f);
        EXPECT_EQ(s.DDDPTH(1, 2), kNull);
        EXPECT_EQ(s.DDDERR(1, 2), 0.0f);
    }
    // Refractor 1 without a depth, refractor 2 from its average-velocity
    // figure: refractor 3 cannot be converted over the missing depth.
    {
        TDRESULTS r = results_with(3, 2);
        add_flat(r, 1, -10.0f, 10.0f, 500.0f, 0.0f, 0.0f);
        add_segment(r, segment(2, {0}, {10.0f}, 3000.0f));
        add_segment(r, segment(3, {0}, {30.0f}, 5000.0f));
        r.XYMAX = {0.0f, 10.0f, 0.0f};
        r.TDMAX = {0.0f, 20.0f, 0.0f};
        const DDSECTION s = build(r, 3, no_filling(), head(0, 0, 10));
        EXPECT_EQ(s.DDDPTH(1, 1), kNull);
        EXPECT_LT(s.DDDPTH(1, 2), 1.0e10f);
        EXPECT_GT(s.DDDPTH(1, 2), 0.0f);
        EXPECT_EQ(s.DDVEL(1, 2), s.DDVAVG[1]);
        EXPECT_EQ(s.DDDPTH(1, 3), kNull);
    }
}

TEST_F(CompositeSection, GapsFilledAsChosen) {
    TDRESULTS r = results_with(1, 2);
    add_segment(r, segment(1, {0, 10}, {10.0f, 10.0f}, 2000.0f));
    add_segment(r, segment(1, {30, 40}, {30.0f, 30.0f}, 4000.0f));
    DEPSECTPARMS p = no_filling();
    p.IFILLRV = 2;
    p.IFILLTD = 1;
    const DDSECTION s = build(r, 1, p, head(0, 40, 10));
    EXPECT_NEAR(s.DDVEL(3, 2), 3000.0f, 0.01f);  // interpolated
    EXPECT_EQ(s.DDTD(3, 1), 30.0f);              // nearest: the later of two equally near
    EXPECT_EQ(s.DDVEL(3, 1), kNull);             // surface gaps left
}

TEST_F(CompositeSection, ColourRangeResetOnlyWhenInvalid) {
    TDRESULTS r = results_with(1, 2);
    add_flat(r, 1, 0.0f, 10.0f, 500.0f, 0.0f, 0.0f);
    add_segment(r, segment(1, {0, 10}, {10.0f, 10.0f}, 2000.0f));
    VELCOLORMIN = 100.0f;
    VELCOLORMAX = 9000.0f;
    build(r, 1, no_filling(), head(0, 10, 10));
    EXPECT_EQ(VELCOLORMIN, 100.0f);
    EXPECT_EQ(VELCOLORMAX, 9000.0f);
    VELCOLORMIN = VELCOLORMAX = 3000.0f;
    build(r, 1, no_filling(), head(0, 10, 10));
    EXPECT_NEAR(VELCOLORMIN, 500.0f, 0.01f);
    EXPECT_NEAR(VELCOLORMAX, 2000.0f, 0.01f);
}

class AverageGrm : public WithMainWindow {
protected:
    void SetUp() override {
        WithMainWindow::SetUp();
        reset_depsect_parms();
        reset_grm_services();
        reset_velocity_colours();
    }
    void TearDown() override {
        reset_grm_services();
        WithMainWindow::TearDown();
    }
};

TEST_F(AverageGrm, CancelKeepsTheEarlierSection) {
    TDRESULTS r = results_with(1, 2);
    add_segment(r, segment(1, {0, 10}, {10.0f, 10.0f}, 2000.0f));
    DDSECTION earlier = section_of(1, 2, 0.0f, 10.0f);
    set_column(earlier.DDTD, 1, {7.0f, 8.0f});
    struct Case {
        int dialog, editor;
    };
    for (const Case& c : {Case{-1, 0}, Case{0, -1}}) {
        int editor_calls = 0;
        grm_services().DEPSECTDLG = [&](int& status) { status = c.dialog; };
        grm_services().TIMEDEPTHDLG = [&](DDSECTION&, int& status) {
            ++editor_calls;
            status = c.editor;
        };
        DDSECTION s = earlier;
        s.X2 = 50.0f;
        std::vector<float> xy{9.0f};
        int status = 5;
        AVERAGEGRM(r, 1, s, xy, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(editor_calls, c.dialog == 0 ? 1 : 0);
        EXPECT_TRUE(s.LPRESENT);
        EXPECT_EQ(s.NP, 2);
        EXPECT_EQ(s.DDTD, earlier.DDTD);
        EXPECT_EQ(xy, std::vector<float>{9.0f});
    }
    // OK in both: the new section, from the editor's values.
    grm_services().DEPSECTDLG = [](int& status) { status = 0; };
    grm_services().TIMEDEPTHDLG = [](DDSECTION& sec, int& status) {
        sec.DDTD(1, 1) = 12.5f;
        status = 0;
    };
    DDSECTION s = earlier;
    s.X2 = 50.0f;
    std::vector<float> xy;
    int status = 5;
    AVERAGEGRM(r, 1, s, xy, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.NP, 6);
    EXPECT_EQ(s.DDTD(1, 1), 12.5f);
}

TEST_F(AverageGrm, NoStorageOrSpacingIsReported) {
    grm_services().DEPSECTDLG = [](int& status) { status = 0; };
    grm_services().TIMEDEPTHDLG = [](DDSECTION&, int& status) { status = 0; };
    TDRESULTS r = results_with(1, 1);
    DDSECTION earlier = section_of(1, 2, 0.0f, 10.0f);
    struct Case {
        float x2, dx;
        int nr;
        const char* message;
        bool refused_before_asking;  // no block of a megabyte or more was asked for
    };
    for (const Case& c : {Case{1.0e6f, 1.0f, 1, kCannotAllocateComposite, false},
                          Case{99.0f, 1.0e-6f, 60, kCannotAllocateComposite, true},
                          Case{50.0f, 0.0f, 1, kSectionSpacingNotPositive, true}}) {
        SCOPED_TRACE(c.message);
        DDSECTION s = earlier;
        s.X2 = c.x2;
        s.DX = c.dx;
        std::vector<float> xy{3.0f};
        t::answer_message_box(1);
        int status = 0;
        bool asked = false;
        {
            FailAllocation fail(1, 1u << 20);
            AVERAGEGRM(r, c.nr, s, xy, status);
            asked = fail.fired();
        }
        if (c.refused_before_asking) {
            EXPECT_FALSE(asked);
        }
        EXPECT_EQ(status, -1);
        ASSERT_FALSE(t::modal_log().empty());
        EXPECT_EQ(t::modal_log().back().text, c.message);
        EXPECT_EQ(s.NP, 2);
        EXPECT_TRUE(s.LPRESENT);
        EXPECT_EQ(xy, std::vector<float>{3.0f});
    }
}

}  // namespace
}  // namespace tv::test
