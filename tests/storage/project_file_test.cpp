// The project file: a whole project written and read back, the record layout
// and its write conditions, and the reading rules for files of other
// layouts.
#include "storage/project_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "tests/common/testdata.h"
#include "tests/storage/project_fixtures.h"

namespace {

using tv::test::file_bytes;
using tv::test::FileBuilder;
using tv::test::full_project;
using tv::test::key_sequence;
using tv::test::OwnedProject;
using tv::test::ProjectsEqual;
using tv::test::Recorded;
using tv::test::records_of;

// What a load of a saved project gives back: the project with its unchanged
// flag set and each shot's arrays holding its own geophones.
OwnedProject as_loaded(OwnedProject p) {
    p = tv::test::with_stored_shot_arrays(std::move(p));
    p.pf.LSAVED = true;
    p.tvaxes.LTOP = p.ttaxes.LTOP;
    return p;
}

}  // namespace

TEST(ProjectFile, FullProjectReadsBackFieldForField) {
    const std::string dir = tv::test::temp_dir();
    const std::string path = dir + "/line.TVL";
    OwnedProject saved = full_project();
    Recorded rec;
    ASSERT_EQ(tv::write_project(path, saved.records(), rec.sink()), 0);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(tv::last_project_name(), "line");
    EXPECT_EQ(tv::last_project_path(), path);

    // Into fresh records, and into records that hold another project.
    OwnedProject fresh;
    OwnedProject other = full_project(7, 9);
    other.pf.PFNAME = "other";
    for (OwnedProject* into : {&fresh, &other}) {
        tv::reset_project_file_state();
        ASSERT_EQ(tv::read_project(path, into->records(), rec.sink()), 0);
        EXPECT_TRUE(rec.messages.empty()) << rec.messages.front();
        EXPECT_TRUE(rec.warnings.empty());
        EXPECT_TRUE(ProjectsEqual(*into, as_loaded(saved)));
        EXPECT_EQ(into->model.MAXFAULTS, 7);  // 2 * 3 faults + 1
        EXPECT_EQ(into->model.FAULTPOS.size(), 7u);
        EXPECT_EQ(tv::last_project_name(), "line");
        EXPECT_EQ(tv::last_project_path(), path);
    }

    // Saving the loaded project writes the same bytes again.
    std::filesystem::create_directory(dir + "/again");
    const std::string again = dir + "/again/line.TVL";
    ASSERT_EQ(tv::write_project(again, fresh.records(), rec.sink()), 0);
    EXPECT_EQ(file_bytes(again), file_bytes(path));
}

