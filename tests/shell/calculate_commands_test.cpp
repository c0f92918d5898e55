// The Calculate and Tools commands through the main window: the chain of
// the interpretation flags, the forward calculation, Invert Model, the GRM
// command, the layer edits of the Tools menu and of the model's pop-up menu,
// Autocalculate, and the borehole steps of the estimates.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/layer_edit_dialogs.h"
#include "grm/grm_services.h"
#include "grm/interpretation.h"
#include "library/message_wait.h"
#include "model/grm_parms.h"
#include "resources/command_ids.h"
#include "shell/commands.h"
#include "shell/grm_hooks.h"
#include "shotwindow/shot_window.h"
#include "tests/shell/calculate_fixture.h"
#include "tests/storage/alloc_failure.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// Whether every synthetic time of the project is that of a forward run of
// its model as it stands.
::testing::AssertionResult FitBelongsToModel() {
    PICKFILE again = pick_file;
    run_forward(again, tv::layer_model, false, nullptr, nullptr);
    for (int s = 0; s < pick_file.NSHOTS; ++s)
        if (again.SHOTS[s].SYNTIMES != pick_file.SHOTS[s].SYNTIMES)
            return ::testing::AssertionFailure() << "shot " << s + 1 << " has other times";
    if (again.RMSERR != pick_file.RMSERR)
        return ::testing::AssertionFailure() << "rms " << pick_file.RMSERR << " against "
                                             << again.RMSERR;
    return ::testing::AssertionSuccess();
}

// The node velocities and their flags hold one block per layer.
::testing::AssertionResult NodeBlocksFollowLayers(const LAYERMODEL& m) {
    if (m.NBOD < 1) return ::testing::AssertionSuccess();
    const std::size_t want = static_cast<std::size_t>(m.NBOD + 1) * m.IV2[0];
    if (m.VVRT.size() < want || m.LVVFIX.size() < want)
        return ::testing::AssertionFailure() << "VVRT " << m.VVRT.size() << ", LVVFIX "
                                             << m.LVVFIX.size() << ", want " << want;
    return ::testing::AssertionSuccess();
}

