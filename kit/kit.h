#pragma once
// The GUI kit: windows, messages, menus, dialogs, grids, graphics, hardcopy,
// byte files and OS helpers. This header is the kit's whole public surface:
// plain C++ free functions, constants and structs, no Qt type.
//
// Strings come in as std::string_view (trailing blanks trimmed where callers
// pass blank-padded fields) and go out as std::string. Reals are float; file
// sizes and offsets are 64-bit.
//
// Each section below is kept by the part of the kit that implements it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ===== Kit error state, OS helpers, byte-level files (non-GUI) =====

// Kit error codes recorded by failing kit calls (files, dialogs, fields,
// windows). A failing call records its code and its routine's name.
constexpr int KIT_ERR_NONE = 0;
constexpr int KIT_ERR_FILE = 1;          // a file could not be opened, read, written or sought
constexpr int KIT_ERR_NO_WINDOW = 2;     // a window number that is not open
constexpr int KIT_ERR_NO_DIALOG = 3;     // a dialog that is not loaded
constexpr int KIT_ERR_NO_FIELD = 4;      // a field the dialog's resource lacks
constexpr int KIT_ERR_NO_RESOURCE = 5;   // a resource number the program does not hold
constexpr int KIT_ERR_BAD_ARGUMENT = 6;  // an argument out of range

// InfoError(1): the last error code, cleared by the query. Never fails.
// A call that succeeds leaves the code as it was, so a check of one call
// clears it first (tv::kit_error_of in library/kit_calls.h does both).
// InfoError(2): why the last failing call failed, when the system said so
// for a file or folder (one of the FILE_REASON_ values below), cleared by
// the query; FILE_REASON_NONE for every other failure.
int InfoError(int item);

constexpr int FILE_REASON_NONE = 0;           // no reason known
constexpr int FILE_REASON_NO_ACCESS = 1;      // the folder (or file) may not be written
constexpr int FILE_REASON_NO_SPACE = 2;       // the disk, or the user's quota on it, is full
constexpr int FILE_REASON_NAME_TOO_LONG = 3;  // a name longer than the folder or the system allows
constexpr int FILE_REASON_NO_FOLDER = 4;      // a folder on the way does not exist
constexpr int FILE_REASON_NOT_A_FILE = 5;     // the name is a folder, pipe, device or socket
// The name of the routine that recorded the last error ("" when none).
std::string InfoErrorRoutine();

// ----- Operating-system helpers
// Names and paths are UTF-8 bytes; leading and trailing blanks are dropped, so
// blank-padded fields may be passed as they are. Relative names resolve
// against the current folder. Failures (a folder that cannot be made or
// entered, a file that cannot be deleted or renamed) record KIT_ERR_FILE.

// Command-line argument n. Argument 0 is the absolute path of the running
// program (from /proc/self/exe); arguments 1, 2, ... are the words the program
// was started with (from /proc/self/cmdline), so the kit needs no argv. An
// argument that was not given is "".
void IOsArgument(int n, std::string& text);
// The login name of the user running the program, from the password database
// ("" when the user has no entry there). No environment variable is read.
void IOsUserName(std::string& name);
// The home folder of the user running the program, from the password
// database (no environment variable is read); blank when it has none.
void IOsUserHome(std::string& path);
// True when path names an existing folder ("/" included).
bool IOsDirExists(std::string_view path);
// Creates the folder path, and any missing folders above it.
void IOsDirMake(std::string_view path);
// The current folder.
void IOsDirName(std::string& path);
// Makes path the current folder.
void IOsDirChange(std::string_view path);
// Deletes the file name (not a folder).
void IOsDeleteFile(std::string_view name);
// Renames the file old_name to new_name; an existing new_name is replaced.
void IOsRenameFile(std::string_view old_name, std::string_view new_name);
// True when name is an existing file (not a folder).
bool IOsFileExists(std::string_view name);
// The size of the file name in bytes; -1 when there is no such file.
std::int64_t IOsFileSize(std::string_view name);
// The file that name reaches through symbolic links: name itself when it is
// no link, else the last name of its chain of links (a relative link read
// against the folder that holds it), also when that file does not exist yet.
// A chain that loops or is longer than 40 links gives name as it is. A
// writer that renames a new file over a name writes beside this file, so a
// link stays a link and the file it names gets the new contents.
std::string IOsFileTarget(std::string_view name);
// A new, empty file to be written and then put in the place of `target`
// with IOsTempFileReplace (pass the name IOsFileTarget gives, so that the
// rename stays within one folder): it lies in target's folder under a short
// name of its own, "~tv" + 8 hex digits + ".tmp", whatever the length of
// target's name, and is created exclusively (never through a link), so no
// other file and no other program (another copy of this one included) has
// it. handle becomes a byte-level handle for writing it (IFileWrite,
// IFileSeek): the file is written through the descriptor of that create and
// never opened by name again. name becomes its path. handle -1 and name ""
// when none could be made, recording KIT_ERR_FILE with the reason for
// InfoError(2). A target whose own name is longer than its folder allows
// fails too (FILE_REASON_NAME_TOO_LONG): the rename could never succeed.
void IOsTempFile(std::string_view target, std::string& name, int& handle);
// Ends the write of a file IOsTempFile made: closes its handle and renames
// it over target, first giving it the owner, group and permission bits of
// target when there is one (as far as the process may set them). The rename
// happens only while the temporary file's name still names the file the
// handle wrote, a regular file: a link or another file that another program
// put in its place is neither renamed nor removed. Then, or when the close
// or the rename fails, KIT_ERR_FILE is recorded, target is as it was, and the
// temporary file is removed while its name is still that file.
void IOsTempFileReplace(int handle, std::string_view target);
// Closes the handle of a file IOsTempFile made and removes the file while
// its name is still that file; the target is as it was.
void IOsTempFileDiscard(int handle);
// The state of a file by which a change behind the program's back shows:
// which file it is (device and inode: a file written anew and renamed over
// the name is another file), its size and the time of its last change in
// nanoseconds. Links are followed. exists is false when there is no such
// file (or it is a folder); two stamps of missing files are equal.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp IOsFileStamp(std::string_view name);
// The operating system's own settings folder: Linux has none, so this is "".
void IOsSystemDir(std::string& path);

// ----- Byte-level file access
// Files are reached through handles (>= 1) and moved as raw bytes: no byte
// reversal, no terminator, no padding. Positions are 0-based and 64-bit.
// Every failure gives -1 (handle, count or position) and records
// KIT_ERR_FILE (KIT_ERR_BAD_ARGUMENT for a bad mode, origin or count).

constexpr int FILE_READ = 0;        // existing file, read only
constexpr int FILE_CREATE = 1;      // create for writing, emptying an existing file
constexpr int FILE_READWRITE = 2;   // existing file, read and write
constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_CURRENT = 1;