TEST(ProjectFile, RecordsInTheirOrderWithTheirCounts) {
    const std::string path = tv::test::temp_dir() + "/line.TVL";
    OwnedProject p = full_project(2, 4);
    Recorded rec;
    ASSERT_EQ(tv::write_project(path, p.records(), rec.sink()), 0);
    const std::vector<tv::test::RecordInfo> records = records_of(file_bytes(path));
    std::string shots;
    for (int s = 1; s <= 2; ++s)
        shots += "SHOTHEAD|GEOLOCE |GEOLOCN |GEOLOCZ |OFFSETS |OFFLINES|TRTIMES |SYNTIMES|"
                 "ILAYER  |MapLoc  |GEOLOC  |GEOLOCY |LMASK   |";
    EXPECT_EQ(key_sequence(records),
              "MAINHEAD|CALCFLAG|" + shots +
                  "RECIP   |XYVALUES|KOLOR   |VBKG    |NBOD    |VBOD    |IV1     |IV2     |"
                  "ILEVL   |INCLBD  |LVFIX   |LAYER   |XVRT    |ZVRT    |VVRT    |LXFIX   |"
                  "LZFIX   |LVVFIX  |IPOINT  |NTOPO   |XTOPO   |ZTOPO   |XEAST   |YNORTH  |"
                  "NFAULTS |FAULTPOS|NLGRM   |NXGRM   |XGRM    |ZGRM    |VGRM    |TTAXES  |"
                  "BDAXES  |TDAXES  |DAXES   |EAXES   |NBH     |BHPOS   |BHDEPTH |NUMBERBH|"
                  "DDHEAD  |DDPOS   |DDTD    |DDDPTH  |DDVEL   |DDVAVG  |DDTDE   |DDDERR  |"
                  "DDVELE  |DDNAVG  |TVAXES  |TDHEAD  |NVFLAT  |VELFLAT |POSFLAT |POSFIRST|"
                  "POSLAST |POSC    |TDEPTH  |DEPTH   |FLATT1  |FLATT2  |CMODL   |XCLAB   |"
                  "YCLAB   |WDLAB   |HILAB   |XARRO   |YARRO   |IWINDOW |IPARAM  |ENDFILE |");
    // Byte counts from the counts: 2 shots of 4 and 3 geophones, 2 layers,
    // 2 bodies of 9 vertices, 4 surface points, 3 faults, a 4 x 2 grid, a
    // section of 5 positions and 2 refractors, results of 4 rows and 3
    // columns, 3 labels.
    std::map<std::string, int> want = {
        {"MAINHEAD", 120}, {"CALCFLAG", 8},  {"RECIP   ", 32},  {"VBKG    ", 4},
        {"NBOD    ", 4},   {"VBOD    ", 8},  {"LVFIX   ", 12},  {"XVRT    ", 72},
        {"VVRT    ", 108}, {"LVVFIX  ", 108}, {"NTOPO   ", 4},  {"XTOPO   ", 16},
        {"YNORTH  ", 16},  {"FAULTPOS", 12}, {"ZGRM    ", 32},  {"TTAXES  ", 144},
        {"NBH     ", 4},   {"BHPOS   ", 8},  {"DDHEAD  ", 24},  {"DDTD    ", 40},
        {"DDVEL   ", 60},  {"DDNAVG  ", 8},  {"TVAXES  ", 144}, {"TDHEAD  ", 24},
        {"NVFLAT  ", 12},  {"FLATT2  ", 48}, {"CMODL   ", 150}, {"IPARAM  ", 12},
        {"ENDFILE ", 0}};
    const std::set<std::string> per_shot = {"SHOTHEAD", "GEOLOCE ", "GEOLOCN ", "GEOLOCZ ",
                                            "OFFSETS ", "OFFLINES", "TRTIMES ", "SYNTIMES",
                                            "ILAYER  ", "MapLoc  ", "GEOLOC  ", "GEOLOCY ",
                                            "LMASK   "};
    int shot = 0;
    for (const tv::test::RecordInfo& r : records) {
        if (r.key == "SHOTHEAD") ++shot;
        EXPECT_EQ(r.version, r.key == "SHOTHEAD" ? 2 : 1) << r.key;
        EXPECT_EQ(r.item, per_shot.count(r.key) ? shot : 0) << r.key;
        int bytes = -1;
        if (r.key == "SHOTHEAD") {
            bytes = 352;
        } else if (per_shot.count(r.key)) {
            bytes = shot == 1 ? 16 : 12;
        } else if (auto w = want.find(r.key); w != want.end()) {
            bytes = w->second;
        }
        if (bytes >= 0) {
            EXPECT_EQ(r.bytes, bytes) << r.key;
        }
    }
    // Truth values are words of -1 and 0.
    const std::vector<char> b = file_bytes(path);
    const tv::test::RecordInfo& calc = records[1];
    std::int32_t w0, w1;
    std::memcpy(&w0, b.data() + calc.offset, 4);
    std::memcpy(&w1, b.data() + calc.offset + 4, 4);
    EXPECT_EQ(w0, -1);
    EXPECT_EQ(w1, 0);
}

