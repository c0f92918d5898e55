// Dialog fields: put and get of every field kind, ranges, states, focus, tab
// pages, the empty-field values and the range check of OK.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <charconv>
#include <climits>
#include <cmath>

#include "kit/dialog_internal.h"
#include "kit/dialog_widgets.h"
#include "kit/gui_internal.h"

namespace tv::kit {
namespace {

constexpr const char* kEnterNumber = DIALOG_ENTER_NUMBER;
// The trailing blank matters in these three texts, because range_fault appends the limit directly
// behind it.
constexpr const char* kBetween = "Value must be between ";
constexpr const char* kAtLeast = "Value must be at least ";
constexpr const char* kAtMost = "Value must be at most ";

// What the integer and real gets hand back when a field is blank, unreadable or not found. One
// pair serves all dialogs until WSetEmptyValues replaces it.
struct EmptyValues {
    int integer = 0;
    float real = 0.0f;
} g_empty;

// Strips blanks only, not tabs or line breaks; a text of nothing but blanks becomes empty. For "
// 12 " a is 2 and b is 3, so the two characters from index 2 are kept.
std::string trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const std::size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// The kinds put_text can write. A kind added here also needs its case in widget_text and put_text,
// or its puts are dropped without an error. DropDown is left out because its text is chosen by
// entry number; WDialogGetString admits it separately.
bool is_text_kind(ControlKind k) {
    switch (k) {
        case ControlKind::Edit:
        case ControlKind::MultiLine:
        case ControlKind::Integer:
        case ControlKind::IntegerSpin:
        case ControlKind::Real:
        case ControlKind::RealSpin:
        case ControlKind::Text:
        case ControlKind::Group:
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::Radio: return true;
        default: return false;
    }
}

bool is_number_kind(ControlKind k) {
    return k == ControlKind::Integer || k == ControlKind::IntegerSpin || k == ControlKind::Real ||
           k == ControlKind::RealSpin;
}

// The casts are unchecked, so f.kind must match the class of the widget that was built for it. A
// kind without text yields an empty string.
QString widget_text(const Field& f) {
    QWidget* w = f.widget;
    switch (f.kind) {
        case ControlKind::Text: return static_cast<QLabel*>(w)->text();
        case ControlKind::Group: return static_cast<QGroupBox*>(w)->title();
        case ControlKind::Edit:
        case ControlKind::Integer:
        case ControlKind::Real: return static_cast<QLineEdit*>(w)->text();
        case ControlKind::MultiLine: return static_cast<QPlainTextEdit*>(w)->toPlainText();
        case ControlKind::IntegerSpin:
        case ControlKind::RealSpin: return static_cast<NumberSpin*>(w)->text();
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::Radio: return static_cast<QAbstractButton*>(w)->text();
        case ControlKind::DropDown: return static_cast<QComboBox*>(w)->currentText();
        default: return {};
    }
}

// Shows bytes in a text-carrying field and remembers them for the read back.
void put_text(Field& f, std::string_view bytes) {
    // This object lives until the function returns, so the widget update below happens within its
    // lifetime, as in the check box, menu and track bar puts.
    ProgramChange change;
    const bool multiline = f.kind == ControlKind::MultiLine;
    // Without this step a carriage return in a multi-line text would reach shown_text and appear
    // as a control picture instead of ending the line.
    const std::string unified = multiline ? unify_line_breaks(bytes) : std::string(bytes);
    const QString shown = shown_text(unified, multiline);
    QWidget* w = f.widget;
    switch (f.kind) {
        case ControlKind::Text: static_cast<QLabel*>(w)->setText(shown); break;
        case ControlKind::Group: static_cast<QGroupBox*>(w)->setTitle(shown); break;
        case ControlKind::Edit:
        case ControlKind::Integer:
        case ControlKind::Real: static_cast<QLineEdit*>(w)->setText(shown); break;
        case ControlKind::MultiLine: static_cast<QPlainTextEdit*>(w)->setPlainText(shown); break;
        case ControlKind::IntegerSpin:
        case ControlKind::RealSpin: static_cast<NumberSpin*>(w)->set_text(shown); break;
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::Radio: static_cast<QAbstractButton*>(w)->setText(shown); break;
        default: return;
    }
    // The bytes are kept as they were given, before line breaks were unified, so an unedited field
    // returns its CR LF pairs intact. put_shown is the text handed to the widget, and text_bytes
    // compares the field with it later to detect an edit.
    f.put_bytes = std::string(bytes);
    f.put_shown = shown;
    f.has_put = true;
}

std::string get_text(const Field& f) {
    return text_bytes(widget_text(f), f.put_bytes, f.put_shown, f.has_put);
}

// Finds a field and insists that it carries text, so that put_text and get_text have a case for
// it. A field of another kind records a bad-argument error and gives nullptr, which callers must
// test.
Field* text_field(int id, std::string_view routine) {
    Field* f = current_field(id, routine);
    if (f && !is_text_kind(f->kind)) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return nullptr;
    }
    return f;
}

// Like text_field, but for exactly one kind. The callers' static_casts to a widget class depend on
// this check.
Field* kind_field(int id, ControlKind kind, std::string_view routine) {
    Field* f = current_field(id, routine);
    if (f && f->kind != kind) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return nullptr;
    }
    return f;
}

