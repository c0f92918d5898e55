// The SEG-Y reader on hand-made files: sample formats and byte orders,
// trace-header fields, records, counts and every refusal.

#include <gtest/gtest.h>

#include <string>

#include "formats/segy.h"
#include "library/binary_file.h"
#include "tests/formats/segy_fixtures.h"

namespace {

using tv::test::of_file;
using tv::test::SegyBuilder;

// Reads small SEG-Y files built in the tests and compares the SHOTREC, the status and the messages
// with what was put in. The usual path is to build a file, edit its header fields or samples,
// write it, read it by path and check the result. The fixture holds the shared state: answers and
// integer_status steer the dialogs, while prompts and messages gather what was asked and said, so
// tests clear them or look at the last entry. Status 0 means read, 1 cancelled in a dialog, and -1
// refused or ended early, where the traces read before the stop may be kept.
class SegyReader : public tv::test::SegyTest {};

// The code and the stored encoding are separate because they can disagree: code 1 with encoding 5
// is a file that declares code 1 but holds IEEE words. The encodings use the same numbers as the
// format codes.
struct FormatCase {
    int code;        // format code in the binary header
    bool big;        // byte order of the file
    int encoding;    // how the samples are stored
};

TEST_F(SegyReader, ReadsEverySampleFormatInBothByteOrders) {
    const FormatCase cases[] = {
        {1, true, 1},  {2, true, 2},  {2, false, 2}, {3, true, 3},
        {3, false, 3}, {5, true, 5},  {5, false, 5},
        {1, false, 5},  // code 1 in a little-endian file whose words are IEEE floats
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.code << (c.big ? " big" : " little"));
        SegyBuilder f(c.code, c.big, 7, 3);
        f.encoding = c.encoding;
        f.number_receivers();
        // Integer samples stay within 16 bits: the largest is 3 * 1000 * 3 = 9000. The float step
        // 118.625 is a multiple of 1/8, so the values are exact in IBM and IEEE floats and can be
        // compared with EXPECT_EQ.
        const bool ints = c.encoding == 2 || c.encoding == 3;
        for (int j = 1; j <= 3; ++j)
            for (int s = 1; s <= 7; ++s) f.sample(j, s) = ints ? (s - 4) * 1000 * j : (s - 4) * 118.625 * j;
        SHOTREC sr;
        const std::string file = f.write();
        ASSERT_EQ(read(sr, file), 0);
        // Sample 4 of each trace is 0, which leaves 3 * 6 = 18 nonzero samples, too few to settle
        // how the words are meant. The other cases must be read without any message.
        if (c.code == 1 && !c.big) {
            // 18 nonzero samples that fit both readings: read as IEEE
            // floats, as the layout has it, and said.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "The samples of this little-endian file are read as IEEE floats: its sample "
                                   "format code 1 (binary header bytes 3225-3226) means IBM floats to some "
                                   "programs and IEEE floats to others, and its 18 nonzero samples fit both (as "
                                   "IEEE floats from -1067.62 to 1067.62, as IBM floats from -34164 to 34164): IEEE "
                                   "floats are taken, as recorders write them in little-endian files; too few "
                                   "samples lie next to a power of 16, where IBM floats would show.\r\n\r\n" +
                                       file);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        ASSERT_EQ(sr.NTRACE, 3);
        ASSERT_EQ(sr.NSAMP, 7);
        EXPECT_FLOAT_EQ(sr.DT, 4.0f);
        for (int j = 1; j <= 3; ++j) {
            for (int s = 1; s <= 7; ++s) EXPECT_EQ(sr.TRACES(s, j), static_cast<float>(f.sample(j, s)));
            // The trace maximum is an absolute value. Samples 1 and 7 mirror each other, so in
            // trace 2 of a float file the negative first sample, -711.75, gives 711.75.
            EXPECT_EQ(sr.TRACEMAX[j - 1], static_cast<float>(std::fabs(f.sample(j, 1))));
        }
        // Unlike the trace maxima, the record's extremes keep their sign. Trace 3 has the largest
        // factor, so they are its first and last samples, -1067.625 and 1067.625 in the float
        // files.
        EXPECT_EQ(sr.AMPMIN, static_cast<float>(f.sample(3, 1)));
        EXPECT_EQ(sr.AMPMAX, static_cast<float>(f.sample(3, 7)));
        // Indexes 24 and 25 are binary header bytes 3225-3226. The low byte comes first here for
        // files of both byte orders, because the header is kept after swapping, not as it lay in
        // the file.
        EXPECT_EQ(sr.SEGYBIN[24] | sr.SEGYBIN[25] << 8, c.code);  // as the file says
        // The flag tells how the samples were read, not what the header declares: it is false for
        // the little-endian file of code 1.
        EXPECT_EQ(sr.SEGYIBM, c.encoding == 1);
        EXPECT_EQ(sr.SEGYBIGEND, c.big);
    }
}

