#include "dialogs/grm_parameter_dialogs.h"

#include <algorithm>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "dialogs/shown_values.h"
#include "grm/grm_services.h"
#include "kit/kit.h"
#include "library/dialog_values.h"
#include "resources/command_ids.h"

namespace {

using tv::kCmdCancel;
using tv::kCmdOk;
constexpr int kRevise = 1251;

// Fields of the parameter dialogs.
constexpr int kMinDa = 1032, kDaFit = 1033, kMinVa = 1035, kVaFit = 1037, kLplot = 1039,
              kPlotTime = 1040, kLwait = 1042, kShift = 1218, kAverage = 1219, kMinTi = 1242,
              kTiFit = 1243, kLignv = 1373, kVelMax = 1374, kVelUnit = 1375;
constexpr int kAvailable[6] = {1308, 1309, 1310, 1311, 1312, 1313};
constexpr const char* kPattern = "(F7.1)";

// Fields of the analysis dialog.
constexpr int kFull = 1316, kPartial = 1317, kXyGrid = 1318;
constexpr int kAnalysisKinds = 4;

// The velocity ceiling's label.
constexpr const char* kFeetPerSecond = "ft/s";
constexpr const char* kMetresPerSecond = "m/s";

int wait_button(int dialog, bool& field_change) {
    for (;;) {
        int type = 0;
        WinMessage msg;
        tv::next_dialog_message(dialog, type, msg);
        if (msg.win != dialog) continue;
        if (type == MSG_PUSH_BUTTON) {
            field_change = false;
            return msg.value1;
        }
        if (type == MSG_FIELD_CHANGED) {
            field_change = true;
            return 0;
        }
    }
}

}  // namespace

namespace tv {

void normalise_grm_parms(GRMPARMS& p) {
    // Every kept field into its declared range; a field declared without one
    // stays as it is.
    p.for_each_kept([](const auto& declared, auto& value) { value = declared.within_range(value); });
}

void install_grm_parameter_dialogs() {
    GrmServices& sv = grm_services();
    sv.AUTOGRMPARMS = [](GRMPARMS& p, int& status) {
        AUTOGRMPARMS(p, 10000, 0, 10000, 0, 10000, 0, "", status);
    };
    sv.FITDIALOG = [](GRMPARMS& p, const GrmRunStats& s, const std::string& units, bool& cancel,
                      bool& revise) {
        int status = 0;
        FITDIALOG(p, s, units, status, revise);
        cancel = !revise && status != 0;
    };
}

}  // namespace tv

void AUTOGRMTYPE(GRMPARMS& p, int& status) {
    using namespace tv;
    status = -1;
    if (!load_dialog(kVelocityAnalysisDialog)) return;
    const int kind = std::clamp(p.IVATYPE, 1, kAnalysisKinds);
    // The radio buttons in their order: full, partial, optimum, time-delay.
    constexpr int radios[kAnalysisKinds] = {1316, 1317, 1319, 1320};
    WDialogPutRadioButton(radios[kind - 1]);
    const int n = std::max(p.NXY, 0);
    if (static_cast<int>(p.XYLAYER.size()) < n) p.XYLAYER.resize(static_cast<std::size_t>(n), 0.0f);
    std::vector<int> layers(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) layers[static_cast<std::size_t>(i)] = i + 1;
    WGridRows(kXyGrid, n);
    WGridPutInteger(kXyGrid, 1, layers.data(), n);
    // The distances in the column's pattern; OK takes only the cells the
    // user changed, so a distance left alone keeps every bit.
    ShownColumn distances{kXyGrid, 2, false, {p.XYLAYER.begin(), p.XYLAYER.begin() + n}, {}};
    distances.put(n);
    WDialogFieldState(kXyGrid, kind == 2 ? FIELD_ENABLED : FIELD_DISABLED);
    WMessageEnable(MSG_FIELD_CHANGED, 1);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    for (;;) {
        bool change = false;
        const int button = wait_button(kVelocityAnalysisDialog, change);
        WDialogSelect(kVelocityAnalysisDialog);
        int chosen = 1;
        WDialogGetRadioButton(kFull, chosen);
        if (change) {
            WDialogFieldState(kXyGrid, chosen == 2 ? FIELD_ENABLED : FIELD_DISABLED);
            continue;
        }
        if (button == kCmdOk) {
            p.IVATYPE = chosen;
            if (n > 0) {
                distances.read(n);
                std::copy(distances.values.begin(), distances.values.end(), p.XYLAYER.begin());
            }
            status = 0;
            break;
        }
        if (button == kCmdCancel || button == 0) break;
    }
    WDialogSelect(kVelocityAnalysisDialog);
    WDialogHide();
    WDialogUnload();
    WMessageEnable(MSG_FIELD_CHANGED, 0);
    (void)kPartial;
}

