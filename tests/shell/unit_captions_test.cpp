// The distance captions of the shot-record and refraction windows in the
// project's unit, for a spread created in feet through File > Create Spread
// and one in metres.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/shell/interpretation_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

std::vector<std::string> texts_of(int window) {
    std::vector<std::string> texts;
    for (const t::DrawPrimitive& p : t::journal(window))
        if (p.kind == "text") texts.push_back(p.text);
    return texts;
}

bool has(const std::vector<std::string>& texts, const std::string& s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
}

TEST_F(InterpretationTest, ShotAndRefractionWindowsCaptionDistancesInTheProjectsUnit) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    for (const bool feet : {false, true}) {
        const std::string shown = feet ? "Distance (ft)" : "Distance (m)";
        const std::string other = feet ? "Distance (m)" : "Distance (ft)";
        SCOPED_TRACE(shown);
        TearDown();
        SetUp();
        create_spread_of_copies(std::filesystem::path(testdata_path("field_example_01/data")), feet);
        choose(kCmdPickBreaks);
        const int shot = child_windows.IWINSHOT;
        ASSERT_TRUE(window_open(shot));
        // View > By Position: the traces at their geophones' positions.
        t::start_journal(shot);
        ASSERT_TRUE(shot_command(kCmdByPosition));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(has(texts_of(shot), shown));
        EXPECT_FALSE(has(texts_of(shot), other));
        t::stop_journal(shot);
        // The flat-layer refraction window of the shown shot, drawn again.
        ASSERT_TRUE(shot_command(kCmdRefractionFlatLayer));
        const int ref = child_windows.IWINREF;
        ASSERT_TRUE(window_open(ref));
        t::start_journal(ref);
        WindowSelect(ref);
        WindowClear();
        ASSERT_TRUE(serve(MSG_EXPOSE, ref));
        EXPECT_TRUE(has(texts_of(ref), shown));
        EXPECT_FALSE(has(texts_of(ref), other));
        t::stop_journal(ref);
    }
}

}  // namespace
}  // namespace tv::test
