#pragma once
// The label list of the main window's plots: at most 50 user labels, shared
// by every graph, numbered 1..NLABELS in the order of creation. Label i is
// entry i of nine parallel arrays ([i - 1] in memory); entries beyond NLABELS
// mean nothing. Positions and sizes are in the data units of the label's
// graph, so a label keeps its place when the graph is rescaled.
//
// A label has an arrow when its arrow point differs from its centre (both
// |XARRO - XCLAB| and |YARRO - YCLAB| below 0.0001 mean no arrow).
//
// The record itself, and the run's list tv::label_list, are in
// storage/records/labels.h, where the project file reads and writes them.

#include <string>
#include <string_view>

#include "storage/records/labels.h"

// The label-list messages.
inline constexpr const char* kTooManyLabels = "Too many labels";
inline constexpr const char* kNanInTestLabel1 = "nan in testlab 1";
inline constexpr const char* kNanInTestLabel2 = "nan in testlab 2";

struct AXISREC;

// Draws, in colour KLABL, every label of graph `plot_kind` (an IWINDOW value)
// in list order. The caller has moved the plotter origin to the graph's
// origin.
void DRAWLABELS(int plot_kind, AXISREC& axes);
// Draws label `label` normally (white box, text fitted to the box, leader to
// the arrow point) or, with highlight, its outline and leader with the
// exclusive-or pen (a second identical call removes it).
void DRAWLABEL(int label, bool highlight, AXISREC& axes);
// Makes a velocity label at the window point (wx, wy) of graph `plot_kind`:
// the velocity written as F7.0 with " m/S" or " ft/S" for the point. A 51st
// label is refused with "Too many labels".
void MANVLABEL(int plot_kind, float velocity, int wx, int wy, AXISREC& axes, std::string_view units);
// Makes a value label: x is the value itself, y the clicked one, the text
// the value as F5.1.
void MANDLABL(int plot_kind, int wx, int wy, float value, AXISREC& axes);
// Hit test of the window point against the labels of graph `plot_kind`:
// label and distance carry the best hit so far and are updated by a nearer
// part (the box itself, an edge midpoint, a corner or the arrow point); on a
// hit the axes are copied into axes_copy and arrow_grabbed (-1 the arrow
// point, else 0) and part (0 body, 2 left/right edge, -2 bottom/top edge,
// +1/-1 corner) are set. Labels whose position is not a number are never hit;
// their message is shown once in a run.
void TESTLABEL(int& label, float& distance, int wx, int wy, AXISREC& axes, AXISREC& axes_copy, int& arrow_grabbed,
               int& part, int plot_kind);
// Deletes label `label` (1..NLABELS): the later ones move down. The number
// becomes 0; any other number changes nothing.
void DELETELABEL(int& label);
// Deletes every label of one graph.
void CLEARLABELS(int plot_kind);
// Multiplies, or adds to, the first NLABELS entries of a size array (WDLAB or
// HILAB).
void SCALELABELSIZE(std::array<float, MAXLABELS>& sizes, float factor);
void INCLABELSIZE(std::array<float, MAXLABELS>& sizes, float increment);

namespace tv {
// The hit test's not-a-number messages may show again (for tests).
void reset_label_messages();
// True when label i (1-based) has an arrow.
bool label_has_arrow(const LABELLIST& list, int i);
// The text of a velocity label of this velocity in these units.
std::string velocity_label_text(float velocity, std::string_view units);
}  // namespace tv
