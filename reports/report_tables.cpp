// The report's tables: shot parameters, observed travel times,
// time/intercept results and the GRM section.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "library/numeric.h"
#include "library/report_text.h"
#include "library/strings.h"
#include "model/spread_extent.h"
#include "reports/file_common.h"
#include "reports/report.h"
#include "reports/shot_type.h"

namespace {

// The table functions move down the page through this call, so ypos and ipage carry on from one
// table to the next. The flag it passes out is what tells a row loop to repeat its heading.
void advance(std::string_view title, float& ypos, int& ipage, bool& newpage) {
    PAGECHECK(title, ypos, InfoGraphics(4), ipage, newpage);
}

// Draws the first n characters of text centred on x.
void centred(float y, float x, std::string_view text, int n) { CENTSTRING(y, x, text, n); }
// Centres a text on its own length, which suits headings. Padded numbers go through the counted
// form instead, so their blanks count and the digits line up from row to row.
void centred(float y, float x, std::string_view text) { CENTSTRING(y, x, text, static_cast<int>(text.size())); }

std::string f81(float v) { return IFmtWriteF(v, 8, 1); }
std::string f82(float v) { return IFmtWriteF(v, 8, 2); }

// Cuts the unit name at the length INDSTR finds within its first eight characters, so that
// trailing blanks do not shift the centred label.
std::string units_label(const PICKFILE& pf) {
    const int n = INDSTR(pf.UNITS, 8);
    return pf.UNITS.substr(0, static_cast<std::size_t>(n));
}

// ---------------------------------------------------------------- value rows
// The rows of the time/intercept and GRM tables: the station at 0.5, then the
// velocities of layers 1..L+1 and the time-depths or depths of refractors
// 1..L. Up to three refractors they stand in the fixed columns (velocities
// from 1.45, depths from 4.5, 0.75 apart); from four on, velocities and then
// depths run 0.75 apart from 1.45, eight to a line, continuing on further
// lines of the row.
struct ValueRow {
    // An empty station is not drawn; TIOUT uses this for its average row.
    std::string station;
    std::vector<std::string> velocities;  // L + 1; "" leaves the column empty
    // Its size picks the layout in draw_value_row, so it must hold L entries even when they are
    // all empty.
    std::vector<std::string> depths;      // L
};

constexpr int kPerLine = 8;

// Draws a row; continuation lines are placed by the line advance, whose page
// breaks are or-ed into newpage.
void draw_value_row(std::string_view title, const ValueRow& row, int& ipage, float& ypos, bool& newpage,
                    bool heading) {
    // Up to three refractors the row stays on one line. Beyond that ypos can move, so anything
    // else meant for the row's first line must be drawn before the call.
    const int nl = static_cast<int>(row.depths.size());
    auto draw = [&](float x, const std::string& t) {
        if (t.empty()) return;
        if (heading)
            centred(ypos, x, t);
        else
            centred(ypos, x, t, 8);
    };
    draw(0.5f, row.station);
    // Three refractors fill velocities at 1.45, 2.2, 2.95 and 3.7 and depths at 4.5, 5.25 and 6.0.
    if (nl <= 3) {
        for (std::size_t k = 0; k < row.velocities.size(); ++k) draw(1.45f + 0.75f * static_cast<float>(k), row.velocities[k]);
        for (std::size_t k = 0; k < row.depths.size(); ++k) draw(4.5f + 0.75f * static_cast<float>(k), row.depths[k]);
        return;
    }
    // Velocities and depths become one run of cells, so depths follow directly on the last
    // velocity. Four refractors give 5 + 4 = 9 cells, and the ninth starts a second line at 1.45.
    // Empty cells keep their place in the run.
    std::vector<const std::string*> cells;
    for (const std::string& v : row.velocities) cells.push_back(&v);
    for (const std::string& d : row.depths) cells.push_back(&d);
    for (std::size_t s = 0; s < cells.size(); ++s) {
        // The first line uses the caller's ypos, and no advance follows the last one; the caller
        // makes that move itself.
        if (s > 0 && s % kPerLine == 0) {
            bool np = false;
            advance(title, ypos, ipage, np);
            // A row can take several continuation lines, so a break at an early one must survive a
            // later one without a break.
            newpage = newpage || np;
        }
        draw(1.45f + 0.75f * static_cast<float>(s % kPerLine), *cells[s]);
    }
}

// The second heading line of the time/intercept and GRM tables.
void draw_column_heading(std::string_view title, int nlayers, bool timedepths, int& ipage, float& ypos) {
    const std::string d = timedepths ? "T-D" : "D";
    ValueRow row;
    row.station = "STATION";
    // More than three refractors give exactly the L + 1 velocity and L depth titles that the rows
    // will have.
    const int nv = nlayers <= 3 ? 4 : nlayers + 1;
    const int nd = nlayers <= 3 ? 3 : nlayers;
    for (int k = 1; k <= nv; ++k) row.velocities.push_back("V" + std::to_string(k));
    for (int k = 1; k <= nd; ++k) row.depths.push_back(d + std::to_string(k));
    if (nlayers <= 3) {
        // The fixed heading: four velocities and three depths whatever L is.
        centred(ypos, 0.5f, row.station);
        for (int k = 0; k < 4; ++k) centred(ypos, 1.45f + 0.75f * static_cast<float>(k), row.velocities[k]);
        for (int k = 0; k < 3; ++k) centred(ypos, 4.5f + 0.75f * static_cast<float>(k), row.depths[k]);
        return;
    }
    bool np = false;
    // Going through the row drawer makes the titles wrap where the values do: with L = 4, V1 to V5
    // and D1 to D3 share the first line and D4 stands on the second.
    draw_value_row(title, row, ipage, ypos, np, true);
}

}  // namespace

