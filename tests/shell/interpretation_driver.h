#pragma once
// The steps of an interpretation as a user takes them in the main window,
// through the kit's harness only: menu commands, the dialogs answered with
// what a user would type, mouse drags in the model. No test framework here,
// so the benchmarks drive the program the same way; each step says whether
// it ran to its end.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "grm/grm_services.h"
#include "kit/kit.h"
#include "kit/testing.h"
#include "library/axis.h"
#include "library/message_wait.h"
#include "model/travel_times.h"
#include "resources/command_ids.h"
#include "shell/calculate_commands.h"
#include "shell/program.h"
#include "storage/records/grm_results.h"
#include "storage/records/grm_section.h"

namespace tv::test::drive {

namespace t = tv::testing;

// Serves what the window system queued; false once the program ended.
inline bool settle() {
    while (t::pending_messages() > 0)
        if (!serve_message()) return false;
    return !loop_state.finished;
}

// A menu item of the main window chosen and its command served.
inline bool choose(int id) { return settle() && t::click_menu_item(0, id) && settle(); }

// The window point of a model position (distance, elevation) in the main
// window's model graph.
inline int model_px(float x) { return static_cast<int>(std::lround(1000.0f * (PLOFX(x, BDAXES) + BDAXES.XORIG))); }
inline int model_py(float z) {
    return 10000 - static_cast<int>(std::lround(1250.0f * (PLOFY(z, BDAXES) + BDAXES.YORIG)));
}

// A left-button drag in the main window as a hand makes it: hover, press,
// a move held past the drag delay, release.
class Mouse {
public:
    bool drag(int x0, int y0, int x1, int y1) {
        return send(MSG_MOUSE_MOVE, 0, x0, y0, 10) && send(MSG_MOUSE_DOWN, 1, x0, y0, 10) &&
               send(MSG_MOUSE_MOVE, 1, x1, y1, 250) && send(MSG_MOUSE_UP, 1, x1, y1, 50);
    }

private:
    int clock_ = 100000;
    bool send(int type, int button, int x, int y, int after) {
        if (!settle()) return false;
        clock_ += after;
        t::post_message(type, 0, button, x, y, clock_);
        return serve_message();
    }
};

// The first and the last node (0-based vertex indices) of boundary i
// (1-based) of a model laid out as the estimates lay it out: the nodes along
// the line, then four closing vertices.
inline std::pair<int, int> boundary_nodes(const LAYERMODEL& m, int i) {
    return {m.IV1[static_cast<std::size_t>(i - 1)] - 1, m.IV2[static_cast<std::size_t>(i - 1)] - 5};
}

// Depth below the ground of boundary i at x, between the model's nodes (a
// negative value when x lies outside them by more than a millimetre).
inline float boundary_depth(const LAYERMODEL& m, int i, float x) {
    const auto [first, last] = boundary_nodes(m, i);
    if (last < first) return -1.0f;
    const float x0 = m.XVRT[static_cast<std::size_t>(first)], xn = m.XVRT[static_cast<std::size_t>(last)];
    if (x < x0 && x > x0 - 1.0e-3f) x = x0;
    if (x > xn && x < xn + 1.0e-3f) x = xn;
    for (int k = first; k < last; ++k) {
        const float xa = m.XVRT[static_cast<std::size_t>(k)], xb = m.XVRT[static_cast<std::size_t>(k + 1)];
        if (x < xa || x > xb || xb <= xa) continue;
        const float za = m.ZVRT[static_cast<std::size_t>(k)], zb = m.ZVRT[static_cast<std::size_t>(k + 1)];
        return ground_elevation(m, x) - (za + (zb - za) * (x - xa) / (xb - xa));
    }
    return -1.0f;
}

// Answers for Estimate Model: the parameters (layers, geophones per node),
// the layer table as proposed, the two inversions with a user's settings
// (iterations, stop ratio) and the box between them.
inline void answer_estimate(int layers, int per_node, int iterations = 20, float ratio = 0.999f) {
    t::answer_dialog(148, 1, [=] {
        WDialogPutInteger(1002, layers);
        WDialogPutInteger(1008, per_node);
    });
    t::answer_dialog(157, 1);
    auto inversion = [=] {
        WDialogPutInteger(1021, iterations);
        WDialogPutReal(1022, ratio);
        WDialogPutReal(1024, 0.0f);
    };
    t::answer_dialog(151, 1, inversion);
    t::answer_message_box(MB_RESULT_OK);
    t::answer_dialog(151, 1, inversion);
}

// Position ranges covered by unmasked GRM segments when the composite
// section was made.
struct Coverage {
    std::vector<std::pair<float, float>> ranges;
    bool covers(float x) const {
        for (const auto& [a, b] : ranges)
            if (x >= std::min(a, b) - 1.0e-3f && x <= std::max(a, b) + 1.0e-3f) return true;
        return false;
    }
};

// GRM Interpretation from the Calculate menu with the plain X-Y analysis and
// no review: the parameters and the analysis kind accepted, the fit
// statistics accepted, then Make Composite Section with the depth-section
// dialog and the Time Depth Editor accepted, the depth composite, its views
// by key (T time-depth, E elevation, D depth, E) and Close. The
// GRM window's messages are queued when a dialog of its own waits. `fault`
// names what did not happen; `messages` receives the texts of the message
// boxes answered on the way.
inline bool run_grm(Coverage& coverage, std::string& fault, std::vector<std::string>& messages) {
    constexpr int kAnalysisDialog = 204, kParameterDialog = 155, kFitDialog = 153;
    constexpr int kReviewField = 1039, kWaitField = 1042;
    coverage.ranges.clear();
    GrmServices& sv = grm_services();
    const auto editor = sv.TIMEDEPTHDLG;
    int editors = 0;
    sv.TIMEDEPTHDLG = [&, editor](DDSECTION& s, int& status) {
        ++editors;
        coverage.ranges.clear();
        for (int k = 0; k < td_results.NSEGS; ++k) {
            const TDSEGMENT& g = td_results.SEGS[static_cast<std::size_t>(k)];
            if (g.MASKED || g.NPTS < 1) continue;
            coverage.ranges.emplace_back(g.XPOS.front(), g.XPOS[static_cast<std::size_t>(g.NPTS - 1)]);
        }
        editor(s, status);
    };
    bool analysed = false;
    int fits = 0;
    set_dialog_idle_hook([&](int dialog) {
        if (dialog == kAnalysisDialog && !analysed) {
            analysed = true;
            t::post_push_button(kAnalysisDialog, 1);
            return;
        }
        if (dialog != kFitDialog || fits > 0) {
            fault = "dialog " + std::to_string(dialog) + " waits";
            t::post_push_button(dialog, 0);
            return;
        }
        ++fits;
        t::post_push_button(kFitDialog, 1);
        t::post_message(MSG_MENU, 0, kCmdMakeCompositeSection);
        t::post_message(MSG_MENU, 0, 1);  // the editor's OK
        t::post_message(MSG_MENU, 0, kCmdGrmDepthComposite);
        for (char key : {'T', 'E', 'D', 'e'}) t::post_message(MSG_KEY_DOWN, 0, key);
        t::post_message(MSG_MENU, 0, 1);  // Close
    });
    // The parameter dialog with the review off, and the depth-section dialog.
    t::answer_dialog(kParameterDialog, 1, [] {
        WDialogPutCheckBox(kReviewField, 0);
        WDialogPutCheckBox(kWaitField, 0);
    });
    // Messages the run shows on the way to the composite section (a section
    // without surface velocities says so) are answered OK; each queues the
    // answer to what comes next.
    std::function<t::ModalAnswer(const t::ModalRequest&)> section_or_message;
    section_or_message = [&](const t::ModalRequest& r) {
        t::ModalAnswer a;
        if (r.kind == t::ModalRequest::Kind::MessageBox) {
            messages.push_back(r.text);
            a.button = MB_RESULT_OK;
            t::respond(section_or_message);
        } else {
            a.button = 1;
        }
        return a;
    };
    t::respond(section_or_message);
    const bool served = choose(kCmdGrmInterpretation);
    set_dialog_idle_hook({});
    sv.TIMEDEPTHDLG = editor;
    if (!served) fault = "the program ended";
    else if (!analysed) fault = "no analysis dialog";
    else if (fits != 1) fault = "no fit statistics";
    else if (editors != 1) fault = "no time-depth editor";
    else if (t::pending_responders() != 0) fault = "a dialog was not asked";
    else if (!dd_section.LPRESENT) fault = "no composite section";
    return fault.empty();
}

}  // namespace tv::test::drive
