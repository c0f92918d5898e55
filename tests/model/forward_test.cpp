// The forward calculation over a spread, without the program's windows: the
// synthetic times and layers, masks, assignments, the fit, the layer count
// with the shot-pair tables, progress, cancel and what is handed out for
// drawing.
#include "model/forward.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/travel_times.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/spread_builders.h"

namespace {

using tv::ForwardSummary;
using tv::run_forward;
using tv::test::flat_model;
using tv::test::positions;
using tv::test::spread;

// Answers the cancel poll with true from poll number `cancel_at` on (0:
// never) and keeps every progress report.
struct Monitor : tv::ForwardMonitor {
    int cancel_at = 0;
    int polls = 0;
    std::vector<long long> counters;
    long long total = -1;
    bool cancel_requested() override { return cancel_at > 0 && ++polls >= cancel_at; }
    void progress(long long counter, long long t) override {
        counters.push_back(counter);
        total = t;
    }
};

// Keeps what a run hands out for drawing.
struct Drawing : tv::ForwardDrawing {
    struct Ray {
        float xs, ds, xg;
        int layer;
    };
    std::vector<Ray> rays;
    std::vector<float> shots;
    void arrival_ray(const LAYERMODEL&, float xs, float ds, float xg, int layer) override {
        rays.push_back({xs, ds, xg, layer});
    }
    void shot_symbol(const LAYERMODEL&, float xs, float) override { shots.push_back(xs); }
};

// Gives every geophone of every shot an observed time.
void observe_all(PICKFILE& pf, float t = 50.0f) {
    for (SHOTTIMES& shot : pf.SHOTS) std::fill_n(shot.TRTIMES.begin(), shot.NGEO, t);
}

// The three-layer model of the worked first-arrival cases.
LAYERMODEL three_layers() {
    return flat_model(500.0f, {1500.0f, 3000.0f}, {-10.0f, -30.0f});
}

}  // namespace

TEST(ForwardRun, SyntheticTimeIsTheEarliestOfTheDirectAndEveryHeadWave) {
    std::mt19937 rng(17);
    for (int trial = 0; trial < 20; ++trial) {
        const int nbod = 1 + trial % 5;
        const LAYERMODEL m = tv::test::random_dipping_model(rng, nbod);
        PICKFILE pf = spread(positions(6, -20.0f, 108.0f), positions(25, 0.0f, 20.0f));
        observe_all(pf);
        const ForwardSummary r = run_forward(pf, m, true, nullptr, nullptr);
        ASSERT_EQ(r.status, 0);
        int highest = 0;
        for (const SHOTTIMES& shot : pf.SHOTS) {
            for (int g = 0; g < shot.NGEO; ++g) {
                const float xs = shot.SHOTX, xg = shot.OFFSETS[g];
                // The candidates one by one: the direct wave, then each boundary.
                std::vector<float> t = {1000.0f * (std::fabs(xg - xs) / m.VBKG)};
                for (int n = 1; n <= nbod; ++n) t.push_back(TRACELAYER(m, xs, xg, 0.0f, n));
                const auto best = std::min_element(t.begin(), t.end());
                EXPECT_NEAR(shot.SYNTIMES[g], *best, 1.0e-3f * *best + 1.0e-4f)
                    << "trial " << trial << " shot " << xs << " geophone " << xg;
                std::vector<float> rest = t;
                rest.erase(rest.begin() + (best - t.begin()));
                const bool clear = rest.empty() ||
                                   *std::min_element(rest.begin(), rest.end()) - *best > 1.0e-2f;
                if (clear) {
                    EXPECT_EQ(shot.ILAYER[g], best - t.begin()) << "trial " << trial;
                }
                highest = std::max(highest, shot.ILAYER[g]);
            }
        }
        EXPECT_EQ(pf.NLAYERS, highest);
        EXPECT_TRUE(tv::test::ModelIsValid(m));
    }
}

