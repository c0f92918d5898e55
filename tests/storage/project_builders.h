#pragma once
// Projects for the project-file tests and benchmark: a set of owned records
// with every group of the file filled, and a builder of hand-made container
// files. Free of the test framework, so the benchmark can use it.

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/layer_model.h"
#include "storage/project_file.h"
#include "tests/model/model_builders.h"

namespace tv::test {

// The records of one project, owned.
struct OwnedProject {
    PICKFILE pf;
    LAYERMODEL model;
    TDRESULTS results;
    DDSECTION section;
    DDSECTION averaged;
    std::array<AXISREC, 2> tdaxes{};
    AXISREC daxes, eaxes, ttaxes, tvaxes, bdaxes;
    LABELLIST labels;
    GRMGRID grid;

    ProjectRecords records() {
        return {pf,     model,  results, section, averaged, tdaxes[0], daxes,
                eaxes,  ttaxes, tvaxes,  bdaxes,  labels,   grid};
    }
};

// An axis record whose every stored field differs from those of other seeds.
inline AXISREC axes_with(float seed) {
    AXISREC a;
    float* reals[] = {&a.XORIG, &a.YORIG,   &a.XLEN,    &a.YLEN,    &a.XSTART, &a.YSTART, &a.XSTEP,
                      &a.YSTEP, &a.XOFF,    &a.YOFF,    &a.XSCALE,  &a.YSCALE, &a.TICKMAX,
                      &a.EXTXMIN, &a.EXTXMAX, &a.EXTYMIN, &a.XCLIP1, &a.XCLIP2, &a.YCLIP1,
                      &a.YCLIP2};
    for (int i = 0; i < 20; ++i) *reals[i] = seed + 0.5f * static_cast<float>(i);
    a.NX = static_cast<int>(seed) + 1;
    a.NY = static_cast<int>(seed) + 2;
    a.KXDEC = 5;
    a.KYDEC = -1;
    a.ISYMB = 3;
    a.YRES1 = 0xDEADBEEFu;
    a.YRES2 = static_cast<std::uint32_t>(seed);
    a.LXLOG = false;
    a.LYLOG = true;
    a.LTICKMAX = true;
    a.LBOTTOM = true;
    a.LRIGHT = static_cast<int>(seed) % 2 == 0;
    return a;
}

// A spread of nshots shots; shot s has ngeo - (s - 1) % 3 geophones in use
// (at least 1), arrays of NGEOMAX = ngeo entries, and with layers > 0 the
// reciprocal tables (nshots, nshots, layers).
inline void fill_spread(PICKFILE& pf, int nshots, int ngeo, int layers) {
    pf.PFNAME = "line";
    pf.NSHOTS = nshots;
    pf.NGEOMAX = ngeo;
    pf.RMSERR = 1.5f;
    pf.AVGERR = -0.25f;
    pf.GEOSPACE = 5.0f;
    pf.XFIRST = -10.0f;
    pf.XLAST = 5.0f * static_cast<float>(ngeo);
    pf.NLAYERS = layers;
    pf.NSHOTPOS = nshots;
    pf.NGEOPOS = ngeo;
    pf.NSPARE = 77;
    pf.NSPANMAX = ngeo;
    pf.LASSIGNED = true;
    pf.LRECIP = layers > 0;
    pf.UNITS = "(ft)";
    pf.TIEEAST = 500123.5f;
    pf.TIENORTH = 6100200.25f;
    pf.TIEDIST = 12.0f;
    // A NaN with a payload: the header words come back bit for bit.
    const std::uint32_t nan_bits = 0x7FC01234u;
    std::memcpy(&pf.TIEAZIM, &nan_bits, 4);
    pf.ENDEAST = 500200.0f;
    pf.ENDNORTH = 6100300.0f;
    int status = 0;
    ALLOCPF(pf, nshots, status);
    for (int s = 1; s <= nshots; ++s) {
        SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s - 1)];
        ALLOCSH(shot, ngeo, status);
        const int n = std::max(ngeo - (s - 1) % 3, 1);
        const float fs = static_cast<float>(s);
        shot.NGEO = n;
        shot.SHOTX = 10.0f * fs - 15.0f;
        shot.SHOTYREC = 0.5f * fs;
        shot.SHOTDEPTH = 1.25f;
        shot.UPHOLE = 0.75f * fs;
        shot.SHOTNO = 100 + s;
        shot.SHOTXREC = shot.SHOTX;
        shot.SHOTY = -0.5f * fs;
        shot.GEOX1 = 0.0f;
        shot.GEOXN = 5.0f * static_cast<float>(n - 1);
        shot.SRFILE = "/data/survey/shot" + std::to_string(s) + ".sg2";
        shot.IRECORD = s;
        shot.GEOMIN = 0.0f;
        shot.GEOMAX = shot.GEOXN;
        shot.SHOTELEV = 100.0f + fs;
        shot.GEOINT = 5.0f;
        shot.IFILEKIND = tv::TraceFileKind::seg2;
        shot.LSHOTMASK = s == 2;
        shot.DELAY = -2.0f;
        shot.XLIM1 = 1.0e30f;
        shot.XLIM2 = 1.0e30f;
        shot.IMPCHOICE = 1;
        shot.LPICKED = s != 3;
        for (int j = 0; j < n; ++j) {
            const float fj = static_cast<float>(j);
            const auto u = static_cast<std::size_t>(j);
            shot.GEOLOCE[u] = 500000.0f + 5.0f * fj;
            shot.GEOLOCN[u] = 6100000.0f + fs;
            shot.GEOLOCZ[u] = 100.0f + 0.1f * fj;
            shot.OFFSETS[u] = 5.0f * fj;
            shot.OFFLINES[u] = 0.01f * fj;
            shot.TRTIMES[u] = 2.0f + fs + 1.5f * fj;
            shot.SYNTIMES[u] = 2.1f + fs + 1.5f * fj;
            shot.ILAYER[u] = 1 + j % 3;
            shot.MapLoc[u] = j + 1;
            shot.GEOLOC[u] = 5.0f * fj + 0.25f;
            shot.GEOLOCY[u] = -0.5f;
            shot.LMASK[u] = j % 4 == 1;
        }
        pf.CALCFLAG[static_cast<std::size_t>(s - 1)] = s % 2 == 1;
    }
    for (std::size_t i = 0; i < pf.RECIP.size(); ++i) {
        pf.RECIP.storage()[i] = 10.0f + static_cast<float>(i);
        pf.XYVALUES.storage()[i] = 0.5f * static_cast<float>(i);
        pf.KOLOR.storage()[i] = static_cast<int>(i % 9);
    }
}

