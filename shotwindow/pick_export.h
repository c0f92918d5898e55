#pragma once
// The pick export: the first-break picks of a set of shot-record files
// written into one text file of the GRM layout (a name line, then per record
// with a pick a SHOT line, the column heading, one line per trace and a blank
// line), and PICKOUT, a one-record pick file in three layouts. The options
// are the run's tv::pick_out_options (storage/pick_out_options.h).

#include <string>
#include <string_view>
#include <vector>

#include "shotwindow/message_sink.h"
#include "storage/pick_out_options.h"
#include "storage/shot_record.h"

namespace tv {

inline constexpr int kPickExportProgressDialog = 102;
inline constexpr int kPickExportFileField = 1020;
inline constexpr int kPickExportBar = 1021;

inline constexpr std::string_view kPickExportInputFilter =
    "Seismic Trace Data Files|*.DAT;*.ABM;*.BSN;*.EGG;*.ORG;*.OYO;*.SG2;*.SGY;*.SEG2;*.SEGY;*.WQM|"
    "All Files|*.*|";
inline constexpr std::string_view kPickExportInputTitle = "Seismic Trace Data Files to be exported";
inline constexpr std::string_view kPickExportOutputFilter = "Pick Export File (GRM layout)|*.GRM|";
inline constexpr std::string_view kPickExportOutputTitle = "Pick Export File";
inline constexpr std::string_view kCannotOpenGrmFile = "Cannot open GRM file: ";
inline constexpr std::string_view kErrorWritingRecord = "Error writing file at record ";
inline constexpr std::string_view kNotExported = "Not exported (could not be read):";
inline constexpr std::string_view kNoPicksExported = "No picks in the shot files read: no file written";
inline constexpr std::string_view kCannotOpenPickFile = "Cannot open file:";
inline constexpr std::string_view kErrorWritingFirstRecord = "Error writing first record in pick file";

// The lines of an export file as they are gathered, each with the trace
// number it belongs to (0 for the name, SHOT and blank lines), so that a
// failed write names its record.
struct ExportLines {
    std::vector<std::string> text;
    std::vector<int> record;
    // The name of the shot file whose record is added next, for the refusal.
    std::string source;
    // The refusal of the first record with a number that its field cannot
    // hold (MavrelFieldCheck); that record adds no line.
    std::string refusal;
    void add(std::string line, int trace) {
        text.push_back(std::move(line));
        record.push_back(trace);
    }
};

// The name line of the export file: 5 blanks and the first 8 characters of
// the file's base name (without its folder), blanked from its first full
// stop on.
std::string pick_export_name_line(std::string_view path);

// The export command with the shown record's name offered for the output
// file (blank when no record is shown). Asks for the dead-trace options, the
// shot files and the output file; reads each file into a record of its own,
// skipping a file that cannot be read and naming it at the end; a record
// with a number that the layout's field cannot hold refuses the export
// (named, with its file, and nothing written); a Cancel on
// the progress dialog ends the export after the current file with the
// blocks gathered so far written (a file whose read the Cancel stopped is
// left out, and not named as unreadable). When no block was gathered the
// target is left as it was, and, unless the user cancelled, the export says
// that it found no pick.
void pick_export_command(std::string_view shown_record_name);

}  // namespace tv

// Appends the block of one record: nothing when it has no trace with a pick
// above 0; else the SHOT line, the column heading of the GRM layout, the
// trace lines (an unpicked trace only when dead traces are exported) and a
// line holding one blank. A number that its field cannot hold adds nothing
// and sets out.refusal.
void SHOTOUT(const SHOTREC& sr, tv::ExportLines& out);

// Writes the record's picks into `path` (created or replaced) in the layout
// of the options: the record name, then one line per trace. 0, or -1 after
// its message.
int PICKOUT(const SHOTREC& sr, std::string_view path, tv::MessageSink& messages);
