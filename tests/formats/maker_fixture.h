#pragma once
// Hand-made files of the seismograph makers' formats for the tests: a byte
// image written field by field at 1-based positions (text fields as they
// stand in the header, numbers little-endian), read-only files in a
// temporary folder, and the reads that succeed or are refused. The recorder
// of what the readers show and the record comparison are the SEG-2 tests'.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/shot_record.h"
#include "tests/common/testdata.h"
#include "tests/formats/seg2_fixture.h"

namespace tv::test {

// A file image built at 1-based byte positions; it grows as fields are put.
class Image {
  public:
    explicit Image(std::size_t size = 0, std::uint8_t fill = ' ') : b_(size, fill) {}

    Image& text(std::size_t at, std::string_view s) {
        grow(at + s.size() - 1);
        std::memcpy(b_.data() + at - 1, s.data(), s.size());
        return *this;
    }
    Image& byte(std::size_t at, std::uint8_t v) {
        grow(at);
        b_[at - 1] = v;
        return *this;
    }
    Image& le(std::size_t at, std::uint64_t v, int width) {
        grow(at + static_cast<std::size_t>(width) - 1);
        for (int k = 0; k < width; ++k) b_[at - 1 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
        return *this;
    }
    Image& i16(std::size_t at, int v) { return le(at, static_cast<std::uint16_t>(v), 2); }
    Image& i32(std::size_t at, long long v) { return le(at, static_cast<std::uint32_t>(v), 4); }
    Image& f32(std::size_t at, float v) {
        std::uint32_t w;
        std::memcpy(&w, &v, 4);
        return le(at, w, 4);
    }
    Image& f64(std::size_t at, double v) {
        std::uint64_t w;
        std::memcpy(&w, &v, 8);
        return le(at, w, 8);
    }
    Image& bytes(std::size_t at, const Bytes& v) {
        if (v.empty()) return *this;
        grow(at + v.size() - 1);
        std::memcpy(b_.data() + at - 1, v.data(), v.size());
        return *this;
    }
    // 16-bit samples from position at on.
    Image& samples16(std::size_t at, const std::vector<int>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) i16(at + 2 * k, v[k]);
        return *this;
    }
    Image& resize(std::size_t n, std::uint8_t fill = 0) {
        b_.resize(n, fill);
        return *this;
    }
    std::size_t size() const { return b_.size(); }
    const Bytes& data() const { return b_; }

  private:
    void grow(std::size_t last) {
        if (b_.size() < last) b_.resize(last, 0);
    }
    Bytes b_;
};

// The image as a read-only file of the given name in a fresh temporary
// folder: the readers open what they only read for reading alone.
inline std::string file_of(const Image& image, const std::string& name = "shot.dat") {
    const std::string path = temp_dir() + "/" + name;
    write_bytes(path, image.data());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    return path;
}

// A record holding an earlier shot: arrays for 3 traces of 4 samples and
// header values no reader of these formats would give.
inline SHOTREC earlier_shot() {
    SHOTREC sr;
    sr.NTRACE = 3;
    sr.NSAMP = 4;
    int status = 0;
    ALLOCSR(sr, status);
    EXPECT_EQ(status, 0);
    sr.SRNAME = "EARLIER";
    sr.DT = 0.125f;
    sr.DELAY = -7.0f;
    sr.UPHOLE = 3.5f;
    sr.SHOTX = 911.0f;
    sr.SHOTY = 17.0f;
    sr.SHOTDEPTH = 2.0f;
    sr.SHOTELEV = 101.0f;
    sr.GEOSPACE = 33.0f;
    sr.ISHOT = 77;
    sr.UNITS = "ft";
    for (int j = 1; j <= 3; ++j) {
        sr.GEOLOC[static_cast<std::size_t>(j - 1)] = 500.0f + static_cast<float>(j);
        for (int i = 1; i <= 4; ++i) sr.TRACES(i, j) = static_cast<float>(10 * j + i);
    }
    return sr;
}

// The record's GEOLOC values, for comparing with a table.
inline std::vector<float> geoloc(const SHOTREC& sr) { return sr.GEOLOC; }

// The name of a file that does not exist.
inline std::string missing_file() { return temp_dir() + "/none.dat"; }

// read(record, path) on an earlier shot: status 0 and nothing shown.
template <class Read>
SHOTREC read_ok(Read&& read, const std::string& path) {
    SHOTREC sr = earlier_shot();
    UiRecorder ui;
    EXPECT_EQ(read(sr, path), 0);
    for (const std::string& m : ui.messages) ADD_FAILURE() << m;
    for (const std::string& m : ui.warnings) ADD_FAILURE() << m;
    return sr;
}

// read(record, path) on an earlier shot fails with status -1 after exactly
// the one message (or warning) text, and leaves the record as it was.
template <class Read>
void expect_refused(Read&& read, const std::string& path, const std::string& text, bool warning = false) {
    SHOTREC sr = earlier_shot();
    UiRecorder ui;
    EXPECT_EQ(read(sr, path), -1);
    EXPECT_EQ(warning ? ui.warnings : ui.messages, std::vector<std::string>{text});
    EXPECT_TRUE((warning ? ui.messages : ui.warnings).empty());
    expect_same_record(sr, earlier_shot());
}

}  // namespace tv::test
