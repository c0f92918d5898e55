// A pick made in the shot-record window that the GRM window's portion window
// opened, through the running program: GRM Interpretation from the main
// window's menu, a click on a GRM segment opens the pair window, a click on
// one of its travel-time points the portion window, a click on a portion
// point shows that shot's traces; the space key picks the trace of a
// geophone the shot has no time for, and a click on a GRM segment closes the
// shot-record and portion windows, which sends the record into the portion's
// shot and that shot into the spread. Every geophone of the spread's shot
// keeps its own layer and synthetic time; the new one starts without them.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "formats/spread_transfer.h"
#include "shotwindow/shot_window.h"
#include "tests/grm/grm_program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr float kUntimed = 100.0f;  // the geophone every shot has no time for

// What a geophone holds besides its time, by position.
struct Held {
    int layer;
    float synthetic;
    bool operator==(const Held&) const = default;
};
std::map<float, Held> held_by_position(const SHOTTIMES& s) {
    std::map<float, Held> m;
    for (int g = 0; g < s.NGEO; ++g) m[s.OFFSETS[g]] = {s.ILAYER[g], s.SYNTIMES[g]};
    return m;
}

using GrmPortionPicks = GrmProgramTest;

TEST_F(GrmPortionPicks, APickForAnUntimedGeophoneLeavesTheOthersTheirLayersAndSyntheticTimes) {
    open_grm_spread("portion");
    // Every shot loses its time at 100 m, as a point deleted from it.
    for (SHOTTIMES& s : pick_file.SHOTS) {
        for (int g = 0; g < s.NGEO; ++g)
            if (s.OFFSETS[g] == kUntimed) {
                erase_geophone(s, g);
                break;
            }
        ASSERT_EQ(s.NGEO, 40);
    }

    answer_grm_start();

    GrmState& s = grm_state();
    int spread_shot = 0;
    std::map<float, Held> before;
    float picked_time = 0.0f;
    const int trace = static_cast<int>(kUntimed / kTraceSpacing) + 1;
    int step = 0;
    bool checked = false;
    t::set_idle_handler([&] {
        if (to_portion_traces(step)) {
            ++step;
            return;
        }
        switch (step++) {
        case 3: {
            ASSERT_TRUE(window_open(child_windows.IWINSHOT)) << "the traces were not shown";
            ASSERT_GT(s.ISHOTCUR, 0);
            spread_shot = s.PORTIONPF.SHOTS[static_cast<std::size_t>(s.ISHOTCUR - 1)].IORIGSHOT;
            ASSERT_GE(spread_shot, 1);
            before = held_by_position(pick_file.SHOTS[static_cast<std::size_t>(spread_shot - 1)]);
            ASSERT_EQ(before.count(kUntimed), 0u);
            ASSERT_EQ(s.GRMSHOTREC.GEOLOC[static_cast<std::size_t>(trace - 1)], kUntimed);
            ASSERT_EQ(s.GRMSHOTREC.IBPICK[static_cast<std::size_t>(trace - 1)], 0);
            picked_time = 90.0f * s.GRMSHOTREC.DT + s.GRMSHOTREC.DELAY;
            // The space key picks that geophone's trace.
            tv::shot_window.cursor.trace = trace;
            tv::shot_window.cursor.sample = 90;
            t::post_message(MSG_KEY_DOWN, child_windows.IWINSHOT, ' ');
            return;
        }
        case 4:
            EXPECT_EQ(s.GRMSHOTREC.IBPICK[static_cast<std::size_t>(trace - 1)], 90);
            click(0, segment_point());
            return;
        case 5: {
            // Close, leaving without a composite section and with the changed
            // data; the checks follow.
            t::answer_dialog(182, 1);
            t::answer_dialog(182, 1);
            t::post_message(MSG_MENU, 0, 1);
            EXPECT_FALSE(window_open(child_windows.IWINSHOT));
            EXPECT_FALSE(window_open(s.IPORTWINDOW));
            EXPECT_FALSE(s.LNOCHANGE);
            const SHOTTIMES& sent = pick_file.SHOTS[static_cast<std::size_t>(spread_shot - 1)];
            // Every geophone stays, those whose time shows no pick (the one
            // at the shot) included, and the new one joins them.
            EXPECT_EQ(sent.NGEO, static_cast<int>(before.size()) + 1);
            std::map<float, Held> after = held_by_position(sent);
            EXPECT_EQ(after.count(kUntimed), 1u);
            EXPECT_EQ(after[kUntimed], (Held{0, 0.0f}));
            after.erase(kUntimed);
            EXPECT_TRUE(after == before) << "a geophone took another's layer or synthetic time";
            for (int g = 0; g < sent.NGEO; ++g)
                if (sent.OFFSETS[g] == kUntimed) {
                    EXPECT_FLOAT_EQ(sent.TRTIMES[g], picked_time);
                }
            checked = true;
            return;
        }
        default:
            ADD_FAILURE() << "the GRM window still waits at step " << step;
            t::post_message(MSG_MENU, 0, 1);
            return;
        }
    });
    choose(kCmdGrmInterpretation);
    t::set_idle_handler({});
    set_dialog_idle_hook({});
    t::drop_responders();
    EXPECT_TRUE(checked);
    EXPECT_EQ(t::window_menu(0), 30001) << "the GRM window did not close";
}