// Opens name (leading and trailing blanks dropped; a blank name fails) in
// mode 0, 1 or 2. handle >= 1 on success, -1 on failure. A file whose
// permission bits grant no write access to anyone counts as read-only: mode 1
// and mode 2 fail on it and leave it untouched, so callers can say the file is
// read-only. Only a regular file opens: a folder, a named pipe (FIFO), a
// device or a socket is refused (FILE_REASON_NOT_A_FILE for InfoError(2))
// at once, never waited on (an open of a pipe waits for its other end, a
// device's reads need not end). Other processes may use the file too.
void IFileOpen(std::string_view name, int& handle, int mode);
// Reads n bytes into buffer at the handle's position. count = bytes moved:
// fewer than n at the end of the file, which is no failure; -1 on failure.
void IFileRead(int handle, void* buffer, int n, int& count);
// As IFileRead; text becomes the count bytes read ("" on failure).
void IFileReadChar(int handle, std::string& text, int n, int& count);
// One buffer of a read into several: `bytes` bytes into `into`.
struct FilePiece {
    void* into;
    std::size_t bytes;
};
// Reads the bytes of the file at the handle's position into the pieces in
// turn, as one run of the file (each piece takes the bytes after the
// previous one's), straight into them past the read-ahead and in as few
// system calls as the system allows. count = bytes moved: fewer than the
// pieces hold at the end of the file, which is no failure; -1 on failure.
void IFileReadPieces(int handle, const FilePiece* pieces, std::size_t n, std::int64_t& count);
// Writes n bytes of buffer at the handle's position. count = n, or -1.
void IFileWrite(int handle, const void* buffer, int n, int& count);
// As IFileWrite with the first n bytes of text; when text is shorter than n,
// blanks make up the rest.
void IFileWriteChar(int handle, std::string_view text, int n, int& count);
// Moves to offset from the start (origin 0) or from the current position
// (origin 1); offset 0 from the current position asks where the handle is.
// position = the new 0-based position, or -1 (the position is then unchanged).
// A position beyond the end is allowed: a write there fills the gap with zeros.
void IFileSeek(int handle, std::int64_t offset, int origin, std::int64_t& position);
// Closes the handle. Returns 0.
int IFileClose(int handle);

// ===== Fortran edit-descriptor formatter and reader (non-GUI) =====

#include <initializer_list>
#include <span>

// Numbers and texts are written into and read from fixed-width fields by
// patterns of Fortran edit descriptors, such as "(F8.1)", "(1PE8.1)",
// "(I5,2F10.2)" or "(5X,A8,2X,A4,5F10.3,A8)". Case and blanks in a pattern do
// not matter; the outer parentheses may be left off. The descriptors:
//   Iw  Iw.m        integer; m = least number of digits (Iw.0 shows 0 as blanks)
//   Fw.d            fixed point with d decimals ("12." when d = 0)
//   F               as F15.7 on output; on input the rest of the record
//   Ew.d  Ew.dEe    exponent form ("0.1235E+04"; e = digits of the exponent)
//   Gw.d  Gw.dEe    general: fixed point while the value, rounded to d
//                   significant digits, lies in 0.1 .. 10**d, else exponent form
//   Lw              logical, T or F, right-justified
//   Aw  A           text; Aw cuts to w characters or pads with blanks on the
//                   right, A takes the whole text (on input the rest of the record)
//   nX              n positions skipped (blanks on output)
//   'text' "text"   literal text (doubled quotes for a quote); skipped on input
//   /               ends the record
//   kP              scale factor for the descriptors that follow: k digits
//                   before the point in E and in G's exponent form ("1PE8.1"
//                   gives " 5.0E-02"); on E and G input without an exponent the
//                   value is divided by 10**k. It does NOT scale F editing
//                   unless the pattern is parsed with FMT_SCALE_F.
//   r(...)  rD      a repeat count before a group or a data descriptor
// Output follows Fortran: right-justified fields; a value that does not fit
// fills its field with asterisks; the zero before the point is dropped when
// only that makes the value fit; ties round half away from zero on the exact
// value (0.125 in F5.2 gives " 0.13"); a negative value that rounds to zero
// keeps its minus ("-0.00"), while negative zero itself shows as zero; NaN and
// infinities show as "NaN", "Inf" or "Infinity". The list ends at the first
// data descriptor without a value left (literals before it are written). When
// values remain at the end of the pattern, a new record starts ("\n") and the
// pattern resumes at its last top-level group, as Fortran's reversion does.
// Input: blanks in a numeric field are ignored and a blank field reads as 0; a
// real without a decimal point has d implied decimals ("1000" in F10.3 reads
// 1.0); an exponent is E or D (either case) and digits, or a sign and digits
// ("1.5+3"). A short record reads as if padded with blanks; records of a
// multi-record input are separated by "\n".

constexpr int FMT_SCALE_F = 1;  // kP also scales F editing, in and out, as in Fortran

// One item of a parsed pattern.
struct FmtItem {
    char code = 0;     // 'I','F','E','G','L','A' data; '\'' literal; 'X' skip; '/' record end;
                       // 'P' scale factor; '(' and ')' a group
    int repeat = 1;    // repeat count; for 'X' the positions; for 'P' the factor
    int w = -1;        // field width; -1 for "F" and "A" without one
    int d = -1;        // decimals of F, E, G; least digits of I; -1 when not given
    int e = -1;        // exponent digits of E and G; -1 when not given
    int match = -1;    // '(': index of its ')'; ')': index of its '('
    std::string text;  // the literal's text
};

// A parsed pattern.
struct FortranFormat {
    std::vector<FmtItem> items;
    int options = 0;         // FMT_SCALE_F
    int reversion = 0;       // item where reversion resumes
    bool has_data = false;   // the pattern holds a data descriptor
};

// A value written by a pattern. A text value refers to the text it was made
// from, which must outlive it.
struct FmtValue {
    enum Kind { INTEGER, REAL, LOGICAL, TEXT };
    Kind kind;
    long long i = 0;
    double r = 0;
    bool l = false;
    std::string_view s;
    FmtValue(int v) : kind(INTEGER), i(v) {}
    FmtValue(long v) : kind(INTEGER), i(v) {}
    FmtValue(long long v) : kind(INTEGER), i(v) {}
    FmtValue(float v) : kind(REAL), r(v) {}
    FmtValue(double v) : kind(REAL), r(v) {}
    FmtValue(bool v) : kind(LOGICAL), l(v) {}
    FmtValue(std::string_view v) : kind(TEXT), s(v) {}
    FmtValue(const char* v) : kind(TEXT), s(v) {}
    FmtValue(const std::string& v) : kind(TEXT), s(v) {}
};

// Where a value read by a pattern goes.
struct FmtTarget {
    enum Kind { INTEGER, REAL, DOUBLE, LOGICAL, TEXT };
    Kind kind;
    void* p;
    FmtTarget(int* v) : kind(INTEGER), p(v) {}
    FmtTarget(float* v) : kind(REAL), p(v) {}
    FmtTarget(double* v) : kind(DOUBLE), p(v) {}
    FmtTarget(bool* v) : kind(LOGICAL), p(v) {}
    FmtTarget(std::string* v) : kind(TEXT), p(v) {}
};

// Parses pattern into format. False for a pattern that cannot be read (an
// unknown descriptor, a missing width, unbalanced parentheses); that records
// KIT_ERR_BAD_ARGUMENT.
bool IFmtParse(std::string_view pattern, FortranFormat& format, int options = 0);

// Writes values with a pattern and returns the text (records separated by
// "\n"). Integers may go to F, E and G; any other value that does not suit its
// descriptor (a real for I, a text for F, an E scale factor out of range)
// fills its field with asterisks and records KIT_ERR_BAD_ARGUMENT. A pattern
// that cannot be parsed gives "".
std::string IFmtWrite(const FortranFormat& format, std::span<const FmtValue> values);
std::string IFmtWrite(const FortranFormat& format, std::initializer_list<FmtValue> values);
std::string IFmtWrite(std::string_view pattern, std::initializer_list<FmtValue> values);

