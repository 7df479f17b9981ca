#include "options/strategy/lists/DlgOptStgySys.h"

#include <map>

#include "dialogs/ZRFuncDialogTemplates.h"
#include "options/strategy/common/StgyTheme.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "platform/clock.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

BEGIN_MESSAGE_MAP(CDlgOptStgySys, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CDlgOptStgySys::CDlgOptStgySys() : CDialog(TemplateId, nullptr)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
    CCustomScrollBar::RegisterWindowClass();
}

CDlgOptStgySys::~CDlgOptStgySys()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgOptStgySys::Create(CWnd* parent) { return CreateIndirect(ZRFuncDialogTemplate(TemplateId), parent) && GetSafeHwnd(); }

int CDlgOptStgySys::RowHeight() const { return ScaleY(28); }

int CDlgOptStgySys::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    const RECT none {};
    scrollBar.Create(L"", WS_CHILD | WS_VISIBLE, none, this, ControlId);
    SCROLLBARCALLBACK callback;
    callback.pfnScroll = &OnScroll;
    callback.pOwner = this;
    scrollBar.SetCallbackFun(callback);
    scrollBar.SetScrollBarBKColor(QuoteTheme.background);
    scrollBar.SetScrollBarBlockLowColor(QuoteTheme.scrollThumb);
    scrollBar.SetScrollBarBlockHighColor(QuoteTheme.scrollThumbHighlight);
    scrollBar.SetScrollBarArrowLowColor(QuoteTheme.scrollThumb);
    scrollBar.SetScrollBarArrowHighColor(QuoteTheme.scrollThumbHighlight);
    scrollBar.SetScrollBarArrowUnableColor(QuoteTheme.scrollThumbDisabled);
    LoadSystemStrategies();
    SetTimer(TipTimer, TipDelayMs, nullptr);
    tip.CreateTip();
    return 0;
}

void CDlgOptStgySys::LoadSystemStrategies()
{
    std::map<std::wstring, std::vector<const StrategyTemplate*>> byCategory;
    for (const StrategyTemplate& strategy : StrategyTemplates()) byCategory[strategy.Category].push_back(&strategy);
    for (const auto& [category, templates] : byCategory) {
        AddGroup(category);
        for (const StrategyTemplate* strategy : templates) AddItem(*strategy);
    }
}

void CDlgOptStgySys::AddGroup(const std::wstring& category)
{
    for (const auto& group : groups)
        if (group->name == category) return;
    auto group = std::make_unique<Group>();
    group->name = category;
    groups.push_back(std::move(group));
}

void CDlgOptStgySys::AddItem(const StrategyTemplate& strategy)
{
    for (std::size_t g = 0; g < groups.size(); ++g) {
        Group& group = *groups[g];
        if (group.name != strategy.Category) continue;
        Item item;
        item.name = strategy.Name;
        item.id = static_cast<int>(group.items.size()) * 65536 + static_cast<int>(g);
        item.icon = strategy.Icon;
        item.description = strategy.Description;
        group.items.push_back(item);
        return;
    }
}

void CDlgOptStgySys::LayoutItems(int width)
{
    const int R = RowHeight(), x0 = ScaleX(5);
    int y = 0;
    for (const auto& group : groups) {
        y += R;
        std::vector<Item>& items = group->items;
        for (std::size_t i = 0; i < items.size(); i += 2) {
            const bool pair = i + 1 < items.size();
            const int L = pair ? (width - ScaleX(2)) / 2 : width - ScaleX(2);
            items[i].rect = { x0, y, x0 + L, y + R };
            if (pair) items[i + 1].rect = { x0 + L, y, x0 + 2 * L, y + R };
            y += R;
        }
    }
}

void CDlgOptStgySys::GetSelectedTemplate(StrategyTemplate& out) const
{
    out = StrategyTemplate();
    if (groups.empty()) return;
    const std::size_t g = static_cast<std::size_t>(selectedId & 0xFFFF), i = static_cast<std::size_t>(selectedId >> 16);
    if (g >= groups.size() || i >= groups[g]->items.size()) return;
    out.Name = groups[g]->items[i].name;
    out.Category = groups[g]->name;
}

