#pragma once
// What the interpretation files of reports/ share: the file dialog with its
// blank-name rule, line numbers in messages, the surface elevation, and the
// clean-up of a text line before its words are read.

#include <string>
#include <string_view>

#include "model/layer_model.h"

namespace tv {

// The question before an interpretation file replaces an existing one.
inline constexpr std::string_view kFileExistsOverwrite = "FILE EXISTS - OVERWRITE?";

}  // namespace tv

namespace tv::reports {

// Shows the kit's file selection; true when it was closed with OK and the
// chosen name is not blank (name then holds it). `name` starts the dialog.
bool select_file(std::string_view filter, int flags, std::string_view title, std::string& name);

// The save dialog, then, when the chosen file exists, the question
// "FILE EXISTS - OVERWRITE?" with the last answer of the run as its default
// (`remembered`, updated). 0 when the file is to be written (name holds it),
// 1 when the user cancelled either.
int choose_output_file(std::string_view filter, std::string_view title, bool& remembered,
                       std::string& name);

// n written with (I5) into a field of `width` characters (blanks after the
// five digits; width 5 is the field itself).
std::string line_number_field(int n, int width);

// The surface elevation at x: TERPOL of the model's topography, 0 without
// points.
float surface_elevation(const LAYERMODEL& model, float x);

// The line as a text of `width` characters at most (longer lines are cut),
// with every tab and comma made a blank.
std::string words_line(std::string_view line, std::size_t width);

// Reads a word as a real number (blank reads 0); false when it is not one.
bool read_real_word(std::string_view word, float& value);
// Reads a word as an integer (blank reads 0); false when it is not one.
bool read_int_word(std::string_view word, int& value);

}  // namespace tv::reports
