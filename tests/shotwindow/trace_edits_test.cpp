// Flip Shot, Remove Traces and Find Shot Records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "shot_fixtures.h"
#include "shotwindow/shot_window_dialogs.h"
#include "shotwindow/trace_edits.h"

namespace {

namespace t = tv::testing;

// Trace j holds samples 1000 j + i, pick j, maximum j, and per-trace values
// that name it, so every move shows where a trace went.
SHOTREC numbered_record(int ntr, int ns = 6) {
    // With the default 6 samples, trace 3 holds 3001 to 3006, so no two traces share a value and
    // the floats stay exact for EXPECT_EQ.
    SHOTREC sr = tv::test::shot_record(ns, ntr, 0.5f, [](int i, int j) { return 1000.0f * j + i; });
    for (int j = 1; j <= ntr; ++j) {
        const auto k = static_cast<std::size_t>(j - 1);
        sr.IBPICK[k] = j;
        sr.TRACEMAX[k] = static_cast<float>(j);
        sr.GOFF[k] = 100.0f + j;
        sr.SOURCETEXT[k] = "source " + std::to_string(j);
        // The trace number goes into one header byte, so a record built here must stay below 256
        // traces for the bytes to remain distinct.
        sr.SEGYTRHEAD[k][0] = static_cast<std::uint8_t>(j);
        sr.IHICUT[k] = static_cast<std::int16_t>(j);
    }
    sr.LSEGYHDR = true;
    return sr;
}

// The trace number that trace j of the record came from, by each of its values.
void expect_trace_from(const SHOTREC& sr, int j, int from) {
    // Only the first and last samples are compared. After a flip of 24 traces, trace 5 must hold
    // 20001 and 20006, the ends of old trace 20, with pick and maximum 20.
    SCOPED_TRACE("trace " + std::to_string(j) + " from " + std::to_string(from));
    const auto k = static_cast<std::size_t>(j - 1);
    EXPECT_EQ(sr.TRACES(1, j), 1000.0f * from + 1);
    EXPECT_EQ(sr.TRACES(sr.NSAMP, j), 1000.0f * from + sr.NSAMP);
    EXPECT_EQ(sr.IBPICK[k], from);
    EXPECT_EQ(sr.TRACEMAX[k], static_cast<float>(from));
}

// A flip sends trace j to ntr + 1 - j. Samples, maxima and picks must travel together, while
// geophone positions, offsets and trace headers stay with the position in the spread.
TEST(FlipShot, ExchangesSamplesMaximaAndPicksOnlyAndTwiceRestores) {
    // An even count pairs all the traces. With 25, trace 13 is its own partner and must survive
    // the exchange, and a single trace must come through unchanged.
    for (int ntr : {24, 25, 1}) {
        SCOPED_TRACE(ntr);
        SHOTREC sr = numbered_record(ntr);
        FLIPSR(sr);
        for (int j = 1; j <= ntr; ++j) {
            expect_trace_from(sr, j, ntr + 1 - j);
            // Geophones and every other per-trace value stay where they were.
            EXPECT_EQ(sr.GEOLOC[static_cast<std::size_t>(j - 1)], 5.0f * (j - 1));
            EXPECT_EQ(sr.GOFF[static_cast<std::size_t>(j - 1)], 100.0f + j);
            EXPECT_EQ(sr.SEGYTRHEAD[static_cast<std::size_t>(j - 1)][0], j);
        }
        // The mapping is its own inverse: trace 1 of 24 goes to 24 and comes back, so the second
        // flip must give the numbered record again.
        FLIPSR(sr);
        for (int j = 1; j <= ntr; ++j) expect_trace_from(sr, j, j);
    }
}

TEST(RemoveTraces, GroupsTailAndRefusals) {
    struct Case {
        const char* name;
        // The four numbers are first, last, number and increment. Starting at first, the leading
        // number traces of each group of increment traces go, up to last. {1, 24, 2, 3} drops 1,
        // 2, 4, 5 and so on to 22, 23, and keeps the multiples of 3.
        tv::RemoveRequest rq;
        std::vector<int> kept;  // the original traces left, in order
        // Tells the two kinds of refusal apart: a request that would empty the record reports it,
        // while a reversed range, an increment of 0 or a group count of 0 is refused silently.
        bool no_traces_message;
    };
    // The complete list 1 to 24 is the expected result for each refused request, since a refusal
    // must leave the record whole.
    std::vector<int> all(24);
    for (int j = 1; j <= 24; ++j) all[static_cast<std::size_t>(j - 1)] = j;
    // The rows cover the edges of the range. A last of 40 acts as the record's end at 24, and with
    // the largest increment only trace 2 goes: the next group would start at 2 + 2147483647, which
    // does not fit an int.
    const Case cases[] = {
        {"every other trace from 1", {1, 24, 1, 2}, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}, false},
        {"two of every three", {1, 24, 2, 3}, {3, 6, 9, 12, 15, 18, 21, 24}, false},
        {"a block in the middle", {5, 8, 4, 4}, {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, false},
        {"last beyond the record", {23, 40, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, false},
        {"tail shortcut", {5, 24, 1, 1}, {1, 2, 3, 4}, false},
        {"tail from the first trace", {1, 24, 1, 1}, all, true},
        {"every trace by groups", {1, 24, 2, 2}, all, true},
        {"reversed range", {10, 5, 1, 1}, all, false},
        {"increment 0", {1, 24, 1, 0}, all, false},
        {"nothing to remove per group", {1, 24, 0, 2}, all, false},
        {"the largest increment", {2, 24, 1, 2147483647}, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHOTREC sr = numbered_record(24);
        tv::test::Messages messages;
        tv::remove_traces(sr, c.rq, messages);
        // This has to stop the case on a mismatch, because the loop below runs to NTRACE and
        // indexes kept with it. A larger NTRACE would read past the vector.
        ASSERT_EQ(sr.NTRACE, static_cast<int>(c.kept.size()));
        for (int j = 1; j <= sr.NTRACE; ++j) {
            const int from = c.kept[static_cast<std::size_t>(j - 1)];
            expect_trace_from(sr, j, from);
            const auto k = static_cast<std::size_t>(j - 1);
            // Unlike a flip, a removal closes the gap in the other per-trace values too. When 1 to
            // 24 lose the odd traces, position 1 must show offset 102, header byte 2 and the
            // geophone at 5, all from old trace 2.
            EXPECT_EQ(sr.GOFF[k], 100.0f + from);
            EXPECT_EQ(sr.SOURCETEXT[k], "source " + std::to_string(from));
            EXPECT_EQ(sr.SEGYTRHEAD[k][0], from);
            EXPECT_EQ(sr.IHICUT[k], from);
            EXPECT_EQ(sr.GEOLOC[k], 5.0f * (from - 1));
        }
        // The arrays keep the size the record was read with.
        EXPECT_EQ(sr.GEOLOC.size(), 24u);
        // The whole list is compared, so a silent case must give no message at all and a reported
        // one exactly one.
        EXPECT_EQ(messages.texts, c.no_traces_message
                                      ? std::vector<std::string>{"There are no traces left!"}
                                      : std::vector<std::string>{});
    }
}

TEST(RemoveTraces, AsksThroughTheDialogAndRemembersTheRequest) {
    t::start();
    // The remembered request outlives a call and is shared by the tests, so it is reset here and
    // again at the end. Otherwise the start values checked below would depend on the order in
    // which tests run.
    tv::reset_trace_edit_memory();
    std::vector<tv::RemoveRequest> offered;
    tv::ShotWindowDialogs dialogs;
    int answer = 0;
    // Stands in for the dialog. It notes the offered values before overwriting them, and captures
    // answer by reference so that each call below can choose OK (0) or Cancel (-1).
    dialogs.remove_range = [&](int& first, int& last, int& number, int& increment, int& status) {
        offered.push_back({first, last, number, increment});
        status = answer;
        if (answer == 0) {
            // The confirmed request is {1, 24, 1, 2}, which drops the 12 odd traces and leaves 12.
            first = 1;
            last = 24;
            number = 1;
            increment = 2;
        }
    };
    tv::set_shot_window_dialogs(dialogs);

    SHOTREC sr = numbered_record(24);
    answer = -1;
    REMOVESR(sr, 1);
    // A cancelled dialog leaves the record alone, and the check on offered[1] below shows that it
    // does not alter the remembered values either.
    EXPECT_EQ(sr.NTRACE, 24);
    answer = 0;
    REMOVESR(sr, 1);
    EXPECT_EQ(sr.NTRACE, 12);
    // The start values first (after Cancel still), then the confirmed request.
    SHOTREC again = numbered_record(24);
    // The confirmed values must be offered for a different record too, since the memory belongs to
    // the operation and not to the record.
    REMOVESR(again, 1);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].first, 1);
    EXPECT_EQ(offered[0].last, 12);
    EXPECT_EQ(offered[0].number, 1);
    EXPECT_EQ(offered[0].increment, 1);
    EXPECT_EQ(offered[1].last, 12);
    EXPECT_EQ(offered[2].last, 24);
    EXPECT_EQ(offered[2].increment, 2);
    // Ask 2 applies the remembered request without a dialog.
    SHOTREC quiet = numbered_record(24);
    REMOVESR(quiet, 2);
    EXPECT_EQ(quiet.NTRACE, 12);
    EXPECT_EQ(offered.size(), 3u);
    // The installed function refers to offered and answer, which die with this test, so it must be
    // taken out before returning.
    tv::set_shot_window_dialogs({});
    tv::reset_trace_edit_memory();
}

TEST(FindShotRecords, FolderPartAndTypedFolder) {
    struct Split {
        const char* path;
        // Counts the characters up to and including the last separator, or 0 when there is no
        // folder part. "D:\Survey\Line1\" is 16 characters long.
        int end;
    };
    // A separator that is the very first or very last character does not count: "\S003.SG2" and
    // "abc\" give 0, and "a/b/" falls back to the separator at 2. Trailing blanks leave the result
    // for "C:\a\b.sg2" at 5.
    const Split splits[] = {{"D:\\Survey\\Line1\\S003.SG2", 16}, {"/data/line1/s003.sg2", 12},
                            {"S003.SG2", 0},  {"\\S003.SG2", 0}, {"abc\\", 0}, {"a/b/", 2},
                            {"x", 0}, {"", 0}, {"C:\\a\\b.sg2   ", 5}};
    for (const Split& s : splits) EXPECT_EQ(tv::folder_end(s.path), s.end) << s.path;
    struct Typed {
        const char* typed;
        const char* folder;
    };
    // Trailing blanks go first, then a separator is added unless the text already ends in one. It
    // is a backslash for "E:\Moved", but a slash for the mixed path and for text with no
    // separator, so blanks alone become "/".
    const Typed typed[] = {{"E:\\Moved", "E:\\Moved\\"}, {"/new/place", "/new/place/"},
                           {"/new/place/", "/new/place/"}, {"E:\\Moved\\  ", "E:\\Moved\\"},
                           {"mixed\\and/", "mixed\\and/"}, {"mixed\\and/x", "mixed\\and/x/"},
                           {"plain", "plain/"}, {"   ", "/"}};
    for (const Typed& c : typed) EXPECT_EQ(tv::folder_with_separator(c.typed), c.folder) << c.typed;
}

PICKFILE three_shots() {
    PICKFILE pf;
    pf.NSHOTS = 3;
    pf.SHOTS.resize(3);
    // The three names give one path with backslashes, one with no folder and one with slashes.
    // Each file name is 8 characters, which the length sums further down rely on.
    pf.SHOTS[0].SRFILE = "D:\\Survey\\Line1\\S001.SG2";
    pf.SHOTS[1].SRFILE = "S002.SG2";
    pf.SHOTS[2].SRFILE = "/data/line1/S003.SG2";
    return pf;
}

TEST(FindShotRecords, RepairsOneOrEveryPathAndRefusesAPathThatDoesNotFit) {
    tv::test::Messages messages;
    PICKFILE one = three_shots();
    // Shots count from 1. A scope of 1 changes just the given shot and a scope of 2 goes through
    // all of them, whichever shot is named.
    EXPECT_EQ(tv::repair_shot_paths(one, 3, 1, "/moved/", "", messages), 0);
    EXPECT_EQ(one.SHOTS[0].SRFILE, "D:\\Survey\\Line1\\S001.SG2");
    EXPECT_EQ(one.SHOTS[1].SRFILE, "S002.SG2");
    EXPECT_EQ(one.SHOTS[2].SRFILE, "/moved/S003.SG2");

    PICKFILE all = three_shots();
    EXPECT_EQ(tv::repair_shot_paths(all, 1, 2, "/moved/", "", messages), 0);
    EXPECT_EQ(all.SHOTS[0].SRFILE, "/moved/S001.SG2");
    // With an empty project folder a bare name has no folder to replace, so scope 2 passes over it
    // without a message.
    EXPECT_EQ(all.SHOTS[1].SRFILE, "S002.SG2");
    EXPECT_EQ(all.SHOTS[2].SRFILE, "/moved/S003.SG2");
    EXPECT_TRUE(messages.texts.empty());

    // A name relative to the project has the project's folder as its folder.
    PICKFILE in_project = three_shots();
    EXPECT_EQ(tv::repair_shot_paths(in_project, 2, 1, "/moved/", "/survey/line1", messages), 0);
    EXPECT_EQ(in_project.SHOTS[1].SRFILE, "/moved/S002.SG2");
    // Shot 2 has its own folder by now from the call above, so both repaired shots move on from
    // "/moved/".
    EXPECT_EQ(tv::repair_shot_paths(in_project, 1, 2, "/again/", "/survey/line1", messages), 0);
    EXPECT_EQ(in_project.SHOTS[0].SRFILE, "/again/S001.SG2");
    EXPECT_EQ(in_project.SHOTS[1].SRFILE, "/again/S002.SG2");

    // 248 + "S001.SG2" is 256 characters and fits; one more does not, and no
    // shot changes even where it would fit.
    const std::string fits = "/" + std::string(246, 'f') + "/";
    PICKFILE edge = three_shots();
    EXPECT_EQ(tv::repair_shot_paths(edge, 1, 1, fits, "", messages), 0);
    EXPECT_EQ(edge.SHOTS[0].SRFILE.size(), 256u);
    PICKFILE refused = three_shots();
    refused.SHOTS[2].SRFILE = "/data/S003.SG2x";
    // One more character in the folder makes it 249, and 249 + 8 is 257, one over the limit.
    const std::string longer = "/" + std::string(247, 'f') + "/";
    EXPECT_EQ(tv::repair_shot_paths(refused, 1, 2, longer, "", messages), -1);
    EXPECT_EQ(refused.SHOTS[0].SRFILE, "D:\\Survey\\Line1\\S001.SG2");
    EXPECT_EQ(refused.SHOTS[2].SRFILE, "/data/S003.SG2x");
    // Shot 3 would be too long as well, at 249 + 9 = 258, yet just the first shot that does not
    // fit is reported.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0],
              "The trace file path of shot 1 is longer than 256 characters:\r\n" + longer + "S001.SG2");
}