// A field that still shows the unknown text the program put into it.
bool shows_put_unknown(const Field& f) {
    // Both conditions count: the program put the unknown text, and the user has not edited it
    // since. Once the field shows anything else it is checked like any other number.
    return f.has_put && f.put_bytes == DIALOG_UNKNOWN_TEXT && widget_text(f) == f.put_shown;
}

// Decides only the wording of the range message. A limit at the end of the type's range, such as
// 2147483647 for an integer, says nothing useful to the user and is treated as no limit;
// range_fault still compares the value with it.
bool open_high(const ValueRange& r, bool integer) {
    return !r.has_high || (integer ? r.high >= 2147483647.0 : r.high >= 3.4e38);
}

bool open_low(const ValueRange& r, bool integer) {
    return !r.has_low || (integer ? r.low <= -2147483648.0 : r.low <= -3.4e38);
}

// The dialog and page index of a field, for the focus after a failed check.
void focus_field(Dialog& d, int page_index, Field& f, int column, int row) {
    // The field's tab page is brought to the front before the focus is set, since the field may
    // lie on a page that is not showing. The tab control itself is looked up on page 0, the
    // dialog's own page. Column and row matter only for a grid.
    ProgramChange change;
    DialogPage& p = *d.pages[page_index];
    if (p.tab_field != 0) {
        if (Field* tab = d.field(0, p.tab_field); tab && tab->widget)
            static_cast<QTabWidget*>(tab->widget.data())->setCurrentWidget(p.root);
    }
    if (f.kind == ControlKind::Grid) {
        focus_grid_cell(f, column, row);
    } else if (f.widget) {
        f.widget->setFocus(Qt::OtherFocusReason);
        // The whole entry is selected so that the next key typed replaces it. A spin box is no
        // QLineEdit and needs its own cast.
        if (auto* e = qobject_cast<QLineEdit*>(f.widget.data())) e->selectAll();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(f.widget.data())) s->selectAll();
    }
    d.focus_field = f.id;
}

// Replaces the range of a number field of one of two kinds (the field and its spin).
void set_range(int id, ControlKind kind, ControlKind spin_kind, double low, double high,
               std::string_view routine) {
    Field* f = current_field(id, routine);
    if (!f) return;
    // Written as !(low <= high) so that a NaN limit is refused as well as a reversed pair. Equal
    // limits are accepted and allow a single value.
    if ((f->kind != kind && f->kind != spin_kind) || !(low <= high)) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return;
    }
    // A number spin holds its own copy of the range, so both are replaced together; otherwise the
    // spin and the check at OK would work with different limits.
    f->range = ValueRange{true, true, low, high, true};
    if (auto* s = dynamic_cast<NumberSpin*>(f->widget.data())) s->range = f->range;
}

}  // namespace

