// IMPORTHAND and its window-free core: Create Spread and Append from shot
// files.

#include "formats/create_spread.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "formats/ascii_import.h"
#include "formats/format_detect.h"
#include "formats/import.h"
#include "formats/import_settings.h"
#include "formats/seg2.h"
#include "formats/segy.h"
#include "formats/spread_transfer.h"
#include "kit/kit.h"
#include "library/axis.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "storage/project_file.h"
#include "storage/records/topography.h"
#include "storage/trace_file.h"
#include "storage/trace_params.h"

namespace tv {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// A monitor that reports nowhere and never cancels.
class SilentMonitor : public ImportMonitor {
  public:
    void open() override {}
    void close() override {}
    void pass(std::string_view, int) override {}
    void progress(int) override {}
    bool cancel_requested() override { return false; }
};

// Closes the monitor on every road once it was opened.
class OpenedMonitor {
  public:
    explicit OpenedMonitor(ImportMonitor& m) : m_(m) { m_.open(); }
    ~OpenedMonitor() { m_.close(); }
    OpenedMonitor(const OpenedMonitor&) = delete;
    OpenedMonitor& operator=(const OpenedMonitor&) = delete;

  private:
    ImportMonitor& m_;
};

// One read of a file into a fresh record: IMPORT for the trace files, the
// binary trace file's reader (and the sample-interval prompt) for choice 2.
int read_shot_file(int choice, const std::string& name, SHOTREC& sr, int& record) {
    int status = 0;
    if (choice == 2) {
        AXISREC axes{};
        TRPARMS parms{};
        std::string file = name;
        BIOSNDRV(sr, axes, parms, "RELOAD", file, status);
        if (status == 0) status = ask_sample_interval(sr);
        return status;
    }
    IMPORT(sr, name, record, status, false, false, choice == 6);
    return status;
}

TraceFileKind file_kind(int choice) {
    if (choice == 2) return TraceFileKind::sdv;
    switch (last_import_format()) {
        case SEIS_SEG2: return TraceFileKind::seg2;
        case SEIS_SEGY: return TraceFileKind::segy;
        default: return TraceFileKind::read_only;
    }
}

// "1 trace", "3 traces".
std::string counted(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Fills a fresh shot from the record just read; `told` what the automatic
// picking tells of its traces without a break. False when the shot's arrays
// cannot be made (the caller shows kSrttAllocFailed).
bool complete_shot(SHOTREC& sr, const std::string& name, int choice, SHOTTIMES& shot,
                   RecordPicking& told) {
    shot.SRFILE = name;
    shot.LPICKED = import_pick_record(sr, told);
    int status = 0;
    ALLOCSH(shot, sr.NTRACE, status);
    if (status != 0) return false;
    shot.SHOTNO = sr.ISHOT;
    shot.LSHOTMASK = false;
    if (SRTOTT(sr, shot) != 0) return false;
    shot.SHOTYREC = 0.0f;
    shot.SHOTY = 0.0f;
    shot.IMPCHOICE = choice;
    return true;
}

// The completed shots into the pick file. False when Append cannot enlarge
// it (the pick file is then unchanged).
bool hand_over(PICKFILE& pf, bool create, std::vector<SHOTTIMES>& shots, int ngeomax,
               std::string_view units) {
    const int n = static_cast<int>(shots.size());
    if (create) {
        std::vector<Logical> flags;
        try {
            flags.assign(shots.size(), Logical(false));
        } catch (const std::bad_alloc&) {
            return false;
        }
        int status = 0;
        DEALLOCPF(pf, status);
        pf.SHOTS = std::move(shots);
        pf.CALCFLAG = std::move(flags);
        pf.NSHOTS = n;
        pf.PFNAME = std::string(kNewSpreadName);
        pf.NGEOMAX = ngeomax;
    } else {
        const int old = std::max(pf.NSHOTS, 0);
        int status = 0;
        REALLOCPF(pf, old + n, status);
        if (status != 0 || static_cast<int>(pf.SHOTS.size()) < old + n) return false;
        for (int k = 0; k < n; ++k) {
            pf.SHOTS[static_cast<std::size_t>(old + k)] = std::move(shots[static_cast<std::size_t>(k)]);
            pf.CALCFLAG[static_cast<std::size_t>(old + k)] = Logical(false);
        }
        pf.NSHOTS = old + n;
        pf.NGEOMAX = std::max(pf.NGEOMAX, ngeomax);
    }
    pf.UNITS = std::string(units);
    pf.LSAVED = false;
    return true;
}

}  // namespace

std::vector<int> unavailable_import_choices(bool create) {
    std::vector<int> greyed{4};
    if (!create || !mavrel_reader_installed()) greyed.push_back(3);
    if (!create) greyed.push_back(5);
    std::sort(greyed.begin(), greyed.end());
    return greyed;
}

std::string_view import_filter(int choice) {
    if (choice == 6) return kSegyFilesFilter;
    if (choice == 2) return kSdvFilesFilter;
    return kTraceFilesFilter;
}

std::string_view import_title(int choice) {
    return choice == 6 ? kSegyFilesTitle : kTraceFilesTitle;
}

namespace {

// The message of a file that vanished after the count pass, or that was a
// folder all along.
std::string vanished_text(const std::string& name) {
    std::string text = IOsDirExists(name) ? folder_not_shot_file_text(name).append(".")
                                          : std::string(kFileNotFoundRead).append(name).append("\".");
    text.append(kLineBreak).append(kImportAborted);
    return text;
}

// The chosen files a shot can come from. A path longer than the project file
// holds for a shot would be cut when the spread is saved, and its trace file
// not found again: such a file is left out, with its message.
std::vector<std::string> storable_files(const std::vector<std::string>& chosen, std::vector<std::string>& left_out) {
    std::vector<std::string> files;
    for (const std::string& name : chosen) {
        if (name.size() > kSrFileChars) {
            WINMSG(shot_path_too_long(0, name));
            left_out.push_back(name);
        } else {
            files.push_back(name);
        }
    }
    return files;
}

// The count pass: the files that exist, with a message for each that does
// not (a folder is told as one).
int count_existing(const std::vector<std::string>& files) {
    int existing = 0;
    for (const std::string& name : files) {
        if (IOsFileExists(name)) {
            ++existing;
        } else if (IOsDirExists(name)) {
            // A folder chosen among the files is said to be one: it exists,
            // so "not found" with advice on folder names would mislead.
            WINMSG(folder_not_shot_file_text(name));
        } else {
            std::string text(kFileNotFoundCount);
            text.append(name).append(kLineBreak).append(kLineBreak).append(kFolderAdvice);
            WINMSG(text);
        }
    }
    return existing;
}

// A shot the import made from one file, with what its picking told.
struct MadeShot {
    SHOTTIMES shot;
    RecordPicking told;
    std::string unread_companion;  // the pick file beside it the automatic picks replace
    std::string untaken_companion; // the picks of that file not taken as they stand
};

// A file of the reading pass: whether the import pass takes it, and the shot
// made from the reading pass's read when a second read would only repeat it.
struct ReadFile {
    bool readable = false;
    bool made = false;
    MadeShot shot;
};

// The shot of a record read well: the shot's file kind by the read's format
// and its completion. False when its arrays cannot be made.
bool make_shot(SHOTREC& sr, const std::string& name, int choice, int record, MadeShot& made) {
    made.shot.IRECORD = record;
    made.shot.IFILEKIND = file_kind(choice);
    made.unread_companion = seg2_companion_not_read(sr);
    made.untaken_companion = seg2_companion_untaken(sr);
    return complete_shot(sr, name, choice, made.shot, made.told);
}

// The reading pass: the first `existing` files once each, for the largest
// number of traces (ngeomax raised to it); `read` tells of each file read
// whether the import pass takes it, and holds its shot when that read is the
// import's. A cancel ends the pass after its file. -1 after the messages when
// a file has vanished.
int reading_pass(const std::vector<std::string>& files, int existing, int choice, ImportMonitor& m, int& ngeomax,
                 std::vector<ReadFile>& read, std::vector<std::string>& left_out) {
    m.pass(kCountingFiles, existing);
    m.progress(0);
    for (int i = 0; i < existing; ++i) {
        const std::string& name = files[static_cast<std::size_t>(i)];
        if (!IOsFileExists(name)) {
            WINMSG(vanished_text(name));
            WINMSG(kNoFilesAvailable);
            return -1;
        }
        SHOTREC sr;
        int record = 0;
        const int status = read_shot_file(choice, name, sr, record);
        m.progress(i + 1);
        const bool stop = m.cancel_requested();
        // A reader that polls the same Cancel stops with 1 when the user
        // cancels the import during its file: that file is the last one
        // imported. A 1 from a reader's own question leaves its file out.
        ReadFile& file = read.emplace_back();
        file.readable = status == 0 || (status == 1 && stop);
        if (status == 0) {
            ngeomax = std::max(ngeomax, sr.NTRACE);
            // The shot is made from this read: a second read would only
            // repeat it, and would ask again what the user answered here
            // (the SEG-Y reader's record and trace-count questions, the
            // sample interval) and say again what the reader said. A shot
            // whose arrays cannot be made here is left to the import pass,
            // which says so in its turn.
            file.made = make_shot(sr, name, choice, record, file.shot);
        } else if (status != 1) {
            left_out.push_back(name);
        }
        if (stop) break;
    }
    return 0;
}

// One line of the summary: the shot (its number in the spread and its file),
// and its traces when they are few.
struct NamedShot {
    int index = 0;
    std::string file;
    std::vector<int> traces;
};

// What the import pass brings in: the shots, and the shots with traces on
// which the automatic picking found no break: given the fallback pick, or no
// pick at all, and why.
struct Imported {
    std::vector<SHOTTIMES> shots;
    std::vector<NamedShot> fallback;
    int at_last_sample = 0;
    std::vector<std::pair<std::string_view, std::vector<NamedShot>>> no_pick;
    std::vector<std::string> unread_companions;  // pick files the automatic picks replace
    std::vector<std::string> untaken_companions; // pick files of picks not taken as they stand
};

// The file's name without its folder.
std::string bare_name(const std::string& name) {
    const std::size_t sep = name.find_last_of("/\\");
    return sep == std::string::npos ? name : name.substr(sep + 1);
}

// A shot made, into what the import brings in; `index` its number in the
// spread.
void take_shot(MadeShot& made, const std::string& name, int index, Imported& imported) {
    imported.shots.push_back(std::move(made.shot));
    if (!made.unread_companion.empty()) imported.unread_companions.push_back(made.unread_companion);
    if (!made.untaken_companion.empty()) imported.untaken_companions.push_back(made.untaken_companion);
    const RecordPicking& told = made.told;
    if (told.no_break.empty()) return;
    NamedShot named{index, bare_name(name), told.no_break};
    if (told.no_pick_why.empty()) {
        imported.fallback.push_back(std::move(named));
        imported.at_last_sample += told.at_last_sample;
        return;
    }
    auto group = std::find_if(imported.no_pick.begin(), imported.no_pick.end(),
                              [&](const auto& g) { return g.first == told.no_pick_why; });
    if (group == imported.no_pick.end()) group = imported.no_pick.insert(group, {told.no_pick_why, {}});
    group->second.push_back(std::move(named));
}

// The import pass: the files the reading pass read, each into a shot of its
// own (read again where the reading pass's read was not the import's); a
// file that has vanished ends the pass with its message, a cancel after its
// file. `first_index` is the spread's number of the first new shot. -1 after
// the message when memory ran out.
int import_pass(const std::vector<std::string>& files, std::vector<ReadFile>& read, int choice,
                ImportMonitor& m, int& ngeomax, int first_index, Imported& imported,
                std::vector<std::string>& left_out) {
    const int files_read = static_cast<int>(read.size());
    m.pass(kImportingFiles, files_read);
    m.progress(0);
    for (int i = 0; i < files_read; ++i) {
        m.progress(i + 1);
        const std::string& name = files[static_cast<std::size_t>(i)];
        if (!IOsFileExists(name)) {
            WINMSG(vanished_text(name));
            break;
        }
        ReadFile& file = read[static_cast<std::size_t>(i)];
        if (file.readable) {
            const int index = first_index + static_cast<int>(imported.shots.size());
            if (file.made) {
                take_shot(file.shot, name, index, imported);
            } else {
                MadeShot made;
                SHOTREC sr;
                const int status = read_shot_file(choice, name, sr, made.shot.IRECORD);
                made.shot.IFILEKIND = file_kind(choice);
                if (status == 0) {
                    ngeomax = std::max(ngeomax, sr.NTRACE);
                    made.unread_companion = seg2_companion_not_read(sr);
                    made.untaken_companion = seg2_companion_untaken(sr);
                    if (complete_shot(sr, name, choice, made.shot, made.told)) {
                        take_shot(made, name, index, imported);
                    } else {
                        WINMSG(kSrttAllocFailed);
                        left_out.push_back(name);
                    }
                } else if (status != 1) {
                    left_out.push_back(name);
                }
            }
        }
        if (m.cancel_requested()) break;
    }
    return 0;
}

// "shot 3 (2003.dat): traces 4, 7", or the count of them when they are many.
std::string shot_line(const NamedShot& shot) {
    constexpr std::size_t kFewTraces = 8;
    std::string line = "shot " + std::to_string(shot.index) + " (" + shot.file + "): ";
    if (shot.traces.size() > kFewTraces) return line + counted(static_cast<int>(shot.traces.size()), "trace", "traces");
    line += shot.traces.size() == 1 ? "trace " : "traces ";
    for (std::size_t k = 0; k < shot.traces.size(); ++k) {
        if (k > 0) line += ", ";
        line += std::to_string(shot.traces[k]);
    }
    return line;
}

// The shots of a note, one a line, the first kMostShotLines of them.
void append_shot_lines(std::string& text, const std::vector<NamedShot>& shots) {
    constexpr std::size_t kMostShotLines = 20;
    for (std::size_t k = 0; k < shots.size() && k < kMostShotLines; ++k)
        text.append(kLineBreak).append(shot_line(shots[k]));
    if (shots.size() > kMostShotLines)
        text.append(kLineBreak)
            .append(kMoreShotsLead)
            .append(counted(static_cast<int>(shots.size() - kMostShotLines), "more shot", "more shots"));
}

int trace_total(const std::vector<NamedShot>& shots) {
    int n = 0;
    for (const NamedShot& s : shots) n += static_cast<int>(s.traces.size());
    return n;
}

// The text of the one summary box: the files left out, the traces given a
// pick where the picking found none and those given none, with their shots,
// the pick files beside SEG-2 files that gave no pick, those whose picks
// were not all taken as they stand and, when nothing came
// in, that no shot could be imported (each reader has said what was wrong
// with its file). Empty when there is nothing to say.
std::string import_summary(const std::vector<std::string>& left_out, const Imported& imported) {
    std::string summary;
    const auto paragraph = [&summary] {
        if (!summary.empty()) summary.append(kLineBreak).append(kLineBreak);
    };
    if (!left_out.empty()) {
        summary = kFilesNotImported;
        for (const std::string& name : left_out) summary.append(kLineBreak).append(name);
    }
    if (!imported.fallback.empty()) {
        paragraph();
        summary.append(kNoBreakLead)
            .append(counted(trace_total(imported.fallback), "trace", "traces"))
            .append(kNoBreakShots)
            .append(counted(static_cast<int>(imported.fallback.size()), "shot", "shots"))
            .append(kNoBreakFallback);
        if (imported.at_last_sample > 0)
            summary.append(kNoBreakAtLastLead)
                .append(counted(imported.at_last_sample, "trace", "traces"))
                .append(kNoBreakAtLastSample);
        append_shot_lines(summary, imported.fallback);
    }
    for (const auto& [why, shots] : imported.no_pick) {
        paragraph();
        summary.append(kNoPickLead)
            .append(counted(trace_total(shots), "trace", "traces"))
            .append(kNoBreakShots)
            .append(counted(static_cast<int>(shots.size()), "shot", "shots"))
            .append(": ")
            .append(why)
            .append(".");
        append_shot_lines(summary, shots);
    }
    if (!imported.unread_companions.empty()) {
        paragraph();
        summary.append(kSeg2CompanionsReplaced);
        for (const std::string& file : imported.unread_companions) summary.append(kLineBreak).append(file);
    }
    if (!imported.untaken_companions.empty()) {
        paragraph();
        summary.append(kSeg2CompanionPicksUntaken);
        for (const std::string& file : imported.untaken_companions) summary.append(kLineBreak).append(file);
    }
    if (imported.shots.empty()) {
        paragraph();
        summary.append(kNoShotImported);
    }
    return summary;
}

int import_passes(PICKFILE& pf, LAYERMODEL& model, bool create, int choice,
                  std::string_view units, const std::vector<std::string>& chosen,
                  ImportMonitor* monitor) {
    SilentMonitor silent;
    ImportMonitor& m = monitor ? *monitor : silent;
    std::vector<std::string> left_out;
    const std::vector<std::string> files = storable_files(chosen, left_out);
    // The reader's remembered record and byte order must not decide what
    // this import reads.
    reset_segy_reader_state();

    const int existing = count_existing(files);
    if (create && existing < 2) {
        WINMSG(kTooFewFiles);
        return -1;
    }
    if (existing < 1) {
        WINMSG(kNoShotImported);
        return -1;
    }
    OpenedMonitor opened(m);
    int ngeomax = create ? 0 : pf.NGEOMAX;
    std::vector<ReadFile> read;
    if (reading_pass(files, existing, choice, m, ngeomax, read, left_out) != 0) return -1;
    Imported imported;
    const int first_index = (create ? 0 : std::max(pf.NSHOTS, 0)) + 1;
    if (import_pass(files, read, choice, m, ngeomax, first_index, imported, left_out) != 0) return -1;

    const std::string summary = import_summary(left_out, imported);
    if (!summary.empty()) WINMSG(summary);
    if (imported.shots.empty()) return -1;
    if (!hand_over(pf, create, imported.shots, ngeomax, units)) {
        WINMSG(kImportAllocFailed);
        return -1;
    }
    int status = 0;
    MAKETOPO(pf, model, create, status);
    return 0;
}

}  // namespace

int run_import(PICKFILE& pf, LAYERMODEL& model, bool create, int choice, std::string_view units,
               const std::vector<std::string>& files, ImportMonitor* monitor) {
    // The shots are handed over last, without allocating, so memory running
    // out anywhere before leaves the spread as it was.
    try {
        return import_passes(pf, model, create, choice, units, files, monitor);
    } catch (const std::bad_alloc&) {
        try {
            WINMSG(kImportAllocFailed);
        } catch (const std::bad_alloc&) {
        }
        return -1;
    }
}

}  // namespace tv

