// The shear-wave shot subtraction and its difference window.

#include "shotwindow/shot_difference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "formats/import.h"
#include "formats/seg2.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "library/rubber_band.h"
#include "resources/command_ids.h"
#include "shotwindow/message_sink.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_plot.h"
#include "shotwindow/trace_processing.h"
#include "shotwindow/trace_scaling.h"

// Position 50 stands for equal weights of 1. The value outlives the window, so the next
// subtraction starts with the weights used last.
int tv::shot_diff_position = 50;
int tv::shot_diff_window = -1;

namespace {

using tv::ShotWeights;

using tv::kCmdCancel;
using tv::kCmdOk;
constexpr const char* kWeightPattern = "(f7.2)";
constexpr int kLeastBox = 20;

std::function<void()>& idle_hook() {
    static std::function<void()> hook;
    return hook;
}

// What the command keeps while its window is open.
struct DifferenceState {
    // The two shots stay as read; each change of weight forms the difference anew from them, so
    // rounding does not build up.
    SHOTREC left, right, difference;
    ShotWeights weights;
    // saved_axes holds the axes from before the latest zoom, a single step back.
    AXISREC axes{}, saved_axes{};
    TRPARMS parms{};  // the display's own fixed parameters (the start values)
    std::string output_name;
    int hardcopy[4] = {749, 569, 22, 22};
    // Rubber band: the button held, the press and current positions, shown.
    int button = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool box_shown = false;
    // Tells CLOSESHOTDIFFWIND whether there is a dialog to store and unload.
    bool dialog_loaded = false;
};
DifferenceState state;

void release(SHOTREC& sr) {
    int status = 0;
    DEALLOCSR(sr, status);
    sr = SHOTREC{};
}

void release_records() {
    release(state.difference);
    release(state.left);
    release(state.right);
}

void next_message(int& type, WinMessage& msg) {
    // With a hook set, a waiting message is delivered first; if there is none, the hook runs once
    // and the code then waits for the next message as usual.
    if (idle_hook()) {
        WMessagePeek(type, msg);
        if (type != MSG_NONE) return;
        // The hook is called through a copy, so it may replace or clear itself while it runs
        // without destroying the function being executed.
        const std::function<void()> hook = idle_hook();
        hook();
    }
    WMessage(type, msg);
}

// Returns false when the window is closed, and callers use that to skip drawing that would go
// elsewhere.
bool select_window() {
    if (!tv::window_open(tv::shot_diff_window)) return false;
    WindowSelect(tv::shot_diff_window);
    return true;
}

void redraw() {
    if (!select_window()) return;
    REFRESHTRACES(state.difference, state.axes, state.parms, 2);
}

void show_weights() {
    WDialogSelect(tv::kShotDiffDialog);
    WDialogPutTrackBar(tv::kShotDiffTrackBar, state.weights.position);
    WDialogPutReal(tv::kShotDiffLeftField, state.weights.left, kWeightPattern);
    WDialogPutReal(tv::kShotDiffRightField, state.weights.right, kWeightPattern);
}

void recompute() {
    tv::form_shot_difference(state.difference, state.left, state.right, state.weights);
    redraw();
}

// A typed weight, taken within the field's range 0..2: a larger number would
// push the slider position outside its track bar and turn the other weight
// negative.
float typed_weight(int field, float current) {
    WDialogSelect(tv::kShotDiffDialog);
    float value = current;
    WDialogGetReal(field, value);
    // A NaN or infinity falls back to the weight in force. The limits then apply to either value:
    // 3.5 becomes 2, -1 becomes 0.
    if (!std::isfinite(value)) value = current;
    return std::clamp(value, 0.0f, 2.0f);
}

// Whichever control changed, the full set of weights is derived from it, then written back to all
// three controls, and the difference is formed and drawn again. An unknown field returns before
// any of that.
void field_changed(int field) {
    if (field == tv::kShotDiffTrackBar) {
        int p = state.weights.position;
        WDialogSelect(tv::kShotDiffDialog);
        WDialogGetTrackBar(tv::kShotDiffTrackBar, p);
        state.weights = tv::weights_from_position(p);
    } else if (field == tv::kShotDiffRightField) {
        state.weights = tv::weights_from_right(typed_weight(field, state.weights.right));
    } else if (field == tv::kShotDiffLeftField) {
        state.weights = tv::weights_from_left(typed_weight(field, state.weights.left));
    } else {
        return;
    }
    tv::shot_diff_position = state.weights.position;
    show_weights();
    recompute();
}

void end_rubber_band() {
    if (state.box_shown && select_window()) RUBBERBOX(state.x1, state.y1, state.x2, state.y2);
    state.box_shown = false;
    state.button = 0;
}

void unzoom() {
    // The ranges are computed anew from the whole difference, then the division lengths are set so
    // that the graph fills 8 by 3 units: 10 divisions across give 0.8 each. A count of 0 leaves
    // the length alone instead of dividing by it. FINDASX and FINDASY follow because they work on
    // the finished lengths.
    SCALETRACES(state.difference, state.axes, state.parms, false, tv::winmsg_sink());
    AXISREC& a = state.axes;
    if (a.NX > 0) a.XLEN = 8.0f / static_cast<float>(a.NX);
    if (a.NY > 0) a.YLEN = 3.0f / static_cast<float>(a.NY);
    a.XORIG = 1.25f;
    a.YORIG = 4.25f;
    FINDASX(a);
    FINDASY(a);
    redraw();
}

// Prints the difference as the shot window prints its traces.
void print_difference() {
    // The four settings kept from the last print are handed to the dialog as options 1 to 4 and
    // read back from items 101 to 104. A cancelled dialog returns before the reading, so the old
    // ones stay.
    for (int i = 0; i < 4; ++i) IGrHardCopyOptions(i + 1, state.hardcopy[i]);
    if (WHardcopyOptions() != 1) return;
    for (int i = 0; i < 4; ++i) state.hardcopy[i] = InfoHardCopy(101 + i);
    WCursorShape(1);
    if (select_window()) {
        PLOTXY(0.0f, 1.0f, 1, state.axes);
        PLOTTRACES(state.difference, state.axes, state.parms);
        IGrHardCopy("S");
        IGrInit("P");
    }
    redraw();
    WCursorShape(0);
}

// OK: the file and its sample format; true when the difference was written.
bool save_difference() {
    // Works on a copy, so after a cancelled or failed save the dialog proposes the original name
    // again.
    std::string name = state.output_name;
    WSelectFile(tv::kShotDiffSaveFilter, FILE_SAVE_ASK, name, tv::kShotDiffSaveTitle);
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1) return false;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return false;
    tv::TraceOutputOptions& o = tv::trace_output_options;
    // Starts as a failure, so the file is written just when the dialog reports 0 itself.
    int status = -1;
    tv::shot_seg2_output_dialog(o.format, o.msb_first, status);
    if (status != 0) return false;
    WCursorShape(1);
    const int written = SEG2OUT(state.difference, name, {.big_endian = o.msb_first, .format = o.format, .remove_delay = IREMOVEDELAY > 0});
    WCursorShape(0);
    // A failed or cancelled write keeps the window, so another name can be
    // tried; SEG2OUT has shown its message.
    return written == 0;
}

