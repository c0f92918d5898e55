// Makes the example project of examples/ from a field survey of five SEG-2
// shots, with the program itself: the shots are shortened to their first
// 8000 samples (1 s at 0.125 ms; the first breaks lie within 0.1 s, but the
// automatic picks of shorter records came out worse) and written again by
// the program's SEG-2 writer beside the project; then the program, driven through
// its own menus and dialogs, creates the spread from them (with its automatic
// picks), takes the survey's hand picks where given (clicked on the traces in
// Edit > Pick Breaks, shot by shot), estimates the layer assignments, estimates and inverts the model,
// assigns the arrivals to its layers, estimates the reciprocal times, runs a GRM interpretation to its composite
// section and saves the project with File > Save As.
//
//   make_example <folder with the SEG-2 shots> <output folder> [project name [samples kept [hand picks .sgt]]]
//
// The file dialog gives the chosen shots by their full paths; the example
// names them by their file names, relative to the project file beside them,
// so that the program finds them there wherever the folder is copied and no
// path of the machine that made it is stored.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/seg2.h"
#include "library/axis.h"
#include "resources/command_ids.h"
#include "storage/shot_record.h"
#include "tests/common/hand_picks.h"
#include "tools/harness_session.h"

namespace {

namespace fs = std::filesystem;
using tv::tools::Session;

int kept_samples = 8000;
constexpr int kImportFormatDialog = 139, kTraceDataChoice = 1209, kMetres = 1127;

// A left click in the shot window at a trace-axis value and a time (ms),
// in the window's relative units, as the pointer gives it.
void click_trace(float u, float t_ms, int time) {
    const float px = PLOFX(u, TRAXES) + TRAXES.XORIG;
    const float py = PLOFY(t_ms, TRAXES) + TRAXES.YORIG;
    const int x = static_cast<int>(std::lround(px * 1000.0f));
    const int y = static_cast<int>(std::lround(10000.0f - py * 1250.0f));
    tv::testing::post_message(MSG_MOUSE_DOWN, child_windows.IWINSHOT, MOUSE_LEFT, x, y, time);
    Session::settle();
    tv::testing::post_message(MSG_MOUSE_UP, child_windows.IWINSHOT, MOUSE_LEFT, x, y, time + 50);
    Session::settle();
}

// Edit > Pick Breaks, and on every shot the hand pick of each trace clicked
// on its trace, Next Shot between the shots and OK after the last: the
// geophysicist's picks entered as a user enters them. Traces without a hand
// pick keep the automatic one.
bool enter_hand_picks(Session& session, const tv::test::HandPicks& hand) {
    if (!session.menu(tv::kCmdPickBreaks)) return false;
    for (int s = 1; s <= tv::pick_file.NSHOTS; ++s) {
        if (!tv::testing::window_open(child_windows.IWINSHOT)) return Session::fail("the shot window closed");
        const int sp = tv::test::point_at(hand, tv::shot_record.SHOTX);
        int time = 1000;
        for (int k = 1; sp > 0 && k <= tv::shot_record.NTRACE; ++k) {
            const float x = tv::shot_record.GEOLOC[static_cast<std::size_t>(k - 1)];
            const auto it = hand.time.find({sp, tv::test::point_at(hand, x)});
            if (it == hand.time.end()) continue;
            click_trace(tv::trace_parms.LGEOPOS ? x : static_cast<float>(k), 1000.0f * it->second, time);
            time += 1000;
        }
        if (!session.menu(s == tv::pick_file.NSHOTS ? tv::kCmdClose : tv::kCmdNextShot,
                          child_windows.IWINSHOT))
            return false;
    }
    if (tv::testing::window_open(child_windows.IWINSHOT)) return Session::fail("the shot window stayed open");
    return true;
}

// The shot files of the survey folder, in name order.
std::vector<fs::path> shot_files(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".dat") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Reads a shot and writes its first kept_samples samples as 32-bit floats,
// little-endian, under `target`.
bool shorten(const fs::path& source, const fs::path& target) {
    SHOTREC sr;
    if (SEG2IN(sr, source.string()) != 0) return Session::fail("cannot read " + source.string());
    sr.NSAMP = std::min(sr.NSAMP, kept_samples);
    const int written = SEG2OUT(sr, target.string());
    int status = 0;
    DEALLOCSR(sr, status);
    if (written != 0) return Session::fail("cannot write " + target.string());
    return true;
}

void report() {
    const LAYERMODEL& m = tv::layer_model;
    std::printf("shots %d, picks per shot:", tv::pick_file.NSHOTS);
    for (int s = 0; s < tv::pick_file.NSHOTS; ++s) {
        const SHOTTIMES& shot = tv::pick_file.SHOTS[static_cast<std::size_t>(s)];
        int picked = 0;
        for (int g = 0; g < shot.NGEO; ++g) picked += shot.TRTIMES[static_cast<std::size_t>(g)] < 1.0e9f;
        std::printf(" %d", picked);
    }
    std::printf("\nmodel: %d boundaries, background %.0f m/s, layers", m.NBOD, m.VBKG);
    for (int i = 0; i < m.NBOD; ++i) std::printf(" %.0f", m.VBOD[static_cast<std::size_t>(i)]);
    std::printf(" m/s, rms %.2f ms\n", tv::pick_file.RMSERR);
    const DDSECTION& s = tv::dd_section;
    float shallowest = 1.0e30f, deepest = -1.0e30f;
    for (int i = 1; i <= s.NP; ++i) {
        const float d = s.DDDPTH(i, 1);
        if (!(d < 1.0e10f)) continue;
        shallowest = std::min(shallowest, d);
        deepest = std::max(deepest, d);
    }
    std::printf("composite section: %s, %d positions, ", s.LPRESENT ? "present" : "absent", s.NP);
    if (shallowest <= deepest)
        std::printf("refractor %.1f to %.1f m deep\n", shallowest, deepest);
    else
        std::printf("no valid depth\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <folder with the SEG-2 shots> <output folder> [project name [samples kept "
                     "[hand picks .sgt]]]\n",
                     argv[0]);
        return 2;
    }
    const fs::path survey = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    const std::string name = argc > 3 ? argv[3] : "field_line";
    if (argc > 4) kept_samples = std::max(1, std::atoi(argv[4]));
    tv::test::HandPicks hand;
    if (argc > 5) {
        hand = tv::test::read_sgt(fs::absolute(argv[5]).string());
        if (hand.time.empty()) {
            Session::fail(std::string("no hand picks in ") + argv[5]);
            return 1;
        }
    }
    const std::vector<fs::path> sources = shot_files(survey);
    if (sources.empty()) {
        Session::fail("no .dat shot files in " + survey.string());
        return 1;
    }

