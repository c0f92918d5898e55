#pragma once
// The topography import: surface points (position along the line,
// elevation, and optionally easting and northing, in columns the user
// chooses in dialog 167 "Flat File Columns") from a flat text file into the
// model's topography, kept in ascending position, after which the bodies
// follow the change of the surface elevation: each boundary point of a layer
// body, and each vertex of any other body, moves by the change at its
// position, and the layer bodies are closed again from their boundaries
// (tv::close_outline), so that their closing vertices keep the elevations of
// the boundaries' ends.
//
// Rows: LF, CR LF and a lone CR end lines, and a UTF-16 file (with its
// byte-order mark or without) is read as text (tv::TextLineReader); a line
// is its first 256 bytes; lines count from 1, blank ones too; blank space,
// commas and unprintable characters separate words, but a control character
// inside a word leaves it no number (tv::clean_words). A line with
// no number in the chosen columns (a heading, a note) is passed over while
// fewer than two positions are held and ends the reading once two are. A row
// that lacks a chosen word, holds one that is no number ("nan"), is written
// with decimal commas, or gives a position or elevation above 1.0e10 is
// skipped. A number beyond the reals refuses the file, naming its line. The
// points are sorted by position (n log n); of points at one position the one
// held first is kept (the model's, then the file's first) and the others
// are counted, every distinct position is kept. What was skipped or merged is told in one message
// after the import: how many lines, why, the first line of each reason.
#include <string>
#include <string_view>

#include "library/import_rows.h"
#include "model/layer_model.h"

// Replace (true) builds the topography from the file alone; append (false)
// merges the file's points into the model's. The file is read under the
// progress dialog (tv::TextImportProgress). The model changes only when at
// least one point was read and the surface, the vertices or the
// map-coordinates switch come out other than the model holds them (an
// append whose every point lies at a position taken, or the surface held
// imported again, leaves even the arrays' sizes); an append that adds no
// point keeps the switch. Status 0 done; 1 a dialog or the reading was
// cancelled; -1 failed (message shown; "No topography values found" when no
// row gave a point).
void IMPORTTOPO(LAYERMODEL& model, bool replace, int& status);

// The modal column dialog over a preview of `name`: the columns of the
// position, easting, northing and elevation and the start and stop rows,
// changed only on OK. Status 0 OK, 1 Cancel, -1 the file could not be
// previewed (message shown).
void GTCOLSTOPO(int& position_column, int& easting_column, int& northing_column, int& elevation_column,
                int& start_row, int& stop_row, const std::string& name, int& status);

namespace tv {

inline constexpr std::string_view kTopoFilter =
    "Flat ASCII Topography Data File|*.DAT;*.TOP;*.TXT;*.CSV;*.ASC|All Files|*.*|";
inline constexpr std::string_view kTopoTitle = "Flat ASCII Topography Data File";
inline constexpr std::string_view kTopoNoValues = "No topography values found";
inline constexpr std::string_view kTopoNoArrays = "CANNOT ALLOCATE ARRAYS IN IMPORTTOPO";
inline constexpr std::string_view kTopoPreviewMemory = "CANNOT ALLOCATE ARRAY IN GTColsTopo";
inline constexpr std::string_view kTopoNoValue = "whose position or elevation is no value, above 1.0E+10";
inline constexpr std::string_view kTopoSamePosition = "at a position already taken, where the first point is kept";
// The first line of the message after an import that passed lines over:
// "998 topography points were taken from the file. Not taken:".
std::string topography_taken_text(int points);
inline constexpr int kTopoColumnsDialog = 167;

// What one topography import reads with.
struct TopographyChoice {
    int position = 0;
    int easting = 0;
    int northing = 0;
    int elevation = 0;
    int start_row = 0;
    int stop_row = 0;
};

// Reads `name` into the model without a dialog, as IMPORTTOPO does after its
// column dialog, polling `progress` (when given) at every line and closing
// it before any message. 0 (with the message of what was not taken, when
// something was not); 1 cancelled; -1 after the message. After 1 or -1 the
// model is unchanged.
int read_topography(const std::string& name, const TopographyChoice& choice, bool replace, LAYERMODEL& model,
                    TextImportProgress* progress = nullptr);

}  // namespace tv
