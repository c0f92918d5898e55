// Fuzz target: the WQM reader on arbitrary file contents.
#include "formats/wqm.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tv::fuzz::quiet_ui();
    static SHOTREC sr;  // kept, so each read replaces the arrays of the one before
    (void)WQMIN(sr, tv::fuzz::input_file(data, size));
    return 0;
}
