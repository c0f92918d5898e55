#pragma once
// Checks of the model invariants for the model tests.

#include <gtest/gtest.h>

#include <vector>

#include "model/layer_model.h"
#include "tests/model/model_builders.h"

namespace tv::test {

// Passes when the model keeps every invariant of the record.
inline ::testing::AssertionResult ModelIsValid(const LAYERMODEL& m) {
    const std::vector<tv::ModelViolation> found = tv::model_violations(m);
    if (found.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    for (const tv::ModelViolation& v : found) r << "[" << v.invariant << "] " << v.what << "\n";
    return r;
}

// Whether the model breaks the given invariant (among the violations found).
inline bool breaks(const LAYERMODEL& m, int invariant) {
    for (const tv::ModelViolation& v : tv::model_violations(m)) {
        if (v.invariant == invariant) return true;
    }
    return false;
}

}  // namespace tv::test
