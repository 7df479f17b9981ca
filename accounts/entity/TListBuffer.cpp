#include "entity/TListBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace Veko::Account {

void TListBuffer::DropPages()
{
    m_pages.clear();
    m_pages.shrink_to_fit();
}

void TListBuffer::SetUp(std::size_t n, std::size_t recordSize, std::size_t growth)
{
    if (n * recordSize > 0) m_length = n * recordSize;
    if (recordSize > 0) {
        // Fresh pages read as zeroes: dropping them zeroes the block.
        DropPages();
        m_recordSize = recordSize;
        m_count = 0;
        m_slots.clear();
    }
    sorted = false;
    if (growth > 0) m_growth = growth;
}

std::size_t TListBuffer::Grow(std::size_t bytes)
{
    // The tail is zero already: it has no pages yet.
    if (bytes > m_length) m_length = bytes;
    return m_length;
}

bool TListBuffer::TakePage()
{
    if (m_pages.empty()) m_pageRecords = std::max<std::size_t>(m_growth, 1);
    if (m_count < m_pages.size() * m_pageRecords) return true;
    try {
        m_pages.reserve(m_pages.size() + 1);
        m_pages.emplace_back(new unsigned char[m_pageRecords * m_recordSize]());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool TListBuffer::MakeRoom()
{
    if (m_recordSize == 0 || m_count >= UINT32_MAX) return false;
    if (m_count + 1 >= Capacity()) {
        const std::size_t records = std::max<std::size_t>(m_count + m_growth, 1);
        if (records > (std::numeric_limits<std::size_t>::max() - 10) / m_recordSize) return false;
        Grow(records * m_recordSize + 10);
    }
    if (m_count >= Capacity() || !TakePage()) return false;
    try {
        // By whole pages, as the records grow, rather than one slot at a time.
        if (m_slots.capacity() <= m_count) m_slots.reserve(m_pages.size() * m_pageRecords);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::size_t TListBuffer::Append(const void* record)
{
    const std::size_t before = m_count;
    if (Insert(m_count, record) != before) sorted = false;
    return m_count;
}

std::size_t TListBuffer::Insert(std::size_t position, const void* record)
{
    if (!record || !MakeRoom()) return m_count;
    position = std::min(position, m_count);
    std::memcpy(Slot(std::uint32_t(m_count)), record, m_recordSize);
    m_slots.insert(m_slots.begin() + std::ptrdiff_t(position), std::uint32_t(m_count));
    ++m_count;
    return m_count;
}

bool TListBuffer::Reorder(const std::vector<std::size_t>& positions)
{
    if (positions.size() != m_count) return false;
    try {
        std::vector<bool> seen(m_count, false);
        for (const std::size_t position : positions) {
            if (position >= m_count || seen[position]) return false;
            seen[position] = true;
        }
        std::vector<std::uint32_t> slots(m_count);
        for (std::size_t i = 0; i < m_count; ++i) slots[i] = m_slots[positions[i]];
        m_slots.swap(slots);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The records are written in their new order, as an in-place sort leaves them: each cycle of
    // the permutation moves through one spare record, so no second block is needed; without room
    // even for that, the slots alone keep the order.
    std::unique_ptr<unsigned char[]> spare(new (std::nothrow) unsigned char[m_recordSize]);
    if (!spare) return true;
    for (std::uint32_t start = 0; start < m_count; ++start) {
        if (m_slots[start] == start) continue;
        std::memcpy(spare.get(), Slot(start), m_recordSize);
        for (std::uint32_t place = start;;) {
            const std::uint32_t from = m_slots[place];
            m_slots[place] = place;
            if (from == start) {
                std::memcpy(Slot(place), spare.get(), m_recordSize);
                break;
            }
            std::memcpy(Slot(place), Slot(from), m_recordSize);
            place = from;
        }
    }
    return true;
}

void TListBuffer::Clear()
{
    DropPages();
    m_count = 0;
    m_slots.clear();
    sorted = false;
}

void* TListBuffer::Get(long index, void* out) const
{
    if (index < 0 || !out) return nullptr;
    std::memset(out, 0, m_recordSize);
    if (const void* record = At(std::size_t(index))) std::memcpy(out, record, m_recordSize);
    return out;
}

}  // namespace Veko::Account
