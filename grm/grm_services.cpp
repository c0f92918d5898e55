/*
 * Holds the single record of callables and wraps some of its entries, so that callers need not
 * test for an empty one. Calling an empty std::function would throw.
 */
#include "grm/grm_services.h"

namespace tv {

namespace {
GrmServices services;
}  // namespace

GrmServices& grm_services() { return services; }

void reset_grm_services() { services = GrmServices{}; }

void grm_draw_labels(int plot_kind, AXISREC& axes) {
    if (services.DRAWLABELS) services.DRAWLABELS(plot_kind, axes);
}

void grm_depth_section_dialog(int& status) {
    // Set before the call, so an empty entry, or a dialog that leaves status untouched, reads as
    // Cancel.
    status = -1;
    if (services.DEPSECTDLG) services.DEPSECTDLG(status);
}

void grm_time_depth_dialog(DDSECTION& section, int& status) {
    status = -1;
    if (services.TIMEDEPTHDLG) services.TIMEDEPTHDLG(section, status);
}

int grm_proceed(std::string_view question) {
    int status = -1;
    if (services.PROCEEDDLG) services.PROCEEDDLG(question, status);
    return status;
}

int grm_login(std::string_view question) {
    int status = -1;
    if (services.LOGINDLG) services.LOGINDLG(question, status);
    return status;
}

}  // namespace tv
