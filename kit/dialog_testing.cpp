// The harness's view of dialogs, grids and message boxes, and the user's
// actions on them through the real widgets (kit/testing.h).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>

#include "kit/dialog_internal.h"
#include "kit/dialog_widgets.h"
#include "kit/gui_internal.h"

namespace tv::testing {
using namespace tv::kit;

namespace {

// Lets a test look at dialogs, grids and message boxes and act on them through their live Qt
// widgets. Callers name a dialog by instance and a field by number; field_of turns that pair into
// a live Field, and a failed lookup ends in an empty value, a fixed number or false. Queries copy
// widget state into plain values such as FieldView. Actions on a field refuse an unusable one, in
// many cases move the focus through enter, and then drive the widget so that its own signals run.
// Message box calls count buttons from 1 in the order the kit lists them.
const char* kind_word(ControlKind k) {
    switch (k) {
        case ControlKind::Text: return "text";
        case ControlKind::Group: return "group";
        case ControlKind::Edit: return "edit";
        case ControlKind::MultiLine: return "multiline";
        case ControlKind::Integer: return "integer";
        case ControlKind::IntegerSpin: return "intspin";
        case ControlKind::Real: return "real";
        case ControlKind::RealSpin: return "realspin";
        case ControlKind::CheckBox: return "check";
        case ControlKind::Radio: return "radio";
        case ControlKind::DropDown: return "dropdown";
        case ControlKind::TrackBar: return "trackbar";
        case ControlKind::Progress: return "progress";
        case ControlKind::Button: return "button";
        case ControlKind::Tab: return "tab";
        case ControlKind::Grid: return "grid";
    }
    return "";
}

// A field of the instance on any of its pages (or on page `only`, a page's
// resource number), with its page index.
Field* field_of(int instance, int field, Dialog** dialog = nullptr, int* page = nullptr, int only = 0) {
    Dialog* d = find_dialog(instance);
    if (!d) return nullptr;
    for (std::size_t i = 0; i < d->pages.size(); ++i) {
        if (only != 0 && d->pages[i]->id != only) continue;
        Field* f = d->field(static_cast<int>(i), field);
        // A page whose field has no widget is passed over and the search goes on, so callers may
        // use f->widget without a null check. The out parameters are written only on success, and
        // the first matching page wins.
        if (!f || !f->widget) continue;
        if (dialog) *dialog = d;
        if (page) *page = static_cast<int>(i);
        return f;
    }
    return nullptr;
}

// Whether the field can take the user's input: enabled and shown.
bool usable(const Field& f) { return f.widget && f.widget->isEnabled() && f.state != FIELD_HIDDEN; }

// Climbs the parent chain so that a child widget holding the focus counts as its field. A null w,
// as when nothing has the focus, gives false.
bool within(QWidget* w, const Field& f) {
    for (; w; w = w->parentWidget())
        if (w == f.widget) return true;
    return false;
}

// The input focus of the program is in the field.
bool has_focus(const Field& f) { return within(QApplication::focusWidget(), f); }
// The field is where its window's focus is (and returns to when the window is active again).
bool window_focus(const Field& f) { return f.widget && within(f.widget->window()->focusWidget(), f); }

// Moves the focus into the field as Tab or a click does; the kit reports
// the move (through the window system when the dialog is active, else
// directly, as the window system would once it were).
void enter(Dialog& d, Field& f, Qt::FocusReason reason) {
    f.widget->setFocus(reason);
    // Delivers pending focus events before the check below. Real mouse and keyboard input is held
    // back meanwhile so it cannot move the focus again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Both must agree: Qt's focus is in the field and the dialog has recorded this field as
    // entered. If so, the move was already reported and a direct call would report it twice.
    if (!has_focus(f) || d.focus_field != f.id) field_entered(d, f.id);
}

// sendEvent delivers at once, so the handlers for press and release have run when this returns,
// and the events can live on the stack. The key goes to the given widget wherever the focus is.
void send_key(QWidget* to, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

}  // namespace

bool dialog_loaded(int instance) { return find_dialog(instance) != nullptr; }

bool dialog_visible(int instance) {
    Dialog* d = find_dialog(instance);
    return d && d->window->isVisible();
}

std::pair<int, int> dialog_size(int instance) {
    Dialog* d = find_dialog(instance);
    if (!d || !d->window) return {0, 0};
    return {d->window->width(), d->window->height()};
}

bool dialog_blocks_input(int instance) {
    Dialog* d = find_dialog(instance);
    // Only application modality counts; a hidden dialog or one modal to a single window gives
    // false.
    return d && d->window->isVisible() && d->window->windowModality() == Qt::ApplicationModal;
}

int current_dialog() {
    // The qualification is needed: the bare name would find this function, which hides the kit's.
    Dialog* d = tv::kit::current_dialog();
    return d ? d->instance : 0;
}

int current_dialog_page() {
    DialogPage* p = tv::kit::current_dialog() ? current_page("current_dialog_page") : nullptr;
    return p ? p->id : 0;
}

std::string dialog_title(int instance) {
    Dialog* d = find_dialog(instance);
    return d ? from_qstring(d->window->windowTitle()) : std::string();
}

int dialog_owner(int instance) {
    Dialog* d = find_dialog(instance);
    // An instance that is not loaded gives -1 here, not 0 as in the other number queries.
    return d ? d->owner : -1;
}

namespace {

// The pixels of a widget's width that its parents up to the window hide (a
// group's frame, the dialog's edge).
int hidden_width(const QWidget* w, const QWidget* window) {
    QRect shown = w->rect();
    for (const QWidget* p = w; p != window && p->parentWidget(); p = p->parentWidget()) {
        // Each step moves the rectangle into the parent's coordinates and then clips it there. A
        // widget 100 wide at x 150 in a parent 200 wide becomes 150 to 250, is clipped to 150 to
        // 200, and so has 50 pixels hidden.
        shown.translate(p->pos());
        shown &= p->parentWidget()->rect();
    }
    return w->width() - shown.width();
}

// The pixels a drop-down list's text box has beyond its widest entry: the
// style draws the entry one pixel inside that box on either side.
int drop_down_room(const QComboBox* b) {
    const QStyleOptionComboBox opt = drop_down_style(b);
    const QRect box = b->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, b);
    int widest = 0;
    for (int i = 0; i < b->count(); ++i) widest = std::max(widest, b->fontMetrics().horizontalAdvance(b->itemText(i)));
    // A box of 90 with a widest entry of 80 leaves 90 - 2 - 80 = 8. A negative result means the
    // widest entry does not fit; an empty list counts as width 0.
    return box.width() - 2 - widest;
}

}  // namespace

// Page 0 takes the first page that has the field. When none is found the view comes back as
// constructed, without present set.
FieldView dialog_field(int instance, int field, int page) {
    FieldView v;
    Field* f = field_of(instance, field, nullptr, nullptr, page);
    if (!f) return v;
    QWidget* w = f->widget;
    v.present = true;
    v.kind = kind_word(f->kind);
    if (Dialog* d = find_dialog(instance); w && d->window) {
        // Applies any pending layout first; otherwise the position and size read below could be
        // those from before the last change.
        if (d->window->layout()) d->window->layout()->activate();
        const QPoint corner = w->mapTo(d->window, QPoint(0, 0));
        v.x = corner.x();
        v.y = corner.y();
        v.width = w->width();
        v.height = w->height();
        v.cut = hidden_width(w, d->window);
    }
    v.state = f->state;
    // Asks for the window's focus, not the program's, so the answer holds while another window is
    // active.
    v.focused = window_focus(*f);
    if (f->label) v.label = from_qstring(f->label->text());
    // The static casts below rely on each kind always having the widget class named here. A new
    // kind needs a case both here and in kind_word.
    switch (f->kind) {
        case ControlKind::Text: v.text = from_qstring(static_cast<QLabel*>(w)->text()); break;
        case ControlKind::Group: v.text = from_qstring(static_cast<QGroupBox*>(w)->title()); break;
        case ControlKind::Edit:
        case ControlKind::Integer:
        case ControlKind::Real: v.text = from_qstring(static_cast<QLineEdit*>(w)->text()); break;
        case ControlKind::MultiLine: v.text = from_qstring(static_cast<QPlainTextEdit*>(w)->toPlainText()); break;
        case ControlKind::IntegerSpin:
        case ControlKind::RealSpin: v.text = from_qstring(static_cast<NumberSpin*>(w)->text()); break;
        case ControlKind::CheckBox:
        case ControlKind::Radio: {
            auto* b = static_cast<QAbstractButton*>(w);
            v.text = from_qstring(b->text());
            v.value = b->isChecked() ? 1 : 0;
            break;
        }
        case ControlKind::Button: {
            auto* b = static_cast<QPushButton*>(w);
            v.text = from_qstring(b->text());
            v.is_default = b->isDefault();
            break;
        }
        case ControlKind::DropDown: {
            auto* b = static_cast<QComboBox*>(w);
            v.text = from_qstring(b->currentText());
            // Entries count from 1, so Qt's index 2 reads as 3 and its -1 for no selection reads
            // as 0.
            v.value = b->currentIndex() + 1;
            for (int i = 0; i < b->count(); ++i) v.entries.push_back(from_qstring(b->itemText(i)));
            v.room = drop_down_room(b);
            break;
        }
        case ControlKind::TrackBar: {
            auto* s = static_cast<QSlider*>(w);
            v.value = s->value();
            v.low = s->minimum();
            v.high = s->maximum();
            break;
        }
        case ControlKind::Progress: {
            auto* b = static_cast<QProgressBar*>(w);
            v.text = from_qstring(b->text());
            v.value = b->value();
            v.low = b->minimum();
            v.high = b->maximum();
            break;
        }
        case ControlKind::Tab: {
            Dialog* d = find_dialog(instance);
            QWidget* shown = static_cast<QTabWidget*>(w)->currentWidget();
            // Turns the page widget in front back into its resource number. The tab_field test
            // keeps to pages of this tab field; with no match the value stays as constructed.
            for (auto& p : d->pages)
                if (p->tab_field == field && p->root == shown) v.value = p->id;
            break;
        }
        // Cells and headings are read through the grid calls further down.
        case ControlKind::Grid: break;
    }
    return v;
}

// Fields come page by page, each in its page's order; a number used on two pages appears twice.
std::vector<int> dialog_fields(int instance) {
    std::vector<int> ids;
    if (Dialog* d = find_dialog(instance))
        for (auto& p : d->pages) ids.insert(ids.end(), p->order.begin(), p->order.end());
    return ids;
}

namespace {
// Null unless the field is of the grid kind and has its grid data, so the calls below can hand it
// straight to the kit.
Field* grid_field(int instance, int grid) {
    Field* f = field_of(instance, grid);
    return f && f->kind == ControlKind::Grid && f->grid ? f : nullptr;
}
}  // namespace

int grid_rows(int instance, int grid) {
    Field* f = grid_field(instance, grid);
    return f ? grid_row_count(*f) : 0;
}

int grid_columns(int instance, int grid) {
    Field* f = grid_field(instance, grid);
    return f ? grid_column_count(*f) : 0;
}

std::vector<std::string> grid_headings(int instance, int grid) {
    Field* f = grid_field(instance, grid);
    return f ? tv::kit::grid_headings(*f) : std::vector<std::string>{};
}

std::string grid_cell(int instance, int grid, int column, int row) {
    Field* f = grid_field(instance, grid);
    return f ? grid_cell_text(*f, column, row) : std::string();
}

int grid_cell_room(int instance, int grid, int column, int row) {
    Field* f = grid_field(instance, grid);
    return f ? tv::kit::grid_cell_room(*f, column, row) : 0;
}

bool focus_field(int instance, int field) {
    Dialog* d = nullptr;
    Field* f = field_of(instance, field, &d);
    if (!f || !usable(*f)) return false;
    enter(*d, *f, Qt::TabFocusReason);
    return true;
}

bool type_text(int instance, int field, std::string_view text) {
    Dialog* d = nullptr;
    Field* f = field_of(instance, field, &d);
    if (!f || !usable(*f)) return false;
    // The focus moves before the read-only tests, so a refusal below still leaves it in the field.
    enter(*d, *f, Qt::MouseFocusReason);
    const QString t = to_qstring(text);
    if (auto* e = qobject_cast<QLineEdit*>(f->widget.data())) {
        if (e->isReadOnly()) return false;
        // Replaces the whole content; nothing is inserted at the cursor.
        e->setText(t);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(f->widget.data())) {
        if (m->isReadOnly()) return false;
        m->setPlainText(t);
    } else if (auto* s = dynamic_cast<NumberSpin*>(f->widget.data())) {
        if (s->isReadOnly()) return false;
        s->set_text(t);
    } else {
        return false;
    }
    return true;
}

bool press_enter(int instance, int field) {
    Dialog* d = nullptr;
    Field* f = field_of(instance, field, &d);
    if (!f || !usable(*f)) return false;
    enter(*d, *f, Qt::TabFocusReason);
    // If the widget ignores the key, Qt passes it on to the parent widgets, so the dialog can
    // still act on it.
    send_key(f->widget, Qt::Key_Return, "\r");
    return true;
}

bool click_button(int instance, int id) {
    Dialog* d = nullptr;
    Field* f = field_of(instance, id, &d);
    if (!f || !usable(*f)) return false;
    auto* b = qobject_cast<QAbstractButton*>(f->widget.data());
    if (!b) return false;
    // Check boxes and radio buttons are entered like other fields. A push button only takes Qt's
    // focus, with no direct report from here.
    if (f->kind != ControlKind::Button) enter(*d, *f, Qt::MouseFocusReason);
    else b->setFocus(Qt::MouseFocusReason);
    // The connected handlers run inside this call, so it returns only when they are done.
    b->click();
    return true;
}

bool choose_entry(int instance, int field, int entry) {
    Dialog* d = nullptr;
    Field* f = field_of(instance, field, &d);
    if (!f || !usable(*f) || f->kind != ControlKind::DropDown) return false;
    auto* b = static_cast<QComboBox*>(f->widget.data());
    // Checked before the focus moves: with 3 entries, 1 to 3 pass and become indexes 0 to 2, while
    // 0 and 4 are refused and change nothing.
    if (entry < 1 || entry > b->count()) return false;
    enter(*d, *f, Qt::MouseFocusReason);
    b->setCurrentIndex(entry - 1);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, even of
    // the entry already selected. It is emitted by hand to complete the action.
    emit b->activated(entry - 1);
    return true;
}

bool move_track_bar(int instance, int field, int position) {
    Dialog* d = nullptr;
    Field* f = field_of(instance, field, &d);
    if (!f || !usable(*f) || f->kind != ControlKind::TrackBar) return false;
    enter(*d, *f, Qt::MouseFocusReason);
    // QSlider limits the value to its range: 15 on a bar from 0 to 10 ends at 10, and the result
    // is still true.
    static_cast<QSlider*>(f->widget.data())->setValue(position);
    return true;
}

bool step_spin(int instance, int field, int steps) {
    Dialog* d = nullptr;
    Field* f = field_of(instance, field, &d);
    if (!f || !usable(*f)) return false;
    auto* s = dynamic_cast<NumberSpin*>(f->widget.data());
    // Tested before entering, so a read-only spin field leaves the focus where it was.
    if (!s || s->isReadOnly()) return false;
    enter(*d, *f, Qt::MouseFocusReason);
    s->stepBy(steps);
    return true;
}

bool choose_tab(int instance, int tab, int page) {
    Dialog* d = nullptr;
    Field* f = field_of(instance, tab, &d);
    if (!f || !usable(*f) || f->kind != ControlKind::Tab) return false;
    for (auto& p : d->pages)
        if (p->tab_field == tab && p->id == page && p->root) {
            static_cast<QTabWidget*>(f->widget.data())->setCurrentWidget(p->root);
            return true;
        }
    return false;
}

// The click is left to grid_click_cell, whose own result is returned; enter is not called here.
bool click_grid_cell(int instance, int grid, int column, int row) {
    Field* f = grid_field(instance, grid);
    return f && usable(*f) && grid_click_cell(*f, column, row);
}

bool type_grid_cell(int instance, int grid, int column, int row, std::string_view text) {
    Field* f = grid_field(instance, grid);
    return f && usable(*f) && grid_edit_cell(*f, column, row, text);
}

bool press_dialog_close_box(int instance) {
    Dialog* d = find_dialog(instance);
    if (!d || !d->window->isVisible()) return false;
    QCloseEvent event;
    // Only the event is delivered. Unlike QWidget::close, this does not hide the window itself, so
    // what happens is up to its handler, and true does not mean the dialog has closed.
    QCoreApplication::sendEvent(d->window, &event);
    return true;
}

bool press_escape(int instance) {
    Dialog* d = find_dialog(instance);
    if (!d || !d->window->isVisible()) return false;
    // Sent to the window itself, so the focused field does not see the key first.
    send_key(d->window, Qt::Key_Escape);
    return true;
}

// Works through a kit message instead of the widget, so neither the instance nor the button is
// checked here.
void post_push_button(int instance, int button) { post_message(MSG_PUSH_BUTTON, instance, button); }

void post_field_change(int instance, int left, int entered, int column, int row) {
    post_message(MSG_FIELD_CHANGED, instance, left, 0, 0, -1, entered, column, row);
}

bool grab_dialog_png(int instance, const std::string& path) {
    Dialog* d = find_dialog(instance);
    if (!d) return false;
    // Lets pending layout and paint work finish so the picture shows the current state. grab
    // renders the widget itself, so other windows cannot cover it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return d->window->grab().save(QString::fromStdString(path), "PNG");
}

std::vector<std::string> message_box_buttons() {
    std::vector<std::string> out;
    // The text is as set on the button, including any & that marks a shortcut. The first element
    // is position 1 for press_message_box_button.
    for (QAbstractButton* b : shown_message_box_buttons()) out.push_back(from_qstring(b->text()));
    return out;
}

int message_box_default() {
    const auto buttons = shown_message_box_buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* p = qobject_cast<QPushButton*>(buttons[i]); p && p->isDefault()) return static_cast<int>(i) + 1;
    // No box, or no push button marked as default, gives 0, which is never a valid position.
    return 0;
}

int message_box_width() {
    QWidget* box = shown_message_box();
    if (!box) return 0;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return box->width();
}

// Without the qualification this would call itself without end.
int message_box_title_width(std::string_view title) { return tv::kit::message_box_title_width(title); }

bool press_message_box_button(int position) {
    const auto buttons = shown_message_box_buttons();
    // An empty list refuses every position. The cast keeps the comparison signed.
    if (position < 1 || position > static_cast<int>(buttons.size())) return false;
    buttons[position - 1]->click();
    return true;
}

bool grab_message_box_png(const std::string& path) {
    QWidget* box = shown_message_box();
    if (!box) return false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return box->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace tv::testing
