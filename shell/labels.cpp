/*
 * Keeps the shared label list and draws, creates, hit-tests and deletes its entries. Labels are
 * numbered from 1 and turned into array indices in one place. Drawing first converts a label's
 * data-unit box into plot units and fits the text to it, then paints the box, text and leader, or
 * just an outline and leader for a highlight. Both kinds of label made here take their size from
 * earlier labels of the same graph. Deleting moves later labels down, so a number held elsewhere
 * may name another label afterwards.
 */
#include "shell/labels.h"

#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_series.h"
#include "library/message_box.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/strings.h"

namespace {

using Index = std::size_t;
// The number must be at least 1: 0 would wrap round to a huge index. Callers check the range
// first.
Index at(int i) { return static_cast<Index>(i - 1); }

// The not-a-number messages show once in a run: the hit test runs on every
// mouse move.
struct LabelMessages {
    bool nan_position = false;
    bool nan_plot = false;
};
LabelMessages messages;

// The sizes of a label in plot units and its text measures.
struct LabelMeasure {
    float H = 0.0f;   // box height
    float W2 = 0.0f;  // half the box width
    float x = 0.0f, y = 0.0f;  // centre relative to the graph's origin
    std::string text;  // without trailing blanks
    float C = 0.0f;    // text length in character widths
    float h = 0.0f;    // text height: the box height or the fitting height
    float T = 0.0f;    // text width
};

// Also tidies the stored label: the height loses its sign and the text is cut to LABELCHARS. The
// list can therefore change during a draw.
LabelMeasure measure(int i, AXISREC& axes) {
    LABELLIST& l = tv::label_list;
    LabelMeasure m;
    l.HILAB[at(i)] = std::fabs(l.HILAB[at(i)]);
    m.H = std::fabs(l.HILAB[at(i)] * axes.YSCALE);
    m.x = PLOFX(l.XCLAB[at(i)], axes);
    m.y = PLOFY(l.YCLAB[at(i)], axes);
    std::string& text = l.CMODL[at(i)];
    if (text.size() > LABELCHARS) text.resize(LABELCHARS);
    CHR_CHK(text, static_cast<int>(text.size()));
    const int n = INDSTR(text, static_cast<int>(text.size()));
    m.text = text.substr(0, static_cast<Index>(n));
    m.W2 = std::fabs(l.WDLAB[at(i)] * 0.5f * axes.XSCALE);
    m.C = n > 0 ? WGrTextLength(m.text) : 0.0f;
    // The height at which the text fills 0.86 of the box width, since T is 0.43 * h * C. A box 2
    // wide with C = 10 gives F = 0.4: a box 0.5 high gets text 0.4 high and 1.72 wide, while one
    // 0.3 high keeps h = 0.3. Empty text has C = 0 and takes the box height, which avoids dividing
    // by zero.
    const float F = m.C > 0.0f ? 2.0f * std::fabs(l.WDLAB[at(i)] * axes.XSCALE) / m.C : m.H;
    m.h = std::min(F, m.H);
    m.T = 0.43f * m.h * m.C;
    return m;
}

// The leader from the text to the arrow point, h its step.
void draw_leader(int i, float s, float T, float h, float y, AXISREC& axes) {
    const LABELLIST& l = tv::label_list;
    // Pen 3 moves and pen 2 draws. The line leaves a gap of half a step beside the text, runs
    // level for another half, then goes to the arrow point. With s = 2, T = 1 and h = 0.4 an arrow
    // on the right starts at 3.2 and bends at 3.4.
    if (l.XARRO[at(i)] > l.XCLAB[at(i)]) {
        PLOTXY(s + T + h / 2.0f, y, 3);
        PLOTXY(s + T + h, y, 2);
    } else {
        PLOTXY(s - h / 2.0f, y, 3);
        PLOTXY(s - h, y, 2);
    }
    PLOTXY(PLOFX(l.XARRO[at(i)], axes), PLOFY(l.YARRO[at(i)], axes), 2);
}

// A new label at graph point (gx, gy): sizes from the lowest-numbered label
// of the same graph with a size, else from the previous label or the axis
// steps. False when the list is full (the message shown).
bool add_label(int plot_kind, float gx, float gy, int kind, bool width_by_magnitude, AXISREC& axes, int& n) {
    LABELLIST& l = tv::label_list;
    if (l.NLABELS >= MAXLABELS) {
        WINMSG(kTooManyLabels);
        return false;
    }
    // The label counts from here on, before its text is set; the caller must fill CMODL straight
    // after.
    n = ++l.NLABELS;
    if (n > 1) {
        // Only a fallback: the previous label may belong to another graph, whose sizes are in
        // other units. The loop below replaces it when this graph has a sized label.
        l.WDLAB[at(n)] = l.WDLAB[at(n - 1)];
        l.HILAB[at(n)] = l.HILAB[at(n - 1)];
    } else {
        l.WDLAB[at(n)] = 0.75f * std::fabs(axes.XSTEP);
        l.HILAB[at(n)] = 0.2f * std::fabs(axes.YSTEP);
    }
    l.XCLAB[at(n)] = l.XARRO[at(n)] = gx;
    l.YCLAB[at(n)] = l.YARRO[at(n)] = gy;
    l.IWINDOW[at(n)] = plot_kind;
    l.IPARAM[at(n)] = kind;
    // Runs down to label 1 and overwrites on each match, so the last match wins. If labels 1 and 3
    // are on this graph and both have a size, label 4 ends with that of label 1.
    for (int j = n - 1; j >= 1; --j) {
        if (l.IWINDOW[at(j)] != plot_kind) continue;
        const bool wide = width_by_magnitude ? std::fabs(l.WDLAB[at(j)]) > 0.0f : l.WDLAB[at(j)] > 0.0f;
        if (std::fabs(l.HILAB[at(j)]) > 0.0f || wide) {
            l.WDLAB[at(n)] = l.WDLAB[at(j)];
            l.HILAB[at(n)] = l.HILAB[at(j)];
        }
    }
    return true;
}

}  // namespace

