// The time/intercept analysis of GRM Interpretation through the main
// window, on spreads whose refractor depths are known: the time-depth of
// every refractor row, the composite section's ends that Make Composite
// Section with the proposed parameters fills from those time-depths, and
// the printed table of them (File > Print, "Print Time/Intercept
// Time-Depths").

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/print_tie_dialogs.h"
#include "resources/command_ids.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "tests/shell/calculate_fixture.h"
#include "tests/shell/interpretation_driver.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kPrintTimeInterceptTimeDepths = 1285;

// The time-depth (ms) of a refractor z deep under a layer of velocity v1
// over one of v2: the delay of the refracted path under a point, z cos(ic) / v1.
float true_time_depth(float z, float v1, float v2) {
    return 1000.0f * z * std::sqrt(v2 * v2 - v1 * v1) / (v1 * v2);
}

// The texts of the printed pages under the heading `heading`, in the order
// printed, the average row left out.
std::vector<std::string> printed_column(const t::HardcopyOutput& out, const std::string& heading) {
    std::vector<std::string> column;
    for (const t::HardcopyPage& page : out.pages) {
        float x = -1.0f, average_y = -1.0e30f;
        for (const t::DrawPrimitive& p : page.primitives) {
            if (p.kind != "text" || p.values.size() < 2) continue;
            if (p.text == heading) x = p.values[0];
            if (p.text == "AVERAGE") average_y = p.values[1];
        }
        if (x < 0.0f) continue;
        bool below = false;
        for (const t::DrawPrimitive& p : page.primitives) {
            if (p.kind != "text" || p.values.size() < 2) continue;
            if (p.text == heading) {
                below = true;
                continue;
            }
            if (below && std::fabs(p.values[0] - x) < 1.0e-3f * std::fabs(x) + 1.0e-3f &&
                p.values[1] != average_y)
                column.push_back(p.text);
        }
    }
    return column;
}

class TimeInterceptDepths : public CalculateTest {};

TEST_F(TimeInterceptDepths, RowsFilledEndsAndPrintedTableHoldTheTrueTimeDepths) {
    const Earth earths[] = {
        earth_a(),  // 10 m deep under level ground
        // 10 m at 0, 10.70 m at 200. The composite section places a row's
        // time-depth at the end of its segment nearest the shot, a crossover
        // distance (some 26 m) from the shot it belongs to, and carries the
        // outermost value on to the line's end: on a steeper dip its ends
        // are off by the dip over those distances.
        {"D", 500.0f, {2000.0f}, {dipping_depths(10.0f, 0.2f)}},
    };
    for (const Earth& earth : earths) {
        SCOPED_TRACE(earth.name);
        const float v1 = earth.vbkg, v2 = earth.vbod[0];
        const LAYERMODEL truth = earth.model();
        open_project(write_spread(earth, std::string("ti") + earth.name, true));
        choose(kCmdEstimateLayerAssignments);
        ASSERT_TRUE(pick_file.LASSIGNED);
        choose(kCmdEstimateReciprocalTimes);
        ASSERT_TRUE(pick_file.LRECIP);
        drive::Coverage coverage;
        std::string fault;
        std::vector<std::string> messages;
        ASSERT_TRUE(drive::run_grm(coverage, fault, messages)) << fault;
        EXPECT_TRUE(messages.empty()) << messages.front();

        // Every refractor row: half the intercept time at its shot.
        const TDRESULTS& r = td_results;
        ASSERT_TRUE(r.LTDVALID);
        ASSERT_EQ(r.NLTD, 1);
        const int rows = r.NVFLAT[1];
        EXPECT_GE(rows, 8)
            << "a forward and a reverse segment of every shot but the ends' outer sides";
        std::vector<std::string> expected;
        for (int j = 1; j <= rows; ++j) {
            const float shot = r.POSFLAT(j, 2);
            const float want = true_time_depth(drive::boundary_depth(truth, 1, shot), v1, v2);
            const float got = r.TDEPTH(j, 2);
            ASSERT_LT(got, 1.0e10f) << "row " << j << " of the shot at " << shot;
            EXPECT_NEAR(got, want, 0.02f * want) << "row " << j << " of the shot at " << shot;
            expected.push_back(IFmtWriteF(got, 8, 1));
        }

        // The composite section beyond the GRM segments, filled from them.
        const DDSECTION& s = dd_section;
        ASSERT_EQ(s.NR, 1);
        int left = 0, right = 0;
        for (int i = 1; i <= s.NP; ++i) {
            const float x = s.DDPOS[static_cast<std::size_t>(i - 1)];
            if (coverage.covers(x)) continue;
            (x < 100.0f ? left : right) += 1;
            const float want = drive::boundary_depth(truth, 1, x);
            EXPECT_NEAR(s.DDDPTH(i, 1), want, 0.02f * want) << "at " << x;
        }
        EXPECT_GE(left, 3);
        EXPECT_GE(right, 3);

        // The printed table: the same time-depths, row by row.
        const std::string pdf = work + "/ti" + earth.name + ".pdf";
        const std::size_t printed = t::hardcopy_log().size();
        t::answer_hardcopy_options(1, pdf);
        t::answer_dialog(kPrintSelectionDialog, 1,
                         [] { WDialogPutCheckBox(kPrintTimeInterceptTimeDepths, 1); });
        choose(kCmdPrint);
        ASSERT_EQ(t::hardcopy_log().size(), printed + 1);
        EXPECT_EQ(printed_column(t::hardcopy_log().back(), "T-D1"), expected);

        pick_file.LSAVED = true;
        WindowClose();
        loop_state.finished = true;
    }
}

}  // namespace
}  // namespace tv::test
