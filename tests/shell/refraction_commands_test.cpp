// The flat-layer refraction window on the field survey driven through the
// program's messages, and the point pop-up's commands with the pop-up
// context as the right click leaves it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shell/point_commands.h"
#include "shotwindow/flat_fit.h"
#include "shotwindow/refraction_plot.h"
#include "shotwindow/refraction_window.h"
#include "tests/shell/shot_window_fixture.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::ShotWindowTest;
using tv::test::testdata_dir;

// First breaks of a flat two-layer earth (800 and 1700 m/s, refractor at
// 6 m) at distance d (m), in ms.
float two_layer_time(float d) { return std::min(d / 0.8f, 13.235f + d / 1.7f); }

// Collects the texts drawn since the window's journal was started, in drawing order and with
// repeats kept. The strings are copies, so they can be used after the journal is stopped.
std::vector<std::string> texts_of(int window) {
    std::vector<std::string> texts;
    for (const t::DrawPrimitive& p : t::journal(window))
        if (p.kind == "text") texts.push_back(p.text);
    return texts;
}

// Matches the whole string, so a legend is found only if its formatted velocity agrees as well as
// its layer number.
bool has(const std::vector<std::string>& texts, const std::string& s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
}

// Runs the refraction window on a shot whose picks are replaced by a known two-layer curve, so the
// fitted velocities can be checked against 800 and 1700 m/s. The view and the fit are global
// state: they are reset after the base has started the program and again before the base takes it
// down, so no test sees the layers or the shot of another.
class RefractionCommands : public ShotWindowTest {
protected:
    void SetUp() override {
        ShotWindowTest::SetUp();
        reset_refraction_view();
        reset_flat_fit();
    }
    void TearDown() override {
        reset_refraction_view();
        reset_flat_fit();
        ShotWindowTest::TearDown();
    }
    static int ref() { return child_windows.IWINREF; }
    // The window handle is read at each call, since closing and reopening the window can change
    // it.
    static bool ref_command(int id) { return serve(MSG_MENU, child_windows.IWINREF, id); }

    // The shown record's picks on the two-layer curve from its shot.
    static void pick_two_layers() {
        for (int j = 0; j < shot_record.NTRACE; ++j) {
            const float d = std::fabs(shot_record.GEOLOC[static_cast<std::size_t>(j)] - shot_record.SHOTX);
            // Turns a time in ms into the nearest sample number. At 10 m the direct wave gives
            // 12.5 ms and the refracted one about 19.1 ms, so 12.5 is taken; with a DELAY of 0 and
            // a DT of 0.5 that is sample 25. The two branches meet near 20 m.
            shot_record.IBPICK[static_cast<std::size_t>(j)] = static_cast<int>(
                std::lround((two_layer_time(d) - shot_record.DELAY) / shot_record.DT));
        }
    }
    // Opens shot 2001 and the refraction window on its picks.
    bool open_refraction() {
        // The order matters: opening the shot fills shot_record, the curve then overwrites its
        // picks, and the command comes last so that the window fits the new picks.
        if (!open_first()) return false;
        pick_two_layers();
        shot_command(tv::kCmdRefractionFlatLayer);
        return window_open(ref());
    }
};

