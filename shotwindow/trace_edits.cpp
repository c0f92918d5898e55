// Flip Shot, Remove Traces and Find Shot Records.

#include "shotwindow/trace_edits.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "library/kit_calls.h"
#include "library/shot_file_paths.h"
#include "shotwindow/shot_window_dialogs.h"
#include "storage/project_file.h"

namespace {

tv::RemoveRequest remembered_request;
tv::FindShotMemory remembered_find;

constexpr const char* kNoTracesLeft = "There are no traces left!";

// Dialog 224 and its fields.
constexpr int kFindDialog = 224;
constexpr int kCurrentFolderField = 1381;
constexpr int kFileNameField = 1093;
constexpr int kNewFolderField = 1382;
constexpr int kBrowseButton = 1380;
constexpr int kThisFileRadio = 1379;
constexpr int kAllFilesRadio = 1221;

std::string_view trimmed(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The new path of one shot, or "" when its path has no folder part.
std::string repaired(const std::string& path, std::string_view folder) {
    const int end = tv::folder_end(path);
    if (end == 0) return {};
    const std::string_view p = trimmed(path);
    std::string result(folder);
    result.append(p.substr(static_cast<std::size_t>(end)));
    return result;
}

}  // namespace

namespace tv {

RemoveRequest& remove_request() { return remembered_request; }
FindShotMemory& find_shot_memory() { return remembered_find; }

void reset_trace_edit_memory() {
    remembered_request = RemoveRequest{};
    remembered_find = FindShotMemory{};
}

int remove_traces(SHOTREC& sr, const RemoveRequest& rq, MessageSink& messages, std::vector<int>* kept) {
    if (!sr.LARRAYS) return 0;
    const int ntr = sr.NTRACE;
    if (ntr < 1 || rq.last < rq.first || rq.increment < 1 || rq.first < 1) return 0;
    if (rq.last == ntr && rq.increment == 1) {
        if (rq.first == 1) {
            messages.message(kNoTracesLeft);
            return 0;
        }
        sr.NTRACE = rq.first - 1;
        if (kept != nullptr) {
            kept->resize(static_cast<std::size_t>(sr.NTRACE));
            for (int j = 1; j <= sr.NTRACE; ++j) (*kept)[static_cast<std::size_t>(j - 1)] = j;
        }
        return ntr - sr.NTRACE;
    }
    const int last = std::min(rq.last, ntr);
    std::vector<char> keep(static_cast<std::size_t>(ntr) + 1, 1);
    int removed = 0;
    // In 64 bits: an increment near the largest integer must not overflow.
    const long long groups =
        (static_cast<long long>(last) - rq.first + rq.increment) / rq.increment;
    for (long long g = 0; g < groups; ++g) {
        const long long s = rq.first + g * rq.increment;
        if (s > ntr) break;
        const long long e = std::min<long long>(s + rq.number - 1, ntr);
        if (e < s) break;
        for (long long j = s; j <= e; ++j) {
            if (keep[static_cast<std::size_t>(j)]) {
                keep[static_cast<std::size_t>(j)] = 0;
                ++removed;
            }
        }
    }
    const int remain = ntr - removed;
    if (remain == 0) {
        messages.message(kNoTracesLeft);
        return 0;
    }
    if (removed == 0) return 0;
    if (kept != nullptr) kept->clear();
    int to = 0;
    for (int from = 1; from <= ntr; ++from) {
        if (!keep[static_cast<std::size_t>(from)]) continue;
        if (kept != nullptr) kept->push_back(from);
        ++to;
        if (to == from) continue;
        std::copy_n(sr.TRACES.column(from), sr.NSAMP, sr.TRACES.column(to));
        each_per_trace_array(sr, [&](auto& a) {
            if (static_cast<int>(a.size()) >= from) a[static_cast<std::size_t>(to - 1)] =
                a[static_cast<std::size_t>(from - 1)];
        });
    }
    sr.NTRACE = remain;
    return removed;
}

int folder_end(std::string_view path) {
    const int n = static_cast<int>(trimmed(path).size());
    for (int i = n - 1; i >= 2; --i)
        if (is_separator(path[static_cast<std::size_t>(i - 1)])) return i;
    return 0;
}

std::string folder_with_separator(std::string_view typed) {
    std::string f(trimmed(typed));
    if (!f.empty() && is_separator(f.back())) return f;
    const bool backslashes = f.find('\\') != std::string::npos && f.find('/') == std::string::npos;
    f.push_back(backslashes ? '\\' : '/');
    return f;
}

int repair_shot_paths(PICKFILE& pf, int shot, int scope, std::string_view folder,
                      std::string_view project_folder, MessageSink& messages) {
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    const int from = scope == 2 ? 1 : shot;
    const int to = scope == 2 ? nshots : shot;
    std::vector<std::pair<int, std::string>> changes;
    for (int s = from; s <= to; ++s) {
        if (s < 1 || s > nshots) continue;
        std::string p = repaired(
            stored_file_path(pf.SHOTS[static_cast<std::size_t>(s - 1)].SRFILE, project_folder), folder);
        if (p.empty()) continue;
        if (p.size() > kSrFileChars) {
            messages.message(shot_path_too_long(s, p));
            return -1;
        }
        changes.emplace_back(s, std::move(p));
    }
    for (auto& [s, p] : changes) pf.SHOTS[static_cast<std::size_t>(s - 1)].SRFILE = std::move(p);
    return 0;
}

}  // namespace tv

void FLIPSR(SHOTREC& sr) {
    if (!sr.LARRAYS) return;
    const int ntr = sr.NTRACE;
    const int ns = sr.NSAMP;
    for (int j = 1; j <= ntr / 2; ++j) {
        const int m = ntr + 1 - j;
        std::swap_ranges(sr.TRACES.column(j), sr.TRACES.column(j) + ns, sr.TRACES.column(m));
        std::swap(sr.TRACEMAX[static_cast<std::size_t>(j - 1)],
                  sr.TRACEMAX[static_cast<std::size_t>(m - 1)]);
        std::swap(sr.IBPICK[static_cast<std::size_t>(j - 1)],
                  sr.IBPICK[static_cast<std::size_t>(m - 1)]);
    }
}

void REMOVESR(SHOTREC& sr, int ask, std::vector<int>* kept) {
    tv::RemoveRequest rq = remembered_request;
    if (ask < 2) {
        int status = -1;
        tv::shot_remove_dialog(rq.first, rq.last, rq.number, rq.increment, status);
        if (status != 0) return;
        remembered_request = rq;
    }
    tv::remove_traces(sr, rq, tv::winmsg_sink(), kept);
}

void FINDSR(PICKFILE& pf, int shot, int& status) {
    if (shot < 1 || shot > pf.NSHOTS || shot > static_cast<int>(pf.SHOTS.size())) return;
    // The folder the shot's name leads to: a relative name's lies in the
    // project's folder.
    const std::string project_folder = tv::last_project_folder();
    const std::string path =
        tv::stored_file_path(pf.SHOTS[static_cast<std::size_t>(shot - 1)].SRFILE, project_folder);
    if (static_cast<int>(trimmed(path).size()) <= 1) return;
    const int end = tv::folder_end(path);
    if (end == 0) return;
    const std::string folder = path.substr(0, static_cast<std::size_t>(end));
    const std::string name(trimmed(path).substr(static_cast<std::size_t>(end)));

    if (!tv::load_dialog(kFindDialog)) return;
    WDialogPutString(kCurrentFolderField, folder);
    WDialogPutString(kFileNameField, name);
    WDialogPutString(kNewFolderField, remembered_find.new_path);
    WDialogPutRadioButton(remembered_find.scope == 2 ? kAllFilesRadio : kThisFileRadio);
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);

