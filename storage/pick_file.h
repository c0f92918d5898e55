#pragma once
// The pick file: the travel-time data of one spread (PICKFILE) with one
// SHOTTIMES element per shot, the operations that create, enlarge, copy and
// release their arrays, and the two fixed byte images that the project file
// stores: "MAINHEAD" (the first 120 bytes of the pick-file header) and
// "SHOTHEAD" (the first 352 bytes of a shot header).
//
// The structs are plain: the byte images are made and read only by
// tv::pack_mainhead / tv::unpack_mainhead and tv::pack_shothead /
// tv::unpack_shothead below. Encodings in the images: little-endian 32-bit
// integers and IEEE singles; a logical is a 32-bit word written -1 (true) or 0
// and read by its lowest bit; text is blank-padded to its width, without a
// terminator (in memory a std::string without the padding).
//
// "MAINHEAD", 120 bytes (offset, width, field):
//     0 32 PFNAME      32 4 NSHOTS      36 4 NGEOMAX     40 4 RMSERR
//    44  4 AVGERR      48 4 GEOSPACE    52 4 XFIRST      56 4 XLAST
//    60  4 NLAYERS     64 4 NSHOTPOS    68 4 NGEOPOS     72 4 NSPARE
//    76  4 NSPANMAX    80 4 LASSIGNED   84 4 LRECIP      88 8 UNITS
//    96  4 TIEEAST    100 4 TIENORTH   104 4 TIEDIST    108 4 TIEAZIM
//   112  4 ENDEAST    116 4 ENDNORTH
//
// "SHOTHEAD", 352 bytes (offset, width, field):
//     0  4 NGEO        4 4 SHOTX        8 4 SHOTYREC    12 4 SHOTDEPTH
//    16  4 UPHOLE     20 4 SHOTNO      24 4 SHOTXREC    28 4 SHOTY
//    32  4 GEOX1      36 4 GEOY1       40 4 GEOXN       44 4 GEOYN
//    48 256 SRFILE   304 4 IRECORD    308 4 GEOMIN     312 4 GEOMAX
//   316  4 SHOTELEV  320 4 GEOINT     324 4 IFILEKIND  328 4 LSHOTMASK
//   332  4 DELAY     336 4 XLIM1      340 4 XLIM2      344 4 IMPCHOICE
//   348  4 LPICKED
//
// Counts are the caller's: NSHOTS and NGEO are set by whoever fills the
// records (only DEALLOCPF sets NSHOTS, to 0, and COPYSH copies NGEO). NGEO is
// at most the capacity of the shot's geophone arrays.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/logical.h"

// Array3<T>: a small three-dimensional array with the first index fastest, the
// layout the project file stores for the shot-pair tables. Access is 1-based:
// a(i, j, k) with 1 <= i <= n1(), 1 <= j <= n2(), 1 <= k <= n3(); at0 is the
// 0-based form. An empty Array3 is a table that does not exist.
template <typename T>
class Array3 {
public:
    Array3() = default;

    // Sizes the array to n1 x n2 x n3 with every element value. Throws
    // std::length_error when the element count does not fit in memory's
    // address range, std::bad_alloc when it cannot be allocated; the array is
    // unchanged then.
    void resize(int n1, int n2, int n3, const T& value = T()) {
        const std::size_t a = n1 > 0 ? static_cast<std::size_t>(n1) : 0;
        const std::size_t b = n2 > 0 ? static_cast<std::size_t>(n2) : 0;
        const std::size_t c = n3 > 0 ? static_cast<std::size_t>(n3) : 0;
        const std::size_t limit = std::vector<T>().max_size();
        if (a != 0 && b != 0 && c != 0 && (b > limit / a || c > limit / (a * b)))
            throw std::length_error("Array3: too many elements");
        std::vector<T> fresh(a * b * c, value);
        data_.swap(fresh);
        n1_ = static_cast<int>(a);
        n2_ = static_cast<int>(b);
        n3_ = static_cast<int>(c);
    }
    void clear() {
        n1_ = n2_ = n3_ = 0;
        std::vector<T>().swap(data_);
    }
    void fill(const T& value) { data_.assign(data_.size(), value); }