void CDlgOptStgySys::OnSize(UINT, int cx, int cy)
{
    Default();
    client = { 0, 0, cx, cy };
    LayoutItems(cx);
    RECT before {};
    if (scrollBar.GetSafeHwnd()) scrollBar.GetWindowRect(&before);
    const int barWidth = ScaleX(10);
    if (scrollBar.GetSafeHwnd()) {
        scrollBar.MoveWindow(cx - barWidth, 0, barWidth, cy, TRUE);
        scrollBar.ShowWindow(cy < contentHeight ? SW_SHOW : SW_HIDE);
    }
    if (!groups.empty() && !groups.back()->items.empty()) {
        scrollBar.SetScrollInfo(groups.back()->items.back().rect.bottom, cy);
        if (before.bottom - before.top != cy) {
            scrollBar.SetScrollPos(0);
            scrollOffset = 0;
            Invalidate(FALSE);
        }
    }
}

BOOL CDlgOptStgySys::OnEraseBkgnd(CDC*) { return TRUE; }

int CDlgOptStgySys::TextIndent(const Item& item) const { return ScaleX(16) + (item.icon >= 0 ? ScaleX(10) : 0); }

void CDlgOptStgySys::PaintItems(HDC dc)
{
    const int w = client.right, R = RowHeight();
    platform::AnyGdiObject oldFont {};
    if (QuoteTheme.mediumFont) oldFont = ::SelectObject(dc, QuoteTheme.mediumFont);
    const HBRUSH ground = ::CreateSolidBrush(QuoteTheme.columnTab);
    const HBRUSH header = ::CreateSolidBrush(QuoteTheme.columnGroupBackground);
    const HBRUSH chosen = ::CreateSolidBrush(QuoteTheme.columnTabSelected);
    ::FillRect(dc, &client, ground);
    ::SetBkMode(dc, TRANSPARENT);
    int y = -scrollOffset;
    for (const auto& group : groups) {
        RECT band { 0, y, w, y + R };
        ::FillRect(dc, &band, header);
        band.left += 2;
        ::SetTextColor(dc, QuoteTheme.columnGroupText);
        ::DrawTextW(dc, group->name.c_str(), static_cast<int>(group->name.size()), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        y += R;
        for (std::size_t i = 0; i < group->items.size(); ++i) {
            const Item& item = group->items[i];
            RECT r = item.rect;
            ::OffsetRect(&r, 0, -scrollOffset);
            RECT textArea { r.left + ScaleX(16), r.top, r.right, r.bottom };
            if (item.icon >= 0) {
                if (Gdiplus::Bitmap* icons = StgyTheme.ImgStrategy) {
                    Gdiplus::Graphics graphics(dc);
                    graphics.DrawImage(icons, Gdiplus::Rect(r.left + ScaleX(5), r.top + ScaleY(4), ScaleX(16), ScaleY(16)),
                                       item.icon * 16, 0, 16, 16, Gdiplus::UnitPixel);
                }
                textArea.left += ScaleX(10);
            }
            if (item.id == selectedId) {
                const bool right = i % 2 == 1;
                RECT fill { textArea.left - ScaleX(2), textArea.top, textArea.right - (right ? ScaleX(13) : ScaleX(5)), textArea.bottom };
                ::FillRect(dc, &fill, chosen);
            }
            ::SetTextColor(dc, QuoteTheme.text);
            ::DrawTextW(dc, item.name.c_str(), static_cast<int>(item.name.size()), &textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            ::FrameRect(dc, &r, ground);
            y = r.bottom;
        }
    }
    contentHeight = y + scrollOffset;
    ::DeleteObject(ground);
    ::DeleteObject(header);
    ::DeleteObject(chosen);
    if (oldFont.value) ::SelectObject(dc, oldFont);
}

void CDlgOptStgySys::OnPaint()
{
    CPaintDC paint(this);
    const int w = client.right, h = client.bottom;
    if (w > 0 && h > 0) {
        const HDC dc = paint.GetSafeHdc();
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC memory = ::CreateCompatibleDC(dc);
        const HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap) {
            const auto old = ::SelectObject(memory, bitmap);
            PaintItems(memory);
            ::BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteObject(bitmap);
        }
        ::DeleteDC(memory);
    }
    if (scrollBar.GetSafeHwnd()) scrollBar.ShowWindow(client.bottom < contentHeight ? SW_SHOW : SW_HIDE);
}

const CDlgOptStgySys::Item* CDlgOptStgySys::ItemAt(POINT point) const
{
    const POINT content { point.x, point.y + scrollOffset };
    for (const auto& group : groups)
        for (const Item& item : group->items)
            if (::PtInRect(&item.rect, content)) return &item;
    return nullptr;
}

void CDlgOptStgySys::OnLButtonDown(UINT, CPoint point)
{
    if (const Item* item = ItemAt(point)) {
        selectedId = item->id;
        clickedRect = item->rect;
    }
    Invalidate(FALSE);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(notifyId, 1), static_cast<LPARAM>(static_cast<std::uint32_t>(m_hWnd)));
    // A double click's second press would select again and tell the parent twice.
    MSG pending;
    while (::PeekMessageW(&pending, m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
}

void CDlgOptStgySys::OnMouseMove(UINT, CPoint point)
{
    if (point.x != lastMouse.x || point.y != lastMouse.y) {
        lastMouse = point;
        lastMoveTick = ::GetTickCount();
        tipShown = false;
        if (tip.shown) {
            tip.text.clear();
            tip.shown = false;
            if (tip.GetSafeHwnd() && tip.IsWindowVisible()) tip.ShowWindow(SW_HIDE);
        }
    }
    if (!mouseTracked) {
        TRACKMOUSEEVENT track {};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        ::TrackMouseEvent(&track);
        mouseTracked = true;
    }
}

LRESULT CDlgOptStgySys::OnMouseLeave(WPARAM, LPARAM)
{
    mouseTracked = false;
    return 0;
}

void CDlgOptStgySys::OnTimer(UINT_PTR id)
{
    if (id != TipTimer || tipShown || !mouseTracked) return;
    // Unsigned: the difference is right across the counter's wrap.
    if (static_cast<DWORD>(::GetTickCount() - lastMoveTick) < TipDelayMs) return;
    POINT cursor {};
    ::GetCursorPos(&cursor);
    POINT inPanel = cursor;
    ::ScreenToClient(m_hWnd, &inPanel);
    const Item* item = ItemAt(inPanel);
    POINT at = cursor;
    if (CWnd* main = AfxGetMainWnd()) ::ScreenToClient(main->GetSafeHwnd(), &at);
    tip.ShowTip(item ? item->description : std::wstring(), at);
    tipShown = true;
}

BOOL CDlgOptStgySys::OnMouseWheel(UINT, short delta, CPoint)
{
    const int step = ScaleY(5);
    int position = scrollBar.GetSafeHwnd() ? scrollBar.GetPos() : scrollOffset;
    if (delta < 0 && client.bottom + position < scrollBar.GetTotal()) {
        position += step;
    } else if (delta > 0 && position > 0) {
        position -= step;
    }
    if (scrollBar.GetSafeHwnd()) scrollBar.SetScrollPos(position);
    scrollOffset = position;
    RepaintContent();
    return TRUE;
}

void CDlgOptStgySys::OnScroll(void* panel, CCustomScrollBar*, int, int position)
{
    auto* self = static_cast<CDlgOptStgySys*>(panel);
    self->scrollOffset = position;
    self->RepaintContent();
}

void CDlgOptStgySys::RepaintContent()
{
    if (!GetSafeHwnd()) return;
    RECT area = client;
    area.right -= 10;
    InvalidateRect(&area, FALSE);
}

}  // namespace zrfunc::stgy
