// Byte-level file access: numbered handles over POSIX descriptors with 64-bit
// positions. Reads go through a read-ahead buffer so that the many small reads
// of the trace readers (words, headers) cost no system call each, while large
// reads go straight into the caller's buffer. Writes go straight to the file,
// so a write that fails is reported by the call that made it.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

constexpr std::size_t READ_AHEAD = 64 * 1024;
// What a read that misses the read-ahead after a move elsewhere in the file
// fills at least.
constexpr std::size_t SPARSE_FILL = 512;

struct OpenFile {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::int64_t pos = 0;
    // Read-ahead: bytes [buf_start, buf_start + buf_len) of the file.
    std::unique_ptr<unsigned char[]> buf;
    std::int64_t buf_start = 0;
    std::size_t buf_len = 0;
    // Where the last read ended: a read that starts there goes on reading.
    std::int64_t read_end = 0;
    // The name of a file IOsTempFile made ("" for a file opened by name).
    std::string temp_name;
};

struct FileTable {
    std::unordered_map<int, OpenFile> open;
    int next_handle = 1;  // handles are never reused, so a stale handle finds nothing
} g_files;

OpenFile* find(int handle) {
    auto it = g_files.open.find(handle);
    return it == g_files.open.end() ? nullptr : &it->second;
}

