#pragma once
// The options of the pick export writers, kept for the run and not in the
// settings file. The shot window's writers read them and the pick export
// dialogs edit them; the record is defined here so that neither folder
// depends on the other (as TRPARMS).

#include <string>

struct PICKOUTOPTS {
    // Columns of the one-record pick file: below 2 trace number and time, 2
    // position and time, above 2 trace number, position and time.
    int columns = 0;
    // 2 and above: an unpicked trace is written with the dead-trace text in
    // place of its time; anything else leaves it out.
    int dead_traces = 0;
    // (8) the dead-trace text.
    std::string dead_text = "    DEAD";
    // The values of a line are separated by commas.
    bool commas = false;
    // 1: the trace's position along the line; any other value: its distance
    // from the shot.
    int position_kind = 1;
};

namespace tv {

extern PICKOUTOPTS pick_out_options;
// Back to the start values (for tests).
void reset_pick_out_options();

}  // namespace tv
