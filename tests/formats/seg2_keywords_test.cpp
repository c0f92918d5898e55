// The SEG-2 descriptor keywords: what each string of a file descriptor and
// of a trace descriptor stores, the prefix matching in table order, and bad
// values.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "formats/seg2.h"
#include "library/text_conversion.h"
#include "tests/formats/seg2_fixture.h"

namespace {

using namespace tv::test;

// TDBPARSE on trace 1 of the record, the first-break time and flag discarded.
int parse_trace_string(SHOTREC& sr, const std::string& text) {
    // The status starts at 9, which the parser is not expected to return, so a call that never
    // sets it fails a check against 0.
    float first_break = 1.0e20f;
    bool receiver_location = false;
    int status = 9;
    TDBPARSE(sr, text, 1, static_cast<int>(text.size()), first_break, receiver_location, status);
    return status;
}

// One descriptor string and what it must leave behind. An entry of only text and check expects a
// silent success: no message and status 0. The check gets a copy of the record in which two values
// of trace 1 are replaced by the parser's separate outputs, so it must not read ISHOTSEQ[0] or
// IENDGROUP[0] as trace data.
struct TraceCase {
    std::string text;
    std::function<void(const SHOTREC&)> check;
    int messages = 0;  // boxes shown
    // In the tables a status of -1 comes with a message, but a message alone does not mean -1: a
    // bad POLARITY or RECEIVER_STATION is reported and parsing still ends with 0, while a bad
    // SAMPLE_INTERVAL or location gives -1.
    int status = 0;
};

// Trace 2 of a record of three traces.
void run_trace_cases(const std::vector<TraceCase>& cases) {
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.text);
        UiRecorder ui;
        // A new record for each case keeps one string's values from hiding another's failure.
        // Trace 2 is parsed, so a value stored at the wrong index shows up as a missing one.
        SHOTREC sr = record_with_arrays(3, 4);
        // These values make the derived ones visible. With the source at 100, a receiver at 120.5
        // has the offset 20.5; with the source moved to 96, trace 1's receiver at 130 has the
        // offset 34. The elevation of 50 is not 0, so a string that resets it can be told from one
        // that leaves it alone.
        sr.SHOTX = 100.0f;
        sr.SHOTELEV = 50.0f;
        sr.GEOLOC[0] = 130.0f;
        float first_break = 1.0e20f;
        bool receiver_location = false;
        int status = 9;
        TDBPARSE(sr, c.text, 2, static_cast<int>(c.text.size()), first_break, receiver_location,
                 status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(static_cast<int>(ui.messages.size()), c.messages)
            << ::testing::PrintToString(ui.messages);
        // The parser returns the first break and the receiver flag beside the record, so they are
        // put into trace 1's slots of a copy, which a check can read through its single argument.
        // A first break of 0.0153 s arrives there as 15, in whole milliseconds cut off from 15.3.
        SHOTREC after = sr;
        after.ISHOTSEQ[0] = static_cast<int>(first_break * 1000.0f);  // visible to the checks
        after.IENDGROUP[0] = receiver_location ? 1 : 0;
        c.check(after);
    }
}

