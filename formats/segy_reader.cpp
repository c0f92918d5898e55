// The SEG-Y reader: the file headers, the byte order from the format code,
// the record count from the traces' own lengths (else from the file size),
// the record question, then one trace header and the samples of each trace
// of the record. The file is read into a fresh record that replaces the
// caller's at the end.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "formats/ibm_ieee.h"
#include "formats/segy.h"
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
constexpr std::string_view kExtendedText = "EXTENDED TEXTUAL FILE HEADERS ARE NOT SUPPORTED: ";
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
constexpr std::string_view kTrace = "ERROR READING SEGY TRACE";
constexpr std::string_view kEndOfFile = "END OF FILE HAS BEEN REACHED WHILE READING TRACES";
constexpr std::string_view kBeyondTrace = "ATTTEMPT TO READ BEYOND TRACE END";
constexpr std::string_view kFormat4 = "SEG-Y FORMAT NUMBER 4 IS UNSUPPORTED";

constexpr int kChunkSamples = 100;
constexpr float kNoRangeLow = 1.0e30f;
constexpr float kNoRangeHigh = -1.0e30f;

// What the reader keeps between calls.
struct ReaderState {
    bool big_endian = false;
    bool ebcdic = false;
    int last_record = 1;
    int format = 0;
};
ReaderState& reader_state() {
    static ReaderState s;
    return s;
}

void message(std::string_view text) { tv::trace_file_message(text); }

class Closer {
  public:
    explicit Closer(int h) : h_(h) {}
    ~Closer() { ICLSFIL(h_); }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

  private:
    int h_;
};

// Reads n integer samples of the trace (16-bit or 32-bit words in the file's
// byte order) through `words` into trace(1..n) as floats.
template <class Word>
bool read_integer_samples(int handle, std::vector<Word>& words, float* trace, int n, bool big_endian) {
    if (JREDFIL(handle, words.data(), static_cast<int>(sizeof(Word)) * n) != 0) return false;
    if (big_endian) {
        if constexpr (sizeof(Word) == 2) {
            I2SWAP(words.data(), n);
        } else {
            F4SWAP(words.data(), n);
        }
    }
    for (int s = 0; s < n; ++s) trace[s] = static_cast<float>(words[static_cast<std::size_t>(s)]);
    return true;
}

bool valid_format(int code) { return code >= 1 && code <= 5; }

// The message a short read of the samples gives for the format.
void report_short_samples(int format) {
    if (format == 4) {
        message(kFormat4);
    } else {
        message(format == 2 || format == 3 ? kTrace : kEndOfFile);
    }
}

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
    const std::uint8_t* t = th.data();
    const std::size_t j = static_cast<std::size_t>(i - 1);
    const int sc = ms16(t, 71);
    const int se = ms16(t, 69);
    sr.SEGYTRHEAD[j] = th;
    sr.ISRCSTATION[j] = ms32(t, 9);
    sr.IRCVSTATION[j] = ms32(t, 13);
    sr.LDEADTR[j] = ms16(t, 29) == 2;
    sr.IVSTACK[j] = ms16(t, 31);
    sr.GOFF[j] = scaled(ms32(t, 37), sc);
    sr.GEOELE[j] = scaled(ms32(t, 41), se);
    sr.SHOTELEV = scaled(ms32(t, 45), se);
    sr.SHOTDEPTH = scaled(ms32(t, 49), se);
    sr.SHOTLOCX[j] = sr.SHOTX = scaled(ms32(t, 73), sc);
    sr.SHOTLOCY[j] = sr.SHOTY = scaled(ms32(t, 77), sc);
    sr.GEOLOC[j] = scaled(ms32(t, 81), sc);
    sr.GEOLOCY[j] = scaled(ms32(t, 85), sc);
    sr.UPHOLE = static_cast<float>(ms16(t, 95)) / 1000.0f;
    sr.TOTSTATIC[j] = static_cast<float>(ms16(t, 103));
    sr.DELAY = static_cast<float>(ms16(t, 109));
    sr.IFXGAIN[j] = ms16(t, 121);
    sr.INOTCH[j] = static_cast<std::int16_t>(ms16(t, 145));
    sr.ILOCUT[j] = static_cast<std::int16_t>(ms16(t, 149));
    sr.IHICUT[j] = static_cast<std::int16_t>(ms16(t, 151));
    sr.IYEAR[j] = static_cast<std::int16_t>(ms16(t, 157));
    sr.IDAY[j] = static_cast<std::int16_t>(ms16(t, 159));
    sr.IHOUR[j] = static_cast<std::int16_t>(ms16(t, 161));
    sr.IMINUTE[j] = static_cast<std::int16_t>(ms16(t, 163));
    sr.ISECOND[j] = static_cast<std::int16_t>(ms16(t, 165));
    sr.ITBASE[j] = static_cast<std::int16_t>(ms16(t, 167));
    const std::int32_t pick = ms32(t, kPickByte);
    const bool tagged = std::memcmp(t + kTagByte - 1, kPickTag.data(), 4) == 0;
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

