// Start-ups of the main program: empty, with a project from the command line
// or from the settings, with broken files, and the remembered main-window
// geometry.

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "resources/command_ids.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;
using tv::testing::ModalRequest;

// Writes settings and project files into a temporary home and working folder, starts the program
// on them and checks what the start left: title, menus, window size, loaded project and message
// boxes. Answers to expected boxes are queued before the start, since the boxes come up during it.
// The tests end with the Exit command, whose false result means that the shutdown ran, and many
// then read the settings file it wrote. Loops over cases call TearDown and SetUp themselves for a
// new home, while tests that start twice call only tv::testing::start() and so keep the first
// run's files.
int nint(double v) { return static_cast<int>(std::lround(v)); }

// The "[Windows]" section with every record at its start value but the main
// window's (the reader takes the records in their fixed order).
std::vector<std::string> windows_section(int x, int y, int w, int h, int state) {
    std::vector<std::string> lines{"[Windows]"};
    auto add = [&lines](const std::string& prefix, const WINDOWGEOM& g, bool position_only) {
        auto i5 = [](int v) { return IFmtWriteI(v, 5); };
        lines.push_back(prefix + " X=" + i5(g.X));
        lines.push_back(prefix + " Y=" + i5(g.Y));
        // Records that remember only a position have no W, H or State lines. As the reader takes
        // the records in fixed order, an extra line here would put it out of step.
        if (position_only) return;
        lines.push_back(prefix + " W=" + i5(g.W));
        lines.push_back(prefix + " H=" + i5(g.H));
        lines.push_back(prefix + " State=" + i5(g.State));
    };
    // The order must follow the values of Remembered, which count from 1, so prefixes[k - 1]
    // belongs to value k. A new remembered window needs its name at the matching place, or the
    // loop below reads past the end.
    const char* prefixes[] = {"Dialog",      "Window",      "Ref Window", "Shot Window",
                              "WSpect",      "WOutpt",      "WImpls",     "WInput",
                              "Pair Window", "Port Window", "Grid",       "XY Window",
                              "XY Dialog",   "Split Window", "Diff Window", "Diff Dialog"};
    for (int k = 1; k <= kRememberedCount; ++k) {
        auto which = static_cast<Remembered>(k);
        WINDOWGEOM g = default_geometry(which);
        if (which == Remembered::Window) g = {x, y, w, h, state};
        add(prefixes[k - 1], g, position_only(which));
    }
    lines.push_back(" ");
    return lines;
}

// The lines are taken by value, so the caller's list stays as it was and can be used again. An
// empty list gives a file with the [Files] section alone.
std::vector<std::string> with_last_file(std::vector<std::string> lines, const std::string& value) {
    lines.push_back("[Files]");
    lines.push_back("Last File=" + value);
    lines.push_back(" ");
    return lines;
}

