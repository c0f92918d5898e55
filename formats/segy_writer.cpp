// The SEG-Y writer: the textual and binary file headers, then one trace
// header and the samples of every trace, into a temporary file beside the
// target that the closing call renames over it.

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "formats/ibm_ieee.h"
#include "formats/segy.h"
#include "formats/segy_fields.h"
#include "formats/segy_internal.h"
#include "formats/segy_scalars.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/rounded_values.h"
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
    bool ibm = false;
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

// What one write writes: the format code the binary header states, how
// the samples are stored (IBM floats or as the code has them), the byte
// order and character set, and the sizes every trace is written with.
struct OutputLayout {
    int format = 0;
    bool ibm = false;     // samples as IBM floats (format code 1)
    int ns = 0;           // samples per trace
    int b = 4;            // bytes per sample
    bool big = false;     // most significant byte first
    bool ebcdic = false;  // textual header in EBCDIC
    int interval_us = 0;  // sample interval, microseconds
};

// The interval, in microseconds, that the reader took from a kept record's
// headers: the first trace's own, else the binary header's.
std::uint32_t interval_as_read(const SHOTREC& sr) {
    const std::uint32_t own = sr.SEGYTRHEAD.empty() ? 0 : get(sr.SEGYTRHEAD[0].data(), trace_field::sample_interval);
    return own > 0 ? own : get(sr.SEGYBIN.data(), binary_field::sample_interval);
}
bool interval_changed(const SHOTREC& sr) {
    return static_cast<float>(interval_as_read(sr)) / 1000.0f != sr.DT;
}