// Reads records with a pattern into targets, in order. True when every
// target was read. False at the first field that is not a valid value (that
// target and those after it keep their values), when the records run out, or
// for a pattern that cannot be parsed. Reals that overflow their type are
// invalid; reals too small for it read as zero. A text read by A loses its
// trailing blanks. A descriptor that does not suit its target (I for a float)
// records KIT_ERR_BAD_ARGUMENT; a field that is not a number records nothing.
bool IFmtRead(const FortranFormat& format, std::string_view records,
              std::span<const FmtTarget> targets);
bool IFmtRead(const FortranFormat& format, std::string_view records,
              std::initializer_list<FmtTarget> targets);
bool IFmtRead(std::string_view pattern, std::string_view records,
              std::initializer_list<FmtTarget> targets);

// One descriptor at a time. scale is the kP factor, applied as given (also by
// IFmtWriteF); e the exponent digits (0: two, or three without the letter
// for exponents beyond 99).
std::string IFmtWriteF(double value, int w, int d, int scale = 0);
std::string IFmtWriteE(double value, int w, int d, int scale = 0, int e = 0);
std::string IFmtWriteG(double value, int w, int d, int scale = 0, int e = 0);
std::string IFmtWriteI(long long value, int w, int m = -1);
std::string IFmtWriteL(bool value, int w);
std::string IFmtWriteA(std::string_view text, int w);
// Reads a whole field as F, E and G input do, with d implied decimals for a
// number without a point and the scale factor for one without an exponent.
// False (value unchanged) when the field is not a number.
bool IFmtReadF(std::string_view field, int d, float& value, int scale = 0);
bool IFmtReadF(std::string_view field, int d, double& value, int scale = 0);
// Reads a whole field as an integer (signed 32-bit; blanks ignored, blank = 0).
bool IFmtReadI(std::string_view field, int& value);
// Reads a logical: optional blanks and ".", then T or F in either case.
bool IFmtReadL(std::string_view field, bool& value);

// ===== Message model =====

// The program pulls messages: one first-in first-out queue, fed by the
// window system, holds every message; the innermost wait or peek takes the
// next one. No program code ever runs from inside the window system.

// Message types.
constexpr int MSG_NONE = -1;           // nothing pending (WMessagePeek only)
constexpr int MSG_KEY_DOWN = 1;        // value1 key code; x, y pointer; time
constexpr int MSG_MENU = 2;            // value1 command identifier; x, y pointer
constexpr int MSG_PUSH_BUTTON = 3;     // win dialog instance; value1 button (0 close box or Esc)
constexpr int MSG_MOUSE_DOWN = 4;      // value1 button; x, y; time
constexpr int MSG_MOUSE_UP = 5;        // value1 button; x, y; time (window of the press)
constexpr int MSG_MOUSE_MOVE = 6;      // x, y; time
constexpr int MSG_RESIZE = 7;          // value1, value2 new drawing-area width, height in pixels
constexpr int MSG_EXPOSE = 8;          // first shown, or restored from minimised
constexpr int MSG_CLOSE_REQUEST = 9;   // the window's close box; the kit closes nothing itself
constexpr int MSG_FIELD_CHANGED = 10;  // win dialog; value1 field left, value2 field entered,
                                       // value3, value4 column and row of a grid cell
constexpr int MSG_TIMER = 11;          // win 0; value1 timer identifier; time

// Window units: 0 at the left (top) edge to 10000 at the right (bottom) edge
// of a window's page frame, from the pixel centre, NINT(10000 * (pixel + 0.5)
// / size). The page frame is the drawing area less a margin on the right of
// 1/21 of its width: a plot's page (as the graphics units map it, see
// Graphics) fills the frame, and the margin shows what the plot draws beyond
// the page's right edge (right-hand axis numbers and captions), as a printed
// page's margin does. Vertically the frame is the whole drawing area.
//
// One message. x and y are the pointer position in window units; positions
// outside the frame (the margin, a drag, the toolbar) are passed unclamped.
// time is in milliseconds on one monotonic clock shared by every message.
struct WinMessage {
    int win = 0;       // window number (0 main), or the dialog instance for types 3 and 10
    int value1 = 0;
    int value2 = 0, value3 = 0, value4 = 0;
    int x = 0, y = 0;
    int time = 0;
    float gx = 0.0f, gy = 0.0f;  // pointer in the window's graphics units
};

// Key codes of type-1 messages: printable characters by their code (32..126,
// lower-case letters as lower case); the keys below (Enter and the keypad's
// Enter both as KEY_ENTER); cursor keys pressed with Shift, Ctrl or Alt
// arrive as their code + KEY_MODIFIED. Characters, Enter and pad keys typed
// with Ctrl, Alt or Meta (menu mnemonics and accelerators) and other keys
// (function keys, Tab, Backspace) make no message.
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_UP = 258;
constexpr int KEY_DOWN = 259;
constexpr int KEY_RIGHT = 260;
constexpr int KEY_LEFT = 261;
constexpr int KEY_PAGE_UP = 262;
constexpr int KEY_PAGE_DOWN = 263;
constexpr int KEY_HOME = 264;
constexpr int KEY_END = 265;
constexpr int KEY_PAD_MINUS = 290;
constexpr int KEY_PAD_PLUS = 292;
constexpr int KEY_MODIFIED = 1000;

// Mouse buttons (value1 of types 4 and 5). Double clicks arrive as two
// down/up pairs.
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_MIDDLE = 2;
constexpr int MOUSE_RIGHT = 3;

// Waits for the next message of an enabled type, processing window-system
// events meanwhile. Re-entrant: a handler called after one wait may wait again.
void WMessage(int& type, WinMessage& msg);
// Processes pending window-system events without blocking (repaints, clicks
// on a Cancel button), then takes and removes at most one message; type is
// MSG_NONE when nothing is pending.
void WMessagePeek(int& type, WinMessage& msg);
// Switches the delivery of one message type on (1) or off (0), program-wide.
// A disabled type is never queued; queued messages of a type switched off
// are dropped. On at start: 2, 3, 4, 7, 8, 9, 11; off: 1, 5, 6, 10.
void WMessageEnable(int type, int on);

// ===== Windows, status bar, cursor =====

// Window flags (sums of these bits): the main window is 39, owned child
// windows 295, 263 without status bar, 7 not owned, 80 embedded.
constexpr int WIN_SYSTEM_MENU = 0x1;   // system menu and close box
constexpr int WIN_MIN_MAX = 0x2;       // minimise and maximise buttons
constexpr int WIN_SIZEABLE = 0x4;      // sizeable border
constexpr int WIN_NO_TITLE = 0x10;     // no title bar
constexpr int WIN_STATUS_BAR = 0x20;   // a status bar
constexpr int WIN_EMBEDDED = 0x40;     // inside the parent's drawing area, placed in its window units
constexpr int WIN_OWNED = 0x100;       // stays above its parent and closes with it
constexpr int WIN_FLAGS_MAIN = WIN_SYSTEM_MENU | WIN_MIN_MAX | WIN_SIZEABLE | WIN_STATUS_BAR;  // 39
constexpr int WIN_FLAGS_CHILD = WIN_FLAGS_MAIN | WIN_OWNED;                                 // 295
constexpr int WIN_FLAGS_CHILD_NO_STATUS = WIN_OWNED | WIN_SYSTEM_MENU | WIN_MIN_MAX | WIN_SIZEABLE;  // 263
constexpr int WIN_FLAGS_FREE = WIN_SYSTEM_MENU | WIN_MIN_MAX | WIN_SIZEABLE;                // 7
constexpr int WIN_FLAGS_EMBEDDED = WIN_EMBEDDED | WIN_NO_TITLE;                             // 80