// Keywords that begin alike are in the table on purpose: RECEIVER, RECEIVER_LOCATION and
// RECEIVER_STATION, or SOURCE, SOURCE_LOCATION and SOURCE_STATIONS, must each reach their own
// value, which depends on the order they are tried in. A longer word can still match, as STACKING
// does for STACK, but RAW_RECORDS and SKEWED must not match RAW_RECORD and SKEW.
TEST(Seg2Keywords, TraceStringsFillTheirValues) {
    const std::size_t t = 1;  // trace 2
    // Fractions become integers by a rule of each keyword: CDP_NUMBER 12.9 is cut to 12 and
    // CDP_TRACE -3.7 to -3, but LINE_ID 41.5 is rounded to 42. END_OF_GROUP 0.5 counts as 0 and 2
    // as 1, and POLARITY -0.5 gives 1, where -1 stays -1.
    run_trace_cases({
        {"ALIAS_FILTER 250 18",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.ALIASFREQ[t], 250);
             EXPECT_EQ(s.ALIASSLOPE[t], 18);
         }},
        {"AMPLITUDE_RECOVERY AGC_10", [&](const SHOTREC& s) { EXPECT_EQ(s.IAMPREC[t], 3); }},
        {"AMPLITUDE_RECOVERY NONE", [&](const SHOTREC& s) { EXPECT_EQ(s.IAMPREC[t], 1); }},
        {"AMPLITUDE_RECOVERY SPHERICAL", [&](const SHOTREC& s) { EXPECT_EQ(s.IAMPREC[t], 2); }},
        {"AMPLITUDE_RECOVERY GAIN", [&](const SHOTREC& s) { EXPECT_EQ(s.IAMPREC[t], 0); }},
        {"BAND_REJECT_FILTER 50 6 60 7",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.BANDREJ3[t], 60);
             EXPECT_EQ(s.BANDREJ4[t], 7);
         }},
        {"CDP_NUMBER 12.9", [&](const SHOTREC& s) { EXPECT_EQ(s.ICDPNUM[t], 12); }},
        {"CDP_TRACE -3.7", [&](const SHOTREC& s) { EXPECT_EQ(s.ICDPTRACE[t], -3); }},
        {"CHANNEL_NUMBER 7", [&](const SHOTREC& s) { EXPECT_EQ(s.ICHANNEL[t], 7); }},
        {"CHANNEL_NUMBER *",
         [&](const SHOTREC& s) { EXPECT_EQ(s.ICHANNEL[t], 0); }},  // missing: no value
        {"CHECKSUM 12345", [&](const SHOTREC&) {}},
        {"DATUM 312.5", [&](const SHOTREC& s) { EXPECT_EQ(s.DATUM[t], 312.5f); }},
        {"DELAY -0.01", [&](const SHOTREC& s) { EXPECT_FLOAT_EQ(s.DELAY, -10.0f); }},
        {"DESCALING_FACTOR 1.698500E-004",
         [&](const SHOTREC& s) { EXPECT_FLOAT_EQ(s.DESCALE[t], 1.6985e-4f); }},
        {"DIGITAL_BAND_REJECT_FILTER 1 2 3 4",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.DBANDREJ1[t], 1);
             EXPECT_EQ(s.DBANDREJ4[t], 4);
         }},
        {"DIGITAL_HIGH_CUT_FILTER 400 24",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.DHICUTFREQ[t], 400);
             EXPECT_EQ(s.DHICUTSLOPE[t], 24);
         }},
        {"DIGITAL_LOW_CUT_FILTER 8",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.DLOCUTFREQ[t], 8);
             // The string has no second number, and the missing slope reads 0 without a message.
             EXPECT_EQ(s.DLOCUTSLOPE[t], 0);
         }},
        {"END_OF_GROUP 0.5", [&](const SHOTREC& s) { EXPECT_EQ(s.IENDGROUP[t], 0); }},
        {"END_OF_GROUP 2", [&](const SHOTREC& s) { EXPECT_EQ(s.IENDGROUP[t], 1); }},
        {"FIXED_GAIN 24 DB", [&](const SHOTREC& s) { EXPECT_EQ(s.IFXGAIN[t], 24); }},
        {"HIGH_CUT_FILTER 250 12",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.HICUTFREQ[t], 250);
             EXPECT_EQ(s.HICUTSLOPE[t], 12);
             // The frequency is held twice, as a real number and as an integer copy; both must
             // follow from the one string.
             EXPECT_EQ(s.IHICUT[t], 250);
         }},
        {"HIGH_CUT_FILTER 1.0e20",
         [&](const SHOTREC& s) { EXPECT_EQ(s.IHICUT[t], 0); }},  // no 16-bit value
        {"HIGH_CUT_FILTER " + std::to_string(40'000),
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.HICUTFREQ[t], 40'000);
             // 40000 is above 32767, the largest signed 16-bit value, so the integer copy stays 0
             // while the real one keeps the frequency.
             EXPECT_EQ(s.IHICUT[t], 0);
         }},
        {"LINE_ID 41.5", [&](const SHOTREC& s) { EXPECT_EQ(s.ILINEID[t], 42); }},
        {"LINE_ID 00-00",
         [&](const SHOTREC& s) { EXPECT_EQ(s.ILINEID[t], 0); }},  // ignored silently
        {"LOW_CUT_FILTER 10.5 6",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.LOCUTFREQ[t], 10.5f);
             // The integer copy is rounded with the half going up: 10.5 gives 11, where cutting
             // off or rounding to even would give 10.
             EXPECT_EQ(s.ILOCUT[t], 11);
         }},
        {"NOTCH_FREQUENCY 50",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.NOTCHFREQ[t], 50);
             EXPECT_EQ(s.INOTCH[t], 50);
         }},
        {"POLARITY -1", [&](const SHOTREC& s) { EXPECT_EQ(s.IPOLARITY[t], -1); }},
        {"POLARITY -0.5", [&](const SHOTREC& s) { EXPECT_EQ(s.IPOLARITY[t], 1); }},
        {"POLARITY x", [&](const SHOTREC& s) { EXPECT_EQ(s.IPOLARITY[t], 0); }, 1},
        {"RAW_RECORD 2001", [&](const SHOTREC& s) { EXPECT_EQ(s.ISHOT, 2001); }},
        {"RAW_RECORD C:\\PG1-2012-02\\2001.dat", [&](const SHOTREC& s) { EXPECT_EQ(s.ISHOT, 0); }},
        {"RAW_RECORDS 5", [&](const SHOTREC& s) { EXPECT_EQ(s.ISHOT, 0); }},  // whole word only
        {"RECEIVER GEOPHONE 10HZ", [&](const SHOTREC&) {}},
        {"RECEIVER_LOCATION 120.5",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.GEOLOC[t], 120.5f);
             EXPECT_EQ(s.GOFF[t], 20.5f);
             EXPECT_EQ(s.GEOLOCY[t], 0);
             EXPECT_EQ(s.GEOELE[t], 0);
             // This is the receiver flag put there by run_trace_cases, not an end of group.
             EXPECT_EQ(s.IENDGROUP[0], 1);
         }},
        {"RECEIVER_LOCATION 120.5 abc 3",
         [&](const SHOTREC& s) {
             // The numbers are stored one by one up to the bad word, so x stays and the 3 behind
             // "abc" never reaches the elevation.
             EXPECT_EQ(s.GEOLOC[t], 120.5f);
             EXPECT_EQ(s.GEOELE[t], 0);
         },
         1, -1},
        {"RECEIVER_STATION_NUMBER 33", [&](const SHOTREC& s) { EXPECT_EQ(s.IRCVSTATION[t], 33); }},
        {"RECEIVER_STATION 3.5", [&](const SHOTREC& s) { EXPECT_EQ(s.IRCVSTATION[t], 0); }, 1},
        {"SAMPLE_INTERVAL 0.00025", [&](const SHOTREC& s) { EXPECT_FLOAT_EQ(s.DT, 0.25f); }},
        {"SAMPLE_INTERVAL fast", [&](const SHOTREC& s) { EXPECT_EQ(s.DT, 0.0f); }, 1, -1},
        {"SHOT_SEQUENCE_NUMBER 2001",
         [&](const SHOTREC& s) {
             // With _NUMBER the value is the record's shot number; without it, as in the
             // SHOT_SEQUENCE case below, it is the trace's own sequence number. Each case also
             // checks that the other field stayed 0.
             EXPECT_EQ(s.ISHOT, 2001);
             EXPECT_EQ(s.ISHOTSEQ[t], 0);
         }},
        {"FIRST_BREAK_(SECONDS) 0.0153", [&](const SHOTREC& s) { EXPECT_EQ(s.ISHOTSEQ[0], 15); }},
        {"FIRST_BREAK 0.0153", [&](const SHOTREC& s) { EXPECT_EQ(s.ISHOTSEQ[0], 15); }},
        {"SKEW -0.00006342", [&](const SHOTREC& s) { EXPECT_FLOAT_EQ(s.SKEW[t], -6.342e-5f); }},
        {"SKEWED 1", [&](const SHOTREC& s) { EXPECT_EQ(s.SKEW[t], 0); }},
        {"SHOT_SEQUENCE 4",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.ISHOTSEQ[t], 4);
             EXPECT_EQ(s.ISHOT, 0);
         }},
        {"SOURCE_LOCATION 96 2 310",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.SHOTLOCX[t], 96);
             EXPECT_EQ(s.SHOTX, 96);
             // Moving the source also renews the offset of a trace other than the one parsed: 130
             // - 96 = 34.
             EXPECT_EQ(s.GOFF[0], 34);
             EXPECT_EQ(s.SHOTLOCY[t], 2);
             EXPECT_EQ(s.SHOTY, 2);
             EXPECT_EQ(s.SHOTLOCZ[t], 310);
             EXPECT_EQ(s.SHOTELEV, 310);  // the record's, as written
         }},
        {"SOURCE_LOCATION 96 2",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.SHOTLOCZ[t], 0);  // an absent value reads 0, as y does
             // The record held 50 before, so 0 shows that the absent elevation is written and not
             // skipped.
             EXPECT_EQ(s.SHOTELEV, 0);
         }},
        {"SOURCE_LOCATION 96 two",
         [&](const SHOTREC& s) {
             EXPECT_EQ(s.SHOTX, 96);
             EXPECT_EQ(s.SHOTY, 0);
         },
         1, -1},
        {"SOURCE_STATIONS 8", [&](const SHOTREC& s) { EXPECT_EQ(s.ISRCSTATION[t], 8); }},
        {"SOURCE SLEDGE_HAMMER 8 KG",
         [&](const SHOTREC& s) { EXPECT_EQ(s.SOURCETEXT[t], "SLEDGE HAMMER 8 KG"); }},
        {"STACKING 4", [&](const SHOTREC& s) { EXPECT_EQ(s.IVSTACK[t], 4); }},
        {"STACK 15", [&](const SHOTREC& s) { EXPECT_EQ(s.IVSTACK[t], 15); }},
        {"STATIC_CORRECTIONS 0.001 0.002 0.003",
         [&](const SHOTREC& s) { EXPECT_FLOAT_EQ(s.TOTSTATIC[t], 0.003f); }},
        {"TRACE_TYPE GPR_RADAR_DATA",
         [&](const SHOTREC& s) {
             EXPECT_TRUE(s.LRADAR);
             // The stored text is cut to 12 characters.
             EXPECT_EQ(s.TRACETYPE[t], "GPR_RADAR_DA");
         }},
        {"TRACE_TYPE SEISMIC_DATA",
         [&](const SHOTREC& s) {
             EXPECT_FALSE(s.LRADAR);
             EXPECT_FALSE(s.LDEADTR[t]);
         }},
        {"TRACE_TYPE DEAD",
         [&](const SHOTREC& s) {
             EXPECT_TRUE(s.LDEADTR[t]);
             EXPECT_EQ(s.TRACETYPE[t], "DEAD");
         }},
        {"UNKNOWN_KEYWORD 5", [&](const SHOTREC& s) { EXPECT_EQ(s.SKEW[t], 0); }},
        {"", [&](const SHOTREC&) {}},
    });
}

