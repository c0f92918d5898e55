// Writing the project file: every record in its order, with the byte counts
// taken from the records' counts, through a temporary file that replaces the
// target only when the whole file has been written.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "kit/kit.h"
#include "library/record_header.h"
#include "storage/byte_image.h"
#include "storage/project_file.h"
#include "storage/project_file_state.h"

// The records hand their arrays and words to the file as they lie in memory, with no byte swapping
// on the way, so a big-endian build would write files with reversed bytes; the build stops here
// instead.
static_assert(std::endian::native == std::endian::little,
              "the project file's arrays are written as little-endian memory images");

namespace {

// Turns one project into a run of keyed records. The section methods only choose keys and counts;
// each record goes through the untyped put(), where limits, padding and errors are handled. A
// failure sticks: once failed() is true, later put() calls write nothing, so the section methods
// need not test each record and write_project asks once, in finish(). The order of the put() calls
// is the order of the records in the file.
class Saver {
  public:
    explicit Saver(std::string_view path) : w_(path, tv::kProjectSignature) {}

    bool is_open() const { return w_.is_open(); }
    tv::CreateFailure failure_reason() const { return w_.failure_reason(); }

    void spread(const PICKFILE& pf);
    void model(const LAYERMODEL& m);
    void grid(const GRMGRID& g);
    void axes(const tv::ProjectRecords& p);
    void boreholes(const PICKFILE& pf);
    void section(const DDSECTION& s, const AXISREC& tvaxes);
    void results(const TDRESULTS& t);
    void labels(const LABELLIST& l);
    // The size test comes first: after a refused record w_.finish() is not called, so the
    // incomplete temporary file does not replace the target.
    bool finish() { return !too_large_ && w_.finish(); }

    // The write-error message of a failed save.
    std::string failure_text() const;
    // The write-error message of a save interrupted where it stands.
    std::string interrupted_text() const;

  private:
    // One record of count elements of `width` bytes taken from data, of which
    // `have` exist: missing elements are written as zeros, so a record always
    // holds what its count announces.
    void put(std::string_view key, const void* data, std::size_t have, std::int64_t count,
             std::size_t width, int item = 0, int version = 1);
    template <class T>
    void put(std::string_view key, const std::vector<T>& v, std::int64_t count, int item = 0) {
        // The width comes from the element type, so changing a member's type also changes the byte
        // count in the file. A vector shorter than count is padded with zeros by the untyped
        // put().
        put(key, v.data(), v.size(), count, sizeof(T), item);
    }
    template <class T>
    void put(std::string_view key, const Array2<T>& a, std::int64_t count) {
        put(key, a.data(), a.size(), count, sizeof(T));
    }
    void put_word(std::string_view key, std::int32_t w) { put(key, &w, 1, 1, 4); }
    void put_logicals(std::string_view key, const std::vector<Logical>& v, std::int64_t count,
                      int item = 0);
    void put_axis(std::string_view key, const AXISREC& axes) {
        const tv::AxisImage image = tv::pack_axisrec(axes);
        put(key, image.data(), image.size(), static_cast<std::int64_t>(image.size()), 1);
    }
    bool failed() const { return too_large_ || w_.failed(); }

