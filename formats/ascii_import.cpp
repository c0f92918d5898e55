// The multiple-shot ASCII travel-time import.
#include "formats/ascii_import.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/flat_files.h"
#include "kit/kit.h"
#include "library/arrays.h"
#include "library/binary_file.h"
#include "library/dialog_values.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/numeric.h"
#include "library/strings.h"
#include "library/text_lines.h"

namespace {

// Dialog 134's fields.
constexpr int kShotColumnField = 1194;
constexpr int kPositionColumnField = 1195;
constexpr int kGeophoneColumnField = 1198;
constexpr int kTimeColumnField = 1199;
constexpr int kMaskButton = 1200;
constexpr int kExcludeButton = 1202;
constexpr int kMillisecondsButton = 1314;
constexpr int kSecondsButton = 1315;

constexpr int kNoShotId = -9999;
constexpr float kStationStart = 1.0e30f;
constexpr int kTopoEntries = 1000;
constexpr float kFar = 1.0e11f;

// The separators the import cleans to blanks besides the unprintable ones.
constexpr std::string_view kSeparators = ",\";\b";

struct Row {
    int id = kNoShotId;
    float shot_station = tv::kFlatNoValue;
    float geophone_station = tv::kFlatNoValue;
    float time = tv::kFlatNoValue;
};

enum class RowResult { Use, Skip, Cancel };

bool missing(float v) { return v > 1.0e10f; }

// Reads one cleaned line into row under the column choice.
RowResult read_row(const std::string& line, const tv::AsciiTimesChoice& choice, int highest,
                   std::vector<std::string>& words, const tv::AsciiImportMonitor& monitor, Row& row) {
    const tv::AsciiShotColumns& c = choice.columns;
    row = Row{};
    const int found = tv::split_row(line, highest, words);
    bool bad = false;
    for (int k = 1; k <= found && !bad; ++k) {
        const std::string& w = words[static_cast<std::size_t>(k - 1)];
        // Equal columns: the first of identifier, shot station, geophone
        // station and time takes the word.
        if (c.Shot == k) {
            bad = !IFmtReadI(w, row.id);
        } else if (c.Pos == k) {
            bad = !IFmtReadF(w, 0, row.shot_station);
        } else if (c.GP == k) {
            bad = !IFmtReadF(w, 0, row.geophone_station);
        } else if (c.Time == k) {
            bad = !IFmtReadF(w, 0, row.time);
            // NaN counts as a time above zero.
            if (!bad && c.LExclude && row.time <= 0.0f) bad = true;
        }
        if (monitor.cancelled && monitor.cancelled()) return RowResult::Cancel;
    }
    if (bad) return RowResult::Skip;
    // Both stations must be there: a missing one would become a station of
    // 1.0e20, the spread's far end.
    if (missing(row.geophone_station) || (c.Pos > 0 && missing(row.shot_station))) return RowResult::Skip;
    if (c.Shot > 0) {
        if (row.id < 0) return RowResult::Skip;
    } else {
        const float scaled = 100.0f * row.shot_station;
        if (!(std::fabs(scaled) < 2.0e9f)) return RowResult::Skip;
        row.id = static_cast<int>(std::lround(scaled));
    }
    return RowResult::Use;
}

std::string inconsistent_message(int id, float stored, float station) {
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    return std::string(tv::kAsciiInconsistent) + trimmed(IFmtWriteI(id, 12)) + ": " +
           trimmed(IFmtWriteF(stored, 12, 2)) + ", " + trimmed(IFmtWriteF(station, 12, 2));
}

// The spread's name: the file name without folder, cut at its first ".".
std::string spread_name(const std::string& name) {
    std::string base = name;
    FNAMEONLY(base);
    const int n = INDSTR(base, static_cast<int>(base.size()));
    base.resize(static_cast<std::size_t>(n));
    if (base.size() > tv::kPfNameChars) base.resize(tv::kPfNameChars);
    return base;
}

}  // namespace

