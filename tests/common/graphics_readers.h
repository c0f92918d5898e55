#pragma once
// Small readers of the graphics files and PDFs the kit writes, shared by the
// tests that read such files back: the DXF by its groups (sections, layers,
// entities with their polyline vertices), the CGM by its elements, the WMF
// by its records, the PDF by its pages.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

// The whole file as bytes ("" when it cannot be read).
std::string graphics_file_bytes(const std::string& path);

struct DxfEntity {
    std::string type;
    std::multimap<int, std::string> groups;
    std::vector<std::pair<double, double>> vertices;  // POLYLINE
    std::string value(int code) const;
    double real(int code) const;
};

struct Dxf {
    std::vector<std::string> sections;
    std::vector<std::string> layers;
    std::vector<DxfEntity> entities;
};

// Reads code/value pairs: sections, the LAYER table's names, the entities
// (VERTEX and SEQEND folded into their POLYLINE). False on a malformed file.
bool read_dxf(const std::string& bytes, Dxf& out);
// The texts of the TEXT entities, in order.
std::vector<std::string> dxf_texts(const Dxf& dxf);

struct CgmElement {
    int cls = 0, id = 0;
    std::string params;
};

int be16(const std::string& s, std::size_t at);
// Splits a binary CGM into its elements (long forms and partitions joined);
// false unless it ends with the end-metafile element at the end of the bytes.
bool read_cgm(const std::string& bytes, std::vector<CgmElement>& out);
// The strings of the TEXT elements (16-bit VDC points), in order.
std::vector<std::string> cgm_texts(const std::vector<CgmElement>& elements);

unsigned le16(const std::string& s, std::size_t at);
std::uint32_t le32(const std::string& s, std::size_t at);

struct WmfRecord {
    unsigned function = 0;
    std::size_t at = 0;        // byte offset of the record
    std::uint32_t words = 0;   // its size in 16-bit words
};
// The records of a placeable metafile after its two headers, up to and with
// the end record; false when a record runs past the end or the bytes go on.
bool read_wmf(const std::string& bytes, std::vector<WmfRecord>& out);
// The strings of its ExtTextOut records, in order.
std::vector<std::string> wmf_texts(const std::string& bytes, const std::vector<WmfRecord>& records);

// The number of page objects of a PDF.
int pdf_pages(const std::string& bytes);

// The words of a PDF's pages with their boxes, as poppler's `pdftotext
// -bbox` reads them: points from the page's upper left corner, y downwards.
struct PdfWord {
    std::string text;
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};
struct PdfWordPage {
    double width = 0, height = 0;  // points
    std::vector<PdfWord> words;
};
// False when pdftotext is not installed.
bool pdftotext_installed();
// The pages of the file (none when pdftotext is missing or fails).
std::vector<PdfWordPage> pdf_words(const std::string& path);

}  // namespace tv::test
