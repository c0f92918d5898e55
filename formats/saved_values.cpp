// What Save Traces writes into a record's own trace file of its values
// besides the samples and the picks.

#include "formats/saved_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "formats/seg2_internal.h"
#include "formats/segy_fields.h"

namespace tv {

namespace {

namespace segy_field = tv::segy::trace_field;
using tv::segy::scaled_value;

// Equal as stored: the same bits.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(int a, int b) { return a == b; }
bool same(const std::string& a, const std::string& b) { return a == b; }
// The record's value is the project's when it differs from the file's.
template <class T>
bool differs(const T& rec, const T& was, const T&) {
    // Floats compare by their bits here, so 0 and -0 differ while a NaN equals an identical NaN.
    // The unused third argument is the base value, which the test for units needs instead of
    // `was`.
    return !same(rec, was);
}

// The traces the plan covers: those the record's arrays hold.
std::size_t planned_traces(const SHOTREC& sr) {
    // Without arrays or with a count below 1 the plan covers no traces. Taking the smallest size
    // keeps an index below the result valid in each of the columns listed.
    const std::size_t n = sr.LARRAYS && sr.NTRACE > 0 ? static_cast<std::size_t>(sr.NTRACE) : 0;
    return std::min({n, sr.GEOLOC.size(), sr.GEOLOCY.size(), sr.GEOELE.size(), sr.SHOTLOCX.size(),
                     sr.SHOTLOCY.size(), sr.GOFF.size()});
}

// The trace fields of a record, of a snapshot and of a set of values, by
// their place in SavedField.
std::vector<float>& column(SHOTREC& sr, int f) {
    // The order x, y, elevation, source x, source y must be the same here, in the RecordValues
    // version and in shown_column, because plan_trace pairs the three by f alone.
    switch (f) {
        case 0: return sr.GEOLOC;
        case 1: return sr.GEOLOCY;
        case 2: return sr.GEOELE;
        case 3: return sr.SHOTLOCX;
        default: return sr.SHOTLOCY;
    }
}
// The cast only lets both versions share one switch; the result is const again, so nothing is
// written through it.
const std::vector<float>& column(const SHOTREC& sr, int f) { return column(const_cast<SHOTREC&>(sr), f); }
std::vector<float>& column(RecordValues& v, int f) {
    switch (f) {
        case 0: return v.x;
        case 1: return v.y;
        case 2: return v.z;
        case 3: return v.sx;
        default: return v.sy;
    }
}
const std::vector<float>& column(const RecordValues& v, int f) { return column(const_cast<RecordValues&>(v), f); }
const std::vector<float>& shown_column(const ShownRecord& s, int f) {
    switch (f) {
        case 0: return s.x;
        case 1: return s.y;
        case 2: return s.z;
        case 3: return s.sx;
        default: return s.sy;
    }
}

// The shot's real fields, in the order of SavedField from shot_x on.
constexpr float SHOTREC::*kRecordReals[] = {&SHOTREC::SHOTX,     &SHOTREC::SHOTY,  &SHOTREC::SHOTELEV,
                                            &SHOTREC::SHOTDEPTH, &SHOTREC::UPHOLE, &SHOTREC::DELAY};
// Entry f of the three lists must name the same field, since values are copied and compared across
// them by index. A new real field goes into all three, at the same place, and into kShotReals.
constexpr float RecordValues::*kValueReals[] = {&RecordValues::SHOTX,     &RecordValues::SHOTY,
                                                &RecordValues::SHOTELEV,  &RecordValues::SHOTDEPTH,
                                                &RecordValues::UPHOLE,    &RecordValues::DELAY};
constexpr float ShownRecord::*kShownReals[] = {&ShownRecord::SHOTX,     &ShownRecord::SHOTY,  &ShownRecord::SHOTELEV,
                                               &ShownRecord::SHOTDEPTH, &ShownRecord::UPHOLE, &ShownRecord::DELAY};
constexpr int kShotReals = 6;
// The trace fields an offset follows.
constexpr std::uint8_t kPositionBits = field_bit(SavedField::receiver_x) | field_bit(SavedField::receiver_y) |
                                       field_bit(SavedField::source_x) | field_bit(SavedField::source_y);
// Counted from the first shot field, as f is in plan_shot: the reals take 0 to 5.
constexpr int kShotNumber = 6, kUnit = 7;  // the shot fields after the reals

// A unit text differs from another as the files say units: both known and
// not the same.
bool other_unit(const std::string& a, const std::string& b) {
    // A text that names no known unit makes the answer false, so an unknown unit does not count as
    // a difference.
    const RecordLengthUnit ua = length_unit_of(a), ub = length_unit_of(b);
    return ua != RecordLengthUnit::unknown && ub != RecordLengthUnit::unknown && ua != ub;
}

// Whether the record's own file has a place for the shot field f: a SEG-2
// file says no source depth and no uphole time (its reader gives 0 for
// both, its writer writes neither), so the project's cannot go into it.
bool file_holds(const SHOTREC& sr, SavedField f) {
    return sr.SEG2FILE == nullptr || (f != SavedField::shot_depth && f != SavedField::uphole);
}

// Takes the values from the record as it was read. SEG2TRACE gives the 1-based file trace of
// record trace k: an entry of 3 reads index 2. One trace without a valid file trace makes the
// whole call fail, and out is then untouched because v is moved into it last.
bool kept_seg2_values(const SHOTREC& sr, std::size_t n, RecordValues& out) {
    const SHOTREC& a = sr.SEG2FILE->as_read;
    if (sr.SEG2TRACE.size() < n) return false;
    RecordValues v;
    for (std::vector<float>* c : {&v.x, &v.y, &v.z, &v.sx, &v.sy, &v.offset}) c->resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const int t = sr.SEG2TRACE[k];
        if (t < 1) return false;
        const auto i = static_cast<std::size_t>(t - 1);
        // A negative trace count is raised to 0 first; converted to unsigned as it is, it would
        // become huge and let any index pass.
        if (i >= static_cast<std::size_t>(std::max(a.NTRACE, 0))) return false;
        v.x[k] = seg2::value_as_read(a.GEOLOC, i);
        v.y[k] = seg2::value_as_read(a.GEOLOCY, i);
        v.z[k] = seg2::value_as_read(a.GEOELE, i);
        v.sx[k] = seg2::value_as_read(a.SHOTLOCX, i);
        v.sy[k] = seg2::value_as_read(a.SHOTLOCY, i);
        v.offset[k] = seg2::value_as_read(a.GOFF, i);
    }
    for (int f = 0; f < kShotReals; ++f) v.*kValueReals[f] = a.*kRecordReals[f];
    v.ISHOT = a.ISHOT;
    v.UNITS = a.UNITS;
    out = std::move(v);
    return true;
}

// Here trace k's kept header stands at index k, so no trace map is needed. As with SEG-2, out
// changes only on success.
bool kept_segy_values(const SHOTREC& sr, std::size_t n, RecordValues& out) {
    if (sr.SEGYTRHEAD.size() < n) return false;
    RecordValues v;
    for (std::vector<float>* c : {&v.x, &v.y, &v.z, &v.sx, &v.sy, &v.offset}) c->resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t* t = sr.SEGYTRHEAD[k].data();
        v.offset[k] = scaled_value(t, segy_field::source_receiver_distance);
        v.z[k] = scaled_value(t, segy_field::receiver_group_elevation);
        v.sx[k] = scaled_value(t, segy_field::source_x);
        v.sy[k] = scaled_value(t, segy_field::source_y);
        v.x[k] = scaled_value(t, segy_field::group_x);
        v.y[k] = scaled_value(t, segy_field::group_y);
    }
    // The shot position the writer does not write of a kept header: as
    // the record holds it.
    v.SHOTX = sr.SHOTX;
    v.SHOTY = sr.SHOTY;
    // These four come from the SEGY members, so a changed SHOTELEV, SHOTDEPTH, UPHOLE or DELAY
    // shows up as a difference. SHOTX, SHOTY and ISHOT are taken from the record itself and so
    // cannot differ from the kept value.
    v.SHOTELEV = sr.SEGYSHOTELEV;
    v.SHOTDEPTH = sr.SEGYSHOTDEPTH;
    v.UPHOLE = sr.SEGYUPHOLE;
    v.DELAY = sr.SEGYDELAY;
    v.ISHOT = sr.ISHOT;
    const int system = tv::segy::get(sr.SEGYBIN.data(), tv::segy::binary_field::measurement_system);
    // System 1 is metres and 2 is feet; any other code gives an empty text.
    v.UNITS = system == 1 ? "m" : system == 2 ? "ft" : "";
    out = std::move(v);
    return true;
}

}  // namespace

