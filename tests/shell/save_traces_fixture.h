#pragma once
// The base of the Save Traces tests: the shot window's program, a trace
// file read back as the shot window reads it, and Remove Traces of one trace
// through its dialog.

#include <gtest/gtest.h>

#include <string>

#include "dialogs/trace_edit_dialogs.h"
#include "formats/import.h"
#include "kit/testing.h"
#include "resources/command_ids.h"
#include "storage/trace_file.h"
#include "tests/shell/shot_window_fixture.h"

namespace tv::test {

// The record in a trace file of a kind Save Traces writes (seg2, segy,
// sdv), read as the program reads it (a SEG-Y file's first record).
inline SHOTREC read_trace_file(const std::string& path, TraceFileKind kind) {
    SHOTREC sr;
    int status = 0;
    if (kind == TraceFileKind::sdv) {
        AXISREC axes{};
        TRPARMS parms{};
        std::string name = path;
        BIOSNDRV(sr, axes, parms, "RELOAD", name, status);
    } else {
        int record = kind == TraceFileKind::segy ? 1 : 0;
        IMPORT(sr, path, record, status, false, record > 0, false);
    }
    EXPECT_EQ(status, 0) << path;
    return sr;
}

class SaveTracesTest : public ShotWindowTest {
protected:
    // Edit > Remove Traces of trace `trace` alone.
    static void remove_trace(int trace) {
        tv::testing::answer_dialog(kRemoveTracesDialog, 1, [trace] {
            WDialogPutInteger(kRemoveFirstField, trace);
            WDialogPutInteger(kRemoveLastField, trace);
            WDialogPutInteger(kRemoveNumberField, 1);
            WDialogPutInteger(kRemoveIncrementField, 1);
        });
        shot_command(kCmdRemoveTraces);
    }
};

}  // namespace tv::test
