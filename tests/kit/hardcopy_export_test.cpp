// Graphics files from one recorded page, each read back: the DXF by a small
// reader of its groups (sections, layers, entities, coordinates), the CGM by
// its element structure, the WMF by its records, and a printed PDF by its
// pages.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/testing.h"
#include "tests/common/graphics_readers.h"
#include "tests/common/testdata.h"
#include "tests/common/numbers.h"

namespace {
namespace t = tv::testing;
using namespace tv::test;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The picture every export draws, in units (0, 0, 10, 8).
void draw_scene() {
    IGrUnits(0, 0, 10, 8);
    IGrColourN(0);
    IGrMoveTo(1, 1);
    IGrLineTo(9, 7);                          // a line
    const float xs[] = {2, 3, 4}, ys[] = {6, 5, 6};
    IGrMoveTo(1, 6);
    IGrPolyLineTo(xs, ys, 3);                 // a polyline of four points
    IGrLineType(2, 1);
    IGrColourN(11);
    IGrMoveTo(1, 2);
    IGrLineTo(9, 2);                          // dashed, light red
    IGrLineType(1, 1);
    IGrPlotMode("E");
    IGrMoveTo(1, 3);
    IGrLineTo(9, 3);                          // exclusive-or: drawn normally on a page
    IGrPlotMode("N");
    IGrColourN(4);
    IGrTrapezium(6, 5, 8, 7, 2, 2);           // a rectangle
    IGrColourN(8);
    IGrTriangle(1, 7, 2, 7, 1.5f, 7.8f);
    WGrTextFont(102, 1, 0.012f, 0.032f);
    IGrColourN(0);
    WGrTextOrientation(0, 0);
    WGrTextString(1, 0.5f, "Distance (m)");
    WGrTextOrientation(1, 90);
    WGrTextString(0.5f, 4, "Elevation");
    WGrTextOrientation(2, 0);
    WGrTextString(9, 0.5f, "25\xB0");
    // A colour bar: 2 x 3 nodes, one cell column of two cells.
    const int cells[] = {16, 16, 136, 136, 255, 255};
    IPgNewPlot(8, 1, 2, 3, 264);
    IGrArea(0, 0, 1, 1);
    IPgArea(0, 0, 1, 1);
    IPgPlotBox(0.9f, 0.1f, 0.95f, 0.5f);
    IPgCellRaster(cells, 2, 3);
}

// The scene as a hardcopy with `driver` into `file`: a graphics file of its
// own, or the printer's job into the PDF file chosen in the set-up dialog;
// `boxes` message boxes on the way are answered OK. The status of the call
// that wrote the file.
int hardcopy_into(int driver, const std::string& file, int boxes = 0) {
    if (driver == HARDCOPY_PRINTER) t::answer_hardcopy_options(1, file);
    for (int k = 0; k < boxes; ++k) t::answer_message_box(1);
    if (driver == HARDCOPY_PRINTER) {
        EXPECT_EQ(WHardcopyOptions(), 1);
        IGrHardCopy(" ");
        draw_scene();
        IGrHardCopy("S");
        return IGrInit("P");
    }
    IGrHardCopySelect(1, driver);
    EXPECT_EQ(IGrHardCopy(file), 0);
    draw_scene();
    const int status = IGrHardCopy("S");
    IGrInit(" ");
    return status;
}

// A plot's page in units (0, 0, 10, 8): its frame, two marks "P" at (1, 7)
// and (9, 1) whose distances across and up show the page's proportions on
// paper, and, with `right_hand`, a right-hand axis number and an upright
// caption drawn beyond the frame's right edge, as the plots draw them.
void draw_plot(bool right_hand) {
    IGrUnits(0, 0, 10, 8);
    IGrColourN(0);
    const float xs[] = {10, 10, 0, 0}, ys[] = {0, 8, 8, 0};
    IGrMoveTo(0, 0);
    IGrPolyLineTo(xs, ys, 4);
    WGrTextFont(102, 1, 0.01f, 0.03f);
    WGrTextOrientation(0, 0);
    WGrTextString(1, 7, "P");
    WGrTextString(9, 1, "P");
    if (!right_hand) return;
    WGrTextString(10.05f, 4, "100");
    WGrTextOrientation(1, 90);
    WGrTextString(10.25f, 4, "Caption");
    WGrTextOrientation(0, 0);
}

class Export : public ::testing::Test {
protected:
    void SetUp() override {
        t::start();
        WindowOpen(WIN_FLAGS_MAIN, -1, -1, 640, 480, 0, "Main");
        WindowClear();
    }
    void TearDown() override { WindowClose(); }
    // Exports the scene with a driver; returns the page as logged.
    t::HardcopyPage export_scene(int driver, const std::string& file) {
        IGrHardCopySelect(1, driver);
        EXPECT_EQ(IGrHardCopy(file), 0);
        draw_scene();
        EXPECT_EQ(IGrHardCopy("S"), 0);
        IGrInit(" ");
        EXPECT_FALSE(t::hardcopy_log().empty());
        return t::hardcopy_log().empty() ? t::HardcopyPage() : t::hardcopy_log().back().pages.at(0);
    }
};

// ---------------------------------------------------------------- DXF

TEST_F(Export, DxfReadsBack) {
    const std::string file = tv::test::temp_dir() + "/section.dxf";
    const t::HardcopyPage page = export_scene(HARDCOPY_DXF, file);
    Dxf dxf;
    ASSERT_TRUE(read_dxf(read_file(file), dxf));
    EXPECT_EQ(dxf.sections, (std::vector<std::string>{"HEADER", "TABLES", "ENTITIES"}));
    EXPECT_EQ(dxf.layers, (std::vector<std::string>{"0", "LINES", "FILLS", "TEXT"}));
    const double W = page.width_in * 25.4, H = page.height_in * 25.4;
    std::map<std::string, int> count;
    for (const DxfEntity& e : dxf.entities) ++count[e.type + "/" + e.value(8)];
    EXPECT_EQ(count["LINE/LINES"], 3);      // the line, the dashed one, the exclusive-or one
    EXPECT_EQ(count["POLYLINE/LINES"], 1);
    EXPECT_EQ(count["TEXT/TEXT"], 3);
    EXPECT_EQ(count["SOLID/FILLS"], 1 + 1 + 2);  // rectangle, triangle, two raster cells
    // The first line from units (1, 1) to (9, 7): millimetres on the frame, y up.
    const DxfEntity& line = dxf.entities[0];
    ASSERT_EQ(line.type, "LINE");
    EXPECT_NEAR(line.real(10), 0.1 * W, 1e-4);
    EXPECT_NEAR(line.real(20), 0.125 * H, 1e-4);
    EXPECT_NEAR(line.real(11), 0.9 * W, 1e-4);
    EXPECT_NEAR(line.real(21), 0.875 * H, 1e-4);
    EXPECT_EQ(line.value(62), "7");  // black is the foreground colour
    const DxfEntity& poly = dxf.entities[1];
    ASSERT_EQ(poly.type, "POLYLINE");
    ASSERT_EQ(poly.vertices.size(), 4u);
    EXPECT_NEAR(poly.vertices[2].first, 0.3 * W, 1e-4);
    EXPECT_NEAR(poly.vertices[2].second, 5.0 / 8 * H, 1e-4);
    const DxfEntity& dashed = dxf.entities[2];
    EXPECT_EQ(dashed.value(6), "DASHED");
    EXPECT_EQ(dashed.value(62), "1");  // light red
    // The rectangle from (6, 5) to (8, 7).
    const DxfEntity* rect = nullptr;
    for (const DxfEntity& e : dxf.entities)
        if (e.type == "SOLID" && !rect) rect = &e;
    ASSERT_NE(rect, nullptr);
    EXPECT_NEAR(rect->real(10), 0.6 * W, 1e-4);
    EXPECT_NEAR(rect->real(20), 5.0 / 8 * H, 1e-4);
    EXPECT_NEAR(rect->real(13), 0.8 * W, 1e-4);
    EXPECT_NEAR(rect->real(23), 7.0 / 8 * H, 1e-4);
    EXPECT_EQ(rect->value(62), "5");  // light blue
    // Text: the string, its rotation and alignment, the byte kept as Latin-1.
    std::vector<const DxfEntity*> texts;
    for (const DxfEntity& e : dxf.entities)
        if (e.type == "TEXT") texts.push_back(&e);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->value(1), "Distance (m)");
    EXPECT_EQ(texts[0]->value(72), "");
    EXPECT_NEAR(texts[0]->real(10), 0.1 * W, 1.0);  // starts at its anchor
    EXPECT_EQ(texts[1]->value(1), "Elevation");
    EXPECT_NEAR(texts[1]->real(50), 90, 1e-9);
    EXPECT_EQ(texts[1]->value(72), "1");
    EXPECT_GT(texts[1]->real(11), 0.05 * W);  // the baseline lies right of the centre line when reading upwards
    EXPECT_EQ(texts[2]->value(1), "25\xB0");
    EXPECT_EQ(texts[2]->value(72), "2");
    EXPECT_NEAR(texts[2]->real(11), 0.9 * W, 1e-3);
    EXPECT_GT(texts[2]->real(40), 0.0);
}

