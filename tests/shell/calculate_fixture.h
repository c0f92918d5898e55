#pragma once
// The main program with a synthetic spread loaded, for the Calculate and
// Tools commands: geophones every 5 m from 0 to 200 and surface shots every
// 50 m, the observed times those of a true layered model (spreads A, B and C
// of the model tests), saved as a project and opened through File > Open.

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/inversion.h"
#include "model/inversion_control.h"
#include "model/layer_edits.h"
#include "model/model_dialogs.h"
#include "model/model_estimation.h"
#include "resources/command_ids.h"
#include "shell/calculate_commands.h"
#include "shell/main_window.h"
#include "tests/model/inversion_test_support.h"
#include "tests/model/model_fixtures.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {

// The three earths: A 500 over 2000 m/s at 10 m; B 500, 1500 and 3000 m/s at
// 5 and 15 m; C as A with the boundary dipping by 5 degrees towards +x.
struct Earth {
    const char* name;
    float vbkg;
    std::vector<float> vbod;
    std::vector<std::vector<float>> depths;  // per boundary, at the nodes 0, 20, .., 200
    LAYERMODEL model() const { return node_model(vbkg, vbod, depths); }
};

inline Earth earth_a() { return {"A", 500.0f, {2000.0f}, {flat_depths(10.0f)}}; }
inline Earth earth_b() {
    return {"B", 500.0f, {1500.0f, 3000.0f}, {flat_depths(5.0f), flat_depths(15.0f)}};
}
inline Earth earth_c() { return {"C", 500.0f, {2000.0f}, {dipping_depths(10.0f, 5.0f)}}; }

// A borehole row: position along the line and depth below the ground.
struct BoreholeRow {
    float x;
    float depth;
};

// Answers for the dialogs of an estimate.
inline void answer_estimation(int layers, int per_node, int follow_percent = 0) {
    tv::testing::answer_dialog(148, 1, [=] {
        WDialogPutInteger(1002, layers);
        WDialogPutInteger(1008, per_node);
        WDialogPutTrackBar(1004, follow_percent);
    });
}
inline void answer_inversion(const INVCONTROL& c) {
    tv::testing::answer_dialog(151, 1, [=] {
        WDialogPutInteger(1021, c.MAXITER);
        WDialogPutReal(1022, c.RATIO);
        WDialogPutReal(1024, c.FLOOR);
    });
}
inline void answer_proposed(int dialog) { tv::testing::answer_dialog(dialog, 1); }
// The proposed values in every dialog of a whole Estimate Model: the
// parameters, the layer table, the two inversions and the box between them.
inline void answer_proposed_estimate() {
    answer_proposed(148);
    answer_proposed(157);
    answer_proposed(151);
    tv::testing::answer_message_box(MB_RESULT_OK);
    answer_proposed(151);
}
inline void cancel_dialog(int dialog) { tv::testing::answer_dialog(dialog, 2); }

// The modal requests, in order, since the mark.
inline std::vector<tv::testing::ModalRequest> requests_since(std::size_t mark) {
    const auto& log = tv::testing::modal_log();
    return {log.begin() + static_cast<std::ptrdiff_t>(std::min(mark, log.size())), log.end()};
}
inline std::vector<int> dialogs_since(std::size_t mark) {
    std::vector<int> ids;
    for (const auto& r : requests_since(mark))
        if (r.kind == tv::testing::ModalRequest::Kind::Dialog) ids.push_back(r.dialog);
    return ids;
}
inline std::vector<std::string> messages_since(std::size_t mark) {
    std::vector<std::string> texts;
    for (const auto& r : requests_since(mark))
        if (r.kind == tv::testing::ModalRequest::Kind::MessageBox) texts.push_back(r.text);
    return texts;
}
inline std::size_t mark() { return tv::testing::modal_log().size(); }

class CalculateTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        reset_layer_table();
        reset_layer_edits();
        reset_grm_entry();
        ESTINV1 = {0.9f, 1.0f, 2};
        ESTINV2 = {0.97f, 1.0f, 5};
        INVMODEL = {0.0f, 0.0f, 1};
    }
    void TearDown() override {
        reset_grm_entry();
        reset_inversion_view();
        reset_model_dialogs();
        reset_layer_table();
        reset_layer_edits();
        ProgramTest::TearDown();
    }

    // Writes the spread of the earth as project `name` in the working folder,
    // with the earth as its model when with_model (changed by edit before it
    // is written, when given), and the borehole rows.
    std::string write_spread(const Earth& earth, const std::string& name, bool with_model,
                             const std::vector<BoreholeRow>& rows = {},
                             const std::function<void(LAYERMODEL&)>& edit = {}) {
        OwnedProject p;
        p.pf = survey_spread();
        p.pf.GEOSPACE = 5.0f;
        const LAYERMODEL truth = earth.model();
        observe(p.pf, truth);
        // Again with the observed times: the layer count and the fit.
        run_forward(p.pf, truth, false, nullptr, nullptr);
        p.pf.PFNAME = name;
        p.pf.UNITS = "(m)";
        p.pf.NBH = static_cast<int>(rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            p.pf.BHPOS.push_back(rows[k].x);
            p.pf.BHDEPTH.push_back(rows[k].depth);
            p.pf.NUMBERBH.push_back(static_cast<int>(k) + 1);
        }
        if (with_model) p.model = truth;
        if (with_model && edit) edit(p.model);
        const std::string path = work + "/" + name + ".TVL";
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        EXPECT_EQ(write_project(path, p.records(), quiet), 0);
        return path;
    }

    // Writes the spread as project `name` in the working folder and opens it.
    void open_spread(PICKFILE spread, const std::string& name) {
        OwnedProject p;
        p.pf = std::move(spread);
        p.pf.PFNAME = name;
        p.pf.UNITS = "(m)";
        const std::string path = work + "/" + name + ".TVL";
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        ASSERT_EQ(write_project(path, p.records(), quiet), 0);
        open_project(path);
    }

    // Starts the program without a project and opens the project at path
    // through File > Open.
    void open_project(const std::string& path) {
        ASSERT_EQ(start_program_with(""), 0);
        ASSERT_FALSE(loop_state.LLOADED);
        tv::testing::answer_file(path);
        choose(kCmdOpen);
        ASSERT_TRUE(loop_state.LLOADED);
        ASSERT_TRUE(renew_model_estimate);
        // The pointer moves on: the loop's first pass with data loaded
        // computes the menu states.
        ASSERT_TRUE(serve(MSG_MOUSE_MOVE, 0, 0, 5000, 5000));
    }

    // Chooses a menu item of the main window and serves the command.
    static void choose(int id) {
        ASSERT_TRUE(settle());
        ASSERT_TRUE(tv::testing::click_menu_item(0, id)) << id;
        ASSERT_TRUE(settle());
    }

    // GRM Interpretation with a GRM window that only counts its entries:
    // whether the command went to the window once without a message (the
    // reciprocal times are there).
    ::testing::AssertionResult grm_window_entered() {
        int entries = 0;
        set_grm_entry([&] {
            ++entries;
            return -1;
        });
        const std::size_t m0 = mark();
        choose(kCmdGrmInterpretation);
        const std::vector<std::string> said = messages_since(m0);
        if (entries == 1 && said.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << entries << " entries, " << said.size() << " messages"
                                             << (said.empty() ? "" : ", the first: " + said.front());
    }

    // Depth below the ground (0) of boundary i at node k (0..10).
    static float depth(const LAYERMODEL& m, int i, int k) { return -m.ZVRT[m.IV1[i - 1] - 1 + k]; }
};

}  // namespace tv::test
