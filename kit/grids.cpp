// Grids: a table of cells per grid field, its columns from the resource,
// rows in use that may grow past the resource's maximum, column and cell
// put and get for every cell kind, the cell query, column states, sorting,
// the current cell and the messages of cell moves.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/dialog_internal.h"
#include "kit/dialog_widgets.h"
#include "kit/gui_internal.h"

namespace tv::kit {

// One struct serves every column kind, and the kind decides which members count: text kinds use
// text and bytes, drop-down cells use selected, check boxes use checked. The others keep their
// defaults.
struct Cell {
    QString text;           // what the cell shows (text kinds)
    std::string bytes;      // the bytes last put, while the text is theirs
    // Set by put_cell_text and cleared when the user's edit arrives in GridModel::setData.
    // grid_range_fault reads it to tell a value the program put from one that was typed.
    bool has_bytes = false;
    int selected = 0;       // drop-down cells: 1-based entry, 0 none
    bool checked = false;   // check-box cells
};

// A laid-out column holds its own copy of the definition, so a new range or new drop-down entries
// change this column and leave GridData::defined as it was.
struct GridColumnState {
    GridColumn def;
    int state = FIELD_ENABLED;
};

namespace {
// Declared ahead because GridData points to its model and view, while both classes need GridData
// complete for their inline bodies.
class GridModel;
class GridView;
}  // namespace

// Shared state of one grid field. Each row must hold exactly one cell per entry of columns,
// because model and routines index rows[r][c] with no check of the row's own length. Model and
// view refer back to this object, so it has to stay at one address while they live.
struct GridData {
    int instance = 0, id = 0;
    // WGridColumns picks from this list by 1-based number, and it stays unchanged after
    // build_grid.
    std::vector<GridColumn> defined;       // the column kinds defined with the grid
    std::vector<GridColumnState> columns;  // laid out
    std::vector<std::vector<Cell>> rows;   // rows in use, each a cell per column
    // Combined with the state of each column in GridModel::flags; the stricter of the two decides.
    int state = FIELD_ENABLED;             // of the grid as a whole
    int row_label_width = -1;
    // Not owned here: the model is a child of the view and goes with it.
    GridModel* model = nullptr;
    GridView* view = nullptr;
};

// Defined where GridData is complete, so that a pointer with this deleter can be destroyed in code
// that has only the declaration.
void GridDataDeleter::operator()(GridData* grid) const { delete grid; }

namespace {

bool text_kind(ColumnKind k) { return k != ColumnKind::DropDown && k != ColumnKind::CheckBox; }
bool integer_kind(ColumnKind k) { return k == ColumnKind::Integer || k == ColumnKind::IntegerSpin; }

// Prefers the bytes as the program put them, so a get returns exactly what was put without a round
// trip through QString. Typed text has no such bytes and is converted.
std::string cell_bytes(const Cell& c) { return c.has_bytes ? c.bytes : from_qstring(c.text); }

// Sets both forms together; writing only one would let the shown text and the bytes read back
// drift apart.
void put_cell_text(Cell& c, std::string_view bytes) {
    c.bytes = std::string(bytes);
    c.text = shown_text(bytes);
    c.has_bytes = true;
}

// What a cell holds as text, for sorting and the harness.
std::string cell_key(const GridColumnState& col, const Cell& c) {
    switch (col.def.kind) {
        case ColumnKind::DropDown:
            // The bounds are tested on each read because a selection can outlast its list:
            // WGridPutMenu replaces the entries but sets only the first n rows. With 3 entries,
            // selected 2 gives entries[1], while 0 or 4 gives an empty string.
            return c.selected >= 1 && c.selected <= static_cast<int>(col.def.entries.size())
                       ? col.def.entries[c.selected - 1]
                       : std::string();
        case ColumnKind::CheckBox: return c.checked ? "1" : "0";
        default: return cell_bytes(c);
    }
}

// Adapter between Qt and GridData that holds no cells itself. A change in the number of rows or
// columns must go through reset or set_rows so the view hears of it. Puts write values straight
// into the rows and call rows_changed afterwards.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(GridData& g, QObject* parent) : QAbstractTableModel(parent), g_(g) {}

