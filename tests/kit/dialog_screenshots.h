#pragma once
// Where the dialog tests write their screenshots: $TARNOVAL_SCREENSHOTS when
// set (for a person to look at), else the test's temporary folder.
#include <cstdlib>
#include <string>

#include "tests/common/testdata.h"

namespace tv::test {

inline std::string screenshot_path(const std::string& name) {
    const char* dir = std::getenv("TARNOVAL_SCREENSHOTS");
    return (dir && *dir ? std::string(dir) : temp_dir()) + "/" + name;
}

}  // namespace tv::test
