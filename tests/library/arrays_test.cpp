/*
 * Pins down the edge behaviour of the array helpers: shifting, inserting, sorting with companions,
 * erasing, width conversion, bit swapping and the memory check. Most tests run a small literal
 * array through a helper and compare the whole result, including elements the helper must leave
 * alone. Where a value could be a NaN or a negative zero, the bit pattern or isnan is compared,
 * since == would mislead. The shift routines share one typed test, fed by small adapter structs.
 * The memory tests replace the meminfo text for the whole process and must put it back.
 */
#include "library/arrays.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes the vector by value, so each row of a case table starts from the same unshifted input.
std::vector<float> shifted(std::vector<float> a, int m) {
    SHIFTF(a.data(), static_cast<int>(a.size()), m);
    return a;
}

// ipos is one-based, and n is passed apart from the vector's size so that a case can insert into
// just the leading part.
std::vector<float> inserted(std::vector<float> a, int ipos, int n, float v) {
    INSRTF(a.data(), ipos, n, v);
    return a;
}

// One member of the shift family with its element values and clear value.
template <typename T, void (*Shift)(T*, int, int), int Clear>
struct ShiftMember {
    using Elem = T;
    static void shift(T* a, int n, int m) { Shift(a, n, m); }
    // The cast lets one test body build elements for integer, character and float members alike.
    static T value(int i) { return static_cast<T>(i); }
    static T clear() { return static_cast<T>(Clear); }
};
// value ignores its argument and gives true, so for this member the typed test can tell kept
// elements from cleared ones, but not one kept element from another.
struct ShiftBool {
    using Elem = Logical;
    static void shift(Logical* a, int n, int m) { SHIFTL(a, n, m); }
    static Logical value(int) { return true; }
    static Logical clear() { return false; }
};

}  // namespace

