// A placeable 16-bit metafile from a recorded page. Logical units are 1/1440
// inch (fewer on paper too large for 16-bit coordinates), origin at the
// frame's upper left corner, y downwards; the picture holds the frame and
// its margin. Lines are POLYLINE records with a pen, fills POLYGON records
// with a solid brush and no pen (alternate fill), text EXTTEXTOUT records on
// the baseline with the advance of every character, in a font of the page's
// cell height, stretch and angle.
#include <algorithm>
#include <cmath>

#include "kit/graphics_internal.h"

namespace tv::kit {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kUnitsPerInch = 1440;
constexpr std::size_t kMaxPoints = 8000;  // points per POLYLINE record

enum Function : std::uint16_t {
    EOF_RECORD = 0x0000,
    SETBKMODE = 0x0102,
    SETPOLYFILLMODE = 0x0106,
    SELECTOBJECT = 0x012D,
    SETTEXTALIGN = 0x012E,
    DELETEOBJECT = 0x01F0,
    SETWINDOWORG = 0x020B,
    SETWINDOWEXT = 0x020C,
    SETTEXTCOLOR = 0x0209,
    CREATEPENINDIRECT = 0x02FA,
    CREATEFONTINDIRECT = 0x02FB,
    CREATEBRUSHINDIRECT = 0x02FC,
    POLYGON = 0x0324,
    POLYLINE = 0x0325,
    EXTTEXTOUT = 0x0A32,
};
constexpr int kPenSolid = 0, kPenDash = 1, kPenNull = 5;
constexpr int kTransparent = 1, kAlternate = 1;
constexpr int kAlignBaselineLeft = 24;

struct Bytes {
    std::string b;
    Bytes& u16(unsigned v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>((v >> 8) & 0xFF);
        return *this;
    }
    // Values outside the 16-bit range stick at its ends instead of wrapping round, so a point far
    // off the page stays on its own side: 40000 is written as 32767. Negative values go out as
    // two's complement.
    Bytes& i16(long v) { return u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L)))); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& u8(unsigned v) {
        b += static_cast<char>(v & 0xFF);
        return *this;
    }
};

struct Pen {
    int style = -1, width = 0, rgb = 0;
    bool operator==(const Pen&) const = default;
};
struct Font {
    int height = 0, width = 0, escapement = 0, weight = 0, italic = 0, family = 0;
    bool operator==(const Font&) const = default;
};

// Collects the drawing records and keeps the two totals that the file header needs: the longest
// record and the size of the object table. It also remembers the current pen, brush, font and text
// colour, so that a run of like primitives selects each only once.
class Writer {
public:
    std::string records;
    std::uint32_t max_record = 0;
    // True where a slot of the player's object table is taken. It never shrinks, so its size at
    // the end is the largest number of slots in use at once.
    std::vector<bool> objects;

    void record(Function f, const Bytes& params = Bytes()) {
        std::string p = params.b;
        if (p.size() % 2) p += '\0';
        // The size counts 16-bit words and includes the record's own head: two words for the size,
        // one for the function. Four bytes of parameters make 3 + 2 = 5. An odd byte count is
        // padded first, because records must end on a word boundary.
        const auto words = static_cast<std::uint32_t>(3 + p.size() / 2);
        max_record = std::max(max_record, words);
        Bytes head;
        head.u32(words).u16(f);
        records += head.b;
        records += p;
    }
    // A create record carries no slot number; the player puts the object in its lowest free slot.
    // The search here has to follow the same rule, or later select and delete records would name
    // the wrong objects.
    int create(Function f, const Bytes& params) {
        int slot = 0;
        while (slot < static_cast<int>(objects.size()) && objects[slot]) ++slot;
        if (slot == static_cast<int>(objects.size())) objects.push_back(false);
        objects[slot] = true;
        record(f, params);
        return slot;
    }
    void select(int slot) { record(SELECTOBJECT, Bytes().u16(slot)); }
    void remove(int slot) {
        record(DELETEOBJECT, Bytes().u16(slot));
        objects[slot] = false;
    }
    // Makes a new object current in place of the old one of its kind.
    void replace(int& current, Function f, const Bytes& params) {
        // The new object is selected before the old one is deleted, so the current object is never
        // the one removed. The first pen takes slot 0, a second one slot 1, and then slot 0 is
        // free for the next object of any kind.
        const int made = create(f, params);
        select(made);
        if (current >= 0) remove(current);
        current = made;
    }

