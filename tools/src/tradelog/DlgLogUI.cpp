/*
 * Hosts several log pages above a bottom row that holds the tabs, a date picker and three frame
 * buttons. AddLogEntry puts a line on page 0 and, for types 1 to 3, also on the page with that
 * index, while the history page is filled from the store for the picker's day. Selecting a tab
 * shows its page and hides the others, with the picker visible for the history page alone. The
 * buttons send named instructions to a frame service, and two flags remember which of each
 * opposite pair comes next.
 */
#include "tools/tradelog/DlgLogUI.h"

#include <vector>

#include "platform/commctrl_datetime.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"
#include "tools/tradelog/TradeLogStore.h"
#include "tools/tradelog/TradeLogTime.h"

namespace zrtools {

namespace {

constexpr int FirstPageId = 2001;
constexpr int ButtonGap = 2;
// The order matters: AddLogEntry uses the type as a page index, so a line of type 2 appears under
// the third name.
constexpr const wchar_t* PageNames[CDlgLogUI::PageCount] = { L"全部日志", L"交易日志", L"条件单日志", L"止盈止损单日志",
                                                             L"历史日志" };

// The picker's day: a day before now in the trade log's time.
SYSTEMTIME Yesterday()
{
    // The subtraction is in milliseconds: 86400 * 1000 is 86,400,000, which still fits a 32-bit
    // int.
    const std::wstring date = FormatLogDateAt(TradeLogNow() - 86400 * 1000);
    SYSTEMTIME day {};
    // The fields are cut out by position: four digits at 0, two at 5 and two at 8, with a
    // one-character separator between them. A different date layout from FormatLogDateAt would
    // break this, and std::stoi throws on text without a leading number. It reads base 10, so "08"
    // gives 8.
    day.wYear = static_cast<WORD>(std::stoi(date.substr(0, 4)));
    day.wMonth = static_cast<WORD>(std::stoi(date.substr(5, 2)));
    day.wDay = static_cast<WORD>(std::stoi(date.substr(8, 2)));
    return day;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgLogUI, CDialogEx)
    ON_WM_SIZE()
    ON_NOTIFY(CCustomTab::CTN_SHEETSELECTED, CDlgLogUI::TabId, OnTabSelected)
    ON_NOTIFY(DTN_DATETIMECHANGE, CDlgLogUI::PickerId, OnDateChanged)
    ON_BN_CLICKED(CDlgLogUI::HideButtonId, OnHide)
    ON_BN_CLICKED(CDlgLogUI::MaximizeButtonId, OnMaximize)
    ON_BN_CLICKED(CDlgLogUI::PopupButtonId, OnPopup)
END_MESSAGE_MAP()

const platform::DialogTemplate& CDlgLogUI::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 310, 177, WS_CHILD | DS_CONTROL | DS_SETFONT);
        t.Font(L"宋体", 11);
        t.Control(TabId, L"MFCCustomTabCtrl", L"", WS_CHILD | WS_VISIBLE, 0, 163, 200, 14);
        t.Control(PickerId, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_RIGHTALIGN, 200, 163, 62,
                  14);
        // The three buttons have no WS_VISIBLE and so start hidden, but Layout still reserves
        // their width.
        t.Control(HideButtonId, L"Button", L"━", WS_CHILD | BS_PUSHBUTTON, 264, 163, 14, 14);
        t.Control(MaximizeButtonId, L"Button", L"☐", WS_CHILD | BS_PUSHBUTTON, 280, 163, 14, 14);
        t.Control(PopupButtonId, L"Button", L"△", WS_CHILD | BS_PUSHBUTTON, 296, 163, 14, 14);
        return t;
    }();
    return dialog;
}

bool CDlgLogUI::CreateIn(CWnd* parent)
{
    // The template names the tab control by window class, and dialog creation fails on an unknown
    // class, so registration comes first.
    CCustomTab::RegisterWindowClass();
    return CreateIndirect(&Template(), parent) != FALSE;
}

BOOL CDlgLogUI::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_tab.SubclassDlgItem(TabId, this);
    m_picker.SubclassDlgItem(PickerId, this);
    m_hideButton.SubclassDlgItem(HideButtonId, this);
    m_maximizeButton.SubclassDlgItem(MaximizeButtonId, this);
    m_popupButton.SubclassDlgItem(PopupButtonId, this);

    for (int i = 0; i < PageCount; ++i) m_tab.AddTabSheet(PageNames[i], std::to_wstring(i + 1), {});
    m_tab.SetTabSheetPartition(1);
    m_tab.SetActiveTabSheet(0, false);
    m_tab.SetActiveColor(RGB(250, 250, 250));
    m_tab.SetActiveTextColor(RGB(0, 0, 250));
    m_tab.SetMouseHoverColor(RGB(255, 255, 255));
    m_tab.ReDraw(TRUE);

    for (int i = 0; i < PageCount; ++i) {
        m_pages[static_cast<std::size_t>(i)].CreatePage(this, static_cast<UINT>(FirstPageId + i));
        // Page 0 starts visible to match the tab sheet made active above.
        m_pages[static_cast<std::size_t>(i)].ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
    }
    m_picker.ShowWindow(SW_HIDE);
    // LoadHistory passes the picker's text to the store as the day, so this format also decides
    // the key that is looked up.
    m_picker.SetFormat(L"yyyy-MM-dd");
    SYSTEMTIME yesterday = Yesterday();
    m_picker.SetTime(&yesterday);
    // Sizing messages sent during creation came before m_tab was attached and were skipped, so the
    // first real placement happens here. LoadHistory follows SetTime because it reads the day from
    // the picker.
    Layout();
    LoadHistory();
    return TRUE;
}

