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
// The project file stores the list; the routines that draw, hit-test and
// edit labels are in shell/labels.h. The list lives for the whole run:
// tv::label_list below.

#include <array>
#include <string>

inline constexpr int MAXLABELS = 50;  // capacity of the list
inline constexpr int LABELCHARS = 50; // characters of a label text

struct LABELLIST {
    int NLABELS = 0;                               // labels in use, 0..50
    std::array<std::string, MAXLABELS> CMODL{};    // text, at most 50 characters
    std::array<float, MAXLABELS> XCLAB{};          // x of the centre of the label box
    std::array<float, MAXLABELS> YCLAB{};          // y of the centre
    std::array<float, MAXLABELS> WDLAB{};          // full width of the box
    std::array<float, MAXLABELS> HILAB{};          // full height of the box
    std::array<float, MAXLABELS> XARRO{};          // x of the arrow point
    std::array<float, MAXLABELS> YARRO{};          // y of the arrow point
    // The graph of the label: 1 travel times; 3 model, 4 time-depth section,
    // 5 depth section, 6 elevation section.
    std::array<int, MAXLABELS> IWINDOW{};
    // The kind of the label: 0 text, 1 velocity, 2 value.
    std::array<int, MAXLABELS> IPARAM{};
};

namespace tv {
// The one label list of the run.
extern LABELLIST label_list;
}  // namespace tv
