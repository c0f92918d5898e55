#pragma once
// Values shown in dialog fields together with the text they were shown as:
// a field whose text is still that text gives the value back unchanged, so
// values the user did not edit keep every bit (a display pattern rounds).
// With the two small name helpers the editors share.

#include <string>
#include <string_view>

#include "kit/kit.h"
#include "library/dialog_values.h"

namespace tv {

struct ShownReal {
    int field = 0;
    std::string text;
};

// Shows value in `pattern`, or with KSPUTREAL's pattern by magnitude when
// the pattern is empty.
inline ShownReal put_shown_real(int field, float value, std::string_view pattern = {}) {
    if (pattern.empty())
        KSPUTREAL(field, value);
    else
        WDialogPutReal(field, value, pattern);
    ShownReal s{field, {}};
    WDialogGetString(field, s.text);
    return s;
}
inline void get_real_if_edited(const ShownReal& s, float& value) {
    std::string now;
    WDialogGetString(s.field, now);
    if (now != s.text) WDialogGetReal(s.field, value);
}
inline ShownReal put_shown_integer(int field, int value) {
    WDialogPutInteger(field, value);
    ShownReal s{field, {}};
    WDialogGetString(field, s.text);
    return s;
}
inline void get_integer_if_edited(const ShownReal& s, int& value) {
    std::string now;
    WDialogGetString(s.field, now);
    if (now != s.text) WDialogGetInteger(s.field, value);
}

// A file name without its trailing blanks; a name of blanks only.
inline std::string trimmed_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ') --n;
    return std::string(name.substr(0, n));
}
inline bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace tv
