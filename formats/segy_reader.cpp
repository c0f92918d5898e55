// The SEG-Y reader: the file headers, the byte order from the format code,
// the record count from the traces' own lengths (else from the file size),
// the record question, then one trace header and the samples of each trace
// of the record. The file is read into a fresh record that replaces the
// caller's at the end.

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "formats/ibm_ieee.h"
#include "formats/segy.h"
#include "formats/segy_fields.h"
#include "formats/segy_internal.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/numeric.h"
#include "library/strings.h"

namespace {

using namespace tv::segy;

constexpr std::string_view kOpen = "ERROR OPENING SEGY INPUT FILE";
constexpr std::string_view kInvalidFormat = "INVALID DATA SAMPLE FORMAT CODE: ";
constexpr std::string_view kMainHeader = "ERROR READING MAIN SEGY HEADER BLOCK";
constexpr std::string_view kExtendedRoom1 = ": THE FILE OF ";
constexpr std::string_view kExtendedRoom2 = " BYTES HAS ROOM FOR ";
constexpr std::string_view kExtendedRoom3 = " AFTER THE BINARY HEADER";
constexpr std::string_view kExtendedNoEnd = ", BUT NONE OF THE FILE'S HEADERS AFTER THE BINARY HEADER HOLDS ((SEG: EndText))";
constexpr std::string_view kExtendedNoCount = ": NEITHER A COUNT NOR -1";
// The most extended textual headers a file declares by count.
constexpr std::int64_t kMostExtended = 32767;
constexpr std::string_view kTracesQuestion = "NUMBER OF TRACES MUST BE POSITIVE:";
constexpr std::string_view kTracesNotPositive = "NUMBER OF TRACES MUST BE POSITIVE";
constexpr std::string_view kRecordBeyond = "SELECTED RECORD GREATER THAN NUMBER OF RECORDS";
constexpr std::string_view kRecordBelow = "SELECTED RECORD MUST BE 1 OR MORE";
constexpr std::string_view kRecordQuestion1 = "Record sequence number to read (1:";
constexpr std::string_view kRecordQuestion2 = "):";
constexpr std::string_view kAdvance = "ERROR ADVANCING SEGY FILE TO RECORD ";
constexpr std::string_view kCancelled = "INPUT TERMINATED BY USER";
constexpr std::string_view kTraceHeader = "ERROR READING SEGY TRACE HEADER";
constexpr std::string_view kAllocShot = "Cannot allocate shot arrays: ";
constexpr std::string_view kAllocI = "CANNOT ALLOCATE ITRACE IN SEGYIN";
constexpr std::string_view kAllocJ = "CANNOT ALLOCATE JTRACE IN SEGYIN";
constexpr std::string_view kSamplesDiffer = "All traces must have same number of samples ";
constexpr std::string_view kIntervalDiffers = "All traces must have same sample interval ";
constexpr std::string_view kVersus = " vs ";
constexpr std::string_view kZeroRate = "Traces have zero sample rate!";
constexpr std::string_view kNoSamples = "Traces have no samples!";
constexpr std::string_view kEndOfFile = "END OF FILE HAS BEEN REACHED WHILE READING TRACES";
constexpr std::string_view kBeyondTrace = "ATTTEMPT TO READ BEYOND TRACE END";
constexpr std::string_view kFormat4 = "SEG-Y FORMAT NUMBER 4 IS UNSUPPORTED";
constexpr std::string_view kLineBreak = "\r\n";
// The record counts the traces' own headers overrule, and those the file
// cannot hold (": THE FILE HOLDS 12"):
//   "DATA TRACES PER RECORD (BINARY HEADER BYTES 3213-3214) 48, BUT THE FIELD
//   RECORD NUMBER (TRACE BYTES 9-12) CHANGES AT TRACE 25: RECORDS OF 24 TAKEN"
// (the fields' names and bytes from formats/segy_fields.h).
constexpr std::string_view kButThe = ", BUT THE ";
constexpr std::string_view kSourcePosition = "source position";  // source x and y
constexpr std::string_view kChangesAt = " CHANGES AT TRACE ";
constexpr std::string_view kChangeAt = " CHANGE AT TRACE ";
constexpr std::string_view kRecordsOf = ": RECORDS OF ";
constexpr std::string_view kTaken = " TAKEN";
constexpr std::string_view kLastAuxiliary1 = ", THE LAST ";
constexpr std::string_view kLastAuxiliary2 = " OF EACH AUXILIARY";
constexpr std::string_view kNoneAuxiliary = ", NONE AUXILIARY";
constexpr std::string_view kFileHolds = ": THE FILE HOLDS ";
constexpr std::string_view kAuxiliaryIgnored1 = " TAKEN AS 0, NOT ";
constexpr std::string_view kAuxiliaryIgnored2 = ": THE FILE HOLDS ";
constexpr std::string_view kAuxiliaryIgnored3 = " TRACES, RECORDS OF THE DATA TRACES ALONE (";
constexpr std::string_view kAuxiliaryIgnored4 = " PER RECORD)";
constexpr std::string_view kTakenAsIeee1 = "The samples of this little-endian file are read as IEEE floats: its ";
constexpr std::string_view kTakenAsIeeeCode = " means IBM floats to some programs and IEEE floats to others, and its ";
constexpr std::string_view kTakenAsIeee2 = " nonzero samples fit both (as IEEE floats ";
constexpr std::string_view kTakenAsIeee3 = ", as IBM floats ";
constexpr std::string_view kTakenAsIeee4 =
    "): IEEE floats are taken, as recorders write them in little-endian files; too few samples lie next to "
    "a power of 16, where IBM floats would show.";

// A file whose traces give every receiver of a record one position. The
// note names bytes 81-84 by the standard's word, group x, as a field of the
// file (the writer's messages name the record's value, the receiver x).
constexpr std::string_view kPlaced1 = "The traces of this file give the receivers no positions: group x (";
constexpr std::string_view kPlaced2 =
    ") is the same in every trace of a record. They are placed 1 apart from 1 on, and each shot at its ";
constexpr std::string_view kPlaced3 = "; the geometry is set in Edit > Shot Headers or the Travel Time Editor.";

// What tells IBM floats from IEEE floats in the words of a little-endian
// file of format code 1, the word's bits read both ways: IBM normalization
// sets the fraction's first hexadecimal digit (bits 20-23), which in an
// IEEE float are the lowest bit of its exponent and the mantissa's first
// three. Digit 0, which no normalized IBM float has, is an IEEE float just
// above an even power of 2 (1 to 1.125 times it); digits 1 and 15, IBM
// floats just above and below a power of 16, are the IEEE floats on either
// side of that gap (1.125 to 1.25 times the power, and 0.9375 to 1 times
// it). Samples that vary continuously fall into the gap about as often as
// beside it, so a word of digit 0 makes the words IEEE floats, and 16 beside
// the gap with none in it (IEEE floats by chance less than once in 30,000)
// make them IBM floats. Words of the other digits fit both.
constexpr std::int64_t kIbmEvidence = 16;

constexpr int kChunkSamples = 100;
constexpr float kNoRangeLow = 1.0e30f;
constexpr float kNoRangeHigh = -1.0e30f;

// What the reader keeps between calls; `told` the notes already given,
// each with its file, so that a file read again and again (Create Spread
// reads each file twice) tells its note once while the program runs.
struct ReaderState {
    bool big_endian = false;
    bool ebcdic = false;
    int last_record = 1;
    int format = 0;
    std::vector<std::string> told{};
};
ReaderState& reader_state() {
    static ReaderState s;
    return s;
}

// A message of the reader, naming the file SEGYIN reads as the SEG-2
// reader's do (tv::naming_file_being_read): several files read in turn
// (Create Spread) tell the same text of each, and the user must see which
// file each box is about.
void message(std::string_view text) { tv::trace_file_message_of_read(text); }

// The fields the notes name, with their bytes.
std::string data_traces_named() { return named_in_capitals(binary_field::data_traces_per_ensemble) + " "; }
std::string and_auxiliary_named() {
    return " AND " + named_in_capitals(binary_field::auxiliary_traces_per_ensemble) + " ";
}
std::string extended_named() { return named_in_capitals(binary_field::extended_textual_headers) + " "; }

// n integer samples of the trace (16-bit or 32-bit words in the file's
// byte order, at `bytes`) through `words` into trace(1..n) as floats.
template <class Word>
void take_integer_samples(const std::uint8_t* bytes, std::vector<Word>& words, float* trace, int n,
                          bool big_endian) {
    std::memcpy(words.data(), bytes, sizeof(Word) * static_cast<std::size_t>(n));
    if (big_endian) {
        if constexpr (sizeof(Word) == 2) {
            I2SWAP(words.data(), n);
        } else {
            F4SWAP(words.data(), n);
        }
    }
    for (int s = 0; s < n; ++s) trace[s] = static_cast<float>(words[static_cast<std::size_t>(s)]);
}

bool valid_format(int code) { return code >= 1 && code <= 5; }

// The acquisition date "dd/mm/yyyy" from the year and day of year of a
// trace header; blank when the day is not a day of a year (no date given).
std::string acquisition_date(int year, int day) {
    if (day < 1 || day > 366) return {};
    const bool leap = year % 4 == 0;
    int y = year;
    if (y < 1920) y = year + 1900;
    if (y < 1920) y = year + 2000;
    int month = 1;
    int d = day;
    if (day < 32) {
        month = 1;
    } else if (day < 60) {
        month = 2;
        d = day - 31;
    } else if (leap && day == 60) {
        month = 2;
        d = 29;
    } else {
        if (leap) --d;
        // Days of a common year at which March .. December begin.
        static constexpr int kStarts[] = {60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
        int m = 0;
        while (m + 1 < 10 && d >= kStarts[m + 1]) ++m;
        month = 3 + m;
        d -= kStarts[m] - 1;
    }
    std::string text = iw(d, 2) + "/" + iw(month, 2) + "/" + iw(y, 4);
    std::replace(text.begin(), text.end(), ' ', '0');
    return text;
}

int clamp_int(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Fills the trace's fields from its header (machine order).
void take_trace_header(SHOTREC& sr, int i, const SegyTraceHeader& th, int ns) {
    namespace f = trace_field;
    const std::uint8_t* t = th.data();
    const std::size_t j = static_cast<std::size_t>(i - 1);
    auto i16 = [t](const Field& field) { return static_cast<std::int16_t>(get(t, field)); };
    sr.SEGYTRHEAD[j] = th;
    sr.ISRCSTATION[j] = get(t, f::field_record_number);
    sr.IRCVSTATION[j] = get(t, f::trace_in_field_record);
    sr.LDEADTR[j] = get(t, f::trace_identification) == 2;
    sr.IVSTACK[j] = get(t, f::vertically_summed_traces);
    sr.GOFF[j] = scaled_value(t, f::source_receiver_distance);
    sr.GEOELE[j] = scaled_value(t, f::receiver_group_elevation);
    sr.SHOTELEV = scaled_value(t, f::surface_elevation_at_source);
    sr.SHOTDEPTH = scaled_value(t, f::source_depth_below_surface);
    sr.SHOTLOCX[j] = sr.SHOTX = scaled_value(t, f::source_x);
    sr.SHOTLOCY[j] = sr.SHOTY = scaled_value(t, f::source_y);
    sr.GEOLOC[j] = scaled_value(t, f::group_x);
    sr.GEOLOCY[j] = scaled_value(t, f::group_y);
    sr.UPHOLE = static_cast<float>(get(t, f::uphole_time_at_source)) / 1000.0f;
    sr.TOTSTATIC[j] = static_cast<float>(get(t, f::total_static_applied));
    sr.DELAY = static_cast<float>(get(t, f::delay_recording_time));
    sr.IFXGAIN[j] = get(t, f::instrument_gain_constant);
    sr.INOTCH[j] = i16(f::notch_filter_frequency);
    sr.ILOCUT[j] = i16(f::low_cut_frequency);
    sr.IHICUT[j] = i16(f::high_cut_frequency);
    sr.IYEAR[j] = i16(f::year_data_recorded);
    sr.IDAY[j] = i16(f::day_of_year);
    sr.IHOUR[j] = i16(f::hour_of_day);
    sr.IMINUTE[j] = i16(f::minute_of_hour);
    sr.ISECOND[j] = i16(f::second_of_minute);
    sr.ITBASE[j] = i16(f::time_basis_code);
    const std::int32_t pick = get(t, f::first_break_pick);
    const bool tagged = std::memcmp(t + f::pick_tag.byte - 1, kPickTag.data(), kPickTag.size()) == 0;
    if (tagged && pick > 0 && pick < ns) {
        sr.IBPICK[j] = pick;
        sr.LPICKS = true;
    } else {
        sr.IBPICK[j] = 0;
    }
}

// Stores file sample j (1-based) when it is the next one wanted.
struct Selection {
    float* trace;
    int ns;
    int step;
    std::int64_t next;  // file sample to store next
    int stored = 0;
    float peak = 0.0f;
    void offer(std::int64_t j, float v) {
        if (j != next || stored >= ns) return;
        trace[stored++] = v;
        peak = std::max(peak, std::fabs(v));
        next += step;
    }
    // Zeroes what the trace could not give; true when that happened.
    bool finish() {
        if (stored >= ns) return false;
        std::fill(trace + stored, trace + ns, 0.0f);
        return true;
    }
};

// Reads `bytes` bytes of words of `width` bytes in chunks of 100 and hands
// each chunk's words (converted in place by `convert`) to `take`.
template <class Word, class Convert, class Take>
bool read_chunks(int handle, std::int64_t bytes, Convert convert, Take take) {
    Word chunk[kChunkSamples];
    std::int64_t first_word = 0;
    while (bytes > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(sizeof chunk, bytes));
        if (JREDFIL(handle, chunk, n) != 0) return false;
        bytes -= n;
        const int words = n / static_cast<int>(sizeof(Word));
        convert(chunk, words);
        for (int w = 0; w < words; ++w) take(first_word + w + 1, chunk[w]);
        first_word += words;
    }
    return true;
}

// The end of a selection: the peak, and the message of a short read or of
// samples the trace did not hold.
void end_selection(Selection& sel, bool read, float& peak, int& status) {
    peak = sel.peak;
    if (!read) {
        message(kEndOfFile);
        status = -1;
        return;
    }
    if (sel.finish()) message(kBeyondTrace);
}

// The traces of a file as their own sample counts lay them out (trace-header
// bytes 115-116 in the file's order; a trace that states none has the
// binary header's ns), the first at `start`: the records of one file may
// differ in length, which a count from one record's length cannot see.
// `whole` when the traces end exactly at the end of the file: a file cut
// from a longer original keeps counts that lay out no such file, and is
// counted from the binary header's count as before. With `stop` the walk
// ends where trace number stop (0-based) begins. Every step passes a trace
// header, so the walk takes at most size / 240 steps; the file is left at
// `start`.
struct TraceWalk {
    std::int64_t traces = 0;
    std::int64_t stop_at = -1;
    bool whole = false;
};

// The first bytes of a trace header the walk reads: up to its sample count.
constexpr int kWalkedHeaderBytes = trace_field::samples_in_trace.last_byte();

// `visit(header)` is called with the first kWalkedHeaderBytes bytes (in the
// file's order) of each whole trace passed.
template <class Visit>
TraceWalk walk_traces(int handle, std::int64_t start, std::int64_t size, std::int64_t ns, int b,
                      bool big_endian, std::int64_t stop, Visit visit) {
    TraceWalk w;
    std::int64_t pos = start;
    while (size - pos >= kTraceHeaderBytes) {
        if (w.traces == stop) {
            w.stop_at = pos;
            break;
        }
        std::uint8_t header[kWalkedHeaderBytes];
        if (ISETFIL(handle, pos) != 0 || JREDFIL(handle, header, kWalkedHeaderBytes) != 0) break;
        const std::int64_t stated = get(header, trace_field::samples_in_trace, big_endian);
        const std::int64_t n = stated > 0 ? stated : ns;
        if (n < 1 || size - pos - kTraceHeaderBytes < n * b) break;
        visit(static_cast<const std::uint8_t*>(header));
        pos += kTraceHeaderBytes + n * b;
        ++w.traces;
    }
    w.whole = stop < 0 && pos == size && w.traces > 0;
    (void)ISETFIL(handle, start);
    return w;
}

TraceWalk walk_traces(int handle, std::int64_t start, std::int64_t size, std::int64_t ns, int b,
                      bool big_endian, std::int64_t stop = -1) {
    return walk_traces(handle, start, size, ns, b, big_endian, stop, [](const std::uint8_t*) {});
}

// Where the traces' own headers end records: a trace whose field record
// number (bytes 9-12) or source position (bytes 73-80 under the coordinate
// scalar of bytes 71-72, so that one position written under two scalars is
// one) is not the one before it begins a new run. The runs tell records when there are two or
// more and not every one is a single trace (a key that changes at every
// trace numbers traces, not records: a gather sorted otherwise, a file of
// one-trace records).
struct KeyRuns {
    std::vector<std::int64_t> runs;  // traces in each run, in file order
    std::int64_t traces = 0;
    std::int64_t first_change = 0;   // the trace (1-based) that begins the second run
    bool record_changed = false;     // there, the field record number changed
    bool source_changed = false;     // and the source position
    struct Key {
        std::int32_t record = 0;
        double x = 0.0, y = 0.0;
    };
    Key last{};

    // Bytes 1-80 of the next trace header, in the file's order.
    void take(const std::uint8_t* header, bool big_endian) {
        const int scalar = get(header, trace_field::coordinate_scalar, big_endian);
        auto position = [&](const Field& f) {
            const double v = get(header, f, big_endian);
            return scalar < 0 ? v / -scalar : scalar > 0 ? v * scalar : v;
        };
        const Key key{get(header, trace_field::field_record_number, big_endian), position(trace_field::source_x),
                      position(trace_field::source_y)};
        ++traces;
        const bool record = key.record != last.record, source = key.x != last.x || key.y != last.y;
        if (runs.empty() || record || source) {
            if (!runs.empty() && first_change == 0) {
                first_change = traces;
                record_changed = record;
                source_changed = source;
            }
            runs.push_back(0);
        }
        ++runs.back();
        last = key;
    }
    bool tell_records() const {
        return runs.size() >= 2 && *std::max_element(runs.begin(), runs.end()) > 1;
    }
};

}  // namespace

namespace tv {
void reset_segy_reader_state() { reader_state() = ReaderState{}; }
}  // namespace tv

// The whole trace wanted as it stands: read straight into the trace and
// convert in place; the peak only when asked for.
bool read_whole_trace(float* trace, int handle, int ns, int format, bool big_endian, float* peak) {
    if (JREDFIL(handle, trace, 4 * ns) != 0) return false;
    if (format == 1) {
        IBMTOIEEE(trace, trace, ns);
    } else {
        if (big_endian) F4SWAP(trace, ns);
        if (format == 2) {
            for (int s = 0; s < ns; ++s) {
                std::int32_t w;
                std::memcpy(&w, trace + s, 4);
                trace[s] = static_cast<float>(w);
            }
        }
    }
    if (peak) {
        *peak = 0.0f;
        for (int s = 0; s < ns; ++s) *peak = std::max(*peak, std::fabs(trace[s]));
    }
    return true;
}

void SGY4BT(float* trace, int handle, int first, int ns, int step, float& peak,
            std::int64_t bytes, int format, bool big_endian, int& status) {
    status = 0;
    if (first <= 1 && step <= 1 && ns > 0 && bytes == 4 * static_cast<std::int64_t>(ns)) {
        if (!read_whole_trace(trace, handle, ns, format, big_endian, &peak)) {
            message(kEndOfFile);
            status = -1;
        }
        return;
    }
    Selection sel{trace, std::max(ns, 0), std::max(step, 1), std::max(first, 1)};
    auto convert = [&](std::uint32_t* words, int n) {
        if (big_endian && format != 1) F4SWAP(words, n);
        if (format == 1) IBMTOIEEE(words, words, n);
    };
    auto take = [&](std::int64_t j, std::uint32_t w) {
        if (format == 2) {
            sel.offer(j, static_cast<float>(static_cast<std::int32_t>(w)));
        } else {
            float v;
            std::memcpy(&v, &w, 4);
            sel.offer(j, v);
        }
    };
    end_selection(sel, read_chunks<std::uint32_t>(handle, bytes, convert, take), peak, status);
}

void SGY2BT(float* trace, int handle, int first, int ns, int step, float& peak,
            std::int64_t bytes, bool big_endian, int& status) {
    status = 0;
    Selection sel{trace, std::max(ns, 0), std::max(step, 1), std::max(first, 1)};
    auto convert = [&](std::uint16_t* words, int n) {
        if (big_endian) I2SWAP(words, n);
    };
    auto take = [&](std::int64_t j, std::uint16_t w) {
        sel.offer(j, static_cast<float>(static_cast<std::int16_t>(w)));
    };
    end_selection(sel, read_chunks<std::uint16_t>(handle, bytes, convert, take), peak, status);
}

void TRCYIN(float* trace, int format, int handle, int ns, bool big_endian, int& status) {
    status = 0;
    float peak = 0.0f;
    const std::int64_t n = std::max(ns, 0);
    switch (format) {
    case 1:
    case 2:
    case 5:
        // SGY4BT for the whole trace, without the peak nobody reads here.
        if (n > 0 && !read_whole_trace(trace, handle, ns, format, big_endian, nullptr)) {
            message(kEndOfFile);
            status = -1;
        }
        break;
    case 3: SGY2BT(trace, handle, 1, ns, 1, peak, 2 * n, big_endian, status); break;
    case 4:
        message(kFormat4);
        status = -1;
        break;
    default: break;
    }
}

void SEGYHI(int handle, SegyBinaryHeader& binary, SHOTREC& sr, bool trace_headers, bool read_text,
            bool read_binary, bool& big_endian, bool& ebcdic, int& status) {
    status = 0;
    if (trace_headers || read_text) {
        std::string card;
        if (ICREDFIL(handle, card, kCardChars) != 0) {
            status = -1;
            return;
        }
        sr.SEGYTEXTRAW = card;
        if (card[0] == 'C') {
            ebcdic = false;
        } else {
            ECD2ASC(card, kCardChars);
            if (card[0] == 'C') ebcdic = true;
        }
        sr.SEGYTEXT[0] = card;
        for (int k = 2; k <= kCards; ++k) {
            if (ICREDFIL(handle, card, kCardChars) != 0) {
                status = -1;
                return;
            }
            sr.SEGYTEXTRAW += card;
            if (ebcdic) ECD2ASC(card, kCardChars);
            sr.SEGYTEXT[static_cast<std::size_t>(k - 1)] = card;
        }
    }
    if (trace_headers || read_binary) {
        if (JREDFIL(handle, binary.data(), kBinaryBytes) != 0) {
            status = -1;
            return;
        }
        const int little = get(binary.data(), binary_field::data_sample_format_code, false);
        if (valid_format(little)) {
            big_endian = false;
        } else {
            const int swapped = get(binary.data(), binary_field::data_sample_format_code, true);
            if (!valid_format(swapped)) {
                // Neither byte order gives a known code. The file's own
                // order is the one that reads the code as a small number
                // (a file saying 6 in either order is shown 6, not 1536).
                const int shown = std::abs(little) <= std::abs(swapped) ? little : swapped;
                message(std::string(kInvalidFormat) + iw(shown, 5));
                status = -1;
                return;
            }
            big_endian = true;
        }
        if (big_endian) tv::swap_segy_binary_header(binary);
    }
}

namespace {

// Where the traces of the file lie: walked by their own sample counts, or
// all of one size; `whole` traces the file holds in full and, `partial`,
// one more that the file ends in.
struct Layout {
    bool known = false;
    bool walked = false;
    std::int64_t ns = 0;  // samples per trace of the traces of one size
    std::int64_t whole = 0;
    bool partial = false;
    std::int64_t traces() const { return whole + (partial ? 1 : 0); }
};

// What the steps of one SEGYIN call share: the file, its headers, the
// record's counts and where it lies, the fresh record being filled.
struct FileRead {
    const tv::SegyReadOptions& opt;
    ReaderState& st;
    std::string path;
    int h = -1;
    bool use_headers = false;  // the trace headers give counts and geometry
    bool text_read = false;
    bool binary_read = false;
    SHOTREC work{};

