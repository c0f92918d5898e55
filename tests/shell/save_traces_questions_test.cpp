// Save Traces asks every question before it writes a byte: a No leaves the
// trace file and the spread as they were; once the file is written the
// spread's geophones and picks follow it (every shot that reads that file),
// and a save that renumbered the traces says so in the save question until
// the project is saved. One table: the record kinds (the real SEG-2 field
// record, SEG-Y, SDV, two shots of the spread on one SEG-Y file) x the edits x the
// answers x the ways the window is left, each case read back: the file byte
// for byte, and every pick of the spread on its own trace in the shot window
// after the saved project is opened again. Beside it: an unedited SDV shot
// saved is the same file, the save question's name of a spread never saved,
// and the out-of-step question of each command that leaves the spread.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialogs/simple_dialogs.h"
#include "formats/seg2.h"
#include "formats/segy.h"
#include "formats/spread_transfer.h"
#include "resources/command_ids.h"
#include "shell/unsaved_work.h"
#include "shotwindow/message_sink.h"
#include "shotwindow/trace_scaling.h"
#include "storage/project_file.h"
#include "tests/formats/import_fixture.h"
#include "tests/formats/segy_fixtures.h"
#include "tests/shell/save_traces_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
using t::ModalRequest;

enum class Kind { seg2, segy, sdv, two_shots };
enum class Edit { remove, flip, shift, clear };
enum class Way { next, previous, ok, close_yes, close_no, cancel, exit_no };

const char* name_of(Kind k) {
    switch (k) {
        case Kind::seg2: return "the SEG-2 field record";
        case Kind::segy: return "SEG-Y";
        case Kind::sdv: return "SDV";
        case Kind::two_shots: return "two shots on one SEG-Y file";
    }
    return "";
}
const char* name_of(Edit e) {
    switch (e) {
        case Edit::remove: return "Remove Traces of trace 2";
        case Edit::flip: return "Flip Shot";
        case Edit::shift: return "Shift Data";
        case Edit::clear: return "every pick killed";
    }
    return "";
}
const char* name_of(Way w) {
    switch (w) {
        case Way::next: return "Next Shot";
        case Way::previous: return "Previous Shot";
        case Way::ok: return "OK";
        case Way::close_yes: return "the close box, Yes";
        case Way::close_no: return "the close box, No";
        case Way::cancel: return "Cancel";
        case Way::exit_no: return "Exit, No";
    }
    return "";
}
// The answers to Save Traces' questions (each a Yes/No box): Yes to all, No
// to the first, or Yes to the first and No to the last.
enum class Answer { yes, no_first, no_last };
const char* name_of(Answer a) {
    switch (a) {
        case Answer::yes: return "Yes";
        case Answer::no_first: return "No to the first question";
        case Answer::no_last: return "No to the last question";
    }
    return "";
}

std::string lf_text(std::string_view a, std::string_view b = {}) { return lf(std::string(a) + std::string(b)); }

bool starts_with(const std::string& text, std::string_view head) { return text.rfind(head, 0) == 0; }

// The answers of one case, given by the question they answer; every other
// message box is a note, answered OK. Every request is logged, and each
// question of Save Traces notes whether the trace file was still as it was.
struct Script {
    int replace = MB_RESULT_OK;      // "Replace the trace file ...?"
    int empty_save = MB_RESULT_OK;   // Save Traces would empty the shot
    int others_save = MB_RESULT_OK;  // Save Traces would take geophones of other shots
    int empty_send = MB_RESULT_OK;   // a send would empty the shot
    int picks = MB_RESULT_NO;        // "Save changes to break picks?"
    int out_of_step = MB_RESULT_NO;  // the save question while trace files are out of step
    int save_changes = kNoButton;    // the Save Changes dialog
    std::vector<std::string> files;  // file dialogs, in turn
    bool other_files_cancelled = false;  // else a file dialog beyond them is a fault
    std::string watched;             // the trace file, and its bytes before the save
    std::string original;

