// The automatic GRM interpretation without a window: the flat two-layer
// spread through both passes, the kinds of X-Y value, the review answers,
// the fit-statistics answers, faults splitting the fit, uphole shots, the
// velocity above a refractor taken from its own side, and the edge cases of
// the counts.
#include "grm/interpretation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grm/composite_section.h"
#include "grm/grm_window.h"
#include "model/reciprocal_times.h"
#include "model/shot_positions.h"
#include "tests/grm/grm_spreads.h"
#include "tests/grm/interpretation_fixture.h"
#include "tests/grm/main_window_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

using tv::test::Flat;
using tv::test::parms;

// Scripted answers and a log of what the run asked.
class Script : public tv::GrmRunMonitor {
public:
    std::deque<tv::ReviewEvent> reviews;   // empty: Next
    std::deque<tv::FitAnswer> fits;        // empty: Ok
    std::deque<bool> proceeds;             // empty: true
    std::vector<std::string> messages;
    std::vector<tv::ReviewSegment> reviewed;
    std::vector<tv::GrmRunStats> dialog_stats;
    int composites = 0;
    int revise_minva = 0;  // with Revise: the MINVA the user types (0: unchanged)

    tv::ReviewEvent review(const tv::ReviewSegment& s) override {
        reviewed.push_back(s);
        if (reviews.empty()) return tv::ReviewEvent::Next;
        const tv::ReviewEvent e = reviews.front();
        reviews.pop_front();
        return e;
    }
    tv::FitAnswer fit_dialog(GRMPARMS& p, const tv::GrmRunStats& s, const std::string&) override {
        dialog_stats.push_back(s);
        if (fits.empty()) return tv::FitAnswer::Ok;
        const tv::FitAnswer a = fits.front();
        fits.pop_front();
        if (a == tv::FitAnswer::Revise && revise_minva > 0) p.MINVA = revise_minva;
        return a;
    }
    void message(std::string_view t) override { messages.emplace_back(t); }
    bool proceed(std::string_view t) override {
        messages.emplace_back(t);
        if (proceeds.empty()) return true;
        const bool b = proceeds.front();
        proceeds.pop_front();
        return b;
    }
    int composite(const TDRESULTS& r, int nl, DDSECTION& avg, std::vector<float>& xyopt) override {
        ++composites;
        // The section from the GRM segments alone.
        DEPSECTPARMS grm_only;
        grm_only.LSIVEL = false;
        grm_only.LSITD = false;
        const tv::CompositeOutcome o = tv::build_composite_section(
            r, nl, grm_only, [](DDSECTION&) { return 0; }, avg, xyopt);
        return o == tv::CompositeOutcome::Made ? 0 : -1;
    }
};

class Interpretation : public tv::test::WithMainWindow {};

TEST_F(Interpretation, FlatTwoLayerSpreadGivesTheModel) {
    Flat f;
    Script s;
    ASSERT_EQ(f.run(s), tv::RunEnd::Normal);
    const TDRESULTS& r = f.results;
    EXPECT_TRUE(r.LTDVALID);
    EXPECT_FALSE(f.pf.LSAVED);
    // Direct arrivals: eight sides of at least three geophones.
    ASSERT_EQ(r.NVFLAT[0], 8);
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(r.VELFLAT(k, 1), 500.0f, 0.05f) << k;
    // Time-intercept rows of the refractor: the crossover depth from the
    // surface velocity of the same side.
    ASSERT_EQ(r.NVFLAT[1], 8);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_NEAR(r.VELFLAT(k, 2), 2000.0f, 0.5f) << k;
        const float dist = std::fabs(r.POSC(k, 2) - r.POSFLAT(k, 2));
        EXPECT_NEAR(r.DEPTH(k, 2), dist / 2.0f * std::sqrt(1500.0f / 2500.0f), 0.01f) << k;
    }
    // The pairs whose common refractor range holds at least MINVA samples.
    ASSERT_EQ(r.NSEGS, 3);
    const int pairs[3][3] = {{1, 4, 16}, {1, 5, 26}, {2, 5, 16}};
    for (int k = 0; k < 3; ++k) {
        const TDSEGMENT& g = r.SEGS[static_cast<std::size_t>(k)];
        EXPECT_EQ(g.IFWD, pairs[k][0]);
        EXPECT_EQ(g.IREV, pairs[k][1]);
        EXPECT_EQ(g.NPTS, pairs[k][2]);
        ASSERT_EQ(g.NVELS, 1);
        EXPECT_NEAR(g.VEL[0], 2000.0f, 0.01f);
        EXPECT_NEAR(g.XYSEG[0], 5.164f, 0.001f);
        for (int n = 0; n < g.NPTS; ++n) {
            EXPECT_NEAR(g.TDEP[n], 19.365f, 0.001f) << k << " " << n;
            EXPECT_NEAR(g.DEP[n], 10.0f, 1.0e-4f) << k << " " << n;
        }
    }
    EXPECT_NEAR(r.XYMAX[0], 5.164f, 0.001f);
    EXPECT_NEAR(r.TDMAX[0], 19.365f, 0.001f);
    EXPECT_TRUE(s.messages.empty());
}

