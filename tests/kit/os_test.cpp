// Operating-system helpers: arguments, login name, folders and files by name.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/common/swapped_temporary.h"
#include "tests/common/testdata.h"

namespace fs = std::filesystem;

namespace {

class Os : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = tv::test::temp_dir();
        home_ = fs::current_path();
        InfoError(1);
    }
    void TearDown() override { fs::current_path(home_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    static void put(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string dir_;
    fs::path home_;
};

TEST_F(Os, ArgumentsAndUser) {
    std::string arg;
    IOsArgument(0, arg);
    EXPECT_TRUE(fs::path(arg).is_absolute()) << arg;
    EXPECT_EQ(fs::path(arg).filename(), "test_kit");
    EXPECT_TRUE(fs::is_regular_file(arg));
    IOsArgument(100000, arg);
    EXPECT_EQ(arg, "");
    IOsArgument(-1, arg);
    EXPECT_EQ(arg, "");

    std::string name = "x";
    IOsUserName(name);
    const passwd* pw = ::getpwuid(::getuid());
    EXPECT_EQ(name, pw ? pw->pw_name : "");
    std::string home = "x";
    IOsUserHome(home);
    EXPECT_EQ(home, pw ? pw->pw_dir : "");

    std::string system = "x";
    IOsSystemDir(system);
    EXPECT_EQ(system, "");
}

TEST_F(Os, Folders) {
    EXPECT_TRUE(IOsDirExists("/"));
    EXPECT_TRUE(IOsDirExists(dir_ + "   "));
    const std::string deep = path("Kestrane/settings/x");
    EXPECT_FALSE(IOsDirExists(deep));
    IOsDirMake(deep + "  ");  // the folders above it are made too
    EXPECT_TRUE(IOsDirExists(deep));
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
    IOsDirMake(deep);  // already there: nothing to do, no error
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);

    put(path("plain"), "x");
    EXPECT_FALSE(IOsDirExists(path("plain")));
    IOsDirMake(path("plain/sub"));
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    EXPECT_EQ(InfoErrorRoutine(), "IOsDirMake");

    // The current folder: changed, queried, and relative names follow it.
    IOsDirChange(path("Kestrane"));
    std::string cwd;
    IOsDirName(cwd);
    EXPECT_EQ(fs::path(cwd), fs::canonical(path("Kestrane")));
    put(path("Kestrane/here.ini"), "abc");
    EXPECT_TRUE(IOsFileExists("here.ini"));
    EXPECT_EQ(IOsFileSize("here.ini"), 3);
    IOsDirChange(path("missing"));
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    IOsDirName(cwd);
    EXPECT_EQ(fs::path(cwd), fs::canonical(path("Kestrane")));
}

TEST_F(Os, FilesByName) {
    const std::string f = path("TRACE.SDV");
    put(f, "12345");
    EXPECT_TRUE(IOsFileExists(f));
    EXPECT_TRUE(IOsFileExists("  " + f + "  "));
    EXPECT_FALSE(IOsFileExists(dir_));  // a folder is not a file
    EXPECT_FALSE(IOsFileExists(path("none")));
    EXPECT_FALSE(IOsFileExists(""));
    EXPECT_EQ(IOsFileSize(f), 5);
    EXPECT_EQ(IOsFileSize(path("none")), -1);
    EXPECT_EQ(IOsFileSize(dir_), -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);  // asking is no failure

    // Sizes beyond 32 bits (a sparse file takes no room).
    const std::string big = path("big");
    put(big, "");
    fs::resize_file(big, 5000000000ULL);
    EXPECT_EQ(IOsFileSize(big), 5000000000LL);
}

TEST_F(Os, DeleteAndRename) {
    const std::string inw = path("TARNOVAL.INW"), ini = path("TARNOVAL.INI");
    put(inw, "new");
    put(ini, "old");
    IOsRenameFile(inw, ini);  // replaces the old settings
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
    EXPECT_FALSE(IOsFileExists(inw));
    EXPECT_EQ(IOsFileSize(ini), 3);
    std::ifstream in(ini);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");

    IOsRenameFile(inw, ini);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    EXPECT_EQ(InfoErrorRoutine(), "IOsRenameFile");
    EXPECT_TRUE(IOsFileExists(ini));

    IOsDeleteFile(ini + " ");
    EXPECT_FALSE(IOsFileExists(ini));
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
    IOsDeleteFile(ini);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    IOsDeleteFile(dir_);  // folders are not deleted
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    EXPECT_TRUE(IOsDirExists(dir_));
}

}  // namespace

