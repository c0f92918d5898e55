// Velocities through the main window: what Layer Velocities and the layer
// table of Estimate Model take from the user, and how the calculations meet
// a model whose layer has no velocity (set in memory, or read from a project
// file).

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogs/model_dialogs.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "model/layer_model.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

constexpr int kLayerTableDialog = kLayerParametersDialog;
// The surface velocity field and the velocity grid of both dialogs.
constexpr int kSurfaceField = 1217;
constexpr int kVelocityGrid = 1002;

// A value typed into a dialog: into the surface velocity field (row 0) or
// into row `row` of the velocity grid.
struct Typed {
    int row;
    std::string text;
};

bool type(int dialog, const Typed& at) {
    if (at.row == 0) return t::type_text(dialog, kSurfaceField, at.text);
    return t::type_grid_cell(dialog, kVelocityGrid, 1, at.row, at.text);
}

std::string shown(int dialog, const Typed& at) {
    if (at.row == 0) return trimmed(t::dialog_field(dialog, kSurfaceField).text);
    return trimmed(t::grid_cell(dialog, kVelocityGrid, 1, at.row));
}

// Answers the next showing of the dialog: types the value and presses OK;
// the refusal's box is answered and the dialog, still up or shown again,
// gives what it shows to `again`; then `next` runs in it (Cancel unless
// given).
void refuse_once(int dialog, const Typed& at, std::string& again,
                 std::function<void()> next = {}) {
    t::answer_dialog(dialog, 0, [=, &again] {
        EXPECT_TRUE(type(dialog, at));
        t::answer_message_box(MB_RESULT_OK);
        const std::size_t before = t::modal_log().size();
        EXPECT_TRUE(t::click_button(dialog, 1));
        auto look = [=, &again] {
            again = shown(dialog, at);
            if (next) next();
            else EXPECT_TRUE(t::click_button(dialog, 2));
        };
        // The kit refuses an unreadable text on the spot, the dialog staying
        // up; the dialog's own check refuses after OK and shows it again.
        if (t::modal_log().size() > before) look();
        else t::answer_dialog(dialog, 0, look);
    });
}

// The synthetic times, the fit and the flags the calculations keep.
struct Fit {
    std::vector<std::vector<float>> times;
    std::vector<std::vector<int>> layers;
    std::vector<Logical> calculated;
    float rms = 0.0f, average = 0.0f;
    explicit Fit(const PICKFILE& pf) : calculated(pf.CALCFLAG), rms(pf.RMSERR), average(pf.AVGERR) {
        for (const SHOTTIMES& s : pf.SHOTS) {
            times.push_back(s.SYNTIMES);
            layers.push_back(s.ILAYER);
        }
    }
    bool operator==(const Fit& o) const {
        auto bits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        bool same = layers == o.layers && calculated == o.calculated && bits(rms, o.rms) &&
                    bits(average, o.average) && times.size() == o.times.size();
        for (std::size_t s = 0; same && s < times.size(); ++s)
            same = times[s].size() == o.times[s].size() &&
                   std::memcmp(times[s].data(), o.times[s].data(), times[s].size() * sizeof(float)) == 0;
        return same;
    }
};

