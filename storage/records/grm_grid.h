#pragma once
// The GRM results grid, kept with the travel-time files of the older GRM
// program and in the project file: NXGRM positions along the line and, for
// each of NLGRM layers, the elevation and velocity of the layer at each
// position. The model plot and the elevation plot draw ZGRM(., j) against
// XGRM for every layer j; both counts are 0 when no grid is loaded.
//
// The grid lives for the whole run: tv::grm_grid below.

#include <vector>

#include "library/array2.h"

struct GRMGRID {
    int NLGRM = 0;            // layers
    int NXGRM = 0;            // positions
    std::vector<float> XGRM;  // NXGRM positions
    Array2<float> ZGRM;       // NXGRM x NLGRM: elevation of layer j at position i
    Array2<float> VGRM;       // NXGRM x NLGRM: velocity of layer j at position i
};

namespace tv {
// The one GRM grid of the run.
extern GRMGRID grm_grid;
// Frees the grid's three arrays and sets both counts to 0.
void clear_grm_grid(GRMGRID& grid);
}  // namespace tv

// Frees the arrays of the run's GRM grid (XGRM, ZGRM, VGRM) and sets NLGRM
// and NXGRM to 0. Result 0.
int NOGRM();