TraceWalk walk_traces(int handle, std::int64_t start, std::int64_t size, std::int64_t ns, int b,
                      bool big_endian, std::int64_t stop = -1) {
    TraceWalk w;
    std::int64_t pos = start;
    while (size - pos >= kTraceHeaderBytes) {
        if (w.traces == stop) {
            w.stop_at = pos;
            break;
        }
        std::uint8_t count[2];
        if (ISETFIL(handle, pos + 114) != 0 || JREDFIL(handle, count, 2) != 0) break;
        const std::int64_t stated = get_u16(count, 1, big_endian);
        const std::int64_t n = stated > 0 ? stated : ns;
        if (n < 1 || size - pos - kTraceHeaderBytes < n * b) break;
        pos += kTraceHeaderBytes + n * b;
        ++w.traces;
    }
    w.whole = stop < 0 && pos == size && w.traces > 0;
    (void)ISETFIL(handle, start);
    return w;
}

}  // namespace

namespace tv {
void reset_segy_reader_state() { reader_state() = ReaderState{}; }
}  // namespace tv

// The whole trace wanted as it stands: read straight into the trace and
// convert in place; the peak only when asked for, the range (FINDNX's, from
// lo and hi) when range is given: IBM samples are converted and scanned in
// one pass while the trace is in the cache.
bool read_whole_trace(float* trace, int handle, int ns, int format, bool big_endian, float* peak,
                      float* range = nullptr) {
    if (JREDFIL(handle, trace, 4 * ns) != 0) return false;
    if (format == 1) {
        if (range) {
            tv::ibm_to_ieee_range(trace, trace, ns, range[0], range[1]);
            range = nullptr;
        } else {
            IBMTOIEEE(trace, trace, ns);
        }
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
    if (range) tv::sample_range(trace, ns, range[0], range[1]);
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
            if (ebcdic) ECD2ASC(card, kCardChars);
            sr.SEGYTEXT[static_cast<std::size_t>(k - 1)] = card;
        }
    }
    if (trace_headers || read_binary) {
        if (JREDFIL(handle, binary.data(), kBinaryBytes) != 0) {
            status = -1;
            return;
        }
        const int little = get_s16(binary.data(), 25, false);
        if (valid_format(little)) {
            big_endian = false;
        } else {
            const int swapped = get_s16(binary.data(), 25, true);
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

void SEGYIN(SHOTREC& sr, std::string_view name, int& record, int& status, bool count_only,
            bool given_record, bool trace_headers, bool read_text, bool read_binary,
            bool big_endian, bool trace_headers2, bool all_records) {
    status = -1;
    ReaderState& st = reader_state();
    const std::string path = trimmed(name);
    const int h = IOPNRLY(path);
    if (h < 0) {
        message(kOpen);
        return;
    }
    Closer closer(h);
    st.big_endian = big_endian;
    SHOTREC work = tv::shotrec_header_copy(sr);
    work.FSTEXT[0].clear();
    work.IFSLEN[0] = 0;
    BusyPointer busy(!given_record);
    const bool use_headers = trace_headers || trace_headers2;
    const bool text_read = trace_headers || read_text;
    const bool binary_read = trace_headers || read_binary;

    // Steps 2 and 3: the file headers.
    SegyBinaryHeader bin{};
    int hs = 0;
    SEGYHI(h, bin, work, trace_headers, read_text, read_binary, st.big_endian, st.ebcdic, hs);
    if (hs != 0) {
        message(kMainHeader);
        return;
    }
    SegyBinaryHeader raw_bin = bin;  // as in the file, for the 4-byte count
    if (binary_read && st.big_endian) tv::swap_segy_binary_header(raw_bin);
    // Bytes 61-400 are never converted: they stand in the file's order.
    const int extended = binary_read ? get_s16(bin.data(), 305, st.big_endian) : 0;
    if (extended != 0) {
        message(std::string(kExtendedText) + iw(extended, 5));
        return;
    }
    const std::int64_t size = std::max<std::int64_t>(IOsFileSize(path), 0);
    const std::int64_t data_start = (text_read ? kTextBytes : 0) + (binary_read ? kBinaryBytes : 0);

    // Step 4: counts, records, the record to read.
    std::int64_t ntr = ms16(bin.data(), 13);
    std::int64_t na = std::max(0, ms16(bin.data(), 15));
    std::int64_t ns = mu16(bin.data(), 21);
    if (ms16(bin.data(), 25) > 0) st.format = ms16(bin.data(), 25);
    int b = st.format == 3 ? 2 : 4;
    if (binary_read && !st.big_endian && st.format == 1) {
        st.format = 5;
        mput16(bin.data(), 25, 5);
    }
    if (ntr < 1) {
        if (binary_read) {
            ntr = std::max<std::int64_t>(size - data_start, 0) / (ns * b + kTraceHeaderBytes);
            na = 0;
        }
        int value = clamp_int(ntr);
        if (tv::segy_integer_dialog(kTracesQuestion, value) != 0) {
            status = 1;
            return;
        }
        if (value < 1) {
            message(kTracesNotPositive);
            return;
        }
        ntr = value;
    }
    const std::int64_t record_traces = ntr + na;
    const std::int64_t trace_bytes_header = kTraceHeaderBytes + ns * b;
    // With the trace headers the records are counted by their traces' own
    // lengths where those lay out the file.
    const TraceWalk walk = use_headers && binary_read
                               ? walk_traces(h, data_start, size, ns, b, st.big_endian)
                               : TraceWalk{};
    const std::int64_t records =
        walk.whole    ? walk.traces / record_traces
        : binary_read ? std::max<std::int64_t>(size - data_start, 0) / (record_traces * trace_bytes_header)
                      : 1;
    int k = 1;
    if (records >= 2 && (ns >= 1 || walk.whole)) {
        if (count_only) {
            record = clamp_int(records);
            status = 0;
            return;
        }
        if (given_record && (record < 1 || record > records)) {
            message(record < 1 ? kRecordBelow : kRecordBeyond);
            return;
        }
        if (all_records) {
            ntr *= records;
            na *= records;
        } else if (ntr == 1) {
            ntr = records;
            na *= records;
        } else if (given_record) {
            k = record;
        } else {
            int value = st.last_record;
            if (trace_headers) {
                const std::string prompt =
                    std::string(kRecordQuestion1) + iw(records, 6) + std::string(kRecordQuestion2);
                if (tv::segy_integer_dialog(prompt, value) != 0) {
                    status = 1;
                    return;
                }
            }
            if (value < 1 || value > records) {
                message(value < 1 ? kRecordBelow : kRecordBeyond);
                return;
            }
            k = value;
        }
    }
    if (ntr + na > INT_MAX) {
        message(std::string(kAllocShot) + iw(-1, 6));
        return;
    }
    mput16(bin.data(), 13, ntr);
    mput16(bin.data(), 15, na);
    st.last_record = k;  // step 5
    std::int64_t ntotal = ntr + na;
    int format = st.format;

    // Step 6: the record's header.
    std::int64_t skip_traces = 0;  // traces before the record or the first trace to read
    if (binary_read) {
        work.NTRACE = static_cast<int>(ntotal);
        work.NAUX = static_cast<int>(na);
        work.ISHOT = ms32(bin.data(), 1);
        work.DT = static_cast<float>(mu16(bin.data(), 17)) / 1000.0f;
        work.NSAMP = static_cast<int>(ns);
        work.SEGYBIN = bin;
        skip_traces = record_traces * (k - 1);
        if (!given_record) record = k;
    } else {
        // Without the binary header the user states the counts.
        work.NTRACE = static_cast<int>(ntotal);
        work.NSAMP = static_cast<int>(ns);
        int first = given_record ? record : k;
        if (tv::segy_short_header_dialog(work, first, format) != 0) {
            status = 1;
            return;
        }
        if (!valid_format(format)) {
            message(std::string(kInvalidFormat) + iw(format, 5));
            return;
        }
        st.format = format;
        b = format == 3 ? 2 : 4;
        ntotal = std::max(work.NTRACE, 1);
        ntr = ntotal;
        na = std::min<std::int64_t>(std::max(work.NAUX, 0), ntotal);
        ntr = ntotal - na;
        ns = work.NSAMP;
        skip_traces = std::max(first, 1) - 1;
        if (!given_record) record = first;
    }

    // Step 7: advance to the record, where the walk found it when it laid
    // out the file.
    std::int64_t record_start = data_start + skip_traces * (kTraceHeaderBytes + ns * b);
    if (walk.whole && skip_traces > 0)
        record_start = walk_traces(h, data_start, size, ns, b, st.big_endian, skip_traces).stop_at;
    if (skip_traces > 0) {
        std::int64_t pos = 0;
        if (IADVFIL(h, record_start - data_start, pos) != 0 || pos > size) {
            message(std::string(kAdvance) + iw(k, 6));
            return;
        }
    }

    // Step 8: the traces.
    const bool big = st.big_endian;
    work.AMPMIN = kNoRangeLow;
    work.AMPMAX = kNoRangeHigh;
    tv::TraceFileProgress progress(!count_only && !given_record && ntotal > 100, path);
    SegyTraceHeader th{};
    std::vector<std::int16_t> itrace;
    std::vector<std::int32_t> jtrace;
    std::int64_t stated_first = 0;  // trace 1's own 16-bit count
    bool four_byte = false;         // ns came from the 4-byte count
    const int n_all = static_cast<int>(ntotal);
    const int data_traces = static_cast<int>(ntr);

    // The record as far as read replaces the caller's; the status is -1.
    auto finish = [&](int n) {
        work.NTRACE = n;
        work.LSEGYHDR = trace_headers;
        if (!(work.GEOSPACE > 0.0f) && n >= 2) {
            const auto [lo, hi] = std::minmax_element(work.GEOLOC.begin(), work.GEOLOC.begin() + n);
            work.GEOSPACE = (*hi - *lo) / static_cast<float>(n - 1);
            if (work.GEOSPACE == 0.0f) {
                for (int j = 0; j < n; ++j) work.GEOLOC[static_cast<std::size_t>(j)] = static_cast<float>(j + 1);
                work.GEOSPACE = 1.0f;
            }
        }
        work.NTRACE = std::min(data_traces, n);
        work.NAUX = n - work.NTRACE;
        std::swap(sr, work);
    };
    auto keep_read = [&](int n) {
        if (n > 0) finish(n);
        status = -1;
    };

    for (int i = 1; i <= n_all; ++i) {
        progress.set(i, n_all);
        if (tv::trace_file_cancel_poll(0)) {
            message(kCancelled);
            keep_read(i - 1);
            return;
        }
        if (JREDFIL(h, th.data(), kTraceHeaderBytes) != 0) {
            message(kTraceHeader);
            keep_read(i - 1);
            return;
        }
        const SegyTraceHeader raw = th;
        if (big) SWAPTRHEAD(th);
        const std::uint8_t* t = th.data();

        if (i == 1) {
            const std::int64_t stated = use_headers ? mu16(t, 115) : 0;
            if (use_headers && mu16(t, 117) > 0) work.DT = static_cast<float>(mu16(t, 117)) / 1000.0f;
            stated_first = stated;
            // The first trace's count, unless it disagrees with the binary
            // header's and only the binary header's count fits the file.
            auto fits = [&](std::int64_t n) {
                return record_start + ntotal * (kTraceHeaderBytes + n * b) <= size;
            };
            if (stated > 0 && (ns < 1 || stated == ns || fits(stated) || !fits(ns))) ns = stated;
            if (ns < 1) {
                SEGYSTARTBYTES bytes = SEGYNSBYTES;
                if (tv::segy_input_start_bytes_dialog(bytes) != 0) {
                    status = 1;
                    return;
                }
                SEGYNSBYTES = bytes;
                if (!binary_start_byte_ok(bytes.IBINARYBYTE) ||
                    (use_headers && !trace_start_byte_ok(bytes.ITRACEBYTE))) {
                    const int bad = binary_start_byte_ok(bytes.IBINARYBYTE) ? bytes.ITRACEBYTE
                                                                            : bytes.IBINARYBYTE;
                    message(std::string(kBadStartByte) + iw(bad, 5));
                    return;
                }
                ns = get_s32(raw_bin.data(), bytes.IBINARYBYTE, big);
                four_byte = true;
            }
            if (ns < 1) {
                message(kNoSamples);
                return;
            }
            // No trace of the record can be longer than the file: allocate
            // for the traces the file can hold (one more, to find its end).
            const std::int64_t trace_bytes = kTraceHeaderBytes + ns * b;
            if (size - (record_start + kTraceHeaderBytes) < ns * b) {
                report_short_samples(format);
                return;
            }
            const std::int64_t fit = (size - record_start) / trace_bytes;
            work.NSAMP = static_cast<int>(ns);
            work.NTRACE = static_cast<int>(std::min(ntotal, fit + 1));
            int as = 0;
            ALLOCSR(work, as);
            if (as != 0) {
                message(std::string(kAllocShot) + iw(as, 6));
                return;
            }
            work.NTRACE = n_all;
            work.NAUX = static_cast<int>(na);
            for (std::size_t j = 0; j < work.GEOLOC.size(); ++j) work.GEOLOC[j] = static_cast<float>(j + 1);
            work.LPICKS = false;
            work.FSTEXT[0] = acquisition_date(ms16(t, 157), ms16(t, 159));
            work.IFSLEN[0] = INDSTR(work.FSTEXT[0], static_cast<int>(tv::kFsTextChars));
            try {
                if (format == 3) itrace.resize(static_cast<std::size_t>(ns));
            } catch (const std::bad_alloc&) {
                message(kAllocI);
                return;
            }
            try {
                if (format == 2) jtrace.resize(static_cast<std::size_t>(ns));
            } catch (const std::bad_alloc&) {
                message(kAllocJ);
                return;
            }
        } else if (use_headers) {
            std::int64_t stated = mu16(t, 115);
            bool same = true;
            if (stated == 0) {
                if (four_byte) {
                    stated = get_s32(raw.data(), SEGYNSBYTES.ITRACEBYTE, big);
                    same = stated == ns;
                }
            } else {
                same = stated == ns || stated == stated_first;
            }
            if (!same) {
                message(std::string(kSamplesDiffer) + iw(ns, 6) + std::string(kVersus) + iw(stated, 6));
                keep_read(i - 1);
                return;
            }
            const std::uint32_t us = mu16(t, 117);
            const float dt = static_cast<float>(us) / 1000.0f;
            if (us > 0 && !LNLYEQ(work.DT, dt)) {
                message(std::string(kIntervalDiffers) + IFmtWriteF(work.DT, 6, 3) +
                        std::string(kVersus) + IFmtWriteF(dt, 6, 3));
                keep_read(i - 1);
                return;
            }
        }
        if (use_headers) take_trace_header(work, i, th, static_cast<int>(ns));
        if (!(work.DT > 0.0f)) {
            message(kZeroRate);
            return;
        }

        // Samples.
        float* col = work.TRACES.column(i);
        const int n = static_cast<int>(ns);
        // The range as FINDNX gives it, found while each trace is in the cache.
        float range[2] = {kNoRangeLow, kNoRangeHigh};
        if (format == 2 || format == 3) {
            const bool read = format == 3 ? read_integer_samples(h, itrace, col, n, big)
                                          : read_integer_samples(h, jtrace, col, n, big);
            if (!read) {
                message(kTrace);
                keep_read(i - 1);
                return;
            }
            tv::sample_range(col, n, range[0], range[1]);
        } else if (format == 1 || format == 5) {
            // TRCYIN's read, with the range taken on the way.
            if (!read_whole_trace(col, h, n, format, big, nullptr, range)) {
                message(kEndOfFile);
                keep_read(i - 1);
                return;
            }
        } else {
            int ts = 0;
            TRCYIN(col, format, h, n, big, ts);
            if (ts != 0) {
                keep_read(i - 1);
                return;
            }
            tv::sample_range(col, n, range[0], range[1]);
        }
        const float lo = range[0];
        const float hi = range[1];
        work.TRACEMAX[static_cast<std::size_t>(i - 1)] = std::max(hi, std::fabs(lo));
        work.AMPMIN = std::min(work.AMPMIN, lo);
        work.AMPMAX = std::max(work.AMPMAX, hi);

        if (tv::trace_file_cancel_poll(0)) {
            keep_read(i);
            return;
        }
    }
    finish(n_all);
    status = 0;
}
