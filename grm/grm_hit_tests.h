#pragma once
// What lies under the mouse in the GRM windows: curve points of the pair and
// X-Y graphs, the ends of the two-point velocity line, composite-section
// depth points, and the GRM segments, their velocity pieces and the
// single-shot results of the time-depth views, each with its readout in the
// status bar and its cursor shape. Without a hit a test shows the cursor's
// graph values instead.
//
// Mouse positions are window units (0..10000 across from the left, down
// from the top). The point tests share one nearest-point search: the
// tolerance is 0.075 plot units and only a strictly nearer candidate
// replaces the best, so the first one searched wins a tie. The main window's
// travel-time test uses the same search.

#include <array>

#include "library/axis.h"

struct DDSECTION;
struct PICKFILE;
struct SHOTTIMES;
struct TDRESULTS;

namespace tv {

inline constexpr float kHitTolerance = 0.075f;

// Cursor shapes of the hit tests.
inline constexpr int kCursorNormal = 0;
inline constexpr int kCursorPoint = 3;
inline constexpr int kCursorSegmentEnd = 7;
inline constexpr int kCursorFault = 8;
inline constexpr int kCursorFlat = 11;

// The points of a curve that can be searched: NGEO within its arrays.
int searchable_points(const SHOTTIMES& curve);

// The nearest point of curves first..last of `curves` to the page position
// (px, py) relative to the axes' origin: a strictly nearer point than `best`
// replaces curve, point and best. Masked curves are skipped unless masked
// data are shown. `count` gives the points of a curve (searchable_points
// when empty).
void nearest_curve_point(const PICKFILE& curves, const AXISREC& axes, float px, float py, int first, int last,
                         float& best, int& curve, int& point, int (*count)(const SHOTTIMES&) = nullptr);

// What the section hit test found (0 for nothing).
struct SectionHit {
    int flat = 0;      // single-shot row
    int segment = 0;   // GRM segment
    int layer = 0;     // column of the single-shot row
    int point = 0;     // point of the segment (0 for a velocity piece)
    int velocity = 0;  // velocity piece of the segment
};

}  // namespace tv

// The shifted segment's readout: distance and time-depth under the cursor and
// the reciprocal time the shift gives.
void SHOWCURSORPOS(int mx, int my, float recip, const AXISREC& axes);
// The nearest point of all curves of a record (0, 0 and 0.075 when none).
void TESTPOINTGA(int mx, int my, float& distance, const PICKFILE& curves, const AXISREC& axes, int& curve,
                 int& point);
// As TESTPOINTGA over curves 1 and 2 only, each through its own axis record.
void TESTPOINTGB(int mx, int my, float& distance, const PICKFILE& curves, const std::array<AXISREC, 2>& axes,
                 int& curve, int& point);
// End 1 or 2 of the velocity line (x1, t1)-(x2, t2) under the cursor; 0 none.
void TESTSEGGRM(int mx, int my, float& distance, const AXISREC& axes, float x1, float x2, float t1, float t2,
                int& end);
// The nearest depth point of the composite section: layer and position (0, 0
// when none).
void TESTPOINTDD(int mx, int my, const DDSECTION& section, const AXISREC& axes, int& layer, int& position);
// The GRM window's segment test (view 1 time-depth, 2 depth, 3 elevation):
// segment points in the section panel, velocity pieces and single-shot
// results in the velocity panel, by the window of the current message.
void TESTPOINTTD(int mx, int my, const TDRESULTS& results, const AXISREC& tvaxes, const AXISREC& secaxes,
                 tv::SectionHit& hit, int view);
// The position readout of the GRM window's panels, for a message from the
// GRM window only.
void TESTWINGRM(int mx, int my, const TDRESULTS& results, const AXISREC& tvaxes, const AXISREC& secaxes, int view);