// A SEG-2 source is asked before SEG-Y headers. False means that neither exists, that the kept
// data does not cover the traces, or that memory ran out; the plan then has only the shown values
// to go by.
bool kept_file_values(const SHOTREC& sr, RecordValues& out) {
    const std::size_t n = planned_traces(sr);
    try {
        if (sr.SEG2FILE != nullptr) return kept_seg2_values(sr, n, out);
        if (sr.LSEGYHDR) return kept_segy_values(sr, n, out);
    } catch (const std::bad_alloc&) {
    }
    return false;
}

// Decides for each value whether the user, the project or the file is its source, and keeps the
// file's value in base_. The order of use is asks(), apply(), the write, note_written() and
// restore(): apply() puts the file's values into the record where they are to stay, note_written()
// reads the record in that state, and restore() brings back what the record held.
SavePlan::SavePlan(const SHOTREC& sr, const ShownRecord& shown) {
    n_ = planned_traces(sr);
    RecordValues kept;
    const bool has_kept = kept_file_values(sr, kept);
    // True when the snapshot belongs to this record and its sizes fit; otherwise no shown value is
    // looked at.
    known_ = describes(shown, sr, n_);
    // With neither kept nor shown values there is nothing to compare with. An inactive plan leaves
    // the record alone, and apply() still reports success. Room is made before planning because
    // plan_trace writes by index.
    active_ = (has_kept || known_) && make_room();
    if (!active_) return;
    for (std::size_t k = 0; k < n_; ++k) plan_trace(k, sr, shown, has_kept ? &kept : nullptr);
    plan_shot(sr, shown, has_kept ? &kept : nullptr);
}

