#pragma once
// The transfer of a shot record's picks and shot values into its shot of the
// spread (SRTOTT): the travel-time curves follow the shot record. Beside it,
// the transfer of what a window or editor changed in a record it showed
// (tv::send_record_changes), which keeps everything else the shot holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/pick_file.h"
#include "storage/shot_record.h"

// Copies the traces of sr that carry a pick (IBPICK > 0), in trace order,
// into the shot's geophone arrays: MapLoc(k) the trace, OFFSETS, GEOLOCE and
// GEOLOC its GEOLOC, GEOLOCN and GEOLOCY its GEOLOCY, GEOLOCZ its GEOELE,
// OFFLINES 0 and TRTIMES = float(IBPICK) * DT + DELAY in ms (SYNTIMES,
// ILAYER and LMASK are left alone); then NGEO, both shot x and both shot y
// fields, the source depth, uphole time, shot number, elevation and delay
// from the record, the first and last geophone from OFFSETS (0.0 without a
// picked trace, their off-line values 0.0) and GEOMIN/GEOMAX over OFFSETS
// from 1.0e20 and -1.0e20 (kept with no picked trace).
// The shot's twelve arrays are first grown to hold every trace of the record,
// keeping their entries. Returns 0, or -1 when they cannot be grown: the shot
// is then unchanged and the caller reports tv::kSrttAllocFailed.
[[nodiscard]] int SRTOTT(const SHOTREC& sr, SHOTTIMES& shot);

