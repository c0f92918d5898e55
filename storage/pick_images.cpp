// The two stored header images of the pick file, "MAINHEAD" (120 bytes) and
// "SHOTHEAD" (352 bytes). Each image is described once, by a table of its
// fields in byte order; packing and unpacking walk the table, and a
// compile-time check proves that the fields tile the image exactly.

#include "storage/pick_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

enum class Encoding { Int32, Real32, Logical, Text };

// One field of an image: where it lies, how wide it is, how it is encoded and
// which member of the record holds it (the pointer that fits the encoding).
template <class R>
struct ImageField {
    std::size_t offset;
    std::size_t width;
    Encoding encoding;
    int R::*int_member = nullptr;
    float R::*real_member = nullptr;
    bool R::*logical_member = nullptr;
    std::string R::*text_member = nullptr;
};

template <class R>
constexpr ImageField<R> field(std::size_t offset, int R::*m) {
    return {offset, 4, Encoding::Int32, m, nullptr, nullptr, nullptr};
}
template <class R>
constexpr ImageField<R> field(std::size_t offset, float R::*m) {
    return {offset, 4, Encoding::Real32, nullptr, m, nullptr, nullptr};
}
template <class R>
constexpr ImageField<R> field(std::size_t offset, bool R::*m) {
    return {offset, 4, Encoding::Logical, nullptr, nullptr, m, nullptr};
}
template <class R>
constexpr ImageField<R> text(std::size_t offset, std::size_t width, std::string R::*m) {
    return {offset, width, Encoding::Text, nullptr, nullptr, nullptr, m};
}

// True when the fields follow each other without gap or overlap from byte 0
// to the end of an image of `size` bytes, numbers 4 bytes wide.
template <class Table>
constexpr bool tiles_image(const Table& table, std::size_t size) {
    std::size_t next = 0;
    for (const auto& f : table) {
        if (f.offset != next) return false;
        if (f.encoding != Encoding::Text && f.width != 4) return false;
        if (f.width == 0) return false;
        next += f.width;
    }
    return next == size;
}

using P = PICKFILE;
constexpr std::array kMainHead = {
    text<P>(0, tv::kPfNameChars, &P::PFNAME),
    field<P>(32, &P::NSHOTS),
    field<P>(36, &P::NGEOMAX),
    field<P>(40, &P::RMSERR),
    field<P>(44, &P::AVGERR),
    field<P>(48, &P::GEOSPACE),
    field<P>(52, &P::XFIRST),
    field<P>(56, &P::XLAST),
    field<P>(60, &P::NLAYERS),
    field<P>(64, &P::NSHOTPOS),
    field<P>(68, &P::NGEOPOS),
    field<P>(72, &P::NSPARE),
    field<P>(76, &P::NSPANMAX),
    field<P>(80, &P::LASSIGNED),
    field<P>(84, &P::LRECIP),
    text<P>(88, tv::kUnitsChars, &P::UNITS),
    field<P>(96, &P::TIEEAST),
    field<P>(100, &P::TIENORTH),
    field<P>(104, &P::TIEDIST),
    field<P>(108, &P::TIEAZIM),
    field<P>(112, &P::ENDEAST),
    field<P>(116, &P::ENDNORTH),
};
static_assert(tiles_image(kMainHead, tv::kMainHeadBytes), "MAINHEAD fields must tile 120 bytes");

