// The mouse in the main window driven through the message loop with explicit
// message times: clicks against drags, the context menus, the vertex and
// layer drags with their crossing check, fault and label moves, the zoom box
// and the exclusive-or figures.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "library/axis.h"
#include "library/display_flags.h"
#include "resources/command_ids.h"
#include "shell/labels.h"
#include "shell/display_commands.h"
#include "shell/hit_tests.h"
#include "shell/main_mouse.h"
#include "shell/redisplay.h"
#include "shell/zoom_commands.h"
#include "shotwindow/flat_fit.h"
#include "shotwindow/trace_edits.h"
#include "tests/dialogs/dialog_script.h"
#include "tests/shell/main_mouse_fixture.h"

namespace tv::test {
namespace {

using tv::testing::ModalRequest;

// ---------------------------------------------------------------- clicks and drags by time

TEST_F(MouseTest, PressAndReleaseTimesTellClicksFromNothingAndPopups) {
    open();
    struct Case {
        int button;
        int hold;
        bool split_window;
        bool message;  // the point's description (a click)
        int popup;     // the pop-up opened (0 none)
    };
    const Case cases[] = {
        {1, 199, false, true, 0},    {1, 200, false, false, 0}, {1, 201, false, false, 0},
        {1, 250, false, false, 0},   {3, 199, false, false, 30010}, {3, 250, false, false, 30010},
        {3, 199, true, false, 0},
    };
    int x = 0, y = 0;
    point_position(2, 10, x, y);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "button " << c.button << " hold " << c.hold << " split "
                                          << c.split_window);
        tv::testing::dismiss_floating_menu();
        int win = 0;
        if (c.split_window) {
            display_flags.LSplitWindow = true;
            redisplay();
            ASSERT_TRUE(settle());
            win = child_windows.IWINSPLIT;
            ASSERT_GT(win, 0);
        }
        const std::size_t before = mark();
        if (c.message) tv::testing::answer_message_box(1);
        move(x, y, 10, 0, win);
        press(c.button, x, y, 10, win);
        release(c.button, x, y, c.hold, win);
        bool message = false;
        for (const auto& r : requests_since(before))
            if (r.kind == ModalRequest::Kind::MessageBox) message = true;
        EXPECT_EQ(message, c.message);
        const auto menu = tv::testing::floating_menu();
        EXPECT_EQ(menu.open ? menu.menu : 0, c.popup);
        if (c.popup == 30010) {
            EXPECT_EQ(loop_state.popup_shot, 2);
            EXPECT_EQ(loop_state.popup_point, 10);
        }
        if (c.split_window) {
            display_flags.LSplitWindow = false;
            CLOSEWINDOWSPLIT();
            redisplay();
        }
    }
}

// File > Find Shot Records offers the shot whose point pop-up was opened,
// shot 1 before any was; right clicks elsewhere since leave it offered.
TEST_F(MouseTest, FindShotRecordsOffersTheShotOfThePointPopup) {
    open();
    ASSERT_GE(pick_file.NSHOTS, 3);
    std::vector<std::string> offered;
    auto find_shot_records = [&] {
        tv::testing::answer_dialog(136, 2, [&] {
            offered.push_back(tv::testing::dialog_field(136, 1167).text);
        });
        choose(kCmdFindShotRecords);
    };
    auto right_click = [&](int x, int y) {
        move(x, y);
        press(3, x, y);
        release(3, x, y, 50);
        const int menu = tv::testing::floating_menu().open ? tv::testing::floating_menu().menu : 0;
        tv::testing::dismiss_floating_menu();
        return menu;
    };
    find_shot_records();
    int x = 0, y = 0;
    point_position(3, 10, x, y);
    ASSERT_EQ(right_click(x, y), 30010);
    find_shot_records();
    // The model graph, the data graph away from every point (above the
    // curves at the line's start).
    ASSERT_EQ(right_click(model_x(100.0f), model_y(-15.0f)), 30017);
    find_shot_records();
    ASSERT_EQ(right_click(wx(2.0f, TTAXES), wy(0.9f * (TTAXES.YSTART + TTAXES.NY * TTAXES.YSTEP), TTAXES)),
              30016);
    find_shot_records();
    // Beside the graphs: View Properties, cancelled.
    {
        DialogScript script;
        script.then(176, [] { EXPECT_TRUE(tv::testing::click_button(176, 2)); });
        ASSERT_EQ(right_click(300, 9900), 0);
    }
    find_shot_records();
    ASSERT_EQ(offered.size(), 5u);
    auto value = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        return s;
    };
    EXPECT_EQ(value(offered[0]), "1");
    for (std::size_t k = 1; k < offered.size(); ++k) EXPECT_EQ(value(offered[k]), "3") << k;
}

