#pragma once
// What the trace-file readers and writers of formats/ need of the user
// interface: the information and warning boxes, the cancel poll, the trace
// file progress dialog (dialog 127 "Trace File Input/Output progress": the
// file name in field 1020, the bar 1021, Cancel button 2) and the busy mouse
// pointer. The routines call these hooks, never the boxes or the kit
// directly, so that tests and tools put their own in place with
// tv::set_trace_file_ui.
//
// The hooks the program runs with: the library's WINMSG, WINWRN and LKILL,
// the kit's dialog 127 shown semi-modeless at the default position (nothing
// is shown while the program holds no such dialog resource) and the kit's
// busy and arrow pointers.

#include <functional>
#include <string>
#include <string_view>

namespace tv {

struct TraceFileUi {
    // Modal information box ("Kestrane Library Message"), returns when closed.
    std::function<void(std::string_view text)> message;
    // The same as a warning box.
    std::function<void(std::string_view text)> warning;
    // The cancel poll: with a non-zero argument forgets a remembered cancel
    // and returns false; with 0 returns true once the progress dialog's Cancel
    // has been pressed, until the next reset.
    std::function<bool(int reset)> cancel_poll;
    // Shows the progress dialog semi-modeless at the default position with the
    // file name in its text field and the bar at 0.
    std::function<void(std::string_view file_name)> progress_show;
    // Sets the bar to percent (0..100).
    std::function<void(int percent)> progress_set;
    // Hides the progress dialog.
    std::function<void()> progress_hide;
    // The busy (true) or normal (false) mouse pointer.
    std::function<void(bool busy)> busy_pointer;
};

// Hooks that show nothing and never cancel (for tools that run without a
// display: benchmarks, fuzzing).
TraceFileUi silent_trace_file_ui();

// Installs the hooks; an empty member keeps its default.
void set_trace_file_ui(TraceFileUi ui);
// Puts every hook back to its default (for tests).
void reset_trace_file_ui();

// The installed hooks, each always callable.
void trace_file_message(std::string_view text);
void trace_file_warning(std::string_view text);
bool trace_file_cancel_poll(int reset);
void trace_file_progress_show(std::string_view file_name);
void trace_file_progress_set(int percent);
void trace_file_progress_hide();
void trace_file_busy_pointer(bool busy);

// For the length of one read of a file by a reader: the messages and
// warnings the reader gives through trace_file_message_of_read and
// trace_file_warning_of_read name that file. Create Spread reads several
// files in turn, and the same text of two files must say which file each
// box is about.
class TraceFileBeingRead {
  public:
    explicit TraceFileBeingRead(const std::string& path);
    ~TraceFileBeingRead();
    TraceFileBeingRead(const TraceFileBeingRead&) = delete;
    TraceFileBeingRead& operator=(const TraceFileBeingRead&) = delete;

  private:
    const std::string* outer_;
};

// The text naming the file being read: its heading (the text's first line),
// a blank line and the file, then the rest of the text after another blank
// line (one that follows the heading is that same blank line); the text as
// it stands while no file is being read.
std::string naming_file_being_read(std::string_view text);
void trace_file_message_of_read(std::string_view text);
void trace_file_warning_of_read(std::string_view text);

// The progress dialog of one read or write, shown for its lifetime when
// `show` is true: the constructor shows it and resets the cancel poll, set()
// moves the bar, and the destructor hides it and resets the cancel poll on
// every way out of the routine.
class TraceFileProgress {
  public:
    TraceFileProgress(bool show, std::string_view file_name);
    ~TraceFileProgress();
    TraceFileProgress(const TraceFileProgress&) = delete;
    TraceFileProgress& operator=(const TraceFileProgress&) = delete;
    bool shown() const { return shown_; }
    // The bar at NINT(100 i / n), computed in REAL arithmetic; nothing when
    // the dialog is not shown.
    void set(int i, int n);

  private:
    bool shown_;
};

}  // namespace tv
