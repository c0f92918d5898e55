// The automatic picking of Create Spread on a real survey: five SEG-2 shots
// whose first breaks a geophysicist picked by hand. The simple picker with
// Create Spread's fixed parameters must land near those picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "shotwindow/picker_records.h"
#include "storage/shot_record.h"
#include "tests/common/hand_picks.h"
#include "tests/common/testdata.h"

namespace {

using tv::test::HandPicks;
using tv::test::point_at;
using tv::test::read_sgt;

TEST(PickerFieldData, CreateSpreadPicksLandNearTheHandPicks) {
    TV_REQUIRE_TESTDATA();
    const std::string dir = tv::test::testdata_path("field_example_01");
    const HandPicks hand = read_sgt(dir + "/picks/field_example_01.sgt");
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    std::vector<float> errors_ms;
    for (int file = 2001; file <= 2005; ++file) {
        SCOPED_TRACE(file);
        SHOTREC sr;
        ASSERT_EQ(SEG2IN(sr, dir + "/data/" + std::to_string(file) + ".dat"), 0);
        sr.LPICKS = false;
        for (int j = 1; j <= sr.NTRACE; ++j) sr.IBPICK[j - 1] = 0;
        tv::import_pick_traces(sr);
        const int s = point_at(hand, sr.SHOTX);
        ASSERT_GT(s, 0) << sr.SHOTX;
        for (int j = 1; j <= sr.NTRACE; ++j) {
            const int g = point_at(hand, sr.GEOLOC[j - 1]);
            auto it = hand.time.find({s, g});
            if (it == hand.time.end()) continue;
            const float picked_ms = sr.DELAY + static_cast<float>(sr.IBPICK[j - 1]) * sr.DT;
            const float error = std::fabs(picked_ms - 1000.0f * it->second);
            errors_ms.push_back(error);
            // Near the shot the first break stands well above the noise: there
            // the picker must agree with the geophysicist to a few samples.
            if (std::fabs(sr.GEOLOC[j - 1] - sr.SHOTX) <= 16.0f) {
                EXPECT_LE(error, 4.0f) << "trace " << j << " at " << sr.GEOLOC[j - 1];
            }
        }
    }
    tv::reset_trace_file_ui();
    ASSERT_GE(errors_ms.size(), 100u);
    std::sort(errors_ms.begin(), errors_ms.end());
    // Far from the shot the simple picker with fixed parameters is thrown by
    // noisy traces now and then, but half its picks stay close.
    const float median = errors_ms[errors_ms.size() / 2];
    EXPECT_LE(median, 6.0f);
    RecordProperty("median_error_ms", std::to_string(median));
}

}  // namespace
