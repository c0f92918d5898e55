// Save Traces of the shot-record window, and what the spread holds after it:
// the trace file and the spread's shot agree about which pick belongs to
// which trace however the window is left afterwards, for each kind of trace
// file the command writes; and the records of a SEG-Y file whose records
// differ in length, walked with Next and Previous Shot and taken by Create
// Spread and Append.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/simple_dialogs.h"
#include "dialogs/trace_edit_dialogs.h"
#include "formats/import.h"
#include "formats/seg2.h"
#include "resources/command_ids.h"
#include "storage/trace_file.h"
#include "tests/formats/import_fixture.h"
#include "tests/formats/segy_fixtures.h"
#include "tests/shell/save_traces_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kTraces = 6;
constexpr int kSamples = 200;
constexpr float kInterval = 0.5f;

// The sample where a trace's samples first reach the step, 0 when they never do.
int step_of(const SHOTREC& sr, int j) {
    for (int s = 1; s <= sr.NSAMP; ++s)
        if (sr.TRACES(s, j) > 50.0f) return s;
    return 0;
}

using Kind = TraceFileKind;

class ShotWindowSaveTraces : public SaveTracesTest {
protected:
    std::string file;

    // A spread of one shot whose trace file (of `kind`) holds six traces,
    // geophones every 2 m from 0, each picked at its break (sample 20 + j).
    void make_shot(Kind kind) {
        SHOTREC sr = import_record(kTraces, kSamples, kInterval, 0.0f, 2.0f);
        sr.SRNAME = "shot";
        for (int j = 1; j <= kTraces; ++j) sr.IBPICK[j - 1] = step_of(sr, j);
        int status = 0;
        pick_file = PICKFILE{};
        pick_file.PFNAME = "saved";
        pick_file.NSHOTS = 1;
        pick_file.GEOSPACE = 2.0f;
        pick_file.SHOTS.resize(1);
        pick_file.CALCFLAG.assign(1, Logical(false));
        SHOTTIMES& shot = pick_file.SHOTS[0];
        ASSERT_EQ(SRTOTT(sr, shot), 0);
        switch (kind) {
            case Kind::seg2:
                file = work + "/shot.sg2";
                ASSERT_EQ(SEG2OUT(sr, file), 0);
                break;
            case Kind::segy:
                file = work + "/shot.sgy";
                SEGYOUT(sr, file, status, {.format = 5, .ebcdic = false, .big_endian = false});
                ASSERT_EQ(status, 0);
                shot.IRECORD = 1;
                break;
            case Kind::sdv: {
                file = work + "/shot.sdv";
                AXISREC axes{};
                TRPARMS parms{};
                BIOSNDRV(sr, axes, parms, "SAVE", file, status);
                ASSERT_EQ(status, 0);
                break;
            }
            default: FAIL() << "no trace file of this kind is written here";
        }
        DEALLOCSR(sr, status);
        shot.IFILEKIND = kind;
        shot.SRFILE = file;
        shot.IMPCHOICE = 1;
        shot.DELAY = 1.0e10f;
        pick_file.LSAVED = true;
        loop_state.LLOADED = true;
    }

    // The record in the trace file, read as the program reads it.
    SHOTREC read_back(Kind kind) const {
        return read_trace_file(file, kind);
    }
};

