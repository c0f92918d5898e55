// What the project commands hold in memory, through the real main window: a
// spread of one long shot among many short ones made from a multiple-shot
// ASCII file, saved and opened again; project files whose counts ask for far
// more memory than they store, opened.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "formats/ascii_import.h"
#include "formats/import_settings.h"
#include "library/arrays.h"
#include "resources/command_ids.h"
#include "shell/program.h"
#include "storage/project_file.h"
#include "tests/formats/flat_fixture.h"
#include "tests/shell/program_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The machine as one of 64 MiB: a spread sized by its widest shot would not
// fit, one sized by each shot's own rows does.
struct SmallMachine {
    SmallMachine() { assume_memory_for_tests(64.0 * 1024 * 1024); }
    ~SmallMachine() { assume_memory_for_tests(-1.0); }
};

class ProjectMemory : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(start_program_with(""), 0);
        ASSERT_TRUE(settle());
    }
    void TearDown() override {
        set_dialog_wait_hook(nullptr);
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        reset_import_settings();
        ProgramTest::TearDown();
    }

    // The project in memory as the project file stores it, with its name and
    // saved flag.
    std::string snapshot() {
        const std::string path = root + "/snapshot.TVL";
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        EXPECT_EQ(write_project(path, project_records(), quiet), 0);
        return bytes_of(path) + pick_file.PFNAME + "|" + std::to_string(pick_file.LSAVED) + "|" +
               std::to_string(loop_state.LLOADED);
    }

    // File > Create Spread with the multiple-shot ASCII choice, the column
    // dialog taken as offered (shot, shot station, geophone station, time).
    void create_from_ascii(const std::string& file) {
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, kImportFormatButtons[4]);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_file(file);
        set_dialog_wait_hook(steps({[](int dialog) {
            ASSERT_EQ(dialog, kAsciiColumnsDialog);
            t::click_button(kAsciiColumnsDialog, 1);
        }}));
        ASSERT_TRUE(command(kCmdCreateSpread));
        set_dialog_wait_hook(nullptr);
    }
};

// One shot of many receivers among many shots of few: the spread takes the
// rows the file holds, and the project Save As writes opens again as it was.
TEST_F(ProjectMemory, OneLongShotAmongManyShortOnesIsSavedAndOpenedAgain) {
    struct Case {
        const char* what;
        int long_rows, short_shots, short_rows;
    };
    const Case cases[] = {
        {"1 shot of 10,000 receivers and 1,000 of 24", 10000, 1000, 24},
        {"1 shot of 5,000 rows and 10,000 one-row shots", 5000, 10000, 1},
    };
    SmallMachine machine;
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = work + "/shots.csv";
        {
            std::ofstream out(file, std::ios::binary);
            for (int g = 1; g <= c.long_rows; ++g) out << "1,0," << g << "," << 0.5 * g << "\n";
            for (int s = 2; s <= c.short_shots + 1; ++s)
                for (int g = 1; g <= c.short_rows; ++g) out << s << "," << s << "," << g << ",1.5\n";
        }
        create_from_ascii(file);
        ASSERT_EQ(pick_file.NSHOTS, c.short_shots + 1);
        EXPECT_EQ(pick_file.NGEOMAX, c.long_rows);
        EXPECT_EQ(pick_file.SHOTS[0].NGEO, c.long_rows);
        EXPECT_EQ(pick_file.SHOTS[0].TRTIMES[static_cast<std::size_t>(c.long_rows - 1)], 0.5f * c.long_rows);
        EXPECT_EQ(pick_file.SHOTS.back().NGEO, c.short_rows);

        const std::string saved = work + "/spread" + std::to_string(++made) + ".TVL";
        t::answer_file(saved);
        ASSERT_TRUE(command(kCmdSaveAs));
        ASSERT_TRUE(pick_file.LSAVED);
        const std::string before = snapshot();

        const int boxes = modal_count(t::ModalRequest::Kind::MessageBox);
        t::answer_file(saved);
        ASSERT_TRUE(command(kCmdOpen));
        EXPECT_EQ(modal_count(t::ModalRequest::Kind::MessageBox), boxes) << last_message_text();
        EXPECT_TRUE(snapshot() == before);
        ASSERT_EQ(pick_file.NSHOTS, c.short_shots + 1);
        EXPECT_EQ(pick_file.SHOTS[0].NGEO, c.long_rows);
    }
}

// A project file whose counts ask for much more memory than the file holds
// is read within four times its size (plus a little for any load), or
// refused with a message and the project kept as it was.
TEST_F(ProjectMemory, OpenHoldsMemoryInProportionToTheFile) {
    struct Case {
        const char* what;
        FileBuilder file;
        int shots_read;  // -1: refused
    };
    std::vector<Case> cases;
    // Shot headers of 20 data bytes, none with a geophone, in a spread whose
    // widest shot is as wide as the file can hold.
    auto empty_shots = [](int shots) {
        FileBuilder f;
        const int size = 8 + 140 + 20 + 4 * shots + 40 * shots + 20;
        f.head("MAINHEAD", 1, 0, 120).raw(mainhead_image(shots, size / 4 - 60));
        f.fill("CALCFLAG", 4 * shots);
        for (int s = 1; s <= shots; ++s) f.head("SHOTHEAD", 2, s, 20).raw(std::string(20, '\0'));
        return f.end();
    };
    cases.push_back({"350 empty shot headers in 16 KB", empty_shots(350), 350});
    cases.push_back({"2,500 empty shot headers in 110 KB", empty_shots(2500), -1});
    {
        // Results of 246,452 rows whose file holds one of their nine arrays.
        FileBuilder f;
        f.head("MAINHEAD", 1, 0, 120).raw(mainhead_image(0, 0));
        f.head("TDHEAD  ", 1, 0, 24).word(0xFFFFFFFFu).word(0).word(246452).word(0).word(0).word(0);
        f.fill("VELFLAT ", 4 * 246452);
        cases.push_back({"single-shot results of 246,452 rows in 1 MB", f.end(), -1});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = work + "/hostile.TVL";
        c.file.write(path);
        const std::string before = snapshot();
        const int boxes = modal_count(t::ModalRequest::Kind::MessageBox);
        t::answer_file(path);
        if (c.shots_read < 0) t::answer_message_box(MB_RESULT_OK);
        std::size_t peak = 0;
        {
            CountAllocations count;
            ASSERT_TRUE(command(kCmdOpen));
            peak = count.peak();
        }
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_LE(peak, 4 * c.file.bytes().size() + (std::size_t{1} << 20));
        if (c.shots_read < 0) {
            EXPECT_EQ(modal_count(t::ModalRequest::Kind::MessageBox), boxes + 1);
            EXPECT_EQ(last_message_text().rfind(kProjectReadError, 0), 0u) << last_message_text();
            EXPECT_TRUE(snapshot() == before);
        } else {
            EXPECT_EQ(modal_count(t::ModalRequest::Kind::MessageBox), boxes) << last_message_text();
            EXPECT_EQ(pick_file.NSHOTS, c.shots_read);
        }
    }
}

}  // namespace
}  // namespace tv::test
