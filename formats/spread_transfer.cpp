// SRTOTT: a shot record's picks into its shot of the spread; and the send of
// only what changed in a record shown in a window or editor.

#include "formats/spread_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "library/numeric.h"

namespace {

// Traces the record's arrays really hold (NTRACE may name more than a record
// without arrays has).
std::size_t usable_traces(const SHOTREC& sr) {
    std::size_t n = sr.NTRACE > 0 ? static_cast<std::size_t>(sr.NTRACE) : 0;
    return std::min({n, sr.IBPICK.size(), sr.GEOLOC.size(), sr.GEOLOCY.size(), sr.GEOELE.size()});
}

// The time of pick p: the product first, then the delay, both in single
// precision.
float pick_time(int p, float dt, float delay) {
    const float product = static_cast<float>(p) * dt;
    return product + delay;
}

}  // namespace

int SRTOTT(const SHOTREC& sr, SHOTTIMES& shot) {
    const std::size_t n = usable_traces(sr);
    if (tv::grow_shot_arrays(shot, static_cast<int>(n)) != 0) return -1;

    int m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (sr.IBPICK[i] <= 0) continue;
        const std::size_t k = static_cast<std::size_t>(m++);
        shot.MapLoc[k] = static_cast<int>(i) + 1;
        shot.OFFSETS[k] = sr.GEOLOC[i];
        shot.TRTIMES[k] = pick_time(sr.IBPICK[i], sr.DT, sr.DELAY);
        shot.GEOLOCE[k] = sr.GEOLOC[i];
        shot.GEOLOCN[k] = sr.GEOLOCY[i];
        shot.GEOLOCZ[k] = sr.GEOELE[i];
        shot.OFFLINES[k] = 0.0f;
        shot.GEOLOC[k] = sr.GEOLOC[i];
        shot.GEOLOCY[k] = sr.GEOLOCY[i];
    }

    shot.NGEO = m;
    shot.GEOMIN = tv::kNoGeoMin;
    shot.GEOMAX = tv::kNoGeoMax;
    FINDNX(shot.OFFSETS.data(), m, shot.GEOMIN, shot.GEOMAX);

    shot.SHOTX = sr.SHOTX;
    shot.SHOTXREC = sr.SHOTX;
    shot.SHOTYREC = sr.SHOTY;
    shot.SHOTY = sr.SHOTY;
    shot.SHOTDEPTH = sr.SHOTDEPTH;
    shot.UPHOLE = sr.UPHOLE;
    shot.SHOTNO = sr.ISHOT;
    shot.SHOTELEV = sr.SHOTELEV;
    shot.DELAY = sr.DELAY;
    shot.GEOX1 = m > 0 ? shot.OFFSETS[0] : 0.0f;
    shot.GEOXN = m > 0 ? shot.OFFSETS[static_cast<std::size_t>(m) - 1] : 0.0f;
    shot.GEOY1 = 0.0f;
    shot.GEOYN = 0.0f;
    return 0;
}

