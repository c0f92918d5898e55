#pragma once
// The trace editing dialogs: the range of traces to remove (227), and six
// small dialogs of the same kind that no command opens yet: traces to pad
// (230), a correlation window (231), a pair of integers (232), a four-way
// choice with two integers (233), three switches with four integers (234)
// and three switches (235). Status 0 after OK, -1 after Cancel, the close
// box or Esc.

namespace tv {

inline constexpr int kRemoveTracesDialog = 227;
inline constexpr int kRemoveFirstField = 1236;
inline constexpr int kRemoveLastField = 1235;
inline constexpr int kRemoveNumberField = 1240;
inline constexpr int kRemoveIncrementField = 1234;

inline constexpr int kPadTracesDialog = 230;
inline constexpr int kPadValueField = 1401;
inline constexpr int kPadAddField = 1402;
inline constexpr int kPadTotalField = 1403;
inline constexpr int kPadChoiceFirst = 1404;
inline constexpr int kPadChoiceSecond = 1405;
inline constexpr int kPadSwitchField = 1406;
inline constexpr int kPadNumberField = 1407;

inline constexpr int kCorrelateDialog = 231;
inline constexpr int kCorrelateFirstField = 1236;
inline constexpr int kCorrelateReferenceField = 1411;
inline constexpr int kCorrelateSamplesField = 1412;
inline constexpr int kCorrelateMillisecondsField = 1413;
inline constexpr int kCorrelateLastField = 1235;

inline constexpr int kIntPairDialog = 232;
inline constexpr int kIntPairFirstField = 1421;
inline constexpr int kIntPairSecondField = 1422;

inline constexpr int kChoiceIntsDialog = 233;
inline constexpr int kChoiceFirstRadio = 1431;  // 1431..1434
inline constexpr int kChoiceFirstField = 1435;
inline constexpr int kChoiceSecondField = 1436;

inline constexpr int kSwitchesIntsDialog = 234;
inline constexpr int kSwitchesFirstCheck = 1441;  // 1441..1443
inline constexpr int kSwitchesFirstField = 1444;  // 1444..1447

inline constexpr int kThreeSwitchDialog = 235;
inline constexpr int kThreeSwitchFirstCheck = 1451;  // 1451..1453

inline constexpr const char* kRemoveNumberMessage =
    "Number to remove must be less than or equal to trace increment";
inline constexpr const char* kPadNumberMessage = "Number to pad must be greater than zero";
inline constexpr const char* kLastBelowFirstMessage =
    "Last trace must be greater than or equal to first trace";
inline constexpr const char* kLastBeyondTracesMessage =
    "Last trace must be less than or equal to number of traces";

// The seven values SWITCHESINTSDLG keeps for the run (false and 0 at start).
struct SwitchesInts {
    bool switches[3] = {false, false, false};
    int numbers[4] = {0, 0, 0, 0};
};
SwitchesInts& switches_ints_values();
// Back to the start values (for tests).
void reset_trace_edit_dialogs();

}  // namespace tv

// The traces to remove: first, last, number and increment (each 1 up). OK
// with a number above the increment says so and shows the dialog again with
// the values read.
void REMOVEDLG(int& first, int& last, int& number, int& increment, int& status);
// Traces to add to a record of `current` traces, with the total kept in step
// while the dialog is open (the number to add changes at once, also before
// a Cancel). value, choice (1 or 2), flag and number are further values the
// dialog carries.
void PADTRACESDLG(float& value, int& add, int& choice, int current, bool& flag, int& number,
                  int& status);
// A reference trace, a range of traces of a record of `ntraces` and a window
// in samples (kept in step with milliseconds at `dt` ms). A last trace below
// 1 becomes ntraces before the dialog opens; the window in samples changes
// at once while the dialog is open.
void CORRELATEDLG(int& reference, int& first, int& last, int ntraces, int& window, float dt,
                  int& status);
void INTPAIRDLG(int& first, int& second, int& status);
// choice 1..4 (below 2 the first button, 4 and above the fourth).
void CHOICEINTSDLG(int& choice, int& first, int& second, int& status);
// Edits tv::switches_ints_values().
void SWITCHESINTSDLG(int& status);
void THREESWITCHDLG(bool& first, bool& second, bool& third, int& status);
