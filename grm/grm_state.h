#pragma once
// The state of the GRM window family: one record for the whole program run.
// What the window's set-up and the start of its loop do not set carries over
// from one opening of the window to the next (the X-Y dialog values, the
// arrays of the shot-pair analysis). Nothing else holds GRM window state; the
// window, its commands, its mouse handling and the automatic interpretation
// all read and write this record. tv::reset_grm_state() gives the start
// values back (for tests).
//
// Numbers follow the project's rule: shot positions, pairs, segments, layers
// 1-based, 0 for none; window numbers -1 while closed.

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "grm/velocity_analysis.h"
#include "library/array2.h"
#include "library/axis.h"
#include "library/logical.h"
#include "storage/pick_file.h"
#include "storage/shot_record.h"

namespace tv {

// The statistics that the fit-statistics dialog shows after the first pass,
// for one kind of segment (direct arrivals, time-intercept, velocity
// analysis). After the first pass ends, sum holds the mean and sumsq the
// root mean square.
struct FitErrorStats {
    float emin = 1.0e30f;
    float emax = -1.0e30f;
    float sum = 0.0f;
    float sumsq = 0.0f;
    void reset() { *this = FitErrorStats{}; }
    void add(float e) {
        if (e < emin) emin = e;
        if (e > emax) emax = e;
        sum += e;
        sumsq += e * e;
    }
};

// The counters and registers of a run (reset at the start of a run, not of a
// pass).
struct GrmRunStats {
    FitErrorStats da;  // direct arrivals
    FitErrorStats ti;  // time-intercept
    FitErrorStats va;  // velocity analysis
    int da_shortest = 1000000;
    int da_longest = 0;
    int va_shortest = 1000000;
    int va_longest = 0;
    std::vector<int> ti_shortest;  // per layer (element L - 1)
    std::vector<int> ti_longest;
    int da_used = 0;
    int da_discarded = 0;
    int va_used = 0;
    int va_discarded = 0;
    int ti_used = 0;
    int ti_discarded = 0;
    int ti_discarded_velocity = 0;
    int NDAFIT = 0;     // direct-arrival fits of the first pass (uphole results included)
    int NTIFIT = 0;     // time-intercept fits of the first pass
    int MAXGRMPTS = 0;  // most sample points of a velocity-analysis segment in the first pass
};

struct GrmState {
    // ---- window and display
    int GRMWINDOW = 0;     // the GRM window's number: 0, the main window
    int GRMDISPLAY = 1;    // 1 time-depth, 2 depth, 3 elevation, 4-6 their composite views
    bool LNOCHANGE = true; // no data changed since the loop started
    bool saved_LVLabels = false;  // the label switch at entry, given back at every exit
    int IPAIRSHOWN = 0;    // segment shown in the pair window; 0 none
    int IFLATSHOWN = 0;    // single-shot row shown in the pair window; 0 none
    int ILAYERSHOWN = 0;   // its column's layer
    // child windows of the family (-1 closed)
    int IPAIRWINDOW = -1;
    int IXYWINDOW = -1;
    int IPORTWINDOW = -1;

    // ---- temporary pick files
    PICKFILE TMPPF1;     // the current shot pair: shot 1 forward, shot 2 reverse
    PICKFILE ANALFILE;   // the velocity-analysis and time-depth curves of the pair
    PICKFILE XYVANAL;    // the X-Y analysis: velocity-analysis curves per trial X-Y
    PICKFILE XYTDEPTH;   // the X-Y analysis: time-depth curves per trial X-Y
    PICKFILE PORTIONPF;  // the shots of the portion window while it is open
    SHOTREC GRMSHOTREC;  // the shot record opened from the portion window
    int ISHOTCUR = 0;    // that shot within PORTIONPF; 0 none

    // ---- X-Y analysis dialog values (outlast a call)
    float XYNORM = 0.0f;   // X-Y value in geophone spacings
    float XYRANGE = 3.0f;  // half-width of the shown range in geophone spacings
    float XYSEP = 0.0f;    // separation of the shown curves, per cent
    // What dialog 192 shows as WINDOWXY last put it: the texts of fields 1301
    // to 1305 and the positions of track bars 1216, 1293 and 1294. A field
    // change reads only a field the user moved away from these.
    std::array<std::string, 5> xy_field_texts{};
    std::array<int, 3> xy_track_positions{};
    // The X-Y value (spacings, as shown) the window was opened on for the
    // pair shown; OK stores nothing while XYNORM still holds it. NaN: none.
    float xy_opened = std::numeric_limits<float>::quiet_NaN();

    // ---- axes
    AXISREC PAIRAXES;
    std::array<AXISREC, 2> XYAXES{};  // the X-Y window: velocity-analysis graph, time-depth graph
    std::array<AXISREC, 2> ANALAXES{};
    AXISREC PORTAXES;
    // ZOOMSAVE: copies of DAXES, EAXES, TVAXES, TDAXES(1), TDAXES(2), TTAXES
    std::array<AXISREC, 6> ZOOMSAVE{};

