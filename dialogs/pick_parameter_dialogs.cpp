#include "dialogs/pick_parameter_dialogs.h"

#include <algorithm>
#include <cmath>

#include "dialogs/shown_values.h"
#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/kit_calls.h"
#include "shotwindow/guided_pick.h"
#include "shotwindow/pick_wavelet.h"

namespace {

constexpr int kOk = 1;
constexpr const char* kFree = "(F)";

int remembered_page = tv::kSimplePickPage;

// A percentage field: the fraction shown times 100, read back times 0.01
// only when the user edited it.
tv::ShownReal put_percent(int field, float fraction, const char* pattern) {
    return tv::put_shown_real(field, fraction * 100.0f, pattern);
}
void get_percent(const tv::ShownReal& shown, float& fraction) {
    if (!tv::edited(shown)) return;
    float percent = fraction * 100.0f;
    WDialogGetReal(shown.field, percent);
    fraction = percent * 0.01f;
}

// The fields of the four pages as they were shown: OK takes only those the
// user edited, so a value left alone (a trained one above all) keeps every
// bit, though the patterns round.
struct ShownPages {
    tv::ShownReal min_increase, spike_threshold, pulse_width;
    tv::ShownReal noise;
    tv::ShownReal min_period, max_period, period_steps, max_maxima, pct_of_average, pct_of_max, tolerance,
        cycles_back;
    tv::ShownReal amp_threshold, later_factor, sidelobe_tol;
};

ShownPages fill_pages(const tv::SimplePickSet& s, const tv::HatherlyPickSet& h, const tv::BoxPickSet& b,
                      const tv::WaveletPickSet& w) {
    ShownPages p;
    WDialogSelect(tv::kSimplePickPage);
    p.min_increase = put_percent(1025, s.min_increase, "(F7.2)");
    p.spike_threshold = put_percent(1026, s.spike_threshold, "(F7.2)");
    // The width with the pattern its magnitude selects ("5.0000", not the
    // free form's "5.0000000" a trained width showed).
    p.pulse_width = tv::put_shown_real(1027, s.pulse_width);
    WDialogSelect(tv::kHatherlyPickPage);
    p.noise = put_percent(1028, h.noise, "(F7.4)");
    WDialogSelect(tv::kBoxPickPage);
    p.min_period = tv::put_shown_real(1029, b.min_period, kFree);
    p.max_period = tv::put_shown_real(1030, b.max_period, kFree);
    p.period_steps = tv::put_shown_integer(1033, b.period_steps);
    p.max_maxima = tv::put_shown_integer(1032, b.max_maxima);
    WDIALOGPUTCHECKBOXL(1034, b.use_power);
    WDIALOGPUTCHECKBOXL(1035, b.use_average);
    p.pct_of_average = tv::put_shown_real(1038, b.pct_of_average, kFree);
    p.pct_of_max = tv::put_shown_real(1031, b.pct_of_max, kFree);
    p.tolerance = tv::put_shown_real(1039, b.tolerance, kFree);
    p.cycles_back = tv::put_shown_integer(1040, b.cycles_back);
    WDialogSelect(tv::kWaveletPickPage);
    p.amp_threshold = put_percent(1059, w.amp_threshold, kFree);
    p.later_factor = put_percent(1060, w.later_factor, kFree);
    p.sidelobe_tol = put_percent(1061, w.sidelobe_tol, kFree);
    return p;
}

void read_pages(const ShownPages& p, tv::SimplePickSet& s, tv::HatherlyPickSet& h, tv::BoxPickSet& b,
                tv::WaveletPickSet& w) {
    WDialogSelect(tv::kSimplePickPage);
    get_percent(p.min_increase, s.min_increase);
    get_percent(p.spike_threshold, s.spike_threshold);
    tv::get_real_if_edited(p.pulse_width, s.pulse_width);
    WDialogSelect(tv::kHatherlyPickPage);
    get_percent(p.noise, h.noise);
    WDialogSelect(tv::kBoxPickPage);
    tv::get_real_if_edited(p.min_period, b.min_period);
    tv::get_real_if_edited(p.max_period, b.max_period);
    tv::get_integer_if_edited(p.period_steps, b.period_steps);
    tv::get_integer_if_edited(p.max_maxima, b.max_maxima);
    WDIALOGGETCHECKBOXL(1034, b.use_power);
    WDIALOGGETCHECKBOXL(1035, b.use_average);
    tv::get_real_if_edited(p.pct_of_average, b.pct_of_average);
    tv::get_real_if_edited(p.pct_of_max, b.pct_of_max);
    tv::get_real_if_edited(p.tolerance, b.tolerance);
    tv::get_integer_if_edited(p.cycles_back, b.cycles_back);
    WDialogSelect(tv::kWaveletPickPage);
    get_percent(p.amp_threshold, w.amp_threshold);
    get_percent(p.later_factor, w.later_factor);
    get_percent(p.sidelobe_tol, w.sidelobe_tol);
}

int method_of_page(int page) {
    switch (page) {
        case tv::kSimplePickPage: return 1;
        case tv::kHatherlyPickPage: return 2;
        case tv::kBoxPickPage: return 3;
        case tv::kWaveletPickPage: return 4;
        default: return 0;
    }
}

}  // namespace

