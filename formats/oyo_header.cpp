// The OYO header: counts, sampling and shot number in every variant; name,
// note, date, time, positions, filter and per-trace entries in the binary
// variant; first-break picks in OYO-2 and OYO-3.

#include <array>
#include <cmath>
#include <string>

#include "formats/maker_common.h"
#include "formats/oyo.h"
#include "kit/kit.h"
#include "library/strings.h"

namespace {

using namespace tv::maker;

// 1-based positions of a field in the header.
struct Span {
    int first, last;
};

// The fields every variant holds, by variant 0, 1, 2.
struct CommonFields {
    Span ntr, ns, dt, delay, shot;
};
constexpr std::array<CommonFields, 3> kCommon = {{
    {{100, 101}, {103, 106}, {108, 113}, {115, 123}, {1, 4}},
    {{21, 22}, {24, 27}, {29, 33}, {35, 43}, {1, 4}},
    {{2868, 2869}, {2871, 2874}, {2876, 2880}, {2882, 2890}, {2817, 2820}},
}};

// Binary variant.
constexpr Span kName = {6, 17};
constexpr Span kMonth = {19, 20}, kDay = {21, 22}, kYear = {23, 24};
constexpr Span kHour = {25, 26}, kMinute = {27, 28}, kSecond = {29, 30};
constexpr Span kNote = {32, 93};
constexpr Span kHighCut = {126, 129};
constexpr Span kShotX = {132, 139}, kShotY = {141, 148}, kShotElev = {150, 157};
// Trace i's entry begins at byte 124 + 36 i; offsets of its fields.
constexpr int kEntryBase = 124, kEntryBytes = 36;
constexpr Span kEntryX = {0, 7}, kEntryY = {9, 16}, kEntryElev = {18, 25};
constexpr Span kEntryStack = {28, 29}, kEntryGain = {31, 33};
// OYO-2 and OYO-3: trace i's pick at bytes 871 + 4 i to 874 + 4 i.
constexpr int kPickBase = 871, kPickBytes = 4;

// Days before the month in a year of 365 days (months below 1 as January,
// above 12 as December).
int days_before(int month) {
    static constexpr std::array<int, 12> kDays = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 2) return 0;
    if (month > 11) return kDays[11];
    return kDays[static_cast<std::size_t>(month - 1)];
}

int full_year(int yy) {
    if (yy < 70) return yy + 2000;
    if (yy <= 99) return yy + 1900;
    return yy;
}

int int_at(std::string_view h, Span s) { return int_or_zero(h, s.first, s.last); }
float real_at(std::string_view h, Span s) { return real_or_zero(h, s.first, s.last); }

struct Acquisition {
    int year = 0, day_of_year = 0, hour = 0, minute = 0, second = 0;
};

// Name, note, date and time of a binary header into the record.
Acquisition binary_acquisition(SHOTREC& sr, std::string_view h) {
    sr.SRNAME = trimmed(field(h, kName.first, kName.last));
    const std::string note = field(h, kNote.first, kNote.last);
    sr.IFSLEN[12] = INDSTR(note, static_cast<int>(note.size()));
    sr.FSNOTE = note.substr(0, static_cast<std::size_t>(sr.IFSLEN[12]));

    Acquisition a;
    const int month = int_at(h, kMonth);
    const int day = int_at(h, kDay);
    a.year = full_year(int_at(h, kYear));
    a.day_of_year = day + days_before(month);
    std::string date = IFmtWriteI(day, 2) + "/" + IFmtWriteI(month, 2) + "/" + IFmtWriteI(a.year, 4);
    const int length = INDSTR(date, static_cast<int>(tv::kFsTextChars));
    date.resize(static_cast<std::size_t>(length));
    RPLCHR(date, length, ' ', '0');
    sr.FSTEXT[0] = date;
    sr.IFSLEN[0] = length;
    a.hour = int_at(h, kHour);
    a.minute = int_at(h, kMinute);
    a.second = int_at(h, kSecond);
    return a;
}

