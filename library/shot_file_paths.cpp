#include "library/shot_file_paths.h"

#include <filesystem>
#include <system_error>

#include "kit/kit.h"

namespace {

namespace fs = std::filesystem;

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string trimmed(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// The name inside the folder ("" : the name as it is).
std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return is_separator(folder.back()) ? folder + name : folder + "/" + name;
}

// The part after the last '/' or '\'.
std::string file_name_part(const std::string& name) {
    const std::size_t sep = name.find_last_of("/\\");
    return sep == std::string::npos ? name : name.substr(sep + 1);
}

std::string current_folder() {
    std::string current;
    IOsDirName(current);
    return current;
}

// A folder as a full path in one spelling, for comparing two folders.
fs::path full_folder(const std::string& folder) {
    std::error_code error;
    const fs::path full = fs::absolute(folder.empty() ? current_folder() : folder, error);
    return (error ? fs::path(folder) : full).lexically_normal() / "";
}

}  // namespace

namespace tv {

bool is_absolute_path(std::string_view path) {
    if (path.empty()) return false;
    if (is_separator(path[0])) return true;
    const char c = path[0];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter && path.size() >= 2 && path[1] == ':';
}

std::string stored_file_path(std::string_view stored, std::string_view project_folder) {
    const std::string name = trimmed(stored);
    if (name.empty() || is_absolute_path(name)) return name;
    return joined(trimmed(project_folder), name);
}

std::string find_shot_file(std::string_view stored, std::string_view project_folder) {
    const std::string name = trimmed(stored);
    if (name.empty()) return {};
    const std::string folder = trimmed(project_folder);
    const std::string bare = file_name_part(name);
    if (!is_absolute_path(name) && !folder.empty()) {
        const std::string own = joined(folder, name);
        if (IOsFileExists(own)) return own;
        if (bare.empty() || bare == name || !IOsFileExists(joined(folder, bare))) return {};
        return joined(folder, bare);
    }
    if (IOsFileExists(name)) return name;
    if (bare.empty()) return {};
    if (!folder.empty() && IOsFileExists(joined(folder, bare))) return joined(folder, bare);
    if (!IOsFileExists(bare)) return {};
    const std::string current = current_folder();
    return current.empty() ? bare : joined(current, bare);
}

std::string shot_name_found(std::string_view stored, std::string_view found,
                            std::string_view project_folder) {
    const std::string name = trimmed(stored);
    const std::string path = trimmed(found);
    if (path == stored_file_path(name, project_folder)) return name;
    const std::string folder = trimmed(project_folder);
    if (!is_absolute_path(name) && !folder.empty()) {
        const std::string lead = joined(folder, "");
        if (path.size() > lead.size() && path.compare(0, lead.size(), lead) == 0) return path.substr(lead.size());
    }
    return path;
}

std::string shot_name_saved_into(std::string_view stored, std::string_view old_folder,
                                 std::string_view new_folder) {
    const std::string name = trimmed(stored);
    if (name.empty() || is_absolute_path(name)) return name;
    const std::string from = trimmed(old_folder), into = trimmed(new_folder);
    if (full_folder(from) == full_folder(into)) return name;
    const std::string old_file = find_shot_file(name, from);
    if (old_file.empty()) return name;
    std::error_code error;
    const std::string new_file = joined(into, name);
    if (fs::exists(new_file, error) && fs::equivalent(old_file, new_file, error)) return name;
    const fs::path full = fs::absolute(old_file, error);
    return error ? name : full.lexically_normal().string();
}

}  // namespace tv
