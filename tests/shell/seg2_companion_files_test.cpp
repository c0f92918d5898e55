// The pick files beside SEG-2 records (name.VS, name.PIK), through File >
// Create Spread: their picks become the shots' times whatever the line ends
// and the encoding of the text, a pick at the record's first time is taken,
// and a pick file that gives no pick, or picks the record cannot take as
// they stand, is named in the import's summary, with how many and why.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/import_format_dialog.h"
#include "formats/import_settings.h"
#include "formats/seg2.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "storage/pick_file.h"
#include "tests/formats/import_fixture.h"
#include "tests/formats/seg2_fixture.h"
#include "tests/shell/program_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;
using t::ModalRequest;

// The picks of a record's four geophones at 0, 2, 4 and 6 m: times in ms,
// whole samples of 0.5 ms, far from the breaks the automatic picking finds
// (samples 21 .. 24).
constexpr float kTimes[] = {3.0f, 4.5f, 6.0f, 7.5f};

// The text of a pick file: VS (three headings, position and time) or PIK
// (one heading, a number, position and time), its lines in the order the
// records' geophones are not, so that each pick goes by its position.
std::vector<std::string> pick_lines(bool vs) {
    std::vector<std::string> lines = vs ? std::vector<std::string>{"shot 1", "position time", "m ms"}
                                        : std::vector<std::string>{"trace position time"};
    for (int g : {2, 0, 3, 1}) {
        const std::string position = std::to_string(2 * g), time = std::to_string(kTimes[g]);
        lines.push_back(vs ? position + " " + time : std::to_string(g + 1) + " " + position + " " + time);
    }
    return lines;
}

// The lines joined by `end`, then put in the encoding.
enum class Encoding { Bytes, Utf8Mark, Utf16LeMark, Utf16BeMark, Utf16LeNoMark, Utf16BeNoMark };

std::string encoded(const std::vector<std::string>& lines, const std::string& end, bool last_end, Encoding e) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (last_end || i + 1 < lines.size()) text += end;
    }
    if (e == Encoding::Bytes) return text;
    if (e == Encoding::Utf8Mark) return "\xEF\xBB\xBF" + text;
    std::string out = e == Encoding::Utf16LeMark ? "\xFF\xFE" : e == Encoding::Utf16BeMark ? "\xFE\xFF" : "";
    for (char c : text) {
        const bool big = e == Encoding::Utf16BeMark || e == Encoding::Utf16BeNoMark;
        out += big ? std::string(1, '\0') + c : std::string(1, c) + '\0';
    }
    return out;
}

class Seg2CompanionFiles : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(start_program_with(""), 0);
        ASSERT_TRUE(settle());
        for (int k = 1; k <= 2; ++k) {
            SHOTREC sr = import_record(4, 60, 0.5f, 0.0f, 2.0f);
            place_shot(sr, -2.0f * static_cast<float>(k));
            write_seg2(sr, shot(k));
            int status = 0;
            DEALLOCSR(sr, status);
        }
    }
    void TearDown() override {
        if (!loop_state.finished) {
            pick_file.LSAVED = true;
            command(kCmdExit);
        }
        reset_import_settings();
        ProgramTest::TearDown();
    }

    std::string shot(int k) const { return work + "/shot" + std::to_string(k) + ".sg2"; }

    // File > Create Spread of the two records; the message boxes it showed.
    std::vector<std::string> create_spread() {
        const std::size_t before = t::modal_log().size();
        t::answer_dialog(kImportFormatDialog, 1);
        t::answer_files({shot(1), shot(2)});
        t::answer_message_box(MB_RESULT_OK);
        EXPECT_TRUE(command(kCmdCreateSpread));
        t::drop_responders();
        std::vector<std::string> boxes;
        for (std::size_t i = before; i < t::modal_log().size(); ++i)
            if (t::modal_log()[i].kind == ModalRequest::Kind::MessageBox) boxes.push_back(lf(t::modal_log()[i].text));
        return boxes;
    }

    // Whether shot k's times are the pick file's.
    static bool has_file_times(int k) {
        const SHOTTIMES& s = pick_file.SHOTS[static_cast<std::size_t>(k - 1)];
        if (s.NGEO != 4) return false;
        for (int g = 0; g < 4; ++g)
            if (s.TRTIMES[static_cast<std::size_t>(g)] != kTimes[g]) return false;
        return true;
    }
};

