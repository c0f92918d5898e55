// The shot header editors driven through the harness: Cancel leaving the
// record as it was, values the user did not edit kept bit for bit, the grid
// actions (Add To, Multiply By, Flip, Clear Offline, Create Geometry), the
// geometry files with their write failures, the write-back of the geophone
// interval, offsets and SEG-Y headers, the walk dialog's buttons, and the
// short editor the SEG-Y reader asks.
#include "dialogs/shot_header_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/geometry_dialog.h"
#include "formats/segy.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "shotwindow/picker_records.h"
#include "tests/common/testdata.h"
#include "tests/dialogs/dialog_script.h"

namespace {

namespace t = tv::testing;
using tv::test::trimmed;
using tv::test::message_boxes_with;
constexpr int kEditor = tv::kShotHeaderDialog;
constexpr int kWalk = tv::kShotHeaderWalkDialog;

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::int32_t int32_at(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A record whose values do not survive the fields' display patterns.
SHOTREC make_record(int n) {
    SHOTREC sr;
    sr.SRNAME = "SHOT0007.SG2";
    sr.DT = 1.0f / 15.0f;
    sr.DELAY = 2.5f;
    sr.UPHOLE = 1.2345f;
    sr.SHOTX = 10.27f;
    sr.SHOTY = 0.55f;
    sr.SHOTDEPTH = 1.55f;
    sr.SHOTELEV = 100.04f;
    sr.GEOSPACE = 2.0f;
    sr.NSAMP = 100;
    sr.NTRACE = n;
    sr.NAUX = 2;
    sr.ISHOT = 7;
    sr.LPICKSAVED = true;
    sr.LARRAYS = true;
    for (int i = 0; i < n; ++i) {
        sr.GEOLOC.push_back(0.33f * static_cast<float>(i) + 0.02f);
        sr.GEOLOCY.push_back(0.07f * static_cast<float>(i));
        sr.GEOELE.push_back(100.0f + 0.013f * static_cast<float>(i));
        sr.GOFF.push_back(9.0f);
        sr.SHOTLOCX.push_back(sr.SHOTX);
        sr.SHOTLOCY.push_back(sr.SHOTY);
    }
    sr.SEGYTRHEAD.resize(static_cast<std::size_t>(n));
    return sr;
}

// Every header value and position the editor may write.
void expect_same_header(const SHOTREC& a, const SHOTREC& b) {
    EXPECT_EQ(a.DT, b.DT);
    EXPECT_EQ(a.DELAY, b.DELAY);
    EXPECT_EQ(a.UPHOLE, b.UPHOLE);
    EXPECT_EQ(a.SHOTX, b.SHOTX);
    EXPECT_EQ(a.SHOTY, b.SHOTY);
    EXPECT_EQ(a.SHOTDEPTH, b.SHOTDEPTH);
    EXPECT_EQ(a.SHOTELEV, b.SHOTELEV);
    EXPECT_EQ(a.ISHOT, b.ISHOT);
    EXPECT_EQ(a.GEOSPACE, b.GEOSPACE);
    EXPECT_EQ(a.GEOLOC, b.GEOLOC);
    EXPECT_EQ(a.GEOLOCY, b.GEOLOCY);
    EXPECT_EQ(a.GEOELE, b.GEOELE);
    EXPECT_EQ(a.GOFF, b.GOFF);
    EXPECT_EQ(a.SEGYBIN, b.SEGYBIN);
    EXPECT_EQ(a.SEGYTRHEAD, b.SEGYTRHEAD);
}

class ShotHeaderDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        tv::reset_shot_header_dialogs();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 0, "Main");
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        tv::reset_shot_header_dialogs();
        tv::reset_segy_dialogs();
        WindowClose();
    }
    // Runs the editor on sr with `script` already holding its steps.
    int edit(SHOTREC& sr, bool editable = false, int navigate = 0, int position = 0) {
        int status = 9;
        HEADEDITDLG(sr, editable, navigate, position, status);
        navigate_ = navigate;
        EXPECT_FALSE(t::dialog_loaded(navigate > 0 ? kWalk : kEditor));
        return status;
    }
    int navigate_ = 0;
    tv::test::DialogScript script;
};

