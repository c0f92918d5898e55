#pragma once
// SEG-Y trace files: the file layout, the reader and the writer.
//
// Layout (byte positions 1-based; binary-header positions count from the
// start of the binary header, trace-header positions from the start of each
// trace header):
//   file bytes 1-3200     textual file header: 40 cards of 80 characters,
//                         ASCII or EBCDIC, each beginning "C 1" .. "C40";
//   file bytes 3201-3600  binary file header, 400 bytes;
//   then the traces       each a 240-byte trace header and its samples.
// A file holds one or more records (shot records) of ntr data traces
// (binary bytes 13-14) and na auxiliary traces (15-16), each of ns samples
// (21-22, or each trace's own count, bytes 115-116) of b bytes (2 for
// format 3, else 4); the last record may be cut short by the file's end.
// Sample formats (binary bytes 25-26): 1 IBM float (code 1 in a
// little-endian file: IBM floats when its words are, else IEEE floats), 2
// int32, 3 int16, 5 IEEE float; 4 is refused by the reader. Extended
// textual headers (binary bytes 305-306: how many, or -1 for as many as end
// with the one that holds ((SEG: EndText))) of 3200 bytes each stand
// between the binary header and the traces; a count the file cannot hold,
// or -1 that no header ends, is refused naming the field.
//
// All binary numbers of a file use one byte order; the reader tells it from
// the format code. A byte-order conversion touches only the fields of the
// maps below (SWAPTRHEAD, tv::swap_segy_binary_header) and the samples.
//
// Fields of the system's own: the first-break pick IBPICK(i) as a 32-bit
// integer in trace bytes 233-236, marked by the ASCII bytes "BRAK" in
// 237-240 (never byte-swapped); and, for records of more than 32767 samples
// per trace, the sample count as a 32-bit integer at two start bytes
// (SEGYNSBYTES) with 0 in the 16-bit count fields.
//
// Coordinates, offsets, elevations and depths are written under scalars
// each trace chooses so that they read back as the record holds them
// (hundredths, -100, where those do); the sample interval and the uphole
// time in microseconds, the delay in whole milliseconds (what these fields
// hold only rounded is written so only after the writer's question).
// Sample interval and sample counts are unsigned 16-bit fields (up to
// 65535), so intervals up to 65.535 ms can be written; the writer refuses
// larger ones. Delay and uphole time are signed 16-bit fields: the writer
// refuses a delay beyond -32768..32767 ms and an uphole time beyond
// -32.768..32.767 ms (once rounded) rather than wrap them.
//
// Status of SEGYIN and SEGYOUT: 0 done; 1 cancelled by the user in a dialog
// (nothing changed, no message); -1 failed, the message already shown.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "storage/shot_record.h"

// ------------------------------------------------------------------ layout

// The start bytes (1-based, each the first of four bytes) of the 32-bit
// sample counts, shared by reader and writer for the whole run and changed
// only through the start-byte dialogs. Usable ranges: trace header 1..237,
// binary header 1..397; reader and writer refuse others where they need them.
struct SEGYSTARTBYTES {
    int ITRACEBYTE = 197;  // in each 240-byte trace header (bytes 197-200)
    int IBINARYBYTE = 63;  // in the 400-byte binary header (bytes 63-66)
};
extern SEGYSTARTBYTES SEGYNSBYTES;

using SegyBinaryHeader = std::array<std::uint8_t, 400>;
using SegyTraceHeader = std::array<std::uint8_t, 240>;

// Converts text(1..n) from ASCII to EBCDIC in place (the reverse of the
// library's ECD2ASC, so that a header written by the system reads back as it
// was): letters, digits, blank and the punctuation [ . < ( + ! ] $ * ) ; ^
// | , % _ > ? ' : # @ = " { } \ - / take their EBCDIC codes; every other
// byte (control characters, grave accent, tilde, ampersand, bytes 128-255)
// becomes the EBCDIC blank 0x40. The apostrophe is written as 0x79.
// n < 1 converts nothing.
void ASC2ECD(std::string& text, int n);

// Reverses the byte order of the fields of one trace header in place: bytes
// 1-28 as 32-bit words, 29-36 16-bit, 37-68 32-bit, 69-72 16-bit, 73-88
// 32-bit, 89-180 16-bit, 181-200 32-bit, 201-204 16-bit, 205-208 32-bit,
// 209-218 16-bit, 219-222 32-bit, 223-224 16-bit, 225-228 32-bit, 229-230
// 16-bit, 233-236 32-bit; bytes 231-232 and 237-240 stay. Twice restores it.
void SWAPTRHEAD(SegyTraceHeader& header);