TEST_F(ProgramTest, EmptyStartOpensTheMainWindowAndExitWritesTheSettings) {
    ASSERT_EQ(start_program_with(""), 0);
    EXPECT_TRUE(tv::testing::window_open(0));
    EXPECT_EQ(tv::testing::window_menu(0), 30001);
    EXPECT_EQ(tv::testing::window_toolbar(0), 30101);
    EXPECT_EQ(tv::testing::status_widths(0), (std::vector<int>{1500, 1500, 1200, 1200, 5000}));
    EXPECT_EQ(tv::testing::window_title(0), "Kestrane Limited Seismic Refraction Interpretation");
    // The title is exactly 50 characters, 46 letters and 4 spaces, so this also shows that no
    // padding blanks follow it.
    EXPECT_EQ(MAINWINDOW.title.size(), 50u);
    WindowSelect(0);
    EXPECT_EQ(WInfoWindow(1), nint(0.6 * WInfoScreen(1)));
    EXPECT_EQ(WInfoWindow(2), nint(0.6 * WInfoScreen(2)));
    // Item 9 is the window's state: 1 is normal and 2 maximised.
    EXPECT_EQ(WInfoWindow(9), 1);
    EXPECT_FALSE(loop_state.LLOADED);

    EXPECT_FALSE(tv::testing::toolbar_button_state(0, kCmdExportData).enabled);
    // The forward calculation asks the display switch for its statistics line.
    EXPECT_TRUE(layer_statistics_on());
    // The query must follow the flag at the moment it is asked, not a value taken at the start.
    // The flag is set back to true before the exit writes the settings that are compared with the
    // golden file.
    display_flags.LSTATS = false;
    EXPECT_FALSE(layer_statistics_on());
    display_flags.LSTATS = true;
    for (int id : {kCmdShowStatistics, kCmdColorFillVelocity, kCmdFitToForwardModeling,
                   kCmdInvertedModel, kCmdLikeDifferences})
        EXPECT_TRUE(tv::testing::menu_item_state(0, id).checked) << id;
    // Mouse moves and keys reach the loop.
    ASSERT_TRUE(settle());
    tv::testing::post_message(MSG_KEY_DOWN, 0, 'q');
    tv::testing::post_message(MSG_MOUSE_MOVE, 0, 0, 10, 10);
    EXPECT_EQ(tv::testing::pending_messages(), 2);
    EXPECT_TRUE(serve_message());
    EXPECT_TRUE(serve_message());

    EXPECT_FALSE(command(kCmdExit));
    // Once the shutdown has run, serving again must return false at once. TearDown also relies on
    // finished, to avoid closing the main window a second time.
    EXPECT_FALSE(serve_message());
    EXPECT_TRUE(loop_state.finished);
    ASSERT_TRUE(file_exists(settings_path()));
    // The golden file holds the values of the start-up on the test screen;
    // the folder the program ran in and the screen-based sizes are filled in.
    std::string golden = file_text(fixture_path("shell/empty_start.ini"));
    // Replaces each occurrence of the token, searching from the beginning every time. The value
    // must therefore not contain its own token, or the loop would never end.
    auto fill = [&golden](const std::string& token, const std::string& value) {
        for (std::size_t at; (at = golden.find(token)) != std::string::npos;)
            golden.replace(at, token.size(), value);
    };
    fill("@LASTDIR@", IFmtWriteA(work, 255));
    const int w = WInfoScreen(1), h = WInfoScreen(2);
    fill("@X@", IFmtWriteI(nint(0.05 * w), 5));
    fill("@W60@", IFmtWriteI(nint(0.6 * w), 5));
    fill("@H60@", IFmtWriteI(nint(0.6 * h), 5));
    fill("@W40@", IFmtWriteI(nint(0.4 * w), 5));
    fill("@H40@", IFmtWriteI(nint(0.4 * h), 5));
    // The whole text is compared, so line ends, field widths and the order of the keys count as
    // well as the values.
    EXPECT_EQ(file_text(settings_path()), golden);
    // No debug file is left in the working folder.
    EXPECT_FALSE(file_exists(work + "/tarnoval.dbg"));
}

