#include "dialogs/shot_header_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "dialogs/dialog_loop.h"
#include "dialogs/geometry_dialog.h"
#include "dialogs/shown_values.h"
#include "dialogs/simple_dialogs.h"
#include "formats/segy.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/dialog_values.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "library/numeric.h"
#include "library/rounded_values.h"
#include "resources/command_ids.h"
#include "shotwindow/picker_records.h"

namespace {

using tv::kCmdCancel;
using tv::kCmdOk;
constexpr const char* kFieldPattern = "(F9.1)";
constexpr const char* kTimePattern = "(F9.3)";

tv::ShotHeaderRunValues& run_values() {
    static tv::ShotHeaderRunValues v;
    return v;
}

using tv::blank;
using tv::trimmed_name;

// One position column of the grid: a cell the user did not change gives its
// value back unchanged.
using GridColumn = tv::ShownColumn;

float at(const std::vector<float>& v, int i) { return i < static_cast<int>(v.size()) ? v[i] : 0.0f; }

void put_int32(std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, 4); }

float distance(float dx, float dy) {
    return std::sqrt(std::fabs(dx * dx + dy * dy) + 1.0e-20f);
}

// True unless the record keeps SEG-Y headers and some trace's source lies
// elsewhere than trace 1's in both coordinates.
bool source_constant(const SHOTREC& sr, int n) {
    if (!sr.LSEGYHDR) return true;
    if (static_cast<int>(sr.SHOTLOCX.size()) < n || static_cast<int>(sr.SHOTLOCY.size()) < n) return true;
    for (int i = 1; i < n; ++i)
        if (!LNLYEQ(sr.SHOTLOCX[i], sr.SHOTLOCX[0]) && !LNLYEQ(sr.SHOTLOCY[i], sr.SHOTLOCY[0]))
            return false;
    return true;
}

// True when every trace's source lies where trace 1's does.
bool single_source(const SHOTREC& sr, int n) {
    const int m = std::min({n, static_cast<int>(sr.SHOTLOCX.size()), static_cast<int>(sr.SHOTLOCY.size())});
    for (int i = 1; i < m; ++i)
        if (!LNLYEQ(sr.SHOTLOCX[i], sr.SHOTLOCX[0]) || !LNLYEQ(sr.SHOTLOCY[i], sr.SHOTLOCY[0])) return false;
    return true;
}

class HeaderEditor {
  public:
    HeaderEditor(SHOTREC& sr, bool interval_editable, int navigate, int position)
        : sr_(sr), editable_(interval_editable), walk_(navigate > 0), position_(position),
          n_(std::max(sr.NTRACE, 0)),
          dialog_(walk_ ? tv::kShotHeaderWalkDialog : tv::kShotHeaderDialog) {}

    // 0 OK, 1 Next Shot, -1 Previous Shot, 2 Cancel.
    int run();

  private:
    bool open();
    bool pressed(int button);
    void select() { WDialogSelect(dialog_); }
    void add_or_multiply(bool add);
    void flip();
    void clear_offline();
    void create_geometry();
    void save_geometry(bool save_as);
    void open_geometry();
    void write_back(bool ok);
    bool anything_edited() const;
    void read_columns() {
        for (GridColumn& c : cols_) c.read(n_);
    }
    void put_columns() {
        for (GridColumn& c : cols_) c.put(n_);
    }

    SHOTREC& sr_;
    bool editable_;
    bool walk_;
    int position_;
    int n_;
    int dialog_;
    bool constant_ = true;
    std::string geo_name_;
    tv::GridCell cell_;
    tv::FieldBindings fields_;  // the header values
    GridColumn cols_[3];  // inline, offline, elevation (grid columns 2, 3, 4)
};

