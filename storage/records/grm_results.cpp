/*
 * Makes the single-shot result arrays as one set and gives the memory of all result arrays back.
 */
#include "storage/records/grm_results.h"

#include <algorithm>
#include <utility>

namespace tv {

// Builds every array in a local first and moves them into the record only when the last allocation
// has succeeded. For nltd 2 and maxflat 10 each table gets 10 rows and 3 columns. LTDVALID is not
// touched: marking the results as present is left to the caller.
void make_single_shot_arrays(TDRESULTS& r, int nltd, int maxflat) {
    const int cols = std::max(nltd, 0) + 1;
    const int rows = std::max(maxflat, 0);
    std::vector<int> nvflat(static_cast<std::size_t>(cols), 0);
    Array2<float> none(rows, cols, kNoResult);
    Array2<float> velflat = none, posflat = none, posfirst = none, poslast = none, posc = none,
                  tdepth = none, depth = none;
    Array2<float> flatt1(rows, cols, 0.0f), flatt2(rows, cols, 0.0f);
    Array2<Logical> mask(rows, cols, Logical(false));
    // Everything exists: nothing below can fail.
    r.NLTD = nltd;
    r.MAXFLAT = maxflat;
    r.NVFLAT = std::move(nvflat);
    r.VELFLAT = std::move(velflat);
    r.POSFLAT = std::move(posflat);
    r.POSFIRST = std::move(posfirst);
    r.POSLAST = std::move(poslast);
    r.POSC = std::move(posc);
    r.TDEPTH = std::move(tdepth);
    r.DEPTH = std::move(depth);
    r.FLATT1 = std::move(flatt1);
    r.FLATT2 = std::move(flatt2);
    r.LMASKFLAT = std::move(mask);
}

void release_results(TDRESULTS& r) {
    r.LTDVALID = false;
    // The swap with an empty vector releases the memory, which clear() on a vector would keep.
    std::vector<TDSEGMENT>().swap(r.SEGS);
    std::vector<int>().swap(r.NVFLAT);
    for (Array2<float>* a : {&r.VELFLAT, &r.POSFLAT, &r.POSFIRST, &r.POSLAST, &r.POSC, &r.TDEPTH,
                             &r.DEPTH, &r.FLATT1, &r.FLATT2})
        a->clear();
    r.LMASKFLAT.clear();
    std::vector<float>().swap(r.XYMAX);
    std::vector<float>().swap(r.TDMAX);
}

}  // namespace tv