// The binary header the file gets, in machine order. A kept header keeps
// every byte that still says what the file holds: its counts while the
// record has as many traces as the file gave it (a count of 0, which states
// none, or of 1, one trace per record, stays true of any number), its
// interval and sample count while the record's are those read, and its
// measurement system unless it names the other unit than the record's; the
// format code is that of what is written. A header built from the record's
// fields states everything.
SegyBinaryHeader binary_header(const SHOTREC& sr, const OutputLayout& o, bool one_trace_per_record) {
    namespace f = binary_field;
    SegyBinaryHeader bin{};
    std::uint8_t* b = bin.data();
    const int ns = sr.NSAMP;
    const int ns16 = ns <= kLargest16BitCount ? ns : 0;
    const tv::RecordLengthUnit unit = tv::record_length_unit(sr);
    const int system = unit == tv::RecordLengthUnit::feet ? 2 : 1;
    put(b, f::data_sample_format_code, o.format);
    if (!sr.LSEGYHDR) {
        put(b, f::job_identification_number, sr.ISHOT);
        put(b, f::data_traces_per_ensemble, one_trace_per_record ? 1 : sr.NTRACE);
        put(b, f::auxiliary_traces_per_ensemble, one_trace_per_record ? 0 : sr.NAUX);
        put(b, f::sample_interval, o.interval_us);
        put(b, f::field_sample_interval, o.interval_us);
        put(b, f::samples_per_trace, ns16);
        put(b, f::field_samples_per_trace, ns16);
        put(b, f::trace_sorting_code, 1);
        put(b, f::measurement_system, system);
        return bin;
    }
    bin = sr.SEGYBIN;
    put(b, f::data_sample_format_code, o.format);
    const int written = std::max(sr.NTRACE, 0) + std::max(sr.NAUX, 0);
    const bool traces_as_read = written == sr.SEGYTRACES;
    if (one_trace_per_record) {
        put(b, f::data_traces_per_ensemble, 1);
        put(b, f::auxiliary_traces_per_ensemble, 0);
    } else if (!traces_as_read && get(b, f::data_traces_per_ensemble) > 1) {
        put(b, f::data_traces_per_ensemble, sr.NTRACE);
        put(b, f::auxiliary_traces_per_ensemble, sr.NAUX);
    }
    if (interval_changed(sr)) put(b, f::sample_interval, o.interval_us);
    const int stated = get(b, f::samples_per_trace);
    if (stated != ns && !(ns > kLargest16BitCount && stated == 0)) put(b, f::samples_per_trace, ns16);
    const int said = get(b, f::measurement_system);
    if (unit != tv::RecordLengthUnit::unknown && (said == 1 || said == 2) && said != system)
        put(b, f::measurement_system, system);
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

using tv::shortest_decimal;

// A time the trace header holds in whole units of `unit_ms` milliseconds
// (the uphole time in microseconds, a static in milliseconds), as the
// reader takes it back; noted when that is not the record's.
void note_time(float value, double unit_ms, std::string what, std::string why, RoundedValues& rounded) {
    const std::int32_t v = nint32(static_cast<double>(value) / unit_ms);
    const float back = unit_ms == 1.0 ? static_cast<float>(v) : static_cast<float>(v) / 1000.0f;
    if (back != value && !std::isnan(value)) rounded.push_back({std::move(what), value, back, " ms", std::move(why)});
}

// ---------------------------------------------------------------- trace headers

// Trace header i built from the record's fields, in machine order; each
// group's scalar chosen as a kept header's is, -100 first. false (with the
// refusal) when no scalar holds a value; the values it holds only rounded
// are noted.
bool build_trace_header(SegyTraceHeader& th, const SHOTREC& sr, int i, int interval_us, RoundedValues& rounded,
                        std::string& refusal) {
    namespace f = trace_field;
    th.fill(0);
    std::uint8_t* t = th.data();
    const std::size_t j = static_cast<std::size_t>(i - 1);
    put(t, f::sequence_in_line, i);
    put(t, f::sequence_in_file, i);
    put(t, f::field_record_number, sr.ISHOT);
    // The trace's number in the record: its receiver station, or its place
    // when the record holds no station (a record of a binary trace file).
    put(t, f::trace_in_field_record, sr.IRCVSTATION[j] != 0 ? sr.IRCVSTATION[j] : i);
    put(t, f::energy_source_point, sr.ISRCSTATION[j]);
    put(t, f::trace_identification, sr.LDEADTR[j] ? 2 : 1);
    put(t, f::vertically_summed_traces, sr.IVSTACK[j]);
    put(t, f::horizontally_stacked_traces, 1);
    put(t, f::data_use, 1);
    auto value = [](const Field& field, float v) { return ScaledField{.field = &field, .changed = true, .value = v}; };
    ScaledField offset = value(f::source_receiver_distance, sr.GOFF[j]);
    offset.derived = true;
    const std::vector<ScaledField> elevations = {value(f::receiver_group_elevation, sr.GEOELE[j]),
                                                 value(f::surface_elevation_at_source, sr.SHOTELEV),
                                                 value(f::source_depth_below_surface, sr.SHOTDEPTH)};
    const std::vector<ScaledField> coordinates = {offset, value(f::source_x, sr.SHOTLOCX[j]),
                                                  value(f::source_y, sr.SHOTLOCY[j]), value(f::group_x, sr.GEOLOC[j]),
                                                  value(f::group_y, sr.GEOLOCY[j])};
    if (!write_scaled_group(t, elevations, Scalar::elevations, -100, false, i, rounded, refusal) ||
        !write_scaled_group(t, coordinates, Scalar::coordinates, -100, false, i, rounded, refusal))
        return false;
    note_time(sr.TOTSTATIC[j], 1.0, "the " + std::string(f::total_static_applied.name) + " of trace " + std::to_string(i),
              "the trace header holds it in whole milliseconds (bytes " + bytes_of(f::total_static_applied) + ")",
              rounded);
    put(t, f::coordinate_units, 1);
    put(t, f::uphole_time_at_source, nint32(static_cast<double>(sr.UPHOLE) * 1000.0));
    put(t, f::total_static_applied, nint32(sr.TOTSTATIC[j]));
    put(t, f::delay_recording_time, nint32(sr.DELAY));
    put(t, f::samples_in_trace, sr.NSAMP <= kLargest16BitCount ? sr.NSAMP : 0);
    put(t, f::sample_interval, interval_us);
    put(t, f::instrument_gain_constant, sr.IFXGAIN[j]);
    put(t, f::notch_filter_frequency, sr.INOTCH[j]);
    put(t, f::low_cut_frequency, sr.ILOCUT[j]);
    put(t, f::high_cut_frequency, sr.IHICUT[j]);
    put(t, f::year_data_recorded, sr.IYEAR[j]);
    put(t, f::day_of_year, sr.IDAY[j]);
    put(t, f::hour_of_day, sr.IHOUR[j]);
    put(t, f::minute_of_hour, sr.IMINUTE[j]);
    put(t, f::second_of_minute, sr.ISECOND[j]);
    put(t, f::time_basis_code, sr.ITBASE[j]);
    return true;
}

// Whether the offsets of the kept headers (trace bytes 37-40) are in the
// standard's convention, whole units with no scalar, rather than the
// program's, under the coordinate scalar: told by the traces whose offset is
// the distance of their positions (in the plane, or along the line) in one
// convention and not in the other.
bool offsets_unscaled(const SHOTREC& sr, int n) {
    int standard = 0, program = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* t = sr.SEGYTRHEAD[static_cast<std::size_t>(i)].data();
        const ScalarFactor c = factor_of(get(t, trace_field::coordinate_scalar));
        const double f = static_cast<double>(c.num) / static_cast<double>(c.den);
        if (f == 1.0) continue;
        auto difference = [t](const Field& a, const Field& b) {
            return static_cast<double>(get(t, a)) - get(t, b);
        };
        const double dx = difference(trace_field::group_x, trace_field::source_x) * f;
        const double dy = difference(trace_field::group_y, trace_field::source_y) * f;
        const double o = std::fabs(static_cast<double>(get(t, trace_field::source_receiver_distance)));
        bool as_program = false, as_standard = false;
        for (const double d : {std::hypot(dx, dy), std::fabs(dx)}) {
            as_program = as_program || std::fabs(o * f - d) <= 1.5 * f;
            as_standard = as_standard || std::fabs(o - d) <= 0.5 + 1.5 * f;
        }
        if (as_program && !as_standard) ++program;
        if (as_standard && !as_program) ++standard;
    }
    return standard > program;
}

