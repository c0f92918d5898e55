// Fonts and text layout. One bundled family (DejaVu): serif for family 101,
// sans for 102 and 103, bold from the bold files, italics slanted from the
// upright faces so that every machine draws the same glyphs. Text is laid out
// from unhinted design advances, stretched so that the digit advance is the
// nominal character width, and centred vertically on its anchor.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cmath>
#include <map>

#include "kit/graphics_internal.h"
#include "kit/gui_internal.h"

namespace tv::kit {
namespace {

// The file name is appended directly, so the closing slash is needed.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

const char* font_file(int family, bool bold) {
    if (family == 101) return bold ? "DejaVuSerif-Bold.ttf" : "DejaVuSerif.ttf";
    return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

// The face as a QFont: the bundled file registered with the font database.
bool load_font(int family, bool bold, QFont& font) {
    ensure_application();
    const QString path = QString::fromLatin1(kFontFolder) + QString::fromLatin1(font_file(family, bold));
    // Remembers the family name by path, so a file is registered once. An empty name records a
    // failure, which is then not tried again.
    static std::map<QString, QString> families;
    auto it = families.find(path);
    if (it == families.end()) {
        const int id = QFile::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        it = families.emplace(path, names.isEmpty() ? QString() : names.front()).first;
    }
    if (it->second.isEmpty()) return false;
    font = QFont(it->second);
    // The family name alone does not select the weight, so bold is requested even though the bold
    // file was registered.
    font.setBold(bold);
    font.setPixelSize(static_cast<int>(kDesignSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    // Layout adds up plain glyph advances; kerning would make text written by a painter drift from
    // it.
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    return true;
}

// The raw face is read straight from the file, independently of load_font, so one of the two can
// succeed without the other.
QRawFont load_face(int family, bool bold) {
    const QString path = QString::fromLatin1(kFontFolder) + QString::fromLatin1(font_file(family, bold));
    if (QFile::exists(path)) {
        QRawFont raw(path, kDesignSize, QFont::PreferNoHinting);
        if (raw.isValid()) return raw;
    }
    // Without the bundled files: the window system's own face of that kind.
    ensure_application();
    QFont f(family == 101 ? QStringLiteral("Serif") : QStringLiteral("Sans"));
    f.setStyleHint(family == 101 ? QFont::Serif : QFont::SansSerif);
    f.setBold(bold);
    f.setPixelSize(static_cast<int>(kDesignSize));
    f.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(f);
}

}  // namespace

// Outlines are built on first use and kept with the face. Elements of an unordered_map do not move
// when it grows, so returned references survive later insertions.
const QPainterPath& FontFace::glyph_path(quint32 glyph) {
    auto it = paths.find(glyph);
    if (it != paths.end()) return it->second;
    return paths.emplace(glyph, raw.pathForGlyph(glyph)).first->second;
}

FontFace& font_face(int family, int style) {
    // Map entries stay in place as others are added, so the face pointer held by a TextLayout
    // remains valid.
    static std::map<int, FontFace> faces;
    ensure_application();  // fonts need the window system's font database
    if (family != 101) family = 102;  // 102 and 103 share the sans face
    const bool bold = style == 1 || style == 3;
    const bool italic = style == 2 || style == 3;
    // Sans bold italic gives 1020 + 1 + 2 = 1023, serif plain 1010. Styles outside 0 to 3 count as
    // plain.
    const int key = family * 10 + (bold ? 1 : 0) + (italic ? 2 : 0);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    // The entry exists before loading, so a face that fails is cached as well, with valid false
    // and the stand-by metrics set below.
    FontFace& f = faces[key];
    f.raw = load_face(family, bold);
    f.font_valid = load_font(family, bold, f.font);
    f.slanted = italic;
    f.valid = f.raw.isValid();
    if (f.valid) {
        f.ascent = f.raw.ascent();
        f.descent = f.raw.descent();
        f.cap_height = f.raw.capHeight();
        const QVector<quint32> zero = f.raw.glyphIndexesForString(QStringLiteral("0"));
        const QVector<QPointF> adv = f.raw.advancesForGlyphIndexes(zero);
        f.digit_advance = adv.isEmpty() ? 0 : adv[0].x();
    }
    // These defaults keep the metrics positive, since layout_text and place_text divide by the
    // digit advance and by ascent plus descent.
    if (f.digit_advance <= 0) f.digit_advance = 0.6 * kDesignSize;
    if (f.ascent + f.descent <= 0) f.ascent = 0.9 * kDesignSize, f.descent = 0.25 * kDesignSize;
    if (f.cap_height <= 0) f.cap_height = 0.7 * kDesignSize;
    return f;
}

QString text_of(std::string_view bytes) { return to_qstring(bytes); }

std::string latin1_of(std::string_view bytes, char replacement) {
    std::string out;
    // A UTF-8 é (bytes C3 A9) becomes the single byte E9, while a lone E9 is not valid UTF-8 and
    // passes through unchanged.
    if (valid_utf8(bytes)) {
        const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // Going through UCS-4 gives one replacement for a character beyond 16 bits, where UTF-16
        // would give two.
        for (const char32_t c : text.toUcs4()) out += c < 256 ? static_cast<char>(c) : replacement;
    } else {
        out = bytes;
    }
    // The unsigned cast matters: where char is signed, accented letters are negative and would be
    // blanked as controls.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return out;
}

TextLayout layout_text(const TextSpec& spec, const QString& text, QPointF anchor) {
    TextLayout out;
    FontFace& face = font_face(spec.family, spec.style);
    out.face = &face;
    // An invalid face yields no glyphs and a zero advance, but the transform is still built from
    // the default metrics.
    if (face.valid) {
        out.glyphs = face.raw.glyphIndexesForString(text);
        const QVector<QPointF> adv = face.raw.advancesForGlyphIndexes(out.glyphs);
        out.positions.reserve(out.glyphs.size());
        double x = 0;
        for (qsizetype i = 0; i < out.glyphs.size(); ++i) {
            out.positions.push_back(QPointF(x, 0));
            x += adv[i].x();
        }
        out.advance = x;
    }
    // Height and width scale separately: a 30-pixel cell over ascent plus descent of 2400 gives sy
    // = 0.0125, while sx makes a digit exactly nominal_width wide.
    const double sy = spec.cell_height / (face.ascent + face.descent);
    const double sx = spec.nominal_width / face.digit_advance;
    const double x_shift = spec.halign == 1 ? -out.advance / 2 : spec.halign == 2 ? -out.advance : 0.0;
    // With ascent 1900 and descent 500 the cell spans -1900 to 500, its centre at -700, so the
    // shift is +700.
    const double y_shift = (face.ascent - face.descent) / 2;  // the cell's centre onto the anchor
    QTransform t;  // an italic slants about the baseline
    // Maps x to x - 0.2 y; with y downwards, a point 1000 above the baseline moves 200 to the
    // right. Doing this after the vertical shift would slant about another line and displace the
    // text.
    if (face.slanted) t = QTransform(1, 0, -kItalicSlant, 1, 0, 0);
    // In Qt's products the left factor acts first: slant, align, scale, rotate, then move to the
    // anchor. Rotating before the unequal scaling would skew the glyphs.
    t *= QTransform::fromTranslate(x_shift, y_shift);
    t *= QTransform::fromScale(sx, sy);
    QTransform r;
    r.rotate(-spec.angle);  // counter-clockwise on a y-down device
    t *= r;
    t *= QTransform::fromTranslate(anchor.x(), anchor.y());
    out.to_device = t;
    return out;
}

double text_length_nominal(int family, int style, const QString& text) {
    FontFace& face = font_face(family, style);
    if (!face.valid || text.isEmpty()) return 0;
    const QVector<quint32> glyphs = face.raw.glyphIndexesForString(text);
    const QVector<QPointF> adv = face.raw.advancesForGlyphIndexes(glyphs);
    double x = 0;
    for (const QPointF& a : adv) x += a.x();
    // Dividing by the digit advance makes the result independent of size: "00" measures 2.
    return x / face.digit_advance;
}

std::vector<std::vector<double>> text_polygons(const TextLayout& layout) {
    std::vector<std::vector<double>> out;
    if (!layout.face) return out;
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    for (qsizetype i = 0; i < layout.glyphs.size(); ++i) {
        const QPainterPath& g = layout.face->glyph_path(layout.glyphs[i]);
        // A blank has no outline, but its advance is already in the later glyphs' positions, so
        // the gap remains.
        if (g.isEmpty()) continue;
        all.addPath(g.translated(layout.positions[i]));
    }
    // Curves are flattened after the transform, at device size. Each contour becomes its own
    // polygon, so the outside and the hole of an "o" have to be filled together as one figure.
    for (const QPolygonF& poly : all.toSubpathPolygons(layout.to_device)) {
        std::vector<double> flat;
        flat.reserve(static_cast<std::size_t>(poly.size()) * 2);
        for (const QPointF& p : poly) flat.push_back(p.x()), flat.push_back(p.y());
        out.push_back(std::move(flat));
    }
    return out;
}

// Repeats the geometry of layout_text in inches, for output that places text by its baseline. An
// italic's slant leaves baseline points where they are, so it plays no part here.
TextPlacement place_text(const PagePrimitive& p, const RecordedPage& page) {
    TextPlacement out;
    FontFace& face = font_face(p.family, p.style);
    const double cell = p.height * page.height_in;
    const double nominal = p.width * page.width_in;
    const double sy = cell / (face.ascent + face.descent);
    const double sx = nominal / face.digit_advance;
    out.cell_height = cell;
    out.cap_height = face.cap_height * sy;
    out.ascent = face.ascent * sy;
    // With sx = 0.001 and sy = 0.002 the glyphs are half their natural width. A cell of zero
    // height takes 1 instead of dividing by zero.
    out.stretch = sy > 0 ? sx / sy : 1;
    out.angle = p.angle;
    const QString text = text_of(p.text);
    double advance = 0;
    if (face.valid) {
        const QVector<QPointF> adv = face.raw.advancesForGlyphIndexes(face.raw.glyphIndexesForString(text));
        for (const QPointF& a : adv) {
            out.advances.push_back(a.x() * sx);
            advance += a.x() * sx;
        }
    }
    // From the anchor (the cell's centre at the aligned point) to the baseline
    // at that point, then along the baseline to the text's start.
    const double rad = p.angle * M_PI / 180.0;
    // At 90 degrees the baseline direction is (0, -1), up the page, and the downward normal is (1,
    // 0), to the right.
    const double ux = std::cos(rad), uy = -std::sin(rad);  // along the baseline, y from the top
    const double nx = std::sin(rad), ny = std::cos(rad);   // downwards across it
    const double down = (face.ascent - face.descent) / 2 * sy;
    // Right-aligned text 3 inches long at angle 0 starts 3 inches left of the aligned point; for
    // left-aligned text the two points coincide.
    const double along = p.halign == 1 ? -advance / 2 : p.halign == 2 ? -advance : 0.0;
    out.align_x = p.x * page.width_in + nx * down;
    out.align_y = p.y * page.height_in + ny * down;
    out.base_x = out.align_x + ux * along;
    out.base_y = out.align_y + uy * along;
    return out;
}

}  // namespace tv::kit
