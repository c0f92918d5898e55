// The project file's front: the modes, where the file name comes from, and
// the memory of the last project.
#include "storage/project_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "library/message_box.h"
#include "library/shot_file_paths.h"
#include "library/strings.h"
#include "storage/project_file_state.h"

namespace {

struct LastProject {
    std::string name;
    std::string path;
    // The file the project in memory was read from or last written to
    // through BIOTARNV; empty while it is a new spread.
    std::string own_file;
    // The state of that file then, by which a plain save sees that another
    // program has written it since.
    FileStamp own_stamp;
};
LastProject g_last;

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The pick file's name as the project's name: its first 32 characters.
std::string project_name(const PICKFILE& pf) {
    return trimmed(pf.PFNAME.substr(0, tv::kPfNameChars));
}

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The project in memory belongs to the file at path, as it is in `stamp`:
// a plain save writes there, and file dialogs start in its folder.
void own_project_file(const std::string& path, const FileStamp& stamp) {
    g_last.own_file = path;
    g_last.own_stamp = stamp;
    WSelectFileFolder(std::filesystem::path(path).parent_path().string());
}

// A project read with records skipped belongs to no file, like an import;
// file dialogs still start in the folder of the file it was read from.
void own_no_file(const std::string& read_from) {
    g_last.own_file.clear();
    g_last.own_stamp = FileStamp{};
    WSelectFileFolder(std::filesystem::path(read_from).parent_path().string());
}

// The project's own file is no longer the file it was read from or written
// to: another program has written it (a new file renamed over it, or the
// same file changed). A file that is gone has nothing to lose.
bool changed_behind(const std::string& path) {
    const FileStamp now = IOsFileStamp(path);
    return now.exists && now != g_last.own_stamp;
}

// Before a save into another folder than the one the shots' relative names
// were taken in: each name that would lead elsewhere from the new folder
// becomes the full path of its file, so the saved project reads the shots it
// read. Returns the names as they were, for a save that fails.
std::vector<std::pair<std::size_t, std::string>> keep_shots_found(PICKFILE& pf, const std::string& path) {
    std::vector<std::pair<std::size_t, std::string>> before;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) return before;
    const std::string into = full.lexically_normal().parent_path().string();
    const std::string from = tv::last_project_folder();
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(pf.NSHOTS, 0)), pf.SHOTS.size());
    for (std::size_t s = 0; s < n; ++s) {
        std::string& name = pf.SHOTS[s].SRFILE;
        std::string saved = tv::shot_name_saved_into(name, from, into);
        if (saved == trimmed(name) || saved.size() > tv::kSrFileChars) continue;
        before.emplace_back(s, name);
        name = std::move(saved);
    }
    return before;
}

std::string changed_question(const std::string& path) {
    return std::string(tv::kProjectChangedOnDisk) + "\r\n" + path + "\r\n" +
           std::string(tv::kProjectReplaceChanged);
}

}  // namespace

namespace tv {

std::string project_display_name(std::string_view path) {
    std::string name(path);
    FNAMEONLY(name);
    return trimmed(name.substr(0, kPfNameChars));
}

void note_last_project(std::string_view name, std::string_view path) {
    g_last.name = trimmed(std::string(name.substr(0, kPfNameChars)));
    // Kept absolute, so that a later save finds the file whatever the
    // current folder has become.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
    g_last.path = error ? std::string(path) : full.lexically_normal().string();
}

const std::string& last_project_name() { return g_last.name; }
const std::string& last_project_path() { return g_last.path; }
std::string last_project_folder() {
    return g_last.path.empty() ? std::string() : std::filesystem::path(g_last.path).parent_path().string();
}
const std::string& project_file_path() { return g_last.own_file; }
void forget_project_file() {
    g_last.own_file.clear();
    g_last.own_stamp = FileStamp{};
}
void reset_project_file_state() { g_last = LastProject{}; }

std::string name_without_unsaved_mark(std::string_view name) {
    std::string plain(name);
    std::erase(plain, kUnsavedMarker);
    return trimmed(plain);
}

std::string proposed_file_stem(const PICKFILE& pf) {
    return name_without_unsaved_mark(std::string_view(pf.PFNAME).substr(0, kPfNameChars));
}

int first_shot_path_too_long(const PICKFILE& pf) {
    const int n = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 1; s <= n; ++s)
        if (trimmed(pf.SHOTS[static_cast<std::size_t>(s - 1)].SRFILE).size() > kSrFileChars) return s;
    return 0;
}

