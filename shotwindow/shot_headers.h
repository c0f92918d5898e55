#pragma once
// Shot header editing: the header walk through the spread's shots (Shot
// Headers of the main window), the editor for the shot shown in the shot
// window (Shot Header) and for one shot of the main window's travel-time
// plot (Shot Header of its context menu), with the two routines that read a
// shot's record for them without a window.
//
// The walk and the main window's Shot Header read into a record of their
// own: the shot window's record, its current shot index and its flags stay
// as they are, so nothing the window shows can be sent into another shot.
// The editor itself is a dialog of the program, reached through the shot
// window's table of dialogs.

#include "formats/spread_transfer.h"
#include "shotwindow/shot_window.h"

// The header walk, starting at shot s (left at the shot shown last): each
// shot's record is found and read into sr, the spread's shot values, picks
// and geometry are laid over it, and the editor (with Next Shot and Previous
// Shot, the sample interval editable) is shown. Next and Previous send what
// was edited in the record into its shot (tv::send_record_changes; the
// project counts as changed only when something went) and move on (on the
// last or first shot the same shot is read again); OK sends it and ends the
// walk with status 0; Cancel, a missing file or a failed read end it with
// status -1, the shots left before keeping their edits. The axis record,
// display parameters and the two requests are not used.
void HEADERSR(PICKFILE& pf, SHOTREC& sr, LAYERMODEL& model, int& s, AXISREC& axes,
              TRPARMS& tp, bool rescale, bool reduced, int& status);

// Reads shot h's record from its stored name into sr and lays the spread's
// shot values, picks and geometry over it (remembered in `shown` when given,
// for tv::send_record_changes). Status as the import leaves it; on a failed
// read sr is as it was. The unchanged flag is not touched.
void OPENSR(PICKFILE& pf, SHOTREC& sr, LAYERMODEL& model, int h, int& status,
            tv::ShownRecord* shown = nullptr);

namespace tv {

// How the spread is laid over a record: for the shot window (every pick
// cleared first, only the traces a geophone reaches get their elevation from
// the topography), or for an editor (the file's picks kept where no geophone
// reaches, every trace's elevation from the topography); recorded_unmapped
// as below.
struct LayOver {
    bool window = false;
    bool recorded_unmapped = false;
};

// Lays shot `s`'s values over a record just read: shot x and y (the traces'
// own sources, and their offsets, following a shot the spread has moved),
// source depth and
// uphole time, the delay when it is known, the source elevation from the
// topography, and the spread's picks: geophone g reaches trace MapLoc(g)
// when the shot has a map (a trace outside the record is passed over), else
// the first trace within a tenth of the spread's geophone interval of
// OFFSETS(g); that trace's pick comes from TRTIMES(g) (none when g has no
// time), its GEOLOC from OFFSETS(g) and its GEOLOCY from the shot's
// GEOLOCY(g). Traces no geophone reaches keep what the file gave them. Sets
// the picks-present flag. With `recorded_unmapped` a trace matched by
// position takes the shot's recorded GEOLOC(g) instead of OFFSETS(g) (the
// reading of one shot outside the walk). What the record then shows, with
// the geophone laid onto each trace, is remembered in `shown` when given.
void lay_spread_over_record(const PICKFILE& pf, int s, const LAYERMODEL& model, SHOTREC& sr,
                            LayOver how = {}, ShownRecord* shown = nullptr);

// The editor's position word for shot s of n: -1 first, 0 between, 1 last.
int header_position(int s, int n);

// Shot Headers of the main window: with the shot window showing a record its
// picks are sent into its shot first; then the walk from shot 1 in a record
// of its own, the main window redrawn, and the reminder about the model when
// layer assignments were estimated. With the window closed the current shot
// index becomes the shot shown last.
void shot_headers_command(ShotWindowRecords r);
// Shot Header of the shot window: the editor on the shown record (without
// Next and Previous, the interval not editable), then the window redrawn
// whatever the editor's result, and the reminder.
void shot_header_command(ShotWindowRecords r);
// Shot Header of the main window's context menu for shot h (the caller has
// taken the highlight off): shot h read into a record of its own, edited,
// and on OK sent into shot h, the main window redrawn and the reminder.
void point_shot_header_command(ShotWindowRecords r, int h);

}  // namespace tv