TEST_F(CalculateTest, InterpretationFlagsChainTheCommands) {
    open_project(write_spread(earth_a(), "chain", true));
    ASSERT_EQ(tv::layer_model.NBOD, 1);
    ASSERT_EQ(pick_file.NLAYERS, 1);
    pick_file.LSAVED = true;

    // Neither table exists yet.
    std::size_t m0 = mark();
    t::answer_message_box(MB_RESULT_OK);
    t::answer_message_box(MB_RESULT_OK);
    choose(kCmdEstimateReciprocalTimes);
    choose(kCmdGrmInterpretation);
    EXPECT_EQ(messages_since(m0),
              (std::vector<std::string>{std::string(kAssignLayersFirst),
                                        std::string(kReciprocalTimesFirst)}));
    EXPECT_TRUE(pick_file.LSAVED);

    // Layer assignments: the progress dialog, the flags and Color Code Layers.
    pick_file.LRECIP = true;
    display_flags.LAYERS = false;
    choose(kCmdEstimateLayerAssignments);
    bool progress_shown = false;
    for (const t::ProgressValue& p : t::progress_log())
        if (p.dialog == kForwardProgressDialog) progress_shown = true;
    EXPECT_TRUE(progress_shown);
    EXPECT_TRUE(pick_file.LASSIGNED);
    EXPECT_FALSE(pick_file.LRECIP);
    EXPECT_TRUE(display_flags.LAYERS);
    EXPECT_TRUE(t::menu_item_state(0, kCmdColorCodeLayers).checked);
    EXPECT_FALSE(pick_file.LSAVED);
    for (const SHOTTIMES& s : pick_file.SHOTS)
        for (int g = 0; g < s.NGEO; ++g) ASSERT_TRUE(s.ILAYER[g] == 0 || s.ILAYER[g] == 1);

    // Reciprocal times: busy while it works, the tables filled.
    pick_file.LSAVED = true;
    const std::size_t cursors = t::cursor_log().size();
    choose(kCmdEstimateReciprocalTimes);
    ASSERT_TRUE(pick_file.LRECIP);
    EXPECT_FALSE(pick_file.LSAVED);
    const std::vector<int> shapes(t::cursor_log().begin() + static_cast<std::ptrdiff_t>(cursors),
                                  t::cursor_log().end());
    ASSERT_GE(shapes.size(), 2u);
    EXPECT_EQ(shapes.front(), 1);
    EXPECT_EQ(shapes.back(), 0);
    ASSERT_EQ(pick_file.NSHOTPOS, 5);
    EXPECT_EQ(pick_file.SHOTPOS[0], 0.0f);
    EXPECT_EQ(pick_file.SHOTPOS[4], 200.0f);
    EXPECT_NEAR(pick_file.RECIP(1, 5, 1), 138.730f, 0.0005f);
    EXPECT_EQ(pick_file.KOLOR(1, 5, 1), 3);
    // The status bar says it has finished: every pair of the five shot
    // positions overlaps.
    EXPECT_EQ(t::status_texts(0)[4], "Reciprocal times estimated for 10 shot pairs");
    // A note: in a window too narrow for it beside the spread's counts and
    // the misfit, it gives way to them.
    WindowSelect(0);
    const int wide = WInfoWindow(1), high = WInfoWindow(2), left = WInfoWindow(5), top = WInfoWindow(6);
    WindowSetPlacement(560, high, left, top, 1);
    ASSERT_TRUE(settle());
    const std::vector<std::string> whole = t::status_texts(0), shown = t::status_shown(0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shown[i], whole[i]) << "part " << i + 1;
    EXPECT_NE(shown[4], whole[4]);
    EXPECT_EQ(shown[4].rfind("Reciprocal", 0), 0u) << shown[4];
    WindowSetPlacement(wide, high, left, top, 1);
    ASSERT_TRUE(settle());

    // GRM: the X-Y values sized to the layers, the entry run, the main menu
    // and toolbar attached again afterwards, the key-help panel shown once.
    grm_parms.XYLAYER.clear();
    grm_parms.NXY = 0;
    int entries = 0;
    int nxy_seen = -1;
    set_grm_entry([&] {
        ++entries;
        nxy_seen = grm_parms.NXY;
        WindowSelect(0);
        WMenu(kAssignMenu);
        WMenuToolbar(kAssignToolbar);
        return 0;
    });
    loop_state.LKEYHELPSEEN = false;
    choose(kCmdGrmInterpretation);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(nxy_seen, 1);
    EXPECT_EQ(grm_parms.XYLAYER, std::vector<float>{0.0f});
    EXPECT_EQ(t::window_menu(0), kMainMenu);
    EXPECT_EQ(t::window_toolbar(0), kMainToolbar);
    EXPECT_TRUE(loop_state.LKEYHELPSEEN);
    EXPECT_TRUE(t::dialog_visible(kKeyHelpInstance));

    // Add Layer with its proposals: 2500 m/s and 15 m under the 10 m
    // boundary. The new refractor's head wave arrives first at the far
    // geophones, so the forward run finds two layers, which releases the
    // reciprocal tables.
    pick_file.LSAVED = true;
    m0 = mark();
    float proposed_velocity = 0.0f, proposed_thickness = 0.0f;
    int proposed_layer = 0;
    t::answer_dialog(kAddLayerDialog, 1, [&] {
        WDialogGetInteger(kAddLayerField, proposed_layer);
        WDialogGetReal(kAddVelocityField, proposed_velocity);
        WDialogGetReal(kAddThicknessField, proposed_thickness);
    });
    choose(kCmdAddLayer);
    EXPECT_EQ(dialogs_since(m0), std::vector<int>{kAddLayerDialog});
    EXPECT_EQ(proposed_layer, 2);
    EXPECT_FLOAT_EQ(proposed_velocity, 2500.0f);
    EXPECT_FLOAT_EQ(proposed_thickness, 15.0f);
    ASSERT_EQ(tv::layer_model.NBOD, 2);
    EXPECT_EQ(tv::layer_model.VBOD[1], 2500.0f);
    for (int k = 0; k <= 10; ++k) EXPECT_FLOAT_EQ(depth(tv::layer_model, 2, k), 25.0f) << k;
    EXPECT_TRUE(ModelIsValid(tv::layer_model));
    EXPECT_TRUE(FitBelongsToModel());
    EXPECT_EQ(pick_file.NLAYERS, 2);
    EXPECT_FALSE(pick_file.LRECIP);
    EXPECT_TRUE(pick_file.RECIP.empty());
    EXPECT_FALSE(pick_file.LSAVED);
    m0 = mark();
    t::answer_message_box(MB_RESULT_OK);
    choose(kCmdGrmInterpretation);
    EXPECT_EQ(messages_since(m0), std::vector<std::string>{std::string(kReciprocalTimesFirst)});
    EXPECT_EQ(entries, 1);

    // Estimate Model clears the assignments once its first dialog is
    // answered, even when the layer dialog is then cancelled.
    ASSERT_TRUE(pick_file.LASSIGNED);
    cancel_dialog(148);
    choose(kCmdEstimateModel);
    EXPECT_TRUE(pick_file.LASSIGNED);
    answer_estimation(2, 4);
    cancel_dialog(157);
    choose(kCmdEstimateModel);
    EXPECT_FALSE(pick_file.LASSIGNED);
    EXPECT_EQ(tv::layer_model.NBOD, 2);
    EXPECT_EQ(t::pending_responders(), 0);
}

