#pragma once
// The main program under test: a temporary home (so the user's settings are
// never touched), a working folder of its own, the current folder put back
// afterwards, and helpers that post messages and serve them one by one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/segy.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "library/settings_location.h"
#include "model/forward.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "shell/save_traces.h"
#include "shell/settings.h"
#include "tests/common/testdata.h"
#include "tests/storage/project_builders.h"

namespace tv::test {

// Answers OK to every modal request from now on, until drop_responders():
// for a command whose notes or refusals a test counts rather than scripts.
inline void answer_ok_until_dropped() {
    static std::function<tv::testing::ModalAnswer(const tv::testing::ModalRequest&)> ok =
        [](const tv::testing::ModalRequest&) {
            tv::testing::respond(ok);
            tv::testing::ModalAnswer a;
            a.button = MB_RESULT_OK;
            return a;
        };
    tv::testing::respond(ok);
}

// Save Traces' question whether to write the project's values into the
// trace file, answered `result` (MB_RESULT_OK Yes, MB_RESULT_NO, or
// MB_RESULT_CANCEL); the request it meets must be that question.
inline void answer_project_values(int result) {
    tv::testing::respond([result](const tv::testing::ModalRequest& r) {
        EXPECT_EQ(r.text.rfind(std::string(tv::kProjectValuesLead), 0), 0u) << r.text;
        tv::testing::ModalAnswer a;
        a.button = result;
        return a;
    });
}

class ProgramTest : public ::testing::Test {
protected:
    std::string root, home, work, saved_folder;

    void SetUp() override {
        tv::testing::start();
        root = temp_dir();
        home = root + "/home";
        work = root + "/work";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(work);
        IOsDirName(saved_folder);
        set_home_lookup([h = home] { return h; });
        IOsDirChange(work);
    }

    void TearDown() override {
        if (!loop_state.finished) WindowClose();
        IOsDirChange(saved_folder);
        set_home_lookup({});
        reset_segy_dialogs();
        set_layer_statistics_query({});
        reset_settings_state();
        reset_project_file_state();
    }

    static std::string settings_path() {
        std::string path;
        OPENUSERINI(path, false);
        return path;
    }

    // Writes a settings file of these lines (CR LF ends).
    static void write_settings(const std::vector<std::string>& lines) {
        std::string path;
        OPENUSERINI(path, true);
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }

    static std::string file_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

    // Everything a cancelled or refused command must leave as it was: the
    // project records as the project file stores them (pick file, model,
    // results, both sections, labels, grid, axes), the saved and loaded
    // flags and the title.
    std::string snapshot() const {
        const std::string path = root + "/snapshot.TVL";
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        EXPECT_EQ(write_project(path, project_records(), quiet), 0);
        std::string s = file_text(path);
        s += pick_file.PFNAME + "|" + std::to_string(pick_file.LSAVED) +
             std::to_string(loop_state.LLOADED) + std::to_string(pick_file.NBH) + "|" +
             tv::testing::window_title(0) + "|" + std::to_string(tv::layer_model.NBOD);
        return s;
    }

    // The value of a key line of the settings file written at exit, trailing
    // blanks dropped ("" when the key is absent).
    static std::string settings_value(const std::string& key) {
        std::istringstream in(file_text(settings_path()));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind(key, 0) != 0) continue;
            std::string value = line.substr(key.size());
            while (!value.empty() && value.back() == ' ') value.pop_back();
            return value;
        }
        return "";
    }

    // A full project named `name` written to folder/file (without the
    // composite section on request); returns the path.
    static std::string write_full_project(const std::string& folder, const std::string& file,
                                          const std::string& name = "line",
                                          bool with_section = true) {
        OwnedProject p = full_project();
        p.pf.PFNAME = name;
        if (!with_section) p.section = DDSECTION{};
        std::string path = folder + "/" + file;
        MessageBoxes quiet{[](std::string_view) {}, [](std::string_view) {}};
        EXPECT_EQ(write_project(path, p.records(), quiet), 0);
        return path;
    }

    // Serves what the window system queued (the first expose and resize of
    // a window just opened); false once the shutdown ran.
    static bool settle() {
        while (tv::testing::pending_messages() > 0)
            if (!serve_message()) return false;
        return !loop_state.finished;
    }
    // Posts one message and serves it after what was queued before it; false
    // once the shutdown ran.
    static bool serve(int type, int win, int value1 = 0, int x = 0, int y = 0) {
        if (!settle()) return false;
        tv::testing::post_message(type, win, value1, x, y);
        return serve_message();
    }
    static bool command(int id) { return serve(MSG_MENU, 0, id); }

    // The modal requests of one kind made since start().
    static int modal_count(tv::testing::ModalRequest::Kind kind) {
        int n = 0;
        for (const auto& r : tv::testing::modal_log())
            if (r.kind == kind) ++n;
        return n;
    }
    static std::string last_message_text() {
        for (auto it = tv::testing::modal_log().rbegin(); it != tv::testing::modal_log().rend();
             ++it)
            if (it->kind == tv::testing::ModalRequest::Kind::MessageBox) return it->text;
        return "";
    }
};

}  // namespace tv::test
