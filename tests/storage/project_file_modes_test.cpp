// The project file's modes: where the file name comes from, what a cancelled
// dialog and a failure leave, and where a save goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "kit/testing.h"
#include "storage/project_file.h"
#include "tests/common/testdata.h"
#include "tests/storage/project_fixtures.h"

namespace {

using tv::test::file_bytes;
using tv::test::full_project;
using tv::test::OwnedProject;
using tv::test::ProjectsEqual;
using tv::test::Recorded;

// A file dialog that answers from a script and records how it was asked.
struct Dialog {
    bool ok = true;
    std::string answer;
    std::vector<int> asked;  // the flags of each showing
    tv::FileChooser chooser() {
        return [this](int flags, std::string& path) {
            asked.push_back(flags);
            if (ok) path = answer;
            return ok;
        };
    }
};

// Runs the tests of one case in a folder of its own as the current folder.
class ProjectModes : public ::testing::Test {
  protected:
    void SetUp() override {
        tv::reset_project_file_state();
        old_ = std::filesystem::current_path();
        dir_ = tv::test::temp_dir();
        std::filesystem::create_directory(dir_ + "/work");
        std::filesystem::create_directory(dir_ + "/data");
        std::filesystem::current_path(dir_ + "/work");
    }
    void TearDown() override { std::filesystem::current_path(old_); }

    int run(OwnedProject& p, std::string_view mode, std::string& name, Dialog& dialog) {
        return tv::run_project_file(p.records(), mode, name, rec_.sink(), dialog.chooser());
    }
    // The VBKG stored in a project file.
    float stored_vbkg(const std::string& path) {
        OwnedProject q;
        Recorded r;
        EXPECT_EQ(tv::read_project(path, q.records(), r.sink()), 0);
        return q.model.VBKG;
    }

    std::filesystem::path old_;
    std::string dir_;
    Recorded rec_;
};

}  // namespace

TEST_F(ProjectModes, CancelledDialogsChangeNothing) {
    OwnedProject p = full_project(2, 4);
    const OwnedProject before = p;
    Dialog cancel;
    cancel.ok = false;
    struct Case {
        const char* mode;
        int flags;
    };
    for (const Case c : {Case{"OPEN", 42}, Case{"SAVEAS", 47}}) {
        cancel.asked.clear();
        std::string name = "unchanged";
        EXPECT_EQ(run(p, c.mode, name, cancel), 1) << c.mode;
        EXPECT_EQ(cancel.asked, std::vector<int>{c.flags}) << c.mode;
        EXPECT_EQ(name, "unchanged");
        EXPECT_TRUE(ProjectsEqual(p, before)) << c.mode;
    }
    // A dialog closed with OK but no file counts as cancelled too.
    Dialog blank;
    blank.answer = "   ";
    std::string name;
    EXPECT_EQ(run(p, "OPEN", name, blank), 1);
    EXPECT_TRUE(rec_.messages.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/work"));
}

TEST_F(ProjectModes, SaveAfterOpenWritesTheOpenedFileInItsFolder) {
    const std::string opened = dir_ + "/data/line.v2.tvl";
    OwnedProject saved = full_project(2, 4);
    ASSERT_EQ(tv::write_project(opened, saved.records(), rec_.sink()), 0);
    tv::reset_project_file_state();

    OwnedProject p;
    Dialog dialog;
    dialog.answer = opened;
    std::string name;
    ASSERT_EQ(run(p, "OPEN", name, dialog), 0);
    EXPECT_EQ(dialog.asked, std::vector<int>{42});
    EXPECT_EQ(name, "line");  // without folder and extension
    EXPECT_EQ(p.pf.PFNAME, "line");
    EXPECT_EQ(tv::last_project_path(), opened);

    p.model.VBKG = 777.0f;
    Dialog none;
    none.ok = false;
    name = "kept";
    ASSERT_EQ(run(p, "SAVE", name, none), 0);
    EXPECT_TRUE(none.asked.empty());  // no dialog for a plain save
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(stored_vbkg(opened), 777.0f);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/work/line.TVL"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/data/line.TVL"));

    // The file is the project's by what was read and written, not by its
    // name: another name still saves there.
    p.pf.PFNAME = "renamed";
    p.model.VBKG = 778.0f;
    ASSERT_EQ(run(p, "SAVE", name, none), 0);
    EXPECT_EQ(stored_vbkg(opened), 778.0f);
    EXPECT_EQ(tv::project_file_path(), opened);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/work"));

    // A new spread in its place belongs to no file, whatever its name: the
    // save asks, and a Cancel writes nothing. The file chosen is its own.
    tv::forget_project_file();
    p.pf.PFNAME = "line";
    p.model.VBKG = 779.0f;
    EXPECT_EQ(run(p, "SAVE", name, none), 1);
    EXPECT_EQ(none.asked, std::vector<int>{47});
    EXPECT_EQ(stored_vbkg(opened), 778.0f);
    EXPECT_EQ(tv::last_project_path(), opened);  // still the last project for the settings
    Dialog fresh;
    fresh.answer = dir_ + "/data/fresh.tvl";
    ASSERT_EQ(run(p, "SAVE", name, fresh), 0);
    EXPECT_EQ(tv::project_file_path(), fresh.answer);
    ASSERT_EQ(run(p, "SAVE", name, none), 0);
    EXPECT_EQ(none.asked.size(), 1u);
    EXPECT_EQ(stored_vbkg(fresh.answer), 779.0f);
    EXPECT_EQ(stored_vbkg(opened), 778.0f);
}

