#pragma once
// The composite section: the results of a GRM interpretation averaged, at
// evenly spaced positions along the whole line, into one section of
// time-depths and velocities per refractor, corrected by the user in the
// Time Depth Editor, gap-filled and converted into depths layer by layer;
// with the optimum X-Y estimate of each refractor as a by-product.

#include <functional>
#include <vector>

#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

// The depth-section settings that the Depth Section Generation Parameters
// dialog edits; kept for the run only, every run starting from these values.
struct DEPSECTPARMS {
    int IFILLSV = 1;     // surface velocity gaps: 1 nearest, 2 interpolate, 3 leave, 4 do not use it
    int IFILLRV = 1;     // refractor velocity gaps: 1 nearest, 2 interpolate, 3 leave
    int IFILLTD = 2;     // time-depth gaps: 1 nearest, 2 interpolate, 3 leave
    bool LSIVEL = true;  // velocities from the slope-intercept results
    int NSIVEL = 2;      // for refractors 1..NSIVEL
    bool LSITD = true;   // time-depths from the slope-intercept results
    int NSITD = 2;       // for refractors 1..NSITD
    bool LEXTSV = true;  // fill surface velocity gaps beyond the first and last value too
    bool LEXTRV = true;  // the same for refractor velocities and time-depths
};

// The run's settings.
extern DEPSECTPARMS depsect_parms;

namespace tv {

void reset_depsect_parms();

inline constexpr const char* kCannotAllocateComposite = "CANNOT ALLOCATE ARRAYS IN AVERAGEGRM";
inline constexpr const char* kSectionSpacingNotPositive =
    "The spacing of the section positions is not positive: no composite section can be made";

// The editor step: shown the new section's time-depths and velocities, it
// edits them in place and answers 0 to go on, anything else to abandon.
using SectionEditor = std::function<int(DDSECTION& section)>;

enum class CompositeOutcome { Made, Cancelled, NoStorage, BadSpacing };

// The computation without a window: the section is built from the head's DX,
// X1 and X2 (the caller's section supplies them) with `settings`, `editor`
// in the editor step. Only when it is made are the section (flag set), the
// optimum X-Y estimates (NR half values: the offset on each side of a
// position) and, when it was not a valid range, the velocity colour range
// replaced; otherwise all three are as they were.
CompositeOutcome build_composite_section(const TDRESULTS& results, int nr, const DEPSECTPARMS& settings,
                                         const SectionEditor& editor, DDSECTION& section,
                                         std::vector<float>& xyopt);

}  // namespace tv

// The command: the parameter dialog, the computation with the Time Depth
// Editor, and the outcome in status: 0 made, 1 a dialog was cancelled (the
// section as it was), -1 no storage or no positive spacing (message shown,
// the section as it was).
void AVERAGEGRM(const TDRESULTS& results, int nr, DDSECTION& section, std::vector<float>& xyopt, int& status);