bool HeaderEditor::open() {
    if (!tv::load_dialog(dialog_)) return false;
    tv::ShotHeaderRunValues& run = run_values();
    geo_name_.clear();
    if (!(run.spacing > 0.0f)) run.spacing = sr_.GEOSPACE;
    WDialogTitle(std::string(tv::kShotHeaderTitle) + trimmed_name(sr_.SRNAME) + "]");
    constant_ = source_constant(sr_, n_);
    const int shot_state = constant_ ? FIELD_ENABLED : FIELD_DISABLED;
    for (int f : {tv::kShotInlineField, tv::kShotOfflineField, tv::kShotDepthField, tv::kShotNumberField})
        WDialogFieldState(f, shot_state);
    if (walk_) {
        WDialogFieldState(tv::kCmdNextShot, position_ > 0 ? FIELD_DISABLED : FIELD_ENABLED);
        WDialogFieldState(tv::kCmdPreviousShot, position_ < 0 ? FIELD_DISABLED : FIELD_ENABLED);
    }
    // The counts are only shown; the interval is read only where it may be
    // edited, the shot's values only where the traces share them (their
    // fields are greyed otherwise and show the resource's text), the
    // elevation never (its field is read-only).
    fields_ = {};
    fields_.integer(tv::kSampleCountField, sr_.NSAMP)
        .read_only()
        .integer(tv::kTraceCountField, sr_.NTRACE)
        .read_only()
        .integer(tv::kAuxTraceField, sr_.NAUX)
        .read_only()
        .shown_real(tv::kSampleIntervalField, sr_.DT, kTimePattern)
        .read_only(!editable_);
    if (constant_) {
        fields_.shown_integer(tv::kShotNumberField, sr_.ISHOT)
            .shown_real(tv::kShotInlineField, sr_.SHOTX, kFieldPattern)
            .shown_real(tv::kShotOfflineField, sr_.SHOTY, kFieldPattern)
            .shown_real(tv::kShotElevationField, sr_.SHOTELEV, kFieldPattern)
            .read_only()
            .shown_real(tv::kShotDepthField, sr_.SHOTDEPTH, kFieldPattern);
    }
    tv::bind_uphole_time(fields_, sr_.UPHOLE, kTimePattern).shown_real(tv::kDelayField, sr_.DELAY, kTimePattern);
    fields_.put();

    // The grid holds every trace, however many there are.
    WGridRows(tv::kGeophoneGrid, n_);
    std::vector<int> numbers(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i) numbers[i] = i + 1;
    WGridPutInteger(tv::kGeophoneGrid, 1, numbers.data(), n_);
    const std::vector<float>* sources[3] = {&sr_.GEOLOC, &sr_.GEOLOCY, &sr_.GEOELE};
    for (int c = 0; c < 3; ++c) {
        cols_[c].grid = tv::kGeophoneGrid;
        cols_[c].column = c + 2;
        cols_[c].value_precision = true;
        cols_[c].values.assign(static_cast<std::size_t>(n_), 0.0f);
        for (int i = 0; i < n_; ++i) cols_[c].values[i] = at(*sources[c], i);
        cols_[c].put(n_, kFieldPattern);
    }
    WDialogFieldState(tv::kSampleIntervalField, editable_ ? FIELD_ENABLED : FIELD_DISABLED);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    cell_ = {};
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    return true;
}

int HeaderEditor::run() {
    if (!open()) return 2;
    const int ended = tv::grid_editor_loop(dialog_, tv::kGeophoneGrid, {tv::kAddToButton, tv::kMultiplyByButton},
                                           cell_, [this](int button) { return pressed(button); });
    return ended == kCmdOk ? 0 : ended == tv::kCmdNextShot ? 1 : ended == tv::kCmdPreviousShot ? -1 : 2;
}

// OK, and Next or Previous Shot in the walk, write the record back and end
// the editor; the grid actions change only the grid.
bool HeaderEditor::pressed(int button) {
    if (button == kCmdOk || (walk_ && (button == tv::kCmdNextShot || button == tv::kCmdPreviousShot))) {
        write_back(button == kCmdOk);
        return true;
    }
    switch (button) {
    case tv::kAddToButton: add_or_multiply(true); break;
    case tv::kMultiplyByButton: add_or_multiply(false); break;
    case tv::kFlipGeometryButton: flip(); break;
    case tv::kClearOfflineButton: clear_offline(); break;
    case tv::kCreateGeometryButton: create_geometry(); break;
    case tv::kSaveGeometryButton: save_geometry(false); break;
    case tv::kSaveGeometryAsButton: save_geometry(true); break;
    case tv::kOpenGeometryButton: open_geometry(); break;
    default: break;
    }
    return false;
}