// The paper's own fills (a page and a plot background, in white) are no
// part of a CAD drawing, which has no paper colour; every other fill stays,
// a white one too (a label's box that hides the lines under its text), and
// the metafiles draw the paper fills as the screen does.
TEST_F(Export, PaperFillsAreLeftOutOfTheDxfAndKeptInTheMetafiles) {
    auto draw = [] {
        IGrUnits(0, 0, 10, 8);
        IGrColourN(15);
        IGrPaperFill(true);
        IGrTrapezium(0, 0, 10, 8, 10, 2);  // the page
        const float xs[] = {1, 9, 9, 1}, ys[] = {1, 1, 7, 7};
        IGrPolygonComplex(xs, ys, 4);      // a plot's background
        IGrPaperFill(false);
        IGrColourN(0);
        IGrMoveTo(1, 4);
        IGrLineTo(9, 4);
        IGrColourN(15);
        IGrTrapezium(4, 3.5f, 6, 4.5f, 2, 2);  // a white box over the line
        IGrColourN(0);
        WGrTextString(4.2f, 4, "Label");
    };
    const std::string dir = tv::test::temp_dir();
    double width_mm = 0;
    for (int driver : {HARDCOPY_DXF, HARDCOPY_CGM, HARDCOPY_WMF}) {
        IGrHardCopySelect(1, driver);
        ASSERT_EQ(IGrHardCopy(dir + "/paper" + std::to_string(driver)), 0);
        draw();
        ASSERT_EQ(IGrHardCopy("S"), 0);
        IGrInit(" ");
        if (driver == HARDCOPY_DXF) width_mm = t::hardcopy_log().back().pages.at(0).width_in * 25.4;
    }
    Dxf dxf;
    ASSERT_TRUE(read_dxf(read_file(dir + "/paper8"), dxf));
    std::vector<const DxfEntity*> solids;
    for (const DxfEntity& e : dxf.entities)
        if (e.type == "SOLID") solids.push_back(&e);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->value(62), "255");
    EXPECT_NEAR(solids[0]->real(10), 0.4 * width_mm, 1e-3);  // the box at x = 4
    // The metafiles keep every fill: two paper fills and the box.
    std::vector<CgmElement> cgm;
    ASSERT_TRUE(read_cgm(read_file(dir + "/paper9"), cgm));
    int cgm_fills = 0;
    for (const CgmElement& e : cgm) cgm_fills += e.cls == 4 && (e.id == 7 || e.id == 11);
    EXPECT_EQ(cgm_fills, 3);
    const std::string wmf = read_file(dir + "/paper11");
    std::vector<WmfRecord> records;
    ASSERT_TRUE(read_wmf(wmf, records));
    int wmf_fills = 0;
    for (const WmfRecord& r : records) wmf_fills += r.function == 0x0324;
    EXPECT_EQ(wmf_fills, 3);
    // Paper fills end where they are switched off: the next page's fill is drawn.
    IGrHardCopySelect(1, HARDCOPY_DXF);
    ASSERT_EQ(IGrHardCopy(dir + "/after.dxf"), 0);
    IGrUnits(0, 0, 10, 8);
    IGrTrapezium(1, 1, 2, 2, 1, 2);
    ASSERT_EQ(IGrHardCopy("S"), 0);
    IGrInit(" ");
    Dxf after;
    ASSERT_TRUE(read_dxf(read_file(dir + "/after.dxf"), after));
    EXPECT_EQ(std::count_if(after.entities.begin(), after.entities.end(),
                            [](const DxfEntity& e) { return e.type == "SOLID"; }),
              1);
}

