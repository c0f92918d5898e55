// libFuzzer target of the SEG-2 reader: every input is written to a file and
// read with SEG2IN; a record that reads is written with SEG2OUT, in its own
// file's layout (the kept strings and gaps merged back) and in the formats
// of an export, and read again, so the writer sees every shape of record the
// reader can make.
// Build with -DTARNOVAL_FUZZ=ON and clang; run build-fuzz/fuzz_seg2_reader.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/seg2.h"
#include "formats/trace_file_ui.h"

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        std::string d = "/tmp/tarnoval-fuzz-" + std::to_string(::getpid());
        ::mkdir(d.c_str(), 0700);
        tv::set_trace_file_ui(tv::silent_trace_file_ui());
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = folder() + "/in.sg2";
    const std::string out = folder() + "/out.sg2";
    if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    SHOTREC sr;
    if (SEG2IN(sr, in) != 0) return 0;
    const tv::Seg2WriteOptions own = tv::seg2_own_layout(sr);
    if (SEG2OUT(sr, out, own) == 0) {
        SHOTREC back;
        (void)SEG2IN(back, out);
    }
    for (int format : {1, 2, 3}) {
        if (SEG2OUT(sr, out, {.big_endian = format == 2, .format = format, .remove_delay = format == 3}) != 0) continue;
        SHOTREC back;
        (void)SEG2IN(back, out);
    }
    return 0;
}