    tv::ContainerWriter w_;
    // Work buffer of put_logicals(), kept between calls so that the many flag records of the shots
    // can reuse its memory. Its content counts only until the next call.
    std::vector<std::int32_t> words_;
    bool too_large_ = false;  // a record would not fit a 32-bit byte count
    std::string too_large_key_;
    std::int64_t too_large_at_ = 0;
    // A view, not a copy: keys handed to put() must outlive the Saver, which the string literals
    // used here do. The starting value names the first record, for a failure before any put() has
    // run.
    std::string_view current_ = "MAINHEAD";  // the record in hand
};

// Writes the header with the announced byte count, then the elements that exist, then zeros up to
// that count. With count 3, have 2 and width 4 the header says 12 bytes, 8 come from data and 4
// are zeros. Elements beyond count are left out, and a negative count gives a record of 0 bytes.
void Saver::put(std::string_view key, const void* data, std::size_t have, std::int64_t count,
                std::size_t width, int item, int version) {
    current_ = key;
    if (failed()) return;
    const std::int64_t n = std::max<std::int64_t>(count, 0);
    // Comparing with the quotient keeps the product below from overflowing: for width 4 the
    // largest count is 536870911, which makes 2147483644 bytes. The width must not be 0.
    if (n > static_cast<std::int64_t>(INT32_MAX / width)) {
        too_large_ = true;
        too_large_key_ = tv::record_key(key);
        // The position is taken at the moment of refusal, before any header of this record is
        // written; failure_text() reports it later.
        IADVFIL(w_.handle(), 0, too_large_at_);
        return;
    }
    const int bytes = static_cast<int>(n * static_cast<std::int64_t>(width));
    if (!w_.header(key, version, item, bytes)) return;
    const auto from = static_cast<int>(std::min<std::int64_t>(n, static_cast<std::int64_t>(have)) *
                                       static_cast<std::int64_t>(width));
    if (from > 0 && !w_.data(data, from)) return;
    // Missing elements go out in pieces of this fixed block, so a long gap needs no buffer of its
    // own size: 10000 missing bytes are written as 4096, 4096 and 1808.
    static constexpr std::array<std::uint8_t, 4096> kZeros{};
    for (int left = bytes - from; left > 0;) {
        const int chunk = std::min(left, static_cast<int>(kZeros.size()));
        if (!w_.data(kZeros.data(), chunk)) return;
        left -= chunk;
    }
}

// Converts the flags to 32-bit words before writing. Only flags that exist are converted; the full
// count still goes to put(), which fills the rest with zero words.
void Saver::put_logicals(std::string_view key, const std::vector<Logical>& v, std::int64_t count,
                         int item) {
    // Set here as well as in put(), because the resize below can run out of memory first and
    // interrupted_text() must then name this record.
    current_ = key;
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(count, 0), static_cast<std::int64_t>(v.size())));
    words_.resize(n);
    for (std::size_t i = 0; i < n; ++i) words_[i] = tv::logical_word(v[i]);
    put(key, words_.data(), n, count, 4, item);
}

// Two kinds of failure share one message. A record refused for its size has no shortfall from the
// writer, so its code is 0 and its position and key come from the Saver; otherwise all three come
// from the writer.
std::string Saver::failure_text() const {
    const std::int64_t at = too_large_ ? too_large_at_ : w_.failure_position();
    const int code = too_large_ ? 0 : w_.failure_shortfall();
    const std::string& key = too_large_ ? too_large_key_ : w_.failure_key();
    return std::string(tv::kProjectWriteError) + tv::position_text(at) +
           std::string(tv::kProjectWriteErrorCode) + tv::position_text(code) +
           std::string(tv::kProjectWhileWriting) + key;
}

// Serves the case where memory ran out and neither the writer nor the size test recorded a
// failure: the position is asked from the file now and the key is the record in hand.
std::string Saver::interrupted_text() const {
    std::int64_t at = 0;
    IADVFIL(w_.handle(), 0, at);
    return std::string(tv::kProjectWriteError) + tv::position_text(at) +
           std::string(tv::kProjectWriteErrorCode) + tv::position_text(0) +
           std::string(tv::kProjectWhileWriting) + tv::record_key(current_);
}

