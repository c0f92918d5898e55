// The keyword strings of SEG-2 descriptor blocks, read and written: one table
// of the file keywords and one of the trace keywords, each row saying how its
// string is read (FDBPARSE, TDBPARSE) and whether and how the writer (SEG2OUT,
// through tv::seg2::file_string_rows and tv::seg2::trace_string_rows) writes
// it.
//
// How a string is spelled:
// - Written: the keyword, then each value after one blank; numbers stand
//   right-justified in their fields (F10.1, F10.5, F12.7, I6; asterisks fill
//   a field too narrow for its number), positions and elevations in the
//   fewest digits that read the stored value back; texts go out with their
//   blanks as stored; the string's trailing blanks are cut.
// - Read: the first word of a string is taken by the first row, in table
//   order, whose keyword it begins with, so NOTCH_FREQ also takes
//   NOTCH_FREQUENCY and SHOT_SEQUENCE_NUMBER must stand before SHOT_SEQUENCE;
//   a keyword with a trailing blank (RAW_RECORD, RECEIVER, SKEW, SOURCE) takes
//   only the whole word. Values are the words after it, split at blanks: a
//   blank value reads 0 and one holding "*" as no value (1.0e20). A text is
//   either the next word (so a blank ends it) or the rest of the string, in
//   which the rows that say so read "_" as blanks.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "formats/seg2_internal.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/strings.h"
#include "library/text_conversion.h"

namespace {

using tv::seg2::trimmed;

constexpr int kWordChars = 30;              // a word of a descriptor string
constexpr int kInstrumentUnderscores = 14;  // INSTRUMENT: "_" become blanks this far
// "_" become blanks in the whole text.
constexpr int kEvery = std::numeric_limits<int>::max();

constexpr std::string_view kBadValue = "Error reading data: ";
constexpr std::string_view kFatalValue = "Fatal error reading data:: ";
constexpr std::string_view kUnitsMetres = "METERS";  // the UNITS words of the SEG-2 standard
constexpr std::string_view kUnitsFeet = "FEET";
constexpr std::string_view kDead = "DEAD";  // TRACE_TYPE of a trace marked dead
constexpr std::string_view kRadar = "RADAR";
constexpr std::string_view kRadarData = "RADAR_DATA";
constexpr std::string_view kSeismicData = "SEISMIC_DATA";

// The file strings in the order of the record's FSTEXT and IFSLEN.
enum FileString {
    kAcqDate,
    kAcqTime,
    kClient,
    kCompany,
    kGeneralConstant,
    kInstrument,
    kJobId,
    kObserver,
    kProcDate,
    kProcTime,
    kTraceSort,
    kUnits,
    kNote
};

// The word begins with the keyword (the keyword's first occurrence in it is
// at position 1).
bool begins(std::string_view word, std::string_view keyword) {
    return word.starts_with(keyword);
}

// text(1..n) as a field: cut at n, blank-padded to n.
std::string field_of(std::string_view text, int n) {
    std::string s(text.substr(0, static_cast<std::size_t>(std::max(n, 0))));
    s.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
    return s;
}

// The text from position p to n, cut to `width`.
std::string rest_of(std::string_view s, int n, int p, int width) {
    if (p > n) return {};
    return std::string(s.substr(static_cast<std::size_t>(p - 1),
                                static_cast<std::size_t>(std::min(n - p + 1, width))));
}

void store_text(SHOTREC& sr, int k, const std::string& value) {
    const std::string t = trimmed(value);
    if (t.empty()) return;  // nothing follows the keyword: the field keeps its value
    sr.FSTEXT[k] = t;
    sr.IFSLEN[k] = static_cast<int>(t.size());
}

// What a bad value does: a message and on with the trace, a message that
// ends the read, or nothing.
enum class Bad { Message, Fatal, Ignored };

// The word (a word of a string, without blanks, at most kWordChars long),
// as the blank-padded field of kWordChars that NXTWRD takes it into, begins
// with the keyword. A keyword's trailing blanks are matched by the field's
// padding alone, so that "SKEW " takes SKEW and not SKEWED: such a keyword
// takes only the word that is its part before them.
bool field_begins(std::string_view word, std::string_view keyword) {
    if (keyword.size() > static_cast<std::size_t>(kWordChars)) return false;
    if (!keyword.empty() && keyword.back() == ' ') {
        const std::size_t base = keyword.find_last_not_of(' ') + 1;  // npos + 1: all blanks
        return word.size() == base && word == keyword.substr(0, base);
    }
    return word.size() >= keyword.size() && word.substr(0, keyword.size()) == keyword;
}

// 10^k for k = 0..10, each exactly a float (5^10 < 2^24).
constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// A word of plain decimal digits, as every recorder writes its numbers
// ([+-]digits[.digits][e[+-]digits], at most the 20 characters a number is
// read over), as a real: the value LBADREAL gives it, which reads the same
// decimal number with the same correctly rounded conversion, found without
// its copies. False, nothing read, for any other word (blank, "*", a
// Fortran exponent, a value out of range, ...): LBADREAL reads it.
//
// A value of at most 2^24 in its digits and a power of ten of at most 10
// either way (nearly every value of a file) is the one division or product
// of two floats that hold their numbers exactly, which IEEE arithmetic
// rounds correctly: the float nearest to the decimal number, the very
// value from_chars gives. Any other goes through from_chars.
bool plain_real(std::string_view word, float& v) {
    std::size_t end = word.size();
    while (end > 0 && word[end - 1] == ' ') --end;
    if (end == 0 || end > 20) return false;
    word = word.substr(0, end);
    const bool negative = word[0] == '-';
    std::size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    // The digits' value while it is at most kExact, else some value above.
    constexpr std::uint64_t kExact = std::uint64_t{1} << 24;
    std::uint64_t mantissa = 0;
    long long decimals = 0;
    for (; i < word.size(); ++i) {
        const char c = word[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (mantissa <= kExact) mantissa = 10 * mantissa + static_cast<unsigned>(c - '0');
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    long long exponent = 0;
    if (i < word.size()) {
        if (word[i] != 'e' && word[i] != 'E') return false;
        ++i;
        bool exponent_negative = false;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) exponent_negative = word[i++] == '-';
        if (i == word.size()) return false;
        for (; i < word.size(); ++i) {
            if (word[i] < '0' || word[i] > '9') return false;
            exponent = 10 * exponent + (word[i] - '0');  // at most 18 digits
        }
        if (exponent_negative) exponent = -exponent;
    }
    const long long shift = exponent - decimals;
    if (mantissa <= kExact && shift >= -10 && shift <= 10) {
        const float m = static_cast<float>(mantissa);
        const float x = shift < 0 ? m / kPowersOfTen[-shift] : m * kPowersOfTen[shift];
        v = negative ? -x : x;
        return true;
    }
    if (word[0] == '+') word.remove_prefix(1);
    float x = 0.0f;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), x);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size() || !std::isfinite(x)) return false;
    v = x;
    return true;
}