namespace {

// One geophone entry: a value of each of the twelve arrays.
struct Entry {
    float e = 0.0f, n = 0.0f, z = 0.0f, offset = 0.0f, offline = 0.0f, time = 0.0f, synthetic = 0.0f;
    int layer = 0, trace = 0;
    float x = 0.0f, y = 0.0f;
    bool mask = false;
};

Entry entry_of(const SHOTTIMES& s, std::size_t g) {
    return {s.GEOLOCE[g], s.GEOLOCN[g], s.GEOLOCZ[g], s.OFFSETS[g], s.OFFLINES[g], s.TRTIMES[g],
            s.SYNTIMES[g], s.ILAYER[g], s.MapLoc[g], s.GEOLOC[g], s.GEOLOCY[g], s.LMASK[g]};
}

void put_entry(SHOTTIMES& s, std::size_t k, const Entry& v) {
    s.GEOLOCE[k] = v.e;
    s.GEOLOCN[k] = v.n;
    s.GEOLOCZ[k] = v.z;
    s.OFFSETS[k] = v.offset;
    s.OFFLINES[k] = v.offline;
    s.TRTIMES[k] = v.time;
    s.SYNTIMES[k] = v.synthetic;
    s.ILAYER[k] = v.layer;
    s.MapLoc[k] = v.trace;
    s.GEOLOC[k] = v.x;
    s.GEOLOCY[k] = v.y;
    s.LMASK[k] = v.mask;
}

// Equal as stored: the same bits (a NaN stays equal to itself).
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The built entry a as entry b of the shot. A trace number where b has
// none is no change by itself: the shot's geophones were matched to their
// traces by position, and they still are.
bool same_entry(const Entry& a, const Entry& b) {
    return same(a.e, b.e) && same(a.n, b.n) && same(a.z, b.z) && same(a.offset, b.offset) &&
           same(a.offline, b.offline) && same(a.time, b.time) && same(a.synthetic, b.synthetic) &&
           a.layer == b.layer && (a.trace == b.trace || b.trace == 0) && same(a.x, b.x) &&
           same(a.y, b.y) && a.mask == b.mask;
}

// A built entry and the trace of the record it stands for (1-based, 0 none).
struct Built {
    Entry value;
    int trace = 0;
};

// The shot values SRTOTT copies from a record.
struct ShotValues {
    float shotx, shotxrec, shoty, shotyrec, depth, uphole, elevation, delay;
    int number;
};

ShotValues values_of(const SHOTTIMES& s) {
    return {s.SHOTX, s.SHOTXREC, s.SHOTY, s.SHOTYREC, s.SHOTDEPTH, s.UPHOLE, s.SHOTELEV, s.DELAY, s.SHOTNO};
}

bool same_values(const ShotValues& a, const ShotValues& b) {
    return same(a.shotx, b.shotx) && same(a.shotxrec, b.shotxrec) && same(a.shoty, b.shoty) &&
           same(a.shotyrec, b.shotyrec) && same(a.depth, b.depth) && same(a.uphole, b.uphole) &&
           same(a.elevation, b.elevation) && same(a.delay, b.delay) && a.number == b.number;
}

// The snapshot after SRTOTT: trace i showed entry k when it carried the k-th
// pick.
void remember_whole(tv::ShownRecord& shown, const SHOTREC& sr, const SHOTTIMES& shot) {
    std::vector<int> entry;
    try {
        entry.assign(usable_traces(sr), 0);
    } catch (const std::bad_alloc&) {
        tv::forget_shown(shown);
        return;
    }
    int k = 0;
    for (std::size_t i = 0; i < entry.size(); ++i)
        if (sr.IBPICK[i] > 0) entry[i] = ++k;
    if (tv::remember_shown(shown, sr, entry, shot.NGEO) != 0) tv::forget_shown(shown);
}

// The record's shot values into a copy of them under the same names
// (tv::RecordValues, tv::ShownRecord).
template <class Values>
void take_shot_values(Values& v, const SHOTREC& sr) {
    v.SHOTX = sr.SHOTX;
    v.SHOTY = sr.SHOTY;
    v.SHOTELEV = sr.SHOTELEV;
    v.SHOTDEPTH = sr.SHOTDEPTH;
    v.UPHOLE = sr.UPHOLE;
    v.DELAY = sr.DELAY;
    v.ISHOT = sr.ISHOT;
}

}  // namespace