    int rowCount(const QModelIndex& parent) const override {
        // Only the invisible root has rows; a valid parent is a cell, and cells of a table have no
        // children.
        return parent.isValid() ? 0 : static_cast<int>(g_.rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(g_.columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const GridColumnState& col = g_.columns[index.column()];
        const Cell& c = g_.rows[index.row()][index.column()];
        switch (role) {
            case Qt::DisplayRole:
                // Check boxes are drawn from CheckStateRole alone, so no text may appear beside
                // the box.
                if (col.def.kind == ColumnKind::CheckBox) return {};
                // Display gives the entry's text, whereas EditRole below gives its 1-based number,
                // which the delegate's list editor works with.
                if (col.def.kind == ColumnKind::DropDown) return shown_text(cell_key(col, c));
                return c.text;
            case Qt::EditRole:
                if (col.def.kind == ColumnKind::DropDown) return c.selected;
                return c.text;
            case Qt::CheckStateRole:
                if (col.def.kind == ColumnKind::CheckBox) return c.checked ? Qt::Checked : Qt::Unchecked;
                return {};
            case Qt::TextAlignmentRole: {
                Align a = col.def.align;
                // Without an explicit alignment numbers go right and everything else goes left,
                // drop-down cells included.
                if (a == Align::Default)
                    a = integer_kind(col.def.kind) || col.def.kind == ColumnKind::Real ? Align::Right
                                                                                       : Align::Left;
                const Qt::Alignment h = a == Align::Right    ? Qt::AlignRight
                                        : a == Align::Center ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
                return static_cast<int>(h | Qt::AlignVCenter);
            }
            default: return {};
        }
    }

    // The path for edits by the user, whether from the delegate or a click on a check box, and for
    // grid_edit_cell. It does not look at column states: callers consult flags first. The role
    // must suit the column's kind, otherwise nothing changes and the result is false.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid()) return false;
        const GridColumnState& col = g_.columns[index.column()];
        Cell& c = g_.rows[index.row()][index.column()];
        if (role == Qt::CheckStateRole && col.def.kind == ColumnKind::CheckBox) {
            // Only a full check counts; a partial state is stored as unchecked.
            c.checked = value.toInt() == Qt::Checked;
        } else if (role == Qt::EditRole && col.def.kind == ColumnKind::DropDown) {
            c.selected = value.toInt();
        } else if (role == Qt::EditRole && col.def.kind != ColumnKind::CheckBox) {
            c.text = value.toString();
            // Without this cell_bytes would go on returning the value last put instead of what was
            // typed, and grid_range_fault would take the cell for the program's own.
            c.has_bytes = false;
        } else {
            return false;
        }
        emit dataChanged(index, index);
        return true;
    }

    // A cell is dead if either the column or the grid is disabled, and it can be changed only if
    // both are enabled. A read-only column in an enabled grid therefore still takes the current
    // cell but opens no editor.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        const GridColumnState& col = g_.columns[index.column()];
        if (col.state == FIELD_DISABLED || g_.state == FIELD_DISABLED) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (col.state == FIELD_ENABLED && g_.state == FIELD_ENABLED)
            f |= col.def.kind == ColumnKind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // A section past the columns gives an empty value instead of reading beyond the vector.
        if (orientation == Qt::Horizontal)
            return section < static_cast<int>(g_.columns.size())
                       ? to_qstring(g_.columns[section].def.heading)
                       : QVariant();
        // Row labels count from 1, like the row numbers of the public routines.
        return section + 1;
    }

    // Runs the change between the begin and end signals, so the view does not use indexes from the
    // old layout. A reset also drops the current cell and the selection, which is why mere changes
    // of value use rows_changed instead.
    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }
    void rows_changed(int first, int last, int column_first, int column_last) {
        // An empty span is legal here: WGridPutMenu on a grid with no rows passes 0 to -1, for
        // which there are no valid indexes.
        if (first > last) return;
        emit dataChanged(index(first, column_first), index(last, column_last));
    }
    // Adds or removes rows at the end only, so the remaining cells and their indexes hold. Growing
    // from 3 to 5 announces rows 3 to 4 as inserted; shrinking from 5 to 2 announces 2 to 4 as
    // removed. Qt requires the announced span to match the resize exactly.
    void set_rows(int n) {
        const int have = static_cast<int>(g_.rows.size());
        // Equal counts would announce a span that ends before it starts.
        if (n == have) return;
        // New rows are made as wide as the column list, which keeps one cell per column.
        const std::vector<Cell> blank(g_.columns.size());
        if (n > have) {
            beginInsertRows(QModelIndex(), have, n - 1);
            g_.rows.resize(n, blank);
            endInsertRows();
        } else {
            beginRemoveRows(QModelIndex(), n, have - 1);
            g_.rows.resize(n);
            endRemoveRows();
        }
    }

private:
    GridData& g_;
};

// Editors: a list for drop-down cells, a spin field for integer-spin cells,
// the standard line for the rest.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridData& g, QObject* parent) : QStyledItemDelegate(parent), g_(g) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const GridColumnState& col = g_.columns[index.column()];
        if (col.def.kind == ColumnKind::DropDown) {
            auto* box = new QComboBox(parent);
            for (const std::string& e : col.def.entries) box->addItem(shown_text(e));
            return box;
        }
        if (col.def.kind == ColumnKind::IntegerSpin) {
            auto* spin = new NumberSpin(true, parent);
            // Read when the editor is created, so a range set by WGridRangeInteger applies from
            // the next editor opened.
            spin->range = col.def.range;
            return spin;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Turns the 1-based entry into the list's 0-based index. An unselected cell, 0,
            // becomes -1, which QComboBox shows as no choice; entry 3 becomes index 2.
            box->setCurrentIndex(index.data(Qt::EditRole).toInt() - 1);
        } else if (auto* spin = dynamic_cast<NumberSpin*>(editor)) {
            spin->set_text(index.data(Qt::EditRole).toString());
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The reverse of setEditorData: index 2 is stored as 3, and -1 for no choice is stored as
        // 0. setData gets its default role here, EditRole.
        if (auto* box = qobject_cast<QComboBox*>(editor)) model->setData(index, box->currentIndex() + 1);
        else if (auto* spin = dynamic_cast<NumberSpin*>(editor)) model->setData(index, spin->text());
        else QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    GridData& g_;
};

class GridView : public QTableView {
public:
    GridView(GridData& g) : g_(g) {}

