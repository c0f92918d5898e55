// Binary CGM (version 1 elements) from recorded pages, one picture per page.
// Virtual device coordinates are 16-bit integers over the page frame, y
// upwards, in metric scaling; the VDC extent holds the frame and its margin.
// Reals are 32-bit floating point; colours are direct 8-bit RGB. Lines are
// POLYLINE, fills POLYGON and RECTANGLE with a solid interior and no edge,
// text TEXT on its baseline with the cap height, orientation, alignment and
// stretch of the page's text.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/graphics_internal.h"

namespace tv::kit {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kVdcMax = 30000;        // the longer side of the frame in VDC units
constexpr std::size_t kMaxPoints = 8000;  // points per POLYLINE element
constexpr const char* kFontNames[4] = {"DejaVu Sans", "DejaVu Sans Bold", "DejaVu Serif", "DejaVu Serif Bold"};

class Params {
public:
    std::string bytes;
    Params& i16(int v) {
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768, 32767)));
        bytes += static_cast<char>(u >> 8);
        bytes += static_cast<char>(u & 0xFF);
        return *this;
    }
    Params& real(double v) {  // IEEE single, most significant byte first
        const float f = static_cast<float>(v);
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int s = 24; s >= 0; s -= 8) bytes += static_cast<char>((u >> s) & 0xFF);
        return *this;
    }
    Params& colour(int rgb) {
        bytes += static_cast<char>(rgb_red(rgb));
        bytes += static_cast<char>(rgb_green(rgb));
        bytes += static_cast<char>(rgb_blue(rgb));
        return *this;
    }
    Params& text(std::string_view s) {
        if (s.size() < 255) {
            bytes += static_cast<char>(s.size());
        } else {
            s = s.substr(0, 32767);
            bytes += static_cast<char>(255);
            i16(static_cast<int>(s.size()));
        }
        bytes += s;
        return *this;
    }
};

struct Writer {
    std::string out;
    void word(unsigned v) {
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>(v & 0xFF);
    }
    void element(int cls, int id, const Params& p = Params()) {
        const std::string& b = p.bytes;
        const unsigned head = (static_cast<unsigned>(cls) << 12) | (static_cast<unsigned>(id) << 5);
        if (b.size() < 31) {
            word(head | static_cast<unsigned>(b.size()));
            out += b;
        } else {
            word(head | 31);
            // Partitions of at most 32766 bytes; the flag marks one that continues.
            std::size_t pos = 0;
            do {
                const std::size_t chunk = std::min<std::size_t>(b.size() - pos, 32766);
                const bool more = pos + chunk < b.size();
                word((more ? 0x8000u : 0u) | static_cast<unsigned>(chunk));
                out.append(b, pos, chunk);
                pos += chunk;
            } while (pos < b.size());
        }
        if (b.size() % 2) out += '\0';
    }
};

