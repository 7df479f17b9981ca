/*
 * A tip window that shows one log line and hides itself after a configured number of seconds.
 * ShowEntry replaces the row, shows the window and restarts the hide timer; a second, steady timer
 * restarts it again while the cursor is over the window. The delay and the state of the check box
 * come from the trade settings when the object is built, and a click on the check box writes its
 * state back. The window is hidden and reused, not destroyed, between tips.
 */
#include "tools/tradelog/DlgShowTempLog.h"

#include <algorithm>

#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/util/JsonGetters.h"
#include "tools/shell/ZRToolsApp.h"
#include "tools/tradelog/DlgShowAllLog.h"

namespace zrtools {

namespace {

Veko::Utility::Handle<Veko::Interface::VKTConfigI> TradeSettings()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgShowTempLog, CDialogEx)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_BN_CLICKED(CDlgShowTempLog::CloseButtonId, OnCloseClicked)
    ON_BN_CLICKED(CDlgShowTempLog::AllLogButtonId, OnAllLogClicked)
    ON_BN_CLICKED(CDlgShowTempLog::NoMoreCheckId, OnNoMoreClicked)
END_MESSAGE_MAP()

CDlgShowTempLog::CDlgShowTempLog()
{
    const auto settings = TradeSettings();
    // Without the settings service both members keep their initial values.
    if (!settings) return;
    Json::Value section;
    settings->GetSection(TradeTipSection, section);
    m_displaySeconds = JsonGetInt(section, TradeTipSecondsKey, 2);
    // The setting says whether tips are shown, while m_noMore says the opposite, so true becomes
    // 0. A missing key counts as shown.
    m_noMore = JsonGetBool(section, TradeTipShownKey, true) ? 0 : 1;
}

const platform::DialogTemplate& CDlgShowTempLog::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 431, 54, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
        t.Caption(L"交易提示").Font(L"宋体", 9);
        t.ExStyle(WS_EX_TOOLWINDOW);
        t.Control(AllLogButtonId, L"Button", L"查看全部日志", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 318, 40,
                  60, 14);
        t.Control(CloseButtonId, L"Button", L"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 380, 40, 50, 14);
        t.Control(NoMoreCheckId, L"Button", L"不再提醒", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 2, 42, 60,
                  10);
        return t;
    }();
    return dialog;
}

bool CDlgShowTempLog::CreateOn(HWND parent)
{
    return CreateIndirect(&Template(), ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr) != FALSE;
}

BOOL CDlgShowTempLog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_allLogButton.SubclassDlgItem(AllLogButtonId, this);
    m_closeButton.SubclassDlgItem(CloseButtonId, this);
    m_noMoreCheck.SubclassDlgItem(NoMoreCheckId, this);
    m_noMoreCheck.SetCheck(m_noMore ? BST_CHECKED : BST_UNCHECKED);
    if (m_page.CreatePage(this, PageId)) {
        Layout();
        m_page.ShowWindow(SW_SHOW);
    }
    SetTimer(HoverTimer, HoverPeriod, nullptr);
    return TRUE;
}

// Overridden to do nothing, so an OK command does not end the dialog.
void CDlgShowTempLog::OnOK() {}
void CDlgShowTempLog::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgShowTempLog::OnSize(UINT, int, int)
{
    Default();
    Layout();
}

// Puts the page above a bottom row of controls. With a 600 by 100 client, a close button of 80 by
// 20 and an all-log button 90 wide, the page is 79 high, the buttons start at y 80, close sits at
// x 518 and the other at 428, touching it. The check box goes 5 pixels lower, at y 85.
void CDlgShowTempLog::Layout()
{
    if (!m_page.GetSafeHwnd() || !m_closeButton.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CRect close;
    m_closeButton.GetWindowRect(&close);
    CRect allLog;
    m_allLogButton.GetWindowRect(&allLog);
    CRect noMore;
    m_noMoreCheck.GetWindowRect(&noMore);
    m_page.MoveWindow(0, 0, client.Width(), client.Height() - close.Height() - 1);
    const int top = client.bottom - close.Height();
    m_closeButton.MoveWindow(client.right - close.Width() - 2, top, close.Width(), close.Height());
    m_allLogButton.MoveWindow(client.right - allLog.Width() - close.Width() - 2, top, allLog.Width(), allLog.Height());
    m_noMoreCheck.MoveWindow(2, client.bottom - close.Height() + 5, noMore.Width(), noMore.Height());
}

void CDlgShowTempLog::RestartHideTimer()
{
    // Setting a timer that is already running replaces it, so the countdown starts over; a delay
    // of 2 gives 2000 ms. The clamp keeps a negative setting from turning into a huge unsigned
    // delay.
    SetTimer(HideTimer, static_cast<UINT>(std::max(0, m_displaySeconds)) * 1000u, nullptr);
}

void CDlgShowTempLog::ShowEntry(int type, const std::wstring& text)
{
    const wchar_t* caption = nullptr;
    switch (type) {
    case 1: caption = L"交易日志"; break;
    case 2: caption = L"条件单日志"; break;
    case 3: caption = L"止损止盈单日志"; break;
    // Other types leave caption null, and the window keeps the title it already has.
    default: break;
    }
    // A caption set again repaints the frame; a burst of tips of one kind keeps it.
    CString shown;
    GetWindowText(shown);
    if (caption && std::wstring(shown) != caption) SetWindowText(caption);
    // Clearing first keeps the tip at a single row. The null meta below means AddRow shows the
    // line without storing it, despite the true argument.
    m_page.ClearRows();
    m_page.AddRow(std::nullopt, Json::Value(), true, text);
    ::SetWindowPos(GetSafeHwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(SW_SHOW);
    RestartHideTimer();
}

void CDlgShowTempLog::OnTimer(UINT_PTR id)
{
    if (id == HideTimer) {
        // Window timers repeat, so this one is stopped once it has done its work.
        KillTimer(HideTimer);
        ShowWindow(SW_HIDE);
    } else if (id == HoverTimer) {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        CRect window;
        GetWindowRect(&window);
        // Hovering restarts the full delay instead of pausing it, so the window stays for that
        // long after the cursor leaves. The visibility test stops a cursor resting where the
        // hidden window lies from restarting the timer.
        if (IsWindowVisible() && window.PtInRect(cursor)) RestartHideTimer();
    }
    Default();
}

void CDlgShowTempLog::OnCloseClicked() { ShowWindow(SW_HIDE); }

void CDlgShowTempLog::OnAllLogClicked()
{
    const CZRToolsApp* app = CZRToolsApp::Instance();
    // The application, its log window object or that window itself may not exist, and the click
    // then does nothing.
    if (app && app->AllLog() && app->AllLog()->GetSafeHwnd()) app->AllLog()->ShowWindow(SW_SHOW);
}

void CDlgShowTempLog::OnNoMoreClicked()
{
    m_noMore = m_noMoreCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    const auto settings = TradeSettings();
    if (!settings) return;
    Json::Value section;
    // The section is read again and only one key is changed, so its other settings survive the
    // write. A section that is not an object is replaced by an empty one, since a key can only be
    // set on an object.
    settings->GetSection(TradeTipSection, section);
    if (!section.isObject()) section = Json::Value(Json::objectValue);
    section[TradeTipShownKey] = m_noMore == 0;
    settings->SetSection(TradeTipSection, section);
}

}  // namespace zrtools
