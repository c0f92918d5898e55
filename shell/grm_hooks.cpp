#include "shell/grm_hooks.h"

#include "dialogs/grm_section_dialogs.h"
#include "grm/grm_services.h"
#include "shell/labels.h"

namespace tv {

void install_grm_services() {
    GrmServices& s = grm_services();
    s.DRAWLABELS = [](int plot_kind, AXISREC& axes) { DRAWLABELS(plot_kind, axes); };
    s.DEPSECTDLG = [](int& status) { DEPSECTDLG(status); };
    s.TIMEDEPTHDLG = [](DDSECTION& section, int& status) { TIMEDEPTHDLG(section, status); };
}

}  // namespace tv
