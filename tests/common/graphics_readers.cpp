/*
 * Parses DXF, CGM and WMF bytes held in memory into flat lists of entities, elements or records,
 * from which the text helpers then pick the strings. The binary readers walk by the lengths stored
 * in the data and check them against the buffer before moving on. For PDFs, pages are counted in
 * the raw bytes, while words and their boxes come from running pdftotext and scanning its XML-like
 * output.
 */
#include "tests/common/graphics_readers.h"
#include "tests/common/numbers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tv::test {

std::string graphics_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string DxfEntity::value(int code) const {
    auto it = groups.find(code);
    return it == groups.end() ? std::string() : it->second;
}

// An absent group gives an empty text and therefore NaN, not 0, so a missing coordinate fails
// comparisons instead of passing as the origin.
double DxfEntity::real(int code) const { return leading_number(value(code)); }

bool read_dxf(const std::string& bytes, Dxf& out) {
    std::vector<std::pair<int, std::string>> pairs;
    std::istringstream in(bytes);
    std::string code, value;
    try {
        while (std::getline(in, code) && std::getline(in, value)) {
            if (!code.empty() && code.back() == '\r') code.pop_back();
            if (!value.empty() && value.back() == '\r') value.pop_back();
            pairs.emplace_back(std::stoi(code), value);
        }
    } catch (const std::exception&) {
        return false;
    }
    // With the last pair known to be 0/EOF, a SECTION, TABLE or LAYER pair always has a successor,
    // which makes the reads of pairs[i + 1] below valid.
    if (pairs.empty() || pairs.back() != std::make_pair(0, std::string("EOF"))) return false;
    std::string section, table;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [c, v] = pairs[i];
        if (c != 0) continue;
        if (i + 1 >= pairs.size() && v != "EOF") return false;
        if (v == "SECTION") {
            section = pairs[i + 1].second;
            out.sections.push_back(section);
        } else if (v == "TABLE") {
            table = pairs[i + 1].second;
        } else if (v == "LAYER" && section == "TABLES" && table == "LAYER") {
            out.layers.push_back(pairs[i + 1].second);
        } else if (section == "ENTITIES" && v != "ENDSEC" && v != "SEQEND" && v != "EOF") {
            DxfEntity e;
            e.type = v;
            std::size_t k = i + 1;
            // An entity's groups run up to the next pair with code 0. The multimap keeps codes
            // that occur more than once.
            for (; k < pairs.size() && pairs[k].first != 0; ++k) e.groups.emplace(pairs[k].first, pairs[k].second);
            // Vertices and SEQEND are never stored as entities, so while a polyline's vertices are
            // read, the POLYLINE is still the last entity in the list.
            if (v == "VERTEX") {
                if (out.entities.empty() || out.entities.back().type != "POLYLINE") return false;
                out.entities.back().vertices.emplace_back(e.real(10), e.real(20));
            } else {
                out.entities.push_back(e);
            }
        }
    }
    return true;
}

std::vector<std::string> dxf_texts(const Dxf& dxf) {
    std::vector<std::string> texts;
    for (const DxfEntity& e : dxf.entities)
        if (e.type == "TEXT") texts.push_back(e.value(1));
    return texts;
}

// The bytes are joined as unsigned and then read as signed: FF FE gives -2. Callers that need
// header bits cast the result back to 16 bits unsigned.
int be16(const std::string& s, std::size_t at) {
    return static_cast<std::int16_t>((static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]));
}

bool read_cgm(const std::string& b, std::vector<CgmElement>& out) {
    std::size_t at = 0;
    while (at + 2 <= b.size()) {
        const unsigned head = static_cast<std::uint16_t>(be16(b, at));
        at += 2;
        CgmElement e;
        // The header word packs the class in 4 bits, the id in 7 and the length in 5: 0x0040 is
        // class 0, id 2, length 0, the end-metafile element.
        e.cls = static_cast<int>(head >> 12);
        e.id = static_cast<int>((head >> 5) & 0x7F);
        std::size_t len = head & 0x1F;
        if (len < 31) {
            if (at + len > b.size()) return false;
            e.params = b.substr(at, len);
            // Parameters are padded to an even number of bytes, and the padding is not counted in
            // the length: a length of 5 moves on by 6.
            at += len + (len % 2);
        } else {
            // Length 31 marks the long form: each partition starts with its own word, whose top
            // bit says that another follows and whose lower 15 bits give the length. The padding
            // applies to each partition, so it must be skipped before the next one is appended.
            for (bool more = true; more;) {
                if (at + 2 > b.size()) return false;
                const unsigned part = static_cast<std::uint16_t>(be16(b, at));
                at += 2;
                more = (part & 0x8000) != 0;
                len = part & 0x7FFF;
                if (at + len > b.size()) return false;
                e.params += b.substr(at, len);
                at += len + (len % 2);
            }
        }
        out.push_back(e);
        if (e.cls == 0 && e.id == 2) return at == b.size();
    }
    return false;
}

