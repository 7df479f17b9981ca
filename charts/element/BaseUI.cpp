#include "charts/element/BaseUI.h"

#include <atomic>
#include <vector>

#include "charts/component/WndMsgAgent.h"

namespace {

// Elements are told apart by a number of their own, not by a pointer cut to 32 bits.
std::int32_t NextElementId()
{
    static std::atomic<std::int32_t> next { 1 };
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

ElementHost::ElementHost(HWND window) : hwnd(window), dc(window ? ::GetDC(window) : HDC()) {}

void ElementHost::ReleaseDC()
{
    if (!dc) return;
    ::ReleaseDC(hwnd, dc);
    dc = HDC();
}

CBaseUI::CBaseUI(ElementHost* host, CBaseUI* parent) : m_host(host), m_parent(parent), m_id(NextElementId())
{
    m_sender = m_id;
}

CBaseUI::~CBaseUI()
{
    if (!m_timerIds.empty() || m_inRepaintSet) GetWndMsgAgent()->RemoveElement(this);
    m_timerIds.clear();
    m_children.clear();
    m_lButtonDown = nullptr;
    m_lButtonUp = nullptr;
}

int CBaseUI::OnDestroyElement() { return 0; }

int CBaseUI::OnLButtonDown(UINT flags, POINT point) { return m_lButtonDown ? m_lButtonDown(flags, point) : 0; }

int CBaseUI::OnLButtonUp(UINT flags, POINT point) { return m_lButtonUp ? m_lButtonUp(flags, point) : 0; }

int CBaseUI::OnRButtonDown(UINT, POINT) { return 0; }

int CBaseUI::OnRButtonUp(UINT, POINT) { return 0; }

int CBaseUI::OnLButtonDblClk(UINT, POINT) { return 0; }

int CBaseUI::OnMouseWheel(UINT, short, int, int) { return 0; }

int CBaseUI::OnKeyDown(UINT, UINT, UINT) { return 0; }

int CBaseUI::OnKeyUp(UINT, UINT, UINT) { return 0; }

int CBaseUI::PostMsg(UINT, WPARAM, LPARAM) { return 0; }

int CBaseUI::SendMsg(UINT, WPARAM, LPARAM) { return 0; }

int CBaseUI::OnMouseMove(UINT, POINT) { return 0; }

void CBaseUI::OnMouseLeave() {}

int CBaseUI::OnMsg(UINT, void*, WPARAM, LPARAM) { return 0; }

int CBaseUI::HandleMessage(const MSG* message)
{
    if (!message || !m_visible) return 0;
    if (message->message == WM_MOUSELEAVE) {
        OnMouseLeave();
        return 1;
    }
    POINT point = message->pt;
    if (m_host && m_host->hwnd) ScreenToClient(m_host->hwnd, &point);

    // A child may leave the set, or take a sibling out, while it handles the message.
    std::vector<std::pair<std::int32_t, CBaseUI*>> children(m_children.begin(), m_children.end());
    for (const auto& [id, child] : children) {
        if (!m_children.count(id)) continue;
        if (PtInRect(child->GetRect(), point) && child->HandleMessage(message) == 1) return 1;
    }

    const bool inside = PtInRect(&m_rect, point) != FALSE;
    const WPARAM w = message->wParam;
    const LPARAM l = message->lParam;
    switch (message->message) {
    case WM_KEYDOWN: return OnKeyDown(static_cast<UINT>(w), LOWORD(static_cast<DWORD>(l)), HIWORD(static_cast<DWORD>(l)));
    case WM_KEYUP: return OnKeyUp(static_cast<UINT>(w), LOWORD(static_cast<DWORD>(l)), HIWORD(static_cast<DWORD>(l)));
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(w), point);
        return 1;
    case WM_LBUTTONDOWN:
        if (!inside) return 0;
        OnLButtonDown(static_cast<UINT>(w), point);
        return 1;
    case WM_LBUTTONUP:
        if (!inside) return 0;
        OnLButtonUp(static_cast<UINT>(w), point);
        return 1;
    case WM_LBUTTONDBLCLK:
        if (!inside) return 0;
        OnLButtonDblClk(static_cast<UINT>(w), point);
        return 1;
    case WM_RBUTTONDOWN: return OnRButtonDown(static_cast<UINT>(w), point) ? 1 : 0;
    case WM_RBUTTONUP: return OnRButtonUp(static_cast<UINT>(w), point) ? 1 : 0;
    case WM_MOUSEWHEEL:
        return OnMouseWheel(LOWORD(static_cast<DWORD>(w)), static_cast<short>(HIWORD(static_cast<DWORD>(w))),
                            GET_X_LPARAM(l), GET_Y_LPARAM(l));
    default: return 0;
    }
}

bool CBaseUI::Paint(HDC, const RECT* clip)
{
    if (!clip) return true;
    RECT overlap;
    return IntersectRect(&overlap, &m_rect, clip) != FALSE;
}

void CBaseUI::SetPos(int x, int y, int width, int height) { m_rect = { x, y, x + width, y + height }; }

RECT* CBaseUI::GetRect() { return &m_rect; }

int CBaseUI::GetWidth() { return m_rect.right - m_rect.left; }

int CBaseUI::GetHeight() { return m_rect.bottom - m_rect.top; }

void CBaseUI::SetVisible(bool visible) { m_visible = visible; }

bool CBaseUI::IsVisible() { return m_visible; }

void CBaseUI::Repaint()
{
    if (!m_visible) return;
    Paint(m_host ? m_host->dc : HDC(), nullptr);
}

void CBaseUI::RectToLocal(RECT* rect)
{
    if (!rect) return;
    OffsetRect(rect, -m_rect.left, -m_rect.top);
}

void CBaseUI::PointToLocal(POINT* point)
{
    if (!point) return;
    point->x -= m_rect.left;
    point->y -= m_rect.top;
}

void CBaseUI::RectToHost(RECT* rect)
{
    if (!rect) return;
    OffsetRect(rect, m_rect.left, m_rect.top);
}

void CBaseUI::PointToHost(POINT* point)
{
    if (!point) return;
    point->x += m_rect.left;
    point->y += m_rect.top;
}

void CBaseUI::OnTimer(UINT) {}

void CBaseUI::Invalidate()
{
    if (!m_visible) return;
    m_dirty = true;
    if (m_inRepaintSet) return;
    AddToRepaintSet(this);
    m_inRepaintSet = true;
}

void CBaseUI::SetTimer(UINT elementTimerId, UINT period)
{
    m_timerIds.insert(elementTimerId);
    GetWndMsgAgent()->SetElementTimer(elementTimerId, this, period);
}

void CBaseUI::KillTimer(UINT elementTimerId)
{
    if (!m_timerIds.count(elementTimerId)) return;
    GetWndMsgAgent()->KillElementTimer(elementTimerId, this);
    m_timerIds.erase(elementTimerId);
}

void CBaseUI::AddChild(CBaseUI* child)
{
    if (child && child != this) m_children[child->GetElementId()] = child;
}

void CBaseUI::RemoveChild(CBaseUI* child)
{
    if (child) m_children.erase(child->GetElementId());
}

CChildUI::CChildUI(ElementHost* host, CBaseUI* parent) : CBaseUI(host, parent)
{
    if (parent) parent->AddChild(this);
}

void CChildUI::DetachFromParent()
{
    if (m_parent) m_parent->RemoveChild(this);
}
