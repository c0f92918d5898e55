#pragma once
// Printing of every window of the GRM family and the graphics export (DXF,
// CGM, WMF) of the GRM window's panels. Each draws its window's picture onto
// the hardcopy and then onto the screen again; nothing in the data changes.
// The kit writes files through a temporary file and tells the user when
// printing or writing fails; an existing export file stays until the new one
// is complete.

#include <string_view>

#include "grm/grm_window.h"
#include "resources/command_ids.h"

namespace tv {

struct GrmExportFormat {
    int command;
    std::string_view filter;
    std::string_view title;
    int driver;
};
inline constexpr GrmExportFormat kGrmExportFormats[] = {
    {kCmdExportDxf, "DXF graphics file|*.DXF|", "DXF graphics file", 8},
    {kCmdExportCgm, "CGM graphics file|*.CGM|", "CGM graphics file", 9},
    {kCmdExportWmf, "WMF graphics file|*.WMF|", "WMF graphics file", 11},
};

// Print (kCmdPrint) from any window of the family and the three exports: true
// when id is one of them.
bool grm_print_command(int id, GrmRecords& records);

}  // namespace tv
