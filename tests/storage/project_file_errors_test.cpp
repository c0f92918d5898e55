// The project file on bad input and failing writes: truncated and corrupted
// files are refused with a message and leave the loaded project as it was; a
// failed save leaves the previous file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "library/binary_file.h"
#include "storage/project_file.h"
#include "tests/common/testdata.h"
#include "tests/storage/alloc_failure.h"
#include "tests/storage/project_fixtures.h"

namespace {

using tv::test::file_bytes;
using tv::test::FileBuilder;
using tv::test::full_project;
using tv::test::mainhead_image;
using tv::test::shothead_image;
using tv::test::OwnedProject;
using tv::test::ProjectsEqual;
using tv::test::Recorded;
using tv::test::records_of;

// compare clamps the count to the length of s, so a string shorter than the prefix simply compares
// unequal. Position 0 is valid even for an empty string, so no length check is needed here.
bool starts_with(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}
// The length check must come first: with a suffix longer than s the unsigned subtraction would
// wrap to a huge position and compare would throw. An empty suffix matches every string.
bool ends_with(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A file that starts a spread of two shots of at most three geophones.
FileBuilder spread_start() {
    // The result has no end record, so a case can append its own records and close the file
    // afterwards.
    FileBuilder f;
    // head only announces 120 data bytes and raw appends whatever it is given, so the number must
    // equal the size of the image. Otherwise the next record's header would be looked for at the
    // wrong place.
    f.head("MAINHEAD", 1, 0, 120).raw(mainhead_image(2, 3));
    return f;
}

// Loads path over a project that holds the full fixture and checks that the
// load is refused with one message and the project is as it was.
void expect_refused(const std::string& path, const std::string& prefix, const std::string& key,
                    const std::string& what) {
    // Four geophones per shot against the three of spread_start, so a spread header taken over
    // from a refused file would show in the comparison.
    OwnedProject p = full_project(2, 4);
    // A completed load leaves this flag true, so it is cleared before the copy is taken, to differ
    // from that value.
    p.pf.LSAVED = false;
    const OwnedProject before = p;
    Recorded rec;
    // Empties the remembered project name, which earlier loads or saves may have set. The check
    // for an empty name below depends on this.
    tv::reset_project_file_state();
    EXPECT_EQ(tv::read_project(path, p.records(), rec.sink()), -1) << what;
    EXPECT_TRUE(ProjectsEqual(p, before)) << what;
    EXPECT_EQ(tv::last_project_name(), "") << what;
    // An ASSERT, since back() on an empty list is undefined. It leaves only this helper, so the
    // caller's loop goes on with its next case.
    ASSERT_FALSE(rec.messages.empty()) << what;
    const std::string& shown = rec.messages.back();
    EXPECT_TRUE(starts_with(shown, prefix)) << what << ": " << shown;
    // An empty key means the caller expects no particular record at the end of the message, and
    // only its start is checked.
    if (!key.empty()) {
        EXPECT_TRUE(ends_with(shown, key)) << what << ": " << shown;
    }
}

}  // namespace

// Writes one valid project, cuts copies of it at chosen byte lengths and expects each to be
// refused. The cuts inside a record's data must also name that record.
TEST(ProjectFileErrors, TruncatedFilesAreRefused) {
    const std::string dir = tv::test::temp_dir();
    const std::string whole = dir + "/whole.TVL";
    OwnedProject p = full_project(2, 4);
    Recorded rec;
    ASSERT_EQ(tv::write_project(whole, p.records(), rec.sink()), 0);
    const std::vector<char> bytes = file_bytes(whole);
    const auto records = records_of(bytes);
    // Gives the place of a record's data, 20 bytes after its header starts. A key that is not in
    // the file gives 0, and then the cut falls near the signature and the expected record name
    // does not appear.
    auto at = [&](const std::string& key) {
        for (const auto& r : records)
            if (r.key == key) return r.offset;
        return std::size_t{0};
    };
    // length is the number of bytes kept from the start of the file. key is the full
    // eight-character key, padded with blanks, or empty when no record name is expected.
    struct Cut {
        const char* what;
        std::size_t length;
        std::string key;
    };
    // The signature takes 8 bytes and a header 20, so the first header covers bytes 8 to 27 and a
    // length of 20 keeps 12 bytes of it. Ten bytes into DDVEL is two and a half 4-byte values. The
    // end record has no data, so dropping the last 20 bytes removes exactly that record.
    const Cut cuts[] = {
        {"inside the signature", 5, ""},
        {"after the signature", 8, ""},
        {"inside the first header", 20, ""},
        {"inside the section velocities", at("DDVEL   ") + 10, "DDVEL   "},
        {"inside the last label record", at("IPARAM  ") + 4, "IPARAM  "},
        {"without the end record", bytes.size() - 20, ""},
    };
    for (const Cut& c : cuts) {
        const std::string path = dir + "/cut.TVL";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read. Truncation matters because the same path serves every cut, and
        // a longer earlier one would leave its tail behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(c.length));
        expect_refused(path, std::string(tv::kProjectReadError),
                       c.key.empty() ? "" : std::string(tv::kProjectWhileReading) + c.key, c.what);
    }
}

// Each case damages one thing in an otherwise well-formed container and names the record at which
// the reader must stop. A later record in the message would mean that the bad value had been
// accepted first.
TEST(ProjectFileErrors, CorruptedCountsAndLengthsAreRefused) {
    const std::string read_error(tv::kProjectReadError);
    // build receives a builder that already holds the valid spread header. It either appends
    // records or assigns a new builder when the header itself is to be bad.
    struct Case {
        const char* what;
        std::function<void(FileBuilder&)> build;
        std::string prefix;
        std::string key;  // the record named at the end of the message
    };
    const Case cases[] = {
        {"not a project file", [](FileBuilder& f) { f = FileBuilder("Tarnova!"); },
         std::string(tv::kProjectNotAProject), ""},
        {"a spread header of a newer layout",
         [](FileBuilder& f) {
             // Starts again from the bare signature, so the version 2 header is the only spread
             // header in the file. This message carries the key in its prefix, which is why the
             // case has no key of its own.
             f = FileBuilder();
             f.head("MAINHEAD", 2, 0, 120).raw(mainhead_image(2, 3));
         },
         std::string(tv::kProjectNewVersion) + "MAINHEAD", ""},
        {"shot number 0", [](FileBuilder& f) { f.head("SHOTHEAD", 2, 0, 352).raw(shothead_image(1)); },
         read_error, "SHOTHEAD"},
        {"shot number beyond the spread",
         [](FileBuilder& f) { f.head("SHOTHEAD", 2, 3, 352).raw(shothead_image(1)); }, read_error,
         "SHOTHEAD"},
        {"more geophones than the spread's extent",
         [](FileBuilder& f) { f.head("SHOTHEAD", 2, 1, 352).raw(shothead_image(4)); }, read_error,
         "SHOTHEAD"},
        {"a geophone array longer than the extent",
         [](FileBuilder& f) {
             // Three geophones just fit the extent of three, so this header passes. The refusal
             // comes from the four values after it, 16 bytes where 12 fit.
             f.head("SHOTHEAD", 2, 1, 352).raw(shothead_image(3));
             f.reals("GEOLOCZ ", {1, 2, 3, 4}, 1);
         },
         read_error, "GEOLOCZ "},
        {"a geophone array of a shot without header",
         [](FileBuilder& f) { f.reals("OFFSETS ", {1}, 2); }, read_error, "OFFSETS "},
        {"more calculation flags than shots", [](FileBuilder& f) { f.ints("CALCFLAG", {1, 1, 1}); },
         read_error, "CALCFLAG"},
        {"reciprocal times the spread has not",
         [](FileBuilder& f) { f.reals("RECIP   ", {1, 2, 3, 4}); }, read_error, "RECIP   "},
        {"a count record of eight bytes", [](FileBuilder& f) { f.ints("NBOD    ", {2, 0}); },
         read_error, "NBOD    "},
        {"a huge body count", [](FileBuilder& f) { f.ints("NBOD    ", {1 << 29}); }, read_error,
         "NBOD    "},
        {"body arrays without bodies",
         [](FileBuilder& f) {
             // The negative count itself must be let through, as the refusal is expected at VBOD,
             // whose single value has no body to go to.
             f.ints("NBOD    ", {-1});
             f.reals("VBOD    ", {1500});
         },
         read_error, "VBOD    "},
        {"vertex runs outside the vertex arrays",
         [](FileBuilder& f) {
             // Both counts and starts are acceptable when read, so the refusal is expected only at
             // IV2, once the ends of the runs are known too.
             f.ints("NBOD    ", {2});
             f.ints("IV1     ", {1, 5});
             f.ints("IV2     ", {9, 18});
         },
         read_error, "IV2     "},
        {"a negative fault count", [](FileBuilder& f) { f.ints("NFAULTS ", {-2}); }, read_error,
         "NFAULTS "},
        {"more topography than its count",
         [](FileBuilder& f) {
             // Three values are 12 bytes, while a count of two leaves room for 8.
             f.ints("NTOPO   ", {2});
             f.reals("XTOPO   ", {1, 2, 3});
         },
         read_error, "XTOPO   "},
        {"section positions before the section header",
         [](FileBuilder& f) { f.reals("DDPOS   ", {0, 10}); }, read_error, "DDPOS   "},
        {"a huge section", [](FileBuilder& f) {
             // 4000 times 4000000 is 16000000000 entries, more than a 32-bit int can hold, so the
             // size has to be judged without overflowing.
             f.head("DDHEAD  ", 1, 0, 24).word(1).word(4000).word(4000000).real(1).real(0).real(1);
         }, read_error, "DDHEAD  "},
        {"51 labels", [](FileBuilder& f) { f.fill("CMODL   ", 51 * 50, 'a'); }, read_error,
         "CMODL   "},
        {"label positions of 51 labels", [](FileBuilder& f) { f.fill("XCLAB   ", 51 * 4); },
         read_error, "XCLAB   "},
        {"an axis record longer than an axis record", [](FileBuilder& f) { f.fill("BDAXES  ", 148); },
         read_error, "BDAXES  "},
        {"a byte count past the end of the file",
         [](FileBuilder& f) { f.head("VBKG    ", 1, 0, 1000).real(3); }, read_error, "VBKG    "},
        {"a negative byte count", [](FileBuilder& f) { f.head("VBKG    ", 1, 0, -4); }, read_error,
         "VBKG    "},
        {"a huge spread",
         [](FileBuilder& f) {
             f = FileBuilder();
             f.head("MAINHEAD", 1, 0, 120).raw(mainhead_image(1 << 28, 3));
         },
         read_error, "MAINHEAD"},
        {"huge reciprocal tables",
         [](FileBuilder& f) {
             // 60000 x 60000 x 40 is 144000000000 entries per reciprocal table, which overflows
             // 32-bit arithmetic as well.
             f = FileBuilder();
             f.head("MAINHEAD", 1, 0, 120).raw(mainhead_image(60000, 3, true, 40));
         },
         read_error, "MAINHEAD"},
        // Counts within the memory budget that the file cannot hold: each sizes
        // arrays whose entries would have to follow in the file.
        {"reciprocal tables the file cannot hold",
         [](FileBuilder& f) {
             // 60 x 60 x 40 is 144000 entries, or 576000 bytes per table, which memory can easily
             // hold. The whole file has 168 bytes: 8 of signature, 140 of spread header and 20 of
             // end record.
             f = FileBuilder();
             f.head("MAINHEAD", 1, 0, 120).raw(mainhead_image(60, 3, true, 40));
         },
         read_error, "MAINHEAD"},
        {"a spread extent the file cannot hold",
         [](FileBuilder& f) {
             // Both shots get their headers, so the shot count agrees with the file and only the
             // extent of 1048576 geophones is out of proportion. The refusal must still name
             // MAINHEAD, not a shot.
             f = FileBuilder();
             f.head("MAINHEAD", 1, 0, 120).raw(mainhead_image(2, 1 << 20));
             f.head("SHOTHEAD", 2, 1, 352).raw(shothead_image(1));
             f.head("SHOTHEAD", 2, 2, 352).raw(shothead_image(1));
         },
         read_error, "MAINHEAD"},
        {"more shots than the file holds records",
         [](FileBuilder& f) {
             // A shot header record takes 20 + 352 bytes, so 100000 shots would need 37200000
             // bytes in a file of 168.
             f = FileBuilder();
             f.head("MAINHEAD", 1, 0, 120).raw(mainhead_image(100000, 3));
         },
         read_error, "MAINHEAD"},
        {"a topography count the file cannot hold", [](FileBuilder& f) { f.ints("NTOPO   ", {1 << 22}); },
         read_error, "NTOPO   "},
        {"a GRM grid the file cannot hold",
         [](FileBuilder& f) {
             // Neither count is refused alone. Only with NXGRM is the grid size known, 1000 x
             // 10000 or ten million nodes.
             f.ints("NLGRM   ", {1000});
             f.ints("NXGRM   ", {10000});
         },
         read_error, "NXGRM   "},
        {"a section the file cannot hold", [](FileBuilder& f) {
             // 2 x 30000 values take 240000 bytes per table, a modest amount of memory, but the
             // file is only 212 bytes long.
             f.head("DDHEAD  ", 1, 0, 24).word(1).word(2).word(30000).real(1).real(0).real(29999);
         }, read_error, "DDHEAD  "},
        {"single-shot results the file cannot hold", [](FileBuilder& f) {
             f.head("TDHEAD  ", 1, 0, 24).word(-1).word(3).word(100000).word(0).word(0).word(0);
         }, read_error, "TDHEAD  "},
        {"boreholes the file cannot hold", [](FileBuilder& f) { f.ints("NBH     ", {1 << 20}); },
         read_error, "NBH     "},
    };
    const std::string path = tv::test::temp_dir() + "/bad.TVL";
    for (const Case& c : cases) {
        // A fresh builder for each case, because build changes it and records of one case must not
        // reach the next.
        FileBuilder f = spread_start();
        c.build(f);
        // The end record is added for every case, so a missing end cannot be the reason for the
        // refusal.
        f.end();
        f.write(path);
        expect_refused(path, c.prefix,
                       c.key.empty() ? "" : std::string(tv::kProjectWhileReading) + c.key, c.what);
    }
}

// The folder exists and only the file is absent. The path is part of the expected prefix, so the
// message must name the file exactly as it was asked for.
TEST(ProjectFileErrors, MissingFilesAndFolders) {
    const std::string dir = tv::test::temp_dir();
    expect_refused(dir + "/none.TVL", std::string(tv::kProjectCannotFind) + dir + "/none.TVL", "",
                   "missing file");
}

TEST(ProjectFileErrors, AllocationFailuresLeaveTheProjectAsItWas) {
    const std::string dir = tv::test::temp_dir();
    // A spread whose shot arrays take 80000 bytes each; a section whose
    // time-depths take 240000 bytes (larger than anything else the loads make).
    OwnedProject big = full_project(3, 20000);
    const std::string spread = dir + "/spread.TVL";
    Recorded rec;
    ASSERT_EQ(tv::write_project(spread, big.records(), rec.sink()), 0);
    const std::string section = dir + "/section.TVL";
    // Holds nothing but a section, so the spread's arrays play no part in this load. Its
    // time-depths are 2 x 30000 values of 4 bytes.
    OwnedProject wide;
    DDSECTION& s = wide.section;
    s.LPRESENT = true;
    s.NP = 2;
    s.NR = 30000;
    tv::allocate_section_arrays(s);
    ASSERT_EQ(tv::write_project(section, wide.records(), rec.sink()), 0);

    struct Case {
        std::string path;
        int k;
        std::size_t bytes;
        std::string key;
    };
    // 80000 bytes is one array of 20000 geophones at 4 bytes. 200000 lies below the 240000 bytes
    // of the time-depths and above the other requests of that load.
    for (const Case& c : {Case{spread, 1, 80000, "SHOTHEAD"}, Case{section, 1, 200000, "DDHEAD  "}}) {
        OwnedProject p;  // small: its copy allocates nothing of that size
        // One shot of two geophones and no reciprocal tables, which gives the comparison some
        // content that a half-finished load would disturb.
        tv::test::fill_spread(p.pf, 1, 2, 0);
        const OwnedProject before = p;
        rec.clear();
        int status = 0;
        {
            // The block limits the injected failure to the load, so the comparison and the message
            // checks run after the object is gone. fired() shows that the refusal came with the
            // intended allocation failing and not for some other reason.
            tv::test::FailAllocation fail(c.k, c.bytes);
            status = tv::read_project(c.path, p.records(), rec.sink());
            EXPECT_TRUE(fail.fired()) << c.key;
        }
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(ProjectsEqual(p, before)) << c.key;
        ASSERT_EQ(rec.messages.size(), 1u) << c.key;
        EXPECT_TRUE(starts_with(rec.messages[0], tv::kProjectAllocError)) << rec.messages[0];
        EXPECT_TRUE(ends_with(rec.messages[0], std::string(tv::kProjectWhileReading) + c.key))
            << rec.messages[0];
    }
}

// Mode 0444 leaves only read permission, so the load must not ask for write access to the file.
// The target starts empty, so its two shots can only come from the file.
TEST(ProjectFileErrors, ReadOnlyProjectOpens) {
    const std::string path = tv::test::temp_dir() + "/line.TVL";
    OwnedProject p = full_project(2, 4);
    Recorded rec;
    ASSERT_EQ(tv::write_project(path, p.records(), rec.sink()), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    OwnedProject q;
    EXPECT_EQ(tv::read_project(path, q.records(), rec.sink()), 0);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(q.pf.NSHOTS, 2);
}

TEST(ProjectFileErrors, FailedSaveLeavesThePreviousFile) {
    const std::string dir = tv::test::temp_dir();
    const std::string path = dir + "/line.TVL";
    OwnedProject p = full_project(2, 4);
    Recorded rec;
    ASSERT_EQ(tv::write_project(path, p.records(), rec.sink()), 0);
    const std::vector<char> before = file_bytes(path);
    const auto records = records_of(before);
    // Makes the project differ from the stored file, so a save that replaced it would show in the
    // byte comparison.
    p.model.VBKG = 999.0f;

    // A write that fails part way, at several places of the file.
    for (std::int64_t after : {std::int64_t{0}, std::int64_t{300}, std::int64_t{2000},
                               static_cast<std::int64_t>(before.size()) - 10}) {
        rec.clear();
        tv::fail_writes_after(after);
        EXPECT_EQ(tv::write_project(path, p.records(), rec.sink()), -1) << after;
        // Switches the failure off before anything else is written, so that it cannot reach past
        // this one save.
        tv::fail_writes_after(-1);
        // Even the failure at byte 0 must leave the old contents, which rules out truncating the
        // target before the new data are complete.
        EXPECT_EQ(file_bytes(path), before) << after;
        ASSERT_EQ(rec.messages.size(), 1u);
        // The record being written when the file stopped growing.
        std::string key = "Tarnoval";
        // offset - 20 is where a record's header starts, and the last record starting before the
        // failure point wins. With after = 0 none does and the signature stays as the name. With
        // 10 bytes left to write, the end record has started 10 bytes earlier, so its key is
        // expected.
        for (const auto& r : records)
            if (r.offset - 20 < static_cast<std::size_t>(after)) key = r.key;
        EXPECT_TRUE(starts_with(rec.messages[0], tv::kProjectWriteError)) << rec.messages[0];
        EXPECT_TRUE(ends_with(rec.messages[0], std::string(tv::kProjectWhileWriting) + key))
            << after << ": " << rec.messages[0];
        int files = 0;
        // is_regular_file counts as 0 or 1, so the sum is the number of files in the folder, and
        // the project file must be the only one.
        for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
        EXPECT_EQ(files, 1) << "no temporary file is left";
    }

    // Memory that runs out for a work buffer (the flags of a shot of 20000
    // geophones) stops the save in the same way.
    {
        // Built before the failure is armed, since its own shot arrays also take 80000 bytes each
        // and would set it off. During the save the buffer for the flags, 20000 words of 4 bytes,
        // is then the one to fail.
        OwnedProject big = full_project(1, 20000);
        rec.clear();
        int status = 0;
        {
            tv::test::FailAllocation fail(1, 80000);
            status = tv::write_project(path, big.records(), rec.sink());
            EXPECT_TRUE(fail.fired());
        }
        EXPECT_EQ(status, -1);
        EXPECT_EQ(file_bytes(path), before);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_TRUE(ends_with(rec.messages[0], std::string(tv::kProjectWhileWriting) + "LMASK   "))
            << rec.messages[0];
    }

    // A read-only file is not replaced; nor is anything written into a
    // folder that does not exist, which the message's second line names.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string missing = dir + "/missing";
    // Both targets give the same first line with the read-only hint. Only the missing folder adds
    // a second line, and the whole text is compared, so the read-only case must not have one.
    for (const auto& [target, reason] :
         {std::pair<std::string, std::string>{path, ""},
          {missing + "/line.TVL", "\r\nThe folder does not exist: " + missing}}) {
        rec.clear();
        EXPECT_EQ(tv::write_project(target, p.records(), rec.sink()), -1);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0], std::string(tv::kProjectCannotOpen) + target +
                                       std::string(tv::kProjectReadOnlyHint) + reason);
    }
    // Mode 0444 still allows reading, so the contents can be compared after all the failed saves.
    EXPECT_EQ(file_bytes(path), before);
}
