// The shot window's table of dialogs and shell services.

#include "shotwindow/shot_window_dialogs.h"

#include <utility>

#include "library/message_box.h"
#include "shotwindow/message_sink.h"

namespace tv {

namespace {
ShotWindowDialogs& table() {
    static ShotWindowDialogs dialogs;
    return dialogs;
}
class WinmsgSink : public MessageSink {
public:
    void message(std::string_view text) override { WINMSG(text); }
};
}  // namespace

MessageSink& winmsg_sink() {
    static WinmsgSink sink;
    return sink;
}

ShotWindowDialogs& shot_window_dialogs() { return table(); }
void set_shot_window_dialogs(ShotWindowDialogs dialogs) { table() = std::move(dialogs); }

void shot_trace_plot_dialog(TRPARMS& parms, int& status, float record_max) {
    status = -1;
    if (table().trace_plot) table().trace_plot(parms, status, record_max);
}

void shot_header_dialog(SHOTREC& record, bool interval_editable, int& navigation, int position,
                        int& status) {
    status = -1;
    if (table().header_edit) table().header_edit(record, interval_editable, navigation, position, status);
}

void shot_remove_dialog(int& first, int& last, int& number, int& increment, int& status) {
    status = -1;
    if (table().remove_range) table().remove_range(first, last, number, increment, status);
}

void shot_real_dialog(std::string_view prompt, float& value, int& status) {
    status = -1;
    if (table().real_number) table().real_number(prompt, value, status);
}

void shot_integer_dialog(std::string_view prompt, int& value, int& status) {
    status = -1;
    if (table().integer_number) table().integer_number(prompt, value, status);
}

void shot_colour_dialog(int& status) {
    status = -1;
    if (table().colours) table().colours(status);
}

void shot_seg2_output_dialog(int& format, bool& msb_first, int& status) {
    status = -1;
    if (table().seg2_output) table().seg2_output(format, msb_first, status);
}

void shot_ascii_output_dialog(int& status) {
    status = -1;
    if (table().ascii_output) table().ascii_output(status);
}

void shot_redraw_main_window() {
    if (table().redraw_main_window) table().redraw_main_window();
}

void shot_mark_project_changed() {
    if (table().mark_project_changed) table().mark_project_changed();
}

bool shot_main_assign_mode() { return table().assign_mode ? table().assign_mode() : false; }

void shot_pick_parameters_dialog(PICKPARMS& parms, int& method, int& status) {
    method = 0;
    status = -1;
    if (table().pick_parameters)
        table().pick_parameters(parms.simple, parms.hatherly, parms.box, parms.wavelet, method,
                                status);
}

void shot_guided_pick_dialog(float trace_length, int& status) {
    status = -1;
    if (table().guided_pick) table().guided_pick(trace_length, status);
}

}  // namespace tv
