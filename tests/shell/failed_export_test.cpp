// Exports that cannot write their target: a read-only file inside a folder
// nobody may write, and a folder that does not exist. Each shows one message
// naming the file, and leaves the existing file as it was with nothing beside
// it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/trace_output_dialogs.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/shell/shot_window_fixture.h"
#include "tests/shell/own_loop_answers.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

struct FailedExport {
    const char* what;
    int id;
    bool from_shot_window;
    const char* file;
    // The answers after the file dialog (and the kit's replace question when
    // the file exists): the export's own dialogs and questions.
    std::function<void(bool exists)> answers;

    int modals_existing;  // modal requests of the command on an existing file
    int modals_missing;   // ... on a file in a missing folder
};

class Exports : public ShotWindowTest {
  protected:
    // Runs the export's command in its window and what its answers left of
    // its own loops; every answer queued for it is taken.
    void run_export(const FailedExport& c) {
        if (c.from_shot_window)
            ASSERT_TRUE(shot_command(c.id));
        else
            ASSERT_TRUE(command(c.id));
        ASSERT_TRUE(settle());
        end_own_loop_answers();
        EXPECT_EQ(t::pending_responders(), 0);
    }
};

TEST_F(Exports, FailedExportsShowOneMessageAndKeepTheOldFile) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(settle());
    const FailedExport cases[] = {
        {"DXF", kCmdExportDxf, false, "view.dxf", [](bool) {}, 3, 2},
        {"SEG-2", kCmdExportSeg2, true, "shot.sg2",
         [](bool) { t::answer_dialog(kSeg2OutputDialog, 1); }, 4, 3},
        {"SEG-Y", kCmdExportSegy, true, "shot.sgy",
         [](bool) { click_in_own_loop(kSegyOutputDialog, {1}); }, 3, 2},
        {"GRM file", kCmdExportDataGrm, false, "data.grm",
         [](bool exists) {
             if (exists) t::answer_message_box(MB_RESULT_OK);  // overwrite it
         },
         4, 2},
    };
    for (const FailedExport& c : cases) {
        for (bool exists : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (exists ? ", read-only file" : ", missing folder"));
            const std::string folder = work + "/" + (exists ? "locked" : "missing") + "_" + c.file;
            const std::string path = folder + "/" + c.file;
            if (exists) {
                std::filesystem::create_directories(folder);
                std::ofstream(path, std::ios::binary) << "precious bytes";
                ::chmod(path.c_str(), 0444);
                ::chmod(folder.c_str(), 0555);
            }
            const std::size_t modals = t::modal_log().size();
            t::answer_file(path);
            if (exists) t::answer_message_box(MB_RESULT_OK);  // the kit's replace question
            c.answers(exists);
            t::answer_message_box(MB_RESULT_OK);  // the failure
            run_export(c);
            if (HasFatalFailure()) return;
            // One message, the last request, naming the file.
            EXPECT_EQ(t::modal_log().size() - modals,
                      static_cast<std::size_t>(exists ? c.modals_existing : c.modals_missing));
            const t::ModalRequest& last = t::modal_log().back();
            EXPECT_EQ(last.kind, t::ModalRequest::Kind::MessageBox);
            EXPECT_NE(last.text.find(path), std::string::npos) << last.text;
            if (exists) {
                EXPECT_EQ(file_text(path), "precious bytes");
                ::chmod(folder.c_str(), 0755);
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
                ::chmod(path.c_str(), 0644);
            } else {
                EXPECT_FALSE(file_exists(folder));
            }
            EXPECT_FALSE(t::hardcopy_open());
            EXPECT_EQ(t::cursor_log().back(), 0);
        }
    }
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_TRUE(shot_record.LPICKSAVED);
}

// Every writer makes its file under the longest name a folder holds (255
// bytes): what it writes before the file takes that name has a short name
// of its own.
TEST_F(Exports, ExportsTakeTheLongestFileNames) {
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(settle());
    const FailedExport cases[] = {
        {"DXF", kCmdExportDxf, false, ".dxf", [](bool) {}, 0, 0},
        {"SEG-2", kCmdExportSeg2, true, ".sg2",
         [](bool) { t::answer_dialog(kSeg2OutputDialog, 1); }, 0, 0},
        {"SEG-Y", kCmdExportSegy, true, ".sgy",
         [](bool) { click_in_own_loop(kSegyOutputDialog, {1}); }, 0, 0},
        {"GRM file", kCmdExportDataGrm, false, ".grm", [](bool) {}, 0, 0},
    };
    for (const FailedExport& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = work + "/long_" + std::string(c.file + 1);
        std::filesystem::create_directories(folder);
        const std::string name = std::string(255 - std::string(c.file).size(), 'x') + c.file;
        const std::string path = folder + "/" + name;
        t::answer_file(path);
        c.answers(false);
        const std::size_t modals = t::modal_log().size();
        run_export(c);
        if (HasFatalFailure()) return;
        for (std::size_t k = modals; k < t::modal_log().size(); ++k)
            EXPECT_NE(t::modal_log()[k].kind, t::ModalRequest::Kind::MessageBox)
                << t::modal_log()[k].text;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{name});
        EXPECT_GT(std::filesystem::file_size(path), 0u);
    }
}

}  // namespace
}  // namespace tv::test
