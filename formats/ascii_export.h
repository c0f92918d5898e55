#pragma once
// The flat ASCII travel-time export: the observed or the synthetic times of
// the whole spread as one text file, a heading line and then one line of 40
// characters per shot and geophone (shot number, shot station, receiver
// station, time; patterns (I10,2F10.2,F10.3) in milliseconds and
// (I10,2F10.2,F10.6) in seconds), CR LF line ends. Masked geophones are
// written too. The file has the columns the multiple-shot ASCII import
// reads with its initial choice, so an export reads back as a spread.

#include <string>
#include <string_view>

#include "storage/pick_file.h"

// The export: the save dialog (offering the spread's name up to its first
// "."), the unit dialog 196 with the export's remembered seconds switch, the
// file. observed true writes TRTIMES, false SYNTIMES. The file is written
// through a temporary file: a failed write leaves the previous file as it
// was, with one message.
void ASCIIOUT(const PICKFILE& pf, bool observed);

// The unit dialog 196 "ASCII File Parameters", with its own loop: seconds
// becomes true when "Seconds" is chosen. Status 0 OK, -1 Cancel (seconds
// unchanged).
void GTFAFPAR(bool& seconds, int& status);

namespace tv {

inline constexpr std::string_view kFlatTimesFilter =
    "Flat ASCII Travel Time Data File|*.DAT|Comma-Separated Value|*.CSV|Text Files|*.TXT|All Files|*.*|";
inline constexpr std::string_view kFlatTimesTitle = "ASCII Trace Data File";
inline constexpr std::string_view kFlatHeadingMs =
    "  Shot Nr.;Shot Station;Receiver Station;First Break (millisec)";
inline constexpr std::string_view kFlatHeadingSeconds =
    "  Shot Nr.;Shot Station;Receiver Station;First Break (seconds)";
inline constexpr int kFlatUnitsDialog = 196;

// Writes the file `name` without a dialog. 0, or -1 after the message
// ("CANNOT OPEN FILE: " or "Error writing to file " and the name); the
// previous file is then as it was.
int write_flat_travel_times(const PICKFILE& pf, bool observed, bool seconds, const std::string& name);

// The name the export offers: the spread's name without the unsaved
// marker (tv::proposed_file_stem) up to its first "." when that stands at
// position 2 or later.
std::string flat_export_name(const PICKFILE& pf);

}  // namespace tv
