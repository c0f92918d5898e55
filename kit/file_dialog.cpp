// File and folder selection: filters of name|patterns pairs matched without
// regard to case, the open and save forms, the extension of the chosen
// filter added to a name typed without one, the question before a file is
// replaced, several files as a list. The process's current folder is never
// changed.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "kit/dialog_internal.h"
#include "kit/gui_internal.h"

namespace tv::kit {
namespace {

constexpr const char* kReplaceQuestion = " already exists.\nDo you want to replace it?";

using Kind = tv::testing::ModalRequest::Kind;

// One entry of a filter: its name and glob patterns.
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

// "name|patterns|name|patterns|": patterns separated by ";". A name without
// patterns takes every file.
std::vector<FileFilter> parse_file_filter(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    const std::string_view f = trim_trailing_blanks(filter);
    while (start < f.size()) {
        std::size_t bar = f.find('|', start);
        if (bar == std::string_view::npos) bar = f.size();
        parts.emplace_back(f.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> out;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilter entry;
        entry.name = parts[i];
        const std::string pats = i + 1 < parts.size() ? parts[i + 1] : std::string();
        std::size_t p = 0;
        while (p <= pats.size()) {
            std::size_t semi = pats.find(';', p);
            if (semi == std::string::npos) semi = pats.size();
            std::string one = pats.substr(p, semi - p);
            one.erase(0, one.find_first_not_of(' '));
            one.erase(one.find_last_not_of(' ') + 1);
            if (!one.empty()) entry.patterns.push_back(one);
            p = semi + 1;
        }
        if (entry.patterns.empty()) entry.patterns.push_back("*");
        out.push_back(std::move(entry));
    }
    return out;
}

// The filter as the dialog lists it: "Name (*.A *.B)". The dialog matches
// the patterns without regard to case.
std::string dialog_filter_text(const FileFilter& f) {
    std::string s = f.name + " (";
    for (std::size_t i = 0; i < f.patterns.size(); ++i) s += (i ? " " : "") + f.patterns[i];
    return s + ")";
}

// A file name typed without an extension gets the one of the filter's first
// pattern, when that is "*.EXT" without wildcards.
std::string with_default_extension(const std::string& path, const FileFilter& f) {
    const std::string& first = f.patterns.front();
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0) return path;
    const std::string ext = first.substr(2);
    if (ext.find_first_of("*?[") != std::string::npos) return path;
    const std::size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (file.empty() || file.find('.') != std::string::npos) return path;
    return path + "." + ext;
}

QString path_q(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string path_s(const QString& path) { return path.toUtf8().toStdString(); }

// The folder a selection starts in when its name names none: set by
// WSelectFileFolder and by every file chosen to be opened; empty: the
// current folder. Forgotten when the kit closes.
struct StartFolder {
    QString folder;
    bool hooked = false;
};
StartFolder g_start;

void remember_start_folder(const QString& folder) {
    if (!g_start.hooked) {
        g_start.hooked = true;
        add_close_listener([] { g_start.folder.clear(); });
    }
    g_start.folder = folder;
}

QString default_folder() {
    if (!g_start.folder.isEmpty() && QDir(g_start.folder).exists()) return g_start.folder;
    return QDir::currentPath();
}

// Where a selection starts: the folder and file name of `name`; a name
// without a folder (or none) starts in the default folder.
void start_of(std::string_view name, QString& folder, QString& file) {
    folder = default_folder();
    file.clear();
    const std::string_view n = trim_trailing_blanks(name);
    if (n.empty()) return;
    if (n.find('/') == std::string_view::npos) {
        file = path_q(n);
        return;
    }
    const QFileInfo info(path_q(n));
    if (info.isDir()) {
        folder = info.absoluteFilePath();
        return;
    }
    if (QDir(info.absolutePath()).exists()) folder = info.absolutePath();
    file = info.fileName();
}

// A file chosen to be opened: later selections start in its folder.
void note_opened(const std::string& chosen) {
    remember_start_folder(QFileInfo(path_q(chosen)).absolutePath());
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Natural order, as file managers list names: a run of digits counts by its
// value (2 before 10; of equal values the one with fewer leading zeros
// first), other characters without regard to ASCII case; names alike that
// way keep their byte order.
bool natural_less(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && is_digit(a[ie])) ++ie;
            while (je < b.size() && is_digit(b[je])) ++je;
            std::size_t ia = i, jb = j;
            while (ia + 1 < ie && a[ia] == '0') ++ia;
            while (jb + 1 < je && b[jb] == '0') ++jb;
            const std::size_t la = ie - ia, lb = je - jb;
            if (la != lb) return la < lb;
            if (const int c = a.compare(ia, la, b, jb, lb); c != 0) return c < 0;
            if (ie - i != je - j) return ie - i < je - j;
            i = ie;
            j = je;
            continue;
        }
        const char ca = ascii_lower(a[i]), cb = ascii_lower(b[j]);
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return i == a.size();
    return a < b;
}

// The user's choice: names (empty: cancelled) and the filter entry taken.
struct Choice {
    std::vector<std::string> names;
    int type_index = 1;
};

Choice ask(Kind kind, std::string_view filter, const std::vector<FileFilter>& filters, int flags,
           std::string_view name, std::string_view title, int type_index, const QString& folder,
           const QString& file) {
    Choice choice;
    choice.type_index = type_index;
    if (harness_active()) {
        tv::testing::ModalRequest request;
        request.kind = kind;
        request.title = std::string(trim_trailing_blanks(title));
        request.filter = std::string(filter);
        request.name = std::string(trim_trailing_blanks(name));
        request.flags = flags;
        request.type_index = type_index;
        tv::testing::ModalAnswer answer;
        scripted_answer(request, answer);
        if (answer.button == 0) return choice;
        // The names come back as the file dialog gives them, blanks typed
        // after a name included.
        for (const std::string& n : answer.names) {
            if (trim_trailing_blanks(n).empty()) continue;
            choice.names.push_back(path_s(QDir(folder).absoluteFilePath(path_q(n))));
        }
        if (answer.type_index >= 1 && answer.type_index <= static_cast<int>(filters.size()))
            choice.type_index = answer.type_index;
        return choice;
    }
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        if (KitWindow* w = find_window(current_window())) parent = w->widget();
    QFileDialog dialog(parent, to_qstring(trim_trailing_blanks(title)), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (kind == Kind::SelectDir) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        QStringList names;
        for (const FileFilter& f : filters) names << to_qstring(dialog_filter_text(f));
        dialog.setNameFilters(names);
        if (type_index >= 1 && type_index <= names.size()) dialog.selectNameFilter(names[type_index - 1]);
        if ((flags & FILE_SAVE) && kind == Kind::SelectFile) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else {
            dialog.setFileMode(kind == Kind::SelectFiles ? QFileDialog::ExistingFiles
                                                         : QFileDialog::ExistingFile);
        }
        if (!file.isEmpty()) dialog.selectFile(file);
    }
    if (dialog.exec() != QDialog::Accepted) return choice;
    for (const QString& f : dialog.selectedFiles()) choice.names.push_back(path_s(f));
    if (kind != Kind::SelectDir) {
        QStringList names = dialog.nameFilters();
        const int i = static_cast<int>(names.indexOf(dialog.selectedNameFilter()));
        if (i >= 0) choice.type_index = i + 1;
    }
    return choice;
}

// One file: the open form, or the save form with its extension and question.
bool select_one(std::string_view filter, int flags, std::string& name, std::string_view title,
                int& type_index) {
    tv::kit::flush_deferred_drawing();
    ensure_application();
    const std::vector<FileFilter> filters = parse_file_filter(filter);
    if (type_index < 1 || type_index > static_cast<int>(filters.size())) type_index = 1;
    QString folder, file;
    start_of(name, folder, file);
    for (;;) {
        const Choice c = ask(Kind::SelectFile, filter, filters, flags, name, title, type_index, folder, file);
        if (c.names.empty()) return false;
        // The name as the writers take it: blanks typed before or after it
        // are no part of it, so "old.TVL " is old.TVL and is asked about.
        std::string chosen = file_name_arg(c.names.front());
        if (chosen.empty()) chosen = c.names.front();
        if (flags & FILE_SAVE) {
            if (c.type_index >= 1 && c.type_index <= static_cast<int>(filters.size()))
                chosen = with_default_extension(chosen, filters[c.type_index - 1]);
            if ((flags & FILE_ASK_OVERWRITE) && QFileInfo::exists(path_q(chosen))) {
                const int answer = show_message_box(MB_YES_NO, MB_ICON_EXCLAMATION, 2,
                                                    chosen + kReplaceQuestion, title);
                if (answer != MB_RESULT_OK) {
                    const QFileInfo info(path_q(chosen));
                    folder = info.absolutePath();
                    file = info.fileName();
                    type_index = c.type_index;
                    continue;
                }
            }
        }
        if (!(flags & FILE_SAVE)) note_opened(chosen);
        name = chosen;
        type_index = c.type_index;
        return true;
    }
}

}  // namespace
}  // namespace tv::kit

