// The EG&G reader: a binary header of either generation and one 2048-byte
// block of 16-bit samples per trace.

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "formats/egg.h"
#include "formats/maker_common.h"

namespace {

using namespace tv::maker;

constexpr int kTracesAt = 297, kSamplesAt = 299;  // 1-based

std::int16_t word_at(std::span<const std::uint8_t> h, int at) { return le16(h.data() + at - 1); }
float real_at(std::span<const std::uint8_t> h, int at, int width) { return FPNCHAN(h.data() + at - 1, width); }

// The counts of a header, when they can describe a record.
bool counts(std::span<const std::uint8_t> h, int& ntr, int& ns) {
    if (h.size() < static_cast<std::size_t>(kSamplesAt + 1)) return false;
    ntr = word_at(h, kTracesAt);
    ns = word_at(h, kSamplesAt);
    return ntr >= 1 && ns >= 0 && ns <= tv::kEggMaxSamples;
}

// Fields of one generation: where its reals lie and how wide they are.
struct Generation {
    int width;
    std::size_t bytes_needed;
    int dt, delay, high_cut, low_cut, notch;
};
constexpr Generation kGen0{6, 361, 301, 307, 313, 319, 325};
constexpr Generation kGen1{8, 340, 301, 309, 317, 325, 333};

int decode(std::span<const std::uint8_t> h, SHOTREC& sr, const Generation& g) {
    int ntr = 0, ns = 0;
    if (h.size() < g.bytes_needed || !counts(h, ntr, ns)) return kBadHeader;
    sr.NTRACE = ntr;
    sr.NSAMP = ns;
    if (!allocate(sr)) return kNoArrays;
    sr.DT = real_at(h, g.dt, g.width) * 1000.0f;
    sr.DELAY = real_at(h, g.delay, g.width) * 1000.0f;
    const std::int16_t high = nint16(real_at(h, g.high_cut, g.width));
    const std::int16_t low = nint16(real_at(h, g.low_cut, g.width));
    const std::int16_t notch = nint16(real_at(h, g.notch, g.width));
    for (std::size_t k = 0; k < static_cast<std::size_t>(ntr); ++k) {
        sr.IHICUT[k] = high;
        sr.ILOCUT[k] = low;
        sr.INOTCH[k] = notch;
    }
    sr.LPICKS = false;
    sr.SHOTELEV = 0.0f;
    return kDecoded;
}

int read_egg(SHOTREC& sr, const std::string& name, bool header_only, int variant) {
    sr.DELAY = 0.0f;
    const int length = header_only || variant == 0 ? tv::kEggHeaderBytes0 : tv::kEggHeaderBytes1;
    InputFile file(name);
    if (!file.is_open()) return fail(kErrorOpening, name);
    std::vector<std::uint8_t> header(static_cast<std::size_t>(length));
    if (!file.read(header.data(), length)) return fail(kErrorReading, name);
    // The traces must be in the file before the counts size the arrays.
    const int data_at = variant == 0 ? tv::kEggHeaderBytes0 : tv::kEggHeaderBytes1;
    int ntr = 0, ns = 0;
    if (!counts(header, ntr, ns) || !file.holds(data_at, static_cast<std::int64_t>(ntr) * tv::kEggBlockBytes))
        return fail(kErrorReading, name);
    switch (variant == 0 ? EGG86COD(header, sr) : EGG87COD(header, sr)) {
    case kDecoded: break;
    case kNoArrays: return fail(kNoMemory, name);
    default: return fail(kErrorReading, name);
    }
    if (header_only) return 0;

    start_extremes(sr);
    std::vector<std::uint8_t> block(tv::kEggBlockBytes);
    for (int k = 1; k <= ntr; ++k) {
        if (!file.read(block.data(), tv::kEggBlockBytes)) return fail(kErrorReading, name);
        int16_samples(block.data(), ns, sr.TRACES.column(k));
        trace_extremes(sr, k);
    }
    return 0;
}

}  // namespace

float FPNCHAN(const std::uint8_t* b, int width) {
    if (width == 8) {
        double v;
        std::memcpy(&v, b, 8);
        if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
        // Beyond the largest float (and half its last unit) the value is infinite.
        constexpr double kLimit = 3.4028235677973366e38;
        if (std::fabs(v) >= kLimit) return v > 0 ? std::numeric_limits<float>::infinity()
                                                 : -std::numeric_limits<float>::infinity();
        return static_cast<float>(v);
    }
    if (width != 6) return 0.0f;
    // Exponents 0 and 1 have no float exponent field (E - 2 would be negative).
    if (b[0] <= 1) return 0.0f;
    std::uint32_t low = b[3];
    if ((b[2] & 0x80) != 0 && low != 0xFF) ++low;
    const std::uint32_t bits = static_cast<std::uint32_t>(b[5] & 0x80) << 24 |
                               static_cast<std::uint32_t>(b[0] - 2) << 23 |
                               static_cast<std::uint32_t>(b[5] & 0x7F) << 16 |
                               static_cast<std::uint32_t>(b[4]) << 8 | low;
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

int EGG86COD(std::span<const std::uint8_t> h, SHOTREC& sr) {
    const int status = decode(h, sr, kGen0);
    if (status != kDecoded) return status;
    sr.SHOTX = real_at(h, 331, 6);
    const float first = real_at(h, 350, 6);
    const float interval = real_at(h, 356, 6);
    place_geophones(sr, first, interval);
    offsets_from_shot(sr);
    sr.GEOSPACE = std::fabs(interval);
    return kDecoded;
}

int EGG87COD(std::span<const std::uint8_t> h, SHOTREC& sr) {
    const int status = decode(h, sr, kGen1);
    if (status != kDecoded) return status;
    // This generation gives no positions: none is kept from an earlier shot.
    sr.SHOTX = 0.0f;
    sr.SHOTY = 0.0f;
    sr.GEOSPACE = 0.0f;
    place_geophones(sr, 0.0f, 0.0f);
    offsets_from_shot(sr);
    return kDecoded;
}

int EGG(SHOTREC& sr, std::string_view name, bool header_only, int variant) {
    return read_fresh(sr, [&](SHOTREC& work) { return read_egg(work, trimmed(name), header_only, variant); });
}
