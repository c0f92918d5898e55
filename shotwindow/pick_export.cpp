// The pick export and the one-record pick file.

#include "shotwindow/pick_export.h"

#include <cmath>

#include "formats/import.h"
#include "kit/kit.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/text_lines.h"
#include "reports/mavrel.h"
#include "shotwindow/shot_window_dialogs.h"

namespace {

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string f(float value, int w, int d) { return IFmtWriteF(static_cast<double>(value), w, d); }

std::string base_name(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool picked(const SHOTREC& sr, int j) {
    return static_cast<std::size_t>(j) <= sr.IBPICK.size() && sr.IBPICK[static_cast<std::size_t>(j - 1)] > 0;
}

float value_of(const std::vector<float>& v, int j) {
    return static_cast<std::size_t>(j) <= v.size() ? v[static_cast<std::size_t>(j - 1)] : 0.0f;
}

float pick_time(const SHOTREC& sr, int j) {
    return static_cast<float>(sr.IBPICK[static_cast<std::size_t>(j - 1)]) * sr.DT + sr.DELAY;
}

// Traces a record's arrays hold.
int traces_of(const SHOTREC& sr) {
    if (!sr.LARRAYS) return 0;
    return std::max(0, std::min<int>(sr.NTRACE, static_cast<int>(sr.IBPICK.size())));
}

// Writes the lines into an open writer and commits it; the messages of a
// failed write. 0 or -1.
int write_lines(tv::TextLineWriter& out, const tv::ExportLines& lines, tv::MessageSink& messages) {
    for (const std::string& line : lines.text) out.line(line);
    if (out.finish() == 0) return 0;
    const int failed = out.failed_line();
    int record = 0;
    if (failed >= 1 && static_cast<std::size_t>(failed) <= lines.record.size())
        record = lines.record[static_cast<std::size_t>(failed - 1)];
    messages.message(std::string(tv::kErrorWritingRecord) + IFmtWriteI(record, 5));
    return -1;
}

// Checks every number of the record's block against its field; false with
// out.refusal set when one does not fit.
bool block_fits(const SHOTREC& sr, tv::ExportLines& out) {
    const std::string shot =
        "shot " + std::to_string(sr.ISHOT) + (out.source.empty() ? "" : " (" + out.source + ")");
    tv::MavrelFieldCheck check;
    check.shot_line(shot, sr.ISHOT, sr.SHOTX, sr.SHOTELEV, &sr.SHOTDEPTH);
    for (int j = 1; j <= traces_of(sr) && check.fits(); ++j) {
        const float x = value_of(sr.GEOLOC, j);
        const float z = value_of(sr.GEOELE, j);
        if (picked(sr, j))
            check.row(shot, j, x, pick_time(sr, j), z);
        else if (tv::pick_out_options.dead_traces >= 2)
            check.row_without_time(shot, j, x, z);
    }
    if (check.fits()) return true;
    if (out.refusal.empty()) out.refusal = check.refusal();
    return false;
}

}  // namespace

void SHOTOUT(const SHOTREC& sr, tv::ExportLines& out) {
    const int n = traces_of(sr);
    bool any = false;
    for (int j = 1; j <= n && !any; ++j) any = picked(sr, j);
    if (!any) return;
    const PICKOUTOPTS& o = tv::pick_out_options;
    if (!block_fits(sr, out)) return;
    out.add(" SHOT:" + IFmtWriteI(sr.ISHOT, 5) + " LOCATION:" + f(sr.SHOTX, 8, 2) +
                " ELEVATION:" + f(sr.SHOTELEV, 8, 2) + " DEPTH:" + f(sr.SHOTDEPTH, 8, 2),
            0);
    // The column heading of the GRM layout: its readers skip the line after
    // each SHOT line, so without it every block would lose its first row.
    out.add(std::string(tv::kMavrelColumnHeading), 0);
    for (int j = 1; j <= n; ++j) {
        const float x = value_of(sr.GEOLOC, j);
        const float z = value_of(sr.GEOELE, j);
        if (picked(sr, j))
            out.add(f(x, 13, 4) + f(pick_time(sr, j), 13, 4) + f(z, 13, 4), j);
        else if (o.dead_traces >= 2)
            out.add(f(x, 13, 4) + "     " + padded(o.dead_text, 8) + f(z, 13, 4), j);
    }
    out.add(" ", 0);
}

int PICKOUT(const SHOTREC& sr, std::string_view path, tv::MessageSink& messages) {
    tv::TextLineWriter out(path);
    if (!out.is_open()) {
        messages.message(std::string(tv::kCannotOpenPickFile) + std::string(path));
        return -1;
    }
    const PICKOUTOPTS& o = tv::pick_out_options;
    tv::ExportLines lines;
    lines.add(padded(sr.SRNAME, 32), 0);
    const std::string comma = o.commas ? "," : "";
    for (int j = 1; j <= traces_of(sr); ++j) {
        std::string time;
        if (picked(sr, j))
            time = f(pick_time(sr, j), 10, 3);
        else if (o.dead_traces >= 2)
            time = "  " + padded(o.dead_text, 8);
        else
            continue;
        const float x = value_of(sr.GEOLOC, j);
        const float p = o.position_kind == 1 ? x : std::fabs(x - sr.SHOTX);
        std::string line;
        if (o.columns < 2)
            line = IFmtWriteI(j, 5) + comma + time;
        else if (o.columns == 2)
            line = f(p, 10, 3) + comma + time;
        else
            line = IFmtWriteI(j, 5) + comma + f(p, 10, 3) + comma + time;
        lines.add(line, j);
    }
    for (const std::string& line : lines.text) out.line(line);
    if (out.finish() == 0) return 0;
    const int failed = out.failed_line();
    if (failed <= 1) {
        messages.message(tv::kErrorWritingFirstRecord);
    } else {
        const int record = static_cast<std::size_t>(failed) <= lines.record.size()
                               ? lines.record[static_cast<std::size_t>(failed - 1)]
                               : 0;
        messages.message(std::string(tv::kErrorWritingRecord) + IFmtWriteI(record, 5));
    }
    return -1;
}

namespace tv {

std::string pick_export_name_line(std::string_view path) {
    std::string name = base_name(path).substr(0, 8);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    return "     " + padded(name, 8);
}

void shot_pick_export_dialog(int& status) {
    status = -1;
    if (shot_window_dialogs().pick_export) shot_window_dialogs().pick_export(status);
}

void pick_export_command(std::string_view shown_record_name) {
    int status = -1;
    shot_pick_export_dialog(status);
    if (status != 0) return;
    const std::vector<std::string> files =
        WSelectFiles(kPickExportInputFilter, FILE_OPEN | FILE_MULTIPLE, kPickExportInputTitle);
    if (files.empty()) return;

    std::string proposed(shown_record_name);
    if (const std::size_t dot = proposed.find('.'); dot != std::string::npos) proposed.resize(dot);
    while (!proposed.empty() && proposed.back() == ' ') proposed.pop_back();
    std::string path = proposed;
    WSelectFile(kPickExportOutputFilter, FILE_SAVE_ASK, path, kPickExportOutputTitle);
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1) return;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (path.empty()) return;