// Window states (WInfoWindow item WIN_INFO_STATE).
constexpr int WIN_STATE_MINIMISED = 0;
constexpr int WIN_STATE_NORMAL = 1;
constexpr int WIN_STATE_MAXIMISED = 2;
constexpr int WIN_STATE_HIDDEN = 3;

// Starts the kit (again after WindowClose): an empty queue, the default
// message states, window 0 current.
void WInitialise();
// Closes every window, the help viewer and pending timers.
void WindowClose();
// The items of WInfoScreen: the screen's width and height in pixels.
constexpr int SCREEN_INFO_WIDTH = 1;
constexpr int SCREEN_INFO_HEIGHT = 2;
int WInfoScreen(int item);

// Opens the main window, number 0, and makes it current. x or y of -1 is the
// kit's placement; width and height as WindowSetPlacement takes them; menu 0
// is none. Every window has a persistent image of its drawing area that all
// drawing goes into; the screen is refreshed from it.
void WindowOpen(int flags, int x, int y, int width, int height, int menu, std::string_view title);
// Opens a child window (numbers 1..99, not reused while open) and makes it
// current; number is -1 when none could be opened. parent 0 is the main
// window. With WIN_EMBEDDED, x, y, width and height are in the parent's window
// units, now and in later placements.
void WindowOpenChild(int& number, int flags, int x, int y, int width, int height,
                     std::string_view title, int menu = 0, int parent = 0);
// Closes a child window; a number that is not open is ignored.
void WindowCloseChild(int number);
// Title of the current window (trailing blanks trimmed).
void WindowTitle(std::string_view title);
// Makes window n current; a number that is not an open window (a dialog
// instance, a closed window) leaves the current window unchanged.
void WindowSelect(int n);
// Brings the current window to the front and gives it the input focus.
void WindowRaise();
// Clears the current window's drawing area to rgb = r + 256 g + 65536 b.
void WindowClear(int rgb = 0xFFFFFF);
// Applies size, position and state (1 normal, 2 maximised; others are taken
// as 1) to the current window. width and height include menu bar, toolbar and
// status bar, without the window-manager frame; x, y are the screen pixels of
// the frame's top-left corner, -1 = unchanged. The window is kept on the
// screen: moved onto it, and shrunk to it where larger (so are the places of
// WindowOpen, WindowOpenChild and WDialogShow). Attaching a menu or toolbar
// later keeps this size: the drawing area shrinks.
void WindowSetPlacement(int width, int height, int x, int y, int state);
// The items of WInfoWindow, of the current window: width, height, x and y as
// WindowSetPlacement takes them; the drawing area's width and height in
// pixels; the state (WIN_STATE_*); the window's number, so a routine can
// select the window again that was current when it began. 0 for a closed
// window.
constexpr int WIN_INFO_WIDTH = 1;
constexpr int WIN_INFO_HEIGHT = 2;
constexpr int WIN_INFO_AREA_WIDTH = 3;
constexpr int WIN_INFO_AREA_HEIGHT = 4;
constexpr int WIN_INFO_X = 5;
constexpr int WIN_INFO_Y = 6;
constexpr int WIN_INFO_STATE = 9;
constexpr int WIN_INFO_NUMBER = 10;
int WInfoWindow(int item);

// Divides the current window's status bar into n parts of relative widths.
// Re-applying the same layout keeps the texts.
void WindowStatusBarParts(int n, const int* widths);
// Writes a text (trailing blanks trimmed; blank clears) into part 1..n.
void WindowOutStatusBar(int part, std::string_view text);
// Writes a note (trailing blanks trimmed), a remark rather than a readout,
// into part 1..n: where the status bar cannot hold every text whole, the
// note gives way, taking only the room the other parts' whole texts leave
// (at least that of an ellipsis) and showing its start and an ellipsis.
// The next WindowOutStatusBar of the part makes it a readout again.
void WindowOutStatusBarNote(int part, std::string_view text);
// Writes lead followed by a file's path (trailing blanks trimmed) into part
// 1..n, on one line; when the part cannot hold it whole, the path is cut at
// its start (an ellipsis, then as much of its end as fits), so the lead and
// the file's name stay in view. The part gives way to the other parts' whole
// texts down to the room of its lead and an ellipsis, which it keeps (in a
// bar narrower than that it shows as much of the whole text's end as fits
// after an ellipsis).
void WindowOutStatusBarPath(int part, std::string_view lead, std::string_view path);
// The width (as WindowSetPlacement takes it) at which the current window's
// status bar shows each of `texts` whole, one a part from part 1, in the
// bar's font, with the parts' frames and gaps and what the bar holds beside
// them (the size grip). 0 for a window without status-bar parts.
int WindowStatusBarWidth(const std::vector<std::string>& texts);

// Text at window units (0..10000 across the current window's page frame and
// down its drawing area), in the current font, colour, plot mode, alignment
// and angle (see Graphics), over what is drawn; trailing blanks trimmed.
// While a hardcopy page takes the drawing, the text goes onto the page at the
// same relative position.
void WindowOutText(int x, int y, std::string_view text);
// A real written with a Fortran pattern ("(F8.1)") and drawn as WindowOutText
// draws text, leading blanks of the field included.
void WindowOutReal(int x, int y, float value, std::string_view pattern);

// Pointer shapes: 0 arrow, 1 busy, 2 busy with arrow, 3 cross-hair, 6 move,
// 7 north-south, 8 west-east, 9 NE-SW, 10 NW-SE, 11 up arrow; unknown codes
// are the arrow. 1 and 2 apply to the whole program until 0 is set and show
// at once; the others apply to the current window's drawing area.
void WCursorShape(int code);
// Moves the pointer to window units of the current window's drawing area
// (ignored where the window system forbids it).
void WCursorPut(int x, int y);

// ===== Menus and toolbars =====

// Attaches menu resource `menu` to the current window (0 removes it); every
// item starts enabled and unchecked. Items send type-2 messages with their
// identifier; their hint texts show in the status bar while highlighted.
void WMenu(int menu);
// Attaches toolbar resource `toolbar` (0 removes it). Buttons send type-2
// messages like menu items and show tooltips from the string table.
void WMenuToolbar(int toolbar);
// option 1: enabled (value 1) or greyed (0); option 2: checked (1) or not (0).
// Acts on the menu item and the toolbar button of that identifier in the
// current window; an identifier they lack is ignored.
void WMenuSetState(int id, int option, int value);
// Opens menu resource `menu` as a pop-up at window units (x, y) of the current
// window and returns at once; the chosen item arrives later as a type-2
// message of that window, dismissing it sends nothing.
void WMenuFloating(int menu, int x, int y);

