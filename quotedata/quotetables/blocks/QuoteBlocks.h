// The memory blocks of an instrument handed out under its locks, and copied out of them:
// kind 0 the 960-byte real-time quote block, 1 the 240-byte main-fund block, 2 the 48-byte
// extension block.
//
// Threads: any thread. A successful lock leaves the table lock, the market's items lock and the
// item's lock held by the calling thread until the matching unlock on the same thread. Each
// thread keeps a fixed-size record of the blocks it holds, so an unlock releases exactly what
// its lock took; an unlock without a held block does nothing and is logged. Copies are taken
// under the same three locks and allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tables/MarketTable.h"

namespace Veko {

// The members of the quote block that readers pick by offset.
static_assert(sizeof(DynItemData) == 960);
static_assert(offsetof(DynItemData, LastClose) == 0);
static_assert(offsetof(DynItemData, LastClear) == 4);
static_assert(offsetof(DynItemData, TodayClear) == 20);
static_assert(offsetof(DynItemData, Open) == 32);
static_assert(offsetof(DynItemData, High) == 36);
static_assert(offsetof(DynItemData, Low) == 40);
static_assert(offsetof(DynItemData, Now) == 44);
static_assert(offsetof(DynItemData, Volume) == 56);
static_assert(offsetof(DynItemData, Amount) == 64);
static_assert(offsetof(DynItemData, Turnover) == 72);
static_assert(offsetof(DynItemData, TradeDirect) == 108);
static_assert(offsetof(DynItemData, VolSell) == 120);
static_assert(offsetof(DynItemData, UpdateTime) == 128);

}  // namespace Veko

namespace Veko::QuoteTables {

class QuoteBlocks {
public:
    static constexpr std::uint32_t QuoteSize = sizeof(DynItemData);
    // Blocks one thread may hold at once.
    static constexpr int MaxHeldBlocks = 32;

    explicit QuoteBlocks(MarketTable& table = MarketTable::Instance()) : m_table(table) {}

    // Null, with no lock held, when the key does not resolve.
    DynItemData* LockQuote(const STKPTR& key);
    void UnlockQuote(const STKPTR& key);
    // 960 when len is at least 960: len bytes of dst cleared, the block copied; else 0 and dst
    // as it was.
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len);

    // Kinds 0 to 2; any other kind gives null and takes no lock.
    void* LockItemBlock(std::int32_t kind, const STKPTR& key);
    void UnlockItemBlock(std::int32_t kind, const STKPTR& key);
    // The block's size (also when len cut the copy short), or 0.
    std::int32_t CopyItemDataByKind(std::int32_t kind, const STKPTR& key, void* dst, std::uint32_t len);

private:
    ItemRecord* LockItem(const STKPTR& key);
    std::int32_t CopyBlock(const STKPTR& key, std::int32_t kind, void* dst, std::uint32_t len);

    MarketTable& m_table;
};

// Holds one block of a key for a scope.
class QuoteBlockGuard {
public:
    QuoteBlockGuard(QuoteBlocks& blocks, std::int32_t kind, const STKPTR& key)
        : m_blocks(blocks), m_kind(kind), m_key(key), m_block(blocks.LockItemBlock(kind, m_key))
    {
    }
    ~QuoteBlockGuard()
    {
        if (m_block) m_blocks.UnlockItemBlock(m_kind, m_key);
    }
    QuoteBlockGuard(const QuoteBlockGuard&) = delete;
    QuoteBlockGuard& operator=(const QuoteBlockGuard&) = delete;

    // Null when the key did not resolve.
    void* get() const { return m_block; }
    explicit operator bool() const { return m_block != nullptr; }

private:
    QuoteBlocks& m_blocks;
    std::int32_t m_kind;
    STKPTR m_key;
    void* m_block;
};

}  // namespace Veko::QuoteTables
