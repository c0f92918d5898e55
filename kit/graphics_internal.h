#pragma once
// Shared by the kit's graphics, hardcopy and export sources (kit/*.cpp only):
// the raster primitives on a window's backing image, the fonts and text
// layout, and the recording of a hardcopy page that every output driver reads.
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTransform>
#include <QVector>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/testing.h"

namespace tv::kit {

// ---------------------------------------------------------------- colours
// Colours travel as rgb = r + 256 g + 65536 b. The backing images hold
// 0xFFRRGGBB; pixel_of turns one into the other.
inline std::uint32_t pixel_of(int rgb) {
    const auto r = static_cast<std::uint32_t>(rgb & 0xFF), g = static_cast<std::uint32_t>((rgb >> 8) & 0xFF),
               b = static_cast<std::uint32_t>((rgb >> 16) & 0xFF);
    return (r << 16) | (g << 8) | b;
}
inline int rgb_red(int rgb) { return rgb & 0xFF; }
inline int rgb_green(int rgb) { return (rgb >> 8) & 0xFF; }
inline int rgb_blue(int rgb) { return (rgb >> 16) & 0xFF; }
// The palette entry's colour (0..255; others give black).
int palette_rgb(int n);

// ---------------------------------------------------------------- raster
// Drawing into an RGB32 image. `xor_mode` combines the colour (0x00RRGGBB)
// with the pixel by exclusive-or; otherwise the pixel takes the colour.
// Rasterisation is exact and deterministic: the same call always touches the
// same pixels, each once.
struct RasterTarget {
    std::uint32_t* bits = nullptr;
    int stride = 0;  // pixels per row
    int width = 0, height = 0;
    explicit RasterTarget(QImage& image);
};

// One-pixel line from (x0, y0) up to but not including (x1, y1) (nothing when
// they are equal), clipped to the image. Dashed lines and widths above 1 take
// the pattern position `dash` (advanced per pixel step) and draw `width`
// pixels across the line.
struct LinePen {
    std::uint32_t colour = 0;
    bool xor_mode = false;
    bool dashed = false;
    int width = 1;
};
void raster_line(RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 const LinePen& pen, std::int64_t& dash);

// Fills polygons given as flat (x, y) lists in pixel coordinates (continuous:
// pixel (i, j) covers [i, i+1) x [j, j+1)). A pixel is painted when its centre
// lies inside, or within 1/1000 pixel of an edge, under the even-odd rule or
// the non-zero winding rule. All polygons together form one figure.
void raster_fill(RasterTarget& t, const std::vector<std::vector<double>>& polygons, bool winding,
                 std::uint32_t colour, bool xor_mode);
// Fills the pixel rectangle [x0, x1) x [y0, y1), clipped.
void raster_rect(RasterTarget& t, int x0, int y0, int x1, int y1, std::uint32_t colour, bool xor_mode);

// Pixel of a continuous coordinate on an axis of n pixels: floor, except that
// the far edge itself (v == n) falls into the last pixel. Clamped to a range
// that keeps line arithmetic exact.
std::int64_t pixel_index(double v, int n);

// ---------------------------------------------------------------- fonts and text
// Families 101 (serif), 102 and 103 (sans); styles 0 plain, 1 bold, 2 italic,
// 3 bold italic. Faces come from the bundled DejaVu files; italics are the
// upright face slanted.
struct FontFace {
    QRawFont raw;          // at kDesignSize pixels, unhinted
    QFont font;            // the same face for painters that write text (a PDF), same size
    bool font_valid = false;
    double ascent = 0, descent = 0, cap_height = 0;
    double digit_advance = 0;
    bool slanted = false;  // italic made by slanting
    bool valid = false;
    std::unordered_map<quint32, QPainterPath> paths;
    const QPainterPath& glyph_path(quint32 glyph);
};
constexpr double kDesignSize = 2048.0;
constexpr double kItalicSlant = 0.2;
FontFace& font_face(int family, int style);

// A line of text laid out for drawing: glyphs with their pen positions in
// design units (baseline at y = 0, y downwards), and the transform from those
// units to the device (y downwards) that places the text: the cell height
// and nominal character width scaled to the device, the horizontal
// alignment, the vertical centre of the cell on the anchor, the angle
// (counter-clockwise) and the slant of an italic.
struct TextLayout {
    FontFace* face = nullptr;
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    double advance = 0;      // whole advance in design units
    QTransform to_device;
};
struct TextSpec {
    int family = 102, style = 1;
    double cell_height = 0;    // device units
    double nominal_width = 0;  // device units
    double angle = 0;          // degrees, counter-clockwise
    int halign = 0;            // 0 left, 1 centred, 2 right
};
TextLayout layout_text(const TextSpec& spec, const QString& text, QPointF anchor);
// The text's advance in nominal character widths (digit advances).
double text_length_nominal(int family, int style, const QString& text);
// The outline of laid-out text in device coordinates, flattened.
std::vector<std::vector<double>> text_polygons(const TextLayout& layout);

// ---------------------------------------------------------------- hardcopy page
// One primitive of a recorded page. Coordinates are fractions of the page
// frame (the printable area): x from the left edge, y from the top edge.
struct PagePrimitive {
    enum Kind { Polyline, Polygon, Rect, Text };
    Kind kind = Polyline;
    int rgb = 0;
    int palette = 0;              // the palette entry it was drawn with
    bool dashed = false;          // Polyline
    int line_width = 1;           // Polyline: in virtual pixels (1/150 inch)
    bool paper = false;           // Polygon, Rect: a paper fill (IGrPaperFill)
    std::vector<double> points;   // Polyline, Polygon: x0, y0, x1, y1, ...; Rect: left, top, right, bottom
    std::string text;             // Text: the bytes as drawn
    double x = 0, y = 0;          // Text: the anchor
    double height = 0;            // Text: cell height, fraction of the frame's height
    double width = 0;             // Text: nominal character width, fraction of the frame's width
    double angle = 0;             // Text: degrees, counter-clockwise
    int halign = 0;               // Text: 0 left, 1 centred, 2 right; vertically centred
    int family = 102, style = 1;  // Text
};
struct RecordedPage {
    int orientation = 1;                 // 1 landscape, 2 portrait
    double width_in = 0, height_in = 0;  // the frame in inches
    std::vector<PagePrimitive> primitives;
    std::vector<tv::testing::DrawPrimitive> journal;  // under the harness: the calls, in units
};

// The virtual resolution of a page's pixel conversions.
constexpr double kPageDpi = 150.0;

// How far right a page's drawing reaches, as a fraction of its frame's width:
// the last point of its lines and fills, and the right side of its texts'
// cells (from the first to the last character that is not a blank).
double page_right_extent(const RecordedPage& page);
// The margin the page gets beside its frame on paper and in graphics files,
// as a fraction of the frame's width: where its drawing reaches beyond the
// frame's right edge (the plots' right-hand axis numbers and captions) the
// margin of a window's page frame, else none, so that a page drawn inside
// its frame (a report's table) keeps the whole printable area.
double page_margin(const RecordedPage& page);

// The page drawing currently goes to (a hardcopy is open and its source
// window is current), or nullptr.
RecordedPage* active_page();
// Clears the open page (a screen start-up during a hardcopy).
void clear_active_page(int rgb);
// A hardcopy page opens for drawing done in window `source`: the page's
// graphics units, area and current point start as that window's.
void begin_page_surface(int source);
// Resets the per-run graphics state (WindowClose, harness start).
void reset_graphics_state();
// Text is horizontal and left-aligned again, as at the start (IGrInit).
void reset_text_orientation();
void reset_hardcopy_state();

// The text of a byte string for drawing: valid UTF-8 as UTF-8, else Latin-1.
QString text_of(std::string_view bytes);

// ---------------------------------------------------------------- export writers
// The bytes of a recorded page as a file of the format: DXF (R12, ASCII, in
// millimetres), binary CGM (one picture per page) and a placeable WMF.
std::string dxf_bytes(const RecordedPage& page);
std::string cgm_bytes(const std::vector<RecordedPage>& pages);
std::string wmf_bytes(const RecordedPage& page);
// Text bytes as single-byte Latin-1: valid UTF-8 is converted (characters
// beyond Latin-1 become `replacement`), other bytes are kept; control
// characters become blanks.
std::string latin1_of(std::string_view bytes, char replacement = '?');

// Text parameters for the writers: the anchor moved onto the baseline (at the
// aligned point, and at the text's start), the cell's cap height and the
// horizontal stretch of the glyphs relative to the face's own proportions.
struct TextPlacement {
    double align_x = 0, align_y = 0;  // baseline at the aligned point; frame inches, y from the top
    double base_x = 0, base_y = 0;    // baseline at the text's start
    double cell_height = 0;         // inches
    double cap_height = 0;          // inches
    double ascent = 0;              // inches
    double stretch = 1;             // width factor
    double angle = 0;               // degrees, counter-clockwise
    std::vector<double> advances;   // inches per character along the baseline
};
TextPlacement place_text(const PagePrimitive& p, const RecordedPage& page);

}  // namespace tv::kit
