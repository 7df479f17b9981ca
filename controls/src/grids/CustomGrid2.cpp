// CCustomGrid2's window life, the layout of its parts, its scroll bars and their parameters.
#include "controls/CustomGrid2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "common/ControlWindow.h"
#include "grids/GridParts.h"
#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr const wchar_t* CustomGrid2GridClass = L"MFCCustomGridCtrl";
constexpr int CategoryHeight = 22;
constexpr int ScrollSpeed = 5;

}  // namespace

CCustomGrid2::stu_CustomCell::stu_CustomCell()
{
    textFont.lfHeight = 95;
    textFont.lfWeight = FW_NORMAL;
    std::wcscpy(textFont.lfFaceName, L"宋体");
}

BEGIN_MESSAGE_MAP(CCustomGrid2, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_MESSAGE(CGM2_DEFLATESIZE, OnGridDefalteSize)
ON_MESSAGE(CGM2_SHOWCATEGORY, OnShowCategory)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_NOTIFY(CTN_SHEETMOVE, CCustomGrid2::TabId, OnTabCtrlTabSheetMove)
ON_NOTIFY(CTN_SHEETSELECTED, CCustomGrid2::TabId, OnTabCtrlTabSheetSelected)
ON_NOTIFY(CTN_SHEETRBUTTONCLICK, CCustomGrid2::TabId, OnTabCtrlTabSheetRButtonClick)
ON_NOTIFY(CTN_ADDSHEET, CCustomGrid2::TabId, OnTabCtrlAddTabSheet)
ON_NOTIFY(CTN_EXBTNCLICK, CCustomGrid2::TabId, OnTabCtrlTabSheetExBtnClick)
END_MESSAGE_MAP()

CCustomGrid2::CCustomGrid2()
    : m_scale(GetDpiScaleX())
    , m_defaultRowHeight(static_cast<float>(std::lround(20 * m_scale)))
    , m_activeRowHeight(static_cast<int>(m_defaultRowHeight))
    , m_defaultColWidth(static_cast<int>(std::lround(50 * m_scale)))
    , m_scrollBarWidth(static_cast<int>(std::lround(16 * m_scale)))
    , m_scrollBarHeight(static_cast<int>(std::lround(16 * m_scale)))
    , m_tabBandHeight(static_cast<int>(std::lround(24 * m_scale)))
{
}

CCustomGrid2::~CCustomGrid2()
{
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    ClearCells();
    if (m_ownVBar) delete m_vBar;
    if (m_ownHBar) delete m_hBar;
    delete m_tab;
    FreeGdiObjects();
}

BOOL CCustomGrid2::RegisterWindowClass() { return zrctrls::RegisterControlClass(CustomGrid2GridClass); }

BOOL CCustomGrid2::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    m_createdByCreate = true;
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CCustomGrid2::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x,
                            int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    m_createdByCreate = true;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                          nIDorHMenu, lpParam);
}

BOOL CCustomGrid2::Create(const wchar_t* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Create(CustomGrid2GridClass, windowName, style | WS_CLIPCHILDREN, rect, parent, id);
}

DWORD CCustomGrid2::GetGestureStatus(CPoint) { return 0; }

void CCustomGrid2::PreSubclassWindow()
{
    // A dialog-template control gets no WM_CREATE of ours.
    if (!m_createdByCreate) Init();
    CWnd::PreSubclassWindow();
}

int CCustomGrid2::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }

void CCustomGrid2::OnSize(UINT, int, int)
{
    Default();
    Init();
    CalcShowRows();
    CalcShowCols();
    MakeMemoryBitmap();
    Invalidate(TRUE);
    InvalidateBars();
}

// A memory DC with a bitmap of the client's size, made anew.
void CCustomGrid2::MakeMemoryBitmap()
{
    if (!m_hWnd) return;
    const HDC windowDc = ::GetDC(m_hWnd);
    if (m_memDc) {
        ::SelectObject(m_memDc, m_memOld);
        ::DeleteDC(m_memDc);
    }
    if (m_memBitmap) ::DeleteObject(m_memBitmap);
    m_memDc = ::CreateCompatibleDC(windowDc);
    m_memBitmap = ::CreateCompatibleBitmap(windowDc, std::max<LONG>(1, m_clientRect.right - m_clientRect.left),
                                           std::max<LONG>(1, m_clientRect.bottom - m_clientRect.top));
    m_memOld = ::SelectObject(m_memDc, m_memBitmap);
    ::ReleaseDC(m_hWnd, windowDc);
}

