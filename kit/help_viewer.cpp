// The kit's help viewer: an HTML file shown in a browser window of its own.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include "kit/gui_internal.h"
#include "kit/kit_internal.h"

namespace tv::kit {
namespace {

struct HelpState {
    QPointer<QTextBrowser> viewer;
    std::string path;
} g_help;

// The HTML file to show for a help-file name: the name itself when it is an
// HTML file, else the same name with ".html"; a relative name is looked for in
// the current folder, then beside the program.
QString find_help_file(const QString& name) {
    QFileInfo info(name);
    QString file = name;
    const QString suffix = info.suffix().toLower();
    if (suffix != "html" && suffix != "htm") {
        file = info.suffix().isEmpty() ? name + ".html"
                                       : name.left(name.size() - info.suffix().size()) + "html";
    }
    QFileInfo candidate(file);
    if (candidate.isFile()) return candidate.absoluteFilePath();
    if (candidate.isRelative()) {
        QFileInfo beside(QDir(QCoreApplication::applicationDirPath()), file);
        if (beside.isFile()) return beside.absoluteFilePath();
    }
    return QString();
}

}  // namespace

QWidget* help_viewer() { return g_help.viewer; }
std::string help_viewer_path() { return g_help.path; }

void close_help_viewer() {
    if (g_help.viewer) delete g_help.viewer.data();
    g_help.path.clear();
}

}  // namespace tv::kit

using namespace tv::kit;

void WHelpFile(std::string_view file, int /*topic*/) {
    ensure_application();
    const QString path = find_help_file(to_qstring(trim_trailing_blanks(file)).trimmed());
    if (path.isEmpty()) {
        record_error(KIT_ERR_FILE, "WHelpFile");
        return;
    }
    if (!g_help.viewer) {
        g_help.viewer = new QTextBrowser();
        g_help.viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        g_help.viewer->setOpenExternalLinks(true);
        g_help.viewer->resize(700, 600);
    }
    g_help.viewer->setSource(QUrl::fromLocalFile(path));
    g_help.viewer->setWindowTitle(g_help.viewer->documentTitle().isEmpty()
                                      ? QFileInfo(path).fileName()
                                      : g_help.viewer->documentTitle());
    g_help.path = from_qstring(path);
    g_help.viewer->show();
    g_help.viewer->raise();
    g_help.viewer->activateWindow();
}
