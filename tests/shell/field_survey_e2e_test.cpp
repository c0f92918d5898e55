// The real survey interpreted end to end through the main window and the
// shot window, as a geophysicist works: File > Create Spread from the five
// SEG-2 shots (copied into the test's folder), the simple picker on every
// shot, its training on one shot picked by hand with the mouse and the
// picking again, the travel-time plot, Estimate Layer Assignments, Estimate
// Model, Invert Model, a GRM run through Make Composite Section, Print to
// PDF, every export read back by our own readers, Save As, Exit, and File >
// Open giving back every record. The picks are held against the hand picks
// of the survey; the figures go to the output and the test properties.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "dialogs/pick_training_dialogs.h"
#include "dialogs/print_tie_dialogs.h"
#include "formats/ascii_import.h"
#include "formats/flat_files.h"
#include "formats/import.h"
#include "library/missing.h"
#include "reports/mavrel.h"
#include "reports/xyz_results.h"
#include "resources/command_ids.h"
#include "shotwindow/pick_commands.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/training_command.h"
#include "tests/common/graphics_readers.h"
#include "tests/common/hand_picks.h"
#include "tests/shell/calculate_fixture.h"
#include "tests/shell/interpretation_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

struct PickFigures {
    int compared = 0, unpicked = 0;
    float median = 0.0f, p90 = 0.0f;
};

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class FieldSurveyEndToEnd : public InterpretationTest {
protected:
    HandPicks hand;

    // File > Create Spread of the five shots copied into the test's folder.
    void create_spread() {
        hand = read_sgt(testdata_path("field_example_01/picks/field_example_01.sgt"));
        ASSERT_FALSE(hand.time.empty());
        ASSERT_NO_FATAL_FAILURE(create_spread_of_copies(testdata_path("field_example_01/data")));
    }

    // The simple picker on every shot from the first, Next Shot between, OK
    // at the end (the window is open on shot 1 or opened here).
    void pick_every_shot() {
        if (!window_open(shot_window())) {
            ASSERT_TRUE(command(kCmdPickBreaks));
        }
        ASSERT_EQ(current_shot, 1);
        for (int s = 1; s <= pick_file.NSHOTS; ++s) {
            ASSERT_TRUE(shot_command(kCmdSimplePick));
            const bool last = s == pick_file.NSHOTS;
            if (last && pick_file.LASSIGNED) t::answer_message_box(MB_RESULT_OK);
            ASSERT_TRUE(shot_command(last ? kCmdClose : kCmdNextShot));
        }
        EXPECT_FALSE(window_open(shot_window()));
    }

    // The hand picks of the shot shown, clicked one by one on its traces.
    void hand_pick_shown_shot() {
        const int sp = point_at(hand, shot_record.SHOTX);
        ASSERT_GT(sp, 0);
        int clicked = 0;
        for (int k = 1; k <= shot_record.NTRACE; ++k) {
            const float x = shot_record.GEOLOC[k - 1];
            const auto it = hand.time.find({sp, point_at(hand, x)});
            if (it == hand.time.end()) continue;
            const float u = trace_parms.LGEOPOS ? x : static_cast<float>(k);
            int px = 0, py = 0;
            point_of(u, 1000.0f * it->second, px, py);
            click(1, px, py);
            const float picked = shot_record.DELAY + shot_record.DT * static_cast<float>(shot_record.IBPICK[k - 1]);
            EXPECT_NEAR(picked, 1000.0f * it->second, 2.0f) << "trace " << k;
            ++clicked;
        }
        EXPECT_GT(clicked, 15);
    }

    // The spread's times against the hand picks.
    PickFigures compare() const {
        PickFigures f;
        std::vector<float> errors;
        for (const SHOTTIMES& shot : pick_file.SHOTS) {
            const int sp = point_at(hand, shot.SHOTX);
            if (sp == 0) continue;
            for (const auto& [key, seconds] : hand.time) {
                if (key.first != sp) continue;
                const float x = hand.position[key.second - 1];
                float ms = 1.0e30f;
                for (int g = 0; g < shot.NGEO; ++g)
                    if (std::fabs(shot.OFFSETS[g] - x) < 0.01f) ms = shot.TRTIMES[g];
                if (isMissingLib(ms)) {
                    ++f.unpicked;
                    continue;
                }
                errors.push_back(std::fabs(ms - 1000.0f * seconds));
            }
        }
        f.compared = static_cast<int>(errors.size());
        if (!errors.empty()) {
            std::sort(errors.begin(), errors.end());
            f.median = errors[errors.size() / 2];
            f.p90 = errors[std::min(errors.size() - 1, errors.size() * 9 / 10)];
        }
        return f;
    }

    static void report(const char* when, const PickFigures& f) {
        std::printf("[ FIELD    ] simple picks %s training: %d compared, %d without a pick, median |dt| "
                    "%.2f ms, 90th percentile %.2f ms\n",
                    when, f.compared, f.unpicked, f.median, f.p90);
        RecordProperty(std::string("picks_") + when + "_median_ms", std::to_string(f.median));
        RecordProperty(std::string("picks_") + when + "_p90_ms", std::to_string(f.p90));
    }

    // The traces of the shown shot exported (SEG-Y kCmdExportSegy, SEG-2 kCmdExportSeg2 with
    // its dialog 128) and read back by our reader.
    void export_traces(int id, const std::string& path) {
        t::answer_file(path);
        if (id == kCmdExportSeg2) t::answer_dialog(128, 1);
        ASSERT_TRUE(shot_command(id));
        SHOTREC back;
        int record = 0, status = 0;
        IMPORT(back, path, record, status, false, false, false);
        ASSERT_EQ(status, 0) << path;
        EXPECT_EQ(back.NTRACE, shot_record.NTRACE) << path;
        EXPECT_EQ(back.NSAMP, shot_record.NSAMP) << path;
        EXPECT_NEAR(back.DT, shot_record.DT, 1.0e-6f) << path;
        // The loudest sample of every trace lies where it lay, whatever the scaling.
        for (int k = 1; k <= std::min(back.NTRACE, shot_record.NTRACE); ++k) {
            auto loudest = [k](const SHOTREC& r) {
                int at = 1;
                for (int i = 1; i <= r.NSAMP; ++i)
                    if (std::fabs(r.TRACES(i, k)) > std::fabs(r.TRACES(at, k))) at = i;
                return at;
            };
            EXPECT_EQ(loudest(back), loudest(shot_record)) << path << " trace " << k;
        }
        DEALLOCSR(back, status);
    }

    // Observed times of two spreads alike shot by shot, geophone by geophone.
    static void expect_same_times(const PICKFILE& a, const PICKFILE& b, float tolerance, const char* what) {
        ASSERT_EQ(a.NSHOTS, b.NSHOTS) << what;
        for (int s = 0; s < a.NSHOTS; ++s) {
            const SHOTTIMES& x = a.SHOTS[s];
            const SHOTTIMES* y = nullptr;
            for (const SHOTTIMES& c : b.SHOTS)
                if (std::fabs(c.SHOTX - x.SHOTX) < 0.01f) y = &c;
            ASSERT_NE(y, nullptr) << what << " shot at " << x.SHOTX;
            for (int g = 0; g < x.NGEO; ++g) {
                if (isMissingLib(x.TRTIMES[g])) continue;
                bool found = false;
                for (int h = 0; h < y->NGEO; ++h)
                    if (std::fabs(y->OFFSETS[h] - x.OFFSETS[g]) < 0.01f) {
                        found = true;
                        EXPECT_NEAR(y->TRTIMES[h], x.TRTIMES[g], tolerance)
                            << what << " shot at " << x.SHOTX << " geophone at " << x.OFFSETS[g];
                    }
                EXPECT_TRUE(found) << what << " geophone at " << x.OFFSETS[g];
            }
        }
    }
};

