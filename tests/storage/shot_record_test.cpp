// The shot record's storage operations (obtaining the arrays with their
// initial values, releasing, copying) and the 136-byte leading block of its
// header, with the trace display parameters' 40-byte image beside it.
#include "storage/shot_record.h"
#include "storage/trace_params.h"
#include "tests/storage/alloc_failure.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// A record with header fields that ALLOCSR must keep.
SHOTREC header_only(int ns, int ntr) {
    SHOTREC sr;
    sr.SRNAME = "LINE7";
    sr.NSAMP = ns;
    sr.NTRACE = ntr;
    sr.DT = 0.125f;
    sr.DELAY = -2.0f;
    sr.ISHOT = 17;
    sr.UNITS = "m";
    sr.NAUX = 3;
    sr.LPICKS = true;
    sr.SHOTY = 4.5f;
    sr.LSEGYHDR = true;
    sr.LPICKSAVED = true;
    sr.IRESERVED1 = 0x12345678;
    return sr;
}

// Whether every per-trace array has n elements.
bool per_trace_sizes_are(const SHOTREC& sr, std::size_t n) {
    bool all = true;
    tv::each_per_trace_array(sr, [&](const auto& a) { all = all && a.size() == n; });
    return all;
}

bool no_arrays(const SHOTREC& sr) {
    return !sr.LARRAYS && sr.TRACES.empty() && sr.TRACES.rows() == 0 && per_trace_sizes_are(sr, 0);
}

