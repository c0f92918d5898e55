// The strip of status-bar parts (kit/status_parts.h).
#include "kit/status_parts.h"

#include <QResizeEvent>
#include <algorithm>
#include <numeric>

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
    const long long needed = std::accumulate(needs.begin(), needs.end(), 0LL);
    if (needed > room) {
        share_out(room);
        return widths;
    }
    // A part whose share falls short of its need gets the need; the others
    // share what is left, until every share holds its text.
    for (;;) {
        long long left = room;
        for (std::size_t i = 0; i < n; ++i)
            if (fixed[i]) left -= widths[i];
        share_out(left);
        bool changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (fixed[i] || widths[i] >= needs[i]) continue;
            fixed[i] = true;
            widths[i] = needs[i];
            changed = true;
        }
        if (!changed) break;
    }
    // When every part took its need, the last keeps the rest of the strip.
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
        labels_.push_back(label);
    }
}

void StatusParts::arrange() {
    std::vector<int> needs;
    for (QLabel* label : labels_) needs.push_back(label->sizeHint().width());
    const std::vector<int> widths = status_part_widths(width(), kGap, weights_, needs);
    int x = 0;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setGeometry(x, 0, widths[i], height());
        labels_[i]->show();
        x += widths[i] + kGap;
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
