// A fixed-seed run of random user input on the field spread: enabled menu
// commands and toolbar buttons of every open window, presses, drags and
// releases inside the plots, the shot window's keys, pop-up choices, and
// every question answered OK or Cancel at random with numbers in and out of
// range typed into the dialogs. The records keep their invariants after
// every event, and at the end the project saves and reads back as it was.
// TARNOVAL_RANDOM_EVENTS sets the length (the long run's CMake option, or the
// environment variable of that name for one run).

#include <chrono>
#include <cstdlib>
#include <numeric>

#include "resources/command_ids.h"
#include "tests/acceptance/command_driver.h"

#ifndef TARNOVAL_RANDOM_EVENTS
#define TARNOVAL_RANDOM_EVENTS 2000
#endif

namespace tv::test {
namespace {

class RandomInput : public ProgramStates {
protected:
    std::map<int, int> commands;  // command identifier: times chosen from a top window
    std::set<int> windows_seen;   // window numbers open at some event

    // One random event at the program's own loop.
    void random_event(CommandDriver& d) {
        const std::vector<int> windows = open_windows();
        windows_seen.insert(windows.begin(), windows.end());
        const int w = windows[static_cast<std::size_t>(d.uniform(0, static_cast<int>(windows.size()) - 1))];
        const int kind = d.uniform(0, 99);
        if (t::floating_menu().open && kind < 50) {
            const t::FloatingMenu m = t::floating_menu();
            if (!m.items.empty() && d.chance(0.8))
                t::choose_floating_item(m.items[static_cast<std::size_t>(d.uniform(0, static_cast<int>(m.items.size()) - 1))]);
            else
                t::dismiss_floating_menu();
            return;
        }
        if (kind < 45) {
            std::vector<int> enabled;
            for (int id : window_commands(w))
                if (id != kCmdExit && command_enabled(w, id)) enabled.push_back(id);
            if (!enabled.empty()) {
                const int id = enabled[static_cast<std::size_t>(d.uniform(0, static_cast<int>(enabled.size()) - 1))];
                click_command(w, id);
                ++commands[id];
            }
            return;
        }
        if (kind < 80) {
            d.random_mouse(w);
            return;
        }
        // Keys, mostly to the shot window when it is open.
        static const t::Key keys[] = {t::Key::Up,     t::Key::Down,  t::Key::Left,     t::Key::Right,
                                      t::Key::PageUp, t::Key::PageDown, t::Key::Home,  t::Key::End,
                                      t::Key::Escape, t::Key::Enter, t::Key::PadMinus, t::Key::PadPlus,
                                      t::Key::Tab,    t::Key::F1};
        static const char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-., ";
        const int target = window_open(child_windows.IWINSHOT) && d.chance(0.7) ? child_windows.IWINSHOT : w;
        const int modifiers = d.chance(0.2) ? d.uniform(1, 7) : 0;
        if (d.chance(0.5))
            t::send_key(target, keys[d.uniform(0, static_cast<int>(std::size(keys)) - 1)], 0, modifiers);
        else
            t::send_key(target, t::Key::Character,
                        characters[d.uniform(0, static_cast<int>(std::size(characters)) - 2)], modifiers);
    }
};

TEST_F(RandomInput, FixedSeedRunKeepsTheRecordsAndSavesAtTheEnd) {
    ASSERT_TRUE(start_in(State::PicksOnly));
    CommandDriver& d = CommandDriver::get();
    d.answer = Answer::Random;
    // TARNOVAL_RANDOM_SEED in the environment runs another sequence.
    if (const char* seed = std::getenv("TARNOVAL_RANDOM_SEED"); seed && std::atoi(seed) > 0)
        d.rng.seed(static_cast<unsigned>(std::atoi(seed)));
    const auto t0 = std::chrono::steady_clock::now();
    // The environment variable of the same name sets another length for one run.
    const char* asked = std::getenv("TARNOVAL_RANDOM_EVENTS");
    const int length = asked && std::atoi(asked) > 0 ? std::atoi(asked) : TARNOVAL_RANDOM_EVENTS;
    int events = 0;
    for (; events < length && !loop_state.finished; ++events) {
        d.begin_command("random event " + std::to_string(events + 1));
        random_event(d);
        settle();
        const std::string broken = broken_invariants();
        ASSERT_EQ(broken, "") << "after random event " << events + 1;
        if ((events + 1) % 500 == 0) std::fprintf(stderr, "[ random ] %d events\n", events + 1);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("[ random ] %d events in %.1f s: %zu commands chosen %d times, %zu dialogs and boxes, windows",
                events, s, commands.size(),
                std::accumulate(commands.begin(), commands.end(), 0, [](int n, const auto& c) { return n + c.second; }),
                t::modal_log().size());
    for (int w : windows_seen) std::printf(" %d", w);
    std::printf("\n");
    ASSERT_FALSE(loop_state.finished) << "Exit is never chosen";

    // Save As under a new name, then the file read back gives the same image.
    const std::string saved = work + "/after_random.TVL";
    d.answer = Answer::Ok;
    d.begin_command("Save As");
    d.next_file = saved;
    ASSERT_TRUE(command(kCmdSaveAs));
    settle();
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::vector<char> image = project_image();
    ASSERT_FALSE(image.empty());
    OwnedProject back;
    MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
    ASSERT_EQ(read_project(saved, back.records(), quiet), 0);
    const std::string again = work + "/again.TVL";
    ASSERT_EQ(write_project(again, back.records(), quiet), 0);
    std::ifstream in(again, std::ios::binary);
    const std::vector<char> reread{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(reread == image) << "the saved project reads back otherwise";
}

}  // namespace
}  // namespace tv::test
