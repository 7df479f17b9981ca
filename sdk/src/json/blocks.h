// The quick way to a block: cut from the thread's current chunk without a call; and blocks
// that several holders share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/json/value.h"
#include "sanitized.h"

namespace Json::detail {

// Frees of a few chunks' blocks are counted here and taken off each chunk's count together:
// a tree is dropped member by member, and its names, texts and maps lie in different chunks.
inline constexpr int kFreedChunks = 4;
struct FreedBlocks {
    char* chunk;
    std::int64_t count;
};

// Room left in the chunk the thread is cutting; both ends are null while it cuts none.
struct BlockCursor {
    char* next;
    char* limit;
    std::int64_t cut;  // blocks cut from the current chunk
    FreedBlocks freed[kFreedChunks];
    int nextFreed;  // the entry to take over next
    // Blocks given back, taken outside the current chunk, and chunks started: while it stays
    // the same, the blocks cut since are all those taken, and all still held.
    std::uint64_t uncounted;
};
extern constinit thread_local BlockCursor t_blockCursor;

inline constexpr std::size_t kBlockGrain = alignof(void*);
// Larger blocks take takeBlock's own way.
inline constexpr std::size_t kQuickBlockLimit = std::size_t(1) << 13;
// Chunks are aligned to their size, so a block's chunk is its address rounded down.
inline constexpr std::size_t kChunkSize = std::size_t(1) << 15;

// A parse hands the same block, a member name above all, to many holders. Between
// beginSharing and endSharing on one thread, shareBlock counts one more holder of a block
// that this thread took since sharing began, and every holder gives the block back with
// giveBlock, on any thread. beginSharing is false when sharing cannot start (while this thread
// already shares, or ends); shareBlock must not be used then.
bool beginSharing() noexcept;
void endSharing() noexcept;
void shareBlockSlowly(void* block) noexcept;

inline void* takeBlockQuickly(std::size_t size) noexcept
{
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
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

// giveBlock for a block that is not null.
inline void giveBlockQuickly(void* block) noexcept
{
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
    constexpr auto kChunkMask = ~static_cast<std::uintptr_t>(kChunkSize - 1);
    BlockCursor& cursor = t_blockCursor;
    const auto chunk = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(block) & kChunkMask);
    for (FreedBlocks& freed : cursor.freed) {
        if (freed.chunk == chunk) {
            ++freed.count;
            ++cursor.uncounted;
            return;
        }
    }
#endif
    giveBlock(block);
}

// Something the blocks cut from the current chunk do not count (a value's extras).
inline void noteUncounted() noexcept
{
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
    ++t_blockCursor.uncounted;
#endif
}

// A chunk's number, its address over its size, and back. User-space addresses give numbers
// of 32 bits.
inline std::uint32_t chunkNumber(const void* block) noexcept
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block) / kChunkSize);
}
inline void* chunkAt(std::uint32_t number) noexcept
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(number) * kChunkSize);
}

// Gives back `count` blocks that all lie in the chunk of `block` at once, as `count` calls of
// giveBlock would; each block on its own where blocks have no chunks.
void giveBlocks(void* block, std::int64_t count) noexcept;

// Frees of many blocks, most of which lie in one or two chunks (a map's own, where its texts
// are, and that of its names): counted here and given back per chunk at the end.
class GivenBlocks {
public:
    GivenBlocks() = default;
    GivenBlocks(const GivenBlocks&) = delete;
    GivenBlocks& operator=(const GivenBlocks&) = delete;
    ~GivenBlocks()
    {
        flush(0);
        flush(1);
    }
    // A block that is not null.
    void give(void* block) noexcept { give(block, 1); }
    // `count` blocks that lie in the chunk of `block`.
    void give(void* block, std::int64_t count) noexcept
    {
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
        constexpr auto kChunkMask = ~static_cast<std::uintptr_t>(kChunkSize - 1);
        const auto chunk = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(block) & kChunkMask);
        if (chunk == m_chunk[0]) {
            m_count[0] += count;
        } else if (chunk == m_chunk[1]) {
            m_count[1] += count;
        } else {
            flush(1);
            m_chunk[1] = m_chunk[0];
            m_count[1] = m_count[0];
            m_chunk[0] = chunk;
            m_count[0] = count;
        }
#else
        giveBlocks(block, count);
#endif
    }

private:
    void flush(int entry) noexcept
    {
        if (m_count[entry] != 0) giveBlocks(m_chunk[entry], m_count[entry]);
        m_count[entry] = 0;
    }

    char* m_chunk[2] { nullptr, nullptr };
    std::int64_t m_count[2] { 0, 0 };
};

inline void shareBlock(void* block) noexcept
{
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
    // A block of the chunk being cut: one more counts as one more block cut.
    constexpr auto kChunkMask = ~static_cast<std::uintptr_t>(kChunkSize - 1);
    BlockCursor& cursor = t_blockCursor;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(cursor.next) - 1;
    if (((reinterpret_cast<std::uintptr_t>(block) ^ last) & kChunkMask) == 0) {
        ++cursor.cut;
        return;
    }
#endif
    shareBlockSlowly(block);
}

// shareBlock for `count` more holders of blocks that all lie in the chunk of `block`.
void shareBlocks(void* block, std::int64_t count) noexcept;

// Holders added one after the other, most of them of blocks of one chunk (the names of one
// parse): counted here and added per chunk. Between beginSharing and endSharing, and flushed
// before sharing ends.
class SharedBlocks {
public:
    void share(void* block) noexcept
    {
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
        constexpr auto kChunkMask = ~static_cast<std::uintptr_t>(kChunkSize - 1);
        const auto chunk = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(block) & kChunkMask);
        if (chunk == m_chunk) {
            ++m_count;
            return;
        }
        // A block of the chunk being cut: one more counts as one more block cut.
        const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(t_blockCursor.next) - 1;
        if (((reinterpret_cast<std::uintptr_t>(block) ^ last) & kChunkMask) == 0) {
            ++t_blockCursor.cut;
            return;
        }
        flush();
        ++m_switches;
        m_chunk = chunk;
        m_count = 1;
#else
        shareBlock(block);
#endif
    }
    void flush() noexcept
    {
        if (m_count != 0) shareBlocks(m_chunk, m_count);
        m_count = 0;
    }

    // Where holders are counted now: while this stays the same, the holders added since are
    // the growth of the count, all of blocks in that chunk.
    struct State {
        char* chunk;
        std::int64_t count;
        std::uint64_t switches;
    };
    State state() const noexcept { return { m_chunk, m_count, m_switches }; }

private:
    char* m_chunk { nullptr };
    std::int64_t m_count { 0 };
    std::uint64_t m_switches { 0 };
};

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