// File > Find Shot Records: new trace-file paths are a change to save (Exit
// asks), a repair that changes no path or is cancelled is none.
TEST_F(MouseTest, FindShotRecordsMarksTheProjectChangedWhenAPathChanges) {
    open();
    for (int s = 1; s <= pick_file.NSHOTS; ++s)
        pick_file.SHOTS[static_cast<std::size_t>(s - 1)].SRFILE = "/old/line/S00" + std::to_string(s) + ".SG2";
    struct Case {
        const char* name;
        int index_button;  // of the index dialog 136
        int find_button;   // of the Find dialog 224: 1 OK, 2 Cancel
        const char* folder;
        const char* path_after;
    } cases[] = {
        {"index dialog cancelled", 2, 0, "/new/place/", "/old/line/S001.SG2"},
        {"Find dialog cancelled", 1, 2, "/new/place/", "/old/line/S001.SG2"},
        {"the same folder", 1, 1, "/old/line/", "/old/line/S001.SG2"},
        {"a new folder", 1, 1, "/new/place/", "/new/place/S001.SG2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tv::reset_trace_edit_memory();
        tv::find_shot_memory().new_path = c.folder;
        pick_file.LSAVED = true;
        tv::testing::answer_dialog(136, c.index_button, [&] {
            if (c.find_button != 0) tv::testing::post_push_button(224, c.find_button);
        });
        choose(kCmdFindShotRecords);
        EXPECT_FALSE(tv::testing::dialog_loaded(224));
        EXPECT_EQ(pick_file.SHOTS[0].SRFILE, c.path_after);
        EXPECT_EQ(pick_file.SHOTS[1].SRFILE, "/old/line/S002.SG2");
        EXPECT_EQ(pick_file.LSAVED, pick_file.SHOTS[0].SRFILE == "/old/line/S001.SG2");
    }
    tv::reset_trace_edit_memory();
}

TEST_F(MouseTest, AHeldMoveStartsAVertexDragOnlyAfterTwoHundredMilliseconds) {
    open();
    const int x = model_x(100.0f), y = model_y(-10.0f);
    for (int hold : {200, 201}) {
        SCOPED_TRACE(hold);
        move(x, y);
        press(1, x, y);
        move(x, y + 300, hold, 1);
        EXPECT_EQ(mouse_state.drag == DragKind::Vertex, hold > 200);
        release(1, x, y + 300, 20);
        EXPECT_EQ(mouse_state.drag, DragKind::None);
    }
}

// ---------------------------------------------------------------- vertex and layer drags

// A press after a command acts on what lies under the pointer then, not on
// what lay there at the last move: the pointer rests on vertex 6 of the
// upper boundary while Estimate Model makes a model of one boundary with
// nodes of its own (vertex 6 lies elsewhere now).
TEST_F(MouseTest, APressAfterACommandTakesWhatIsUnderThePointerNow) {
    open();
    const int x = model_x(100.0f), y = model_y(-10.0f);
    move(x, y);
    ASSERT_EQ(mouse_state.body, 1);
    ASSERT_EQ(mouse_state.vertex, 6);
    answer_estimation(2, 1);
    answer_proposed(157);
    answer_proposed(151);
    tv::testing::answer_message_box(MB_RESULT_OK);
    answer_proposed(151);
    choose(kCmdEstimateModel);
    const LAYERMODEL estimated = tv::layer_model;
    ASSERT_EQ(estimated.NBOD, 1);
    int body = 0, vertex = 0, offset = 0;
    TESTPOINTPG(x, y, tv::layer_model, BDAXES, body, vertex, offset);
    press(1, x, y);
    EXPECT_EQ(mouse_state.vertex_armed, vertex != 0);
    if (vertex != 0) {
        EXPECT_EQ(mouse_state.drag_body, body);
        EXPECT_EQ(mouse_state.drag_vertex, vertex);
    }
    move(x, y + 40, 250, 1);
    release(1, x, y + 40, 50);
    if (vertex == 0) {
        EXPECT_EQ(tv::layer_model.ZVRT, estimated.ZVRT);
        EXPECT_EQ(tv::layer_model.XVRT, estimated.XVRT);
    }
}

TEST_F(MouseTest, VertexDragHalvesTheMoveUntilNoBoundaryIsCrossed) {
    open();
    const int v = 6;  // body 1, x = 100
    ASSERT_FLOAT_EQ(tv::layer_model.XVRT[v - 1], 100.0f);
    ASSERT_FLOAT_EQ(tv::layer_model.ZVRT[v - 1], -10.0f);
    const LAYERMODEL before = tv::layer_model;
    drag(1, model_x(100.0f), model_y(-10.0f), model_x(100.0f), model_y(-40.0f));
    // -40 and -25 cross the boundary at -20; -17.5 does not.
    EXPECT_NEAR(tv::layer_model.ZVRT[v - 1], -17.5f, 0.05f);
    for (int j = 1; j <= tv::layer_model.IV2[static_cast<std::size_t>(tv::layer_model.NBOD - 1)]; ++j) {
        if (j == v) continue;
        EXPECT_EQ(tv::layer_model.ZVRT[j - 1], before.ZVRT[j - 1]) << j;
        EXPECT_EQ(tv::layer_model.XVRT[j - 1], before.XVRT[j - 1]) << j;
    }
    EXPECT_FALSE(pick_file.LSAVED);
}

TEST_F(MouseTest, DragHintShowsOnceAndFirstVertexAnchorsOnLastAndSecond) {
    open();
    const int x = model_x(0.0f), y = model_y(-10.0f);
    move(x, y);
    EXPECT_TRUE(tv::testing::dialog_visible(kDragHintDialog));
    press(1, x, y);
    EXPECT_FALSE(tv::testing::dialog_visible(kDragHintDialog));
    // Vertex 1 of a layer body: the previous neighbour is the body's last
    // vertex (-1.0e10, shown at -1.0e7), the next its second.
    EXPECT_TRUE(mouse_state.vertex_armed);
    EXPECT_EQ(mouse_state.prev_x, model_x(-1.0e7f));
    EXPECT_EQ(mouse_state.prev_y, model_y(-10.0f));
    EXPECT_EQ(mouse_state.next_x, model_x(20.0f));
    release(1, x, y, 300);
    move(model_x(100.0f), model_y(-10.0f));
    EXPECT_FALSE(tv::testing::dialog_visible(kDragHintDialog));
    EXPECT_FALSE(loop_state.LDRAGHINT);
}

// Any key in the main or split window takes the drag hint away, a shortcut
// letter or not; the shortcut still runs its command.
TEST_F(MouseTest, AnyKeyInTheMainOrSplitWindowClosesTheDragHint) {
    open();
    display_flags.LSplitWindow = true;
    redisplay();
    ASSERT_TRUE(settle());
    ASSERT_GT(child_windows.IWINSPLIT, 0);
    struct Case {
        const char* where;
        int key;
        bool split;
    };
    const Case cases[] = {{"main", 'Q', false}, {"main", 'r', false}, {"split", 'Q', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + static_cast<char>(c.key));
        mouse_state.drag_hint_done = false;  // the hint shows once a run
        move(model_x(100.0f), model_y(-10.0f));
        ASSERT_TRUE(tv::testing::dialog_visible(kDragHintDialog));
        const bool rays = display_flags.LRAYS;
        ASSERT_TRUE(serve(MSG_KEY_DOWN, c.split ? child_windows.IWINSPLIT : 0, c.key));
        EXPECT_FALSE(tv::testing::dialog_visible(kDragHintDialog));
        EXPECT_FALSE(loop_state.LDRAGHINT);
        EXPECT_EQ(display_flags.LRAYS, c.key == 'r' ? !rays : rays);
    }
}

TEST_F(MouseTest, LayerDragMovesTheBoundaryButNotItsClosingVertices) {
    open();
    const LAYERMODEL before = tv::layer_model;
    drag(3, model_x(60.0f), model_y(-10.0f), model_x(60.0f), model_y(-14.0f));
    for (int j = 1; j <= 15; ++j) {
        SCOPED_TRACE(j);
        const float dz = tv::layer_model.ZVRT[j - 1] - before.ZVRT[j - 1];
        if (j <= 11)
            EXPECT_NEAR(dz, -4.0f, 0.05f);
        else
            EXPECT_EQ(dz, 0.0f);
        EXPECT_EQ(tv::layer_model.XVRT[j - 1], before.XVRT[j - 1]);
    }
    EXPECT_FALSE(tv::testing::floating_menu().open);  // the right release of a drag opens nothing
}

TEST_F(MouseTest, AModelThatAlreadyCrossesKeepsEveryVertex) {
    open();
    tv::layer_model.ZVRT[21 - 1] = -5.0f;  // boundary 2 rises through boundary 1 at x = 100
    redisplay();
    const LAYERMODEL before = tv::layer_model;
    drag(1, model_x(100.0f), model_y(-10.0f), model_x(100.0f), model_y(-12.0f));
    EXPECT_EQ(tv::layer_model.ZVRT, before.ZVRT);
    EXPECT_EQ(tv::layer_model.XVRT, before.XVRT);
    EXPECT_EQ(mouse_state.drag, DragKind::None);
}

TEST_F(MouseTest, FreeVerticesMoveSidewaysWithoutPassingTheirNeighbours) {
    struct Case {
        bool free;
        float to_x;
        float expect_x;
    };
    for (const Case c : {Case{false, 130.0f, 100.0f}, Case{true, 110.0f, 110.0f}, Case{true, 130.0f, 115.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.free << " " << c.to_x);
        open();
        model_vertices_free = c.free;
        drag(1, model_x(100.0f), model_y(-10.0f), model_x(c.to_x), model_y(-10.0f));
        EXPECT_NEAR(tv::layer_model.XVRT[6 - 1], c.expect_x, 0.1f);
        EXPECT_NEAR(tv::layer_model.ZVRT[6 - 1], -10.0f, 0.1f);
        WindowClose();
        loop_state.finished = false;
        tv::testing::start();
    }
}

// A vertex dragged only sideways (released on the row it was pressed on)
// keeps its depth exactly, inside the spread and out of it; a free vertex
// dragged only up or down keeps its x exactly. The pointer's row or column
// holds a range of values, of which the vertex's own is one. A drag that
// moves nothing (sideways, x fixed) marks nothing changed.
TEST_F(MouseTest, ADragAlongOneAxisKeepsTheOtherCoordinateExactly) {
    struct Case {
        const char* what;
        bool free;
        int vertex;
        float from_x, to_x, to_z;  // pressed at (from_x, -10)
    };
    const Case cases[] = {
        {"sideways inside the spread", false, 6, 100.0f, 112.0f, -10.0f},
        {"sideways out of the spread", false, 11, 200.0f, 236.0f, -10.0f},
        {"sideways out of the spread at its start", false, 1, 0.0f, -27.0f, -10.0f},
        {"free, sideways", true, 6, 100.0f, 107.0f, -10.0f},
        {"free, sideways out of the spread", true, 11, 200.0f, 231.0f, -10.0f},
        {"free, down", true, 6, 101.37f, 101.37f, -13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        model_vertices_free = c.free;
        // A vertex off the nodes, whose x no pointer column gives back.
        tv::layer_model.XVRT[c.vertex - 1] = c.from_x;
        redisplay();
        const float x0 = tv::layer_model.XVRT[c.vertex - 1];
        const float z0 = tv::layer_model.ZVRT[c.vertex - 1];
        ASSERT_EQ(x0, c.from_x);
        ASSERT_EQ(z0, -10.0f);
        const int y = model_y(z0);
        drag(1, model_x(c.from_x), y, model_x(c.to_x), c.to_z == z0 ? y : model_y(c.to_z));
        EXPECT_EQ(pick_file.LSAVED, !c.free && c.to_z == z0);
        if (c.to_z == z0)
            EXPECT_EQ(tv::layer_model.ZVRT[c.vertex - 1], z0);
        else
            EXPECT_NEAR(tv::layer_model.ZVRT[c.vertex - 1], c.to_z, 0.1f);
        if (!c.free || c.to_x == c.from_x)
            EXPECT_EQ(tv::layer_model.XVRT[c.vertex - 1], x0);
        else
            EXPECT_NE(tv::layer_model.XVRT[c.vertex - 1], x0);
        WindowClose();
        loop_state.finished = false;
        tv::testing::start();
    }
}

TEST_F(MouseTest, AutomaticCalculationRecomputesTheSyntheticTimes) {
    open();
    display_flags.LAUTOCALC = true;
    const std::vector<float> before = pick_file.SHOTS[2].SYNTIMES;
    drag(1, model_x(100.0f), model_y(-10.0f), model_x(100.0f), model_y(-14.0f));
    EXPECT_NE(pick_file.SHOTS[2].SYNTIMES, before);
    EXPECT_FALSE(pick_file.LSAVED);
}

TEST_F(MouseTest, MoveVerticesCheckedGivesUpAfterOneHundredHalvings) {
    LAYERMODEL m = two_boundaries().model();
    m.ZVRT[21 - 1] = -5.0f;
    const LAYERMODEL before = m;
    EXPECT_FALSE(move_vertices_checked(m, {6}, 0.0f, -1.0f));
    EXPECT_EQ(m.ZVRT, before.ZVRT);
    LAYERMODEL flat = two_boundaries().model();
    EXPECT_TRUE(move_vertices_checked(flat, {6}, 0.0f, -30.0f));
    EXPECT_FLOAT_EQ(flat.ZVRT[6 - 1], -17.5f);
}

// ---------------------------------------------------------------- zoom box and views

TEST_F(MouseTest, ZoomBoxesSetOneDistanceAxisAndLastZoomReturns) {
    open();
    display_flags.LZOOM = true;
    struct Case {
        const char* graph;
        bool model;
        int size;
        bool zooms;
    };
    for (const Case c : {Case{"model", true, 15, false}, Case{"model", true, 2000, true},
                         Case{"travel times", false, 2000, true}}) {
        SCOPED_TRACE(::testing::Message() << c.graph << " " << c.size);
        const AXISREC& g = c.model ? BDAXES : TTAXES;
        const int x0 = wx(g.XSTART + 1.3f * g.XSTEP, g);  // clear of the vertices
        const int y0 = wy(g.YSTART + 0.5f * static_cast<float>(g.NY) * g.YSTEP, g);
        save_last_zoom();
        const LastZoomCopies marker = last_zoom;
        const AXISREC before = TTAXES;
        const std::vector<int> pixels = tv::testing::surface_pixels(0);
        drag(1, x0, y0, x0 + c.size, y0 + c.size);
        EXPECT_FALSE(loop_state.LZOOMBOX);
        if (!c.zooms) {
            EXPECT_TRUE(same_axes(TTAXES, before));
            EXPECT_TRUE(same_axes(last_zoom.ttaxes, marker.ttaxes));
            EXPECT_EQ(tv::testing::surface_pixels(0), pixels);  // the box is gone
            continue;
        }
        EXPECT_LT(static_cast<float>(TTAXES.NX) * TTAXES.XSTEP, static_cast<float>(before.NX) * before.XSTEP);
        expect_one_distance_axis();
        command(kCmdLastZoom);
        EXPECT_TRUE(same_axes(TTAXES, before));
    }
}

TEST_F(MouseTest, UnzoomLastZoomAndPansReturnExactly) {
    open();
    display_flags.LZOOM = true;
    drag(1, wx(45.0f, BDAXES), model_y(-5.0f), wx(125.0f, BDAXES), model_y(-25.0f));
    ASSERT_EQ(BDAXES.XSTART, 40.0f);
    const AXISREC zoomed_tt = TTAXES, zoomed_tv = TVAXES, zoomed_bd = BDAXES;
    command(kCmdUnzoom);
    EXPECT_FALSE(same_axes(TTAXES, zoomed_tt));
    expect_one_distance_axis(false);
    for (int twice = 0; twice < 2; ++twice) {
        command(kCmdLastZoom);
        EXPECT_TRUE(same_axes(TTAXES, zoomed_tt));
        EXPECT_TRUE(same_axes(TVAXES, zoomed_tv));
        EXPECT_TRUE(same_axes(BDAXES, zoomed_bd));
    }
    const float start = TTAXES.XSTART;
    command(kCmdPanRight);
    EXPECT_FLOAT_EQ(TTAXES.XSTART, start + static_cast<float>(TTAXES.NX) * TTAXES.XSTEP);
    EXPECT_EQ(BDAXES.XSTART, TTAXES.XSTART);
    command(kCmdPanLeft);
    EXPECT_FLOAT_EQ(TTAXES.XSTART, start);
    EXPECT_EQ(BDAXES.XSTART, start);
}

TEST_F(MouseTest, DataDisplaySwitches) {
    open();
    display_flags.IModelDisplay = 1;
    command(kCmdNoDataDisplay);
    EXPECT_EQ(display_flags.IDataDisplay, 1);
    EXPECT_EQ(display_flags.IModelDisplay, 3);
    command(kCmdMeasuredDataOnly);
    EXPECT_EQ(display_flags.IDataDisplay, 3);
    command(kCmdFitToForwardModeling);
    EXPECT_EQ(display_flags.IDataDisplay, 4);
    const bool zoom = display_flags.LZOOM;
    command(kCmdZoom);
    EXPECT_NE(display_flags.LZOOM, zoom);
}

TEST_F(MouseTest, SlopeInterceptFitsAndAFitEndDrag) {
    open();
    // The dialog's Cancel keeps the layer count, and the fits still run.
    pick_file.NLAYERS = 5;
    tv::testing::answer_dialog(222, 2);
    tv::testing::answer_message_box(1);
    command(kCmdSlopeInterceptFits);
    EXPECT_EQ(last_message_text(), std::string(kFitLayerCountRefused));
    EXPECT_EQ(display_flags.IDataDisplay, 3);

    pick_file.NLAYERS = 2;
    tv::testing::answer_dialog(222, 2);
    for (int i = 0; i < 10; ++i) tv::testing::answer_message_box(1);  // the fits' own notes
    command(kCmdSlopeInterceptFits);
    ASSERT_EQ(display_flags.IDataDisplay, 5);
    EXPECT_TRUE(pick_file.LSAVED);  // the fits are not stored
    const PICKFILE fitted = pick_file;
    SHOTTIMES& shot = pick_file.SHOTS[2];  // the middle shot, fitted both ways
    ASSERT_GE(shot.REVTEND.size(), 3u);
    const float x = shot.REVXEND[1], t = shot.REVTEND[1];
    ASSERT_LT(t, 1.0e19f);
    move(wx(x, TTAXES), wy(t, TTAXES));
    ASSERT_EQ(mouse_state.fit_shot, 3);
    press(1, wx(x, TTAXES), wy(t, TTAXES));
    EXPECT_EQ(mouse_state.drag, DragKind::FitEnd);
    const int layer = mouse_state.drag_fit_layer, segment = mouse_state.drag_fit_segment, end = mouse_state.drag_fit_end;
    move(wx(x, TTAXES), wy(t + 5.0f, TTAXES), 250, 1);
    release(1, wx(x, TTAXES), wy(t + 5.0f, TTAXES), 50);
    EXPECT_EQ(mouse_state.drag, DragKind::None);
    // Exactly the grabbed entry of one of the four intercept arrays moved.
    const SHOTTIMES& old = fitted.SHOTS[2];
    struct Array {
        const std::vector<float>& now;
        const std::vector<float>& before;
        bool grabbed;
    };
    const Array arrays[] = {{shot.FWDTBEG, old.FWDTBEG, segment == -1 && end == 1},
                            {shot.FWDTEND, old.FWDTEND, segment == -1 && end == 2},
                            {shot.REVTBEG, old.REVTBEG, segment == 0 && end == 1},
                            {shot.REVTEND, old.REVTEND, segment == 0 && end == 2}};
    int changed = 0;
    for (const Array& a : arrays) {
        for (std::size_t k = 0; k < a.now.size(); ++k) {
            if (a.now[k] == a.before[k]) continue;
            ++changed;
            EXPECT_TRUE(a.grabbed);
            EXPECT_EQ(static_cast<int>(k) + 1, layer);
            EXPECT_NEAR(a.now[k], t + 5.0f, 0.2f);
        }
    }
    EXPECT_EQ(changed, 1);
}

// View > Slope/Intercept Fits on a one-refractor spread whose reciprocal
// times are estimated: the fits take the count of the Number of Layers
// dialog for themselves, so the spread's layer count and its reciprocal-time
// tables stay (GRM Interpretation still runs); a count the fits cannot take
// changes nothing; only a new length unit is a change to save.
TEST_F(MouseTest, SlopeInterceptFitsKeepTheReciprocalTimes) {
    open(earth_a());
    ASSERT_EQ(pick_file.NLAYERS, 1);
    choose(kCmdEstimateLayerAssignments);
    choose(kCmdEstimateReciprocalTimes);
    ASSERT_TRUE(pick_file.LRECIP);
    ASSERT_EQ(pick_file.RECIP.n3(), 1);
    const PICKFILE estimated = pick_file;
    struct Case {
        const char* name;
        int button;         // of dialog 222: 1 OK, 2 Cancel
        const char* typed;  // the layer count typed, or nullptr
        bool feet;          // Feet chosen
        int fitted;         // layers of the fits made, 0 refused
        bool saved_after;
    } cases[] = {
        {"the offered count", 1, nullptr, false, 2, true},
        {"Cancel", 2, nullptr, false, 2, true},
        {"a count beyond the fits", 1, "99", false, 0, true},
        {"three layers in feet", 1, "3", true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display_flags.IDataDisplay = 3;
        pick_file.LSAVED = true;
        tv::testing::answer_dialog(222, 0, [&] {
            EXPECT_EQ(std::stoi(tv::testing::dialog_field(222, 1002).text), 2);
            if (c.typed) tv::testing::type_text(222, 1002, c.typed);
            if (c.feet) tv::testing::click_button(222, 1128);
            tv::testing::click_button(222, c.button);
        });
        // The refusal, or the fits' notes on sides with too few points.
        answer_ok_until_dropped();
        const std::size_t m0 = mark();
        choose(kCmdSlopeInterceptFits);
        tv::testing::drop_responders();
        const std::vector<std::string> said = messages_since(m0);
        const bool refused = std::find(said.begin(), said.end(), std::string(kFitLayerCountRefused)) != said.end();
        EXPECT_EQ(refused, c.fitted == 0);
        if (refused) {
            EXPECT_EQ(said.size(), 1u);
        }
        EXPECT_EQ(display_flags.IDataDisplay, c.fitted == 0 ? 3 : 5);
        EXPECT_EQ(pick_file.NLAYERS, 1);
        EXPECT_TRUE(pick_file.LRECIP);
        EXPECT_EQ(pick_file.RECIP, estimated.RECIP);
        EXPECT_EQ(pick_file.XYVALUES, estimated.XYVALUES);
        EXPECT_EQ(pick_file.KOLOR, estimated.KOLOR);
        EXPECT_EQ(pick_file.UNITS, c.feet ? "(ft)" : "(m)");
        EXPECT_EQ(pick_file.LSAVED, c.saved_after);
        if (c.fitted == 0) continue;
        // The middle shot's reverse side holds a segment for every layer
        // fitted, and the pointer finds the end of the last one.
        const SHOTTIMES& shot = pick_file.SHOTS[2];
        const auto last = static_cast<std::size_t>(c.fitted - 1);
        ASSERT_GT(shot.REVXEND.size(), last);
        ASSERT_LT(shot.REVTEND[last], 1.0e19f);
        move(wx(shot.REVXEND[last], TTAXES), wy(shot.REVTEND[last], TTAXES));
        EXPECT_EQ(mouse_state.fit_shot, 3);
        EXPECT_EQ(mouse_state.fit_layer, c.fitted);
    }
    EXPECT_TRUE(grm_window_entered());
}

// Fits of two layers, then of three: a side with too few points for three
// layers shows no segment, not the one the two-layer fits left on it.
TEST_F(MouseTest, SlopeInterceptFitsAgainLeaveNoSegmentOfTheLastFits) {
    open(earth_a());
    // The middle shot's reverse side keeps its six geophones nearest the
    // shot: enough for two layers, too few for three.
    SHOTTIMES& middle = pick_file.SHOTS[2];
    const auto reverse = [&] {
        int n = 0;
        for (int g = 0; g < middle.NGEO; ++g) n += middle.OFFSETS[static_cast<std::size_t>(g)] < middle.SHOTX;
        return n;
    };
    ASSERT_GT(reverse(), 3);
    while (reverse() > 6) erase_geophone(middle, 0);
    for (const char* count : {"2", "3"}) {
        tv::testing::answer_dialog(222, 0, [&] {
            tv::testing::type_text(222, 1002, count);
            tv::testing::click_button(222, 1);
        });
        answer_ok_until_dropped();  // the fits' notes on sides with too few points
        choose(kCmdSlopeInterceptFits);
        tv::testing::drop_responders();
        ASSERT_EQ(display_flags.IDataDisplay, 5);
        if (count[0] == '2') {
            ASSERT_GT(middle.REVBRK[0], 0);  // fitted with two layers
        }
    }
    for (std::size_t k = 0; k < middle.REVBRK.size(); ++k) {
        EXPECT_EQ(middle.REVBRK[k], 0);
        EXPECT_EQ(middle.REVXBEG[k], tv::kNoFitValue);
        EXPECT_EQ(middle.REVTEND[k], tv::kNoFitValue);
    }
    EXPECT_GT(middle.FWDBRK[2], 0);  // the forward side takes three layers
}

// ---------------------------------------------------------------- faults

TEST_F(MouseTest, AFaultDraggedPastAnotherComesOutSorted) {
    open();
    LAYERMODEL& m = tv::layer_model;
    m.FAULTPOS.assign(4, 0.0f);
    m.MAXFAULTS = 4;
    m.NFAULTS = 2;
    m.FAULTPOS[0] = 50.0f;
    m.FAULTPOS[1] = 150.0f;
    redisplay();
    const int y = model_y(-15.0f);
    move(model_x(50.0f), y);
    ASSERT_EQ(mouse_state.fault, 1);
    press(1, model_x(50.0f), y);
    EXPECT_EQ(mouse_state.drag, DragKind::Fault);
    move(model_x(170.0f), y, 250, 1);
    release(1, model_x(170.0f), y, 50);
    EXPECT_NEAR(m.FAULTPOS[0], 150.0f, 0.01f);
    EXPECT_NEAR(m.FAULTPOS[1], 170.0f, 0.5f);
    EXPECT_FALSE(pick_file.LSAVED);
}

// ---------------------------------------------------------------- exclusive-or figures

TEST_F(MouseTest, TheShotHighlightIsErasedAndForgottenByARedraw) {
    open();
    const std::vector<int> clean = tv::testing::surface_pixels(0);
    int x = 0, y = 0;
    point_position(3, 20, x, y);
    move(x, y);
    EXPECT_EQ(loop_state.highlighted_shot, 3);
    EXPECT_NE(tv::testing::surface_pixels(0), clean);
    move(200, 200);
    EXPECT_EQ(loop_state.highlighted_shot, 0);
    EXPECT_EQ(tv::testing::surface_pixels(0), clean);
    // An expose while the shot is highlighted: nothing is left once the
    // pointer has left.
    move(x, y);
    redisplay();
    move(200, 200);
    EXPECT_EQ(tv::testing::surface_pixels(0), clean);
}

TEST_F(MouseTest, RightClicksOpenThePopUpOfWhatLiesUnderThePointer) {
    open();
    LAYERMODEL& m = tv::layer_model;
    m.FAULTPOS.assign(4, 0.0f);
    m.MAXFAULTS = 4;
    m.NFAULTS = 1;
    m.FAULTPOS[0] = 150.0f;
    redisplay();
    struct Case {
        const char* where;
        float x, z;
        int popup;
    };
    const Case cases[] = {
        {"vertex", 100.0f, -10.0f, kLayerPopup},
        {"fault", 150.0f, -15.0f, kFaultPopup},
        {"model", 50.0f, -15.0f, kModelPopup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        tv::testing::dismiss_floating_menu();
        loop_state.chosen_body = loop_state.chosen_fault = 0;
        const int x = model_x(c.x), y = model_y(c.z);
        move(x, y);
        press(3, x, y);
        release(3, x, y, 60);
        const auto menu = tv::testing::floating_menu();
        ASSERT_TRUE(menu.open);
        EXPECT_EQ(menu.menu, c.popup);
        EXPECT_EQ(loop_state.chosen_body, c.popup == kLayerPopup ? 1 : 0);
        EXPECT_EQ(loop_state.chosen_fault, c.popup == kFaultPopup ? 1 : 0);
        if (c.popup == kModelPopup) {
            EXPECT_NEAR(loop_state.model_x, c.x, 0.5f);
            EXPECT_FLOAT_EQ(loop_state.popup_velocity, 1500.0f);
        }
    }
    tv::testing::dismiss_floating_menu();
    // Beside the graphs the status bar shows the pick file's misfit.
    move(300, 9900);
    const auto parts = tv::testing::status_texts(0);
    ASSERT_GE(parts.size(), 4u);
    EXPECT_EQ(parts[2], "RMS: " + IFmtWriteF(pick_file.RMSERR, 8, 2) + " ms");
    EXPECT_EQ(parts[3], "AVG: " + IFmtWriteF(pick_file.AVGERR, 8, 2) + " ms");
    EXPECT_FALSE(tv::testing::floating_menu().open);
}

// In a narrow main window the status bar holds the misfit whole (a desktop's
// font cut "RMS:" at 960 pixels; the tests' narrower font at about 900).
TEST_F(MouseTest, TheStatusBarHoldsTheMisfitWholeInANarrowMainWindow) {
    open();
    WindowSelect(0);
    WindowSetPlacement(880, 700, 10, 10, 1);
    ASSERT_TRUE(settle());
    pick_file.RMSERR = 25.57f;
    pick_file.AVGERR = -12.34f;
    move(300, 9900);
    const auto parts = tv::testing::status_shown(0);
    const auto room = tv::testing::status_room(0);
    ASSERT_EQ(room.size(), 5u);
    ASSERT_EQ(parts[2], "RMS:    25.57 ms");
    for (std::size_t i = 0; i < room.size(); ++i) {
        EXPECT_GE(room[i], 0) << "part " << i + 1 << " \"" << parts[i] << "\"";
    }
}

// Over a travel-time point the last part names the shot's file with its
// whole path on one line; where the part is too narrow, the path's start
// gives way, so the file's name stays in view, and the part takes only the
// room the other parts leave, so they keep the shot's ID and the layer.
TEST_F(MouseTest, TheFilePartShowsTheShotFilesPathCutAtItsStart) {
    open();
    const std::string path = "/home/surveyor/Field Surveys 2024/Site A line 3/data/2001.dat";
    pick_file.SHOTS[0].SRFILE = path;
    int x = 0, y = 0;
    point_position(1, 1, x, y);
    for (int width : {1600, 768, 640}) {
        SCOPED_TRACE(width);
        WindowSelect(0);
        WindowSetPlacement(width, 700, 10, 10, 1);
        ASSERT_TRUE(settle());
        point_position(1, 1, x, y);
        move(x, y);
        const std::vector<std::string> texts = tv::testing::status_texts(0);
        ASSERT_EQ(texts.size(), 5u);
        const std::string written = texts[4];
        EXPECT_EQ(written, " File: " + path);
        ASSERT_NE(texts[0].find("ID:"), std::string::npos);
        ASSERT_NE(texts[1].find("Layr:"), std::string::npos);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(tv::testing::status_shown(0).at(i), texts[i]);
            EXPECT_GE(tv::testing::status_room(0).at(i), 0) << texts[i];
        }
        const std::string shown = tv::testing::status_shown(0).at(4);
        EXPECT_EQ(shown.find('\n'), std::string::npos);
        EXPECT_EQ(shown.rfind(" File: ", 0), 0u) << shown;
        EXPECT_EQ(shown.substr(shown.size() - 9), "/2001.dat") << shown;
        EXPECT_GE(tv::testing::status_room(0).at(4), 0) << shown;
        if (width == 1600)
            EXPECT_EQ(shown, written);
        else
            EXPECT_EQ(shown.substr(7, 3), "\xE2\x80\xA6") << shown;  // an ellipsis where the path starts
    }
}

// In a main window too narrow for the file's part beside the others (480
// pixels and less on a desktop's font) the part still shows what it holds
// and that it is cut: the lead and an ellipsis with as much of the path's
// end as fits (it had shown "...t" without its lead), never the lead alone
// or nothing.
TEST_F(MouseTest, InANarrowMainWindowTheFilePartStillShowsItsEllipsis) {
    open();
    const std::string path = "/home/surveyor/Field Surveys 2024/Site A line 3/data/2001.dat";
    pick_file.SHOTS[0].SRFILE = path;
    const std::string ellipsis = "\xE2\x80\xA6";
    for (int width : {560, 480, 400, 320, 240}) {
        SCOPED_TRACE(width);
        WindowSelect(0);
        WindowSetPlacement(width, 700, 10, 10, 1);
        ASSERT_TRUE(settle());
        int x = 0, y = 0;
        point_position(1, 1, x, y);
        move(x, y);
        const std::string written = tv::testing::status_texts(0).at(4);
        ASSERT_EQ(written, " File: " + path);
        const std::string shown = tv::testing::status_shown(0).at(4);
        const std::size_t cut = shown.find(ellipsis);
        ASSERT_NE(cut, std::string::npos) << "[" << shown << "]";
        // Before the ellipsis the lead, after it an end of the path.
        const std::string before = shown.substr(0, cut), after = shown.substr(cut + ellipsis.size());
        EXPECT_EQ(before, " File: ") << "[" << shown << "]";
        EXPECT_EQ(written.substr(written.size() - after.size()), after) << "[" << shown << "]";
        EXPECT_GE(tv::testing::status_room(0).at(4), 0) << "[" << shown << "]";
    }
}

TEST_F(MouseTest, AZoomBoxInTheDifferencesGraphOfAssignModeSetsEveryDistanceAxis) {
    open();
    display_flags.LZOOM = true;
    loop_state.LASSIGN = true;
    build_difference_axes(DIFFAXES, TTAXES, BDAXES);
    redisplay();
    const AXISREC before = TTAXES, diff_before = DIFFAXES;
    const int x0 = wx(DIFFAXES.XSTART + 1.3f * DIFFAXES.XSTEP, DIFFAXES);
    const int y0 = wy(DIFFAXES.YSTART + 0.3f * static_cast<float>(DIFFAXES.NY) * DIFFAXES.YSTEP, DIFFAXES);
    drag(1, x0, y0, x0 + 2500, y0 - 1500);
    EXPECT_FALSE(same_axes(DIFFAXES, diff_before));
    EXPECT_LT(static_cast<float>(TTAXES.NX) * TTAXES.XSTEP, static_cast<float>(before.NX) * before.XSTEP);
    EXPECT_EQ(DIFFAXES.XSTART, TTAXES.XSTART);
    EXPECT_EQ(DIFFAXES.XSTEP, TTAXES.XSTEP);
    expect_one_distance_axis();
    command(kCmdLastZoom);
    EXPECT_TRUE(same_axes(TTAXES, before));
    EXPECT_TRUE(same_axes(DIFFAXES, diff_before));
    // Unzoom in assign mode rebuilds the differences axes centred on zero.
    command(kCmdUnzoom);
    const float top = TTAXES.YSTART + static_cast<float>(TTAXES.NY) * TTAXES.YSTEP;
    EXPECT_FLOAT_EQ(DIFFAXES.YSTART, -top / 2.0f);
    EXPECT_FLOAT_EQ(DIFFAXES.YSTEP, std::fabs(top) / static_cast<float>(TTAXES.NY));
    EXPECT_EQ(DIFFAXES.YORIG, BDAXES.YORIG);
    EXPECT_EQ(DIFFAXES.XSTART, TTAXES.XSTART);
    loop_state.LASSIGN = false;
}

TEST_F(MouseTest, EditShotHeaderFromThePointPopUpTakesTheHighlightOff) {
    open();
    int x = 0, y = 0;
    point_position(2, 10, x, y);
    move(x, y);
    ASSERT_EQ(loop_state.highlighted_shot, 2);
    press(3, x, y);
    release(3, x, y, 60);
    ASSERT_EQ(tv::testing::floating_menu().menu, kPointPopup);
    // The spread has no shot-record files: the command says so.
    tv::testing::answer_message_box(MB_RESULT_OK);
    ASSERT_TRUE(tv::testing::choose_floating_item(kCmdShotHeader));
    ASSERT_TRUE(settle());
    EXPECT_EQ(loop_state.highlighted_shot, 0);
}

TEST_F(MouseTest, DragFiguresAreExclusiveOrAndAnExposeKeepsThemPaired) {
    open();
    const int x = model_x(100.0f), y = model_y(-10.0f);
    move(x, y);
    press(1, x, y);
    ASSERT_TRUE(settle());
    const std::vector<int> clean = tv::testing::surface_pixels(0);
    tv::testing::start_journal(0);
    move(x, y + 200, 250, 1);
    ASSERT_EQ(mouse_state.drag, DragKind::Vertex);
    int xor_lines = 0;
    for (const auto& p : tv::testing::journal(0))
        if (p.kind == "line" && p.mode == 1) ++xor_lines;
    EXPECT_GT(xor_lines, 0);
    EXPECT_NE(tv::testing::surface_pixels(0), clean);
    // A redraw in the middle of the drag: the figure is drawn again, so the
    // next move's erase leaves no trace of it.
    redisplay();
    move(x, y, 10, 1);
    move(x, y + 200, 10, 1);
    move(x, y, 10, 1);
    const std::vector<int> with_figure = tv::testing::surface_pixels(0);
    EXPECT_NE(with_figure, clean);
    tv::testing::stop_journal(0);
    release(1, x, y, 20);
    // Released where it started: the model as it was, the window without the figure.
    EXPECT_NEAR(tv::layer_model.ZVRT[6 - 1], -10.0f, 0.05f);
    EXPECT_EQ(tv::testing::surface_pixels(0), clean);
}

}  // namespace
}  // namespace tv::test
