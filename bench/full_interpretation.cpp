// One full interpretation of the planned three-layer survey of the
// end-to-end test (tests/shell/synthetic_survey.h: 24 geophones 5 m apart,
// five shots, a dipping second boundary, 0.2 ms of noise), as a user runs it
// from the main window: Estimate Model with its two inversions, Invert Model
// as often as the test chooses it, Estimate Layer Assignments, Estimate
// Reciprocal Times, and GRM
// Interpretation through Make Composite Section and its views to Close.
// The survey is made once and saved; each iteration opens it again (not
// timed) so every run starts from the same data.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/scratch_file.h"
#include "kit/testing.h"
#include "library/settings_location.h"
#include "resources/command_ids.h"
#include "tests/shell/interpretation_driver.h"
#include "tests/shell/synthetic_survey.h"

namespace {

namespace fs = std::filesystem;
namespace drive = tv::test::drive;

void FullInterpretation(benchmark::State& state) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path home = fs::temp_directory_path() / ("tarnoval-bench-home-" + std::to_string(::getpid()));
    fs::create_directories(home);
    tv::set_home_lookup([s = home.string()] { return s; });
    tv::testing::start();
    static const tv::bench::ScratchFile project("interpretation.TVL");
    LAYERMODEL truth;
    std::string fault;
    if (tv::start_program_with("") != 0 || !tv::test::make_synthetic_survey(truth, fault)) {
        state.SkipWithError(("the survey was not made: " + fault).c_str());
        return;
    }
    // A new file each run of the benchmark, so Save As asks nothing more.
    fs::remove(project.path());
    tv::testing::answer_file(project.path());
    if (!drive::choose(tv::kCmdSaveAs)) {
        state.SkipWithError("Save As failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tv::pick_file.LSAVED = true;
        tv::testing::answer_file(project.path());
        const bool opened = drive::choose(tv::kCmdOpen) && tv::loop_state.LLOADED;
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the survey did not open");
            break;
        }
        tv::test::answer_synthetic_estimate();
        bool ran = drive::choose(tv::kCmdEstimateModel);
        for (int k = 0; ran && k < tv::test::kSyntheticInversions; ++k)
            ran = drive::choose(tv::kCmdInvertModel);
        ran = ran && drive::choose(tv::kCmdEstimateLayerAssignments) &&
              drive::choose(tv::kCmdEstimateReciprocalTimes);
        drive::Coverage coverage;
        std::vector<std::string> grm_messages;
        if (!ran || !drive::run_grm(coverage, fault, grm_messages)) {
            state.SkipWithError(("the interpretation stopped: " + fault).c_str());
            break;
        }
    }
    tv::pick_file.LSAVED = true;
    WindowClose();
    fs::remove_all(home);
}
BENCHMARK(FullInterpretation)->Unit(benchmark::kMillisecond);

}  // namespace
