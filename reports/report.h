#pragma once
// The printed report: the graphic of the main window (drawn through a hook
// the shell installs) and the tables of shot parameters, observed travel
// times, time/intercept results and the GRM section, in one portrait print
// of as many pages as they need. Every line of the tables is placed by the
// line advance PAGECHECK, which breaks the page and draws the continuation
// head when the page is full.
//
// Page units: x 0 (left) to 7.5 (right), y 0 (bottom) to 12 (top). Text is
// drawn with the report text drawers (library/report_text.h), one vertical
// reference for every line.

#include <functional>
#include <string>
#include <string_view>

#include "library/axis.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

// The seven selection switches of the print selection and the derived
// any-table switch (any switch but the graphic). One instance for the run,
// all false at start; the print selection dialog sets them.
struct PRINTSELECT {
    bool LGRAPHIC = false;    // Print Graphic
    bool LSHOTPARMS = false;  // Print Refraction Shot Parameters
    bool LDATALIST = false;   // Print Data Listing
    bool LTITDEPTHS = false;  // Print Time/Intercept Time-Depths
    bool LTIDEPTHS = false;   // Print Time/Intercept Depths
    bool LGRMTDEPTHS = false; // Print GRM Time-Depths
    bool LGRMDEPTHS = false;  // Print GRM Depths
    bool LANYTABLE = false;   // derived: any switch but LGRAPHIC
};
extern PRINTSELECT print_select;

// The report's font for the run: family, style, width and height (fractions
// of the page frame). The title uses it at full size, everything else at 0.55.
struct REPORTFONT {
    int IFAMILY = 103;
    int ISTYLE = 1;
    float WIDTH = 0.022f;
    float HEIGHT = 0.04f;
};
extern REPORTFONT report_font;

// Lets the user change the report font through the report-font dialog
// (tv::set_report_font_dialog): status 0 after OK, with the font read back;
// -1 after Cancel, or while no dialog is installed, and nothing changes.
void GETFONTTYPE(int& status);

namespace tv {

// The fields of the report-font dialog: the chosen button of the family
// group (1, 2, 3 for families 101, 102, 103), of the style group (1 to 4 for
// styles 0, 2, 1, 3), and width and height as fractions of the page frame.
struct ReportFontFields {
    int family_button = 1;
    int style_button = 1;
    float width = 0.0f;
    float height = 0.0f;
};
// Installs the dialog GETFONTTYPE shows: it shows the fields, lets the user
// change them and returns its exit button (1 OK, 2 Cancel). No command opens
// it and the program installs none; an empty function uninstalls it.
void set_report_font_dialog(std::function<int(ReportFontFields&)> dialog);

inline constexpr std::string_view kNoTimeIntercept = "Time/Intercept interpretation not avaialable.";
inline constexpr std::string_view kNoDepthSection = "(Time-) Depth section not avaialable.";

// The records of one print, as the shell's redraw takes them.
struct ReportRecords {
    PICKFILE& pf;
    LAYERMODEL& model;
    TDRESULTS& td;
    DDSECTION& dd;
    AXISREC& tdaxes1;
    AXISREC& tdaxes2;
    AXISREC& daxes;
    AXISREC& eaxes;
    AXISREC& ttaxes;
    AXISREC& tvaxes;
    AXISREC& bdaxes;
};

// Draws the main window's current views into the open hardcopy (the shell's
// redraw). Until one is installed the graphic page holds nothing.
void set_report_graphic(std::function<void(ReportRecords&)> draw);

namespace reports {
// The station rows of the observed-times table at the line's own spacing:
// the look-ups' tolerance is a quarter of the smallest geophone spacing of
// the shots (GEOMINMAX's distances, masked shots included since they are
// printed), at most kWidestStationTolerance project units, and a station
// has as many decimals as write that spacing within half a percent, two to
// six. A spread without a spacing keeps the widest tolerance and two
// decimals.
inline constexpr float kWidestStationTolerance = 0.09f;
inline constexpr int kFewestStationDecimals = 2, kMostStationDecimals = 6;
struct StationScale {
    float tolerance = kWidestStationTolerance;
    int decimals = kFewestStationDecimals;
};
StationScale station_scale(const PICKFILE& pf);
// The station as its row shows it: fixed point with the scale's decimals,
// right-justified in 8 characters or as wide as it needs.
std::string station_text(float station, const StationScale& scale);
}  // namespace reports

// The any-table switch of the selection.
bool any_table(const PRINTSELECT& s);

// The body font (0.55 of the report font) and the page frame.
void report_body_font();
void report_page_frame();
// The spread's name as the heads show it: up to its last non-blank
// character within its first 24 characters, without the unsaved marker.
std::string report_title(std::string_view name);

}  // namespace tv

// Prints the selected items.
void PRINTREF(PICKFILE& pf, LAYERMODEL& model, TDRESULTS& td, DDSECTION& dd, AXISREC& tdaxes1,
              AXISREC& tdaxes2, AXISREC& daxes, AXISREC& eaxes, AXISREC& ttaxes, AXISREC& tvaxes,
              AXISREC& bdaxes);

// The line advance: lowers YPOS by H, or breaks the page (continuation head
// with the title and "Page nn", YPOS 1.5 H below it, NEWPAGE true).
void PAGECHECK(std::string_view title, float& YPOS, float H, int& IPAGE, bool& NEWPAGE);

// The tables; each starts at YPOS on page IPAGE and leaves both as its last
// advance left them.
void RSPOUT(const PICKFILE& pf, int& IPAGE, float& YPOS);
void RSPHEAD(const PICKFILE& pf, int& IPAGE, float& YPOS);
void DATOUT(const PICKFILE& pf, const LAYERMODEL& model, int& IPAGE, float& YPOS);
void DAHEAD(const PICKFILE& pf, int first, int last, int& IPAGE, float& YPOS);
// The look-ups of the observed-times table: SERCH0 finds the shot or the
// first geophone within `tolerance` of the station (cell "SHOT" or the
// time); SERCHN lowers next to the smallest shot or geophone position beyond
// station + tolerance, so that every position not found at one station is
// the next (tv::reports::station_scale gives the tolerance).
void SERCH0(const float* positions, const float* times, int ngeo, float shotx, float station, float tolerance,
            std::string& cell, bool& found, int& index);
void SERCHN(const float* positions, int ngeo, float shotx, float station, float tolerance, float& next);
void TIOUT(std::string_view title, const TDRESULTS& td, bool timedepths, int& IPAGE, float& YPOS);
void TIHEAD(std::string_view title, const TDRESULTS& td, bool timedepths, int& IPAGE, float& YPOS);
void GRMOUT(std::string_view title, const DDSECTION& dd, bool timedepths, int& IPAGE, float& YPOS);
void GRMHEAD(std::string_view title, const DDSECTION& dd, bool timedepths, int& IPAGE, float& YPOS);
