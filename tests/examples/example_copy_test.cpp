// A copy of the example folder as a user makes one: opened from another
// folder, it reads, writes and redirects the shot files beside it, not those
// of the checkout that made it nor files of the same names in the current
// folder; Save As into another folder keeps the saved project reading the
// same shots.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/shot_header_dialogs.h"
#include "formats/import.h"
#include "resources/command_ids.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_settings.h"
#include "shotwindow/trace_edits.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
namespace t = tv::testing;
using t::ModalRequest;

const fs::path kExamples = TARNOVAL_EXAMPLES_DIR;
const char* const kProject = "field_line.TVL";

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shot_name(int s) { return "200" + std::to_string(s) + ".dat"; }

// Shot s's stored file name without its blanks.
std::string stored_name(const PICKFILE& pf, int s) {
    std::string name = pf.SHOTS[static_cast<std::size_t>(s - 1)].SRFILE;
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// The first trace's samples of the shot file, as the program reads it.
std::vector<float> first_trace(const fs::path& file) {
    SHOTREC sr;
    int record = 0, status = 0;
    IMPORT(sr, file.string(), record, status, false, false, false);
    EXPECT_EQ(status, 0) << file;
    std::vector<float> trace;
    if (status == 0) trace.assign(sr.TRACES.column(1), sr.TRACES.column(1) + sr.NSAMP);
    DEALLOCSR(sr, status);
    return trace;
}

std::vector<float> shown_first_trace() {
    if (!shot_record.LARRAYS) return {};
    return {shot_record.TRACES.column(1), shot_record.TRACES.column(1) + shot_record.NSAMP};
}

class ExampleCopy : public ProgramTest {
protected:
    fs::path copy;

    void SetUp() override {
        ProgramTest::SetUp();
        if (!fs::is_regular_file(kExamples / kProject)) GTEST_SKIP() << "no example project";
        reset_shot_window();
        reset_shot_window_settings();
        reset_trace_edit_memory();
        copy = fs::path(root) / "copy of the example";
        fs::create_directories(copy);
        for (const auto& e : fs::directory_iterator(kExamples))
            if (e.path().extension() == ".TVL" || e.path().extension() == ".dat")
                fs::copy_file(e.path(), copy / e.path().filename());
        // The copy's first shot holds other traces than the original's, and
        // the current folder a file of that name that is no shot record.
        fs::copy_file(kExamples / shot_name(2), copy / shot_name(1), fs::copy_options::overwrite_existing);
        std::ofstream(fs::path(work) / shot_name(1)) << "not a shot record\n";
    }

    void TearDown() override {
        int status = 0;
        DEALLOCSR(shot_record, status);
        reset_shot_window();
        reset_trace_edit_memory();
        ProgramTest::TearDown();
    }

    void open_copy() {
        ASSERT_EQ(start_program_with((copy / kProject).string()), 0);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(loop_state.LLOADED);
        ASSERT_EQ(pick_file.NSHOTS, 5);
    }

    static int message_boxes() { return modal_count(ModalRequest::Kind::MessageBox); }
};

// The project names its shots relative to its own folder: no path of the
// machine that made it is stored, in the records or anywhere in the file.
TEST_F(ExampleCopy, TheExampleNamesItsShotsRelativeToItself) {
    OwnedProject p;
    MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    ASSERT_EQ(read_project((kExamples / kProject).string(), p.records(), quiet), 0);
    ASSERT_EQ(p.pf.NSHOTS, 5);
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(stored_name(p.pf, s), shot_name(s));
        EXPECT_TRUE(fs::is_regular_file(kExamples / shot_name(s)));
    }
    const std::string file = bytes_of(kExamples / kProject);
    const std::string checkout = kExamples.parent_path().string();
    EXPECT_EQ(file.find(checkout), std::string::npos) << checkout;
    EXPECT_EQ(file.find("/" + shot_name(1)), std::string::npos);
}

