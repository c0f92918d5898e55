// Import, export and print. Print and the graphics exports run the kit's
// hardcopy sequence for the window the command came from: the main window
// (its plots, or the printed report), the shot-record window (its traces)
// and the refraction window. The file exports hand the project's records to
// their writers; the imports replace or add topography and boreholes.

#include <string>

#include "dialogs/grm_section_dialogs.h"
#include "dialogs/print_tie_dialogs.h"
#include "formats/ascii_export.h"
#include "formats/topography_import.h"
#include "grm/section_axes.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "library/stored_values.h"
#include "library/plotter.h"
#include "reports/boreholes.h"
#include "reports/mavrel.h"
#include "reports/report.h"
#include "reports/xyz_results.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/message_loop.h"
#include "shell/model_plot.h"
#include "shell/plot_layout.h"
#include "library/graph_frame.h"
#include "shell/redisplay.h"
#include "shell/refraction_hardcopy.h"
#include "shell/window_events.h"
#include "shotwindow/shot_difference.h"

#include "resources/command_ids.h"
#include "shell/zoom_commands.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_events.h"

namespace tv {

namespace {

constexpr int kSaveDialogFlags = 47;
constexpr int kExportMenu = 30003;
constexpr int kImportMenu = 30015;

struct GraphicsExport {
    int id;
    const char* filter;
    const char* title;
    int driver;
};

constexpr GraphicsExport kGraphicsExports[] = {
    {kCmdExportCgm, "CGM graphics file|*.CGM|", "CGM graphics file", HARDCOPY_CGM},
    {kCmdExportWmf, "WMF graphics file|*.WMF|", "WMF graphics file", HARDCOPY_WMF},
    {kCmdExportDxf, "DXF graphics file|*.DXF|", "DXF graphics file", HARDCOPY_DXF},
};

enum class Source { Main, ShotRecord, Refraction, Other };

// The window of the command: the main window and its split window count as
// the main window.
Source command_source() {
    if (from_shot_window()) return Source::ShotRecord;
    switch (window_kind(child_windows.IWINMSG)) {
        case WindowKind::Main:
        case WindowKind::Split:
            return Source::Main;
        case WindowKind::Refraction:
            return Source::Refraction;
        default:
            return Source::Other;
    }
}

// The window whose drawing goes onto the page: the kit takes the window
// current when the hardcopy opens as its source.
void select_source(Source source) {
    switch (source) {
        case Source::Main:
            WindowSelect(0);
            break;
        case Source::ShotRecord:
            WindowSelect(child_windows.IWINSHOT);
            break;
        case Source::Refraction:
            WindowSelect(child_windows.IWINREF);
            break;
        case Source::Other:
            break;
    }
}

// The shot window's picture on a fresh hardcopy page.
void draw_shot_window_page(bool clear_page) {
    ShotWindowRecords r = shot_records();
    WindowSelect(child_windows.IWINSHOT);
    PLOTXY(0.0f, 1.0f, 1, r.axes);
    if (clear_page) PAGECLEAR();
    if (shot_window.has_traces(r.record)) REFRESHSHOT(r.picks, r.shot, r.record, r.axes, r.parms);
}

// The window's picture back on screen after a hardcopy.
void restore_screen(Source source) {
    switch (source) {
        case Source::Main:
            WindowSelect(0);
            if (loop_state.LLOADED) {
                PLOTXY(1.0f, 0.0f, 1);
                redisplay();
            }
            break;
        case Source::ShotRecord: {
            ShotWindowRecords r = shot_records();
            redraw_shot(r);
            break;
        }
        case Source::Refraction:
            redraw_refraction_window_on_screen();
            break;
        case Source::Other:
            break;
    }
    WindowSelect(0);
}

void print(Source source) {
    // The kit keeps the four set-up values for the run; every print of the
    // program hands them over and reads them back the same way.
    int options[4];
    for (int i = 0; i < 4; ++i) options[i] = InfoHardCopy(101 + i);
    for (int i = 0; i < 4; ++i) IGrHardCopyOptions(i + 1, options[i]);
    if (WHardcopyOptions() != 1) return;
    for (int i = 0; i < 4; ++i) options[i] = InfoHardCopy(101 + i);
    for (int i = 0; i < 4; ++i) IGrHardCopyOptions(i + 1, options[i]);
    WCursorShape(1);
    switch (source) {
        case Source::Main: {
            int status = 0;
            PRINTDLG(status);
            if (status != 0) {
                WCursorShape(0);
                return;
            }
            WindowSelect(0);
            PRINTREF(pick_file, layer_model, td_results, dd_section, TDAXES[0], TDAXES[1], DAXES, EAXES,
                     TTAXES, TVAXES, BDAXES);
            break;
        }
        case Source::ShotRecord:
            draw_shot_window_page(false);
            break;
        case Source::Refraction:
            select_source(source);
            draw_refraction_window_for_hardcopy();
            break;
        case Source::Other:
            break;
    }
    IGrHardCopy("S");
    IGrInit("P");
    restore_screen(source);
    WCursorShape(0);
}

void graphics_export(const GraphicsExport& e, Source source) {
    std::string name;
    WSelectFile(e.filter, kSaveDialogFlags, name, e.title);
    if (WInfoDialog(4) != 1 || name.find_first_not_of(" ") == std::string::npos) return;
    // The existing file stays until the kit has the new one complete.
    select_source(source);
    IGrHardCopySelect(1, e.driver);
    IGrHardCopy(name);
    switch (source) {
        case Source::Main:
            if (loop_state.LLOADED) redisplay();
            break;
        case Source::ShotRecord:
            draw_shot_window_page(true);
            break;
        case Source::Refraction:
            draw_refraction_window_for_hardcopy();
            break;
        case Source::Other:
            break;
    }
    WindowSelect(0);
    IGrHardCopy("S");
    IGrInit(" ");
    restore_screen(source);
    WCursorShape(0);
}

// Import or Append Topography (replace false). The points move the
// vertices beneath them: the graph is scaled and drawn again, and the fit of
// the model as it was goes. A file that leaves the model as it was (its
// every point at a position taken, or the surface held) changes nothing to
// save or to draw.
void import_topography(bool replace) {
    LAYERMODEL& m = layer_model;
    const StoredValues before(m.NTOPO, m.XTOPO, m.ZTOPO, m.XEAST, m.YNORTH, m.XVRT, m.ZVRT,
                              m.map_coordinates);
    int status = 0;
    IMPORTTOPO(m, replace, status);
    if (status != 0 || !before.changed()) return;
    WindowSelect(0);
    SCALE_BY(BDAXES, layer_model);
    SCALEZYC(EAXES, dd_section, layer_model);
    SIZE_REF(TTAXES, BDAXES);
    model_fit_outdated();
    redisplay();
    mark_project_changed();
}

// Import Borehole Data: the file's boreholes replace the spread's; the same
// boreholes again are no change to save.
void import_boreholes() {
    const StoredValues before(pick_file.NBH, pick_file.BHPOS, pick_file.BHDEPTH, pick_file.NUMBERBH);
    int status = 0;
    BHIO("Read      ", pick_file, status);
    menu_states();
    WindowSelect(0);
    redisplay();
    if (status == 0 && before.changed()) mark_project_changed();
}

}  // namespace

void handle_import_export_command(int id, const GUIMESSAGE& msg) {
    if (from_shot_window() && (id == kCmdPrint || id == kCmdExportSeg2 || id == kCmdExportSegy ||
                               id == kCmdExportAscii)) {
        shot_file_command(shot_records(), id);
        return;
    }
    for (const GraphicsExport& e : kGraphicsExports)
        if (e.id == id) {
            graphics_export(e, command_source());
            return;
        }
    int status = 0;
    switch (id) {
        case kCmdPrint:
            print(command_source());
            return;
        case kCmdExportDataGrm:
        case kCmdExportSyntheticsGrm:
            GRMIO(pick_file, layer_model, "Write     ", status, id == kCmdExportSyntheticsGrm);
            return;
        case kCmdExportDataFlat:
        case kCmdExportSyntheticsFlat:
            ASCIIOUT(pick_file,
                     id == kCmdExportDataFlat);  // kCmdExportDataFlat the observed times,
                                                 // kCmdExportSyntheticsFlat the synthetic ones
            return;
        case kCmdExportResultsXyz:
            XYZDLG(status);
            if (status != 0) return;
            XYZOUT(pick_file, dd_section, layer_model, status);
            return;
        case kCmdExportResultsScr:
            SCROUT(pick_file, dd_section, layer_model, status);
            return;
        case kCmdExportTrimmedGrm:
            TRIMGRMOUT(pick_file, layer_model, status);
            if (status == 0) unzoom_main_window();
            return;
        case kCmdImportTopography:
        case kCmdAppendTopography:
            import_topography(id == kCmdImportTopography);
            return;
        case kCmdImportBoreholes:
            import_boreholes();
            return;
        case kCmdExportData:
            open_popup_menu(kExportMenu, msg.x, msg.y);
            return;
        case kCmdImportData:
            open_popup_menu(kImportMenu, msg.x, msg.y);
            return;
        case kCmdSubtractShots:
            SUBTRACTSR();
            WindowSelect(0);
            return;
        default:
            return;  // not offered by the window it came from
    }
}

}  // namespace tv
