#include "library/import_rows.h"

#include <algorithm>

#include "kit/kit.h"
#include "library/kit_calls.h"
#include "library/message_box.h"
#include "library/strings.h"
#include "library/work_budget.h"

namespace tv {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The form of a real the Fortran reader takes, without its blanks.
bool real_form(std::string_view w) {
    std::size_t i = 0;
    const std::size_t n = w.size();
    if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (digit(w[i])) {
            digits = true;
        } else if (w[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i == n) return true;
    const char e = w[i];
    if (e == 'E' || e == 'e' || e == 'D' || e == 'd') ++i;
    else if (e != '+' && e != '-') return false;
    if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
    if (i == n) return false;
    for (; i < n; ++i)
        if (!digit(w[i])) return false;
    return true;
}

bool integer_form(std::string_view w) {
    std::size_t i = 0;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    if (i == w.size()) return false;
    for (; i < w.size(); ++i)
        if (!digit(w[i])) return false;
    return true;
}

std::string without_blanks(std::string_view w) {
    std::string s;
    for (char c : w)
        if (c != ' ') s += c;
    return s;
}

}  // namespace

WordRead read_real_word(std::string_view word, float& value) {
    const std::string w = without_blanks(word);
    if (!real_form(w)) return WordRead::NotNumber;
    float v = 0.0f;
    if (!IFmtReadF(w, 0, v)) return WordRead::TooLarge;
    value = v;
    return WordRead::Number;
}

WordRead read_integer_word(std::string_view word, int& value) {
    const std::string w = without_blanks(word);
    if (!integer_form(w)) return WordRead::NotNumber;
    int v = 0;
    if (!IFmtReadI(w, v)) return WordRead::TooLarge;
    value = v;
    return WordRead::Number;
}

namespace {

// How clean_words takes a character when it is no separator.
enum class CharKind : unsigned char { Keep, Blank, Control };
struct CharKinds {
    CharKind of[256] = {};
    CharKinds() {
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            if (c < 32 || c == 127)
                of[c] = ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r'
                            ? CharKind::Blank
                            : CharKind::Control;
            else
                of[c] = printable_char(ch) ? CharKind::Keep : CharKind::Blank;
        }
    }
};
const CharKinds kCharKinds;

}  // namespace

void clean_words(std::string& line, std::string_view separators) {
    bool controls = false;
    for (char& c : line) {
        const CharKind k = kCharKinds.of[static_cast<unsigned char>(c)];
        if (k == CharKind::Blank || separators.find(c) != std::string_view::npos)
            c = ' ';
        else if (k == CharKind::Control)
            controls = true;
    }
    if (!controls) return;
    // The runs of control characters left: kept between two characters of
    // a word, blanks elsewhere.
    auto control = [](char c) {
        return kCharKinds.of[static_cast<unsigned char>(c)] == CharKind::Control;
    };
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n;) {
        if (!control(line[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && control(line[j])) ++j;
        if (i == 0 || line[i - 1] == ' ' || j == n || line[j] == ' ')
            std::fill(line.begin() + static_cast<std::ptrdiff_t>(i),
                      line.begin() + static_cast<std::ptrdiff_t>(j), ' ');
        i = j;
    }
}

bool has_decimal_commas(std::string_view line) {
    bool comma_in_number = false;
    bool blank_separator = false;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = line[i];
        if (c == ',' && i > 0 && i + 1 < n && digit(line[i - 1]) && digit(line[i + 1])) comma_in_number = true;
        // A blank between two words that no comma separates.
        if (blank(c) && i > 0 && !blank(line[i - 1]) && line[i - 1] != ',') {
            std::size_t j = i;
            while (j < n && blank(line[j])) ++j;
            if (j < n && line[j] != ',') blank_separator = true;
        }
    }
    return comma_in_number && blank_separator;
}

SkippedLines::SkippedLines(std::initializer_list<std::string_view> reasons) {
    for (std::string_view r : reasons) reasons_.push_back({r, 0, 0});
}

void SkippedLines::count(int reason, int line) {
    if (reason < 0 || static_cast<std::size_t>(reason) >= reasons_.size()) return;
    Reason& r = reasons_[static_cast<std::size_t>(reason)];
    if (r.count == 0 || line < r.first) r.first = line;
    ++r.count;
}

int SkippedLines::total() const {
    int n = 0;
    for (const Reason& r : reasons_) n += r.count;
    return n;
}

std::string SkippedLines::text() const {
    // In the order of their first lines, as the user meets them in the file.
    std::vector<const Reason*> counted;
    for (const Reason& r : reasons_)
        if (r.count > 0) counted.push_back(&r);
    std::stable_sort(counted.begin(), counted.end(), [](const Reason* a, const Reason* b) { return a->first < b->first; });
    std::string out;
    for (const Reason* p : counted) {
        const Reason& r = *p;
        if (!out.empty()) out += '\n';
        out += std::to_string(r.count);
        out += r.count == 1 ? " line " : " lines ";
        out += r.phrase;
        out += r.count == 1 ? " (line " : " (the first is line ";
        out += std::to_string(r.first);
        out += ')';
    }
    return out;
}

std::string reading_ended_text(int line, int unread) {
    return "Reading ended at line " + std::to_string(line) + ", which holds no number in the columns chosen: " +
           std::to_string(unread) + (unread == 1 ? " line after it was not read" : " lines after it were not read");
}

std::string unreadable_from_text(int line) {
    return "The file could not be read from line " + std::to_string(line) + " on";
}

std::string number_too_large_text(int line, std::string_view word, std::string_view what) {
    return "Line " + std::to_string(line) + ": " + std::string(word) + " is too large for " + std::string(what) +
           ". Nothing was imported";
}

TextImportProgress::TextImportProgress() {
    if (load_panel(kTextImportProgressDialog)) {
        WDialogShow(-1, -1, 0, DIALOG_SEMIMODELESS);
        open_ = true;
    }
    LKILL(1);
}

TextImportProgress::~TextImportProgress() { close(); }

bool TextImportProgress::cancelled(std::int64_t done, std::int64_t total) {
    if (cancelled_) return true;
    const int percent = progress_percent(done, total);
    if (open_ && percent != percent_) {
        WDialogSelect(kTextImportProgressDialog);
        WDialogPutProgressBar(kTextImportProgressBar, percent);
    }
    percent_ = percent;
    if (calls_++ % kPollLines == 0) cancelled_ = LKILL(0);
    return cancelled_;
}

void TextImportProgress::close() {
    LKILL(1);
    if (!open_) return;
    open_ = false;
    WDialogSelect(kTextImportProgressDialog);
    WDialogUnload();
}

}  // namespace tv
