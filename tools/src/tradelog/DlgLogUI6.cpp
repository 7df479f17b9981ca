/*
 * Two views of the lines held by the trade log service, one embedded and one pop-up, built on a
 * shared dialog with an owner-drawn list. The list knows only row counts and heights; DrawCell
 * fetches the text from the service while painting, newest line first. A service notification is
 * posted to the window, whose handler calls the view's Refresh: the embedded view spaces its
 * refreshes with a timer, the pop-up refreshes at once and keeps its scroll position. A double
 * click in the embedded view creates the pop-up on first use and shows it after that.
 */
#include "tools/tradelog/DlgLogUI6.h"

#include <vector>

#include "platform/clock.h"
#include "platform/winuser.h"
#include "sdk/component/LogUISvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace zrtools {

namespace {

using Veko::Kernel::GetNamedService;
namespace If = Veko::Interface;

constexpr int ServiceLineLimit = 500;

Veko::Utility::Handle<If::LogUISvcI> TradeLogService() { return GetNamedService<If::LogUISvcI, L"LogUISvc">(); }

// A service that is not available counts as an empty log.
int TradeLogLineCount()
{
    const auto log = TradeLogService();
    return log ? log->GetLogCount() : 0;
}

}  // namespace

// ---- What both views share ----

BEGIN_MESSAGE_MAP(TradeLogListDialog, CDialogEx)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(TradeLogListDialog::TradeLogRefreshMsg, OnRefreshMessage)
END_MESSAGE_MAP()

TradeLogListDialog::~TradeLogListDialog()
{
    // No delivery may reach the window after this.
    DetachHandler();
}

// Rows run opposite to the service's order: with 10 lines, row 0 reads index 9 and row 9 reads
// index 0. The count is read again on each call, so a row that no longer exists gives no text
// instead of a bad index.
std::optional<std::wstring> TradeLogListDialog::CellText(int row, int column)
{
    if (column != 0 && column != 1) return std::nullopt;
    const auto log = TradeLogService();
    if (!log) return std::nullopt;
    const int count = log->GetLogCount();
    if (row < 0 || row >= count) return std::nullopt;
    std::wstring time;
    std::wstring text;
    if (!log->GetLog(count - row - 1, time, text)) return std::nullopt;
    return column == 0 ? time : text;
}

void TradeLogListDialog::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // Posting lets the notifier return at once and runs the refresh on the thread that owns the
    // window.
    if (msgId == If::MsgTradeLogAdded && GetSafeHwnd()) ::PostMessageW(GetSafeHwnd(), TradeLogRefreshMsg, 0, 0);
}

BOOL TradeLogListDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (m_msgHandler) m_msgHandler->AddMsg(If::MsgTradeLogAdded);
    GetThemeColor(m_textColour, TextColourName);
    RECT client {};
    GetClientRect(&client);
    // On failure the dialog stays open without a list, which is why the other methods test the
    // list's handle first.
    if (!m_list.Create(client, this, ListId)) return TRUE;
    m_list.OwerDrawData();
    m_list.SetColorScheme(0);
    m_list.SetAlternateDrawBk();
    // DrawCell is a static callback that casts its user pointer back to TradeLogListDialog, so
    // this pointer must have that type and the dialog must outlive the list's painting.
    m_list.SetvoidPoint(this);
    m_list.m_pfnDrawCell = &TradeLogListDialog::DrawCell;
    m_list.SetTitleHeight(0);
    wchar_t untitled[] = L"";
    m_list.AddColumn(untitled, ScaleX(TimeColumnWidth), 0, CellFormat);
    m_list.AddColumn(untitled, ScaleX(TextColumnWidth), 0, CellFormat);
    m_list.SetItemHeight(ScaleY(RowHeight));
    // The list draws its own bars.
    m_list.ModifyStyle(WS_VSCROLL | WS_HSCROLL, 0);
    m_list.ShowWindow(SW_SHOW);
    // Each derived view supplies its own Refresh; the columns and the row height are set before it
    // fills in the rows.
    Refresh();
    return TRUE;
}

void TradeLogListDialog::SetRowsFromService()
{
    ++m_refreshes;
    if (!m_list.GetSafeHwnd()) return;
    const int count = TradeLogLineCount();
    // The limit does not cap the rows. With 600 lines the list is first emptied, counts and
    // heights alike, and then given all 600.
    if (count >= ServiceLineLimit) {
        m_list.SetItemCount(0, FALSE);
        m_list.SetItemsHeight(nullptr, 0);
        m_list.SetItemCount(0, TRUE);
    }
    // One height per row, so the vector's size has to match the count passed with it.
    std::vector<int> heights(static_cast<std::size_t>(count), ScaleY(RowHeight));
    m_list.SetItemCount(count, FALSE);
    m_list.SetItemsHeight(heights.data(), count);
    m_list.SetItemCount(count, TRUE);
}

