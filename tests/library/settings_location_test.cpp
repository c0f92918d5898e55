#include "library/settings_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "tests/common/environment.h"
#include "tests/common/testdata.h"

namespace {

namespace fs = std::filesystem;
using tv::test::EnvironmentVariable;

// A machine whose folders and files are a list, for the Windows form.
struct FakeMachine {
    std::set<std::string> folders;
    std::set<std::string> files;
    std::vector<std::string> made;

    tv::SettingsMachine machine(const std::string& program, const std::string& user) {
        tv::SettingsMachine m;
        m.program = program;
        m.user = user;
        m.dir_exists = [this](std::string_view p) { return folders.count(std::string(p)) > 0; };
        m.dir_make = [this](std::string_view p) {
            made.emplace_back(p);
            folders.emplace(p);
        };
        m.file_opens = [this](std::string_view p) { return files.count(std::string(p)) > 0; };
        return m;
    }
};

// Restores the password-database lookup after a test that replaced it.
struct HomeLookup {
    explicit HomeLookup(std::string home) {
        tv::set_home_lookup([home] { return home; });
    }
    ~HomeLookup() { tv::set_home_lookup({}); }
};

void touch(const std::string& path) {
    std::ofstream(path) << "[Directories]\r\n";
}

std::string program_file_name() {
    std::string program;
    IOsArgument(0, program);
    return fs::path(program).filename().string();
}

}  // namespace

TEST(SettingsLocation, WindowsOrderOfCandidates) {
    const std::string kUsers = "C:\\Users\\u1";
    const std::string kDocs = "C:\\Documents and Settings\\u1";
    const std::string kRoot = "C:\\u1";
    struct Case {
        const char* what;
        std::string program;
        std::set<std::string> folders;
        std::set<std::string> files;
        bool create;
        std::string path;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"drive D, reading", "D:\\PROGS\\SEIS.EXE", {kUsers}, {}, false, "D:\\PROGS\\SEIS.INI", {}},
        {"drive D, writing", "d:\\progs\\seis.exe", {kUsers}, {}, true, "D:\\PROGS\\SEIS.INI", {}},
        {"lower-case drive C counts", "c:\\programs\\seis.exe", {kUsers, kUsers + "\\Kestrane"}, {},
         false, "C:\\Users\\u1\\Kestrane\\SEIS.INI", {}},
        {"first run, reading, file beside the program", "c:\\programs\\seis.exe", {kUsers},
         {"C:\\PROGRAMS\\SEIS.INI"}, false, "C:\\PROGRAMS\\SEIS.INI", {}},
        {"first run, reading, nothing anywhere", "c:\\programs\\seis.exe", {kUsers}, {}, false,
         "C:\\Users\\u1\\Kestrane\\SEIS.INI", {}},
        {"first run, writing", "c:\\programs\\seis.exe", {kUsers}, {"C:\\PROGRAMS\\SEIS.INI"}, true,
         "C:\\Users\\u1\\Kestrane\\SEIS.INI", {"C:\\Users\\u1\\Kestrane"}},
        {"Users wins over Documents and Settings", "C:\\P\\SEIS.EXE", {kDocs, kUsers, kRoot}, {},
         true, "C:\\Users\\u1\\Kestrane\\SEIS.INI", {"C:\\Users\\u1\\Kestrane"}},
        {"Documents and Settings before C:\\ + login", "C:\\P\\SEIS.EXE",
         {kDocs, kRoot, kRoot + "\\Kestrane"}, {}, false,
         "C:\\Documents and Settings\\u1\\Kestrane\\SEIS.INI", {}},
        {"C:\\ + login last", "C:\\P\\SEIS.EXE", {kRoot}, {}, true, "C:\\u1\\Kestrane\\SEIS.INI",
         {"C:\\u1\\Kestrane"}},
        {"profile named otherwise, reading", "C:\\P\\SEIS.EXE", {"C:\\Users\\other"}, {}, false,
         "C:\\P\\SEIS.INI", {}},
        {"profile named otherwise, writing", "C:\\P\\SEIS.EXE", {"C:\\Users\\other"}, {}, true,
         "C:\\P\\SEIS.INI", {}},
        {"no extension keeps the name", "C:\\P\\SEIS", {kUsers}, {}, true,
         "C:\\Users\\u1\\Kestrane\\SEIS", {"C:\\Users\\u1\\Kestrane"}},
        {"relative path", "seis.exe", {kUsers}, {}, true, "SEIS.INI", {}},
        {"every .EXE is replaced", "C:\\A.EXE\\SEIS.EXE", {}, {}, false, "C:\\A.INI\\SEIS.INI", {}},
    };
    for (const Case& c : cases) {
        FakeMachine fake{c.folders, c.files, {}};
        const tv::SettingsMachine m = fake.machine(c.program, "u1      ");
        EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Windows, m, c.create), c.path) << c.what;
        EXPECT_EQ(fake.made, c.made) << c.what;
    }

    // the path field holds 255 characters
    FakeMachine fake;
    const std::string long_program = "D:\\" + std::string(300, 'X') + ".EXE";
    EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Windows, fake.machine(long_program, "u1"), false),
              "D:\\" + std::string(252, 'X'));
}

