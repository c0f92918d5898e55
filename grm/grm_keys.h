#pragma once
// Picking in the shot-record window of the GRM window family: the keys of
// the shot-record and pick windows (gain, Contract, the space-bar pick and
// the cursor keys with the trace step and the pointer placement) and the
// window's commands Save Traces, Zoom to Breaks, Pick Window, Enlarge,
// Contract and the two gain steps. The picking cursor and the pick window's
// size and gain are the main program's shot window's (through
// tv::GrmServices); the record is tv::GrmState's GRMSHOTREC.

#include "grm/grm_window.h"
#include "kit/kit.h"

namespace tv {

// A key message of the GRM loop that no command took (letters upper-cased).
// Keys act only from the shot-record and pick windows; MOUSEX and MOUSEY
// take the message's pointer position first.
void grm_shot_record_key(GrmRecords& records, const WinMessage& msg);

// The shot-record window's commands kCmdSaveTraces, kCmdZoomToBreaks,
// kCmdPickWindow, kCmdEnlargePickWindow, kCmdContractPickWindow,
// kCmdPickWindowGainUp and kCmdPickWindowGainDown: true when id is one of them.
bool grm_shot_record_command(int id, GrmRecords& records);

}  // namespace tv
