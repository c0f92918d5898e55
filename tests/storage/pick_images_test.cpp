// The "MAINHEAD" and "SHOTHEAD" byte images against hand-made images of
// known bytes: every field read from its offset, written back to it, and
// short images laid over a record.
#include "storage/pick_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Bit patterns of the reals the fixtures hold, checked here once.
constexpr std::uint32_t kM2_5 = 0xC0200000u;    // -2.5
constexpr std::uint32_t k1_5 = 0x3FC00000u;     // 1.5
constexpr std::uint32_t k0_75 = 0x3F400000u;    // 0.75
constexpr std::uint32_t kM0_75 = 0xBF400000u;   // -0.75
constexpr std::uint32_t k3 = 0x40400000u;       // 3.0
constexpr std::uint32_t k100 = 0x42C80000u;     // 100.0
constexpr std::uint32_t kM4 = 0xC0800000u;      // -4.0
constexpr std::uint32_t k2 = 0x40000000u;       // 2.0
constexpr std::uint32_t k48 = 0x42400000u;      // 48.0
constexpr std::uint32_t k0_5 = 0x3F000000u;     // 0.5
constexpr std::uint32_t k1e20 = 0x60AD78ECu;    // 1.0e20
constexpr std::uint32_t kM1e20 = 0xE0AD78ECu;   // -1.0e20
constexpr std::uint32_t k12_5 = 0x41480000u;    // 12.5
constexpr std::uint32_t k1em10 = 0x2EDBE6FFu;   // 1.0e-10
constexpr std::uint32_t kM10 = 0xC1200000u;     // -10.0
constexpr std::uint32_t k1e30 = 0x7149F2CAu;    // 1.0e30
constexpr std::uint32_t k500000 = 0x48F42400u;  // 500000.0
constexpr std::uint32_t k6e6 = 0x4AB71B00u;     // 6000000.0
constexpr std::uint32_t k90 = 0x42B40000u;      // 90.0
constexpr std::uint32_t k50 = 0x42480000u;      // 50.0
// These checks run at compile time, so a mistyped pattern stops the build instead of showing up
// later as a field that seems to be misread.
static_assert(std::bit_cast<std::uint32_t>(-2.5f) == kM2_5);
static_assert(std::bit_cast<std::uint32_t>(1.5f) == k1_5);
static_assert(std::bit_cast<std::uint32_t>(0.75f) == k0_75);
static_assert(std::bit_cast<std::uint32_t>(-0.75f) == kM0_75);
static_assert(std::bit_cast<std::uint32_t>(3.0f) == k3);
static_assert(std::bit_cast<std::uint32_t>(100.0f) == k100);
static_assert(std::bit_cast<std::uint32_t>(-4.0f) == kM4);
static_assert(std::bit_cast<std::uint32_t>(2.0f) == k2);
static_assert(std::bit_cast<std::uint32_t>(48.0f) == k48);
static_assert(std::bit_cast<std::uint32_t>(0.5f) == k0_5);
static_assert(std::bit_cast<std::uint32_t>(1.0e20f) == k1e20);
static_assert(std::bit_cast<std::uint32_t>(-1.0e20f) == kM1e20);
static_assert(std::bit_cast<std::uint32_t>(12.5f) == k12_5);
static_assert(std::bit_cast<std::uint32_t>(1.0e-10f) == k1em10);
static_assert(std::bit_cast<std::uint32_t>(-10.0f) == kM10);
static_assert(std::bit_cast<std::uint32_t>(1.0e30f) == k1e30);
static_assert(std::bit_cast<std::uint32_t>(500000.0f) == k500000);
static_assert(std::bit_cast<std::uint32_t>(6000000.0f) == k6e6);
static_assert(std::bit_cast<std::uint32_t>(90.0f) == k90);
static_assert(std::bit_cast<std::uint32_t>(50.0f) == k50);

using Bytes = std::vector<std::uint8_t>;

