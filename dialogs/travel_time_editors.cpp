#include "dialogs/travel_time_editors.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "dialogs/geometry_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/shown_values.h"
#include "dialogs/simple_dialogs.h"
#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/message_box.h"
#include "library/missing.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kGrid = tv::kTravelTimeGrid;
constexpr int kInlineColumn = 2;
constexpr int kOfflineColumn = 3;
constexpr int kElevationColumn = 4;
constexpr int kTimeColumn = 5;
constexpr const char* kCannotWrite = "CANNOT WRITE FILE: ";

using tv::blank;
using tv::trimmed_name;

// Element i (0-based) of a shot array, 0 past its end.
template <class T>
T at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : T{};
}

class TravelTimeEditor {
  public:
    explicit TravelTimeEditor(SHOTTIMES& shot) : shot_(shot), n_(std::max(0, shot.NGEO)) {}
    int run();

  private:
    void select() const { WDialogSelect(tv::kTravelTimeEditor); }
    void open();
    std::vector<float> read_column(int column) const;
    void put_column(int column, const std::vector<float>& v) const;
    void add_or_multiply(bool add);
    void create_geometry();
    void open_geometry();
    void save_geometry(bool ask);
    void write_back();

    SHOTTIMES& shot_;
    int n_;
    float spacing_ = 0.0f;
    std::string geo_name_;
    int cell_column_ = 0, cell_row_ = 0;
    tv::ShownReal uphole_, inline_, offline_, elevation_, depth_;
};

void TravelTimeEditor::open() {
    if (!tv::load_dialog(tv::kTravelTimeEditor)) return;  // its loop then takes a Cancel
    geo_name_.clear();
    shot_.GEOINT = tv::first_geophone_spacing(shot_, shot_.GEOINT);
    spacing_ = shot_.GEOINT;
    select();
    WDialogPutInteger(tv::kShotNumberField, shot_.SHOTNO);
    uphole_ = tv::put_shown_real(tv::kUpholeField, shot_.UPHOLE);
    inline_ = tv::put_shown_real(tv::kShotInlineField, shot_.SHOTX);
    offline_ = tv::put_shown_real(tv::kShotOfflineField, shot_.SHOTY);
    elevation_ = tv::put_shown_real(tv::kShotElevationField, shot_.SHOTELEV);
    depth_ = tv::put_shown_real(tv::kShotDepthField, shot_.SHOTDEPTH);

    // Every point has its row, however many there are.
    WGridRows(kGrid, n_);
    std::vector<int> numbers(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i) numbers[static_cast<std::size_t>(i)] = i + 1;
    WGridPutInteger(kGrid, 1, numbers.data(), n_);
    std::vector<float> v(static_cast<std::size_t>(n_));
    const std::vector<float>* sources[] = {&shot_.OFFSETS, &shot_.OFFLINES, &shot_.GEOLOCZ, &shot_.TRTIMES};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < n_; ++i) v[static_cast<std::size_t>(i)] = at(*sources[c], i);
        put_column(c + 2, v);
    }
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    cell_column_ = cell_row_ = 0;
    WMessageEnable(MSG_FIELD_CHANGED, 1);
}

std::vector<float> TravelTimeEditor::read_column(int column) const {
    std::vector<float> v(static_cast<std::size_t>(n_));
    if (n_ < 1) return v;
    if (column == kTimeColumn)
        KSGRIDGETREAL(kGrid, column, v.data(), n_);
    else
        WGridGetReal(kGrid, column, v.data(), n_);
    return v;
}

void TravelTimeEditor::put_column(int column, const std::vector<float>& v) const {
    if (n_ < 1) return;
    if (column == kTimeColumn)
        KSGRIDPUTREAL(kGrid, column, v.data(), n_);
    else
        WGridPutReal(kGrid, column, v.data(), n_);
}

int TravelTimeEditor::run() {
    open();
    int status = -1;
    for (;;) {
        int type = 0;
        WinMessage msg;
        tv::next_dialog_message(tv::kTravelTimeEditor, type, msg);
        if (msg.win != tv::kTravelTimeEditor) continue;
        if (type == MSG_FIELD_CHANGED) {
            // The buttons take the focus before they are pressed: they keep
            // the cell; entering any other field forgets it.
            if (msg.value2 == kGrid) {
                cell_column_ = msg.value3;
                cell_row_ = msg.value4;
            } else if (msg.value2 != tv::kTtAddTo && msg.value2 != tv::kTtMultiplyBy) {
                cell_column_ = cell_row_ = 0;
            }
            continue;
        }
        if (type != MSG_PUSH_BUTTON) continue;
        select();
        const int b = msg.value1;
        if (b == kCancel || b == 0) break;
        if (b == kOk) {
            write_back();
            status = 0;
            break;
        }
        switch (b) {
            case tv::kTtAddTo: add_or_multiply(true); break;
            case tv::kTtMultiplyBy: add_or_multiply(false); break;
            case tv::kTtCreateGeometry: create_geometry(); break;
            case tv::kTtOpenGeometry: open_geometry(); break;
            case tv::kTtSaveGeometry: save_geometry(false); break;
            case tv::kTtSaveGeometryAs: save_geometry(true); break;
            default: break;
        }
    }
    WMessageEnable(MSG_FIELD_CHANGED, 0);
    select();
    WDialogHide();
    WDialogUnload();
    return status;
}

