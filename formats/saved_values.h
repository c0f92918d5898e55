#pragma once
// What Save Traces writes into a record's own trace file of its values
// besides the samples and the picks (tv::RecordValues): the values the user
// changed for the record, the project's values where the user agreed, and
// the file's own everywhere else. A value the program assumed because the
// file does not say it (geophones numbered 1 to n, a shot number taken from
// the file's name) is never written as if the file had said it.
//
// Each value of the record is told apart by the snapshot of the window that
// shows it (tv::ShownRecord): changed there (the record's value differs from
// the one shown, or a send took a change), the project's (shown otherwise
// than its file holds it: a topography's elevation, a position or shot value
// of the spread), or the file's. The file's values are those a kept file
// holds (tv::kept_file_values), else those the snapshot holds of the file.

#include <array>
#include <cstdint>
#include <vector>

#include "formats/spread_transfer.h"
#include "storage/shot_record.h"

namespace tv {

// The values the record's kept file holds for its traces as they are now,
// by each trace's place in the file: a SEG-Y file's trace headers read as
// the reader reads them (with the values it took once for the record and
// the unit its binary header states), a SEG-2 file's values as read. False
// for a record that keeps no file of its own.
bool kept_file_values(const SHOTREC& sr, RecordValues& out);

class SavePlan {
  public:
    // Plans the save of sr; `shown` tells the values apart when it describes
    // sr with what its file holds. Without it each value that differs from
    // the kept file's counts as the project's, and a record that keeps no
    // file is written as it is.
    SavePlan(const SHOTREC& sr, const ShownRecord& shown);

    // How many traces (1 for a value of the shot) hold a value of field f
    // that the project gave the record and its file holds otherwise.
    [[nodiscard]] int project(SavedField f) const { return project_[static_cast<std::size_t>(f)]; }
    [[nodiscard]] bool asks() const;
    // Whether the snapshot told where the record's values came from.
    [[nodiscard]] bool known() const { return known_; }

    // Puts into sr the values the save writes (the project's ones too when
    // `project`), keeping the record's own; a trace whose positions differ
    // from both the file's and the record's takes the offset they give.
    // restore() puts the record's own back. False when there is no memory.
    [[nodiscard]] bool apply(SHOTREC& sr, bool project);
    void restore(SHOTREC& sr);
    // After the file was written from sr as applied: the snapshot holds
    // what the file holds now.
    void note_written(const SHOTREC& sr, ShownRecord& shown) const;

  private:
    enum class From : std::uint8_t { file, user, project };
    bool writes(From from) const { return from == From::user || (from == From::project && project_applied_); }

    // The steps of the plan: whether `shown` describes sr with what its
    // file holds, the room of the plan's arrays (false without memory),
    // each trace's values and the shot's.
    static bool describes(const ShownRecord& shown, const SHOTREC& sr, std::size_t n);
    bool make_room();
    void plan_trace(std::size_t k, const SHOTREC& sr, const ShownRecord& shown, const RecordValues* kept);
    void plan_shot(const SHOTREC& sr, const ShownRecord& shown, const RecordValues* kept);
    // Where one value of the record comes from, with the value its file
    // holds into `base`. With `shown` (the snapshot's value, `was` what the
    // file held as the snapshot saw it, `written` and `edited` its marks):
    // the user's when it differs from the one shown or was edited, the
    // project's when other(rec, was, base), else the file's; the base is
    // `was` when the program wrote it or no file is kept, else the kept
    // file's. Without it: the kept file's value is the base and a record's
    // value that other(rec, base, base) is the project's; with no kept file
    // the record's own is.
    template <class T, class Other>
    static From value_from(const T& rec, const T* shown, const T* was, bool written, bool edited, const T* kept,
                           Other other, T& base);

    std::size_t n_ = 0;
    bool active_ = false;  // something to plan: a kept file or a snapshot
    bool known_ = false;
    bool applied_ = false, project_applied_ = false;
    std::array<int, kSavedFields> project_{};
    std::vector<int> origin_;  // each trace's place in the snapshot (0-based), -1 none
    std::vector<std::array<From, kTraceFields>> trace_from_;
    std::array<From, kSavedFields - kTraceFields> shot_from_{};
    RecordValues base_, held_;
};

}  // namespace tv
