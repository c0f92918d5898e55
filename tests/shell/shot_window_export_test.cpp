// Graphics export posted from the shot-record window: the window's traces go
// into the file, and the window looks as it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing.h"
#include "resources/command_ids.h"
#include "tests/common/graphics_readers.h"
#include "tests/shell/shot_window_fixture.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// Opens the first shot, then runs the DXF, CGM and WMF export commands in turn through the
// window's menu messages. Each pass reads its file back and compares both windows with pixels
// captured once before the loop, so a change left by one export also fails the later passes.
TEST_F(ShotWindowTest, GraphicsExportsDrawTheShotWindowsTraces) {
    // A macro, because the skip and the assertion inside it must return from this test body
    // itself.
    TV_SHOT_WINDOW_OPEN();
    ASSERT_TRUE(settle());
    const std::vector<int> before = t::surface_pixels(shot_window());
    const std::vector<int> main_before = t::surface_pixels(0);
    struct Case {
        int id;
        int driver;
        const char* file;
    };
    for (const Case& c : {Case{kCmdExportDxf, HARDCOPY_DXF, "shot.dxf"},
                          Case{kCmdExportCgm, HARDCOPY_CGM, "shot.cgm"},
                          Case{kCmdExportWmf, HARDCOPY_WMF, "shot.wmf"}}) {
        SCOPED_TRACE(c.file);
        const std::string path = work + "/" + c.file;
        // The log grows across passes, so success means exactly one new entry, not a fixed size.
        const std::size_t logged = t::hardcopy_log().size();
        // The file name is supplied first, as the command asks for it while running.
        t::answer_file(path);
        ASSERT_TRUE(shot_command(c.id));
        ASSERT_TRUE(settle());
        ASSERT_EQ(t::hardcopy_log().size(), logged + 1);
        EXPECT_EQ(t::hardcopy_log().back().driver, c.driver);
        const std::string bytes = file_text(path);
        if (c.driver == HARDCOPY_DXF) {
            Dxf dxf;
            ASSERT_TRUE(read_dxf(bytes, dxf));
            int polylines = 0;
            for (const DxfEntity& e : dxf.entities) polylines += e.type == "POLYLINE";
            // Every trace is one polyline, besides the frame and the picks.
            EXPECT_GE(polylines, shot_record.NTRACE);
            // Pins the count, so the bound above can't pass trivially on an empty record.
            EXPECT_EQ(shot_record.NTRACE, 24);
        } else if (c.driver == HARDCOPY_CGM) {
            std::vector<CgmElement> elements;
            EXPECT_TRUE(read_cgm(bytes, elements));
        } else {
            std::vector<WmfRecord> records;
            EXPECT_TRUE(read_wmf(bytes, records));
        }
        EXPECT_EQ(t::surface_pixels(shot_window()), before);
        EXPECT_EQ(t::surface_pixels(0), main_before);
        EXPECT_EQ(t::cursor_log().back(), 0);
    }
}

}  // namespace
}  // namespace tv::test