// Geophone k (0-based) leaves the twelve arrays of a shot, the entries after
// it moving up one place and the last place taking 0, as Delete Point takes
// a point.
inline void erase_geophone(SHOTTIMES& s, int k) {
    const auto erase = [&](auto& a) {
        a.erase(a.begin() + k);
        a.push_back({});
    };
    erase(s.GEOLOCE), erase(s.GEOLOCN), erase(s.GEOLOCZ), erase(s.OFFSETS), erase(s.OFFLINES);
    erase(s.TRTIMES), erase(s.SYNTIMES), erase(s.ILAYER), erase(s.MapLoc), erase(s.GEOLOC);
    erase(s.GEOLOCY), erase(s.LMASK);
    --s.NGEO;
}

// A project with every group of the file: a spread of nshots shots with
// reciprocal tables and boreholes, a model of two layer bodies over nodes
// with a vertex lock, topography with map coordinates and three faults, the
// GRM grid, six axis records, a composite section, GRM results and three
// labels. The pick file is named "line". Memory-only fields (LTOP, the
// segment records, the run-time flags) keep their initial values.
inline OwnedProject full_project(int nshots = 3, int ngeo = 6) {
    OwnedProject p;
    fill_spread(p.pf, nshots, ngeo, 2);
    p.pf.NBH = 2;
    p.pf.BHPOS = {5.0f, 25.0f};
    p.pf.BHDEPTH = {3.5f, 7.25f};
    p.pf.NUMBERBH = {1, 2};

    std::vector<float> x;
    std::vector<float> z1, z2;
    for (int k = 0; k < 5; ++k) {
        x.push_back(10.0f * static_cast<float>(k));
        z1.push_back(95.0f - static_cast<float>(k));
        z2.push_back(80.0f - 2.0f * static_cast<float>(k));
    }
    p.model = layer_model(600.0f, {1500.0f, 2500.0f}, x, {z1, z2});
    p.model.LVFIX[1] = false;
    p.model.LXFIX[2] = true;
    p.model.LZFIX[10] = false;
    p.model.IPOINT[10] = 2;  // vertex 11 follows vertex 2
    p.model.LVVFIX[3] = true;
    set_topography(p.model, {-10.0f, 0.0f, 20.0f, 40.0f}, {101.0f, 100.0f, 99.5f, 98.0f});
    for (int i = 0; i < 4; ++i) {
        p.model.XEAST[static_cast<std::size_t>(i)] = 500000.0f + 10.0f * static_cast<float>(i);
        p.model.YNORTH[static_cast<std::size_t>(i)] = 6100000.0f;
    }
    p.model.map_coordinates = true;
    for (float f : {30.0f, 12.5f, 31.0f}) tv::add_fault(p.model, f);

    p.grid.NLGRM = 2;
    p.grid.NXGRM = 4;
    p.grid.XGRM = {0.0f, 10.0f, 20.0f, 30.0f};
    p.grid.ZGRM.resize(4, 2);
    p.grid.VGRM.resize(4, 2);
    for (std::size_t i = 0; i < 8; ++i) {
        p.grid.ZGRM.storage()[i] = 90.0f - static_cast<float>(i);
        p.grid.VGRM.storage()[i] = 1000.0f + 100.0f * static_cast<float>(i);
    }

    p.tdaxes[0] = axes_with(1.0f);
    p.daxes = axes_with(2.0f);
    p.eaxes = axes_with(3.0f);
    p.ttaxes = axes_with(4.0f);
    p.tvaxes = axes_with(5.0f);
    p.bdaxes = axes_with(6.0f);

    DDSECTION& s = p.section;
    s.LPRESENT = true;
    s.NR = 2;
    s.NP = 5;
    s.DX = 10.0f;
    s.X1 = 0.0f;
    s.X2 = 40.0f;
    tv::allocate_section_arrays(s);
    for (int i = 0; i < 5; ++i) s.DDPOS[static_cast<std::size_t>(i)] = 10.0f * static_cast<float>(i);
    s.DDVAVG = {700.0f, 1.0e20f};
    s.DDNAVG = {4, 0};
    for (std::size_t i = 0; i < s.DDTD.size(); ++i) {
        const float f = static_cast<float>(i);
        s.DDTD.storage()[i] = 5.0f + f;
        s.DDDPTH.storage()[i] = 2.0f + 0.5f * f;
        s.DDTDE.storage()[i] = 0.1f * f;
        s.DDDERR.storage()[i] = 0.2f * f;
    }
    for (std::size_t i = 0; i < s.DDVEL.size(); ++i) {
        s.DDVEL.storage()[i] = 500.0f + 150.0f * static_cast<float>(i);
        s.DDVELE.storage()[i] = static_cast<float>(i);
    }

    TDRESULTS& t = p.results;
    tv::make_single_shot_arrays(t, 2, 4);
    t.LTDVALID = true;
    t.NVFLAT = {2, 3, 1};
    float offset = 0.0f;
    for (Array2<float>* a : {&t.VELFLAT, &t.POSFLAT, &t.POSFIRST, &t.POSLAST, &t.POSC, &t.TDEPTH,
                             &t.DEPTH, &t.FLATT1, &t.FLATT2}) {
        for (std::size_t i = 0; i < a->size(); i += 2)
            a->storage()[i] = static_cast<float>(i) + offset;
        offset += 100.0f;
    }

    LABELLIST& l = p.labels;
    l.NLABELS = 3;
    const std::string texts[] = {"  1500 m/S", "Refractor 2", "Fifty: " + std::string(43, '#')};
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        l.CMODL[u] = texts[i];
        l.XCLAB[u] = 10.0f * static_cast<float>(i);
        l.YCLAB[u] = 20.0f + static_cast<float>(i);
        l.WDLAB[u] = 7.5f;
        l.HILAB[u] = 1.5f;
        l.XARRO[u] = l.XCLAB[u] + static_cast<float>(i);
        l.YARRO[u] = l.YCLAB[u];
        l.IWINDOW[u] = i == 0 ? 1 : 3 + i;
        l.IPARAM[u] = i == 0 ? 1 : 0;
    }
    return p;
}