TEST_F(ShotHeaderDialogs, OpeningShowsTheRecord) {
    SHOTREC sr = make_record(4);
    script.then(kEditor, [] {
        EXPECT_EQ(t::dialog_title(kEditor), "Shot Header Editor [SHOT0007.SG2]");
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1099).text), "0.067");
        EXPECT_EQ(t::dialog_field(kEditor, 1099).state, FIELD_DISABLED);
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1101).text), "1.235");
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1103).text), "10.3");
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1102).text), "7");
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1105).text), "4");
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1106).text), "100");
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1227).text), "2");
        EXPECT_EQ(t::grid_rows(kEditor, 1107), 4);
        EXPECT_EQ(t::grid_headings(kEditor, 1107),
                  (std::vector<std::string>{"Number", "Inline", "Offline", "Elevation"}));
        EXPECT_EQ(trimmed(t::grid_cell(kEditor, 1107, 1, 4)), "4");
        EXPECT_EQ(trimmed(t::grid_cell(kEditor, 1107, 2, 4)), "1.0");
        EXPECT_EQ(trimmed(t::grid_cell(kEditor, 1107, 4, 2)), "100.0");
        tv::test::grab_dialog(kEditor);
        t::click_button(kEditor, 2);
    });
    EXPECT_EQ(edit(sr), -1);
}

