/*
 * Gives the XYZ output settings their storage, with the header's defaults.
 */
#include "grm/xyz_parms.h"

XYZPARMS xyz_parms;
