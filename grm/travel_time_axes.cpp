#include "grm/travel_time_axes.h"

#include <algorithm>

#include "library/numeric.h"
#include "library/round_limits.h"

namespace {

// Shots of the pick file that exist: NSHOTS, but never beyond the elements held.
int shots_held(const PICKFILE& pf) {
    return std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
}

// Points of a shot whose arrays hold them.
int points_held(const SHOTTIMES& shot, const std::vector<float>& values) {
    return std::min(shot.NGEO, static_cast<int>(values.size()));
}

}  // namespace

void SCALE_RX(AXISREC& axes, const PICKFILE& pf) {
    float lo = 1.0e30f;
    float hi = -1.0e30f;
    for (int s = 0; s < shots_held(pf); ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        FINDNX(shot.OFFSETS.data(), points_held(shot, shot.OFFSETS), lo, hi);
    }
    LINNX(lo, hi, axes.XSTART, axes.XSTEP, axes.NX, axes.KXDEC);
    axes.LXLOG = false;
}

void SCALE_RY(AXISREC& axes, const PICKFILE& pf) {
    float lo = 1.0e30f;
    float hi = -1.0e30f;
    for (int s = 0; s < shots_held(pf); ++s) {
        const SHOTTIMES& shot = pf.SHOTS[s];
        FINDNX(shot.TRTIMES.data(), points_held(shot, shot.TRTIMES), lo, hi);
        const bool calculated = s < static_cast<int>(pf.CALCFLAG.size()) && pf.CALCFLAG[s];
        if (calculated) FINDNX(shot.SYNTIMES.data(), points_held(shot, shot.SYNTIMES), lo, hi);
    }
    LINNX(0.0f, hi, axes.YSTART, axes.YSTEP, axes.NY, axes.KYDEC);
    axes.LYLOG = false;
}

namespace tv {

void set_graph_frame(AXISREC& axes, const GraphFrame& frame) {
    axes.XORIG = frame.xorig;
    axes.YORIG = frame.yorig;
    axes.XCLIP1 = 0.0f;
    axes.XCLIP2 = frame.xlength;
    axes.YCLIP2 = frame.ylength;
    // A division count of 0 or less (an axis not scaled yet) keeps the
    // previous length rather than dividing by it.
    if (axes.NX > 0) axes.XLEN = frame.xlength / static_cast<float>(axes.NX);
    if (axes.NY > 0) axes.YLEN = frame.ylength / static_cast<float>(axes.NY);
    axes.LBOTTOM = frame.bottom;
    axes.LLEFT = frame.left;
    axes.LRIGHT = frame.right;
}

}  // namespace tv
