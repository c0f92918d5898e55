// libFuzzer target of the SEG-Y reader: the first input byte chooses the
// reader's switches, the rest is written to a file and read with SEGYIN; a
// record that reads is written with SEGYOUT in each sample format and read
// again, so the writer sees every shape of record the reader can make.
// Build with -DTARNOVAL_FUZZ=ON and clang; run build-fuzz/fuzz_segy_reader.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "formats/segy.h"
#include "formats/trace_file_ui.h"

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        std::string d = "/tmp/tarnoval-fuzz-segy-" + std::to_string(::getpid());
        ::mkdir(d.c_str(), 0700);
        tv::set_trace_file_ui(tv::silent_trace_file_ui());
        // The writer's questions (a delay to be rounded) are answered yes,
        // so that it goes on to write.
        tv::SegyDialogs answers;
        answers.question = [](std::string_view) { return true; };
        tv::set_segy_dialogs(answers);
        return d;
    }();
    return dir;
}

bool bit(std::uint8_t b, int k) { return (b >> k & 1) != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t switches = data[0];
    const std::string in = folder() + "/in.sgy";
    const std::string out = folder() + "/out.sgy";
    if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    tv::reset_segy_reader_state();
    SEGYNSBYTES = SEGYSTARTBYTES{};
    SHOTREC sr;
    int record = 1 + (switches >> 6);
    int status = 0;
    // Bit 0 off keeps the import's switches (trace headers, both headers).
    const bool plain = !bit(switches, 0);
    SEGYIN(sr, in, record, status,
           {.count_only = bit(switches, 1),
            .given_record = bit(switches, 2),
            .trace_headers = plain || bit(switches, 3),
            .read_text = true,
            .read_binary = plain || bit(switches, 4),
            .big_endian = bit(switches, 5),
            .all_records = bit(switches, 7)});
    if (status != 0 && !sr.LARRAYS) return 0;
    for (int format : {1, 2, 3, 5}) {
        int ws = 0;
        SEGYOUT(sr, out, ws,
                {.format = format, .ebcdic = format != 2, .big_endian = format == 3,
                 .fixed_length = format == 5, .one_trace_per_record = format == 2,
                 .peak_scaling = format == 3});
        if (ws != 0) continue;
        SHOTREC back;
        int r = 1;
        SEGYIN(back, out, r, ws, {.given_record = true});
    }
    return 0;
}
