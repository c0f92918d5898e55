#include "tests/storage/alloc_failure.h"

#include <cstdlib>
#include <new>

namespace {

struct FailureState {
    bool armed = false;
    bool fired = false;
    int countdown = 0;
    std::size_t min_bytes = 0;
};
FailureState g_failure;

void* allocate(std::size_t size) {
    if (g_failure.armed && size >= g_failure.min_bytes && --g_failure.countdown == 0) {
        g_failure.armed = false;
        g_failure.fired = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The non-throwing forms (std::get_temporary_buffer uses them) must come from
// the same allocator as the deletes above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace tv::test {

FailAllocation::FailAllocation(int k, std::size_t min_bytes) {
    g_failure = FailureState{k > 0, false, k, min_bytes};
}

FailAllocation::~FailAllocation() { g_failure.armed = false; }

bool FailAllocation::fired() const { return g_failure.fired; }

}  // namespace tv::test
