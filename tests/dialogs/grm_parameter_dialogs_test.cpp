// The GRM parameter dialogs through the harness: the defaults of
// out-of-range parameters, which of the two parameter dialogs shows, the
// unit label, the kinds of velocity analysis with the X-Y grid, and the
// fitting-error dialog's three answers.
#include "dialogs/grm_parameter_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/grm/main_window_fixture.h"

namespace {

namespace t = tv::testing;
using tv::test::DialogScript;
using tv::test::trimmed;

class GrmParameterDialogs : public tv::test::WithMainWindow {};

// OK in the analysis dialog as it stands.
void analysis_ok(DialogScript& s) {
    s.then(204, [] { t::post_push_button(204, 1); });
}

TEST_F(GrmParameterDialogs, StartValuesAreBroughtToTheirDefaults) {
    // The program's start values: the fields the settings file has not set
    // are zero, out of range.
    GRMPARMS p;
    p.MINDA = 150;
    DialogScript s;
    analysis_ok(s);
    std::string tifit, velmax, minti, minda, unit;
    int average = 0;
    t::answer_dialog(155, 2, [&] {
        tifit = trimmed(t::dialog_field(155, 1243).text);
        velmax = trimmed(t::dialog_field(155, 1374).text);
        minti = trimmed(t::dialog_field(155, 1242).text);
        minda = trimmed(t::dialog_field(155, 1032).text);
        unit = t::dialog_field(155, 1375).text;
        average = t::dialog_field(155, 1219).value;
    });
    int status = 0;
    AUTOGRMPARMS(p, 10000, 0, 10000, 0, 10000, 0, "(m)     ", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(tifit, "5.5");
    EXPECT_EQ(velmax, "15000.0");
    EXPECT_EQ(minti, "4");
    EXPECT_EQ(minda, "3");
    EXPECT_EQ(unit, "m/s");
    EXPECT_EQ(average, 1);
    // The defaults stay in the record after the Cancel.
    EXPECT_EQ(p.MINDA, 3);
    EXPECT_EQ(p.MINTI, 4);
    EXPECT_FLOAT_EQ(p.TIFIT, 5.5f);
    EXPECT_FLOAT_EQ(p.VELMAX, 15000.0f);
    EXPECT_EQ(p.ISHIFT, 2);
}

TEST_F(GrmParameterDialogs, WhichDialogAndItsUnit) {
    struct Case {
        int pairs[6];
        const char* units;
        int dialog;
        const char* unit;
    } cases[] = {
        {{10000, 0, 10000, 0, 10000, 0}, "(m)     ", 155, "m/s"},
        {{1, 6, 5, 35, 6, 26}, "(ft)    ", 194, "ft/s"},
        {{1, 6, 5, 5, 6, 26}, "(ft)", 155, "ft/s"},
    };
    for (const Case& c : cases) {
        GRMPARMS p;
        DialogScript s;
        analysis_ok(s);
        std::string unit, available;
        t::answer_dialog(c.dialog, 1, [&] {
            unit = t::dialog_field(c.dialog, 1375).text;
            if (c.dialog == 194) available = trimmed(t::dialog_field(194, 1311).text);
            t::type_text(c.dialog, 1032, "6");
        });
        int status = -1;
        AUTOGRMPARMS(p, c.pairs[0], c.pairs[1], c.pairs[2], c.pairs[3], c.pairs[4], c.pairs[5], c.units, status);
        EXPECT_EQ(status, 0) << c.dialog;
        EXPECT_EQ(unit, c.unit) << c.units;
        if (c.dialog == 194) {
            EXPECT_EQ(available, "35");
        }
        EXPECT_EQ(p.MINDA, 6);
    }
}

TEST_F(GrmParameterDialogs, AnalysisKindsAndTheXyGrid) {
    // The radio from IVATYPE, the grid enabled only for the partial
    // analysis, typed X-Y values read back on OK; Cancel shows nothing else.
    struct Case {
        int ivatype;
        int radio;
        bool grid_enabled;
    } cases[] = {{0, 1316, false}, {2, 1317, true}, {3, 1319, false}, {7, 1320, false}};
    for (const Case& c : cases) {
        GRMPARMS p;
        p.IVATYPE = c.ivatype;
        p.NXY = 2;
        p.XYLAYER = {5.164f, 8.0f};
        DialogScript s;
        s.then(204, [&] {
            EXPECT_EQ(t::dialog_field(204, c.radio).value, 1) << c.ivatype;
            EXPECT_EQ(t::dialog_field(204, 1318).state == 1, c.grid_enabled) << c.ivatype;
            EXPECT_EQ(t::grid_rows(204, 1318), 2);
            EXPECT_EQ(t::grid_cell(204, 1318, 1, 2), "2");
            t::click_button(204, 1317);
        });
        s.then(204, [] {
            EXPECT_EQ(t::dialog_field(204, 1318).state, 1);
            t::type_grid_cell(204, 1318, 2, 1, "6.5");
            t::post_push_button(204, 1);
        });
        int status = -1;
        AUTOGRMTYPE(p, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(p.IVATYPE, 2);
        EXPECT_FLOAT_EQ(p.XYLAYER[0], 6.5f);
        EXPECT_FLOAT_EQ(p.XYLAYER[1], 8.0f);
    }
    GRMPARMS p;
    DialogScript s;
    s.then(204, [] { t::post_push_button(204, 2); });
    int status = 0;
    AUTOGRMPARMS(p, 10000, 0, 10000, 0, 10000, 0, "", status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(t::dialog_loaded(155));
}

// The X-Y grid of the velocity-analysis dialog with 130 values, past the 100
// rows of its resource: all shown, the last one typed over and read back,
// the others as they were.
TEST_F(GrmParameterDialogs, XyGridShowsAndReadsBackEveryValuePastTheResourceRows) {
    constexpr int kRows = 130;
    GRMPARMS p;
    p.IVATYPE = 2;
    p.NXY = kRows;
    p.XYLAYER.assign(kRows, 0.0f);
    for (int k = 0; k < kRows; ++k) p.XYLAYER[static_cast<std::size_t>(k)] = 1.0f + 0.5f * static_cast<float>(k);
    DialogScript s;
    s.then(204, [&] {
        EXPECT_EQ(t::grid_rows(204, 1318), kRows);
        EXPECT_EQ(t::grid_cell(204, 1318, 1, kRows), std::to_string(kRows));
        EXPECT_TRUE(t::type_grid_cell(204, 1318, 2, kRows, "99.5"));
        t::post_push_button(204, 1);
    });
    int status = -1;
    AUTOGRMTYPE(p, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(static_cast<int>(p.XYLAYER.size()), kRows);
    EXPECT_FLOAT_EQ(p.XYLAYER[kRows - 1], 99.5f);
    for (int k = 0; k < kRows - 1; ++k)
        EXPECT_FLOAT_EQ(p.XYLAYER[static_cast<std::size_t>(k)], 1.0f + 0.5f * static_cast<float>(k)) << k;
}

// OK in both parameter dialogs with the reals left alone: each keeps every
// bit though shown with one decimal, and a ceiling too wide for the field's
// pattern shows in an exponent form that OK passes (not asterisks that it
// would refuse as no number). A typed field is taken, the others kept.
TEST_F(GrmParameterDialogs, ParametersOkKeepsTheRealsLeftAlone) {
    struct Case {
        const char* what;
        int dialog;
        int pairs[6];
        int field;  // typed into (0: none)
        const char* typed;
    };
    const Case cases[] = {
        {"155, nothing typed", 155, {10000, 0, 10000, 0, 10000, 0}, 0, ""},
        {"194, nothing typed", 194, {1, 6, 5, 35, 6, 26}, 0, ""},
        {"155, ceiling typed", 155, {10000, 0, 10000, 0, 10000, 0}, 1374, "20000"},
        {"194, plot time typed", 194, {1, 6, 5, 35, 6, 26}, 1040, "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GRMPARMS p;
        p.DAFIT = 5.55f, p.VAFIT = 12.34f, p.TIFIT = 0.123f, p.PLOTTIME = 87.654f, p.VELMAX = 123456.0f;
        p.MINDA = 3, p.MINVA = 8, p.MINTI = 4, p.ISHIFT = 2;
        const GRMPARMS before = p;
        DialogScript s;
        analysis_ok(s);
        std::string velmax, dafit;
        t::answer_dialog(c.dialog, 1, [&] {
            velmax = trimmed(t::dialog_field(c.dialog, 1374).text);
            dafit = trimmed(t::dialog_field(c.dialog, 1033).text);
            if (c.field != 0) {
                EXPECT_TRUE(t::type_text(c.dialog, c.field, c.typed));
            }
        });
        auto boxes = [] {
            int n = 0;
            for (const t::ModalRequest& r : t::modal_log()) n += r.kind == t::ModalRequest::Kind::MessageBox;
            return n;
        };
        const int boxes_before = boxes();
        int status = 5;
        AUTOGRMPARMS(p, c.pairs[0], c.pairs[1], c.pairs[2], c.pairs[3], c.pairs[4], c.pairs[5], "(m)", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(boxes(), boxes_before);  // no refusal
        EXPECT_EQ(dafit, "5.6");
        EXPECT_EQ(velmax, "1.23E+05");
        EXPECT_EQ(p.DAFIT, before.DAFIT);
        EXPECT_EQ(p.VAFIT, before.VAFIT);
        EXPECT_EQ(p.TIFIT, before.TIFIT);
        EXPECT_EQ(p.PLOTTIME, c.field == 1040 ? 40.0f : before.PLOTTIME);
        EXPECT_EQ(p.VELMAX, c.field == 1374 ? 20000.0f : before.VELMAX);
    }
}

// OK in the analysis dialog: the X-Y values left alone keep every bit though
// the column shows one decimal; the one typed is taken.
TEST_F(GrmParameterDialogs, XyGridOkKeepsTheValuesLeftAlone) {
    GRMPARMS p;
    p.IVATYPE = 2;
    p.NXY = 3;
    p.XYLAYER = {5.164f, 8.05f, 12.3456f};
    std::string shown;
    DialogScript s;
    s.then(204, [&] {
        shown = trimmed(t::grid_cell(204, 1318, 2, 1));
        EXPECT_TRUE(t::type_grid_cell(204, 1318, 2, 2, "7.25"));
        t::post_push_button(204, 1);
    });
    int status = -1;
    AUTOGRMTYPE(p, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown, "5.2");
    EXPECT_EQ(p.XYLAYER, (std::vector<float>{5.164f, 7.25f, 12.3456f}));
}

TEST_F(GrmParameterDialogs, FitErrorsAnswers) {
    tv::GrmRunStats st;
    st.da = {0.1f, 0.4f, 0.25f, 0.3f};
    st.da_shortest = 1;
    st.da_longest = 6;
    st.ti_shortest = {5};
    st.ti_longest = {35};
    st.va_shortest = 6;
    st.va_longest = 26;
    st.da_used = 8;
    st.ti_discarded_velocity = 2;
    struct Case {
        int button;
        int status;
        bool revise;
    } cases[] = {{1, 0, false}, {2, -1, false}, {1251, 0, true}};
    for (const Case& c : cases) {
        GRMPARMS p;
        DialogScript s;
        s.then(153, [&] {
            EXPECT_EQ(trimmed(t::dialog_field(153, 1044).text), "0.4");
            EXPECT_EQ(trimmed(t::dialog_field(153, 1220).text), "8");
            EXPECT_EQ(trimmed(t::dialog_field(153, 1248).text), "35");
            EXPECT_EQ(trimmed(t::dialog_field(153, 1376).text), "2");
            t::post_push_button(153, c.button);
        });
        if (c.revise) {
            analysis_ok(s);
            // Every pair has longest above shortest: the dialog with them.
            t::answer_dialog(194, 1);
        }
        int status = 5;
        bool revise = false;
        FITDIALOG(p, st, "(m)", status, revise);
        EXPECT_EQ(status, c.status) << c.button;
        EXPECT_EQ(revise, c.revise) << c.button;
        EXPECT_FALSE(t::dialog_loaded(153));
    }
}

}  // namespace
