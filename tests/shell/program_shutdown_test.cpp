// The shutdown: the save question by close box and by Exit, a save that
// fails, and the split window closed on the way out.

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "dialogs/simple_dialogs.h"
#include "resources/command_ids.h"
#include "tests/common/environment.h"
#include "tests/common/other_user.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
using tv::testing::ModalRequest;
constexpr int kCancel = 2;  // Cancel of the save question

int faults_on_disk(const std::string& path) {
    OwnedProject p;
    MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    EXPECT_EQ(read_project(path, p.records(), quiet), 0);
    return p.model.NFAULTS;
}

TEST_F(ProgramTest, SaveQuestionAtShutdown) {
    struct Case {
        const char* what;
        bool close_box;  // else File > Exit
        int button;      // of the save question
        bool read_only;  // the project file cannot be written
        bool ends;
        int faults_saved;
    };
    const Case cases[] = {
        {"close box, Cancel", true, kCancel, false, false, 3},
        {"Exit, Cancel", false, kCancel, false, false, 3},
        {"close box, No", true, kNoButton, false, true, 3},
        {"Exit, No", false, kNoButton, false, true, 3},
        {"close box, Yes", true, kYesButton, false, true, 4},
        {"Exit, Yes", false, kYesButton, false, true, 4},
        {"close box, Yes, read-only file", true, kYesButton, true, false, 3},
        {"Exit, Yes, read-only file", false, kYesButton, true, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string path = write_full_project(work, "line.TVL");
        ASSERT_EQ(start_program_with(path), 0);
        ASSERT_TRUE(loop_state.LLOADED);
        loop_state.model_x = 20.0f;
        ASSERT_TRUE(command(kCmdNewFault));
        ASSERT_FALSE(pick_file.LSAVED);
        if (c.read_only) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);

        tv::testing::answer_dialog(kSaveChangesDialog, c.button);
        if (c.read_only) tv::testing::answer_message_box(MB_RESULT_OK);
        const bool running = c.close_box ? serve(MSG_CLOSE_REQUEST, 0) : command(kCmdExit);
        EXPECT_EQ(tv::testing::pending_responders(), 0);
        EXPECT_EQ(running, !c.ends);
        EXPECT_EQ(tv::testing::window_open(0), !c.ends);
        EXPECT_EQ(file_exists(settings_path()), c.ends);
        if (c.read_only) fs::permissions(path, fs::perms::owner_all);
        EXPECT_EQ(faults_on_disk(path), c.faults_saved);
        if (!c.ends) {
            // Everything stays as it was: the changes are still there to save.
            EXPECT_TRUE(loop_state.LLOADED);
            EXPECT_FALSE(pick_file.LSAVED);
            EXPECT_EQ(tv::layer_model.NFAULTS, 4);
            tv::testing::answer_dialog(kSaveChangesDialog, kNoButton);
            EXPECT_FALSE(command(kCmdExit));
        }
    }
}

TEST_F(ProgramTest, SavedProjectEndsWithoutTheQuestion) {
    const std::string path = write_full_project(work, "line.TVL");
    ASSERT_EQ(start_program_with(path), 0);
    EXPECT_FALSE(serve(MSG_CLOSE_REQUEST, 0));
    EXPECT_EQ(modal_count(ModalRequest::Kind::Dialog), 0);
}

TEST_F(ProgramTest, OpenSplitWindowIsClosedAtShutdownAndItsGeometryWritten) {
    const std::string path = write_full_project(work, "line.TVL");
    write_settings({"[Flags]", "LSplitWindow=T", " "});
    ASSERT_EQ(start_program_with(path), 0);
    const int split = child_windows.IWINSPLIT;
    ASSERT_GT(split, 0);
    EXPECT_TRUE(tv::testing::window_open(split));
    WindowSelect(split);
    const int w = WInfoWindow(1), h = WInfoWindow(2);
    EXPECT_FALSE(command(kCmdExit));
    EXPECT_FALSE(tv::testing::window_open(split));
    EXPECT_EQ(settings_value("Split Window W="), IFmtWriteI(w, 5));
    EXPECT_EQ(settings_value("Split Window H="), IFmtWriteI(h, 5));
    EXPECT_EQ(settings_value("Split Window State="), IFmtWriteI(1, 5));
    EXPECT_EQ(settings_value("LSplitWindow="), "T");
}

