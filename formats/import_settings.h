#pragma once
// The column choices of the data imports, remembered for the whole run and
// kept in the settings file's "[Data Input]" section, so each import offers
// the user's last choice again.

namespace tv {

// Topography import: the columns of the distance along the line, the
// elevation, the northing and the easting (0: not chosen).
struct TopographyColumns {
    int XTopo = 0;
    int ZTopo = 0;
    int NTopo = 0;
    int ETopo = 0;
};
extern TopographyColumns topography_columns;

// Multiple-shot ASCII travel-time import: the columns of the shot, the shot
// position, the geophone position and the time, and the choice of its column
// dialog for rows with a time of zero or less: dropped ("Exclude", true) or
// kept and masked ("Mask", false).
struct AsciiShotColumns {
    int Shot = 1;
    int Pos = 2;
    int GP = 3;
    int Time = 4;
    bool LExclude = false;
};
extern AsciiShotColumns ascii_shot_columns;

// The Create Spread wizard's input choice (1 trace files of any detected
// format, 2 binary trace files, 3 a MAVREL file, 4 ASCII files of one shot
// each, 5 one multiple-shot ASCII file, 6 SEG-Y files), offered again at the
// next Create Spread; the settings file keeps it as "Format Column=".
extern int import_choice;

// The rest of what the column dialogs and the flat export offer again, kept
// in memory for the run only (the settings file does not hold them). A start
// or stop row is in force when positive; its magnitude is the row shown.
struct ImportRows {
    int start = 0;
    int stop = 0;
};
extern ImportRows ascii_shot_rows;       // the multiple-shot ASCII import
extern bool ascii_shot_seconds;          // its times are in seconds
extern ImportRows topography_rows;       // the topography import
extern bool ascii_export_seconds;        // the flat export writes seconds

// The start values of the records above (for tests).
void reset_import_settings();

}  // namespace tv
