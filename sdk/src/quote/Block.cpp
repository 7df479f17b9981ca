/*
 * Holds string properties, a text list, an ordered list of instruments and a list of child ids,
 * all reached through locks. The state is split in two: m_propertyLock guards the properties and
 * texts, m_stockLock the instruments, their index and version, and the child ids. Getters return
 * copies, so callers can iterate without holding a lock. m_stocks keeps the order while m_index
 * answers membership, so a change to one must be made to the other under the same lock.
 */
#include "sdk/quote/Block.h"

#include <algorithm>

#include "sdk/core/Lock.h"

namespace Veko {

using Guard = Utility::LockT<Utility::RecMutex>;

// The part copy of Shared starts the new block unreferenced.
Block::Block(const Block& other) : Utility::Shared(other)
{
    {
        Guard lock(other.m_propertyLock);
        m_properties = other.m_properties;
        m_textList = other.m_textList;
    }
    // The first lock is released before this one is taken, so the two are never nested here.
    Guard lock(other.m_stockLock);
    m_stocks = other.m_stocks;
    m_index = other.m_index;
}

std::wstring Block::GetProperty(const std::wstring& key) const
{
    Guard lock(m_propertyLock);
    const auto it = m_properties.find(key);
    return it == m_properties.end() ? std::wstring() : it->second;
}

void Block::SetProperty(const std::wstring& key, const std::wstring& value)
{
    Guard lock(m_propertyLock);
    m_properties[key] = value;
}

void Block::SetProperty(const std::wstring& key, const wchar_t* value)
{
    SetProperty(key, value ? std::wstring(value) : std::wstring());
}

void Block::SetTextList(const std::vector<std::wstring>& texts)
{
    Guard lock(m_propertyLock);
    m_textList = texts;
}

std::vector<std::wstring> Block::GetTextList() const
{
    Guard lock(m_propertyLock);
    return m_textList;
}

std::vector<STKPTR> Block::GetStocks() const
{
    Guard lock(m_stockLock);
    return m_stocks;
}

bool Block::Contains(const STKPTR& key) const
{
    Guard lock(m_stockLock);
    return m_index.contains(key);
}

void Block::AddStock(const STKPTR& key)
{
    Guard lock(m_stockLock);
    // A duplicate leaves both the order and the version as they were.
    if (!m_index.insert(key).second) return;
    m_stocks.push_back(key);
    ++m_stockVersion;
}

void Block::RemoveStock(const STKPTR& key)
{
    Guard lock(m_stockLock);
    // Drops all equal entries, as SetStocks keeps any duplicates it is given.
    std::erase(m_stocks, key);
    m_index.erase(key);
    ++m_stockVersion;
}

void Block::SetStocks(const std::vector<STKPTR>& stocks)
{
    Guard lock(m_stockLock);
    m_stocks = stocks;
    m_index = std::set<STKPTR>(m_stocks.begin(), m_stocks.end());
    ++m_stockVersion;
}

std::vector<std::wstring> Block::GetChildBlockIds() const
{
    Guard lock(m_stockLock);
    return m_childBlockIds;
}

void Block::SetChildBlockIds(const std::vector<std::wstring>& identities)
{
    Guard lock(m_stockLock);
    m_childBlockIds = identities;
}

}  // namespace Veko