TEST_F(ProgramTest, RelativeArgumentLoadsFromTheStartingFolderNotLastDir) {
    const std::string other = root + "/other";
    fs::create_directories(other);
    fs::create_directories(work + "/data");
    write_full_project(work + "/data", "line.TVL", "line");
    // The remembered folder holds no project. If the argument were resolved after the program had
    // moved there, data/line.TVL would not be found.
    write_settings({"[Directories]", "LastDir=" + other, " "});

    ASSERT_EQ(start_program_with("data/line.TVL"), 0);
    EXPECT_TRUE(loop_state.LLOADED);
    std::string folder;
    IOsDirName(folder);
    EXPECT_EQ(folder, other);
    EXPECT_EQ(tv::testing::window_title(0), "Kestrane Seismic Refraction Interpretation [line]");
    // The relative argument has become a full path from the starting folder, so it still names the
    // file although the current folder is now another one.
    EXPECT_EQ(project_file_name, work + "/data/line.TVL");
    EXPECT_EQ(pick_file.NSHOTS, 3);
    EXPECT_TRUE(pick_file.LSAVED);
    EXPECT_TRUE(tv::testing::menu_item_state(0, kCmdSave).enabled);

    // The key-help panel is up once, and the next menu command closes it.
    EXPECT_TRUE(tv::testing::dialog_visible(kKeyHelpInstance));
    EXPECT_TRUE(loop_state.LKEYHELP);
    EXPECT_TRUE(loop_state.LKEYHELPSEEN);
    EXPECT_TRUE(command(kCmdShowStatistics));  // Show Statistics, switched and back
    EXPECT_FALSE(tv::testing::dialog_loaded(kKeyHelpInstance));
    EXPECT_TRUE(command(kCmdShowStatistics));
    EXPECT_FALSE(loop_state.LKEYHELP);
    // Asking for the panel again does nothing, because LKEYHELPSEEN outlasts the closing of the
    // panel.
    show_key_help_once();
    EXPECT_FALSE(tv::testing::dialog_loaded(kKeyHelpInstance));

    // The layout the redraw left: travel times above, the model below.
    EXPECT_FLOAT_EQ(TTAXES.YORIG, 4.25f);
    // YLEN times NY is the full height of a plot; both plots come out 3.0 high.
    EXPECT_FLOAT_EQ(TTAXES.YLEN * static_cast<float>(TTAXES.NY), 3.0f);
    EXPECT_FALSE(TTAXES.LBOTTOM);
    EXPECT_FLOAT_EQ(BDAXES.YLEN * static_cast<float>(BDAXES.NY), 3.0f);

    // An expose redraws the main window.
    tv::testing::start_journal(0);
    EXPECT_TRUE(serve(MSG_EXPOSE, 0));
    bool cleared = false;
    for (const auto& p : tv::testing::journal(0)) cleared = cleared || p.kind == "clear";
    EXPECT_TRUE(cleared);
    tv::testing::stop_journal(0);
    EXPECT_FALSE(command(kCmdExit));
}

TEST_F(ProgramTest, KeyHelpPanelOnlyWithTheCompositeSection) {
    for (bool section : {false, true}) {
        SCOPED_TRACE(section ? "with the composite section" : "without it");
        // The framework has already run SetUp once, so each round, the first included, tears that
        // down and begins with a new home and reset settings and project state.
        TearDown();
        SetUp();
        const std::string path = write_full_project(work, "line.TVL", "line", section);
        ASSERT_EQ(start_program_with(path), 0);
        ASSERT_TRUE(loop_state.LLOADED);
        EXPECT_EQ(dd_section.LPRESENT, section);
        EXPECT_EQ(tv::testing::dialog_visible(kKeyHelpInstance), section);
        // Without the section the panel is not marked as seen either, so its one showing is not
        // used up by a project that has nothing for it.
        EXPECT_EQ(loop_state.LKEYHELPSEEN, section);
        EXPECT_FALSE(command(kCmdExit));
    }
}

