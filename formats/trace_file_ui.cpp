#include "formats/trace_file_ui.h"

#include <cmath>
#include <utility>

#include "kit/kit.h"
#include "library/kit_calls.h"
#include "library/message_box.h"

namespace tv {
namespace {

// The trace-file progress dialog: its resource, file-name field, bar.
constexpr int kProgressDialog = 127;
constexpr int kProgressFile = 1020;
constexpr int kProgressBar = 1021;
constexpr int kArrow = 0;
constexpr int kBusy = 1;

// Whether the progress dialog was loaded by the last show (its resource may
// be missing from the program, and then nothing else is touched).
bool progress_loaded = false;

void show_progress(std::string_view file_name) {
    progress_loaded = load_panel(kProgressDialog);
    if (!progress_loaded) return;
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    WDialogPutString(kProgressFile, file_name);
}

void set_progress(int percent) {
    if (!progress_loaded) return;
    WDialogSelect(kProgressDialog);
    WDialogPutProgressBar(kProgressBar, percent);
}

void hide_progress() {
    if (!progress_loaded) return;
    WDialogSelect(kProgressDialog);
    WDialogHide();
    progress_loaded = false;
}

TraceFileUi default_ui() {
    TraceFileUi ui;
    ui.message = [](std::string_view text) { WINMSG(text); };
    ui.warning = [](std::string_view text) { WINWRN(text); };
    ui.cancel_poll = [](int reset) { return LKILL(reset); };
    ui.progress_show = show_progress;
    ui.progress_set = set_progress;
    ui.progress_hide = hide_progress;
    ui.busy_pointer = [](bool busy) { WCursorShape(busy ? kBusy : kArrow); };
    return ui;
}

}  // namespace

TraceFileUi silent_trace_file_ui() {
    TraceFileUi ui;
    ui.message = [](std::string_view) {};
    ui.warning = [](std::string_view) {};
    ui.cancel_poll = [](int) { return false; };
    ui.progress_show = [](std::string_view) {};
    ui.progress_set = [](int) {};
    ui.progress_hide = [] {};
    ui.busy_pointer = [](bool) {};
    return ui;
}

namespace {

TraceFileUi& installed() {
    static TraceFileUi ui = default_ui();
    return ui;
}

template <class F>
void take(F& into, F& from) {
    if (from) into = std::move(from);
}

}  // namespace

void set_trace_file_ui(TraceFileUi ui) {
    TraceFileUi& to = installed();
    take(to.message, ui.message);
    take(to.warning, ui.warning);
    take(to.cancel_poll, ui.cancel_poll);
    take(to.progress_show, ui.progress_show);
    take(to.progress_set, ui.progress_set);
    take(to.progress_hide, ui.progress_hide);
    take(to.busy_pointer, ui.busy_pointer);
}

void reset_trace_file_ui() {
    installed() = default_ui();
}

void trace_file_message(std::string_view text) {
    installed().message(text);
}
void trace_file_warning(std::string_view text) {
    installed().warning(text);
}
bool trace_file_cancel_poll(int reset) {
    return installed().cancel_poll(reset);
}
void trace_file_progress_show(std::string_view file_name) {
    installed().progress_show(file_name);
}
void trace_file_progress_set(int percent) {
    installed().progress_set(percent);
}
void trace_file_progress_hide() {
    installed().progress_hide();
}
void trace_file_busy_pointer(bool busy) {
    installed().busy_pointer(busy);
}

namespace {
// The file of the TraceFileBeingRead in force, null outside a read.
const std::string* file_being_read = nullptr;
constexpr std::string_view kLineBreak = "\r\n";
}  // namespace

TraceFileBeingRead::TraceFileBeingRead(const std::string& path) : outer_(file_being_read) {
    file_being_read = &path;
}
TraceFileBeingRead::~TraceFileBeingRead() { file_being_read = outer_; }

std::string naming_file_being_read(std::string_view text) {
    if (file_being_read == nullptr) return std::string(text);
    const std::size_t heading_end = text.find(kLineBreak);
    std::string m(text.substr(0, heading_end));
    m.append(kLineBreak).append(kLineBreak).append(*file_being_read);
    if (heading_end == std::string_view::npos) return m;
    std::string_view rest = text.substr(heading_end + kLineBreak.size());
    if (rest.starts_with(kLineBreak)) rest.remove_prefix(kLineBreak.size());
    m.append(kLineBreak).append(kLineBreak).append(rest);
    return m;
}
void trace_file_message_of_read(std::string_view text) { trace_file_message(naming_file_being_read(text)); }
void trace_file_warning_of_read(std::string_view text) { trace_file_warning(naming_file_being_read(text)); }

TraceFileProgress::TraceFileProgress(bool show, std::string_view file_name) : shown_(show) {
    if (!shown_) return;
    trace_file_progress_show(file_name);
    trace_file_cancel_poll(1);
}

TraceFileProgress::~TraceFileProgress() {
    if (!shown_) return;
    trace_file_progress_hide();
    trace_file_cancel_poll(1);
}

void TraceFileProgress::set(int i, int n) {
    if (!shown_ || n < 1) return;
    const float percent = 100.0f * static_cast<float>(i) / static_cast<float>(n);
    trace_file_progress_set(static_cast<int>(std::lround(percent)));
}

}  // namespace tv
