#pragma once
// TRPARMS: how the shot window draws traces. The record belongs to the shot
// window (its dialog edits it, its trace plotting reads it); it is defined
// here, in storage, because the binary trace file stores its first ten words
// and storage may not depend on the shot window's folder.
//
// The first ten fields, 40 bytes in declaration order, are what the binary
// trace file stores ("TRPARMS " record, tv::pack_trparms / tv::unpack_trparms)
// and what the settings file keeps in its "[Properties]" section (keys
// beside the fields); reals and integers little-endian, truth values as -1 or
// 0 read by their lowest bit (offset, field):
//     0 TRCLIP     4 TRWIDTH    8 AGCLEN    12 IGAIN     16 ITIMELINES
//    20 LVERTICAL 24 LVARAREA  28 LPLOTPICKS 32 LGEOPOS  36 PIXSCALE
// The last four fields live in memory only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct TRPARMS {
    float TRCLIP = 2.0f;     // "Trace Clip=": limit of a trace's excursion, trace spacings
    float TRWIDTH = 2.0f;    // "Trace Overlap=": peak-to-peak width of the largest amplitude,
                             // trace spacings
    float AGCLEN = 0.3f;     // "AGC Length=": AGC window as a fraction of the trace length
    int IGAIN = 2;           // "Gain Method=": 1 global maximum, 2 trace maximum, 3 AGC
    int ITIMELINES = 2;      // "Time Lines=": 1, 2 or 3; the interior major divisions are
                             // always drawn, 3 adds dashed lines at the minor divisions
    bool LVERTICAL = true;   // "Vertical Display=": time runs down the page, traces side by side
    bool LVARAREA = true;    // "Variable Area=": fill the positive lobes
    bool LPLOTPICKS = true;  // "Plot Picks=": draw the first-break marks
    bool LGEOPOS = false;    // "Trace Position=": at the geophone position (GEOLOC), else by
                             // trace number
    float PIXSCALE = 1.0f;   // "Pixel Size=": step along the time axis, pixels
    int IFIRSTTR = 0;        // first trace to plot (0: all)
    int ILASTTR = 0;         // last trace to plot (0: all)
    bool LFIXMAX = false;    // use FIXMAX as the global maximum instead of the record's
    float FIXMAX = 0.0f;     // fixed global maximum
};

namespace tv {

inline constexpr std::size_t kTrParmsBytes = 40;
using TrParmsImage = std::array<std::uint8_t, kTrParmsBytes>;

// The image of the first ten fields.
TrParmsImage pack_trparms(const TRPARMS& tp);

// Reads the first min(bytes.size(), 40) bytes of an image over the first ten
// fields; a short image leaves the fields (and bytes of a field) behind its
// end as they were. The last four fields are not touched.
void unpack_trparms(std::span<const std::uint8_t> bytes, TRPARMS& tp);

}  // namespace tv