TEST_F(SegyReader, TakesTheTraceHeaderFieldsWithTheirScalars) {
    struct Scalar {
        int s;
        float factor;
    };
    // The three kinds of scalar: a negative one divides, a positive one multiplies, and 0 counts
    // as 1. An offset of 1234 becomes 12.34, 12340 or 1234.
    for (const Scalar sc : {Scalar{-100, 0.01f}, Scalar{10, 10.0f}, Scalar{0, 1.0f}}) {
        SCOPED_TRACE(sc.s);
        SegyBuilder f(5, true, 10, 2);
        f.bin32(1, 77);  // shot number
        f.all16(71, sc.s);
        // Elevations and depth have their own scalar, kept at -10 while the coordinate scalar
        // changes, so mixing up the two shows: elevation 250 must give 25 in all three cases.
        f.all16(69, -10);
        for (int j = 1; j <= 2; ++j) {
            f.tr32(j, 9, 500 + j);     // source station
            f.tr32(j, 13, 600 + j);    // receiver station
            f.tr16(j, 31, 4);          // vertical stack
            f.tr32(j, 37, 1234 * j);   // offset
            f.tr32(j, 41, 250);        // receiver elevation
            f.tr32(j, 45, 120 * j);    // source elevation
            f.tr32(j, 49, 30);         // source depth
            f.tr32(j, 73, -2500);      // source x
            f.tr32(j, 77, 300);        // source y
            f.tr32(j, 81, 1000 * j);   // group x
            f.tr32(j, 85, -40);        // group y
            f.tr16(j, 95, 1500 * j);   // uphole, microseconds
            f.tr16(j, 103, -3);        // static
            f.tr16(j, 109, 12 * j);    // delay
            f.tr16(j, 121, 24);
            f.tr16(j, 145, 50);
            f.tr16(j, 149, 10);
            f.tr16(j, 151, 250);
            f.tr16(j, 157, 2012);
            f.tr16(j, 159, 34);
            f.tr16(j, 161, 13);
            f.tr16(j, 163, 14);
            f.tr16(j, 165, 15);
            f.tr16(j, 167, 4);
        }
        // An identification code of 2 must set the dead flag of the second trace and leave that of
        // the first clear.
        f.tr16(2, 29, 2);  // dead trace
        SHOTREC sr;
        ASSERT_EQ(read(sr, f.write()), 0);
        EXPECT_EQ(sr.ISHOT, 77);
        EXPECT_TRUE(sr.LSEGYHDR);
        EXPECT_FALSE(sr.LDEADTR[0]);
        EXPECT_TRUE(sr.LDEADTR[1]);
        for (int j = 1; j <= 2; ++j) {
            const std::size_t i = static_cast<std::size_t>(j - 1);
            EXPECT_EQ(sr.ISRCSTATION[i], 500 + j);
            EXPECT_EQ(sr.IRCVSTATION[i], 600 + j);
            EXPECT_EQ(sr.IVSTACK[i], 4);
            EXPECT_FLOAT_EQ(sr.GOFF[i], 1234.0f * j * sc.factor);
            EXPECT_FLOAT_EQ(sr.GEOELE[i], 25.0f);
            EXPECT_FLOAT_EQ(sr.GEOLOC[i], 1000.0f * j * sc.factor);
            EXPECT_FLOAT_EQ(sr.GEOLOCY[i], -40.0f * sc.factor);
            EXPECT_FLOAT_EQ(sr.SHOTLOCX[i], -2500.0f * sc.factor);
            EXPECT_FLOAT_EQ(sr.SHOTLOCY[i], 300.0f * sc.factor);
            EXPECT_FLOAT_EQ(sr.TOTSTATIC[i], -3.0f);
            EXPECT_EQ(sr.IFXGAIN[i], 24);
            EXPECT_EQ(sr.INOTCH[i], 50);
            EXPECT_EQ(sr.ILOCUT[i], 10);
            EXPECT_EQ(sr.IHICUT[i], 250);
            EXPECT_EQ(sr.IYEAR[i], 2012);
            EXPECT_EQ(sr.IDAY[i], 34);
            EXPECT_EQ(sr.IHOUR[i], 13);
            EXPECT_EQ(sr.IMINUTE[i], 14);
            EXPECT_EQ(sr.ISECOND[i], 15);
            EXPECT_EQ(sr.ITBASE[i], 4);
            // The kept header has the raw offset, without the scalar. For trace 1, 1234 is 4 * 256
            // + 210, so index 36, the field's first byte, holds the low byte 210 although the file
            // stores the high byte first.
            EXPECT_EQ(sr.SEGYTRHEAD[i][36], static_cast<std::uint8_t>(1234 * j));  // kept, machine order
        }
        // The record's shot values are the last trace's.
        EXPECT_FLOAT_EQ(sr.SHOTX, -2500.0f * sc.factor);
        EXPECT_FLOAT_EQ(sr.SHOTY, 300.0f * sc.factor);
        // Trace 2 gives the values: source elevation 240 / 10 = 24, depth 30 / 10 = 3, uphole 3000
        // microseconds = 3 ms and delay 12 * 2 = 24. Values from trace 1 would give 12 for the
        // elevation and the delay.
        EXPECT_FLOAT_EQ(sr.SHOTELEV, 24.0f);
        EXPECT_FLOAT_EQ(sr.SHOTDEPTH, 3.0f);
        EXPECT_FLOAT_EQ(sr.UPHOLE, 3.0f);
        EXPECT_FLOAT_EQ(sr.DELAY, 24.0f);
        // Day 34 of the year is three days past the 31 of January, hence 3 February.
        EXPECT_EQ(sr.FSTEXT[0], "03/02/2012");
        EXPECT_EQ(sr.IFSLEN[0], 10);
    }
}

