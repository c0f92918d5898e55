#include "dialogs/dialog_loop.h"
#include "dialogs/grm_section_dialogs.h"
#include "dialogs/shown_values.h"
#include "dialogs/velocity_fields.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "grm/composite_section.h"
#include "grm/xyz_parms.h"
#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "library/text_conversion.h"
#include "storage/records/grm_section.h"
#include "resources/command_ids.h"

namespace tv {

TimeDepthEditorSize time_depth_editor_size;

void reset_time_depth_editor_size() { time_depth_editor_size = TimeDepthEditorSize{}; }

}  // namespace tv

namespace {

using Index = std::size_t;

constexpr float kNullLimit = 1.0e10f;
// The width the kit gives a window opened without one.
constexpr int kEditorDefaultWidth = 640;

using tv::confirmed;
using tv::load;

// Puts a column of reals, values of 1.0e10 or more left empty.
void put_values(int grid, int column, const float* values, int n) {
    for (int row = 1; row <= n; ++row) {
        const float v = values[row - 1];
        if (v < kNullLimit)
            WGridPutCellReal(grid, column, row, v, "(F9.1)");
        else
            WGridClearCell(grid, column, row);
    }
}

}  // namespace

void DEPSECTDLG(int& status) {
    status = -1;
    if (!load(tv::kDepthSectionDialog)) return;
    DEPSECTPARMS& p = depsect_parms;
    tv::FieldBindings fields;
    fields.choice(p.IFILLSV, {1224, 1225, 1226, 1257})
        .choice(p.IFILLRV, {1227, 1228, 1230})
        .choice(p.IFILLTD, {1229, 1231, 1233})
        .check(1258, p.LSIVEL)
        .integer(1255, p.NSIVEL)
        .check(1259, p.LSITD)
        .integer(1256, p.NSITD)
        .check(1234, p.LEXTSV)
        .check(1235, p.LEXTRV);
    fields.put();
    if (confirmed()) {
        status = 0;
        fields.get();
    }
    WDialogUnload();
}

void XYZDLG(int& status) {
    status = -1;
    if (!load(tv::kXyzDialog)) return;
    XYZPARMS& p = xyz_parms;
    tv::FieldBindings fields;
    fields.check(1260, p.LEASTNORTH)
        .check(1261, p.LSTATION)
        .check(1263, p.LVELOCITY)
        .check(1265, p.LDEPTH)
        .check(1266, p.LELEVATION)
        .check(1264, p.LTIMEDEPTH);
    // The tie points: an angle code below 1 shows as the first button,
    // above 3 as the third.
    int angle = std::clamp(display_flags.IAngle, 1, 3);
    fields.choice(angle, {1306, 1307, 1352}).either(p.LMODEL, 1337, 1210);
    if (tv::ask_fields(tv::kXyzDialog, fields)) {
        status = 0;
        display_flags.IAngle = angle;
    }
}

