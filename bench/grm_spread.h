#pragma once
// The spread of the GRM benchmarks: 50 shots every 10 m over 96 geophones
// 5 m apart, a refractor dipping 5 degrees, reciprocal times estimated, and
// the interpretation of both passes with every graph skipped and the fit
// statistics accepted.

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "grm/interpretation.h"
#include "model/reciprocal_times.h"
#include "model/shot_positions.h"
#include "tests/grm/grm_spreads.h"

namespace tv::bench {

using Accept = tv::test::AcceptingMonitor;  // scripted answers: every graph skipped

struct GrmSpread {
    LAYERMODEL model = tv::test::dipping_two_layer(5.0f);
    PICKFILE pf;
    GRMPARMS parms;
    GrmSpread() {
        std::vector<float> shots;
        for (int s = 0; s < 50; ++s) shots.push_back(10.0f * s);
        pf = tv::test::synthetic_spread(model, shots, 0.0f, 475.0f, 5.0f);
        bool error = false;
        SORTSHOTS(pf, error);
        parms.TIFIT = 5.5f;
        parms.VELMAX = 15000.0f;
        parms.MINTI = 4;
        parms.ISHIFT = 2;
        parms.LPLOT = false;
        parms.IVATYPE = 1;
        pf.LRECIP = true;
        if (error || ESTIMATERECIP(pf, model, parms) != 0) std::abort();
    }
};

// Both passes of the interpretation into results, section and averaged.
inline void interpret(GrmSpread& s, TDRESULTS& results, DDSECTION& section, DDSECTION& averaged) {
    Accept accept;
    section.DX = s.pf.GEOSPACE;
    section.X1 = s.pf.XFIRST;
    section.X2 = s.pf.XLAST;
    tv::reset_grm_state();
    tv::GrmRunData d{s.pf, s.model, results, section, averaged, s.parms};
    if (tv::run_grm_interpretation(d, tv::grm_state(), accept) != tv::RunEnd::Normal) std::abort();
}

}  // namespace tv::bench
