#include "dialogs/trace_edit_dialogs.h"

#include <climits>
#include <cmath>

#include "dialogs/dialog_loop.h"
#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/message_box.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;

tv::SwitchesInts& switches_state() {
    static tv::SwitchesInts s;
    return s;
}

// Shows the current dialog modally; true when OK ended it.
bool shown_ok() {
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    return WInfoDialog(DIALOG_INFO_BUTTON) == kOk;
}

void unload(int dialog) {
    WDialogSelect(dialog);
    WDialogUnload();
}

// Waits for the next message of `dialog`: a push button (its number, 0 for
// the close box) or a field change (the field left in `left`, -1 returned).
int wait_for_dialog(int dialog, int& left) {
    for (;;) {
        int type = 0;
        WinMessage msg;
        tv::next_dialog_message(dialog, type, msg);
        if (msg.win != dialog) continue;
        if (type == MSG_PUSH_BUTTON) return msg.value1;
        if (type == MSG_FIELD_CHANGED) {
            left = msg.value1;
            return -1;
        }
    }
}

void close_semimodeless(int dialog) {
    WMessageEnable(MSG_FIELD_CHANGED, 0);
    WDialogSelect(dialog);
    WDialogHide();
    WDialogUnload();
}

int nint(double v) {
    if (!(std::fabs(v) < 2147483647.0)) return v > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(std::lround(v));
}

}  // namespace

namespace tv {
SwitchesInts& switches_ints_values() { return switches_state(); }
void reset_trace_edit_dialogs() { switches_state() = SwitchesInts{}; }
}  // namespace tv

void REMOVEDLG(int& first, int& last, int& number, int& increment, int& status) {
    using namespace tv;
    if (!load_dialog(kRemoveTracesDialog)) {
        status = -1;
        return;
    }
    WDialogPutInteger(kRemoveFirstField, first);
    WDialogPutInteger(kRemoveLastField, last);
    WDialogPutInteger(kRemoveNumberField, number);
    WDialogPutInteger(kRemoveIncrementField, increment);
    status = -1;
    while (shown_ok()) {
        WDialogSelect(kRemoveTracesDialog);
        WDialogGetInteger(kRemoveFirstField, first);
        WDialogGetInteger(kRemoveLastField, last);
        WDialogGetInteger(kRemoveNumberField, number);
        WDialogGetInteger(kRemoveIncrementField, increment);
        if (number > increment) {
            WINMSG(kRemoveNumberMessage);
            WDialogSelect(kRemoveTracesDialog);
            continue;
        }
        status = 0;
        break;
    }
    unload(kRemoveTracesDialog);
}

void PADTRACESDLG(float& value, int& add, int& choice, int current, bool& flag, int& number, int& status) {
    using namespace tv;
    if (!load_dialog(kPadTracesDialog)) {
        status = -1;
        return;
    }
    WDialogPutReal(kPadValueField, value);
    WDialogPutInteger(kPadAddField, add);
    WDialogPutInteger(kPadTotalField, current + add);
    WDialogRangeInteger(kPadTotalField, current == INT_MAX ? INT_MAX : current + 1, INT_MAX);
    WDialogPutInteger(kPadNumberField, number);
    WDIALOGPUTCHECKBOXL(kPadSwitchField, flag);
    WDialogPutRadioButton(choice > 1 ? kPadChoiceSecond : kPadChoiceFirst);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    status = -1;
    for (;;) {
        int left = 0;
        const int button = wait_for_dialog(kPadTracesDialog, left);
        WDialogSelect(kPadTracesDialog);
        if (button < 0) {
            if (left == kPadAddField) {
                WDialogGetInteger(kPadAddField, add);
                WDialogPutInteger(kPadTotalField, current + add);
            } else if (left == kPadTotalField) {
                int total = 0;
                WDialogGetInteger(kPadTotalField, total);
                add = total - current;
                WDialogPutInteger(kPadAddField, add);
            }
            continue;
        }
        if (button == kCancel || button == 0) break;
        if (button != kOk) continue;
        WDialogGetReal(kPadValueField, value);
        WDialogGetInteger(kPadAddField, add);
        WDialogGetRadioButton(kPadChoiceFirst, choice);
        WDialogGetInteger(kPadNumberField, number);
        WDIALOGGETCHECKBOXL(kPadSwitchField, flag);
        if (add < 1) {
            WINMSG(kPadNumberMessage);
            continue;
        }
        status = 0;
        break;
    }
    close_semimodeless(kPadTracesDialog);
}

