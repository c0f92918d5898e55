// MAVREL XYZ results files.
#include <gtest/gtest.h>

#include "reports/mavrel_xyz.h"
#include "storage/records/grm_grid.h"
#include "tests/reports/reports_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace t = tv::testing;
using tv::test::crlf;
using tv::test::slurp;

namespace {

// Checks that layer models are written to XYZ text files and read back into the GRM grid. Each
// test builds a model, queues a file name with answer_file and calls GRMXYZIO, whose mode is a
// word padded with blanks to ten characters. mavrel_xyz_lines supplies the expected text, and the
// reader fills tv::grm_grid and the layer count. That grid is global and outlives a test, so the
// fixture calls NOGRM both before and after each one.
class MavrelXyz : public tv::test::ReportsTest {
  protected:
    void SetUp() override {
        ReportsTest::SetUp();
        NOGRM();
    }
    void TearDown() override {
        NOGRM();
        ReportsTest::TearDown();
    }
};

TEST_F(MavrelXyz, TwoBodiesWrittenAndReadBack) {
    LAYERMODEL m = tv::test::layer_model(500.0f, {1500.0f, 3000.0f}, {0.0f, 50.0f},
                                         {{90.0f, 88.0f}, {70.0f, 69.5f}});
    tv::test::set_topography(m, {0.0f, 100.0f}, {100.0f, 100.0f});
    const auto l = tv::mavrel_xyz_lines("AB", m);
    ASSERT_EQ(l.size(), 3u);
    // "STATION" at m + 9, velocities from m + 18, elevations 30 columns on.
    EXPECT_EQ(l[0], "LINE: AB  STATION  VELOC 0   VELOC 1   VELOC 2    ELEV 0    ELEV 1    ELEV 2");
    EXPECT_EQ(l[1], "         0.0       500.0   1500.00   3000.00    100.00     90.00     70.00");
    EXPECT_EQ(l[2], "        50.0       500.0   1500.00   3000.00    100.00     88.00     69.50");
    // A blank name counts as length 0, so STATION starts at column 0 + 9 = 9; with "AB" it starts
    // at 2 + 9 = 11.
    EXPECT_EQ(tv::mavrel_xyz_lines("  ", m)[0].substr(0, 15), "LINE:   STATION");

    const std::string f = path("res.XYZ");
    t::answer_file(f);
    // The status starts at 9 so that the 0 checked below can only come from the call.
    int layers = 0, status = 9;
    GRMXYZIO("AB", m, "Write     ", layers, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(slurp(f), crlf(l));

    t::answer_file(f);
    GRMXYZIO("AB", m, "Read      ", layers, status);
    ASSERT_EQ(status, 0);
    const GRMGRID& g = tv::grm_grid;
    // The background counts as a layer beside the two bodies. Indexes are (node, layer) from 1:
    // VGRM(2, 1) is the background velocity at station 50, ZGRM(2, 3) the top of the second body
    // there.
    EXPECT_EQ(layers, 3);
    EXPECT_EQ(g.NLGRM, 3);
    ASSERT_EQ(g.NXGRM, 2);
    EXPECT_EQ(g.XGRM, (std::vector<float>{0.0f, 50.0f}));
    EXPECT_EQ(g.VGRM(2, 1), 500.0f);
    EXPECT_EQ(g.VGRM(2, 3), 3000.0f);
    EXPECT_EQ(g.ZGRM(2, 1), 100.0f);
    EXPECT_EQ(g.ZGRM(2, 3), 69.5f);
}

TEST_F(MavrelXyz, SixBodiesContinueOnFurtherLines) {
    std::vector<float> v;
    std::vector<std::vector<float>> z;
    for (int k = 0; k < 6; ++k) {
        v.push_back(1000.0f + 100.0f * static_cast<float>(k));
        z.push_back({50.0f - 5.0f * static_cast<float>(k), 49.0f - 5.0f * static_cast<float>(k)});
    }
    LAYERMODEL m = tv::test::layer_model(500.0f, v, {0.0f, 10.0f}, z);
    // Five lines are the heading and two lines for each of the two nodes. The value carried over
    // is the sixth top, 50 - 5 * 5 = 25.
    const auto l = tv::mavrel_xyz_lines("L", m);
    // 2 + 13 values a node: 12 on the first line, one more on the next.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[2], "     25.00");  // the sixth body top
    EXPECT_EQ(l[0].size(), 150u);  // the titles stop at column 150
    const std::string f = path("six.XYZ");
    t::answer_file(f);
    int layers = 0, status = 9;
    GRMXYZIO("L", m, "Write     ", layers, status);
    t::answer_file(f);
    GRMXYZIO("L", m, "Read      ", layers, status);
    ASSERT_EQ(status, 0);
    // Every line is a row; entries no number sets stay 1.0e20.
    EXPECT_EQ(tv::grm_grid.NXGRM, 4);
    // Row 2 is the first node's continuation line, so its only number, 25.00, is read as a
    // position and no velocity follows it.
    EXPECT_EQ(tv::grm_grid.XGRM[1], 25.0f);
    EXPECT_EQ(tv::grm_grid.VGRM(2, 1), 1.0e20f);
}

TEST_F(MavrelXyz, FailuresLeaveTheGrid) {
    // One body over 40'000 nodes, so that the grid's positions are the
    // reader's only allocation of 140000 bytes or more.
    constexpr int kNodes = 40'000;
    LAYERMODEL m;
    m.NBOD = 1;
    m.VBKG = 500.0f;
    m.VBOD = {1500.0f};
    m.IV1 = {1};
    // The vertex range counts from 1 and includes its end: 40'000 top nodes and the four closing
    // vertices end at 40'004.
    m.IV2 = {kNodes + 4};
    for (int i = 0; i < kNodes; ++i) {
        m.XVRT.push_back(static_cast<float>(i));
        m.ZVRT.push_back(90.0f);
    }
    for (float x : {1.0e10f, 1.0e10f, -1.0e10f, -1.0e10f}) {
        m.XVRT.push_back(x);
        m.ZVRT.push_back(90.0f);
    }
    const std::string f = path("r.XYZ");
    t::answer_file(f);
    int layers = 0, status = 9;
    GRMXYZIO("A", m, "Write     ", layers, status);
    tv::grm_grid.NLGRM = 1;
    tv::grm_grid.NXGRM = 1;
    tv::grm_grid.XGRM = {7.0f};
    tv::grm_grid.ZGRM.resize(1, 1, 1.0f);
    tv::grm_grid.VGRM.resize(1, 1, 2.0f);
    t::answer_file(f);
    t::answer_message_box(MB_RESULT_OK);
    {
        // The 40'000 float positions take 160000 bytes, which is over the limit given here. The
        // braces end the forced failure before the next read.
        tv::test::FailAllocation fail(1, 140000);
        GRMXYZIO("A", m, "Read      ", layers, status);
    }
    EXPECT_EQ(status, -1);
    EXPECT_EQ(tv::test::message_texts().back(), "CANNOT ALLOCATE ARRAYS IN GRMXYZIO");
    t::answer_file(f);
    GRMXYZIO("A", m, "Read      ", layers, status);  // without the failure it reads
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tv::grm_grid.NXGRM, kNodes);
    tv::grm_grid.NLGRM = 1;
    tv::grm_grid.NXGRM = 1;
    tv::grm_grid.XGRM = {7.0f};
    EXPECT_EQ(tv::grm_grid.XGRM, std::vector<float>{7.0f});
    EXPECT_EQ(tv::grm_grid.NXGRM, 1);
    // With no file to open, the read reports -1 after a message box, and NXGRM keeps the 1 set
    // above.
    t::answer_file(path("none.XYZ"));
    t::answer_message_box(MB_RESULT_OK);
    GRMXYZIO("A", m, "Read      ", layers, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(tv::grm_grid.NXGRM, 1);
    // The layout check of the writer.
    m.IV2[0] += 1;
    t::answer_file(path("bad.XYZ"));
    t::answer_message_box(MB_RESULT_OK);
    GRMXYZIO("A", m, "Write     ", layers, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(tv::test::message_texts().back(), "MODEL BODIES DO NOT FOLLOW THE ESTIMATED LAYOUT IN GRMXYZIO");
    EXPECT_FALSE(IOsFileExists(path("bad.XYZ")));
}

}  // namespace
