#pragma once
// The planned survey of the end-to-end test and the interpretation
// benchmark, made through the main window as a user makes it: Survey
// Planning > Create Survey with 24 geophones 5 m apart (5 .. 120 m), end
// shots, one pair of far shots 20 m off the ends and one interior shot;
// Create Model's three layers (500, 1500 and 3000 m/s, boundaries 5 and
// 12 m deep); the second boundary's nodes dragged with the mouse to dip
// from 12 m at the first geophone to 20 m at the last; Forward (MRG)
// Calculation; Transfer Synthetic to Data with 0.2 ms of noise.

#include <cmath>
#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "tests/shell/interpretation_driver.h"

namespace tv::test {

inline constexpr int kSyntheticNodeSpacing = 4;  // geophones per node
inline constexpr int kSyntheticInversions = 5;   // Invert Model chosen this often
inline constexpr float kSyntheticNoiseMs = 0.2f;

inline std::vector<float> synthetic_survey_geophones() {
    std::vector<float> x;
    for (int j = 1; j <= 24; ++j) x.push_back(5.0f * static_cast<float>(j));
    return x;
}

// Depth of the dipping boundary the drags aim at.
inline float synthetic_dip_depth(float x) { return 12.0f + 8.0f * (x - 5.0f) / 115.0f; }

// Makes the survey; `truth` is the model after the drags, which made the
// synthetic times. False with `fault` when a step did not run to its end.
inline bool make_synthetic_survey(LAYERMODEL& truth, std::string& fault) {
    namespace t = tv::testing;
    using drive::choose;
    if (!drive::settle()) return fault = "the program did not start", false;
    t::answer_dialog(207, 1, [] {
        WDialogPutInteger(1343, 24);
        WDialogPutReal(1213, 5.0f);
        WDialogPutCheckBox(1342, 1);
        WDialogPutCheckBox(1348, 0);
        WDialogPutCheckBox(1344, 1);
        WDialogPutInteger(1345, 1);
        WDialogPutReal(1346, 20.0f);
        WDialogPutCheckBox(1347, 1);
        WDialogPutInteger(1349, 1);
        WDialogPutRadioButton(1351);
    });
    t::answer_dialog(148, 1, [] {
        WDialogPutInteger(1002, 3);
        WDialogPutInteger(1008, kSyntheticNodeSpacing);
    });
    t::answer_dialog(157, 1, [] {
        WDialogPutReal(1217, 500.0f);
        t::type_grid_cell(157, 1002, 1, 1, "1500");
        t::type_grid_cell(157, 1002, 1, 2, "3000");
        t::type_grid_cell(157, 1004, 1, 1, "5");
        t::type_grid_cell(157, 1004, 1, 2, "12");
    });
    if (!choose(kCmdCreateSurvey) || !loop_state.LLOADED)
        return fault = "Create Survey made no spread", false;
    if (t::pending_responders() != 0) return fault = "Create Survey asked less than planned", false;
    if (tv::layer_model.NBOD != 2) return fault = "Create Survey made no three-layer model", false;
    // The model graph shown alone, laid out afresh.
    if (!choose(kCmdNoDataDisplay) || !choose(kCmdInvertedModel) || !choose(kCmdUnzoom))
        return fault = "the view commands", false;
    drive::Mouse mouse;
    const auto [first, last] = drive::boundary_nodes(tv::layer_model, 2);
    for (int k = first; k <= last; ++k) {
        const float x = tv::layer_model.XVRT[static_cast<std::size_t>(k)];
        const float z = tv::layer_model.ZVRT[static_cast<std::size_t>(k)];
        const float to = ground_elevation(tv::layer_model, x) - synthetic_dip_depth(x);
        if (!mouse.drag(drive::model_px(x), drive::model_py(z), drive::model_px(x), drive::model_py(to)))
            return fault = "a drag ended the program", false;
        // Laid out afresh, so the next, deeper node's target lies inside the graph.
        if (!choose(kCmdUnzoom)) return fault = "Unzoom", false;
        const float now = tv::layer_model.ZVRT[static_cast<std::size_t>(k)];
        if (std::fabs(now - to) > 0.3f)
            return fault = "the node at " + std::to_string(x) + " m went to " + std::to_string(now) +
                           " in place of " + std::to_string(to),
                   false;
    }
    if (!choose(kCmdForwardCalculation)) return fault = "Forward (MRG) Calculation", false;
    truth = tv::layer_model;
    t::answer_dialog(118, 1, [] { WDialogPutReal(1062, kSyntheticNoiseMs); });
    if (!choose(kCmdTransferSynthetic) || t::pending_responders() != 0)
        return fault = "Transfer Synthetic to Data", false;
    // The layers of the arrivals, as the user would have them estimated.
    if (!pick_file.LASSIGNED && !choose(kCmdEstimateLayerAssignments))
        return fault = "layer assignment", false;
    if (!pick_file.LASSIGNED) return fault = "no layer assignment", false;
    return true;
}

// Answers for Estimate Model of the survey: three layers, the node spacing
// of the plan.
inline void answer_synthetic_estimate() { drive::answer_estimate(3, kSyntheticNodeSpacing); }

}  // namespace tv::test
