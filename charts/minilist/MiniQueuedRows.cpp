#include "charts/minilist/MiniQueuedRows.h"

#include <utility>

namespace {

// Pushed codes mostly match the marked ones letter for letter: that is checked first.
bool MiniQueuedSameCode(const std::wstring& a, const std::wstring& b)
{
    return a == b || Veko::CompareStockCode(a, b) == 0;
}

}  // namespace

std::size_t MiniQueuedRows::Find(const Veko::STKPTR& stock, std::size_t hash) const
{
    for (std::size_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
        const Slot& at = m_slots[slot];
        if (!at.used) return slot;
        if (at.hash == hash && at.market == stock.MarketID && MiniQueuedSameCode(at.code, stock.VKCode)) return slot;
    }
}

void MiniQueuedRows::Grow()
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.empty() ? 64 : m_slots.size() * 2));
    m_mask = m_slots.size() - 1;
    for (Slot& from : old) {
        if (!from.used) continue;
        std::size_t slot = from.hash & m_mask;
        while (m_slots[slot].used) slot = (slot + 1) & m_mask;
        m_slots[slot] = std::move(from);
    }
}

bool MiniQueuedRows::Insert(const Veko::STKPTR& stock)
{
    // At most half full, so that runs stay short.
    if (2 * (m_count + 1) > m_slots.size()) Grow();
    const std::size_t hash = Veko::StockKeyHash {}(stock);
    Slot& slot = m_slots[Find(stock, hash)];
    if (slot.used) return false;
    slot.used = true;
    slot.market = stock.MarketID;
    slot.hash = hash;
    slot.code.assign(stock.VKCode);
    ++m_count;
    return true;
}

// The freed slot takes back any later instrument of its run that may stand nearer its home, so
// that a search still ends at the first free slot; the codes swap places and keep their room.
void MiniQueuedRows::Erase(const Veko::STKPTR& stock)
{
    if (m_count == 0) return;
    std::size_t hole = Find(stock, Veko::StockKeyHash {}(stock));
    if (!m_slots[hole].used) return;
    m_slots[hole].used = false;
    --m_count;
    for (std::size_t next = (hole + 1) & m_mask; m_slots[next].used; next = (next + 1) & m_mask) {
        const std::size_t home = m_slots[next].hash & m_mask;
        const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeAfterHole) continue;
        std::swap(m_slots[hole], m_slots[next]);
        hole = next;
    }
}

void MiniQueuedRows::Clear()
{
    for (Slot& slot : m_slots) slot.used = false;
    m_count = 0;
}
