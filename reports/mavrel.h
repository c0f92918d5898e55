#pragma once
// MAVREL travel-time files, the plain-text travel-time files of the older GRM
// program: one header line, five empty lines and one block per shot (the SHOT
// line, a column heading, one row of position, time and elevation per
// geophone, an empty line). GRMIO writes the spread's observed or synthetic
// times and reads a file into a new spread with a topography made from its
// points; TRIMGRMOUT writes the observed times within a distance range.
//
// Statuses: 0 done, 1 cancelled by the user (file dialog, blank name, a
// declined overwrite, the range dialog), -1 failed with its message shown.
// Files are written with CR LF through the safe writer; the readers accept
// LF and CR LF. A writer refuses, before its file dialog, a spread with a
// number that its field cannot hold as the reader takes it back
// (MavrelFieldCheck); a read that meets a line it cannot take changes
// nothing.

#include "reports/file_common.h"
#include <string>
#include <string_view>

#include "model/layer_model.h"
#include "library/text_lines.h"
#include "storage/pick_file.h"

namespace tv {

inline constexpr std::string_view kMavrelTitle = "MAVREL ASCII File";
inline constexpr std::string_view kMavrelFilter = "MAVREL ASCII|*.GRM|";
inline constexpr std::string_view kCannotOpenFileSemi = "CANNOT OPEN FILE.;";
inline constexpr std::string_view kFileNotFound = "FILE NOT FOUND: ";
inline constexpr std::string_view kWriteErrorAtLine = "WRITE ERROR AT LINE ";
inline constexpr std::string_view kReadErrorAtLine = "READ ERROR AT LINE ";
inline constexpr std::string_view kInvalidLine = " INVALID LINE: ";
inline constexpr std::string_view kInvalidLineOld = " INVALID LINE ";
inline constexpr std::string_view kDataArrayFull = " DATA ARRAY FULL AT LINE ";
inline constexpr std::string_view kPrematureEnd = "PREMATURE END OF FILE AT LINE ";
// Shown under kInvalidLine for a row whose words end inside a triple.
inline constexpr std::string_view kGrmRowCutShort = "a row lacks its travel time or elevation";
inline constexpr std::string_view kNoDataFound = "NO DATA FOUND";
inline constexpr std::string_view kCannotAllocateGrmio = "CANNOT ALLOCATE ARRAYS IN GRMIO";

// The fixed lines of the layout.
inline constexpr std::string_view kMavrelHeaderPattern = "(5X,A8,2X,A4,5F10.3,A8)";
inline constexpr std::string_view kMavrelShotPattern =
    "(' SHOT:',I5,' LOCATION:',F8.2,' ELEVATION:',F8.2,' DEPTH:')";
inline constexpr std::string_view kMavrelRowPattern = "(3F13.4)";
inline constexpr std::string_view kMavrelColumnHeading = "   POSITION      TRAVEL TIME    ELEVATION";

// The refusal of a file whose numbers do not fit their fields, written
// before anything else happens: kGrmNotWritten, the shot, the value's name,
// the value, kGrmDoesNotFit, the field's range and ")".
inline constexpr std::string_view kGrmNotWritten = "GRM file not written: ";
inline constexpr std::string_view kGrmDoesNotFit = " does not fit its field (";
// The ranges the reader takes back: the SHOT line's I5 and F8.2 (a number
// may fill its field, glued to its label's colon), the rows' F13.4 with a
// blank before each number.
inline constexpr std::string_view kGrmShotNumberRange = "-9999 to 99999";
inline constexpr std::string_view kGrmShotLineRange = "-9999.99 to 99999.99";
inline constexpr std::string_view kGrmRowRange = "-999999.9999 to 9999999.9999";
// The refusal of a travel time before the shot: kGrmNotWritten, the shot,
// the geophone's time, kGrmBeforeShot. The layout has no such time: its
// readers take a row whose time is 0 or less as a geophone without a pick,
// so the row would come back without its geophone.
inline constexpr std::string_view kGrmBeforeShot =
    " lies before the shot (a GRM file reads a time of 0 or less as no pick)";
// The same for a time that its field writes as 0.0000 (a pick at the shot
// instant, or within 0.00005 ms of it).
inline constexpr std::string_view kGrmAtShot =
    " lies at the shot instant as written (a GRM file reads a time of 0 or less as no pick)";

// Checks the numbers of a MAVREL file's lines against their fields, one
// line at a time, and keeps the refusal of the first that does not fit.
// `shot` names the shot in the refusal ("shot 3").
class MavrelFieldCheck {
  public:
    // The SHOT line: the number, the position, the elevation and, where the
    // line carries one, the depth.
    void shot_line(std::string_view shot, int number, float x, float z, const float* depth = nullptr);
    // The row of geophone g (its place in the shot, 1 for the first) as
    // mavrel_row writes it; a time written as 0 or below 0 is refused too,
    // but for no value (1.0e10 or more), which the layout's 0 stands for.
    void row(std::string_view shot, int g, float x, float t, float z);
    // A row that holds a text in place of its time (a dead trace).
    void row_without_time(std::string_view shot, int g, float x, float z);
    bool fits() const { return refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }

