// The shot window's file commands: Next and Previous Shot, OK, Cancel, the
// close box, Export to SEG-2, SEG-Y and ASCII, and Print.

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/ascii_traces.h"
#include "formats/seg2.h"
#include "formats/spread_transfer.h"
#include "formats/segy.h"
#include "library/display_flags.h"
#include "library/menu_states.h"
#include "library/message_box.h"
#include "library/plotter.h"
#include "resources/command_ids.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/shot_window_events.h"

namespace tv {

namespace {

// The four hardcopy settings, kept for the run.
int hardcopy_settings[4] = {749, 569, 22, 22};

void release_record(SHOTREC& record) {
    int status = 0;
    DEALLOCSR(record, status);
}

void place_pointer(ShotWindowRecords& r) {
    int x = 0, y = 0;
    cursor_pointer(r.axes, r.parms, x, y);
    WindowSelect(child_windows.IWINSHOT);
    WCursorPut(x, y);
}

// True when a trace's peak lies beyond the range of the integer format
// (2: 32-bit, 3: 16-bit): written as they are, its samples would be cut off
// at the range, so the traces are then scaled to their peaks instead.
bool integers_would_clip(const SHOTREC& record, int format) {
    const double range = format == 3 ? 32767.0 : format == 2 ? 2147483647.0 : 0.0;
    if (range == 0.0) return false;
    const int n = std::min(record.NTRACE, static_cast<int>(record.TRACEMAX.size()));
    for (int j = 0; j < n; ++j)
        if (!(std::fabs(static_cast<double>(record.TRACEMAX[static_cast<std::size_t>(j)])) <= range)) return true;
    return false;
}

void export_traces(ShotWindowRecords& r, int id) {
    if (!shot_window.has_traces(r.record)) return;
    TraceOutputOptions& o = trace_output_options;
    std::string name;
    const bool seg2 = id == kCmdExportSeg2, ascii = id == kCmdExportAscii;
    WSelectFile(ascii  ? kAsciiTraceFilter
                : seg2 ? "SEG-2 trace data file|*.SG2;*.SEG2|"
                       : "SEG-Y trace data file|*.SGY;*.SEGY|",
                FILE_SAVE_ASK, name,
                ascii ? kAsciiTraceTitle : seg2 ? "SEG-2 trace data file" : "SEG-Y trace data file");
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1) return;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return;
    o.export_name = name;
    int status = 0;
    if (ascii) {
        shot_ascii_output_dialog(status);
        if (status != 0) return;
        WCursorShape(1);
        (void)write_ascii_traces(r.record, ascii_trace_options, name);
        WCursorShape(0);
    } else if (seg2) {
        shot_seg2_output_dialog(o.format, o.msb_first, status);
        if (status != 0) return;
        WCursorShape(1);
        (void)SEG2OUT(r.record, name, {.big_endian = o.msb_first, .format = o.format, .remove_delay = IREMOVEDELAY > 0});
        WCursorShape(0);
    } else {
        if (segy_output_parameters_dialog(o.format, o.msb_first, o.ebcdic) != 0) return;
        WCursorShape(1);
        SEGYOUT(r.record, name, status,
                {.format = o.format, .ebcdic = o.ebcdic, .big_endian = o.msb_first,
                 .peak_scaling = integers_would_clip(r.record, o.format)});
        WCursorShape(0);
    }
}

void print_shot(ShotWindowRecords& r) {
    for (int i = 0; i < 4; ++i) IGrHardCopyOptions(i + 1, hardcopy_settings[i]);
    if (WHardcopyOptions() != 1) return;
    for (int i = 0; i < 4; ++i) hardcopy_settings[i] = InfoHardCopy(101 + i);
    WCursorShape(1);
    WindowSelect(child_windows.IWINSHOT);
    PLOTXY(0.0f, 1.0f, 1, r.axes);
    if (shot_window.has_traces(r.record)) REFRESHSHOT(r.picks, r.shot, r.record, r.axes, r.parms);
    IGrHardCopy("S");
    IGrInit("P");
    WindowSelect(child_windows.IWINSHOT);
    PLOTXY(1.0f, 0.0f, 1, r.axes);
    if (shot_window.has_traces(r.record)) REFRESHSHOT(r.picks, r.shot, r.record, r.axes, r.parms);
    WCursorShape(0);
}

}  // namespace

