// The report font's dialog operation: the run's font goes into the dialog's
// two button groups and two sizes, and comes back from them after OK.
#include <array>
#include <utility>

#include "reports/report.h"

namespace {

std::function<int(tv::ReportFontFields&)>& font_dialog() {
    static std::function<int(tv::ReportFontFields&)> dialog;
    return dialog;
}

// The family and style that each button stands for, in button order.
constexpr std::array<int, 3> kFamilies{101, 102, 103};
constexpr std::array<int, 4> kStyles{0, 2, 1, 3};

// The button standing for a value; a value no button stands for selects the
// first one.
template <std::size_t N>
int button_of(const std::array<int, N>& values, int value) {
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int>(i) + 1;
    return 1;
}

// The value of a chosen button; one outside the group reads as the first.
template <std::size_t N>
int value_of(const std::array<int, N>& values, int button) {
    if (button < 1 || button > static_cast<int>(N)) return values[0];
    return values[static_cast<std::size_t>(button - 1)];
}

}  // namespace

namespace tv {

void set_report_font_dialog(std::function<int(ReportFontFields&)> dialog) {
    font_dialog() = std::move(dialog);
}

}  // namespace tv

void GETFONTTYPE(int& status) {
    status = -1;
    if (!font_dialog()) return;
    tv::ReportFontFields fields;
    fields.family_button = button_of(kFamilies, report_font.IFAMILY);
    fields.style_button = button_of(kStyles, report_font.ISTYLE);
    fields.width = report_font.WIDTH;
    fields.height = report_font.HEIGHT;
    if (font_dialog()(fields) != 1) return;
    status = 0;
    report_font.WIDTH = fields.width;
    report_font.HEIGHT = fields.height;
    report_font.IFAMILY = value_of(kFamilies, fields.family_button);
    report_font.ISTYLE = value_of(kStyles, fields.style_button);
}
