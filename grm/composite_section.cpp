#include "grm/composite_section.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "grm/gap_fill.h"
#include "grm/grm_services.h"
#include "library/arrays.h"
#include "library/message_box.h"
#include "library/numeric.h"
#include "library/velocity_colours.h"

DEPSECTPARMS depsect_parms;

namespace tv {

void reset_depsect_parms() { depsect_parms = DEPSECTPARMS{}; }

}  // namespace tv

namespace {

using Index = std::size_t;

constexpr float kNull = 1.0e20f;
constexpr float kNullLimit = 1.0e10f;

bool is_null(float v) { return !(v < kNullLimit); }
// A velocity that can be averaged: positive and not null.
bool usable_velocity(float v) { return v > 0.0f && v < kNullLimit; }

// The thickness per ms of time-depth of a layer of velocity a above a
// refractor of velocity b.
float thickness_factor(float a, float b) { return a * b / (1000.0f * std::sqrt(b * b - a * a)); }

// The rows of single-shot column `col` that the arrays hold.
int flat_rows(const TDRESULTS& r, int col) {
    if (col < 1 || col > static_cast<int>(r.NVFLAT.size())) return 0;
    int n = r.NVFLAT[static_cast<Index>(col - 1)];
    for (const Array2<float>* a : {&r.VELFLAT, &r.POSFIRST, &r.POSLAST, &r.POSC, &r.TDEPTH}) {
        if (col > a->cols()) return 0;
        n = std::min(n, a->rows());
    }
    if (col > r.LMASKFLAT.cols()) return 0;
    return std::max(0, std::min(n, r.LMASKFLAT.rows()));
}

// The harmonic mean of the unmasked single-shot velocities of a column whose
// segment covers x (both ends included); count and the two sums out.
void covering_velocities(const TDRESULTS& r, int col, float x, int& n, float& s1, float& s2) {
    n = 0;
    s1 = s2 = 0.0f;
    const int rows = flat_rows(r, col);
    for (int row = 1; row <= rows; ++row) {
        if (r.LMASKFLAT(row, col)) continue;
        if (!(r.POSFIRST(row, col) <= x && x <= r.POSLAST(row, col))) continue;
        const float v = r.VELFLAT(row, col);
        if (!usable_velocity(v)) continue;
        ++n;
        s1 += 1.0f / v;
        s2 += 1.0f / (v * v);
    }
}

// The mean of the unmasked single-shot time-depths of a column whose
// position lies within tol of x; null when there is none.
float covering_time_depth(const TDRESULTS& r, int col, float x, float tol) {
    int n = 0;
    float sum = 0.0f;
    const int rows = flat_rows(r, col);
    for (int row = 1; row <= rows; ++row) {
        if (r.LMASKFLAT(row, col)) continue;
        const float p = r.POSC(row, col);
        if (!(p - tol <= x && x <= p + tol)) continue;
        const float t = r.TDEPTH(row, col);
        if (is_null(t)) continue;
        ++n;
        sum += t;
    }
    return n > 0 ? sum / static_cast<float>(n) : kNull;
}

// The sums over the unmasked GRM segments of refractor k whose velocity
// pieces cover x: per piece, the time-depth at its sample nearest x and the
// piece's velocity (a piece without either there adds nothing).
struct SegmentSums {
    int count = 0;
    float t = 0.0f, tt = 0.0f;  // time-depths and their squares
    float s = 0.0f, ss = 0.0f;  // slownesses and their squares
};

// One velocity piece of a GRM segment: samples a..b (1-based) of the
// segment, whose positions lo and hi are its ends.
struct Piece {
    const TDSEGMENT* seg = nullptr;
    int m = 0;  // the piece (0-based)
    int a = 0, b = 0;
    float lo = 0.0f, hi = 0.0f;
    bool sorted = false;  // its positions finite and ascending
    int above = 0;        // sorted: the first sample beyond a above the last position swept
};

// The sample of a..b nearest x by the positions' distances from it, the
// last of equally near ones; a when none lies within 1.0e10 (NaN distances
// never count).
int nearest_by_scan(const float* pos, int a, int b, float x) {
    float best = 1.0e10f;
    int nearest = a;
    for (int p = a; p <= b; ++p) {
        const float d = std::fabs(x - pos[p - 1]);
        if (d <= best) {
            best = d;
            nearest = p;
        }
    }
    return nearest;
}

// The same on positions ascending and finite with pos(a) <= x <= pos(b),
// `above` the first sample beyond a whose position is above x (b + 1 when
// none): the distances fall up to the sample before it and rise from it on,
// so the last of the nearest is either the sample before `above` or the last
// of those from `above` on as near as it.
int nearest_from(const float* pos, int a, int b, int above, float x) {
    int nearest = above - 1;
    float best = std::fabs(x - pos[above - 2]);
    if (above <= b) {
        const float d = std::fabs(x - pos[above - 1]);
        if (d <= best) {
            best = d;
            nearest = above;
            while (nearest < b && std::fabs(x - pos[nearest]) <= d) ++nearest;
        }
    }
    return best <= 1.0e10f ? nearest : a;
}

// The velocity pieces of refractor k's unmasked segments, in the order of
// the segments and of their pieces, for the sums at positions along the
// section. Positions that come in ascending order are swept: the pieces
// whose first position has been reached come in, those whose last one has
// been passed go, and those left are summed in that same order, so that the
// sums stay those of taking every piece in turn, bit for bit; where a
// piece's positions are finite and ascending, the nearest sample is found
// from where the piece's last one was. Pieces that cover nothing (an end
// NaN, or the first beyond the last) are left out.
class PieceSweep {
public:
    PieceSweep(const TDRESULTS& r, int nsegs, int k) {
        for (int g = 0; g < nsegs; ++g) {
            const TDSEGMENT& seg = r.SEGS[static_cast<Index>(g)];
            if (seg.MASKED || seg.IREFR != k || seg.NVELS < 1) continue;
            const int npts = std::max(
                0, std::min(seg.NPTS, static_cast<int>(std::min(seg.XPOS.size(), seg.TDEP.size()))));
            const int nv =
                std::min({seg.NVELS, static_cast<int>(seg.VEL.size()), static_cast<int>(seg.IVFIRST.size()),
                          static_cast<int>(seg.IVLAST.size())});
            for (int m = 0; m < nv; ++m) {
                const int a = seg.IVFIRST[static_cast<Index>(m)], b = seg.IVLAST[static_cast<Index>(m)];
                if (a < 1 || b < a || b > npts) continue;
                const float* pos = seg.XPOS.data();
                const float lo = pos[a - 1], hi = pos[b - 1];
                if (!(lo <= hi)) continue;
                bool sorted = std::isfinite(lo) && std::isfinite(hi);
                for (int p = a; p < b && sorted; ++p) sorted = pos[p - 1] <= pos[p] && std::isfinite(pos[p]);
                pieces_.push_back(Piece{&seg, m, a, b, lo, hi, sorted, a + 1});
            }
        }
        by_lo_.resize(pieces_.size());
        for (Index n = 0; n < by_lo_.size(); ++n) by_lo_[n] = static_cast<int>(n);
        std::stable_sort(by_lo_.begin(), by_lo_.end(),
                         [this](int p, int q) { return piece(p).lo < piece(q).lo; });
    }