  private:
    void real(std::string_view shot, std::string_view what, float v, int w, int d, bool blank_before,
              std::string_view range);
    void checked_row(std::string_view shot, int g, float x, float t, float z, bool picked);
    std::string refusal_;
};

// True when a row holding `text` in place of its time reads back as a trace
// without a pick: one word (no blank, tab or comma inside), not a number,
// without the SHOT line's label "SHOT:". Such a word in a row's time place
// reads as no pick when it is the run's dead-trace text or the start value
// of it ("DEAD").
bool mavrel_dead_text_reads_back(std::string_view text);

// The header line that the writers put first (77 characters).
std::string mavrel_header_line(const PICKFILE& pf);
// The SHOT line of shot place s at x with elevation z (55 characters).
std::string mavrel_shot_line(int s, float x, float z);
// One geophone row; a time of 1.0e10 or more (no value) is written as 0.
std::string mavrel_row(float x, float t, float z);
// The time a row holds for t: 0 for no value (1.0e10 or more).
float mavrel_row_time(float t);

// The run's remembered answer to the overwrite question of the GRM writers
// (false at start), and its reset for tests.
void reset_mavrel_state();

}  // namespace tv

// Writes ("Write     ") or reads ("Read      ", compared without regard to
// case) a MAVREL file. Writing takes TRTIMES, or SYNTIMES when synthetic is
// true, and the elevations from the model's topography. Reading replaces the
// spread and the model's topography only when at least one shot was read.
void GRMIO(PICKFILE& pf, LAYERMODEL& model, std::string_view mode, int& status, bool synthetic);

// Writes the rows of one shot and the empty line that ends its block; line
// grows by one per row.
void SHTOUT(tv::TextLineWriter& out, const LAYERMODEL& model, const float* positions,
            const float* times, int count, int& line);

// Reads the rows of one block, from the line after the column heading up to
// its empty line, into positions, times and elevations. count: in, the room;
// out, the rows kept. line: the line counter, raised by one per line read;
// -1 after an error it has reported: a line it cannot take (a word that is
// no number, a row cut short), or the end of the file before the block's
// empty line.
void SHOTPAIRSIN(tv::TextLineReader& in, float* positions, float* times, float* elevations,
                 int& count, int& line);

// The older row reader: each row as three 13-character reals; keeps rows
// whose time is 0 or less; ends at a row with position 0 and time 0 or less.
// Arguments as SHOTPAIRSIN. No caller.
void SHOTIN(tv::TextLineReader& in, float* positions, float* times, float* elevations,
            int& count, int& line);

// The trimmed export: the range dialog 223, then the file (an existing one
// replaced after the questions, as GRMIO replaces it), with the observed
// times of the geophones at before <= x <= after; masked shots are left
// out.
void TRIMGRMOUT(PICKFILE& pf, const LAYERMODEL& model, int& status);

// SHTOUT with the range test.
void TRIMSHTOUT(tv::TextLineWriter& out, const LAYERMODEL& model, const float* positions,
                const float* times, int count, int& line, float before, float after);
