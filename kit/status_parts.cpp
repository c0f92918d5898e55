// The strip of status-bar parts (kit/status_parts.h).
#include "kit/status_parts.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace tv::kit {

namespace {
constexpr int kGap = 2;
}  // namespace

std::vector<int> status_part_widths(int total, int gap, const std::vector<int>& weights,
                                    const std::vector<int>& needs) {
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
    long long needed = 0;
    for (int v : needs) needed += v;
    if (needed > room) {
        // The texts cannot all be whole: a part whose share holds its text
        // keeps only what the text needs, and the parts that are cut share
        // the room the others leave.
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
}

void StatusParts::set_text(std::size_t i, const QString& text, int path_from) {
    if (i >= labels_.size()) return;
    texts_[i] = text;
    path_from_[i] = path_from;
    arrange();
}

void StatusParts::arrange() {
    // The parts ask for the room of their whole texts.
    std::vector<int> needs;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (labels_[i]->text() != texts_[i]) labels_[i]->setText(texts_[i]);
        needs.push_back(labels_[i]->sizeHint().width());
    }
    const std::vector<int> widths = status_part_widths(width(), kGap, weights_, needs);
    int x = 0;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        QLabel* label = labels_[i];
        label->setGeometry(x, 0, widths[i], height());
        label->show();
        x += widths[i] + kGap;
        if (path_from_[i] < 0 || widths[i] >= needs[i]) continue;
        // A path too long for its part: its start gives way to an ellipsis.
        const QFontMetrics fm = label->fontMetrics();
        const QString lead = texts_[i].left(path_from_[i]);
        const int room = label->contentsRect().width() - 2 * label->margin() - label->indent() -
                         fm.horizontalAdvance(lead);
        label->setText(lead + fm.elidedText(texts_[i].mid(path_from_[i]), Qt::ElideLeft, std::max(0, room)));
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
