// The model graph as the user sees it and points at it, after every command
// that moves its vertices or its surface: each vertex is drawn where the
// pointer's scale puts it, the pointer over a drawn vertex reads and hits
// that vertex, the whole model shows once the axes are scaled to it, every
// boundary lies under the surface and the one above it, no body line leaves
// the graph, and the model's "Velocities:" line is written once.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/layer_edit_dialogs.h"
#include "dialogs/survey_plan_dialogs.h"
#include "kit/testing.h"
#include "library/axis.h"
#include "library/display_flags.h"
#include "library/interpolation.h"
#include "model/survey_plan.h"
#include "reports/boreholes.h"
#include "resources/command_ids.h"
#include "shell/main_mouse.h"
#include "tests/shell/main_mouse_fixture.h"
#include "tests/shell/survey_answers.h"

namespace tv::test {
namespace {

namespace t = tv::testing;

// A vertex symbol of the picture: its body (by colour) and its centre on the page.
struct DrawnVertex {
    int body;
    float x, y;
};

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class ModelPictureTest : public MouseTest {
protected:
    void SetUp() override {
        MouseTest::SetUp();
        reset_plan_parms();
        set_borehole_dialog_shown_hook([] { t::click_button(kBoreholeColumnsDialog, 1); });
    }
    void TearDown() override {
        t::stop_journal(0);
        set_borehole_dialog_shown_hook({});
        reset_plan_parms();
        MouseTest::TearDown();
    }

    void write_file(const std::string& name, const std::string& text) {
        std::ofstream(work + "/" + name, std::ios::binary) << text;
    }
    // Import or Append Topography of a file in the working folder, columns 1 and 2.
    void topography(int id, const std::string& name) {
        t::answer_file(work + "/" + name);
        t::answer_dialog(167, 1, [] {
            WDialogPutInteger(1240, 1);
            WDialogPutInteger(1239, 2);
            WDialogPutInteger(1334, 0);
            WDialogPutInteger(1335, 0);
        });
        command(id);
    }
    static void add_layer(int position = 0) {
        t::answer_dialog(kAddLayerDialog, 1, [=] {
            if (position > 0) WDialogPutInteger(kAddLayerField, position);
        });
        command(kCmdAddLayer);
    }

    // What the main window shows: what was drawn since it was last cleared,
    // without the exclusive-or figures.
    static std::vector<t::DrawPrimitive> picture() {
        const auto& j = t::journal(0);
        std::size_t from = 0;
        for (std::size_t i = 0; i < j.size(); ++i)
            if (j[i].kind == "clear") from = i + 1;
        std::vector<t::DrawPrimitive> shown;
        for (std::size_t i = from; i < j.size(); ++i)
            if (j[i].mode == 0) shown.push_back(j[i]);
        return shown;
    }
    // Below the travel-time graph when it shares the main window.
    static bool in_lower_pane(float y) { return display_flags.LSplitWindow || y < TTAXES.YORIG; }
    static bool is_body_colour(int colour) {
        return colour > display_flags.KGRID && colour <= display_flags.KGRID + tv::layer_model.NBOD;
    }
    // The vertex squares of the picture in the colours of the bodies.
    static std::vector<DrawnVertex> drawn_vertices() {
        std::vector<DrawnVertex> found;
        for (const t::DrawPrimitive& p : picture()) {
            const std::vector<float>& v = p.values;
            if (p.kind != "line" || v.size() != 10 || !is_body_colour(p.colour)) continue;
            if (v[0] != v[8] || v[1] != v[9]) continue;
            const float cx = (v[0] + v[4]) / 2.0f, cy = (v[1] + v[5]) / 2.0f;
            if (in_lower_pane(cy)) found.push_back({p.colour - display_flags.KGRID, cx, cy});
        }
        return found;
    }
    static float page_x(float x) { return BDAXES.XORIG + PLOFX(x, BDAXES); }
    static float page_y(float z) { return BDAXES.YORIG + PLOFY(z, BDAXES); }
    static int boundary_vertices(int body) {
        const LAYERMODEL& m = tv::layer_model;
        const int n = m.IV2[body - 1] - m.IV1[body - 1] + 1;
        return m.LAYER[body - 1] ? n - 4 : n;
    }
    static float vx(int body, int k) { return tv::layer_model.XVRT[tv::layer_model.IV1[body - 1] - 1 + k]; }
    static float vz(int body, int k) { return tv::layer_model.ZVRT[tv::layer_model.IV1[body - 1] - 1 + k]; }
    static bool in_range(float v, float start, float step, int n) {
        const float end = start + static_cast<float>(n) * step;
        return v >= std::min(start, end) && v <= std::max(start, end);
    }

    // The picture against the model and the pointer. `whole`: the axes were
    // just scaled to the model, so that every vertex must show.
    void expect_picture_is_the_model(bool whole) {
        const LAYERMODEL& m = tv::layer_model;
        const AXISREC& a = BDAXES;
        const std::vector<DrawnVertex> drawn = drawn_vertices();
        int expected = 0;
        for (int b = 1; b <= m.NBOD; ++b) {
            // Per layer: the vertices off the axes and those not drawn, with the first of each.
            int outside = 0, missing = 0;
            std::string first_outside, first_missing;
            for (int k = 0; k < boundary_vertices(b); ++k) {
                const float x = vx(b, k), z = vz(b, k);
                const std::string where = "vertex " + std::to_string(k + 1) + " (" + std::to_string(x) + ", " +
                                          std::to_string(z) + ")";
                if (!in_range(x, a.XSTART, a.XSTEP, a.NX)) continue;
                if (!in_range(z, a.YSTART, a.YSTEP, a.NY)) {
                    if (outside++ == 0) first_outside = where;
                    continue;
                }
                ++expected;
                bool shown = false;
                for (const DrawnVertex& d : drawn)
                    shown = shown || (d.body == b && std::fabs(d.x - page_x(x)) < 0.002f &&
                                      std::fabs(d.y - page_y(z)) < 0.002f);
                if (!shown && missing++ == 0) first_missing = where;
            }
            if (whole) {
                EXPECT_EQ(outside, 0) << "layer " << b << ": vertices off the elevation axis " << a.YSTART << " + "
                                      << a.NY << " x " << a.YSTEP << ", the first " << first_outside;
            }
            EXPECT_EQ(missing, 0) << "layer " << b << ": vertices not drawn where the pointer reads them, the first "
                                  << first_missing;
        }
        EXPECT_EQ(static_cast<int>(drawn.size()), expected) << "vertex symbols where the model has none";
        // The pointer over each drawn vertex hits a vertex there and reads its elevation.
        for (const DrawnVertex& d : drawn) {
            move(static_cast<int>(std::lround(d.x * 1000.0f)), 10000 - static_cast<int>(std::lround(d.y * 1250.0f)));
            const MouseState& s = mouse_state;
            ASSERT_GT(s.vertex, 0) << "nothing hit over the vertex drawn at page (" << d.x << ", " << d.y
                                   << "); the status reads " << trimmed(t::status_texts(0)[3]);
            const float z = m.ZVRT[static_cast<std::size_t>(s.vertex - 1)];
            EXPECT_NEAR(page_x(m.XVRT[static_cast<std::size_t>(s.vertex - 1)]), d.x, 0.002f);
            EXPECT_NEAR(page_y(z), d.y, 0.002f);
            EXPECT_EQ(trimmed(t::status_texts(0)[3]), " Elev: " + IFmtWriteF(z, 7, 1));
        }
        // No body line leaves the graph (a symbol reaches half its size past the edge).
        const float left = a.XORIG + a.XCLIP1 - 0.031f, right = a.XORIG + a.XCLIP2 + 0.031f;
        const float bottom = a.YORIG + a.YCLIP1 - 0.031f, top = a.YORIG + a.YCLIP2 + 0.031f;
        for (const t::DrawPrimitive& p : picture()) {
            if (p.kind != "line" || !is_body_colour(p.colour)) continue;
            for (std::size_t i = 0; i + 1 < p.values.size(); i += 2) {
                const float px = p.values[i], py = p.values[i + 1];
                if (!in_lower_pane(py)) continue;
                EXPECT_TRUE(px >= left && px <= right && py >= bottom && py <= top)
                    << "a line of layer " << p.colour - display_flags.KGRID << " reaches page (" << px << ", "
                    << py << ") outside the graph";
            }
        }
        // Every boundary under the surface and under the boundary above it.
        for (int b = 1; b <= m.NBOD; ++b)
            for (int k = 0; k < boundary_vertices(b); ++k) {
                const float above = b == 1 ? TERPOL(m.XTOPO.data(), m.ZTOPO.data(), m.NTOPO, vx(b, k)) : vz(b - 1, k);
                EXPECT_LE(vz(b, k), above + 1.0e-3f) << "layer " << b << " vertex " << k + 1;
            }
        // The colour fill paints no cell of the sky.
        int fills = 0;
        for (const t::DrawPrimitive& p : picture()) {
            if (p.kind != "raster" || p.values.size() < 6 || p.values[4] != 250.0f || p.values[5] != 125.0f) continue;
            ++fills;
            const float x0 = a.XSTART, x1 = a.XSTART + static_cast<float>(a.NX) * a.XSTEP;
            const float y0 = a.YSTART, y1 = a.YSTART + static_cast<float>(a.NY) * a.YSTEP;
            const float dx = (x1 - x0) / 249.0f, dy = (y1 - y0) / 124.0f;
            int sky = 0;
            std::string first;
            for (int j = 0; j < 125; ++j)
                for (int i = 0; i < 250; ++i) {
                    const float x = x0 + static_cast<float>(i) * dx, y = y1 - static_cast<float>(j) * dy;
                    const float ground = TERPOL(m.XTOPO.data(), m.ZTOPO.data(), m.NTOPO, x);
                    const float colour = p.values[6 + static_cast<std::size_t>(i + j * 250)];
                    if (y > ground + 0.01f * std::fabs(dy) && colour >= 16.0f && sky++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") above the ground at " +
                                std::to_string(ground);
                }
            EXPECT_EQ(sky, 0) << "fill cells in the sky, the first at " << first;
        }
        EXPECT_EQ(fills, display_flags.LCFill ? 1 : 0);
        // The velocities are written once.
        int lines = 0;
        for (const t::DrawPrimitive& p : picture())
            if (p.kind == "text" && p.text.rfind("Velocities:", 0) == 0) ++lines;
        EXPECT_EQ(lines, m.NBOD >= 2 || display_flags.LSTATS ? 1 : 0) << "Velocities lines";
    }

    struct Step {
        const char* what;
        std::function<void()> act;
        bool whole;  // the axes are scaled to the model after it
    };
    void walk(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            ASSERT_TRUE(settle());
            ASSERT_EQ(t::pending_responders(), 0);
            expect_picture_is_the_model(s.whole);
        }
    }
};

// A planned survey with the planning's own proposals (24 geophones at 1 m,
// 500 over 5000 m/s at 2.8 m under level ground at 0 m), then a surface at
// about 100 m and new layers under it: the picture, the pointer's readout
// and its hits follow the model at each step (the new layers lay below the
// graph, and a row of the fill at the surface's first elevation painted the
// sky).
TEST_F(ModelPictureTest, APlannedSurveyUnderANewSurface) {
    ASSERT_EQ(start_program_with(""), 0);
    ASSERT_TRUE(settle());
    t::start_journal(0);
    write_file("surface.txt", "Station Elevation\n0 100\n5 104\n10 97\n15 103.5\n20 96\n25 101\n");
    walk({
        {"Create Survey",
         [] {
             t::answer_dialog(kSurveyPlanningDialog, 1);
             t::answer_dialog(148, 1);
             t::answer_dialog(157, 1);
             command(kCmdCreateSurvey);
         },
         true},
        {"Import Topography",
         [this] {
             topography(kCmdImportTopography, "surface.txt");
             EXPECT_EQ(tv::layer_model.NTOPO, 6);
         },
         true},
        {"Add Layer", [] { add_layer(); }, true},
        {"Add Layer again",
         [] {
             add_layer();
             EXPECT_EQ(tv::layer_model.NBOD, 3);
         },
         true},
        {"Edit Survey",
         [] {
             t::answer_dialog(186, 7);  // the unsaved plan: No, not saved
             t::answer_dialog(kEditSurveyPlanDialog, 1);
             command(kCmdEditSurvey);
         },
         true},
        {"a zoom box over the first layer",
         [this] {
             // From the top left corner down past the first boundary: the
             // layers below reach the left edge under the box.
             display_flags.LZOOM = true;
             const float z0 = BDAXES.YSTART + static_cast<float>(BDAXES.NY) * BDAXES.YSTEP;
             drag(1, model_x(BDAXES.XSTART + 0.1f), model_y(z0 - 0.1f), model_x(15.0f), model_y(vz(1, 0) - 1.0f));
             EXPECT_GT(BDAXES.YSTART, vz(2, 0));
         },
         false},
        {"Unzoom", [] { command(kCmdUnzoom); }, true},
    });
}

// The neighbours on a project opened from its file: an appended surface, the
// layer edits, boreholes, the file read back, the split window.
TEST_F(ModelPictureTest, ASurfaceAppendedTheLayerEditsAndTheFileReadBack) {
    open();
    t::start_journal(0);
    write_file("level.txt", "0 0\n200 0\n");
    write_file("hill.txt", "100 40\n");
    write_file("holes.txt", "30 1 12.5\n150 2 25\n");
    const std::string saved = work + "/saved.TVL";
    walk({
        {"Import Topography of level ground", [this] { topography(kCmdImportTopography, "level.txt"); }, true},
        {"Append Topography of a hill", [this] { topography(kCmdAppendTopography, "hill.txt"); }, true},
        {"Add Layer at the top", [] { add_layer(1); }, true},
        {"Split Layer",
         [] {
             t::answer_dialog(kSplitLayerDialog, 1, [] { WDialogPutInteger(kSplitLayerField, 3); });
             command(kCmdSplitLayer);
         },
         true},
        {"Delete a Layer",
         [] {
             t::answer_dialog(kDeleteLayerDialog, 1, [] { WDialogPutInteger(kDeleteLayerField, 1); });
             command(kCmdDeleteALayer);
         },
         true},
        {"Import Borehole Data",
         [this] {
             display_flags.BOREH = true;
             t::answer_file(work + "/holes.txt");
             command(kCmdImportBoreholes);
         },
         true},
        {"Save As and Open",
         [&] {
             t::answer_file(saved);
             command(kCmdSaveAs);
             t::answer_file(saved);
             command(kCmdOpen);
         },
         true},
        {"Split Window", [] { command(kCmdSplitWindow); }, true},
    });
    EXPECT_EQ(tv::layer_model.NBOD, 3);
}

}  // namespace
}  // namespace tv::test
