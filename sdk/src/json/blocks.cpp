// Blocks of the member maps and texts.
//
// A parsed document is built at once and mostly dropped at once, so blocks are cut one after
// the other from aligned chunks, and a chunk goes back when the last of its blocks is freed.
// Each chunk counts its live blocks; a block finds its chunk by rounding its address down.
// A block larger than a quarter of a chunk gets a chunk of its own.
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "blocks.h"

namespace Json::detail {

#if defined(__SANITIZE_ADDRESS__)

// Under the address sanitizer every block is a heap block of its own, so that it can see
// each one's bounds and lifetime.
void* takeBlock(std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void giveBlock(void* block) noexcept { std::free(block); }

long heldChunks() noexcept { return -1; }

#else

constinit thread_local BlockCursor t_blockCursor {};

namespace {

// With the slack of its alignment a chunk still stays below the size from which malloc maps
// fresh pages for each block (and unmaps them again on free).
constexpr std::size_t kChunkSize = std::size_t(1) << 15;
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kGrain = kBlockGrain;
constexpr std::size_t kLargestCut = kChunkSize / 4;
static_assert(kQuickBlockLimit <= kLargestCut);
// Added to the count of the chunk being cut: it cannot reach 0 before cutting stops.
constexpr std::int64_t kCutting = std::int64_t(1) << 40;
// Emptied chunks a thread keeps for its next values.
constexpr int kSpareChunks = 8;

std::atomic<long> g_heldChunks { 0 };

void freeChunk(void* chunk) noexcept
{
    g_heldChunks.fetch_sub(1, std::memory_order_relaxed);
    std::free(chunk);
}

struct alignas(kHeaderSize) Chunk {
    std::atomic<std::int64_t> live;
    bool single;  // holds one large block
};
static_assert(sizeof(Chunk) <= kHeaderSize);

// Plain data, so that it stays usable while the thread's other objects are destroyed.
struct ThreadBlocks {
    Chunk* current;
    // Frees of one chunk in a row are counted here and taken off its count together.
    Chunk* freedChunk;
    std::int64_t freed;
    Chunk* spare[kSpareChunks];
    int spareCount;
    bool closed;  // the thread is ending: blocks go straight back
};
constinit thread_local ThreadBlocks t_blocks {};

void closeThread() noexcept;

// Touched once a thread holds chunk counts, so that its end gives them back.
struct ThreadCloser {
    bool armed { false };
    ~ThreadCloser() { closeThread(); }
};
thread_local ThreadCloser t_closer;

Chunk* chunkOf(void* block)
{
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(kChunkSize - 1));
}

void releaseChunk(Chunk* chunk) noexcept
{
    ThreadBlocks& t = t_blocks;
    if (!chunk->single && !t.closed && t.spareCount < kSpareChunks) {
        t_closer.armed = true;  // the thread's end frees its spare chunks
        t.spare[t.spareCount++] = chunk;
        return;
    }
    freeChunk(chunk);
}

void dropLive(Chunk* chunk, std::int64_t count) noexcept
{
    if (chunk->live.fetch_sub(count, std::memory_order_acq_rel) == count) releaseChunk(chunk);
}

void flushFreed() noexcept
{
    ThreadBlocks& t = t_blocks;
    if (t.freedChunk == nullptr) return;
    Chunk* chunk = t.freedChunk;
    t.freedChunk = nullptr;
    dropLive(chunk, t.freed);
}

void stopCutting() noexcept
{
    ThreadBlocks& t = t_blocks;
    if (t.current == nullptr) return;
    Chunk* chunk = t.current;
    t.current = nullptr;
    t_blockCursor.next = t_blockCursor.limit = nullptr;
    dropLive(chunk, kCutting - t_blockCursor.cut);
}

void closeThread() noexcept
{
    ThreadBlocks& t = t_blocks;
    flushFreed();
    stopCutting();
    t.closed = true;
    while (t.spareCount > 0) freeChunk(t.spare[--t.spareCount]);
}

Chunk* newChunk(std::size_t bytes, std::int64_t live, bool single) noexcept
{
    void* memory = nullptr;
    if (posix_memalign(&memory, kChunkSize, bytes) != 0) return nullptr;
    g_heldChunks.fetch_add(1, std::memory_order_relaxed);
    auto* chunk = static_cast<Chunk*>(memory);
    new (&chunk->live) std::atomic<std::int64_t>(live);
    chunk->single = single;
    return chunk;
}

void* takeSingle(std::size_t size) noexcept
{
    Chunk* chunk = newChunk(kHeaderSize + size, 1, true);
    return chunk ? reinterpret_cast<char*>(chunk) + kHeaderSize : nullptr;
}

bool startCutting() noexcept
{
    ThreadBlocks& t = t_blocks;
    stopCutting();
    Chunk* chunk = nullptr;
    if (t.spareCount > 0) {
        chunk = t.spare[--t.spareCount];
        chunk->live.store(kCutting, std::memory_order_relaxed);
    } else {
        chunk = newChunk(kChunkSize, kCutting, false);
        if (chunk == nullptr) return false;
        t_closer.armed = true;  // registers the clean-up at thread end
    }
    t.current = chunk;
    t_blockCursor.next = reinterpret_cast<char*>(chunk) + kHeaderSize;
    t_blockCursor.limit = reinterpret_cast<char*>(chunk) + kChunkSize;
    t_blockCursor.cut = 0;
    return true;
}

}  // namespace

long heldChunks() noexcept { return g_heldChunks.load(std::memory_order_relaxed); }

void* takeBlock(std::size_t size) noexcept
{
    size = size == 0 ? kGrain : (size + kGrain - 1) & ~(kGrain - 1);
    ThreadBlocks& t = t_blocks;
    if (size > kLargestCut || t.closed) return takeSingle(size);
    BlockCursor& cursor = t_blockCursor;
    if (static_cast<std::size_t>(cursor.limit - cursor.next) < size && !startCutting()) return nullptr;
    void* block = cursor.next;
    cursor.next += size;
    ++cursor.cut;
    return block;
}

void giveBlock(void* block) noexcept
{
    if (block == nullptr) return;
    Chunk* chunk = chunkOf(block);
    ThreadBlocks& t = t_blocks;
    if (chunk == t.freedChunk) {
        ++t.freed;
        return;
    }
    if (chunk->single || t.closed) {
        dropLive(chunk, 1);
        return;
    }
    flushFreed();
    // Also a thread that only frees blocks of other threads' chunks counts them at its end.
    t_closer.armed = true;
    t.freedChunk = chunk;
    t.freed = 1;
}

#endif

}  // namespace Json::detail
