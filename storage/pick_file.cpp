// The pick-file memory operations: creating, enlarging and releasing the
// per-shot arrays of a pick file, and creating, copying and releasing the
// twelve geophone arrays of a shot. Every creation is made in a fresh object
// and swapped in only when it succeeded, so an allocation failure leaves what
// the record held before.

#include "storage/pick_file.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

constexpr int kFailed = -1;

// The twelve geophone arrays in their canonical order.
constexpr auto kGeoArrays = std::make_tuple(
    &SHOTTIMES::GEOLOCE, &SHOTTIMES::GEOLOCN, &SHOTTIMES::GEOLOCZ, &SHOTTIMES::OFFSETS,
    &SHOTTIMES::OFFLINES, &SHOTTIMES::TRTIMES, &SHOTTIMES::SYNTIMES, &SHOTTIMES::ILAYER,
    &SHOTTIMES::MapLoc, &SHOTTIMES::GEOLOC, &SHOTTIMES::GEOLOCY, &SHOTTIMES::LMASK);
constexpr int kGeoArrayCount = static_cast<int>(std::tuple_size_v<decltype(kGeoArrays)>);
static_assert(kGeoArrayCount == 12);

// The twelve arrays of the slope/intercept fit.
constexpr auto kFitArrays = std::make_tuple(
    &SHOTTIMES::FWDXBEG, &SHOTTIMES::FWDXEND, &SHOTTIMES::FWDTBEG, &SHOTTIMES::FWDTEND,
    &SHOTTIMES::FWDVEL, &SHOTTIMES::FWDBRK, &SHOTTIMES::REVXBEG, &SHOTTIMES::REVXEND,
    &SHOTTIMES::REVTBEG, &SHOTTIMES::REVTEND, &SHOTTIMES::REVVEL, &SHOTTIMES::REVBRK);
static_assert(std::tuple_size_v<decltype(kFitArrays)> == 12);

// The header words a shot copy takes from its source (SRFILE beside them;
// LSHOTMASK after the geophone values).
constexpr auto kCopiedHeaderWords = std::make_tuple(
    &SHOTTIMES::NGEO, &SHOTTIMES::SHOTX, &SHOTTIMES::SHOTYREC, &SHOTTIMES::SHOTDEPTH,
    &SHOTTIMES::UPHOLE, &SHOTTIMES::SHOTNO, &SHOTTIMES::SHOTXREC, &SHOTTIMES::SHOTY,
    &SHOTTIMES::GEOX1, &SHOTTIMES::GEOY1, &SHOTTIMES::GEOXN, &SHOTTIMES::GEOYN,
    &SHOTTIMES::IRECORD, &SHOTTIMES::GEOMIN, &SHOTTIMES::GEOMAX, &SHOTTIMES::SHOTELEV,
    &SHOTTIMES::GEOINT);

// Calls f(member pointer) for each member of the tuple, in order.
template <class Tuple, class F>
void each_member(const Tuple& members, F&& f) {
    std::apply([&](auto... m) { (f(m), ...); }, members);
}

