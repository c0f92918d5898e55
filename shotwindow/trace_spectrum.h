#pragma once
// What the trace spectrum window shows and exports: the power spectrum of
// the part of a shot record that the shot window shows (the visible traces
// stacked over the visible time range), and the text file of a spectrum.

#include <string>
#include <string_view>
#include <vector>

#include "library/axis.h"
#include "shotwindow/message_sink.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace tv {

inline constexpr const char* kTraceSpectrumAllocFailed = "CANNOT ALLOCATE TEMP ARRAYS IN FILTER";
inline constexpr const char* kCannotOpenFile = "CANNOT OPEN FILE: ";

// The visible part of the record and its spectrum.
struct TraceSpectrum {
    int s1 = 0;     // first and last visible sample (n = s2 - s1 + 1)
    int s2 = 0;
    int first = 0;  // first and last visible trace (none when first > last)
    int last = 0;
    int m = 0;      // taper length: NINT(n FSmooth)
    std::vector<float> stacked;   // n samples: the sum of the visible traces
    std::vector<float> spectrum;  // N/2 values, N the smallest power of two >= n
};

// Fills out from the record, the display parameters and the shot window's
// trace axes. Visible times: the time axis from its start to its end (in the
// vertical display the y axis, whose start is its late end), turned into
// samples s = NINT((t - DELAY) / DT) and limited to 1..NSAMP. Visible
// traces: by number the whole parts of the trace axis' two ends; at geophone
// positions (tp.LGEOPOS) the lowest-numbered trace at or beyond the axis'
// low end and the highest-numbered at or before its high end; limited to
// 1..NTRACE. The stacked trace sums the visible traces sample by sample (a
// sum, not a mean), and SPECTRUM gives its spectrum with the taper
// NINT(n FSmooth) of tv::filter_settings. No visible sample (or DT not
// positive): both arrays empty; no visible trace: a spectrum of zeros.
// Returns 0, or -1 when the arrays cannot be obtained, after telling
// messages (tv::kTraceSpectrumAllocFailed, or tv::kSpectrumAllocFailed from
// SPECTRUM); out is then as it was.
int visible_trace_spectrum(const SHOTREC& sr, const TRPARMS& tp, const AXISREC& axes,
                           TraceSpectrum& out, MessageSink& messages);

// The name proposed for the export of a record's spectrum: the record's name
// without its first "." and all after it, when that dot is not the name's
// first character.
std::string spectrum_export_name(std::string_view srname);

// Writes the n spectrum values to the text file at path, replacing it
// safely (the old file stays until the new one is complete): one line
// (CR LF) a value, the frequency (k - 1) df with df = 1000 / |2 dt (n - 1)|
// Hz (0 when n < 2 or dt is 0), ",  " and the value, both in 1PE11.5.
// Returns 0, or -1 after telling messages tv::kCannotOpenFile and the path
// when the file cannot be created, written or put in place.
int write_spectrum_file(std::string_view path, const float* spectrum, int n, float dt,
                        MessageSink& messages);

}  // namespace tv
