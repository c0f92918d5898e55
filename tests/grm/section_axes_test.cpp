#include "grm/section_axes.h"

#include <gtest/gtest.h>

namespace {

// A present section of two refractors over four positions with the given
// velocities, column by column (surface layer first).
DDSECTION section_with(const std::vector<float>& vel) {
    DDSECTION s;
    s.LPRESENT = true;
    s.NR = 2;
    s.NP = 4;
    tv::allocate_section_arrays(s);
    s.DDVEL.storage() = vel;
    return s;
}

AXISREC some_axes() {
    AXISREC a;
    a.XSTART = 12.0f;
    a.XSTEP = 7.0f;
    a.NX = 9;
    a.YSTART = 1.0f;
    a.YSTEP = 1.0f;
    a.NY = 1;
    a.LYLOG = true;
    a.LTOP = true;
    return a;
}

constexpr float kNull = 1.0e20f;

}  // namespace

TEST(ScaleTdvc, ReversedRoundAxisOverTheVelocities) {
    struct Case {
        const char* what;
        std::vector<float> vel;
        float ystart, ystep;
        int ny;
    };
    const Case cases[] = {
        // 0..3200: round limits 0..4000 in steps of 1000, shown from the top.
        {"velocities up to 3200",
         {500, 520, kNull, 540, 1800, 1900, 2000, kNull, 3000, 3100, 3200, kNull},
         4000.0f, -1000.0f, 4},
        // A negative velocity lowers the start: -1000..4000.
        {"a negative velocity",
         {-700, 520, 530, 540, 1800, 1900, 2000, 2100, 3000, 3100, 3200, 3150},
         4000.0f, -1000.0f, 5},
    };
    for (const Case& c : cases) {
        DDSECTION s = section_with(c.vel);
        AXISREC a = some_axes();
        SCALETDVC(a, s);
        EXPECT_EQ(a.YSTART, c.ystart) << c.what;
        EXPECT_EQ(a.YSTEP, c.ystep) << c.what;
        EXPECT_EQ(a.NY, c.ny) << c.what;
        EXPECT_EQ(a.KYDEC, 5) << c.what;
        EXPECT_FALSE(a.LYLOG) << c.what;
        // The x half and the memory-only flag are not touched.
        EXPECT_EQ(a.XSTART, 12.0f);
        EXPECT_EQ(a.XSTEP, 7.0f);
        EXPECT_EQ(a.NX, 9);
        EXPECT_TRUE(a.LTOP);
    }
}

TEST(ScaleTdvc, NothingWithoutASection) {
    DDSECTION s = section_with(std::vector<float>(12, 2000.0f));
    s.LPRESENT = false;
    AXISREC a = some_axes();
    SCALETDVC(a, s);
    EXPECT_EQ(tv::pack_axisrec(a), tv::pack_axisrec(some_axes()));
    EXPECT_TRUE(a.LYLOG);

    // Every velocity null: harmless limits, still a linear reversed axis.
    DDSECTION empty = section_with(std::vector<float>(12, kNull));
    SCALETDVC(a, empty);
    EXPECT_FALSE(a.LYLOG);
    EXPECT_LT(a.YSTEP, 0.0f);
    EXPECT_GE(a.NY, 1);
}