// ---------------------------------------------------------------- hand-made files

// The "MAINHEAD" image of a spread of nshots shots of at most maxgeo
// geophones, as bytes (stored name "stored name", units "(ft)").
inline std::string mainhead_image(int nshots, int maxgeo, bool recip = false, int layers = 0) {
    PICKFILE pf;
    pf.PFNAME = "stored name";
    pf.NSHOTS = nshots;
    pf.NGEOMAX = maxgeo;
    pf.NLAYERS = layers;
    pf.LRECIP = recip;
    pf.UNITS = "(ft)";
    const tv::MainHeadImage img = tv::pack_mainhead(pf);
    return std::string(reinterpret_cast<const char*>(img.data()), img.size());
}

// The "SHOTHEAD" image of a shot at 12 with ngeo geophones in use and the
// given delay; its offsets range (3, 3) is empty, so the reader recomputes it.
inline std::string shothead_image(int ngeo, float delay = 0.0f) {
    SHOTTIMES s;
    s.NGEO = ngeo;
    s.SHOTX = 12.0f;
    s.DELAY = delay;
    s.GEOMIN = 3.0f;
    s.GEOMAX = 3.0f;
    const tv::ShotHeadImage img = tv::pack_shothead(s);
    return std::string(reinterpret_cast<const char*>(img.data()), img.size());
}