void TravelTimeEditor::add_or_multiply(bool add) {
    // The elevations are not the editor's to change: neither button takes
    // that column.
    if (cell_column_ <= 0 || cell_row_ <= 0 || cell_column_ == kElevationColumn) {
        WINMSG(tv::kOutsideGridMessage);
        select();
        return;
    }
    tv::TravelTimeEditorRunValues& run = tv::travel_time_editor_run_values();
    float& number = add ? run.add : run.multiply;
    int status = 0;
    NUMINDLG(add ? tv::kAddPrompt : tv::kMultiplyPrompt, number, status);
    select();
    if (status != 0) return;
    const int c = cell_column_;
    if (c != kInlineColumn && c != kOfflineColumn && c != kTimeColumn) return;
    std::vector<float> v = read_column(c);
    for (int r = cell_row_ - 1; r < n_; ++r) {
        float& x = v[static_cast<std::size_t>(r)];
        if (c == kTimeColumn && isMissingLib(x)) continue;
        x = add ? x + number : x * number;
    }
    put_column(c, v);
}

void TravelTimeEditor::create_geometry() {
    std::vector<float> x = read_column(kInlineColumn);
    std::vector<float> y = read_column(kOfflineColumn);
    tv::TravelTimeEditorRunValues& run = tv::travel_time_editor_run_values();
    CREATEGEOMETRY(n_, x.data(), y.data(), spacing_, run.layout_kind);
    select();
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    put_column(kInlineColumn, x);
    put_column(kOfflineColumn, y);
}

void TravelTimeEditor::open_geometry() {
    std::string name = geo_name_;
    WSelectFile(tv::kGeometryFileFilter, FILE_OPEN, name, tv::kGeometryFileTitle);
    const bool chosen = WInfoDialog(4) == 1;
    select();
    if (!chosen || blank(name)) return;
    std::vector<tv::GeometryPoint> points;
    if (!tv::read_geometry_file(trimmed_name(name), n_, points)) {
        WINMSG(tv::kGeometryCannotOpen + trimmed_name(name));
        select();
        return;
    }
    geo_name_ = name;
    std::vector<float> x = read_column(kInlineColumn);
    std::vector<float> y = read_column(kOfflineColumn);
    const int got = std::min<int>(n_, static_cast<int>(points.size()));
    for (int i = 0; i < got; ++i) {
        x[static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(i)].inline_position;
        y[static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(i)].offline;
    }
    put_column(kInlineColumn, x);
    put_column(kOfflineColumn, y);
    if (got < n_) {
        WINMSG(std::string(tv::kGeometryEndedAfter) + IFmtWrite("(I5)", {got}) + std::string(tv::kGeometryEndedOf) +
               IFmtWrite("(I5)", {n_}) + std::string(tv::kGeometryEndedPoints));
        select();
    }
}

void TravelTimeEditor::save_geometry(bool ask) {
    if (ask || blank(geo_name_)) {
        std::string name = geo_name_;
        WSelectFile(tv::kGeometryFileFilter, FILE_SAVE_ASK, name, tv::kGeometryFileTitle);
        const bool chosen = WInfoDialog(4) == 1;
        select();
        if (!chosen || blank(name)) return;
        geo_name_ = name;
    }
    const std::vector<float> x = read_column(kInlineColumn);
    const std::vector<float> y = read_column(kOfflineColumn);
    const std::vector<float> z = read_column(kElevationColumn);
    std::vector<tv::GeometryPoint> points(static_cast<std::size_t>(n_));
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = {x[i], z[i], y[i]};
    const std::string name = trimmed_name(geo_name_);
    switch (tv::write_geometry_file(name, points)) {
        case tv::GeometryWrite::Written: break;
        case tv::GeometryWrite::ReadOnly: WINMSG(tv::kGeometryReadOnly); break;
        case tv::GeometryWrite::CannotOpen: WINMSG(tv::kGeometryCannotOpen + name); break;
        case tv::GeometryWrite::Failed: WINMSG(kCannotWrite + name); break;
    }
    select();
}