// What a kept record's headers are brought up to date from.
struct KeptContext {
    bool numbered = false;          // the geophones are the reader's numbering
    bool offsets_unscaled = false;  // the file's offsets in the standard's convention
};

// A kept trace header (machine order) brought up to date from the record:
// each position, offset, elevation and time the reader takes from it that
// the record now holds otherwise (whichever command changed it) gets the
// record's value, under a scalar of the trace that reads it back as the
// record holds it (its own, unless another does that better); every other
// byte stays as it was read. The source elevation, source depth, uphole
// time and delay are one value for the record, which the reader took from
// the record's last trace: they are written only when the record's differs
// from the one read, so traces with values of their own keep them while the
// record's is unchanged. A trace's offset follows its positions: kept while
// they are, written in the file's own convention when they moved. With
// `numbered` the group coordinates stay as read. false (with the refusal)
// when no scalar holds a value.
bool bring_up_to_date(SegyTraceHeader& th, const SHOTREC& sr, std::size_t j, const KeptContext& k,
                      RoundedValues& rounded, std::string& refusal) {
    namespace f = trace_field;
    std::uint8_t* t = th.data();
    const int se = get(t, f::elevation_scalar), sc = get(t, f::coordinate_scalar);
    auto per_trace = [&](const Field& field, float v) {
        return ScaledField{.field = &field, .raw = get(t, field), .changed = scaled_value(t, field) != v, .value = v};
    };
    auto per_record = [&](const Field& field, float v, float read) {
        return ScaledField{.field = &field, .raw = get(t, field), .changed = v != read, .value = v};
    };
    auto kept = [&](const Field& field) { return ScaledField{.field = &field, .raw = get(t, field)}; };
    std::vector<ScaledField> coordinates = {per_trace(f::source_x, sr.SHOTLOCX[j]),
                                            per_trace(f::source_y, sr.SHOTLOCY[j]),
                                            k.numbered ? kept(f::group_x) : per_trace(f::group_x, sr.GEOLOC[j]),
                                            per_trace(f::group_y, sr.GEOLOCY[j]),
                                            kept(f::ensemble_x),
                                            kept(f::ensemble_y)};
    bool moved = false;
    for (const ScaledField& c : coordinates) moved = moved || c.changed;
    ScaledField offset = per_trace(f::source_receiver_distance, sr.GOFF[j]);
    offset.changed = offset.changed && moved;
    offset.derived = true;
    if (k.offsets_unscaled) {
        if (offset.changed) put(t, f::source_receiver_distance, nint32(sr.GOFF[j]));
    } else {
        coordinates.push_back(offset);
    }
    std::vector<ScaledField> elevations = {per_trace(f::receiver_group_elevation, sr.GEOELE[j]),
                                           per_record(f::surface_elevation_at_source, sr.SHOTELEV, sr.SEGYSHOTELEV),
                                           per_record(f::source_depth_below_surface, sr.SHOTDEPTH, sr.SEGYSHOTDEPTH),
                                           kept(f::datum_elevation_at_receiver_group),
                                           kept(f::datum_elevation_at_source),
                                           kept(f::water_depth_at_source),
                                           kept(f::water_depth_at_group)};
    const int trace = static_cast<int>(j + 1);
    if (!write_scaled_group(t, elevations, Scalar::elevations, se, true, trace, rounded, refusal) ||
        !write_scaled_group(t, coordinates, Scalar::coordinates, sc, true, trace, rounded, refusal))
        return false;
    // Uphole time in microseconds and delay in milliseconds, as the reader
    // takes them; SEGYOUT has refused values these fields cannot hold and
    // asked before it rounds a delay.
    if (sr.UPHOLE != sr.SEGYUPHOLE) put(t, f::uphole_time_at_source, nint32(static_cast<double>(sr.UPHOLE) * 1000.0));
    if (sr.DELAY != sr.SEGYDELAY) put(t, f::delay_recording_time, nint32(sr.DELAY));
    if (get(t, f::sample_interval) > 0 && interval_changed(sr))
        put(t, f::sample_interval, interval_microseconds(sr.DT));
    return true;
}