// A word of at most nine plain digits with an optional sign as an integer:
// the value LBADINT gives it, found without its copies. False, nothing read,
// for any other word.
bool plain_integer(std::string_view word, int& v) {
    std::size_t i = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    if (i == word.size() || word.size() - i > 9) return false;
    int x = 0;
    for (std::size_t j = i; j < word.size(); ++j) {
        if (word[j] < '0' || word[j] > '9') return false;
        x = 10 * x + (word[j] - '0');
    }
    v = word[0] == '-' ? -x : x;
    return true;
}

// The next word of s(1..n) from position p as NXTWRD takes it into a field
// of kWordChars, without the field's padding: its first kWordChars
// characters, empty when none is left (p then unchanged).
std::string_view word_at(std::string_view s, int n, int& p) {
    if (n < 1 || p < 1 || p > n) return {};
    // Past its end the text reads as blanks.
    const std::string_view t = s.substr(0, static_cast<std::size_t>(n));
    std::size_t a = static_cast<std::size_t>(p - 1);
    while (a < t.size() && t[a] == ' ') ++a;
    if (a >= t.size()) return {};
    std::size_t e = a;  // just after the word
    while (e < t.size() && t[e] != ' ') ++e;
    p = static_cast<int>(e) < n ? static_cast<int>(e) + 2 : n + 1;
    return t.substr(a, std::min<std::size_t>(e - a, kWordChars));
}

// The values of one trace string, word after word. A word is what NXTWRD
// takes into its blank-padded field, without the padding, which no reading
// of a value depends on (LBADREAL and LBADINT read past the blanks).
class Values {
  public:
    Values(std::string_view s, int n, int p, std::string_view keyword)
        : s_(s), n_(n), p_(p), keyword_(keyword) {}

    // Next word, empty when none is left.
    std::string_view word() {
        word_ = word_at(s_, n_, p_);
        return word_;
    }
    // Next word as a real (blank reads 0, "*" 1.0e20); false for a bad value,
    // after its message unless the keyword ignores it silently.
    bool real(float& v, Bad bad = Bad::Message) {
        word();
        if (word_.empty()) {  // as LBADREAL reads a blank
            v = 0.0f;
            return true;
        }
        if (plain_real(word_, v) || !LBADREAL(word_, v)) return true;
        report(bad);
        return false;
    }
    bool real(std::vector<float>& a, int i, Bad bad = Bad::Message) { return real(a[i - 1], bad); }
    // Next word as an integer; "*" (missing) reads 0.
    bool integer(int& v, Bad bad = Bad::Message) {
        word();
        if (word_.empty()) {  // as LBADINT reads a blank
            v = 0;
            return true;
        }
        if (plain_integer(word_, v)) return true;
        // A word that begins with neither a sign nor a digit and holds no
        // "*" is no integer to LBADINT either (a file name, a text).
        if (!word_.empty() && word_[0] != '+' && word_[0] != '-' && (word_[0] < '0' || word_[0] > '9') &&
            word_.find('*') == std::string_view::npos) {
            report(bad);
            return false;
        }
        int x = 0;
        if (LBADINT(word_, x)) {
            report(bad);
            return false;
        }
        v = word_.find('*') != std::string_view::npos ? 0 : x;
        return true;
    }
    // The rest of the string after the keyword, cut to width.
    std::string rest(int width) const { return rest_of(s_, n_, p_, width); }
    // A value was bad and reported; fatal when it ends the read.
    bool bad() const { return bad_; }
    bool fatal() const { return fatal_; }

  private:
    void report(Bad bad) {
        if (bad == Bad::Ignored) return;
        bad_ = true;
        fatal_ = fatal_ || bad == Bad::Fatal;
        std::string w(word_);
        w.resize(kWordChars, ' ');
        std::string text(bad == Bad::Fatal ? kFatalValue : kBadValue);
        text.append("\"").append(trimmed(keyword_)).append("\": \"").append(w).append("\"");
        tv::seg2::message(text);
    }

    std::string_view s_;
    int n_;
    int p_;
    std::string_view keyword_;
    std::string_view word_;
    bool bad_ = false;
    bool fatal_ = false;
};

// A real value into a 32-bit integer field: truncated or rounded; missing and
// out-of-range values are no value (0).
template <class T>
T truncated(float v) {
    T out = 0;
    return tv::seg2::trunc(v, out) ? out : T{0};
}
template <class T>
T rounded(float v) {
    T out = 0;
    return tv::seg2::nint(v, out) ? out : T{0};
}

