#include "controls/OptListTradeBatch.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "combos/CodeOrder.h"
#include "grids/BorrowedDc.h"
#include "platform/commctrl_listview.h"

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

IMPLEMENT_DYNAMIC(COptListTradeBatch, CVekoGrid)

COptListTradeBatch::COptListTradeBatch() = default;

COptListTradeBatch::~COptListTradeBatch() = default;

void COptListTradeBatch::PopListAddCodeName(std::wstring first, std::wstring second)
{
    m_mapCodeName.emplace(std::move(second), std::move(first));
}

// wchar_t holds whole code points here: the keys are put in the order the host reads them in,
// UTF-16 code units, before they go into the list.
void COptListTradeBatch::FillPopList()
{
    m_popList.ResetContent();
    m_popList.SetCurSel(-1);
    m_popList.CalcLayout();
    std::vector<std::wstring> keys;
    keys.reserve(m_mapCodeName.size());
    for (const auto& entry : m_mapCodeName) keys.push_back(entry.first);
    zrctrls::SortUtf16(keys);
    for (const std::wstring& key : keys) m_popList.AddString(key.c_str());
}

// A tradable cell is one whose special data starts with a non-zero integer. The row is not
// compared with the fixed column count: that kept the first rows from ever being traded.
bool COptListTradeBatch::CellCanSel(int row, int col) const
{
    const tagVekoGridCell* cell = GetCell(row, col);
    return cell && (cell->special.n1 != 0 || cell->special.n2 != 0);
}

void COptListTradeBatch::OnLBD(UINT flags, CPoint point)
{
    if (m_bHeaderVisible && Inside(m_rcHeader, point)) {
        OpenHeaderList(point);
        return;
    }
    // The bottom row lies past the data area, where the hit test would still find a row.
    if (!Inside(m_rcData, point)) return;
    LVHITTESTINFO hit {};
    hit.pt = point;
    const int row = HitTest(&hit);
    if (CellCanSel(row, hit.iSubItem)) CVekoGrid::OnLBD(flags, point);
}

// The list opens from about the middle of the header cell, as wide as the column.
void COptListTradeBatch::OpenHeaderList(CPoint point)
{
    int part = 0;
    const int col = HeaderHitTest(point, part);
    if (col < 0 || col != m_nExecPriceCol) return;
    RECT anchor {};
    GetHeaderItemCellRect(col, anchor);
    ::OffsetRect(&anchor, 0, -((anchor.bottom - anchor.top) / 2));
    if (!m_popList.m_hWnd) {
        if (!m_popList.Create(WS_POPUP, anchor, this)) return;
    } else if (m_popList.IsWindowVisible()) {
        m_popList.Hide();
        m_popList.ResetContent();
    }
    m_popList.SetCellPos(-1, col, anchor);
    FillPopList();
    m_popList.Show();
}

void COptListTradeBatch::OnMM(UINT flags, CPoint point)
{
    if (m_bDragSelecting && (m_dwSelMode & 0xFF) == 2 && (m_dwSelMode & 0x300)) {
        CVekoGrid::OnMM(flags, point);
        return;
    }
    TrackHover(point);
}

bool COptListTradeBatch::TrackHover(CPoint point)
{
    LVHITTESTINFO hit {};
    hit.pt = point;
    const int row = Inside(m_rcData, point) ? HitTest(&hit) : -1;
    const int col = row >= 0 ? hit.iSubItem : -1;
    std::set<CellKey> lit;
    if (CellCanSel(row, col)) {
        lit.insert({ row, col });
        if (GetCol(m_nExecPriceCol)) lit.insert({ row, m_nExecPriceCol });
    }
    std::vector<CellKey> left;
    std::vector<CellKey> entered;
    std::set_difference(m_hoverCells.begin(), m_hoverCells.end(), lit.begin(), lit.end(), std::back_inserter(left));
    std::set_difference(lit.begin(), lit.end(), m_hoverCells.begin(), m_hoverCells.end(), std::back_inserter(entered));
    m_hoverCells = std::move(lit);
    if (left.empty() && entered.empty()) return false;

    if (const HDC mem = BeginMemDraw()) {
        {
            BorrowedDc dc(mem);
            RECT cell {};
            RECT visible {};
            for (const CellKey& key : left)
                if (GetCellRect2(key.first, key.second, cell, visible))
                    DrawCell(&dc, cell, visible, key.first, key.second, 0);
            for (const CellKey& key : entered)
                if (GetCellRect2(key.first, key.second, cell, visible))
                    DrawHoverRowCell(&dc, cell, visible, key.first, key.second, 0);
        }
        // The execution-price cell may be a fixed one: the whole data area goes.
        EndMemDraw(mem, m_rcData, true);
    }
    Notify(4, CellParam(row, col));
    return true;
}
