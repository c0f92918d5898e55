#pragma once
// The axes of a travel-time graph set from the data of a pick file: the
// distance axis from the geophone positions (SCALE_RX) and the time axis from
// the times (SCALE_RY), and the fixed frames of the GRM window's graphs.
// Only the fields named are written; the scale factors are derived by the
// plotting (FINDAS).

#include "library/axis.h"
#include "storage/pick_file.h"

// The x axis from OFFSETS(1..NGEO) of every shot, masked shots included
// (values FINDNX skips do not count): round limits from LINNX into XSTART,
// XSTEP, NX and KXDEC, and LXLOG false. The shot positions do not enter.
void SCALE_RX(AXISREC& axes, const PICKFILE& pf);

// The y axis from 0 to the largest time: TRTIMES(1..NGEO) of every shot, and
// SYNTIMES too where the shot's CALCFLAG is set (values FINDNX skips do not
// count); round limits from LINNX over 0..that time into YSTART, YSTEP, NY and
// KYDEC, and LYLOG false. Negative times never extend the axis below 0.
void SCALE_RY(AXISREC& axes, const PICKFILE& pf);

namespace tv {

// The frame of one graph on the 10 by 8 page: the origin, the plot lengths of
// the two axes (stored in XCLIP2 and YCLIP2, XCLIP1 cleared), the plot length
// of one division of each (the axis length over NX or NY as they stand; a
// count of 0 or less keeps the previous length) and the three numbering
// switches (bottom x axis, left and right y axis).
struct GraphFrame {
    float xorig = 1.25f;
    float yorig = 1.25f;
    float xlength = 8.0f;
    float ylength = 3.0f;
    bool bottom = true;
    bool left = true;
    bool right = true;
};
void set_graph_frame(AXISREC& axes, const GraphFrame& frame);

// The pair graph of the GRM window's shot-pair window, and the single-graph
// frame of its segment and portion graphs.
inline constexpr GraphFrame kPairGraphFrame{1.25f, 4.25f, 8.0f, 3.0f, false, true, true};
inline constexpr GraphFrame kSingleGraphFrame{1.25f, 1.25f, 8.0f, 6.0f, true, true, true};

}  // namespace tv
