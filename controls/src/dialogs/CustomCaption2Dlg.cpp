/*
 * Shows an embedded window through a clipping child dialog, m_pLimitDlg, and scrolls it with a
 * custom bar at the right edge. OnSize gives the clip dialog its full width, and OnDlgSizeChanged
 * compares the heights, shows or hides the bar and narrows the clip dialog beside it. The bar
 * reports positions through a static callback that ends in ScrollBarPosChanged, which moves the
 * embedded window. m_bLimitNarrowed records whether the current width already allows for the bar,
 * so code that sets a full width must clear it. m_bOwnLimitDlg decides whether the clip dialog is
 * deleted here.
 */
#include "controls/CustomCaption2Dlg.h"

#include <algorithm>

#include "controls/CustomScrollBar2.h"
#include "controls/LimitDlg.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/DialogResources.h"
#include "platform/gdiplus.h"
#include "platform/winuser_controls.h"
#include "sdk/ui/ThemeValues.h"

namespace {

constexpr int BarWidth = 10;
// One more than the bar's width, which leaves the border line free: with a right edge of 400 the
// bar covers 389 to 399.
constexpr int BarRightGap = 11;  // from the bar's left edge to the client's right edge

}  // namespace

BEGIN_MESSAGE_MAP(CCustomCaption2Dlg, CCustomCaptionDlg)
ON_MESSAGE(DlgSizeChangedMsg, OnDlgSizeChanged)
ON_WM_DESTROY()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CCustomCaption2Dlg::CCustomCaption2Dlg(UINT templateId, CWnd* parent) : CCustomCaptionDlg(templateId, parent) {}

CCustomCaption2Dlg::~CCustomCaption2Dlg()
{
    // Windows never made, or made but never destroyed through WM_DESTROY.
    delete m_pScrollBar;
    // A clip dialog passed in through SetLimitDlg stays the caller's to delete.
    if (m_bOwnLimitDlg) delete m_pLimitDlg;
}

BOOL CCustomCaption2Dlg::OnInitDialog()
{
    // Must come first: it loads the theme colours that the close button is given below.
    CCustomCaptionDlg::OnInitDialog();
    if (m_pEmbedWnd && ::IsWindow(m_pEmbedWnd->GetSafeHwnd())) CreateLimitDlg();
    m_btnClose.SetBGColor(m_clrTitleBack, m_clrTitleBack, m_clrTitleBack);
    return TRUE;
}

LRESULT CCustomCaption2Dlg::OnThemeChanged(UINT message, LPARAM lParam)
{
    // The base loads its own set first; the values below then replace it. The title brush is not
    // made again here and stays the base's.
    CCustomCaptionDlg::OnThemeChanged(message, lParam);
    const int side = Scaled(31);
    m_btnClose.SetBgImageInfo(GetSkinImage(L"弹出式窗口", L"关闭按钮2"), 3);
    m_btnClose.SetBestSize(side, side);

    GetThemeColor(m_clrTitleBack, L"主框架标题栏背景颜色");
    GetThemeColor(m_clrBackground, L"主框架弹出式窗口背景颜色2");
    GetThemeColor(m_clrSunken, L"主框架弹出式窗口下沉颜色2");
    m_btnClose.SetBGColor(m_clrTitleBack, m_clrTitleBack, m_clrTitleBack);

    ThemeBrush(m_brBackground, L"交易区域背景颜色", COLOR_BTNFACE);
    ThemeBrush(m_brSunken, L"主框架弹出式窗口下沉颜色2", COLOR_WINDOW);
    ThemeBrush(m_brBorder, L"主框架弹出式窗口边框颜色2", COLOR_WINDOWFRAME);

    ThemeTitleFont(L"主框架弹出式窗口标题字体2", m_dScale);
    for (CVkImageButton2* button : { &m_btnRect1, &m_btnRect2, &m_btnRect3 })
        VKUI_InitBtnWithImage2(button, L"系统公共", L"直角按钮", 1);
    return 1;
}

bool CCustomCaption2Dlg::IsLimitWindow() const { return m_pLimitDlg && ::IsWindow(m_pLimitDlg->GetSafeHwnd()); }

