#pragma once
// The binary trace file (extension SDV): one shot record with the axis record
// and the trace display parameters of the shot window that showed it, in the
// tagged container of library/record_header.h with the signature "SONDRAVL".
//
// Records, in this order, all of version 1 and item 0 but TRACES (ns =
// NSAMP, ntr = NTRACE):
//    1 "MAINHEAD" 136      the leading block of the header (tv::pack_srhead)
//    2-8 "GEOLOC  " "GEOLOCY " "SHOTLOCX" "SHOTLOCY" "GEOELE  " "GOFF    "
//        "TRACEMAX"        ntr x 4, 32-bit reals
//    9 "IBPICK  " ntr x 4  32-bit integers
//   10-18 "IHICUT  " "ILOCUT  " "INOTCH  " "IYEAR   " "IDAY    " "IHOUR   "
//        "IMINUTE " "ISECOND " "ITBASE  "   ntr x 2, 16-bit integers
//   19 "TRACES  " ns x 4   one record per trace, item = trace number 1..ntr
//                          ascending, the trace's samples; none when ntr = 0
//   20 "TRPARMS " 40       the first ten words of TRPARMS (tv::pack_trparms)
//   21 "TRAXES  " 144      the axis record (tv::pack_axisrec)
//   22-23 "IVSTACK " "IFXGAIN "   ntr x 4, 32-bit integers
//   24 "ENDFILE " 0
// Each array record holds the first ntr elements of the array of its name.
//
// Reading accepts the records in any order; it reads at most what a target
// holds and skips the rest, skips unknown keys (with a warning) and other
// versions of the array records (with a message), and refuses anything that
// does not fit the record's counts: a trace must hold exactly NSAMP samples,
// and each of the NTRACE traces must come once. The whole file is read into fresh
// records that replace the caller's only when "ENDFILE " was reached, so a
// file that cannot be read leaves the shot record, the axis record and the
// trace parameters as they were.
//
// BIOSNDRV is the program's entry; tv::run_trace_file is the same with the
// message boxes and the file dialog passed in.

#include <functional>
#include <string>
#include <string_view>

#include "library/axis.h"
#include "library/message_box.h"
#include "storage/shot_record.h"
#include "storage/trace_params.h"

// Reads or writes a binary trace file as tv::run_trace_file below, with the
// library's message boxes (WINMSG, WINWRN) and the kit's file dialog; status
// receives its result: 0 done, 1 file dialog cancelled, -1 failed after the
// routine's own message. Callers abandon their command on any status but 0.
void BIOSNDRV(SHOTREC& sr, AXISREC& axes, TRPARMS& tp, std::string_view mode,
              std::string& file_name, int& status);

namespace tv {

inline constexpr std::string_view kTraceFileSignature = "SONDRAVL";
// The file dialog's filter and title.
inline constexpr std::string_view kTraceFileFilter = "Sondravel Binary File|*.SDV|";
inline constexpr std::string_view kTraceFileTitle = "Sondravel Binary File";

// Where the trace file's messages go: an information box and a warning box
// (WINMSG and WINWRN in the program, a recorder in tests).

// The trace file's file dialog: shows it with the filter "Sondravel Binary
// File|*.SDV|", the title "Sondravel Binary File" and the given flags
// (kTraceFileOpenFlags or kTraceFileSaveFlags); true with the chosen file
// (its full path) in path after OK, false after Cancel.
inline constexpr int kTraceFileOpenFlags = 42;  // an existing file
inline constexpr int kTraceFileSaveFlags = 47;  // save, asking before replacing a file

// The program's file dialog (the kit's file selection). It starts with a
// blank name, in the folder the kit's selections start in.
FileChooser trace_file_dialog();

// Reads or writes a binary trace file. The mode is matched with LCUQEQ over
// 10 characters against, in turn:
//   "Open"    read a file chosen in the file dialog;
//   "Save"    write to file_name ("SAVE" and "S" select it); through the
//             dialog when the record's name holds a "*" or file_name is blank;
//   "SaveAs"  write through the dialog ("SAVEAS");
//   "RELOAD"  read file_name;
// and any other mode writes through the dialog. A dialog's choice is used by
// its full path and returned in file_name; it also names the record: its
// file name up to the first ".", cut to 32 characters. Reading fills the
// shot record (header, arrays obtained afresh, samples, LSEGYHDR false,
// LPICKSAVED true), the axis record (LTOP kept) and the first ten fields of
// the trace parameters; writing replaces the file only when it is complete.
// Returns 0 when the read reached "ENDFILE " or the write completed; 1 when
// the user cancelled the dialog (nothing changed, no message); -1 after a
// failure, which has been shown through `messages`, with the records and any
// existing file as they were.
int run_trace_file(SHOTREC& sr, AXISREC& axes, TRPARMS& tp, std::string_view mode,
                   std::string& file_name, const MessageBoxes& messages,
                   const FileChooser& choose);

}  // namespace tv