// A macro and not a function, because GTEST_SKIP and ASSERT_TRUE return from the function they
// stand in: inside a helper they would leave the helper and the test body would run on. The
// do-while makes it one statement that takes a semicolon.
#define TV_REFRACTION_OPEN()                                                                       \
    do {                                                                                           \
        if (::tv::test::testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found"; \
        ASSERT_TRUE(open_refraction());                                                            \
    } while (0)

TEST_F(RefractionCommands, RefractionFromTheShotWindowOpensTheWindowOnTheShownPicks) {
    TV_REFRACTION_OPEN();
    EXPECT_EQ(t::window_menu(ref()), 30004);
    EXPECT_EQ(t::window_toolbar(ref()), 30108);
    EXPECT_EQ(t::window_title(ref()), std::string(kRefractionTitle));
    const auto status = t::status_texts(ref());
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[0], "Forward Shot");
    EXPECT_EQ(status[1], "     -20.0");
    EXPECT_EQ(status[2], IFmtWriteI(shot_record.ISHOT, 8));
    // True when the window is opened from the shot window, which shows the picks on the screen;
    // opened from the point pop-up it works on the spread's shot and this is false.
    EXPECT_TRUE(refraction_view().shows_copy);
    EXPECT_EQ(FITGEOPHONE, 2);
    // The fit is of the picks on the screen (the spread still holds others).
    EXPECT_NEAR(flat_fit_results().V[0], 800.0f, 40.0f);
    // The picks were rounded to whole samples, so the slopes cannot come out exact; the bounds
    // allow 760 to 840 m/s for the first layer and 1640 to 1760 for the second.
    EXPECT_NEAR(flat_fit_results().V[1], 1700.0f, 60.0f);
    // Two layers: Remove Layer greyed, Add Layer enabled.
    EXPECT_FALSE(t::menu_item_state(ref(), tv::kCmdFlatRemoveLayer).enabled);
    EXPECT_TRUE(t::menu_item_state(ref(), tv::kCmdFlatAddLayer).enabled);
}

TEST_F(RefractionCommands, APickWithTheMouseRefitsFromTheShownPicks) {
    TV_REFRACTION_OPEN();
    // Trace 20 picked 15 ms late with the mouse.
    const int trace = 20;
    // Trace numbers count from 1 and the arrays from 0, so trace 20 is element 19.
    const float d = std::fabs(shot_record.GEOLOC[trace - 1] - shot_record.SHOTX);
    const float late = two_layer_time(d) + 15.0f;
    int x = 0, y = 0;
    const float u = trace_parms.LGEOPOS ? shot_record.GEOLOC[trace - 1] : static_cast<float>(trace);
    // The click needs a place on the plot: one coordinate is the time, the other the trace's
    // position or its number, depending on LGEOPOS. LVERTICAL decides which of the two runs
    // across, so the arguments change places.
    if (trace_parms.LVERTICAL)
        point_of(u, late, x, y);
    else
        point_of(late, u, x, y);
    click(1, x, y);
    const auto& p = flat_fit_points();
    bool found = false;
    // The point is looked up by its distance from the shot, to within 1 cm, so the test does not
    // rely on the fit keeping the order of the traces. The time may be off by less than two
    // samples, since a click lands on a whole pixel and a pick on a whole sample.
    for (int q = 0; q < p.n; ++q)
        if (std::fabs(p.D[static_cast<std::size_t>(q)] - d) < 0.01f)
            found = std::fabs(p.T[static_cast<std::size_t>(q)] - late) < 2.0f * shot_record.DT;
    EXPECT_TRUE(found);
    EXPECT_EQ(tv::shot_window.times.TRTIMES.size() >= static_cast<std::size_t>(trace), true);
}

TEST_F(RefractionCommands, AddAndRemoveLayerChangeTheLegendAndTheMenuStates) {
    TV_REFRACTION_OPEN();
    // The rows run in order on one window, each starting from the layer count the row before left:
    // 2, then 3, 4, 4, 3, 2, 2. The repeated rows try to go past the limits of four and two
    // layers, where the count stays and the menu item is greyed.
    struct Case {
        int id, layers;
        bool remove_enabled, add_enabled;
    } cases[] = {
        {tv::kCmdFlatAddLayer, 3, true, true},     {tv::kCmdFlatAddLayer, 4, true, false},
        {tv::kCmdFlatAddLayer, 4, true, false},    {tv::kCmdFlatRemoveLayer, 3, true, true},
        {tv::kCmdFlatRemoveLayer, 2, false, true}, {tv::kCmdFlatRemoveLayer, 2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id * 10 + c.layers);
        // A velocity-order message may lower the count: answer it.
        for (int i = 0; i < 3; ++i) t::answer_message_box(1);
        t::start_journal(ref());
        ASSERT_TRUE(ref_command(c.id));
        const int want = NFITLAYERS;
        EXPECT_LE(want, c.layers);
        // Read while the journal still runs, so the texts are those of the redraw this command
        // caused.
        const auto texts = texts_of(ref());
        t::stop_journal(ref());
        EXPECT_EQ(want, c.layers);
        if (want == c.layers) {
            EXPECT_TRUE(has(texts, velocity_legend(c.layers, flat_fit_results().V[static_cast<std::size_t>(c.layers - 1)])));
            EXPECT_FALSE(has(texts, velocity_legend(c.layers + 1, 0.0f)));
            EXPECT_EQ(t::menu_item_state(ref(), tv::kCmdFlatRemoveLayer).enabled, c.remove_enabled);
            EXPECT_EQ(t::menu_item_state(ref(), tv::kCmdFlatAddLayer).enabled, c.add_enabled);
        }
        // Puts the count back to the expected one, so that a row that failed does not make the
        // rows after it fail as well.
        NFITLAYERS = c.layers;
    }
}

TEST_F(RefractionCommands, CloseAndCloseBoxRememberTheGeometry) {
    TV_REFRACTION_OPEN();
    // The resize arrives as a message, so settle must serve it before the close can store the new
    // size.
    t::user_resize(ref(), 700, 500);
    ASSERT_TRUE(settle());
    // Close from the window's menu.
    ASSERT_TRUE(ref_command(tv::kCmdClose));
    EXPECT_FALSE(window_open(ref()));
    EXPECT_EQ(GEOM_REFWINDOW.State, 1);
    EXPECT_EQ(GEOM_REFWINDOW.W, 700);
    EXPECT_EQ(GEOM_REFWINDOW.H, 500);
    // Opened again where it was; the close box closes it the same way.
    shot_command(tv::kCmdRefractionFlatLayer);
    ASSERT_TRUE(window_open(ref()));
    ASSERT_TRUE(settle());
    // A size other than 700 by 500, so the values left by the first close cannot pass for those of
    // the close box.
    t::user_resize(ref(), 650, 450);
    ASSERT_TRUE(settle());
    t::press_close_box(ref());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(window_open(ref()));
    EXPECT_EQ(GEOM_REFWINDOW.W, 650);
    EXPECT_EQ(GEOM_REFWINDOW.H, 450);
}

TEST_F(RefractionCommands, AZoomBoxIsRefusedWithItsMessage) {
    TV_REFRACTION_OPEN();
    display_flags.LZOOM = true;
    // Each drag starts at 2000, 2000. The first box is 2000 units both ways and brings the
    // message; the second is 15 wide and the third 10 high, and a box that thin in either
    // direction is dropped without a word.
    struct Case {
        int x2, y2;
        bool message;
    } cases[] = {{4000, 4000, true}, {2015, 4000, false}, {4000, 2010, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x2);
        const std::vector<int> before_pixels = t::surface_pixels(ref());
        // Marks the end of the modal log, so that messages_since returns what this drag raised and
        // not the message of an earlier row.
        const std::size_t before = t::modal_log().size();
        // An answer is queued only where a box is expected; one left unused would stay for a later
        // request.
        if (c.message) t::answer_message_box(1);
        ASSERT_TRUE(settle());
        t::post_message(MSG_MOUSE_DOWN, ref(), 1, 2000, 2000, 1000);
        t::post_message(MSG_MOUSE_MOVE, ref(), 1, c.x2, c.y2, 1300);
        t::post_message(MSG_MOUSE_UP, ref(), 1, c.x2, c.y2, 1400);
        ASSERT_TRUE(settle());
        const auto texts = messages_since(before);
        EXPECT_EQ(texts.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(texts[0], std::string(kZoomNotAvailable));
        }
        // The box is cleared: the picture is as before.
        EXPECT_TRUE(t::surface_pixels(ref()) == before_pixels);
    }
}

TEST_F(RefractionCommands, PrintGoesToAPdfAndTheWindowIsDrawnAgain) {
    TV_REFRACTION_OPEN();
    const std::string pdf = work + "/refraction.pdf";
    t::answer_hardcopy_options(1, pdf);
    const std::size_t outputs = t::hardcopy_log().size();
    t::start_journal(ref());
    ASSERT_TRUE(ref_command(tv::kCmdPrint));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    ASSERT_EQ(t::hardcopy_log().size(), outputs + 1);
    std::vector<std::string> page;
    // Gathers the texts of the first printed page; at(0) throws when nothing was printed, which
    // fails the test instead of reading past the end.
    for (const t::DrawPrimitive& p : t::hardcopy_log().back().pages.at(0).primitives)
        if (p.kind == "text") page.push_back(p.text);
    EXPECT_TRUE(has(page, velocity_legend(1, flat_fit_results().V[0])));
    EXPECT_TRUE(has(page, std::string(kReducedCaption)));
    // The screen picture again after the hardcopy.
    EXPECT_TRUE(has(texts_of(ref()), velocity_legend(2, flat_fit_results().V[1])));
    t::stop_journal(ref());
    EXPECT_EQ(t::busy_cursor(), 0);
}

TEST_F(RefractionCommands, AnExposeRedrawsTheWindow) {
    TV_REFRACTION_OPEN();
    const std::vector<int> drawn = t::surface_pixels(ref());
    // The picture is wiped by hand first. Without this the pixels would match even if the expose
    // message drew nothing.
    WindowSelect(ref());
    WindowClear();
    ASSERT_TRUE(serve(MSG_EXPOSE, ref()));
    EXPECT_TRUE(t::surface_pixels(ref()) == drawn);
}

TEST_F(RefractionCommands, SlopeInterceptFitsOverAllFiveShots) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(make_spread());
    // The times follow from the distance to the shot, whichever side the geophone lies on, so the
    // forward and the reverse side of a shot must give the same velocities.
    for (SHOTTIMES& s : pick_file.SHOTS)
        for (int g = 0; g < s.NGEO; ++g)
            s.TRTIMES[static_cast<std::size_t>(g)] =
                two_layer_time(std::fabs(s.OFFSETS[static_cast<std::size_t>(g)] - s.SHOTX));
    pick_file.NLAYERS = 2;
    // Answers for the message boxes the fits may raise, so that none of them is left waiting for a
    // button.
    for (int i = 0; i < 10; ++i) t::answer_message_box(1);
    fit_all_shots(pick_file, 2);
    for (const SHOTTIMES& s : pick_file.SHOTS) {
        SCOPED_TRACE(s.SHOTX);
        ASSERT_EQ(s.FWDVEL.size(), 3u);
        ASSERT_EQ(s.REVVEL.size(), 3u);
        // Each side with points is fitted; the third entry has no segment.
        const bool fwd = s.FWDVEL[0] != kNoFitValue, rev = s.REVVEL[0] != kNoFitValue;
        // A shot at the end of the line has geophones on one side only, so one fitted side is
        // enough; the side without points holds kNoFitValue from its first entry on.
        EXPECT_TRUE(fwd || rev);
        if (fwd) {
            EXPECT_NEAR(s.FWDVEL[1], 1700.0f, 100.0f);
        }
        if (rev) {
            EXPECT_NEAR(s.REVVEL[1], 1700.0f, 100.0f);
        }
        EXPECT_EQ(s.FWDVEL[2], kNoFitValue);
    }
}

