#include "entity/TListBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Veko::Account {

void TListBuffer::SetUp(std::size_t n, std::size_t recordSize, std::size_t growth)
{
    if (n * recordSize > 0) m_block.assign(n * recordSize, 0);
    if (recordSize > 0) {
        std::fill(m_block.begin(), m_block.end(), 0);
        m_recordSize = recordSize;
        m_count = 0;
        m_slots.clear();
    }
    sorted = false;
    if (growth > 0) m_growth = growth;
}

std::size_t TListBuffer::Grow(std::size_t bytes)
{
    if (bytes <= m_block.size()) return m_block.size();
    try {
        m_block.resize(bytes, 0);
    } catch (const std::bad_alloc&) {
        // The block stays as it was.
    }
    return m_block.size();
}

bool TListBuffer::MakeRoom()
{
    if (m_recordSize == 0 || m_count >= UINT32_MAX) return false;
    if (m_count + 1 >= Capacity()) Grow(std::max<std::size_t>(m_count + m_growth, 1) * m_recordSize + 10);
    if (m_count >= Capacity()) return false;
    try {
        m_slots.reserve(m_count + 1);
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
    // The records are written in their new order, as an in-place sort leaves them; without room
    // for a second block the slots alone keep the order.
    try {
        std::vector<unsigned char> block(m_block.size(), 0);
        for (std::size_t i = 0; i < m_count; ++i) {
            std::memcpy(block.data() + i * m_recordSize, Slot(m_slots[i]), m_recordSize);
            m_slots[i] = std::uint32_t(i);
        }
        m_block.swap(block);
    } catch (const std::bad_alloc&) {
    }
    return true;
}

void TListBuffer::Clear()
{
    std::fill(m_block.begin(), m_block.end(), 0);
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
