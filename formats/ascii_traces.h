#pragma once
// The ASCII trace export of a shot record: one text file with a column per
// trace and a row per sample, in the layout the user chose in dialog 217:
// - a label row first when a label style is chosen: "TRACE1" (style 1),
//   "TRACE001" (2, zero-filled to three digits or the digits of the trace
//   count), "TRACE  1" (3, blank-filled to the same width); "TIME" heads a
//   time column;
// - a position row when asked: each trace's receiver position (its number
//   when the record has no positions), blank under the time heading;
// - then one row per sample: the time in ms (delay + (k - 1) * interval)
//   when asked, and the samples of every trace.
// Columns are 15 characters wide, numbers in (1PE15.6) and times in
// (F15.4), CR LF line ends, so the file reads as whitespace-separated
// columns and lines up in a text editor.

#include <string>
#include <string_view>

#include "storage/shot_record.h"

namespace tv {

// The export options, kept for the run (not in the settings file): the
// label style (1..4 as above, 4 none; 0 before the first edit, treated as
// 4), the time column and the position row.
struct AsciiTraceOptions {
    int label_style = 0;
    bool time_column = false;
    bool position_row = false;
};
extern AsciiTraceOptions ascii_trace_options;
void reset_ascii_trace_options();

// The label of trace j of a record of ntrace traces in a label style
// (blank for style 4 or 0).
std::string ascii_trace_label(int j, int ntrace, int style);

// Writes the record to `path` through a temporary file: 0, or -1 after one
// message naming the file (read-only target, cannot open, write error); the
// previous file is then as it was.
int write_ascii_traces(const SHOTREC& record, const AsciiTraceOptions& options, std::string_view path);

inline constexpr std::string_view kAsciiTraceFilter = "ASCII trace data file|*.TXT|";
inline constexpr std::string_view kAsciiTraceTitle = "ASCII trace data file";

}  // namespace tv
