#pragma once
// Fixed byte images of records: a record's header stored as one block of
// little-endian words and blank-padded texts. Each image is described once,
// by a table of its fields in byte order (offset, width, encoding, member);
// packing and unpacking walk the table, and tiles_image lets a static_assert
// prove that the fields follow each other without gap or overlap.
//
// Encodings: 32-bit integers and IEEE singles little-endian; a truth value is
// a 32-bit word written -1 (true) or 0 and read by its lowest bit; a text is
// blank-padded (or cut) to its width when packed and loses its trailing
// blanks when unpacked.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#include "library/logical.h"

namespace tv::image {

enum class Encoding { Int32, Real32, Logical, Text };

// One field of an image: where it lies, how wide it is, how it is encoded and
// which member of the record holds it (the pointer that fits the encoding).
template <class R>
struct Field {
    std::size_t offset;
    std::size_t width;
    Encoding encoding;
    int R::*int_member = nullptr;
    float R::*real_member = nullptr;
    bool R::*logical_member = nullptr;
    std::string R::*text_member = nullptr;
    // An Int32 field the record holds as an enumeration over a 32-bit
    // integer: its number read and set through these.
    std::int32_t (*get_number)(const R&) = nullptr;
    void (*set_number)(R&, std::int32_t) = nullptr;
};

template <class R>
constexpr Field<R> field(std::size_t offset, int R::*m) {
    return {offset, 4, Encoding::Int32, m, nullptr, nullptr, nullptr};
}
template <class R>
constexpr Field<R> field(std::size_t offset, float R::*m) {
    return {offset, 4, Encoding::Real32, nullptr, m, nullptr, nullptr};
}
template <class R>
constexpr Field<R> field(std::size_t offset, bool R::*m) {
    return {offset, 4, Encoding::Logical, nullptr, nullptr, m, nullptr};
}
template <class R>
constexpr Field<R> text(std::size_t offset, std::size_t width, std::string R::*m) {
    return {offset, width, Encoding::Text, nullptr, nullptr, nullptr, m};
}

template <class M>
struct member_of;
template <class R, class T>
struct member_of<T R::*> {
    using record = R;
    using type = T;
};

// A 32-bit integer field held as an enumeration: number_field<&R::member>(offset).
// Every number of the image reads into the member and back as it was.
template <auto Member>
constexpr auto number_field(std::size_t offset) {
    using R = typename member_of<decltype(Member)>::record;
    using E = typename member_of<decltype(Member)>::type;
    static_assert(std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, std::int32_t>,
                  "a number field is an enumeration over a 32-bit integer");
    Field<R> f{offset, 4, Encoding::Int32};
    f.get_number = [](const R& r) { return static_cast<std::int32_t>(r.*Member); };
    f.set_number = [](R& r, std::int32_t v) { r.*Member = static_cast<E>(v); };
    return f;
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

inline void put_word(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint32_t get_word(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

template <class R, std::size_t N, std::size_t Size>
void pack(const std::array<Field<R>, N>& table, const R& r, std::array<std::uint8_t, Size>& out) {
    for (const auto& f : table) {
        std::uint8_t* p = out.data() + f.offset;
        switch (f.encoding) {
        case Encoding::Int32:
            put_word(p, static_cast<std::uint32_t>(f.get_number != nullptr ? f.get_number(r) : r.*f.int_member));
            break;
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
void unpack(const std::array<Field<R>, N>& table, const std::array<std::uint8_t, Size>& in, R& r) {
    for (const auto& f : table) {
        const std::uint8_t* p = in.data() + f.offset;
        switch (f.encoding) {
        case Encoding::Int32: {
            const auto v = static_cast<std::int32_t>(get_word(p));
            if (f.set_number != nullptr) {
                f.set_number(r, v);
            } else {
                r.*f.int_member = v;
            }
            break;
        }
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
// Bytes after the image's size are ignored.
template <class R, std::size_t N, std::size_t Size>
void overlay(const std::array<Field<R>, N>& table, std::span<const std::uint8_t> bytes, R& r) {
    std::array<std::uint8_t, Size> image{};
    pack(table, r, image);
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), image.begin());
    unpack(table, image, r);
}

}  // namespace tv::image