// The grid columns from 2 on take the numbers; the trace numbers of column
// 1 do not.
void HeaderEditor::add_or_multiply(bool add) {
    tv::ShotHeaderRunValues& run = run_values();
    GridColumn* column = cell_.column >= 2 && cell_.column <= 4 ? &cols_[cell_.column - 2] : nullptr;
    tv::add_or_multiply_column(dialog_, cell_, column, n_, add ? run.add : run.multiply, add, false);
}

void HeaderEditor::flip() {
    read_columns();
    for (GridColumn& c : cols_)
        for (int i = 0; i < n_ / 2; ++i) std::swap(c.values[i], c.values[n_ - 1 - i]);
    put_columns();
}

void HeaderEditor::clear_offline() {
    GridColumn& c = cols_[1];
    std::fill(c.values.begin(), c.values.end(), 0.0f);
    c.put(n_);
}

void HeaderEditor::create_geometry() {
    tv::ShotHeaderRunValues& run = run_values();
    cols_[0].read(n_);
    cols_[1].read(n_);
    CREATEGEOMETRY(n_, cols_[0].values.data(), cols_[1].values.data(), run.spacing, run.layout_kind);
    select();
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    cols_[0].put(n_);
}

void HeaderEditor::save_geometry(bool save_as) {
    read_columns();
    std::vector<tv::GeometryPoint> points(static_cast<std::size_t>(n_));
    for (int i = 0; i < n_; ++i) points[i] = {cols_[0].values[i], cols_[2].values[i], cols_[1].values[i]};
    tv::save_geometry_points(dialog_, geo_name_, points, save_as);
}

void HeaderEditor::open_geometry() {
    tv::open_geometry_points(dialog_, geo_name_, n_, cols_[0], cols_[1], &cols_[2]);
}

// Whether the user changed anything the editor writes: a field's text, or a
// grid value (typed, or moved by a grid action) that differs from the
// record's own, bit for bit. Call it after read_columns.
bool HeaderEditor::anything_edited() const {
    if (fields_.edited()) return true;
    const std::vector<float>* sources[3] = {&sr_.GEOLOC, &sr_.GEOLOCY, &sr_.GEOELE};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n_; ++i) {
            const float was = at(*sources[c], i);
            if (std::memcmp(&cols_[c].values[i], &was, sizeof was) != 0) return true;
        }
    return false;
}

// The grid actions change only the grid; what OK, Next or Previous Shot
// store counts as a change of the record (its saved flag false) only when
// the user edited something, so that an editor only looked at, or left with
// Cancel, leaves the record's flag as it was.
void HeaderEditor::write_back(bool ok) {
    read_columns();
    const bool changed = anything_edited();
    // The traces' own source positions, which the trace files write, follow
    // the shot position the offsets are computed from: when the user moved
    // the shot, and when the traces share one source (the shot that the
    // editor shows).
    const bool shared = single_source(sr_, n_);
    const bool move_x = shared || fields_.edited(tv::kShotInlineField);
    const bool move_y = shared || fields_.edited(tv::kShotOfflineField);
    fields_.get();
    if (constant_) {
        const std::size_t nx = std::min(static_cast<std::size_t>(n_), sr_.SHOTLOCX.size());
        const std::size_t ny = std::min(static_cast<std::size_t>(n_), sr_.SHOTLOCY.size());
        if (move_x) std::fill_n(sr_.SHOTLOCX.begin(), nx, sr_.SHOTX);
        if (move_y) std::fill_n(sr_.SHOTLOCY.begin(), ny, sr_.SHOTY);
    }

    const std::size_t n = static_cast<std::size_t>(n_);
    for (std::vector<float>* v : {&sr_.GEOLOC, &sr_.GEOLOCY, &sr_.GEOELE, &sr_.GOFF})
        if (v->size() < n) v->resize(n, 0.0f);
    std::copy(cols_[0].values.begin(), cols_[0].values.end(), sr_.GEOLOC.begin());
    std::copy(cols_[1].values.begin(), cols_[1].values.end(), sr_.GEOLOCY.begin());
    std::copy(cols_[2].values.begin(), cols_[2].values.end(), sr_.GEOELE.begin());

    float d = 1.0f;
    if (n_ >= 2) d = distance(sr_.GEOLOC[1] - sr_.GEOLOC[0], sr_.GEOLOCY[1] - sr_.GEOLOCY[0]);
    sr_.GEOSPACE = std::fabs(d);
    const bool own_sources = ok && !constant_;
    for (int i = 0; i < n_; ++i) {
        const float sx = own_sources ? sr_.SHOTLOCX[i] : sr_.SHOTX;
        const float sy = own_sources ? sr_.SHOTLOCY[i] : sr_.SHOTY;
        sr_.GOFF[i] = distance(sr_.GEOLOC[i] - sx, sr_.GEOLOCY[i] - sy);
    }
    // The SEG-Y writer brings a kept header up to date from the record as it
    // writes it, under scalars that hold the values; the binary header's job
    // number is the shot number only when the user gave one.
    if (sr_.LSEGYHDR && ok && constant_ && fields_.edited(tv::kShotNumberField)) put_int32(sr_.SEGYBIN.data(), sr_.ISHOT);
    if (changed) sr_.LPICKSAVED = false;
    // The picks are samples: a new delay or interval moves their times, and
    // those it puts before the shot are told.
    if (fields_.edited(tv::kDelayField) || fields_.edited(tv::kSampleIntervalField)) {
        const std::string text = tv::picks_before_shot_text(tv::picks_before_shot(sr_));
        if (!text.empty()) {
            WINMSG(text);
            select();
        }
    }
}

}  // namespace