// No write permission for anyone: the file is read-only, also for root, who
// would otherwise be let through by open().
bool read_only(const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

ssize_t pread_full(int fd, unsigned char* out, std::size_t n, std::int64_t pos) {
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(pos + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

// After a write, no handle on the same file may serve bytes it read before.
void drop_read_ahead(const OpenFile& written) {
    for (auto& [h, f] : g_files.open)
        if (f.dev == written.dev && f.ino == written.ino) f.buf_len = 0;
}

// The open file of a read or write of n bytes, or null (the error recorded).
OpenFile* transfer_target(const char* routine, int handle, int n) {
    OpenFile* f = find(handle);
    if (!f) {
        tv::kit::record_error(KIT_ERR_FILE, routine);
    } else if (n < 0) {
        tv::kit::record_error(KIT_ERR_BAD_ARGUMENT, routine);
        f = nullptr;
    }
    return f;
}

void read_bytes(const char* routine, int handle, unsigned char* out, int n, int& count) {
    count = -1;
    OpenFile* f = transfer_target(routine, handle, n);
    if (!f) return;
    if (n == 0) {  // nothing to move; the buffer may be null
        count = 0;
        return;
    }
    std::size_t want = static_cast<std::size_t>(n);
    std::size_t got = 0;
    if (f->buf_len > 0 && f->pos >= f->buf_start &&
        f->pos < f->buf_start + static_cast<std::int64_t>(f->buf_len)) {
        std::size_t off = static_cast<std::size_t>(f->pos - f->buf_start);
        std::size_t take = std::min(want, f->buf_len - off);
        std::memcpy(out, f->buf.get() + off, take);
        got = take;
    }
    while (got < want) {
        std::size_t rest = want - got;
        if (rest >= READ_AHEAD) {
            ssize_t r = pread_full(f->fd, out + got, rest, f->pos + static_cast<std::int64_t>(got));
            if (r < 0) {
                tv::kit::record_error(KIT_ERR_FILE, routine);
                return;
            }
            got += static_cast<std::size_t>(r);
            break;
        }
        if (!f->buf) f->buf = std::make_unique<unsigned char[]>(READ_AHEAD);
        std::int64_t at = f->pos + static_cast<std::int64_t>(got);
        // A read that goes on where the last one ended fills the whole
        // read-ahead; one after a move elsewhere (a reader walking from
        // header to header) only a little beyond what it asks for, so that
        // the bytes it then skips are not copied.
        const std::size_t fill =
            f->pos == f->read_end ? READ_AHEAD : std::min(READ_AHEAD, std::max(rest, SPARSE_FILL));
        ssize_t r = pread_full(f->fd, f->buf.get(), fill, at);
        if (r < 0) {
            f->buf_len = 0;
            tv::kit::record_error(KIT_ERR_FILE, routine);
            return;
        }
        f->buf_start = at;
        f->buf_len = static_cast<std::size_t>(r);
        std::size_t take = std::min(rest, f->buf_len);
        std::memcpy(out + got, f->buf.get(), take);
        got += take;
        if (f->buf_len < fill) break;  // end of file
    }
    f->pos += static_cast<std::int64_t>(got);
    f->read_end = f->pos;
    count = static_cast<int>(got);
}

void write_bytes(const char* routine, int handle, const unsigned char* in, int n, int& count) {
    count = -1;
    OpenFile* f = transfer_target(routine, handle, n);
    if (!f) return;
    if (n == 0) {
        count = 0;
        return;
    }
    std::size_t done = 0;
    std::size_t want = static_cast<std::size_t>(n);
    int error = 0;
    while (done < want) {
        ssize_t r = ::pwrite(f->fd, in + done, want - done,
                             static_cast<off_t>(f->pos + static_cast<std::int64_t>(done)));
        if (r < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    if (done > 0) drop_read_ahead(*f);
    if (done < want) {
        // Part of the data may have reached the file; the position stays where
        // the caller asked to write, so a retry writes the same bytes again.
        tv::kit::record_file_error(routine, error);
        return;
    }
    f->pos += static_cast<std::int64_t>(done);
    count = n;
}

}  // namespace

void IFileOpen(std::string_view name, int& handle, int mode) {
    handle = -1;
    if (mode != FILE_READ && mode != FILE_CREATE && mode != FILE_READWRITE) {
        tv::kit::record_error(KIT_ERR_BAD_ARGUMENT, "IFileOpen");
        return;
    }
    std::string path = tv::kit::file_name_arg(name);
    if (path.empty()) {
        tv::kit::record_error(KIT_ERR_FILE, "IFileOpen");
        return;
    }
    // Check before opening: an open with O_TRUNC would empty a read-only file
    // when the caller is root, and an open of a named pipe waits until
    // another program opens its other end (for ever, at a start that reads
    // the last project).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            tv::kit::record_file_reason("IFileOpen", FILE_REASON_NOT_A_FILE);
            return;
        }
        if (mode != FILE_READ && read_only(st)) {
            tv::kit::record_error(KIT_ERR_FILE, "IFileOpen");
            return;
        }
    }
    // Without waiting, should a pipe take the name after the check; the
    // descriptor's own kind is checked once it is open.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (mode == FILE_READ) flags |= O_RDONLY;
    if (mode == FILE_CREATE) flags |= O_WRONLY | O_CREAT | O_TRUNC;
    if (mode == FILE_READWRITE) flags |= O_RDWR;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        tv::kit::record_file_error("IFileOpen", errno);
        return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        tv::kit::record_file_reason("IFileOpen", FILE_REASON_NOT_A_FILE);
        return;
    }
    // A regular file's reads and writes never wait anyway; the flag goes.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (g_files.next_handle == std::numeric_limits<int>::max()) {
        ::close(fd);
        tv::kit::record_error(KIT_ERR_FILE, "IFileOpen");
        return;
    }
    handle = g_files.next_handle++;
    OpenFile& f = g_files.open[handle];
    f.fd = fd;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
}

namespace tv::kit {

int adopt_temp_file(const TempFile& file) {
    if (g_files.next_handle == std::numeric_limits<int>::max()) return -1;
    const int handle = g_files.next_handle++;
    OpenFile& f = g_files.open[handle];
    f.fd = file.fd;
    f.dev = static_cast<dev_t>(file.device);
    f.ino = static_cast<ino_t>(file.inode);
    f.temp_name = file.name;
    return handle;
}

bool release_temp_file(int handle, TempFile& file) {
    auto it = g_files.open.find(handle);
    if (it == g_files.open.end() || it->second.temp_name.empty()) return false;
    file.fd = it->second.fd;
    file.device = static_cast<std::uint64_t>(it->second.dev);
    file.inode = static_cast<std::uint64_t>(it->second.ino);
    file.name = std::move(it->second.temp_name);
    g_files.open.erase(it);
    return true;
}

int temp_file_descriptor(int handle) {
    const OpenFile* f = find(handle);
    return f && !f->temp_name.empty() ? f->fd : -1;
}

}  // namespace tv::kit

