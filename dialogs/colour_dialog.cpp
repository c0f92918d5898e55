#include "dialogs/colour_dialog.h"

#include <array>
#include <string>

#include "dialogs/dialog_loop.h"
#include "kit/kit.h"
#include "library/display_flags.h"

namespace {

constexpr int kDialog = 253;
constexpr int kShotLayerGrid = 1326;

struct ColourList {
    int field;
    int DISPLAYFLAGS::*member;
};

// The ten drop-down lists and the member each edits.
constexpr std::array<ColourList, 10> kLists{{
    {1130, &DISPLAYFLAGS::KGRID},
    {1321, &DISPLAYFLAGS::KTRAC},
    {1322, &DISPLAYFLAGS::KFBRK},
    {1365, &DISPLAYFLAGS::KBACK},
    {1323, &DISPLAYFLAGS::KELEV},
    {1324, &DISPLAYFLAGS::KLABL},
    {1325, &DISPLAYFLAGS::KSPEC},
    {1336, &DISPLAYFLAGS::KBORE},
    {1366, &DISPLAYFLAGS::KRAYS},
    {1367, &DISPLAYFLAGS::KARCS},
}};

constexpr int kColours = static_cast<int>(tv::kPlotterColourNames.size());

const std::array<std::string, kColours>& colour_names() {
    static const std::array<std::string, kColours> names = [] {
        std::array<std::string, kColours> n;
        for (int k = 0; k < kColours; ++k) n[static_cast<std::size_t>(k)] = std::string(tv::kPlotterColourNames[static_cast<std::size_t>(k)]);
        return n;
    }();
    return names;
}

// A list entry (1-based) back to its colour; a list left without a choice
// keeps the colour it had.
int colour_of(int entry, int old) { return entry >= 1 && entry <= kColours ? entry - 1 : old; }

}  // namespace

void COLORDLG(int& status) {
    status = -1;
    if (!tv::load(kDialog)) return;
    const auto& names = colour_names();
    for (const ColourList& l : kLists) WDialogPutMenu(l.field, names.data(), kColours, display_flags.*l.member + 1);
    std::array<int, 10> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = display_flags.KTVLT[i] + 1;
    WGridRows(kShotLayerGrid, static_cast<int>(rows.size()));
    WGridPutMenu(kShotLayerGrid, 1, names.data(), kColours, rows.data(), static_cast<int>(rows.size()));

    if (tv::confirmed()) {
        WDialogSelect(kDialog);
        for (const ColourList& l : kLists) {
            int entry = 0;
            WDialogGetMenu(l.field, entry);
            display_flags.*l.member = colour_of(entry, display_flags.*l.member);
        }
        WGridGetMenu(kShotLayerGrid, 1, rows.data(), static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) display_flags.KTVLT[i] = colour_of(rows[i], display_flags.KTVLT[i]);
        status = 0;
    }
    WDialogSelect(kDialog);
    WDialogUnload();
}
