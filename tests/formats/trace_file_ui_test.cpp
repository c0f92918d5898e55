// The hooks the program runs with: the readers' failures reach the library's
// message boxes, the Cancel button of a progress dialog reaches the cancel
// poll, and the progress hooks touch no dialog while the program holds no
// progress dialog resource.

#include "formats/trace_file_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/seg2.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/common/testdata.h"
#include "tests/formats/seg2_fixture.h"

namespace {

namespace t = tv::testing;
using namespace tv::test;

class ProgramHooks : public ::testing::Test {
  protected:
    void SetUp() override {
        t::start();
        tv::reset_trace_file_ui();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        int type = 0;
        WinMessage m;
        do WMessagePeek(type, m);
        while (type != MSG_NONE);
    }
    void TearDown() override {
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }
};

TEST_F(ProgramHooks, ReaderFailureShowsTheLibraryMessageBox) {
    t::answer_message_box(MB_RESULT_OK);
    SHOTREC sr;
    EXPECT_EQ(SEG2IN(sr, tv::test::temp_dir() + "/none.sg2"), -1);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].kind, t::ModalRequest::Kind::MessageBox);
    EXPECT_EQ(t::modal_log()[0].title, "Kestrane Library Message");
    EXPECT_EQ(t::modal_log()[0].text.substr(0, 32), "SEG2IN - ERROR OPENING SEG2 FILE");
}

TEST_F(ProgramHooks, PushButtonCancelsALongRead) {
    Seg2Plan plan;
    for (int i = 0; i < 150; ++i) {
        Seg2Trace tr;
        tr.ns = 1;
        tr.data = float_block({1.0f}, false);
        plan.traces.push_back(tr);
    }
    const std::string path = tv::test::temp_dir() + "/long.sg2";
    write_bytes(path, build_seg2(plan).bytes);
    SHOTREC sr;
    ASSERT_EQ(SEG2IN(sr, path), 0);  // nothing pending: read through
    EXPECT_EQ(sr.NTRACE, 150);
    t::post_message(MSG_PUSH_BUTTON, 127, 2);  // the progress dialog's Cancel
    SHOTREC other;
    t::answer_message_box(MB_RESULT_OK);
    EXPECT_EQ(SEG2IN(other, path), 1);
    EXPECT_FALSE(other.LARRAYS);
    ASSERT_FALSE(t::modal_log().empty());
    EXPECT_EQ(t::modal_log().back().text, tv::test::of_file("INPUT TERMINATED BY USER", path, "\n"));
    // The progress dialog was shown for the read and is hidden again.
    EXPECT_EQ(t::current_dialog(), 127);
    EXPECT_FALSE(t::dialog_visible(127));
}

}  // namespace
