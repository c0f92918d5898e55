// Hardcopy: the set-up dialog and its options, driver selection, pages and
// print jobs, and the output of recorded pages to the printer (or a PDF
// file) and to DXF, CGM and WMF files. While a hardcopy is open, drawing done
// with its source window current is recorded on the page; one recording
// feeds every driver.
#include <QApplication>
#include <QDir>
#include <QGlyphRun>
#include <QLocale>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/graphics_internal.h"
#include "kit/gui_internal.h"
#include "kit/kit_internal.h"

namespace tv::kit {
namespace {

// Texts the kit shows when output fails.
constexpr const char* kFailureTitle = "Hardcopy";
constexpr const char* kCannotWrite = "The graphics file could not be written:";
constexpr const char* kCannotPrint = "The pages could not be printed:";
constexpr const char* kReadOnlyTarget = "File is Read-Only. Please change file attributes:";
constexpr const char* kPrintDialogTitle = "Print Setup";
// Where printing goes when no printer exists and no file was chosen: a PDF
// file of this name in the user's home folder.
constexpr const char* kDefaultPdfName = "tarnoval-print.pdf";

constexpr int kDriverPrinter = 0;
constexpr int kOptionCount = 5;
constexpr int kStartOptions[kOptionCount] = {749, 569, 22, 22, 1};
constexpr int kLandscape = 1, kPortrait = 2;

struct Hardcopy {
    bool hooked = false;
    int options[kOptionCount] = {749, 569, 22, 22, 1};
    int driver = kDriverPrinter;     // for the next hardcopy
    bool open = false;
    bool to_file = false;
    int open_driver = kDriverPrinter;
    std::string file;                // a file hardcopy's target
    int source = 0;                  // the window current when the hardcopy opened
    RecordedPage page;                       // the page being drawn
    std::vector<RecordedPage> job;           // pages completed for the printer
    std::string pdf_file;            // printing goes to this PDF file ("" = the printer)
    bool layout_set = false;
    QPageLayout layout;              // paper and margins (orientation comes from option 5)
    std::unique_ptr<QPrinter> printer;
    int dialog_result = 0;
    std::vector<tv::testing::HardcopyOutput> log;
    // Under the harness: what the answer to the set-up dialog chooses.
    std::string chosen_paper;
    int chosen_orientation = 0;
} hc;

void ensure_hooks() {
    flush_deferred_drawing();
    if (hc.hooked) return;
    hc.hooked = true;
    add_harness_reset_listener([] { hc.log.clear(); });
    add_close_listener([] { reset_hardcopy_state(); });
}

QPageLayout::Orientation orientation_of(int option) {
    return option == kPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

QPrinter& printer() {
    ensure_application();
    if (!hc.printer) hc.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *hc.printer;
}

// A paper with quarter-inch margins.
QPageLayout start_layout(QPageSize::PageSizeId paper) {
    return QPageLayout(QPageSize(paper), QPageLayout::Landscape, QMarginsF(0.25, 0.25, 0.25, 0.25),
                       QPageLayout::Inch);
}

// Paper and margins: those of the set-up dialog once it was accepted, else
// A4 (Letter where the locale measures in inches) with quarter-inch margins.
QPageLayout page_layout(int orientation) {
    if (!hc.layout_set) {
        ensure_application();
        const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        hc.layout = start_layout(us ? QPageSize::Letter : QPageSize::A4);
        hc.layout_set = true;
    }
    QPageLayout l = hc.layout;
    l.setOrientation(orientation_of(orientation));
    return l;
}

void new_page() {
    hc.page = RecordedPage();
    hc.page.orientation = hc.options[4];
    const QRectF frame = page_layout(hc.page.orientation).paintRect(QPageLayout::Inch);
    hc.page.width_in = frame.width();
    hc.page.height_in = frame.height();
}

bool page_drawn(const RecordedPage& p) { return !p.primitives.empty(); }

tv::testing::HardcopyPage logged(const RecordedPage& p) {
    tv::testing::HardcopyPage out;
    out.orientation = p.orientation;
    out.width_in = p.width_in;
    out.height_in = p.height_in;
    out.primitives = p.journal;
    return out;
}

// Tells the user that output failed: a message box (under the harness, its
// scripted answer).
void report_failure(const std::string& text) {
    if (harness_active()) {
        tv::testing::ModalRequest r;
        r.kind = tv::testing::ModalRequest::Kind::MessageBox;
        r.title = kFailureTitle;
        r.text = text;
        tv::testing::ModalAnswer a;
        scripted_answer(r, a);
        return;
    }
    QMessageBox::warning(nullptr, QString::fromUtf8(kFailureTitle), to_qstring(text));
}

// ---------------------------------------------------------------- the printer driver

QColor colour_of(int rgb) { return QColor(rgb_red(rgb), rgb_green(rgb), rgb_blue(rgb)); }

// Where a page's frame lies in the printable area `paint` (device units):
// the whole area, or, for a page with a margin, the frame scaled with its
// proportions kept so that frame and margin fill the area's width, at the
// area's left edge and centred in its height.
QRectF frame_on_paper(const RecordedPage& page, const QRectF& paint) {
    const double scale = 1.0 / (1.0 + page_margin(page));
    const QSizeF size = paint.size() * scale;
    return QRectF(QPointF(paint.left(), paint.top() + (paint.height() - size.height()) / 2), size);
}

// Draws a recorded page into its frame `frame` (device units) at `dpi`;
// with `gray` every colour is drawn as its grey level, as a printer set to
// grey scale prints it.
void render_page(QPainter& painter, const RecordedPage& page, const QRectF& frame, double dpi, bool gray) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(frame.topLeft());
    const QSizeF size = frame.size();
    for (const PagePrimitive& p : page.primitives) {
        QColor c = colour_of(p.rgb);
        if (gray) {
            const int level = qGray(c.rgb());
            c = QColor(level, level, level);
        }
        switch (p.kind) {
            case PagePrimitive::Polyline: {
                QPen pen(c);
                pen.setWidthF(p.line_width * dpi / kPageDpi);
                pen.setStyle(p.dashed ? Qt::DashLine : Qt::SolidLine);
                pen.setCapStyle(Qt::FlatCap);
                pen.setJoinStyle(Qt::RoundJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                QPolygonF poly;
                for (std::size_t i = 0; i + 1 < p.points.size(); i += 2)
                    poly << QPointF(p.points[i] * size.width(), p.points[i + 1] * size.height());
                painter.drawPolyline(poly);
                break;
            }
            case PagePrimitive::Polygon: {
                QPainterPath path;
                path.setFillRule(Qt::OddEvenFill);
                QPolygonF poly;
                for (std::size_t i = 0; i + 1 < p.points.size(); i += 2)
                    poly << QPointF(p.points[i] * size.width(), p.points[i + 1] * size.height());
                path.addPolygon(poly);
                path.closeSubpath();
                painter.fillPath(path, c);
                break;
            }
            case PagePrimitive::Rect:
                painter.fillRect(QRectF(QPointF(p.points[0] * size.width(), p.points[1] * size.height()),
                                        QPointF(p.points[2] * size.width(), p.points[3] * size.height())),
                                 c);
                break;
            case PagePrimitive::Text: {
                TextSpec spec;
                spec.family = p.family;
                spec.style = p.style;
                spec.cell_height = p.height * size.height();
                spec.nominal_width = p.width * size.width();
                spec.angle = p.angle;
                spec.halign = p.halign;
                const TextLayout layout =
                    layout_text(spec, text_of(p.text), QPointF(p.x * size.width(), p.y * size.height()));
                if (!layout.face || !layout.face->valid || layout.glyphs.isEmpty()) break;
                painter.save();
                painter.setTransform(layout.to_device, true);
                painter.setPen(c);
                // Characters written one by one at their laid-out places keep
                // the text readable from the file; glyphs without their
                // characters are drawn as a run.
                const QList<uint> chars = text_of(p.text).toUcs4();
                if (layout.face->font_valid && chars.size() == layout.glyphs.size()) {
                    painter.setFont(layout.face->font);
                    for (qsizetype i = 0; i < chars.size(); ++i) {
                        const char32_t ch = chars[i];
                        if (ch != U' ') painter.drawText(layout.positions[i], QString::fromUcs4(&ch, 1));
                    }
                } else {
                    QGlyphRun run;
                    run.setRawFont(layout.face->raw);
                    run.setGlyphIndexes(layout.glyphs);
                    run.setPositions(layout.positions);
                    painter.drawGlyphRun(QPointF(0, 0), run);
                }
                painter.restore();
                break;
            }
        }
    }
    painter.restore();
}

// A target that exists and may not be written: no write permission for
// anyone (also for root, whom the rename over it would let through), or a
// folder. Such a target is refused before anything is written.
bool refused_target(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Paints the job's pages on a paged device (the printer, or a PDF writer)
// that has the first page's layout and whose painter's origin is the
// printable area's corner, in grey levels with `gray`. False when painting
// could not begin.
bool paint_pages(QPagedPaintDevice& device, int resolution, const std::vector<RecordedPage>& pages,
                 bool gray = false) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.setPageOrientation(orientation_of(pages[i].orientation));
            device.newPage();
        }
        const QRectF paint(QPointF(0, 0), device.pageLayout().paintRectPixels(resolution).size());
        render_page(painter, pages[i], frame_on_paper(pages[i], paint), resolution, gray);
    }
    painter.end();
    return true;
}

// Writes what `write` puts on the device into a fresh temporary file beside
// the file `path` names (through links) and puts it in that file's place,
// so a failed write leaves the old file as it was. The device writes to the
// descriptor of the temporary file's create, never to a name another program
// could have taken over.
bool save_through_temporary(const std::string& path, const std::function<bool(QIODevice&)>& write) {
    const std::string target = IOsFileTarget(path);
    std::string temp;
    int handle = -1;
    IOsTempFile(target, temp, handle);
    if (handle < 0) return false;
    QFile out;
    bool written = out.open(temp_file_descriptor(handle), QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    written = written && write(out) && out.flush() && out.error() == QFileDevice::NoError;
    out.close();
    if (!written) {
        discard_temp_file(handle);
        return false;
    }
    return replace_with_temp_file(handle, target);
}

// The resolution of a printed PDF file, as the printer's high resolution
// gives it.
constexpr int kPdfResolution = 1200;

// Prints the job's pages as one document. False with `error` set on failure.
bool print_pages(const std::vector<RecordedPage>& pages, const std::string& pdf, std::string& error,
                 bool& read_only) {
    read_only = false;
    QPrinter& pr = printer();
    std::string target;
    if (!pdf.empty()) {
        target = pdf;
    } else if (QPrinterInfo::availablePrinters().isEmpty() || pr.outputFormat() == QPrinter::PdfFormat) {
        target = pr.outputFileName().isEmpty()
                     ? from_qstring(QDir::home().filePath(QString::fromUtf8(kDefaultPdfName)))
                     : from_qstring(pr.outputFileName());
    }
    if (refused_target(target)) {
        error = target;
        read_only = true;
        return false;
    }
    if (target.empty()) {
        pr.setPageLayout(page_layout(pages.front().orientation));
        pr.setFullPage(false);
        if (paint_pages(pr, pr.resolution(), pages)) return true;
        error = from_qstring(pr.printerName());
        return false;
    }
    // A PDF file: the pages are written through the safe save. A link stays
    // a link: the file it names gets the pages. The PDF writer has no colour
    // mode of its own, so grey scale chosen in the print set-up is drawn as
    // grey levels.
    const bool gray = pr.colorMode() == QPrinter::GrayScale;
    const bool saved = save_through_temporary(target, [&](QIODevice& out) {
        QPdfWriter writer(&out);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(page_layout(pages.front().orientation));
        return paint_pages(writer, kPdfResolution, pages, gray);
    });
    if (!saved) error = IOsFileTarget(target);
    return saved;
}

// Sends the pages completed since the first hardcopy opened.
int send_job() {
    std::vector<RecordedPage> pages;
    pages.swap(hc.job);
    if (pages.empty()) return 0;
    tv::testing::HardcopyOutput out;
    out.driver = kDriverPrinter;
    out.file = hc.pdf_file;
    for (const RecordedPage& p : pages) out.pages.push_back(logged(p));
    if (harness_active()) hc.log.push_back(out);
    // Under the harness only a chosen PDF file is written; nothing reaches a
    // real printer.
    if (harness_active() && hc.pdf_file.empty()) return 0;
    std::string error;
    bool read_only = false;
    if (!print_pages(pages, hc.pdf_file, error, read_only)) {
        report_failure(std::string(read_only ? kReadOnlyTarget : kCannotPrint) + " " + error);
        return -1;
    }
    return 0;
}

// Writes the bytes through the safe save.
bool save_bytes(const std::string& path, const std::string& bytes) {
    return save_through_temporary(path, [&](QIODevice& out) {
        return out.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
    });
}

// Writes a file hardcopy's page with its driver.
int write_file() {
    tv::testing::HardcopyOutput out;
    out.driver = hc.open_driver;
    out.file = hc.file;
    out.pages.push_back(logged(hc.page));
    if (harness_active()) hc.log.push_back(out);
    bool ok = false;
    bool read_only = false;
    std::string error = hc.file;
    if (refused_target(hc.file)) {
        record_error(KIT_ERR_FILE, "IGrHardCopy");
        report_failure(std::string(kReadOnlyTarget) + " " + hc.file);
        return -1;
    }
    switch (hc.open_driver) {
        case HARDCOPY_DXF: ok = save_bytes(hc.file, dxf_bytes(hc.page)); break;
        case HARDCOPY_CGM: ok = save_bytes(hc.file, cgm_bytes({hc.page})); break;
        case HARDCOPY_WMF: ok = save_bytes(hc.file, wmf_bytes(hc.page)); break;
        default:  // the printer's driver into a file: a PDF
            ok = print_pages({hc.page}, hc.file, error, read_only);
            break;
    }
    if (!ok) {
        record_error(KIT_ERR_FILE, "IGrHardCopy");
        report_failure(std::string(kCannotWrite) + " " + error);
        return -1;
    }
    return 0;
}

void open_hardcopy(bool to_file, const std::string& file) {
    hc.open = true;
    hc.to_file = to_file;
    hc.file = file;
    hc.open_driver = hc.driver;
    hc.source = current_window();
    new_page();
    begin_page_surface(hc.source);
}

// Ends the open hardcopy: a printer page joins the job, a file is written.
int finish_hardcopy() {
    if (!hc.open) return 0;
    hc.open = false;
    if (hc.to_file) return write_file();
    if (page_drawn(hc.page)) hc.job.push_back(std::move(hc.page));
    hc.page = RecordedPage();
    return 0;
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return std::string();
    const std::size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

}  // namespace

double page_right_extent(const RecordedPage& page) {
    double right = 0;
    for (const PagePrimitive& p : page.primitives) {
        if (p.kind != PagePrimitive::Text) {
            for (std::size_t i = 0; i + 1 < p.points.size(); i += 2) right = std::max(right, p.points[i]);
            continue;
        }
        const TextPlacement t = place_text(p, page);
        if (t.advances.empty() || page.width_in <= 0) continue;
        // The stretch of the baseline from the first character that is not
        // a blank to the end of the last one (all of it when characters and
        // glyphs do not pair up).
        const QList<uint> chars = text_of(p.text).toUcs4();
        std::size_t first = 0, last = t.advances.size();
        if (chars.size() == static_cast<qsizetype>(t.advances.size())) {
            while (first < last && chars[static_cast<qsizetype>(first)] == U' ') ++first;
            while (last > first && chars[static_cast<qsizetype>(last - 1)] == U' ') --last;
            if (first == last) continue;
        }
        double from = 0;
        for (std::size_t i = 0; i < first; ++i) from += t.advances[i];
        double to = from;
        for (std::size_t i = first; i < last; ++i) to += t.advances[i];
        // The cell's corners: along the baseline (x part cos), across it from
        // the ascent above to the descent below (x part sin, downwards); an
        // italic's top leans forward.
        const double rad = t.angle * M_PI / 180.0;
        const double ux = std::cos(rad), nx = std::sin(rad);
        const double ascent = t.ascent, descent = t.cell_height - t.ascent;
        const double lean = font_face(p.family, p.style).slanted ? kItalicSlant * ascent : 0.0;
        for (double along : {from, to}) {
            right = std::max(right, (t.base_x + (along + lean) * ux - ascent * nx) / page.width_in);
            right = std::max(right, (t.base_x + along * ux + descent * nx) / page.width_in);
        }
    }
    return right;
}

double page_margin(const RecordedPage& page) {
    constexpr double kTolerance = 1e-6;  // a frame line on the right edge itself stays inside
    return page_right_extent(page) > 1.0 + kTolerance ? kFrameMargin : 0.0;
}

RecordedPage* active_page() {
    if (!hc.open || current_window() != hc.source) return nullptr;
    return &hc.page;
}

void clear_active_page(int rgb) {
    if (!hc.open) return;
    hc.page.primitives.clear();
    hc.page.journal.clear();
    tv::testing::DrawPrimitive cleared;
    cleared.kind = "clear";
    cleared.colour = rgb;
    if (harness_active()) hc.page.journal.push_back(cleared);
    if ((rgb & 0xFFFFFF) != 0xFFFFFF) {
        PagePrimitive p;
        p.kind = PagePrimitive::Rect;
        p.rgb = rgb & 0xFFFFFF;
        p.palette = -1;
        p.points = {0, 0, 1, 1};
        hc.page.primitives.push_back(std::move(p));
    }
}

void reset_hardcopy_state() {
    // Nothing drawn is lost when the kit closes: an open hardcopy is
    // finished and the job sent.
    if (hc.open) finish_hardcopy();
    if (!hc.job.empty()) send_job();
    const bool hooked = hc.hooked;
    std::vector<tv::testing::HardcopyOutput> log = std::move(hc.log);
    std::unique_ptr<QPrinter> kept = std::move(hc.printer);
    hc = Hardcopy();
    hc.hooked = hooked;
    hc.log = std::move(log);
    hc.printer = std::move(kept);
    if (hc.printer) {
        hc.printer->setOutputFileName(QString());
    }
}

void set_common_dialog_result(int result) { hc.dialog_result = result; }
int common_dialog_result() { return hc.dialog_result; }

}  // namespace tv::kit

namespace tv::testing {

const std::vector<HardcopyOutput>& hardcopy_log() { return tv::kit::hc.log; }
bool hardcopy_open() { return tv::kit::hc.open; }

void answer_hardcopy_options(int button, const std::string& pdf_file, const std::string& paper, int orientation) {
    respond([button, pdf_file, paper, orientation](const ModalRequest& r) {
        ModalAnswer a;
        if (r.kind != ModalRequest::Kind::HardcopyOptions) {
            std::fprintf(stderr, "kit test harness: expected the hardcopy options dialog, got \"%s\"\n",
                         r.title.c_str());
            std::abort();
        }
        a.button = button;
        if (!pdf_file.empty()) a.names = {pdf_file};
        choose_print_paper(paper, orientation);
        return a;
    });
}

void choose_print_grayscale(bool gray) {
    tv::kit::printer().setColorMode(gray ? QPrinter::GrayScale : QPrinter::Color);
}

void choose_print_paper(const std::string& paper, int orientation) {
    if (!paper.empty() && paper != "A4" && paper != "Letter") {
        std::fprintf(stderr, "kit test harness: no paper \"%s\" in the print set-up\n", paper.c_str());
        std::abort();
    }
    tv::kit::hc.chosen_paper = paper;
    tv::kit::hc.chosen_orientation = orientation;
}

}  // namespace tv::testing

// ---------------------------------------------------------------- public routines

using namespace tv::kit;

void IGrHardCopyOptions(int option, int value) {
    ensure_hooks();
    if (option >= 1 && option <= 4) {
        hc.options[option - 1] = value;
    } else if (option == 5 && (value == kLandscape || value == kPortrait)) {
        hc.options[4] = value;
    } else {
        record_error(KIT_ERR_BAD_ARGUMENT, "IGrHardCopyOptions");
    }
}

int InfoHardCopy(int option) {
    ensure_hooks();
    if (option >= 101 && option <= 105) return hc.options[option - 101];
    if (option == 106) return hc.open ? 1 : 0;
    record_error(KIT_ERR_BAD_ARGUMENT, "InfoHardCopy");
    return 0;
}

int WHardcopyOptions() {
    ensure_hooks();
    ensure_application();
    tv::testing::ModalRequest request;
    request.kind = tv::testing::ModalRequest::Kind::HardcopyOptions;
    request.title = kPrintDialogTitle;
    tv::testing::ModalAnswer answer;
    if (scripted_answer(request, answer)) {
        const int result = answer.button == 1 ? 1 : 0;
        if (result == 1) {
            if (!answer.names.empty()) hc.pdf_file = answer.names.front();
            if (!hc.chosen_paper.empty()) {
                hc.layout = start_layout(hc.chosen_paper == "Letter" ? QPageSize::Letter : QPageSize::A4);
                hc.layout_set = true;
            }
            if (hc.chosen_orientation == kLandscape || hc.chosen_orientation == kPortrait)
                hc.options[4] = hc.chosen_orientation;
        }
        hc.chosen_paper.clear();
        hc.chosen_orientation = 0;
        set_common_dialog_result(result);
        return result;
    }
    QPrinter& pr = printer();
    pr.setPageLayout(page_layout(hc.options[4]));
    KitWindow* main = find_window(0);
    QPrintDialog dialog(&pr, main ? main->widget() : nullptr);
    dialog.setWindowTitle(QString::fromUtf8(kPrintDialogTitle));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    const int result = dialog.exec() == QDialog::Accepted ? 1 : 0;
    if (result == 1) {
        QPageLayout chosen = pr.pageLayout();
        hc.options[4] = chosen.orientation() == QPageLayout::Portrait ? kPortrait : kLandscape;
        chosen.setOrientation(QPageLayout::Landscape);
        hc.layout = chosen;
        hc.layout_set = true;
        hc.pdf_file = pr.outputFormat() == QPrinter::PdfFormat ? from_qstring(pr.outputFileName()) : std::string();
        pr.setOutputFileName(QString());
    }
    set_common_dialog_result(result);
    return result;
}

void IGrHardCopySelect(int which, int driver) {
    ensure_hooks();
    if (which != 1) {
        record_error(KIT_ERR_BAD_ARGUMENT, "IGrHardCopySelect");
        return;
    }
    hc.driver = driver == HARDCOPY_DXF || driver == HARDCOPY_CGM || driver == HARDCOPY_WMF ? driver
                                                                                          : kDriverPrinter;
}

int IGrInit(std::string_view options) {
    ensure_hooks();
    // A page starts with horizontal text whatever the last drawing left: a
    // caption turned upright at the end of a plot does not turn the report
    // that follows it.
    reset_text_orientation();
    bool hardcopy = false;
    for (char c : options) hardcopy = hardcopy || std::toupper(static_cast<unsigned char>(c)) == 'H';
    if (hardcopy) return 0;  // prepares a page; an open hardcopy stays as it is
    // Back to the screen: whatever is still open is finished and the job sent.
    int status = finish_hardcopy();
    if (send_job() != 0) status = -1;
    hc.options[4] = kLandscape;
    if (blank(options)) hc.driver = kDriverPrinter;
    return status;
}

int IGrHardCopy(std::string_view action) {
    ensure_hooks();
    if (blank(action)) {
        if (hc.open) return 0;
        if (hc.driver != kDriverPrinter) {
            record_error(KIT_ERR_BAD_ARGUMENT, "IGrHardCopy");
            return -1;
        }
        open_hardcopy(false, std::string());
        return 0;
    }
    const std::string name = trimmed(action);
    if (name == "S" || name == "s") return finish_hardcopy();
    if (hc.open) return 0;  // a hardcopy is already open: it stays
    const std::string file = file_name_arg(name);
    if (file.empty()) {
        record_error(KIT_ERR_BAD_ARGUMENT, "IGrHardCopy");
        return -1;
    }
    open_hardcopy(true, file);
    return 0;
}

void IGrEndPage(std::string_view) {
    ensure_hooks();
    if (!hc.open || hc.to_file) return;  // a file holds one picture
    if (page_drawn(hc.page)) hc.job.push_back(std::move(hc.page));
    new_page();  // the page's units and current point stay
}