    // Asks for enough width to show all visible columns and enough height for 3 to 8 rows. With 20
    // rows it asks for the height of 8 plus room for a scroll bar; with 1 row it asks for the
    // height of 3 and no scroll bar.
    QSize sizeHint() const override {
        const int rows = static_cast<int>(g_.rows.size());
        const int visible = std::clamp(rows, 3, 8);
        int w = 2 * frameWidth();
        if (rows > visible) w += verticalScrollBar()->sizeHint().width();
        // Hidden only when the grid has no row labels: a dialog sized again
        // while it is hidden (shown a second time) counts them as the first
        // show did, which sized it on screen.
        if (!verticalHeader()->isHidden()) w += verticalHeader()->sizeHint().width();
        // Hidden columns take no room, so the wish depends on the column states as well as on the
        // widths.
        for (int c = 0; c < model()->columnCount(); ++c)
            if (!isColumnHidden(c)) w += columnWidth(c);
        const int h = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                      visible * verticalHeader()->defaultSectionSize();
        return QSize(w, h);
    }
    // A layout short of space may take up to half the height, since rows can scroll, but none of
    // the width. A wish of 300 by 200 gives a minimum of 300 by 100.
    QSize minimumSizeHint() const override { return QSize(sizeHint().width(), sizeHint().height() / 2); }

private:
    GridData& g_;
};

// Needs the model set and its columns in place, because the header has sections to size only then.
// It is called again after a new column layout, for both widths and hiding.
void apply_column_widths(GridData& g) {
    for (std::size_t c = 0; c < g.columns.size(); ++c) {
        const int w = g.columns[c].def.width;
        // A width of zero or less means none was given and falls back to 50 dialog units.
        g.view->setColumnWidth(static_cast<int>(c), dialog_units_x(w > 0 ? w : 50));
        g.view->setColumnHidden(static_cast<int>(c), g.columns[c].state == FIELD_HIDDEN);
    }
}

// Every column starts from its definition, so laying out columns anew discards states set earlier.
GridColumnState column_state(const GridColumn& def) {
    GridColumnState s;
    s.def = def;
    s.state = def.read_only ? FIELD_READ_ONLY : FIELD_ENABLED;
    return s;
}

// The grid field `grid` of the current dialog.
GridData* grid_of(int grid, std::string_view routine) {
    Field* f = current_field(grid, routine);
    if (!f) return nullptr;
    // A field of another kind is refused here, with the error recorded under the public routine's
    // name that the caller passed in.
    if (f->kind != ControlKind::Grid || !f->grid) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return nullptr;
    }
    return f->grid.get();
}

// The column (1-based) of a grid call, or nullptr with the error recorded.
GridColumnState* column_of(GridData& g, int column, std::string_view routine) {
    if (column < 1 || column > static_cast<int>(g.columns.size())) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return nullptr;
    }
    // Points into the columns vector, so it holds only until the columns are laid out again.
    return &g.columns[column - 1];
}

bool kind_is(const GridColumnState& col, bool (*test)(ColumnKind), std::string_view routine) {
    if (test(col.def.kind)) return true;
    record_error(KIT_ERR_BAD_ARGUMENT, routine);
    return false;
}

bool is_dropdown(ColumnKind k) { return k == ColumnKind::DropDown; }
bool is_check(ColumnKind k) { return k == ColumnKind::CheckBox; }
// Integer, Real and String columns all pass, so WGridPutInteger works on a String column; only
// drop-down and check-box columns are refused.
bool is_text(ColumnKind k) { return text_kind(k); }

void set_rows(GridData& g, int n) {
    g.model->set_rows(n);
    // The size hint depends on the number of rows, so the layout has to ask for it again.
    g.view->updateGeometry();
}

// Grows the rows in use to cover row n (puts beyond them).
void cover_rows(GridData& g, int n) {
    // Grows only: a put of fewer rows than are in use leaves the rest in place. WGridRows is the
    // way to shrink.
    if (n > static_cast<int>(g.rows.size())) set_rows(g, n);
}

// A cell of a get: rows beyond those in use record the error and give nullptr.
const Cell* get_cell(GridData& g, int column, int row, std::string_view routine) {
    if (row < 1 || row > static_cast<int>(g.rows.size())) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return nullptr;
    }
    // Checks the row alone; the column must already have passed column_of.
    return &g.rows[row - 1][column - 1];
}

// Runs `put` on rows 1..n of a column, growing the grid to n rows.
template <typename Put>
void put_column(GridData& g, int column, int n, Put put) {
    if (n <= 0) return;
    // Lives to the end of the function, so growing and filling both count as the program's doing
    // and not as a move of the user.
    ProgramChange change;
    cover_rows(g, n);
    // Writes the cells directly, because setData would clear has_bytes. The 0-based r is also the
    // index into the caller's array.
    for (int r = 0; r < n; ++r) put(g.rows[r][column - 1], r);
    g.model->rows_changed(0, n - 1, column - 1, column - 1);
}

// Calls get for all n rows, with nullptr past the rows in use, so the caller's array is filled
// completely even when it is longer than the grid.
template <typename Get>
void get_column(GridData& g, int column, int n, std::string_view routine, Get get) {
    for (int r = 0; r < n; ++r) {
        const Cell* c = r < static_cast<int>(g.rows.size()) ? &g.rows[r][column - 1] : nullptr;
        // Records the error once, at the first missing row. With 3 rows and n of 5, r values 3 and
        // 4 both get nullptr but only r of 3 records.
        if (!c && r == static_cast<int>(g.rows.size())) record_error(KIT_ERR_BAD_ARGUMENT, routine);
        get(c, r);
    }
}

// A single cell of a put, growing the grid to the row.
Cell* put_cell(GridData& g, int column, int row, std::string_view routine) {
    if (row < 1) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return nullptr;
    }
    // Growing comes before taking the address, since resizing the vector may move the rows.
    cover_rows(g, row);
    return &g.rows[row - 1][column - 1];
}

void cell_changed(GridData& g, int column, int row) { g.model->rows_changed(row - 1, row - 1, column - 1, column - 1); }

