// The allocation-failure switch of the storage tests, built into this test
// program too (it replaces the global operator new, so it exists once per
// program).
#include "tests/storage/alloc_failure.cpp"
