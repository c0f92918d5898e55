#include "model/pair_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "library/arrays.h"

namespace tv {

// Points of a shot that its arrays hold.
int held_points(const SHOTTIMES& shot) {
    const int held = std::min({shot.OFFSETS.size(), shot.TRTIMES.size(), shot.ILAYER.size()});
    return std::min(shot.NGEO, held);
}

// The spread's shots that feed a half: unmasked and holding points.
bool feeds_pairs(const SHOTTIMES& shot) { return !shot.LSHOTMASK && shot.NGEO > 0; }

int held_shots(const PICKFILE& pf) {
    return std::min(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
}

}  // namespace tv

namespace {

// The index (0-based) at which a point at x goes into a half of n entries
// whose positions pos(i) (0-based) give, first and last among them, so that
// the half stays ascending: 0 when the half is empty or its first position is
// not below x, n when x is not below its last position, else the first entry
// not below x, found by bisection (the steps of std::lower_bound, so that a
// half out of order, as NaN positions make it, takes each point where it
// always did).
template <typename Pos>
int insertion_index(int n, float x, float first_pos, float last_pos, Pos pos) {
    if (n == 0 || first_pos >= x) return 0;
    if (x >= last_pos) return n;
    int first = 0;
    int len = n;
    while (len > 0) {
        const int half = len >> 1;
        const int mid = first + half;
        if (pos(mid) < x) {
            first = mid + 1;
            len = len - half - 1;
        } else {
            len = half;
        }
    }
    return first;
}

// Fills an empty half point by point, each point going where insertion_index
// puts it. The points that go in front of those taken so far (as a shot's
// points taken from the last to the first do, one after the other) are held
// apart, filling a buffer from its end, until finish() puts them before the
// others; so that a half is built in a time that grows with its points,
// where an insertion at the front each time made it grow with their square.
// The half ends as the insertions one by one leave it, entry for entry, and
// its arrays beyond the points it takes are not touched.
class HalfBuilder {
public:
    // The half's arrays hold room for the `need` points that will be taken.
    HalfBuilder(SHOTTIMES& half, int need)
        : half_(half), x_(half.OFFSETS.data()), t_(half.TRTIMES.data()), l_(half.ILAYER.data()), need_(need) {}

    void take(float x, float t, int layer) {
        const int n = held_ + back_;
        const int at = insertion_index(n, x, first_, last_, [this](int i) { return position(i); });
        if (at == 0) first_ = x;
        if (at == n) last_ = x;
        if (at == n) {
            x_[back_] = x;
            t_[back_] = t;
            l_[back_] = layer;
            ++back_;
        } else if (at <= held_) {
            if (hx_.empty()) {
                hx_.resize(static_cast<std::size_t>(need_));
                ht_.resize(static_cast<std::size_t>(need_));
                hl_.resize(static_cast<std::size_t>(need_));
            }
            // The held entries before `at` move one place towards the buffer's start.
            const int first = need_ - held_;
            const auto open = [&](auto& v, auto value) {
                std::copy(v.begin() + first, v.begin() + first + at, v.begin() + first - 1);
                v[static_cast<std::size_t>(first - 1 + at)] = value;
            };
            open(hx_, x);
            open(ht_, t);
            open(hl_, layer);
            ++held_;
        } else {
            // Among the entries in the half's arrays: those from `at` on move up.
            const int k = at - held_;
            std::copy_backward(x_ + k, x_ + back_, x_ + back_ + 1);
            std::copy_backward(t_ + k, t_ + back_, t_ + back_ + 1);
            std::copy_backward(l_ + k, l_ + back_, l_ + back_ + 1);
            x_[k] = x;
            t_[k] = t;
            l_[k] = layer;
            ++back_;
        }
    }

