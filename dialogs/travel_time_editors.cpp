#include "dialogs/travel_time_editors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "dialogs/geometry_dialog.h"
#include "dialogs/shot_header_dialogs.h"
#include "dialogs/shown_values.h"
#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/missing.h"
#include "resources/command_ids.h"

namespace {

using tv::kCmdCancel;
using tv::kCmdOk;
constexpr int kGrid = tv::kTravelTimeGrid;
constexpr int kInlineColumn = 2;
constexpr int kOfflineColumn = 3;
constexpr int kElevationColumn = 4;
constexpr int kTimeColumn = 5;

// Element i (0-based) of a shot array, 0 past its end.
template <class T>
T at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : T{};
}

// Bit for bit the same value (a missing time or a NaN included).
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class TravelTimeEditor {
  public:
    explicit TravelTimeEditor(SHOTTIMES& shot) : shot_(shot), n_(std::max(0, shot.NGEO)) {}
    int run();

  private:
    void select() const { WDialogSelect(tv::kTravelTimeEditor); }
    void open();
    bool pressed(int button);
    // The shown columns 2 to 5 (inline, offline, elevation, time); nullptr
    // for the others.
    tv::ShownColumn* column(int c) {
        return c >= kInlineColumn && c <= kTimeColumn ? &columns_[static_cast<std::size_t>(c - kInlineColumn)]
                                                      : nullptr;
    }
    // The column's values as the grid holds them now.
    const std::vector<float>& read_column(int c) {
        tv::ShownColumn& col = *column(c);
        col.read(n_);
        return col.values;
    }
    void add_or_multiply(bool add);
    void create_geometry();
    void open_geometry();
    void save_geometry(bool save_as);
    void write_back();

    SHOTTIMES& shot_;
    int n_;
    float spacing_ = 0.0f;
    std::string geo_name_;
    tv::GridCell cell_;
    tv::FieldBindings header_;  // the shot number and the shot's header values
    std::array<tv::ShownColumn, 4> columns_;
};

void TravelTimeEditor::open() {
    if (!tv::load_dialog(tv::kTravelTimeEditor)) return;  // its loop then takes a Cancel
    geo_name_.clear();
    // The spacing of the first two points serves Create Geometry; the shot
    // keeps its own until OK stores new first points.
    spacing_ = tv::first_geophone_spacing(shot_, shot_.GEOINT);
    select();
    header_.integer(tv::kShotNumberField, shot_.SHOTNO);
    tv::bind_uphole_time(header_, shot_.UPHOLE)
        .shown_real(tv::kShotInlineField, shot_.SHOTX)
        .shown_real(tv::kShotOfflineField, shot_.SHOTY)
        .shown_real(tv::kShotElevationField, shot_.SHOTELEV)
        .shown_real(tv::kShotDepthField, shot_.SHOTDEPTH);
    header_.put();

    // Every point has its row, however many there are.
    WGridRows(kGrid, n_);
    std::vector<int> numbers(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i) numbers[static_cast<std::size_t>(i)] = i + 1;
    WGridPutInteger(kGrid, 1, numbers.data(), n_);
    const std::vector<float>* sources[] = {&shot_.OFFSETS, &shot_.OFFLINES, &shot_.GEOLOCZ, &shot_.TRTIMES};
    for (int c = kInlineColumn; c <= kTimeColumn; ++c) {
        tv::ShownColumn& col = *column(c);
        col.grid = kGrid;
        col.column = c;
        col.missing_empty = c == kTimeColumn;
        col.value_precision = true;
        col.values.resize(static_cast<std::size_t>(n_));
        for (int i = 0; i < n_; ++i) col.values[static_cast<std::size_t>(i)] = at(*sources[c - kInlineColumn], i);
        col.put(n_);
    }
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    cell_ = {};
    WMessageEnable(MSG_FIELD_CHANGED, 1);
}

int TravelTimeEditor::run() {
    open();
    const int ended = tv::grid_editor_loop(tv::kTravelTimeEditor, kGrid, {tv::kTtAddTo, tv::kTtMultiplyBy}, cell_,
                                           [this](int button) { return pressed(button); });
    return ended == kCmdOk ? 0 : -1;
}

