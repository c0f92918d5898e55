// What the shot-record window sends into its shot of the spread, driven
// through the program's menus and keys on the field spread: a record only
// looked at sends nothing, however the window is left; a record with changes
// carries them and leaves the rest of the shot as the spread had it; and
// every geophone keeps its own layer, mask and synthetic time when picks or
// traces come and go.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/trace_edit_dialogs.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/shot_window_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// A shot as the project file stores it: its header image and the twelve
// geophone arrays up to NGEO, byte for byte.
std::vector<unsigned char> image_of(const SHOTTIMES& s) {
    const ShotHeadImage head = pack_shothead(s);
    std::vector<unsigned char> bytes(head.begin(), head.end());
    const auto add = [&](const auto& a) {
        const auto* p = reinterpret_cast<const unsigned char*>(a.data());
        bytes.insert(bytes.end(), p, p + static_cast<std::size_t>(s.NGEO) * sizeof(a[0]));
    };
    add(s.GEOLOCE), add(s.GEOLOCN), add(s.GEOLOCZ), add(s.OFFSETS), add(s.OFFLINES), add(s.TRTIMES);
    add(s.SYNTIMES), add(s.ILAYER), add(s.MapLoc), add(s.GEOLOC), add(s.GEOLOCY), add(s.LMASK);
    return bytes;
}

constexpr float kTypedTime = 54.53f;  // on trace 5: its sample is 436, 54.50 ms
constexpr int kTypedTrace = 5;

class ShotTransfer : public ShotWindowTest {
protected:
    void TearDown() override {
        set_dialog_idle_hook({});
        ShotWindowTest::TearDown();
    }

    // What the geophone at position x holds besides its time and position.
    static int layer_at(float x) { return x >= 48.0f ? 2 : 1; }
    static bool mask_at(float x) { return x == 40.0f; }
    static float synthetic_at(float x) { return 30.0f + 0.25f * x; }

    // The field spread with values typed into every shot that a record does
    // not hold: shot elevation, cross-line offsets, geophone elevations, a
    // time finer than a sample; and the interpretation's layers, a mask and
    // synthetic times. `edit` changes the spread further before shot 1 opens.
    bool open_typed(const std::function<void()>& edit = {}) {
        if (!make_spread()) return false;
        for (SHOTTIMES& s : pick_file.SHOTS) {
            s.SHOTELEV = 101.0f;
            for (int g = 0; g < s.NGEO; ++g) {
                const float x = s.OFFSETS[g];
                s.OFFLINES[g] = 1.5f;
                s.GEOLOCZ[g] = 100.0f + 0.1f * static_cast<float>(g);
                s.ILAYER[g] = layer_at(x);
                s.LMASK[g] = mask_at(x);
                s.SYNTIMES[g] = synthetic_at(x);
            }
            s.TRTIMES[kTypedTrace - 1] = kTypedTime;
        }
        pick_file.NLAYERS = 2;
        if (edit) edit();
        command(kCmdPickBreaks);
        return window_open(child_windows.IWINSHOT) && current_shot == 1;
    }

    // Every geophone of shot s has its own layer, mask and synthetic time.
    static void expect_own_attributes(int s) {
        const SHOTTIMES& shot = pick_file.SHOTS[s - 1];
        for (int g = 0; g < shot.NGEO; ++g) {
            const float x = shot.OFFSETS[g];
            EXPECT_EQ(shot.ILAYER[g], layer_at(x)) << "geophone at " << x;
            EXPECT_EQ(static_cast<bool>(shot.LMASK[g]), mask_at(x)) << "geophone at " << x;
            EXPECT_EQ(shot.SYNTIMES[g], synthetic_at(x)) << "geophone at " << x;
        }
    }
    static bool has_geophone_at(int s, float x) {
        const SHOTTIMES& shot = pick_file.SHOTS[s - 1];
        for (int g = 0; g < shot.NGEO; ++g)
            if (shot.OFFSETS[g] == x) return true;
        return false;
    }

    // The space key on trace `trace` at `sample`.
    void pick(int trace, int sample) {
        tv::shot_window.cursor.trace = trace;
        tv::shot_window.cursor.sample = sample;
        key(' ');
    }
};

