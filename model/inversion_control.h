#pragma once
// INVCONTROL: the stopping rules of one inversion run, and the three
// instances that live for the whole run of the program.

#include "library/kept_range.h"

// The rules, in this order:
//  RATIO   stop when the new rms error is more than RATIO times the error
//          before the iteration (dialog 151 field 1022);
//  FLOOR   stop when the rms error falls below FLOOR, in ms (field 1024);
//  MAXITER the largest number of iterations (field 1021).
// Each field's range is declared once beside it: the range dialog 151 keeps
// the field in (INVPARMS, and the field's range in the dialog's resource),
// and the value a field outside it opens as, the first inversion's start.
struct INVCONTROL {
    static constexpr tv::KeptRange<float> kRATIO{0.8f, 0.999f, 0.9f};
    float RATIO = 0.0f;
    static constexpr tv::KeptRange<float> kFLOOR{0.0f, 100.0f, 1.0f};
    float FLOOR = 0.0f;
    static constexpr tv::KeptRange<int> kMAXITER{0, 2000, 2};
    int MAXITER = 0;

    bool operator==(const INVCONTROL&) const = default;
};

// The instances are not kept in the settings file or the project file: no
// load, new spread or release resets them, and only the inversion parameters
// dialog changes them.
// First inversion of the model-estimation commands: (0.9, 1.0, 2).
extern INVCONTROL ESTINV1;
// Second inversion of the model-estimation commands: (0.97, 1.0, 5).
extern INVCONTROL ESTINV2;
// Invert Model, never shown in a dialog: (0.0, 0.0, 1), one iteration.
extern INVCONTROL INVMODEL;
