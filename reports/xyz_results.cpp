// XYZ results and AutoCAD script files.
#include "reports/xyz_results.h"

#include <algorithm>
#include <cmath>

#include "grm/composite_section.h"
#include "grm/xyz_parms.h"
#include "kit/kit.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "library/missing.h"
#include "library/numeric.h"
#include "library/strings.h"
#include "reports/file_common.h"
#include "library/text_lines.h"
#include "storage/project_file.h"

using tv::reports::surface_elevation;

namespace {

struct XyzHooks {
    tv::TiePointDialog tie_dialog;
    std::function<int()> tie_mode;
};
XyzHooks hooks;

// The factor of degrees to radians the file's directions use.
constexpr float kDegrees = 57.296f;

// ADDWRD on a line of any length.
void add_word(std::string& text, int& p, std::string_view word) {
    const int w = static_cast<int>(word.size());
    ADDWRD(text, p + w + 1, p, word, w);
}

std::string trimmed(std::string s) {
    s.resize(static_cast<std::size_t>(INDSTR(s, static_cast<int>(s.size()))));
    return s;
}

std::string layer_char(int j) { return std::string(1, static_cast<char>(48 + j)); }

std::string value_field(float v) { return IFmtWriteF(v, 12, 1) + " "; }

int tie_mode_now() { return hooks.tie_mode ? hooks.tie_mode() : 1; }

// A coordinate of a script vertex: two decimals, no blank (as wide as the
// number needs; a field too narrow would give asterisks, no point at all).
std::string script_number(float v) {
    constexpr int kWide = 24;
    std::string text = IFmtWriteF(v, kWide, 2);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string spread_name32(const PICKFILE& pf) { return pf.PFNAME.substr(0, std::min<std::size_t>(pf.PFNAME.size(), 32)); }

}  // namespace

namespace tv {

void set_tie_point_dialog(TiePointDialog dialog) { hooks.tie_dialog = std::move(dialog); }
void set_xyz_tie_mode_query(std::function<int()> query) { hooks.tie_mode = std::move(query); }

bool model_follows_estimated_layout(const LAYERMODEL& m) {
    if (m.NBOD < 1) return true;
    const std::size_t nb = static_cast<std::size_t>(m.NBOD);
    if (m.IV1.size() < nb || m.IV2.size() < nb || m.VBOD.size() < nb) return false;
    const int block = m.IV2[0];
    const int n = block - 4;
    if (n < 0) return false;
    for (int k = 1; k <= m.NBOD; ++k) {
        if (m.IV1[k - 1] != (k - 1) * block + 1 || m.IV2[k - 1] != k * block) return false;
    }
    const std::size_t vertices = nb * static_cast<std::size_t>(block);
    return m.XVRT.size() >= vertices && m.ZVRT.size() >= vertices;
}

namespace {

// What an XYZ file is made from, the model or the GRM section, with the
// layers and positions it gives.
struct XyzSource {
    const PICKFILE& pf;
    const DDSECTION& dd;
    const LAYERMODEL& model;
    bool from_model = false;
    int nlayers = 0;
    int npos = 0;
    int nodes = 0;  // the model's nodes
};

// The layers and positions of the source: the model's bodies and nodes, or
// as many of the section's as its arrays hold.
XyzSource xyz_source(const PICKFILE& pf, const DDSECTION& dd, const LAYERMODEL& model, bool from_model) {
    XyzSource src{pf, dd, model, from_model};
    if (from_model) {
        src.nlayers = model.NBOD;
        src.nodes = model.NBOD >= 1 ? model.IV2[0] - 4 : 0;
        src.npos = model.NBOD >= 1 ? src.nodes : 0;
        return src;
    }
    src.nlayers = std::max(dd.NR, 0);
    int npos = std::max(dd.NP, 0);
    // Only what the arrays hold.
    npos = std::min<int>(npos, static_cast<int>(dd.DDPOS.size()));
    if (src.nlayers > 0) {
        npos = std::min({npos, dd.DDDPTH.rows(), dd.DDTD.rows()});
        if (dd.DDDPTH.cols() < src.nlayers || dd.DDTD.cols() < src.nlayers) npos = 0;
    }
    npos = std::min(npos, dd.DDVEL.rows());
    if (dd.DDVEL.cols() < src.nlayers + 1) npos = 0;
    src.npos = npos;
    return src;
}

// The header line: the spread's name and a title over each column chosen.
std::string xyz_header(const XyzSource& src, const XYZPARMS& c, bool timedepths) {
    const int nlayers = src.nlayers;
    std::string head;
    int p = 1;
    add_word(head, p, "LINE:");
    add_word(head, p, spread_name32(src.pf));
    if (c.LEASTNORTH) {
        add_word(head, p, "EAST");
        p += 2;
        add_word(head, p, "NORTH");
        p += 5;
    }
    if (c.LSTATION) {
        add_word(head, p, "STATION");
        p += 5;
    }
    if (c.LVELOCITY)
        for (int j = 1; j <= nlayers + 1; ++j) {
            add_word(head, p, "VELOC " + layer_char(j));
            p += 5;
        }
    if (c.LDEPTH)
        for (int k = 1; k <= nlayers; ++k) {
            add_word(head, p, "DEPTH " + layer_char(k));
            p += 5;
        }
    if (c.LELEVATION)
        for (int j = 1; j <= nlayers + 1; ++j) {
            add_word(head, p, " ELEV " + layer_char(j));
            p += 5;
        }
    if (timedepths)
        for (int k = 1; k <= nlayers; ++k) {
            add_word(head, p, "TIMEDEPTH " + layer_char(k));
            p += 2;
        }
    return trimmed(head);
}

// Where the easting and northing of a station come from: the topography's
// map coordinates (tie mode 3, when the model carries them), else the tie
// point and the line's direction.
struct XyzTie {
    bool map = false;
    float sa = 0.0f, ca = 0.0f;  // sine and cosine of the line's direction
};
XyzTie xyz_tie(const PICKFILE& pf, const LAYERMODEL& model, int tie_mode) {
    XyzTie tie;
    const float a = pf.TIEAZIM / kDegrees;
    tie.sa = std::sin(a);
    tie.ca = std::cos(a);
    tie.map = tie_mode == 3 && model.map_coordinates && model.NTOPO >= 1 &&
              model.XEAST.size() >= static_cast<std::size_t>(model.NTOPO) &&
              model.YNORTH.size() >= static_cast<std::size_t>(model.NTOPO);
    return tie;
}

// The easting and northing fields of station x.
std::string east_north_fields(const XyzSource& src, const XyzTie& tie, float x) {
    const LAYERMODEL& model = src.model;
    const PICKFILE& pf = src.pf;
    float e = 0.0f, n = 0.0f;
    if (tie.map) {
        e = TERPOL(model.XTOPO.data(), model.XEAST.data(), model.NTOPO, x);
        n = TERPOL(model.XTOPO.data(), model.YNORTH.data(), model.NTOPO, x);
    } else {
        e = pf.TIEEAST + tie.sa * (x - pf.TIEDIST);
        n = pf.TIENORTH + tie.ca * (x - pf.TIEDIST);
    }
    return value_field(e) + value_field(n);
}

// The elevations (element 0 the surface s) and the depths (from element 1)
// of the layers at position i. A depth the section does not know leaves
// its layer at the elevation of the one above.
void layer_levels(const XyzSource& src, int i, float s, std::vector<float>& elev, std::vector<float>& depth) {
    elev[0] = s;
    for (int k = 1; k <= src.nlayers; ++k) {
        if (src.from_model) {
            elev[k] = src.model.ZVRT[static_cast<std::size_t>((k - 1) * (src.nodes + 4) + i - 1)];
            depth[k] = s - elev[k];
        } else {
            depth[k] = src.dd.DDDPTH(i, k);
            elev[k] = depth[k] < 1.0e10f ? s - depth[k] : elev[k - 1];
        }
    }
}

// The line of position i, its columns as the header's.
std::string xyz_row(const XyzSource& src, const XYZPARMS& c, bool timedepths, const XyzTie& tie, int i,
                    std::vector<float>& elev, std::vector<float>& depth) {
    const LAYERMODEL& model = src.model;
    const int nlayers = src.nlayers;
    const float x = src.from_model ? model.XVRT[i - 1] : src.dd.DDPOS[i - 1];
    const float s = surface_elevation(model, x);
    std::string line;
    if (c.LEASTNORTH) line += east_north_fields(src, tie, x);
    if (c.LSTATION) line += value_field(x);
    layer_levels(src, i, s, elev, depth);
    if (c.LVELOCITY)
        for (int j = 1; j <= nlayers + 1; ++j) {
            const float v = src.from_model ? (j == 1 ? model.VBKG : model.VBOD[j - 2]) : src.dd.DDVEL(i, j);
            line += value_field(v);
        }
    if (c.LDEPTH)
        for (int k = 1; k <= nlayers; ++k) line += value_field(depth[k]);
    if (c.LELEVATION)
        for (int j = 0; j <= nlayers; ++j) line += value_field(elev[j]);
    if (timedepths)
        for (int k = 1; k <= nlayers; ++k) line += value_field(src.dd.DDTD(i, k));
    return trimmed(std::move(line));
}

}  // namespace

std::vector<std::string> xyz_lines(const PICKFILE& pf, const DDSECTION& dd, const LAYERMODEL& model,
                                   int tie_mode, bool& layout_ok) {
    const XYZPARMS& c = xyz_parms;
    const bool from_model = c.LMODEL;
    layout_ok = true;
    if (from_model && !model_follows_estimated_layout(model)) {
        layout_ok = false;
        return {};
    }
    const XyzSource src = xyz_source(pf, dd, model, from_model);
    const bool timedepths = c.LTIMEDEPTH && !from_model;
    std::vector<std::string> lines;
    lines.push_back(xyz_header(src, c, timedepths));
    const XyzTie tie = xyz_tie(pf, model, tie_mode);
    const std::size_t levels = static_cast<std::size_t>(src.nlayers) + 1;
    std::vector<float> elev(levels), depth(levels);
    for (int i = 1; i <= src.npos; ++i) lines.push_back(xyz_row(src, c, timedepths, tie, i, elev, depth));
    return lines;
}

bool section_exportable(const DDSECTION& dd) {
    // A section whose flag is clear is one the GRM window began again (a
    // new interpretation, an edit, a Make Composite Section that made
    // none): its arrays are an older section's, which the window no longer
    // shows and a save does not store. A section without a refractor value
    // would give depths of no value, and a script refractors drawn on the
    // ground surface.
    if (!dd.LPRESENT) {
        WINMSG(kSectionNotMade);
        return false;
    }
    if (!section_has_refractor(dd)) {
        WINMSG(std::string(kSectionWithoutRefractor) + std::string(kNothingToExport));
        return false;
    }
    return true;
}

int scr_positions(const DDSECTION& dd) {
    const int nlayers = dd.NR;
    if (nlayers < 0) return 0;
    int npos = std::min<int>(std::max(dd.NP, 0), static_cast<int>(dd.DDPOS.size()));
    if (nlayers > 0 && (dd.DDDPTH.rows() < npos || dd.DDDPTH.cols() < nlayers))
        npos = std::min(npos, dd.DDDPTH.cols() < nlayers ? 0 : dd.DDDPTH.rows());
    return npos;
}

std::vector<std::string> scr_lines(const DDSECTION& dd, const LAYERMODEL& model) {
    std::vector<std::string> lines{"plinegen", "1"};
    const int nlayers = dd.NR;
    if (nlayers < 0) return lines;
    const int npos = scr_positions(dd);
    for (int c = 0; c <= nlayers; ++c) {
        lines.emplace_back("PLINE");
        for (int i = 1; i <= npos; ++i) {
            const float x = dd.DDPOS[i - 1];
            const float s = surface_elevation(model, x);
            float y = s;
            if (c > 0) {
                const float d = dd.DDDPTH(i, c);
                if (d < 1.0e10f) y = s - d;
            }
            lines.push_back(script_number(x) + "," + script_number(y));
        }
        lines.emplace_back("");
    }
    return lines;
}

}  // namespace tv

void XYZOUT(PICKFILE& pf, const DDSECTION& dd, const LAYERMODEL& model, int& status) {
    const XYZPARMS& c = xyz_parms;
    if (!c.LEASTNORTH && !c.LSTATION) {
        WINMSG(tv::kXyzNeedCoordinates);
        status = -1;
        return;
    }
    if (c.LMODEL && !tv::model_follows_estimated_layout(model)) {
        WINMSG(tv::kXyzLayoutRefused);
        status = -1;
        return;
    }
    const int mode = tie_mode_now();
    bool layout = true;
    if (tv::xyz_lines(pf, dd, model, mode, layout).size() <= 1) {
        WINMSG(c.LMODEL ? tv::kNoModelPositions : tv::kNoSectionPositions);
        status = -1;
        return;
    }
    if (!c.LMODEL && !tv::section_exportable(dd)) {
        status = -1;
        return;
    }
    if (c.LEASTNORTH && (mode == 1 || mode == 2)) {
        float v[6] = {pf.TIEDIST, pf.TIEEAST, pf.TIENORTH, pf.TIEAZIM, pf.ENDEAST, pf.ENDNORTH};
        const float before[6] = {v[0], v[1], v[2], v[3], v[4], v[5]};
        const int answer = hooks.tie_dialog ? hooks.tie_dialog(mode, v[0], v[1], v[2], v[3], v[4], v[5]) : 1;
        if (answer != 0) {
            status = 1;
            return;
        }
        for (int k = 0; k < 6; ++k)
            if (!LNLYEQ(v[k], before[k])) pf.LSAVED = false;
        pf.TIEDIST = v[0];
        pf.TIEEAST = v[1];
        pf.TIENORTH = v[2];
        pf.TIEAZIM = v[3];
        pf.ENDEAST = v[4];
        pf.ENDNORTH = v[5];
        if (mode == 2)
            pf.TIEAZIM = std::atan2(pf.ENDEAST - pf.TIEEAST, pf.ENDNORTH - pf.TIENORTH) * kDegrees;
    }
    std::string name = tv::proposed_file_stem(pf) + ".XYZ";
    if (!tv::reports::select_file(tv::kXyzFilter, FILE_SAVE_ASK, tv::kXyzTitle, name)) {
        status = 1;
        return;
    }
    bool layout_ok = true;
    const std::vector<std::string> lines = tv::xyz_lines(pf, dd, model, mode, layout_ok);
    tv::TextLineWriter out(name);
    if (!out.is_open()) {
        WINMSG(std::string(tv::kCannotOpenFileColon) + name);
        status = -1;
        return;
    }
    for (const std::string& l : lines) out.line(l);
    if (out.finish() != 0) {
        WINWRN(tv::kXyzWriteError);
        status = -1;
        return;
    }
    status = 0;
}

void SCROUT(const PICKFILE& pf, const DDSECTION& dd, const LAYERMODEL& model, int& status) {
    if (tv::scr_positions(dd) == 0) {
        WINMSG(tv::kNoSectionPositions);
        status = -1;
        return;
    }
    if (!tv::section_exportable(dd)) {
        status = -1;
        return;
    }
    std::string name = tv::proposed_file_stem(pf) + ".SCR";
    if (!tv::reports::select_file(tv::kScrFilter, FILE_SAVE_ASK, tv::kScrTitle, name)) {
        status = 1;
        return;
    }
    tv::TextLineWriter out(name);
    if (!out.is_open()) {
        WINMSG(std::string(tv::kCannotOpenFileColon) + name);
        status = -1;
        return;
    }
    for (const std::string& l : tv::scr_lines(dd, model)) out.line(l);
    if (out.finish() != 0) {
        WINMSG(std::string(tv::kCannotOpenFileColon) + name);
        status = -1;
        return;
    }
    status = 0;
}