    // The file headers.
    SegyBinaryHeader bin{};      // machine order (bytes 1-60)
    SegyBinaryHeader raw_bin{};  // as in the file, for the 4-byte count
    std::int64_t size = 0;
    std::int64_t data_start = 0;
    std::int64_t extended_headers = 0;  // extended textual headers before the traces

    // The record's layout.
    std::int64_t ntr = 0;  // data traces
    std::int64_t na = 0;   // auxiliary traces
    std::int64_t ns = 0;   // samples per trace
    std::int64_t binary_ns = 0;
    int b = 4;             // bytes per sample
    int format = 0;
    bool little_code1 = false;  // format code 1 in a little-endian file: IBM or IEEE by the words
    Layout layout{};
    std::int64_t binary_ntr = 0;  // the binary header's counts, for the messages
    std::int64_t binary_na = 0;
    KeyRuns keys{};  // the runs of the traces' field record numbers and sources
    // The records' sizes where the traces' own headers tell them against
    // the binary header's count; empty where every record has
    // record_traces.
    std::vector<std::int64_t> record_sizes{};
    std::int64_t record_traces = 0;  // traces of one record of the file
    TraceWalk walk{};
    std::int64_t records = 0;
    int k = 1;                     // the record to read
    std::int64_t skip_traces = 0;  // traces before the record or the first trace to read
    std::int64_t record_start = 0;
    int whole_traces = 0;  // traces the record's arrays hold that the file holds in full