    // The held entries go in front of the others; the half's count is set.
    void finish() {
        half_.NGEO = held_ + back_;
        if (held_ == 0) return;
        const int first = need_ - held_;
        const auto place = [&](auto* a, const auto& held) {
            std::copy_backward(a, a + back_, a + back_ + held_);
            std::copy(held.begin() + first, held.end(), a);
        };
        place(x_, hx_);
        place(t_, ht_);
        place(l_, hl_);
    }

private:
    // Position of entry i (0-based) of the half as built so far: the held
    // entries, then those in the half's arrays.
    float position(int i) const {
        return i < held_ ? hx_[static_cast<std::size_t>(need_ - held_ + i)] : x_[i - held_];
    }

    SHOTTIMES& half_;
    float* x_;
    float* t_;
    int* l_;
    int need_ = 0;
    int back_ = 0;  // entries in the half's arrays
    int held_ = 0;  // entries held, at the end of the buffers
    float first_ = 0.0f, last_ = 0.0f;  // the first and the last position, once there are entries
    std::vector<float> hx_, ht_;
    std::vector<int> hl_;
};

// Takes the unmasked points of one shot into a half: forward, its points at
// or beyond the shot in stored order; reverse, its points at or before it,
// from the last to the first. Raises highest to the largest layer taken.
template <bool forward>
void take_shot(const SHOTTIMES& shot, HalfBuilder& half, int& highest) {
    const int n = tv::held_points(shot);
    const float xs = shot.SHOTX;
    const float* pos = shot.OFFSETS.data();
    const float* time = shot.TRTIMES.data();
    const int* layer = shot.ILAYER.data();
    const Logical* mask = shot.LMASK.data();
    const int masks = static_cast<int>(shot.LMASK.size());
    int top = highest;
    for (int i = 0; i < n; ++i) {
        const int k0 = forward ? i : n - 1 - i;
        if (k0 < masks && mask[k0]) continue;  // masked
        const float x = pos[k0];
        if (forward ? x < xs : x > xs) continue;
        half.take(x, time[k0], layer[k0]);
        top = std::max(top, layer[k0]);
    }
    highest = top;
}

// Removes entry i (1-based) of the half's positions, times and layers.
void remove_point(SHOTTIMES& half, int i) {
    const int n = half.NGEO;
    SHIFTF(&half.OFFSETS[i - 1], n - i + 1, -1);
    SHIFTF(&half.TRTIMES[i - 1], n - i + 1, -1);
    SHIFTI(&half.ILAYER[i - 1], n - i + 1, -1);
    half.NGEO = n - 1;
}

}  // namespace

namespace tv {

// What both builders begin with: the header words and two empty halves.
void start_pair(const PICKFILE& spread, PICKFILE& pair) {
    pair.NLAYERS = spread.NLAYERS;
    pair.NGEOMAX = spread.NGEOMAX;
    pair.SHOTS[0].NGEO = 0;
    pair.SHOTS[1].NGEO = 0;
}

bool holds_pair(const PICKFILE& pair) { return pair.SHOTS.size() >= 2; }

// Combines readings at one position in the forward half, walking away from
// the shot (upwards): the lower entry survives with its own layer.
void combine_forward(SHOTTIMES& half, bool shift) {
    std::vector<float>& x = half.OFFSETS;
    std::vector<float>& t = half.TRTIMES;
    int i = 1;
    while (i < half.NGEO) {
        if (x[i] == x[i - 1]) {
            if (shift) {
                const float d = t[i] - t[i - 1];
                for (int k = i - 1; k < half.NGEO; ++k) t[k] += d;
            } else {
                t[i - 1] = (t[i - 1] + t[i]) * 0.5f;
            }
            remove_point(half, i + 1);
        } else {
            ++i;
        }
    }
}

// The same in the reverse half, walking away from the shot (downwards): of
// entries i - 1 and i the lower survives, and with shift every point before
// it moves with it.
void combine_reverse(SHOTTIMES& half, bool shift) {
    std::vector<float>& x = half.OFFSETS;
    std::vector<float>& t = half.TRTIMES;
    for (int i = half.NGEO; i > 1; --i) {
        if (x[i - 2] != x[i - 1]) continue;
        if (shift) {
            const float d = t[i - 1] - t[i - 2];
            for (int k = 0; k < i - 1; ++k) t[k] += d;
        } else {
            t[i - 2] = (t[i - 2] + t[i - 1]) * 0.5f;
        }
        remove_point(half, i);
    }
}

bool at_shot_position(float x, float p, float dx) {
    return std::fabs(x - p) / dx <= 0.25f;
}

int first_shot_at(const PICKFILE& spread, float p) {
    for (int s = 0; s < held_shots(spread); ++s) {
        const SHOTTIMES& shot = spread.SHOTS[s];
        if (!shot.LSHOTMASK && at_shot_position(shot.SHOTX, p, spread.GEOSPACE)) return s + 1;
    }
    return 0;
}

std::vector<int> shots_at(const PICKFILE& spread, float p) {
    std::vector<int> shots;
    for (int s = 0; s < held_shots(spread); ++s) {
        const SHOTTIMES& shot = spread.SHOTS[s];
        if (feeds_pairs(shot) && at_shot_position(shot.SHOTX, p, spread.GEOSPACE)) shots.push_back(s);
    }
    return shots;
}

std::vector<PositionShots> shots_by_position(const PICKFILE& spread) {
    const int npos = std::min(spread.NSHOTPOS, static_cast<int>(spread.SHOTPOS.size()));
    std::vector<PositionShots> at(static_cast<std::size_t>(std::max(npos, 0)));
    for (int p = 0; p < npos; ++p) {
        const float x = spread.SHOTPOS[static_cast<std::size_t>(p)];
        at[static_cast<std::size_t>(p)].feeding = shots_at(spread, x);
        at[static_cast<std::size_t>(p)].first = first_shot_at(spread, x);
    }
    return at;
}

bool gather_half(const PICKFILE& spread, SHOTTIMES& half, float p, bool forward, int& highest) {
    try {
        return gather_half(spread, shots_at(spread, p), half, forward, highest);
    } catch (const std::bad_alloc&) {
        half.NGEO = 0;
        return false;
    }
}

bool gather_half(const PICKFILE& spread, const std::vector<int>& shots, SHOTTIMES& half, bool forward,
                 int& highest) {
    half.NGEO = 0;
    int need = 0;
    for (int s : shots) need += held_points(spread.SHOTS[static_cast<std::size_t>(s)]);
    if (need > shot_capacity(half) && grow_shot_arrays(half, need) != 0) return false;
    try {
        HalfBuilder builder(half, need);
        for (int s : shots) {
            const SHOTTIMES& shot = spread.SHOTS[static_cast<std::size_t>(s)];
            if (forward) {
                take_shot<true>(shot, builder, highest);
            } else {
                take_shot<false>(shot, builder, highest);
            }
        }
        builder.finish();
    } catch (const std::bad_alloc&) {
        half.NGEO = 0;
        return false;
    }
    return true;
}

namespace {

// What both pair builders do around the filling of the halves: the header
// words, each half's shot position, depth and uphole time, and both halves
// emptied when `fill` fails (-1).
template <typename Fill>
int fill_pair(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr, float tupf,
              float tupr, Fill fill) {
    start_pair(spread, pair);
    SHOTTIMES& fwd = pair.SHOTS[0];
    SHOTTIMES& rev = pair.SHOTS[1];
    fwd.SHOTX = xf;
    fwd.SHOTDEPTH = zf;
    fwd.UPHOLE = tupf;
    rev.SHOTX = xr;
    rev.SHOTDEPTH = zr;
    rev.UPHOLE = tupr;
    if (fill(fwd, rev)) return 0;
    fwd.NGEO = 0;
    rev.NGEO = 0;
    return -1;
}

}  // namespace

const PairBuilder::Half* PairBuilder::half(int p, bool forward) {
    Half& h = forward ? forward_ : reverse_[static_cast<std::size_t>(p - 1)];
    if (forward && forward_at_ != p) {
        h.made = false;
        forward_at_ = p;
    }
    if (h.made) return &h;
    try {
        const std::vector<int>& shots = at_[static_cast<std::size_t>(p - 1)].feeding;
        int top = INT_MIN;
        if (!gather_half(spread_, shots, work_, forward, top)) return nullptr;
        h.gathered = work_.NGEO;
        h.need = 0;
        for (int s : shots) h.need += held_points(spread_.SHOTS[static_cast<std::size_t>(s)]);
        h.top = top;
        if (forward) {
            combine_forward(work_, shift_);
        } else {
            combine_reverse(work_, shift_);
        }
        h.count = work_.NGEO;
        const auto n = static_cast<std::ptrdiff_t>(h.gathered);
        h.x.assign(work_.OFFSETS.begin(), work_.OFFSETS.begin() + n);
        h.t.assign(work_.TRTIMES.begin(), work_.TRTIMES.begin() + n);
        h.layer.assign(work_.ILAYER.begin(), work_.ILAYER.begin() + n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    h.made = true;
    return &h;
}

bool PairBuilder::copy_into(const Half& h, SHOTTIMES& half) {
    half.NGEO = 0;
    if (h.need > shot_capacity(half) && grow_shot_arrays(half, h.need) != 0) return false;
    std::copy(h.x.begin(), h.x.end(), half.OFFSETS.begin());
    std::copy(h.t.begin(), h.t.end(), half.TRTIMES.begin());
    std::copy(h.layer.begin(), h.layer.end(), half.ILAYER.begin());
    half.NGEO = h.count;
    return true;
}

int PairBuilder::build(PICKFILE& pair, int i, int j, float xf, float xr, float zf, float zr, float tupf,
                       float tupr, int& highest_layer) {
    const PositionShots& at_i = at_[static_cast<std::size_t>(i - 1)];
    const PositionShots& at_j = at_[static_cast<std::size_t>(j - 1)];
    if (!holds_pair(pair)) return -1;
    const Half* f = half(i, true);
    const Half* r = f ? half(j, false) : nullptr;
    if (f && r && (f->gathered == 0 || r->gathered == 0))
        return build_pair(spread_, pair, xf, xr, zf, zr, tupf, tupr, highest_layer, shift_,
                          {at_i.feeding, at_j.feeding});
    return fill_pair(spread_, pair, xf, xr, zf, zr, tupf, tupr, [&](SHOTTIMES& fwd, SHOTTIMES& rev) {
        if (!f || !r || !copy_into(*f, fwd) || !copy_into(*r, rev)) return false;
        highest_layer = std::max({highest_layer, f->top, r->top});
        return true;
    });
}

int make_pair_file(const PICKFILE& spread, PICKFILE& pair) {
    try {
        PICKFILE fresh;
        fresh.NLAYERS = spread.NLAYERS;
        fresh.NGEOMAX = spread.NGEOMAX;
        fresh.GEOSPACE = spread.GEOSPACE;
        int status = 0;
        ALLOCPF(fresh, 2, status);
        if (status != 0) return -1;
        fresh.NSHOTS = 2;
        for (SHOTTIMES& half : fresh.SHOTS) {
            ALLOCSH(half, spread.NGEOMAX, status);
            if (status != 0) return -1;
        }
        pair = std::move(fresh);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int build_pair(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
               float tupf, float tupr, int& highest_layer, bool shift) {
    try {
        return build_pair(spread, pair, xf, xr, zf, zr, tupf, tupr, highest_layer, shift,
                          {shots_at(spread, xf), shots_at(spread, xr)});
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int build_pair(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
               float tupf, float tupr, int& highest_layer, bool shift, const PairShots& shots) {
    if (!holds_pair(pair)) return -1;
    return fill_pair(spread, pair, xf, xr, zf, zr, tupf, tupr, [&](SHOTTIMES& fwd, SHOTTIMES& rev) {
        if (!gather_half(spread, shots.forward, fwd, true, highest_layer) ||
            !gather_half(spread, shots.reverse, rev, false, highest_layer))
            return false;
        if (fwd.NGEO == 0 || rev.NGEO == 0) return true;
        combine_forward(fwd, shift);
        combine_reverse(rev, shift);
        return true;
    });
}

}  // namespace tv