// ===== Timer and help =====

// A one-shot timer: after ms milliseconds a type-11 message with value1 = id
// is queued. Starting an id again replaces its pending start; ms <= 0
// cancels it. An expiry of a start since replaced or cancelled is dropped.
void WMessageTimer(int ms, int id);
// Shows an HTML help file in the kit's help viewer, at its contents. A name
// whose extension is not .html or .htm is looked for with ".html" in its
// place. A missing file records KIT_ERR_FILE and shows nothing (the caller
// reports it). The topic is accepted and has no effect.
void WHelpFile(std::string_view file, int topic = 0);

// ===== Resources =====

// Menus, toolbars, string tables and dialogs are resources in the kit's text
// format (resources/README.md), compiled into the program and addressed by
// number. A call naming a resource the program lacks records
// KIT_ERR_NO_RESOURCE and changes nothing.
// The text of string-table entry id ("" when absent).
std::string WResourceString(int id);
// The faults met while parsing the resources, one a line naming its file and
// line ("" when none); the resources from a fault to the end of its file are
// missing.
std::string WResourceFaults();

// ===== Dialogs and fields =====

// Dialogs are resources (resources/README.md); the kit lays them out itself.
// A loaded dialog is known by its instance number, which defaults to its
// resource number; one instance, or one tab page of it, is the current
// dialog that every field call acts on. It stays current until another is
// loaded or selected (message boxes, drawing and window calls leave it).
// Fields are addressed by identifier within the current dialog or page; a
// call on a field it lacks records KIT_ERR_NO_FIELD and is ignored (a get
// then gives the empty value), a call on a field of the wrong kind records
// KIT_ERR_BAD_ARGUMENT. With no current dialog, calls record
// KIT_ERR_NO_DIALOG.
//
// Messages of dialogs carry the instance in `win`:
// - type 3 (push button): value1 the button; 0 for the close box or Esc of a
//   modeless or semi-modeless dialog, which stays visible. A modal dialog's
//   buttons end its show instead and send nothing.
// - type 10 (field changed): value1 the field left (0 when the focus came
//   from outside the dialog), value2 the field entered, value3 and value4 the
//   column and row of the current cell when value2 is a grid. A focus move
//   sends one; clicking a push button sends the move to the button before the
//   button's type-3 message; a click on a check box or radio button, a choice
//   in a drop-down list, a track-bar move, a spin arrow and Enter in a text
//   field send one with value1 = value2 = the field; moving to another cell of
//   a grid sends value1 = value2 = the grid. Typing sends nothing until the
//   field is left. Program calls send nothing, and nothing is sent while a
//   dialog is shown modally.
// Pressing OK (button 1) or a button marked validating checks every ranged
// field of the dialog and its pages, and every filled cell of ranged grid
// columns: the first failure shows "Value must be between <low> and <high>"
// ("at least", "at most" for open ranges) or "Please enter a number", puts
// the focus on the field, and the dialog stays up as if nothing was pressed.
// A program's own check of what was typed refuses a blank or unreadable
// number with the same text:
constexpr const char* DIALOG_ENTER_NUMBER = "Please enter a number";
// A typed text with a comma in it ("1,5") is refused with this text instead:
// the decimal sign of typed numbers is a point under every locale.
constexpr const char* DIALOG_DECIMAL_POINT = "Please enter a number with a point as the decimal sign";
// The refusal of a typed text that reads as no number: DIALOG_DECIMAL_POINT
// when it holds a comma, else DIALOG_ENTER_NUMBER.
const char* WDialogNumberRefusal(std::string_view typed);
// The text a program puts into a number field for a value it does not know.
// While the field still shows it as put, the check passes the field (the
// program keeps its value); typed by the user it is no number.
constexpr const char* DIALOG_UNKNOWN_TEXT = "Unknown";

// Show kinds.
constexpr int DIALOG_MODAL = 1;         // returns when any push button, the close box or Esc ends it
constexpr int DIALOG_MODELESS = 2;      // returns at once; other windows stay usable
constexpr int DIALOG_SEMIMODELESS = 3;  // returns at once; mouse and keys of other windows are
                                        // blocked while it is up (resize and expose still arrive)

// Field states.
constexpr int FIELD_DISABLED = 0;
constexpr int FIELD_ENABLED = 1;
constexpr int FIELD_READ_ONLY = 2;      // a static text greys, a grid stops editing
constexpr int FIELD_HIDDEN = 3;

// Loads dialog resource `resource` as `instance` (0: the resource number),
// applies its validation table and makes it current. Its owner is the window
// current now. Loading an instance that is loaded, even hidden, discards it
// first. An unknown resource records KIT_ERR_NO_RESOURCE and leaves no
// dialog current, so the calls meant for it change no other dialog.
void WDialogLoad(int resource, int instance = 0);
// Makes a tab page of the current dialog, or a loaded instance, current. An
// id that is neither records KIT_ERR_NO_DIALOG and leaves no dialog current.
void WDialogSelect(int id);
// Shows the current dialog with its top-left corner at screen pixels (x, y);
// -1 on an axis centres it over its owner there. `focus` is the field that
// gets the input focus (0 none). A modal show returns when a push button
// ends it; WInfoDialog(DIALOG_INFO_BUTTON) then gives the button (0 for the close box or Esc).
// The dialog is hidden but stays loaded with what the user typed, so it can
// be read and shown again.
void WDialogShow(int x, int y, int focus, int kind);
// Hides the current dialog and keeps it loaded.
void WDialogHide();
// Hides and frees the current dialog; no dialog is current afterwards.
void WDialogUnload();
// Caption of the current dialog (trailing blanks trimmed).
void WDialogTitle(std::string_view title);

// Texts: static texts, group boxes, buttons, check boxes and radio buttons
// take a caption; edit, number and multi-line fields take their contents
// (CR LF, CR and LF are line breaks in a multi-line field; control bytes
// show as symbols and never end the text). A text reads back byte for byte
// until the user changes it; typed text comes back as UTF-8.
void WDialogPutString(int field, std::string_view text);
void WDialogGetString(int field, std::string& text);
// Integers. Get reads the field's text (blanks ignored); a blank or
// unreadable text gives the empty integer. The range replaces the table's;
// high 2147483647 is no upper limit. Spin arrows stay within the range.
void WDialogPutInteger(int field, int value);
void WDialogGetInteger(int field, int& value);
void WDialogRangeInteger(int field, int low, int high);
// Reals. Put writes the value in `pattern`, else the table's pattern, else
// the kit's default form (the shortest text that reads back as the value);
// patterns are Fortran edit descriptors in parentheses ("(F8.1)",
// "(1PG11.4)", "(F)" = F15.7), a value too wide shows as asterisks. Get
// reads the current text as the Fortran reader does (E or D exponent); a
// blank or unreadable text ("Unknown") gives the empty real. Typed text is
// never reformatted. Spin arrows step by 1 in the last decimal shown.
void WDialogPutReal(int field, float value, std::string_view pattern = {});
void WDialogGetReal(int field, float& value);
void WDialogRangeReal(int field, float low, float high);
// Check boxes: state 1 ticked (any value above 0), 0 clear.
void WDialogPutCheckBox(int field, int state);
void WDialogGetCheckBox(int field, int& state);
// Radio buttons: Put checks the button and clears the rest of its group; Get
// takes any member of the group and gives the 1-based position of the checked
// button in group order, 0 when none is checked.
void WDialogPutRadioButton(int field);
void WDialogGetRadioButton(int field, int& index);
// Drop-down lists: n entries and the 1-based selection (0 none).
void WDialogPutMenu(int field, const std::string* entries, int n, int selected);
void WDialogGetMenu(int field, int& selected);
// Track bars: the position, kept within the bar's range.
void WDialogPutTrackBar(int field, int position);
void WDialogGetTrackBar(int field, int& position);
// Progress bars (range 0..100 unless set): the value, absolute (mode 0, the
// only mode). The bar repaints at once, at most about 20 times a second,
// although the caller does not wait for messages.
constexpr int PROGRESS_ABSOLUTE = 0;
void WDialogPutProgressBar(int field, int value, int mode = PROGRESS_ABSOLUTE);
void WDialogRangeProgressBar(int field, int low, int high);
// Field state 0..3 (FIELD_*) of any field, its label following it.
void WDialogFieldState(int field, int state);
// Gives a field the input focus.
void WDialogSetField(int field);
// Tab controls: shows page `page` (a page's resource number) of tab `tab`;
// Get gives the page shown.
void WDialogSetTab(int tab, int page);
void WDialogGetTab(int tab, int& page);