void CORRELATEDLG(int& reference, int& first, int& last, int ntraces, int& window, float dt, int& status) {
    using namespace tv;
    if (!load_dialog(kCorrelateDialog)) {
        status = -1;
        return;
    }
    if (last < 1) last = ntraces;
    if (reference > 0) WDialogPutInteger(kCorrelateReferenceField, reference);
    if (first > 0) WDialogPutInteger(kCorrelateFirstField, first);
    if (last > 0) WDialogPutInteger(kCorrelateLastField, last);
    if (window > 0) WDialogPutInteger(kCorrelateSamplesField, window);
    const float ms = static_cast<float>(window) * dt;
    if (ms > 0.0f) WDialogPutReal(kCorrelateMillisecondsField, ms);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    status = -1;
    for (;;) {
        int left = 0;
        const int button = wait_for_dialog(kCorrelateDialog, left);
        WDialogSelect(kCorrelateDialog);
        if (button < 0) {
            if (left == kCorrelateSamplesField) {
                WDialogGetInteger(kCorrelateSamplesField, window);
                WDialogPutReal(kCorrelateMillisecondsField, static_cast<float>(window) * dt);
            } else if (left == kCorrelateMillisecondsField && dt > 0.0f) {
                float typed = 0.0f;
                WDialogGetReal(kCorrelateMillisecondsField, typed);
                WDialogPutInteger(kCorrelateSamplesField, nint(static_cast<double>(typed) / dt));
            }
            continue;
        }
        if (button == kCancel || button == 0) break;
        if (button != kOk) continue;
        WDialogGetInteger(kCorrelateReferenceField, reference);
        WDialogGetInteger(kCorrelateFirstField, first);
        WDialogGetInteger(kCorrelateLastField, last);
        WDialogGetInteger(kCorrelateSamplesField, window);
        if (last < first) {
            WINMSG(kLastBelowFirstMessage);
            continue;
        }
        if (last > ntraces) {
            WINMSG(kLastBeyondTracesMessage);
            continue;
        }
        status = 0;
        break;
    }
    close_semimodeless(kCorrelateDialog);
}

void INTPAIRDLG(int& first, int& second, int& status) {
    using namespace tv;
    if (!load_dialog(kIntPairDialog)) {
        status = -1;
        return;
    }
    WDialogPutInteger(kIntPairFirstField, first);
    WDialogPutInteger(kIntPairSecondField, second);
    status = -1;
    if (shown_ok()) {
        WDialogSelect(kIntPairDialog);
        WDialogGetInteger(kIntPairFirstField, first);
        WDialogGetInteger(kIntPairSecondField, second);
        status = 0;
    }
    unload(kIntPairDialog);
}

void CHOICEINTSDLG(int& choice, int& first, int& second, int& status) {
    using namespace tv;
    if (!load_dialog(kChoiceIntsDialog)) {
        status = -1;
        return;
    }
    const int k = choice < 2 ? 0 : choice > 4 ? 3 : choice - 1;
    WDialogPutRadioButton(kChoiceFirstRadio + k);
    WDialogPutInteger(kChoiceFirstField, first);
    WDialogPutInteger(kChoiceSecondField, second);
    status = -1;
    if (shown_ok()) {
        WDialogSelect(kChoiceIntsDialog);
        WDialogGetRadioButton(kChoiceFirstRadio, choice);
        WDialogGetInteger(kChoiceFirstField, first);
        WDialogGetInteger(kChoiceSecondField, second);
        status = 0;
    }
    unload(kChoiceIntsDialog);
}

void SWITCHESINTSDLG(int& status) {
    using namespace tv;
    SwitchesInts& s = switches_state();
    if (!load_dialog(kSwitchesIntsDialog)) {
        status = -1;
        return;
    }
    for (int i = 0; i < 3; ++i) WDIALOGPUTCHECKBOXL(kSwitchesFirstCheck + i, s.switches[i]);
    for (int i = 0; i < 4; ++i) WDialogPutInteger(kSwitchesFirstField + i, s.numbers[i]);
    status = -1;
    if (shown_ok()) {
        WDialogSelect(kSwitchesIntsDialog);
        for (int i = 0; i < 3; ++i) WDIALOGGETCHECKBOXL(kSwitchesFirstCheck + i, s.switches[i]);
        for (int i = 0; i < 4; ++i) WDialogGetInteger(kSwitchesFirstField + i, s.numbers[i]);
        status = 0;
    }
    unload(kSwitchesIntsDialog);
}

void THREESWITCHDLG(bool& first, bool& second, bool& third, int& status) {
    using namespace tv;
    bool* values[3] = {&first, &second, &third};
    if (!load_dialog(kThreeSwitchDialog)) {
        status = -1;
        return;
    }
    for (int i = 0; i < 3; ++i) WDIALOGPUTCHECKBOXL(kThreeSwitchFirstCheck + i, *values[i]);
    status = -1;
    if (shown_ok()) {
        WDialogSelect(kThreeSwitchDialog);
        for (int i = 0; i < 3; ++i) WDIALOGGETCHECKBOXL(kThreeSwitchFirstCheck + i, *values[i]);
        status = 0;
    }
    unload(kThreeSwitchDialog);
}