    // The target is opened before the files are read, so that a folder that
    // cannot be written is told at once.
    TextLineWriter out(path);
    if (!out.is_open()) {
        winmsg_sink().message(std::string(kCannotOpenGrmFile) + path);
        return;
    }
    ExportLines lines;
    lines.add(pick_export_name_line(path), 0);

    load_panel(kPickExportProgressDialog);  // the export goes on without its bar
    WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
    LKILL(1);
    std::vector<std::string> unread;
    bool cancelled = false;
    for (const std::string& file : files) {
        WDialogSelect(kPickExportProgressDialog);
        WDialogPutProgressBar(kPickExportBar, 0);
        WDialogPutString(kPickExportFileField, file);
        // A record of its own for each file: a read that fails leaves nothing
        // of an earlier file to be written again.
        SHOTREC record;
        int number = 0, read = 0;
        IMPORT(record, file, number, read, false, false, false);
        if (read == 0) {
            lines.source = base_name(file);
            SHOTOUT(record, lines);
        } else if (read != 1) {  // 1: the progress dialog's Cancel pressed during the read
            unread.push_back(base_name(file));
        }
        int ignored = 0;
        DEALLOCSR(record, ignored);
        if (!lines.refusal.empty()) break;
        if (read == 1 || LKILL(0)) {
            cancelled = true;
            break;
        }
    }
    LKILL(1);
    WDialogSelect(kPickExportProgressDialog);
    WDialogHide();
    WDialogUnload();
    LKILL(1);

    // A number the layout cannot hold: nothing is written (the writer
    // removes its temporary file), whatever was gathered before it.
    if (!lines.refusal.empty()) {
        WINMSG(lines.refusal);
        return;
    }
    std::string unread_text;
    if (!unread.empty()) {
        unread_text = kNotExported;
        for (const std::string& name : unread) unread_text += "\r\n" + name;
    }
    // Nothing but the name line: the target stays as it was (the writer
    // removes its temporary file). A Cancel has been seen by the user; else
    // the export says that it found no pick.
    if (lines.text.size() <= 1) {
        if (!cancelled) WINMSG(std::string(kNoPicksExported) + (unread_text.empty() ? "" : "\r\n" + unread_text));
        return;
    }
    if (write_lines(out, lines, winmsg_sink()) != 0) return;
    if (!unread_text.empty()) WINMSG(unread_text);
}

}  // namespace tv
