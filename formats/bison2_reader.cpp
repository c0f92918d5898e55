// The Bison-2 reader: a text header sized by its trace count and channel
// record size, then the traces in one of three sample forms.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bison.h"
#include "formats/maker_common.h"
#include "formats/trace_file_ui.h"
#include "library/binary_file.h"
#include "library/strings.h"

namespace {

using namespace tv::maker;

constexpr int kLeadBytes = 538;   // read before the trace count is known
constexpr int kFixedBytes = 540;  // the header without its channel records
constexpr int kLetterAt = 146;
constexpr int kRecordSizeAt = 149;
constexpr int kTracesFirst = 219, kTracesLast = 222;
constexpr int kSamplesFirst = 239, kSamplesLast = 244;

// One unit of a sample form: its bytes and the samples it holds.
struct Unit {
    int bytes, samples;
};

// Reads nbytes bytes of one trace in chunks of chunk bytes (a whole number
// of units) and hands each whole unit with the raw number of its first
// sample to take(unit bytes, raw sample). False when the file ends first.
template <class Take>
bool read_units(int handle, int nbytes, int chunk, Unit unit, Take&& take) {
    std::uint8_t buffer[400];
    int raw = 1;
    for (int done = 0; done < nbytes;) {
        const int n = std::min(chunk, nbytes - done);
        if (JREDFIL(handle, buffer, n) != 0) return false;
        for (int b = 0; b + unit.bytes <= n; b += unit.bytes, raw += unit.samples) take(buffer + b, raw);
        done += n;
    }
    return true;
}

// Stores the raw samples first, first + step, ... up to last (1-based) in
// trace[0], trace[1], ...; the raw samples arrive in order, one by one.
class Picker {
  public:
    Picker(float* trace, int first, long long last, int step, float& amax)
        : trace_(trace), next_(first), last_(last), step_(step), amax_(amax), max_(amax) {}
    // The running largest magnitude goes out once, not at every sample.
    ~Picker() { amax_ = max_; }
    Picker(const Picker&) = delete;
    Picker& operator=(const Picker&) = delete;
    void operator()(int s, float v) {
        if (s != next_ || s > last_) return;
        *trace_++ = v;
        max_ = std::max(max_, std::fabs(v));
        next_ += step_;
    }

  private:
    float* trace_;
    long long next_, last_;
    int step_;
    float& amax_;
    float max_;
};

// 2^-e for the exponents -8..7 of a packed group.
constexpr std::array<float, 16> kPackedScale = {256, 128, 64, 32, 16, 8, 4, 2, 1, 0.5f, 0.25f, 0.125f,
                                                0.0625f, 0.03125f, 0.015625f, 0.0078125f};

// A signed 4-bit value, -8..7.
inline int nibble(int bits) { return ((bits & 15) ^ 8) - 8; }

// The four samples of a packed group: mantissa / 2^exponent, the exponents of
// samples 1 and 2 in the high and low half of byte 10, of samples 3 and 4 in
// the high and low half of byte 9.
inline void unpack_group(const std::uint8_t* g, float v[4]) {
    const int exponent[4] = {nibble(g[9] >> 4), nibble(g[9]), nibble(g[8] >> 4), nibble(g[8])};
    for (int j = 0; j < 4; ++j)
        v[j] = static_cast<float>(le16(g + 2 * j)) * kPackedScale[static_cast<std::size_t>(exponent[j] + 8)];
}

bool arguments_valid(const float* trace, int first, int step, int nbytes) {
    return trace != nullptr && first >= 1 && step >= 1 && nbytes >= 0;
}

class Reader {
  public:
    Reader(std::string name, SHOTREC& sr) : name_(std::move(name)), file_(name_), sr_(sr) {}
    int read();

  private:
    int fail(std::string_view text) { return tv::maker::fail(text, name_); }