TEST_F(ShotHeaderDialogs, EveryFieldShowsItsValueAndUpholeTimesKeepTheirRange) {
    // Each field's text, for values the patterns round or cannot show; OK
    // with nothing typed gives every value back bit for bit, a stored
    // uphole time outside 0..1000000 ms included (the range takes it in),
    // while a typed one outside the range is refused at its field.
    struct Case {
        const char* what;
        float uphole;
        const char* uphole_text;
        const char* typed;  // nullptr: nothing typed
        const char* refusal;
    } cases[] = {
        {"rounded", 1.2345f, "1.235", nullptr, nullptr},
        {"beyond the longest", 5.0e6f, "5.00E+06", nullptr, nullptr},
        {"negative", -2.0f, "-2.000", nullptr, nullptr},
        {"typed beyond the longest", 1.0f, "1.000", "1000000.5", "Value must be between 0 and 1000000"},
        {"typed below a negative", -2.0f, "-2.000", "-3", "Value must be between -2 and 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = make_record(2);
        sr.UPHOLE = c.uphole;
        sr.SHOTY = 3.0e9f;  // too wide for F9.1
        sr.DELAY = -0.0625f;
        const SHOTREC before = sr;
        std::vector<std::string> texts;
        std::string refusal;
        script.then(kEditor, [&] {
            for (int f : {1099, 1100, 1101, 1111, 1102, 1103, 1208, 1104, 1105, 1106, 1227})
                texts.push_back(trimmed(t::dialog_field(kEditor, f).text));
            if (c.typed) {
                t::answer_message_box(MB_RESULT_OK);
                EXPECT_TRUE(t::type_text(kEditor, 1101, c.typed));
                EXPECT_TRUE(t::click_button(kEditor, 1));
                refusal = t::modal_log().back().text;
                EXPECT_TRUE(t::dialog_field(kEditor, 1101).focused);
                EXPECT_TRUE(t::type_text(kEditor, 1101, c.uphole_text));  // the shown text again
            }
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(sr), 0);
        EXPECT_EQ(texts, (std::vector<std::string>{"0.067", "-0.063", c.uphole_text, "1.5", "7", "10.3",
                                                   "3.00E+09", "100.0", "2", "100", "2"}));
        EXPECT_EQ(refusal, c.refusal ? c.refusal : "");
        // The offsets and the interval of the first two geophones are
        // worked out again on OK; every value shown comes back as it was.
        for (float SHOTREC::*v : {&SHOTREC::DT, &SHOTREC::DELAY, &SHOTREC::UPHOLE, &SHOTREC::SHOTX,
                                  &SHOTREC::SHOTY, &SHOTREC::SHOTDEPTH, &SHOTREC::SHOTELEV})
            EXPECT_EQ(std::memcmp(&(sr.*v), &(before.*v), sizeof(float)), 0) << sr.*v;
        EXPECT_EQ(sr.ISHOT, before.ISHOT);
        EXPECT_EQ(sr.GEOLOC, before.GEOLOC);
        EXPECT_EQ(sr.GEOLOCY, before.GEOLOCY);
        EXPECT_EQ(sr.GEOELE, before.GEOELE);
        EXPECT_TRUE(sr.LPICKSAVED);  // nothing was edited
    }
}

TEST_F(ShotHeaderDialogs, ANewDelayOrIntervalTellsThePicksItPutsBeforeTheShot) {
    // Picks at samples 2, 10 and 50 of a record whose delay of -0.2 ms
    // already puts sample 2 before the shot: a delay or interval typed
    // tells how many picks lie before the shot after OK; any other edit,
    // or a greyed interval, says nothing.
    struct Case {
        const char* what;
        bool editable;
        int field;
        const char* typed;
        int told;  // picks told before the shot, 0 for no message
    } cases[] = {
        {"delay", false, 1100, "-1", 2},
        {"delay, later", false, 1100, "5", 0},
        {"interval", true, 1099, "0.01", 2},
        {"depth", true, 1111, "3", 0},
        {"nothing", false, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = make_record(3);
        sr.DELAY = -0.2f;
        sr.IBPICK = {2, 10, 50};
        const std::size_t asked = t::modal_log().size();
        script.then(kEditor, [&] {
            if (c.typed) {
                EXPECT_TRUE(t::type_text(kEditor, c.field, c.typed));
            }
            if (c.told > 0) t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(sr, c.editable), 0);
        std::vector<std::string> said;
        for (std::size_t i = asked; i < t::modal_log().size(); ++i) said.push_back(t::modal_log()[i].text);
        if (c.told > 0)
            EXPECT_EQ(said, std::vector<std::string>{tv::picks_before_shot_text(c.told)});
        else
            EXPECT_TRUE(said.empty()) << said.front();
    }
}

TEST_F(ShotHeaderDialogs, CancelAfterTypingAddAndFlipLeavesTheRecord) {
    SHOTREC sr = make_record(6);
    const SHOTREC before = sr;
    script.then(kWalk, [] {
        EXPECT_TRUE(t::type_text(kWalk, 1100, "9.5"));
        EXPECT_TRUE(t::type_grid_cell(kWalk, 1107, 3, 2, "44"));
        EXPECT_TRUE(t::click_grid_cell(kWalk, 1107, 2, 3));
        t::answer_dialog(118, 1, [] { WDialogPutReal(1062, 5.0f); });
        EXPECT_TRUE(t::click_button(kWalk, 1115));
    });
    script.then(kWalk, [] { EXPECT_TRUE(t::click_button(kWalk, 1359)); });
    script.then(kWalk, [] {
        // Rows 3..6 of the inline column moved by 5, then the rows flipped.
        EXPECT_EQ(trimmed(t::grid_cell(kWalk, 1107, 2, 1)), "6.67");
        EXPECT_TRUE(t::click_button(kWalk, 2));
    });
    int navigate = 5, status = 9;
    HEADEDITDLG(sr, true, navigate, 0, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(navigate, 5);
    expect_same_header(sr, before);
    // Cancel leaves the saved flag as it was, whatever the grid went through.
    EXPECT_TRUE(sr.LPICKSAVED);
}

TEST_F(ShotHeaderDialogs, UneditedValuesComeBackBitForBit) {
    struct Case {
        const char* what;
        bool editable;
        const char* typed_interval;  // nullptr: not typed
        float interval;
    } cases[] = {
        {"greyed interval", false, nullptr, 1.0f / 15.0f},
        {"editable, untouched", true, nullptr, 1.0f / 15.0f},
        {"editable, typed", true, "0.125", 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = make_record(3);
        const SHOTREC before = sr;
        script.then(kEditor, [&] {
            if (c.typed_interval) {
                EXPECT_TRUE(t::type_text(kEditor, 1099, c.typed_interval));
            }
            EXPECT_TRUE(t::type_text(kEditor, 1111, "2.25"));
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(sr, c.editable), 0);
        EXPECT_EQ(navigate_, 0);
        EXPECT_EQ(sr.DT, c.interval);
        EXPECT_EQ(sr.SHOTDEPTH, 2.25f);
        EXPECT_EQ(sr.DELAY, before.DELAY);
        EXPECT_EQ(sr.UPHOLE, before.UPHOLE);
        EXPECT_EQ(sr.SHOTX, before.SHOTX);
        EXPECT_EQ(sr.SHOTY, before.SHOTY);
        EXPECT_EQ(sr.SHOTELEV, before.SHOTELEV);
        EXPECT_EQ(sr.GEOLOC, before.GEOLOC);
        EXPECT_EQ(sr.GEOLOCY, before.GEOLOCY);
        EXPECT_EQ(sr.GEOELE, before.GEOELE);
        EXPECT_FALSE(sr.LPICKSAVED);
    }
}

TEST_F(ShotHeaderDialogs, WriteBackIntervalAndOffsets) {
    struct Case {
        int n;
        float spacing;
    } cases[] = {{1, 1.0f}, {3, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        SHOTREC sr = make_record(c.n);
        sr.GEOSPACE = 77.0f;
        script.then(kEditor, [&] {
            const char* inline_text[] = {"3", "6", "9"};
            const char* offline_text[] = {"0", "4", "0"};
            for (int r = 0; r < c.n; ++r) {
                EXPECT_TRUE(t::type_grid_cell(kEditor, 1107, 2, r + 1, inline_text[r]));
                EXPECT_TRUE(t::type_grid_cell(kEditor, 1107, 3, r + 1, offline_text[r]));
            }
            EXPECT_TRUE(t::type_text(kEditor, 1103, "0"));
            EXPECT_TRUE(t::type_text(kEditor, 1208, "0"));
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(sr), 0);
        EXPECT_FLOAT_EQ(sr.GEOSPACE, c.spacing);
        const float offsets[] = {3.0f, std::sqrt(52.0f), 9.0f};
        for (int i = 0; i < c.n; ++i) EXPECT_FLOAT_EQ(sr.GOFF[i], offsets[i]) << i;
    }
}

TEST_F(ShotHeaderDialogs, AddAndMultiplyActFromTheRememberedCell) {
    SHOTREC sr = make_record(8);
    const SHOTREC before = sr;
    script.then(kEditor, [] {
        // A click in the grid, then in another field: no cell is remembered.
        EXPECT_TRUE(t::click_grid_cell(kEditor, 1107, 2, 2));
        EXPECT_TRUE(t::focus_field(kEditor, 1100));
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(kEditor, 1115));
    });
    script.then(kEditor, [] {
        EXPECT_TRUE(t::click_grid_cell(kEditor, 1107, 2, 5));
        t::answer_dialog(118, 1, [] {
            EXPECT_EQ(t::dialog_field(118, 1117).text, "Please enter number to add:");
            EXPECT_EQ(trimmed(t::dialog_field(118, 1062).text), "0.0");
            WDialogPutReal(1062, 10.0f);
        });
        EXPECT_TRUE(t::click_button(kEditor, 1115));
    });
    script.then(kEditor, [] {
        // Column 1 takes nothing.
        EXPECT_TRUE(t::click_grid_cell(kEditor, 1107, 1, 1));
        t::answer_dialog(118, 1, [] {
            EXPECT_EQ(trimmed(t::dialog_field(118, 1062).text), "1.0");
            WDialogPutReal(1062, 3.0f);
        });
        EXPECT_TRUE(t::click_button(kEditor, 1116));
    });
    script.then(kEditor, [] {
        EXPECT_TRUE(t::click_grid_cell(kEditor, 1107, 3, 7));
        t::answer_dialog(118, 1, [] { EXPECT_EQ(trimmed(t::dialog_field(118, 1062).text), "3.0"); });
        EXPECT_TRUE(t::click_button(kEditor, 1116));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1)); });
    EXPECT_EQ(edit(sr), 0);
    EXPECT_EQ(message_boxes_with(tv::kOutsideGridMessage), 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(sr.GEOLOC[i], i < 4 ? before.GEOLOC[i] : before.GEOLOC[i] + 10.0f) << i;
        EXPECT_EQ(sr.GEOLOCY[i], i < 6 ? before.GEOLOCY[i] : before.GEOLOCY[i] * 3.0f) << i;
    }
    EXPECT_EQ(sr.GEOELE, before.GEOELE);

    // The numbers are kept for the run, for a later opening too.
    script.then(kEditor, [] {
        EXPECT_TRUE(t::click_grid_cell(kEditor, 1107, 2, 1));
        t::answer_dialog(118, 2, [] { EXPECT_EQ(trimmed(t::dialog_field(118, 1062).text), "3.0"); });
        EXPECT_TRUE(t::click_button(kEditor, 1116));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 2)); });
    sr.LPICKSAVED = true;
    EXPECT_EQ(edit(sr), -1);
    EXPECT_TRUE(sr.LPICKSAVED);  // the number dialog's Cancel and the editor's change nothing
    EXPECT_EQ(tv::shot_header_run_values().add, 10.0f);
    EXPECT_EQ(tv::shot_header_run_values().multiply, 3.0f);
}

// Add To and Multiply By show their results at the precision of the value
// (1.05 + 0.03 gives 1.0799999 in reals, shown as 1.08) and OK stores them
// as computed.
TEST_F(ShotHeaderDialogs, AddOrMultiplyShowsItsResultsAtThePrecisionOfTheValue) {
    struct Case {
        const char* what;
        int button;
        const char* typed;
        const char* number;
        const char* shown;
        float stored;
    } cases[] = {
        {"1.05 plus 0.03", 1115, "1.05", "0.03", "1.08", 1.05f + 0.03f},
        {"2.35 times 3", 1116, "2.35", "3", "7.05", 2.35f * 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = make_record(5);
        script.then(kEditor, [&] {
            EXPECT_TRUE(t::type_grid_cell(kEditor, 1107, 2, 5, c.typed));
            EXPECT_TRUE(t::click_grid_cell(kEditor, 1107, 2, 5));
            t::answer_dialog(118, 1, [&] { WDialogPutString(1062, c.number); });
            EXPECT_TRUE(t::click_button(kEditor, c.button));
        });
        script.then(kEditor, [&] {
            EXPECT_EQ(trimmed(t::grid_cell(kEditor, 1107, 2, 5)), c.shown);
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(sr), 0);
        EXPECT_EQ(sr.GEOLOC[4], c.stored);
    }
}

TEST_F(ShotHeaderDialogs, AddOrMultiplyThatWouldLeaveTheRealsIsRefused) {
    // A number that would take a position of the grid beyond the reals is
    // refused with a message: the grid, the remembered number and the
    // record's saved flag stay as they were.
    struct Case {
        const char* what;
        int column, button;
        const char* number;
    } cases[] = {
        {"inline multiplied by 3e38", 2, 1116, "3.0E+38"},
        {"elevation multiplied by -1e38", 4, 1116, "-1.0E+38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = make_record(5);
        const SHOTREC before = sr;
        const int refusals = message_boxes_with(tv::kResultTooLargeMessage);
        std::string shown;
        script.then(kEditor, [&] {
            shown = t::grid_cell(kEditor, 1107, c.column, 5);
            EXPECT_TRUE(t::click_grid_cell(kEditor, 1107, c.column, 2));
            t::answer_dialog(118, 1, [&] { WDialogPutString(1062, c.number); });
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(kEditor, c.button));
        });
        script.then(kEditor, [&] {
            EXPECT_EQ(t::pending_responders(), 0) << "no refusal was shown";
            EXPECT_EQ(t::grid_cell(kEditor, 1107, c.column, 5), shown);
            EXPECT_TRUE(t::click_button(kEditor, 1));
        });
        EXPECT_EQ(edit(sr), 0);
        EXPECT_EQ(message_boxes_with(tv::kResultTooLargeMessage) - refusals, 1);
        EXPECT_EQ(sr.GEOLOC, before.GEOLOC);
        EXPECT_EQ(sr.GEOLOCY, before.GEOLOCY);
        EXPECT_EQ(sr.GEOELE, before.GEOELE);
        EXPECT_TRUE(sr.LPICKSAVED);  // nothing was edited
        EXPECT_EQ(tv::shot_header_run_values().add, 0.0f);
        EXPECT_EQ(tv::shot_header_run_values().multiply, 1.0f);
    }
}

TEST_F(ShotHeaderDialogs, FlipClearOfflineAndCreateGeometry) {
    SHOTREC sr = make_record(5);
    const SHOTREC before = sr;
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1359)); });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1292)); });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1209)); });
    script.then(tv::kGeometryDialog, [] {
        // The record's interval is the first constant spacing.
        EXPECT_EQ(trimmed(t::dialog_field(163, 1213).text), "2.0");
        EXPECT_TRUE(t::click_button(163, 1));
    });
    script.then(kEditor, [] {
        // Field-change messages are on again: the cell is remembered.
        EXPECT_TRUE(t::click_grid_cell(kEditor, 1107, 2, 4));
        t::answer_dialog(118, 1, [] { WDialogPutReal(1062, 0.5f); });
        EXPECT_TRUE(t::click_button(kEditor, 1115));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 1)); });
    EXPECT_EQ(edit(sr), 0);
    const float first = before.GEOLOC[4];  // flipped into row 1: the layout's origin
    EXPECT_EQ(sr.GEOLOC, (std::vector<float>{first, first + 2.0f, first + 4.0f, first + 6.0f + 0.5f,
                                             first + 8.0f + 0.5f}));
    EXPECT_EQ(sr.GEOLOCY, std::vector<float>(5, 0.0f));
    EXPECT_EQ(sr.GEOELE, (std::vector<float>{before.GEOELE[4], before.GEOELE[3], before.GEOELE[2],
                                             before.GEOELE[1], before.GEOELE[0]}));
    EXPECT_EQ(tv::shot_header_run_values().spacing, 2.0f);
}

