// The WQM reader: a header record, three records of per-trace reals, an
// optional pick record and four records of samples per trace.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/maker_common.h"
#include "formats/wqm.h"

namespace {

using namespace tv::maker;

constexpr int kPositions = 2, kElevations = 5, kOffsets = 10, kPicks = 11, kFirstTrace = 12;
constexpr int kRecordsPerTrace = 4;

std::int64_t record_offset(int record) { return static_cast<std::int64_t>(record - 1) * tv::kWqmRecordBytes; }

int read_wqm(SHOTREC& sr, const std::string& name) {
    InputFile file(name);
    if (!file.is_open()) return fail(kCannotOpen, name);
    auto read_error = [&] { return fail(tv::kWqmReadError, name); };
    std::array<std::uint8_t, tv::kWqmRecordBytes> h{}, rec{};
    if (!file.read_at(0, h.data(), tv::kWqmRecordBytes)) return read_error();

    const int ns = le16(&h[2]);
    const int ntr = le16(&h[4]);
    if (ntr < 1 || ntr > tv::kWqmMaxTraces || ns < 0 || ns > tv::kWqmMaxSamples ||
        !file.holds(0, record_offset(kFirstTrace + kRecordsPerTrace * ntr)))
        return read_error();
    sr.NSAMP = ns;
    sr.NTRACE = ntr;
    if (!allocate(sr)) return fail(kNoMemory, name);

    auto reals = [&](int record, std::vector<float>& to) {
        if (!file.read_at(record_offset(record), rec.data(), tv::kWqmRecordBytes)) return false;
        for (int i = 0; i < ntr; ++i) to[static_cast<std::size_t>(i)] = le_float(&rec[static_cast<std::size_t>(4 * i)]);
        return true;
    };
    if (!reals(kPositions, sr.GEOLOC) || !reals(kElevations, sr.GEOELE) || !reals(kOffsets, sr.GOFF))
        return read_error();
    const bool picks = (h[66] & 1) != 0;
    if (picks) {
        if (!file.read_at(record_offset(kPicks), rec.data(), tv::kWqmRecordBytes)) return read_error();
        for (int i = 0; i < ntr; ++i)
            sr.IBPICK[static_cast<std::size_t>(i)] = checked_pick(le16(&rec[static_cast<std::size_t>(2 * i)]), ns);
    }

    start_extremes(sr);
    std::vector<std::uint8_t> trace(kRecordsPerTrace * tv::kWqmRecordBytes);
    for (int i = 1; i <= ntr; ++i) {
        const int record = kFirstTrace + kRecordsPerTrace * (i - 1);
        if (!file.read_at(record_offset(record), trace.data(), static_cast<int>(trace.size())))
            return read_error();
        int16_samples(trace.data(), ns, sr.TRACES.column(i));
        trace_extremes(sr, i);
    }

    sr.DT = le_float(&h[10]);
    sr.SHOTX = le_float(&h[18]);
    sr.SHOTDEPTH = le_float(&h[24]);
    sr.SHOTELEV = le_float(&h[28]);
    sr.GEOSPACE = std::fabs(le_float(&h[44]));
    sr.UPHOLE = le_float(&h[57]);
    sr.DELAY = le_float(&h[61]);
    sr.ISHOT = le16(&h[6]);
    sr.LPICKS = picks;
    sr.NAUX = 0;
    for (int& s : sr.ISRCSTATION) s = sr.ISHOT;
    for (int& s : sr.IRCVSTATION) s = sr.ISHOT;
    return 0;
}

}  // namespace

int WQMIN(SHOTREC& sr, std::string_view name) {
    return read_fresh(sr, [&](SHOTREC& work) { return read_wqm(work, trimmed(name)); });
}
