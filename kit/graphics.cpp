// Graphics on the current surface: units and areas, the palette and the HLS
// model, plot modes, lines and fills, text, text at window positions, the
// cell raster and the information queries. A window's drawing goes straight
// into its backing image; while a hardcopy page takes the drawing (see
// hardcopy.cpp) it is recorded on the page instead.
#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "kit/graphics_internal.h"
#include "kit/gui_internal.h"
#include "kit/kit_internal.h"

namespace tv::kit {
namespace {

// Graphics units, area and current point of one surface.
struct SurfaceState {
    // map_of divides by x2 - x1 and y2 - y1, so neither may be zero. The defaults satisfy this,
    // and set_rectangle refuses values that would not.
    double units[4] = {0, 0, 1, 1};  // IGrUnits: x1, y1, x2, y2
    double area[4] = {0, 0, 1, 1};   // IGrArea: fractions with y upwards
    double cx = 0, cy = 0;                      // current point, units
    // IGrMoveTo and begin_page_surface set this back to 0. IGrLineTo does not, so a curve drawn by
    // many short calls can carry on its pattern.
    std::int64_t dash = 0;                      // position in the dash pattern
};

// The HLS entries the kit starts with: those the plotter defines for 0..15,
// "Light White" (224, 224, 224) for 14, and the velocity scale for 16..255.
struct HlsEntry {
    int hue, lightness, saturation;
};
// The hue circle starts at blue: with the lowest byte read as red, IGrHLSRGB gives blue for 0, red
// for 120 and green for 240. Row 1, with hue 300, therefore comes out as cyan.
constexpr HlsEntry kStartHls[16] = {{0, 0, 100},    {300, 50, 100}, {60, 25, 100},  {60, 50, 100},
                                    {0, 50, 100},   {300, 25, 100}, {0, 25, 100},   {240, 25, 100},
                                    {240, 50, 100}, {180, 50, 100}, {180, 25, 100}, {120, 50, 100},
                                    {120, 25, 100}, {0, 33, 0},     {0, 0, 0},      {0, 100, 0}};
constexpr int kLightWhite = 224 + 256 * 224 + 65536 * 224;

struct Graphics {
    // Survives reset_graphics_state, because a second registration of the listeners would make
    // them run twice.
    bool hooked = false;
    // target() adds a window's entry on first use with the default units and area; the surface
    // listener removes it once the window is no longer open. A std::map keeps pointers to the
    // other entries valid when one is added, which Target::st needs.
    std::map<int, SurfaceState> windows;
    // Separate from the windows' entries, so units, area and current point set while a page is
    // active leave the source window's own values alone.
    SurfaceState page;
    std::array<int, 256> palette{};
    // Palette index of the pen. It must stay within 0..255, since pen_pixel and page_primitive
    // index the palette with it unchecked; IGrColourN keeps to that range.
    int colour = 0;
    bool xor_mode = false;
    // Style 1 draws solid and any other value dashed.
    int line_style = 1, line_width = 1;
    int fill_style = 4, fill_density = 1, fill_angle = 1;
    bool paper_fill = false;  // IGrPaperFill
    int family = 102, style = 0;
    // Fractions of the surface's full width and height, independent of units and area. On an 800
    // by 600 surface the defaults give a nominal width of 9.6 and a cell height of 19.2 pixels.
    float font_width = 0.012f, font_height = 0.032f;
    int halign = 0;
    float angle = 0;
    // The presentation graph of the cell raster.
    int pg_type = 0, pg_nx = 0, pg_ny = 0, pg_style = 0;
    double pg_area[4] = {0, 0, 1, 1};
    double box[4] = {0, 0, 1, 1};
    // Windows whose screen refresh has been asked for since the last event processing.
    std::array<bool, 128> dirty{};
    bool dirty_reset_queued = false;
} g;

void start_palette() {
    for (int n = 0; n < 16; ++n)
        g.palette[n] = IGrHLSRGB(kStartHls[n].hue, kStartHls[n].lightness, kStartHls[n].saturation);
    // Must follow the loop, which has just filled entry 14 from a table row that yields black.
    g.palette[14] = kLightWhite;
    // The hue runs from 120 at entry 16 to 359 at entry 255, the highest hue IGrHLSRGB accepts
    // without clamping. The scale goes from red through yellow, green and cyan to almost blue.
    for (int n = 16; n < 256; ++n) g.palette[n] = IGrHLSRGB(n + 104, 50, 100);
}

void ensure_hooks();

// ---------------------------------------------------------------- the current surface

struct Target {
    // Null means there is nothing to draw on. Otherwise either image or page is set, so the
    // drawing routines test image and take the page in the other branch.
    SurfaceState* st = nullptr;
    QImage* image = nullptr;
    RecordedPage* page = nullptr;
    int win = -1;
    double w = 0, h = 0;  // pixels (a page: virtual pixels)
    explicit operator bool() const { return st != nullptr; }
};

// Resolves where a call draws, with an active page taking precedence over the current window. With
// neither, the error is recorded under the routine's name and the result tests false, so callers
// just return. ensure_hooks comes first so that held-back drawing lands before the new drawing.
Target target(std::string_view routine) {
    ensure_hooks();
    Target t;
    if (RecordedPage* p = active_page()) {
        t.page = p;
        t.st = &g.page;
        // Whole virtual pixels, so that the pixel conversions have a last pixel.
        t.w = std::max(1.0, std::round(p->width_in * kPageDpi));
        t.h = std::max(1.0, std::round(p->height_in * kPageDpi));
        return t;
    }
    const int win = current_window();
    QImage* image = window_image(win);
    if (!image) {
        record_error(KIT_ERR_NO_WINDOW, routine);
        return t;
    }
    t.win = win;
    t.image = image;
    t.st = &g.windows[win];
    t.w = frame_width(image->width());
    t.h = image->height();
    return t;
}

// Units to device coordinates (continuous, y downwards): d = a u + b.
struct Map {
    double ax, bx, ay, by;
    double x(double u) const { return ax * u + bx; }
    double y(double v) const { return ay * v + by; }
};

// Builds the linear map from units to pixels. With units 0..100 on both axes, area (0, 0.5, 1, 1)
// and a surface of 800 by 600, ax is 8 and bx 0, ay is -3 and by 300. Unit y 0 then lands at 300,
// the middle, and y 100 at 0, the top. The minus sign on fh turns the upward axis into a downward
// one.
Map map_of(const Target& t) {
    const SurfaceState& s = *t.st;
    const double fw = (s.area[2] - s.area[0]) / (s.units[2] - s.units[0]);
    const double fh = (s.area[3] - s.area[1]) / (s.units[3] - s.units[1]);
    return {fw * t.w, (s.area[0] - s.units[0] * fw) * t.w, -fh * t.h, (1 - s.area[1] + s.units[1] * fh) * t.h};
}

// Asks for the window's screen refresh once per round of event processing.
void touch(int win) {
    // Numbers outside the flag array cannot be remembered, so their requests are passed on each
    // time.
    if (win < 0 || win >= static_cast<int>(g.dirty.size())) {
        request_repaint(win);
        return;
    }
    if (g.dirty[win]) return;
    g.dirty[win] = true;
    request_repaint(win);
    if (!g.dirty_reset_queued && QCoreApplication::instance()) {
        g.dirty_reset_queued = true;
        // The queued call runs when control is back in the event loop. Until then any number of
        // drawing calls on one window leads to a single request. One reset serves all windows,
        // hence the separate queued flag.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                g.dirty.fill(false);
                g.dirty_reset_queued = false;
            },
            Qt::QueuedConnection);
    }
}