namespace {

// Dialog 137 shown beside the import, with its Cancel polled through LKILL.
class ProgressDialog : public tv::ImportMonitor {
  public:
    void open() override {
        // The import goes on without its bar when the dialog is missing.
        LKILL(1);
        if (!tv::load_panel(tv::kImportProgressDialog)) return;
        WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
        InfoError(1);
        shown_ = true;
    }
    void close() override {
        if (!shown_) return;
        WDialogSelect(tv::kImportProgressDialog);
        WDialogHide();
        WDialogUnload();
        InfoError(1);
        shown_ = false;
    }
    void pass(std::string_view text, int high) override {
        // A Cancel ends the pass it came in; the import pass then takes the
        // files read before it, so the readers must not see it again.
        LKILL(1);
        // A reader's own progress dialog may have been current meanwhile.
        WDialogSelect(tv::kImportProgressDialog);
        WDialogPutString(tv::kImportStatusField, text);
        WDialogRangeProgressBar(tv::kImportProgressBar, 0, high);
        InfoError(1);
    }
    void progress(int value) override {
        WDialogSelect(tv::kImportProgressDialog);
        WDialogPutProgressBar(tv::kImportProgressBar, value);
        InfoError(1);
    }
    bool cancel_requested() override { return LKILL(0); }