    // What the first trace settles for the others.
    std::int64_t stated_first = 0;  // trace 1's own 16-bit count
    bool four_byte = false;         // ns came from the 4-byte count
    std::vector<std::int16_t> itrace{};
    std::vector<std::int32_t> jtrace{};

    // The words of a little-endian file of format code 1 (kIbmEvidence):
    // nonzero samples, those that are not normalized IBM floats (first
    // digit 0), and those of first digit 1 or 15.
    std::int64_t nonzero_words = 0;
    std::int64_t unnormalized_words = 0;
    std::int64_t beside_gap_words = 0;

    // The receivers were placed 1 apart: every trace gave the same group x.
    bool receivers_placed = false;
};

// A note about the file, given once for each file while the program runs
// and never by a count.
void tell_once(FileRead& r, const std::string& text) {
    if (r.opt.count_only) return;
    std::string key = r.path;
    key.append(1, '\n').append(text);
    if (std::find(r.st.told.begin(), r.st.told.end(), key) != r.st.told.end()) return;
    r.st.told.push_back(std::move(key));
    message(text);
}

// A number for a message, without the blanks of a field.
std::string number(std::int64_t v) { return std::to_string(v); }

// A sample value as a message shows it: six significant digits.
std::string shown_value(float v) {
    char text[32];
    // to_chars writes a point under every locale, as every number the
    // program shows.
    const auto r = std::to_chars(text, text + sizeof text, static_cast<double>(v), std::chars_format::general, 6);
    return std::string(text, r.ptr);
}

// The first trace (0-based) of record k of the file, and its traces.
std::int64_t record_first(const FileRead& r, int k) {
    if (r.record_sizes.empty()) return r.record_traces * (k - 1);
    std::int64_t first = 0;
    for (int j = 1; j < k && j <= static_cast<int>(r.record_sizes.size()); ++j)
        first += r.record_sizes[static_cast<std::size_t>(j - 1)];
    return first;
}
std::int64_t record_size(const FileRead& r, int k) {
    if (r.record_sizes.empty()) return r.record_traces;
    return k >= 1 && k <= static_cast<int>(r.record_sizes.size()) ? r.record_sizes[static_cast<std::size_t>(k - 1)]
                                                                    : 0;
}

// The message of a file that ends before trace i of the record (file
// offset `start` of its header) has been read whole, for a trace of n
// samples: where the file ends, and which trace of the record and of the
// file it ends at or in.
std::string file_end_message(const FileRead& r, int i, std::int64_t start, std::int64_t n) {
    const std::int64_t file_trace = r.skip_traces + i;
    std::string trace = "trace " + number(file_trace) + " of the file";
    if (r.records >= 2 && r.skip_traces == record_first(r, r.k) && r.ntr + r.na == record_size(r, r.k))
        trace += " (trace " + number(i) + " of record " + number(r.k) + ")";
    std::string text(start + kTraceHeaderBytes > r.size ? kTraceHeader : kEndOfFile);
    text.append(kLineBreak).append("The file ends at byte ").append(number(r.size));
    if (start >= r.size) {
        text.append(", before ").append(trace).append(".");
    } else if (start + kTraceHeaderBytes > r.size) {
        text.append(", inside the header of ").append(trace).append(", which takes bytes ");
        text.append(number(start + 1)).append(" to ").append(number(start + kTraceHeaderBytes)).append(".");
    } else {
        text.append(", inside ").append(trace).append(", whose ").append(number(n)).append(" samples of ");
        text.append(number(r.b)).append(" bytes");
        if (r.use_headers && n == r.stated_first && n != r.binary_ns)
            text.append(" (as its header says, ").append(place_of(trace_field::samples_in_trace)).append(")");
        text.append(" take bytes ").append(number(start + 1)).append(" to ");
        text.append(number(start + kTraceHeaderBytes + n * r.b)).append(".");
    }
    if (r.extended_headers > 0) {
        text.append(" The traces follow ").append(number(r.extended_headers));
        text.append(r.extended_headers == 1 ? " extended textual header" : " extended textual headers");
        text.append(" (").append(place_of(binary_field::extended_textual_headers)).append("), from byte ");
        text.append(number(r.data_start + 1)).append(".");
    }
    // A count of traces per record the file cannot hold, of a file that
    // holds no whole record and ends where a trace would begin: the field.
    const std::int64_t traces = r.layout.traces();
    if (start >= r.size && r.binary_read && r.record_sizes.empty() && r.layout.known && !r.layout.partial &&
        r.records <= 1 && traces > 0 && r.ntr + r.na > traces) {
        text.append(kLineBreak).append(data_traces_named()).append(number(r.ntr));
        if (r.na > 0) text.append(and_auxiliary_named()).append(number(r.na));
        text.append(kFileHolds).append(number(traces));
    }
    return text;
}

// Whether a 3200-byte header holds the stanza that ends the extended
// textual headers, in ASCII or EBCDIC; case and blanks beside the words
// aside.
bool holds_end_text(std::string block) {
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) ECD2ASC(block, static_cast<int>(block.size()));
        std::string squeezed;
        for (char c : block)
            if (c != ' ') squeezed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (squeezed.find("((SEG:ENDTEXT))") != std::string::npos) return true;
    }
    return false;
}