void AUTOGRMPARMS(GRMPARMS& p, int da_first, int da_last, int ti_first, int ti_last, int va_first,
                  int va_last, const std::string& units, int& status) {
    using namespace tv;
    AUTOGRMTYPE(p, status);
    if (status != 0) {
        status = -1;
        return;
    }
    const bool available = da_last > da_first && ti_last > ti_first && va_last > va_first;
    const int dialog = available ? kGrmParmsAvailableDialog : kGrmParmsDialog;
    if (!load_dialog(dialog)) {
        status = -1;
        return;
    }
    normalise_grm_parms(p);
    // The reals come back only when their fields were edited: the pattern
    // rounds, and a ceiling of 100000 or more shows in an exponent form.
    FieldBindings fields;
    fields.shown_real(kDaFit, p.DAFIT, kPattern)
        .shown_real(kVaFit, p.VAFIT, kPattern)
        .shown_real(kTiFit, p.TIFIT, kPattern)
        .shown_real(kPlotTime, p.PLOTTIME, kPattern)
        .integer(kMinDa, p.MINDA)
        .integer(kMinVa, p.MINVA)
        .integer(kMinTi, p.MINTI)
        .check(kLignv, p.LIGNV)
        .shown_real(kVelMax, p.VELMAX, kPattern)
        .check(kLplot, p.LPLOT)
        .check(kLwait, p.LWAIT)
        .choice(p.ISHIFT, {kShift, kAverage});
    fields.put();
    WDialogPutString(kVelUnit, units == "(ft)    " || units == "(ft)" ? kFeetPerSecond : kMetresPerSecond);
    if (available) {
        const int values[6] = {da_first, da_last, ti_first, ti_last, va_first, va_last};
        for (int k = 0; k < 6; ++k) WDialogPutInteger(kAvailable[k], values[k]);
    }
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    status = -1;
    if (WInfoDialog(DIALOG_INFO_BUTTON) == kCmdOk) {
        WDialogSelect(dialog);
        fields.get();
        status = 0;
    }
    WDialogSelect(dialog);
    WDialogUnload();
}

void FITDIALOG(GRMPARMS& p, const tv::GrmRunStats& s, const std::string& units, int& status, bool& revise) {
    using namespace tv;
    revise = false;
    status = -1;
    if (!load_dialog(kFitErrorsDialog)) return;
    const struct {
        int field;
        float value;
    } reals[] = {{1043, s.da.emin}, {1044, s.da.emax}, {1045, s.da.sum}, {1046, s.da.sumsq},
                 {1244, s.ti.emin}, {1245, s.ti.emax}, {1246, s.ti.sum}, {1247, s.ti.sumsq},
                 {1047, s.va.emin}, {1050, s.va.emax}, {1048, s.va.sum}, {1049, s.va.sumsq}};
    for (const auto& r : reals) WDialogPutReal(r.field, r.value, kPattern);
    const int ti_short = s.ti_shortest.empty() ? 1000000 : s.ti_shortest[0];
    const int ti_long = s.ti_longest.empty() ? 0 : s.ti_longest[0];
    const struct {
        int field;
        int value;
    } ints[] = {{1032, s.da_shortest}, {1052, s.da_longest}, {1242, ti_short},       {1248, ti_long},
                {1035, s.va_shortest}, {1053, s.va_longest}, {1220, s.da_used},     {1222, s.da_discarded},
                {1249, s.ti_used},     {1250, s.ti_discarded}, {1221, s.va_used},   {1223, s.va_discarded},
                {1376, s.ti_discarded_velocity}};
    for (const auto& i : ints) WDialogPutInteger(i.field, i.value);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    for (;;) {
        bool change = false;
        const int button = wait_button(kFitErrorsDialog, change);
        if (change) continue;
        if (button == kCmdOk) {
            status = 0;
            break;
        }
        if (button == kCmdCancel || button == 0) {
            status = -1;
            break;
        }
        if (button == kRevise) {
            AUTOGRMPARMS(p, s.da_shortest, s.da_longest, ti_short, ti_long, s.va_shortest, s.va_longest, units,
                         status);
            WDialogSelect(kFitErrorsDialog);
            revise = true;
            break;
        }
    }
    WDialogSelect(kFitErrorsDialog);
    WDialogHide();
    WDialogUnload();
}
