/*
 * Builds a complete set of GRM records in memory and feeds mouse events and commands to
 * grm_dispatch, without a message loop. A test picks a graph value, turns it into window units
 * with wx and wy through the axes of the panel it means, and passes the result to a hit test or to
 * move, press and release. The axes and the records must therefore keep the values set here, since
 * the tests quote them as numbers. Windows, services and GRM state are global, so each test starts
 * by resetting them.
 */
#pragma once
// A GRM window on hand-made records for the mouse and hit tests: a velocity
// panel over a time-depth panel (distance 0..200 across 8 plot units), one
// GRM segment of three points, two single-shot columns, a composite section
// of three positions, and the conversions from graph values to the window
// positions the kit reports.
#include <gtest/gtest.h>

#include <array>

#include "grm/child_windows.h"
#include "grm/grm_mouse.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "grm/grm_window.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "model/layer_model.h"
#include "shell/grm_hooks.h"
#include "shell/program.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "storage/trace_params.h"
#include "tests/grm/grm_window_setup.h"

namespace grm_mouse_test {

namespace t = tv::testing;

// Across, 10 steps of 20 at 0.8 plot units each give 0..200 over 8 units. Upwards there are 4
// steps, so ystep 10 gives 0..40 and ystep 1000 gives 0..4000. FINDAS comes last because it works
// from the fields set before it.
inline void make_axes(AXISREC& a, float y0, float ystep) {
    a = AXISREC{};
    a.NX = 10, a.XSTART = 0.0f, a.XSTEP = 20.0f, a.XLEN = 0.8f;
    a.NY = 4, a.YSTART = 0.0f, a.YSTEP = ystep, a.YLEN = 0.75f;
    a.KXDEC = a.KYDEC = 1;
    a.XORIG = 1.25f, a.YORIG = y0;
    a.LBOTTOM = a.LLEFT = true;
    FINDAS(a);
}

// Window units of the graph point (x, y) drawn through axes a.
inline int wx(float x, const AXISREC& a) { return tv::window_x_of_page(PLOFX(x, a) + a.XORIG); }
// PLOFY measures from the origin of the axes, so YORIG is added to get the place on the page.
inline int wy(float y, const AXISREC& a) { return tv::window_y_of_page(PLOFY(y, a) + a.YORIG); }

class GrmMouse : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 800, 600, 30009, "Main");
        static constexpr int six[6] = {1500, 1500, 1500, 1500, 1500, 1500};
        WindowStatusBarParts(6, six);
        tv::test::reset_grm_window_globals();
        // A fatal failure inside the helper would only return from the helper. The wrapper also
        // stops SetUp, so no test runs on a half-made pick file.
        ASSERT_NO_FATAL_FAILURE(tv::test::three_shot_spread(pf, 1, 10.0f, 100.0f));
        pf.NGEOPOS = 21;
        pf.GEOPOS.resize(21);
        // Positions 0 to 200 in steps of 10, the same range as the distance axis.
        for (int g = 0; g < 21; ++g) pf.GEOPOS[g] = 10.0f * g;
        pf.RECIP(1, 3, 1) = 40.0f;
        pf.LSAVED = true;

        TDSEGMENT seg;
        seg.NPTS = 3, seg.NVELS = 1, seg.IREFR = 1, seg.ICOLOR = 3, seg.IFWD = 1, seg.IREV = 3;
        seg.RECIPT = 40.0f, seg.XFWD = 0.0f, seg.XREV = 200.0f;
        // Distance, time-depth and depth run in parallel, so point 2 is at 60 with time-depth 12
        // and depth 6.
        seg.XPOS = {40.0f, 60.0f, 80.0f};
        seg.TDEP = {10.0f, 12.0f, 14.0f};
        seg.DEP = {5.0f, 6.0f, 7.0f};
        seg.VEL = {3000.0f};
        // The piece's first and last points count from 1: points 2 to 3, which is 60 to 80.
        seg.IVFIRST = {2};
        seg.IVLAST = {3};
        seg.XYSEG = {10.0f};
        results.SEGS = {seg};
        results.NSEGS = 1;
        results.SPACING = 10.0f;
        // The two columns have to be allocated before the indexed writes below.
        tv::make_single_shot_arrays(results, 1, 2);
        results.NVFLAT = {1, 1};
        // Column 1: a surface velocity over 120..180; column 2: a refractor
        // row without a velocity and with a time-depth bar at 150.
        results.VELFLAT(1, 1) = 1000.0f, results.POSFIRST(1, 1) = 120.0f, results.POSLAST(1, 1) = 180.0f;
        results.FLATT1(1, 1) = 0.0f, results.FLATT2(1, 1) = 60.0f;
        results.VELFLAT(1, 2) = 1.0e10f, results.POSFIRST(1, 2) = 0.0f, results.POSLAST(1, 2) = 200.0f;
        results.POSC(1, 2) = 150.0f, results.TDEPTH(1, 2) = 30.0f;
        results.LTDVALID = true;
        tv::grm_state().SVEL.assign(21, 1000.0f);

        section.NR = 1, section.NP = 3, section.DX = 50.0f, section.X1 = 50.0f, section.X2 = 150.0f;
        // Needs NR and NP set, and has to come before DDDPTH is filled.
        tv::allocate_section_arrays(section);
        section.DDPOS = {50.0f, 100.0f, 150.0f};
        section.DDDPTH(1, 1) = 10.0f, section.DDDPTH(2, 1) = 20.0f, section.DDDPTH(3, 1) = 30.0f;

        // The velocity and travel-time axes share the upper place on the page and the others the
        // lower one, so a test must pass the axes of the panel it means.
        make_axes(tvaxes, 4.25f, 1000.0f);  // velocity 0..4000
        make_axes(tdaxes[0], 1.25f, 10.0f);  // time-depth 0..40
        tdaxes[1] = tdaxes[0];
        make_axes(daxes, 1.25f, 10.0f);
        make_axes(eaxes, 1.25f, 10.0f);
        make_axes(ttaxes, 4.25f, 10.0f);
        tv::grm_state().ZOOMSAVE = {daxes, eaxes, tvaxes, tdaxes[0], tdaxes[1], ttaxes};
        records = tv::GrmRecords(pf, model, results, section, tdaxes, daxes, eaxes, ttaxes, tvaxes, traxes, trparms);
    }
    void TearDown() override { WindowClose(); }

    void send(int type, int win, int x, int y, int time = 0, int button = 0) {
        WinMessage msg;
        msg.win = win;
        msg.value1 = button;
        msg.x = x;
        msg.y = y;
        msg.time = time;
        tv::grm_dispatch(type, msg, records, handlers, end);
    }
    void move(int x, int y, int time = 0, int win = 0) { send(MSG_MOUSE_MOVE, win, x, y, time); }
    void press(int x, int y, int button, int time = 0, int win = 0) { send(MSG_MOUSE_DOWN, win, x, y, time, button); }
    void release(int x, int y, int button, int time = 0, int win = 0) {
        // The release message is switched on first, since the tests send it without relying on the
        // press to have done so.
        WMessageEnable(MSG_MOUSE_UP, 1);
        send(MSG_MOUSE_UP, win, x, y, time, button);
    }
    void command(int id, int win = 0) {
        WinMessage msg;
        msg.win = win;
        msg.value1 = id;
        tv::grm_dispatch(MSG_MENU, msg, records, handlers, end);
    }
    // Sets the count and the capacity to the length of the list, so the three fields agree. A
    // second call replaces the faults and does not add to them.
    void add_faults(std::initializer_list<float> positions) {
        model.FAULTPOS.assign(positions);
        model.NFAULTS = static_cast<int>(model.FAULTPOS.size());
        model.MAXFAULTS = model.NFAULTS;
    }

    PICKFILE pf;
    LAYERMODEL model;
    TDRESULTS results;
    DDSECTION section;
    std::array<AXISREC, 2> tdaxes{};
    AXISREC daxes, eaxes, ttaxes, tvaxes, traxes;
    TRPARMS trparms;
    tv::GrmRecords records;
    tv::GrmLoopHandlers handlers;
    // A member and not a local of send(), so a test can look at it after an event.
    tv::GrmLoopEnd end = tv::GrmLoopEnd::refresh;
};

}  // namespace grm_mouse_test
