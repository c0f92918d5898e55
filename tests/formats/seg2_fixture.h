#pragma once
// Hand-made SEG-2 files for the tests, built here byte by byte from the
// layout (not by the writer under test), the recorder of what the format
// routines tell the user, and record comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "formats/trace_file_ui.h"
#include "storage/shot_record.h"
#include "tests/formats/trace_file_message.h"

namespace tv::test {

using Bytes = std::vector<std::uint8_t>;

inline void put_le_be(Bytes& b, std::uint64_t v, int width, bool be) {
    for (int k = 0; k < width; ++k) {
        const int shift = 8 * (be ? width - 1 - k : k);
        b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}
inline void set_at(Bytes& b, std::size_t at, std::uint64_t v, int width, bool be) {
    Bytes t;
    put_le_be(t, v, width, be);
    std::copy(t.begin(), t.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Samples as a data block of T in the file's byte order.
template <class T, class V>
Bytes sample_block(const std::vector<V>& values, bool be) {
    Bytes b;
    for (V x : values) {
        const T v = static_cast<T>(x);
        std::uint64_t w = 0;
        std::memcpy(&w, &v, sizeof v);
        put_le_be(b, w, sizeof v, be);
    }
    return b;
}
inline Bytes int16_block(const std::vector<int>& v, bool be) {
    return sample_block<std::int16_t>(v, be);
}
inline Bytes int32_block(const std::vector<long long>& v, bool be) {
    return sample_block<std::int32_t>(v, be);
}
inline Bytes float_block(const std::vector<float>& v, bool be) {
    return sample_block<float>(v, be);
}
inline Bytes double_block(const std::vector<double>& v, bool be) {
    return sample_block<double>(v, be);
}
// One 20-bit group as the SEG-2 standard packs it: four exponents 0..15 in
// the nibbles of the first word (the first sample's lowest), then four
// mantissas -32767..32767, each a sign bit and 15 bits of magnitude, a
// negative one stored as the complement of its magnitude; little-endian.
inline void format3_group(Bytes& b, const int (&e)[4], const int (&m)[4]) {
    b.push_back(static_cast<std::uint8_t>((e[0] & 15) | (e[1] & 15) << 4));
    b.push_back(static_cast<std::uint8_t>((e[2] & 15) | (e[3] & 15) << 4));
    for (int x : m) put_le_be(b, x < 0 ? static_cast<std::uint16_t>(~(-x) & 0xFFFF) : static_cast<std::uint16_t>(x), 2, false);
}

// Sample k (from 0) of a 20-bit packed block, decoded from the same rules:
// sample = mantissa * 2^exponent.
inline float format3_sample(const std::uint8_t* block, int k) {
    const std::uint8_t* g = block + 10 * (k / 4);
    const int j = k % 4;
    const int e = (j < 2 ? g[0] : g[1]) >> (4 * (j % 2)) & 15;
    const unsigned w = static_cast<unsigned>(g[2 + 2 * j] | g[3 + 2 * j] << 8);
    const int m = (w & 0x8000u) != 0 ? -static_cast<int>(~w & 0x7FFFu) : static_cast<int>(w);
    return static_cast<float>(m) * std::pow(2.0f, static_cast<float>(e));
}
inline float format3_sample(const Bytes& block, int k) {
    return format3_sample(block.data(), k);
}

struct Seg2Trace {
    int format = 4;
    int ns = 0;
    std::vector<std::string> strings;  // keyword strings, without terminators
    Bytes data;                        // the data block as stored
};

struct Seg2Plan {
    bool be = false;
    int terminator_size = 1;
    char terminator[2] = {'\x11', 0};
    std::vector<std::string> file_strings;
    std::vector<Seg2Trace> traces;
};

// Where things lie in a built file.
struct Seg2Layout {
    Bytes bytes;
    std::vector<std::size_t> trace_at;  // descriptor block of each trace
    std::vector<std::size_t> data_at;   // data block of each trace
    std::size_t file_strings_at = 0;
};

inline void put_strings(Bytes& b, const Seg2Plan& s, const std::vector<std::string>& strings) {
    for (const std::string& text : strings) {
        put_le_be(b, text.size() + 2 + static_cast<std::size_t>(s.terminator_size), 2, s.be);
        b.insert(b.end(), text.begin(), text.end());
        for (int k = 0; k < s.terminator_size; ++k)
            b.push_back(static_cast<std::uint8_t>(s.terminator[k]));
    }
    put_le_be(b, 0, 2, s.be);
}

inline Seg2Layout build_seg2(const Seg2Plan& s) {
    Seg2Layout out;
    Bytes& b = out.bytes;
    const std::size_t n = s.traces.size();
    put_le_be(b, 0x3A55, 2, s.be);
    put_le_be(b, 1, 2, s.be);
    put_le_be(b, 4 * n, 2, s.be);
    put_le_be(b, n, 2, s.be);
    b.push_back(static_cast<std::uint8_t>(s.terminator_size));
    b.push_back(static_cast<std::uint8_t>(s.terminator[0]));
    b.push_back(static_cast<std::uint8_t>(s.terminator[1]));
    b.push_back(2);
    b.push_back('\r');
    b.push_back('\n');
    b.resize(32 + 4 * n, 0);
    out.file_strings_at = b.size();
    put_strings(b, s, s.file_strings);
    for (std::size_t i = 0; i < n; ++i) {
        const Seg2Trace& t = s.traces[i];
        b.resize((b.size() + 3) / 4 * 4, 0);
        const std::size_t start = b.size();
        out.trace_at.push_back(start);
        set_at(b, 32 + 4 * i, start, 4, s.be);
        put_le_be(b, 0x4422, 2, s.be);
        put_le_be(b, 0, 2, s.be);  // block size, below
        put_le_be(b, t.data.size(), 4, s.be);
        put_le_be(b, static_cast<std::uint32_t>(t.ns), 4, s.be);
        b.push_back(static_cast<std::uint8_t>(t.format));
        b.resize(start + 32, 0);
        put_strings(b, s, t.strings);
        b.resize((b.size() + 3) / 4 * 4, 0);
        set_at(b, start + 2, b.size() - start, 2, s.be);
        out.data_at.push_back(b.size());
        b.insert(b.end(), t.data.begin(), t.data.end());
    }
    return out;
}

inline void write_bytes(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}
inline Bytes read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Records what the routines show and scripts the Cancel button: the cancel
// poll reports a cancel from its cancel_at-th call with argument 0 on.
class UiRecorder {
  public:
    explicit UiRecorder(int cancel_at = 0) : cancel_at_(cancel_at) {
        tv::TraceFileUi ui;
        ui.message = [this](std::string_view t) { messages.emplace_back(t); };
        ui.warning = [this](std::string_view t) { warnings.emplace_back(t); };
        ui.cancel_poll = [this](int reset) {
            if (reset != 0) {
                ++resets;
                return false;
            }
            ++polls;
            return cancel_at_ > 0 && polls >= cancel_at_;
        };
        ui.progress_show = [this](std::string_view f) { shown.emplace_back(f); };
        ui.progress_set = [this](int p) { bars.push_back(p); };
        ui.progress_hide = [this] { ++hidden; };
        ui.busy_pointer = [this](bool busy) { pointer.push_back(busy); };
        tv::set_trace_file_ui(std::move(ui));
    }
    ~UiRecorder() { tv::reset_trace_file_ui(); }
    UiRecorder(const UiRecorder&) = delete;
    UiRecorder& operator=(const UiRecorder&) = delete;

    std::vector<std::string> messages, warnings, shown;
    std::vector<int> bars;
    std::vector<bool> pointer;  // busy (true) and normal (false), in order
    int hidden = 0;
    int polls = 0;
    int resets = 0;  // polls with a non-zero argument

  private:
    int cancel_at_;
};

// Every header field and every array of two records agree.
inline void expect_same_record(const SHOTREC& a, const SHOTREC& b) {
    EXPECT_EQ(a.SRNAME, b.SRNAME);
    EXPECT_EQ(a.NTRACE, b.NTRACE);
    EXPECT_EQ(a.NSAMP, b.NSAMP);
    EXPECT_EQ(a.DT, b.DT);
    EXPECT_EQ(a.DELAY, b.DELAY);
    EXPECT_EQ(a.UPHOLE, b.UPHOLE);
    EXPECT_EQ(a.SHOTX, b.SHOTX);
    EXPECT_EQ(a.SHOTY, b.SHOTY);
    EXPECT_EQ(a.SHOTDEPTH, b.SHOTDEPTH);
    EXPECT_EQ(a.SHOTELEV, b.SHOTELEV);
    EXPECT_EQ(a.GEOSPACE, b.GEOSPACE);
    EXPECT_EQ(a.AMPMIN, b.AMPMIN);
    EXPECT_EQ(a.AMPMAX, b.AMPMAX);
    EXPECT_EQ(a.ISHOT, b.ISHOT);
    EXPECT_EQ(a.UNITS, b.UNITS);
    EXPECT_EQ(a.LPICKS, b.LPICKS);
    EXPECT_EQ(a.LRADAR, b.LRADAR);
    EXPECT_EQ(a.IFSLEN, b.IFSLEN);
    EXPECT_EQ(a.FSTEXT, b.FSTEXT);
    EXPECT_EQ(a.FSNOTE, b.FSNOTE);
    EXPECT_EQ(a.LARRAYS, b.LARRAYS);
    EXPECT_TRUE(a.TRACES == b.TRACES);
    int k = 0;
    auto same = [&](const auto& x, const auto& y) {
        EXPECT_TRUE(x == y) << "per-trace array " << k;
        ++k;
    };
    std::apply([&](auto... m) { (same(a.*m, b.*m), ...); }, tv::kShotRecPerTraceArrays);
}

// A record with arrays for ntrace traces of ns samples.
inline SHOTREC record_with_arrays(int ntrace, int ns) {
    SHOTREC sr;
    sr.NTRACE = ntrace;
    sr.NSAMP = ns;
    int status = 0;
    ALLOCSR(sr, status);
    EXPECT_EQ(status, 0);
    return sr;
}

}  // namespace tv::test
