/*
 * Finds the first block that holds an instrument through a reverse map from instrument key to
 * block positions. A search first brings the map up to date: in full when the registry was marked
 * as changed, otherwise only for blocks whose stock version differs from the one recorded.
 * Positions index m_blocks, which is filled in registry order, so the smallest position in a
 * holder list is the earliest block. Forget must run before Read for the same position, because
 * Read clears the key list that Forget works from.
 */
#include "blocks/BlockStockIndex.h"

#include <algorithm>

namespace Veko {
namespace {

// Instrument keys are equal when the markets match and the codes match with A-Z folded.
std::wstring IndexKey(const STKPTR& stock)
{
    std::wstring key = std::to_wstring(stock.MarketID);
    // The bar keeps market and code apart: market 1 with code 23 gives 1|23, market 12 with code 3
    // gives 12|3.
    key += L'|';
    for (const wchar_t c : stock.VKCode) key += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    return key;
}

}  // namespace

std::vector<std::wstring> OrderedIds(const BlockRegistry& registry)
{
    std::vector<std::pair<std::uint64_t, const std::wstring*>> order;
    order.reserve(registry.size());
    // The pointers refer to the map's own keys, so the ids are copied only once, after sorting.
    for (const auto& [id, slot] : registry) order.emplace_back(slot.Order, &id);
    std::sort(order.begin(), order.end());
    std::vector<std::wstring> ids;
    ids.reserve(order.size());
    for (const auto& [position, id] : order) ids.push_back(*id);
    return ids;
}

void BlockStockIndex::Rebuild(const BlockRegistry& registry)
{
    m_blocks.clear();
    m_holders.clear();
    for (const std::wstring& id : OrderedIds(registry)) {
        Indexed entry;
        entry.block = registry.at(id).block;
        entry.system = id.find(L"SYSBLK_") != std::wstring::npos;
        m_blocks.push_back(std::move(entry));
        Read(static_cast<std::uint32_t>(m_blocks.size() - 1));
    }
    m_stale = false;
}

void BlockStockIndex::Read(std::uint32_t position)
{
    Indexed& entry = m_blocks[position];
    // The version first: a change made while the list is copied shows on the next search.
    entry.version = entry.block->GetStockVersion();
    entry.keys.clear();
    for (const STKPTR& stock : entry.block->GetStocks()) {
        std::wstring key = IndexKey(stock);
        std::vector<std::uint32_t>& holders = m_holders[key];
        // Holder lists stay sorted and free of repeats: position 2 goes into {0, 4} as {0, 2, 4}.
        // An instrument listed twice in one block is found here the second time and skipped.
        const auto at = std::lower_bound(holders.begin(), holders.end(), position);
        if (at != holders.end() && *at == position) continue;
        holders.insert(at, position);
        entry.keys.push_back(std::move(key));
    }
}

void BlockStockIndex::Forget(std::uint32_t position)
{
    for (const std::wstring& key : m_blocks[position].keys) {
        const auto found = m_holders.find(key);
        if (found == m_holders.end()) continue;
        std::erase(found->second, position);
        if (found->second.empty()) m_holders.erase(found);
    }
}

Utility::Handle<Block> BlockStockIndex::FindFirst(const BlockRegistry& registry, const STKPTR& stock, bool systemOnly)
{
    if (m_stale) {
        Rebuild(registry);
    } else {
        for (std::uint32_t position = 0; position < m_blocks.size(); ++position) {
            if (m_blocks[position].block->GetStockVersion() == m_blocks[position].version) continue;
            // The block keeps its position, so its place in the registry order survives the new
            // read.
            Forget(position);
            Read(position);
        }
    }
    const auto found = m_holders.find(IndexKey(stock));
    if (found == m_holders.end()) return {};
    for (const std::uint32_t position : found->second) {
        if (!systemOnly || m_blocks[position].system) return m_blocks[position].block;
    }
    return {};
}

}  // namespace Veko
