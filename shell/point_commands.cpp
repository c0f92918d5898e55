// The point, shot and trace pop-up commands, the shot window's navigation
// and closing commands (Next and Previous Shot, OK, Cancel act on the shot
// window), the refraction window's Close and the pick refresh; and the
// refraction window's commands of the shot window's Process menu and of its
// own Edit menu.

#include "shell/point_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formats/spread_transfer.h"
#include "library/arrays.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/editor_commands.h"
#include "shell/message_loop.h"
#include "shell/redisplay.h"
#include "shell/travel_time_plot.h"
#include "shell/window_events.h"
#include "shotwindow/flat_fit.h"
#include "shotwindow/processing_commands.h"
#include "shotwindow/refraction_window.h"
#include "shotwindow/trace_plot.h"

namespace tv {

namespace {

constexpr int kCancelCommand = 2;
constexpr int kPickRefresh = 5;

bool from_refraction_window() {
    return window_open(child_windows.IWINREF) && child_windows.IWINMSG == child_windows.IWINREF;
}

// The pop-up's shot, 1 when 0 or less; nullptr beyond the spread.
SHOTTIMES* popup_shot(int& s) {
    s = std::max(loop_state.popup_shot, 1);
    if (s > pick_file.NSHOTS || s > static_cast<int>(pick_file.SHOTS.size())) return nullptr;
    return &pick_file.SHOTS[static_cast<std::size_t>(s - 1)];
}

void redraw_main() {
    WindowSelect(0);
    redisplay();
}

void mask_command(int id) {
    unhighlight_shot();
    int s = 0;
    SHOTTIMES* shot = popup_shot(s);
    if (shot == nullptr) return;
    if (id == kCmdMaskShot || id == kCmdUnmaskShot) {
        shot->LSHOTMASK = id == kCmdMaskShot;
    } else {
        const int g = loop_state.popup_point;
        if (g >= 1 && g <= shot->NGEO && static_cast<std::size_t>(g) <= shot->LMASK.size())
            shot->LMASK[static_cast<std::size_t>(g - 1)] = id == kCmdMaskPoint;
    }
    mark_project_changed();
    redraw_main();
}

void delete_point() {
    int s = 0;
    SHOTTIMES* shot = popup_shot(s);
    if (shot == nullptr) return;
    const int n = shot->NGEO;
    // Four points may shrink to three; with three or fewer the deletion is refused before anything
    // changes.
    if (n <= 3) {
        WINMSG(kThreePointsLeft);
        return;
    }
    const int g = loop_state.popup_point;
    if (g < 1 || g > n) return;
    // Deleting the last point needs no shift, because lowering NGEO already drops it; the vectors
    // themselves keep their length.
    if (g < n) {
        // Entries g+1..n move down one place; the last place becomes 0.
        const int count = n - g + 1;
        // With n = 5 and g = 2, from is 1 and count is 4: old entries 3, 4 and 5 become 2, 3 and
        // 4, and entry 5 becomes 0.
        const auto from = static_cast<std::size_t>(g - 1);
        // A shift runs up to entry n, so an array holding fewer entries is left as it is.
        auto fits = [&](const auto& a) { return a.size() >= static_cast<std::size_t>(n); };
        for (std::vector<float>* a : {&shot->GEOLOC, &shot->GEOLOCY, &shot->GEOLOCN, &shot->GEOLOCE,
                                      &shot->GEOLOCZ, &shot->OFFSETS, &shot->OFFLINES, &shot->TRTIMES,
                                      &shot->SYNTIMES})
            if (fits(*a)) SHIFTF(a->data() + from, count, -1);
        for (std::vector<int>* a : {&shot->ILAYER, &shot->MapLoc})
            if (fits(*a)) SHIFTI(a->data() + from, count, -1);
        if (fits(shot->LMASK)) SHIFTL(shot->LMASK.data() + from, count, -1);
    }
    shot->NGEO = n - 1;
    mark_project_changed();
    redraw_main();
}

// Flat Refraction Interpretation: from the shot window on its copy (rebuilt
// from the record first), from the main window on the pop-up's spread shot.
void flat_refraction(bool from_shot) {
    if (from_shot) {
        ShotWindowRecords r = shot_records();
        if (rebuild_shot_times(r.record) != 0) {
            WINMSG(kSrttAllocFailed);
            return;
        }
        // The view is marked before the fit: here it holds the shot window's copy, further down a
        // spread shot with its number.
        refraction_view().shows_copy = true;
        FITGEOPHONE = 2;
        FLATFIT(shot_window.times, FITGEOPHONE, FITBREAKS, child_windows.IWINREF,
                child_windows.IWINSHOT, NFITLAYERS, -1);
        WindowSelect(child_windows.IWINSHOT);
        return;
    }
    // IWINMSG is 0 for a message from the main window; the split window counts as well, but only
    // while it is open.
    if (child_windows.IWINMSG != 0 && !(window_open(child_windows.IWINSPLIT) &&
                                        child_windows.IWINMSG == child_windows.IWINSPLIT))
        return;
    int s = 0;
    SHOTTIMES* shot = popup_shot(s);
    if (shot == nullptr) return;
    // An open shot window keeps its own shot: its picks still belong there.
    if (!window_open(child_windows.IWINSHOT)) current_shot = s;
    refraction_view().shows_copy = false;
    refraction_view().shot = s;
    FITGEOPHONE = loop_state.popup_point;
    FLATFIT(*shot, FITGEOPHONE, FITBREAKS, child_windows.IWINREF, 0, NFITLAYERS, -1);
    WindowSelect(0);
}

// Nearest integer, halves away from zero.
int nint(double v) { return static_cast<int>(std::lround(v)); }

// Opens the shot of the clicked point in the shot window and puts the cursor on the pick of the
// matching trace. The cursor stays where it was when the shown picks cannot be sent, the shot does
// not load or the record has no traces.
void display_traces() {
    unhighlight_shot();
    const int s = std::max(loop_state.popup_shot, 1);
    const int g = std::max(loop_state.popup_point, 1);
    if (s > pick_file.NSHOTS || s > static_cast<int>(pick_file.SHOTS.size())) return;
    const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(s - 1)];
    // A shot without a trace file opens its travel times in the editor.
    if (shot.SRFILE.find_first_not_of(' ') == std::string::npos) {
        edit_travel_time_data(s);
        return;
    }
    ShotWindowRecords r = shot_records();
    // Picks shown now go to their own shot before another is read.
    if (window_open(child_windows.IWINSHOT) && shot_window.has_traces(r.record)) {
        if (send_shot_picks(r) < 0) return;
    }
    const int status = show_shot(r, s, true);
    if (rebuild_shot_times(r.record) != 0) WINMSG(kSrttAllocFailed);
    if (status != 0 || !shot_window.has_traces(r.record)) return;

