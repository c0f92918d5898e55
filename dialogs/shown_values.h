#pragma once
// Values shown in dialog fields and grid columns together with the text they
// were shown as: a field or cell whose text is still that text gives the
// value back unchanged, so values the user did not edit keep every bit (a
// display pattern rounds). With the list of a parameter dialog's fields
// that both its put and its get walk, and the two small name helpers the
// editors share.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/missing.h"

namespace tv {

// The form of a real too wide for its field's pattern: every finite float
// fits it in the nine characters a field shows whole.
inline constexpr std::string_view kWideRealPattern = "(1PE9.2)";

struct ShownReal {
    int field = 0;
    std::string text;
};

// Shows value in `pattern`, or with KSPUTREAL's pattern by magnitude when
// the pattern is empty; a missing value (above 1.0e10) as "Unknown", which
// OK passes while it stands. A value too wide for the pattern shows in an
// exponent form, not as asterisks that OK would refuse as no number.
inline ShownReal put_shown_real(int field, float value, std::string_view pattern = {}) {
    if (pattern.empty() || isMissingLib(value))
        KSPUTREAL(field, value);
    else
        WDialogPutReal(field, value, pattern);
    ShownReal s{field, {}};
    WDialogGetString(field, s.text);
    if (s.text.find('*') != std::string::npos) {
        WDialogPutReal(field, value, kWideRealPattern);
        WDialogGetString(field, s.text);
    }
    return s;
}
// The same for a field whose range is [low, high]: a value inside the range
// whose shown text reads outside it (0.03 as " 0.0" against a floor of 0.01)
// shows in the exponent form, which reads back inside, so that OK does not
// refuse a field the user never touched.
inline ShownReal put_shown_real_within(int field, float value, std::string_view pattern, float low, float high) {
    ShownReal s = put_shown_real(field, value, pattern);
    if (!(value >= low && value <= high)) return s;
    float shown = value;
    WDialogGetReal(field, shown);
    if (!(shown >= low && shown <= high)) {
        WDialogPutReal(field, value, kWideRealPattern);
        WDialogGetString(field, s.text);
    }
    return s;
}
// Whether the user changed the field's text since it was shown.
inline bool edited(const ShownReal& s) {
    std::string now;
    WDialogGetString(s.field, now);
    return now != s.text;
}
inline void get_real_if_edited(const ShownReal& s, float& value) {
    if (edited(s)) WDialogGetReal(s.field, value);
}
inline ShownReal put_shown_integer(int field, int value) {
    WDialogPutInteger(field, value);
    ShownReal s{field, {}};
    WDialogGetString(field, s.text);
    return s;
}
inline void get_integer_if_edited(const ShownReal& s, int& value) {
    if (edited(s)) WDialogGetInteger(s.field, value);
}

// A real column of a grid with the values last put into it and the texts
// they showed as. `values` holds rows 1..n; a cell whose text is still the
// one put gives its value back with every bit, a cell the user changed gives
// what was typed. With `missing_empty` a missing value (above 1.0e10) shows
// as an empty cell and an emptied cell reads as 1.0e20 (KSGRIDPUTREAL).
struct ShownColumn {
    int grid = 0;
    int column = 0;
    bool missing_empty = false;
    std::vector<float> values;
    std::vector<std::string> texts;
    bool value_precision = false;  // put without a pattern shows each value in value_precision_pattern