TEST_F(Seg2CompanionFiles, PicksAreReadInEveryLineEndAndEncoding) {
    struct Case {
        const char* what;
        std::string end;
        bool last_end;
        Encoding encoding;
    };
    const Case cases[] = {
        {"LF", "\n", true, Encoding::Bytes},
        {"CR LF", "\r\n", true, Encoding::Bytes},
        {"CR", "\r", true, Encoding::Bytes},
        {"CR LF, no end on the last line", "\r\n", false, Encoding::Bytes},
        {"UTF-8 with its mark", "\r\n", true, Encoding::Utf8Mark},
        {"UTF-16 LE with its mark", "\r\n", true, Encoding::Utf16LeMark},
        {"UTF-16 BE with its mark", "\n", true, Encoding::Utf16BeMark},
        {"UTF-16 LE, CR", "\r", false, Encoding::Utf16LeMark},
        // Read as text whose every other byte was a NUL: no pick.
        {"UTF-16 LE without its mark", "\r\n", true, Encoding::Utf16LeNoMark},
        {"UTF-16 BE without its mark, LF", "\n", false, Encoding::Utf16BeNoMark},
    };
    for (const bool vs : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (vs ? "VS, " : "PIK, ") << c.what);
            TearDown();
            SetUp();
            for (int k = 1; k <= 2; ++k) {
                const std::string name = work + "/shot" + std::to_string(k) + (vs ? ".VS" : ".pik");
                write_text(name, encoded(pick_lines(vs), c.end, c.last_end, c.encoding));
            }
            EXPECT_EQ(create_spread(), std::vector<std::string>{});
            ASSERT_EQ(pick_file.NSHOTS, 2);
            EXPECT_TRUE(has_file_times(1));
            EXPECT_TRUE(has_file_times(2));
            for (int k = 1; k <= 2; ++k)
                std::filesystem::remove(work + "/shot" + std::to_string(k) + (vs ? ".VS" : ".pik"));
        }
    }
}

// A Unix socket where shot 1's pick file would be: there, but no file to
// open.
void make_socket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof a.sun_path);
    std::memcpy(a.sun_path, path.c_str(), path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    close(fd);
}

