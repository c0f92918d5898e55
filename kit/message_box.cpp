// Message boxes: the program's WMessageBox and the kit's own boxes (range
// checks of dialogs, the overwrite question of file selection).
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <cstdio>
#include <cstdlib>

#include "kit/dialog_internal.h"
#include "kit/gui_internal.h"

namespace tv::kit {
namespace {

struct BoxButton {
    QMessageBox::StandardButton button;
    int result;
};

// The buttons of a button type, in the order they show; empty for an
// unknown type.
std::vector<BoxButton> buttons_of(int type) {
    using B = QMessageBox;
    switch (type) {
        case MB_OK: return {{B::Ok, MB_RESULT_OK}};
        case MB_OK_CANCEL: return {{B::Ok, MB_RESULT_OK}, {B::Cancel, MB_RESULT_CANCEL}};
        case MB_RETRY_CANCEL: return {{B::Retry, MB_RESULT_OK}, {B::Cancel, MB_RESULT_CANCEL}};
        case MB_YES_NO: return {{B::Yes, MB_RESULT_OK}, {B::No, MB_RESULT_NO}};
        case MB_YES_NO_CANCEL:
            return {{B::Yes, MB_RESULT_OK}, {B::No, MB_RESULT_NO}, {B::Cancel, MB_RESULT_CANCEL}};
        case MB_ABORT_RETRY_IGNORE:
            return {{B::Abort, MB_RESULT_NO}, {B::Retry, MB_RESULT_OK}, {B::Ignore, MB_RESULT_CANCEL}};
        default: return {};
    }
}

QMessageBox::Icon icon_of(int icon) {
    switch (icon) {
        case MB_ICON_STOP: return QMessageBox::Critical;
        case MB_ICON_QUESTION: return QMessageBox::Question;
        case MB_ICON_EXCLAMATION: return QMessageBox::Warning;
        case MB_ICON_INFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// Line breaks for CR LF, CR and LF; the blanks at the end of each line go.
std::string box_text(std::string_view text) {
    const std::string unified = unify_line_breaks(text);
    std::string out;
    out.reserve(unified.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = unified.find('\n', start);
        std::string_view line(unified.data() + start,
                              (end == std::string::npos ? unified.size() : end) - start);
        out += trim_trailing_blanks(line);
        if (end == std::string::npos) break;
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

QPointer<QMessageBox> g_shown;
std::vector<QAbstractButton*> g_buttons;

// A message box sizes itself to its text, and a short text under a long
// title gave a box whose title bar cut the title. The box is made at least
// as wide as its title needs (message_box_title_width): a spacer across the
// box's grid keeps that width, as the box's own layout ignores a minimum
// width.
void fit_title(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || caption.isEmpty()) return;
    const int width = message_box_title_width(caption.toStdString());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int message_box_title_width(std::string_view title) {
    ensure_application();
    // The title bar's font is the window manager's; the application's bold
    // font is as wide or wider on the usual desktops. The allowance holds the
    // title bar's icon and its buttons.
    QFont font = QApplication::font();
    font.setBold(true);
    constexpr int kTitleBarAllowance = 120;
    return QFontMetrics(font).horizontalAdvance(to_qstring(title)) + kTitleBarAllowance;
}

QWidget* shown_message_box() { return g_shown.data(); }
std::vector<QAbstractButton*> shown_message_box_buttons() {
    return g_shown ? g_buttons : std::vector<QAbstractButton*>{};
}

int show_message_box(int buttons, int icon, int default_button, std::string_view text,
                     std::string_view title) {
    ensure_application();
    const std::vector<BoxButton> shown_buttons = buttons_of(buttons);
    if (shown_buttons.empty()) {
        record_error(KIT_ERR_BAD_ARGUMENT, "WMessageBox");
        return MB_RESULT_FAILED;
    }
    const std::string shown = box_text(text);
    const std::string caption(trim_trailing_blanks(title));
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        if (KitWindow* w = find_window(current_window())) parent = w->widget();
    QMessageBox box(icon_of(icon), to_qstring(caption), QString(), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(to_qstring(shown));
    std::vector<QAbstractButton*> made;
    for (const BoxButton& b : shown_buttons) made.push_back(box.addButton(b.button));
    const int chosen = default_button >= 1 && default_button <= static_cast<int>(shown_buttons.size()) ? default_button : 1;
    box.setDefaultButton(static_cast<QPushButton*>(made[chosen - 1]));
    fit_title(box, to_qstring(caption));
    g_shown = &box;
    g_buttons = made;
    int result = MB_RESULT_FAILED;
    if (harness_active()) {
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        tv::testing::ModalRequest request;
        request.kind = tv::testing::ModalRequest::Kind::MessageBox;
        request.title = caption;
        request.text = shown;
        request.buttons = buttons;
        request.icon = icon;
        request.default_button = chosen;
        tv::testing::ModalAnswer answer;
        scripted_answer(request, answer);
        result = answer.button;
        // A responder may have pressed one of the box's buttons itself.
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i] == box.clickedButton()) result = shown_buttons[i].result;
        bool possible = result == MB_RESULT_FAILED;
        for (const BoxButton& b : shown_buttons) possible = possible || b.result == result;
        if (!possible) {
            std::fprintf(stderr, "kit test harness: result %d is no button of the message box \"%s\"\n",
                         result, shown.c_str());
            std::abort();
        }
        box.hide();
    } else {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i] == clicked) result = shown_buttons[i].result;
    }
    g_shown = nullptr;
    g_buttons.clear();
    return result;
}

}  // namespace tv::kit

void WMessageBox(int buttons, int icon, int default_button, std::string_view text, std::string_view title) {
    // Lines held back by the plotter reach the windows before a dialog takes over.
    tv::kit::flush_deferred_drawing();
    tv::kit::set_common_dialog_result(tv::kit::show_message_box(buttons, icon, default_button, text, title));
}
