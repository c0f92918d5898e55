// Menus, floating menus and toolbars built from menu and toolbar resources.
// Items and buttons only queue type-2 messages; the kit defines no keyboard
// shortcuts (menu mnemonics are the only keyboard access).
#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>

#include "kit/gui_internal.h"
#include "kit/kit_internal.h"
#include "kit/resources.h"

namespace tv::kit {
namespace {

// Turns resource tables into Qt actions and keeps them in step with each window's enabled and
// checked states. fill_menu and attach_toolbar create and connect the actions and register them by
// identifier; WMenuSetState finds them there later. The states live in the window, so a floating
// menu built afterwards starts from them. Attaching a menu or a toolbar clears them for both, so
// states are set after attaching. g_floating tracks at most one open floating menu for the whole
// process.
struct FloatingState {
    QPointer<QMenu> menu;
    int id = 0, window = -1, x = 0, y = 0;
} g_floating;

// Puts back the checked state the program set: a click must not toggle it,
// the program decides (it recomputes the states after the command).
void keep_program_state(int window, int id, QAction* action) {
    // The window is looked up by number, as it may have closed since the action was connected. Qt
    // has already flipped a checkable action when triggered arrives, so the stored state is
    // written back; without a stored state the action counts as unchecked.
    KitWindow* w = find_window(window);
    if (!w || !action->isCheckable()) return;
    auto it = w->states.find(id);
    action->setChecked(it != w->states.end() && it->second.second);
}

void connect_command(QAction* action, int window, int id) {
    QObject::connect(action, &QAction::triggered, action, [action, window, id] {
        keep_program_state(window, id, action);
        post_command(window, id);
    });
}

// The pair is enabled, checked. An action becomes checkable when first checked and stays so:
// {true, false} leaves a plain item without a check box, but removes the mark from one checked
// before.
void apply_state(QAction* action, const std::pair<bool, bool>& state) {
    action->setEnabled(state.first);
    if (state.second || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(state.second);
    }
}

// Adds the entries to a menu bar or a menu; `registry` collects the actions
// by identifier.
template <typename Container>
void fill_menu(Container* menu, const std::vector<MenuEntry>& entries, KitWindow& w,
               std::map<int, std::vector<QAction*>>* registry) {
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (e.kind == MenuEntry::Kind::Popup) {
            QMenu* sub = menu->addMenu(to_qstring(e.text));
            // Submenu items go into the same registry, so an identifier is found at any depth.
            fill_menu(sub, e.entries, w, registry);
            action = sub->menuAction();
        } else {
            action = menu->addAction(to_qstring(e.text));
            connect_command(action, w.number, e.id);
        }
        if (!e.hint.empty()) action->setStatusTip(to_qstring(e.hint));
        // Entries with identifier 0 are not registered and take no stored state. Entries may share
        // any other identifier, hence a list of actions for each.
        if (e.id != 0) {
            if (registry) (*registry)[e.id].push_back(action);
            auto it = w.states.find(e.id);
            if (it != w.states.end()) apply_state(action, it->second);
        }
    }
}

// Keeps the window's size when a menu or toolbar comes or goes, and lays out
// at once, so the drawing area has its new size (and its resize message)
// before the call returns.
void relayout(KitWindow& w, const QSize& size) {
    if (w.top->isVisible()) w.top->resize(size);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (w.top->layout()) w.top->layout()->activate();
}

// Attaching a menu or toolbar starts every item and button afresh: enabled
// and unchecked, as the resource says.
void reset_states(KitWindow& w) {
    w.states.clear();
    // Both registers are walked, so the pointers in them must still be alive: callers first clear
    // the register of the menu or toolbar being replaced.
    for (auto* registry : {&w.menu_actions, &w.button_actions})
        for (auto& [id, actions] : *registry)
            for (QAction* a : actions) {
                a->setEnabled(true);
                if (a->isCheckable()) a->setChecked(false);
            }
}

}  // namespace

// Menu 0 removes the menu. The resource is checked before anything changes, so on false the window
// keeps its old menu and states.
bool attach_menu(KitWindow& w, int menu) {
    if (!w.top) return false;
    const MenuResource* res = nullptr;
    if (menu != 0) {
        auto it = resources().menus.find(menu);
        if (it == resources().menus.end() || menu_hidden(menu)) return false;
        res = &it->second;
    }
    const QSize size = w.top->size();
    w.menu_actions.clear();
    reset_states(w);
    if (!res) {
        w.top->setMenuWidget(nullptr);
        w.menu = 0;
    } else {
        auto* bar = new QMenuBar(w.top);
        fill_menu(bar, res->entries, w, &w.menu_actions);
        w.top->setMenuBar(bar);
        if (w.top->isVisible()) bar->show();
        w.menu = menu;
    }
    relayout(w, size);
    return true;
}

