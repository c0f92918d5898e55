// The trace-file option dialogs through the harness, and the sample-count
// bytes question asked by the SEG-Y writer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/trace_output_dialogs.h"
#include "formats/seg2.h"
#include "formats/segy.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "storage/shot_record.h"
#include "tests/common/testdata.h"
#include "tests/formats/flat_fixture.h"

namespace {
namespace t = tv::testing;
using tv::test::steps;

// Runs the trace output and import dialogs through the kit's harness and checks what they hand
// back. A test first queues an answer, or installs a wait hook whose steps click and type, and
// then calls the dialog routine, which does not return until a button has ended the dialog. The
// dialog routines report OK (button 1) as status 0 and Cancel (button 2) as -1. The start bytes
// and the remove-delay switch are globals that outlive a dialog, so the fixture clears them before
// and after a test.
class TraceOutputDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        SEGYNSBYTES = SEGYSTARTBYTES{};
        IREMOVEDELAY = 0;
        // ModalOptionDialogs expects its first opening to show the start options, so whatever an
        // earlier test stored has to go. Unlike the two globals above, these options are not reset
        // again in TearDown.
        tv::reset_ascii_trace_options();
    }
    void TearDown() override {
        // The hook's steps hold references to locals of the test body, which are gone by now, so
        // the hook must not survive into the next test.
        tv::set_dialog_wait_hook(nullptr);
        tv::reset_segy_dialogs();
        SEGYNSBYTES = SEGYSTARTBYTES{};
        IREMOVEDELAY = 0;
        // A responder still queued means that a dialog or message box the test counted on did not
        // come up.
        EXPECT_EQ(t::pending_responders(), 0);
        WindowClose();
    }
    // The checked buttons among `ids` of a loaded dialog.
    static std::vector<int> checked(int dialog, std::vector<int> ids) {
        std::vector<int> r;
        // The result follows the order of `ids`, not the order of clicking, so an expected list
        // has to be written in that same order.
        for (int id : ids)
            if (t::dialog_field(dialog, id).value == 1) r.push_back(id);
        return r;
    }
};

// 1169 to 1172 pick the number format, 1173 and 1178 switch EBCDIC on and off, 1174 and 1175 pick
// least or most significant byte first.
const std::vector<int> kSegyButtons = {1169, 1170, 1171, 1172, 1173, 1174, 1175, 1178};