    int n1() const { return n1_; }
    int n2() const { return n2_; }
    int n3() const { return n3_; }
    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

    T& operator()(int i, int j, int k) { return data_[index(i - 1, j - 1, k - 1)]; }
    const T& operator()(int i, int j, int k) const { return data_[index(i - 1, j - 1, k - 1)]; }
    T& at0(int i, int j, int k) { return data_[index(i, j, k)]; }
    const T& at0(int i, int j, int k) const { return data_[index(i, j, k)]; }

    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    std::vector<T>& storage() { return data_; }
    const std::vector<T>& storage() const { return data_; }

    bool operator==(const Array3& o) const {
        return n1_ == o.n1_ && n2_ == o.n2_ && n3_ == o.n3_ && data_ == o.data_;
    }

private:
    std::size_t index(int i0, int j0, int k0) const {
        assert(i0 >= 0 && i0 < n1_ && j0 >= 0 && j0 < n2_ && k0 >= 0 && k0 < n3_);
        return (static_cast<std::size_t>(k0) * static_cast<std::size_t>(n2_) +
                static_cast<std::size_t>(j0)) *
                   static_cast<std::size_t>(n1_) +
               static_cast<std::size_t>(i0);
    }
    int n1_ = 0;
    int n2_ = 0;
    int n3_ = 0;
    std::vector<T> data_;
};

namespace tv {
// The kind of a shot's trace file (SHOTTIMES::IFILEKIND, stored as its
// number): which reader reads the file again and which writer Save Traces
// writes it with. A number none of these names (a project file's) is kept
// as it was read; its file is read as a read_only one's and never written.
enum class TraceFileKind : std::int32_t {
    none = 0,       // no trace file read yet
    read_only = 1,  // a format the program reads and does not write
    seg2 = 2,
    segy = 3,
    sdv = 4,        // the program's own binary trace file (storage/trace_file.h)
};
}  // namespace tv

// One shot of a spread.
struct SHOTTIMES {
    // ---- stored as "SHOTHEAD" (byte offset in the image first)
    int NGEO = 0;           //   0 geophones in use: entries 1..NGEO of every geophone array
    float SHOTX = 0.0f;     //   4 shot position along the line (inline)
    float SHOTYREC = 0.0f;  //   8 shot y coordinate as taken from the shot record
    float SHOTDEPTH = 0.0f; //  12 shot depth
    float UPHOLE = 0.0f;    //  16 uphole time, ms
    int SHOTNO = 0;         //  20 shot number
    float SHOTXREC = 0.0f;  //  24 shot x coordinate of the shot record (given back to it on a re-read)
    float SHOTY = 0.0f;     //  28 offline shot position (edited, and given back to the record as its shot y)
    float GEOX1 = 0.0f;     //  32 position of the first geophone (its first OFFSETS entry)
    float GEOY1 = 0.0f;     //  36 offline position of the first geophone
    float GEOXN = 0.0f;     //  40 position of the last geophone
    float GEOYN = 0.0f;     //  44 offline position of the last geophone
    std::string SRFILE;     //  48 (256 characters) path of the shot-record file; empty = blank, none
    int IRECORD = 0;        // 304 number of the shot record within that file
    float GEOMIN = 0.0f;    // 308 smallest OFFSETS value; tv::kNoGeoMin when the shot has none
    float GEOMAX = 0.0f;    // 312 largest OFFSETS value; tv::kNoGeoMax when the shot has none
    float SHOTELEV = 0.0f;  // 316 shot elevation
    float GEOINT = 0.0f;    // 320 geophone interval of the shot
    tv::TraceFileKind IFILEKIND = tv::TraceFileKind::none;  // 324 kind of the SRFILE file
    bool LSHOTMASK = false; // 328 the whole shot is masked
    float DELAY = 0.0f;     // 332 delay time of the shot record, ms (tv::kNoDelay: not known)
    float XLIM1 = 0.0f;     // 336 position of the first planned geophone (tv::kNoPlan: none)
    float XLIM2 = 0.0f;     // 340 position of the last planned geophone (tv::kNoPlan: none)
    int IMPCHOICE = 0;      // 344 the import choice that brought the shot in (6: SEG-Y files)
    bool LPICKED = false;   // 348 the shot has confirmed picks (taken from the file or sent
                            //     back from the shot-record window)