// A keyword string as the writer builds it: the keyword, then each value
// after one blank.
class Keyword {
  public:
    explicit Keyword(std::string_view keyword) : s_(keyword) {}
    Keyword& text(std::string_view v) {
        s_.append(" ").append(v);
        return *this;
    }
    Keyword& f(float v, int w, int d) { return text(IFmtWriteF(v, w, d)); }
    Keyword& f101(float v) { return f(v, 10, 1); }
    Keyword& i6(long long v) { return text(IFmtWriteI(v, 6)); }
    const std::string& str() const { return s_; }

  private:
    std::string s_;
};

// The string without its trailing blanks, at the end of out.
void add(std::vector<std::string>& out, const Keyword& k) {
    const std::string& s = k.str();
    out.push_back(s.substr(0, static_cast<std::size_t>(INDSTR(s, static_cast<int>(s.size())))));
}

// The first n characters of a stored text (n capped at the field's width).
std::string stored(const std::string& text, int n, std::size_t width) {
    std::string s =
        text.substr(0, std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), width));
    s.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), width), ' ');
    return s;
}

// A real in a 10-character field with the fewest decimals (one at least)
// that read back the stored 32-bit value, as readers parse these free-format
// values; a value no F10 field holds exactly is written in exponent form with
// all nine digits a float needs.
std::string exact_real(float v) {
    if (!std::isfinite(v)) return IFmtWriteF(v, 10, 1);
    for (int d = 1; d <= 9; ++d) {
        const std::string text = IFmtWriteF(v, 10, d);
        if (text.find('*') != std::string::npos) break;
        float back = 0.0f;
        if (IFmtReadF(text, d, back) && back == v) return text;
    }
    return IFmtWriteE(v, 15, 8, 1);
}

// ------------------------------------------------------------ file strings

// What of a file string is its value.
enum class Taken {
    Word,   // the next word
    Rest,   // the rest of the string, cut to the field
    Units,  // the next word, its first four characters
    Note,   // everything after the keyword's four letters, the separator included
};

struct FileKeyword {
    std::string_view name;
    int field;  // the record's text: FSTEXT and IFSLEN, UNITS, FSNOTE
    Taken taken;
    int underscores;          // "_" read as blanks in this many first characters
    std::string_view absent;  // written when the record has no text; empty: nothing
};

// Read and written in this order. The reader's texts are at most 30
// characters, the note 500; GENERAL_CONSTANT and NOTE go out as they were
// read.
constexpr FileKeyword kFileKeywords[] = {
    {"ACQUISITION_DATE", kAcqDate, Taken::Word, 0, ""},
    {"ACQUISITION_TIME", kAcqTime, Taken::Word, 0, ""},
    {"CLIENT", kClient, Taken::Rest, 0, ""},
    {"COMPANY", kCompany, Taken::Rest, 0, ""},
    {"GENERAL_CONSTANT", kGeneralConstant, Taken::Rest, 0, ""},
    {"INSTRUMENT", kInstrument, Taken::Rest, kInstrumentUnderscores, ""},
    {"JOB_ID", kJobId, Taken::Rest, kEvery, ""},
    {"OBSERVER", kObserver, Taken::Rest, 0, ""},
    {"PROCESSING_DATE", kProcDate, Taken::Word, 0, ""},
    {"PROCESSING_TIME", kProcTime, Taken::Word, 0, ""},
    {"TRACE_SORT", kTraceSort, Taken::Word, 0, "AS_ACQUIRED"},
    {"UNITS", kUnits, Taken::Units, 0, ""},
    {"NOTE", kNote, Taken::Note, 0, ""},
};

// The next word of s(1..n) from position p, blank when none is left.
std::string next_word(const std::string& s, int n, int& p) {
    std::string word;
    NXTWRD(s, n, p, word, kWordChars);
    return word;
}

// The string s(1..n) of the keyword k, its values from position p, into the
// record.
void read_file_string(const FileKeyword& k, const std::string& s, int n, int p, SHOTREC& sr) {
    switch (k.taken) {
        case Taken::Word:
        case Taken::Rest: {
            store_text(sr, k.field,
                       k.taken == Taken::Word
                           ? next_word(s, n, p)
                           : rest_of(s, n, p, static_cast<int>(tv::kFsTextChars)));
            std::string& t = sr.FSTEXT[static_cast<std::size_t>(k.field)];
            if (k.underscores > 0)
                RPLCHR(t, std::min<int>(k.underscores, static_cast<int>(t.size())), '_', ' ');
            return;
        }
        case Taken::Units: {
            const std::string word = trimmed(next_word(s, n, p));
            if (word.empty()) return;
            sr.UNITS = trimmed(word.substr(0, tv::kSrUnitsChars));
            sr.IFSLEN[kUnits] = std::min<int>(static_cast<int>(word.size()), tv::kSrUnitsChars);
            return;
        }
        case Taken::Note: {
            // Its length is that of the text without trailing blanks, as for
            // every text of the record.
            if (n < 5) return;
            const std::string note = trimmed(s.substr(
                4, std::min<std::size_t>(static_cast<std::size_t>(n - 4), tv::kFsNoteChars)));
            if (note.empty()) return;
            sr.FSNOTE = note;
            sr.IFSLEN[kNote] = static_cast<int>(note.size());
            return;
        }
    }
}