// The extended textual headers after the binary header (bytes 3505-3506:
// how many, or -1 for as many as end with the one that holds the stanza
// ((SEG: EndText))): the traces begin after them, and a record that keeps
// its file's headers keeps their bytes. 0, or -1 after the message, which
// names the field.
int take_extended_headers(FileRead& r) {
    if (r.opt.trace_headers) r.work.SEGYEXTTEXT.clear();
    if (!r.binary_read) return 0;
    // Bytes 61-400 are never converted: they stand in the file's order.
    const int stated = get(r.bin.data(), binary_field::extended_textual_headers, r.st.big_endian);
    if (stated == 0) return 0;
    const std::int64_t room = std::max<std::int64_t>(r.size - r.data_start, 0) / kTextBytes;
    std::int64_t blocks = 0;
    std::string block;
    if (stated > 0) {
        if (stated > room) {
            message(extended_named() + number(stated) + std::string(kExtendedRoom1) + number(r.size) +
                    std::string(kExtendedRoom2) + number(room) + std::string(kExtendedRoom3));
            return -1;
        }
        blocks = stated;
    } else if (stated == -1) {
        for (std::int64_t k = 0; k < std::min(room, kMostExtended) && blocks == 0; ++k) {
            if (ISETFIL(r.h, r.data_start + k * kTextBytes) != 0 || ICREDFIL(r.h, block, kTextBytes) != 0) break;
            if (holds_end_text(block)) blocks = k + 1;
        }
        if (blocks == 0) {
            message(extended_named() + number(stated) + std::string(kExtendedNoEnd));
            return -1;
        }
    } else {
        message(extended_named() + number(stated) + std::string(kExtendedNoCount));
        return -1;
    }
    if (r.opt.trace_headers) {
        std::string& kept = r.work.SEGYEXTTEXT;
        (void)ISETFIL(r.h, r.data_start);
        for (std::int64_t k = 0; k < blocks; ++k) {
            if (ICREDFIL(r.h, block, kTextBytes) != 0) {
                message(kMainHeader);
                return -1;
            }
            kept += block;
        }
    }
    r.extended_headers = blocks;
    r.data_start += blocks * kTextBytes;
    return 0;
}

