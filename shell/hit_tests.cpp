/*
 * Finds what lies nearest the mouse in the main window's plots and writes either that item or the
 * graph values under the cursor to the status bar. Each search turns the mouse position into plot
 * units relative to the axes' origin, maps the candidates to the same units and keeps the nearest
 * one within a limit. Candidates are numbered from 1, so 0 can mean no hit, and at() turns those
 * numbers into vector indices. The SHOWPOINT functions take the numbers found by a search and
 * describe the item in a message box, after checking them against the data again.
 */
#include "shell/hit_tests.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "grm/two_point_line.h"
#include "kit/kit.h"
#include "library/display_flags.h"
#include "library/message_box.h"
#include "library/plot_text.h"
#include "library/plotter.h"
#include "library/shot_file_paths.h"
#include "library/strings.h"
#include "model/layer_model.h"
#include "shell/plot_texts.h"
#include "storage/pick_file.h"
#include "storage/project_file.h"

namespace {

using Index = std::size_t;
// Turns a number counted from 1 into a vector index. For 0 the subtraction gives -1, which becomes
// the largest Index value, so callers must rule out 0 or compare the result with a size first.
Index at(int i) { return static_cast<Index>(i - 1); }

// Field width for the travel-time and velocity readouts; the model readouts use the narrower
// kModelField.
constexpr int kTravelTimeField = 30;
constexpr std::string_view kShotFileLead = " File: ";
constexpr int kModelField = 20;

// Window units to plot units: the width of 10000 becomes 10, so mx 5000 gives 5.0. Multiplying as
// float avoids the integer division that would drop the fraction.
float page_x(int mx) { return static_cast<float>(mx) * 10.0f / 10000.0f; }
// The height of 10000 becomes 8, and the axis is turned over because the mouse counts down from
// the top while the plot counts up: my 2500 gives 7500 * 8 / 10000 = 6.0.
float page_y(int my) { return static_cast<float>(10000 - my) * 8.0f / 10000.0f; }

// Straight-line distance in plot units. The tiny term keeps the root's argument above zero, so two
// coincident points give about 1e-15 instead of 0; at ordinary distances it is lost in rounding.
float distance(float ax, float ay, float bx, float by) {
    return std::sqrt((ax - bx) * (ax - bx) + 1.0e-30f + (ay - by) * (ay - by));
}

void status(int part, const std::string& text, int width) { WindowOutStatusBar(part, tv::leading_field(text, width)); }

std::string i5(long long v) { return IFmtWriteI(v, 5); }

// The no-hit readout of the travel-time tests: the graph values under the
// cursor and, with counts, the shots and receivers of the spread.
void common_readout(int mx, int my, const AXISREC& axes, const char* value_name, const PICKFILE* counts) {
    // XOFPL and YOFPL below get the whole page position, with the axes' origin still in it. The
    // searches subtract the origin first, because they compare with the results of PLOFX and
    // PLOFY. The two forms must not be mixed.
    WCursorShape(tv::kCursorNormal);
    status(5, "", kTravelTimeField);
    status(3, "Dist: " + IFmtWriteF(XOFPL(page_x(mx), axes), 8, 2), kTravelTimeField);
    status(4, std::string(value_name) + IFmtWriteF(YOFPL(page_y(my), axes), 8, 2), kTravelTimeField);
    if (counts != nullptr) tv::show_spread_counts(*counts);
}

const char* yes_no(bool v) { return v ? "YES" : "NO"; }

// A flag vector shorter than the data counts as false beyond its end, so the message box needs no
// size check of its own.
bool flag(const std::vector<Logical>& flags, Index i) { return i < flags.size() && flags[i]; }

}  // namespace

void tv::show_spread_counts(const PICKFILE& pf) {
    status(1, i5(pf.NSHOTS) + " Shots", kTravelTimeField);
    status(2, i5(pf.NGEOPOS) + " Receivers", kTravelTimeField);
}

