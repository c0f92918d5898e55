#pragma once
// Allocation failures on demand for the storage tests. The test program
// replaces the global operator new (malloc-backed, as usual) so that a test
// can make one chosen allocation throw std::bad_alloc and see how a routine
// reports it. Disarmed, the replacement behaves like the default one.
#include <cstddef>

namespace tv::test {

// Whose allocations count: all, or only those not made inside Qt's own
// libraries. Qt is not built to survive a failure of its own allocations (a
// drawing test that failed one crashed inside the painter); the program's
// code, the kit's included, must.
enum class Allocations { all, outside_qt };

// While alive, the k-th allocation (k = 1: the next one) of at least
// min_bytes bytes throws std::bad_alloc; smaller allocations are not counted.
// Only one failure is made. Keep the scope tight: test assertions allocate.
class FailAllocation {
public:
    FailAllocation(int k, std::size_t min_bytes, Allocations counted = Allocations::all);
    ~FailAllocation();
    FailAllocation(const FailAllocation&) = delete;
    FailAllocation& operator=(const FailAllocation&) = delete;

    // Whether the failure was made.
    bool fired() const;
};

// While alive, follows the heap: the bytes the program's allocations hold
// (their usable sizes, all allocations counted, Qt's too), and the most they
// held at once beyond what they held when it started. For the figures of a
// command's memory; one at a time.
class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;

    // The most held at once since the start, beyond what was held then.
    std::size_t peak() const;
};

}  // namespace tv::test