int integer_of(const Cell* c) {
    int v = 0;
    // A missing cell and text that does not read as an integer both give the empty value, so
    // callers need no separate test for nullptr.
    return c && read_integer_text(cell_bytes(*c), v) ? v : empty_integer();
}

float real_of(const Cell* c) {
    float v = 0.0f;
    return c && read_real_text(cell_bytes(*c), v) ? v : empty_real();
}

}  // namespace

// ---------------------------------------------------------------- building and the dialog's views

QWidget* build_grid(Dialog& d, Field& f) {
    const Control& c = *f.control;
    auto g = std::unique_ptr<GridData, GridDataDeleter>(new GridData);
    g->instance = d.instance;
    g->id = c.id;
    // A reference picks a shared set of columns from the resource, otherwise the control's own
    // list is used. A reference that is not found leaves the grid without columns.
    if (c.columns_ref != 0) {
        auto it = resources().column_sets.find(c.columns_ref);
        if (it != resources().column_sets.end()) g->defined = it->second.columns;
    } else {
        g->defined = c.columns;
    }
    // At first all defined columns are laid out in their order, until WGridColumns chooses others.
    for (const GridColumn& def : g->defined) g->columns.push_back(column_state(def));
    // The resource gives the starting number of rows; puts and WGridRows may change it later.
    g->rows.assign(c.rows, std::vector<Cell>(g->columns.size()));
    g->row_label_width = c.row_label_width;
    if (c.read_only) g->state = FIELD_READ_ONLY;
    auto* view = new GridView(*g);
    g->view = view;
    // Model and delegate are children of the view and are deleted with it, so only the view is
    // handed to the caller.
    g->model = new GridModel(*g, view);
    // Must precede the column widths and the connect below: setting a model creates the header's
    // sections and a new selection model.
    view->setModel(g->model);
    view->setItemDelegate(new GridDelegate(*g, view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // One fixed height for all rows, the font's height plus 6 pixels, lets sizeHint multiply
    // instead of adding up rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Zero hides the labels, a positive width is taken in dialog units, and a negative one leaves
    // the width to Qt.
    if (c.row_label_width == 0) view->verticalHeader()->hide();
    else if (c.row_label_width > 0) view->verticalHeader()->setFixedWidth(dialog_units_x(c.row_label_width));
    view->horizontalHeader()->setStretchLastSection(false);
    apply_column_widths(*g);
    const int instance = d.instance, id = c.id;
    // Reports moves of the current cell in 1-based numbers. Moves made by the program and the loss
    // of a current cell are not reported. The lambda keeps numbers instead of pointers and looks
    // the dialog up when it runs, so it does nothing if the dialog is no longer found.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [instance, id](const QModelIndex& now, const QModelIndex&) {
                         if (program_changing() || !now.isValid()) return;
                         if (Dialog* dd = find_dialog(instance))
                             grid_cell_entered(*dd, id, now.column() + 1, now.row() + 1);
                     });
    // Moving the pointer leaves the GridData where it is, so the references held by view, model
    // and delegate stay good.
    f.grid = std::move(g);
    return view;
}

// Searches column by column, each from the top, and stops at the first fault, giving its 1-based
// column and row with the message. When it returns false, column and row are left untouched.
bool grid_range_fault(Field& field, std::string& message, int& column, int& row) {
    GridData& g = *field.grid;
    // Cells the user cannot change are not held against the user; the column test below follows
    // the same rule.
    if (g.state != FIELD_ENABLED) return false;
    for (std::size_t c = 0; c < g.columns.size(); ++c) {
        const GridColumnState& col = g.columns[c];
        if (col.state != FIELD_ENABLED || !text_kind(col.def.kind) || col.def.kind == ColumnKind::String)
            continue;
        // A column without a range checks only the cells the user typed in
        // (what the program put stays its own): they must hold a number.
        const bool ranged = has_range(col.def.range);
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            const Cell& cell = g.rows[r][c];
            if (!ranged && cell.has_bytes) continue;
            const std::string text = cell_bytes(cell);
            // Empty or blank cells pass even in a column with a range, so a range does not make a
            // cell mandatory.
            if (text.find_first_not_of(' ') == std::string::npos) continue;
            message = ranged ? range_fault(text, integer_kind(col.def.kind), col.def.range)
                             : number_fault(text, integer_kind(col.def.kind));
            if (!message.empty()) {
                column = static_cast<int>(c) + 1;
                row = static_cast<int>(r) + 1;
                return true;
            }
        }
    }
    return false;
}

// Gives the view the focus in any case, but moves the current cell only if both numbers are in
// range; 0 and 0 thus mean focus alone. As a program change the move sends no cell message.
void focus_grid_cell(Field& field, int column, int row) {
    GridData& g = *field.grid;
    ProgramChange change;
    if (column >= 1 && row >= 1 && column <= static_cast<int>(g.columns.size()) &&
        row <= static_cast<int>(g.rows.size()))
        g.view->setCurrentIndex(g.model->index(row - 1, column - 1));
    g.view->setFocus(Qt::OtherFocusReason);
}

