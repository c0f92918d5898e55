// The trace spectrum window and the 2-D transform progress dialog.

#include "shotwindow/spectrum_window.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/kit_calls.h"
#include "library/menu_states.h"
#include "library/message_box.h"
#include "library/message_wait.h"
#include "library/plotter.h"
#include "library/round_limits.h"
#include "library/rubber_band.h"
#include "resources/command_ids.h"
#include "shotwindow/filter_response.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_events.h"
#include "shotwindow/trace_spectrum.h"

namespace tv {

namespace {

constexpr WINDOWGEOM kStartGeometry{342, 369, 326, 289, 1};
constexpr int kHoldMs = 300;
constexpr int kLeastBox = 20;

struct SpectrumWindowState {
    WINDOWGEOM geometry = kStartGeometry;
    int number = 0;
    AXISREC axes{};
    int type_index = 1;
    int held = 0;
    int press_x = 0, press_y = 0, press_time = 0, press_window = 0;
    int end_x = 0, end_y = 0;
    bool box_shown = false;
};

SpectrumWindowState state;

class ProgressDialog final : public TransformProgress {
public:
    void message(std::string_view text) override { WINMSG(text); }
    void open(std::string_view stage) override {
        load_panel(kTransformProgressDialog);
        WDialogPutString(kTransformStageField, stage);
        WDialogPutProgressBar(kTransformBarField, 0);
        WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
        LKILL(1);
    }
    void stage(std::string_view text) override {
        WDialogSelect(kTransformProgressDialog);
        WDialogPutString(kTransformStageField, text);
    }
    void bar(int percent) override {
        WDialogSelect(kTransformProgressDialog);
        WDialogPutProgressBar(kTransformBarField, percent);
    }
    bool cancelled() override { return LKILL(0); }
    void close() override {
        WDialogSelect(kTransformProgressDialog);
        WDialogHide();
        LKILL(1);
    }
};

void draw(const std::vector<float>& spectrum, float dt) {
    PLOTSPEC(spectrum.data(), static_cast<int>(spectrum.size()), -dt, state.axes);
}

void new_picture(const std::vector<float>& spectrum, float dt) {
    WindowSelect(state.number);
    PLOTXY(1.0f, 0.0f, 1, state.axes);
    draw(spectrum, dt);
}

void erase_box() {
    if (!state.box_shown) return;
    SET_COL(kRubberColour);
    RUBBERBOX(state.press_x, state.press_y, state.end_x, state.end_y);
    state.box_shown = false;
}

int export_spectrum(const SHOTREC& sr, const std::vector<float>& spectrum) {
    std::string name = spectrum_export_name(sr.SRNAME);
    WSelectFile(kSpectrumExportFilter, FILE_SAVE_ASK, name, kSpectrumExportTitle, state.type_index);
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1) return 1;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return 1;
    return write_spectrum_file(name, spectrum.data(), static_cast<int>(spectrum.size()), sr.DT, winmsg_sink());
}

void print_spectrum(const std::vector<float>& spectrum, float dt) {
    if (WHardcopyOptions() != 1) return;
    WCursorShape(1);
    WindowSelect(state.number);
    PLOTXY(0.0f, 1.0f, 1, state.axes);
    draw(spectrum, dt);
    IGrHardCopy("S");
    IGrInit("P");
    new_picture(spectrum, dt);
    WCursorShape(0);
}

}  // namespace

WINDOWGEOM& spectrum_window_geometry() { return state.geometry; }
int spectrum_window_number() { return state.number; }
const AXISREC& spectrum_window_axes() { return state.axes; }
void reset_spectrum_window() { state = SpectrumWindowState{}; }

TransformProgress& transform_progress_dialog() {
    static ProgressDialog dialog;
    return dialog;
}

}  // namespace tv