// A page has no window number to ask about, so the harness as a whole decides for it.
bool journaling(const Target& t) {
    if (t.page) return harness_active();
    return journal_active(t.win);
}

void record(const Target& t, tv::testing::DrawPrimitive&& p) {
    // The plot mode is filled in here for all recorded primitives, so primitive() and its callers
    // need not set it.
    p.mode = g.xor_mode ? 1 : 0;
    if (t.page) t.page->journal.push_back(std::move(p));
    else journal(t.win, p);
}

tv::testing::DrawPrimitive primitive(const char* kind, std::initializer_list<float> values) {
    tv::testing::DrawPrimitive p;
    p.kind = kind;
    p.values = values;
    p.colour = g.colour;
    return p;
}

std::uint32_t pen_pixel() { return pixel_of(g.palette[g.colour]); }

PagePrimitive page_primitive(PagePrimitive::Kind kind) {
    PagePrimitive p;
    p.kind = kind;
    // The colour is resolved at drawing time, so a later palette change does not alter what the
    // page already holds. The index is kept beside it.
    p.rgb = g.palette[g.colour];
    p.palette = g.colour;
    return p;
}

// ---------------------------------------------------------------- lines

// Lines from the current point through n points.
void draw_lines(const float* xs, const float* ys, int n, const char* routine) {
    // Serves both IGrLineTo and IGrPolyLineTo. The test on n also protects the read of element n -
    // 1 at the end, which becomes the new current point.
    Target t = target(routine);
    if (!t || n <= 0) return;
    SurfaceState& s = *t.st;
    const Map m = map_of(t);
    if (journaling(t)) {
        tv::testing::DrawPrimitive p = primitive("line", {});
        // Room for the start point as well as the n points: two points after the current one make
        // six values.
        p.values.reserve(2 * static_cast<std::size_t>(n) + 2);
        p.values.push_back(static_cast<float>(s.cx));
        p.values.push_back(static_cast<float>(s.cy));
        for (int i = 0; i < n; ++i) p.values.push_back(xs[i]), p.values.push_back(ys[i]);
        record(t, std::move(p));
    }
    if (t.image) {
        RasterTarget r(*t.image);
        LinePen pen;
        pen.colour = pen_pixel();
        pen.xor_mode = g.xor_mode;
        pen.dashed = g.line_style != 1;
        pen.width = g.line_width;
        const int w = r.width, h = r.height;
        std::int64_t px = pixel_index(m.x(s.cx), w), py = pixel_index(m.y(s.cy), h);
        for (int i = 0; i < n; ++i) {
            const std::int64_t qx = pixel_index(m.x(xs[i]), w), qy = pixel_index(m.y(ys[i]), h);
            raster_line(r, px, py, qx, qy, pen, s.dash);
            // The next segment starts from the pixel this one ended on, so consecutive segments
            // meet exactly.
            px = qx;
            py = qy;
        }
        touch(t.win);
    } else {
        std::vector<PagePrimitive>& prims = t.page->primitives;
        // Page coordinates are fractions of the page with y downwards, obtained by dividing the
        // device position by the page size.
        double fx = m.x(s.cx) / t.w, fy = m.y(s.cy) / t.h;
        for (int i = 0; i < n; ++i) {
            const double gx = m.x(xs[i]) / t.w, gy = m.y(ys[i]) / t.h;
            if (gx == fx && gy == fy) continue;  // a zero-length stroke draws nothing
            PagePrimitive* last = prims.empty() ? nullptr : &prims.back();
            // Continues the last polyline when pen and start point match, so three IGrLineTo calls
            // in a row become one polyline of four points. Exact comparison works because the same
            // unit values through the same map give identical doubles; after a change of units
            // that moves the point, a new polyline starts.
            const bool joins = last && last->kind == PagePrimitive::Polyline &&
                               last->rgb == g.palette[g.colour] && last->dashed == (g.line_style != 1) &&
                               last->line_width == g.line_width &&
                               last->points[last->points.size() - 2] == fx && last->points.back() == fy;
            if (joins) {
                last->points.push_back(gx);
                last->points.push_back(gy);
            } else {
                PagePrimitive p = page_primitive(PagePrimitive::Polyline);
                p.dashed = g.line_style != 1;
                p.line_width = g.line_width;
                p.points = {fx, fy, gx, gy};
                prims.push_back(std::move(p));
            }
            fx = gx;
            fy = gy;
        }
    }
    s.cx = xs[n - 1];
    s.cy = ys[n - 1];
}