namespace tv {

int read_ascii_travel_times(const std::string& name, const AsciiTimesChoice& choice, int lines,
                            const AsciiImportMonitor& monitor, PICKFILE& pf, LAYERMODEL& model) {
    const AsciiShotColumns& c = choice.columns;
    const int highest = std::max({c.Shot, c.Pos, c.GP, c.Time, 0});
    const int handle = IOPNRLY(name);
    if (handle < 0) {
        WINMSG(std::string(kFlatCannotOpen) + name);
        return -1;
    }
    struct Closer {
        int h;
        ~Closer() { ICLSFIL(h); }
    } closer{handle};
    const float line_count = static_cast<float>(std::max(lines, 1));
    const float factor = choice.seconds ? 1000.0f : 1.0f;

    try {
        TextLineReader in(handle);
        std::vector<std::string> words;
        std::string line;
        Row row;
        // Shots in the order of their first row; the map finds a shot's place.
        std::vector<int> ids;
        std::vector<int> counts;
        std::unordered_map<int, int> place;
        std::vector<SHOTTIMES> shots;
        float smallest = kStationStart;
        float largest = -kStationStart;
        int widest = 0;

        for (int pass = 1; pass <= 2; ++pass) {
            int number = 0;
            for (;;) {
                const auto r = in.next(line);
                if (r != TextLineReader::Result::Line) break;  // the end, or a read error
                ++number;
                const RowUse use = row_use(line, number, choice.start_row, choice.stop_row);
                if (use == RowUse::Skip) continue;
                if (use == RowUse::Stop) break;
                clean_words(line, kSeparators);
                if (monitor.progress)
                    monitor.progress(static_cast<int>(std::lround(100.0f * static_cast<float>(number) / line_count)));
                const RowResult rr = read_row(line, choice, highest, words, monitor, row);
                if (rr == RowResult::Cancel) return 1;
                if (rr == RowResult::Skip) continue;
                const auto it = place.find(row.id);
                if (pass == 1) {
                    if (it == place.end()) {
                        place.emplace(row.id, static_cast<int>(ids.size()));
                        ids.push_back(row.id);
                        counts.push_back(1);
                    } else {
                        ++counts[static_cast<std::size_t>(it->second)];
                    }
                    continue;
                }
                if (it == place.end()) continue;
                const auto s = static_cast<std::size_t>(it->second);
                SHOTTIMES& shot = shots[s];
                const int n = ++counts[s];
                if (n > shot_capacity(shot)) continue;  // the file grew between the passes
                if (n == 1) {
                    shot.SHOTNO = row.id;
                    shot.SHOTX = row.shot_station;
                } else if (!LNLYEQ(row.shot_station, shot.SHOTX)) {
                    WINMSG(inconsistent_message(row.id, shot.SHOTX, row.shot_station));
                }
                const auto g = static_cast<std::size_t>(n - 1);
                shot.OFFSETS[g] = row.geophone_station;
                shot.GEOLOCE[g] = row.geophone_station;
                shot.GEOLOC[g] = row.geophone_station;
                shot.TRTIMES[g] = factor * row.time;
                shot.LMASK[g] = row.time <= 0.0f;
                shot.NGEO = n;
                for (float v : {row.geophone_station, row.shot_station}) {
                    if (missing(v)) continue;
                    smallest = std::min(smallest, v);
                    largest = std::max(largest, v);
                }
            }
            if (pass == 2) break;
            if (ids.empty()) {
                WINMSG(kAsciiNoTimes);
                return -1;
            }
            // Each shot's arrays hold the rows the file gives it, so one long
            // shot among many short ones costs its own rows only; the whole
            // is checked before anything is allocated.
            widest = *std::max_element(counts.begin(), counts.end());
            double bytes = 0.0;
            for (int rows : counts)
                bytes += static_cast<double>(sizeof(SHOTTIMES)) + shot_arrays_bytes(rows);
            if (!fits_in_memory(bytes)) {
                WINMSG(kAsciiNoArrays);
                return -1;
            }
            shots.resize(ids.size());
            for (std::size_t s = 0; s < shots.size(); ++s) {
                int st = 0;
                ALLOCSH(shots[s], counts[s], st);
                if (st != 0) throw std::bad_alloc();
                shots[s].SRFILE.clear();
            }
            std::fill(counts.begin(), counts.end(), 0);
            if (!in.rewind()) {
                WINMSG(std::string(kFlatCannotOpen) + name);
                return -1;
            }
        }

        for (SHOTTIMES& shot : shots) {
            shot.GEOMIN = kNoGeoMin;
            shot.GEOMAX = kNoGeoMax;
            FINDNX(shot.OFFSETS.data(), shot.NGEO, shot.GEOMIN, shot.GEOMAX);
        }
        // A flat surface from the smallest to the largest station, closed as
        // every topography is.
        std::vector<float> xt(kTopoEntries, 0.0f), zt(kTopoEntries, 0.0f);
        std::vector<float> east(kTopoEntries, kFlatNoValue), north(kTopoEntries, kFlatNoValue);
        xt[0] = smallest;
        xt[1] = largest;
        xt[2] = kFar;
        zt[2] = zt[1];
        xt[3] = kFar;
        zt[3] = -kFar;
        xt[4] = -kFar;
        zt[4] = -kFar;
        xt[5] = -kFar;
        zt[5] = zt[0];
        std::vector<Logical> flags(shots.size(), false);
        std::string spread = spread_name(name);

        // Nothing below allocates: the records change all together.
        int st = 0;
        DEALLOCPF(pf, st);
        pf.SHOTS.swap(shots);
        pf.CALCFLAG.swap(flags);
        pf.NSHOTS = static_cast<int>(pf.SHOTS.size());
        pf.NGEOMAX = widest;
        pf.PFNAME.swap(spread);
        pf.LSAVED = false;
        model.NTOPO = 2;
        model.XTOPO.swap(xt);
        model.ZTOPO.swap(zt);
        model.XEAST.swap(east);
        model.YNORTH.swap(north);
        model.map_coordinates = false;
        return 0;
    } catch (const std::bad_alloc&) {
        WINMSG(kAsciiNoArrays);
        return -1;
    } catch (const std::length_error&) {
        WINMSG(kAsciiNoArrays);
        return -1;
    }
}

}  // namespace tv