// Writes the main head, the calculation flags, then for each shot its head and twelve arrays under
// the shot number as item, and last the reciprocal tables. The stored shot count is pf.NSHOTS, so
// exactly that many shots must follow, even when SHOTS holds fewer.
void Saver::spread(const PICKFILE& pf) {
    const int nshots = std::max(pf.NSHOTS, 0);
    tv::MainHeadImage head = tv::pack_mainhead(pf);
    // The stored widest shot covers every shot written: a shot can grow past
    // the count in memory (a record of more picked traces sent from the shot
    // window), and the reader refuses a shot wider than the count.
    int widest = pf.NGEOMAX;
    for (int s = 1; s <= nshots && static_cast<std::size_t>(s) <= pf.SHOTS.size(); ++s)
        widest = std::max(widest, pf.SHOTS[static_cast<std::size_t>(s - 1)].NGEO);
    // The larger count is patched into the packed image only, since pf is const here. With NGEOMAX
    // 24 and a shot of 30 traces the file says 30 while pf.NGEOMAX stays 24.
    if (widest > pf.NGEOMAX)
        tv::image::put_word(head.data() + tv::kMainHeadNgeomaxOffset, static_cast<std::uint32_t>(widest));
    put("MAINHEAD", head.data(), head.size(), static_cast<std::int64_t>(head.size()), 1);
    put_logicals("CALCFLAG", pf.CALCFLAG, nshots);
    // Stands in for shots that NSHOTS counts but SHOTS does not hold.
    const SHOTTIMES none;
    for (int s = 1; s <= nshots && !failed(); ++s) {
        const SHOTTIMES& shot =
            static_cast<std::size_t>(s) <= pf.SHOTS.size() ? pf.SHOTS[static_cast<std::size_t>(s - 1)]
                                                           : none;
        const tv::ShotHeadImage image = tv::pack_shothead(shot);
        put("SHOTHEAD", image.data(), image.size(), static_cast<std::int64_t>(image.size()), 1, s, 2);
        // A shot without traces still gets all its array records, each with 0 bytes, so the
        // sequence of records is the same for every shot.
        const int n = std::max(shot.NGEO, 0);
        put("GEOLOCE ", shot.GEOLOCE, n, s);
        put("GEOLOCN ", shot.GEOLOCN, n, s);
        put("GEOLOCZ ", shot.GEOLOCZ, n, s);
        put("OFFSETS ", shot.OFFSETS, n, s);
        put("OFFLINES", shot.OFFLINES, n, s);
        put("TRTIMES ", shot.TRTIMES, n, s);
        put("SYNTIMES", shot.SYNTIMES, n, s);
        put("ILAYER  ", shot.ILAYER, n, s);
        put("MapLoc  ", shot.MapLoc, n, s);
        put("GEOLOC  ", shot.GEOLOC, n, s);
        put("GEOLOCY ", shot.GEOLOCY, n, s);
        put_logicals("LMASK   ", shot.LMASK, n, s);
    }
    if (pf.LRECIP && pf.NLAYERS > 0) {
        // The first factor is 64 bits wide, so the whole product is: 30000 shots and 3 layers give
        // 2700000000 cells, more than an int holds. put() can then refuse the true count instead
        // of writing a wrapped one.
        const std::int64_t cells = std::int64_t{nshots} * nshots * pf.NLAYERS;
        put("RECIP   ", pf.RECIP.storage(), cells);
        put("XYVALUES", pf.XYVALUES.storage(), cells);
        put("KOLOR   ", pf.KOLOR.storage(), cells);
    }
}

// The background velocity is written in any case; bodies, topography and faults each follow only
// when their count is above 0, led by that count.
void Saver::model(const LAYERMODEL& m) {
    put("VBKG    ", &m.VBKG, 1, 1, 4);
    if (m.NBOD > 0) {
        const int nb = m.NBOD;
        const std::size_t last = static_cast<std::size_t>(nb);
        // The vertex counts are not stored in the model but read from IV2: the entry of the last
        // body gives all vertices, and the first entry times NBOD + 1 gives the size of VVRT. For
        // two bodies with IV2 = 4, 9 that is nv = 9 and nvv = 3 * 4 = 12. An IV2 too short for the
        // bodies gives nv = 0.
        const std::int64_t nv = m.IV2.size() >= last ? std::max(m.IV2[last - 1], 0) : 0;
        const std::int64_t nvv =
            m.IV2.empty() ? 0 : std::max<std::int64_t>((std::int64_t{nb} + 1) * m.IV2[0], 0);
        put_word("NBOD    ", nb);
        put("VBOD    ", m.VBOD, nb);
        put("IV1     ", m.IV1, nb);
        put("IV2     ", m.IV2, nb);
        put("ILEVL   ", m.ILEVL, nb);
        put("INCLBD  ", m.INCLBD, nb);
        // LVFIX has one flag more than there are bodies.
        put_logicals("LVFIX   ", m.LVFIX, nb + std::int64_t{1});
        put_logicals("LAYER   ", m.LAYER, nb);
        put("XVRT    ", m.XVRT, nv);
        put("ZVRT    ", m.ZVRT, nv);
        put("VVRT    ", m.VVRT, nvv);
        put_logicals("LXFIX   ", m.LXFIX, nv);
        put_logicals("LZFIX   ", m.LZFIX, nv);
        put_logicals("LVVFIX  ", m.LVVFIX, nvv);
        put("IPOINT  ", m.IPOINT, nv);
    }
    if (m.NTOPO > 0) {
        // The surface points only; the closing points are made on reading.
        put_word("NTOPO   ", m.NTOPO);
        put("XTOPO   ", m.XTOPO, m.NTOPO);
        put("ZTOPO   ", m.ZTOPO, m.NTOPO);
        put("XEAST   ", m.XEAST, m.NTOPO);
        put("YNORTH  ", m.YNORTH, m.NTOPO);
    }
    if (m.NFAULTS > 0) {
        put_word("NFAULTS ", m.NFAULTS);
        put("FAULTPOS", m.FAULTPOS, m.NFAULTS);
    }
}