    std::vector<std::string> asked;  // the message-box texts
    int unchanged_at_questions = 0, changed_at_questions = 0;
    std::vector<std::string> save_changes_names;

    t::ModalAnswer answer(const ModalRequest& q) {
        t::ModalAnswer a;
        a.button = MB_RESULT_OK;
        switch (q.kind) {
            case ModalRequest::Kind::MessageBox: {
                asked.push_back(q.text);
                const bool of_save = starts_with(q.text, "Replace the trace file ") ||
                                     starts_with(q.text, lf_text(kEmptyShotSaveLead)) ||
                                     q.text.find("this trace file too") != std::string::npos;
                if (of_save) ++(read_file_bytes(watched) == original ? unchanged_at_questions : changed_at_questions);
                if (starts_with(q.text, "Replace the trace file ")) a.button = replace;
                else if (starts_with(q.text, lf_text(kEmptyShotSaveLead))) a.button = empty_save;
                else if (q.text.find("this trace file too") != std::string::npos) a.button = others_save;
                else if (starts_with(q.text, lf_text(kEmptyShotLead))) a.button = empty_send;
                else if (q.text == kSavePicksQuestion) a.button = picks;
                else if (starts_with(q.text, lf_text(kOutOfStepLead))) a.button = out_of_step;
                break;
            }
            case ModalRequest::Kind::Dialog:
                if (q.dialog == kSaveChangesDialog) {
                    save_changes_names.push_back(t::dialog_field(kSaveChangesDialog, kFileNameField).text);
                    a.button = save_changes;
                } else {
                    a.button = 2;  // any other dialog (Create Spread's wizard) cancelled
                }
                break;
            case ModalRequest::Kind::SelectFile:
            case ModalRequest::Kind::SelectFiles:
                if (files.empty()) {
                    if (!other_files_cancelled) ADD_FAILURE() << "a file dialog nobody expected: " << q.title;
                    a.button = 0;
                } else {
                    a.names = {files.front()};
                    files.erase(files.begin());
                }
                break;
            default: break;
        }
        return a;
    }
};

Script* g_script = nullptr;

// Answers by the script until the case drops it.
void follow_script() {
    t::respond([](const ModalRequest& q) {
        follow_script();
        return g_script->answer(q);
    });
}

class SaveTracesBeforeWriting : public SaveTracesTest {
protected:
    Kind kind = Kind::seg2;
    std::string file, original, project, project_bytes;
    std::vector<std::vector<float>> file_traces;  // the samples of each trace of the file
    std::map<int, std::vector<int>> picks;        // per shot on the file, per file trace
    std::vector<int> on_file;                     // the shots that read the file
    int ntr = 0;

    bool real() const { return kind == Kind::seg2; }
    bool segy() const { return kind == Kind::segy || kind == Kind::two_shots; }
    TraceFileKind file_kind() const {
        return real() ? TraceFileKind::seg2 : segy() ? TraceFileKind::segy : TraceFileKind::sdv;
    }

    static std::vector<std::vector<float>> samples_of(const SHOTREC& sr) {
        std::vector<std::vector<float>> traces(static_cast<std::size_t>(sr.NTRACE));
        for (int j = 1; j <= sr.NTRACE; ++j)
            traces[static_cast<std::size_t>(j - 1)].assign(sr.TRACES.column(j), sr.TRACES.column(j) + sr.NSAMP);
        return traces;
    }

    SHOTREC read(const std::string& path) const {
        return read_trace_file(path, file_kind());
    }

