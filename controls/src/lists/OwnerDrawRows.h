// OwnerDrawRows: the stored rows of the first-generation owner-drawn lists (the report list and
// the order list view), each a heap vector of cells, one per column when it was made; a row
// made before later columns were added grows when one of those cells is set. Texts keep at most
// 255 characters. Internal to the library; UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "controls/VkOwnerDrawList.h"

// Copies at most 255 characters and the terminator; null copies as empty.
void CopyOwnerDrawText(wchar_t (&to)[256], const wchar_t* from);

class OwnerDrawRows {
public:
    // A row of `columns` new cells, the first holding `firstText`: its index, or -1 without
    // columns or memory.
    int Append(const wchar_t* firstText, size_t columns);
    OwnerDrawCell* Cell(UINT row, UINT column);
    const OwnerDrawCell* Cell(UINT row, UINT column) const;
    // The cell, after growing a short row to `columns` cells; null past the columns.
    OwnerDrawCell* GrownCell(UINT row, UINT column, size_t columns);
    void Remove(UINT row);
    void Clear() { m_rows.clear(); }
    int Count() const { return static_cast<int>(m_rows.size()); }

private:
    std::vector<std::unique_ptr<std::vector<OwnerDrawCell>>> m_rows;
};