// The search starts with the tolerance as its best distance, so only a nearer point can set shot
// and geophone. Without a hit the tolerance itself is returned in dist, and both numbers stay 0.
void TESTPOINTTT(int mx, int my, float& dist, const PICKFILE& pf, AXISREC& axes, int& shot, int& geophone) {
    const float px = page_x(mx) - axes.XORIG, py = page_y(my) - axes.YORIG;
    shot = 0;
    geophone = 0;
    float best = tv::kHitTolerance;
    tv::nearest_curve_point(pf, axes, px, py, 1, pf.NSHOTS, best, shot, geophone, tv::plots::usable_geophones);
    dist = best;
    if (shot == 0) {
        common_readout(mx, my, axes, "Time: ", &pf);
        return;
    }
    const SHOTTIMES& sh = pf.SHOTS[at(shot)];
    WCursorShape(tv::kCursorPoint);
    status(1, "Shot: " + i5(shot) + " ID: " + i5(sh.SHOTNO), kTravelTimeField);
    status(2, "Gphone: " + i5(geophone) + " Layr: " + IFmtWriteI(sh.ILAYER[at(geophone)], 2), kTravelTimeField);
    status(3, "Dist: " + IFmtWriteF(sh.OFFSETS[at(geophone)], 7, 1), kTravelTimeField);
    status(4, "Time: " + IFmtWriteF(sh.TRTIMES[at(geophone)], 7, 1), kTravelTimeField);
    // The whole path on one line (a name relative to the project in the
    // project's folder); a part too narrow for it cuts its start.
    WindowOutStatusBarPath(5, kShotFileLead, tv::stored_file_path(sh.SRFILE, tv::last_project_folder()));
}

// Searches nothing: dist is set to the tolerance, the same value the point test returns without a
// hit, and the readout shows the velocity under the cursor.
void SHOWCURSORVEL(int mx, int my, float& dist, const PICKFILE& pf, AXISREC& tvaxes) {
    dist = tv::kHitTolerance;
    common_readout(mx, my, tvaxes, "Vel: ", &pf);
}

// Tries both ends of both segments of every fitted layer of every shot. Without a hit, segment and
// end keep the caller's values, so they mean something only when shot and layer are above 0.
void TESTPOINTSI(const PICKFILE& pf, int mx, int my, AXISREC& ttaxes, int& shot, int& layer, int& segment, int& end) {
    // The velocity line receives these axes whether or not a segment is found; its end points
    // change only on a hit.
    tv::two_point_line.DRAWAXES = ttaxes;
    PLOTXY(ttaxes.XORIG, ttaxes.YORIG, -3, ttaxes);
    const float px = page_x(mx) - ttaxes.XORIG, py = page_y(my) - ttaxes.YORIG;
    shot = 0;
    layer = 0;
    float best = tv::kHitTolerance;
    float hit_x = 0.0f, hit_t = 0.0f;
    // NSHOTS may be larger than the vector, so the smaller count bounds the loop.
    const int nshots = std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    for (int s = 1; s <= nshots; ++s) {
        const SHOTTIMES& sh = pf.SHOTS[at(s)];
        for (int j = 1; j <= tv::plots::fit_layers(sh); ++j) {
            const Index k = at(j);
            for (int seg = 0; seg < 2; ++seg) {
                // Pass 0 takes the FWD arrays and pass 1 the REV arrays. The same index k must be
                // used in all four, since they hold the start and end of one segment.
                const std::vector<float>& xb = seg == 0 ? sh.FWDXBEG : sh.REVXBEG;
                const std::vector<float>& tb = seg == 0 ? sh.FWDTBEG : sh.REVTBEG;
                const std::vector<float>& xe = seg == 0 ? sh.FWDXEND : sh.REVXEND;
                const std::vector<float>& te = seg == 0 ? sh.FWDTEND : sh.REVTEND;
                // The fit arrays are sized separately. A layer missing from any of the four is
                // skipped, because half a segment could not be loaded into the line.
                if (k >= xb.size() || k >= tb.size() || k >= xe.size() || k >= te.size()) continue;
                const float ex[2] = {xb[k], xe[k]};
                const float et[2] = {tb[k], te[k]};
                for (int e = 0; e < 2; ++e) {
                    const float d = distance(PLOFX(ex[e], ttaxes), PLOFY(et[e], ttaxes), px, py);
                    // Written as a negation so that a distance that is not a number is rejected
                    // too; a plain test for d >= best would let it through. On a tie the earlier
                    // candidate stays.
                    if (!(d < best)) continue;
                    best = d;
                    shot = s;
                    layer = j;
                    end = e + 1;
                    // The pass number becomes the caller's code: pass 0 gives -1, pass 1 gives 0.
                    // The end counts from 1, so e = 1 is returned as end 2.
                    segment = seg == 0 ? -1 : 0;
                    hit_x = ex[e];
                    hit_t = et[e];
                    // Both ends are loaded although the mouse is near only one, because the line
                    // needs the whole segment. Each nearer candidate overwrites the last, so the
                    // nearest one remains when the loops finish.
                    tv::two_point_line.X1 = ex[0];
                    tv::two_point_line.Y1 = et[0];
                    tv::two_point_line.X2 = ex[1];
                    tv::two_point_line.Y2 = et[1];
                }
            }
        }
    }
    if (shot > 0 && layer > 0) {
        WCursorShape(tv::kCursorSegmentEnd);
        status(1, "Shot: " + i5(shot), kTravelTimeField);
        status(2, "Layer: " + IFmtWriteI(layer, 2), kTravelTimeField);
        status(3, "Dist: " + IFmtWriteF(hit_x, 7, 1), kTravelTimeField);
        status(4, "Time: " + IFmtWriteF(hit_t, 7, 1), kTravelTimeField);
        status(5, " ", kTravelTimeField);
        return;
    }
    common_readout(mx, my, ttaxes, "Time: ", nullptr);
}