int grid_current_column(Field& field) {
    const QModelIndex i = field.grid->view->currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

int grid_current_row(Field& field) {
    const QModelIndex i = field.grid->view->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void set_grid_field_state(Field& field, int state) {
    GridData& g = *field.grid;
    g.state = state;
    // flags reads the state directly and the model signals nothing here, so the repaint makes the
    // new look appear.
    g.view->viewport()->update();
}

int grid_row_count(Field& field) { return static_cast<int>(field.grid->rows.size()); }
int grid_column_count(Field& field) { return static_cast<int>(field.grid->columns.size()); }

// Out-of-range numbers give an empty string and record no error, unlike the public gets.
std::string grid_cell_text(Field& field, int column, int row) {
    GridData& g = *field.grid;
    if (column < 1 || row < 1 || column > static_cast<int>(g.columns.size()) ||
        row > static_cast<int>(g.rows.size()))
        return {};
    return cell_key(g.columns[column - 1], g.rows[row - 1][column - 1]);
}

// Pixels left beside the cell's text, negative when the text is cut. A visible width of 100 with a
// margin of 3 and a text of 110 gives 100 - 6 - 110 = -16.
int grid_cell_room(Field& field, int column, int row) {
    GridData& g = *field.grid;
    if (column < 1 || row < 1 || column > static_cast<int>(g.columns.size()) ||
        row > static_cast<int>(g.rows.size()))
        return 0;
    const QModelIndex index = g.model->index(row - 1, column - 1);
    // Asks for the display form, so a drop-down cell is measured by its entry's text and a check
    // box by an empty one.
    const QString text = g.model->data(index, Qt::DisplayRole).toString();
    // The item delegate keeps this margin on either side of a cell's text.
    const int margin = g.view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g.view) + 1;
    // The part of the cell the view shows: a view narrower than its columns
    // cuts the cell at its edge.
    if (QWidget* w = g.view->window(); w && w->layout()) w->layout()->activate();
    // Taken after the layout has been activated, so that the view has its proper size. Of a column
    // 100 pixels wide with 60 inside the viewport only the 60 count.
    const QRect shown = g.view->visualRect(index) & g.view->viewport()->rect();
    return shown.width() - 2 * margin - g.view->fontMetrics().horizontalAdvance(text);
}

std::vector<std::string> grid_headings(Field& field) {
    std::vector<std::string> out;
    for (const GridColumnState& c : field.grid->columns) out.push_back(c.def.heading);
    return out;
}

// Acts out a user's click, so it makes no ProgramChange and the move reaches the handler connected
// in build_grid. A cell out of range or disabled gives false before anything has changed.
bool grid_click_cell(Field& field, int column, int row) {
    GridData& g = *field.grid;
    if (column < 1 || row < 1 || column > static_cast<int>(g.columns.size()) ||
        row > static_cast<int>(g.rows.size()))
        return false;
    const QModelIndex index = g.model->index(row - 1, column - 1);
    if (!(g.model->flags(index) & Qt::ItemIsEnabled)) return false;
    g.view->setFocus(Qt::MouseFocusReason);
    // Entering the field is reported before the current cell moves, so the field's entry precedes
    // the cell's. If the cell was current already, Qt signals no change and only the field's entry
    // is reported.
    if (Dialog* d = find_dialog(g.instance)) field_entered(*d, g.id);
    g.view->setCurrentIndex(index);
    return true;
}

// Clicks the cell, then stores the text through setData just as an editor would, so the cell
// counts as typed. The text is a number for check boxes, where above 0 is checked, a 1-based entry
// for drop-downs, and the content itself for the rest. A read-only cell returns false but has
// become current by then.
bool grid_edit_cell(Field& field, int column, int row, std::string_view text) {
    if (!grid_click_cell(field, column, row)) return false;
    GridData& g = *field.grid;
    const QModelIndex index = g.model->index(row - 1, column - 1);
    const Qt::ItemFlags flags = g.model->flags(index);
    const ColumnKind kind = g.columns[column - 1].def.kind;
    if (kind == ColumnKind::CheckBox) {
        if (!(flags & Qt::ItemIsUserCheckable)) return false;
        int state = 0;
        read_integer_text(text, state);
        return g.model->setData(index, state > 0 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    if (!(flags & Qt::ItemIsEditable)) return false;
    if (kind == ColumnKind::DropDown) {
        int selected = 0;
        read_integer_text(text, selected);
        return g.model->setData(index, selected, Qt::EditRole);
    }
    return g.model->setData(index, to_qstring(text), Qt::EditRole);
}

}  // namespace tv::kit

// ---------------------------------------------------------------- public routines

using namespace tv::kit;

// Sets the exact number of rows, and 0 empties the grid. Rows cut off lose their cells; growing
// again brings blank ones.
void WGridRows(int grid, int n) {
    GridData* g = grid_of(grid, "WGridRows");
    if (!g) return;
    if (n < 0) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridRows");
        return;
    }
    ProgramChange change;
    set_rows(*g, n);
}

// Lays out n columns, each given by its 1-based number in the defined list. A number may repeat:
// 2, 2, 1 shows the second definition twice and then the first.
void WGridColumns(int grid, int n, const int* kinds) {
    GridData* g = grid_of(grid, "WGridColumns");
    if (!g) return;
    if (n < 0 || (n > 0 && !kinds)) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridColumns");
        return;
    }
    // All numbers are checked before anything changes, so one bad number leaves the old layout
    // whole.
    for (int i = 0; i < n; ++i)
        if (kinds[i] < 1 || kinds[i] > static_cast<int>(g->defined.size())) {
            record_error(KIT_ERR_BAD_ARGUMENT, "WGridColumns");
            return;
        }
    ProgramChange change;
    // Columns and row lengths change inside one reset, because between the two steps the rows do
    // not match the columns.
    g->model->reset([&] {
        g->columns.clear();
        for (int i = 0; i < n; ++i) g->columns.push_back(column_state(g->defined[kinds[i] - 1]));
        // Cells stay by position, not by definition: going from 3 columns to 2 drops the third
        // cell of every row, and going to 4 adds a blank one.
        for (auto& row : g->rows) row.resize(n);
    });
    // The new columns bring their own widths and start unhidden, so the header has to be set
    // again.
    apply_column_widths(*g);
}