    // ---- mouse words read or cleared by the window and the run
    bool LFAULTDRAG = false;
    bool LVELDRAG = false;
    int IDOWNBUTTON = 0;
    bool LZOOMBOX = false;
    int IPAIRHIT = 0;
    int IFLATHIT = 0;
    int IPAIRDOWN = 0;
    int IPOINTDOWN = 0;
    bool LSEGDRAG = false;
    int ISEGLIT = 0;

    // ---- work arrays of the interpretation
    FitTable fits;                 // per fault block: VELFIT, ERRFIT, IFITFIRST, IFITLAST
    std::vector<float> SVEL;       // surface velocity per station; 1.0e20 none
    std::vector<float> GRMX;       // sample positions of a velocity-analysis segment
    std::vector<float> GRMTV;      // velocity-analysis function at the samples
    std::vector<float> GRMTG;      // time-depths at the samples
    std::vector<float> XWORK;      // positions of the segment being fitted
    std::vector<float> TWORK;      // times of the segment being fitted
    Array2<Logical> REJECT;        // (forward position, reverse position); only with LWAIT
    std::vector<float> XYOPT;      // optimum X-Y per layer (half values), from the composite section
    std::vector<int> NSEG;         // per layer: time-intercept rows of the pass
    int NSVROWS = 0;               // surface-velocity rows of the pass
    int MAXROWS = 0;               // the largest row count of the pass
    int NGRMSEG = 0;               // velocity-analysis segments of the pass
    GrmRunStats stats;
    bool PASS1 = true;
    int OPTPASS = 1;
    bool LSHOW = false;
    int alloc_status = 0;          // 0, or non-zero after a failed allocation of the run
    bool running = false;          // an interpretation run is in progress

    // ---- pop-up memory, the portion window's click mode, fault commands
    bool LASSIGNMODE = false;  // portion-window clicks assign arrivals (else display traces); program-long
    int IPAIRPICK = 0;         // GRM segment a segment pop-up was opened on; 0 none
    int IPOINTPICK = 0;        // its point (1-based); 0 on a velocity piece
    int IFLATPICK = 0;         // single-shot row a segment pop-up was opened on; 0 none
    int ILAYERPICK = 0;        // that row's layer column
    int IFAULTPICK = 0;        // fault the Delete Fault pop-up was opened on; 0 none
    float XFAULTPICK = 0.0f;   // distance the New Fault pop-up was opened at
    AXISREC CURAXES;           // axes of the panel under the pointer

    // ---- the mouse: presses, hover values and drags (the fault being
    // dragged is IFAULTPICK, its panel CURAXES)
    int KXDOWN = 0, KYDOWN = 0;   // window position of the last press
    int TDOWN = 0;                // message time of the last press, ms
    int IWINDOWN = 0;             // window of the last press
    int IUPBUTTON = 0;            // button of the last release
    float XMID = 0.0f, YMID = 0.0f;  // middle of press and release, plot units
    float YDRAGSTART = 0.0f;      // time-depth under the press (first time-depth axes)
    float YDRAGLAST = 0.0f;       // time-depth of the last segment-shift step
    float XTOL = 0.025f;          // the fault-line tolerance of the current move
    int hover_window = -2;        // the window whose move test set the hover values
    int hover_display = 0;        // the display mode of that test
    int IPOINTHIT = 0;            // point of IPAIRHIT under the cursor; 0 a velocity piece
    int IVELHIT = 0;              // velocity piece of IPAIRHIT under the cursor
    int ILAYERHIT = 0;            // column of IFLATHIT; layer of a composite point (mode 5)
    int IDDPOS = 0;               // position of the composite point under the cursor (mode 5)
    int IFAULTHIT = 0;            // fault line under the cursor
    int IVELEND = 0;              // end of the pair window's "Vel: " line under the cursor
    int IPAIRSHOTHIT = 0;         // pair window: shot (or analysis curve) under the cursor
    int IGEOHIT = 0;              // pair and portion windows: its point
    bool LPAIRPTHIT = false;      // a travel-time point of the pair is under the cursor
    bool LANALPTHIT = false;      // a point of the pair's analysis graphs is under the cursor
    int ISHOTHIT = 0;             // portion window: shot under the cursor
    int IXYCURVEHIT = 0, IXYPOINTHIT = 0;  // X-Y window: curve and point under the cursor
    float trace_distance = 1.0e30f;  // shot-record window: the pointer's distance to its trace
    bool LDEPTHGRAB = false;      // a composite point is grabbed
    bool LDEPTHDRAG = false;      // its rubber line is on the screen
    int IDDGRAB = 0, ILAYERGRAB = 0;  // the grabbed composite point
    int KXPREV = 0, KYPREV = 0, KXNEXT = 0, KYNEXT = 0;  // stationary ends of its rubber line
    int IYFAULTBOT = 0, IYFAULTTOP = 0;  // window y of the fault rubber line's ends
    int KXBOX = 0, KYBOX = 0;     // moving corner of the zoom box
    bool dd_last_hit = false;     // the last composite-point test hit
    bool td_last_hit = false;     // the last segment test hit
    int MOUSEX = 0;            // the pointer of the last key or move, window units
    int MOUSEY = 0;
};

// The program's record.
GrmState& grm_state();
// Every value back to its start (arrays released).
void reset_grm_state();

}  // namespace tv