// ---------------------------------------------------------------- CGM

TEST_F(Export, CgmElementStructure) {
    const std::string file = tv::test::temp_dir() + "/section.cgm";
    export_scene(HARDCOPY_CGM, file);
    std::vector<CgmElement> el;
    ASSERT_TRUE(read_cgm(read_file(file), el));
    ASSERT_GE(el.size(), 10u);
    EXPECT_EQ(el.front().cls, 0);
    EXPECT_EQ(el.front().id, 1);  // begin metafile
    std::map<std::pair<int, int>, int> count;
    for (const CgmElement& e : el) ++count[{e.cls, e.id}];
    EXPECT_EQ((count[{0, 3}]), 1);  // begin picture
    EXPECT_EQ((count[{0, 4}]), 1);  // picture body
    EXPECT_EQ((count[{0, 5}]), 1);  // end picture
    EXPECT_EQ((count[{4, 1}]), 4);  // polylines
    EXPECT_EQ((count[{4, 7}]), 1);  // the triangle
    EXPECT_EQ((count[{4, 11}]), 1 + 2);  // the rectangle and the raster cells
    EXPECT_EQ((count[{4, 4}]), 3);  // texts
    // The VDC extent, and the first line in it (y upwards).
    int vw = 0, vh = 0;
    std::vector<int> first_line;
    std::vector<std::string> texts;
    for (const CgmElement& e : el) {
        if (e.cls == 2 && e.id == 6) vw = be16(e.params, 4), vh = be16(e.params, 6);
        if (e.cls == 4 && e.id == 1 && first_line.empty())
            for (std::size_t k = 0; k + 1 < e.params.size(); k += 2) first_line.push_back(be16(e.params, k));
        if (e.cls == 4 && e.id == 4) {
            const std::size_t n = static_cast<unsigned char>(e.params[6]);
            texts.push_back(e.params.substr(7, n));
        }
    }
    EXPECT_EQ(std::max(vw, vh), 30000);
    ASSERT_EQ(first_line.size(), 4u);
    EXPECT_NEAR(first_line[0], 0.1 * vw, 1);
    EXPECT_NEAR(first_line[1], 0.125 * vh, 1);
    EXPECT_NEAR(first_line[2], 0.9 * vw, 1);
    EXPECT_NEAR(first_line[3], 0.875 * vh, 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"Distance (m)", "Elevation", "25\xB0"}));
}