    // A trace file of the case's kind: a copy of a field record, or six
    // synthetic traces with their breaks at sample 20 + j.
    std::string make_file(const std::string& name, int field) {
        const std::string path = data + "/" + name;
        if (real()) {
            std::filesystem::copy_file(testdata_path("field_example_01/data/200" + std::to_string(field) + ".dat"),
                                       path);
            // The copy of a read-only original is the user's own, writable file.
            std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
            return path;
        }
        SHOTREC sr = import_record(6, 200, 0.5f, 0.0f, 2.0f);
        sr.SRNAME = name.substr(0, name.find('.'));
        // The file keeps the picks the spread has, as a file the program saved does.
        for (int j = 1; j <= sr.NTRACE; ++j) sr.IBPICK[j - 1] = pick_for(j, 0);
        sr.LPICKS = true;
        int status = 0;
        if (segy()) {
            SEGYOUT(sr, path, status, {.format = 5, .ebcdic = false, .big_endian = false});
        } else {
            // Saved as the shot window saves it, with the view it showed.
            AXISREC axes = TRAXES;
            TRPARMS parms = trace_parms;
            SCALETRACES(sr, axes, parms, false, winmsg_sink());
            std::string named = path;
            BIOSNDRV(sr, axes, parms, "SAVE", named, status);
        }
        EXPECT_EQ(status, 0);
        DEALLOCSR(sr, status);
        return path;
    }

    int pick_for(int j, int offset) const { return (real() ? 100 + 10 * j : 20 + j) + offset; }

