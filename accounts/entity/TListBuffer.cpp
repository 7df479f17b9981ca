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

std::size_t TListBuffer::Append(const void* record)
{
    if (!record) return m_count;
    if (m_count + 1 >= Capacity()) Grow(std::max<std::size_t>(m_count + m_growth, 1) * m_recordSize + 10);
    if (m_count >= Capacity()) return m_count;
    std::memcpy(m_block.data() + m_count * m_recordSize, record, m_recordSize);
    ++m_count;
    sorted = false;
    return m_count;
}

std::size_t TListBuffer::Insert(std::size_t position, const void* record)
{
    if (!record || m_recordSize == 0) return m_count;
    if (m_count + 1 >= Capacity()) Grow(std::max<std::size_t>(m_count + m_growth, 1) * m_recordSize + 10);
    if (m_count >= Capacity()) return m_count;
    position = std::min(position, m_count);
    unsigned char* at = m_block.data() + position * m_recordSize;
    std::memmove(at + m_recordSize, at, (m_count - position) * m_recordSize);
    std::memcpy(at, record, m_recordSize);
    ++m_count;
    return m_count;
}

void TListBuffer::Clear()
{
    std::fill(m_block.begin(), m_block.end(), 0);
    m_count = 0;
    sorted = false;
}

void* TListBuffer::Get(long index, void* out) const
{
    if (index < 0 || !out) return nullptr;
    std::memset(out, 0, m_recordSize);
    if (std::size_t(index) < m_count) std::memcpy(out, m_block.data() + std::size_t(index) * m_recordSize, m_recordSize);
    return out;
}

}  // namespace Veko::Account
