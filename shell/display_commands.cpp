// The display switch, properties, colours, help and about commands, and
// arrival-assignment mode. From the shot window, Properties and Colors act on
// its view.

#include "shell/display_commands.h"

#include <array>
#include <cmath>

#include "dialogs/colour_dialog.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/main_view_dialog.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "model/layer_model.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/menu_states.h"
#include "shell/message_loop.h"
#include "shell/redisplay.h"
#include "shell/window_events.h"

#ifndef TARNOVAL_VERSION
#define TARNOVAL_VERSION "development"
#endif

namespace tv {

namespace {

// Which menu states a switch recomputes.
enum class States { Main, ByMode, Assign };

struct Switch {
    int id;
    bool select;  // the window of the message is made current first
    States states;
    void (*act)();
};

void toggle(bool& flag) { flag = !flag; }

// The colour fill goes on only for a model with a velocity in every layer;
// a refusal names the layer and leaves the switch off.
void switch_colour_fill() {
    if (!display_flags.LCFill) {
        if (const std::string fault = velocity_fault(layer_model); !fault.empty()) {
            WINMSG(fault);
            return;
        }
    }
    toggle(display_flags.LCFill);
}

void set_model_display(int code) {
    // Leaving the mode by another display restores its switches and the main
    // menu, as Close does; otherwise the mode's menu would stay without it.
    if (loop_state.LASSIGN) end_assign_mode();
    display_flags.IModelDisplay = code;
}

const std::array<Switch, 21> kSwitches{{
    {kCmdColorFillVelocity, false, States::Main, switch_colour_fill},
    {kCmdShowStatistics, false, States::Main, [] { toggle(display_flags.LSTATS); }},
    {kCmdDrawRays, false, States::Main, [] { toggle(display_flags.LRAYS); }},
    {kCmdLabels, false, States::Main, [] { toggle(display_flags.LVLabels); }},
    {kCmdErrorBars, true, States::Main, [] { toggle(display_flags.LEBars); }},
    {kCmdDrawBoreholes, true, States::Main, [] { toggle(display_flags.BOREH); }},
    {kCmdDrawArcs, true, States::Main,
     [] {
         toggle(display_flags.LARCS);
         if (dd_section.LPRESENT && display_flags.IModelDisplay != 5 && display_flags.IModelDisplay != 6)
             display_flags.IModelDisplay = 5;
     }},
    {kCmdMaskedShots, false, States::ByMode, [] { toggle(display_flags.LViewMask); }},
    {kCmdColorCodeLayers, false, States::ByMode, [] { toggle(display_flags.LAYERS); }},
    {kCmdSplitWindow, false, States::ByMode,
     [] {
         toggle(display_flags.LSplitWindow);
         if (!display_flags.LSplitWindow && window_open(child_windows.IWINSPLIT))
             CLOSEWINDOWSPLIT();
     }},
    {kCmdNoModelDisplay, false, States::Main,
     [] {
         display_flags.IModelDisplay = 1;
         if (display_flags.IDataDisplay == 1) display_flags.IDataDisplay = 2;
     }},
    {kCmdInvertedModel, false, States::Main, [] { set_model_display(3); }},
    {kCmdGrmInterpretedTimeDepth, false, States::Main, [] { set_model_display(4); }},
    {kCmdGrmInterpretedDepth, false, States::Main, [] { set_model_display(5); }},
    {kCmdGrmInterpretedElevation, false, States::Main, [] { set_model_display(6); }},
    {kCmdLikeDifferences, false, States::Assign, [] { display_flags.IDiffDisplay = 1; }},
    {kCmdOpposingDifferences, false, States::Assign, [] { display_flags.IDiffDisplay = 2; }},
    {kCmdInteriorDifferences, false, States::Assign, [] { display_flags.IDiffDisplay = 3; }},
    {kCmdAllDifferences, false, States::Assign, [] { display_flags.IDiffDisplay = 4; }},
    {kCmdVelocityInsteadOfData, false, States::Main,
     [] {
         // In the mode: left as by Close, the data display back to the
         // value saved on entry.
         if (loop_state.LASSIGN)
             end_assign_mode();
         else
             display_flags.IDataDisplay = 6;
     }},
}};

const Switch* find_switch(int id) {
    for (const Switch& s : kSwitches)
        if (s.id == id) return &s;
    return nullptr;
}

void run_switch(const Switch& s, const GUIMESSAGE& msg) {
    if (s.select) WindowSelect(msg.win);
    s.act();
    switch (s.states) {
        case States::Main: SETMENUSTATES(); break;
        case States::Assign: SETASSIGNMENUSTATES(); break;
        case States::ByMode: menu_states(); break;
    }
    if (s.select) WindowSelect(msg.win);
    redisplay();
}

void assign_arrivals() {
    if (!loop_state.LLOADED || loop_state.LASSIGN) return;
    if (!pick_file.LASSIGNED) {
        WINMSG(kAssignFirstMessage);
        return;
    }
    loop_state.LASSIGN = true;
    loop_state.saved_layers = display_flags.LAYERS;
    loop_state.saved_data_display = display_flags.IDataDisplay;
    display_flags.LAYERS = true;
    display_flags.IDataDisplay = 3;
    WindowSelect(0);
    WMenu(kAssignMenu);
    WMenuToolbar(kAssignToolbar);
    build_difference_axes(DIFFAXES, TTAXES, BDAXES);
    redisplay();
    SETASSIGNMENUSTATES();
}

bool main_or_split(int window) {
    const WindowKind k = window_kind(window);
    return k == WindowKind::Main || k == WindowKind::Split;
}

void colours(const GUIMESSAGE& msg) {
    int status = 0;
    COLORDLG(status);
    if (main_or_split(msg.win) && loop_state.LLOADED) {
        WindowSelect(0);
        redisplay();
    }
}

void help(const GUIMESSAGE& msg) {
    const WindowKind k = window_kind(msg.win);
    const bool main = k == WindowKind::Main || k == WindowKind::Split;
    const bool topic = k == WindowKind::ShotRecord || k == WindowKind::Pick || k == WindowKind::Refraction ||
                       (main && loop_state.LASSIGN);
    if (!main && !topic) return;
    const std::string page = help_page_path();
    const int error = kit_error_of([&] {
        if (topic)
            WHelpFile(page, 0);
        else
            WHelpFile(page);
    });
    if (error == KIT_ERR_FILE) WINMSG(std::string(kHelpMissing) + page);
}

void about() {
    if (!load(kAboutDialog)) return;
    WDialogPutString(kAboutVersionField, std::string("Version ") + TARNOVAL_VERSION);
    WDialogPutString(kAboutNoticeField, kAboutNotice);
    confirmed();
    WDialogSelect(kAboutDialog);
    WDialogUnload();
}

}  // namespace

void build_difference_axes(AXISREC& diff, const AXISREC& ttaxes, const AXISREC& bdaxes) {
    diff = ttaxes;
    diff.YORIG = bdaxes.YORIG;
    diff.LBOTTOM = true;
    const int n = ttaxes.NY > 0 ? ttaxes.NY : 1;
    diff.YSTART = -(ttaxes.YSTART + static_cast<float>(n) * ttaxes.YSTEP) / 2.0f;
    diff.YSTEP = std::fabs(diff.YSTART / static_cast<float>(n)) * 2.0f;
}

void main_view_properties() {
    if (!loop_state.LLOADED) return;
    if (!dd_section.LPRESENT && display_flags.IDataDisplay == 6) display_flags.IDataDisplay = 4;
    const int model = display_flags.IModelDisplay;
    if (model <= 6) {
        AXISREC* s1 = &BDAXES;
        AXISREC* s2 = &DAXES;
        AXISREC* s3 = &EAXES;
        if (model == 4) {
            s1 = &TDAXES[0];
        } else if (model == 5) {
            s1 = &DAXES;
            s2 = &TDAXES[0];
        } else if (model == 6) {
            s1 = &EAXES;
            s3 = &TDAXES[0];
        }
        const bool velocity = display_flags.IDataDisplay == 6;
        AXISREC& d1 = velocity ? TVAXES : TTAXES;
        AXISREC& d2 = velocity ? TTAXES : TVAXES;
        int status = 0;
        VIEWDLGTTTD(pick_file, layer_model, dd_section, averaged_section, *s1, *s2, *s3, d1, d2, BDAXES, TTAXES,
                    TDAXES, td_results, 0, status, [] {
                        WindowSelect(0);
                        redisplay();
                    });
    }
    WindowSelect(0);
    redisplay();
}

std::string help_page_path() {
    std::string program;
    IOsArgument(0, program);
    while (!program.empty() && program.back() == ' ') program.pop_back();
    return program + ".html";
}

void handle_display_command(int id, const GUIMESSAGE& msg) {
    if (from_shot_window() && (id == kCmdProperties || id == kCmdColors)) {
        shot_view_command(shot_records(), id);
        return;
    }
    if (const Switch* s = find_switch(id)) {
        run_switch(*s, msg);
        return;
    }
    switch (id) {
        case kCmdAssignArrivals:
            assign_arrivals();
            break;
        case kCmdProperties:
            if (main_or_split(msg.win)) main_view_properties();
            break;
        case kCmdColors:
            colours(msg);
            break;
        case kCmdHelpContents:
            help(msg);
            break;
        case kCmdAbout:
            about();
            break;
        default: break;
    }
}

}  // namespace tv
