#include "sdk/core/HeapPages.h"

#include <malloc.h>

namespace Veko::Utility {

namespace {

// The largest threshold the heap accepts on 64-bit systems; larger blocks are kept from their
// own mappings by allowing none.
constexpr int MappingThreshold = 32 << 20;
constexpr int TrimThreshold = 128 << 20;

}  // namespace

bool KeepHeapPages() noexcept
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Setting either also stops the heap from moving them by itself.
    const bool mapping = mallopt(M_MMAP_THRESHOLD, MappingThreshold) == 1;
    const bool trimming = mallopt(M_TRIM_THRESHOLD, TrimThreshold) == 1;
    // Larger blocks too: no block gets a mapping of its own while a heap can hold it, so a
    // large text written again and again reuses the pages of the last one.
    const bool unmapped = mallopt(M_MMAP_MAX, 0) == 1;
    return mapping && trimming && unmapped;
#else
    return false;
#endif
}

}  // namespace Veko::Utility
