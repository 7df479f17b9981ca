#include "controls/CustomTreeCtrl2.h"

#include <algorithm>
#include <cmath>

#include "common/ControlWindow.h"
#include "controls/CustomScrollBar2.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/gdiplus.h"
#include "sdk/ui/PenStyle.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr const wchar_t* TreeClass = L"MFCCustomTreeCtrl";
constexpr const wchar_t* ImageGroup = L"弹出式窗口";
constexpr const wchar_t* LinePen = L"树型控件竖线画笔";
constexpr const wchar_t* SelectedLinePen = L"树型控件选中项竖线画笔";

bool Usable(Gdiplus::Bitmap* image) { return image && image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0; }

// A pen from the theme pen's colour, width and line type; null when the theme lacks it.
HPEN MakeThemePen(const wchar_t* name, COLORREF* colour = nullptr)
{
    const auto attributes = GetThemePen(name);
    if (!attributes) return HPEN();
    const COLORREF c = ParseColorValue(*attributes, L"颜色");
    if (colour) *colour = c;
    const auto width = attributes->find(L"宽度");
    const int w = width == attributes->end() ? 0 : static_cast<int>(std::wcstol(width->second.c_str(), nullptr, 10));
    return ::CreatePen(PenStyleFromTheme(*attributes), w, c);
}


}  // namespace

IMPLEMENT_DYNAMIC(CCustomTreeCtrl2, CTreeCtrl)

BEGIN_MESSAGE_MAP(CCustomTreeCtrl2, CTreeCtrl)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_NCHITTEST()
ON_WM_NCCALCSIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_ERASEBKGND()
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDEDW, OnTvnItemexpanded)
END_MESSAGE_MAP()

CCustomTreeCtrl2::CCustomTreeCtrl2() : m_dScale(GetDpiScaleX()) { RegisterWindowClass(); }

CCustomTreeCtrl2::~CCustomTreeCtrl2()
{
    FreeLook();
    delete m_pScrollBar;
}

BOOL CCustomTreeCtrl2::RegisterWindowClass() { return zrctrls::RegisterControlClass(TreeClass); }

int CCustomTreeCtrl2::S(double n) const { return static_cast<int>(std::lround(n * m_dScale)); }

void CCustomTreeCtrl2::FreeLook()
{
    for (HBRUSH* b : { &m_brBack, &m_brBorder, &m_brSelBack })
        if (*b) ::DeleteObject(*b), *b = HBRUSH();
    for (HPEN* p : { &m_penLine, &m_penSelLine })
        if (*p) ::DeleteObject(*p), *p = HPEN();
    m_fontLeaf.DeleteObject();
    m_fontRoot.DeleteObject();
}

void CCustomTreeCtrl2::PreSubclassWindow()
{
    SetItemHeight(static_cast<SHORT>(S(35)));
    OnThemeChanged();
    CTreeCtrl::PreSubclassWindow();
}

void CCustomTreeCtrl2::OnThemeChanged()
{
    // A colour the theme lacks keeps the one read before it, as a font keeps the description.
    COLORREF colour = 0;
    GetThemeColor(colour, L"树型控件背景颜色");
    zrctrls::ReplaceSolidBrush(m_brBack, colour);
    GetThemeColor(colour, L"树型控件边框颜色");
    zrctrls::ReplaceSolidBrush(m_brBorder, colour);
    GetThemeColor(colour, L"树型控件选中项背景颜色");
    zrctrls::ReplaceSolidBrush(m_brSelBack, colour);

    LOGFONTW font {};
    GetThemeFont(font, m_bNormalStyle ? L"树型控件叶子节点字体" : L"树型控件根节点字体");
    LOGFONTW root = font;
    root.lfHeight = static_cast<LONG>(root.lfHeight * m_dScale);
    m_fontRoot.DeleteObject();
    m_fontRoot.CreateFontIndirect(&root);
    GetThemeFont(font, L"树型控件叶子节点字体");
    font.lfHeight = static_cast<LONG>(font.lfHeight * m_dScale);
    m_fontLeaf.DeleteObject();
    m_fontLeaf.CreateFontIndirect(&font);

    GetThemeColor(m_clrLeafText, L"树型控件叶子节点文字颜色");
    GetThemeColor(m_clrRootText, L"树型控件根节点文字颜色");
    GetThemeColor(m_clrLeafSelText, L"树型控件叶子节点选中项文字颜色");
    GetThemeColor(m_clrRootSelText, L"树型控件根节点选中项文字颜色");

    for (HPEN* p : { &m_penLine, &m_penSelLine })
        if (*p) ::DeleteObject(*p), *p = HPEN();
    m_penLine = MakeThemePen(LinePen);
    m_penSelLine = MakeThemePen(SelectedLinePen, &m_clrSelMarker);

    m_pPlus = GetSkinImage(ImageGroup, L"加号");
    m_pMinus = GetSkinImage(ImageGroup, L"减号");
}

