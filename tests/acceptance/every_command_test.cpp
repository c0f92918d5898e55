// Every command of every window in three states (no project, a spread with
// picks only, a full project with model and GRM results): each is greyed or
// runs to its end, once with every question cancelled and once with every
// question answered OK. Windows opened by a command (the shot window and its
// filter, spectrum and refraction windows, the GRM windows) have their own
// commands walked the same way. After every command the records keep their
// invariants, and a command whose questions were cancelled leaves the saved
// project image as it was, byte for byte.

#include <chrono>

#include "resources/command_ids.h"
#include "tests/acceptance/command_driver.h"
#include "tests/common/decimal_comma.h"

namespace tv::test {
namespace {

class EveryCommand : public ProgramStates {
protected:
  static constexpr int kFirstCommands[] = {kCmdEstimateModel, kCmdEstimateLayerAssignments,
                                           kCmdEstimateReciprocalTimes, kCmdGrmInterpretation,
                                           kCmdShotRecords};

  // Whether what a first command makes is there already (the full
  // project's model, assignments and reciprocal times are kept).
  static bool already_made(int id) {
      switch (id) {
          case kCmdEstimateModel:
              return tv::layer_model.NBOD > 0;
          case kCmdEstimateLayerAssignments:
              return static_cast<bool>(pick_file.LASSIGNED);
          case kCmdEstimateReciprocalTimes:
              return static_cast<bool>(pick_file.LRECIP);
          default:
              return false;
      }
    }

    // The dialogs of the command in hand whose OK, pressed on the values they
    // opened with, was refused (a message, then the dialog again): a field
    // that opens with a value its own check refuses (Remove Traces opened
    // with 0 to remove where its range starts at 1).
    static std::string refused_openings(const CommandDriver& d) {
        std::string out;
        const auto& log = t::modal_log();
        using Kind = t::ModalRequest::Kind;
        std::set<int> shown;  // dialogs past their first show in the command
        for (std::size_t i = d.first_request; i < log.size(); ++i) {
            if (log[i].kind != Kind::Dialog || !shown.insert(log[i].dialog).second) continue;
            if (i + 2 < log.size() && log[i + 1].kind == Kind::MessageBox && log[i + 2].kind == Kind::Dialog &&
                log[i + 2].dialog == log[i].dialog)
                out += "\n  dialog " + std::to_string(log[i].dialog) + " \"" + log[i].title + "\": \"" +
                       log[i + 1].text + "\"";
        }
        return out;
    }

    struct Tally {
        int run = 0, greyed = 0;
    };

    // Runs the command with Cancel, then with OK, and checks the records.
    void run_both_ways(int window, int id, Tally& tally) {
        CommandDriver& d = CommandDriver::get();
        const int menu = t::window_menu(window);
        bool ran = false;
        for (Answer a : {Answer::Cancel, Answer::Ok}) {
            if (loop_state.finished || !t::window_open(window) || t::window_menu(window) != menu ||
                !command_enabled(window, id))
                break;
            const std::string name = std::to_string(id) + " of menu " + std::to_string(menu) +
                                     (a == Answer::Ok ? " (OK)" : " (Cancel)");
            SCOPED_TRACE(name);
            const std::vector<char> before = a == Answer::Cancel ? project_image() : std::vector<char>{};
            const bool unsent_shot_edits = t::window_open(child_windows.IWINSHOT) && !shot_record.LPICKSAVED;
            d.answer = a;
            d.begin_command(name);
            ASSERT_TRUE(click_command(window, id));
            settle();
            ran = true;
            EXPECT_EQ(broken_invariants(), "");
            if (a == Answer::Ok) {
                EXPECT_EQ(refused_openings(d), "");
            }
            // A command of another window first sends the shot window's
            // unsent edits (its picks, traces removed) into the spread, as the
            // program does before anything reads the spread; a Cancel after
            // that leaves the spread with those edits, so it is not compared.
            const bool sends_edits = unsent_shot_edits && window != child_windows.IWINSHOT;
            if (a == Answer::Cancel && d.cancels > 0 && !loop_state.finished && !sends_edits) {
                EXPECT_TRUE(project_image() == before) << "the project changed although cancelled" << d.requests();
            }
            // A command that asked nothing has no OK to give: once is enough
            // (and a second run would undo a switch or close a window it opened).
            if (d.modal_requests == 0 && d.idle_calls == 0) break;
        }
        ++(ran ? tally.run : tally.greyed);
    }

