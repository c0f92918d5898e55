#pragma once
// The fields of the SEG-Y trace and binary headers that the program reads
// and writes, each named once: where it stands, its width, what the
// messages call it and the scalar it is read under. The reader, the writer,
// the kept-header update, Save Traces' plan and the messages all take their
// bytes and names from here. The C++ names follow the words of SEG-Y
// revision 1; a field the standard leaves unassigned (the pick in bytes
// 233-240) has the program's own.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/segy_internal.h"

namespace tv::segy {

// How a field's bytes hold its value: signed or unsigned 16-bit, signed
// 32-bit integers, or 4 characters.
enum class Kind : std::uint8_t { s16, u16, s32, text };

// The header a field stands in: the 240 bytes before each trace, or the 400
// bytes after the textual header (bytes 3201-3600 of the file).
enum class Header : std::uint8_t { trace, binary };

// The scalar a trace field is read under (`scaled`): none, the one of the
// elevations and depths (bytes 69-70) or the one of the coordinates (bytes
// 71-72).
enum class Scalar : std::uint8_t { none, elevations, coordinates };

struct Field {
    Header header;
    int byte;  // its first byte, 1-based within its header
    Kind kind;
    // What a message calls it, in lower case. A scalar is named by the
    // fields it scales ("the trace's other elevations and depths").
    std::string_view name;
    Scalar scalar = Scalar::none;

