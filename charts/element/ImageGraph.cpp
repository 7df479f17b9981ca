/*
 * Image buttons that are drawn and hit-tested without windows of their own, and the group that
 * holds them. The group owns its buttons and one tip window, lays the buttons out from the right,
 * and offers each mouse event to them in turn until one returns non-zero. A button keeps its hover
 * state and repaints through the host's window; a state button also asks the host which of two
 * picture sets to show. Each button needs two rectangles: SetRect gives the one for drawing and
 * hit tests, SetScreenRect the one for repainting and placing tips. Pictures must be set and
 * measured before either layout runs.
 */
#include "charts/element/ImageGraph.h"

#include "charts/element/BaseUI.h"
#include "controls/ToolTip.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"

// ---- CPCustomGraph ----

void CPCustomGraph::Paint(HDC) {}

void CPCustomGraph::OnPaint(const PAINTSTRUCT& paint) { Paint(paint.hdc); }

// In these handlers 0 means not handled, which lets the group go on to its next button.
int CPCustomGraph::OnLButtonDown(UINT, int, int) { return 0; }

int CPCustomGraph::OnLButtonUp(UINT, int, int) { return 0; }

int CPCustomGraph::OnLButtonDblClk(UINT, int, int) { return 0; }

int CPCustomGraph::OnMouseMove(UINT, int, int) { return 0; }

int CPCustomGraph::HitTest(UINT, int x, int y)
{
    const POINT point { x, y };
    return PtInRect(&m_rect, point) ? 0 : 1;
}

void CPCustomGraph::OnMouseLeave() {}

void CPCustomGraph::SetRect(const RECT&) {}

void CPCustomGraph::SetData(int) {}

// ---- CPImageGraph ----

CPImageGraph::~CPImageGraph()
{
    if (!m_ownsImages) return;
    delete m_normal;
    // The same bitmap may fill several roles, so each pointer is compared with those already
    // deleted to avoid freeing it twice.
    if (m_hover != m_normal) delete m_hover;
    if (m_alternate != m_normal && m_alternate != m_hover) delete m_alternate;
}

void CPImageGraph::SetImages(Gdiplus::Bitmap* normal, Gdiplus::Bitmap* hover, Gdiplus::Bitmap* alternate)
{
    // Only the pointers change. The size stays that of the old picture until UpdateImageSize is
    // called, and nothing is repainted.
    m_normal = normal;
    m_hover = hover;
    m_alternate = alternate;
}

void CPImageGraph::UpdateImageSize()
{
    // Without a normal picture the size stays 0 by 0. Layout then gives the button an empty
    // rectangle, which no mouse position can hit.
    m_imageWidth = m_imageHeight = 0;
    if (!m_normal) return;
    m_imageWidth = ScaleX(static_cast<int>(m_normal->GetWidth()));
    m_imageHeight = ScaleY(static_cast<int>(m_normal->GetHeight()));
}

Gdiplus::Bitmap* CPImageGraph::Pick(Gdiplus::Bitmap* normal, Gdiplus::Bitmap* hover, Gdiplus::Bitmap* alternate) const
{
    // Hover wins when both state bits are set.
    if (m_state & Hovered) return hover;
    if (m_state & Alternate) return alternate;
    return normal;
}

namespace {

void DrawButtonImage(HDC dc, Gdiplus::Bitmap* image, const RECT& rect)
{
    if (!image || !dc) return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, static_cast<Gdiplus::REAL>(rect.left), static_cast<Gdiplus::REAL>(rect.top),
                       static_cast<Gdiplus::REAL>(rect.right - rect.left),
                       static_cast<Gdiplus::REAL>(rect.bottom - rect.top));
}

HWND ButtonHostWindow(CBaseUI* host) { return host && host->GetHost() ? host->GetHost()->hwnd : HWND(); }

}  // namespace

void CPImageGraph::Paint(HDC dc) { DrawButtonImage(dc, Pick(m_normal, m_hover, m_alternate), m_rect); }

int CPImageGraph::HitTest(UINT, int x, int y)
{
    const POINT point { x, y };
    return PtInRect(&m_rect, point) ? 1 : 0;
}

int CPImageGraph::OnLButtonUp(UINT flags, int x, int y) { return HitTest(flags, x, y); }

int CPImageGraph::OnMouseMove(UINT flags, int x, int y)
{
    if (!HitTest(flags, x, y)) {
        if (m_state & Hovered) OnMouseLeave();
        return 0;
    }
    // Repainting and showing the tip happen only on entry; further moves inside the button just
    // report that it was hit.
    if (m_state & Hovered) return 1;
    m_state |= Hovered;
    Invalidate();
    ShowTip();
    return 1;
}

