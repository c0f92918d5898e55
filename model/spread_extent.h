#pragma once
// The geophone layout of a spread: its extent along the line and the
// geophone spacing that model estimation and the position tables work with.

#include "storage/pick_file.h"

// Measures the unmasked shots of the spread and writes XFIRST and XLAST (the
// smallest and largest geophone position; 1.0e30 and -1.0e30 when no
// unmasked shot has a geophone) and GEOSPACE, the spacing IGSPACE asks for:
// the smallest (-1), the most common (0) or the largest (1) distance between
// neighbouring geophones of one shot, in storage order. Distances of 0, and
// distances below a tenth of the smallest mean spacing of a shot, do not
// count; they form at most ten classes of nearly equal values. When no
// distance counts, GEOSPACE keeps the value it had. Returns the smallest
// mean spacing, (largest - smallest position) / (NGEO - 1) over the shots
// with two geophones or more, 1.0e20 when there is none; below 1.0e20 it
// also becomes the survey plan's geophone spacing.
float GEOMINMAX(PICKFILE& pf);

namespace tv {

// The geophone layout of the shots as GEOMINMAX measures it (masked shots
// left out unless masked_too): the smallest and largest position (1.0e30
// and -1.0e30 when no shot has a geophone), the smallest mean spacing (1.0e20
// when no shot has two geophones), and the distances between neighbouring
// geophones of one shot that count as spacings, their smallest and largest
// and up to ten classes of nearly equal values with their counts.
struct GeophoneSpacings {
    static constexpr int kMaxClasses = 10;
    struct Class {
        float value = 0.0f;
        int count = 0;
    };
    float first = 1.0e30f, last = -1.0e30f;
    float mean = 1.0e20f;
    bool counted = false;  // some distance counts
    float smallest = 1.0e20f, largest = -1.0e20f;
    Class classes[kMaxClasses];
    int nclasses = 0;
};
GeophoneSpacings measure_geophone_spacings(const PICKFILE& pf, bool masked_too);
// Its smallest spacing alone (no classes kept); 0 when no distance counts.
float smallest_geophone_spacing(const PICKFILE& pf, bool masked_too);

// The nearest integer of q, halves away from zero, in n; false (n untouched)
// when q is NaN, infinite or beyond the int range.
bool nearest_int(double q, int& n);

}  // namespace tv
