#pragma once
// Qt side of the kit's dialogs and grids, shared by kit/dialog*.cpp,
// kit/grid*.cpp, kit/message_box.cpp, kit/file_dialog.cpp and the harness.
// Included only by kit/*.cpp.
//
// A loaded dialog is an instance (its number apart from the resource number)
// holding one or more pages: page 0 is the dialog itself, the others are the
// tab pages of its tab controls. Each page holds its fields by identifier.
// Field calls act on the current page of the current instance.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/resources.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QStyleOptionComboBox;
class QLabel;

namespace tv::kit {

class DialogWindow;
struct Dialog;
struct GridData;
struct GridDataDeleter {
    void operator()(GridData* grid) const;
};

// One field: a control of the resource and the widget built for it.
struct Field {
    const Control* control = nullptr;
    ControlKind kind = ControlKind::Text;
    int id = 0;
    QPointer<QWidget> widget;
    QPointer<QLabel> label;        // the static text laid out before it, if any
    ValueRange range;              // the table's range, replaced by WDialogRange*
    int radio_group = -1;          // radios: index into DialogPage::radio_groups
    std::string put_bytes;         // the bytes last put, for a byte-exact read back
    QString put_shown;             // ... and the text they showed as
    bool has_put = false;
    std::unique_ptr<GridData, GridDataDeleter> grid;  // grids
    bool hosted = false;           // a grid moved into a window by WGridEdit
    int state = 1;                 // 0 disabled, 1 enabled, 2 read-only, 3 hidden
};

// The fields of the dialog itself or of one of its tab pages.
struct DialogPage {
    int id = 0;                    // resource number of the page (of the dialog for page 0)
    const DialogResource* resource = nullptr;
    std::map<int, Field> fields;
    std::vector<int> order;        // field identifiers as laid out
    std::vector<std::vector<int>> radio_groups;  // each group's radios, in group order
    std::vector<QButtonGroup*> button_groups;
    int tab_field = 0;             // the tab control of page 0 holding this page (0 for page 0)
    QPointer<QWidget> root;        // the widget holding the page's controls
};

struct Dialog {
    int instance = 0;
    int resource = 0;
    int owner = -1;                // window current at load time, -1 none
    QPointer<DialogWindow> window;
    std::vector<std::unique_ptr<DialogPage>> pages;
    bool modal = false;            // a modal show is running
    bool modal_done = false;
    int modal_button = 0;
    int focus_field = 0;           // field the last focus message entered; 0 outside
    // The window that had the keyboard when the dialog took it; it gets the
    // keyboard back when the dialog goes.
    QPointer<QWidget> keyboard_before;