// The layer count is written on its own condition, ahead of the positions. With NXGRM 50 and NLGRM
// 3, ZGRM and VGRM hold 150 cells each; without layers they become records of 0 bytes.
void Saver::grid(const GRMGRID& g) {
    if (g.NLGRM > 0) put_word("NLGRM   ", g.NLGRM);
    if (g.NXGRM > 0) {
        const std::int64_t cells = std::int64_t{g.NXGRM} * std::max(g.NLGRM, 0);
        put_word("NXGRM   ", g.NXGRM);
        put("XGRM    ", g.XGRM, g.NXGRM);
        put("ZGRM    ", g.ZGRM, cells);
        put("VGRM    ", g.VGRM, cells);
    }
}

void Saver::axes(const tv::ProjectRecords& p) {
    put_axis("TTAXES  ", p.ttaxes);
    put_axis("BDAXES  ", p.bdaxes);
    put_axis("TDAXES  ", p.tdaxes);
    put_axis("DAXES   ", p.daxes);
    put_axis("EAXES   ", p.eaxes);
}

void Saver::boreholes(const PICKFILE& pf) {
    if (pf.NBH <= 0) return;
    put_word("NBH     ", pf.NBH);
    put("BHPOS   ", pf.BHPOS, pf.NBH);
    put("BHDEPTH ", pf.BHDEPTH, pf.NBH);
    put("NUMBERBH", pf.NUMBERBH, pf.NBH);
}

// Writes nothing at all for an absent section, its velocity axis included. Velocities have one
// column more than depths, for the surface layer: NP 100 and NR 2 give 200 cells in DDTD and 300
// in DDVEL.
void Saver::section(const DDSECTION& s, const AXISREC& tvaxes) {
    if (!s.LPRESENT) return;
    const std::int64_t np = std::max(s.NP, 0);
    const std::int64_t nr = std::max(s.NR, 0);
    const tv::DdHeadImage head = tv::pack_ddhead(s);
    put("DDHEAD  ", head.data(), head.size(), static_cast<std::int64_t>(head.size()), 1);
    put("DDPOS   ", s.DDPOS, np);
    put("DDTD    ", s.DDTD, np * nr);
    put("DDDPTH  ", s.DDDPTH, np * nr);
    put("DDVEL   ", s.DDVEL, np * (nr + 1));
    put("DDVAVG  ", s.DDVAVG, nr);
    put("DDTDE   ", s.DDTDE, np * nr);
    put("DDDERR  ", s.DDDERR, np * nr);
    put("DDVELE  ", s.DDVELE, np * (nr + 1));
    put("DDNAVG  ", s.DDNAVG, nr);
    put_axis("TVAXES  ", tvaxes);
}