// ---------------------------------------------------------------- values

int empty_integer() { return g_empty.integer; }
float empty_real() { return g_empty.real; }

// Returns false for blank or unreadable text and then leaves value untouched, because the number
// is read into a local first. The gets rely on this to keep their preset empty value.
bool read_integer_text(std::string_view text, int& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    int v = 0;
    if (!IFmtReadI(t, v)) return false;
    value = v;
    return true;
}

// The real counterpart of read_integer_text, with the same promise: value changes only when the
// text was read.
bool read_real_text(std::string_view text, float& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    float v = 0.0f;
    if (!IFmtReadF(t, 0, v)) return false;
    value = v;
    return true;
}

namespace {
// The shortest text that reads back as the same float, with a point.
std::string shortest(float value, bool with_point) {
    // NaN and infinities are handled first, because the steps below would otherwise append ".0" to
    // their names.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    char buf[48];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    std::size_t e = s.find('e');
    // Splits at the exponent so that the point goes into the mantissa. 1e20 comes from to_chars as
    // "1e+20", splits into "1" and "+20", and with with_point set becomes "1.0E+20". Without an
    // 'e' the position is npos and the whole text is the mantissa.
    std::string mantissa = s.substr(0, e), exponent = e == std::string::npos ? "" : s.substr(e + 1);
    if (with_point && mantissa.find('.') == std::string::npos) mantissa += ".0";
    if (exponent.empty()) return mantissa;
    return mantissa + "E" + exponent;
}
}  // namespace

RealFormat::RealFormat(std::string_view pattern) {
    // A pattern is used only when it is not empty, parses and contains a data item. In every other
    // case the object still works and writes the shortest form. Parsing happens once here, so one
    // object can format many values.
    use_ = !pattern.empty() && IFmtParse(pattern, format_) && format_.has_data;
}

std::string RealFormat::operator()(float value) const {
    if (use_) {
        const FmtValue v(value);
        // The blanks that pad the value to the pattern's width are removed; if nothing remains,
        // the shortest form is used so that the field is not left blank.
        const std::string s = trimmed(IFmtWrite(format_, std::span<const FmtValue>(&v, 1)));
        if (!s.empty()) return s;
    }
    return shortest(value, true);
}

std::string format_real(float value, std::string_view pattern) { return RealFormat(pattern)(value); }

// Writes a range limit for a message. Whole numbers below 1e15 in size go through long long, which
// holds them exactly, and show neither point nor exponent.
std::string number_text(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        return std::string(buf, res.ptr);
    }
    // The cast back to float removes the digits that widening added: a limit of 0.1f is held as
    // about 0.100000001490 in double, yet is shown as "0.1".
    return shortest(static_cast<float>(value), false);
}

// Turns CR LF and a lone CR into one LF each, so "a\r\nb\rc" becomes "a\nb\nc". Skipping the LF
// after a CR keeps the pair from counting as two breaks.
std::string unify_line_breaks(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            out.push_back(bytes[i]);
        }
    }
    return out;
}

// Replaces control characters one for one by their visible Unicode pictures: code 7 becomes U+2407
// and DEL becomes U+2421. Tabs stay, and line feeds stay only in multi-line fields. The length
// does not change, but the result differs from the bytes put, which is why put_text keeps those
// too.
QString shown_text(std::string_view bytes, bool multiline) {
    QString s = to_qstring(bytes);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c == '\t' || (multiline && c == '\n')) continue;
        if (c < 0x20) s[i] = QChar(char16_t(0x2400 + c));
        else if (c == 0x7F) s[i] = QChar(char16_t(0x2421));
    }
    return s;
}

std::string text_bytes(const QString& shown, const std::string& put_bytes, const QString& put_shown,
                       bool has_put) {
    // An unedited field gives back exactly the bytes that were put, including control characters
    // that are shown as pictures. An edit undone by hand counts as unedited, since only the texts
    // are compared.
    if (has_put && shown == put_shown) return put_bytes;
    return from_qstring(shown);
}