// A record of the portion's shot-record window that holds no pick any more
// (every trace killed) would leave its shot of the spread without geophones
// when the portion goes back: the window asks first, No the default, and No
// keeps the spread's shot as it was; Yes sends the empty record.
TEST_F(GrmPortionPicks, ARecordWithoutPicksAsksBeforeItEmptiesAShotOfTheSpread) {
    struct Case {
        int answer;
        bool emptied;
    };
    for (const Case c : {Case{MB_RESULT_NO, false}, Case{MB_RESULT_OK, true}}) {
        SCOPED_TRACE(c.answer == MB_RESULT_NO ? "No" : "Yes");
        open_grm_spread(c.answer == MB_RESULT_NO ? "portion_no" : "portion_yes");
        // Each shot keeps only its geophones with a first break (the one at
        // the shot, time 0, shows no pick and would stay after any send).
        for (SHOTTIMES& shot : pick_file.SHOTS)
            for (int g = shot.NGEO - 1; g >= 0; --g)
                if (shot.TRTIMES[static_cast<std::size_t>(g)] <= 0.0f) erase_geophone(shot, g);
        answer_grm_start();
        GrmState& s = grm_state();
        int spread_shot = 0;
        int geophones = 0;
        std::vector<float> times;
        std::string asked;
        int default_button = 0;
        int step = 0;
        bool checked = false;
        t::set_idle_handler([&] {
            if (to_portion_traces(step)) {
                ++step;
                return;
            }
            switch (step++) {
            case 3: {
                ASSERT_TRUE(window_open(child_windows.IWINSHOT)) << "the traces were not shown";
                spread_shot = s.PORTIONPF.SHOTS[static_cast<std::size_t>(s.ISHOTCUR - 1)].IORIGSHOT;
                ASSERT_GE(spread_shot, 1);
                const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(spread_shot - 1)];
                geophones = shot.NGEO;
                times.assign(shot.TRTIMES.begin(), shot.TRTIMES.begin() + shot.NGEO);
                ASSERT_GT(geophones, 0);
                // Every trace killed: the record holds no pick.
                for (int& pick : s.GRMSHOTREC.IBPICK) pick = 0;
                s.GRMSHOTREC.LPICKSAVED = false;
                t::respond([&](const t::ModalRequest& r) {
                    asked = r.text;
                    default_button = r.default_button;
                    return t::ModalAnswer{c.answer, {}, 0};
                });
                click(0, segment_point());
                return;
            }
            case 4: {
                t::answer_dialog(182, 1);
                t::answer_dialog(182, 1);
                t::post_message(MSG_MENU, 0, 1);
                EXPECT_NE(asked.find(std::string(kEmptyShotLead) + std::to_string(spread_shot)),
                          std::string::npos)
                    << "asked: " << asked;
                EXPECT_EQ(default_button, 2) << "No is not the default";
                const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(spread_shot - 1)];
                if (c.emptied) {
                    EXPECT_EQ(shot.NGEO, 0);
                } else {
                    EXPECT_EQ(shot.NGEO, geophones);
                    EXPECT_TRUE(std::equal(times.begin(), times.end(), shot.TRTIMES.begin()));
                }
                checked = true;
                return;
            }
            default:
                ADD_FAILURE() << "the GRM window still waits at step " << step;
                t::post_message(MSG_MENU, 0, 1);
                return;
            }
        });
        choose(kCmdGrmInterpretation);
        t::set_idle_handler({});
        set_dialog_idle_hook({});
        t::drop_responders();
        EXPECT_TRUE(checked);
    }
}

}  // namespace
}  // namespace tv::test