    void add_shot(int s, const std::string& path, int offset) {
        SHOTREC sr = read(path);
        std::vector<int> chosen;
        for (int j = 1; j <= sr.NTRACE; ++j) chosen.push_back(sr.IBPICK[j - 1] = pick_for(j, offset));
        SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(s - 1)];
        ASSERT_EQ(SRTOTT(sr, shot), 0);
        shot.SRFILE = path;
        shot.IFILEKIND = file_kind();
        shot.IMPCHOICE = real() ? 2 : 1;
        shot.IRECORD = segy() ? 1 : 0;
        shot.DELAY = 1.0e10f;
        pick_file.NGEOMAX = std::max(pick_file.NGEOMAX, sr.NTRACE);
        if (path == file) picks[s] = chosen;
        int status = 0;
        DEALLOCSR(sr, status);
    }

    // Shots 1 and 3 on files of their own, shot 2 on `file` (and shot 3 as
    // well, with picks 3 samples later, for two shots on one file); the
    // spread saved as a project, then shown at shot 2.
    void make_spread_of(Kind k) {
        kind = k;
        data = work + "/data";
        std::filesystem::create_directories(data);
        const std::string ext = real() ? ".dat" : segy() ? ".sgy" : ".sdv";
        file = make_file("A" + ext, 1);
        original = read_file_bytes(file);
        {
            SHOTREC sr = read(file);
            ntr = sr.NTRACE;
            file_traces = samples_of(sr);
            int status = 0;
            DEALLOCSR(sr, status);
        }
        pick_file = PICKFILE{};
        pick_file.NSHOTS = 3;
        pick_file.GEOSPACE = real() ? 4.0f : 2.0f;
        pick_file.SHOTS.resize(3);
        pick_file.CALCFLAG.assign(3, Logical(false));
        add_shot(1, make_file("F1" + ext, 2), 0);
        add_shot(2, file, 0);
        add_shot(3, kind == Kind::two_shots ? file : make_file("F3" + ext, 3), 3);
        on_file = kind == Kind::two_shots ? std::vector<int>{2, 3} : std::vector<int>{2};
        pick_file.LSAVED = true;
        loop_state.LLOADED = true;

        project = work + "/line.TVL";
        t::answer_file(project);
        ASSERT_TRUE(command(kCmdSaveAs));
        ASSERT_EQ(t::pending_responders(), 0);
        ASSERT_EQ(project_file_path(), std::filesystem::absolute(project).lexically_normal().string());
        project_bytes = read_file_bytes(project);
        show(2);
    }

    // Pick Breaks, then Next Shot up to shot s.
    void show(int s) {
        command(kCmdPickBreaks);
        ASSERT_TRUE(window_open(child_windows.IWINSHOT));
        while (current_shot < s) ASSERT_TRUE(shot_command(kCmdNextShot));
        ASSERT_EQ(current_shot, s);
    }

    // Kill Trace from the trace popup of trace k, as a right click on it.
    static void kill_pick(int k) {
        int x = 0, y = 0;
        trace_point(k, shot_record.DELAY + 0.5f * static_cast<float>(shot_record.NSAMP) * shot_record.DT, x, y);
        click(3, x, y);
        ASSERT_TRUE(t::floating_menu().open);
        ASSERT_EQ(tv::shot_window.popup_trace, k);
        ASSERT_TRUE(t::choose_floating_item(kCmdKillTrace));
        ASSERT_TRUE(settle());
    }

    void edit(Edit e) {
        switch (e) {
            case Edit::remove: remove_trace(2); break;
            case Edit::flip: shot_command(kCmdFlipShot); break;
            case Edit::shift: shot_command(kCmdShiftData); break;
            case Edit::clear:
                for (int k = 1; k <= shot_record.NTRACE; ++k) kill_pick(k);
                break;
        }
        ASSERT_FALSE(shot_record.LPICKSAVED);
    }

    // The file trace a trace of a record read from the file is: the one with
    // its samples, or after a shift of the samples the one at its place.
    int file_trace_of(const SHOTREC& sr, int k, bool shifted) const {
        if (shifted) return k;
        const std::vector<float> samples(sr.TRACES.column(k), sr.TRACES.column(k) + sr.NSAMP);
        for (std::size_t o = 0; o < file_traces.size(); ++o)
            if (file_traces[o] == samples) return static_cast<int>(o) + 1;
        return 0;
    }

    // Shot s shown in the window: each pick on the trace it was made on, and
    // `expected` of them.
    void expect_picks_on_their_traces(int s, int expected, bool shifted) {
        SCOPED_TRACE("shot " + std::to_string(s) + " opened again");
        show(s);
        int count = 0;
        for (int k = 1; k <= shot_record.NTRACE; ++k) {
            const int p = shot_record.IBPICK[k - 1];
            if (p <= 0) continue;
            ++count;
            const int o = file_trace_of(shot_record, k, shifted);
            ASSERT_GE(o, 1) << "trace " << k << " holds samples of no trace of the file";
            EXPECT_EQ(p, picks[s][static_cast<std::size_t>(o - 1)]) << "trace " << k << " (file trace " << o << ")";
        }
        EXPECT_EQ(count, expected);
        EXPECT_EQ(pick_file.SHOTS[static_cast<std::size_t>(s - 1)].NGEO, expected);
    }

    // One case of the table: shot 2 edited, saved with the answers, the window
    // left, then the file and the spread read back.
    void run_case(Kind k, Edit e, Answer answer, Way way) {
        kind = k;
        const bool empties = e == Edit::shift || e == Edit::clear;
        const bool replace_asked = kind != Kind::sdv;
        // Another shot on the file loses geophones with the traces removed,
        // or keeps picks made on samples that Shift Data moved.
        const bool others_asked = kind == Kind::two_shots && (e == Edit::remove || e == Edit::shift);
        const int questions = (replace_asked ? 1 : 0) + (empties ? 1 : 0) + (others_asked ? 1 : 0);
        // An SDV save of these edits asks nothing; a save of one
        // question has no last one after the first.
        if (questions == 0 && answer != Answer::yes) return;
        if (questions == 1 && answer == Answer::no_last) return;
        // A record written is sent: the close box then asks nothing, and its
        // Yes and No are one case.
        if (answer == Answer::yes && way == Way::close_yes) return;
        SCOPED_TRACE(std::string(name_of(kind)) + ", " + name_of(e) + ", " + name_of(answer) +
                     ", then " + name_of(way));
        TearDown();
        SetUp();
        make_spread_of(kind);
        ASSERT_EQ(shot_record.NTRACE, ntr);
        edit(e);

        Script script;
        g_script = &script;
        script.watched = file;
        script.original = original;
        int* first = replace_asked ? &script.replace : &script.empty_save;
        int* last = others_asked ? &script.others_save : empties ? &script.empty_save : &script.replace;
        if (answer == Answer::no_first) *first = MB_RESULT_NO;
        if (answer == Answer::no_last) *last = MB_RESULT_NO;
        script.picks = way == Way::close_yes ? MB_RESULT_OK : MB_RESULT_NO;
        follow_script();
        ASSERT_TRUE(shot_command(kCmdSaveTraces));
        const bool written = answer == Answer::yes;
        EXPECT_EQ(script.unchanged_at_questions, answer == Answer::no_first ? 1 : questions);
        const auto was_asked = [&script](const std::string& text) {
            return std::find(script.asked.begin(), script.asked.end(), text) != script.asked.end();
        };
        if (empties && (answer != Answer::no_first || !replace_asked)) {
            EXPECT_TRUE(was_asked(lf_text(std::string(kEmptyShotSaveLead) + "2", kEmptyShotSaveTail)))
                << ::testing::PrintToString(script.asked);
        }
        if (others_asked && answer != Answer::no_first) {
            EXPECT_TRUE(was_asked(e == Edit::remove
                                      ? "Shot 3 of the spread reads this trace file too: saving it without the "
                                        "traces removed here would take 1 geophone from that shot, with its "
                                        "position, time, layer and mask.\n\nSave it anyway?"
                                      : "Shot 3 of the spread reads this trace file too: Shift Data has moved the "
                                        "samples of each trace picked here to start at its pick, and that shot's "
                                        "picks, made on the samples as they were, would no longer lie on the "
                                        "breaks they mark.\n\nSave it anyway?"))
                << ::testing::PrintToString(script.asked);
        }
        EXPECT_EQ(script.changed_at_questions, 0) << "a question came after the write";
        // A written file differs from the original where the edit changed
        // what it holds; killing the picks of a file that kept none
        // leaves it as it was.
        const auto file_as_expected = [&] {
            if (!written || e == Edit::clear) return true;
            return read_file_bytes(file) != original;
        };
        if (written) {
            EXPECT_TRUE(file_as_expected())
                << "the file was not written; said: " << ::testing::PrintToString(script.asked);
            SHOTREC back = read(file);
            EXPECT_EQ(back.NTRACE, e == Edit::remove ? ntr - 1 : ntr);
            if (e == Edit::clear) {
                for (int k = 0; k < back.NTRACE && k < static_cast<int>(back.IBPICK.size()); ++k) {
                    EXPECT_LE(back.IBPICK[static_cast<std::size_t>(k)], 0) << "trace " << k + 1;
                }
            }
            int status = 0;
            DEALLOCSR(back, status);
            EXPECT_TRUE(shot_record.LPICKSAVED) << "the spread holds what was written";
        } else {
            EXPECT_TRUE(read_file_bytes(file) == original) << "the file was written";
            EXPECT_TRUE(pick_file.LSAVED) << "the spread changed";
            EXPECT_FALSE(shot_record.LPICKSAVED);
        }
        const bool renumbered = written && (e == Edit::remove || e == Edit::flip);

        // The way out.
        const bool sends = written || way == Way::next || way == Way::previous || way == Way::ok ||
                           way == Way::close_yes;
        switch (way) {
            case Way::next: ASSERT_TRUE(shot_command(kCmdNextShot)); break;
            case Way::previous: ASSERT_TRUE(shot_command(kCmdPreviousShot)); break;
            case Way::ok: ASSERT_TRUE(shot_command(kCmdClose)); break;
            case Way::close_yes:
            case Way::close_no:
                t::press_close_box(shot_window());
                ASSERT_TRUE(settle());
                break;
            case Way::cancel: ASSERT_TRUE(shot_command(2)); break;
            case Way::exit_no: {
                EXPECT_FALSE(command(kCmdExit));
                t::drop_responders();
                g_script = nullptr;
                // The question said that the project file numbers
                // the traces as they were, and that was left.
                bool told = false;
                for (const std::string& text : script.asked)
                    if (starts_with(text, lf_text(kOutOfStepLead)))
                        told = text.find(file) != std::string::npos &&
                               text.find(project_file_path()) != std::string::npos;
                EXPECT_EQ(told, renumbered);
                EXPECT_TRUE(read_file_bytes(project) == project_bytes);
                EXPECT_TRUE(written ? file_as_expected() : read_file_bytes(file) == original);
                return;
            }
        }
        EXPECT_TRUE(written ? file_as_expected() : read_file_bytes(file) == original);

        // The project saved and opened again: every shot that reads
        // the file has each pick on its own trace.
        script.files = {project};
        ASSERT_TRUE(command(kCmdSave));
        ASSERT_TRUE(command(kCmdOpen));
        EXPECT_TRUE(script.files.empty());
        for (const int s : on_file) {
            int expected = ntr;
            if (s == 2 && sends) expected = e == Edit::remove ? ntr - 1 : empties ? 0 : ntr;
            if (s == 3 && written && e == Edit::remove) expected = ntr - 1;
            expect_picks_on_their_traces(s, expected, written && e == Edit::shift);
        }
        ASSERT_TRUE(shot_command(2));
        t::drop_responders();
        g_script = nullptr;
    }

    // Every edit, answer and way out for one kind of record.
    void run_table(Kind k) {
        for (const Edit e : {Edit::remove, Edit::flip, Edit::shift, Edit::clear})
            for (const Answer answer : {Answer::yes, Answer::no_first, Answer::no_last})
                for (const Way way : {Way::next, Way::previous, Way::ok, Way::close_yes, Way::close_no, Way::cancel,
                                      Way::exit_no})
                    run_case(k, e, answer, way);
    }
};