// ---------------------------------------------------------------- fills

constexpr double kEdgeTolerance = 1e-3;  // pixels

// Fills a polygon given in units (flat x, y list). A figure whose sides lie
// along the axes fills the pixels whose centres lie inside or on its edges;
// any other figure the pixels whose centres lie inside (even-odd rule).
void fill_units(Target& t, const std::vector<double>& xy) {
    const Map m = map_of(t);
    const std::size_t n = xy.size() / 2;
    std::vector<double> dev(xy.size());
    for (std::size_t i = 0; i < n; ++i) dev[2 * i] = m.x(xy[2 * i]), dev[2 * i + 1] = m.y(xy[2 * i + 1]);
    bool rect = false;
    if (n == 4) {
        // Rectangles are recognised after the mapping, where rounding can leave corners slightly
        // apart, hence a tolerance of 1e-4 pixel. The two alternatives cover outlines whose first
        // side is horizontal and those whose first side is vertical.
        auto same = [](double a, double b) { return std::fabs(a - b) < 1e-4; };
        const double* d = dev.data();
        rect = (same(d[1], d[3]) && same(d[2], d[4]) && same(d[5], d[7]) && same(d[6], d[0])) ||
               (same(d[0], d[2]) && same(d[3], d[5]) && same(d[4], d[6]) && same(d[7], d[1]));
    }
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (std::size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, dev[2 * i]), x1 = std::max(x1, dev[2 * i]);
        y0 = std::min(y0, dev[2 * i + 1]), y1 = std::max(y1, dev[2 * i + 1]);
    }
    if (t.image) {
        RasterTarget r(*t.image);
        if (rect) {
            // First pixel to fill, while hi gives the one after the last. For sides at 2.5 and
            // 5.5, both on pixel centres, lo gives ceil(1.999) = 2 and hi gives floor(5.001) + 1 =
            // 6, so pixels 2 to 5 are filled. The clamp keeps far-off coordinates within the range
            // of int before the cast.
            auto lo = [](double v, int size) {
                return static_cast<int>(std::ceil(std::clamp(v, -1.0, size + 1.0) - 0.5 - kEdgeTolerance));
            };
            auto hi = [](double v, int size) {
                return static_cast<int>(std::floor(std::clamp(v, -1.0, size + 1.0) - 0.5 + kEdgeTolerance)) + 1;
            };
            raster_rect(r, lo(x0, r.width), lo(y0, r.height), hi(x1, r.width), hi(y1, r.height), pen_pixel(),
                        g.xor_mode);
        } else {
            raster_fill(r, {dev}, false, pen_pixel(), g.xor_mode);
        }
        touch(t.win);
        return;
    }
    PagePrimitive p = page_primitive(rect ? PagePrimitive::Rect : PagePrimitive::Polygon);
    // The paper setting travels with page primitives; the window branch above does not consult it.
    p.paper = g.paper_fill;
    if (rect) {
        p.points = {x0 / t.w, y0 / t.h, x1 / t.w, y1 / t.h};
    } else {
        p.points.resize(dev.size());
        for (std::size_t i = 0; i < n; ++i) p.points[2 * i] = dev[2 * i] / t.w, p.points[2 * i + 1] = dev[2 * i + 1] / t.h;
    }
    t.page->primitives.push_back(std::move(p));
}