// The string of the keyword k for the record, when it has one.
void write_file_string(const FileKeyword& k, const SHOTREC& sr, std::vector<std::string>& out) {
    switch (k.taken) {
        case Taken::Word:
        case Taken::Rest: {
            const std::size_t field = static_cast<std::size_t>(k.field);
            const int n = sr.IFSLEN[field];
            if (n > 0)
                add(out, Keyword(k.name).text(stored(sr.FSTEXT[field], n, tv::kFsTextChars)));
            else if (!k.absent.empty())
                add(out, Keyword(k.name).text(k.absent));
            return;
        }
        case Taken::Units: {
            // The unit of the positions in the standard's words; a unit text
            // the record kept from its file that names neither goes out as it
            // is.
            std::string units =
                stored(sr.UNITS, static_cast<int>(tv::kSrUnitsChars), tv::kSrUnitsChars);
            CHR_CHK(units, static_cast<int>(units.size()));
            switch (tv::record_length_unit(sr)) {
                case tv::RecordLengthUnit::metres:
                    units = kUnitsMetres;
                    break;
                case tv::RecordLengthUnit::feet:
                    units = kUnitsFeet;
                    break;
                case tv::RecordLengthUnit::unknown:
                    break;
            }
            if (INDSTR(units, static_cast<int>(units.size())) > 0)
                add(out, Keyword(k.name).text(units));
            return;
        }
        case Taken::Note: {
            // The note keeps the separator that followed its keyword when read.
            const int n = sr.IFSLEN[kNote];
            if (n <= 0) return;
            const std::string note = stored(sr.FSNOTE, n, tv::kFsNoteChars);
            if (note.front() == ' ')
                add(out, Keyword(std::string(k.name) + note));
            else
                add(out, Keyword(k.name).text(note));
            return;
        }
    }
}

// ----------------------------------------------------------- trace strings

// One trace string being read: its values, the record and trace i, and what
// the reader keeps of the trace.
struct Reading {
    Values& v;
    SHOTREC& sr;
    int i;          // the trace, 1..NTRACE
    std::size_t t;  // i - 1
    float& first_break;
    bool& receiver_location;
};

// What the writer writes trace t from.
struct Writing {
    const SHOTREC& sr;
    std::size_t t;      // its values' place in sr's per-trace arrays
    bool remove_delay;  // the delay goes out as 0
    float descale;      // the descaling factor as written, 0: none
    std::size_t place;  // the trace's place in its record, 0-based
};

// The trace strings the writer writes, in the order it writes them: the
// order of kTraceKeywords but for the receiver station before the receiver
// location, the trace type before the static corrections and the first
// break last, the order every file the program wrote has. A written row's
// place; its row among trace_string_rows is the place - 1. A keyword the
// writer is to write gets its member here where its string goes and its row
// in kTraceKeywords where it is matched when read; nothing is renumbered.
enum class Place : int {
    kNone,  // read, never written
    kAliasFilter,
    kAmplitudeRecovery,
    kBandRejectFilter,
    kCdpNumber,
    kCdpTrace,
    kChannelNumber,
    kDatum,
    kDelay,
    kDescalingFactor,
    kDigitalBandRejectFilter,
    kDigitalHighCutFilter,
    kDigitalLowCutFilter,
    kEndOfGroup,
    kFixedGain,
    kHighCutFilter,
    kLineId,
    kLowCutFilter,
    kNotchFrequency,
    kPolarity,
    kReceiverStation,
    kReceiverLocation,
    kSampleInterval,
    kShotSequenceNumber,
    kSkew,
    kShotSequence,
    kSourceLocation,
    kSourceStation,
    kStack,
    kTraceType,
    kStaticCorrection,
    kFirstBreak,
    kEnd  // after the last
};
constexpr std::size_t kWrittenRows = static_cast<std::size_t>(Place::kEnd) - 1;
// The row of the writer's trace strings of a place.
constexpr int row_of(Place p) {
    return static_cast<int>(p) - 1;
}

struct TraceKeyword {
    std::string_view name;     // read: the words that begin with it
    std::string_view written;  // the keyword as written; empty: never written
    Place place;               // its place among a trace's strings as written
    void (*read)(Reading&);
    bool (*when)(const Writing&);  // the trace gets the string
    void (*values)(const Writing&, Keyword&);
};

// Reals into the trace's entries of the arrays, one after the other.
void reals(Reading& r, std::initializer_list<std::vector<float>*> arrays) {
    for (std::vector<float>* a : arrays)
        if (!r.v.real(*a, r.i)) return;
}
// A real into the trace's entry of a 32-bit integer array.
void truncated_into(Reading& r, std::vector<int>& a) {
    float x = 0.0f;
    if (r.v.real(x)) a[r.t] = truncated<int>(x);
}
// A filter frequency with its slope, the frequency also as a 16-bit integer.
void filter(Reading& r, std::vector<float>& freq, std::vector<float>& slope,
            std::vector<std::int16_t>* whole) {
    if (!r.v.real(freq, r.i)) return;
    if (whole) (*whole)[r.t] = rounded<std::int16_t>(freq[r.t]);
    r.v.real(slope, r.i);
}
void first_break_of(Reading& r) {
    float x = 0.0f;
    if (r.v.real(x)) r.first_break = x;
}
void nothing(Reading&) {}

// A frequency and, when slope_too, its slope.
void filter(Keyword& k, float freq, float slope, bool slope_too) {
    k.f101(freq);
    if (slope_too) k.f101(slope);
}
// A high-cut or low-cut filter: its 16-bit frequency when it has one, else
// the frequency and, when set, the slope.
void cut_filter(Keyword& k, std::int16_t whole, float freq, float slope) {
    if (whole != 0)
        k.i6(whole);
    else
        filter(k, freq, slope, slope != 0.0f);
}
bool always(const Writing&) {
    return true;
}

// AMPLITUDE_RECOVERY's words and the record's codes: a word is read by the
// first row it begins with (any other is 0); a code without a word is
// written NONE.
struct Recovery {
    std::string_view word;
    int code;
};
constexpr Recovery kRecoveries[] = {{"NONE", 1}, {"AGC", 3}, {"SPHERICAL", 2}};