TEST_F(CalculateTest, TypedVelocitiesAreRefusedUntilTheyAreVelocities) {
    open_project(write_spread(earth_a(), "velocities", true));
    const LAYERMODEL start = tv::layer_model;
    const Fit fit(pick_file);
    pick_file.LSAVED = true;
    const std::string no_number = DIALOG_ENTER_NUMBER;
    const std::string comma = DIALOG_DECIMAL_POINT;
    // Both dialogs show the layers under "Refractor ...:", row i Refractor i.
    const auto refractor = [](int i) {
        return "The velocity of Refractor " + std::to_string(i) + " must be a number above 0";
    };
    // Layer Velocities, and the layer table of Estimate Model (after its
    // parameters).
    const int velocities = kLayerVelocitiesDialog, table = kLayerTableDialog;
    struct Case {
        int dialog;
        Typed typed;
        std::string message;
    };
    const Case cases[] = {
        {velocities, {1, "nan"}, no_number},
        {velocities, {1, "inf"}, no_number},
        {velocities, {1, "1e308"}, no_number},
        {velocities, {1, ""}, no_number},
        {velocities, {1, "1,5"}, comma},
        {velocities, {0, "500,5"}, comma},
        {velocities, {1, "0"}, refractor(1)},
        {velocities, {1, "-1500"}, refractor(1)},
        {velocities, {1, "-0"}, refractor(1)},
        {velocities, {0, ""}, no_number},
        {velocities, {0, "1e39"}, no_number},
        {velocities, {0, "0"}, velocity_refusal(0)},
        {velocities, {0, "-500"}, velocity_refusal(0)},
        {table, {0, "nan"}, no_number},
        {table, {1, ""}, no_number},
        {table, {1, "-2000"}, refractor(1)},
        {table, {0, "0"}, velocity_refusal(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " row " + std::to_string(c.typed.row) +
                     " \"" + c.typed.text + "\"");
        const std::size_t m0 = mark();
        if (c.dialog == table) answer_proposed(148);
        std::string again = "(not shown again)";
        refuse_once(c.dialog, c.typed, again);
        choose(c.dialog == table ? kCmdEstimateModel : kCmdLayerVelocities);
        EXPECT_EQ(messages_since(m0), std::vector<std::string>{c.message});
        EXPECT_EQ(again, c.typed.text);
        EXPECT_EQ(t::pending_responders(), 0);
        t::drop_responders();
        EXPECT_TRUE(same_model(tv::layer_model, start));
        EXPECT_TRUE(Fit(pick_file) == fit);
        EXPECT_TRUE(pick_file.LSAVED);
    }

    // Mended in the dialog that came back, the velocity is taken and the
    // model calculated with it.
    const std::size_t m0 = mark();
    std::string again;
    refuse_once(velocities, {1, "-2000"}, again, [] {
        EXPECT_TRUE(t::type_grid_cell(kLayerVelocitiesDialog, kVelocityGrid, 1, 1, "2100"));
        EXPECT_TRUE(t::click_button(kLayerVelocitiesDialog, 1));
    });
    choose(kCmdLayerVelocities);
    EXPECT_EQ(messages_since(m0), std::vector<std::string>{refractor(1)});
    EXPECT_EQ(tv::layer_model.VBOD[0], 2100.0f);
    EXPECT_EQ(tv::layer_model.VBKG, start.VBKG);
    EXPECT_FALSE(Fit(pick_file) == fit);
    EXPECT_GT(pick_file.RMSERR, 0.0f);
    EXPECT_FALSE(pick_file.LSAVED);
}

// A dialog shown again after its OK was refused is laid out as it was first
// shown: a number typed into a grid keeps the room it had (a grid sized
// afresh while hidden once lost the width of its row labels, and -1500
// showed as "-150").
TEST_F(CalculateTest, ADialogShownAgainAfterARefusalKeepsItsLayout) {
    open_project(write_spread(earth_a(), "velocities", true));
    constexpr int kDepthGrid = 1004;
    struct Cell {
        int grid, row;
        const char* text;
    };
    struct Case {
        const char* name;
        int dialog;
        int command;
        std::vector<Cell> typed;  // the last one is the cell looked at
    };
    const Case cases[] = {
        {"a velocity that is none", kLayerVelocitiesDialog, kCmdLayerVelocities,
         {{kVelocityGrid, 1, "-1500"}}},
        {"depths out of order", kLayerTableDialog, kCmdEstimateModel,
         {{kDepthGrid, 1, "30"}, {kDepthGrid, 2, "-1500"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int d = c.dialog;
        const Cell& looked = c.typed.back();
        int first = 0, again = -1;
        if (c.command == kCmdEstimateModel) answer_estimation(3, 1);
        t::answer_dialog(d, 0, [&] {
            for (const Cell& cell : c.typed) EXPECT_TRUE(t::type_grid_cell(d, cell.grid, 1, cell.row, cell.text));
            first = t::grid_cell_room(d, looked.grid, 1, looked.row);
            t::answer_message_box(MB_RESULT_OK);
            t::answer_dialog(d, 0, [&] {
                EXPECT_EQ(t::grid_cell(d, looked.grid, 1, looked.row), looked.text);
                again = t::grid_cell_room(d, looked.grid, 1, looked.row);
                EXPECT_TRUE(t::click_button(d, 2));
            });
            EXPECT_TRUE(t::click_button(d, 1));
        });
        choose(c.command);
        EXPECT_EQ(t::pending_responders(), 0);
        t::drop_responders();
        EXPECT_GE(first, 0);
        EXPECT_EQ(again, first);
    }
}

TEST_F(CalculateTest, AModelWithoutAVelocityIsRefusedAndKeptAsItIs) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int layer;  // 0 the surface layer, 1 body 1
        float velocity;
    };
    const Case cases[] = {{0, 0.0f}, {0, -500.0f}, {0, nan}, {1, -1500.0f}, {1, nan}};
    for (const bool from_file : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((from_file ? "read, layer " : "in memory, layer ") + std::to_string(c.layer) +
                         " at " + std::to_string(c.velocity));
            auto spoil = [c](LAYERMODEL& m) {
                if (c.layer == 0) m.VBKG = c.velocity;
                else m.VBOD[0] = c.velocity;
            };
            std::size_t m0 = mark();
            if (from_file) {
                // The project reader keeps the model, for the user to mend.
                open_project(write_spread(earth_a(), "spoilt", true, {}, spoil));
                EXPECT_TRUE(messages_since(m0).empty());
            } else {
                open_project(write_spread(earth_a(), "spoilt", true));
                spoil(tv::layer_model);
            }
            const LAYERMODEL start = tv::layer_model;
            ASSERT_EQ(velocity_fault(start), velocity_refusal(c.layer));
            display_flags.LCFill = false;
            display_flags.LRAYS = false;
            pick_file.LSAVED = true;
            const Fit fit(pick_file);
            for (int id : {kCmdForwardCalculation, kCmdInvertModel, kCmdEstimateLayerAssignments,
                           kCmdColorFillVelocity}) {
                SCOPED_TRACE(id);
                t::answer_message_box(MB_RESULT_OK);
                m0 = mark();
                choose(id);
                EXPECT_EQ(messages_since(m0), std::vector<std::string>{velocity_refusal(c.layer)});
                EXPECT_TRUE(dialogs_since(m0).empty());
                EXPECT_EQ(t::pending_responders(), 0);
                t::drop_responders();
                EXPECT_TRUE(same_model(tv::layer_model, start));
                EXPECT_TRUE(Fit(pick_file) == fit);
                EXPECT_TRUE(pick_file.LSAVED);
            }
            EXPECT_FALSE(display_flags.LCFill);
            // Redraws with rays and the fill switched on (by the settings)
            // draw without either and say nothing.
            display_flags.LCFill = true;
            m0 = mark();
            choose(kCmdDrawRays);
            EXPECT_TRUE(display_flags.LRAYS);
            EXPECT_TRUE(messages_since(m0).empty());
            EXPECT_TRUE(same_model(tv::layer_model, start));
            EXPECT_TRUE(Fit(pick_file) == fit);
            WindowClose();
            loop_state.finished = true;
        }
    }
}

}  // namespace
}  // namespace tv::test