    // Shows rows 1..n of `values` in `pattern`, else at the precision of
    // each value where the column asks for it, else in the column's own.
    void put(int n, std::string_view pattern = {}) {
        texts.assign(static_cast<std::size_t>(std::max(n, 0)), std::string());
        if (n < 1) return;
        if (pattern.empty() && value_precision)
            put_grid_reals_at_value_precision(grid, column, values.data(), n, missing_empty);
        else if (missing_empty)
            KSGRIDPUTREAL(grid, column, values.data(), n);
        else
            WGridPutReal(grid, column, values.data(), n, pattern);
        WGridGetString(grid, column, texts.data(), n);
    }
    // Takes into `values` the cells of rows 1..n whose text changed.
    void read(int n) {
        if (n < 1) return;
        std::vector<std::string> now(static_cast<std::size_t>(n));
        WGridGetString(grid, column, now.data(), n);
        for (int r = 0; r < n; ++r) {
            const std::size_t i = static_cast<std::size_t>(r);
            if (i < texts.size() && now[i] == texts[i]) continue;
            if (missing_empty)
                KSGRIDGETCELLREAL(grid, column, r + 1, values[i]);
            else
                WGridGetCellReal(grid, column, r + 1, values[i]);
        }
        texts = std::move(now);
    }
};

// The fields of a dialog, each named once with the value it shows, its
// pattern and its range: put() shows every value in its field, in the order
// of the list; get(), after OK, takes them back by the same list. Check
// boxes, integers, plain reals and choices are read as they stand; the
// shown integers and reals (put_shown_integer, put_shown_real) only when the
// user changed their text, so that a value left alone keeps every bit. The
// list holds references to the values, which must outlive it.
class FieldBindings {
  public:
    // Selects a page of a tabbed dialog for the fields that follow.
    FieldBindings& page(int page);
    // A check box, ticked for true.
    FieldBindings& check(int field, bool& value);
    FieldBindings& integer(int field, int& value);
    // A real in `pattern` (the field's own when empty), read back as typed.
    FieldBindings& real(int field, float& value, std::string_view pattern = {});
    // Radio buttons in their group's order: button k for value k (none
    // for a value outside 1..n); read back as the index checked, a group
    // with none checked leaving the value as it was.
    FieldBindings& choice(int& value, std::initializer_list<int> buttons);
    // Two radio buttons of one group for a flag: `on` checked for true,
    // `off` for false; read back as the one checked.
    FieldBindings& either(bool& value, int on, int off);
    // A text, read back as it stands.
    FieldBindings& text(int field, std::string& value);
    // A track bar's position, read back as it stands.
    FieldBindings& track_bar(int field, int& position);
    FieldBindings& shown_integer(int field, int& value);
    FieldBindings& shown_real(int field, float& value, std::string_view pattern = {});
    // A shown real whose field has the range [low, high]
    // (put_shown_real_within).
    FieldBindings& shown_real_within(int field, float& value, std::string_view pattern, float low, float high);
    // A fraction shown as a percentage (times 100); an edited field reads
    // back times 0.01.
    FieldBindings& shown_percent(int field, float& fraction, std::string_view pattern);

    // Of the number field added last: the range [low, high] that put() gives
    // it in place of its resource's. OK (and a validating button) then
    // refuses a number outside it with the kit's message, the focus on the
    // field, and the dialog stays.
    FieldBindings& range(double low, double high);
    // Of the field added last: shown and never read (a read-only or greyed
    // field, or one that the dialog keeps in step with another); with `yes`
    // false it is read as its kind says.
    FieldBindings& read_only(bool yes = true);
    // Of the field added last: put only when `shown`, else it keeps the text
    // of its resource; read as its kind says.
    FieldBindings& put_when(bool shown);

    void put();
    void get() const;
    // Takes back the one field `field` (a check box or number field of the
    // list) as get() does, on the current dialog or page.
    void get(int field) const;
    // Whether the user changed the text of number field `field` since put(),
    // on the current dialog or page; false for a field the list does not
    // read. The second: whether of any number field the list reads.
    bool edited(int field) const;
    bool edited() const;

  private:
    enum class Kind {
        Page, Check, Integer, Real, Choice, Either, Text, TrackBar,
        ShownInteger, ShownReal, ShownRealWithin, ShownPercent
    };
    struct Binding {
        Kind kind = Kind::Page;
        int field = 0;  // the page for Kind::Page; `on` for Kind::Either
        bool* flag = nullptr;
        int* number = nullptr;
        float* real = nullptr;
        std::string* string = nullptr;
        std::string pattern;
        float low = 0.0f, high = 0.0f;
        std::vector<int> buttons;  // Kind::Either: on, off
        bool ranged = false;
        double range_low = 0.0, range_high = 0.0;
        bool read = true;
        bool put = true;
        ShownReal shown;            // what put() showed in a number field
        int checked_at_put = 0;     // Kind::Either: the position put() checked
        bool flag_at_put = false;   // and the value it showed
    };
    Binding& add(Kind kind, int field);
    static void show(Binding& b);
    static void take(const Binding& b);
    static bool is_number(Kind kind);
    std::vector<Binding> bindings_;
};

// A file name without its trailing blanks; a name of blanks only.
inline std::string trimmed_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ') --n;
    return std::string(name.substr(0, n));
}
inline bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace tv