// A record only looked at sends nothing into its shot, whichever way the
// window leaves it: the shot keeps every value, the reviewed flag and the
// project's saved flag stay.
TEST_F(ShotTransfer, ARecordOnlyLookedAtSendsNothing) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Case {
        const char* what;
        int left;                   // the shot the window leaves
        std::function<void()> go;   // from shot 1 there and away
        bool closes;
    };
    const std::vector<Case> cases = {
        {"key N", 1, [] { key('N'); }, false},
        {"File > Next Shot", 1, [] { shot_command(kCmdNextShot); }, false},
        {"File > OK", 1, [] { shot_command(kCmdClose); }, true},
        {"key P on shot 2", 2,
         [] {
             key('N');
             pick_file.LSAVED = true;
             key('P');
         },
         false},
        {"Pick Breaks on shot 2", 2,
         [] {
             key('N');
             pick_file.LSAVED = true;
             command(kCmdPickBreaks);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(open_typed());
        std::vector<std::vector<unsigned char>> before;
        for (const SHOTTIMES& s : pick_file.SHOTS) before.push_back(image_of(s));
        // The window shows the typed time at its sample.
        EXPECT_EQ(shot_record.IBPICK[kTypedTrace - 1], 436);
        c.go();
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(window_open(child_windows.IWINSHOT), !c.closes);
        EXPECT_TRUE(image_of(pick_file.SHOTS[c.left - 1]) == before[c.left - 1])
            << "shot " << c.left << " was rewritten";
        EXPECT_FLOAT_EQ(pick_file.SHOTS[c.left - 1].TRTIMES[kTypedTrace - 1], kTypedTime);
        EXPECT_EQ(pick_file.SHOTS[c.left - 1].SHOTELEV, 101.0f);
        EXPECT_FALSE(pick_file.SHOTS[c.left - 1].LPICKED);
        EXPECT_TRUE(pick_file.LSAVED) << "the project counts as changed";
    }
}

// A shot only looked at, as a user does: the project saved, its shots looked
// through in the window and the window left with OK; saved again, the file is
// the same byte for byte, and it opens with every shot as it was.
TEST_F(ShotTransfer, ShotsOnlyLookedAtLeaveTheSavedProjectAsItWas) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    // One name in two folders: the project's name is stored from its file's.
    const std::string first = work + "/looked.TVL", second = work + "/again/looked.TVL";
    std::filesystem::create_directories(work + "/again");
    // The spread as a user has it: opened from its file and drawn.
    ASSERT_TRUE(open_typed([&] {
        t::answer_file(work + "/typed.TVL");
        ASSERT_TRUE(command(kCmdSaveAs));
        t::answer_file(work + "/typed.TVL");
        ASSERT_TRUE(command(kCmdOpen));
    }));
    t::answer_file(first);
    ASSERT_TRUE(command(kCmdSaveAs));
    std::vector<std::vector<unsigned char>> before;
    for (const SHOTTIMES& s : pick_file.SHOTS) before.push_back(image_of(s));
    ASSERT_TRUE(pick_file.LSAVED);
    key('N');
    key('N');
    shot_command(kCmdPreviousShot);
    key('N');
    ASSERT_EQ(current_shot, 3);
    ASSERT_TRUE(shot_command(kCmdClose));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_TRUE(pick_file.LSAVED);

    t::answer_file(second);
    ASSERT_TRUE(command(kCmdSaveAs));
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<char> saved = bytes(first);
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(bytes(second) == saved) << "the project file changed";

    t::answer_file(first);
    ASSERT_TRUE(command(kCmdOpen));
    ASSERT_EQ(pick_file.SHOTS.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_TRUE(image_of(pick_file.SHOTS[k]) == before[k]) << "shot " << k + 1;
    EXPECT_TRUE(pick_file.LSAVED);
}

// A pick moved in the window and a header edited in its Shot Header dialog go
// over; what the spread holds that the record never had, and the time typed
// finer than a sample on a trace the window did not move, stay.
TEST_F(ShotTransfer, ASendCarriesTheChangesAndKeepsTheRest) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(open_typed());
    const SHOTTIMES before = pick_file.SHOTS[0];
    pick(3, 555);
    set_dialog_idle_hook([](int dialog) {
        ASSERT_EQ(dialog, kShotHeaderDialog);
        EXPECT_TRUE(t::type_text(dialog, kShotDepthField, "7.5"));
        EXPECT_TRUE(t::type_grid_cell(dialog, kGeophoneGrid, 3, 7, "2.25"));
        EXPECT_TRUE(t::click_button(dialog, 1));
    });
    ASSERT_TRUE(shot_command(kCmdShotHeader));
    set_dialog_idle_hook({});
    ASSERT_TRUE(shot_command(kCmdClose));
    EXPECT_FALSE(window_open(child_windows.IWINSHOT));

    const SHOTTIMES& s = pick_file.SHOTS[0];
    ASSERT_EQ(s.NGEO, before.NGEO);
    // The changes.
    EXPECT_FLOAT_EQ(s.TRTIMES[2], 555.0f * 0.125f);
    EXPECT_EQ(s.SHOTDEPTH, 7.5f);
    EXPECT_EQ(s.GEOLOCY[6], 2.25f);
    EXPECT_EQ(s.GEOLOCN[6], 2.25f);
    // The rest as the spread had it.
    for (int g = 0; g < s.NGEO; ++g) {
        SCOPED_TRACE(g);
        if (g != 2) {
            EXPECT_EQ(s.TRTIMES[g], before.TRTIMES[g]);
        }
        if (g != 6) {
            EXPECT_EQ(s.GEOLOCY[g], before.GEOLOCY[g]);
            EXPECT_EQ(s.GEOLOCN[g], before.GEOLOCN[g]);
        }
        EXPECT_EQ(s.GEOLOCZ[g], before.GEOLOCZ[g]);
        EXPECT_EQ(s.OFFLINES[g], 1.5f);
        EXPECT_EQ(s.OFFSETS[g], before.OFFSETS[g]);
        EXPECT_EQ(s.MapLoc[g], g + 1);
    }
    EXPECT_FLOAT_EQ(s.TRTIMES[kTypedTrace - 1], kTypedTime);
    EXPECT_EQ(s.SHOTELEV, 101.0f);
    EXPECT_EQ(s.SHOTX, before.SHOTX);
    EXPECT_EQ(s.DELAY, before.DELAY);
    expect_own_attributes(1);
    EXPECT_TRUE(s.LPICKED);
    EXPECT_FALSE(pick_file.LSAVED);
}