TEST_F(CalculateTest, EstimatesNeedData) {
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_FALSE(loop_state.LLOADED);
    for (int id :
         {kCmdEstimateModel, kCmdEstimateModelUsingBoreholes, kCmdEstimateModelForcingBoreholes}) {
        const std::size_t m0 = mark();
        const bool fill = display_flags.LCFill;
        t::answer_message_box(MB_RESULT_OK);
        choose(id);
        EXPECT_EQ(messages_since(m0), std::vector<std::string>{std::string(kNoDataToEstimate)})
            << id;
        EXPECT_TRUE(dialogs_since(m0).empty()) << id;
        EXPECT_EQ(display_flags.LCFill, fill) << id;
        EXPECT_EQ(tv::layer_model.NBOD, 0) << id;
    }
}

TEST_F(CalculateTest, EstimatesKeepTheReciprocalTimesOnlyForTheSameLayerCount) {
    struct Case {
        int layers;
        bool recip_after;
    } cases[] = {{2, true}, {3, false}};
    for (const Case& c : cases) {
        open_project(write_spread(earth_a(), "count", true));
        pick_file.LASSIGNED = true;
        pick_file.LRECIP = true;
        renew_model_estimate = false;
        answer_estimation(c.layers, 4);
        cancel_dialog(157);
        choose(kCmdEstimateModel);
        EXPECT_FALSE(pick_file.LASSIGNED) << c.layers;
        EXPECT_EQ(pick_file.LRECIP, c.recip_after) << c.layers;
        EXPECT_EQ(renew_model_estimate, !c.recip_after) << c.layers;
        EXPECT_EQ(model_estimation.layers_before, 2) << c.layers;
        EXPECT_EQ(model_estimation.layers, c.layers);
        WindowClose();
        loop_state.finished = true;
    }
}

TEST_F(CalculateTest, GrmSizesTheXyValuesAndClosesNothingOnCancel) {
    open_project(write_spread(earth_b(), "grm", true));
    ASSERT_EQ(pick_file.NLAYERS, 2);
    pick_file.LRECIP = true;
    struct Case {
        std::vector<float> before;
        int nxy;
        std::vector<float> after;
    } cases[] = {
        {{}, 0, {0.0f, 0.0f}},
        {{3.0f}, 1, {0.0f, 0.0f}},
        {{3.0f, 4.0f, 5.0f}, 3, {3.0f, 4.0f, 5.0f}},
    };
    int calls = 0;
    set_grm_entry([&] {
        ++calls;
        return -1;
    });
    for (const Case& c : cases) {
        grm_parms.XYLAYER = c.before;
        grm_parms.NXY = c.nxy;
        loop_state.LASSIGN = true;
        choose(kCmdGrmInterpretation);
        EXPECT_EQ(grm_parms.XYLAYER, c.after) << c.nxy;
        EXPECT_EQ(grm_parms.NXY, static_cast<int>(c.after.size())) << c.nxy;
        // A cancelled GRM dialog leaves the assignment state to the window.
        EXPECT_TRUE(loop_state.LASSIGN);
        EXPECT_EQ(t::window_menu(0), kMainMenu);
    }
    EXPECT_EQ(calls, 3);
    // Without the GRM window installed the command does nothing.
    reset_grm_entry();
    const std::size_t m0 = mark();
    choose(kCmdGrmInterpretation);
    EXPECT_TRUE(messages_since(m0).empty());
}

// GRM Interpretation through the menus with the GRM window, its storage
// running out in the set-up or in the run: the window says so once, gives
// back what the results were, and the project stays as saved.
TEST_F(CalculateTest, GrmRunOutOfStorageLeavesTheProjectSaved) {
    open_project(write_spread(earth_a(), "grmstorage", true));
    choose(kCmdEstimateLayerAssignments);
    choose(kCmdEstimateReciprocalTimes);
    ASSERT_TRUE(pick_file.LRECIP);
    install_grm_services();  // the GRM window itself
    struct Case {
        const char* name;
        bool in_set_up;  // else from the fit statistics on
        int allocation;  // the k-th allocation from there fails
    } cases[] = {{"the work arrays", true, 1}, {"after the fit statistics", false, 1}, {"the second pass", false, 8}};
    GrmServices& sv = grm_services();
    const auto fit_dialog = sv.FITDIALOG;
    const auto set_traces_loaded = sv.set_traces_loaded;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pick_file.LSAVED = true;
        const bool valid = td_results.LTDVALID;
        const int segments = td_results.NSEGS;
        std::optional<FailAllocation> fail;
        // The window clears the shot window's traces-loaded flag just before
        // it makes its work arrays.
        sv.set_traces_loaded = [&](bool loaded) {
            set_traces_loaded(loaded);
            if (c.in_set_up) fail.emplace(c.allocation, 0, Allocations::outside_qt);
        };
        sv.FITDIALOG = [&](GRMPARMS&, const GrmRunStats&, const std::string&, bool& cancel, bool& revise) {
            cancel = revise = false;
            if (!c.in_set_up) fail.emplace(c.allocation, 0, Allocations::outside_qt);
        };
        // The analysis kind and the parameters as offered, without review.
        bool analysed = false;
        set_dialog_idle_hook([&](int dialog) {
            t::post_push_button(dialog, dialog == 204 && !analysed ? 1 : 0);
            analysed = true;
        });
        t::answer_dialog(155, 1, [] {
            WDialogPutCheckBox(1039, 0);
            WDialogPutCheckBox(1042, 0);
        });
        t::answer_message_box(MB_RESULT_OK);
        const std::size_t m0 = mark();
        choose(kCmdGrmInterpretation);
        const bool fired = fail && fail->fired();
        fail.reset();
        set_dialog_idle_hook({});
        EXPECT_TRUE(fired);
        EXPECT_EQ(messages_since(m0), std::vector<std::string>{std::string(kCannotAllocateAutoGrm)});
        EXPECT_EQ(t::pending_responders(), 0);
        EXPECT_EQ(td_results.LTDVALID, valid);
        EXPECT_EQ(td_results.NSEGS, segments);
        EXPECT_TRUE(pick_file.LSAVED);
    }
    sv.FITDIALOG = fit_dialog;
    sv.set_traces_loaded = set_traces_loaded;
}