std::string shot_path_too_long(int shot, std::string_view path) {
    std::string text;
    if (shot >= 1) {
        std::string number = IFmtWriteI(shot, 11);
        number.erase(0, number.find_first_not_of(' '));
        text.append(kShotPathOfShot).append(number);
    } else {
        text.append(kShotPathOfFile);
    }
    return text.append(kShotPathTooLong).append(trimmed(std::string(path)));
}

FileChooser project_file_dialog() { return file_dialog(kProjectFilter, kProjectDialogTitle); }

int run_project_file(ProjectRecords records, std::string_view mode, std::string& file_name,
                     const MessageBoxes& messages, const FileChooser& choose) {
    constexpr int n = 10;
    const bool reload = LCUQEQ(mode, "Reload", n);
    const bool load = !reload && LCUQEQ(mode, "Load", n);
    const bool open = !reload && !load && LCUQEQ(mode, "Open", n);
    const bool reading = reload || load || open;
    const bool save_as = !reading && LCUQEQ(mode, "SaveAs", n);
    PICKFILE& pf = records.pf;
    const std::string name = project_name(pf);

    std::string path;
    bool chosen = false;
    if (reload) {
        if (!name.empty()) path = name + std::string(kProjectExtension);
    } else if (load) {
        path = file_name;
    } else if (open || save_as || name.empty() || name.find(kUnsavedMarker) != std::string::npos ||
               g_last.own_file.empty()) {
        // A project that belongs to no file yet (a new spread, whatever its
        // name) asks for one, as Save As does.
        if (!choose || !choose(reading ? kProjectOpenFlags : kProjectSaveFlags, path) ||
            is_blank(path))
            return 1;
        chosen = true;
    } else {
        // Saved where it was read from or last written to, unless another
        // program has written that file since and the user keeps its copy.
        path = g_last.own_file;
        if (changed_behind(path) &&
            !(messages.question && messages.question(changed_question(path))))
            return 1;
    }
    if (is_blank(path)) return -1;

    if (reading) {
        // The file's state before it is read: a change while it is read
        // shows at the next save.
        const FileStamp stamp = IOsFileStamp(path);
        bool skipped = false;
        if (read_project(path, records, messages, &skipped) != 0) return -1;
        if (chosen) {
            // The chosen file names the project (a file without a spread
            // header leaves the name to this step).
            pf.PFNAME = project_display_name(path);
            file_name = pf.PFNAME;
            note_last_project(pf.PFNAME, path);
        }
        // A project that lacks records of its file must not be saved over
        // it unasked.
        if (skipped)
            own_no_file(g_last.path);
        else
            own_project_file(g_last.path, stamp);
        return 0;
    }
    // A file chosen for saving names the project; only a complete save keeps
    // the new name.
    std::string old_name = pf.PFNAME;
    if (chosen) pf.PFNAME = project_display_name(path);
    const auto shot_names = keep_shots_found(pf, path);
    if (write_project(path, records, messages) != 0) {
        pf.PFNAME = std::move(old_name);
        for (const auto& [s, name] : shot_names) pf.SHOTS[s].SRFILE = name;
        return -1;
    }
    if (chosen) file_name = pf.PFNAME;
    own_project_file(g_last.path, IOsFileStamp(g_last.path));
    return 0;
}

}  // namespace tv

void BIOTARNV(PICKFILE& pf, LAYERMODEL& model, TDRESULTS& results, DDSECTION& section,
              DDSECTION& averaged, AXISREC& tdaxes, AXISREC& daxes, AXISREC& eaxes,
              AXISREC& ttaxes, AXISREC& tvaxes, AXISREC& bdaxes, std::string_view mode,
              std::string& file_name, int& status) {
    const tv::ProjectRecords records{pf,     model,  results, section,          averaged,
                                     tdaxes, daxes,  eaxes,   ttaxes,           tvaxes,
                                     bdaxes, tv::label_list,  tv::grm_grid};
    status = tv::run_project_file(records, mode, file_name, tv::library_message_boxes(),
                                  tv::project_file_dialog());
}