// ---------------------------------------------------------------- text

// Draws text with its anchor at device coordinates of the target.
void draw_text(Target& t, double ax, double ay, std::string_view text) {
    if (text.empty()) return;
    if (t.image) {
        TextSpec spec;
        spec.family = g.family;
        spec.style = g.style;
        spec.cell_height = g.font_height * t.h;
        spec.nominal_width = g.font_width * t.w;
        spec.angle = g.angle;
        spec.halign = g.halign;
        const TextLayout layout = layout_text(spec, text_of(text), QPointF(ax, ay));
        RasterTarget r(*t.image);
        raster_fill(r, text_polygons(layout), true, pen_pixel(), g.xor_mode);
        touch(t.win);
        return;
    }
    // The page keeps the string with its font settings as fractions of the page, whereas a window
    // gets the filled outlines at once.
    PagePrimitive p = page_primitive(PagePrimitive::Text);
    p.text = std::string(text);
    p.x = ax / t.w;
    p.y = ay / t.h;
    p.height = g.font_height;
    p.width = g.font_width;
    p.angle = g.angle;
    p.halign = g.halign;
    p.family = g.family;
    p.style = g.style;
    t.page->primitives.push_back(std::move(p));
}

// ---------------------------------------------------------------- hooks

void ensure_hooks() {
    // Comes before the hooked test because it is needed on each entry, not just the first: drawing
    // held back by earlier calls has to precede whatever the current call does or changes.
    flush_deferred_drawing();
    if (g.hooked) return;
    g.hooked = true;
    start_palette();
    add_close_listener([] { reset_graphics_state(); });
    // Drops the state of a closed window, so that a later window with the same number starts with
    // default units, area and current point.
    add_surface_listener([](int n) {
        if (!window_is_open(n)) g.windows.erase(n);
    });
    // Returning true means the active page has taken the clear; false leaves it to the window.
    set_window_clear_hook([](int rgb) {
        if (active_page()) {
            clear_active_page(rgb);
            return true;
        }
        const int win = current_window();
        if (journal_active(win)) {
            tv::testing::DrawPrimitive p;
            p.kind = "clear";
            // For a clear, this field holds the RGB value itself, unlike the palette index that
            // primitive() stores there.
            p.colour = rgb;
            journal(win, p);
        }
        return false;
    });
    set_graphics_position_hook([](int win, int x, int y, float& gx, float& gy) {
        QImage* image = window_image(win);
        // Looks the state up without creating it, and does not go through target(), since win need
        // not be the current window. If image or state is absent, gx and gy keep the caller's
        // values.
        auto it = g.windows.find(win);
        if (!image || it == g.windows.end()) return;
        Target t;
        t.st = &it->second;
        t.w = frame_width(image->width());
        t.h = image->height();
        const Map m = map_of(t);
        // Inverts the map at the pixel's centre, hence the added half.
        gx = static_cast<float>((pixel_from_units(x, frame_width(image->width())) + 0.5 - m.bx) / m.ax);
        gy = static_cast<float>((pixel_from_units(y, image->height()) + 0.5 - m.by) / m.ay);
    });
}

// Equal limits would make map_of divide by zero. Reversed limits pass and simply flip the axis.
bool valid_units(double a, double b) { return std::isfinite(a) && std::isfinite(b) && a != b; }

// Sets the units or the area of the current surface.
void set_rectangle(const char* routine, double (SurfaceState::*rect)[4], float x1, float y1, float x2, float y2) {
    Target t = target(routine);
    if (!t) return;
    // Checked before anything is stored, so a refused call leaves the previous rectangle in force.
    // The current point is held in units and is not converted: after a change it denotes another
    // place on the surface.
    if (!valid_units(x1, x2) || !valid_units(y1, y2)) {
        record_error(KIT_ERR_BAD_ARGUMENT, routine);
        return;
    }
    double* r = t.st->*rect;
    r[0] = x1, r[1] = y1, r[2] = x2, r[3] = y2;
}

}  // namespace