TEST_F(ShotHeaderDialogs, LargeRecordGetsEveryRow) {
    SHOTREC sr = make_record(10005);
    script.then(kEditor, [] {
        EXPECT_EQ(t::grid_rows(kEditor, 1107), 10005);
        EXPECT_TRUE(t::type_grid_cell(kEditor, 1107, 2, 10005, "-7"));
        EXPECT_TRUE(t::click_button(kEditor, 1));
    });
    EXPECT_EQ(edit(sr), 0);
    EXPECT_EQ(sr.GEOLOC[10004], -7.0f);
    EXPECT_EQ(sr.GEOLOC[10003], 0.33f * 10003.0f + 0.02f);
}

TEST(GeometryFileText, WrittenAndReadInFixedColumns) {
    const std::vector<tv::GeometryPoint> points = {{12.5f, 103.25f, 0.0f}, {-3.125f, 1.0f, 99999.99f},
                                                   {10000000.0f, 0.0f, 1.0f}, {1.0f, 2.0f, 3.0f}};
    const std::string text = tv::geometry_file_text(points);
    // Two decimals where they hold the value; more, or fewer for a value
    // too wide, where they do not.
    EXPECT_EQ(text,
              "     12.50    103.25      0.00\r\n"
              "    -3.125      1.00  99999.99\r\n"
              "10000000.0      0.00      1.00\r\n"
              "      1.00      2.00      3.00\r\n");
    const auto back = tv::read_geometry_text(text, 10);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[1].inline_position, -3.125f);
    EXPECT_EQ(back[1].offline, 99999.99f);
    EXPECT_EQ(back[2].inline_position, 10000000.0f);
    // Asterisks end the read.
    EXPECT_EQ(tv::read_geometry_text("      1.00\r\n**********\r\n      3.00\r\n", 10).size(), 1u);

    struct Case {
        const char* what;
        const char* text;
        int most;
        std::vector<float> inline_positions, elevations, offlines;
    } cases[] = {
        {"blanks inside a field", "  1 2. 5 0\n", 5, {12.5f}, {0}, {0}},
        {"implied decimals", "      1250     10325         7", 5, {12.5f}, {103.25f}, {0.07f}},
        {"short line and text past column 30", "      1.00\n      2.00      3.00      4.00xyz\n", 5,
         {1, 2}, {0, 3}, {0, 4}},
        {"LF and CR LF", "1.0\r\n2.0\n", 5, {1, 2}, {0, 0}, {0, 0}},
        {"at most N lines", "1\n2\n3\n", 2, {0.01f, 0.02f}, {0, 0}, {0, 0}},
        {"bad line stops", "1.0\n  abc\n3.0\n", 5, {1}, {0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = tv::read_geometry_text(c.text, c.most);
        ASSERT_EQ(got.size(), c.inline_positions.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].inline_position, c.inline_positions[i]);
            EXPECT_EQ(got[i].elevation, c.elevations[i]);
            EXPECT_EQ(got[i].offline, c.offlines[i]);
        }
    }
}