void IFileRead(int handle, void* buffer, int n, int& count) {
    read_bytes("IFileRead", handle, static_cast<unsigned char*>(buffer), n, count);
}

void IFileReadChar(int handle, std::string& text, int n, int& count) {
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    read_bytes("IFileReadChar", handle, reinterpret_cast<unsigned char*>(text.data()), n, count);
    text.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void IFileReadPieces(int handle, const FilePiece* pieces, std::size_t n, std::int64_t& count) {
    count = -1;
    OpenFile* f = find(handle);
    if (!f || (n > 0 && !pieces)) {
        tv::kit::record_error(f ? KIT_ERR_BAD_ARGUMENT : KIT_ERR_FILE, "IFileReadPieces");
        return;
    }
    std::vector<iovec> io;
    io.reserve(std::min<std::size_t>(n, IOV_MAX));
    std::int64_t got = 0;
    std::size_t k = 0;      // the piece being filled
    std::size_t done = 0;   // of its bytes, those filled
    for (;;) {
        while (k < n && done == pieces[k].bytes) {
            ++k;
            done = 0;
        }
        if (k == n) break;
        io.clear();
        for (std::size_t j = k; j < n && io.size() < IOV_MAX; ++j) {
            const std::size_t skip = j == k ? done : 0;
            if (pieces[j].bytes > skip)
                io.push_back({static_cast<unsigned char*>(pieces[j].into) + skip, pieces[j].bytes - skip});
        }
        const ssize_t r = ::preadv(f->fd, io.data(), static_cast<int>(io.size()), static_cast<off_t>(f->pos + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            tv::kit::record_error(KIT_ERR_FILE, "IFileReadPieces");
            return;
        }
        if (r == 0) break;  // end of file
        got += r;
        // On from the pieces the read filled, into the one it ended in.
        for (std::size_t left = static_cast<std::size_t>(r); left > 0;) {
            const std::size_t take = std::min(left, pieces[k].bytes - done);
            left -= take;
            done += take;
            if (done == pieces[k].bytes) {
                ++k;
                done = 0;
            }
        }
    }
    f->pos += got;
    f->read_end = f->pos;
    count = got;
}

void IFileWrite(int handle, const void* buffer, int n, int& count) {
    write_bytes("IFileWrite", handle, static_cast<const unsigned char*>(buffer), n, count);
}

void IFileWriteChar(int handle, std::string_view text, int n, int& count) {
    if (n > 0 && text.size() < static_cast<std::size_t>(n)) {
        std::string padded(text);
        padded.resize(static_cast<std::size_t>(n), ' ');
        write_bytes("IFileWriteChar", handle, reinterpret_cast<const unsigned char*>(padded.data()),
                    n, count);
        return;
    }
    write_bytes("IFileWriteChar", handle, reinterpret_cast<const unsigned char*>(text.data()), n,
                count);
}

void IFileSeek(int handle, std::int64_t offset, int origin, std::int64_t& position) {
    position = -1;
    OpenFile* f = find(handle);
    if (!f) {
        tv::kit::record_error(KIT_ERR_FILE, "IFileSeek");
        return;
    }
    std::int64_t base;
    if (origin == SEEK_FROM_START) {
        base = 0;
    } else if (origin == SEEK_FROM_CURRENT) {
        base = f->pos;
    } else {
        tv::kit::record_error(KIT_ERR_BAD_ARGUMENT, "IFileSeek");
        return;
    }
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) ||
        base + offset < 0) {
        tv::kit::record_error(KIT_ERR_FILE, "IFileSeek");
        return;
    }
    f->pos = base + offset;
    position = f->pos;
}

int IFileClose(int handle) {
    auto it = g_files.open.find(handle);
    if (it == g_files.open.end()) {
        tv::kit::record_error(KIT_ERR_FILE, "IFileClose");
        return 0;
    }
    if (::close(it->second.fd) != 0) tv::kit::record_file_error("IFileClose", errno);
    g_files.open.erase(it);
    return 0;
}