// OK writes the shot back and ends the editor; the other buttons change only
// the grid.
bool TravelTimeEditor::pressed(int button) {
    switch (button) {
        case kCmdOk: write_back(); return true;
        case tv::kTtAddTo: add_or_multiply(true); break;
        case tv::kTtMultiplyBy: add_or_multiply(false); break;
        case tv::kTtCreateGeometry: create_geometry(); break;
        case tv::kTtOpenGeometry: open_geometry(); break;
        case tv::kTtSaveGeometry: save_geometry(false); break;
        case tv::kTtSaveGeometryAs: save_geometry(true); break;
        default: break;
    }
    return false;
}

// The elevations are not the editor's to change: neither button takes
// that column, nor the point numbers of column 1.
void TravelTimeEditor::add_or_multiply(bool add) {
    tv::TravelTimeEditorRunValues& run = tv::travel_time_editor_run_values();
    const int c = cell_.column;
    const tv::GridCell cell = c == kElevationColumn ? tv::GridCell{} : cell_;
    tv::add_or_multiply_column(tv::kTravelTimeEditor, cell, c == kElevationColumn ? nullptr : column(c), n_,
                               add ? run.add : run.multiply, add, c == kTimeColumn);
}

void TravelTimeEditor::create_geometry() {
    tv::ShownColumn& x = *column(kInlineColumn);
    tv::ShownColumn& y = *column(kOfflineColumn);
    x.read(n_);
    y.read(n_);
    tv::TravelTimeEditorRunValues& run = tv::travel_time_editor_run_values();
    CREATEGEOMETRY(n_, x.values.data(), y.values.data(), spacing_, run.layout_kind);
    select();
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    x.put(n_);
    y.put(n_);
}

// The elevations are read-only here and never stored: a geometry file
// gives the positions only.
void TravelTimeEditor::open_geometry() {
    tv::open_geometry_points(tv::kTravelTimeEditor, geo_name_, n_, *column(kInlineColumn),
                             *column(kOfflineColumn), nullptr);
}

void TravelTimeEditor::save_geometry(bool save_as) {
    const std::vector<float>& x = read_column(kInlineColumn);
    const std::vector<float>& y = read_column(kOfflineColumn);
    const std::vector<float>& z = read_column(kElevationColumn);
    std::vector<tv::GeometryPoint> points(static_cast<std::size_t>(n_));
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = {x[i], z[i], y[i]};
    tv::save_geometry_points(tv::kTravelTimeEditor, geo_name_, points, save_as);
}

// Stores what the user changed: the header values edited, and each row
// whose position or time changed. A row with a new inline or offline
// position takes both into OFFSETS and GEOLOCE, OFFLINES and GEOLOCN; the
// other rows keep their surveyed GEOLOCE and GEOLOCN.
void TravelTimeEditor::write_back() {
    header_.get();
    const std::vector<float>& x = read_column(kInlineColumn);
    const std::vector<float>& y = read_column(kOfflineColumn);
    const std::vector<float>& t = read_column(kTimeColumn);
    const std::size_t n = std::min({static_cast<std::size_t>(n_), shot_.OFFSETS.size(), shot_.GEOLOCE.size(),
                                    shot_.OFFLINES.size(), shot_.GEOLOCN.size()});
    bool first_pair_moved = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (same_bits(x[i], shot_.OFFSETS[i]) && same_bits(y[i], shot_.OFFLINES[i])) continue;
        shot_.OFFSETS[i] = shot_.GEOLOCE[i] = x[i];
        shot_.OFFLINES[i] = shot_.GEOLOCN[i] = y[i];
        first_pair_moved = first_pair_moved || i < 2;
    }
    const std::size_t nt = std::min(static_cast<std::size_t>(n_), shot_.TRTIMES.size());
    for (std::size_t i = 0; i < nt; ++i)
        if (!same_bits(t[i], shot_.TRTIMES[i])) shot_.TRTIMES[i] = t[i];
    if (first_pair_moved) shot_.GEOINT = tv::first_geophone_spacing(shot_, shot_.GEOINT);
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
    tv::FieldBindings fields;
    fields.integer(tv::kShotNumberField, shot.SHOTNO).read_only();
    fields.put();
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
        if (msg.value1 == kCmdOk) {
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
        if (msg.value1 == kCmdCancel || msg.value1 == 0) break;
    }
    tv::close_own_loop(kDialog);
}
