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
#include "library/rounded_values.h"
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

// The pick lines of one file (a readable position and time) and those of
// them the record could not take as they stand.
struct Untaken {
    int picks = 0;        // pick lines read
    int before = 0;       // before the record's first time: left out
    int unheld = 0;       // no sample number the record can hold: left out
    int replaced = 0;     // for a trace a later line also gives: left out
    int past = 0;         // after the record's NTRACE lines: left out
    int at_first = 0;     // at the record's first time: taken one sample later
    int left_out() const { return before + unheld + replaced + past; }
};

// The time word of a pick line: false when the reading of the file ends at
// it (a word that is not a number).
bool pick_time(const std::string& word, float& time) {
    return !LBADREAL(std::string_view(word).substr(0, kNumberChars), time);
}

// The position and time of a line: 1 a pick, 0 a line without one, -1 the
// end of the picks (a time that is not a number).
int pick_line(const std::string& line, int position_word, float& position, float& time) {
    std::string words[3];
    int p = 1;
    for (std::string& w : words) NXTWRD(line, kLineChars, p, w, kWordChars);
    // A line without a readable position, or without a time word, holds no
    // pick, nor does one holding NUL bytes (a file of UTF-16 without its
    // byte-order mark that the reader did not tell by its first units).
    if (line.find('\0') != std::string::npos) return 0;
    if (tv::seg2::trimmed(words[position_word - 1]).empty() || tv::seg2::trimmed(words[position_word]).empty())
        return 0;
    if (!number(words[position_word - 1], position)) return 0;
    return pick_time(words[position_word], time) ? 1 : -1;
}

Ended read_picks(SHOTREC& sr, int handle, int headings, int position_word, Untaken& untaken) {
    untaken = Untaken{};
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
    // What this file gave each trace: 0 nothing yet, 1 a pick, 2 a pick at
    // the record's first time, taken one sample later.
    std::vector<signed char> given(static_cast<std::size_t>(std::max(ntrace, 0)), 0);
    float position = 0.0f, time = 0.0f;
    for (int read = 0; read < sr.NTRACE; ++read) {
        const tv::TextLineReader::Result r = lines.next(line);
        if (r != tv::TextLineReader::Result::Line)
            return r == tv::TextLineReader::Result::Error ? Ended::Unreadable : Ended::Read;
        const int kind = pick_line(line, position_word, position, time);
        if (kind < 0) return Ended::Read;
        if (kind == 0) continue;
        ++untaken.picks;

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
            if (!(sr.DT > 0.0f) || !tv::seg2::nint((time - sr.DELAY) / sr.DT, pick)) {
                ++untaken.unheld;
                continue;
            }
            if (pick < 0) {
                ++untaken.before;
                continue;
            }
            // A pick at the record's first time is a pick: sample 0 means
            // none, so it is taken at the next sample.
            signed char& g = given[static_cast<std::size_t>(nearest - 1)];
            if (g != 0) {
                ++untaken.replaced;
                if (g == 2) --untaken.at_first;
            }
            g = pick == 0 ? 2 : 1;
            if (pick == 0) {
                ++untaken.at_first;
                pick = 1;
            }
            sr.IBPICK[static_cast<std::size_t>(nearest - 1)] = pick;
        }
        sr.LPICKS = true;
    }
    // The lines past the record's traces are not taken; their picks are
    // counted. A reading that fails there leaves the picks taken as they are.
    while (lines.next(line) == tv::TextLineReader::Result::Line) {
        const int kind = pick_line(line, position_word, position, time);
        if (kind < 0) break;
        if (kind == 0) continue;
        ++untaken.picks;
        ++untaken.past;
    }
    return Ended::Read;
}

std::string ms(float v) {
    return tv::shortest_decimal(v) + " ms";
}