namespace {
void (*deferred_flush)() = nullptr;
bool deferred_flushing = false;
}  // namespace

void flush_deferred_drawing() {
    // The flush may itself call drawing routines, which come back here through ensure_hooks; the
    // flag stops that recursion.
    if (!deferred_flush || deferred_flushing) return;
    // The held-back drawing belongs to earlier calls: a failure of it (its
    // window closed meanwhile) is not the error of the call entered now.
    const ErrorState kept = error_state();
    // Out of memory on the way, the exception goes to the caller, and the
    // next call hands over what is still held back.
    struct Flushing {
        Flushing() { deferred_flushing = true; }
        ~Flushing() { deferred_flushing = false; }
        Flushing(const Flushing&) = delete;
        Flushing& operator=(const Flushing&) = delete;
    } flushing;
    deferred_flush();
    restore_error_state(kept);
}

int palette_rgb(int n) {
    ensure_hooks();
    // An index outside the palette gives 0, which is black, without recording an error.
    return n >= 0 && n < 256 ? g.palette[n] : 0;
}

void begin_page_surface(int source) {
    ensure_hooks();
    auto it = g.windows.find(source);
    // The page starts with a copy of the source window's units, area and current point, or with
    // the defaults if that window has no state yet.
    g.page = it == g.windows.end() ? SurfaceState() : it->second;
    g.page.dash = 0;
}

void reset_text_orientation() {
    ensure_hooks();
    g.halign = 0;
    g.angle = 0;
}

void reset_graphics_state() {
    const bool hooked = g.hooked;
    // Forgets the state of all windows as well as pen, font and palette settings. Any SurfaceState
    // pointer obtained earlier is invalid afterwards.
    g = Graphics();
    g.hooked = hooked;
    start_palette();
}

}  // namespace tv::kit

// ---------------------------------------------------------------- public routines

using namespace tv::kit;

void IGrDeferredDrawing(void (*flush)()) { deferred_flush = flush; }

void IGrUnits(float x1, float y1, float x2, float y2) { set_rectangle("IGrUnits", &SurfaceState::units, x1, y1, x2, y2); }

void IGrArea(float x1, float y1, float x2, float y2) { set_rectangle("IGrArea", &SurfaceState::area, x1, y1, x2, y2); }

void IGrUnitsToPixels(float x, float y, int& px, int& py) {
    // Set first, so the caller gets zeros when there is no surface.
    px = py = 0;
    Target t = target("IGrUnitsToPixels");
    if (!t) return;
    const Map m = map_of(t);
    const auto w = static_cast<int>(std::lround(t.w)), h = static_cast<int>(std::lround(t.h));
    px = static_cast<int>(std::clamp<std::int64_t>(pixel_index(m.x(x), w), INT32_MIN, INT32_MAX));
    py = static_cast<int>(std::clamp<std::int64_t>(pixel_index(m.y(y), h), INT32_MIN, INT32_MAX));
}

void IGrUnitsFromPixels(int px, int py, float& x, float& y) {
    x = y = 0;
    Target t = target("IGrUnitsFromPixels");
    if (!t) return;
    const Map m = map_of(t);
    // Gives the units at the pixel's centre: with units 0..100 across 800 pixels, pixel 0 yields
    // 0.5 / 8 = 0.0625.
    x = static_cast<float>((px + 0.5 - m.bx) / m.ax);
    y = static_cast<float>((py + 0.5 - m.by) / m.ay);
}

int IGrHLSRGB(int hue, int lightness, int saturation) {
    hue = std::clamp(hue, 0, 359);
    lightness = std::clamp(lightness, 0, 100);
    saturation = std::clamp(saturation, 0, 100);
    if (saturation <= 0) {
        // Without saturation the hue plays no part. Integer division truncates: lightness 33 gives
        // 8415 / 100 = 84 for all three components.
        const int grey = 255 * lightness / 100;
        return grey + 256 * grey + 65536 * grey;
    }
    const double l = lightness / 100.0, s = saturation / 100.0;
    // m2 is the largest component and m1 the smallest. Hue 300, lightness 25 and saturation 100
    // give m2 = 0.5 and m1 = 0, so the components are 0, 127 and 127.
    const double m2 = lightness < 50 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    auto component = [m1, m2](int h) {
        // The offsets of 120 can take the hue below 0 or past 359; hue 60 minus 120 becomes 300.
        h = ((h % 360) + 360) % 360;
        double v;
        if (h < 60) v = m1 + (m2 - m1) * h / 60;
        else if (h < 180) v = m2;
        else if (h < 240) v = m1 + (m2 - m1) * (240 - h) / 60;
        else v = m1;
        // Truncated; the guard keeps values that are whole numbers exactly
        // from falling below them through rounding of the divisions.
        return std::clamp(static_cast<int>(v * 255 + 1e-7), 0, 255);
    };
    return component(hue) + 256 * component(hue - 120) + 65536 * component(hue + 120);
}

