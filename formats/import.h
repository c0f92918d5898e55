#pragma once
// Import of one shot-record file of any supported trace format (IMPORT), and
// the questions the imports ask of the program above them.
//
// IMPORT finds the format (unless the caller says the file is SEG-Y), hands
// the file to the reader of that format and completes what the file left
// empty: the record name (from the file name), the format code, the geophone
// interval, the shot number (from the digits of the record name) and the
// sample interval (asked until it is positive).
//
// The imports call up to the dialogs, the picker and the MAVREL reader
// through tv::ImportHooks, which the program installs at start-up; formats/
// knows none of them itself.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/shot_record.h"

// Reads the file `name` (trailing blanks are no part of it; the caller's
// text is never changed) into sr.
//   record        the record of a multi-record SEG-Y file; only the SEG-Y
//                 reader uses it, and may set it.
//   status        0 read; 1 the user cancelled a question of the reader or
//                 the sample-interval prompt; -1 (or the reader's failure
//                 value) failed, the message already shown.
//   reader_option passed to the reader (the SEG-Y reader then only counts
//                 the records; the Bison-1 and EG&G readers stop after the
//                 header).
//   use_given_record  the SEG-Y reader reads `record` without asking.
//   segy_forced   the file is read as SEG-Y without detection and without
//                 its trace headers.
// Detection looks for a file missing under `name` under its bare name in the
// folder of the project file last read or written; the reader then reads the
// name it was found under, and the record name comes from that name. The
// caller gives a fresh record: IMPORT itself clears only the shot number.
// After any failure the record stays as the reader left it and nothing is
// completed.
void IMPORT(SHOTREC& sr, std::string_view name, int& record, int& status, bool reader_option,
            bool use_given_record, bool segy_forced);

namespace tv {

// What the automatic picking of a record just read tells of the traces on
// which it found no first break.
struct RecordPicking {
    std::vector<int> no_break;  // those traces' numbers, in order
    // Why they were given no pick at all (kRecordEndsBeforeShot and the
    // like, shotwindow/picker_records.h); empty when each was given the
    // fallback pick.
    std::string_view no_pick_why;
    // Of those given the fallback pick, the traces where it is the record's
    // last sample (the record ends within five samples of the shot).
    int at_last_sample = 0;
};

// The questions the imports ask, each returning 0 for OK, 1 or -1 for Cancel.
struct ImportHooks {
    // The first page of the Create Spread wizard: the import choice (1..6),
    // the wizard's page counter and the unit text ("(m)     " or
    // "(ft)    "), with the choices shown greyed; create is false for Append,
    // whose page is titled as that command. 0 after Next (the three values
    // stored), -1 after Cancel (nothing changed).
    std::function<int(int& choice, int& page, std::string& units, std::span<const int> greyed,
                      bool create)>
        choose_input;
    // A real number with its prompt, the value preset.
    std::function<int(std::string_view prompt, float& value)> real_number;
    // The automatic picking of a record just read: picks its unpicked traces,
    // tells in `told` those on which it found no break, and returns whether
    // any trace kept a pick of its own.
    std::function<bool(SHOTREC& sr, RecordPicking& told)> pick_record;
    // Reads a MAVREL GRM data file (with its own file dialog) into the pick
    // file and the model; returns the status.
    std::function<int(PICKFILE& pf, LAYERMODEL& model)> read_mavrel;
};

// Installs the hooks; an empty member keeps the hook installed before.
void set_import_hooks(ImportHooks hooks);
// Removes every hook (for tests): the wizard page and the real number answer
// Cancel, the picking picks nothing, and no MAVREL reader is installed.
void reset_import_hooks();

// The installed hooks, always callable.
int import_choose_input(int& choice, int& page, std::string& units, std::span<const int> greyed,
                        bool create);
int import_real_number(std::string_view prompt, float& value);
bool import_pick_record(SHOTREC& sr, RecordPicking& told);
bool mavrel_reader_installed();
// -1 when no reader is installed.
int import_read_mavrel(PICKFILE& pf, LAYERMODEL& model);

// The format code of the most recent IMPORT (also when detection failed; 0
// before the first).
int last_import_format();
// The value the sample-interval prompt offers (the last one entered; 0 at
// start).
float import_prompt_value();
// Both back to their start values (for tests).
void reset_import_state();

// The sample-interval prompt: while sr.DT is 0 or less, asks for it offering
// the last value entered, until a positive value is entered (0) or the user
// cancels (1, DT kept). Records with a positive interval are never asked.
int ask_sample_interval(SHOTREC& sr);

// What IMPORT completes after a read of the file `name` (the name it was
// read under) as format `code`: the record name, the format code, the
// geophone interval when it is 0 or less and the record has more than one
// trace ((GEOLOC(n) - GEOLOC(1)) / (n - 1)), the shot number when it is 0 or
// less (the digits of the record name) and the sample interval (the prompt).
// Returns the prompt's status.
int complete_import(SHOTREC& sr, std::string_view name, int code);

// The record name of a file: the text between the last '/' or '\' and the
// last "." when that "." stands more than two characters after the
// separator, else the (at most 32) characters after the separator; cut to 32.
std::string import_record_name(std::string_view name);
// The digits of `text` read as one number, or -1 when there is none or the
// value does not fit a 32-bit signed integer.
int digits_number(std::string_view text);

// Texts the import shows.
inline constexpr std::string_view kSampleIntervalPrompt = "Sample interval must be positive:";
inline constexpr std::string_view kEgg2401Unsupported =
    "EG&G Geometrics 2401 FORMAT NOT YET SUPPORTED";
inline constexpr std::string_view kScintrexUnsupported = "SCINTREX S-2 Echo FORMAT NOT YET SUPPORTED";
inline constexpr std::string_view kTfUnsupported = "multiplexed .TF format FORMAT NOT YET SUPPORTED";
inline constexpr std::string_view kDolangUnsupported = "Dolang FORMAT NOT YET SUPPORTED";
inline constexpr std::string_view kUnknownFormat = "UNKNOWN OR (as yet) UNSUPPORTED FORMAT";

}  // namespace tv
