// The Create Spread and Append import without windows: the passes over real
// and made files, the shots handed over, what a failed, missing or cancelled
// file leaves, the SEG-Y record choice in both passes, and a spread left as
// it was when nothing could be imported.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "formats/create_spread.h"
#include "formats/import.h"
#include "shotwindow/picker_records.h"
#include "storage/records/topography.h"
#include "storage/trace_file.h"
#include "tests/common/testdata.h"
#include "tests/formats/import_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace {

using namespace tv::test;
namespace fs = std::filesystem;

// Records what the passes report; cancels at the poll numbers given.
class RecordingMonitor : public tv::ImportMonitor {
  public:
    std::vector<std::string> texts;
    std::vector<int> highs;
    std::vector<int> values;
    int opened = 0, closed = 0, polls = 0;
    int cancel_at = 0;  // 0 never
    void open() override { ++opened; }
    void close() override { ++closed; }
    void pass(std::string_view text, int high) override {
        texts.emplace_back(text);
        highs.push_back(high);
    }
    void progress(int value) override { values.push_back(value); }
    bool cancel_requested() override { return ++polls == cancel_at; }
};

std::string field_file(int k) {
    return testdata_path("field_example_01/data/200" + std::to_string(k) + ".dat");
}

class CreateSpread : public ::testing::Test {
  protected:
    std::string dir;
    BoxRecorder boxes;
    RecordingMonitor monitor;
    PICKFILE pf;
    LAYERMODEL model;
    std::vector<std::string> record_questions;
    std::deque<int> record_answers;

    void SetUp() override {
        tv::testing::start();
        tv::reset_import_hooks();
        tv::reset_import_state();
        tv::reset_segy_reader_state();
        tv::reset_segy_dialogs();
        dir = temp_dir();
        tv::ImportHooks hooks;
        hooks.pick_record = [](SHOTREC& sr, tv::RecordPicking& told) { return tv::import_pick_traces(sr, &told); };
        tv::set_import_hooks(hooks);
        tv::SegyDialogs d;
        d.integer = [this](std::string_view prompt, int& value) {
            record_questions.emplace_back(prompt);
            if (!record_answers.empty()) {
                value = record_answers.front();
                record_answers.pop_front();
            }
            return 0;
        };
        tv::set_segy_dialogs(d);
        boxes.arm(20);
    }
    void TearDown() override {
        tv::reset_import_hooks();
        tv::reset_segy_dialogs();
        tv::reset_segy_reader_state();
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    int run(bool create, int choice, const std::vector<std::string>& files) {
        return tv::run_import(pf, model, create, choice, "(m)", files, &monitor);
    }

    // An old spread of two shots, with a topography, to see what is kept.
    void old_spread() {
        pf.PFNAME = "old line";
        pf.UNITS = "(ft)";
        pf.NSHOTS = 2;
        pf.NGEOMAX = 30;
        pf.LSAVED = true;
        int status = 0;
        ALLOCPF(pf, 2, status);
        for (SHOTTIMES& s : pf.SHOTS) {
            ALLOCSH(s, 3, status);
            s.NGEO = 3;
            s.SHOTX = 7.0f;
            s.OFFSETS = {1.0f, 2.0f, 3.0f};
        }
        MAKETOPO(pf, model, true, status);
    }
};

TEST_F(CreateSpread, FieldSurveyGivesFivePickedShots) {
    TV_REQUIRE_TESTDATA();
    std::vector<std::string> files;
    for (int k = 1; k <= 5; ++k) files.push_back(field_file(k));
    ASSERT_EQ(run(true, 1, files), 0);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();

    ASSERT_EQ(pf.NSHOTS, 5);
    ASSERT_EQ(pf.SHOTS.size(), 5u);
    ASSERT_EQ(pf.CALCFLAG.size(), 5u);
    EXPECT_EQ(pf.NGEOMAX, 24);
    EXPECT_EQ(pf.PFNAME, "new *");
    EXPECT_EQ(pf.UNITS, "(m)");
    EXPECT_FALSE(pf.LSAVED);
    const float shotx[] = {-20.0f, -4.0f, 46.0f, 96.0f, 112.0f};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s + 1);
        const SHOTTIMES& shot = pf.SHOTS[s];
        // The same file read alone and picked gives the times bit for bit.
        SHOTREC alone;
        int record = 0, status = 0;
        IMPORT(alone, files[s], record, status, false, false, false);
        ASSERT_EQ(status, 0);
        const bool from_file = tv::import_pick_traces(alone);
        ASSERT_EQ(shot.NGEO, 24);
        EXPECT_EQ(shot.SHOTX, shotx[s]);
        EXPECT_EQ(shot.SHOTY, 0.0f);
        EXPECT_EQ(shot.SHOTYREC, 0.0f);
        EXPECT_EQ(shot.IFILEKIND, tv::TraceFileKind::seg2);
        EXPECT_EQ(shot.IMPCHOICE, 1);
        EXPECT_EQ(shot.SRFILE, files[s]);
        EXPECT_EQ(shot.LPICKED, from_file);
        EXPECT_FALSE(shot.LSHOTMASK);
        EXPECT_EQ(shot.SHOTNO, alone.ISHOT);
        EXPECT_FALSE(pf.CALCFLAG[s]);
        for (int g = 0; g < 24; ++g) {
            EXPECT_EQ(shot.OFFSETS[g], 4.0f * g);
            EXPECT_EQ(shot.MapLoc[g], g + 1);
            EXPECT_EQ(shot.ILAYER[g], 0);
            EXPECT_FALSE(shot.LMASK[g]);
            const float product = static_cast<float>(alone.IBPICK[g]) * alone.DT;
            EXPECT_EQ(shot.TRTIMES[g], product + alone.DELAY) << g;
        }
    }
    // The topography built from the spread.
    LAYERMODEL expected;
    int status = 0;
    MAKETOPO(pf, expected, true, status);
    EXPECT_EQ(model.NTOPO, expected.NTOPO);
    EXPECT_EQ(model.XTOPO, expected.XTOPO);
    EXPECT_EQ(model.ZTOPO, expected.ZTOPO);

    // Dialog 137's passes and bar.
    EXPECT_EQ(monitor.opened, 1);
    EXPECT_EQ(monitor.closed, 1);
    ASSERT_EQ(monitor.texts.size(), 2u);
    EXPECT_EQ(monitor.texts[0], tv::kCountingFiles);
    EXPECT_EQ(monitor.texts[1], tv::kImportingFiles);
    EXPECT_EQ(monitor.highs, (std::vector<int>{5, 5}));
    EXPECT_EQ(monitor.values, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));
}