void IGrPaletteHLS(int n, int hue, int lightness, int saturation) {
    ensure_hooks();
    if (n < 0 || n > 255) {
        record_error(KIT_ERR_BAD_ARGUMENT, "IGrPaletteHLS");
        return;
    }
    g.palette[n] = IGrHLSRGB(hue, lightness, saturation);
}

void IGrPaletteRGB(int n, int rgb) {
    ensure_hooks();
    if (n < 0 || n > 255) {
        record_error(KIT_ERR_BAD_ARGUMENT, "IGrPaletteRGB");
        return;
    }
    // Keeps the three colour bytes and drops anything above them.
    g.palette[n] = rgb & 0xFFFFFF;
}

void IGrColourN(int n) {
    ensure_hooks();
    // An index out of range is ignored without an error, and the previous colour stays selected.
    if (n >= 0 && n <= 255) g.colour = n;
}

void IGrPlotMode(std::string_view mode) {
    ensure_hooks();
    const std::size_t i = mode.find_first_not_of(' ');
    // The first non-blank character decides, in either case. An empty or blank mode ends up as a
    // space, which is recorded as a bad argument and leaves the mode unchanged.
    const char c = i == std::string_view::npos ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(mode[i])));
    if (c == 'N') g.xor_mode = false;
    else if (c == 'E') g.xor_mode = true;
    else record_error(KIT_ERR_BAD_ARGUMENT, "IGrPlotMode");
}

void IGrMoveTo(float x, float y) {
    Target t = target("IGrMoveTo");
    if (!t) return;
    t.st->cx = x;
    t.st->cy = y;
    t.st->dash = 0;
}

void IGrLineTo(float x, float y) { draw_lines(&x, &y, 1, "IGrLineTo"); }

void IGrPolyLineTo(const float* x, const float* y, int n) {
    if (n <= 0 || !x || !y) return;
    draw_lines(x, y, n, "IGrPolyLineTo");
}

void IGrLineType(int style, int width) {
    ensure_hooks();
    g.line_style = style;
    // The limits keep a zero or negative width from reaching the line drawing.
    g.line_width = std::clamp(width, 1, 100);
}

void IGrFillPattern(int style, int density, int angle) {
    ensure_hooks();
    g.fill_style = style;
    g.fill_density = density;
    g.fill_angle = angle;
}

void IGrPaperFill(bool on) {
    ensure_hooks();
    g.paper_fill = on;
}

void IGrTrapezium(float x1, float y1, float x2, float y2, float w, int direction) {
    Target t = target("IGrTrapezium");
    if (!t) return;
    if (journaling(t)) record(t, primitive("trapezium", {x1, y1, x2, y2, w, static_cast<float>(direction)}));
    // Direction 2: horizontal parallel sides; otherwise vertical ones, from
    // (x1, y1) to (x1, y1 + w) and from (x2, y2 - w) to (x2, y2).
    std::vector<double> xy;
    // The corners must go round the outline in order, or the sides would cross. For (0, 0), (10,
    // 5) and w 4 they are (0, 0), (4, 0), (10, 5), (6, 5). With x2 equal to x1 + w the figure is
    // upright, and fill_units treats it as a rectangle.
    if (direction == 2) xy = {x1, y1, double(x1) + w, y1, x2, y2, double(x2) - w, y2};
    else xy = {x1, y1, x2, double(y2) - w, x2, y2, x1, double(y1) + w};
    fill_units(t, xy);
}

void IGrTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    Target t = target("IGrTriangle");
    if (!t) return;
    if (journaling(t)) record(t, primitive("triangle", {x1, y1, x2, y2, x3, y3}));
    fill_units(t, {x1, y1, x2, y2, x3, y3});
}

void IGrPolygonComplex(const float* x, const float* y, int n) {
    Target t = target("IGrPolygonComplex");
    if (!t) return;
    // Recorded before the count is checked, so a call with too few points appears in the journal
    // although it fills nothing.
    if (journaling(t)) {
        tv::testing::DrawPrimitive p = primitive("polygon", {});
        for (int i = 0; i < n && x && y; ++i) p.values.push_back(x[i]), p.values.push_back(y[i]);
        record(t, std::move(p));
    }
    if (n <= 2 || !x || !y) return;
    std::vector<double> xy(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) xy[2 * i] = x[i], xy[2 * i + 1] = y[i];
    fill_units(t, xy);
}

void WGrTextFont(int family, int style, float width, float height, std::string_view, int) {
    ensure_hooks();
    // Family and style are judged separately: a bad one is recorded and keeps its old value while
    // the other still takes effect.
    if (family >= 101 && family <= 103) g.family = family;
    else record_error(KIT_ERR_BAD_ARGUMENT, "WGrTextFont");
    if (style >= 0 && style <= 3) g.style = style;
    else record_error(KIT_ERR_BAD_ARGUMENT, "WGrTextFont");
    WGrTextFont(width, height);
}