TEST_F(CalculateTest, GrmTakesThePicksOfTheShotWindowFirst) {
    open_project(write_spread(earth_a(), "grmshot", true));
    pick_file.LRECIP = true;
    // The shot-record window shows shot 2 with picks on traces 1 and 3.
    int window = -1;
    WindowOpenChild(window, 0, 10, 10, 200, 150, "shot");
    ASSERT_GT(window, 0);
    child_windows.IWINSHOT = window;
    current_shot = 2;
    shot_record = SHOTREC{};
    shot_record.NTRACE = 3;
    shot_record.NSAMP = 20;
    shot_record.DT = 0.5f;
    shot_record.DELAY = 1.0f;
    shot_record.SHOTX = 50.0f;
    int status = 0;
    ALLOCSR(shot_record, status);
    ASSERT_EQ(status, 0);
    shot_record.GEOLOC = {40.0f, 45.0f, 50.0f};
    shot_record.IBPICK = {8, 0, 12};
    tv::shot_window.traces_loaded = true;  // the record is shown
    pick_file.SHOTS[1].LPICKED = false;
    pick_file.LSAVED = true;
    std::vector<float> seen_times;
    bool seen_picked = false;
    set_grm_entry([&] {
        const SHOTTIMES& s = pick_file.SHOTS[1];
        seen_times.assign(s.TRTIMES.begin(), s.TRTIMES.begin() + s.NGEO);
        seen_picked = s.LPICKED;
        return 0;
    });
    choose(kCmdGrmInterpretation);
    EXPECT_EQ(seen_times, (std::vector<float>{5.0f, 7.0f}));
    EXPECT_TRUE(seen_picked);
    EXPECT_FALSE(shot_record.LARRAYS);
    EXPECT_FALSE(pick_file.LSAVED);
    if (tv::window_open(child_windows.IWINSHOT)) WindowCloseChild(child_windows.IWINSHOT);
    child_windows.IWINSHOT = -1;
    tv::shot_window.traces_loaded = false;
}

TEST_F(CalculateTest, ForwardCalculationShowsTheModelAndRecordsTheChange) {
    open_project(write_spread(earth_a(), "forward", true));
    // The model moved: the stored synthetic times no longer belong to it.
    for (int k = 0; k < 11; ++k) tv::layer_model.ZVRT[k] = -12.0f;
    tv::layer_model.ZVRT[11] = tv::layer_model.ZVRT[14] = -12.0f;
    display_flags.IModelDisplay = 5;
    pick_file.LSAVED = true;
    choose(kCmdForwardCalculation);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    EXPECT_TRUE(t::menu_item_state(0, kCmdInvertedModel).checked);
    EXPECT_TRUE(FitBelongsToModel());
    EXPECT_GT(pick_file.RMSERR, 0.1f);
    EXPECT_FALSE(pick_file.LSAVED);
}

