// The survey planning dialogs through the harness: the plan shown and read
// back, the refusals, and the topography import, after which the spread and
// the model either hold the planned spread or are as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/survey_plan_dialogs.h"
#include "kit/kit.h"
#include "formats/import_settings.h"
#include "kit/testing.h"
#include "model/layer_model.h"
#include "model/survey_plan.h"
#include "storage/pick_file.h"
#include "tests/common/testdata.h"

namespace {

namespace t = tv::testing;

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class SurveyPlanDialogs : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        tv::reset_plan_parms();
        folder = tv::test::temp_dir();
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
        tv::reset_plan_parms();
        tv::topography_columns = tv::TopographyColumns{};
    }
    // A loaded spread and model the dialogs must leave alone unless they plan.
    static PICKFILE old_spread() {
        PICKFILE pf;
        pf.PFNAME = "old line";
        pf.NSHOTS = 1;
        pf.SHOTS.resize(1);
        pf.SHOTS[0].SHOTX = 3.0f;
        pf.LSAVED = true;
        pf.UNITS = "(m)";
        return pf;
    }
    static LAYERMODEL old_model() {
        LAYERMODEL m;
        m.NTOPO = 2;
        m.XTOPO = {0.0f, 50.0f, 1.0e11f, 1.0e11f, -1.0e11f, -1.0e11f};
        m.ZTOPO = {5.0f, 5.0f, 5.0f, -1.0e11f, -1.0e11f, 5.0f};
        m.XEAST = std::vector<float>(6, 1.0e20f);
        m.YNORTH = std::vector<float>(6, 1.0e20f);
        return m;
    }
    static void expect_unchanged(const PICKFILE& pf, const LAYERMODEL& m) {
        EXPECT_EQ(pf.PFNAME, "old line");
        ASSERT_EQ(pf.SHOTS.size(), 1u);
        EXPECT_EQ(pf.SHOTS[0].SHOTX, 3.0f);
        EXPECT_EQ(m.XTOPO, old_model().XTOPO);
        EXPECT_EQ(m.ZTOPO, old_model().ZTOPO);
    }
    static std::string shown(int d, int f) { return trimmed(t::dialog_field(d, f).text); }
};

