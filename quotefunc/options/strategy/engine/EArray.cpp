/*
 * Routes the allocation of EArray blocks through one replaceable function pointer, calloc by
 * default, so blocks arrive zero-filled; release is plain free, which a replacement's blocks must
 * suit.
 */
#include "options/strategy/engine/EArray.h"

#include <atomic>
#include <cstdlib>

namespace zrfunc::stgy {
namespace {

void* HeapAllocate(std::size_t bytes) { return std::calloc(1, bytes); }

std::atomic<EArrayAllocator> g_allocator { &HeapAllocate };

}  // namespace

void* EArrayAllocate(std::size_t bytes) { return g_allocator.load(std::memory_order_relaxed)(bytes); }

void EArrayRelease(void* block) { std::free(block); }

void SetEArrayAllocatorForTesting(EArrayAllocator allocator)
{
    g_allocator.store(allocator ? allocator : &HeapAllocate, std::memory_order_relaxed);
}

}  // namespace zrfunc::stgy