// ---------------------------------------------------------------- WMF

TEST_F(Export, WmfRecords) {
    const std::string file = tv::test::temp_dir() + "/section.wmf";
    const t::HardcopyPage page = export_scene(HARDCOPY_WMF, file);
    const std::string b = read_file(file);
    ASSERT_GT(b.size(), 40u);
    // The placeable header: key, frame and units, checksum of its words.
    EXPECT_EQ(le32(b, 0), 0x9AC6CDD7u);
    const int right = static_cast<std::int16_t>(le16(b, 10)), bottom = static_cast<std::int16_t>(le16(b, 12));
    const unsigned inch = le16(b, 14);
    EXPECT_EQ(inch, 1440u);
    EXPECT_EQ(right, std::lround(page.width_in * inch));
    EXPECT_EQ(bottom, std::lround(page.height_in * inch));
    unsigned sum = 0;
    for (std::size_t k = 0; k < 20; k += 2) sum ^= le16(b, k);
    EXPECT_EQ(le16(b, 20), sum);
    // The metafile header: its size in words is the rest of the file.
    EXPECT_EQ(le16(b, 22), 1u);
    EXPECT_EQ(le16(b, 24), 9u);
    EXPECT_EQ(le32(b, 28), (b.size() - 22) / 2);
    // The records, up to the end record.
    std::map<unsigned, int> count;
    std::vector<std::string> texts;
    std::vector<int> first_line;
    std::size_t at = 22 + 18;
    unsigned function = 1;
    std::uint32_t largest = 0;
    while (function != 0) {
        ASSERT_LE(at + 6, b.size());
        const std::uint32_t words = le32(b, at);
        function = le16(b, at + 4);
        ASSERT_GE(words, 3u);
        ASSERT_LE(at + 2 * words, b.size());
        largest = std::max(largest, words);
        ++count[function];
        if (function == 0x0325 && first_line.empty())
            for (unsigned k = 0; k < 1 + 2 * le16(b, at + 6); ++k) first_line.push_back(static_cast<std::int16_t>(le16(b, at + 6 + 2 * k)));
        if (function == 0x0A32) texts.push_back(b.substr(at + 14, le16(b, at + 10)));
        at += 2 * words;
    }
    EXPECT_EQ(at, b.size());
    EXPECT_EQ(le32(b, 34), largest);
    EXPECT_EQ(count[0x0325], 4);      // polylines
    EXPECT_EQ(count[0x0324], 1 + 1 + 2);  // polygons: rectangle, triangle, cells
    EXPECT_EQ(count[0x0A32], 3);      // texts
    EXPECT_EQ(count[0x02FB], 3);      // a font for each change of angle
    ASSERT_EQ(first_line.size(), 5u);
    EXPECT_EQ(first_line[0], 2);
    EXPECT_NEAR(first_line[1], 0.1 * right, 1);
    EXPECT_NEAR(first_line[2], 0.875 * bottom, 1);  // y from the top
    EXPECT_EQ(texts, (std::vector<std::string>{"Distance (m)", "Elevation", "25\xB0"}));
}

