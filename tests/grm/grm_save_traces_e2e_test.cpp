// Save Traces of the GRM window's shot-record window, through the running
// program: GRM Interpretation from the main window's menu, clicks down to a
// shot's traces, a pick with the space key, then Save Traces of that
// window's menu. It asks every question the main window's Save Traces asks
// before a byte is written: whether to replace the trace file, whether to
// write the values the spread holds otherwise than the file (earth A's shot
// and geophone positions, which its made-up trace files do not hold), and,
// where another program has written the file since the traces were shown,
// whether to replace what that program wrote. No or Cancel leaves the file
// as it was; No to the spread's values writes the pick alone.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shotwindow/shot_window.h"
#include "tests/common/trace_file_readers.h"
#include "tests/grm/grm_program_fixture.h"
#include "tests/shell/save_traces_answers.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
namespace fs = std::filesystem;

using GrmSaveTraces = GrmProgramTest;

std::string keyword_of(const std::string& s) { return s.substr(0, s.find(' ')); }

// The trace strings of a SEG-2 file, trace by trace, the pick's left out
// (or only the keywords in `only`, when given).
std::vector<std::vector<std::string>> trace_strings(const std::string& bytes,
                                                    const std::vector<std::string>& only = {}) {
    Seg2File f;
    std::string error;
    EXPECT_TRUE(decode_seg2(bytes, f, error)) << error;
    std::vector<std::vector<std::string>> out;
    for (const Seg2DecodedTrace& tr : f.traces) {
        out.emplace_back();
        for (const std::string& s : tr.strings) {
            const std::string k = keyword_of(s);
            if (k == "FIRST_BREAK_(SECONDS)") continue;
            if (only.empty() || std::find(only.begin(), only.end(), k) != only.end()) out.back().push_back(s);
        }
    }
    return out;
}

// A trace file of another program for a shot of earth A: the spread's
// geophones 5 m apart, every receiver and the source 7.5 m high (the spread holds
// them at 0), sampled every `dt` ms.
void write_trace_file(const std::string& path, float dt) {
    SHOTREC sr = sine_record(41, 200, dt, 5.0f);
    sr.SHOTELEV = 7.5f;
    for (int j = 0; j < sr.NTRACE; ++j) sr.GEOELE[static_cast<std::size_t>(j)] = 7.5f;
    ASSERT_EQ(SEG2OUT(sr, path), 0);
    int status = 0;
    DEALLOCSR(sr, status);
}