    // ---- in memory only
    bool LUNCHANGED = false; // working copies: true while the copy is unchanged
    int IORIGSHOT = 0;       // working copies: index of the shot in the spread's pick file
    int NFITLINES = 0;       // GRM curve holders: number of fitted lines (velocity blocks) of the
                             // curve; temporary pick files only, never stored

    // How many of the twelve geophone arrays exist, counted in their canonical
    // order (0: none, 12: all). ALLOCSH, DEALLOCSH and tv::grow_shot_arrays keep
    // it; an array at or after this count is absent (empty).
    int NGEOARRAYS = 0;

    // The twelve geophone arrays, in canonical order (creation, copy, release
    // and storage order). All existing ones have the same capacity.
    std::vector<float> GEOLOCE;  // geophone easting
    std::vector<float> GEOLOCN;  // geophone northing
    std::vector<float> GEOLOCZ;  // geophone elevation
    std::vector<float> OFFSETS;  // geophone position along the line
    std::vector<float> OFFLINES; // offline distance of the geophone
    std::vector<float> TRTIMES;  // observed first-arrival time, ms; isMissingLib: no time
    std::vector<float> SYNTIMES; // synthetic time of the forward calculation, ms
    std::vector<int> ILAYER;     // refractor the arrival is assigned to; 0 none
    std::vector<int> MapLoc;     // trace of the shot record that gave the entry; 0 none
    std::vector<float> GEOLOC;   // geophone x as recorded in the shot record
    std::vector<float> GEOLOCY;  // geophone y as recorded in the shot record
    std::vector<Logical> LMASK;  // the geophone's value is masked

    // The shot's slope/intercept fit, one entry per layer (forward side, then
    // reverse side): segment start and end position, observed time at both
    // ends, velocity and break point numbers. Empty when no fit was made; never
    // stored, and not touched by the operations below except that they go with
    // the shot when it is released.
    std::vector<float> FWDXBEG, FWDXEND, FWDTBEG, FWDTEND, FWDVEL;
    std::vector<int> FWDBRK;
    std::vector<float> REVXBEG, REVXEND, REVTBEG, REVTEND, REVVEL;
    std::vector<int> REVBRK;
};

// The travel-time data of one spread.
struct PICKFILE {
    // ---- stored as "MAINHEAD" (byte offset in the image first)
    std::string PFNAME;      //   0 (32 characters) name of the spread; titles the window, names the project
    int NSHOTS = 0;          //  32 number of shots: SHOTS and CALCFLAG have this many elements
    int NGEOMAX = 0;         //  36 largest number of geophones of any shot of the spread
    float RMSERR = 0.0f;     //  40 RMS of observed minus synthetic time, ms, of the last forward calculation
    float AVGERR = 0.0f;     //  44 mean of observed minus synthetic time, ms
    float GEOSPACE = 0.0f;   //  48 geophone interval of the spread (also called GEOSPACING)
    float XFIRST = 0.0f;     //  52 smallest geophone position of the spread (also called XGEOMIN)
    float XLAST = 0.0f;      //  56 largest geophone position of the spread (also called XGEOMAX)
    int NLAYERS = 0;         //  60 number of refractors; third extent of RECIP, XYVALUES, KOLOR
                             //     (also called NLAYPICK)
    int NSHOTPOS = 0;        //  64 distinct shot positions found by the shot sorting
    int NGEOPOS = 0;         //  68 distinct geophone positions found by the shot sorting
    int NSPARE = 0;          //  72 reserved: stored and read back unchanged
    int NSPANMAX = 0;        //  76 largest number of geophone stations of one shot position
                             //     (also called MAXPOSNODES)
    bool LASSIGNED = false;  //  80 layer assignments have been estimated
    bool LRECIP = false;     //  84 reciprocal times and X-Y values have been estimated
    std::string UNITS;       //  88 (8 characters) length-unit caption, "(m)" or "(ft)"
    float TIEEAST = 0.0f;    //  96 easting of the line's tie point
    float TIENORTH = 0.0f;   // 100 northing of the tie point
    float TIEDIST = 0.0f;    // 104 position along the line of the tie point
    float TIEAZIM = 0.0f;    // 108 line direction, degrees clockwise from north
    float ENDEAST = 0.0f;    // 112 easting of the end (direction) point
    float ENDNORTH = 0.0f;   // 116 northing of the end point

