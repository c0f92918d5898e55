// Saves through the menus while another account that may write the folder
// takes the name of the save's temporary file, by a symbolic link to a file
// of its choice or by a file of its own, just after the file was made or
// once it was written: the save writes nothing into that account's file,
// keeps the old file, leaves what was put there alone, says that it failed,
// and a project save leaves the project marked changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/trace_output_dialogs.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/common/swapped_temporary.h"
#include "tests/shell/own_loop_answers.h"
#include "tests/shell/shot_window_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
namespace fs = std::filesystem;

constexpr const char* kOldBytes = "the user's old file";
constexpr const char* kVictimBytes = "twelve bytes";

class SwappedSaves : public ShotWindowTest {
  protected:
    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

struct Writer {
    const char* what;
    const char* file;
    // Makes the file the save replaces (its bytes are kept as the old ones).
    std::function<void(const std::string& path)> prepare;
    // Answers the command's dialogs and runs it on the file.
    std::function<void(const std::string& path)> save;
    // The start of the message the failed save shows.
    const char* message;
};

TEST_F(SwappedSaves, ASaveWritesOnlyTheFileItMade) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(settle());
    auto existing = [](const std::string& path) { put(path, kOldBytes); };
    const Writer writers[] = {
        {"File > Save of the project", "line.TVL",
         [](const std::string& path) {
             t::answer_file(path);
             ASSERT_TRUE(command(kCmdSaveAs));
             ASSERT_TRUE(pick_file.LSAVED);
             pick_file.LSAVED = false;  // a change since
         },
         [](const std::string&) {
             t::answer_message_box(MB_RESULT_OK);
             ASSERT_TRUE(command(kCmdSave));
         },
         "WRITE ERROR AT BYTE "},
        {"Save Traces into the shot's trace file", "shot.SDV",
         [](const std::string& path) {
             pick_file.SHOTS[0].SRFILE = path;
             pick_file.SHOTS[0].IFILEKIND = tv::TraceFileKind::sdv;
             shot_record_file.clear();
             ASSERT_TRUE(command(kCmdSaveTraces));
             ASSERT_TRUE(fs::exists(path));
         },
         [](const std::string&) {
             t::answer_message_box(MB_RESULT_OK);
             ASSERT_TRUE(command(kCmdSaveTraces));
         },
         "WRITE ERROR AT BYTE "},
        {"Export to SEG-2", "shot.sg2", existing,
         [](const std::string& path) {
             t::answer_file(path);
             t::answer_message_box(MB_RESULT_OK);  // replace it
             t::answer_dialog(kSeg2OutputDialog, 1);
             t::answer_message_box(MB_RESULT_OK);
             ASSERT_TRUE(shot_command(kCmdExportSeg2));
         },
         "SEG2OUT - "},
        {"Export to SEG-Y", "shot.sgy", existing,
         [](const std::string& path) {
             t::answer_file(path);
             t::answer_message_box(MB_RESULT_OK);  // replace it
             click_in_own_loop(kSegyOutputDialog, {1});
             t::answer_message_box(MB_RESULT_OK);
             ASSERT_TRUE(shot_command(kCmdExportSegy));
             ASSERT_TRUE(settle());
             end_own_loop_answers();
         },
         "SEGYOUT - "},
        {"Export DXF", "view.dxf", existing,
         [](const std::string& path) {
             t::answer_file(path);
             t::answer_message_box(MB_RESULT_OK);  // replace it
             t::answer_message_box(MB_RESULT_OK);
             ASSERT_TRUE(command(kCmdExportDxf));
         },
         "The graphics file could not be written: "},
        {"Print into a PDF file", "print.pdf", existing,
         [](const std::string& path) {
             t::answer_hardcopy_options(1, path);
             t::answer_message_box(MB_RESULT_OK);
             ASSERT_TRUE(shot_command(kCmdPrint));
         },
         "The pages could not be printed: "},
    };
    int folder = 0;
    for (const Writer& w : writers) {
        for (const Swap& s : kSwaps) {
            SCOPED_TRACE(std::string(w.what) + ", " + s.what);
            const std::string dir = work + "/" + std::to_string(++folder);
            fs::create_directories(dir);
            const std::string path = dir + "/" + w.file;
            const std::string victim = root + "/victim" + std::to_string(folder);
            put(victim, kVictimBytes);
            w.prepare(path);
            if (HasFatalFailure()) return;
            const std::string old = contents_of(path);
            ASSERT_FALSE(old.empty());
            const bool saved_before = pick_file.LSAVED;
            const std::size_t modals = t::modal_log().size();
            {
                SwappedTemporary swap(s.step, s.stand_in, victim);
                w.save(path);
                if (HasFatalFailure()) return;
                ASSERT_TRUE(settle());
                EXPECT_EQ(swap.swapped().size(), 1u);
                EXPECT_TRUE(swap.stand_ins_left_alone());
            }
            // An answer left for a message that never came would answer the
            // next case's dialogs.
            EXPECT_EQ(t::drop_responders(), 0);
            EXPECT_EQ(contents_of(victim), kVictimBytes);
            EXPECT_FALSE(fs::is_symlink(path));
            EXPECT_TRUE(contents_of(path) == old) << "the old file is kept";
            const std::vector<std::string> boxes = messages_since(modals);
            EXPECT_TRUE(!boxes.empty() && boxes.back().rfind(w.message, 0) == 0)
                << "the failure is told: " << (boxes.empty() ? "no message" : boxes.back());
            EXPECT_EQ(pick_file.LSAVED, saved_before) << "a failed save leaves the project as it was";
            EXPECT_FALSE(t::hardcopy_open());
        }
    }
}

}  // namespace
}  // namespace tv::test