TEST_F(FieldSurveyEndToEnd, FromShotRecordsToSavedInterpretation) {
    TV_REQUIRE_TESTDATA();
    ASSERT_NO_FATAL_FAILURE(create_spread());

    // ---- automatic picks, the training on one shot, the picks again
    ASSERT_NO_FATAL_FAILURE(pick_every_shot());
    const PickFigures before = compare();
    report("before", before);
    // Shot 1 picked by hand, the simple picker trained on it.
    ASSERT_TRUE(command(kCmdPickBreaks));
    ASSERT_EQ(current_shot, 1);
    ASSERT_NO_FATAL_FAILURE(hand_pick_shown_shot());
    const SimplePickSet untrained = pick_parms.simple;
    t::answer_dialog(kSimpleTrainingDialog, 1, [] {
        const float v[9] = {1.0f, 9.0f, 2.0f, 1.0f, 9.0f, 2.0f, 2.0f, 8.0f, 2.0f};
        for (int i = 0; i < 9; ++i) WDialogPutReal(1041 + i, v[i]);
    });
    ASSERT_TRUE(shot_command(kCmdTrainSimplePicker));
    const bool changed = pick_parms.simple.min_increase != untrained.min_increase ||
                         pick_parms.simple.spike_threshold != untrained.spike_threshold ||
                         pick_parms.simple.pulse_width != untrained.pulse_width;
    std::printf("[ FIELD    ] trained set: min increase %.4f, spike threshold %.4f, pulse width %.4f%s\n",
                pick_parms.simple.min_increase, pick_parms.simple.spike_threshold, pick_parms.simple.pulse_width,
                changed ? "" : " (the start set)");
    ASSERT_NO_FATAL_FAILURE(pick_every_shot());
    const PickFigures after = compare();
    report("after", after);
    EXPECT_GT(before.compared, 100);
    EXPECT_GT(after.compared, 100);
    // Training on the hand picks never picks worse than the start set there.
    EXPECT_LE(after.median, before.median + 0.5f);

    // ---- the travel-time plot of the picks
    t::start_journal(0);
    choose(kCmdMeasuredDataOnly);
    EXPECT_TRUE(display_flags.IDataDisplay == 1 ||
                t::menu_item_state(0, kCmdMeasuredDataOnly).checked);
    EXPECT_FALSE(t::journal(0).empty());
    t::stop_journal(0);

    // ---- layers, model, inversion
    choose(kCmdEstimateLayerAssignments);
    ASSERT_TRUE(pick_file.LASSIGNED);
    answer_proposed(148);
    answer_proposed(157);
    answer_proposed(151);
    t::answer_message_box(MB_RESULT_OK);
    answer_proposed(151);
    choose(kCmdEstimateModel);
    ASSERT_EQ(t::pending_responders(), 0);
    ASSERT_EQ(tv::layer_model.NBOD, 1);
    const float rms_estimate = pick_file.RMSERR;
    for (int k = 0; k < 3; ++k) choose(kCmdInvertModel);
    const LAYERMODEL& m = tv::layer_model;
    EXPECT_TRUE(ModelIsValid(m));
    EXPECT_LE(pick_file.RMSERR, rms_estimate + 1.0e-3f);
    float shallowest = 1.0e30f, deepest = -1.0e30f;
    for (float x = 0.0f; x <= 92.0f; x += 4.0f) {
        const float d = drive::boundary_depth(m, 1, x);
        shallowest = std::min(shallowest, d);
        deepest = std::max(deepest, d);
    }
    std::printf("[ FIELD    ] model: %.1f m/s over %.1f m/s, refractor %.2f to %.2f m deep under the "
                "geophones, rms %.3f ms (estimate %.3f ms)\n",
                m.VBKG, m.VBOD[0], shallowest, deepest, pick_file.RMSERR, rms_estimate);
    RecordProperty("model_v1", std::to_string(m.VBKG));
    RecordProperty("model_v2", std::to_string(m.VBOD[0]));
    RecordProperty("model_depth_range", std::to_string(shallowest) + " to " + std::to_string(deepest));
    EXPECT_GT(m.VBOD[0], 2.0f * m.VBKG);
    EXPECT_GT(shallowest, 0.0f);

    // ---- GRM to the composite section, from the layers of the arrivals
    // under the model and the reciprocal times
    choose(kCmdEstimateLayerAssignments);
    ASSERT_TRUE(pick_file.LASSIGNED);
    choose(kCmdEstimateReciprocalTimes);
    ASSERT_TRUE(pick_file.LRECIP);
    drive::Coverage coverage;
    std::vector<std::string> grm_messages;
    std::string fault;
    ASSERT_TRUE(drive::run_grm(coverage, fault, grm_messages)) << fault;
    for (const std::string& text : grm_messages) std::printf("[ FIELD    ] the GRM run said: %s\n", text.c_str());
    const DDSECTION& s = dd_section;
    ASSERT_EQ(s.NR, 1);
    float top = 1.0e30f, bottom = -1.0e30f;
    for (int i = 1; i <= s.NP; ++i) {
        if (!coverage.covers(s.DDPOS[i - 1]) || !(s.DDDPTH(i, 1) < 1.0e10f)) continue;
        top = std::min(top, s.DDDPTH(i, 1));
        bottom = std::max(bottom, s.DDDPTH(i, 1));
    }
    if (top <= bottom)
        std::printf("[ FIELD    ] composite section: refractor %.2f to %.2f m deep\n", top, bottom);
    else
        std::printf("[ FIELD    ] composite section: no depth at any covered position\n");
    RecordProperty("section_depth_range", std::to_string(top) + " to " + std::to_string(bottom));
    EXPECT_TRUE(s.LPRESENT);

    // ---- print of the graphic and every report table into a PDF file
    const std::string pdf = work + "/report.pdf";
    const std::size_t printed = t::hardcopy_log().size();
    t::answer_hardcopy_options(1, pdf);
    t::answer_dialog(kPrintSelectionDialog, 1, [] {
        for (int f : {1058, 1283, 1051, 1285, 1284, 1280, 1281}) t::click_button(kPrintSelectionDialog, f);
    });
    choose(kCmdPrint);
    ASSERT_EQ(t::hardcopy_log().size(), printed + 1);
    EXPECT_GT(t::hardcopy_log().back().pages.size(), 1u);
    EXPECT_EQ(pdf_pages(file_text(pdf)), static_cast<int>(t::hardcopy_log().back().pages.size()));

    // ---- exports, each read back. The dialogs with loops of their own (the
    // flat file's units and columns, the SEG-Y output) are answered OK once,
    // when they first wait: a second press would stay queued and the SEG-Y
    // writer's cancel poll would take it for Cancel.
    std::vector<int> waited;
    tv::set_dialog_wait_hook([&](int dialog) {
        if (!waited.empty() && waited.back() == dialog) return;
        waited.push_back(dialog);
        if (dialog == 196 || dialog == kAsciiColumnsDialog || dialog == 124) t::click_button(dialog, 1);
    });
    const std::string dxf_path = work + "/section.dxf";
    t::answer_file(dxf_path);
    choose(kCmdExportDxf);
    Dxf dxf;
    ASSERT_TRUE(read_dxf(file_text(dxf_path), dxf));
    EXPECT_FALSE(dxf_texts(dxf).empty());

    const std::string grm_path = work + "/times.grm";
    t::answer_file(grm_path);
    choose(kCmdExportDataGrm);
    {
        PICKFILE back;
        LAYERMODEL topo;
        int status = 0;
        t::answer_file(grm_path);
        GRMIO(back, topo, "Read      ", status, false);
        ASSERT_EQ(status, 0);
        expect_same_times(pick_file, back, 0.00051f, "MAVREL file");
    }
    // The flat ASCII file in milliseconds, read back by the multiple-shot
    // import with its initial column choice.
    const std::string flat_path = work + "/times.dat";
    t::answer_file(flat_path);
    choose(kCmdExportDataFlat);
    {
        PICKFILE back;
        LAYERMODEL topo;
        int status = 0;
        t::answer_file(flat_path);
        ASCIIIN(back, topo, status);
        ASSERT_EQ(status, 0);
        expect_same_times(pick_file, back, 0.00051f, "flat ASCII file");
    }
    const std::string xyz_path = work + "/results.xyz";
    t::answer_dialog(169, 1);
    if (display_flags.IAngle == 1)
        t::answer_dialog(kTieDirectionDialog, 1, [] {
            WDialogPutReal(1288, 0.0f);
            WDialogPutReal(1289, 1000.0f);
            WDialogPutReal(1290, 2000.0f);
            WDialogPutReal(1291, 90.0f);
        });
    t::answer_file(xyz_path);
    choose(kCmdExportResultsXyz);
    ASSERT_EQ(t::pending_responders(), 0);
    {
        bool layout_ok = false;
        const std::vector<std::string> want =
            tv::xyz_lines(pick_file, dd_section, tv::layer_model, display_flags.IAngle, layout_ok);
        EXPECT_TRUE(layout_ok);
        EXPECT_GT(want.size(), 2u);
        EXPECT_EQ(lines_of(xyz_path), want);
    }
    const std::string scr_path = work + "/section.scr";
    t::answer_file(scr_path);
    choose(kCmdExportResultsScr);
    EXPECT_EQ(lines_of(scr_path), tv::scr_lines(dd_section, tv::layer_model));
    EXPECT_GT(lines_of(scr_path).size(), 2u);

    // The traces of shot 1 from the shot window, SEG-Y and SEG-2.
    ASSERT_TRUE(command(kCmdPickBreaks));
    ASSERT_NO_FATAL_FAILURE(export_traces(kCmdExportSegy, work + "/shot1.sgy"));
    ASSERT_NO_FATAL_FAILURE(export_traces(kCmdExportSeg2, work + "/shot1.sg2"));
    tv::set_dialog_wait_hook(nullptr);
    for (int d : {196, static_cast<int>(kAsciiColumnsDialog), 124})
        EXPECT_NE(std::find(waited.begin(), waited.end(), d), waited.end()) << d;
    if (!shot_record.LPICKSAVED) t::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(shot_command(kCmdCancel));
    ASSERT_FALSE(window_open(shot_window()));
    ASSERT_EQ(t::pending_responders(), 0);

    // ---- Save As, Exit, start again, Open: every record as saved
    const std::string saved = work + "/field.TVL";
    t::answer_file(saved);
    choose(kCmdSaveAs);
    ASSERT_TRUE(pick_file.LSAVED);
    const PICKFILE spread = pick_file;
    const std::vector<float> zvrt = tv::layer_model.ZVRT;
    const std::vector<char> a = file_bytes(saved);
    ASSERT_TRUE(drive::settle());
    ASSERT_TRUE(t::click_menu_item(0, kCmdExit));
    drive::settle();
    ASSERT_TRUE(loop_state.finished);
    loop_state.finished = false;
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(drive::settle());
    t::answer_file(saved);
    choose(kCmdOpen);
    ASSERT_TRUE(loop_state.LLOADED);
    expect_same_times(spread, pick_file, 0.0f, "reopened project");
    EXPECT_EQ(tv::layer_model.ZVRT, zvrt);
    EXPECT_TRUE(dd_section.LPRESENT);
    // Saved once more, the file holds the same records, byte for byte.
    std::filesystem::remove(saved);
    choose(kCmdSave);
    const std::vector<char> b = file_bytes(saved);
    const std::vector<RecordInfo> ra = records_of(a), rb = records_of(b);
    ASSERT_EQ(ra.size(), rb.size());
    EXPECT_GT(ra.size(), 5u);
    for (std::size_t k = 0; k < ra.size(); ++k) {
        SCOPED_TRACE(ra[k].key);
        ASSERT_EQ(ra[k].key, rb[k].key);
        ASSERT_EQ(ra[k].bytes, rb[k].bytes);
        EXPECT_TRUE(std::equal(a.begin() + ra[k].offset, a.begin() + ra[k].offset + ra[k].bytes,
                               b.begin() + rb[k].offset));
    }
    ASSERT_EQ(t::pending_responders(), 0);
}

}  // namespace
}  // namespace tv::test