    // ---- in memory only
    bool LSAVED = false;     // loaded or saved and not changed since

    int NBH = 0;                   // number of borehole depth points
    std::vector<float> BHPOS;      // position along the line of each point
    std::vector<float> BHDEPTH;    // depth of each point
    std::vector<int> NUMBERBH;     // well number of each point

    std::vector<Logical> CALCFLAG; // per shot: the last forward calculation gave synthetic times

    // Working lists of the shot sorting, created and filled by it.
    std::vector<float> SHOTPOS;    // distinct shot positions, the first NSHOTPOS used
    std::vector<float> GEOPOS;     // distinct geophone positions, the first NGEOPOS used
    std::vector<float> SPANMIN;    // per shot position: smallest geophone position (also POSGEOMIN)
    std::vector<float> SPANMAX;    // per shot position: largest geophone position (also POSGEOMAX)

    // Shot-pair tables (shot i, shot j, refractor k), i fastest; empty when
    // they do not exist.
    Array3<float> RECIP;     // reciprocal time, ms
    Array3<float> XYVALUES;  // X-Y value (distance)
    Array3<int> KOLOR;       // how the time was obtained: 0 none, 3 both shots, 4 one shot, 6 fallback

    std::vector<SHOTTIMES> SHOTS;  // the shots of the spread, SHOTS[s - 1] is shot s
};

// ---- the pick-file memory operations. None shows a message; status 0 is
// success, -1 a creation that failed. The caller reports failures.

// Creates SHOTS (n initial shots) and CALCFLAG (n false flags), and RECIP,
// XYVALUES and KOLOR (n, n, NLAYERS) filled with 0 when NLAYERS >= 1 and
// LRECIP is true. With n < 1 nothing changes and status is not touched. Does
// not set NSHOTS. Arrays it creates replace any the pick file held.
void ALLOCPF(PICKFILE& pf, int n, int& status);

// Enlarges SHOTS and CALCFLAG to n, keeping shots 1..NSHOTS (header, geophone
// arrays and calculation flags; not their fit arrays, LUNCHANGED, IORIGSHOT
// or NFITLINES), and releases RECIP, XYVALUES and KOLOR. With n <= NSHOTS
// nothing changes and status is not touched. When the enlarged arrays cannot
// be created the status is -1 and the pick file is unchanged. Does not set
// NSHOTS.
void REALLOCPF(PICKFILE& pf, int n, int& status);

// Releases the shots with all their arrays, CALCFLAG and the shot-pair tables
// and sets NSHOTS to 0. With NSHOTS < 1 nothing is released and status is not
// touched. Other header words, boreholes and working lists stay.
void DEALLOCPF(PICKFILE& pf, int& status);

// Creates the twelve geophone arrays with n entries each (n < 0 counts as 0)
// in canonical order, stopping at the first that cannot be created; MapLoc is
// set to 0, the others hold 0 too. Fails (status -1, nothing changed) when the
// shot already has geophone arrays. Does not set NGEO.
void ALLOCSH(SHOTTIMES& shot, int n, int& status);

