// The shot-pair window's picture of a segment: the interval velocities and
// misfits as text, one fitted line per fit interval in the velocity-analysis
// panel, the panels laid out under the pair graph; and only the pair's travel
// times when the analysis cannot be computed.
#include "grm/pair_analysis_plot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "grm/child_windows.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "shell/grm_hooks.h"
#include "shell/program.h"
#include "tests/common/testdata.h"

namespace {

namespace t = tv::testing;

// tV = g(x): slope 0.5 ms/m (2000 m/s) up to 45 m, 0.25 (4000 m/s) beyond.
float g(float x) { return x <= 45.0f ? 0.5f * x : 22.5f + 0.25f * (x - 45.0f); }

PICKFILE two_curves(int capacity) {
    PICKFILE pf;
    int status = 0;
    ALLOCPF(pf, 2, status);
    pf.NSHOTS = 2;
    for (SHOTTIMES& s : pf.SHOTS) ALLOCSH(s, capacity, status);
    return pf;
}

// Forward times 2 g, reverse times 0, layer 1, positions 0..100 every 10.
PICKFILE broken_line_pair() {
    PICKFILE pair = two_curves(11);
    pair.GEOSPACE = 10.0f;
    for (int h = 0; h < 2; ++h) {
        SHOTTIMES& half = pair.SHOTS[h];
        half.NGEO = 11;
        half.SHOTX = h == 0 ? 0.0f : 100.0f;
        for (int k = 0; k < 11; ++k) {
            half.OFFSETS[k] = 10.0f * k;
            half.TRTIMES[k] = h == 0 ? 2.0f * g(10.0f * k) : 0.0f;
            half.ILAYER[k] = 1;
        }
    }
    return pair;
}

TDRESULTS one_segment(float xy) {
    TDRESULTS r;
    r.NSEGS = 1;
    r.SEGS.resize(1);
    r.SEGS[0].IREFR = 1;
    r.SEGS[0].XYSEG = {xy};
    return r;
}

class PairAnalysisPlot : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 0, "Main");
        tv::reset_grm_state();
        tv::reset_grm_services();
        tv::install_grm_services();
        display_flags = DISPLAYFLAGS{};
        tv::loop_state.LKEYHELPSEEN = true;  // no key-help panel over the window
        WINDOWPAIR();
        window = tv::grm_state().IPAIRWINDOW;
        pairaxes.XORIG = 1.25f, pairaxes.YORIG = 5.0f;
        pairaxes.XSTART = 0.0f, pairaxes.XSTEP = 10.0f, pairaxes.NX = 10, pairaxes.XLEN = 0.8f, pairaxes.KXDEC = 1;
        pairaxes.YSTART = 0.0f, pairaxes.YSTEP = 20.0f, pairaxes.NY = 4, pairaxes.YLEN = 0.5f, pairaxes.KYDEC = 1;
        pairaxes.LBOTTOM = true;
        t::start_journal(window);
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }
    std::vector<std::string> window_texts() const {
        std::vector<std::string> out;
        for (const auto& p : t::journal(window))
            if (p.kind == "window_text") out.push_back(p.text);
        return out;
    }

    // The broken-line pair with a fault at 45 m, analysed into anal and drawn
    // into the pair window.
    void draw_broken_line_with_fault(PICKFILE& anal) {
        const PICKFILE pair = broken_line_pair();
        LAYERMODEL model;
        model.NFAULTS = model.MAXFAULTS = 1;
        model.FAULTPOS = {45.0f};
        WindowSelect(window);
        BUILDANAL(pair, model, anal, one_segment(0.0f), 1, 11, pairaxes, analaxes);
    }

    int window = -1;
    AXISREC pairaxes;
    std::array<AXISREC, 2> analaxes{};
};

TEST_F(PairAnalysisPlot, OneFaultGivesTwoVelocitiesAndTwoLines) {
    PICKFILE anal = two_curves(12);
    draw_broken_line_with_fault(anal);

    EXPECT_EQ(window_texts(), (std::vector<std::string>{"V:   2000.0  4000.0", "Fit:    0.000   0.000"}));
    const tv::FitTable& fits = tv::grm_state().fits;
    EXPECT_EQ(fits.IFITFIRST[0], 1);
    EXPECT_EQ(fits.IFITLAST[0], 5);
    EXPECT_EQ(fits.IFITLAST[1], 10);
    // The panels: 8 by 3 plot units under the pair graph's distance scale,
    // the pair graph without its x numbers, window 0 current afterwards.
    EXPECT_FLOAT_EQ(analaxes[0].XORIG, 1.25f);
    EXPECT_FLOAT_EQ(analaxes[0].XLEN, pairaxes.XLEN);
    EXPECT_FLOAT_EQ(analaxes[1].XSTART, pairaxes.XSTART);
    EXPECT_LT(analaxes[1].YSTEP, 0.0f);
    EXPECT_FALSE(pairaxes.LBOTTOM);
    EXPECT_EQ(WInfoWindow(10), 0);
    EXPECT_EQ(anal.SHOTS[0].NGEO, 10);
}

