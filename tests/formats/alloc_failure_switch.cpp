// The storage tests' allocation-failure switch, linked into the format tests.
#include "tests/storage/alloc_failure.cpp"
