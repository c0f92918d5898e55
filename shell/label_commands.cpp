// The label and arrow commands of the main window's pop-ups. They read the
// context the right click left in the loop state: the pointer position, the
// label under the pointer, the velocity there and the clicked graph's axes.

#include <cmath>
#include <string>

#include "dialogs/simple_dialogs.h"
#include "grm/section_readout.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "library/stored_values.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/labels.h"
#include "shell/main_mouse.h"
#include "shell/redisplay.h"

namespace tv {

namespace {

constexpr std::string_view kLabelTextPrompt = "Label Text:";
constexpr std::string_view kOutsideLayer = "Must be inside layer to label velocity";
constexpr std::string_view kVelocityLabelText = "Cannot edit text in velocity labels";
constexpr std::string_view kDeleteAllLabels = "Delete all labels - are you sure?";

constexpr int kTravelTimeGraph = 1;
// These kinds go into IPARAM. The velocity kind must stay equal to the 1 that MANVLABEL stores;
// MANDLABL stores 2, which edit_label treats like plain text.
constexpr int kTextLabel = 0;
constexpr int kVelocityLabel = 1;

void redraw_if_loaded() {
    WindowSelect(0);
    if (loop_state.LLOADED) redisplay();
}

// The selected label as an index into the list's arrays, or -1.
int selected_index() {
    // popup_label counts from 1 and 0 means none. It is checked against the present count because
    // the list may have shrunk since the number was stored.
    const int n = loop_state.popup_label;
    if (n < 1 || n > label_list.NLABELS) return -1;
    return n - 1;
}

// A velocity label on a section shows the section's value at its arrow point.
void refresh_velocity_text(int index) {
    // Displays below 4 have no section to read a velocity from, so the text stays as it was.
    if (label_list.IPARAM[static_cast<std::size_t>(index)] != kVelocityLabel) return;
    if (display_flags.IModelDisplay < 4) return;
    section_velocity_text(index + 1);
}

// Builds the label in the first unused entry, at index NLABELS, and raises the count only after
// the text is confirmed. Until then no loop over the list can see the entry, so every early return
// leaves the labels unchanged.
void new_label() {
    LABELLIST& l = label_list;
    if (l.NLABELS >= MAXLABELS) {
        WINMSG(kTooManyLabels);
        return;
    }
    const float px = page_x_of_window(loop_state.popup_x);
    const float py = page_y_of_window(loop_state.popup_y);
    int graph = 0;
    AXISREC axes{};
    float x = XOFPL(px, TTAXES);
    float y = YOFPL(py, TTAXES);
    // The travel-time graph is tried first, then the model graph on display. The click has to be
    // converted again for the second, since each graph has its own axes. A click outside both
    // makes no label.
    if (LINGRAPH(x, y, TTAXES)) {
        graph = kTravelTimeGraph;
        axes = TTAXES;
    } else {
        const AXISREC* model_axes = graph_axes(display_flags.IModelDisplay);
        if (model_axes == nullptr) return;
        x = XOFPL(px, *model_axes);
        y = YOFPL(py, *model_axes);
        if (!LINGRAPH(x, y, *model_axes)) return;
        graph = display_flags.IModelDisplay;
        axes = *model_axes;
    }
    loop_state.popup_axes = axes;
    const auto i = static_cast<std::size_t>(l.NLABELS);
    l.IWINDOW[i] = graph;
    l.IPARAM[i] = kTextLabel;
    // The starting size is one x step wide and a fifth of a y step high. Steps may be negative,
    // hence the magnitudes: steps of 10 and -2 give a box of 10 by 0.4.
    l.WDLAB[i] = std::fabs(axes.XSTEP);
    l.HILAB[i] = 0.2f * std::fabs(axes.YSTEP);
    l.XCLAB[i] = l.XARRO[i] = x;
    l.YCLAB[i] = l.YARRO[i] = y;
    // Every older label of the graph that has a size passes it on, newest
    // first, so the oldest of them decides.
    for (std::size_t k = i; k-- > 0;) {
        if (l.IWINDOW[k] != graph) continue;
        if (l.HILAB[k] != 0.0f || l.WDLAB[k] > 0.0f) {
            l.WDLAB[i] = l.WDLAB[k];
            l.HILAB[i] = l.HILAB[k];
        }
    }
    std::string text;
    int status = 0;
    GETSTRINGDLG(kLabelTextPrompt, text, LABELCHARS, status);
    if (status != 0) return;  // the entry was never counted: the list is as it was
    l.CMODL[i] = text;
    l.NLABELS += 1;
    display_flags.LVLabels = true;
    redraw_if_loaded();
    mark_project_changed();
}

void label_velocity() {
    if (loop_state.popup_velocity > 0.0f) {
        // MANVLABEL returns nothing and refuses a full list, so a grown count is the sign that a
        // label was made.
        const int before = label_list.NLABELS;
        MANVLABEL(display_flags.IModelDisplay, loop_state.popup_velocity, loop_state.popup_x,
                  loop_state.popup_y, loop_state.popup_axes, pick_file.UNITS);
        if (label_list.NLABELS > before) mark_project_changed();
    } else {
        WINMSG(kOutsideLayer);
    }
    display_flags.LVLabels = true;
    redraw_if_loaded();
}

void edit_label() {
    const int i = selected_index();
    if (i < 0) return;
    const auto k = static_cast<std::size_t>(i);
    if (label_list.IPARAM[k] == kVelocityLabel) {
        WINMSG(kVelocityLabelText);
        return;
    }
    // Taken before the dialog, because the dialog is handed the label's own text to write into.
    const StoredValues before(label_list.CMODL[k]);
    int status = 0;
    GETSTRINGDLG(kLabelTextPrompt, label_list.CMODL[k], LABELCHARS, status);
    redraw_if_loaded();
    // Cancel, and OK with the text as it was, change nothing.
    if (before.changed()) mark_project_changed();
}

void delete_labels() {
    int status = 0;
    PROCEEDDLG(kDeleteAllLabels, status);
    if (status != 0) return;
    // Only the count is reset; the arrays keep their old contents. With an already empty list the
    // count does not change and the project is not marked.
    const StoredValues before(label_list.NLABELS);
    label_list.NLABELS = 0;
    if (before.changed()) mark_project_changed();
    WindowSelect(0);
    redisplay();
}

void set_arrow(bool add) {
    const int i = selected_index();
    if (i >= 0) {
        const auto k = static_cast<std::size_t>(i);
        LABELLIST& l = label_list;
        if (add) {
            // The arrow starts a quarter width outside the left edge, level with the lower y edge.
            // Centre (10, 5) and size 4 by 2 put it at (7, 4), the left edge being at 8. Removing
            // an arrow puts its point back on the centre, which label_has_arrow reads as none.
            l.XARRO[k] = l.XCLAB[k] - 0.75f * l.WDLAB[k];
            l.YARRO[k] = l.YCLAB[k] - 0.5f * l.HILAB[k];
        } else {
            l.XARRO[k] = l.XCLAB[k];
            l.YARRO[k] = l.YCLAB[k];
        }
        // Has to follow the move, as the velocity is read at the new arrow point.
        refresh_velocity_text(i);
        redraw_if_loaded();
    }
    mark_project_changed();
}

}  // namespace

// The result points at the live axes, not a copy, so it follows later changes to them. Callers
// must test for null, which 0 and 2 also give.
const AXISREC* graph_axes(int graph) {
    switch (graph) {
        case 1: return &TTAXES;
        case 3: return &BDAXES;
        case 4: return &TDAXES[0];
        case 5: return &DAXES;
        case 6: return &EAXES;
        default: return nullptr;
    }
}

void section_velocity_text(int label) {
    if (label < 1 || label > label_list.NLABELS) return;
    const auto k = static_cast<std::size_t>(label - 1);
    int layer = 0;
    float velocity = 0.0f;
    // The text is written straight into the label. Displays 4, 5 and 6 are passed as sections 1, 2
    // and 3; the layer and velocity returned are not used here.
    TDEVELOCITY(label_list.XARRO[k], label_list.YARRO[k], label_list.CMODL[k], layer_model, dd_section, layer,
                velocity, pick_file.UNITS, display_flags.IModelDisplay - 3);
}

void handle_label_command(int id, const GUIMESSAGE& /*msg*/) {
    switch (id) {
        case kCmdNewLabel:
            new_label();
            return;
        case kCmdLabelVelocity:
            label_velocity();
            return;
        case kCmdEditLabel:
            edit_label();
            return;
        case kCmdDeleteLabel: {
            // DELETELABEL zeroes the variable it is given, so it gets a local one. popup_label is
            // cleared as well, because after the shift the old number would name the next label.
            int label = loop_state.popup_label;
            if (label < 1 || label > label_list.NLABELS) return;
            DELETELABEL(label);
            loop_state.popup_label = 0;
            redraw_if_loaded();
            mark_project_changed();
            return;
        }
        case kCmdDeleteLabels:
            delete_labels();
            return;
        case kCmdAddArrow:
            set_arrow(true);
            return;
        case kCmdDeleteArrow:
            set_arrow(false);
            return;
        default: return;
    }
}

}  // namespace tv