// ---------------------------------------------------------------- shot parameters

void RSPHEAD(const PICKFILE& pf, int& IPAGE, float& YPOS) {
    // The heading ends with an advance, so the caller can draw its first row at YPOS at once. Page
    // breaks inside the heading stay in the local flag and do not reach the caller.
    const std::string& title = pf.PFNAME;
    bool np = false;
    advance(title, YPOS, IPAGE, np);
    centred(YPOS, 4.75f, "REFRACTION SHOT PARAMETERS");
    advance(title, YPOS, IPAGE, np);
    centred(YPOS, 0.5f, "TYPE");
    centred(YPOS, 1.975f, "NUMBER");
    centred(YPOS, 3.5f, "STATION");
    centred(YPOS, 4.625f, "GEOPHONE RANGE");
    centred(YPOS, 5.75f, "DEPTH");
    centred(YPOS, 6.5f, "UPHOLE");
    centred(YPOS, 7.25f, "No.");
    advance(title, YPOS, IPAGE, np);
    const std::string u = units_label(pf);
    centred(YPOS, 3.5f, u);
    centred(YPOS, 4.625f, u);
    centred(YPOS, 5.75f, u);
    centred(YPOS, 6.5f, "(ms)");
    centred(YPOS, 7.25f, "Pts");
    advance(title, YPOS, IPAGE, np);
}

