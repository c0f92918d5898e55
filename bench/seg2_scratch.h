#pragma once
// A SEG-2 file of our writer for the benchmarks that read one: `traces`
// traces of `samples` samples at 0.125 ms (a sawtooth pattern, peaks 1000),
// receivers `spacing` m apart from `first`, written once into a scratch file
// named by `tag` and removed at the program's end.

#include <cstdlib>
#include <string>

#include "bench/scratch_file.h"
#include "formats/seg2.h"
#include "formats/trace_file_ui.h"
#include "storage/shot_record.h"

namespace tv::bench {

inline void write_seg2_scratch(const std::string& path, int traces, int samples, float first, float spacing) {
    SHOTREC sr;
    sr.NSAMP = samples;
    sr.NTRACE = traces;
    int st = 0;
    ALLOCSR(sr, st);
    if (st != 0) std::abort();
    sr.DT = 0.125f;
    for (int j = 1; j <= sr.NTRACE; ++j) {
        float* t = sr.TRACES.column(j);
        for (int s = 0; s < sr.NSAMP; ++s) t[s] = static_cast<float>((s * 37 + j * 11) % 2001 - 1000);
        sr.TRACEMAX[static_cast<std::size_t>(j - 1)] = 1000.0f;
        sr.GEOLOC[static_cast<std::size_t>(j - 1)] = first + spacing * static_cast<float>(j - 1);
    }
    tv::set_trace_file_ui(tv::silent_trace_file_ui());
    if (SEG2OUT(sr, path) != 0) std::abort();
}

}  // namespace tv::bench
