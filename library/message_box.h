#pragma once
// The program's one channel to the user for notices, warnings and yes/no
// questions, and the cancel poll of long calculations.
//
// Every box is a modal message box of the kit titled "Kestrane Library
// Message"; each routine returns when the user has closed it. The text is
// passed to the box unchanged (";" and line breaks included).

#include <functional>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace tv {
// The title of every message box of the program.
inline constexpr std::string_view kMessageBoxTitle = "Kestrane Library Message";

// The notice and warning boxes a file routine shows, and the yes/no question
// it may ask, passed in so that tests can record the texts instead of
// showing them. A question answers true exactly for Yes; a routine given no
// question takes the answer No.
struct MessageBoxes {
    std::function<void(std::string_view)> message;
    std::function<void(std::string_view)> warning;
    std::function<bool(std::string_view)> question = {};
};
// The program's boxes: WINMSG, WINWRN, and WINQUE with No the default.
MessageBoxes library_message_boxes();

// A file dialog: true with the chosen file (its full path) in path after OK,
// false after Cancel. flags are the kit's file-selection flags.
using FileChooser = std::function<bool(int flags, std::string& path)>;
// The kit's file selection with this filter and title, starting from a blank
// name in the folder the kit's selections start in (WSelectFileFolder).
FileChooser file_dialog(std::string_view filter, std::string_view title);
}  // namespace tv

// A notice: OK alone, information icon.
void WINMSG(std::string_view message);
// A warning: OK alone, exclamation icon.
void WINWRN(std::string_view message);
// OK and Cancel, information icon, OK the default. cancel becomes true
// exactly when the box was closed with Cancel.
void WINMSGC(std::string_view message, bool& cancel);
// Yes and No, question icon. The default button follows the answer on entry:
// Yes when it is true, No when it is false. answer becomes true exactly for
// Yes, so a box that could not be shown answers false.
void WINQUE(std::string_view message, bool& answer);
// Yes and No, exclamation icon, Yes the default. answer becomes true exactly
// for Yes (false for No and for a box that could not be shown).
void WINANS(std::string_view message, bool& answer);
// Yes, No and Cancel, exclamation icon, Yes the default. answer becomes true
// exactly for Yes; cancel becomes true for Cancel and for a box that could
// not be shown (so nothing is decided without the user).
void WINANSC(std::string_view message, bool& answer, bool& cancel);

namespace tv {
// Yes, No and Cancel, question icon, No the default: for a question whose
// Yes changes what the user may want kept. answer becomes true exactly for
// Yes; cancel becomes true for Cancel and for a box that could not be shown.
void ask_yes_no_cancel(std::string_view message, bool& answer, bool& cancel);
}  // namespace tv

// The cancel poll of long calculations, which show a progress dialog with a
// Cancel button and call it between their steps.
// - reset != 0 clears the cancel flag and answers false without looking at
//   the message queue; call it so before the work starts.
// - reset == 0 takes at most one pending message. A dialog push button (any
//   button of any dialog, its close box included) sets the cancel flag; a
//   message of any other type is taken and dropped, so the message loop never
//   sees it. The answer is the cancel flag, which stays set for every later
//   poll until the next reset.
bool LKILL(int reset);
// The same poll, writing the message it takes into the caller's type and
// message (type MSG_NONE when nothing was pending; both left alone by a
// reset). Both forms share one cancel flag.
bool LKILL(int reset, int& type, WinMessage& message);
// The stop query of the inversion's step-length search: always false.
bool LQUIT();
