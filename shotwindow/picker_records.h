#pragma once
// The pickers over the traces of a shot record: the per-trace loops of the
// four Pick-menu commands, the Repick Now loop of the picker parameters, the
// picking of unpicked traces (PICKSR) and the picking of a freshly imported
// record. They change IBPICK (and where said the record's flags); they draw
// nothing and show nothing: an outcome other than Done tells the caller which
// text to show, and the picks are then as they were.
//
// Each picker looks at every trace 1..NTRACE from the record's
// first_pick_sample on, as if the record had been recorded from there:
// sample numbers counted from that sample, the amplitude reference the
// largest magnitude from there on (|TRACEMAX(i)| for a record picked from
// sample 1), the result moved back to the record's numbering. So no
// automatic pick lies before the shot, and a record that starts at or after
// its shot is picked over its whole traces as ever. A trace on which the
// picker finds no break keeps the pick it had (hand picks included): an
// automatic picker never takes a pick away. The loops count those traces
// into *no_break when it is given, so that the caller can say how often it
// happened.

#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"

struct SHOTREC;

namespace tv {

enum class PickOutcome {
    Done,
    NoTraces,   // the record holds no usable traces (arrays absent or short)
    NoWavelet,  // no picking wavelet selected (show kSelectWaveletFirst)
    NoMemory,   // working storage unobtainable (show the text the outcome names)
};

inline constexpr const char* kSelectWaveletFirst = "Please select wavelet first";
inline constexpr const char* kWaveletPickNoMemory = "Not enough memory for Wavelet Pick";

// The first sample an automatic picker may take on the record: the first
// whose time DELAY + k DT (as the spread computes it) is not before the
// shot. 1 for a record whose first sample is not before its shot (DELAY of
// -DT or more), and for a record without a positive interval; NSAMP + 1
// when no sample lies at or after the shot.
int first_pick_sample(const SHOTREC& sr);

// The Pick-menu commands: every trace 1..NTRACE where the picker finds a
// break gets it, hand picks included, the others keep theirs; then LPICKS
// becomes true and LPICKSAVED false.
// Simple Pick: PICKSV with the simple set and its pulse window.
PickOutcome simple_pick_record(SHOTREC& sr, const SimplePickSet& set, int* no_break = nullptr);
// Hatherly Pick: PICKHLY over samples 1..NSAMP.
PickOutcome hatherly_pick_record(SHOTREC& sr, const HatherlyPickSet& set,
                                 int* no_break = nullptr);
// Box Pick: PICKBX from sample 5 (none where no box length gives a pick),
// then REFINEP when the set's refine switch is on. NoMemory: the box
// picker's storage failed on some trace (show kPickBxAllocationFailure);
// those traces count as found nothing, the others got their picks.
PickOutcome box_pick_record(SHOTREC& sr, const BoxPickSet& set, int* no_break = nullptr);
// Wavelet Pick: the correlation with the wavelet, PICKWV, and the pick moved
// 5 samples earlier (none where PICKWV finds none or the move leaves the
// trace), then REFINEP when the set's refine switch is on.
PickOutcome wavelet_pick_record(SHOTREC& sr, const WaveletPickSet& set,
                                const PICKWAVELET& wavelet, int* no_break = nullptr);

// Repick Now with the method of the open page (1 simple, 2 Hatherly, 3 box,
// 4 wavelet): as the commands, except that wavelet picks are not moved
// earlier, and REFINEP follows every picker's new pick when the box set's
// refine switch is on. Without a selected wavelet the wavelet method refuses
// (NoWavelet). A method outside 1..4 changes nothing (Done).
PickOutcome repick_record(SHOTREC& sr, const PICKPARMS& parms, int method,
                          const PICKWAVELET& wavelet, int* no_break = nullptr);

// Create Spread's picking of a record just read: when LPICKS is false, every
// trace with IBPICK <= 0 is picked with PICKSV with the fixed fractions 0.043
// and 0.033 and the window NINT(3 / DT), at least 3; a trace where it finds
// nothing gets import_fallback_pick, and is counted into *no_break when
// given. Returns true when a trace kept a pick of its own (LPICKS true with
// traces, or a trace with IBPICK > 0): the shot's picks-from-file flag.
// Changes nothing else.
bool import_pick_traces(SHOTREC& sr, int* no_break = nullptr);
// The pick Create Spread gives a trace where its picking finds no break: the
// fifth sample from the shot on, first_pick_sample + 4 (sample 5 of a record
// that starts at or after its shot).
int import_fallback_pick(const SHOTREC& sr);

}  // namespace tv

// Picks the unpicked traces (IBPICK below 1) of a record whose LPICKS is
// false with PICKSV and the simple set, refining with REFINEP when its refine
// switch is on; sets TRACEMAX of those traces from their samples and widens
// AMPMIN and AMPMAX (started at 1.0e30 and -1.0e30) to their samples only.
// Sets LPICKS. A record with LPICKS true is left alone.
void PICKSR(SHOTREC& sr, const tv::SimplePickSet& set);
