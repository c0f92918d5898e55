/*
 * Serves the View commands of the GRM window by changing shared state and then redrawing from it.
 * A view command is turned into a mode 1..6 by its place in kViewItems, and that mode is kept in
 * GRMDISPLAY, which redraw reads; the mode must therefore be stored before the redraw. The
 * switches flip a flag in display_flags, refresh the menu states and redraw. Modes 4 to 6 need a
 * composite section, so display_switch has one made first when LPRESENT is false.
 */
#include "grm/grm_view_commands.h"

#include <array>

#include "grm/composite_section.h"
#include "grm/grm_redraw.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/section_axes.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"
#include "storage/records/grm_section.h"

namespace {

// The view items in the order of the display modes 1..6.
constexpr std::array<int, 6> kViewItems = {
    tv::kCmdGrmTimeDepth,          tv::kCmdGrmDepth,          tv::kCmdGrmElevation,
    tv::kCmdGrmTimeDepthComposite, tv::kCmdGrmDepthComposite, tv::kCmdGrmElevationComposite};
// Must stay the one-based place of kCmdGrmDepthComposite in kViewItems, since check_view compares
// it with index + 1.
constexpr int kDepthCompositeMode = 5;

void select_grm_window() { WindowSelect(tv::grm_state().GRMWINDOW); }

void menu_states() {
    const tv::GrmServices& sv = tv::grm_services();
    if (sv.SETMENUSTATESGRM) sv.SETMENUSTATESGRM();
    // The menu states may leave another window of the family current.
    select_grm_window();
}

void redraw(tv::GrmRecords& r) {
    REFRESHGRM(tv::grm_state().GRMDISPLAY, *r.pf, *r.results, *r.section, *r.model, *r.tvaxes, *r.tdaxes,
               *r.daxes, *r.eaxes, false);
}

// Checks the item of one display mode and unchecks the other five.
void check_view(int mode) {
    for (std::size_t k = 0; k < kViewItems.size(); ++k)
        WMenuSetState(kViewItems[k], 2, static_cast<int>(k) + 1 == mode ? 1 : 0);
}

// The composite section made for a composite view, then the depth and
// elevation axes scaled to it, 3.0 plot units high.
void make_composite(tv::GrmRecords& r) {
    tv::GrmState& s = tv::grm_state();
    int status = 0;
    AVERAGEGRM(*r.results, r.pf->NLAYERS, *r.section, s.XYOPT, status);
    SCALEDYC(*r.daxes, *r.section);
    SCALEZYC(*r.eaxes, *r.section, *r.model);
    for (AXISREC* a : {r.daxes, r.eaxes}) {
        // The clip height is shared out among the NY divisions: with NY = 4 each is 0.75 long. An
        // axis with NY of zero keeps its YLEN, which avoids a division by zero.
        a->YCLIP2 = 3.0f;
        if (a->NY > 0) a->YLEN = 3.0f / static_cast<float>(a->NY);
    }
    select_grm_window();
}

void display_switch(int id, tv::GrmRecords& r) {
    const int mode = tv::grm_view_mode(id);
    select_grm_window();
    if (mode >= 4 && !r.section->LPRESENT) {
        make_composite(r);
        // LPRESENT, not a returned status, tells whether a section came out. GRMDISPLAY has not
        // been touched yet, so it still names the old view.
        if (!r.section->LPRESENT) {
            // No section was made (cancelled, or refused with its message):
            // the view shown stays and is drawn again.
            check_view(tv::grm_state().GRMDISPLAY);
            redraw(r);
            return;
        }
    }
    // No item has mode 0, so this unchecks all six before the chosen one is checked.
    check_view(0);
    tv::grm_state().GRMDISPLAY = mode;
    WMenuSetState(id, 2, 1);
    redraw(r);
}

// Shifts every axis by its own full width, NX steps of XSTEP: with NX = 10 and XSTEP = 5, a pan
// right adds 50 to XSTART and a pan left takes 50 off. Both time-depth axes move too, so the views
// not on display stay in step.
void pan(tv::GrmRecords& r, float direction) {
    for (AXISREC* a : {&(*r.tdaxes)[0], &(*r.tdaxes)[1], r.tvaxes, r.eaxes, r.daxes})
        a->XSTART += direction * static_cast<float>(a->NX) * a->XSTEP;
    redraw(r);
}

void toggle_and_redraw(bool& flag, tv::GrmRecords& r) {
    flag = !flag;
    select_grm_window();
    menu_states();
    redraw(r);
}

}  // namespace

namespace tv {

int grm_view_mode(int id) {
    for (std::size_t k = 0; k < kViewItems.size(); ++k)
        if (kViewItems[k] == id) return static_cast<int>(k) + 1;
    return 0;
}

bool is_grm_view_command(int id) {
    switch (id) {
        case kCmdDrawArcs:
        case kCmdErrorBars:
        case kCmdColorFillVelocity:
        case kCmdColorCodeLayers:
        case kCmdAutoscaleVelocityColors:
        case kCmdPanLeft:
        case kCmdPanRight:
        case kCmdSplitWindow:
            return true;
        default: return grm_view_mode(id) != 0;
    }
}

void grm_view_command(int id, GrmRecords& r) {
    DISPLAYFLAGS& f = display_flags;
    if (grm_view_mode(id) != 0) {
        display_switch(id, r);
    } else if (id == kCmdDrawArcs) {
        f.LARCS = !f.LARCS;
        select_grm_window();
        menu_states();
        // Arcs bring up the depth composite view, whichever view was shown. Without a composite
        // section only the flag and the menu states change, and nothing is redrawn.
        if (r.section->LPRESENT) {
            grm_state().GRMDISPLAY = kDepthCompositeMode;
            check_view(kDepthCompositeMode);
            redraw(r);
        }
    } else if (id == kCmdErrorBars) {
        toggle_and_redraw(f.LEBars, r);
    } else if (id == kCmdColorFillVelocity) {
        toggle_and_redraw(f.LCFill, r);
    } else if (id == kCmdColorCodeLayers) {
        toggle_and_redraw(f.LAYERS, r);
    } else if (id == kCmdAutoscaleVelocityColors) {
        SCALEVELCOLORS(*r.model, *r.section);
        redraw(r);
    } else if (id == kCmdPanLeft || id == kCmdPanRight) {
        pan(r, id == kCmdPanLeft ? -1.0f : 1.0f);
    } else if (id == kCmdSplitWindow) {
        f.LSplitWindow = !f.LSplitWindow;
        const GrmServices& sv = grm_services();
        // The flag is already flipped here, so false means the split was just switched off and an
        // open split window has to go.
        if (!f.LSplitWindow && child_windows.IWINSPLIT > 0 && sv.CLOSEWINDOWSPLIT) {
            sv.CLOSEWINDOWSPLIT();
            child_windows.IWINSPLIT = 0;
        }
        select_grm_window();
        menu_states();
        redraw(r);
    }
    select_grm_window();
}

}  // namespace tv
