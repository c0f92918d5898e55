// The storage tests' allocation-failure switch, linked into the shell tests.
#include "tests/storage/alloc_failure.cpp"
