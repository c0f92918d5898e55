// Save Traces of the shot-record window (and of the GRM window's): the
// record written back over its own trace file, with every question asked
// before a byte is written, and the spread made to follow the file.

#include "shell/save_traces.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/saved_values.h"
#include "formats/seg2.h"
#include "formats/segy.h"
#include "formats/spread_transfer.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "library/shot_file_paths.h"
#include "model/shot_positions.h"
#include "shell/program.h"
#include "shell/unsaved_work.h"
#include "shell/window_events.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_events.h"
#include "storage/project_file.h"
#include "storage/shot_record.h"
#include "storage/trace_file.h"

namespace tv {

namespace {

constexpr std::string_view kCannotSaveTraces = "Only Sondravel, SEG-2 and SEG-Y files can be saved.";
constexpr std::string_view kMultiRecordSegy =
    "Record is part of a multi-record SEG-Y file; use Export";
constexpr std::string_view kNoMemoryForSave = "Not enough memory to save the traces: nothing was written.";
constexpr std::string_view kReplaceTraceFile1 = "Replace the trace file ";
constexpr std::string_view kReplaceTraceFile2 = " with the traces shown?";
constexpr std::string_view kOthersOnTraceFile =
    "this trace file too: saving it without the traces removed here would take ";
constexpr std::string_view kOthersLoseOne = ", with its position, time, layer and mask.";
constexpr std::string_view kOthersLoseMany = ", with their positions, times, layers and masks.";
constexpr std::string_view kSaveAnyway = "\r\n\r\nSave it anyway?";
constexpr std::string_view kShiftedOnTraceFile =
    "this trace file too: Shift Data has moved the samples of each trace picked here to start at its "
    "pick, and ";
constexpr std::string_view kShiftedPicksOne =
    "that shot's picks, made on the samples as they were, would no longer lie on the breaks they mark.";
constexpr std::string_view kShiftedPicksMany =
    "those shots' picks, made on the samples as they were, would no longer lie on the breaks they mark.";

bool is_multi_record_segy(const SHOTTIMES& shot, const std::string& file) {
    if (shot.IRECORD > 1) return true;
    // A file that is gone holds no other record to lose.
    if (!IOsFileExists(file)) return false;
    // Counted by the traces' own lengths: records of one file may differ in
    // length, and a count from the first record's length can miss the others.
    SHOTREC scratch;
    int records = 0;
    int status = 0;
    SEGYIN(scratch, file, records, status,
           {.count_only = true, .trace_headers = false, .trace_headers_unasked = true});
    return status == 0 && records >= 2;
}

// Whether two names lead to one file.
bool same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

bool replace_confirmed(const std::string& file) {
    std::string question(kReplaceTraceFile1);
    question.append(file).append(kReplaceTraceFile2);
    bool answer = false;
    WINQUE(question, answer);
    return answer;
}

// Whether another program has written the trace file since the shot window
// read the record from it (or Save Traces last wrote it): its identity, size
// or time differ. A file that is gone has nothing to lose.
bool changed_since_read(const SHOTREC& record, const std::string& file) {
    if (shot_window.shown.record != &record || shot_window.read_file.empty()) return false;
    if (file != shot_window.read_file && !same_file(file, shot_window.read_file)) return false;
    const FileStamp now = IOsFileStamp(file);
    return now.exists && now != shot_window.read_stamp;
}

bool changed_file_replace_confirmed(const std::string& file) {
    std::string question(kTraceFileChanged);
    question.append("\r\n").append(file).append("\r\n").append(kReplaceChangedTraceFile);
    bool answer = false;
    WINQUE(question, answer);
    return answer;
}

// One line of the project's values question: the kind of value, on how many
// traces, and where the project has it from.
std::string project_value_line(const SavePlan& plan, SavedField f) {
    const int n = plan.project(f);
    const bool ground = f == SavedField::receiver_elevation || f == SavedField::shot_elevation;
    std::string from = !plan.known() || f == SavedField::unit ? "from the project" : "from the spread";
    if (plan.known() && ground)
        from = layer_model.NTOPO >= 1 ? "from the project's topography" : "0: the project has no topography";
    std::string what;
    switch (f) {
        case SavedField::receiver_x: what = "receiver positions"; break;
        case SavedField::receiver_y: what = "receiver offline positions"; break;
        case SavedField::receiver_elevation: what = "receiver elevations"; break;
        case SavedField::source_x: what = "source positions"; break;
        case SavedField::source_y: what = "source offline positions"; break;
        case SavedField::shot_x: what = "the shot position"; break;
        case SavedField::shot_y: what = "the shot's offline position"; break;
        case SavedField::shot_elevation: what = "the source elevation"; break;
        case SavedField::shot_depth: what = "the source depth"; break;
        case SavedField::uphole: what = "the uphole time"; break;
        case SavedField::delay: what = "the delay"; break;
        case SavedField::shot_number: what = "the shot number"; break;
        case SavedField::unit: what = "the unit of length"; break;
    }
    if (static_cast<int>(f) < kTraceFields) what += " of " + std::to_string(n) + (n == 1 ? " trace" : " traces");
    return what + ", " + from;
}

// The question before the project's values go into the trace file: Yes
// writes them, No (the default) keeps the file's, Cancel writes nothing.
void ask_project_values(const SavePlan& plan, const std::string& file, bool& yes, bool& cancel) {
    std::string question(kProjectValuesLead);
    question.append("\r\n").append(file).append("\r\n");
    const bool sources = plan.project(SavedField::source_x) > 0 || plan.project(SavedField::source_y) > 0;
    for (int i = 0; i < kSavedFields; ++i) {
        const auto f = static_cast<SavedField>(i);
        if (plan.project(f) <= 0) continue;
        // The shot's position is the traces' sources where the file holds
        // one a trace.
        if (sources && (f == SavedField::shot_x || f == SavedField::shot_y)) continue;
        question.append("\r\n").append(project_value_line(plan, f));
    }
    question.append("\r\n\r\n").append(kProjectValuesTail);
    yes = false;
    ask_yes_no_cancel(question, yes, cancel);
}

// The shots of the spread, but shot `shown`, that read the trace file `file`.
std::vector<int> other_shots_reading(const std::string& file, int shown) {
    std::vector<int> shots;
    const std::string folder = last_project_folder();
    const int n = std::min(pick_file.NSHOTS, static_cast<int>(pick_file.SHOTS.size()));
    for (int s = 1; s <= n; ++s) {
        if (s == shown) continue;
        const std::string found = find_shot_file(pick_file.SHOTS[static_cast<std::size_t>(s - 1)].SRFILE, folder);
        if (!found.empty() && same_file(found, file)) shots.push_back(s);
    }
    return shots;
}

// "Shot 2" or "Shots 2, 4 and 5".
std::string shots_named(const std::vector<int>& shots) {
    std::string text = shots.size() == 1 ? "Shot " : "Shots ";
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (i > 0) text += i + 1 == shots.size() ? " and " : ", ";
        text += std::to_string(shots[i]);
    }
    return text;
}

// The question about other shots of the spread on the file: "Shot 2 of the
// spread reads " or "Shots 2 and 4 of the spread read ", then `what`, then
// whether to save all the same. True when the user says Yes.
bool others_save_anyway(const std::vector<int>& shots, const std::string& what) {
    std::string question = shots_named(shots);
    question.append(shots.size() == 1 ? " of the spread reads " : " of the spread read ")
        .append(what)
        .append(kSaveAnyway);
    bool save = false;
    WINQUE(question, save);
    return save;
}

// What the spread takes from a trace file Save Traces writes: the shown
// shot the record as a send gives it, the other shots that read the file
// their geophones renumbered as the file.
struct SpreadFollow {
    std::vector<int> others;
    FileNumbering numbering;
};

// The questions about the spread that a save of the shown record over
// `file` must have answered before anything is written: a shot left without
// geophones, geophones of other shots on traces the file no longer holds.
bool spread_may_follow(SpreadFollow& follow, const std::string& file) {
    const ShotWindowRecords r = shot_records();
    follow.numbering = numbering_if_saved(r.record, shot_window.shown);
    follow.others = other_shots_reading(file, r.shot);
    if (send_would_empty_shot(r)) {
        bool save = false;
        WINQUE(std::string(kEmptyShotSaveLead) + std::to_string(r.shot) + std::string(kEmptyShotSaveTail), save);
        if (!save) return false;
    }
    std::vector<int> losing;
    int lost = 0;
    for (const int s : follow.others) {
        const int n = geophones_lost_by_renumbering(pick_file.SHOTS[static_cast<std::size_t>(s - 1)], follow.numbering);
        if (n <= 0) continue;
        losing.push_back(s);
        lost += n;
    }
    if (lost > 0) {
        std::string what(kOthersOnTraceFile);
        what.append(std::to_string(lost))
            .append(lost == 1 ? " geophone" : " geophones")
            .append(losing.size() == 1 ? " from that shot" : " from those shots")
            .append(lost == 1 ? kOthersLoseOne : kOthersLoseMany);
        if (!others_save_anyway(losing, what)) return false;
    }
    // Shift Data moved the samples of this shot's picked traces: the picks
    // of the other shots on the file were made on the samples as they were,
    // and no longer lie where their breaks will be.
    if (shot_window.shown.record == &r.record && shot_window.shown.samples_shifted) {
        std::vector<int> picked;
        for (const int s : follow.others)
            if (pick_file.SHOTS[static_cast<std::size_t>(s - 1)].NGEO > 0) picked.push_back(s);
        if (!picked.empty()) {
            std::string what(kShiftedOnTraceFile);
            what.append(picked.size() == 1 ? kShiftedPicksOne : kShiftedPicksMany);
            if (!others_save_anyway(picked, what)) return false;
        }
    }
    return true;
}

// The spread after the file was written: the other shots on the file
// follow its numbering, then the shown shot takes the record as saved.
void spread_follows(const SpreadFollow& follow, const std::string& file) {
    bool changed = false;
    for (const int s : follow.others) {
        switch (follow_renumbered_file(pick_file.SHOTS[static_cast<std::size_t>(s - 1)], follow.numbering)) {
            case RecordSend::failed: WINMSG(kSrttAllocFailed); break;
            case RecordSend::sent: changed = true; break;
            case RecordSend::nothing: break;
        }
    }
    if (changed) {
        mark_project_changed();
        count_geophone_positions(pick_file);
    }
    // Read again, the project file would lay its picks by the old numbers.
    if (!follow.numbering.unchanged()) note_trace_file_renumbered(file);
    shot_traces_saved(shot_records());
}

// Whether Save Traces refuses to write the record over `file` at all (after
// saying why): a kind of file it does not write, a SEG-Y file that holds
// other records too, a SEG-Y record read without its headers.
bool refused_by_kind(const SHOTTIMES& shot, const SHOTREC& record, const std::string& file) {
    switch (shot.IFILEKIND) {
        case TraceFileKind::sdv:
        case TraceFileKind::seg2: return false;
        case TraceFileKind::segy:
            if (is_multi_record_segy(shot, file)) {
                WINMSG(kMultiRecordSegy);
                return true;
            }
            if (!record.LSEGYHDR) {
                WINMSG(kSegyHeadersNotKept);
                return true;
            }
            return false;
        default: WINMSG(kCannotSaveTraces); return true;
    }
}

// The question before the file is replaced: the changed-file question where
// another program has written it since it was read, else (for a SEG-2 or
// SEG-Y file) the replace question.
bool replacement_confirmed(const SHOTTIMES& shot, const SHOTREC& record, const std::string& file) {
    if (changed_since_read(record, file)) return changed_file_replace_confirmed(file);
    return shot.IFILEKIND == TraceFileKind::sdv || replace_confirmed(file);
}

// Writes the record into `file` (which the binary trace file's dialog may
// change) by the writer of the shot's kind of file; `own` is the shot's own
// file, whose choice in that dialog asks the caller's questions. The
// writers' status; they have reported their failures.
int write_by_kind(const SHOTTIMES& shot, SHOTREC& record, AXISREC& axes, TRPARMS& parms,
                  std::string& file, const std::string& own,
                  const std::function<bool(const std::string& file)>& ask) {
    int status = -1;
    switch (shot.IFILEKIND) {
        case TraceFileKind::sdv: {
            // The program's own binary trace file: saved as designed.
            const FileChooser dialog = trace_file_dialog();
            const FileChooser choose = [&](int flags, std::string& path) {
                if (!dialog(flags, path)) return false;
                return !same_file(path, own) || !ask || ask(own);
            };
            status = run_trace_file(record, axes, parms, "SAVE", file, library_message_boxes(), choose);
            break;
        }
        case TraceFileKind::segy:
            // The record goes back in its own file's layout.
            export_from_layout(segy_file_layout(record));
            save_segy_traces(record, file, status);
            break;
        case TraceFileKind::seg2:
            // The delay is kept: the record is written as it was read, in
            // its file's own byte order and sample formats.
            status = SEG2OUT(record, file, seg2_own_layout(record));
            break;
        default: break;
    }
    return status;
}

}  // namespace