BOOL CCustomGrid2::OnEraseBkgnd(CDC*) { return TRUE; }

void CCustomGrid2::OnDestroy()
{
    DestroyOwnedBar(1);
    DestroyOwnedBar(0);
    if (m_tab) {
        if (m_tab->m_hWnd) m_tab->DestroyWindow();
        delete m_tab;
        m_tab = nullptr;
    }
    FreeGdiObjects();
    Default();
}

void CCustomGrid2::DestroyOwnedBar(int vertical)
{
    CCustomScrollBar2*& bar = vertical ? m_vBar : m_hBar;
    bool& owned = vertical ? m_ownVBar : m_ownHBar;
    if (!owned || !bar) return;
    if (bar->m_hWnd) bar->DestroyWindow();
    delete bar;
    bar = nullptr;
    owned = false;
}

void CCustomGrid2::InvalidateBars()
{
    for (CCustomScrollBar2* bar : { m_vBar, m_hBar })
        if (bar && bar->m_hWnd) bar->Invalidate(FALSE);
}

bool CCustomGrid2::TabExists() const { return m_tab && m_tab->m_hWnd && ::IsWindow(m_tab->m_hWnd); }

LRESULT CCustomGrid2::Notify(UINT code, void* record)
{
    if (!m_hWnd) return 0;
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return 0;
    auto* header = static_cast<NMHDR*>(record);
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    header->code = code;
    return ::SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(record));
}

// ---- Children ----

void CCustomGrid2::OnBarScroll(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position)
{
    static_cast<CCustomGrid2*>(owner)->ScrollBarBlockPosChanged(bar, vertical, position);
}

void CCustomGrid2::OnBarClick(CWnd* owner, CCustomScrollBar2* bar, int vertical, int state)
{
    static_cast<CCustomGrid2*>(owner)->ScrollBarClicked(bar, vertical, state);
}

void CCustomGrid2::GiveCallbacks(CCustomScrollBar2* bar) { bar->SetCallbackFun({ &OnBarScroll, &OnBarClick, this }); }

CCustomScrollBar2* CCustomGrid2::CreateBar(int vertical)
{
    auto* bar = new CCustomScrollBar2(vertical);
    bar->Create(L"", WS_CHILD | WS_VISIBLE, vertical ? m_vBarRect : m_hBarRect, this,
                vertical ? VerBarId : HorBarId);
    GiveCallbacks(bar);
    bar->SetScrollSpeed(ScrollSpeed);
    return bar;
}

void CCustomGrid2::Init()
{
    if (m_hWnd) {
        zrctrls::BringToTop(m_hWnd);
        ::GetClientRect(m_hWnd, &m_clientRect);
    }
    GetPartRect();
    if (m_hWnd) {
        if (!m_vBar && !m_useOutsideVBar) {
            m_vBar = CreateBar(1);
            m_ownVBar = true;
        }
        if (!m_hBar && !m_useOutsideHBar) {
            m_hBar = CreateBar(0);
            m_ownHBar = true;
        }
        if (!m_tab) {
            m_tab = new CCustomTab2();
            m_tab->Create(L"", WS_CHILD | WS_VISIBLE, m_tabRect, this, TabId);
            m_tab->ShowAddButton(1);
        }
    }
    PlaceChildren();
    GetColsLeft();
    GetRowsTop();
    GetScrollBarParam(1);
    GetScrollBarParam(0);
    InvalidateBars();
}

void CCustomGrid2::Relayout()
{
    Init();
    CalcShowRows();
    CalcShowCols();
    GetScrollBarParam(1);
    GetScrollBarParam(0);
    if (m_hWnd) Invalidate(TRUE);
    InvalidateBars();
}

LRESULT CCustomGrid2::OnGridDefalteSize(WPARAM, LPARAM lParam)
{
    m_deflateLow = LOWORD(lParam);
    m_deflateHigh = HIWORD(lParam);
    Relayout();
    return 1;
}

LRESULT CCustomGrid2::OnShowCategory(WPARAM wParam, LPARAM)
{
    m_showCategory = static_cast<int>(wParam);
    Relayout();
    return 0;
}

