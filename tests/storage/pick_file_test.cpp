// Creating, enlarging, copying and releasing the arrays of a pick file and of
// its shots: what each operation creates, what it keeps, when it leaves the
// status alone, and what an allocation failure leaves behind.
#include "storage/pick_file.h"
#include "tests/storage/alloc_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tv::test::FailAllocation;

// No result expected here is 77, so finding it again proves that the routine never wrote the
// status.
constexpr int kUntouched = 77;  // a status the caller preset

// A shot with arrays of `capacity` entries, `ngeo` of them in use, and
// values that tell shots and entries apart.
SHOTTIMES make_shot(int capacity, int ngeo, int seed) {
    SHOTTIMES s;
    int status = kUntouched;
    ALLOCSH(s, capacity, status);
    EXPECT_EQ(status, 0);
    // Set after ALLOCSH, which creates the entries but leaves the count in use to its caller.
    s.NGEO = ngeo;
    s.SHOTX = 10.0f * seed;
    s.SHOTNO = seed;
    s.SRFILE = "shots/record" + std::to_string(seed) + ".sg2";
    s.GEOMIN = 1.0f;
    s.GEOMAX = static_cast<float>(capacity);
    s.GEOINT = 2.0f;
    s.IFILEKIND = tv::TraceFileKind::seg2;
    s.DELAY = -5.0f;
    s.XLIM1 = tv::kNoPlan;
    s.IMPCHOICE = 1;
    s.LPICKED = true;
    s.LSHOTMASK = seed % 2 == 1;
    for (int j = 0; j < capacity; ++j) {
        // Shot 3 has 3004 as the base of its fifth entry, and the fraction names the array: 3004.6
        // can only be its TRTIMES. A value copied from the wrong shot, entry or array therefore
        // shows up.
        const float v = seed * 1000.0f + j;
        s.GEOLOCE[j] = v + 0.1f;
        s.GEOLOCN[j] = v + 0.2f;
        s.GEOLOCZ[j] = v + 0.3f;
        s.OFFSETS[j] = v + 0.4f;
        s.OFFLINES[j] = v + 0.5f;
        s.TRTIMES[j] = v + 0.6f;
        s.SYNTIMES[j] = v + 0.7f;
        s.ILAYER[j] = seed + j;
        s.MapLoc[j] = j + 1;
        s.GEOLOC[j] = v + 0.8f;
        s.GEOLOCY[j] = v + 0.9f;
        // Every third entry is masked, at a place that shifts with the seed: entries 0, 3, 6 for
        // seed 3, but 1, 4, 7 for seed 2.
        s.LMASK[j] = (j + seed) % 3 == 0;
    }
    return s;
}

// Fields of a shot compared one group at a time, so a failure names the group.
void expect_same_shot(const SHOTTIMES& a, const SHOTTIMES& b, const std::string& what) {
    // Comparing the packed images covers all stored header words at once. Fit arrays such as
    // FWDVEL and REVBRK are not compared here; tests that care about them check them directly.
    EXPECT_EQ(tv::pack_shothead(a), tv::pack_shothead(b)) << what << ": header";
    EXPECT_EQ(a.NGEOARRAYS, b.NGEOARRAYS) << what;
    EXPECT_EQ(a.GEOLOCE, b.GEOLOCE) << what;
    EXPECT_EQ(a.GEOLOCN, b.GEOLOCN) << what;
    EXPECT_EQ(a.GEOLOCZ, b.GEOLOCZ) << what;
    EXPECT_EQ(a.OFFSETS, b.OFFSETS) << what;
    EXPECT_EQ(a.OFFLINES, b.OFFLINES) << what;
    EXPECT_EQ(a.TRTIMES, b.TRTIMES) << what;
    EXPECT_EQ(a.SYNTIMES, b.SYNTIMES) << what;
    EXPECT_EQ(a.ILAYER, b.ILAYER) << what;
    EXPECT_EQ(a.MapLoc, b.MapLoc) << what;
    EXPECT_EQ(a.GEOLOC, b.GEOLOC) << what;
    EXPECT_EQ(a.GEOLOCY, b.GEOLOCY) << what;
    EXPECT_EQ(a.LMASK, b.LMASK) << what;
}

bool has_no_arrays(const SHOTTIMES& s) {
    // The array count is needed besides the sizes, because ALLOCSH with no entries makes twelve
    // arrays that are all empty and yet exist.
    return s.NGEOARRAYS == 0 && s.GEOLOCE.empty() && s.GEOLOCN.empty() && s.GEOLOCZ.empty() &&
           s.OFFSETS.empty() && s.OFFLINES.empty() && s.TRTIMES.empty() && s.SYNTIMES.empty() &&
           s.ILAYER.empty() && s.MapLoc.empty() && s.GEOLOC.empty() && s.GEOLOCY.empty() &&
           s.LMASK.empty() && s.FWDXBEG.empty() && s.REVBRK.empty();
}

