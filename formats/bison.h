#pragma once
// Bison seismograph files.
//
// Bison-1 (format code 2): a 441-byte text header, then one 975-byte block
// per trace whose first ns bytes are the samples, signed 8-bit. Header
// fields (1-based bytes, fixed-width text): shot number I3 1-3, traces I2
// 37-38, samples I3 40-42, sample interval (ms) F3.0 44-46, shot position
// F4.0 65-68, geophone 1 F4.0 73-76, geophone 2 F4.0 92-95.
//
// Bison-2 (format code 3): a text header of 540 + ntr x 42 bytes (byte 149
// is "7") or 540 + ntr x 48 bytes, then the traces back to back. Header
// fields: shot number I4 131-134, sample form letter 146, traces I4 219-222,
// samples I6 239-244, sample interval (ms) F4.0 247-250, delay (ms) F4.0
// 253-256, shot position F4.0 293-296, geophone 1 F3.0 375-377, geophone 2
// F3.0 457-459. Sample forms: "W" 16-bit integers (2 ns bytes a trace), "L"
// 32-bit integers (4 ns bytes), any other letter packed groups of 10 bytes
// for 4 samples (10 x ceil(ns / 4) bytes): four 16-bit mantissas and a
// 16-bit exponent word whose high and low nibbles of byte 10 belong to
// samples 1 and 2 and of byte 9 to samples 3 and 4; a sample is mantissa /
// 2^exponent with the exponent a signed nibble. Integers are little-endian.
//
// Both place geophone i at g1 + (i - 1) (g2 - g1) from the two positions
// the header gives; the geophone interval is |g2 - g1| (Bison-2: rounded to
// a whole number). Carriage returns and line feeds (Bison-2: and the
// end-of-text code 3) in the header read as blanks.

#include <cstdint>
#include <string_view>

#include "storage/shot_record.h"

// Reads the Bison-1 file `name` into sr; with header_only the record gets the
// header and its arrays, and no trace is read. 0 when read; -1 after the
// message ("Error opening file ", "Error reading file "). After -1 the record
// is as it was. A header whose counts are not numbers, below 1 trace, or
// outside 0..975 samples, and a file shorter than its traces, are read errors.
[[nodiscard]] int BISON(SHOTREC& sr, std::string_view name, bool header_only);
// Decodes a Bison-1 header (bytes 1-441) into sr and obtains the arrays. 0;
// -1 when the arrays cannot be obtained; -2 (nothing changed) when the counts
// cannot describe a record.
[[nodiscard]] int BISNCODE(std::string_view header, SHOTREC& sr);
// values(i) = byte i as a signed 8-bit value, for i = 1..n.
void C1TOI2(const std::uint8_t* bytes, std::int16_t* values, int n);

// Reads the Bison-2 file `name` into sr (option is accepted as every reader
// takes one, and has no effect). 0 when read; -1 after the message ("Error
// open/close file ", "Error reading file ", or one end-of-file message when
// the file is shorter than its traces). After -1 the record is as it was.
[[nodiscard]] int BISON2(SHOTREC& sr, std::string_view name, bool option);
// Decodes a Bison-2 header into sr, obtains the arrays and gives the sample
// form letter. 0; -1 when the arrays cannot be obtained; -2 (nothing changed)
// when the counts cannot describe a record.
[[nodiscard]] int BISN2COD(SHOTREC& sr, std::string_view header, char& letter);

// Sample readers of one Bison-2 trace of nbytes bytes from the file's current
// position, read in chunks of at most 200 bytes (400 for BSNLONG); the file
// is left at the end of the trace. BSNWORD and BSNLONG store the 16-bit
// (32-bit) raw samples first, first + step, ... up to last (1-based) in
// trace[0], trace[1], ...; BSNFLOT zeroes trace[0..nout-1] and stores the
// packed raw samples first, first + step, ... until nout are stored. Each
// raises amax to the largest magnitude stored. 0, or -1 when the file ends
// inside the trace (what was stored stays) or an argument is out of range
// (first or step below 1, nbytes negative).
int BSNWORD(float* trace, int handle, int first, int last, int step, float& amax, int nbytes);
int BSNLONG(float* trace, int handle, int first, int last, int step, float& amax, int nbytes);
int BSNFLOT(float* trace, int handle, int first, int nout, int step, float& amax, int nbytes);

namespace tv {
inline constexpr int kBison1HeaderBytes = 441;
inline constexpr int kBison1BlockBytes = 975;
// The bytes of one Bison-2 trace of ns samples in the form of letter.
std::int64_t bison2_trace_bytes(char letter, std::int64_t ns);
// The messages of the Bison-2 reader.
inline constexpr std::string_view kBison2OpenError = "Error open/close file ";
inline constexpr std::string_view kBison2EndOfFileW = "END OF FILE HAS BEEN REACHED WHILE READING TRACES";
inline constexpr std::string_view kBison2EndOfFile = "END OF FILE WHILE READING TRACES";
}  // namespace tv
