// The shot window's processing commands driven through the program's
// messages on a field shot: the Process menu, Reverse Trace Polarities and
// Shift Data of the Edit menu, and the trace popup's commands.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "dialogs/simple_dialogs.h"
#include "resources/command_ids.h"
#include "shotwindow/trace_processing.h"
#include "tests/shell/shot_window_fixture.h"

namespace {

namespace t = tv::testing;
using namespace tv;
using tv::test::ShotWindowTest;

// Posts the shot window's commands as messages and compares the global shot_record afterwards with
// a prediction: either the same operation called directly on a copy, or arithmetic on a snapshot
// taken before. The snapshots lay the traces end to end, so trace j starts at index (j - 1) *
// NSAMP, and they are compared bit for bit where a result must be exact. Picks, the saved flag and
// the log of modal boxes are checked alongside the samples. Each test opens the shot window first,
// and the trace-processing state is reset after each test.
std::vector<float> samples_of(const SHOTREC& sr) {
    std::vector<float> s;
    for (int j = 1; j <= sr.NTRACE; ++j) {
        const float* c = sr.TRACES.column(j);
        s.insert(s.end(), c, c + sr.NSAMP);
    }
    return s;
}

// The size test comes first so that memcmp cannot run past the shorter vector. Comparing bytes is
// stricter than comparing floats: 0.0 and -0.0 count as different, and a NaN equals itself.
bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class ProcessingCommands : public ShotWindowTest {
protected:
    void TearDown() override {
        // Reset here because this state lives outside the fixture object and would otherwise carry
        // over into the next test.
        reset_trace_processing_state();
        ShotWindowTest::TearDown();
    }
};

TEST_F(ProcessingCommands, EachProcessCommandGivesTheOperationsSamplesAndKeepsPicksAndFlags) {
    TV_SHOT_WINDOW_OPEN();
    struct Case {
        int id;
        std::function<void(SHOTREC&)> op;
    };
    const Case cases[] = {
        {tv::kCmdDifferentiate, [](SHOTREC& s) { differentiate_traces(s); }},
        {tv::kCmdIntegrate, [](SHOTREC& s) { integrate_traces(s); }},
        {tv::kCmdDetrend, [](SHOTREC& s) { detrend_traces(s); }},
        {tv::kCmdRemoveDcLevel, [](SHOTREC& s) { remove_dc_level(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Copied inside the loop because the record is not restored between cases: Integrate works
        // on the samples Differentiate left, and so on. The copy must own its samples, or the
        // direct call below would change shot_record as well.
        SHOTREC expected = shot_record;
        c.op(expected);
        const std::vector<int> picks(shot_record.IBPICK.begin(), shot_record.IBPICK.end());
        const float delay = shot_record.DELAY;
        t::start_journal(shot_window());
        ASSERT_TRUE(shot_command(c.id));
        EXPECT_TRUE(same_bits(samples_of(shot_record), samples_of(expected)));
        EXPECT_EQ(shot_record.TRACEMAX, expected.TRACEMAX);
        EXPECT_TRUE(std::equal(picks.begin(), picks.end(), shot_record.IBPICK.begin()));
        EXPECT_EQ(shot_record.DELAY, delay);
        // These four commands leave the picks marked as saved, whereas Reverse, Shift Data and the
        // popup commands below clear the flag.
        EXPECT_TRUE(shot_record.LPICKSAVED);
        // The full redraw starts a new picture.
        bool cleared = false;
        // The journal was started just before the command, so a "clear" found here does not come
        // from an earlier drawing.
        for (const t::DrawPrimitive& p : t::journal(shot_window())) cleared |= p.kind == "clear";
        EXPECT_TRUE(cleared);
        t::stop_journal(shot_window());
    }
    EXPECT_EQ(t::modal_log().size(), 0u) << "the commands say nothing";
}

TEST_F(ProcessingCommands, ProcessCommandsWithoutTracesDoNothingAndSayNothing) {
    TV_SHOT_WINDOW_OPEN();
    shot_command(2);  // Cancel: the window closes and the record goes
    ASSERT_FALSE(shot_record.LARRAYS);
    // Counted after the window has closed, so that a box shown while closing is not charged to the
    // commands below.
    const std::size_t boxes = t::modal_log().size();
    for (int id :
         {tv::kCmdDifferentiate, tv::kCmdIntegrate, tv::kCmdDetrend, tv::kCmdRemoveDcLevel})
        command(id);
    EXPECT_EQ(t::modal_log().size(), boxes);
    EXPECT_FALSE(shot_record.LARRAYS);
}

TEST_F(ProcessingCommands, ReverseTwiceRestoresTheSamplesExactly) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<float> original = samples_of(shot_record);
    shot_command(tv::kCmdReversePolarities);
    const std::vector<float> once = samples_of(shot_record);
    ASSERT_EQ(once.size(), original.size());
    // A sample of every 997th value is enough here, since the check after the second reversal
    // covers them all. Subtracting from zero changes the sign without rounding, which is why a
    // second pass can give back the same bits.
    for (std::size_t i = 0; i < once.size(); i += 997) EXPECT_EQ(once[i], 0.0f - original[i]);
    EXPECT_FALSE(shot_record.LPICKSAVED);
    shot_command(tv::kCmdReversePolarities);
    EXPECT_TRUE(same_bits(samples_of(shot_record), original));
}

TEST_F(ProcessingCommands, ReverseAndShiftActOnlyWhenTheMessageCameFromTheShotWindow) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<float> original = samples_of(shot_record);
    const std::size_t boxes = t::modal_log().size();
    pick_file.LASSIGNED = true;
    pick_file.LRECIP = true;
    for (int id : {tv::kCmdReversePolarities, tv::kCmdShiftData})
        command(id);  // as from the main window
    EXPECT_TRUE(same_bits(samples_of(shot_record), original));
    EXPECT_EQ(shot_record.IBPICK[0], pick_of(1));
    EXPECT_TRUE(shot_record.LPICKSAVED);
    EXPECT_EQ(t::modal_log().size(), boxes);

    // From the shot window Shift Data moves each trace to its pick.
    SHOTREC expected = shot_record;
    shift_data_to_picks(expected, pick_file);
    // The direct call above was handed the real pick_file, so both flags are set again. Otherwise
    // the last two checks could pass because of that call and not because of the command.
    pick_file.LASSIGNED = true;
    pick_file.LRECIP = true;
    shot_command(tv::kCmdShiftData);
    EXPECT_TRUE(same_bits(samples_of(shot_record), samples_of(expected)));
    const float* trace3 = shot_record.TRACES.column(3);
    const int ns = shot_record.NSAMP;
    // Trace 3 starts at index 2 * ns, and the sample at its pick becomes its first: with a pick of
    // 40, sample 0 takes the old sample 40. The end of the trace, left without data, is filled
    // with zeros.
    EXPECT_EQ(trace3[0], original[static_cast<std::size_t>(2 * ns + pick_of(3))]);
    EXPECT_EQ(trace3[ns - 1], 0.0f);
    for (int j = 1; j <= shot_record.NTRACE; ++j) EXPECT_EQ(shot_record.IBPICK[j - 1], 0) << j;
    EXPECT_FALSE(shot_record.LPICKS);
    EXPECT_FALSE(shot_record.LPICKSAVED);
    EXPECT_FALSE(pick_file.LASSIGNED);
    EXPECT_FALSE(pick_file.LRECIP);
}

TEST_F(ProcessingCommands, PopupKillAndFlipActOnTheirTraceOnly) {
    TV_SHOT_WINDOW_OPEN();
    const std::vector<float> original = samples_of(shot_record);
    const int ns = shot_record.NSAMP;
    // Kill Trace: the pick goes and the marks are drawn in exclusive-or.
    t::start_journal(shot_window());
    popup(6, tv::kCmdKillTrace);
    // Traces count from 1 and IBPICK from 0, so trace 6 is entry 5. Its neighbour in entry 4 must
    // keep its pick, and LPICKS stays true because other picks remain.
    EXPECT_EQ(shot_record.IBPICK[5], 0);
    EXPECT_EQ(shot_record.IBPICK[4], pick_of(5));
    EXPECT_TRUE(shot_record.LPICKS);
    EXPECT_FALSE(shot_record.LPICKSAVED);
    bool xor_drawn = false;
    for (const t::DrawPrimitive& p : t::journal(shot_window())) xor_drawn |= p.mode == 1;
    EXPECT_TRUE(xor_drawn);
    t::stop_journal(shot_window());
    EXPECT_TRUE(same_bits(samples_of(shot_record), original));

    // Flip Trace: trace 9 only.
    popup(9, tv::kCmdFlipTrace);
    const std::vector<float> flipped = samples_of(shot_record);
    for (std::size_t i = 0; i < flipped.size(); ++i) {
        // Integer division turns the flat index into a trace index from 0, so 8 * ns up to 9 * ns
        // - 1 is trace 9.
        const bool on_trace = i / static_cast<std::size_t>(ns) == 8;
        if (flipped[i] != (on_trace ? 0.0f - original[i] : original[i])) {
            ADD_FAILURE() << "sample " << i;
            // One wrong sample fails the test; stopping here avoids a report for each sample after
            // it.
            break;
        }
    }
}

TEST_F(ProcessingCommands, SetShotDelayPutsThePickAtTheTimeEnteredAndCancelChangesNothing) {
    TV_SHOT_WINDOW_OPEN();
    shot_record.DT = 0.25f;
    shot_record.IBPICK[3] = 100;
    shot_record.IBPICK[10] = 0;
    const float delay = shot_record.DELAY;
    // Cancel: nothing changes, the offered time is the remembered one (0).
    t::answer_dialog(kRealQuestionDialog, 2, [] {
        EXPECT_EQ(t::dialog_field(kRealQuestionDialog, kPromptField).text, kFirstBreakPrompt);
    });
    popup(4, tv::kCmdShotDelayFromBreak);
    EXPECT_EQ(shot_record.DELAY, delay);
    EXPECT_TRUE(shot_record.LPICKSAVED);
    struct Case {
        int trace;
        float entered, want_delay;
    };
    // The delay becomes the time entered less the pick's own time. Trace 4 has its pick at 100
    // samples of 0.25, which is 25, so 30 gives 5; trace 11 has pick 0, so 30 stays 30.
    for (const Case& c : {Case{4, 30.0f, 5.0f}, Case{11, 30.0f, 30.0f}}) {
        SCOPED_TRACE(c.trace);
        // Read before the dialog opens, because accepting it replaces the remembered time: the
        // second round must be offered the 30 entered in the first.
        const float offered = remembered_first_break();
        t::answer_dialog(kRealQuestionDialog, 1, [&] {
            float shown = -1.0f;
            WDialogGetReal(kRealValueField, shown);
            EXPECT_FLOAT_EQ(shown, offered);
            WDialogPutReal(kRealValueField, c.entered);
        });
        popup(c.trace, tv::kCmdShotDelayFromBreak);
        EXPECT_FLOAT_EQ(shot_record.DELAY, c.want_delay);
        EXPECT_FLOAT_EQ(remembered_first_break(), c.entered);
        EXPECT_FALSE(shot_record.LPICKSAVED);
    }
}

}  // namespace
