// The SEG-Y writer: the textual and binary file headers, then one trace
// header and the samples of every trace, into a temporary file beside the
// target that the closing call renames over it.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "formats/ibm_ieee.h"
#include "formats/segy.h"
#include "formats/segy_internal.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/strings.h"

namespace {

using namespace tv::segy;

constexpr std::string_view kNoBuffer = "CANNOT ALLOCATE ARRAY IN SEGYOUT";
constexpr std::string_view kReadOnlyLead = "File";
constexpr std::string_view kReadOnlyTail = " is Read-Only. Please change file attributes";
constexpr std::string_view kOpenOut = "SEGYOUT - ERROR OPENING SEGY OUTPUT FILE";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kMainHeaderOut =
    "SEGYOUT - ERROR WRITING MAIN SEGY HEADER BLOCK Be sure existing file is not read-only";
constexpr std::string_view kCancelled = "OUTPUT TERMINATED BY USER";
constexpr std::string_view kTraceHeaderOut = "SEGYOUT - ERROR WRITING TRACE HEADER";
constexpr std::string_view kTraceOut = "SEGYOUT - ERROR WRITING TRACE";
constexpr std::string_view kIllegalFormat = "ILLEGAL FORMAT IN SEGYOUT: ";
constexpr std::string_view kIntervalRange =
    "SEGYOUT - SAMPLE INTERVAL MUST LIE BETWEEN 0.001 AND 65.535 MS: ";
constexpr std::string_view kDelayRange = "SEGYOUT - DELAY MUST LIE BETWEEN -32768 AND 32767 MS: ";
constexpr std::string_view kUpholeRange =
    "SEGYOUT - UPHOLE TIME MUST LIE BETWEEN -32.768 AND 32.767 MS: ";
constexpr std::string_view kNotOpen = "SEGYOUT - NO SEGY OUTPUT FILE IS OPEN";
constexpr std::string_view kOtherLayout =
    "SEGYOUT - RECORD DOES NOT MATCH THE SAMPLES OR FORMAT OF THE OPEN SEGY FILE";
constexpr std::string_view kBadRecord = "SEGYOUT - SHOT RECORD HOLDS FEWER TRACES OR SAMPLES THAN ITS COUNTS";
constexpr std::string_view kCloseOut = "SEGYOUT - ERROR CLOSING SEGY OUTPUT FILE";

constexpr float kPeak32 = 2000000.0f;
constexpr float kPeak16 = 32000.0f;
constexpr float kRev2Below = 0.001f;  // ms: revision-2 wording outside these
constexpr float kRev2Above = 32.767f;

// The file a multi-call write keeps open between calls.
struct WriterState {
    int handle = -1;
    int ns = 0;
    int format = 0;
    bool big_endian = false;
};
WriterState& writer_state() {
    static WriterState s;
    return s;
}

void message(std::string_view text) { tv::trace_file_message(text); }

void abandon_open_file() {
    WriterState& w = writer_state();
    if (w.handle >= 0) tv::abandon_file(w.handle);
    w = WriterState{};
}

// Renames the open file over its target and forgets it; false (after the
// message) when that fails.
bool commit_open_file() {
    WriterState& w = writer_state();
    const int h = w.handle;
    w = WriterState{};
    if (h >= 0 && tv::commit_file(h) != 0) {
        message(kCloseOut);
        return false;
    }
    return true;
}

// The binary header the file gets, in machine order: the record's kept
// header, or one built from its fields; either way with the counts,
// interval and format of what is written.
SegyBinaryHeader binary_header(const SHOTREC& sr, int format, int interval_us,
                               bool one_trace_per_record) {
    SegyBinaryHeader bin{};
    const int ns = sr.NSAMP;
    const int ns16 = ns <= kLargest16BitCount ? ns : 0;
    const tv::RecordLengthUnit unit = tv::record_length_unit(sr);
    if (sr.LSEGYHDR) {
        bin = sr.SEGYBIN;
    } else {
        mput32(bin.data(), 1, sr.ISHOT);
        mput16(bin.data(), 19, interval_us);
        mput16(bin.data(), 23, ns16);
        mput16(bin.data(), 29, 1);
    }
    // The measurement system of the positions written: 2 for feet, else 1
    // (metres); a kept header keeps its own when the record's unit is unknown.
    if (!sr.LSEGYHDR || unit != tv::RecordLengthUnit::unknown)
        mput16(bin.data(), 55, unit == tv::RecordLengthUnit::feet ? 2 : 1);
    mput16(bin.data(), 13, one_trace_per_record ? 1 : sr.NTRACE);
    mput16(bin.data(), 15, one_trace_per_record ? 0 : sr.NAUX);
    mput16(bin.data(), 17, interval_us);
    mput16(bin.data(), 21, ns16);
    mput16(bin.data(), 25, format);
    return bin;
}

// True when v, rounded, fits a signed 16-bit header field.
bool fits_16_bits(double v) {
    const double r = std::round(v);
    return std::isfinite(r) && r >= std::numeric_limits<std::int16_t>::min() &&
           r <= std::numeric_limits<std::int16_t>::max();
}

// A time for a message: its digits without the blanks of the field.
std::string shown_time(float v) {
    std::string text = IFmtWriteF(v, 16, 3);
    if (text.find('*') != std::string::npos) text = IFmtWriteE(v, 16, 6);
    return std::string(text.substr(text.find_first_not_of(' ')));
}

// Trace header i built from the record's fields, in machine order.
void build_trace_header(SegyTraceHeader& th, const SHOTREC& sr, int i, int interval_us) {
    th.fill(0);
    std::uint8_t* t = th.data();
    const std::size_t j = static_cast<std::size_t>(i - 1);
    auto hundredths = [](float v) { return nint32(static_cast<double>(v) * 100.0); };
    mput32(t, 1, i);
    mput32(t, 5, i);
    mput32(t, 9, sr.ISHOT);
    mput32(t, 13, sr.IRCVSTATION[j]);
    mput32(t, 17, sr.ISRCSTATION[j]);
    mput16(t, 29, sr.LDEADTR[j] ? 2 : 1);
    mput16(t, 31, sr.IVSTACK[j]);
    mput16(t, 33, 1);
    mput16(t, 35, 1);
    mput32(t, 37, hundredths(sr.GOFF[j]));
    mput32(t, 41, hundredths(sr.GEOELE[j]));
    mput32(t, 45, hundredths(sr.SHOTELEV));
    mput32(t, 49, hundredths(sr.SHOTDEPTH));
    mput16(t, 69, -100);
    mput16(t, 71, -100);
    mput32(t, 73, hundredths(sr.SHOTLOCX[j]));
    mput32(t, 77, hundredths(sr.SHOTLOCY[j]));
    mput32(t, 81, hundredths(sr.GEOLOC[j]));
    mput32(t, 85, hundredths(sr.GEOLOCY[j]));
    mput16(t, 89, 1);
    mput16(t, 95, nint32(static_cast<double>(sr.UPHOLE) * 1000.0));
    mput16(t, 103, nint32(sr.TOTSTATIC[j]));
    mput16(t, 109, nint32(sr.DELAY));
    mput16(t, 115, sr.NSAMP <= kLargest16BitCount ? sr.NSAMP : 0);
    mput16(t, 117, interval_us);
    mput16(t, 121, sr.IFXGAIN[j]);
    mput16(t, 145, sr.INOTCH[j]);
    mput16(t, 149, sr.ILOCUT[j]);
    mput16(t, 151, sr.IHICUT[j]);
    mput16(t, 157, sr.IYEAR[j]);
    mput16(t, 159, sr.IDAY[j]);
    mput16(t, 161, sr.IHOUR[j]);
    mput16(t, 163, sr.IMINUTE[j]);
    mput16(t, 165, sr.ISECOND[j]);
    mput16(t, 167, sr.ITBASE[j]);
}

// A kept trace header (machine order) brought up to date from the record:
// each position, offset, elevation and time the reader takes from it that
// the record now holds otherwise (the shot moved, a geophone, a new delay,
// whichever command changed it) gets the record's value under the header's
// own scalars; every other byte stays as it was read. The source
// elevation, source depth, uphole time and delay are one value for the
// record, which the reader took from the record's last trace (`last`): they
// are written only when the record's differs from that trace's, so traces
// that carried values of their own keep them while the record's is unchanged.
// With `numbered` the geophones are the reader's numbering of a file
// without positions, and their group coordinates stay as read.
void bring_up_to_date(SegyTraceHeader& th, const SegyTraceHeader& last, const SHOTREC& sr, std::size_t j,
                      bool numbered) {
    std::uint8_t* t = th.data();
    const std::uint8_t* l = last.data();
    constexpr int kElevationScalar = 69, kCoordinateScalar = 71;
    auto trace_value = [&](int byte, int scalar_byte, float v) {
        const int s = ms16(t, scalar_byte);
        if (scaled(ms32(t, byte), s) != v) mput32(t, byte, unscaled(v, s));
    };
    auto record_value = [&](int byte, int scalar_byte, float v) {
        if (scaled(ms32(l, byte), ms16(l, scalar_byte)) != v) mput32(t, byte, unscaled(v, ms16(t, scalar_byte)));
    };
    trace_value(37, kCoordinateScalar, sr.GOFF[j]);
    trace_value(41, kElevationScalar, sr.GEOELE[j]);
    record_value(45, kElevationScalar, sr.SHOTELEV);
    record_value(49, kElevationScalar, sr.SHOTDEPTH);
    trace_value(73, kCoordinateScalar, sr.SHOTLOCX[j]);
    trace_value(77, kCoordinateScalar, sr.SHOTLOCY[j]);
    if (!numbered) trace_value(81, kCoordinateScalar, sr.GEOLOC[j]);
    trace_value(85, kCoordinateScalar, sr.GEOLOCY[j]);
    // Uphole time in microseconds and delay in milliseconds, as the reader
    // takes them; SEGYOUT has refused values these fields cannot hold.
    if (static_cast<float>(ms16(l, 95)) / 1000.0f != sr.UPHOLE)
        mput16(t, 95, nint32(static_cast<double>(sr.UPHOLE) * 1000.0));
    if (static_cast<float>(ms16(l, 109)) != sr.DELAY) mput16(t, 109, nint32(sr.DELAY));
}

// True when the first n kept trace headers place every geophone at one
// inline position (a file without positions) and the record still holds
// the reader's numbering of them, 1 to n.
bool positions_numbered(const SHOTREC& sr, int n) {
    auto group_x = [&](int i) {
        const std::uint8_t* t = sr.SEGYTRHEAD[static_cast<std::size_t>(i)].data();
        return scaled(ms32(t, 81), ms16(t, 71));
    };
    for (int i = 0; i < n; ++i)
        if (group_x(i) != group_x(0) || sr.GEOLOC[static_cast<std::size_t>(i)] != static_cast<float>(i + 1))
            return false;
    return true;
}

// The samples of one trace as the file holds them.
class SampleBuffer {
  public:
    bool allocate(int format, int ns) {
        try {
            if (format == 3) {
                i16_.resize(static_cast<std::size_t>(ns));
            } else {
                w32_.resize(static_cast<std::size_t>(ns));
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    // Fills the buffer from trace(1..ns), integers multiplied by f; returns
    // the bytes to write.
    int convert(const float* trace, int ns, int format, bool big_endian, float f) {
        switch (format) {
        case 1: IEEETOIBM(trace, w32_.data(), ns); return 4 * ns;
        case 2:
            for (int s = 0; s < ns; ++s)
                w32_[static_cast<std::size_t>(s)] = static_cast<std::uint32_t>(trunc32(trace[s] * f));
            if (big_endian) F4SWAP(w32_.data(), ns);
            return 4 * ns;
        case 3:
            for (int s = 0; s < ns; ++s) {
                const std::int32_t v = std::clamp<std::int32_t>(
                    trunc32(trace[s] * f), std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max());
                i16_[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(v);
            }
            if (big_endian) I2SWAP(i16_.data(), ns);
            return 2 * ns;
        default:
            std::memcpy(w32_.data(), trace, 4 * static_cast<std::size_t>(ns));
            if (big_endian) F4SWAP(w32_.data(), ns);
            return 4 * ns;
        }
    }
    const void* data(int format) const {
        return format == 3 ? static_cast<const void*>(i16_.data()) : w32_.data();
    }

  private:
    std::vector<std::int16_t> i16_;
    std::vector<std::uint32_t> w32_;
};

// True when the record's arrays hold the traces to write (the stored trace
// headers may be absent: built ones are written then).
bool record_arrays_hold(const SHOTREC& sr, int traces) {
    if (!sr.LARRAYS || sr.TRACES.cols() < traces || sr.TRACES.rows() < sr.NSAMP) return false;
    bool ok = true;
    tv::each_per_trace_array(sr, [&](const auto& a) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, decltype(SHOTREC::SEGYTRHEAD)>)
            if (static_cast<int>(a.size()) < traces) ok = false;
    });
    return ok;
}

// What every trace of the file is written with.
struct OutputLayout {
    int format = 0;
    int ns = 0;           // samples per trace
    int b = 4;            // bytes per sample
    bool big = false;     // most significant byte first
    int interval_us = 0;  // sample interval, microseconds
};

// Refuses, before anything is written, a record the file cannot hold: a
// format the writer does not write, a sample interval, delay or uphole time
// its header fields cannot hold, 4-byte counts without usable start bytes
// (asked for a new file of more than 32767 samples), arrays below the
// counts. A refusal abandons a file that a multi-call write keeps open.
// 0, 1 when the start-byte dialog was cancelled, or -1 after the message.
int check_record_writable(const SHOTREC& sr, int format, int count, bool new_file) {
    auto refuse = [](const std::string& text) {
        abandon_open_file();
        message(text);
        return -1;
    };
    if (format != 1 && format != 2 && format != 3 && format != 5)
        return refuse(std::string(kIllegalFormat) + iw(format, 5));
    if (interval_microseconds(sr.DT) < 0)
        return refuse(std::string(kIntervalRange) + IFmtWriteF(sr.DT, 9, 3));
    // The delay (whole milliseconds) and the uphole time (microseconds) go
    // into 16-bit fields: a time they cannot hold is refused, not wrapped.
    if (!fits_16_bits(sr.DELAY)) return refuse(std::string(kDelayRange) + shown_time(sr.DELAY));
    if (!fits_16_bits(static_cast<double>(sr.UPHOLE) * 1000.0))
        return refuse(std::string(kUpholeRange) + shown_time(sr.UPHOLE));
    const int ns = std::max(sr.NSAMP, 0);
    if (ns > kLargest16BitCount && new_file) {
        SEGYSTARTBYTES bytes = SEGYNSBYTES;
        if (tv::segy_output_start_bytes_dialog(bytes) != 0) {
            abandon_open_file();
            return 1;
        }
        SEGYNSBYTES = bytes;
    }
    if (ns > kLargest16BitCount && (!trace_start_byte_ok(SEGYNSBYTES.ITRACEBYTE) ||
                                    !binary_start_byte_ok(SEGYNSBYTES.IBINARYBYTE))) {
        const int bad = trace_start_byte_ok(SEGYNSBYTES.ITRACEBYTE) ? SEGYNSBYTES.IBINARYBYTE
                                                                    : SEGYNSBYTES.ITRACEBYTE;
        return refuse(std::string(kBadStartByte) + iw(bad, 5));
    }
    if (!record_arrays_hold(sr, count)) return refuse(std::string(kBadRecord));
    return 0;
}

// A new file under its temporary name, with its textual and binary headers;
// it stays open for the calls that follow. 0, or -1 after the message.
int start_output_file(const SHOTREC& sr, const std::string& path, const OutputLayout& o,
                      bool ebcdic, bool fixed_length, bool one_trace_per_record) {
    abandon_open_file();
    tv::CreateFailure why = tv::CreateFailure::None;
    const int h = tv::create_file_safely(path, &why);
    if (h < 0) {
        if (why == tv::CreateFailure::ReadOnly) {
            message(std::string(kReadOnlyLead) + " \"" + path + "\"" + std::string(kReadOnlyTail));
        } else {
            // The file's name on a line of its own after the message.
            message(std::string(kOpenOut) + std::string(kLineBreak) + path);
        }
        return -1;
    }
    WriterState& w = writer_state();
    w.handle = h;
    w.ns = o.ns;
    w.format = o.format;
    w.big_endian = o.big;
    const bool revision2 = sr.DT < kRev2Below || sr.DT > kRev2Above;
    int hs = 0;
    SEGYHO(sr, binary_header(sr, o.format, o.interval_us, one_trace_per_record), h, o.ns, o.b,
           o.big, fixed_length, ebcdic, revision2, hs);
    if (hs != 0) {
        abandon_open_file();
        message(kMainHeaderOut);
        return -1;
    }
    return 0;
}

// The file an earlier call left open, which the record must fit. 0, or -1
// after the message.
int continue_output_file(const OutputLayout& o) {
    const WriterState& w = writer_state();
    if (w.handle < 0) {
        message(kNotOpen);
        return -1;
    }
    if (w.ns != o.ns || w.format != o.format || w.big_endian != o.big) {
        abandon_open_file();
        message(kOtherLayout);
        return -1;
    }
    return 0;
}

// The factor of the writer's peak scaling: the record's largest peak goes
// to the integer format's peak with one factor for every trace, so the
// traces keep their amplitudes relative to each other (SEG-Y has no
// per-trace scale that readers apply). 1 without peak scaling.
float peak_factor(const SHOTREC& sr, int count, int format, bool peak_scaling) {
    if (!peak_scaling || (format != 2 && format != 3)) return 1.0f;
    float peak = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float p = sr.TRACEMAX[static_cast<std::size_t>(i)];
        if (std::isfinite(p) && p > peak) peak = p;
    }
    return peak > 0.0f ? (format == 2 ? kPeak32 : kPeak16) / peak : 0.0f;
}

// Trace header i of count as the file gets it: the kept one brought up to
// date, or one built from the record's fields; with the pick and its tag,
// in the file's byte order, and the 4-byte count of a long built trace.
void trace_header_out(SegyTraceHeader& th, const SHOTREC& sr, int i, int count, bool numbered,
                      const OutputLayout& o) {
    const std::size_t j = static_cast<std::size_t>(i - 1);
    if (sr.LSEGYHDR) {
        th = sr.SEGYTRHEAD[j];
        bring_up_to_date(th, sr.SEGYTRHEAD[static_cast<std::size_t>(count - 1)], sr, j, numbered);
    } else {
        build_trace_header(th, sr, i, o.interval_us);
    }
    mput32(th.data(), kPickByte, sr.IBPICK[j]);
    std::memcpy(th.data() + kTagByte - 1, kPickTag.data(), 4);
    if (o.big) SWAPTRHEAD(th);
    if (!sr.LSEGYHDR && o.ns > kLargest16BitCount)
        put_32(th.data(), SEGYNSBYTES.ITRACEBYTE, o.ns, o.big);
}

// Every trace of the record, its header and its samples, into the open
// file, under the progress bar (the caller's or the dialog's) and the
// cancel poll. 0, or -1 after the message with the file abandoned.
int write_traces(const SHOTREC& sr, int count, const OutputLayout& o, float factor,
                 bool progress_by_caller, tv::TraceFileProgress& progress, SampleBuffer& buffer) {
    const int h = writer_state().handle;
    const bool numbered = sr.LSEGYHDR && positions_numbered(sr, count);
    SegyTraceHeader th{};
    for (int i = 1; i <= count; ++i) {
        if (progress_by_caller) {
            tv::trace_file_progress_set(static_cast<int>(std::lround(100.0f * i / count)));
        } else {
            progress.set(i, count);
        }
        if (tv::trace_file_cancel_poll(0)) {
            abandon_open_file();
            message(kCancelled);
            return -1;
        }
        trace_header_out(th, sr, i, count, numbered, o);
        if (JRITFIL(h, th.data(), kTraceHeaderBytes) != 0) {
            abandon_open_file();
            message(kTraceHeaderOut);
            return -1;
        }
        const int bytes = buffer.convert(sr.TRACES.column(i), o.ns, o.format, o.big, factor);
        if (JRITFIL(h, buffer.data(o.format), bytes) != 0) {
            abandon_open_file();
            message(kTraceOut);
            return -1;
        }
    }
    return 0;
}

}  // namespace

namespace tv {
void reset_segy_writer_state() { abandon_open_file(); }
}  // namespace tv

void SEGYHO(const SHOTREC& sr, const SegyBinaryHeader& binary, int handle, int ns,
            int bytes_per_sample, bool big_endian, bool fixed_length, bool ebcdic, bool revision2,
            int& status) {
    status = 0;
    const int length = kTraceHeaderBytes + ns * bytes_per_sample;
    std::string text;
    text.reserve(kTextBytes);
    for (int k = 1; k <= kCards; ++k) {
        std::string card = sr.LSEGYHDR ? sr.SEGYTEXT[static_cast<std::size_t>(k - 1)]
                                       : tv::segy_built_card(k, sr, binary, bytes_per_sample,
                                                             fixed_length, length, revision2, ebcdic);
        // A kept header written in ASCII does not end by saying EBCDIC.
        if (sr.LSEGYHDR && k == kCards && !ebcdic && trimmed(card) == tv::kSegyLastCardEbcdic)
            card = tv::kSegyLastCardText;
        card.resize(kCardChars, ' ');
        if (ebcdic) ASC2ECD(card, kCardChars);
        text += card;
    }
    SegyBinaryHeader bin = binary;
    if (big_endian) tv::swap_segy_binary_header(bin);
    if (ns > kLargest16BitCount) put_32(bin.data(), SEGYNSBYTES.IBINARYBYTE, ns, big_endian);
    std::vector<std::uint8_t> bin_out(bin.begin(), bin.end());
    if (fixed_length) {
        text.resize(static_cast<std::size_t>(length), ebcdic ? '\x40' : ' ');
        bin_out.resize(static_cast<std::size_t>(length), 0);
    }
    if (IRITFIL(handle, text, static_cast<int>(text.size())) != 0 ||
        JRITFIL(handle, bin_out.data(), static_cast<int>(bin_out.size())) != 0)
        status = -1;
}

void SEGYOUT(SHOTREC& sr, std::string_view name, int format, bool ebcdic, bool big_endian,
             bool fixed_length, int& status, bool progress_by_caller, bool new_file,
             bool close_file, bool one_trace_per_record, bool peak_scaling) {
    status = -1;
    const std::string path = trimmed(name);
    const int count = std::max(sr.NTRACE, 0) + std::max(sr.NAUX, 0);
    // A call without traces that closes a multi-call write only closes it.
    if (close_file && count == 0 && !new_file) {
        if (commit_open_file()) status = 0;
        return;
    }
    if (const int checked = check_record_writable(sr, format, count, new_file); checked != 0) {
        status = checked;
        return;
    }
    OutputLayout o;
    o.format = format;
    o.ns = std::max(sr.NSAMP, 0);
    o.b = format == 3 ? 2 : 4;
    o.big = big_endian || format == 1;
    o.interval_us = interval_microseconds(sr.DT);
    SampleBuffer buffer;
    if (!buffer.allocate(format, o.ns)) {
        abandon_open_file();
        message(kNoBuffer);
        return;
    }
    BusyPointer busy(true);
    const int opened =
        new_file ? start_output_file(sr, path, o, ebcdic, fixed_length, one_trace_per_record)
                 : continue_output_file(o);
    if (opened != 0) return;
    tv::TraceFileProgress progress(!progress_by_caller && count > 100, path);
    // A record without its trace headers gets built ones.
    if (sr.LSEGYHDR && static_cast<int>(sr.SEGYTRHEAD.size()) < count) sr.LSEGYHDR = false;
    const float factor = peak_factor(sr, count, format, peak_scaling);
    if (write_traces(sr, count, o, factor, progress_by_caller, progress, buffer) != 0) return;
    if (close_file && !commit_open_file()) return;
    status = 0;
}