namespace tv {

FieldBindings& bind_uphole_time(FieldBindings& fields, float& uphole, std::string_view pattern) {
    return fields.shown_real(kUpholeField, uphole, pattern)
        .range(std::min(0.0f, uphole), std::max(kLongestUpholeTime, uphole));
}

ShotHeaderRunValues& shot_header_run_values() { return run_values(); }

void reset_shot_header_dialogs() {
    run_values() = ShotHeaderRunValues{};
    reset_geometry_spacing_table();
}

bool add_or_multiply_values(std::vector<float>& values, int first, float number, bool add, bool times) {
    std::vector<float> result = values;
    for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < result.size(); ++i) {
        const float x = result[i];
        if (times && isMissingLib(x)) continue;
        const float y = add ? x + number : x * number;
        // A value already beyond the reals stays as it was stored; a finite
        // one must stay finite, and a time must stay a time.
        if (std::isfinite(x) && (!std::isfinite(y) || (times && isMissingGE(y)))) return false;
        result[i] = y;
    }
    values = std::move(result);
    return true;
}

void add_or_multiply_column(int dialog, GridCell cell, ShownColumn* column, int n, float& number, bool add,
                            bool times) {
    if (cell.column <= 0 || cell.row <= 0) {
        WINMSG(kOutsideGridMessage);
        WDialogSelect(dialog);
        return;
    }
    const float remembered = number;
    int status = 0;
    NUMINDLG(add ? kAddPrompt : kMultiplyPrompt, number, status);
    WDialogSelect(dialog);
    if (status != 0 || !column) return;
    column->read(n);
    if (!add_or_multiply_values(column->values, cell.row - 1, number, add, times)) {
        number = remembered;
        WINMSG(kResultTooLargeMessage);
        WDialogSelect(dialog);
        return;
    }
    column->put(n);
}

GeometryField geometry_field(float value) {
    GeometryField best;
    best.text = std::string(kGeometryFieldWidth, '*');
    double best_error = std::numeric_limits<double>::infinity();
    // Two decimals and more first, as the layout has them; fewer only for a
    // value too wide for two.
    for (const int d : {2, 3, 4, 5, 6, 7, 8, 9, 1, 0}) {
        const std::string text = IFmtWriteF(value, kGeometryFieldWidth, d);
        float back = 0.0f;
        if (text.find('*') != std::string::npos || !IFmtReadF(text, 2, back)) continue;
        if (back == value) return {text, back, true, true};
        const double error = std::fabs(static_cast<double>(back) - static_cast<double>(value));
        if (error < best_error) {
            best_error = error;
            best = {text, back, false, true};
        }
    }
    return best;
}