    // Every command of every window open, until none is left: the closing
    // commands after the others, Exit last.
    void walk(State state, const char* label) {
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(start_in(state));
        std::set<std::pair<int, int>> done;  // (menu, command)
        Tally tally;
        for (;;) {
            if (loop_state.finished) break;
            int window = -1, id = 0;
            // The commands that open a family of windows first, while the
            // picks are the state's own and the spread's trace files are where
            // the project says: Estimate Model, Estimate Layer Assignments,
            // Estimate Reciprocal Times and GRM
            // Interpretation (the pickers of the shot window would replace
            // the picks its segments come from), then
            // Edit > Shot Records (Find Shot Records answered OK with an empty
            // new folder points every file at the root folder, as asked).
            for (int first : kFirstCommands) {
                if (window >= 0 || done.count({t::window_menu(0), first}) || !t::window_open(0) ||
                    !t::menu_item_state(0, first).present || already_made(first))
                    continue;
                window = 0;
                id = first;
            }
            for (int phase = 0; phase < 3 && window < 0; ++phase) {
                // Child windows first: a window a command opened is walked
                // before another command of the main window can close it.
                std::vector<int> windows = open_windows();
                std::reverse(windows.begin(), windows.end());
                for (int w : windows) {
                    const int menu = t::window_menu(w);
                    for (int c : window_commands(w)) {
                        const int p = c == kCmdExit ? 2 : closing_command(c) ? 1 : 0;
                        if (p != phase || done.count({menu, c})) continue;
                        window = w;
                        id = c;
                        break;
                    }
                    if (window >= 0) break;
                }
            }
            if (window < 0) break;
            done.insert({t::window_menu(window), id});
            if (!command_enabled(window, id)) {
                ++tally.greyed;
                continue;
            }
            run_both_ways(window, id, tally);
            if (HasFatalFailure()) return;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("[ %s ] %d commands run, %d greyed, %zu in windows of their own, %.1f s\n", label,
                    tally.run, tally.greyed, CommandDriver::get().walked.size(), s);
        std::set<int> menus;
        for (const auto& [menu, c] : done) menus.insert(menu);
        for (const auto& [menu, c] : CommandDriver::get().walked) menus.insert(menu);
        std::printf("[ %s ] menus:", label);
        for (int m : menus) std::printf(" %d", m);
        std::printf("\n");
        EXPECT_GT(tally.run, 0);
    }
};

TEST_F(EveryCommand, WithoutAProject) { walk(State::NoProject, "no project"); }

TEST_F(EveryCommand, WithPicksOnly) { walk(State::PicksOnly, "picks only"); }

TEST_F(EveryCommand, WithModelAndGrmResults) { walk(State::Full, "full project"); }

// The same walk where the desktop's locale writes 1,5: every dialog is there
// to be answered (none waited on in vain), and the start warns of nothing.
TEST_F(EveryCommand, WithModelAndGrmResultsWhereTheLocaleWritesADecimalComma) {
    DecimalCommaLocale comma;
    TV_SKIP_WITHOUT_DECIMAL_COMMA(comma);
    EXPECT_EQ(t::resource_faults(), "");
    walk(State::Full, "full project, decimal comma");
    for (const t::ModalRequest& r : t::modal_log())
        EXPECT_EQ(r.text.find(kResourceFaultsWarning), std::string::npos) << r.text;
}

}  // namespace
}  // namespace tv::test