void RSPOUT(const PICKFILE& pf, int& IPAGE, float& YPOS) {
    const int nshots = std::min<int>(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    if (nshots < 1) return;
    bool newpage = false;
    for (int i = 1; i <= nshots; ++i) {
        // The flag comes from the advance after the previous row. A break after the last shot
        // therefore draws no heading without rows under it.
        if (i == 1 || newpage) RSPHEAD(pf, IPAGE, YPOS);
        const SHOTTIMES& s = pf.SHOTS[i - 1];
        // The stored count is held to what the shot and its offsets array can supply, because
        // OFFSETS[n - 1] is read below. The "Pts" column shows this limited count.
        const int n = std::clamp(s.NGEO, 0, std::min<int>(tv::shot_capacity(s), static_cast<int>(s.OFFSETS.size())));
        // Without geophones there are no ends to compare with, so the type and range columns stay
        // empty while the rest of the row is drawn.
        if (n >= 1) {
            const float g1 = s.OFFSETS[0], gn = s.OFFSETS[n - 1];
            // The name comes padded to 20 characters; 14 are enough for the longest, "Right
            // Off-End", which has 13.
            centred(YPOS, 0.5f, CSHOTTYPE(s.SHOTX, g1, gn), 14);
            centred(YPOS, 4.25f, f81(std::min(g1, gn)), 8);
            centred(YPOS, 5.0f, f81(std::max(g1, gn)), 8);
        }
        centred(YPOS, 1.45f, IFmtWriteI(i, 3), 3);
        // Three blanks after the five-character number make up the eight characters drawn, which
        // moves the digits left of the column centre.
        centred(YPOS, 2.5f, IFmtWriteI(s.SHOTNO, 5) + "   ", 8);
        centred(YPOS, 3.5f, f81(s.SHOTX), 8);
        centred(YPOS, 5.75f, f81(s.SHOTDEPTH), 8);
        centred(YPOS, 6.5f, f81(s.UPHOLE), 8);
        centred(YPOS, 7.25f, IFmtWriteI(n, 3), 3);
        advance(pf.PFNAME, YPOS, IPAGE, newpage);
    }
}

// ---------------------------------------------------------------- observed travel times

namespace tv::reports {

StationScale station_scale(const PICKFILE& pf) {
    StationScale scale;
    const float d = smallest_geophone_spacing(pf, true);
    // A spacing that is zero, negative or not finite gives no scale to work from, so the default
    // values of StationScale are returned.
    if (!(d > 0.0f) || !std::isfinite(d)) return scale;
    // At a quarter of the spacing, two geophones one full spacing apart cannot both match a
    // station lying at one of them.
    scale.tolerance = std::min(kWidestStationTolerance, 0.25f * d);
    // As many decimals as write the spacing within half a percent (0.0133333
    // with four, 0.01 with two, 0.3048 with three).
    int decimals = kFewestStationDecimals;
    // For 0.3048, two decimals give 0.30, which is 0.0048 off where 0.0015 is allowed; three give
    // 0.305, only 0.0002 off, and the search stops. If no count passes, kMostStationDecimals
    // stands.
    while (decimals < kMostStationDecimals) {
        const double unit = std::pow(10.0, -decimals);
        if (std::fabs(std::round(d / unit) * unit - d) <= 0.005 * d) break;
        ++decimals;
    }
    scale.decimals = decimals;
    return scale;
}

// Formats into a wide field, strips the blanks and pads back to eight characters. Short stations
// line up as in the other columns, and longer ones widen the text instead of overflowing a fixed
// field.
std::string station_text(float station, const StationScale& scale) {
    std::string t = IFmtWriteF(station, 24, scale.decimals);
    t.erase(0, t.find_first_not_of(' '));
    if (t.size() < 8) t.insert(0, 8 - t.size(), ' ');
    return t;
}

}  // namespace tv::reports

// Looks up what one shot has to show at a station. The shot position is tested before the
// geophones, so it wins where both match, and index then stays 0. Among geophones the first match
// in array order is taken. With no geophones nothing is found, even at the shot itself.
void SERCH0(const float* positions, const float* times, int ngeo, float shotx, float station, float tolerance,
            std::string& cell, bool& found, int& index) {
    found = false;
    index = 0;
    cell.assign(20, ' ');
    if (ngeo < 1) return;
    if (std::fabs(shotx - station) <= tolerance) {
        cell = "    SHOT ";
        cell.resize(20, ' ');
        found = true;
        return;
    }
    for (int k = 1; k <= ngeo; ++k) {
        if (std::fabs(positions[k - 1] - station) <= tolerance) {
            cell = f82(times[k - 1]);
            cell.resize(20, ' ');
            found = true;
            index = k;
            return;
        }
    }
}

// Lowers next to the nearest shot or geophone position beyond the station's tolerance. The caller
// seeds next with a huge value and calls this for each shot of the block, so the smallest over all
// of them remains. With station 10 and tolerance 0.25, a geophone at 10.2 belongs to the current
// row and one at 10.3 can start another.
void SERCHN(const float* positions, int ngeo, float shotx, float station, float tolerance, float& next) {
    if (ngeo < 1) return;
    const float t = station + tolerance;
    if (shotx > t && shotx < next) next = shotx;
    for (int k = 1; k <= ngeo; ++k)
        if (positions[k - 1] > t && positions[k - 1] < next) next = positions[k - 1];
}

void DAHEAD(const PICKFILE& pf, int first, int last, int& IPAGE, float& YPOS) {
    const std::string& title = pf.PFNAME;
    bool np = false;
    advance(title, YPOS, IPAGE, np);
    centred(YPOS, 4.75f, "Observed Travel Times (msec)");
    advance(title, YPOS, IPAGE, np);
    centred(YPOS, 0.5f, "STATION");
    centred(YPOS, 1.55f, "ELEVATION");
    for (int i = first; i <= last; ++i)
        centred(YPOS, 2.8f + static_cast<float>(i - first), "SHOT " + IFmtWriteI(i, 3), 8);
    advance(title, YPOS, IPAGE, np);
    const std::string u = units_label(pf);
    centred(YPOS, 0.5f, u);
    centred(YPOS, 1.55f, u);
    for (int i = first; i <= last; ++i)
        centred(YPOS, 2.8f + static_cast<float>(i - first), IFmtWriteI(pf.SHOTS[i - 1].SHOTNO, 7), 7);
    advance(title, YPOS, IPAGE, np);
}

// Prints the shots in blocks of five columns. Within a block, the rows walk upward through the
// merged shot and geophone positions: SERCH0 fills the cells of a station and SERCHN finds the
// station after it.
void DATOUT(const PICKFILE& pf, const LAYERMODEL& model, int& IPAGE, float& YPOS) {
    const int nshots = std::min<int>(pf.NSHOTS, static_cast<int>(pf.SHOTS.size()));
    if (nshots < 1) return;
    const std::string& title = pf.PFNAME;
    const bool metres = IFNDPT(pf.UNITS, 4, "m", 1) > 0;
    // SERCH0 reads positions and times with one count, so the count is limited by both arrays.
    auto ngeo = [](const SHOTTIMES& s) {
        return std::clamp(s.NGEO, 0,
                          std::min({tv::shot_capacity(s), static_cast<int>(s.OFFSETS.size()),
                                    static_cast<int>(s.TRTIMES.size())}));
    };
    // One row per geophone position at the line's own spacing.
    const tv::reports::StationScale scale = tv::reports::station_scale(pf);
    bool newpage = false;
    int first = 1, last = std::min(5, nshots);
    std::string cell;
    while (first <= nshots) {
        // The seed lies far above the 1.0e10 limit of the row loop, so a block in which no
        // position is found prints no rows.
        float station = 1.0e30f, top = -1.0e30f;
        for (int k = first; k <= last; ++k) {
            const SHOTTIMES& s = pf.SHOTS[k - 1];
            FINDNX(&s.SHOTX, 1, station, top);
            FINDNX(s.OFFSETS.data(), ngeo(s), station, top);
        }
        DAHEAD(pf, first, last, IPAGE, YPOS);
        // The flag may still be set from the last row of the block before, though the heading has
        // just been drawn. This advance passes it to PAGECHECK again before the row loop tests it.
        if (newpage) advance(title, YPOS, IPAGE, newpage);
        while (station < 1.0e10f) {
            if (newpage) DAHEAD(pf, first, last, IPAGE, YPOS);
            const std::string shown = tv::reports::station_text(station, scale);
            centred(YPOS, 0.5f, shown, static_cast<int>(shown.size()));
            bool elevation_drawn = false;
            for (int k = first; k <= last; ++k) {
                const SHOTTIMES& s = pf.SHOTS[k - 1];
                bool found = false;
                int index = 0;
                SERCH0(s.OFFSETS.data(), s.TRTIMES.data(), ngeo(s), s.SHOTX, station, scale.tolerance, cell, found,
                       index);
                if (!found) continue;
                centred(YPOS, 2.8f + static_cast<float>(k - first), cell, 8);
                // The elevation belongs to the station, not to a shot, so the first shot with an
                // entry draws it and the others skip it.
                if (!elevation_drawn) {
                    const float z = tv::reports::surface_elevation(model, station);
                    centred(YPOS, 1.55f, metres ? f82(z) : f81(z), 8);
                    elevation_drawn = true;
                }
            }
            advance(title, YPOS, IPAGE, newpage);
            // If no shot has a position further on, next keeps this value and the row loop ends.
            float next = 1.0e30f;
            for (int k = first; k <= last; ++k) {
                const SHOTTIMES& s = pf.SHOTS[k - 1];
                SERCHN(s.OFFSETS.data(), ngeo(s), s.SHOTX, station, scale.tolerance, next);
            }
            station = next;
        }
        // Twelve shots give the blocks 1 to 5, 6 to 10 and 11 to 12; first then becomes 16 and the
        // loop ends.
        first += 5;
        last = std::min(last + 5, nshots);
    }
}

// ---------------------------------------------------------------- time/intercept results

void TIHEAD(std::string_view title, const TDRESULTS& td, bool timedepths, int& IPAGE, float& YPOS) {
    bool np = false;
    advance(title, YPOS, IPAGE, np);
    centred(YPOS, 4.5f, timedepths ? "VELOCITY AND TIME-DEPTHS FROM TIME/INTERCEPT ANALYSIS"
                                   : "VELOCITY AND DEPTHS FROM TIME/INTERCEPT ANALYSIS");
    advance(title, YPOS, IPAGE, np);
    draw_column_heading(title, std::max(td.NLTD, 0), timedepths, IPAGE, YPOS);
    advance(title, YPOS, IPAGE, np);
}

// Merges the layers' separate position lists into rows. Each layer has its own cursor into its
// column, and a row takes at most one entry per layer, those within 1.0 of the row's station.
// Positions are expected to ascend within a column. Averages over the values taken close the
// table.
void TIOUT(std::string_view title, const TDRESULTS& td, bool timedepths, int& IPAGE, float& YPOS) {
    int nl = std::max(td.NLTD, 0);
    int m = std::max(td.MAXFLAT, 0);
    // Only what every array holds.
    for (const Array2<float>* a : {&td.POSFLAT, &td.VELFLAT, &td.TDEPTH, &td.DEPTH}) {
        m = std::min(m, a->rows());
        // Column k serves layer k, and the depth of refractor k - 1 also stands in column k, hence
        // nl + 1 columns everywhere. If an array is narrower, no rows are read and only the
        // average line is drawn.
        if (a->cols() < nl + 1) m = 0;
    }
    const Array2<float>& dvalues = timedepths ? td.TDEPTH : td.DEPTH;
    const int nc = nl + 1;
    std::vector<int> j(static_cast<std::size_t>(nc), 1), nv(static_cast<std::size_t>(nc), 0),
        nd(static_cast<std::size_t>(nc), 0);
    // sv adds up reciprocals of velocities, sd adds up plain depths.
    std::vector<float> sv(static_cast<std::size_t>(nc), 0.0f), sd(static_cast<std::size_t>(nc), 0.0f);
    float x = 1.0e20f, top = -1.0e20f;
    // Taking the address of row 1 needs at least one row.
    if (m > 0)
        for (int k = 1; k <= nc; ++k) FINDNX(&td.POSFLAT(1, k), m, x, top);
    bool first = true, newpage = false;
    while (x < 1.0e10f) {
        if (first || newpage) TIHEAD(title, td, timedepths, IPAGE, YPOS);
        first = false;
        ValueRow row;
        row.station = f81(x);
        row.velocities.assign(static_cast<std::size_t>(nc), "");
        row.depths.assign(static_cast<std::size_t>(nl), "");
        float xn = 1.0e20f;
        bool had = false;
        for (int k = 1; k <= nc; ++k) {
            int& jk = j[static_cast<std::size_t>(k - 1)];
            if (jk > m) continue;
            const float p = td.POSFLAT(jk, k);
            // With lists 10, 20 and 10.6, 30, the first row is station 10 and takes 10 and 10.6;
            // 20 and 30 wait, and 20 becomes the next station.
            if (p > x + 1.0f) {
                xn = std::min(xn, p);
                continue;
            }
            const float v = td.VELFLAT(jk, k);
            row.velocities[static_cast<std::size_t>(k - 1)] = f81(v);
            sv[static_cast<std::size_t>(k - 1)] += 1.0f / v;
            nv[static_cast<std::size_t>(k - 1)] += 1;
            if (k >= 2) {
                const float d = dvalues(jk, k);
                // Values from 1.0e10 up count as no depth: the column stays empty and the average
                // leaves them out.
                if (d < 1.0e10f) {
                    row.depths[static_cast<std::size_t>(k - 2)] = f81(d);
                    sd[static_cast<std::size_t>(k - 1)] += d;
                    nd[static_cast<std::size_t>(k - 1)] += 1;
                }
            }
            ++jk;
            had = true;
            // The layer's following entry also competes for the next station; without this the
            // walk could jump past it.
            if (jk <= m) xn = std::min(xn, td.POSFLAT(jk, k));
        }
        x = xn;
        if (had) {
            bool np = false;
            draw_value_row(title, row, IPAGE, YPOS, np, false);
            advance(title, YPOS, IPAGE, newpage);
            // A break inside the row's continuation lines calls for a new heading just as one
            // after the row does. It is or-ed in after the advance, which is given newpage to
            // write.
            newpage = newpage || np;
        }
    }
    bool np = false;
    advance(title, YPOS, IPAGE, np);
    ValueRow avg;
    avg.station = "AVERAGE";
    avg.velocities.assign(static_cast<std::size_t>(nc), "");
    avg.depths.assign(static_cast<std::size_t>(nl), "");
    for (int k = 1; k <= nc; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        // The mean velocity is harmonic: 1000 and 3000 average to 1500, not 2000. Layers without
        // any value stay empty, which also avoids dividing by zero.
        if (nv[i] > 0) avg.velocities[i] = f81(1.0f / (sv[i] / static_cast<float>(nv[i])));
        if (k >= 2 && nd[i] > 0) avg.depths[i - 1] = f81(sd[i] / static_cast<float>(nd[i]));
    }
    // "AVERAGE" is drawn with its own length, the values with their eight characters.
    centred(YPOS, 0.5f, avg.station);
    // Clearing the station keeps the row drawer from drawing the word a second time. The word had
    // to come first, since that call can move YPOS down.
    avg.station.clear();
    draw_value_row(title, avg, IPAGE, YPOS, np, false);
    advance(title, YPOS, IPAGE, np);
}

// ---------------------------------------------------------------- GRM section

void GRMHEAD(std::string_view title, const DDSECTION& dd, bool timedepths, int& IPAGE, float& YPOS) {
    bool np = false;
    advance(title, YPOS, IPAGE, np);
    centred(YPOS, 4.75f, timedepths ? "GRM TIME-DEPTH SECTION VELOCITY ANALYSIS" : "GRM DEPTH SECTION VELOCITY ANALYSIS");
    advance(title, YPOS, IPAGE, np);
    draw_column_heading(title, std::max(dd.NR, 0), timedepths, IPAGE, YPOS);
    advance(title, YPOS, IPAGE, np);
}

// Prints one row per section position, with no merging, since all layers share DDPOS. Here depth
// column k belongs to refractor k, unlike the tables of TIOUT.
void GRMOUT(std::string_view title, const DDSECTION& dd, bool timedepths, int& IPAGE, float& YPOS) {
    const int nl = std::max(dd.NR, 0);
    int np_ = std::min<int>(dd.NP, static_cast<int>(dd.DDPOS.size()));
    const Array2<float>& dvalues = timedepths ? dd.DDTD : dd.DDDPTH;
    np_ = std::min(np_, dd.DDVEL.rows());
    if (dd.DDVEL.cols() < nl + 1) np_ = 0;
    // Without refractors the depth array is not read, so its size must not cut the number of rows.
    if (nl > 0) {
        np_ = std::min(np_, dvalues.rows());
        if (dvalues.cols() < nl) np_ = 0;
    }
    // An empty or ill-fitting section leaves the page untouched, without even a heading.
    if (np_ <= 0) return;
    bool newpage = false;
    for (int i = 1; i <= np_; ++i) {
        if (i == 1 || newpage) GRMHEAD(title, dd, timedepths, IPAGE, YPOS);
        ValueRow row;
        row.station = f81(dd.DDPOS[i - 1]);
        for (int k = 1; k <= nl + 1; ++k) row.velocities.push_back(f81(dd.DDVEL(i, k)));
        for (int k = 1; k <= nl; ++k) row.depths.push_back(f81(dvalues(i, k)));
        bool np = false;
        draw_value_row(title, row, IPAGE, YPOS, np, false);
        advance(title, YPOS, IPAGE, newpage);
        newpage = newpage || np;
    }
}
