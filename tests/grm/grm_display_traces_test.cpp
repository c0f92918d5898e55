// Display Traces from the GRM family's portion window with the program's own
// trace reader: the clicked portion shot's file is shown, picks made in the
// shot-record window go back to the portion's copy of that shot, and the
// spread's pick file is never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "grm/portion.h"
#include "resources/command_ids.h"
#include "shotwindow/shot_window.h"
#include "storage/shot_record.h"
#include "tests/common/testdata.h"
#include "tests/grm/grm_mouse_fixture.h"
#include "tests/shotwindow/shot_record_fixture.h"

namespace {

using namespace grm_mouse_test;

// What the spread's pick file holds, compared before and after.
struct PickFileImage {
    int nshots = 0;
    bool saved = false;
    std::vector<std::vector<float>> times, offsets;
    std::vector<std::vector<int>> layers;
    std::vector<std::string> files;
    bool operator==(const PickFileImage&) const = default;
};

PickFileImage image_of(const PICKFILE& pf) {
    PickFileImage im;
    im.nshots = pf.NSHOTS;
    im.saved = pf.LSAVED;
    for (const SHOTTIMES& s : pf.SHOTS) {
        im.times.push_back(s.TRTIMES);
        im.offsets.push_back(s.OFFSETS);
        im.layers.push_back(s.ILAYER);
        im.files.push_back(s.SRFILE);
    }
    return im;
}

class GrmDisplayTraces : public GrmMouse {
protected:
    void SetUp() override {
        GrmMouse::SetUp();
        tv::shot_window = tv::ShotWindowState{};
        tv::shot_window.key_help_seen = true;
        records.trparms = &trparms;
        dir = tv::test::temp_dir();
        // Two shots whose files differ in their trace counts.
        files = {dir + "/first.dat", dir + "/second.dat"};
        ASSERT_EQ(SEG2OUT(tv::test::sine_record(12, 200, 0.25f, 4.0f, 2.0f), files[0]), 0);
        ASSERT_EQ(SEG2OUT(tv::test::sine_record(8, 150, 0.5f, 5.0f, 1.0f), files[1]), 0);
        // The spread's shots of the same numbers name the other files, so a
        // read through the wrong pick file shows the wrong trace count.
        for (int k = 0; k < 3; ++k) {
            pf.SHOTS[static_cast<std::size_t>(k)].SRFILE = files[static_cast<std::size_t>((k + 1) % 2)];
            pf.SHOTS[static_cast<std::size_t>(k)].IFILEKIND = tv::TraceFileKind::seg2;
        }
        make_portion();
    }
    // The portion: both shots with four arrivals, the second 20 ms later;
    // portion shot k came from spread shot k.
    void make_portion() {
        tv::GrmState& s = tv::grm_state();
        int status = 0;
        DEALLOCPF(s.PORTIONPF, status);
        s.PORTIONPF = PICKFILE{};
        s.PORTIONPF.NLAYERS = 1;
        ALLOCPF(s.PORTIONPF, 2, status);
        s.PORTIONPF.NSHOTS = 2;
        s.PORTIONPF.NGEOPOS = 4;
        s.PORTIONPF.LSAVED = true;
        for (int k = 0; k < 2; ++k) {
            SHOTTIMES& sh = s.PORTIONPF.SHOTS[static_cast<std::size_t>(k)];
            ALLOCSH(sh, 4, status);
            sh.NGEO = 4;
            sh.SHOTX = 0.0f;
            sh.SRFILE = files[static_cast<std::size_t>(k)];
            sh.IFILEKIND = tv::TraceFileKind::seg2;
            sh.LUNCHANGED = true;
            sh.IORIGSHOT = k + 1;
            for (int g = 0; g < 4; ++g) {
                sh.OFFSETS[static_cast<std::size_t>(g)] = 20.0f * (g + 1);
                sh.TRTIMES[static_cast<std::size_t>(g)] = 2.0f * (g + 1) + 20.0f * k;
                sh.ILAYER[static_cast<std::size_t>(g)] = 1;
            }
        }
        WINDOWPORTION();
        s.PORTAXES = tdaxes[0];
    }
    void TearDown() override {
        tv::GrmState& s = tv::grm_state();
        if (t::window_open(child_windows.IWINSHOT)) tv::grm_services().CLOSESHOTWIND();
        CLOSEPORTIONWIND();
        int st = 0;
        DEALLOCSR(s.GRMSHOTREC, st);
        DEALLOCPF(s.PORTIONPF, st);
        s.PORTIONPF = PICKFILE{};
        GrmMouse::TearDown();
    }
    // A left click on geophone g of portion shot k.
    void click_point(int k, int g) {
        const SHOTTIMES& sh = tv::grm_state().PORTIONPF.SHOTS[static_cast<std::size_t>(k - 1)];
        const int x = wx(sh.OFFSETS[static_cast<std::size_t>(g - 1)], tdaxes[0]);
        const int y = wy(sh.TRTIMES[static_cast<std::size_t>(g - 1)], tdaxes[0]);
        const int win = tv::grm_state().IPORTWINDOW;
        clock += 100;
        move(x, y, clock, win);
        ASSERT_EQ(tv::grm_state().ISHOTHIT, k);
        ASSERT_EQ(tv::grm_state().IGEOHIT, g);
        press(x, y, 1, clock + 10, win);
        release(x, y, 1, clock + 20, win);
    }
    TRPARMS trparms;
    std::string dir;
    std::vector<std::string> files;
    int clock = 0;
};

TEST_F(GrmDisplayTraces, ShowsTheClickedPortionShotAndLeavesTheSpreadAlone) {
    tv::GrmState& s = tv::grm_state();
    const PickFileImage spread = image_of(pf);

    click_point(2, 3);
    ASSERT_TRUE(t::window_open(child_windows.IWINSHOT));
    EXPECT_EQ(s.ISHOTCUR, 2);
    EXPECT_EQ(s.GRMSHOTREC.NTRACE, 8);
    EXPECT_EQ(s.GRMSHOTREC.NSAMP, 150);
    EXPECT_EQ(tv::shot_window.cursor.trace, 3);
    // Showing a shot transfers nothing.
    EXPECT_TRUE(s.PORTIONPF.LSAVED);
    EXPECT_TRUE(s.PORTIONPF.SHOTS[1].LUNCHANGED);

    // A pick made in the record goes to the portion's copy of that shot
    // when the next shot is shown: trace 5 lies at the first geophone's 20 m,
    // which takes the new time and keeps its layer; the geophones no trace
    // reaches stay as they were.
    for (int i = 0; i < s.GRMSHOTREC.NTRACE; ++i) s.GRMSHOTREC.IBPICK[static_cast<std::size_t>(i)] = 0;
    s.GRMSHOTREC.IBPICK[4] = 40;
    s.GRMSHOTREC.LPICKS = true;
    s.GRMSHOTREC.LPICKSAVED = false;  // as a pick set in the window marks it
    const float pick_time = 40.0f * s.GRMSHOTREC.DT + s.GRMSHOTREC.DELAY;
    click_point(1, 2);
    EXPECT_EQ(s.ISHOTCUR, 1);
    EXPECT_EQ(s.GRMSHOTREC.NTRACE, 12);
    const SHOTTIMES& second = s.PORTIONPF.SHOTS[1];
    ASSERT_EQ(second.NGEO, 4);
    EXPECT_FLOAT_EQ(second.TRTIMES[0], pick_time);
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(second.OFFSETS[g], 20.0f * (g + 1));
        EXPECT_EQ(second.ILAYER[g], 1);
        if (g > 0) {
            EXPECT_EQ(second.TRTIMES[g], 2.0f * (g + 1) + 20.0f);
        }
    }
    EXPECT_FALSE(second.LUNCHANGED);
    EXPECT_FALSE(s.PORTIONPF.LSAVED);
    EXPECT_TRUE(s.PORTIONPF.SHOTS[0].LUNCHANGED);

