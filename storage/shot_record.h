#pragma once
// The shot record: the traces one shot produced at the receivers of a spread,
// all sampled at one interval, with the values that describe the shot, one
// value per trace for each geometry, pick, filter and acquisition attribute,
// and the file headers kept from the SEG-2 or SEG-Y file it came from.
//
// A SHOTREC is a plain value owned by the window or command that declares it,
// passed by reference and updated in place. Its arrays are obtained together
// from the two counts NSAMP and NTRACE by ALLOCSR and released together by
// DEALLOCSR. LARRAYS tells whether they are present: a record without arrays
// (as declared, or after release) has every array empty and LARRAYS false; a
// record with arrays has all 62 (TRACES and 61 per-trace arrays) at the
// extents the counts had when they were obtained, even when those are 0.
// Removing traces lowers NTRACE in place, so NTRACE may be below the extent
// of the per-trace arrays; the traces that count are 1..NTRACE.
//
// Times are in ms; positions, depths, elevations and offsets in the survey's
// length unit. Texts are std::string holding at most the width given beside
// them; blank padding happens where they are stored.
//
// The leading block, the fields SRNAME to the reserved word after HYPX0, is
// stored by the binary trace file as one 136-byte image (tv::pack_srhead /
// tv::unpack_srhead), little-endian, truth values as -1 or 0 (offset, width,
// field):
//     0 32 SRNAME      32 4 DT          36 4 IRESERVED1  40 4 DELAY
//    44  4 UPHOLE      48 4 SHOTX       52 4 SHOTDEPTH   56 4 SHOTELEV
//    60  4 GEOSPACE    64 4 AMPMIN      68 4 AMPMAX      72 4 NSAMP
//    76  4 NTRACE      80 4 ISHOT       84 4 UNITS       88 4 LPICKS
//    92  4 SHOTY       96 4 LRADAR     100 4 IFORMAT    104 4 NMOT0
//   108  4 NMOVEL     112 4 NAUX       116 4 REFT0      120 4 REFVEL
//   124  4 IRESERVED2 128 4 HYPX0      132 4 IRESERVED3

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "library/array2.h"
#include "library/logical.h"

namespace tv {
struct Seg2Original;  // formats/seg2_internal.h
}

struct SHOTREC {
    // ---- the leading block (stored as one image; offsets above)
    std::string SRNAME;     // (32) record name; a "*" in it: no file name of its own yet
    float DT = 0.0f;        // sample interval, ms
    int IRESERVED1 = 0;     // reserved word, carried as it is
    float DELAY = 0.0f;     // time of the first sample's origin relative to the shot, ms
    float UPHOLE = 0.0f;    // uphole time, ms
    float SHOTX = 0.0f;     // shot position inline
    float SHOTDEPTH = 0.0f; // shot depth
    float SHOTELEV = 0.0f;  // shot elevation
    float GEOSPACE = 0.0f;  // geophone interval
    float AMPMIN = 0.0f;    // smallest sample value of the whole record
    float AMPMAX = 0.0f;    // largest sample value of the whole record
    int NSAMP = 0;          // samples per trace (a negative count counts as 0)
    int NTRACE = 0;         // number of traces (a negative count counts as 0)
    int ISHOT = 0;          // shot number
    std::string UNITS;      // (4) units text of the recording (SEG-2 UNITS)
    bool LPICKS = false;    // the record carries first-break picks in IBPICK
    float SHOTY = 0.0f;     // shot position offline
    bool LRADAR = false;    // the traces are radar data
    int IFORMAT = 0;        // format code of the file the record was imported from
    float NMOT0 = 0.0f;     // zero-offset time of the hyperbola (NMO) overlay, ms
    float NMOVEL = 0.0f;    // velocity of the hyperbola overlay
    int NAUX = 0;           // number of auxiliary traces (they follow the data traces)
    float REFT0 = 0.0f;     // intercept time of the refraction-line overlay, ms:
                            // t = REFT0 + 1000 (x - SHOTX) / REFVEL
    float REFVEL = 0.0f;    // velocity of the refraction-line overlay
    int IRESERVED2 = 0;     // reserved word, carried as it is
    float HYPX0 = 0.0f;     // inline position of the apex of the offset-hyperbola overlay
    int IRESERVED3 = 0;     // reserved word, carried as it is

