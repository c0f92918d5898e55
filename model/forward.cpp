/*
 * Runs the unmasked shots through one first-arrival calculator, stores the synthetic times, and
 * formats the resulting fit for display. The calculator takes the model once, then each shot, then
 * that shot's geophone positions, so these calls must keep that order. Residual sums stay in
 * locals and reach the pick file only after the last shot, which is why a cancelled run leaves the
 * old errors standing. The statistics switch is a stored callback, asked afresh at each query.
 */
#include "model/forward.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>

#include "kit/kit.h"
#include "library/missing.h"
#include "model/travel_times.h"

namespace {

// The geophones of a shot whose arrays are all there: NGEO, cut to the arrays
// the run reads and writes.
int geophones_held(const SHOTTIMES& shot, bool assign) {
    // A negative NGEO becomes 0 before the cast, which would otherwise turn it into a huge count.
    std::size_t n = static_cast<std::size_t>(std::max(shot.NGEO, 0));
    n = std::min({n, shot.OFFSETS.size(), shot.TRTIMES.size(), shot.SYNTIMES.size(),
                  shot.LMASK.size()});
    // ILAYER is written only with assignments, so a shorter one must not cut other runs.
    if (assign) n = std::min(n, shot.ILAYER.size());
    return static_cast<int>(n);
}

void set_calcflag(PICKFILE& pf, int s, bool value) {
    if (static_cast<std::size_t>(s) <= pf.CALCFLAG.size()) pf.CALCFLAG[s - 1] = value;
}

// "–": shown in place of a fit that no residual entered.
constexpr const char* kNoFit = "\xE2\x80\x93";

// Each fit text fills a field of 20 characters, blank-padded (the dash
// counts as one character).
constexpr std::size_t kFitTextChars = 20;

std::string fit_text(const char* label, float value, int residuals) {
    std::string text(label);
    text += residuals < 1 ? std::string(kNoFit) : IFmtWriteF(value, 8, 2) + " ms";
    std::size_t chars = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted: "RMS: " and the three-byte dash make 6
    // characters, so 14 blanks follow.
    for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (chars < kFitTextChars) text.append(kFitTextChars - chars, ' ');
    return text;
}

struct StatisticsQuery {
    std::function<bool()> on;
};
StatisticsQuery statistics_query;

}  // namespace

namespace tv {

ForwardSummary run_forward(PICKFILE& pf, const LAYERMODEL& model, bool assign,
                           ForwardMonitor* monitor, ForwardDrawing* drawing,
                           LayerCount count) {
    ForwardSummary summary;
    if (model.NBOD < 1) return summary;
    FirstArrivals arrivals;
    try {
        arrivals.reset(model);
        // One element more than the bodies, so a layer number indexes it directly.
        summary.layer_counts.assign(static_cast<std::size_t>(model.NBOD) + 1, 0);
    } catch (const std::bad_alloc&) {
        summary.status = -1;
        return summary;
    } catch (const std::length_error&) {
        summary.status = -1;
        return summary;
    }
    std::vector<int>& counts = summary.layer_counts;
    ForwardDrawing* const draw = model.draw_rays ? drawing : nullptr;
    const long long per_shot = pf.NGEOMAX;
    const long long total = static_cast<long long>(pf.NSHOTS) * per_shot;
    const int nshots =
        static_cast<int>(std::min<long long>(pf.NSHOTS, static_cast<long long>(pf.SHOTS.size())));

    int nlayers = 0;
    int n = 0;          // residuals counted
    float q = 0.0f;     // sum of their squares
    float sum = 0.0f;   // their sum
    for (int s = 1; s <= nshots; ++s) {
        SHOTTIMES& shot = pf.SHOTS[s - 1];
        set_calcflag(pf, s, false);
        if (shot.LSHOTMASK) continue;
        // Taken from the shot number so that masked shots still advance the progress: with NGEOMAX
        // 24, shot 3 reports from 49.
        long long counter = (s - 1) * per_shot;
        if (monitor && monitor->cancel_requested()) {
            summary.status = 1;
            summary.cancelled_shot = s;
            return summary;
        }
        const float xs = shot.SHOTX;
        const float ds = shot.SHOTDEPTH;
        arrivals.set_shot(xs, ds);
        const int ngeo = geophones_held(shot, assign);
        for (int g = 0; g < ngeo; ++g) {
            ++counter;
            if (monitor) monitor->progress(counter, total);
            const float xg = shot.OFFSETS[g];
            const Arrival a = arrivals.at(xg);
            // Leaves before a.layer is used, so nothing is counted, assigned or drawn here.
            if (a.t >= kNoArrival) {
                shot.SYNTIMES[g] = kNoArrival;
                continue;
            }
            shot.SYNTIMES[g] = 1000.0f * a.t;
            const float observed = shot.TRTIMES[g];
            if (isMissingLib(observed)) continue;
            // The mask removes a pick from the fit only; its layer is still assigned, counted and
            // drawn.
            if (!shot.LMASK[g]) {
                const float r = observed - shot.SYNTIMES[g];
                q = q + r * r;
                ++n;
                sum = sum + r;
            }
            if (assign) shot.ILAYER[g] = a.layer;
            nlayers = std::max(nlayers, a.layer);
            ++counts[a.layer];
            if (draw) draw->arrival_ray(model, xs, ds, xg, a.layer);
        }
        if (draw) draw->shot_symbol(model, xs, ds);
        set_calcflag(pf, s, true);
    }

    summary.residuals = n;
    if (n > 0) {
        // Residuals of 3 and -1 ms give q = 10 and n = 2: RMS 2.24, average 1.
        pf.RMSERR = std::sqrt(q / static_cast<float>(n));
        pf.AVGERR = sum / static_cast<float>(n);
    } else {
        pf.RMSERR = 0.0f;
        pf.AVGERR = 0.0f;
    }
    if (count == LayerCount::set) tv::set_layer_count(pf, nlayers);
    return summary;
}

std::string rms_status_text(float rms, int residuals) {
    return fit_text("RMS: ", rms, residuals);
}

std::string average_status_text(float average, int residuals) {
    return fit_text("Average: ", average, residuals);
}

std::string layer_statistics_line(const std::vector<int>& counts) {
    std::string line = "layer sensitivities: ";
    for (int c : counts) line += IFmtWriteI(c, 5);
    // The label has 21 characters, so 11 counts reach 76 and are padded, while 12 reach 81 and
    // stay uncut.
    if (line.size() < 80) line.resize(80, ' ');
    return line;
}

void set_layer_statistics_query(std::function<bool()> query) {
    statistics_query.on = std::move(query);
}

bool layer_statistics_on() {
    // An empty std::function throws when called, hence the test first.
    return statistics_query.on && statistics_query.on();
}

}  // namespace tv