void CCustomTreeCtrl2::SetItemImage(HTREEITEM item, const wchar_t* group, const wchar_t* name)
{
    if (!group || !name) return;
    if (Gdiplus::Bitmap* image = GetSkinImage(group, name)) m_itemImages[item] = image;
}

int CCustomTreeCtrl2::GetItemLevel(HTREEITEM item) const
{
    int level = 0;
    for (HTREEITEM parent = item ? GetParentItem(item) : nullptr; parent; parent = GetParentItem(parent)) ++level;
    return level;
}

// Levels past the third keep stepping right by 30 at a time.
int CCustomTreeCtrl2::LevelColumn(int level) const
{
    static constexpr int columns[3] = { 19, 44, 74 };
    if (level < 3) return S(columns[std::max(level, 0)]);
    return S(74 + 30.0 * (level - 2));
}

int CCustomTreeCtrl2::HighlightStart(HTREEITEM item, int level)
{
    const int half = Usable(m_pPlus) ? static_cast<int>(m_pPlus->GetWidth()) / 2 : 0;
    return LevelColumn(level) + (ItemHasChildren(item) ? half + 5 : 1);
}

CRect CCustomTreeCtrl2::GetHighlightRect(HTREEITEM item, const CRect& row)
{
    return CRect(HighlightStart(item, GetItemLevel(item)), row.top, m_rcClient.right, row.bottom);
}

bool CCustomTreeCtrl2::GetVerLinePos(HTREEITEM item, int column, const CRect& row, int& top, int& bottom)
{
    const int level = GetItemLevel(item);
    const HTREEITEM parent = GetParentItem(item);
    const HTREEITEM grandparent = parent ? GetParentItem(parent) : nullptr;
    if (column == level - 1 && parent && !GetNextSiblingItem(parent)) return false;
    if (column == level - 2 && grandparent && !GetNextSiblingItem(grandparent)) return false;
    top = item == GetRootItem() ? (row.top + row.bottom) / 2 : row.top;
    bottom = row.bottom;
    return top < bottom;
}

void CCustomTreeCtrl2::DrawImageFitted(CDC& dc, Gdiplus::Bitmap* image, int at, bool centred, const CRect& row,
                                       const CRect& text, int* right)
{
    const int h = std::min(row.Height(), static_cast<int>(image->GetHeight()));
    const int w = std::min({ text.Width(), static_cast<int>(image->GetWidth()), h });
    if (w <= 0 || h <= 0) return;
    const int x = centred ? at - w / 2 : at;
    const int y = row.top + (row.Height() - h) / 2;
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.DrawImage(image, static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y), static_cast<Gdiplus::REAL>(w),
                       static_cast<Gdiplus::REAL>(h));
    if (right) *right = x + w;
}