// Closing: the records released, the window and dialog placements kept.
void close_difference() {
    release_records();
    CLOSESHOTDIFFWIND();
}

void mouse_down(const WinMessage& msg) {
    state.button = msg.value1;
    // Both corners start at the press point; the second follows the mouse. The release message is
    // switched on here for each press and off again in mouse_up.
    state.x1 = state.x2 = msg.x;
    state.y1 = state.y2 = msg.y;
    if (display_flags.LZOOM) WMessageEnable(MSG_MOUSE_MOVE, 1);
    WMessageEnable(MSG_MOUSE_UP, 1);
}

void mouse_move(const WinMessage& msg) {
    if (!select_window()) return;
    // A box already shown is drawn once more at its old corners to remove it, and then at the new
    // ones; the order matters because x2 and y2 are overwritten in between. The first box needs
    // zoom mode and the left button.
    if (state.box_shown) {
        RUBBERBOX(state.x1, state.y1, state.x2, state.y2);
        state.x2 = msg.x;
        state.y2 = msg.y;
        RUBBERBOX(state.x1, state.y1, state.x2, state.y2);
    } else if (display_flags.LZOOM && state.button == MOUSE_LEFT) {
        SET_COL(tv::kRubberColour);
        state.x2 = msg.x;
        state.y2 = msg.y;
        RUBBERBOX(state.x1, state.y1, state.x2, state.y2);
        state.box_shown = true;
    }
}

