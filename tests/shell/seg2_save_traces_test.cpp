// Save Traces and Export to SEG-2 of the recorders' SEG-2 files, through the
// menus: File > Create Spread of the real files, Edit > Pick Breaks, an edit
// in the shot window, then Export to SEG-2 (32-bit floats) and File > Save
// Traces. Every file and trace string of each file written is compared, by
// the tests' own SEG-2 decoder, with the recorder's file: those the edit did
// not change come back as they stood (keyword, value text, order, every NOTE
// line), the changed ones say what the window shows, and the samples are the
// record's, which for an edit that does not process them are the file's own
// values; Save Traces keeps the file's format codes, and the bytes outside
// the strings the edit changed are the file's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/trace_edit_dialogs.h"
#include "dialogs/trace_output_dialogs.h"
#include "formats/seg2.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/common/trace_file_readers.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/interpretation_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kFloat = 1169;
constexpr int kLsbFirst = 1174, kRemoveDelay = 1193;
constexpr const char* kFirstBreak = "FIRST_BREAK_(SECONDS)";

std::string keyword_of(const std::string& s) {
    return s.substr(0, s.find(' '));
}

// The strings of a list but those whose keyword is in `drop`.
std::vector<std::string> without(const std::vector<std::string>& strings, const std::vector<std::string>& drop) {
    std::vector<std::string> out;
    for (const std::string& s : strings)
        if (std::find(drop.begin(), drop.end(), keyword_of(s)) == drop.end()) out.push_back(s);
    return out;
}

// A recorder's file as shot 1, and the shot of the spread beside it.
struct RealFile {
    const char* name;
    const char* partner;  // shot 2 of the spread; the same file under another name when null
    const char* moved_to;  // the shot position typed in Edit > Shot Headers
};

class Seg2SaveTraces : public InterpretationTest {
public:
    void TearDown() override {
        set_dialog_idle_hook({});
        IREMOVEDELAY = 0;
        InterpretationTest::TearDown();
    }

    std::string original;  // the recorder's file as it was
    std::string shot_file;

