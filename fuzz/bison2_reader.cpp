// Fuzz target: the Bison-2 reader on arbitrary file contents.
#include "formats/bison.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tv::fuzz::quiet_ui();
    static SHOTREC sr;  // kept, so each read replaces the arrays of the one before
    (void)BISON2(sr, tv::fuzz::input_file(data, size), false);
    return 0;
}