bool has_range(const ValueRange& range) { return range.given || range.has_low || range.has_high; }

// An empty result means no fault. Blank text passes here, as the read then gives the empty value;
// range_fault, by contrast, refuses blank text.
std::string number_fault(std::string_view text, bool integer) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return {};
    int i = 0;
    float r = 0.0f;
    const bool readable = integer ? read_integer_text(text, i) : read_real_text(text, r);
    return readable ? std::string() : std::string(WDialogNumberRefusal(text));
}

// Returns the message for the user, or an empty string when the value is acceptable or no range is
// set. Blank text in a field with a range is refused, because the read functions report it as
// unreadable.
std::string range_fault(std::string_view text, bool integer, const ValueRange& range) {
    if (!has_range(range)) return {};
    double v = 0.0;
    if (integer) {
        int i = 0;
        if (!read_integer_text(text, i)) return WDialogNumberRefusal(text);
        v = i;
    } else {
        // The text is read as float before widening to double, just as the limits of
        // WDialogRangeReal are. Typing 0.1 against a lower limit of 0.1f therefore compares equal
        // and passes; a direct read as double would fall just below it.
        float r = 0.0f;
        if (!read_real_text(text, r)) return WDialogNumberRefusal(text);
        v = r;
    }
    const bool below = range.has_low && v < range.low;
    const bool above = range.has_high && v > range.high;
    if (!below && !above) return {};
    // An open end is left out of the message. With limits 1 and 2147483647 an entry of 0 gives
    // "Value must be at least 1"; with 1 and 10 an entry of 12 gives "Value must be between 1 and
    // 10".
    const bool no_low = open_low(range, integer), no_high = open_high(range, integer);
    if (no_high) return kAtLeast + number_text(range.low);
    if (no_low) return kAtMost + number_text(range.high);
    return kBetween + number_text(range.low) + " and " + number_text(range.high);
}

// Checks the pages in order and the fields in each page's own order, and stops at the first fault:
// it shows the message, moves the focus to the field and returns false. True means that no checked
// field had a fault.
bool validate_dialog(Dialog& d) {
    // Copied now because the dialog may be gone once the message box returns; the number is then
    // the only way to look it up again.
    const int instance = d.instance;
    for (std::size_t pi = 0; pi < d.pages.size(); ++pi) {
        DialogPage& p = *d.pages[pi];
        for (int id : p.order) {
            Field& f = p.fields[id];
            // Only fields the user can change are checked, so a read-only, disabled or hidden one
            // cannot block OK. isEnabled is asked as well, since a widget is also disabled through
            // its parent.
            if (!f.widget || f.state != FIELD_ENABLED || !f.widget->isEnabled()) continue;
            std::string message;
            int column = 0, row = 0;
            if (is_number_kind(f.kind)) {
                if (shows_put_unknown(f)) continue;
                const bool integer = f.kind == ControlKind::Integer || f.kind == ControlKind::IntegerSpin;
                // A field without a range still takes no text that is no
                // number once the user typed it: the read would give the
                // empty value (0) in its place without a word.
                if (has_range(f.range))
                    message = range_fault(get_text(f), integer, f.range);
                else if (!f.has_put || widget_text(f) != f.put_shown)
                    message = number_fault(get_text(f), integer);
            } else if (f.kind == ControlKind::Grid) {
                // A grid reports the faulty cell through column and row, which focus_field uses
                // below; for other kinds both stay 0.
                grid_range_fault(f, message, column, row);
            }
            if (message.empty()) continue;
            const std::string title = from_qstring(d.window->windowTitle());
            show_message_box(MB_OK, MB_ICON_EXCLAMATION, 1, message, title);
            // From here on d, p and f must not be used, as they may refer to a destroyed dialog.
            // The dialog and the field are both looked up afresh, and a dialog that has gone
            // counts as a failed check.
            Dialog* again = find_dialog(instance);
            if (!again) return false;
            again->window->activateWindow();
            Field* still = again->field(static_cast<int>(pi), id);
            if (still) focus_field(*again, static_cast<int>(pi), *still, column, row);
            return false;
        }
    }
    return true;
}

}  // namespace tv::kit