namespace tv {

// The binary header's conversion: bytes 1-12 as three 32-bit words and
// 13-60 as twenty-four 16-bit words; bytes 61-400 are never converted.
void swap_segy_binary_header(SegyBinaryHeader& header);

// Card k (1..40) of the textual header the writer builds, 80 ASCII
// characters: blanks, the card's texts at their columns, upper-cased, then
// the note of card 24 in its own case. `binary` is the binary header in
// machine order (its bytes 13-14, 17-18 and 21-22 give the counts of cards 5
// and 6); `record_length` is stated in card 23 with the fixed-record-length
// layout; `revision2` gives cards 39 and 40 their revision-2 wording.
// Card 40 says the header's character set: "C40 END EBCDIC" for a header
// written in EBCDIC, "C40 END TEXTUAL HEADER" for one in ASCII (and with
// the revision-2 wording).
std::string segy_built_card(int k, const SHOTREC& sr, const SegyBinaryHeader& binary,
                            int bytes_per_sample, bool fixed_length, int record_length,
                            bool revision2, bool ebcdic);

// The two wordings of card 40. A kept header's card 40 that is the EBCDIC
// wording is written with the other when the header goes out in ASCII.
inline constexpr std::string_view kSegyLastCardEbcdic = "C40 END EBCDIC";
inline constexpr std::string_view kSegyLastCardText = "C40 END TEXTUAL HEADER";

// The dialogs the reader and writer ask, installed by the program at
// start-up (the parameter dialogs). Each returns 0 for OK and -1 for Cancel.
// Until a dialog is installed its hook answers OK and leaves the values as
// they were passed, so the settings' current values are the answer.
struct SegyDialogs {
    // SEGYINBYTESDLG: the reader asks for the two start bytes when neither
    // header gives a positive number of samples; OK stores into `bytes`.
    std::function<int(SEGYSTARTBYTES& bytes)> input_start_bytes;
    // SEGYOUTBYTESDLG: the writer asks the same before it writes a record of
    // more than 32767 samples per trace.
    std::function<int(SEGYSTARTBYTES& bytes)> output_start_bytes;
    // SEGYOUTPUTDLG: the output parameters of Export to SEG-Y (format code
    // 1, 2 or 3, most significant byte first, EBCDIC text header), asked by
    // the export command before it calls SEGYOUT; OK with format 1 returns
    // big_endian true.
    std::function<int(int& format, bool& big_endian, bool& ebcdic)> output_parameters;
    // INUMINDLG: the integer question of the reader ("NUMBER OF TRACES MUST
    // BE POSITIVE:", the record question) with the value preset.
    std::function<int(std::string_view prompt, int& value)> integer;
    // SHORTHEADEDIT: the short shot-header editor for a record read without
    // its binary header: the record's counts, interval and shot values, the
    // first trace to read and the sample format code.
    std::function<int(SHOTREC& sr, int& first_trace, int& format)> short_header;
    // The writer's question before it writes what the file cannot hold
    // exactly (a sample interval rounded to the whole microsecond, a delay
    // to the whole millisecond, a position no scalar holds): true for Yes.
    // Until installed, the library's question box (WINQUE, No the default).
    std::function<bool(std::string_view text)> question;
};

// Installs the hooks; an empty member keeps its current hook.
void set_segy_dialogs(SegyDialogs dialogs);
// Puts every hook back to its default (for tests).
void reset_segy_dialogs();

// The installed hooks, always callable.
int segy_input_start_bytes_dialog(SEGYSTARTBYTES& bytes);
int segy_output_start_bytes_dialog(SEGYSTARTBYTES& bytes);
int segy_output_parameters_dialog(int& format, bool& big_endian, bool& ebcdic);
int segy_integer_dialog(std::string_view prompt, int& value);
int segy_short_header_dialog(SHOTREC& sr, int& first_trace, int& format);
bool segy_question(std::string_view text);

}  // namespace tv

// ------------------------------------------------------------------ reading

namespace tv {
// What a SEGYIN call asks for. The defaults are the import's read: the trace
// headers used and kept, both file headers, the record question.
struct SegyReadOptions {
    // Stop after counting the records (when there are two or more).
    bool count_only = false;
    // Read the record passed, without the record question, busy pointer or
    // progress dialog.
    bool given_record = false;
    // Use the trace headers (sample count and interval, geometry, picks,
    // stored headers), keep the file's headers with the record (LSEGYHDR),
    // read both file headers, and ask which record to read.
    bool trace_headers = true;
    // Read the textual (binary) header even when trace_headers is false.
    bool read_text = true;
    bool read_binary = true;
    // The byte order before the binary header settles it.
    bool big_endian = false;
    // Use the trace headers as trace_headers does, without the record
    // question and without keeping the file's headers.
    bool trace_headers_unasked = false;
    // Read every record of the file as one shot record.
    bool all_records = false;
};
}  // namespace tv

