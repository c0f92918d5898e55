#pragma once
// Shared between the kit's own source files; not part of the public surface.
#include <string_view>

namespace tv::kit {

// Records a failing kit call: its error code and routine name.
void record_error(int code, std::string_view routine);

}  // namespace tv::kit
