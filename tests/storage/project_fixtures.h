/*
 * Supports the tests that write a project and read it back. A Recorded object lends its sink to a
 * write or read and keeps the texts passed to it, while ProjectsEqual runs two projects through
 * one Differences collector and turns the collected text into a test result. Loaded shots hold
 * just their own geophones, so an expected project goes through with_stored_shot_arrays before it
 * is compared. key_sequence flattens a record list into one string, so that a single comparison
 * checks both which records exist and their order.
 */
#pragma once
// Comparisons and helpers of the project-file tests: two projects equal field
// for field, and a recorder of the project file's messages.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/storage/project_builders.h"

namespace tv::test {

// The project file's messages, recorded.
struct Recorded {
    std::vector<std::string> messages;
    std::vector<std::string> warnings;
    // Both callbacks hold a pointer to this object, so it must outlive the returned boxes and stay
    // where it is while they are in use. Texts are appended, so one recorder used for several
    // calls accumulates them until clear().
    MessageBoxes sink() {
        return {[this](std::string_view t) { messages.emplace_back(t); },
                [this](std::string_view t) { warnings.emplace_back(t); }};
    }
    void clear() {
        messages.clear();
        warnings.clear();
    }
};

// Collects the fields in which two projects differ.
class Differences {
  public:
    // Needs operator== on T. For floats this is exact comparison without a tolerance, and a NaN
    // counts as different even from itself.
    template <class T>
    void eq(const std::string& what, const T& a, const T& b) {
        if (!(a == b)) out_ << what << " differs\n";
    }
    // Compares truth values after conversion to bool rather than the stored elements. Lists of
    // different length are reported without being indexed, and the loop stops at the first
    // mismatch.
    void eq(const std::string& what, const std::vector<Logical>& a, const std::vector<Logical>& b) {
        bool same = a.size() == b.size();
        for (std::size_t i = 0; same && i < a.size(); ++i) same = bool(a[i]) == bool(b[i]);
        if (!same) out_ << what << " differs\n";
    }
    // The flat storage can't tell a 3 x 4 array from a 4 x 3 one, so the shape is checked as one
    // number: 300004 against 400003. Shapes stay distinct while the column count is below 100000.
    void eq(const std::string& what, const Array2<Logical>& a, const Array2<Logical>& b) {
        eq(what, a.storage(), b.storage());
        eq(what + " shape", a.rows() * 100000 + a.cols(), b.rows() * 100000 + b.cols());
    }
    // The first n entries.
    template <class T>
    void head(const std::string& what, const std::vector<T>& a, const std::vector<T>& b, int n) {
        // A negative n counts as zero and passes. A list shorter than n is a difference, and its
        // size is tested first so that std::equal can't run past the end. Entries behind the first
        // n are ignored.
        const auto k = static_cast<std::size_t>(std::max(n, 0));
        if (a.size() < k || b.size() < k || !std::equal(a.begin(), a.begin() + static_cast<long>(k), b.begin()))
            out_ << what << " differs in its first " << n << " entries\n";
    }
    // Empty as long as no difference was found; ProjectsEqual relies on this.
    std::string text() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

// The scalars are compared in their packed header form, so a scalar that pack_ddhead leaves out
// would go unnoticed. The arrays are compared in full even when the header marks the section as
// not present.
inline void compare_sections(Differences& d, const std::string& w, const DDSECTION& a,
                             const DDSECTION& b) {
    d.eq(w + " head", tv::pack_ddhead(a), tv::pack_ddhead(b));
    d.eq(w + ".DDPOS", a.DDPOS, b.DDPOS);
    d.eq(w + ".DDVAVG", a.DDVAVG, b.DDVAVG);
    d.eq(w + ".DDNAVG", a.DDNAVG, b.DDNAVG);
    d.eq(w + ".DDTD", a.DDTD, b.DDTD);
    d.eq(w + ".DDDPTH", a.DDDPTH, b.DDDPTH);
    d.eq(w + ".DDVEL", a.DDVEL, b.DDVEL);
    d.eq(w + ".DDTDE", a.DDTDE, b.DDTDE);
    d.eq(w + ".DDDERR", a.DDDERR, b.DDDERR);
    d.eq(w + ".DDVELE", a.DDVELE, b.DDVELE);
}

// LTOP is checked by itself because the file's axis record does not carry it, so equal packed
// records say nothing about it.
inline void compare_axes(Differences& d, const std::string& w, const AXISREC& a, const AXISREC& b) {
    d.eq(w, tv::pack_axisrec(a), tv::pack_axisrec(b));
    d.eq(w + ".LTOP", a.LTOP, b.LTOP);
}

// Passes when the two projects hold the same values in every field the
// project file carries, and in the memory-only fields a load sets (the
// pick file's unchanged flag, the model's map-coordinates switch). The fault
// list is compared over its NFAULTS entries, the label list over NLABELS.
inline ::testing::AssertionResult ProjectsEqual(const OwnedProject& a, const OwnedProject& b) {
    Differences d;
    const PICKFILE& p = a.pf;
    const PICKFILE& q = b.pf;
    d.eq("MAINHEAD", tv::pack_mainhead(p), tv::pack_mainhead(q));
    d.eq("LSAVED", p.LSAVED, q.LSAVED);
    d.eq("CALCFLAG", p.CALCFLAG, q.CALCFLAG);
    d.eq("NBH", p.NBH, q.NBH);
    d.eq("BHPOS", p.BHPOS, q.BHPOS);
    d.eq("BHDEPTH", p.BHDEPTH, q.BHDEPTH);
    d.eq("NUMBERBH", p.NUMBERBH, q.NUMBERBH);
    d.eq("RECIP", p.RECIP, q.RECIP);
    d.eq("XYVALUES", p.XYVALUES, q.XYVALUES);
    d.eq("KOLOR", p.KOLOR, q.KOLOR);
    d.eq("number of shots", p.SHOTS.size(), q.SHOTS.size());
    // Runs over the shots both projects have; a surplus on one side is already reported by the
    // count above. Shots are numbered from 1 in the report.
    for (std::size_t s = 0; s < std::min(p.SHOTS.size(), q.SHOTS.size()); ++s) {
        const SHOTTIMES& x = p.SHOTS[s];
        const SHOTTIMES& y = q.SHOTS[s];
        const std::string w = "shot " + std::to_string(s + 1);
        d.eq(w + " SHOTHEAD", tv::pack_shothead(x), tv::pack_shothead(y));
        d.eq(w + " arrays", x.NGEOARRAYS, y.NGEOARRAYS);
        d.eq(w + ".GEOLOCE", x.GEOLOCE, y.GEOLOCE);
        d.eq(w + ".GEOLOCN", x.GEOLOCN, y.GEOLOCN);
        d.eq(w + ".GEOLOCZ", x.GEOLOCZ, y.GEOLOCZ);
        d.eq(w + ".OFFSETS", x.OFFSETS, y.OFFSETS);
        d.eq(w + ".OFFLINES", x.OFFLINES, y.OFFLINES);
        d.eq(w + ".TRTIMES", x.TRTIMES, y.TRTIMES);
        d.eq(w + ".SYNTIMES", x.SYNTIMES, y.SYNTIMES);
        d.eq(w + ".ILAYER", x.ILAYER, y.ILAYER);
        d.eq(w + ".MapLoc", x.MapLoc, y.MapLoc);
        d.eq(w + ".GEOLOC", x.GEOLOC, y.GEOLOC);
        d.eq(w + ".GEOLOCY", x.GEOLOCY, y.GEOLOCY);
        d.eq(w + ".LMASK", x.LMASK, y.LMASK);
    }

    const LAYERMODEL& m = a.model;
    const LAYERMODEL& n = b.model;
    d.eq("NBOD", m.NBOD, n.NBOD);
    d.eq("NTOPO", m.NTOPO, n.NTOPO);
    d.eq("VBKG", m.VBKG, n.VBKG);
    d.eq("map_coordinates", m.map_coordinates, n.map_coordinates);
    d.eq("NFAULTS", m.NFAULTS, n.NFAULTS);
    // A load sizes FAULTPOS for MAXFAULTS, 7 entries for 3 faults, so comparing whole vectors
    // would trip over the spare ones. The count comes from the first project; a different count in
    // the second is reported separately.
    d.head("FAULTPOS", m.FAULTPOS, n.FAULTPOS, m.NFAULTS);
    d.eq("XTOPO", m.XTOPO, n.XTOPO);
    d.eq("ZTOPO", m.ZTOPO, n.ZTOPO);
    d.eq("XEAST", m.XEAST, n.XEAST);
    d.eq("YNORTH", m.YNORTH, n.YNORTH);
    d.eq("VBOD", m.VBOD, n.VBOD);
    d.eq("IV1", m.IV1, n.IV1);
    d.eq("IV2", m.IV2, n.IV2);
    d.eq("ILEVL", m.ILEVL, n.ILEVL);
    d.eq("INCLBD", m.INCLBD, n.INCLBD);
    d.eq("LAYER", m.LAYER, n.LAYER);
    d.eq("LVFIX", m.LVFIX, n.LVFIX);
    d.eq("XVRT", m.XVRT, n.XVRT);
    d.eq("ZVRT", m.ZVRT, n.ZVRT);
    d.eq("IPOINT", m.IPOINT, n.IPOINT);
    d.eq("LXFIX", m.LXFIX, n.LXFIX);
    d.eq("LZFIX", m.LZFIX, n.LZFIX);
    d.eq("VVRT", m.VVRT, n.VVRT);
    d.eq("LVVFIX", m.LVVFIX, n.LVVFIX);

    d.eq("NLGRM", a.grid.NLGRM, b.grid.NLGRM);
    d.eq("NXGRM", a.grid.NXGRM, b.grid.NXGRM);
    d.eq("XGRM", a.grid.XGRM, b.grid.XGRM);
    d.eq("ZGRM", a.grid.ZGRM, b.grid.ZGRM);
    d.eq("VGRM", a.grid.VGRM, b.grid.VGRM);

    // Just the first element of tdaxes takes part in the comparison.
    compare_axes(d, "TDAXES", a.tdaxes[0], b.tdaxes[0]);
    compare_axes(d, "DAXES", a.daxes, b.daxes);
    compare_axes(d, "EAXES", a.eaxes, b.eaxes);
    compare_axes(d, "TTAXES", a.ttaxes, b.ttaxes);
    compare_axes(d, "TVAXES", a.tvaxes, b.tvaxes);
    compare_axes(d, "BDAXES", a.bdaxes, b.bdaxes);

    compare_sections(d, "section", a.section, b.section);
    compare_sections(d, "averaged", a.averaged, b.averaged);

    const TDRESULTS& r = a.results;
    const TDRESULTS& t = b.results;
    d.eq("LTDVALID", r.LTDVALID, t.LTDVALID);
    d.eq("NLTD", r.NLTD, t.NLTD);
    d.eq("MAXFLAT", r.MAXFLAT, t.MAXFLAT);
    d.eq("NVFLAT", r.NVFLAT, t.NVFLAT);
    d.eq("VELFLAT", r.VELFLAT, t.VELFLAT);
    d.eq("POSFLAT", r.POSFLAT, t.POSFLAT);
    d.eq("POSFIRST", r.POSFIRST, t.POSFIRST);
    d.eq("POSLAST", r.POSLAST, t.POSLAST);
    d.eq("POSC", r.POSC, t.POSC);
    d.eq("TDEPTH", r.TDEPTH, t.TDEPTH);
    d.eq("DEPTH", r.DEPTH, t.DEPTH);
    d.eq("FLATT1", r.FLATT1, t.FLATT1);
    d.eq("FLATT2", r.FLATT2, t.FLATT2);
    d.eq("LMASKFLAT", r.LMASKFLAT, t.LMASKFLAT);

    const LABELLIST& l = a.labels;
    const LABELLIST& k = b.labels;
    d.eq("NLABELS", l.NLABELS, k.NLABELS);
    // The cap keeps the index within MAXLABELS even if the stored count is larger, and a count of
    // zero or less skips the loop.
    for (int i = 0; i < std::min(l.NLABELS, MAXLABELS); ++i) {
        const auto u = static_cast<std::size_t>(i);
        const std::string w = "label " + std::to_string(i + 1);
        d.eq(w + " CMODL", l.CMODL[u], k.CMODL[u]);
        d.eq(w + " XCLAB", l.XCLAB[u], k.XCLAB[u]);
        d.eq(w + " YCLAB", l.YCLAB[u], k.YCLAB[u]);
        d.eq(w + " WDLAB", l.WDLAB[u], k.WDLAB[u]);
        d.eq(w + " HILAB", l.HILAB[u], k.HILAB[u]);
        d.eq(w + " XARRO", l.XARRO[u], k.XARRO[u]);
        d.eq(w + " YARRO", l.YARRO[u], k.YARRO[u]);
        d.eq(w + " IWINDOW", l.IWINDOW[u], k.IWINDOW[u]);
        d.eq(w + " IPARAM", l.IPARAM[u], k.IPARAM[u]);
    }
    // Comparison never stops at the first mismatch, so a failure lists all the differing fields
    // found, one per line.
    const std::string diff = d.text();
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

// A project as a load gives it back: each shot's geophone arrays hold the
// shot's own NGEO entries, the part of them the file stores.
inline OwnedProject with_stored_shot_arrays(OwnedProject p) {
    // The project was taken by value, so the caller's own stays as it was. A negative NGEO gives
    // empty arrays. With NGEO 3, arrays of 4 entries lose the last one, while shorter arrays would
    // grow with zeros. NGEOARRAYS is left alone, yet ProjectsEqual compares it.
    for (SHOTTIMES& shot : p.pf.SHOTS) {
        const auto n = static_cast<std::size_t>(std::max(shot.NGEO, 0));
        for (std::vector<float>* v : {&shot.GEOLOCE, &shot.GEOLOCN, &shot.GEOLOCZ, &shot.OFFSETS,
                                      &shot.OFFLINES, &shot.TRTIMES, &shot.SYNTIMES, &shot.GEOLOC,
                                      &shot.GEOLOCY})
            v->resize(n);
        // These three have other element types than the float vectors and so can't share the
        // pointer list above.
        shot.ILAYER.resize(n);
        shot.MapLoc.resize(n);
        shot.LMASK.resize(n);
    }
    return p;
}

// The keys of a file's records in order, one string.
inline std::string key_sequence(const std::vector<RecordInfo>& records) {
    // Keys keep their padding blanks and each is followed by a bar, the last one too, so an
    // expected string has to end like "ENDFILE |". No records give an empty string.
    std::string s;
    for (const RecordInfo& r : records) s += r.key + "|";
    return s;
}

}  // namespace tv::test
