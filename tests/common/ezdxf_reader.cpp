/*
 * Turns a list of files into one shell command for the Python check, runs it through a pipe and
 * maps its output and exit status to a verdict. The verdict starts as not clean, so an early
 * return with a reason counts as a failure.
 */
#include "tests/common/ezdxf_reader.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

namespace tv::test {

namespace {

// Debian's own interpreter, where python3-ezdxf installs its module (another
// python3 first on the PATH would not see it).
constexpr const char* kPython = "/usr/bin/python3";

// Nothing can be escaped inside single quotes, so an inner quote closes them, adds an escaped
// quote and reopens them: a'b becomes 'a'\''b'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

EzdxfVerdict ezdxf_check(const std::vector<std::string>& files) {
    EzdxfVerdict v;
    const std::filesystem::path script = std::filesystem::path(TARNOVAL_TEST_COMMON_DIR) / "ezdxf_check.py";
    if (!std::filesystem::is_regular_file(script)) {
        v.report = "the check " + script.string() + " is missing";
        return v;
    }
    std::string command = std::string(kPython) + " " + quoted(script.string());
    for (const std::string& f : files) command += " " + quoted(f);
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        v.report = "cannot run " + command;
        return v;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) v.report.append(buffer, n);
    const int status = ::pclose(pipe);
    v.clean = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // 127 is the shell's status for a command it cannot find.
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 127)
        v.report += kPython + std::string(" is not installed (the test command installs python3-ezdxf)");
    return v;
}

}  // namespace tv::test
