// Save Geometry As of both grid editors (the Travel Time Editor of the point
// pop-up, the Shot Header Editor of Edit > Shot Headers) on the field spread:
// each position goes into its field of 10 characters with the decimals it
// needs (a line at 1.33 cm spacing reads back as typed, not as 0.03, 0.04,
// 0.06 ...), two where they do as before; a value the field holds only
// rounded is asked about before the file is chosen, No the default, and a
// value no field holds refuses the file. Each file read back by Open
// Geometry of the same editor and by the geometry reader. Save Geometry of
// both asks for the file once and then saves to it, saying so. Open Geometry
// of both reads the file the user chose, says where a short one ended and
// takes the elevations only where the editor stores them.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/shot_header_dialogs.h"
#include "dialogs/travel_time_editors.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/question_replies.h"
#include "tests/shell/interpretation_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// One of the two grid editors and how the main window opens it.
struct Editor {
    const char* what;
    int dialog, grid, save, save_as, open;
    bool from_popup;  // the point pop-up's Edit Travel Time Data, else Edit > Shot Headers
};
const Editor kEditors[] = {
    {"the Travel Time Editor", kTravelTimeEditor, kTravelTimeGrid, kTtSaveGeometry, kTtSaveGeometryAs,
     kTtOpenGeometry, true},
    {"Edit > Shot Headers", kShotHeaderWalkDialog, kGeophoneGrid, kSaveGeometryButton, kSaveGeometryAsButton,
     kOpenGeometryButton, false},
};

class GeometryFiles : public InterpretationTest {
protected:
    int clock = 100000;

    // Opens the editor on shot 1; the script's steps drive it.
    void open_editor(const Editor& e) {
        if (e.from_popup) {
            point_popup(pick_file.SHOTS[0], 0, kCmdEditTravelTimes, clock);
        } else {
            choose(kCmdShotHeaders);
        }
    }
    // How many file dialogs were shown since `mark` of the modal log.
    static int choosers_since(std::size_t mark) {
        int n = 0;
        for (std::size_t i = mark; i < t::modal_log().size(); ++i)
            n += t::modal_log()[i].kind == t::ModalRequest::Kind::SelectFile;
        return n;
    }
};

