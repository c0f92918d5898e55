// The flat ASCII travel-time export.
#include "formats/ascii_export.h"

#include <algorithm>
#include <unordered_set>

#include "formats/flat_files.h"
#include "formats/import_settings.h"
#include "kit/kit.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/strings.h"
#include "library/text_lines.h"
#include "storage/project_file.h"

namespace {
constexpr int kMilliseconds = 1314;
constexpr int kSeconds = 1315;

// The shots' own numbers when all are 1 or more and no two are equal.
bool own_numbers(const PICKFILE& pf, int nshots) {
    std::unordered_set<int> seen;
    for (int s = 0; s < nshots; ++s) {
        const int no = pf.SHOTS[static_cast<std::size_t>(s)].SHOTNO;
        if (no < 1 || !seen.insert(no).second) return false;
    }
    return true;
}
}  // namespace

namespace tv {

std::string flat_export_name(const PICKFILE& pf) {
    std::string name = proposed_file_stem(pf);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos && dot >= 1) name.resize(dot);
    return name;
}

int write_flat_travel_times(const PICKFILE& pf, bool observed, bool seconds, const std::string& name) {
    const std::string shown = name.substr(0, static_cast<std::size_t>(INDSTR(name, static_cast<int>(name.size()))));
    TextLineWriter out(shown);
    if (!out.is_open()) {
        WINMSG(std::string(kFlatCannotOpen) + shown);
        return -1;
    }
    FortranFormat pattern;
    IFmtParse(seconds ? "(I10,2F10.2,F10.6)" : "(I10,2F10.2,F10.3)", pattern);
    const float divisor = seconds ? 1000.0f : 1.0f;
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    const bool own = own_numbers(pf, nshots);
    out.line(seconds ? kFlatHeadingSeconds : kFlatHeadingMs);
    for (int s = 0; s < nshots && out.failed_line() == 0; ++s) {
        const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s)];
        const std::vector<float>& times = observed ? shot.TRTIMES : shot.SYNTIMES;
        const int ngeo = std::min({shot.NGEO, shot_capacity(shot), static_cast<int>(times.size())});
        const int number = own ? shot.SHOTNO : s + 1;
        for (int g = 0; g < ngeo; ++g) {
            const auto k = static_cast<std::size_t>(g);
            out.line(IFmtWrite(pattern, {number, shot.SHOTX, shot.OFFSETS[k], times[k] / divisor}));
        }
    }
    if (out.finish() != 0) {
        WINMSG(std::string(kFlatWriteError) + shown);
        return -1;
    }
    return 0;
}

}  // namespace tv

void GTFAFPAR(bool& seconds, int& status) {
    status = -1;
    if (!tv::load_dialog(tv::kFlatUnitsDialog)) return;
    WDialogPutRadioButton(seconds ? kSeconds : kMilliseconds);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    for (;;) {
        int type = 0;
        WinMessage msg;
        tv::dialog_waits(tv::kFlatUnitsDialog);
        WMessage(type, msg);
        if (type != MSG_PUSH_BUTTON || msg.win != tv::kFlatUnitsDialog) continue;
        WDialogSelect(tv::kFlatUnitsDialog);
        if (msg.value1 == 1) {
            int pos = 0;
            WDialogGetRadioButton(kMilliseconds, pos);
            seconds = pos == 2;
            status = 0;
            break;
        }
        if (msg.value1 == 2 || msg.value1 == 0) break;
    }
    WDialogSelect(tv::kFlatUnitsDialog);
    WDialogUnload();
}

void ASCIIOUT(const PICKFILE& pf, bool observed) {
    std::string name = tv::flat_export_name(pf);
    WSelectFile(tv::kFlatTimesFilter, FILE_SAVE_ASK, name, tv::kFlatTimesTitle);
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1 || INDSTR(name, static_cast<int>(name.size())) == 0)
        return;
    int status = 0;
    GTFAFPAR(tv::ascii_export_seconds, status);
    if (status != 0) return;
    tv::write_flat_travel_times(pf, observed, tv::ascii_export_seconds, name);
}
