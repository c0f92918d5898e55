#pragma once
// Run-wide model settings kept in the settings file.

// IGSPACE: which geophone spacing the spread measurement takes as the
// spacing of the spread: 0 the most common (start value), -1 the smallest,
// 1 the largest. Dialog 148 sets it; the settings file keeps it ("IGSPACE= ").
extern int IGSPACE;