// Tested in this order when read. A trace's strings are written in the order
// of their places (Place).
constexpr TraceKeyword kTraceKeywords[] = {
    {"ALIAS_FILTER", "ALIAS_FILTER", Place::kAliasFilter,
     [](Reading& r) {
         reals(r, {&r.sr.ALIASFREQ, &r.sr.ALIASSLOPE});
     },
     [](const Writing& w) { return w.sr.ALIASFREQ[w.t] != 0.0f; },
     [](const Writing& w, Keyword& k) {
         filter(k, w.sr.ALIASFREQ[w.t], w.sr.ALIASSLOPE[w.t], w.sr.ALIASSLOPE[w.t] != 0.0f);
     }},
    {"AMPLITUDE_RECOVERY", "AMPLITUDE_RECOVERY", Place::kAmplitudeRecovery,
     [](Reading& r) {
         const std::string_view w = r.v.word();
         int code = 0;
         for (const Recovery& c : kRecoveries)
             if (code == 0 && field_begins(w, c.word)) code = c.code;
         r.sr.IAMPREC[r.t] = code;
     },
     [](const Writing& w) { return w.sr.IAMPREC[w.t] > 0; },
     [](const Writing& w, Keyword& k) {
         std::string_view word = kRecoveries[0].word;
         for (const Recovery& c : kRecoveries)
             if (c.code == w.sr.IAMPREC[w.t]) word = c.word;
         k.text(word);
     }},
    {"BAND_REJECT_FILTER", "BAND_REJECT_FILTER", Place::kBandRejectFilter,
     [](Reading& r) {
         reals(r, {&r.sr.BANDREJ1, &r.sr.BANDREJ2, &r.sr.BANDREJ3, &r.sr.BANDREJ4});
     },
     [](const Writing& w) { return w.sr.BANDREJ1[w.t] > 0.0f; },
     [](const Writing& w, Keyword& k) {
         filter(k, w.sr.BANDREJ1[w.t], w.sr.BANDREJ2[w.t], w.sr.BANDREJ2[w.t] > 0.0f);
     }},
    {"CDP_NUMBER", "CDP_NUMBER", Place::kCdpNumber, [](Reading& r) { truncated_into(r, r.sr.ICDPNUM); },
     [](const Writing& w) { return w.sr.ICDPNUM[w.t] > 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.ICDPNUM[w.t]); }},
    {"CDP_TRACE", "CDP_TRACE", Place::kCdpTrace, [](Reading& r) { truncated_into(r, r.sr.ICDPTRACE); },
     [](const Writing& w) { return w.sr.ICDPTRACE[w.t] > 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.ICDPTRACE[w.t]); }},
    // A trace without a stored channel number gets its place in the record.
    {"CHANNEL_NUMBER", "CHANNEL_NUMBER", Place::kChannelNumber, [](Reading& r) { truncated_into(r, r.sr.ICHANNEL); },
     always,
     [](const Writing& w, Keyword& k) {
         k.i6(w.sr.ICHANNEL[w.t] > 0 ? w.sr.ICHANNEL[w.t] : static_cast<int>(w.place + 1));
     }},
    {"CHECKSUM", "", Place::kNone,
     [](Reading& r) {
         float x = 0.0f;
         r.v.real(x);
     },
     nullptr, nullptr},
    {"DATUM", "DATUM", Place::kDatum, [](Reading& r) { r.v.real(r.sr.DATUM, r.i); },
     [](const Writing& w) { return w.sr.DATUM[w.t] > 0.0f; },
     [](const Writing& w, Keyword& k) { k.f101(w.sr.DATUM[w.t]); }},
    // Seconds in the file, milliseconds in the record.
    {"DELAY", "DELAY", Place::kDelay,
     [](Reading& r) {
         float x = 0.0f;
         if (r.v.real(x)) r.sr.DELAY = 1000.0f * x;
     },
     always,
     [](const Writing& w, Keyword& k) {
         if (w.remove_delay)
             k.f(0.0f, 10, 5);
         else
             k.f(w.sr.DELAY * 0.001f, 12, 7);
     }},
    // The descaling factor turns the samples written into the record's
    // amplitudes; written with the digits that read it back exactly (F10.1
    // would make a recorder's 1.7E-4 a 0.0, and a reader would scale every
    // sample to zero).
    {"DESCALING_FACTOR", "DESCALING_FACTOR", Place::kDescalingFactor, [](Reading& r) { r.v.real(r.sr.DESCALE, r.i); },
     [](const Writing& w) { return w.descale > 0.0f; },
     [](const Writing& w, Keyword& k) { k.text(exact_real(w.descale)); }},
    {"DIGITAL_BAND_REJECT_FILTER", "DIGITAL_BAND_REJECT_FILTER", Place::kDigitalBandRejectFilter,
     [](Reading& r) {
         reals(r, {&r.sr.DBANDREJ1, &r.sr.DBANDREJ2, &r.sr.DBANDREJ3, &r.sr.DBANDREJ4});
     },
     [](const Writing& w) { return w.sr.DBANDREJ1[w.t] > 0.0f; },
     [](const Writing& w, Keyword& k) {
         filter(k, w.sr.DBANDREJ1[w.t], w.sr.DBANDREJ2[w.t], w.sr.DBANDREJ2[w.t] > 0.0f);
     }},
    {"DIGITAL_HIGH_CUT_FILTER", "DIGITAL_HIGH_CUT_FILTER", Place::kDigitalHighCutFilter,
     [](Reading& r) { filter(r, r.sr.DHICUTFREQ, r.sr.DHICUTSLOPE, nullptr); },
     [](const Writing& w) { return w.sr.DHICUTFREQ[w.t] != 0.0f; },
     [](const Writing& w, Keyword& k) {
         filter(k, w.sr.DHICUTFREQ[w.t], w.sr.DHICUTSLOPE[w.t], w.sr.DHICUTSLOPE[w.t] != 0.0f);
     }},
    {"DIGITAL_LOW_CUT_FILTER", "DIGITAL_LOW_CUT_FILTER", Place::kDigitalLowCutFilter,
     [](Reading& r) { filter(r, r.sr.DLOCUTFREQ, r.sr.DLOCUTSLOPE, nullptr); },
     [](const Writing& w) { return w.sr.DLOCUTFREQ[w.t] != 0.0f; },
     [](const Writing& w, Keyword& k) {
         filter(k, w.sr.DLOCUTFREQ[w.t], w.sr.DLOCUTSLOPE[w.t], w.sr.DLOCUTSLOPE[w.t] != 0.0f);
     }},
    {"END_OF_GROUP", "END_OF_GROUP", Place::kEndOfGroup,
     [](Reading& r) {
         float x = 0.0f;
         if (r.v.real(x)) r.sr.IENDGROUP[r.t] = truncated<int>(x) != 0 ? 1 : 0;
     },
     [](const Writing& w) { return w.sr.IENDGROUP[w.t] != 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.IENDGROUP[w.t]); }},
    {"FIXED_GAIN", "FIXED_GAIN", Place::kFixedGain, [](Reading& r) { truncated_into(r, r.sr.IFXGAIN); },
     [](const Writing& w) { return w.sr.IFXGAIN[w.t] != 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.IFXGAIN[w.t]); }},
    {"HIGH_CUT_FILTER", "HIGH_CUT_FILTER", Place::kHighCutFilter,
     [](Reading& r) { filter(r, r.sr.HICUTFREQ, r.sr.HICUTSLOPE, &r.sr.IHICUT); },
     [](const Writing& w) { return w.sr.IHICUT[w.t] != 0 || w.sr.HICUTFREQ[w.t] != 0.0f; },
     [](const Writing& w, Keyword& k) {
         cut_filter(k, w.sr.IHICUT[w.t], w.sr.HICUTFREQ[w.t], w.sr.HICUTSLOPE[w.t]);
     }},
    {"LINE_ID", "LINE_ID", Place::kLineId,
     [](Reading& r) {
         float x = 0.0f;
         if (r.v.real(x, Bad::Ignored)) r.sr.ILINEID[r.t] = rounded<int>(x);
     },
     [](const Writing& w) { return w.sr.ILINEID[w.t] > 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.ILINEID[w.t]); }},
    {"LOW_CUT_FILTER", "LOW_CUT_FILTER", Place::kLowCutFilter,
     [](Reading& r) { filter(r, r.sr.LOCUTFREQ, r.sr.LOCUTSLOPE, &r.sr.ILOCUT); },
     [](const Writing& w) { return w.sr.ILOCUT[w.t] != 0 || w.sr.LOCUTFREQ[w.t] != 0.0f; },
     [](const Writing& w, Keyword& k) {
         cut_filter(k, w.sr.ILOCUT[w.t], w.sr.LOCUTFREQ[w.t], w.sr.LOCUTSLOPE[w.t]);
     }},
    {"NOTCH_FREQ", "NOTCH_FREQUENCY", Place::kNotchFrequency,
     [](Reading& r) {
         if (r.v.real(r.sr.NOTCHFREQ, r.i))
             r.sr.INOTCH[r.t] = rounded<std::int16_t>(r.sr.NOTCHFREQ[r.t]);
     },
     [](const Writing& w) { return w.sr.INOTCH[w.t] != 0 || w.sr.NOTCHFREQ[w.t] != 0.0f; },
     [](const Writing& w, Keyword& k) {
         if (w.sr.INOTCH[w.t] != 0)
             k.i6(w.sr.INOTCH[w.t]);
         else
             k.f101(w.sr.NOTCHFREQ[w.t]);
     }},
    // -1 when the value's whole part is negative; a missing value is no polarity.
    {"POLARITY", "POLARITY", Place::kPolarity,
     [](Reading& r) {
         float x = 0.0f;
         if (r.v.real(x)) r.sr.IPOLARITY[r.t] = !(std::fabs(x) < 1.0e10f) ? 0 : x <= -1.0f ? -1 : 1;
     },
     [](const Writing& w) { return w.sr.IPOLARITY[w.t] == 1 || w.sr.IPOLARITY[w.t] == -1; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.IPOLARITY[w.t]); }},
    {"RAW_RECORD ", "", Place::kNone,
     [](Reading& r) {
         int shot = 0;
         if (r.v.integer(shot, Bad::Ignored)) r.sr.ISHOT = shot;
     },
     nullptr, nullptr},
    {"RECEIVER ", "", Place::kNone,
     [](Reading& r) {
         r.v.word();
         r.v.word();
     },
     nullptr, nullptr},
    {"RECEIVER_GEOM", "", Place::kNone, nothing, nullptr, nullptr},
    // The offset from the record's shot position as it stands when the string
    // is read (SOURCE_LOCATION mends the first trace's).
    {"RECEIVER_LOCATION", "RECEIVER_LOCATION", Place::kReceiverLocation,
     [](Reading& r) {
         float x = 0.0f;
         if (!r.v.real(x, Bad::Fatal)) return;
         r.sr.GEOLOC[r.t] = x;
         r.sr.GOFF[r.t] = x - r.sr.SHOTX;
         r.receiver_location = true;
         if (r.v.real(r.sr.GEOLOCY, r.i, Bad::Fatal)) r.v.real(r.sr.GEOELE, r.i, Bad::Fatal);
     },
     always,
     [](const Writing& w, Keyword& k) {
         k.text(exact_real(w.sr.GEOLOC[w.t]))
             .text(exact_real(w.sr.GEOLOCY[w.t]))
             .text(exact_real(w.sr.GEOELE[w.t]));
     }},
    {"RECEIVER_SPEC", "", Place::kNone, nothing, nullptr, nullptr},
    {"RECEIVER_STATION", "RECEIVER_STATION_NUMBER", Place::kReceiverStation,
     [](Reading& r) { r.v.integer(r.sr.IRCVSTATION[r.t]); },
     [](const Writing& w) { return w.sr.IRCVSTATION[w.t] != 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.IRCVSTATION[w.t]); }},
    {"SAMPLE_INTERVAL", "SAMPLE_INTERVAL", Place::kSampleInterval,
     [](Reading& r) {
         float x = 0.0f;
         if (r.v.real(x, Bad::Fatal)) r.sr.DT = 1000.0f * x;
     },
     always, [](const Writing& w, Keyword& k) { k.f(w.sr.DT / 1000.0f, 12, 7); }},
    {"SHOT_SEQUENCE_NUMBER", "SHOT_SEQUENCE_NUMBER", Place::kShotSequenceNumber,
     [](Reading& r) { r.v.integer(r.sr.ISHOT); }, [](const Writing& w) { return w.sr.ISHOT > 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.ISHOT); }},
    // The pick's time from the record's start of time, whatever the shift
    // that removes the delay.
    {"FIRST_BREAK_(SECONDS)", "FIRST_BREAK_(SECONDS)", Place::kFirstBreak, first_break_of,
     [](const Writing& w) { return w.sr.IBPICK[w.t] > 0; },
     [](const Writing& w, Keyword& k) {
         k.f((static_cast<float>(w.sr.IBPICK[w.t]) * w.sr.DT + w.sr.DELAY) / 1000.0f, 12, 7);
     }},
    {"FIRST_BREAK", "", Place::kNone, first_break_of, nullptr, nullptr},
    {"SKEW ", "SKEW", Place::kSkew, [](Reading& r) { r.v.real(r.sr.SKEW, r.i); },
     [](const Writing& w) { return w.sr.SKEW[w.t] != 0.0f; },
     [](const Writing& w, Keyword& k) { k.f(w.sr.SKEW[w.t], 10, 5); }},
    {"SHOT_SEQUENCE", "SHOT_SEQUENCE", Place::kShotSequence, [](Reading& r) { r.v.integer(r.sr.ISHOTSEQ[r.t]); },
     [](const Writing& w) { return w.sr.ISHOTSEQ[w.t] != 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.ISHOTSEQ[w.t]); }},
    // The trace's source, and the record's shot position and elevation, which
    // the writer writes with every trace: those of the last trace read. The
    // first trace's offset follows the shot. The fourth value written is
    // always 0.
    {"SOURCE_LOCATION", "SOURCE_LOCATION", Place::kSourceLocation,
     [](Reading& r) {
         float x = 0.0f;
         if (!r.v.real(x, Bad::Fatal)) return;
         r.sr.SHOTLOCX[r.t] = x;
         r.sr.SHOTX = x;
         r.sr.GOFF[0] = r.sr.GEOLOC[0] - x;
         if (!r.v.real(x, Bad::Fatal)) return;
         r.sr.SHOTLOCY[r.t] = x;
         r.sr.SHOTY = x;
         if (r.v.real(r.sr.SHOTLOCZ, r.i, Bad::Fatal)) r.sr.SHOTELEV = r.sr.SHOTLOCZ[r.t];
     },
     always,
     [](const Writing& w, Keyword& k) {
         k.text(exact_real(w.sr.SHOTLOCX[w.t]))
             .text(exact_real(w.sr.SHOTLOCY[w.t]))
             .text(exact_real(w.sr.SHOTELEV))
             .f(0.0f, 10, 5);
     }},
    {"SOURCE_STATION", "SOURCE_STATION_NUMBER", Place::kSourceStation,
     [](Reading& r) { r.v.integer(r.sr.ISRCSTATION[r.t]); },
     [](const Writing& w) { return w.sr.ISRCSTATION[w.t] != 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.ISRCSTATION[w.t]); }},
    {"SOURCE ", "", Place::kNone,
     [](Reading& r) {
         std::string source = r.v.rest(static_cast<int>(tv::kSourceTextChars));
         RPLCHR(source, static_cast<int>(source.size()), '_', ' ');
         r.sr.SOURCETEXT[r.t] = trimmed(source);
     },
     nullptr, nullptr},
    {"STACK", "STACK", Place::kStack,
     [](Reading& r) {
         float x = 0.0f;
         if (r.v.real(x)) r.sr.IVSTACK[r.t] = rounded<int>(x);
     },
     [](const Writing& w) { return w.sr.IVSTACK[w.t] != 0; },
     [](const Writing& w, Keyword& k) { k.i6(w.sr.IVSTACK[w.t]); }},
    {"STATIC_CORREC", "STATIC_CORRECTION", Place::kStaticCorrection,
     [](Reading& r) {
         reals(r, {&r.sr.SRCSTATIC, &r.sr.RCVSTATIC, &r.sr.TOTSTATIC});
     },
     [](const Writing& w) {
         return w.sr.SRCSTATIC[w.t] != 0.0f || w.sr.RCVSTATIC[w.t] != 0.0f ||
                w.sr.TOTSTATIC[w.t] != 0.0f;
     },
     [](const Writing& w, Keyword& k) {
         k.f(w.sr.SRCSTATIC[w.t], 12, 7)
             .f(w.sr.RCVSTATIC[w.t], 12, 7)
             .f(w.sr.TOTSTATIC[w.t], 12, 7);
     }},
    // DEAD, which the writer writes for a dead trace, marks the trace dead
    // and leaves the record's radar flag, which is not this trace's to decide.
    {"TRACE_TYPE", "TRACE_TYPE", Place::kTraceType,
     [](Reading& r) {
         const std::string w = trimmed(r.v.word());
         if (w == kDead)
             r.sr.LDEADTR[r.t] = true;
         else
             r.sr.LRADAR = IFNDPT(w, static_cast<int>(w.size()), kRadar, 5) > 0;
         r.sr.TRACETYPE[r.t] = w.substr(0, tv::kTraceTypeChars);
     },
     always,
     [](const Writing& w, Keyword& k) {
         k.text(w.sr.LDEADTR[w.t] ? kDead : w.sr.LRADAR ? kRadarData : kSeismicData);
     }},
};