TEST(ProjectFile, GroupsAreWrittenOnlyWhenTheyHoldSomething) {
    struct Case {
        const char* what;
        void (*change)(OwnedProject&);
        std::vector<std::string> absent;
        std::vector<std::string> present;
    };
    const Case cases[] = {
        {"no composite section",
         [](OwnedProject& p) { p.section.LPRESENT = false; },
         {"DDHEAD  ", "DDVEL   ", "TVAXES  "},
         {"TTAXES  "}},
        {"no labels", [](OwnedProject& p) { p.labels.NLABELS = 0; }, {"CMODL   ", "IPARAM  "}, {}},
        {"results without rows",
         [](OwnedProject& p) { p.results.MAXFLAT = 0; },
         {"TDHEAD  ", "NVFLAT  "},
         {}},
        {"results absent", [](OwnedProject& p) { p.results.LTDVALID = false; }, {"TDHEAD  "}, {}},
        {"no bodies",
         [](OwnedProject& p) { p.model.NBOD = 0; },
         {"NBOD    ", "IPOINT  "},
         {"VBKG    ", "NTOPO   ", "NFAULTS ", "NXGRM   "}},
        {"no topography, faults or grid",
         [](OwnedProject& p) {
             p.model.NTOPO = 0;
             p.model.NFAULTS = 0;
             p.grid.NLGRM = 0;
             p.grid.NXGRM = 0;
         },
         {"NTOPO   ", "YNORTH  ", "NFAULTS ", "FAULTPOS", "NLGRM   ", "NXGRM   ", "VGRM    "},
         {"NBOD    "}},
        {"no reciprocal times",
         [](OwnedProject& p) { p.pf.LRECIP = false; },
         {"RECIP   ", "XYVALUES", "KOLOR   "},
         {}},
        {"no boreholes", [](OwnedProject& p) { p.pf.NBH = 0; }, {"NBH     ", "NUMBERBH"}, {}},
    };
    const std::string path = tv::test::temp_dir() + "/groups.TVL";
    for (const Case& c : cases) {
        OwnedProject p = full_project(2, 4);
        c.change(p);
        Recorded rec;
        ASSERT_EQ(tv::write_project(path, p.records(), rec.sink()), 0) << c.what;
        const std::string keys = key_sequence(records_of(file_bytes(path)));
        for (const std::string& k : c.absent) EXPECT_EQ(keys.find(k), std::string::npos) << c.what << ": " << k;
        for (const std::string& k : c.present) EXPECT_NE(keys.find(k), std::string::npos) << c.what << ": " << k;
    }

    // A spread without shots: its header and an empty flag record.
    OwnedProject empty;
    Recorded rec;
    ASSERT_EQ(tv::write_project(path, empty.records(), rec.sink()), 0);
    const auto records = records_of(file_bytes(path));
    EXPECT_EQ(key_sequence(records),
              "MAINHEAD|CALCFLAG|VBKG    |TTAXES  |BDAXES  |TDAXES  |DAXES   |EAXES   |ENDFILE |");
    EXPECT_EQ(records[1].bytes, 0);
}

TEST(ProjectFile, LoadGivesTheVelocityAxesTheTravelTimeAxes) {
    const std::string path = tv::test::temp_dir() + "/axes.TVL";
    Recorded rec;
    // Without a section: TVAXES becomes TTAXES, with the top-axis flag that
    // TTAXES has in memory (the file does not carry it).
    OwnedProject p = full_project(2, 4);
    p.section.LPRESENT = false;
    ASSERT_EQ(tv::write_project(path, p.records(), rec.sink()), 0);
    OwnedProject q;
    q.ttaxes.LTOP = true;
    q.bdaxes.LTOP = true;
    ASSERT_EQ(tv::read_project(path, q.records(), rec.sink()), 0);
    EXPECT_EQ(tv::pack_axisrec(q.tvaxes), tv::pack_axisrec(p.ttaxes));
    EXPECT_TRUE(q.tvaxes.LTOP);
    EXPECT_TRUE(q.ttaxes.LTOP);
    EXPECT_TRUE(q.bdaxes.LTOP);
}

