#include "formats/maker_common.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/binary_file.h"
#include "library/missing.h"
#include "library/numeric.h"

namespace tv::maker {

namespace {
// The size of the file a reader has open (its InputFile's lifetime), which
// bounds the record allocate() makes; -1 while none is open.
std::int64_t g_open_size = -1;
}  // namespace

std::string trimmed(std::string_view name) {
    const std::size_t end = name.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1));
}

int fail(std::string_view text, std::string_view name) {
    tv::trace_file_message(std::string(text) + std::string(name));
    return -1;
}

int not_format(std::string_view name, std::string_view tail) {
    tv::trace_file_message(std::string(kErrorFile) + std::string(name) + std::string(tail));
    return -1;
}

InputFile::InputFile(std::string_view name) {
    handle_ = IOPNRLY(name);
    if (handle_ < 0) return;
    size_ = std::max<std::int64_t>(IOsFileSize(trimmed(name)), 0);
    g_open_size = size_;
}

InputFile::~InputFile() {
    if (handle_ < 0) return;
    ICLSFIL(handle_);
    g_open_size = -1;
}

bool InputFile::read(void* buffer, int n) {
    // Nothing to move: an empty buffer may have no storage at all.
    if (n == 0) return true;
    return n > 0 && JREDFIL(handle_, buffer, n) == 0;
}

bool InputFile::read_at(std::int64_t offset, void* buffer, int n) {
    return ISETFIL(handle_, offset) == 0 && read(buffer, n);
}

std::string field(std::string_view text, int first, int last) {
    std::string f(static_cast<std::size_t>(std::max(last - first + 1, 0)), ' ');
    for (int p = first; p <= last; ++p)
        if (p >= 1 && static_cast<std::size_t>(p) <= text.size())
            f[static_cast<std::size_t>(p - first)] = text[static_cast<std::size_t>(p - 1)];
    return f;
}

bool read_int(std::string_view text, int first, int last, int& v) {
    return IFmtReadI(field(text, first, last), v);
}

bool read_real(std::string_view text, int first, int last, float& v, bool nan_text) {
    const std::string f = field(text, first, last);
    if (IFmtReadF(f, 0, v)) return true;
    if (!nan_text) return false;
    std::string letters;
    for (char c : f)
        if (c != ' ') letters += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (letters != "NAN") return false;
    v = std::numeric_limits<float>::quiet_NaN();
    return true;
}

int int_or_zero(std::string_view text, int first, int last) {
    int v = 0;
    return read_int(text, first, last, v) ? v : 0;
}

float real_or_zero(std::string_view text, int first, int last) {
    float v = 0.0f;
    return read_real(text, first, last, v) ? v : 0.0f;
}

void int16_samples(const std::uint8_t* bytes, int n, float* out) {
    for (int k = 0; k < n; ++k) out[k] = static_cast<float>(le16(bytes + 2 * k));
}

void int32_samples(const std::uint8_t* bytes, int n, float* out) {
    for (int k = 0; k < n; ++k) out[k] = static_cast<float>(le32(bytes + 4 * k));
}

int nint32(double v) {
    const double r = std::round(v);
    if (!(std::fabs(r) <= static_cast<double>(std::numeric_limits<int>::max()))) return 0;
    return static_cast<int>(r);
}

std::int16_t nint16(double v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(nint32(v))));
}

int checked_pick(int pick, int ns) { return pick >= 1 && pick <= ns - 1 ? pick : 0; }

int percent(int i, int n) {
    if (n < 1) return 0;
    return static_cast<int>(std::lround(100.0f * static_cast<float>(i) / static_cast<float>(n)));
}

void start_extremes(SHOTREC& sr) {
    sr.AMPMIN = tv::kFarAway;
    sr.AMPMAX = -tv::kFarAway;
}

void trace_extremes(SHOTREC& sr, int j) {
    float lo = tv::kFarAway, hi = -tv::kFarAway;
    FINDNX(sr.TRACES.column(j), std::min(sr.NSAMP, sr.TRACES.rows()), lo, hi);
    sr.TRACEMAX[static_cast<std::size_t>(j - 1)] = hi > std::fabs(lo) ? std::fabs(hi) : std::fabs(lo);
    if (lo < sr.AMPMIN) sr.AMPMIN = lo;
    if (hi > sr.AMPMAX) sr.AMPMAX = hi;
}

void place_geophones(SHOTREC& sr, float first, float step) {
    for (std::size_t i = 0; i < sr.GEOLOC.size(); ++i)
        sr.GEOLOC[i] = first + static_cast<float>(i) * step;
}

void offsets_from_shot(SHOTREC& sr) {
    for (std::size_t i = 0; i < sr.GOFF.size(); ++i) sr.GOFF[i] = sr.GEOLOC[i] - sr.SHOTX;
}

void two_geophone_spread(SHOTREC& sr, float shot, float g1, float g2) {
    sr.SHOTX = shot;
    for (float& x : sr.SHOTLOCX) x = shot;
    place_geophones(sr, g1, g2 - g1);
    offsets_from_shot(sr);
}

bool allocate(SHOTREC& sr) {
    // The header decoders size the record before the reader has checked that
    // the file holds its traces: a record out of proportion to the open file
    // is refused as one that cannot be had.
    if (g_open_size >= 0 && !tv::shotrec_fits_file(sr.NSAMP, sr.NTRACE, g_open_size)) return false;
    int status = 0;
    ALLOCSR(sr, status);
    return status == 0;
}

}  // namespace tv::maker