TEST_F(CalculateTest, InvertModelRunsOneIterationWithTheFillOff) {
    // Without a model it refuses and changes nothing.
    open_project(write_spread(earth_a(), "empty", false));
    ASSERT_EQ(tv::layer_model.NBOD, 0);
    pick_file.LSAVED = true;
    std::size_t m0 = mark();
    t::answer_message_box(MB_RESULT_OK);
    choose(kCmdInvertModel);
    EXPECT_EQ(messages_since(m0), std::vector<std::string>{std::string(kNoLayers)});
    EXPECT_TRUE(pick_file.LSAVED);
    WindowClose();
    loop_state.finished = true;

    open_project(write_spread(earth_a(), "invert", true));
    for (int k = 0; k < 11; ++k) tv::layer_model.ZVRT[k] = -12.0f;
    tv::layer_model.VBOD[0] = 2200.0f;
    display_flags.LCFill = true;
    pick_file.LSAVED = true;
    choose(kCmdForwardCalculation);
    const float before = pick_file.RMSERR;
    bool fill_during = true;
    std::string iteration;
    InversionView view;
    view.model = [&](AXISREC&, PICKFILE&, LAYERMODEL&) {
        fill_during = fill_during && display_flags.LCFill;
        iteration = t::dialog_field(kInversionDialog, kInversionIteration).text;
    };
    set_inversion_view(view);
    pick_file.LSAVED = true;
    m0 = mark();
    choose(kCmdInvertModel);
    EXPECT_TRUE(dialogs_since(m0).empty());
    EXPECT_FALSE(fill_during);
    EXPECT_EQ(iteration, "Iteration   1 of   1");
    EXPECT_TRUE(display_flags.LCFill);
    EXPECT_LT(pick_file.RMSERR, 0.5f * before);
    EXPECT_TRUE(FitBelongsToModel());
    EXPECT_TRUE(ModelIsValid(tv::layer_model));
    EXPECT_FALSE(pick_file.LSAVED);
}

TEST_F(CalculateTest, InvertModelKeepsTheReciprocalTimesOfAnUnchangedLayerCount) {
    // Two bodies; the head wave of the second (2400 m/s under 40 m) arrives
    // 0.3 ms after the first's at the farthest geophone, so the spread has
    // one layer. The derivative of its velocity (5 % faster) brings it in
    // first there, which must not cost the tables: the model the inversion
    // leaves (unchanged, as the data are its own times) has one layer again.
    const Earth earth{"D", 500.0f, {2000.0f, 2400.0f}, {flat_depths(10.0f), flat_depths(40.0f)}};
    open_project(write_spread(earth, "keep", true));
    ASSERT_EQ(tv::layer_model.NBOD, 2);
    ASSERT_EQ(pick_file.NLAYERS, 1);
    choose(kCmdEstimateLayerAssignments);
    choose(kCmdEstimateReciprocalTimes);
    ASSERT_TRUE(pick_file.LRECIP);
    ASSERT_FALSE(pick_file.RECIP.empty());
    const PICKFILE tables = pick_file;
    const LAYERMODEL start = tv::layer_model;
    {
        LAYERMODEL faster = start;
        faster.VBOD[1] *= 1.05f;
        PICKFILE trial = pick_file;
        run_forward(trial, faster, false, nullptr, nullptr);
        ASSERT_EQ(trial.NLAYERS, 2) << "the derivative run must reach layer 2";
    }

    choose(kCmdInvertModel);
    EXPECT_TRUE(same_model(tv::layer_model, start));
    EXPECT_TRUE(FitBelongsToModel());
    EXPECT_EQ(pick_file.NLAYERS, 1);
    EXPECT_TRUE(pick_file.LRECIP);
    EXPECT_EQ(pick_file.RECIP, tables.RECIP);
    EXPECT_EQ(pick_file.XYVALUES, tables.XYVALUES);
    EXPECT_EQ(pick_file.KOLOR, tables.KOLOR);

    // GRM Interpretation takes them.
    EXPECT_TRUE(grm_window_entered());
}

TEST_F(CalculateTest, CancelledInversionKeepsTheStartModelAndItsFit) {
    open_project(write_spread(earth_a(), "cancel", true));
    for (int k = 0; k < 11; ++k) tv::layer_model.ZVRT[k] = -12.0f;
    tv::layer_model.VBOD[0] = 2200.0f;
    choose(kCmdForwardCalculation);
    const LAYERMODEL start = tv::layer_model;
    display_flags.LCFill = true;
    // A press of CANCEL reaches the first derivative: the start run's
    // per-shot polls and the check after it take the exposes before it.
    int redraws = 0;
    InversionView view;
    view.model = [&](AXISREC&, PICKFILE&, LAYERMODEL&) {
        if (++redraws != 2) return;
        for (int s = 0; s <= 5; ++s) t::post_message(MSG_EXPOSE, 0);
        t::post_push_button(kInversionDialog, kInversionCancel);
    };
    set_inversion_view(view);
    pick_file.LSAVED = true;
    choose(kCmdInvertModel);
    EXPECT_TRUE(same_model(tv::layer_model, start));
    EXPECT_TRUE(FitBelongsToModel());
    EXPECT_TRUE(display_flags.LCFill);
    EXPECT_FALSE(t::dialog_visible(kInversionDialog));
    // Nothing changed, so nothing is marked to save.
    EXPECT_TRUE(pick_file.LSAVED);
}

TEST_F(CalculateTest, LayerAssignmentsCancelledSetNoFlag) {
    open_project(write_spread(earth_a(), "assign", true));
    display_flags.LAYERS = false;
    pick_file.LRECIP = true;
    ASSERT_TRUE(settle());
    ASSERT_TRUE(t::click_menu_item(0, kCmdEstimateLayerAssignments));
    t::post_push_button(kForwardProgressDialog, kForwardCancelButton);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(pick_file.LASSIGNED);
    EXPECT_TRUE(pick_file.LRECIP);
    EXPECT_FALSE(display_flags.LAYERS);
    EXPECT_FALSE(t::menu_item_state(0, kCmdColorCodeLayers).checked);
}

