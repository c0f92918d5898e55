// Reading the project file: the record handlers of every key, run by the
// container's read loop over a fresh copy of the project, which replaces the
// records in memory only when the whole file has been read.
//
// Every count and byte length of the file is checked before it sizes or
// fills anything:
//   - a record is read into its target only when it fits (an array record
//     longer than its array, an item outside 1..NSHOTS, an array whose sizing
//     record has not come, a label record of more than 50 labels: the read
//     error), except the header records and the reciprocal tables, which read
//     at most their own size and skip the rest of the record;
//   - an array sized from a count in the file is made only when the file
//     can hold the count (the bytes after it keep a word for each entry, a
//     record for each shot), its record's byte count fits a 32-bit count and
//     the load's allocation budget holds it: three bytes of memory per byte
//     of file, plus 512 KiB. Every array is charged to it as it is made, so
//     what a whole load holds follows what the file stores, however its
//     counts repeat (a file the program wrote needs about one byte of memory
//     per byte of file; the oldest files, whose reciprocal times are stored
//     as "RECIP" alone, three);
//   - each shot's twelve geophone arrays hold the shot's own geophones (its
//     "SHOTHEAD" count), not the spread's widest shot: the commands that
//     write more entries into a shot grow its arrays first.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "library/numeric.h"
#include "library/record_header.h"
#include "storage/project_file.h"
#include "storage/project_file_state.h"
#include "storage/records/topography.h"

static_assert(std::endian::native == std::endian::little,
              "the project file's arrays are read as little-endian memory images");