// Save Traces writes the record as shown, traces and picks, into the shot's
// own file; the shot of the spread then holds those picks on those traces,
// so that leaving the window by Cancel or by the close box's No discards
// nothing the file does not also say, and the shot opened again shows each
// trace with its own pick.
TEST_F(ShotWindowSaveTraces, TheSpreadHoldsWhatWasSavedHoweverTheWindowIsLeft) {
    struct Edit {
        const char* what;
        std::function<void()> run;
        int traces;  // left in the record
    };
    const Edit edits[] = {
        {"Flip Shot", [] { shot_command(kCmdFlipShot); }, kTraces},
        {"Remove Traces of trace 2", [] { remove_trace(2); }, kTraces - 1},
        {"a pick moved on trace 3",
         [] {
             tv::shot_window.cursor.trace = 3;
             tv::shot_window.cursor.sample = 150;
             key(' ');
         },
         kTraces},
    };
    struct Way {
        const char* what;
        bool close_box;
    };
    const Way ways[] = {{"Cancel", false}, {"the close box's No", true}};
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::seg2, "SEG-2"}, {Kind::segy, "SEG-Y with kept headers"}, {Kind::sdv, "SDV"}};
    for (const auto& [kind, kind_name] : kinds)
        for (const Edit& edit : edits)
            for (const Way& way : ways) [&] {
                SCOPED_TRACE(std::string(kind_name) + ", " + edit.what + ", then " + way.what);
                TearDown();
                SetUp();
                make_shot(kind);
                command(kCmdPickBreaks);
                ASSERT_TRUE(window_open(child_windows.IWINSHOT));
                ASSERT_EQ(shot_record.NTRACE, kTraces);
                edit.run();
                ASSERT_EQ(shot_record.NTRACE, edit.traces);
                ASSERT_FALSE(shot_record.LPICKSAVED);
                // What the window shows as it is saved: per trace its
                // position, its break in the samples and its pick.
                std::vector<float> positions;
                std::vector<int> steps, picks;
                for (int j = 1; j <= edit.traces; ++j) {
                    positions.push_back(shot_record.GEOLOC[j - 1]);
                    steps.push_back(step_of(shot_record, j));
                    picks.push_back(shot_record.IBPICK[j - 1]);
                }
                const std::size_t before = t::modal_log().size();
                if (kind != Kind::sdv) t::answer_message_box(MB_RESULT_OK);  // replace the file
                ASSERT_TRUE(shot_command(kCmdSaveTraces));
                EXPECT_EQ(t::pending_responders(), 0);
                EXPECT_FALSE(pick_file.LSAVED);  // the shot took the saved picks

                t::answer_message_box(way.close_box ? MB_RESULT_NO : MB_RESULT_OK);
                if (way.close_box) {
                    t::press_close_box(shot_window());
                    ASSERT_TRUE(settle());
                } else {
                    ASSERT_TRUE(shot_command(2));
                }
                EXPECT_EQ(t::drop_responders(), 1) << "nothing is left to send or to discard";
                ASSERT_FALSE(window_open(child_windows.IWINSHOT));
                for (const std::string& text : messages_since(before)) {
                    EXPECT_NE(text, kPicksDiscarded);
                    EXPECT_NE(text, kSavePicksQuestion);
                }

                // The file holds the record as saved.
                SHOTREC back = read_back(kind);
                ASSERT_EQ(back.NTRACE, edit.traces);
                for (int j = 1; j <= edit.traces; ++j)
                    EXPECT_EQ(step_of(back, j), steps[j - 1]) << "file trace " << j;

                // The spread's shot: a geophone at each position saved, with
                // the time of the pick saved on its trace.
                const SHOTTIMES& shot = pick_file.SHOTS[0];
                ASSERT_EQ(shot.NGEO, edit.traces);
                for (int g = 0; g < shot.NGEO; ++g) {
                    EXPECT_EQ(shot.OFFSETS[g], positions[g]) << "geophone " << g + 1;
                    EXPECT_FLOAT_EQ(shot.TRTIMES[g], static_cast<float>(picks[g]) * kInterval)
                        << "geophone " << g + 1;
                }

                // Opened again, each trace shows the pick saved with it.
                command(kCmdPickBreaks);
                ASSERT_TRUE(window_open(child_windows.IWINSHOT));
                ASSERT_EQ(shot_record.NTRACE, edit.traces);
                for (int j = 1; j <= edit.traces; ++j) {
                    SCOPED_TRACE("trace " + std::to_string(j));
                    EXPECT_EQ(step_of(shot_record, j), steps[j - 1]);
                    EXPECT_EQ(shot_record.GEOLOC[j - 1], positions[j - 1]);
                    EXPECT_EQ(shot_record.IBPICK[j - 1], picks[j - 1]);
                }
                ASSERT_TRUE(shot_command(2));
                int ignored = 0;
                DEALLOCSR(back, ignored);
            }();
}

// A Save Traces that writes nothing (the replace question answered No, a
// record of a format that cannot be written) sends nothing either: Cancel
// then discards the window's changes as it always did.
TEST_F(ShotWindowSaveTraces, ASaveThatWritesNothingLeavesTheSpreadAlone) {
    make_shot(Kind::seg2);
    command(kCmdPickBreaks);
    ASSERT_TRUE(window_open(child_windows.IWINSHOT));
    shot_command(kCmdFlipShot);
    const std::string bytes_before = read_file_bytes(file);
    const SHOTTIMES kept = pick_file.SHOTS[0];
    t::answer_message_box(MB_RESULT_NO);  // do not replace the file
    ASSERT_TRUE(shot_command(kCmdSaveTraces));
    EXPECT_TRUE(read_file_bytes(file) == bytes_before) << "the file was written";
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_FALSE(shot_record.LPICKSAVED);
    const std::size_t before = t::modal_log().size();
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(shot_command(2));
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(messages_since(before), std::vector<std::string>{std::string(kPicksDiscarded)});
    EXPECT_EQ(pick_file.SHOTS[0].TRTIMES, kept.TRTIMES);
    EXPECT_EQ(pick_file.SHOTS[0].MapLoc, kept.MapLoc);
}