// Bodies share one vertex list, in which IV1 and IV2 give the numbers of a body's first and last
// vertex. The returned vertex counts through the whole list. Without a hit, offset keeps the
// caller's value.
void TESTPOINTPG(int mx, int my, const LAYERMODEL& model, AXISREC& bdaxes, int& body, int& vertex, int& offset) {
    const float px = page_x(mx) - bdaxes.XORIG, py = page_y(my) - bdaxes.YORIG;
    body = 0;
    vertex = 0;
    // The body count is held to the shorter of IV1 and IV2, and below the vertex count to the
    // shorter of XVRT and ZVRT, so that inconsistent model arrays cannot lead to a read past an
    // end.
    const int nbod = std::min({model.NBOD, static_cast<int>(model.IV1.size()), static_cast<int>(model.IV2.size())});
    const int nv = static_cast<int>(std::min(model.XVRT.size(), model.ZVRT.size()));
    if (nbod > 0) {
        float best = tv::kHitTolerance;
        for (int b = 1; b <= nbod; ++b) {
            const int first = model.IV1[at(b)], last = std::min(model.IV2[at(b)], nv);
            for (int v = std::max(first, 1); v <= last; ++v) {
                const float d = distance(PLOFX(model.XVRT[at(v)], bdaxes), PLOFY(model.ZVRT[at(v)], bdaxes), px, py);
                if (d < best) {
                    best = d;
                    body = b;
                    vertex = v;
                    // Subtracting this from the list number gives the number within the body: with
                    // first = 9, offset is 8, and vertex 12 is shown as 4.
                    offset = first - 1;
                }
            }
        }
    }
    if (body > 0) {
        WCursorShape(tv::kCursorPoint);
        status(1, " Layer: " + i5(body), kModelField);
        status(2, " Vrtx: " + i5(vertex - offset), kModelField);
        status(3, " Dist: " + IFmtWriteF(model.XVRT[at(vertex)], 7, 1), kModelField);
        status(4, " Elev: " + IFmtWriteF(model.ZVRT[at(vertex)], 7, 1), kModelField);
        status(5, "", kModelField);
        return;
    }
    WCursorShape(tv::kCursorNormal);
    const std::string layers = i5(model.NBOD) + " Layers";
    status(1, layers, kModelField);
    if (nbod > 0) status(2, i5(model.IV2[at(nbod)] - model.IV1[at(nbod)] + 1) + " Vertices", kModelField);
    else status(2, layers, kModelField);
    status(5, "", kModelField);
    status(3, " Dist: " + IFmtWriteF(XOFPL(page_x(mx), bdaxes), 7, 1), kModelField);
    status(4, " Elev: " + IFmtWriteF(YOFPL(page_y(my), bdaxes), 7, 1), kModelField);
}

