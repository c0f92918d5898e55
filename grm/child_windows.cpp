/*
 * Opens, refreshes and closes the child windows around shared state: the window numbers in
 * GrmState and the global GEOM records that carry each window's place from one opening to the
 * next. The three openers go through open_or_record and then refresh the window whether or not it
 * was new. The pair and portion windows close through close_child, while the X-Y window has its
 * own path because its dialog must go too. Most kit calls here act on the current window or
 * dialog, so the selecting calls must stay ahead of them.
 */
#include "grm/child_windows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "resources/command_ids.h"

namespace {

constexpr int kPairMenu = 30022, kPairToolbar = 30109;
constexpr int kXyMenu = 30023, kXyToolbar = 30110;
constexpr int kPortionMenu = 30012, kPortionToolbar = 30105;

// Opens a child window at its remembered place (steps shared by the three
// openers), or records the geometry of the open one. True when it was opened.
bool open_or_record(int& number, WINDOWGEOM& g, std::string_view title, int menu, int toolbar,
                    std::string_view retitle = {}) {
    if (tv::window_open(number)) {
        WindowSelect(number);
        tv::store_window_geometry(g);
        return false;
    }
    // Any other stored state, such as minimised, becomes normal, so the window opens visibly.
    if (g.State != WIN_STATE_NORMAL && g.State != WIN_STATE_MAXIMISED) g.State = WIN_STATE_NORMAL;
    // With a retitle the window opens with menu 0, and its menu is attached only after the new
    // title is set.
    WindowOpenChild(number, WIN_FLAGS_CHILD, g.X, g.Y, g.W, g.H, title, retitle.empty() ? menu : 0);
    // Size comes before position here, the reverse of the opening call.
    WindowSetPlacement(g.W, g.H, g.X, g.Y, g.State);
    if (!retitle.empty()) {
        WindowTitle(retitle);
        WMenu(menu);
    }
    WMenuToolbar(toolbar);
    return true;
}

void main_status_layout() { WindowStatusBarParts(5, tv::kMainStatusParts); }

void show_key_help_once() {
    if (tv::grm_services().SHOWKEYHELP) tv::grm_services().SHOWKEYHELP();
}

void close_child(int& number, WINDOWGEOM& g) {
    if (!tv::window_open(number)) return;
    WindowSelect(number);
    // The geometry must be read while the window still exists; -1 then marks it closed, so a
    // second close does nothing.
    tv::store_window_geometry(g);
    WindowCloseChild(number);
    number = -1;
}

std::string part(std::string_view head, int value) { return std::string(head) + IFmtWrite("(I5)", {value}); }

std::string part(std::string_view head, float value) { return std::string(head) + IFmtWrite("(F7.1)", {value}); }

}  // namespace

namespace tv {
int xy_track_position(float value) { return static_cast<int>(std::lround(static_cast<double>(value) * 10.0)); }
}  // namespace tv

void WINDOWPAIR() {
    tv::GrmState& s = tv::grm_state();
    open_or_record(s.IPAIRWINDOW, GEOM_PAIRWINDOW, tv::kPairWindowTitle, kPairMenu, kPairToolbar);
    main_status_layout();
    WindowOutStatusBarNote(5, tv::kPairClickHint);
    WMenuSetState(tv::kCmdZoom, 2, display_flags.LZOOM ? 1 : 0);
    WindowRaise();
    WindowTitle(tv::kPairWindowTitle);
    show_key_help_once();
}