    // The sums at x, the next of the ascending positions.
    SegmentSums swept(float x) {
        arriving_.clear();
        while (next_ < by_lo_.size() && piece(by_lo_[next_]).lo <= x) arriving_.push_back(by_lo_[next_++]);
        std::sort(arriving_.begin(), arriving_.end());
        merged_.clear();
        const auto covers = [this, x](int p) { return x <= piece(p).hi; };
        auto a = active_.begin(), b = arriving_.begin();
        while (a != active_.end() || b != arriving_.end()) {
            const bool from_active = b == arriving_.end() || (a != active_.end() && *a < *b);
            const int p = from_active ? *a++ : *b++;
            if (covers(p)) merged_.push_back(p);
        }
        active_.swap(merged_);
        return sums(active_, x, false);
    }

    // The sums at x by a look at every piece, for positions that are not
    // ascending.
    SegmentSums scanned(float x) {
        every_.resize(pieces_.size());
        for (Index n = 0; n < every_.size(); ++n) every_[n] = static_cast<int>(n);
        return sums(every_, x, true);
    }

private:
    const Piece& piece(int p) const { return pieces_[static_cast<Index>(p)]; }

    // The sums over the pieces `which` at x: all of them covering it, or,
    // scanned, those among them that do.
    SegmentSums sums(const std::vector<int>& which, float x, bool scanned) {
        // The sums are kept in locals (not in the record returned) so that
        // they stay in registers over the loop.
        int c = 0;
        float st = 0.0f, stt = 0.0f, sv = 0.0f, svv = 0.0f;
        for (int p : which) {
            Piece& pc = pieces_[static_cast<Index>(p)];
            if (scanned && !(pc.lo <= x && x <= pc.hi)) continue;
            const TDSEGMENT& seg = *pc.seg;
            const float* pos = seg.XPOS.data();
            int nearest = 0;
            if (!scanned && pc.sorted) {
                while (pc.above <= pc.b && pos[pc.above - 1] <= x) ++pc.above;
                nearest = nearest_from(pos, pc.a, pc.b, pc.above, x);
            } else {
                nearest = nearest_by_scan(pos, pc.a, pc.b, x);
            }
            const float t = seg.TDEP[static_cast<Index>(nearest - 1)];
            const float v = seg.VEL[static_cast<Index>(pc.m)];
            if (is_null(t) || !usable_velocity(v)) continue;
            ++c;
            st += t;
            stt += t * t;
            sv += 1.0f / v;
            svv += 1.0f / (v * v);
        }
        return SegmentSums{c, st, stt, sv, svv};
    }