// The items of WInfoDialog: the button that ended the last modal dialog (0
// close box or Esc); the result of the last message box, file or folder
// selection (1 OK, Yes or Retry; 0 Cancel or Ignore; 2 No or Abort; -1 it
// could not be shown); x and y of the current dialog in screen pixels.
constexpr int DIALOG_INFO_BUTTON = 1;
constexpr int DIALOG_INFO_RESULT = 4;
constexpr int DIALOG_INFO_X = 6;
constexpr int DIALOG_INFO_Y = 7;
int WInfoDialog(int item);
// The integer and real that empty or unreadable fields and grid cells give:
// 0 and 0.0 until set; a setting holds until WindowClose.
void WSetEmptyValues(int integer, float real);

// ===== Grids =====

// A grid is a field of a dialog; its columns are defined with it in the
// resource. Columns and rows count from 1. A column or cell call names the
// grid field of the current dialog; a column beyond the grid's records
// KIT_ERR_BAD_ARGUMENT. Puts beyond the rows in use grow the grid to them.
// Cells keep the text as typed; a cell reads back byte for byte until the
// user changes it. Empty or unreadable cells read as the empty values.

// Column kinds (the resource's column keywords).
constexpr int GRID_INTEGER = 1, GRID_REAL = 2, GRID_STRING = 3, GRID_DROPDOWN = 4,
              GRID_CHECKBOX = 5, GRID_INTSPIN = 6;

// Rows in use; the resource's maximum is only the start (n >= 0).
void WGridRows(int grid, int n);
// Lays out n columns; column i takes the column kinds[i] (1-based) of those
// defined with the grid. Cell contents stay where they are.
void WGridColumns(int grid, int n, const int* kinds);
// Whole columns, rows 1..n.
void WGridPutInteger(int grid, int column, const int* values, int n);
void WGridGetInteger(int grid, int column, int* values, int n);
// Reals in `pattern`, else the column's pattern, else the kit's default form.
void WGridPutReal(int grid, int column, const float* values, int n, std::string_view pattern = {});
void WGridGetReal(int grid, int column, float* values, int n);
void WGridPutString(int grid, int column, const std::string* strings, int n);
void WGridGetString(int grid, int column, std::string* strings, int n);
// Drop-down columns: the column's entries (n_entries of them) and a 1-based
// selection per row (0 none).
void WGridPutMenu(int grid, int column, const std::string* entries, int n_entries,
                  const int* selected, int n);
void WGridGetMenu(int grid, int column, int* selected, int n);
// Check-box columns: 1 ticked, 0 clear, per row.
void WGridPutCheckBox(int grid, int column, const int* states, int n);
void WGridGetCheckBox(int grid, int column, int* states, int n);
// Single cells.
void WGridPutCellInteger(int grid, int column, int row, int value);
void WGridGetCellInteger(int grid, int column, int row, int& value);
void WGridPutCellReal(int grid, int column, int row, float value, std::string_view pattern = {});
void WGridGetCellReal(int grid, int column, int row, float& value);
void WGridPutCellString(int grid, int column, int row, std::string_view text);
void WGridGetCellString(int grid, int column, int row, std::string& text);
void WGridPutCellMenu(int grid, int column, int row, int selected);
void WGridGetCellMenu(int grid, int column, int row, int& selected);
void WGridPutCellCheckBox(int grid, int column, int row, int state);
void WGridGetCellCheckBox(int grid, int column, int row, int& state);
// Empties a cell (a text cell blank, a drop-down cell unselected, a check
// box clear).
void WGridClearCell(int grid, int column, int row);
// kind 1: 1 when the cell holds something (a text that is not blank, a
// selected entry; check-box cells always), 0 when it is empty.
int WInfoGridCell(int grid, int column, int row, int kind);
// 1: the current column, 2: the current row (0 when no cell is current).
int WInfoGrid(int grid, int item);
// State of a column: 0 disabled, 1 editable, 2 read-only, 3 hidden.
void WGridState(int grid, int column, int state);
// Integer range of a column (an integer-spin column's editor keeps to it).
void WGridRangeInteger(int grid, int column, int low, int high);
// Makes a cell current and gives the grid the focus.
void WGridSetCell(int grid, int column, int row);
// option 1: sorts the rows in use by the column's texts, ascending in byte
// order (case-sensitive); rows that compare equal keep their order; whole
// rows move.
void WGridSort(int grid, int column, int option);
// Shows grid `grid` of the current dialog as the whole editing area of the
// current window; it stays a field of its dialog (messages carry the
// dialog's instance) and goes with the window when that closes.
void WGridEdit(int grid);

// ===== Message boxes and common dialogs =====

// Message box buttons, icons and results.
constexpr int MB_OK = 0, MB_OK_CANCEL = 1, MB_RETRY_CANCEL = 2, MB_YES_NO = 3,
              MB_YES_NO_CANCEL = 4, MB_ABORT_RETRY_IGNORE = 5;
constexpr int MB_ICON_STOP = 1, MB_ICON_QUESTION = 2, MB_ICON_EXCLAMATION = 3,
              MB_ICON_INFORMATION = 4;
constexpr int MB_RESULT_FAILED = -1, MB_RESULT_CANCEL = 0, MB_RESULT_OK = 1, MB_RESULT_NO = 2;
// A modal message box; returns when it is closed, its result in
// WInfoDialog(DIALOG_INFO_RESULT): 1 OK, Yes or Retry; 0 Cancel or Ignore; 2
// No or Abort; -1 it could not be shown (an unknown button code). default_button 1, 2 or 3
// is that button, anything else the first. The text is shown as given (";"
// included) apart from line breaks for CR LF, CR and LF and the blanks
// trimmed at the end of each line. The current dialog and window stay.
void WMessageBox(int buttons, int icon, int default_button, std::string_view text,
                 std::string_view title);

