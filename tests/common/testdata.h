#pragma once
// Where the tests find their files. Real files from other programs lie in the
// shared test-data folder (read-only; copy before writing near them); small
// fixtures of our own lie in tests/data/.
#include <string>

namespace tv::test {

// The shared test-data folder: $TARNOVAL_TESTDATA when set, else the folder
// beside the project, else the workplace's shared folder. Empty when none exists.
std::string testdata_dir();

// testdata_dir() + "/" + rel, or "" when the folder is absent.
std::string testdata_path(const std::string& rel);

// tests/data/ + rel.
std::string fixture_path(const std::string& rel);

// A fresh, empty temporary folder for one test; removed at the end of the run.
std::string temp_dir();

}  // namespace tv::test

// Skips the current test with a clear message when the shared test data are absent.
#define TV_REQUIRE_TESTDATA()                                                        \
    do {                                                                             \
        if (::tv::test::testdata_dir().empty())                                      \
            GTEST_SKIP() << "shared test-data folder not found (set TARNOVAL_TESTDATA)"; \
    } while (0)
