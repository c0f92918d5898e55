#pragma once
// Helpers of the dialog tests: the queued messages, and where screenshots go
// ($TARNOVAL_SCREENSHOTS when set, for a person to look at, else the test's
// temporary folder).
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "tests/common/testdata.h"

namespace tv::test {

// Takes every queued message, in order.
inline std::vector<std::pair<int, WinMessage>> drain_messages() {
    std::vector<std::pair<int, WinMessage>> out;
    for (;;) {
        int type = 0;
        WinMessage m;
        WMessagePeek(type, m);
        if (type == MSG_NONE) return out;
        out.emplace_back(type, m);
    }
}

inline std::string screenshot_path(const std::string& name) {
    const char* dir = std::getenv("TARNOVAL_SCREENSHOTS");
    return (dir && *dir ? std::string(dir) : temp_dir()) + "/" + name;
}

}  // namespace tv::test
