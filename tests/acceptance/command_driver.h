#pragma once
// Drives the whole program as an untiring user: every modal request and
// every wait of a window's or dialog's own loop is answered by one driver,
// so no command can wait for ever. The driver answers OK, Cancel or at
// random, counts the answers of the command in hand and gives up (Cancel,
// then close boxes) when a command keeps asking; a command that still does
// not end is reported as a hang and the test program stops.
//
// The fixture starts the program in one of three states (no project, a
// spread with picks only, a full project with model and GRM results), lists
// the commands of every open window from its menu and toolbar resources,
// checks the records' invariants and makes the project's saved image.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/import.h"
#include "formats/spread_transfer.h"
#include "kit/resources.h"
#include "kit/testing.h"
#include "model/layer_model.h"
#include "model/shot_positions.h"
#include "resources/command_ids.h"
#include "shell/program.h"
#include "shotwindow/shot_window.h"
#include "shotwindow/shot_window_settings.h"
#include "tests/common/hand_picks.h"
#include "tests/shell/calculate_fixture.h"

namespace tv::test {

namespace t = tv::testing;

// How the driver answers.
enum class Answer { Ok, Cancel, Random };

// Closing commands: Close, OK and Cancel of a window's own loop and Exit.
inline bool closing_command(int id) {
    return id == 1 || id == 2 || id == kCmdClose || id == kCmdExit;
}

// The command identifiers of a window's menu (pop-ups flattened) and
// toolbar, each once, in resource order.
inline void flatten_menu(const std::vector<tv::kit::MenuEntry>& entries, std::vector<int>& ids) {
    for (const tv::kit::MenuEntry& e : entries) {
        if (e.kind == tv::kit::MenuEntry::Kind::Popup) {
            flatten_menu(e.entries, ids);
        } else if (e.kind == tv::kit::MenuEntry::Kind::Item && e.id != 0 &&
                   std::find(ids.begin(), ids.end(), e.id) == ids.end()) {
            ids.push_back(e.id);
        }
    }
}
inline std::vector<int> window_commands(int window) {
    std::vector<int> ids;
    const auto& res = tv::kit::resources();
    const int menu = t::window_menu(window);
    if (auto it = res.menus.find(menu); it != res.menus.end()) flatten_menu(it->second.entries, ids);
    const int toolbar = t::window_toolbar(window);
    if (auto it = res.toolbars.find(toolbar); it != res.toolbars.end())
        for (const tv::kit::ToolbarButton& b : it->second.buttons)
            if (!b.separator && std::find(ids.begin(), ids.end(), b.id) == ids.end()) ids.push_back(b.id);
    return ids;
}
// Whether the window offers the command enabled (menu item or button).
inline bool command_enabled(int window, int id) {
    const t::MenuItemState m = t::menu_item_state(window, id);
    if (m.present) return m.enabled;
    const t::MenuItemState b = t::toolbar_button_state(window, id);
    return b.present && b.enabled;
}
inline bool click_command(int window, int id) {
    if (t::menu_item_state(window, id).present) return t::click_menu_item(window, id);
    return t::click_toolbar_button(window, id);
}

constexpr int kMaxWindow = 40;
inline std::vector<int> open_windows() {
    std::vector<int> out;
    for (int w = 0; w <= kMaxWindow; ++w)
        if (t::window_open(w)) out.push_back(w);
    return out;
}

// A window with the menu it shows, which names what it is.
using WindowMenu = std::pair<int, int>;
inline std::set<WindowMenu> window_menus() {
    std::set<WindowMenu> out;
    for (int w : open_windows()) out.insert({w, t::window_menu(w)});
    return out;
}

class CommandDriver {
public:
    Answer answer = Answer::Cancel;
    std::mt19937 rng{20261215u};
    std::string folder;  // where files chosen in file dialogs go
    std::string next_file;  // the name the next file dialog answered OK takes ("" none)
    // Commands of windows that run a loop of their own, walked once each
    // (menu resource, command).
    std::set<std::pair<int, int>> walked;
    std::map<int, int> clicked;  // menu resource: grid clicks made in its window
    static constexpr int kClickColumns = 12, kClickRows = 8;
    static constexpr int kTimers = 16;  // timer identifiers waited out
    bool walk_nested = true;

