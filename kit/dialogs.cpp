// Dialogs: loading resources under instance numbers, the current dialog and
// page, showing (modal, modeless, semi-modeless), hiding and unloading, the
// dialog queries, and the messages the user's actions in a dialog become.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "kit/dialog_internal.h"
#include "kit/gui_internal.h"

namespace tv::kit {
namespace {

struct DialogState {
    std::map<int, std::unique_ptr<Dialog>> dialogs;
    int current = 0;       // current instance, 0 none
    int current_page = 0;  // index into its pages
    int last_modal_button = 0;
    int program_changes = 0;
    bool focus_hooked = false;
    bool close_hooked = false;
} g;

void forget_dialog(int instance) {
    auto it = g.dialogs.find(instance);
    if (it == g.dialogs.end()) return;
    std::unique_ptr<Dialog> d = std::move(it->second);
    g.dialogs.erase(it);
    if (g.current == instance) {
        g.current = 0;
        g.current_page = 0;
    }
    if (d->window) {
        const bool shown = d->window->isVisible();
        d->window->hide();
        if (shown) give_back_keyboard(*d);
        delete d->window.data();
    }
    // A grid moved into a window by WGridEdit lives outside the dialog's widgets.
    for (auto& page : d->pages)
        for (auto& [id, f] : page->fields)
            if (f.hosted && f.widget) delete f.widget.data();
}

void unload_all() {
    std::vector<int> ids;
    for (const auto& [n, d] : g.dialogs) ids.push_back(n);
    for (int n : ids) forget_dialog(n);
    g.current = 0;
    g.current_page = 0;
    g.last_modal_button = 0;
    set_common_dialog_result(0);
}

void on_focus_changed(QWidget* old, QWidget* now) {
    int old_instance = 0, old_field = 0, new_instance = 0, new_field = 0;
    const bool from = widget_field(old, old_instance, old_field);
    const bool to = widget_field(now, new_instance, new_field);
    if (from && (!to || new_instance != old_instance))
        if (Dialog* d = find_dialog(old_instance)) d->focus_field = 0;
    if (!to) return;
    Dialog* d = find_dialog(new_instance);
    if (!d) return;
    if (program_changing()) {
        d->focus_field = new_field;
        return;
    }
    field_entered(*d, new_field);
}

void hook_application() {
    ensure_application();
    if (!g.focus_hooked) {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, on_focus_changed);
        g.focus_hooked = true;
    }
    if (!g.close_hooked) {
        add_close_listener([] {
            unload_all();
            WSetEmptyValues(0, 0.0f);
        });
        g.close_hooked = true;
    }
}

// Where a dialog of this size goes: (x, y) as given, -1 centred over the
// owner (or the screen) on that axis.
QPoint placement(Dialog& d, int x, int y) {
    QWidget* w = d.window;
    const QSize size = w->frameGeometry().size().expandedTo(w->sizeHint());
    QRect over;
    if (KitWindow* owner = find_window(d.owner); owner && owner->widget() && owner->widget()->isVisible()) {
        QWidget* ow = owner->widget();
        over = QRect(ow->mapToGlobal(QPoint(0, 0)), ow->size());
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        over = s->availableGeometry();
    }
    const int cx = over.x() + (over.width() - size.width()) / 2;
    const int cy = over.y() + (over.height() - size.height()) / 2;
    return QPoint(x >= 0 ? x : std::max(0, cx), y >= 0 ? y : std::max(0, cy));
}

// The window that has the keyboard: the active window, or, while a hidden
// dialog holds the activation, the window that dialog took it from.
QWidget* keyboard_window() {
    QWidget* active = QApplication::activeWindow();
    for (int hops = 0; hops < 8; ++hops) {
        auto* dw = dynamic_cast<DialogWindow*>(active);
        if (!dw || dw->isVisible()) return active;
        Dialog* d = find_dialog(dw->instance());
        active = d ? d->keyboard_before.data() : nullptr;
    }
    return nullptr;
}

void give_focus(Dialog& d, int field) {
    if (field == 0) return;
    Field* f = nullptr;
    for (std::size_t i = 0; i < d.pages.size() && !f; ++i) f = d.field(static_cast<int>(i), field);
    if (!f || !f->widget) return;
    ProgramChange change;
    f->widget->setFocus(Qt::OtherFocusReason);
    d.focus_field = field;
}

void show_window(Dialog& d, int x, int y, int focus, Qt::WindowModality modality) {
    DialogWindow* w = d.window;
    if (w->isVisible() && w->windowModality() != modality) w->hide();
    w->setWindowModality(modality);
    // Fields changed while the dialog was hidden (grid rows, texts) size it afresh.
    for (QWidget* child : w->findChildren<QWidget*>()) child->updateGeometry();
    for (QLayout* layout : w->findChildren<QLayout*>()) layout->invalidate();
    w->adjustSize();
    place_client(w, fitted_client(w, placement(d, x, y), w->size()));
    // The focus the show itself gives makes no message.
    ProgramChange change;
    // A panel without a caption (the key help, the drag hint) only informs:
    // the keyboard stays with the window the user types into, whose next key
    // takes the panel away.
    const bool panel = modality == Qt::NonModal && !resources().dialogs.at(d.resource).caption;
    w->setAttribute(Qt::WA_ShowWithoutActivating, panel);
    if (!panel) {
        // Just after a file dialog has closed no window may have the keyboard
        // (the window system has not yet given the activation back to the
        // window under it); it then goes back to the dialog's owner.
        QWidget* had = keyboard_window();
        if (!had)
            if (KitWindow* owner = find_window(d.owner); owner && owner->widget()) had = owner->widget()->window();
        if (had && had != w) d.keyboard_before = had;
    }
    w->show();
    w->raise();
    if (!panel) w->activateWindow();
    give_focus(d, focus);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void give_back_keyboard(Dialog& d) {
    QWidget* back = d.keyboard_before;
    if (!back || !back->isVisible() || !d.window) return;
    QWidget* active = QApplication::activeWindow();
    if (active != d.window.data() && active) return;
    back->activateWindow();
    // Without a window manager a window that already has the focus gets no
    // second focus event. A modal dialog shown just as another went (Create
    // Spread's progress dialog after its column dialog) took the main
    // window's focus event for itself and then went too: Qt kept no window
    // active while the keys came to the main window, and Alt with a letter
    // opened no menu. Where no window is active, Qt is told which one has
    // the keyboard back.
    if (!active) QApplication::setActiveWindow(back);
}

void raise_dialogs_of(const std::vector<int>& owners) {
    for (Dialog* d : loaded_dialogs())
        if (d->window && d->window->isVisible() && std::find(owners.begin(), owners.end(), d->owner) != owners.end())
            d->window->raise();
}

namespace {

void run_modal(Dialog& d, int x, int y, int focus) {
    const int instance = d.instance;
    d.modal = true;
    d.modal_done = false;
    d.modal_button = 0;
    show_window(d, x, y, focus, Qt::ApplicationModal);
    const int selected = g.current, selected_page = g.current_page;
    if (harness_active()) {
        for (;;) {
            tv::testing::ModalRequest request;
            request.kind = tv::testing::ModalRequest::Kind::Dialog;
            request.dialog = instance;
            request.title = d.window ? from_qstring(d.window->windowTitle()) : std::string();
            tv::testing::ModalAnswer answer;
            scripted_answer(request, answer);
            Dialog* again = find_dialog(instance);
            if (!again) return;
            // A responder may have pressed a button itself through the harness.
            if (!again->modal_done) button_pressed(*again, answer.button);
            if (again->modal_done) break;
        }
    } else {
        while (Dialog* again = find_dialog(instance)) {
            if (again->modal_done) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    Dialog* done = find_dialog(instance);
    if (!done) return;
    done->modal = false;
    g.last_modal_button = done->modal_button;
    if (done->window) {
        done->window->hide_window();
        give_back_keyboard(*done);
    }
    done->focus_field = 0;
    if (find_dialog(selected)) {
        g.current = selected;
        g.current_page = selected_page;
    }
}

}  // namespace

// ---------------------------------------------------------------- shared

Field* Dialog::field(int page_index, int id) {
    if (page_index < 0 || page_index >= static_cast<int>(pages.size())) return nullptr;
    auto& fields = pages[page_index]->fields;
    auto it = fields.find(id);
    return it == fields.end() ? nullptr : &it->second;
}

DialogWindow::DialogWindow(int instance, QWidget* parent) : QDialog(parent), instance_(instance) {}

void DialogWindow::hide_window() {
    const bool had_keyboard = isActiveWindow();
    hide();
    setWindowModality(Qt::NonModal);
    if (!had_keyboard && testAttribute(Qt::WA_WState_Created)) destroy();
}

void DialogWindow::reject() {
    if (Dialog* d = find_dialog(instance_)) button_pressed(*d, 0);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    // Enter in a text field reports the field before the default button acts.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        int instance = 0, field = 0;
        if (widget_field(QApplication::focusWidget(), instance, field) && instance == instance_)
            if (Dialog* d = find_dialog(instance_)) {
                for (auto& p : d->pages) {
                    auto it = p->fields.find(field);
                    if (it == p->fields.end()) continue;
                    const ControlKind k = it->second.kind;
                    if (k == ControlKind::Edit || k == ControlKind::Integer || k == ControlKind::Real ||
                        k == ControlKind::IntegerSpin || k == ControlKind::RealSpin)
                        field_value_changed(*d, field);
                    break;
                }
            }
    }
    QDialog::keyPressEvent(event);
}

Dialog* find_dialog(int instance) {
    auto it = g.dialogs.find(instance);
    if (it == g.dialogs.end()) return nullptr;
    if (!it->second->window) {
        // Its widgets went with a window that closed.
        g.dialogs.erase(it);
        if (g.current == instance) g.current = 0;
        return nullptr;
    }
    return it->second.get();
}

std::vector<Dialog*> loaded_dialogs() {
    std::vector<Dialog*> out;
    std::vector<int> ids;
    for (const auto& [n, d] : g.dialogs) ids.push_back(n);
    for (int n : ids)
        if (Dialog* d = find_dialog(n)) out.push_back(d);
    return out;
}

Dialog* current_dialog() { return g.current ? find_dialog(g.current) : nullptr; }

DialogPage* current_page(std::string_view routine) {
    Dialog* d = current_dialog();
    if (!d || g.current_page >= static_cast<int>(d->pages.size())) {
        record_error(KIT_ERR_NO_DIALOG, routine);
        return nullptr;
    }
    return d->pages[g.current_page].get();
}

Field* current_field(int id, std::string_view routine) {
    DialogPage* p = current_page(routine);
    if (!p) return nullptr;
    auto it = p->fields.find(id);
    if (it == p->fields.end() || !it->second.widget) {
        record_error(KIT_ERR_NO_FIELD, routine);
        return nullptr;
    }
    return &it->second;
}

bool widget_field(QWidget* widget, int& instance, int& field) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant f = w->property("kit_field");
        if (f.isValid()) {
            instance = w->property("kit_dialog").toInt();
            field = f.toInt();
            return find_dialog(instance) != nullptr;
        }
        if (auto* dw = dynamic_cast<DialogWindow*>(w)) {
            instance = dw->instance();
            field = 0;
            return false;
        }
    }
    return false;
}

ProgramChange::ProgramChange() { ++g.program_changes; }
ProgramChange::~ProgramChange() { --g.program_changes; }
bool program_changing() { return g.program_changes > 0; }

namespace {
void post_dialog_message(Dialog& d, int type, int v1, int v2 = 0, int v3 = 0, int v4 = 0) {
    if (d.modal) return;
    WinMessage m;
    m.win = d.instance;
    m.value1 = v1;
    m.value2 = v2;
    m.value3 = v3;
    m.value4 = v4;
    m.time = message_clock();
    post_message(type, m);
}

Field* any_field(Dialog& d, int id) {
    for (std::size_t i = 0; i < d.pages.size(); ++i)
        if (Field* f = d.field(static_cast<int>(i), id)) return f;
    return nullptr;
}
}  // namespace

void field_entered(Dialog& d, int entered, int column, int row) {
    if (entered == d.focus_field) return;
    const int left = d.focus_field;
    d.focus_field = entered;
    if (Field* f = any_field(d, entered);
        f && f->kind == ControlKind::Grid && column == 0 && row == 0) {
        column = grid_current_column(*f);
        row = grid_current_row(*f);
    }
    post_dialog_message(d, MSG_FIELD_CHANGED, left, entered, column, row);
}

void field_value_changed(Dialog& d, int field) {
    if (program_changing()) return;
    post_dialog_message(d, MSG_FIELD_CHANGED, field, field);
}

void grid_cell_entered(Dialog& d, int grid, int column, int row) {
    if (program_changing()) return;
    const int left = d.focus_field;
    d.focus_field = grid;
    post_dialog_message(d, MSG_FIELD_CHANGED, left, grid, column, row);
}

void button_pressed(Dialog& d, int id) {
    const int instance = d.instance;
    if (id != 0) {
        // The move of the focus to the button comes first, even where a click
        // leaves the focus where it was.
        if (d.focus_field != id) {
            const int left = d.focus_field;
            d.focus_field = id;
            post_dialog_message(d, MSG_FIELD_CHANGED, left, id);
        }
        const Control* c = nullptr;
        for (auto& p : d.pages)
            if ((c = find_control(*p->resource, id))) break;
        if (id == 1 || (c && c->validating)) {
            if (!validate_dialog(d)) return;
        }
    }
    Dialog* again = find_dialog(instance);
    if (!again) return;
    if (again->modal) {
        again->modal_button = id;
        again->modal_done = true;
        return;
    }
    post_dialog_message(*again, MSG_PUSH_BUTTON, id);
}

}  // namespace tv::kit