// Writes a 32-bit word little-endian, byte by byte, into a fixture.
void put(Bytes& b, std::size_t offset, std::uint32_t word) {
    // Shifting the value, rather than copying its memory, gives the same bytes whatever the byte
    // order of the host. For example, 0xC0200000 put at offset 4 stores 00 00 20 C0 in bytes 4 to
    // 7. The vector must already reach offset + 4, because the index is not checked.
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// Fills exactly width bytes from offset: a shorter text is followed by blanks, a longer one is
// cut, and no terminator or length is stored. The vector must already hold offset + width bytes.
void put_text(Bytes& b, std::size_t offset, std::size_t width, const std::string& s) {
    for (std::size_t i = 0; i < width; ++i) b[offset + i] = i < s.size() ? s[i] : ' ';
}

// The bits overloads turn a field into the word an image holds for it, so reals are compared by
// exact pattern, with no tolerance and no rounding.
std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }
// A negative integer becomes its two's complement word: -2 gives 0xFFFFFFFE, the word the shot
// fixture holds for IRECORD.
std::uint32_t bits(int x) { return static_cast<std::uint32_t>(x); }
// Takes the number behind the enumeration as it is, so a value that matches none of the
// enumerators can still be compared.
std::uint32_t bits(tv::TraceFileKind x) { return static_cast<std::uint32_t>(x); }

// A numeric field of a fixture: its offset, the word stored there, and how
// to read the same field from the record as a word. The words of one fixture
// all differ, so a field read from another's offset is caught.
template <class R>
struct Word {
    std::size_t offset;
    std::uint32_t word;
    // Goes through bits, so integers, reals and the file kind can share one table and one
    // comparison.
    std::function<std::uint32_t(const R&)> read;
    // Used only in the failure message, together with the offset.
    const char* name;
};

// 27 characters with a blank inside, so the 256-byte field ends in 229 blanks, and a reader that
// stopped at the first blank would be caught.
const std::string kShotFile = "C:\\SURVEY\\LINE 1\\SHOT07.SG2";

// One table serves both to build the fixture and to check the record read from it, so a new field
// needs a single entry here. The gaps in the offsets are deliberate: 48 to 303 hold the file name,
// and 328 and 348 hold logicals, whose words may change on packing and so cannot be compared this
// way.
const std::vector<Word<SHOTTIMES>>& shot_words() {
    using S = SHOTTIMES;
    static const std::vector<Word<S>> words = {
        {0, 24, [](const S& s) { return bits(s.NGEO); }, "NGEO"},
        {4, kM2_5, [](const S& s) { return bits(s.SHOTX); }, "SHOTX"},
        {8, k1_5, [](const S& s) { return bits(s.SHOTYREC); }, "SHOTYREC"},
        {12, k0_75, [](const S& s) { return bits(s.SHOTDEPTH); }, "SHOTDEPTH"},
        {16, k3, [](const S& s) { return bits(s.UPHOLE); }, "UPHOLE"},
        {20, 101, [](const S& s) { return bits(s.SHOTNO); }, "SHOTNO"},
        {24, k100, [](const S& s) { return bits(s.SHOTXREC); }, "SHOTXREC"},
        {28, kM4, [](const S& s) { return bits(s.SHOTY); }, "SHOTY"},
        {32, k2, [](const S& s) { return bits(s.GEOX1); }, "GEOX1"},
        {36, k0_5, [](const S& s) { return bits(s.GEOY1); }, "GEOY1"},
        {40, k48, [](const S& s) { return bits(s.GEOXN); }, "GEOXN"},
        {44, kM0_75, [](const S& s) { return bits(s.GEOYN); }, "GEOYN"},
        {304, 0xFFFFFFFEu, [](const S& s) { return bits(s.IRECORD); }, "IRECORD"},
        {308, k1e20, [](const S& s) { return bits(s.GEOMIN); }, "GEOMIN"},
        {312, kM1e20, [](const S& s) { return bits(s.GEOMAX); }, "GEOMAX"},
        {316, k12_5, [](const S& s) { return bits(s.SHOTELEV); }, "SHOTELEV"},
        {320, k1em10, [](const S& s) { return bits(s.GEOINT); }, "GEOINT"},
        {324, 3, [](const S& s) { return bits(s.IFILEKIND); }, "IFILEKIND"},
        {332, kM10, [](const S& s) { return bits(s.DELAY); }, "DELAY"},
        {336, k1e30, [](const S& s) { return bits(s.XLIM1); }, "XLIM1"},
        {340, k50, [](const S& s) { return bits(s.XLIM2); }, "XLIM2"},
        {344, 6, [](const S& s) { return bits(s.IMPCHOICE); }, "IMPCHOICE"},
    };
    return words;
}