TEST(ForwardRun, ResidualsGiveTheRmsAndAverageErrors) {
    // Two counted arrivals, observed 30.0 and 20.0 ms against synthetic times
    // of 28.5 and 20.5 ms (direct waves of a surface velocity of 1000).
    const LAYERMODEL m = flat_model(1000.0f, {1500.0f}, {-500.0f});
    PICKFILE pf = spread({0.0f}, {28.5f, 20.5f, 40.0f});
    pf.SHOTS[0].TRTIMES = {30.0f, 20.0f, 1.0e20f};
    const ForwardSummary r = run_forward(pf, m, false, nullptr, nullptr);
    EXPECT_FLOAT_EQ(pf.SHOTS[0].SYNTIMES[0], 28.5f);
    EXPECT_FLOAT_EQ(pf.SHOTS[0].SYNTIMES[1], 20.5f);
    EXPECT_FLOAT_EQ(pf.SHOTS[0].SYNTIMES[2], 40.0f);  // computed without an observed time
    EXPECT_EQ(r.residuals, 2);
    EXPECT_NEAR(pf.RMSERR, 1.118034f, 2.0e-6f);
    EXPECT_NEAR(pf.AVGERR, 0.5f, 2.0e-6f);
    // Each text fills a field of 20 characters.
    EXPECT_EQ(tv::rms_status_text(pf.RMSERR, r.residuals), "RMS:     1.12 ms    ");
    EXPECT_EQ(tv::average_status_text(pf.AVGERR, r.residuals), "Average:     0.50 ms");
    // The residual is observed minus synthetic: too early a model is positive.
    EXPECT_EQ(tv::average_status_text(-0.5f, 2), "Average:    -0.50 ms");
    EXPECT_EQ(tv::rms_status_text(123456.0f, 2), "RMS: ******** ms    ");
}

TEST(ForwardRun, NoCountedResidualLeavesZeroErrorsAndADash) {
    const LAYERMODEL m = three_layers();
    struct Case {
        const char* what;
        void (*prepare)(PICKFILE&);
    };
    const Case cases[] = {
        {"no shots", [](PICKFILE& pf) { pf.NSHOTS = 0; }},
        {"every shot masked",
         [](PICKFILE& pf) {
             observe_all(pf);
             for (SHOTTIMES& s : pf.SHOTS) s.LSHOTMASK = true;
         }},
        {"every arrival masked",
         [](PICKFILE& pf) {
             observe_all(pf);
             for (SHOTTIMES& s : pf.SHOTS) std::fill(s.LMASK.begin(), s.LMASK.end(), true);
         }},
        {"no observed time", [](PICKFILE&) {}},
    };
    for (const Case& c : cases) {
        PICKFILE pf = spread({0.0f, 100.0f}, positions(5, 0.0f, 25.0f));
        pf.RMSERR = 7.0f;
        pf.AVGERR = -3.0f;
        c.prepare(pf);
        const ForwardSummary r = run_forward(pf, m, false, nullptr, nullptr);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.residuals, 0) << c.what;
        EXPECT_EQ(pf.RMSERR, 0.0f) << c.what;
        EXPECT_EQ(pf.AVGERR, 0.0f) << c.what;
        EXPECT_EQ(tv::rms_status_text(pf.RMSERR, r.residuals), "RMS: \xE2\x80\x93              ")
            << c.what;
        EXPECT_EQ(tv::average_status_text(pf.AVGERR, r.residuals), "Average: \xE2\x80\x93          ")
            << c.what;
    }
}