  private:
    bool shown_ = false;
};

}  // namespace

void IMPORTHAND(PICKFILE& pf, LAYERMODEL& model, bool create, int& status) {
    using namespace tv;
    int choice = import_choice;
    int page = 1;
    std::string units = pf.UNITS;
    const std::vector<int> greyed = unavailable_import_choices(create);
    if (import_choose_input(choice, page, units, greyed, create) != 0) {
        status = 1;
        return;
    }
    import_choice = choice;
    if (std::find(greyed.begin(), greyed.end(), choice) != greyed.end()) {
        // The page never hands back a greyed choice; nothing to import then.
        status = -1;
        WINMSG(kNoShotImported);
        return;
    }

    switch (choice) {
        case 3:
        case 5:
            // Both readers replace the whole spread, with dialogs of their own.
            if (choice == 3)
                status = import_read_mavrel(pf, model);
            else
                ASCIIIN(pf, model, status);
            if (status == 0) {
                pf.UNITS = units;
                pf.LSAVED = false;
            }
            return;
        default: break;
    }

    const std::vector<std::string> files =
        WSelectFiles(import_filter(choice), FILE_OPEN | FILE_MULTIPLE, import_title(choice));
    if (files.empty()) {
        status = 1;
        return;
    }
    ProgressDialog dialog;
    status = run_import(pf, model, create, choice, units, files, &dialog);
}