void picture(Writer& w, const RecordedPage& page, int number) {
    const double longer = std::max(page.width_in, page.height_in);
    const double unit_in = longer > 0 ? longer / kVdcMax : 1.0 / 1000;  // inches per VDC unit
    const int vw = static_cast<int>(std::lround(page.width_in / unit_in));
    const int vh = static_cast<int>(std::lround(page.height_in / unit_in));
    // The VDC extent holds the frame and its margin, where the right-hand
    // axis numbers and captions lie (at most 31500 units across).
    const int extent = static_cast<int>(std::lround(page.width_in * (1.0 + page_margin(page)) / unit_in));
    auto X = [&](double fx) { return static_cast<int>(std::lround(fx * vw)); };
    auto Y = [&](double fy) { return static_cast<int>(std::lround((1 - fy) * vh)); };

    w.element(0, 3, Params().text("Page " + std::to_string(number)));
    w.element(2, 1, Params().i16(1).real(unit_in * kMmPerInch));  // metric: millimetres per unit
    w.element(2, 2, Params().i16(1));                             // direct colour
    w.element(2, 3, Params().i16(0));                             // absolute line widths
    w.element(2, 6, Params().i16(0).i16(0).i16(extent).i16(vh));  // VDC extent
    w.element(2, 7, Params().colour(0xFFFFFF));                   // background
    w.element(0, 4);                                              // picture body
    w.element(5, 22, Params().i16(1));                            // solid interior
    w.element(5, 30, Params().i16(0));                            // no edges
    const int pixel = std::max(1, static_cast<int>(std::lround(1 / kPageDpi / unit_in)));

    for (const PagePrimitive& p : page.primitives) {
        switch (p.kind) {
            case PagePrimitive::Polyline: {
                const std::size_t n = p.points.size() / 2;
                if (n < 2) break;
                w.element(5, 4, Params().colour(p.rgb));
                w.element(5, 2, Params().i16(p.dashed ? 2 : 1));
                w.element(5, 3, Params().i16(pixel * p.line_width));
                for (std::size_t first = 0; first + 1 < n; first += kMaxPoints - 1) {
                    const std::size_t last = std::min(n, first + kMaxPoints);
                    Params pts;
                    for (std::size_t i = first; i < last; ++i) pts.i16(X(p.points[2 * i])).i16(Y(p.points[2 * i + 1]));
                    w.element(4, 1, pts);
                }
                break;
            }
            case PagePrimitive::Polygon: {
                w.element(5, 23, Params().colour(p.rgb));
                Params pts;
                for (std::size_t i = 0; i + 1 < p.points.size(); i += 2) pts.i16(X(p.points[i])).i16(Y(p.points[i + 1]));
                w.element(4, 7, pts);
                break;
            }
            case PagePrimitive::Rect:
                w.element(5, 23, Params().colour(p.rgb));
                w.element(4, 11, Params().i16(X(p.points[0])).i16(Y(p.points[3])).i16(X(p.points[2])).i16(Y(p.points[1])));
                break;
            case PagePrimitive::Text: {
                const std::string text = latin1_of(p.text);
                if (text.empty()) break;
                const TextPlacement t = place_text(p, page);
                const double rad = p.angle * M_PI / 180.0;
                const int size = std::max(1, static_cast<int>(std::lround(t.cap_height / unit_in)));
                const int font = (p.family == 101 ? 2 : 0) + (p.style == 1 || p.style == 3 ? 1 : 0) + 1;
                w.element(5, 14, Params().colour(p.rgb));
                w.element(5, 10, Params().i16(font));
                w.element(5, 15, Params().i16(size));
                w.element(5, 12, Params().real(t.stretch));
                w.element(5, 16, Params()
                                     .i16(static_cast<int>(std::lround(-std::sin(rad) * size)))
                                     .i16(static_cast<int>(std::lround(std::cos(rad) * size)))
                                     .i16(static_cast<int>(std::lround(std::cos(rad) * size)))
                                     .i16(static_cast<int>(std::lround(std::sin(rad) * size))));
                // Horizontal: left, centre, right; vertical: the baseline.
                w.element(5, 18, Params().i16(p.halign + 1).i16(4).real(0).real(0));
                const int ax = static_cast<int>(std::lround(t.align_x / unit_in));
                const int ay = static_cast<int>(std::lround((page.height_in - t.align_y) / unit_in));
                w.element(4, 4, Params().i16(ax).i16(ay).i16(1).text(text));
                break;
            }
        }
    }
    w.element(0, 5);  // end picture
}

}  // namespace

std::string cgm_bytes(const std::vector<RecordedPage>& pages) {
    Writer w;
    w.element(0, 1, Params().text("Tarnoval graphics"));
    w.element(1, 1, Params().i16(1));                              // metafile version
    w.element(1, 2, Params().text("Tarnoval page frame, metric"));  // description
    w.element(1, 3, Params().i16(0));                              // VDC type integer
    w.element(1, 4, Params().i16(16));                             // integer precision
    w.element(1, 5, Params().i16(0).i16(9).i16(23));               // 32-bit floating reals
    w.element(1, 7, Params().i16(8));                              // colour precision
    w.element(1, 10, Params().colour(0).colour(0xFFFFFF));         // colour value extent
    w.element(1, 11, Params().i16(1).i16(-1).i16(1));              // element list: the drawing set
    Params fonts;
    for (const char* f : kFontNames) fonts.text(f);
    w.element(1, 13, fonts);
    int number = 0;
    for (const RecordedPage& p : pages) picture(w, p, ++number);
    w.element(0, 2);  // end metafile
    return std::move(w.out);
}

}  // namespace tv::kit