// NLTD may be 0, because column 1, the direct arrivals, exists without any refractor; no rows or a
// negative NLTD mean no records. NLTD 2 and MAXFLAT 10 give 3 entries in NVFLAT and 30 cells in
// each real array.
void Saver::results(const TDRESULTS& t) {
    if (!t.LTDVALID || t.MAXFLAT <= 0 || t.NLTD < 0) return;
    // Present flag, NLTD, MAXFLAT and twelve reserved bytes, written as 0.
    const std::array<std::int32_t, 6> head = {tv::logical_word(true), t.NLTD, t.MAXFLAT, 0, 0, 0};
    put("TDHEAD  ", head.data(), head.size(), static_cast<std::int64_t>(head.size()), 4);
    const std::int64_t m = std::int64_t{t.NLTD} + 1;
    const std::int64_t cells = m * t.MAXFLAT;
    put("NVFLAT  ", t.NVFLAT, m);
    put("VELFLAT ", t.VELFLAT, cells);
    put("POSFLAT ", t.POSFLAT, cells);
    put("POSFIRST", t.POSFIRST, cells);
    put("POSLAST ", t.POSLAST, cells);
    put("POSC    ", t.POSC, cells);
    put("TDEPTH  ", t.TDEPTH, cells);
    put("DEPTH   ", t.DEPTH, cells);
    put("FLATT1  ", t.FLATT1, cells);
    put("FLATT2  ", t.FLATT2, cells);
}

void Saver::labels(const LABELLIST& l) {
    // The limit keeps the indexing of the label tables below within MAXLABELS entries.
    const int n = std::min(l.NLABELS, MAXLABELS);
    if (n <= 0) return;
    // The text buffer is allocated before put() is reached, so the record is named here for
    // interrupted_text().
    current_ = "CMODL   ";
    // Each label takes LABELCHARS bytes: a shorter text keeps the blanks set here, a longer one is
    // cut by the memcpy length.
    std::vector<char> texts(static_cast<std::size_t>(n) * LABELCHARS, ' ');
    for (int i = 0; i < n; ++i) {
        const std::string& t = l.CMODL[static_cast<std::size_t>(i)];
        std::memcpy(texts.data() + static_cast<std::size_t>(i) * LABELCHARS, t.data(),
                    std::min<std::size_t>(t.size(), LABELCHARS));
    }
    put("CMODL   ", texts, std::int64_t{n} * LABELCHARS);
    const auto un = static_cast<std::size_t>(n);
    put("XCLAB   ", l.XCLAB.data(), un, n, 4);
    put("YCLAB   ", l.YCLAB.data(), un, n, 4);
    put("WDLAB   ", l.WDLAB.data(), un, n, 4);
    put("HILAB   ", l.HILAB.data(), un, n, 4);
    put("XARRO   ", l.XARRO.data(), un, n, 4);
    put("YARRO   ", l.YARRO.data(), un, n, 4);
    put("IWINDOW ", l.IWINDOW.data(), un, n, 4);
    put("IPARAM  ", l.IPARAM.data(), un, n, 4);
}

}  // namespace

namespace tv {

// Returns 0 after a complete save and -1 otherwise. Each -1 comes with one message, shown only if
// the caller supplied a message function.
int write_project(std::string_view path, const ProjectRecords& p, const MessageBoxes& messages) {
    auto show = [&](const std::string& text) {
        if (messages.message) messages.message(text);
    };
    // A path the shot's field cannot hold would be cut without a word and
    // its trace file not found again: refused before anything is written.
    if (const int shot = first_shot_path_too_long(p.pf); shot != 0) {
        // Shot numbers start at 1 and 0 means that no path is too long, hence the index shot - 1.
        show(shot_path_too_long(shot, p.pf.SHOTS[static_cast<std::size_t>(shot - 1)].SRFILE));
        return -1;
    }
    // Made outside the try block because the handler still needs it for the position and the
    // record in hand.
    Saver saver(path);
    if (!saver.is_open()) {
        show(with_create_failure_reason(
            std::string(kProjectCannotOpen) + std::string(path) + std::string(kProjectReadOnlyHint),
            saver.failure_reason(), path));
        return -1;
    }
    try {
        saver.spread(p.pf);
        saver.model(p.model);
        saver.grid(p.grid);
        saver.axes(p);
        saver.boreholes(p.pf);
        saver.section(p.section, p.tvaxes);
        saver.results(p.results);
        saver.labels(p.labels);
        // The one test for all the records above: a failure in any of them surfaces here.
        if (!saver.finish()) {
            show(saver.failure_text());
            return -1;
        }
    } catch (const std::bad_alloc&) {
        // A work buffer could not be had: the save stops where it was.
        show(saver.interrupted_text());
        return -1;
    }
    note_last_project(p.pf.PFNAME, path);
    return 0;
}

}  // namespace tv
