#pragma once
// The multiple-shot ASCII travel-time import: one text file of rows (shot
// identifier, shot station, geophone station, travel time, in columns the
// user chooses in dialog 134 "ASCII File Columns") becomes a whole spread,
// with a flat two-point topography under its stations. The file is read
// twice (count, then fill) with dialog 135 "ASCII File Import Progress" up.
//
// Rows: a line is its first 256 bytes; lines count from 1, blank ones too;
// unprintable characters, commas, double quotes and semicolons separate
// words like blanks. A word that does not read as a number skips its row
// (so a heading line is skipped), as do a negative shot identifier, a row
// without its geophone station or chosen shot station, and with Exclude a
// time of zero or less. With the identifier column 0 the identifier is
// NINT(100 x shot station).
//
// The spread, its name and the topography are built aside and replace the
// caller's only when the import ends well: a cancel, a failure or a file
// without a usable row leaves the pick file (its name too) and the model as
// they were.

#include <functional>
#include <string>
#include <string_view>

#include "formats/import_settings.h"
#include "library/import_rows.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"

// The import: the file dialog, the column dialog with the remembered
// settings (formats/import_settings.h), the two passes under the progress
// dialog. Status 0 imported; 1 a dialog or the progress dialog was
// cancelled; -1 failed (message shown).
void ASCIIIN(PICKFILE& pf, LAYERMODEL& model, int& status);

// The column dialog 134 over a preview of the file `name`. The first eight
// arguments are the settings, changed only on OK; `lines` receives the
// number of line feeds in the file. Status 0 OK, 1 Cancel, -1 the file could
// not be previewed (message shown). OK is refused, with the dialog kept up,
// while the geophone-station or time column is 0, or both the identifier and
// shot-station columns are.
void GTCOLSFAF(int& shot_column, int& position_column, int& geophone_column, int& time_column,
               int& start_row, int& stop_row, bool& exclude, bool& seconds, const std::string& name,
               int& lines, int& status);

namespace tv {

inline constexpr std::string_view kAsciiTimesFilter =
    "Flat ASCII Traveltime Data File|*.DAT;*.ASC;*.LST;*.FBP|Comma-Separated Value|*.CSV|Text "
    "Files|*.TXT|All Files|*.*|Listing File|*.LST|";
inline constexpr std::string_view kAsciiTimesTitle = "ASCII Traveltime Data File";
inline constexpr std::string_view kAsciiInconsistent = "Inconsistent positions for shot ";
inline constexpr std::string_view kAsciiNoTimes = "No travel times found";
inline constexpr std::string_view kAsciiNoArrays = "CANNOT ALLOCATE ARRAYS IN ASCIIIN";
inline constexpr std::string_view kAsciiPreviewMemory = "CANNOT ALLOCATE ARRAY IN GTCOLSFAF";
inline constexpr std::string_view kAsciiColumnChoice =
    "Choose the columns of the geophone station, the travel time and the shot ID or shot station";

inline constexpr int kAsciiColumnsDialog = 134;
// The progress dialog the text imports share.
inline constexpr int kAsciiProgressDialog = kTextImportProgressDialog;
inline constexpr int kAsciiProgressBar = kTextImportProgressBar;

// What one import reads with.
struct AsciiTimesChoice {
    AsciiShotColumns columns;
    int start_row = 0;
    int stop_row = 0;
    bool seconds = false;
};

// The progress of the passes: `progress` with the percentage of the lines
// read, `cancelled` polled after every word. Either may be empty.
struct AsciiImportMonitor {
    std::function<void(int percent)> progress;
    std::function<bool()> cancelled;
};

// The two passes over `name` without a window: `lines` is the line-feed
// count for the progress (0 counts as 1). On success the pick file's shots,
// NSHOTS, NGEOMAX, CALCFLAG and name (from the file name) and the model's
// topography are replaced, status 0. Returns 1 after a cancel and -1 after a
// failure (message shown; "No travel times found" when no row was usable),
// with pf and model unchanged.
int read_ascii_travel_times(const std::string& name, const AsciiTimesChoice& choice, int lines,
                            const AsciiImportMonitor& monitor, PICKFILE& pf, LAYERMODEL& model);

}  // namespace tv