void CDlgLogUI::OnSize(UINT, int, int)
{
    Default();
    Layout();
}

// Works from the right edge inwards, giving the tabs what is left. With a 600 by 300 client, a
// strip 20 high, buttons 20 wide and a picker 100 wide, pages are 279 high and the row starts at
// 280; the buttons go to x 580, 558 and 536, the picker to 434, and the tabs get 432.
void CDlgLogUI::Layout()
{
    if (!m_tab.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CRect strip;
    m_tab.GetClientRect(&strip);
    const int h = strip.Height();
    const int top = client.Height() - h;
    for (CDlgLog& page : m_pages)
        if (page.GetSafeHwnd()) page.MoveWindow(0, 0, client.Width(), client.Height() - h - 1);
    CRect button;
    m_hideButton.GetWindowRect(&button);
    const int width = button.Width();
    int right = client.Width();
    for (CButton* placed : { &m_popupButton, &m_maximizeButton, &m_hideButton }) {
        placed->MoveWindow(right - width, top, width, h);
        right -= width + ButtonGap;
    }
    CRect picker;
    m_picker.GetWindowRect(&picker);
    m_picker.MoveWindow(right - picker.Width(), top, picker.Width(), h);
    right -= picker.Width() + ButtonGap;
    // A narrow window can push right below zero, and the clamp keeps the tab width from going
    // negative.
    m_tab.MoveWindow(0, top, std::max(0, right), h);
}

void CDlgLogUI::ShowPage(int index)
{
    if (m_picker.GetSafeHwnd()) m_picker.ShowWindow(SW_HIDE);
    for (int i = 0; i < PageCount; ++i) {
        CDlgLog& page = m_pages[static_cast<std::size_t>(i)];
        if (page.GetSafeHwnd()) page.ShowWindow(i == index ? SW_SHOW : SW_HIDE);
    }
    if (index == HistoryPage && m_picker.GetSafeHwnd()) m_picker.ShowWindow(SW_SHOW);
}

void CDlgLogUI::OnTabSelected(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int index = m_tab.GetActiveTabSheet();
    // An index outside the page range, such as -1 for no active sheet, leaves the current page
    // showing.
    if (index >= 0 && index < PageCount) ShowPage(index);
}

void CDlgLogUI::OnDateChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    LoadHistory();
}

void CDlgLogUI::AddLogEntry(int type, const std::optional<std::wstring>& time, const Json::Value& account,
                            const std::wstring& text)
{
    // Other types are dropped, which also keeps the type a valid page index below.
    if (type < 0 || type > 3) return;
    Json::Value meta;
    // Without an account meta stays null, and AddRow then shows the line without storing it.
    if (!account.isNull()) {
        meta = Json::Value(Json::objectValue);
        meta[L"EAccount"] = account;
        meta[L"Type"] = type;
    }
    // A line is stored once at most. Type 0 is stored by page 0; type 2 is shown on page 0 with
    // store false, then shown and stored by page 2.
    m_pages[0].AddRow(time, meta, type == 0, text);
    if (type > 0) m_pages[static_cast<std::size_t>(type)].AddRow(time, meta, true, text);
}

void CDlgLogUI::ClearPages()
{
    for (CDlgLog& page : m_pages)
        if (page.GetSafeHwnd()) page.ClearRows();
}

void CDlgLogUI::LoadHistory()
{
    CDlgLog& history = m_pages[HistoryPage];
    if (!history.GetSafeHwnd() || !m_picker.GetSafeHwnd()) return;
    CString day;
    m_picker.GetWindowText(day);
    std::vector<Json::Value> records;
    TradeLogStore::Instance().ReadDay(records, std::wstring(day));
    history.ClearRows();
    // Store false and a null meta keep lines just read from the store from being written back to
    // it. AddRow's row limit applies here too.
    for (const Json::Value& record : records)
        history.AddRow(JsonGetWString(record, L"Time", L""), Json::Value(), false, JsonGetWString(record, L"Log", L""));
}

// True means the service was found and given the instruction; the outcome of the instruction is
// not reported.
bool CDlgLogUI::RunFrameInstruction(const wchar_t* name)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return false;
    instructions->Execute(name, { { L"FrameCW", L"LogUI" } }, {});
    return true;
}

void CDlgLogUI::OnHide() { RunFrameInstruction(L"HideFrameCW"); }

void CDlgLogUI::OnMaximize()
{
    // The flag flips only if the instruction could be sent, so without the service the next click
    // asks for the same change again. OnPopup follows the same rule.
    if (RunFrameInstruction(m_maximized ? L"RestoreFrameCW" : L"MaximizeFrameCW")) m_maximized = !m_maximized;
}

void CDlgLogUI::OnPopup()
{
    if (RunFrameInstruction(m_poppedOut ? L"PushInFrameCW" : L"PopupFrameCW")) m_poppedOut = !m_poppedOut;
}

}  // namespace zrtools
