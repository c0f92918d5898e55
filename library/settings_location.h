#pragma once
// Where the per-user settings file lies.
//
// Linux: the settings file is named after the program file with ".ini"
// appended ("tarnoval" gives "tarnoval.ini") and lies in the maker folder
// "Kestrane" inside the desktop's folder for settings: $XDG_CONFIG_HOME, else
// <home>/.config with <home> from $HOME, else from the password database (a
// variable that is empty or not an absolute path counts as unset). Windows: the
// program path upper-cased with ".EXE" replaced by ".INI", in "Kestrane"
// inside the first existing of "C:\Users\" + login name, "C:\Documents and
// Settings\" + login name and "C:\" + login name, when the program runs
// from drive C. Either way, when there is no such user folder (on Linux: no
// $XDG_CONFIG_HOME and no existing home folder) the settings file beside the
// program is used; when the maker folder is missing, the writer makes it
// (with the folders above it) and the reader takes the file beside the
// program if there is one. Paths are never upper-cased on Linux.

#include <functional>
#include <string>
#include <string_view>

// Sets path to the settings file's full path. The settings reader passes
// create = false, the writer create = true (which makes the maker folder when
// it is missing). No result and no message: a folder that cannot be made
// shows as a file the caller cannot open.
void OPENUSERINI(std::string& path, bool create);
// Sets folder to the per-user maker folder, making it when it is missing.
// Without a user folder it is the program's own folder.
void USERDIR(std::string& folder);

namespace tv {

// The two forms of the location rule.
enum class SettingsForm { Linux, Windows };

// The form of the system the program was built for.
SettingsForm host_settings_form();

// What the location rule asks of the machine.
struct SettingsMachine {
    std::string program;  // the program's own path (command-line argument 0)
    std::string user;     // the login name
    std::string config_home;  // $XDG_CONFIG_HOME as an absolute path ("" when unset)
    std::string home;         // $HOME, else the password database's home ("" when none)
    std::function<bool(std::string_view)> dir_exists;
    std::function<void(std::string_view)> dir_make;
    std::function<bool(std::string_view)> file_opens;  // an existing file that can be read
};

// The running machine, through the environment, the kit's OS helpers and
// the home lookup.
SettingsMachine this_machine();

// OPENUSERINI and USERDIR on a given machine in a given form.
std::string settings_file_path(SettingsForm form, const SettingsMachine& machine, bool create);
std::string user_settings_folder(SettingsForm form, const SettingsMachine& machine);

// Replaces the lookup of the folders (for tests): the function gives the
// home folder, and neither $XDG_CONFIG_HOME nor $HOME is read, so a test's
// settings stay in its own folder whatever the environment; an empty
// function restores the environment and the password database.
void set_home_lookup(std::function<std::string()> lookup);

}  // namespace tv
