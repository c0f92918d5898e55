#pragma once
// Layer polygons of the layered model rebuilt from the GRM grid.

#include "model/layer_model.h"

// Replaces the bodies of the model by layer bodies made from the GRM grid of
// nlgrm boundaries at nxgrm positions: xgrm holds the nxgrm positions, zgrm
// and vgrm the elevation and velocity of every boundary at every position,
// nxgrm by nlgrm values with the position fastest (value (i, j) at
// [(j - 1) * nxgrm + i - 1], as the project file stores them).
//
// Grid boundary 1 is the surface: its harmonic-mean velocity becomes VBKG.
// Boundary l + 1 (l = 1..nlgrm - 1) becomes body l, the ground below it: the
// vertices IV1(l) = 1 + (l - 1) M .. IV2(l) = l M, M = nxgrm + 4, are the
// grid points (xgrm(k), zgrm(k, l + 1)) followed by the four closing
// vertices (1.0e10, z of the last point), (1.0e10, -1.0e10),
// (-1.0e10, -1.0e10), (-1.0e10, z of the first point); VBOD(l) is the
// harmonic mean of vgrm(., l + 1). Every body is a layer body, every body
// velocity and every vertex position free, IPOINT(j) = j, the node
// velocities of each block the velocity of its layer (not free), and ILEVL
// and INCLBD from BOLEVL. Topography and faults are not touched.
//
// The harmonic means leave out velocities that are not positive numbers (a
// zero would make them undefined); a boundary without any such velocity gets
// the velocity 0, which the forward calculation does not use.
//
// nlgrm below 1 or nxgrm below 1: no grid, nothing changes, returns -1.
// nlgrm = 1 leaves no bodies and sets VBKG only. Returns 0, or -1 when the
// storage cannot be obtained: the model is then as it was (shows no message).
int MATCHXYZ(LAYERMODEL& model, int nlgrm, int nxgrm, const float* xgrm, const float* zgrm,
             const float* vgrm);