TEST(ProjectFile, HandMadeFileOfOlderLayouts) {
    const std::string dir = tv::test::temp_dir();
    const std::string path = dir + "/old.v1.tvl";
    const float kDelay = 7.5f;
    FileBuilder f;
    f.head("MAINHEAD", 1, 0, 120).raw(tv::test::mainhead_image(2, 5, true, 1));
    f.ints("CALCFLAG", {-1, 1});
    // Shot 1: a layout-1 header of 300 bytes, without GEOLOC and GEOLOCY.
    f.head("SHOTHEAD", 1, 1, 300).raw(tv::test::shothead_image(3, kDelay).substr(0, 300));
    f.reals("GEOLOCE ", {500.0f, 505.0f, 510.0f}, 1);
    f.reals("GEOLOCN ", {900.0f, 901.0f, 902.0f}, 1);
    f.reals("OFFSETS ", {20.0f, 5.0f, 10.0f}, 1);
    f.ints("LMASK   ", {0, 1, 0}, 1);
    // An unknown record and an axis record of a newer layout are skipped.
    f.fill("FUTUREXX", 13, 'x');
    f.fill("TTAXES  ", 150, 1, 0, 2);
    // Shot 2: a full layout-2 header with a longer record.
    f.head("SHOTHEAD", 2, 2, 360).raw(tv::test::shothead_image(2, kDelay)).raw(std::string(8, 'z'));
    // RECIP with 8 bytes more than the table; no XYVALUES.
    f.head("RECIP   ", 1, 0, 24).real(1).real(2).real(3).real(4).real(-5).real(-6);
    f.reals("VBKG    ", {450.0f});
    // Two bodies with IV2(1) = 9, no LVFIX record; three faults.
    f.ints("NBOD    ", {2});
    f.ints("IV1     ", {1, 10});
    f.ints("IV2     ", {9, 18});
    f.ints("NFAULTS ", {3});
    f.reals("FAULTPOS", {1, 2, 3});
    f.ints("NTOPO   ", {2});
    f.reals("XTOPO   ", {0.0f, 50.0f});
    f.reals("ZTOPO   ", {10.0f, 12.0f});
    // A section header of 30 bytes; results with a longer NVFLAT.
    f.head("DDHEAD  ", 1, 0, 30).word(0xFFFFFFFFu).word(1).word(3).real(1).real(0).real(2).raw("123456");
    f.reals("DDVEL   ", {1000, 2000, 3000, 4000, 5000, 6000});
    f.head("DDAVHEAD", 1, 0, 24).word(0xFFFFFFFFu).word(2).word(4).real(1).real(0).real(3);
    f.head("TDHEAD  ", 1, 0, 30).word(0xFFFFFFFFu).word(1).word(2).raw(std::string(18, '?'));
    f.ints("NVFLAT  ", {4, 5, 6, 7});
    f.fill("CMODL   ", 120, 'L');
    f.end();
    f.write(path);

    OwnedProject p = full_project(2, 4);  // something loaded before
    Recorded rec;
    ASSERT_EQ(tv::read_project(path, p.records(), rec.sink()), 0);
    ASSERT_EQ(rec.warnings.size(), 1u);
    EXPECT_EQ(rec.warnings[0], "DON'T KNOW HOW TO READ FUTUREXX;;LAST SUCCESSFUL READ WAS LMASK   ");
    ASSERT_EQ(rec.messages.size(), 2u);
    EXPECT_EQ(rec.messages[0], "SKIPPING NEW VERSION: TTAXES  ");
    EXPECT_EQ(rec.messages[1], std::string(tv::kProjectXyNotice1) + std::string(tv::kProjectXyNotice2));
    EXPECT_EQ(rec.messages[1].size(), 189u);

    const PICKFILE& pf = p.pf;
    EXPECT_EQ(pf.PFNAME, "old");  // from the file's name, not the stored one
    EXPECT_EQ(pf.UNITS, "(ft)");
    EXPECT_FALSE(pf.LSAVED) << "the skipped records make the project differ from its file";
    EXPECT_EQ(pf.NBH, 0);
    ASSERT_EQ(pf.SHOTS.size(), 2u);
    const SHOTTIMES& s1 = pf.SHOTS[0];
    EXPECT_EQ(s1.NGEO, 3);
    EXPECT_EQ(s1.SHOTX, 12.0f);
    EXPECT_EQ(s1.DELAY, tv::kNoDelay);  // layout 1: no delay known
    EXPECT_EQ(s1.SHOTELEV, 0.0f);      // behind the short record: the presets
    EXPECT_FALSE(s1.LSHOTMASK);
    EXPECT_EQ(s1.XLIM1, tv::kNoPlan);
    EXPECT_TRUE(s1.LPICKED);
    EXPECT_EQ(s1.GEOMIN, 5.0f);  // from OFFSETS
    EXPECT_EQ(s1.GEOMAX, 20.0f);
    EXPECT_EQ(s1.GEOLOC, s1.GEOLOCE);  // the easting and northing as positions
    EXPECT_EQ(s1.GEOLOCY, s1.GEOLOCN);
    // Each shot's arrays hold its own geophones, not the spread's five.
    EXPECT_EQ(s1.GEOLOCE, (std::vector<float>{500, 505, 510}));
    EXPECT_TRUE(s1.LMASK[1]);
    const SHOTTIMES& s2 = pf.SHOTS[1];
    EXPECT_EQ(s2.DELAY, kDelay);
    EXPECT_EQ(s2.NGEOARRAYS, 12);
    EXPECT_EQ(s2.GEOLOCE.size(), 2u);
    EXPECT_EQ(pf.RECIP.storage(), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(pf.XYVALUES.storage(), std::vector<float>(4, 0.0f));
    EXPECT_TRUE(pf.CALCFLAG[0] && pf.CALCFLAG[1]);

    const LAYERMODEL& m = p.model;
    EXPECT_EQ(m.VBKG, 450.0f);
    EXPECT_EQ(m.NBOD, 2);
    EXPECT_EQ(m.VVRT.size(), 27u);
    EXPECT_EQ(m.LVVFIX.size(), 27u);
    EXPECT_EQ(m.XVRT.size(), 18u);
    ASSERT_EQ(m.LVFIX.size(), 3u);
    EXPECT_TRUE(m.LVFIX[0] && m.LVFIX[1] && m.LVFIX[2]);  // every velocity free
    EXPECT_EQ(m.IPOINT[4], 5);                            // no locks
    EXPECT_EQ(m.NFAULTS, 3);
    EXPECT_EQ(m.MAXFAULTS, 7);
    EXPECT_EQ(m.XTOPO, (std::vector<float>{0, 50, 1e11f, 1e11f, -1e11f, -1e11f}));
    EXPECT_EQ(m.ZTOPO, (std::vector<float>{10, 12, 12, -1e11f, -1e11f, 10}));
    EXPECT_FALSE(m.map_coordinates);

    EXPECT_TRUE(p.section.LPRESENT);
    EXPECT_EQ(p.section.NR, 1);
    EXPECT_EQ(p.section.NP, 3);
    EXPECT_EQ(p.section.DDVEL.size(), 6u);
    EXPECT_EQ(p.section.DDTD.size(), 3u);
    // The velocity axis was fitted to the section (no TVAXES record): 0..6000,
    // growing downwards.
    EXPECT_EQ(p.tvaxes.YSTEP, -2000.0f);
    EXPECT_EQ(p.tvaxes.YSTART + static_cast<float>(p.tvaxes.NY) * p.tvaxes.YSTEP, 0.0f);
    // The averaged section: its header and zero-filled arrays, never present.
    EXPECT_FALSE(p.averaged.LPRESENT);
    EXPECT_EQ(p.averaged.NP, 4);
    EXPECT_EQ(p.averaged.DDVEL.storage(), std::vector<float>(12, 0.0f));
    EXPECT_TRUE(p.results.LTDVALID);
    EXPECT_EQ(p.results.NVFLAT, (std::vector<int>{4, 5}));
    EXPECT_EQ(p.results.VELFLAT.rows(), 2);
    EXPECT_EQ(p.results.VELFLAT.cols(), 2);
    EXPECT_EQ(p.labels.NLABELS, 2);
    EXPECT_EQ(p.labels.CMODL[1], std::string(50, 'L'));
    EXPECT_EQ(p.grid.NXGRM, 0);  // the grid belonged to the project before
}

TEST(ProjectFile, SignatureAndEndAloneChangeAlmostNothing) {
    const std::string path = tv::test::temp_dir() + "/bare.TVL";
    FileBuilder().end().write(path);
    OwnedProject p = full_project(2, 4);
    p.model.NTOPO = 0;  // no topography: built from the geophones
    const OwnedProject before = p;
    Recorded rec;
    ASSERT_EQ(tv::read_project(path, p.records(), rec.sink()), 0);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_TRUE(p.pf.LSAVED);
    EXPECT_EQ(p.pf.PFNAME, "line");
    EXPECT_EQ(tv::last_project_name(), "line");
    EXPECT_GT(p.model.NTOPO, 0);
    OwnedProject expected = before;
    expected.pf.LSAVED = true;
    expected.model.NTOPO = p.model.NTOPO;
    expected.model.XTOPO = p.model.XTOPO;
    expected.model.ZTOPO = p.model.ZTOPO;
    expected.model.XEAST = p.model.XEAST;
    expected.model.YNORTH = p.model.YNORTH;
    expected.model.map_coordinates = false;
    EXPECT_TRUE(ProjectsEqual(p, expected));
}

TEST(ProjectFile, ASpreadHeaderStartsTheProjectAfresh) {
    // Neither bodies nor faults nor a background velocity in the file: the
    // faults and the velocity of the project before do not stay.
    const std::string path = tv::test::temp_dir() + "/spread.TVL";
    FileBuilder f;
    f.head("MAINHEAD", 1, 0, 120).raw(tv::test::mainhead_image(0, 0));
    f.head("MAINHEAD", 1, 0, 120).raw(tv::test::mainhead_image(1, 2));
    f.end();
    f.write(path);
    OwnedProject p = full_project(2, 4);
    Recorded rec;
    ASSERT_EQ(tv::read_project(path, p.records(), rec.sink()), 0);
    EXPECT_EQ(p.pf.NSHOTS, 1);
    EXPECT_EQ(p.pf.SHOTS.size(), 1u);
    EXPECT_EQ(p.model.NBOD, 0);
    EXPECT_EQ(p.model.NFAULTS, 0);
    EXPECT_EQ(p.model.VBKG, 0.0f);
    EXPECT_EQ(p.grid.NXGRM, 0);
    EXPECT_FALSE(p.section.LPRESENT);
    EXPECT_TRUE(p.section.DDVEL.empty());
    EXPECT_FALSE(p.results.LTDVALID);
    EXPECT_EQ(p.labels.NLABELS, 0);
    EXPECT_EQ(p.pf.NBH, 0);

    // A shorter header fills the header up to its end; the units stay "(m)"
    // when it ends before them.
    struct Case {
        int bytes;
        const char* units;
        float endnorth;
    };
    for (const Case c : {Case{88, "(m)", 42.0f}, Case{100, "(ft)", 42.0f}, Case{120, "(ft)", 0.0f}}) {
        FileBuilder g;
        g.head("MAINHEAD", 1, 0, c.bytes).raw(tv::test::mainhead_image(1, 2).substr(0, c.bytes));
        g.end().write(path);
        OwnedProject q = full_project(2, 4);
        q.pf.ENDNORTH = 42.0f;
        ASSERT_EQ(tv::read_project(path, q.records(), rec.sink()), 0) << c.bytes;
        EXPECT_EQ(q.pf.UNITS, c.units) << c.bytes;
        EXPECT_EQ(q.pf.ENDNORTH, c.endnorth) << c.bytes;
        EXPECT_EQ(q.pf.NSHOTS, 1) << c.bytes;
    }
}
