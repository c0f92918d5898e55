/*
 * Checks how a stored shot file name is resolved to an existing file, and how that name is
 * rewritten after a find and after a save into another folder. The fixture builds one tree per
 * test with an a.dat in three folders, so the path returned shows which folder was chosen. Each
 * test runs with the process's current folder moved into that tree. Results are compared as text,
 * so separators count as well as the file meant.
 */
#include "library/shot_file_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/kit.h"
#include "tests/common/testdata.h"

namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file) {
    // An ofstream does not create missing folders, so without this step the files would silently
    // not exist.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// A project folder and a current folder holding files of the same names.
class ShotFilePaths : public ::testing::Test {
protected:
    std::string root, project, current, elsewhere, saved_folder;

    void SetUp() override {
        root = tv::test::temp_dir();
        project = root + "/project";
        current = root + "/current";
        elsewhere = root + "/elsewhere";
        for (const std::string& f : {project + "/a.dat", project + "/sub/b.dat", current + "/a.dat",
                                     current + "/c.dat", elsewhere + "/a.dat"})
            touch(f);
        // The old folder has to be read before the change, or TearDown would return to the test's
        // own folder.
        IOsDirName(saved_folder);
        IOsDirChange(current);
    }
    // The current folder belongs to the whole process, so a later test would otherwise start
    // inside this tree.
    void TearDown() override { IOsDirChange(saved_folder); }
};

TEST_F(ShotFilePaths, ARelativeNameLiesInTheProjectsFolderAnAbsoluteOneWhereItSays) {
    struct Case {
        // An empty found means that no file was found.
        std::string stored, folder, found;
    };
    const Case cases[] = {
        {"a.dat", project, project + "/a.dat"},  // not the current folder's
        {"a.dat  ", project + "/", project + "/a.dat"},
        {"sub/b.dat", project, project + "/sub/b.dat"},
        {"gone/a.dat", project, project + "/a.dat"},  // by its file name
        {"sub\\a.dat", project, project + "/a.dat"},
        {"c.dat", project, ""},  // only in the current folder
        {"c.dat", "", "c.dat"},  // no project file yet: the current folder
        {"gone.dat", "", ""},
        {elsewhere + "/a.dat", project, elsewhere + "/a.dat"},
        {"/nowhere/a.dat", project, project + "/a.dat"},
        {"/nowhere/c.dat", project, current + "/c.dat"},
        {"C:\\SURVEY\\A1\\a.dat", project, project + "/a.dat"},  // written on Windows
        {"   ", project, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::find_shot_file(c.stored, c.folder), c.found) << c.stored;
}

TEST_F(ShotFilePaths, TheNameKeptAfterAFindAndAfterASaveIntoAnotherFolder) {
    struct Found {
        // kept stays relative to the project when stored was relative; an absolute stored name
        // becomes the full path found.
        std::string stored, found, kept;
    };
    const Found found[] = {
        {"a.dat", project + "/a.dat", "a.dat"},
        {"gone/a.dat", project + "/a.dat", "a.dat"},  // relative still
        {"/nowhere/a.dat", project + "/a.dat", project + "/a.dat"},
        {elsewhere + "/a.dat  ", elsewhere + "/a.dat", elsewhere + "/a.dat"},
    };
    for (const Found& c : found) EXPECT_EQ(tv::shot_name_found(c.stored, c.found, project), c.kept) << c.stored;

    // A second path to the project folder: linked/a.dat and project/a.dat are one file under two
    // spellings, so the relative name stays valid there.
    const std::string linked = root + "/linked";
    fs::create_directory_symlink(project, linked);
    struct Saved {
        std::string stored, from, into, saved;
    };
    const Saved saved[] = {
        {"a.dat", project, project + "/", "a.dat"},
        {"a.dat", project, elsewhere, project + "/a.dat"},  // elsewhere's a.dat is another file
        {"sub/b.dat", project, root, project + "/sub/b.dat"},
        {"a.dat", project, linked, "a.dat"},  // the same file from there
        {"gone.dat", project, elsewhere, "gone.dat"},
        {"c.dat", "", elsewhere, current + "/c.dat"},  // taken in the current folder
        {elsewhere + "/a.dat", project, root, elsewhere + "/a.dat"},
    };
    for (const Saved& c : saved)
        EXPECT_EQ(tv::shot_name_saved_into(c.stored, c.from, c.into), c.saved) << c.stored << " into " << c.into;
}

}  // namespace