void TRACESPECTRUM(const SHOTREC& sr, const TRPARMS& tp, const AXISREC& traxes, int& status) {
    using namespace tv;
    SpectrumWindowState& s = state;
    TraceSpectrum data;
    if (visible_trace_spectrum(sr, tp, traxes, data, winmsg_sink()) != 0) {
        status = -1;
        return;
    }
    const std::vector<float>& spectrum = data.spectrum;
    const float dt = sr.DT;

    // The window.
    std::string name = sr.SRNAME;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    WINDOWGEOM& g = s.geometry;
    int number = -1;
    const std::string title = std::string(kSpectrumWindowTitle) + name;
    WindowOpenChild(number, kSpectrumWindowFlags, g.X, g.Y, g.W, g.H, title, kSpectrumWindowMenu);
    if (number <= 0) {
        status = -1;
        return;
    }
    s.number = number;
    WindowTitle(title);
    WMenuToolbar(0);
    if (g.State != 1 && g.State != 2) g.State = 1;
    WindowSetPlacement(g.W, g.H, g.X, g.Y, g.State);
    SETZOOMSTATE(display_flags.LZOOM);
    SCALE_SPEC(dt, spectrum.data(), static_cast<int>(spectrum.size()), s.axes);
    new_picture(spectrum, dt);
    s.box_shown = false;
    s.held = 0;

    for (;;) {
        int type = 0;
        WinMessage msg;
        next_dialog_message(kSpectrumWindowMenu, type, msg);
        const bool ours = msg.win == s.number;
        bool close = false;
        switch (type) {
            case MSG_MENU:
                if (!ours) break;
                if (s.box_shown) {
                    WindowSelect(s.number);
                    erase_box();
                }
                shot_window.guide_line = false;
                switch (msg.value1) {
                    case tv::kCmdSave: {
                        const int written = export_spectrum(sr, spectrum);
                        if (written != 1) status = written;
                        break;
                    }
                    case tv::kCmdPrint:
                        print_spectrum(spectrum, dt);
                        break;
                    case tv::kCmdZoom:
                        display_flags.LZOOM = !display_flags.LZOOM;
                        WindowSelect(s.number);
                        SETZOOMSTATE(display_flags.LZOOM);
                        break;
                    case tv::kCmdUnzoom:
                        SCALE_SPEC(dt, spectrum.data(), static_cast<int>(spectrum.size()), s.axes);
                        new_picture(spectrum, dt);
                        break;
                    case tv::kCmdClose:
                        close = true;
                        break;
                    default: break;
                }
                break;
            case MSG_MOUSE_DOWN:
                if (!ours) break;
                s.press_time = msg.time;
                s.press_x = msg.x;
                s.press_y = msg.y;
                s.end_x = msg.x;
                s.end_y = msg.y;
                s.held = msg.value1;
                WMessageEnable(MSG_MOUSE_UP, 1);
                WMessageEnable(MSG_MOUSE_MOVE, 1);
                WindowSelect(s.number);
                s.press_window = s.number;
                break;
            case MSG_MOUSE_UP:
                if (!ours) break;
                s.held = 0;
                if (s.box_shown) {
                    WindowSelect(s.number);
                    erase_box();
                    s.end_x = msg.x;
                    s.end_y = msg.y;
                    const bool inside = msg.x >= 0 && msg.x <= 10000 && msg.y >= 0 && msg.y <= 10000;
                    if (inside && s.press_window == s.number && display_flags.LZOOM &&
                        std::abs(s.end_x - s.press_x) >= kLeastBox && std::abs(s.press_y - s.end_y) >= kLeastBox) {
                        ZOOMBOX(s.press_x, s.end_y, s.end_x, s.press_y, s.axes);
                        new_picture(spectrum, dt);
                    }
                }
                break;
            case MSG_MOUSE_MOVE:
                if (!ours || !display_flags.LZOOM || s.held != MOUSE_LEFT || msg.time - s.press_time <= kHoldMs)
                    break;
                WindowSelect(s.number);
                erase_box();
                s.end_x = msg.x;
                s.end_y = msg.y;
                SET_COL(kRubberColour);
                RUBBERBOX(s.press_x, s.press_y, s.end_x, s.end_y);
                s.box_shown = true;
                break;
            case MSG_RESIZE:
            case MSG_EXPOSE:
                if (!ours) break;
                s.box_shown = false;
                shot_window.guide_line = false;
                new_picture(spectrum, dt);
                break;
            case MSG_CLOSE_REQUEST:
                close = ours;
                break;
            default: break;
        }
        if (close) break;
    }
    WindowSelect(s.number);
    store_window_geometry(g);
    WindowCloseChild(s.number);
    s.number = 0;
    s.box_shown = false;
}
