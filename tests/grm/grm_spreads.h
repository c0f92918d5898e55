#pragma once
// Spreads for the GRM tests: the shared synthetic spreads and the views of a
// shot pair.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grm/interpretation.h"
#include "grm/pairs.h"
#include "model/layer_model.h"
#include "model/travel_times.h"
#include "storage/pick_file.h"
#include "tests/common/synthetic_spreads.h"
#include "tests/model/model_builders.h"

namespace tv::test {

// A GRM run without the review: every graph skipped, every question
// answered yes, the fit statistics accepted.
class AcceptingMonitor : public tv::GrmRunMonitor {
public:
    tv::ReviewEvent review(const tv::ReviewSegment&) override { return tv::ReviewEvent::Next; }
    tv::FitAnswer fit_dialog(GRMPARMS&, const tv::GrmRunStats&, const std::string&) override {
        return tv::FitAnswer::Ok;
    }
    void message(std::string_view) override {}
    bool proceed(std::string_view) override { return true; }
    int composite(const TDRESULTS&, int, DDSECTION&, std::vector<float>&) override { return 0; }
};

// The positions, times and layers of a half, 1..NGEO.
struct HalfView {
    std::vector<float> pos;
    std::vector<float> t;
    std::vector<int> layer;
};
inline HalfView half_of(const SHOTTIMES& half) {
    HalfView v;
    for (int k = 0; k < half.NGEO; ++k) {
        v.pos.push_back(half.OFFSETS[k]);
        v.t.push_back(half.TRTIMES[k]);
        v.layer.push_back(half.ILAYER[k]);
    }
    return v;
}

// A pair pick file for the spread (two shots of its per-shot length).
inline PICKFILE pair_for(const PICKFILE& spread) {
    PICKFILE pair;
    make_pair_file(spread, pair);
    return pair;
}

}  // namespace tv::test
