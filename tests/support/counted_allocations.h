#pragma once
// Counts a test program's heap allocations while a test asks for it, by replacing the global
// allocation functions. Include it in exactly one source file of a test program: the
// replacements are definitions, and a program holds only one of each. What other libraries
// allocate through malloc directly is not seen.
#include <atomic>
#include <cstdlib>
#include <new>

namespace eng::testing {

inline std::atomic<bool> g_counting_allocations{false};
inline std::atomic<long> g_allocations{0};

// Counts from its making until `stop()`, which returns the count.
class AllocationCount {
public:
    AllocationCount() {
        g_allocations = 0;
        g_counting_allocations = true;
    }
    ~AllocationCount() { g_counting_allocations = false; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    [[nodiscard]] long stop() {
        g_counting_allocations = false;
        return g_allocations.load();
    }
};

inline void* counted_alloc(std::size_t size) {
    if (g_counting_allocations.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace eng::testing

void* operator new(std::size_t size) { return eng::testing::counted_alloc(size); }
void* operator new[](std::size_t size) { return eng::testing::counted_alloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