// ---------------------------------------------------------------- public routines

using namespace tv::kit;

void WDialogLoad(int resource, int instance) {
    hook_application();
    const auto& dialogs = resources().dialogs;
    auto it = dialogs.find(resource);
    if (it == dialogs.end() || dialog_hidden(resource)) {
        // The calls that follow were meant for the dialog that is not there:
        // with none current they change no other dialog.
        g.current = 0;
        g.current_page = 0;
        record_error(KIT_ERR_NO_RESOURCE, "WDialogLoad");
        return;
    }
    if (instance <= 0) instance = resource;
    forget_dialog(instance);
    auto d = std::make_unique<Dialog>();
    d->instance = instance;
    d->resource = resource;
    d->owner = window_is_open(current_window()) ? current_window() : -1;
    KitWindow* owner = find_window(d->owner);
    Dialog& ref = *d;
    g.dialogs[instance] = std::move(d);
    build_dialog(ref, owner ? owner->widget() : nullptr);
    g.current = instance;
    g.current_page = 0;
}

void WDialogSelect(int id) {
    if (Dialog* d = current_dialog()) {
        for (std::size_t i = 1; i < d->pages.size(); ++i)
            if (d->pages[i]->id == id) {
                g.current_page = static_cast<int>(i);
                return;
            }
    }
    if (find_dialog(id)) {
        g.current = id;
        g.current_page = 0;
        return;
    }
    g.current = 0;
    g.current_page = 0;
    record_error(KIT_ERR_NO_DIALOG, "WDialogSelect");
}