// True when the first n kept trace headers place every geophone at one
// inline position (a file without positions) and the record still holds
// the reader's numbering of them, 1 to n.
bool positions_numbered(const SHOTREC& sr, int n) {
    auto group_x = [&](int i) {
        return scaled_value(sr.SEGYTRHEAD[static_cast<std::size_t>(i)].data(), trace_field::group_x);
    };
    for (int i = 0; i < n; ++i)
        if (group_x(i) != group_x(0) || sr.GEOLOC[static_cast<std::size_t>(i)] != static_cast<float>(i + 1))
            return false;
    return true;
}

// The kept headers' trace sequence numbers (bytes 1-4 within the line, 5-8
// within the file) where the file numbered its traces 1 to n and the record
// holds fewer of them (Remove Traces): each field whose numbers rise with
// the traces and leave no more gaps than traces were removed numbers the
// traces written 1 to count, in their order. Numbers the file gave
// otherwise stay as they were.
void renumber_sequences(const SHOTREC& sr, int count, std::vector<SegyTraceHeader>& out) {
    const int removed = sr.SEGYTRACES - count;
    if (removed <= 0) return;
    for (const Field* field : {&trace_field::sequence_in_line, &trace_field::sequence_in_file}) {
        bool numbered = true;
        std::int32_t last = 0;
        for (int i = 0; i < count && numbered; ++i) {
            const std::int32_t v = get(sr.SEGYTRHEAD[static_cast<std::size_t>(i)].data(), *field);
            numbered = v > last && v - (i + 1) <= removed;
            last = v;
        }
        if (!numbered) continue;
        for (int i = 0; i < count; ++i) put(out[static_cast<std::size_t>(i)].data(), *field, i + 1);
    }
}