    // The trace the point came from when the record has it, else trace 1.
    int trace = 1;
    // A first entry below 1 means the map is unused, and the point number then serves as the trace
    // number. With MapLoc 4, 5, 6 point 2 gives trace 5; with an unused map it gives trace 2, if
    // NTRACE reaches that far.
    if (!shot.MapLoc.empty() && shot.MapLoc[0] >= 1) {
        if (static_cast<std::size_t>(g) <= shot.MapLoc.size()) {
            const int mapped = shot.MapLoc[static_cast<std::size_t>(g - 1)];
            if (mapped >= 1 && mapped <= r.record.NTRACE) trace = mapped;
        }
    } else if (g <= r.record.NTRACE) {
        trace = g;
    }
    const auto i = static_cast<std::size_t>(trace - 1);
    const int sample = r.record.IBPICK[i];
    const float u = r.parms.LGEOPOS ? r.record.GEOLOC[i] : static_cast<float>(trace);
    // The pick is a sample index, so DELAY is added after scaling: sample 100 with DT 0.5 and
    // DELAY 10 gives 60.
    const float t = static_cast<float>(sample) * r.record.DT + r.record.DELAY;
    ShotCursor& c = shot_window.cursor;
    c.trace = trace;
    c.sample = sample;
    c.position = u;
    c.time = t;
    const float x = r.parms.LVERTICAL ? u : t;
    const float y = r.parms.LVERTICAL ? t : u;
    // PLOFX and PLOFY count from the graph origin, so XORIG and YORIG are added to get page units.
    // A page of 10 by 8 units maps to 0 to 10000 each way, and the cursor's y runs downwards: page
    // point (5, 2) gives px = 5000 and py = 10000 - 2500 = 7500.
    const int px = nint((static_cast<double>(r.axes.XORIG) + PLOFX(x, r.axes)) * 1000.0);
    const int py = nint(10000.0 - (static_cast<double>(r.axes.YORIG) + PLOFY(y, r.axes)) * 1250.0);
    shot_window_follow_cursor(r.record, r.parms, r.axes);
    WindowSelect(child_windows.IWINSHOT);
    WCursorPut(px, py);
}

void pick_refresh() {
    if (!window_open(child_windows.IWINSHOT)) return;
    ShotWindowRecords r = shot_records();
    WindowSelect(child_windows.IWINSHOT);
    if (r.record.LPICKS && shot_window.has_traces(r.record)) {
        PLOTPICKS(r.record, r.axes, r.parms);
        PLOTPICKS(r.record, r.axes, r.parms);
    }
    if (window_open(child_windows.IWINREF)) {
        // The copy is rebuilt from the record before the refresh; otherwise the refraction window
        // would show the picks as they were at the last rebuild.
        if (rebuild_shot_times(r.record) == 0)
            refresh_refraction_window(shot_window.times);
        else
            WINMSG(kSrttAllocFailed);
        WindowSelect(child_windows.IWINSHOT);
    }
}

}  // namespace

