#pragma once
// Another account that may write a folder takes the name of a save's
// temporary file: while the guard lives, at the chosen step of every safe
// save (just after the temporary file was made, or when it has been written
// and is about to be renamed over its target), the file under that name is
// removed and a symbolic link to a victim file, or a file of other bytes,
// is put in its place.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/testing.h"

namespace tv::test {

enum class StandIn { LinkToVictim, OtherFile };

inline constexpr const char* kStandInBytes = "another account's file";

// The ways a name is taken, for the tables of the tests.
struct Swap {
    const char* what;
    tv::testing::TempFileStep step;
    StandIn stand_in;
};
inline constexpr Swap kSwaps[] = {
    {"a link just after the create", tv::testing::TempFileStep::Created, StandIn::LinkToVictim},
    {"a link once written", tv::testing::TempFileStep::Written, StandIn::LinkToVictim},
    {"another file just after the create", tv::testing::TempFileStep::Created, StandIn::OtherFile},
    {"another file once written", tv::testing::TempFileStep::Written, StandIn::OtherFile},
};

// The bytes of a file (through links); "" when there is none.
inline std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SwappedTemporary {
  public:
    SwappedTemporary(tv::testing::TempFileStep step, StandIn stand_in, std::string victim)
        : step_(step), stand_in_(stand_in), victim_(std::move(victim)) {
        tv::testing::set_temp_file_hook([this](const std::string& name, tv::testing::TempFileStep at) {
            if (at != step_) return;
            std::filesystem::remove(name);
            if (stand_in_ == StandIn::LinkToVictim)
                std::filesystem::create_symlink(victim_, name);
            else
                std::ofstream(name, std::ios::binary) << kStandInBytes;
            swapped_.push_back(name);
        });
    }
    ~SwappedTemporary() { tv::testing::set_temp_file_hook({}); }
    SwappedTemporary(const SwappedTemporary&) = delete;
    SwappedTemporary& operator=(const SwappedTemporary&) = delete;

    // The temporary names taken so far.
    const std::vector<std::string>& swapped() const { return swapped_; }

    // True when every name taken still holds what was put there: the save
    // neither removed nor renamed it.
    bool stand_ins_left_alone() const {
        for (const std::string& name : swapped_) {
            if (stand_in_ == StandIn::LinkToVictim) {
                if (!std::filesystem::is_symlink(name) || std::filesystem::read_symlink(name) != victim_)
                    return false;
            } else if (std::filesystem::is_symlink(name) || contents_of(name) != kStandInBytes) {
                return false;
            }
        }
        return true;
    }

  private:
    tv::testing::TempFileStep step_;
    StandIn stand_in_;
    std::string victim_;
    std::vector<std::string> swapped_;
};

}  // namespace tv::test
