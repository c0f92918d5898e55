/*
 * Prints the window that received the last menu message, or writes the GRM picture to a graphics
 * file. A command is matched by its id. Printing then finds out which picture the window holds,
 * draws it once for the page and once more for the screen, since drawing for the page leaves the
 * screen to be restored. The GRM picture comes from its refresh routine, a child's from its axes
 * followed by its contents. An export draws the GRM picture to the chosen file and then refreshes
 * the screen.
 */
#include "grm/grm_print.h"

#include <string>

#include "grm/child_windows.h"
#include "grm/drawing_guard.h"
#include "grm/grm_redraw.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/pair_analysis_plot.h"
#include "grm/two_point_line.h"
#include "grm/xy_analysis.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/plotter.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"
#include "storage/shot_record.h"

namespace {

using tv::GrmRecords;
using tv::GrmState;

constexpr int kSaveDialogFlags = 47;

// A stored number counts only while its window is open, so the number of a closed window matches
// nothing.
bool is_window(int window, int number) { return tv::window_open(number) && window == number; }

enum class Source { Grm, Pair, Xy, Portion, ShotRecord, Other };

Source source_of(int w) {
    const GrmState& s = tv::grm_state();
    // The split window shows part of the GRM picture and is drawn by the same refresh, so the two
    // count as one source.
    if (w == s.GRMWINDOW || is_window(w, child_windows.IWINSPLIT)) return Source::Grm;
    if (is_window(w, s.IPAIRWINDOW)) return Source::Pair;
    if (is_window(w, s.IXYWINDOW)) return Source::Xy;
    if (is_window(w, s.IPORTWINDOW)) return Source::Portion;
    if (is_window(w, child_windows.IWINSHOT)) return Source::ShotRecord;
    return Source::Other;
}

void refresh_grm(GrmRecords& r, bool hardcopy) {
    REFRESHGRM(tv::grm_state().GRMDISPLAY, *r.pf, *r.results, *r.section, *r.model, *r.tvaxes, *r.tdaxes,
               *r.daxes, *r.eaxes, hardcopy);
}

// The axes a child window's picture begins with.
AXISREC& start_axes(Source source, GrmRecords& r) {
    // Returns the live axes, not a copy. The last case serves the shot record and needs the trace
    // axes to be present. The GRM source does not come here.
    GrmState& s = tv::grm_state();
    switch (source) {
        case Source::Pair: return s.PAIRAXES;
        case Source::Xy: return s.XYAXES[0];
        case Source::Portion: return s.PORTAXES;
        default: return *r.traxes;
    }
}

// What a child window shows, drawn into it after its picture has begun.
void draw_child(Source source, int w, GrmRecords& r) {
    GrmState& s = tv::grm_state();
    const tv::GrmServices& sv = tv::grm_services();
    int status = 0;
    switch (source) {
        case Source::Pair:
            if (s.IPAIRSHOWN > 0) {
                // The drawing reads the shown pair through the hit word.
                s.IPAIRHIT = s.IPAIRSHOWN;
                BUILDANAL(s.TMPPF1, *r.model, s.ANALFILE, *r.results, s.IPAIRHIT, r.pf->NGEOMAX, s.PAIRAXES,
                          s.ANALAXES, true);
                // Cleared again, or the printed pair would pass for one under the pointer.
                s.IPAIRHIT = 0;
                // BUILDANAL also draws the analysis and may leave another window current, so the
                // caller's window is selected again.
                WindowSelect(w);
            } else {
                if (sv.PLTTVX) sv.PLTTVX(s.PAIRAXES, s.TMPPF1, status);
                if (s.IFLATSHOWN > 0) {
                    tv::draw_two_point_line(s.PAIRAXES);
                    // Dragging and hit tests of the line convert through these axes, so they must
                    // be the ones it was last drawn with.
                    tv::two_point_line.DRAWAXES = s.PAIRAXES;
                }
            }
            break;
        case Source::Xy: PLOTVELXYVANAL(s.XYAXES, s.XYVANAL, s.XYTDEPTH, *r.model, status); break;
        case Source::Portion:
            if (sv.PLTTVX && s.PORTIONPF.NSHOTS > 0) sv.PLTTVX(s.PORTAXES, s.PORTIONPF, status);
            break;
        case Source::ShotRecord:
            if (sv.traces_loaded && sv.traces_loaded() && s.GRMSHOTREC.LARRAYS && sv.PLOTTRACES)
                sv.PLOTTRACES(s.GRMSHOTREC, *r.traxes, *r.trparms);
            break;
        default: break;
    }
}

void print(GrmRecords& r) {
    // Leaving the options dialog without confirming prints nothing and changes nothing on the
    // screen.
    if (WHardcopyOptions() != 1) return;
    const int w = child_windows.IWINMSG;
    const Source source = source_of(w);
    if (source == Source::Other) return;
    WCursorShape(1);
    if (source == Source::Grm) {
        WindowSelect(w);
        refresh_grm(r, true);
        IGrHardCopy("S");
        IGrInit("P");
        WindowSelect(0);
        refresh_grm(r, false);
    } else {
        // The page begins first, so it shows what the window shows.
        AXISREC& a = start_axes(source, r);
        WindowSelect(w);
        // A page that runs out of storage is still ended, so that drawing
        // returns to the screen.
        tv::grm_guarded_drawing([&] {
            // The first two arguments change places between the page, 0 and 1, and the screen
            // below, 1 and 0. The drawing is otherwise the same.
            PLOTXY(0.0f, 1.0f, 1, a);
            draw_child(source, w, r);
        });
        // The drawing, or its early end, may have left another window current, so the printed
        // window is selected before the page is closed.
        WindowSelect(w);
        IGrHardCopy("S");
        IGrInit("P");
        WindowSelect(w);
        tv::grm_guarded_drawing([&] {
            PLOTXY(1.0f, 0.0f, 1, a);
            draw_child(source, w, r);
        });
    }
    WCursorShape(0);
}

void graphics_export(const tv::GrmExportFormat& f, GrmRecords& r) {
    std::string name;
    WSelectFile(f.filter, kSaveDialogFlags, name, f.title);
    // A name of blanks alone counts as a cancelled dialog. The trimming that follows therefore
    // always leaves a character.
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1 || name.find_first_not_of(' ') == std::string::npos)
        return;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The existing file stays until the kit has the new one complete; a
    // target that may not be written is refused by the kit with its message.
    WCursorShape(1);
    WindowSelect(0);
    IGrHardCopySelect(1, f.driver);
    // The picture is drawn for the file only if it could be opened. Either way the code below
    // resets the output and draws the screen again.
    if (IGrHardCopy(name) == 0) {
        PAGECLEAR();
        refresh_grm(r, true);
        WindowSelect(0);
        IGrHardCopy("S");
    }
    IGrInit(" ");
    WindowSelect(0);
    refresh_grm(r, false);
    WCursorShape(0);
}

}  // namespace

namespace tv {

// Returns true when the id belongs to this code, even if the user cancels or the window has
// nothing to export, so the caller need not look further. False leaves the command to others.
bool grm_print_command(int id, GrmRecords& r) {
    if (id == kCmdPrint) {
        print(r);
        return true;
    }
    for (const GrmExportFormat& f : kGrmExportFormats) {
        if (f.command != id) continue;
        // On the GRM window's menu only.
        if (child_windows.IWINMSG == grm_state().GRMWINDOW) graphics_export(f, r);
        return true;
    }
    return false;
}

}  // namespace tv
