#pragma once
// Where a shot's stored file name leads: the one rule by which the shot
// window, Edit > Shot Headers, Save Traces, Find Shot Records and the import
// of a stored shot find a shot's file, and by which a save keeps the names
// leading to their files.
//
// A name is absolute when it starts with '/' or '\' or with a drive letter
// and ':' (a name written on Windows). An absolute name is looked for as it
// stands, then by its file name (the part after the last '/' or '\') in the
// project's folder, then by its file name in the current folder. A relative
// name is taken in the folder of the project file, not the current folder:
// there under its name, then by its file name; a relative name with no
// project folder (no project file read or written yet) is taken in the
// current folder as an absolute one is. Trailing blanks are no part of a
// name or folder.

#include <string>
#include <string_view>

namespace tv {

bool is_absolute_path(std::string_view path);

// The file a stored name names: an absolute name as it is, a relative one
// inside `project_folder` (as it is when the folder is blank); "" for a
// blank name.
std::string stored_file_path(std::string_view stored, std::string_view project_folder);

// The file a shot's stored name leads to by the rule above (the current
// folder's as a full path, so that it is still found when the current
// folder changes); empty when none exists.
std::string find_shot_file(std::string_view stored, std::string_view project_folder);

// The name a shot keeps once its file was found at `found`: the stored name
// when that names the file; a relative name's file found by its file name
// in the project's folder keeps that file name, relative still; else the
// path where it was found.
std::string shot_name_found(std::string_view stored, std::string_view found,
                            std::string_view project_folder);

// The name a shot stores when its project is saved into `new_folder`, its
// names having been taken in `old_folder` (the current folder when blank):
// an absolute name, one that leads to no file from the old folder, and one
// that leads to the same file from both folders stay as they are; else the
// full path of the file it leads to from the old folder, so that the saved
// project reads the same shots.
std::string shot_name_saved_into(std::string_view stored, std::string_view old_folder,
                                 std::string_view new_folder);

}  // namespace tv
