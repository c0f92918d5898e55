// The keyword strings of SEG-2 descriptor blocks: FDBPARSE for the file
// descriptor strings, TDBPARSE for those of a trace.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formats/seg2.h"
#include "formats/seg2_internal.h"
#include "formats/trace_file_ui.h"
#include "library/strings.h"
#include "library/text_conversion.h"

namespace {

using tv::seg2::trimmed;

constexpr int kWordChars = 30;              // a word of a descriptor string
constexpr int kInstrumentUnderscores = 14;  // INSTRUMENT: "_" become blanks this far

constexpr std::string_view kBadValue = "Error reading data: ";
constexpr std::string_view kFatalValue = "Fatal error reading data:: ";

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
std::string rest_of(const std::string& s, int n, int p, int width) {
    if (p > n) return {};
    return s.substr(static_cast<std::size_t>(p - 1),
                    static_cast<std::size_t>(std::min(n - p + 1, width)));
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

// The values of one trace string, word after word.
class Values {
  public:
    Values(const std::string& s, int n, int p, const std::string& keyword)
        : s_(s), n_(n), p_(p), keyword_(keyword) {}

    // Next word, blank when none is left.
    const std::string& word() {
        NXTWRD(s_, n_, p_, word_, kWordChars);
        return word_;
    }
    // Next word as a real (blank reads 0, "*" 1.0e20); false for a bad value,
    // after its message unless the keyword ignores it silently.
    bool real(float& v, Bad bad = Bad::Message) {
        word();
        if (!LBADREAL(word_, v)) return true;
        report(bad);
        return false;
    }
    bool real(std::vector<float>& a, int i, Bad bad = Bad::Message) { return real(a[i - 1], bad); }
    // Next word as an integer; "*" (missing) reads 0.
    bool integer(int& v, Bad bad = Bad::Message) {
        word();
        int x = 0;
        if (LBADINT(word_, x)) {
            report(bad);
            return false;
        }
        v = word_.find('*') != std::string::npos ? 0 : x;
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
        std::string w = word_;
        w.resize(kWordChars, ' ');
        std::string text(bad == Bad::Fatal ? kFatalValue : kBadValue);
        text.append("\"").append(trimmed(keyword_)).append("\": \"").append(w).append("\"");
        tv::trace_file_message(text);
    }

    const std::string& s_;
    int n_;
    int p_;
    const std::string& keyword_;
    std::string word_;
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

}  // namespace

void FDBPARSE(std::string_view text, int n, int& status, SHOTREC& sr) {
    status = 0;
    if (n < 1) return;
    const std::string s = field_of(text, n);
    int p = 1;
    std::string keyword;
    NXTWRD(s, n, p, keyword, kWordChars);

    auto next_word = [&] {
        std::string w;
        NXTWRD(s, n, p, w, kWordChars);
        return w;
    };
    auto rest = [&] { return rest_of(s, n, p, static_cast<int>(tv::kFsTextChars)); };

    struct Entry {
        std::string_view keyword;
        int field;
        bool whole_rest;  // the rest of the string, else the next word
    };
    static constexpr Entry kTexts[] = {
        {"ACQUISITION_DATE", kAcqDate, false},
        {"ACQUISITION_TIME", kAcqTime, false},
        {"CLIENT", kClient, true},
        {"COMPANY", kCompany, true},
        {"GENERAL_CONSTANT", kGeneralConstant, true},
        {"INSTRUMENT", kInstrument, true},
        {"JOB_ID", kJobId, true},
        {"OBSERVER", kObserver, true},
        {"PROCESSING_DATE", kProcDate, false},
        {"PROCESSING_TIME", kProcTime, false},
        {"TRACE_SORT", kTraceSort, false},
    };
    for (const Entry& e : kTexts) {
        if (!begins(keyword, e.keyword)) continue;
        store_text(sr, e.field, e.whole_rest ? rest() : next_word());
        std::string& t = sr.FSTEXT[e.field];
        if (e.field == kInstrument)
            RPLCHR(t, std::min<int>(kInstrumentUnderscores, static_cast<int>(t.size())), '_', ' ');
        if (e.field == kJobId) RPLCHR(t, static_cast<int>(t.size()), '_', ' ');
        return;
    }
    if (begins(keyword, "UNITS")) {
        const std::string word = trimmed(next_word());
        if (word.empty()) return;
        sr.UNITS = trimmed(word.substr(0, tv::kSrUnitsChars));
        sr.IFSLEN[kUnits] = std::min<int>(static_cast<int>(word.size()), tv::kSrUnitsChars);
        return;
    }
    if (begins(keyword, "NOTE")) {
        // Everything after the four letters, the separator included, cut to
        // the field; its length is that of the text without trailing blanks,
        // as for every text of the record.
        if (n < 5) return;
        const std::string note = trimmed(
            s.substr(4, std::min<std::size_t>(static_cast<std::size_t>(n - 4), tv::kFsNoteChars)));
        if (note.empty()) return;
        sr.FSNOTE = note;
        sr.IFSLEN[kNote] = static_cast<int>(note.size());
    }
}

void TDBPARSE(SHOTREC& sr, std::string_view text, int i, int n, float& first_break,
              bool& receiver_location, int& status) {
    status = 0;
    if (n < 1 || !sr.LARRAYS || i < 1 || i > static_cast<int>(sr.GEOLOC.size())) return;
    const std::string s = field_of(text, n);
    int p = 1;
    std::string keyword;
    NXTWRD(s, n, p, keyword, kWordChars);
    const std::string saved = keyword;  // for the messages
    Values v(s, n, p, saved);
    const std::size_t t = static_cast<std::size_t>(i - 1);
    float x = 0.0f;

    auto reals = [&](std::initializer_list<std::vector<float>*> arrays) {
        for (std::vector<float>* a : arrays)
            if (!v.real(*a, i)) return;
    };
    // A filter frequency with its slope, the frequency also as a 16-bit integer.
    auto filter = [&](std::vector<float>& freq, std::vector<float>& slope,
                      std::vector<std::int16_t>* whole) {
        if (!v.real(freq, i)) return;
        if (whole) (*whole)[t] = rounded<std::int16_t>(freq[t]);
        v.real(slope, i);
    };

    if (begins(keyword, "ALIAS_FILTER")) {
        reals({&sr.ALIASFREQ, &sr.ALIASSLOPE});
    } else if (begins(keyword, "AMPLITUDE_RECOVERY")) {
        const std::string& w = v.word();
        sr.IAMPREC[t] = begins(w, "NONE")        ? 1
                        : begins(w, "AGC")       ? 3
                        : begins(w, "SPHERICAL") ? 2
                                                 : 0;
    } else if (begins(keyword, "BAND_REJECT_FILTER")) {
        reals({&sr.BANDREJ1, &sr.BANDREJ2, &sr.BANDREJ3, &sr.BANDREJ4});
    } else if (begins(keyword, "CDP_NUMBER")) {
        if (v.real(x)) sr.ICDPNUM[t] = truncated<int>(x);
    } else if (begins(keyword, "CDP_TRACE")) {
        if (v.real(x)) sr.ICDPTRACE[t] = truncated<int>(x);
    } else if (begins(keyword, "CHANNEL_NUMBER")) {
        if (v.real(x)) sr.ICHANNEL[t] = truncated<int>(x);
    } else if (begins(keyword, "CHECKSUM")) {
        v.real(x);
    } else if (begins(keyword, "DATUM")) {
        v.real(sr.DATUM, i);
    } else if (begins(keyword, "DELAY")) {
        if (v.real(x)) sr.DELAY = 1000.0f * x;
    } else if (begins(keyword, "DESCALING_FACTOR")) {
        v.real(sr.DESCALE, i);
    } else if (begins(keyword, "DIGITAL_BAND_REJECT_FILTER")) {
        reals({&sr.DBANDREJ1, &sr.DBANDREJ2, &sr.DBANDREJ3, &sr.DBANDREJ4});
    } else if (begins(keyword, "DIGITAL_HIGH_CUT_FILTER")) {
        filter(sr.DHICUTFREQ, sr.DHICUTSLOPE, nullptr);
    } else if (begins(keyword, "DIGITAL_LOW_CUT_FILTER")) {
        filter(sr.DLOCUTFREQ, sr.DLOCUTSLOPE, nullptr);
    } else if (begins(keyword, "END_OF_GROUP")) {
        if (v.real(x)) sr.IENDGROUP[t] = truncated<int>(x) != 0 ? 1 : 0;
    } else if (begins(keyword, "FIXED_GAIN")) {
        if (v.real(x)) sr.IFXGAIN[t] = truncated<int>(x);
    } else if (begins(keyword, "HIGH_CUT_FILTER")) {
        filter(sr.HICUTFREQ, sr.HICUTSLOPE, &sr.IHICUT);
    } else if (begins(keyword, "LINE_ID")) {
        if (v.real(x, Bad::Ignored)) sr.ILINEID[t] = rounded<int>(x);
    } else if (begins(keyword, "LOW_CUT_FILTER")) {
        filter(sr.LOCUTFREQ, sr.LOCUTSLOPE, &sr.ILOCUT);
    } else if (begins(keyword, "NOTCH_FREQ")) {
        if (v.real(sr.NOTCHFREQ, i)) sr.INOTCH[t] = rounded<std::int16_t>(sr.NOTCHFREQ[t]);
    } else if (begins(keyword, "POLARITY")) {
        // -1 when the value's whole part is negative; a missing value is no polarity.
        if (v.real(x)) sr.IPOLARITY[t] = !(std::fabs(x) < 1.0e10f) ? 0 : x <= -1.0f ? -1 : 1;
    } else if (begins(keyword, "RAW_RECORD ")) {
        int shot = 0;
        if (v.integer(shot, Bad::Ignored)) sr.ISHOT = shot;
    } else if (begins(keyword, "RECEIVER ")) {
        v.word();
        v.word();
    } else if (begins(keyword, "RECEIVER_GEOM")) {
    } else if (begins(keyword, "RECEIVER_LOCATION")) {
        if (v.real(x, Bad::Fatal)) {
            sr.GEOLOC[t] = x;
            sr.GOFF[t] = x - sr.SHOTX;
            receiver_location = true;
            if (v.real(sr.GEOLOCY, i, Bad::Fatal)) v.real(sr.GEOELE, i, Bad::Fatal);
        }
    } else if (begins(keyword, "RECEIVER_SPEC")) {
    } else if (begins(keyword, "RECEIVER_STATION")) {
        v.integer(sr.IRCVSTATION[t]);
    } else if (begins(keyword, "SAMPLE_INTERVAL")) {
        if (v.real(x, Bad::Fatal)) sr.DT = 1000.0f * x;
    } else if (begins(keyword, "SHOT_SEQUENCE_NUMBER")) {
        v.integer(sr.ISHOT);
    } else if (begins(keyword, "FIRST_BREAK_(SECONDS)") || begins(keyword, "FIRST_BREAK")) {
        if (v.real(x)) first_break = x;
    } else if (begins(keyword, "SKEW ")) {
        v.real(sr.SKEW, i);
    } else if (begins(keyword, "SHOT_SEQUENCE")) {
        v.integer(sr.ISHOTSEQ[t]);
    } else if (begins(keyword, "SOURCE_LOCATION")) {
        if (v.real(x, Bad::Fatal)) {
            sr.SHOTLOCX[t] = x;
            sr.SHOTX = x;
            sr.GOFF[0] = sr.GEOLOC[0] - x;
            if (v.real(x, Bad::Fatal)) {
                sr.SHOTLOCY[t] = x;
                sr.SHOTY = x;
                v.real(sr.SHOTLOCZ, i, Bad::Fatal);
            }
        }
    } else if (begins(keyword, "SOURCE_STATION")) {
        v.integer(sr.ISRCSTATION[t]);
    } else if (begins(keyword, "SOURCE ")) {
        std::string source = v.rest(static_cast<int>(tv::kSourceTextChars));
        RPLCHR(source, static_cast<int>(source.size()), '_', ' ');
        sr.SOURCETEXT[t] = trimmed(source);
    } else if (begins(keyword, "STACK")) {
        if (v.real(x)) sr.IVSTACK[t] = rounded<int>(x);
    } else if (begins(keyword, "STATIC_CORREC")) {
        reals({&sr.SRCSTATIC, &sr.RCVSTATIC, &sr.TOTSTATIC});
    } else if (begins(keyword, "TRACE_TYPE")) {
        const std::string w = trimmed(v.word());
        if (w == "DEAD") {
            // What the writer writes for a dead trace: the trace is dead, and
            // the record's radar flag is not this trace's to decide.
            sr.LDEADTR[t] = true;
        } else {
            sr.LRADAR = IFNDPT(w, static_cast<int>(w.size()), "RADAR", 5) > 0;
        }
        sr.TRACETYPE[t] = w.substr(0, tv::kTraceTypeChars);
    }

    if (v.bad()) {
        if (v.fatal()) status = -1;
        return;
    }
    if (sr.LRADAR && sr.DT < 1.0e-5f) sr.DT *= 1.0e6f;
}