    [[nodiscard]] constexpr int width() const { return kind == Kind::s16 || kind == Kind::u16 ? 2 : 4; }
    [[nodiscard]] constexpr int last_byte() const { return byte + width() - 1; }
};

namespace trace_field {
constexpr Field trace(int byte, Kind kind, std::string_view name, Scalar scalar = Scalar::none) {
    return {Header::trace, byte, kind, name, scalar};
}
inline constexpr Field sequence_in_line = trace(1, Kind::s32, "trace sequence number within the line");
inline constexpr Field sequence_in_file = trace(5, Kind::s32, "trace sequence number within the file");
inline constexpr Field field_record_number = trace(9, Kind::s32, "field record number");
inline constexpr Field trace_in_field_record = trace(13, Kind::s32, "trace number within the field record");
inline constexpr Field energy_source_point = trace(17, Kind::s32, "energy source point number");
inline constexpr Field trace_identification = trace(29, Kind::s16, "trace identification code");
inline constexpr Field vertically_summed_traces = trace(31, Kind::s16, "vertically summed traces");
inline constexpr Field horizontally_stacked_traces = trace(33, Kind::s16, "horizontally stacked traces");
inline constexpr Field data_use = trace(35, Kind::s16, "data use");
// The distance from the source to the receiver group, under the coordinate
// scalar as the program writes it (the standard's is whole units).
inline constexpr Field source_receiver_distance = trace(37, Kind::s32, "offset", Scalar::coordinates);
inline constexpr Field receiver_group_elevation = trace(41, Kind::s32, "receiver elevation", Scalar::elevations);
inline constexpr Field surface_elevation_at_source = trace(45, Kind::s32, "source elevation", Scalar::elevations);
inline constexpr Field source_depth_below_surface = trace(49, Kind::s32, "source depth", Scalar::elevations);
inline constexpr Field datum_elevation_at_receiver_group =
    trace(53, Kind::s32, "datum elevation at the receiver", Scalar::elevations);
inline constexpr Field datum_elevation_at_source =
    trace(57, Kind::s32, "datum elevation at the source", Scalar::elevations);
inline constexpr Field water_depth_at_source = trace(61, Kind::s32, "water depth at the source", Scalar::elevations);
inline constexpr Field water_depth_at_group = trace(65, Kind::s32, "water depth at the receiver", Scalar::elevations);
inline constexpr Field elevation_scalar = trace(69, Kind::s16, "elevations and depths");
inline constexpr Field coordinate_scalar = trace(71, Kind::s16, "coordinates");
inline constexpr Field source_x = trace(73, Kind::s32, "source x", Scalar::coordinates);
inline constexpr Field source_y = trace(77, Kind::s32, "source y", Scalar::coordinates);
inline constexpr Field group_x = trace(81, Kind::s32, "receiver x", Scalar::coordinates);
inline constexpr Field group_y = trace(85, Kind::s32, "receiver y", Scalar::coordinates);
inline constexpr Field coordinate_units = trace(89, Kind::s16, "coordinate units");
// Microseconds as the program writes it (the standard's milliseconds).
inline constexpr Field uphole_time_at_source = trace(95, Kind::s16, "uphole time");
inline constexpr Field total_static_applied = trace(103, Kind::s16, "total static");
inline constexpr Field delay_recording_time = trace(109, Kind::s16, "delay");
inline constexpr Field samples_in_trace = trace(115, Kind::u16, "number of samples");
inline constexpr Field sample_interval = trace(117, Kind::u16, "sample interval");
inline constexpr Field instrument_gain_constant = trace(121, Kind::s16, "instrument gain constant");
inline constexpr Field notch_filter_frequency = trace(145, Kind::s16, "notch filter frequency");
inline constexpr Field low_cut_frequency = trace(149, Kind::s16, "low-cut frequency");
inline constexpr Field high_cut_frequency = trace(151, Kind::s16, "high-cut frequency");
inline constexpr Field year_data_recorded = trace(157, Kind::s16, "year");
inline constexpr Field day_of_year = trace(159, Kind::s16, "day of year");
inline constexpr Field hour_of_day = trace(161, Kind::s16, "hour");
inline constexpr Field minute_of_hour = trace(163, Kind::s16, "minute");
inline constexpr Field second_of_minute = trace(165, Kind::s16, "second");
inline constexpr Field time_basis_code = trace(167, Kind::s16, "time basis code");
inline constexpr Field ensemble_x = trace(181, Kind::s32, "CDP x", Scalar::coordinates);
inline constexpr Field ensemble_y = trace(185, Kind::s32, "CDP y", Scalar::coordinates);
// The program's first-break pick (a sample number) and the tag that marks
// it as the program's, in bytes the standard leaves unassigned.
inline constexpr Field first_break_pick = trace(233, Kind::s32, "pick");
inline constexpr Field pick_tag = trace(237, Kind::text, "pick tag");
}  // namespace trace_field

namespace binary_field {
constexpr Field binary(int byte, Kind kind, std::string_view name) { return {Header::binary, byte, kind, name}; }
inline constexpr Field job_identification_number = binary(1, Kind::s32, "job identification number");
inline constexpr Field data_traces_per_ensemble = binary(13, Kind::s16, "data traces per record");
inline constexpr Field auxiliary_traces_per_ensemble = binary(15, Kind::s16, "auxiliary traces per record");
inline constexpr Field sample_interval = binary(17, Kind::u16, "sample interval");
inline constexpr Field field_sample_interval = binary(19, Kind::u16, "sample interval of the field recording");
inline constexpr Field samples_per_trace = binary(21, Kind::u16, "samples per trace");
inline constexpr Field field_samples_per_trace = binary(23, Kind::u16, "samples per trace of the field recording");
inline constexpr Field data_sample_format_code = binary(25, Kind::s16, "sample format code");
inline constexpr Field trace_sorting_code = binary(29, Kind::s16, "trace sorting code");
inline constexpr Field measurement_system = binary(55, Kind::s16, "measurement system");
// Beyond the bytes a record keeps in machine order (1-60): read and written
// in the file's byte order.
inline constexpr Field extended_textual_headers = binary(305, Kind::s16, "extended textual file headers");
}  // namespace binary_field

// Every field above, each header's in the order of its bytes.
inline constexpr const Field* kTraceFields[] = {
    &trace_field::sequence_in_line,
    &trace_field::sequence_in_file,
    &trace_field::field_record_number,
    &trace_field::trace_in_field_record,
    &trace_field::energy_source_point,
    &trace_field::trace_identification,
    &trace_field::vertically_summed_traces,
    &trace_field::horizontally_stacked_traces,
    &trace_field::data_use,
    &trace_field::source_receiver_distance,
    &trace_field::receiver_group_elevation,
    &trace_field::surface_elevation_at_source,
    &trace_field::source_depth_below_surface,
    &trace_field::datum_elevation_at_receiver_group,
    &trace_field::datum_elevation_at_source,
    &trace_field::water_depth_at_source,
    &trace_field::water_depth_at_group,
    &trace_field::elevation_scalar,
    &trace_field::coordinate_scalar,
    &trace_field::source_x,
    &trace_field::source_y,
    &trace_field::group_x,
    &trace_field::group_y,
    &trace_field::coordinate_units,
    &trace_field::uphole_time_at_source,
    &trace_field::total_static_applied,
    &trace_field::delay_recording_time,
    &trace_field::samples_in_trace,
    &trace_field::sample_interval,
    &trace_field::instrument_gain_constant,
    &trace_field::notch_filter_frequency,
    &trace_field::low_cut_frequency,
    &trace_field::high_cut_frequency,
    &trace_field::year_data_recorded,
    &trace_field::day_of_year,
    &trace_field::hour_of_day,
    &trace_field::minute_of_hour,
    &trace_field::second_of_minute,
    &trace_field::time_basis_code,
    &trace_field::ensemble_x,
    &trace_field::ensemble_y,
    &trace_field::first_break_pick,
    &trace_field::pick_tag,
};
inline constexpr const Field* kBinaryFields[] = {
    &binary_field::job_identification_number,
    &binary_field::data_traces_per_ensemble,
    &binary_field::auxiliary_traces_per_ensemble,
    &binary_field::sample_interval,
    &binary_field::field_sample_interval,
    &binary_field::samples_per_trace,
    &binary_field::field_samples_per_trace,
    &binary_field::data_sample_format_code,
    &binary_field::trace_sorting_code,
    &binary_field::measurement_system,
    &binary_field::extended_textual_headers,
};

// The scalar field of a group.
constexpr const Field& scalar_field(Scalar s) {
    return s == Scalar::elevations ? trace_field::elevation_scalar : trace_field::coordinate_scalar;
}

// A field's value in a header in the given byte order, or in machine order
// (the headers as the record keeps them). Not for text.
inline std::int32_t get(const std::uint8_t* h, const Field& f, bool big_endian) {
    switch (f.kind) {
    case Kind::s16: return get_s16(h, f.byte, big_endian);
    case Kind::u16: return static_cast<std::int32_t>(get_u16(h, f.byte, big_endian));
    default: return get_s32(h, f.byte, big_endian);
    }
}
inline std::int32_t get(const std::uint8_t* h, const Field& f) { return get(h, f, false); }
// v into the field: its low 16 bits for a 16-bit field.
inline void put(std::uint8_t* h, const Field& f, std::int64_t v, bool big_endian) {
    if (f.width() == 2) {
        put_16(h, f.byte, v, big_endian);
    } else {
        put_32(h, f.byte, static_cast<std::int32_t>(v), big_endian);
    }
}
inline void put(std::uint8_t* h, const Field& f, std::int64_t v) { put(h, f, v, false); }

// A trace field of a machine-order header as the reader takes it: under
// its group's scalar.
inline float scaled_value(const std::uint8_t* h, const Field& f) {
    const std::int32_t v = get(h, f);
    return f.scalar == Scalar::none ? static_cast<float>(v) : scaled(v, get(h, scalar_field(f.scalar)));
}

// The bytes from the first of `first` to the last of `last` as messages
// give them: "73-80" in a trace header, "3213-3214" in the binary header
// (numbered from the start of the file).
std::string bytes_of(const Field& first, const Field& last);
inline std::string bytes_of(const Field& f) { return bytes_of(f, f); }
// The same after the header's words: "trace bytes 9-12", "binary header
// bytes 3213-3214".
std::string place_of(const Field& first, const Field& last);
inline std::string place_of(const Field& f) { return place_of(f, f); }
// A name and the place of the fields it names in capitals, as the reader's
// notes give them: "FIELD RECORD NUMBER (TRACE BYTES 9-12)".
std::string named_in_capitals(std::string_view name, const Field& first, const Field& last);
inline std::string named_in_capitals(const Field& f) { return named_in_capitals(f.name, f, f); }

}  // namespace tv::segy