void CCustomTreeCtrl2::PaintToMemDC(CDC& dc)
{
    GetClientRect(&m_rcClient);
    dc.SetBkMode(TRANSPARENT);
    ::FillRect(dc, &m_rcClient, m_brBack);
    ::FrameRect(dc, &m_rcClient, m_brBorder);
    const HGDIOBJ oldFont = ::SelectObject(dc, m_fontRoot.GetSafeHandle());
    const HGDIOBJ oldPen = m_penLine ? HGDIOBJ(::SelectObject(dc, m_penLine)) : HGDIOBJ();
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item)) {
        CRect text;
        if (!GetItemRect(item, &text, TRUE)) continue;
        if (text.top > m_rcClient.bottom) break;
        if (m_bNormalStyle) DrawItem_NormalStyle(dc, item);
        else DrawItem_ListStyle(dc, item);
    }
    if (oldPen) ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldFont);
}

void CCustomTreeCtrl2::DrawItem_ListStyle(CDC& dc, HTREEITEM item)
{
    CRect row, text;
    if (!GetItemRect(item, &row, FALSE) || !GetItemRect(item, &text, TRUE)) return;
    const bool selected = item == GetSelectedItem();
    const bool leaf = GetParentItem(item) || m_nAllLeaf;
    CFont& font = leaf ? m_fontLeaf : m_fontRoot;
    const HGDIOBJ oldFont = ::SelectObject(dc, font.GetSafeHandle());
    const int textHigh = dc.GetTextExtent(L"国", 1).cy;
    if (selected) {
        const RECT band { 0, row.top, m_rcClient.right, row.bottom };
        ::FillRect(dc, &band, m_brSelBack);
        if (m_nAllLeaf == 2) {
            const HGDIOBJ rootFont = ::SelectObject(dc, m_fontRoot.GetSafeHandle());
            const int high = dc.GetTextExtent(L"国", 1).cy;
            ::SelectObject(dc, rootFont);
            const int top = row.top + (row.Height() - high) / 2;
            dc.FillSolidRect(S(22), top, S(26) - S(22), high, m_clrSelMarker);
        }
    }
    int x = S(13);
    const auto image = m_itemImages.find(item);
    if (image != m_itemImages.end() && Usable(image->second)) {
        int right = x;
        DrawImageFitted(dc, image->second, S(13), false, row, text, &right);
        x = right + S(10);
    }
    if (GetParentItem(item) || m_nAllLeaf == 1) {
        if (m_penLine) {
            dc.MoveTo(S(26), row.top);
            dc.LineTo(S(26), row.bottom);
        }
        if (selected && m_penSelLine) {
            const HGDIOBJ old = ::SelectObject(dc, m_penSelLine);
            const int top = row.top + (row.Height() - textHigh) / 2;
            dc.MoveTo(S(26), top);
            dc.LineTo(S(26), top + textHigh);
            ::SelectObject(dc, old);
        }
        x = S(45);
    }
    if (m_nAllLeaf == 2) x = S(37);
    COLORREF colour = leaf ? m_clrLeafText : m_clrRootText;
    if (selected) colour = leaf ? m_clrLeafSelText : m_clrRootSelText;
    dc.SetTextColor(colour);
    CRect label(x, row.top, m_rcClient.right, row.bottom);
    const CString caption = GetItemText(item);
    dc.DrawText(caption, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
}

void CCustomTreeCtrl2::DrawItem_NormalStyle(CDC& dc, HTREEITEM item)
{
    CRect row, text;
    if (!GetItemRect(item, &row, FALSE) || !GetItemRect(item, &text, TRUE)) return;
    const int level = GetItemLevel(item);
    const int column = LevelColumn(level);
    Gdiplus::Bitmap* expand = nullptr;
    if (ItemHasChildren(item)) expand = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? m_pMinus : m_pPlus;
    const bool selected = item == GetSelectedItem();
    if (selected) {
        const CRect band = GetHighlightRect(item, row);
        ::FillRect(dc, &band, m_brSelBack);
    }
    if (m_penLine) {
        for (int j = 0; j <= level; ++j) {
            int top = 0, bottom = 0;
            if (!GetVerLinePos(item, j, row, top, bottom)) continue;
            dc.MoveTo(LevelColumn(j), top);
            dc.LineTo(LevelColumn(j), bottom);
        }
    }
    if (expand && Usable(m_pPlus) && Usable(m_pMinus)) DrawImageFitted(dc, expand, column, true, row, text, nullptr);
    const int x = column + (level > 1 ? S(10) : S(17));
    dc.SetTextColor(selected ? m_clrLeafSelText : m_clrLeafText);
    CRect label(x, row.top, m_rcClient.right, row.bottom);
    const CString caption = GetItemText(item);
    dc.DrawText(caption, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CCustomTreeCtrl2::OnPaint()
{
    CPaintDC paint(this);
    GetClientRect(&m_rcClient);
    const int w = std::max(1, static_cast<int>(m_rcClient.right)), h = std::max(1, static_cast<int>(m_rcClient.bottom));
    CDC mem;
    mem.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&paint, w, h);
    CBitmap* old = mem.SelectObject(&bitmap);
    PaintToMemDC(mem);
    paint.BitBlt(0, 0, w, h, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

BOOL CCustomTreeCtrl2::OnEraseBkgnd(CDC*) { return TRUE; }

HTREEITEM CCustomTreeCtrl2::HitTest2(CPoint point)
{
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item)) {
        CRect text;
        if (!GetItemRect(item, &text, TRUE)) continue;
        if (point.y < text.top || point.y >= text.bottom || text.left > point.x) continue;
        return ItemHasChildren(item) ? nullptr : item;
    }
    return nullptr;
}

HTREEITEM CCustomTreeCtrl2::HitTest_NormalStyle(CPoint point, int& onText)
{
    GetClientRect(&m_rcClient);
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item)) {
        CRect row;
        if (!GetItemRect(item, &row, FALSE)) continue;
        if (point.y < row.top || point.y >= row.bottom) continue;
        const int level = GetItemLevel(item);
        if (point.x >= HighlightStart(item, level) && point.x < m_rcClient.right) {
            onText = 1;
            return item;
        }
        if (ItemHasChildren(item) && Usable(m_pPlus)) {
            const int width = static_cast<int>(m_pPlus->GetWidth());
            const int left = LevelColumn(level) - width / 2;
            if (point.x >= left && point.x < left + width) {
                onText = 0;
                return item;
            }
        }
    }
    return nullptr;
}