    // What the command in hand asked and how it was answered.
    int modal_requests = 0, cancels = 0, idle_calls = 0, confirm_keys = 0, peeks = 0;
    static constexpr int kEnterKey = 13;
    std::map<int, int> asked;     // modal dialog instance: times shown
    std::map<int, int> presses;   // semi-modeless dialog instance: buttons pressed
    std::set<WindowMenu> top;     // windows and menus when the command began
    std::string command_name;     // for the report of a hang

    static CommandDriver& get() {
        static CommandDriver d;
        return d;
    }

    // Answers every modal request and every idle wait from now on.
    void install() {
        t::respond([this](const t::ModalRequest& r) {
            install_responder_again();
            return answer_request(r);
        });
        t::set_idle_handler([this] { idle(); });
        t::set_peek_handler([this] { peek(); });
    }
    void uninstall() {
        t::set_idle_handler({});
        t::set_peek_handler({});
    }

    void begin_command(const std::string& name) {
        modal_requests = cancels = idle_calls = confirm_keys = peeks = 0;
        asked.clear();
        presses.clear();
        top = window_menus();
        command_name = name;
        first_request = t::modal_log().size();
    }
    // What the command in hand asked, one line each.
    std::string requests() const {
        std::string out;
        const auto& log = t::modal_log();
        for (std::size_t i = first_request; i < log.size(); ++i)
            out += "\n  asked: kind " + std::to_string(static_cast<int>(log[i].kind)) + " dialog " +
                   std::to_string(log[i].dialog) + " \"" + log[i].title + "\" \"" + log[i].text + "\"";
        return out;
    }
    std::size_t first_request = 0;

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }

    // A number as a user might type it, in range or far out of it.
    std::string random_number(bool integer) {
        static const char* const odd[] = {"0", "-1", "1", "-99999", "99999999", "1e30", "-1e30",
                                          "0.0001", "abc", "", "3.5", "-0", "2147483647"};
        if (chance(0.3)) return odd[uniform(0, static_cast<int>(std::size(odd)) - 1)];
        if (integer) return std::to_string(uniform(-5, 200));
        return std::to_string(uniform(-500, 5000) / 10.0);
    }

private:
    void install_responder_again() {
        t::respond([this](const t::ModalRequest& r) {
            install_responder_again();
            return answer_request(r);
        });
    }

    bool decide_ok() {
        if (modal_requests > 200) return false;  // a command that keeps asking: give up
        switch (answer) {
            case Answer::Ok: return true;
            case Answer::Cancel: return false;
            case Answer::Random: return chance(0.6);
        }
        return false;
    }

    void hang(const std::string& what) {
        std::fprintf(stderr, "command %s does not end: %s\n", command_name.c_str(), what.c_str());
        const auto& log = t::modal_log();
        for (std::size_t i = log.size() > 4 ? log.size() - 4 : 0; i < log.size(); ++i)
            std::fprintf(stderr, "  asked: kind %d dialog %d \"%s\" \"%s\"\n", static_cast<int>(log[i].kind),
                         log[i].dialog, log[i].title.c_str(), log[i].text.c_str());
        std::fflush(stderr);
        std::abort();
    }

    // Whether the file is one the driver named itself (an export's answer).
    static bool driver_written(const std::string& path) {
        return std::filesystem::path(path).stem() == "answer";
    }