// The textual and binary headers, and what their presence settles: 0, or
// -1 after the message.
int read_file_headers(FileRead& r) {
    int hs = 0;
    SEGYHI(r.h, r.bin, r.work, r.opt.trace_headers, r.opt.read_text, r.opt.read_binary,
           r.st.big_endian, r.st.ebcdic, hs);
    if (hs != 0) {
        message(kMainHeader);
        return -1;
    }
    r.raw_bin = r.bin;
    if (r.binary_read && r.st.big_endian) tv::swap_segy_binary_header(r.raw_bin);
    r.size = std::max<std::int64_t>(IOsFileSize(r.path), 0);
    r.data_start = (r.text_read ? kTextBytes : 0) + (r.binary_read ? kBinaryBytes : 0);
    return take_extended_headers(r);
}

// The counts and format of the binary header.
void take_trace_counts(FileRead& r) {
    namespace f = binary_field;
    const std::uint8_t* bin = r.bin.data();
    r.ntr = get(bin, f::data_traces_per_ensemble);
    r.na = std::max(0, get(bin, f::auxiliary_traces_per_ensemble));
    r.ns = r.binary_ns = get(bin, f::samples_per_trace);
    if (get(bin, f::data_sample_format_code) > 0) r.st.format = get(bin, f::data_sample_format_code);
    r.b = r.st.format == 3 ? 2 : 4;
    r.little_code1 = r.binary_read && !r.st.big_endian && r.st.format == 1;
}

// The 16-bit sample count a trace header at file offset `pos` states, 0
// when the file does not hold that header.
std::int64_t stated_at(const FileRead& r, std::int64_t pos) {
    const Field& f = trace_field::samples_in_trace;
    std::uint8_t count[2];
    if (pos + kTraceHeaderBytes > r.size || ISETFIL(r.h, pos + f.byte - 1) != 0 || JREDFIL(r.h, count, 2) != 0)
        return 0;
    return get_u16(count, 1, r.st.big_endian);
}

// Where the file's traces lie. Walked by their own counts when those lay
// out the file exactly (records of one file may differ in length);
// otherwise all of one size: the binary header's count when it lays out the
// file exactly (files cut from longer originals keep the old count in their
// trace headers), else the first trace's own count unless the binary
// header's puts the second trace header where one stands that states what
// the first states and the first trace's own does not, else the binary
// header's. Unknown without the binary header or any count.
void lay_out_traces(FileRead& r) {
    KeyRuns walked_keys;
    r.walk = r.use_headers && r.binary_read
                 ? walk_traces(r.h, r.data_start, r.size, r.ns, r.b, r.st.big_endian, -1,
                               [&](const std::uint8_t* header) { walked_keys.take(header, r.st.big_endian); })
                 : TraceWalk{};
    Layout& l = r.layout;
    const std::int64_t held = std::max<std::int64_t>(r.size - r.data_start, 0);
    if (r.walk.whole) {
        l = Layout{.known = true, .walked = true, .whole = r.walk.traces};
        r.keys = std::move(walked_keys);
        (void)ISETFIL(r.h, r.data_start);
        return;
    }
    if (!r.binary_read) return;
    const std::int64_t first = r.use_headers ? stated_at(r, r.data_start) : 0;
    auto bytes_of = [&](std::int64_t n) { return kTraceHeaderBytes + n * r.b; };
    auto exact = [&](std::int64_t n) { return n >= 1 && held >= bytes_of(n) && held % bytes_of(n) == 0; };
    auto second_agrees = [&](std::int64_t n) {
        const std::int64_t pos = r.data_start + bytes_of(n);
        return pos + kTraceHeaderBytes <= r.size && stated_at(r, pos) == first;
    };
    std::int64_t ns = first > 0 ? first : r.binary_ns;
    if (exact(r.binary_ns)) {
        ns = r.binary_ns;
    } else if (first > 0 && r.binary_ns >= 1 && first != r.binary_ns && second_agrees(r.binary_ns) &&
               !second_agrees(first)) {
        ns = r.binary_ns;
    }
    (void)ISETFIL(r.h, r.data_start);
    if (ns < 1) return;
    l = Layout{.known = true, .ns = ns, .whole = held / bytes_of(ns), .partial = held % bytes_of(ns) != 0};
    r.ns = ns;
    if (!r.use_headers) return;
    for (std::int64_t t = 0; t < l.whole; ++t) {
        std::uint8_t header[80];
        if (ISETFIL(r.h, r.data_start + t * bytes_of(ns)) != 0 || JREDFIL(r.h, header, sizeof header) != 0) break;
        r.keys.take(header, r.st.big_endian);
    }
    // The trace the file ends in belongs to the last run.
    if (l.partial && !r.keys.runs.empty()) ++r.keys.runs.back();
    (void)ISETFIL(r.h, r.data_start);
}

// Whether every run but the last has n traces, and the last (the record the
// file ends in, cut short) at most n.
bool runs_of(const std::vector<std::int64_t>& runs, std::int64_t n) {
    for (std::size_t k = 0; k < runs.size(); ++k)
        if (runs[k] != n && !(k + 1 == runs.size() && runs[k] < n)) return false;
    return true;
}

// The records as the traces' own headers tell them, said once: each run of
// traces of one field record number and source a record, the binary
// header's auxiliary traces the last of each when every record has more.
void take_runs(FileRead& r) {
    const std::vector<std::int64_t>& runs = r.keys.runs;
    r.record_sizes = runs;
    const std::int64_t smallest = *std::min_element(runs.begin(), runs.end() - (r.layout.partial ? 1 : 0));
    if (r.na >= smallest) r.na = 0;
    std::string text = data_traces_named();
    text.append(number(r.binary_ntr));
    if (r.binary_na > 0) text.append(and_auxiliary_named()).append(number(r.binary_na));
    text.append(kButThe);
    const KeyRuns& keys = r.keys;
    if (keys.record_changed) text.append(named_in_capitals(trace_field::field_record_number));
    if (keys.record_changed && keys.source_changed) text.append(" AND ");
    if (keys.source_changed)
        text.append(named_in_capitals(kSourcePosition, trace_field::source_x, trace_field::source_y));
    text.append(keys.record_changed && keys.source_changed ? kChangeAt : kChangesAt).append(number(keys.first_change));
    // The sizes in the order they come, each once; the first eight.
    constexpr std::size_t kMostSizes = 8;
    std::vector<std::int64_t> sizes;
    bool more = false;
    for (const std::int64_t n : runs) {
        if (std::find(sizes.begin(), sizes.end(), n) != sizes.end()) continue;
        if (sizes.size() == kMostSizes) {
            more = true;
            break;
        }
        sizes.push_back(n);
    }
    text.append(kRecordsOf);
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        if (k > 0) text.append(k + 1 == sizes.size() && !more ? " AND " : ", ");
        text.append(number(sizes[k]));
    }
    if (more) text.append(" AND OTHERS");
    text.append(kTaken);
    if (r.binary_na > 0) {
        if (r.na > 0)
            text.append(kLastAuxiliary1).append(number(r.na)).append(kLastAuxiliary2);
        else
            text.append(kNoneAuxiliary);
    }
    tell_once(r, text);
}