// Compares the record by address, then the sizes. origin has one entry per trace of the record
// now, while the other columns have one per trace as shown, so the two lengths may differ.
bool SavePlan::describes(const ShownRecord& shown, const SHOTREC& sr, std::size_t n) {
    const RecordValues& file = shown.file;
    return shown.record == &sr && !file.x.empty() && file.x.size() == shown.x.size() && shown.origin.size() == n &&
           shown.sx.size() == shown.x.size() && shown.edited.size() == shown.x.size() &&
           shown.written.size() == shown.x.size() && file.offset.size() == file.x.size();
}

bool SavePlan::make_room() {
    try {
        // -1 stands for a trace with no counterpart in the snapshot.
        origin_.assign(n_, -1);
        trace_from_.assign(n_, {});
        for (std::vector<float>* c : {&base_.x, &base_.y, &base_.z, &base_.sx, &base_.sy, &base_.offset})
            c->resize(n_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Finds where one value comes from and sets base to what the file holds. With a snapshot, a file
// value of 3 shown as 5 gives project while the record still says 5, and user once it says 7; a
// file value of 5 shown as 5 and left alone gives file. A null `shown` means no snapshot, and a
// null `kept` no kept file values.
template <class T, class Other>
SavePlan::From SavePlan::value_from(const T& rec, const T* shown, const T* was, bool written, bool edited,
                                    const T* kept, Other other, T& base) {
    if (shown != nullptr) {
        // After an earlier save wrote this value, the snapshot's file value is newer than the kept
        // one and takes precedence.
        base = written || kept == nullptr ? *was : *kept;
        // Tested before the project's claim, so a changed value is the user's even if it equals
        // the file's. The edited flag also catches a value that was changed and set back to what
        // was shown.
        if (!same(rec, *shown) || edited) return From::user;
        return other(rec, *was, base) ? From::project : From::file;
    }
    // Without a snapshot a user's change cannot be told from a project value, so any difference
    // from the kept value counts as the project's. With no kept value either, the record serves as
    // its own base and the answer is file.
    base = kept != nullptr ? *kept : rec;
    return kept != nullptr && other(rec, base, base) ? From::project : From::file;
}

void SavePlan::plan_trace(std::size_t k, const SHOTREC& sr, const ShownRecord& shown, const RecordValues* kept) {
    const RecordValues& file = shown.file;
    int o = -1;
    // origin is 1-based. An unknown snapshot or a number outside it leaves o at -1, and the trace
    // is then judged by the kept values alone.
    if (known_ && shown.origin[k] >= 1 && static_cast<std::size_t>(shown.origin[k]) <= file.x.size())
        o = shown.origin[k] - 1;
    origin_[k] = o;
    // Wraps to a huge index when o is -1, so it may be used only behind a test of o.
    const auto ok = static_cast<std::size_t>(o);
    for (int f = 0; f < kTraceFields; ++f) {
        const std::uint8_t bit = field_bit(static_cast<SavedField>(f));
        const float* shown_value = o >= 0 ? &shown_column(shown, f)[ok] : nullptr;
        const float* was = o >= 0 ? &column(file, f)[ok] : nullptr;
        const bool written = o >= 0 && (shown.written[ok] & bit) != 0;
        const bool edited = o >= 0 && (shown.edited[ok] & bit) != 0;
        From& from = trace_from_[k][static_cast<std::size_t>(f)];
        from = value_from(column(sr, f)[k], shown_value, was, written, edited,
                          kept != nullptr ? &column(*kept, f)[k] : nullptr, differs<float>, column(base_, f)[k]);
        // Counts traces by field; one count above 0 is enough for asks().
        if (from == From::project) ++project_[static_cast<std::size_t>(f)];
    }
    // The offset has no source of its own and follows the positions: once a save has written one
    // of them, the snapshot's offset is the newer. Elevation is not among kPositionBits because
    // the offset is worked out from x and y alone.
    if (o >= 0)
        base_.offset[k] = (shown.written[ok] & kPositionBits) != 0 || kept == nullptr ? file.offset[ok] : kept->offset[k];
    else
        base_.offset[k] = kept != nullptr ? kept->offset[k] : sr.GOFF[k];
}

// Does for the shot what plan_trace does for a trace, with known_ in place of a trace's origin.
// The reals go through the paired lists; number and unit have types of their own and are handled
// apart.
void SavePlan::plan_shot(const SHOTREC& sr, const ShownRecord& shown, const RecordValues* kept) {
    const RecordValues& file = shown.file;
    for (int f = 0; f < kSavedFields - kTraceFields; ++f) {
        const std::uint16_t bit = field_bit(static_cast<SavedField>(f + kTraceFields));
        const bool written = known_ && (shown.written_shot & bit) != 0;
        const bool edited = known_ && (shown.edited_shot & bit) != 0;
        From& from = shot_from_[static_cast<std::size_t>(f)];
        if (f < kShotReals) {
            from = value_from(sr.*kRecordReals[f], known_ ? &(shown.*kShownReals[f]) : nullptr,
                              &(file.*kValueReals[f]), written, edited,
                              kept != nullptr ? &(kept->*kValueReals[f]) : nullptr, differs<float>,
                              base_.*kValueReals[f]);
        } else if (f == kShotNumber) {
            from = value_from(sr.ISHOT, known_ ? &shown.ISHOT : nullptr, &file.ISHOT, written, edited,
                              kept != nullptr ? &kept->ISHOT : nullptr, differs<int>, base_.ISHOT);
        } else {
            // A unit is the project's when it names another unit than the
            // file's.
            auto other = [](const std::string& rec, const std::string&, const std::string& base) {
                // Compares with base, not with the snapshot's file value, so a unit is measured
                // against what the file holds at present.
                return other_unit(rec, base);
            };
            from = value_from(sr.UNITS, known_ ? &shown.UNITS : nullptr, &file.UNITS, written, edited,
                              kept != nullptr ? &kept->UNITS : nullptr, other, base_.UNITS);
        }
        // A value the file has no place for is no value to ask about.
        if (from == From::project && !file_holds(sr, static_cast<SavedField>(f + kTraceFields))) from = From::file;
        // Counted after the file_holds test, so source depth and uphole time of a SEG-2 record do
        // not lead to a question.
        if (from == From::project) ++project_[static_cast<std::size_t>(f + kTraceFields)];
    }
}

// Values the user changed do not count here; only project values raise the question.
bool SavePlan::asks() const {
    return std::any_of(project_.begin(), project_.end(), [](int n) { return n > 0; });
}

// Prepares the record for the writer: a value that is not to be written is replaced by the file's.
// `project` is the answer to the question asks() raises.
bool SavePlan::apply(SHOTREC& sr, bool project) {
    // A second call must not get past this, or held_ would be filled with the replaced values and
    // restore() could not bring back the record's own.
    if (!active_ || applied_) return true;
    // The copy is complete before the first change, so false means the record is untouched.
    if (!record_values_of(sr, n_, held_) || held_.x.size() != n_) return false;
    // Stored before the loops because writes() is passed only the source, and note_written asks it
    // again after the save.
    project_applied_ = project;
    for (std::size_t k = 0; k < n_; ++k) {
        for (int f = 0; f < kTraceFields; ++f)
            if (!writes(trace_from_[k][static_cast<std::size_t>(f)])) column(sr, f)[k] = column(base_, f)[k];
        bool as_file = true, as_record = true;
        // Index 2, the elevation, is left out because it has no part in the offset.
        for (int f : {0, 1, 3, 4}) {
            as_file = as_file && same(column(sr, f)[k], column(base_, f)[k]);
            as_record = as_record && same(column(sr, f)[k], column(held_, f)[k]);
        }
        // With the four positions as in the file, the file's own offset is kept, even where it is
        // not the computed distance. With the four as the record held them, its offset stands.
        // Only a mixture is computed anew: a receiver at (10, 0) from the file and a source at
        // (13, 4) from the record give 5.
        if (as_file)
            sr.GOFF[k] = base_.offset[k];
        else if (!as_record)
            sr.GOFF[k] = std::hypot(sr.GEOLOC[k] - sr.SHOTLOCX[k], sr.GEOLOCY[k] - sr.SHOTLOCY[k]);
    }
    for (int f = 0; f < kShotReals; ++f)
        if (!writes(shot_from_[static_cast<std::size_t>(f)])) sr.*kRecordReals[f] = base_.*kValueReals[f];
    if (!writes(shot_from_[kShotNumber])) sr.ISHOT = base_.ISHOT;
    if (!writes(shot_from_[kUnit])) sr.UNITS = base_.UNITS;
    applied_ = true;
    return true;
}

// Does nothing unless apply() has run. The record must still have the n_ traces it had then.
// Clearing applied_ lets apply() run again, perhaps with the other answer.
void SavePlan::restore(SHOTREC& sr) {
    if (!applied_) return;
    for (std::size_t k = 0; k < n_; ++k) {
        for (int f = 0; f < kTraceFields; ++f) column(sr, f)[k] = column(held_, f)[k];
        sr.GOFF[k] = held_.offset[k];
    }
    for (int f = 0; f < kShotReals; ++f) sr.*kRecordReals[f] = held_.*kValueReals[f];
    sr.ISHOT = held_.ISHOT;
    sr.UNITS = held_.UNITS;
    applied_ = false;
}

// To be called after the write and before restore(), while the record holds what was written;
// after restore() it returns at once. It changes the snapshot's file values and written flags, so
// that the next plan compares with the file as saved, and leaves the shown values and edited flags
// alone.
void SavePlan::note_written(const SHOTREC& sr, ShownRecord& shown) const {
    if (!known_ || !applied_ || shown.record != &sr) return;
    RecordValues& file = shown.file;
    for (std::size_t k = 0; k < n_; ++k) {
        const int o = origin_[k];
        if (o < 0) continue;
        const auto ok = static_cast<std::size_t>(o);
        // The sizes are tested again because the snapshot is passed in anew and need not be as
        // long as when the plan was made.
        if (ok >= file.x.size() || ok >= shown.written.size()) continue;
        for (int f = 0; f < kTraceFields; ++f) {
            // A value that stayed the file's needs no note: the snapshot's entry for it remains as
            // it was.
            if (!writes(trace_from_[k][static_cast<std::size_t>(f)])) continue;
            column(file, f)[ok] = column(sr, f)[k];
            // Flags add up over several saves. A position written in an earlier one therefore also
            // makes the offset below follow the record.
            shown.written[ok] |= field_bit(static_cast<SavedField>(f));
        }
        // The offset the file holds follows the positions written.
        if ((shown.written[ok] & kPositionBits) != 0) file.offset[ok] = sr.GOFF[k];
    }
    for (int f = 0; f < kSavedFields - kTraceFields; ++f) {
        if (!writes(shot_from_[static_cast<std::size_t>(f)])) continue;
        if (f < kShotReals)
            file.*kValueReals[f] = sr.*kRecordReals[f];
        else if (f == kShotNumber)
            file.ISHOT = sr.ISHOT;
        else
            file.UNITS = sr.UNITS;
        // Makes the next plan's value_from take the value just noted as base instead of the kept
        // one.
        shown.written_shot |= field_bit(static_cast<SavedField>(f + kTraceFields));
    }
}

}  // namespace tv