// ---------------------------------------------------------------- PDF and failures

TEST_F(Export, PrintedPagesGoToTheChosenPdfFile) {
    const std::string pdf = tv::test::temp_dir() + "/report.pdf";
    t::answer_hardcopy_options(1, pdf);
    ASSERT_EQ(WHardcopyOptions(), 1);
    for (int page = 0; page < 3; ++page) {
        IGrInit("HP");
        IGrHardCopy(" ");
        draw_scene();
        if (page == 1) {  // a page break inside one hardcopy, then an empty page
            IGrEndPage(" ");
            IGrEndPage(" ");
            draw_scene();
        }
        IGrHardCopy("S");
    }
    EXPECT_FALSE(IOsFileExists(pdf));  // printed when output returns to the screen
    EXPECT_EQ(IGrInit("P"), 0);
    ASSERT_EQ(t::hardcopy_log().size(), 1u);
    EXPECT_EQ(t::hardcopy_log()[0].file, pdf);
    EXPECT_EQ(t::hardcopy_log()[0].pages.size(), 4u);
    EXPECT_EQ(pdf_pages(read_file(pdf)), 4);
    // Export with the printer's driver into a named file: a PDF of one page.
    const std::string one = tv::test::temp_dir() + "/one.pdf";
    IGrHardCopySelect(1, 0);
    IGrHardCopy(one);
    draw_scene();
    IGrHardCopy("S");
    EXPECT_EQ(pdf_pages(read_file(one)), 1);
}

// The printed page rendered by poppler into an RGB raster: the number of
// pixels whose red, green and blue differ (a coloured pixel); -1 when
// pdftoppm is missing or fails.
int coloured_pixels(const std::string& pdf) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) return -1;
    const std::string ppm = pdf + ".ppm";
    if (std::system(("pdftoppm -r 20 -singlefile '" + pdf + "' '" + pdf + "' 2>/dev/null").c_str()) != 0)
        return -1;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0) return -1;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    int coloured = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] != rgb[i + 1] || rgb[i + 1] != rgb[i + 2]) ++coloured;
    return coloured;
}