// The counts of traces per record. The traces' own headers decide where a
// record ends when they tell records that the binary header's count does
// not give (records of other sizes, or a count of 0 with records of
// several sizes); a count of 0 otherwise takes the user's answer, offered
// the size of a record as the headers tell it (all the file holds when
// they tell none). A count of auxiliary traces that the file contradicts
// (its records hold the data traces alone) is taken as 0. Each is said.
int settle_trace_counts(FileRead& r) {
    r.binary_ntr = r.ntr;
    r.binary_na = r.na;
    const KeyRuns& keys = r.keys;
    const bool told = r.use_headers && r.binary_read && keys.tell_records();
    if (r.ntr < 1) {
        if (r.binary_read) {
            r.ntr = r.layout.known ? r.layout.whole : 0;
            r.na = 0;
            if (told) {
                // Records of one size are offered; of several, taken.
                if (!runs_of(keys.runs, keys.runs.front()) || (!r.layout.partial && keys.runs.back() != keys.runs.front())) {
                    take_runs(r);
                    return 0;
                }
                r.ntr = keys.runs.front();
            }
        }
        int value = clamp_int(r.ntr);
        if (!r.opt.count_only && tv::segy_integer_dialog(kTracesQuestion, value) != 0) return 1;
        if (value < 1) {
            message(kTracesNotPositive);
            return -1;
        }
        r.ntr = value;
        return 0;
    }
    const std::int64_t held = r.layout.whole;
    const std::string aux_ignored = named_in_capitals(binary_field::auxiliary_traces_per_ensemble) +
                                    std::string(kAuxiliaryIgnored1) + number(r.na) +
                                    std::string(kAuxiliaryIgnored2) + number(held) +
                                    std::string(kAuxiliaryIgnored3) + number(r.ntr) +
                                    std::string(kAuxiliaryIgnored4);
    if (told) {
        // One-trace records would be read as one record of them all.
        if (r.ntr > 1 && runs_of(keys.runs, r.ntr + r.na)) return 0;
        if (r.ntr > 1 && r.na > 0 && runs_of(keys.runs, r.ntr)) {
            tell_once(r, aux_ignored);
            r.na = 0;
            return 0;
        }
        take_runs(r);
        return 0;
    }
    if (r.na > 0 && r.layout.known && !r.layout.partial && held > 0 && held % (r.ntr + r.na) != 0 &&
        held % r.ntr == 0) {
        tell_once(r, aux_ignored);
        r.na = 0;
    }
    return 0;
}

// The records of the file: every record the traces begin, the one the file
// ends in included. One record when the traces' places are not known.
void count_records(FileRead& r) {
    r.record_traces = r.ntr + r.na;
    const std::int64_t traces = r.layout.traces();
    if (!r.record_sizes.empty()) {
        r.records = static_cast<std::int64_t>(r.record_sizes.size());
        return;
    }
    r.records = !r.layout.known ? 1 : traces == 0 ? 0 : (traces + r.record_traces - 1) / r.record_traces;
}

// A file of one-trace records, which is read, and counted, as one record
// of all its traces.
bool one_trace_records(const FileRead& r) { return r.record_sizes.empty() && r.ntr == 1; }

// The record to read: a record given that the file does not hold is
// refused; among several, all of them, the traces of one-trace records, the
// one given, or the user's answer to the record question.
int choose_record(FileRead& r, int record) {
    const tv::SegyReadOptions& opt = r.opt;
    if (opt.given_record && r.binary_read && (record < 1 || record > r.records)) {
        message(record < 1 ? kRecordBelow : kRecordBeyond);
        return -1;
    }
    if (r.records < 2) {
        if (!r.record_sizes.empty()) r.ntr = r.record_sizes.front() - r.na;
        return 0;
    }
    if (opt.all_records) {
        if (!r.record_sizes.empty()) {
            r.ntr = r.layout.traces() - r.na * r.records;
        } else {
            r.ntr *= r.records;
        }
        r.na *= r.records;
    } else if (one_trace_records(r)) {
        r.ntr = r.records;
        r.na *= r.records;
    } else if (opt.given_record) {
        r.k = record;
    } else {
        int value = r.st.last_record;
        if (opt.trace_headers) {
            const std::string prompt =
                std::string(kRecordQuestion1) + iw(r.records, 6) + std::string(kRecordQuestion2);
            if (tv::segy_integer_dialog(prompt, value) != 0) return 1;
        }
        if (value < 1 || value > r.records) {
            message(value < 1 ? kRecordBelow : kRecordBeyond);
            return -1;
        }
        r.k = value;
    }
    if (!opt.all_records && !r.record_sizes.empty()) r.ntr = record_size(r, r.k) - r.na;
    return 0;
}

// The record chosen is offered next time.
int settle_record_counts(FileRead& r) {
    if (r.ntr + r.na > INT_MAX) {
        message(std::string(kAllocShot) + iw(-1, 6));
        return -1;
    }
    r.st.last_record = r.k;
    r.format = r.st.format;
    return 0;
}

// The record's header from the binary header (kept as the file holds it),
// or, without one, from the user's short header (counts, interval, first
// trace, format).
int take_record_header(FileRead& r, int& record) {
    SHOTREC& work = r.work;
    const std::int64_t ntotal = r.ntr + r.na;
    work.NTRACE = static_cast<int>(ntotal);
    work.NSAMP = static_cast<int>(r.ns);
    if (r.binary_read) {
        work.NAUX = static_cast<int>(r.na);
        work.ISHOT = get(r.bin.data(), binary_field::job_identification_number);
        work.DT = static_cast<float>(get(r.bin.data(), binary_field::sample_interval)) / 1000.0f;
        work.SEGYBIN = r.bin;
        r.skip_traces = record_first(r, r.k);
        if (!r.opt.given_record) record = r.k;
        return 0;
    }
    int first = r.opt.given_record ? record : r.k;
    if (tv::segy_short_header_dialog(work, first, r.format) != 0) return 1;
    if (!valid_format(r.format)) {
        message(std::string(kInvalidFormat) + iw(r.format, 5));
        return -1;
    }
    r.st.format = r.format;
    r.b = r.format == 3 ? 2 : 4;
    const std::int64_t traces = std::max(work.NTRACE, 1);
    r.na = std::min<std::int64_t>(std::max(work.NAUX, 0), traces);
    r.ntr = traces - r.na;
    r.ns = work.NSAMP;
    r.skip_traces = std::max(first, 1) - 1;
    if (!r.opt.given_record) record = first;
    return 0;
}

// Moves the file to the record, where the walk found it when it laid out
// the file.
int advance_to_record(FileRead& r) {
    r.record_start = r.data_start + r.skip_traces * (kTraceHeaderBytes + r.ns * r.b);
    if (r.layout.walked && r.skip_traces > 0)
        r.record_start =
            walk_traces(r.h, r.data_start, r.size, r.binary_ns, r.b, r.st.big_endian, r.skip_traces)
                .stop_at;
    if (r.skip_traces > 0) {
        std::int64_t pos = 0;
        if (r.record_start < 0 || IADVFIL(r.h, r.record_start - r.data_start, pos) != 0 || pos > r.size) {
            message(std::string(kAdvance) + iw(r.k, 6));
            return -1;
        }
    }
    return 0;
}

// Gives 0 to every sample of traces first..last of the record's arrays.
void zero_columns(SHOTREC& work, int first, int last) {
    for (int j = std::max(first, 1); j <= last; ++j)
        std::fill_n(work.TRACES.column(j), work.TRACES.rows(), 0.0f);
}

