#pragma once
// The flat two-layer spread of the GRM interpretation tests, ready for a
// run: sorted, with its reciprocal times and X-Y values.

#include <gtest/gtest.h>

#include <utility>

#include "grm/grm_state.h"
#include "grm/interpretation.h"
#include "model/reciprocal_times.h"
#include "model/shot_positions.h"
#include "tests/grm/grm_spreads.h"

namespace tv::test {

inline GRMPARMS parms(int ivatype) {
    GRMPARMS p;
    p.DAFIT = p.VAFIT = 4.5f;
    p.TIFIT = 5.5f;
    p.VELMAX = 15000.0f;
    p.MINDA = 3;
    p.MINTI = 4;
    p.MINVA = 8;
    p.ISHIFT = 2;
    p.LPLOT = false;
    p.LWAIT = false;
    p.IVATYPE = ivatype;
    p.NXY = 1;
    p.XYLAYER = {5.164f};
    return p;
}

// The flat two-layer earth (or another earth given): shots every 50 m from 0
// to 200 over geophones every 5 m, sorted, with its reciprocal times and X-Y
// values.
struct Flat {
    LAYERMODEL model = tv::test::flat_two_layer();
    PICKFILE pf;
    TDRESULTS results;
    DDSECTION section;
    DDSECTION averaged;
    GRMPARMS p;
    explicit Flat(int ivatype = 1, int nlayers = 0, LAYERMODEL earth = tv::test::flat_two_layer())
        : model(std::move(earth)), p(parms(ivatype)) {
        pf = tv::test::synthetic_spread(model, {0, 50, 100, 150, 200}, 0.0f, 200.0f, 5.0f);
        if (nlayers > 0) tv::set_layer_count(pf, nlayers);
        bool error = false;
        SORTSHOTS(pf, error);
        EXPECT_FALSE(error);
        pf.LRECIP = true;
        EXPECT_EQ(ESTIMATERECIP(pf, model, p), 0);
        averaged.DX = pf.GEOSPACE;
        averaged.X1 = pf.XFIRST;
        averaged.X2 = pf.XLAST;
        tv::reset_grm_state();
    }
    tv::RunEnd run(tv::GrmRunMonitor& s) {
        tv::GrmRunData d{pf, model, results, section, averaged, p};
        return tv::run_grm_interpretation(d, tv::grm_state(), s);
    }
};

}  // namespace tv::test