    // ---- the rest of the header (never in the leading block)
    bool LSEGYHDR = false;                    // SEGYBIN, SEGYTEXT, SEGYTRHEAD hold the source's
                                              // SEG-Y headers
    std::array<std::uint8_t, 400> SEGYBIN{};  // SEG-Y binary file header (file bytes 3201-3600)
    std::array<std::string, 40> SEGYTEXT;     // SEG-Y textual header: 40 cards of (80) characters
    bool LPICKSAVED = false;                  // picks unchanged since they were last saved
                                              // (true after reading a binary trace file)

    // ---- the SEG-Y file the kept headers came from (set by the SEG-Y reader
    //      with LSEGYHDR, meaningless without it; never in the binary trace
    //      file): its own layout, in which Save Traces writes the record back,
    //      and the values the reader took once for the whole record, against
    //      which the writer tells what a command changed
    bool SEGYBIGEND = false;     // binary numbers most significant byte first
    bool SEGYIBM = false;        // samples are IBM floats (format code 1; in a
                                 // little-endian file told by the sample words)
    bool SEGYEBCDIC = false;     // textual header in EBCDIC
    std::string SEGYTEXTRAW;     // (3200) the textual header's bytes as the file holds them
    std::string SEGYEXTTEXT;     // (3200 each) the extended textual headers' bytes as the file
                                 // holds them, after the binary header; none: empty
    int SEGYTRACES = 0;          // data and auxiliary traces the file gives the record
    float SEGYSHOTELEV = 0.0f;   // source elevation, depth, uphole time and delay as read
    float SEGYSHOTDEPTH = 0.0f;  // (the reader takes them from the record's last trace)
    float SEGYUPHOLE = 0.0f;
    float SEGYDELAY = 0.0f;

    // ---- the arrays, in declaration order; present exactly when LARRAYS
    bool LARRAYS = false;

    std::vector<std::string> TRCOMMENT;                    // (60) per-trace text
    std::vector<std::array<std::uint8_t, 240>> SEGYTRHEAD; // SEG-Y trace header read with the trace
    // samples (NSAMP, NTRACE): column j = trace j; a reader may obtain them
    // without values (tv::allocate_shotrec_for_overwrite) and write each once
    Array2<float, tv::UnfilledAllocator<float>> TRACES;
    std::vector<float> GEOLOC;    // receiver position inline
    std::vector<float> GEOELE;    // receiver elevation
    std::vector<float> GOFF;      // source-receiver offset (GEOLOC - SHOTX, or as the file records)
    std::vector<float> TRACEMAX;  // largest absolute sample value of the trace
    std::vector<float> GEOLOCY;   // receiver position offline
    std::vector<float> SHOTLOCX;  // source position inline, per trace
    std::vector<float> SHOTLOCY;  // source position offline, per trace
    std::vector<Logical> LDEADTR; // dead trace (SEG-Y trace identification code 2)
    std::vector<int> IBPICK;      // first break in sample intervals: time DELAY + IBPICK * DT;
                                  // 0 or less: no pick
    std::vector<std::int16_t> IHICUT;  // high-cut filter frequency, Hz (SEG-Y bytes 151-152)
    std::vector<std::int16_t> ILOCUT;  // low-cut filter frequency (149-150)
    std::vector<std::int16_t> INOTCH;  // notch filter frequency (145-146)
    std::vector<std::int16_t> IYEAR;   // year recorded (157-158)
    std::vector<std::int16_t> IDAY;    // day of year (159-160)
    std::vector<std::int16_t> IHOUR;   // hour of day (161-162)
    std::vector<std::int16_t> IMINUTE; // minute of hour (163-164)
    std::vector<std::int16_t> ISECOND; // second of minute (165-166)
    std::vector<std::int16_t> ITBASE;  // time basis code (167-168)

    // SEG-2 file strings (parts of the record of constant size, not arrays):
    // the used length of each text in the order ACQUISITION_DATE,
    // ACQUISITION_TIME, CLIENT, COMPANY, GENERAL_CONSTANT, INSTRUMENT, JOB_ID,
    // OBSERVER, PROCESSING_DATE, PROCESSING_TIME, TRACE_SORT, UNITS, NOTE; the
    // texts of the first eleven (UNITS is held in UNITS); the NOTE.
    std::array<int, 13> IFSLEN{};
    std::array<std::string, 11> FSTEXT; // (30) each
    std::string FSNOTE;                 // (500)

