// Saves onto a file that exists already: the shot difference's SEG-2 file,
// the spectrum's text file and the pick export's GRM file ask the kit's
// question first, with No the default. No shows the file selection again
// (cancelled here) and leaves the file byte for byte; Yes replaces it with
// what the save writes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "dialogs/pick_export_dialogs.h"
#include "formats/import.h"
#include "formats/seg2.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "shotwindow/pick_export.h"
#include "shotwindow/shot_difference.h"
#include "shotwindow/spectrum_window.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/shot_window_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr const char* kOldBytes = "the user's own file\r\n";
constexpr int kSeg2OutputOptions = 128;

class ExistingFileSaves : public ShotWindowTest {
  public:
    void SetUp() override {
        ShotWindowTest::SetUp();
        reset_shot_difference();
        reset_spectrum_window();
    }
    void TearDown() override {
        set_shot_difference_idle_hook({});
        reset_shot_difference();
        reset_spectrum_window();
        ShotWindowTest::TearDown();
    }

    // The file selection of the save for `path` and the kit's question
    // answered `replace`; after No the selection comes again and is
    // cancelled.
    static void choose_existing(const std::string& path, bool replace) {
        t::answer_file(path);
        // A save that does not ask shows its next request here instead: it
        // is cancelled, so that the case fails and the rest still run.
        t::respond([replace](const t::ModalRequest& r) {
            t::ModalAnswer a;
            if (r.kind == t::ModalRequest::Kind::MessageBox)
                a.button = replace ? MB_RESULT_OK : MB_RESULT_NO;
            else
                ADD_FAILURE() << "no question before the file is replaced";
            return a;
        });
        if (!replace) t::answer_cancel();
    }

    // File > Subtract Two Shots of two field shots, saved from the
    // difference dialog's OK; when nothing was written the window stays and
    // its Cancel closes it.
    void save_shot_difference(const std::string& path, bool replace) {
        t::answer_file(data + "/2001.dat");
        t::answer_file(data + "/2005.dat");
        int step = 0;
        set_shot_difference_idle_hook([&] {
            if (step++ == 0) {
                choose_existing(path, replace);
                if (replace) t::answer_dialog(kSeg2OutputOptions, 1);
                EXPECT_TRUE(t::click_button(kShotDiffDialog, 1));
            } else {
                EXPECT_FALSE(replace) << "the window stays only when nothing was written";
                EXPECT_TRUE(t::click_button(kShotDiffDialog, 2));
            }
        });
        ASSERT_TRUE(command(kCmdSubtractShots));
        set_shot_difference_idle_hook({});
        EXPECT_EQ(shot_diff_window, -1);
    }

    // The spectrum window of a field shot, its Export from the window's
    // menu, then Close.
    void save_spectrum(const std::string& path, bool replace) {
        SHOTREC sr;
        int record = 0, status = 0;
        IMPORT(sr, data + "/2001.dat", record, status, false, false, false);
        ASSERT_EQ(status, 0);
        TRPARMS tp;
        AXISREC view{};
        view.XSTART = 1.0f;
        view.XSTEP = static_cast<float>(sr.NTRACE - 1);
        view.NX = 1;
        view.YSTART = sr.DELAY + static_cast<float>(sr.NSAMP - 1) * sr.DT;
        view.YSTEP = -static_cast<float>(sr.NSAMP - 1) * sr.DT;
        view.NY = 1;
        DialogScript script;
        script.then(kSpectrumWindowMenu, [&] {
            choose_existing(path, replace);
            t::post_message(MSG_MENU, spectrum_window_number(), kCmdSave);
        });
        script.then(kSpectrumWindowMenu,
                    [] { t::post_message(MSG_MENU, spectrum_window_number(), kCmdClose); });
        status = 5;
        TRACESPECTRUM(sr, tp, view, status);
        EXPECT_EQ(status, replace ? 0 : 5);
        DEALLOCSR(sr, status);
    }

    // File > Export Shot Picks of one field shot, saved with picks (the
    // field file holds none, and a shot file without picks exports nothing).
    void save_pick_export(const std::string& path, bool replace) {
        const std::string picked = data + "/2001_picked.sg2";
        SHOTREC sr;
        int record = 0, status = 0;
        IMPORT(sr, data + "/2001.dat", record, status, false, false, false);
        ASSERT_EQ(status, 0);
        for (int j = 1; j <= sr.NTRACE; ++j) sr.IBPICK[static_cast<std::size_t>(j - 1)] = pick_of(j);
        sr.LPICKS = true;
        ASSERT_EQ(SEG2OUT(sr, picked), 0);
        DEALLOCSR(sr, status);
        t::answer_dialog(kPickExportDialog, 1);
        t::answer_files({picked});
        choose_existing(path, replace);
        ASSERT_TRUE(command(kCmdExportShotPicksGrm));
        ASSERT_TRUE(settle());
    }

    static std::string first_line(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
};

TEST_F(ExistingFileSaves, AskBeforeReplacingAndNoKeepsTheFile) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    ASSERT_TRUE(make_spread());
    struct Case {
        const char* what;
        const char* file;
        std::string_view title;  // of the save's file selection
        void (ExistingFileSaves::*save)(const std::string& path, bool replace);
        // Whether the file holds what the save writes.
        std::function<bool(const std::string& path)> written;
    };
    const Case cases[] = {
        {"shot difference", "DIFF.SG2", kShotDiffSaveTitle, &ExistingFileSaves::save_shot_difference,
         [](const std::string& path) {
             SHOTREC back;
             const bool read = SEG2IN(back, path) == 0 && back.NTRACE > 0;
             int status = 0;
             DEALLOCSR(back, status);
             return read;
         }},
        {"spectrum export", "SPECTRUM.DAT", kSpectrumExportTitle, &ExistingFileSaves::save_spectrum,
         [](const std::string& path) { return first_line(path).substr(0, 11) == "0.00000E+00"; }},
        {"pick export", "PICKS.GRM", kPickExportOutputTitle, &ExistingFileSaves::save_pick_export,
         [](const std::string& path) { return first_line(path) == pick_export_name_line(path); }},
    };
    for (const Case& c : cases) {
        for (bool replace : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (replace ? ", Yes" : ", No"));
            const std::string path = work + "/" + c.file;
            { std::ofstream(path, std::ios::binary) << kOldBytes; }
            const std::size_t before = t::modal_log().size();
            (this->*c.save)(path, replace);
            if (HasFatalFailure()) return;
            EXPECT_EQ(t::drop_responders(), 0) << "answers left over";
            int selections = 0, questions = 0;
            for (std::size_t k = before; k < t::modal_log().size(); ++k) {
                const t::ModalRequest& r = t::modal_log()[k];
                if (r.kind == t::ModalRequest::Kind::SelectFile && r.title == c.title) ++selections;
                if (r.kind != t::ModalRequest::Kind::MessageBox) continue;
                ++questions;
                EXPECT_EQ(r.text, path + " already exists.\nDo you want to replace it?");
                EXPECT_EQ(r.buttons, MB_YES_NO);
                EXPECT_EQ(r.default_button, 2) << "No is the default";
            }
            EXPECT_EQ(questions, 1);
            EXPECT_EQ(selections, replace ? 1 : 2);
            if (!replace)
                EXPECT_EQ(file_text(path), kOldBytes);
            else if (file_text(path) == kOldBytes)
                ADD_FAILURE() << "not replaced";
            else
                EXPECT_TRUE(c.written(path));
        }
    }
}

}  // namespace
}  // namespace tv::test