TEST_F(Seg2CompanionFiles, APickFileThatGivesNoPickIsNamedAndTheAutomaticPicksReplaceIt) {
    struct Case {
        const char* what;
        const char* name;  // shot 1's pick file, in the test's folder
        std::function<void(const std::string&)> make;
        const char* why;
    };
    const std::string vs = encoded(pick_lines(true), "\r\n", true, Encoding::Bytes);
    // The automatic picks of shot 1, as an import without pick files makes
    // them.
    EXPECT_EQ(create_spread(), std::vector<std::string>{});
    ASSERT_EQ(pick_file.NSHOTS, 2);
    const std::vector<float> automatic = pick_file.SHOTS[0].TRTIMES;
    const Case cases[] = {
        {"VS of its headings only", "shot1.VS",
         [](const std::string& p) { write_text(p, "shot 1\r\nposition time\r\nm ms\r\n"); },
         " (no pick could be read from it)"},
        {"VS of words where the positions are", "shot1.vs",
         [](const std::string& p) { write_text(p, "h\nh\nh\none 3\ntwo 4.5\n"); }, " (no pick could be read from it)"},
        {"empty VS", "shot1.VS", [](const std::string& p) { write_text(p, ""); }, " (no pick could be read from it)"},
        {"VS that is a socket", "shot1.VS", [](const std::string& p) { make_socket(p); },
         " (the file cannot be opened)"},
        {"VS whose reading fails", "shot1.VS",
         [](const std::string& p) { std::filesystem::create_symlink("/proc/self/mem", p); },
         " (the file cannot be read)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string bad = work + "/" + c.name;
        ASSERT_NO_FATAL_FAILURE(c.make(bad));
        write_text(work + "/shot2.VS", vs);
        // A PIK file beside a VS file that cannot be read is not taken.
        const bool pik_too = std::string(c.name).find("VS") != std::string::npos ||
                             std::string(c.name).find("vs") != std::string::npos;
        if (pik_too) write_text(work + "/shot1.PIK", encoded(pick_lines(false), "\n", true, Encoding::Bytes));
        EXPECT_EQ(create_spread(),
                  std::vector<std::string>{std::string(kSeg2CompanionsReplaced) + "\n" + bad + c.why});
        ASSERT_EQ(pick_file.NSHOTS, 2);
        EXPECT_EQ(pick_file.SHOTS[0].TRTIMES, automatic);
        EXPECT_FALSE(has_file_times(1));
        EXPECT_TRUE(has_file_times(2));
        std::filesystem::remove(bad);
        std::filesystem::remove(work + "/shot1.PIK");
    }
}

// A pick file's own lines, as VS or PIK.
std::vector<std::string> own_lines(bool vs, const std::vector<std::string>& picks) {
    std::vector<std::string> lines = vs ? std::vector<std::string>{"shot 1", "position time", "m ms"}
                                        : std::vector<std::string>{"trace position time"};
    int n = 0;
    for (const std::string& p : picks) lines.push_back(vs || p.empty() ? p : std::to_string(++n) + " " + p);
    return lines;
}

TEST_F(Seg2CompanionFiles, APickAtTheRecordsFirstTimeIsTakenAndPicksLeftOutAreCountedInTheSummary) {
    struct Case {
        const char* what;
        float delay;                      // of shot 1's record, ms
        std::vector<std::string> picks;   // "position time" of shot 1's file
        std::vector<std::pair<int, float>> times;  // shot 1's traces and times
        const char* note;                 // after the file's name; "" none
        bool replaced;                    // the automatic picks replace the file
    };
    const Case cases[] = {
        {"every pick where it is", 0.0f, {"0 0.5", "2 4.5", "4 6", "6 7.5"},
         {{1, 0.5f}, {2, 4.5f}, {3, 6.0f}, {4, 7.5f}}, "", false},
        {"a pick at 0 ms", 0.0f, {"0 0", "2 4.5", "4 6", "6 7.5"},
         {{1, 0.5f}, {2, 4.5f}, {3, 6.0f}, {4, 7.5f}},
         ": of its 4 picks, 1 at the record's first time, 0 ms, taken one sample later, at 0.5 ms", false},
        {"a pick nearer 0 ms than the first sample", 0.0f, {"2 4.5", "0 0.2", "4 6", "6 7.5"},
         {{1, 0.5f}, {2, 4.5f}, {3, 6.0f}, {4, 7.5f}},
         ": of its 4 picks, 1 at the record's first time, 0 ms, taken one sample later, at 0.5 ms", false},
        {"a pick before the first time", 0.0f, {"0 -3", "2 4.5", "4 6", "6 7.5"},
         {{2, 4.5f}, {3, 6.0f}, {4, 7.5f}},
         ": of its 4 picks, 1 left out (1 before the record's first time, 0 ms)", false},
        {"two lines for one trace", 0.0f, {"0 3", "2 9", "2 4.5", "6 7.5"},
         {{1, 3.0f}, {2, 4.5f}, {4, 7.5f}},
         ": of its 4 picks, 1 left out (1 for a trace a later line of the file also gives)", false},
        {"more picks than traces", 0.0f, {"0 3", "2 4.5", "4 6", "6 7.5", "", "6 8", "6", "end"},
         {{1, 3.0f}, {2, 4.5f}, {3, 6.0f}, {4, 7.5f}},
         ": of its 5 picks, 1 left out (1 past the record's 4 traces)", false},
        {"of every kind, with a delay", -2.0f, {"0 -2", "2 -3", "4 6", "4 6.5", "6 7.5", "6 8"},
         {{1, -1.5f}, {3, 6.5f}},
         ": of its 6 picks, 4 left out (1 before the record's first time, -2 ms; 1 for a trace a later "
         "line of the file also gives; 2 past the record's 4 traces), and 1 at the record's first time, "
         "-2 ms, taken one sample later, at -1.5 ms",
         false},
        {"every pick before the first time", 0.0f, {"0 -3", "2 -1", "4 -6", "6 -7.5"}, {},
         " (none of its 4 picks could be taken: 4 before the record's first time, 0 ms)", true},
    };
    for (const bool vs : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (vs ? "VS, " : "PIK, ") << c.what);
            TearDown();
            SetUp();
            if (c.delay != 0.0f) {
                SHOTREC sr = import_record(4, 60, 0.5f, 0.0f, 2.0f);
                place_shot(sr, -2.0f);
                sr.DELAY = c.delay;
                write_seg2(sr, shot(1));
                int status = 0;
                DEALLOCSR(sr, status);
            }
            const std::string file = work + (vs ? "/shot1.VS" : "/shot1.pik");
            write_text(file, encoded(own_lines(vs, c.picks), "\r\n", true, Encoding::Bytes));
            write_text(work + (vs ? "/shot2.VS" : "/shot2.pik"), encoded(pick_lines(vs), "\n", true, Encoding::Bytes));
            const std::string note = file + c.note;
            const std::vector<std::string> boxes = create_spread();
            if (*c.note == '\0')
                EXPECT_EQ(boxes, std::vector<std::string>{});
            else
                EXPECT_EQ(boxes, std::vector<std::string>{std::string(c.replaced ? kSeg2CompanionsReplaced
                                                                                 : kSeg2CompanionPicksUntaken) +
                                                          "\n" + note});
            ASSERT_EQ(pick_file.NSHOTS, 2);
            const SHOTTIMES& s = pick_file.SHOTS[0];
            if (!c.replaced) {
                std::vector<std::pair<int, float>> times;
                for (int g = 0; g < s.NGEO; ++g)
                    times.emplace_back(s.MapLoc[static_cast<std::size_t>(g)], s.TRTIMES[static_cast<std::size_t>(g)]);
                EXPECT_EQ(times, c.times);
            } else {
                EXPECT_EQ(s.NGEO, 4);  // the automatic picks
            }
            EXPECT_TRUE(has_file_times(2));
        }
    }
}

}  // namespace
}  // namespace tv::test