TEST(Shiftf, ShiftsClearsAndLeavesLargeShiftsAlone) {
    const std::vector<float> a = {1, 2, 3, 4};
    struct Case {
        int m;
        std::vector<float> want;
    };
    // A positive m moves elements to higher places, a negative one to lower: with m = -2 elements
    // 3 and 4 land in places 1 and 2, and the rest is zeroed. Once the distance reaches the length
    // 4, the array stays as it was instead of being cleared. INT_MIN is listed because it has no
    // positive counterpart in int, so the distance cannot be had by plain negation.
    const Case cases[] = {
        {1, {0, 1, 2, 3}},       {-2, {3, 4, 0, 0}},      {3, {0, 0, 0, 1}},  {-3, {4, 0, 0, 0}},
        {0, {1, 2, 3, 4}},       {4, {1, 2, 3, 4}},       {-4, {1, 2, 3, 4}}, {9, {1, 2, 3, 4}},
        {INT_MIN, {1, 2, 3, 4}}, {INT_MAX, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(shifted(a, c.m), c.want) << "m = " << c.m;
    std::vector<float> untouched = {5};
    // With length 0 even a shift of 1 is too large, so nothing may be written, not even the clear
    // value.
    SHIFTF(untouched.data(), 0, 1);
    EXPECT_EQ(untouched[0], 5.0f);
}

TEST(Shiftf, WorksOnASectionAndMovesBitsUnchanged) {
    // Deleting element 2 of a list of capacity 5: shift elements 2..5 by -1.
    std::vector<float> list = {10, 20, 30, 40, 50};
    // The pointer to list[1] makes the section start at 20; 10 lies before it and must survive,
    // while the last place of the section is zeroed.
    SHIFTF(&list[1], 4, -1);
    EXPECT_EQ(list, (std::vector<float>{10, 30, 40, 50, 0}));

    // Signalling NaN payloads and integer bit patterns travel unchanged.
    const std::uint32_t bits[] = {0x7f800001u, 0x7fa5a5a5u, 0x00000007u, 0xffffffffu};
    float w[5];
    for (int i = 0; i < 4; ++i) w[i] = std::bit_cast<float>(bits[i]);
    SHIFTF(w, 5, 1);
    // Bits are compared because a NaN is unequal to itself, and because a float comparison would
    // not notice a changed payload.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<std::uint32_t>(w[i + 1]), bits[i]);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(w[0]), 0u);
}

// The fixture is empty; each type in ShiftMembers supplies the element type, the routine, the
// sample values and the clear value, and the test body is instantiated once for each.
template <typename M>
class ShiftFamily : public ::testing::Test {};
using ShiftMembers =
    ::testing::Types<ShiftMember<int, SHIFTI, 0>, ShiftMember<std::int16_t, SHIFTI2, 0>,
                     ShiftMember<std::int8_t, SHIFTL1, 0>, ShiftMember<char, SHIFTC, ' '>,
                     ShiftMember<float, SHIFTF, 0>, ShiftBool>;
TYPED_TEST_SUITE(ShiftFamily, ShiftMembers);

TYPED_TEST(ShiftFamily, EveryMemberShiftsBothWaysWithItsClearValue) {
    using T = typename TypeParam::Elem;
    // 65 to 67 fit in the narrowest element type, int8_t, and differ from both clear values, 0 and
    // blank.
    const T v1 = TypeParam::value(65), v2 = TypeParam::value(66), v3 = TypeParam::value(67);
    const T z = TypeParam::clear();
    T up[3] = {v1, v2, v3};
    TypeParam::shift(up, 3, 1);
    EXPECT_TRUE(up[0] == z && up[1] == v1 && up[2] == v2);
    T down[3] = {v1, v2, v3};
    TypeParam::shift(down, 3, -2);
    EXPECT_TRUE(down[0] == v3 && down[1] == z && down[2] == z);
    T whole[3] = {v1, v2, v3};
    // A shift by the full length leaves the elements alone for every member, as in the Shiftf
    // cases.
    TypeParam::shift(whole, 3, 3);
    EXPECT_TRUE(whole[0] == v1 && whole[1] == v2 && whole[2] == v3);
}

TEST(Shiftc, VacatedPlacesBecomeBlanks) {
    std::string s = "ABCD";
    SHIFTC(s.data(), 4, 1);
    EXPECT_EQ(s, " ABC");
    s = "ABCD";
    SHIFTC(s.data(), 4, -1);
    EXPECT_EQ(s, "BCD ");
}

TEST(Insrtf, InsertsWithNAsTheCountAfterInsertion) {
    const std::vector<float> a = {1, 2, 3, 4};
    struct Case {
        int ipos, n;
        std::vector<float> want;
    };
    // Elements from ipos to n - 1 move up one place and the one at n drops out: {2, 4} turns 1 2 3
    // 4 into 1 9 2 3. With ipos equal to n the last element is simply replaced. A position outside
    // 1..n, which includes any position when n is 0, changes nothing.
    const Case cases[] = {
        {2, 4, {1, 9, 2, 3}}, {4, 4, {1, 2, 3, 9}}, {1, 4, {9, 1, 2, 3}}, {1, 1, {9, 2, 3, 4}},
        {2, 3, {1, 9, 2, 4}},  // a section: the tail beyond n stays
        {0, 4, {1, 2, 3, 4}}, {5, 4, {1, 2, 3, 4}}, {1, 0, {1, 2, 3, 4}}, {-1, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inserted(a, c.ipos, c.n, 9.0f), c.want) << c.ipos << "," << c.n;
    }
}

TEST(InsertFamily, OtherElementTypes) {
    int ia[] = {1, 2, 3};
    INSRTI(ia, 2, 3, 7);
    EXPECT_EQ(std::vector<int>(ia, ia + 3), (std::vector<int>{1, 7, 2}));
    Logical la[] = {true, true, true};
    INSRTL(la, 1, 3, false);
    EXPECT_EQ(std::vector<bool>(la, la + 3), (std::vector<bool>{false, true, true}));
    std::string s = "ABCD";
    INSRTC(s.data(), 2, 4, 'x');
    EXPECT_EQ(s, "AxBC");
}

TEST(Order5, CarriesTheFirstNarrMinusOneCompanions) {
    float keys[] = {3, 1, 2};
    float b[] = {30, 10, 20};
    // The last argument counts the keys as well, so 2 means keys plus b. The companions beyond
    // that count may be null.
    ORDER5(keys, b, nullptr, nullptr, nullptr, 3, 2);
    EXPECT_EQ(std::vector<float>(keys, keys + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(b, b + 3), (std::vector<float>{10, 20, 30}));

    float keys1[] = {3, 1, 2};
    float b1[] = {30, 10, 20};
    // With a count of 1 the keys are sorted alone, and b1 keeps its order although a valid pointer
    // is passed.
    ORDER5(keys1, b1, nullptr, nullptr, nullptr, 3, 1);
    EXPECT_EQ(std::vector<float>(keys1, keys1 + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(b1, b1 + 3), (std::vector<float>{30, 10, 20}));

    // NARR 3: B and C move, D and E stay; companions mix reals and integers.
    float k3[] = {2, 3, 1};
    int c_b[] = {20, 30, 10};
    float c_c[] = {0.2f, 0.3f, 0.1f};
    int c_d[] = {7, 8, 9};
    float c_e[] = {7, 8, 9};
    ORDER5(k3, c_b, c_c, c_d, c_e, 3, 3);
    EXPECT_EQ(std::vector<int>(c_b, c_b + 3), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(std::vector<float>(c_c, c_c + 3), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(std::vector<int>(c_d, c_d + 3), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(std::vector<float>(c_e, c_e + 3), (std::vector<float>{7, 8, 9}));

    // NARR 5 or more carries all four.
    for (int narr : {5, 9}) {
        float k[] = {2, 1};
        int w[] = {2, 1};
        float x[] = {2, 1};
        int y[] = {2, 1};
        float z[] = {2, 1};
        ORDER5(k, w, x, y, z, 2, narr);
        EXPECT_TRUE(w[0] == 1 && x[0] == 1.0f && y[0] == 1 && z[0] == 1.0f) << narr;
    }

    float k0[] = {2, 1};
    // A count of 0 leaves even the keys unsorted.
    ORDER5(k0, nullptr, nullptr, nullptr, nullptr, 2, 0);
    EXPECT_EQ(k0[0], 2.0f);
}

TEST(Order5, StableAndRawWordsAndNaNTerminates) {
    // Equal keys keep their order.
    float keys[] = {2, 1, 2, 1};
    // The letters record where each key began: the two 1s came with b and d, the two 2s with a and
    // c, so any reordering among equal keys would show.
    int comp[] = {'a', 'b', 'c', 'd'};
    ORDER5(keys, comp, nullptr, nullptr, nullptr, 4, 2);
    EXPECT_EQ(std::vector<float>(keys, keys + 4), (std::vector<float>{1, 1, 2, 2}));
    EXPECT_EQ(std::vector<int>(comp, comp + 4), (std::vector<int>{'b', 'd', 'a', 'c'}));

    // A real companion moves as a raw word: a signalling NaN pattern survives.
    float k2[] = {5, 4};
    float raw[] = {std::bit_cast<float>(0x7f800001u), 1.0f};
    ORDER5(k2, raw, nullptr, nullptr, nullptr, 2, 2);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(raw[1]), 0x7f800001u);

    // Pairs with a NaN are always exchanged; the shrinking passes still end.
    struct Case {
        std::vector<float> in, out;
    };
    // In the second case the first pass turns 1 NaN 0 into NaN 1 0 and then NaN 0 1. The next pass
    // covers just the first pair and gives 0 NaN 1. A pass over the full length would go on to
    // exchange NaN and 1, so the expected order depends on the passes shrinking.
    const Case cases[] = {
        {{kNaN, 1, 2}, {1, 2, kNaN}},
        {{1, kNaN, 0}, {0, kNaN, 1}},
    };
    for (const Case& c : cases) {
        std::vector<float> a = c.in;
        SORTX(a.data(), 3);
        for (int i = 0; i < 3; ++i) {
            // A NaN never equals itself, so its place is checked with isnan.
            if (std::isnan(c.out[i]))
                EXPECT_TRUE(std::isnan(a[i]));
            else
                EXPECT_EQ(a[i], c.out[i]);
        }
    }
}

TEST(Sort, SortxiAndSortx) {
    float x[] = {3, 1, 2};
    int ind[] = {1, 2, 3};
    // ind starts as the one-based positions, so afterwards it tells where each sorted value came
    // from: the smallest, 1, stood in place 2.
    SORTXI(x, ind, 3);
    EXPECT_EQ(std::vector<float>(x, x + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<int>(ind, ind + 3), (std::vector<int>{2, 3, 1}));

    std::vector<float> rev = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    SORTX(rev.data(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rev[i], static_cast<float>(i));

    float one[] = {2, 1};
    // The length given is 1 although the array holds two, so the smaller second element must not
    // be drawn into the sort.
    SORTX(one, 1);
    EXPECT_EQ(one[0], 2.0f);
}

TEST(EraseAndConvert, ClearsAndConvertsWidths) {
    float a[] = {-0.0f, 2, 3, 4};
    ERASE(a, 3);
    // -0.0f compares equal to 0.0f, so only the bits show that the sign was cleared too.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i]), 0u);
    EXPECT_EQ(a[3], 4.0f);
    int ia[] = {1, 2, 3};
    ERASEI(ia, 2);
    EXPECT_EQ(std::vector<int>(ia, ia + 3), (std::vector<int>{0, 0, 3}));
    ERASEI(ia, 0);
    EXPECT_EQ(ia[2], 3);

    // Narrowing keeps the low 16 bits: 70000 - 65536 = 4464, and 32768 becomes -32768. Widening
    // afterwards extends the sign but cannot bring back the lost bits.
    const int i4[] = {70000, -1, 32768, -2, 5};
    std::int16_t i2[5];
    I4TOI2(i2, i4, 5);
    EXPECT_EQ(std::vector<std::int16_t>(i2, i2 + 5),
              (std::vector<std::int16_t>{4464, -1, -32768, -2, 5}));
    int back[5];
    I2TOI4(i2, back, 5);
    EXPECT_EQ(std::vector<int>(back, back + 5), (std::vector<int>{4464, -1, -32768, -2, 5}));

    // Only the low byte is kept, so the nonzero 256 becomes 0, and 0x1ff becomes 0xff, which reads
    // as -1.
    const int l4[] = {-1, 0, 256, 0x1ff, 1};
    std::int8_t l1[5];
    L4TOL1(l1, l4, 5);
    EXPECT_EQ(std::vector<std::int8_t>(l1, l1 + 5), (std::vector<std::int8_t>{-1, 0, 0, -1, 1}));
    int l4back[5];
    L1TOL4(l1, l4back, 5);
    EXPECT_EQ(std::vector<int>(l4back, l4back + 5), (std::vector<int>{-1, 0, 0, -1, 1}));
}

TEST(Swap4, ExchangesBitPatternsOfAnyType) {
    float f = 1.5f;
    int i = 42;
    // The bits change places without conversion: f ends up with the pattern of the integer 42, not
    // with the value 42.0f.
    SWAP4(f, i);
    EXPECT_EQ(std::bit_cast<int>(f), 42);
    EXPECT_EQ(i, std::bit_cast<int>(1.5f));

    float a = 1.0f, b = std::bit_cast<float>(0x7f800001u);
    SWAP4(a, b);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a), 0x7f800001u);
    EXPECT_EQ(b, 1.0f);

    int p = 1, q = 2;
    SWAP4(p, q);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 1);
    EXPECT_EQ(MEMORY(), 0);
}

// The free-memory figure of /proc/meminfo texts: in kB, wherever the line
// stands; none (-1) when the line is missing or holds no number.
TEST(FitsInMemory, AvailableMemoryOfMeminfoTexts) {
    struct Case {
        const char* text;
        // The first text puts MemFree ahead of MemAvailable, so taking the wrong line would show.
        // A figure of 0 is a valid answer, distinct from the -1 for none, and needs no newline
        // after it.
        double bytes;
    } cases[] = {
        {"MemTotal:       25165824 kB\nMemFree:         1000 kB\nMemAvailable:   20971520 kB\n", 20971520.0 * 1024},
        {"MemAvailable: 0 kB", 0.0},
        {"MemTotal:       25165824 kB\nMemFree:         1000 kB\n", -1.0},
        {"MemAvailable:   lots\n", -1.0},
        {"", -1.0},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::available_memory_of(c.text), c.bytes) << c.text;
}

// A large block is held to the memory free now, a small one only to the
// machine's.
TEST(FitsInMemory, LargeBlocksAreHeldToTheFreeMemory) {
    tv::assume_meminfo_for_tests("MemAvailable:   102400 kB\n");  // 100 MiB free
    EXPECT_TRUE(tv::fits_in_memory(60.0 * 1024 * 1024));
    // 102400 kB is exactly 100 MiB, so a block equal to the free memory still fits.
    EXPECT_TRUE(tv::fits_in_memory(100.0 * 1024 * 1024));
    EXPECT_FALSE(tv::fits_in_memory(101.0 * 1024 * 1024));
    tv::assume_meminfo_for_tests("MemAvailable:   1024 kB\n");
    // 32 MiB counts as a small block, so it passes although only 1 MiB is reported free.
    EXPECT_TRUE(tv::fits_in_memory(32.0 * 1024 * 1024));
    tv::assume_meminfo_for_tests("no such figure\n");
    // Without a figure the free-memory limit drops out, and just the machine's own memory bounds
    // the request.
    EXPECT_TRUE(tv::fits_in_memory(1.0e9));
    EXPECT_FALSE(tv::fits_in_memory(1.0e18));  // beyond any machine's memory
    // The assumed text stays in force across calls, so it is withdrawn here; otherwise later
    // checks in the same process would go on using it.
    tv::assume_meminfo_for_tests(std::nullopt);
}

