// Shot header editing: the walk, the two single-shot editors and the reads
// behind them.

#include "shotwindow/shot_headers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "formats/format_detect.h"
#include "formats/import.h"
#include "formats/spread_transfer.h"
#include "library/display_flags.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "library/shot_file_paths.h"
#include "library/missing.h"
#include "library/numeric.h"
#include "shotwindow/pick_params.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/shot_window_events.h"
#include "storage/project_file.h"
#include "storage/trace_file.h"

namespace {

std::string trimmed(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string{} : s.substr(0, end + 1);
}

float ground_at(const LAYERMODEL& model, float x) {
    if (model.NTOPO < 1 || static_cast<int>(model.XTOPO.size()) < model.NTOPO ||
        static_cast<int>(model.ZTOPO.size()) < model.NTOPO)
        return 0.0f;
    return TERPOL(model.XTOPO.data(), model.ZTOPO.data(), model.NTOPO, x);
}

// Reads one shot's file into a fresh record and hands it to sr only after
// a good read, so a failed or partial read leaves sr as it was. The
// program's own binary trace file is read as the shot window reads it (its
// stored axes and display parameters are not wanted here).
int read_shot(const SHOTTIMES& shot, const std::string& name, SHOTREC& sr) {
    SHOTREC fresh;
    int record = shot.IRECORD;
    int status = -1;
    if (shot.IFILEKIND == tv::TraceFileKind::sdv) {
        AXISREC axes;
        TRPARMS parms;
        std::string file = name;
        BIOSNDRV(fresh, axes, parms, "RELOAD", file, status);
    } else {
        IMPORT(fresh, name, record, status, false, record > 0, shot.IMPCHOICE == 6);
    }
    if (status != 0) return status == 1 ? 1 : -1;
    std::swap(sr, fresh);
    return 0;
}

// Sends what the editor changed in the record into shot s and, when
// something went, marks the project as changed; a shot whose arrays cannot
// be grown is reported and left as it was.
int send_record(PICKFILE& pf, const SHOTREC& sr, tv::ShownRecord& shown, int s) {
    switch (tv::send_record_changes(sr, shown, pf.SHOTS[static_cast<std::size_t>(s - 1)])) {
    case tv::RecordSend::failed:
        WINMSG(tv::kSrttAllocFailed);
        return -1;
    case tv::RecordSend::sent:
        pf.LSAVED = false;
        tv::shot_mark_project_changed();
        return 0;
    case tv::RecordSend::nothing:
        return 0;
    }
    return 0;
}

// The pick sample of travel time t: (t - delay) / dt rounded, halves away
// from zero; none (0) for a missing time or an interval that is not positive.
int pick_at(float t, float delay, float dt) {
    if (isMissingLib(t) || !(dt > 0.0f)) return 0;
    const double v = (static_cast<double>(t) - static_cast<double>(delay)) / static_cast<double>(dt);
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::lround(v));
}

void remind_about_model(const PICKFILE& pf) {
    if (pf.LASSIGNED) WINMSG(tv::kReconsiderModel);
}

// The traces' sources in one coordinate, `was` the record's shot and `now`
// the spread's: when the two differ, each of the first n sources that lies
// at the record's shot, or every one when they are all one source, goes to
// `now`.
void follow_moved_shot(std::vector<float>& sources, float was, float now, int n) {
    const auto m = static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sources.size())));
    if (m == 0 || LNLYEQ(was, now)) return;
    const bool one = std::all_of(sources.begin(), sources.begin() + static_cast<std::ptrdiff_t>(m),
                                 [&](float x) { return LNLYEQ(x, sources[0]); });
    for (std::size_t j = 0; j < m; ++j)
        if (one || LNLYEQ(sources[j], was)) sources[j] = now;
}

// Trace i's offset (0-based) as the distance of its position from its own
// source.
void offset_from_source(SHOTREC& sr, std::size_t i) {
    if (i < std::min({sr.GOFF.size(), sr.GEOLOC.size(), sr.GEOLOCY.size(), sr.SHOTLOCX.size(), sr.SHOTLOCY.size()}))
        sr.GOFF[i] = std::hypot(sr.GEOLOC[i] - sr.SHOTLOCX[i], sr.GEOLOCY[i] - sr.SHOTLOCY[i]);
}

bool shot_exists(const PICKFILE& pf, int s) {
    return s >= 1 && s <= pf.NSHOTS && s <= static_cast<int>(pf.SHOTS.size());
}

}  // namespace