    // A file name for a file dialog: the name offered, else one in the
    // test's folder with the first extension of the filter.
    std::string file_answer(const t::ModalRequest& r) {
        if (!next_file.empty()) return std::exchange(next_file, std::string());
        if (r.kind == t::ModalRequest::Kind::SelectDir) return folder;
        std::string name = r.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        const bool open = !(r.flags & FILE_SAVE);
        if (!name.empty()) {
            std::filesystem::path p(name);
            const std::string offered = p.is_absolute() ? name : folder + "/" + p.filename().string();
            // A file to open that is not there, or one the driver wrote
            // under its own name: one of the state's files, below.
            if (!open || (std::filesystem::exists(offered) && !driver_written(offered))) return offered;
        }
        // The filter's extensions, lower case, in order.
        std::vector<std::string> extensions;
        for (auto star = r.filter.find("*."); star != std::string::npos; star = r.filter.find("*.", star + 2)) {
            std::string ext;
            for (std::size_t i = star + 2; i < r.filter.size() && std::isalnum(static_cast<unsigned char>(r.filter[i])); ++i)
                ext += static_cast<char>(std::tolower(static_cast<unsigned char>(r.filter[i])));
            if (!ext.empty()) extensions.push_back(ext);
        }
        // A file to open: an existing one of the test's folder that the
        // filter offers (the state's shot files, the project), as a user
        // picks one; a file to save: a new name.
        if (open) {
            std::vector<std::string> found;
            std::error_code ec;
            for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_regular_file() || driver_written(it->path().string())) continue;
                std::string ext = it->path().extension().string();
                if (ext.empty()) continue;
                ext.erase(0, 1);
                for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
                    found.push_back(it->path().string());
            }
            std::sort(found.begin(), found.end());
            if (!found.empty()) return found.front();
        }
        return folder + "/answer" + (extensions.empty() ? "" : "." + extensions.front());
    }

    // Types random values into some enabled fields of a dialog.
    void fill_randomly(int instance) {
        for (int f : t::dialog_fields(instance)) {
            if (!chance(0.3)) continue;
            const t::FieldView v = t::dialog_field(instance, f);
            if (!v.present || v.state != 1) continue;
            if (v.kind == "integer" || v.kind == "intspin") {
                t::type_text(instance, f, random_number(true));
            } else if (v.kind == "real" || v.kind == "realspin") {
                t::type_text(instance, f, random_number(false));
            } else if (v.kind == "check" || v.kind == "radio") {
                t::click_button(instance, f);
            } else if (v.kind == "dropdown" && !v.entries.empty()) {
                t::choose_entry(instance, f, uniform(1, static_cast<int>(v.entries.size())));
            } else if (v.kind == "trackbar") {
                t::move_track_bar(instance, f, uniform(v.low, v.high));
            } else if (v.kind == "grid") {
                const int columns = t::grid_columns(instance, f);
                const int rows = t::grid_rows(instance, f);
                if (columns > 0 && rows > 0)
                    t::type_grid_cell(instance, f, uniform(1, columns), uniform(1, rows), random_number(false));
            }
        }
    }

    // The message box's button for OK or for Cancel (1-based), 0 when none fits.
    static int box_button(bool ok) {
        const std::vector<std::string> b = t::message_box_buttons();
        const std::vector<std::string> wanted =
            ok ? std::vector<std::string>{"OK", "Yes", "Retry", "Ignore"}
               : std::vector<std::string>{"Cancel", "No", "Abort", "OK"};
        for (const std::string& w : wanted)
            for (std::size_t i = 0; i < b.size(); ++i) {
                std::string text;
                for (char c : b[i])
                    if (c != '&') text += c;
                if (text == w) return static_cast<int>(i) + 1;
            }
        return 0;
    }

    t::ModalAnswer answer_request(const t::ModalRequest& r) {
        ++modal_requests;
        if (modal_requests > 2000) hang("more than 2000 modal requests");
        bool ok = decide_ok();
        t::ModalAnswer a;
        switch (r.kind) {
            case t::ModalRequest::Kind::Dialog: {
                const int shown = ++asked[r.dialog];
                if (shown > 3) ok = false;  // OK refused again and again: Cancel
                if (ok && answer == Answer::Random) fill_randomly(r.dialog);
                // Cancel is the dialog's Cancel button (2) where it has one, else
                // the close box; both in turn when the dialog keeps coming back.
                const t::FieldView cancel = t::dialog_field(r.dialog, 2);
                const bool has_cancel = cancel.present && cancel.kind == "button";
                a.button = ok ? 1 : has_cancel && (shown <= 3 || shown % 2 == 0) ? 2 : 0;
                break;
            }
            case t::ModalRequest::Kind::MessageBox: {
                const int position = box_button(ok);
                // A box with OK alone asks nothing: its OK cancels nothing.
                if (!ok && t::message_box_buttons().size() == 1) ok = true;
                if (position > 0) t::press_message_box_button(position);
                a.button = ok ? MB_RESULT_OK : MB_RESULT_CANCEL;
                break;
            }
            case t::ModalRequest::Kind::SelectFile:
            case t::ModalRequest::Kind::SelectFiles:
            case t::ModalRequest::Kind::SelectDir:
                if (ok) {
                    a.button = 1;
                    a.names = {file_answer(r)};
                }
                break;
            case t::ModalRequest::Kind::HardcopyOptions:
                a.button = ok ? 1 : 0;
                break;
        }
        if (!ok) ++cancels;
        return a;
    }

    // The dialog shown semi-modeless that waits for a button, 0 when none.
    static int blocking_dialog() {
        const int current = t::current_dialog();
        if (current > 0 && t::dialog_visible(current) && t::dialog_blocks_input(current)) return current;
        for (int d = 1; d < 3000; ++d)
            if (t::dialog_visible(d) && t::dialog_blocks_input(d)) return d;
        return 0;
    }

    // Windows opened, or given another menu, since the command began: the
    // windows of the loop that waits. Children first, the newest first.
    std::vector<int> nested_windows() const {
        std::vector<int> out;
        for (int w : open_windows())
            if (!top.count({w, t::window_menu(w)})) out.push_back(w);
        std::sort(out.begin(), out.end(), std::greater<int>());
        return out;
    }

    // OK presses of one semi-modeless dialog within a command before Cancel:
    // a dialog that comes back after each run of a loop (the GRM fit
    // statistics after each Refresh) is answered OK a few times, one that
    // keeps refusing its values is given up.
    static constexpr int kDialogOkPresses = 8;

    void press_dialog(int d) {
        const int n = ++presses[d];
        bool ok = decide_ok() && n <= kDialogOkPresses;
        if (ok && answer == Answer::Random) fill_randomly(d);
        const t::FieldView cancel = t::dialog_field(d, 2);
        const int button = ok ? 1 : (n <= kDialogOkPresses + 2 && cancel.present && cancel.kind == "button" ? 2 : 0);
        if (!ok) ++cancels;
        // Pressed as a user presses it, so that OK and the validating buttons
        // refuse values outside the fields' ranges as they do on screen.
        if (button == 0 ? t::press_dialog_close_box(d) : t::click_button(d, button)) return;
        t::post_push_button(d, button);
    }

    // A long job polls for its Cancel between its steps (an inversion per
    // iteration, a forward calculation per shot): after kPatience polls within
    // one command its progress dialog's Cancel is pressed, as a user tired of
    // waiting presses it; counted, so the run stays the same on any machine.
    static constexpr int kPatience = 50;
    void peek() {
        if (++peeks <= kPatience) return;
        peeks = 0;
        if (const int d = blocking_dialog()) {
            const t::FieldView cancel = t::dialog_field(d, 2);
            t::post_push_button(d, cancel.present && cancel.kind == "button" ? 2 : 1);
            ++cancels;
        }
    }

    // One step for a loop of its own that waits with nothing queued.
    void idle() {
        ++idle_calls;
        if (idle_calls > 5000) hang("its loop still waits after 5000 steps");
        const bool give_up = idle_calls > 600;
        // A wait that a timer ends (the GRM segment review showing each
        // segment for its plot time) is waited out, as a user waits.
        if (!give_up)
            for (int timer = 1; timer <= kTimers; ++timer)
                if (t::timer_running(timer)) {
                    t::expire_timer(timer);
                    if (t::pending_messages() > 0) return;
                }
        if (t::floating_menu().open) {
            const t::FloatingMenu m = t::floating_menu();
            if (!give_up && answer == Answer::Random && !m.items.empty() && chance(0.7))
                t::choose_floating_item(m.items[static_cast<std::size_t>(uniform(0, static_cast<int>(m.items.size()) - 1))]);
            else
                t::dismiss_floating_menu();
            if (t::pending_messages() > 0) return;
        }
        if (const int d = blocking_dialog()) {
            press_dialog(d);
            if (t::pending_messages() > 0) return;
        }
        for (int w : nested_windows()) {
            const std::vector<int> ids = window_commands(w);
            const int menu = t::window_menu(w);
            if (!give_up && answer == Answer::Random) {
                if (chance(0.3)) {
                    random_mouse(w);
                    if (t::pending_messages() > 0) return;
                }
                std::vector<int> enabled;
                for (int id : ids)
                    if (command_enabled(w, id)) enabled.push_back(id);
                if (!enabled.empty() && chance(0.9)) {
                    click_command(w, enabled[static_cast<std::size_t>(uniform(0, static_cast<int>(enabled.size()) - 1))]);
                    if (t::pending_messages() > 0) return;
                }
            } else if (!give_up && walk_nested && answer == Answer::Ok) {
                // A greyed command is tried again at the next wait: the window
                // may offer it once the loop has moved on (a GRM window's
                // commands after its segment review).
                for (int id : ids) {
                    if (closing_command(id) || walked.count({menu, id}) || !command_enabled(w, id)) continue;
                    walked.insert({menu, id});
                    click_command(w, id);
                    if (t::pending_messages() > 0) return;
                }
                // Then left clicks over a grid of the drawing area, once per
                // menu: the windows a click opens (the GRM window's shot-pair
                // window on a segment) are walked in their turn.
                int& n = clicked[menu];
                const int width = t::surface_width(w), height = t::surface_height(w);
                if (n < kClickColumns * kClickRows && width > 1 && height > 1) {
                    const int x = (2 * (n % kClickColumns) + 1) * width / (2 * kClickColumns);
                    const int y = (2 * (n / kClickColumns) + 1) * height / (2 * kClickRows);
                    ++n;
                    t::send_mouse(w, t::MouseAction::Move, 0, x, y);  // the pointer comes first
                    t::send_mouse(w, t::MouseAction::Press, MOUSE_LEFT, x, y);
                    t::send_mouse(w, t::MouseAction::Release, MOUSE_LEFT, x, y);
                    if (t::pending_messages() > 0) return;
                }
            }
            // A loop that waits for a key to go on (the GRM segment review
            // takes any key but Escape and End as confirming the segment
            // shown) gets Enter before it is closed.
            if (!give_up && answer != Answer::Cancel && confirm_keys < 100) {
                ++confirm_keys;
                t::post_message(MSG_KEY_DOWN, w, kEnterKey);
                if (t::pending_messages() > 0) return;
            }
            // Everything tried: close the window.
            for (int id : ids)
                if (closing_command(id) && command_enabled(w, id)) {
                    click_command(w, id);
                    if (t::pending_messages() > 0) return;
                }
            t::post_message(MSG_CLOSE_REQUEST, w);
            if (t::pending_messages() > 0) return;
        }
        // A loop that waits for any message, or a key: Enter while OK is the
        // answer (the GRM segment review shows its graph before the window
        // has its menu), then Escape, then Close.
        if (!give_up && answer != Answer::Cancel && confirm_keys < 100) {
            ++confirm_keys;
            t::post_message(MSG_KEY_DOWN, WInfoWindow(10), kEnterKey);
            if (t::pending_messages() > 0) return;
        }
        t::post_message(MSG_KEY_DOWN, WInfoWindow(10), KEY_ESCAPE);
        if (t::pending_messages() > 0) return;
        t::post_message(MSG_MENU, 0, 1);
        if (t::pending_messages() == 0) hang("its loop takes none of the messages tried");
    }

