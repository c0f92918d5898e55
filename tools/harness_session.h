#pragma once
// The program driven through the kit's harness as a user drives it: menu
// commands, dialogs answered with what a user would type or leave as
// proposed, file dialogs answered with chosen names. Shared by the example
// maker and the screenshot program, which both run the real program's
// windows (offscreen or on a virtual display) and never call its routines
// except to read what they show.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/kit.h"
#include "kit/testing.h"
#include "library/display_flags.h"
#include "library/message_wait.h"
#include "library/settings_location.h"
#include "resources/command_ids.h"
#include "shell/program.h"

namespace tv::tools {

namespace t = tv::testing;

// The Print Selection dialog of the main window's File > Print...; the No
// of File > Exit's question whether to save the changes.
inline constexpr int kPrintSelectionDialog = 181;
inline constexpr int kSaveChangesDialog = 186, kSaveChangesNo = 7;

// The GRM dialogs that wait in loops of their own: the analysis kind and
// the fit statistics; the parameter dialog with its review switches.
inline constexpr int kGrmAnalysisDialog = 204;
inline constexpr int kGrmFitDialog = 153;
inline constexpr int kGrmParameterDialog = 155;
inline constexpr int kGrmReviewField = 1039, kGrmReviewTimeField = 1040, kGrmWaitField = 1042;
class Session {
public:
    // The settings live in a temporary home of their own (removed at the
    // end), so the user's settings are neither read nor changed.
    explicit Session(const std::string& name) {
        home_ = (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(home_);
        set_home_lookup([h = home_] { return h; });
        t::start();
        answer_every_request();
    }
    ~Session() {
        set_home_lookup({});
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Answers for the next file dialogs, in order.
    void choose_files(std::vector<std::string> names) { files_.push_back(std::move(names)); }
    // What a dialog gets before its OK (fields set as a user would).
    void fill_dialog(int dialog, std::function<void()> fill) { fills_[dialog] = std::move(fill); }
    // The answer to message boxes from now on (MB_RESULT_OK: OK or Yes).
    void answer_messages(int result) { message_result_ = result; }
    // The exit button a dialog gets from now on in place of OK (1).
    void press_in_dialog(int dialog, int button) { buttons_[dialog] = button; }
    // The printer set-up from now on: OK with printing into this PDF file
    // ("" : Cancel, as before any call), on the paper ("A4", "Letter") and in
    // the orientation (1 landscape, 2 portrait) chosen there ("" and 0: as
    // they are).
    void print_into(const std::string& pdf, const std::string& paper = "", int orientation = 0) {
        pdf_ = pdf;
        paper_ = paper;
        orientation_ = orientation;
    }

    // Starts the program as from the command line with `project` (may be
    // empty) and serves what the window system queued.
    bool start(const std::string& project) {
        if (start_program_with(project) != 0) return fail("the program did not start");
        return settle();
    }

    // Serves the queued messages; false once the program ended.
    static bool settle() {
        while (t::pending_messages() > 0)
            if (!serve_message()) return false;
        return !loop_state.finished;
    }

    // Chooses a menu item of a window as a mouse click would, and serves it.
    bool menu(int id, int window = 0) {
        if (!settle()) return fail("the program ended before command " + std::to_string(id));
        if (!t::click_menu_item(window, id)) {
            // Items of a child window's menu bar that the harness does not
            // show: the message a click sends.
            t::post_message(MSG_MENU, window, id);
        }
        return settle() || loop_state.finished;
    }

    // GRM Interpretation from the main window's menu with the review off,
    // the proposed analysis, the fit statistics taken, then Make Composite
    // Section with its editor's OK, the depth composite and Close.
    // `in_grm_window` runs when the fit statistics are shown, with the GRM
    // window's first run drawn; the GRM window's commands `after_fit` (File >
    // Print..., an export) are chosen once they are taken, and
    // `after_composite` once the depth composite is shown.
    bool grm_interpretation(int command, std::function<void()> in_grm_window = {},
                            std::vector<int> after_fit = {}, std::vector<int> after_composite = {}) {
        fill_dialog(kGrmParameterDialog, [] {
            WDialogPutCheckBox(kGrmReviewField, 0);
            WDialogPutCheckBox(kGrmWaitField, 0);
            WDialogPutReal(kGrmReviewTimeField, 0.0f);
        });
        bool analysed = false, fitted = false;
        set_dialog_idle_hook([&](int dialog) {
            if (dialog == kGrmAnalysisDialog && !analysed) {
                analysed = true;
                t::post_push_button(kGrmAnalysisDialog, 1);
                return;
            }
            if (dialog != kGrmFitDialog || fitted) {
                std::fprintf(stderr, "dialog %d waits: closed\n", dialog);
                t::post_push_button(dialog, 0);
                return;
            }
            fitted = true;
            if (in_grm_window) in_grm_window();
            t::post_push_button(kGrmFitDialog, 1);
            for (int id : after_fit) t::post_message(MSG_MENU, 0, id);
            t::post_message(MSG_MENU, 0, kCmdMakeCompositeSection);
            t::post_message(MSG_MENU, 0, 1);
            t::post_message(MSG_MENU, 0, kCmdGrmDepthComposite);
            for (int id : after_composite) t::post_message(MSG_MENU, 0, id);
            t::post_message(MSG_MENU, 0, 1);
        });
        const bool served = menu(command);
        set_dialog_idle_hook({});
        if (!analysed || !fitted) return fail("the GRM run did not reach its fit statistics");
        return served;
    }

    // File > Print... of the main window into a PDF file, with every item of
    // the Print Selection dialog ticked: the graphic and every table; the
    // paper and orientation as print_into takes them.
    bool print_report(const std::string& pdf, const std::string& paper = "", int orientation = 0) {
        print_into(pdf, paper, orientation);
        fill_dialog(kPrintSelectionDialog, [] {
            for (int field : t::dialog_fields(kPrintSelectionDialog))
                if (t::dialog_field(kPrintSelectionDialog, field).kind == "check") WDialogPutCheckBox(field, 1);
        });
        const bool served = menu(kCmdPrint);
        print_into("");
        fills_.erase(kPrintSelectionDialog);
        if (!std::filesystem::is_regular_file(pdf)) return fail("the print wrote no " + pdf);
        return served;
    }

    // File > Exit, leaving the project unsaved: No to every question.
    void quit_without_saving() {
        answer_messages(MB_RESULT_NO);
        press_in_dialog(kSaveChangesDialog, kSaveChangesNo);
        menu(kCmdExit);
    }

    static bool fail(const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        return false;
    }

private:
    std::string home_;
    std::deque<std::vector<std::string>> files_;
    std::map<int, std::function<void()>> fills_;
    std::map<int, int> buttons_;
    int message_result_ = MB_RESULT_OK;
    std::string pdf_, paper_;
    int orientation_ = 0;

    // One responder that answers every modal request and queues itself
    // again: dialogs with OK after their fill, message boxes with the chosen
    // result, file dialogs with the next names (Cancel when none is left).
    // Dialogs press OK unless press_in_dialog named another button.
    // Each request is written out, so a run can be followed.
    void answer_every_request() {
        t::respond([this](const t::ModalRequest& r) {
            t::ModalAnswer a;
            switch (r.kind) {
                case t::ModalRequest::Kind::Dialog: {
                    std::printf("  dialog %d\n", r.dialog);
                    auto it = fills_.find(r.dialog);
                    if (it != fills_.end()) it->second();
                    auto b = buttons_.find(r.dialog);
                    a.button = b != buttons_.end() ? b->second : 1;
                    break;
                }
                case t::ModalRequest::Kind::MessageBox:
                    std::printf("  message: %s\n", r.text.c_str());
                    a.button = message_result_;
                    break;
                case t::ModalRequest::Kind::SelectFile:
                case t::ModalRequest::Kind::SelectFiles:
                case t::ModalRequest::Kind::SelectDir:
                    if (!files_.empty()) {
                        a.names = files_.front();
                        files_.pop_front();
                    }
                    a.button = a.names.empty() ? 0 : 1;
                    std::printf("  file dialog \"%s\": %zu chosen\n", r.title.c_str(), a.names.size());
                    break;
                case t::ModalRequest::Kind::HardcopyOptions:
                    a.button = pdf_.empty() ? 0 : 1;
                    if (!pdf_.empty()) a.names = {pdf_};
                    t::choose_print_paper(paper_, orientation_);
                    std::printf("  printer set-up: %s\n", pdf_.empty() ? "Cancel" : pdf_.c_str());
                    break;
            }
            answer_every_request();
            return a;
        });
    }
};

}  // namespace tv::tools
