/*
 * Replaces global allocation operators with malloc-backed ones that can refuse one chosen request
 * and that keep count of the bytes held. The new operators go through allocate(), which first
 * consults the armed failure and then records the block; the deletes go through release(), which
 * takes it off the count again. FailAllocation and CountAllocations only set and read the shared
 * state here, so one object of either kind at a time is all it can serve.
 */
#include "tests/storage/alloc_failure.h"

#include <link.h>
#include <malloc.h>

#include <atomic>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct FailureState {
    bool armed = false;
    bool fired = false;
    int countdown = 0;
    std::size_t min_bytes = 0;
    bool outside_qt = false;
};
// Constant-initialised like the counters below, so allocations made while other static objects are
// being constructed already find it valid.
FailureState g_failure;

// The bytes held by live allocations, and the most held at once since the
// last count started (the worker threads of the inversion allocate too).
std::atomic<long long> g_held{0};
std::atomic<long long> g_peak{0};

void note_allocated(void* p) {
    // fetch_add returns the total before the addition, so the size is added once more to get the
    // new one. The usable size may exceed the request, but release() subtracts the same measure.
    const long long now = g_held.fetch_add(static_cast<long long>(malloc_usable_size(p)),
                                           std::memory_order_relaxed) +
                          static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak with the value another thread stored; the loop ends once that
    // is at least as high as ours.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void release(void* p) noexcept {
    if (!p) return;
    // The size has to be read before the block is freed.
    g_held.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

// The loaded code of Qt's libraries and plugins, found when a failure is
// armed (the check itself runs inside operator new and allocates nothing).
struct CodeRange {
    std::uintptr_t from = 0, to = 0;
};
struct QtCode {
    int count = 0;
    CodeRange ranges[64];
};
QtCode g_qt;

int add_qt_ranges(dl_phdr_info* info, std::size_t, void*) {
    const char* name = info->dlpi_name;
    if (name == nullptr || (std::strstr(name, "libQt6") == nullptr && std::strstr(name, "/qt6/plugins/") == nullptr))
        return 0;
    for (int i = 0; i < info->dlpi_phnum && g_qt.count < 64; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Return addresses lie in executable segments, so the others are passed over. Returning 0
        // makes dl_iterate_phdr go on to the next library.
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
        g_qt.ranges[g_qt.count++] = CodeRange{from, from + ph.p_memsz};
    }
    return 0;
}

// Whether the code at `caller` lies in one of Qt's libraries.
bool inside_qt(void* caller) {
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0; i < g_qt.count; ++i)
        if (at >= g_qt.ranges[i].from && at < g_qt.ranges[i].to) return true;
    return false;
}

void* allocate(std::size_t size, void* caller) {
    // The order matters: the countdown is the last condition, so only requests that pass the
    // others use it up. With k = 2 the first takes it to 1 and the second to 0, which throws.
    if (g_failure.armed && size >= g_failure.min_bytes && !(g_failure.outside_qt && inside_qt(caller)) &&
        --g_failure.countdown == 0) {
        g_failure.armed = false;
        g_failure.fired = true;
        throw std::bad_alloc();
    }
    // operator new must return a distinct pointer even for size 0, where malloc may return null.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        note_allocated(p);
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

// The return address is taken in the operator itself; inside allocate() it would point back here
// and not at the code that asked for memory.
void* operator new(std::size_t size) { return allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return allocate(size, __builtin_return_address(0)); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
// The non-throwing forms (std::get_temporary_buffer uses them) must come from
// the same allocator as the deletes above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace tv::test {

FailAllocation::FailAllocation(int k, std::size_t min_bytes, Allocations counted) {
    if (counted == Allocations::outside_qt) {
        // Collected anew each time, as plugins may have been loaded since, and before arming, so
        // the search is not counted.
        g_qt.count = 0;
        dl_iterate_phdr(add_qt_ranges, nullptr);
    }
    g_failure = FailureState{k > 0, false, k, min_bytes, counted == Allocations::outside_qt};
}

FailAllocation::~FailAllocation() { g_failure.armed = false; }

bool FailAllocation::fired() const { return g_failure.fired; }

namespace {
long long g_count_start = 0;
}  // namespace

CountAllocations::CountAllocations() {
    g_count_start = g_held.load(std::memory_order_relaxed);
    g_peak.store(g_count_start, std::memory_order_relaxed);
}

CountAllocations::~CountAllocations() = default;

std::size_t CountAllocations::peak() const {
    const long long beyond = g_peak.load(std::memory_order_relaxed) - g_count_start;
    // A negative difference would turn into a huge unsigned number.
    return beyond > 0 ? static_cast<std::size_t>(beyond) : 0;
}

}  // namespace tv::test