    fs::create_directories(out);
    Session session("tarnoval_example");

    std::vector<std::string> chosen;
    for (const fs::path& p : sources) {
        if (!shorten(p, out / p.filename())) return 1;
        chosen.push_back(p.filename().string());
    }

    // The program works in the output folder, as a user who keeps the
    // shots beside the project.
    fs::current_path(out);
    bool ok = session.start("");
    session.fill_dialog(kImportFormatDialog, [] {
        tv::testing::click_button(kImportFormatDialog, kTraceDataChoice);
        tv::testing::click_button(kImportFormatDialog, kMetres);
    });
    session.choose_files(chosen);
    ok = ok && session.menu(tv::kCmdCreateSpread);
    if (ok && tv::pick_file.NSHOTS != static_cast<int>(chosen.size()))
        ok = Session::fail("Create Spread did not take every shot");
    for (int s = 0; ok && s < tv::pick_file.NSHOTS; ++s) {
        std::string& file = tv::pick_file.SHOTS[static_cast<std::size_t>(s)].SRFILE;
        file = fs::path(file).filename().string();
    }
    if (ok && !hand.time.empty()) ok = enter_hand_picks(session, hand);
    ok = ok && session.menu(tv::kCmdEstimateLayerAssignments);
    if (ok && !tv::pick_file.LASSIGNED) ok = Session::fail("the arrivals were not assigned");
    ok = ok && session.menu(tv::kCmdEstimateModel);
    if (ok && tv::layer_model.NBOD < 1) ok = Session::fail("no model was estimated");
    ok = ok && session.menu(tv::kCmdInvertModel);
    // The estimate leaves the arrivals to be assigned again to its layers,
    // which the reciprocal times and the GRM run need.
    ok = ok && session.menu(tv::kCmdEstimateLayerAssignments);
    ok = ok && session.menu(tv::kCmdEstimateReciprocalTimes);
    if (ok && !tv::pick_file.LRECIP) ok = Session::fail("no reciprocal times were estimated");
    ok = ok && session.grm_interpretation(tv::kCmdGrmInterpretation);
    if (ok && !tv::dd_section.LPRESENT) ok = Session::fail("the GRM run left no composite section");
    session.choose_files({name + ".TVL"});
    ok = ok && session.menu(tv::kCmdSaveAs);
    if (ok && !tv::pick_file.LSAVED) ok = Session::fail("Save As did not save the project");
    if (ok) report();
    session.menu(tv::kCmdExit);
    if (!ok) return 1;
    std::printf("wrote %s\n", (out / (name + ".TVL")).string().c_str());
    return 0;
}
