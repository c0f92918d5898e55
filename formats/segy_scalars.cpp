// The SEG-Y writer's choice of a trace's scalars: of the standard's
// scalars, the one under which a group of a trace's fields reads back as
// the record holds it, or the question before the values are rounded.

#include "formats/segy_scalars.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/kit.h"
#include "library/strings.h"

namespace tv::segy {

namespace {

// A field's integer under scalar s: an unchanged one the same value exactly
// (or none), a changed one rounded; false when it does not fit 32 bits.
bool integer_under(const ScaledField& f, int was, int s, std::int32_t& out) {
    const ScalarFactor a = factor_of(was), b = factor_of(s);
    if (!f.changed) {
        const std::int64_t num = static_cast<std::int64_t>(f.raw) * a.num * b.den;
        const std::int64_t den = a.den * b.num;
        if (num % den != 0) return false;
        const std::int64_t v = num / den;
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (std::isnan(f.value)) {
        out = 0;
        return true;
    }
    const double v = std::round(static_cast<double>(f.value) * static_cast<double>(b.den) / static_cast<double>(b.num));
    if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()))
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// True when the integer v under scalar s reads back as the field's value.
bool reads_back(const ScaledField& f, std::int32_t v, int s) {
    return !f.changed || std::isnan(f.value) || scaled(v, s) == f.value;
}

// The scalars a trace's fields may take, the coarsest first (the standard's
// 1, 10, 100, 1000, 10000 as multipliers and divisors).
constexpr int kScalars[] = {10000, 1000, 100, 10, 1, -10, -100, -1000, -10000};

// The scalar for one group of a trace's fields (the coordinates, or the
// elevations and depths) and their integers under it: of the scalars under
// which every value fits 32 bits and every unchanged value stays exactly
// what it was, one under which every changed value reads back as the record
// holds it, when there is one, else the one that comes closest; among
// equals the one that brings the derived values closest, then `first` (a
// kept header's own scalar, -100 for a built header), then the coarsest. A
// kept group with nothing changed keeps its own. False when no scalar
// holds the values; `exact` false when the values chosen round one.
bool choose_scalar(const std::vector<ScaledField>& fields, int was, int first, int& scalar,
                   std::vector<std::int32_t>& out, bool& exact) {
    out.assign(fields.size(), 0);
    std::vector<std::int32_t> trial(fields.size(), 0);
    bool any_changed = false;
    for (const ScaledField& f : fields) any_changed = any_changed || f.changed;
    bool found = false;
    double best_error = 0.0, best_derived = 0.0;
    auto consider = [&](int s) {
        for (std::size_t k = 0; k < fields.size(); ++k)
            if (!integer_under(fields[k], was, s, trial[k])) return;
        double error = 0.0, derived = 0.0;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (!fields[k].changed || std::isnan(fields[k].value)) continue;
            const double e = std::fabs(static_cast<double>(scaled(trial[k], s)) - static_cast<double>(fields[k].value));
            (fields[k].derived ? derived : error) = std::max(fields[k].derived ? derived : error, e);
        }
        if (found && !(error < best_error || (error == best_error && derived < best_derived))) return;
        found = true;
        best_error = error;
        best_derived = derived;
        scalar = s;
        out = trial;
    };
    consider(first);
    if (!any_changed && found) {
        exact = true;
        return true;
    }
    for (int s : kScalars)
        if (s != first) consider(s);
    exact = !found || best_error == 0.0;
    return found;
}

std::string capitals(std::string_view text) {
    std::string up(text);
    LCTOUC(up, static_cast<int>(up.size()));
    return up;
}

// The refusal of a group no scalar holds: the changed value of largest
// magnitude, its field and its trace. A scalar that holds the value alone
// may not hold the trace's other values of the group as they are.
std::string unholdable(const std::vector<ScaledField>& fields, int trace, const Field& scalar) {
    const ScaledField* worst = nullptr;
    for (const ScaledField& f : fields)
        if (f.changed && (worst == nullptr || !(std::fabs(f.value) <= std::fabs(worst->value)))) worst = &f;
    std::string text = "SEGYOUT - TRACE " + std::to_string(trace) + ": ";
    if (worst == nullptr) return text + "NO SCALAR HOLDS ITS VALUES";
    std::string v = IFmtWriteE(worst->value, 16, 6);
    v = v.substr(v.find_first_not_of(' '));
    return text + capitals(worst->field->name) + " " + v + " CANNOT BE WRITTEN: NO SCALAR IN " +
           capitals(place_of(scalar)) + " HOLDS IT AND THE TRACE'S OTHER " + capitals(scalar.name) + " IN 32 BITS";
}

// The changed values of a group chosen under a scalar that rounds them.
void note_rounded(const std::vector<ScaledField>& fields, const std::vector<std::int32_t>& values, int chosen,
                  int trace, const Field& scalar, RoundedValues& rounded) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const ScaledField& f = fields[k];
        if (f.derived || reads_back(f, values[k], chosen)) continue;
        rounded.push_back({"the " + std::string(f.field->name) + " of trace " + std::to_string(trace), f.value,
                           scaled(values[k], chosen), "",
                           "no scalar of the trace header (bytes " + bytes_of(scalar) + ") holds it and the trace's other " +
                               std::string(scalar.name) + " exactly in 32 bits"});
    }
}

}  // namespace

bool write_scaled_group(std::uint8_t* t, const std::vector<ScaledField>& fields, Scalar group, int was, bool kept,
                        int trace, RoundedValues& rounded, std::string& refusal) {
    const Field& scalar_at = scalar_field(group);
    std::vector<std::int32_t> values;
    int scalar = 0;
    bool exact = true;
    if (!choose_scalar(fields, was, kept ? was : -100, scalar, values, exact)) {
        refusal = unholdable(fields, trace, scalar_at);
        return false;
    }
    if (!exact) note_rounded(fields, values, scalar, trace, scalar_at, rounded);
    bool same = kept && scalar == was;
    for (std::size_t k = 0; same && k < fields.size(); ++k) same = values[k] == fields[k].raw;
    if (same) return true;
    put(t, scalar_at, scalar);
    for (std::size_t k = 0; k < fields.size(); ++k) put(t, *fields[k].field, values[k]);
    return true;
}

}  // namespace tv::segy