public:
    // Presses, drags and releases at random inside a window's drawing area.
    void random_mouse(int w) {
        const int width = t::surface_width(w), height = t::surface_height(w);
        if (width < 2 || height < 2) return;
        const int button = chance(0.7) ? MOUSE_LEFT : MOUSE_RIGHT;
        int x = uniform(0, width - 1), y = uniform(0, height - 1);
        const int kind = uniform(0, 3);
        if (kind == 0) {
            t::send_mouse(w, t::MouseAction::Move, 0, x, y);
            return;
        }
        t::send_mouse(w, kind == 3 ? t::MouseAction::DoubleClick : t::MouseAction::Press, button, x, y);
        if (kind == 2) {
            x = uniform(0, width - 1);
            y = uniform(0, height - 1);
            t::send_mouse(w, t::MouseAction::Move, button, x, y);
        }
        t::send_mouse(w, t::MouseAction::Release, button, x, y);
    }
};

// The program in one of three states, its records checked and imaged.
class ProgramStates : public CalculateTest {
protected:
    enum class State { NoProject, PicksOnly, Full };
    std::string project;  // the project file loaded ("" none)

    void SetUp() override {
        CalculateTest::SetUp();
        reset_shot_window();
        reset_shot_window_settings();
        CommandDriver& d = CommandDriver::get();
        d = CommandDriver{};
        d.folder = work;
    }
    void TearDown() override {
        CommandDriver::get().uninstall();
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            WindowClose();
            loop_state.finished = true;
        }
        int status = 0;
        DEALLOCSR(shot_record, status);
        reset_shot_window();
        CalculateTest::TearDown();
    }

    // The five field shots copied into the test's folder as a spread with
    // the hand picks of the survey; false without the data.
    bool write_field_spread(const std::string& path) {
        if (testdata_dir().empty()) return false;
        const std::string data = work + "/data";
        std::filesystem::create_directories(data);
        const HandPicks hand = read_sgt(testdata_path("field_example_01/picks/field_example_01.sgt"));
        OwnedProject p;
        PICKFILE& pf = p.pf;
        pf.PFNAME = "field";
        pf.UNITS = "(m)";
        pf.NSHOTS = 5;
        pf.GEOSPACE = 4.0f;
        pf.SHOTS.resize(5);
        pf.CALCFLAG.assign(5, Logical(false));
        for (int s = 1; s <= 5; ++s) {
            const std::string name = "200" + std::to_string(s) + ".dat";
            const std::string file = data + "/" + name;
            std::filesystem::copy_file(testdata_path("field_example_01/data/" + name), file,
                                       std::filesystem::copy_options::overwrite_existing);
            SHOTREC sr;
            int record = 0, status = 0;
            IMPORT(sr, file, record, status, false, false, false);
            if (status != 0) return false;
            // The geophysicist's hand picks where the shot has them (so that
            // the GRM run finds its segments), else made-up ones.
            const int sp = point_at(hand, sr.SHOTX);
            for (int j = 1; j <= sr.NTRACE; ++j) {
                const auto it = hand.time.find({sp, point_at(hand, sr.GEOLOC[j - 1])});
                sr.IBPICK[j - 1] = it == hand.time.end() || sr.DT <= 0.0f
                                       ? 0
                                       : static_cast<int>(std::lround((1000.0f * it->second - sr.DELAY) / sr.DT));
                if (sp == 0) sr.IBPICK[j - 1] = 100 + 10 * j;
            }
            SHOTTIMES& shot = pf.SHOTS[s - 1];
            if (SRTOTT(sr, shot) != 0) return false;
            pf.NGEOMAX = std::max(pf.NGEOMAX, shot.NGEO);
            shot.SRFILE = file;
            shot.IFILEKIND = tv::TraceFileKind::seg2;
            shot.IMPCHOICE = 2;
            shot.DELAY = 1.0e10f;
            int ignored = 0;
            DEALLOCSR(sr, ignored);
        }
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        return write_project(path, p.records(), quiet) == 0;
    }

    // The example project (the field line's hand picks, model, GRM results
    // and composite section, its shot files beside it) copied into `folder`;
    // false when the build does not know where it is.
    static bool copy_example_project(const std::string& folder) {
#ifdef TARNOVAL_EXAMPLES_DIR
        const std::filesystem::path examples(TARNOVAL_EXAMPLES_DIR);
        if (!std::filesystem::is_regular_file(examples / "field_line.TVL")) return false;
        std::filesystem::create_directories(folder);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(examples, ec)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".TVL" && ext != ".dat") continue;
            std::filesystem::copy_file(e.path(), folder / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) return false;
        }
        return true;