    int pen_slot = -1, brush_slot = -1, font_slot = -1;
    Pen pen;
    int brush = -1, text_colour = -1;
    Font font;

    void use_pen(const Pen& p) {
        if (pen_slot >= 0 && p == pen) return;
        pen = p;
        replace(pen_slot, CREATEPENINDIRECT, Bytes().u16(p.style).i16(p.width).i16(0).u32(p.rgb));
    }
    void use_brush(int rgb) {
        if (brush_slot >= 0 && rgb == brush) return;
        brush = rgb;
        replace(brush_slot, CREATEBRUSHINDIRECT, Bytes().u16(0).u32(rgb).u16(0));
    }
    void use_font(const Font& f) {
        if (font_slot >= 0 && f == font) return;
        font = f;
        Bytes b;
        // The angle is written twice, once for the line of text and once for the characters, so
        // that both turn together.
        b.i16(f.height).i16(f.width).i16(f.escapement).i16(f.escapement).i16(f.weight);
        b.u8(f.italic).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
        b.u8(f.family == 101 ? 0x12 : 0x22);  // variable pitch, roman or swiss
        std::string face = f.family == 101 ? "DejaVu Serif" : "DejaVu Sans";
        // The face name is a field of fixed length, filled up with zeros.
        face.resize(32, '\0');
        b.b += face;
        replace(font_slot, CREATEFONTINDIRECT, b);
    }
};

}  // namespace