// File selection flags (sums of bits; 2, 8 and 32 are the normal behaviour
// and change nothing): 42 open an existing file, 47 save asking before
// replacing a file, 43 save without asking.
constexpr int FILE_SAVE = 0x1;             // the save form; else an existing file is opened
constexpr int FILE_ASK_OVERWRITE = 0x4;    // save: ask before replacing an existing file
constexpr int FILE_MULTIPLE = 0x10;        // several files: WSelectFiles (WSelectFile takes one)
constexpr int FILE_OPEN = 42, FILE_SAVE_ASK = 47, FILE_SAVE_NO_ASK = 43;
// The filter is name|patterns pairs, each ended by a bar:
// "Tarnoval Binary File|*.TVL|SEG-2 trace data file|*.SG2;*.SEG2|"; patterns
// are glob patterns separated by ";" and match names without regard to case.
// `name` starts the dialog (its folder and its file name); a name without a
// folder starts in the folder of the file last chosen to be opened (by
// WSelectFile without FILE_SAVE or by WSelectFiles) or given to
// WSelectFileFolder, whichever came last, else in the current folder; OK puts
// the chosen file with its folder into it; Cancel leaves it. The save form
// adds the extension of the chosen filter's first pattern to a name typed
// without one, and with FILE_ASK_OVERWRITE asks before replacing a file
// ("No" shows the selection again). type_index (1-based) picks the filter
// shown first and receives the one chosen. WInfoDialog(DIALOG_INFO_RESULT) is
// 1 after OK, 0 after Cancel. The process's current folder never changes.
void WSelectFile(std::string_view filter, int flags, std::string& name, std::string_view title);
void WSelectFile(std::string_view filter, int flags, std::string& name, std::string_view title,
                 int& type_index);
// Several existing files: their full names in natural order (a run of
// digits by its value, so 2.dat before 10.dat; letters without regard to
// case), empty after Cancel.
std::vector<std::string> WSelectFiles(std::string_view filter, int flags, std::string_view title);
// The folder that file selections start in when their name holds none (the
// folder of the project in use, say); blank: the current folder again. The
// kit forgets it when it closes.
void WSelectFileFolder(std::string_view folder);
// A folder, starting at `path`, which receives the choice on OK (flags as
// given, 8 in use). WInfoDialog(DIALOG_INFO_RESULT) is 1 after OK, 0 after
// Cancel.
void WSelectDir(int flags, std::string& path, std::string_view title);

// ===== Graphics =====

// Drawing goes to the current surface: the hardcopy page while a hardcopy is
// open and its source window is current (see Hardcopy), otherwise the current
// window's drawing area. Drawing into a window is immediate: it goes into the
// window's backing image, and the screen shows it at the next event
// processing. Colour, plot mode, line type, font and text orientation are one
// state of the kit; graphics units, area and current point belong to each
// surface. A window's surface is its page frame (see Window units): the
// graphics units, areas and font sizes refer to the frame, and what is drawn
// beyond its right edge shows in the margin. Calls with no surface (no open
// current window) record KIT_ERR_NO_WINDOW and draw nothing. The kit clips
// only to the drawing area (a page: to nothing).
//
// Exclusive-or drawing is exact: a figure drawn twice in mode "E" restores
// every pixel. Nothing is antialiased. A line from A to B sets the pixels
// from A up to, but not including, B (one pixel wide), so a line from A to A
// draws nothing and the joints of a polyline are drawn once. A pixel belongs
// to a filled figure when its centre lies inside it; for a figure whose sides
// lie along the axes also when the centre lies on an edge.

// Graphics units of the current surface: lower left (x1, y1), upper right
// (x2, y2), y upwards, x and y scaled independently. They start as (0, 0, 1, 1).
// Equal or non-finite bounds record KIT_ERR_BAD_ARGUMENT and change nothing.
void IGrUnits(float x1, float y1, float x2, float y2);
// The part of the current surface, in fractions 0..1 from its lower left
// corner, that the graphics units map onto; starts as (0, 0, 1, 1).
void IGrArea(float x1, float y1, float x2, float y2);
// The pixel a point in units falls into (a point on the far edge falls into
// the last pixel), and the units of a pixel's centre. On a hardcopy page the
// pixels are those of a virtual 150 dots per inch.
void IGrUnitsToPixels(float x, float y, int& px, int& py);
void IGrUnitsFromPixels(int px, int py, float& x, float& y);

// ----- Colours
// The kit's HLS model: hue 0..359 (0 blue, 120 red, 240 green), lightness and
// saturation 0..100, each limited to its range. Saturation 0 gives the grey
// 255 * lightness / 100 (integer division). Otherwise, with l and s the
// fractions, m2 = l (1 + s) when lightness < 50, else l + s - l s, and
// m1 = 2 l - m2; a component of angle h (modulo 360) is m1 + (m2 - m1) h / 60
// below 60, m2 below 180, m1 + (m2 - m1) (240 - h) / 60 below 240, else m1;
// red takes h = hue, green hue - 120, blue hue + 120; each times 255,
// truncated. Returns r + 256 g + 65536 b.
int IGrHLSRGB(int hue, int lightness, int saturation);
// The palette: 256 entries shared by every surface. Entries 0..15 start as
// the plotter's colours (0 black, 1 light cyan, ... 13 grey (84, 84, 84),
// 15 white), 14 as (224, 224, 224); 16..255 as the velocity scale, hue
// n + 104 at lightness 50 and saturation 100 (16 red ... 255 blue). Defining
// an entry affects later drawing only. Entry numbers outside 0..255 record
// KIT_ERR_BAD_ARGUMENT.
void IGrPaletteHLS(int n, int hue, int lightness, int saturation);
void IGrPaletteRGB(int n, int rgb);
// Selects palette entry n (0..255) for the lines, fills and text that
// follow; other numbers are ignored. Starts at 0.
void IGrColourN(int n);
// "N" normal drawing, "E" exclusive-or of the colour with the surface (lines,
// fills, text, cell raster). Starts as "N". A hardcopy page draws "E" as "N".
void IGrPlotMode(std::string_view mode);

// ----- Lines and fills
// Moves the current point of the current surface.
void IGrMoveTo(float x, float y);
// A line from the current point to (x, y), which becomes current.
void IGrLineTo(float x, float y);
// Lines from the current point through the n points, as n calls of
// IGrLineTo would draw them; the last point becomes current. The fast form
// for curves and traces.
void IGrPolyLineTo(const float* x, const float* y, int n);
// Line attributes: style 1 solid, any other style dashed (6 pixels drawn, 4
// left out, continuing along a polyline from its last move); width in pixels
// (1..100). Starts as (1, 1).
void IGrLineType(int style, int width);
// The fill style; every fill is solid (the style used is (4, 1, 1)).
void IGrFillPattern(int style, int density, int angle);
// A filled trapezium. Direction 2: the lower horizontal side runs from
// (x1, y1) to (x1 + w, y1), the upper one from (x2 - w, y2) to (x2, y2), so
// with x2 = x1 + w it is the rectangle between the two corners. Other
// directions: vertical sides, from (x1, y1) to (x1, y1 + w) and from
// (x2, y2 - w) to (x2, y2).
void IGrTrapezium(float x1, float y1, float x2, float y2, float w, int direction);
void IGrTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
// A filled polygon of n points (even-odd rule); n <= 2 draws nothing.
void IGrPolygonComplex(const float* x, const float* y, int n);
// Paper fills: while switched on, the fills that follow paint the paper
// itself (the white page, a plot's white background laid before what is
// drawn on it). Windows, printed pages, CGM and WMF draw them as any fill; a
// DXF drawing, which has no paper colour, leaves them out, so that no filled
// area lies under its drawing. Starts off.
void IGrPaperFill(bool on);

