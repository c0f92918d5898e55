/*
 * Checks how a DDSECTION's head is turned into bytes and back, how its arrays are sized from NR
 * and NP, and what is left after a failed allocation or a release. The head test compares
 * pack_ddhead with bytes built by words() and bits(), then feeds that image to unpack_ddhead. The
 * array tests set NR and NP first, because allocate_section_arrays takes the extents from them.
 */
#include "storage/records/grm_section.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/storage/alloc_failure.h"

namespace {

// Splits each word into four bytes, least significant first, whatever the byte order of the host.
std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> w) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : w)
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    return out;
}

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

TEST(Section, HeadImage) {
    DDSECTION s;
    s.LPRESENT = true;
    s.NR = 3;
    s.NP = 100;
    s.DX = 2.5f;
    s.X1 = -10.0f;
    s.X2 = 237.5f;
    const tv::DdHeadImage img = tv::pack_ddhead(s);
    const std::vector<std::uint8_t> want =
        words({0xFFFFFFFFu, 3, 100, bits(2.5f), bits(-10.0f), bits(237.5f)});
    EXPECT_EQ(std::vector<std::uint8_t>(img.begin(), img.end()), want);

    DDSECTION back;
    tv::unpack_ddhead(img, back);
    EXPECT_EQ(tv::pack_ddhead(back), img);

    // A short image fills the leading words only; a true flag is any odd word.
    DDSECTION part;
    // Set beforehand to show that a field past the end of the image keeps its value.
    part.DX = 9.0f;
    const std::vector<std::uint8_t> shortimg = words({1, 2, 7});
    tv::unpack_ddhead(shortimg, part);
    EXPECT_TRUE(part.LPRESENT);
    EXPECT_EQ(part.NR, 2);
    EXPECT_EQ(part.NP, 7);
    EXPECT_EQ(part.DX, 9.0f);
}

TEST(Section, ArraysFollowTheHead) {
    struct Case {
        int nr, np, p, r;
    };
    for (const Case c : {Case{3, 100, 100, 3}, Case{0, 5, 5, 0}, Case{-2, -4, 0, 0}}) {
        DDSECTION s;
        s.NR = c.nr;
        s.NP = c.np;
        tv::allocate_section_arrays(s);
        EXPECT_EQ(s.DDPOS.size(), std::size_t(c.p));
        EXPECT_EQ(s.DDVAVG.size(), std::size_t(c.r));
        EXPECT_EQ(s.DDNAVG.size(), std::size_t(c.r));
        for (const Array2<float>* a : {&s.DDTD, &s.DDDPTH, &s.DDTDE, &s.DDDERR}) {
            EXPECT_EQ(a->rows(), c.p);
            EXPECT_EQ(a->cols(), c.r);
        }
        // Velocities have one column more than NR, so NR = 0 with NP = 5 still gives 5 by 1.
        for (const Array2<float>* a : {&s.DDVEL, &s.DDVELE}) {
            EXPECT_EQ(a->rows(), c.p);
            EXPECT_EQ(a->cols(), c.r + 1);
        }
    }
    // NR = 3, NP = 100: 400 velocities, 300 time-depths, 3 averages.
    DDSECTION s;
    s.NR = 3;
    s.NP = 100;
    tv::allocate_section_arrays(s);
    EXPECT_EQ(s.DDVEL.size(), 400u);
    EXPECT_EQ(s.DDTD.size(), 300u);
}

TEST(Section, AllocationIsAllOrNothingAndReleaseClearsTheFlag) {
    DDSECTION s;
    s.NR = 1;
    s.NP = 2;
    tv::allocate_section_arrays(s);
    s.DDVEL(2, 2) = 3000.0f;
    s.LPRESENT = true;
    s.NR = 10;
    s.NP = 1000;
    {
        tv::test::FailAllocation fail(6, 1);
        EXPECT_THROW(tv::allocate_section_arrays(s), std::bad_alloc);
    }
    // The old 2 by 2 array survives although NR and NP already read 10 and 1000, so after a
    // failure the counts no longer describe the arrays.
    EXPECT_EQ(s.DDVEL.rows(), 2);
    EXPECT_EQ(s.DDVEL(2, 2), 3000.0f);
    tv::release_section(s);
    EXPECT_FALSE(s.LPRESENT);
    EXPECT_TRUE(s.DDPOS.empty() && s.DDVEL.empty() && s.DDNAVG.empty());
    EXPECT_EQ(s.NP, 1000);
}
