// Blocks of the member maps and texts.
//
// A parsed document is built at once and mostly dropped at once, so blocks are cut one after
// the other from aligned chunks, and a chunk goes back when the last of its blocks is freed.
// Each chunk counts its live blocks; a block finds its chunk by rounding its address down.
// A block larger than a quarter of a chunk gets a chunk of its own.
//
// Every thread keeps the chunk it cuts, in each library that holds a copy of these blocks: a
// thread that cuts a few blocks now and then (a message centre's worker in a component it
// seldom runs) would keep a whole chunk for them, and the threads times the components added
// up to megabytes that grew for hours. So a thread's first chunks are smaller: 4, 8, 16 KiB,
// all aligned as a whole one, and only its fourth and later are whole.
//
// A chunk emptied elsewhere goes back to the thread that cut it: the values a thread builds are
// often dropped on another thread, or by another library's copy of this code on the same
// thread (each copy keeps its own spare chunks), and a chunk handed back to malloc comes back
// as fresh pages, each of which faults on its first touch.
//
// A shared block counts once per holder. While a thread shares, every chunk it stops cutting
// keeps a large bias in its count, so that no count can reach zero while holders are still
// being added; the holders added meanwhile are counted in the chunk's header and put into
// its count, with the bias taken off, when sharing ends.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <unistd.h>

#include "blocks.h"
#include "sanitized.h"