// ---------------------------------------------------------------- public routines

using namespace tv::kit;

// A comma suggests a decimal comma, so "3,5" gets the message about the decimal point and "abc"
// the general one.
const char* WDialogNumberRefusal(std::string_view typed) {
    return typed.find(',') != std::string_view::npos ? DIALOG_DECIMAL_POINT : kEnterNumber;
}

void WSetEmptyValues(int integer, float real) {
    g_empty.integer = integer;
    g_empty.real = real;
}

// Trailing blanks are cut before the text is remembered, so WDialogGetString does not return them
// either.
void WDialogPutString(int field, std::string_view text) {
    if (Field* f = text_field(field, "WDialogPutString")) put_text(*f, trim_trailing_blanks(text));
}

void WDialogGetString(int field, std::string& text) {
    text.clear();
    Field* f = current_field(field, "WDialogGetString");
    if (!f) return;
    // Drop-down lists are readable here although WDialogPutString refuses them; the result is the
    // text of the current entry. On an error the caller's text is already empty.
    if (!is_text_kind(f->kind) && f->kind != ControlKind::DropDown) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WDialogGetString");
        return;
    }
    text = get_text(*f);
}

// Accepts any text-carrying field, not just integer ones, and does not test the value against the
// field's range.
void WDialogPutInteger(int field, int value) {
    Field* f = text_field(field, "WDialogPutInteger");
    if (f) put_text(*f, std::to_string(value));
}

void WDialogGetInteger(int field, int& value) {
    // Preset, so a missing field, blank text and unreadable text all give the same result. The
    // caller cannot tell them from a typed value equal to the empty one, and the range is not
    // tested here.
    value = empty_integer();
    Field* f = text_field(field, "WDialogGetInteger");
    if (!f) return;
    int v = 0;
    if (read_integer_text(get_text(*f), v)) value = v;
}

void WDialogRangeInteger(int field, int low, int high) {
    set_range(field, ControlKind::Integer, ControlKind::IntegerSpin, low, high, "WDialogRangeInteger");
}

void WDialogPutReal(int field, float value, std::string_view pattern) {
    Field* f = text_field(field, "WDialogPutReal");
    if (!f) return;
    std::string_view p = trim_trailing_blanks(pattern);
    // The caller's pattern comes first, then the one from the field's definition; with neither,
    // format_real writes the shortest form.
    if (p.empty() && f->control) p = f->control->pattern;
    put_text(*f, format_real(value, p));
}

void WDialogGetReal(int field, float& value) {
    // Preset as in WDialogGetInteger, with the real empty value standing for blank or unreadable
    // text.
    value = empty_real();
    Field* f = text_field(field, "WDialogGetReal");
    if (!f) return;
    float v = 0.0f;
    if (read_real_text(get_text(*f), v)) value = v;
}

void WDialogRangeReal(int field, float low, float high) {
    set_range(field, ControlKind::Real, ControlKind::RealSpin, low, high, "WDialogRangeReal");
}

void WDialogPutCheckBox(int field, int state) {
    if (Field* f = kind_field(field, ControlKind::CheckBox, "WDialogPutCheckBox")) {
        ProgramChange change;
        // Only a positive state checks the box; 0 and negative values, including a logical held as
        // -1, clear it.
        static_cast<QCheckBox*>(f->widget.data())->setChecked(state > 0);
    }
}

void WDialogGetCheckBox(int field, int& state) {
    state = 0;
    if (Field* f = kind_field(field, ControlKind::CheckBox, "WDialogGetCheckBox"))
        state = static_cast<QCheckBox*>(f->widget.data())->isChecked() ? 1 : 0;
}

