#pragma once
// The kit's resource files (resources/*.res, described in resources/README.md):
// menus, toolbars, string tables, dialogs and grid column sets, parsed into
// plain structs. Kit-internal and free of Qt, so the loader and its tests run
// without a display; the window, menu and dialog code builds widgets from these.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tv::kit {

// ---------------------------------------------------------------- menus
struct MenuEntry {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    int id = 0;             // command identifier (0: a pop-up without one)
    std::string text;       // with "&" before the mnemonic
    std::string hint;       // shown in the status bar while highlighted
    std::vector<MenuEntry> entries;  // a pop-up's entries
};

struct MenuResource {
    int id = 0;
    std::vector<MenuEntry> entries;  // a menu bar's pop-ups, or a floating menu's items
};

// ---------------------------------------------------------------- toolbars
struct ToolbarButton {
    bool separator = false;
    int id = 0;             // command identifier; its tooltip is string `id`
    std::string icon;       // image path relative to resources/
};

struct ToolbarResource {
    int id = 0;
    std::vector<ToolbarButton> buttons;
};

// ---------------------------------------------------------------- dialogs
// Control kinds of a dialog, in the order of the resource keywords:
// text, group, edit, multiline, integer, intspin, real, realspin, check,
// radio, dropdown, trackbar, progress, button, tab, grid.
enum class ControlKind {
    Text, Group, Edit, MultiLine, Integer, IntegerSpin, Real, RealSpin,
    CheckBox, Radio, DropDown, TrackBar, Progress, Button, Tab, Grid
};

// A value range of the validation table; a missing side is unbounded.
struct ValueRange {
    bool has_low = false, has_high = false;
    double low = 0.0, high = 0.0;
    // The table gave a range, open on both sides ("range * *") or not: the
    // field must then hold a number.
    bool given = false;
};

enum class Align { Default, Left, Center, Right };

// Column kinds of a grid.
enum class ColumnKind { Integer, Real, String, DropDown, CheckBox, IntegerSpin };

struct GridColumn {
    ColumnKind kind = ColumnKind::Real;
    std::string heading;
    int width = 0;           // dialog units; 0 = the kit's choice
    Align align = Align::Default;
    bool read_only = false;
    std::string pattern;     // display pattern such as "(F9.1)"; "" = default
    ValueRange range;
    std::vector<std::string> entries;  // drop-down columns: the list
};

struct ColumnSet {
    int id = 0;
    std::vector<GridColumn> columns;
};

struct DialogRow;

// One control, its validation-table entry and its initial state.
struct Control {
    ControlKind kind = ControlKind::Text;
    int id = 0;              // field identifier; 0 for an unnamed static text
    std::string text;        // caption (text, group, check, radio, button) or initial text (edits)
    std::string label;       // a static text laid out before the control
    ValueRange range;        // integer, real, spin, track-bar and progress ranges
    std::string pattern;     // display pattern of real fields
    int length = 0;          // maximum text length (0 = none)
    int width = 0;           // dialog units; 0 = the kit's choice
    int lines = 0;           // multi-line height in text lines; 0 = the kit's choice
    bool wrap = false;       // multi-line: long lines wrap at the field's width (else scroll)
    Align align = Align::Default;
    bool read_only = false, bold = false, checked = false, first = false;
    bool disabled = false, hidden = false;
    bool default_button = false, validating = false;
    bool has_background = false;
    int background = 0;      // packed r + 256 g + 65536 b
    int steps[3] = {0, 0, 0};  // track bar: tick frequency, line step, page step
    std::vector<int> pages;  // tab: the page dialogs, in order
    int rows = 0;            // grid: maximum rows of the resource
    int row_label_width = -1;  // grid: width of the row-label column; -1 = kit's choice, 0 = hidden
    int columns_ref = 0;     // grid: the column set it takes, or 0 for `columns` below
    std::vector<GridColumn> columns;  // grid: inline columns
    std::vector<DialogRow> body;      // group: its rows
};

// Controls laid out side by side; a container is a list of rows.
struct DialogRow {
    std::vector<Control> items;
};

struct DialogResource {
    int id = 0;
    std::string title;
    int width = 0, height = 0;   // dialog units; 0 = from the layout
    std::string font_name;       // as written in the resource; mapped onto the platform font
    int font_size = 0;
    bool caption = true;         // false: no title bar text (key panels)
    std::vector<DialogRow> body;
    std::vector<Control> buttons;  // the button row at the bottom
};

// ---------------------------------------------------------------- the whole set
struct ResourceSet {
    std::map<int, MenuResource> menus;
    std::map<int, ToolbarResource> toolbars;
    std::map<int, DialogResource> dialogs;
    std::map<int, ColumnSet> column_sets;
    std::map<int, std::string> strings;
};

// Parses one resource file into `into`. On a fault returns false with
// `error` = "<file>:<line>: <what is wrong>"; `into` then holds the
// resources before the faulty one.
bool parse_resources(std::string_view text, std::string_view file, ResourceSet& into,
                     std::string& error);

// Cross-checks a parsed set: every toolbar icon exists among the embedded
// files, every tab page is a dialog, every grid's column set exists, and
// every toolbar button has a tooltip. Returns the faults, one a line.
std::string check_resources(const ResourceSet& set);

// The program's resources: every embedded *.res file, parsed once at the first
// call. A faulty file is reported on stderr and its remaining resources left out.
const ResourceSet& resources();
// The faults found while loading resources() ("" when none).
const std::string& resource_load_errors();
// Parses the embedded files again, and one more file when extra_file is not
// empty, replacing the resources in use (for the tests: loaded dialogs and
// menus keep the set they were built from).
void reload_resources(std::string_view extra_file = {}, std::string_view extra_text = {});

// Finds a control by identifier in a dialog (in groups too); nullptr when absent.
const Control* find_control(const DialogResource& dialog, int id);

}  // namespace tv::kit

namespace tv {
// The bytes of an embedded file (relative to resources/), empty when absent.
std::string_view embedded_resource(std::string_view path);
// The paths of every embedded file.
std::vector<std::string> embedded_resource_paths();
}  // namespace tv