std::string wmf_bytes(const RecordedPage& page) {
    // The picture holds the frame and its margin, where the right-hand axis
    // numbers and captions lie.
    const double across = page.width_in * (1.0 + page_margin(page));
    const double longer = std::max(across, page.height_in);
    // Keeps the longer side within 32000 units. 1440 to the inch serve up to about 22.2 inches; a
    // side of 40 inches gets 32000 / 40 = 800.
    const int inch = longer > 0 ? std::min(kUnitsPerInch, static_cast<int>(32000 / longer)) : kUnitsPerInch;
    const long W = std::lround(page.width_in * inch), H = std::lround(page.height_in * inch);
    const long extent = std::lround(across * inch);
    // Page coordinates are fractions of the frame, not of the whole picture: 1.0 is the frame's
    // right edge, and larger values fall in the margin.
    auto X = [&](double fx) { return std::lround(fx * W); };
    auto Y = [&](double fy) { return std::lround(fy * H); };
    auto points = [&](const std::vector<double>& pts, std::size_t first, std::size_t last) {
        Bytes b;
        b.i16(static_cast<long>(last - first));
        for (std::size_t i = first; i < last; ++i) b.i16(X(pts[2 * i])).i16(Y(pts[2 * i + 1]));
        return b;
    };

    Writer w;
    w.record(SETWINDOWORG, Bytes().i16(0).i16(0));
    // Metafile records take their parameters in reverse order, so y comes before x here and in the
    // text records.
    w.record(SETWINDOWEXT, Bytes().i16(H).i16(extent));
    w.record(SETBKMODE, Bytes().u16(kTransparent));
    w.record(SETPOLYFILLMODE, Bytes().u16(kAlternate));
    w.record(SETTEXTALIGN, Bytes().u16(kAlignBaselineLeft));
    const int pixel = std::max(1, static_cast<int>(std::lround(inch / kPageDpi)));
    for (const PagePrimitive& p : page.primitives) {
        switch (p.kind) {
            case PagePrimitive::Polyline: {
                const std::size_t n = p.points.size() / 2;
                if (n < 2) break;
                w.use_pen({p.dashed ? kPenDash : kPenSolid, pixel * p.line_width, p.rgb});
                // Neighbouring pieces share a point, so the line has no gap where it is split.
                // With 8001 points the first record holds points 0 to 7999, the second 7999 and
                // 8000.
                for (std::size_t first = 0; first + 1 < n; first += kMaxPoints - 1)
                    w.record(POLYLINE, points(p.points, first, std::min(n, first + kMaxPoints)));
                break;
            }
            case PagePrimitive::Polygon:
            case PagePrimitive::Rect: {
                w.use_pen({kPenNull, 0, 0});
                w.use_brush(p.rgb);
                std::vector<double> pts = p.points;
                if (p.kind == PagePrimitive::Rect)
                    pts = {p.points[0], p.points[1], p.points[2], p.points[1], p.points[2], p.points[3], p.points[0], p.points[3]};
                const std::size_t n = pts.size() / 2;
                if (n >= 3) w.record(POLYGON, points(pts, 0, n));
                break;
            }
            case PagePrimitive::Text: {
                const std::string text = latin1_of(p.text);
                if (text.empty()) break;
                const TextPlacement t = place_text(p, page);
                FontFace& face = font_face(p.family, p.style);
                Font f;
                // A positive height means the cell height; a negative one would mean the character
                // height.
                f.height = static_cast<int>(std::lround(t.cell_height * inch));
                // The font record wants the average character width, while the page's width is
                // measured by digit_advance; the ratio of the two converts it.
                f.width = static_cast<int>(
                    std::lround(face.raw.averageCharWidth() / face.digit_advance * p.width * page.width_in * inch));
                // Escapement counts tenths of a degree, so 90 becomes 900.
                f.escapement = static_cast<int>(std::lround(p.angle * 10));
                f.weight = p.style == 1 || p.style == 3 ? 700 : 400;
                f.italic = p.style == 2 || p.style == 3 ? 1 : 0;
                f.family = p.family == 101 ? 101 : 102;
                w.use_font(f);
                if (p.rgb != w.text_colour) {
                    w.text_colour = p.rgb;
                    w.record(SETTEXTCOLOR, Bytes().u32(p.rgb));
                }
                Bytes b;
                b.i16(std::lround(t.base_y * inch)).i16(std::lround(t.base_x * inch));
                b.i16(static_cast<long>(text.size())).u16(0);
                b.b += text;
                // The advances must start on a word boundary, so text of odd length gets a filler
                // byte that its count leaves out.
                if (b.b.size() % 2) b.b += '\0';
                double along = 0;
                long placed = 0;
                for (std::size_t i = 0; i < text.size(); ++i) {
                    along += i < t.advances.size() ? t.advances[i] * inch : 0;
                    // Rounding the running position rather than each advance keeps errors from
                    // adding up: three advances of 10.4 units give 10, 11 and 10, ending at 31,
                    // where separate rounding would end at 30.
                    const long next = std::lround(along);
                    b.i16(next - placed);
                    placed = next;
                }
                w.record(EXTTEXTOUT, b);
                break;
            }
        }
    }
    w.record(EOF_RECORD);

    Bytes placeable;
    placeable.u32(kPlaceableKey).u16(0).i16(0).i16(0).i16(extent).i16(H).u16(static_cast<unsigned>(inch)).u32(0);
    unsigned checksum = 0;
    for (std::size_t i = 0; i < placeable.b.size(); i += 2)
        checksum ^= static_cast<unsigned char>(placeable.b[i]) | (static_cast<unsigned char>(placeable.b[i + 1]) << 8);
    placeable.u16(checksum);
    Bytes header;
    // Counts the 9 words of the standard header and the records, but not the placeable header in
    // front. It can be written only once the end record is in.
    const auto size_words = static_cast<std::uint32_t>(9 + w.records.size() / 2);
    header.u16(1).u16(9).u16(0x0300).u32(size_words).u16(static_cast<unsigned>(w.objects.size())).u32(w.max_record).u16(0);
    return placeable.b + header.b + w.records;
}

}  // namespace tv::kit