TEST(Seg2Keywords, BadValueMessageNamesKeywordAndWord) {
    UiRecorder ui;
    SHOTREC sr = record_with_arrays(1, 1);
    EXPECT_EQ(parse_trace_string(sr, "HIGH_CUT_FILTER 250 steep"), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The word is quoted with the blanks that pad its field, so the padding is part of the
    // expected text.
    EXPECT_EQ(ui.messages[0],
              "Error reading data: \"HIGH_CUT_FILTER\": \"steep                         \"");
    EXPECT_EQ(sr.HICUTFREQ[0], 250.0f);  // values before the bad one stay
    EXPECT_EQ(sr.IHICUT[0], 250);
}

// Every number word reads as the general number reader reads it (the value
// to the bit, or bad with its message): the plain decimals recorders write,
// and the words at the edges of what they hold.
TEST(Seg2Keywords, NumberWordsReadAsTheGeneralNumberReaderReadsThem) {
    // Besides plain decimals, the list has exponents with D or with a sign and no letter, and
    // digit strings too long for a 64-bit integer. At the float limits, 3.4028235e38 rounds to the
    // largest float and 3.4028236e38 lies beyond it; 1e-45 rounds to the smallest subnormal and
    // 1e-46 to 0.
    const std::string words[] = {
        "1.698500E-004", "0.000125", "-20.00", "+5", "5", "-0", "-0.0", "0", "1.", ".5", "-.5", "3333.33",
        "1e5", "1E+05", "2.5e-3", "1.5d3", "1.5D-3", "1.5+3", "7-2", "1e", "1e+", "e5", ".", "-", "+",
        "12345678901234567890", "1234567890123456789012", "0.1234567890123456789", "1234567890123456789*",
        "*", "1.0*", "3.4028235e38", "3.4028236e38", "1e39", "-1e39", "1e-38", "1e-45", "1e-46",
        "1e-400", "0e99999999", "1e99999999", "0.000000000000000001", "00000000000000000012", "+-5",
        "1..5", "1.5.", "--1", "abc", "1,5", "0x10", "inf", "nan", "1e5e5", ""};
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        std::string padded = word;
        padded.resize(30, ' ');
        float expected = 0.0f;
        // The expected value comes from LBADREAL itself, so the test holds the two readers
        // together and does not say which words are good. None of the words is longer than the 30
        // characters of the padded field.
        const bool bad = LBADREAL(padded, expected);
        UiRecorder ui;
        SHOTREC sr = record_with_arrays(1, 1);
        sr.DELAY = 77.0f;
        EXPECT_EQ(parse_trace_string(sr, "DELAY " + word), 0);
        EXPECT_EQ(ui.messages.size(), bad ? 1u : 0u);
        const float got = sr.DELAY;
        // A bad word must leave the 77 set above. A good one is turned from seconds to
        // milliseconds in float arithmetic, as the comparison is to the last bit.
        const float want = bad ? 77.0f : 1000.0f * expected;
        // Comparing the bytes tells -0 from 0, which == would not.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
    }
}