namespace Json::detail {

#if defined(VEKO_JSON_ADDRESS_SANITIZED)

// Under the address sanitizer every block is a heap block of its own, so that it can see
// each one's bounds and lifetime; a count of its holders goes before it.
namespace {
constexpr std::size_t kHolderRoom = 16;
std::atomic<long>& holdersOf(void* block)
{
    return *reinterpret_cast<std::atomic<long>*>(static_cast<char*>(block) - kHolderRoom);
}
}  // namespace

void* takeBlock(std::size_t size) noexcept
{
    auto* memory = static_cast<char*>(std::malloc(kHolderRoom + size));
    if (memory == nullptr) return nullptr;
    new (memory) std::atomic<long>(1);
    return memory + kHolderRoom;
}

void giveBlock(void* block) noexcept
{
    if (block != nullptr && holdersOf(block).fetch_sub(1, std::memory_order_acq_rel) == 1)
        std::free(static_cast<char*>(block) - kHolderRoom);
}

long heldChunks() noexcept { return -1; }

long heldChunkBytes() noexcept { return -1; }

void prepareChunks() noexcept {}

bool beginKeeping() noexcept { return false; }

void endKeeping() noexcept {}

bool beginSharing() noexcept { return true; }

void endSharing() noexcept {}

void shareBlockSlowly(void* block) noexcept { holdersOf(block).fetch_add(1, std::memory_order_relaxed); }

void shareBlocks(void* block, std::int64_t count) noexcept
{
    holdersOf(block).fetch_add(count, std::memory_order_relaxed);
}

void giveBlocks(void* block, std::int64_t count) noexcept
{
    for (; count > 0; --count) giveBlock(block);
}

#else

constinit thread_local BlockCursor t_blockCursor {};

namespace {

// With the slack of its alignment a chunk still stays below the size from which malloc maps
// fresh pages for each block (and unmaps them again on free).
static_assert(kChunkSize == std::size_t(1) << 15);
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kGrain = kBlockGrain;
constexpr std::size_t kLargestCut = kChunkSize / 4;
static_assert(kQuickBlockLimit <= kLargestCut);
// Added to the count of the chunk being cut: it cannot reach 0 before cutting stops.
constexpr std::int64_t kCutting = std::int64_t(1) << 40;
// Kept in the count of a chunk cut while its thread shares, until sharing ends.
constexpr std::int64_t kSharingBias = std::int64_t(1) << 39;
// Emptied chunks a thread keeps for its next values; whole ones only.
constexpr int kSpareChunks = 8;
// Chunks emptied elsewhere that wait for the thread that cut them, at most.
constexpr int kReturnedChunks = kSpareChunks;
// The size of a thread's first chunk, as a shift below the whole one: each next one doubles.
constexpr int kGrowthSteps = 3;

std::atomic<long> g_heldChunks { 0 };
std::atomic<long> g_heldBytes { 0 };

struct Chunk;
void freeChunk(Chunk* chunk) noexcept;

// The chunks given back to one thread (in one library's copy of this code). Pushed by any
// thread, taken all at once by its own; once the thread ends it takes none, and what is given
// back meanwhile goes the usual way. It lives as long as its thread or a chunk that names it.
struct Inbox {
    std::atomic<Chunk*> head;
    std::atomic<int> count;
    std::atomic<long> holders;  // its thread, and each chunk that names it
};
Chunk* const kClosedInbox = reinterpret_cast<Chunk*>(std::uintptr_t(1));

struct alignas(kHeaderSize) Chunk {
    std::atomic<std::int64_t> live;
    std::uint32_t size;  // bytes, header included
    bool single;  // holds one large block
    // Of the thread that cut it, while that thread shares: the chunk holds the sharing bias,
    // the holders added since, and the next such chunk.
    bool biased;
    std::int64_t sharedHolders;
    Chunk* nextBiased;
    // While a whole chunk is in use, the inbox of the thread that cut it; and the next chunk
    // given back to that inbox.
    Inbox* inbox;
    Chunk* nextReturned;
};
static_assert(sizeof(Chunk) <= kHeaderSize);

void freeChunk(Chunk* chunk) noexcept
{
    g_heldChunks.fetch_sub(1, std::memory_order_relaxed);
    g_heldBytes.fetch_sub(chunk->size, std::memory_order_relaxed);
    std::free(chunk);
}

// Plain data, so that it stays usable while the thread's other objects are destroyed.
struct ThreadBlocks {
    Chunk* current;
    Chunk* spare[kSpareChunks];
    int spareCount;
    bool closed;  // the thread is ending: blocks go straight back
    bool sharing;
    Chunk* biased;  // the chunks cut while sharing, but for the current one
    int started;    // chunks started, up to kGrowthSteps: the size of the next
    bool keeping;   // the kept stream is the one being cut
    Inbox* inbox;   // made with the thread's first whole chunk
};
constinit thread_local ThreadBlocks t_blocks {};

// The other stream of a thread's chunks: while the thread keeps, the ordinary one waits here, and
// the kept one otherwise. Its chunk stays a chunk being cut (it holds kCutting) while it waits.
struct WaitingStream {
    Chunk* current;
    char* next;
    char* limit;
    std::int64_t cut;
};
constinit thread_local WaitingStream t_waiting {};

void swapStreams() noexcept
{
    ThreadBlocks& t = t_blocks;
    BlockCursor& cursor = t_blockCursor;
    WaitingStream& w = t_waiting;
    Chunk* const current = t.current;
    char* const next = cursor.next;
    char* const limit = cursor.limit;
    const std::int64_t cut = cursor.cut;
    t.current = w.current;
    cursor.next = w.next;
    cursor.limit = w.limit;
    cursor.cut = w.cut;
    w = { current, next, limit, cut };
    // What counted on the blocks cut since some moment of the other stream counts no longer.
    ++cursor.uncounted;
    t.keeping = !t.keeping;
}

void closeThread() noexcept;

// Touched once a thread holds chunk counts, so that its end gives them back.
struct ThreadCloser {
    bool armed { false };
    ~ThreadCloser() { closeThread(); }
};
thread_local ThreadCloser t_closer;

void dropInboxHolder(Inbox* inbox) noexcept
{
    if (inbox->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) std::free(inbox);
}

// False when the inbox's thread has ended or has enough waiting.
bool giveBackTo(Inbox* inbox, Chunk* chunk) noexcept
{
    if (inbox->count.load(std::memory_order_relaxed) >= kReturnedChunks) return false;
    Chunk* head = inbox->head.load(std::memory_order_acquire);
    do {
        if (head == kClosedInbox) return false;
        chunk->nextReturned = head;
    } while (!inbox->head.compare_exchange_weak(head, chunk, std::memory_order_release, std::memory_order_acquire));
    inbox->count.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// The chunks given back to this thread become its spare ones.
void takeGivenBack() noexcept
{
    ThreadBlocks& t = t_blocks;
    Inbox* const inbox = t.inbox;
    if (inbox == nullptr || inbox->head.load(std::memory_order_relaxed) == nullptr) return;
    Chunk* chunk = inbox->head.exchange(nullptr, std::memory_order_acquire);
    int taken = 0;
    while (chunk != nullptr) {
        Chunk* const next = chunk->nextReturned;
        ++taken;
        if (t.spareCount < kSpareChunks)
            t.spare[t.spareCount++] = chunk;
        else
            freeChunk(chunk);
        chunk = next;
    }
    inbox->count.fetch_sub(taken, std::memory_order_relaxed);
}

// The thread ends: what waits is freed, and nothing more is taken in.
void closeInbox() noexcept
{
    ThreadBlocks& t = t_blocks;
    Inbox* const inbox = t.inbox;
    if (inbox == nullptr) return;
    t.inbox = nullptr;
    Chunk* chunk = inbox->head.exchange(kClosedInbox, std::memory_order_acq_rel);
    while (chunk != nullptr) {
        Chunk* const next = chunk->nextReturned;
        freeChunk(chunk);
        chunk = next;
    }
    dropInboxHolder(inbox);
}

Chunk* chunkOf(void* block)
{
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(kChunkSize - 1));
}

void releaseChunk(Chunk* chunk) noexcept
{
    ThreadBlocks& t = t_blocks;
    if (Inbox* const inbox = chunk->inbox) {
        chunk->inbox = nullptr;
        // The thread's own chunks become its spare ones right here.
        const bool givenBack = inbox != t.inbox && giveBackTo(inbox, chunk);
        dropInboxHolder(inbox);
        if (givenBack) return;
    }
    if (!chunk->single && chunk->size == kChunkSize && !t.closed && t.spareCount < kSpareChunks) {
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

void flushFreed(FreedBlocks& freed) noexcept
{
    if (freed.chunk == nullptr) return;
    auto* chunk = reinterpret_cast<Chunk*>(freed.chunk);
    freed.chunk = nullptr;
    dropLive(chunk, freed.count);
}

void flushAllFreed() noexcept
{
    for (FreedBlocks& freed : t_blockCursor.freed) flushFreed(freed);
}

void stopCutting() noexcept
{
    ThreadBlocks& t = t_blocks;
    if (t.current == nullptr) return;
    Chunk* chunk = t.current;
    t.current = nullptr;
    t_blockCursor.next = t_blockCursor.limit = nullptr;
    std::int64_t drop = kCutting - t_blockCursor.cut;
    if (t.sharing) {
        chunk->biased = true;
        chunk->sharedHolders = 0;
        chunk->nextBiased = t.biased;
        t.biased = chunk;
        drop -= kSharingBias;
    }
    dropLive(chunk, drop);
}

void closeThread() noexcept
{
    ThreadBlocks& t = t_blocks;
    flushAllFreed();
    stopCutting();
    // The other stream's chunk, the one that waits.
    if (t_waiting.current != nullptr) {
        swapStreams();
        stopCutting();
    }
    closeInbox();
    t.closed = true;
    while (t.spareCount > 0) freeChunk(t.spare[--t.spareCount]);
}

Chunk* newChunk(std::size_t bytes, std::int64_t live, bool single) noexcept
{
    void* memory = nullptr;
    if (posix_memalign(&memory, kChunkSize, bytes) != 0) return nullptr;
    g_heldChunks.fetch_add(1, std::memory_order_relaxed);
    g_heldBytes.fetch_add(static_cast<long>(bytes), std::memory_order_relaxed);
    auto* chunk = static_cast<Chunk*>(memory);
    new (&chunk->live) std::atomic<std::int64_t>(live);
    chunk->size = static_cast<std::uint32_t>(bytes);
    chunk->single = single;
    chunk->biased = false;
    chunk->inbox = nullptr;
    return chunk;
}

void* takeSingle(std::size_t size) noexcept
{
    ++t_blockCursor.uncounted;
    Chunk* chunk = newChunk(kHeaderSize + size, 1, true);
    return chunk ? reinterpret_cast<char*>(chunk) + kHeaderSize : nullptr;
}

// A chunk for the thread to cut, with room for a block of `need` bytes at least.
bool startCutting(std::size_t need) noexcept
{
    ThreadBlocks& t = t_blocks;
    stopCutting();
    ++t_blockCursor.uncounted;
    std::size_t bytes = kChunkSize >> (kGrowthSteps - t.started);
    while (bytes < kHeaderSize + need) bytes *= 2;
    if (t.started < kGrowthSteps) ++t.started;
    Chunk* chunk = nullptr;
    if (bytes == kChunkSize && t.spareCount == 0) takeGivenBack();
    if (bytes == kChunkSize && t.spareCount > 0) {
        chunk = t.spare[--t.spareCount];
        chunk->live.store(kCutting, std::memory_order_relaxed);
    } else {
        chunk = newChunk(bytes, kCutting, false);
        if (chunk == nullptr) return false;
        t_closer.armed = true;  // registers the clean-up at thread end
    }
    if (bytes == kChunkSize) {
        if (t.inbox == nullptr) {
            auto* inbox = static_cast<Inbox*>(std::malloc(sizeof(Inbox)));
            if (inbox != nullptr) {
                new (&inbox->head) std::atomic<Chunk*>(nullptr);
                new (&inbox->count) std::atomic<int>(0);
                new (&inbox->holders) std::atomic<long>(1);
                t.inbox = inbox;
                t_closer.armed = true;  // the thread's end closes it
            }
        }
        if (t.inbox != nullptr) {
            t.inbox->holders.fetch_add(1, std::memory_order_relaxed);
            chunk->inbox = t.inbox;
        }
    }
    t.current = chunk;
    t_blockCursor.next = reinterpret_cast<char*>(chunk) + kHeaderSize;
    t_blockCursor.limit = reinterpret_cast<char*>(chunk) + chunk->size;
    t_blockCursor.cut = 0;
    return true;
}

}  // namespace

long heldChunks() noexcept { return g_heldChunks.load(std::memory_order_relaxed); }

long heldChunkBytes() noexcept { return g_heldBytes.load(std::memory_order_relaxed); }

void prepareChunks() noexcept
{
    ThreadBlocks& t = t_blocks;
    if (t.closed || t.sharing) return;
    static const std::uintptr_t page = [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<std::uintptr_t>(size) : std::uintptr_t(4096);
    }();
    // One write a page into room not cut yet: nothing lives there.
    const auto touch = [](char* from, char* to) {
        if (from == nullptr || to == nullptr) return;
        auto at = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
        for (; at < reinterpret_cast<std::uintptr_t>(to); at += page) *reinterpret_cast<volatile char*>(at) = 0;
    };
    touch(t_blockCursor.next, t_blockCursor.limit);
    touch(t_waiting.next, t_waiting.limit);
    // A thread still on its first, smaller chunks takes no spare.
    if (t.started < kGrowthSteps || t.spareCount > 0) return;
    takeGivenBack();
    if (t.spareCount > 0) return;
    Chunk* const chunk = newChunk(kChunkSize, 0, false);
    if (chunk == nullptr) return;
    t_closer.armed = true;  // the thread's end frees its spare chunks
    touch(reinterpret_cast<char*>(chunk) + kHeaderSize, reinterpret_cast<char*>(chunk) + chunk->size);
    t.spare[t.spareCount++] = chunk;
}

bool beginKeeping() noexcept
{
    ThreadBlocks& t = t_blocks;
    // A parse shares the blocks of the chunks it cuts: it keeps to one stream.
    if (t.keeping || t.closed || t.sharing) return false;
    t_closer.armed = true;  // the thread's end stops cutting both streams
    swapStreams();
    return true;
}

void endKeeping() noexcept
{
    if (t_blocks.keeping) swapStreams();
}

bool beginSharing() noexcept
{
    ThreadBlocks& t = t_blocks;
    if (t.sharing || t.closed) return false;
    t.sharing = true;
    t.biased = nullptr;
    return true;
}

void endSharing() noexcept
{
    ThreadBlocks& t = t_blocks;
    t.sharing = false;
    for (Chunk* chunk = t.biased; chunk != nullptr;) {
        Chunk* next = chunk->nextBiased;
        chunk->biased = false;
        dropLive(chunk, kSharingBias - chunk->sharedHolders);
        chunk = next;
    }
    t.biased = nullptr;
}

void shareBlockSlowly(void* block) noexcept { shareBlocks(block, 1); }

void shareBlocks(void* block, std::int64_t count) noexcept
{
    Chunk* chunk = chunkOf(block);
    if (chunk == t_blocks.current) {
        t_blockCursor.cut += count;
    } else if (chunk->biased) {
        chunk->sharedHolders += count;
    } else {
        // Not a block cut while sharing; still counted, though nothing keeps its chunk meanwhile.
        chunk->live.fetch_add(count, std::memory_order_relaxed);
    }
}

void* takeBlock(std::size_t size) noexcept
{
    size = size == 0 ? kGrain : (size + kGrain - 1) & ~(kGrain - 1);
    ThreadBlocks& t = t_blocks;
    if (size > kLargestCut || t.closed) return takeSingle(size);
    BlockCursor& cursor = t_blockCursor;
    if (static_cast<std::size_t>(cursor.limit - cursor.next) < size && !startCutting(size)) return nullptr;
    void* block = cursor.next;
    cursor.next += size;
    ++cursor.cut;
    return block;
}

void giveBlock(void* block) noexcept
{
    if (block != nullptr) giveBlocks(block, 1);
}

void giveBlocks(void* block, std::int64_t count) noexcept
{
    Chunk* chunk = chunkOf(block);
    ThreadBlocks& t = t_blocks;
    BlockCursor& cursor = t_blockCursor;
    ++cursor.uncounted;
    for (FreedBlocks& freed : cursor.freed) {
        if (freed.chunk == reinterpret_cast<char*>(chunk)) {
            freed.count += count;
            return;
        }
    }
    if (chunk->single || t.closed) {
        dropLive(chunk, count);
        return;
    }
    FreedBlocks& taken = cursor.freed[cursor.nextFreed];
    cursor.nextFreed = (cursor.nextFreed + 1) % kFreedChunks;
    flushFreed(taken);
    // Also a thread that only frees blocks of other threads' chunks counts them at its end.
    t_closer.armed = true;
    taken.chunk = reinterpret_cast<char*>(chunk);
    taken.count = count;
}

#endif

}  // namespace Json::detail