void TradeLogListDialog::PlaceList()
{
    if (!m_list.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    m_list.MoveWindow(&client);
}

void TradeLogListDialog::OnSize(UINT, int, int) { PlaceList(); }

// The list paints everything.
BOOL TradeLogListDialog::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT TradeLogListDialog::OnRefreshMessage(WPARAM, LPARAM)
{
    Refresh();
    return 0;
}

void TradeLogListDialog::DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd*, void* user,
                                  CVkOwnerDrawList*)
{
    const auto* dialog = static_cast<const TradeLogListDialog*>(user);
    if (!dialog || !rect) return;
    const auto text = CellText(row, column);
    if (!text) return;
    // The DC belongs to the caller, so the previous font is put back after drawing. With a null
    // font the DC keeps the one it has.
    const HGDIOBJ oldFont = font ? HGDIOBJ(::SelectObject(dc, font)) : HGDIOBJ();
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, dialog->m_textColour);
    RECT cell = *rect;
    ::DrawTextW(dc, text->c_str(), -1, &cell, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    if (oldFont) ::SelectObject(dc, oldFont);
}

// ---- The view of a "LogUI6" window ----

BEGIN_MESSAGE_MAP(CDlgLogUI6, TradeLogListDialog)
    ON_WM_TIMER()
    ON_NOTIFY(NM_DBLCLK, TradeLogListDialog::ListId, OnListDoubleClick)
END_MESSAGE_MAP()

CDlgLogUI6::CDlgLogUI6() = default;

CDlgLogUI6::~CDlgLogUI6()
{
    // Notifications stop first, then the viewer's window goes before the object that owns it. The
    // own window is destroyed here, while the object is still a CDlgLogUI6, so messages sent
    // during destruction can still reach this class.
    DetachHandler();
    if (m_viewer && m_viewer->GetSafeHwnd()) m_viewer->DestroyWindow();
    m_viewer.reset();
    if (GetSafeHwnd()) DestroyWindow();
}

const platform::DialogTemplate& CDlgLogUI6::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 310, 177, WS_CHILD | DS_CONTROL | DS_SETFONT);
        t.Font(L"宋体", 9);
        return t;
    }();
    return dialog;
}

bool CDlgLogUI6::CreateOn(HWND parent)
{
    // A handle that is not a live window is replaced by a null parent.
    return CreateIndirect(&Template(), ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr) != FALSE;
}

// Runs at once if RefreshSpacing has passed since the last refresh, otherwise leaves it to the
// timer. SetTimer with the same id replaces the pending timer, so a burst of new lines ends in one
// delayed refresh, and none is lost because the count is read afresh then.
void CDlgLogUI6::Refresh()
{
    if (::GetTickCount() - m_lastRefresh < RefreshSpacing) {
        SetTimer(RefreshTimer, RefreshTimerPeriod, nullptr);
        return;
    }
    RefreshNow();
}

void CDlgLogUI6::RefreshNow()
{
    m_lastRefresh = ::GetTickCount();
    SetRowsFromService();
    Invalidate();
}

void CDlgLogUI6::OnTimer(UINT_PTR id)
{
    // A tick that comes too early does nothing, and the timer keeps firing until one qualifies. It
    // is killed after the refresh because window timers repeat.
    if (id == RefreshTimer && ::GetTickCount() - m_lastRefresh > RefreshSpacing) {
        RefreshNow();
        KillTimer(RefreshTimer);
    }
    Default();
}

void CDlgLogUI6::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    const auto frame = GetNamedService<If::UIFrameI, L"UIFrame">();
    if (!frame) return;
    if (!m_viewer) {
        auto viewer = std::make_unique<CDlgLogView6>();
        if (!viewer->CreateOn(frame->GetMainWnd())) return;
        // Kept only after its window was created, so a failed attempt is tried again on the next
        // double click.
        m_viewer = std::move(viewer);
    }
    m_viewer->ShowWindow(SW_SHOW);
}

// ---- The pop-up viewer ----

BEGIN_MESSAGE_MAP(CDlgLogView6, TradeLogListDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgLogView6::~CDlgLogView6()
{
    DetachHandler();
    if (GetSafeHwnd()) DestroyWindow();
}

const platform::DialogTemplate& CDlgLogView6::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 629, 235, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT);
        t.Caption(L"日志查看").Font(L"宋体", 9);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | BS_DEFPUSHBUTTON, 572, 214, 50, 14);
        return t;
    }();
    return dialog;
}

bool CDlgLogView6::CreateOn(HWND parent)
{
    return CreateIndirect(&Template(), ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr) != FALSE;
}

BOOL CDlgLogView6::OnInitDialog()
{
    TradeLogListDialog::OnInitDialog();
    PlaceList();
    return TRUE;
}

void CDlgLogView6::Refresh()
{
    // Resetting the rows could move the view, so the first visible row is saved and restored by
    // index. As new lines enter at row 0, one added line shifts the text down: row 5 then shows
    // what row 4 showed.
    const int start = List().GetSafeHwnd() ? List().GetRowStart() : 0;
    SetRowsFromService();
    if (List().GetSafeHwnd()) List().SetStartRow(start);
}

void CDlgLogView6::OnDestroy()
{
    // Ends the subscription made in OnInitDialog as soon as the window goes, even if the object
    // lives on.
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    Default();
}

}  // namespace zrtools