// A spread of `nshots` shots with `capacity` geophone entries each, calculation
// flags alternating, and the shot-pair tables when `layers` > 0.
PICKFILE make_spread(int nshots, int capacity, int layers) {
    PICKFILE pf;
    pf.PFNAME = "LINE 3";
    pf.NGEOMAX = capacity;
    pf.GEOSPACE = 5.0f;
    pf.XFIRST = 0.0f;
    pf.XLAST = 5.0f * (capacity - 1);
    // Layers and the reciprocal flag must be in place before ALLOCPF runs, since it decides from
    // them whether to create the tables.
    pf.NLAYERS = layers;
    pf.LRECIP = layers > 0;
    pf.UNITS = "(m)";
    pf.TIEEAST = 412000.0f;
    pf.TIEAZIM = 45.0f;
    int status = kUntouched;
    ALLOCPF(pf, nshots, status);
    EXPECT_EQ(status, 0);
    // ALLOCPF leaves the count alone. Without this line DEALLOCPF would take the pick file for one
    // without shots and release nothing.
    pf.NSHOTS = nshots;
    for (int s = 1; s <= nshots; ++s) {
        // One entry per shot stays unused, so that entries beyond NGEO take part in the
        // comparisons too.
        pf.SHOTS[s - 1] = make_shot(capacity, capacity - 1, s);
        pf.CALCFLAG[s - 1] = s % 2 == 0;
    }
    // A single nonzero element, in the last layer, lets a test notice tables that were cleared or
    // created again. It needs at least two shots.
    if (layers > 0) pf.RECIP(1, 2, layers) = 12.5f;
    return pf;
}

void expect_same_spread(const PICKFILE& a, const PICKFILE& b) {
    EXPECT_EQ(tv::pack_mainhead(a), tv::pack_mainhead(b));
    EXPECT_EQ(a.CALCFLAG, b.CALCFLAG);
    EXPECT_EQ(a.RECIP, b.RECIP);
    EXPECT_EQ(a.XYVALUES, b.XYVALUES);
    EXPECT_EQ(a.KOLOR, b.KOLOR);
    // A different number of shots ends this helper here, before the loop could index past the
    // shorter list.
    ASSERT_EQ(a.SHOTS.size(), b.SHOTS.size());
    for (std::size_t s = 0; s < a.SHOTS.size(); ++s)
        expect_same_shot(a.SHOTS[s], b.SHOTS[s], "shot " + std::to_string(s + 1));
}

// ------------------------------------------------------------------- Array3

TEST(Array3, FirstIndexFastestAndOverflowRefused) {
    Array3<int> a;
    // The element (i, j, k) of this 2 x 3 x 2 array lies at (i - 1) + 2 * (j - 1) + 6 * (k - 1),
    // so (2, 3, 2) is at 1 + 4 + 6 = 11, the last place. at0() takes the same indices counted from
    // zero.
    a.resize(2, 3, 2, -1);
    int v = 0;
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 2; ++i) a(i, j, k) = v++;
    // Stored as the project file holds the shot-pair tables: i, then j, then k.
    for (int e = 0; e < 12; ++e) EXPECT_EQ(a.storage()[e], e);
    EXPECT_EQ(a.at0(1, 2, 1), a(2, 3, 2));

    // A size beyond the address range is refused before anything is allocated.
    const Array3<int> before = a;
    // Each size fits an int, but their product, 8e27, is far beyond 64 bits; a wrapped product
    // could pass for a small array. The refusal is a length_error, and the old contents stay.
    EXPECT_THROW(a.resize(2000000000, 2000000000, 2000000000), std::length_error);
    EXPECT_EQ(a, before);
    // One negative size makes the whole array empty; it is not an error.
    a.resize(3, -1, 4);
    EXPECT_TRUE(a.empty());
}

// ------------------------------------------------------------------ ALLOCPF

