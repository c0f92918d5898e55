/*
 * Defines the one global parameter record that the program shares.
 */
#include "model/grm_parms.h"

GRMPARMS grm_parms;