std::string geometry_file_text(const std::vector<GeometryPoint>& points) {
    std::string text;
    text.reserve(points.size() * 32);
    for (const GeometryPoint& p : points) {
        text += geometry_field(p.inline_position).text;
        text += geometry_field(p.elevation).text;
        text += geometry_field(p.offline).text;
        text += "\r\n";
    }
    return text;
}

bool geometry_values_confirmed(const std::vector<GeometryPoint>& points) {
    std::vector<RoundedValue> rounded;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const GeometryPoint& p = points[i];
        const std::pair<const char*, float> values[] = {
            {"inline position", p.inline_position}, {"elevation", p.elevation}, {"offline position", p.offline}};
        for (const auto& [name, v] : values) {
            const GeometryField f = geometry_field(v);
            const std::string what = std::string("the ") + name + " of geophone " + std::to_string(i + 1);
            if (!f.fits) {
                WINMSG(std::string(kGeometryNotWritten) + what + ", " + shortest_decimal(v) + kGeometryDoesNotFit);
                return false;
            }
            if (!f.exact) rounded.push_back({what, v, f.back, "", kGeometryRoundedWhy});
        }
    }
    if (rounded.empty()) return true;
    bool yes = false;
    WINQUE(rounded_values_question(rounded, "the geometry file"), yes);
    return yes;
}

std::vector<GeometryPoint> read_geometry_text(std::string_view text, int most) {
    std::vector<GeometryPoint> points;
    std::size_t pos = 0;
    while (static_cast<int>(points.size()) < most && pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        float v[3] = {0.0f, 0.0f, 0.0f};
        bool good = true;
        for (int f = 0; f < 3 && good; ++f) {
            const std::size_t start = static_cast<std::size_t>(f) * 10;
            const std::string_view field = start < line.size() ? line.substr(start, 10) : std::string_view();
            good = IFmtReadF(field, 2, v[f]);
        }
        if (!good) break;
        points.push_back({v[0], v[1], v[2]});
    }
    return points;
}

GeometryWrite write_geometry_file(std::string_view name, const std::vector<GeometryPoint>& points) {
    SafeFile file(name);
    if (!file.is_open())
        return file.failure() == CreateFailure::ReadOnly ? GeometryWrite::ReadOnly : GeometryWrite::CannotOpen;
    const std::string text = geometry_file_text(points);
    int count = 0;
    if (!text.empty()) IFileWrite(file.handle(), text.data(), static_cast<int>(text.size()), count);
    if (count != static_cast<int>(text.size())) return GeometryWrite::Failed;
    return file.commit() == 0 ? GeometryWrite::Written : GeometryWrite::Failed;
}

