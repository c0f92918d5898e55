#pragma once
// The layer numbers of a shot's arrivals: the user's move of a layer
// boundary to a clicked arrival, and the run of one layer's arrivals.

#include "storage/pick_file.h"

// Moves the layer boundary of the shot's arrivals (1-based shot and
// geophone) to the clicked arrival. raise: every arrival beyond it, away
// from the shot, gets at least its layer + 1 (nothing when that exceeds
// NLAYERS); otherwise every arrival between the shot (included) and it gets
// at most its layer - 1 (nothing below 0). A geophone is ahead of the shot
// when the shot position is below its position. Every selected arrival
// clears the unchanged flags of the spread and of the shot. Numbers out of
// range change nothing.
void ASSIGNLAYER(PICKFILE& pf, int shot, int geophone, bool raise);

// The run of layer l in the shot, scanned from the shot side by geophone
// number: lower and upper its end geophones (0 when none), and where the run
// does not start at the geophone nearest the shot, the crossover distance
// and the time of the arrival before the run (else 0).
void INDEXLAYER(const SHOTTIMES& shot, int l, int& lower, int& upper, float& crossover_distance,
                float& crossover_time);