TEST(SettingsLocation, WindowsUserFolder) {
    FakeMachine fake{{"C:\\Users\\u1"}, {}, {}};
    EXPECT_EQ(tv::user_settings_folder(tv::SettingsForm::Windows,
                                       fake.machine("c:\\programs\\seis.exe", "u1")),
              "C:\\Users\\u1\\Kestrane");
    EXPECT_EQ(fake.made, std::vector<std::string>{"C:\\Users\\u1\\Kestrane"});
    // once made it is only found
    EXPECT_EQ(tv::user_settings_folder(tv::SettingsForm::Windows,
                                       fake.machine("c:\\programs\\seis.exe", "u1")),
              "C:\\Users\\u1\\Kestrane");
    EXPECT_EQ(fake.made.size(), 1u);
    // without a user folder: the program's own folder, nothing made
    FakeMachine other{{"C:\\Users\\other"}, {}, {}};
    EXPECT_EQ(tv::user_settings_folder(tv::SettingsForm::Windows,
                                       other.machine("c:\\programs\\seis.exe", "u1")),
              "C:\\PROGRAMS");
    EXPECT_EQ(tv::user_settings_folder(tv::SettingsForm::Windows,
                                       other.machine("D:\\programs\\seis.exe", "u1")),
              "D:\\PROGRAMS");
    EXPECT_TRUE(other.made.empty());
}

TEST(SettingsLocation, LinuxFolderInTheHomeOfTheLookup) {
    const std::string home = tv::test::temp_dir() + "/Home.Dir";
    fs::create_directories(home);
    const HomeLookup lookup(home);
    const std::string folder = home + "/.config/Kestrane";
    const std::string expected = folder + "/" + program_file_name() + ".ini";

    // reading before the folder exists: nothing beside the test program, so
    // the path in the missing folder, and no folder is made
    std::string path;
    OPENUSERINI(path, false);
    EXPECT_EQ(path, expected);
    EXPECT_FALSE(fs::exists(folder));

    // writing makes the folder (and .config above it)
    OPENUSERINI(path, true);
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(fs::is_directory(folder));

    // from then on reader and writer agree
    OPENUSERINI(path, false);
    EXPECT_EQ(path, expected);

    std::string dir;
    USERDIR(dir);
    EXPECT_EQ(dir, folder);
}

TEST(SettingsLocation, LinuxFallsBackToTheFileBesideTheProgram) {
    const std::string root = tv::test::temp_dir();
    const std::string program = root + "/bin.d/Tarnoval";
    fs::create_directories(root + "/bin.d");
    const std::string beside = program + ".ini";
    const std::string home = root + "/home";
    fs::create_directories(home);
    const std::string in_folder = home + "/.config/Kestrane/Tarnoval.ini";

    tv::SettingsMachine m = tv::this_machine();
    m.program = program;
    m.home = home;
    EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, m, false), in_folder);
    touch(beside);
    EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, m, false), beside);
    EXPECT_FALSE(fs::exists(home + "/.config"));
    // the writer makes the folder; then the reader takes it even though the
    // file beside the program is still there
    EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, m, true), in_folder);
    EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, m, false), in_folder);

    // no home folder (no password entry, or a home that does not exist): the
    // file beside the program for reading and writing, nothing made
    for (const std::string& no_home : {std::string(), root + "/missing"}) {
        m.home = no_home;
        EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, m, false), beside) << no_home;
        EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, m, true), beside) << no_home;
        EXPECT_EQ(tv::user_settings_folder(tv::SettingsForm::Linux, m), root + "/bin.d") << no_home;
    }
    EXPECT_FALSE(fs::exists(root + "/missing"));

    // a home given with a trailing separator, and the root folder as home
    FakeMachine fake{{"/h", "/"}, {}, {}};
    tv::SettingsMachine f = fake.machine("/opt/tv/tarnoval", "u1");
    f.home = "/h/";
    EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, f, true),
              "/h/.config/Kestrane/tarnoval.ini");
    f.home = "/";
    EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, f, true),
              "/.config/Kestrane/tarnoval.ini");
}

