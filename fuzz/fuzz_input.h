#pragma once
// What the fuzz targets of the trace-file readers share: the input bytes as
// a file the reader opens by name, and message hooks that show nothing.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/trace_file_ui.h"

namespace tv::fuzz {

// Writes the input to this process's scratch file and returns its name.
inline const std::string& input_file(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/tarnoval-fuzz-" + std::to_string(::getpid()) + ".dat";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// Messages and warnings go nowhere; the cancel poll never cancels.
inline void quiet_ui() {
    static const bool installed = [] {
        tv::set_trace_file_ui(tv::silent_trace_file_ui());
        return true;
    }();
    (void)installed;
}

}  // namespace tv::fuzz