TEST_F(GeometryFiles, SaveGeometryWritesEachPositionAsItReadsBackOrAsksFirst) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    create_spread_of_copies(testdata_path("field_example_01/data"));
    struct Case {
        const char* what;
        std::vector<std::string> typed;  // inline positions of geophones 1, 2, ...
        std::vector<std::string> fields; // the inline fields written
        std::string question;            // "" none
        std::string refusal;             // "" none
    };
    const std::string rounded_why =
        ": a geometry file holds each value in 10 characters.\n\nWrite the geometry file with the value rounded?";
    const std::vector<Case> cases = {
        {"a line at 1.33 cm spacing",
         {"0", "0.0133", "0.0266", "0.0399", "0.0532", "0.0665"},
         {"      0.00", "    0.0133", "    0.0266", "    0.0399", "    0.0532", "    0.0665"}, "", ""},
        {"positions that two decimals hold", {"12.5", "-3.25", "99999.99"},
         {"     12.50", "     -3.25", "  99999.99"}, "", ""},
        // Nine decimals where the leading zero gives way.
        {"positions that need nine decimals", {"0.001234567", "-0.12345678"}, {".001234567", "-.12345678"}, "",
         ""},
        {"a position 10 characters hold only rounded", {"1", "2", "0.0001234567"},
         {"      1.00", "      2.00", ".000123457"},
         "The inline position of geophone 3, 0.0001234567, will be written as 0.000123457" + rounded_why, ""},
        // Of two rounded values the first is named, the other counted, by
        // how much at most as the texts shown differ.
        {"two positions 10 characters hold only rounded", {"1", "0.0001234567", "0.0002345678"},
         {"      1.00", ".000123457", ".000234568"},
         "The inline position of geophone 2, 0.0001234567, will be written as 0.000123457: a geometry file holds "
         "each value in 10 characters. 1 more value will be written rounded too, by up to 0.0000000003.\n\nWrite "
         "the geometry file with these values rounded?",
         ""},
        {"a position no field of 10 characters holds", {"1", "12345678901"}, {}, "",
         "Geometry file not written: the inline position of geophone 2, 12345678848, does not fit its field of 10 "
         "characters"},
    };
    int n = 0;
    for (const Editor& e : kEditors) {
        for (const Case& c : cases) {
            std::vector<Reply> replies = {Reply::yes};
            if (!c.question.empty()) replies = {Reply::yes, Reply::no, Reply::default_button};
            for (Reply reply : replies) {
                SCOPED_TRACE(::testing::Message() << e.what << "; " << c.what << "; " << name_of(reply));
                const std::string path = work + "/line" + std::to_string(n++) + ".GEO";
                const bool written = c.refusal.empty() && reply == Reply::yes;
                Asked asked;
                const std::size_t mark = t::modal_log().size();
                DialogScript script;
                script.then(e.dialog, [&] {
                    for (std::size_t i = 0; i < c.typed.size(); ++i)
                        EXPECT_TRUE(t::type_grid_cell(e.dialog, e.grid, 2, static_cast<int>(i) + 1, c.typed[i]));
                    if (!c.question.empty()) reply_next(reply, asked);
                    if (!c.refusal.empty()) t::answer_message_box(MB_RESULT_OK);
                    if (written) t::answer_file(path);
                    EXPECT_TRUE(t::click_button(e.dialog, e.save_as));
                });
                script.then(e.dialog, [&] { EXPECT_TRUE(t::click_button(e.dialog, 2)); });
                open_editor(e);
                EXPECT_EQ(t::pending_responders(), 0);
                t::drop_responders();
                const std::vector<std::string> said = messages_since(mark);
                std::vector<std::string> expected;
                if (!c.question.empty()) expected.push_back(c.question);
                if (!c.refusal.empty()) expected.push_back(c.refusal);
                EXPECT_EQ(said, expected);
                if (!c.question.empty()) { EXPECT_EQ(asked.defaults, std::vector<std::string>{"&No"}); }
                int chooser = 0;
                for (std::size_t i = mark; i < t::modal_log().size(); ++i)
                    chooser += t::modal_log()[i].kind == t::ModalRequest::Kind::SelectFile;
                EXPECT_EQ(chooser, written ? 1 : 0) << "the file dialog";
                if (!written) {
                    EXPECT_FALSE(std::filesystem::exists(path));
                    continue;
                }
                // Each line in its fields of 10 characters; the reader takes
                // them back as typed (or as the question said).
                const std::string text = file_text(path);
                for (std::size_t i = 0; i < c.fields.size(); ++i)
                    EXPECT_EQ(text.substr(i * 32, 10), c.fields[i]) << "line " << i + 1;
                std::vector<GeometryPoint> back;
                ASSERT_TRUE(read_geometry_file(path, 100, back));
                ASSERT_GE(back.size(), c.typed.size());
                for (std::size_t i = 0; i < c.typed.size(); ++i) {
                    float as_written = 0.0f;
                    ASSERT_TRUE(IFmtReadF(c.fields[i], 2, as_written));
                    EXPECT_EQ(back[i].inline_position, as_written) << "geophone " << i + 1;
                    if (c.question.empty()) { EXPECT_EQ(back[i].inline_position, std::stof(c.typed[i])); }
                }
                // Open Geometry of the editor shows what was typed.
                script.then(e.dialog, [&] {
                    t::answer_file(path);
                    EXPECT_TRUE(t::click_button(e.dialog, e.open));
                });
                script.then(e.dialog, [&] {
                    for (std::size_t i = 0; i < c.typed.size(); ++i) {
                        float shown = 0.0f;
                        EXPECT_TRUE(IFmtReadF(trimmed(t::grid_cell(e.dialog, e.grid, 2, static_cast<int>(i) + 1)), 2,
                                              shown));
                        EXPECT_EQ(shown, back[i].inline_position) << "geophone " << i + 1;
                    }
                    EXPECT_TRUE(t::click_button(e.dialog, 2));
                });
                open_editor(e);
                EXPECT_EQ(t::pending_responders(), 0);
            }
        }
    }
}