namespace tv {

void reset_label_messages() { messages = LabelMessages{}; }

bool label_has_arrow(const LABELLIST& l, int i) {
    // The tolerance is in data units. A coordinate that is not a number fails the comparison, so
    // such a label counts as having an arrow.
    return !(std::fabs(l.XARRO[at(i)] - l.XCLAB[at(i)]) < 0.0001f && std::fabs(l.YARRO[at(i)] - l.YCLAB[at(i)]) < 0.0001f);
}

std::string velocity_label_text(float velocity, std::string_view units) {
    std::string text = leading_field(IFmtWriteF(velocity, 7, 0), LABELCHARS);
    const bool feet = units_are_feet(units);
    const std::string_view tail = feet ? " ft/S" : " m/S";
    // F7.0 ends the number with a decimal point, and the unit takes that point's place: 2500.
    // becomes 2500 m/S.
    RPL_PAT(text, LABELCHARS, ".", 1, tail, static_cast<int>(tail.size()));
    return text;
}

}  // namespace tv

void DRAWLABELS(int plot_kind, AXISREC& axes) {
    SET_COL(display_flags.KLABL);
    for (int i = 1; i <= tv::label_list.NLABELS; ++i)
        if (tv::label_list.IWINDOW[at(i)] == plot_kind) DRAWLABEL(i, false, axes);
}

void DRAWLABEL(int i, bool highlight, AXISREC& axes) {
    LABELLIST& l = tv::label_list;
    if (i < 1 || i > l.NLABELS) return;
    const LabelMeasure m = measure(i, axes);
    const bool arrow = tv::label_has_arrow(l, i);
    if (highlight) {
        SET_COL(7);
        XOR_ON();
        // The highlight moves the plotter origin to the graph itself, while normal drawing relies
        // on the caller for that. ISYMB is changed only for the box and put back, as the axes
        // record belongs to the caller.
        PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
        const int code = axes.ISYMB;
        axes.ISYMB = 1;
        BOX(m.x, m.y, m.W2, m.H / 2.0f, false, axes);
        axes.ISYMB = code;
        XOR_OFF();
        if (arrow) {
            XOR_ON();
            draw_leader(i, m.x - m.W2, m.T, m.H, m.y, axes);
            XOR_OFF();
        }
        return;
    }
    if (m.H > 0.0f && m.W2 > 0.0f && !m.text.empty()) {
        // The fill uses its own colour, so the current one is saved and restored for the text, the
        // leader and the labels that follow.
        int colour = 0;
        GET_COL(colour);
        XOR_OFF();
        FILL_TRAP(m.x - m.W2, m.y - m.H / 2.0f, m.x + m.W2, m.y + m.H / 2.0f, 2.0f * m.W2, 15);
        SET_COL(colour);
    }
    // Without an arrow the text is centred. With one it moves to the box side facing the arrow:
    // for x = 5, W2 = 1 and T = 1.2 it starts at 4 for an arrow on the left, 4.8 for one on the
    // right and 4.4 for none.
    float s = m.x - m.T / 2.0f;
    if (arrow) s = l.XCLAB[at(i)] > l.XARRO[at(i)] ? m.x - m.W2 : m.x + m.W2 - m.T;
    SYMBOL(s + 0.1f * m.h, m.y - m.h / 2.0f, m.h, m.text, 0.0f, static_cast<int>(m.text.size()));
    if (arrow) draw_leader(i, s, m.T, m.h, m.y, axes);
}