namespace tv {

bool open_time_depth_editor(const DDSECTION& s, TimeDepthEditor& e) {
    e = TimeDepthEditor{};
    e.np = std::max(0, std::min({s.NP, static_cast<int>(s.DDPOS.size()), s.DDVEL.rows(), s.DDTD.rows()}));
    e.nr = std::max(0, std::min({s.NR, s.DDTD.cols(), s.DDVEL.cols() - 1}));
    if (!load(kTimeDepthDialog)) return false;
    const int grid = kTimeDepthGrid;
    const int np = e.np, nr = e.nr;
    const int ncols = 3 + 2 * nr;
    std::vector<int> kinds(static_cast<Index>(ncols));
    kinds[0] = kColumnNo;
    kinds[1] = kColumnPosition;
    for (int k = 1; k <= nr; ++k) {
        kinds[static_cast<Index>(2 * k)] = kColumnVel;
        kinds[static_cast<Index>(2 * k + 1)] = kColumnTDepth;
    }
    kinds[static_cast<Index>(ncols - 1)] = kColumnVel;
    // Every position gets its row, also past the resource's maximum.
    WGridRows(grid, np);
    WGridColumns(grid, ncols, kinds.data());
    std::vector<int> numbers(static_cast<Index>(np));
    for (int i = 0; i < np; ++i) numbers[static_cast<Index>(i)] = i + 1;
    WGridPutInteger(grid, 1, numbers.data(), np);
    WGridPutReal(grid, 2, s.DDPOS.data(), np);
    WGridState(grid, 1, 2);
    WGridState(grid, 2, 2);
    for (int k = 1; k <= nr; ++k) {
        WGridState(grid, 2 * k + 1, 1);
        WGridState(grid, 2 * k + 2, 1);
        put_values(grid, 2 * k + 1, s.DDVEL.column(k), np);
        put_values(grid, 2 * k + 2, s.DDTD.column(k), np);
    }
    WGridState(grid, ncols, 1);
    put_values(grid, ncols, s.DDVEL.column(nr + 1), np);
    // The texts the cells show, so that OK takes only the cells the user
    // changed: the pattern rounds, and a cell left alone keeps every bit.
    e.shown.assign(static_cast<Index>(np) * static_cast<Index>(ncols - 2), std::string());
    for (int column = 3; column <= ncols && np > 0; ++column)
        WGridGetString(grid, column, e.shown.data() + static_cast<Index>(column - 3) * static_cast<Index>(np), np);

    TimeDepthEditorSize& size = time_depth_editor_size;
    // Without a remembered position the editor opens over its owner, the
    // main window, as the dialogs do (not at the screen's corner).
    int x = GEOM_GRID.X, y = GEOM_GRID.Y;
    if (x < 0 || y < 0) {
        const int current = WInfoWindow(WIN_INFO_NUMBER);
        WindowSelect(0);
        const int width = size.W > 0 ? size.W : kEditorDefaultWidth;
        if (x < 0)
            x = std::max(0, WInfoWindow(WIN_INFO_X) + (WInfoWindow(WIN_INFO_WIDTH) - width) / 2);
        if (y < 0)
            y = std::max(0, WInfoWindow(WIN_INFO_Y) + (WInfoWindow(WIN_INFO_HEIGHT) - size.H) / 2);
        WindowSelect(current);
    }
    WindowOpenChild(e.window, WIN_FLAGS_CHILD, x, y, size.W, size.H, kTimeDepthTitle);
    if (e.window < 0) {
        WDialogUnload();
        return false;
    }
    WGridEdit(grid);
    const int before = WInfoWindow(WIN_INFO_HEIGHT);
    WMenu(kTimeDepthMenu);
    WMenuToolbar(kTimeDepthToolbar);
    e.growth = WInfoWindow(WIN_INFO_HEIGHT) - before;
    // While the editor is open an emptied cell reads as no value; closing it
    // gives the kit back its defaults for every later dialog.
    WSetEmptyValues(200000000, 1.0e20f);
    return true;
}

void read_time_depth_editor(const TimeDepthEditor& e, DDSECTION& s) {
    WindowSelect(e.window);
    WDialogSelect(kTimeDepthDialog);
    const Index np = static_cast<Index>(e.np);
    // Column `column` of the grid into `values`: a cell still showing the
    // text it was put with keeps its value, an edited one (emptied: 1.0e20)
    // gives what was typed.
    auto take = [&](int column, float* values) {
        const Index first = static_cast<Index>(column - 3) * np;
        if (first + np > e.shown.size()) return;
        ShownColumn c{kTimeDepthGrid, column, true, {}, {}};
        c.values.assign(values, values + np);
        const auto from = e.shown.begin() + static_cast<std::ptrdiff_t>(first);
        c.texts.assign(from, from + static_cast<std::ptrdiff_t>(np));
        c.read(e.np);
        std::copy(c.values.begin(), c.values.end(), values);
    };
    for (int k = 1; k <= e.nr + 1; ++k) {
        // Velocity of layer k in column 2k + 1 (the last, 2 NR + 3, for the deepest).
        take(2 * k + 1, s.DDVEL.column(k));
        if (k <= e.nr) take(2 * k + 2, s.DDTD.column(k));
    }
}

void close_time_depth_editor(TimeDepthEditor& e) {
    if (e.window < 0) return;
    WindowSelect(e.window);
    TimeDepthEditorSize& size = time_depth_editor_size;
    const int state = WInfoWindow(WIN_INFO_STATE);
    if (state == WIN_STATE_NORMAL) {
        GEOM_GRID.X = WInfoWindow(WIN_INFO_X);
        GEOM_GRID.Y = WInfoWindow(WIN_INFO_Y);
        size.W = WInfoWindow(WIN_INFO_WIDTH);
        size.H = WInfoWindow(WIN_INFO_HEIGHT) - e.growth;
    }
    size.State = state;
    WDialogSelect(kTimeDepthDialog);
    WDialogUnload();
    WindowCloseChild(e.window);
    e.window = -1;
    WSetEmptyValues(0, 0.0f);
}

}  // namespace tv

