#pragma once
// The message loop of the GRM window family: the GRM window (the main window
// while the interpretation runs), its split window, the shot-pair, X-Y and
// portion windows and the shot-record window opened from the portion window.
// It turns letter keys into commands, dispatches by message type, finds a
// command's handler in the command table, and handles closing, OK and Cancel
// of every window of the family, the X-Y dialog, resize, expose and Help.
//
// The loop starts no interpretation run itself: when a run is wanted
// (Refresh, the Cancel answer of the change question) it returns, and the
// caller runs the interpretation and enters the loop again.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "library/axis.h"

struct PICKFILE;
struct LAYERMODEL;
struct TDRESULTS;
struct DDSECTION;
struct TRPARMS;

namespace tv {

// The records the GRM window works on: the arguments of the GRM window's
// entry, lent for the call, in the entry's order.
struct GrmRecords {
    GrmRecords() = default;
    GrmRecords(PICKFILE& pf, LAYERMODEL& model, TDRESULTS& results, DDSECTION& section,
               std::array<AXISREC, 2>& tdaxes, AXISREC& daxes, AXISREC& eaxes, AXISREC& ttaxes,
               AXISREC& tvaxes, AXISREC& traxes, TRPARMS& trparms)
        : pf(&pf), model(&model), results(&results), section(&section), tdaxes(&tdaxes), daxes(&daxes),
          eaxes(&eaxes), ttaxes(&ttaxes), tvaxes(&tvaxes), traxes(&traxes), trparms(&trparms) {}

    PICKFILE* pf = nullptr;
    LAYERMODEL* model = nullptr;
    TDRESULTS* results = nullptr;
    DDSECTION* section = nullptr;
    std::array<AXISREC, 2>* tdaxes = nullptr;
    AXISREC* daxes = nullptr;
    AXISREC* eaxes = nullptr;
    AXISREC* ttaxes = nullptr;
    AXISREC* tvaxes = nullptr;
    AXISREC* traxes = nullptr;
    TRPARMS* trparms = nullptr;
};

// How a loop ends.
enum class GrmLoopEnd {
    closed,       // the GRM window was closed (its segment records released)
    recalculate,  // the change question was cancelled: discard the results and run again
    refresh,      // Refresh: run the interpretation again
};

// What the owner of the interpretation serves inside the loop.
struct GrmLoopHandlers {
    std::function<void()> make_composite;  // Make Composite Section
};

// The command a key makes in every window of the family (after upper-casing
// letters), by the display mode; 0 when the key stays a key.
int grm_key_command(int key, int display);

// The command identifiers of the command table, in the order of comparison.
const std::vector<int>& grm_command_table();

// The texts the window shows.
inline constexpr std::string_view kNoCompositeQuestion =
    "By closing this window now you will leave with no GRM interpretation because you did not use the Make "
    "Composite Section menu option under Calculate.\r\nDo you wish to proceed?";
inline constexpr std::string_view kChangeQuestion =
    "You have made changes to the data and if you close 'the GRM interpretation now, the interpretation will not "
    "reflect 'these changes";
inline constexpr std::string_view kNoShotMessage = "No Shot!";
inline constexpr std::string_view kHelpNotFound = "HELP FILE NOT FOUND:";

// Serves the family until the GRM window closes or a run is wanted.
GrmLoopEnd GRMLOOP(GrmRecords& records, const GrmLoopHandlers& handlers);

// One message through the loop's dispatch (the loop head's work included):
// true when the loop ends, with `end` set.
bool grm_dispatch(int type, WinMessage msg, GrmRecords& records, const GrmLoopHandlers& handlers,
                  GrmLoopEnd& end);

// Redraws the window of a resize or expose message, as the loop does. The
// pair window keeps the axes of its analysis panels unless lay_out_analysis
// (Unzoom) asks for them afresh.
void grm_redraw_window(int window, GrmRecords& records, bool lay_out_analysis = false);

// Stores the X-Y value of the pair shown (half value XYNORM times the
// geophone spacing on each side, 2 XYNORM times it as the segment's X-Y
// distance), marks the project and the window changed, and closes the X-Y
// window. Nothing is stored while no pair is shown, nor while XYNORM is still
// the value the window opened on (xy_opened of tv::GrmState): the segment then
// keeps its own X-Y, also one beyond the window's 10 spacings.
void grm_store_xy(GrmRecords& records);

// The shot-record window's picks into its shot of the portion file when they
// changed since the record was read or last transferred; true when they were
// transferred (the shot and the portion file then marked changed).
bool grm_transfer_shot_picks();

// Closes the shot-record window (its picks into the portion shot) and the
// portion window (its edited shots into the spread).
void grm_close_record_and_portion(GrmRecords& records);

// Opens the help file: the program's path with ".html"; a missing file is
// reported.
void grm_help_contents();

}  // namespace tv
