#pragma once
// The GUI kit: windows, messages, menus, dialogs, grids, graphics, hardcopy,
// byte files and OS helpers. This header is the kit's whole public surface:
// plain C++ free functions, constants and structs, no Qt type.
//
// Strings come in as std::string_view (trailing blanks trimmed where callers
// pass blank-padded fields) and go out as std::string. Reals are float; file
// sizes and offsets are 64-bit.
//
// Each section below is kept by the part of the kit that implements it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ===== Kit error state, OS helpers, byte-level files (non-GUI) =====

// Kit error codes recorded by failing kit calls (files, dialogs, fields,
// windows). A failing call records its code and its routine's name.
constexpr int KIT_ERR_NONE = 0;
constexpr int KIT_ERR_FILE = 1;          // a file could not be opened, read, written or sought
constexpr int KIT_ERR_NO_WINDOW = 2;     // a window number that is not open
constexpr int KIT_ERR_NO_DIALOG = 3;     // a dialog that is not loaded
constexpr int KIT_ERR_NO_FIELD = 4;      // a field the dialog's resource lacks
constexpr int KIT_ERR_NO_RESOURCE = 5;   // a resource number the program does not hold
constexpr int KIT_ERR_BAD_ARGUMENT = 6;  // an argument out of range

// InfoError(1): the last error code, cleared by the query. Never fails.
int InfoError(int item);
// The name of the routine that recorded the last error ("" when none).
std::string InfoErrorRoutine();

// ===== Fortran edit-descriptor formatter and reader (non-GUI) =====

// ===== Message model =====

// ===== Windows, status bar, cursor =====

// ===== Menus and toolbars =====

// ===== Timer and help =====

// ===== Resources =====

// ===== Dialogs and fields =====

// ===== Grids =====

// ===== Message boxes and common dialogs =====

// ===== Graphics =====

// ===== Hardcopy and graphics export =====
