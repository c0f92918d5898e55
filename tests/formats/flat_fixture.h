#pragma once
// Shared set-up of the tests of the flat text imports and export: the kit's
// harness with a main window, a fresh folder, the remembered settings reset,
// files written and read back byte for byte, and the message boxes shown.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/flat_files.h"
#include "formats/import_settings.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/binary_file.h"
#include "tests/common/testdata.h"

namespace tv::test {

class FlatFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tv::testing::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        tv::reset_import_settings();
        dir = temp_dir();
    }
    void TearDown() override {
        tv::set_dialog_wait_hook(nullptr);
        tv::fail_writes_after(-1);
        EXPECT_EQ(tv::testing::pending_responders(), 0);
        WindowClose();
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // The message boxes shown since `from` (an index into the modal log).
    static std::vector<std::string> messages(std::size_t from = 0) {
        std::vector<std::string> r;
        const auto& log = tv::testing::modal_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == tv::testing::ModalRequest::Kind::MessageBox) r.push_back(log[i].text);
        return r;
    }
    // Answers the next n message boxes with OK.
    static void expect_boxes(int n) {
        for (int i = 0; i < n; ++i) tv::testing::answer_message_box(MB_RESULT_OK);
    }
    std::string dir;
};

// A wait hook for the own-loop dialogs that runs the next step at a wait
// with no message pending (so the dialog has acted on everything the step
// before did), and nothing after the last step.
inline std::function<void(int)> steps(std::vector<std::function<void(int)>> list) {
    auto k = std::make_shared<std::size_t>(0);
    return [list = std::move(list), k](int dialog) {
        if (*k < list.size() && tv::testing::pending_messages() == 0) list[(*k)++](dialog);
    };
}

inline std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void spit(const std::string& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

}  // namespace tv::test
