// The pen-plotter layer over the kit's graphics, with its batching of pen
// moves.
//
// Batching: pen-down moves are collected into a polyline that reaches the
// kit as one IGrPolyLineTo, with a pending move (IGrMoveTo) before it. The
// kit calls the hand-over before any of its graphics, window, hardcopy or
// message calls acts (IGrDeferredDrawing), so the kit's own state (colour,
// mode, current point, current surface) is exactly what the collected lines
// were meant for: nothing else can have reached the kit since the first of
// them was collected. The layer also remembers the kit's colour and current
// point while only the layer itself has called the kit, which saves the
// colour call of every draw and the zero-length stroke back to the last pen
// point in exclusive-or mode; any other caller's kit call makes both unknown
// again, and the layer then makes the calls in full.
//
// The result on the surface is that of the calls one by one: IGrPolyLineTo
// draws as its points drawn with IGrLineTo would, a stroke of zero length
// draws nothing and leaves the dash pattern where it is, consecutive moves
// leave the kit where the last one puts it, and selecting the colour the kit
// already has changes nothing.
#include "library/plotter.h"

#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "library/axis.h"

namespace tv {

PlotterState plotter;

namespace {

constexpr int kBatchPoints = 4096;

struct Batch {
    float x[kBatchPoints];
    float y[kBatchPoints];
    int n = 0;
    bool move_pending = false;
    float move_x = 0.0f, move_y = 0.0f;
    // What the layer knows of the kit: its colour (-1 unknown) and its
    // current point, counting what is held back.
    int kit_colour = -1;
    bool kit_point_known = false;
    float kit_x = 0.0f, kit_y = 0.0f;
    // Depth of the layer's own kit calls: the kit's calls of the hand-over
    // during them say nothing about other callers.
    int own_calls = 0;
    bool registered = false;
} batch;

void hand_over();

// Called by the kit before any of its calls acts.
void on_kit_call() {
    hand_over();
    if (batch.own_calls == 0) {
        batch.kit_colour = -1;
        batch.kit_point_known = false;
    }
}

void ensure_registered() {
    if (batch.registered) return;
    batch.registered = true;
    IGrDeferredDrawing(&on_kit_call);
}

// Brackets the layer's own kit calls (the hand-over runs first, through
// the kit, when any of them is made).
struct OwnCalls {
    OwnCalls() {
        ensure_registered();
        ++batch.own_calls;
    }
    ~OwnCalls() { --batch.own_calls; }
    OwnCalls(const OwnCalls&) = delete;
    OwnCalls& operator=(const OwnCalls&) = delete;
};

void hand_over() {
    if (!batch.move_pending && batch.n == 0) return;
    // Taken off the batch before the kit is called: the kit calls the
    // hand-over again on entry, which must then find nothing.
    const bool move = batch.move_pending;
    const int n = batch.n;
    batch.move_pending = false;
    batch.n = 0;
    // The layer's own calls, also when one of them fails (out of memory)
    // and the exception passes through.
    OwnCalls own;
    if (move) IGrMoveTo(batch.move_x, batch.move_y);
    if (n > 0) IGrPolyLineTo(batch.x, batch.y, n);
}

void select_colour(int c) {
    if (batch.kit_colour == c) return;
    OwnCalls own;
    IGrColourN(c);
    batch.kit_colour = c;
}

void line_to(float x, float y) {
    if (batch.n == kBatchPoints) hand_over();
    batch.x[batch.n] = x;
    batch.y[batch.n] = y;
    ++batch.n;
    batch.kit_point_known = true;
    batch.kit_x = x;
    batch.kit_y = y;
}

void move_to(float x, float y) {
    ensure_registered();
    if (batch.n > 0) hand_over();
    batch.move_pending = true;
    batch.move_x = x;
    batch.move_y = y;
    batch.kit_point_known = true;
    batch.kit_x = x;
    batch.kit_y = y;
}

void set_mode(bool exclusive_or) {
    OwnCalls own;
    IGrPlotMode(exclusive_or ? "E" : "N");
}

void start_up(float x, float y) {
    PlotterState& s = plotter;
    s.erase = false;
    s.xor_on = false;
    OwnCalls own;
    if (y > 0) {
        IGrInit("HP");
        IGrHardCopy(" ");
    }
    if (x > 0) {
        if (s.palette_pending) {
            for (const PaletteEntry& e : kPlotterPalette) IGrPaletteHLS(e.number, e.hue, e.lightness, e.saturation);
            s.palette_pending = false;
        }
        WindowClear(0xFFFFFF);
    }
    IGrUnits(0, 0, 10, 8);
    WGrTextFont(102, 1, 0.012f, 0.032f, "", 2);
    // A printed page is a surface of its own, with its own current point.
    if (y > 0) batch.kit_point_known = false;
    s.sx = s.sy = 1.0f;
    s.x0 = s.y0 = 0.0f;
}

// The kit point of a plot point.
float kit_x(float x) { return (x + plotter.x0) * plotter.sx; }
float kit_y(float y) { return (y + plotter.y0) * plotter.sy; }

}  // namespace

void reset_plotter_state() {
    plotter = PlotterState();
    batch.n = 0;
    batch.move_pending = false;
    batch.kit_colour = -1;
    batch.kit_point_known = false;
    batch.own_calls = 0;
}

}  // namespace tv