    std::vector<Piece> pieces_;
    std::vector<int> by_lo_;  // the pieces by their first position
    Index next_ = 0;          // the first of by_lo_ not come in
    std::vector<int> active_, arriving_, merged_, every_;
};

// The averages at every position: the surface velocity from the direct
// arrivals, and for each refractor the single-shot velocity and time-depth
// where the settings take them, replaced by the means of the GRM segments
// wherever segments cover the position (those positions are also counted for
// the refractor's average-velocity figure).
void average_at_positions(const TDRESULTS& r, const DEPSECTPARMS& set, DDSECTION& s) {
    const int np = s.NP, nr = s.NR;
    const float tol = r.SPACING;
    const int nsegs = std::max(0, std::min(r.NSEGS, static_cast<int>(r.SEGS.size())));
    std::vector<PieceSweep> sweeps;
    sweeps.reserve(static_cast<Index>(std::max(nr, 0)));
    for (int k = 1; k <= nr; ++k) sweeps.emplace_back(r, nsegs, k);
    bool ascending = true;
    for (int i = 1; i <= np && ascending; ++i) {
        const float x = s.DDPOS[static_cast<Index>(i - 1)];
        ascending = !std::isnan(x) && (i == 1 || !(x < s.DDPOS[static_cast<Index>(i - 2)]));
    }
    for (int i = 1; i <= np; ++i) {
        const float x = s.DDPOS[static_cast<Index>(i - 1)];
        s.DDVEL(i, 1) = kNull;
        if (set.IFILLSV != 4) {
            int n = 0;
            float s1 = 0.0f, s2 = 0.0f;
            covering_velocities(r, 1, x, n, s1, s2);
            if (n >= 1) {
                const float sm = s1 / static_cast<float>(n);
                const float q = s2 / static_cast<float>(n) - sm * sm;
                s.DDVEL(i, 1) = 1.0f / sm;
                s.DDVELE(i, 1) = q > 0.0f ? (1.0f / sm) * std::sqrt(q) / sm : 0.0f;
            }
        }
        for (int k = 1; k <= nr; ++k) {
            int n = 0;
            float s1 = 0.0f, s2 = 0.0f;
            covering_velocities(r, k + 1, x, n, s1, s2);
            const float si_velocity = n >= 1 ? static_cast<float>(n) / s1 : kNull;
            const float si_time_depth = covering_time_depth(r, k + 1, x, tol);
            s.DDVEL(i, k + 1) = (set.LSIVEL && k <= set.NSIVEL) ? si_velocity : kNull;
            s.DDTD(i, k) = (set.LSITD && k <= set.NSITD) ? si_time_depth : kNull;

            PieceSweep& sweep = sweeps[static_cast<Index>(k - 1)];
            const SegmentSums sum = ascending ? sweep.swept(x) : sweep.scanned(x);
            if (sum.count >= 1) {
                const float cf = static_cast<float>(sum.count);
                const float sm = sum.s / cf;
                const float q = sum.ss / cf - sm * sm;
                s.DDVEL(i, k + 1) = 1.0f / sm;
                s.DDNAVG[static_cast<Index>(k - 1)] += 1;
                s.DDVAVG[static_cast<Index>(k - 1)] += 1.0f / sm;
                s.DDVELE(i, k + 1) = q > 0.0f ? std::sqrt(q) * (1.0f / sm) / sm : 0.0f;
                const float mean = sum.t / cf;
                s.DDTD(i, k) = mean;
                const float rr = sum.tt / cf - mean * mean;
                s.DDTDE(i, k) = rr > 0.0f ? std::sqrt(rr) : 0.0f;
            }
        }
    }
}

// The average-velocity figure of each refractor's overburden, from the mean
// GRM velocity over the positions counted above, its largest X-Y distance and
// its largest time-depth; null where no position was counted. It stands for
// the layer above where the velocities above do not give a depth.
void overburden_velocities(const TDRESULTS& r, DDSECTION& s) {
    for (int k = 1; k <= s.NR; ++k) {
        float& figure = s.DDVAVG[static_cast<Index>(k - 1)];
        const int n = s.DDNAVG[static_cast<Index>(k - 1)];
        if (n < 1) {
            figure = kNull;
            continue;
        }
        const float vm = figure / static_cast<float>(n);
        figure = 0.0f;
        const float a = k <= static_cast<int>(r.XYMAX.size()) ? r.XYMAX[static_cast<Index>(k - 1)] : 0.0f;
        const float b = k <= static_cast<int>(r.TDMAX.size()) ? r.TDMAX[static_cast<Index>(k - 1)] : 0.0f;
        if (a > 0.0f && b > 0.0f) {
            // X-Y in length units against the time-depth in ms.
            const float f = 1000.0f * a / (1000.0f * a + 2.0f * vm * b);
            if (f > 0.0f) figure = vm * std::sqrt(f);
        }
    }
}

// The gaps of the surface velocities, the refractor velocities and the
// time-depths filled as the settings ask (1 the nearest value, 2
// interpolated; anything else leaves them), after the user's edits and
// before the depths are made from them.
void fill_gaps(const DEPSECTPARMS& set, DDSECTION& s) {
    const int np = s.NP;
    if (np < 1) return;
    const float* pos = s.DDPOS.data();
    if (set.IFILLSV == 1 || set.IFILLSV == 2) INTERPVEL(set.IFILLSV, set.LEXTSV, pos, s.DDVEL.column(1), np);
    if (set.IFILLRV == 1 || set.IFILLRV == 2)
        for (int k = 2; k <= s.NR + 1; ++k) INTERPVEL(set.IFILLRV, set.LEXTRV, pos, s.DDVEL.column(k), np);
    if (set.IFILLTD == 1 || set.IFILLTD == 2)
        for (int k = 1; k <= s.NR; ++k) INTERPVEL(set.IFILLTD, set.LEXTRV, pos, s.DDTD.column(k), np);
}

// The depths, top down at each position: from the time-depth and the
// velocities above where those are known and all slower than the refractor,
// else from the refractor's average-velocity figure.
void convert_depths(DDSECTION& s) {
    for (int i = 1; i <= s.NP; ++i) {
        for (int l = 1; l <= s.NR; ++l) {
            const float vl = s.DDVEL(i, l), vb = s.DDVEL(i, l + 1), tl = s.DDTD(i, l);
            bool layered = !is_null(tl) && !is_null(vl) && !is_null(vb);
            for (int k = 1; k < l && layered; ++k) {
                const float vk = s.DDVEL(i, k);
                layered = !is_null(vk) && vk < vb;
            }
            if (layered) {
                // Depths above that are all known, and time left for this layer.
                float tprime = tl;
                bool above_known = true;
                for (int k = 1; k < l; ++k) {
                    const float zk = s.DDDPTH(i, k), zk1 = k > 1 ? s.DDDPTH(i, k - 1) : 0.0f;
                    if (is_null(zk) || is_null(zk1)) above_known = false;
                    tprime -= (zk - zk1) / thickness_factor(s.DDVEL(i, k), vb);
                }
                const float zabove = l > 1 ? s.DDDPTH(i, l - 1) : 0.0f;
                if (above_known && tprime >= 0.0f && tprime <= kNullLimit && vl <= kNullLimit && vb <= kNullLimit &&
                    vb > vl && zabove <= kNullLimit) {
                    const float c = thickness_factor(vl, vb);
                    s.DDDPTH(i, l) = zabove + tprime * c;
                    float esum = 0.0f;
                    for (int k = 1; k <= l; ++k) esum += s.DDTDE(i, k);
                    s.DDDERR(i, l) = c * esum;
                } else {
                    s.DDDPTH(i, l) = kNull;
                    s.DDDERR(i, l) = 0.0f;
                }
                continue;
            }
            const float vbar = s.DDVAVG[static_cast<Index>(l - 1)];
            if (vb < kNullLimit && tl < kNullLimit && vbar > 0.0f && vbar < kNullLimit && vb > vbar) {
                const float c = thickness_factor(vbar, vb);
                s.DDVEL(i, l) = vbar;
                s.DDDPTH(i, l) = tl * c;
                s.DDDERR(i, l) = c * s.DDTDE(i, l);
            }
        }
    }
}

// The half X-Y of each refractor, averaged over the positions where
// every layer above it has a value of its own.
void optimum_xy(const DDSECTION& s, std::vector<float>& xyopt) {
    xyopt.assign(static_cast<Index>(std::max(s.NR, 0)), 0.0f);
    for (int l = 1; l <= s.NR; ++l) {
        float sum = 0.0f;
        int count = 0;
        for (int i = 1; i <= s.NP; ++i) {
            const float vb = s.DDVEL(i, l + 1);
            if (!(vb > 0.0f) || is_null(vb)) continue;
            bool ok = true;
            float h = 0.0f;
            for (int k = 1; k <= l && ok; ++k) {
                const float zk = s.DDDPTH(i, k), vk = s.DDVEL(i, k);
                const float zk1 = k > 1 ? s.DDDPTH(i, k - 1) : 0.0f;
                ok = zk > 0.0f && vk > 0.0f && vb > vk && vk != s.DDVAVG[static_cast<Index>(k - 1)] && !is_null(zk) &&
                     !is_null(vk);
                if (ok) h += (zk - zk1) * vk / std::sqrt(vb * vb - vk * vk);
            }
            if (ok && h > 0.0f) {
                sum += h;
                ++count;
            }
        }
        if (count > 0) xyopt[static_cast<Index>(l - 1)] = sum / static_cast<float>(count);
    }
}

}  // namespace