    std::string name_;
    InputFile file_;
    SHOTREC& sr_;
};

int Reader::read() {
    if (!file_.is_open()) return fail(tv::kBison2OpenError);
    std::string header(kLeadBytes, ' ');
    int ntr = 0;
    if (!file_.read(header.data(), kLeadBytes) || !read_int(header, kTracesFirst, kTracesLast, ntr) ||
        ntr < 1)
        return fail(kErrorReading);
    const int record_size = header[kRecordSizeAt - 1] == '7' ? 42 : 48;
    const int length = kFixedBytes + ntr * record_size;
    header.resize(static_cast<std::size_t>(length), ' ');
    if (!file_.read(header.data() + kLeadBytes, length - kLeadBytes)) return fail(kErrorReading);
    for (char c : {'\r', '\n', '\x03'}) RPLCHR(header, length, c, ' ');

    // The traces must be in the file before their counts size the arrays.
    int ns = 0;
    if (!read_int(header, kSamplesFirst, kSamplesLast, ns) || ns < 0) return fail(kErrorReading);
    const char form = header[kLetterAt - 1];
    const std::int64_t trace_bytes = tv::bison2_trace_bytes(form, ns);
    const std::string_view end_of_file = form == 'W' ? tv::kBison2EndOfFileW : tv::kBison2EndOfFile;
    auto short_file = [&] {
        if (form == 'W')
            tv::trace_file_message(end_of_file);
        else
            tv::trace_file_warning(end_of_file);
        return -1;
    };
    if (!file_.holds(length, ntr * trace_bytes)) return short_file();

    char letter = ' ';
    switch (BISN2COD(sr_, header, letter)) {
    case kDecoded: break;
    case kNoArrays: return fail(kNoMemory);
    default: return fail(kErrorReading);
    }
    // Each trace in one read, decoded in one pass.
    start_extremes(sr_);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(trace_bytes));
    for (int k = 1; k <= ntr; ++k) {
        if (!file_.read(buffer.data(), static_cast<int>(trace_bytes))) return short_file();
        float* out = sr_.TRACES.column(k);
        if (letter == 'W') {
            int16_samples(buffer.data(), ns, out);
        } else if (letter == 'L') {
            int32_samples(buffer.data(), ns, out);
        } else {
            const int whole = ns / 4 * 4;
            for (int j = 0; j < whole; j += 4) unpack_group(buffer.data() + 10 * (j / 4), out + j);
            if (whole < ns) {
                float v[4];
                unpack_group(buffer.data() + 10 * (whole / 4), v);
                std::copy(v, v + (ns - whole), out + whole);
            }
        }
        trace_extremes(sr_, k);
    }
    return 0;
}

}  // namespace

std::int64_t tv::bison2_trace_bytes(char letter, std::int64_t ns) {
    if (ns <= 0) return 0;
    if (letter == 'W') return 2 * ns;
    if (letter == 'L') return 4 * ns;
    return 10 * ((ns + 3) / 4);
}

namespace {
// BSNWORD and BSNLONG: integer samples of `width` bytes in chunks of 100.
template <class Decode>
int integer_samples(float* trace, int handle, int first, int last, int step, float& amax, int nbytes,
                    int width, Decode decode) {
    if (!arguments_valid(trace, first, step, nbytes)) return -1;
    Picker pick(trace, first, last, step, amax);
    const bool whole = read_units(handle, nbytes, 100 * width, {width, 1}, [&](const std::uint8_t* p, int s) {
        pick(s, static_cast<float>(decode(p)));
    });
    return whole ? 0 : -1;
}
}  // namespace

int BSNWORD(float* trace, int handle, int first, int last, int step, float& amax, int nbytes) {
    return integer_samples(trace, handle, first, last, step, amax, nbytes, 2,
                           [](const std::uint8_t* p) { return le16(p); });
}

int BSNLONG(float* trace, int handle, int first, int last, int step, float& amax, int nbytes) {
    return integer_samples(trace, handle, first, last, step, amax, nbytes, 4,
                           [](const std::uint8_t* p) { return le32(p); });
}

int BSNFLOT(float* trace, int handle, int first, int nout, int step, float& amax, int nbytes) {
    if (!arguments_valid(trace, first, step, nbytes) || nout < 0) return -1;
    std::fill(trace, trace + nout, 0.0f);
    Picker pick(trace, first, first + static_cast<long long>(nout - 1) * step, step, amax);
    return read_units(handle, nbytes, 200, {10, 4}, [&](const std::uint8_t* g, int s) {
               float v[4];
               unpack_group(g, v);
               for (int j = 0; j < 4; ++j) pick(s + j, v[j]);
           })
               ? 0
               : -1;
}

int BISN2COD(SHOTREC& sr, std::string_view h, char& letter) {
    int ntr = 0, ns = 0;
    if (!read_int(h, kTracesFirst, kTracesLast, ntr) || ntr < 1 ||
        !read_int(h, kSamplesFirst, kSamplesLast, ns) || ns < 0)
        return kBadHeader;
    sr.NTRACE = ntr;
    sr.NSAMP = ns;
    if (!allocate(sr)) return kNoArrays;
    letter = kLetterAt <= static_cast<int>(h.size()) ? h[kLetterAt - 1] : ' ';
    sr.ISHOT = int_or_zero(h, 131, 134);
    sr.DT = real_or_zero(h, 247, 250);
    sr.DELAY = real_or_zero(h, 253, 256);
    const float g1 = real_or_zero(h, 375, 377);
    const float g2 = real_or_zero(h, 457, 459);
    two_geophone_spread(sr, real_or_zero(h, 293, 296), g1, g2);
    sr.GEOSPACE = static_cast<float>(nint32(std::fabs(g2 - g1)));
    sr.LPICKS = false;
    return kDecoded;
}

int BISON2(SHOTREC& sr, std::string_view name, bool) {
    return read_fresh(sr, [&](SHOTREC& work) { return Reader(trimmed(name), work).read(); });
}