    // SEG-2 trace values, one per trace.
    std::vector<float> ALIASFREQ, ALIASSLOPE;       // ALIAS_FILTER
    std::vector<float> DATUM;                       // DATUM
    std::vector<float> DESCALE;                     // DESCALING_FACTOR
    std::vector<float> DBANDREJ1, DBANDREJ2, DBANDREJ3, DBANDREJ4; // DIGITAL_BAND_REJECT_FILTER
    std::vector<float> DHICUTFREQ, DHICUTSLOPE;     // DIGITAL_HIGH_CUT_FILTER
    std::vector<float> DLOCUTFREQ, DLOCUTSLOPE;     // DIGITAL_LOW_CUT_FILTER
    std::vector<float> HICUTFREQ, HICUTSLOPE;       // HIGH_CUT_FILTER
    std::vector<float> LOCUTFREQ, LOCUTSLOPE;       // LOW_CUT_FILTER
    std::vector<float> NOTCHFREQ;                   // NOTCH_FREQUENCY
    std::vector<float> SKEW;                        // SKEW
    std::vector<float> SRCSTATIC, RCVSTATIC, TOTSTATIC; // STATIC_CORRECTIONS; TOTSTATIC is
                                                        // also the SEG-Y total static (103-104)
    std::vector<float> SHOTLOCZ;  // source elevation (third SOURCE_LOCATION value)
    std::vector<float> BANDREJ1, BANDREJ2, BANDREJ3, BANDREJ4; // BAND_REJECT_FILTER
    std::vector<int> IAMPREC;     // AMPLITUDE_RECOVERY: 1 NONE, 2 SPHERICAL, 3 AGC, 0 other
    std::vector<int> ICDPNUM;     // CDP_NUMBER
    std::vector<int> ICDPTRACE;   // CDP_TRACE
    std::vector<int> ICHANNEL;    // CHANNEL_NUMBER
    std::vector<int> IENDGROUP;   // END_OF_GROUP, 0 or 1
    std::vector<int> IFXGAIN;     // gain constant, dB (FIXED_GAIN; SEG-Y bytes 121-122)
    std::vector<int> ILINEID;     // LINE_ID
    std::vector<int> IPOLARITY;   // POLARITY, 1 or -1
    std::vector<int> ISHOTSEQ;    // SHOT_SEQUENCE
    std::vector<int> ISRCSTATION; // source station (SEG-Y: field record number, bytes 9-12)
    std::vector<int> IRCVSTATION; // receiver station (SEG-Y: trace in the field record, 13-16)
    std::vector<int> IVSTACK;     // vertical stack: number of summed shots (SEG-Y bytes 31-32)
    std::vector<std::string> SOURCETEXT; // (30) source description (SEG-2 SOURCE)
    std::vector<std::string> TRACETYPE;  // (12) trace type text (SEG-2 TRACE_TYPE)

    // ---- the SEG-2 file the record was read from, as the file said it, so
    // that the SEG-2 writer gives back every string and layout detail the
    // record does not model and writes from the record only what changed
    // (formats/seg2.h). SEG2FILE is set by the SEG-2 reader, shared by the
    // copies of the record and never changed; none for a record of any other
    // source (ALLOCSR and CLONESR give none). SEG2TRACE, a per-trace array,
    // is the trace's number in that file (1 = its first trace), 0 for a
    // trace the file did not give; it moves with its trace when traces are
    // removed. Neither is stored in the binary trace file.
    std::shared_ptr<const tv::Seg2Original> SEG2FILE;
    std::vector<int> SEG2TRACE;
};

// ---- the storage operations. None shows a message; status 0 is success,
// -1 a failure. The caller reports failures.

// Obtains all 62 arrays at the extents NSAMP x NTRACE (TRACES) and NTRACE
// (every other array), negative counts taken as 0, and gives them their
// initial values: 0 in every number (1 in IFXGAIN and IVSTACK), false in
// LDEADTR, 60 NUL characters in each TRCOMMENT, 30 blanks in each SOURCETEXT,
// blank TRACETYPE, zero SEGYTRHEAD. The header then gets the fresh-record
// values: SRNAME "NewRecord*", NAUX 0, LPICKS false, SHOTY 0.0, LSEGYHDR
// false, no SEG2FILE; every other header field keeps its value. Arrays the record held
// are replaced. An array whose size in bytes does not fit a 32-bit signed
// integer, or that cannot be obtained, fails the whole call: status -1, the
// record without arrays and its header untouched.
void ALLOCSR(SHOTREC& sr, int& status);