void WGridPutInteger(int grid, int column, const int* values, int n) {
    GridData* g = grid_of(grid, "WGridPutInteger");
    GridColumnState* col = g ? column_of(*g, column, "WGridPutInteger") : nullptr;
    if (!col || !kind_is(*col, is_text, "WGridPutInteger")) return;
    put_column(*g, column, n, [&](Cell& c, int r) { put_cell_text(c, std::to_string(values[r])); });
}

void WGridGetInteger(int grid, int column, int* values, int n) {
    GridData* g = grid_of(grid, "WGridGetInteger");
    GridColumnState* col = g ? column_of(*g, column, "WGridGetInteger") : nullptr;
    if (!col || !kind_is(*col, is_text, "WGridGetInteger")) {
        // On a refused call the whole array is still filled, so the caller does not read old
        // contents as cell values.
        for (int r = 0; r < n; ++r) values[r] = empty_integer();
        return;
    }
    get_column(*g, column, n, "WGridGetInteger", [&](const Cell* c, int r) { values[r] = integer_of(c); });
}

void WGridPutReal(int grid, int column, const float* values, int n, std::string_view pattern) {
    GridData* g = grid_of(grid, "WGridPutReal");
    GridColumnState* col = g ? column_of(*g, column, "WGridPutReal") : nullptr;
    if (!col || !kind_is(*col, is_text, "WGridPutReal")) return;
    const std::string_view p = trim_trailing_blanks(pattern);
    // A blank pattern falls back to the column's own. The format is built once and used for all n
    // values.
    const RealFormat format(p.empty() ? std::string_view(col->def.pattern) : p);
    put_column(*g, column, n, [&](Cell& c, int r) { put_cell_text(c, format(values[r])); });
}

void WGridGetReal(int grid, int column, float* values, int n) {
    GridData* g = grid_of(grid, "WGridGetReal");
    GridColumnState* col = g ? column_of(*g, column, "WGridGetReal") : nullptr;
    if (!col || !kind_is(*col, is_text, "WGridGetReal")) {
        for (int r = 0; r < n; ++r) values[r] = empty_real();
        return;
    }
    get_column(*g, column, n, "WGridGetReal", [&](const Cell* c, int r) { values[r] = real_of(c); });
}

void WGridPutString(int grid, int column, const std::string* strings, int n) {
    GridData* g = grid_of(grid, "WGridPutString");
    GridColumnState* col = g ? column_of(*g, column, "WGridPutString") : nullptr;
    if (!col || !kind_is(*col, is_text, "WGridPutString")) return;
    put_column(*g, column, n,
               [&](Cell& c, int r) { put_cell_text(c, trim_trailing_blanks(strings[r])); });
}

// Makes no test of the kind: drop-down cells give their entry's text and check boxes give 1 or 0,
// by way of cell_key.
void WGridGetString(int grid, int column, std::string* strings, int n) {
    GridData* g = grid_of(grid, "WGridGetString");
    GridColumnState* col = g ? column_of(*g, column, "WGridGetString") : nullptr;
    if (!col) {
        for (int r = 0; r < n; ++r) strings[r].clear();
        return;
    }
    get_column(*g, column, n, "WGridGetString",
               [&](const Cell* c, int r) { strings[r] = c ? cell_key(*col, *c) : std::string(); });
}

void WGridPutMenu(int grid, int column, const std::string* entries, int n_entries, const int* selected,
                  int n) {
    GridData* g = grid_of(grid, "WGridPutMenu");
    GridColumnState* col = g ? column_of(*g, column, "WGridPutMenu") : nullptr;
    if (!col || !kind_is(*col, is_dropdown, "WGridPutMenu")) return;
    if (n_entries < 0 || (n_entries > 0 && !entries)) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridPutMenu");
        return;
    }
    // The old list is dropped only after the arguments have passed. The entries belong to this
    // laid-out column, so a later WGridColumns brings back those of the definition.
    col->def.entries.clear();
    for (int i = 0; i < n_entries; ++i) col->def.entries.emplace_back(trim_trailing_blanks(entries[i]));
    put_column(*g, column, n, [&](Cell& c, int r) {
        // A number outside the new list is stored as 0, no choice: with 3 entries, 3 stays and 4
        // becomes 0.
        c.selected = selected[r] >= 1 && selected[r] <= n_entries ? selected[r] : 0;
    });
    // put_column announced only the first n rows, or none if n is 0, but rows further down also
    // show their text from the new list and must be redrawn.
    g->model->rows_changed(0, static_cast<int>(g->rows.size()) - 1, column - 1, column - 1);
}

void WGridGetMenu(int grid, int column, int* selected, int n) {
    GridData* g = grid_of(grid, "WGridGetMenu");
    GridColumnState* col = g ? column_of(*g, column, "WGridGetMenu") : nullptr;
    if (!col || !kind_is(*col, is_dropdown, "WGridGetMenu")) {
        for (int r = 0; r < n; ++r) selected[r] = 0;
        return;
    }
    get_column(*g, column, n, "WGridGetMenu", [&](const Cell* c, int r) { selected[r] = c ? c->selected : 0; });
}

void WGridPutCheckBox(int grid, int column, const int* states, int n) {
    GridData* g = grid_of(grid, "WGridPutCheckBox");
    GridColumnState* col = g ? column_of(*g, column, "WGridPutCheckBox") : nullptr;
    if (!col || !kind_is(*col, is_check, "WGridPutCheckBox")) return;
    // Any positive state is checked; zero and negative ones are unchecked.
    put_column(*g, column, n, [&](Cell& c, int r) { c.checked = states[r] > 0; });
}