void unhighlight_shot() {
    WindowSelect(window_open(child_windows.IWINSPLIT) ? child_windows.IWINSPLIT : 0);
    // 0 stands for no highlighted shot, so calling this again draws nothing and only selects the
    // window.
    if (loop_state.highlighted_shot != 0) LIGHTSHOT(pick_file, TTAXES, loop_state.highlighted_shot);
    loop_state.highlighted_shot = 0;
}

void refraction_point_click(int shot, int point) {
    if (shot < 1 || shot > pick_file.NSHOTS || shot > static_cast<int>(pick_file.SHOTS.size())) return;
    // Set without the test flat_refraction makes, because this click is handled only while no shot
    // window is open.
    current_shot = shot;
    refraction_view().shows_copy = false;
    refraction_view().shot = shot;
    FITGEOPHONE = point;
    FLATFIT(pick_file.SHOTS[static_cast<std::size_t>(shot - 1)], FITGEOPHONE, FITBREAKS,
            child_windows.IWINREF, 0, NFITLAYERS, -1);
    WindowSelect(0);
}

// Returns true for its own commands even when the state of the windows lets nothing happen, so the
// caller does not offer the id to its other handlers.
bool refraction_command(int id) {
    if (id == kCmdRefractionFlatLayer) {
        if (from_shot_window() && shot_window.has_traces(shot_record)) flat_refraction(true);
        return true;
    }
    if (id != kCmdFlatAddLayer && id != kCmdFlatRemoveLayer) return false;
    if (!window_open(child_windows.IWINREF)) return true;
    WindowSelect(child_windows.IWINMSG);
    // The layer count stays between 2 and 4: adding at 4 or removing at 2 leaves it unchanged, and
    // the window is refitted all the same.
    NFITLAYERS = std::clamp(NFITLAYERS + (id == kCmdFlatAddLayer ? 1 : -1), 2, 4);
    refit_refraction_window(pick_file, shot_window.times, 0, -1);
    WindowSelect(0);
    return true;
}

void redraw_refraction(bool /*resized*/) {
    if (!window_open(child_windows.IWINREF)) return;
    // This object must live until the refit returns, since its scope is what keeps the fit's
    // messages from repeating.
    const QuietFlatFit quiet;
    refit_refraction_window(pick_file, shot_window.times, 0, -1);
}

// The order of the tests decides who gets a command. A message from the shot window goes first to
// navigation and closing, then to the trace pop-up; one from elsewhere goes to the editors and
// arrival-assignment mode. What is left reaches the switch.
void handle_point_command(int id, const GUIMESSAGE& /*msg*/) {
    const bool shot = from_shot_window();
    if (shot &&
        (id == kCmdNextShot || id == kCmdPreviousShot || id == kCmdClose || id == kCancelCommand)) {
        shot_file_command(shot_records(), id);
        return;
    }
    if (shot && trace_popup_command(shot_records(), id)) return;
    if (!shot) {
        // The editors of the pop-up shot, and Close of arrival-assignment mode.
        if (id == kCmdEditTravelTimes || id == kCmdEditLayerAssignments) {
            unhighlight_shot();
            if (id == kCmdEditTravelTimes)
                edit_travel_time_data(loop_state.popup_shot);
            else
                edit_layer_assignments(loop_state.popup_shot);
            return;
        }
        // In arrival-assignment mode Close ends the mode and must be caught before the switch,
        // where Close only concerns the refraction window.
        if (id == kCmdClose && loop_state.LASSIGN) {
            end_assign_mode();
            return;
        }
    }
    switch (id) {
        case kCmdMaskPoint:
        case kCmdUnmaskPoint:
        case kCmdMaskShot:
        case kCmdUnmaskShot:
            mask_command(id);
            return;
        case kCmdDeletePoint:
            delete_point();
            return;
        case kCmdFlatRefractionInterpretation:
            // From the shot window the fit works on that window's own picks, so a record without
            // traces has nothing to fit; from elsewhere the pop-up's shot is used.
            if (shot && !shot_window.has_traces(shot_record)) return;
            flat_refraction(shot);
            return;
        case kCmdDisplayTraces:
            display_traces();
            return;
        case kPickRefresh:
            pick_refresh();
            return;
        case kCmdClose:
            if (from_refraction_window()) CLOSEREFRACWIND();
            return;
        case kCancelCommand:
            return;
        default:
            break;  // not offered by the window it came from
    }
}

}  // namespace tv
