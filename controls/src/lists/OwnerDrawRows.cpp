/*
 * Stores rows of cells and finds them by row and column. Each row is a separate heap vector, so
 * adding or removing other rows leaves a cell's address unchanged.
 */
#include "lists/OwnerDrawRows.h"

#include <cwchar>
#include <new>

namespace {

constexpr int TextLimit = 255;

}  // namespace

void CopyOwnerDrawText(wchar_t (&to)[256], const wchar_t* from)
{
    if (!from) from = L"";
    std::wcsncpy(to, from, TextLimit);
    // wcsncpy writes no terminator when the source fills the limit, so the last element is always
    // set here.
    to[TextLimit] = L'\0';
}

int OwnerDrawRows::Append(const wchar_t* firstText, size_t columns)
{
    if (columns == 0) return -1;
    try {
        auto row = std::make_unique<std::vector<OwnerDrawCell>>(columns);
        CopyOwnerDrawText((*row)[0].text, firstText);
        m_rows.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return Count() - 1;
}

OwnerDrawCell* OwnerDrawRows::Cell(UINT row, UINT column)
{
    if (row >= m_rows.size() || column >= m_rows[row]->size()) return nullptr;
    return &(*m_rows[row])[column];
}

const OwnerDrawCell* OwnerDrawRows::Cell(UINT row, UINT column) const
{
    return const_cast<OwnerDrawRows*>(this)->Cell(row, column);
}

OwnerDrawCell* OwnerDrawRows::GrownCell(UINT row, UINT column, size_t columns)
{
    if (row >= m_rows.size()) return nullptr;
    std::vector<OwnerDrawCell>& cells = *m_rows[row];
    // A row made with 2 cells and asked for column 3 of 5 grows to 5 at once. Growing can move the
    // row's cells, so earlier pointers into this row must not be used afterwards.
    if (cells.size() < column + 1 && cells.size() < columns) cells.resize(columns);
    return column < columns ? Cell(row, column) : nullptr;
}

void OwnerDrawRows::Remove(UINT row)
{
    if (row < m_rows.size()) m_rows.erase(m_rows.begin() + row);
}