void CCustomTreeCtrl2::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bNormalStyle) {
        if (HTREEITEM item = HitTest2(point)) SelectItem(item);
        return;
    }
    int onText = 0;
    HTREEITEM item = HitTest_NormalStyle(point, onText);
    if (!item) return;
    if (onText) {
        SelectItem(item);
        return;
    }
    Expand(item, TVE_TOGGLE);
    AfterExpansion();
}

void CCustomTreeCtrl2::OnLButtonDblClk(UINT, CPoint point)
{
    if (!m_bNormalStyle) return;
    int onText = 0;
    HTREEITEM item = HitTest_NormalStyle(point, onText);
    if (!item || !onText || !ItemHasChildren(item)) return;
    Expand(item, TVE_TOGGLE);
    AfterExpansion();
}

LRESULT CCustomTreeCtrl2::OnNcHitTest(CPoint)
{
    const LRESULT hit = Default();
    return hit == HTVSCROLL ? HTCLIENT : hit;
}

void CCustomTreeCtrl2::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    const RECT window = params ? params->rgrc[0] : RECT {};
    Default();
    if (!params || !m_bNormalStyle || (GetStyle() & TVS_NOSCROLL)) return;
    params->rgrc[0].right = window.right - (params->rgrc[0].left - window.left);
}

