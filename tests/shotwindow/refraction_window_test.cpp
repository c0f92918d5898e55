// The flat-layer graph (scales, legend, reduced times), the refraction
// window's drawing in window and plot mode with its pictures, the vertical
// profile fit and the two-layer fit of a shot record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "library/plotter.h"
#include "resources/command_ids.h"
#include "shotwindow/flat_fit.h"
#include "shotwindow/refraction_plot.h"
#include "shotwindow/refraction_window.h"
#include "shotwindow/shot_window.h"
#include "tests/common/testdata.h"

namespace {

namespace t = tv::testing;

// First-arrival time in ms at distance x over flat layers: the smallest of the direct wave x /
// v[0] and the waves refracted along the top of each deeper layer. Velocities must increase
// downwards, or the square root gets a negative argument, and z needs one entry fewer than v. For
// v {800, 1700} and z {6} the refracted wave carries 13.24 ms of delay, so at 4 m the direct 5 ms
// wins over 15.59 ms, and beyond 20 m the refracted wave comes first.
double layered_time(double x, const std::vector<double>& v, const std::vector<double>& z) {
    double best = x / v[0];
    for (std::size_t n = 1; n < v.size(); ++n) {
        double tt = x / v[n];
        for (std::size_t i = 0; i < n; ++i)
            tt += 2.0 * z[i] * std::sqrt(v[n] * v[n] - v[i] * v[i]) / (v[i] * v[n]);
        best = std::min(best, tt);
    }
    return best * 1000.0;
}

// Builds a shot at position 0 with exact layered times. Geophone g stands at first + step * g; a
// negative first and step put the spread on the other side of the shot, and the times then use the
// absolute distance.
SHOTTIMES layered_shot(float first, float step, int count, const std::vector<double>& v,
                       const std::vector<double>& z) {
    SHOTTIMES s;
    int status = 0;
    ALLOCSH(s, count, status);
    s.NGEO = count;
    s.SHOTX = 0.0f;
    s.SHOTNO = 2001;
    for (int g = 0; g < count; ++g) {
        const float x = first + step * static_cast<float>(g);
        s.OFFSETS[static_cast<std::size_t>(g)] = x;
        s.TRTIMES[static_cast<std::size_t>(g)] = static_cast<float>(layered_time(std::fabs(x), v, z));
    }
    return s;
}

std::vector<std::string> texts_of(int window) {
    std::vector<std::string> texts;
    for (const t::DrawPrimitive& p : t::journal(window))
        if (p.kind == "text") texts.push_back(p.text);
    return texts;
}

bool has(const std::vector<std::string>& texts, const std::string& s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
}

// Opens a main window and puts the shared state back before each test: plotter, fit results, view
// settings, display flags, window handle and window geometry live outside the fixture, so what one
// test leaves there could otherwise alter the next.
class RefractionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::reset_plotter_state();
        tv::reset_flat_fit();
        tv::reset_refraction_view();
        display_flags = DISPLAYFLAGS{};
        child_windows.IWINREF = -1;
        // The size is fixed because the reference pictures are compared pixel by pixel, and a
        // later test expects the width 800.
        GEOM_REFWINDOW = WINDOWGEOM{30, 30, 800, 600, 1};
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        tv::install_refraction_window();
    }
    void TearDown() override {
        tv::flat_fit_output() = tv::FlatFitOutput{};
        WindowClose();
        child_windows.IWINREF = -1;
        tv::reset_flat_fit();
        tv::reset_refraction_view();
    }
    // The message-box texts shown since `before` (line ends as LF).
    static std::vector<std::string> messages_since(std::size_t before) {
        // The caller notes modal_log().size() before the action, because the log also holds
        // earlier boxes; other kinds of request are passed over.
        std::vector<std::string> texts;
        for (std::size_t i = before; i < t::modal_log().size(); ++i)
            if (t::modal_log()[i].kind == t::ModalRequest::Kind::MessageBox)
                texts.push_back(lf(t::modal_log()[i].text));
        return texts;
    }
    static std::string lf(std::string s) {
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
        return s;
    }
};