// The desktop's folder for settings when it is named, whether it exists or
// not (the writer makes it); a home folder is needed only without it.
TEST(SettingsLocation, LinuxDesktopSettingsFolder) {
    struct Case {
        const char* what;
        std::string config_home, home;
        bool create;
        std::string path;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"named and there", "/cfg", "/h", false, "/cfg/Kestrane/tarnoval.ini", {}},
        {"named, reading before it exists", "/new/cfg", "/h", false, "/new/cfg/Kestrane/tarnoval.ini", {}},
        {"named, writing makes it", "/new/cfg/", "/h", true, "/new/cfg/Kestrane/tarnoval.ini",
         {"/new/cfg/Kestrane"}},
        {"named without a home", "/cfg", "", true, "/cfg/Kestrane/tarnoval.ini", {}},
        {"the root folder", "/", "/h", true, "/Kestrane/tarnoval.ini", {"/Kestrane"}},
        {"not named: the home's .config", "", "/h", true, "/h/.config/Kestrane/tarnoval.ini",
         {"/h/.config/Kestrane"}},
        {"neither: beside the program", "", "/gone", true, "/opt/tv/tarnoval.ini", {}},
    };
    for (const Case& c : cases) {
        FakeMachine fake{{"/h", "/", "/cfg", "/cfg/Kestrane"}, {}, {}};
        tv::SettingsMachine m = fake.machine("/opt/tv/tarnoval", "u1");
        m.config_home = c.config_home;
        m.home = c.home;
        EXPECT_EQ(tv::settings_file_path(tv::SettingsForm::Linux, m, c.create), c.path) << c.what;
        EXPECT_EQ(fake.made, c.made) << c.what;
    }
}

// A run with HOME or XDG_CONFIG_HOME set elsewhere (a sandbox, a second
// account's shell) keeps its settings there, not in the home the password
// database names; a relative or empty value counts as unset.
TEST(SettingsLocation, TheEnvironmentNamesTheSettingsFolder) {
    tv::set_home_lookup({});
    const std::string root = tv::test::temp_dir();
    const std::string home = root + "/sandbox home", xdg = root + "/xdg";
    fs::create_directories(home);
    const std::string file = program_file_name() + ".ini";
    std::string password_home;
    IOsUserHome(password_home);
    struct Case {
        const char* what;
        std::optional<std::string> xdg, home;
        std::string folder;  // "" : not in the test's folders
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", xdg, home, xdg + "/Kestrane"},
        {"XDG_CONFIG_HOME without HOME", xdg, std::nullopt, xdg + "/Kestrane"},
        {"HOME", std::nullopt, home, home + "/.config/Kestrane"},
        {"an empty XDG_CONFIG_HOME", std::string(), home, home + "/.config/Kestrane"},
        {"a relative XDG_CONFIG_HOME", std::string("xdg"), home, home + "/.config/Kestrane"},
        {"neither", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EnvironmentVariable config_home("XDG_CONFIG_HOME", c.xdg), home_variable("HOME", c.home);
        const tv::SettingsMachine m = tv::this_machine();
        if (c.folder.empty()) {
            // Only the password database is left.
            EXPECT_EQ(m.config_home, "");
            EXPECT_EQ(m.home, password_home);
            continue;
        }
        std::string path;
        OPENUSERINI(path, true);
        EXPECT_EQ(path, c.folder + "/" + file);
        EXPECT_TRUE(fs::is_directory(c.folder));
        std::string folder;
        USERDIR(folder);
        EXPECT_EQ(folder, c.folder);
    }
    // A test's own home outweighs the environment.
    const EnvironmentVariable config_home("XDG_CONFIG_HOME", xdg);
    const HomeLookup lookup(home);
    std::string path;
    OPENUSERINI(path, false);
    EXPECT_EQ(path, home + "/.config/Kestrane/" + file);
}

TEST(SettingsLocation, HostFormAndRealLookup) {
    EXPECT_EQ(tv::host_settings_form(), tv::SettingsForm::Linux);
    // without a replacement the folders come from the environment and the
    // password database
    tv::set_home_lookup({});
    const tv::SettingsMachine m = tv::this_machine();
    std::string user;
    IOsUserName(user);
    EXPECT_EQ(m.user, user);
    if (!user.empty()) {
        EXPECT_FALSE(m.home.empty());
    }
    std::string program;
    IOsArgument(0, program);
    EXPECT_EQ(m.program, program);
}
