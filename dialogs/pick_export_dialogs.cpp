// The options dialogs of the pick export.
#include "dialogs/pick_export_dialogs.h"

#include "kit/kit.h"
#include "library/kit_calls.h"

namespace {

int radio_position(int field) {
    int pos = 0;
    WDialogGetRadioButton(field, pos);
    return pos;
}

// The dead-trace text as the writers take it: 8 characters, blank-padded on
// the right.
std::string eight_characters(std::string text) {
    text.resize(8, ' ');
    return text;
}

void put_dead_traces(const PICKOUTOPTS& o) {
    WDialogPutRadioButton(o.dead_traces > 1 ? tv::kDeadTraces : tv::kNoDeadTraces);
    WDialogPutString(tv::kDeadText, eight_characters(o.dead_text));
}

void get_dead_traces(PICKOUTOPTS& o) {
    o.dead_traces = radio_position(tv::kNoDeadTraces) == 2 ? 2 : 1;
    std::string text;
    WDialogGetString(tv::kDeadText, text);
    o.dead_text = eight_characters(text);
}

bool show_modal() {
    WDialogShow(-1, -1, 0, DIALOG_MODAL);
    const bool ok = WInfoDialog(1) == 1;
    return ok;
}

}  // namespace

void PICKEXPORTDLG(int& status) {
    PICKOUTOPTS& o = tv::pick_out_options;
    if (!tv::load_dialog(tv::kPickExportDialog)) {
        status = -1;
        return;
    }
    put_dead_traces(o);
    const bool ok = show_modal();
    if (ok) get_dead_traces(o);
    WDialogUnload();
    status = ok ? 0 : -1;
}

void PICKOUTDLG(int& status) {
    PICKOUTOPTS& o = tv::pick_out_options;
    if (!tv::load_dialog(tv::kPickOutDialog)) {
        status = -1;
        return;
    }
    WDialogPutRadioButton(tv::kColumnsFirst + (o.columns < 2 ? 0 : o.columns == 2 ? 1 : 2));
    put_dead_traces(o);
    WDialogPutCheckBox(tv::kCommas, o.commas ? 1 : 0);
    WDialogPutRadioButton(o.position_kind > 1 ? tv::kPositionFirst + 1 : tv::kPositionFirst);
    const bool ok = show_modal();
    if (ok) {
        o.columns = radio_position(tv::kColumnsFirst);
        if (o.columns < 1) o.columns = 1;
        get_dead_traces(o);
        int state = 0;
        WDialogGetCheckBox(tv::kCommas, state);
        o.commas = state != 0;
        o.position_kind = radio_position(tv::kPositionFirst) == 2 ? 2 : 1;
    }
    WDialogUnload();
    status = ok ? 0 : -1;
}
