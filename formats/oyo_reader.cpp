// The OYO reader: finds the variant by its signatures at the header base 0
// or 256, decodes the header and reads the traces at the variant's offsets.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/bison.h"
#include "formats/maker_common.h"
#include "formats/oyo.h"
#include "formats/trace_file_ui.h"
#include "library/strings.h"

namespace {

using namespace tv::maker;

constexpr int kFirstBlock = 1024;   // header bytes 1-1024
constexpr int kSecondBlock = 2048;  // header bytes 1025-3072 of OYO-2 and OYO-3
constexpr int kSecondBase = 256;    // the header base of the second pass
// Counted from the header base, like the 1024 of the other variants. The 3072 header bytes end
// halfway to it, and the bytes between are not read.
constexpr std::int64_t kOyo23Data = 6144;

enum class Kind { Binary8, Binary16, Oyo4, Oyo23 };

struct Layout {
    Kind kind;
    int variant;        // for OYOCODE
    bool wide;          // 32-bit samples
};

// Header byte 95 is index 94. The digit is set once "OYO" matches, even when the answer is then
// false, so it has a meaning only after true.
bool binary_signature(const std::string& h, char& digit) {
    if (h.compare(94, 3, "OYO") != 0) return false;
    digit = h[97];
    return digit >= '5' && digit <= '9';
}

// Reads one file into the record it is given: search() finds variant and header base, OYOCODE sets
// the counts and arrays, and read_traces() fills them. The record is written to before the last
// failure can happen, so the caller hands in a working record.
class Reader {
  public:
    Reader(std::string name, SHOTREC& sr, bool show_progress)
        : name_(std::move(name)), file_(name_), sr_(sr), show_progress_(show_progress) {}
    int read();

  private:
    int fail(std::string_view text) { return tv::maker::fail(text, name_); }
    int not_oyo() {
        return not_format(name_, tv::kOyoNotOyo);
    }
    // 0 found, 1 cancelled, -1 read error, 2 no signature.
    int search(Layout& layout, std::int64_t& base);
    int read_traces(const Layout& layout, std::int64_t first, std::int64_t step, int bytes);