TEST_F(ProjectModes, SaveAsNamesTheProjectOnlyWhenTheSaveCompletes) {
    OwnedProject p = full_project(2, 4);
    p.pf.PFNAME = "Import*";  // not yet saved: a plain save asks for a file
    Dialog dialog;
    dialog.answer = dir_ + "/data/north.tvl";
    std::string name;
    ASSERT_EQ(run(p, "SAVE", name, dialog), 0);
    EXPECT_EQ(dialog.asked, std::vector<int>{47});
    EXPECT_EQ(name, "north");
    EXPECT_EQ(p.pf.PFNAME, "north");
    EXPECT_EQ(tv::last_project_name(), "north");
    // The file holds the new name in its header.
    OwnedProject q;
    ASSERT_EQ(tv::read_project(dialog.answer, q.records(), rec_.sink()), 0);
    EXPECT_EQ(tv::pack_mainhead(q.pf), tv::pack_mainhead(p.pf));

    // Save As always asks; a read-only choice fails and keeps the name.
    const std::string locked = dir_ + "/data/locked.tvl";
    ASSERT_EQ(tv::write_project(locked, p.records(), rec_.sink()), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    const std::vector<char> locked_bytes = file_bytes(locked);
    dialog.answer = locked;
    dialog.asked.clear();
    rec_.clear();
    ASSERT_EQ(run(p, "SAVEAS", name, dialog), -1);
    EXPECT_EQ(dialog.asked, std::vector<int>{47});
    EXPECT_EQ(name, "north");
    EXPECT_EQ(p.pf.PFNAME, "north");
    ASSERT_EQ(rec_.messages.size(), 1u);
    EXPECT_EQ(rec_.messages[0], "CANNOT OPEN FILE: " + locked + " Be sure existing file is not read-only");
    EXPECT_EQ(file_bytes(locked), locked_bytes);
}

TEST_F(ProjectModes, ReloadAndLoad) {
    OwnedProject saved = full_project(2, 4);
    ASSERT_EQ(tv::write_project(dir_ + "/work/line.TVL", saved.records(), rec_.sink()), 0);
    Dialog none;
    none.ok = false;

    // Reload: the pick file's name in the current folder; a blank name fails
    // without a message.
    OwnedProject p;
    std::string name;
    rec_.clear();
    EXPECT_EQ(run(p, "RELOAD", name, none), -1);
    EXPECT_TRUE(rec_.messages.empty());
    p.pf.PFNAME = "line";
    ASSERT_EQ(run(p, "RELOAD", name, none), 0);
    EXPECT_EQ(p.pf.NSHOTS, 2);
    EXPECT_EQ(tv::last_project_path(), std::filesystem::canonical("line.TVL").string());

    // Load: the name given, which stays as it is.
    OwnedProject q;
    name = dir_ + "/work/line.TVL";
    ASSERT_EQ(run(q, "LOAD", name, none), 0);
    EXPECT_EQ(name, dir_ + "/work/line.TVL");
    EXPECT_EQ(q.pf.PFNAME, "line");
    EXPECT_TRUE(none.asked.empty());

    // A file of another kind: refused, and the project keeps its name.
    const std::string other = dir_ + "/data/notes.tvl";
    tv::test::FileBuilder("NotOurs!").end().write(other);
    const OwnedProject before = q;
    name = other;
    rec_.clear();
    EXPECT_EQ(run(q, "LOAD", name, none), -1);
    EXPECT_EQ(rec_.messages, std::vector<std::string>{"File is not Kestrane Refraction file"});
    EXPECT_TRUE(ProjectsEqual(q, before));
    EXPECT_EQ(tv::last_project_path(), dir_ + "/work/line.TVL");

    name = "";
    rec_.clear();
    EXPECT_EQ(run(q, "LOAD", name, none), -1);
    EXPECT_TRUE(rec_.messages.empty());
}

// The program's file dialog, answered through the kit's harness: a project in
// another folder is saved and opened by its full path.
TEST_F(ProjectModes, KitDialog) {
    tv::testing::start();
    const std::string chosen = dir_ + "/data/ridge.v3.tvl";
    OwnedProject p = full_project(2, 4);
    p.pf.PFNAME = "Import*";
    std::string name;
    tv::testing::answer_file(chosen);
    ASSERT_EQ(tv::run_project_file(p.records(), "SAVE", name, rec_.sink(), tv::project_file_dialog()), 0);
    EXPECT_EQ(name, "ridge");
    EXPECT_TRUE(std::filesystem::exists(chosen));

    OwnedProject q;
    tv::testing::answer_file(chosen);
    std::string opened;
    ASSERT_EQ(tv::run_project_file(q.records(), "OPEN", opened, rec_.sink(), tv::project_file_dialog()), 0);
    EXPECT_EQ(opened, "ridge");
    EXPECT_EQ(q.pf.PFNAME, "ridge");
    EXPECT_EQ(q.pf.NSHOTS, 2);

    tv::testing::answer_cancel();
    std::string kept = "kept";
    EXPECT_EQ(tv::run_project_file(q.records(), "SAVEAS", kept, rec_.sink(), tv::project_file_dialog()), 1);
    EXPECT_EQ(kept, "kept");
    EXPECT_TRUE(rec_.messages.empty());

    const auto& log = tv::testing::modal_log();
    ASSERT_EQ(log.size(), 3u);
    const int flags[] = {47, 42, 47};
    for (std::size_t k = 0; k < log.size(); ++k) {
        EXPECT_EQ(log[k].kind, tv::testing::ModalRequest::Kind::SelectFile);
        EXPECT_EQ(log[k].flags, flags[k]);
        EXPECT_EQ(log[k].filter, "Tarnoval Binary File|*.TVL|");
        EXPECT_EQ(log[k].title, "Tarnoval Binary File");
        EXPECT_EQ(log[k].name, "");
    }
}

// BIOTARNV on the run's records with the program's message boxes and dialog:
// the labels and the GRM grid travel through the run's globals.
TEST_F(ProjectModes, BiotarnvWithTheRunsRecords) {
    tv::testing::start();
    OwnedProject p = full_project(2, 4);
    tv::label_list = p.labels;
    tv::grm_grid = p.grid;
    const std::string chosen = dir_ + "/data/line.tvl";
    std::string name;
    int status = 99;
    tv::testing::answer_file(chosen);
    BIOTARNV(p.pf, p.model, p.results, p.section, p.averaged, p.tdaxes[0], p.daxes, p.eaxes,
             p.ttaxes, p.tvaxes, p.bdaxes, "SAVEAS", name, status);
    EXPECT_EQ(status, 0);

    OwnedProject q;
    tv::label_list = LABELLIST{};
    NOGRM();
    tv::testing::answer_file(chosen);
    BIOTARNV(q.pf, q.model, q.results, q.section, q.averaged, q.tdaxes[0], q.daxes, q.eaxes,
             q.ttaxes, q.tvaxes, q.bdaxes, "OPEN", name, status);
    EXPECT_EQ(status, 0);
    q.labels = tv::label_list;
    q.grid = tv::grm_grid;
    OwnedProject expected = tv::test::with_stored_shot_arrays(p);
    expected.pf.LSAVED = true;
    EXPECT_TRUE(ProjectsEqual(q, expected));

    // A failure is told in the library's message box; an unknown record in
    // its warning box.
    const std::string odd = dir_ + "/data/odd.tvl";
    tv::test::FileBuilder().fill("ODDKEY  ", 4).end().write(odd);
    tv::testing::answer_message_box(1);
    std::string missing = dir_ + "/data/none.tvl";
    BIOTARNV(q.pf, q.model, q.results, q.section, q.averaged, q.tdaxes[0], q.daxes, q.eaxes,
             q.ttaxes, q.tvaxes, q.bdaxes, "LOAD", missing, status);
    EXPECT_EQ(status, -1);
    tv::testing::answer_message_box(1);
    std::string oddname = odd;
    BIOTARNV(q.pf, q.model, q.results, q.section, q.averaged, q.tdaxes[0], q.daxes, q.eaxes,
             q.ttaxes, q.tvaxes, q.bdaxes, "LOAD", oddname, status);
    EXPECT_EQ(status, 0);
    const auto& log = tv::testing::modal_log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].kind, tv::testing::ModalRequest::Kind::MessageBox);
    EXPECT_EQ(log[2].text, "CANNOT FIND FILE: " + missing);
    EXPECT_EQ(log[2].title, "Kestrane Library Message");
    EXPECT_EQ(log[2].icon, MB_ICON_INFORMATION);
    EXPECT_EQ(log[3].text, "DON'T KNOW HOW TO READ ODDKEY  ;;LAST SUCCESSFUL READ WAS NOTHING");  // as the box shows it
    EXPECT_EQ(log[3].icon, MB_ICON_EXCLAMATION);

    tv::label_list = LABELLIST{};
    NOGRM();
}