TEST_F(ShotHeaderDialogs, GeometryFileSavedAndReadBack) {
    const std::string path = tv::test::temp_dir() + "/line1.GEO";
    SHOTREC sr = make_record(3);
    sr.GEOLOC = {12.5f, 103.257f, -4.0f};
    sr.GEOLOCY = {0.0f, 1.5f, 2.0f};
    sr.GEOELE = {100.0f, 101.0f, 102.0f};
    script.then(kEditor, [&] {
        // Save right after opening asks for the name; no " Saved" then.
        t::answer_file(path);
        EXPECT_TRUE(t::click_button(kEditor, 1113));
    });
    script.then(kEditor, [&] {
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(kEditor, 1113));
    });
    script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 2)); });
    EXPECT_EQ(edit(sr), -1);
    ASSERT_GE(t::modal_log().size(), 2u);
    EXPECT_EQ(t::modal_log()[0].kind, t::ModalRequest::Kind::SelectFile);
    EXPECT_EQ(t::modal_log()[0].title, "Kestrane Geometry File");
    EXPECT_EQ(t::modal_log()[0].filter, "Kestrane Geometry Files|*.GEO|");
    EXPECT_EQ(t::modal_log()[0].flags, FILE_SAVE_ASK);
    EXPECT_EQ(message_boxes_with(path + " Saved"), 1);
    EXPECT_EQ(file_text(path),
              "     12.50    100.00      0.00\r\n"
              "   103.257    101.00      1.50\r\n"
              "     -4.00    102.00      2.00\r\n");

    // Read into a record of four traces: row 4 keeps its values, and the
    // editor says where the file ended.
    SHOTREC other = make_record(4);
    const SHOTREC before = other;
    script.then(kEditor, [&] {
        t::answer_file(path);
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(kEditor, 1112));
    });
    script.then(kEditor, [] {
        EXPECT_EQ(trimmed(t::grid_cell(kEditor, 1107, 2, 2)), "103.257");
        EXPECT_TRUE(t::click_button(kEditor, 1));
    });
    EXPECT_EQ(edit(other), 0);
    EXPECT_EQ(message_boxes_with("Geometry file ended after     3 of     4 points"), 1);
    const auto chooser = std::find_if(t::modal_log().rbegin(), t::modal_log().rend(), [](const auto& r) {
        return r.kind == t::ModalRequest::Kind::SelectFile;
    });
    ASSERT_NE(chooser, t::modal_log().rend());
    EXPECT_EQ(chooser->flags, FILE_OPEN);
    EXPECT_EQ(other.GEOLOC, (std::vector<float>{12.5f, 103.257f, -4.0f, before.GEOLOC[3]}));
    EXPECT_EQ(other.GEOLOCY, (std::vector<float>{0.0f, 1.5f, 2.0f, before.GEOLOCY[3]}));
    EXPECT_EQ(other.GEOELE, (std::vector<float>{100.0f, 101.0f, 102.0f, before.GEOELE[3]}));
}

