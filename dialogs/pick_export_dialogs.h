#pragma once
// The options dialogs of the pick export, on tv::pick_out_options: how dead
// traces are exported (dialog 187), and the columns, dead traces, comma and
// position options of the one-record pick file (dialog 129). Both are modal;
// status 0 after OK, -1 after Cancel, which changes nothing. OK with dead
// traces exported and a text the GRM reader would take for a time (or for
// another line) shows kDeadTextRefused and the dialog again with the text.

#include <string_view>

#include "storage/pick_out_options.h"

void PICKEXPORTDLG(int& status);
void PICKOUTDLG(int& status);

namespace tv {

inline constexpr int kPickExportDialog = 187;
inline constexpr int kPickOutDialog = 129;
// Fields.
inline constexpr int kColumnsFirst = 1185;   // 1185, 1186, 1187
inline constexpr int kNoDeadTraces = 1243;   // 1243, 1244
inline constexpr int kDeadTraces = 1244;
inline constexpr int kDeadText = 1245;
inline constexpr int kCommas = 1246;
inline constexpr int kPositionFirst = 1247;  // 1247, 1248

// OK with dead traces exported and a text that the GRM reader cannot take
// back as a trace without a pick.
inline constexpr std::string_view kDeadTextRefused =
    "Export Dead Traces using String: the text must be one word that is not a number and holds no "
    "\"SHOT:\", so that the GRM file reads these traces back as traces without a pick";

}  // namespace tv
