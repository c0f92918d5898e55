#pragma once
// What the parts of the project file share besides storage/project_file.h:
// the project name derived from a file's path and the memory of the last
// project read or written.

#include <string>
#include <string_view>

namespace tv {

// The project name of a file: its name without folder and extension (cut at
// the first point), at most 32 characters, trailing blanks removed.
std::string project_display_name(std::string_view path);

// Remembers the project just read or written completely.
void note_last_project(std::string_view name, std::string_view path);

}  // namespace tv