// The rows of the written keywords by their places: the row of place k + 1
// at k.
constexpr auto kWrittenOrder = [] {
    std::array<const TraceKeyword*, kWrittenRows> rows{};
    for (const TraceKeyword& k : kTraceKeywords)
        if (k.place != Place::kNone) rows[static_cast<std::size_t>(row_of(k.place))] = &k;
    return rows;
}();
static_assert(std::ranges::none_of(kWrittenOrder, [](const TraceKeyword* k) { return k == nullptr; }) &&
                  std::ranges::count_if(kTraceKeywords,
                                        [](const TraceKeyword& k) { return k.place != Place::kNone; }) ==
                      static_cast<std::ptrdiff_t>(kWrittenRows),
              "each place has one written keyword");
static_assert(std::ranges::all_of(kTraceKeywords,
                                  [](const TraceKeyword& k) {
                                      const bool written = k.place != Place::kNone;
                                      return k.read && written == !k.written.empty() &&
                                             written == (k.when && k.values);
                                  }),
              "a keyword is written when it has a place, a name and its writing");
static_assert(kWrittenOrder[row_of(Place::kFirstBreak)]->written == "FIRST_BREAK_(SECONDS)",
              "the read-only FIRST_BREAK is written as FIRST_BREAK_(SECONDS)");

