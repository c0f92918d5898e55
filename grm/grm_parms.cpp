/*
 * Defines grm_parms, the one GRMPARMS object that the program shares.
 */
#include "grm/grm_parms.h"

GRMPARMS grm_parms;