// A run whose environment names another home, or the desktop's own folder
// for settings, reads its settings there at start-up and writes them there
// at exit.
TEST_F(ProgramTest, TheSettingsLieWhereTheEnvironmentPutsThem) {
    const std::string path = write_full_project(work, "line.TVL");
    std::string program;
    IOsArgument(0, program);
    const std::string file = fs::path(program).filename().string() + ".ini";
    struct Case {
        const char* what;
        std::optional<std::string> xdg, home;
        std::string folder;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", root + "/xdg", home, root + "/xdg/Kestrane"},
        {"HOME", std::nullopt, root + "/other home", root + "/other home/.config/Kestrane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.home) fs::create_directories(*c.home);
        const EnvironmentVariable config_home("XDG_CONFIG_HOME", c.xdg), home_variable("HOME", c.home);
        set_home_lookup({});
        fs::create_directories(c.folder);
        const std::string settings = c.folder + "/" + file;
        {
            std::ofstream out(settings, std::ios::binary);
            out << "[Flags]\r\nLSplitWindow=T\r\n \r\n";
        }
        tv::testing::start();
        ASSERT_EQ(start_program_with(path), 0);
        EXPECT_TRUE(tv::testing::window_open(child_windows.IWINSPLIT));  // read from there
        EXPECT_FALSE(command(kCmdExit));
        const std::string written = file_text(settings);
        EXPECT_NE(written.find("Split Window W="), std::string::npos) << written;  // written there
        reset_settings_state();
        reset_project_file_state();
    }
    set_home_lookup([h = home] { return h; });
}

// Settings that cannot be written at exit: the exit goes on, and a message
// names the settings file and why (the settings folder replaced by a file,
// a read-only settings file, a folder without write permission), where the
// exit had said nothing; what lies at the settings' place is left as it was.
// A settings file that is a named pipe is read as no file at the start
// (whose read had waited for a writer for ever) and is not replaced.
TEST_F(ProgramTest, SettingsThatCannotBeWrittenAreToldAtExit) {
    enum class Obstacle { FolderIsAFile, ReadOnlyFile, FolderNotWritable, Pipe };
    struct Case {
        const char* what;
        Obstacle obstacle;
        std::string reason;  // the message's second line, after the folder's path for the folders
    };
    const Case cases[] = {
        {"the settings folder replaced by a file", Obstacle::FolderIsAFile, "\nIn the folder's place there is a file: "},
        {"a read-only settings file", Obstacle::ReadOnlyFile, "\nThe settings file is read-only"},
        {"a settings folder without write permission", Obstacle::FolderNotWritable, "\nThe folder cannot be written: "},
        {"a settings file that is a named pipe", Obstacle::Pipe, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        write_settings({"[Flags]", "LFeet=T", " "});
        const std::string path = settings_path();
        const std::string folder = fs::path(path).parent_path().string();
        if (c.obstacle == Obstacle::Pipe) {
            fs::remove(path);
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        ASSERT_EQ(start_program_with(""), 0);
        ASSERT_TRUE(settle());
        EXPECT_EQ(static_cast<bool>(display_flags.LFeet), c.obstacle != Obstacle::Pipe) << "the settings read";
        std::string kept;  // what must stay at its place
        std::string reason = c.reason;
        switch (c.obstacle) {
            case Obstacle::Pipe: break;
            case Obstacle::FolderIsAFile:
                fs::remove_all(folder);
                std::ofstream(folder, std::ios::binary) << "notes";
                kept = folder;
                reason += folder;
                break;
            case Obstacle::ReadOnlyFile:
                ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
                kept = path;
                break;
            case Obstacle::FolderNotWritable:
                ASSERT_EQ(::chmod(path.c_str(), 0666), 0);  // the file itself may be written
                ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
                kept = path;
                reason += folder;
                break;
        }
        const std::string before = kept.empty() ? "" : file_text(kept);
        tv::testing::answer_message_box(MB_RESULT_OK);
        bool running = true;
        {
            // Permission bits stop the superuser only as another user.
            std::optional<AsOtherUser> user;
            if (c.obstacle == Obstacle::FolderNotWritable) user.emplace();
            if (user && !user->active()) {
                ::chmod(folder.c_str(), 0755);
                tv::testing::drop_responders();
                continue;
            }
            running = command(kCmdExit);
        }
        if (c.obstacle == Obstacle::FolderNotWritable) ::chmod(folder.c_str(), 0755);
        if (c.obstacle == Obstacle::ReadOnlyFile) ::chmod(path.c_str(), 0644);
        EXPECT_FALSE(running);
        EXPECT_FALSE(tv::testing::window_open(0));
        EXPECT_EQ(tv::testing::pending_responders(), 0);
        EXPECT_EQ(last_message_text(), "The settings could not be written to " + path + reason);
        if (kept.empty())
            EXPECT_TRUE(fs::is_fifo(path));
        else
            EXPECT_EQ(file_text(kept), before);
    }
}

}  // namespace
}  // namespace tv::test