TEST_F(ProgramTest, RayRedrawShowsTheMisfitAndLeavesTheProjectAlone) {
    const std::string path = write_full_project(work, "rays.TVL", "rays");
    write_settings({"[Flags]", "LRAYS=T", " "});
    // Built by the same function that write_full_project uses, so it holds the values the file was
    // written from and can stand for the state before the start.
    OwnedProject before = full_project();
    ASSERT_EQ(start_program_with(path), 0);
    ASSERT_TRUE(loop_state.LLOADED);
    ASSERT_TRUE(display_flags.LRAYS);
    std::vector<std::string> parts = tv::testing::status_texts(0);
    ASSERT_GE(parts.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the number after it is left open.
    EXPECT_EQ(parts[2].rfind("RMS: ", 0), 0u) << parts[2];
    EXPECT_EQ(pick_file.NLAYERS, before.pf.NLAYERS);
    EXPECT_EQ(pick_file.LRECIP, before.pf.LRECIP);
    // Compares the complete stored array, so a single element changed by the ray redraw would fail
    // the test.
    EXPECT_EQ(pick_file.RECIP.storage(), before.pf.RECIP.storage());
    EXPECT_FALSE(command(kCmdExit));
}

// Broken project files, named on the command line or by "Last File=".
TEST_F(ProgramTest, BrokenProjectCostsOneMessageAndStartsEmpty) {
    // A named pipe, whose open waits for a writer, blocked the start for
    // good; a folder was "not found".
    enum class Kind { Truncated, OtherKind, Pipe, Folder };
    struct Case {
        const char* what;
        Kind kind;
        bool on_command_line;
    };
    const Case cases[] = {
        {"truncated, command line", Kind::Truncated, true},
        {"truncated, last file", Kind::Truncated, false},
        {"other kind, command line", Kind::OtherKind, true},
        {"other kind, last file", Kind::OtherKind, false},
        {"a named pipe, command line", Kind::Pipe, true},
        {"a named pipe, last file", Kind::Pipe, false},
        {"a folder, last file", Kind::Folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string good = write_full_project(work, "good.TVL");
        const std::string broken = work + "/broken.TVL";
        switch (c.kind) {
            case Kind::Truncated: {
                std::string bytes = file_text(good);
                // The first half of a good project begins like a real one and then breaks off, so
                // the failure comes in the middle of reading and not at the first look, as with
                // the notes below.
                std::ofstream(broken, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
                break;
            }
            case Kind::OtherKind:
                std::ofstream(broken, std::ios::binary) << "These are notes, not a project.\r\n";
                break;
            case Kind::Pipe: ASSERT_EQ(::mkfifo(broken.c_str(), 0644), 0); break;
            case Kind::Folder: fs::create_directories(broken); break;
        }
        // With the broken file on the command line, "Last File=" names the
        // good project, which is not tried and is kept.
        write_settings(with_last_file({"[Flags]", "LFeet=T", " "},
                                      c.on_command_line ? good : broken));
        // One answer is queued. No answer left over and a count of one together show that the box
        // came up exactly once.
        tv::testing::answer_message_box(MB_RESULT_OK);
        ASSERT_EQ(start_program_with(c.on_command_line ? broken : ""), 0);
        EXPECT_EQ(tv::testing::pending_responders(), 0);
        EXPECT_EQ(modal_count(ModalRequest::Kind::MessageBox), 1);
        if (c.kind == Kind::Pipe || c.kind == Kind::Folder) {
            // The full text is checked only for the pipe and the folder. The constant's first
            // character is left out, as the message continues directly after the path without it.
            EXPECT_EQ(last_message_text(), "CANNOT OPEN FILE: " + broken + std::string(kProjectNotAFile).substr(1));
        }
        EXPECT_FALSE(loop_state.LLOADED);
        EXPECT_EQ(tv::testing::window_title(0), std::string(kStartTitle));
        EXPECT_FALSE(tv::testing::dialog_loaded(kKeyHelpInstance));
        EXPECT_FALSE(tv::testing::menu_item_state(0, kCmdSave).enabled);
        // Nothing of the half-read project may remain: a name left here would look like a loaded
        // project to later commands.
        EXPECT_TRUE(pick_file.PFNAME.empty());
        // The feet setting survives the failed load.
        EXPECT_EQ(plot_units, "(ft)");
        EXPECT_FALSE(command(kCmdExit));
        EXPECT_EQ(settings_value("LFeet="), "T");
        // A broken file given as an argument leaves the remembered good project in place. A broken
        // remembered file is forgotten, so the next start does not stumble over it again.
        EXPECT_EQ(settings_value("Last File="), c.on_command_line ? good : "");
    }
}

// A settings file with a value that cannot be read, and a project named on
// the command line that is not there: one message each, then the empty main
// window, ready for work.
TEST_F(ProgramTest, DamagedSettingsOrAMissingProjectCostOneMessageAndStartEmpty) {
    struct Case {
        const char* what;
        std::vector<std::string> settings;
        const char* argument;  // in the working folder; "" for none
        const char* message;   // how the message starts
    };
    std::vector<std::string> damaged = windows_section(10, 20, 800, 600, 1);
    // Entry 0 is the section line and entry 1 is "Dialog X=", so entry 2 is "Dialog Y=". The value
    // keeps its width of five characters, which leaves the letter as the only fault.
    damaged[2] = "Dialog Y=  1O5";  // a letter O for a zero
    const Case cases[] = {
        {"damaged settings", damaged, "", "Read error IN Tarnoval.INI"},
        {"missing project", {"[Flags]", "LFeet=F", " "}, "gone.TVL", "CANNOT FIND FILE: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        write_settings(c.settings);
        tv::testing::answer_message_box(MB_RESULT_OK);
        // Tests the first character, so that an empty argument stays empty and does not turn into
        // the path of the working folder.
        const std::string argument = *c.argument ? work + "/" + c.argument : "";
        ASSERT_EQ(start_program_with(argument), 0);
        ASSERT_TRUE(settle());
        EXPECT_EQ(tv::testing::pending_responders(), 0);
        EXPECT_EQ(modal_count(ModalRequest::Kind::MessageBox), 1);
        // Only the beginning is compared, because the rest of the text depends on the case and on
        // the temporary folder.
        EXPECT_EQ(last_message_text().rfind(c.message, 0), 0u) << last_message_text();
        EXPECT_FALSE(loop_state.LLOADED);
        EXPECT_EQ(tv::testing::window_title(0), std::string(kStartTitle));
        EXPECT_TRUE(pick_file.PFNAME.empty());
        // Create Spread needs no project and must be usable after either fault, while Save has
        // nothing to save yet.
        EXPECT_TRUE(tv::testing::menu_item_state(0, kCmdCreateSpread).enabled);  // Create Spread
        EXPECT_FALSE(tv::testing::menu_item_state(0, kCmdSave).enabled);         // Save
        EXPECT_FALSE(command(kCmdExit));
        EXPECT_TRUE(file_exists(settings_path()));
    }
}

// A resource file with a fault leaves its dialogs out: the start says so
// once, in a box that names the file, the line and the fault, and the
// program then starts and runs as it does without the file.
TEST_F(ProgramTest, AResourceFaultIsShownOnceAtTheStart) {
    // The destructor loads the regular resources again even when an ASSERT leaves the test early;
    // otherwise the broken file would stay in force for the tests that follow.
    struct ReloadAfter {
        ~ReloadAfter() { tv::testing::reload_resources(); }
    } reload_after;
    // The fault is the "0,5" in the second line of this text, with a comma where the range needs a
    // separate number, hence the ":2:" in the expected message.
    tv::testing::reload_resources("dialogs/broken.res", "dialog 9990 \"Broken\"\n  real 1 range 0,5 1\nend\n");
    tv::testing::answer_message_box(MB_RESULT_OK);
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(tv::testing::pending_responders(), 0);
    ASSERT_EQ(modal_count(ModalRequest::Kind::MessageBox), 1);
    const ModalRequest& box = tv::testing::modal_log().back();
    EXPECT_EQ(box.text, std::string(kResourceFaultsWarning) +
                            "\n\ndialogs/broken.res:2: expected a number or \"*\" in the range, not \"0,5\"\n");
    EXPECT_EQ(box.icon, MB_ICON_EXCLAMATION);
    EXPECT_EQ(tv::testing::window_menu(0), 30001);
    EXPECT_TRUE(serve(MSG_MOUSE_MOVE, 0, 0, 10, 10));
    EXPECT_TRUE(tv::testing::menu_item_state(0, kCmdCreateSpread).enabled);
    EXPECT_FALSE(command(kCmdExit));
    EXPECT_TRUE(loop_state.finished);
    // Counted again after the exit, since the fault must not be reported a second time while the
    // program runs or closes.
    EXPECT_EQ(modal_count(ModalRequest::Kind::MessageBox), 1);
}

TEST_F(ProgramTest, ProjectArgumentIsTestedWithoutCaseAndLoadedAsGiven) {
    fs::create_directories(work + "/Mixed");
    // The lower-case extension must be accepted as that of a project, yet the name has to be
    // opened and remembered in its own spelling: where file names are case-sensitive, a name
    // changed to capitals would not be found.
    const std::string mixed = write_full_project(work + "/Mixed", "Line7.tvl", "Line7");
    const std::string last = write_full_project(work, "last.TVL", "last");
    write_settings(with_last_file({}, last));

    ASSERT_EQ(start_program_with("Mixed/Line7.tvl"), 0);
    EXPECT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(project_file_name, mixed);
    EXPECT_EQ(tv::testing::window_title(0), "Kestrane Seismic Refraction Interpretation [Line7]");
    EXPECT_FALSE(command(kCmdExit));
    EXPECT_EQ(settings_value("Last File="), mixed);

    // An argument that names no project file is ignored: "Last File=" loads.
    write_settings(with_last_file({}, last));
    // Resets the simulated window system for a second run but leaves the home folder alone, so the
    // settings just written are read.
    tv::testing::start();
    ASSERT_EQ(start_program_with("x.txt"), 0);
    EXPECT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(tv::testing::window_title(0), "Kestrane Seismic Refraction Interpretation [last]");
    EXPECT_FALSE(command(kCmdExit));
}

TEST_F(ProgramTest, SecondStartReloadsTheFirstStartsProject) {
    fs::create_directories(work + "/p");
    const std::string path = write_full_project(work + "/p", "first.TVL", "first");
    ASSERT_EQ(start_program_with(path), 0);
    ASSERT_TRUE(loop_state.LLOADED);
    EXPECT_FALSE(command(kCmdExit));
    EXPECT_EQ(settings_value("Last File="), path);

    // No settings are written in between: the second start, without an argument, has only what the
    // first exit stored to go by.
    tv::testing::start();
    ASSERT_EQ(start_program_with(""), 0);
    EXPECT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(project_file_name, path);
    EXPECT_EQ(tv::testing::window_title(0), "Kestrane Seismic Refraction Interpretation [first]");
    EXPECT_FALSE(command(kCmdExit));
}

TEST_F(ProgramTest, OldBareLastFileNameIsReloadedFromLastDir) {
    const std::string folder = root + "/old";
    fs::create_directories(folder);
    write_full_project(folder, "survey.TVL", "survey");
    std::vector<std::string> lines{"[Directories]", "LastDir=" + folder, " "};
    // The name has neither folder nor extension, so the program has to complete it to
    // LastDir/survey.TVL. The exit then stores the full path, and later starts no longer depend on
    // LastDir for it.
    write_settings(with_last_file(lines, "survey"));
    ASSERT_EQ(start_program_with(""), 0);
    EXPECT_TRUE(loop_state.LLOADED);
    EXPECT_EQ(pick_file.PFNAME, "survey");
    EXPECT_FALSE(command(kCmdExit));
    EXPECT_EQ(settings_value("Last File="), folder + "/survey.TVL");
}

TEST_F(ProgramTest, RememberedMainWindowGeometry) {
    struct Case {
        const char* what;
        int w, h, state;    // remembered
        bool maximise;      // the user maximises it before Exit
        bool default_size;  // opens with the screen-based width
        int stored_state;
    };
    const Case cases[] = {
        {"state 0 opens normal", 700, 500, 0, false, false, 1},
        {"state 3 opens normal", 700, 500, 3, false, false, 1},
        {"closed maximised keeps the normal size", 700, 500, 1, true, false, 2},
        {"width 0 takes the default", 0, 500, 1, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        write_settings(windows_section(40, 30, c.w, c.h, c.state));
        ASSERT_EQ(start_program_with(""), 0);
        WindowSelect(0);
        // The window opens normal whichever state was remembered, 0 and 3 included.
        EXPECT_EQ(WInfoWindow(9), 1);
        const int screen_w = WInfoScreen(1);
        // Width and height fall back separately: in the last case the width 0 gives 0.6 of the
        // screen, while the remembered height of 500 is still used.
        const int want_w = c.default_size ? nint(0.6 * screen_w) : c.w;
        const int want_h = c.h;
        EXPECT_EQ(WInfoWindow(1), want_w);
        EXPECT_EQ(WInfoWindow(2), want_h);
        // Maximised after the sizes were checked and just before the exit, which must store state
        // 2 together with the normal 700 by 500, so that the size to go back to is not lost.
        if (c.maximise) tv::testing::set_window_state(0, 2);
        EXPECT_FALSE(command(kCmdExit));
        // The stored state is the one at closing and not the one read: the remembered 0 and 3 are
        // both written back as 1.
        EXPECT_EQ(settings_value("Window State="), IFmtWriteI(c.stored_state, 5));
        EXPECT_EQ(settings_value("Window W="), IFmtWriteI(want_w, 5));
        EXPECT_EQ(settings_value("Window H="), IFmtWriteI(want_h, 5));
    }
}

}  // namespace
}  // namespace tv::test