using namespace tv::kit;

void WSelectFile(std::string_view filter, int flags, std::string& name, std::string_view title,
                 int& type_index) {
    set_common_dialog_result(select_one(filter, flags, name, title, type_index) ? 1 : 0);
}

void WSelectFile(std::string_view filter, int flags, std::string& name, std::string_view title) {
    int type_index = 1;
    WSelectFile(filter, flags, name, title, type_index);
}

std::vector<std::string> WSelectFiles(std::string_view filter, int flags, std::string_view title) {
    tv::kit::flush_deferred_drawing();
    ensure_application();
    const std::vector<FileFilter> filters = parse_file_filter(filter);
    QString folder, file;
    start_of({}, folder, file);
    Choice c = ask(Kind::SelectFiles, filter, filters, flags, {}, title, 1, folder, file);
    // The dialog hands the names back in the order they were picked or
    // typed; the program takes them in the order a file manager shows.
    std::stable_sort(c.names.begin(), c.names.end(), natural_less);
    set_common_dialog_result(c.names.empty() ? 0 : 1);
    if (!c.names.empty()) note_opened(c.names.front());
    return c.names;
}

void WSelectFileFolder(std::string_view folder) {
    const std::string_view f = trim_trailing_blanks(folder);
    remember_start_folder(f.empty() ? QString() : QDir(path_q(f)).absolutePath());
}

void WSelectDir(int flags, std::string& path, std::string_view title) {
    tv::kit::flush_deferred_drawing();
    ensure_application();
    QString folder, file;
    start_of(path, folder, file);
    const Choice c = ask(Kind::SelectDir, {}, {}, flags, path, title, 1, folder, {});
    if (c.names.empty()) {
        set_common_dialog_result(0);
        return;
    }
    path = c.names.front();
    set_common_dialog_result(1);
}