// The shot image: the words above, the file name, and two logicals in forms
// that are read by their lowest bit: 1 (true) at 328, 0xFFFFFFFE (false) at 348.
Bytes shot_fixture() {
    // The filler is fully overwritten below: 22 words, 256 bytes of text and two logicals make up
    // the 352 bytes. A field left out of the fixture would show as 0xAA bytes rather than as
    // plausible zeros.
    Bytes b(352, 0xAA);
    for (const auto& w : shot_words()) put(b, w.offset, w.word);
    put_text(b, 48, 256, kShotFile);
    put(b, 328, 1u);
    put(b, 348, 0xFFFFFFFEu);
    return b;
}

// Works like shot_words for the 120-byte header. The gaps are the name at 0 to 31, the logicals at
// 80 and 84, and the unit text at 88 to 95. The word at 72 has four different bytes, so a wrong
// byte order shows, and the one at 76 has its top bit set, so a lost sign shows.
const std::vector<Word<PICKFILE>>& main_words() {
    using P = PICKFILE;
    static const std::vector<Word<P>> words = {
        {32, 5, [](const P& p) { return bits(p.NSHOTS); }, "NSHOTS"},
        {36, 48, [](const P& p) { return bits(p.NGEOMAX); }, "NGEOMAX"},
        {40, k1_5, [](const P& p) { return bits(p.RMSERR); }, "RMSERR"},
        {44, kM0_75, [](const P& p) { return bits(p.AVGERR); }, "AVGERR"},
        {48, k2, [](const P& p) { return bits(p.GEOSPACE); }, "GEOSPACE"},
        {52, kM4, [](const P& p) { return bits(p.XFIRST); }, "XFIRST"},
        {56, k100, [](const P& p) { return bits(p.XLAST); }, "XLAST"},
        {60, 2, [](const P& p) { return bits(p.NLAYERS); }, "NLAYERS"},
        {64, 4, [](const P& p) { return bits(p.NSHOTPOS); }, "NSHOTPOS"},
        {68, 47, [](const P& p) { return bits(p.NGEOPOS); }, "NGEOPOS"},
        {72, 0x12345678u, [](const P& p) { return bits(p.NSPARE); }, "NSPARE"},
        {76, 0x80000001u, [](const P& p) { return bits(p.NSPANMAX); }, "NSPANMAX"},
        {96, k500000, [](const P& p) { return bits(p.TIEEAST); }, "TIEEAST"},
        {100, k6e6, [](const P& p) { return bits(p.TIENORTH); }, "TIENORTH"},
        {104, k0_5, [](const P& p) { return bits(p.TIEDIST); }, "TIEDIST"},
        {108, k90, [](const P& p) { return bits(p.TIEAZIM); }, "TIEAZIM"},
        {112, k12_5, [](const P& p) { return bits(p.ENDEAST); }, "ENDEAST"},
        {116, k3, [](const P& p) { return bits(p.ENDNORTH); }, "ENDNORTH"},
    };
    return words;
}

// The pick-file header image: the words above, the name and unit texts, and
// the logicals -1 (true) at 80 and 2 (false: lowest bit clear) at 84.
Bytes main_fixture() {
    // Again each filler byte is replaced: 18 words, 32 and 8 bytes of text and two logicals add up
    // to 120.
    Bytes b(120, 0x55);
    for (const auto& w : main_words()) put(b, w.offset, w.word);
    put_text(b, 0, 32, "LINE 7 NORTH");
    put_text(b, 88, 8, "(ft)");
    put(b, 80, 0xFFFFFFFFu);
    put(b, 84, 2u);
    return b;
}

// Copies a packed image into the fixtures' own type, so that the two can be compared with one
// EXPECT_EQ.
template <class Image>
Bytes to_bytes(const Image& image) {
    return Bytes(image.begin(), image.end());
}

TEST(ShotHeadImage, EveryFieldReadFromItsOffset) {
    SHOTTIMES shot;
    tv::unpack_shothead(shot_fixture(), shot);
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists each
    // misplaced field.
    for (const auto& w : shot_words()) EXPECT_EQ(w.read(shot), w.word) << w.name << " at " << w.offset;
    EXPECT_EQ(shot.SRFILE, kShotFile);  // inner blanks kept, padding dropped
    EXPECT_TRUE(shot.LSHOTMASK);
    EXPECT_FALSE(shot.LPICKED);
}

