#pragma once
// The parts of a window's status bar, laid side by side in one strip that the
// kit places itself (kit sources only). Each part gets its share of the strip
// by its relative width, but a part whose text needs more than its share takes
// the room from the parts that have room to spare; when the texts cannot all
// be whole, a part whose share holds its text keeps only what the text needs
// and the parts that are cut share the rest by their relative widths; a part
// showing a path or a note gives way before the others, down to the room of
// its lead and an ellipsis (a note's: an ellipsis), which it keeps. A text
// that is cut shows an ellipsis where it is cut (cut_status_text; a path
// loses its start, then, in a part narrower than its least, its lead). The strip
// asks nothing of the window's minimum size, so the window shrinks as freely
// as without texts.
#include <QLabel>
#include <QWidget>
#include <vector>

namespace tv::kit {

// The widths of parts with these relative widths and needs (both one a part)
// in a strip of `total` pixels with `gap` pixels between parts; the widths and
// gaps fill the strip. When the texts cannot all be whole, the parts that
// `yields` marks (a path, already cut at its start) share only the room the
// others' whole texts leave, and when the others do not fit each keeps its
// `least` (the room of its ellipsis; 0 where not given) while they share the
// rest.
std::vector<int> status_part_widths(int total, int gap, const std::vector<int>& weights,
                                    const std::vector<int>& needs, const std::vector<bool>& yields = {},
                                    const std::vector<int>& least = {});

class StatusParts : public QWidget {
public:
    StatusParts(const std::vector<int>& weights, QWidget* parent);
    const std::vector<QLabel*>& labels() const { return labels_; }
    // Part i's text as written (a cut path whole), and writing it: from
    // character `path_from` on (when not negative) the text is a path that
    // a part too narrow for it shows cut at its start; a `note` (a remark,
    // not a readout) is cut at its end. Both give way to the other parts.
    const QString& text(std::size_t i) const { return texts_[i]; }
    int path_from(std::size_t i) const { return path_from_[i]; }
    bool note(std::size_t i) const { return note_[i]; }
    void set_text(std::size_t i, const QString& text, int path_from = -1, bool note = false);
    // Places the parts for the strip's width and their texts.
    void arrange();
    // The width a part needs to show `text` whole (its frame and margins
    // included), as a part's need is reckoned.
    int need_of(const QString& text) const;
    // The strip's width for these texts whole, one a part from the first.
    int need_of(const std::vector<QString>& texts) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QLabel*> labels_;
    std::vector<int> weights_;
    std::vector<QString> texts_;
    std::vector<int> path_from_;
    std::vector<bool> note_;
    QLabel* measure_ = nullptr;  // hidden, styled as the parts: measures texts
};

}  // namespace tv::kit