// The window's Shot Header dialog on values the spread does not know, or too
// wide for the field's pattern: shown readably, left alone they pass OK and
// the shot keeps them with the saved flag. The uphole time takes what the
// Travel Time Editor takes, and no more.
TEST_F(ShotTransfer, HeaderValuesUnknownOrTooWideStayWhenLeftAlone) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Case {
        int field;
        float SHOTTIMES::*value;
        float stored;
        const char* shown;
    };
    const Case cases[] = {
        {kUpholeField, &SHOTTIMES::UPHOLE, 1.0e20f, "Unknown"},
        {kUpholeField, &SHOTTIMES::UPHOLE, 5.0e6f, "5.00E+06"},
        {kShotDepthField, &SHOTTIMES::SHOTDEPTH, 1.0e20f, "Unknown"},
        {kShotDepthField, &SHOTTIMES::SHOTDEPTH, -2.5e9f, "-2.50E+09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TearDown();
        SetUp();
        ASSERT_TRUE(open_typed([&c] {
            pick_file.SHOTS[0].*c.value = c.stored;
            pick_file.LSAVED = true;
        }));
        const std::vector<unsigned char> before = image_of(pick_file.SHOTS[0]);
        DialogScript script;
        script.then(kShotHeaderDialog, [&c] {
            EXPECT_EQ(trimmed(t::dialog_field(kShotHeaderDialog, c.field).text), c.shown);
            grab_dialog(kShotHeaderDialog);
            t::answer_message_box(MB_RESULT_OK);  // taken only by a refusal
            EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
            EXPECT_EQ(t::drop_responders(), 1);
        });
        ASSERT_TRUE(shot_command(kCmdShotHeader));
        ASSERT_TRUE(shot_command(kCmdClose));
        EXPECT_TRUE(image_of(pick_file.SHOTS[0]) == before);
        EXPECT_TRUE(pick_file.LSAVED);
    }

    TearDown();
    SetUp();
    ASSERT_TRUE(open_typed());
    DialogScript script;
    script.then(kShotHeaderDialog, [] {
        EXPECT_TRUE(t::type_text(kShotHeaderDialog, kUpholeField, "1000000.5"));
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
        EXPECT_EQ(t::modal_log().back().text, "Value must be between 0 and 1000000");
        EXPECT_TRUE(t::type_text(kShotHeaderDialog, kUpholeField, "1000000"));
        EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
    });
    ASSERT_TRUE(shot_command(kCmdShotHeader));
    ASSERT_TRUE(shot_command(kCmdClose));
    EXPECT_EQ(pick_file.SHOTS[0].UPHOLE, kLongestUpholeTime);
}

