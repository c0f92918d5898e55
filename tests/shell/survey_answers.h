#pragma once
// Answers for the survey planning commands' dialogs, queued before the
// command: dialog 148 (Model Estimation Parameters, 2 layers) and dialog 157
// (500 m/s over 2000 m/s at 10 m).

#include "kit/kit.h"
#include "kit/testing.h"

namespace tv::test {

inline void answer_model_estimation() {
    tv::testing::answer_dialog(148, 1, [] { WDialogPutInteger(1002, 2); });
    tv::testing::answer_dialog(157, 1, [] {
        WDialogPutReal(1217, 500.0f);
        tv::testing::type_grid_cell(157, 1002, 1, 1, "2000");
        tv::testing::type_grid_cell(157, 1004, 1, 1, "10");
    });
}

}  // namespace tv::test
