// CCustomGrid's window life, the layout of its parts, its scroll bars and their parameters.
#include "controls/CustomGrid.h"

#include <algorithm>

#include "common/ControlWindow.h"
#include "grids/GridParts.h"
#include "common/CustomGridCell.h"
#include "controls/CustomScrollBar.h"

namespace {

constexpr const wchar_t* GridClass = L"MFCCustomGridCtrl";
constexpr int DockPartial = zrctrls::GridDockPartial;

}  // namespace

BEGIN_MESSAGE_MAP(CCustomGrid, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_MESSAGE(CCustomGrid::TabTypeChangedMsg, On9988)
ON_MESSAGE(CCustomGrid::TabBandHeightMsg, On9989)
ON_NOTIFY(CCustomTab::CTN_SHEETMOVED, CCustomGrid::IDC_GRID_TAB, OnTabCtrlTabSheetMove)
ON_NOTIFY(CCustomTab::CTN_SHEETSELECTED, CCustomGrid::IDC_GRID_TAB, OnTabCtrlTabSheetSelected)
ON_NOTIFY(CCustomTab::CTN_SHEETRCLICK, CCustomGrid::IDC_GRID_TAB, OnTabCtrlTabSheetRButtonClick)
ON_NOTIFY(CCustomTab::CTN_ADDSHEET, CCustomGrid::IDC_GRID_TAB, OnTabCtrlAddTabSheet)
ON_NOTIFY(CCustomTab::CTN_MOUSEHOVER, CCustomGrid::IDC_GRID_TAB, OnTabCtrlMouseHover)
END_MESSAGE_MAP()

CCustomGrid::CCustomGrid() { m_rowDC = ::CreateCompatibleDC(nullptr); }

CCustomGrid::~CCustomGrid()
{
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    ClearCells();
    if (m_viewBitmap) ::DeleteObject(m_viewBitmap);
    if (m_rowBitmap) ::DeleteObject(m_rowBitmap);
    if (m_backBrush) ::DeleteObject(m_backBrush);
    if (m_rowDC) ::DeleteDC(m_rowDC);
}

BOOL CCustomGrid::RegisterWindowClass() { return zrctrls::RegisterControlClass(GridClass); }

BOOL CCustomGrid::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    m_createdByCreate = 1;
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CCustomGrid::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                           const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    m_createdByCreate = 1;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, lpParam);
}

BOOL CCustomGrid::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x,
                           int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    m_createdByCreate = 1;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                          nIDorHMenu, lpParam);
}

BOOL CCustomGrid::Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    RegisterWindowClass();
    m_creationId = nID;
    m_createdByCreate = 1;
    return Create(GridClass, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

void CCustomGrid::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if (m_createdByCreate) return;
    if (!m_windowDC) m_windowDC = ::GetDC(m_hWnd);
    Init();
    MakeBuffers();
}

int CCustomGrid::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    m_windowDC = ::GetDC(m_hWnd);
    Init();
    return 0;
}

void CCustomGrid::OnSize(UINT, int, int)
{
    Default();
    Init();
    CalcShowRows();
    CalcShowCols();
    MakeBuffers();
    if (TabExists()) m_tab->Invalidate(FALSE);
}

void CCustomGrid::MakeBuffers()
{
    if (!m_windowDC) return;
    const int w = std::max<int>(1, m_clientRect.right - m_clientRect.left);
    const int h = std::max<int>(1, m_clientRect.bottom - m_clientRect.top);
    if (m_viewBitmap) ::DeleteObject(m_viewBitmap);
    if (m_rowBitmap) ::DeleteObject(m_rowBitmap);
    m_viewBitmap = ::CreateCompatibleBitmap(m_windowDC, w, h);
    m_rowBitmap = ::CreateCompatibleBitmap(m_windowDC, w, h);
}

BOOL CCustomGrid::OnEraseBkgnd(CDC*) { return TRUE; }

void CCustomGrid::OnDestroy()
{
    if (m_windowDC) {
        ::ReleaseDC(m_hWnd, m_windowDC);
        m_windowDC = nullptr;
    }
    Default();
    for (CCustomScrollBar** bar : { &m_vBar, &m_hBar }) {
        const int outside = bar == &m_vBar ? m_useOutsideVBar : m_useOutsideHBar;
        if (!*bar || outside) continue;
        if ((*bar)->m_hWnd) (*bar)->DestroyWindow();
        delete *bar;
        *bar = nullptr;
    }
    if (m_tab) {
        if (m_tab->m_hWnd) m_tab->DestroyWindow();
        delete m_tab;
        m_tab = nullptr;
    }
}

bool CCustomGrid::TabExists() const { return m_tab && m_tab->m_hWnd && ::IsWindow(m_tab->m_hWnd); }

