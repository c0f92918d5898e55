/*
 * Gathers copies of the shots around one position into a pick file of their own and scales a graph
 * to them. build goes over the spread three times: to find the neighbouring positions, to finish
 * the count, and to copy, so the shot array is allocated once. The copies are assembled in a local
 * record that BUILDPORTION moves out only when it is whole; a failure therefore ends in an empty
 * portion, not a partly filled one.
 */
#include "grm/portion.h"

#include <algorithm>
#include <new>

#include "grm/pairs.h"
#include "grm/travel_time_axes.h"

namespace {

bool usable(const SHOTTIMES& shot) { return !shot.LSHOTMASK && shot.NGEO > 0; }

// The portion built afresh; false when its storage cannot be obtained.
bool build(const PICKFILE& spread, PICKFILE& fresh, float xs, bool forward) {
    const int nshots = std::min(spread.NSHOTS, static_cast<int>(spread.SHOTS.size()));
    const float dx = spread.GEOSPACE;
    // With GEOSPACE 4 the tolerance is 1: for xs 100 a shot at 98.5 can become the left neighbour,
    // one at 99.5 cannot.
    const float tol = 0.25f * dx;

    int count = 0;
    // On a side without shots the limit keeps this starting value, far from real positions.
    float xl = -1.0e30f;
    float xr = 1.0e30f;
    for (int k = 0; k < nshots; ++k) {
        const SHOTTIMES& shot = spread.SHOTS[k];
        if (!usable(shot)) continue;
        const float x = shot.SHOTX;
        if (tv::at_shot_position(x, xs, dx)) {
            ++count;
        } else if (x < xs - tol) {
            xl = std::max(xl, x);
        } else if (x > xs + tol) {
            xr = std::min(xr, x);
        }
    }
    // A pass of its own, since xl and xr are final only after every shot has been seen.
    for (int k = 0; k < nshots; ++k) {
        const SHOTTIMES& shot = spread.SHOTS[k];
        if (!usable(shot)) continue;
        if (tv::at_shot_position(shot.SHOTX, xl, dx) || tv::at_shot_position(shot.SHOTX, xr, dx))
            ++count;
    }

    fresh.NSHOTS = count;
    fresh.NLAYERS = spread.NLAYERS;
    fresh.NGEOMAX = spread.NGEOMAX;
    fresh.GEOSPACE = spread.GEOSPACE;
    fresh.LSAVED = true;
    int status = 0;
    ALLOCPF(fresh, count, status);
    if (status != 0) return false;

    int m = 0;
    // Skipped shots do not advance m, so the copies stand without gaps, and m < count keeps the
    // writes inside the allocated elements.
    for (int k = 0; k < nshots && m < count; ++k) {
        const SHOTTIMES& shot = spread.SHOTS[k];
        if (!usable(shot)) continue;
        float p = 0.0f;
        if (tv::at_shot_position(shot.SHOTX, xl, dx)) {
            p = xl;
        } else if (tv::at_shot_position(shot.SHOTX, xr, dx)) {
            p = xr;
        } else if (tv::at_shot_position(shot.SHOTX, xs, dx)) {
            p = xs;
        } else {
            continue;
        }
        if (forward ? !(shot.GEOMAX >= p) : !(shot.GEOMIN <= p)) continue;
        SHOTTIMES& copy = fresh.SHOTS[m];
        ALLOCSH(copy, spread.NGEOMAX, status);
        if (status != 0 || COPYSH(copy, shot) != 0) return false;
        copy.IORIGSHOT = k + 1;
        copy.LUNCHANGED = true;
        // How the shot's trace file is read and what is laid over its record,
        // so that the GRM window's shot window reads, shows and saves it as
        // the main window's does.
        copy.IFILEKIND = shot.IFILEKIND;
        copy.IMPCHOICE = shot.IMPCHOICE;
        copy.DELAY = shot.DELAY;
        ++m;
    }
    return true;
}

}  // namespace

int BUILDPORTION(const PICKFILE& spread, PICKFILE& portion, float xs, bool forward, AXISREC& axes) {
    int status = 0;
    // The old portion is released before the build, so both need not fit in memory together.
    DEALLOCPF(portion, status);
    try {
        PICKFILE fresh;
        if (!build(spread, fresh, xs, forward)) {
            portion = PICKFILE();
            return -1;
        }
        portion = std::move(fresh);
    } catch (const std::bad_alloc&) {
        portion = PICKFILE();
        return -1;
    }
    SCALE_RX(axes, portion);
    SCALE_RY(axes, portion);
    tv::set_graph_frame(axes, tv::kSingleGraphFrame);
    return 0;
}
