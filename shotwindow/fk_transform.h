#pragma once
// The frequency-wavenumber (f-k) transform of all traces of a record, its
// normalised power spectrum, and the velocity (fan) filter applied to it.
//
// FKSPECT computes the two-dimensional transform and keeps it (the held
// transform: Nt rows of frequencies by Nx columns of wavenumbers, complex,
// column after column); FKTRACES filters the held transform with the fan
// filter of tv::filter_settings and transforms it back into traces, leaving
// the held transform as it found it. Both report progress and take a cancel
// through a tv::TransformProgress, which the window code connects to the
// 2-D transform progress dialog and the cancel poll.
//
// Status: 0 done, 1 cancelled by the user (no message), -1 failed (the
// message has gone to the progress interface).

#include <string_view>

#include "library/array2.h"
#include "shotwindow/message_sink.h"

namespace tv {

// What the transforms need of the user interface: the progress dialog with
// its Cancel button, and the message box (MessageSink::message).
class TransformProgress : public MessageSink {
public:
    virtual ~TransformProgress() = default;
    // Shows the progress dialog with the bar at 0 and the stage text, and
    // forgets any earlier cancel request.
    virtual void open(std::string_view stage) = 0;
    // Shows the stage text.
    virtual void stage(std::string_view text) = 0;
    // Sets the bar, 0..100.
    virtual void bar(int percent) = 0;
    // True when the user has asked to cancel (remembered until open or close).
    virtual bool cancelled() = 0;
    // Hides the dialog and forgets any cancel request.
    virtual void close() = 0;
};

// The stage texts of the progress dialog.
inline constexpr std::string_view kFkStageTimeToFrequency = "Time to Frequency     ";
inline constexpr std::string_view kFkStageDistanceToWavenumber = "Distance to Wavenumber";
inline constexpr std::string_view kFkStageWavenumberToDistance = "Wavenumber to Distance";
inline constexpr std::string_view kFkStageFrequencyToTime = "Frequency to Time     ";

// The messages of the transforms.
inline constexpr std::string_view kFkSpectAllocFailed = "CANNOT ALLOCATE TEMP ARRAYS IN FKSPECT";
inline constexpr std::string_view kFkNoTransform = "TRANSFORM DOES NOT EXIST";
inline constexpr std::string_view kFkTracesAllocFailed = "CANNOT ALLOCATE TEMP ARRAY IN FKTRACES";

// The sizes of the held transform: Nt = 2^pt rows (not below the sample
// count given to FKSPECT), Nx = 2^px columns (not below its trace count), and
// the counts n and ntr of the traces it was made from. All 0 while no
// transform is held.
struct FkSizes {
    int Nt = 0;
    int Nx = 0;
    int pt = 0;
    int px = 0;
    int n = 0;
    int ntr = 0;
};
FkSizes fk_sizes();

// Releases the held transform (for tests).
void reset_fk_transform();

}  // namespace tv

// The f-k transform of the ntr traces of n samples in traces (column j is
// trace j; not changed): each trace, tapered as SPECTRUM does when
// 0 < m < n / 2, is transformed along time (COOL +1.0), then every row along
// the traces (COOL +1.0), into a new held transform (the previous one is
// released first). spectrum becomes Nt/2 rows by Nx columns: row f the
// frequency f - 1, the columns in wavenumber order with zero wavenumber at
// column Nx/2 + 1, each value |transform|^2 divided by the largest of all
// (zeros when the transform is zero). The progress dialog names the two
// stages; a cancel, polled before each trace and each row, ends the call
// with status 1, no held transform (a half-made one would filter wrongly)
// and spectrum untouched. No traces or no samples: nothing to transform,
// status 0, an empty spectrum and nothing held. Storage that cannot be
// obtained: tv::kFkSpectAllocFailed, status -1, nothing held.
void FKSPECT(const float* traces, Array2<float>& spectrum, int n, int ntr, int m,
             tv::TransformProgress& progress, int& status);

// Filters the held transform with the fan filter of tv::filter_settings and
// writes the traces back into traces (n by ntr, column j trace j):
// traces(k, j) = real part of the inverse transform / (Nx Nt). For each
// filter set s with Velocity(s) not 0 and Nx/2 >= 2, the wavenumbers
// k = 1..Nx/2 - 1 of every frequency f are scaled by
// g = (Enhance(s) - 1) cos(x) + 1 where x = (v - V) (pi/2) / W is within
// -pi/2..pi/2, v = |f| / (k dk) the apparent velocity, V = Velocity(s),
// W = Widths(s) V, with df = 1000 / (2 dt (Nt - 1)) Hz and
// dk = 1 / (2 dx (Nx - 1)); set 1 acts on the positive-frequency rows'
// upper columns and the negative-frequency rows' lower ones, set 2 the other
// way round; zero wavenumber and the Nyquist column are never changed. The
// filtering works on a copy, so the held transform stays the unfiltered one,
// also after a cancel (status 1, traces untouched). No held transform, or n
// above Nt or ntr above Nx: tv::kFkNoTransform, status -1. Storage:
// tv::kFkTracesAllocFailed, status -1.
void FKTRACES(float* traces, int n, int ntr, float dt, float dx,
              tv::TransformProgress& progress, int& status);