// Here dist is input as well as output: the caller sets the greatest distance that counts, and
// each fault accepted lowers it. Only the horizontal distance is measured, so the height of the
// mouse matters only for being inside the box.
void TESTINBOX(int mx, int my, const LAYERMODEL& model, AXISREC& axes, float& dist, int& fault, int pending) {
    fault = 0;
    if (model.NFAULTS > 0) {
        const float px = page_x(mx) - axes.XORIG, py = page_y(my) - axes.YORIG;
        // The clip limits are compared with positions relative to the origin, like px and py.
        // Outside the box the loop below does not run and fault stays 0.
        const bool in_box = px >= axes.XCLIP1 && px <= axes.XCLIP2 && py >= axes.YCLIP1 && py <= axes.YCLIP2;
        // The range of the axis in graph values. XSTEP may be negative, so the ends are sorted:
        // XSTART 100 with 5 steps of -20 ends at 0, giving lo 0 and hi 100. Faults outside it are
        // not candidates.
        const float xa = axes.XSTART, xb = axes.XSTART + static_cast<float>(axes.NX) * axes.XSTEP;
        const float lo = std::min(xa, xb), hi = std::max(xa, xb);
        const int nf = std::min(model.NFAULTS, static_cast<int>(model.FAULTPOS.size()));
        for (int f = 1; f <= nf && in_box; ++f) {
            const float x = model.FAULTPOS[at(f)];
            if (!(x >= lo && x <= hi)) continue;
            const float d = std::fabs(PLOFX(x, axes) - px);
            // Equality counts, unlike in the point searches: a fault exactly at the limit is hit,
            // and of two at the same distance the later one is returned.
            if (d <= dist) {
                fault = f;
                dist = d;
            }
        }
    }
    if (fault > 0) WCursorShape(tv::kCursorFault);
    else if (pending <= 0) WCursorShape(tv::kCursorNormal);
}

void SHOWPOINTTT(PICKFILE& pf, int shot, int geophone) {
    if (shot < 1 || shot > pf.NSHOTS || shot > static_cast<int>(pf.SHOTS.size())) return;
    SHOTTIMES& sh = pf.SHOTS[at(shot)];
    // The bound is usable_geophones, the same function the point search is given, so a geophone
    // found by TESTPOINTTT passes unless the data changed in between.
    if (geophone < 1 || geophone > tv::plots::usable_geophones(sh)) return;
    CHR_CHK(sh.SRFILE, static_cast<int>(sh.SRFILE.size()));
    const std::string file = tv::plots::trimmed(sh.SRFILE);
    const char* crlf = "\r\n";
    std::string text = "Shot: " + IFmtWriteI(shot, 7) + " Geophone: " + IFmtWriteI(geophone, 7) +
                       " Position: " + IFmtWriteF(sh.OFFSETS[at(geophone)], 9, 1) + " TravelTime: " +
                       IFmtWriteF(sh.TRTIMES[at(geophone)], 9, 1) + " Masked: " + yes_no(sh.LSHOTMASK) +
                       " Layer: " + IFmtWriteI(sh.ILAYER[at(geophone)], 3) + " " + crlf + crlf + "Shot ID: " +
                       IFmtWriteI(sh.SHOTNO, 7) + " Shot File: " + (file.empty() ? "(no shot file)" : file) + " " +
                       crlf + crlf + "Shot Position: " + IFmtWriteF(sh.SHOTX, 7, 1) + " Shot Depth: " +
                       IFmtWriteF(sh.SHOTDEPTH, 7, 1) + " Uphole Time: " + IFmtWriteF(sh.UPHOLE, 7, 1);
    // The cut takes the end of the text. A very long file name therefore costs the shot position,
    // depth and uphole time after it, while the point's own values at the start remain.
    if (text.size() > 512) text.resize(512);
    WINMSG(text);
    WCursorShape(tv::kCursorNormal);
}

// Takes the three numbers as TESTPOINTPG returns them; vertex 0, its no-hit value, returns at once
// without a box. The offset serves only to show the vertex number within its body, while the
// arrays are read with the full number.
void SHOWPOINTPG(const LAYERMODEL& model, int body, int vertex, int offset) {
    if (vertex <= 0 || body > model.NBOD || body < 1) return;
    // The model may hold fewer values than its counts promise, so each array read directly below
    // is checked first. The flag vectors are left to flag().
    if (at(body) >= model.VBOD.size() || at(vertex) >= model.XVRT.size() || at(vertex) >= model.ZVRT.size()) return;
    const std::string text = "Layer: " + IFmtWriteI(body, 7) + " Vertex: " + IFmtWriteI(vertex - offset, 7) +
                             " Position: " + IFmtWriteF(model.XVRT[at(vertex)], 9, 1) + "  Elevation: " +
                             IFmtWriteF(model.ZVRT[at(vertex)], 9, 1) + "\r\n" + "Velocity: " +
                             IFmtWriteF(model.VBOD[at(body)], 9, 1) + "  Free: " +
                             yes_no(flag(model.LVFIX, static_cast<Index>(body))) + "  Free in X: " +
                             yes_no(flag(model.LXFIX, at(vertex))) + "  Free in Z: " +
                             yes_no(flag(model.LZFIX, at(vertex)));
    WINMSG(text);
    WCursorShape(tv::kCursorNormal);
}
