#pragma once
// The binary file layer: files as raw bytes through the kit's byte-level file
// access, with one integer convention for every caller.
//   - open and create give a file handle, or -1;
//   - reads and writes give the shortfall: n minus the bytes transferred, so 0
//     when all n bytes moved, the number of missing bytes at the end of a file,
//     and n + 1 when the kit call itself failed (it reports -1 bytes);
//   - seeks give 0, or -1.
// Nothing here shows a message: a failing kit call records its error in the
// kit's error state and the caller tells the user. Reads go through the kit's
// read-ahead, so the many small reads of a header cost no system call each.
//
// Every reader that writes nothing holds its file through tv::ReadOnlyFile,
// which closes it on every way out. Every writer of the program goes through
// the safe writer at the end of this header (tv::create_file_safely ...
// tv::SafeFile), so that a failed or cancelled write never destroys the
// previous copy of a file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

// Opens an existing file for reading and writing. Handle, or -1.
int IOPNFIL(std::string_view name);
// Opens an existing file for reading only (a read-only file opens too).
int IOPNRLY(std::string_view name);
// Creates a file for writing; an existing file of that name is emptied. -1
// when it cannot be created or replaced (an existing read-only file, a folder).
// Writers that replace a user's file use tv::create_file_safely instead.
int MAKEFIL(std::string_view name);
// Closes the handle. Always 0.
int ICLSFIL(int handle);

namespace tv {
// The one read and the one write of the layer: n bytes between the file and
// buffer at the handle's position; the result is the shortfall. A negative n
// moves nothing and gives 1 (a failure), never 0.
int file_read(int handle, void* buffer, int n);
int file_write(int handle, const void* buffer, int n);

// Buffers the typed entries accept: any memory image (a word, an array
// element, a plain struct), or untyped memory.
template <typename T>
concept FileImage = std::is_void_v<T> || std::is_trivially_copyable_v<T>;
}  // namespace tv

// Reads n bytes into a character buffer. Shortfall.
inline int IREDFIL(int handle, char* buffer, int n) {
    return tv::file_read(handle, buffer, n);
}
// Reads n bytes into text, which becomes n characters long (none for n < 0);
// the bytes a short read does not deliver are blanks. Shortfall.
int ICREDFIL(int handle, std::string& text, int n);
// Reads n bytes into a buffer of any element type, byte for byte. Shortfall.
template <tv::FileImage T>
int JREDFIL(int handle, T* buffer, int n) {
    return tv::file_read(handle, buffer, n);
}
// Writes the first n bytes of text; a shorter text is made up with blanks.
int IRITFIL(int handle, std::string_view text, int n);
// Writes n bytes of a buffer of any element type, byte for byte. Shortfall.
template <tv::FileImage T>
int JRITFIL(int handle, const T* buffer, int n) {
    return tv::file_write(handle, buffer, n);
}

// Moves to the absolute 0-based position. 0, or -1.
int ISETFIL(int handle, std::int64_t position);
// Moves n bytes on from the current position (n = 0 asks where the handle is)
// and gives the new absolute position in `position` (-1 when the move failed).
// 0, or -1.
int IADVFIL(int handle, std::int64_t n, std::int64_t& position);

// Byte order: reverse each of the first n 2-, 4- or 8-byte words of a buffer
// in place. n < 1 leaves the buffer alone; swapping twice restores it.
namespace tv {
void swap_words(void* buffer, int n, int width);
}
template <tv::FileImage T>
void I2SWAP(T* buffer, int n) {
    tv::swap_words(buffer, n, 2);
}
template <tv::FileImage T>
void F4SWAP(T* buffer, int n) {
    tv::swap_words(buffer, n, 4);
}
template <tv::FileImage T>
void F8SWAP(T* buffer, int n) {
    tv::swap_words(buffer, n, 8);
}

// Splits two bytes into four signed 4-bit values (-8..7): the low and the high
// four bits of b1, then the low and the high four bits of b2.
void SPLEXP(std::uint8_t b1, std::uint8_t b2, int& e1, int& e2, int& e3, int& e4);

