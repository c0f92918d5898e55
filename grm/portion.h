#pragma once
// The shot-portion pick file of the GRM window: copies of the shot records
// fired at one shot position and at the nearest shot position on either side
// of it, for reassigning their arrivals to layers.

#include "library/axis.h"
#include "storage/pick_file.h"

// Rebuilds portion from the spread around the shot position xs. Of the
// unmasked shots with points, the neighbouring positions are xl, the largest
// shot position below xs - tol, and xr, the smallest above xs + tol
// (tol = 0.25 * GEOSPACE); every shot at xl, xr or xs (in that order of
// test) whose record reaches the position in the chosen direction (forward:
// GEOMAX >= that position; reverse: GEOMIN <= it) becomes a copy, in stored
// order, with IORIGSHOT its index in the spread and LUNCHANGED true. NSHOTS is
// the number of shots at the three positions (a shot counted twice, or one
// that faces away, leaves an empty element at the end). The header carries a
// blank name, the spread's NLAYERS, NGEOMAX and GEOSPACE, LSAVED true and
// CALCFLAG false; axes is scaled to the portion and framed as the single
// graph. Returns 0, or -1 when the storage cannot be obtained: portion is
// then empty (NSHOTS 0) and axes untouched.
int BUILDPORTION(const PICKFILE& spread, PICKFILE& portion, float xs, bool forward, AXISREC& axes);
