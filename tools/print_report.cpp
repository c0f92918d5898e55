// The printed report of a project as the program prints it: the project is
// opened, File > Print... is chosen with printing into a PDF file, and every
// item of the Print Selection dialog is ticked (the graphic and every table).
// Nothing is saved: the project is left as it was.
//
//   print_report <project.TVL> <report.pdf> [portrait]
//
// "portrait" prints on portrait paper (the print set-up's default otherwise).
//
// Run by tools/print_report.sh.

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/harness_session.h"

namespace {

namespace fs = std::filesystem;
using tv::tools::Session;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <project.TVL> <report.pdf> [portrait]\n", argv[0]);
        return 2;
    }
    const fs::path project = fs::absolute(argv[1]);
    const fs::path pdf = fs::absolute(argv[2]);
    if (!fs::is_regular_file(project)) {
        Session::fail("no project " + project.string());
        return 1;
    }
    std::error_code ec;
    fs::remove(pdf, ec);
    Session session("tarnoval_report");
    bool ok = session.start(project.string());
    if (ok && !tv::loop_state.LLOADED) ok = Session::fail("the project did not load");
    const int orientation = argc > 3 && std::string(argv[3]) == "portrait" ? 2 : 0;
    ok = ok && session.print_report(pdf.string(), "", orientation);
    if (ok) std::printf("wrote %s\n", pdf.string().c_str());
    session.quit_without_saving();
    return ok ? 0 : 1;
}