TEST_F(TraceOutputDialogs, SegyOutputParameters) {
    struct Case {
        const char* what;
        int format;
        bool big, ebcdic;
        std::vector<int> shown;   // checked when the dialog opens
        std::vector<int> clicks;  // then clicked in order
        int exit;
        int out_format;
        bool out_big, out_ebcdic;
        int status;
    };
    // The third row goes in with `big` false and comes out true although it is cancelled: the
    // order corrected on opening stays, while the click on 1171 is dropped and the format remains
    // 0. In the seventh row, clicking 1171 turns format 2 into 3 and leaves the byte order alone.
    const Case cases[] = {
        {"floating point opens most significant first; least significant then means IEEE", 1, false, false,
         {1169, 1175, 1178}, {1174}, 1, 5, false, false, 0},
        {"choosing floating point again selects most significant first", 1, false, false, {1169, 1175, 1178},
         {1174, 1169}, 1, 1, true, false, 0},
        {"a Cancel keeps the byte order set on opening", 0, false, true, {1169, 1173, 1175}, {1171}, 2, 0, true,
         true, -1},
        {"16-bit integer, least significant first, ASCII: OK without edits", 3, false, false, {1171, 1174, 1178},
         {}, 1, 3, false, false, 0},
        {"the same cancelled", 3, false, false, {1171, 1174, 1178}, {1170, 1175}, 2, 3, false, false, -1},
        {"IEEE passed in", 5, false, true, {1172, 1173, 1174}, {}, 1, 5, false, true, 0},
        {"integer formats keep the order chosen", 2, true, true, {1170, 1173, 1175}, {1171, 1178}, 1, 3, true,
         false, 0},
        {"format 4 selects no format button", 4, true, false, {1175, 1178}, {}, 1, 4, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 9 is neither the 0 nor the -1 expected below, so a routine that forgot to set the status
        // would fail the check.
        int format = c.format, status = 9;
        bool big = c.big, ebcdic = c.ebcdic;
        std::vector<int> shown;
        // One click a step, so the dialog answers each before the next.
        std::vector<int> presses = c.clicks;
        // With the ending button as the last press, even a case without clicks has one step, and
        // the opening checks made at step 0 run for it too.
        presses.push_back(c.exit);
        std::vector<std::function<void(int)>> clicks;
        // The index and the button id are copied into the step because it runs later, inside
        // SEGYOUTPUTDLG, when this loop is over. `shown` is captured by reference and lives until
        // the end of the case.
        for (std::size_t i = 0; i < presses.size(); ++i)
            clicks.push_back([&, i, id = presses[i]](int dialog) {
                if (i == 0) {
                    EXPECT_EQ(dialog, 124);
                    EXPECT_EQ(t::dialog_title(124), "SEG-Y Output Parameters");
                    shown = checked(124, kSegyButtons);
                }
                EXPECT_TRUE(t::click_button(124, id));
            });
        tv::set_dialog_wait_hook(steps(clicks));
        SEGYOUTPUTDLG(format, big, ebcdic, status);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(format, c.out_format);
        EXPECT_EQ(big, c.out_big);
        EXPECT_EQ(ebcdic, c.out_ebcdic);
        EXPECT_FALSE(t::dialog_loaded(124));
    }
}

TEST_F(TraceOutputDialogs, Seg2OutputParametersAndTheRemoveDelaySwitch) {
    struct Case {
        int format;
        bool big;
        int remove_delay;
        std::vector<int> shown;
        std::function<void()> fill;
        int button;
        int out_format;
        bool out_big;
        int out_remove_delay;
    };
    const std::vector<int> ids = {1169, 1170, 1171, 1174, 1175, 1193};
    // A format outside 1 to 3 opens on the nearest button: 0 shows 1169 and OK stores 1, 7 shows
    // 1171 and OK stores 3. OK writes the switch as 1 or 0, so -1 comes back as 1, whereas Cancel
    // leaves the -1 as it was.
    const Case cases[] = {
        {0, false, 0, {1169, 1174}, [] { WDialogPutCheckBox(1193, 1); }, 1, 1, false, 1},
        {2, true, 1, {1170, 1175, 1193}, {}, 1, 2, true, 1},
        // The settings file stores the switch as -1: it is on and stays on.
        {7, false, -1, {1171, 1174, 1193}, {}, 1, 3, false, 1},
        {3, false, -1, {1171, 1174, 1193}, [] { WDialogPutCheckBox(1193, 0); WDialogPutRadioButton(1175); }, 1, 3,
         true, 0},
        {2, false, -1, {1170, 1174, 1193}, [] { WDialogPutRadioButton(1169); }, 2, 2, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        IREMOVEDELAY = c.remove_delay;
        std::vector<int> shown;
        t::answer_dialog(128, c.button, [&] {
            shown = checked(128, ids);
            // Rows with {} carry an empty std::function, and calling one would throw.
            if (c.fill) c.fill();
        });
        int format = c.format, status = 9;
        bool big = c.big;
        SEG2OUTPUTDLG(format, big, status);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(status, c.button == 1 ? 0 : -1);
        EXPECT_EQ(format, c.out_format);
        EXPECT_EQ(big, c.out_big);
        EXPECT_EQ(IREMOVEDELAY, c.out_remove_delay);
    }
}

TEST_F(TraceOutputDialogs, StartBytesFollowAndAreRangeChecked) {
    int status = 9;
    tv::set_dialog_wait_hook(steps({
        [](int dialog) {
            EXPECT_EQ(dialog, 228);
            EXPECT_EQ(t::dialog_title(228), "SEG-Y Sample Count Bytes");
            // The start bytes were reset by SetUp and show as 63 and 197. The count takes four
            // bytes, so the end shown is the start plus 3: 66 and 200.
            EXPECT_EQ(t::dialog_field(228, 1401).text, "63");
            EXPECT_EQ(t::dialog_field(228, 1402).text, "66");
            EXPECT_EQ(t::dialog_field(228, 1403).text, "197");
            EXPECT_EQ(t::dialog_field(228, 1404).text, "200");
            EXPECT_EQ(t::dialog_field(228, 1402).state, FIELD_READ_ONLY);
            EXPECT_TRUE(t::type_text(228, 1401, "100"));
            // Moving the focus away finishes the edit in 1401. The end byte is looked at in the
            // next step, after the dialog has had a turn to update it to 100 + 3 = 103.
            EXPECT_TRUE(t::focus_field(228, 1403));
        },
        [](int) {
            EXPECT_EQ(t::dialog_field(228, 1402).text, "103");
            EXPECT_TRUE(t::type_text(228, 1403, "230"));
            EXPECT_TRUE(t::focus_field(228, 1401));
        },
        [](int) {
            EXPECT_EQ(t::dialog_field(228, 1404).text, "233");
            // The count would reach into the pick: the kit refuses OK.
            t::answer_message_box(MB_RESULT_OK);
            // The box opens and is answered while this click is still running, so its reply had to
            // be queued beforehand and its text can be read right after.
            t::click_button(228, 1);
            EXPECT_EQ(t::modal_log().back().text, "Value must be between 1 and 229");
            EXPECT_TRUE(t::dialog_visible(228));
            // 229 is the last start allowed: the count then ends at byte 232, while 230 would have
            // ended at 233.
            EXPECT_TRUE(t::type_text(228, 1403, "229"));
            t::click_button(228, 1);
        },
    }));
    SEGYOUTBYTESDLG(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SEGYNSBYTES.IBINARYBYTE, 100);
    EXPECT_EQ(SEGYNSBYTES.ITRACEBYTE, 229);
    // The reader's question: Cancel changes nothing.
    tv::set_dialog_wait_hook(steps({[](int) {
        // The reader's question works on the same SEGYNSBYTES as the writer's, so it opens with
        // the 100 stored by the OK above.
        EXPECT_EQ(t::dialog_field(228, 1401).text, "100");
        EXPECT_TRUE(t::type_text(228, 1401, "5"));
        t::click_button(228, 2);
    }}));
    SEGYINBYTESDLG(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(SEGYNSBYTES.IBINARYBYTE, 100);
    // The binary header's range.
    tv::set_dialog_wait_hook(steps({[](int) {
        // The binary header is 400 bytes long, so a four-byte count can start at 397 at the
        // latest; 398 would end at 401.
        EXPECT_TRUE(t::type_text(228, 1401, "398"));
        t::answer_message_box(MB_RESULT_OK);
        t::click_button(228, 1);
        EXPECT_EQ(t::modal_log().back().text, "Value must be between 1 and 397");
        // The refusal leaves the dialog open, so the step has to end it itself.
        t::click_button(228, 2);
    }}));
    SEGYINBYTESDLG(status);
    EXPECT_EQ(status, -1);
}

TEST_F(TraceOutputDialogs, TheSegyWriterAsksThroughDialog228) {
    // Connects the SEG-Y writer to the dialogs. Below, SEGYOUT is called instead of a dialog
    // routine, and dialog 228 comes up from inside it.
    tv::install_trace_output_dialogs();
    SHOTREC sr;
    // More samples than the 32767 a signed 16-bit header field can hold, which is what makes the
    // writer ask where to put a four-byte count.
    sr.NSAMP = 40'000;
    sr.NTRACE = 2;
    int st = 0;
    ALLOCSR(sr, st);
    ASSERT_EQ(st, 0);
    sr.DT = 0.25f;
    const std::string file = tv::test::temp_dir() + "/long.sgy";
    int asked = 0;
    tv::set_dialog_wait_hook(steps({[&](int dialog) {
        asked = dialog;
        t::click_button(228, 2);
    }}));
    int status = 9;
    SEGYOUT(sr, file, status, {.format = 3, .ebcdic = false, .big_endian = false});
    EXPECT_EQ(asked, 228);
    // The writer reports a cancelled question as 1, not as the -1 of the dialog routines, and
    // leaves no file behind.
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(IOsFileExists(file));
    // OK with moved start bytes writes the count there.
    tv::set_dialog_wait_hook(steps({[](int) {
        EXPECT_TRUE(t::type_text(228, 1403, "181"));
        t::click_button(228, 1);
    }}));
    // The same record and path serve again: the cancelled call wrote no file, so the one found
    // below comes from this call.
    SEGYOUT(sr, file, status, {.format = 3, .ebcdic = false, .big_endian = false});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SEGYNSBYTES.ITRACEBYTE, 181);
    EXPECT_TRUE(IOsFileExists(file));
}

TEST_F(TraceOutputDialogs, ModalOptionDialogs) {
    // ASCII trace layout: the first call shows no labels and clear boxes.
    int status = 9;
    // 1261 to 1264 are the label styles, 1264 meaning none; 1265 and 1266 are the boxes for the
    // time column and the position row.
    t::answer_dialog(217, 1, [] {
        EXPECT_EQ(checked(217, {1261, 1262, 1263, 1264, 1265, 1266}), std::vector<int>{1264});
        WDialogPutRadioButton(1262);
        WDialogPutCheckBox(1265, 1);
    });
    ASCIIOUTPUTDLG(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tv::ascii_trace_options.label_style, 2);
    EXPECT_TRUE(tv::ascii_trace_options.time_column);
    EXPECT_FALSE(tv::ascii_trace_options.position_row);
    // This opening shows what the first OK stored. Picking 1261 is then dropped by Cancel, so the
    // style stays 2.
    t::answer_dialog(217, 2, [] {
        EXPECT_EQ(checked(217, {1261, 1262, 1263, 1264, 1265, 1266}), (std::vector<int>{1262, 1265}));
        WDialogPutRadioButton(1261);
    });
    ASCIIOUTPUTDLG(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(tv::ascii_trace_options.label_style, 2);

    // SEG-Y revision.
    bool choice = false;
    t::answer_dialog(229, 1, [] {
        // Button 1411 stands for false and 1412 for true. The cancelled call further down starts
        // from true, so its pick of 1411 would show if it were stored.
        EXPECT_EQ(checked(229, {1411, 1412}), std::vector<int>{1411});
        WDialogPutRadioButton(1412);
    });
    SEGYSTANDARDDLG(choice, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(choice);
    t::answer_dialog(229, 2, [] { WDialogPutRadioButton(1411); });
    SEGYSTANDARDDLG(choice, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(choice);

    // Non-compliant SEG-Y input.
    bool text = true, binary = false, trace = true, big = false;
    t::answer_dialog(125, 1, [] {
        // 1179, 1180 and 1182 carry the text, binary and trace flags in that order; 1183 is set
        // while `big` is false, and 1184 makes it true.
        EXPECT_EQ(checked(125, {1179, 1180, 1182, 1183, 1184}), (std::vector<int>{1179, 1182, 1183}));
        WDialogPutCheckBox(1179, 0);
        WDialogPutCheckBox(1180, 1);
        WDialogPutRadioButton(1184);
    });
    SEGYINPUTDLG(text, binary, trace, big, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(text);
    EXPECT_TRUE(binary);
    EXPECT_TRUE(trace);
    EXPECT_TRUE(big);
    t::answer_dialog(125, 2, [] { WDialogPutCheckBox(1182, 0); });
    SEGYINPUTDLG(text, binary, trace, big, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(trace);
}

TEST_F(TraceOutputDialogs, UserImportLayout) {
    float first = 2.5f, step = 1.5f;
    // Format 7 has no button of its own and opens on 1172. The skips of 3600 and 240 bytes are the
    // SEG-Y file headers and one trace header.
    int skip_file = 3600, skip_trace = 240, traces = 24, samples = 1000, first_trace = 1, fmt = 7, status = 9;
    bool big = true;
    t::answer_dialog(123, 1, [] {
        EXPECT_EQ(t::dialog_field(123, 1164).text, "3600");
        EXPECT_EQ(t::dialog_field(123, 1176).text, "2.5");
        EXPECT_EQ(checked(123, {1169, 1170, 1171, 1172, 1174, 1175}), (std::vector<int>{1172, 1175}));
        // No trace to read is refused by the kit, and the dialog stays.
        EXPECT_TRUE(t::type_text(123, 1166, "0"));
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(t::click_button(123, 1));
        EXPECT_EQ(t::modal_log().back().text, "Value must be at least 1");
        // Mends the refused count inside the same responder. Its own button 1 is pressed after
        // this function returns and then passes.
        EXPECT_TRUE(t::type_text(123, 1166, "48"));
        EXPECT_TRUE(t::type_text(123, 1177, "-2.0"));
        WDialogPutRadioButton(1170);
        WDialogPutRadioButton(1174);
    });
    USERIMPORTDLG(first, step, skip_file, skip_trace, traces, samples, first_trace, fmt, big, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(traces, 48);
    // A negative step is taken as typed, unlike a trace count below 1.
    EXPECT_EQ(step, -2.0f);
    EXPECT_EQ(first, 2.5f);
    EXPECT_EQ(fmt, 2);
    EXPECT_FALSE(big);
    EXPECT_EQ(skip_file, 3600);
    t::answer_dialog(123, 2, [] { WDialogPutInteger(1164, 1); });
    USERIMPORTDLG(first, step, skip_file, skip_trace, traces, samples, first_trace, fmt, big, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(skip_file, 3600);
}

TEST_F(TraceOutputDialogs, MergeParameters) {
    struct Case {
        int input_format;
        int output_format;
        const char* endings;
        int shown;
        int button;
        int status;
        std::string stem;
        int out_format;
    };
    // Button 1192 ends the dialog with -1, just as Cancel does, and the typed stem is dropped. In
    // the last row, OK keeps both the stem and the format picked by 1188, so format 2 becomes 1.
    const Case cases[] = {
        {14, 1, "H1, H1R, V1, H2, H2R, V2", 1188, 1192, -1, "LINE", 1},
        {2, 2, "Trc001, Trc002, ...", 1189, 2, -1, "LINE", 2},
        {2, 2, "Trc001, Trc002, ...", 1189, 1, 0, "SHOTS/NEW", 1},
    };
    for (const Case& c : cases) {
        std::string stem = "LINE";
        int format = c.output_format, status = 9;
        bool option = true;
        tv::set_dialog_wait_hook(steps({[&](int) {
            EXPECT_EQ(t::dialog_field(130, 1191).text, c.endings);
            EXPECT_EQ(t::dialog_field(130, 1190).text, "LINE");
            EXPECT_EQ(t::dialog_field(130, c.shown).value, 1);
            EXPECT_TRUE(t::type_text(130, 1190, "SHOTS/NEW"));
            t::click_button(130, 1188);
            t::click_button(130, c.button);
        }}));
        MERGEDLG(stem, format, c.input_format, option, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(stem, c.stem);
        EXPECT_EQ(format, c.out_format);
        EXPECT_TRUE(option);
    }
}

}  // namespace