// Every integer word reads as the general integer reader reads it: the
// value, 0 for a blank or a word holding "*", or bad with its message and
// the value before kept (a file name, a text, a real, a number too large).
TEST(Seg2Keywords, IntegerWordsReadAsTheGeneralIntegerReaderReadsThem) {
    // 2147483647 and -2147483648 are the ends of the 32-bit range, and 2147483648 is the first
    // value past it.
    const std::string words[] = {"",   "5",       "-5",         "+7",          "007",          "+",
                                 "-",  "abc",     "C:\\x.dat", "x*",          "*",            "1*",
                                 "3.5", "1e3",    "12345678901", "2147483647", "2147483648", "-2147483648",
                                 "5a", "\t5",     ".5",          "-x"};
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        std::string padded = word;
        padded.resize(30, ' ');
        int value = 0;
        const bool bad = LBADINT(padded, value);
        // A "*" marks a missing value, so an accepted word that holds one counts as 0, whatever
        // digits stand beside it, as in "1*".
        if (!bad && word.find('*') != std::string::npos) value = 0;
        UiRecorder ui;
        SHOTREC sr = record_with_arrays(1, 1);
        sr.IRCVSTATION[0] = 77;
        EXPECT_EQ(parse_trace_string(sr, "RECEIVER_STATION " + word), 0);
        EXPECT_EQ(ui.messages.size(), bad ? 1u : 0u);
        EXPECT_EQ(sr.IRCVSTATION[0], bad ? 77 : value);
    }
}

