// The storage tests' allocation-failure switch, linked into the library tests.
#include "tests/storage/alloc_failure.cpp"