// The table, one record kind a test.
TEST_F(SaveTracesBeforeWriting, TheSeg2FieldRecord) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    run_table(Kind::seg2);
}

TEST_F(SaveTracesBeforeWriting, ASegyRecord) { run_table(Kind::segy); }

TEST_F(SaveTracesBeforeWriting, AnSdvRecord) { run_table(Kind::sdv); }

TEST_F(SaveTracesBeforeWriting, TwoShotsOfTheSpreadOnOneFile) { run_table(Kind::two_shots); }

// The question about the other shots of the spread that read the file names
// them and counts what they lose in the singular or the plural: one table of
// how many shots read the file beside the shown one (shot 2) and the edit,
// each answered No, which leaves the file as it was.
TEST_F(SaveTracesBeforeWriting, TheOtherShotsOnTheFileAreNamedAndCounted) {
    const std::string lose = " of the spread %s this trace file too: saving it without the traces removed here "
                             "would take ";
    const std::string shifted = " of the spread %s this trace file too: Shift Data has moved the samples of each "
                                "trace picked here to start at its pick, and ";
    const auto text = [](const std::string& shots, const std::string& form, const char* verb,
                         const std::string& tail) {
        std::string t = form;
        t.replace(t.find("%s"), 2, verb);
        return shots + t + tail + "\n\nSave it anyway?";
    };
    struct Case {
        int others;   // shots 3 .. 2 + others read the file too
        int removed;  // traces removed; 0: Shift Data
        std::string question;
    };
    const Case cases[] = {
        {1, 2,
         text("Shot 3", lose, "reads",
              "2 geophones from that shot, with their positions, times, layers and masks.")},
        {2, 1,
         text("Shots 3 and 4", lose, "read",
              "2 geophones from those shots, with their positions, times, layers and masks.")},
        {3, 2,
         text("Shots 3, 4 and 5", lose, "read",
              "6 geophones from those shots, with their positions, times, layers and masks.")},
        {2, 0,
         text("Shots 3 and 4", shifted, "read",
              "those shots' picks, made on the samples as they were, would no longer lie on the breaks "
              "they mark.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.others) + " other shots, " +
                     (c.removed > 0 ? std::to_string(c.removed) + " traces removed" : std::string("Shift Data")));
        TearDown();
        SetUp();
        kind = Kind::two_shots;
        data = work + "/data";
        std::filesystem::create_directories(data);
        file = make_file("A.sgy", 1);
        original = read_file_bytes(file);
        const int shots = 2 + c.others;
        pick_file = PICKFILE{};
        pick_file.NSHOTS = shots;
        pick_file.GEOSPACE = 2.0f;
        pick_file.SHOTS.resize(static_cast<std::size_t>(shots));
        pick_file.CALCFLAG.assign(static_cast<std::size_t>(shots), Logical(false));
        add_shot(1, make_file("F1.sgy", 2), 0);
        for (int s = 2; s <= shots; ++s) add_shot(s, file, s - 2);
        pick_file.LSAVED = true;
        loop_state.LLOADED = true;
        show(2);
        if (c.removed == 0) shot_command(kCmdShiftData);
        for (int k = 0; k < c.removed; ++k) remove_trace(2);

        Script script;
        g_script = &script;
        script.watched = file;
        script.original = original;
        script.others_save = MB_RESULT_NO;
        follow_script();
        ASSERT_TRUE(shot_command(kCmdSaveTraces));
        EXPECT_NE(std::find(script.asked.begin(), script.asked.end(), c.question), script.asked.end())
            << ::testing::PrintToString(script.asked);
        EXPECT_TRUE(read_file_bytes(file) == original) << "the file was written";
        ASSERT_TRUE(shot_command(2));
        t::drop_responders();
        g_script = nullptr;
    }
}

// Save Traces of an SDV shot with no edit gives back the file as it was,
// byte for byte: the record, and the view stored with it, as the program
// wrote them, also when the window was resized in between.
TEST_F(SaveTracesBeforeWriting, AnUneditedSdvShotSavedIsTheSameFile) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    make_spread_of(Kind::sdv);
    Script script;
    g_script = &script;
    follow_script();
    // The file as the program writes it from the window.
    ASSERT_TRUE(shot_command(kCmdSaveTraces));
    const std::string written = read_file_bytes(file);
    ASSERT_TRUE(shot_command(2));
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "after a resize of the window" : "shown again");
        show(2);
        if (resized) {
            t::user_resize(shot_window(), 900, 300);
            ASSERT_TRUE(settle());
        }
        ASSERT_TRUE(shot_command(kCmdSaveTraces));
        EXPECT_TRUE(read_file_bytes(file) == written);
        EXPECT_TRUE(pick_file.LSAVED);
        ASSERT_TRUE(shot_command(2));
    }
    EXPECT_TRUE(script.asked.empty()) << ::testing::PrintToString(script.asked);
    t::drop_responders();
    g_script = nullptr;
}