    // Declared before file_, which is opened from name_ during construction.
    std::string name_;
    InputFile file_;
    SHOTREC& sr_;
    bool show_progress_;
    // Full size from the start, so the signature test at index 2861 and the read behind the first
    // block stay within the string.
    std::string header_ = std::string(kFirstBlock + kSecondBlock, ' ');
};

// Tries base 0, then 256; base keeps the value of the pass that matched. A failed read ends the
// search with -1 without trying the next base.
int Reader::search(Layout& layout, std::int64_t& base) {
    for (int pass = 0; pass < 2; ++pass) {
        base = pass * kSecondBase;
        if (!file_.read_at(base, header_.data(), kFirstBlock)) return -1;
        if (tv::trace_file_cancel_poll(0)) return 1;
        // Characters are replaced one for one, so field positions and the later search for the
        // byte of value 3 are not shifted.
        RPLCHR(header_, kFirstBlock, '\r', ' ');
        RPLCHR(header_, kFirstBlock, '\n', ' ');
        const bool fp = header_.compare(10, 2, "FP") == 0;
        char digit = 0;
        if (binary_signature(header_, digit)) {
            layout = digit == '5' || digit == '7' ? Layout{Kind::Binary8, 0, false}
                                                  : Layout{Kind::Binary16, 0, fp};
            return 0;
        }
        if (header_.compare(14, 5, "OYO-4") == 0) {
            layout = {Kind::Oyo4, 1, false};
            return 0;
        }
        // Continues where read_at stopped, at base + 1024, and is reached only when neither
        // signature of the first block matched.
        if (!file_.read(header_.data() + kFirstBlock, kSecondBlock)) return -1;
        if (header_.compare(2861, 5, "OYO-3") == 0 || header_.compare(2861, 5, "OYO-2") == 0) {
            layout = {Kind::Oyo23, 2, fp};
            return 0;
        }
    }
    return 2;
}

int Reader::read() {
    if (!file_.is_open()) return fail(kErrorOpening);
    Layout layout{};
    std::int64_t base = 0;
    switch (search(layout, base)) {
    case 0: break;
    case 1: return 1;
    case -1: return fail(kErrorReading);
    default: return not_oyo();
    }

    const int header_bytes = layout.kind == Kind::Oyo23 ? kFirstBlock + kSecondBlock : kFirstBlock;
    // Has to come before the layout is worked out, because NSAMP and NTRACE below are set here.
    switch (OYOCODE(sr_, std::string_view(header_).substr(0, header_bytes), layout.variant)) {
    case kDecoded: break;
    case kNoArrays: return fail(kNoMemory);
    default: return not_oyo();
    }

    const std::int64_t ns = sr_.NSAMP;
    std::int64_t first = base + kFirstBlock, step = 0, bytes = ns;
    switch (layout.kind) {
    // 1000 samples: 3 + 1 = 4, already even, step 1024. 600 samples: 2 + 1 = 3, cut to 2, step
    // 512, which is below 600 and refused for more than one trace.
    case Kind::Binary8: step = ((ns / 256 + 1) / 2 * 2) * 256; break;
    case Kind::Oyo4:
        // The samples begin right after the first byte of value 3.
        first = base + IFNDPT(header_, kFirstBlock, "\x03", 1);
        // 1024 samples give 1024, but 1000 give 768, so several traces pass the overlap test only
        // when ns is a multiple of 256.
        step = ns / 256 * 256;
        break;
    case Kind::Binary16:
    case Kind::Oyo23:
        if (layout.kind == Kind::Oyo23) first = base + kOyo23Data;
        // 1000 samples hold 7 groups: 1792 bytes, or 3584 when wide, and 896 samples either way.
        bytes = ns / 128 * (layout.wide ? 512 : 256);
        step = bytes;
        break;
    }
    // 8-bit traces that would overlap one another cannot be told apart.
    if (sr_.NTRACE > 1 && step < bytes) return not_oyo();
    // Tested before the buffer is sized. The last trace needs its own bytes, not a whole step.
    if (!file_.holds(first, (sr_.NTRACE - 1) * step + bytes)) return fail(kErrorReading);
    return read_traces(layout, first, step, static_cast<int>(bytes));
}

int Reader::read_traces(const Layout& layout, std::int64_t first, std::int64_t step, int bytes) {
    const int ns = sr_.NSAMP, ntr = sr_.NTRACE;
    const bool eight_bit = layout.kind == Kind::Binary8 || layout.kind == Kind::Oyo4;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bytes));
    // 8-bit samples pass through 16-bit integers on their way to float; the other kinds leave this
    // empty.
    std::vector<std::int16_t> widened(eight_bit ? static_cast<std::size_t>(ns) : 0);
    tv::trace_file_cancel_poll(1);
    for (int i = 1; i <= ntr; ++i) {
        if (show_progress_) tv::trace_file_progress_set(percent(i, ntr));
        if (!file_.read_at(first + (i - 1) * step, buffer.data(), bytes)) return fail(kErrorReading);
        if (tv::trace_file_cancel_poll(0)) return 1;
        float* out = sr_.TRACES.column(i);
        if (eight_bit) {
            C1TOI2(buffer.data(), widened.data(), ns);
            for (int k = 0; k < ns; ++k) out[k] = static_cast<float>(widened[static_cast<std::size_t>(k)]);
        } else if (layout.wide) {
            int32_samples(buffer.data(), bytes / 4, out);
        } else {
            int16_samples(buffer.data(), bytes / 2, out);
        }
        // Samples past the whole groups of 128 are not in the file: they stay 0.
    }
    start_extremes(sr_);
    for (int i = 1; i <= ntr; ++i) trace_extremes(sr_, i);
    return 0;
}

}  // namespace

// The Reader fills `work` rather than sr, which is how a cancelled or failed read leaves sr as it
// was.
int OYOIN(SHOTREC& sr, std::string_view name, bool show_progress) {
    return read_fresh(sr, [&](SHOTREC& work) { return Reader(trimmed(name), work, show_progress).read(); });
}