    void create_spread(const RealFile& f) {
        data = work + "/data";
        std::filesystem::create_directories(data);
        const std::string from = testdata_path(f.name);
        shot_file = data + "/" + std::filesystem::path(from).filename().string();
        // Named to come after the shot's file, which becomes shot 1.
        const std::string second =
            data + "/z" + std::filesystem::path(f.partner ? f.partner : f.name).filename().string();
        std::filesystem::copy_file(from, shot_file);
        std::filesystem::copy_file(f.partner ? testdata_path(f.partner) : from, second);
        for (const std::string& p : {shot_file, second})
            std::filesystem::permissions(p, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        original = file_text(shot_file);
        t::answer_dialog(kImportFormatDialog, 1, [] {
            t::click_button(kImportFormatDialog, kImportFormatButtons[0]);
            t::click_button(kImportFormatDialog, kImportMetresButton);
        });
        t::answer_files({shot_file, second});
        choose(kCmdCreateSpread);
        t::drop_responders();
        ASSERT_EQ(pick_file.NSHOTS, 2);
    }

    void open_shot_1() {
        choose(kCmdPickBreaks);
        ASSERT_TRUE(window_open(shot_window()));
        ASSERT_EQ(current_shot, 1);
    }

    static void export_seg2(const std::string& path) {
        t::answer_file(path);
        if (file_exists(path)) t::answer_message_box(MB_RESULT_OK);
        t::answer_dialog(kSeg2OutputDialog, 1, [] {
            WDialogPutRadioButton(kFloat);
            WDialogPutRadioButton(kLsbFirst);
            WDIALOGPUTCHECKBOXL(kRemoveDelay, false);
        });
        ASSERT_TRUE(shot_command(kCmdExportSeg2));
        ASSERT_TRUE(settle());
        EXPECT_EQ(t::pending_responders(), 0);
    }

    // no_pick: the record holds no pick, and the question whether to save
    // it all the same, leaving its shot without geophones, is answered Yes.
    // project: the record holds values of the project the file holds
    // otherwise, and the question whether to write them is answered Yes.
    static void save_traces(bool no_pick, bool project) {
        t::answer_message_box(MB_RESULT_OK);  // replace the file
        if (project) answer_project_values(MB_RESULT_OK);
        if (no_pick) t::answer_message_box(MB_RESULT_OK);  // Yes
        ASSERT_TRUE(shot_command(kCmdSaveTraces));
        ASSERT_TRUE(settle());
        EXPECT_EQ(t::pending_responders(), 0);
    }
};

std::vector<RealFile> real_files() {
    std::vector<RealFile> files;
    static const std::string names[] = {"field_example_01/data/2001.dat", "field_example_01/data/2002.dat",
                                        "field_example_01/data/2003.dat", "field_example_01/data/2004.dat",
                                        "field_example_01/data/2005.dat"};
    for (int k = 0; k < 5; ++k)
        files.push_back({names[k].c_str(), names[(k + 1) % 5].c_str(), "-12.5"});
    files.push_back({"seg2/20180307_031245000.0.seg2", nullptr, "1001.5"});
    return files;
}

Seg2File decoded(const std::string& bytes) {
    Seg2File f;
    std::string error;
    EXPECT_TRUE(decode_seg2(bytes, f, error)) << error;
    return f;
}

// The table: every real SEG-2 file, every edit, both writers.
TEST_F(Seg2SaveTraces, EveryStringTheEditDidNotChangeComesBackAsItStood) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    struct Edit {
        const char* what;
        std::function<void(Seg2SaveTraces&, const RealFile&)> run;  // ends with the window on shot 1
        std::vector<std::string> changed;  // keywords written from the record
        bool samples_moved;                // the samples are no longer at their file places
        bool one_trace_too;                // makes sense on a record of one trace
    };
    const std::vector<Edit> edits = {
        {"nothing edited", [](Seg2SaveTraces& f, const RealFile&) { f.open_shot_1(); }, {}, false, true},
        {"a pick on trace 1",
         [](Seg2SaveTraces& f, const RealFile&) {
             f.open_shot_1();
             tv::shot_window.cursor.trace = 1;
             tv::shot_window.cursor.sample = 150;
             ASSERT_TRUE(key(' '));
             EXPECT_EQ(shot_record.IBPICK[0], 150);
         },
         {}, false, true},
        {"Edit > Shot Headers moving the shot",
         [](Seg2SaveTraces& f, const RealFile& file) {
             {
                 DialogScript script;
                 const std::string to = file.moved_to;
                 script.then(kShotHeaderWalkDialog, [to] {
                     EXPECT_TRUE(t::type_text(kShotHeaderWalkDialog, kShotInlineField, to));
                     EXPECT_TRUE(t::click_button(kShotHeaderWalkDialog, 1));
                 });
                 choose(kCmdShotHeaders);
             }
             f.open_shot_1();
             EXPECT_EQ(shot_record.SHOTX, std::stof(file.moved_to));
         },
         {"SOURCE_LOCATION"}, false, true},
        {"Remove Traces of trace 2",
         [](Seg2SaveTraces& f, const RealFile&) {
             f.open_shot_1();
             t::answer_dialog(kRemoveTracesDialog, 1, [] {
                 WDialogPutInteger(kRemoveFirstField, 2);
                 WDialogPutInteger(kRemoveLastField, 2);
                 WDialogPutInteger(kRemoveNumberField, 1);
                 WDialogPutInteger(kRemoveIncrementField, 1);
             });
             ASSERT_TRUE(shot_command(kCmdRemoveTraces));
             EXPECT_EQ(shot_record.SEG2TRACE[1], 3);
         },
         {}, false, false},
        {"Flip Shot",
         [](Seg2SaveTraces& f, const RealFile&) {
             f.open_shot_1();
             ASSERT_TRUE(shot_command(kCmdFlipShot));
         },
         {}, true, true},
        {"Edit > Shift Data",
         [](Seg2SaveTraces& f, const RealFile&) {
             f.open_shot_1();
             ASSERT_TRUE(shot_command(kCmdShiftData));
             EXPECT_EQ(shot_record.IBPICK[0], 0);
         },
         {}, true, true},
        {"another delay in the shot window's Shot Header",
         [](Seg2SaveTraces& f, const RealFile&) {
             f.open_shot_1();
             DialogScript script;
             script.then(kShotHeaderDialog, [] {
                 EXPECT_TRUE(t::type_text(kShotHeaderDialog, kDelayField, "4"));
                 EXPECT_TRUE(t::click_button(kShotHeaderDialog, 1));
             });
             ASSERT_TRUE(shot_command(kCmdShotHeader));
             EXPECT_EQ(shot_record.DELAY, 4.0f);
         },
         {"DELAY"}, false, true},
    };
    for (const RealFile& file : real_files()) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(::testing::Message() << file.name << ", " << e.what);
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(create_spread(file));
            const Seg2File was = decoded(original);
            if (!e.one_trace_too && was.traces.size() < 2) continue;
            ASSERT_NO_FATAL_FAILURE(e.run(*this, file));
            ASSERT_TRUE(window_open(shot_window()));
            const SHOTREC shown = shot_record;
            const std::string exported = work + "/export.sg2";
            ASSERT_NO_FATAL_FAILURE(export_seg2(exported));
            // The shot the main window's Edit > Shot Headers moved is the
            // spread's: written after the question.
            ASSERT_NO_FATAL_FAILURE(save_traces(std::none_of(shown.IBPICK.begin(), shown.IBPICK.end(),
                                                             [](int p) { return p > 0; }),
                                                !e.changed.empty() && e.changed[0] == "SOURCE_LOCATION"));