// ---------------------------------------------------------------- the point pop-up

class PointCommands : public tv::test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(start_program_with(""), 0);
        ASSERT_TRUE(settle());
        // Two shots: 10 points and 3 points.
        pick_file = PICKFILE{};
        pick_file.PFNAME = "points";
        pick_file.NSHOTS = 2;
        pick_file.SHOTS.resize(2);
        pick_file.CALCFLAG.assign(2, Logical(false));
        // Every array gets a series of its own, so a command that moves one array and forgets
        // another is noticed. Point 3 has offset 15, time 6, position 102, map location 3, layer
        // 1, and is the one masked point of its shot.
        for (int s = 0; s < 2; ++s) {
            SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(s)];
            const int n = s == 0 ? 10 : 3;
            int status = 0;
            ALLOCSH(shot, n, status);
            shot.NGEO = n;
            for (int g = 0; g < n; ++g) {
                const auto gg = static_cast<std::size_t>(g);
                shot.OFFSETS[gg] = 5.0f * static_cast<float>(g + 1);
                shot.TRTIMES[gg] = 2.0f * static_cast<float>(g + 1);
                shot.GEOLOC[gg] = 100.0f + static_cast<float>(g);
                shot.MapLoc[gg] = g + 1;
                shot.ILAYER[gg] = g % 2 + 1;
                shot.LMASK[gg] = g == 2;
            }
        }
        // Set last, so the spread counts as saved and a test can tell from LSAVED whether a
        // command changed it.
        pick_file.LSAVED = true;
        loop_state.LLOADED = true;
    }
    // Leaves the context as a right click on a point does; shot and point both count from 1.
    static void popup(int shot, int point) {
        loop_state.popup_shot = shot;
        loop_state.popup_point = point;
    }
};

