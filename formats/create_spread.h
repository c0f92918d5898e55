#pragma once
// Create Spread and Append: shot files chosen by the user become the shots of
// the spread (IMPORTHAND).
//
// tv::run_import is the work itself, without a window: given the file list
// and the wizard's choice it counts the files, reads each once to learn the
// largest number of traces (the reading pass), makes the shots (the import
// pass: automatic picks, the transfer into the shot), hands the completed
// shots to the pick file and rebuilds the model's topography. A file read
// well is read once: its shot is made from the reading pass's record, so
// each question a reader or the import asks of a file (which SEG-Y record,
// how many traces per record, the sample interval) is asked once and its
// answer stands, and each message is shown once. The import pass reads a
// file again only when the read was cancelled part-way or its shot's arrays
// could not be made. It reports progress and asks for a cancel through a
// tv::ImportMonitor.
// IMPORTHAND adds the wizard page, the file dialog and progress dialog 137.
//
// The new shots are built apart from the spread and handed over only when
// complete: Create replaces the spread's shots by them (the spread named
// "new *", which makes the next Save ask for a file name), Append adds them
// behind the old ones. A file that fails in either pass gets no shot (its
// reader's message is shown once) and the import ends with one message
// naming the files left out. When no shot was imported the pick file, the
// model and the saved flag stay as they were.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/layer_model.h"
#include "storage/pick_file.h"

namespace tv {

// What the passes report and ask. open() comes before the reading pass and
// close() after the last step of any road that opened it.
class ImportMonitor {
  public:
    virtual ~ImportMonitor() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    // The pass's status text and the range 0..high of its bar.
    virtual void pass(std::string_view text, int high) = 0;
    virtual void progress(int value) = 0;
    // Asked after each file of either pass; true stops that pass there.
    virtual bool cancel_requested() = 0;
};

// The import of the trace files `files` (full names, in order) by wizard
// choice 1 (any detected format), 2 (binary trace files) or 6 (SEG-Y files)
// into pf: Create (create true) or Append. `units` becomes the pick file's
// unit text when shots were imported. The SEG-Y reader's remembered state is
// reset first, so the same files give the same records whatever was
// imported before. Returns 0 when at least one shot was imported, -1 after
// the message otherwise (pf and model unchanged then). monitor may be null.
int run_import(PICKFILE& pf, LAYERMODEL& model, bool create, int choice,
               std::string_view units, const std::vector<std::string>& files,
               ImportMonitor* monitor);

// The choices the wizard page shows greyed: "ASCII Files - 1 shot per file"
// always (it has no import), the MAVREL file while no reader for it is
// installed, and for Append the two inputs that can only replace a spread
// (the MAVREL file and the multiple-shot ASCII file).
std::vector<int> unavailable_import_choices(bool create);

// The file dialog's filter and title of a trace-file choice (1, 2 or 6).
std::string_view import_filter(int choice);
std::string_view import_title(int choice);

// Dialog 137 and its fields.
inline constexpr int kImportProgressDialog = 137;
inline constexpr int kImportStatusField = 1213;
inline constexpr int kImportProgressBar = 1203;

// Texts the import shows.
inline constexpr std::string_view kCountingFiles = "Counting Files...";
inline constexpr std::string_view kImportingFiles = "Importing Files...";
inline constexpr std::string_view kFileNotFoundCount = "File not found: ";
inline constexpr std::string_view kFolderAdvice =
    "Be sure there are no \".\" or special characters in the folder names";
inline constexpr std::string_view kTooFewFiles =
    "At least two shot files must be imported to create spread";
inline constexpr std::string_view kFileNotFoundRead = "File not found: \"";
inline constexpr std::string_view kImportAborted = "Import aborted";
inline constexpr std::string_view kNoFilesAvailable = "No files available for Import. Import aborted.";
inline constexpr std::string_view kNoShotImported = "No shot could be imported";
inline constexpr std::string_view kFilesNotImported = "These files were not imported:";
inline constexpr std::string_view kImportAllocFailed = "CANNOT ALLOCATE ARRAYS IN IMPORTHAND";
// The note on the traces where the automatic picking found no break, as
// kNoBreakLead + "3 traces" + kNoBreakShots + "2 shots" + kNoBreakFallback,
// where some lie within five samples of the record's end kNoBreakAtLastLead
// + "2 traces" + kNoBreakAtLastSample, then a line for each shot (at most
// 20, then kMoreShotsLead + "5 more shots"): "shot 3 (2003.dat): traces 4,
// 7", or "shot 3 (2003.dat): 24 traces" when there are more than 8.
inline constexpr std::string_view kNoBreakLead = "The automatic picking found no first break on ";
inline constexpr std::string_view kNoBreakShots = " of ";
inline constexpr std::string_view kNoBreakFallback =
    "; each was given the pick at the fifth sample from the shot on.";
inline constexpr std::string_view kNoBreakAtLastLead = " For ";
inline constexpr std::string_view kNoBreakAtLastSample =
    " the record ends sooner, and the pick is its last sample.";
inline constexpr std::string_view kMoreShotsLead = "and ";
// The note on the traces given no pick at all, for each reason:
// kNoPickLead + "24 traces" + kNoBreakShots + "1 shot" + ": " + the reason
// (shotwindow/picker_records.h: "the record ends before the shot") + ".",
// then the shots' lines as above.
inline constexpr std::string_view kNoPickLead = "No pick was given to ";

inline constexpr std::string_view kTraceFilesFilter =
    "Seismic Trace Data Files|*.DAT;*.ABM;*.BSN;*.EGG;*.ORG;*.OYO;*.SG2;*.SGY;*.SEG2;*.SEGY;*.WQM|"
    "All Files|*.*|";
inline constexpr std::string_view kTraceFilesTitle = "Seismic Trace Data Files to be imported";
inline constexpr std::string_view kSegyFilesFilter = "SEG-Y Trace Data Files|*SGY|All Files|*.*|";
inline constexpr std::string_view kSegyFilesTitle = "SEG-Y Trace Data Files to be imported";
inline constexpr std::string_view kSdvFilesFilter = "Sondravel Trace Data Files|*.SDV|";

}  // namespace tv

// Create Spread (create true) or Append: the wizard page, then the import of
// its choice. status 0 when data were imported; 1 when the user cancelled the
// wizard page or a file dialog (nothing changed); -1 failed or nothing
// imported (message shown, nothing changed). The caller sets its data-loaded
// flag on 0.
void IMPORTHAND(PICKFILE& pf, LAYERMODEL& model, bool create, int& status);
