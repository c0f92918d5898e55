/*
 * Resolves the paths of shared test data and of fixtures, and hands out numbered scratch folders
 * under one root per process. The root is made on the first request and removed when the process
 * exits normally.
 */
#include "tests/common/testdata.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tv::test {

std::string testdata_dir() {
    // An empty value, or one that names no folder, falls through to the next place.
    if (const char* env = std::getenv("TARNOVAL_TESTDATA"); env && *env && fs::is_directory(env))
        return env;
    if (fs::is_directory(TARNOVAL_TESTDATA_DIR)) return TARNOVAL_TESTDATA_DIR;
    // The shared folder of the workplace, for a checkout that does not lie beside it.
    if (fs::is_directory("/work/shared/testdata")) return "/work/shared/testdata";
    return {};
}

std::string testdata_path(const std::string& rel) {
    std::string dir = testdata_dir();
    return dir.empty() ? std::string() : dir + "/" + rel;
}

std::string fixture_path(const std::string& rel) {
    return std::string(TARNOVAL_TEST_FIXTURES_DIR) + "/" + rel;
}

namespace {
struct TempRoot {
    fs::path root;
    TempRoot() {
        root = fs::temp_directory_path() / ("tarnoval-test-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run may already have this name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~TempRoot() {
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(root, ec);
    }
};
}  // namespace

std::string temp_dir() {
    static TempRoot root;
    static std::atomic<int> counter{0};
    fs::path dir = root.root / std::to_string(counter++);
    fs::create_directories(dir);
    return dir.string();
}

}  // namespace tv::test
