#include "dialogs/trace_plot_dialog.h"

#include "kit/kit.h"
#include "library/dialog_values.h"
#include "library/kit_calls.h"

void TRACEPLOTDLG(TRPARMS& tp, int& status, float record_max) {
    using namespace tv;
    if (!load_dialog(kTracePlotDialog)) {
        status = -1;
        return;
    }
    WDialogPutReal(kTraceWidthField, tp.TRWIDTH, "(F4.1)");
    WDialogPutReal(kTraceClipField, tp.TRCLIP, "(F4.1)");
    WDialogPutReal(kAgcWindowField, 100.0f * tp.AGCLEN, "(F6.0)");
    WDialogPutReal(kFixedMaxField, tp.LFIXMAX ? tp.FIXMAX : record_max);
    WDialogPutReal(kPixelScaleField, tp.PIXSCALE, "(F)");
    WDIALOGPUTCHECKBOXL(kPlotVerticalCheck, tp.LVERTICAL);
    WDIALOGPUTCHECKBOXL(kVariableAreaCheck, tp.LVARAREA);
    WDIALOGPUTCHECKBOXL(kPlotPicksCheck, tp.LPLOTPICKS);
    WDIALOGPUTCHECKBOXL(kFixedMaxCheck, tp.LFIXMAX);
    WDialogPutRadioButton(tp.IGAIN <= 1 ? kGlobalMaxRadio : tp.IGAIN == 2 ? kTraceMaxRadio : kAgcRadio);
    WDialogPutRadioButton(tp.ITIMELINES <= 1   ? kNoTimingLinesRadio
                          : tp.ITIMELINES == 2 ? kMajorTimingLinesRadio
                                               : kMinorTimingLinesRadio);
    WDialogPutRadioButton(tp.LGEOPOS ? kAtGeophoneRadio : kByTraceNumberRadio);
    const bool range = tp.IFIRSTTR >= 1 && tp.IFIRSTTR < tp.ILASTTR;
    WDialogPutRadioButton(range ? kTraceRangeRadio : kAllTracesRadio);
    WDialogPutInteger(kFirstPlotTraceField, tp.IFIRSTTR);
    WDialogPutInteger(kLastPlotTraceField, tp.ILASTTR);

    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    status = -1;
    if (WInfoDialog(1) == 1) {
        WDialogSelect(kTracePlotDialog);
        WDialogGetReal(kTraceWidthField, tp.TRWIDTH);
        WDialogGetReal(kTraceClipField, tp.TRCLIP);
        WDialogGetReal(kAgcWindowField, tp.AGCLEN);
        WDialogGetReal(kFixedMaxField, tp.FIXMAX);
        WDialogGetReal(kPixelScaleField, tp.PIXSCALE);
        WDIALOGGETCHECKBOXL(kPlotVerticalCheck, tp.LVERTICAL);
        WDIALOGGETCHECKBOXL(kVariableAreaCheck, tp.LVARAREA);
        WDIALOGGETCHECKBOXL(kPlotPicksCheck, tp.LPLOTPICKS);
        WDIALOGGETCHECKBOXL(kFixedMaxCheck, tp.LFIXMAX);
        int k = 0;
        WDialogGetRadioButton(kGlobalMaxRadio, k);
        if (k >= 1) tp.IGAIN = k;
        WDialogGetRadioButton(kNoTimingLinesRadio, k);
        if (k >= 1) tp.ITIMELINES = k;
        WDialogGetRadioButton(kByTraceNumberRadio, k);
        tp.LGEOPOS = k == 2;
        WDialogGetRadioButton(kAllTracesRadio, k);
        if (k == 2) {
            WDialogGetInteger(kFirstPlotTraceField, tp.IFIRSTTR);
            WDialogGetInteger(kLastPlotTraceField, tp.ILASTTR);
            if (tp.IFIRSTTR > tp.ILASTTR) tp.IFIRSTTR = tp.ILASTTR = 0;
        } else {
            tp.IFIRSTTR = tp.ILASTTR = 0;
        }
        tp.AGCLEN /= 100.0f;  // the percentage back as a fraction: 30 gives 0.3 exactly
        status = 0;
    }
    WDialogSelect(kTracePlotDialog);
    WDialogUnload();
}