using tv::plotter;

void PLOTXY(float x, float y, int pen, float& origin_x, float& origin_y) {
    tv::PlotterState& s = plotter;
    if (pen == 1 || pen == 16) {
        tv::start_up(x, y);
        return;
    }
    if (pen < 0) {
        s.x0 = x;
        s.y0 = y;
        origin_x = x;
        origin_y = y;
        x = 0.0f;
        y = 0.0f;
        pen = -pen;
    }
    if (pen != 2 && pen != 3) return;
    const float px = tv::kit_x(x), py = tv::kit_y(y);
    s.where_x = x + s.x0;
    s.where_y = y + s.y0;
    if (pen == 3) {
        tv::move_to(px, py);
    } else {
        tv::ensure_registered();
        tv::select_colour(s.erase ? 15 : s.colour);
        if (s.xor_on && !s.erase) {
            const tv::Batch& b = tv::batch;
            if (!(b.kit_point_known && b.kit_x == s.pen_x && b.kit_y == s.pen_y)) tv::line_to(s.pen_x, s.pen_y);
        }
        tv::line_to(px, py);
    }
    s.pen_x = px;
    s.pen_y = py;
}

void PLOTXY(float x, float y, int pen, AXISREC& axes) { PLOTXY(x, y, pen, axes.XORIG, axes.YORIG); }

void PLOTXY(float x, float y, int pen) {
    float ox = 0.0f, oy = 0.0f;
    PLOTXY(x, y, pen, ox, oy);
}

void SET_COL(int n) {
    if (n < 0 || n > 15) return;
    plotter.colour = n;
    tv::OwnCalls own;
    IGrColourN(n);
    tv::batch.kit_colour = n;
}

void GET_COL(int& n) { n = plotter.colour; }

void SET_FAC(float fx, float fy) {
    plotter.sx = fx;
    plotter.sy = fy;
}

void XOR_ON() {
    plotter.xor_on = true;
    tv::select_colour(plotter.colour);
    tv::set_mode(true);
}

void XOR_OFF() {
    plotter.xor_on = false;
    tv::select_colour(plotter.erase ? 15 : plotter.colour);
    tv::set_mode(false);
}

void XOR_SAVE() { plotter.saved_xor = plotter.xor_on; }

void XOR_RESTORE() {
    plotter.xor_on = plotter.saved_xor;
    tv::set_mode(plotter.xor_on);
}

void ERASE_ON() {
    plotter.erase = true;
    tv::select_colour(15);
    tv::set_mode(false);
}

void ERASE_OFF() {
    plotter.erase = false;
    tv::select_colour(plotter.colour);
    tv::set_mode(plotter.xor_on);
}