TEST_F(SegyReader, KeepsTheTextualHeaderInEitherCharacterSet) {
    // The reader is given nothing but the path, so it has to tell the character set from the file
    // itself. Both files must yield the same 40 cards.
    for (bool ebcdic : {true, false}) {
        SegyBuilder f(1, true, 4, 1);
        f.ebcdic = ebcdic;
        SHOTREC sr;
        ASSERT_EQ(read(sr, f.write()), 0);
        for (int k = 0; k < 40; ++k) EXPECT_EQ(sr.SEGYTEXT[k], f.cards[k]) << k + 1;
    }
}

TEST_F(SegyReader, TakesAPickOnlyWithItsTagAndInsideTheTrace) {
    struct PickCase {
        int value;
        const char* tag;
        int expected;
    };
    // One trace for each case, in traces of 20 samples. The limits are tested on both sides: 1 and
    // 19 are taken, 0 and 20 are not, and the tag must match in its case as well.
    const PickCase cases[] = {
        {7, "BRAK", 7}, {1, "BRAK", 1}, {19, "BRAK", 19},
        {20, "BRAK", 0},  // the pick must lie below ns
        {0, "BRAK", 0}, {-3, "BRAK", 0}, {25, "BRAK", 0},
        {7, "brak", 0}, {7, "\0\0\0\0", 0},
    };
    SegyBuilder f(5, true, 20, static_cast<int>(std::size(cases)));
    for (std::size_t j = 0; j < std::size(cases); ++j) {
        f.tr32(static_cast<int>(j + 1), 233, cases[j].value);
        // The explicit length of 4 is needed for the tag of zero bytes: built from the bare
        // pointer, that string would end at its first zero and be empty.
        f.tr_text(static_cast<int>(j + 1), 237, std::string(cases[j].tag, 4));
    }
    SHOTREC sr;
    ASSERT_EQ(read(sr, f.write()), 0);
    for (std::size_t j = 0; j < std::size(cases); ++j) EXPECT_EQ(sr.IBPICK[j], cases[j].expected) << j;
    // Accepted picks in three of the nine traces are enough to set the record's flag.
    EXPECT_TRUE(sr.LPICKS);
}

TEST_F(SegyReader, AsksForTheRecordOfAFileOfSeveralRecords) {
    // 288 traces in records of 24 make 12 records. Sample s of file trace j is 100 * j + s, so one
    // value tells which trace was read.
    SegyBuilder f(3, true, 5, 24, 0, 4000, 24 * 12);
    const std::string path = f.write();
    SHOTREC sr;
    int record = 1;
    answers = {7};
    ASSERT_EQ(read(sr, path, record), 0);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Record sequence number to read (1:    12):");
    EXPECT_EQ(record, 7);
    ASSERT_EQ(sr.NTRACE, 24);
    // Record 7 starts after 6 * 24 = 144 traces, so its first sample is 14501.
    EXPECT_EQ(sr.TRACES(1, 1), 145 * 100 + 1);  // file trace 145
    EXPECT_EQ(sr.TRACES(5, 24), 168 * 100 + 5);

    // The next question offers the record chosen last; without the question
    // (trace_headers_unasked) it is taken as it stands.
    prompts.clear();
    // A status of -1 from the number dialog plays the user's cancel. The copy made next starts
    // with the arrays of record 7, which the cancelled call must leave in place.
    integer_status = -1;
    SHOTREC other = sr;
    int status = 99;
    record = 1;
    SEGYIN(other, path, record, status);
    EXPECT_EQ(status, 1);  // cancelled, nothing changed
    EXPECT_EQ(other.TRACES(1, 1), sr.TRACES(1, 1));
    integer_status = 0;
    SEGYIN(other, path, record, status, {.trace_headers = false, .trace_headers_unasked = true});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(other.TRACES(1, 1), 145 * 100 + 1);

    // Count only; a given record; a given record beyond the file.
    SEGYIN(other, path, record, status, {.count_only = true});
    EXPECT_EQ(status, 0);
    // With count_only the record argument is an output: it comes back as the number of records in
    // the file.
    EXPECT_EQ(record, 12);
    record = 2;
    SEGYIN(other, path, record, status, {.given_record = true});
    EXPECT_EQ(status, 0);
    // Record 2 begins at file trace 25. No dialog is needed, since given_record takes the number
    // passed in.
    EXPECT_EQ(other.TRACES(1, 1), 25 * 100 + 1);
    record = 13;
    SEGYIN(other, path, record, status, {.given_record = true});
    EXPECT_EQ(status, -1);
    EXPECT_EQ(messages.back(), of_file("SELECTED RECORD GREATER THAN NUMBER OF RECORDS", path));
    // The refused read must leave the record 2 read before it in place.
    EXPECT_EQ(other.TRACES(1, 1), 25 * 100 + 1);

    // All records as one.
    SEGYIN(other, path, record, status, {.all_records = true});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(other.NTRACE, 288);
}