namespace tv {

int header_position(int s, int n) {
    if (s >= n) return 1;
    if (s > 1) return 0;
    return -1;
}

void lay_spread_over_record(const PICKFILE& pf, int s, const LAYERMODEL& model, SHOTREC& sr, LayOver how,
                            ShownRecord* shown) {
    const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s - 1)];
    // What the file holds, by the reader: the values the spread's are told
    // apart from when the record is saved into its file.
    RecordValues file;
    if (shown != nullptr) {
        forget_shown(*shown);
        if (!record_values_of(sr, static_cast<std::size_t>(std::max(sr.LARRAYS ? sr.NTRACE : 0, 0)), file))
            file = RecordValues{};
    }
    // A shot the spread has moved moves the traces' own sources with it,
    // which the trace exports write: every trace's when the traces share one
    // source, else those at the record's shot.
    // Create Spread gives every shot the offline position 0 (the spread is a
    // line): a spread's 0 is no position of its own, and the record keeps
    // the one its file gave (the traces' source y, which the trace files
    // write back).
    const float shot_y = shot.SHOTY != 0.0f ? shot.SHOTY : sr.SHOTY;
    const bool moved = !LNLYEQ(sr.SHOTX, shot.SHOTX) || !LNLYEQ(sr.SHOTY, shot_y);
    follow_moved_shot(sr.SHOTLOCX, sr.SHOTX, shot.SHOTX, sr.NTRACE);
    follow_moved_shot(sr.SHOTLOCY, sr.SHOTY, shot_y, sr.NTRACE);
    sr.SHOTX = shot.SHOTX;
    sr.SHOTY = shot_y;
    sr.SHOTDEPTH = shot.SHOTDEPTH;
    sr.UPHOLE = shot.UPHOLE;
    if (!isMissingGE(shot.DELAY)) sr.DELAY = shot.DELAY;
    sr.SHOTELEV = ground_at(model, sr.SHOTX);
    // The record's positions are the spread's now, in the spread's unit.
    tv::set_record_length_unit(sr, tv::units_are_feet(pf.UNITS));
    std::vector<int> entry_of_trace;
    if (sr.LARRAYS) {
        const int ntr = std::min({sr.NTRACE, static_cast<int>(sr.GEOLOC.size()),
                                  static_cast<int>(sr.IBPICK.size())});
        if (how.window)
            for (int j = 1; j <= ntr; ++j) sr.IBPICK[static_cast<std::size_t>(j - 1)] = 0;
        // The geophone arrays hold NGEO entries when the shot has its arrays.
        int ngeo = shot.NGEO;
        for (const auto* a : {&shot.OFFSETS, &shot.GEOLOC, &shot.GEOLOCY})
            ngeo = std::min(ngeo, static_cast<int>(a->size()));
        ngeo = std::min(ngeo, static_cast<int>(shot.TRTIMES.size()));
        const bool mapped = !shot.MapLoc.empty() && shot.MapLoc[0] >= 1;
        if (mapped) ngeo = std::min(ngeo, static_cast<int>(shot.MapLoc.size()));
        try {
            if (shown != nullptr) entry_of_trace.assign(static_cast<std::size_t>(std::max(ntr, 0)), 0);
        } catch (const std::bad_alloc&) {
            shown = nullptr;
        }
        const float reach = 0.1f * pf.GEOSPACE;
        for (int g = 1; g <= ngeo; ++g) {
            const auto gk = static_cast<std::size_t>(g - 1);
            int i = 0;
            if (mapped) {
                i = shot.MapLoc[gk];
                if (i < 1 || i > ntr) continue;
            } else {
                for (int j = 1; j <= ntr; ++j)
                    if (std::fabs(sr.GEOLOC[static_cast<std::size_t>(j - 1)] - shot.OFFSETS[gk]) <= reach) {
                        i = j;
                        break;
                    }
                if (i == 0) continue;
            }
            const auto ik = static_cast<std::size_t>(i - 1);
            sr.IBPICK[ik] = pick_at(shot.TRTIMES[gk], sr.DELAY, sr.DT);
            const float x = how.recorded_unmapped && !mapped ? shot.GEOLOC[gk] : shot.OFFSETS[gk];
            const bool geophone_moved = x != sr.GEOLOC[ik] || shot.GEOLOCY[gk] != sr.GEOLOCY[ik];
            sr.GEOLOC[ik] = x;
            sr.GEOLOCY[ik] = shot.GEOLOCY[gk];
            // A geophone the spread has moved (within the reach, or by the
            // map) takes its offset from its new place.
            if (geophone_moved) offset_from_source(sr, ik);
            // The window gives the traces it matched their ground.
            if (how.window) sr.GEOELE[ik] = ground_at(model, sr.GEOLOC[ik]);
            if (shown != nullptr) entry_of_trace[ik] = g;
        }
        if (!how.window)
            for (int j = 1; j <= ntr; ++j) {
                const auto jk = static_cast<std::size_t>(j - 1);
                sr.GEOELE[jk] = ground_at(model, sr.GEOLOC[jk]);
            }
        // The traces' offsets, which the SEG-Y export writes, are the
        // distances from the moved sources.
        if (moved)
            for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(0, sr.NTRACE)); ++i)
                offset_from_source(sr, i);
        sr.LPICKS = true;
    } else if (how.window) {
        sr.LPICKS = true;
    }
    if (shown != nullptr) {
        if (remember_shown(*shown, sr, entry_of_trace, shot.NGEO) != 0)
            forget_shown(*shown);
        else if (file.x.size() == shown->x.size())
            shown->file = std::move(file);
    }
}

}  // namespace tv