bool CCustomGrid::TabShowsSubRow() const { return TabExists() && m_tab->GetCurrentSubRowHeight() > 0; }

// ---- Parts ----

void CCustomGrid::Init()
{
    if (m_hWnd) {
        zrctrls::BringToTop(m_hWnd);
        ::GetClientRect(m_hWnd, &m_clientRect);
    }
    GetPartRect();
    if (m_hWnd) {
        const SCROLLBARCALLBACK callbacks {
            [](void* owner, CCustomScrollBar* bar, int vertical, int position) {
                static_cast<CCustomGrid*>(owner)->ScrollBarBlockPosChanged(bar, vertical, position);
            },
            [](void* owner, CCustomScrollBar* bar, int vertical, int phase) {
                static_cast<CCustomGrid*>(owner)->ScrollBarClicked(bar, vertical, phase);
            },
            this,
        };
        for (int vertical : { 1, 0 }) {
            CCustomScrollBar*& bar = vertical ? m_vBar : m_hBar;
            if (bar || (vertical ? m_useOutsideVBar : m_useOutsideHBar)) continue;
            bar = new CCustomScrollBar(vertical);
            bar->Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, vertical ? m_vBarRect : m_hBarRect, this,
                        vertical ? IDC_GRID_VSCROLL : IDC_GRID_HSCROLL);
            bar->SetCallbackFun(callbacks);
        }
        if (!m_tab) {
            // The strip's class is not among those registered at load.
            CCustomTab::RegisterWindowClass();
            m_tab = new CCustomTab(false);
            m_tab->m_SubRowHeight = m_tabBandHeight;
            m_tab->SetHost(this);
            m_tab->Create(L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, m_tabRect, this, IDC_GRID_TAB);
            m_tab->SetCallBack(m_callbackUser, m_callbackFun);
            m_tab->ShowAddButton(1);
        }
    }
    PlaceChildren();
    GetColsLeft();
    GetRowsTop();
    GetScrollBarParam(1);
    GetScrollBarParam(0);
    const int row = m_activeRow;
    const int col = m_activeCol;
    SetActiveCell(row, col);
    if (m_hWnd) {
        ::InvalidateRect(m_hWnd, &m_cellArea, FALSE);
        for (CCustomScrollBar* bar : { m_vBar, m_hBar })
            if (bar && bar->m_hWnd) bar->Invalidate(FALSE);
    }
}

void CCustomGrid::GetPartRect()
{
    zrctrls::GridPartsLayout parts;
    parts.client = m_clientRect;
    parts.showVBar = m_showVBar;
    parts.showHBar = m_showHBar;
    parts.showTab = m_showTab;
    parts.vDock = m_vBarDockStyle;
    parts.hDock = m_hBarDockStyle;
    parts.vFixedLength = m_vBarFixedLength;
    parts.hFixedLength = m_hBarFixedLength;
    parts.vBarWidth = parts.hBarHeight = m_scrollBarWidth;
    parts.tabBandHeight = m_tabBandHeight;
    // A strip showing its sub-row takes the whole band; the bar then hides.
    parts.tabTakesWholeBand = TabShowsSubRow();
    parts.LayOut();
    m_cellArea = parts.cells;
    m_vBarRect = parts.vBar;
    m_hBarRect = parts.hBar;
    m_tabRect = parts.tab;
    // A bar shown while the strip shows its sub-row sits on the sub-row's line.
    if (m_showHBar && m_showTab && TabShowsSubRow()) {
        m_hBarRect.top = m_tabRect.top;
        m_hBarRect.bottom = m_tabRect.top + m_tab->GetCurrentSubRowHeight();
    }
}

void CCustomGrid::PlaceChildren()
{
    if (m_vBar && m_vBar->m_hWnd && !m_useOutsideVBar) {
        m_vBar->MoveWindow(&m_vBarRect, TRUE);
        m_vBar->ShowWindow(m_showVBar ? SW_SHOW : SW_HIDE);
    }
    if (m_hBar && m_hBar->m_hWnd && !m_useOutsideHBar) {
        m_hBar->MoveWindow(&m_hBarRect, TRUE);
        m_hBar->ShowWindow(m_showHBar && !TabShowsSubRow() ? SW_SHOW : SW_HIDE);
    }
    if (TabExists()) {
        m_tab->MoveWindow(&m_tabRect, TRUE);
        m_tab->ShowWindow(m_showTab ? SW_SHOW : SW_HIDE);
    }
}

void CCustomGrid::RelayoutParts(bool vertical, bool horizontal)
{
    GetPartRect();
    PlaceChildren();
    if (vertical) GetScrollBarParam(1);
    if (horizontal) GetScrollBarParam(0);
}

