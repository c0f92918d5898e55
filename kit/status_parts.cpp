// The strip of status-bar parts (kit/status_parts.h).
#include "kit/status_parts.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

#include "kit/kit_internal.h"

namespace tv::kit {

namespace {
constexpr int kGap = 2;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether character i of the text belongs to a number: a digit, a decimal
// point or comma beside a digit, a sign before one, an exponent letter
// between a digit and the exponent's sign or digits.
bool in_number(std::string_view t, std::size_t i) {
    const auto at = [&](std::size_t k) { return k < t.size() ? t[k] : '\0'; };
    const char c = t[i];
    if (is_digit(c)) return true;
    const bool digit_before = i > 0 && is_digit(t[i - 1]);
    const bool digit_after = is_digit(at(i + 1));
    if (c == '.' || c == ',') return digit_before || digit_after;
    if (c == '+' || c == '-') return digit_after || (at(i + 1) == '.' && is_digit(at(i + 2)));
    if (c == 'E' || c == 'e')
        return digit_before && (digit_after || ((at(i + 1) == '+' || at(i + 1) == '-') && is_digit(at(i + 2))));
    return false;
}

// The text is cut after its first n bytes: not inside a UTF-8 character,
// not between two characters of one number.
bool cut_allowed(std::string_view t, std::size_t n) {
    if (n == 0 || n >= t.size()) return true;
    if ((static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) return false;
    return !(in_number(t, n - 1) && in_number(t, n));
}

std::string shown_start(std::string_view t, std::size_t n) {
    std::string start(t.substr(0, n));
    while (!start.empty() && start.back() == ' ') start.pop_back();
    return start.append(kEllipsis);
}

// The pixels a label has for its text: its contents less the margins and,
// as QLabel lays a framed text out, the indent on the text's side.
int text_room(const QLabel* label) {
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
    return label->contentsRect().width() - 2 * label->margin() - std::max(indent, 0);
}
}  // namespace

std::string cut_status_text(std::string_view text, const std::function<bool(std::string_view)>& fits) {
    // The places the text may be cut, shortest start first; the starts grow
    // wider with their length, so the longest that fits is found by halving.
    std::vector<std::size_t> cuts;
    for (std::size_t n = 0; n < text.size(); ++n)
        if (cut_allowed(text, n)) cuts.push_back(n);
    std::size_t lo = 0, hi = cuts.size();  // cuts[lo - 1] fits (lo > 0), cuts[hi] does not
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (fits(shown_start(text, cuts[mid])))
            lo = mid + 1;
        else
            hi = mid;
    }
    return shown_start(text, lo == 0 ? 0 : cuts[lo - 1]);
}

std::vector<int> status_part_widths(int total, int gap, const std::vector<int>& weights,
                                    const std::vector<int>& needs, const std::vector<bool>& yields,
                                    const std::vector<int>& least) {
    const std::size_t n = weights.size();
    std::vector<int> widths(n, 0);
    if (n == 0) return widths;
    const long long room = std::max(0, total - gap * static_cast<int>(n - 1));
    // Shares of `space` among the parts not yet given their need, each ending
    // at its rounded share of the running total.
    std::vector<bool> fixed(n, false);
    auto share_out = [&](long long space) {
        long long weight = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (!fixed[i]) weight += std::max(weights[i], 1);
        if (weight == 0) return;
        long long running = 0, end = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (fixed[i]) continue;
            running += std::max(weights[i], 1);
            const long long next = (2 * space * running + weight) / (2 * weight);
            widths[i] = static_cast<int>(next - end);
            end = next;
        }
    };
    // Gives parts their needs until nothing changes: with `fitting` the parts
    // whose share holds their text, else those whose share falls short of it;
    // the other parts share what is left each time.
    auto fix_at_needs = [&](bool fitting) {
        for (;;) {
            long long left = room;
            for (std::size_t i = 0; i < n; ++i)
                if (fixed[i]) left -= widths[i];
            share_out(left);
            bool changed = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (fixed[i] || (widths[i] >= needs[i]) != fitting) continue;
                fixed[i] = true;
                widths[i] = needs[i];
                changed = true;
            }
            if (!changed) return;
        }
    };
    long long needed = 0, needed_by_others = 0, kept_by_yielding = 0;
    bool any_yields = false;
    for (std::size_t i = 0; i < n; ++i) {
        needed += needs[i];
        const bool gives_way = i < yields.size() && yields[i];
        any_yields = any_yields || gives_way;
        if (!gives_way) needed_by_others += needs[i];
        if (gives_way && i < least.size()) kept_by_yielding += std::min(least[i], needs[i]);
    }
    if (needed > room) {
        // The texts cannot all be whole. The parts that give way first take
        // what the others leave, at least their ellipsis; when the others do
        // not fit beside those, the parts giving way keep their ellipsis and
        // the others share the rest.
        if (any_yields) {
            const bool others_fit = needed_by_others + kept_by_yielding <= room;
            for (std::size_t i = 0; i < n; ++i) {
                const bool gives_way = i < yields.size() && yields[i];
                if (gives_way == others_fit) continue;
                fixed[i] = true;
                widths[i] = gives_way ? (i < least.size() ? std::min(least[i], needs[i]) : 0) : needs[i];
            }
            if (others_fit) {
                long long left = room;
                for (std::size_t i = 0; i < n; ++i)
                    if (fixed[i]) left -= widths[i];
                share_out(left);
                return widths;
            }
        }
        // A part whose share holds its text keeps only what the text needs,
        // and the parts that are cut share the room the others leave.
        fix_at_needs(true);
        return widths;
    }
    // A part whose share falls short of its need gets the need; the others
    // share what is left, until every share holds its text.
    fix_at_needs(false);
    // When every part holds its text, the last keeps the rest of the strip.
    if (std::all_of(fixed.begin(), fixed.end(), [](bool f) { return f; })) {
        long long used = 0;
        for (int w : widths) used += w;
        widths[n - 1] += static_cast<int>(room - used);
    }
    return widths;
}

