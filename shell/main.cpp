// The program's entry: the main program does everything.

#include "shell/program.h"

int main() { return TARNOVAL(); }