TEST_F(Interpretation, FitDialogHoldsTheHandCountedStatistics) {
    Flat f;
    Script s;
    ASSERT_EQ(f.run(s), tv::RunEnd::Normal);
    ASSERT_EQ(s.dialog_stats.size(), 1u);
    const tv::GrmRunStats& st = s.dialog_stats[0];
    // Positions 0 and 200 have a one-geophone side (the geophone at the
    // shot): too short; every other side holds 6 direct arrivals.
    EXPECT_EQ(st.da_used, 8);
    EXPECT_EQ(st.da_discarded, 2);
    EXPECT_EQ(st.da_shortest, 1);
    EXPECT_EQ(st.da_longest, 6);
    EXPECT_EQ(st.NDAFIT, 8);
    // Refractor sides: 35, 25, 5, 15, 15, 5, 25, 35 geophones.
    EXPECT_EQ(st.ti_used, 8);
    EXPECT_EQ(st.ti_discarded, 0);
    EXPECT_EQ(st.ti_shortest[0], 5);
    EXPECT_EQ(st.ti_longest[0], 35);
    // Pairs (1,3), (2,4), (3,5) hold 6 samples, below MINVA.
    EXPECT_EQ(st.va_used, 3);
    EXPECT_EQ(st.va_discarded, 3);
    EXPECT_EQ(st.va_shortest, 6);
    EXPECT_EQ(st.va_longest, 26);
    EXPECT_EQ(st.MAXGRMPTS, 26);
    // Means and RMS of exact fits.
    EXPECT_LT(st.va.sumsq, 0.01f);
    EXPECT_LE(st.va.emin, st.va.emax);
}

// The means and RMS of the fit errors the dialog shows, on a spread whose
// picks are off by up to half a millisecond (no fit is exact): each mean
// lies within its errors' range and the RMS between the mean and the
// largest error.
TEST_F(Interpretation, FitDialogMeansAndRmsLieWithinTheErrors) {
    Flat f;
    for (SHOTTIMES& shot : f.pf.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g)
            shot.TRTIMES[static_cast<std::size_t>(g)] += 0.1f * static_cast<float>((g * 7 + 3) % 11 - 5);
    Script s;
    ASSERT_EQ(f.run(s), tv::RunEnd::Normal);
    const tv::GrmRunStats& st = s.dialog_stats.at(0);
    const struct {
        const char* kind;
        const tv::FitErrorStats& e;
    } kinds[] = {{"velocity analysis", st.va}, {"direct arrivals", st.da}, {"time-intercept", st.ti}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_LT(k.e.emin, k.e.emax);
        EXPECT_GT(k.e.sum, k.e.emin);
        EXPECT_LT(k.e.sum, k.e.emax);
        EXPECT_GT(k.e.sumsq, k.e.sum);
        EXPECT_LE(k.e.sumsq, k.e.emax);
    }
}