namespace tv {
// ALLOCSR for a reader about to write every sample of the record: the same
// arrays, header values and failures, except that TRACES gets no values (its
// samples hold whatever the memory held until written), so that no sample
// is written twice. The reader writes every sample of TRACES, giving 0 to
// those the file does not give, before anyone else sees the record.
void allocate_shotrec_for_overwrite(SHOTREC& sr, int& status);
}  // namespace tv

// Releases all arrays when the record holds them: status 0. A record without
// arrays is left alone and the status is not written. The header, NSAMP and
// NTRACE included, is not changed.
void DEALLOCSR(SHOTREC& sr, int& status);

// Makes the record one without arrays whatever it held, touching neither
// the header nor a status.
void NULLIFYSR(SHOTREC& sr);

// Makes target a copy of source. The target takes SRNAME, NTRACE, NSAMP, DT,
// IRESERVED1, DELAY, UPHOLE, SHOTX, SHOTDEPTH, SHOTELEV, GEOSPACE, AMPMIN,
// AMPMAX, LPICKS and SHOTY; it gets NAUX 0, LSEGYHDR false and no SEG2FILE;
// its other header fields stay. Its arrays are obtained at the source's
// counts and filled from traces 1..NTRACE (samples 1..NSAMP) of the source;
// SEGYTRHEAD, LDEADTR and SEG2TRACE keep their initial values (no SEG-Y
// headers, no dead trace, no trace of a SEG-2 file).
// Returns 0, or -1 when the copy cannot be made (no memory; a source without
// arrays or with arrays below its counts): the target is then without arrays
// and its header unchanged. Target and source the same record: -1, nothing
// changes.
[[nodiscard]] int CLONESR(SHOTREC& target, const SHOTREC& source);