class FindDialog : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        // The remembered folder and scope are cleared before and after each test, so that one
        // test's OK cannot fill in the dialog of the next.
        tv::reset_trace_edit_memory();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
    }
    void TearDown() override {
        WindowClose();
        tv::reset_trace_edit_memory();
    }
};

TEST_F(FindDialog, BrowseThenOkForAllFilesRepairsEveryPathAndIsRemembered) {
    PICKFILE pf = three_shots();
    std::string shown_folder, shown_name, browse_title;
    // The responder runs while the folder browser is up and the dialog behind it is still loaded.
    // That is the moment to read the dialog's fields and to switch the choice to all files.
    t::respond([&](const t::ModalRequest& rq) {
        browse_title = rq.title;
        shown_folder = t::dialog_field(224, 1381).text;
        shown_name = t::dialog_field(224, 1093).text;
        EXPECT_EQ(t::dialog_title(224), "Common Offset file directories");
        EXPECT_TRUE(t::dialog_blocks_input(224));
        t::click_button(224, 1221);
        // The folder comes back without a closing separator. The remembered path "/mnt/moved/"
        // below shows that one is added before use.
        return t::ModalAnswer{1, {"/mnt/moved"}, 0};
    });
    // FINDSR does not return until its dialog closes, so the button presses are queued beforehand:
    // 1380 opens the browser, then 1 confirms. Swapped, OK would come before a folder was chosen.
    t::post_push_button(224, 1380);
    t::post_push_button(224, 1);
    // FINDSR reports 0 or -1, so a 7 that survives a call shows that status was not written.
    int status = 7;
    FINDSR(pf, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown_folder, "D:\\Survey\\Line1\\");
    EXPECT_EQ(shown_name, "S001.SG2");
    EXPECT_EQ(browse_title, "New Path for S001.SG2");
    EXPECT_EQ(pf.SHOTS[0].SRFILE, "/mnt/moved/S001.SG2");
    EXPECT_EQ(pf.SHOTS[1].SRFILE, "S002.SG2");
    EXPECT_EQ(pf.SHOTS[2].SRFILE, "/mnt/moved/S003.SG2");
    EXPECT_FALSE(t::dialog_loaded(224));
    EXPECT_EQ(tv::find_shot_memory().new_path, "/mnt/moved/");
    EXPECT_EQ(tv::find_shot_memory().scope, 2);

    // The next call offers what was remembered; Cancel changes nothing.
    std::string offered_path;
    int offered_scope = 0;
    t::respond([&](const t::ModalRequest&) {
        offered_path = t::dialog_field(224, 1382).text;
        offered_scope = t::dialog_field(224, 1221).value;
        return t::ModalAnswer{0, {}, 0};
    });
    t::post_push_button(224, 1380);
    t::post_push_button(224, 2);
    PICKFILE untouched = three_shots();
    FINDSR(untouched, 3, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(offered_path, "/mnt/moved/");
    // Button 1221 is the one clicked for all files in the first round, so a value of 1 shows that
    // the remembered scope 2 set it again.
    EXPECT_EQ(offered_scope, 1);
    EXPECT_EQ(untouched.SHOTS[2].SRFILE, "/data/line1/S003.SG2");
}

TEST_F(FindDialog, APathThatDoesNotFitKeepsTheDialogAndNothingWithoutAFolderOpensIt) {
    PICKFILE pf = three_shots();
    // At 251 characters the folder leaves too little room for an 8-character name within 256, so
    // OK must be refused.
    tv::find_shot_memory().new_path = "/" + std::string(250, 'x');
    t::answer_message_box(1);
    // The refused OK leaves the dialog open to receive the second press, Cancel, and that is what
    // gives the -1 below.
    t::post_push_button(224, 1);
    t::post_push_button(224, 2);
    int status = 7;
    FINDSR(pf, 1, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(pf.SHOTS[0].SRFILE, "D:\\Survey\\Line1\\S001.SG2");
    ASSERT_EQ(t::modal_log().size(), 1u);
    // A search limited to position 0 tests for a prefix, which spares spelling out the long path
    // that follows.
    EXPECT_EQ(t::modal_log()[0].text.rfind("The trace file path of shot 1 is longer than 256 characters:", 0), 0u);

    // No folder part, or an index outside the spread: no dialog, status as it was.
    for (int shot : {2, 0, 4}) {
        status = 7;
        FINDSR(pf, shot, status);
        EXPECT_EQ(status, 7);
        EXPECT_FALSE(t::dialog_loaded(224));
    }
    EXPECT_EQ(t::modal_log().size(), 1u);
}

}  // namespace