std::vector<std::string> cgm_texts(const std::vector<CgmElement>& elements) {
    std::vector<std::string> texts;
    for (const CgmElement& e : elements)
        if (e.cls == 4 && e.id == 4 && e.params.size() >= 7) {
            const std::size_t n = static_cast<unsigned char>(e.params[6]);
            texts.push_back(e.params.substr(7, n));
        }
    return texts;
}

unsigned le16(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

std::uint32_t le32(const std::string& s, std::size_t at) { return le16(s, at) | (le16(s, at + 2) << 16); }

bool read_wmf(const std::string& b, std::vector<WmfRecord>& out) {
    // The records start at byte 40, after the 22-byte placeable header and the 18-byte metafile
    // header.
    std::size_t at = 22 + 18;
    // Any nonzero value starts the loop; function 0 is the end record, which is still added to the
    // list.
    unsigned function = 1;
    while (function != 0) {
        if (at + 6 > b.size()) return false;
        WmfRecord r;
        r.at = at;
        r.words = le32(b, at);
        r.function = le16(b, at + 4);
        function = r.function;
        // The size includes the record's own 3-word head (32-bit size, 16-bit function). A smaller
        // value is refused, as a size of 0 would keep the loop on the same record.
        if (r.words < 3 || at + 2 * static_cast<std::size_t>(r.words) > b.size()) return false;
        out.push_back(r);
        at += 2 * static_cast<std::size_t>(r.words);
    }
    return at == b.size();
}

std::vector<std::string> wmf_texts(const std::string& b, const std::vector<WmfRecord>& records) {
    std::vector<std::string> texts;
    for (const WmfRecord& r : records)
        if (r.function == 0x0A32) texts.push_back(b.substr(r.at + 14, le16(b, r.at + 10)));
    return texts;
}

int pdf_pages(const std::string& bytes) {
    int n = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        n += bytes.compare(at, 12, "/Type /Pages") != 0;
    return n;
}

bool pdftotext_installed() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

namespace {

// The value of attribute `name` in an XML tag ("" when absent).
std::string attribute(const std::string& tag, const std::string& name) {
    // The leading space keeps a name from matching the tail of a longer one. The value then starts
    // 3 characters past the name's length: the space, the equals sign and the opening quote.
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + name.size() + 3;
    const std::size_t to = tag.find('"', from);
    return to == std::string::npos ? std::string() : tag.substr(from, to - from);
}

// A missing attribute counts as 0, where leading_number alone would give NaN.
double number(const std::string& s) { return s.empty() ? 0.0 : leading_number(s); }

// The text between a tag and its end tag, with the XML entities pdftotext writes.
std::string element_text(const std::string& s) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    std::string out;
    // One pass over the input, never over the output, so nothing is decoded twice: "&amp;lt;"
    // becomes "&lt;" and not "<".
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : entities)
            if (s.compare(i, std::strlen(entity), entity) == 0) {
                out += c;
                i += std::strlen(entity);
                replaced = true;
                break;
            }
        if (!replaced) out += s[i++];
    }
    return out;
}

}  // namespace

std::vector<PdfWordPage> pdf_words(const std::string& path) {
    std::vector<PdfWordPage> pages;
    if (!pdftotext_installed()) return pages;
    FILE* pipe = ::popen(("pdftotext -bbox '" + path + "' - 2>/dev/null").c_str(), "r");
    if (!pipe) return pages;
    std::string xml;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) xml.append(buffer, n);
    // A failed run gives no pages at all, even if some output had already arrived.
    if (::pclose(pipe) != 0) return {};
    for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        const std::size_t end = xml.find('>', at);
        if (end == std::string::npos) break;
        const std::string tag = xml.substr(at, end - at + 1);
        if (tag.rfind("<page ", 0) == 0) {
            PdfWordPage page;
            page.width = number(attribute(tag, "width"));
            page.height = number(attribute(tag, "height"));
            // Words are attached to the page opened last; one that comes before any page is
            // ignored.
            pages.push_back(page);
        } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
            const std::size_t close = xml.find("</word>", end);
            if (close == std::string::npos) break;
            PdfWord w;
            w.text = element_text(xml.substr(end + 1, close - end - 1));
            w.x_min = number(attribute(tag, "xMin"));
            w.y_min = number(attribute(tag, "yMin"));
            w.x_max = number(attribute(tag, "xMax"));
            w.y_max = number(attribute(tag, "yMax"));
            pages.back().words.push_back(w);
        }
    }
    return pages;
}

}  // namespace tv::test