void MANVLABEL(int plot_kind, float velocity, int wx, int wy, AXISREC& axes, std::string_view units) {
    // Window units run from 0 to 10000 with y downwards, the page is 10 by 8 with y upwards.
    // Window point (2500, 2500) is page point (2.5, 6).
    const float gx = XOFPL(static_cast<float>(wx) * 10.0f / 10000.0f, axes);
    const float gy = YOFPL(static_cast<float>(10000 - wy) * 8.0f / 10000.0f, axes);
    int n = 0;
    if (!add_label(plot_kind, gx, gy, 1, false, axes, n)) return;
    tv::label_list.CMODL[at(n)] = tv::velocity_label_text(velocity, units);
}

void MANDLABL(int plot_kind, int /*wx*/, int wy, float value, AXISREC& axes) {
    const float gy = YOFPL(static_cast<float>(10000 - wy) * 8.0f / 10000.0f, axes);
    int n = 0;
    // Here a negative width also counts as a size, unlike for velocity labels.
    if (!add_label(plot_kind, value, gy, 2, true, axes, n)) return;
    tv::label_list.CMODL[at(n)] = IFmtWriteF(value, 5, 1);
}

void TESTLABEL(int& label, float& distance, int wx, int wy, AXISREC& axes, AXISREC& axes_copy, int& arrow_grabbed,
               int& part, int plot_kind) {
    const LABELLIST& l = tv::label_list;
    // Leaves all the results as the caller set them. The caller has to start label at 0 and
    // distance at the catch radius.
    if (l.NLABELS == 0 || !display_flags.LVLabels) return;
    const float px = static_cast<float>(wx) * 10.0f / 10000.0f;
    const float py = static_cast<float>(10000 - wy) * 8.0f / 10000.0f;
    const float ox = axes.XORIG, oy = axes.YORIG;
    auto page_x = [&](float g) { return ox + PLOFX(g, axes); };
    auto page_y = [&](float g) { return oy + PLOFY(g, axes); };
    auto dist = [&](float X, float Y) {
        // The small term keeps the distance above zero, at about 0.00001 on an exact hit.
        return std::sqrt((X - px) * (X - px) + 1.0e-10f + (Y - py) * (Y - py));
    };
    const float corner_sign = axes.YSTEP < 0.0f ? -1.0f : 1.0f;
    for (int j = 1; j <= l.NLABELS; ++j) {
        if (l.IWINDOW[at(j)] != plot_kind) continue;
        const float xc = l.XCLAB[at(j)], yc = l.YCLAB[at(j)];
        const float wd = l.WDLAB[at(j)], hi = l.HILAB[at(j)];
        if (std::isnan(xc) || std::isnan(yc)) {
            if (!messages.nan_position) WINMSG(kNanInTestLabel1);
            messages.nan_position = true;
            continue;
        }
        // The position can be a number and still become none through the axes' scaling, hence a
        // second check with its own message.
        if (std::isnan(page_x(xc)) || std::isnan(page_y(yc))) {
            if (!messages.nan_plot) WINMSG(kNanInTestLabel2);
            messages.nan_plot = true;
            continue;
        }
        auto select = [&](float d, int p, int grab) {
            distance = d;
            label = j;
            axes_copy = axes;
            part = p;
            arrow_grabbed = grab;
        };
        const float d = dist(page_x(xc), page_y(yc));
        // While nothing is hit, a pointer inside the box selects the label however far its centre
        // is. The smaller distance is kept, so with a radius of 0.1 and a centre 0.5 away an edge
        // or corner must still be within 0.1 to take over. Once a label is hit, another body needs
        // a nearer centre.
        if (label == 0) {
            const float xa = page_x(xc - wd / 2.0f), xb = page_x(xc + wd / 2.0f);
            const float ya = page_y(yc - hi / 2.0f), yb = page_y(yc + hi / 2.0f);
            if (px > std::min(xa, xb) && px < std::max(xa, xb) && py > std::min(ya, yb) && py < std::max(ya, yb))
                select(std::min(distance, d), 0, 0);
        } else if (d < distance) {
            select(d, 0, 0);
        }
        const float ex[4] = {xc - 0.5f * wd, xc + 0.5f * wd, xc, xc};
        const float ey[4] = {yc, yc, yc - 0.5f * hi, yc + 0.5f * hi};
        for (int e = 0; e < 4; ++e) {
            const float de = dist(page_x(ex[e]), page_y(ey[e]));
            if (de < distance) select(de, e < 2 ? 2 : -2, 0);
        }
        const float cx[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
        const float cy[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
        // The sign is the product of the two offsets' signs, so it names the diagonal a corner
        // lies on. A negative YSTEP turns the graph over, and corner_sign flips the result to
        // match.
        const float sign[4] = {1.0f, -1.0f, -1.0f, 1.0f};
        for (int c = 0; c < 4; ++c) {
            const float dc = dist(page_x(xc + cx[c] * wd), page_y(yc + cy[c] * hi));
            if (dc < distance) select(dc, static_cast<int>(sign[c] * corner_sign), 0);
        }
        if (tv::label_has_arrow(l, j)) {
            const float da = dist(page_x(l.XARRO[at(j)]), page_y(l.YARRO[at(j)]));
            // Tested last and with a strict comparison, so on a tie the box part keeps the hit.
            if (da < distance) select(da, 0, -1);
        }
    }
}

void DELETELABEL(int& label) {
    LABELLIST& l = tv::label_list;
    if (label < 1 || label > l.NLABELS) return;
    // All nine arrays must shift together, or labels would mix their fields. Deleting 2 of 4 moves
    // 3 to 2 and 4 to 3, clears entry 4 and leaves a count of 3.
    for (int j = label; j < l.NLABELS; ++j) {
        l.CMODL[at(j)] = l.CMODL[at(j + 1)];
        l.XCLAB[at(j)] = l.XCLAB[at(j + 1)];
        l.YCLAB[at(j)] = l.YCLAB[at(j + 1)];
        l.WDLAB[at(j)] = l.WDLAB[at(j + 1)];
        l.HILAB[at(j)] = l.HILAB[at(j + 1)];
        l.XARRO[at(j)] = l.XARRO[at(j + 1)];
        l.YARRO[at(j)] = l.YARRO[at(j + 1)];
        l.IWINDOW[at(j)] = l.IWINDOW[at(j + 1)];
        l.IPARAM[at(j)] = l.IPARAM[at(j + 1)];
    }
    const Index last = at(l.NLABELS);
    if (label < l.NLABELS) {
        l.CMODL[last].clear();
        l.XCLAB[last] = l.YCLAB[last] = l.WDLAB[last] = l.HILAB[last] = l.XARRO[last] = l.YARRO[last] = 0.0f;
        l.IWINDOW[last] = l.IPARAM[last] = 0;
    }
    --l.NLABELS;
    label = 0;
}

void CLEARLABELS(int plot_kind) {
    // Runs downwards because a deletion moves only later labels, which have been dealt with
    // already. The copy k is needed since DELETELABEL sets its argument to 0, which would end the
    // loop.
    for (int j = tv::label_list.NLABELS; j >= 1; --j) {
        if (tv::label_list.IWINDOW[at(j)] != plot_kind) continue;
        int k = j;
        DELETELABEL(k);
    }
}

void SCALELABELSIZE(std::array<float, MAXLABELS>& sizes, float factor) {
    // Applies to the labels of every graph, not just one.
    for (int i = 0; i < tv::label_list.NLABELS && i < MAXLABELS; ++i) sizes[static_cast<Index>(i)] *= factor;
}

void INCLABELSIZE(std::array<float, MAXLABELS>& sizes, float increment) {
    for (int i = 0; i < tv::label_list.NLABELS && i < MAXLABELS; ++i) sizes[static_cast<Index>(i)] += increment;
}