using S = SHOTTIMES;
constexpr std::array kShotHead = {
    field<S>(0, &S::NGEO),
    field<S>(4, &S::SHOTX),
    field<S>(8, &S::SHOTYREC),
    field<S>(12, &S::SHOTDEPTH),
    field<S>(16, &S::UPHOLE),
    field<S>(20, &S::SHOTNO),
    field<S>(24, &S::SHOTXREC),
    field<S>(28, &S::SHOTY),
    field<S>(32, &S::GEOX1),
    field<S>(36, &S::GEOY1),
    field<S>(40, &S::GEOXN),
    field<S>(44, &S::GEOYN),
    text<S>(48, tv::kSrFileChars, &S::SRFILE),
    field<S>(304, &S::IRECORD),
    field<S>(308, &S::GEOMIN),
    field<S>(312, &S::GEOMAX),
    field<S>(316, &S::SHOTELEV),
    field<S>(320, &S::GEOINT),
    field<S>(324, &S::IFILEKIND),
    field<S>(328, &S::LSHOTMASK),
    field<S>(332, &S::DELAY),
    field<S>(336, &S::XLIM1),
    field<S>(340, &S::XLIM2),
    field<S>(344, &S::IMPCHOICE),
    field<S>(348, &S::LPICKED),
};
static_assert(tiles_image(kShotHead, tv::kShotHeadBytes), "SHOTHEAD fields must tile 352 bytes");

void put_word(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t get_word(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

template <class R, std::size_t N, std::size_t Size>
void pack(const std::array<ImageField<R>, N>& table, const R& r,
          std::array<std::uint8_t, Size>& out) {
    for (const auto& f : table) {
        std::uint8_t* p = out.data() + f.offset;
        switch (f.encoding) {
        case Encoding::Int32: put_word(p, static_cast<std::uint32_t>(r.*f.int_member)); break;
        case Encoding::Real32: put_word(p, std::bit_cast<std::uint32_t>(r.*f.real_member)); break;
        case Encoding::Logical:
            put_word(p, static_cast<std::uint32_t>(tv::logical_word(r.*f.logical_member)));
            break;
        case Encoding::Text: {
            const std::string& s = r.*f.text_member;
            const std::size_t n = std::min(s.size(), f.width);
            std::memcpy(p, s.data(), n);
            std::memset(p + n, ' ', f.width - n);
            break;
        }
        }
    }
}

template <class R, std::size_t N, std::size_t Size>
void unpack(const std::array<ImageField<R>, N>& table, const std::array<std::uint8_t, Size>& in,
            R& r) {
    for (const auto& f : table) {
        const std::uint8_t* p = in.data() + f.offset;
        switch (f.encoding) {
        case Encoding::Int32: r.*f.int_member = static_cast<std::int32_t>(get_word(p)); break;
        case Encoding::Real32: r.*f.real_member = std::bit_cast<float>(get_word(p)); break;
        case Encoding::Logical:
            r.*f.logical_member = tv::logical_of_word(static_cast<std::int32_t>(get_word(p)));
            break;
        case Encoding::Text: {
            std::size_t n = f.width;
            while (n > 0 && p[n - 1] == ' ') --n;
            (r.*f.text_member).assign(reinterpret_cast<const char*>(p), n);
            break;
        }
        }
    }
}

// Reads the leading bytes of an image over a record: the record's own image
// is made, its first bytes replaced by those given, and the result read back,
// so that a short image keeps the rest, down to the bytes of a cut field.
template <class R, std::size_t N, std::size_t Size>
void overlay(const std::array<ImageField<R>, N>& table, std::span<const std::uint8_t> bytes,
             R& r) {
    std::array<std::uint8_t, Size> image{};
    pack(table, r, image);
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), image.begin());
    unpack(table, image, r);
}

}  // namespace

tv::MainHeadImage tv::pack_mainhead(const PICKFILE& pf) {
    MainHeadImage image{};
    pack(kMainHead, pf, image);
    return image;
}

void tv::unpack_mainhead(std::span<const std::uint8_t> bytes, PICKFILE& pf) {
    overlay<PICKFILE, kMainHead.size(), kMainHeadBytes>(kMainHead, bytes, pf);
}

tv::ShotHeadImage tv::pack_shothead(const SHOTTIMES& shot) {
    ShotHeadImage image{};
    pack(kShotHead, shot, image);
    return image;
}

void tv::unpack_shothead(std::span<const std::uint8_t> bytes, SHOTTIMES& shot) {
    overlay<SHOTTIMES, kShotHead.size(), kShotHeadBytes>(kShotHead, bytes, shot);
}
