#include "dialogs/shown_values.h"

namespace tv {

FieldBindings::Binding& FieldBindings::add(Kind kind, int field) {
    Binding& b = bindings_.emplace_back();
    b.kind = kind;
    b.field = field;
    return b;
}

FieldBindings& FieldBindings::page(int page) {
    add(Kind::Page, page);
    return *this;
}

FieldBindings& FieldBindings::check(int field, bool& value) {
    add(Kind::Check, field).flag = &value;
    return *this;
}

FieldBindings& FieldBindings::integer(int field, int& value) {
    add(Kind::Integer, field).number = &value;
    return *this;
}

FieldBindings& FieldBindings::real(int field, float& value, std::string_view pattern) {
    Binding& b = add(Kind::Real, field);
    b.real = &value;
    b.pattern = pattern;
    return *this;
}

FieldBindings& FieldBindings::choice(int& value, std::initializer_list<int> buttons) {
    Binding& b = add(Kind::Choice, 0);
    b.number = &value;
    b.buttons = buttons;
    return *this;
}

FieldBindings& FieldBindings::shown_integer(int field, int& value) {
    add(Kind::ShownInteger, field).number = &value;
    return *this;
}

FieldBindings& FieldBindings::shown_real(int field, float& value, std::string_view pattern) {
    Binding& b = add(Kind::ShownReal, field);
    b.real = &value;
    b.pattern = pattern;
    return *this;
}

FieldBindings& FieldBindings::shown_real_within(int field, float& value, std::string_view pattern, float low,
                                                float high) {
    Binding& b = add(Kind::ShownRealWithin, field);
    b.real = &value;
    b.pattern = pattern;
    b.low = low;
    b.high = high;
    return *this;
}

FieldBindings& FieldBindings::shown_percent(int field, float& fraction, std::string_view pattern) {
    Binding& b = add(Kind::ShownPercent, field);
    b.real = &fraction;
    b.pattern = pattern;
    return *this;
}

void FieldBindings::put() {
    for (Binding& b : bindings_) {
        switch (b.kind) {
            case Kind::Page: WDialogSelect(b.field); break;
            case Kind::Check: WDIALOGPUTCHECKBOXL(b.field, *b.flag); break;
            case Kind::Integer: WDialogPutInteger(b.field, *b.number); break;
            case Kind::Real: WDialogPutReal(b.field, *b.real, b.pattern); break;
            case Kind::Choice:
                if (*b.number >= 1 && *b.number <= static_cast<int>(b.buttons.size()))
                    WDialogPutRadioButton(b.buttons[static_cast<std::size_t>(*b.number - 1)]);
                break;
            case Kind::ShownInteger: b.shown = put_shown_integer(b.field, *b.number); break;
            case Kind::ShownReal: b.shown = put_shown_real(b.field, *b.real, b.pattern); break;
            case Kind::ShownRealWithin:
                b.shown = put_shown_real_within(b.field, *b.real, b.pattern, b.low, b.high);
                break;
            case Kind::ShownPercent: b.shown = put_shown_real(b.field, *b.real * 100.0f, b.pattern); break;
        }
    }
}

void FieldBindings::get() const {
    for (const Binding& b : bindings_) {
        switch (b.kind) {
            case Kind::Page: WDialogSelect(b.field); break;
            case Kind::Check: WDIALOGGETCHECKBOXL(b.field, *b.flag); break;
            case Kind::Integer: WDialogGetInteger(b.field, *b.number); break;
            case Kind::Real: WDialogGetReal(b.field, *b.real); break;
            case Kind::Choice: WDialogGetRadioButton(b.buttons.front(), *b.number); break;
            case Kind::ShownInteger: get_integer_if_edited(b.shown, *b.number); break;
            case Kind::ShownReal:
            case Kind::ShownRealWithin: get_real_if_edited(b.shown, *b.real); break;
            case Kind::ShownPercent:
                if (edited(b.shown)) {
                    float percent = 0.0f;
                    WDialogGetReal(b.field, percent);
                    *b.real = percent * 0.01f;
                }
                break;
        }
    }
}

}  // namespace tv
