// The ABEM reader: a text header with the channel picks, then one block of
// 16-bit samples per channel.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "formats/abem.h"
#include "formats/maker_common.h"
#include "formats/trace_file_ui.h"
#include "kit/kit.h"
#include "library/numeric.h"
#include "library/strings.h"

namespace {

using namespace tv::maker;

// Sample intervals of the codes 0-7, microseconds.
constexpr std::array<float, 8> kIntervalCodes = {24, 48, 100, 200, 500, 1000, 2000, 5000};
constexpr int kPickFlagAt = 217, kChannelRecordBytes = 7;
constexpr int kPicksFirst = 501, kPicksLast = 620;
constexpr int kPickChars = 3;

// A geophone position: NaN when the field is NaN or not a number.
float position(std::string_view h, int first, int last) {
    float v = 0.0f;
    return read_real(h, first, last, v, true) ? v : std::nanf("");
}

int read_abem(SHOTREC& sr, const std::string& name, bool show_progress) {
    sr.DELAY = 0.0f;
    InputFile file(name);
    std::string header(tv::kAbemHeaderBytes, ' ');
    if (!file.is_open() || !file.read(header.data(), tv::kAbemDecodedBytes)) return fail(kErrorReading, name);
    RPLCHR(header, tv::kAbemDecodedBytes, '\n', ' ');
    RPLCHR(header, tv::kAbemDecodedBytes, '\r', ' ');
    if (header.compare(0, 4, "ABEM") != 0) return not_format(name, tv::kAbemNotAbem);
    switch (ABEMCODE(sr, std::string_view(header).substr(0, tv::kAbemDecodedBytes))) {
    case kDecoded: break;
    case kNoArrays: return fail(kNoMemory, name);
    default: return not_format(name, tv::kAbemNotAbem);
    }
    const int rest = tv::kAbemHeaderBytes - tv::kAbemDecodedBytes;
    if (!file.read(header.data() + tv::kAbemDecodedBytes, rest)) return fail(kErrorReading, name);

    tv::trace_file_cancel_poll(1);
    start_extremes(sr);
    std::vector<std::uint8_t> block(tv::kAbemBlockBytes);
    for (int k = 1; k <= sr.NTRACE; ++k) {
        if (show_progress) tv::trace_file_progress_set(percent(k, sr.NTRACE));
        if (!file.read(block.data(), tv::kAbemBlockBytes)) return fail(kErrorReading, name);
        if (tv::trace_file_cancel_poll(0)) return 1;
        int16_samples(block.data(), tv::kAbemSamples, sr.TRACES.column(k));
        trace_extremes(sr, k);
    }
    return 0;
}

}  // namespace

int ABEMCODE(SHOTREC& sr, std::string_view h) {
    int ntr = 0, code = 0;
    if (!read_int(h, 621, 622, ntr) || ntr < 1 || ntr > tv::kAbemMaxChannels || !read_int(h, 93, 93, code) ||
        code < 0 || code >= static_cast<int>(kIntervalCodes.size()))
        return kBadHeader;

    // Every channel takes the next word of the pick area, flagged or not.
    const std::string words = field(h, kPicksFirst, kPicksLast);
    std::array<bool, tv::kAbemMaxChannels> flagged{};
    std::array<int, tv::kAbemMaxChannels> picks{};
    int p = 1;
    for (int k = 1; k <= ntr; ++k) {
        const std::size_t at = static_cast<std::size_t>(kPickFlagAt + kChannelRecordBytes * (k - 1) - 1);
        flagged[static_cast<std::size_t>(k - 1)] = at < h.size() && h[at] == '1';
        std::string word;
        NXTWRD(words, static_cast<int>(words.size()), p, word, kPickChars);
        // A comma ends a number field early, as in any formatted read.
        word = word.substr(0, word.find(','));
        int pick = 0;
        picks[static_cast<std::size_t>(k - 1)] = IFmtReadI(word, pick) ? pick : 0;
    }

    sr.ISHOT = int_or_zero(h, 19, 21);
    float shot = 0.0f;
    sr.SHOTX = read_real(h, 39, 44, shot) ? shot : 0.0f;
    sr.NTRACE = ntr;
    sr.NSAMP = tv::kAbemSamples;
    if (!allocate(sr)) return kNoArrays;

    const float first = position(h, 47, 52);
    const float last = position(h, 55, 60);
    if (LEQNAN(first) || LEQNAN(last)) {
        sr.GEOSPACE = 0.0f;
        std::fill(sr.GOFF.begin(), sr.GOFF.end(), 0.0f);
    } else if (ntr >= 2) {
        // Evenly from the first to the last geophone.
        const float step = (last - first) / static_cast<float>(ntr - 1);
        place_geophones(sr, first, step);
        sr.GEOLOC[static_cast<std::size_t>(ntr - 1)] = last;
        sr.GEOSPACE = std::fabs(step);
        offsets_from_shot(sr);
    } else {
        // One channel: the last position is its position; there is no interval.
        sr.GEOLOC[0] = last;
        sr.GEOSPACE = 0.0f;
        offsets_from_shot(sr);
    }
    sr.DT = kIntervalCodes[static_cast<std::size_t>(code)] / 1000.0f;
    for (int k = 0; k < ntr; ++k)
        if (flagged[static_cast<std::size_t>(k)])
            sr.IBPICK[static_cast<std::size_t>(k)] = checked_pick(picks[static_cast<std::size_t>(k)], sr.NSAMP);
    return kDecoded;
}

int ABEMIN(SHOTREC& sr, std::string_view name, bool show_progress) {
    return read_fresh(sr, [&](SHOTREC& work) { return read_abem(work, trimmed(name), show_progress); });
}