void WGridGetCheckBox(int grid, int column, int* states, int n) {
    GridData* g = grid_of(grid, "WGridGetCheckBox");
    GridColumnState* col = g ? column_of(*g, column, "WGridGetCheckBox") : nullptr;
    if (!col || !kind_is(*col, is_check, "WGridGetCheckBox")) {
        for (int r = 0; r < n; ++r) states[r] = 0;
        return;
    }
    get_column(*g, column, n, "WGridGetCheckBox",
               [&](const Cell* c, int r) { states[r] = c && c->checked ? 1 : 0; });
}

namespace {
// The column and cell of a single-cell put of a kind, or nullptr.
Cell* cell_for_put(int grid, int column, int row, bool (*test)(ColumnKind), std::string_view routine,
                   GridData*& g, GridColumnState*& col) {
    g = grid_of(grid, routine);
    col = g ? column_of(*g, column, routine) : nullptr;
    // The column's kind is tested before put_cell, so a refused put does not grow the grid. The
    // caller may use g and col once a cell comes back.
    if (!col || !kind_is(*col, test, routine)) return nullptr;
    return put_cell(*g, column, row, routine);
}

const Cell* cell_for_get(int grid, int column, int row, bool (*test)(ColumnKind), std::string_view routine,
                         GridColumnState*& col) {
    GridData* g = grid_of(grid, routine);
    col = g ? column_of(*g, column, routine) : nullptr;
    if (!col || !kind_is(*col, test, routine)) return nullptr;
    return get_cell(*g, column, row, routine);
}
}  // namespace

void WGridPutCellInteger(int grid, int column, int row, int value) {
    GridData* g;
    GridColumnState* col;
    // Made before the cell is looked up, since the lookup itself may add rows.
    ProgramChange change;
    if (Cell* c = cell_for_put(grid, column, row, is_text, "WGridPutCellInteger", g, col)) {
        put_cell_text(*c, std::to_string(value));
        cell_changed(*g, column, row);
    }
}

void WGridGetCellInteger(int grid, int column, int row, int& value) {
    GridColumnState* col;
    // A failed lookup passes nullptr on to integer_of, which turns it into the empty value.
    value = integer_of(cell_for_get(grid, column, row, is_text, "WGridGetCellInteger", col));
}

void WGridPutCellReal(int grid, int column, int row, float value, std::string_view pattern) {
    GridData* g;
    GridColumnState* col;
    ProgramChange change;
    if (Cell* c = cell_for_put(grid, column, row, is_text, "WGridPutCellReal", g, col)) {
        const std::string_view p = trim_trailing_blanks(pattern);
        // The same fallback as in WGridPutReal: a blank pattern means the column's own.
        put_cell_text(*c, format_real(value, p.empty() ? std::string_view(col->def.pattern) : p));
        cell_changed(*g, column, row);
    }
}

void WGridGetCellReal(int grid, int column, int row, float& value) {
    GridColumnState* col;
    value = real_of(cell_for_get(grid, column, row, is_text, "WGridGetCellReal", col));
}

void WGridPutCellString(int grid, int column, int row, std::string_view text) {
    GridData* g;
    GridColumnState* col;
    ProgramChange change;
    if (Cell* c = cell_for_put(grid, column, row, is_text, "WGridPutCellString", g, col)) {
        put_cell_text(*c, trim_trailing_blanks(text));
        cell_changed(*g, column, row);
    }
}

void WGridGetCellString(int grid, int column, int row, std::string& text) {
    // Finds the cell without cell_for_get because cells of every kind may be read as text.
    GridData* g = grid_of(grid, "WGridGetCellString");
    GridColumnState* col = g ? column_of(*g, column, "WGridGetCellString") : nullptr;
    const Cell* c = col ? get_cell(*g, column, row, "WGridGetCellString") : nullptr;
    text = c ? cell_key(*col, *c) : std::string();
}

void WGridPutCellMenu(int grid, int column, int row, int selected) {
    GridData* g;
    GridColumnState* col;
    ProgramChange change;
    if (Cell* c = cell_for_put(grid, column, row, is_dropdown, "WGridPutCellMenu", g, col)) {
        // Checked against the column's current entries; a number outside them clears the choice.
        c->selected = selected >= 1 && selected <= static_cast<int>(col->def.entries.size()) ? selected : 0;
        cell_changed(*g, column, row);
    }
}

void WGridGetCellMenu(int grid, int column, int row, int& selected) {
    GridColumnState* col;
    const Cell* c = cell_for_get(grid, column, row, is_dropdown, "WGridGetCellMenu", col);
    selected = c ? c->selected : 0;
}

void WGridPutCellCheckBox(int grid, int column, int row, int state) {
    GridData* g;
    GridColumnState* col;
    ProgramChange change;
    if (Cell* c = cell_for_put(grid, column, row, is_check, "WGridPutCellCheckBox", g, col)) {
        c->checked = state > 0;
        cell_changed(*g, column, row);
    }
}

void WGridGetCellCheckBox(int grid, int column, int row, int& state) {
    GridColumnState* col;
    const Cell* c = cell_for_get(grid, column, row, is_check, "WGridGetCellCheckBox", col);
    state = c && c->checked ? 1 : 0;
}

void WGridClearCell(int grid, int column, int row) {
    GridData* g = grid_of(grid, "WGridClearCell");
    GridColumnState* col = g ? column_of(*g, column, "WGridClearCell") : nullptr;
    if (!col) return;
    // Unlike a put, clearing a row beyond those in use is an error and does not grow the grid.
    if (row < 1 || row > static_cast<int>(g->rows.size())) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridClearCell");
        return;
    }
    ProgramChange change;
    // Resets all members at once, so one assignment suits every kind: blank text, no choice,
    // unchecked.
    g->rows[row - 1][column - 1] = Cell{};
    cell_changed(*g, column, row);
}

