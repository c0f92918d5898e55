// File and folder selection, scripted: the open and save forms, the name in
// and out, the extension of the chosen filter, the question before a file
// is replaced, the filter entry in and out, several files, folders, and the
// current folder left as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/common/testdata.h"

namespace {
namespace t = tv::testing;
namespace fs = std::filesystem;

constexpr const char* kFilter =
    "Tarnoval Binary File|*.TVL|ASCII file|*.TXT;*.ASC|All files|*|SEG-Y file|*SGY|";

std::string cwd() { return fs::current_path().string(); }

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        dir_ = tv::test::temp_dir() + "/files";
        fs::create_directories(dir_);
        std::ofstream(dir_ + "/old.TVL") << "x";
        start_cwd_ = cwd();
    }
    void TearDown() override {
        EXPECT_EQ(cwd(), start_cwd_) << "the current folder never changes";
        WindowClose();
    }
    std::string dir_, start_cwd_;
};

TEST_F(FileDialogs, OpenFormNameInAndOut) {
    std::string name = dir_ + "/old.TVL";
    t::answer_file("data/LINE1.TVL");  // relative to the folder the dialog starts in
    WSelectFile(kFilter, FILE_OPEN, name, "Open Project File");
    EXPECT_EQ(WInfoDialog(4), 1);
    EXPECT_EQ(name, dir_ + "/data/LINE1.TVL");
    const t::ModalRequest& r = t::modal_log().back();
    EXPECT_EQ(r.kind, t::ModalRequest::Kind::SelectFile);
    EXPECT_EQ(r.title, "Open Project File");
    EXPECT_EQ(r.filter, kFilter);
    EXPECT_EQ(r.flags, FILE_OPEN);
    EXPECT_EQ(r.name, dir_ + "/old.TVL");

    // Cancel, or a blank answer, leaves the name.
    for (int way = 0; way < 2; ++way) {
        if (way == 0) t::answer_cancel();
        else t::answer_file("   ");
        WSelectFile(kFilter, FILE_OPEN, name, "Open Project File");
        EXPECT_EQ(WInfoDialog(4), 0);
        EXPECT_EQ(name, dir_ + "/data/LINE1.TVL");
    }
    // A blank name starts in the current folder; an absolute answer stays.
    name = std::string(256, ' ');
    t::answer_file("plain.TVL");
    WSelectFile(kFilter, FILE_OPEN, name, "Open");
    EXPECT_EQ(name, cwd() + "/plain.TVL");
    EXPECT_EQ(t::modal_log().back().name, "");
    t::answer_file(dir_ + "/old.TVL");
    WSelectFile(kFilter, FILE_OPEN, name, "Open");
    EXPECT_EQ(name, dir_ + "/old.TVL");
}

TEST_F(FileDialogs, SaveFormAddsTheFiltersExtension) {
    struct Case {
        int type_index;
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {1, "survey", "survey.TVL"},
        {2, "survey", "survey.TXT"},      // the first pattern of the entry
        {1, "survey.dat", "survey.dat"},  // a name with an extension stays
        {3, "survey", "survey"},          // "*": nothing to add
        {4, "survey", "survey"},          // "*SGY" is no extension
        {1, "sub.d/survey", "sub.d/survey.TVL"},
    };
    for (const Case& c : cases) {
        std::string name = dir_ + "/";
        int type_index = c.type_index;
        t::answer_file(c.typed, c.type_index);
        WSelectFile(kFilter, FILE_SAVE_NO_ASK, name, "Save As", type_index);
        EXPECT_EQ(name, dir_ + "/" + c.saved) << c.typed;
        EXPECT_EQ(type_index, c.type_index);
    }
    // The open form adds nothing.
    std::string name = dir_;
    t::answer_file("survey");
    WSelectFile(kFilter, FILE_OPEN, name, "Open");
    EXPECT_EQ(name, dir_ + "/survey");
}

