// The binary file layer over the kit's byte-level file access, the byte-order
// swaps, and the safe writer (temporary file renamed over the target).
#include "library/binary_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <unordered_map>

#include "kit/kit.h"

namespace {

int open_in_mode(std::string_view name, int mode) {
    int handle = -1;
    IFileOpen(name, handle, mode);
    return handle >= 0 ? handle : -1;
}

// n minus the count the kit moved (-1 on failure), kept within int.
int shortfall(int n, int count) {
    long long s = static_cast<long long>(n) - count;
    return s > INT_MAX ? INT_MAX : static_cast<int>(s);
}

// Bytes that may still be written before the injected failure; -1 when off.
std::int64_t g_write_budget = -1;

// Safe writes under way: the target of each, by the handle of its temporary
// file.
std::unordered_map<int, std::string> g_pending;

std::string_view trim_blanks(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// The create failure of a reason the kit gave for a failed file call.
tv::CreateFailure failure_of(int reason) {
    switch (reason) {
        case FILE_REASON_NO_ACCESS:
            return tv::CreateFailure::FolderNotWritable;
        case FILE_REASON_NO_SPACE:
            return tv::CreateFailure::DiskFull;
        case FILE_REASON_NAME_TOO_LONG:
            return tv::CreateFailure::NameTooLong;
        case FILE_REASON_NO_FOLDER:
            return tv::CreateFailure::NoFolder;
        default:
            return tv::CreateFailure::Failed;
    }
}

// The folder of a file name ("." for a name without one).
std::string folder_of(std::string_view path) {
    const std::string_view name = trim_blanks(path);
    const std::size_t sep = name.find_last_of('/');
    if (sep == std::string_view::npos) return ".";
    return sep == 0 ? std::string("/") : std::string(name.substr(0, sep));
}

// Reverses the bytes of each of n words of type W at p (unaligned memory).
template <typename W, typename Reverse>
void reverse_each(unsigned char* p, int n, Reverse reverse) {
    for (int i = 0; i < n; ++i, p += sizeof(W)) {
        W w;
        std::memcpy(&w, p, sizeof(W));
        w = reverse(w);
        std::memcpy(p, &w, sizeof(W));
    }
}

// Clears the kit's error state and reports whether an error had been recorded.
bool kit_error_pending() {
    return InfoError(1) != KIT_ERR_NONE;
}

}  // namespace

int IOPNFIL(std::string_view name) {
    return open_in_mode(name, FILE_READWRITE);
}
int IOPNRLY(std::string_view name) {
    return open_in_mode(name, FILE_READ);
}
int MAKEFIL(std::string_view name) {
    return open_in_mode(name, FILE_CREATE);
}

int ICLSFIL(int handle) {
    IFileClose(handle);
    return 0;
}

namespace tv {

int file_read(int handle, void* buffer, int n) {
    if (n < 0) return 1;
    int count = -1;
    IFileRead(handle, buffer, n, count);
    return shortfall(n, count);
}

int file_write(int handle, const void* buffer, int n) {
    if (n < 0) return 1;
    if (g_write_budget >= 0) {
        if (n > g_write_budget) {
            g_write_budget = 0;
            return shortfall(n, -1);
        }
        g_write_budget -= n;
    }
    int count = -1;
    IFileWrite(handle, buffer, n, count);
    return shortfall(n, count);
}

void fail_writes_after(std::int64_t bytes) {
    g_write_budget = bytes < 0 ? -1 : bytes;
}

}  // namespace tv

int ICREDFIL(int handle, std::string& text, int n) {
    text.assign(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
    if (n <= 0) return tv::file_read(handle, text.data(), n);
    int missing = tv::file_read(handle, text.data(), n);
    // A failed read may have left bytes in the buffer; the text shows none of them.
    if (missing > n) text.assign(static_cast<std::size_t>(n), ' ');
    return missing;
}

int IRITFIL(int handle, std::string_view text, int n) {
    if (n > 0 && text.size() < static_cast<std::size_t>(n)) {
        std::string padded(text);
        padded.resize(static_cast<std::size_t>(n), ' ');
        return tv::file_write(handle, padded.data(), n);
    }
    return tv::file_write(handle, text.data(), n);
}

namespace tv {

const std::uint8_t* BlockReader::next(std::size_t n) {
    if (held_ - at_ >= n) {
        const std::uint8_t* p = bytes_.get() + at_;
        at_ += n;
        return p;
    }
    if (ended_ || n > static_cast<std::size_t>(INT_MAX)) return nullptr;
    // The bytes not handed out yet move to the front, then a block (or the
    // item, if larger) is read behind them.
    const std::size_t kept = held_ - at_;
    const std::size_t room = std::max(block_, n);
    if (room_ < room) {
        std::unique_ptr<std::uint8_t[]> larger(new (std::nothrow) std::uint8_t[room]);
        if (!larger) return nullptr;
        if (kept > 0) std::memcpy(larger.get(), bytes_.get() + at_, kept);
        bytes_ = std::move(larger);
        room_ = room;
    } else if (kept > 0) {
        std::memmove(bytes_.get(), bytes_.get() + at_, kept);
    }
    at_ = 0;
    held_ = kept;
    const std::size_t wanted = std::min(room_, static_cast<std::size_t>(INT_MAX)) - kept;
    const int missing = file_read(handle_, bytes_.get() + kept, static_cast<int>(wanted));
    const std::size_t got = missing < 0 || static_cast<std::size_t>(missing) > wanted
                                ? 0
                                : wanted - static_cast<std::size_t>(missing);
    held_ += got;
    ended_ = got < wanted;
    if (held_ < n) return nullptr;
    at_ = n;
    return bytes_.get();
}

}  // namespace tv

int ISETFIL(int handle, std::int64_t position) {
    std::int64_t at = -1;
    IFileSeek(handle, position, SEEK_FROM_START, at);
    return at >= 0 ? 0 : -1;
}

int IADVFIL(int handle, std::int64_t n, std::int64_t& position) {
    position = -1;
    IFileSeek(handle, n, SEEK_FROM_CURRENT, position);
    if (position < 0) {
        position = -1;
        return -1;
    }
    return 0;
}

namespace tv {

void swap_words(void* buffer, int n, int width) {
    auto* p = static_cast<unsigned char*>(buffer);
    if (width == 2)
        reverse_each<std::uint16_t>(p, n, [](std::uint16_t w) { return __builtin_bswap16(w); });
    if (width == 4)
        reverse_each<std::uint32_t>(p, n, [](std::uint32_t w) { return __builtin_bswap32(w); });
    if (width == 8)
        reverse_each<std::uint64_t>(p, n, [](std::uint64_t w) { return __builtin_bswap64(w); });
}

}  // namespace tv

void SPLEXP(std::uint8_t b1, std::uint8_t b2, int& e1, int& e2, int& e3, int& e4) {
    auto nibble = [](unsigned v) {
        return v >= 8 ? static_cast<int>(v) - 16 : static_cast<int>(v);
    };
    e1 = nibble(b1 & 0xFu);
    e2 = nibble(b1 >> 4);
    e3 = nibble(b2 & 0xFu);
    e4 = nibble(b2 >> 4);
}

// ---------------------------------------------------------------- safe writing
namespace tv {

int create_file_safely(std::string_view target_name, CreateFailure* why) {
    CreateFailure dummy;
    CreateFailure& reason = why ? *why : dummy;
    reason = CreateFailure::Failed;
    // A link stays a link: the file it names is the one replaced, and the
    // temporary file lies beside that file so that the rename stays within
    // its folder.
    const std::string target = IOsFileTarget(trim_blanks(target_name));
    if (target.empty() || IOsDirExists(target)) return -1;
    // Refuse a target that may not be written before anything is created: on
    // Linux a rename would replace a read-only file in a writable folder.
    if (IOsFileExists(target)) {
        InfoError(2);  // the reason below is the probe's
        int probe = IOPNFIL(target);
        if (probe < 0) {
            // A pipe, a device or a socket is no file to replace.
            reason = InfoError(2) == FILE_REASON_NOT_A_FILE ? CreateFailure::Failed : CreateFailure::ReadOnly;
            return -1;
        }
        ICLSFIL(probe);
    }
    InfoError(2);  // start from no reason
    std::string temp;
    int handle = -1;
    IOsTempFile(target, temp, handle);
    if (handle < 0) {
        reason = failure_of(InfoError(2));
        kit_error_pending();
        return -1;
    }
    g_pending[handle] = target;
    reason = CreateFailure::None;
    return handle;
}

std::string create_failure_reason(CreateFailure why, std::string_view target) {
    const std::string folder = folder_of(IOsFileTarget(trim_blanks(target)));
    switch (why) {
        case CreateFailure::FolderNotWritable:
            return std::string(kReasonFolderNotWritable) + folder;
        case CreateFailure::DiskFull:
            return std::string(kReasonDiskFull) + folder;
        case CreateFailure::NameTooLong:
            return std::string(kReasonNameTooLong);
        case CreateFailure::NoFolder:
            return std::string(IOsFileExists(folder) ? kReasonFolderIsAFile : kReasonNoFolder) + folder;
        case CreateFailure::None:
        case CreateFailure::ReadOnly:
        case CreateFailure::Failed:
            break;
    }
    return {};
}

std::string with_create_failure_reason(std::string_view text, CreateFailure why,
                                       std::string_view target) {
    std::string message(text);
    const std::string reason = create_failure_reason(why, target);
    if (!reason.empty()) message.append("\r\n").append(reason);
    return message;
}

std::string with_create_failure_reason(std::string_view text, std::string_view hint, CreateFailure why,
                                       std::string_view target) {
    std::string message(text);
    const std::string reason = create_failure_reason(why, target);
    if (reason.empty())
        message.append(hint);
    else
        message.append("\r\n").append(reason);
    return message;
}

int commit_file(int handle) {
    auto it = g_pending.find(handle);
    if (it == g_pending.end()) return -1;
    const std::string target = std::move(it->second);
    g_pending.erase(it);
    kit_error_pending();  // start from a clear error state
    IOsTempFileReplace(handle, target);
    return kit_error_pending() ? -1 : 0;
}

void abandon_file(int handle) {
    auto it = g_pending.find(handle);
    if (it == g_pending.end()) return;
    g_pending.erase(it);
    IOsTempFileDiscard(handle);
}

}  // namespace tv
