#pragma once
// MAVREL XYZ results files, the results layout of the older GRM program: a
// title line and one row per model node with the velocities of every layer,
// the surface elevation and the elevation of every body top. Written from the
// layered model, read into the run's GRM grid.

#include <string>
#include <string_view>

#include "model/layer_model.h"

namespace tv {
inline constexpr std::string_view kMavrelXyzTitle = "MAVREL XYZ Results File";
inline constexpr std::string_view kMavrelXyzFilter = "MAVREL XYZ RESULTS|*.XYZ|";
inline constexpr std::string_view kErrorWritingFile = "ERROR WRITING FILE.;";
inline constexpr std::string_view kCannotAllocateGrmxyzio = "CANNOT ALLOCATE ARRAYS IN GRMXYZIO";
inline constexpr std::string_view kGrmxyzioLayoutRefused =
    "MODEL BODIES DO NOT FOLLOW THE ESTIMATED LAYOUT IN GRMXYZIO";

// The file's lines for a model (title first), without line ends.
std::vector<std::string> mavrel_xyz_lines(std::string_view line_name, const LAYERMODEL& model);
}  // namespace tv

// mode "Read      " (LCUQEQ) reads the file into tv::grm_grid (layers gets
// NLGRM); anything else writes the model. status 0 done, 1 cancelled, -1
// failed with its message shown (the grid then as it was).
void GRMXYZIO(std::string_view line_name, const LAYERMODEL& model, std::string_view mode, int& layers,
              int& status);
