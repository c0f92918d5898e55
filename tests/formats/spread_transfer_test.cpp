// SRTOTT: the picked traces into the shot, the travel times in single
// precision, the header, and the growth of a shot too small for the record.
// The send of what changed in a record shown: the cases the shot window's
// own tests do not reach.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "formats/spread_transfer.h"
#include "tests/formats/import_fixture.h"

namespace {

using tv::test::import_record;

SHOTREC picked_record(int n) {
    SHOTREC sr = import_record(n, 10, 0.5f, 0.0f, 4.0f);
    sr.DELAY = -10.0f;
    sr.SHOTX = 12.0f;
    sr.SHOTY = 3.0f;
    sr.SHOTDEPTH = 1.5f;
    sr.UPHOLE = 2.25f;
    sr.ISHOT = 2002;
    sr.SHOTELEV = 101.0f;
    for (int i = 0; i < n; ++i) {
        sr.IBPICK[i] = 100 + i;
        sr.GEOLOCY[i] = 0.5f * static_cast<float>(i);
        sr.GEOELE[i] = 200.0f + static_cast<float>(i);
    }
    return sr;
}

TEST(SpreadTransfer, PickedTracesInTraceOrderWithTheirValues) {
    SHOTREC sr = picked_record(24);
    sr.IBPICK[2] = 0;
    sr.IBPICK[6] = -3;
    sr.IBPICK[0] = 1;
    SHOTTIMES shot;
    ASSERT_EQ(SRTOTT(sr, shot), 0);
    ASSERT_EQ(shot.NGEO, 22);
    int k = 0;
    for (int i = 1; i <= 24; ++i) {
        if (i == 3 || i == 7) continue;
        SCOPED_TRACE(i);
        const float x = sr.GEOLOC[i - 1];
        EXPECT_EQ(shot.MapLoc[k], i);
        EXPECT_EQ(shot.OFFSETS[k], x);
        EXPECT_EQ(shot.GEOLOCE[k], x);
        EXPECT_EQ(shot.GEOLOC[k], x);
        EXPECT_EQ(shot.GEOLOCN[k], sr.GEOLOCY[i - 1]);
        EXPECT_EQ(shot.GEOLOCY[k], sr.GEOLOCY[i - 1]);
        EXPECT_EQ(shot.GEOLOCZ[k], sr.GEOELE[i - 1]);
        EXPECT_EQ(shot.OFFLINES[k], 0.0f);
        const float product = static_cast<float>(sr.IBPICK[i - 1]) * sr.DT;
        EXPECT_EQ(shot.TRTIMES[k], product + sr.DELAY);
        ++k;
    }
    EXPECT_EQ(shot.TRTIMES[0], 0.5f - 10.0f);  // pick 1: one interval after the delay
    EXPECT_EQ(shot.TRTIMES[1], 101 * 0.5f - 10.0f);

    EXPECT_EQ(shot.SHOTX, 12.0f);
    EXPECT_EQ(shot.SHOTXREC, 12.0f);
    EXPECT_EQ(shot.SHOTY, 3.0f);
    EXPECT_EQ(shot.SHOTYREC, 3.0f);
    EXPECT_EQ(shot.SHOTDEPTH, 1.5f);
    EXPECT_EQ(shot.UPHOLE, 2.25f);
    EXPECT_EQ(shot.SHOTNO, 2002);
    EXPECT_EQ(shot.SHOTELEV, 101.0f);
    EXPECT_EQ(shot.DELAY, -10.0f);
    EXPECT_EQ(shot.GEOX1, 0.0f);
    EXPECT_EQ(shot.GEOXN, 92.0f);
    EXPECT_EQ(shot.GEOY1, 0.0f);
    EXPECT_EQ(shot.GEOYN, 0.0f);
    EXPECT_EQ(shot.GEOMIN, 0.0f);
    EXPECT_EQ(shot.GEOMAX, 92.0f);
}

TEST(SpreadTransfer, WorkedTimesInSinglePrecision) {
    struct Case {
        int pick;
        float dt, delay, time;
    };
    const Case cases[] = {
        {100, 0.5f, -10.0f, 40.0f},
        {1, 0.125f, 3.0f, 3.125f},
        {333, 0.1f, 0.0f, 333 * 0.1f},
    };
    for (const Case& c : cases) {
        SHOTREC sr = picked_record(1);
        sr.IBPICK[0] = c.pick;
        sr.DT = c.dt;
        sr.DELAY = c.delay;
        SHOTTIMES shot;
        ASSERT_EQ(SRTOTT(sr, shot), 0);
        EXPECT_EQ(shot.TRTIMES[0], c.time) << c.pick;
    }
}

TEST(SpreadTransfer, DecreasingPositionsNanAndNoPick) {
    SHOTREC sr = picked_record(4);
    sr.GEOLOC = {30.0f, std::numeric_limits<float>::quiet_NaN(), 10.0f, 0.0f};
    SHOTTIMES shot;
    ASSERT_EQ(SRTOTT(sr, shot), 0);
    EXPECT_EQ(shot.GEOX1, 30.0f);
    EXPECT_EQ(shot.GEOXN, 0.0f);
    EXPECT_TRUE(std::isnan(shot.OFFSETS[1]));
    EXPECT_EQ(shot.GEOMIN, 0.0f);
    EXPECT_EQ(shot.GEOMAX, 30.0f);

    // No pick: nothing written into the arrays, the range at its start values.
    for (int& p : sr.IBPICK) p = 0;
    shot.TRTIMES[0] = 77.0f;
    ASSERT_EQ(SRTOTT(sr, shot), 0);
    EXPECT_EQ(shot.NGEO, 0);
    EXPECT_EQ(shot.TRTIMES[0], 77.0f);
    EXPECT_EQ(shot.GEOX1, 0.0f);
    EXPECT_EQ(shot.GEOXN, 0.0f);
    EXPECT_EQ(shot.GEOMIN, tv::kNoGeoMin);
    EXPECT_EQ(shot.GEOMAX, tv::kNoGeoMax);
}

TEST(SpreadTransfer, GrowsASmallShotKeepingItsOtherEntries) {
    SHOTREC sr = picked_record(48);
    SHOTTIMES shot;
    int status = 0;
    ALLOCSH(shot, 24, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 24; ++i) {
        shot.SYNTIMES[i] = 5.0f + i;
        shot.ILAYER[i] = 2;
        shot.LMASK[i] = true;
    }
    ASSERT_EQ(SRTOTT(sr, shot), 0);
    EXPECT_EQ(shot.NGEO, 48);
    ASSERT_GE(tv::shot_capacity(shot), 48);
    EXPECT_EQ(shot.MapLoc[47], 48);
    EXPECT_EQ(shot.OFFSETS[47], 47 * 4.0f);
    // Untouched by the transfer.
    EXPECT_EQ(shot.SYNTIMES[23], 28.0f);
    EXPECT_EQ(shot.ILAYER[0], 2);
    EXPECT_TRUE(shot.LMASK[5]);
    EXPECT_EQ(shot.SYNTIMES[30], 0.0f);

    // A shot without arrays gets them.
    SHOTTIMES bare;
    ASSERT_EQ(SRTOTT(sr, bare), 0);
    EXPECT_EQ(bare.NGEOARRAYS, 12);
    EXPECT_EQ(bare.NGEO, 48);
}

// A record shown with its shot laid over it (each trace on its geophone),
// edited, then sent: what arrives, and what a second send makes of it.
TEST(SpreadTransfer, SendingWhatChangedInAShownRecord) {
    const auto unnumbered = [](SHOTTIMES& shot) {
        for (int g = 0; g < shot.NGEO; ++g) shot.MapLoc[g] = 0;
    };
    struct Case {
        const char* what;
        std::function<void(SHOTTIMES&)> spread;  // the shot before it is shown
        std::function<void(SHOTREC&)> edit;      // the record once shown
        tv::RecordSend result;
        std::function<void(const SHOTTIMES&, const SHOTREC&)> check;
    };
    const std::vector<Case> cases = {
        // Geophones matched to their traces by position have no trace
        // numbers: looking at them gives them none.
        {"a shot without trace numbers, only looked at", unnumbered, [](SHOTREC&) {},
         tv::RecordSend::nothing, [](const SHOTTIMES& shot, const SHOTREC&) { EXPECT_EQ(shot.MapLoc[3], 0); }},
        {"a shot without trace numbers, one pick moved", unnumbered, [](SHOTREC& sr) { sr.IBPICK[1] = 150; },
         tv::RecordSend::sent,
         [](const SHOTTIMES& shot, const SHOTREC&) {
             for (int g = 0; g < shot.NGEO; ++g) EXPECT_EQ(shot.MapLoc[g], g + 1) << "numbered alike";
         }},
        // A new delay moves every pick's time, the one typed finer too.
        {"the delay set anew", [](SHOTTIMES&) {}, [](SHOTREC& sr) { sr.DELAY = 4.0f; }, tv::RecordSend::sent,
         [](const SHOTTIMES& shot, const SHOTREC& sr) {
             EXPECT_EQ(shot.DELAY, 4.0f);
             for (int g = 0; g < shot.NGEO; ++g)
                 EXPECT_EQ(shot.TRTIMES[g], static_cast<float>(sr.IBPICK[g]) * sr.DT + 4.0f) << g;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHOTREC sr = picked_record(8);
        SHOTTIMES shot;
        ASSERT_EQ(SRTOTT(sr, shot), 0);
        shot.TRTIMES[5] += 0.03f;  // typed finer than a sample
        shot.SHOTELEV = 99.0f;     // typed, where the record shows the ground
        c.spread(shot);
        tv::ShownRecord shown;
        std::vector<int> entry(8);
        for (int i = 0; i < 8; ++i) entry[i] = i + 1;
        ASSERT_EQ(tv::remember_shown(shown, sr, entry, shot.NGEO), 0);
        c.edit(sr);
        EXPECT_EQ(tv::send_record_changes(sr, shown, shot), c.result);
        EXPECT_EQ(shot.NGEO, 8);
        EXPECT_EQ(shot.SHOTELEV, 99.0f);
        c.check(shot, sr);
        EXPECT_EQ(tv::send_record_changes(sr, shown, shot), tv::RecordSend::nothing) << "sent twice";
    }
}

// A record without a snapshot of its own goes in whole, as SRTOTT puts it.
TEST(SpreadTransfer, ARecordNotShownGoesInWhole) {
    SHOTREC sr = picked_record(8);
    SHOTREC other = picked_record(8);
    SHOTTIMES shot;
    ASSERT_EQ(SRTOTT(sr, shot), 0);
    shot.SHOTELEV = 99.0f;
    tv::ShownRecord shown;
    ASSERT_EQ(tv::remember_shown(shown, other, {}, shot.NGEO), 0);
    EXPECT_EQ(tv::send_record_changes(sr, shown, shot), tv::RecordSend::sent);
    EXPECT_EQ(shot.SHOTELEV, sr.SHOTELEV);
}

}  // namespace
