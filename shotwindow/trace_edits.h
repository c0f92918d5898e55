#pragma once
// Editing shot records and their stored paths: Flip Shot reverses the trace
// order of the record in memory, Remove Traces drops a block or a regular
// pattern of traces from it, and Find Shot Records repairs the folder part
// of a shot's stored file path (or of every shot's) after the trace files
// were moved.

#include <string>
#include <string_view>
#include <vector>

#include "shotwindow/message_sink.h"
#include "storage/pick_file.h"
#include "storage/shot_record.h"

namespace tv {

// A removal request: traces first..last, `number` traces from every
// `increment`-th trace on. The start values are the dialog's own (a number
// of 0 was refused by the dialog's range of 1 up the first time it opened).
struct RemoveRequest {
    int first = 1;
    int last = 12;
    int number = 1;
    int increment = 1;
};
// The request last confirmed in the run (the start values above at first).
RemoveRequest& remove_request();

// What Find Shot Records remembers for the run: the new folder typed last
// and the scope chosen (1 this file only, 2 every file; 0 at start, shown
// as 1).
struct FindShotMemory {
    std::string new_path;
    int scope = 0;
};
FindShotMemory& find_shot_memory();

// The three back to their start values (for tests).
void reset_trace_edit_memory();

// Drops the traces the request names from the record (traces 1..NTRACE of a
// record that holds its arrays). When last < first or increment < 1 nothing
// happens. When last = NTRACE and increment = 1 the tail goes by lowering
// NTRACE to first - 1. Otherwise groups of `number` traces from first,
// first + increment, ... (while the group index g < (last - first +
// increment) div increment, last lowered to NTRACE) are marked and the kept
// traces close up in order with every per-trace value, stored SEG-Y trace
// headers included. A request that leaves no trace is refused with "There
// are no traces left!" and the record stays as it was. Returns the number
// of traces removed; when it removed some, `kept` (if given) holds for each
// trace left the number it had before.
int remove_traces(SHOTREC& sr, const RemoveRequest& request, MessageSink& messages,
                  std::vector<int>* kept = nullptr);

// Splits a stored path at its folder part: the position (1-based) of the
// last '/' or '\' among characters 2..n-1 of the path (n its length without
// trailing blanks), 0 when there is none (nothing to repair).
int folder_end(std::string_view path);

// The folder as typed, made to end in a separator: '/' is appended unless
// the text already ends in '/' or '\' ('\' is appended when the text holds
// '\' and no '/'); trailing blanks go first, and a blank text becomes "/".
std::string folder_with_separator(std::string_view typed);

// The repair itself: the folder part of shot `shot`'s path (scope 1) or of
// every shot whose path has one (scope 2) replaced by `folder` (already
// ended by a separator). A relative path is the file it names inside
// `project_folder` (tv::stored_file_path), so a name stored relative to the
// project has the project's folder as its folder part. A new path longer
// than 256 characters refuses the whole repair with a message naming it and
// changes no shot. 0 when applied, -1 when refused.
int repair_shot_paths(PICKFILE& pf, int shot, int scope, std::string_view folder,
                      std::string_view project_folder, MessageSink& messages);

}  // namespace tv

// Reverses the order of the traces of the record in place: the sample
// columns, TRACEMAX and IBPICK of traces j and ntr + 1 - j change places
// (j = 1..ntr div 2); every other per-trace array, the geophone positions
// above all, stays, so data and picks lie at the mirrored geophones.
void FLIPSR(SHOTREC& sr);

// Remove Traces: with ask below 2 the remembered request is offered in the
// Remove Range of Traces dialog first (Cancel: nothing changes) and
// remembered on OK; otherwise it is applied as it stands. `kept` as for
// tv::remove_traces.
void REMOVESR(SHOTREC& sr, int ask, std::vector<int>* kept = nullptr);

// Find Shot Records for shot `shot` of the spread: the dialog "Common Offset
// file directories" with the shot's folder and file name, the new folder and
// the scope; Browse picks the folder, OK repairs the paths, Cancel changes
// nothing. Status 0 after OK, -1 after Cancel, untouched when the shot index
// lies outside the spread or its path has no folder part (no dialog then).
void FINDSR(PICKFILE& pf, int shot, int& status);