namespace tv {

bool section_has_refractor(const DDSECTION& s) {
    const int np = std::max(s.NP, 0), nr = std::max(s.NR, 0);
    const auto holds = [np](const Array2<float>& a, int first, int last) {
        for (int k = first; k <= std::min(last, a.cols()); ++k)
            for (int i = 1; i <= std::min(np, a.rows()); ++i)
                if (!is_null(a(i, k))) return true;
        return false;
    };
    return holds(s.DDTD, 1, nr) || holds(s.DDDPTH, 1, nr) || holds(s.DDVEL, 2, nr + 1);
}

CompositeOutcome build_composite_section(const TDRESULTS& r, int nr, const DEPSECTPARMS& set,
                                         const SectionEditor& editor, DDSECTION& section,
                                         std::vector<float>& xyopt) {
    if (!(section.DX > 0.0f)) return CompositeOutcome::BadSpacing;
    DDSECTION work;
    work.DX = section.DX;
    work.X1 = section.X1;
    work.X2 = section.X2;
    work.NR = std::max(nr, 0);
    const float steps = (work.X2 - work.X1) / work.DX;
    if (!(std::fabs(steps) < 1.0e8f)) return CompositeOutcome::NoStorage;
    work.NP = static_cast<int>(std::lround(steps)) + 1;
    if (work.NP < 0) work.NP = 0;
    // Per position: its distance, four arrays per refractor and two per
    // layer; a tiny spacing over many refractors can ask for more than the
    // machine holds.
    const double per_position = (1.0 + 4.0 * work.NR + 2.0 * (work.NR + 1.0)) * sizeof(float);
    if (!fits_in_memory(per_position * work.NP)) return CompositeOutcome::NoStorage;
    std::vector<float> estimates;
    try {
        allocate_section_arrays(work);
        estimates.reserve(static_cast<Index>(work.NR));
    } catch (const std::bad_alloc&) {
        return CompositeOutcome::NoStorage;
    }
    for (int i = 1; i <= work.NP; ++i)
        work.DDPOS[static_cast<Index>(i - 1)] = work.X1 + static_cast<float>(i - 1) * work.DX;
    work.DDTD.fill(kNull);
    work.DDDPTH.fill(kNull);
    work.DDVEL.fill(kNull);

    try {
        average_at_positions(r, set, work);
    } catch (const std::bad_alloc&) {
        return CompositeOutcome::NoStorage;
    }
    if (!section_has_refractor(work)) return CompositeOutcome::NoRefractor;
    overburden_velocities(r, work);
    if (!editor || editor(work) != 0) return CompositeOutcome::Cancelled;
    fill_gaps(set, work);
    const bool reset_range = VELCOLORMIN >= VELCOLORMAX;
    convert_depths(work);
    optimum_xy(work, estimates);
    if (reset_range) {
        float lo = kNull, hi = -kNull;
        for (int k = 1; k <= work.NR + 1 && work.NP > 0; ++k) FINDNX(work.DDVEL.column(k), work.NP, lo, hi);
        VELCOLORMIN = lo;
        VELCOLORMAX = hi;
    }
    work.LPRESENT = true;
    section = std::move(work);
    xyopt = std::move(estimates);
    return CompositeOutcome::Made;
}

}  // namespace tv

void AVERAGEGRM(const TDRESULTS& results, int nr, DDSECTION& section, std::vector<float>& xyopt, int& status) {
    int dialog = 0;
    tv::grm_depth_section_dialog(dialog);
    if (dialog != 0) {
        status = 1;
        return;
    }
    const tv::SectionEditor editor = [](DDSECTION& s) {
        int answer = 0;
        tv::grm_time_depth_dialog(s, answer);
        return answer;
    };
    switch (tv::build_composite_section(results, nr, depsect_parms, editor, section, xyopt)) {
    case tv::CompositeOutcome::Made: status = 0; break;
    case tv::CompositeOutcome::Cancelled: status = 1; break;
    case tv::CompositeOutcome::NoStorage:
        WINMSG(tv::kCannotAllocateComposite);
        status = -1;
        break;
    case tv::CompositeOutcome::BadSpacing:
        WINMSG(tv::kSectionSpacingNotPositive);
        status = -1;
        break;
    case tv::CompositeOutcome::NoRefractor:
        WINMSG(tv::kNoRefractedSegment);
        status = -1;
        break;
    }
}