// The direct-arrival rows of the flat spread's second pass, in the order the
// shot positions and their sides give: a shot at the surface gets the line
// fitted through its arrivals and the shot point (from 1 % of the way past
// the shot's end of the run to its far end); a shot buried deeper than a
// fifth of the spacing, or one buried without direct arrivals, a row one
// spacing either side of the shot at its uphole time, whatever the straight
// fit; a straight fit worse than DAFIT is left out.
TEST_F(Interpretation, DirectArrivalRowsOfSurfaceAndBuriedShots) {
    struct Row {
        float shot, first, last, t1, t2;
    };
    const std::vector<Row> surface = {
        {0.0f, 0.25f, 25.0f, 0.0f, 50.0f},      {50.0f, 50.25f, 75.0f, 0.0f, 50.0f},
        {50.0f, 25.25f, 50.0f, 50.0f, 0.0f},    {100.0f, 100.25f, 125.0f, 0.0f, 50.0f},
        {100.0f, 75.25f, 100.0f, 50.0f, 0.0f},  {150.0f, 150.25f, 175.0f, 0.0f, 50.0f},
        {150.0f, 125.25f, 150.0f, 50.0f, 0.0f}, {200.0f, 175.25f, 200.0f, 50.0f, 0.0f}};
    std::vector<Row> buried = surface;
    buried[3] = buried[4] = {100.0f, 95.0f, 105.0f, 4.0f, 4.0f};
    std::vector<Row> bad_fit = surface;
    bad_fit.erase(bad_fit.begin() + 5);
    // The shot at 100 m buried 2 m deep, its direct arrivals those of the
    // buried source (the shot point's own 4 ms off any line through the
    // others), or masked.
    const auto bury = [](Flat& f, bool mask) {
        SHOTTIMES& shot = f.pf.SHOTS[2];
        ASSERT_EQ(shot.SHOTX, 100.0f);
        shot.SHOTDEPTH = 2.0f;
        shot.UPHOLE = 4.0f;
        for (int g = 0; g < shot.NGEO; ++g) {
            const auto k = static_cast<std::size_t>(g);
            if (shot.ILAYER[k] != 0) continue;
            const float dxs = shot.OFFSETS[k] - shot.SHOTX;
            shot.TRTIMES[k] = std::sqrt(4.0f + dxs * dxs) * 2.0f;
            if (mask) shot.LMASK[k] = true;
        }
        f.p.DAFIT = 1.0f;
    };
    struct Case {
        const char* name;
        std::function<void(Flat&)> change;
        std::vector<Row> rows;
        int da_discarded;
    } cases[] = {
        {"surface shots", [](Flat&) {}, surface, 2},
        {"a buried shot", [&](Flat& f) { bury(f, false); }, buried, 2},
        {"a buried shot without direct arrivals", [&](Flat& f) { bury(f, true); }, buried, 2},
        {"a fit worse than DAFIT", [](Flat& f) { f.pf.SHOTS[3].TRTIMES[33] += 20.0f; }, bad_fit, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flat f;
        c.change(f);
        Script s;
        ASSERT_EQ(f.run(s), tv::RunEnd::Normal);
        EXPECT_EQ(s.dialog_stats.at(0).da_discarded, c.da_discarded);
        const TDRESULTS& r = f.results;
        ASSERT_EQ(r.NVFLAT[0], static_cast<int>(c.rows.size()));
        for (int k = 1; k <= r.NVFLAT[0]; ++k) {
            SCOPED_TRACE(k);
            const Row& w = c.rows[static_cast<std::size_t>(k - 1)];
            EXPECT_NEAR(r.VELFLAT(k, 1), 500.0f, 0.05f);
            EXPECT_EQ(r.POSFLAT(k, 1), w.shot);
            EXPECT_FLOAT_EQ(r.POSFIRST(k, 1), w.first);
            EXPECT_FLOAT_EQ(r.POSLAST(k, 1), w.last);
            EXPECT_NEAR(r.FLATT1(k, 1), w.t1, 0.01f);
            EXPECT_NEAR(r.FLATT2(k, 1), w.t2, 0.01f);
            EXPECT_EQ(r.TDEPTH(k, 1), 0.0f);
            EXPECT_EQ(r.DEPTH(k, 1), 0.0f);
            EXPECT_EQ(r.POSC(k, 1), 0.0f);
            EXPECT_FALSE(r.LMASKFLAT(k, 1));
        }
    }
}

TEST_F(Interpretation, KindsOfXyValue) {
    struct Case {
        int ivatype;
        float xyseg;
        int composites;
        bool message;
    } cases[] = {{1, 5.164f, 0, false}, {2, 5.164f, 0, false}, {3, 5.164f, 1, true}, {4, 0.0f, 0, false}};
    for (const Case& c : cases) {
        Flat f(c.ivatype);
        Script s;
        ASSERT_EQ(f.run(s), tv::RunEnd::Normal) << c.ivatype;
        ASSERT_GT(f.results.NSEGS, 0) << c.ivatype;
        for (int k = 0; k < f.results.NSEGS; ++k) {
            EXPECT_NEAR(f.results.SEGS[k].XYSEG[0], c.xyseg, 0.01f) << c.ivatype;
            EXPECT_NEAR(f.results.SEGS[k].TDEP[0], 19.365f, 0.002f) << c.ivatype;
        }
        EXPECT_EQ(s.composites, c.composites) << c.ivatype;
        EXPECT_EQ(s.dialog_stats.size(), c.composites + 1u) << c.ivatype;
        EXPECT_EQ(!s.messages.empty() && s.messages.back() == tv::kOptimumPass2, c.message);
        EXPECT_EQ(tv::grm_state().OPTPASS, c.ivatype == 3 ? 2 : 1);
    }
}

TEST_F(Interpretation, MoreThanTwoLayersLeaveDepthsUnset) {
    Flat f(1, 3);
    Script s;
    ASSERT_EQ(f.run(s), tv::RunEnd::Normal);
    ASSERT_GT(f.results.NSEGS, 0);
    for (int k = 0; k < f.results.NSEGS; ++k)
        for (float d : f.results.SEGS[k].DEP) EXPECT_EQ(d, 1.0e20f);
}

TEST_F(Interpretation, ReviewAnswers) {
    using E = tv::ReviewEvent;
    struct Case {
        const char* name;
        bool wait;
        bool section_present;
        std::vector<E> events;
        std::vector<bool> proceeds;
        tv::RunEnd end;
        int reviewed;
        int nsegs;  // after a normal end
    } cases[] = {
        {"all shown", false, false, {}, {}, tv::RunEnd::Normal, 3, 3},
        {"Esc rejects the pair while waiting", true, false, {E::Escape}, {}, tv::RunEnd::Normal, 3, 2},
        {"Esc without waiting rejects nothing", false, false, {E::Escape}, {}, tv::RunEnd::Normal, 3, 3},
        {"End stops the showing", false, false, {E::End}, {}, tv::RunEnd::Normal, 1, 3},
        {"Close with a section leaves at once", false, true, {E::Close}, {}, tv::RunEnd::ClosedInReview, 1, 0},
        {"Close, question OK", false, false, {E::Close}, {true}, tv::RunEnd::ClosedInReview, 1, 0},
        {"Close, question Cancel", false, false, {E::Close}, {false}, tv::RunEnd::Normal, 3, 3},
    };
    for (const Case& c : cases) {
        Flat f;
        f.p.LPLOT = true;
        f.p.LWAIT = c.wait;
        f.section.LPRESENT = c.section_present;
        Script s;
        s.reviews.assign(c.events.begin(), c.events.end());
        s.proceeds.assign(c.proceeds.begin(), c.proceeds.end());
        EXPECT_EQ(f.run(s), c.end) << c.name;
        EXPECT_EQ(static_cast<int>(s.reviewed.size()), c.reviewed) << c.name;
        const bool asked = !c.section_present && !c.proceeds.empty();
        EXPECT_EQ(!s.messages.empty() && s.messages[0] == tv::kNoCompositeQuestion, asked) << c.name;
        if (c.end == tv::RunEnd::Normal) {
            EXPECT_EQ(f.results.NSEGS, c.nsegs) << c.name;
            if (c.wait && c.nsegs == 2) {
                for (int k = 0; k < 2; ++k)
                    EXPECT_FALSE(f.results.SEGS[k].IFWD == 1 && f.results.SEGS[k].IREV == 4);
            }
        } else {
            EXPECT_FALSE(f.results.LTDVALID) << c.name;
            EXPECT_TRUE(f.results.SEGS.empty()) << c.name;
        }
    }
    EXPECT_EQ(tv::kNoCompositeQuestion.size(), 173u);
}

// After a run the pair graph's axes are those of the last pair built with
// both halves, as the GRM window then lays out its graphs from them, whether
// the run showed the graphs, stopped showing them or showed none: shots
// every 10 m from 0 to 300 over geophones to 475, each recording the
// geophones within 100 m, the one at 290 only 20 m forward; the last pair
// (290, 300), or with the shot at 300 masked after the positions were found
// (its pairs then have an empty half), (280, 290).
TEST_F(Interpretation, PairGraphAxesEndOnTheLastPairWithBothHalves) {
    using E = tv::ReviewEvent;
    struct Case {
        const char* what;
        bool graphs;
        std::vector<E> events;
        bool last_masked;
    };
    const Case cases[] = {
        {"no graphs", false, {}, false},
        {"every graph", true, {}, false},
        {"End at the second graph", true, {E::Next, E::End}, false},
        {"no graphs, last shot masked", false, {}, true},
        {"every graph, last shot masked", true, {}, true},
        {"End at the first graph, last shot masked", true, {E::End}, true},
    };
    for (const Case& c : cases) {
        Flat f;
        f.pf = tv::test::synthetic_spread(f.model, tv::test::stations(0.0f, 300.0f, 10.0f), 0.0f, 475.0f, 5.0f);
        bool error = false;
        SORTSHOTS(f.pf, error);
        ASSERT_FALSE(error);
        f.pf.LRECIP = true;
        ASSERT_EQ(ESTIMATERECIP(f.pf, f.model, f.p), 0);
        for (int s = 0; s < f.pf.NSHOTS; ++s) {
            SHOTTIMES& shot = f.pf.SHOTS[static_cast<std::size_t>(s)];
            for (int k = 0; k < shot.NGEO; ++k) {
                const float d = shot.OFFSETS[k] - shot.SHOTX;
                shot.LMASK[k] = std::fabs(d) > 100.0f || (shot.SHOTX == 290.0f && d > 20.0f);
            }
        }
        f.pf.SHOTS.back().LSHOTMASK = c.last_masked;
        f.p.LPLOT = c.graphs;
        Script s;
        s.reviews.assign(c.events.begin(), c.events.end());
        ASSERT_EQ(f.run(s), tv::RunEnd::Normal) << c.what;
        ASSERT_GT(f.results.NSEGS, 0) << c.what;

        const float xf = c.last_masked ? 280.0f : 290.0f;
        auto axes_of = [&](float x1, float x2) {
            PICKFILE pair = tv::test::pair_for(f.pf);
            AXISREC a;
            int highest = 0;
            EXPECT_EQ(BUILDPAIR(f.pf, pair, x1, x2, 0.0f, 0.0f, 0.0f, 0.0f, highest, a, false), 0);
            return a;
        };
        const AXISREC want = axes_of(xf, xf + 10.0f);
        const AXISREC& got = tv::grm_state().PAIRAXES;
        EXPECT_EQ(got.XSTART, want.XSTART) << c.what;
        EXPECT_EQ(got.XSTEP, want.XSTEP) << c.what;
        EXPECT_EQ(got.NX, want.NX) << c.what;
        EXPECT_EQ(got.XLEN, want.XLEN) << c.what;
        EXPECT_EQ(got.YSTART, want.YSTART) << c.what;
        EXPECT_EQ(got.YSTEP, want.YSTEP) << c.what;
        EXPECT_EQ(got.NY, want.NY) << c.what;
        EXPECT_EQ(got.XORIG, want.XORIG) << c.what;
        // The single shot last built with both halves gives other axes.
        const AXISREC single = axes_of(xf + 10.0f, xf + 10.0f);
        EXPECT_NE(single.XSTART + single.XSTEP * static_cast<float>(single.NX),
                  want.XSTART + want.XSTEP * static_cast<float>(want.NX))
            << c.what;
    }
}

TEST_F(Interpretation, CancelKeepsTheEarlierResults) {
    Flat f;
    f.results.LTDVALID = true;
    f.section.LPRESENT = true;
    f.averaged.LPRESENT = true;
    f.pf.LSAVED = true;
    Script s;
    s.fits = {tv::FitAnswer::Cancel};
    EXPECT_EQ(f.run(s), tv::RunEnd::Cancelled);
    EXPECT_TRUE(f.results.LTDVALID);
    EXPECT_TRUE(f.section.LPRESENT);
    EXPECT_TRUE(f.averaged.LPRESENT);
    EXPECT_TRUE(f.pf.LSAVED);
}

// Accepts everything; from the fit-statistics dialog on, the k-th allocation
// fails.
class FailAfterTheFitDialog : public Script {
public:
    explicit FailAfterTheFitDialog(int k) : k_(k) {}
    tv::FitAnswer fit_dialog(GRMPARMS& p, const tv::GrmRunStats& s, const std::string& u) override {
        const tv::FitAnswer a = Script::fit_dialog(p, s, u);
        if (!fail_) fail_.emplace(k_, 0);
        return a;
    }
    bool fired() const { return fail_ && fail_->fired(); }
    void disarm() { fail_.reset(); }

private:
    int k_;
    std::optional<tv::test::FailAllocation> fail_;
};

// What a results record holds, for comparing before and after.
struct ResultsImage {
    bool valid = false;
    int nsegs = 0, nltd = 0, maxflat = 0;
    std::vector<int> nvflat;
    Array2<float> velflat, flatt1;
    std::vector<std::vector<float>> tdep;
    bool operator==(const ResultsImage&) const = default;
};
ResultsImage image_of(const TDRESULTS& r) {
    ResultsImage im{r.LTDVALID, r.NSEGS, r.NLTD, r.MAXFLAT, r.NVFLAT, r.VELFLAT, r.FLATT1, {}};
    for (const TDSEGMENT& g : r.SEGS) im.tdep.push_back(g.TDEP);
    return im;
}

// A storage failure at any allocation of the second pass (or of the arrays
// made for it) leaves the results of the run before, or none, flagged as they
// were, and the project's flags as they were; the run reports it once, to its
// caller, and says nothing itself.
TEST_F(Interpretation, StorageFailureLeavesTheResultsFromBefore) {
    struct Case {
        const char* what;
        bool earlier;  // results of an earlier run are present
    } cases[] = {{"earlier results", true}, {"no results", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flat f;
        if (c.earlier) {
            tv::make_single_shot_arrays(f.results, 1, 2);
            f.results.NVFLAT = {1, 0};
            f.results.VELFLAT(1, 1) = 1234.0f;
            f.results.FLATT1(1, 1) = 5.0f;
            f.results.SEGS.resize(1);
            f.results.SEGS[0].TDEP = {7.0f, 8.0f};
            f.results.NSEGS = 1;
            f.results.LTDVALID = true;
        }
        const ResultsImage before = image_of(f.results);
        const TDRESULTS kept = f.results;
        int failures = 0;
        for (int k = 1; k < 100000; ++k) {
            f.results = kept;
            f.pf.LSAVED = true;
            f.section.LPRESENT = c.earlier;
            f.averaged.LPRESENT = c.earlier;
            FailAfterTheFitDialog m(k);
            const tv::RunEnd end = f.run(m);
            const bool fired = m.fired();
            m.disarm();
            if (!fired) {
                EXPECT_EQ(end, tv::RunEnd::Normal);
                EXPECT_GT(f.results.NSEGS, 0);
                break;
            }
            ++failures;
            ASSERT_EQ(end, tv::RunEnd::NoStorage) << "allocation " << k;
            EXPECT_EQ(image_of(f.results), before) << "allocation " << k;
            EXPECT_TRUE(f.pf.LSAVED) << "allocation " << k;
            EXPECT_EQ(f.section.LPRESENT, c.earlier) << "allocation " << k;
            EXPECT_EQ(f.averaged.LPRESENT, c.earlier) << "allocation " << k;
            EXPECT_TRUE(m.messages.empty()) << "allocation " << k;
            if (::testing::Test::HasFailure()) break;
        }
        EXPECT_GT(failures, 5);
    }
}

// A storage failure anywhere in the run, first pass included, on a spread
// whose halves must grow (a second record at 100 m, its geophones between
// the first record's): the run ends for storage with the results and flags
// as they were. (A half that could not grow used to leave its pairs out of
// a run that went on as if they had no points, and a failure where no step
// checked, as in the run's statistics, left the run with its flags changed.)
TEST_F(Interpretation, StorageFailureAnywhereInTheRunLeavesTheResultsFromBefore) {
    Flat f;
    SHOTTIMES second = f.pf.SHOTS[2];
    ASSERT_EQ(second.SHOTX, 100.0f);
    for (int g = 0; g < second.NGEO; ++g) {
        second.OFFSETS[g] += 2.5f;
        second.TRTIMES[g] += 0.5f;
    }
    f.pf.SHOTS.push_back(second);
    f.pf.CALCFLAG.push_back(false);
    f.pf.NSHOTS += 1;
    bool error = false;
    SORTSHOTS(f.pf, error);
    ASSERT_FALSE(error);
    ASSERT_EQ(ESTIMATERECIP(f.pf, f.model, f.p), 0);
    const ResultsImage before = image_of(f.results);
    int failures = 0;
    for (int k = 1; k < 100000; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        tv::reset_grm_state();  // the work arrays made afresh, at the spread's length
        f.results = TDRESULTS{};
        f.pf.LSAVED = true;
        Script s;
        tv::RunEnd end = tv::RunEnd::Normal;
        bool fired = false;
        {
            tv::test::FailAllocation fail(k, 0);
            end = f.run(s);
            fired = fail.fired();
        }
        if (!fired) {
            EXPECT_EQ(end, tv::RunEnd::Normal);
            EXPECT_GT(f.results.NSEGS, 0);
            break;
        }
        ++failures;
        ASSERT_EQ(end, tv::RunEnd::NoStorage);
        EXPECT_EQ(image_of(f.results), before);
        EXPECT_TRUE(f.pf.LSAVED);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(failures, 5);
}

// A geophone spacing so small that the grid of a pair would need more memory
// than the machine has is refused before anything of that size is asked
// for, and the results stay as they were.
TEST_F(Interpretation, GridLargerThanMemoryIsRefusedBeforeItIsAllocated) {
    Flat f;
    f.results.LTDVALID = true;
    f.pf.LSAVED = true;
    f.pf.GEOSPACE = 1.0e-7f;
    Script s;
    tv::RunEnd end = tv::RunEnd::Normal;
    bool asked = false;
    {
        tv::test::FailAllocation huge(1, std::size_t{1} << 30);
        end = f.run(s);
        asked = huge.fired();
    }
    EXPECT_EQ(end, tv::RunEnd::NoStorage);
    EXPECT_FALSE(asked) << "a block of a gigabyte or more was asked for";
    EXPECT_TRUE(f.results.LTDVALID);
    EXPECT_TRUE(f.pf.LSAVED);
}

TEST_F(Interpretation, ReviseAndEmptyPassesStartAgain) {
    // Revise with a MINVA no segment reaches: the next run finds no GRM
    // segment, says so, and OK starts the run once more.
    Flat f;
    Script s;
    s.fits = {tv::FitAnswer::Revise, tv::FitAnswer::Ok, tv::FitAnswer::Cancel};
    s.revise_minva = 100;
    EXPECT_EQ(f.run(s), tv::RunEnd::Cancelled);
    ASSERT_EQ(s.dialog_stats.size(), 3u);
    EXPECT_EQ(s.dialog_stats[0].va_used, 3);
    EXPECT_EQ(s.dialog_stats[1].va_used, 0);
    EXPECT_EQ(s.dialog_stats[1].va.sum, 0.0f);
    EXPECT_EQ(s.dialog_stats[1].va.emin, 0.0f);
    const std::vector<std::string> want = {std::string(tv::kNoGrmSegments), std::string(tv::kNoGrmSegments)};
    EXPECT_EQ(s.messages, want);
}

TEST_F(Interpretation, AllThreeKindsMissingAreReportedInOrder) {
    Flat f;
    f.p.MINDA = f.p.MINTI = f.p.MINVA = 100;
    Script s;
    s.fits = {tv::FitAnswer::Cancel};
    EXPECT_EQ(f.run(s), tv::RunEnd::Cancelled);
    const std::vector<std::string> want = {std::string(tv::kNoGrmSegments), std::string(tv::kNoDirectSegments),
                                           std::string(tv::kNoTimeInterceptSegments)};
    EXPECT_EQ(s.messages, want);
    const tv::GrmRunStats& st = s.dialog_stats.at(0);
    for (const tv::FitErrorStats* e : {&st.va, &st.da, &st.ti}) {
        EXPECT_EQ(e->emin, 0.0f);
        EXPECT_EQ(e->emax, 0.0f);
        EXPECT_EQ(e->sum, 0.0f);
        EXPECT_EQ(e->sumsq, 0.0f);
    }
}

TEST_F(Interpretation, SegmentLimits) {
    struct Case {
        const char* name;
        int minda;
        bool lignv;
        float velmax;
        int da_used, ti_used, ti_high;
        tv::RunEnd end;
        int nsegs;
    } cases[] = {
        {"MINDA exactly the side length", 6, false, 15000.0f, 8, 8, 0, tv::RunEnd::Normal, 3},
        // No direct-arrival fit: OK starts the run again, Cancel leaves.
        {"MINDA one more", 7, false, 15000.0f, 0, 8, 0, tv::RunEnd::Cancelled, 0},
        {"ceiling above the refractor", 3, true, 2001.0f, 8, 8, 0, tv::RunEnd::Normal, 3},
        // The pairs were counted in the first pass; none is stored.
        {"ceiling below the refractor", 3, true, 1999.0f, 8, 0, 8, tv::RunEnd::Normal, 0},
    };
    for (const Case& c : cases) {
        Flat f;
        f.p.MINDA = c.minda;
        f.p.LIGNV = c.lignv;
        f.p.VELMAX = c.velmax;
        Script s;
        s.fits = {tv::FitAnswer::Ok, tv::FitAnswer::Cancel};
        const tv::RunEnd end = f.run(s);
        const tv::GrmRunStats& st = s.dialog_stats.at(0);
        EXPECT_EQ(st.da_used, c.da_used) << c.name;
        EXPECT_EQ(st.ti_used, c.ti_used) << c.name;
        EXPECT_EQ(st.ti_discarded_velocity, c.ti_high) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        if (end == tv::RunEnd::Normal) {
            EXPECT_EQ(f.results.NSEGS, c.nsegs) << c.name;
        }
    }
}

TEST_F(Interpretation, SampleCountTruncates) {
    struct Case {
        float xpmin, xpmax, xy, dx;
        int n;
    } cases[] = {{0.0f, 14.5f, 0.0f, 5.0f, 2}, {0.0f, 15.0f, 0.0f, 5.0f, 3}, {10.0f, 12.0f, 2.0f, 5.0f, 0},
                 {10.0f, 12.0f, 10.0f, 5.0f, -3}};
    for (const Case& c : cases) EXPECT_EQ(tv::grm_sample_count(c.xpmin, c.xpmax, c.xy, c.dx), c.n);
}

TEST_F(Interpretation, FaultsSplitOnlyTheStoredFit) {
    struct Case {
        float fault;
        int nvels;
        int last_of_first;  // in segment (1, 5)
    } cases[] = {{100.0f, 2, 14}, {97.582f, 2, 14}, {35.0f, 1, 26}};
    for (const Case& c : cases) {
        Flat f;
        f.model.MAXFAULTS = 1;
        f.model.NFAULTS = 1;
        f.model.FAULTPOS = {c.fault};
        Script s;
        ASSERT_EQ(f.run(s), tv::RunEnd::Normal) << c.fault;
        EXPECT_NEAR(s.dialog_stats.at(0).va.sumsq, 0.0f, 0.01f);
        const TDSEGMENT& g = f.results.SEGS.at(1);
        ASSERT_EQ(g.IFWD, 1);
        ASSERT_EQ(g.IREV, 5);
        ASSERT_EQ(g.NVELS, c.nvels) << c.fault;
        ASSERT_EQ(g.VEL.size(), static_cast<std::size_t>(c.nvels));
        EXPECT_EQ(g.IVFIRST[0], 1);
        EXPECT_EQ(g.IVLAST[0], c.last_of_first) << c.fault;
        for (float v : g.VEL) EXPECT_NEAR(v, 2000.0f, 0.05f);
        if (c.nvels == 2) {
            EXPECT_EQ(g.IVFIRST[1], c.last_of_first + 1);
            EXPECT_EQ(g.IVLAST[1], g.NPTS);
        }
    }
}

TEST_F(Interpretation, PositionSourceIsTheFirstShotAtThePosition) {
    // Shots at 0, 0 and 48: position 2 is the third shot, buried 4 m with an
    // uphole time of 8 ms and no direct arrivals picked.
    using tv::test::ShotPoints;
    std::vector<float> at, t0, t48;
    std::vector<int> l0, l48;
    for (int g = 0; g <= 20; ++g) {
        at.push_back(5.0f * g);
        t0.push_back(5.0f * g / 0.5f);
        l0.push_back(0);
        t48.push_back(8.0f + std::fabs(5.0f * g - 48.0f) / 2.0f);
        l48.push_back(1);
    }
    PICKFILE pf = tv::test::hand_spread({ShotPoints(0.0f, at, t0, l0), ShotPoints(0.0f, at, t0, l0),
                                         ShotPoints(48.0f, at, t48, l48)},
                                        5.0f, 1);
    pf.SHOTS[2].SHOTDEPTH = 4.0f;
    pf.SHOTS[2].UPHOLE = 8.0f;
    bool error = false;
    SORTSHOTS(pf, error);
    ASSERT_FALSE(error);
    ASSERT_EQ(pf.NSHOTPOS, 2);
    LAYERMODEL model = tv::test::flat_two_layer();
    TDRESULTS results;
    DDSECTION section, averaged;
    GRMPARMS p = parms(4);
    p.MINVA = 100;
    tv::reset_grm_state();
    Script s;
    s.fits = {tv::FitAnswer::Ok, tv::FitAnswer::Cancel};
    tv::GrmRunData d{pf, model, results, section, averaged, p};
    tv::run_grm_interpretation(d, tv::grm_state(), s);
    // No GRM segment: the first pass is all there is; its counts show the
    // two uphole results of position 2 (both sides) besides the direct
    // arrivals of position 1.
    const tv::GrmRunStats& st = s.dialog_stats.at(0);
    EXPECT_EQ(st.da_used, 3);
    EXPECT_EQ(st.NDAFIT, 3);
}

// The flat spread with the shot at 0 m made slower near the surface (400 in
// place of 500 m/s) and its refractor arrivals masked: that shot has a
// direct-arrival row and no refractor row, so the rows of the two columns no
// longer pair up. Every refractor row's crossover depth must come from the
// direct arrivals of its own side (500 m/s over 2000 m/s).
TEST_F(Interpretation, CrossoverDepthTakesTheVelocityAboveFromItsOwnSide) {
    Flat f;
    SHOTTIMES& first = f.pf.SHOTS[0];
    ASSERT_EQ(first.SHOTX, 0.0f);
    int direct = 0, masked = 0;
    for (int g = 0; g < first.NGEO; ++g) {
        const auto k = static_cast<std::size_t>(g);
        if (first.ILAYER[k] == 0) {
            first.TRTIMES[k] *= 1.25f;
            ++direct;
        } else {
            first.LMASK[k] = true;
            ++masked;
        }
    }
    ASSERT_GE(direct, 3);
    ASSERT_GT(masked, 0);
    Script s;
    ASSERT_EQ(f.run(s), tv::RunEnd::Normal);
    const TDRESULTS& r = f.results;
    ASSERT_TRUE(r.LTDVALID);
    ASSERT_EQ(r.NVFLAT[0], 8);
    int slow = 0;
    for (int k = 1; k <= r.NVFLAT[0]; ++k) slow += std::fabs(r.VELFLAT(k, 1) - 400.0f) < 0.5f ? 1 : 0;
    EXPECT_EQ(slow, 1) << "the shot at 0 m has its own direct-arrival row";
    ASSERT_EQ(r.NVFLAT[1], 7);
    for (int k = 1; k <= r.NVFLAT[1]; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(r.VELFLAT(k, 2), 2000.0f, 0.5f);
        const float dist = std::fabs(r.POSC(k, 2) - r.POSFLAT(k, 2));
        EXPECT_NEAR(r.DEPTH(k, 2), dist / 2.0f * std::sqrt(1500.0f / 2500.0f), 0.01f);
    }
}

// The time-depth of a refractor row is half the intercept time of its own
// line at the shot (19.365 ms for 10 m of 500 m/s over 2000 m/s), also when
// the run starts at the geophone next to the shot; a line that reaches the
// shot at a negative time gives none. The shot at 0 m is changed, the other
// shots' rows stay as they are.
TEST_F(Interpretation, RefractorTimeDepthIsHalfTheInterceptAtTheShot) {
    constexpr float kTrue = 1000.0f * 10.0f * 1936.4917f / (500.0f * 2000.0f);
    struct Case {
        const char* name;
        std::function<void(SHOTTIMES&)> change;
        bool has_time_depth;
    } cases[] = {
        {"as recorded", [](SHOTTIMES&) {}, true},
        {"the direct arrivals masked: the run starts next to the shot",
         [](SHOTTIMES& s) {
             for (std::size_t g = 0; g < static_cast<std::size_t>(s.NGEO); ++g) s.LMASK[g] = s.ILAYER[g] == 0;
         },
         true},
        {"the refractor's times 50 ms early: its line reaches the shot below zero",
         [](SHOTTIMES& s) {
             for (std::size_t g = 0; g < static_cast<std::size_t>(s.NGEO); ++g)
                 if (s.ILAYER[g] == 1) s.TRTIMES[g] -= 50.0f;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flat f;
        ASSERT_EQ(f.pf.SHOTS[0].SHOTX, 0.0f);
        c.change(f.pf.SHOTS[0]);
        Script s;
        ASSERT_EQ(f.run(s), tv::RunEnd::Normal);
        const TDRESULTS& r = f.results;
        ASSERT_EQ(r.NVFLAT[1], 8);
        for (int k = 1; k <= r.NVFLAT[1]; ++k) {
            SCOPED_TRACE(k);
            if (r.POSFLAT(k, 2) == 0.0f && !c.has_time_depth) {
                EXPECT_GE(r.TDEPTH(k, 2), 1.0e10f);
            } else {
                EXPECT_NEAR(r.TDEPTH(k, 2), kTrue, 1.0e-3f);
            }
        }
    }
}

}  // namespace
