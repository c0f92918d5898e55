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
