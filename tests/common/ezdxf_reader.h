#pragma once
// DXF files read as a CAD program reads them: Debian's python3-ezdxf loads
// each file with its recover loader and audits it (tests/common/ezdxf_check.py
// says what else it checks). The test command installs the package; a test
// fails, and says so, when it is missing.

#include <string>
#include <vector>

namespace tv::test {

struct EzdxfVerdict {
    bool clean = false;   // every file read clean
    std::string report;   // what the check printed (its faults, or one line per file)
};

// Runs the check on the files.
EzdxfVerdict ezdxf_check(const std::vector<std::string>& files);

}  // namespace tv::test