    // The spread's own pick file stays as it was throughout.
    EXPECT_EQ(image_of(pf), spread);
}

// A shot only looked at in the shot-record window gives nothing back, however
// the window is left: the portion shot, the spread, its saved flag, the
// window's change flag and Refresh stay as they were. A shot whose picks
// were changed goes back into the spread.
TEST_F(GrmDisplayTraces, LookingAtAShotChangesNothing) {
    enum class Leave { NextShotThenPortionOk, PairSegmentClick, PortionOk, ShotCloseBoxThenPortionOk, ShotOk };
    struct Case {
        const char* what;
        Leave leave;
        bool picked;  // a pick was set in the record before leaving
    } cases[] = {
        {"next shot, portion OK", Leave::NextShotThenPortionOk, false},
        {"pair segment clicked", Leave::PairSegmentClick, false},
        {"portion OK", Leave::PortionOk, false},
        {"shot close box, portion OK", Leave::ShotCloseBoxThenPortionOk, false},
        {"shot OK", Leave::ShotOk, false},
        {"picked, pair segment clicked", Leave::PairSegmentClick, true},
        {"picked, portion OK", Leave::PortionOk, true},
        {"picked, next shot, portion OK", Leave::NextShotThenPortionOk, true},
    };
    tv::GrmState& s = tv::grm_state();
    const PickFileImage spread = image_of(pf);
    const SHOTTIMES second = pf.SHOTS[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf.LSAVED = true;
        s.LNOCHANGE = true;
        WindowSelect(0);
        WMenuSetState(tv::kCmdGrmRefresh, 1, 0);
        if (!t::window_open(s.IPORTWINDOW)) WINDOWPORTION();
        make_portion();
        click_point(2, 3);
        ASSERT_EQ(s.ISHOTCUR, 2);
        ASSERT_TRUE(t::window_open(child_windows.IWINSHOT));
        const float pick_time = 30.0f * s.GRMSHOTREC.DT + s.GRMSHOTREC.DELAY;
        if (c.picked) {
            s.GRMSHOTREC.IBPICK.assign(s.GRMSHOTREC.IBPICK.size(), 0);
            s.GRMSHOTREC.IBPICK[2] = 30;
            s.GRMSHOTREC.LPICKS = true;
            s.GRMSHOTREC.LPICKSAVED = false;
        }
        const int portion = s.IPORTWINDOW;
        switch (c.leave) {
        case Leave::NextShotThenPortionOk:
            click_point(1, 2);
            EXPECT_EQ(s.PORTIONPF.SHOTS[1].LUNCHANGED, !c.picked);
            EXPECT_EQ(s.PORTIONPF.LSAVED, !c.picked);
            command(1, portion);
            break;
        case Leave::PairSegmentClick: {
            const TDSEGMENT& seg = results.SEGS[0];
            const int x = wx(seg.XPOS[1], tdaxes[0]), y = wy(seg.TDEP[1], tdaxes[0]);
            clock += 100;
            move(x, y, clock);
            ASSERT_EQ(s.IPAIRHIT, 1);
            press(x, y, 1, clock + 10);
            release(x, y, 1, clock + 20);
            EXPECT_EQ(s.IPAIRSHOWN, 1);
            break;
        }
        case Leave::PortionOk: command(1, portion); break;
        case Leave::ShotCloseBoxThenPortionOk:
            send(MSG_CLOSE_REQUEST, child_windows.IWINSHOT, 0, 0);
            EXPECT_FALSE(t::window_open(child_windows.IWINSHOT));
            EXPECT_TRUE(s.PORTIONPF.SHOTS[1].LUNCHANGED);
            command(1, portion);
            break;
        case Leave::ShotOk:
            command(1, child_windows.IWINSHOT);
            EXPECT_TRUE(s.PORTIONPF.SHOTS[1].LUNCHANGED);
            EXPECT_TRUE(s.PORTIONPF.LSAVED);
            command(1, portion);
            break;
        }
        EXPECT_FALSE(t::window_open(child_windows.IWINSHOT));
        EXPECT_FALSE(t::window_open(s.IPORTWINDOW));
        if (!c.picked) {
            EXPECT_EQ(image_of(pf), spread);
            EXPECT_TRUE(s.LNOCHANGE);
            EXPECT_FALSE(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled);
            continue;
        }
        // The changed shot replaced spread shot 2: the geophone at 20 m lost
        // its pick, trace 3 at 10 m gained one ahead of the geophones no
        // trace reaches, which keep their times and layers.
        const SHOTTIMES& changed = pf.SHOTS[1];
        ASSERT_EQ(changed.NGEO, 4);
        EXPECT_EQ(changed.OFFSETS[0], 10.0f);
        EXPECT_FLOAT_EQ(changed.TRTIMES[0], pick_time);
        EXPECT_EQ(changed.ILAYER[0], 0);
        for (int g = 1; g < 4; ++g) {
            EXPECT_EQ(changed.OFFSETS[g], 20.0f * (g + 1));
            EXPECT_EQ(changed.TRTIMES[g], 2.0f * (g + 1) + 20.0f);
            EXPECT_EQ(changed.ILAYER[g], 1);
        }
        EXPECT_EQ(pf.SHOTS[0].TRTIMES, spread.times[0]);
        EXPECT_FALSE(pf.LSAVED);
        EXPECT_FALSE(s.LNOCHANGE);
        EXPECT_TRUE(t::menu_item_state(0, tv::kCmdGrmRefresh).enabled);
        // The next case starts from the spread as it was.
        pf.SHOTS[1] = second;
    }
}

}  // namespace