void WINDOWXY(float& xy, float& range, float& separation, float dx) {
    tv::GrmState& s = tv::grm_state();
    if (open_or_record(s.IXYWINDOW, GEOM_XYWINDOW, tv::kXyWindowOpenTitle, kXyMenu, kXyToolbar)) {
        if (tv::load_dialog(tv::kXyDialog)) {
            WDialogShow(GEOM_XYDIALOG.X, GEOM_XYDIALOG.Y, 0, DIALOG_MODELESS);
            WMessageEnable(MSG_FIELD_CHANGED, 1);
        }
        // Selected again after the dialog steps, so that the menu, status bar and title calls
        // below reach this window.
        WindowSelect(s.IXYWINDOW);
    }
    main_status_layout();
    WMenuSetState(tv::kCmdZoom, 2, display_flags.LZOOM ? 1 : 0);
    WindowRaise();
    WindowTitle(tv::kXyWindowTitle);
    // The limits hold the track bars to 0..100; an xy of 12.3 becomes 10 and position 100.
    xy = std::clamp(xy, 0.0f, 10.0f);
    range = std::clamp(range, 0.0f, 10.0f);
    separation = std::clamp(separation, 0.0f, 10.0f);
    WDialogSelect(tv::kXyDialog);
    WDialogPutTrackBar(1216, tv::xy_track_position(xy));
    WDialogPutTrackBar(1293, tv::xy_track_position(range));
    WDialogPutTrackBar(1294, tv::xy_track_position(separation));
    // With dx 5 and xy 2.5, field 1302 gets 12.5 and field 1301 gets 2.5; separation is shown
    // without a dx product.
    WDialogPutReal(1302, xy * dx);
    WDialogPutReal(1301, xy);
    WDialogPutReal(1303, range * dx);
    WDialogPutReal(1304, range);
    WDialogPutReal(1305, separation);
    // What the fields show now: a focus move through a field whose text was
    // not changed must not read back its rounded text.
    for (int f = 1301; f <= 1305; ++f) WDialogGetString(f, s.xy_field_texts[static_cast<std::size_t>(f - 1301)]);
    const int bars[] = {1216, 1293, 1294};
    for (std::size_t b = 0; b < 3; ++b) WDialogGetTrackBar(bars[b], s.xy_track_positions[b]);
    show_key_help_once();
}

void WINDOWPORTION() {
    tv::GrmState& s = tv::grm_state();
    open_or_record(s.IPORTWINDOW, GEOM_PORTWINDOW, tv::kPortionWindowOpenTitle, kPortionMenu, kPortionToolbar,
                   tv::kPortionWindowTitle);
    main_status_layout();
    WindowRaise();
    show_key_help_once();
}

void CLOSEWINDOWPAIR() { close_child(tv::grm_state().IPAIRWINDOW, GEOM_PAIRWINDOW); }

void CLOSEPORTIONWIND() { close_child(tv::grm_state().IPORTWINDOW, GEOM_PORTWINDOW); }

void CLOSEWINDOWXY() {
    tv::GrmState& s = tv::grm_state();
    if (!tv::window_open(s.IXYWINDOW)) return;
    WindowSelect(s.IXYWINDOW);
    tv::store_window_geometry(GEOM_XYWINDOW);
    WDialogSelect(tv::kXyDialog);
    tv::store_dialog_position(GEOM_XYDIALOG);
    WDialogHide();
    WDialogUnload();
    WMessageEnable(MSG_FIELD_CHANGED, 0);
    WindowCloseChild(s.IXYWINDOW);
    s.IXYWINDOW = -1;
    // NaN equals no value, so no later equality test against xy_opened can match.
    s.xy_opened = std::numeric_limits<float>::quiet_NaN();
}

void PAIRSTATUS(int segment, int layer, bool next_allowed, bool previous_allowed, bool masked, float xy,
                float recip) {
    tv::GrmState& s = tv::grm_state();
    if (!tv::window_open(s.IPAIRWINDOW)) return;
    WindowSelect(s.IPAIRWINDOW);
    WMenuSetState(tv::kCmdNextSegment, 1, next_allowed ? 1 : 0);
    WMenuSetState(tv::kCmdPreviousSegment, 1, previous_allowed ? 1 : 0);
    WMenuSetState(tv::kCmdMaskSegment, 2, masked ? 1 : 0);
    // Zero counts as a value: it keeps the command enabled and is shown as 0.0.
    WMenuSetState(tv::kCmdXyAnalysis, 1, xy >= 0.0f ? 1 : 0);
    WindowOutStatusBar(1, part(" Segment: ", segment));
    WindowOutStatusBar(2, part(" Layer: ", layer));
    WindowOutStatusBar(3, xy >= 0.0f ? part(" XY: ", xy) : std::string());
    WindowOutStatusBar(4, recip >= 0.0f ? part(" RECIP: ", recip) : std::string());
    WindowOutStatusBarNote(5, tv::kPairClickHint);
    // The X-Y window, when open, gets the same Next and Previous states and stays selected on
    // return.
    if (tv::window_open(s.IXYWINDOW)) {
        WindowSelect(s.IXYWINDOW);
        WMenuSetState(tv::kCmdNextSegment, 1, next_allowed ? 1 : 0);
        WMenuSetState(tv::kCmdPreviousSegment, 1, previous_allowed ? 1 : 0);
    }
}