bool attach_toolbar(KitWindow& w, int toolbar) {
    if (!w.top) return false;
    const ToolbarResource* res = nullptr;
    if (toolbar != 0) {
        auto it = resources().toolbars.find(toolbar);
        if (it == resources().toolbars.end()) return false;
        res = &it->second;
    }
    const QSize size = w.top->size();
    if (w.toolbar) {
        w.top->removeToolBar(w.toolbar);
        delete w.toolbar;
        w.toolbar = nullptr;
    }
    // The old buttons were deleted with the toolbar, so their pointers must be gone before
    // reset_states walks the registers.
    w.button_actions.clear();
    reset_states(w);
    w.toolbar_id = 0;
    if (res) {
        w.toolbar = new QToolBar(w.top);
        w.toolbar->setMovable(false);
        w.toolbar->setFloatable(false);
        w.toolbar->setIconSize(QSize(16, 16));
        // Qt's main window offers a context menu that can hide toolbars; this and the context menu
        // policy below keep the bar from being switched off there.
        w.toolbar->toggleViewAction()->setVisible(false);
        w.top->setContextMenuPolicy(Qt::NoContextMenu);
        for (const ToolbarButton& b : res->buttons) {
            if (b.separator) {
                w.toolbar->addSeparator();
                continue;
            }
            QPixmap icon;
            const std::string_view bytes = embedded_resource(b.icon);
            icon.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                              static_cast<uint>(bytes.size()), "PNG");
            QAction* action = w.toolbar->addAction(QIcon(icon), QString());
            auto tip = resources().strings.find(b.id);
            if (tip != resources().strings.end()) action->setToolTip(to_qstring(tip->second));
            connect_command(action, w.number, b.id);
            w.button_actions[b.id].push_back(action);
        }
        w.top->addToolBar(Qt::TopToolBarArea, w.toolbar);
        if (w.top->isVisible()) w.toolbar->show();
        w.toolbar_id = toolbar;
    }
    relayout(w, size);
    return true;
}

// A negative window closes the menu whichever window it belongs to. The pointer is cleared before
// hide, because hiding runs the aboutToHide handler set in WMenuFloating; deleteLater here also
// covers a menu that was not visible.
void close_floating_menu(int window) {
    if (g_floating.menu && (window < 0 || g_floating.window == window)) {
        QMenu* m = g_floating.menu;
        g_floating.menu = nullptr;
        m->hide();
        m->deleteLater();
    }
}

QMenu* floating_menu_widget() { return g_floating.menu; }
// Closing clears only the menu pointer, so identifier, window and position still describe the last
// floating menu; floating_menu_widget tells whether one is open.
int floating_menu_id() { return g_floating.id; }
int floating_menu_window() { return g_floating.window; }
int floating_menu_x() { return g_floating.x; }
int floating_menu_y() { return g_floating.y; }

}  // namespace tv::kit

using namespace tv::kit;

void WMenu(int menu) {
    KitWindow* w = current_or_error("WMenu");
    if (!w) return;
    if (!attach_menu(*w, menu)) record_error(w->top ? KIT_ERR_NO_RESOURCE : KIT_ERR_BAD_ARGUMENT, "WMenu");
}

void WMenuToolbar(int toolbar) {
    KitWindow* w = current_or_error("WMenuToolbar");
    if (!w) return;
    if (!attach_toolbar(*w, toolbar))
        record_error(w->top ? KIT_ERR_NO_RESOURCE : KIT_ERR_BAD_ARGUMENT, "WMenuToolbar");
}

void WMenuSetState(int id, int option, int value) {
    KitWindow* w = current_or_error("WMenuSetState");
    if (!w) return;
    if (option != 1 && option != 2) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WMenuSetState");
        return;
    }
    // An identifier seen for the first time starts enabled and unchecked, then one half is
    // changed: option 2 with value 1 gives {true, true}. The state is stored even if no item has
    // the identifier now, for fill_menu to apply later.
    auto [it, inserted] = w->states.try_emplace(id, true, false);
    (option == 1 ? it->second.first : it->second.second) = value != 0;
    for (auto* registry : {&w->menu_actions, &w->button_actions}) {
        auto found = registry->find(id);
        if (found == registry->end()) continue;
        for (QAction* a : found->second) apply_state(a, it->second);
    }
    if (g_floating.menu && g_floating.window == w->number)
        for (QAction* a : g_floating.menu->actions())
            if (a->property("kit_id").toInt() == id) apply_state(a, it->second);
}

void WMenuFloating(int menu, int x, int y) {
    KitWindow* w = current_or_error("WMenuFloating");
    if (!w || !w->area) return;
    auto it = resources().menus.find(menu);
    if (it == resources().menus.end() || menu_hidden(menu)) {
        record_error(KIT_ERR_NO_RESOURCE, "WMenuFloating");
        return;
    }
    close_floating_menu(-1);
    auto* popup = new QMenu(w->widget());
    std::map<int, std::vector<QAction*>> items;
    fill_menu(popup, it->second.entries, *w, &items);
    for (auto& [id, actions] : items)
        for (QAction* a : actions) a->setProperty("kit_id", id);
    // The comparison keeps an old popup from clearing the pointer of a newer one. deleteLater is
    // used because the signal comes from the popup itself, which must outlive the handler.
    QObject::connect(popup, &QMenu::aboutToHide, popup, [popup] {
        if (g_floating.menu == popup) g_floating.menu = nullptr;
        popup->deleteLater();
    });
    g_floating.menu = popup;
    g_floating.id = menu;
    g_floating.window = w->number;
    g_floating.x = x;
    g_floating.y = y;
    // Across, 10000 units span only the page frame, not the margin: in an area 1050 pixels wide
    // the frame is 1000, so x = 5000 gives pixel 500. Down, they span the full height.
    const QPoint at(pixel_from_units(x, frame_width(w->area->width())), pixel_from_units(y, w->area->height()));
    popup->popup(w->area->mapToGlobal(at));
}

// An unknown identifier gives an empty string and records no error.
std::string WResourceString(int id) {
    auto it = resources().strings.find(id);
    return it == resources().strings.end() ? std::string() : it->second;
}
