#pragma once
// The option dialogs of trace-file output and input: how a SEG-Y or SEG-2
// export writes its samples, where the 32-bit sample counts of SEG-Y sit,
// how flat ASCII trace files are laid out, which SEG-Y revision is written,
// how a non-compliant SEG-Y file is read, a user-defined binary layout, and
// how trace files are merged.
//
// Every routine sets status 0 after OK and -1 after Cancel; a Cancel leaves
// the caller's values as they were (but see SEGYOUTPUTDLG). Trace formats:
// 1 32-bit floating point (IBM in SEG-Y), 2 32-bit integer, 3 16-bit
// integer, 5 32-bit IEEE floating point (SEG-Y only). Byte order true: most
// significant byte first.

#include <string>

#include "formats/ascii_traces.h"
#include "formats/segy.h"

// Dialog 124, with its own loop. A format below 2 selects floating point and
// sets big_endian true at once (so also after a Cancel): floating point is
// written most significant byte first. Choosing floating point selects that
// order; choosing least significant byte first while floating point is
// chosen selects IEEE floating point. OK: the format chosen (1, 2, 3 or 5),
// big_endian when most significant byte first is chosen or the format is 1,
// ebcdic when EBCDIC is chosen.
void SEGYOUTPUTDLG(int& format, bool& big_endian, bool& ebcdic, int& status);

// Dialog 128, modal: the format (below 2 floating point, 2 32-bit integer,
// 3 and up 16-bit integer), the byte order and the remove-delay switch
// IREMOVEDELAY (ticked when it is non-zero; OK stores 1 or 0).
void SEG2OUTPUTDLG(int& format, bool& big_endian, int& status);

// Dialog 228, with its own loop, on the start bytes SEGYNSBYTES: the binary-
// header start byte (1..397) and the trace-header start byte (1..229), each
// with its last byte (start + 3) shown beside it and kept in step while the
// user types. The writer's and the reader's question.
void SEGYOUTBYTESDLG(int& status);
void SEGYINBYTESDLG(int& status);

// Dialog 217, modal, on tv::ascii_trace_options (formats/ascii_traces.h).
void ASCIIOUTPUTDLG(int& status);

// Dialog 229, modal: choice true when the second revision is chosen.
void SEGYSTANDARDDLG(bool& choice, int& status);

// Dialog 125, modal.
void SEGYINPUTDLG(bool& read_text_header, bool& read_binary_header, bool& use_trace_headers,
                  bool& big_endian, int& status);

// Dialog 123, modal. sample_format: 1 32-bit floating point, 2 32-bit
// integer, 3 16-bit integer, 4 8-bit integer.
void USERIMPORTDLG(float& first_position, float& position_step, int& skip_file_header,
                   int& skip_trace_header, int& traces, int& samples, int& first_trace,
                   int& sample_format, bool& big_endian, int& status);

// Dialog 130, with its own loop: the output file name stem, the output
// format (1 SEG-2, 2 SEG-Y) and a switch no control shows (kept). The
// endings the names get are shown from the input format code. "Browse..."
// ends the dialog as Cancel does.
void MERGEDLG(std::string& stem, int& output_format, int input_format, bool& option, int& status);

namespace tv {

inline constexpr int kSegyOutputDialog = 124;
inline constexpr int kSeg2OutputDialog = 128;
inline constexpr int kStartBytesDialog = 228;
inline constexpr int kAsciiTraceDialog = 217;
inline constexpr int kSegyStandardDialog = 229;
inline constexpr int kSegyInputDialog = 125;
inline constexpr int kUserImportDialog = 123;
inline constexpr int kMergeDialog = 130;

inline constexpr const char* kMergeEndingsThreeComponent = "H1, H1R, V1, H2, H2R, V2";
inline constexpr const char* kMergeEndingsTraces = "Trc001, Trc002, ...";


// Dialog 228 on the start bytes given: 0 after OK (bytes changed), -1 after
// Cancel.
int edit_segy_start_bytes(SEGYSTARTBYTES& bytes);

// Puts the dialogs of the SEG-Y reader and writer into tv::set_segy_dialogs:
// the two start-byte questions and the output parameters.
void install_trace_output_dialogs();

}  // namespace tv