// Runs a creation; false when it ran out of memory (nothing escapes).
template <class F>
bool try_create(F&& create) noexcept {
    try {
        create();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

template <class V>
void release(V& v) noexcept {
    V().swap(v);
}

std::size_t count_of(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

void release_tables(PICKFILE& pf) noexcept {
    pf.RECIP.clear();
    pf.XYVALUES.clear();
    pf.KOLOR.clear();
}

}  // namespace

void ALLOCPF(PICKFILE& pf, int n, int& status) {
    if (n < 1) return;
    bool complete = true;

    // SHOTS first; the calculation flags only when the shots exist. A
    // value-initialised shot is the initial state: zero header words, a blank
    // SRFILE, no geophone and no fit arrays.
    std::vector<SHOTTIMES> shots;
    if (try_create([&] { shots.resize(count_of(n)); })) {
        pf.SHOTS.swap(shots);
        std::vector<Logical> flags;
        if (try_create([&] { flags.assign(count_of(n), false); }))
            pf.CALCFLAG.swap(flags);
        else
            complete = false;
    } else {
        complete = false;
    }

    // The shot-pair tables, attempted whatever became of the shots, in their
    // order, up to the first that cannot be created.
    if (pf.NLAYERS >= 1 && pf.LRECIP) {
        const int layers = pf.NLAYERS;
        const bool tables = try_create([&] { pf.RECIP.resize(n, n, layers, 0.0f); }) &&
                            try_create([&] { pf.XYVALUES.resize(n, n, layers, 0.0f); }) &&
                            try_create([&] { pf.KOLOR.resize(n, n, layers, 0); });
        complete = complete && tables;
    }
    status = complete ? 0 : kFailed;
}

void REALLOCPF(PICKFILE& pf, int n, int& status) {
    const int old = pf.NSHOTS;
    if (n <= old) return;

    // Build the enlarged arrays before anything is moved, so that a failure
    // leaves the pick file as it was.
    std::vector<SHOTTIMES> shots;
    std::vector<Logical> flags;
    if (!try_create([&] {
            shots.resize(count_of(n));
            flags.assign(count_of(n), false);
        })) {
        status = kFailed;
        return;
    }

    const std::size_t keep_shots = std::min(count_of(old), pf.SHOTS.size());
    for (std::size_t s = 0; s < keep_shots; ++s) {
        SHOTTIMES& kept = shots[s];
        kept = std::move(pf.SHOTS[s]);
        // A kept shot keeps its stored header and geophone arrays only.
        each_member(kFitArrays, [&](auto m) { release(kept.*m); });
        kept.LUNCHANGED = false;
        kept.IORIGSHOT = 0;
        kept.NFITLINES = 0;
    }
    const std::size_t keep_flags = std::min(count_of(old), pf.CALCFLAG.size());
    std::copy_n(pf.CALCFLAG.begin(), keep_flags, flags.begin());

    pf.SHOTS.swap(shots);
    pf.CALCFLAG.swap(flags);
    release_tables(pf);
    status = 0;
}

void DEALLOCPF(PICKFILE& pf, int& status) {
    if (pf.NSHOTS < 1) return;
    // Releasing the shots releases their geophone and fit arrays with them.
    release(pf.SHOTS);
    release(pf.CALCFLAG);
    release_tables(pf);
    pf.NSHOTS = 0;
    status = 0;
}

void ALLOCSH(SHOTTIMES& shot, int n, int& status) {
    if (shot.NGEOARRAYS > 0) {
        status = kFailed;
        return;
    }
    const std::size_t entries = count_of(n);
    int made = 0;
    bool failed = false;
    each_member(kGeoArrays, [&](auto m) {
        if (failed) return;
        using Array = std::remove_reference_t<decltype(shot.*m)>;
        Array fresh;
        // Value-initialised entries: MapLoc (and every other array) holds 0.
        if (try_create([&] { fresh.resize(entries); })) {
            (shot.*m).swap(fresh);
            ++made;
        } else {
            failed = true;
        }
    });
    shot.NGEOARRAYS = made;
    status = failed ? kFailed : 0;
}

int COPYSH(SHOTTIMES& dest, const SHOTTIMES& src) {
    if (&dest == &src) return 0;
    const int n = src.NGEO;

    // Everything that may allocate comes first: the name, then room for the
    // source's entries in the destination.
    std::string name;
    if (!try_create([&] { name = src.SRFILE; })) return kFailed;
    if (n >= 1 && tv::grow_shot_arrays(dest, n) != 0) return kFailed;

    each_member(kCopiedHeaderWords, [&](auto m) { dest.*m = src.*m; });
    dest.SRFILE.swap(name);

    if (n >= 1) {
        // A source array shorter than its NGEO gives what it has.
        each_member(kGeoArrays, [&](auto m) {
            const auto& from = src.*m;
            std::copy_n(from.begin(), std::min(count_of(n), from.size()), (dest.*m).begin());
        });
    }
    dest.LSHOTMASK = src.LSHOTMASK;
    return 0;
}

void DEALLOCSH(SHOTTIMES& shot, int& status) {
    const bool all_existed = shot.NGEOARRAYS == kGeoArrayCount;
    each_member(kGeoArrays, [&](auto m) { release(shot.*m); });
    shot.NGEOARRAYS = 0;
    status = all_existed ? 0 : kFailed;
}

double tv::shot_arrays_bytes(int n) {
    double entry = 0.0;
    each_member(kGeoArrays, [&](auto m) {
        using Array = std::remove_reference_t<decltype(std::declval<SHOTTIMES&>().*m)>;
        entry += static_cast<double>(sizeof(typename Array::value_type));
    });
    return entry * static_cast<double>(count_of(n));
}

int tv::grow_shot_arrays(SHOTTIMES& shot, int n) {
    const std::size_t wanted = count_of(n);
    std::size_t largest = 0;
    bool fits = shot.NGEOARRAYS == kGeoArrayCount;
    each_member(kGeoArrays, [&](auto m) {
        largest = std::max(largest, (shot.*m).size());
        fits = fits && (shot.*m).size() >= wanted;
    });
    if (fits) return 0;

    // New arrays of one capacity, holding the old entries, swapped in only
    // when all twelve exist.
    const std::size_t capacity = std::max(wanted, largest);
    SHOTTIMES grown;
    const bool made = try_create([&] {
        each_member(kGeoArrays, [&](auto m) {
            const auto& from = shot.*m;
            auto& to = grown.*m;
            to.resize(capacity);
            std::copy(from.begin(), from.end(), to.begin());
        });
    });
    if (!made) return kFailed;
    each_member(kGeoArrays, [&](auto m) { (shot.*m).swap(grown.*m); });
    shot.NGEOARRAYS = kGeoArrayCount;
    return 0;
}

namespace tv {

void set_layer_count(PICKFILE& pf, int nlayers) {
    if (pf.NLAYERS != nlayers) {
        pf.RECIP.clear();
        pf.XYVALUES.clear();
        pf.KOLOR.clear();
        pf.LRECIP = false;
    }
    pf.NLAYERS = nlayers;
}

}  // namespace tv