int WInfoGridCell(int grid, int column, int row, int kind) {
    GridData* g = grid_of(grid, "WInfoGridCell");
    GridColumnState* col = g ? column_of(*g, column, "WInfoGridCell") : nullptr;
    if (!col) return 0;
    // Kind 1, whether the cell is filled, is the only query accepted.
    if (kind != 1) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WInfoGridCell");
        return 0;
    }
    const Cell* c = get_cell(*g, column, row, "WInfoGridCell");
    if (!c) return 0;
    switch (col->def.kind) {
        // A check box counts as filled in either state, since unchecked is an answer too.
        case ColumnKind::CheckBox: return 1;
        case ColumnKind::DropDown: return c->selected > 0 ? 1 : 0;
        default: return cell_bytes(*c).find_first_not_of(' ') == std::string::npos ? 0 : 1;
    }
}

// Item 1 asks for the current column and item 2 for the current row, both 1-based. A result of 0
// means no current cell or, with the error recorded, a bad call.
int WInfoGrid(int grid, int item) {
    Field* f = current_field(grid, "WInfoGrid");
    if (!f) return 0;
    if (f->kind != ControlKind::Grid || (item != 1 && item != 2)) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WInfoGrid");
        return 0;
    }
    return item == 1 ? grid_current_column(*f) : grid_current_row(*f);
}

void WGridState(int grid, int column, int state) {
    GridData* g = grid_of(grid, "WGridState");
    GridColumnState* col = g ? column_of(*g, column, "WGridState") : nullptr;
    if (!col) return;
    // Relies on the state constants being consecutive, with FIELD_DISABLED lowest and FIELD_HIDDEN
    // highest.
    if (state < FIELD_DISABLED || state > FIELD_HIDDEN) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridState");
        return;
    }
    col->state = state;
    // Also called for the other states, so that a column leaving the hidden state appears again.
    // The repaint below covers changes that only flags can see.
    g->view->setColumnHidden(column - 1, state == FIELD_HIDDEN);
    g->view->viewport()->update();
}

void WGridRangeInteger(int grid, int column, int low, int high) {
    GridData* g = grid_of(grid, "WGridRangeInteger");
    GridColumnState* col = g ? column_of(*g, column, "WGridRangeInteger") : nullptr;
    if (!col) return;
    // Only the integer kinds take this range; equal bounds are accepted and allow a single value.
    // Cells already filled are not tested here but when grid_range_fault runs.
    if (!integer_kind(col->def.kind) || low > high) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridRangeInteger");
        return;
    }
    col->def.range = ValueRange{true, true, static_cast<double>(low), static_cast<double>(high), true};
}

void WGridSetCell(int grid, int column, int row) {
    Field* f = current_field(grid, "WGridSetCell");
    if (!f) return;
    // The numbers are checked here because focus_grid_cell would quietly skip a bad cell and still
    // take the focus.
    if (f->kind != ControlKind::Grid || column < 1 || row < 1 ||
        column > grid_column_count(*f) || row > grid_row_count(*f)) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridSetCell");
        return;
    }
    focus_grid_cell(*f, column, row);
    // Keeps the dialog's own record in step with the focus just given to the view.
    if (Dialog* d = current_dialog()) d->focus_field = grid;
}

// Sorts whole rows by one column in ascending order, the only option accepted. The current cell is
// lost in the reset.
void WGridSort(int grid, int column, int option) {
    GridData* g = grid_of(grid, "WGridSort");
    GridColumnState* col = g ? column_of(*g, column, "WGridSort") : nullptr;
    if (!col) return;
    if (option != 1) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridSort");
        return;
    }
    ProgramChange change;
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(g->rows.size());
    // Each key carries its row's old position, and the rows stay put until the order is known.
    // Keys compare as text, byte by byte, so "10" comes before "9" and empty cells come first.
    for (std::size_t r = 0; r < g->rows.size(); ++r) keys.emplace_back(cell_key(*col, g->rows[r][column - 1]), r);
    // Stable and comparing only the text, so rows with equal keys keep their order. Sorting by one
    // column and then by another leaves the first order within equal values of the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    g->model->reset([&] {
        std::vector<std::vector<Cell>> sorted;
        sorted.reserve(g->rows.size());
        // Each old position occurs once among the keys, so no row is moved from twice. For the
        // keys b, a, c the rows are taken in the order 1, 0, 2.
        for (const auto& k : keys) sorted.push_back(std::move(g->rows[k.second]));
        g->rows = std::move(sorted);
    });
}

// Moves the grid's widget from its dialog into the area of the current window. Without a window or
// an area it leaves the grid where it is.
void WGridEdit(int grid) {
    Field* f = current_field(grid, "WGridEdit");
    if (!f) return;
    if (f->kind != ControlKind::Grid) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WGridEdit");
        return;
    }
    KitWindow* w = current_or_error("WGridEdit");
    if (!w || !w->area) return;
    QWidget* area = w->area;
    // A layout left by an earlier call is used again, so a further grid is added below the first.
    auto* layout = qobject_cast<QVBoxLayout*>(area->layout());
    if (!layout) {
        layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Adding the widget to the layout also makes the area its parent. Qt does not show a widget by
    // itself after such a move, hence the show below.
    layout->addWidget(f->widget);
    f->widget->show();
    f->hosted = true;
}