namespace tv {

bool record_values_of(const SHOTREC& sr, std::size_t n, RecordValues& out) {
    n = std::min({n, sr.GEOLOC.size(), sr.GEOLOCY.size(), sr.GEOELE.size(), sr.SHOTLOCX.size(),
                  sr.SHOTLOCY.size(), sr.GOFF.size()});
    const auto first = [n](const std::vector<float>& v) {
        return std::vector<float>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
    };
    RecordValues v;
    try {
        v.x = first(sr.GEOLOC);
        v.y = first(sr.GEOLOCY);
        v.z = first(sr.GEOELE);
        v.sx = first(sr.SHOTLOCX);
        v.sy = first(sr.SHOTLOCY);
        v.offset = first(sr.GOFF);
        v.UNITS = sr.UNITS;
    } catch (const std::bad_alloc&) {
        return false;
    }
    take_shot_values(v, sr);
    out = std::move(v);
    return true;
}

namespace {

// The trace values of shown trace o that sr's trace i holds otherwise.
std::uint8_t trace_changes(const SHOTREC& sr, std::size_t i, const ShownRecord& shown, std::size_t o) {
    std::uint8_t bits = 0;
    const auto differs = [&](const std::vector<float>& now, const std::vector<float>& then, SavedField f) {
        if (i < now.size() && o < then.size() && !same(now[i], then[o])) bits |= field_bit(f);
    };
    differs(sr.GEOLOC, shown.x, SavedField::receiver_x);
    differs(sr.GEOLOCY, shown.y, SavedField::receiver_y);
    differs(sr.GEOELE, shown.z, SavedField::receiver_elevation);
    differs(sr.SHOTLOCX, shown.sx, SavedField::source_x);
    differs(sr.SHOTLOCY, shown.sy, SavedField::source_y);
    return bits;
}

// The shot values that sr holds otherwise than the snapshot.
std::uint16_t shot_changes(const SHOTREC& sr, const ShownRecord& shown) {
    std::uint16_t bits = 0;
    const auto differs = [&](bool changed, SavedField f) {
        if (changed) bits |= field_bit(f);
    };
    differs(!same(sr.SHOTX, shown.SHOTX), SavedField::shot_x);
    differs(!same(sr.SHOTY, shown.SHOTY), SavedField::shot_y);
    differs(!same(sr.SHOTELEV, shown.SHOTELEV), SavedField::shot_elevation);
    differs(!same(sr.SHOTDEPTH, shown.SHOTDEPTH), SavedField::shot_depth);
    differs(!same(sr.UPHOLE, shown.UPHOLE), SavedField::uphole);
    differs(!same(sr.DELAY, shown.DELAY), SavedField::delay);
    differs(sr.ISHOT != shown.ISHOT, SavedField::shot_number);
    differs(sr.UNITS != shown.UNITS, SavedField::unit);
    return bits;
}

// What a snapshot of sr hands on to the next one: what the file holds and
// what was written, and the values changed, by the traces of sr now (each
// trace's place in the old snapshot is its origin there). False when there
// is no memory for it.
bool hand_on(const SHOTREC& sr, std::size_t n, const ShownRecord& old, ShownRecord& fresh) {
    fresh.edited.assign(n, 0);
    fresh.written.assign(n, 0);
    if (old.record != &sr) return true;
    fresh.edited_shot = old.edited_shot | shot_changes(sr, old);
    fresh.written_shot = old.written_shot;
    const bool known = !old.file.x.empty();
    if (known) {
        RecordValues& f = fresh.file;
        f = old.file;
        for (std::vector<float>* v : {&f.x, &f.y, &f.z, &f.sx, &f.sy, &f.offset}) v->assign(n, 0.0f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int origin = i < old.origin.size() ? old.origin[i] : 0;
        if (origin < 1 || static_cast<std::size_t>(origin) > old.x.size()) {
            // A trace the old snapshot did not show: nothing of the file is known for it.
            if (known) fresh.file = RecordValues{};
            continue;
        }
        const auto o = static_cast<std::size_t>(origin - 1);
        if (o < old.edited.size()) fresh.edited[i] = old.edited[o];
        if (o < old.written.size()) fresh.written[i] = old.written[o];
        fresh.edited[i] |= trace_changes(sr, i, old, o);
        if (!fresh.file.x.empty() && o < old.file.x.size()) {
            const RecordValues& a = old.file;
            RecordValues& b = fresh.file;
            b.x[i] = a.x[o];
            b.y[i] = a.y[o];
            b.z[i] = a.z[o];
            b.sx[i] = a.sx[o];
            b.sy[i] = a.sy[o];
            b.offset[i] = a.offset[o];
        }
    }
    return true;
}

}  // namespace

int remember_shown(ShownRecord& shown, const SHOTREC& sr, const std::vector<int>& entry_of_trace,
                   int ngeo) {
    const std::size_t n = usable_traces(sr);
    ShownRecord fresh;
    try {
        fresh.pick.assign(sr.IBPICK.begin(), sr.IBPICK.begin() + static_cast<std::ptrdiff_t>(n));
        fresh.x.assign(sr.GEOLOC.begin(), sr.GEOLOC.begin() + static_cast<std::ptrdiff_t>(n));
        fresh.y.assign(sr.GEOLOCY.begin(), sr.GEOLOCY.begin() + static_cast<std::ptrdiff_t>(n));
        fresh.z.assign(sr.GEOELE.begin(), sr.GEOELE.begin() + static_cast<std::ptrdiff_t>(n));
        fresh.sx.assign(n, 0.0f);
        fresh.sy.assign(n, 0.0f);
        std::copy_n(sr.SHOTLOCX.begin(), std::min(n, sr.SHOTLOCX.size()), fresh.sx.begin());
        std::copy_n(sr.SHOTLOCY.begin(), std::min(n, sr.SHOTLOCY.size()), fresh.sy.begin());
        fresh.UNITS = sr.UNITS;
        fresh.entry.assign(n, 0);
        fresh.origin.resize(n);
        fresh.file_trace.resize(n);
        if (!hand_on(sr, n, shown, fresh)) throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        forget_shown(shown);
        return -1;
    }
    for (std::size_t i = 0; i < n; ++i) {
        fresh.origin[i] = static_cast<int>(i) + 1;
        fresh.file_trace[i] = static_cast<int>(i) + 1;
        if (i < entry_of_trace.size() && entry_of_trace[i] >= 1 && entry_of_trace[i] <= ngeo)
            fresh.entry[i] = entry_of_trace[i];
    }
    fresh.file_traces = static_cast<int>(n);
    fresh.record = &sr;
    fresh.ngeo = ngeo;
    fresh.DT = sr.DT;
    take_shot_values(fresh, sr);
    shown = std::move(fresh);
    return 0;
}

void forget_shown(ShownRecord& shown) { shown = ShownRecord{}; }

void follow_flipped_traces(ShownRecord& shown) {
    if (shown.record == nullptr) return;
    std::reverse(shown.file_trace.begin(), shown.file_trace.end());
}

bool FileNumbering::unchanged() const {
    if (!known || static_cast<int>(before.size()) != traces_before) return false;
    for (std::size_t k = 0; k < before.size(); ++k)
        if (before[k] != static_cast<int>(k) + 1) return false;
    return true;
}

FileNumbering numbering_if_saved(const SHOTREC& sr, const ShownRecord& shown) {
    FileNumbering numbering;
    if (shown.record != &sr || shown.file_trace.size() != usable_traces(sr) || shown.file_traces < 1)
        return numbering;
    try {
        numbering.before = shown.file_trace;
    } catch (const std::bad_alloc&) {
        return FileNumbering{};
    }
    numbering.traces_before = shown.file_traces;
    numbering.known = true;
    return numbering;
}

void renumber_as_saved(const SHOTREC& sr, ShownRecord& shown) {
    if (shown.record != &sr) return;
    const std::size_t n = usable_traces(sr);
    try {
        shown.file_trace.resize(n);
    } catch (const std::bad_alloc&) {
        forget_shown(shown);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) shown.file_trace[i] = static_cast<int>(i) + 1;
    shown.file_traces = static_cast<int>(n);
    shown.samples_shifted = false;
}

namespace {

// The geophones of a shot a renumbered file leaves, each with its new trace
// number. False when storage ran out.
bool renumbered_entries(const SHOTTIMES& shot, const FileNumbering& numbering, std::vector<Entry>& kept,
                        int& lost, bool& moved) {
    lost = 0;
    moved = false;
    kept.clear();
    const int ngeo = std::min(std::max(shot.NGEO, 0), shot_capacity(shot));
    // Found by position, the geophones follow the positions, which the file
    // keeps.
    if (!numbering.known || ngeo < 1 || shot.MapLoc.empty() || shot.MapLoc[0] < 1) return true;
    const int old_traces = numbering.traces_before;
    std::vector<int> now_of_old;
    try {
        now_of_old.assign(static_cast<std::size_t>(std::max(old_traces, 0)) + 1, 0);
        kept.reserve(static_cast<std::size_t>(ngeo));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t k = 0; k < numbering.before.size(); ++k) {
        const int t = numbering.before[k];
        if (t >= 1 && t <= old_traces) now_of_old[static_cast<std::size_t>(t)] = static_cast<int>(k) + 1;
    }
    for (int g = 0; g < ngeo; ++g) {
        Entry v = entry_of(shot, static_cast<std::size_t>(g));
        if (v.trace >= 1 && v.trace <= old_traces) {
            const int now = now_of_old[static_cast<std::size_t>(v.trace)];
            if (now == 0) {
                ++lost;
                continue;
            }
            moved = moved || now != v.trace;
            v.trace = now;
        }
        kept.push_back(v);
    }
    return true;
}

}  // namespace

int geophones_lost_by_renumbering(const SHOTTIMES& shot, const FileNumbering& numbering) {
    std::vector<Entry> kept;
    int lost = 0;
    bool moved = false;
    if (!renumbered_entries(shot, numbering, kept, lost, moved)) return 0;
    return lost;
}

RecordSend follow_renumbered_file(SHOTTIMES& shot, const FileNumbering& numbering) {
    std::vector<Entry> kept;
    int lost = 0;
    bool moved = false;
    if (!renumbered_entries(shot, numbering, kept, lost, moved)) return RecordSend::failed;
    if (lost == 0 && !moved) return RecordSend::nothing;
    const int m = static_cast<int>(kept.size());
    for (int k = 0; k < m; ++k) put_entry(shot, static_cast<std::size_t>(k), kept[static_cast<std::size_t>(k)]);
    shot.NGEO = m;
    if (lost > 0) {
        shot.GEOMIN = kNoGeoMin;
        shot.GEOMAX = kNoGeoMax;
        FINDNX(shot.OFFSETS.data(), m, shot.GEOMIN, shot.GEOMAX);
        shot.GEOX1 = m > 0 ? shot.OFFSETS[0] : 0.0f;
        shot.GEOXN = m > 0 ? shot.OFFSETS[static_cast<std::size_t>(m) - 1] : 0.0f;
    }
    return RecordSend::sent;
}

void follow_kept_traces(ShownRecord& shown, const std::vector<int>& kept) {
    if (shown.record == nullptr) return;
    std::vector<int> origin, file_trace;
    try {
        origin.reserve(kept.size());
        file_trace.reserve(kept.size());
    } catch (const std::bad_alloc&) {
        forget_shown(shown);
        return;
    }
    for (const int k : kept) {
        const bool known = k >= 1 && static_cast<std::size_t>(k) <= shown.origin.size();
        origin.push_back(known ? shown.origin[static_cast<std::size_t>(k - 1)] : 0);
        const bool filed = k >= 1 && static_cast<std::size_t>(k) <= shown.file_trace.size();
        file_trace.push_back(filed ? shown.file_trace[static_cast<std::size_t>(k - 1)] : k);
    }
    shown.origin.swap(origin);
    shown.file_trace.swap(file_trace);
}

namespace {

// The number trace i + 1 of the record has in the shot's file: Remove Traces
// renumbers the record in memory only, and MapLoc must find the geophone's
// trace when the shot is read again.
int file_trace_of(const ShownRecord& shown, std::size_t i) {
    return i < shown.file_trace.size() ? shown.file_trace[i] : static_cast<int>(i) + 1;
}

// Whether the snapshot describes sr over the shot as it is now: a send can
// then carry what changed.
bool snapshot_holds(const SHOTREC& sr, const ShownRecord& shown, const SHOTTIMES& shot) {
    const int ngeo = std::min(std::max(shot.NGEO, 0), shot_capacity(shot));
    return shown.record == &sr && shown.origin.size() == usable_traces(sr) &&
           shown.ngeo == shot.NGEO && ngeo == shot.NGEO;
}

// The geophone entries a send of what changed in sr makes of the shot's, in
// their order (the snapshot holds). False when storage ran out.
bool plan_entries(const SHOTREC& sr, const ShownRecord& shown, const SHOTTIMES& shot,
                  std::vector<Built>& built) {
    const std::size_t n = usable_traces(sr);
    const int ngeo = shot.NGEO;
    const bool dt_changed = !same(sr.DT, shown.DT);
    const bool delay_changed = !same(sr.DELAY, shown.DELAY);
    const std::size_t shown_traces = shown.pick.size();

    std::vector<int> trace_of_entry;  // per entry: its trace now, 0 none, -1 removed
    std::vector<int> now_of_shown;    // per shown trace: its number now, 0 removed
    try {
        built.clear();
        built.reserve(static_cast<std::size_t>(ngeo) + n);
        trace_of_entry.assign(static_cast<std::size_t>(ngeo), 0);
        now_of_shown.assign(shown_traces, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t c = 0; c < n; ++c) {
        const int t = shown.origin[c];
        if (t >= 1 && static_cast<std::size_t>(t) <= shown_traces)
            now_of_shown[static_cast<std::size_t>(t - 1)] = static_cast<int>(c) + 1;
    }
    for (std::size_t t = 0; t < shown_traces; ++t) {
        const int g = shown.entry[t];
        if (g < 1 || g > ngeo) continue;
        trace_of_entry[static_cast<std::size_t>(g - 1)] = now_of_shown[t] > 0 ? now_of_shown[t] : -1;
    }

    // The geophones the shot has, in their order.
    for (int g = 1; g <= ngeo; ++g) {
        const int c = trace_of_entry[static_cast<std::size_t>(g - 1)];
        Entry v = entry_of(shot, static_cast<std::size_t>(g - 1));
        if (c < 0) continue;  // its trace was removed
        if (c == 0) {
            built.push_back({v, 0});
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(c - 1);
        const std::size_t t = static_cast<std::size_t>(shown.origin[i] - 1);
        const int p = sr.IBPICK[i];
        if (p <= 0 && shown.pick[t] > 0) continue;  // its pick was taken away
        if (p > 0 && (p != shown.pick[t] || dt_changed || delay_changed))
            v.time = pick_time(p, sr.DT, sr.DELAY);
        if (!same(sr.GEOLOC[i], shown.x[t])) v.offset = v.e = v.x = sr.GEOLOC[i];
        if (!same(sr.GEOLOCY[i], shown.y[t])) v.n = v.y = sr.GEOLOCY[i];
        if (!same(sr.GEOELE[i], shown.z[t])) v.z = sr.GEOELE[i];
        v.trace = file_trace_of(shown, i);
        built.push_back({v, c});
    }
    // Traces that have a pick and no geophone of their own, each before the
    // first geophone of a later trace, or of no trace and lying beyond it in
    // the direction the record's positions run.
    const bool ascending = n < 2 || !(sr.GEOLOC[n - 1] < sr.GEOLOC[0]);
    for (std::size_t i = 0; i < n; ++i) {
        if (sr.IBPICK[i] <= 0) continue;
        const int t = shown.origin[i];
        const int g = t >= 1 && static_cast<std::size_t>(t) <= shown_traces
                          ? shown.entry[static_cast<std::size_t>(t - 1)]
                          : 0;
        if (g >= 1 && g <= ngeo) continue;
        const int c = static_cast<int>(i) + 1;
        Entry v;
        v.trace = file_trace_of(shown, i);
        v.offset = v.e = v.x = sr.GEOLOC[i];
        v.n = v.y = sr.GEOLOCY[i];
        v.z = sr.GEOELE[i];
        v.time = pick_time(sr.IBPICK[i], sr.DT, sr.DELAY);
        const auto later = std::find_if(built.begin(), built.end(), [&](const Built& b) {
            if (b.trace != 0) return b.trace > c;
            return ascending ? b.value.offset > v.offset : b.value.offset < v.offset;
        });
        built.insert(later, {v, c});
    }
    return true;
}

}  // namespace

int geophones_after_send(const SHOTREC& sr, const ShownRecord& shown, const SHOTTIMES& shot) {
    if (!snapshot_holds(sr, shown, shot)) {
        // The record would go in whole: one geophone per picked trace.
        const auto first = sr.IBPICK.begin();
        const auto last = first + static_cast<std::ptrdiff_t>(usable_traces(sr));
        return static_cast<int>(std::count_if(first, last, [](int p) { return p > 0; }));
    }
    std::vector<Built> built;
    if (!plan_entries(sr, shown, shot, built)) return -1;
    return static_cast<int>(built.size());
}

RecordSend send_record_changes(const SHOTREC& sr, ShownRecord& shown, SHOTTIMES& shot) {
    if (!snapshot_holds(sr, shown, shot)) {
        // Nothing to compare with: the record goes in whole, its traces
        // named as the shot's file numbers them when that is still known.
        std::vector<int> file_trace;
        int file_traces = 0;
        if (shown.record == &sr && shown.file_trace.size() == usable_traces(sr)) {
            file_trace = std::move(shown.file_trace);
            file_traces = shown.file_traces;
        }
        if (SRTOTT(sr, shot) != 0) {
            if (!file_trace.empty()) shown.file_trace = std::move(file_trace);
            return RecordSend::failed;
        }
        if (!file_trace.empty())
            for (int k = 0; k < shot.NGEO; ++k) {
                int& trace = shot.MapLoc[static_cast<std::size_t>(k)];
                if (trace >= 1 && static_cast<std::size_t>(trace) <= file_trace.size())
                    trace = file_trace[static_cast<std::size_t>(trace - 1)];
            }
        remember_whole(shown, sr, shot);
        if (!file_trace.empty() && shown.record == &sr && shown.file_trace.size() == file_trace.size()) {
            shown.file_trace = std::move(file_trace);
            shown.file_traces = file_traces;
        }
        return RecordSend::sent;
    }
    const std::size_t n = usable_traces(sr);
    const bool delay_changed = !same(sr.DELAY, shown.DELAY);
    std::vector<Built> built;
    if (!plan_entries(sr, shown, shot, built)) return RecordSend::failed;

    const int m = static_cast<int>(built.size());
    bool entries_changed = m != shot.NGEO;
    for (int k = 0; !entries_changed && k < m; ++k)
        entries_changed = !same_entry(built[static_cast<std::size_t>(k)].value,
                                      entry_of(shot, static_cast<std::size_t>(k)));

    const ShotValues before = values_of(shot);
    ShotValues after = before;
    if (!same(sr.SHOTX, shown.SHOTX)) after.shotx = after.shotxrec = sr.SHOTX;
    if (!same(sr.SHOTY, shown.SHOTY)) after.shoty = after.shotyrec = sr.SHOTY;
    if (!same(sr.SHOTDEPTH, shown.SHOTDEPTH)) after.depth = sr.SHOTDEPTH;
    if (!same(sr.UPHOLE, shown.UPHOLE)) after.uphole = sr.UPHOLE;
    if (!same(sr.SHOTELEV, shown.SHOTELEV)) after.elevation = sr.SHOTELEV;
    if (delay_changed) after.delay = sr.DELAY;
    if (sr.ISHOT != shown.ISHOT) after.number = sr.ISHOT;
    if (!entries_changed && same_values(before, after)) return RecordSend::nothing;

    if (grow_shot_arrays(shot, m) != 0) return RecordSend::failed;
    std::vector<int> entry_of_trace;
    try {
        entry_of_trace.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return RecordSend::failed;
    }
    for (int k = 0; k < m; ++k) {
        const Built& b = built[static_cast<std::size_t>(k)];
        put_entry(shot, static_cast<std::size_t>(k), b.value);
        if (b.trace >= 1) entry_of_trace[static_cast<std::size_t>(b.trace - 1)] = k + 1;
    }
    shot.NGEO = m;
    if (entries_changed) {
        shot.GEOMIN = kNoGeoMin;
        shot.GEOMAX = kNoGeoMax;
        FINDNX(shot.OFFSETS.data(), m, shot.GEOMIN, shot.GEOMAX);
        shot.GEOX1 = m > 0 ? shot.OFFSETS[0] : 0.0f;
        shot.GEOXN = m > 0 ? shot.OFFSETS[static_cast<std::size_t>(m) - 1] : 0.0f;
    }
    shot.SHOTX = after.shotx;
    shot.SHOTXREC = after.shotxrec;
    shot.SHOTY = after.shoty;
    shot.SHOTYREC = after.shotyrec;
    shot.SHOTDEPTH = after.depth;
    shot.UPHOLE = after.uphole;
    shot.SHOTELEV = after.elevation;
    shot.DELAY = after.delay;
    shot.SHOTNO = after.number;
    // The snapshot describes the record as sent; its traces keep their
    // numbers in the shot's file.
    std::vector<int> file_trace = std::move(shown.file_trace);
    const int file_traces = shown.file_traces;
    if (remember_shown(shown, sr, entry_of_trace, m) != 0) {
        forget_shown(shown);
    } else if (file_trace.size() == n) {
        shown.file_trace = std::move(file_trace);
        shown.file_traces = file_traces;
    }
    return RecordSend::sent;
}

}  // namespace tv
