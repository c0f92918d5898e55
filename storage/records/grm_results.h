#pragma once
// TDRESULTS: everything the automatic GRM interpretation of the GRM window
// produces. The single-shot part (direct-arrival and time-intercept results,
// one column per layer) lives from its making until the next run or until a
// project holding it is loaded; the GRM segment records (SEGS) and the work
// tables LMASKFLAT, XYMAX and TDMAX live only while the GRM window is open.
//
// Columns of the single-shot arrays (rows 1..MAXFLAT, columns 1..NLTD + 1):
// column 1 holds the direct-arrival rows, column L + 1 the time-intercept rows
// of refractor L; rows 1..NVFLAT(column) are in use. 1.0e20 in a real array
// is "no value" (readers take 1.0e10 and above as missing).
//
// Units: positions, depths and X-Y distances in the spread's length unit,
// times in ms, velocities in length units per second.
//
// The project file keeps LTDVALID, NLTD, MAXFLAT and the ten arrays NVFLAT ..
// FLATT2; NSEGS, SPACING, SEGS, LMASKFLAT, XYMAX and TDMAX are not saved.

#include <vector>

#include "library/array2.h"
#include "library/logical.h"

// One GRM segment: a forward and reverse shot pair interpreted for one
// refractor.
struct TDSEGMENT {
    int NPTS = 0;        // sample points of the segment (XPOS, TDEP, DEP 1..NPTS)
    int NVELS = 0;       // velocity pieces (fault blocks), 1 or more
    int IREFR = 0;       // refractor number L
    int ICOLOR = 0;      // KOLOR(i, j, L) of the pair: how its reciprocal time was obtained
    int IFWD = 0;        // forward shot position i (index into the spread's shot positions)
    int IREV = 0;        // reverse shot position j
    float RECIPT = 0.0f; // reciprocal time used, ms
    float XFWD = 0.0f;   // position of the forward shot
    float XREV = 0.0f;   // position of the reverse shot
    bool MASKED = false; // left out of the composite section, drawn in colour 13
    float ZFWD = 0.0f;   // source depth of the forward shot
    float ZREV = 0.0f;   // source depth of the reverse shot
    float TUPFWD = 0.0f; // uphole time of the forward shot, ms
    float TUPREV = 0.0f; // uphole time of the reverse shot, ms
    std::vector<float> XPOS;   // sample positions G
    std::vector<float> TDEP;   // time-depths at the samples, ms
    std::vector<float> DEP;    // depths at the samples
    std::vector<float> VEL;    // refractor velocity of each piece (NVELS)
    std::vector<float> XYSEG;  // one element: the segment's X-Y distance
    std::vector<int> IVFIRST;  // first sample of each piece (NVELS)
    std::vector<int> IVLAST;   // last sample of each piece (NVELS)
};

struct TDRESULTS {
    int NSEGS = 0;          // GRM segment records in use, SEGS 1..NSEGS
    float SPACING = 0.0f;   // geophone spacing of the spread, copied when the GRM window opens
    std::vector<TDSEGMENT> SEGS;  // SEGS[k - 1] is segment k; never fewer than NSEGS

    bool LTDVALID = false;  // results present
    int NLTD = 0;           // layers of the spread when the single-shot arrays were made
    int MAXFLAT = 0;        // rows of the single-shot arrays

    std::vector<int> NVFLAT;  // NLTD + 1 entries: rows in use in each column
    Array2<float> VELFLAT;    // velocity of the segment
    Array2<float> POSFLAT;    // shot position of the segment
    Array2<float> POSFIRST;   // first end of the segment
    Array2<float> POSLAST;    // last end of the segment
    Array2<float> POSC;       // column 1: 0; refractors: the end nearest the shot
    Array2<float> TDEPTH;     // column 1: 0; refractors: time-depth at the shot, ms
    Array2<float> DEPTH;      // column 1: 0; refractors: depth below the shot
    Array2<float> FLATT1;     // fitted time at POSFIRST, ms
    Array2<float> FLATT2;     // fitted time at POSLAST, ms
    Array2<Logical> LMASKFLAT;  // the row is masked; same shape

    std::vector<float> XYMAX;  // NLTD entries: largest X-Y distance of a refractor's segments
    std::vector<float> TDMAX;  // NLTD entries: largest time-depth of a refractor's segments
};

namespace tv {

// The preset of the single-shot real arrays: no value.
inline constexpr float kNoResult = 1.0e20f;

// Makes the single-shot part afresh for nltd layers and maxflat rows
// (negative counts count as 0): NLTD and MAXFLAT are set, NVFLAT gets nltd + 1
// zeros, POSFIRST, POSLAST, POSC, VELFLAT, POSFLAT, TDEPTH and DEPTH
// maxflat x (nltd + 1) entries of kNoResult, FLATT1 and FLATT2 zeros and
// LMASKFLAT false. All or nothing: when memory runs out (std::bad_alloc) the
// record is as it was.
void make_single_shot_arrays(TDRESULTS& results, int nltd, int maxflat);

// Discards the results: LTDVALID false and every array released (the segment
// records and the work tables included). NSEGS, NLTD and MAXFLAT keep their
// values.
void release_results(TDRESULTS& results);

}  // namespace tv
