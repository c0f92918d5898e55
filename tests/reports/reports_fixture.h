#pragma once
// Shared set-up of the tests of reports/: the kit's harness with a main
// window, a fresh folder, the run states reset, small spreads and files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/binary_file.h"
#include "reports/boreholes.h"
#include "reports/mavrel.h"
#include "storage/pick_file.h"
#include "tests/common/testdata.h"
#include "tests/model/model_builders.h"
#include "tests/model/model_fixtures.h"

namespace tv::test {

class ReportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tv::testing::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        tv::reset_mavrel_state();
        tv::reset_borehole_state();
        dir = temp_dir();
    }
    void TearDown() override {
        tv::fail_writes_after(-1);
        EXPECT_EQ(tv::testing::pending_responders(), 0);
        WindowClose();
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::string dir;
};

inline std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void spit(const std::string& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// Lines joined with CR LF, each ended by it.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// The texts of every message box shown since the harness started.
inline std::vector<std::string> message_texts() {
    std::vector<std::string> r;
    for (const auto& m : tv::testing::modal_log())
        if (m.kind == tv::testing::ModalRequest::Kind::MessageBox) r.push_back(m.text);
    return r;
}

// A shot at x with geophones at positions, their times and synthetic times.
inline SHOTTIMES make_shot(float x, const std::vector<float>& positions, const std::vector<float>& times,
                           const std::vector<float>& synthetic = {}) {
    SHOTTIMES s;
    int st = 0;
    ALLOCSH(s, static_cast<int>(positions.size()), st);
    s.NGEO = static_cast<int>(positions.size());
    s.SHOTX = x;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        s.OFFSETS[i] = positions[i];
        s.GEOLOC[i] = positions[i];
        s.TRTIMES[i] = times[i];
        s.SYNTIMES[i] = i < synthetic.size() ? synthetic[i] : 0.0f;
    }
    return s;
}

inline PICKFILE make_spread(const std::string& name, const std::string& units, std::vector<SHOTTIMES> shots) {
    PICKFILE pf;
    pf.PFNAME = name;
    pf.UNITS = units;
    pf.NSHOTS = static_cast<int>(shots.size());
    for (const SHOTTIMES& s : shots) pf.NGEOMAX = std::max(pf.NGEOMAX, s.NGEO);
    pf.SHOTS = std::move(shots);
    pf.CALCFLAG.assign(pf.SHOTS.size(), Logical(false));
    return pf;
}

// The header and five empty lines of a MAVREL file for a name and code.
inline std::vector<std::string> mavrel_head(const std::string& name8, const std::string& code4) {
    return {"     " + name8 + "  " + code4 + "     1.000     0.000     0.000     0.000     0.000        ",
            "", "", "", "", ""};
}

}  // namespace tv::test