void HEADERSR(PICKFILE& pf, SHOTREC& sr, LAYERMODEL& model, int& s, AXISREC& /*axes*/,
              TRPARMS& /*tp*/, bool /*rescale*/, bool /*reduced*/, int& status) {
    status = -1;
    for (;;) {
        if (!shot_exists(pf, s)) return;
        SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s - 1)];
        const std::string stored = trimmed(shot.SRFILE);
        const std::string folder = tv::last_project_folder();
        const std::string found = tv::find_shot_file(stored, folder);
        if (found.empty()) {
            WINMSG(tv::missing_shot_file_text(stored, folder));
            return;
        }
        // A found path the shot's field cannot hold is used, not stored.
        const std::string kept = tv::shot_name_found(stored, found, folder);
        if (kept != stored && kept.size() <= tv::kSrFileChars) shot.SRFILE = kept;
        if (read_shot(shot, found, sr) != 0) return;
        sr.LPICKSAVED = true;
        tv::ShownRecord shown;
        tv::lay_spread_over_record(pf, s, model, sr, {}, &shown);

        int navigation = 1;
        int answer = -1;
        tv::shot_header_dialog(sr, true, navigation, tv::header_position(s, pf.NSHOTS), answer);
        if (answer != 0) return;
        if (send_record(pf, sr, shown, s) != 0) return;
        if (navigation == 1) {
            if (s < pf.NSHOTS) ++s;
        } else if (navigation == -1) {
            if (s > 1) --s;
        } else {
            status = 0;
            return;
        }
    }
}

void OPENSR(PICKFILE& pf, SHOTREC& sr, LAYERMODEL& model, int h, int& status, tv::ShownRecord* shown) {
    status = -1;
    if (!shot_exists(pf, h)) return;
    const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(h - 1)];
    status = read_shot(shot, trimmed(shot.SRFILE), sr);
    if (status != 0) return;
    // The shot's recorded positions by trace, through its map when it has one.
    const int ntr = std::min(sr.NTRACE, static_cast<int>(sr.GEOLOC.size()));
    const int ngeo = std::min({shot.NGEO, static_cast<int>(shot.GEOLOC.size()),
                               static_cast<int>(shot.GEOLOCY.size())});
    const bool mapped = !shot.MapLoc.empty() && shot.MapLoc[0] >= 1;
    if (mapped) {
        for (int g = 1; g <= std::min(ngeo, static_cast<int>(shot.MapLoc.size())); ++g) {
            const int i = shot.MapLoc[static_cast<std::size_t>(g - 1)];
            if (i < 1 || i > ntr) continue;
            sr.GEOLOC[static_cast<std::size_t>(i - 1)] = shot.GEOLOC[static_cast<std::size_t>(g - 1)];
            sr.GEOLOCY[static_cast<std::size_t>(i - 1)] = shot.GEOLOCY[static_cast<std::size_t>(g - 1)];
        }
    } else {
        for (int i = 1; i <= std::min(ntr, ngeo); ++i) {
            sr.GEOLOC[static_cast<std::size_t>(i - 1)] = shot.GEOLOC[static_cast<std::size_t>(i - 1)];
            sr.GEOLOCY[static_cast<std::size_t>(i - 1)] = shot.GEOLOCY[static_cast<std::size_t>(i - 1)];
        }
    }
    tv::lay_spread_over_record(pf, h, model, sr, {.window = false, .recorded_unmapped = true}, shown);
}

namespace tv {

void shot_headers_command(ShotWindowRecords r) {
    // The window's own picks go into its own shot before anything is read.
    if (window_open(child_windows.IWINSHOT) && shot_window.has_traces(r.record) &&
        send_shot_picks(r) < 0)
        return;
    int s = 1;
    if (!shot_exists(r.picks, 1) || trimmed(r.picks.SHOTS[0].SRFILE).empty()) {
        WINMSG(kNoTraceFile);
        return;
    }
    SHOTREC own;
    int status = -1;
    HEADERSR(r.picks, own, r.model, s, r.axes, r.parms, true, false, status);
    if (status != 0) return;
    // The walk's OK has sent the shot shown last.
    if (!window_open(child_windows.IWINSHOT)) r.shot = s;
    shot_redraw_main_window();
    remind_about_model(r.picks);
}

void shot_header_command(ShotWindowRecords r) {
    if (!shot_window.has_traces(r.record)) return;
    int navigation = 0;
    int status = -1;
    shot_header_dialog(r.record, false, navigation, header_position(r.shot, r.picks.NSHOTS), status);
    redraw_shot(r);
    remind_about_model(r.picks);
}

void point_shot_header_command(ShotWindowRecords r, int h) {
    SHOTREC own;
    ShownRecord shown;
    int status = -1;
    OPENSR(r.picks, own, r.model, h, status, &shown);
    if (status != 0) return;
    int navigation = 0;
    shot_header_dialog(own, false, navigation, header_position(h, r.picks.NSHOTS), status);
    if (status != 0) return;
    if (send_record(r.picks, own, shown, h) != 0) return;
    shot_redraw_main_window();
    remind_about_model(r.picks);
}

}  // namespace tv