TEST(ForwardRun, MasksAndMissingTimesDecideWhatEachArrivalReceives) {
    // Three shots at 0, the second masked; geophones at 20 (direct wave), 60
    // (boundary 1) and 300 (boundary 2).
    PICKFILE pf = spread({0.0f, 0.0f, 0.0f}, {20.0f, 60.0f, 300.0f});
    observe_all(pf, 60.0f);
    pf.SHOTS[0].TRTIMES[2] = 2.0e10f;  // no observed time
    pf.SHOTS[1].LSHOTMASK = true;
    pf.SHOTS[2].LMASK[1] = true;       // masked arrival with an observed time
    LAYERMODEL m = three_layers();
    m.draw_rays = true;
    Drawing drawing;
    Monitor monitor;
    monitor.cancel_at = 0;
    const ForwardSummary r = run_forward(pf, m, true, &monitor, &drawing);

    ASSERT_EQ(r.status, 0);
    const SHOTTIMES& first = pf.SHOTS[0];
    const SHOTTIMES& third = pf.SHOTS[2];
    EXPECT_EQ(first.ILAYER, (std::vector<int>{0, 1, -7}));  // no time: ILAYER kept...
    EXPECT_EQ(first.SYNTIMES[2], third.SYNTIMES[2]);          // ...but a synthetic time
    EXPECT_EQ(third.ILAYER, (std::vector<int>{0, 1, 2}));     // the masked arrival assigned
    // The masked shot: untouched, no poll, no progress, no symbol.
    EXPECT_EQ(pf.SHOTS[1].SYNTIMES, (std::vector<float>{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(pf.SHOTS[1].ILAYER, (std::vector<int>{-7, -7, -7}));
    EXPECT_EQ(pf.CALCFLAG, (std::vector<Logical>{true, false, true}));
    EXPECT_EQ(monitor.counters, (std::vector<long long>{1, 2, 3, 7, 8, 9}));
    EXPECT_EQ(monitor.total, 9);
    // Layer counts and NLAYERS take the masked arrival, the errors do not.
    EXPECT_EQ(r.layer_counts, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(pf.NLAYERS, 2);
    EXPECT_EQ(r.residuals, 4);
    float q = 0.0f, sum = 0.0f;
    for (float syn : {first.SYNTIMES[0], first.SYNTIMES[1], third.SYNTIMES[0], third.SYNTIMES[2]}) {
        q += (60.0f - syn) * (60.0f - syn);
        sum += 60.0f - syn;
    }
    EXPECT_FLOAT_EQ(pf.RMSERR, std::sqrt(q / 4.0f));
    EXPECT_FLOAT_EQ(pf.AVGERR, sum / 4.0f);
    // A ray for every arrival with a time, masked ones too; a symbol for each
    // unmasked shot.
    ASSERT_EQ(drawing.rays.size(), 5u);
    EXPECT_EQ(drawing.rays[1].layer, 1);
    EXPECT_EQ(drawing.rays[4].layer, 2);
    EXPECT_EQ(drawing.rays[4].xg, 300.0f);
    EXPECT_EQ(drawing.shots, (std::vector<float>{0.0f, 0.0f}));
}

TEST(ForwardRun, ATimeCountsUpToTenToTheTen) {
    const LAYERMODEL m = flat_model(1000.0f, {1500.0f}, {-500.0f});
    for (const float observed : {1.0e10f, std::nextafter(1.0e10f, 2.0e10f)}) {
        PICKFILE pf = spread({0.0f}, {10.0f});
        pf.SHOTS[0].TRTIMES[0] = observed;
        const ForwardSummary r = run_forward(pf, m, true, nullptr, nullptr);
        const bool counted = observed <= 1.0e10f;
        EXPECT_EQ(r.residuals, counted ? 1 : 0) << observed;
        EXPECT_EQ(pf.SHOTS[0].ILAYER[0], counted ? 0 : -7) << observed;
        EXPECT_EQ(r.layer_counts[0], counted ? 1 : 0) << observed;
    }
}

TEST(ForwardRun, WithoutAssignmentsLayersStayButTheirCountIsRecomputed) {
    PICKFILE pf = spread({0.0f}, {20.0f, 300.0f});
    observe_all(pf);
    pf.NLAYERS = 5;
    const ForwardSummary r = run_forward(pf, three_layers(), false, nullptr, nullptr);
    EXPECT_EQ(pf.SHOTS[0].ILAYER, (std::vector<int>{-7, -7}));
    EXPECT_EQ(pf.NLAYERS, 2);
    EXPECT_EQ(r.layer_counts, (std::vector<int>{1, 0, 1}));
}

TEST(ForwardRun, AModelWithoutBodiesChangesNothing) {
    LAYERMODEL m;
    m.VBKG = 500.0f;
    PICKFILE pf = spread({0.0f}, {20.0f});
    observe_all(pf);
    pf.RMSERR = 3.0f;
    pf.NLAYERS = 2;
    Monitor monitor;
    const ForwardSummary r = run_forward(pf, m, true, &monitor, nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.layer_counts.empty());
    EXPECT_EQ(pf.SHOTS[0].SYNTIMES[0], -1.0f);
    EXPECT_EQ(pf.RMSERR, 3.0f);
    EXPECT_EQ(pf.NLAYERS, 2);
    EXPECT_EQ(pf.CALCFLAG[0], true);
    EXPECT_TRUE(monitor.counters.empty());
}

TEST(ForwardRun, ASurfaceVelocityThatIsNotPositiveGivesNoTime) {
    for (const float vbkg : {0.0f, -500.0f}) {
        LAYERMODEL m = three_layers();
        m.VBKG = vbkg;
        PICKFILE pf = spread({0.0f}, {20.0f, 300.0f});
        observe_all(pf);
        const ForwardSummary r = run_forward(pf, m, true, nullptr, nullptr);
        EXPECT_EQ(pf.SHOTS[0].SYNTIMES, (std::vector<float>{1.0e20f, 1.0e20f})) << vbkg;
        EXPECT_EQ(pf.SHOTS[0].ILAYER, (std::vector<int>{-7, -7})) << vbkg;
        EXPECT_EQ(r.residuals, 0) << vbkg;
        EXPECT_EQ(pf.RMSERR, 0.0f) << vbkg;
        EXPECT_TRUE(std::isfinite(pf.AVGERR)) << vbkg;
    }
}

TEST(ForwardRun, ACancelKeepsTheShotsDoneAndTheFormerFit) {
    // Five shots, the second masked; the third poll (shot 4) cancels.
    PICKFILE pf = spread(positions(5, 0.0f, 50.0f), positions(6, 0.0f, 40.0f));
    observe_all(pf);
    pf.SHOTS[1].LSHOTMASK = true;
    pf.RMSERR = 4.25f;
    pf.AVGERR = -1.5f;
    pf.NLAYERS = 7;
    pf.LRECIP = true;
    pf.RECIP.resize(5, 5, 7, 1.0f);
    Monitor monitor;
    monitor.cancel_at = 3;
    const ForwardSummary r = run_forward(pf, three_layers(), true, &monitor, nullptr);

    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.cancelled_shot, 4);
    EXPECT_EQ(monitor.polls, 3);
    EXPECT_EQ(pf.CALCFLAG, (std::vector<Logical>{true, false, true, false, true}));
    for (int s : {0, 2}) EXPECT_GT(pf.SHOTS[s].SYNTIMES[5], 0.0f) << s;
    for (int s : {1, 3, 4}) EXPECT_EQ(pf.SHOTS[s].SYNTIMES[5], -1.0f) << s;
    EXPECT_EQ(pf.SHOTS[2].ILAYER[1], 1);  // 60 from the shot: boundary 1
    EXPECT_EQ(pf.SHOTS[3].ILAYER[1], -7);
    // The fit and the layer count of the previous run; the tables stay.
    EXPECT_EQ(pf.RMSERR, 4.25f);
    EXPECT_EQ(pf.AVGERR, -1.5f);
    EXPECT_EQ(pf.NLAYERS, 7);
    EXPECT_TRUE(pf.LRECIP);
    EXPECT_EQ(pf.RECIP.n3(), 7);
    // The last progress report is the last geophone of shot 3.
    ASSERT_FALSE(monitor.counters.empty());
    EXPECT_EQ(monitor.counters.back(), 18);
}

TEST(ForwardRun, ANewLayerCountReleasesTheShotPairTables) {
    struct Case {
        int nlayers_before;
        bool kept;
    };
    // The spread's arrivals reach boundary 2: NLAYERS becomes 2.
    for (const Case c : {Case{2, true}, Case{3, false}, Case{1, false}}) {
        PICKFILE pf = spread({0.0f, 300.0f}, {20.0f, 300.0f});
        observe_all(pf);
        pf.NLAYERS = c.nlayers_before;
        pf.LRECIP = true;
        pf.RECIP.resize(2, 2, c.nlayers_before, 12.0f);
        pf.XYVALUES.resize(2, 2, c.nlayers_before, 3.0f);
        pf.KOLOR.resize(2, 2, c.nlayers_before, 4);
        run_forward(pf, three_layers(), false, nullptr, nullptr);
        EXPECT_EQ(pf.NLAYERS, 2);
        EXPECT_EQ(pf.LRECIP, c.kept) << c.nlayers_before;
        EXPECT_EQ(pf.RECIP.empty(), !c.kept) << c.nlayers_before;
        EXPECT_EQ(pf.XYVALUES.empty(), !c.kept) << c.nlayers_before;
        EXPECT_EQ(pf.KOLOR.empty(), !c.kept) << c.nlayers_before;
        if (c.kept) {
            EXPECT_EQ(pf.RECIP(2, 1, 2), 12.0f);
        }
    }
}

TEST(ForwardRun, ProgressCountsGeophonesOfEveryShotSlot) {
    // Two shots of 24 geophones: the k-th geophone sets 100 k / 48, halves up.
    const struct {
        long long k;
        int percent;
    } cases[] = {{1, 2}, {6, 13}, {18, 38}, {24, 50}, {30, 63}, {47, 98}, {48, 100}};
    for (const auto& c : cases) EXPECT_EQ(tv::progress_percent(c.k, 48), c.percent) << c.k;
    EXPECT_EQ(tv::progress_percent(0, 48), 0);
    EXPECT_EQ(tv::progress_percent(60, 48), 100);  // a shot beyond NGEOMAX
    EXPECT_EQ(tv::progress_percent(3, 0), 100);    // no total

    // A shot with fewer geophones than NGEOMAX leaves a gap before the next.
    PICKFILE pf = spread({0.0f, 100.0f}, positions(4, 0.0f, 10.0f));
    pf.SHOTS[0].NGEO = 2;
    Monitor monitor;
    run_forward(pf, three_layers(), false, &monitor, nullptr);
    EXPECT_EQ(monitor.counters, (std::vector<long long>{1, 2, 5, 6, 7, 8}));
    EXPECT_EQ(monitor.total, 8);
    EXPECT_EQ(pf.SHOTS[0].SYNTIMES[2], -1.0f);  // beyond NGEO: untouched
}

TEST(ForwardRun, NothingIsHandedOutForDrawingWithoutTheDrawRaysSwitch) {
    PICKFILE pf = spread({0.0f}, {20.0f, 300.0f});
    observe_all(pf);
    Drawing drawing;
    run_forward(pf, three_layers(), false, nullptr, &drawing);
    EXPECT_TRUE(drawing.rays.empty());
    EXPECT_TRUE(drawing.shots.empty());

    // With it, a shot without geophones still gets its symbol.
    LAYERMODEL m = three_layers();
    m.draw_rays = true;
    pf.SHOTS[0].NGEO = 0;
    run_forward(pf, m, false, nullptr, &drawing);
    EXPECT_TRUE(drawing.rays.empty());
    EXPECT_EQ(drawing.shots, (std::vector<float>{0.0f}));
}

TEST(ForwardRun, LayerStatisticsLine) {
    const std::string line = tv::layer_statistics_line({12, 0, 345});
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 36), "layer sensitivities:    12    0  345");
    EXPECT_EQ(line.find_first_not_of(' ', 36), std::string::npos);
    // Twelve bodies: every count is shown, the line grows past 80.
    const std::string long_line = tv::layer_statistics_line(std::vector<int>(13, 7));
    EXPECT_EQ(long_line.size(), 21u + 13u * 5u);
    EXPECT_EQ(long_line.substr(long_line.size() - 5), "    7");
}