void WDialogShow(int x, int y, int focus, int kind) {
    // Lines held back by the plotter reach the windows before a dialog takes over.
    tv::kit::flush_deferred_drawing();
    Dialog* d = current_dialog();
    if (!d) {
        record_error(KIT_ERR_NO_DIALOG, "WDialogShow");
        return;
    }
    if (d->modal) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WDialogShow");
        return;
    }
    switch (kind) {
        case DIALOG_MODAL: run_modal(*d, x, y, focus); break;
        case DIALOG_MODELESS: show_window(*d, x, y, focus, Qt::NonModal); break;
        case DIALOG_SEMIMODELESS: show_window(*d, x, y, focus, Qt::ApplicationModal); break;
        default: record_error(KIT_ERR_BAD_ARGUMENT, "WDialogShow"); break;
    }
}

void WDialogHide() {
    Dialog* d = current_dialog();
    if (!d) {
        record_error(KIT_ERR_NO_DIALOG, "WDialogHide");
        return;
    }
    d->window->hide_window();
    give_back_keyboard(*d);
    d->focus_field = 0;
}

void WDialogUnload() {
    Dialog* d = current_dialog();
    if (!d) {
        record_error(KIT_ERR_NO_DIALOG, "WDialogUnload");
        return;
    }
    forget_dialog(d->instance);
}

void WDialogTitle(std::string_view title) {
    Dialog* d = current_dialog();
    if (!d) {
        record_error(KIT_ERR_NO_DIALOG, "WDialogTitle");
        return;
    }
    d->window->setWindowTitle(to_qstring(trim_trailing_blanks(title)));
}

int WInfoDialog(int item) {
    switch (item) {
        case 1: return g.last_modal_button;
        case 4: return common_dialog_result();
        case 6:
        case 7: {
            Dialog* d = current_dialog();
            if (!d) {
                record_error(KIT_ERR_NO_DIALOG, "WInfoDialog");
                return 0;
            }
            const QPoint p = frame_rect(d->window).topLeft();
            return item == 6 ? p.x() : p.y();
        }
        default: break;
    }
    record_error(KIT_ERR_BAD_ARGUMENT, "WInfoDialog");
    return 0;
}
