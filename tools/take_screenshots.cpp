// Pictures of the program's own windows for the README: the main window with
// a project loaded, the shot-record window of its first shot, the GRM window
// during a GRM run and the composite depth section the run ends in. The
// program is driven through its menus and dialogs (tools/harness_session.h);
// the pictures are grabs of the windows as they are drawn. Nothing is saved:
// the project is left as it was.
//
//   take_screenshots <project.TVL> <output folder>
//
// Run by tools/screenshots.sh.

#include <cstdio>
#include <filesystem>
#include <string>

#include "resources/command_ids.h"
#include "tools/harness_session.h"

namespace {

namespace fs = std::filesystem;
namespace t = tv::testing;
using tv::tools::Session;

constexpr int kWidth = 1280, kHeight = 860;

bool grab(int window, const fs::path& file) {
    Session::settle();
    if (!t::grab_window_png(window, file.string())) return Session::fail("cannot write " + file.string());
    std::printf("wrote %s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <project.TVL> <output folder>\n", argv[0]);
        return 2;
    }
    const fs::path project = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    if (!fs::is_regular_file(project)) {
        Session::fail("no project " + project.string());
        return 1;
    }
    fs::create_directories(out);
    Session session("tarnoval_screens");
    bool ok = session.start(project.string());
    if (ok && !tv::loop_state.LLOADED) ok = Session::fail("the project did not load");
    t::user_resize(0, kWidth, kHeight);
    ok = ok && grab(0, out / "main_window.png");

    // The first shot in the shot-record window, then Cancel.
    ok = ok && session.menu(tv::kCmdPickBreaks);
    const int shot_window = child_windows.IWINSHOT;
    if (ok && !t::window_open(shot_window)) ok = Session::fail("the shot window did not open");
    if (ok) t::user_resize(shot_window, kWidth, kHeight);
    ok = ok && grab(shot_window, out / "shot_window.png");
    ok = ok && session.menu(tv::kCmdCancel, shot_window);

    // A GRM run: the GRM window at its fit statistics, then the composite
    // depth section the main window shows after Close.
    bool grabbed = false;
    ok = ok && session.grm_interpretation(tv::kCmdGrmInterpretation,
                                          [&] { grabbed = grab(0, out / "grm_window.png"); });
    ok = ok && grabbed;
    ok = ok && grab(0, out / "composite_section.png");

    session.quit_without_saving();
    return ok ? 0 : 1;
}