void export_from_layout(const SegyFileLayout& layout) {
    trace_output_options.format = layout.format;
    trace_output_options.ebcdic = layout.ebcdic;
    trace_output_options.msb_first = layout.big_endian;
}

void next_previous_shot(ShotWindowRecords r, int direction, bool from_key) {
    if (direction > 0 && r.shot >= r.picks.NSHOTS) {
        WINMSG(kLastShotShown);
        return;
    }
    if (direction < 0 && r.shot <= 1) {
        WINMSG(kFirstShotShown);
        return;
    }
    // A send the user declined keeps the spread's shot and moves on all the same.
    if (send_shot_picks(r) < 0) return;
    const int status = show_shot(r, r.shot + direction, false);
    if (rebuild_shot_times(r.record) != 0) WINMSG(kSrttAllocFailed);
    if (!from_key || status != 0) return;
    ShotCursor& c = shot_window.cursor;
    c.trace = 1;
    c.sample = r.record.IBPICK.empty() ? 0 : r.record.IBPICK[0];
    c.position = r.parms.LGEOPOS && !r.record.GEOLOC.empty() ? r.record.GEOLOC[0] : 1.0f;
    c.time = static_cast<float>(c.sample) * r.record.DT + r.record.DELAY;
    place_pointer(r);
    shot_window.readout_converts = false;
    float distance = 0.0f;
    shot_trace_odometer(0, 0, r.record, r.axes, r.parms, distance);
    shot_window_follow_cursor(r.record, r.parms, r.axes);
}

void shot_traces_saved(ShotWindowRecords r) {
    if (!window_open(child_windows.IWINSHOT) || !shot_window.has_traces(r.record)) return;
    // Flip Shot and Remove Traces reorder the record in memory only, and the
    // shot's geophones name their traces by the file's numbering: the file
    // written holds the traces in the record's order.
    renumber_as_saved(r.record, shot_window.shown);
    // The question of a send that empties the shot came before the write.
    (void)send_shot_picks(r, true);
    shot_redraw_main_window();
    WindowSelect(child_windows.IWINSHOT);
}

void shot_window_close_box(ShotWindowRecords r) {
    if (shot_window.has_traces(r.record) && !r.record.LPICKSAVED) {
        bool yes = false;
        WINANS(kSavePicksQuestion, yes);
        if (yes && send_shot_picks(r) < 0) return;
    }
    CLOSESHOTWIND();
    release_record(r.record);
}

bool shot_file_command(ShotWindowRecords r, int id) {
    switch (id) {
        case kCmdNextShot:
            next_previous_shot(r, 1, false);
            return true;
        case kCmdPreviousShot:
            next_previous_shot(r, -1, false);
            return true;
        case kCmdClose:  // OK
            if (r.picks.LASSIGNED) WINMSG(kReconsiderModel);
            if (send_shot_picks(r) < 0) return true;
            CLOSESHOTWIND();
            release_record(r.record);
            WindowSelect(0);
            shot_redraw_main_window();
            return true;
        case 2:  // Cancel
            if (shot_window.has_traces(r.record) && !r.record.LPICKSAVED) WINMSG(kPicksDiscarded);
            CLOSESHOTWIND();
            release_record(r.record);
            return true;
        case kCmdExportSeg2:
        case kCmdExportSegy:
        case kCmdExportAscii:
            export_traces(r, id);
            return true;
        case kCmdPrint:
            print_shot(r);
            return true;
        default:
            return false;
    }
}

}  // namespace tv
