// The dialog fields that show a value the program keeps in range refuse
// what lies outside the range the value declares (tv::Setting of a setting,
// tv::KeptRange of the inversion's stopping rules): the resource writes each
// field's range a second time, and a range changed in one place only would
// let the dialog take a value that the value's own routine then replaces,
// or refuse one it keeps.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/grm_parameter_dialogs.h"
#include "dialogs/model_dialogs.h"
#include "dialogs/trace_plot_dialog.h"
#include "kit/resources.h"
#include "kit/testing.h"
#include "model/grm_parms.h"
#include "model/inversion_control.h"
#include "storage/trace_params.h"

namespace {

const tv::kit::Control* find_control(const std::vector<tv::kit::DialogRow>& rows, int id) {
    for (const auto& row : rows)
        for (const auto& c : row.items) {
            if (c.id == id && c.kind != tv::kit::ControlKind::Text) return &c;
            if (const tv::kit::Control* inner = find_control(c.body, id)) return inner;
        }
    return nullptr;
}

TEST(SettingRanges, DialogFieldsHaveTheDeclaredRanges) {
    tv::testing::start();
    struct Case {
        const char* what;
        int dialog, field;
        float low, high;  // the declaration's range as the field shows it
    };
    std::vector<Case> cases;
    for (int dialog : {tv::kGrmParmsDialog, tv::kGrmParmsAvailableDialog}) {
        cases.push_back({"MINDA", dialog, 1032, GRMPARMS::kMINDA.low, GRMPARMS::kMINDA.high});
        cases.push_back({"MINTI", dialog, 1242, GRMPARMS::kMINTI.low, GRMPARMS::kMINTI.high});
        cases.push_back({"MINVA", dialog, 1035, GRMPARMS::kMINVA.low, GRMPARMS::kMINVA.high});
        cases.push_back({"DAFIT", dialog, 1033, GRMPARMS::kDAFIT.low, GRMPARMS::kDAFIT.high});
        cases.push_back({"TIFIT", dialog, 1243, GRMPARMS::kTIFIT.low, GRMPARMS::kTIFIT.high});
        cases.push_back({"VAFIT", dialog, 1037, GRMPARMS::kVAFIT.low, GRMPARMS::kVAFIT.high});
        cases.push_back({"VELMAX", dialog, 1374, GRMPARMS::kVELMAX.low, GRMPARMS::kVELMAX.high});
    }
    cases.push_back({"TRWIDTH", tv::kTracePlotDialog, tv::kTraceWidthField, TRPARMS::kTRWIDTH.low,
                     TRPARMS::kTRWIDTH.high});
    cases.push_back({"TRCLIP", tv::kTracePlotDialog, tv::kTraceClipField, TRPARMS::kTRCLIP.low,
                     TRPARMS::kTRCLIP.high});
    cases.push_back({"PIXSCALE", tv::kTracePlotDialog, tv::kPixelScaleField, TRPARMS::kPIXSCALE.low,
                     TRPARMS::kPIXSCALE.high});
    // The AGC window is shown as a percentage of the trace length.
    cases.push_back({"AGCLEN", tv::kTracePlotDialog, tv::kAgcWindowField, 100.0f * TRPARMS::kAGCLEN.low,
                     100.0f * TRPARMS::kAGCLEN.high});
    // Inversion Parameters sets these ranges itself; its resource gives the same.
    constexpr int inversion = tv::kInversionParametersDialog;
    cases.push_back({"MAXITER", inversion, tv::kIterationsField, static_cast<float>(INVCONTROL::kMAXITER.low),
                     static_cast<float>(INVCONTROL::kMAXITER.high)});
    cases.push_back({"RATIO", inversion, tv::kRatioField, INVCONTROL::kRATIO.low, INVCONTROL::kRATIO.high});
    cases.push_back({"FLOOR", inversion, tv::kFloorField, INVCONTROL::kFLOOR.low, INVCONTROL::kFLOOR.high});

    const tv::kit::ResourceSet& set = tv::kit::resources();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in dialog " + std::to_string(c.dialog));
        const auto d = set.dialogs.find(c.dialog);
        ASSERT_NE(d, set.dialogs.end());
        const tv::kit::Control* field = find_control(d->second.body, c.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->range.has_low && field->range.has_high);
        EXPECT_EQ(static_cast<float>(field->range.low), c.low);
        EXPECT_EQ(static_cast<float>(field->range.high), c.high);
    }
}

}  // namespace