void CCustomGrid2::GetPartRect()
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
    parts.vBarWidth = m_scrollBarWidth;
    parts.hBarHeight = m_scrollBarHeight;
    parts.tabBandHeight = m_tabBandHeight;
    parts.LayOut();
    m_cellArea = parts.cells;
    m_vBarRect = parts.vBar;
    m_hBarRect = parts.hBar;
    m_tabRect = parts.tab;
    if (m_showCategory) m_cellArea.bottom -= static_cast<LONG>(std::lround(CategoryHeight * m_scale));
}

void CCustomGrid2::PlaceChildren()
{
    const auto place = [this](CCustomScrollBar2* bar, int outside, int show, const RECT& rect, int& position) {
        if (!bar || !bar->m_hWnd) return;
        if (!outside) bar->MoveWindow(&rect, TRUE);
        bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
        if (!show) {
            position = 0;
            bar->SetScrollPos(0);
        }
    };
    place(m_vBar, m_useOutsideVBar, m_showVBar, m_vBarRect, m_vScrollPos);
    place(m_hBar, m_useOutsideHBar, m_showHBar, m_hBarRect, m_hScrollPos);
    if (TabExists()) {
        m_tab->MoveWindow(&m_tabRect, TRUE);
        m_tab->ShowWindow(m_showTab ? SW_SHOW : SW_HIDE);
    }
}

// ---- Scroll parameters ----

BOOL CCustomGrid2::IsScrollBarNeeded(int vertical, int length) const
{
    if (vertical) {
        float sum = 0;
        for (float h : m_rowHeight) sum += h;
        return sum > static_cast<float>(length);
    }
    long long sum = 0;
    for (int w : m_colWidth) sum += w;
    return sum > length;
}

void CCustomGrid2::GetScrollBarParam(int vertical)
{
    const int hadH = m_showHBar;
    const int hadV = m_showVBar;
    for (int pass = 0; pass < 4; ++pass) {
        const int count = vertical ? m_rows : m_cols;
        const int fixed = vertical ? m_fixedRows : m_fixedCols;
        const int n = vertical ? static_cast<int>(m_rowHeight.size()) : static_cast<int>(m_colWidth.size());
        const auto extent = [&](int i) {
            return vertical ? static_cast<double>(m_rowHeight[i]) : static_cast<double>(m_colWidth[i]);
        };
        const int area = vertical ? m_cellArea.bottom - m_cellArea.top : m_cellArea.right - m_cellArea.left;
        long long total = 0;
        for (int i = 0; i < n; ++i) total = static_cast<long long>(total + extent(i));
        double remain = area;
        for (int i = 0; i < std::min(fixed, n); ++i) remain -= extent(i);
        int page = 0;
        for (int i = std::max(fixed, 0); i < n; ++i) {
            remain -= extent(n - 1 - i);
            if (remain <= 0) break;
            ++page;
        }
        const bool overflow = total > area;
        int& show = vertical ? m_showVBar : m_showHBar;
        if (m_autoScrollBar && overflow != (show != 0)) {
            show = overflow ? 1 : 0;
            GetPartRect();
            PlaceChildren();
            continue;
        }
        CCustomScrollBar2* bar = vertical ? m_vBar : m_hBar;
        int& position = vertical ? m_vScrollPos : m_hScrollPos;
        (vertical ? m_pageRows : m_pageCols) = page;
        if (bar && bar->m_hWnd) {
            page = std::max(0, page);
            const int barTotal = vertical ? (overflow ? std::max(page, count - fixed) : page)
                                          : (overflow ? count - fixed + 1 : 1);
            bar->SetScrollInfo(barTotal, page);
            position = std::clamp(position, 0, std::max(0, barTotal - page));
            bar->SetScrollPos(position);
        }
        (vertical ? m_beginRow : m_beginCol) = std::max(0, fixed + position);
        break;
    }
    NMGRID2SCROLLPARAM record {};
    if (m_showHBar == hadH) {
        record.horizontal = 1;
        Notify(CGN2_SCROLLPARAM, &record);
    }
    if (m_showVBar == hadV) {
        record = {};
        record.vertical = 1;
        Notify(CGN2_SCROLLPARAM, &record);
    }
}