// Reads one record of the SEG-Y file `name` (trailing blanks are no part of
// it) into sr, as `options` asks.
//   record        with given_record the record to read (one the file does
//                 not hold is refused: "SELECTED RECORD GREATER THAN NUMBER
//                 OF RECORDS"); otherwise set to the record chosen; in
//                 count-only mode set to the number of records (when there
//                 are two or more), a last record cut short by the file's
//                 end counted.
// A file of one-trace records reads, and counts, as one record of all its
// traces. Where the traces' field record numbers and sources end records
// that the binary header's count of traces per record does not give, they
// are the records (of one size or several), and that is said; a binary
// header without a count offers the size they give; an auxiliary count the
// file contradicts is taken as 0, and said. The record keeps its
// file's layout and the values read (the SEGY... members of SHOTREC).
// The file is read into a fresh record that replaces sr's contents at the
// end; header fields the file does not give keep sr's values (the record
// name and format code are the caller's to set). status 0 when the record
// was read; 1 when the user cancelled a question (nothing changed); -1 on
// failure, after the message: sr is as it was, except when the file ends or
// changes its layout part-way through the record, or the user cancels the
// progress dialog, after some traces were read: sr then holds those traces
// (NTRACE, NAUX as far as read) and the status is -1 all the same, so a
// caller never takes a partial record for a complete one.
void SEGYIN(SHOTREC& sr, std::string_view name, int& record, int& status,
            const tv::SegyReadOptions& options = {});

// Reads the file headers from the open file at its start: the 40 cards into
// sr.SEGYTEXT (converted to ASCII; ebcdic tells the character set found,
// by the first "C") when trace_headers or read_text; the binary header into
// `binary` (bytes 1-60 in machine order; big_endian set from the format
// code) when trace_headers or read_binary. status 0, or -1 on a short read
// or a format code that is not 1..5 in either byte order (the latter after
// "INVALID DATA SAMPLE FORMAT CODE: ").
void SEGYHI(int handle, SegyBinaryHeader& binary, SHOTREC& sr, bool trace_headers, bool read_text,
            bool read_binary, bool& big_endian, bool& ebcdic, int& status);

// Reads the ns samples of one trace at the file's position into trace(1..ns)
// by format code: 1, 2 and 5 as SGY4BT does, 3 through SGY2BT; 4 reports
// "SEG-Y FORMAT NUMBER 4 IS UNSUPPORTED" with status -1; other codes read
// nothing (status 0).
void TRCYIN(float* trace, int format, int handle, int ns, bool big_endian, int& status);

// Reads the `bytes` bytes of one trace of 4-byte samples (format 1 IBM,
// 2 int32, 5 IEEE; words byte-swapped first when big_endian and the format
// is not 1) and stores file samples first, first + step, ... as
// trace(1..ns); peak gets the largest magnitude stored. A trace taken whole
// is read straight into trace, any other through chunks of 100 samples.
// The file is left at the trace's end. A short read reports "END OF FILE
// HAS BEEN REACHED WHILE READING TRACES" (status -1); when the trace holds
// fewer samples than asked, "ATTTEMPT TO READ BEYOND TRACE END" is reported,
// the rest of trace(1..ns) becomes 0 and the status stays 0.
void SGY4BT(float* trace, int handle, int first, int ns, int step, float& peak,
            std::int64_t bytes, int format, bool big_endian, int& status);
// The same for 16-bit integer samples.
void SGY2BT(float* trace, int handle, int first, int ns, int step, float& peak,
            std::int64_t bytes, bool big_endian, int& status);

namespace tv {
// Puts the reader's state kept between calls back to its start: byte order
// little-endian, ASCII text header, record 1 chosen last, no format code in
// use. The start bytes are not part of it (SEGYNSBYTES).
void reset_segy_reader_state();
}  // namespace tv

// ------------------------------------------------------------------ writing

namespace tv {
// What a SEGYOUT call writes, and how. The defaults write one whole record
// into a file of its own in the standard's layout (IBM floats, most
// significant byte first, EBCDIC textual header).
struct SegyWriteOptions {
    // 1 IBM float (always big-endian), 2 int32, 3 int16 (both saturated at
    // their range), 5 IEEE float; any other code is refused before anything
    // is written, as are a sample interval, delay or uphole time the header
    // cannot hold (the message names the value).
    int format = 1;
    // EBCDIC textual header, else ASCII.
    bool ebcdic = true;
    // Most significant byte first (ignored for format 1).
    bool big_endian = true;
    // Every part of the file (textual and binary header, each trace) has the
    // length 240 + ns * b.
    bool fixed_length = false;
    // The caller shows the progress dialog: only its bar is set.
    bool progress_by_caller = false;
    // A file may be written over several calls: the first with new_file
    // (headers written), further calls append their traces, the last with
    // close_file. A call with close_file and no traces only closes the file.
    bool new_file = true;
    bool close_file = true;
    // Binary bytes 13-14 = 1 and 15-16 = 0.
    bool one_trace_per_record = false;
    // Integer formats scale each trace to a peak of 2,000,000 (format 2) or
    // 32,000 (format 3) at TRACEMAX.
    bool peak_scaling = false;
};
}  // namespace tv