void WDialogPutRadioButton(int field) {
    if (Field* f = kind_field(field, ControlKind::Radio, "WDialogPutRadioButton")) {
        ProgramChange change;
        static_cast<QRadioButton*>(f->widget.data())->setChecked(true);
    }
}

// Any button of the group may be named. The index is the 1-based place of the checked button in
// the group, so with the second of three checked it is 2. It stays 0 when none is checked or the
// button has no group.
void WDialogGetRadioButton(int field, int& index) {
    index = 0;
    Field* f = kind_field(field, ControlKind::Radio, "WDialogGetRadioButton");
    DialogPage* p = f ? current_page("WDialogGetRadioButton") : nullptr;
    if (!p || f->radio_group < 0) return;
    const std::vector<int>& group = p->radio_groups[f->radio_group];
    for (std::size_t i = 0; i < group.size(); ++i) {
        const Field& member = p->fields[group[i]];
        if (member.widget && static_cast<QRadioButton*>(member.widget.data())->isChecked()) {
            index = static_cast<int>(i) + 1;
            return;
        }
    }
}

void WDialogPutMenu(int field, const std::string* entries, int n, int selected) {
    Field* f = kind_field(field, ControlKind::DropDown, "WDialogPutMenu");
    if (!f) return;
    // A null entries pointer is allowed only with n = 0, which just empties the list.
    if (n < 0 || (n > 0 && !entries)) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WDialogPutMenu");
        return;
    }
    ProgramChange change;
    auto* box = static_cast<QComboBox*>(f->widget.data());
    box->clear();
    for (int i = 0; i < n; ++i) box->addItem(shown_text(trim_trailing_blanks(entries[i])));
    // Entry numbers are 1-based while the combo box counts from 0. A number outside 1..n becomes
    // -1, no selection, which WDialogGetMenu reports as 0.
    box->setCurrentIndex(selected >= 1 && selected <= n ? selected - 1 : -1);
    fit_drop_down(box, *f->control);
}

void WDialogGetMenu(int field, int& selected) {
    selected = 0;
    if (Field* f = kind_field(field, ControlKind::DropDown, "WDialogGetMenu"))
        selected = static_cast<QComboBox*>(f->widget.data())->currentIndex() + 1;
}

void WDialogPutTrackBar(int field, int position) {
    if (Field* f = kind_field(field, ControlKind::TrackBar, "WDialogPutTrackBar")) {
        ProgramChange change;
        // A slider limits the value to its own range, so a later get may return a different
        // position from the one put.
        static_cast<QSlider*>(f->widget.data())->setValue(position);
    }
}

void WDialogGetTrackBar(int field, int& position) {
    position = 0;
    if (Field* f = kind_field(field, ControlKind::TrackBar, "WDialogGetTrackBar"))
        position = static_cast<QSlider*>(f->widget.data())->value();
}

void WDialogPutProgressBar(int field, int value, int mode) {
    Field* f = kind_field(field, ControlKind::Progress, "WDialogPutProgressBar");
    if (!f) return;
    if (mode != PROGRESS_ABSOLUTE) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WDialogPutProgressBar");
        return;
    }
    auto* bar = static_cast<QProgressBar*>(f->widget.data());
    // Clamped because QProgressBar ignores a value outside its range, which would leave the bar at
    // its old position. With a range of 0 to 100, a value of 120 shows as full, while the log
    // below receives 120.
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    if (Dialog* d = current_dialog()) log_progress(d->instance, field, value);
    flush_screen();
}

void WDialogRangeProgressBar(int field, int low, int high) {
    Field* f = kind_field(field, ControlKind::Progress, "WDialogRangeProgressBar");
    if (!f) return;
    // Equal limits pass; when both are 0, Qt shows a busy indicator instead of a portion. A
    // current value outside the new range resets the bar.
    if (low > high) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WDialogRangeProgressBar");
        return;
    }
    static_cast<QProgressBar*>(f->widget.data())->setRange(low, high);
}

