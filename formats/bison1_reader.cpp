// The Bison-1 reader: a text header and one block of signed bytes per trace.

#include <cmath>
#include <string>
#include <vector>

#include "formats/bison.h"
#include "formats/maker_common.h"
#include "library/strings.h"

namespace {

using namespace tv::maker;

// Works on the record BISON passes through read_fresh, so it can return at any step with sr partly
// filled.
int read_bison1(SHOTREC& sr, const std::string& name, bool header_only) {
    sr.DELAY = 0.0f;
    InputFile file(name);
    if (!file.is_open()) return fail(kErrorOpening, name);
    std::string header(tv::kBison1HeaderBytes, ' ');
    if (!file.read(header.data(), tv::kBison1HeaderBytes)) return fail(kErrorReading, name);
    // Swapped for blanks one for one, because the fields are found by byte position and removing
    // characters would shift them.
    RPLCHR(header, tv::kBison1HeaderBytes, '\r', ' ');
    RPLCHR(header, tv::kBison1HeaderBytes, '\n', ' ');
    switch (BISNCODE(header, sr)) {
    case kDecoded: break;
    case kNoArrays: return fail(kNoMemory, name);
    default: return fail(kErrorReading, name);
    }
    const int ns = sr.NSAMP, ntr = sr.NTRACE;
    // Comes before the header_only return, so a truncated file fails there too. 24 traces need 441
    // + 24 x 975 = 23841 bytes.
    if (!file.holds(tv::kBison1HeaderBytes, static_cast<std::int64_t>(ntr) * tv::kBison1BlockBytes))
        return fail(kErrorReading, name);
    if (header_only) return 0;

    start_extremes(sr);
    std::vector<std::uint8_t> block(tv::kBison1BlockBytes);
    std::vector<std::int16_t> values(static_cast<std::size_t>(ns));
    for (int k = 1; k <= ntr; ++k) {
        // The whole block is read even when ns is smaller, which leaves the file at the next
        // trace.
        if (!file.read(block.data(), tv::kBison1BlockBytes)) return fail(kErrorReading, name);
        C1TOI2(block.data(), values.data(), ns);
        float* out = sr.TRACES.column(k);
        for (int j = 0; j < ns; ++j) out[j] = static_cast<float>(values[static_cast<std::size_t>(j)]);
        trace_extremes(sr, k);
    }
    return 0;
}

}  // namespace

void C1TOI2(const std::uint8_t* bytes, std::int16_t* values, int n) {
    // The inner cast gives the sign: byte 255 becomes -1.
    for (int i = 0; i < n; ++i) values[i] = static_cast<std::int16_t>(static_cast<std::int8_t>(bytes[i]));
}

int BISNCODE(std::string_view h, SHOTREC& sr) {
    int ntr = 0, ns = 0;
    // Both counts are checked before sr is touched. The upper limit on ns also keeps C1TOI2 inside
    // one block.
    if (!read_int(h, 37, 38, ntr) || ntr < 1 || !read_int(h, 40, 42, ns) || ns < 0 ||
        ns > tv::kBison1BlockBytes)
        return kBadHeader;
    sr.ISHOT = int_or_zero(h, 1, 3);
    sr.NTRACE = ntr;
    sr.NSAMP = ns;
    // Needs NTRACE and NSAMP set above, and must precede the spread, which fills positions per
    // trace.
    if (!allocate(sr)) return kNoArrays;
    sr.DT = real_or_zero(h, 44, 46);
    const float g1 = real_or_zero(h, 73, 76);
    const float g2 = real_or_zero(h, 92, 95);
    two_geophone_spread(sr, real_or_zero(h, 65, 68), g1, g2);
    // The spacing stays positive when positions run downwards: 20 and 15 give 5.
    sr.GEOSPACE = std::fabs(g2 - g1);
    sr.LPICKS = false;
    sr.SHOTELEV = 0.0f;
    return kDecoded;
}

int BISON(SHOTREC& sr, std::string_view name, bool header_only) {
    return read_fresh(sr, [&](SHOTREC& work) { return read_bison1(work, trimmed(name), header_only); });
}
