/*
 * Keeps blocks in a registry by id, together with an index for finding the block that holds a
 * stock. Every change of the registry's entries invalidates that index, which is why entries are
 * added and removed through Store and Erase or cleared with an explicit invalidation. Looking up a
 * stock may itself add a block, built from the stock's group in the market table. Listing custom
 * blocks may also write, since blocks without a number receive one. The public operations nest
 * freely because the store's lock is recursive.
 */
#include "blocks/BlockMgr.h"

#include <algorithm>
#include <mutex>

#include "sdk/util/TextFormat.h"
#include "tables/MarketTable.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

constexpr const wchar_t* TitleFilterKey = L"栏目抬头";
constexpr const wchar_t* InnerCategory = L"内部板块";

// A missing key reads as empty, which FindBlocks takes as no condition on that property.
std::wstring FilterValue(const BlockFilter& filter, const wchar_t* key)
{
    const auto found = filter.find(key);
    return found == filter.end() ? std::wstring() : found->second;
}

}  // namespace

BlockMgr::BlockMgr(MarketTable& table) : m_table(table) {}

BlockMgr& BlockMgr::Instance()
{
    static BlockMgr store(MarketTable::Instance());
    return store;
}

void BlockMgr::DestroyInstance() { Instance().Reset(); }

void BlockMgr::Reset()
{
    // Unlike Clear, this also lets go of the default block, the inner blocks and the view dates.
    // The order counter runs on, so blocks entered later still get higher numbers.
    Guard guard(m_lock);
    m_defaultCustomBlock = Utility::Handle<Block>();
    m_blocks.clear();
    m_stockIndex.Invalidate();
    m_innerBlocks.clear();
    m_unresolved.clear();
    m_viewDates.clear();
}

Utility::Handle<Block> BlockMgr::FindStored(const std::wstring& id) const
{
    const auto found = m_blocks.find(id);
    return found == m_blocks.end() ? Utility::Handle<Block>() : found->second.block;
}

void BlockMgr::Store(const std::wstring& id, const Utility::Handle<Block>& block)
{
    // Storing always takes a new order number: if A has 0 and B has 1, storing A again gives it 2
    // and places it after B.
    m_blocks[id] = BlockSlot { block, m_nextOrder++ };
    m_stockIndex.Invalidate();
}

void BlockMgr::Erase(const std::wstring& id)
{
    if (m_blocks.erase(id)) m_stockIndex.Invalidate();
    // The set-aside instruments go with the block; otherwise a later block under the same id would
    // inherit them.
    m_unresolved.erase(id);
}

Utility::Handle<Block> BlockMgr::GetOrCreateBlock(const std::wstring& id)
{
    Guard guard(m_lock);
    // Lookup and insertion happen under one hold of the lock, so two threads asking for the same
    // new id receive the same block.
    if (auto stored = FindStored(id)) return stored;
    Utility::Handle<Block> block(new Block());
    block->SetIdentity(id);
    Store(id, block);
    return block;
}

Utility::Handle<Block> BlockMgr::FindBlock(const std::wstring& id) const
{
    Guard guard(m_lock);
    return FindStored(id);
}

Utility::Handle<Block> BlockMgr::GetBlockCopy(const std::wstring& id) const
{
    Guard guard(m_lock);
    const auto stored = FindStored(id);
    // The handle is never empty, so a caller cannot tell an unknown id from an empty block here;
    // FindBlock can.
    return Utility::Handle<Block>(stored ? new Block(*stored) : new Block());
}

void BlockMgr::RemoveBlock(const std::wstring& id)
{
    Guard guard(m_lock);
    Erase(id);
}

void BlockMgr::Clear()
{
    Guard guard(m_lock);
    m_blocks.clear();
    m_unresolved.clear();
    m_stockIndex.Invalidate();
}

std::vector<std::wstring> BlockMgr::FindBlocks(const BlockFilter& filter)
{
    Guard guard(m_lock);
    const std::wstring category = FilterValue(filter, CategoryKey);
    const std::wstring title = FilterValue(filter, TitleFilterKey);
    const bool all = category.empty() && title.empty();
    // The custom-block list is numbered, saved and cleared as the user's own blocks: an untitled
    // block of another kind must not be renumbered, written into the user's file or dropped with them.
    const bool customOnly = category == CustomCategory && title.empty();
    std::vector<std::wstring> ids;
    for (std::wstring& id : OrderedIds(m_blocks)) {
        const Block& block = *m_blocks.at(id).block;
        const bool byTitle = !customOnly && block.GetTitle() == title;
        // Moving the id out is harmless to `block`, which refers to the registry's entry and not
        // to this temporary list.
        if (all || block.GetProperty(CategoryKey) == category || byTitle) ids.push_back(std::move(id));
    }
    if (category == CustomCategory) NumberCustomBlocks(ids);
    return ids;
}