void mouse_up() {
    WMessageEnable(MSG_MOUSE_UP, 0);
    // Kept in a local because the flag is cleared before the size of the box is judged.
    const bool shown = state.box_shown;
    if (shown && select_window()) RUBBERBOX(state.x1, state.y1, state.x2, state.y2);
    state.box_shown = false;
    // Both sides need at least 20, so a click or a thin box changes nothing.
    if (shown && std::abs(state.x2 - state.x1) >= kLeastBox &&
        std::abs(state.y2 - state.y1) >= kLeastBox) {
        // Has to come before ZOOMBOX, which changes state.axes in place; otherwise the last-zoom
        // command would have nothing to return to.
        state.saved_axes = state.axes;
        ZOOMBOX(state.x1, state.y1, state.x2, state.y2, state.axes);
        redraw();
    }
    state.button = 0;
}

// One message of the loop; true when the window has closed.
bool dispatch(int type, const WinMessage& msg) {
    const bool ours = msg.win == tv::shot_diff_window;
    switch (type) {
        case MSG_KEY_DOWN:
            tv::shot_hide_main_key_help();
            state.x2 = msg.x;
            state.y2 = msg.y;
            end_rubber_band();
            return false;
        case MSG_MENU:
            tv::shot_hide_main_key_help();
            end_rubber_band();
            switch (msg.value1) {
                case tv::kCmdZoom:
                    display_flags.LZOOM = !display_flags.LZOOM;
                    if (select_window())
                        WMenuSetState(tv::kCmdZoom, 2, display_flags.LZOOM ? 1 : 0);
                    return false;
                case tv::kCmdUnzoom:
                    if (ours) unzoom();
                    return false;
                case tv::kCmdLastZoom:
                    // Copies and does not swap, so a second last-zoom in a row changes nothing
                    // more.
                    if (ours) state.axes = state.saved_axes;
                    redraw();
                    return false;
                case tv::kCmdPrint:
                    if (ours) print_difference();
                    return false;
                case kCmdOk:
                    // The window closes after a successful write. If the dialog is cancelled or
                    // the write fails, the loop goes on with the records still loaded.
                    if (save_difference()) {
                        close_difference();
                        return true;
                    }
                    return false;
                case kCmdCancel: close_difference(); return true;
                default: return false;
            }
        case MSG_PUSH_BUTTON:
            if (msg.win != tv::kShotDiffDialog) return false;
            if (msg.value1 == kCmdOk) {
                if (save_difference()) {
                    close_difference();
                    return true;
                }
                return false;
            }
            if (msg.value1 == kCmdCancel) {
                close_difference();
                return true;
            }
            return false;
        case MSG_MOUSE_DOWN:
            if (ours) mouse_down(msg);
            return false;
        case MSG_MOUSE_MOVE:
            if (ours) mouse_move(msg);
            return false;
        case MSG_MOUSE_UP:
            tv::shot_hide_main_key_help();
            mouse_up();
            return false;
        case MSG_RESIZE:
            if (ours) redraw();
            return false;
        case MSG_EXPOSE:
            // Not limited to this window's own messages: an expose of another window repaints the
            // difference as well.
            redraw();
            if (select_window()) WindowStatusBarParts(6, tv::kShotDiffExposeStatus);
            return false;
        case MSG_CLOSE_REQUEST: close_difference(); return true;
        case MSG_FIELD_CHANGED:
            if (msg.win == tv::kShotDiffDialog) field_changed(msg.value1);
            return false;
        default: return false;
    }
}

// Reads one shot chosen in a file dialog; 0 read, 1 cancelled, -1 failed
// (IMPORT has shown its message).
int read_shot(std::string_view filter, SHOTREC& sr, std::string& path) {
    // A cancelled choice and a blank name both return 1, with the import not started. SUBTRACTSR
    // gives up on any result but 0.
    path.clear();
    WSelectFile(filter, FILE_OPEN, path, tv::kShearShotTitle);
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1) return 1;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (path.empty()) return 1;
    int record = 0, status = 0;
    IMPORT(sr, path, record, status, false, false, false);
    return status == 0 ? 0 : -1;
}

}  // namespace