// A progress dialog takes the keyboard while it is shown; when it goes, the
// main window that had it has it again, so the next key reaches it.
TEST_F(CalculateTest, TheKeyboardComesBackToTheMainWindowAfterAProgressDialog) {
    open_project(write_spread(earth_a(), "keys", true));
    struct Case {
        const char* what;
        int command;
        int progress_dialog;
    };
    const Case cases[] = {
        {"Estimate Layer Assignments", kCmdEstimateLayerAssignments, kForwardProgressDialog},
        {"Invert Model", kCmdInvertModel, kInversionDialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSelect(0);
        WindowRaise();
        ASSERT_TRUE(settle());
        ASSERT_EQ(t::active_window(), 0);
        if (c.command == kCmdInvertModel) answer_proposed(151);
        const std::size_t shown = t::progress_log().size();
        choose(c.command);
        ASSERT_GT(t::progress_log().size(), shown);
        EXPECT_EQ(t::progress_log().back().dialog, c.progress_dialog);
        EXPECT_FALSE(t::dialog_visible(c.progress_dialog));
        EXPECT_EQ(t::active_window(), 0);
    }
}

TEST_F(CalculateTest, LayerToolsEditTheModelThenRecalculate) {
    struct Case {
        const char* name;
        int command;
        int dialog;  // 0: no dialog
        int field;
        int value;
        int chosen_body;
        int nbod_after;
        int points_after;  // boundary points of each body afterwards
        std::vector<float> velocities_after;
    } cases[] = {
        {"delete a layer",
         kCmdDeleteALayer,
         kDeleteLayerDialog,
         kDeleteLayerField,
         1,
         0,
         1,
         11,
         {3000.0f}},
        {"split a layer",
         kCmdSplitLayer,
         kSplitLayerDialog,
         kSplitLayerField,
         2,
         0,
         3,
         11,
         {1500.0f, 2250.0f, 3000.0f}},
        {"resample",
         kCmdResampleLayers,
         kResampleDialog,
         kResampleField,
         6,
         0,
         2,
         6,
         {1500.0f, 3000.0f}},
        {"pop-up delete", kCmdPopupDeleteLayer, 0, 0, 0, 2, 1, 11, {1500.0f}},
        {"pop-up split", kCmdPopupSplitLayer, 0, 0, 0, 1, 3, 11, {1000.0f, 1500.0f, 3000.0f}},
    };
    for (const Case& c : cases) {
        reset_layer_edits();
        open_project(write_spread(earth_b(), "tools", true));
        ASSERT_EQ(tv::layer_model.NBOD, 2);
        pick_file.LSAVED = true;
        loop_state.chosen_body = c.chosen_body;
        if (c.dialog != 0)
            t::answer_dialog(c.dialog, 1, [&] { WDialogPutInteger(c.field, c.value); });
        const std::size_t m0 = mark();
        // The pop-up menu's commands arrive as menu messages.
        if (c.chosen_body != 0)
            ASSERT_TRUE(command(c.command));
        else
            choose(c.command);
        EXPECT_EQ(dialogs_since(m0),
                  c.dialog ? std::vector<int>{c.dialog} : std::vector<int>{})
            << c.name;
        EXPECT_EQ(tv::layer_model.NBOD, c.nbod_after) << c.name;
        EXPECT_EQ(tv::layer_model.IV2[0] - tv::layer_model.IV1[0] - 3, c.points_after) << c.name;
        EXPECT_EQ(std::vector<float>(tv::layer_model.VBOD.begin(),
                                     tv::layer_model.VBOD.begin() + tv::layer_model.NBOD),
                  c.velocities_after)
            << c.name;
        EXPECT_TRUE(ModelIsValid(tv::layer_model)) << c.name;
        EXPECT_TRUE(NodeBlocksFollowLayers(tv::layer_model)) << c.name;
        EXPECT_TRUE(FitBelongsToModel()) << c.name;
        EXPECT_FALSE(pick_file.LSAVED) << c.name;
        WindowClose();
        loop_state.finished = true;
    }
}

TEST_F(CalculateTest, CancelledLayerDialogStillRecalculates) {
    open_project(write_spread(earth_b(), "toolcancel", true));
    const LAYERMODEL before = tv::layer_model;
    for (SHOTTIMES& s : pick_file.SHOTS) std::fill(s.SYNTIMES.begin(), s.SYNTIMES.end(), 0.0f);
    pick_file.LSAVED = true;
    cancel_dialog(kDeleteLayerDialog);
    choose(kCmdDeleteALayer);
    EXPECT_TRUE(same_model(tv::layer_model, before));
    EXPECT_TRUE(FitBelongsToModel());
    EXPECT_FALSE(pick_file.LSAVED);
    EXPECT_EQ(layer_edit_memory().del, 0);
}

// A proposal too large to show (1.25 times a deepest velocity of 1.0e10)
// shows as "Unknown": OK with it left alone adds the layer with it, every
// bit; typed over, the typed velocity goes in.
TEST_F(CalculateTest, AddLayerKeepsAnUnknownProposalLeftAlone) {
    for (const char* typed : {static_cast<const char*>(nullptr), "2500"}) {
        SCOPED_TRACE(typed ? typed : "left alone");
        open_project(write_spread(earth_a(), "unknown", true));
        tv::layer_model.VBOD[0] = 1.0e10f;
        const float proposed = 1.25f * 1.0e10f;
        std::string shown;
        t::answer_dialog(kAddLayerDialog, 1, [&] {
            WDialogGetString(kAddVelocityField, shown);
            if (typed) {
                EXPECT_TRUE(t::type_text(kAddLayerDialog, kAddVelocityField, typed));
            }
        });
        t::answer_message_box(MB_RESULT_OK);   // taken only by a refusal
        cancel_dialog(kAddLayerDialog);        // the dialog after one
        const std::size_t m0 = mark();
        choose(kCmdAddLayer);
        EXPECT_EQ(t::drop_responders(), 2);
        EXPECT_EQ(dialogs_since(m0), std::vector<int>{kAddLayerDialog});
        EXPECT_EQ(shown, "Unknown");
        ASSERT_EQ(tv::layer_model.NBOD, 2);
        EXPECT_EQ(tv::layer_model.VBOD[1], typed ? 2500.0f : proposed);
        WindowClose();
        loop_state.finished = true;
    }
}

TEST_F(CalculateTest, LayerToolsNeedAModel) {
    open_project(write_spread(earth_a(), "nomodel", false));
    ASSERT_EQ(tv::layer_model.NBOD, 0);
    for (int id : {kCmdAddLayer, kCmdDeleteALayer, kCmdSplitLayer, kCmdResampleLayers})
        EXPECT_FALSE(t::menu_item_state(0, id).enabled) << id;
    // Sent anyway (the pop-up commands are never greyed), each refuses.
    pick_file.LSAVED = true;
    const std::size_t m0 = mark();
    for (int k = 0; k < 6; ++k) t::answer_message_box(MB_RESULT_OK);
    for (int id : {kCmdAddLayer, kCmdDeleteALayer, kCmdSplitLayer, kCmdResampleLayers,
                   kCmdPopupDeleteLayer, kCmdPopupSplitLayer})
        ASSERT_TRUE(command(id));
    EXPECT_EQ(messages_since(m0), std::vector<std::string>(6, std::string(kNoLayers)));
    EXPECT_TRUE(dialogs_since(m0).empty());
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_EQ(tv::layer_model.NBOD, 0);
}

// A model holds at most 40 bodies (41 layers with the surface layer), the
// rows Layer Velocities shows: Add Layer adds the 40th with its dialog, and
// beyond it Add Layer and Split Layer (from the menu or the pop-up) refuse
// before any dialog, leaving the model and its saved state as they were.
TEST_F(CalculateTest, LayerToolsRefuseABodyBeyondTheMost) {
    auto stacked = [](int bodies) {
        Earth e{"stack", 500.0f, {}, {}};
        for (int i = 1; i <= bodies; ++i) {
            e.vbod.push_back(500.0f + 100.0f * static_cast<float>(i));
            e.depths.push_back(flat_depths(static_cast<float>(i)));
        }
        return e;
    };
    struct Case {
        const char* what;
        int bodies;
        int command;
        int chosen_body;  // the pop-up's body, 0 from the menu
        std::string refusal;  // empty: the edit goes ahead
    };
    const Case cases[] = {
        {"the 40th body added", 39, kCmdAddLayer, 0, ""},
        {"add beyond", 40, kCmdAddLayer, 0, std::string(kAddLayerTooMany)},
        {"split beyond", 40, kCmdSplitLayer, 0, std::string(kSplitLayerTooMany)},
        {"pop-up split beyond", 40, kCmdPopupSplitLayer, 3, std::string(kSplitLayerTooMany)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_layer_edits();
        open_project(write_spread(stacked(c.bodies), "stack", true));
        ASSERT_EQ(tv::layer_model.NBOD, c.bodies);
        const LAYERMODEL before = tv::layer_model;
        pick_file.LSAVED = true;
        loop_state.chosen_body = c.chosen_body;
        if (c.refusal.empty())
            t::answer_dialog(kAddLayerDialog, 1);
        else
            t::answer_message_box(MB_RESULT_OK);
        const std::size_t m0 = mark();
        if (c.chosen_body != 0)
            ASSERT_TRUE(command(c.command));
        else
            choose(c.command);
        EXPECT_EQ(t::pending_responders(), 0);
        t::drop_responders();
        if (c.refusal.empty()) {
            EXPECT_EQ(dialogs_since(m0), std::vector<int>{kAddLayerDialog});
            EXPECT_TRUE(messages_since(m0).empty());
            EXPECT_EQ(tv::layer_model.NBOD, kMostBodies);
            EXPECT_FALSE(pick_file.LSAVED);
        } else {
            EXPECT_TRUE(dialogs_since(m0).empty());
            EXPECT_EQ(messages_since(m0), std::vector<std::string>{c.refusal});
            EXPECT_TRUE(same_model(tv::layer_model, before));
            EXPECT_TRUE(pick_file.LSAVED);
        }
        WindowClose();
        loop_state.finished = true;
    }
}

TEST_F(CalculateTest, AutocalculateOnlySwitches) {
    open_project(write_spread(earth_a(), "auto", true));
    const DISPLAYFLAGS before = display_flags;
    const LAYERMODEL model_before = tv::layer_model;
    pick_file.LSAVED = true;
    for (bool expected : {!before.LAUTOCALC, before.LAUTOCALC}) {
        ASSERT_TRUE(settle());
        t::start_journal(0);
        ASSERT_TRUE(t::click_menu_item(0, kCmdAutocalculate));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(t::journal(0).empty());
        t::stop_journal(0);
        EXPECT_EQ(display_flags.LAUTOCALC, expected);
        EXPECT_EQ(t::menu_item_state(0, kCmdAutocalculate).checked, expected);
        EXPECT_EQ(display_flags.LCFill, before.LCFill);
        EXPECT_EQ(display_flags.LAYERS, before.LAYERS);
        EXPECT_EQ(display_flags.IModelDisplay, before.IModelDisplay);
        EXPECT_EQ(display_flags.IDataDisplay, before.IDataDisplay);
    }
    EXPECT_TRUE(same_model(tv::layer_model, model_before));
    EXPECT_TRUE(pick_file.LSAVED);
}

TEST(BoreholeSteps, TheNearestBoundaryPointIsFixedButNeverTheFirst) {
    // Body 2 over vertices 12..22: boundary points 12..18 at x 0, 10, .., 60,
    // closing vertices 19..22.
    LAYERMODEL m = layer_model(500.0f, {1500.0f, 3000.0f}, positions(7, 0.0f, 10.0f),
                               {std::vector<float>(7, -5.0f), std::vector<float>(7, -10.0f)});
    ASSERT_EQ(m.IV1[1], 12);
    ASSERT_EQ(m.IV2[1], 22);
    struct Case {
        float row_x;
        int fixed;  // 0: none
    } cases[] = {
        {41.0f, 16},   // nearest point 16 at x 40
        {0.0f, 0},     // nearest the first point: nothing
        {-30.0f, 0},   // beyond the first point
        {4.0f, 0},     // nearer the first than the second
        {6.0f, 13},    // nearer the second
        {60.0f, 18},   // the last boundary point
        {500.0f, 18},  // far beyond the end: never a closing vertex
        {45.0f, 16},   // a tie keeps the earlier point
    };
    for (const Case& c : cases) {
        LAYERMODEL e = m;
        for (auto& f : e.LZFIX) f = true;
        for (int v = 1; v <= e.IV2[1]; ++v) e.IPOINT[v - 1] = v == 15 ? 14 : v;
        PICKFILE pf;
        pf.NBH = 1;
        pf.BHPOS = {c.row_x};
        pf.BHDEPTH = {8.0f};
        fix_nearest_boundary_points(e, pf);
        for (int v = 1; v <= e.IV2[1]; ++v) {
            EXPECT_EQ(static_cast<bool>(e.LZFIX[v - 1]), v != c.fixed) << c.row_x << " v" << v;
            EXPECT_EQ(e.IPOINT[v - 1], v == 15 && c.fixed != 15 ? 14 : v) << c.row_x << " v" << v;
        }
    }
}

TEST(BoreholeSteps, BoundaryElevationsAreFreedButNotTheClosingVertices) {
    LAYERMODEL m = layer_model(500.0f, {1500.0f, 3000.0f}, positions(4, 0.0f, 10.0f),
                               {std::vector<float>(4, -5.0f), std::vector<float>(4, -10.0f)});
    // An inclusion body after the layers: all of its vertices are freed.
    for (auto& f : m.LZFIX) f = false;
    for (std::size_t v = 0; v < m.IPOINT.size(); ++v) m.IPOINT[v] = 1;
    m.LAYER[1] = false;
    free_boundary_elevations(m);
    for (int v = 1; v <= m.IV2[1]; ++v) {
        const bool closing_of_layer = v >= 5 && v <= 8;  // body 1: 1..4 points, 5..8 closing
        EXPECT_EQ(static_cast<bool>(m.LZFIX[v - 1]), !closing_of_layer) << v;
        EXPECT_EQ(m.IPOINT[v - 1], closing_of_layer ? 1 : v) << v;
    }
}

}  // namespace
}  // namespace tv::test
