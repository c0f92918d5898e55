#include "library/settings_location.h"

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "library/strings.h"

namespace {

constexpr std::string_view kMakerFolder = "Kestrane";
constexpr int kPathField = 255;  // the Windows form's path field
constexpr int kLoginField = 80;  // the Windows form's login-name field

// Linux
constexpr std::string_view kConfigFolder = "/.config";
constexpr std::string_view kLinuxExtension = ".ini";

// Windows
constexpr std::string_view kProgramExtension = ".EXE";
constexpr std::string_view kSettingsExtension = ".INI";
constexpr std::string_view kUserFolderParents[] = {"C:\\Users\\", "C:\\Documents and Settings\\",
                                                   "C:\\"};

std::function<std::string()>& home_lookup() {
    static std::function<std::string()> lookup;
    return lookup;
}

// An environment variable that names an absolute path; "" when it is unset,
// empty or relative (the desktop convention ignores a relative one).
std::string absolute_from_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// The home folder: $HOME, else the password database's entry.
std::string home_folder() {
    std::string home = absolute_from_environment("HOME");
    if (home.empty()) IOsUserHome(home);
    return home;
}

std::string without_trailing_separators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string trimmed(std::string_view text) {
    return std::string(text.substr(0, INDSTR(text, static_cast<int>(text.size()))));
}

// A blank-padded field of the given length holding text, cut to it.
std::string field_of(std::string_view text, int length) {
    std::string f(text.substr(0, std::min<std::size_t>(text.size(), length)));
    f.resize(length, ' ');
    return f;
}

std::string file_name_of(std::string_view path) {
    std::string name(path);
    STRIPDIR(name);
    return trimmed(name);
}

// The program's folder, without the file name and its separator.
std::string folder_of(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

// What the location rule works with: the settings file beside the program
// and the per-user maker folder ("" when there is no user folder).
struct Places {
    std::string beside_program;
    std::string file_name;
    std::string maker_folder;
    char separator;
};

Places linux_places(const tv::SettingsMachine& m) {
    Places p;
    p.separator = '/';
    p.file_name = file_name_of(m.program) + std::string(kLinuxExtension);
    p.beside_program = m.program + std::string(kLinuxExtension);
    // The desktop's folder for settings when it is named; else ".config"
    // in the home folder, when that exists.
    std::string config = without_trailing_separators(m.config_home);
    if (config.empty()) {
        const std::string home = without_trailing_separators(m.home);
        if (home.empty() || !m.dir_exists(home)) return p;
        config = (home == "/" ? std::string() : home) + std::string(kConfigFolder);
    }
    p.maker_folder = (config == "/" ? std::string() : config) + "/" + std::string(kMakerFolder);
    return p;
}

// The Windows form works in 255-character fields, upper-cases the program
// path and, for the settings file, replaces ".EXE" by ".INI". A program that
// does not run from drive C has no user folder.
Places windows_places(const tv::SettingsMachine& m, bool settings_file) {
    Places p;
    p.separator = '\\';
    std::string n = field_of(m.program, kPathField);
    LCTOUC(n, kPathField);
    if (settings_file)
        IRPLPT(n, kPathField, kProgramExtension, static_cast<int>(kProgramExtension.size()),
               kSettingsExtension, static_cast<int>(kSettingsExtension.size()));
    p.beside_program = trimmed(n);
    p.file_name = file_name_of(n);
    if (p.beside_program.empty() || p.beside_program[0] != 'C') return p;
    const std::string user = trimmed(field_of(m.user, kLoginField));
    for (std::string_view parent : kUserFolderParents) {
        std::string candidate = std::string(parent) + user;
        if (m.dir_exists(candidate)) {
            p.maker_folder = candidate + "\\" + std::string(kMakerFolder);
            break;
        }
    }
    return p;
}

Places places(tv::SettingsForm form, const tv::SettingsMachine& m, bool settings_file) {
    return form == tv::SettingsForm::Windows ? windows_places(m, settings_file) : linux_places(m);
}

std::string cut_for(tv::SettingsForm form, std::string path) {
    // Windows callers hold the path in a 255-character field; a Linux path is
    // never cut, since a cut path would name another file.
    if (form == tv::SettingsForm::Windows && path.size() > kPathField) path.resize(kPathField);
    return path;
}

}  // namespace

namespace tv {

SettingsForm host_settings_form() {
#ifdef _WIN32
    return SettingsForm::Windows;
#else
    return SettingsForm::Linux;
#endif
}

void set_home_lookup(std::function<std::string()> lookup) {
    home_lookup() = std::move(lookup);
}

SettingsMachine this_machine() {
    SettingsMachine m;
    IOsArgument(0, m.program);
    IOsUserName(m.user);
    if (home_lookup()) {
        m.home = home_lookup()();
    } else {
        m.config_home = absolute_from_environment("XDG_CONFIG_HOME");
        m.home = home_folder();
    }
    m.dir_exists = [](std::string_view path) { return IOsDirExists(path); };
    m.dir_make = [](std::string_view path) { IOsDirMake(path); };
    m.file_opens = [](std::string_view path) {
        if (!IOsFileExists(path)) return false;
        int handle = -1;
        IFileOpen(path, handle, FILE_READ);
        if (handle < 1) return false;
        IFileClose(handle);
        return true;
    };
    return m;
}

std::string settings_file_path(SettingsForm form, const SettingsMachine& machine, bool create) {
    const Places p = places(form, machine, true);
    if (p.maker_folder.empty()) return cut_for(form, p.beside_program);
    const std::string in_folder = p.maker_folder + p.separator + p.file_name;
    if (machine.dir_exists(p.maker_folder)) return cut_for(form, in_folder);
    if (create) {
        machine.dir_make(p.maker_folder);
        return cut_for(form, in_folder);
    }
    // Reading before the maker folder exists: the file beside the program
    // when there is one, else a path that does not exist (the reader's
    // defaults follow).
    if (machine.file_opens(p.beside_program)) return cut_for(form, p.beside_program);
    return cut_for(form, in_folder);
}

std::string user_settings_folder(SettingsForm form, const SettingsMachine& machine) {
    const Places p = places(form, machine, false);
    if (p.maker_folder.empty()) return cut_for(form, folder_of(p.beside_program));
    if (!machine.dir_exists(p.maker_folder)) machine.dir_make(p.maker_folder);
    return cut_for(form, p.maker_folder);
}

}  // namespace tv

void OPENUSERINI(std::string& path, bool create) {
    path = tv::settings_file_path(tv::host_settings_form(), tv::this_machine(), create);
}

void USERDIR(std::string& folder) {
    folder = tv::user_settings_folder(tv::host_settings_form(), tv::this_machine());
}