namespace tv {

// The weights add up to 2 and meet at 1 in the middle: position 75 gives right 1.5 and left 0.5,
// position 0 uses the left shot alone with weight 2.
ShotWeights weights_from_position(int p) {
    ShotWeights w;
    w.position = p;
    w.right = static_cast<float>(p) / 50.0f;
    w.left = static_cast<float>(100 - p) / 50.0f;
    return w;
}

ShotWeights weights_from_right(float right) {
    ShotWeights w;
    const float scaled = right * 50.0f;
    // The position is cut to a whole number while the typed weight is kept: right 1.25 gives 62.5,
    // so position 62, and left becomes 0.76. The limits apply before the cast because converting a
    // float outside the range of int is undefined.
    w.position = std::isfinite(scaled) ? static_cast<int>(std::trunc(std::clamp(scaled, -1.0e6f, 1.0e6f))) : 50;
    w.right = right;
    w.left = static_cast<float>(100 - w.position) / 50.0f;
    return w;
}

ShotWeights weights_from_left(float left) {
    ShotWeights w;
    // Rounds where weights_from_right truncates. Left 1.24 gives 62, so position 38 and right
    // 0.76.
    w.position = 100 - pick_nint(left * 50.0f);
    w.left = left;
    w.right = static_cast<float>(w.position) / 50.0f;
    return w;
}

// The size is taken from the difference record, which must already be allocated. If any of the
// three trace arrays is smaller than that, the function returns with the difference unchanged.
void form_shot_difference(SHOTREC& difference, const SHOTREC& left, const SHOTREC& right,
                          const ShotWeights& w) {
    const int ns = difference.NSAMP, ntr = difference.NTRACE;
    if (ns < 1 || ntr < 1) return;
    if (difference.TRACES.rows() < ns || difference.TRACES.cols() < ntr ||
        left.TRACES.rows() < ns || left.TRACES.cols() < ntr || right.TRACES.rows() < ns ||
        right.TRACES.cols() < ntr)
        return;
    const float wr = w.right, wl = w.left;
    for (int j = 1; j <= ntr; ++j) {
        float* d = difference.TRACES.column(j);
        const float* l = left.TRACES.column(j);
        const float* r = right.TRACES.column(j);
        // Right minus left, each with its weight: weights 1.5 and 0.5 on samples 10 and 4 give 13.
        for (int i = 0; i < ns; ++i) d[i] = wr * r[i] - wl * l[i];
    }
    // Follows the loop because the amplitudes have to match the new samples before the traces are
    // drawn.
    update_amplitudes(difference);
}

void shot_hide_main_key_help() {
    if (shot_window_dialogs().hide_main_key_help) shot_window_dialogs().hide_main_key_help();
}

const SHOTREC& shot_difference_record() { return state.difference; }
const AXISREC& shot_difference_axes() { return state.axes; }

void set_shot_difference_idle_hook(std::function<void()> hook) { idle_hook() = std::move(hook); }

void reset_shot_difference() {
    // Closes the window directly, without storing its geometry, and then puts the shared state
    // back to its start values. The idle hook is not part of that state and stays set.
    if (window_open(shot_diff_window)) WindowCloseChild(shot_diff_window);
    shot_diff_window = -1;
    shot_diff_position = 50;
    release_records();
    state = DifferenceState{};
}

}  // namespace tv

void WINDOWSHOTDIFF(int position) {
    using namespace tv;
    if (!window_open(shot_diff_window)) {
        // There is no return value: on failure shot_diff_window goes back to -1, and the caller
        // finds out by testing whether the window is open.
        shot_diff_window = open_remembered_window(Remembered::DiffWindow, WIN_FLAGS_CHILD,
                                                  kShotDiffTitle, kShotDiffMenu);
        if (shot_diff_window <= 0) {
            shot_diff_window = -1;
            return;
        }
        WMenuToolbar(kShotDiffToolbar);
        WindowStatusBarParts(5, kShotDiffOpenStatus);
        // The window is of no use without its weight dialog, so it is closed again when the dialog
        // cannot be loaded.
        if (!load_dialog(kShotDiffDialog)) {
            WindowCloseChild(shot_diff_window);
            shot_diff_window = -1;
            return;
        }
        state.dialog_loaded = true;
        WDialogSelect(kShotDiffDialog);
        // Modeless, so that the dialog and the window can both be used and their messages arrive
        // in the same loop.
        WDialogShow(GEOM_DIFFDIALOG.X, GEOM_DIFFDIALOG.Y, 0, DIALOG_MODELESS);
        WMessageEnable(MSG_FIELD_CHANGED, 1);
    } else {
        WindowSelect(shot_diff_window);
        // Only the normal state is stored; the size of a maximised or minimised window would spoil
        // the remembered geometry.
        if (WInfoWindow(WIN_INFO_STATE) == WIN_STATE_NORMAL)
            store_window_geometry(Remembered::DiffWindow);
    }
    WindowSelect(shot_diff_window);
    WMenuSetState(tv::kCmdZoom, 2, display_flags.LZOOM ? 1 : 0);
    WindowRaise();
    WindowTitle(kShotDiffTitle);
    if (position < 0 || position > 100) position = 50;
    shot_diff_position = position;
    state.weights = weights_from_position(position);
    show_weights();
}