// Records of one file that differ in sample count or interval: they are
// counted by their traces' own counts, each is found where it lies and read
// with its own count and interval, and read all as one the first trace of
// another length or interval ends the record with its message.
TEST_F(SegyReader, CountsAndReadsRecordsOfUnequalLength) {
    struct Case {
        const char* what;
        int lengths[3];
        int intervals_us[3];
        const char* merged;  // the message of the read of all records as one
        int merged_traces;
    };
    // Records have four traces, so merging stops at a multiple of four: with lengths 10, 10 and 6,
    // traces 1 to 8 agree and trace 9 ends the read. The message gives the first trace's value
    // before the differing one.
    const Case cases[] = {
        {"the last record shorter", {10, 10, 6}, {4000, 4000, 4000},
         "All traces must have same number of samples     10 vs      6", 8},
        {"the first record shorter", {6, 10, 10}, {4000, 4000, 4000},
         "All traces must have same number of samples      6 vs     10", 4},
        {"the middle record at another interval", {10, 10, 10}, {4000, 2000, 4000},
         "All traces must have same sample interval  4.000 vs  2.000", 4},
    };
    // The body is a lambda called at once because a failed ASSERT returns from the enclosing
    // function: here it ends this one case, and the remaining cases still run.
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.what);
        messages.clear();
        SegyBuilder f(5, true, c.lengths[0], 4, 0, c.intervals_us[0], 12);
        f.number_receivers();
        for (int j = 1; j <= 12; ++j) {
            // Integer division maps traces 1-4 to entry 0, 5-8 to entry 1 and 9-12 to entry 2.
            f.resize_trace(j, c.lengths[(j - 1) / 4]);
            f.tr16(j, 117, c.intervals_us[(j - 1) / 4]);
        }
        const std::string path = f.write();
        SHOTREC sr;
        int record = 0, status = 99;
        SEGYIN(sr, path, record, status, {.count_only = true});
        EXPECT_EQ(status, 0);
        EXPECT_EQ(record, 3);
        // A failed ASSERT in this helper leaves the helper alone and not the calling loop. It
        // reads sr by reference, so it must be called right after the read it judges.
        auto expect_record = [&](int k) {
            const int ns = c.lengths[k - 1];
            ASSERT_EQ(sr.NTRACE, 4);
            ASSERT_EQ(sr.NSAMP, ns);
            // The header holds microseconds and DT milliseconds: 2000 becomes 2.0 for the middle
            // record of the third case.
            EXPECT_FLOAT_EQ(sr.DT, c.intervals_us[k - 1] / 1000.0f);
            for (int i = 1; i <= 4; ++i)
                for (int s : {1, ns}) {
                    // Record 3 starts at file trace 4 * 2 + 1 = 9. Checking the first and last
                    // samples catches an offset computed as if all records had one length.
                    const int j = 4 * (k - 1) + i;
                    EXPECT_EQ(sr.TRACES(s, i), static_cast<float>(j + s / 1024.0)) << "file trace " << j;
                }
        };
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE("record " + std::to_string(k));
            record = k;
            SEGYIN(sr, path, record, status, {.given_record = true});
            ASSERT_EQ(status, 0);
            expect_record(k);
        }
        // Unequal records are no reason for a message as long as they are read one at a time.
        EXPECT_TRUE(messages.empty());
        prompts.clear();
        answers = {3};
        ASSERT_EQ(read(sr, path, record), 0);
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0], "Record sequence number to read (1:     3):");
        expect_record(3);
        SEGYIN(sr, path, record, status, {.all_records = true});
        EXPECT_EQ(status, -1);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), of_file(c.merged, path));
        // The failed merge still leaves the traces before the differing one in the record.
        EXPECT_EQ(sr.NTRACE, c.merged_traces);
    }();

    // Traces that keep the count of an uncut original do not lay out the
    // file: the records are those of the binary header's count.
    SegyBuilder cut(3, true, 8, 4, 0, 4000, 12);
    // With 8 samples of 2 bytes a trace takes 256 bytes, and the 3072 bytes after the file headers
    // are 12 of them. The claimed 20 samples would make 280 bytes, which does not divide 3072.
    cut.all16(115, 20);
    const std::string path = cut.write();
    SHOTREC sr;
    int record = 0, status = 99;
    SEGYIN(sr, path, record, status, {.count_only = true});
    EXPECT_EQ(record, 3);
    record = 3;
    SEGYIN(sr, path, record, status, {.given_record = true});
    ASSERT_EQ(status, 0);
    EXPECT_EQ(sr.NSAMP, 8);
    EXPECT_EQ(sr.TRACES(8, 4), 1208.0f);  // file trace 12
}

TEST_F(SegyReader, MergesOneTraceRecordsAndEndsWithTheDataTraces) {
    // Each of the 24 traces is a record of its own by the header. Such a file is taken as one
    // record of 24 without asking which to read.
    SegyBuilder one(5, false, 6, 1, 0, 500, 24);
    SHOTREC sr;
    ASSERT_EQ(read(sr, one.write()), 0);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(sr.NTRACE, 24);
    EXPECT_EQ(sr.TRACES(1, 24), 24 + 1 / 1024.0f);
    // Index 12 is the low byte of the data traces per record. It stays 1 although NTRACE says 24,
    // so the two must not be assumed equal.
    EXPECT_EQ(sr.SEGYBIN[12], 1);  // the header kept as the file says it

    SegyBuilder aux(2, true, 6, 24, 2);
    ASSERT_EQ(read(sr, aux.write()), 0);
    EXPECT_EQ(sr.NTRACE, 24);
    // NTRACE counts the data traces alone. The two auxiliary traces follow them in TRACES, so
    // column 26 is still filled: 26 * 100 + 1.
    EXPECT_EQ(sr.NAUX, 2);
    EXPECT_EQ(sr.TRACES(1, 26), 2601);
}