void binary_traces(SHOTREC& sr, std::string_view h) {
    const std::int16_t high_cut = static_cast<std::int16_t>(int_at(h, kHighCut));
    for (int i = 1; i <= sr.NTRACE; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        sr.IHICUT[k] = high_cut;
        sr.HICUTFREQ[k] = static_cast<float>(high_cut);
        const int b = kEntryBase + kEntryBytes * i;
        auto at = [&](Span s) { return Span{b + s.first, b + s.last}; };
        sr.GEOLOC[k] = real_at(h, at(kEntryX));
        sr.GEOLOCY[k] = real_at(h, at(kEntryY));
        sr.GEOELE[k] = real_at(h, at(kEntryElev));
        sr.IVSTACK[k] = int_at(h, at(kEntryStack));
        sr.IFXGAIN[k] = int_at(h, at(kEntryGain));
    }
    auto distance = [](float dx, float dy) { return std::sqrt(dx * dx + dy * dy + 1.0e-20f); };
    // One trace gives no interval.
    sr.GEOSPACE = sr.NTRACE >= 2 ? distance(sr.GEOLOC[1] - sr.GEOLOC[0], sr.GEOLOCY[1] - sr.GEOLOCY[0])
                                 : 0.0f;
    for (std::size_t k = 0; k < sr.GOFF.size(); ++k)
        sr.GOFF[k] = distance(sr.GEOLOC[k] - sr.SHOTX, sr.GEOLOCY[k] - sr.SHOTY);
}

void oyo23_picks(SHOTREC& sr, std::string_view h) {
    for (int i = 1; i <= sr.NTRACE; ++i) {
        const int first = kPickBase + kPickBytes * i;
        const std::string f = field(h, first, first + kPickBytes - 1);
        if (INDSTR(f, kPickBytes) == 0) continue;
        int pick = 0;
        if (!IFmtReadI(f, pick)) break;
        pick = checked_pick(pick, sr.NSAMP);
        sr.IBPICK[static_cast<std::size_t>(i - 1)] = pick;
        if (pick > 0) sr.LPICKS = true;
    }
}

}  // namespace

int OYOCODE(SHOTREC& sr, std::string_view h, int variant) {
    if (variant < 0 || variant > 2) return kBadHeader;
    const CommonFields& at = kCommon[static_cast<std::size_t>(variant)];
    int ntr = 0, ns = 0;
    if (!read_int(h, at.ntr.first, at.ntr.last, ntr) || ntr < 1 ||
        !read_int(h, at.ns.first, at.ns.last, ns) || ns < 0 ||
        (variant == 0 && ntr > tv::kOyoBinaryMaxTraces))
        return kBadHeader;

    sr.NTRACE = ntr;
    sr.NSAMP = ns;
    if (!allocate(sr)) return kNoArrays;
    sr.DT = real_at(h, at.dt);
    sr.DELAY = real_at(h, at.delay);
    sr.ISHOT = int_at(h, at.shot);

    Acquisition a;
    if (variant == 0) {
        a = binary_acquisition(sr, h);
        sr.SHOTX = real_at(h, kShotX);
        sr.SHOTY = real_at(h, kShotY);
        sr.SHOTELEV = real_at(h, kShotElev);
    } else {
        // These variants give no positions: none is kept from an earlier shot.
        sr.SHOTX = 0.0f;
        sr.SHOTY = 0.0f;
        sr.SHOTELEV = 0.0f;
    }
    sr.SHOTDEPTH = 0.0f;
    for (std::size_t k = 0; k < static_cast<std::size_t>(ntr); ++k) {
        sr.IYEAR[k] = static_cast<std::int16_t>(a.year);
        sr.IDAY[k] = static_cast<std::int16_t>(a.day_of_year);
        sr.IHOUR[k] = static_cast<std::int16_t>(a.hour);
        sr.IMINUTE[k] = static_cast<std::int16_t>(a.minute);
        sr.ISECOND[k] = static_cast<std::int16_t>(a.second);
        sr.SHOTLOCX[k] = sr.SHOTX;
        sr.SHOTLOCY[k] = sr.SHOTY;
    }

    if (variant == 0) {
        binary_traces(sr, h);
        return kDecoded;
    }
    if (variant == 2) oyo23_picks(sr, h);
    // Geophones at the unit interval these variants are given, from 0.
    sr.GEOSPACE = 1.0f;
    place_geophones(sr, 0.0f, sr.GEOSPACE);
    offsets_from_shot(sr);
    return kDecoded;
}