void CCustomGrid::GetRowsTop()
{
    const int n = static_cast<int>(m_rowTop.size());
    float y = static_cast<float>(m_cellArea.top);
    for (int i = 0; i < std::min(m_fixedRows, n); ++i) {
        m_rowTop[i] = y;
        y += m_rowHeight[i];
    }
    for (int i = std::max(m_beginRow, 0); i < n; ++i) {
        m_rowTop[i] = y;
        y += m_rowHeight[i];
    }
}

void CCustomGrid::GetColsLeft()
{
    const int n = static_cast<int>(m_colLeft.size());
    const auto place = [&](int i, int& x) {
        if (m_rightBegin) {
            m_colLeft[i] = x - m_colWidth[i];
            x = m_colLeft[i];
        } else {
            m_colLeft[i] = x;
            x += m_colWidth[i];
        }
    };
    int x = m_rightBegin ? m_cellArea.right : m_cellArea.left;
    for (int i = 0; i < std::min(m_fixedCols, n); ++i) place(i, x);
    for (int i = std::max(m_beginCol, 0); i < n; ++i) place(i, x);
}

void CCustomGrid::CalcShowRows()
{
    const int n = static_cast<int>(m_rowHeight.size());
    const float area = static_cast<float>(m_cellArea.bottom - m_cellArea.top);
    float sum = 0;
    for (int i = 0; i < std::min(m_fixedRows, n); ++i) sum += m_rowHeight[i];
    m_showRows = 0;
    if (sum >= area) return;
    for (int i = std::max(m_beginRow, 0); i < n; ++i) {
        sum += m_rowHeight[i];
        if (sum > area) break;
        ++m_showRows;
    }
}

void CCustomGrid::CalcShowCols()
{
    const int n = static_cast<int>(m_colWidth.size());
    const int area = m_cellArea.right - m_cellArea.left;
    long long sum = 0;
    for (int i = 0; i < std::min(m_fixedCols, n); ++i) sum += m_colWidth[i];
    m_showCols = 0;
    if (sum >= area) return;
    for (int i = std::max(m_beginCol, 0); i < n; ++i) {
        sum += m_colWidth[i];
        if (sum > area) break;
        ++m_showCols;
    }
}

// ---- Scroll parameters ----

int CCustomGrid::IsScrollBarNeeded(int vertical, int extent) const
{
    long long total = 0;
    if (vertical)
        for (float h : m_rowHeight) total = static_cast<long long>(static_cast<double>(total) + h);
    else
        for (int w : m_colWidth) total += w;
    return extent < total ? 1 : 0;
}

void CCustomGrid::GetScrollBarParam(int vertical)
{
    // Showing or hiding an automatic bar changes the area: at most one restart each way.
    for (int pass = 0; pass < 3; ++pass) {
        const int n = vertical ? static_cast<int>(m_rowHeight.size()) : static_cast<int>(m_colWidth.size());
        const int fixed = vertical ? m_fixedRows : m_fixedCols;
        const auto extent = [&](int i) {
            return vertical ? static_cast<double>(m_rowHeight[i]) : static_cast<double>(m_colWidth[i]);
        };
        const int area = vertical ? m_cellArea.bottom - m_cellArea.top : m_cellArea.right - m_cellArea.left;
        long long total = 0;
        for (int i = 0; i < n; ++i) total = static_cast<long long>(static_cast<double>(total) + extent(i));
        long long space = area;
        for (int i = 0; i < std::min(fixed, n); ++i) space = static_cast<long long>(static_cast<double>(space) - extent(i));
        // The page is what the last page shows: the last rows (columns) that fit beside the
        // fixed ones. Counted from the first ones, columns of unequal widths would give a page
        // that leaves the last column out of reach of the bar.
        int page = 0;
        const int count = vertical ? m_rows : m_cols;
        for (int i = std::min(count, n) - 1; i >= std::max(fixed, 0); --i) {
            space = static_cast<long long>(static_cast<double>(space) - extent(i));
            if (space > 0) ++page;
        }
        (vertical ? m_pageRows : m_pageCols) = page;
        int& show = vertical ? m_showVBar : m_showHBar;
        const bool overflow = total > area && (vertical || area > 0);
        if (m_autoScrollBar && pass < 2 && (overflow ? !show : show)) {
            show = overflow ? 1 : 0;
            GetPartRect();
            PlaceChildren();
            continue;
        }
        const int range = overflow ? count - fixed : 0;
        (vertical ? m_vScrollRange : m_hScrollRange) = range;
        CCustomScrollBar* bar = vertical ? m_vBar : m_hBar;
        const int position = vertical ? m_vScrollPos : m_hScrollPos;
        if (bar && bar->m_hWnd) {
            bar->SetScrollInfo(range, page);
            bar->SetScrollPos(position);
            (vertical ? m_beginRow : m_beginCol) = fixed + position;
        }
        if (!vertical && TabExists() && m_tab->GetSubRowBar()) {
            m_tab->GetSubRowBar()->SetScrollInfo(range, page);
            m_tab->GetSubRowBar()->SetScrollPos(position);
        }
        break;
    }
}

