/*
 * Draws the parts that the main-window graphs have in common and prepares a shot's arrays for
 * plotting. The frame routine comes first: it moves the plotter origin and hands back the width
 * and height that the caption routines use to centre their text. Text is then placed relative to
 * that origin, with extents and clip edges read from the axes record. The shot routines draw
 * nothing; they limit counts to the arrays held or copy a curve with its shot point joined.
 */
#include "shell/plot_texts.h"

#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "library/arrays.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/interpolation.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/strings.h"
#include "storage/pick_file.h"

namespace tv::plots {

std::string trimmed(std::string_view text) {
    std::string s(text);
    s.resize(static_cast<std::size_t>(INDSTR(s, static_cast<int>(s.size()))));
    return s;
}

void draw_graph_frame(AXISREC& axes, int frame_colour, float& width, float& height) {
    axes.TICKMAX = kNumberCap;
    axes.LTICKMAX = true;
    PLOTXY(axes.XORIG, axes.YORIG, -3, axes);
    IGrCharFont(1);
    IGrCharSet("F");
    SET_COL(0);
    width = static_cast<float>(axes.NX) * axes.XLEN;
    height = static_cast<float>(axes.NY) * axes.YLEN;
    // The clip box the fill keeps to comes from the ranges set now.
    FINDASX(axes);
    FINDASY(axes);
    // A negative division length makes the width or height negative, so the corners are sorted
    // before the fill: 8 divisions of -1 give x1 = -8 and x2 = 0.
    float x1 = std::min(0.0f, width), x2 = std::max(0.0f, width);
    float y1 = std::min(0.0f, height), y2 = std::max(0.0f, height);
    float w = 0.0f;
    {
        tv::PaperFills paper;
        GNFILL(x1, y1, x2, y2, w, 15, axes);
    }
    SET_COL(frame_colour);
    GNGRID(axes);
    FINDASX(axes);
    FINDASY(axes);
}

void draw_side_captions(const AXISREC& axes, std::string_view caption, float height) {
    const std::string text = trimmed(leading_field(caption, kCaptionChars));
    const int n = static_cast<int>(text.size());
    if (axes.LLEFT) CENTSY(axes.EXTXMIN - 1.5f * kTextHeight, height / 2.0f, kTextHeight, text, 90.0f, n);
    if (axes.LRIGHT) CENTSY(axes.EXTXMAX + 2.5f * kTextHeight, height / 2.0f, kTextHeight, text, 90.0f, n);
}

void draw_distance_caption(const AXISREC& axes, float width) {
    if (!axes.LBOTTOM) return;
    const std::string text = caption_with_units(display_flags.CLDIST, plot_units);
    CENTSY(width / 2.0f, axes.EXTYMIN - 1.5f * kTextHeight, kTextHeight, text, 0.0f, static_cast<int>(text.size()));
}

std::string statistics_text(float rms, float average) {
    return trimmed("RMS Fitting error: " + IFmtWriteF(rms, 8, 2) + " msec, Average: " + IFmtWriteF(average, 8, 2) +
                   " msec");
}

void draw_statistics(const AXISREC& axes, float rms, float average) {
    // The negated test also leaves out a NaN misfit, for which every comparison is false.
    if (!display_flags.LSTATS || !(rms > 0.0f)) return;
    const std::string text = statistics_text(rms, average);
    SYMBOL(axes.XCLIP1 + 2.5f * kTextHeight, axes.YCLIP2 - 1.5f * kTextHeight, kTextHeight, text, 0.0f,
           static_cast<int>(text.size()));
}

bool join_shot_point(const float* x, const float* t, const int* layers, int n, float shot_x, bool ignore_layers,
                     JoinedCurve& curve) {
    curve.n = 0;
    if (n < 1) return true;
    try {
        curve.x.assign(x, x + n);
        curve.t.assign(t, t + n);
        if (layers != nullptr) curve.layer.assign(layers, layers + n);
        else curve.layer.assign(static_cast<std::size_t>(n), 0);
        // One spare entry behind the n points makes room for the shot point, so the insertion
        // below shifts within n + 1 entries.
        curve.x.push_back(0.0f);
        curve.t.push_back(0.0f);
        curve.layer.push_back(0);
    } catch (...) {
        return false;
    }
    curve.n = n;
    const int k = INSERT(curve.x.data(), n, shot_x);
    // With positions 10, 20, 30 and a shot at 15, k is 2; when point 2 has layer 0 the curve
    // becomes 10, 15, 20, 30 with time 0 at 15. Otherwise it keeps its n points and the spare
    // entry stays outside the count.
    if (k >= 1 && k <= n && (ignore_layers || curve.layer[static_cast<std::size_t>(k - 1)] == 0)) {
        INSRTF(curve.x.data(), k, n + 1, shot_x);
        INSRTF(curve.t.data(), k, n + 1, 0.0f);
        INSRTI(curve.layer.data(), k, n + 1, 0);
        curve.n = n + 1;
    } else if (k == n + 1 && !ignore_layers && curve.layer[static_cast<std::size_t>(n - 1)] == 0) {
        curve.x[static_cast<std::size_t>(n)] = shot_x;
        curve.t[static_cast<std::size_t>(n)] = 0.0f;
        curve.layer[static_cast<std::size_t>(n)] = 0;
        curve.n = n + 1;
    }
    return true;
}

int usable_geophones(const SHOTTIMES& shot) {
    const int cap = std::min({static_cast<int>(shot.OFFSETS.size()), static_cast<int>(shot.TRTIMES.size()),
                              static_cast<int>(shot.SYNTIMES.size()), static_cast<int>(shot.ILAYER.size()),
                              static_cast<int>(shot.LMASK.size())});
    // A negative NGEO or one empty array gives 0, so loops up to the result stay inside each of
    // the five arrays.
    return std::max(0, std::min(shot.NGEO, cap));
}

int fit_layers(const SHOTTIMES& shot) {
    return static_cast<int>(std::max(shot.FWDXBEG.size(), shot.REVXBEG.size()));
}

}  // namespace tv::plots
