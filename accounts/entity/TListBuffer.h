// TListBuffer: a growable array of fixed-size raw records (the accounts' raw trade and order
// records). A record is bytes of the buffer's record size; the sorted flag belongs to whoever
// sorts the records for a binary search.
//
// A record's position is its place in the array; its bytes stay where they were copied in, and a
// table of 4-byte slots maps positions to them. So an insertion at a position moves slots, not
// records (a trade book of 50,000 records of 3 KB would otherwise move up to 150 MB a trade),
// and only Reorder rewrites the block, in the order it is given.
//
// The block is its length in bytes as the owner sees it; the memory behind it is pages of one
// growth step of records each, taken only when a record first lands in them. So a book holds its
// records and at most one step more, never the doubled room of a reallocated array, and a
// growth copies no record.
//
// Threads: none of its own; its owner guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Veko::Account {

class TListBuffer {
public:
    // Record size and growth step of a new buffer.
    static constexpr std::size_t DefaultRecordSize = 10;
    static constexpr std::size_t DefaultGrowth = 10;

    // With n * recordSize above 0 the block becomes that many zeroed bytes; a recordSize above 0
    // zeroes the block, becomes the record size and resets the count; a growth above 0 becomes
    // the growth step. The sorted flag is cleared.
    void SetUp(std::size_t n, std::size_t recordSize, std::size_t growth);
    // Enlarges the block to `bytes` (the tail zeroed) when it is smaller; the length after.
    std::size_t Grow(std::size_t bytes);
    // Copies one record in, growing by the growth step when full; a null record changes nothing.
    // The count after.
    std::size_t Append(const void* record);
    // Zeroes `out` (one record) and copies record `index` into it when there is one; `out`, or
    // null for a negative index or no output.
    void* Get(long index, void* out) const;
    // Copies one record in at `position` (at most the count), the later ones moving up one
    // position, growing as Append does; a null record changes nothing. The count after. The
    // sorted flag is kept: the caller chooses a position that keeps its order.
    std::size_t Insert(std::size_t position, const void* record);
    // Record `index` in place; null past the count. Valid until the next Append, Insert,
    // Reorder, Grow or SetUp.
    void* At(std::size_t index) { return index < m_count ? Slot(m_slots[index]) : nullptr; }
    const void* At(std::size_t index) const { return index < m_count ? Slot(m_slots[index]) : nullptr; }
    // Bytes of memory the records take (for tests).
    std::size_t HeldBytes() const { return m_pages.size() * m_pageRecords * m_recordSize; }
    // The records in the order of `positions` (a permutation of 0 .. count - 1), written so into
    // the block (without room for a second block, only the slots take the order); false, and
    // nothing changed, for anything that is not such a permutation.
    bool Reorder(const std::vector<std::size_t>& positions);
    // Count 0, records zeroed, sorted flag cleared; the block and record size stay.
    void Clear();

    std::size_t Count() const { return m_count; }
    std::size_t Capacity() const { return m_recordSize ? m_length / m_recordSize : 0; }
    std::size_t RecordSize() const { return m_recordSize; }
    std::size_t Length() const { return m_length; }
    bool sorted { false };

private:
    using Pages = std::vector<std::unique_ptr<unsigned char[]>>;

    unsigned char* Slot(std::uint32_t slot) const
    {
        return m_pages[slot / m_pageRecords].get() + std::size_t(slot % m_pageRecords) * m_recordSize;
    }
    // Room for one more record, growing by the growth step; false when none can be had.
    bool MakeRoom();
    // The page of the next place, taken (zeroed) when it is not there yet; false without memory.
    bool TakePage();
    // Drops the pages; the next record starts a page of the growth step as it stands then.
    void DropPages();

    std::size_t m_length { 0 };
    Pages m_pages;
    std::size_t m_pageRecords { 1 };
    // m_slots[position] is the record's place in the block; records are copied in at the count,
    // so the places in use are always 0 .. count - 1.
    std::vector<std::uint32_t> m_slots;
    std::size_t m_recordSize { DefaultRecordSize };
    std::size_t m_count { 0 };
    std::size_t m_growth { DefaultGrowth };
};

}  // namespace Veko::Account