// Writes sr as a SEG-Y file `name` (trailing blanks are no part of it), as
// `options` asks. status 0 written; 1 the start-byte dialog was cancelled
// (nothing written); -1 failed or cancelled in the progress dialog, after
// the message.
// A record read from SEG-Y with its trace headers (LSEGYHDR) is written with
// its own textual, binary and trace headers, every byte as read but what
// the record now holds otherwise (whichever command changed it):
//   textual header  its bytes as the file held them when written in the
//                   file's own character set, else its cards converted
//                   (card 40 that says END EBCDIC goes out in ASCII as END
//                   TEXTUAL HEADER);
//   binary header   the format code written; the counts while the record
//                   has the traces the file gave it (a count of 0 or 1
//                   stays: it holds for any number); the interval and the
//                   sample count while they are those read; the measurement
//                   system unless it names the other unit than the record's;
//   trace headers   the picks, and each position, offset, elevation and
//                   time the reader takes that the record holds otherwise,
//                   under a scalar of the trace (bytes 69-70, 71-72) that
//                   reads it back as the record holds it: the trace's own,
//                   unless it cannot (a header in whole metres given 1.5 m),
//                   then the coarsest standard one that can and keeps every
//                   other value of the trace exactly; where none can (a
//                   northing of 5,500,000.12 m leaves 12.125 m no scalar but
//                   hundredths) the one that comes closest, after a
//                   question; a value no scalar holds in 32 bits is refused,
//                   naming it, before anything is written. The source
//                   elevation and depth, uphole time and delay, which the
//                   record holds once, only when they differ from those
//                   read. An offset follows its trace's positions: kept
//                   while they are, written in the file's own convention
//                   (whole units, as the standard has them, or under the
//                   coordinate scalar, as the program's files) when they
//                   moved. The reader's numbering 1..n of a file whose
//                   geophones share one position is not written.
// So an unedited record is written back byte for byte but its picks. A
// header built from the record's fields chooses its scalars the same way,
// -100 first, and takes in bytes 13-16 the trace's receiver station, or its
// number in the record without one. Whatever the file would hold only
// rounded is asked about first (`tv::segy_question`), each in a question of
// its own, naming the value and what it becomes: a sample interval that is
// not a whole microsecond, a delay that is not a whole millisecond, then
// the positions, elevations, uphole time and statics no scalar or field
// holds exactly (an offset, the distance of its trace's positions, is
// written as near as its scalar allows); No writes nothing (status 1). The
// file is written
// under a temporary name beside the target and renamed over it by the call
// that closes it, so a failed or cancelled write leaves the previous file
// as it was. sr is not changed, except that LSEGYHDR is cleared when the
// record holds no stored trace headers.
void SEGYOUT(SHOTREC& sr, std::string_view name, int& status,
             const tv::SegyWriteOptions& options = {});

// Writes the textual header and the binary header (machine order; converted
// here when big_endian) of a record of ns samples of bytes_per_sample bytes
// at the handle's position, padded or cut to 240 + ns * b bytes each with
// fixed_length. For ns > 32767 the 32-bit count goes to the binary header's
// start byte in the file's byte order. status 0, or -1 when a write fails.
void SEGYHO(const SHOTREC& sr, const SegyBinaryHeader& binary, int handle, int ns,
            int bytes_per_sample, bool big_endian, bool fixed_length, bool ebcdic, bool revision2,
            int& status);

namespace tv {
// Abandons a file that a multi-call write left open (its temporary file is
// removed) and forgets it; for tests and for a program that shuts down.
void reset_segy_writer_state();

// The layout of a record's own SEG-Y file, in which Save Traces writes it
// back: for a record read with its headers (LSEGYHDR) the file's format
// code (1 when it is none the writer writes), byte order, sample encoding
// (IBM floats for code 1 of a big-endian file, and of a little-endian file
// whose words are IBM floats) and character set of the textual header; for
// any other record format 1, IBM floats, most significant byte first, EBCDIC.
struct SegyFileLayout {
    int format = 1;
    bool ibm = true;
    bool big_endian = true;
    bool ebcdic = true;
};
SegyFileLayout segy_file_layout(const SHOTREC& sr);

// SEGYOUT of a whole record into `name` in the record's own layout (Save
// Traces); status as SEGYOUT's.
void save_segy_traces(SHOTREC& sr, std::string_view name, int& status);
}  // namespace tv
