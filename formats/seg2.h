#pragma once
// SEG-2 trace files (revision 1): the reader with its descriptor keywords and
// companion pick files, and the writer.
//
// Layout (byte offsets from 0; every binary number in the byte order that
// bytes 0-1 declare: 55 3A least significant byte first, 3A 55 most
// significant byte first):
//   file descriptor block, 32 bytes: 0 identifier 3A55, 2 revision, 4 size M
//     of the pointer sub-block (u16), 6 number of traces N (16 bits), 8 string
//     terminator size, 9-10 its characters, 11 line terminator size, 12-13 its
//     characters, 14-31 reserved;
//   32 .. 31 + M: the trace pointers, u32 offsets of the trace descriptor
//     blocks;
//   from 32 + M: the file descriptor strings;
//   per trace, at its pointer: the trace descriptor block, 32 bytes: 0
//     identifier 4422, 2 block size X (u16), 4 data block size (u32), 8 number
//     of samples NS (32 bits), 12 sample format 1..5, 13-31 reserved; its
//     strings from byte 32; the data block at pointer + X.
// A string entry is a u16 offset to the next entry (2 + text + terminator),
// the text and the string terminator; an offset of 2 or less (4 or less in a
// trace's strings) ends a list. The writer ends each list with a 16-bit zero
// and starts each trace descriptor block at a multiple of 4.
//
// Sample formats: 1 int16, 2 int32, 3 20-bit packed (groups of 10 bytes: a
// 16-bit word of four 4-bit exponents 0..15, then four 16-bit mantissas of a
// sign bit and a 15-bit magnitude in one's complement; sample = mantissa *
// 2^exponent; least-significant-byte-first files only), 4 IEEE float32, 5
// IEEE float64.
//
// A record read from a SEG-2 file keeps what the file said (SHOTREC's
// SEG2FILE and SEG2TRACE): every string entry as it stood, known keyword or
// not, the descriptor blocks' revision and reserved bytes, the terminators,
// the pointer block's size and the bytes between the blocks. The writer
// writes those back as they were and writes from the record only the
// strings whose values the record now holds otherwise (a moved source, a
// pick, a delay), in the place of the string they replace, or, for a
// keyword the file did not have, before a last NOTE.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/shot_record.h"

// The string and line terminators of a file (file descriptor bytes 8-13).
// SEG2TERM holds those of the file read last (the reader sets it from each
// file), which ICWSEG2 writes; the writer takes its own for each write.
struct SEG2TERMS {
    int NSTRTERM = 1;                        // string terminator size in bytes
    std::array<char, 2> STRTERM{'\x11', 0};  // its characters
    int NLINETERM = 2;                       // line terminator size in bytes
    std::array<char, 2> LINETERM{'\r', '\n'};
};
extern SEG2TERMS SEG2TERM;

// The SEG-2 writer's delay-removal setting (settings key "Remove Delay="): 1
// shifts the samples to remove the delay on Export to SEG-2 and when the
// shot difference is written; any non-zero value counts as 1. The settings
// file and the SEG-2 output parameters dialog read and set it; the writer
// itself is told per call (tv::Seg2WriteOptions::remove_delay).
extern int IREMOVEDELAY;

// ------------------------------------------------------------------ reading

// Reads the SEG-2 file `name` (trailing blanks are no part of it) into the
// record. 0 when the file was read; 1 when the user pressed Cancel on the
// progress dialog ("INPUT TERMINATED BY USER" shown); -1 when the file cannot
// be read or is not a sound SEG-2 file (the message has been shown, one box
// for one failure). On 1 and -1 the record is as it was. Samples that decode
// as no finite number are set to 0 and the warning "SEG2IN - SAMPLES THAT ARE
// NOT FINITE NUMBERS SET TO 0: " with their count is shown once at the end of
// the read. Trace pointers that repeat are refused ("SEG2IN - ERROR READING
// SEG2 TRACE POINTER BLOCK"), and so is a trace descriptor block that reaches
// with its samples beyond the start of the next trace ("SEG2IN - ERROR
// READING SEG2 TRACE DESCRIP BLOCK"). A record that the first trace's count
// would make out of proportion to the file (tv::shotrec_fits_file) is refused
// before it is allocated ("CANNOT ALLOCATE ARRAYS IN SEG2IN"). The whole file is read
// in either case of header_only, which only suppresses the progress dialog
// of a file of more than 100 traces. Header
// fields that the file does not give keep the record's values, except those
// that a fresh record gets (ALLOCSR); the record name and format code are
// left to the caller. The record keeps what the file said (SEG2FILE,
// SEG2TRACE) for the writer.
[[nodiscard]] int SEG2IN(SHOTREC& sr, std::string_view name, bool header_only = false);

// Parses one file descriptor string text(1..n) into the record's file strings
// (ACQUISITION_DATE ... UNITS, NOTE). status 0.
void FDBPARSE(std::string_view text, int n, int& status, SHOTREC& sr);

