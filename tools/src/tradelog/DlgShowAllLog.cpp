/*
 * A pop-up window that hosts one CDlgLogUI across its whole client area and fills it with today's
 * stored lines. New lines are passed on through AddEntry. When TradeLoggedInMsg arrives, a posted
 * message leads to ReloadToday, which empties the pages and reads the store again. Closing the
 * window only hides it, so its contents remain for the next showing.
 */
#include "tools/tradelog/DlgShowAllLog.h"

#include <vector>

#include "sdk/util/JsonGetters.h"
#include "tools/tradelog/DlgLogUI.h"
#include "tools/tradelog/TradeLogStore.h"
#include "tools/tradelog/TradeLogTime.h"

namespace zrtools {

BEGIN_MESSAGE_MAP(CDlgShowAllLog, CDialogEx)
    ON_WM_SIZE()
    ON_MESSAGE(CDlgShowAllLog::AllLogReloadMsg, OnReload)
END_MESSAGE_MAP()

CDlgShowAllLog::CDlgShowAllLog() = default;

CDlgShowAllLog::~CDlgShowAllLog()
{
    // No delivery may reach the window after this.
    DetachHandler();
    if (GetSafeHwnd()) DestroyWindow();
}

const platform::DialogTemplate& CDlgShowAllLog::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 533, 185, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT);
        t.Caption(L"日志窗口").Font(L"宋体", 9);
        return t;
    }();
    return dialog;
}

bool CDlgShowAllLog::CreateOn(HWND parent)
{
    return CreateIndirect(&Template(), ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr) != FALSE;
}

BOOL CDlgShowAllLog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    auto logUI = std::make_unique<CDlgLogUI>();
    if (!logUI->CreateIn(this)) return TRUE;
    // Set only once the child window exists, so a non-null m_logUI means it was created.
    m_logUI = std::move(logUI);
    CRect client;
    GetClientRect(&client);
    m_logUI->MoveWindow(&client);
    m_logUI->ShowWindow(SW_SHOW);
    AddTodaysLines();
    m_logUI->SetFocus();
    if (m_msgHandler) m_msgHandler->AddMsg(TradeLoggedInMsg);
    // FALSE tells the dialog manager that focus was set by hand; TRUE would let it move focus to
    // the first control.
    return FALSE;
}

void CDlgShowAllLog::OnOK() { ShowWindow(SW_HIDE); }
void CDlgShowAllLog::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgShowAllLog::OnSize(UINT, int cx, int cy)
{
    Default();
    if (m_logUI && m_logUI->GetSafeHwnd()) m_logUI->MoveWindow(0, 0, cx, cy);
}

void CDlgShowAllLog::AddTodaysLines()
{
    std::vector<Json::Value> records;
    TradeLogStore::Instance().ReadDay(records, FormatLogDate());
    // The null account keeps these stored lines from being stored a second time.
    for (const Json::Value& record : records)
        m_logUI->AddLogEntry(JsonGetInt(record, L"Type", 0), JsonGetWString(record, L"Time", L""), Json::Value(),
                             JsonGetWString(record, L"Log", L""));
}

void CDlgShowAllLog::AddEntry(int type, const std::wstring& text, const Json::Value& account)
{
    // No time is given, so AddRow stamps the line with the current one. It is stored only if the
    // account is not null.
    if (m_logUI) m_logUI->AddLogEntry(type, std::nullopt, account, text);
}

void CDlgShowAllLog::ReloadToday()
{
    if (!m_logUI) return;
    // Without the clearing, today's lines would appear twice. It empties the history page as well,
    // so that page is loaded again at the end.
    m_logUI->ClearPages();
    AddTodaysLines();
    m_logUI->LoadHistory();
}

void CDlgShowAllLog::DropMessages()
{
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
}

void CDlgShowAllLog::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // The reload touches windows, so it is posted to the thread that owns them instead of running
    // inside the notification.
    if (msgId == TradeLoggedInMsg && GetSafeHwnd()) ::PostMessageW(GetSafeHwnd(), AllLogReloadMsg, 0, 0);
}

LRESULT CDlgShowAllLog::OnReload(WPARAM, LPARAM)
{
    ReloadToday();
    return 0;
}

}  // namespace zrtools