// The window's Shot Header editor edits the shown record in place: the grid
// actions change only its grid, so Cancel leaves the record's saved flag as
// it was whatever the grid went through, an Add To whose number dialog was
// cancelled changes nothing, and OK with nothing edited keeps the flag too;
// the window's close box then asks no question. An edit taken with OK does.
TEST_F(ShotTransfer, TheShotHeaderEditorLeftWithoutAnEditAsksNothingAtTheCloseBox) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    constexpr int kEditor = kShotHeaderDialog;
    const auto add_cancelled = [] {
        EXPECT_TRUE(t::click_grid_cell(kEditor, kGeophoneGrid, 2, 3));
        t::answer_dialog(118, 2, [] { WDialogPutReal(1062, 5.0f); });
        EXPECT_TRUE(t::click_button(kEditor, kAddToButton));
    };
    const auto add_five = [] {
        EXPECT_TRUE(t::click_grid_cell(kEditor, kGeophoneGrid, 2, 3));
        t::answer_dialog(118, 1, [] { WDialogPutReal(1062, 5.0f); });
        EXPECT_TRUE(t::click_button(kEditor, kAddToButton));
    };
    const auto flip = [] { EXPECT_TRUE(t::click_button(kEditor, kFlipGeometryButton)); };
    const auto depth = [] { EXPECT_TRUE(t::type_text(kEditor, kShotDepthField, "7.5")); };
    std::string geometry;
    const auto open_geometry = [&geometry] {
        t::answer_file(geometry);
        EXPECT_TRUE(t::click_button(kEditor, kOpenGeometryButton));
    };
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;  // one a turn of the editor's loop
        int button;                                // then OK (1) or Cancel (2)
        bool asks;
    };
    const std::vector<Case> cases = {
        {"Add To, Flip and Open Geometry, then Cancel", {add_five, flip, open_geometry}, 2, false},
        {"a depth typed, then Cancel", {depth}, 2, false},
        {"Add To with its number cancelled, then OK", {add_cancelled}, 1, false},
        {"nothing, OK", {}, 1, false},
        {"a depth typed, then OK", {depth}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(open_typed());
        geometry = work + "/line.GEO";
        {
            // A point for every trace, so that Open Geometry says nothing.
            std::vector<GeometryPoint> points;
            for (int i = 0; i < shot_record.NTRACE; ++i)
                points.push_back({1.0f + static_cast<float>(i), 90.0f + static_cast<float>(i), 0.5f});
            std::ofstream out(geometry, std::ios::binary);
            out << geometry_file_text(points);
        }
        ASSERT_TRUE(shot_record.LPICKSAVED);
        {
            DialogScript script;
            for (const auto& step : c.steps) script.then(kEditor, step);
            script.then(kEditor, [&c] { EXPECT_TRUE(t::click_button(kEditor, c.button)); });
            ASSERT_TRUE(shot_command(kCmdShotHeader));
        }
        EXPECT_EQ(shot_record.LPICKSAVED, !c.asks);
        const int questions = message_boxes_with(std::string(kSavePicksQuestion));
        t::answer_message_box(MB_RESULT_NO);  // taken only by the question
        t::press_close_box(shot_window());
        ASSERT_TRUE(settle());
        EXPECT_FALSE(window_open(child_windows.IWINSHOT));
        EXPECT_EQ(message_boxes_with(std::string(kSavePicksQuestion)) - questions, c.asks ? 1 : 0);
        EXPECT_EQ(t::drop_responders(), c.asks ? 0 : 1);
    }
}

