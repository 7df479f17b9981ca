#include "kernel/StringTable.h"

#include <utility>

namespace Veko::Kernel {

namespace {
constexpr std::size_t StringTableNone = static_cast<std::size_t>(-1);
// A freed slot keeps a room this small (in characters) for the next text: the table's texts
// are mostly short and come and go, and a kept room spares each one an allocation. Larger
// rooms are given back.
constexpr std::size_t StringTableKeptRoom = 31;

void StringTableEmpty(std::wstring& text)
{
    if (text.capacity() <= StringTableKeptRoom) text.clear();
    else std::wstring().swap(text);
}
}  // namespace

std::size_t StringTable::SlotOf(std::int32_t id) const
{
    if (m_slots.empty() || id == 0) return StringTableNone;
    for (std::size_t slot = Home(id);; slot = (slot + 1) & m_mask) {
        if (m_slots[slot].id == id) return slot;
        if (m_slots[slot].id == 0) return StringTableNone;
    }
}

void StringTable::Grow()
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.empty() ? 64 : m_slots.size() * 2));
    m_mask = m_slots.size() - 1;
    m_shift = 32;
    for (std::size_t size = m_slots.size(); size > 1; size /= 2) --m_shift;
    for (Slot& from : old) {
        if (from.id == 0) continue;
        std::size_t slot = Home(from.id);
        while (m_slots[slot].id != 0) slot = (slot + 1) & m_mask;
        m_slots[slot].id = from.id;
        m_slots[slot].text = std::move(from.text);
    }
}

void StringTable::Add(std::int32_t id, std::wstring&& text)
{
    // At most half full, so that searches stay short.
    if (2 * (m_count + 1) > m_slots.size()) Grow();
    std::size_t slot = Home(id);
    while (m_slots[slot].id != 0) slot = (slot + 1) & m_mask;
    m_slots[slot].id = id;
    // Into the slot's kept room when it fits; the caller keeps its own.
    if (text.size() <= m_slots[slot].text.capacity()) m_slots[slot].text.assign(text);
    else m_slots[slot].text = std::move(text);
    ++m_count;
}

const std::wstring* StringTable::Find(std::int32_t id) const
{
    const std::size_t slot = SlotOf(id);
    return slot == StringTableNone ? nullptr : &m_slots[slot].text;
}

bool StringTable::Take(std::int32_t id, std::wstring& text)
{
    const std::size_t slot = SlotOf(id);
    if (slot == StringTableNone) return false;
    text = std::move(m_slots[slot].text);
    Vacate(slot);
    return true;
}

void StringTable::Remove(std::int32_t id)
{
    if (const std::size_t slot = SlotOf(id); slot != StringTableNone) Vacate(slot);
}

// Frees the slot and moves back any later text of the same run that may now stand nearer its
// home, so that a search still stops at the first free slot.
void StringTable::Vacate(std::size_t slot)
{
    m_slots[slot].id = 0;
    StringTableEmpty(m_slots[slot].text);
    --m_count;
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & m_mask; m_slots[next].id != 0; next = (next + 1) & m_mask) {
        const std::size_t home = Home(m_slots[next].id);
        // Movable when its home is not inside (hole, next], cyclically.
        const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeAfterHole) continue;
        m_slots[hole].id = m_slots[next].id;
        m_slots[hole].text.swap(m_slots[next].text);
        m_slots[next].id = 0;
        StringTableEmpty(m_slots[next].text);
        hole = next;
    }
}

}  // namespace Veko::Kernel