void FILL_TRAP(float x1, float y1, float x2, float y2, float w, int c) {
    tv::OwnCalls own;
    IGrColourN(c);
    tv::batch.kit_colour = c >= 0 && c <= 255 ? c : -1;
    const float X1 = tv::kit_x(x1), X2 = tv::kit_x(x2), Y1 = tv::kit_y(y1), Y2 = tv::kit_y(y2);
    IGrFillPattern(4, 1, 1);
    IGrTrapezium(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2), std::fabs(w * plotter.sx), 2);
}

void ERASE_TRAP(float x1, float y1, float x2, float y2, float w) {
    tv::select_colour(15);
    tv::OwnCalls own;
    IGrTrapezium(x1 + plotter.x0, y1 + plotter.y0, x2 + plotter.x0, y2 + plotter.y0, w, 2);
}

tv::PaperFills::PaperFills() {
    OwnCalls own;
    IGrPaperFill(true);
}

tv::PaperFills::~PaperFills() {
    OwnCalls own;
    IGrPaperFill(false);
}

void FILL_TRI(float x1, float y1, float x2, float y2, float x3, float y3, int c) {
    tv::OwnCalls own;
    IGrColourN(c);
    tv::batch.kit_colour = c >= 0 && c <= 255 ? c : -1;
    IGrTriangle(tv::kit_x(x1), tv::kit_y(y1), tv::kit_x(x2), tv::kit_y(y2), tv::kit_x(x3), tv::kit_y(y3));
}

void FILL_POLY(float* x, float* y, int n, int c) {
    tv::OwnCalls own;
    IGrColourN(c);
    tv::batch.kit_colour = c >= 0 && c <= 255 ? c : -1;
    for (int i = 0; i < n; ++i) {
        x[i] = tv::kit_x(x[i]);
        y[i] = tv::kit_y(y[i]);
    }
    IGrPolygonComplex(x, y, n);
}

void SET_SCL(float fx, float fy) {
    if (fx > 0 && fy > 0) {
        plotter.fx = fx;
        plotter.fy = fy;
        plotter.scale_on = true;
    } else {
        plotter.scale_on = false;
    }
}

void SET_BOX(float b) { plotter.box = b; }
float GET_BOX() { return plotter.box; }
bool L_XOR() { return plotter.xor_on; }
bool L_ERASE() { return plotter.erase; }

void IPIXXY(float x, float y, int& px, int& py) {
    tv::OwnCalls own;
    if (plotter.scale_on) {
        x *= plotter.fx;
        y *= plotter.fy;
    }
    IGrUnitsToPixels(tv::kit_x(x), tv::kit_y(y), px, py);
}

void IPIXXY2(float x, float y, int& px, int& py) {
    tv::OwnCalls own;
    IGrUnitsToPixels(x * plotter.sx + plotter.x0, y * plotter.sy + plotter.y0, px, py);
}

void XYIPIX(float& x, float& y, int px, int py) {
    float u = 0.0f, v = 0.0f;
    {
        tv::OwnCalls own;
        IGrUnitsFromPixels(px, py, u, v);
    }
    x = u / plotter.sx - plotter.x0;
    y = v / plotter.sy - plotter.y0;
    if (plotter.scale_on) {
        x /= plotter.fx;
        y /= plotter.fy;
    }
}

void WHERE(float& x, float& y, float& f) {
    x = plotter.where_x - plotter.x0;
    y = plotter.where_y - plotter.y0;
    f = 1.0f;
}

void FILSCR(int px1, int py1, int px2, int py2, int c, bool xor_mode) {
    tv::set_mode(xor_mode);
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    XYIPIX(xa, ya, px1, py2);
    XYIPIX(xb, yb, px2, py1);
    {
        tv::OwnCalls own;
        IGrFillPattern(4, 1, 1);
    }
    FILL_TRAP(xa, ya, xb, yb, std::fabs(xb - xa), c);
    tv::set_mode(false);
}

float PENWTH() { return 0.0f; }
bool LRASTR() { return false; }
bool LINTERACTER() { return false; }