// Grey scale chosen in the print set-up prints the page's colours as grey
// levels into a PDF file; colour keeps them.
TEST_F(Export, GreyScaleChosenInTheSetUpPrintsGreyLevels) {
    struct Case {
        bool gray;
        const char* name;
    };
    for (const Case& c : {Case{false, "colour.pdf"}, Case{true, "grey.pdf"}}) {
        const std::string pdf = tv::test::temp_dir() + "/" + c.name;
        t::answer_hardcopy_options(1, pdf);
        t::choose_print_grayscale(c.gray);
        ASSERT_EQ(WHardcopyOptions(), 1);
        IGrInit("HP");
        IGrHardCopy(" ");
        draw_scene();
        IGrHardCopy("S");
        EXPECT_EQ(IGrInit("P"), 0);
        const int coloured = coloured_pixels(pdf);
        if (coloured < 0) GTEST_SKIP() << "pdftoppm not installed: the printed page was not read";
        if (c.gray)
            EXPECT_EQ(coloured, 0) << c.name;
        else
            EXPECT_GT(coloured, 0) << c.name;
    }
    t::choose_print_grayscale(false);
}

// The plot printed on A4 and Letter, landscape and portrait: a page drawn
// inside its frame fills the printable area as before; a page that draws
// beyond its frame's right edge is scaled down evenly across and up, by the
// window's page frame of 20/21, so that what lies beyond shows whole inside
// the printable area (the paper less its quarter-inch margins).
TEST_F(Export, APageDrawnBeyondItsRightEdgePrintsWholeWithItsProportions) {
    if (!pdftotext_installed()) GTEST_SKIP() << "pdftotext not installed: the printed page was not read";
    struct Case {
        const char* paper;
        int orientation;
        double width, height;  // points
    } cases[] = {{"A4", 1, 842, 595}, {"A4", 2, 595, 842}, {"Letter", 1, 792, 612}, {"Letter", 2, 612, 792}};
    constexpr double kMargin = 18.0;  // points
    for (const Case& c : cases) {
        for (bool right_hand : {false, true}) {
            SCOPED_TRACE(std::string(c.paper) + (c.orientation == 1 ? " landscape" : " portrait") +
                         (right_hand ? ", right-hand axis" : ", inside its frame"));
            const std::string pdf = tv::test::temp_dir() + "/plot.pdf";
            t::answer_hardcopy_options(1, pdf, c.paper, c.orientation);
            ASSERT_EQ(WHardcopyOptions(), 1);
            IGrInit("HP");
            IGrHardCopy(" ");
            draw_plot(right_hand);
            IGrHardCopy("S");
            ASSERT_EQ(IGrInit("P"), 0);
            const std::vector<PdfWordPage> pages = pdf_words(pdf);
            ASSERT_EQ(pages.size(), 1u);
            const PdfWordPage& page = pages[0];
            EXPECT_NEAR(page.width, c.width, 1.0);
            EXPECT_NEAR(page.height, c.height, 1.0);
            std::vector<PdfWord> marks;
            for (const PdfWord& w : page.words) {
                if (w.text == "P") marks.push_back(w);
                EXPECT_GE(w.x_min, kMargin) << w.text;
                EXPECT_LE(w.x_max, page.width - kMargin) << w.text;
                EXPECT_GE(w.y_min, kMargin) << w.text;
                EXPECT_LE(w.y_max, page.height - kMargin) << w.text;
            }
            ASSERT_EQ(marks.size(), 2u);
            if (marks[0].x_min > marks[1].x_min) std::swap(marks[0], marks[1]);
            // The scale across and up relative to the printable area: 8 of
            // the 10 units across, 6 of the 8 up.
            const double across = (marks[1].x_min - marks[0].x_min) / (0.8 * (page.width - 2 * kMargin));
            const double up = ((marks[1].y_min + marks[1].y_max) - (marks[0].y_min + marks[0].y_max)) / 2 /
                              (0.75 * (page.height - 2 * kMargin));
            EXPECT_NEAR(across, up, 1e-3) << "the plot's proportions changed";
            EXPECT_NEAR(across, right_hand ? 20.0 / 21.0 : 1.0, 1e-3);
            int beyond = 0;
            for (const PdfWord& w : page.words) beyond += w.text == "100" || w.text == "Caption";
            EXPECT_EQ(beyond, right_hand ? 2 : 0);
        }
    }
}

