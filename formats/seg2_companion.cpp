// Companion pick files of SEG-2 records: text files beside the record, VS
// (three heading lines, then position and time) or PIK (one heading line,
// then an ignored word, position and time), one pick a line, times in ms.
// The lines are read by the text-file reader every text import shares (LF,
// CR LF or CR line ends; a UTF-8 mark dropped, UTF-16 decoded, with its mark
// or without).

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/seg2.h"
#include "formats/seg2_internal.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/missing.h"
#include "library/strings.h"
#include "library/text_conversion.h"
#include "library/text_lines.h"

namespace {

constexpr int kWordChars = 20;    // a word of a pick line
constexpr int kNumberChars = 14;  // the part of a word read as a number
constexpr int kLineChars = static_cast<int>(tv::kTextLineChars);

constexpr std::string_view kNotOpened = " (the file cannot be opened)";
constexpr std::string_view kNotRead = " (the file cannot be read)";
constexpr std::string_view kNoPick = " (no pick could be read from it)";

// A number word: false when it is not a number or holds no value.
bool number(const std::string& word, float& v) {
    v = 0.0f;
    return !LBADREAL(std::string_view(word).substr(0, kNumberChars), v) &&
           !isMissingGE(std::fabs(v));
}

// How the reading of a companion file ended.
enum class Ended { Read, Unreadable };

Ended read_picks(SHOTREC& sr, int handle, int headings, int position_word) {
    tv::TextLineReader lines(handle);
    std::string line;
    for (int h = 0; h < headings; ++h) {
        const tv::TextLineReader::Result r = lines.next(line);
        if (r != tv::TextLineReader::Result::Line)
            return r == tv::TextLineReader::Result::Error ? Ended::Unreadable : Ended::Read;
    }
    if (sr.NTRACE <= 0 || !sr.LARRAYS) return Ended::Read;
    const int ntrace = std::min(
        {sr.NTRACE, static_cast<int>(sr.GEOLOC.size()), static_cast<int>(sr.IBPICK.size())});
    std::string words[3];
    for (int read = 0; read < sr.NTRACE; ++read) {
        const tv::TextLineReader::Result r = lines.next(line);
        if (r != tv::TextLineReader::Result::Line)
            return r == tv::TextLineReader::Result::Error ? Ended::Unreadable : Ended::Read;
        int p = 1;
        for (std::string& w : words) NXTWRD(line, kLineChars, p, w, kWordChars);
        // A line without a word or without a readable position holds no
        // pick, nor does one holding NUL bytes (a file of UTF-16 without its
        // byte-order mark that the reader did not tell by its first units).
        if (tv::seg2::trimmed(line).empty() || line.find('\0') != std::string::npos) continue;
        float position = 0.0f, time = 0.0f;
        if (!number(words[position_word - 1], position)) continue;
        if (LBADREAL(std::string_view(words[position_word]).substr(0, kNumberChars), time))
            return Ended::Read;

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
    return Ended::Read;
}

// Reads the first existing candidate with `read`: "" when none exists or it
// gave a pick, else its name and why it gave none.
template <class Read>
std::string read_first_existing(SHOTREC& sr, const std::array<std::string, 2>& names,
                                Read read, bool& existed) {
    existed = false;
    for (const std::string& name : names) {
        if (!IOsFileExists(name)) continue;
        existed = true;
        const int handle = IOPNRLY(name);
        if (handle < 0) return name + std::string(kNotOpened);
        const bool had_picks = sr.LPICKS;
        // A file whose reading failed part way gives none of its picks: the
        // record keeps those it had.
        const std::vector<int> picks = sr.IBPICK;
        const Ended ended = read(sr, handle);
        ICLSFIL(handle);
        if (ended == Ended::Unreadable) {
            sr.IBPICK = picks;
            sr.LPICKS = had_picks;
            return name + std::string(kNotRead);
        }
        if (!had_picks && !sr.LPICKS) return name + std::string(kNoPick);
        return {};
    }
    return {};
}

Ended read_vs(SHOTREC& sr, int handle) {
    return read_picks(sr, handle, 3, 1);
}
Ended read_pik(SHOTREC& sr, int handle) {
    return read_picks(sr, handle, 1, 2);
}

}  // namespace

void VSFILEIN(SHOTREC& sr, int handle) {
    (void)read_vs(sr, handle);
}

void PIKFILEIN(SHOTREC& sr, int handle) {
    (void)read_pik(sr, handle);
}

namespace tv::seg2 {

std::string read_companion_picks(SHOTREC& sr, std::string_view seg2_name) {
    bool existed = false;
    std::string note = read_first_existing(sr, seg2_companion_names(seg2_name, "VS"), read_vs, existed);
    if (existed) return note;
    return read_first_existing(sr, seg2_companion_names(seg2_name, "PIK"), read_pik, existed);
}

}  // namespace tv::seg2