// Numbers "5", none and "2" become 5, 6 and 2, and the ids come back in the order 2, 5, 6. The
// highest number is found in a first pass, so a new number cannot repeat one given later in the
// list. Without any numbers, counting starts at 1.
void BlockMgr::NumberCustomBlocks(std::vector<std::wstring>& ids)
{
    struct Numbered {
        std::wstring id;
        Utility::Handle<Block> block;
        std::wstring number;
    };
    std::vector<Numbered> listed;
    int highest = 0;
    for (const std::wstring& id : ids) {
        auto block = FindStored(id);
        if (!block) continue;
        std::wstring number = block->GetProperty(L"BlockNo");
        if (!number.empty()) highest = std::max(highest, WStringToInt(number));
        listed.push_back({ id, std::move(block), std::move(number) });
    }
    std::vector<std::pair<int, std::wstring>> order;
    for (Numbered& entry : listed) {
        if (entry.number.empty()) {
            entry.number = IntToWString(++highest);
            // Set on the stored block itself, so the number holds for later listings.
            entry.block->SetProperty(L"BlockNo", entry.number);
        }
        order.emplace_back(WStringToInt(entry.number), entry.id);
    }
    // Blocks sharing a number keep the order in which they came in.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ids.clear();
    for (auto& [number, id] : order) ids.push_back(std::move(id));
}

std::vector<std::wstring> BlockMgr::GetCustomBlockIds()
{
    Guard guard(m_lock);
    std::vector<std::wstring> ids = FindBlocks({ { CategoryKey, CustomCategory } });
    NumberCustomBlocks(ids);
    return ids;
}

Utility::Handle<Block> BlockMgr::FindBlockOfStock(const STKPTR& stock, bool systemOnly)
{
    Guard guard(m_lock);
    if (systemOnly) return FindSystemBlockOfStock(stock);
    if (auto stored = m_stockIndex.FindFirst(m_blocks, stock, false)) return stored;
    // Inner blocks are also in the registry, but Clear and RemoveBlock take them out of there
    // only; this search finds them again instead of building a second one.
    for (const auto& block : m_innerBlocks) {
        if (block->Contains(stock)) return block;
    }
    return MakeInnerBlock(stock);
}

Utility::Handle<Block> BlockMgr::FindSystemBlockOfStock(const STKPTR& stock) const
{
    Guard guard(m_lock);
    return m_stockIndex.FindFirst(m_blocks, stock, true);
}

// Market 5 and group 3 give the id "5-3", and the members are all items of that market with group
// 3. An unknown market or code gives an empty handle and stores nothing.
Utility::Handle<Block> BlockMgr::MakeInnerBlock(const STKPTR& stock)
{
    std::wstring marketName;
    int groupId = -1;
    std::vector<STKPTR> members;
    {
        // The table and items locks are held just while names and members are copied out; the
        // block is then built from the copies.
        Guard table(m_table.TableLock);
        const MarketRecord* market = m_table.FindMarket(stock.MarketID);
        if (!market) return {};
        Guard items(market->ItemsLock);
        const ItemRecord* item = market->GetItem(market->FindItemIndex(stock.VKCode));
        if (!item) return {};
        groupId = item->Data.GroupID;
        marketName = market->Base.Name;
        for (int i = 0; i < market->GetItemCount(); ++i) {
            const BaseItemData& data = market->GetItem(i)->Data;
            if (data.GroupID == groupId) members.emplace_back(data.MarketID, data.VKCode, -1, -1);
        }
    }
    const std::wstring id = FormatText(L"%d-%d", stock.MarketID, groupId);
    Utility::Handle<Block> block(new Block());
    block->SetIdentity(id);
    block->SetName(marketName);
    block->SetTitle(marketName.find(L"指数") != std::wstring::npos ? L"4" : L"1");
    block->SetProperty(CategoryKey, InnerCategory);
    block->SetStocks(members);
    m_innerBlocks.push_back(block);
    // An instrument that joined the group after its block was made is not in that block, so the
    // lookup comes here again and the fresh block replaces the old one under the same id.
    Store(id, block);
    return block;
}

Utility::Handle<Block> BlockMgr::GetDefaultCustomBlock()
{
    Guard guard(m_lock);
    // While the block is not stored, each call looks again; once found, the cached handle is
    // returned even after the block leaves the registry.
    if (!m_defaultCustomBlock) RefreshDefaultCustomBlock();
    return m_defaultCustomBlock;
}

bool BlockMgr::RefreshDefaultCustomBlock()
{
    Guard guard(m_lock);
    auto block = FindStored(DefaultCustomBlockId);
    // A failed lookup leaves the earlier cached block in place.
    if (!block) return false;
    m_defaultCustomBlock = std::move(block);
    return true;
}

void BlockMgr::ClearCustomBlocks()
{
    Guard guard(m_lock);
    // The loop runs over a separate list of ids, so removing blocks from the registry does not
    // disturb it.
    for (const std::wstring& id : FindBlocks({ { CategoryKey, CustomCategory } })) {
        if (const auto block = FindStored(id)) RemoveBlock(block->GetIdentity());
    }
}

}  // namespace Veko