// Parses one trace descriptor string text(1..n) of trace i. first_break gets
// a FIRST_BREAK time in seconds; receiver_location becomes true on a
// RECEIVER_LOCATION. status 0, or -1 after the fatal message of a bad value
// of RECEIVER_LOCATION, SAMPLE_INTERVAL or SOURCE_LOCATION. n < 1, or a trace
// outside the record's arrays, is ignored.
void TDBPARSE(SHOTREC& sr, std::string_view text, int i, int n, float& first_break,
              bool& receiver_location, int& status);

// Read the picks of an opened companion text file (VS: three heading lines,
// position and time words; PIK: one heading line, an ignored word, position,
// time) into IBPICK of the traces nearest to each position, as far as the
// record's trace count of lines: a pick at the record's first time one
// sample later, one before it none, a later line for the same trace in place
// of the earlier. A line without a position or a time word holds no pick; a
// time word that is not a number ends the picks. Nothing is shown.
void VSFILEIN(SHOTREC& sr, int handle);
void PIKFILEIN(SHOTREC& sr, int handle);

// ------------------------------------------------------------------ writing

namespace tv {

// SEG2OUT's format for "each trace in the format of its own file".
inline constexpr int kSeg2FileFormats = -1;

// How SEG2OUT writes a record. The defaults: least significant byte first,
// 32-bit floats, the delay as it is.
struct Seg2WriteOptions {
    // Most significant byte first.
    bool big_endian = false;
    // 1 32-bit floats, 2 32-bit integers scaled to 2,000,000 at TRACEMAX,
    // kSeg2FileFormats each trace in the format code of the file it was read
    // from (32-bit floats for a trace of no SEG-2 file; integers and the
    // 20-bit format as they are when every sample holds exactly, else scaled
    // as for the integer formats, the 20-bit format to 32,000 x 2^15), any
    // other 16-bit integers scaled to 32,000.
    int format = 1;
    // The progress dialog whatever the trace count (else it shows for a
    // record of more than 100 traces).
    bool progress = false;
    // The samples shifted by NINT(DELAY / DT) and the delay written as 0
    // (Save Traces leaves it).
    bool remove_delay = false;
};

}  // namespace tv

// Writes the record as a SEG-2 file named `name` (trailing blanks are no part
// of it; used as it stands) as `options` asks. A record read from a SEG-2
// file is written with what the file said (above) and that file's string
// and line terminators; any other with the string terminator 11 hexadecimal
// and CR LF. The file is written beside the target and renamed over it when
// complete. 0 written; 1 cancelled by the user ("OUTPUT TERMINATED BY USER"
// shown); -1 failed (message shown). On 1 and -1 the target is as it was.
// The record is never changed, nor SEG2TERM.
[[nodiscard]] int SEG2OUT(const SHOTREC& sr, std::string_view name,
                          const tv::Seg2WriteOptions& options = {});

// Writes one string entry: the 16-bit offset n + string terminator size + 2
// in the given byte order, the n characters of the text (blanks past its
// end) and the string terminator, those of SEG2TERM. 0, or the shortfall of
// the first of the three writes that failed.
int ICWSEG2(int handle, std::string_view text, int n, bool big_endian);

namespace tv {

// The options SEG2OUT writes a record back into its own file with (Save
// Traces): the byte order of the SEG-2 file it was read from and each trace
// in its own format code; the defaults for a record of no SEG-2 file.
Seg2WriteOptions seg2_own_layout(const SHOTREC& sr);

// The companion pick file beside the SEG-2 file the record was read from
// that was there but gave no pick, and why ("/data/2001.VS (no pick could be
// read from it)", "/data/2001.VS (none of its 4 picks could be taken: 4
// before the record's first time, 0 ms)"); "" when there was none or it
// gave picks, or the record is of no SEG-2 file.
std::string seg2_companion_not_read(const SHOTREC& sr);

// The head of the import's note on such files: the automatic picks replace
// them.
inline constexpr std::string_view kSeg2CompanionsReplaced =
    "The automatic picks replace these pick files, which gave no pick:";

// What of the picks of that companion file the record could not take as
// they stand, when it gave some: how many were left out and why (before the
// record's first time, a later line for the same trace, past the record's
// traces), and how many at the record's first time were taken one sample
// later ("/data/2001.VS: of its 24 picks, 1 left out (1 before the record's
// first time, 0 ms), and 2 at the record's first time, 0 ms, taken one
// sample later, at 0.5 ms"); "" when it gave every pick where it is, or
// none.
std::string seg2_companion_untaken(const SHOTREC& sr);

// The head of the import's note on such files.
inline constexpr std::string_view kSeg2CompanionPicksUntaken =
    "Not every pick of these pick files could be taken as it stands:";

// The candidates for a record's companion pick file of `kind` ("VS" or
// "PIK"): the file-name part's extension (from its last ".") replaced by
// "." + kind in upper case, then in lower case; a name without an extension
// gets one. Folders are never changed.
std::array<std::string, 2> seg2_companion_names(std::string_view seg2_name, std::string_view kind);

// What a SEG-2 sample takes in a data block: bytes_code 2 (format 1), 4
// (formats 2 and 4), 10 (format 3) or 8 (format 5); 0 for another format.
int seg2_bytes_code(int format);

}  // namespace tv