// ---------------------------------------------------------------- reading
namespace tv {

// A file opened for reading only (IOPNRLY) and closed when the object goes
// out of scope, so a reader that returns early on a bad line, a cancel or a
// failed allocation leaves no file open. A file that could not be opened
// has handle -1 and is not closed (the kit's error state keeps the failed
// open).
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(std::string_view name) : handle_(IOPNRLY(name)) {}
    ~ReadOnlyFile() {
        if (handle_ >= 0) ICLSFIL(handle_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int handle() const { return handle_; }
    bool is_open() const { return handle_ >= 0; }

  private:
    int handle_;
};

// A file read on from the handle's position in blocks of at least `block`
// bytes into memory of its own, handing out the next n bytes as a pointer
// into that memory: for a reader that takes item after item (a trace header,
// its samples) and converts each out of the memory, one system call per
// block and not per item, and no copy through the read-ahead. The memory
// holds at most the larger of a block and the largest item asked for; the
// handle's position is left where the blocks have read to, and what the
// reader holds is valid until the next call.
class BlockReader {
  public:
    BlockReader(int handle, std::size_t block) : handle_(handle), block_(block) {}
    // The next n bytes, or null when the file ends (or the read fails)
    // before them, or no memory can be had for them; a null hands out
    // nothing, so that a shorter item may still come.
    const std::uint8_t* next(std::size_t n);

  private:
    int handle_;
    std::size_t block_;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t room_ = 0;
    std::size_t at_ = 0;    // the first byte not handed out
    std::size_t held_ = 0;  // the bytes read into the memory
    bool ended_ = false;    // the file gave no more
};

}  // namespace tv

// ---------------------------------------------------------------- safe writing
namespace tv {

// Why a safe create failed.
enum class CreateFailure {
    None,               // the temporary file is open
    ReadOnly,           // the target exists and may not be written
    FolderNotWritable,  // the folder may not be written (permissions, a read-only disk)
    DiskFull,           // no room for a new file on the folder's disk
    NameTooLong,        // the target's name is longer than its folder allows
    NoFolder,           // the folder does not exist
    Failed,             // the target is a folder, a pipe, a device or a socket, or another
                        // reason stopped the temporary file
};

// Starts writing `target`: refuses a target that exists and may not be
// written, then creates a fresh temporary file under a short name of its own
// (IOsTempFile) in the folder of the file the target names (through symbolic
// links: IOsFileTarget) and returns its handle (-1 on failure, with the
// reason in *why): the handle of that create, so what is written goes into
// that file whatever takes its name meanwhile. The target is not touched
// until commit_file. Write with the layer's routines as usual.
int create_file_safely(std::string_view target, CreateFailure* why = nullptr);

// The second line of a writer's "cannot open" message: why the file could
// not be made, naming the folder where that is the reason (a folder that is
// missing because a file has its name is told as such); "" when no reason
// is known, and for ReadOnly, which the messages say themselves.
std::string create_failure_reason(CreateFailure why, std::string_view target);
// A writer's "cannot open" message: text, then the reason on a line of its
// own when one is known.
std::string with_create_failure_reason(std::string_view text, CreateFailure why,
                                       std::string_view target);
// The same for a message whose hint blames the file ("Be sure existing file
// is not read-only"): text, then the reason on a line of its own when one is
// known, else the hint after the text.
std::string with_create_failure_reason(std::string_view text, std::string_view hint, CreateFailure why,
                                       std::string_view target);
inline constexpr std::string_view kReasonFolderNotWritable = "The folder cannot be written: ";
inline constexpr std::string_view kReasonDiskFull = "The disk is full: ";
inline constexpr std::string_view kReasonNameTooLong = "The file name is too long for its folder";
inline constexpr std::string_view kReasonNoFolder = "The folder does not exist: ";
inline constexpr std::string_view kReasonFolderIsAFile = "In the folder's place there is a file: ";
// Closes the file and puts it in the target's place (IOsTempFileReplace),
// with the owner, group and permission bits of the target when there is
// one, so the users of the file keep the file they had. 0 when the target
// now holds what was written; -1 when closing or renaming failed, or when
// the temporary file's name no longer names the file written (another
// program put a link or another file there): the target is then as it was,
// and the temporary file is removed while it is still the one written. The
// kit's error state is left clear.
int commit_file(int handle);
// Closes the file and removes it; the target is as it was.
void abandon_file(int handle);

// A safe write that abandons itself unless committed: a writer that returns
// early on a failed write or a cancel leaves the target as it was.
class SafeFile {
  public:
    explicit SafeFile(std::string_view target) : handle_(create_file_safely(target, &why_)) {}
    ~SafeFile() {
        if (handle_ >= 0) abandon_file(handle_);
    }
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    int handle() const { return handle_; }
    bool is_open() const { return handle_ >= 0; }
    CreateFailure failure() const { return why_; }
    // As commit_file; afterwards the file is closed either way.
    int commit() {
        int h = handle_;
        handle_ = -1;
        return h >= 0 ? commit_file(h) : -1;
    }
    void abandon() {
        if (handle_ >= 0) abandon_file(handle_);
        handle_ = -1;
    }

  private:
    CreateFailure why_ = CreateFailure::None;
    int handle_;
};

// For tests: after `bytes` more bytes have been written through the layer,
// every further write fails as a failed kit write does (no byte moves, the
// shortfall is n + 1). A negative count switches the failure off.
void fail_writes_after(std::int64_t bytes);

}  // namespace tv