TEST_F(SegyReader, AsksForTheTraceCountWhenTheHeaderGivesNone) {
    SegyBuilder f(1, true, 8, 0, 0, 4000, 5);
    const std::string path = f.write();
    SHOTREC sr;
    // No answer is queued, so the count offered by the dialog stands, and it must be the five
    // traces the file holds.
    ASSERT_EQ(read(sr, path), 0);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "NUMBER OF TRACES MUST BE POSITIVE:");
    EXPECT_EQ(sr.NTRACE, 5);  // counted from the file size

    // An answered 0 is refused with a message, whereas a cancelled dialog gives status 1. Neither
    // disturbs the five traces read before.
    answers = {0};
    int status = read(sr, path);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(messages.back(), of_file("NUMBER OF TRACES MUST BE POSITIVE", path));
    integer_status = -1;
    EXPECT_EQ(read(sr, path), 1);
    EXPECT_EQ(sr.NTRACE, 5);
}

TEST_F(SegyReader, BuildsTheAcquisitionDate) {
    struct DateCase {
        int year, day;
        const char* text;
    };
    // Day 60 falls on 29 February in a leap year and on 1 March otherwise. Years below 100 are
    // completed to four digits, 5 to 2005 and 99 to 1999, and day 0 gives no date at all.
    const DateCase cases[] = {
        {2012, 60, "29/02/2012"}, {2013, 60, "01/03/2013"}, {2012, 366, "31/12/2012"},
        {5, 1, "01/01/2005"},     {12, 34, "03/02/2012"},   {99, 365, "31/12/1999"},
        {2013, 59, "28/02/2013"}, {2013, 335, "01/12/2013"}, {2012, 0, ""},
    };
    for (const DateCase& c : cases) {
        SegyBuilder f(5, true, 3, 1);
        f.tr16(1, 157, c.year);
        f.tr16(1, 159, c.day);
        SHOTREC sr;
        ASSERT_EQ(read(sr, f.write()), 0);
        EXPECT_EQ(sr.FSTEXT[0], c.text) << c.year << " " << c.day;
        // The length goes with the text: 10 for a date and 0 where none could be built.
        EXPECT_EQ(sr.IFSLEN[0], static_cast<int>(std::string(c.text).size()));
        // The year field keeps the stored number: 5 stays 5 although the text says 2005.
        EXPECT_EQ(sr.IYEAR[0], c.year);
    }
}

