// Fuzz target: the EG&G reader on arbitrary file contents, both header
// generations, whole and header only.
#include "formats/egg.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tv::fuzz::quiet_ui();
    static SHOTREC sr;  // kept, so each read replaces the arrays of the one before
    const std::string& path = tv::fuzz::input_file(data, size);
    for (int variant : {0, 1})
        for (bool header_only : {false, true}) (void)EGG(sr, path, header_only, variant);
    return 0;
}
