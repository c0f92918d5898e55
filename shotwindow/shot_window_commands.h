#pragma once
// The shot window's editing commands that the dispatch hands over by
// identifier, beside the header commands (shotwindow/shot_headers.h) and the
// pick-window commands (shotwindow/pick_window.h).

#include "shotwindow/shot_window.h"

namespace tv {

inline constexpr const char* kFindShotPrompt = "Enter index of shot to find:";

// The shot window's record edits: Shot Header (kCmdShotHeader,
// tv::shot_header_command), Flip Shot (kCmdFlipShot) and Remove Traces
// (kCmdRemoveTraces). Flip and Remove act only when the message came from
// the shot window and it shows a record; the record
// counts as changed, the spread's layer assignments and reciprocal times as
// not estimated, and the window is redrawn (Remove Traces also rescales it).
// True when the identifier is one of the three.
bool record_edit_command(ShotWindowRecords r, int id);

// Find Shot Records (kCmdFindShotRecords): asks for the index of the shot to
// repair, offering `offered` when it lies in the spread (else 1), then FINDSR.
void find_shot_records_command(PICKFILE& pf, int offered);

}  // namespace tv

// Another name of CLOSEREFRACWIND.
void CLOSEREFRACTWIND();