LRESULT CCustomTreeCtrl2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL) {
        SendMessage(WM_SETREDRAW, FALSE);
        const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
        UpdateScrollPos();
        SendMessage(WM_SETREDRAW, TRUE);
        Invalidate();
        return result;
    }
    if (message >= TV_FIRST || !m_hWnd) return CTreeCtrl::WindowProc(message, wParam, lParam);
    const HTREEITEM first = ::IsWindow(m_hWnd) ? GetFirstVisibleItem() : nullptr;
    const HWND self = m_hWnd;
    const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
    if (self == m_hWnd && ::IsWindow(self) && GetFirstVisibleItem() != first) UpdateScrollPos();
    return result;
}

void CCustomTreeCtrl2::UseCustomScrollBar()
{
    if (m_pScrollBar) return;
    GetClientRect(&m_rcClient);
    UpdateExpandedItemLst();
    m_pScrollBar = new CCustomScrollBar2(1);
    const int width = S(10);
    const RECT place { m_rcClient.right - width - 1, m_rcClient.top + 1, m_rcClient.right - 1, m_rcClient.bottom - 1 };
    m_pScrollBar->Create(L"", WS_CHILD | WS_VISIBLE, place, this, ScrollBarId);
    m_pScrollBar->ShowWindow(SW_SHOW);
    m_pScrollBar->SetDrawMode(1);
    m_pScrollBar->SetScrollSpeed(1);
    m_pScrollBar->SetScrollBarBKColor(RGB(245, 245, 245));
    m_pScrollBar->SetScrollBarBlockLowColor(RGB(194, 194, 194));
    COLORREF hot = RGB(194, 194, 194);
    GetThemeColor(hot, L"报价界面滚动条滑块高亮颜色");
    m_pScrollBar->SetScrollBarBlockHighColor(hot);
    m_pScrollBar->SetScrollInfo(static_cast<int>(m_visibleItems.size()), static_cast<int>(GetVisibleCount()));
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    SCROLLBARCALLBACK2 callback;
    callback.pfnScroll = &CCustomTreeCtrl2::CustomScrollBarCallback;
    callback.pOwner = this;
    m_pScrollBar->SetCallbackFun(callback);
}

void CCustomTreeCtrl2::CustomScrollBarCallback(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position)
{
    if (auto* tree = dynamic_cast<CCustomTreeCtrl2*>(owner)) tree->ScrollBarPosChanged(bar, vertical, position);
}

void CCustomTreeCtrl2::ScrollBarPosChanged(void*, int, int position)
{
    if (position < 0 || position >= static_cast<int>(m_visibleItems.size())) return;
    const HTREEITEM item = m_visibleItems[static_cast<size_t>(position)];
    if (item == GetFirstVisibleItem()) return;
    SendMessage(WM_SETREDRAW, FALSE);
    SelectSetFirstVisible(item);
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

void CCustomTreeCtrl2::UpdateExpandedItemLst()
{
    m_visibleItems.clear();
    for (HTREEITEM item = GetRootItem(); item; item = GetNextVisibleItem(item)) m_visibleItems.push_back(item);
}

void CCustomTreeCtrl2::UpdateScrollPos()
{
    if (!m_pScrollBar) return;
    const auto at = std::find(m_visibleItems.begin(), m_visibleItems.end(), GetFirstVisibleItem());
    if (at == m_visibleItems.end()) return;
    const int last = std::max(0, m_pScrollBar->GetTotal() - m_pScrollBar->GetOnePageCount());
    m_pScrollBar->SetScrollPos(std::clamp(static_cast<int>(at - m_visibleItems.begin()), 0, last));
}

void CCustomTreeCtrl2::AfterExpansion()
{
    UpdateExpandedItemLst();
    if (m_pScrollBar) m_pScrollBar->SetScrollInfo(static_cast<int>(m_visibleItems.size()), static_cast<int>(GetVisibleCount()));
    UpdateScrollPos();
    Invalidate(TRUE);
}

void CCustomTreeCtrl2::OnTvnItemexpanded(NMHDR*, LRESULT* result)
{
    AfterExpansion();
    if (result) *result = 0;
}

void CCustomTreeCtrl2::OnDestroy()
{
    if (m_pScrollBar) {
        m_pScrollBar->DestroyWindow();
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
    }
    Default();
}
