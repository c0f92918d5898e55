// Operating-system helpers: the program's arguments, the login name, folders
// and files by name.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace tv::kit {

std::string file_name_arg(std::string_view name) {
    std::size_t b = name.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = name.size();
    while (e > b) {
        const auto c = static_cast<unsigned char>(name[e - 1]);
        const bool control = (c > 0 && c < 0x20) || c == 0x7F;
        if (c != ' ' && !control) break;
        --e;
    }
    if (e == b) return {};
    std::string_view core = name.substr(b, e - b);
    if (core.find('\0') != std::string_view::npos) return {};
    return std::string(core);
}

}  // namespace tv::kit

namespace {

// The words the program was started with, argument 0 first.
std::vector<std::string> command_line() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        words.emplace_back(all, start, end - start);
        start = end + 1;
    }
    return words;
}

std::string program_path() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool stat_name(std::string_view name, struct stat& st) {
    std::string path = tv::kit::file_name_arg(name);
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace

void IOsArgument(int n, std::string& text) {
    text.clear();
    if (n < 0) return;
    if (n == 0) {
        text = program_path();
        if (!text.empty()) return;
    }
    // The command line cannot change while the program runs.
    static const std::vector<std::string> words = command_line();
    if (static_cast<std::size_t>(n) < words.size()) text = words[static_cast<std::size_t>(n)];
}

namespace {
// The password-database entry of the user running the program: its login
// name and home folder (blank when there is none).
struct UserEntry {
    std::string name, home;
};
UserEntry user_entry() {
    UserEntry e;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 4096);
    struct passwd pw {};
    struct passwd* found = nullptr;
    int rc;
    while ((rc = ::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found)) == ERANGE)
        buf.resize(buf.size() * 2);
    if (rc == 0 && found) {
        if (found->pw_name) e.name = found->pw_name;
        if (found->pw_dir) e.home = found->pw_dir;
    }
    return e;
}
}  // namespace

void IOsUserName(std::string& name) { name = user_entry().name; }

void IOsUserHome(std::string& path) { path = user_entry().home; }

bool IOsDirExists(std::string_view path) {
    struct stat st {};
    return stat_name(path, st) && S_ISDIR(st.st_mode);
}

void IOsDirMake(std::string_view path) {
    std::string dir = tv::kit::file_name_arg(path);
    if (dir.empty()) {
        tv::kit::record_error(KIT_ERR_FILE, "IOsDirMake");
        return;
    }
    // Each folder on the way, then the folder itself.
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string prefix = dir.substr(0, i);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) break;
    }
    if (!IOsDirExists(dir)) tv::kit::record_error(KIT_ERR_FILE, "IOsDirMake");
}

void IOsDirName(std::string& path) {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) {
            path.clear();
            tv::kit::record_error(KIT_ERR_FILE, "IOsDirName");
            return;
        }
        buf.resize(buf.size() * 2);
    }
    path = buf.data();
}

void IOsDirChange(std::string_view path) {
    std::string dir = tv::kit::file_name_arg(path);
    if (dir.empty() || ::chdir(dir.c_str()) != 0)
        tv::kit::record_error(KIT_ERR_FILE, "IOsDirChange");
}

void IOsDeleteFile(std::string_view name) {
    std::string file = tv::kit::file_name_arg(name);
    if (file.empty() || ::unlink(file.c_str()) != 0)
        tv::kit::record_error(KIT_ERR_FILE, "IOsDeleteFile");
}

void IOsRenameFile(std::string_view old_name, std::string_view new_name) {
    std::string from = tv::kit::file_name_arg(old_name);
    std::string to = tv::kit::file_name_arg(new_name);
    if (from.empty() || to.empty()) {
        tv::kit::record_error(KIT_ERR_FILE, "IOsRenameFile");
        return;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0)
        tv::kit::record_file_error("IOsRenameFile", errno);
}

bool IOsFileExists(std::string_view name) {
    struct stat st {};
    return stat_name(name, st) && !S_ISDIR(st.st_mode);
}