#else
        (void)folder;
        return false;
#endif
    }

    // Starts the program in the state; false when the state cannot be had
    // here (the test skips).
    bool start_in(State s) {
        project.clear();
        if (s == State::PicksOnly) {
            project = work + "/picks.TVL";
            if (!write_field_spread(project)) {
                // Without the field shots: a synthetic spread, no shot records.
                project = write_spread(earth_a(), "picks", false);
            }
        } else if (s == State::Full && copy_example_project(work + "/example")) {
            project = work + "/example/field_line.TVL";
        } else if (s == State::Full) {
            // Without the example: a built project, with the shot positions
            // and span count as the program derives them from the shots (the
            // builder's are placeholders), so that a command that derives
            // them again changes nothing.
            OwnedProject p = full_project();
            p.pf.PFNAME = "full";
            bool error = false;
            SORTSHOTS(p.pf, error);
            if (error) return false;
            project = work + "/full.TVL";
            MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
            if (write_project(project, p.records(), quiet) != 0) return false;
        }
        CommandDriver::get().install();
        if (start_program_with(project) != 0) return false;
        if (!settle()) return false;
        // The pointer moves: the loop's first pass computes the menu states.
        return serve(MSG_MOUSE_MOVE, 0, 0, 5000, 5000);
    }

    // The saved image of the project records as the project writer makes it.
    std::vector<char> project_image() {
        const std::string path = work + "/image.TVL";
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        std::filesystem::remove(path);
        if (write_project(path, project_records(), quiet) != 0) return {};
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The records' invariants: the model's own checks and the pick file's counts.
    static std::string broken_invariants() {
        std::string out;
        if (tv::layer_model.NBOD > 0)
            for (const ModelViolation& v : model_violations(tv::layer_model))
                out += "model invariant " + std::to_string(v.invariant) + ": " + v.what + "; ";
        const PICKFILE& pf = pick_file;
        if (pf.NSHOTS < 0 || pf.NSHOTS > static_cast<int>(pf.SHOTS.size()))
            out += "NSHOTS " + std::to_string(pf.NSHOTS) + " with " + std::to_string(pf.SHOTS.size()) +
                   " shot records; ";
        else
            for (int s = 1; s <= pf.NSHOTS; ++s) {
                const SHOTTIMES& shot = pf.SHOTS[static_cast<std::size_t>(s - 1)];
                if (shot.NGEO < 0 || shot.NGEO > shot_capacity(shot))
                    out += "shot " + std::to_string(s) + ": NGEO " + std::to_string(shot.NGEO) +
                           " beyond its arrays (" + std::to_string(shot_capacity(shot)) + "); ";
            }
        return out;
    }
};

}  // namespace tv::test