TEST(ShotRecordAlloc, ExtentsFollowTheCountsNegativeAsZero) {
    struct Case {
        int ns, ntr, rows, cols;
    };
    for (const Case c : {Case{3, 4, 3, 4}, Case{0, 5, 0, 5}, Case{6, 0, 6, 0},
                         Case{-2, -3, 0, 0}, Case{16000, 48, 16000, 48}}) {
        SCOPED_TRACE(testing::Message() << c.ns << " x " << c.ntr);
        SHOTREC sr = header_only(c.ns, c.ntr);
        int status = 99;
        ALLOCSR(sr, status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(sr.LARRAYS);
        EXPECT_EQ(sr.TRACES.rows(), c.rows);
        EXPECT_EQ(sr.TRACES.cols(), c.cols);
        EXPECT_TRUE(per_trace_sizes_are(sr, static_cast<std::size_t>(c.cols)));
        // The counts themselves stay as the caller set them.
        EXPECT_EQ(sr.NSAMP, c.ns);
        EXPECT_EQ(sr.NTRACE, c.ntr);
    }
}

TEST(ShotRecordAlloc, InitialValuesAndFreshHeader) {
    SHOTREC sr = header_only(5, 3);
    // Stale arrays of another shape are replaced.
    sr.LARRAYS = true;
    sr.GEOLOC.assign(9, 7.0f);
    sr.IVSTACK.assign(9, 4);
    int status = 99;
    ALLOCSR(sr, status);
    ASSERT_EQ(status, 0);

    EXPECT_EQ(sr.SRNAME, "NewRecord*");
    EXPECT_EQ(sr.NAUX, 0);
    EXPECT_FALSE(sr.LPICKS);
    EXPECT_EQ(sr.SHOTY, 0.0f);
    EXPECT_FALSE(sr.LSEGYHDR);
    // Every other header field keeps its value.
    EXPECT_EQ(sr.DT, 0.125f);
    EXPECT_EQ(sr.DELAY, -2.0f);
    EXPECT_EQ(sr.ISHOT, 17);
    EXPECT_EQ(sr.UNITS, "m");
    EXPECT_TRUE(sr.LPICKSAVED);
    EXPECT_EQ(sr.IRESERVED1, 0x12345678);

    for (float v : sr.TRACES.storage()) EXPECT_EQ(v, 0.0f);
    tv::each_per_trace_array(sr, [&](const auto& a) {
        using T = typename std::remove_cvref_t<decltype(a)>::value_type;
        for (const T& v : a) {
            if constexpr (std::is_same_v<T, int>) {
                const bool one = &a == &sr.IFXGAIN || &a == &sr.IVSTACK;
                EXPECT_EQ(v, one ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (&a == &sr.TRCOMMENT)
                    EXPECT_EQ(v, std::string(60, '\0'));
                else if (&a == &sr.SOURCETEXT)
                    EXPECT_EQ(v, std::string(30, ' '));
                else
                    EXPECT_EQ(v, "");
            } else if constexpr (std::is_same_v<T, Logical>) {
                EXPECT_FALSE(v);
            } else if constexpr (std::is_same_v<T, std::array<std::uint8_t, 240>>) {
                EXPECT_EQ(v, (std::array<std::uint8_t, 240>{}));
            } else {
                EXPECT_EQ(v, T{});
            }
        }
    });
}

// Sizes whose bytes do not fit a 32-bit signed integer are refused before
// anything is allocated: 4 bytes a sample, 240 bytes a SEG-Y trace header.
TEST(ShotRecordAlloc, SizeLimitOfThirtyTwoBits) {
    struct Case {
        int ns, ntr;
    };
    // The sizes just above the limit: 4 x 65536 x 8192 = 2^31 sample bytes;
    // 240 x 8947849 = 2147483760 header bytes.
    for (const Case c : {Case{65536, 8192}, Case{0, 8947849}, Case{1, 536870911},
                         Case{2147483647, 2}, Case{46341, 46341}}) {
        SCOPED_TRACE(testing::Message() << c.ns << " x " << c.ntr);
        SHOTREC sr = header_only(c.ns, c.ntr);
        int status = 0;
        ALLOCSR(sr, status);
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(no_arrays(sr));
        EXPECT_EQ(sr.SRNAME, "LINE7");  // header untouched
        EXPECT_EQ(sr.NAUX, 3);
    }
}

// Whichever allocation fails, ALLOCSR (and the allocation for a reader that
// writes every sample) reports it and leaves a record without arrays and
// with its header untouched; once no allocation fails it succeeds.
TEST(ShotRecordAlloc, EveryAllocationFailureIsReported) {
    using Allocate = void (*)(SHOTREC&, int&);
    for (const Allocate allocate : {Allocate{&ALLOCSR}, Allocate{&tv::allocate_shotrec_for_overwrite}}) {
        SCOPED_TRACE(allocate == &ALLOCSR ? "ALLOCSR" : "for overwrite");
        bool succeeded = false;
        for (int k = 1; k < 1000 && !succeeded; ++k) {
            SHOTREC sr = header_only(4, 3);
            int status = 99;
            bool fired = false;
            {
                tv::test::FailAllocation fail(k, 1);
                allocate(sr, status);
                fired = fail.fired();
            }
            SCOPED_TRACE(k);
            if (fired) {
                EXPECT_EQ(status, -1);
                EXPECT_TRUE(no_arrays(sr));
                EXPECT_EQ(sr.SRNAME, "LINE7");
                EXPECT_TRUE(sr.LPICKS);
            } else {
                EXPECT_EQ(status, 0);
                EXPECT_TRUE(sr.LARRAYS);
                succeeded = true;
            }
        }
        EXPECT_TRUE(succeeded);
    }
}

// The allocation for a reader that writes every sample is ALLOCSR's but for
// the samples' values: the same extents, header values, per-trace initial
// values and refusals (its allocation failures: the test above).
TEST(ShotRecordAlloc, ForOverwriteIsAllocsrButForTheSamples) {
    struct Case {
        int ns, ntr;
        bool stale;  // the record holds arrays of another shape
    };
    for (const Case c : {Case{3, 4, false}, Case{5, 3, true}, Case{0, 5, false},
                         Case{-2, -3, true}, Case{16000, 48, false}, Case{65536, 8192, true}}) {
        SCOPED_TRACE(testing::Message() << c.ns << " x " << c.ntr);
        SHOTREC a = header_only(c.ns, c.ntr);
        if (c.stale) {
            a.LARRAYS = true;
            a.TRACES.resize(2, 9, 3.0f);
            a.GEOLOC.assign(9, 7.0f);
        }
        SHOTREC b = a;
        int sa = 99, sb = 99;
        ALLOCSR(a, sa);
        tv::allocate_shotrec_for_overwrite(b, sb);
        EXPECT_EQ(sb, sa);
        EXPECT_EQ(b.LARRAYS, a.LARRAYS);
        EXPECT_EQ(tv::pack_srhead(b), tv::pack_srhead(a));
        EXPECT_EQ(b.LSEGYHDR, a.LSEGYHDR);
        EXPECT_EQ(b.TRACES.rows(), a.TRACES.rows());
        EXPECT_EQ(b.TRACES.cols(), a.TRACES.cols());
        const auto same = [](const auto& x, const auto& y) { EXPECT_EQ(x, y); };
        std::apply([&](auto... m) { (same(b.*m, a.*m), ...); }, tv::kShotRecPerTraceArrays);
    }
}

TEST(ShotRecordRelease, DeallocAndNullify) {
    SHOTREC sr = header_only(4, 2);
    int status = 0;
    ALLOCSR(sr, status);
    ASSERT_EQ(status, 0);
    const std::string name = sr.SRNAME;

    status = 99;
    DEALLOCSR(sr, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(no_arrays(sr));
    EXPECT_EQ(sr.NSAMP, 4);  // header, counts included, unchanged
    EXPECT_EQ(sr.NTRACE, 2);
    EXPECT_EQ(sr.SRNAME, name);

    // A record without arrays: nothing happens and the status stays.
    status = 42;
    DEALLOCSR(sr, status);
    EXPECT_EQ(status, 42);

    ALLOCSR(sr, status);
    NULLIFYSR(sr);
    EXPECT_TRUE(no_arrays(sr));
    EXPECT_EQ(sr.NTRACE, 2);
}

// A source record of 5 samples and 4 traces of which 3 count after a trace
// was removed, with picks, dead traces and SEG-Y headers.
SHOTREC clone_source() {
    SHOTREC src = header_only(5, 4);
    int status = 0;
    ALLOCSR(src, status);
    src.SRNAME = "LEFT";
    src.LPICKS = true;
    src.SHOTY = 2.5f;
    src.NAUX = 2;
    src.LSEGYHDR = true;
    src.IRESERVED1 = 77;
    for (int j = 1; j <= 4; ++j) {
        for (int i = 1; i <= 5; ++i) src.TRACES(i, j) = static_cast<float>(10 * j + i);
        src.GEOLOC[j - 1] = 2.0f * j;
        src.IBPICK[j - 1] = j + 1;
        src.IHICUT[j - 1] = static_cast<std::int16_t>(-j);
        src.BANDREJ4[j - 1] = 0.5f * j;
        src.IVSTACK[j - 1] = 10 + j;
        src.TRCOMMENT[j - 1] = "comment " + std::to_string(j);
        src.TRACETYPE[j - 1] = "SEISMIC_DATA";
        src.LDEADTR[j - 1] = true;
        src.SEGYTRHEAD[j - 1].fill(0xAB);
    }
    src.NTRACE = 3;
    return src;
}

TEST(ShotRecordClone, CopiesCountsHeaderWordsAndArrays) {
    const SHOTREC src = clone_source();
    SHOTREC copy;
    copy.ISHOT = 99;
    copy.UNITS = "ft";
    copy.LRADAR = true;
    copy.LPICKSAVED = true;
    copy.FSNOTE = "kept";
    copy.SEGYBIN.fill(1);
    ASSERT_EQ(CLONESR(copy, src), 0);

    EXPECT_TRUE(copy.LARRAYS);
    EXPECT_EQ(copy.NSAMP, 5);
    EXPECT_EQ(copy.NTRACE, 3);
    EXPECT_EQ(copy.TRACES.cols(), 3);  // extents equal the counts
    EXPECT_TRUE(per_trace_sizes_are(copy, 3));
    EXPECT_EQ(copy.SRNAME, "LEFT");
    EXPECT_TRUE(copy.LPICKS);
    EXPECT_EQ(copy.SHOTY, 2.5f);
    EXPECT_EQ(copy.DT, 0.125f);
    EXPECT_EQ(copy.IRESERVED1, 77);
    EXPECT_EQ(copy.NAUX, 0);
    EXPECT_FALSE(copy.LSEGYHDR);
    // The target's other header fields stay its own.
    EXPECT_EQ(copy.ISHOT, 99);
    EXPECT_EQ(copy.UNITS, "ft");
    EXPECT_TRUE(copy.LRADAR);
    EXPECT_TRUE(copy.LPICKSAVED);
    EXPECT_EQ(copy.FSNOTE, "kept");
    EXPECT_EQ(copy.SEGYBIN[0], 1);

    for (int j = 1; j <= 3; ++j) {
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(copy.TRACES(i, j), src.TRACES(i, j));
        EXPECT_EQ(copy.GEOLOC[j - 1], src.GEOLOC[j - 1]);
        EXPECT_EQ(copy.IBPICK[j - 1], src.IBPICK[j - 1]);
        EXPECT_EQ(copy.IHICUT[j - 1], src.IHICUT[j - 1]);
        EXPECT_EQ(copy.BANDREJ4[j - 1], src.BANDREJ4[j - 1]);
        EXPECT_EQ(copy.IVSTACK[j - 1], src.IVSTACK[j - 1]);
        EXPECT_EQ(copy.TRCOMMENT[j - 1], src.TRCOMMENT[j - 1]);
        EXPECT_EQ(copy.TRACETYPE[j - 1], "SEISMIC_DATA");
        // No dead trace and no SEG-Y header in the copy.
        EXPECT_FALSE(copy.LDEADTR[j - 1]);
        EXPECT_EQ(copy.SEGYTRHEAD[j - 1], (std::array<std::uint8_t, 240>{}));
    }
}

TEST(ShotRecordClone, FailureLeavesTargetReleasedWithItsHeader) {
    const SHOTREC src = clone_source();

    // Out of memory at any allocation of the copy.
    bool succeeded = false;
    for (int k = 1; k < 1000 && !succeeded; ++k) {
        SHOTREC target = header_only(2, 2);
        int status = 0;
        ALLOCSR(target, status);
        target.SRNAME = "RIGHT";
        int result = 0;
        bool fired = false;
        {
            tv::test::FailAllocation fail(k, 1);
            result = CLONESR(target, src);
            fired = fail.fired();
        }
        SCOPED_TRACE(k);
        if (fired) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(no_arrays(target));
            EXPECT_EQ(target.SRNAME, "RIGHT");
            EXPECT_EQ(target.NTRACE, 2);
            EXPECT_EQ(target.NAUX, 0);
        } else {
            EXPECT_EQ(result, 0);
            succeeded = true;
        }
    }
    EXPECT_TRUE(succeeded);

    // A source without arrays, or with arrays below its counts.
    SHOTREC bare = header_only(5, 4);
    SHOTREC short_source = clone_source();
    short_source.NTRACE = 5;
    for (const SHOTREC* bad : {&bare, &short_source}) {
        SHOTREC target = header_only(2, 2);
        int status = 0;
        ALLOCSR(target, status);
        EXPECT_EQ(CLONESR(target, *bad), -1);
        EXPECT_TRUE(no_arrays(target));
        EXPECT_EQ(target.SRNAME, "NewRecord*");
    }

    // One record as target and source: refused, nothing changes.
    SHOTREC same = clone_source();
    EXPECT_EQ(CLONESR(same, same), -1);
    EXPECT_TRUE(same.LARRAYS);
    EXPECT_TRUE(same.LDEADTR[0]);
}

TEST(ShotRecordHeaderCopy, HeaderWithoutArraysAndTheRecordKept) {
    SHOTREC sr;
    sr.NTRACE = 2;
    sr.NSAMP = 3;
    int status = 0;
    ALLOCSR(sr, status);
    ASSERT_EQ(status, 0);
    sr.SRNAME = "LINE7";
    sr.DT = 0.5f;
    sr.FSNOTE = "note";
    sr.SEGYBIN[10] = 7;
    sr.TRACES(3, 2) = 9.0f;
    const SHOTREC copy = tv::shotrec_header_copy(sr);
    EXPECT_FALSE(copy.LARRAYS);
    EXPECT_TRUE(copy.TRACES.empty());
    EXPECT_TRUE(copy.GEOLOC.empty());
    EXPECT_EQ(copy.SRNAME, "LINE7");
    EXPECT_EQ(copy.DT, 0.5f);
    EXPECT_EQ(copy.NTRACE, 2);
    EXPECT_EQ(copy.FSNOTE, "note");
    EXPECT_EQ(copy.SEGYBIN[10], 7);
    // The source keeps its arrays.
    EXPECT_TRUE(sr.LARRAYS);
    EXPECT_EQ(sr.TRACES(3, 2), 9.0f);
    EXPECT_EQ(sr.GEOLOC.size(), 2u);
}

TEST(ShotRecordName, AsteriskAnywhereInTheFirst32CharactersMeansNoFileName) {
    struct Case {
        std::string name;
        bool unnamed;
    };
    for (const Case& c : {Case{"NewRecord*", true}, Case{"*", true}, Case{"LINE*1", true},
                          Case{"LINE1", false}, Case{"", false},
                          Case{std::string(31, 'A') + "*", true},
                          Case{std::string(32, 'A') + "*", false}}) {
        SHOTREC sr;
        sr.SRNAME = c.name;
        EXPECT_EQ(tv::shotrec_unnamed(sr), c.unnamed) << c.name;
    }
}

// ---- the leading block

void put_le(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A hand-made image: every word distinct, at its offset.
std::vector<std::uint8_t> leading_block() {
    std::vector<std::uint8_t> b(136, 0);
    const std::string name = "SHOT 12";
    std::copy(name.begin(), name.end(), b.begin());
    std::fill(b.begin() + 7, b.begin() + 32, ' ');
    put_le(b, 32, bits(0.25f));     // DT
    put_le(b, 36, 0xDEADBEEFu);     // reserved
    put_le(b, 40, bits(-5.0f));     // DELAY
    put_le(b, 44, bits(1.5f));      // UPHOLE
    put_le(b, 48, bits(100.0f));    // SHOTX
    put_le(b, 52, bits(0.75f));     // SHOTDEPTH
    put_le(b, 56, bits(312.5f));    // SHOTELEV
    put_le(b, 60, bits(2.0f));      // GEOSPACE
    put_le(b, 64, bits(-3.0f));     // AMPMIN
    put_le(b, 68, bits(3.5f));      // AMPMAX
    put_le(b, 72, 16000);           // NSAMP
    put_le(b, 76, 48);              // NTRACE
    put_le(b, 80, 0xFFFFFFFEu);     // ISHOT -2
    b[84] = 'f';
    b[85] = 't';
    b[86] = b[87] = ' ';            // UNITS
    put_le(b, 88, 0xFFFFFFFFu);     // LPICKS true
    put_le(b, 92, bits(-1.25f));    // SHOTY
    put_le(b, 96, 1);               // LRADAR: lowest bit set
    put_le(b, 100, 9);              // IFORMAT
    put_le(b, 104, bits(12.0f));    // NMOT0
    put_le(b, 108, bits(1500.0f));  // NMOVEL
    put_le(b, 112, 4);              // NAUX
    put_le(b, 116, bits(8.0f));     // REFT0
    put_le(b, 120, bits(2500.0f));  // REFVEL
    put_le(b, 124, 0x01020304u);    // reserved
    put_le(b, 128, bits(46.0f));    // HYPX0
    put_le(b, 132, 0xA5A5A5A5u);    // reserved
    return b;
}

TEST(ShotRecordImage, EveryFieldAtItsOffset) {
    const std::vector<std::uint8_t> b = leading_block();
    SHOTREC sr;
    sr.LSEGYHDR = true;  // outside the block: untouched
    tv::unpack_srhead(b, sr);
    EXPECT_EQ(sr.SRNAME, "SHOT 12");
    EXPECT_EQ(sr.DT, 0.25f);
    EXPECT_EQ(static_cast<std::uint32_t>(sr.IRESERVED1), 0xDEADBEEFu);
    EXPECT_EQ(sr.DELAY, -5.0f);
    EXPECT_EQ(sr.UPHOLE, 1.5f);
    EXPECT_EQ(sr.SHOTX, 100.0f);
    EXPECT_EQ(sr.SHOTDEPTH, 0.75f);
    EXPECT_EQ(sr.SHOTELEV, 312.5f);
    EXPECT_EQ(sr.GEOSPACE, 2.0f);
    EXPECT_EQ(sr.AMPMIN, -3.0f);
    EXPECT_EQ(sr.AMPMAX, 3.5f);
    EXPECT_EQ(sr.NSAMP, 16000);
    EXPECT_EQ(sr.NTRACE, 48);
    EXPECT_EQ(sr.ISHOT, -2);
    EXPECT_EQ(sr.UNITS, "ft");
    EXPECT_TRUE(sr.LPICKS);
    EXPECT_EQ(sr.SHOTY, -1.25f);
    EXPECT_TRUE(sr.LRADAR);
    EXPECT_EQ(sr.IFORMAT, 9);
    EXPECT_EQ(sr.NMOT0, 12.0f);
    EXPECT_EQ(sr.NMOVEL, 1500.0f);
    EXPECT_EQ(sr.NAUX, 4);
    EXPECT_EQ(sr.REFT0, 8.0f);
    EXPECT_EQ(sr.REFVEL, 2500.0f);
    EXPECT_EQ(sr.IRESERVED2, 0x01020304);
    EXPECT_EQ(sr.HYPX0, 46.0f);
    EXPECT_EQ(static_cast<std::uint32_t>(sr.IRESERVED3), 0xA5A5A5A5u);
    EXPECT_TRUE(sr.LSEGYHDR);

    // Packed again: the same bytes but the truth value, written as -1.
    std::vector<std::uint8_t> expected = b;
    put_le(expected, 96, 0xFFFFFFFFu);
    const tv::SrHeadImage image = tv::pack_srhead(sr);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), expected);
}

TEST(ShotRecordImage, ShortAndLongImages) {
    const std::vector<std::uint8_t> b = leading_block();
    SHOTREC before;
    before.IRESERVED2 = 0x11223344;
    before.HYPX0 = 7.0f;
    before.IRESERVED3 = 5;
    before.NAUX = 1;

    struct Case {
        std::size_t size;
        int reserved2;
        float hypx0;
        int reserved3;
    };
    for (const Case c : {Case{124, 0x11223344, 7.0f, 5},
                         Case{126, 0x11220304, 7.0f, 5},  // a cut field keeps its high bytes
                         Case{136, 0x01020304, 46.0f, static_cast<int>(0xA5A5A5A5u)}}) {
        SCOPED_TRACE(c.size);
        SHOTREC sr = before;
        tv::unpack_srhead(std::span(b.data(), c.size), sr);
        EXPECT_EQ(sr.NAUX, 4);  // inside the short image
        EXPECT_EQ(sr.IRESERVED2, c.reserved2);
        EXPECT_EQ(sr.HYPX0, c.hypx0);
        EXPECT_EQ(sr.IRESERVED3, c.reserved3);
    }

    // Bytes beyond 136 are ignored.
    std::vector<std::uint8_t> longer = b;
    longer.resize(200, 0x77);
    SHOTREC sr;
    tv::unpack_srhead(longer, sr);
    const tv::SrHeadImage image = tv::pack_srhead(sr);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 96, b.begin()));
    EXPECT_EQ(static_cast<std::uint32_t>(sr.IRESERVED3), 0xA5A5A5A5u);
}

