#include "dialogs/view_axis_fields.h"

#include "kit/kit.h"

namespace {

constexpr std::string_view kAxisPattern = "(F11.1)";

struct AxisValues {
    float& start;
    float& step;
    int& major;
    int& minor;
};

void put_page(const tv::AxisPageFields& f, float start, float step, int major, int minor, std::string_view caption,
              float height, float offset, int caption_length) {
    WDialogSelect(f.page);
    WDialogPutReal(f.start, start, kAxisPattern);
    WDialogPutReal(f.increment, step, kAxisPattern);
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
    WDialogGetReal(f.start, a.start);
    WDialogGetReal(f.increment, a.step);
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
