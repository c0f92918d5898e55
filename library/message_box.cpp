// Message boxes over the kit's WMessageBox, and the cancel poll over its
// non-blocking message query.
#include "library/message_box.h"

namespace {

// The default-button numbers of WMessageBox.
constexpr int kFirstButton = 1;
constexpr int kSecondButton = 2;

// The state of the cancel poll: its flag, and the message variables of the
// first form (overwritten by every poll, never read).
struct CancelPoll {
    bool cancelled = false;
    int type = MSG_NONE;
    WinMessage message;
};
CancelPoll g_poll;

// Shows one box with the common title and gives how it was closed
// (MB_RESULT_*).
int show_box(int buttons, int icon, int default_button, std::string_view message) {
    WMessageBox(buttons, icon, default_button, message, tv::kMessageBoxTitle);
    // The query names no box, so it has to follow the box directly, before another dialog is
    // shown.
    return WInfoDialog(DIALOG_INFO_RESULT);
}

}  // namespace

void WINMSG(std::string_view message) {
    show_box(MB_OK, MB_ICON_INFORMATION, kFirstButton, message);
}

void WINWRN(std::string_view message) {
    show_box(MB_OK, MB_ICON_EXCLAMATION, kFirstButton, message);
}

void WINMSGC(std::string_view message, bool& cancel) {
    cancel = show_box(MB_OK_CANCEL, MB_ICON_INFORMATION, kFirstButton, message) == MB_RESULT_CANCEL;
}

void WINQUE(std::string_view message, bool& answer) {
    // answer is input as well as output: it must be set before the call, and it is read here
    // before the result overwrites it.
    const int default_button = answer ? kFirstButton : kSecondButton;
    // Yes comes back under the same code as OK, hence the comparison with MB_RESULT_OK in a Yes/No
    // box.
    answer = show_box(MB_YES_NO, MB_ICON_QUESTION, default_button, message) == MB_RESULT_OK;
}

void WINANS(std::string_view message, bool& answer) {
    answer = show_box(MB_YES_NO, MB_ICON_EXCLAMATION, kFirstButton, message) == MB_RESULT_OK;
}

void WINANSC(std::string_view message, bool& answer, bool& cancel) {
    const int result = show_box(MB_YES_NO_CANCEL, MB_ICON_EXCLAMATION, kFirstButton, message);
    answer = result == MB_RESULT_OK;
    // Found by exclusion, so answer and cancel are never both true; both false means the user
    // chose No.
    cancel = result != MB_RESULT_OK && result != MB_RESULT_NO;
}

void tv::ask_yes_no_cancel(std::string_view message, bool& answer, bool& cancel) {
    const int result = show_box(MB_YES_NO_CANCEL, MB_ICON_QUESTION, kSecondButton, message);
    answer = result == MB_RESULT_OK;
    cancel = result != MB_RESULT_OK && result != MB_RESULT_NO;
}

bool LKILL(int reset, int& type, WinMessage& message) {
    if (reset != 0) {
        g_poll.cancelled = false;
        return false;
    }
    WMessagePeek(type, message);
    // The flag is only ever raised here, so a poll that finds the queue empty still reports an
    // earlier press.
    if (type == MSG_PUSH_BUTTON) g_poll.cancelled = true;
    return g_poll.cancelled;
}

bool LKILL(int reset) { return LKILL(reset, g_poll.type, g_poll.message); }

bool LQUIT() { return false; }

// The order follows the fields of MessageBoxes; message and warning have the same type, so
// swapping them would still compile.
tv::MessageBoxes tv::library_message_boxes() {
    return {[](std::string_view text) { WINMSG(text); },
            [](std::string_view text) { WINWRN(text); },
            [](std::string_view text) {
                // Starting from false is what makes No the default button in WINQUE.
                bool answer = false;
                WINQUE(text, answer);
                return answer;
            }};
}

tv::FileChooser tv::file_dialog(std::string_view filter, std::string_view title) {
    // The chooser owns copies of both texts, because it may be called after the caller's views
    // have ended.
    return [filter = std::string(filter), title = std::string(title)](int flags,
                                                                       std::string& path) {
        // A fresh name for each call, so an earlier choice is not carried over and path stays
        // untouched unless the dialog ends with OK.
        std::string name;
        WSelectFile(filter, flags, name, title);
        if (WInfoDialog(DIALOG_INFO_RESULT) != 1) return false;
        path = name;
        return true;
    };
}
