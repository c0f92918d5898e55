#pragma once
// What must be settled before the spread in memory is replaced or extended,
// or the program ends: the picks the shot-record window shows and has not
// sent into the spread, and the project's unsaved changes.
//
// A shot window left open over a replaced spread would send its record into
// the new spread's shot of the same number at its next OK, Next or Previous;
// closing it is part of settling.

#include <string_view>

namespace tv {

// How the shot window's unsent picks (a record changed since it was read)
// are settled.
enum class UnsentPicks {
    // "Save changes to break picks?": Yes sends them into the spread, No
    // drops them, Cancel stops the caller.
    Ask,
    // Sent into the spread without a question.
    Send,
};

// Settles the shot window's picks and then, with save_question, the
// project's unsaved changes (the Save Changes dialog; Yes saves, and a save
// that is cancelled or fails stops the caller). When both let the caller go
// on, the shot window closes with its pick and refraction windows and its
// record is released: true. False: the caller stops; the shot window is as
// it was, and only picks the user agreed to send were sent.
bool settle_unsaved_work(UnsentPicks picks, bool save_question);

// BIOTARNV on the run's records with the project file name. Returns the
// status.
int project_file_command(std::string_view mode);

}  // namespace tv
