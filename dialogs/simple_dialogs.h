#pragma once
// The small modal questions: one real, one integer, one text, a
// confirmation, the overwrite warning and the save question.
//
// Each routine loads its dialog, puts the prompt and the caller's value,
// shows it modally and reads the value back only after OK (button 1). The
// close box and Esc count as Cancel. Status 0 for OK, -1 for Cancel; after
// Cancel every in-and-out argument keeps the value it had. None of them
// checks the value entered (the callers do), but the number fields refuse a
// text that is no number, with the kit's message, and stay up.
//
// The dialog is unloaded before the routine returns, so no dialog is current
// afterwards: a caller working in a dialog of its own selects it again.

#include <string>
#include <string_view>

namespace tv {
// Dialog resources and their fields.
inline constexpr int kRealQuestionDialog = 118;      // "Get Floating Point Number"
inline constexpr int kIntegerQuestionDialog = 136;   // "Get Integer"
inline constexpr int kTextQuestionDialog = 201;      // "Get Character String"
inline constexpr int kConfirmationDialog = 182;      // "Confirmation"
inline constexpr int kOverwriteDialog = 122;         // "File Overwrite Warning"
inline constexpr int kSaveChangesDialog = 186;       // "Save Changes Dialog"
inline constexpr int kPromptField = 1117;            // prompt or question of 118, 136, 201, 182
inline constexpr int kRealValueField = 1062;
inline constexpr int kIntegerValueField = 1167;
inline constexpr int kTextValueField = 1136;
inline constexpr int kFileNameField = 1162;          // the name shown by 122 and 186
// Buttons of 122 and 186 besides OK (1) and Cancel (2).
inline constexpr int kYesButton = 6;
inline constexpr int kNoButton = 7;
inline constexpr int kYesToAllButton = 1163;

// Makes the SEG-Y reader ask its integer questions (the number of traces,
// the record to read) with INUMINDLG. The start-up calls it; the reader's
// other questions stay as they are.
void install_segy_integer_question();

// text cut to at most `length` bytes (none for length < 1), without an
// incomplete UTF-8 sequence at the cut, and without trailing blanks.
std::string cut_dialog_text(std::string_view text, int length);
}  // namespace tv

// A real: 118 with the prompt in 1117 and the value in 1062, shown in the
// kit's shortest form.
void NUMINDLG(std::string_view prompt, float& value, int& status);
// An integer: 136 with the prompt in 1117 and the value in the spin field 1167.
void INUMINDLG(std::string_view prompt, int& value, int& status);
// As NUMINDLG (the same dialog and fields).
void FNUMINDLG(std::string_view prompt, float& value, int& status);
// A text of at most `length` bytes: 201 with the prompt in 1117 and the text
// in 1136. The text comes back cut to `length`, trailing blanks dropped.
void GETSTRINGDLG(std::string_view prompt, std::string& text, int length, int& status);
// As GETSTRINGDLG.
void STRINGINDLG(std::string_view prompt, std::string& text, int length, int& status);
// A confirmation: 182 with the question (lines broken by CR LF) in 1117.
void LOGINDLG(std::string_view question, int& status);
// As LOGINDLG.
void PROCEEDDLG(std::string_view question, int& status);
// The overwrite warning for file_name: button is the button pressed as it
// stands, 6 Yes, 7 No, 1163 Yes to All, 2 Cancel (also for the close box).
void OWRITEDLG(std::string_view file_name, int& button);
// The save question for the project `name`: Yes gives save true and status
// 0, No save false and status 0, Cancel (and the close box) save false and
// status -1.
void SAVEFILEDLGTARNOVAL(std::string_view name, bool& save, int& status);