namespace tv {
int pick_parameters_page() { return remembered_page; }
void reset_pick_parameters_page() { remembered_page = kSimplePickPage; }
}  // namespace tv

void PARMPK(tv::SimplePickSet& simple, tv::HatherlyPickSet& hatherly, tv::BoxPickSet& box,
            tv::WaveletPickSet& wavelet, int& method, int& status) {
    method = 0;
    status = -1;
    if (!tv::load_dialog(tv::kPickParametersDialog)) return;
    const ShownPages shown = fill_pages(simple, hatherly, box, wavelet);
    WDialogSelect(tv::kPickParametersDialog);
    WDialogSetTab(tv::kPickParametersTab, remembered_page);
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    const int button = WInfoDialog(DIALOG_INFO_BUTTON);
    if (button == kOk || button == tv::kRepickNowButton) {
        WDialogSelect(tv::kPickParametersDialog);
        int page = remembered_page;
        WDialogGetTab(tv::kPickParametersTab, page);
        // Read into copies: the records change only as a whole.
        tv::SimplePickSet s = simple;
        tv::HatherlyPickSet h = hatherly;
        tv::BoxPickSet b = box;
        tv::WaveletPickSet w = wavelet;
        read_pages(shown, s, h, b, w);
        simple = s;
        hatherly = h;
        box = b;
        wavelet = w;
        if (method_of_page(page) > 0) remembered_page = page;
        status = 0;
        if (button == tv::kRepickNowButton) method = method_of_page(page);
    }
    WDialogSelect(tv::kPickParametersDialog);
    WDialogUnload();
}

void GUIDEDPICKDLG(float trace_length, int& status) {
    status = -1;
    if (!tv::load_dialog(tv::kGuidedPickDialog)) return;
    const tv::ShownReal shown_before = tv::put_shown_real(1331, TBefore * trace_length);
    const tv::ShownReal shown_after = tv::put_shown_real(1332, TAfter * trace_length);
    WDIALOGPUTCHECKBOXL(1333, LClearBreaks);
    if (!tv::pick_wavelet.selected) {
        if (IGuidePick >= 4) IGuidePick = 1;
        WDialogFieldState(1330, FIELD_DISABLED);
    } else {
        WDialogFieldState(1330, FIELD_ENABLED);
    }
    const int button_field = IGuidePick < 2 ? 1327 : IGuidePick == 2 ? 1328 : IGuidePick == 3 ? 1329 : 1330;
    WDialogPutRadioButton(button_field);
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    if (WInfoDialog(DIALOG_INFO_BUTTON) == kOk) {
        float before = TBefore * trace_length;
        float after = TAfter * trace_length;
        WDialogGetReal(1331, before);
        WDialogGetReal(1332, after);
        // A trace length of 0 (no traces) has no fractions to give; a time
        // left alone (an unknown one too) keeps its fraction.
        if (trace_length > 0.0f) {
            const float b = before / trace_length;
            const float a = after / trace_length;
            if (tv::edited(shown_before) && std::isfinite(b)) TBefore = std::clamp(b, 0.0f, 1.0f);
            if (tv::edited(shown_after) && std::isfinite(a)) TAfter = std::clamp(a, 0.0f, 1.0f);
        }
        WDIALOGGETCHECKBOXL(1333, LClearBreaks);
        int index = 0;
        WDialogGetRadioButton(1327, index);
        if (index >= 1 && index <= 4) IGuidePick = index;
        status = 0;
    }
    WDialogSelect(tv::kGuidedPickDialog);
    WDialogUnload();
}