TEST_F(GrmSaveTraces, AsksEveryQuestionOfTheMainWindowsSaveTraces) {
    struct Case {
        const char* what;
        bool changed;  // another program writes the file after the traces are shown
        std::map<Asked, int> answers;
        std::vector<Asked> questions;
        enum { untouched, picks_alone, spread_values } file;
    };
    const Case cases[] = {
        {"No to the spread's values", false, {{Asked::project, MB_RESULT_NO}},
         {Asked::replace, Asked::project}, Case::picks_alone},
        {"the default to the spread's values", false, {{Asked::project, kDefaultAnswer}},
         {Asked::replace, Asked::project}, Case::picks_alone},
        {"Cancel to the spread's values", false, {{Asked::project, MB_RESULT_CANCEL}},
         {Asked::replace, Asked::project}, Case::untouched},
        {"Yes to the spread's values", false, {{Asked::project, MB_RESULT_OK}},
         {Asked::replace, Asked::project}, Case::spread_values},
        {"No to replacing the file", false, {{Asked::replace, MB_RESULT_NO}},
         {Asked::replace}, Case::untouched},
        {"the file written by another program, No", true, {{Asked::changed, MB_RESULT_NO}},
         {Asked::changed}, Case::untouched},
        {"the file written by another program, Yes", true,
         {{Asked::changed, MB_RESULT_OK}, {Asked::project, MB_RESULT_NO}},
         {Asked::changed, Asked::project}, Case::picks_alone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        open_grm_spread("saved");
        for (SHOTTIMES& shot : pick_file.SHOTS) {
            shot.IFILEKIND = tv::TraceFileKind::seg2;
            write_trace_file(shot.SRFILE, 0.25f);
        }
        answer_grm_start();
        GrmState& s = grm_state();
        std::string file, before, theirs;  // as read, as Save Traces finds it
        std::vector<t::ModalRequest> requests;
        std::size_t log_from = 0;
        const int trace = 5;
        int picked = 0;
        run_grm_steps({
            [&] { open_pair_window(); },
            [&] { open_portion_window(); },
            [&] { show_portion_traces(); },
            [&] {
                ASSERT_TRUE(window_open(child_windows.IWINSHOT)) << "the traces were not shown";
                ASSERT_GT(s.ISHOTCUR, 0);
                file = s.PORTIONPF.SHOTS[static_cast<std::size_t>(s.ISHOTCUR - 1)].SRFILE;
                before = file_text(file);
                picked = s.GRMSHOTREC.IBPICK[trace - 1] == 90 ? 100 : 90;
                tv::shot_window.cursor.trace = trace;
                tv::shot_window.cursor.sample = picked;
                t::post_message(MSG_KEY_DOWN, child_windows.IWINSHOT, ' ');
            },
            [&] {
                ASSERT_EQ(s.GRMSHOTREC.IBPICK[trace - 1], picked);
                if (c.changed) {
                    // Another program's record, its time a little after the
                    // read.
                    write_trace_file(file, 0.5f);
                    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
                }
                theirs = file_text(file);
                log_from = t::modal_log().size();
                answer_by_kind(c.answers);
                t::post_message(MSG_MENU, child_windows.IWINSHOT, kCmdSaveTraces);
            },
            [&] {
                t::drop_responders();
                requests.assign(t::modal_log().begin() + static_cast<std::ptrdiff_t>(log_from), t::modal_log().end());
                // Close, leaving without a composite section and with the
                // changed data.
                t::answer_dialog(182, 1);
                t::answer_dialog(182, 1);
                t::post_message(MSG_MENU, 0, 1);
            },
        });
        std::vector<Asked> questions;
        for (const t::ModalRequest& r : requests) {
            questions.push_back(asked(r.text));
            EXPECT_NE(r.text.find(file), std::string::npos) << "the file not named: " << r.text;
            if (asked(r.text) == Asked::changed || asked(r.text) == Asked::project) {
                EXPECT_EQ(r.default_button, 2) << "No is the default: " << r.text;
            }
        }
        EXPECT_EQ(questions, c.questions);
        const std::string written = file_text(file);
        switch (c.file) {
            case Case::untouched: EXPECT_TRUE(written == theirs) << "the file was written"; break;
            case Case::picks_alone: {
                EXPECT_EQ(trace_strings(written), trace_strings(before));
                SHOTREC back;
                ASSERT_EQ(SEG2IN(back, file), 0);
                EXPECT_EQ(back.IBPICK[trace - 1], picked);
                break;
            }
            case Case::spread_values: {
                SHOTREC back;
                ASSERT_EQ(SEG2IN(back, file), 0);
                EXPECT_EQ(back.IBPICK[trace - 1], picked);
                // The spread's elevations, 0, in place of the file's 7.5 m.
                Seg2File f;
                std::string error;
                ASSERT_TRUE(decode_seg2(written, f, error)) << error;
                for (const Seg2DecodedTrace& tr : f.traces) {
                    std::vector<double> receiver, source;
                    ASSERT_TRUE(tr.numbers("RECEIVER_LOCATION", receiver));
                    ASSERT_TRUE(tr.numbers("SOURCE_LOCATION", source));
                    ASSERT_GE(receiver.size(), 3u);
                    ASSERT_GE(source.size(), 3u);
                    EXPECT_EQ(receiver[2], 0.0);
                    EXPECT_EQ(source[2], 0.0);
                }
                break;
            }
        }
    }
}

}  // namespace
}  // namespace tv::test