// Geometry and dialog position are stored while window and dialog still exist, then both are taken
// down. The records are not touched here; close_difference releases them. A second call finds
// nothing open and just switches the field messages off again.
void CLOSESHOTDIFFWIND() {
    using namespace tv;
    if (window_open(shot_diff_window)) {
        WindowSelect(shot_diff_window);
        store_window_geometry(Remembered::DiffWindow);
    }
    if (state.dialog_loaded) {
        WDialogSelect(kShotDiffDialog);
        store_dialog_position(GEOM_DIFFDIALOG);
        WDialogHide();
        WDialogUnload();
        state.dialog_loaded = false;
    }
    WMessageEnable(MSG_FIELD_CHANGED, 0);
    if (window_open(shot_diff_window)) WindowCloseChild(shot_diff_window);
    shot_diff_window = -1;
}

void SUBTRACTSR() {
    using namespace tv;
    if (window_open(shot_diff_window)) {
        // The window is served by the loop below; a second start only
        // brings it forward.
        WindowSelect(shot_diff_window);
        WindowRaise();
        return;
    }
    release_records();
    std::string left_path, right_path;
    // From here on each early exit releases the records, so a half-loaded pair does not stay in
    // memory.
    if (read_shot(kLeftShearFilter, state.left, left_path) != 0) {
        release_records();
        return;
    }
    if (read_shot(kRightShearFilter, state.right, right_path) != 0) {
        release_records();
        return;
    }
    // The suggested output name is the right shot's file name without folder and last extension:
    // data/line2.sg2 gives line2.
    state.output_name = std::filesystem::path(right_path).stem().string();
    // One sample count and one trace count serve all three records when the difference is formed,
    // so they must agree before anything is cloned.
    if (state.left.NSAMP != state.right.NSAMP || state.left.NTRACE != state.right.NTRACE) {
        winmsg_sink().message(kShotsDifferInSize);
        release_records();
        return;
    }
    // The clone supplies the size and everything else the difference keeps from the left shot; its
    // samples are overwritten below.
    if (CLONESR(state.difference, state.left) != 0) {
        winmsg_sink().message(kShotDiffNoMemory);
        release_records();
        return;
    }
    state.axes = AXISREC{};
    state.saved_axes = AXISREC{};
    state.parms = TRPARMS{};
    // shot_diff_position can be set from outside this code, so it is checked before it becomes
    // weights; WINDOWSHOTDIFF applies the same rule to the variable itself.
    state.weights = weights_from_position(shot_diff_position < 0 || shot_diff_position > 100
                                              ? 50
                                              : shot_diff_position);
    // Formed before the window opens, since SCALETRACES below takes the display ranges from these
    // samples.
    tv::form_shot_difference(state.difference, state.left, state.right, state.weights);

    WINDOWSHOTDIFF(shot_diff_position);
    if (!window_open(shot_diff_window)) {
        release_records();
        return;
    }
    WindowSelect(shot_diff_window);
    SCALETRACES(state.difference, state.axes, state.parms, false, winmsg_sink());
    // Makes the last-zoom command harmless before the first zoom: it then restores the starting
    // view.
    state.saved_axes = state.axes;
    redraw();
    WMessageEnable(MSG_MOUSE_DOWN, 1);
    WMessageEnable(MSG_MOUSE_MOVE, 1);
    // Runs until the window is closed, so the call returns after the user has saved or cancelled,
    // with the records already released by dispatch.
    for (;;) {
        int type = MSG_NONE;
        WinMessage msg;
        next_message(type, msg);
        if (dispatch(type, msg)) break;
    }
}