// Every trace header of the record as the file gets it, in machine order
// without the pick: the kept ones brought up to date, or built ones, with
// the values they hold only rounded. false with the refusal of a value no
// scalar holds.
bool prepare_trace_headers(const SHOTREC& sr, int count, const OutputLayout& o, bool kept,
                           std::vector<SegyTraceHeader>& out, RoundedValues& rounded, std::string& refusal) {
    try {
        out.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        refusal = kNoBuffer;
        return false;
    }
    KeptContext k;
    if (kept) {
        k.numbered = positions_numbered(sr, count);
        k.offsets_unscaled = offsets_unscaled(sr, count);
    }
    // The uphole time, one value for the record, in microseconds: written
    // into every built header, into kept ones when the record's changed.
    if (count > 0 && (!kept || sr.UPHOLE != sr.SEGYUPHOLE))
        note_time(sr.UPHOLE, 0.001, "the " + std::string(trace_field::uphole_time_at_source.name),
                  "the trace header holds it in whole microseconds (bytes " + bytes_of(trace_field::uphole_time_at_source) +
                      ")",
                  rounded);
    for (int i = 1; i <= count; ++i) {
        SegyTraceHeader& th = out[static_cast<std::size_t>(i - 1)];
        if (kept) {
            th = sr.SEGYTRHEAD[static_cast<std::size_t>(i - 1)];
            if (!bring_up_to_date(th, sr, static_cast<std::size_t>(i - 1), k, rounded, refusal)) return false;
        } else if (!build_trace_header(th, sr, i, o.interval_us, rounded, refusal)) {
            return false;
        }
    }
    if (kept) renumber_sequences(sr, count, out);
    return true;
}

// Whether the sample interval written is the record's rounded to a whole
// microsecond that reads back otherwise: a built header writes it, a kept
// one when the record's changed.
bool interval_rounded(const SHOTREC& sr, bool kept) {
    if (kept && !interval_changed(sr)) return false;
    return static_cast<float>(interval_microseconds(sr.DT)) / 1000.0f != sr.DT;
}

// The question before the sample interval is rounded: what is written and
// what that does to the times read from the file.
std::string rounded_interval_question(const SHOTREC& sr) {
    const int us = interval_microseconds(sr.DT);
    const double written = us / 1000.0;
    const double ratio = (written - static_cast<double>(sr.DT)) / static_cast<double>(sr.DT);
    const double at_end = (written - static_cast<double>(sr.DT)) * std::max(sr.NSAMP - 1, 0);
    char percent[32];
    const auto r = std::to_chars(percent, percent + sizeof percent, std::fabs(ratio) * 100.0, std::chars_format::general, 2);
    const std::string later = ratio > 0 ? "later" : "earlier";
    return "The sample interval of " + shortest_decimal(sr.DT) + " ms will be written as " + std::to_string(us) +
           " microseconds: a SEG-Y header holds the sample interval in whole microseconds (" +
           place_of(binary_field::sample_interval) + ", " + place_of(trace_field::sample_interval) +
           "), so every time read from the file will be " +
           std::string(percent, r.ptr) + " % " + later + " than the record shows it (" +
           shown_time(static_cast<float>(std::fabs(at_end))) + " ms " + later + " at the record's last sample of its " + std::to_string(sr.NSAMP) + ")." +
           std::string(kLineBreak) + std::string(kLineBreak) + "Write the file with the sample interval rounded?";
}

// Whether the delay written is the record's rounded to a whole millisecond
// that differs from it: a built header writes the delay, a kept one when the
// record's changed.
bool delay_rounded(const SHOTREC& sr, bool kept) {
    if (kept && sr.DELAY == sr.SEGYDELAY) return false;
    return std::round(static_cast<double>(sr.DELAY)) != static_cast<double>(sr.DELAY);
}

