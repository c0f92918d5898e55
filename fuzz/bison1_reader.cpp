// Fuzz target: the Bison-1 reader on arbitrary file contents, whole and
// header only.
#include "formats/bison.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tv::fuzz::quiet_ui();
    static SHOTREC sr;  // kept, so each read replaces the arrays of the one before
    const std::string& path = tv::fuzz::input_file(data, size);
    (void)BISON(sr, path, false);
    (void)BISON(sr, path, true);
    return 0;
}