TEST(ShotRecordImage, TextsPaddedAndCut) {
    SHOTREC sr;
    sr.SRNAME = std::string(40, 'N');
    sr.UNITS = "m";
    const tv::SrHeadImage image = tv::pack_srhead(sr);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 32), std::string(32, 'N'));
    EXPECT_EQ(std::string(image.begin() + 84, image.begin() + 88), "m   ");
}

// ---- the trace display parameters

TEST(TraceParams, StartValuesAndImage) {
    const TRPARMS tp;
    EXPECT_EQ(tp.TRCLIP, 2.0f);
    EXPECT_EQ(tp.TRWIDTH, 2.0f);
    EXPECT_EQ(tp.AGCLEN, 0.3f);
    EXPECT_EQ(tp.IGAIN, 2);
    EXPECT_EQ(tp.ITIMELINES, 2);
    EXPECT_TRUE(tp.LVERTICAL);
    EXPECT_TRUE(tp.LVARAREA);
    EXPECT_TRUE(tp.LPLOTPICKS);
    EXPECT_FALSE(tp.LGEOPOS);
    EXPECT_EQ(tp.PIXSCALE, 1.0f);
    EXPECT_EQ(tp.IFIRSTTR, 0);
    EXPECT_EQ(tp.ILASTTR, 0);
    EXPECT_FALSE(tp.LFIXMAX);
    EXPECT_EQ(tp.FIXMAX, 0.0f);

    std::vector<std::uint8_t> expected(40, 0);
    put_le(expected, 0, bits(2.0f));
    put_le(expected, 4, bits(2.0f));
    put_le(expected, 8, bits(0.3f));
    put_le(expected, 12, 2);
    put_le(expected, 16, 2);
    put_le(expected, 20, 0xFFFFFFFFu);
    put_le(expected, 24, 0xFFFFFFFFu);
    put_le(expected, 28, 0xFFFFFFFFu);
    put_le(expected, 32, 0);
    put_le(expected, 36, bits(1.0f));
    const tv::TrParmsImage image = tv::pack_trparms(tp);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), expected);

    // Read back over other values: truth values by their lowest bit; the four
    // memory-only fields untouched.
    put_le(expected, 12, 3);
    put_le(expected, 20, 2);  // even: false
    put_le(expected, 32, 1);  // odd: true
    TRPARMS back;
    back.TRCLIP = 9.0f;
    back.ILASTTR = 48;
    back.LFIXMAX = true;
    back.FIXMAX = 5.0f;
    tv::unpack_trparms(expected, back);
    EXPECT_EQ(back.TRCLIP, 2.0f);
    EXPECT_EQ(back.IGAIN, 3);
    EXPECT_FALSE(back.LVERTICAL);
    EXPECT_TRUE(back.LGEOPOS);
    EXPECT_EQ(back.PIXSCALE, 1.0f);
    EXPECT_EQ(back.ILASTTR, 48);
    EXPECT_TRUE(back.LFIXMAX);
    EXPECT_EQ(back.FIXMAX, 5.0f);
}

}  // namespace