TEST_F(PointCommands, MasksSetTheirFlagsAndMarkTheProjectChanged) {
    // The rows share one spread: each Unmask row undoes the Mask row before it. The last row gives
    // shot 0, which the command takes as shot 1, so the same shot is checked in all rows.
    struct Case {
        int id, shot, point;
        bool point_mask, shot_mask;
    } cases[] = {{tv::kCmdMaskPoint, 1, 4, true, false},
                 {tv::kCmdUnmaskPoint, 1, 4, false, false},
                 {tv::kCmdMaskShot, 1, 4, false, true},
                 {tv::kCmdUnmaskShot, 1, 4, false, false},
                 {tv::kCmdMaskPoint, 0, 2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        pick_file.LSAVED = true;
        popup(c.shot, c.point);
        t::start_journal(0);
        ASSERT_TRUE(command(c.id));
        const SHOTTIMES& s = pick_file.SHOTS[0];
        EXPECT_EQ(bool(s.LMASK[static_cast<std::size_t>(c.point - 1)]), c.point_mask);
        EXPECT_EQ(s.LSHOTMASK, c.shot_mask);
        EXPECT_FALSE(pick_file.LSAVED);
        // The main window is drawn again.
        EXPECT_FALSE(t::journal(0).empty());
        t::stop_journal(0);
    }
    // A pop-up beyond the spread changes nothing.
    pick_file.LSAVED = true;
    // The spread has two shots, so shot 3 does not exist; the command is still served but must
    // leave LSAVED alone.
    popup(3, 1);
    ASSERT_TRUE(command(tv::kCmdMaskPoint));
    EXPECT_TRUE(pick_file.LSAVED);
}

TEST_F(PointCommands, DeletePointShiftsEveryArrayAndRefusesThreePoints) {
    // Point 1 of the 10-point shot: points 2..10 move down, 9 left.
    popup(1, 1);
    ASSERT_TRUE(command(tv::kCmdDeletePoint));
    SHOTTIMES& s = pick_file.SHOTS[0];
    ASSERT_EQ(s.NGEO, 9);
    EXPECT_FALSE(pick_file.LSAVED);
    // Element 0 now holds the old point 2: offset 10, time 4, position 101, map location 2, layer
    // 2. The mask of the old point 3 has moved to element 1 with its point.
    for (int g = 0; g < 9; ++g) {
        const auto gg = static_cast<std::size_t>(g);
        EXPECT_EQ(s.OFFSETS[gg], 5.0f * static_cast<float>(g + 2));
        EXPECT_EQ(s.TRTIMES[gg], 2.0f * static_cast<float>(g + 2));
        EXPECT_EQ(s.GEOLOC[gg], 100.0f + static_cast<float>(g + 1));
        EXPECT_EQ(s.MapLoc[gg], g + 2);
        EXPECT_EQ(s.ILAYER[gg], (g + 1) % 2 + 1);
        EXPECT_EQ(bool(s.LMASK[gg]), g == 1);
    }
    // The arrays keep their length after a deletion; the element freed at the end is set to zero.
    EXPECT_EQ(s.OFFSETS[9], 0.0f);
    EXPECT_EQ(s.MapLoc[9], 0);
    // The last point: only shortened.
    const std::vector<float> offsets = s.OFFSETS;
    // Nine points are left, so point 9 is the last one and there is nothing behind it to move.
    popup(1, 9);
    ASSERT_TRUE(command(tv::kCmdDeletePoint));
    EXPECT_EQ(s.NGEO, 8);
    // The whole array is compared, so the offset of 50 is still in element 8 although NGEO is 8.
    // NGEO, and not the values, tells which elements count.
    EXPECT_TRUE(s.OFFSETS == offsets);
    // Three points: the message, nothing changes.
    pick_file.LSAVED = true;
    // Shot 2 was made with three points, the number at which a deletion is refused.
    popup(2, 1);
    t::answer_message_box(1);
    ASSERT_TRUE(command(tv::kCmdDeletePoint));
    EXPECT_EQ(last_message_text(), kThreePointsLeft);
    EXPECT_EQ(pick_file.SHOTS[1].NGEO, 3);
    EXPECT_EQ(pick_file.SHOTS[1].OFFSETS[0], 5.0f);
    EXPECT_TRUE(pick_file.LSAVED);
}

TEST_F(PointCommands, CancelAndCloseFromTheMainWindowDoNothing) {
    popup(1, 4);
    const std::size_t before = t::modal_log().size();
    // Both commands come back true, so the program runs on, and the log must not grow: neither of
    // them may ask or say anything.
    for (int id : {2, tv::kCmdClose}) {
        ASSERT_TRUE(command(id));
        EXPECT_TRUE(pick_file.LSAVED);
        EXPECT_EQ(t::modal_log().size(), before);
    }
}

TEST_F(PointCommands, FlatRefractionOnThePopupShotAndTheClickOnAPoint) {
    // Shot 1 made a two-layer shot from 0 m.
    SHOTTIMES& s = pick_file.SHOTS[0];
    // The offsets run from 5 to 50 m, so the points up to about 20 m lie on the 800 m/s branch and
    // those from 25 m on the 1700 m/s branch; the last one comes at about 42.6 ms.
    for (int g = 0; g < s.NGEO; ++g)
        s.TRTIMES[static_cast<std::size_t>(g)] = two_layer_time(s.OFFSETS[static_cast<std::size_t>(g)]);
    popup(0, 1);  // taken as shot 1
    ASSERT_TRUE(command(tv::kCmdFlatRefractionInterpretation));
    ASSERT_TRUE(window_open(child_windows.IWINREF));
    EXPECT_FALSE(refraction_view().shows_copy);
    EXPECT_EQ(refraction_view().shot, 1);
    EXPECT_EQ(current_shot, 1);
    EXPECT_EQ(t::window_title(child_windows.IWINREF), std::string(kRefractionTitle));
    // Beyond the spread nothing happens.
    popup(3, 1);
    ASSERT_TRUE(command(tv::kCmdFlatRefractionInterpretation));
    // Still the shot shown before, as the pop-up named a shot the spread does not have.
    EXPECT_EQ(refraction_view().shot, 1);
    // The click on a point of shot 2 (too few points: its message) and kCmdClose
    // from the refraction window closes it.
    t::answer_message_box(1);
    // Shot 2 has three points, the third of them masked. The window moves on to that shot even
    // though the fit ends in a message.
    refraction_point_click(2, 1);
    EXPECT_EQ(refraction_view().shot, 2);
    EXPECT_EQ(last_message_text(), "Need at least 3 points for 2 layers");
    ASSERT_TRUE(serve(MSG_MENU, child_windows.IWINREF, tv::kCmdClose));
    EXPECT_FALSE(window_open(child_windows.IWINREF));
}

// ---------------------------------------------------------------- Display Traces and the shot window

TEST_F(RefractionCommands, DisplayTracesPutsTheCursorOnThePickOfTheTrace) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(make_spread());
    // With these two settings the traces run across by number and time runs along the other axis,
    // which the expected pointer position below relies on.
    trace_parms.LVERTICAL = true;
    trace_parms.LGEOPOS = false;
    // The magnified pick window comes with the shot only while it is switched on.
    struct Case {
        int point, trace;
        bool pick_window;
    } cases[] = {{7, 7, false}, {5, 5, true}, {99, 1, true}};
    // Points 7 and 5 lead to the traces of the same number; point 99 lies beyond the record and
    // falls back to trace 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        display_flags.LPickWin = c.pick_window;
        loop_state.popup_shot = 2;
        loop_state.popup_point = c.point;
        ASSERT_TRUE(command(tv::kCmdDisplayTraces));
        ASSERT_TRUE(window_open(child_windows.IWINSHOT));
        EXPECT_EQ(current_shot, 2);
        EXPECT_EQ(tv::shot_window.cursor.trace, c.trace);
        EXPECT_EQ(tv::shot_window.cursor.sample, pick_of(c.trace));
        ASSERT_FALSE(t::pointer_log().empty());
        const t::PointerWarp& warp = t::pointer_log().back();
        // The way back from a sample to its time: sample 30 with a DT of 0.5 and a DELAY of 0 is
        // 15 ms.
        const float time = static_cast<float>(pick_of(c.trace)) * shot_record.DT + shot_record.DELAY;
        EXPECT_EQ(warp.window, child_windows.IWINSHOT);
        EXPECT_EQ(warp.x, static_cast<int>(std::lround((TRAXES.XORIG + PLOFX(static_cast<float>(c.trace), TRAXES)) * 1000.0f)));
        // Plot lengths become window units, 1000 to one across and 1250 to one in height. The
        // window counts down from the top and the plot up from the bottom, hence the subtraction:
        // a height of 4 gives 10000 - 5000 = 5000.
        EXPECT_EQ(warp.y, static_cast<int>(std::lround(10000.0f - (TRAXES.YORIG + PLOFY(time, TRAXES)) * 1250.0f)));
        EXPECT_EQ(window_open(child_windows.IWINPICK), c.pick_window);
    }
    // The flag is global and the last rows switched it on, so it is put back for the tests that
    // follow.
    display_flags.LPickWin = false;
}