void WGrTextFont(float width, float height) {
    ensure_hooks();
    // Zero, negative or non-finite sizes leave the current one in place without an error, so a
    // caller can change one dimension by passing 0 for the other.
    if (width > 0 && std::isfinite(width)) g.font_width = width;
    if (height > 0 && std::isfinite(height)) g.font_height = height;
}

void WGrTextOrientation(int halign, float angle) {
    ensure_hooks();
    if (halign >= 0 && halign <= 2) g.halign = halign;
    else record_error(KIT_ERR_BAD_ARGUMENT, "WGrTextOrientation");
    if (std::isfinite(angle)) g.angle = angle;
}

void WGrTextString(float x, float y, std::string_view text) {
    Target t = target("WGrTextString");
    if (!t || text.empty()) return;
    if (journaling(t)) {
        tv::testing::DrawPrimitive p = primitive(
            "text", {x, y, g.font_width, g.font_height, g.angle, static_cast<float>(g.halign)});
        p.text = std::string(text);
        record(t, std::move(p));
    }
    const Map m = map_of(t);
    draw_text(t, m.x(x), m.y(y), text);
}

float WGrTextLength(std::string_view text) {
    ensure_hooks();
    // Depends on family and style but not on the font size, and needs no open window.
    return static_cast<float>(text_length_nominal(g.family, g.style, text_of(text)));
}

void IGrCharFont(int) {}
void IGrCharSet(std::string_view) {}

void WindowOutText(int x, int y, std::string_view text) {
    text = trim_trailing_blanks(text);
    Target t = target("WindowOutText");
    if (!t || text.empty()) return;
    if (journaling(t)) {
        tv::testing::DrawPrimitive p = primitive("window_text", {float(x), float(y)});
        p.text = std::string(text);
        record(t, std::move(p));
    }
    // Positions are ten-thousandths of the whole surface with y downwards, bypassing units and
    // area: x 5000 on a surface 800 pixels wide is 400.
    draw_text(t, x / 10000.0 * t.w, y / 10000.0 * t.h, text);
}

void WindowOutReal(int x, int y, float value, std::string_view pattern) {
    WindowOutText(x, y, IFmtWrite(pattern, {value}));
}

void IPgNewPlot(int type, int sets, int nx, int ny, int style) {
    ensure_hooks();
    if (type != 8 || sets != 1 || style != 264 || nx < 1 || ny < 1) {
        record_error(KIT_ERR_BAD_ARGUMENT, "IPgNewPlot");
        // A refused plot also invalidates the previous one, so a following IPgCellRaster is
        // rejected instead of drawing into the old graph.
        g.pg_type = 0;
        return;
    }
    g.pg_type = type;
    g.pg_style = style;
    g.pg_nx = nx;
    g.pg_ny = ny;
}

void IPgArea(float x1, float y1, float x2, float y2) {
    ensure_hooks();
    // Fractions of the surface with y upwards, not units; IGrUnits and IGrArea have no influence
    // on the raster.
    g.pg_area[0] = x1, g.pg_area[1] = y1, g.pg_area[2] = x2, g.pg_area[3] = y2;
}

void IPgPlotBox(float x_first_col, float y_first_row, float x_last_col, float y_last_row) {
    ensure_hooks();
    // Fractions within the area of IPgArea. The first row may lie above or below the last, and the
    // first column on either side, because IPgCellRaster orders the edges itself.
    g.box[0] = x_first_col, g.box[1] = y_first_row, g.box[2] = x_last_col, g.box[3] = y_last_row;
}