// ---- Scroll bars ----

void CCustomGrid2::ShowVScrollBar(int show)
{
    m_showVBar = show;
    GetPartRect();
    PlaceChildren();
    GetScrollBarParam(1);
}

void CCustomGrid2::ShowHScrollBar(int show)
{
    m_showHBar = show;
    GetPartRect();
    PlaceChildren();
    GetScrollBarParam(0);
}

void CCustomGrid2::AutoScrollBar(int on)
{
    m_autoScrollBar = on;
    GetPartRect();
    PlaceChildren();
    GetScrollBarParam(1);
    GetScrollBarParam(0);
}

void CCustomGrid2::SetVerScrollBarDockStyle(int bits)
{
    m_vBarDockStyle = bits;
    GetPartRect();
    PlaceChildren();
}

void CCustomGrid2::SetHorScrollBarDockStyle(int bits)
{
    m_hBarDockStyle = bits;
    if (m_showHBar && (!(m_hBarDockStyle & DockPartial) || m_hBarFixedLength >= 100)) m_showTab = 0;
    GetPartRect();
    PlaceChildren();
}

void CCustomGrid2::SetVerScrollBarFixedLength(int n)
{
    m_vBarFixedLength = n;
    if (m_showHBar && (!(m_hBarDockStyle & DockPartial) || m_hBarFixedLength >= 100)) m_showTab = 0;
    GetPartRect();
    PlaceChildren();
}

void CCustomGrid2::SetHorScrollBarFixedLength(int n)
{
    m_hBarFixedLength = n;
    GetPartRect();
    PlaceChildren();
}

void CCustomGrid2::UseScrollBarOutside(int vertical, int outside)
{
    (vertical ? m_useOutsideVBar : m_useOutsideHBar) = outside;
}

void CCustomGrid2::SetScrollBar(int vertical, CWnd* bar)
{
    CCustomScrollBar2*& slot = vertical ? m_vBar : m_hBar;
    bool& owned = vertical ? m_ownVBar : m_ownHBar;
    if (!bar) {
        slot = nullptr;
        owned = false;
        return;
    }
    // The bar is driven through its callbacks and scroll setters: only a scroll bar of ours will do.
    auto* scrollBar = dynamic_cast<CCustomScrollBar2*>(bar);
    if (!scrollBar) return;
    if (scrollBar != slot) DestroyOwnedBar(vertical);
    slot = scrollBar;
    owned = false;
    GiveCallbacks(scrollBar);
}

CWnd* CCustomGrid2::GetScrollBar(int vertical) const { return vertical ? m_vBar : m_hBar; }

void CCustomGrid2::PassToBars(void (CCustomScrollBar2::*setter)(COLORREF), COLORREF color)
{
    for (CCustomScrollBar2* bar : { m_vBar, m_hBar })
        if (bar) (bar->*setter)(color);
}

void CCustomGrid2::SetScrollBarBKColor(COLORREF color)
{
    m_scrollBkColor = color;
    zrctrls::ReplaceSolidBrush(m_scrollBkBrush, color);
    PassToBars(&CCustomScrollBar2::SetScrollBarBKColor, color);
}

void CCustomGrid2::SetScrollBarBlockLowColor(COLORREF color)
{
    m_barBlockLowColor = color;
    PassToBars(&CCustomScrollBar2::SetScrollBarBlockLowColor, color);
}

void CCustomGrid2::SetScrollBarBlockHighColor(COLORREF color)
{
    m_barBlockHighColor = color;
    PassToBars(&CCustomScrollBar2::SetScrollBarBlockHighColor, color);
}

void CCustomGrid2::SetScrollBarArrowLowColor(COLORREF color)
{
    m_barArrowLowColor = color;
    PassToBars(&CCustomScrollBar2::SetScrollBarArrowLowColor, color);
}

void CCustomGrid2::SetScrollBarArrowHighColor(COLORREF color)
{
    m_barArrowHighColor = color;
    PassToBars(&CCustomScrollBar2::SetScrollBarArrowHighColor, color);
}

void CCustomGrid2::SetScrollBarArrowUnableColor(COLORREF color)
{
    m_barArrowUnableColor = color;
    PassToBars(&CCustomScrollBar2::SetScrollBarArrowUnableColor, color);
}