// What was left out of the file's picks and why ("2 before the record's
// first time, 0 ms; 1 for a trace a later line also gives"): "" when none.
std::string left_out_text(const SHOTREC& sr, const Untaken& u) {
    std::string text;
    const auto add = [&text](int n, const std::string& why) {
        if (n <= 0) return;
        if (!text.empty()) text += "; ";
        text += std::to_string(n) + " " + why;
    };
    add(u.before, "before the record's first time, " + ms(sr.DELAY));
    add(u.unheld, sr.DT > 0.0f ? "at a time no sample of the record can hold"
                               : "without the record's sample interval to place them");
    add(u.replaced, "for a trace a later line of the file also gives");
    add(u.past, "past the record's " + std::to_string(sr.NTRACE) + (sr.NTRACE == 1 ? " trace" : " traces"));
    return text;
}

// The note on a file that gave picks but not all as they stand: "" when
// every pick was taken where it is.
std::string untaken_text(const std::string& name, const SHOTREC& sr, const Untaken& u) {
    if (u.left_out() == 0 && u.at_first == 0) return {};
    std::string text = name + ": of its " + std::to_string(u.picks) + (u.picks == 1 ? " pick, " : " picks, ");
    if (u.left_out() > 0) text += std::to_string(u.left_out()) + " left out (" + left_out_text(sr, u) + ")";
    if (u.at_first > 0) {
        if (u.left_out() > 0) text += ", and ";
        text += std::to_string(u.at_first) + " at the record's first time, " + ms(sr.DELAY) +
                ", taken one sample later, at " + ms(sr.DELAY + sr.DT);
    }
    return text;
}

// Reads the first existing candidate with `read`: the note on it (none
// when none exists, or it gave every pick as it stands).
template <class Read>
tv::seg2::CompanionNote read_first_existing(SHOTREC& sr, const std::array<std::string, 2>& names,
                                            Read read, bool& existed) {
    existed = false;
    tv::seg2::CompanionNote note;
    for (const std::string& name : names) {
        if (!IOsFileExists(name)) continue;
        existed = true;
        const int handle = IOPNRLY(name);
        if (handle < 0) {
            note.not_read = name + std::string(kNotOpened);
            return note;
        }
        const bool had_picks = sr.LPICKS;
        // A file whose reading failed part way gives none of its picks: the
        // record keeps those it had.
        const std::vector<int> picks = sr.IBPICK;
        Untaken untaken;
        const Ended ended = read(sr, handle, untaken);
        ICLSFIL(handle);
        if (ended == Ended::Unreadable) {
            sr.IBPICK = picks;
            sr.LPICKS = had_picks;
            note.not_read = name + std::string(kNotRead);
        } else if (!had_picks && !sr.LPICKS) {
            note.not_read = untaken.picks == 0
                                ? name + std::string(kNoPick)
                                : name + " (none of its " + std::to_string(untaken.picks) +
                                      (untaken.picks == 1 ? " pick" : " picks") +
                                      " could be taken: " + left_out_text(sr, untaken) + ")";
        } else {
            note.untaken = untaken_text(name, sr, untaken);
        }
        return note;
    }
    return note;
}

Ended read_vs(SHOTREC& sr, int handle, Untaken& untaken) {
    return read_picks(sr, handle, 3, 1, untaken);
}
Ended read_pik(SHOTREC& sr, int handle, Untaken& untaken) {
    return read_picks(sr, handle, 1, 2, untaken);
}

}  // namespace

void VSFILEIN(SHOTREC& sr, int handle) {
    Untaken untaken;
    (void)read_vs(sr, handle, untaken);
}

void PIKFILEIN(SHOTREC& sr, int handle) {
    Untaken untaken;
    (void)read_pik(sr, handle, untaken);
}

namespace tv::seg2 {

CompanionNote read_companion_picks(SHOTREC& sr, std::string_view seg2_name) {
    bool existed = false;
    CompanionNote note = read_first_existing(sr, seg2_companion_names(seg2_name, "VS"), read_vs, existed);
    if (existed) return note;
    return read_first_existing(sr, seg2_companion_names(seg2_name, "PIK"), read_pik, existed);
}

}  // namespace tv::seg2
