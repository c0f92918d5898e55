// The SUSPENS reader: a text header with the counts and the sampling, then
// the traces as 16-bit integers.

#include <string>
#include <vector>

#include "formats/maker_common.h"
#include "formats/suspens.h"
#include "formats/trace_file_ui.h"

namespace {

using namespace tv::maker;

constexpr std::string_view kQuote = "\"";
constexpr std::string_view kCannotReadHeader = "Cannot read \"SUSPENS\" header from file: \"";
constexpr std::string_view kErrorReadingData = "ERROR READING DATA";
constexpr std::string_view kInvalidCode = "Invalid code for measurement items (byte 113): \"";
constexpr std::string_view kCannotReadTraces = "Cannot read traces from \"SUSPENS\" file";

// The integer at 0-based offsets first..last.
bool number(std::string_view h, int first, int last, int& v) { return read_int(h, first + 1, last + 1, v); }

int show(std::string_view text) {
    tv::trace_file_message(text);
    return -1;
}

int read_suspens(SHOTREC& sr, const std::string& name) {
    InputFile file(name);
    if (!file.is_open()) return show(std::string(kCannotOpen) + std::string(kQuote) + name + std::string(kQuote));
    std::string h(tv::kSuspensHeaderBytes, ' ');
    if (!file.read(h.data(), tv::kSuspensHeaderBytes))
        return show(std::string(kCannotReadHeader) + name + std::string(kQuote));
    if (tv::trace_file_cancel_poll(0)) return 1;

    int shot = 1, dt = 0, length = 0, delay = 0, ns = 0;
    if (!number(h, 2, 4, shot)) shot = 1;
    if (!number(h, 88, 90, dt) || !number(h, 91, 93, length)) return show(kErrorReadingData);
    const char code = h[113];
    int ntr = 0;
    switch (code) {
    case '0':
        ntr = 6;
        if (!number(h, 94, 95, delay)) return show(kErrorReadingData);
        break;
    case '1': ntr = 4; break;
    case '2': ntr = 2; break;
    default: return show(std::string(kInvalidCode) + code + std::string(kQuote));
    }
    if (!number(h, 109, 112, ns) || ns < 1) return show(kErrorReadingData);
    const int trace_bytes = 2 * ns;
    if (!file.holds(tv::kSuspensHeaderBytes, static_cast<std::int64_t>(ntr) * trace_bytes))
        return show(kCannotReadTraces);

    sr.NTRACE = ntr;
    sr.NSAMP = ns;
    if (!allocate(sr)) return fail(kNoMemory, name);
    sr.ISHOT = shot;
    sr.DT = static_cast<float>(dt) / 1000.0f;
    sr.DELAY = static_cast<float>(delay) / 1000.0f;
    start_extremes(sr);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(trace_bytes));
    for (int j = 1; j <= ntr; ++j) {
        if (!file.read(buffer.data(), trace_bytes)) return show(kCannotReadTraces);
        int16_samples(buffer.data(), ns, sr.TRACES.column(j));
        trace_extremes(sr, j);
    }
    return 0;
}

}  // namespace

int SUSPENSIN(SHOTREC& sr, std::string_view name) {
    return read_fresh(sr, [&](SHOTREC& work) { return read_suspens(work, trimmed(name)); });
}
