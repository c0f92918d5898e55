#pragma once
// What the GRM window tests set up alike: the GRM state and services as the
// program installs them, the display flags, child windows, window places and
// key-help flags at their start, and a small spread of three shots with four
// geophones each.

#include <gtest/gtest.h>

#include "grm/child_windows.h"
#include "grm/grm_services.h"
#include "grm/grm_state.h"
#include "library/display_flags.h"
#include "shell/grm_hooks.h"
#include "shell/program.h"
#include "storage/pick_file.h"

namespace tv::test {

inline void reset_grm_window_globals() {
    tv::reset_grm_state();
    tv::reset_grm_services();
    tv::install_grm_services();
    display_flags = DISPLAYFLAGS{};
    child_windows = CHILDWINDOWS{};
    GEOM_PAIRWINDOW = GEOM_PORTWINDOW = GEOM_XYWINDOW = WINDOWGEOM{};
    tv::loop_state.LKEYHELP = tv::loop_state.LKEYHELPSEEN = false;
}

// Three shots `step` apart, four geophones each, `layers` refractors with
// reciprocal times and the geophone spacing `spacing`.
inline void three_shot_spread(PICKFILE& pf, int layers, float spacing, float step) {
    pf.NLAYERS = layers;
    pf.LRECIP = true;
    pf.GEOSPACE = spacing;
    int status = 0;
    ALLOCPF(pf, 3, status);
    ASSERT_EQ(status, 0);
    pf.NSHOTS = 3;
    for (int s = 0; s < 3; ++s) {
        ALLOCSH(pf.SHOTS[s], 4, status);
        ASSERT_EQ(status, 0);
        pf.SHOTS[s].NGEO = 4;
        pf.SHOTS[s].SHOTX = step * static_cast<float>(s);
    }
}

}  // namespace tv::test
