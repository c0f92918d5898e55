#pragma once
// The GRM window's drawing: the velocity panel above and a section panel
// below (per-segment results or the composite section, by the display mode),
// in the main window, or with the split switch on the velocity panel in the
// split window. Window 0 is current afterwards.

#include <array>

#include "library/axis.h"

struct PICKFILE;
struct TDRESULTS;
struct DDSECTION;
struct LAYERMODEL;

// panel 1..6: time-depth, depth, elevation, and their composite views; any
// other value draws nothing. hardcopy true sends the drawing to the hardcopy
// device; with the split window on only the panel of the window the current
// message came from is drawn then. The axis records' y lengths are set even
// when their panel is not drawn.
void REFRESHGRM(int panel, const PICKFILE& pf, const TDRESULTS& results, const DDSECTION& section,
                const LAYERMODEL& model, AXISREC& tvaxes, std::array<AXISREC, 2>& tdaxes, AXISREC& daxes,
                AXISREC& eaxes, bool hardcopy);
