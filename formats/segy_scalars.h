#pragma once
// The SEG-Y writer's choice of a trace's scalars (formats/segy_scalars.cpp):
// for the coordinates (bytes 71-72) and for the elevations and depths
// (bytes 69-70) of each trace, one under which every value the record did
// not change stays exactly what it was and every changed value reads back
// as the record holds it, else the one that comes closest, whose rounding
// the writer asks about before anything is written.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/segy_fields.h"
#include "library/rounded_values.h"

namespace tv::segy {

// The factor num / den a scalar s stands for (the reader's `scaled`).
struct ScalarFactor {
    std::int64_t num = 1, den = 1;
};
inline ScalarFactor factor_of(int s) {
    if (s < 0) return {1, -static_cast<std::int64_t>(s)};
    if (s > 0) return {s, 1};
    return {};
}

// One field of a trace header under its group's scalar: the integer the
// kept header holds (`raw`, under the header's scalar) and, when the record
// holds it otherwise, the value to write. A `derived` field (the offset, the
// distance of the trace's positions, which no decimal holds exactly) is
// written as near as its group's scalar allows: it neither decides whether
// the group reads back exactly nor is it asked about.
struct ScaledField {
    const Field* field = nullptr;
    std::int32_t raw = 0;
    bool changed = false;
    float value = 0.0f;
    bool derived = false;
};

// The values a file will hold rounded, gathered before anything is written.
using RoundedValues = std::vector<RoundedValue>;

// Chooses the scalar of trace `trace`'s fields of one group (all of
// `group`), notes the values it rounds and puts it and the fields' integers
// into the header t (machine order). `was` is the kept header's scalar; a
// kept header's bytes stay as read where nothing changed. False, with the
// refusal that names the value, when no scalar holds the values in 32 bits.
bool write_scaled_group(std::uint8_t* t, const std::vector<ScaledField>& fields, Scalar group, int was, bool kept,
                        int trace, RoundedValues& rounded, std::string& refusal);

}  // namespace tv::segy