TEST_F(SurveyPlanDialogs, PlanningShowsThePlanReadsItBackAndBuildsTheSpread) {
    const int d = tv::kSurveyPlanningDialog;
    PICKFILE pf = old_spread();
    LAYERMODEL m = old_model();
    int status = 9;
    // Cancel: nothing read, nothing changed.
    t::answer_dialog(d, 2, [&] {
        EXPECT_EQ(t::dialog_title(d), "Survey Planning");
        EXPECT_EQ(shown(d, 1343), "24");
        EXPECT_EQ(shown(d, 1213), "1.0");
        EXPECT_EQ(shown(d, 1345), "2");
        EXPECT_EQ(shown(d, 1346), "6.0");
        EXPECT_EQ(shown(d, 1349), "3");
        for (int f : {1342, 1348, 1344, 1347, 1351}) EXPECT_EQ(t::dialog_field(d, f).value, 1) << f;
        EXPECT_EQ(t::dialog_field(d, 1350).value, 0);
        EXPECT_TRUE(t::type_text(d, 1343, "30"));
    });
    PLANDLG(pf, m, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(plan_parms.NGEOPLAN, 24);
    expect_unchanged(pf, m);

    // No shot type: the message, -1, and the entries shown next time.
    t::answer_dialog(d, 1, [&] {
        EXPECT_TRUE(t::type_text(d, 1343, "12"));
        EXPECT_TRUE(t::type_text(d, 1213, "5"));
        for (int f : {1342, 1344, 1347}) EXPECT_TRUE(t::click_button(d, f));
    });
    t::answer_message_box(1);
    PLANDLG(pf, m, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t::modal_log().back().text, "No shots selected");
    expect_unchanged(pf, m);
    t::answer_dialog(d, 1, [&] {
        EXPECT_EQ(shown(d, 1343), "12");
        EXPECT_EQ(shown(d, 1213), "5.0");
        EXPECT_EQ(t::dialog_field(d, 1342).value, 0);
        EXPECT_TRUE(t::click_button(d, 1342));
        EXPECT_TRUE(t::click_button(d, 1348));  // end shots half a spacing outside
    });
    PLANDLG(pf, m, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(pf.PFNAME, "design *");
    ASSERT_EQ(pf.NSHOTS, 2);
    EXPECT_FLOAT_EQ(pf.SHOTS[0].SHOTX, 2.5f);
    EXPECT_FLOAT_EQ(pf.SHOTS[1].SHOTX, 62.5f);
    EXPECT_EQ(pf.SHOTS[0].NGEO, 12);
    EXPECT_EQ(pf.UNITS, "(m)");
    // The flat topography replaced the model's.
    EXPECT_EQ(m.NTOPO, 2);
    EXPECT_FLOAT_EQ(m.XTOPO[0], 5.0f);
    EXPECT_FLOAT_EQ(m.XTOPO[1], 60.0f);
    EXPECT_EQ(pf.SHOTS[0].SHOTELEV, 0.0f);
}

TEST_F(SurveyPlanDialogs, ImportedTopographyOrItsCancelsAndFailures) {
    const int d = tv::kSurveyPlanningDialog;
    const std::string file = folder + "/surface.txt";
    {
        std::ofstream out(file);
        out << "0 10\n30 40\n";
    }
    auto choose_import = [&] {
        t::answer_dialog(d, 1, [&] { EXPECT_TRUE(t::click_button(d, 1350)); });
    };
    struct Case {
        const char* what;
        std::function<void()> answers;
        int status;
    };
    const std::vector<Case> cases = {
        {"file selection cancelled", [] { t::answer_cancel(); }, 1},
        {"column choice cancelled",
         [&] {
             t::answer_file(file);
             t::answer_dialog(167, 2);
         },
         1},
        {"no values in the columns",
         [&] {
             t::answer_file(file);
             t::answer_dialog(167, 1, [] {
                 WDialogPutInteger(1240, 0);
                 WDialogPutInteger(1239, 0);
             });
             t::answer_message_box(1);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PICKFILE pf = old_spread();
        LAYERMODEL m = old_model();
        choose_import();
        c.answers();
        int status = 9;
        PLANDLG(pf, m, status);
        EXPECT_EQ(status, c.status);
        expect_unchanged(pf, m);
    }
    // The import taken: the elevations follow the file's surface.
    PICKFILE pf = old_spread();
    LAYERMODEL m = old_model();
    t::answer_dialog(d, 1, [&] {
        EXPECT_EQ(t::dialog_field(d, 1350).value, 1);  // the choice is remembered
    });
    t::answer_file(file);
    t::answer_dialog(167, 1, [] {
        WDialogPutInteger(1240, 1);
        WDialogPutInteger(1239, 2);
    });
    int status = 9;
    PLANDLG(pf, m, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(m.NTOPO, 2);
    EXPECT_FLOAT_EQ(m.XTOPO[1], 30.0f);
    EXPECT_FLOAT_EQ(pf.SHOTS[0].SHOTELEV, 11.0f);  // end shot 1 on geophone 1 at 1.0
    EXPECT_FLOAT_EQ(pf.SHOTS[2].GEOLOCZ[23], 34.0f);
}

TEST_F(SurveyPlanDialogs, PlanEditorRebuildsTheShotsOverTheModelsSurface) {
    const int d = tv::kEditSurveyPlanDialog;
    PICKFILE pf = old_spread();
    const LAYERMODEL m = old_model();
    int status = 9;
    t::answer_dialog(d, 2, [&] {
        EXPECT_EQ(t::dialog_title(d), "Edit Survey Plan");
        EXPECT_EQ(shown(d, 1349), "3");
        EXPECT_EQ(shown(d, 1346), "6.0");
        EXPECT_FALSE(t::dialog_field(d, 1343).present);
    });
    EDITPLANDLG(pf, m, status);
    EXPECT_EQ(status, 1);
    expect_unchanged(pf, m);

    t::answer_dialog(d, 1, [&] {
        for (int f : {1342, 1344, 1347}) EXPECT_TRUE(t::click_button(d, f));
    });
    t::answer_message_box(1);
    EDITPLANDLG(pf, m, status);
    EXPECT_EQ(status, -1);
    expect_unchanged(pf, m);

    // Both dialogs build the same spread from one plan.
    t::answer_dialog(d, 1, [&] {
        for (int f : {1342, 1344, 1347}) EXPECT_TRUE(t::click_button(d, f));
    });
    EDITPLANDLG(pf, m, status);
    ASSERT_EQ(status, 0);
    PICKFILE direct;
    direct.UNITS = "(m)";
    ASSERT_EQ(tv::build_planned_spread(plan_parms, m, direct), 0);
    ASSERT_EQ(pf.NSHOTS, direct.NSHOTS);
    for (int s = 0; s < pf.NSHOTS; ++s) {
        EXPECT_EQ(pf.SHOTS[s].SHOTX, direct.SHOTS[s].SHOTX);
        EXPECT_EQ(pf.SHOTS[s].NGEO, direct.SHOTS[s].NGEO);
        EXPECT_EQ(pf.SHOTS[s].OFFSETS, direct.SHOTS[s].OFFSETS);
        EXPECT_EQ(pf.SHOTS[s].GEOLOCZ, direct.SHOTS[s].GEOLOCZ);
    }
    EXPECT_FLOAT_EQ(pf.SHOTS[0].SHOTELEV, 5.0f);  // the model's surface
}

}  // namespace
