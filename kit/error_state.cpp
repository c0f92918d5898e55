// The kit's error state: the last failing call's code and routine name, and
// the reason the system gave for a failing file call.
#include <cerrno>
#include <string>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {
tv::kit::ErrorState g_error;

int reason_of(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return FILE_REASON_NO_ACCESS;
        case ENOSPC:
        case EDQUOT:
            return FILE_REASON_NO_SPACE;
        case ENAMETOOLONG:
            return FILE_REASON_NAME_TOO_LONG;
        case ENOENT:
        case ENOTDIR:
            return FILE_REASON_NO_FOLDER;
        default:
            return FILE_REASON_NONE;
    }
}
}  // namespace

namespace tv::kit {
void record_error(int code, std::string_view routine) {
    g_error.code = code;
    g_error.reason = FILE_REASON_NONE;
    g_error.routine.assign(routine);
}

void record_file_error(std::string_view routine, int error) {
    record_error(KIT_ERR_FILE, routine);
    g_error.reason = reason_of(error);
}

void record_file_reason(std::string_view routine, int reason) {
    record_error(KIT_ERR_FILE, routine);
    g_error.reason = reason;
}

ErrorState error_state() { return g_error; }
void restore_error_state(const ErrorState& state) { g_error = state; }
}  // namespace tv::kit

int InfoError(int item) {
    if (item == 2) {
        const int reason = g_error.reason;
        g_error.reason = FILE_REASON_NONE;
        return reason;
    }
    if (item != 1) return 0;
    int code = g_error.code;
    g_error.code = KIT_ERR_NONE;
    return code;
}

std::string InfoErrorRoutine() { return g_error.routine; }