// Builds a container file record by record, with any key, version, item and
// byte count.
class FileBuilder {
  public:
    explicit FileBuilder(std::string_view signature = "Tarnoval") { raw(signature); }

    FileBuilder& raw(std::string_view bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    FileBuilder& word(std::uint32_t w) {
        for (int b = 0; b < 4; ++b) bytes_.push_back(static_cast<char>(w >> (8 * b)));
        return *this;
    }
    FileBuilder& real(float f) {
        std::uint32_t w;
        std::memcpy(&w, &f, 4);
        return word(w);
    }
    // A header announcing n data bytes (the data follow with raw/word/real).
    FileBuilder& head(std::string_view key, int version, int item, int n) {
        std::string k(key);
        k.resize(8, ' ');
        raw(k);
        word(static_cast<std::uint32_t>(version));
        word(static_cast<std::uint32_t>(item));
        return word(static_cast<std::uint32_t>(n));
    }
    // A whole record of 32-bit words.
    FileBuilder& ints(std::string_view key, std::initializer_list<std::int32_t> v, int item = 0,
                      int version = 1) {
        head(key, version, item, static_cast<int>(v.size() * 4));
        for (std::int32_t w : v) word(static_cast<std::uint32_t>(w));
        return *this;
    }
    FileBuilder& reals(std::string_view key, std::initializer_list<float> v, int item = 0,
                       int version = 1) {
        head(key, version, item, static_cast<int>(v.size() * 4));
        for (float f : v) real(f);
        return *this;
    }
    // A record of n bytes of one value.
    FileBuilder& fill(std::string_view key, int n, char value = 0, int item = 0, int version = 1) {
        head(key, version, item, n);
        bytes_.insert(bytes_.end(), static_cast<std::size_t>(n), value);
        return *this;
    }
    FileBuilder& end() { return head("ENDFILE ", 1, 0, 0); }

    const std::vector<char>& bytes() const { return bytes_; }
    void write(const std::string& path) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }

  private:
    std::vector<char> bytes_;
};

// One record of a container file as it lies in the file.
struct RecordInfo {
    std::string key;
    int version = 0;
    int item = 0;
    int bytes = 0;
    std::size_t offset = 0;  // of the data
};

// The bytes of a file.
inline std::vector<char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of a container file (after its 8-byte signature), up to
// "ENDFILE " or the end of the bytes.
inline std::vector<RecordInfo> records_of(const std::vector<char>& b) {
    std::vector<RecordInfo> out;
    auto word = [&](std::size_t at) {
        std::int32_t w;
        std::memcpy(&w, b.data() + at, 4);
        return w;
    };
    std::size_t at = 8;
    while (at + 20 <= b.size()) {
        RecordInfo r{std::string(b.data() + at, 8), word(at + 8), word(at + 12), word(at + 16),
                     at + 20};
        out.push_back(r);
        if (r.key == "ENDFILE ") break;
        at += 20 + static_cast<std::size_t>(r.bytes);
    }
    return out;
}

}  // namespace tv::test