void save_traces() {
    if (current_shot < 1 || current_shot > pick_file.NSHOTS ||
        current_shot > static_cast<int>(pick_file.SHOTS.size()) || !shot_record.LARRAYS)
        return;
    const SHOTTIMES& shot = pick_file.SHOTS[static_cast<std::size_t>(current_shot - 1)];
    const std::string& name = shot_record_file.empty() ? shot.SRFILE : shot_record_file;
    // The spread follows the file from the record the shot window shows.
    if (!window_open(child_windows.IWINSHOT) || !shot_window.has_traces(shot_record)) {
        (void)save_shot_traces(shot, name, shot_record, TRAXES, trace_parms);
        return;
    }
    SpreadFollow follow;
    std::string written;
    const auto ask = [&](const std::string& file) {
        written = file;
        return spread_may_follow(follow, file);
    };
    if (save_shot_traces(shot, name, shot_record, TRAXES, trace_parms, ask)) spread_follows(follow, written);
}

bool save_shot_traces(const SHOTTIMES& shot, const std::string& name, SHOTREC& record, AXISREC& axes,
                      TRPARMS& parms, const std::function<bool(const std::string& file)>& ask) {
    // The file the shot's name leads to: a relative name lies in the
    // project's folder, not in the current one.
    const std::string own = stored_file_path(name, last_project_folder());
    std::string file = own;
    // Every refusal and question comes before a byte is written: a No
    // leaves the file and the spread as they were.
    if (refused_by_kind(shot, record, file)) return false;
    // A record without a name of its own is saved through the file dialog;
    // the questions about the shot come when that chooses the shot's file.
    const bool through_dialog = shot.IFILEKIND == TraceFileKind::sdv && shotrec_unnamed(record);
    if (!through_dialog && !replacement_confirmed(shot, record, file)) return false;
    // The values the user did not change go into the file as the file holds
    // them, the project's own only after the user agreed.
    ShownRecord* shown = shot_window.shown.record == &record ? &shot_window.shown : nullptr;
    SavePlan plan(record, shown != nullptr ? *shown : ShownRecord{});
    bool project = false;
    if (!through_dialog && plan.asks()) {
        bool cancel = false;
        ask_project_values(plan, file, project, cancel);
        if (cancel) return false;
    }
    if (!through_dialog && ask && !ask(own)) return false;
    if (!through_dialog && !plan.apply(record, project)) {
        WINMSG(kNoMemoryForSave);
        return false;
    }
    const int status = write_by_kind(shot, record, axes, parms, file, own, ask);
    // A record without a name of its own may have gone into another file.
    const bool saved = status == 0 && same_file(file, own);
    if (saved && !through_dialog && shown != nullptr) {
        // What the file holds now, and its state, for the next save.
        plan.note_written(record, *shown);
        shot_window.read_file = file;
        shot_window.read_stamp = IOsFileStamp(file);
    }
    plan.restore(record);
    return saved;
}

}  // namespace tv