// Save Geometry of both editors: right after opening it asks for the file
// as Save Geometry As does, and then says nothing more; once a file is
// chosen (by either save, or by Open Geometry) it writes to that file
// without asking and says "<name> Saved", the one sign the user has that
// the grid went to a file not chosen just then.
TEST_F(GeometryFiles, SaveGeometryAsksOnceThenSavesToTheKeptFileAndSaysSo) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    create_spread_of_copies(testdata_path("field_example_01/data"));
    int n = 0;
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.what);
        const std::string kept = work + "/kept" + std::to_string(n) + ".GEO";
        const std::string other = work + "/other" + std::to_string(n) + ".GEO";
        const std::string opened = work + "/opened" + std::to_string(n++) + ".GEO";
        const std::size_t mark = t::modal_log().size();
        // The first geophone's inline field of a file.
        const auto first_inline = [&](const std::string& path) { return file_text(path).substr(0, 10); };
        DialogScript script;
        script.then(e.dialog, [&] {
            EXPECT_TRUE(t::type_grid_cell(e.dialog, e.grid, 2, 1, "12.5"));
            t::answer_file(kept);
            EXPECT_TRUE(t::click_button(e.dialog, e.save));
        });
        script.then(e.dialog, [&] {
            EXPECT_EQ(choosers_since(mark), 1) << "Save with no file yet asks for one";
            EXPECT_EQ(messages_since(mark), std::vector<std::string>{});
            EXPECT_EQ(first_inline(kept), "     12.50");
            EXPECT_TRUE(t::type_grid_cell(e.dialog, e.grid, 2, 1, "13.5"));
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(e.dialog, e.save));
        });
        script.then(e.dialog, [&] {
            EXPECT_EQ(choosers_since(mark), 1) << "Save to the kept file asks nothing";
            EXPECT_EQ(messages_since(mark), std::vector<std::string>{kept + " Saved"});
            EXPECT_EQ(first_inline(kept), "     13.50");
            t::answer_file(other);
            EXPECT_TRUE(t::click_button(e.dialog, e.save_as));
        });
        script.then(e.dialog, [&] {
            EXPECT_EQ(choosers_since(mark), 2);
            EXPECT_EQ(messages_since(mark), std::vector<std::string>{kept + " Saved"}) << "Save As says nothing";
            EXPECT_EQ(first_inline(other), "     13.50");
            std::filesystem::copy_file(kept, opened);
            t::answer_file(opened);
            EXPECT_TRUE(t::click_button(e.dialog, e.open));
        });
        script.then(e.dialog, [&] {
            EXPECT_TRUE(t::type_grid_cell(e.dialog, e.grid, 2, 1, "14.5"));
            t::answer_message_box(MB_RESULT_OK);
            EXPECT_TRUE(t::click_button(e.dialog, e.save));
        });
        script.then(e.dialog, [&] {
            EXPECT_EQ(choosers_since(mark), 3) << "Save after Open Geometry asks nothing";
            EXPECT_EQ(messages_since(mark), (std::vector<std::string>{kept + " Saved", opened + " Saved"}));
            EXPECT_EQ(first_inline(opened), "     14.50");
            EXPECT_EQ(first_inline(other), "     13.50");
            EXPECT_TRUE(t::click_button(e.dialog, 2));
        });
        open_editor(e);
        EXPECT_EQ(t::pending_responders(), 0);
        t::drop_responders();
    }
}