// One flipped byte in any record key (a damaged copy of a project): the file
// is refused, or it reads with that record skipped, and then the project
// counts as changed and belongs to no file, so a plain save asks where to
// write instead of putting the incomplete project over the damaged copy.
TEST_F(ProjectModes, AFileReadWithADamagedKeyIsNeverSavedOverUnasked) {
    const std::string original = dir_ + "/data/line.tvl";
    OwnedProject saved = full_project(2, 4);
    ASSERT_EQ(tv::write_project(original, saved.records(), rec_.sink()), 0);
    const std::vector<char> bytes = file_bytes(original);
    std::vector<std::size_t> keys;  // where each record's key starts
    for (const tv::test::RecordInfo& r : tv::test::records_of(bytes)) keys.push_back(r.offset - 20);
    ASSERT_GT(keys.size(), 20u);

    const std::string damaged = dir_ + "/data/damaged.tvl";
    int read_with_a_skip = 0;
    for (std::size_t key : keys) {
        for (std::size_t i = 0; i < 8; ++i) {
            std::vector<char> copy = bytes;
            copy[key + i] ^= 0x20;  // "TRTIMES " becomes "TrTIMES ", a blank a NUL
            const std::string what =
                std::string(bytes.data() + key, 8) + " byte " + std::to_string(i);
            std::ofstream(damaged, std::ios::binary)
                .write(copy.data(), static_cast<std::streamsize>(copy.size()));
            tv::reset_project_file_state();
            OwnedProject p;
            Dialog dialog;
            dialog.answer = damaged;
            std::string name;
            const int status = run(p, "OPEN", name, dialog);
            if (status != 0) {
                EXPECT_EQ(status, -1) << what;
                continue;
            }
            ++read_with_a_skip;
            EXPECT_FALSE(p.pf.LSAVED) << what;
            EXPECT_EQ(tv::project_file_path(), "") << what;
            Dialog cancel;
            cancel.ok = false;
            EXPECT_EQ(run(p, "SAVE", name, cancel), 1) << what;
            EXPECT_EQ(cancel.asked, std::vector<int>{47}) << what;
            EXPECT_TRUE(file_bytes(damaged) == copy) << what;
        }
    }
    EXPECT_GT(read_with_a_skip, 0);
}