void CCustomCaption2Dlg::OnSize(UINT type, int cx, int cy)
{
    CCustomCaptionDlg::OnSize(type, cx, cy);
    // The base has just measured m_rcClient; an empty one, as when minimised, leaves nothing to
    // lay out.
    if (::IsRectEmpty(&m_rcClient)) return;
    // Replaces the base's title strip, 24 units high, with one of 31.
    if (!IsChildDialog()) LayoutTitle(Scaled(31));
    if (!IsLimitWindow()) return;
    const int top = m_rcTitle.bottom;
    // Keeps one pixel free at each side for the border and a band of 30 scaled units at the
    // bottom. A 400 by 300 client at factor 1 has its title end at 32, so the clip dialog is 398
    // wide and 238 high.
    m_pLimitDlg->MoveWindow(m_rcClient.left + 1, top, m_rcClient.right - m_rcClient.left - 2,
                            m_rcClient.bottom - Scaled(30) - top);
    m_bLimitNarrowed = false;
}

void CCustomCaption2Dlg::CreateLimitDlg()
{
    if (!m_pLimitDlg) {
        auto* limit = new CLimitDlg(this);
        // The member is set only after the window exists. On failure it stays null, and
        // IsLimitWindow makes the scrolling code do nothing.
        if (limit->CreateIndirect(zrctrls::LibraryDialogTemplate(LimitTemplateId), this)) {
            limit->ShowWindow(SW_HIDE);
            m_pLimitDlg = limit;
            m_bOwnLimitDlg = true;
            m_bLimitNarrowed = false;
        } else {
            delete limit;
        }
    }
    if (!m_pScrollBar) {
        auto* bar = new CCustomScrollBar2(1);
        bar->Create(L"", WS_CHILD | WS_VISIBLE, RECT {}, this, ScrollBarId);
        bar->ShowWindow(SW_HIDE);
        bar->SetDrawMode(1);
        bar->SetScrollSpeed(12);
        bar->SetScrollBarBKColor(RGB(245, 245, 245));
        bar->SetScrollBarBlockHighColor(RGB(194, 194, 194));
        bar->SetScrollBarBlockLowColor(RGB(194, 194, 194));
        SCROLLBARCALLBACK2 callback;
        callback.pfnScroll = &CustomScrollBarCallback;
        callback.pOwner = this;
        bar->SetCallbackFun(callback);
        m_pScrollBar = bar;
    }
}

void CCustomCaption2Dlg::SetLimitDlg(CLimitDlg* limit)
{
    // Without this test, setting the same owned dialog again would delete it and keep the dangling
    // pointer.
    if (limit == m_pLimitDlg) return;
    if (m_bOwnLimitDlg && m_pLimitDlg) {
        if (m_pLimitDlg->GetSafeHwnd()) m_pLimitDlg->DestroyWindow();
        delete m_pLimitDlg;
    }
    m_pLimitDlg = limit;
    m_bOwnLimitDlg = false;
    m_bLimitNarrowed = false;
}

void CCustomCaption2Dlg::SetLimitDlgRect(const RECT& rect)
{
    if (!IsLimitWindow()) return;
    m_pLimitDlg->MoveWindow(&rect, TRUE);
    // The caller's rectangle counts as full width, so the flag is cleared before the call below,
    // which narrows it if the bar is needed.
    m_bLimitNarrowed = false;
    OnDlgSizeChanged(0, 0);
}

void CCustomCaption2Dlg::SetScrollInfo(int bar, const SCROLLINFO& info, BOOL)
{
    // Only the range and page are taken over; the position in the structure is ignored.
    if (bar == 1 && m_pScrollBar) m_pScrollBar->SetScrollInfo(info.nMax, static_cast<int>(info.nPage));
}

int CCustomCaption2Dlg::GetScrollPosition(int bar) const
{
    return bar == 1 && m_pScrollBar && m_pScrollBar->GetSafeHwnd() ? m_pScrollBar->GetPos() : 0;
}

int CCustomCaption2Dlg::SetScrollPosition(int bar, int position)
{
    if (bar == 1 && m_pScrollBar && m_pScrollBar->GetSafeHwnd()) m_pScrollBar->SetScrollPos(position);
    return 0;
}

void CCustomCaption2Dlg::ScrollBar()
{
    if (!m_pEmbedWnd || !m_pEmbedWnd->GetSafeHwnd() || !IsLimitWindow()) return;
    RECT limit {}, content {};
    m_pLimitDlg->GetClientRect(&limit);
    m_pEmbedWnd->GetClientRect(&content);
    // Counts 14 pixels less than the clip dialog's height: 238 gives 224, so content 230 high
    // already brings up the bar. The clip dialog's width is not touched here.
    const int visible = limit.bottom - limit.top - 14;
    const int total = content.bottom - content.top;
    m_bNeedScroll = visible < total;
    if (!m_pScrollBar || !m_pScrollBar->GetSafeHwnd()) return;
    m_pScrollBar->SetScrollInfo(total, visible);
    m_pScrollBar->ShowWindow(m_bNeedScroll ? SW_SHOW : SW_HIDE);
}