// Copies the header words NGEO..GEOINT (SRFILE and IRECORD among them),
// entries 1..source NGEO of the twelve geophone arrays, and LSHOTMASK. The
// destination keeps IFILEKIND, DELAY, XLIM1, XLIM2, IMPCHOICE, LPICKED,
// LUNCHANGED, IORIGSHOT, NFITLINES, its fit arrays and its entries beyond the
// source's NGEO. A destination whose arrays are missing or hold fewer than the
// source's NGEO entries is grown first, keeping its entries. Returns 0, or -1
// when that growth failed; the destination is then unchanged.
int COPYSH(SHOTTIMES& dest, const SHOTTIMES& src);

// Releases the twelve geophone arrays. Status 0 when all twelve existed, -1
// otherwise. NGEO, the header and the fit arrays are not changed.
void DEALLOCSH(SHOTTIMES& shot, int& status);

namespace tv {

// Missing-value sentinels of the pick file (a travel time is missing by
// isMissingLib of library/missing.h).
inline constexpr float kNoGeoMin = 1.0e20f;  // GEOMIN of a shot without geophones
inline constexpr float kNoGeoMax = -1.0e20f; // GEOMAX of a shot without geophones
inline constexpr float kNoDelay = 1.0e20f;   // DELAY not known (shot headers of layout version 1)

// The name of a spread that was never saved: the "*" makes the next Save
// ask for a file name.
inline constexpr std::string_view kNewSpreadName = "new *";
inline constexpr float kNoPlan = 1.0e30f;    // XLIM1, XLIM2 not given

// Sizes of the two stored header images.
inline constexpr std::size_t kMainHeadBytes = 120;
inline constexpr std::size_t kShotHeadBytes = 352;
// Where NGEOMAX lies in the "MAINHEAD" image.
inline constexpr std::size_t kMainHeadNgeomaxOffset = 36;
inline constexpr std::size_t kPfNameChars = 32;
inline constexpr std::size_t kUnitsChars = 8;
inline constexpr std::size_t kSrFileChars = 256;

using MainHeadImage = std::array<std::uint8_t, kMainHeadBytes>;
using ShotHeadImage = std::array<std::uint8_t, kShotHeadBytes>;

// The "MAINHEAD" image of a pick file (text blank-padded or cut to width).
MainHeadImage pack_mainhead(const PICKFILE& pf);

// Reads the first min(bytes.size(), 120) bytes of a "MAINHEAD" image over the
// pick file's header: a short image leaves the fields (and the bytes of a
// field) behind its end as they were; bytes after 120 are ignored. Trailing
// blanks of the text fields are dropped. Touches no field outside the image.
void unpack_mainhead(std::span<const std::uint8_t> bytes, PICKFILE& pf);

// The "SHOTHEAD" image of a shot.
ShotHeadImage pack_shothead(const SHOTTIMES& shot);

// Reads the first min(bytes.size(), 352) bytes of a "SHOTHEAD" image over the
// shot's header, with the same rules as unpack_mainhead.
//
// The unpackers allocate only the text fields' strings (std::bad_alloc when
// memory is exhausted, the record then partly read); the packers allocate
// nothing.
void unpack_shothead(std::span<const std::uint8_t> bytes, SHOTTIMES& shot);

// True when the shot's geophone arrays exist (GEOLOCE first among them).
inline bool shot_has_arrays(const SHOTTIMES& shot) { return shot.NGEOARRAYS > 0; }

// Entries every existing geophone array of the shot holds; 0 without arrays.
inline int shot_capacity(const SHOTTIMES& shot) {
    return shot.NGEOARRAYS > 0 ? static_cast<int>(shot.GEOLOCE.size()) : 0;
}

// Sets NLAYERS. A change of the count releases RECIP, XYVALUES and KOLOR,
// which are laid out by it, and clears LRECIP.
void set_layer_count(PICKFILE& pf, int nlayers);

// The bytes of the twelve geophone arrays of one shot at n entries each.
double shot_arrays_bytes(int n);

// Makes all twelve geophone arrays exist with at least n entries, keeping
// the entries they hold; new entries are 0 (false for LMASK). Never shrinks.
// Returns 0, or -1 when an array could not be created; the shot is then
// unchanged. Fillers call it before writing entry n of a shot.
int grow_shot_arrays(SHOTTIMES& shot, int n);

}  // namespace tv
