#pragma once
// The project file (.TVL): one binary file that saves and restores a whole
// interpretation of a spread. It is a record container (library/
// record_header.h) with the signature "Tarnoval" whose records carry, in
// write order:
//   - the pick file: "MAINHEAD" (120-byte header image), "CALCFLAG", per shot
//     "SHOTHEAD" (version 2, item s, 352-byte image) and its twelve geophone
//     arrays (item s, 4 * NGEO bytes each), "RECIP   ", "XYVALUES", "KOLOR   "
//     when the reciprocal times were estimated;
//   - the layered model: "VBKG    ", the body group "NBOD    " .. "IPOINT  "
//     (NBOD > 0), the topography "NTOPO   " .. "YNORTH  " (NTOPO > 0, surface
//     points only), the faults "NFAULTS ", "FAULTPOS" (NFAULTS > 0);
//   - the GRM grid: "NLGRM   " (NLGRM > 0), "NXGRM   " .. "VGRM    " (NXGRM > 0);
//   - the axis records "TTAXES  ", "BDAXES  ", "TDAXES  ", "DAXES   ",
//     "EAXES   " (144-byte images);
//   - the boreholes "NBH     " .. "NUMBERBH" (NBH > 0);
//   - the composite section "DDHEAD  " .. "DDNAVG  " and "TVAXES  " (when it
//     is present);
//   - the GRM results "TDHEAD  " .. "FLATT2  " (present, MAXFLAT > 0,
//     NLTD >= 0);
//   - the plot labels "CMODL   " .. "IPARAM  " (NLABELS > 0);
// and "ENDFILE ". Every record but "SHOTHEAD" has version 1; items are 0
// except for the per-shot records. Byte counts are computed from the records'
// counts, never from the allocated length of an array. Truth values are
// stored as 4-byte words (-1 true, 0 false, read by their lowest bit).
//
// Reading checks every count and byte length before it sizes or fills
// anything, and reads into fresh records: the records in memory are replaced
// only when the whole file has been read, so a file that cannot be read
// leaves the loaded project as it was. Writing goes through a temporary file
// beside the target, so a failed save leaves the previous file intact.

#include <functional>
#include <string>
#include <string_view>

#include "library/axis.h"
#include "library/message_box.h"
#include "storage/pick_file.h"
#include "storage/records/grm_grid.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"
#include "storage/records/labels.h"
#include "storage/records/layer_model.h"

// Reads or writes the project file. The data arguments are the run's records,
// read and replaced in place; the label list and the GRM grid are the run's
// (tv::label_list, tv::grm_grid).
//
// Modes (matched with LCUQEQ over 10 characters):
//   "Reload"  reads the pick file's name + ".TVL" in the current folder;
//   "Load"    reads the file named by file_name (unchanged);
//   "Open"    reads a file chosen in the file dialog;
//   any other mode saves: "SaveAs", a pick file whose name is blank or
//   holds "*", or a project that belongs to no file (project_file_path()
//   empty: a new spread, whatever its name), asks for the file in the file
//   dialog; a plain save otherwise writes to the project's own file.
// After a file dialog, file_name receives the chosen file's name without
// folder and extension, as the pick file's name does once the file has been
// read or written completely.
//
// A plain save first compares the project's own file with the state it had
// when the project was read from it or written to it (its identity, size and
// time, IOsFileStamp): when another program (another copy of this one) has
// written it since, the routine asks whether to replace it, and No writes
// nothing. A file that is gone is written without a question.
//
// A file read completely but with records skipped (an unknown key, such as a
// damaged one, or a version not accepted) gives a project that lacks what
// those records hold: it is read as changed (the pick file's LSAVED false)
// and belongs to no file, so its first save asks for a file and the original
// is replaced only when the user chooses it.
//
// status: 0 when the file was read or written completely; 1 when the user
// cancelled the file dialog or declined to replace a file changed behind the
// program (nothing read or written, no message); -1 on failure, after the
// routine's own message (none for a blank file name). On 1 and -1 the
// records are as they were.
//
// The averaged section is cleared by a load (its header is read from a
// "DDAVHEAD" record when there is one, its arrays zero-filled and its present
// flag left false) and never written. tdaxes is the first of the run's two
// time-depth axis records.
void BIOTARNV(PICKFILE& pf, LAYERMODEL& model, TDRESULTS& results, DDSECTION& section,
              DDSECTION& averaged, AXISREC& tdaxes, AXISREC& daxes, AXISREC& eaxes,
              AXISREC& ttaxes, AXISREC& tvaxes, AXISREC& bdaxes, std::string_view mode,
              std::string& file_name, int& status);

