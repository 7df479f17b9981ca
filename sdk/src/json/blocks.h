// The quick way to a block: cut from the thread's current chunk without a call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/json/value.h"

namespace Json::detail {

// Room left in the chunk the thread is cutting; both ends are null while it cuts none.
struct BlockCursor {
    char* next;
    char* limit;
    std::int64_t cut;  // blocks cut from the current chunk
};
extern constinit thread_local BlockCursor t_blockCursor;

inline constexpr std::size_t kBlockGrain = alignof(void*);
// Larger blocks take takeBlock's own way.
inline constexpr std::size_t kQuickBlockLimit = std::size_t(1) << 13;

inline void* takeBlockQuickly(std::size_t size) noexcept
{
#if !defined(__SANITIZE_ADDRESS__)
    const std::size_t rounded = (size + kBlockGrain - 1) & ~(kBlockGrain - 1);
    BlockCursor& cursor = t_blockCursor;
    if (rounded != 0 && rounded <= kQuickBlockLimit &&
        static_cast<std::size_t>(cursor.limit - cursor.next) >= rounded) {
        void* block = cursor.next;
        cursor.next += rounded;
        ++cursor.cut;
        return block;
    }
#endif
    return takeBlock(size);
}

// Copies `count` wide characters; short runs, member names above all, without a library call.
inline void copyWide(wchar_t* to, const wchar_t* from, std::size_t count) noexcept
{
    constexpr std::size_t kWord = 8 / sizeof(wchar_t);
    if (count > 4 * kWord || sizeof(wchar_t) != 4) {
        __builtin_memcpy(to, from, count * sizeof(wchar_t));
    } else if (count >= 2 * kWord) {
        // Two 16-byte moves that may overlap in the middle.
        __builtin_memcpy(to, from, 16);
        __builtin_memcpy(to + count - 4, from + count - 4, 16);
    } else if (count >= kWord) {
        __builtin_memcpy(to, from, 8);
        __builtin_memcpy(to + count - 2, from + count - 2, 8);
    } else if (count != 0) {
        *to = *from;
    }
}

}  // namespace Json::detail