// Open Geometry of both editors reads one way: the file under the name the
// user chose without its trailing blanks, as Save writes it and the
// messages name it; a file of fewer points than the shot's fills the rows it
// holds, leaves the others as they were and says where it ended. The
// elevations go into the Shot Header Editor's grid; the Travel Time
// Editor's, read-only and never stored, stay as they were.
TEST_F(GeometryFiles, OpenGeometryReadsTheChosenFileAndSaysWhereItEnded) {
    if (testdata_dir().empty()) GTEST_SKIP() << "shared test-data folder not found";
    create_spread_of_copies(testdata_path("field_example_01/data"));
    const int shot_points = pick_file.SHOTS[0].NGEO;
    ASSERT_GT(shot_points, 4);
    struct Case {
        const char* what;
        int points;          // lines of the file
        std::string blanks;  // after the name the user gives
    };
    const Case cases[] = {
        {"a file of every point", shot_points, ""},
        {"a file of two points", 2, ""},
        {"a name with trailing blanks", shot_points, "   "},
        {"a short file under a name with a trailing blank", 3, " "},
        {"an empty file", 0, ""},
    };
    // Point i (0-based) of the files: apart from every position of the spread.
    const auto point = [](int i) {
        return GeometryPoint{1000.0f + static_cast<float>(i), 500.25f + static_cast<float>(i),
                             0.5f * static_cast<float>(i)};
    };
    int k = 0;
    for (const Editor& e : kEditors) {
        const bool takes_elevations = !e.from_popup;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << e.what << "; " << c.what);
            const std::string path = work + "/opened" + std::to_string(k++) + ".GEO";
            std::vector<GeometryPoint> points;
            for (int i = 0; i < c.points; ++i) points.push_back(point(i));
            {
                std::ofstream out(path, std::ios::binary);
                out << geometry_file_text(points);
            }
            const std::size_t mark = t::modal_log().size();
            // Columns 2 to 4 (inline, offline, elevation) of every row.
            using Grid = std::vector<std::array<float, 3>>;
            const auto shown = [&e] {
                Grid g(static_cast<std::size_t>(t::grid_rows(e.dialog, e.grid)));
                for (std::size_t r = 0; r < g.size(); ++r)
                    for (int col = 0; col < 3; ++col)
                        EXPECT_TRUE(IFmtReadF(trimmed(t::grid_cell(e.dialog, e.grid, col + 2,
                                                                   static_cast<int>(r) + 1)),
                                              2, g[r][static_cast<std::size_t>(col)]));
                return g;
            };
            Grid before, after;
            DialogScript script;
            script.then(e.dialog, [&] {
                before = shown();
                t::answer_file(path + c.blanks);
                if (c.points < shot_points) t::answer_message_box(MB_RESULT_OK);
                EXPECT_TRUE(t::click_button(e.dialog, e.open));
            });
            script.then(e.dialog, [&] {
                after = shown();
                EXPECT_TRUE(t::click_button(e.dialog, 2));
            });
            open_editor(e);
            EXPECT_EQ(t::pending_responders(), 0);
            t::drop_responders();
            std::vector<std::string> expected;
            if (c.points < shot_points)
                expected.push_back("Geometry file ended after " + IFmtWrite("(I5)", {c.points}) +
                                   " of " + IFmtWrite("(I5)", {shot_points}) + " points");
            EXPECT_EQ(messages_since(mark), expected);
            ASSERT_EQ(before.size(), static_cast<std::size_t>(shot_points));
            ASSERT_EQ(after.size(), before.size());
            for (int r = 0; r < shot_points; ++r) {
                SCOPED_TRACE(::testing::Message() << "row " << r + 1);
                const std::array<float, 3>& was = before[static_cast<std::size_t>(r)];
                std::array<float, 3> want = was;
                if (r < c.points) {
                    const GeometryPoint p = point(r);
                    want = {p.inline_position, p.offline, takes_elevations ? p.elevation : was[2]};
                }
                EXPECT_EQ(after[static_cast<std::size_t>(r)], want);
            }
        }
    }
}

}  // namespace
}  // namespace tv::test