namespace tv {

// Widths of the record's texts where they are stored.
inline constexpr std::size_t kSrNameChars = 32;
inline constexpr std::size_t kSrUnitsChars = 4;
inline constexpr std::size_t kTrCommentChars = 60;
inline constexpr std::size_t kSourceTextChars = 30;
inline constexpr std::size_t kTraceTypeChars = 12;
inline constexpr std::size_t kFsTextChars = 30;
inline constexpr std::size_t kFsNoteChars = 500;
inline constexpr std::size_t kSegyCardChars = 80;

// The 61 per-trace arrays (every array but TRACES) in declaration order.
inline constexpr auto kShotRecPerTraceArrays = std::make_tuple(
    &SHOTREC::TRCOMMENT, &SHOTREC::SEGYTRHEAD, &SHOTREC::GEOLOC, &SHOTREC::GEOELE,
    &SHOTREC::GOFF, &SHOTREC::TRACEMAX, &SHOTREC::GEOLOCY, &SHOTREC::SHOTLOCX,
    &SHOTREC::SHOTLOCY, &SHOTREC::LDEADTR, &SHOTREC::IBPICK, &SHOTREC::IHICUT, &SHOTREC::ILOCUT,
    &SHOTREC::INOTCH, &SHOTREC::IYEAR, &SHOTREC::IDAY, &SHOTREC::IHOUR, &SHOTREC::IMINUTE,
    &SHOTREC::ISECOND, &SHOTREC::ITBASE, &SHOTREC::ALIASFREQ, &SHOTREC::ALIASSLOPE,
    &SHOTREC::DATUM, &SHOTREC::DESCALE, &SHOTREC::DBANDREJ1, &SHOTREC::DBANDREJ2,
    &SHOTREC::DBANDREJ3, &SHOTREC::DBANDREJ4, &SHOTREC::DHICUTFREQ, &SHOTREC::DHICUTSLOPE,
    &SHOTREC::DLOCUTFREQ, &SHOTREC::DLOCUTSLOPE, &SHOTREC::HICUTFREQ, &SHOTREC::HICUTSLOPE,
    &SHOTREC::LOCUTFREQ, &SHOTREC::LOCUTSLOPE, &SHOTREC::NOTCHFREQ, &SHOTREC::SKEW,
    &SHOTREC::SRCSTATIC, &SHOTREC::RCVSTATIC, &SHOTREC::TOTSTATIC, &SHOTREC::SHOTLOCZ,
    &SHOTREC::BANDREJ1, &SHOTREC::BANDREJ2, &SHOTREC::BANDREJ3, &SHOTREC::BANDREJ4,
    &SHOTREC::IAMPREC, &SHOTREC::ICDPNUM, &SHOTREC::ICDPTRACE, &SHOTREC::ICHANNEL,
    &SHOTREC::IENDGROUP, &SHOTREC::IFXGAIN, &SHOTREC::ILINEID, &SHOTREC::IPOLARITY,
    &SHOTREC::ISHOTSEQ, &SHOTREC::ISRCSTATION, &SHOTREC::IRCVSTATION, &SHOTREC::IVSTACK,
    &SHOTREC::SOURCETEXT, &SHOTREC::TRACETYPE, &SHOTREC::SEG2TRACE);
static_assert(std::tuple_size_v<decltype(kShotRecPerTraceArrays)> == 61);

// Calls f(array) for each per-trace array of the record in declaration order
// (a std::vector of the array's element type; const when the record is).
// Operations that move, drop or reorder traces walk all arrays this way.
template <class Record, class F>
void each_per_trace_array(Record& sr, F&& f) {
    std::apply([&](auto... m) { (f(sr.*m), ...); }, kShotRecPerTraceArrays);
}

// The memory ALLOCSR takes for a record of these counts, in bytes: the
// samples and every per-trace array with the characters of its texts. A
// double, so that no product of counts overflows; negative counts are 0.
double shotrec_bytes(int nsamp, int ntrace);

// Whether a record of these counts is in proportion to the file of
// file_size bytes it is read from: its arrays take at most four times the
// file (a real file's samples take at least two bytes each, and every trace
// carries a header of its own) or, for a small record, at most 1 MiB; and
// they fit in the machine's memory. Readers check this before ALLOCSR, so
// that a damaged count cannot take gigabytes.
bool shotrec_fits_file(int nsamp, int ntrace, std::int64_t file_size);

// Exchanges the arrays of two records (TRACES, the 61 per-trace arrays and
// LARRAYS); their headers stay. Readers fill a fresh record and hand its
// arrays over this way once the whole file was read.
void swap_shotrec_arrays(SHOTREC& a, SHOTREC& b) noexcept;

// A record with the header of sr and no arrays; sr is as it was afterwards.
// The fresh record a reader fills before it hands it over.
SHOTREC shotrec_header_copy(SHOTREC& sr);

// The length unit of a record's positions, told by its unit text: the
// SEG-2 words as the reader keeps them (their first four characters, METE
// and FEET), the reader's "m" for a file without a unit, and the symbols m
// and ft that set_record_length_unit stores; case is ignored. Any other
// text, or none, is unknown.
enum class RecordLengthUnit { unknown, metres, feet };
RecordLengthUnit record_length_unit(const SHOTREC& sr);
// The same for a unit text alone.
RecordLengthUnit length_unit_of(std::string_view units);
// Makes the record's unit text say the unit its positions are in.
void set_record_length_unit(SHOTREC& sr, bool feet);

// The name ALLOCSR gives a fresh record.
inline constexpr const char* kNewRecordName = "NewRecord*";

// True when the record's name (its first 32 characters) holds a "*": the
// record has no file name of its own.
bool shotrec_unnamed(const SHOTREC& sr);

// The 136-byte leading block of the header.
inline constexpr std::size_t kSrHeadBytes = 136;
using SrHeadImage = std::array<std::uint8_t, kSrHeadBytes>;

// The leading block's image (texts blank-padded or cut to width).
SrHeadImage pack_srhead(const SHOTREC& sr);

// Reads the first min(bytes.size(), 136) bytes of a leading-block image over
// the record's header: a short image (old files hold 124 bytes) leaves the
// fields, and the bytes of a field, behind its end as they were; bytes after
// 136 are ignored. Trailing blanks of the texts are dropped. Touches nothing
// outside the leading block. Allocates only the texts' strings.
void unpack_srhead(std::span<const std::uint8_t> bytes, SHOTREC& sr);

}  // namespace tv