LRESULT CCustomCaption2Dlg::OnDlgSizeChanged(WPARAM, LPARAM)
{
    if (!m_pEmbedWnd || !m_pEmbedWnd->GetSafeHwnd() || !IsLimitWindow()) return 0;
    RECT content {}, limit {};
    m_pEmbedWnd->GetClientRect(&content);
    m_pLimitDlg->GetWindowRect(&limit);
    // The bar is a child of this dialog, so its top has to be in this dialog's client coordinates.
    ScreenToClient(&limit);
    const int total = content.bottom - content.top;
    const int visible = limit.bottom - limit.top;
    const bool barWindow = m_pScrollBar && m_pScrollBar->GetSafeHwnd();
    if (barWindow) m_pScrollBar->SetScrollInfo(total, visible);
    m_bNeedScroll = visible < total;
    if (barWindow) m_pScrollBar->ShowWindow(m_bNeedScroll ? SW_SHOW : SW_HIDE);
    // Narrowed once beside the bar, and widened again when the bar goes: a repeated
    // notification must not narrow the content further.
    if (m_bNeedScroll != m_bLimitNarrowed) limit.right += m_bNeedScroll ? -BarWidth : BarWidth;
    // With a width of 398, the first call that needs the bar gives 388 and sets the flag; a repeat
    // finds both flags equal and keeps 388; when the bar goes, the width returns to 398.
    m_bLimitNarrowed = m_bNeedScroll;
    if (m_bNeedScroll && barWindow)
        m_pScrollBar->MoveWindow(m_rcClient.right - BarRightGap, limit.top, BarWidth, limit.bottom - limit.top);
    m_pLimitDlg->SetWindowPos(nullptr, 0, 0, limit.right - limit.left, limit.bottom - limit.top,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

void CCustomCaption2Dlg::CustomScrollBarCallback(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position)
{
    // The callback is static, so the owner pointer leads back to the dialog; a window of another
    // class is ignored.
    if (auto* dialog = dynamic_cast<CCustomCaption2Dlg*>(owner)) dialog->ScrollBarPosChanged(bar, vertical, position);
}

void CCustomCaption2Dlg::ScrollBarPosChanged(CCustomScrollBar2*, int vertical, int position)
{
    if (!m_pEmbedWnd || !m_pEmbedWnd->GetSafeHwnd() || !IsLimitWindow()) return;
    const int p = std::max(position, 0);
    RECT at {};
    m_pEmbedWnd->GetWindowRect(&at);
    // In the clip dialog's coordinates the axis that is not scrolled can be passed back unchanged.
    m_pLimitDlg->ScreenToClient(&at);
    // Scrolling down moves the content up: vertical position 50 puts its top at -50.
    m_pEmbedWnd->SetWindowPos(nullptr, vertical ? at.left : -p, vertical ? -p : at.top, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCustomCaption2Dlg::OnDestroy()
{
    if (m_pScrollBar) {
        if (m_pScrollBar->GetSafeHwnd()) m_pScrollBar->DestroyWindow();
        delete m_pScrollBar;
        // Cleared so that the destructor does not delete the bar a second time; the clip dialog's
        // pointer and flag are reset for the same reason.
        m_pScrollBar = nullptr;
    }
    if (m_bOwnLimitDlg && m_pLimitDlg) {
        if (m_pLimitDlg->GetSafeHwnd()) m_pLimitDlg->DestroyWindow();
        delete m_pLimitDlg;
        m_pLimitDlg = nullptr;
        m_bOwnLimitDlg = false;
    }
    CCustomCaptionDlg::OnDestroy();
}

BOOL CCustomCaption2Dlg::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // The bar gets the wheel wherever the pointer is over the dialog. The cast keeps the sign bits
    // in the high word: -120 travels as 0xFF88.
    if (m_pScrollBar && m_pScrollBar->GetSafeHwnd())
        m_pScrollBar->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)), MAKELPARAM(point.x, point.y));
    return static_cast<BOOL>(Default());
}