void CPImageGraph::OnMouseLeave()
{
    // Makes a repeated call harmless, so the group may send a leave to a button that has already
    // handled one.
    if (!(m_state & Hovered)) return;
    m_state &= ~Hovered;
    Invalidate();
    HideTip();
}

void CPImageGraph::SetRect(const RECT& rect) { m_rect = rect; }

void CPImageGraph::Invalidate()
{
    HWND hwnd = ButtonHostWindow(m_host);
    if (!hwnd) return;
    // An empty width means no screen rectangle has been laid out, so the whole window is repainted
    // instead.
    if (m_screenRect.right <= m_screenRect.left) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    RECT client = m_screenRect;
    // A RECT is laid out as two consecutive points, left/top and right/bottom, so each corner can
    // be converted in place.
    ScreenToClient(hwnd, reinterpret_cast<POINT*>(&client.left));
    ScreenToClient(hwnd, reinterpret_cast<POINT*>(&client.right));
    InvalidateRect(hwnd, &client, TRUE);
}

void CPImageGraph::ShowTipText(const std::wstring& text)
{
    if (!m_toolTip) return;
    // The tip window is created on first use, since the host's window is needed as its parent.
    if (!m_toolTip->GetSafeHwnd()) {
        const RECT none {};
        m_toolTip->Create(none, CWnd::FromHandle(ButtonHostWindow(m_host)), 2048);
    }
    const SIZE size = m_toolTip->CalcSize(text.c_str());
    // The tip goes below the button's top edge by its own height plus 11: top 100 and tip height
    // 20 give y = 131.
    POINT at { m_screenRect.left, m_screenRect.top + size.cy + 11 };
    m_toolTip->Show(text.c_str(), &at, m_screenRect.right + 30);
}

void CPImageGraph::ShowTip() { ShowTipText(m_tip); }

void CPImageGraph::HideTip()
{
    if (m_toolTip && m_toolTip->GetSafeHwnd() && m_toolTip->IsShow()) m_toolTip->Hide();
}

// ---- CPStateImageGraph ----

CPStateImageGraph::~CPStateImageGraph()
{
    if (!m_ownsSecondImages) return;
    delete m_normal2;
    // Same rule against double deletion as in the base class, with a separate ownership flag for
    // the second set.
    if (m_hover2 != m_normal2) delete m_hover2;
    if (m_alternate2 != m_normal2 && m_alternate2 != m_hover2) delete m_alternate2;
}

void CPStateImageGraph::SetSecondImages(Gdiplus::Bitmap* normal, Gdiplus::Bitmap* hover, Gdiplus::Bitmap* alternate)
{
    m_normal2 = normal;
    m_hover2 = hover;
    m_alternate2 = alternate;
}

bool CPStateImageGraph::QueryState()
{
    bool state = false;
    // The host answers by writing through the pointer, so the message must be handled before
    // SendMsg returns. Without a host or an answer the state counts as off.
    if (m_host) m_host->SendMsg(m_stateMsg, reinterpret_cast<WPARAM>(&state), 0);
    return state;
}

void CPStateImageGraph::Paint(HDC dc)
{
    // m_firstSetWhenOn says which state the first set stands for: if it is true and the host
    // reports off, the second set is drawn. The host is asked on every paint, so a changed state
    // shows at the next repaint.
    const bool first = QueryState() == m_firstSetWhenOn;
    DrawButtonImage(dc, first ? Pick(m_normal, m_hover, m_alternate) : Pick(m_normal2, m_hover2, m_alternate2), m_rect);
}

void CPStateImageGraph::ShowTip()
{
    // The text is chosen when the tip opens; a state change while it is open doesn't alter it.
    m_tip = QueryState() ? m_onTip : m_offTip;
    ShowTipText(m_tip);
}

// ---- CPImageGraphGroup ----

CPImageGraphGroup::CPImageGraphGroup(CBaseUI* host) : CPCustomGraph(host), m_toolTip(std::make_unique<CToolTip>()) {}

CPImageGraphGroup::~CPImageGraphGroup()
{
    // The buttons use the group's tip window, so they go before it is destroyed.
    m_children.clear();
    if (m_toolTip && m_toolTip->GetSafeHwnd()) m_toolTip->DestroyWindow();
}