namespace {

// The grid column of the velocities of layer k - 1 (k = 1..NR + 1).
int velocity_column(int k) { return 2 * k + 1; }

// The texts of the velocity cells, column by column.
std::vector<std::string> velocity_texts(const tv::TimeDepthEditor& e) {
    WindowSelect(e.window);
    WDialogSelect(tv::kTimeDepthDialog);
    std::vector<std::string> texts(static_cast<Index>(e.np) * static_cast<Index>(e.nr + 1));
    for (int k = 1; k <= e.nr + 1; ++k)
        for (int row = 1; row <= e.np; ++row)
            WGridGetCellString(tv::kTimeDepthGrid, velocity_column(k), row,
                               texts[static_cast<Index>(k - 1) * e.np + static_cast<Index>(row - 1)]);
    return texts;
}

// The velocities the user typed since the editor opened: a cell left empty
// is no value, any other must be a velocity. False after the first that is
// none was refused; the cells the section came with are taken as they are.
bool typed_velocities_sound(const tv::TimeDepthEditor& e, const std::vector<std::string>& opened) {
    const std::vector<std::string> now = velocity_texts(e);
    for (Index i = 0; i < now.size(); ++i) {
        if (now[i] == opened[i] || now[i].find_first_not_of(' ') == std::string::npos) continue;
        const int k = static_cast<int>(i / static_cast<Index>(e.np)) + 1;
        const int row = static_cast<int>(i % static_cast<Index>(e.np)) + 1;
        if (!tv::velocity_cell_sound(tv::kTimeDepthGrid, velocity_column(k), row, k - 1,
                                     tv::VelocityRows::Refractors))
            return false;
    }
    return true;
}

// The time-depths the user typed since the editor opened: a cell left
// empty is no value, any other must be a number ("25,5" is none: the point
// is the decimal sign). False after the first that is none was refused,
// the cell selected; the cells the section came with are taken as they are.
bool typed_time_depths_sound(const tv::TimeDepthEditor& e) {
    WindowSelect(e.window);
    WDialogSelect(tv::kTimeDepthDialog);
    const Index np = static_cast<Index>(e.np);
    for (int k = 1; k <= e.nr; ++k) {
        const int column = 2 * k + 2;
        for (int row = 1; row <= e.np; ++row) {
            const Index i = static_cast<Index>(column - 3) * np + static_cast<Index>(row - 1);
            std::string text;
            WGridGetCellString(tv::kTimeDepthGrid, column, row, text);
            if ((i < e.shown.size() && text == e.shown[i]) || text.find_first_not_of(' ') == std::string::npos)
                continue;
            float value = 0.0f;
            if (!LBADREAL(text, value)) continue;
            WINWRN(WDialogNumberRefusal(text));
            WGridSetCell(tv::kTimeDepthGrid, column, row);
            return false;
        }
    }
    return true;
}

}  // namespace

void TIMEDEPTHDLG(DDSECTION& s, int& status) {
    status = -1;
    tv::TimeDepthEditor editor;
    if (!tv::open_time_depth_editor(s, editor)) return;
    const std::vector<std::string> opened = velocity_texts(editor);
    // Only the menu's (and toolbar's) OK and Cancel end the editor.
    for (;;) {
        int type = 0;
        WinMessage msg;
        WMessage(type, msg);
        if (type != MSG_MENU) continue;
        if (msg.value1 == tv::kCmdOk) {
            if (!typed_velocities_sound(editor, opened) || !typed_time_depths_sound(editor)) continue;
            status = 0;
            tv::read_time_depth_editor(editor, s);
            break;
        }
        if (msg.value1 == tv::kCmdCancel) break;
    }
    tv::close_time_depth_editor(editor);
}