// ---------------------------------------------------------------- SEG-Y records of unequal length

// One SEG-Y file of three records of four traces: the records' sample
// counts and intervals as given, each sample of file trace j holding j + s / 1024.
std::string unequal_records(const std::string& path, const std::vector<int>& lengths,
                            const std::vector<int>& intervals_us) {
    SegyBuilder f(5, true, lengths[0], 4, 0, intervals_us[0], 12);
    for (int r = 0; r < 3; ++r)
        for (int i = 1; i <= 4; ++i) {
            const int j = 4 * r + i;
            f.resize_trace(j, lengths[static_cast<std::size_t>(r)]);
            f.tr16(j, 117, intervals_us[static_cast<std::size_t>(r)]);
            f.tr32(j, 81, i);  // receivers at 1 to 4
        }
    const std::string bytes = f.bytes();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Whether the record holds file traces from `first` on, each of `ns` samples.
void expect_file_traces(const SHOTREC& sr, int first, int ns, float dt) {
    ASSERT_EQ(sr.NTRACE, 4);
    ASSERT_EQ(sr.NSAMP, ns);
    EXPECT_FLOAT_EQ(sr.DT, dt);
    for (int i = 1; i <= 4; ++i)
        for (int s : {1, ns}) {
            const int j = first + i - 1;
            EXPECT_EQ(sr.TRACES(s, i), static_cast<float>(j + s / 1024.0)) << "file trace " << j;
        }
}

struct Unequal {
    const char* what;
    std::vector<int> lengths, intervals_us;
};
const Unequal kUnequal[] = {
    {"the last record shorter", {40, 40, 24}, {4000, 4000, 4000}},
    {"the first record shorter", {24, 40, 40}, {4000, 4000, 4000}},
    {"the middle record at another interval", {40, 40, 40}, {4000, 2000, 4000}},
    {"each record of its own length and interval", {40, 64, 24}, {4000, 2000, 1000}},
};

// Three shots of the spread on the three records of one file: Next Shot and
// Previous Shot show each record with its own samples, and nothing is refused.
TEST_F(ShotWindowSaveTraces, NextAndPreviousShotWalkRecordsOfUnequalLength) {
    for (const Unequal& c : kUnequal) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        file = unequal_records(work + "/records.sgy", c.lengths, c.intervals_us);
        pick_file = PICKFILE{};
        pick_file.NSHOTS = 3;
        pick_file.GEOSPACE = 1.0f;
        pick_file.SHOTS.resize(3);
        pick_file.CALCFLAG.assign(3, Logical(false));
        for (int s = 1; s <= 3; ++s) {
            SHOTTIMES& shot = pick_file.SHOTS[s - 1];
            shot.SRFILE = file;
            shot.IFILEKIND = tv::TraceFileKind::segy;
            shot.IMPCHOICE = 1;
            shot.IRECORD = s;
            shot.DELAY = 1.0e10f;
        }
        pick_file.LSAVED = true;
        loop_state.LLOADED = true;
        const std::size_t before = t::modal_log().size();
        answer_ok_until_dropped();  // a refusal is counted below
        command(kCmdPickBreaks);
        ASSERT_TRUE(window_open(child_windows.IWINSHOT));
        for (int s : {1, 2, 3, 2, 1, 2, 3}) {
            SCOPED_TRACE("shot " + std::to_string(s));
            if (s != current_shot) shot_command(s > current_shot ? kCmdNextShot : kCmdPreviousShot);
            ASSERT_EQ(current_shot, s);
            const auto r = static_cast<std::size_t>(s - 1);
            expect_file_traces(shot_record, 4 * (s - 1) + 1, c.lengths[r],
                               static_cast<float>(c.intervals_us[r]) / 1000.0f);
        }
        t::drop_responders();
        EXPECT_TRUE(messages_since(before).empty());
        ASSERT_TRUE(shot_command(2));
    }();
}