// The question before a delay is rounded: what is written and what that
// does to every time read from the file.
std::string rounded_delay_question(float delay) {
    const double written = std::round(static_cast<double>(delay));
    const double shift = written - static_cast<double>(delay);
    std::string text = "The delay of " + shown_time(delay) + " ms will be written as " +
                       std::to_string(static_cast<long long>(written)) +
                       " ms: a SEG-Y trace header holds the delay in whole milliseconds (bytes " +
                       bytes_of(trace_field::delay_recording_time) + "), so every time read from the file will be " +
                       shown_time(static_cast<float>(std::fabs(shift))) + " ms " + (shift > 0 ? "later" : "earlier") +
                       " than the record shows it." + std::string(kLineBreak) + std::string(kLineBreak) +
                       "Write the file with the delay rounded?";
    return text;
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
    // the bytes to write. IBM words come most significant byte first from
    // IEEETOIBM and are reversed for a little-endian file.
    int convert(const float* trace, const OutputLayout& o, float f) {
        const int ns = o.ns;
        if (o.ibm) {
            IEEETOIBM(trace, w32_.data(), ns);
            if (!o.big) F4SWAP(w32_.data(), ns);
            return 4 * ns;
        }
        switch (o.format) {
        case 2:
            for (int s = 0; s < ns; ++s)
                w32_[static_cast<std::size_t>(s)] = static_cast<std::uint32_t>(trunc32(trace[s] * f));
            if (o.big) F4SWAP(w32_.data(), ns);
            return 4 * ns;
        case 3:
            for (int s = 0; s < ns; ++s) {
                const std::int32_t v = std::clamp<std::int32_t>(
                    trunc32(trace[s] * f), std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max());
                i16_[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(v);
            }
            if (o.big) I2SWAP(i16_.data(), ns);
            return 2 * ns;
        default:
            std::memcpy(w32_.data(), trace, 4 * static_cast<std::size_t>(ns));
            if (o.big) F4SWAP(w32_.data(), ns);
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

// Refuses, before anything is written, a record the file cannot hold: a
// format the writer does not write, a sample interval, delay or uphole time
// its header fields cannot hold, 4-byte counts without usable start bytes
// (asked for a new file of more than 32767 samples), arrays below the
// counts, a position, offset or elevation no scalar holds; and asks before
// it writes a sample interval, a delay or other values the header holds only
// rounded (a sample interval of 62.5 microseconds, a delay of 12.75 ms, a
// receiver at 12.125 m in a trace whose other coordinates leave it no scalar
// but hundredths). A refusal abandons a file
// that a multi-call write keeps open. 0 with the trace headers to write
// (`kept` the record's own), 1 when the user cancelled a question, or -1
// after the message.
int check_record_writable(const SHOTREC& sr, const OutputLayout& o, int count, bool new_file, bool kept,
                          std::vector<SegyTraceHeader>& headers) {
    auto refuse = [](const std::string& text) {
        abandon_open_file();
        message(text);
        return -1;
    };
    const int format = o.format;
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
    std::string refusal;
    RoundedValues rounded;
    if (!prepare_trace_headers(sr, count, o, kept, headers, rounded, refusal)) return refuse(refusal);
    // What the file would hold only rounded is asked about, each No writing
    // nothing.
    const bool asked_no = (interval_rounded(sr, kept) && !tv::segy_question(rounded_interval_question(sr))) ||
                          (delay_rounded(sr, kept) && !tv::segy_question(rounded_delay_question(sr.DELAY))) ||
                          (!rounded.empty() && !tv::segy_question(tv::rounded_values_question(rounded, "the file")));
    if (asked_no) {
        abandon_open_file();
        return 1;
    }
    return 0;
}

// A new file under its temporary name, with its textual and binary headers;
// it stays open for the calls that follow. 0, or -1 after the message.
int start_output_file(const SHOTREC& sr, const std::string& path, const OutputLayout& o, bool fixed_length,
                      bool one_trace_per_record) {
    abandon_open_file();
    tv::CreateFailure why = tv::CreateFailure::None;
    const int h = tv::create_file_safely(path, &why);
    if (h < 0) {
        if (why == tv::CreateFailure::ReadOnly) {
            message(std::string(kReadOnlyLead) + " \"" + path + "\"" + std::string(kReadOnlyTail));
        } else {
            // The file's name on a line of its own after the message, then
            // why it could not be made where that is known.
            message(tv::with_create_failure_reason(std::string(kOpenOut) + std::string(kLineBreak) + path, "", why,
                                                   path));
        }
        return -1;
    }
    WriterState& w = writer_state();
    w.handle = h;
    w.ns = o.ns;
    w.format = o.format;
    w.ibm = o.ibm;
    w.big_endian = o.big;
    const bool revision2 = sr.DT < kRev2Below || sr.DT > kRev2Above;
    int hs = 0;
    SEGYHO(sr, binary_header(sr, o, one_trace_per_record), h, o.ns, o.b, o.big, fixed_length, o.ebcdic,
           revision2, hs);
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
    if (w.ns != o.ns || w.format != o.format || w.ibm != o.ibm || w.big_endian != o.big) {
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

// Every trace of the record, its header (prepared, with the pick and its
// tag, in the file's byte order, and the 4-byte count of a long built
// trace) and its samples, into the open file, under the progress bar (the
// caller's or the dialog's) and the cancel poll. 0, or -1 after the message
// with the file abandoned.
int write_traces(const SHOTREC& sr, int count, const OutputLayout& o, bool kept,
                 std::vector<SegyTraceHeader>& headers, float factor, bool progress_by_caller,
                 tv::TraceFileProgress& progress, SampleBuffer& buffer) {
    const int h = writer_state().handle;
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
        SegyTraceHeader& th = headers[static_cast<std::size_t>(i - 1)];
        put(th.data(), trace_field::first_break_pick, sr.IBPICK[static_cast<std::size_t>(i - 1)]);
        std::memcpy(th.data() + trace_field::pick_tag.byte - 1, kPickTag.data(), kPickTag.size());
        if (o.big) SWAPTRHEAD(th);
        if (!kept && o.ns > kLargest16BitCount) put_32(th.data(), SEGYNSBYTES.ITRACEBYTE, o.ns, o.big);
        if (JRITFIL(h, th.data(), kTraceHeaderBytes) != 0) {
            abandon_open_file();
            message(kTraceHeaderOut);
            return -1;
        }
        const int bytes = buffer.convert(sr.TRACES.column(i), o, factor);
        if (JRITFIL(h, buffer.data(o.format), bytes) != 0) {
            abandon_open_file();
            message(kTraceOut);
            return -1;
        }
    }
    return 0;
}

// SEGYOUT's work for a layout settled by the caller; the layout fields of
// `options` are not read.
void write_segy(SHOTREC& sr, std::string_view name, OutputLayout o,
                const tv::SegyWriteOptions& options, int& status) {
    const bool new_file = options.new_file, close_file = options.close_file;
    const bool progress_by_caller = options.progress_by_caller;
    status = -1;
    const std::string path = trimmed(name);
    const int count = std::max(sr.NTRACE, 0) + std::max(sr.NAUX, 0);
    // A call without traces that closes a multi-call write only closes it.
    if (close_file && count == 0 && !new_file) {
        if (commit_open_file()) status = 0;
        return;
    }
    o.ns = std::max(sr.NSAMP, 0);
    o.b = o.format == 3 ? 2 : 4;
    o.interval_us = interval_microseconds(sr.DT);
    // A record without its trace headers gets built ones.
    const bool kept = sr.LSEGYHDR && static_cast<int>(sr.SEGYTRHEAD.size()) >= count;
    std::vector<SegyTraceHeader> headers;
    if (const int checked = check_record_writable(sr, o, count, new_file, kept, headers); checked != 0) {
        status = checked;
        return;
    }
    SampleBuffer buffer;
    if (!buffer.allocate(o.format, o.ns)) {
        abandon_open_file();
        message(kNoBuffer);
        return;
    }
    BusyPointer busy(true);
    const int opened = new_file ? start_output_file(sr, path, o, options.fixed_length,
                                                    options.one_trace_per_record)
                                : continue_output_file(o);
    if (opened != 0) return;
    tv::TraceFileProgress progress(!progress_by_caller && count > 100, path);
    if (!kept) sr.LSEGYHDR = false;
    const float factor = peak_factor(sr, count, o.format, options.peak_scaling);
    if (write_traces(sr, count, o, kept, headers, factor, progress_by_caller, progress, buffer) != 0) return;
    if (close_file && !commit_open_file()) return;
    status = 0;
}

}  // namespace

namespace tv {
void reset_segy_writer_state() { abandon_open_file(); }

SegyFileLayout segy_file_layout(const SHOTREC& sr) {
    SegyFileLayout own;
    if (!sr.LSEGYHDR) return own;
    const int code = get(sr.SEGYBIN.data(), binary_field::data_sample_format_code);
    if (code != 1 && code != 2 && code != 3 && code != 5) return own;
    own.format = code;
    own.ibm = code == 1 && sr.SEGYIBM;
    own.big_endian = sr.SEGYBIGEND;
    own.ebcdic = sr.SEGYEBCDIC;
    return own;
}

void save_segy_traces(SHOTREC& sr, std::string_view name, int& status) {
    const SegyFileLayout own = segy_file_layout(sr);
    OutputLayout o;
    o.format = own.format;
    o.ibm = own.ibm;
    o.big = own.big_endian;
    o.ebcdic = own.ebcdic;
    // A whole record into a file of its own, headers as the record holds them.
    write_segy(sr, name, o, SegyWriteOptions{}, status);
}
}  // namespace tv

void SEGYHO(const SHOTREC& sr, const SegyBinaryHeader& binary, int handle, int ns,
            int bytes_per_sample, bool big_endian, bool fixed_length, bool ebcdic, bool revision2,
            int& status) {
    status = 0;
    const int length = kTraceHeaderBytes + ns * bytes_per_sample;
    std::string text;
    if (sr.LSEGYHDR && ebcdic == sr.SEGYEBCDIC && sr.SEGYTEXTRAW.size() == static_cast<std::size_t>(kTextBytes)) {
        // A kept header in its own character set: its bytes as the file
        // held them.
        text = sr.SEGYTEXTRAW;
    } else {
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
    }
    // The extended textual headers of a kept binary header that declares
    // them follow it as the file held them, in their own character set; any
    // other file gets none, and its binary header (bytes 3505-3506, in the
    // file's order) says so.
    const Field& extended_count = binary_field::extended_textual_headers;
    const bool extended = sr.LSEGYHDR && ebcdic == sr.SEGYEBCDIC && !fixed_length && !sr.SEGYEXTTEXT.empty() &&
                          sr.SEGYEXTTEXT.size() % kTextBytes == 0 && get(binary.data(), extended_count) != 0;
    SegyBinaryHeader bin = binary;
    if (!extended) put(bin.data(), extended_count, 0);
    if (big_endian) tv::swap_segy_binary_header(bin);
    // A kept header that states a count above 32767 in its unsigned 16-bit
    // field keeps it there.
    if (ns > kLargest16BitCount && !(sr.LSEGYHDR && get(binary.data(), binary_field::samples_per_trace) == ns))
        put_32(bin.data(), SEGYNSBYTES.IBINARYBYTE, ns, big_endian);
    std::vector<std::uint8_t> bin_out(bin.begin(), bin.end());
    if (fixed_length) {
        text.resize(static_cast<std::size_t>(length), ebcdic ? '\x40' : ' ');
        bin_out.resize(static_cast<std::size_t>(length), 0);
    }
    if (IRITFIL(handle, text, static_cast<int>(text.size())) != 0 ||
        JRITFIL(handle, bin_out.data(), static_cast<int>(bin_out.size())) != 0 ||
        (extended && IRITFIL(handle, sr.SEGYEXTTEXT, static_cast<int>(sr.SEGYEXTTEXT.size())) != 0))
        status = -1;
}

void SEGYOUT(SHOTREC& sr, std::string_view name, int& status, const tv::SegyWriteOptions& options) {
    OutputLayout o;
    o.format = options.format;
    o.ibm = options.format == 1;
    o.big = options.big_endian || options.format == 1;
    o.ebcdic = options.ebcdic;
    write_segy(sr, name, o, options, status);
}