// Picks and traces that come and go in the window: each geophone keeps its
// own layer, mask and synthetic time; a geophone that loses its pick or its
// trace goes alone; one that newly has a pick starts without them.
TEST_F(ShotTransfer, EveryGeophoneKeepsItsOwnLayerMaskAndSyntheticTime) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Case {
        const char* what;
        std::function<void()> spread;  // before the window opens
        std::function<void()> edit;
        int geophones;     // of shot 1 afterwards
        float gone;        // the position no longer in the shot (-1 none)
        float fresh;       // the position that newly has a pick (-1 none)
    };
    const std::vector<Case> cases = {
        {"a pick moved on trace 3", {}, [this] { pick(3, 555); }, 24, -1.0f, -1.0f},
        {"Kill Trace on trace 3", {}, [this] { popup(3, kCmdKillTrace); }, 23, 8.0f, -1.0f},
        {"a pick on trace 6, which had none",
         [] { erase_geophone(pick_file.SHOTS[0], 5); },
         [this] { pick(6, 300); }, 24, -1.0f, 20.0f},
        {"Remove Traces of trace 2", {},
         [] {
             t::answer_dialog(kRemoveTracesDialog, 1, [] {
                 WDialogPutInteger(kRemoveFirstField, 2);
                 WDialogPutInteger(kRemoveLastField, 2);
                 WDialogPutInteger(kRemoveNumberField, 1);
                 WDialogPutInteger(kRemoveIncrementField, 1);
             });
             shot_command(kCmdRemoveTraces);
             EXPECT_EQ(shot_record.NTRACE, 23);
         },
         23, 4.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(open_typed(c.spread));
        pick_file.LASSIGNED = true;
        pick_file.LRECIP = true;
        c.edit();
        // The reminder about the model, while the assignments still count.
        if (pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(shot_command(kCmdClose));
        EXPECT_EQ(t::pending_responders(), 0);
        const SHOTTIMES& s = pick_file.SHOTS[0];
        EXPECT_EQ(s.NGEO, c.geophones);
        if (c.gone >= 0.0f) {
            EXPECT_FALSE(has_geophone_at(1, c.gone));
        }
        for (int g = 0; g < s.NGEO; ++g) {
            const float x = s.OFFSETS[g];
            if (g > 0) {
                EXPECT_LT(s.OFFSETS[g - 1], x) << "the geophones keep their order";
            }
            // MapLoc names the geophone's trace in the shot's file (every
            // 4 m from trace 1 at 0 m), which Remove Traces leaves whole.
            EXPECT_EQ(s.MapLoc[g], static_cast<int>(x / 4.0f) + 1) << "geophone at " << x;
            if (x == c.fresh) {
                EXPECT_EQ(s.ILAYER[g], 0);
                EXPECT_FALSE(s.LMASK[g]);
                EXPECT_EQ(s.SYNTIMES[g], 0.0f);
                EXPECT_FLOAT_EQ(s.TRTIMES[g], 300.0f * 0.125f);
                continue;
            }
            SCOPED_TRACE(x);
            EXPECT_EQ(s.ILAYER[g], layer_at(x));
            EXPECT_EQ(static_cast<bool>(s.LMASK[g]), mask_at(x));
            EXPECT_EQ(s.SYNTIMES[g], synthetic_at(x));
            EXPECT_EQ(s.OFFLINES[g], 1.5f);
        }
        if (c.fresh >= 0.0f) {
            EXPECT_TRUE(has_geophone_at(1, c.fresh));
        }
        EXPECT_FLOAT_EQ(s.TRTIMES[kTypedTrace - 1 - (c.gone >= 0.0f && c.gone < 16.0f ? 1 : 0)],
                        kTypedTime);
        // Shown again, each trace of the file carries its own geophone's pick.
        command(kCmdPickBreaks);
        ASSERT_TRUE(window_open(child_windows.IWINSHOT));
        ASSERT_EQ(shot_record.NTRACE, 24);
        for (int g = 0; g < s.NGEO; ++g) {
            const int trace = static_cast<int>(s.OFFSETS[g] / 4.0f) + 1;
            EXPECT_EQ(shot_record.GEOLOC[trace - 1], s.OFFSETS[g]) << "trace " << trace;
            EXPECT_GT(shot_record.IBPICK[trace - 1], 0) << "trace " << trace;
        }
        ASSERT_TRUE(shot_command(2));  // Cancel: nothing was changed
    }
}

// A record whose every pick was taken away would, sent, leave its shot
// without a geophone: each road that sends from the shot window asks first,
// No the default. No keeps the spread's shot as it was and the command goes
// on as asked (the next shot is shown, the window closes, the other command
// runs); Yes sends the empty record.
TEST_F(ShotTransfer, ASendThatWouldLeaveAShotWithoutGeophonesAsksFirst) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Asked {
        int count = 0, default_button = 0;
        std::string text;
    };
    Asked asked;
    const auto question = [&asked](bool yes) {
        t::respond([&asked, yes](const t::ModalRequest& r) {
            ++asked.count;
            asked.text = r.text;
            asked.default_button = t::message_box_default();
            t::ModalAnswer a;
            a.button = yes ? MB_RESULT_OK : MB_RESULT_NO;
            return a;
        });
    };
    struct Case {
        const char* what;
        int shot;                  // the shot whose picks all go
        std::function<void()> go;  // the send, with its answers queued
        bool yes;
        int shown;                 // the shot shown afterwards, 0 window closed
    };
    const std::vector<Case> cases = {
        {"key N", 1, [&] { question(false), key('N'); }, false, 2},
        {"File > Previous Shot", 2, [&] { question(false), shot_command(kCmdPreviousShot); }, false, 1},
        {"File > OK", 1, [&] { question(false), shot_command(kCmdClose); }, false, 0},
        {"the close box, Yes to saving the picks", 1,
         [&] {
             t::answer_message_box(MB_RESULT_OK);
             question(false);
             t::press_close_box(shot_window());
             ASSERT_TRUE(settle());
         },
         false, 0},
        {"File > Open, Yes to saving the picks", 1,
         [&] {
             t::answer_message_box(MB_RESULT_OK);
             question(false);
             t::answer_cancel();
             command(kCmdOpen);
         },
         false, 0},
        {"key N, Yes", 1, [&] { question(true), key('N'); }, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(open_typed());
        if (c.shot == 2) key('N');
        ASSERT_EQ(current_shot, c.shot);
        const std::vector<unsigned char> before = image_of(pick_file.SHOTS[c.shot - 1]);
        for (int k = 1; k <= shot_record.NTRACE; ++k) popup(k, kCmdKillTrace);
        asked = Asked{};
        c.go();
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(asked.count, 1);
        std::string text = std::string(kEmptyShotLead) + std::to_string(c.shot) + std::string(kEmptyShotTail);
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
        EXPECT_EQ(asked.text, text);
        EXPECT_EQ(asked.default_button, 2) << "No is the default";
        EXPECT_EQ(window_open(child_windows.IWINSHOT), c.shown != 0);
        if (c.shown != 0) {
            EXPECT_EQ(current_shot, c.shown);
        }
        if (c.yes) {
            EXPECT_EQ(pick_file.SHOTS[c.shot - 1].NGEO, 0);
        } else {
            EXPECT_TRUE(image_of(pick_file.SHOTS[c.shot - 1]) == before) << "the spread's shot changed";
            EXPECT_EQ(pick_file.SHOTS[c.shot - 1].NGEO, 24);
        }
    }
}

// A record of more picked traces than the spread's widest shot (a spread
// made from travel times, its shot files found later): the shot it sends
// grows past that count, and the project saved with it opens again.
TEST_F(ShotTransfer, AShotGrownPastTheWidestShotSavesAndOpensAgain) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(open_typed([] {
        for (SHOTTIMES& shot : pick_file.SHOTS)
            while (shot.NGEO > 23) erase_geophone(shot, shot.NGEO - 1);
        pick_file.NGEOMAX = 23;
    }));
    pick(24, 400);
    ASSERT_TRUE(shot_command(kCmdClose));
    ASSERT_EQ(pick_file.SHOTS[0].NGEO, 24);
    const std::vector<unsigned char> sent = image_of(pick_file.SHOTS[0]);

    const std::string project = work + "/grown.TVL";
    t::answer_file(project);
    ASSERT_TRUE(command(kCmdSaveAs));
    pick_file.LSAVED = true;
    // Any message the Open shows is answered, and counted against it.
    const std::size_t m0 = t::modal_log().size();
    t::answer_file(project);
    answer_ok_until_dropped();
    ASSERT_TRUE(command(kCmdOpen));
    t::drop_responders();
    for (std::size_t i = m0; i < t::modal_log().size(); ++i)
        EXPECT_NE(t::modal_log()[i].kind, t::ModalRequest::Kind::MessageBox) << t::modal_log()[i].text;
    ASSERT_EQ(pick_file.NSHOTS, 5);
    EXPECT_EQ(image_of(pick_file.SHOTS[0]), sent);
    EXPECT_GE(pick_file.NGEOMAX, 24);
}

}  // namespace
}  // namespace tv::test