TEST_F(RefractionWindow, ScalesCoarsenToFiveDivisions) {
    struct Case {
        int divisions;
        float step;
        int want_divisions;
        float want_step;
    } cases[] = {{11, 1.0f, 3, 4.0f}, {12, 1.0f, 3, 4.0f}, {6, 5.0f, 3, 10.0f}, {5, 2.0f, 5, 2.0f},
                 {7, 1.0f, 4, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        int n = c.divisions;
        float s = c.step;
        // Halves the count, rounding up, and doubles the step until at most five divisions remain:
        // 11 of 1 become 6 of 2, then 3 of 4. Rounding up is what keeps the covered range from
        // shrinking, as when 7 of 1 become 4 of 2.
        tv::coarsen_to_five_divisions(n, s);
        EXPECT_EQ(n, c.want_divisions);
        EXPECT_FLOAT_EQ(s, c.want_step);
        EXPECT_GE(static_cast<float>(n) * s, static_cast<float>(c.divisions) * c.step);
    }
    // The fitted times' negative minimum is raised to 0; observed and reduced
    // times still widen the range.
    AXISREC a;
    const float T[] = {0.0f, 10.0f, 20.0f}, F[] = {-30.0f, 10.0f, 20.0f}, R[] = {0.0f, 5.0f, 8.0f};
    SCALERY(a, T, F, R, 3);
    EXPECT_EQ(a.YSTART, 0.0f);
    EXPECT_LE(a.NY, 5);
    EXPECT_GE(a.YSTART + static_cast<float>(a.NY) * a.YSTEP, 20.0f);
    const float Rlow[] = {-12.0f, 0.0f, 0.0f};
    SCALERY(a, T, F, Rlow, 3);
    EXPECT_LE(a.YSTART, -12.0f);
}

TEST_F(RefractionWindow, LegendTexts) {
    struct Case {
        int k;
        float v, z;
        std::string velocity, thickness;
    } cases[] = {{1, 800.4f, 6.04f, "V1:     800", "D1:      6.0"},
                 {2, 1699.5f, 123.46f, "V2:    1700", "D2:    123.5"},
                 {3, INFINITY, NAN, "V3: *******", "D3:      0.0"},
                 {4, -NAN, 0.0f, "V4: *******", "D4:      0.0"},
                 {1, 1.0e9f, 0.0f, "V1: *******", "D1:      0.0"}};
    // Velocities are rounded to whole numbers in a field of seven, filled with asterisks when the
    // value is not finite or, like 1e9 with its ten digits, does not fit. Thicknesses show one
    // decimal, and NaN reads 0.0.
    for (const Case& c : cases) {
        EXPECT_EQ(tv::velocity_legend(c.k, c.v), c.velocity);
        EXPECT_EQ(tv::thickness_legend(c.k, c.z), c.thickness);
    }
}

TEST_F(RefractionWindow, WindowModeDrawsLegendReducedTimesAndStatus) {
    const std::vector<double> v{800.0, 1700.0}, z{6.0};
    // 23 geophones from 4 to 92 m; the two arrivals meet at 20 m, so both layers have several
    // points to fit.
    SHOTTIMES shot = layered_shot(4.0f, 4.0f, 23, v, z);
    int layers = 2;
    int refwin = -1;
    FITGEOPHONE = 1;
    display_flags.KTVLT[0] = 4;
    display_flags.KTVLT[1] = 12;
    // The journal starts with the window: open it once, then draw again.
    FLATFIT(shot, FITGEOPHONE, FITBREAKS, refwin, 0, layers, -1);
    ASSERT_GT(refwin, 0);
    t::start_journal(refwin);
    // A known kind set before drawing, so the later check shows that drawing puts back what it
    // changes.
    tv::refraction_view().axes.ISYMB = 5;
    FLATFIT(shot, FITGEOPHONE, FITBREAKS, refwin, 0, layers, -1);
    ASSERT_TRUE(t::window_open(refwin));
    EXPECT_EQ(t::window_title(refwin), std::string(tv::kRefractionTitle));
    EXPECT_EQ(t::window_menu(refwin), 30004);
    EXPECT_EQ(t::window_toolbar(refwin), 30108);
    const auto status = t::status_texts(refwin);
    ASSERT_EQ(status.size(), 3u);
    // All offsets are positive, which makes this a forward shot; the plot-mode test uses negative
    // ones and expects the reverse.
    EXPECT_EQ(status[0], "Forward Shot");
    EXPECT_EQ(status[1], "       0.0");
    EXPECT_EQ(status[2], "    2001");

    const auto texts = texts_of(refwin);
    const auto& r = tv::flat_fit_results();
    for (const std::string& s : {std::string("Travel Time (ms)"), std::string("Distance (m)"),
                                 std::string("Reduced: t-x/v"), tv::velocity_legend(1, r.V[0]),
                                 tv::velocity_legend(2, r.V[1]), tv::thickness_legend(1, r.Z[0])})
        EXPECT_TRUE(has(texts, s)) << s;
    EXPECT_EQ(tv::thickness_legend(1, r.Z[0]), "D1:      6.0");
    // The last layer has no lower boundary, so it gets a velocity in the legend but no thickness.
    EXPECT_FALSE(has(texts, tv::thickness_legend(2, r.Z[1])));
    // The caption of the times twice (left and right); the reduced times in
    // the second colour; the symbol kind put back.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Travel Time (ms)")), 2);
    bool reduced_colour = false;
    for (const t::DrawPrimitive& p : t::journal(refwin))
        if (p.kind == "line" && p.colour == 12) reduced_colour = true;
    EXPECT_TRUE(reduced_colour);
    EXPECT_EQ(tv::refraction_view().axes.ISYMB, 5);
    t::stop_journal(refwin);
    // The window's geometry is remembered (normal state).
    EXPECT_EQ(GEOM_REFWINDOW.State, 1);
    EXPECT_EQ(GEOM_REFWINDOW.W, 800);
}

TEST_F(RefractionWindow, PlotModeDrawsOnTheOpenHardcopyOnly) {
    const std::vector<double> v{600.0, 1500.0, 3000.0}, z{4.0, 10.0};
    SHOTTIMES shot = layered_shot(-2.0f, -2.0f, 60, v, z);
    int layers = 3, refwin = -1;
    FITGEOPHONE = 1;
    FLATFIT(shot, FITGEOPHONE, FITBREAKS, refwin, 0, layers, -1);
    ASSERT_GT(refwin, 0);
    EXPECT_EQ(t::status_texts(refwin)[0], "Reverse Shot");
    const std::string pdf = ::testing::TempDir() + "/refraction_plot.pdf";
    // A file left by an earlier run would satisfy the last check.
    std::filesystem::remove(pdf);
    WindowSelect(refwin);
    IGrHardCopySelect(1, HARDCOPY_PRINTER);
    IGrHardCopy(pdf);
    // The last argument 1 draws on the hardcopy already open; -1 draws in the window.
    FLATFIT(shot, FITGEOPHONE, FITBREAKS, refwin, 0, layers, 1);
    IGrHardCopy("S");
    IGrInit("P");
    ASSERT_FALSE(t::hardcopy_log().empty());
    const auto& page = t::hardcopy_log().back().pages.at(0);
    std::vector<std::string> texts;
    for (const t::DrawPrimitive& p : page.primitives)
        if (p.kind == "text") texts.push_back(p.text);
    EXPECT_TRUE(has(texts, tv::velocity_legend(3, tv::flat_fit_results().V[2])));
    EXPECT_TRUE(has(texts, tv::thickness_legend(2, tv::flat_fit_results().Z[1])));
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

// The two-layer case of the analytic check and a three-layer case in a
// window of fixed size against reference pictures (checked by eye when they
// were made, exact afterwards). TARNOVAL_WRITE_REFERENCE replaces them.
TEST_F(RefractionWindow, PicturesMatchTheirReferences) {
    struct Case {
        const char* name;
        std::vector<double> v, z;
        int layers;
        bool vsp;
    } cases[] = {{"refraction_two_layers.png", {800.0, 1700.0}, {6.0}, 2, false},
                 {"refraction_three_layers.png", {600.0, 1500.0, 3000.0}, {4.0, 10.0}, 3, false},
                 {"refraction_vsp.png", {600.0, 1500.0, 3000.0}, {4.0, 10.0}, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHOTTIMES shot = layered_shot(4.0f, 4.0f, 23, c.v, c.z);
        int layers = c.layers, refwin = -1;
        if (c.vsp) {
            shot.SHOTDEPTH = 0.0f;
            // Depths reuse the surface distances 4 to 92 m and the times stay those of the surface
            // layout, so this case exercises the drawing rather than a realistic profile.
            for (int g = 0; g < shot.NGEO; ++g) shot.GEOLOCZ[static_cast<std::size_t>(g)] = shot.OFFSETS[static_cast<std::size_t>(g)];
            FLATFITVSP(shot, FITBREAKS, refwin, 0, layers, false);
        } else {
            FITGEOPHONE = 1;
            FLATFIT(shot, FITGEOPHONE, FITBREAKS, refwin, 0, layers, -1);
        }
        ASSERT_GT(refwin, 0);
        ASSERT_EQ(layers, c.layers);
        const std::string reference = tv::test::fixture_path(std::string("shotwindow/") + c.name);
        const std::string grab = ::testing::TempDir() + "/" + c.name;
        ASSERT_TRUE(t::grab_surface_png(refwin, grab));
        // With the variable set, the grab becomes the reference first and is then compared with
        // itself, so the comparison of such a run says nothing about the drawing and the new
        // picture needs a look by eye.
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
        // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing the pixel vectors.
        EXPECT_TRUE(want == got) << "the picture differs from " << reference << " (grab: " << grab << ")";
        WindowCloseChild(refwin);
    }
}

TEST_F(RefractionWindow, VerticalProfileUsesPointsBelowTheSource) {
    // Source at depth 10: two geophones above it are ignored, one at its
    // depth is the first point after the source at distance 0.
    const std::vector<double> v{500.0, 1500.0}, z{12.0};
    SHOTTIMES shot;
    int status = 0;
    ALLOCSH(shot, 40, status);
    shot.NGEO = 40;
    shot.SHOTDEPTH = 10.0f;
    for (int g = 0; g < 40; ++g) {
        const float depth = 2.0f + 2.0f * static_cast<float>(g);  // 2, 4, ..., 80
        shot.GEOLOCZ[static_cast<std::size_t>(g)] = depth;
        // Direct times down to 22 m below the source, then faster.
        const float d = std::fabs(depth - 10.0f);
        // Velocities are in m per ms: 0.5 is 500 m/s down to 22 m, reached at 44 ms, and 1.5 is
        // 1500 m/s below, so the two branches join without a jump.
        shot.TRTIMES[static_cast<std::size_t>(g)] =
            d <= 22.0f ? d / 0.5f : 44.0f + (d - 22.0f) / 1.5f;
    }
    shot.TRTIMES[0] = 999.0f;  // above the source: never used
    shot.LMASK[20] = true;
    int layers = 1, refwin = -1;
    WMenu(30004);
    FLATFITVSP(shot, FITBREAKS, refwin, 0, layers, false);
    // One layer was asked for; the fit works with two here and writes the count back.
    EXPECT_EQ(layers, 2);
    const auto& p = tv::vsp_fit_points();
    // 40 points less the 4 above the source and the masked one, plus the source.
    ASSERT_EQ(p.n, 36);
    // Index 0 is the added source point; index 1 is the geophone at the source's own depth, hence
    // zero distance and zero time again.
    EXPECT_EQ(p.D[1], 0.0f);
    EXPECT_EQ(p.T[1], 0.0f);
    const auto& r = tv::vsp_fit_results();
    EXPECT_NEAR(r.V[0], 500.0f, 1.0f);
    EXPECT_NEAR(r.V[1], 1500.0f, 3.0f);
    // FITBREAKS counts points from 1, so the break at point 13 is D[12] = 22 m. The thickness is
    // measured from the source, not from the surface.
    EXPECT_EQ(r.Z[0], p.D[static_cast<std::size_t>(FITBREAKS[0] - 1)]);
    EXPECT_NEAR(r.Z[0], 22.0f, 1e-4f);
    EXPECT_EQ(FITBREAKS[1], p.n);
    ASSERT_GT(refwin, 0);
    EXPECT_EQ(t::window_title(refwin), std::string(tv::kVspTitle));
    EXPECT_TRUE(t::status_texts(refwin).empty());
    // With the count at two, taking a layer away is not offered.
    EXPECT_FALSE(t::menu_item_state(refwin, tv::kCmdFlatRemoveLayer).enabled);

    // Too few points: the message of the layer count, nothing drawn.
    SHOTTIMES few;
    ALLOCSH(few, 3, status);
    few.NGEO = 3;
    for (int g = 0; g < 3; ++g) few.GEOLOCZ[static_cast<std::size_t>(g)] = static_cast<float>(g);
    layers = 3;
    const std::size_t before = t::modal_log().size();
    t::answer_message_box(1);
    FLATFITVSP(few, FITBREAKS, refwin, 0, layers, false);
    EXPECT_EQ(messages_since(before), std::vector<std::string>{"Need at least 4 points for 3 layers"});
}

// A shot record of n traces every 5 m from 5 m, shot at `shot`, picks at the
// times of a two-layer earth (V1 500, V2 2000, intercept 30 ms), dt 0.25 ms.
SHOTREC two_layer_record(int n, float shot, bool slower_below = false) {
    SHOTREC sr;
    sr.NTRACE = n;
    sr.NSAMP = 1000;
    sr.DT = 0.25f;
    sr.DELAY = 0.0f;
    sr.SHOTX = shot;
    int status = 0;
    ALLOCSR(sr, status);
    for (int i = 0; i < n; ++i) {
        const float x = 5.0f + 5.0f * static_cast<float>(i);
        sr.GEOLOC[static_cast<std::size_t>(i)] = x;
        const float d = std::fabs(x - shot);
        // Slower below means 1000 m/s to 25 m and 500 m/s beyond. Otherwise the direct and
        // refracted times meet where d / 0.5 = 30 + d / 2, at 20 m and 40 ms, which is sample 160.
        const float tt = slower_below ? (d <= 25.0f ? d / 1.0f : 25.0f + (d - 25.0f) / 0.5f)
                                      : std::min(d / 0.5f, 30.0f + d / 2.0f);
        sr.IBPICK[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(tt / sr.DT));
    }
    return sr;
}

TEST_F(RefractionWindow, TwoLayerFitOfAShotRecord) {
    struct Case {
        float shot;
        int given_break;
        bool slower_below;
        std::vector<std::string> messages;
        bool drawn;
    } cases[] = {
        {5.0f, 0, false, {lf(std::string(tv::kInteriorShot))}, false},    // at the first geophone
        {100.0f, 0, false, {lf(std::string(tv::kInteriorShot))}, false},  // at the last
        {-10.0f, 0, false, {}, true},
        {115.0f, 0, false, {}, true},
        {-10.0f, 7, false, {}, true},  // given break: no search
        {0.0f, 0, true, {std::string(tv::kTwoLayerVelocityOrder)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot * 10 + c.given_break);
        SHOTREC sr = two_layer_record(20, c.shot, c.slower_below);
        int brk = c.given_break, refwin = -1;
        // Recognisable start values: a refused shot must leave v1 and z as they are, and a given
        // break must leave v1, v2 and ti.
        float v1 = 123.0f, v2 = 456.0f, z = -1.0f, ti = 7.0f;
        const std::size_t before = t::modal_log().size();
        t::answer_message_box(1);
        REFRACT(sr, brk, refwin, v1, v2, z, ti, false);
        EXPECT_EQ(messages_since(before), c.messages);
        EXPECT_EQ(refwin > 0, c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(z, -1.0f);
            EXPECT_EQ(v1, 123.0f);
            continue;
        }
        if (c.given_break > 0) {
            EXPECT_EQ(brk, c.given_break);
            EXPECT_EQ(v1, 123.0f);
            EXPECT_EQ(v2, 456.0f);
            EXPECT_EQ(ti, 7.0f);
        } else if (c.slower_below) {
            // A slower lower layer gives no refraction depth: the order message appears, z becomes
            // 0 and the window is still drawn.
            EXPECT_EQ(z, 0.0f);
        } else {
            // Points run from the nearest trace; the crossover lies at 20 m.
            const auto& p = tv::two_layer_points();
            // 20 traces plus the shot itself. With the shot at 115 m the nearest trace is the last
            // one, so the points run against the trace order.
            EXPECT_EQ(p.n, 21);
            EXPECT_LT(p.D[1], p.D[2]);
            EXPECT_NEAR(v1, 500.0f, 10.0f);
            EXPECT_NEAR(v2, 2000.0f, 40.0f);
            EXPECT_NEAR(ti, 30.0f, 0.3f);
            // Thickness is ti V1 V2 / (2 sqrt(V2^2 - V1^2)); 0.0005 combines the half with the
            // change from ms to s. For 30 ms this gives 7.75 m.
            const double want_z = 0.0005 * 2000.0 * 500.0 / std::sqrt(2000.0 * 2000.0 - 500.0 * 500.0) * 30.0;
            EXPECT_NEAR(z, want_z, 0.15);
        }
        EXPECT_EQ(t::window_title(refwin), std::string(tv::kRefractionTitle));
        WindowCloseChild(refwin);
        int ignored = 0;
        DEALLOCSR(sr, ignored);
    }
}

TEST_F(RefractionWindow, TwoLayerEqualCostsKeepTheLastBreak) {
    // Five traces on one straight line through the shot: every break fits
    // exactly (cost 0), so the last break tried, n - 2, stays.
    SHOTREC sr;
    sr.NTRACE = 5;
    sr.NSAMP = 400;
    sr.DT = 1.0f;
    sr.SHOTX = 0.0f;
    int status = 0;
    ALLOCSR(sr, status);
    for (int i = 0; i < 5; ++i) {
        sr.GEOLOC[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
        // 2 ms per metre, starting from 0 ms at the shot, so the shot point lies on the same line.
        sr.IBPICK[static_cast<std::size_t>(i)] = 2 * (i + 1);
    }
    int brk = 0, refwin = -1;
    float v1 = 0, v2 = 0, z = 0, ti = 0;
    t::answer_message_box(1);  // equal velocities: the order message
    REFRACT(sr, brk, refwin, v1, v2, z, ti, false);
    // Five traces and the shot make n = 6, so n - 2 is 4. Keeping the last of equal costs means
    // that a tie replaces the break found before; a strict comparison would keep the first.
    EXPECT_EQ(brk, 4);
    int ignored = 0;
    DEALLOCSR(sr, ignored);
}

}  // namespace
