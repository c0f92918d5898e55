#pragma once
// The dialogs of the layer edits: Add Layer (156), Delete Layer (154), Split
// Layer (147) and Resample Layers (149). Each is shown modally at the kit's
// default position; OK (button 1) reads the fields back, Cancel (2) does not.
// A position field is limited to 1..the number of layers, and a proposal
// outside that range is shown as the number of layers.

#include "model/model_dialogs.h"

// POS: in, the proposed layer; out, the chosen one, 0 after Cancel. VEL and
// THICK (in and out) are read back only after OK.
void ADDPARMS(int& pos, int nmax, float& vel, float& thick);
// POS as for ADDPARMS.
void DELPARMS(int& pos, int nbod);
// POS as for ADDPARMS; status 0 after OK, -1 after Cancel.
void SPLPARMS(int& pos, int nbod, int& status);
// N (in and out, 2..100000): left unchanged by Cancel.
void RESPARMS(int& n);

namespace tv {
// Dialog numbers and fields.
inline constexpr int kSplitLayerDialog = 147;
inline constexpr int kSplitLayerField = 1016;
inline constexpr int kResampleDialog = 149;
inline constexpr int kResampleField = 1011;
inline constexpr int kResampleLowest = 2;
inline constexpr int kResampleHighest = 100000;
inline constexpr int kDeleteLayerDialog = 154;
inline constexpr int kDeleteLayerField = 1010;
inline constexpr int kAddLayerDialog = 156;
inline constexpr int kAddLayerField = 1216;
inline constexpr int kAddVelocityField = 1013;
inline constexpr int kAddThicknessField = 1014;

// Fills the four layer-edit members of dialogs with the dialogs above.
void install_layer_edit_dialogs(ModelDialogs& dialogs);
}  // namespace tv