// ---- Bar settings ----

void CCustomGrid::ShowVScrollBar(int show)
{
    m_showVBar = show;
    RelayoutParts(true, false);
}

void CCustomGrid::ShowHScrollBar(int show)
{
    m_showHBar = show;
    RelayoutParts(false, true);
}

void CCustomGrid::AutoScrollBar(int on)
{
    m_autoScrollBar = on;
    RelayoutParts(true, true);
}

void CCustomGrid::SetVerScrollBarDockStyle(int bits)
{
    m_vBarDockStyle = bits;
    RelayoutParts(true, false);
}

void CCustomGrid::SetHorScrollBarDockStyle(int bits)
{
    m_hBarDockStyle = bits;
    if (m_showTab && m_showHBar && (!(m_hBarDockStyle & DockPartial) || m_hBarFixedLength >= 100)) m_showTab = 0;
    RelayoutParts(false, true);
}

void CCustomGrid::SetVerScrollBarFixedLength(int n)
{
    m_vBarFixedLength = n;
    if (m_showTab && m_showHBar && (!(m_hBarDockStyle & DockPartial) || m_hBarFixedLength >= 100)) m_showTab = 0;
    RelayoutParts(true, false);
}

void CCustomGrid::SetHorScrollBarFixedLength(int n)
{
    m_hBarFixedLength = n;
    RelayoutParts(false, true);
}

void CCustomGrid::SetScrollBar(int vertical, CCustomScrollBar* bar)
{
    (vertical ? m_vBar : m_hBar) = bar;
    if (!bar) return;
    SCROLLBARCALLBACK callbacks;
    callbacks.pfnScroll = [](void* owner, CCustomScrollBar* b, int v, int position) {
        static_cast<CCustomGrid*>(owner)->ScrollBarBlockPosChanged(b, v, position);
    };
    callbacks.pfnClick = [](void* owner, CCustomScrollBar* b, int v, int phase) {
        static_cast<CCustomGrid*>(owner)->ScrollBarClicked(b, v, phase);
    };
    callbacks.pOwner = this;
    bar->SetCallbackFun(callbacks);
}

void CCustomGrid::UseScrollBarOutside(int vertical, int outside)
{
    (vertical ? m_useOutsideVBar : m_useOutsideHBar) = outside;
}

namespace {

template <typename Setter>
void PassColour(CCustomScrollBar* v, CCustomScrollBar* h, CCustomTab* tab, Setter setter, COLORREF color)
{
    for (CCustomScrollBar* bar : { v, h })
        if (bar && bar->m_hWnd) (bar->*setter)(color);
    if (tab && tab->GetSubRowBar()) (tab->GetSubRowBar()->*setter)(color);
}

}  // namespace

void CCustomGrid::SetScrollBarBKColor(COLORREF color)
{
    m_scrollBKColor = color;
    PassColour(m_vBar, m_hBar, m_tab, &CCustomScrollBar::SetScrollBarBKColor, color);
}

void CCustomGrid::SetScrollBarBlockLowColor(COLORREF color)
{
    m_blockLowColor = color;
    PassColour(m_vBar, m_hBar, m_tab, &CCustomScrollBar::SetScrollBarBlockLowColor, color);
}

void CCustomGrid::SetScrollBarBlockHighColor(COLORREF color)
{
    m_blockHighColor = color;
    PassColour(m_vBar, m_hBar, m_tab, &CCustomScrollBar::SetScrollBarBlockHighColor, color);
}

void CCustomGrid::SetScrollBarArrowLowColor(COLORREF color)
{
    m_arrowLowColor = color;
    PassColour(m_vBar, m_hBar, m_tab, &CCustomScrollBar::SetScrollBarArrowLowColor, color);
}

void CCustomGrid::SetScrollBarArrowHighColor(COLORREF color)
{
    m_arrowHighColor = color;
    PassColour(m_vBar, m_hBar, m_tab, &CCustomScrollBar::SetScrollBarArrowHighColor, color);
}

void CCustomGrid::SetScrollBarArrowUnableColor(COLORREF color)
{
    m_arrowUnableColor = color;
    PassColour(m_vBar, m_hBar, m_tab, &CCustomScrollBar::SetScrollBarArrowUnableColor, color);
}

void CCustomGrid::ShowTabCtrl(int show)
{
    m_showTab = show;
    m_hBarDockStyle |= DockPartial;
    if (m_hBarFixedLength >= 100) m_hBarFixedLength = 20;
    Init();
}

void CCustomGrid::SetTabCtrlWidth(int height)
{
    m_tabBandHeight = height;
    if (m_tab) m_tab->m_SubRowHeight = height;
}