namespace {

// A temporary file for a target of any length its folder holds: a short
// name of its own beside the target, made afresh each time, and the reason
// when none can be made.
TEST_F(Os, TemporaryFilesBesideATarget) {
    for (std::size_t length : {std::size_t{1}, std::size_t{246}, std::size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string folder = path(std::to_string(length));
        fs::create_directory(folder);
        const std::string target = folder + "/" + std::string(length, 't');
        std::string first, second;
        int first_handle = -1, second_handle = -1;
        IOsTempFile(target, first, first_handle);
        IOsTempFile(target, second, second_handle);
        ASSERT_NE(first, "");
        ASSERT_NE(second, "");
        EXPECT_GE(first_handle, 1);
        EXPECT_GE(second_handle, 1);
        EXPECT_NE(first, second);
        for (const std::string& temp : {first, second}) {
            EXPECT_EQ(fs::path(temp).parent_path(), fs::path(folder));
            EXPECT_LE(fs::path(temp).filename().string().size(), 16u) << temp;
            EXPECT_EQ(IOsFileSize(temp), 0);
        }
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
        IOsTempFileDiscard(first_handle);
        IOsTempFileDiscard(second_handle);
        EXPECT_FALSE(fs::exists(first));
        EXPECT_FALSE(fs::exists(second));
    }

    struct Case {
        const char* what;
        std::string target;
        int reason;
    };
    const Case cases[] = {
        {"a name longer than the folder allows", path(std::string(256, 't')),
         FILE_REASON_NAME_TOO_LONG},
        {"a folder that does not exist", path("none/target"), FILE_REASON_NO_FOLDER},
        {"a blank name", "   ", FILE_REASON_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string temp = "x";
        int handle = 0;
        IOsTempFile(c.target, temp, handle);
        EXPECT_EQ(temp, "");
        EXPECT_EQ(handle, -1);
        EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
        EXPECT_EQ(InfoError(2), c.reason);
        EXPECT_EQ(InfoError(2), FILE_REASON_NONE) << "the query clears the reason";
    }
}

// A file's stamp changes when the file is written anew and renamed over its
// name (even at the same size), when it changes size in place, and not
// while nothing touches it; a link gives the stamp of the file it names.
TEST_F(Os, FileStampsTellAChangedFile) {
    const std::string file = path("line.tvl");
    put(file, "first");
    const FileStamp first = IOsFileStamp(file);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 5);
    EXPECT_TRUE(IOsFileStamp(file) == first);

    const std::string link = path("link.tvl");
    fs::create_symlink(file, link);
    EXPECT_TRUE(IOsFileStamp(link) == first);

    put(path("new"), "other");
    fs::rename(path("new"), file);
    const FileStamp renamed = IOsFileStamp(file);
    EXPECT_FALSE(renamed == first) << "another file of the same size";
    EXPECT_EQ(renamed.size, 5);

    std::ofstream(file, std::ios::binary | std::ios::app) << "+";
    EXPECT_FALSE(IOsFileStamp(file) == renamed);

    EXPECT_FALSE(IOsFileStamp(path("missing")).exists);
    EXPECT_FALSE(IOsFileStamp(dir_).exists);
    EXPECT_TRUE(IOsFileStamp(path("missing")) == IOsFileStamp(path("gone")));
}

}  // namespace

namespace {

// A safe save writes the file it made and puts only that file in the
// target's place: when another account takes the temporary file's name, by
// a link to a file of its choice or by a file of its own, just after the
// create or once the file is written, nothing is renamed, the target and
// the file the link names keep their bytes, what was put there is left
// alone, and the failure is recorded.
TEST_F(Os, ASafeSaveWritesOnlyTheFileItMade) {
    for (const tv::test::Swap& c : tv::test::kSwaps) {
        SCOPED_TRACE(c.what);
        const std::string folder = tv::test::temp_dir();
        const std::string target = folder + "/line.tvl";
        const std::string victim = tv::test::temp_dir() + "/victim";
        put(target, "the old project");
        put(victim, "twelve bytes");
        tv::test::SwappedTemporary swap(c.step, c.stand_in, victim);
        std::string temp;
        int handle = -1;
        IOsTempFile(target, temp, handle);
        ASSERT_GE(handle, 1);
        int count = -1;
        IFileWrite(handle, "the new project", 15, count);
        EXPECT_EQ(count, 15);
        EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
        IOsTempFileReplace(handle, target);
        EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
        EXPECT_EQ(InfoErrorRoutine(), "IOsTempFileReplace");
        ASSERT_EQ(swap.swapped(), std::vector<std::string>{temp});
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(tv::test::contents_of(target), "the old project");
        EXPECT_EQ(tv::test::contents_of(victim), "twelve bytes");
        EXPECT_TRUE(swap.stand_ins_left_alone());
    }
    // Left alone, the same save puts the new file in place.
    const std::string folder = tv::test::temp_dir();
    const std::string target = folder + "/line.tvl";
    put(target, "the old project");
    std::string temp;
    int handle = -1;
    IOsTempFile(target, temp, handle);
    int count = -1;
    IFileWrite(handle, "the new project", 15, count);
    IOsTempFileReplace(handle, target);
    EXPECT_EQ(InfoError(1), KIT_ERR_NONE);
    EXPECT_EQ(tv::test::contents_of(target), "the new project");
    EXPECT_FALSE(fs::exists(temp));
}

}  // namespace