// The value pairs of a DXF header variable ("$EXTMAX": its x and y).
std::pair<double, double> dxf_header_point(const std::string& bytes, const std::string& name) {
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t from = line.find_first_not_of(' ');
        lines.push_back(from == std::string::npos ? std::string() : line.substr(from));
    }
    for (std::size_t i = 0; i + 5 < lines.size(); ++i)
        if (lines[i] == "9" && lines[i + 1] == name && lines[i + 2] == "10" && lines[i + 4] == "20")
            return {tv::test::leading_number(lines[i + 3]), tv::test::leading_number(lines[i + 5])};
    return {0, 0};
}

// The graphics files of a page that draws beyond its frame's right edge hold
// the frame and its margin of 1/20 of the frame's width, so that the
// right-hand axis number and caption lie inside the picture; the frame's
// coordinates stay those of a page drawn inside its frame.
TEST_F(Export, GraphicsFilesHoldWhatAPageDrawsBeyondItsRightEdge) {
    const std::string folder = tv::test::temp_dir();
    auto export_plot = [&](int driver, const std::string& file) {
        IGrHardCopySelect(1, driver);
        EXPECT_EQ(IGrHardCopy(file), 0);
        draw_plot(true);
        EXPECT_EQ(IGrHardCopy("S"), 0);
        IGrInit(" ");
        return t::hardcopy_log().back().pages.at(0);
    };
    {
        SCOPED_TRACE("DXF");
        const t::HardcopyPage page = export_plot(HARDCOPY_DXF, folder + "/plot.dxf");
        const std::string bytes = read_file(folder + "/plot.dxf");
        const double W = page.width_in * 25.4, H = page.height_in * 25.4;
        const auto [ext_x, ext_y] = dxf_header_point(bytes, "$EXTMAX");
        const auto [lim_x, lim_y] = dxf_header_point(bytes, "$LIMMAX");
        EXPECT_NEAR(ext_x, 1.05 * W, 1e-3);
        EXPECT_NEAR(ext_y, H, 1e-3);
        EXPECT_NEAR(lim_x, 1.05 * W, 1e-3);
        EXPECT_NEAR(lim_y, H, 1e-3);
        Dxf dxf;
        ASSERT_TRUE(read_dxf(bytes, dxf));
        ASSERT_FALSE(dxf.entities.empty());
        ASSERT_EQ(dxf.entities[0].type, "POLYLINE");
        EXPECT_NEAR(dxf.entities[0].vertices[1].first, W, 1e-4);  // the frame's right side
        for (const DxfEntity& e : dxf.entities) {
            if (e.type != "TEXT") continue;
            EXPECT_LT(e.real(10), ext_x) << e.value(1);
            // A horizontal text's end: its characters at the nominal width
            // (a hundredth of the frame's width).
            if (e.value(1) == "100") {
                EXPECT_LT(e.real(10) + 3 * 0.01 * W, ext_x);
            }
        }
    }
    {
        SCOPED_TRACE("CGM");
        export_plot(HARDCOPY_CGM, folder + "/plot.cgm");
        std::vector<CgmElement> el;
        ASSERT_TRUE(read_cgm(read_file(folder + "/plot.cgm"), el));
        int vw = 0, frame_right = 0;
        std::map<std::string, int> text_x;
        for (const CgmElement& e : el) {
            if (e.cls == 2 && e.id == 6) vw = be16(e.params, 4);
            if (e.cls == 4 && e.id == 1 && frame_right == 0) frame_right = be16(e.params, 4);
            if (e.cls == 4 && e.id == 4)
                text_x[e.params.substr(7, static_cast<unsigned char>(e.params[6]))] = be16(e.params, 0);
        }
        EXPECT_EQ(frame_right, 30000);  // the frame's longer side, as always
        EXPECT_EQ(vw, 31500);
        ASSERT_EQ(text_x.count("100"), 1u);
        ASSERT_EQ(text_x.count("Caption"), 1u);
        EXPECT_GT(text_x["100"], 30000);
        EXPECT_LT(text_x["100"] + 3 * 300, vw);
        EXPECT_LT(text_x["Caption"], vw);
    }
    {
        SCOPED_TRACE("WMF");
        const t::HardcopyPage page = export_plot(HARDCOPY_WMF, folder + "/plot.wmf");
        const std::string b = read_file(folder + "/plot.wmf");
        std::vector<WmfRecord> records;
        ASSERT_TRUE(read_wmf(b, records));
        const long W = std::lround(page.width_in * 1440);
        const int right = static_cast<std::int16_t>(le16(b, 10));
        EXPECT_EQ(right, std::lround(1.05 * page.width_in * 1440));
        int window_x = 0, frame_right = 0;
        for (const WmfRecord& r : records) {
            if (r.function == 0x020C) window_x = static_cast<std::int16_t>(le16(b, r.at + 8));
            if (r.function == 0x0325 && frame_right == 0) frame_right = static_cast<std::int16_t>(le16(b, r.at + 12));
            if (r.function == 0x0A32) {
                EXPECT_LT(static_cast<std::int16_t>(le16(b, r.at + 8)), right);
            }
        }
        EXPECT_EQ(window_x, right);
        EXPECT_EQ(frame_right, W);
    }
}

