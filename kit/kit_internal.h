#pragma once
// Shared between the kit's own source files; not part of the public surface.
// Free of Qt headers (QImage is only declared), so the graphics, dialog and
// harness code of the kit can all build on it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "kit/testing.h"

class QImage;

namespace tv::kit {

// Records a failing kit call: its error code and routine name (the reason
// for InfoError(2) becomes FILE_REASON_NONE).
void record_error(int code, std::string_view routine);
// Records a file call that the system refused with errno `error`:
// KIT_ERR_FILE, the routine's name and the reason the error number gives.
void record_file_error(std::string_view routine, int error);
// Records KIT_ERR_FILE, the routine's name and a FILE_REASON_ value.
void record_file_reason(std::string_view routine, int reason);
// The error state as it stands, to be put back after work done on behalf of
// other calls (the drawing held back by IGrDeferredDrawing, run at the entry
// of the next call): what that work records is not the entered call's error.
struct ErrorState {
    int code = KIT_ERR_NONE;
    int reason = FILE_REASON_NONE;
    std::string routine;
};
ErrorState error_state();
void restore_error_state(const ErrorState& state);

// A file or folder name as callers pass it: leading blanks dropped, and at
// its end blanks and control characters (a tab or a line end typed after the
// name), so that the check whether a file exists and the write that follows
// name the same file. "" for a blank name and for one holding a NUL byte,
// which no file name can contain.
std::string file_name_arg(std::string_view name);

// ---------------------------------------------------------------- safe saves
// A file IOsTempFile made, as its handle held it: the descriptor of the
// exclusive create, the file's device and inode, its name.
struct TempFile {
    int fd = -1;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string name;
};
// Gives the descriptor of a file IOsTempFile just made a byte-level handle
// for its writes; -1 when none is left (the descriptor is still the caller's).
int adopt_temp_file(const TempFile& file);
// Takes a handle adopt_temp_file gave out of the table: its descriptor (still
// open, now the caller's) and what it knew of the file. False for any other
// handle.
bool release_temp_file(int handle, TempFile& file);
// The descriptor under a handle IOsTempFile gave; -1 for any other handle.
int temp_file_descriptor(int handle);
// IOsTempFileReplace for the kit's own writers: true when target now holds
// what was written; false with KIT_ERR_FILE recorded otherwise.
bool replace_with_temp_file(int handle, std::string_view target);
// IOsTempFileDiscard for the kit's own writers.
void discard_temp_file(int handle);

// ---------------------------------------------------------------- messages
// Queues a message as the window system would: a type switched off is dropped.
void post_message(int type, const WinMessage& msg);
bool message_enabled(int type);
// Milliseconds on the message clock (monotonic, shared by every message).
int message_clock();
// Fills msg.gx, msg.gy from the window's graphics units when a message is
// taken; the graphics code installs it (unset: both stay 0).
void set_graphics_position_hook(std::function<void(int win, int x, int y, float& gx, float& gy)> hook);

// ---------------------------------------------------------------- window units
// Window units of a pixel's centre on an axis of `size` pixels:
// NINT(10000 * (pixel + 0.5) / size); unclamped outside 0..size-1.
int units_from_pixel(int pixel, int size);
// The pixel whose centre lies nearest to window units `units`.
int pixel_from_units(int units, int size);
// The margin beside a page frame, as a fraction of the frame's width (half a
// unit of the plots' 10-unit page): it shows what a plot draws beyond the
// right edge of its page, the right-hand axis numbers and their caption.
constexpr double kFrameMargin = 1.0 / 20.0;
// The page frame of a drawing area `width` pixels wide: window units 0..10000
// across, and the graphics units of the window, span its first
// frame_width(width) pixels; the rest, on the right, is the margin. A printed
// page has the same margin where its drawing reaches beyond its frame
// (page_margin in graphics_internal.h).
int frame_width(int width);

// ---------------------------------------------------------------- surfaces
// Runs the routine registered with IGrDeferredDrawing (not while it runs
// already): every entry that draws, reads or changes what drawing acts on
// calls this first.
void flush_deferred_drawing();
// The current window (what WindowSelect made current; it may have closed).
int current_window();
bool window_is_open(int number);
// The backing image (Format_RGB32, drawing-area size) of an open window, or
// nullptr. Drawing goes straight into it; then request_repaint.
QImage* window_image(int number);
// Schedules the window's screen refresh from its image; it happens at the
// next event processing (every WMessage, WMessagePeek, flush_screen).
void request_repaint(int number);
// Processes pending repaints now, at most about 20 times a second (progress
// bars and busy cursors during calculations that do not wait for messages).
void flush_screen();
// Called with the window number just before a window's image is replaced
// (resize), cleared by WindowClear or destroyed (close). Drawing code that
// keeps a painter open on the image must end it there.
void add_surface_listener(std::function<void(int number)> before_change);
// WindowClear asks this first; when it returns true the clear was handled
// elsewhere (a hardcopy page open) and the window is left alone.
void set_window_clear_hook(std::function<bool(int rgb)> hook);
// Called by WindowClose after every window has closed (dialogs unload,
// hardcopies end, per-run state resets).
void add_close_listener(std::function<void()> on_close);

// The result of the last common dialog (message box, file or folder
// selection, hardcopy options): 1 OK, Yes or Retry; 0 Cancel or Ignore; 2 No
// or Abort; -1 not shown. WInfoDialog(4) reports it.
void set_common_dialog_result(int result);
int common_dialog_result();

// ---------------------------------------------------------------- status bar
// A status-bar text cut to what its part can show: the longest start of
// `text` (UTF-8) that `fits` with an ellipsis after it, the start's trailing
// blanks dropped. The cut falls neither inside a character nor inside a
// number, so a number shows whole or not at all: "Time (ms):   567.27" too
// long for its part gives "Time (ms):…", never "Time (ms):   56…". The
// ellipsis alone when no start fits.
std::string cut_status_text(std::string_view text, const std::function<bool(std::string_view)>& fits);

// ---------------------------------------------------------------- harness
// True while tests drive the kit through kit/testing.h.
bool harness_active();
void log_status(int window, int part, std::string_view text);
void log_cursor(int code);
void log_progress(int dialog, int field, int value);
// Under the harness, a modal dialog, message box or file dialog takes its
// answer here instead of waiting for the user. Returns false when the
// harness is not active. With the harness active and no answer queued the
// test stops with a message naming the request.
bool scripted_answer(const tv::testing::ModalRequest& request, tv::testing::ModalAnswer& answer);
// The drawing journal of a window: drawing code asks whether it records and
// appends each primitive it draws.
bool journal_active(int window);
void journal(int window, const tv::testing::DrawPrimitive& primitive);
// Called by tv::testing::start() after the kit has been reset: parts of the
// kit clear the harness logs they keep.
void add_harness_reset_listener(std::function<void()> on_start);
// Whether a test has hidden this dialog or menu resource
// (tv::testing::hide_dialog_resource, hide_menu_resource).
bool dialog_hidden(int resource);
bool menu_hidden(int menu);

}  // namespace tv::kit
