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
// its shot is picked over its whole traces as ever. The noise before the
// shot gives the trace's rest level, and a pick at the first sample counts
// only where the trace rises there out of that noise
// (tv::picking::pick_span, picker_support.h). A trace on which the
// picker finds no break keeps the pick it had (hand picks included), unless
// that pick lies before the shot (a delay changed after picking puts it
// there): such a pick is no first break, and is taken away. The loops count
// those traces into *tally when it is given, so that the caller can say how
// often it happened.

#include <string>

#include "shotwindow/pick_params.h"
#include "shotwindow/pick_wavelet.h"

struct SHOTREC;

namespace tv {

struct RecordPicking;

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

// True when the record holds samples of traces and none of them lies at or
// after the shot: no automatic picker can pick anything on it.
bool record_ends_before_shot(const SHOTREC& sr);
// The time of the record's last sample, NSAMP DT + DELAY as the spread
// takes it, in ms.
float last_sample_time(const SHOTREC& sr);
// The traces whose pick (IBPICK of 1 or more) lies before the shot: below
// the record's first_pick_sample.
int picks_before_shot(const SHOTREC& sr);
// What a command that changed the delay or the sample interval of a record
// says when n of its picks now lie before their shot (empty for n 0).
std::string picks_before_shot_text(int n);

// Why a record gets no pick at all.
inline constexpr const char* kRecordEndsBeforeShot = "the record ends before the shot";
inline constexpr const char* kRecordHoldsNoSamples = "the record holds no samples";
inline constexpr const char* kRecordEndsAtShot = "the record ends at the shot";

// What a picker's loop did on the traces where it found no break.
struct PickTally {
    int no_break = 0;    // traces on which it found no break
    int taken_away = 0;  // of those, the traces whose pick lay before the shot: taken away
};

// The Pick-menu commands: every trace 1..NTRACE where the picker finds a
// break gets it, hand picks included, the others keep theirs (but a pick
// before the shot); then LPICKS becomes true and LPICKSAVED false.
// Simple Pick: PICKSV with the simple set and its pulse window.
PickOutcome simple_pick_record(SHOTREC& sr, const SimplePickSet& set, PickTally* tally = nullptr);
// Hatherly Pick: PICKHLY over samples 1..NSAMP.
PickOutcome hatherly_pick_record(SHOTREC& sr, const HatherlyPickSet& set,
                                 PickTally* tally = nullptr);
// Box Pick: PICKBX from sample 5 (none where no box length gives a pick),
// then REFINEP when the set's refine switch is on. NoMemory: the box
// picker's storage failed on some trace (show kPickBxAllocationFailure);
// those traces count as found nothing, the others got their picks.
PickOutcome box_pick_record(SHOTREC& sr, const BoxPickSet& set, PickTally* tally = nullptr);
// Wavelet Pick: the correlation with the wavelet, PICKWV, and the pick moved
// 5 samples earlier (none where PICKWV finds none or the move leaves the
// trace), then REFINEP when the set's refine switch is on.
PickOutcome wavelet_pick_record(SHOTREC& sr, const WaveletPickSet& set,
                                const PICKWAVELET& wavelet, PickTally* tally = nullptr);

// Repick Now with the method of the open page (1 simple, 2 Hatherly, 3 box,
// 4 wavelet): as the commands, except that wavelet picks are not moved
// earlier, and REFINEP follows every picker's new pick when the box set's
// refine switch is on. Without a selected wavelet the wavelet method refuses
// (NoWavelet). A method outside 1..4 changes nothing (Done).
PickOutcome repick_record(SHOTREC& sr, const PICKPARMS& parms, int method,
                          const PICKWAVELET& wavelet, PickTally* tally = nullptr);

// Create Spread's picking of a record just read: when LPICKS is false, every
// trace with IBPICK <= 0 is picked with PICKSV with the fixed fractions 0.043
// and 0.033 and the window NINT(3 / DT), at least 3; a trace where it finds
// nothing gets import_fallback_pick (none when there is none), and is named
// in *report when given (formats/import.h). Returns true when a trace kept a
// pick of its own (LPICKS true with traces, or a trace with IBPICK > 0): the
// shot's picks-from-file flag. Changes nothing else.
bool import_pick_traces(SHOTREC& sr, RecordPicking* report = nullptr);
// The pick Create Spread gives a trace where its picking finds no break: the
// fifth sample from the shot on, first_pick_sample + 4 (sample 5 of a record
// that starts at or after its shot), the record's last sample where the
// record ends sooner; 0 (no pick) when the record holds no sample after the
// first one from the shot on (it ends before or at its shot).
int import_fallback_pick(const SHOTREC& sr);

}  // namespace tv

// Picks the unpicked traces (IBPICK below 1, or a pick before the shot) of a
// record whose LPICKS is false with PICKSV and the simple set, refining with REFINEP when its refine
// switch is on; sets TRACEMAX of those traces from their samples and widens
// AMPMIN and AMPMAX (started at 1.0e30 and -1.0e30) to their samples only.
// Sets LPICKS. A record with LPICKS true is left alone.
void PICKSR(SHOTREC& sr, const tv::SimplePickSet& set);
