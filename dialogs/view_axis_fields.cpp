#include "dialogs/view_axis_fields.h"

#include <map>
#include <utility>

#include "dialogs/shown_values.h"
#include "kit/kit.h"
#include "library/message_box.h"

namespace {

constexpr std::string_view kAxisPattern = "(F11.1)";
constexpr const char* kZeroIncrement = "The increment of an axis must not be 0";

// The start and increment fields of every page as last shown: a field left
// as it was shown gives its stored value back unchanged (the pattern shows
// one decimal, so a step of 0.05 would come back as 0.1 and one of 0.005 as
// 0, an axis that draws nothing).
std::map<std::pair<int, int>, tv::ShownReal>& shown_axis_values() {
    static std::map<std::pair<int, int>, tv::ShownReal> shown;
    return shown;
}

void put_axis_value(int page, int field, float value) {
    shown_axis_values()[{page, field}] = tv::put_shown_real(field, value, kAxisPattern);
}

void get_axis_value(int page, int field, float& value) {
    const auto& shown = shown_axis_values();
    const auto it = shown.find({page, field});
    if (it == shown.end()) WDialogGetReal(field, value);
    else tv::get_real_if_edited(it->second, value);
}

struct AxisValues {
    float& start;
    float& step;
    int& major;
    int& minor;
};

void put_page(const tv::AxisPageFields& f, float start, float step, int major, int minor, std::string_view caption,
              float height, float offset, int caption_length) {
    WDialogSelect(f.page);
    put_axis_value(f.page, f.start, start);
    put_axis_value(f.page, f.increment, step);
    const int n = caption_length > 0 ? caption_length : 0;
    WDialogPutString(f.caption, caption.substr(0, static_cast<std::size_t>(n)));
    WDialogPutReal(f.height_in, height);
    WDialogPutReal(f.height_cm, height * tv::kCmPerInch);
    WDialogPutReal(f.offset_in, offset);
    WDialogPutReal(f.offset_cm, offset * tv::kCmPerInch);
    WDialogPutInteger(f.major, major);
    WDialogPutInteger(f.minor, minor);
}

// One size in inches from the field pair chosen by the units, shown again in
// the other field of the pair.
float get_size(int field_in, int field_cm, bool inches) {
    float v = 0.0f;
    if (inches) {
        WDialogGetReal(field_in, v);
        WDialogPutReal(field_cm, v * tv::kCmPerInch);
    } else {
        WDialogGetReal(field_cm, v);
        v /= tv::kCmPerInch;
        WDialogPutReal(field_in, v);
    }
    return v;
}

void get_page(const tv::AxisPageFields& f, AxisValues a, std::string& caption, float& height, float& offset,
              bool inches, int caption_length) {
    WDialogSelect(f.page);
    get_axis_value(f.page, f.start, a.start);
    get_axis_value(f.page, f.increment, a.step);
    WDialogGetString(f.caption, caption);
    if (caption_length >= 0 && caption.size() > static_cast<std::size_t>(caption_length))
        caption.resize(static_cast<std::size_t>(caption_length));
    height = get_size(f.height_in, f.height_cm, inches);
    offset = get_size(f.offset_in, f.offset_cm, inches);
    WDialogGetInteger(f.major, a.major);
    WDialogGetInteger(f.minor, a.minor);
}

}  // namespace

namespace tv {
DialogPlace& view_properties_place() {
    static DialogPlace place;
    return place;
}

bool axis_increments_sound(int dialog, std::initializer_list<const AxisPageFields*> pages) {
    for (const AxisPageFields* f : pages) {
        WDialogSelect(f->page);
        const auto& shown = shown_axis_values();
        const auto it = shown.find({f->page, f->increment});
        if (it != shown.end() && !edited(it->second)) continue;
        float step = 1.0f;
        WDialogGetReal(f->increment, step);
        if (step != 0.0f) continue;
        WINWRN(kZeroIncrement);
        // The field's page comes forward with the field.
        WDialogSelect(f->page);
        WDialogSetField(f->increment);
        WDialogSelect(dialog);
        return false;
    }
    return true;
}
}  // namespace tv

void PUTLINAXISY(const tv::AxisPageFields& f, const AXISREC& axes, std::string_view caption, float height,
                 float offset, int caption_length) {
    put_page(f, axes.YSTART, axes.YSTEP, axes.NY, axes.KYDEC, caption, height, offset, caption_length);
}

void PUTLINAXISX(const tv::AxisPageFields& f, const AXISREC& axes, std::string_view caption, float height,
                 float offset, int caption_length) {
    put_page(f, axes.XSTART, axes.XSTEP, axes.NX, axes.KXDEC, caption, height, offset, caption_length);
}

void GETLINAXISY(const tv::AxisPageFields& f, AXISREC& axes, std::string& caption, float& height, float& offset,
                 bool inches, int caption_length) {
    get_page(f, {axes.YSTART, axes.YSTEP, axes.NY, axes.KYDEC}, caption, height, offset, inches, caption_length);
}

void GETLINAXISX(const tv::AxisPageFields& f, AXISREC& axes, std::string& caption, float& height, float& offset,
             bool inches, int caption_length) {
    get_page(f, {axes.XSTART, axes.XSTEP, axes.NX, axes.KXDEC}, caption, height, offset, inches, caption_length);
}

void INCHORCMAX(const tv::AxisPageFields& f, bool inches) {
    WDialogSelect(f.page);
    const int in = inches ? FIELD_ENABLED : FIELD_DISABLED;
    const int cm = inches ? FIELD_DISABLED : FIELD_ENABLED;
    WDialogFieldState(f.height_in, in);
    WDialogFieldState(f.offset_in, in);
    WDialogFieldState(f.height_cm, cm);
    WDialogFieldState(f.offset_cm, cm);
}
