#pragma once
// Save Traces (File > Save Traces of the shot-record window, and of the GRM
// window's through tv::GrmServices): the shown record written back over
// its own trace file, every question asked before a byte is written, and
// the spread made to follow the file (shell/save_traces.cpp).

#include <functional>
#include <string>
#include <string_view>

#include "library/axis.h"
#include "storage/pick_file.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

namespace tv {

// The command: the current shot's record saved by save_shot_traces; with
// the shot window showing it, the questions about the other shots of the
// spread that read the same file come last, and once the file is written
// the spread follows it (the other shots renumbered as the file, the shown
// shot given the record as a send gives it).
void save_traces();

// Save Traces: the record written over the trace file `file` of `shot` by
// the shot's file type (SEG-2, SEG-Y, the binary trace file); other types
// get the message that they cannot be saved, and so does a SEG-Y record read
// without its headers. Before anything is written: a file another program
// has written since the shot window read it (or this command wrote it) is
// named and asked about, else a SEG-2 or SEG-Y file's replacement; then,
// when the record holds values the project gave it that the file holds
// otherwise (tv::SavePlan), whether to write them (Yes, No the default, which
// keeps the file's, or Cancel). `ask`, when given, asks the caller's own
// questions last (given the file's full name); false stops the save. Only
// the values the user changed in the record and the project's ones agreed
// to are written; every other value goes out as the file holds it. A SEG-Y
// save that gets past the questions leaves Export starting from the file's
// layout (tv::export_from_layout), whether the write then succeeds or not.
// True when the shot's own file was written.
bool save_shot_traces(const SHOTTIMES& shot, const std::string& file, SHOTREC& record, AXISREC& axes,
                      TRPARMS& parms, const std::function<bool(const std::string& file)>& ask = {});

// The texts of Save Traces' refusal of a SEG-Y record read without its
// headers and of its questions.
inline constexpr std::string_view kSegyHeadersNotKept =
    "This record was read with \"Trace Data from SEG-Y files\", which takes the samples alone: the file's "
    "headers are not kept with it, and Save Traces would write them anew from values the program assumed "
    "(the shot at 0, the receivers at 1, 2, 3 ...), over the positions, times and numbers the file holds."
    "\r\n\r\nUse Export to SEG-Y to write the record into a new file.";
// The question before a trace file another program has written since the
// shot window read it is replaced (the file's name on a line of its own).
inline constexpr std::string_view kTraceFileChanged =
    "The trace file has been changed by another program since it was read here:";
inline constexpr std::string_view kReplaceChangedTraceFile =
    "Replace it with the traces shown? Whatever the other program saved there will be lost.";
// The question before values the project holds otherwise than the trace
// file are written into it: the lead, the file, one line a kind of value,
// the tail.
inline constexpr std::string_view kProjectValuesLead =
    "The project holds values for this record that its trace file holds otherwise:";
inline constexpr std::string_view kProjectValuesTail =
    "Write the project's values into the file? No keeps the file's own values there; the picks and the "
    "changes made in the shot window are written either way. Cancel writes nothing.";

}  // namespace tv
