// Companion pick files of SEG-2 records: text files beside the record, VS
// (three heading lines, then position and time) or PIK (one heading line,
// then an ignored word, position and time), one pick a line, times in ms.

#include <algorithm>
#include <cmath>

#include "formats/seg2.h"
#include "formats/seg2_internal.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/missing.h"
#include "library/strings.h"
#include "library/text_conversion.h"

namespace {

constexpr int kLineChars = 256;   // a line as it is read
constexpr int kWordChars = 20;    // a word of a pick line
constexpr int kNumberChars = 14;  // the part of a word read as a number
constexpr int kChunk = 65536;

// The lines of an opened file, read in chunks; a line ends at LF, a CR
// before it is dropped, and only its first 256 characters count.
class Lines {
  public:
    explicit Lines(int handle) : handle_(handle) {}
    bool next(std::string& line) {
        for (;;) {
            const std::size_t lf = data_.find('\n', pos_);
            if (lf != std::string::npos) return take(line, lf, lf + 1);
            if (end_) {
                if (pos_ >= data_.size()) return false;
                return take(line, data_.size(), data_.size());
            }
            data_.erase(0, pos_);
            pos_ = 0;
            const std::size_t had = data_.size();
            data_.resize(had + kChunk);
            const int shortfall = IREDFIL(handle_, data_.data() + had, kChunk);
            const int got = shortfall > kChunk ? 0 : kChunk - shortfall;
            data_.resize(had + static_cast<std::size_t>(got));
            if (got < kChunk) end_ = true;
        }
    }

  private:
    bool take(std::string& line, std::size_t end, std::size_t next) {
        std::size_t stop = end;
        if (stop > pos_ && data_[stop - 1] == '\r') --stop;
        line.assign(data_, pos_, std::min<std::size_t>(stop - pos_, kLineChars));
        pos_ = next;
        return true;
    }
    int handle_;
    std::string data_;
    std::size_t pos_ = 0;
    bool end_ = false;
};

// A number word: false when it is not a number or holds no value.
bool number(const std::string& word, float& v) {
    v = 0.0f;
    return !LBADREAL(std::string_view(word).substr(0, kNumberChars), v) &&
           !isMissingGE(std::fabs(v));
}

void read_picks(SHOTREC& sr, int handle, int headings, int position_word) {
    Lines lines(handle);
    std::string line;
    for (int h = 0; h < headings; ++h)
        if (!lines.next(line)) return;
    if (sr.NTRACE <= 0 || !sr.LARRAYS) return;
    const int ntrace = std::min(
        {sr.NTRACE, static_cast<int>(sr.GEOLOC.size()), static_cast<int>(sr.IBPICK.size())});
    std::string words[3];
    for (int read = 0; read < sr.NTRACE; ++read) {
        if (!lines.next(line)) return;
        int p = 1;
        for (std::string& w : words) NXTWRD(line, kLineChars, p, w, kWordChars);
        // A line without a word or without a readable position holds no pick.
        if (tv::seg2::trimmed(line).empty()) continue;
        float position = 0.0f, time = 0.0f;
        if (!number(words[position_word - 1], position)) continue;
        if (LBADREAL(std::string_view(words[position_word]).substr(0, kNumberChars), time)) return;

        int nearest = 0;
        double best = 1.0e30;
        for (int j = 1; j <= ntrace; ++j) {
            const double d =
                std::fabs(static_cast<double>(sr.GEOLOC[static_cast<std::size_t>(j - 1)]) -
                          static_cast<double>(position));
            if (d < best) {
                best = d;
                nearest = j;
            }
        }
        if (nearest > 0) {
            int pick = 0;
            if (!(sr.DT > 0.0f) || !tv::seg2::nint((time - sr.DELAY) / sr.DT, pick)) continue;
            sr.IBPICK[static_cast<std::size_t>(nearest - 1)] = pick;
        }
        sr.LPICKS = true;
    }
}

// Reads the first existing candidate with `read`; true when one existed,
// whether or not it opened.
template <class Read>
bool read_first_existing(SHOTREC& sr, const std::array<std::string, 2>& names, Read read) {
    for (const std::string& name : names) {
        if (!IOsFileExists(name)) continue;
        const int handle = IOPNRLY(name);
        if (handle >= 0) {
            read(sr, handle);
            ICLSFIL(handle);
        }
        return true;
    }
    return false;
}

}  // namespace

void VSFILEIN(SHOTREC& sr, int handle) {
    read_picks(sr, handle, 3, 1);
}

void PIKFILEIN(SHOTREC& sr, int handle) {
    read_picks(sr, handle, 1, 2);
}

namespace tv::seg2 {

void read_companion_picks(SHOTREC& sr, std::string_view seg2_name) {
    if (read_first_existing(sr, seg2_companion_names(seg2_name, "VS"), VSFILEIN)) return;
    read_first_existing(sr, seg2_companion_names(seg2_name, "PIK"), PIKFILEIN);
}

}  // namespace tv::seg2
