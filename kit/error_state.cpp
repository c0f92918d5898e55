// The kit's error state: the last failing call's code and routine name.
#include <string>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {
struct ErrorState {
    int code = KIT_ERR_NONE;
    std::string routine;
} g_error;
}  // namespace

namespace tv::kit {
void record_error(int code, std::string_view routine) {
    g_error.code = code;
    g_error.routine.assign(routine);
}
}  // namespace tv::kit

int InfoError(int item) {
    if (item != 1) return 0;
    int code = g_error.code;
    g_error.code = KIT_ERR_NONE;
    return code;
}

std::string InfoErrorRoutine() { return g_error.routine; }