TEST_F(ShotHeaderDialogs, GeometryWriteFailuresAreReportedAndLeaveTheFile) {
    const std::string dir = tv::test::temp_dir();
    const std::string locked = dir + "/locked.GEO";
    {
        std::ofstream(locked) << "old contents\r\n";
    }
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    const std::string missing = dir + "/no/such/folder/a.GEO";
    struct Case {
        std::string name, message;
        bool exists;  // the file dialog asks before replacing it
    } cases[] = {
        {locked, "File is Read-Only. Please change file attributes", true},
        {missing, "CANNOT OPEN FILE: " + missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHOTREC sr = make_record(2);
        script.then(kEditor, [&] {
            t::answer_file(c.name);
            if (c.exists) t::answer_message_box(MB_RESULT_OK);
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(kEditor, 1114));
        });
        script.then(kEditor, [&] {
            // Save then writes to the chosen name again, and fails again,
            // without " Saved".
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(kEditor, 1113));
        });
        script.then(kEditor, [] { EXPECT_TRUE(t::click_button(kEditor, 2)); });
        EXPECT_EQ(edit(sr), -1);
        EXPECT_EQ(message_boxes_with(c.message), 2);
        EXPECT_EQ(message_boxes_with(c.name + " Saved"), 0);
    }
    EXPECT_EQ(file_text(locked), "old contents\r\n");
    chmod(locked.c_str(), 0644);
}