void WDialogFieldState(int field, int state) {
    Field* f = current_field(field, "WDialogFieldState");
    if (!f) return;
    if (state < FIELD_DISABLED || state > FIELD_HIDDEN) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WDialogFieldState");
        return;
    }
    ProgramChange change;
    QWidget* w = f->widget;
    // Remembered as well as applied, because validate_dialog decides from it whether the field is
    // checked.
    f->state = state;
    const bool editable_kind = is_number_kind(f->kind) || f->kind == ControlKind::Edit ||
                               f->kind == ControlKind::MultiLine;
    auto set_read_only = [&](bool ro) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(ro);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setReadOnly(ro);
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->setReadOnly(ro);
    };
    const bool visible = state != FIELD_HIDDEN;
    // An editable field stays enabled when read-only, so its text can still be selected and
    // copied. Kinds without a read-only mode, such as buttons, are disabled instead.
    bool enabled = state == FIELD_ENABLED || (state == FIELD_READ_ONLY && editable_kind);
    if (f->kind == ControlKind::Grid) {
        enabled = state != FIELD_DISABLED;
        set_grid_field_state(*f, state);
    } else if (editable_kind) {
        // Runs for every state of an editable field, so leaving the read-only state makes it
        // writable again.
        set_read_only(state == FIELD_READ_ONLY);
    }
    // Hiding leaves the widget's enabled flag as it was; the other states set it anew.
    if (state != FIELD_HIDDEN) w->setEnabled(enabled);
    w->setVisible(visible);
    if (f->label) {
        f->label->setEnabled(state != FIELD_DISABLED);
        f->label->setVisible(visible);
    }
}

void WDialogSetField(int field) {
    Field* f = current_field(field, "WDialogSetField");
    Dialog* d = current_dialog();
    if (!f || !d) return;
    // focus_field needs the page index, which the lookup does not give. Comparing the pointers
    // finds the page that holds this very field, even if another page has a field with the same
    // id.
    for (std::size_t i = 0; i < d->pages.size(); ++i)
        if (d->field(static_cast<int>(i), field) == f) {
            focus_field(*d, static_cast<int>(i), *f, 0, 0);
            return;
        }
}

namespace {
// The tab control `tab` of the current dialog: on the current page, or on
// the dialog itself while one of its pages is current.
Field* tab_field(int tab, std::string_view routine) {
    Dialog* d = current_dialog();
    if (!d) {
        record_error(KIT_ERR_NO_DIALOG, routine);
        return nullptr;
    }
    // Page 0 is searched first because the current page may be one of the tab's own pages, which
    // does not contain the tab control. Only when it is not there is the current page tried.
    Field* f = d->field(0, tab);
    if (!f) return kind_field(tab, ControlKind::Tab, routine);
    if (f->kind != ControlKind::Tab) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return nullptr;
    }
    return f;
}
}  // namespace

// The page is named by its id, not by its position in the tab control. An id that belongs to no
// page of this tab records a bad-argument error and leaves the shown page as it is.
void WDialogSetTab(int tab, int page) {
    Field* f = tab_field(tab, "WDialogSetTab");
    Dialog* d = current_dialog();
    if (!f || !d) return;
    for (auto& p : d->pages)
        if (p->tab_field == tab && p->id == page && p->root) {
            ProgramChange change;
            static_cast<QTabWidget*>(f->widget.data())->setCurrentWidget(p->root);
            return;
        }
    record_error(KIT_ERR_BAD_ARGUMENT, "WDialogSetTab");
}

void WDialogGetTab(int tab, int& page) {
    page = 0;
    Field* f = tab_field(tab, "WDialogGetTab");
    Dialog* d = current_dialog();
    if (!f || !d) return;
    // The widget in front is matched to a page through its root, so the result is an id that
    // WDialogSetTab accepts. It stays 0 when no page matches.
    QWidget* shown = static_cast<QTabWidget*>(f->widget.data())->currentWidget();
    for (auto& p : d->pages)
        if (p->tab_field == tab && p->root == shown) page = p->id;
}
