#pragma once
// The shot header editors: the full editor with its geophone grid (dialogs
// 116 and 198 "Shot Header Editor", grid 1107) and its geometry files (.GEO),
// and the short editor (dialog 126) that the SEG-Y reader asks when it reads
// a record whose headers it does not keep.

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "dialogs/shown_values.h"
#include "storage/shot_record.h"

namespace tv {

inline constexpr int kShotHeaderDialog = 116;
inline constexpr int kShotHeaderWalkDialog = 198;
inline constexpr int kShortHeaderDialog = 126;

// Fields of 116, 198 and 126.
inline constexpr int kSampleIntervalField = 1099;
inline constexpr int kDelayField = 1100;
inline constexpr int kUpholeField = 1101;
inline constexpr int kShotNumberField = 1102;
inline constexpr int kShotInlineField = 1103;
inline constexpr int kShotElevationField = 1104;
inline constexpr int kTraceCountField = 1105;
inline constexpr int kSampleCountField = 1106;
inline constexpr int kGeophoneGrid = 1107;
inline constexpr int kShotDepthField = 1111;
inline constexpr int kShotOfflineField = 1208;
inline constexpr int kAuxTraceField = 1227;
inline constexpr int kFirstTraceField = 1181;
inline constexpr int kFloatFormatRadio = 1169;
inline constexpr int kIntegerFormatRadio = 1170;
inline constexpr int kShortFormatRadio = 1171;

// The longest uphole time the shot editors take, ms (1000 s: beyond any
// record a first arrival is picked from, and a 32-bit real still holds every
// whole millisecond below it). A stored time beyond it is kept and may stay.
inline constexpr float kLongestUpholeTime = 1.0e6f;
// Adds the uphole time to a dialog's field list: field kUpholeField, a
// shown real (in `pattern`, else by its magnitude) with the range 0 to
// kLongestUpholeTime widened to take the stored time, so that a time left
// alone never blocks OK.
FieldBindings& bind_uphole_time(FieldBindings& fields, float& uphole, std::string_view pattern = {});

// Buttons of 116 and 198.
inline constexpr int kCreateGeometryButton = 1209;
inline constexpr int kOpenGeometryButton = 1112;
inline constexpr int kClearOfflineButton = 1292;
inline constexpr int kSaveGeometryButton = 1113;
inline constexpr int kSaveGeometryAsButton = 1114;
inline constexpr int kFlipGeometryButton = 1359;
inline constexpr int kAddToButton = 1115;
inline constexpr int kMultiplyByButton = 1116;

// Texts.
inline constexpr const char* kShotHeaderTitle = "Shot Header Editor [";
inline constexpr const char* kOutsideGridMessage = "Must be inside geometry grid to add or multiply";
inline constexpr const char* kAddPrompt = "Please enter number to add:";
inline constexpr const char* kMultiplyPrompt = "Please enter number to multiply:";
inline constexpr const char* kResultTooLargeMessage =
    "Number refused: the results would be too large to keep. Nothing was changed";
inline constexpr const char* kGeometryFileTitle = "Kestrane Geometry File";
inline constexpr const char* kGeometryFileFilter = "Kestrane Geometry Files|*.GEO|";
inline constexpr const char* kSavedSuffix = " Saved";
inline constexpr const char* kGeometryCannotOpen = "CANNOT OPEN FILE: ";
inline constexpr const char* kGeometryReadOnly = "File is Read-Only. Please change file attributes";

// One line of a geometry file.
struct GeometryPoint {
    float inline_position = 0.0f;
    float elevation = 0.0f;
    float offline = 0.0f;
};

// One value of a geometry file in its field of 10 characters: with the
// fewest decimals, two or more (fewer only for a value too wide for two),
// whose text reads back as the value (`exact`); else the nearest that fits
// (`back` what it reads back as); a field of asterisks when nothing fits
// (`fits` false: the line would not read back at all).
inline constexpr int kGeometryFieldWidth = 10;
struct GeometryField {
    std::string text;
    float back = 0.0f;
    bool exact = false;
    bool fits = false;
};
GeometryField geometry_field(float value);
// A geometry file's text: one line per point, three fields of 10
// characters (inline, elevation, offline) as geometry_field writes them,
// CR LF after each line. Two decimals where they hold the value, as F10.2;
// more where they do not (a 1.33 cm spacing), which readers of the F10.2
// fields take as written, since a decimal point in a field overrides the
// pattern's decimals.
std::string geometry_file_text(const std::vector<GeometryPoint>& points);
// Before a geometry file is written: true when every value reads back as it
// is; else a value no field holds refuses the file (kGeometryNotWritten,
// the value, kGeometryDoesNotFit) and values the fields hold only rounded
// are asked about, No the default. False writes nothing.
inline constexpr const char* kGeometryNotWritten = "Geometry file not written: ";
inline constexpr const char* kGeometryDoesNotFit = ", does not fit its field of 10 characters";
inline constexpr const char* kGeometryRoundedWhy = "a geometry file holds each value in 10 characters";
bool geometry_values_confirmed(const std::vector<GeometryPoint>& points);
// Reads at most `most` lines of a geometry file's text: columns 1-10, 11-20
// and 21-30, blanks ignored, a blank field 0, two implied decimals without a
// point, the rest of a line ignored; stops at the end or at the first line
// that cannot be read.
std::vector<GeometryPoint> read_geometry_text(std::string_view text, int most);

// Why a geometry file write failed.
enum class GeometryWrite { Written, CannotOpen, ReadOnly, Failed };
// Writes the points to `name` through a temporary file renamed over it; the
// target is as it was unless the whole file was written.
GeometryWrite write_geometry_file(std::string_view name, const std::vector<GeometryPoint>& points);
// Reads a geometry file (at most `most` lines); false when it cannot be opened.
bool read_geometry_file(std::string_view name, int most, std::vector<GeometryPoint>& points);
// Save Geometry (save_as false) and Save Geometry As (true) of the grid
// editors, whose dialog is `dialog` and whose geometry file name is `name`
// (blank until a file is chosen or opened): values the file holds only
// rounded are asked about first (geometry_values_confirmed); Save As, or
// Save while the name is blank, then asks for the file and keeps the name
// chosen. A Save to the kept name, which the user did not choose just then,
// says the name followed by kSavedSuffix; a failed write says why. The
// dialog is current again afterwards.
inline constexpr const char* kGeometryCannotWrite = "CANNOT WRITE FILE: ";
void save_geometry_points(int dialog, std::string& name, const std::vector<GeometryPoint>& points,
                          bool save_as);
// Open Geometry of the grid editors, whose dialog is `dialog` and whose
// geometry file name is `name`: asks for the file (FILE_OPEN, the name
// offered); after OK with a name that is not blank, reads at most n points
// from the file under that name without its trailing blanks (as Save writes
// it) and keeps the name. Rows 1.. of the grid columns `inline_positions`
// and `offline` take the points' positions, and `elevations` their
// elevations where the editor takes them (the Shot Header Editor's; nullptr
// for the Travel Time Editor, whose elevations are read-only and never
// stored); the other rows keep what the grid shows. A file of fewer points
// than n says so (kGeometryEndedAfter, the count, kGeometryEndedOf, n,
// kGeometryEndedPoints, each number as I5); one that cannot be opened says
// kGeometryCannotOpen and the name, and changes nothing. The dialog is
// current again afterwards.
inline constexpr std::string_view kGeometryEndedAfter = "Geometry file ended after ";
inline constexpr std::string_view kGeometryEndedOf = " of ";
inline constexpr std::string_view kGeometryEndedPoints = " points";
void open_geometry_points(int dialog, std::string& name, int n, ShownColumn& inline_positions,
                          ShownColumn& offline, ShownColumn* elevations);

// The values the full editor keeps for the run (constant spacing and layout
// kind handed to the geometry dialog, the numbers to add and to multiply by).
struct ShotHeaderRunValues {
    float spacing = 0.0f;
    int layout_kind = 1;
    float add = 0.0f;
    float multiply = 1.0f;
};
ShotHeaderRunValues& shot_header_run_values();
// Back to the start values (for tests).
void reset_shot_header_dialogs();

// Add To and Multiply By of the editors' grids: adds number to (or multiplies
// by it) values[first..] (0-based). With `times` the values are travel times:
// a missing time (isMissingLib) is passed over, and a time must not become
// missing (1.0e10 or more). Returns false, with values unchanged, when a
// finite value would become infinite or NaN, or a time missing; the caller
// then refuses the number with kResultTooLargeMessage.
bool add_or_multiply_values(std::vector<float>& values, int first, float number, bool add, bool times);
// Add To (`add`) or Multiply By of a grid editor, current as `dialog`, from
// the cell the user entered last: `cell` none (outside the grid, or in a
// column that neither button takes) gets kOutsideGridMessage and nothing is
// asked. Else the number is asked (NUMINDLG, `number` offered and kept for
// the next time) and rows cell.row..n of `column` change by it through
// add_or_multiply_values (`times` as there); a `column` of nullptr (a grid
// column that takes no number) changes nothing. A number refused leaves the
// column and `number` as they were, after kResultTooLargeMessage. The
// dialog is current again afterwards.
void add_or_multiply_column(int dialog, GridCell cell, ShownColumn* column, int n, float& number, bool add,
                            bool times);

// Installs SHORTHEADEDIT as the SEG-Y reader's short-header dialog.
void install_shot_header_dialogs();

}  // namespace tv

// The full editor. sample_interval_editable false greys the interval.
// navigate in: > 0 shows dialog 198 with Next and Previous Shot, else 116;
// out: 0 OK, 1 Next Shot, -1 Previous Shot, unchanged after Cancel.
// position (with navigate > 0): > 0 last shot (Next greyed), < 0 first shot
// (Previous greyed), 0 any other. status 0 after OK, Next and Previous, -1
// after Cancel (the header values, positions and saved flag LPICKSAVED of the
// record stay as they were: the grid actions change only the grid). OK, Next
// and Previous Shot clear LPICKSAVED only when the user edited a field or a
// grid value.
void HEADEDITDLG(SHOTREC& sr, bool sample_interval_editable, int& navigate, int position,
                 int& status);

// The short editor: counts, timing, shot values, the first trace to read and
// the sample format code (1 IBM float, 2 32-bit and 3 16-bit integer; any
// other code checks no button and is kept when OK is pressed without a
// choice). status 0 OK, -1 Cancel (nothing changed).
void SHORTHEADEDIT(SHOTREC& sr, int& first_trace, int& format, int& status);
