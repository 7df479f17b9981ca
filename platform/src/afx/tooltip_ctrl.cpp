// CToolTipCtrl: the framework's wrapper of the tool-tip control.
#include "platform/afx/afxtooltip.h"
#include "platform/afx/afxres.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

LRESULT TooltipCtrlSend(const CWnd* wnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return ::SendMessageW(wnd->GetSafeHwnd(), msg, wp, lp);
}

std::wstring StringResource(UINT id)
{
    const std::wstring* text = AfxFindStringResource(id);
    return text ? *text : std::wstring();
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                    pParentWnd ? pParentWnd->GetSafeHwnd() : HWND(), HMENU(), nullptr);
}

TTTOOLINFOW CToolTipCtrl::ToolFor(CWnd* pWnd, UINT_PTR nIDTool) const
{
    TTTOOLINFOW info;
    HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : HWND();
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = ::GetParent(hwnd) ? ::GetParent(hwnd) : hwnd;
        info.uId = static_cast<UINT_PTR>(hwnd.value);
    } else {
        info.hwnd = hwnd;
        info.uId = nIDTool;
    }
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    TTTOOLINFOW info = ToolFor(pWnd, lpRectTool ? nIDTool : 0);
    if (lpRectTool) info.rect = *lpRectTool;
    info.uFlags |= TTF_SUBCLASS;
    info.lpszText = const_cast<LPWSTR>(lpszText);
    return TooltipCtrlSend(this, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) ? TRUE : FALSE;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    std::wstring text = StringResource(nIDText);
    return AddTool(pWnd, text.c_str(), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOW info = ToolFor(pWnd, nIDTool);
    TooltipCtrlSend(this, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::Activate(BOOL bActivate) { TooltipCtrlSend(this, TTM_ACTIVATE, static_cast<WPARAM>(bActivate)); }

void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { TooltipCtrlSend(this, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }

void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOW info = ToolFor(pWnd, nIDTool);
    info.lpszText = const_cast<LPWSTR>(lpszText);
    TooltipCtrlSend(this, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    std::wstring text = StringResource(nIDText);
    UpdateTipText(text.c_str(), pWnd, nIDTool);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TTTOOLINFOW info = ToolFor(pWnd, nIDTool);
    wchar_t buffer[1024] {};
    info.lpszText = buffer;
    TooltipCtrlSend(this, TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&info));
    str = buffer;
}

BOOL CToolTipCtrl::GetToolInfo(TTTOOLINFOW& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    toolInfo = ToolFor(pWnd, nIDTool);
    return TooltipCtrlSend(this, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&toolInfo)) ? TRUE : FALSE;
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    if (!lpRect) return;
    TTTOOLINFOW info = ToolFor(pWnd, nIDTool);
    info.rect = *lpRect;
    TooltipCtrlSend(this, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(TooltipCtrlSend(this, TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::SetDelayTime(UINT nDelay) { TooltipCtrlSend(this, TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay)); }
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    TooltipCtrlSend(this, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(static_cast<WORD>(iTime), 0));
}
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const { return static_cast<int>(TooltipCtrlSend(this, TTM_GETDELAYTIME, dwDuration)); }
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return static_cast<int>(TooltipCtrlSend(this, TTM_SETMAXTIPWIDTH, 0, iWidth)); }
int CToolTipCtrl::GetMaxTipWidth() const { return static_cast<int>(TooltipCtrlSend(this, TTM_GETMAXTIPWIDTH)); }
void CToolTipCtrl::SetTipBkColor(COLORREF clr) { TooltipCtrlSend(this, TTM_SETTIPBKCOLOR, clr); }
void CToolTipCtrl::SetTipTextColor(COLORREF clr) { TooltipCtrlSend(this, TTM_SETTIPTEXTCOLOR, clr); }
void CToolTipCtrl::Pop() { TooltipCtrlSend(this, TTM_POP); }
void CToolTipCtrl::Update() { TooltipCtrlSend(this, TTM_UPDATE); }