// The sample count the first trace settles (its own count where the
// traces' own counts lay out the file, the layout's where the traces are of
// one size; else the 4-byte count at the start bytes the user confirms),
// and the record's arrays for it. A first trace the file does not hold is
// refused, naming it and where the file ends.
int settle_first_trace(FileRead& r, const std::uint8_t* t) {
    SHOTREC& work = r.work;
    const bool big = r.st.big_endian;
    const std::int64_t ntotal = r.ntr + r.na;
    const std::int64_t stated = r.use_headers ? get(t, trace_field::samples_in_trace) : 0;
    if (r.use_headers && get(t, trace_field::sample_interval) > 0)
        work.DT = static_cast<float>(get(t, trace_field::sample_interval)) / 1000.0f;
    r.stated_first = stated;
    if (stated > 0 && !(r.layout.known && !r.layout.walked)) r.ns = stated;
    if (r.ns < 1) {
        SEGYSTARTBYTES bytes = SEGYNSBYTES;
        if (tv::segy_input_start_bytes_dialog(bytes) != 0) return 1;
        SEGYNSBYTES = bytes;
        if (!binary_start_byte_ok(bytes.IBINARYBYTE) ||
            (r.use_headers && !trace_start_byte_ok(bytes.ITRACEBYTE))) {
            const int bad =
                binary_start_byte_ok(bytes.IBINARYBYTE) ? bytes.ITRACEBYTE : bytes.IBINARYBYTE;
            message(std::string(kBadStartByte) + iw(bad, 5));
            return -1;
        }
        r.ns = get_s32(r.raw_bin.data(), bytes.IBINARYBYTE, big);
        r.four_byte = true;
    }
    if (r.ns < 1) {
        message(kNoSamples);
        return -1;
    }
    // No trace of the record can be longer than the file: allocate for the
    // traces the file can hold (one more, to find its end).
    const std::int64_t trace_bytes = kTraceHeaderBytes + r.ns * r.b;
    if (r.size - (r.record_start + kTraceHeaderBytes) < r.ns * r.b) {
        if (r.format == 4) {
            message(kFormat4);
        } else {
            message(file_end_message(r, 1, r.record_start, r.ns));
        }
        return -1;
    }
    const std::int64_t fit = (r.size - r.record_start) / trace_bytes;
    work.NSAMP = static_cast<int>(r.ns);
    work.NTRACE = static_cast<int>(std::min(ntotal, fit + 1));
    int as = 0;
    // Each trace the file holds in full is written whole or not counted
    // (hand_over gives 0 to those not read); the one beyond, which the file
    // ends in, starts at 0 as a short read leaves it.
    tv::allocate_shotrec_for_overwrite(work, as);
    if (as != 0) {
        message(std::string(kAllocShot) + iw(as, 6));
        return -1;
    }
    r.whole_traces = static_cast<int>(std::min<std::int64_t>(fit, work.NTRACE));
    zero_columns(work, r.whole_traces + 1, work.TRACES.cols());
    work.NTRACE = static_cast<int>(ntotal);
    work.NAUX = static_cast<int>(r.na);
    for (std::size_t j = 0; j < work.GEOLOC.size(); ++j) work.GEOLOC[j] = static_cast<float>(j + 1);
    work.LPICKS = false;
    work.FSTEXT[0] = acquisition_date(get(t, trace_field::year_data_recorded), get(t, trace_field::day_of_year));
    work.IFSLEN[0] = INDSTR(work.FSTEXT[0], static_cast<int>(tv::kFsTextChars));
    try {
        if (r.format == 3) r.itrace.resize(static_cast<std::size_t>(r.ns));
    } catch (const std::bad_alloc&) {
        message(kAllocI);
        return -1;
    }
    try {
        if (r.format == 2) r.jtrace.resize(static_cast<std::size_t>(r.ns));
    } catch (const std::bad_alloc&) {
        message(kAllocJ);
        return -1;
    }
    return 0;
}

// Whether a later trace has the record's sample count and interval (by its
// own header, `t` in machine order, `raw` as in the file); false after the
// message.
bool same_layout(const FileRead& r, const std::uint8_t* t, const SegyTraceHeader& raw) {
    std::int64_t stated = get(t, trace_field::samples_in_trace);
    bool same = true;
    if (stated == 0) {
        if (r.four_byte) {
            stated = get_s32(raw.data(), SEGYNSBYTES.ITRACEBYTE, r.st.big_endian);
            same = stated == r.ns;
        }
    } else {
        same = stated == r.ns || stated == r.stated_first;
    }
    if (!same) {
        message(std::string(kSamplesDiffer) + iw(r.ns, 6) + std::string(kVersus) + iw(stated, 6));
        return false;
    }
    const std::uint32_t us = get(t, trace_field::sample_interval);
    const float dt = static_cast<float>(us) / 1000.0f;
    if (us > 0 && !LNLYEQ(r.work.DT, dt)) {
        message(std::string(kIntervalDiffers) + IFmtWriteF(r.work.DT, 6, 3) + std::string(kVersus) +
                IFmtWriteF(dt, 6, 3));
        return false;
    }
    return true;
}

// A trace's peak and the record's range from its samples (the range as
// FINDNX gives it).
void take_range(SHOTREC& work, int i, float lo, float hi) {
    work.TRACEMAX[static_cast<std::size_t>(i - 1)] = std::max(hi, std::fabs(lo));
    work.AMPMIN = std::min(work.AMPMIN, lo);
    work.AMPMAX = std::max(work.AMPMAX, hi);
}

// How reading the samples of a trace ended.
enum class SamplesRead { done, short_read, failed };

// The record's traces come in blocks of this many bytes, their headers and
// samples taken out of the block: one system call per block, and each
// trace's samples converted from the block straight into their column.
constexpr std::size_t kTraceBlockBytes = 256 * 1024;

// The samples of trace i (the next bytes of `in`) into its column, with its
// peak and the record's range taken in the same pass. The words of a
// little-endian file of format code 1 are kept as they are, and counted,
// until the record tells what they are (decode_little_code1). A short read
// is the file's end; `failed` comes after the message.
SamplesRead read_trace_samples(FileRead& r, tv::BlockReader& in, int i) {
    SHOTREC& work = r.work;
    const bool big = r.st.big_endian;
    float* col = work.TRACES.column(i);
    const int n = static_cast<int>(r.ns);
    float range[2] = {kNoRangeLow, kNoRangeHigh};
    if (r.format < 1 || r.format > 5 || r.format == 4) {
        // TRCYIN stores nothing for the formats that come here.
        std::fill_n(col, n, 0.0f);
        int ts = 0;
        TRCYIN(col, r.format, r.h, n, big, ts);
        if (ts != 0) return SamplesRead::failed;
        tv::sample_range(col, n, range[0], range[1]);
        take_range(work, i, range[0], range[1]);
        return SamplesRead::done;
    }
    const std::uint8_t* bytes = in.next(static_cast<std::size_t>(r.ns * r.b));
    if (!bytes) return SamplesRead::short_read;
    if (r.little_code1) {
        std::memcpy(col, bytes, 4 * static_cast<std::size_t>(n));
        for (int s = 0; s < n; ++s) {
            std::uint32_t w;
            std::memcpy(&w, col + s, 4);
            if ((w & 0x00FFFFFFu) == 0) continue;
            ++r.nonzero_words;
            const std::uint32_t digit = w >> 20 & 0xFu;
            if (digit == 0) ++r.unnormalized_words;
            if (digit == 1 || digit == 15) ++r.beside_gap_words;
        }
        return SamplesRead::done;
    }
    if (r.format == 3) {
        take_integer_samples(bytes, r.itrace, col, n, big);
        tv::sample_range(col, n, range[0], range[1]);
    } else if (r.format == 2) {
        take_integer_samples(bytes, r.jtrace, col, n, big);
        tv::sample_range(col, n, range[0], range[1]);
    } else if (r.format == 1) {
        tv::ibm_to_ieee_range(bytes, col, n, range[0], range[1]);
    } else {
        tv::ieee_range(bytes, col, n, big, range[0], range[1]);
    }
    take_range(work, i, range[0], range[1]);
    return SamplesRead::done;
}