namespace tv {
inline constexpr std::string_view kSrttAllocFailed = "CANNOT ALLOCATE ARRAYS IN SRTOTT";

// Asked before a send that would leave a shot of the spread without
// geophones (the shot-record window and the GRM window's shot window):
// kEmptyShotLead + shot number + kEmptyShotTail.
inline constexpr std::string_view kEmptyShotLead =
    "No trace of this record has a pick. Sending it would leave shot ";
inline constexpr std::string_view kEmptyShotTail =
    " of the spread without geophones: their positions, elevations, times, layers and masks "
    "would be lost.\r\n\r\nSend it anyway?";
// The same question of Save Traces, asked before the file is written: the
// spread's shot takes what the file then holds.
inline constexpr std::string_view kEmptyShotSaveLead =
    "No trace of this record has a pick. Saving it would leave shot ";
inline constexpr std::string_view kEmptyShotSaveTail =
    " of the spread without geophones: their positions, elevations, times, layers and masks "
    "would be lost.\r\n\r\nSave it anyway?";

// What a send or a change of a shot did.
enum class RecordSend { nothing, sent, failed };

// The values of a record that its trace file holds besides the samples and
// the picks, and that Save Traces writes: the shot's, and each trace's
// receiver and source positions, receiver elevation and offset (GEOLOC,
// GEOLOCY, GEOELE, SHOTLOCX, SHOTLOCY, GOFF).
struct RecordValues {
    float SHOTX = 0.0f, SHOTY = 0.0f, SHOTELEV = 0.0f, SHOTDEPTH = 0.0f, UPHOLE = 0.0f, DELAY = 0.0f;
    int ISHOT = 0;
    std::string UNITS;
    std::vector<float> x, y, z, sx, sy, offset;
};

// The record's values above for its first n traces (n at most what its
// arrays hold). False when there is no memory for them.
bool record_values_of(const SHOTREC& sr, std::size_t n, RecordValues& out);

// The values of RecordValues one by one, for what a window changed and a
// save wrote: the first kTraceFields are each trace's (the offset follows
// the positions), the others the shot's.
enum class SavedField {
    receiver_x, receiver_y, receiver_elevation, source_x, source_y,
    shot_x, shot_y, shot_elevation, shot_depth, uphole, delay, shot_number, unit
};
inline constexpr int kTraceFields = 5;
inline constexpr int kSavedFields = 13;
constexpr std::uint16_t field_bit(SavedField f) {
    const int i = static_cast<int>(f);
    return static_cast<std::uint16_t>(1u << (i < kTraceFields ? i : i - kTraceFields));
}

// What a record showed once the spread's values were laid over it: its shot
// values and, for each trace as shown, the pick, GEOLOC, GEOLOCY, GEOELE and
// the entry of the shot's geophone arrays laid onto it (1-based, 0 none).
// `record` names the record it describes, `ngeo` is the shot's NGEO at that
// moment, and `origin` gives for each trace of the record now the trace it
// was when shown (1-based: traces removed since are in none of it), and
// `file_trace` its number in the shot's file (Remove Traces renumbers the
// record in memory only, Flip Shot reverses it; the file keeps its own
// numbering until Save Traces writes the record).
struct ShownRecord {
    const SHOTREC* record = nullptr;
    int ngeo = 0;
    float DT = 0.0f, DELAY = 0.0f, UPHOLE = 0.0f, SHOTX = 0.0f, SHOTY = 0.0f;
    float SHOTDEPTH = 0.0f, SHOTELEV = 0.0f;
    int ISHOT = 0;
    std::vector<int> pick, entry, origin, file_trace;
    std::vector<float> x, y, z;
    // The traces the shot's file holds.
    int file_traces = 0;
    // Shift Data has moved samples of traces since the file was read or
    // saved: other shots' picks on the file no longer match them.
    bool samples_shifted = false;
    // The traces' sources and the unit text as shown.
    std::vector<float> sx, sy;
    std::string UNITS;
    // What the record's own trace file holds of its values (RecordValues),
    // by trace as shown: the reader's values when the record was read (those
    // it assumed for what the file does not say among them), then what Save
    // Traces wrote. Empty arrays: not known.
    RecordValues file;
    // For each trace as shown (bit field_bit(f) of its byte for the trace's
    // fields f) and for the shot (the word): the values a window changed in
    // the record and sent since it was read, and those Save Traces wrote
    // from the record into its file.
    std::vector<std::uint8_t> edited, written;
    std::uint16_t edited_shot = 0, written_shot = 0;
};

// Remembers what sr shows now: entry_of_trace(i) is the geophone entry of
// the shot laid onto trace i + 1 (0 none; entries past the vector none), and
// ngeo the shot's NGEO. A snapshot of sr before it (a send) hands on what the
// file holds and what was written, by the traces still in the record, and
// adds to the values changed those that differ from it. Returns 0, or -1
// when there is no memory for it (the snapshot is then empty and a later
// send takes the whole record).
int remember_shown(ShownRecord& shown, const SHOTREC& sr, const std::vector<int>& entry_of_trace,
                   int ngeo);

// Forgets the snapshot: a later send takes the whole record (SRTOTT).
void forget_shown(ShownRecord& shown);

// Traces were removed from the record: kept(k) is the number the record's
// trace k + 1 had before. The snapshot follows the record's numbering.
void follow_kept_traces(ShownRecord& shown, const std::vector<int>& kept);

// The record's traces were reversed end for end (Flip Shot: samples and
// picks move, the positions stay): each trace's number in the shot's file
// follows its samples, so that a send maps every pick to the file trace it
// was made on. The comparison with what was shown stays by position.
void follow_flipped_traces(ShownRecord& shown);

// How a file written from a record numbers its traces against the file as
// it was: before(k) is the number the file's trace k + 1 had, and the file
// held traces_before traces. Not known without a snapshot of the record.
struct FileNumbering {
    bool known = false;
    std::vector<int> before;
    int traces_before = 0;
    // Every trace the file held, in the file's order (false when not known).
    [[nodiscard]] bool unchanged() const;
};

// The numbering a file written from sr now would have (Save Traces asks
// and writes with it); sr's snapshot is left as it is.
[[nodiscard]] FileNumbering numbering_if_saved(const SHOTREC& sr, const ShownRecord& shown);

// Save Traces has written sr over its file: the file numbers the traces as
// the record does now, and so does the snapshot from here on.
void renumber_as_saved(const SHOTREC& sr, ShownRecord& shown);

// Another shot of the spread reads a file that was written anew with its
// traces renumbered (a known numbering). A geophone mapped to a trace that
// moved follows it; one mapped to a trace the file no longer holds goes
// with it; a geophone without a trace of the file stays. A shot whose
// geophones are found by position (no map) is left alone.
// geophones_lost_by_renumbering counts the geophones that would go;
// follow_renumbered_file makes the change: `sent` when the shot changed,
// `failed` when storage ran out (the shot is then as it was).
[[nodiscard]] int geophones_lost_by_renumbering(const SHOTTIMES& shot, const FileNumbering& numbering);
[[nodiscard]] RecordSend follow_renumbered_file(SHOTTIMES& shot, const FileNumbering& numbering);

// Sends what changed in sr since `shown` into its shot. Nothing differs
// (picks, positions, elevations and the shot values SRTOTT copies, all as
// shown): the shot is left alone and the result is `nothing`. Otherwise the
// geophone entries are rebuilt, in their order: a geophone whose trace
// still has a pick, or never showed one, keeps its own entry (layer, mask,
// synthetic time, off-line distance and every value the window did not
// change; its time is made from the pick only when the pick, DT or DELAY
// changed, its positions and elevation only when the trace's changed) and
// MapLoc names its trace in the shot's file; a geophone whose trace lost its pick or was
// removed goes; entries no trace showed stay as they are; a trace that newly
// has a pick gets an entry as SRTOTT makes it (layer 0, no mask, synthetic
// time 0), placed before the first geophone of a later trace, or of no trace
// and lying beyond it in the direction the record's positions run. The shot values go over only where they
// changed; GEOMIN, GEOMAX and the first and last geophone follow the
// entries when those changed. Without a snapshot of sr (or when the shot's
// geophone count changed since) the whole record goes in with SRTOTT, its
// traces named by their numbers in the shot's file when the snapshot of sr
// still knows them.
// After a send the snapshot describes sr as sent. `failed`: the shot's
// arrays could not be grown; shot and snapshot are as they were and the
// caller reports kSrttAllocFailed.
[[nodiscard]] RecordSend send_record_changes(const SHOTREC& sr, ShownRecord& shown, SHOTTIMES& shot);

// The number of geophones the shot would hold after send_record_changes of
// sr (which changes nothing here): a caller can ask before a send would
// leave a shot without geophones. -1 when storage ran out.
[[nodiscard]] int geophones_after_send(const SHOTREC& sr, const ShownRecord& shown, const SHOTTIMES& shot);

}  // namespace tv