TEST_F(PairAnalysisPlot, NoGridPositionDrawsOnlyTheTravelTimes) {
    PICKFILE pair = broken_line_pair();
    PICKFILE anal = two_curves(12);
    anal.SHOTS[0].NGEO = 7;
    const AXISREC before = analaxes[0];
    WindowSelect(window);
    // An X-Y as wide as the overlap leaves no position.
    BUILDANAL(pair, LAYERMODEL(), anal, one_segment(100.0f), 1, 11, pairaxes, analaxes);
    EXPECT_TRUE(window_texts().empty());
    bool drew = false;
    for (const auto& p : t::journal(window)) drew = drew || p.kind == "line";
    EXPECT_TRUE(drew);  // the travel times and their frame
    EXPECT_EQ(anal.SHOTS[0].NGEO, 7);
    EXPECT_FLOAT_EQ(analaxes[0].XORIG, before.XORIG);
    EXPECT_TRUE(pairaxes.LBOTTOM);
    EXPECT_EQ(WInfoWindow(10), 0);
}

TEST_F(PairAnalysisPlot, OneLinePerIntervalAndAtMostTenValuesPerTextLine) {
    // The same curves drawn with one interval and with twelve: eleven lines
    // more, and the texts stop at ten values.
    PICKFILE pair = broken_line_pair();
    PICKFILE anal = two_curves(12);
    tv::FitLines lines;
    ASSERT_TRUE(BUILDANAL(pair, LAYERMODEL(), anal, one_segment(0.0f), 1, tv::grm_state().fits, lines));
    auto line_count = [&](int intervals) {
        tv::FitTable fits;
        tv::FitLines l;
        l.count = intervals;
        for (int k = 0; k < intervals; ++k) {
            // Ties at the last decimal shown (exact in binary): rounded away
            // from zero, as every number the program shows.
            fits.VELFIT.push_back(1000.25f + k);
            fits.ERRFIT.push_back(0.5f * k + 0.0625f);
            fits.IFITFIRST.push_back(1);
            fits.IFITLAST.push_back(2 + k % 8);
            l.slope.push_back(0.1f * k);
            l.intercept.push_back(1.0f);
        }
        t::stop_journal(window);
        t::start_journal(window);
        WindowSelect(window);
        tv::draw_pair_analysis(pair, anal, LAYERMODEL(), fits, l, pairaxes, analaxes);
        int n = 0;
        for (const auto& p : t::journal(window)) n += p.kind == "line";
        return n;
    };
    const int one = line_count(1);
    const int twelve = line_count(12);
    EXPECT_EQ(twelve - one, 11);
    const std::vector<std::string> texts = window_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "V:   1000.3  1001.3  1002.3  1003.3  1004.3  1005.3  1006.3  1007.3  1008.3  1009.3");
    EXPECT_EQ(texts[1], "Fit:    0.063   0.563   1.063   1.563   2.063   2.563   3.063   3.563   4.063   4.563");
}

}  // namespace

namespace {

// A grab against its reference picture in tests/data/grm/ (checked by eye
// when made; exact afterwards). With TARNOVAL_WRITE_REFERENCE set the grab
// replaces the reference.
void expect_like_reference(const std::string& grab, const std::string& name) {
    const std::string reference = tv::test::fixture_path("grm/" + name);
    if (std::getenv("TARNOVAL_WRITE_REFERENCE")) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        std::filesystem::copy_file(grab, reference, std::filesystem::copy_options::overwrite_existing);
    }
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::vector<int> want, got;
    ASSERT_TRUE(t::read_png(reference, w1, h1, want)) << reference;
    ASSERT_TRUE(t::read_png(grab, w2, h2, got));
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_TRUE(want == got) << "the picture differs from " << reference << " (grab: " << grab << ")";
}

std::string grab_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("tarnoval_" + name)).string();
}

TEST_F(PairAnalysisPlot, PairWindowLooksAsItsReferencePicture) {
    tv::grm_state().IPAIRWINDOW = -1;
    WindowCloseChild(window);
    GEOM_PAIRWINDOW = WINDOWGEOM{20, 20, 900, 700, 1};
    WINDOWPAIR();
    window = tv::grm_state().IPAIRWINDOW;
    PICKFILE anal = two_curves(12);
    draw_broken_line_with_fault(anal);
    const std::string grab = grab_path("grm_pair_window.png");
    ASSERT_TRUE(t::grab_surface_png(window, grab));
    expect_like_reference(grab, "pair_window.png");
}

TEST_F(PairAnalysisPlot, XyAndViewPropertiesDialogsLookAsTheirReferencePictures) {
    float xy = 2.5f, range = 3.0f, sep = 1.0f;
    WINDOWXY(xy, range, sep, 5.0f);
    std::string grab = grab_path("grm_dialog_192.png");
    ASSERT_TRUE(t::grab_dialog_png(tv::kXyDialog, grab));
    expect_like_reference(grab, "dialog_192.png");
    CLOSEWINDOWXY();

    WDialogLoad(195);
    grab = grab_path("grm_dialog_195.png");
    ASSERT_TRUE(t::grab_dialog_png(195, grab));
    expect_like_reference(grab, "dialog_195.png");
    WDialogUnload();
}

}  // namespace
