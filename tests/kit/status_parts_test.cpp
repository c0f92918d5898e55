// The status bar's readouts beside a note and beside a file's path: where
// the bar cannot hold every text whole, the note or the path gives way and
// the readouts stay whole; a note shows its start and an ellipsis, a path
// its lead and an ellipsis; a part written again as a readout takes its
// share again, and a new layout keeps what each part holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"

namespace {

namespace t = tv::testing;

const std::string kEllipsis = "\xE2\x80\xA6";
const int kWeights[] = {1500, 1500, 1200, 1200, 5000};
const std::vector<std::string> kReadouts = {"Trace:   12", "Time (ms):   567.27", "Sample:  4538",
                                            "First Break:   567.27"};

class StatusParts : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, 10, 10, 800, 400, 0, "Status");
        WindowStatusBarParts(5, kWeights);
        for (std::size_t i = 0; i < kReadouts.size(); ++i)
            WindowOutStatusBar(static_cast<int>(i) + 1, kReadouts[i]);
    }
    void TearDown() override { WindowClose(); }

    // The window's width for these texts of the five parts whole.
    static int width_for(const std::string& fifth) {
        std::vector<std::string> texts = kReadouts;
        texts.push_back(fifth);
        return WindowStatusBarWidth(texts);
    }
};

TEST_F(StatusParts, ANoteOrAPathGivesWayToTheReadouts) {
    const std::string note = "No break found on 24 traces: their picks kept";
    const std::string lead = " File: ", path = "/home/surveyor/Site A line 3/data/2001.dat";
    const int readouts = width_for(kEllipsis);  // the readouts whole and an ellipsis
    const int with_lead = width_for(lead + kEllipsis);
    struct Case {
        const char* what;
        bool is_path;
        int width;
        bool fifth_whole, readouts_whole;
    };
    const Case cases[] = {
        {"a note, room for all", false, width_for(note), true, true},
        {"a note, a little short", false, width_for(note) - 60, false, true},
        {"a note, room for the readouts and an ellipsis", false, readouts, false, true},
        {"a note, short of room for the readouts", false, readouts - 40, false, false},
        {"a path, room for all", true, width_for(lead + path), true, true},
        {"a path, a little short", true, width_for(lead + path) - 60, false, true},
        {"a path, room for the readouts, the lead and an ellipsis", true, with_lead, false, true},
        {"a path, short of room for the readouts", true, with_lead - 40, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.width) + " pixels");
        WindowSetPlacement(c.width, 400, 10, 10, 1);
        if (c.is_path)
            WindowOutStatusBarPath(5, lead, path);
        else
            WindowOutStatusBarNote(5, note);
        const std::vector<std::string> shown = t::status_shown(0);
        const std::vector<int> room = t::status_room(0);
        ASSERT_EQ(shown.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_GE(room[i], 0) << "part " << i + 1 << " \"" << shown[i] << "\"";
        bool readouts_whole = true;
        for (std::size_t i = 0; i < 4; ++i) readouts_whole = readouts_whole && shown[i] == kReadouts[i];
        EXPECT_EQ(readouts_whole, c.readouts_whole)
            << shown[0] << " | " << shown[1] << " | " << shown[2] << " | " << shown[3];
        const std::string written = c.is_path ? lead + path : note;
        EXPECT_EQ(t::status_texts(0)[4], written);
        if (c.fifth_whole) {
            EXPECT_EQ(shown[4], written);
        } else if (c.is_path) {
            // The lead, an ellipsis, an end of the path.
            ASSERT_EQ(shown[4].rfind(lead + kEllipsis, 0), 0u) << shown[4];
            const std::string end = shown[4].substr(lead.size() + kEllipsis.size());
            EXPECT_EQ(path.substr(path.size() - end.size()), end) << shown[4];
        } else {
            // A start of the note, then an ellipsis.
            ASSERT_GE(shown[4].size(), kEllipsis.size());
            const std::string start = shown[4].substr(0, shown[4].size() - kEllipsis.size());
            EXPECT_EQ(shown[4].substr(start.size()), kEllipsis) << shown[4];
            EXPECT_EQ(note.rfind(start, 0), 0u) << shown[4];
        }
    }
}

// A note keeps giving way after a new layout of the parts, and a readout
// written into its part takes the part's share again: the other readouts
// are cut beside a long readout as before.
TEST_F(StatusParts, ANoteGivesWayUntilAReadoutReplacesIt) {
    const std::string note = "Reciprocal times estimated for 10 shot pairs and a good deal more";
    const int width = width_for(kEllipsis);
    WindowSetPlacement(width, 400, 10, 10, 1);
    WindowOutStatusBarNote(5, note);
    const int other[] = {1500, 1500, 1200, 1200, 4000};
    WindowStatusBarParts(5, other);
    std::vector<std::string> shown = t::status_shown(0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shown[i], kReadouts[i]) << "part " << i + 1;
    EXPECT_NE(shown[4], note);
    WindowOutStatusBar(5, note);
    shown = t::status_shown(0);
    bool cut = false;
    for (std::size_t i = 0; i < 4; ++i) cut = cut || shown[i] != kReadouts[i];
    EXPECT_TRUE(cut) << "a readout as long as the note shares the bar by the parts' widths";
}

}  // namespace