// The editors leave a record's kept SEG-Y trace headers as the file had
// them: the writer brings each one up to date as it writes it, under
// scalars that hold the record's values. The binary header's job number
// takes the shot number the user typed, on OK.
TEST_F(ShotHeaderDialogs, KeptSegyHeadersStayAsReadButTheShotNumber) {
    struct Case {
        const char* what;
        int dialog, navigate, button;
        bool ok;
    } cases[] = {{"OK", kEditor, 0, 1, true}, {"Next Shot", kWalk, 1, tv::kCmdNextShot, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = make_record(2);
        sr.LSEGYHDR = true;
        sr.GEOLOC = {250.5f, 250.5f};
        sr.GEOLOCY = {0.0f, 0.0f};
        sr.SHOTX = 0.0f;
        sr.SHOTY = 0.0f;
        for (auto& h : sr.SEGYTRHEAD) h.fill(0xAB);
        const auto headers_before = sr.SEGYTRHEAD;
        const auto binary_before = sr.SEGYBIN;
        script.then(c.dialog, [&] {
            EXPECT_TRUE(t::type_text(c.dialog, 1102, "31"));
            EXPECT_TRUE(t::click_button(c.dialog, c.button));
        });
        int navigate = c.navigate, status = 9;
        HEADEDITDLG(sr, false, navigate, 0, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(sr.ISHOT, 31);
        EXPECT_EQ(sr.SEGYTRHEAD, headers_before);
        auto rest = [](const std::array<std::uint8_t, 400>& b) { return std::vector<std::uint8_t>(b.begin() + 4, b.end()); };
        EXPECT_EQ(rest(sr.SEGYBIN), rest(binary_before));
        EXPECT_EQ(int32_at(sr.SEGYBIN.data()), c.ok ? 31 : int32_at(binary_before.data()));
    }
}

TEST_F(ShotHeaderDialogs, VaryingSourcePositions) {
    SHOTREC sr = make_record(3);
    sr.LSEGYHDR = true;
    sr.SHOTLOCX = {0.0f, 10.0f, 20.0f};
    sr.SHOTLOCY = {0.0f, 1.0f, 2.0f};
    sr.GEOLOC = {3.0f, 13.0f, 23.0f};
    sr.GEOLOCY = {4.0f, 5.0f, 6.0f};
    const SHOTREC before = sr;
    script.then(kEditor, [] {
        for (int f : {1102, 1103, 1208, 1111}) EXPECT_EQ(t::dialog_field(kEditor, f).state, FIELD_DISABLED) << f;
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1102).text), "0");
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1103).text), "0.0000");
        EXPECT_EQ(trimmed(t::dialog_field(kEditor, 1104).text), "0.0000");
        EXPECT_TRUE(t::click_button(kEditor, 1));
    });
    EXPECT_EQ(edit(sr), 0);
    EXPECT_EQ(sr.ISHOT, before.ISHOT);
    EXPECT_EQ(sr.SHOTX, before.SHOTX);
    EXPECT_EQ(sr.SHOTDEPTH, before.SHOTDEPTH);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(sr.GOFF[i], 5.0f) << i;  // from each trace's own source
    EXPECT_EQ(int32_at(sr.SEGYTRHEAD[1].data() + 72), 0);  // shot position left as it was
}