TEST_F(SegyReader, ReadsCountsAndIntervalsAbove32767AsUnsigned) {
    // Read as signed 16-bit numbers, both the count and the interval of 40000 would turn into
    // -25536.
    SegyBuilder f(3, true, 40'000, 1, 0, 40'000);
    // The marker sits in the last sample, so the read has to reach the end of the trace to find
    // it.
    f.sample(1, 40'000) = -7;
    SHOTREC sr;
    ASSERT_EQ(read(sr, f.write()), 0);
    EXPECT_EQ(sr.NSAMP, 40'000);
    EXPECT_FLOAT_EQ(sr.DT, 40.0f);
    EXPECT_EQ(sr.TRACES(40'000, 1), -7.0f);
}

TEST_F(SegyReader, TakesTheCountAndIntervalThatTheFileLayoutBears) {
    // Trace headers without count and interval: the binary header's hold.
    SegyBuilder unstated(1, true, 6, 3);
    // A 0 in the trace headers means not stated rather than a count that disagrees, so the read
    // goes through without a message.
    unstated.all16(115, 0);
    unstated.all16(117, 0);
    unstated.all32(197, 123);  // the standard's shot point, not a count
    unstated.number_receivers();
    SHOTREC sr;
    ASSERT_EQ(read(sr, unstated.write()), 0);
    EXPECT_EQ(sr.NSAMP, 6);
    EXPECT_FLOAT_EQ(sr.DT, 4.0f);
    EXPECT_EQ(sr.NTRACE, 3);
    EXPECT_TRUE(messages.empty());

    // Trace headers that keep the count of an uncut original: only the
    // binary header's count fits the file.
    SegyBuilder cut(3, true, 8, 4);
    // Four traces of 256 bytes make the 1024 bytes after the file headers. With 20 samples a trace
    // would take 280, which does not fit a whole number of times.
    cut.all16(115, 20);
    ASSERT_EQ(read(sr, cut.write()), 0);
    EXPECT_EQ(sr.NSAMP, 8);
    EXPECT_EQ(sr.NTRACE, 4);
    EXPECT_EQ(sr.TRACES(8, 4), 408.0f);

    // Trace headers that state the count of traces laid out with it.
    SegyBuilder own(3, true, 8, 2);
    // The reverse case: 5 samples would make traces of 250 bytes, but the two traces take 512,
    // which fits the 8 in the trace headers. Neither header has a fixed precedence; the file's
    // size decides.
    own.bin16(21, 5);
    ASSERT_EQ(read(sr, own.write()), 0);
    EXPECT_EQ(sr.NSAMP, 8);
}

TEST_F(SegyReader, ReadsTheFourByteCountAtItsStartBytes) {
    SegyBuilder f(5, true, 10, 2);
    // Both 2-byte counts must be 0 for the reader to turn to the 4-byte ones, here at byte 63 of
    // the binary header and byte 197 of the trace headers. It asks for these start bytes once.
    f.bin16(21, 0);
    f.all16(115, 0);
    f.bin32(63, 10);
    f.all32(197, 10);
    SHOTREC sr;
    ASSERT_EQ(read(sr, f.write()), 0);
    EXPECT_EQ(start_byte_questions, 1);
    EXPECT_EQ(sr.NSAMP, 10);
    EXPECT_EQ(sr.NTRACE, 2);

    // A trace whose 4-byte count differs stops the record there.
    f.tr32(2, 197, 11);
    const std::string file = f.write();
    EXPECT_EQ(read(sr, file), -1);
    EXPECT_EQ(messages.back(), of_file("All traces must have same number of samples     10 vs     11", file));
    // Trace 1 agrees with the count and is kept; trace 2 ends the record.
    EXPECT_EQ(sr.NTRACE, 1);

    // Cancel in the start-byte dialog changes nothing.
    start_bytes_status = -1;
    // The copy is taken after the failed read, so the cancelled one must leave that single trace
    // in place.
    SHOTREC before = sr;
    EXPECT_EQ(read(sr, f.write()), 1);
    EXPECT_EQ(sr.NTRACE, before.NTRACE);
}

// ---------------------------------------------------------------- refusals

TEST_F(SegyReader, RefusesUnusableCountsAndStartBytes) {
    struct Refusal {
        const char* what;
        void (*edit)(SegyBuilder&);
        const char* message;
    };
    // The edits are lambdas without captures, which is what lets them convert to the plain
    // function pointer in the struct.
    const Refusal cases[] = {
        {"no count anywhere", [](SegyBuilder& f) { f.bin16(21, 0); f.all16(115, 0); },
         "Traces have no samples!"},
        {"negative 4-byte count",
         [](SegyBuilder& f) { f.bin16(21, 0); f.all16(115, 0); f.bin32(63, -5); },
         "Traces have no samples!"},
        {"zero interval", [](SegyBuilder& f) { f.bin16(17, 0); f.all16(117, 0); },
         "Traces have zero sample rate!"},
        {"format 4", [](SegyBuilder& f) { f.bin16(25, 4); }, "SEG-Y FORMAT NUMBER 4 IS UNSUPPORTED"},
        {"more extended textual headers than the file holds", [](SegyBuilder& f) { f.bin16(305, 2); },
         "EXTENDED TEXTUAL FILE HEADERS (BINARY HEADER BYTES 3505-3506) 2: THE FILE OF 4392 BYTES HAS ROOM FOR 0 "
         "AFTER THE BINARY HEADER"},
        {"extended textual headers up to one that ends them, none of which does", [](SegyBuilder& f) { f.bin16(305, -1); },
         "EXTENDED TEXTUAL FILE HEADERS (BINARY HEADER BYTES 3505-3506) -1, BUT NONE OF THE FILE'S HEADERS AFTER THE "
         "BINARY HEADER HOLDS ((SEG: EndText))"},
        {"extended textual headers neither counted nor ended", [](SegyBuilder& f) { f.bin16(305, -2); },
         "EXTENDED TEXTUAL FILE HEADERS (BINARY HEADER BYTES 3505-3506) -2: NEITHER A COUNT NOR -1"},
        {"bad format code", [](SegyBuilder& f) { f.bin16(25, 7); }, "ERROR READING MAIN SEGY HEADER BLOCK"},
        {"more samples than the file holds", [](SegyBuilder& f) { f.bin16(21, 30000); f.all16(115, 30000); f.bin16(13, 30000); },
         "END OF FILE HAS BEEN REACHED WHILE READING TRACES\r\nThe file ends at byte 4392, inside trace 1 of the "
         "file, whose 30000 samples of 4 bytes take bytes 3601 to 123840."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // The sound file that each edit spoils has 3600 + 3 * (240 + 6 * 4) = 4392 bytes, the size
        // named in some messages. With 30000 samples the first trace would reach byte 3600 + 240 +
        // 120000 = 123840.
        SegyBuilder f(1, true, 6, 3);
        c.edit(f);
        SHOTREC sr;
        // A marker that no file here would give: if it survives, the refusal came before the
        // record was changed.
        sr.NTRACE = 7;
        messages.clear();
        const std::string file = f.write();
        EXPECT_EQ(read(sr, file), -1);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), of_file(c.message, file));
        EXPECT_FALSE(sr.LARRAYS);
        EXPECT_EQ(sr.NTRACE, 7);
    }
}

TEST_F(SegyReader, UnknownFormatCodeIsShownInTheFilesOwnByteOrder) {
    // Codes shown in the wrong byte order would be far off: 6 would appear as 1536. Zero and a
    // negative code are included, and the number is padded to five places.
    const struct {
        int code;
        bool big;
        const char* shown;
    } cases[] = {
        {6, false, "    6"}, {6, true, "    6"}, {8, false, "    8"},
        {8, true, "    8"}, {0, false, "    0"}, {-3, true, "   -3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.big ? " big" : " little"));
        SegyBuilder f(1, c.big, 6, 3);
        f.bin16(25, c.code);
        SHOTREC sr;
        messages.clear();
        const std::string file = f.write();
        EXPECT_EQ(read(sr, file), -1);
        ASSERT_FALSE(messages.empty());
        // The first message is checked, not the last, because a bad code can be followed by the
        // general one on the header block, which the refusal test finds last for code 7.
        EXPECT_EQ(messages.front(), of_file(std::string("INVALID DATA SAMPLE FORMAT CODE: ") + c.shown, file));
        EXPECT_FALSE(sr.LARRAYS);
    }
}

TEST_F(SegyReader, RefusesStartBytesOutsideTheHeaders) {
    struct Bytes {
        int trace, binary;
        const char* message;
    };
    // The four bytes must lie inside their header. From 398 they would reach 401 of the 400 bytes
    // of the binary header, from 238 they would reach 241 of the 240 of a trace header, and 0 lies
    // before the first byte.
    for (const Bytes b : {Bytes{197, 398, "INVALID START BYTE OF 4-BYTE SAMPLE COUNT:   398"},
                          Bytes{238, 63, "INVALID START BYTE OF 4-BYTE SAMPLE COUNT:   238"},
                          Bytes{197, 0, "INVALID START BYTE OF 4-BYTE SAMPLE COUNT:     0"}}) {
        SegyBuilder f(5, true, 4, 1);
        f.bin16(21, 0);
        f.all16(115, 0);
        // The start bytes are global state, so they have to be set before the read. They matter
        // here because both 2-byte counts were cleared above.
        SEGYNSBYTES.ITRACEBYTE = b.trace;
        SEGYNSBYTES.IBINARYBYTE = b.binary;
        SHOTREC sr;
        const std::string file = f.write();
        EXPECT_EQ(read(sr, file), -1);
        EXPECT_EQ(messages.back(), of_file(b.message, file));
        EXPECT_FALSE(sr.LARRAYS);
    }
}

TEST_F(SegyReader, KeepsTheTracesBeforeAShortOrDifferentTraceAndFails) {
    struct Partial {
        const char* what;
        int traces_in_file;
        void (*edit)(SegyBuilder&);
        int kept;
        const char* message;
    };
    const Partial cases[] = {
        {"file ends after trace 2", 2, [](SegyBuilder&) {}, 2,
         "ERROR READING SEGY TRACE HEADER\r\nThe file ends at byte 4160, before trace 3 of the file.\r\nDATA TRACES "
         "PER RECORD (BINARY HEADER BYTES 3213-3214) 6: THE FILE HOLDS 2"},
        {"no trace at all", 0, [](SegyBuilder&) {}, 0,
         "ERROR READING SEGY TRACE HEADER\r\nThe file ends at byte 3600, before trace 1 of the file."},
        {"trace 5 has another count", 6, [](SegyBuilder& f) { f.tr16(5, 115, 9); }, 4,
         "All traces must have same number of samples     10 vs      9"},
        {"trace 3 has another interval", 6, [](SegyBuilder& f) { f.tr16(3, 117, 2000); }, 2,
         "All traces must have same sample interval  4.000 vs  2.000"},
    };
    for (const Partial& c : cases) {
        SCOPED_TRACE(c.what);
        // The binary header promises 6 traces whatever the file holds. With two traces of 240 + 10
        // * 4 bytes it ends at 3600 + 560 = 4160, as the message says.
        SegyBuilder f(2, false, 10, 6, 0, 4000, c.traces_in_file);
        c.edit(f);
        SHOTREC sr;
        sr.NTRACE = 99;
        const std::string file = f.write();
        EXPECT_EQ(read(sr, file), -1);
        EXPECT_EQ(messages.back(), of_file(c.message, file));
        // Without one whole trace there is nothing to keep, so the record stays as it was, marker
        // included. Otherwise NTRACE is cut to the traces read.
        if (c.kept == 0) {
            EXPECT_FALSE(sr.LARRAYS);
            EXPECT_EQ(sr.NTRACE, 99);
        } else {
            EXPECT_EQ(sr.NTRACE, c.kept);
            // The last sample of the last kept trace proves it complete: for two kept traces this
            // is 210.
            EXPECT_EQ(sr.TRACES(10, c.kept), c.kept * 100 + 10);
        }
    }
}

TEST_F(SegyReader, FileCutInsideATraceKeepsTheWholeTraces) {
    SegyBuilder f(1, true, 50, 4);
    std::string bytes = f.bytes();
    // Four traces of 440 bytes end at byte 5360, so the cut leaves 5330. Trace 4 starts at byte
    // 4921, and the range in the message includes its header of 240 bytes.
    bytes.resize(bytes.size() - 30);
    SHOTREC sr;
    const std::string file = SegyBuilder::write_bytes(bytes);
    EXPECT_EQ(read(sr, file), -1);
    EXPECT_EQ(messages.back(), of_file("END OF FILE HAS BEEN REACHED WHILE READING TRACES\r\nThe file ends at byte "
                                       "5330, inside trace 4 of the file, whose 50 samples of 4 bytes take bytes 4921 "
                                       "to 5360.",
                                       file));
    EXPECT_EQ(sr.NTRACE, 3);
    EXPECT_EQ(sr.TRACES(50, 3), 3 + 50 / 1024.0f);
}

TEST_F(SegyReader, CancelStopsTheReadingAtEitherPoll) {
    // Polls come in pairs per trace: before the header and after the samples.
    SegyBuilder f(5, true, 4, 150);
    const std::string path = f.write();
    SHOTREC sr;
    // Polls 5 and 6 belong to trace 3. At poll 6 its samples are already in, so the record keeps
    // three traces, and no message is given.
    cancel_on_polls = {6};  // after the samples of trace 3
    EXPECT_EQ(read(sr, path), -1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(sr.NTRACE, 3);
    EXPECT_EQ(progress_shown, 1);
    EXPECT_EQ(progress_bars.front(), 1);  // NINT(100 * 1 / 150)

    // The fixture counts polls across reads, so the counter goes back to 0 before the second
    // cancel is placed.
    polls = 0;
    cancel_on_polls = {1};  // before trace 1
    // A new record is used because sr still holds arrays from the first read, which would hide
    // whether this one set any up. Stopping before the first trace leaves nothing to keep and is
    // reported.
    SHOTREC fresh;
    EXPECT_EQ(read(fresh, path), -1);
    EXPECT_EQ(messages.back(), of_file("INPUT TERMINATED BY USER", path));
    EXPECT_FALSE(fresh.LARRAYS);
}

TEST_F(SegyReader, HugeCountsInATinyFileAllocateNothingBig) {
    // 32767 traces of 65535 samples declared; the file holds one short trace.
    SegyBuilder f(5, true, 3, 1);
    // The declared record would need about 8.6 GB for its samples, while the file has 3600 + 240 +
    // 12 = 3852 bytes. The read must end at trace 1 and leave the record without arrays.
    f.bin16(13, 32767);
    f.bin16(21, 65535);
    f.all16(115, 65535);
    SHOTREC sr;
    const std::string file = f.write();
    EXPECT_EQ(read(sr, file), -1);
    EXPECT_EQ(messages.back(), of_file("END OF FILE HAS BEEN REACHED WHILE READING TRACES\r\nThe file ends at byte "
                                       "3852, inside trace 1 of the file, whose 65535 samples of 4 bytes take bytes "
                                       "3601 to 265980.",
                                       file));
    EXPECT_FALSE(sr.LARRAYS);
}

TEST_F(SegyReader, RecordNumbersOutsideTheFileAreRefused) {
    SegyBuilder f(5, true, 3, 2, 0, 4000, 6);
    const std::string path = f.write();
    SHOTREC sr;
    // Six traces in records of two make three records, so 0 and 4 are the nearest numbers outside,
    // each with a message of its own.
    for (int answer : {0, 4}) {
        answers = {answer};
        EXPECT_EQ(read(sr, path), -1);
        EXPECT_EQ(messages.back(), of_file(answer < 1 ? "SELECTED RECORD MUST BE 1 OR MORE"
                                                      : "SELECTED RECORD GREATER THAN NUMBER OF RECORDS",
                                           path));
        EXPECT_FALSE(sr.LARRAYS);
    }
}

TEST_F(SegyReader, MissingFileIsReported) {
    SHOTREC sr;
    // The name must not be used by another test for a file it writes, or the open would succeed.
    const std::string none = tv::test::temp_dir() + "/none.sgy";
    EXPECT_EQ(read(sr, none), -1);
    EXPECT_EQ(messages.back(), of_file("ERROR OPENING SEGY INPUT FILE", none));
}

// ---------------------------------------------------------------- sample routines

TEST_F(SegyReader, FourAndTwoByteSampleRoutinesSelectAndStopAtTheTraceEnd) {
    SegyBuilder f(5, true, 250, 1);
    for (int s = 1; s <= 250; ++s) f.sample(1, s) = s;
    // The sample routines start at the samples, so the file headers and the trace header are cut
    // off. The 1000 bytes left are written twice to make two traces back to back.
    const std::string b = f.bytes().substr(3600 + 240);
    const std::string path = SegyBuilder::write_bytes(b + b);
    int h = IOPNRLY(path);
    ASSERT_GE(h, 0);
    // Filled with -1 so that a zero written by the routine can be told from an element it did not
    // touch.
    std::vector<float> t(200, -1.0f);
    float peak = 0;
    int status = 9;
    // Every third sample from sample 2: 2, 5, ..., 248 are 83 samples.
    SGY4BT(t.data(), h, 2, 83, 3, peak, 1000, 5, true, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t[0], 2.0f);
    // The last sample taken is 2 + 82 * 3 = 248. The peak is 248 and not 250, as it covers the
    // selected samples alone.
    EXPECT_EQ(t[82], 248.0f);
    EXPECT_EQ(peak, 248.0f);
    EXPECT_TRUE(messages.empty());
    // The next trace asks for more than it holds: zeros and a message.
    SGY4BT(t.data(), h, 1, 150, 2, peak, 1000, 5, true, status);
    // The first call must have moved on to the end of its trace, past the samples it skipped, or
    // this one would start in the wrong place. Samples 1, 3, ..., 249 fill 125 elements, and the
    // remaining 25 become zero; running out inside a trace is a message, not a failure.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t[124], 249.0f);
    EXPECT_EQ(t[125], 0.0f);
    EXPECT_EQ(messages.back(), "ATTTEMPT TO READ BEYOND TRACE END");
    SGY4BT(t.data(), h, 1, 10, 1, peak, 40, 5, true, status);
    // The two traces have used up the file, so even ten samples cannot be read, and this time the
    // status is -1.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(messages.back(), "END OF FILE HAS BEEN REACHED WHILE READING TRACES");
    ICLSFIL(h);

    SegyBuilder g(3, false, 130, 1);
    // Negative samples check both the sign of the 2-byte values and that the peak is an absolute
    // value: -130 gives 130.
    for (int s = 1; s <= 130; ++s) g.sample(1, s) = -s;
    h = IOPNRLY(SegyBuilder::write_bytes(g.bytes().substr(3600 + 240)));
    SGY2BT(t.data(), h, 1, 130, 1, peak, 260, false, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t[129], -130.0f);
    EXPECT_EQ(peak, 130.0f);
    ICLSFIL(h);
}

}  // namespace
