// The Create Spread dialogs hold their titles, every field the import
// addresses, and the format buttons as one group in the order of the choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "formats/create_spread.h"
#include "kit/kit.h"
#include "kit/testing.h"

namespace {
namespace t = tv::testing;

TEST(CreateSpreadDialogs, TitlesFieldsAndTheFormatGroupOrder) {
    t::start();
    WDialogLoad(tv::kImportProgressDialog);
    EXPECT_EQ(t::dialog_title(tv::kImportProgressDialog), "File Import Progress");
    const std::vector<int> progress = t::dialog_fields(tv::kImportProgressDialog);
    for (int f : {tv::kImportStatusField, tv::kImportProgressBar, 2})
        EXPECT_NE(std::find(progress.begin(), progress.end(), f), progress.end()) << f;
    EXPECT_EQ(t::dialog_field(tv::kImportProgressDialog, tv::kImportProgressBar).kind, "progress");
    WDialogUnload();

    WDialogLoad(tv::kImportFormatDialog);
    EXPECT_EQ(t::dialog_title(tv::kImportFormatDialog),
              "Create Spread Wizard: Select Data Import Format");
    EXPECT_EQ(t::dialog_field(tv::kImportFormatDialog, 1).text, "Next->");
    EXPECT_EQ(t::dialog_field(tv::kImportFormatDialog, 2).text, "Cancel");
    const char* texts[] = {"SEG-1, SEG-2, SEG-Y, WQM Trace Data", "Sondravel .SDV Trace Data",
                           "MAVREL GRM data file",                "ASCII Files - 1 shot per file",
                           "Multiple-Shot ASCII file",            "Trace Data from SEG-Y files"};
    for (int k = 1; k <= 6; ++k) {
        const int id = tv::kImportFormatButtons[k - 1];
        SCOPED_TRACE(id);
        EXPECT_EQ(t::dialog_field(tv::kImportFormatDialog, id).text, texts[k - 1]);
        WDialogPutRadioButton(id);
        int index = 0;
        WDialogGetRadioButton(tv::kImportFormatButtons[0], index);
        EXPECT_EQ(index, k);
    }
    EXPECT_EQ(t::dialog_field(tv::kImportFormatDialog, tv::kImportMetresButton).text, "Meters");
    EXPECT_EQ(t::dialog_field(tv::kImportFormatDialog, tv::kImportFeetButton).text, "Feet");
    WDialogUnload();
    WindowClose();
}

}  // namespace