void GTCOLSFAF(int& shot_column, int& position_column, int& geophone_column, int& time_column,
               int& start_row, int& stop_row, bool& exclude, bool& seconds, const std::string& name,
               int& lines, int& status) {
    tv::FlatPreview preview;
    if (tv::read_flat_preview(name, tv::kAsciiPreviewMemory, preview) != 0) {
        status = -1;
        return;
    }
    lines = preview.lines;
    if (!tv::load_dialog(tv::kAsciiColumnsDialog)) {
        status = -1;
        return;
    }
    PUTDLGSTRING(tv::kFieldPreview, preview.text, static_cast<int>(preview.text.size()));
    WDialogPutInteger(kShotColumnField, shot_column);
    WDialogPutInteger(kPositionColumnField, position_column);
    WDialogPutInteger(kGeophoneColumnField, geophone_column);
    WDialogPutInteger(kTimeColumnField, time_column);
    tv::put_row_fields(start_row, stop_row);
    WDialogPutRadioButton(exclude ? kExcludeButton : kMaskButton);
    WDialogPutRadioButton(seconds ? kSecondsButton : kMillisecondsButton);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    status = 1;
    for (;;) {
        int type = 0;
        WinMessage msg;
        tv::dialog_waits(tv::kAsciiColumnsDialog);
        WMessage(type, msg);
        if (type != MSG_PUSH_BUTTON || msg.win != tv::kAsciiColumnsDialog) continue;
        if (msg.value1 == 2 || msg.value1 == 0) break;  // Cancel, the close box or Esc
        if (msg.value1 != 1) continue;
        WDialogSelect(tv::kAsciiColumnsDialog);
        int sc = 0, pc = 0, gc = 0, tc = 0;
        WDialogGetInteger(kShotColumnField, sc);
        WDialogGetInteger(kPositionColumnField, pc);
        WDialogGetInteger(kGeophoneColumnField, gc);
        WDialogGetInteger(kTimeColumnField, tc);
        // Without these columns no shot can be told or no row stored.
        if (gc <= 0 || tc <= 0 || (sc <= 0 && pc <= 0)) {
            WINMSG(tv::kAsciiColumnChoice);
            WDialogSelect(tv::kAsciiColumnsDialog);
            continue;
        }
        shot_column = sc;
        position_column = pc;
        geophone_column = gc;
        time_column = tc;
        tv::get_row_fields(start_row, stop_row);
        int pos = 0;
        WDialogGetRadioButton(kMaskButton, pos);
        exclude = pos == 2;
        WDialogGetRadioButton(kMillisecondsButton, pos);
        seconds = pos == 2;
        status = 0;
        break;
    }
    WDialogSelect(tv::kAsciiColumnsDialog);
    WDialogUnload();
}

void ASCIIIN(PICKFILE& pf, LAYERMODEL& model, int& status) {
    status = -1;
    std::string name;
    WSelectFile(tv::kAsciiTimesFilter, FILE_OPEN, name, tv::kAsciiTimesTitle);
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1 || INDSTR(name, static_cast<int>(name.size())) == 0) {
        status = 1;
        return;
    }
    if (!IOsFileExists(name)) {
        WINMSG(std::string(tv::kFlatFileNotFound) + name);
        return;
    }
    tv::AsciiTimesChoice choice;
    choice.columns = tv::ascii_shot_columns;
    choice.start_row = tv::ascii_shot_rows.start;
    choice.stop_row = tv::ascii_shot_rows.stop;
    choice.seconds = tv::ascii_shot_seconds;
    int lines = 0;
    int st = 0;
    tv::AsciiShotColumns& c = choice.columns;
    GTCOLSFAF(c.Shot, c.Pos, c.GP, c.Time, choice.start_row, choice.stop_row, c.LExclude, choice.seconds, name,
              lines, st);
    if (st != 0) {
        status = st;
        return;
    }
    tv::ascii_shot_columns = choice.columns;
    tv::ascii_shot_rows = {choice.start_row, choice.stop_row};
    tv::ascii_shot_seconds = choice.seconds;

    // The import goes on without its bar when the dialog is missing.
    if (tv::load_panel(tv::kAsciiProgressDialog)) WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    LKILL(1);
    tv::AsciiImportMonitor monitor;
    monitor.progress = [](int percent) {
        WDialogSelect(tv::kAsciiProgressDialog);
        WDialogPutProgressBar(tv::kAsciiProgressBar, percent);
    };
    monitor.cancelled = [] { return LKILL(0); };
    status = tv::read_ascii_travel_times(name, choice, lines, monitor, pf, model);
    LKILL(1);
    WDialogSelect(tv::kAsciiProgressDialog);
    WDialogUnload();
}