namespace tv {

// The project records of one interpretation, by reference.
struct ProjectRecords {
    PICKFILE& pf;
    LAYERMODEL& model;
    TDRESULTS& results;
    DDSECTION& section;
    DDSECTION& averaged;
    AXISREC& tdaxes;
    AXISREC& daxes;
    AXISREC& eaxes;
    AXISREC& ttaxes;
    AXISREC& tvaxes;
    AXISREC& bdaxes;
    LABELLIST& labels;
    GRMGRID& grid;
};

// Where the project file's messages go: an information box and a warning box
// (WINMSG and WINWRN in the program, a recorder in tests).

// Reads the project file at path into the records. 0 when it was read
// completely (the records then hold the file's project, the pick file named
// after the file, its unchanged flag set unless records were skipped, a
// topography built from the geophones when the file has none); -1 after a
// message otherwise, with the records as they were. *skipped (when given)
// tells after 0 whether records of the file were skipped (an unknown key, a
// version not accepted), so that the project lacks what they hold.
int read_project(std::string_view path, ProjectRecords records, const MessageBoxes& messages,
                 bool* skipped = nullptr);

// Writes the records to the project file at path through a temporary file.
// 0 when the file now holds the project; -1 after a message otherwise, the
// previous file (if any) as it was. The records are not changed.
int write_project(std::string_view path, const ProjectRecords& records,
                  const MessageBoxes& messages);

// The file dialog of the project file: shows the dialog with the project
// file's filter and title and the given flags (kProjectOpenFlags or
// kProjectSaveFlags); true with the chosen file (its full path) in path after
// OK, false after Cancel.
// The program's file dialog.
FileChooser project_file_dialog();

// BIOTARNV with its message boxes and file dialog given: the mode, the file
// name and the status as BIOTARNV has them. Returns the status.
int run_project_file(ProjectRecords records, std::string_view mode, std::string& file_name,
                     const MessageBoxes& messages, const FileChooser& choose);

// The project last read or written completely: its name (the pick file's
// name, at most 32 characters, for the main program's settings) and the full
// path of its file (empty when none).
const std::string& last_project_name();
const std::string& last_project_path();
// The folder of that file (empty when none): the folder in which the shots'
// relative file names are taken (library/shot_file_paths.h).
std::string last_project_folder();
// The file the project in memory belongs to: the one BIOTARNV last read it
// from or wrote it to completely (its full path), empty while the project is
// a new spread or was read with records skipped. A plain save writes there
// and nowhere else.
const std::string& project_file_path();
// The project in memory is a new spread that belongs to no file yet: the
// commands that replace it by one (Create Spread, Create Survey, Create
// Model) call this, so its first save asks for a file. The last project's
// name and path stay.
void forget_project_file();
// Forgets the last project (for tests).
void reset_project_file_state();

// The mark in a spread's name that it was never saved ("new *", "design *"):
// a save of such a spread asks for its file.
inline constexpr char kUnsavedMarker = '*';
// A spread's name without the unsaved marker and the blanks then left at
// its end ("new *" is "new"): the name as a file, a printed page or an
// exported picture gives it.
std::string name_without_unsaved_mark(std::string_view name);
// The spread's name as a file name to offer: its first 32 characters without
// the unsaved marker and trailing blanks ("new *" offers "new").
std::string proposed_file_stem(const PICKFILE& pf);

// A shot's trace file path is held in the 256 characters of its "SHOTHEAD"
// record (kSrFileChars). The first shot whose path (without trailing blanks)
// is longer, 0 when every path fits: the writer refuses such a project
// before it writes anything.
int first_shot_path_too_long(const PICKFILE& pf);
// The message that refuses a path longer than the field: it names shot
// `shot` (below 1: a file that is not a shot yet) and the path.
std::string shot_path_too_long(int shot, std::string_view path);

// ---- the project file's texts
inline constexpr std::string_view kProjectSignature = "Tarnoval";
inline constexpr std::string_view kProjectExtension = ".TVL";
inline constexpr std::string_view kProjectFilter = "Tarnoval Binary File|*.TVL|";
inline constexpr std::string_view kProjectDialogTitle = "Tarnoval Binary File";
inline constexpr int kProjectOpenFlags = 42;
inline constexpr int kProjectSaveFlags = 47;

inline constexpr std::string_view kProjectCannotFind = "CANNOT FIND FILE: ";
inline constexpr std::string_view kProjectCannotOpen = "CANNOT OPEN FILE: ";
inline constexpr std::string_view kProjectReadOnlyHint = " Be sure existing file is not read-only";
// What follows kProjectCannotOpen and the name when the name is no regular
// file: only regular files are read as projects.
inline constexpr std::string_view kProjectNotAFile =
    "\r\nThis is a folder, a pipe, a device or a socket, not a project file";
inline constexpr std::string_view kProjectNotAProject = "File is not Kestrane Refraction file";
inline constexpr std::string_view kProjectReadError = "READ ERROR OR END OF FILE;AT BYTE ";
inline constexpr std::string_view kProjectAllocError = "UNABLE TO ALLOCATE ARRAYS;AT BYTE ";
inline constexpr std::string_view kProjectWhileReading = "\r\nWHILE READING ";
inline constexpr std::string_view kProjectNewVersion = "SKIPPING NEW VERSION: ";
inline constexpr std::string_view kProjectUnknownKey = "DON'T KNOW HOW TO READ ";
inline constexpr std::string_view kProjectLastRead = ";;LAST SUCCESSFUL READ WAS ";
inline constexpr std::string_view kShotPathOfShot = "The trace file path of shot ";
inline constexpr std::string_view kShotPathOfFile = "The trace file path";
inline constexpr std::string_view kShotPathTooLong = " is longer than 256 characters:\r\n";
// The question of a plain save whose file another program has written
// since the project was read from it or saved to it (the file's name on a
// line of its own between the two parts).
inline constexpr std::string_view kProjectChangedOnDisk =
    "The project file has been changed by another program since it was opened or saved here:";
inline constexpr std::string_view kProjectReplaceChanged =
    "Replace it with the project shown here? Whatever the other program saved there will be lost.";
inline constexpr std::string_view kProjectWriteError = "WRITE ERROR AT BYTE ";
inline constexpr std::string_view kProjectWriteErrorCode = ": ";
inline constexpr std::string_view kProjectWhileWriting = "\r\n WHILE WRITING ";
// The notice after loading a spread whose reciprocal times were estimated
// but whose file holds no X-Y values (one message of two parts).
inline constexpr std::string_view kProjectXyNotice1 =
    "The way XY values were estimated and stored has been changed since these data were "
    "intperpreted. It is suggested that you re-estimate reciprocal times to include";
inline constexpr std::string_view kProjectXyNotice2 = " the new XY value estimates.";

}  // namespace tv