            std::vector<std::string> changed = e.changed;
            changed.push_back(kFirstBreak);  // the picks the record holds
            for (const std::string& written : {exported, shot_file}) {
                const bool saved = written == shot_file;
                SCOPED_TRACE(saved ? "Save Traces" : "Export to SEG-2");
                const std::string bytes = file_text(written);
                const Seg2File now = decoded(bytes);
                EXPECT_EQ(now.file_strings, was.file_strings);
                ASSERT_EQ(static_cast<int>(now.traces.size()), shown.NTRACE);
                for (int j = 1; j <= shown.NTRACE; ++j) {
                    SCOPED_TRACE(::testing::Message() << "trace " << j);
                    const std::size_t i = static_cast<std::size_t>(j - 1);
                    const int from = shown.SEG2TRACE[i];
                    ASSERT_GE(from, 1);
                    const Seg2DecodedTrace& a = was.traces[static_cast<std::size_t>(from - 1)];
                    const Seg2DecodedTrace& b = now.traces[i];
                    EXPECT_EQ(without(b.strings, changed), without(a.strings, changed));
                    // The strings written from the record say what it holds,
                    // in the place of the file's, a new one before its NOTE.
                    std::vector<double> v;
                    for (const std::string& k : e.changed) {
                        ASSERT_TRUE(b.numbers(k, v)) << k;
                        const auto at = std::find_if(b.strings.begin(), b.strings.end(),
                                                     [&](const std::string& s) { return keyword_of(s) == k; });
                        const auto place = std::find_if(a.strings.begin(), a.strings.end(),
                                                        [&](const std::string& s) { return keyword_of(s) == k; });
                        ASSERT_NE(place, a.strings.end());
                        EXPECT_EQ(at - b.strings.begin(), place - a.strings.begin()) << k;
                        if (k == "SOURCE_LOCATION") {
                            EXPECT_EQ(static_cast<float>(v[0]), shown.SHOTLOCX[i]);
                        }
                        if (k == "DELAY") {
                            EXPECT_NEAR(v[0] * 1000.0, shown.DELAY, 1.0e-4);
                        }
                    }
                    if (shown.IBPICK[i] > 0) {
                        ASSERT_TRUE(b.numbers(kFirstBreak, v));
                        EXPECT_NEAR(v[0] * 1000.0, shown.IBPICK[i] * shown.DT + shown.DELAY, 1.0e-4);
                        EXPECT_EQ(keyword_of(b.strings[b.strings.size() - 2]), kFirstBreak);
                        EXPECT_EQ(keyword_of(b.strings.back()), "NOTE");
                    } else {
                        EXPECT_TRUE(b.words(kFirstBreak).empty());
                    }
                    // The samples: the record's, and unless the edit moved
                    // them, the file's own values.
                    EXPECT_EQ(b.format, saved ? a.format : 4);
                    ASSERT_EQ(b.raw.size(), a.raw.size());
                    for (std::size_t k = 0; k < b.raw.size(); ++k) {
                        ASSERT_EQ(b.raw[k], shown.TRACES(static_cast<int>(k) + 1, j)) << "sample " << k + 1;
                        if (!e.samples_moved) {
                            ASSERT_EQ(b.raw[k], a.raw[k]) << "sample " << k + 1;
                        }
                    }
                    if (saved && !e.samples_moved) {
                        EXPECT_TRUE(bytes.substr(b.data_at, b.data_bytes) == original.substr(a.data_at, a.data_bytes))
                            << "the data block's bytes";
                    }
                }
                // Before the first trace: the descriptor block (but for the
                // trace count), the pointer block's room and the file strings
                // as they stood.
                if (saved) {
                    const std::size_t n = was.traces.size();
                    EXPECT_EQ(bytes.substr(0, 6), original.substr(0, 6));
                    EXPECT_EQ(bytes.substr(8, 24), original.substr(8, 24));
                    if (now.traces.size() == n) {
                        EXPECT_EQ(bytes.substr(6, 2), original.substr(6, 2));
                    }
                    EXPECT_EQ(now.pointer_bytes, was.pointer_bytes);
                    EXPECT_TRUE(bytes.substr(32 + 4 * n, was.traces[0].at - 32 - 4 * n) ==
                                original.substr(32 + 4 * n, was.traces[0].at - 32 - 4 * n))
                        << "the file strings' bytes";
                }
            }

            // Read back by the program: what the window showed.
            SHOTREC back;
            int record = 1, status = 0;
            IMPORT(back, shot_file, record, status, false, false, false);
            ASSERT_EQ(status, 0);
            ASSERT_EQ(back.NTRACE, shown.NTRACE);
            EXPECT_EQ(back.DELAY, shown.DELAY);
            for (int j = 1; j <= shown.NTRACE; ++j) {
                const std::size_t i = static_cast<std::size_t>(j - 1);
                EXPECT_EQ(back.IBPICK[i], shown.IBPICK[i]) << "trace " << j;
                EXPECT_EQ(back.SHOTLOCX[i], shown.SHOTLOCX[i]) << "trace " << j;
                EXPECT_EQ(back.GEOLOC[i], shown.GEOLOC[i]) << "trace " << j;
            }
            DEALLOCSR(back, status);
        }
    }
}

}  // namespace
}  // namespace tv::test