// Create Spread offers each file's three records and takes the one chosen,
// the third too; Append takes another record of the same file; Save Traces
// refuses a record of such a file, which a count from the first record's
// length took for a file of one record.
TEST_F(ShotWindowSaveTraces, CreateSpreadAppendAndSaveTracesCountRecordsOfUnequalLength) {
    for (const Unequal& c : kUnequal) [&] {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string a = unequal_records(work + "/a.sgy", c.lengths, c.intervals_us);
        const std::string b = unequal_records(work + "/b.sgy", c.lengths, c.intervals_us);
        std::vector<std::string> prompts;
        auto choose = [&prompts](int record) {
            t::respond([&prompts, record](const t::ModalRequest& q) {
                EXPECT_EQ(q.kind, t::ModalRequest::Kind::Dialog);
                EXPECT_EQ(q.dialog, kIntegerQuestionDialog);
                std::string prompt;
                WDialogGetString(kPromptField, prompt);
                prompts.push_back(prompt);
                WDialogPutInteger(kIntegerValueField, record);
                t::ModalAnswer answer;
                answer.button = 1;
                return answer;
            });
        };
        const std::size_t before = t::modal_log().size();
        t::answer_dialog(kImportFormatDialog, 1);
        t::answer_files({a, b});
        for (int k = 0; k < 2; ++k) choose(3);  // once a file, for both passes
        t::answer_message_box(MB_RESULT_OK);    // the summary of the picking, if any
        ASSERT_TRUE(command(kCmdCreateSpread));
        t::drop_responders();
        ASSERT_EQ(pick_file.NSHOTS, 2);
        EXPECT_EQ(prompts, std::vector<std::string>(2, "Record sequence number to read (1:     3):"));
        for (const std::string& text : messages_since(before))
            EXPECT_EQ(text.find("SELECTED RECORD"), std::string::npos) << text;
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(pick_file.SHOTS[s].IRECORD, 3);
            EXPECT_EQ(pick_file.SHOTS[s].NGEO, 4);
        }

        prompts.clear();
        t::answer_dialog(kImportFormatDialog, 1);
        t::answer_files({a});
        choose(2);
        t::answer_message_box(MB_RESULT_OK);
        ASSERT_TRUE(command(kCmdAppendData));
        t::drop_responders();
        ASSERT_EQ(pick_file.NSHOTS, 3);
        EXPECT_EQ(pick_file.SHOTS[2].IRECORD, 2);

        // Each shot opened shows its own record.
        command(kCmdPickBreaks);
        ASSERT_TRUE(window_open(child_windows.IWINSHOT));
        const int first_trace[] = {9, 9, 5};
        const int record_of[] = {3, 3, 2};
        for (int s = 1; s <= 3; ++s) {
            SCOPED_TRACE("shot " + std::to_string(s));
            if (s > 1) shot_command(kCmdNextShot);
            ASSERT_EQ(current_shot, s);
            const auto r = static_cast<std::size_t>(record_of[s - 1] - 1);
            expect_file_traces(shot_record, first_trace[s - 1], c.lengths[r],
                               static_cast<float>(c.intervals_us[r]) / 1000.0f);
        }
        ASSERT_TRUE(shot_command(2));
    }();

    // A shot on record 1 of a file whose later records are much shorter: the
    // file is not one record, and Save Traces leaves it whole.
    TearDown();
    SetUp();
    file = unequal_records(work + "/short.sgy", {200, 4, 4}, {4000, 4000, 4000});
    pick_file = PICKFILE{};
    pick_file.NSHOTS = 1;
    pick_file.GEOSPACE = 1.0f;
    pick_file.SHOTS.resize(1);
    pick_file.CALCFLAG.assign(1, Logical(false));
    pick_file.SHOTS[0].SRFILE = file;
    pick_file.SHOTS[0].IFILEKIND = tv::TraceFileKind::segy;
    pick_file.SHOTS[0].IMPCHOICE = 1;
    pick_file.SHOTS[0].IRECORD = 1;
    pick_file.SHOTS[0].DELAY = 1.0e10f;
    loop_state.LLOADED = true;
    command(kCmdPickBreaks);
    ASSERT_TRUE(window_open(child_windows.IWINSHOT));
    const std::string original = read_file_bytes(file);
    const std::size_t before = t::modal_log().size();
    t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(shot_command(kCmdSaveTraces));
    t::drop_responders();
    EXPECT_EQ(messages_since(before),
              std::vector<std::string>{"Record is part of a multi-record SEG-Y file; use Export"});
    EXPECT_TRUE(read_file_bytes(file) == original) << "the file was written";
    ASSERT_TRUE(shot_command(2));
}

}  // namespace
}  // namespace tv::test