// The rows of the trace keywords that begin with the character c, in table
// order: the only ones a word beginning with c can begin with.
const std::vector<std::uint8_t>& trace_rows_from(char c) {
    static const auto rows = [] {
        std::array<std::vector<std::uint8_t>, 256> out;
        static_assert(std::size(kTraceKeywords) <= 256);
        for (std::size_t k = 0; k < std::size(kTraceKeywords); ++k)
            out[static_cast<unsigned char>(kTraceKeywords[k].name[0])].push_back(static_cast<std::uint8_t>(k));
        return out;
    }();
    return rows[static_cast<unsigned char>(c)];
}

}  // namespace

namespace tv::seg2 {

int parse_file_string(std::string_view text, int n, SHOTREC& sr) {
    if (n < 1) return -1;
    const std::string s = field_of(text, n);
    int p = 1;
    std::string keyword;
    NXTWRD(s, n, p, keyword, kWordChars);
    for (std::size_t row = 0; row < std::size(kFileKeywords); ++row) {
        const FileKeyword& k = kFileKeywords[row];
        if (!begins(keyword, k.name)) continue;
        read_file_string(k, s, n, p, sr);
        return static_cast<int>(row);
    }
    return -1;
}

int parse_trace_string(SHOTREC& sr, std::string_view text, int i, int n, float& first_break,
                       bool& receiver_location, int& status) {
    status = 0;
    if (n < 1 || !sr.LARRAYS || i < 1 || i > static_cast<int>(sr.GEOLOC.size())) return -1;
    // A text shorter than n reads as blank-padded to n.
    thread_local std::string padded;
    std::string_view s = text.substr(0, static_cast<std::size_t>(n));
    if (s.size() < static_cast<std::size_t>(n)) {
        padded = field_of(text, n);
        s = padded;
    }
    int p = 1;
    const std::string_view keyword = word_at(s, n, p);
    Values v(s, n, p, keyword);
    Reading r{v, sr, i, static_cast<std::size_t>(i - 1), first_break, receiver_location};
    int row = -1;
    for (const std::uint8_t at : trace_rows_from(keyword.empty() ? ' ' : keyword[0])) {
        const TraceKeyword& k = kTraceKeywords[at];
        if (!field_begins(keyword, k.name)) continue;
        k.read(r);
        if (k.place != Place::kNone)
            row = row_of(k.place);
        else if (k.read == first_break_of)
            row = row_of(Place::kFirstBreak);
        break;
    }

    if (v.bad()) {
        if (v.fatal()) status = -1;
        return row;
    }
    if (sr.LRADAR && sr.DT < 1.0e-5f) sr.DT *= 1.0e6f;
    return row;
}

void file_string_rows(const SHOTREC& sr, std::vector<std::string>& out) {
    out.assign(std::size(kFileKeywords), std::string());
    std::vector<std::string> one;
    for (std::size_t row = 0; row < std::size(kFileKeywords); ++row) {
        one.clear();
        write_file_string(kFileKeywords[row], sr, one);
        if (!one.empty()) out[row] = std::move(one.front());
    }
}

void trace_string_rows(const SHOTREC& sr, std::size_t t, bool remove_delay, float descale,
                       std::vector<std::string>& out, std::size_t place) {
    out.assign(kWrittenOrder.size(), std::string());
    const Writing w{sr, t, remove_delay, descale, place == kSamePlace ? t : place};
    for (std::size_t row = 0; row < kWrittenOrder.size(); ++row) {
        const TraceKeyword* k = kWrittenOrder[row];
        if (!k->when(w)) continue;
        Keyword s(k->written);
        k->values(w, s);
        std::vector<std::string> one;
        add(one, s);
        out[row] = std::move(one.front());
    }
}

}  // namespace tv::seg2

void FDBPARSE(std::string_view text, int n, int& status, SHOTREC& sr) {
    status = 0;
    (void)tv::seg2::parse_file_string(text, n, sr);
}

void TDBPARSE(SHOTREC& sr, std::string_view text, int i, int n, float& first_break,
              bool& receiver_location, int& status) {
    (void)tv::seg2::parse_trace_string(sr, text, i, n, first_break, receiver_location, status);
}
