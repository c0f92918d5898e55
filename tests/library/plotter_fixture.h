#pragma once
// A window to plot into, with every piece of the plotter's and the graph
// layer's state at its start values, the drawing journal running, and views
// of the journal as the plotter's output: segments of lines (zero-length
// strokes left out, as they draw nothing), fills and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/clip.h"
#include "library/graph_frame.h"
#include "library/graph_series.h"
#include "library/plotter.h"

namespace tv::test {

namespace t = tv::testing;

struct Segment {
    float x0, y0, x1, y1;
    int colour;
    int mode;
};

inline void reset_plot_state() {
    tv::reset_plotter_state();
    tv::reset_clip_state();
    tv::reset_series_state();
    tv::reset_frame_state();
}

// The line segments of a journal, in drawing order.
inline std::vector<Segment> segments_of(const std::vector<t::DrawPrimitive>& journal) {
    std::vector<Segment> out;
    for (const t::DrawPrimitive& p : journal) {
        if (p.kind != "line") continue;
        for (std::size_t k = 2; k + 1 < p.values.size(); k += 2) {
            const Segment s{p.values[k - 2], p.values[k - 1], p.values[k], p.values[k + 1], p.colour, p.mode};
            if (s.x0 != s.x1 || s.y0 != s.y1) out.push_back(s);
        }
    }
    return out;
}

inline std::vector<t::DrawPrimitive> primitives_of(const std::vector<t::DrawPrimitive>& journal,
                                                   const std::string& kind) {
    std::vector<t::DrawPrimitive> out;
    for (const t::DrawPrimitive& p : journal)
        if (p.kind == kind) out.push_back(p);
    return out;
}

inline std::vector<std::string> texts_of(const std::vector<t::DrawPrimitive>& journal) {
    std::vector<std::string> out;
    for (const t::DrawPrimitive& p : journal)
        if (p.kind == "text") out.push_back(p.text);
    return out;
}

inline bool near(float a, float b, float tolerance = 1e-4f) { return std::fabs(a - b) <= tolerance; }

// Whether a segment joins the two points (in either direction).
inline bool joins(const Segment& s, float ax, float ay, float bx, float by, float tolerance = 1e-4f) {
    return (near(s.x0, ax, tolerance) && near(s.y0, ay, tolerance) && near(s.x1, bx, tolerance) &&
            near(s.y1, by, tolerance)) ||
           (near(s.x0, bx, tolerance) && near(s.y0, by, tolerance) && near(s.x1, ax, tolerance) &&
            near(s.y1, ay, tolerance));
}

inline bool has_segment(const std::vector<Segment>& segs, float ax, float ay, float bx, float by,
                        float tolerance = 1e-4f) {
    for (const Segment& s : segs)
        if (joins(s, ax, ay, bx, by, tolerance)) return true;
    return false;
}

class PlotWindow : public ::testing::Test {
protected:
    static constexpr int kWidth = 500, kHeight = 400;
    void SetUp() override {
        t::start();
        reset_plot_state();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, kWidth, kHeight, 0, "Plot");
        t::start_journal(0);
    }
    void TearDown() override {
        WindowClose();
        reset_plot_state();
    }
    // A screen start-up: the page of 10 by 8 units over the window.
    static void start_screen() { PLOTXY(1.0f, 0.0f, 1); }
    static std::vector<Segment> segments() { return segments_of(t::journal(0)); }
    static std::vector<t::DrawPrimitive> drawn(const std::string& kind) { return primitives_of(t::journal(0), kind); }
    static std::vector<std::string> texts() { return texts_of(t::journal(0)); }
    static void restart_journal() { t::start_journal(0); }
};

}  // namespace tv::test
