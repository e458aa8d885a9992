// Replaces malloc and its relatives and the C++ allocation functions with counting forwarders to
// the C library's own allocator. free stays the C library's: every block still comes from it.
#include "alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// Each replaced entry point hands its own return address to `countCall`, which raises the total
// and, for a caller inside this executable, the program's count; glibc then supplies the block.
// `allocationCounts` reads both running counters, so the cost of a stretch of code is the
// difference between two readings. Under AddressSanitizer, which brings its own malloc, the
// replacements are left out and the last two functions report that nothing is counted.
#define PRISM_BENCH_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PRISM_BENCH_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef PRISM_BENCH_COUNT_ALLOCATIONS
#define PRISM_BENCH_COUNT_ALLOCATIONS 1
#endif

#if PRISM_BENCH_COUNT_ALLOCATIONS

extern "C" {
// Bounds of this executable's code, from the linker.
extern const char __executable_start[];
extern const char etext[];
// glibc's allocator under its own names.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// Constant-initialized, so allocations made by other static initializers before main are counted
// too.
std::atomic<std::uint64_t> programAllocations{0};
std::atomic<std::uint64_t> totalAllocations{0};

void countCall(const void* caller) {
    totalAllocations.fetch_add(1, std::memory_order_relaxed);
    const char* address = static_cast<const char*>(caller);
    // A half-open range: with code from 0x1000 up to 0x5000, a caller at 0x4FFF counts in both
    // counters, while one at 0x5000 or in a shared library counts only in the total.
    if (address >= __executable_start && address < etext) {
        programAllocations.fetch_add(1, std::memory_order_relaxed);
    }
}

// The caller's address comes in as an argument because a return address taken here would lie in
// operator new, inside this executable, and library calls would pass for the program's. Going
// straight to glibc also keeps one new from being counted again in `malloc`.
void* newBlock(std::size_t size, const void* caller) {
    countCall(caller);
    // Operator new owes a non-null pointer even for zero bytes, so it asks for one.
    return __libc_malloc(size == 0 ? 1 : size);
}

void* newAlignedBlock(std::size_t size, std::align_val_t alignment, const void* caller) {
    countCall(caller);
    return __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}

}  // namespace

extern "C" void* malloc(std::size_t size) noexcept {
    countCall(__builtin_return_address(0));
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    countCall(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size) noexcept {
    // One call counts once, whether the block grows in place, moves or shrinks.
    countCall(__builtin_return_address(0));
    return __libc_realloc(block, size);
}

extern "C" void* memalign(std::size_t alignment, std::size_t size) noexcept {
    countCall(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    countCall(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

extern "C" int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    countCall(__builtin_return_address(0));
    void* made = __libc_memalign(alignment, size);
    // Failure is told by the return value, and the caller's pointer stays untouched.
    if (made == nullptr) {
        return ENOMEM;
    }
    *block = made;
    return 0;
}

void* operator new(std::size_t size) {
    void* block = newBlock(size, __builtin_return_address(0));
    // The throwing forms may not return null; the nothrow forms below pass it on.
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* operator new[](std::size_t size) {
    void* block = newBlock(size, __builtin_return_address(0));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return newBlock(size, __builtin_return_address(0));
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return newBlock(size, __builtin_return_address(0));
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    void* block = newAlignedBlock(size, alignment, __builtin_return_address(0));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    void* block = newAlignedBlock(size, alignment, __builtin_return_address(0));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

bool allocationCountingAvailable() {
    return true;
}

// The two loads are separate, so while other threads allocate, the pair may not belong to one
// moment.
AllocationCounts allocationCounts() {
    AllocationCounts counts;
    counts.program = programAllocations.load(std::memory_order_relaxed);
    counts.total = totalAllocations.load(std::memory_order_relaxed);
    return counts;
}

#else

// Lets a caller tell uncounted from a true zero.
bool allocationCountingAvailable() {
    return false;
}

AllocationCounts allocationCounts() {
    return {};
}

#endif
