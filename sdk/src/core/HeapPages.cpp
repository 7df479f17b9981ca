#include "sdk/core/HeapPages.h"

#include <malloc.h>

namespace Veko::Utility {

namespace {

// The largest threshold the heap accepts on 64-bit systems; above it a block is always mapped.
constexpr int MappingThreshold = 32 << 20;
constexpr int TrimThreshold = 128 << 20;

}  // namespace

bool KeepHeapPages() noexcept
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Setting either also stops the heap from moving them by itself.
    const bool mapping = mallopt(M_MMAP_THRESHOLD, MappingThreshold) == 1;
    const bool trimming = mallopt(M_TRIM_THRESHOLD, TrimThreshold) == 1;
    return mapping && trimming;
#else
    return false;
#endif
}

}  // namespace Veko::Utility