TEST(ShotHeadImage, PacksBackToTheSameBytesWithLogicalsNormalised) {
    SHOTTIMES shot;
    const Bytes fixture = shot_fixture();
    tv::unpack_shothead(fixture, shot);
    // Only the two logical words may differ from what was read: true is written as all ones, so 1
    // becomes 0xFFFFFFFF, and false as zero, so 0xFFFFFFFE becomes 0. The remaining bytes, the
    // blanks after the file name included, must come back unchanged.
    Bytes expected = fixture;
    put(expected, 328, 0xFFFFFFFFu);
    put(expected, 348, 0u);
    EXPECT_EQ(to_bytes(tv::pack_shothead(shot)), expected);

    // And a second round trip changes nothing.
    SHOTTIMES again;
    tv::unpack_shothead(tv::pack_shothead(shot), again);
    EXPECT_EQ(to_bytes(tv::pack_shothead(again)), expected);
}

TEST(ShotHeadImage, AFileKindOfNoNameIsKeptAsRead) {
    // The kinds the program names and numbers it does not (a later
    // program's, a damaged file's) come back as the image held them.
    for (const std::uint32_t word : {0u, 4u, 5u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        // Adds the word being tried to a failure message, since the checks below are the same for
        // each pass.
        SCOPED_TRACE(word);
        Bytes fixture = shot_fixture();
        put(fixture, 324, word);
        SHOTTIMES shot;
        tv::unpack_shothead(fixture, shot);
        EXPECT_EQ(bits(shot.IFILEKIND), word);
        const Bytes packed = to_bytes(tv::pack_shothead(shot));
        // Compares just the four bytes of the kind. The whole images would differ anyway, because
        // packing rewrites the logicals at 328 and 348.
        EXPECT_TRUE(std::equal(packed.begin() + 324, packed.begin() + 328, fixture.begin() + 324));
    }
}

TEST(ShotHeadImage, InMemoryFieldsAreNotPartOfTheImage) {
    // The fields are set before unpacking, so the test fails if unpacking resets the record
    // instead of filling in the fields the image holds.
    SHOTTIMES shot;
    shot.LUNCHANGED = true;
    shot.IORIGSHOT = 9;
    shot.NFITLINES = 3;
    shot.TRTIMES = {1.0f, 2.0f};
    tv::unpack_shothead(shot_fixture(), shot);
    EXPECT_TRUE(shot.LUNCHANGED);
    EXPECT_EQ(shot.IORIGSHOT, 9);
    EXPECT_EQ(shot.NFITLINES, 3);
    EXPECT_EQ(shot.TRTIMES, (std::vector<float>{1.0f, 2.0f}));
}

TEST(MainHeadImage, EveryFieldReadFromItsOffsetAndPackedBack) {
    PICKFILE pf;
    const Bytes fixture = main_fixture();
    tv::unpack_mainhead(fixture, pf);
    for (const auto& w : main_words()) EXPECT_EQ(w.read(pf), w.word) << w.name << " at " << w.offset;
    EXPECT_EQ(pf.PFNAME, "LINE 7 NORTH");
    EXPECT_EQ(pf.UNITS, "(ft)");
    EXPECT_TRUE(pf.LASSIGNED);
    EXPECT_FALSE(pf.LRECIP);

    Bytes expected = fixture;
    // The logical at 80 already has the written form of true, 0xFFFFFFFF, so only the 2 at 84
    // changes, to 0.
    put(expected, 84, 0u);
    EXPECT_EQ(to_bytes(tv::pack_mainhead(pf)), expected);
}

TEST(HeaderImages, TextIsBlankPaddedOrCutAtItsWidth) {
    struct Case {
        std::string name;
        std::string stored;  // the 32 bytes of the image
        std::string read;    // the name read back
    };
    // 41 characters, so nine are lost. The cut falls after the C of the last word, not after a
    // blank; a blank there would be taken for padding and dropped on reading.
    const std::string long_name = "A NAME OF MORE THAN THIRTY-TWO CHARACTERS";
    // The name with a NUL is built with its length, 8, because a string made from the bare literal
    // would end at the NUL. It shows that a NUL counts as text and that only blanks pad the field.
    const Case cases[] = {
        {"", std::string(32, ' '), ""},
        {"LINE A", "LINE A" + std::string(26, ' '), "LINE A"},
        {long_name, long_name.substr(0, 32), long_name.substr(0, 32)},
        {std::string("NUL\0KEPT", 8), std::string("NUL\0KEPT", 8) + std::string(24, ' '),
         std::string("NUL\0KEPT", 8)},
    };
    for (const Case& c : cases) {
        PICKFILE pf;
        pf.PFNAME = c.name;
        const tv::MainHeadImage image = tv::pack_mainhead(pf);
        // Checks the stored bytes themselves, since reading back alone would not show what was
        // used as padding.
        EXPECT_EQ(std::string(image.begin(), image.begin() + 32), c.stored) << c.name;
        PICKFILE back;
        tv::unpack_mainhead(image, back);
        EXPECT_EQ(back.PFNAME, c.read) << c.name;
    }
}

TEST(HeaderImages, ShortImageKeepsTheFieldsBehindItsEnd) {
    // 100 bytes of a pick-file header end after TIEEAST.
    PICKFILE pf;
    // TIEEAST fills bytes 96 to 99, the last ones present, so this value must be replaced, while
    // TIENORTH, which starts at 100, must keep its 7.
    pf.TIEEAST = 1.0f;
    pf.TIENORTH = 7.0f;
    pf.ENDNORTH = 8.0f;
    pf.LSAVED = true;
    const Bytes fixture = main_fixture();
    tv::unpack_mainhead(std::span(fixture).first(100), pf);
    EXPECT_EQ(bits(pf.TIEEAST), k500000);
    EXPECT_EQ(pf.TIENORTH, 7.0f);
    EXPECT_EQ(pf.ENDNORTH, 8.0f);
    EXPECT_TRUE(pf.LSAVED);
    EXPECT_EQ(pf.NSHOTS, 5);

    // 300 bytes of a shot header cut the file name: its last four bytes and
    // every field after it stay as they were.
    SHOTTIMES shot;
    // The old name fills the whole field, so the bytes that survive are known. The name starts at
    // 48, so 300 bytes bring 252 of its 256.
    shot.SRFILE = std::string(256, 'x');
    shot.IRECORD = 4;
    shot.GEOMIN = tv::kNoGeoMin;
    shot.LPICKED = true;
    // The element type is spelled out as const because a span of non-const elements cannot be made
    // from a temporary vector. The temporary lives until the call has returned.
    tv::unpack_shothead(std::span<const std::uint8_t>(shot_fixture()).first(300), shot);
    EXPECT_EQ(shot.NGEO, 24);
    // The overlay works on bytes, not on whole texts: 27 characters, 225 blanks and the old
    // "xxxx". The blanks are kept because they no longer stand at the end.
    EXPECT_EQ(shot.SRFILE, kShotFile + std::string(252 - kShotFile.size(), ' ') + "xxxx");
    EXPECT_EQ(shot.IRECORD, 4);
    EXPECT_EQ(shot.GEOMIN, tv::kNoGeoMin);
    EXPECT_TRUE(shot.LPICKED);

    // An empty image changes nothing.
    SHOTTIMES untouched = shot;
    tv::unpack_shothead({}, untouched);
    // Comparing packed images covers the stored fields in one check, but not those held only in
    // memory.
    EXPECT_EQ(tv::pack_shothead(untouched), tv::pack_shothead(shot));
}

TEST(HeaderImages, LongerImageReadsOnlyItsOwnSize) {
    Bytes longer = shot_fixture();
    // Makes 360 bytes, eight more than the image has.
    longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    SHOTTIMES a, b;
    tv::unpack_shothead(longer, a);
    tv::unpack_shothead(shot_fixture(), b);
    EXPECT_EQ(tv::pack_shothead(a), tv::pack_shothead(b));

    Bytes main_longer = main_fixture();
    // Keeps the 120 header bytes and adds 80 of 0x77, a value the fixture's own filler does not
    // use.
    main_longer.resize(200, 0x77);
    PICKFILE p, q;
    tv::unpack_mainhead(main_longer, p);
    tv::unpack_mainhead(main_fixture(), q);
    EXPECT_EQ(tv::pack_mainhead(p), tv::pack_mainhead(q));
}

}  // namespace