TEST(ALLOCPF, CreatesShotsFlagsAndTablesOnlyWhenReciprocalTimesExist) {
    struct Case {
        int layers;
        bool recip;
        bool tables;
    };
    // The tables need both the reciprocal flag and at least one layer, so either one alone creates
    // none, and a layer count of -1 is treated like 0.
    for (const Case c : {Case{2, true, true}, Case{2, false, false}, Case{0, true, false},
                         Case{-1, true, false}}) {
        PICKFILE pf;
        pf.NLAYERS = c.layers;
        pf.LRECIP = c.recip;
        int status = kUntouched;
        ALLOCPF(pf, 4, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(pf.SHOTS.size(), 4u);
        EXPECT_EQ(pf.CALCFLAG, std::vector<Logical>(4, false));
        EXPECT_EQ(pf.NSHOTS, 0) << "the caller sets the count";
        EXPECT_EQ(!pf.RECIP.empty(), c.tables) << c.layers << " " << c.recip;
        EXPECT_EQ(!pf.XYVALUES.empty(), c.tables);
        EXPECT_EQ(!pf.KOLOR.empty(), c.tables);
        // The tables are shots by shots by layers: 4 * 4 * 2 = 32 zeros each.
        if (c.tables) {
            EXPECT_EQ(pf.RECIP.n1(), 4);
            EXPECT_EQ(pf.RECIP.n2(), 4);
            EXPECT_EQ(pf.RECIP.n3(), 2);
            EXPECT_EQ(pf.RECIP.storage(), std::vector<float>(32, 0.0f));
            EXPECT_EQ(pf.XYVALUES.storage(), std::vector<float>(32, 0.0f));
            EXPECT_EQ(pf.KOLOR.storage(), std::vector<int>(32, 0));
        }
    }
}

TEST(ALLOCPF, ShotsStartInTheirInitialState) {
    // Shots the pick file held before are replaced by fresh ones.
    PICKFILE pf = make_spread(2, 5, 0);
    int status = kUntouched;
    ALLOCPF(pf, 3, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(pf.SHOTS.size(), 3u);
    // A fresh header is not all zeros: the 256 bytes from 48 to 303 hold blanks, the rest zeros.
    const tv::ShotHeadImage blank_header = [] {
        tv::ShotHeadImage image{};
        for (std::size_t i = 48; i < 304; ++i) image[i] = ' ';
        return image;
    }();
    for (const SHOTTIMES& s : pf.SHOTS) {
        EXPECT_EQ(tv::pack_shothead(s), blank_header);
        EXPECT_TRUE(has_no_arrays(s));
        EXPECT_FALSE(tv::shot_has_arrays(s));
    }
    EXPECT_EQ(pf.PFNAME, "LINE 3") << "header words stay";
}

TEST(ALLOCPF, NoShotsChangesNothingAndLeavesTheStatus) {
    for (int n : {0, -3}) {
        // One layer gives this spread its tables, so the comparison also shows that they are
        // neither dropped nor cleared.
        PICKFILE pf = make_spread(2, 4, 1);
        const PICKFILE before = pf;
        int status = kUntouched;
        ALLOCPF(pf, n, status);
        EXPECT_EQ(status, kUntouched);
        expect_same_spread(pf, before);
    }
}

TEST(ALLOCPF, FailedShotsStillAttemptTheTables) {
    PICKFILE pf;
    pf.NLAYERS = 1;
    pf.LRECIP = true;
    int status = kUntouched;
    {
        // Only the shot array is this large; the tables are far smaller.
        FailAllocation fail(1, 40 * sizeof(SHOTTIMES));
        ALLOCPF(pf, 40, status);
        EXPECT_TRUE(fail.fired());
    }
    // The tables that succeed afterwards must not overwrite the status of the failed shots. The
    // flags are not attempted once the shots are missing.
    EXPECT_NE(status, 0);
    EXPECT_TRUE(pf.SHOTS.empty());
    EXPECT_TRUE(pf.CALCFLAG.empty());
    EXPECT_EQ(pf.RECIP.size(), 1600u);
    EXPECT_EQ(pf.XYVALUES.size(), 1600u);
    EXPECT_EQ(pf.KOLOR.size(), 1600u);
}

TEST(ALLOCPF, TablesStopAtTheFirstThatCannotBeCreated) {
    struct Case {
        int failing;  // 1 RECIP, 2 XYVALUES, 3 KOLOR
    };
    for (const Case c : {Case{1}, Case{2}, Case{3}}) {
        PICKFILE pf;
        pf.NLAYERS = 500;
        pf.LRECIP = true;
        int status = kUntouched;
        {
            // Each table is 4 x 4 x 500 x 4 bytes, more than the shots.
            FailAllocation fail(c.failing, 4 * 4 * 500 * 4);
            ALLOCPF(pf, 4, status);
            EXPECT_TRUE(fail.fired());
        }
        EXPECT_NE(status, 0);
        EXPECT_EQ(pf.SHOTS.size(), 4u) << "the shots do not depend on the tables";
        EXPECT_EQ(pf.CALCFLAG.size(), 4u);
        EXPECT_EQ(!pf.RECIP.empty(), c.failing > 1);
        EXPECT_EQ(!pf.XYVALUES.empty(), c.failing > 2);
        EXPECT_TRUE(pf.KOLOR.empty());
    }
}

TEST(ALLOCPF, FailedFlagsKeepTheShots) {
    PICKFILE pf;
    int status = kUntouched;
    {
        FailAllocation fail(2, 1);  // the shots are the first allocation, the flags the second
        ALLOCPF(pf, 6, status);
        EXPECT_TRUE(fail.fired());
    }
    // The shots are not taken back when the flags fail, so after an error a pick file can have
    // shots without flags.
    EXPECT_NE(status, 0);
    EXPECT_EQ(pf.SHOTS.size(), 6u);
    EXPECT_TRUE(pf.CALCFLAG.empty());
}

// ---------------------------------------------------------------- REALLOCPF

TEST(REALLOCPF, KeepsTheOldShotsAndDropsTheTables) {
    PICKFILE pf = make_spread(10, 6, 2);
    // Copied before the third shot is changed below, so it holds the state that the enlarged pick
    // file is expected to show.
    const PICKFILE before = pf;
    // This reference is good only until REALLOCPF, which puts the shots into new storage; the
    // checks afterwards index the array again.
    SHOTTIMES& third = pf.SHOTS[2];
    third.LUNCHANGED = true;
    third.IORIGSHOT = 8;
    third.NFITLINES = 2;
    third.FWDVEL = {500.0f, 1500.0f, 3000.0f};
    third.REVBRK = {3, 7, 12};

    int status = kUntouched;
    REALLOCPF(pf, 15, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pf.NSHOTS, 10) << "the caller sets the new count";
    ASSERT_EQ(pf.SHOTS.size(), 15u);
    ASSERT_EQ(pf.CALCFLAG.size(), 15u);
    for (int s = 1; s <= 10; ++s) {
        expect_same_shot(pf.SHOTS[s - 1], before.SHOTS[s - 1], "kept shot " + std::to_string(s));
        EXPECT_EQ(pf.CALCFLAG[s - 1], before.CALCFLAG[s - 1]) << s;
    }
    for (int s = 11; s <= 15; ++s) {
        EXPECT_TRUE(has_no_arrays(pf.SHOTS[s - 1])) << s;
        EXPECT_EQ(pf.SHOTS[s - 1].NGEO, 0);
        EXPECT_FALSE(pf.CALCFLAG[s - 1]);
    }
    // Working-copy fields and the fit go; the stored header stays.
    EXPECT_FALSE(pf.SHOTS[2].LUNCHANGED);
    EXPECT_EQ(pf.SHOTS[2].IORIGSHOT, 0);
    EXPECT_EQ(pf.SHOTS[2].NFITLINES, 0);
    EXPECT_TRUE(pf.SHOTS[2].FWDVEL.empty());
    EXPECT_TRUE(pf.SHOTS[2].REVBRK.empty());
    // The tables have the number of shots as two of their sizes, so those made for 10 shots do not
    // fit 15. They are dropped, not enlarged.
    EXPECT_TRUE(pf.RECIP.empty());
    EXPECT_TRUE(pf.XYVALUES.empty());
    EXPECT_TRUE(pf.KOLOR.empty());
    EXPECT_TRUE(pf.LRECIP) << "the append command clears the flag itself";
    EXPECT_EQ(pf.PFNAME, "LINE 3");
}

TEST(REALLOCPF, NoGrowthChangesNothingAndLeavesTheStatus) {
    // Only a count above the present 10 does anything; an equal or smaller one never cuts shots
    // off.
    for (int n : {10, 9, 0}) {
        PICKFILE pf = make_spread(10, 3, 1);
        const PICKFILE before = pf;
        int status = kUntouched;
        REALLOCPF(pf, n, status);
        EXPECT_EQ(status, kUntouched) << n;
        expect_same_spread(pf, before);
    }
}

TEST(REALLOCPF, OnAnEmptyPickFileOnlyCreatesTheArrays) {
    PICKFILE pf;
    pf.NLAYERS = 2;
    pf.LRECIP = true;
    int status = kUntouched;
    REALLOCPF(pf, 3, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(pf.SHOTS.size(), 3u);
    EXPECT_EQ(pf.CALCFLAG, std::vector<Logical>(3, false));
    for (const SHOTTIMES& s : pf.SHOTS) EXPECT_TRUE(has_no_arrays(s));
    // Unlike ALLOCPF, this routine makes no tables, even with layers and the reciprocal flag both
    // set.
    EXPECT_TRUE(pf.RECIP.empty());
    EXPECT_EQ(pf.NSHOTS, 0);
}

TEST(REALLOCPF, FailedEnlargementLeavesThePickFileIntact) {
    struct Case {
        const char* what;
        int k;
        std::size_t min_bytes;
    };
    // The second case counts allocations of every size, so it relies on the flags being the very
    // next request after the enlarged shots.
    const Case cases[] = {
        {"the enlarged shots", 1, 8 * sizeof(SHOTTIMES)},
        {"the enlarged flags", 2, 1},  // the shots come first, then the flags
    };
    for (const Case& c : cases) {
        PICKFILE pf = make_spread(5, 4, 1);
        const PICKFILE before = pf;
        int status = kUntouched;
        {
            FailAllocation fail(c.k, c.min_bytes);
            REALLOCPF(pf, 8, status);
            EXPECT_TRUE(fail.fired()) << c.what;
        }
        EXPECT_NE(status, 0) << c.what;
        EXPECT_NE(status, kUntouched) << c.what;
        EXPECT_EQ(pf.NSHOTS, 5) << c.what;
        // Both new arrays must exist before the pick file is touched. Otherwise a failure of the
        // second would leave enlarged shots with old flags, or lose the tables.
        expect_same_spread(pf, before);
    }
}

// ---------------------------------------------------------------- DEALLOCPF

TEST(DEALLOCPF, ReleasesShotsFlagsAndTablesAndKeepsTheRest) {
    PICKFILE pf = make_spread(4, 5, 2);
    pf.NBH = 2;
    pf.BHPOS = {10.0f, 20.0f};
    pf.BHDEPTH = {3.0f, 4.0f};
    pf.NUMBERBH = {1, 2};
    pf.GEOPOS = {0.0f, 5.0f};
    pf.SPANMIN = {0.0f};
    pf.NSPARE = 99;
    // Taken while the shots still exist, so the words that must survive can be compared after the
    // release.
    const tv::MainHeadImage header = tv::pack_mainhead(pf);

    int status = kUntouched;
    DEALLOCPF(pf, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pf.NSHOTS, 0);
    EXPECT_TRUE(pf.SHOTS.empty());
    EXPECT_TRUE(pf.CALCFLAG.empty());
    EXPECT_TRUE(pf.RECIP.empty());
    EXPECT_TRUE(pf.XYVALUES.empty());
    EXPECT_TRUE(pf.KOLOR.empty());
    // Every header word but the shot count survives, and so do the
    // boreholes and the working lists of the shot sorting.
    PICKFILE expected;
    // The expected image is the old one with just the shot count set to zero; building it this way
    // checks every other header word without naming them.
    tv::unpack_mainhead(header, expected);
    expected.NSHOTS = 0;
    EXPECT_EQ(tv::pack_mainhead(pf), tv::pack_mainhead(expected));
    EXPECT_EQ(pf.NBH, 2);
    EXPECT_EQ(pf.BHPOS.size(), 2u);
    EXPECT_EQ(pf.NUMBERBH, (std::vector<int>{1, 2}));
    EXPECT_EQ(pf.GEOPOS.size(), 2u);
    EXPECT_EQ(pf.SPANMIN.size(), 1u);
}

// DEALLOCPF goes by NSHOTS and not by the size of the array. A caller that has used ALLOCPF must
// set the count before a release has any effect.
TEST(DEALLOCPF, NoShotsReleasesNothing) {
    // Arrays made by ALLOCPF before the caller set the count are not touched.
    PICKFILE pf;
    pf.NLAYERS = 1;
    pf.LRECIP = true;
    int status = kUntouched;
    ALLOCPF(pf, 2, status);
    status = kUntouched;
    DEALLOCPF(pf, status);
    EXPECT_EQ(status, kUntouched);
    EXPECT_EQ(pf.SHOTS.size(), 2u);
    EXPECT_FALSE(pf.RECIP.empty());
}

// ------------------------------------------------------------------ ALLOCSH

TEST(ALLOCSH, CreatesTwelveArraysOfTheGivenSize) {
    struct Case {
        int n;
        std::size_t entries;
    };
    // A count of zero or below succeeds like any other and creates twelve arrays without entries.
    // Whether a shot has arrays is therefore told by NGEOARRAYS, not by their sizes.
    for (const Case c : {Case{7, 7}, Case{0, 0}, Case{-3, 0}}) {
        SHOTTIMES s;
        s.NGEO = 42;
        int status = kUntouched;
        ALLOCSH(s, c.n, status);
        EXPECT_EQ(status, 0) << c.n;
        EXPECT_EQ(s.NGEOARRAYS, 12);
        EXPECT_TRUE(tv::shot_has_arrays(s)) << "arrays without entries still exist";
        EXPECT_EQ(tv::shot_capacity(s), static_cast<int>(c.entries));
        for (std::size_t size : {s.GEOLOCE.size(), s.GEOLOCN.size(), s.GEOLOCZ.size(),
                                 s.OFFSETS.size(), s.OFFLINES.size(), s.TRTIMES.size(),
                                 s.SYNTIMES.size(), s.ILAYER.size(), s.MapLoc.size(),
                                 s.GEOLOC.size(), s.GEOLOCY.size(), s.LMASK.size()})
            EXPECT_EQ(size, c.entries) << c.n;
        EXPECT_EQ(s.MapLoc, std::vector<int>(c.entries, 0));
        EXPECT_EQ(s.NGEO, 42) << "the caller sets the count";
        EXPECT_TRUE(s.FWDXBEG.empty());
    }
}

TEST(ALLOCSH, FailsOnAShotThatHasArraysAndChangesNothing) {
    // Capacity 0 matters here: its arrays are empty but exist, so a second ALLOCSH has to be
    // refused just as with 4 entries.
    for (int existing : {4, 0}) {
        SHOTTIMES s = make_shot(existing, existing, 3);
        const SHOTTIMES before = s;
        int status = kUntouched;
        ALLOCSH(s, 9, status);
        EXPECT_NE(status, 0) << existing;
        EXPECT_NE(status, kUntouched);
        expect_same_shot(s, before, "after a refused ALLOCSH");
    }
}

TEST(ALLOCSH, StopsAtTheFirstArrayThatCannotBeCreated) {
    // With 100000 entries every array, LMASK included, is at least 12500 bytes.
    constexpr int kEntries = 100000;
    for (int failing : {1, 4, 9, 10, 12}) {
        SHOTTIMES s;
        int status = kUntouched;
        {
            // The limit lies just below the smallest array, 100000 / 8 = 12500 bytes for a mask of
            // single bits, so each of the twelve requests counts and k is the number of the array.
            FailAllocation fail(failing, 12000);
            ALLOCSH(s, kEntries, status);
            EXPECT_TRUE(fail.fired()) << failing;
        }
        EXPECT_NE(status, 0) << failing;
        // NGEOARRAYS counts the arrays made so far, which is what lets a later release or growth
        // recognise a shot that is only partly created.
        EXPECT_EQ(s.NGEOARRAYS, failing - 1);
        // Listed in the order of creation, so that sizes[a - 1] belongs to array a.
        const std::vector<std::size_t> sizes = {
            s.GEOLOCE.size(), s.GEOLOCN.size(), s.GEOLOCZ.size(), s.OFFSETS.size(),
            s.OFFLINES.size(), s.TRTIMES.size(), s.SYNTIMES.size(), s.ILAYER.size(),
            s.MapLoc.size(), s.GEOLOC.size(), s.GEOLOCY.size(), s.LMASK.size()};
        for (int a = 1; a <= 12; ++a)
            EXPECT_EQ(sizes[a - 1], a < failing ? std::size_t{kEntries} : 0u)
                << "array " << a << " with array " << failing << " failing";
        // MapLoc is the ninth array, so it exists only if a later one failed. Its entries must be
        // zero by then.
        if (failing > 9) {
            EXPECT_EQ(s.MapLoc, std::vector<int>(kEntries, 0));
        }

        // Releasing a partly created shot tells that not all twelve existed.
        status = kUntouched;
        DEALLOCSH(s, status);
        // The nonzero status is only a report: whatever arrays did exist are released all the
        // same.
        EXPECT_NE(status, 0);
        EXPECT_TRUE(has_no_arrays(s));
    }
}

// ---------------------------------------------------------------- DEALLOCSH

TEST(DEALLOCSH, ReleasesTheGeophoneArraysOnly) {
    SHOTTIMES s = make_shot(6, 5, 2);
    s.FWDXEND = {1.0f, 2.0f};
    const tv::ShotHeadImage header = tv::pack_shothead(s);
    int status = kUntouched;
    DEALLOCSH(s, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(tv::shot_has_arrays(s));
    EXPECT_EQ(tv::shot_capacity(s), 0);
    EXPECT_TRUE(s.GEOLOCE.empty());
    EXPECT_TRUE(s.LMASK.empty());
    // After the release NGEO still says 5 although no entry is left, so code that loops to NGEO
    // must first ask whether the shot has arrays.
    EXPECT_EQ(tv::pack_shothead(s), header) << "NGEO and the header stay";
    EXPECT_EQ(s.FWDXEND.size(), 2u) << "the fit is not released";

    // A second release finds nothing and says so; ALLOCSH may then run again.
    status = kUntouched;
    DEALLOCSH(s, status);
    EXPECT_NE(status, 0);
    // This would have been refused before the release, as ALLOCSH does not replace existing
    // arrays.
    ALLOCSH(s, 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tv::shot_capacity(s), 3);
}

// ------------------------------------------------------------------- COPYSH

TEST(COPYSH, CopiesHeaderWordsEntriesAndMaskAndKeepsTheDestinationsOwn) {
    const SHOTTIMES src = make_shot(8, 5, 3);
    // Seeds 3 and 6 differ in every copied value that is checked, the shot mask included: it is
    // set for odd seeds only.
    SHOTTIMES dest = make_shot(10, 10, 6);
    dest.LUNCHANGED = true;
    dest.IORIGSHOT = 4;
    dest.NFITLINES = 2;
    dest.FWDVEL = {700.0f};
    dest.IFILEKIND = tv::TraceFileKind::sdv;
    dest.DELAY = 3.0f;
    dest.XLIM1 = 1.0f;
    dest.XLIM2 = 2.0f;
    dest.IMPCHOICE = 6;
    dest.LPICKED = false;
    // Taken after the changes above, so it holds what the destination must keep.
    const SHOTTIMES old = dest;

    EXPECT_EQ(COPYSH(dest, src), 0);

    // The copied header words.
    EXPECT_EQ(dest.NGEO, 5);
    EXPECT_EQ(dest.SHOTX, src.SHOTX);
    EXPECT_EQ(dest.SHOTNO, src.SHOTNO);
    EXPECT_EQ(dest.SRFILE, src.SRFILE);
    EXPECT_EQ(dest.GEOMIN, src.GEOMIN);
    EXPECT_EQ(dest.GEOMAX, src.GEOMAX);
    EXPECT_EQ(dest.GEOINT, src.GEOINT);
    EXPECT_EQ(dest.LSHOTMASK, src.LSHOTMASK);
    // The destination's own fields.
    EXPECT_EQ(dest.IFILEKIND, tv::TraceFileKind::sdv);
    EXPECT_EQ(dest.DELAY, 3.0f);
    EXPECT_EQ(dest.XLIM1, 1.0f);
    EXPECT_EQ(dest.XLIM2, 2.0f);
    EXPECT_EQ(dest.IMPCHOICE, 6);
    EXPECT_FALSE(dest.LPICKED);
    EXPECT_TRUE(dest.LUNCHANGED);
    EXPECT_EQ(dest.IORIGSHOT, 4);
    EXPECT_EQ(dest.NFITLINES, 2);
    EXPECT_EQ(dest.FWDVEL, std::vector<float>{700.0f});

    // The whole header image: the copied words from the source, the rest
    // from the destination.
    SHOTTIMES expected_header = old;
    // The first 324 bytes of the source image are laid over the old destination. They carry the
    // copied words up to there; the shot mask is then set separately.
    tv::unpack_shothead(std::span<const std::uint8_t>(tv::pack_shothead(src)).first(324), expected_header);
    expected_header.LSHOTMASK = src.LSHOTMASK;
    EXPECT_EQ(tv::pack_shothead(dest), tv::pack_shothead(expected_header));

    // Entries 1..5 from the source, 6..10 as they were, capacity unchanged.
    ASSERT_EQ(tv::shot_capacity(dest), 10);
    for (int j = 0; j < 10; ++j) {
        // The source has room for 8 entries but uses 5, so its entries 6 to 8 are not copied and
        // the destination keeps its own there.
        const SHOTTIMES& from = j < 5 ? src : old;
        EXPECT_EQ(dest.GEOLOCE[j], from.GEOLOCE[j]) << j;
        EXPECT_EQ(dest.OFFSETS[j], from.OFFSETS[j]) << j;
        EXPECT_EQ(dest.TRTIMES[j], from.TRTIMES[j]) << j;
        EXPECT_EQ(dest.ILAYER[j], from.ILAYER[j]) << j;
        EXPECT_EQ(dest.MapLoc[j], from.MapLoc[j]) << j;
        EXPECT_EQ(dest.GEOLOCY[j], from.GEOLOCY[j]) << j;
        EXPECT_EQ(dest.LMASK[j], from.LMASK[j]) << j;
    }
}

// With NGEO at 0 there is nothing to copy from the arrays, so a source that has none is allowed.
// The destination keeps its old entries, but they are no longer counted as in use.
TEST(COPYSH, SourceWithoutEntriesCopiesOnlyHeaderWordsAndMask) {
    SHOTTIMES src;
    src.NGEO = 0;
    src.SHOTX = 55.0f;
    src.SRFILE = "empty.sg2";
    src.LSHOTMASK = true;
    SHOTTIMES dest = make_shot(4, 4, 2);
    const SHOTTIMES old = dest;
    EXPECT_EQ(COPYSH(dest, src), 0);
    EXPECT_EQ(dest.NGEO, 0);
    EXPECT_EQ(dest.SHOTX, 55.0f);
    EXPECT_EQ(dest.SRFILE, "empty.sg2");
    EXPECT_TRUE(dest.LSHOTMASK);
    EXPECT_EQ(dest.TRTIMES, old.TRTIMES);
    EXPECT_EQ(dest.LMASK, old.LMASK);

    // A destination without arrays stays without them.
    SHOTTIMES bare;
    // No entries are needed, so no growth takes place and no empty arrays are created.
    EXPECT_EQ(COPYSH(bare, src), 0);
    EXPECT_FALSE(tv::shot_has_arrays(bare));
}

TEST(COPYSH, GrowsADestinationTooSmallForTheSource) {
    struct Case {
        const char* what;
        int dest_capacity;  // -1: no arrays at all
    };
    for (const Case c : {Case{"smaller arrays", 3}, Case{"no arrays", -1}}) {
        const SHOTTIMES src = make_shot(9, 8, 5);
        SHOTTIMES dest = c.dest_capacity >= 0 ? make_shot(c.dest_capacity, 2, 7) : SHOTTIMES{};
        EXPECT_EQ(COPYSH(dest, src), 0) << c.what;
        EXPECT_EQ(dest.NGEOARRAYS, 12) << c.what;
        // The destination grows to the 8 entries in use, not to the 9 the source has room for.
        ASSERT_EQ(tv::shot_capacity(dest), 8) << c.what;
        EXPECT_EQ(dest.NGEO, 8);
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(dest.SYNTIMES[j], src.SYNTIMES[j]) << c.what << " " << j;
            EXPECT_EQ(dest.LMASK[j], src.LMASK[j]) << c.what << " " << j;
            EXPECT_EQ(dest.GEOLOC[j], src.GEOLOC[j]) << c.what << " " << j;
        }
    }
}

TEST(COPYSH, FailedGrowthLeavesTheDestinationUnchanged) {
    const SHOTTIMES src = make_shot(100000, 100000, 1);
    SHOTTIMES dest = make_shot(5, 5, 2);
    const SHOTTIMES before = dest;
    int result = 0;
    {
        // Two arrays have been grown by then. They must not have replaced the old ones yet, and no
        // header word may have been copied, for the destination to compare equal below.
        FailAllocation fail(3, 12000);  // the third grown array
        result = COPYSH(dest, src);
        EXPECT_TRUE(fail.fired());
    }
    EXPECT_NE(result, 0);
    expect_same_shot(dest, before, "after a failed growth");
}

// ------------------------------------------------------- tv::grow_shot_arrays

TEST(GrowShotArrays, KeepsEntriesZeroesNewOnesAndNeverShrinks) {
    SHOTTIMES s = make_shot(3, 3, 4);
    const SHOTTIMES before = s;
    // A request below the present capacity of 3 succeeds and changes nothing.
    EXPECT_EQ(tv::grow_shot_arrays(s, 2), 0);
    expect_same_shot(s, before, "no growth needed");

    EXPECT_EQ(tv::grow_shot_arrays(s, 6), 0);
    EXPECT_EQ(tv::shot_capacity(s), 6);
    EXPECT_EQ(s.LMASK.size(), 6u);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(s.OFFSETS[j], j < 3 ? before.OFFSETS[j] : 0.0f) << j;
        EXPECT_EQ(s.MapLoc[j], j < 3 ? before.MapLoc[j] : 0) << j;
        EXPECT_EQ(s.LMASK[j], j < 3 ? static_cast<bool>(before.LMASK[j]) : false) << j;
    }

    // A partly created shot gets all twelve arrays.
    SHOTTIMES partial;
    int status = kUntouched;
    {
        // A float array of 10000 entries takes 40000 bytes and is counted, so the fifth request
        // fails and four arrays remain.
        FailAllocation fail(5, 12000);
        ALLOCSH(partial, 10000, status);
    }
    EXPECT_EQ(partial.NGEOARRAYS, 4);
    // Only 10 entries are asked for, but the four existing arrays hold 10000 and are never cut.
    // The missing eight are made to the same length, so that all twelve agree.
    EXPECT_EQ(tv::grow_shot_arrays(partial, 10), 0);
    EXPECT_EQ(partial.NGEOARRAYS, 12);
    EXPECT_EQ(partial.LMASK.size(), 10000u);
    EXPECT_EQ(partial.OFFLINES.size(), 10000u);
}

}  // namespace