// A spread never saved offers its name without the unsaved mark in the save
// question ("new *" offers "new"); a saved project offers its own name.
TEST_F(SaveTracesBeforeWriting, TheSaveQuestionOffersTheNameWithoutTheUnsavedMark) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    make_spread_of(Kind::segy);
    ASSERT_TRUE(shot_command(2));
    struct Case {
        const char* name;
        bool saved_before;
        const char* offered;
    };
    const Case cases[] = {{"new *", false, "new"}, {"design *", false, "design"}, {"line", true, "line"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pick_file.PFNAME = c.name;
        if (!c.saved_before) forget_project_file();
        pick_file.LSAVED = false;
        for (const int id : {kCmdOpen, kCmdCreateSpread, kCmdExit}) {
            std::string offered = "(not asked)";
            t::answer_dialog(kSaveChangesDialog, 2,
                             [&] { offered = t::dialog_field(kSaveChangesDialog, kFileNameField).text; });
            ASSERT_TRUE(command(id));
            EXPECT_EQ(t::pending_responders(), 0);
            EXPECT_EQ(offered, c.offered);
        }
        EXPECT_EQ(pick_file.PFNAME, c.name);
    }
}

// A save that renumbered the traces: every command that leaves the spread
// (Open, Create Spread, Exit, the main window's close box) says that the
// project file numbers them as they were, whatever else is saved; Cancel
// stops it, Yes saves the project first (which then agrees with the file),
// No goes on. A project saved since asks as it always did.
TEST_F(SaveTracesBeforeWriting, LeavingARenumberedSpreadSaysSoUntilTheProjectIsSaved) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Case {
        const char* what;
        int command;  // 0: the main window's close box
        int answer;
        bool goes_on;
    };
    const Case cases[] = {
        {"Open, Cancel", kCmdOpen, MB_RESULT_CANCEL, false},
        {"Create Spread, Cancel", kCmdCreateSpread, MB_RESULT_CANCEL, false},
        {"Exit, Cancel", kCmdExit, MB_RESULT_CANCEL, false},
        {"the close box, Cancel", 0, MB_RESULT_CANCEL, false},
        {"Open, Yes", kCmdOpen, MB_RESULT_OK, true},
        {"Exit, Yes", kCmdExit, MB_RESULT_OK, true},
        {"the close box, No", 0, MB_RESULT_NO, true},
        {"Create Spread, No", kCmdCreateSpread, MB_RESULT_NO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        make_spread_of(Kind::segy);
        remove_trace(2);
        Script script;
        g_script = &script;
        script.watched = file;
        script.original = original;
        script.other_files_cancelled = true;
        follow_script();
        ASSERT_TRUE(shot_command(kCmdSaveTraces));
        ASSERT_EQ(trace_files_out_of_step(), std::vector<std::string>{file});
        ASSERT_TRUE(shot_command(kCmdClose));
        // Nothing else unsaved: the question comes for the trace file alone.
        pick_file.LSAVED = true;
        script.asked.clear();
        script.out_of_step = c.answer;
        // Open and Create Spread go on into their file dialogs: cancelled.
        const bool running = c.command == 0 ? serve(MSG_CLOSE_REQUEST, 0) : command(c.command);
        ASSERT_EQ(script.asked.size(), 1u) << ::testing::PrintToString(script.asked);
        const std::string& question = script.asked[0];
        EXPECT_EQ(question, lf_text(std::string(kOutOfStepLead) + "the trace file " + file +
                                    std::string(kOutOfStepMiddle) + project_file_path() +
                                    std::string(kOutOfStepTail) + "line?"));
        const bool ends = c.command == kCmdExit || c.command == 0;
        EXPECT_EQ(running, !(ends && c.goes_on));
        EXPECT_TRUE(script.save_changes_names.empty());
        // Yes saved the project as the spread holds it now.
        EXPECT_EQ(read_file_bytes(project) != project_bytes, c.answer == MB_RESULT_OK);
        if (!running) continue;
        if (!c.goes_on || c.answer == MB_RESULT_OK) {
            // Asked again until the project is saved; once saved, never.
            if (c.answer != MB_RESULT_OK) {
                script.asked.clear();
                script.out_of_step = MB_RESULT_CANCEL;
                ASSERT_TRUE(command(kCmdOpen));
                EXPECT_EQ(script.asked.size(), 1u);
                ASSERT_TRUE(command(kCmdSave));
            }
            EXPECT_TRUE(trace_files_out_of_step().empty());
            script.asked.clear();
            pick_file.LSAVED = false;
            ASSERT_TRUE(command(kCmdOpen));
            EXPECT_TRUE(script.asked.empty()) << ::testing::PrintToString(script.asked);
            EXPECT_EQ(script.save_changes_names, std::vector<std::string>{"line"});
        }
        t::drop_responders();
        g_script = nullptr;
    }
}

}  // namespace
}  // namespace tv::test