void IPgCellRaster(const int* colours, int nx, int ny) {
    Target t = target("IPgCellRaster");
    if (!t) return;
    // The dimensions must match those of the last accepted IPgNewPlot, so that call has to come
    // first.
    if (g.pg_type != 8 || nx != g.pg_nx || ny != g.pg_ny || !colours) {
        record_error(KIT_ERR_BAD_ARGUMENT, "IPgCellRaster");
        return;
    }
    // The lattice in surface fractions (y upwards): the box within the
    // presentation-graphics area.
    const double* a = g.pg_area;
    // With an area from 0.1 to 0.9 and a box from 0.25 to 1, the raster spans 0.1 + 0.25 * 0.8 =
    // 0.3 to 0.9 of the width.
    const double fx0 = a[0] + g.box[0] * (a[2] - a[0]), fx1 = a[0] + g.box[2] * (a[2] - a[0]);
    const double fy0 = a[1] + g.box[1] * (a[3] - a[1]), fy1 = a[1] + g.box[3] * (a[3] - a[1]);
    if (journaling(t)) {
        tv::testing::DrawPrimitive p = primitive(
            "raster", {float(fx0), float(fy0), float(fx1), float(fy1), float(nx), float(ny)});
        p.values.reserve(6 + static_cast<std::size_t>(nx) * ny);
        for (int k = 0; k < nx * ny; ++k) p.values.push_back(static_cast<float>(colours[k]));
        record(t, std::move(p));
    }
    // The values sit on nodes, and nx nodes bound nx - 1 cells; with fewer than two either way
    // there is nothing to fill. This is not an error.
    if (nx < 2 || ny < 2) return;
    // Node positions in device coordinates.
    std::vector<double> xs(nx), ys(ny);
    for (int i = 0; i < nx; ++i) xs[i] = (fx0 + (fx1 - fx0) * i / (nx - 1)) * t.w;
    for (int j = 0; j < ny; ++j) ys[j] = (1 - (fy0 + (fy1 - fy0) * j / (ny - 1))) * t.h;
    bool bad_value = false;
    // Values are stored row by row. -1 leaves a cell undrawn without complaint; anything else
    // outside 0..255 is noted for the error at the end. A cell takes the value of its node (i, j),
    // so the last row and column do not colour anything and are not checked.
    auto colour_at = [&](int i, int j) {
        const int c = colours[i + static_cast<std::ptrdiff_t>(j) * nx];
        if (c < -1 || c > 255) bad_value = true;
        return c;
    };
    if (t.image) {
        RasterTarget r(*t.image);
        // Pixel edges: the first pixel whose centre lies at or beyond a node
        // line, so neighbouring cells tile the box without gap or overlap.
        auto edge = [](double v, int size) {
            return static_cast<int>(std::ceil(std::clamp(v, -1.0, size + 1.0) - 0.5));
        };
        std::vector<int> ex(nx), ey(ny);
        for (int i = 0; i < nx; ++i) ex[i] = edge(xs[i], r.width);
        for (int j = 0; j < ny; ++j) ey[j] = edge(ys[j], r.height);
        for (int j = 0; j + 1 < ny; ++j) {
            const int y0 = std::min(ey[j], ey[j + 1]), y1 = std::max(ey[j], ey[j + 1]);
            // Both node lines fall on the same pixel edge, so this row of cells covers no pixel
            // centre.
            if (y0 == y1) continue;
            for (int i = 0; i + 1 < nx;) {
                const int c = colour_at(i, j);
                // Joins neighbouring cells of equal colour into one rectangle. For a row 7, 7, 3
                // and a last node, k stops at 2 and one rectangle spans nodes 0 to 2; the next
                // spans 2 to 3.
                int k = i + 1;
                while (k + 1 < nx && colour_at(k, j) == c) ++k;
                if (c >= 0 && c <= 255) {
                    const int x0 = std::min(ex[i], ex[k]), x1 = std::max(ex[i], ex[k]);
                    raster_rect(r, x0, y0, x1, y1, pixel_of(g.palette[c]), g.xor_mode);
                }
                i = k;
            }
        }
        touch(t.win);
    } else {
        for (int j = 0; j + 1 < ny; ++j) {
            for (int i = 0; i + 1 < nx;) {
                const int c = colour_at(i, j);
                int k = i + 1;
                while (k + 1 < nx && colour_at(k, j) == c) ++k;
                if (c >= 0 && c <= 255) {
                    // Built by hand since page_primitive would take the pen colour rather than the
                    // cell's. Page cells keep their exact fractions, without rounding to pixel
                    // edges.
                    PagePrimitive p;
                    p.kind = PagePrimitive::Rect;
                    p.rgb = g.palette[c];
                    p.palette = c;
                    p.points = {std::min(xs[i], xs[k]) / t.w, std::min(ys[j], ys[j + 1]) / t.h,
                                std::max(xs[i], xs[k]) / t.w, std::max(ys[j], ys[j + 1]) / t.h};
                    t.page->primitives.push_back(std::move(p));
                }
                i = k;
            }
        }
    }
    // Reported once, after the valid cells have been drawn; a bad value leaves just its own cells
    // empty.
    if (bad_value) record_error(KIT_ERR_BAD_ARGUMENT, "IPgCellRaster");
}

float InfoGraphics(int item) {
    Target t = target("InfoGraphics");
    if (!t) return 0;
    if (item == 4) {
        const SurfaceState& s = *t.st;
        // Height of the whole surface in units, not merely of the area. Units 0..100 over half the
        // height make 200, so a font height of 0.032 returns 6.4. The absolute value keeps the
        // result positive when an axis is reversed.
        const double surface_units = std::fabs((s.units[3] - s.units[1]) / (s.area[3] - s.area[1]));
        return static_cast<float>(g.font_height * surface_units);
    }
    record_error(KIT_ERR_BAD_ARGUMENT, "InfoGraphics");
    return 0;
}