bool read_geometry_file(std::string_view name, int most, std::vector<GeometryPoint>& points) {
    int handle = -1;
    IFileOpen(name, handle, FILE_READ);
    if (handle < 0) return false;
    std::string text;
    char buffer[65536];
    // Reads on until the text holds `most` complete lines or the file ends.
    long long lines = 0;
    for (;;) {
        int count = 0;
        IFileRead(handle, buffer, static_cast<int>(sizeof buffer), count);
        if (count <= 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
        lines += std::count(buffer, buffer + count, '\n');
        if (lines >= most) break;
    }
    IFileClose(handle);
    points = read_geometry_text(text, most);
    return true;
}

void save_geometry_points(int dialog, std::string& name, const std::vector<GeometryPoint>& points,
                          bool save_as) {
    const bool confirmed = geometry_values_confirmed(points);
    WDialogSelect(dialog);
    if (!confirmed) return;
    const bool asked = save_as || blank(name);
    if (asked) {
        std::string chosen = name;
        WSelectFile(kGeometryFileFilter, FILE_SAVE_ASK, chosen, kGeometryFileTitle);
        const bool ok = WInfoDialog(DIALOG_INFO_RESULT) == 1;
        WDialogSelect(dialog);
        if (!ok || blank(chosen)) return;
        name = chosen;
    }
    const std::string file = trimmed_name(name);
    switch (write_geometry_file(file, points)) {
    case GeometryWrite::Written:
        if (!asked) WINMSG(file + kSavedSuffix);
        break;
    case GeometryWrite::ReadOnly: WINMSG(kGeometryReadOnly); break;
    case GeometryWrite::CannotOpen: WINMSG(kGeometryCannotOpen + file); break;
    case GeometryWrite::Failed: WINMSG(kGeometryCannotWrite + file); break;
    }
    WDialogSelect(dialog);
}

void open_geometry_points(int dialog, std::string& name, int n, ShownColumn& inline_positions,
                          ShownColumn& offline, ShownColumn* elevations) {
    std::string chosen = name;
    WSelectFile(kGeometryFileFilter, FILE_OPEN, chosen, kGeometryFileTitle);
    const bool ok = WInfoDialog(DIALOG_INFO_RESULT) == 1;
    WDialogSelect(dialog);
    if (!ok || blank(chosen)) return;
    const std::string file = trimmed_name(chosen);
    std::vector<GeometryPoint> points;
    if (!read_geometry_file(file, n, points)) {
        WINMSG(kGeometryCannotOpen + file);
        WDialogSelect(dialog);
        return;
    }
    name = chosen;
    ShownColumn* const columns[] = {&inline_positions, &offline, elevations};
    for (ShownColumn* c : columns)
        if (c) c->read(n);
    const std::size_t got = std::min(points.size(), static_cast<std::size_t>(std::max(n, 0)));
    for (std::size_t i = 0; i < got; ++i) {
        inline_positions.values[i] = points[i].inline_position;
        offline.values[i] = points[i].offline;
        if (elevations) elevations->values[i] = points[i].elevation;
    }
    for (ShownColumn* c : columns)
        if (c) c->put(n);
    if (static_cast<int>(got) < n) {
        WINMSG(std::string(kGeometryEndedAfter) + IFmtWrite("(I5)", {static_cast<int>(got)}) +
               std::string(kGeometryEndedOf) + IFmtWrite("(I5)", {n}) +
               std::string(kGeometryEndedPoints));
        WDialogSelect(dialog);
    }
}

void install_shot_header_dialogs() {
    SegyDialogs hooks;
    hooks.short_header = [](SHOTREC& sr, int& first_trace, int& format) {
        int status = 0;
        SHORTHEADEDIT(sr, first_trace, format, status);
        return status;
    };
    set_segy_dialogs(std::move(hooks));
}

}  // namespace tv

void HEADEDITDLG(SHOTREC& sr, bool sample_interval_editable, int& navigate, int position, int& status) {
    HeaderEditor editor(sr, sample_interval_editable, navigate, position);
    const int result = editor.run();
    if (result == 2) {
        status = -1;
        return;
    }
    navigate = result;
    status = 0;
}

void SHORTHEADEDIT(SHOTREC& sr, int& first_trace, int& format, int& status) {
    using namespace tv;
    if (!load_dialog(kShortHeaderDialog)) {
        status = -1;
        return;
    }
    // Codes 1 and below show as IBM float; a code without a button checks
    // none and is kept.
    int shown_format = format <= 1 ? 1 : format;
    FieldBindings fields;
    fields.shown_integer(kFirstTraceField, first_trace)
        .shown_integer(kSampleCountField, sr.NSAMP)
        .shown_integer(kTraceCountField, sr.NTRACE)
        .shown_integer(kShotNumberField, sr.ISHOT)
        .shown_real(kSampleIntervalField, sr.DT);
    bind_uphole_time(fields, sr.UPHOLE)
        .shown_real(kDelayField, sr.DELAY)
        .shown_real(kShotInlineField, sr.SHOTX)
        .shown_real(kShotOfflineField, sr.SHOTY)
        .shown_real(kShotElevationField, sr.SHOTELEV)
        .shown_real(kShotDepthField, sr.SHOTDEPTH)
        .choice(shown_format, {kFloatFormatRadio, kIntegerFormatRadio, kShortFormatRadio});
    fields.put();
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    status = -1;
    for (;;) {
        int type = 0;
        WinMessage msg;
        tv::next_dialog_message(kShortHeaderDialog, type, msg);
        if (type != MSG_PUSH_BUTTON || msg.win != kShortHeaderDialog) continue;
        if (msg.value1 == kCmdCancel || msg.value1 == 0) break;
        if (msg.value1 != kCmdOk) continue;
        WDialogSelect(kShortHeaderDialog);
        fields.get();
        format = shown_format;
        status = 0;
        break;
    }
    close_own_loop(kShortHeaderDialog);
}