std::int64_t IOsFileSize(std::string_view name) {
    struct stat st {};
    if (!stat_name(name, st) || S_ISDIR(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::string IOsFileTarget(std::string_view name) {
    const std::string given = tv::kit::file_name_arg(name);
    std::string current = given;
    constexpr int kMostLinks = 40;
    for (int depth = 0; depth <= kMostLinks && !current.empty(); ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return given;
        link.resize(static_cast<std::size_t>(n));
        if (link.front() != '/') {
            // A relative link names a file beside the link itself.
            const std::size_t sep = current.find_last_of('/');
            if (sep != std::string::npos) link = current.substr(0, sep + 1) + link;
        }
        current = std::move(link);
    }
    return given;
}

namespace {

std::function<void(const std::string&, tv::testing::TempFileStep)> g_temp_file_hook;

void temp_file_step(const std::string& name, tv::testing::TempFileStep step) {
    if (g_temp_file_hook) g_temp_file_hook(name, step);
}

// True while `name` is the file the descriptor of a safe save wrote: a
// regular file (not a link to one) of the same device and inode. Another
// program that may write the folder can have put something else in its
// place since it was made.
bool names_temp_file(const tv::kit::TempFile& file) {
    struct stat st {};
    return ::lstat(file.name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_dev) == file.device &&
           static_cast<std::uint64_t>(st.st_ino) == file.inode;
}

// Removes the temporary file of a save that does not go ahead, but only
// while its name is still that file: what another program put there is not
// ours to remove.
void remove_temp_file(const tv::kit::TempFile& file) {
    if (names_temp_file(file)) ::unlink(file.name.c_str());
}

// Gives the file open on fd the owner, group and permission bits of the
// file st describes, as far as the process may set them. The owner first: a
// change of owner may clear the set-id bits that the permission bits then
// restore. Through the descriptor, so only the file written changes.
void give_attributes(int fd, const struct stat& st) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    (void)::fchmod(fd, st.st_mode & 07777);
}

}  // namespace

namespace tv::testing {
void set_temp_file_hook(std::function<void(const std::string& name, TempFileStep step)> hook) {
    g_temp_file_hook = std::move(hook);
}
}  // namespace tv::testing

void IOsTempFile(std::string_view target, std::string& name, int& handle) {
    name.clear();
    handle = -1;
    const std::string path = tv::kit::file_name_arg(target);
    if (path.empty()) {
        tv::kit::record_error(KIT_ERR_FILE, "IOsTempFile");
        return;
    }
    const std::size_t sep = path.find_last_of('/');
    const std::string prefix = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    const std::string folder = prefix.empty() ? std::string(".") : prefix;
    const std::size_t own = path.size() - prefix.size();
    // The target's own name must fit its folder, or the rename that puts the
    // file in its place would fail after the whole file was written.
    errno = 0;
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit < 0) {
        if (errno != 0) {
            tv::kit::record_file_error("IOsTempFile", errno);
            return;
        }
        limit = NAME_MAX;
    }
    if (own > static_cast<std::size_t>(limit) || path.size() >= PATH_MAX) {
        tv::kit::record_file_error("IOsTempFile", ENAMETOOLONG);
        return;
    }
    static std::mt19937 gen{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix + "~tv";
        const std::uint32_t r = gen();
        for (int i = 0; i < 8; ++i) candidate += hex[(r >> (4 * i)) & 0xF];
        candidate += ".tmp";
        // The file is written through this descriptor and never opened by
        // name again: whatever takes its name later is not written.
        int fd;
        do {
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            struct stat st {};
            const bool known = ::fstat(fd, &st) == 0;
            const tv::kit::TempFile made{fd, static_cast<std::uint64_t>(st.st_dev),
                                         static_cast<std::uint64_t>(st.st_ino), candidate};
            handle = known ? tv::kit::adopt_temp_file(made) : -1;
            if (handle < 0) {
                if (known) remove_temp_file(made);
                ::close(fd);
                tv::kit::record_error(KIT_ERR_FILE, "IOsTempFile");
                return;
            }
            temp_file_step(candidate, tv::testing::TempFileStep::Created);
            name = std::move(candidate);
            return;
        }
        if (errno != EEXIST) {
            tv::kit::record_file_error("IOsTempFile", errno);
            return;
        }
    }
    tv::kit::record_file_error("IOsTempFile", EEXIST);
}

namespace tv::kit {

bool replace_with_temp_file(int handle, std::string_view target_name) {
    TempFile file;
    if (!release_temp_file(handle, file)) {
        record_error(KIT_ERR_FILE, "IOsTempFileReplace");
        return false;
    }
    temp_file_step(file.name, tv::testing::TempFileStep::Written);
    const std::string target = file_name_arg(target_name);
    // The new file takes the place of the old one for its users too: its
    // owner, group and permission bits (0664 stays 0664).
    struct stat old {};
    if (!target.empty() && ::stat(target.c_str(), &old) == 0 && !S_ISDIR(old.st_mode))
        give_attributes(file.fd, old);
    // The new file is on the disk before its name replaces the old one: a
    // crash or power cut just after the save leaves the old file or the new
    // one whole, never an empty or half-written file under the project's name.
    int synced;
    do {
        synced = ::fsync(file.fd);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != EROFS) {
        const int error = errno;
        ::close(file.fd);
        remove_temp_file(file);
        record_file_error("IOsTempFileReplace", error);
        return false;
    }
    if (::close(file.fd) != 0) {
        const int error = errno;
        remove_temp_file(file);
        record_file_error("IOsTempFileReplace", error);
        return false;
    }
    // Only the file written goes in the target's place: a link or another
    // file put under its name is left where it is, and so is the target.
    if (target.empty() || !names_temp_file(file)) {
        remove_temp_file(file);
        record_error(KIT_ERR_FILE, "IOsTempFileReplace");
        return false;
    }
    if (std::rename(file.name.c_str(), target.c_str()) != 0) {
        const int error = errno;
        remove_temp_file(file);
        record_file_error("IOsTempFileReplace", error);
        return false;
    }
    return true;
}

void discard_temp_file(int handle) {
    TempFile file;
    if (!release_temp_file(handle, file)) {
        record_error(KIT_ERR_FILE, "IOsTempFileDiscard");
        return;
    }
    ::close(file.fd);
    remove_temp_file(file);
}

}  // namespace tv::kit

void IOsTempFileReplace(int handle, std::string_view target) {
    tv::kit::replace_with_temp_file(handle, target);
}

void IOsTempFileDiscard(int handle) { tv::kit::discard_temp_file(handle); }

FileStamp IOsFileStamp(std::string_view name) {
    FileStamp stamp;
    struct stat st {};
    if (!stat_name(name, st) || S_ISDIR(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modified_ns =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

void IOsSystemDir(std::string& path) {
    path.clear();
}