TEST_F(FileDialogs, AsksBeforeReplacingAFile) {
    const std::string old = dir_ + "/old.TVL";
    // "No" shows the selection again; the second choice is taken.
    std::string name;
    t::answer_file(old);
    t::answer_message_box(MB_RESULT_NO);
    t::answer_file(dir_ + "/new");
    WSelectFile(kFilter, FILE_SAVE_ASK, name, "Save As");
    EXPECT_EQ(name, dir_ + "/new.TVL");
    EXPECT_EQ(WInfoDialog(4), 1);
    const auto& log = t::modal_log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].kind, t::ModalRequest::Kind::MessageBox);
    EXPECT_EQ(log[1].text, old + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(log[1].buttons, MB_YES_NO);
    EXPECT_EQ(log[2].name, "") << "the second selection starts from the name passed in";

    // The extension is added before the question: "old" means old.TVL.
    t::answer_file(dir_ + "/old");
    t::answer_message_box(MB_RESULT_OK);
    WSelectFile(kFilter, FILE_SAVE_ASK, name, "Save As");
    EXPECT_EQ(name, old);
    // Blanks and control characters typed after the name are no part of it:
    // the writers drop them, so the question comes as for the plain name.
    for (const std::string& typed :
         {old + " ", old + "   ", dir_ + "/old ", old + "\t", old + " \r\n", dir_ + "/old\t"}) {
        SCOPED_TRACE("[" + typed + "]");
        const std::size_t asked = t::modal_log().size();
        t::answer_file(typed);
        t::answer_message_box(MB_RESULT_OK);
        WSelectFile(kFilter, FILE_SAVE_ASK, name, "Save As");
        EXPECT_EQ(t::pending_responders(), 0);
        ASSERT_EQ(t::modal_log().size(), asked + 2);
        EXPECT_EQ(t::modal_log().back().text, old + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(name, old);
    }
    // Cancel at the second selection leaves the name.
    t::answer_file(old);
    t::answer_message_box(MB_RESULT_NO);
    t::answer_cancel();
    WSelectFile(kFilter, FILE_SAVE_ASK, name, "Save As");
    EXPECT_EQ(WInfoDialog(4), 0);
    EXPECT_EQ(name, old);
    // Without the question bit nothing is asked.
    t::answer_file(old);
    WSelectFile(kFilter, FILE_SAVE_NO_ASK, name, "Export");
    EXPECT_EQ(t::pending_responders(), 0);
    EXPECT_EQ(name, old);
}

TEST_F(FileDialogs, FilterEntryInAndOut) {
    struct Case {
        int given, requested, answered, out;
    };
    for (const Case& c : {Case{2, 2, 0, 2}, Case{1, 1, 4, 4}, Case{0, 1, 0, 1}, Case{9, 1, 7, 1}}) {
        std::string name;
        int type_index = c.given;
        t::answer_file("a.TVL", c.answered);
        WSelectFile(kFilter, FILE_OPEN, name, "Open", type_index);
        EXPECT_EQ(t::modal_log().back().type_index, c.requested);
        EXPECT_EQ(type_index, c.out);
    }
}

TEST_F(FileDialogs, SeveralFilesAndFolders) {
    // One name given whole, two in the current folder: all come back whole
    // (the order of names in different folders would depend on where the
    // test runs, so all three lie in one).
    t::answer_files({"c d.sg2", cwd() + "/a.sg2", "b.SG2"});
    const std::vector<std::string> files =
        WSelectFiles("SEG-2 trace data file|*.SG2;*.SEG2|", 16 | FILE_OPEN, "Select Files");
    EXPECT_EQ(WInfoDialog(4), 1);
    EXPECT_EQ(files, (std::vector<std::string>{cwd() + "/a.sg2", cwd() + "/b.SG2", cwd() + "/c d.sg2"}));
    EXPECT_EQ(t::modal_log().back().kind, t::ModalRequest::Kind::SelectFiles);
    t::answer_cancel();
    EXPECT_TRUE(WSelectFiles("SEG-2|*.SG2|", FILE_OPEN, "Select Files").empty());
    EXPECT_EQ(WInfoDialog(4), 0);

    std::string path = dir_;
    t::answer_file(dir_ + "/moved");
    WSelectDir(8, path, "New Path for LINE1.SG2");
    EXPECT_EQ(WInfoDialog(4), 1);
    EXPECT_EQ(path, dir_ + "/moved");
    EXPECT_EQ(t::modal_log().back().kind, t::ModalRequest::Kind::SelectDir);
    EXPECT_EQ(t::modal_log().back().title, "New Path for LINE1.SG2");
    t::answer_cancel();
    WSelectDir(8, path, "New Path for LINE1.SG2");
    EXPECT_EQ(WInfoDialog(4), 0);
    EXPECT_EQ(path, dir_ + "/moved");
}

// Several files come back in the order a file manager lists them, whatever
// order the dialog gave them in.
TEST_F(FileDialogs, SeveralFilesInNaturalOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> given, taken;
    };
    const Case cases[] = {
        {"numbers by their value", {"1.dat", "10.dat", "2.dat", "9.dat"}, {"1.dat", "2.dat", "9.dat", "10.dat"}},
        {"a number inside the name", {"line12_shot3.sg2", "line2_shot10.sg2", "line2_shot9.sg2"},
         {"line2_shot9.sg2", "line2_shot10.sg2", "line12_shot3.sg2"}},
        {"letters without regard to case", {"b.sg2", "A.sg2", "a2.sg2", "C.sg2"}, {"A.sg2", "a2.sg2", "b.sg2", "C.sg2"}},
        {"leading zeros", {"s010.dat", "s9.dat", "s10.dat", "s0009.dat"}, {"s9.dat", "s0009.dat", "s10.dat", "s010.dat"}},
        {"a name that another begins", {"shot10.dat", "shot1.dat", "shot1a.dat", "shot"}, {"shot", "shot1.dat", "shot1a.dat", "shot10.dat"}},
        {"alike but for case", {"x.SG2", "x.sg2", "X.sg2"}, {"X.sg2", "x.SG2", "x.sg2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> given, taken;
        for (const std::string& n : c.given) given.push_back(dir_ + "/" + n);
        for (const std::string& n : c.taken) taken.push_back(dir_ + "/" + n);
        t::answer_files(given);
        EXPECT_EQ(WSelectFiles("All Files|*.*|", FILE_MULTIPLE | FILE_OPEN, "Select Files"), taken);
    }
}

// A name without a folder starts in the folder of the file last chosen to
// be opened, or the one the program named, so a name typed alone lands
// there; a saved file moves nothing, and the kit forgets the folder when it
// closes.
TEST_F(FileDialogs, NamesWithoutAFolderStartWhereTheDataAre) {
    const std::string data = dir_ + "/data";
    fs::create_directories(data);
    // Where a selection with this name puts a name typed alone.
    auto lands = [](const std::string& given, int flags) {
        std::string name = given;
        t::answer_file("typed.TVL");
        WSelectFile(kFilter, flags, name, "Select");
        EXPECT_EQ(t::modal_log().back().name, given);
        return name;
    };
    EXPECT_EQ(lands("", FILE_OPEN), cwd() + "/typed.TVL");

    std::string name;
    t::answer_file(data + "/LINE1.TVL");
    WSelectFile(kFilter, FILE_OPEN, name, "Open");
    EXPECT_EQ(lands("", FILE_SAVE_NO_ASK), data + "/typed.TVL");
    EXPECT_EQ(lands("offered", FILE_SAVE_NO_ASK), data + "/typed.TVL");
    EXPECT_EQ(lands(dir_ + "/old.TVL", FILE_OPEN), dir_ + "/typed.TVL");  // its own folder
    // That last open moved the start to dir_; a save elsewhere does not.
    t::answer_file(data + "/saved.TVL");
    WSelectFile(kFilter, FILE_SAVE_NO_ASK, name, "Save");
    EXPECT_EQ(lands("", FILE_OPEN), dir_ + "/typed.TVL");
    // Several files opened: the folder of the first.
    t::answer_files({data + "/a.sg2", data + "/b.sg2"});
    ASSERT_EQ(WSelectFiles("SEG-2|*.SG2|", 16 | FILE_OPEN, "Select Files").size(), 2u);
    EXPECT_EQ(lands("", FILE_OPEN), data + "/typed.TVL");

    // The program names the folder; a blank one is the current folder again.
    WSelectFileFolder(dir_);
    EXPECT_EQ(lands("", FILE_SAVE_NO_ASK), dir_ + "/typed.TVL");
    WSelectFileFolder("  ");
    EXPECT_EQ(lands("", FILE_SAVE_NO_ASK), cwd() + "/typed.TVL");
    // A folder that is gone: the current folder.
    WSelectFileFolder(dir_ + "/gone");
    EXPECT_EQ(lands("", FILE_SAVE_NO_ASK), cwd() + "/typed.TVL");
    // Closed and started again, the kit starts in the current folder.
    WSelectFileFolder(data);
    t::start();
    EXPECT_EQ(lands("", FILE_SAVE_NO_ASK), cwd() + "/typed.TVL");
}

}  // namespace