// ----- Text
// The font: family 101 serif, 102 and 103 sans (DejaVu); style 0 plain, 1
// bold, 2 italic, 3 bold italic; width and height are fractions of the
// current surface's width and height. The height is the character cell
// (ascent and descent); the width is the nominal character width: glyphs are
// stretched so that the advance of a digit equals it. Sizes <= 0 are ignored
// (the previous size stays); an unknown family or style records
// KIT_ERR_BAD_ARGUMENT and keeps the previous one. The name and option are
// accepted and have no effect. Starts as (102, 0, 0.012, 0.032).
void WGrTextFont(int family, int style, float width, float height, std::string_view name = {},
                 int option = 0);
// The sizes only; family and style stay.
void WGrTextFont(float width, float height);
// Horizontal alignment (0 left: the anchor is the start of the text, 1
// centred, 2 right: the anchor is its end) and angle in degrees,
// counter-clockwise. Text is always centred vertically on its anchor. A
// non-finite angle (NaN) sets the alignment alone and keeps the angle.
void WGrTextOrientation(int halign, float angle);
// Draws the text (blanks included) at the anchor (x, y) in units, in the
// current colour, plot mode, font and orientation. Bytes that are valid UTF-8
// are shown as UTF-8, others as Latin-1.
void WGrTextString(float x, float y, std::string_view text);
// The text's length in the current font in nominal character widths: the
// sum of its glyph advances over the advance of a digit ("1234" is 4.0).
float WGrTextLength(std::string_view text);
// Font number and character set of the basic set: accepted, no effect.
void IGrCharFont(int n);
void IGrCharSet(std::string_view set);

// ----- Cell raster (presentation graphics)
// Starts a cell-raster graph: type 8 (a grid of values), one data set of
// nx * ny values, style 264. Anything else records KIT_ERR_BAD_ARGUMENT and
// leaves no graph to draw.
void IPgNewPlot(int type, int sets, int nx, int ny, int style);
// The presentation-graphics area in surface fractions (y upwards).
void IPgArea(float x1, float y1, float x2, float y2);
// The lattice box, in fractions of the presentation-graphics area (y
// upwards): the edges through the first column, the first row, the last
// column and the last row. Row 1 may lie at the top or at the bottom.
void IPgPlotBox(float x_first_col, float y_first_row, float x_last_col, float y_last_row);
// Paints the graph: colours[(i - 1) + (j - 1) nx] is the value of node (i, j),
// column i and row j, on a lattice spanning the box. Each of the
// (nx - 1) (ny - 1) rectangles between neighbouring nodes takes the palette
// entry of its node with the lower column and row numbers; -1 leaves it
// unpainted. Cells tile the box exactly. nx and ny must be those of
// IPgNewPlot; values outside -1..255 are left unpainted and record
// KIT_ERR_BAD_ARGUMENT.
void IPgCellRaster(const int* colours, int nx, int ny);

// ----- Deferred drawing
// A drawing layer over the kit may hold its lines back to hand them over in
// one IGrPolyLineTo (the pen plotter batches its pen moves). It registers the
// routine that hands them over, and the kit calls it before it acts in every
// graphics and hardcopy call, in WindowOpen, WindowOpenChild,
// WindowCloseChild, WindowSelect, WindowClear, WindowClose, WInitialise,
// WMessage and WMessagePeek, before a window's image is replaced, and in the
// harness before it reads pixels or the journal. Held drawing thus reaches
// its surface before anything else can see or change the kit's state, and no
// caller has to hand it over. The routine is not called again while it runs;
// nullptr removes it. What it records in the error state is dropped: it is
// not the error of the call that ran it.
void IGrDeferredDrawing(void (*flush)());

// ----- Information
// Item 4: the character height of the current font in the current surface's
// graphics units (the surface height in units times the height fraction).
float InfoGraphics(int item);

// ===== Hardcopy and graphics export =====

// Hardcopy drivers (IGrHardCopySelect); any other code is the printer.
constexpr int HARDCOPY_PRINTER = 0;
constexpr int HARDCOPY_DXF = 8;   // drawing exchange file, R12 ASCII, millimetres
constexpr int HARDCOPY_CGM = 9;   // binary computer graphics metafile
constexpr int HARDCOPY_WMF = 11;  // placeable 16-bit metafile

// While a hardcopy is open, drawing done with its source window current
// (the window that was current when it opened) goes onto the page: lines,
// fills, text, WindowOutText and WindowOutReal, the cell raster. Drawing with
// any other window current goes to that window as usual. WindowClear with the
// source window current clears the page drawn so far. The page is the
// printable area of the paper in its orientation; units, font sizes and
// InfoGraphics refer to it. One recording of the page feeds every driver:
// the printer (or a PDF file), DXF, CGM and WMF.

// Options 1..4: four values kept for the run and read back by InfoHardCopy
// (they start as 749, 569, 22, 22; the kit does not interpret them). Option
// 5: the page orientation of the hardcopies opened next, 1 landscape (the
// start, and again after each IGrInit that returns to the screen), 2
// portrait. Anything else records KIT_ERR_BAD_ARGUMENT.
void IGrHardCopyOptions(int option, int value);
// Options 101..104 give options 1..4, 105 the orientation, 106 whether a
// hardcopy is open (1) or not (0).
int InfoHardCopy(int option);
// The printer set-up dialog: printer or PDF file, paper, orientation. Returns
// 1 after OK (the choices are kept for the run; the orientation becomes
// option 5), 0 after Cancel; the result is also the last common dialog's.
int WHardcopyOptions();
// Selects the driver of the next hardcopy: 8 DXF, 9 CGM, 11 WMF, any other
// code the printer. `which` must be 1.
void IGrHardCopySelect(int which, int driver);
// Graphics re-initialisation: text is horizontal and left-aligned again (as
// WGrTextOrientation(0, 0)). Options holding "H" (as "HP") prepare a page and
// change nothing else; an open hardcopy stays open. Any other options ("P"
// after printing, " " after an export) return output to the screen: an open
// hardcopy is finished, the pages completed since the first hardcopy opened
// are printed as one document, and the orientation goes back to landscape;
// " " also selects the printer again. Printer settings chosen in the set-up
// dialog are kept. Returns 0, or -1 when printing failed (the kit has told
// the user).
int IGrInit(std::string_view options);
// " ": opens a hardcopy page on the printer (a file driver needs a file name:
// KIT_ERR_BAD_ARGUMENT). A file name: begins a hardcopy into that file with
// the selected driver (the printer's driver writes a PDF file). "S":
// finishes the hardcopy: a printed page is completed (a page on which
// nothing was drawn is dropped), a file is written (through a temporary file
// renamed over the target). While a hardcopy is open, " " and file names do
// nothing; "S" with none open does nothing. Returns 0, or -1 when the file
// could not be written (the kit has told the user; KIT_ERR_FILE).
int IGrHardCopy(std::string_view action);
// Completes the current printed page and begins the next one of the same
// hardcopy (a page on which nothing was drawn is dropped). A file holds one
// picture: there it does nothing.
void IGrEndPage(std::string_view option = " ");