TEST_F(ShotHeaderDialogs, WalkDialogButtonsAndNavigation) {
    struct Case {
        int position;
        int next_state, previous_state;
        int button;
        int status, navigate;
    } cases[] = {
        {1, FIELD_DISABLED, FIELD_ENABLED, tv::kCmdPreviousShot, 0, -1},
        {-1, FIELD_ENABLED, FIELD_DISABLED, tv::kCmdNextShot, 0, 1},
        {0, FIELD_ENABLED, FIELD_ENABLED, 1, 0, 0},
        {0, FIELD_ENABLED, FIELD_ENABLED, 2, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position * 10 + c.button);
        SHOTREC sr = make_record(2);
        script.then(kWalk, [&] {
            EXPECT_EQ(t::dialog_field(kWalk, tv::kCmdNextShot).state, c.next_state);
            EXPECT_EQ(t::dialog_field(kWalk, tv::kCmdPreviousShot).state, c.previous_state);
            EXPECT_EQ(t::dialog_field(kWalk, 1099).state, FIELD_ENABLED);
            tv::test::grab_dialog(kWalk);
            EXPECT_TRUE(t::click_button(kWalk, c.button));
        });
        int navigate = 1, status = 9;
        HEADEDITDLG(sr, true, navigate, c.position, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(navigate, c.navigate);
    }
}

TEST_F(ShotHeaderDialogs, ShortEditorThroughTheSegyHook) {
    tv::install_shot_header_dialogs();
    SHOTREC sr = make_record(0);
    sr.DT = 0.0625f;
    sr.NTRACE = 24;
    sr.NSAMP = 1000;
    const SHOTREC before = sr;
    int first = 3, format = 2;
    script.then(tv::kShortHeaderDialog, [] {
        EXPECT_EQ(t::dialog_field(126, 1170).value, 1);
        EXPECT_EQ(t::dialog_field(126, 1208).label, "Shot Position Ofline:");
        EXPECT_EQ(t::dialog_field(126, 1181).label, "Stert Reading with Trace:");
        EXPECT_EQ(trimmed(t::dialog_field(126, 1099).text), "6.3E-02");
        EXPECT_EQ(trimmed(t::dialog_field(126, 1181).text), "3");
        tv::test::grab_dialog(126);
        EXPECT_TRUE(t::click_button(126, 1169));
        EXPECT_TRUE(t::type_text(126, 1105, "12"));
        EXPECT_TRUE(t::click_button(126, 1));
    });
    EXPECT_EQ(tv::segy_short_header_dialog(sr, first, format), 0);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(sr.NTRACE, 12);
    // Fields left alone keep their values exactly.
    EXPECT_EQ(sr.DT, 0.0625f);
    EXPECT_EQ(sr.UPHOLE, before.UPHOLE);
    EXPECT_EQ(sr.SHOTX, before.SHOTX);
    EXPECT_FALSE(t::dialog_loaded(126));

    // A code without a button: none checked, kept on OK; Cancel changes nothing.
    format = 5;
    script.then(tv::kShortHeaderDialog, [] {
        for (int f : {1169, 1170, 1171}) EXPECT_EQ(t::dialog_field(126, f).value, 0);
        EXPECT_TRUE(t::click_button(126, 1));
    });
    EXPECT_EQ(tv::segy_short_header_dialog(sr, first, format), 0);
    EXPECT_EQ(format, 5);
    const SHOTREC kept = sr;
    script.then(tv::kShortHeaderDialog, [] {
        EXPECT_TRUE(t::type_text(126, 1181, "9"));
        EXPECT_TRUE(t::type_text(126, 1100, "4"));
        EXPECT_TRUE(t::click_button(126, 1171));
        EXPECT_TRUE(t::click_button(126, 2));
    });
    EXPECT_EQ(tv::segy_short_header_dialog(sr, first, format), -1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(format, 5);
    EXPECT_EQ(sr.DELAY, kept.DELAY);
}

TEST_F(ShotHeaderDialogs, ShortEditorShowsEachFormatCode) {
    // A code of 1 or below checks the IBM float button; a code without a
    // button checks none and OK keeps it.
    struct Case {
        int format;
        int checked;  // 0: none
        int after_ok;
    } cases[] = {{0, 1169, 1}, {1, 1169, 1}, {2, 1170, 2}, {3, 1171, 3}, {7, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        SHOTREC sr = make_record(0);
        sr.NTRACE = 24;  // the counts' fields take 1 up
        int first = 1, format = c.format, status = 9;
        std::vector<int> checked;
        script.then(tv::kShortHeaderDialog, [&] {
            for (int f : {1169, 1170, 1171})
                if (t::dialog_field(126, f).value == 1) checked.push_back(f);
            EXPECT_TRUE(t::click_button(126, 1));
        });
        SHORTHEADEDIT(sr, first, format, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(checked, c.checked ? std::vector<int>{c.checked} : std::vector<int>{});
        EXPECT_EQ(format, c.after_ok);
    }
}

}  // namespace