// The order of adding sets both the left-to-right position and who is asked first about an event.
// A null child isn't allowed, as the loops dereference each one unchecked.
void CPImageGraphGroup::Add(std::unique_ptr<CPImageGraph> child) { m_children.push_back(std::move(child)); }

void CPImageGraphGroup::Paint(HDC dc)
{
    if (!m_visible) return;
    for (const auto& child : m_children) child->Paint(dc);
}

void CPImageGraphGroup::OnPaint(const PAINTSTRUCT& paint)
{
    if (!m_visible) return;
    for (const auto& child : m_children) child->OnPaint(paint);
}

namespace {

// The first non-zero answer of the children, in insertion order.
template <class Call>
int OfferToButtons(bool visible, const std::vector<std::unique_ptr<CPImageGraph>>& children, Call call)
{
    // A hidden group reports everything as not handled, so its buttons get no clicks.
    if (!visible) return 0;
    for (const auto& child : children)
        if (const int answer = call(*child)) return answer;
    return 0;
}

}  // namespace

int CPImageGraphGroup::OnLButtonDown(UINT flags, int x, int y)
{
    return OfferToButtons(m_visible, m_children, [&](CPImageGraph& b) { return b.OnLButtonDown(flags, x, y); });
}

int CPImageGraphGroup::OnLButtonUp(UINT flags, int x, int y)
{
    return OfferToButtons(m_visible, m_children, [&](CPImageGraph& b) { return b.OnLButtonUp(flags, x, y); });
}

int CPImageGraphGroup::OnLButtonDblClk(UINT flags, int x, int y)
{
    return OfferToButtons(m_visible, m_children, [&](CPImageGraph& b) { return b.OnLButtonDblClk(flags, x, y); });
}

int CPImageGraphGroup::HitTest(UINT flags, int x, int y)
{
    return OfferToButtons(m_visible, m_children, [&](CPImageGraph& b) { return b.HitTest(flags, x, y); });
}

int CPImageGraphGroup::OnMouseMove(UINT flags, int x, int y)
{
    if (!m_visible) return 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->HitTest(flags, x, y)) continue;
        // The button left goes first, so that its tip is gone before the next one shows its own.
        const int index = static_cast<int>(i);
        if (m_hovered >= 0 && m_hovered != index) m_children[static_cast<std::size_t>(m_hovered)]->OnMouseLeave();
        const int answer = m_children[i]->OnMouseMove(flags, x, y);
        if (!answer) continue;
        m_hovered = index;
        return answer;
    }
    // Reached when no button accepted the move, so the one hovered before drops its highlight and
    // tip.
    if (m_hovered >= 0) m_children[static_cast<std::size_t>(m_hovered)]->OnMouseLeave();
    m_hovered = -1;
    return 0;
}

void CPImageGraphGroup::OnMouseLeave()
{
    if (!m_visible) return;
    if (m_hovered >= 0 && static_cast<std::size_t>(m_hovered) < m_children.size())
        m_children[static_cast<std::size_t>(m_hovered)]->OnMouseLeave();
    m_hovered = -1;
}

template <class Place>
void CPImageGraphGroup::LayOut(const RECT& rect, Place place)
{
    // Works backwards from the right edge with gaps of 5. With right = 300, a last button 30 wide
    // takes 270 to 300 and a 20 wide one before it 245 to 265. The left edge of rect isn't
    // checked, so a long row can run past it.
    int right = rect.right;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        CPImageGraph& child = **it;
        const RECT at { right - child.GetImageWidth(), rect.top, right, rect.top + child.GetImageHeight() };
        place(child, at);
        right = at.left - 5;
    }
}

void CPImageGraphGroup::SetRect(const RECT& rect)
{
    // A hidden group ignores the new position, so layout has to be done again once it is visible.
    if (!m_visible) return;
    m_rect = rect;
    LayOut(rect, [](CPImageGraph& child, const RECT& at) { child.SetRect(at); });
    // Shrinks the group's rectangle to start at its leftmost button; the other three edges stay as
    // passed in.
    if (!m_children.empty()) m_rect.left = m_children.front()->GetRect().left;
}

void CPImageGraphGroup::SetScreenRect(const RECT& rect)
{
    if (!m_visible) return;
    // Uses the same layout as SetRect, so both sets of rectangles match as long as rect is the
    // same area in screen coordinates.
    LayOut(rect, [](CPImageGraph& child, const RECT& at) { child.SetScreenRect(at); });
}

void CPImageGraphGroup::SetData(int data)
{
    if (!m_visible) return;
    for (const auto& child : m_children) child->SetData(data);
}
