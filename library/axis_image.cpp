// The 144-byte file image of an axis record: its first 36 words in order,
// each a little-endian 32-bit word. The fields are listed once, by offset;
// packing and unpacking walk the list, and a compile-time check proves that
// the list tiles the image word after word.

#include <algorithm>
#include <bit>

#include "library/axis.h"
#include "library/logical.h"

namespace {

// One word of the image and the member that holds it (exactly one of the
// pointers is set, the one that fits the member's type).
struct Word {
    std::size_t offset;
    float AXISREC::*real = nullptr;
    int AXISREC::*integer = nullptr;
    std::uint32_t AXISREC::*raw = nullptr;
    bool AXISREC::*logical = nullptr;
};

constexpr Word word(std::size_t offset, float AXISREC::*m) {
    return {offset, m, nullptr, nullptr, nullptr};
}
constexpr Word word(std::size_t offset, int AXISREC::*m) {
    return {offset, nullptr, m, nullptr, nullptr};
}
constexpr Word word(std::size_t offset, std::uint32_t AXISREC::*m) {
    return {offset, nullptr, nullptr, m, nullptr};
}
constexpr Word word(std::size_t offset, bool AXISREC::*m) {
    return {offset, nullptr, nullptr, nullptr, m};
}

using A = AXISREC;
constexpr std::array kImage = {
    word(0, &A::XORIG),      word(4, &A::YORIG),     word(8, &A::XLEN),
    word(12, &A::YLEN),      word(16, &A::XSTART),   word(20, &A::YSTART),
    word(24, &A::XSTEP),     word(28, &A::YSTEP),    word(32, &A::XOFF),
    word(36, &A::YOFF),      word(40, &A::XSCALE),   word(44, &A::YSCALE),
    word(48, &A::TICKMAX),   word(52, &A::EXTXMIN),  word(56, &A::EXTXMAX),
    word(60, &A::EXTYMIN),   word(64, &A::XCLIP1),   word(68, &A::XCLIP2),
    word(72, &A::YCLIP1),    word(76, &A::YCLIP2),   word(80, &A::NX),
    word(84, &A::NY),        word(88, &A::KXDEC),    word(92, &A::KYDEC),
    word(96, &A::ISYMB),     word(100, &A::YRES1),   word(104, &A::YRES2),
    word(108, &A::LXLOG),    word(112, &A::LYLOG),   word(116, &A::LTICKMAX),
    word(120, &A::LDIAMOND), word(124, &A::LNOBREAK), word(128, &A::LSINGLE),
    word(132, &A::LBOTTOM),  word(136, &A::LLEFT),   word(140, &A::LRIGHT),
};

// True when every entry sets one member and the entries follow each other
// 4 bytes apart from byte 0 to the end of the image.
constexpr bool tiles_image() {
    std::size_t next = 0;
    for (const Word& w : kImage) {
        const int members = (w.real != nullptr) + (w.integer != nullptr) + (w.raw != nullptr) +
                            (w.logical != nullptr);
        if (members != 1 || w.offset != next) return false;
        next += 4;
    }
    return next == tv::kAxisImageBytes;
}
static_assert(tiles_image(), "the axis record's words must tile its 144-byte image");
static_assert(sizeof(float) == 4 && sizeof(int) == 4, "REAL and INTEGER are 4-byte words");

std::uint32_t bits_of(const Word& w, const AXISREC& r) {
    if (w.real) return std::bit_cast<std::uint32_t>(r.*w.real);
    if (w.integer) return static_cast<std::uint32_t>(r.*w.integer);
    if (w.raw) return r.*w.raw;
    return static_cast<std::uint32_t>(tv::logical_word(r.*w.logical));
}

void set_bits(const Word& w, std::uint32_t bits, AXISREC& r) {
    if (w.real) r.*w.real = std::bit_cast<float>(bits);
    else if (w.integer) r.*w.integer = static_cast<std::int32_t>(bits);
    else if (w.raw) r.*w.raw = bits;
    else r.*w.logical = tv::logical_of_word(static_cast<std::int32_t>(bits));
}

}  // namespace

tv::AxisImage tv::pack_axisrec(const AXISREC& r) {
    AxisImage image{};
    for (const Word& w : kImage) {
        const std::uint32_t bits = bits_of(w, r);
        for (std::size_t i = 0; i < 4; ++i)
            image[w.offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return image;
}

void tv::unpack_axisrec(std::span<const std::uint8_t> bytes, AXISREC& r) {
    // A short image is laid over the record's own, so the bytes behind its
    // end (down to those of a cut word) keep their values.
    AxisImage image = pack_axisrec(r);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kAxisImageBytes), image.begin());
    for (const Word& w : kImage) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(image[w.offset + i]) << (8 * i);
        set_bits(w, bits, r);
    }
}
