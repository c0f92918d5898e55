// The kit's own layout of dialogs from their resources: labels beside their
// fields, rows aligned column by column, groups as frames, tab pages, the
// button row at the bottom right. Sizes come from the platform font; a
// resource's dialog units are converted through its metrics.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "kit/dialog_internal.h"
#include "kit/dialog_widgets.h"
#include "kit/gui_internal.h"

namespace tv::kit {
namespace {

// Widest field a number pattern writes ("(F8.1)" = 8), 0 when none.
int pattern_width(std::string_view pattern) {
    FortranFormat f;
    // An empty or unreadable pattern gives 0, and the callers then fall back on their minimum of
    // six characters.
    if (pattern.empty() || !IFmtParse(pattern, f)) return 0;
    // The first number item decides, so "(I5,F8.1)" gives 5; an item without a positive width
    // counts as 15.
    for (const FmtItem& item : f.items)
        if (item.code == 'F' || item.code == 'E' || item.code == 'G' || item.code == 'I')
            return item.w > 0 ? item.w : 15;
    return 0;
}

// Measured in the font the widget has at the time of the call; the digit 0 stands for the width of
// a character.
int char_width(const QWidget* w) { return QFontMetrics(w->font()).horizontalAdvance(QLatin1Char('0')); }

// Align::Default ends up left here; the edit and spin fields skip the call for it and so keep Qt's
// own alignment.
Qt::Alignment alignment_of(Align a) {
    switch (a) {
        case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Kinds that fill their cells in Builder::rows; the others are added with an alignment, which
// keeps them at their own width on the left.
bool expands(ControlKind k) {
    switch (k) {
        case ControlKind::Edit:
        case ControlKind::MultiLine:
        case ControlKind::TrackBar:
        case ControlKind::Progress:
        case ControlKind::Group:
        case ControlKind::Tab: return true;
        default: return false;
    }
}

// The widgets of the controls, one kind each, with what the resource sets
// on them; `report` tells the dialog of the user's change of a non-text field.

QWidget* text_label(const Control& c, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(alignment_of(c.align));
    // Without the wrap a long text would force the whole dialog to be as wide as its single line.
    // The limit counts stored units of the text, before its conversion to a QString.
    if (c.text.size() > 60) l->setWordWrap(true);
    return l;
}

// An edit field, or an integer or real field as wide as its pattern writes.
QWidget* line_edit(const Control& c, const QString& text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    // Qt cuts text already in the field to this limit, so it applies to the resource's initial
    // text too; without a positive length Qt's default limit stays.
    if (c.length > 0) e->setMaxLength(c.length);
    e->setReadOnly(c.read_only);
    if (c.align != Align::Default) e->setAlignment(alignment_of(c.align));
    if (c.kind != ControlKind::Edit) {
        // "(F8.1)" gives 8 characters, so the field is 10 digits plus 12 pixels wide; without a
        // pattern it is 8 digits plus 12. A width in the resource replaces this later in
        // set_width.
        const int chars = std::max(6, pattern_width(c.pattern));
        e->setFixedWidth(char_width(e) * (chars + 2) + 12);
    } else {
        e->setMinimumWidth(char_width(e) * 12);
    }
    return e;
}

QWidget* multi_line(const Control& c, QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setReadOnly(c.read_only);
    m->setLineWrapMode(c.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m->setPlainText(shown_text(c.text));
    const int lines = c.lines > 0 ? c.lines : 6;
    m->setFixedHeight(QFontMetrics(m->font()).lineSpacing() * lines + 12);
    m->setMinimumWidth(char_width(m) * 30);
    return m;
}

QWidget* number_spin(const Control& c, const QString& text, QWidget* parent, std::function<void()> report) {
    auto* s = new NumberSpin(c.kind == ControlKind::IntegerSpin, parent);
    // The range limits the steps of the arrows; the initial text set next is shown as it is, even
    // outside the range.
    s->range = c.range;
    s->set_text(text);
    s->setReadOnly(c.read_only);
    if (c.align != Align::Default) s->setAlignment(alignment_of(c.align));
    const int chars = std::max(6, pattern_width(c.pattern));
    // More pixels are added than in line_edit because the arrows share the width with the text.
    s->setFixedWidth(char_width(s) * (chars + 2) + 34);
    // stepBy calls this once the new text is in place; typing in the field does not go through it.
    s->on_step = std::move(report);
    return s;
}

QWidget* check_box(const Control& c, const QString& text, QWidget* parent, std::function<void()> report) {
    auto* b = new QCheckBox(text, parent);
    b->setChecked(c.checked);
    // Qt emits clicked for the user's action but not for setChecked, so a check set by the program
    // sends no report and needs no program_changing test.
    QObject::connect(b, &QCheckBox::clicked, b, std::move(report));
    return b;
}

// Its group makes it exclusive (Builder::radio).
QWidget* radio_button(const QString& text, QWidget* parent, std::function<void()> report) {
    auto* b = new QRadioButton(text, parent);
    // With Qt's automatic exclusiveness, radios under one parent would exclude each other without
    // regard to the resource's groups. A radio without an identifier joins no group and so toggles
    // by itself.
    b->setAutoExclusive(false);
    QObject::connect(b, &QRadioButton::clicked, b, std::move(report));
    return b;
}

// Sized by fit_drop_down, never by the list itself: a list that adjusts to
// its contents resizes itself a moment after its entries change, outside its
// layout, and ran under its frame with its arrow cut off.
QWidget* drop_down(const Control& c, QWidget* parent, std::function<void()> report) {
    auto* b = new QComboBox(parent);
    b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The list has no entries yet, so this gives it its starting width; it has to be fitted again
    // once entries are put in.
    fit_drop_down(b, c);
    // Qt emits activated when the user picks an entry, also when it is the one already selected,
    // and not when the program sets the index.
    QObject::connect(b, &QComboBox::activated, b, std::move(report));
    return b;
}

// Its range 0 to 100 unless the resource gives one; a move the program
// makes is not the user's.
QWidget* track_bar(const Control& c, QWidget* parent, std::function<void()> report) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    // The fraction of a limit is dropped, as the slider counts in whole numbers: a low of 2.7
    // becomes 2.
    const int lo = c.range.has_low ? static_cast<int>(c.range.low) : 0;
    const int hi = c.range.has_high ? static_cast<int>(c.range.high) : 100;
    s->setRange(lo, hi);
    // The three steps are the tick distance, the arrow key step and the page step; without a tick
    // distance no ticks are drawn.
    if (c.steps[0] > 0) {
        s->setTickInterval(c.steps[0]);
        s->setTickPosition(QSlider::TicksBelow);
    }
    s->setSingleStep(c.steps[1] > 0 ? c.steps[1] : 1);
    s->setPageStep(c.steps[2] > 0 ? c.steps[2] : 10);
    s->setMinimumWidth(dialog_units_x(100));
    // Unlike clicked or activated, valueChanged also fires for setValue, hence the test.
    // Connecting after setRange keeps the setup itself from reporting.
    QObject::connect(s, &QSlider::valueChanged, s, [report = std::move(report)] {
        if (!program_changing()) report();
    });
    return s;
}

QWidget* progress_bar(const Control& c, QWidget* parent) {
    auto* b = new QProgressBar(parent);
    // Its percentage in the digits the program writes everywhere,
    // not in those of the desktop's locale.
    b->setLocale(QLocale::c());
    const int lo = c.range.has_low ? static_cast<int>(c.range.low) : 0;
    const int hi = c.range.has_high ? static_cast<int>(c.range.high) : 100;
    b->setRange(lo, hi);
    // A new progress bar has no value and shows no percentage until one is set; starting at the
    // low end makes it show 0%.
    b->setValue(lo);
    b->setMinimumWidth(dialog_units_x(150));
    return b;
}

QWidget* push_button(const Control& c, const QString& text, QWidget* parent, int instance) {
    auto* b = new QPushButton(text, parent);
    b->setDefault(c.default_button);
    // Inside a QDialog push buttons are auto-default unless told otherwise, and one with the focus
    // would then take Enter from the resource's default button.
    b->setAutoDefault(false);
    const int id = c.id;
    // The numbers are captured, not the Dialog, because the dialog may be gone when the click
    // arrives; find_dialog then gives nullptr and nothing happens.
    QObject::connect(b, &QPushButton::clicked, b, [instance, id] {
        if (Dialog* d = find_dialog(instance)) button_pressed(*d, id);
    });
    return b;
}

// The resource's width in dialog units: fixed for the number fields, the
// least width for the others.
void set_width(const Control& c, QWidget* w) {
    // Without a width in the resource the control keeps the size its own function gave it.
    if (c.width <= 0) return;
    if (c.kind == ControlKind::Integer || c.kind == ControlKind::Real || c.kind == ControlKind::IntegerSpin ||
        c.kind == ControlKind::RealSpin)
        w->setFixedWidth(dialog_units_x(c.width));
    else
        w->setMinimumWidth(dialog_units_x(c.width));
}

// Bold text and a background colour (0x00BBGGRR) when the resource asks.
void set_look(const Control& c, QWidget* w) {
    if (c.bold) {
        QFont font = w->font();
        font.setBold(true);
        w->setFont(font);
    }
    if (c.has_background) {
        QPalette pal = w->palette();
        // The lowest byte is red: 0x00C0FF10 gives red 16, green 255 and blue 192.
        const QColor colour(c.background & 0xFF, (c.background >> 8) & 0xFF, (c.background >> 16) & 0xFF);
        // Both roles are needed: labels and frames paint with Window, entry fields with Base.
        // Labels show it only with the automatic fill switched on below.
        pal.setColor(QPalette::Window, colour);
        pal.setColor(QPalette::Base, colour);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
}

// Builds the controls of one dialog by recursion: rows calls control for every item, a group calls
// rows again for its own body, and a tab control calls page_body for its pages. Fields go into the
// page passed along, so those inside a group belong to the page around it.
class Builder {
public:
    Builder(Dialog& d) : d_(d) {}

    // Lays the rows of a container into a grid layout.
    void rows(DialogPage& p, const std::vector<DialogRow>& rows, QWidget* parent, QGridLayout* grid) {
        // The widest row sets the column count, a labelled control taking two cells. With one row
        // of two labelled fields the grid has 4 columns, and a row of one labelled field gets its
        // label in column 0 and its field across the other 3.
        int columns = 1;
        for (const DialogRow& row : rows) {
            int cells = 0;
            for (const Control& c : row.items) cells += c.label.empty() ? 1 : 2;
            columns = std::max(columns, cells);
        }
        int r = 0;
        for (const DialogRow& row : rows) {
            int col = 0;
            for (std::size_t i = 0; i < row.items.size(); ++i) {
                const Control& c = row.items[i];
                QLabel* label = nullptr;
                if (!c.label.empty()) {
                    label = new QLabel(to_qstring(c.label), parent);
                    grid->addWidget(label, r, col++, Qt::AlignLeft | Qt::AlignVCenter);
                }
                QWidget* w = control(p, c, parent);
                if (label) {
                    label->setBuddy(w);
                    // The field exists by now, since control has registered it; the label is kept
                    // there so that later state changes can reach it.
                    if (c.id != 0) p.fields[c.id].label = label;
                    // The label is a widget of its own beside the control, so the control's hidden
                    // or disabled state has to be repeated on it.
                    if (c.hidden) label->setVisible(false);
                    if (c.disabled) label->setEnabled(false);
                }
                const bool last = i + 1 == row.items.size();
                // The last control of a row takes the columns left over, so shorter rows still
                // reach the right edge.
                const int span = last ? columns - col : 1;
                if (expands(c.kind)) grid->addWidget(w, r, col, 1, span);
                else grid->addWidget(w, r, col, 1, span, Qt::AlignLeft | Qt::AlignVCenter);
                col += span;
            }
            ++r;
        }
        // Spare width goes to the last column, which keeps labels and fields together on the left.
        // The count starts at 1, so the index is valid even for a body without rows.
        grid->setColumnStretch(columns - 1, 1);
    }

    void page_body(DialogPage& p, const DialogResource& res, QWidget* parent, QVBoxLayout* outer) {
        auto* body = new QGridLayout();
        body->setHorizontalSpacing(8);
        rows(p, res.body, parent, body);
        outer->addLayout(body);
        if (!res.buttons.empty()) {
            // The stretch above the row pushes the buttons to the bottom, the one inside it pushes
            // them to the right.
            outer->addStretch(1);
            auto* row = new QHBoxLayout();
            row->addStretch(1);
            for (const Control& b : res.buttons) row->addWidget(control(p, b, parent));
            outer->addLayout(row);
        }
    }

private:
    Dialog& d_;

    // The reference returned stays good while further fields are added, because a std::map does
    // not move its entries. Identifiers must be unique in a page: a second control with the same
    // one takes over the entry and is listed twice in the order.
    Field& register_field(DialogPage& p, const Control& c, QWidget* w) {
        Field& f = p.fields[c.id];
        // This points into the loaded resources, which must therefore stay in place as long as the
        // dialog lives.
        f.control = &c;
        f.kind = c.kind;
        f.id = c.id;
        f.widget = w;
        f.range = c.range;
        p.order.push_back(c.id);
        tag_widget(w, d_.instance, c.id);
        return f;
    }

    void radio(DialogPage& p, Field& f, QRadioButton* b) {
        // A control marked as first opens a new group, and so does the first radio of a page
        // without the mark. radio_groups and button_groups grow together, so one index serves
        // both.
        if (f.control->first || p.radio_groups.empty()) {
            p.radio_groups.emplace_back();
            // Owned by the window and destroyed with it; build_dialog must have set d_.window
            // before.
            auto* group = new QButtonGroup(d_.window);
            group->setExclusive(true);
            p.button_groups.push_back(group);
        }
        f.radio_group = static_cast<int>(p.radio_groups.size()) - 1;
        p.radio_groups.back().push_back(f.id);
        p.button_groups.back()->addButton(b);
    }

    // Reports the user's change of a non-text field.
    std::function<void()> changed(int id) {
        // As with push buttons, the instance number is captured and looked up at the time of the
        // change, so a late signal cannot reach an unloaded dialog.
        const int instance = d_.instance;
        return [instance, id] {
            if (Dialog* d = find_dialog(instance)) field_value_changed(*d, id);
        };
    }

    // The widget of one control, registered as its field when it has an id,
    // with the resource's width, look and state.
    QWidget* control(DialogPage& p, const Control& c, QWidget* parent) {
        QWidget* w = nullptr;
        // Grids take their own way because build_grid needs a registered field, while the other
        // kinds are registered after their widget is made.
        if (c.kind == ControlKind::Grid) {
            w = grid_control(p, c);
        } else {
            w = widget(p, c, parent);
            if (c.id != 0) register_control(p, c, w);
        }
        // These come after the widget's own setup so that the resource's width overrides it, and
        // after the registration because set_state writes to the field.
        set_width(c, w);
        set_look(c, w);
        set_state(p, c, w);
        return w;
    }

    QWidget* widget(DialogPage& p, const Control& c, QWidget* parent) {
        const QString text = to_qstring(c.text);
        switch (c.kind) {
            case ControlKind::Text: return text_label(c, text, parent);
            case ControlKind::Group: return group_box(p, c, text, parent);
            case ControlKind::Edit:
            case ControlKind::Integer:
            case ControlKind::Real: return line_edit(c, text, parent);
            case ControlKind::MultiLine: return multi_line(c, parent);
            case ControlKind::IntegerSpin:
            case ControlKind::RealSpin: return number_spin(c, text, parent, changed(c.id));
            case ControlKind::CheckBox: return check_box(c, text, parent, changed(c.id));
            case ControlKind::Radio: return radio_button(text, parent, changed(c.id));
            case ControlKind::DropDown: return drop_down(c, parent, changed(c.id));
            case ControlKind::TrackBar: return track_bar(c, parent, changed(c.id));
            case ControlKind::Progress: return progress_bar(c, parent);
            case ControlKind::Button: return push_button(c, text, parent, d_.instance);
            case ControlKind::Tab: return new QTabWidget(parent);
            case ControlKind::Grid: break;
        }
        return nullptr;
    }

    // A frame with its own rows.
    QWidget* group_box(DialogPage& p, const Control& c, const QString& text, QWidget* parent) {
        auto* g = new QGroupBox(text, parent);
        auto* layout = new QGridLayout(g);
        rows(p, c.body, g, layout);
        // rowCount is the index just past the last row, so spare height collects below the rows
        // instead of spreading between them.
        layout->setRowStretch(layout->rowCount(), 1);
        return g;
    }

    // A data grid: its field first, which the grid is built from.
    QWidget* grid_control(DialogPage& p, const Control& c) {
        // Registered without a widget, which tag_widget skips; the widget and its tag follow once
        // build_grid has returned.
        Field& f = register_field(p, c, nullptr);
        QWidget* w = build_grid(d_, f);
        f.widget = w;
        tag_widget(w, d_.instance, c.id);
        return w;
    }

    // The field of a control with an id; a radio button joins its group
    // and a tab control builds its pages.
    void register_control(DialogPage& p, const Control& c, QWidget* w) {
        Field& f = register_field(p, c, w);
        if (c.kind == ControlKind::Radio) {
            radio(p, f, static_cast<QRadioButton*>(w));
            // Checked after joining its group, so that the group's exclusiveness already applies:
            // if two radios of a group are marked, the later one wins.
            static_cast<QRadioButton*>(w)->setChecked(c.checked);
        }
        if (c.kind == ControlKind::Tab) tab_pages(f, static_cast<QTabWidget*>(w));
    }

    // Read-only, disabled and hidden as the resource says, kept in the
    // field's state when the control has one.
    void set_state(DialogPage& p, const Control& c, QWidget* w) {
        if (c.id != 0) {
            Field& f = p.fields[c.id];
            // The later tests win: a control both disabled and hidden gets FIELD_HIDDEN, though
            // its widget is disabled as well. The widget's own read-only mode was set when it was
            // made.
            if (c.read_only) f.state = FIELD_READ_ONLY;
            if (c.disabled) {
                w->setEnabled(false);
                f.state = FIELD_DISABLED;
            }
            if (c.hidden) {
                w->setVisible(false);
                f.state = FIELD_HIDDEN;
            }
        } else {
            if (c.disabled) w->setEnabled(false);
            if (c.hidden) w->setVisible(false);
        }
    }

    void tab_pages(Field& tab, QTabWidget* widget) {
        const auto& dialogs = resources().dialogs;
        for (int page_id : tab.control->pages) {
            auto it = dialogs.find(page_id);
            // A page number without a resource is skipped, so the tabs can be fewer than the
            // numbers listed.
            if (it == dialogs.end()) continue;
            auto page = std::make_unique<DialogPage>();
            page->id = page_id;
            page->resource = &it->second;
            page->tab_field = tab.id;
            auto* holder = new QWidget(widget);
            page->root = holder;
            auto* outer = new QVBoxLayout(holder);
            page_body(*page, it->second, holder, outer);
            outer->addStretch(1);
            widget->addTab(holder, to_qstring(it->second.title));
            // Added once its content is built, so the pages of a tab control nested in it would
            // come before it. Page 0 is already in the list; the pointers keep pages in place when
            // the list grows.
            d_.pages.push_back(std::move(page));
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- number spin fields

NumberSpin::NumberSpin(bool integer, QWidget* parent) : QAbstractSpinBox(parent), integer_(integer) {
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
}

// Puts the text as given, without clamping it to the range or calling on_step.
void NumberSpin::set_text(const QString& text) { lineEdit()->setText(text); }

// Checks characters, not numbers: an empty field or a half-typed "-" or "1.E" passes, while a
// letter such as x cannot be typed. Whether the text is a number is decided where it is read.
QValidator::State NumberSpin::validate(QString& input, int&) const {
    static const QString integer_chars = QStringLiteral(" +-0123456789");
    static const QString real_chars = QStringLiteral(" +-0123456789.eEdD");
    const QString& allowed = integer_ ? integer_chars : real_chars;
    for (QChar c : input)
        if (!allowed.contains(c)) return QValidator::Invalid;
    return QValidator::Acceptable;
}

// Left empty so that Qt does not alter what the user typed.
void NumberSpin::fixup(QString&) const {}

// Each limit counts only when it is set: with a low of 0 and no high, -3 becomes 0 and 500 stays.
double NumberSpin::clamped(double v) const {
    if (range.has_low && v < range.low) v = range.low;
    if (range.has_high && v > range.high) v = range.high;
    return v;
}

QAbstractSpinBox::StepEnabled NumberSpin::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    const std::string t = from_qstring(text());
    double v = 0.0;
    float fv = 0.0f;
    int iv = 0;
    // Blank or unreadable text leaves both arrows usable, since stepBy then starts from a default
    // value.
    if (integer_ ? read_integer_text(t, iv) : read_real_text(t, fv)) v = integer_ ? iv : fv;
    else return StepUpEnabled | StepDownEnabled;
    StepEnabled e = StepNone;
    // With a range of 0 to 10 the value 10 can only go down. So can a typed 15, and one step down
    // from it gives 10, because the result is clamped.
    if (!range.has_high || v < range.high) e |= StepUpEnabled;
    if (!range.has_low || v > range.low) e |= StepDownEnabled;
    return e;
}

void NumberSpin::stepBy(int steps) {
    if (isReadOnly() || steps == 0) return;
    const std::string t = from_qstring(text());
    QString shown;
    if (integer_) {
        int v = 0;
        // Blank or unreadable text counts as the allowed value nearest to 0: with a range of 5 to
        // 10 a step up from an empty field gives 6.
        double base = read_integer_text(t, v) ? v : clamped(0.0);
        // Added as doubles, so a value near the limit of int does not overflow in the sum.
        const double next = clamped(base + steps);
        shown = QString::number(static_cast<long long>(std::llround(next)));
    } else {
        // One step is 1 in the last decimal shown.
        float fv = 0.0f;
        const bool readable = read_real_text(t, fv);
        int decimals = 0, exponent = 0;
        const std::size_t point = t.find('.');
        std::size_t end = t.find_first_of("eEdD");
        if (point != std::string::npos) {
            std::size_t i = point + 1;
            while (i < t.size() && i < end && t[i] >= '0' && t[i] <= '9') ++i;
            // Digits after the point: "12.50" gives 2 and so a step of 0.01. Without an exponent,
            // end is npos and does not stop the loop.
            decimals = static_cast<int>(i - point - 1);
        }
        if (end != std::string::npos) {
            int e = 0;
            std::string tail = t.substr(end + 1);
            if (read_integer_text(tail, e)) exponent = e;
        }
        // "1.5E3" has one decimal and exponent 3, so the step is 100 and the next value up 1600.
        // An exponent that cannot be read counts as 0.
        const double step = std::pow(10.0, exponent - decimals);
        double base = readable ? static_cast<double>(fv) : clamped(0.0);
        // The text is read again in double precision, since a float cannot hold all its digits:
        // 16777217.5 would become 16777218, and a step of 0.1 would show 16777218.1 instead of
        // 16777217.6.
        if (readable && end == std::string::npos && point != std::string::npos) {
            double exact = 0.0;
            if (IFmtReadF(t, 0, exact)) base = exact;
        }
        const double next = clamped(base + steps * step);
        if (end == std::string::npos) {
            // Keeps the number of decimals the user sees, so "12.50" becomes "12.51"; the blanks
            // that fill the 40 characters on the left are cut off.
            std::string s = IFmtWriteF(next, 40, decimals);
            const std::size_t first = s.find_first_not_of(' ');
            shown = QString::fromStdString(first == std::string::npos ? s : s.substr(first));
            // Without decimals the text can end in a bare point, which stays only if the old text
            // had one: "12" becomes "13", "12." becomes "13.".
            if (decimals == 0 && shown.endsWith('.') && point == std::string::npos) shown.chop(1);
        } else {
            // Text with an exponent is rewritten in the kit's default form, so its number of
            // decimals may change.
            shown = QString::fromStdString(format_real(static_cast<float>(next), {}));
        }
    }
    lineEdit()->setText(shown);
    // Last, so that the receiver reads the new text.
    if (on_step) on_step();
}

// ---------------------------------------------------------------- shared

int dialog_units_x(int units) {
    // Font metrics need an application object, and the function may be called before a window has
    // made one.
    ensure_application();
    const QFontMetrics m(QApplication::font());
    // A horizontal unit is a quarter of the average character width; adding 2 rounds to the
    // nearest pixel. At 7 pixels per character 10 units are 72 / 4 = 18.
    return (units * m.averageCharWidth() + 2) / 4;
}

int dialog_units_y(int units) {
    ensure_application();
    const QFontMetrics m(QApplication::font());
    // A vertical unit is an eighth of the font height, rounded by adding 4: at a height of 15
    // pixels 10 units are 154 / 8 = 19.
    return (units * m.height() + 4) / 8;
}

void tag_widget(QWidget* widget, int instance, int id) {
    if (!widget) return;
    widget->setProperty("kit_dialog", instance);
    widget->setProperty("kit_field", id);
}

QStyleOptionComboBox drop_down_style(const QComboBox* b) {
    // Filled without the current text or icon, so it serves for measuring and for the frame and
    // arrow, not for drawing the chosen entry.
    QStyleOptionComboBox opt;
    opt.initFrom(b);
    opt.editable = b->isEditable();
    opt.frame = b->hasFrame();
    opt.subControls = QStyle::SC_All;
    return opt;
}

// The widest a drop-down list grows for its entries, in characters: a longer
// entry shows cut, and the list with its arrow stays inside its dialog.
constexpr int kDropDownMostChars = 60;

// The least width the layout may give: the box with its frame and arrow
// around the widest entry, at least the resource's width (ten characters
// without one) and at most kDropDownMostChars.
void fit_drop_down(QComboBox* b, const Control& c) {
    const QFontMetrics fm(b->font());
    int widest = 0;
    for (int i = 0; i < b->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(b->itemText(i)));
    const QStyleOptionComboBox opt = drop_down_style(b);
    const QSize contents(widest, std::max(fm.height(), 14) + 2);
    // The style adds its frame and arrow to the bare text size, so the result follows the
    // desktop's style.
    const int needed = b->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, b).width();
    const int least = c.width > 0 ? dialog_units_x(c.width) : char_width(b) * 10;
    // Never below the least width, because std::clamp requires ordered limits and a resource may
    // ask for more than 60 characters. With 7-pixel digits and no resource width, entries needing
    // 500 pixels get 420.
    const int most = std::max(least, char_width(b) * kDropDownMostChars);
    b->setMinimumWidth(std::clamp(needed, least, most));
}

void build_dialog(Dialog& d, QWidget* owner) {
    // at throws for an unknown resource number, so the caller must have checked that the resource
    // exists.
    const DialogResource& res = resources().dialogs.at(d.resource);
    auto* w = new DialogWindow(d.instance, nullptr);
    d.window = w;
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                            Qt::CustomizeWindowHint;
    // A dialog without a caption becomes a tool window with an empty title and no close box.
    if (!res.caption) flags = Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    w->setWindowFlags(flags);
    w->setWindowTitle(res.caption ? to_qstring(res.title) : QString());
    w->setSizeGripEnabled(false);
    auto page = std::make_unique<DialogPage>();
    page->id = d.resource;
    page->resource = &res;
    page->root = w;
    DialogPage& main = *page;
    // In the list before its controls are built, so that it is page 0 and the tab pages follow it;
    // the reference stays valid because the page itself does not move.
    d.pages.push_back(std::move(page));
    auto* outer = new QVBoxLayout(w);
    // Keeps the window from getting smaller than its content needs, also when the content grows
    // later.
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    Builder(d).page_body(main, res, w, outer);
    // The resource's width is a minimum, limited to 1200 pixels; a wider content still makes the
    // window wider.
    if (res.width > 0) w->setMinimumWidth(std::min(dialog_units_x(res.width), 1200));
    w->adjustSize();
    // Stays above its owner without being destroyed with it.
    if (owner) {
        // winId forces the window-system windows into being; without that windowHandle could still
        // be null and the link to the owner would be skipped.
        w->winId();
        owner->winId();
        if (w->windowHandle() && owner->window()->windowHandle())
            w->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
}

}  // namespace tv::kit