void TravelTimeEditor::write_back() {
    WDialogGetInteger(tv::kShotNumberField, shot_.SHOTNO);
    tv::get_real_if_edited(uphole_, shot_.UPHOLE);
    tv::get_real_if_edited(inline_, shot_.SHOTX);
    tv::get_real_if_edited(offline_, shot_.SHOTY);
    tv::get_real_if_edited(elevation_, shot_.SHOTELEV);
    tv::get_real_if_edited(depth_, shot_.SHOTDEPTH);
    const std::vector<float> x = read_column(kInlineColumn);
    const std::vector<float> y = read_column(kOfflineColumn);
    const std::vector<float> t = read_column(kTimeColumn);
    auto store = [&](std::vector<float>& into, const std::vector<float>& from) {
        const std::size_t n = std::min(into.size(), from.size());
        std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(n), into.begin());
    };
    store(shot_.OFFSETS, x);
    store(shot_.GEOLOCE, x);
    store(shot_.OFFLINES, y);
    store(shot_.GEOLOCN, y);
    store(shot_.TRTIMES, t);
    shot_.GEOINT = tv::first_geophone_spacing(shot_, shot_.GEOINT);
}

}  // namespace

namespace tv {

TravelTimeEditorRunValues& travel_time_editor_run_values() {
    static TravelTimeEditorRunValues v;
    return v;
}

void reset_travel_time_editors() { travel_time_editor_run_values() = {}; }

float first_geophone_spacing(const SHOTTIMES& shot, float fallback) {
    if (shot.NGEO < 2 || shot.OFFSETS.size() < 2 || shot.OFFLINES.size() < 2) return fallback;
    const float dx = shot.OFFSETS[1] - shot.OFFSETS[0];
    const float dy = shot.OFFLINES[1] - shot.OFFLINES[0];
    return std::sqrt(std::fabs(dx * dx + dy * dy) + 1.0e-20f);
}

}  // namespace tv

void TTEDITDLG(SHOTTIMES& shot, int& status) {
    TravelTimeEditor editor(shot);
    status = editor.run();
}

void TTLAYERDLG(SHOTTIMES& shot, int layers, int& status) {
    status = -1;
    const int n = std::max(0, shot.NGEO);
    constexpr int kDialog = tv::kLayerAssignmentEditor;
    if (!tv::load_dialog(kDialog)) return;
    WDialogSelect(kDialog);
    WDialogPutInteger(tv::kShotNumberField, shot.SHOTNO);
    WGridRows(kGrid, n);
    std::vector<int> ints(static_cast<std::size_t>(n));
    std::vector<float> reals(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ints[static_cast<std::size_t>(i)] = i + 1;
    if (n > 0) {
        WGridPutInteger(kGrid, 1, ints.data(), n);
        const std::vector<float>* sources[] = {&shot.GEOLOCE, &shot.GEOLOCZ};
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < n; ++i) reals[static_cast<std::size_t>(i)] = at(*sources[c], i);
            WGridPutReal(kGrid, c + 2, reals.data(), n);
        }
        for (int i = 0; i < n; ++i) reals[static_cast<std::size_t>(i)] = at(shot.TRTIMES, i);
        KSGRIDPUTREAL(kGrid, 4, reals.data(), n);
        for (int i = 0; i < n; ++i) ints[static_cast<std::size_t>(i)] = at(shot.ILAYER, i);
        WGridPutInteger(kGrid, 5, ints.data(), n);
    }
    // Refractors run from 0 to the number of layers. A stored number outside
    // that (an arrival the forward calculation could not place) widens the
    // range, so the rows the user leaves alone never block OK.
    const int top = std::max(0, layers);
    int low = 0, high = top;
    for (int i = 0; i < n; ++i) {
        low = std::min(low, ints[static_cast<std::size_t>(i)]);
        high = std::max(high, ints[static_cast<std::size_t>(i)]);
    }
    const std::vector<int> stored(ints.begin(), ints.end());
    WGridRangeInteger(kGrid, 5, low, high);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    for (;;) {
        int type = 0;
        WinMessage msg;
        tv::next_dialog_message(kDialog, type, msg);
        if (msg.win != kDialog || type != MSG_PUSH_BUTTON) continue;
        if (msg.value1 == kOk) {
            WDialogSelect(kDialog);
            if (n > 0) WGridGetInteger(kGrid, 5, ints.data(), n);
            const std::size_t m = std::min(shot.ILAYER.size(), ints.size());
            // A row changed takes a refractor of the spread; the others keep
            // what they held.
            for (std::size_t i = 0; i < m; ++i)
                if (ints[i] != stored[i]) shot.ILAYER[i] = std::clamp(ints[i], 0, top);
            status = 0;
            break;
        }
        if (msg.value1 == kCancel || msg.value1 == 0) break;
    }
    WMessageEnable(MSG_FIELD_CHANGED, 0);
    WDialogSelect(kDialog);
    WDialogHide();
    WDialogUnload();
}