TEST_F(CreateSpread, BadFilesAreLeftOutWithOneMessageEach) {
    TV_REQUIRE_TESTDATA();
    // A truncated copy of the second shot and a SEG-Y file that holds no
    // traces.
    std::ifstream in(field_file(2), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = path("2002.dat");
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const std::string gather = testdata_path("segy/text.sgy");

    struct Case {
        std::vector<std::string> files;
        std::string bad;
        int shots;
    };
    const Case cases[] = {
        {{field_file(1), cut, field_file(3), field_file(4), field_file(5)}, cut, 4},
        {{gather, field_file(1), field_file(3)}, gather, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        pf = PICKFILE{};
        boxes.texts.clear();
        boxes.arm(5);
        ASSERT_EQ(run(true, 1, c.files), 0);
        // The reader's messages of one read, then the list of the files left out.
        ASSERT_GE(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts.back(), std::string(tv::kFilesNotImported) + "\n" + c.bad);
        for (std::size_t i = 0; i + 1 < boxes.texts.size(); ++i)
            for (std::size_t j = i + 1; j + 1 < boxes.texts.size(); ++j)
                EXPECT_NE(boxes.texts[i], boxes.texts[j]) << "shown twice";
        ASSERT_EQ(pf.NSHOTS, c.shots);
        ASSERT_EQ(static_cast<int>(pf.SHOTS.size()), c.shots);
        for (const SHOTTIMES& shot : pf.SHOTS) {
            EXPECT_NE(shot.SRFILE, c.bad);
            EXPECT_EQ(shot.NGEO, 24);
            EXPECT_TRUE(tv::shot_has_arrays(shot));
        }
    }
}

TEST_F(CreateSpread, NothingImportedLeavesTheSpreadAsItWas) {
    old_spread();
    const PICKFILE pf_before = pf;
    const std::vector<float> topo_before = model.XTOPO;
    const std::string junk = path("junk.dat");
    std::ofstream(junk, std::ios::binary) << std::string(400, 'x');
    const std::string junk2 = path("junk2.dat");
    std::ofstream(junk2, std::ios::binary) << std::string(400, 'y');

    struct Case {
        bool create;
        std::vector<std::string> files;
        std::vector<std::string> messages;
        std::string summary;  // the last box, when the messages are not all given
    };
    const std::string missing = path("gone.dat");
    const std::string folder = path("shots.dat");
    fs::create_directories(folder);
    const std::string is_folder = "\"" + folder + "\" is a folder, not a shot file";
    const std::string nothing = "\n\n" + std::string(tv::kNoShotImported);
    const std::string left_out = std::string(tv::kFilesNotImported) + "\n";
    const Case cases[] = {
        // One existing file is too few for Create.
        {true, {junk}, {std::string(tv::kTooFewFiles)}, ""},
        {true, {junk, missing}, {std::string(tv::kFileNotFoundCount) + missing + "\n\n" +
                                     std::string(tv::kFolderAdvice),
                                 std::string(tv::kTooFewFiles)}, ""},
        // Files that no reader takes: each reader's message, then one summary.
        {true, {junk, junk2}, {}, left_out + junk + "\n" + junk2 + nothing},
        {false, {junk}, {}, left_out + junk + nothing},
        // A file gone missing before the reading pass reaches it.
        // A missing file among the first counted aborts the reading pass.
        {true,
         {missing, junk, junk2},
         {std::string(tv::kFileNotFoundCount) + missing + "\n\n" + std::string(tv::kFolderAdvice),
          std::string(tv::kFileNotFoundRead) + missing + "\".\n" + std::string(tv::kImportAborted),
          std::string(tv::kNoFilesAvailable)}, ""},
        // A folder among the files is told as one in both passes, never as
        // a file not found.
        {true, {junk, folder}, {is_folder, std::string(tv::kTooFewFiles)}, ""},
        {true,
         {folder, junk, junk2},
         {is_folder, is_folder + ".\n" + std::string(tv::kImportAborted), std::string(tv::kNoFilesAvailable)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        boxes.texts.clear();
        boxes.arm(8);
        EXPECT_EQ(run(c.create, 1, c.files), -1);
        if (!c.messages.empty()) {
            EXPECT_EQ(boxes.texts, c.messages);
        } else {
            // One box a file (its reader's), and the summary.
            ASSERT_EQ(boxes.texts.size(), c.files.size() + 1);
            EXPECT_EQ(boxes.texts.back(), c.summary);
        }
        EXPECT_EQ(pf.NSHOTS, 2);
        EXPECT_EQ(pf.PFNAME, "old line");
        EXPECT_EQ(pf.UNITS, "(ft)");
        EXPECT_EQ(pf.NGEOMAX, 30);
        EXPECT_TRUE(pf.LSAVED);
        ASSERT_EQ(pf.SHOTS.size(), 2u);
        EXPECT_EQ(pf.SHOTS[1].OFFSETS, pf_before.SHOTS[1].OFFSETS);
        EXPECT_EQ(model.XTOPO, topo_before);
    }
}

TEST_F(CreateSpread, ReadingPassAbortsOnAFileThatVanished) {
    // Counted, then gone before the reading pass: the Part's two messages.
    write_seg2(import_record(3, 40, 0.5f, 0.0f, 1.0f), path("a.sg2"));
    const std::string gone = path("b.sg2");
    write_seg2(import_record(3, 40, 0.5f, 0.0f, 1.0f), gone);
    class Vanishing : public RecordingMonitor {
      public:
        std::string file;
        void open() override {
            RecordingMonitor::open();
            fs::remove(file);
        }
    } vanishing;
    vanishing.file = gone;
    EXPECT_EQ(tv::run_import(pf, model, true, 1, "(m)", {gone, path("a.sg2")}, &vanishing), -1);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], std::string(tv::kFileNotFoundRead) + gone + "\"." + "\n" +
                                  std::string(tv::kImportAborted));
    EXPECT_EQ(boxes.texts[1], tv::kNoFilesAvailable);
    EXPECT_EQ(vanishing.closed, 1);
    EXPECT_EQ(pf.NSHOTS, 0);
}

TEST_F(CreateSpread, CancelAfterTheFirstFileImportsThatFileAlone) {
    std::vector<std::string> files;
    for (int k = 1; k <= 5; ++k) {
        SHOTREC sr = import_record(6, 60, 0.5f, 0.0f, 2.0f);
        place_shot(sr, static_cast<float>(10 * k));
        files.push_back(path("s" + std::to_string(k) + ".sg2"));
        write_seg2(sr, files.back());
    }
    monitor.cancel_at = 1;
    ASSERT_EQ(run(true, 1, files), 0);
    ASSERT_EQ(pf.NSHOTS, 1);
    EXPECT_EQ(pf.SHOTS[0].SHOTX, 10.0f);
    EXPECT_EQ(monitor.highs, (std::vector<int>{5, 1}));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CreateSpread, AppendAddsShotsBehindTheOldOnes) {
    old_spread();
    SHOTREC sr = import_record(40, 60, 0.5f, 0.0f, 2.0f);
    place_shot(sr, 55.0f);
    write_seg2(sr, path("more.sg2"));
    ASSERT_EQ(run(false, 1, {path("more.sg2")}), 0);
    ASSERT_EQ(pf.NSHOTS, 3);
    ASSERT_EQ(pf.SHOTS.size(), 3u);
    ASSERT_EQ(pf.CALCFLAG.size(), 3u);
    EXPECT_EQ(pf.PFNAME, "old line");
    EXPECT_EQ(pf.NGEOMAX, 40);
    EXPECT_FALSE(pf.LSAVED);
    EXPECT_EQ(pf.SHOTS[0].SHOTX, 7.0f);
    EXPECT_EQ(pf.SHOTS[1].OFFSETS, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(pf.SHOTS[2].SHOTX, 55.0f);
    EXPECT_EQ(pf.SHOTS[2].NGEO, 40);
    EXPECT_EQ(pf.SHOTS[2].IFILEKIND, tv::TraceFileKind::seg2);
}

// The record question is asked once, its answer standing for both passes.
TEST_F(CreateSpread, MultiRecordSegyAsksOnceAndSegyFilesReadRecordOne) {
    // Three records of four traces, told apart by their shot positions.
    const std::string file = path("three.sgy");
    for (int r = 1; r <= 3; ++r) {
        SHOTREC sr = import_record(4, 50, 1.0f, 0.0f, 5.0f);
        place_shot(sr, 100.0f * r);
        int status = 0;
        SEGYOUT(sr, file, status,
                {.format = 5, .ebcdic = false, .big_endian = false, .new_file = r == 1,
                 .close_file = r == 3});
        ASSERT_EQ(status, 0);
    }
    write_segy(import_record(4, 50, 1.0f, 0.0f, 5.0f), path("other.sgy"));

    record_answers = {2};
    ASSERT_EQ(run(false, 1, {file}), 0);
    EXPECT_EQ(record_questions.size(), 1u);
    ASSERT_EQ(pf.NSHOTS, 1);
    EXPECT_EQ(pf.SHOTS[0].SHOTX, 200.0f);
    EXPECT_EQ(pf.SHOTS[0].IRECORD, 2);
    EXPECT_EQ(pf.SHOTS[0].IFILEKIND, tv::TraceFileKind::segy);
    EXPECT_EQ(pf.SHOTS[0].NGEO, 4);

    // An earlier import that chose record 3 does not decide what the SEG-Y
    // files choice reads.
    record_questions.clear();
    record_answers = {3};
    ASSERT_EQ(run(false, 1, {file}), 0);
    EXPECT_EQ(pf.SHOTS[1].SHOTX, 300.0f);
    record_questions.clear();
    ASSERT_EQ(run(true, 6, {file, path("other.sgy")}), 0);
    EXPECT_TRUE(record_questions.empty());
    ASSERT_EQ(pf.NSHOTS, 2);
    EXPECT_EQ(pf.SHOTS[0].SHOTX, 0.0f);  // SEG-Y files: no trace headers, so no shot position
    EXPECT_EQ(pf.SHOTS[0].IMPCHOICE, 6);
    EXPECT_EQ(pf.SHOTS[0].IFILEKIND, tv::TraceFileKind::segy);
    EXPECT_EQ(pf.SHOTS[0].NGEO, 4);
}

TEST_F(CreateSpread, BinaryTraceFilesWithoutAnIntervalAreAskedForIt) {
    std::vector<std::string> files;
    for (int k = 1; k <= 2; ++k) {
        SHOTREC sr = import_record(5, 40, 0.0f, 0.0f, 3.0f);
        sr.SHOTX = static_cast<float>(k);
        sr.SRNAME = "rec";
        AXISREC axes{};
        TRPARMS parms{};
        std::string name = path("t" + std::to_string(k) + ".SDV");
        int status = 0;
        BIOSNDRV(sr, axes, parms, "SAVE", name, status);
        ASSERT_EQ(status, 0);
        files.push_back(name);
    }
    std::vector<float> offered;
    tv::ImportHooks hooks;
    hooks.real_number = [&](std::string_view, float& value) {
        offered.push_back(value);
        value = offered.size() == 1 ? -1.0f : 0.5f;
        return 0;
    };
    tv::set_import_hooks(hooks);
    ASSERT_EQ(run(true, 2, files), 0);
    ASSERT_EQ(pf.NSHOTS, 2);
    for (const SHOTTIMES& shot : pf.SHOTS) {
        EXPECT_EQ(shot.IFILEKIND, tv::TraceFileKind::sdv);
        EXPECT_EQ(shot.IMPCHOICE, 2);
        ASSERT_EQ(shot.NGEO, 5);
        for (int g = 0; g < 5; ++g) EXPECT_GT(shot.TRTIMES[g], 0.0f);
    }
    // -1 refused, then 0.5 taken and offered again for every later read.
    ASSERT_GE(offered.size(), 3u);
    EXPECT_EQ(offered[0], 0.0f);
    EXPECT_EQ(offered[1], 0.0f);
    EXPECT_EQ(offered[2], 0.5f);
}

TEST_F(CreateSpread, AnAllocationFailureLeavesTheOldSpreadAsItWas) {
    SHOTREC sr = import_record(3, 12, 0.5f, 0.0f, 2.0f);
    place_shot(sr, 9.0f);
    write_seg2(sr, path("one.sg2"));
    old_spread();
    const PICKFILE before = pf;
    const LAYERMODEL model_before = model;
    // Each allocation of the run in turn fails: the import either completes
    // or leaves the spread, its name, its flag and the topography unchanged.
    int refused = 0, alloc_message = 0;
    const std::vector<std::string> files{path("one.sg2")};
    for (int k = 1; k <= 5000; ++k) {
        SCOPED_TRACE(k);
        pf = before;
        model = model_before;
        boxes.texts.clear();
        boxes.arm(4);
        int status = 0;
        bool fired = false;
        {
            // The import's own allocations: its traces hold no break, so it
            // ends with a message box, and Qt survives no failure of its own.
            tv::test::FailAllocation fail(k, 64, tv::test::Allocations::outside_qt);
            status = tv::run_import(pf, model, false, 1, "(m)", files, nullptr);
            fired = fail.fired();
        }
        if (!fired) {
            EXPECT_EQ(status, 0);
            break;
        }
        if (status == 0) {
            EXPECT_EQ(pf.NSHOTS, 3);
            continue;
        }
        ++refused;
        for (const std::string& t : boxes.texts) alloc_message += t == tv::kImportAllocFailed;
        EXPECT_EQ(pf.NSHOTS, 2);
        ASSERT_EQ(pf.SHOTS.size(), 2u);
        EXPECT_EQ(pf.SHOTS[1].OFFSETS, before.SHOTS[1].OFFSETS);
        EXPECT_EQ(pf.CALCFLAG.size(), 2u);
        EXPECT_EQ(pf.PFNAME, before.PFNAME);
        EXPECT_EQ(pf.NGEOMAX, before.NGEOMAX);
        EXPECT_TRUE(pf.LSAVED);
        EXPECT_EQ(model.XTOPO, model_before.XTOPO);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(alloc_message, 0);  // the enlargement of the spread among them
}

// A file is read once where its second read would only repeat the first:
// the import pass makes its shot from the reading pass's record. A SEG-Y
// file (whose reader may ask for its record in each read) and a file whose
// read asked for its sample interval are read again, as the passes always
// did. Seen by rewriting the first file between the passes.
// Every file read well is read once, whatever it asked: its shot is made
// from the reading pass's record, so a file that changes between the passes
// gives the shot as it first was.
TEST_F(CreateSpread, AFileReadWellIsReadOnce) {
    enum class Kind { Seg2, Segy, Sdv, SdvAsked };
    struct Case {
        const char* what;
        Kind kind;
        int choice;
    };
    const Case cases[] = {
        {"SEG-2", Kind::Seg2, 1},
        {"SEG-Y", Kind::Segy, 1},
        {"SEG-Y files", Kind::Segy, 6},
        {"binary trace file", Kind::Sdv, 2},
        {"binary trace file without an interval", Kind::SdvAsked, 2},
    };
    // Rewrites the first file when the import pass begins.
    class Rewriting : public tv::ImportMonitor {
      public:
        std::function<void()> rewrite;
        void open() override {}
        void close() override {}
        void pass(std::string_view text, int) override {
            if (text == tv::kImportingFiles) rewrite();
        }
        void progress(int) override {}
        bool cancel_requested() override { return false; }
    };
    tv::ImportHooks hooks;
    hooks.real_number = [](std::string_view, float& value) {
        value = 0.5f;
        return 0;
    };
    tv::set_import_hooks(hooks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto write = [&c](float x, const std::string& name) {
            SHOTREC sr = import_record(4, 60, c.kind == Kind::SdvAsked ? 0.0f : 0.5f, 0.0f, 2.0f);
            sr.SRNAME = "rec";  // (an unnamed record is saved through the file dialog)
            place_shot(sr, x);
            if (c.kind == Kind::Seg2) {
                write_seg2(sr, name);
            } else if (c.kind == Kind::Segy) {
                write_segy(sr, name);
            } else {
                AXISREC axes{};
                TRPARMS parms{};
                std::string file = name;
                int status = 0;
                BIOSNDRV(sr, axes, parms, "SAVE", file, status);
                ASSERT_EQ(status, 0);
            }
        };
        const char* ext = c.kind == Kind::Seg2 ? ".sg2" : c.kind == Kind::Segy ? ".sgy" : ".SDV";
        const std::vector<std::string> files = {path(std::string("a") + ext), path(std::string("b") + ext)};
        write(10.0f, files[0]);
        write(20.0f, files[1]);
        Rewriting rewriting;
        rewriting.rewrite = [&] { write(77.0f, files[0]); };
        pf = PICKFILE{};
        ASSERT_EQ(tv::run_import(pf, model, true, c.choice, "(m)", files, &rewriting), 0);
        ASSERT_EQ(pf.NSHOTS, 2);
        // SEG-Y files carry no shot position without their trace headers.
        const float first = c.choice == 6 ? 0.0f : 10.0f;
        EXPECT_EQ(pf.SHOTS[0].SHOTX, first);
        EXPECT_EQ(pf.SHOTS[0].NGEO, 4);
        EXPECT_EQ(pf.SHOTS[1].NGEO, 4);
    }
}

// The summary names the shots with traces on which the automatic picking
// found no break, with the traces when they are few, and tells apart those
// given the fallback pick, those given the record's last sample (it ends
// sooner) and those of a record that ends before its shot, which get none.
// Append numbers the new shots after the old ones, and the lines stop at 20.
TEST_F(CreateSpread, TheSummaryNamesTheShotsWithoutABreak) {
    // 12 traces of 60 samples at 0.5 ms with a step at sample 20 + j;
    // `dead` traces hold only zeros.
    const auto write = [this](const std::string& name, std::vector<int> dead, float delay) {
        SHOTREC sr = import_record(12, 60, 0.5f, 0.0f, 2.0f);
        sr.DELAY = delay;
        for (int j : dead) {
            for (int k = 1; k <= sr.NSAMP; ++k) sr.TRACES(k, j) = 0.0f;
            sr.TRACEMAX[static_cast<std::size_t>(j - 1)] = 0.0f;
        }
        write_seg2(sr, path(name));
        return path(name);
    };
    const std::vector<std::string> files = {
        write("f1.sg2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.0f),
        write("f2.sg2", {2, 5}, 0.0f),
        write("f3.sg2", {}, -1000.0f),  // ends 970 ms before its shot
        write("f4.sg2", {}, 0.0f),
        write("f5.sg2", {}, -29.0f),  // its last sample 1 ms after the shot
    };
    boxes.arm(5);
    ASSERT_EQ(run(true, 1, files), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              std::string(tv::kNoBreakLead) + "24 traces" + std::string(tv::kNoBreakShots) + "3 shots" +
                  std::string(tv::kNoBreakFallback) + std::string(tv::kNoBreakAtLastLead) + "12 traces" +
                  std::string(tv::kNoBreakAtLastSample) +
                  "\nshot 1 (f1.sg2): 10 traces\nshot 2 (f2.sg2): traces 2, 5\nshot 5 (f5.sg2): 12 traces\n\n" +
                  std::string(tv::kNoPickLead) + "12 traces" + std::string(tv::kNoBreakShots) + "1 shot: " +
                  tv::kRecordEndsBeforeShot + ".\nshot 3 (f3.sg2): 12 traces");
    ASSERT_EQ(pf.NSHOTS, 5);
    EXPECT_EQ(pf.SHOTS[0].TRTIMES[0], 2.5f);  // the fifth sample
    EXPECT_EQ(pf.SHOTS[1].NGEO, 12);
    EXPECT_EQ(pf.SHOTS[2].NGEO, 0);  // the shot is kept, without a geophone
    EXPECT_EQ(pf.SHOTS[2].SRFILE, files[2]);
    ASSERT_EQ(pf.SHOTS[4].NGEO, 12);
    for (int g = 0; g < 12; ++g) EXPECT_NEAR(pf.SHOTS[4].TRTIMES[g], 1.0f, 1.0e-4f) << g;  // sample 60
    for (const SHOTTIMES& shot : pf.SHOTS)
        for (int g = 0; g < shot.NGEO; ++g) EXPECT_GE(shot.TRTIMES[g], 0.0f);

    // Append: the new shots numbered from 6, at most 20 lines.
    std::vector<std::string> more;
    std::string lines;
    for (int k = 1; k <= 22; ++k) {
        const std::string name = "g" + std::to_string(k) + ".sg2";
        more.push_back(write(name, {1}, 0.0f));
        if (k <= 20) lines += "\nshot " + std::to_string(5 + k) + " (" + name + "): trace 1";
    }
    boxes.texts.clear();
    boxes.arm(5);
    ASSERT_EQ(run(false, 1, more), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(tv::kNoBreakLead) + "22 traces" + std::string(tv::kNoBreakShots) +
                                  "22 shots" + std::string(tv::kNoBreakFallback) + lines + "\n" +
                                  std::string(tv::kMoreShotsLead) + "2 more shots");
    EXPECT_EQ(pf.NSHOTS, 27);
    tv::testing::drop_responders();
}

TEST(CreateSpreadChoices, GreyedChoicesAndFileDialogTexts) {
    tv::reset_import_hooks();
    EXPECT_EQ(tv::unavailable_import_choices(true), (std::vector<int>{3, 4}));
    EXPECT_EQ(tv::unavailable_import_choices(false), (std::vector<int>{3, 4, 5}));
    tv::ImportHooks hooks;
    hooks.read_mavrel = [](PICKFILE&, LAYERMODEL&) { return 0; };
    tv::set_import_hooks(hooks);
    EXPECT_EQ(tv::unavailable_import_choices(true), (std::vector<int>{4}));
    EXPECT_EQ(tv::unavailable_import_choices(false), (std::vector<int>{3, 4, 5}));
    tv::reset_import_hooks();
    EXPECT_EQ(tv::import_filter(6), "SEG-Y Trace Data Files|*SGY|All Files|*.*|");
    EXPECT_EQ(tv::import_title(6), "SEG-Y Trace Data Files to be imported");
    EXPECT_EQ(tv::import_filter(2), "Sondravel Trace Data Files|*.SDV|");
    EXPECT_EQ(tv::import_title(2), "Seismic Trace Data Files to be imported");
    EXPECT_EQ(tv::import_title(1), "Seismic Trace Data Files to be imported");
}

}  // namespace