StatusParts::StatusParts(const std::vector<int>& weights, QWidget* parent)
    : QWidget(parent), weights_(weights) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        labels_.push_back(label);
    }
    texts_.resize(labels_.size());
    path_from_.assign(labels_.size(), -1);
    note_.assign(labels_.size(), false);
    measure_ = new QLabel(this);
    measure_->setFrameShape(QFrame::Panel);
    measure_->setFrameShadow(QFrame::Sunken);
    measure_->setTextFormat(Qt::PlainText);
    measure_->setWordWrap(false);
    measure_->hide();
}

int StatusParts::need_of(const QString& text) const {
    if (measure_->text() != text) measure_->setText(text);
    return measure_->sizeHint().width();
}

int StatusParts::need_of(const std::vector<QString>& texts) const {
    int w = 0;
    for (std::size_t i = 0; i < texts.size() && i < labels_.size(); ++i) w += need_of(texts[i]) + (i > 0 ? kGap : 0);
    return w;
}

void StatusParts::set_text(std::size_t i, const QString& text, int path_from, bool note) {
    if (i >= labels_.size()) return;
    texts_[i] = text;
    path_from_[i] = path_from;
    note_[i] = note && path_from < 0;
    arrange();
}

void StatusParts::arrange() {
    // The parts ask for the room of their whole texts.
    std::vector<int> needs;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (labels_[i]->text() != texts_[i]) labels_[i]->setText(texts_[i]);
        needs.push_back(labels_[i]->sizeHint().width());
    }
    // A part that shows a path or a note gives way first: the other parts
    // (the readouts) keep their texts whole while they can, and it keeps the
    // room of its lead and an ellipsis (" File: ...", so that what is cut is
    // still named), a note the room of an ellipsis.
    std::vector<bool> yields;
    std::vector<int> least;
    const QString ellipsis = QString::fromUtf8(kEllipsis.data(), static_cast<qsizetype>(kEllipsis.size()));
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const int from = path_from_[i];
        yields.push_back(from >= 0 || note_[i]);
        least.push_back(from >= 0 ? need_of(texts_[i].left(from) + ellipsis) : note_[i] ? need_of(ellipsis) : 0);
    }
    const std::vector<int> widths = status_part_widths(width(), kGap, weights_, needs, yields, least);
    int x = 0;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        QLabel* label = labels_[i];
        label->setGeometry(x, 0, widths[i], height());
        label->show();
        x += widths[i] + kGap;
        if (widths[i] >= needs[i]) continue;
        const QFontMetrics fm = label->fontMetrics();
        const int room = text_room(label);
        if (fm.horizontalAdvance(texts_[i]) <= room) continue;
        if (path_from_[i] < 0) {
            // A text too long for its part ends in an ellipsis where it is cut.
            label->setText(QString::fromStdString(cut_status_text(
                texts_[i].toStdString(),
                [&](std::string_view start) {
                    return fm.horizontalAdvance(QString::fromUtf8(start.data(), static_cast<qsizetype>(start.size()))) <=
                           room;
                })));
            continue;
        }
        // A path too long for its part: its start gives way to an ellipsis;
        // a part too narrow for the lead and an ellipsis cuts the whole text
        // at its start, down to the ellipsis alone.
        const QString lead = texts_[i].left(path_from_[i]);
        const int path_room = room - fm.horizontalAdvance(lead);
        QString shown = path_room >= fm.horizontalAdvance(ellipsis)
                            ? lead + fm.elidedText(texts_[i].mid(path_from_[i]), Qt::ElideLeft, path_room)
                            : fm.elidedText(texts_[i], Qt::ElideLeft, room);
        if (shown.isEmpty()) shown = ellipsis;
        label->setText(shown);
    }
}

QSize StatusParts::sizeHint() const {
    int w = 0, h = 0;
    for (QLabel* label : labels_) {
        const QSize s = label->sizeHint();
        w += s.width() + kGap;
        h = std::max(h, s.height());
    }
    return {w, h};
}

QSize StatusParts::minimumSizeHint() const { return {1, sizeHint().height()}; }

void StatusParts::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

}  // namespace tv::kit
