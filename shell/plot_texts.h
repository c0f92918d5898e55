#pragma once
// Pieces the main-window plots share: the graph text sizes, the captions with
// the spread's units, the frame drawing of a graph and the joining of a shot
// point into a curve.

#include <string>
#include <string_view>
#include <vector>

#include "library/plot_text.h"

struct AXISREC;
struct SHOTTIMES;

namespace tv::plots {

// Text height of the graphs and the cap of their axis numbers, plot units.
inline constexpr float kTextHeight = 0.15f;
inline constexpr float kNumberCap = 0.12f;

// The caption in the spread's unit (tv::caption_with_units), the units
// text's unprintable characters made blanks.
inline std::string caption_with_units(std::string_view caption, std::string_view units) {
    return tv::caption_with_units(caption, units, true);
}
// The caption without trailing blanks.
std::string trimmed(std::string_view text);

// Caps the axis numbers, moves the plotter origin to the graph's origin,
// selects the plot font and colour 0, fills the graph area white, draws the
// frame in colour `frame_colour` and derives the scale factors. The width
// and height of the graph area are returned.
void draw_graph_frame(AXISREC& axes, int frame_colour, float& width, float& height);

// The vertical caption on the sides its switches ask for, at the middle of
// the graph height, and the distance caption under the x numbers.
void draw_side_captions(const AXISREC& axes, std::string_view caption, float height);
void draw_distance_caption(const AXISREC& axes, float width);

// The statistics line of a forward calculation, when it is asked for and the
// misfit is above 0.
void draw_statistics(const AXISREC& axes, float rms, float average);
std::string statistics_text(float rms, float average);

// A curve of one shot with the shot point joined: positions, times and layer
// numbers of n points, and the point (shot position, 0 ms, layer 0) put
// before point k = INSERT(positions, shot position) when that point has layer
// 0, or after point n when k = n + 1 and point n has layer 0 (with
// `ignore_layers` the layers are not looked at and the point is never
// appended).
struct JoinedCurve {
    std::vector<float> x, t;
    std::vector<int> layer;
    int n = 0;
};
// Builds the curve from the first n entries of the arrays given (times may be
// the observed or the synthetic ones). False when the work arrays could not
// be obtained.
bool join_shot_point(const float* x, const float* t, const int* layers, int n, float shot_x, bool ignore_layers,
                     JoinedCurve& curve);

// Entries of a shot's arrays that can be read: NGEO limited to the arrays held.
int usable_geophones(const SHOTTIMES& shot);

// Layers of a shot's slope/intercept fit arrays: entries 1..this of either
// side may hold a segment (an entry without one holds no-value markers).
// The fits keep their own layer count, so the plot and the hit test read the
// arrays rather than the spread's NLAYERS; 0 without a fit.
int fit_layers(const SHOTTIMES& shot);

}  // namespace tv::plots
