/*
 * Hands out raw pointers into an instrument's record while three nested locks stay held, or copies
 * a block out without leaving anything locked. The pointer calls all go through LockItem, which
 * notes on a per-thread list what it took; UnlockQuote finds the entry there by table, market and
 * code, and never looks the instrument up again. The copy calls end in CopyBlock and bypass that
 * list.
 */
#include "quotetables/blocks/QuoteBlocks.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "quotetables/MarketScope.h"
#include "tables/XmlFiles.h"

namespace Veko::QuoteTables {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

struct HeldBlock {
    const MarketTable* table;
    std::int32_t marketId;
    ItemRecord* item;
    Utility::RecMutex* itemsLock;
};

// What this thread's successful locks took, newest last. Fixed size: locking allocates nothing.
thread_local HeldBlock t_held[QuoteBlocks::MaxHeldBlocks];
thread_local int t_heldCount = 0;

// The block to write, made when absent.
void* BlockOf(ItemRecord& item, std::int32_t kind)
{
    switch (kind) {
    case 0: return &item.Quote();
    case 1: return item.MainFund().data();
    case 2: return item.Extension().data();
    default: return nullptr;
    }
}

std::uint32_t BlockSize(std::int32_t kind)
{
    switch (kind) {
    case 0: return QuoteBlocks::QuoteSize;
    case 1: return ItemRecord::MainFundSize;
    case 2: return ItemRecord::ExtensionSize;
    default: return 0;
    }
}

}  // namespace

ItemRecord* QuoteBlocks::LockItem(const STKPTR& key)
{
    // Tested before the first lock is taken, so a refusal leaves nothing to release. A thread that
    // already holds 32 blocks gets null for the next one.
    if (t_heldCount == MaxHeldBlocks) {
        XmlFiles::Log(L"quote block lock refused: this thread holds too many blocks");
        return nullptr;
    }
    m_table.TableLock.lock();
    if (MarketRecord* market = FindKeyMarket(m_table, key)) {
        market->ItemsLock.lock();
        if (ItemRecord* item = market->GetItem(ResolveSerial(*market, key))) {
            item->Lock.lock();
            t_held[t_heldCount++] = HeldBlock { &m_table, key.MarketID, item, &market->ItemsLock };
            return item;
        }
        market->ItemsLock.unlock();
    }
    m_table.TableLock.unlock();
    return nullptr;
}

DynItemData* QuoteBlocks::LockQuote(const STKPTR& key)
{
    ItemRecord* item = LockItem(key);
    return item ? &item->Quote() : nullptr;
}

void QuoteBlocks::UnlockQuote(const STKPTR& key)
{
    // Searched newest first, so when a thread has locked one instrument twice, the inner hold ends
    // before the outer. Reading the code of a held item needs no further lock, as this thread
    // still owns the item's lock.
    for (int i = t_heldCount - 1; i >= 0; --i) {
        // A copy, not a reference: the shift below overwrites slot i before the locks it names are
        // released.
        const HeldBlock held = t_held[i];
        if (held.table != &m_table || held.marketId != key.MarketID ||
            CompareStockCode(held.item->Data.VKCode, key.VKCode) != 0) {
            continue;
        }
        // Closes the gap, so holds may end in any order: with A, B and C held, releasing A leaves
        // B and C.
        for (int j = i + 1; j < t_heldCount; ++j) t_held[j - 1] = t_held[j];
        --t_heldCount;
        held.item->Lock.unlock();
        held.itemsLock->unlock();
        m_table.TableLock.unlock();
        return;
    }
    XmlFiles::Log(L"quote block unlock without a lock: " + key.ToText());
}

std::int32_t QuoteBlocks::CopyQuote(const STKPTR& key, void* dst, std::uint32_t len)
{
    if (len < QuoteSize) return 0;
    return CopyBlock(key, 0, dst, len);
}

void* QuoteBlocks::LockItemBlock(std::int32_t kind, const STKPTR& key)
{
    if (kind < 0 || kind > 2) return nullptr;
    ItemRecord* item = LockItem(key);
    return item ? BlockOf(*item, kind) : nullptr;
}

void QuoteBlocks::UnlockItemBlock(std::int32_t kind, const STKPTR& key)
{
    // The kind is not recorded, since the three kinds share the same locks. Filtering it as the
    // lock does keeps an unlock with a bad kind from ending another hold on the same key.
    if (kind >= 0 && kind <= 2) UnlockQuote(key);
}

std::int32_t QuoteBlocks::CopyItemDataByKind(std::int32_t kind, const STKPTR& key, void* dst, std::uint32_t len)
{
    if (kind == 0) return CopyQuote(key, dst, len);
    if (kind != 1 && kind != 2) return 0;
    return CopyBlock(key, kind, dst, len);
}

std::int32_t QuoteBlocks::CopyBlock(const STKPTR& key, std::int32_t kind, void* dst, std::uint32_t len)
{
    if (!dst) return 0;
    MarketScope market(m_table, key);
    if (!market) return 0;
    ItemRecord* item = market->GetItem(ResolveSerial(*market, key));
    if (!item) return 0;
    const std::uint32_t size = BlockSize(kind);
    // For the 240-byte kind, a len of 300 copies 240 bytes and clears 60, while a len of 100
    // copies 100; both return 240.
    const std::uint32_t copied = std::min(len, size);
    Guard guard(item->Lock);
    // A copy makes no blocks: an instrument without them reads as zero.
    if (item->HasBlocks()) {
        std::memcpy(dst, BlockOf(*item, kind), copied);
        if (len > copied) std::memset(static_cast<std::uint8_t*>(dst) + copied, 0, len - copied);
    } else {
        std::memset(dst, 0, len);
    }
    return static_cast<std::int32_t>(size);
}

}  // namespace Veko::QuoteTables