    for (;;) {
        int type = 0;
        WinMessage msg;
        WMessage(type, msg);
        if (type != MSG_PUSH_BUTTON || msg.win != kFindDialog) continue;
        WDialogSelect(kFindDialog);
        if (msg.value1 == kBrowseButton) {
            std::string chosen = remembered_find.new_path;
            WSelectDir(8, chosen, "New Path for " + name);
            if (WInfoDialog(DIALOG_INFO_RESULT) == 1) remembered_find.new_path = chosen;
            WDialogSelect(kFindDialog);
            WDialogPutString(kNewFolderField, remembered_find.new_path);
        } else if (msg.value1 == 1) {
            std::string typed;
            WDialogGetString(kNewFolderField, typed);
            int scope = 1;
            WDialogGetRadioButton(kThisFileRadio, scope);
            scope = scope == 2 ? 2 : 1;
            remembered_find.new_path = tv::folder_with_separator(typed);
            remembered_find.scope = scope;
            // A path that does not fit keeps the dialog up with what was typed.
            if (tv::repair_shot_paths(pf, shot, scope, remembered_find.new_path, project_folder,
                                      tv::winmsg_sink()) != 0) {
                WDialogSelect(kFindDialog);
                continue;
            }
            status = 0;
            break;
        } else if (msg.value1 == 2 || msg.value1 == 0) {
            status = -1;
            break;
        }
    }
    WDialogSelect(kFindDialog);
    WDialogUnload();
}