// Pick Breaks shows the copy's shot, Save Traces replaces the copy's file,
// and Edit > Shot Headers reads it: the originals and the current folder's
// file of the same name are left alone, and the stored names stay relative.
TEST_F(ExampleCopy, ShotWindowSaveTracesAndShotHeadersUseTheCopysFiles) {
    const std::string original = bytes_of(kExamples / shot_name(1));
    const std::string decoy = bytes_of(fs::path(work) / shot_name(1));
    open_copy();
    const std::vector<float> copied = first_trace(copy / shot_name(1));
    ASSERT_FALSE(copied.empty());
    ASSERT_NE(copied, first_trace(kExamples / shot_name(1)));

    const int boxes = message_boxes();
    ASSERT_TRUE(command(kCmdPickBreaks));
    ASSERT_TRUE(window_open(child_windows.IWINSHOT));
    EXPECT_EQ(shown_first_trace(), copied);
    EXPECT_EQ(message_boxes(), boxes);

    // Yes to the replace question, then No (the default) to writing the
    // project's source positions, which differ from the file's.
    std::vector<std::string> questions;
    for (const int answer : {MB_RESULT_OK, MB_RESULT_NO}) {
        t::respond([&questions, answer](const ModalRequest& rq) {
            questions.push_back(rq.text);
            t::ModalAnswer a;
            a.button = answer;
            return a;
        });
    }
    ASSERT_TRUE(command(kCmdSaveTraces));
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], "Replace the trace file " + (copy / shot_name(1)).string() + " with the traces shown?");
    EXPECT_NE(questions[1].find("\n" + (copy / shot_name(1)).string() + "\n"), std::string::npos) << questions[1];
    EXPECT_NE(questions[1].find("\nsource positions of 24 traces, from the spread\n"), std::string::npos)
        << questions[1];
    EXPECT_EQ(first_trace(copy / shot_name(1)), copied);
    EXPECT_EQ(bytes_of(kExamples / shot_name(1)), original);
    EXPECT_EQ(bytes_of(fs::path(work) / shot_name(1)), decoy);
    ASSERT_TRUE(serve(MSG_MENU, child_windows.IWINSHOT, kCmdCancel));
    ASSERT_FALSE(window_open(child_windows.IWINSHOT));

    // Shot Headers shows shot 1's headers; Cancel leaves them.
    {
        DialogScript script;
        script.then(kShotHeaderWalkDialog, [] { EXPECT_TRUE(t::click_button(kShotHeaderWalkDialog, 2)); });
        ASSERT_TRUE(command(kCmdShotHeaders));
    }
    EXPECT_EQ(message_boxes(), boxes + 2);  // only the Save Traces questions
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(stored_name(pick_file, s), shot_name(s));
}

// Find Shot Records offers the copy's folder for a shot named relative to
// the project and redirects it; Save As into the same folder keeps the
// relative names, into another folder stores the files' full paths, so the
// project saved there still reads the copy's shots.
TEST_F(ExampleCopy, FindShotRecordsAndSaveAsKeepTheShotsFound) {
    open_copy();
    const fs::path moved = fs::path(root) / "moved";
    fs::create_directories(moved);
    fs::copy_file(copy / shot_name(1), moved / shot_name(1));

    find_shot_memory().new_path = moved.string();
    find_shot_memory().scope = 1;
    std::string shown_folder, shown_name;
    t::answer_dialog(136, 1, [] {
        t::post_push_button(224, 1380);  // Browse..., cancelled
        t::post_push_button(224, 1);
    });
    t::respond([&](const ModalRequest&) {
        shown_folder = t::dialog_field(224, 1381).text;
        shown_name = t::dialog_field(224, 1093).text;
        return t::ModalAnswer{};
    });
    ASSERT_TRUE(command(kCmdFindShotRecords));
    EXPECT_EQ(shown_folder, copy.string() + "/");
    EXPECT_EQ(shown_name, shot_name(1));
    EXPECT_EQ(stored_name(pick_file, 1), (moved / shot_name(1)).string());
    EXPECT_EQ(stored_name(pick_file, 2), shot_name(2));

    // Save As beside the original: relative names stay.
    t::answer_file((copy / "second.TVL").string());
    ASSERT_TRUE(command(kCmdSaveAs));
    ASSERT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(stored_name(pick_file, 2), shot_name(2));

    // Save As into another folder: the shots' full paths.
    const fs::path elsewhere = fs::path(root) / "elsewhere";
    fs::create_directories(elsewhere);
    t::answer_file((elsewhere / "line.TVL").string());
    ASSERT_TRUE(command(kCmdSaveAs));
    ASSERT_TRUE(pick_file.LSAVED);
    OwnedProject saved;
    MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    ASSERT_EQ(read_project((elsewhere / "line.TVL").string(), saved.records(), quiet), 0);
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(stored_name(saved.pf, s), ((s == 1 ? moved : copy) / shot_name(s)).string()) << "shot " << s;
        EXPECT_EQ(stored_name(pick_file, s), stored_name(saved.pf, s)) << "shot " << s;
    }
    ASSERT_TRUE(command(kCmdPickBreaks));
    ASSERT_TRUE(window_open(child_windows.IWINSHOT));
    EXPECT_EQ(shown_first_trace(), first_trace(moved / shot_name(1)));
}

}  // namespace
}  // namespace tv::test