// The first n traces of a little-endian record of format code 1 as what
// their words are (kIbmEvidence): IEEE floats when a word is no normalized
// IBM float, IBM floats when enough words lie beside the IEEE floats' gap
// and none in it, else IEEE floats (the layout's reading, which recorders'
// files of this kind need), said with the range of each reading. Then each
// trace's peak and the record's range.
void decode_little_code1(FileRead& r, int n) {
    if (!r.little_code1) return;
    SHOTREC& work = r.work;
    const int ns = static_cast<int>(r.ns);
    const bool ibm = r.unnormalized_words == 0 && r.beside_gap_words >= kIbmEvidence;
    if (r.unnormalized_words == 0 && r.nonzero_words > 0 && !ibm) {
        float ieee_lo = kNoRangeLow, ieee_hi = kNoRangeHigh, ibm_lo = kNoRangeLow, ibm_hi = kNoRangeHigh;
        std::vector<float> words(static_cast<std::size_t>(ns));
        for (int i = 1; i <= n; ++i) {
            const float* col = work.TRACES.column(i);
            tv::sample_range(col, ns, ieee_lo, ieee_hi);
            std::copy_n(col, ns, words.data());
            F4SWAP(words.data(), ns);
            tv::ibm_to_ieee_range(words.data(), words.data(), ns, ibm_lo, ibm_hi);
        }
        auto range = [](float lo, float hi) { return "from " + shown_value(lo) + " to " + shown_value(hi); };
        const Field& code = binary_field::data_sample_format_code;
        tell_once(r, std::string(kTakenAsIeee1) + std::string(code.name) + " 1 (" + place_of(code) + ")" +
                         std::string(kTakenAsIeeeCode) + number(r.nonzero_words) + std::string(kTakenAsIeee2) +
                         range(ieee_lo, ieee_hi) + std::string(kTakenAsIeee3) + range(ibm_lo, ibm_hi) +
                         std::string(kTakenAsIeee4));
    }
    work.SEGYIBM = ibm;
    for (int i = 1; i <= n; ++i) {
        float* col = work.TRACES.column(i);
        float lo = kNoRangeLow, hi = kNoRangeHigh;
        if (ibm) {
            F4SWAP(col, ns);
            tv::ibm_to_ieee_range(col, col, ns, lo, hi);
        } else {
            tv::sample_range(col, ns, lo, hi);
        }
        take_range(work, i, lo, hi);
    }
}

// The record's first n traces replace the caller's: the geophone interval
// they give when the header gave none, the data and auxiliary traces among
// them, and the file's own layout with the kept headers.
void hand_over(FileRead& r, SHOTREC& sr, int n) {
    SHOTREC& work = r.work;
    decode_little_code1(r, n);
    zero_columns(work, n + 1, r.whole_traces);
    work.NTRACE = n;
    work.LSEGYHDR = r.opt.trace_headers;
    work.SEGYBIGEND = r.st.big_endian;
    work.SEGYEBCDIC = r.st.ebcdic;
    if (!r.little_code1) work.SEGYIBM = r.format == 1;
    work.SEGYSHOTELEV = work.SHOTELEV;
    work.SEGYSHOTDEPTH = work.SHOTDEPTH;
    work.SEGYUPHOLE = work.UPHOLE;
    work.SEGYDELAY = work.DELAY;
    work.SEGYTRACES = clamp_int(r.ntr + r.na);
    if (!(work.GEOSPACE > 0.0f) && n >= 2) {
        const auto [lo, hi] = std::minmax_element(work.GEOLOC.begin(), work.GEOLOC.begin() + n);
        work.GEOSPACE = (*hi - *lo) / static_cast<float>(n - 1);
        if (work.GEOSPACE == 0.0f) {
            r.receivers_placed = true;
            for (int j = 0; j < n; ++j)
                work.GEOLOC[static_cast<std::size_t>(j)] = static_cast<float>(j + 1);
            work.GEOSPACE = 1.0f;
        }
    }
    work.NTRACE = std::min(static_cast<int>(r.ntr), n);
    work.NAUX = n - work.NTRACE;
    std::swap(sr, work);
}

// A read that ends part-way: the traces read so far replace the caller's,
// and the status is -1 all the same.
int keep_read(FileRead& r, SHOTREC& sr, int n) {
    if (n > 0) hand_over(r, sr, n);
    return -1;
}

// Each trace of the record: its header, the layout the first one settles
// and the others keep, its samples; then the record replaces the caller's.
// A file that ends before the record does keeps the traces before and says
// where it ends.
int read_traces(FileRead& r, SHOTREC& sr) {
    SHOTREC& work = r.work;
    work.AMPMIN = kNoRangeLow;
    work.AMPMAX = kNoRangeHigh;
    const int n_all = static_cast<int>(r.ntr + r.na);
    tv::TraceFileProgress progress(!r.opt.count_only && !r.opt.given_record && n_all > 100, r.path);
    SegyTraceHeader th{};
    std::int64_t pos = r.record_start;
    tv::BlockReader in(r.h, kTraceBlockBytes);
    for (int i = 1; i <= n_all; ++i) {
        progress.set(i, n_all);
        if (tv::trace_file_cancel_poll(0)) {
            message(kCancelled);
            return keep_read(r, sr, i - 1);
        }
        const std::uint8_t* head = in.next(kTraceHeaderBytes);
        if (!head) {
            message(file_end_message(r, i, pos, r.ns));
            return keep_read(r, sr, i - 1);
        }
        std::memcpy(th.data(), head, kTraceHeaderBytes);
        const SegyTraceHeader raw = th;
        if (r.st.big_endian) SWAPTRHEAD(th);
        const std::uint8_t* t = th.data();
        if (i == 1) {
            if (const int s = settle_first_trace(r, t); s != 0) return s;
        } else if (r.use_headers && !same_layout(r, t, raw)) {
            return keep_read(r, sr, i - 1);
        }
        if (r.use_headers) take_trace_header(work, i, th, static_cast<int>(r.ns));
        if (!(work.DT > 0.0f)) {
            message(kZeroRate);
            return -1;
        }
        const SamplesRead read = read_trace_samples(r, in, i);
        if (read == SamplesRead::short_read) message(file_end_message(r, i, pos, r.ns));
        if (read != SamplesRead::done) return keep_read(r, sr, i - 1);
        pos += kTraceHeaderBytes + r.ns * r.b;
        if (tv::trace_file_cancel_poll(0)) return keep_read(r, sr, i);
    }
    hand_over(r, sr, n_all);
    if (r.receivers_placed) {
        const Field& x = trace_field::source_x;
        tell_once(r, std::string(kPlaced1) + place_of(trace_field::group_x) + std::string(kPlaced2) +
                         std::string(x.name) + " (" + place_of(x) + ")" + std::string(kPlaced3));
    }
    return 0;
}

}  // namespace

void SEGYIN(SHOTREC& sr, std::string_view name, int& record, int& status,
            const tv::SegyReadOptions& options) {
    status = -1;
    FileRead r{.opt = options, .st = reader_state(), .path = trimmed(name)};
    const tv::TraceFileBeingRead named(r.path);
    const tv::ReadOnlyFile file(r.path);
    if (!file.is_open()) {
        message(kOpen);
        return;
    }
    r.h = file.handle();
    r.st.big_endian = options.big_endian;
    r.work = tv::shotrec_header_copy(sr);
    r.work.FSTEXT[0].clear();
    r.work.IFSLEN[0] = 0;
    BusyPointer busy(!options.given_record);
    r.use_headers = options.trace_headers || options.trace_headers_unasked;
    r.text_read = options.trace_headers || options.read_text;
    r.binary_read = options.trace_headers || options.read_binary;

    if (read_file_headers(r) != 0) return;
    take_trace_counts(r);
    lay_out_traces(r);
    if ((status = settle_trace_counts(r)) != 0) return;
    count_records(r);
    // One-trace records are read as one record of them all (choose_record):
    // counted so, the file is that one record.
    if (r.records >= 2 && options.count_only && !one_trace_records(r)) {
        record = clamp_int(r.records);
        status = 0;
        return;
    }
    if ((status = choose_record(r, record)) != 0) return;
    if ((status = settle_record_counts(r)) != 0) return;
    if ((status = take_record_header(r, record)) != 0) return;
    if ((status = advance_to_record(r)) != 0) return;
    status = read_traces(r, sr);
}
