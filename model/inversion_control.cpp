/*
 * Gives the three shared INVCONTROL sets their RATIO, FLOOR and MAXITER.
 */
#include "model/inversion_control.h"

INVCONTROL ESTINV1{0.9f, 1.0f, 2};
INVCONTROL ESTINV2{0.97f, 1.0f, 5};
INVCONTROL INVMODEL{0.0f, 0.0f, 1};