TEST_F(Export, AFileThatCannotBeWrittenIsReported) {
    const std::string file = tv::test::temp_dir() + "/no such folder/section.dxf";
    IGrHardCopySelect(1, HARDCOPY_DXF);
    ASSERT_EQ(IGrHardCopy(file), 0);
    draw_scene();
    t::answer_message_box(1);
    InfoError(1);
    EXPECT_EQ(IGrHardCopy("S"), -1);
    EXPECT_EQ(InfoError(1), KIT_ERR_FILE);
    ASSERT_EQ(t::modal_log().size(), 1u);
    EXPECT_EQ(t::modal_log()[0].kind, t::ModalRequest::Kind::MessageBox);
    EXPECT_NE(t::modal_log()[0].text.find(file), std::string::npos);
    EXPECT_FALSE(t::hardcopy_open());
    IGrInit(" ");
}

TEST_F(Export, AReadOnlyTargetKeepsItsBytesForEveryDriverAndThePrint) {
    const std::string folder = tv::test::temp_dir();
    for (int driver : {HARDCOPY_DXF, HARDCOPY_CGM, HARDCOPY_WMF, HARDCOPY_PRINTER}) {
        SCOPED_TRACE(driver);
        const std::string file = folder + "/locked" + std::to_string(driver);
        {
            std::ofstream out(file, std::ios::binary);
            out << "kept";
        }
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        const std::size_t modals = t::modal_log().size();
        EXPECT_EQ(hardcopy_into(driver, file, 1), -1);
        ASSERT_EQ(t::modal_log().size(), modals + (driver == HARDCOPY_PRINTER ? 2u : 1u));
        const std::string text = t::modal_log().back().text;
        EXPECT_NE(text.find("Read-Only"), std::string::npos) << text;
        EXPECT_NE(text.find(file), std::string::npos) << text;
        EXPECT_EQ(read_file(file), "kept");
        ::chmod(file.c_str(), 0644);
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 4u);  // no temporary file left beside the targets
}

TEST_F(Export, AFileReachedThroughALinkStaysLinkedWithItsOwnerAndPermissions) {
    const std::string folder = tv::test::temp_dir();
    const std::string shared = folder + "/shared";
    std::filesystem::create_directory(shared);
    // Only the superuser may give a file another owner.
    const bool may_chown = ::geteuid() == 0;
    const uid_t owner = may_chown ? 4321 : ::geteuid();
    const gid_t group = may_chown ? 4322 : ::getegid();
    for (int driver : {HARDCOPY_DXF, HARDCOPY_CGM, HARDCOPY_WMF, HARDCOPY_PRINTER}) {
        SCOPED_TRACE(driver);
        const std::string real = shared + "/plot" + std::to_string(driver);
        {
            std::ofstream out(real, std::ios::binary);
            out << "old";
        }
        ASSERT_EQ(::chmod(real.c_str(), 0664), 0);
        ASSERT_EQ(::chown(real.c_str(), owner, group), 0);
        const std::string link = folder + "/link" + std::to_string(driver);
        std::filesystem::create_symlink(real, link);
        EXPECT_EQ(hardcopy_into(driver, link), 0);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_NE(read_file(real), "old");
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
    }
    // No temporary file left beside the files or the links.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(shared)) ++entries;
    EXPECT_EQ(entries, 4u);
    entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 5u);
}

}  // namespace