    Field* field(int page_index, int id);
};

// The dialog's top-level widget: its close box and Esc ask the kit instead
// of closing it.
class DialogWindow : public QDialog {
public:
    DialogWindow(int instance, QWidget* parent);
    int instance() const { return instance_; }
    // Hides the window and ends its modality. A window that had not got the
    // keyboard yet (its activation still on its way through the window
    // manager, as with a progress dialog shown and hidden at once) also
    // gives up its window-system window, so that the activation cannot reach
    // it once hidden and take the keyboard from the window the user types
    // into; the next show makes a new one.
    void hide_window();

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int instance_;
};

// ---------------------------------------------------------------- dialog state
// The loaded instance, or nullptr (also when its widgets are gone).
Dialog* find_dialog(int instance);
// Every loaded instance, in instance order.
std::vector<Dialog*> loaded_dialogs();
// The current page; records KIT_ERR_NO_DIALOG for `routine` when none.
DialogPage* current_page(std::string_view routine);
Dialog* current_dialog();
// A field of the current page; records the error for `routine` when absent.
Field* current_field(int id, std::string_view routine);
// The dialog and field that a widget (or one of its children) belongs to.
bool widget_field(QWidget* widget, int& instance, int& field);

// ---------------------------------------------------------------- building (dialog_layout.cpp)
// Builds the widgets of a freshly loaded dialog from its resource.
void build_dialog(Dialog& dialog, QWidget* owner);
// Dialog units of the platform font, in pixels.
int dialog_units_x(int units);
int dialog_units_y(int units);
// Marks a widget as field `id` of dialog `instance` (for focus messages).
void tag_widget(QWidget* widget, int instance, int id);
// Sizes a drop-down list of control `c` to the entries it holds now.
void fit_drop_down(QComboBox* box, const Control& c);
// The style's view of a drop-down list, as the list paints itself.
QStyleOptionComboBox drop_down_style(const QComboBox* box);

// ---------------------------------------------------------------- events (dialogs.cpp)
// While non-zero, changes come from program calls and send no messages.
struct ProgramChange {
    ProgramChange();
    ~ProgramChange();
};
bool program_changing();
// The user moved the focus to field `entered` (0: left the dialog) of the
// dialog; a grid passes the column and row of its current cell.
void field_entered(Dialog& dialog, int entered, int column = 0, int row = 0);
// The user changed the value of a non-text field, pressed Enter in a text
// field, or moved to another cell of a grid.
void field_value_changed(Dialog& dialog, int field);
void grid_cell_entered(Dialog& dialog, int grid, int column, int row);
// The user pressed push button `id` (0: close box or Esc).
void button_pressed(Dialog& dialog, int id);
// The dialog was hidden: when it had the keyboard (or no window has it), the
// window that had it before the dialog gets it back.
void give_back_keyboard(Dialog& dialog);

// ---------------------------------------------------------------- values (dialog_fields.cpp)
int empty_integer();
float empty_real();
// Text of a number field read as the Fortran reader does; false when blank or
// not a number.
bool read_integer_text(std::string_view text, int& value);
bool read_real_text(std::string_view text, float& value);
// A real in a pattern ("" or an unreadable pattern: the kit's default form,
// the shortest text that reads back as the same value), without the blanks
// around it.
std::string format_real(float value, std::string_view pattern);
// The same for many values in one pattern, parsed once.
class RealFormat {
public:
    explicit RealFormat(std::string_view pattern);
    std::string operator()(float value) const;

private:
    FortranFormat format_;
    bool use_ = false;
};
// CR LF and lone CR become LF.
std::string unify_line_breaks(std::string_view bytes);
// A number for a message: integers plainly, reals in their shortest form.
std::string number_text(double value);
// Bytes as a widget shows them: UTF-8 when valid, else Latin-1; control
// bytes (but tab, and line feeds where `multiline`) as their symbols.
QString shown_text(std::string_view bytes, bool multiline = false);
// What a text shown in a widget reads back as: the bytes put while it still
// shows them, else the shown text in UTF-8.
std::string text_bytes(const QString& shown, const std::string& put_bytes,
                       const QString& put_shown, bool has_put);
// The range check of OK and validating buttons over every page.
bool validate_dialog(Dialog& dialog);
// Whether the field or column has a range to check at all.
bool has_range(const ValueRange& range);
// The message of a failed check ("" when the text passes).
std::string range_fault(std::string_view text, bool integer, const ValueRange& range);
// The message for typed text that is no number ("" when it is one or blank).
std::string number_fault(std::string_view text, bool integer);

// ---------------------------------------------------------------- grids (grid*.cpp)
// Builds the widget of a grid field.
QWidget* build_grid(Dialog& dialog, Field& field);
// The first failing cell of a grid: a ranged column's filled cell out of its
// range, or a cell typed in that holds no number: message, column, row.
bool grid_range_fault(Field& field, std::string& message, int& column, int& row);
void focus_grid_cell(Field& field, int column, int row);
// The current cell (1-based; 0 when none).
int grid_current_column(Field& field);
int grid_current_row(Field& field);
void set_grid_field_state(Field& field, int state);
// Harness views.
int grid_row_count(Field& field);
int grid_column_count(Field& field);
std::string grid_cell_text(Field& field, int column, int row);
int grid_cell_room(Field& field, int column, int row);
std::vector<std::string> grid_headings(Field& field);
bool grid_edit_cell(Field& field, int column, int row, std::string_view text);
bool grid_click_cell(Field& field, int column, int row);

// ---------------------------------------------------------------- common dialogs
// A modal box of the kit (message boxes, range-check messages, the overwrite
// question): buttons, icon and default as WMessageBox takes them. Returns the
// result code (1 OK/Yes/Retry, 0 Cancel/Ignore, 2 No/Abort, -1 not shown).
int show_message_box(int buttons, int icon, int default_button, std::string_view text,
                     std::string_view title);
// The message box on screen just now (the harness grabs it), or nullptr.
// The width a message box needs to show this title whole in its title bar.
int message_box_title_width(std::string_view title);
QWidget* shown_message_box();
// Its buttons in the order of their button type (OK Cancel, Yes No Cancel, ...).
std::vector<QAbstractButton*> shown_message_box_buttons();

}  // namespace tv::kit