TEST_F(RefractionCommands, DisplayTracesSendsPendingPicksToTheShownShotFirst) {
    TV_SHOT_WINDOW_OPEN();
    // A pick changed on shot 1 and not sent.
    shot_record.IBPICK[3] = 321;
    shot_record.LPICKSAVED = false;
    // Kept before the command, because shot_record holds shot 3 afterwards and its interval and
    // delay could differ from those the pick was made with.
    const float dt = shot_record.DT, delay = shot_record.DELAY;
    pick_file.LSAVED = true;
    loop_state.popup_shot = 3;
    loop_state.popup_point = 2;
    ASSERT_TRUE(command(tv::kCmdDisplayTraces));
    EXPECT_EQ(current_shot, 3);
    const SHOTTIMES& first = pick_file.SHOTS[0];
    EXPECT_FLOAT_EQ(first.TRTIMES[3], 321.0f * dt + delay);
    EXPECT_FALSE(pick_file.LSAVED);
    // Shot 3 is untouched by shot 1's picks.
    EXPECT_NE(pick_file.SHOTS[2].TRTIMES[3], first.TRTIMES[3]);
}

TEST_F(RefractionCommands, FlatRefractionFromThePopupLeavesTheShotWindowsShot) {
    TV_SHOT_WINDOW_OPEN();
    loop_state.popup_shot = 3;
    loop_state.popup_point = 1;
    const std::vector<float> third = pick_file.SHOTS[2].TRTIMES;
    // Its made-up picks lie on one line: the velocity-order message, once.
    t::answer_message_box(1);
    ASSERT_TRUE(command(tv::kCmdFlatRefractionInterpretation));

    EXPECT_TRUE(window_open(child_windows.IWINREF));
    // The refraction window shows shot 3 while the shot window stays on shot 1; the two numbers
    // are kept apart, and picks are sent by current_shot.
    EXPECT_EQ(current_shot, 1);
    EXPECT_EQ(refraction_view().shot, 3);
    EXPECT_FALSE(refraction_view().shows_copy);
    // A later OK sends the shown record to its own shot, not the pop-up's.
    shot_record.IBPICK[0] = 222;
    const float dt = shot_record.DT, delay = shot_record.DELAY;
    // Closing with OK sends the changed pick. Sample 222 must arrive in shot 1 as 222 * dt +
    // delay, and the times of shot 3 must equal the copy taken at the start.
    ASSERT_TRUE(shot_command(tv::kCmdClose));
    EXPECT_TRUE(pick_file.SHOTS[2].TRTIMES == third);
    EXPECT_FLOAT_EQ(pick_file.SHOTS[0].TRTIMES[0], 222.0f * dt + delay);
    // The window's redraws did not repeat the message.
    EXPECT_EQ(std::count_if(t::modal_log().begin(), t::modal_log().end(),
                            [](const t::ModalRequest& m) { return m.kind == t::ModalRequest::Kind::MessageBox; }),
              1);
}

TEST_F(RefractionCommands, PickRefreshLeavesTheShotWindowsPixels) {
    TV_REFRACTION_OPEN();
    ASSERT_TRUE(settle());
    // Taken after settle, so that redraws still waiting from the opening of the refraction window
    // are not mistaken for a change made by the refresh.
    const std::vector<int> before = t::surface_pixels(shot_window());
    ASSERT_TRUE(shot_command(5));
    EXPECT_TRUE(t::surface_pixels(shot_window()) == before);
    EXPECT_TRUE(refraction_view().shows_copy);
}

}  // namespace