namespace {

using tv::RecordReader;

constexpr std::int64_t kBudgetFloor = std::int64_t{512} << 10;
constexpr std::int64_t kBudgetPerFileByte = 3;
// What the heap adds to each array it hands out, charged with the shots'
// arrays: a shot of a few geophones is twelve small blocks.
constexpr std::int64_t kBlockOverhead = 32;
constexpr std::int64_t kMaxArrayElements = INT32_MAX / 4;  // a record's byte count is 32-bit

constexpr std::int64_t kGeoArrays = 12;  // the geophone arrays of one shot
constexpr std::size_t kLabelBytes = static_cast<std::size_t>(MAXLABELS) * LABELCHARS;
constexpr std::int64_t kRecordHeadBytes = 20;  // a record's header

// The records of the project being read.
struct Project {
    PICKFILE pf;
    LAYERMODEL model;
    TDRESULTS results;
    DDSECTION section;
    DDSECTION averaged;
    AXISREC tdaxes, daxes, eaxes, ttaxes, tvaxes, bdaxes;
    LABELLIST labels;
    GRMGRID grid;
};

// a * b, or -1 when a product of non-negative counts overflows.
std::int64_t product(std::int64_t a, std::int64_t b) {
    std::int64_t p = 0;
    return __builtin_mul_overflow(a, b, &p) ? -1 : p;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class Loader {
  public:
    Loader(std::string_view path, const tv::ProjectRecords& live, const tv::MessageBoxes& m)
        : path_(path), live_(live) {
        texts_.read_error = tv::kProjectReadError;
        texts_.read_error_key = tv::kProjectWhileReading;
        texts_.unknown_key = tv::kProjectUnknownKey;
        texts_.unknown_key_last = tv::kProjectLastRead;
        texts_.new_version = tv::kProjectNewVersion;
        texts_.message = m.message;
        texts_.warning = m.warning;
        build_kinds();
    }

    int run();
    // The file held records that were skipped (an unknown key, a version not
    // accepted): the project read lacks what they hold.
    bool skipped_records() const { return skipped_; }

  private:
    void build_kinds();

    // ---- the readers the table of record kinds is made of
    using Read = std::function<bool(RecordReader&)>;
    using Handler = bool (Loader::*)(RecordReader&);
    Read handler(Handler h) {
        return [this, h](RecordReader& r) { return (this->*h)(r); };
    }
    // An array or table of the project, read whole.
    template <class A>
    Read values(A& a) {
        return [this, &a](RecordReader& r) { return read_into(r, a); };
    }
    Read logicals(std::vector<Logical>& v) {
        return [this, &v](RecordReader& r) { return read_logicals(r, v); };
    }
    Read word(int& w) {
        return [this, &w](RecordReader& r) { return read_into(r, &w, 1); };
    }
    // A geophone array of the shot the record names.
    template <class T>
    Read shot_values(std::vector<T> SHOTTIMES::*member) {
        return [this, member](RecordReader& r) { return shot_array(r, member); };
    }
    // A shot-pair table of the spread.
    template <class T>
    Read pair_table(Array3<T>& a) {
        return [this, &a](RecordReader& r) { return recip_table(r, a.data(), a.size() * 4); };
    }
    // The map coordinates of the surface points (the closing points follow).
    Read surface_values(std::vector<float>& v) {
        return [this, &v](RecordReader& r) {
            const std::size_t n =
                std::min<std::size_t>(static_cast<std::size_t>(std::max(p_.model.NTOPO, 0)), v.size());
            return read_into(r, v.data(), n);
        };
    }
    template <class T>
    Read label_values(std::array<T, MAXLABELS>& a) {
        return [this, &a](RecordReader& r) { return read_into(r, a.data(), static_cast<std::size_t>(MAXLABELS)); };
    }
    Read axis_record(AXISREC& axes) {
        return [this, &axes](RecordReader& r) { return axis(r, axes); };
    }

    // ---- checks and reads
    bool refuse(RecordReader& r) {
        r.show_read_error(texts_);
        return false;
    }
    void allocation_error(RecordReader& r) {
        if (texts_.message)
            texts_.message(std::string(tv::kProjectAllocError) + tv::position_text(r.position()) +
                           std::string(tv::kProjectWhileReading) + std::string(r.key()));
    }
    // The record's data fit `bytes`.
    bool fits(RecordReader& r, std::int64_t bytes) { return r.remaining() <= bytes || refuse(r); }
    // The file holds, after the current position, at least `width` bytes for
    // each of count entries: every count sizes arrays whose entries the file
    // stores in the records that follow (at least one 4-byte word each), so a
    // count the file cannot hold is refused before anything is sized by it.
    bool within_file(RecordReader& r, std::int64_t count, std::int64_t width) {
        if (count <= 0) return true;
        const std::int64_t bytes = product(count, width);
        return (bytes >= 0 && bytes <= file_size_ - r.position()) || refuse(r);
    }
    // An array of count elements of `width` bytes in memory may be made.
    bool charge(RecordReader& r, std::int64_t count, std::int64_t width) {
        if (count < 0 || count > kMaxArrayElements) return refuse(r);
        const std::int64_t bytes = product(count, width);
        if (bytes < 0 || bytes > budget_) return refuse(r);
        budget_ -= bytes;
        return true;
    }
    template <class T>
    bool read_into(RecordReader& r, T* p, std::size_t count) {
        return fits(r, static_cast<std::int64_t>(count * sizeof(T))) &&
               r.data(p, static_cast<std::int64_t>(count));
    }
    template <class T>
    bool read_into(RecordReader& r, std::vector<T>& v) {
        return read_into(r, v.data(), v.size());
    }
    template <class T>
    bool read_into(RecordReader& r, Array2<T>& a) {
        return read_into(r, a.data(), a.size());
    }
    bool read_logicals(RecordReader& r, Logical* p, std::size_t count);
    bool read_logicals(RecordReader& r, std::vector<Logical>& v) {
        return read_logicals(r, v.data(), v.size());
    }
    // Reads at most `size` bytes over the image (whose other bytes stay);
    // got = the bytes read.
    bool read_image(RecordReader& r, std::uint8_t* image, std::int64_t size, std::size_t& got) {
        got = static_cast<std::size_t>(std::min(r.remaining(), size));
        return r.data(image, size);
    }

    // ---- handlers
    bool mainhead(RecordReader& r);
    bool calcflag(RecordReader& r) { return read_logicals(r, p_.pf.CALCFLAG); }
    bool shothead(RecordReader& r);
    SHOTTIMES* shot_of(RecordReader& r);
    template <class T>
    bool shot_array(RecordReader& r, std::vector<T> SHOTTIMES::*member);
    bool shot_logicals(RecordReader& r);
    bool recip_table(RecordReader& r, void* data, std::size_t bytes);

    bool vbkg(RecordReader& r) { return read_into(r, &p_.model.VBKG, 1); }
    bool nbod(RecordReader& r);
    bool iv2(RecordReader& r);
    bool ntopo(RecordReader& r);
    bool topo_line(RecordReader& r, bool x);
    bool xtopo(RecordReader& r) { return topo_line(r, true); }
    bool ztopo(RecordReader& r) { return topo_line(r, false); }
    bool nfaults(RecordReader& r);
    bool nxgrm(RecordReader& r);
    bool axis(RecordReader& r, AXISREC& axes);
    bool nbh(RecordReader& r);
    bool ddhead(RecordReader& r, DDSECTION& s);
    bool tdhead(RecordReader& r);
    bool nvflat(RecordReader& r);
    bool cmodl(RecordReader& r);

    // ---- after the last record
    bool model_is_readable(RecordReader& r);
    void complete();

    std::string path_;
    tv::ProjectRecords live_;
    Project p_;
    tv::ContainerMessages texts_;
    std::vector<tv::RecordKind> kinds_;
    std::vector<std::int32_t> words_;  // logical arrays as file words
    std::int64_t budget_ = 0;
    std::int64_t file_size_ = 0;
    int maxgeo_ = 0;       // the spread's widest shot (NGEOMAX): no shot has more geophones
    bool xy_read_ = true;  // false from a "MAINHEAD" until an "XYVALUES"
    bool skipped_ = false;
};

void Loader::build_kinds() {
    const int any = tv::kAnyVersion;
    Project& p = p_;
    PICKFILE& pf = p.pf;
    LAYERMODEL& m = p.model;
    GRMGRID& grid = p.grid;
    DDSECTION& s = p.section;
    TDRESULTS& t = p.results;
    LABELLIST& l = p.labels;
    // One row a record kind: its key, the version read and what reads it.
    // Records of one array or word read into it; the readers named for a
    // record check and size what follows it.
    tv::RecordKind rows[] = {
        // The spread and its shots' arrays.
        {"MAINHEAD", any, handler(&Loader::mainhead)},
        {"CALCFLAG", any, handler(&Loader::calcflag)},
        {"SHOTHEAD", any, handler(&Loader::shothead)},
        {"GEOLOCE ", any, shot_values(&SHOTTIMES::GEOLOCE)},
        {"GEOLOCN ", any, shot_values(&SHOTTIMES::GEOLOCN)},
        {"GEOLOCZ ", any, shot_values(&SHOTTIMES::GEOLOCZ)},
        {"OFFSETS ", any, shot_values(&SHOTTIMES::OFFSETS)},
        {"OFFLINES", any, shot_values(&SHOTTIMES::OFFLINES)},
        {"TRTIMES ", any, shot_values(&SHOTTIMES::TRTIMES)},
        {"SYNTIMES", any, shot_values(&SHOTTIMES::SYNTIMES)},
        {"GEOLOC  ", any, shot_values(&SHOTTIMES::GEOLOC)},
        {"GEOLOCY ", any, shot_values(&SHOTTIMES::GEOLOCY)},
        {"ILAYER  ", any, shot_values(&SHOTTIMES::ILAYER)},
        {"MapLoc  ", any, shot_values(&SHOTTIMES::MapLoc)},
        {"LMASK   ", any, handler(&Loader::shot_logicals)},
        {"RECIP   ", any, pair_table(pf.RECIP)},
        {"XYVALUES", any,
         [this, &pf](RecordReader& r) {
             xy_read_ = true;
             return recip_table(r, pf.XYVALUES.data(), pf.XYVALUES.size() * 4);
         }},
        {"KOLOR   ", any, pair_table(pf.KOLOR)},

        // The layered model.
        {"VBKG    ", any, handler(&Loader::vbkg)},
        {"NBOD    ", any, handler(&Loader::nbod)},
        {"VBOD    ", any, values(m.VBOD)},
        {"IV1     ", any, values(m.IV1)},
        {"IV2     ", any, handler(&Loader::iv2)},
        {"ILEVL   ", any, values(m.ILEVL)},
        {"INCLBD  ", any, values(m.INCLBD)},
        {"LVFIX   ", any, logicals(m.LVFIX)},
        {"LAYER   ", any, logicals(m.LAYER)},
        {"XVRT    ", any, values(m.XVRT)},
        {"ZVRT    ", any, values(m.ZVRT)},
        {"VVRT    ", any, values(m.VVRT)},
        {"LXFIX   ", any, logicals(m.LXFIX)},
        {"LZFIX   ", any, logicals(m.LZFIX)},
        {"LVVFIX  ", any, logicals(m.LVVFIX)},
        {"IPOINT  ", any, values(m.IPOINT)},
        {"NTOPO   ", any, handler(&Loader::ntopo)},
        {"XTOPO   ", any, handler(&Loader::xtopo)},
        {"ZTOPO   ", any, handler(&Loader::ztopo)},
        {"XEAST   ", any, surface_values(m.XEAST)},
        {"YNORTH  ", any, surface_values(m.YNORTH)},
        {"NFAULTS ", any, handler(&Loader::nfaults)},
        {"FAULTPOS", any, values(m.FAULTPOS)},

        // The GRM grid.
        {"NLGRM   ", any, word(grid.NLGRM)},
        {"NXGRM   ", any, handler(&Loader::nxgrm)},
        {"XGRM    ", any, values(grid.XGRM)},
        {"ZGRM    ", any, values(grid.ZGRM)},
        {"VGRM    ", any, values(grid.VGRM)},

        // The plots' axes.
        {"TTAXES  ", 1, axis_record(p.ttaxes)},
        {"TVAXES  ", 1, axis_record(p.tvaxes)},
        {"BDAXES  ", 1, axis_record(p.bdaxes)},
        {"TDAXES  ", 1, axis_record(p.tdaxes)},
        {"DAXES   ", 1, axis_record(p.daxes)},
        {"EAXES   ", 1, axis_record(p.eaxes)},

        // The boreholes.
        {"NBH     ", any, handler(&Loader::nbh)},
        {"BHPOS   ", any, values(pf.BHPOS)},
        {"BHDEPTH ", any, values(pf.BHDEPTH)},
        {"NUMBERBH", any, values(pf.NUMBERBH)},

        // The depth section and the averaged one.
        {"DDHEAD  ", 1, [this, &s](RecordReader& r) { return ddhead(r, s); }},
        {"DDAVHEAD", 1,
         [this, &p](RecordReader& r) {
             // The averaged section: sized, zero-filled, not present.
             const bool ok = ddhead(r, p.averaged);
             p.averaged.LPRESENT = false;
             return ok;
         }},
        {"DDPOS   ", any, values(s.DDPOS)},
        {"DDTD    ", any, values(s.DDTD)},
        {"DDDPTH  ", any, values(s.DDDPTH)},
        {"DDVEL   ", any,
         [this, &p](RecordReader& r) {
             if (!read_into(r, p.section.DDVEL)) return false;
             SCALETDVC(p.tvaxes, p.section);
             return true;
         }},
        {"DDVAVG  ", any, values(s.DDVAVG)},
        {"DDTDE   ", any, values(s.DDTDE)},
        {"DDDERR  ", any, values(s.DDDERR)},
        {"DDVELE  ", any, values(s.DDVELE)},
        {"DDNAVG  ", any, values(s.DDNAVG)},

        // The GRM results.
        {"TDHEAD  ", 1, handler(&Loader::tdhead)},
        {"NVFLAT  ", any, handler(&Loader::nvflat)},
        {"VELFLAT ", any, values(t.VELFLAT)},
        {"POSFLAT ", any, values(t.POSFLAT)},
        {"POSFIRST", any, values(t.POSFIRST)},
        {"POSLAST ", any, values(t.POSLAST)},
        {"POSC    ", any, values(t.POSC)},
        {"TDEPTH  ", any, values(t.TDEPTH)},
        {"DEPTH   ", any, values(t.DEPTH)},
        {"FLATT1  ", any, values(t.FLATT1)},
        {"FLATT2  ", any, values(t.FLATT2)},

        // The labels.
        {"CMODL   ", any, handler(&Loader::cmodl)},
        {"XCLAB   ", any, label_values(l.XCLAB)},
        {"YCLAB   ", any, label_values(l.YCLAB)},
        {"WDLAB   ", any, label_values(l.WDLAB)},
        {"HILAB   ", any, label_values(l.HILAB)},
        {"XARRO   ", any, label_values(l.XARRO)},
        {"YARRO   ", any, label_values(l.YARRO)},
        {"IWINDOW ", any, label_values(l.IWINDOW)},
        {"IPARAM  ", any, label_values(l.IPARAM)},
    };

    // Memory that runs out while a record is read is that record's
    // allocation failure.
    kinds_.reserve(std::size(rows));
    for (tv::RecordKind& row : rows) {
        kinds_.push_back({row.key, row.version, [this, read = std::move(row.read)](RecordReader& r) {
                              try {
                                  return read(r);
                              } catch (const std::bad_alloc&) {
                              } catch (const std::length_error&) {
                              }
                              allocation_error(r);
                              return false;
                          }});
    }
}

bool Loader::read_logicals(RecordReader& r, Logical* p, std::size_t count) {
    if (!fits(r, static_cast<std::int64_t>(count) * 4)) return false;
    const auto bytes = static_cast<std::size_t>(r.remaining());
    const std::size_t n = (bytes + 3) / 4;  // words the record touches
    words_.resize(n);
    for (std::size_t i = 0; i < n; ++i) words_[i] = tv::logical_word(p[i]);
    if (!r.data(static_cast<void*>(words_.data()), static_cast<std::int64_t>(bytes))) return false;
    for (std::size_t i = 0; i < n; ++i) p[i] = tv::logical_of_word(words_[i]);
    return true;
}

// ---------------------------------------------------------------- the spread

bool Loader::mainhead(RecordReader& r) {
    PICKFILE& pf = p_.pf;
    // What the new spread replaces goes first: results, sections, boreholes
    // and labels.
    tv::release_results(p_.results);
    tv::release_section(p_.section);
    tv::release_section(p_.averaged);
    std::vector<float>().swap(pf.BHPOS);
    std::vector<float>().swap(pf.BHDEPTH);
    std::vector<int>().swap(pf.NUMBERBH);
    pf.NBH = 0;
    p_.labels.NLABELS = 0;
    // A spread header of another layout cannot be read: the file is refused.
    if (r.header().IVERSION != 1) {
        r.skip_new_version(texts_);
        return false;
    }

    int status = 0;
    DEALLOCPF(pf, status);
    pf.UNITS = "(m)";
    tv::MainHeadImage image = tv::pack_mainhead(pf);
    std::size_t got = 0;
    if (!read_image(r, image.data(), static_cast<std::int64_t>(image.size()), got)) return false;
    tv::unpack_mainhead(std::span<const std::uint8_t>(image.data(), got), pf);

    // The model's bodies and topography, its faults and the GRM grid belong
    // to the spread too; the background velocity is its own record.
    LAYERMODEL& m = p_.model;
    for (std::vector<float>* v : {&m.VBOD, &m.XVRT, &m.ZVRT, &m.VVRT, &m.XTOPO, &m.ZTOPO,
                                  &m.XEAST, &m.YNORTH, &m.FAULTPOS})
        std::vector<float>().swap(*v);
    for (std::vector<int>* v : {&m.IV1, &m.IV2, &m.ILEVL, &m.INCLBD, &m.IPOINT})
        std::vector<int>().swap(*v);
    for (std::vector<Logical>* v : {&m.LAYER, &m.LVFIX, &m.LXFIX, &m.LZFIX, &m.LVVFIX})
        std::vector<Logical>().swap(*v);
    m.NBOD = 0;
    m.NTOPO = 0;
    m.NFAULTS = 0;
    m.MAXFAULTS = 0;
    m.VBKG = LAYERMODEL{}.VBKG;
    tv::clear_grm_grid(p_.grid);

    maxgeo_ = std::max(pf.NGEOMAX, 0);
    // Each shot has a record of its own at least (a shot may lack its header),
    // the widest shot its geophones, and the reciprocal tables their cells
    // (the oldest files hold RECIP alone).
    if (!within_file(r, pf.NSHOTS, kRecordHeadBytes) || !within_file(r, maxgeo_, 4)) return false;
    if (pf.NSHOTS > 0) {
        const std::int64_t n = pf.NSHOTS;
        if (!charge(r, n, static_cast<std::int64_t>(sizeof(SHOTTIMES) + 1))) return false;
        if (pf.LRECIP && pf.NLAYERS >= 1) {
            const std::int64_t cells = product(product(n, n), pf.NLAYERS);
            if (!within_file(r, cells < 0 ? INT64_MAX : cells, 4)) return false;
            for (int k = 0; k < 3; ++k)
                if (!charge(r, cells < 0 ? -1 : cells, 4)) return false;
        }
        ALLOCPF(pf, pf.NSHOTS, status);
        if (status != 0) {
            allocation_error(r);
            return false;
        }
    }
    xy_read_ = false;
    pf.PFNAME = tv::project_display_name(path_);
    return true;
}

SHOTTIMES* Loader::shot_of(RecordReader& r) {
    const int s = r.header().ITEM;
    PICKFILE& pf = p_.pf;
    if (s < 1 || s > pf.NSHOTS || static_cast<std::size_t>(s) > pf.SHOTS.size()) {
        refuse(r);
        return nullptr;
    }
    return &pf.SHOTS[static_cast<std::size_t>(s - 1)];
}

bool Loader::shothead(RecordReader& r) {
    SHOTTIMES* shot = shot_of(r);
    if (!shot) return false;
    // The fields an older, shorter record does not reach.
    shot->GEOMIN = tv::kNoGeoMin;
    shot->GEOMAX = tv::kNoGeoMax;
    shot->SHOTELEV = 0.0f;
    shot->LSHOTMASK = false;
    shot->XLIM1 = tv::kNoPlan;
    shot->XLIM2 = tv::kNoPlan;
    shot->LPICKED = true;
    tv::ShotHeadImage image = tv::pack_shothead(*shot);
    std::size_t got = 0;
    if (!read_image(r, image.data(), static_cast<std::int64_t>(image.size()), got)) return false;
    tv::unpack_shothead(std::span<const std::uint8_t>(image.data(), got), *shot);
    // Layout 1 held something else where the delay time now is.
    if (r.header().IVERSION < 2) shot->DELAY = tv::kNoDelay;
    // The shot's arrays hold its own geophones, at most the spread's widest
    // shot; the twelve array records that follow fill them.
    if (shot->NGEO > maxgeo_) return refuse(r);
    const int n = std::max(shot->NGEO, 0);
    if (n > 0 && (!charge(r, n, static_cast<std::int64_t>(tv::shot_arrays_bytes(1))) ||
                  !charge(r, kGeoArrays, kBlockOverhead)))
        return false;
    int status = 0;
    DEALLOCSH(*shot, status);
    ALLOCSH(*shot, n, status);
    if (status != 0) {
        allocation_error(r);
        return false;
    }
    return true;
}

template <class T>
bool Loader::shot_array(RecordReader& r, std::vector<T> SHOTTIMES::*member) {
    SHOTTIMES* shot = shot_of(r);
    if (!shot) return false;
    std::vector<T>& v = shot->*member;
    // A shot whose header has not been read has no arrays: nothing fits.
    if (!read_into(r, v)) return false;
    if constexpr (std::is_same_v<T, float>) {
        if (member == &SHOTTIMES::GEOLOCE) {
            shot->GEOLOC = shot->GEOLOCE;
        } else if (member == &SHOTTIMES::GEOLOCN) {
            shot->GEOLOCY = shot->GEOLOCN;
        } else if (member == &SHOTTIMES::OFFSETS && !(shot->GEOMIN < shot->GEOMAX)) {
            const int n = std::min(shot->NGEO, static_cast<int>(shot->OFFSETS.size()));
            FINDNX(shot->OFFSETS.data(), n, shot->GEOMIN, shot->GEOMAX);
        }
    }
    return true;
}

bool Loader::shot_logicals(RecordReader& r) {
    SHOTTIMES* shot = shot_of(r);
    return shot && read_logicals(r, shot->LMASK);
}

bool Loader::recip_table(RecordReader& r, void* data, std::size_t bytes) {
    const PICKFILE& pf = p_.pf;
    const std::int64_t n = std::max(pf.NSHOTS, 0);
    const std::int64_t expected =
        product(product(product(n, n), std::max(pf.NLAYERS, 0)), 4);
    const auto held = static_cast<std::int64_t>(bytes);
    // Tables as the header sizes them read at most that size and skip the
    // rest; data for tables that do not exist (or not as the header says)
    // must fit what there is.
    if (expected < 0 || held < expected || held == 0) return fits(r, held) && r.data(data, held);
    return r.data(data, expected);
}

// ---------------------------------------------------------------- the model and the grid

bool Loader::nbod(RecordReader& r) {
    LAYERMODEL& m = p_.model;
    // A file with bodies and without fault records has no faults.
    m.NFAULTS = 0;
    m.MAXFAULTS = 0;
    std::vector<float>().swap(m.FAULTPOS);
    if (!read_into(r, &m.NBOD, 1)) return false;
    const int nb = std::max(m.NBOD, 0);
    if (!within_file(r, nb, 4) || !charge(r, nb + std::int64_t{1}, 6 * 4 + 2)) return false;
    const auto n = static_cast<std::size_t>(nb);
    m.VBOD.assign(n, 0.0f);
    m.IV1.assign(n, 0);
    m.IV2.assign(n, 0);
    m.ILEVL.assign(n, 0);
    m.INCLBD.assign(n, 0);
    m.LAYER.assign(n, false);
    // Index 0 (the background velocity) to NBOD, all free.
    m.LVFIX.assign(m.NBOD >= 0 ? n + 1 : 0, true);
    return true;
}

bool Loader::iv2(RecordReader& r) {
    LAYERMODEL& m = p_.model;
    if (!read_into(r, m.IV2)) return false;
    std::int64_t nv = 0;
    std::int64_t nvv = 0;
    if (m.NBOD >= 1 && static_cast<std::size_t>(m.NBOD) <= m.IV2.size()) {
        nv = std::max(m.IV2[static_cast<std::size_t>(m.NBOD - 1)], 0);
        nvv = std::max<std::int64_t>(product(m.NBOD + std::int64_t{1}, m.IV2[0]), 0);
    }
    if (!within_file(r, nv, 4) || !within_file(r, nvv, 4) || !charge(r, nv, 4 * 3 + 2) ||
        !charge(r, nvv, 5))
        return false;
    const auto v = static_cast<std::size_t>(nv);
    m.XVRT.assign(v, 0.0f);
    m.ZVRT.assign(v, 0.0f);
    m.LXFIX.assign(v, false);
    m.LZFIX.assign(v, false);
    // Unlocked until the file says otherwise: each vertex follows itself.
    m.IPOINT.resize(v);
    for (std::size_t j = 0; j < v; ++j) m.IPOINT[j] = static_cast<int>(j + 1);
    m.VVRT.assign(static_cast<std::size_t>(nvv), 0.0f);
    m.LVVFIX.assign(static_cast<std::size_t>(nvv), false);
    return true;
}

bool Loader::ntopo(RecordReader& r) {
    LAYERMODEL& m = p_.model;
    if (!read_into(r, &m.NTOPO, 1)) return false;
    const std::int64_t count = std::max<std::int64_t>(std::int64_t{m.NTOPO} + 4, 0);
    if (!within_file(r, m.NTOPO, 4) || !charge(r, count, 16)) return false;
    const auto n = static_cast<std::size_t>(count);
    m.XTOPO.assign(n, 0.0f);
    m.ZTOPO.assign(n, 0.0f);
    m.XEAST.assign(n, 1.0e20f);
    m.YNORTH.assign(n, 1.0e20f);
    return true;
}

bool Loader::topo_line(RecordReader& r, bool x) {
    LAYERMODEL& m = p_.model;
    std::vector<float>& v = x ? m.XTOPO : m.ZTOPO;
    const auto n = static_cast<std::size_t>(std::max(m.NTOPO, 0));
    if (!read_into(r, v.data(), std::min(n, v.size()))) return false;
    // The closing points: far right at the last point's elevation, down, far
    // left, and up to the first point's elevation.
    if (n >= 1 && v.size() >= n + 4) {
        const float far = 1.0e11f;
        const float close_x[4] = {far, far, -far, -far};
        const float close_z[4] = {v[n - 1], -far, -far, v[0]};
        std::copy_n(x ? close_x : close_z, 4, v.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return true;
}

bool Loader::nfaults(RecordReader& r) {
    LAYERMODEL& m = p_.model;
    if (!read_into(r, &m.NFAULTS, 1)) return false;
    // A negative count would break every later addition to the list.
    if (m.NFAULTS < 0 || !within_file(r, m.NFAULTS, 4) || !charge(r, m.NFAULTS, 8)) {
        if (m.NFAULTS < 0) refuse(r);
        return false;
    }
    m.MAXFAULTS = 2 * m.NFAULTS + 1;
    m.FAULTPOS.assign(static_cast<std::size_t>(m.MAXFAULTS), 0.0f);
    return true;
}

bool Loader::nxgrm(RecordReader& r) {
    GRMGRID& g = p_.grid;
    if (!read_into(r, &g.NXGRM, 1)) return false;
    const std::int64_t nx = std::max(g.NXGRM, 0);
    const std::int64_t nl = std::max(g.NLGRM, 0);
    const std::int64_t cells = product(nx, nl);
    if (!within_file(r, nx, 4) || !within_file(r, cells < 0 ? INT64_MAX : cells, 4) ||
        !charge(r, nx, 4) || !charge(r, cells, 8))
        return false;
    g.XGRM.assign(static_cast<std::size_t>(nx), 0.0f);
    g.ZGRM.resize(static_cast<int>(nx), static_cast<int>(nl), 0.0f);
    g.VGRM.resize(static_cast<int>(nx), static_cast<int>(nl), 0.0f);
    return true;
}

// ---------------------------------------------------------------- axes, boreholes, sections, results, labels

bool Loader::axis(RecordReader& r, AXISREC& axes) {
    if (!fits(r, static_cast<std::int64_t>(tv::kAxisImageBytes))) return false;
    tv::AxisImage image = tv::pack_axisrec(axes);
    std::size_t got = 0;
    if (!read_image(r, image.data(), static_cast<std::int64_t>(image.size()), got)) return false;
    tv::unpack_axisrec(std::span<const std::uint8_t>(image.data(), got), axes);
    // The velocity section starts from the travel-time axes.
    if (&axes == &p_.ttaxes) p_.tvaxes = p_.ttaxes;
    return true;
}

bool Loader::nbh(RecordReader& r) {
    PICKFILE& pf = p_.pf;
    if (!read_into(r, &pf.NBH, 1)) return false;
    const int n = std::max(pf.NBH, 0);
    if (!within_file(r, n, 4) || !charge(r, n, 12)) return false;
    pf.BHPOS.assign(static_cast<std::size_t>(n), 0.0f);
    pf.BHDEPTH.assign(static_cast<std::size_t>(n), 0.0f);
    pf.NUMBERBH.assign(static_cast<std::size_t>(n), 0);
    return true;
}

bool Loader::ddhead(RecordReader& r, DDSECTION& s) {
    tv::DdHeadImage image = tv::pack_ddhead(s);
    std::size_t got = 0;
    if (!read_image(r, image.data(), static_cast<std::int64_t>(image.size()), got)) return false;
    tv::unpack_ddhead(std::span<const std::uint8_t>(image.data(), got), s);
    const std::int64_t np = std::max(s.NP, 0);
    const std::int64_t nr = std::max(s.NR, 0);
    const std::int64_t cells = product(np, nr);
    if (!within_file(r, np, 4) || !within_file(r, nr, 4) ||
        !within_file(r, cells < 0 ? INT64_MAX : cells, 4))
        return false;
    if (!charge(r, np, 4) || !charge(r, nr, 12) || !charge(r, product(np, nr), 16) ||
        !charge(r, product(np, nr + 1), 8))
        return false;
    tv::allocate_section_arrays(s);
    return true;
}

bool Loader::tdhead(RecordReader& r) {
    TDRESULTS& t = p_.results;
    // Only the first three words carry fields; the other twelve bytes are
    // reserved.
    std::array<std::uint8_t, 24> image{};
    std::array<std::int32_t, 3> head = {tv::logical_word(t.LTDVALID), t.NLTD, t.MAXFLAT};
    std::memcpy(image.data(), head.data(), sizeof head);
    std::size_t got = 0;
    if (!read_image(r, image.data(), static_cast<std::int64_t>(image.size()), got)) return false;
    std::memcpy(head.data(), image.data(), sizeof head);
    t.LTDVALID = tv::logical_of_word(head[0]);
    const std::int64_t m = std::max<std::int64_t>(std::int64_t{head[1]} + 1, 1);
    const std::int64_t ns = std::max(head[2], 0);
    const std::int64_t cells = product(ns, m);
    if (!within_file(r, m, 4) || !within_file(r, cells < 0 ? INT64_MAX : cells, 4) ||
        !charge(r, m, 4) || !charge(r, cells, 9 * 4 + 1))
        return false;
    tv::make_single_shot_arrays(t, head[1], head[2]);
    return true;
}

bool Loader::nvflat(RecordReader& r) {
    TDRESULTS& t = p_.results;
    const std::int64_t e = std::max<std::int64_t>(std::int64_t{t.NLTD} + 1, 0) * 4;
    const std::int64_t held = static_cast<std::int64_t>(t.NVFLAT.size()) * 4;
    return r.data(t.NVFLAT.data(), std::min(e, held) / 4);
}

bool Loader::cmodl(RecordReader& r) {
    LABELLIST& l = p_.labels;
    if (!fits(r, static_cast<std::int64_t>(kLabelBytes))) return false;
    std::array<char, kLabelBytes> image;
    image.fill(' ');
    for (int i = 0; i < MAXLABELS; ++i) {
        const std::string& text = l.CMODL[static_cast<std::size_t>(i)];
        std::memcpy(image.data() + i * LABELCHARS, text.data(),
                    std::min<std::size_t>(text.size(), LABELCHARS));
    }
    const std::int64_t n = r.remaining();
    if (!r.data(image.data(), n)) return false;
    for (int i = 0; i * LABELCHARS < n; ++i)
        l.CMODL[static_cast<std::size_t>(i)] =
            trimmed(std::string(image.data() + i * LABELCHARS, LABELCHARS));
    l.NLABELS = static_cast<int>(n / LABELCHARS);
    return true;
}

// ---------------------------------------------------------------- the whole file

bool Loader::model_is_readable(RecordReader& r) {
    // The vertex runs of the bodies index the vertex arrays everywhere the
    // model is used: they must lie within the arrays the file gave.
    if (p_.model.NBOD < 1) return true;
    std::vector<tv::ModelViolation> found;
    tv::ModelFindings findings(found);
    if (tv::check_vertex_runs(p_.model, findings) && found.empty()) return true;
    if (texts_.message)
        texts_.message(std::string(tv::kProjectReadError) + tv::position_text(r.position()) +
                       std::string(tv::kProjectWhileReading) + "IV2     ");
    return false;
}

void Loader::complete() {
    PICKFILE& pf = p_.pf;
    LAYERMODEL& m = p_.model;
    // A project that lacks records of its file differs from it: it counts as
    // changed, so that nothing leaves it as if it were the file.
    pf.LSAVED = !skipped_;
    if (m.NTOPO <= 0) {
        int status = 0;
        MAKETOPO(pf, m, true, status);
    } else {
        bool coordinates = false;
        const auto n = static_cast<std::size_t>(m.NTOPO);
        for (std::size_t i = 0; i < n && !coordinates; ++i)
            coordinates = (i < m.XEAST.size() && m.XEAST[i] < 1.0e10f) ||
                          (i < m.YNORTH.size() && m.YNORTH[i] < 1.0e10f);
        m.map_coordinates = coordinates;
    }
    if (!xy_read_ && pf.LRECIP && texts_.message)
        texts_.message(std::string(tv::kProjectXyNotice1) + std::string(tv::kProjectXyNotice2));

    tv::ProjectRecords& live = live_;
    live.pf = std::move(p_.pf);
    live.model = std::move(p_.model);
    live.results = std::move(p_.results);
    live.section = std::move(p_.section);
    live.averaged = std::move(p_.averaged);
    live.tdaxes = p_.tdaxes;
    live.daxes = p_.daxes;
    live.eaxes = p_.eaxes;
    live.ttaxes = p_.ttaxes;
    live.tvaxes = p_.tvaxes;
    live.bdaxes = p_.bdaxes;
    live.labels = std::move(p_.labels);
    live.grid = std::move(p_.grid);
}

int Loader::run() {
    auto show = [&](std::string_view text) {
        if (texts_.message) texts_.message(text);
    };
    // Only a regular file is read: a folder, a named pipe (whose open would
    // wait for a writer for ever), a device or a socket is refused by name.
    const std::string not_a_file = std::string(tv::kProjectCannotOpen) + path_ + std::string(tv::kProjectNotAFile);
    if (!IOsFileExists(path_)) {
        show(IOsDirExists(path_) ? not_a_file : std::string(tv::kProjectCannotFind) + path_);
        return -1;
    }
    RecordReader reader;
    switch (reader.open(path_, tv::kProjectSignature)) {
    case RecordReader::Opened::Ok: break;
    case RecordReader::Opened::CannotOpen:
        show(reader.not_a_file() ? not_a_file
                                 : std::string(tv::kProjectCannotOpen) + path_ + std::string(tv::kProjectReadOnlyHint));
        return -1;
    case RecordReader::Opened::ReadError: {
        // A file too short for its signature (an empty one) names nothing
        // the message could point to: the file's name follows on a line of
        // its own.
        tv::ContainerMessages named = texts_;
        named.message = [&](std::string_view text) { show(std::string(text) + "\r\n" + path_); };
        reader.show_read_error(named);
        return -1;
    }
    case RecordReader::Opened::WrongSignature: show(tv::kProjectNotAProject); return -1;
    }
    const std::int64_t size = std::max<std::int64_t>(IOsFileSize(path_), 0);
    file_size_ = size;
    budget_ = product(size, kBudgetPerFileByte);
    budget_ = budget_ < 0 ? INT64_MAX : budget_ + kBudgetFloor;

    // The fresh project starts as a copy of the one in memory: a file without
    // "MAINHEAD" (only meaningful after one) changes what it names.
    p_ = Project{live_.pf,     live_.model,  live_.results, live_.section, live_.averaged,
                 live_.tdaxes, live_.daxes,  live_.eaxes,   live_.ttaxes,  live_.tvaxes,
                 live_.bdaxes, live_.labels, live_.grid};
    if (tv::read_records(reader, kinds_, texts_) != tv::ContainerEnd::Complete) return -1;
    skipped_ = reader.skipped_records() > 0;
    if (!model_is_readable(reader)) return -1;
    reader.close();
    complete();
    return 0;
}

}  // namespace

namespace tv {

int read_project(std::string_view path, ProjectRecords records, const MessageBoxes& messages,
                 bool* skipped) {
    int status = -1;
    try {
        Loader loader(path, records, messages);
        status = loader.run();
        if (status == 0) note_last_project(records.pf.PFNAME, path);
        if (status == 0 && skipped) *skipped = loader.skipped_records();
    } catch (const std::bad_alloc&) {
        // Memory ran out outside a record (the working copy, the read loop):
        // nothing was replaced.
        if (messages.message)
            messages.message(std::string(kProjectAllocError) + position_text(0) +
                             std::string(kProjectWhileReading) + "NOTHING ");
    }
    return status;
}

}  // namespace tv