TEST(Seg2Keywords, RadarIntervalIsHeldInNanoseconds) {
    UiRecorder ui;
    SHOTREC sr = record_with_arrays(1, 1);
    // The interval comes before the string that makes the record radar, so the value already
    // stored has to be converted. DATUM follows to show that a later string does not scale it a
    // second time, which would give 1.0e6.
    for (std::string text : {"SAMPLE_INTERVAL 0.000000001", "TRACE_TYPE RADAR_DATA", "DATUM 1"})
        parse_trace_string(sr, text);
    // 1 ns = 1.0e-6 ms, times 1.0e6 once the record is radar: 1.0; then no more.
    EXPECT_FLOAT_EQ(sr.DT, 1.0f);
}

TEST(Seg2Keywords, FileStringsFillTheRecordTexts) {
    struct Case {
        std::string text;
        // 0 to 10 are the entries of FSTEXT, 11 is UNITS and 12 is FSNOTE.
        int field;          // index of IFSLEN
        std::string value;  // FSTEXT, UNITS or FSNOTE
        int length;
    };
    // Texts are cut at 30 characters and UNITS at 4, and the time loses its zone. Underscores
    // depend on the keyword: JOB_ID turns both into blanks, INSTRUMENT only the first, and
    // TRACE_SORT keeps its own. NOTE keeps everything after the keyword, with the separating
    // blank: 2 blanks and 34 characters make 36.
    const Case cases[] = {
        {"ACQUISITION_DATE 02/Feb/2013", 0, "02/Feb/2013", 11},
        {"ACQUISITION_TIME 15:08:45 UTC", 1, "15:08:45", 8},
        {"CLIENT ACME SURVEYS LTD", 2, "ACME SURVEYS LTD", 16},
        {"COMPANY Survey Works", 3, "Survey Works", 12},
        {"GENERAL_CONSTANT 1 2 3", 4, "1 2 3", 5},
        {"INSTRUMENT FIELD_RECORDER_UNIT_CONTROLLER_00", 5, "FIELD RECORDER_UNIT_CONTROLLER", 30},
        {"JOB_ID LINE_7_EAST", 6, "LINE 7 EAST", 11},
        {"OBSERVER Observer", 7, "Observer", 8},
        {"PROCESSING_DATE 03/Feb/2013", 8, "03/Feb/2013", 11},
        {"PROCESSING_TIME 10:00", 9, "10:00", 5},
        {"TRACE_SORT AS_ACQUIRED", 10, "AS_ACQUIRED", 11},
        {"CLIENT A VERY LONG CLIENT NAME THAT GOES ON", 2, "A VERY LONG CLIENT NAME THAT G", 30},
        {"UNITS METERS", 11, "METE", 4},
        {"NOTE  BASE_INTERVAL 4.00  SHOT_INCREMENT", 12, "  BASE_INTERVAL 4.00  SHOT_INCREMENT",
         36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SHOTREC sr;
        int status = 9;
        FDBPARSE(c.text, static_cast<int>(c.text.size()), status, sr);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(sr.IFSLEN[static_cast<std::size_t>(c.field)], c.length);
        const std::string& got = c.field == 11   ? sr.UNITS
                                 : c.field == 12 ? sr.FSNOTE
                                                 : sr.FSTEXT[static_cast<std::size_t>(c.field)];
        EXPECT_EQ(got, c.value);
    }
}

TEST(Seg2Keywords, FileStringWithoutValueOrKeywordChangesNothing) {
    SHOTREC sr;
    sr.FSTEXT[2] = "OLD";
    sr.IFSLEN[2] = 3;
    int status = 0;
    // All four strings go to the same record, so a change made by any of them shows at the end.
    // They cover a keyword without a value, one followed by blanks only, an unknown keyword and an
    // empty note.
    for (std::string text : {"CLIENT", "CLIENT    ", "SOMETHING_ELSE NEW", "NOTE"}) {
        FDBPARSE(text, static_cast<int>(text.size()), status, sr);
    }
    EXPECT_EQ(sr.FSTEXT[2], "OLD");
    EXPECT_EQ(sr.IFSLEN[2], 3);
    EXPECT_EQ(sr.IFSLEN[12], 0);
}

TEST(Seg2Keywords, NoteIsCappedAtItsField) {
    SHOTREC sr;
    std::string text = "NOTE ";
    // With the blank, 601 characters follow the keyword, 101 more than the field takes.
    text.append(600, 'n');
    int status = 0;
    FDBPARSE(text, static_cast<int>(text.size()), status, sr);
    EXPECT_EQ(sr.IFSLEN[12], 500);
    EXPECT_EQ(sr.FSNOTE.size(), 500u);
}

}  // namespace
