/*
 * Lets the user measure server speeds, search the server groups and choose a preferred server to
 * lock on. The roster library's records are copied into m_catalogue, and both lists are filled
 * from its visible part, so a list row is an index into that part. A test runs in a child process
 * whose end the timer polls; RefreshStatus then fetches the scores and ShowServers displays them.
 * Choices stay in memory until OnOK writes them to the INI file. Library functions are checked for
 * null before use, so without them the lists stay empty.
 */
#include "speedtest/DlgTestSpeed.h"

#include <signal.h>

#include <cwctype>
#include <memory>
#include <vector>

#include "controls/VKUIFunctions.h"
#include "platform/codec.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "roster/SvcRosterBinding.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "service/LoginSettings.h"
#include "templates/LoginTemplates.h"

namespace Veko::Login {

namespace {

// Each limit is the room a text has in its record: the first field ends where the second begins,
// the second at the end of the record.
constexpr std::size_t GroupKeyLimit = svcroster::GroupNameOffset;
constexpr std::size_t GroupNameLimit = svcroster::GroupRecordSize - svcroster::GroupNameOffset;
constexpr std::size_t ServerNameLimit = svcroster::ServerIdentityOffset;
constexpr std::size_t ServerIdentityLimit = svcroster::ServerRecordSize - svcroster::ServerIdentityOffset;
constexpr std::size_t UserPathLimit = 259;
constexpr int QuoteServers = 1;
// The button's caption doubles as the test state: OnSpeedTestClicked compares it with TestText to
// decide between starting and stopping, so both places must use the same text.
constexpr const wchar_t* TestText = L"测速";
constexpr const wchar_t* StopText = L"停止";

const std::uint8_t* RecordAt(const void* array, int index, std::size_t size)
{
    return static_cast<const std::uint8_t*>(array) + static_cast<std::size_t>(index) * size;
}

// "userpath.ini" [PATH] userpath of the configuration folder, at most 259 characters.
std::string UserDataFolderText()
{
    std::vector<wchar_t> buffer(1024, L'\0');
    const std::wstring file = platform::GetCfgFolder() + L"/userpath.ini";
    GetPrivateProfileStringW(L"PATH", L"userpath", L"", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    std::wstring folder = buffer.data();
    // The cut counts wide characters and comes before the conversion, so it cannot split a
    // two-byte GBK character.
    if (folder.size() > UserPathLimit) folder.resize(UserPathLimit);
    return platform::WideToGbk(folder);
}

std::wstring Trimmed(const std::wstring& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::iswspace(text[begin])) ++begin;
    while (end > begin && std::iswspace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

void WriteServerKey(const wchar_t* key, const std::wstring& value)
{
    const std::wstring file = ServerIniPath();
    // An empty value is written as an empty text. A null pointer would delete the key instead, but
    // c_str() is never null.
    WritePrivateProfileStringW(L"Server", key, value.c_str(), file.c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgTestSpeed, CDialogEx)
    ON_NOTIFY(NM_CLICK, IDC_SPEED_SERVERS, OnServerClick)
    ON_NOTIFY(NM_CLICK, IDC_SPEED_GROUPS, OnGroupClick)
    ON_BN_CLICKED(IDC_SPEED_TEST, OnSpeedTestClicked)
    ON_BN_CLICKED(IDC_SPEED_FIND, OnFindClicked)
    ON_BN_CLICKED(IDC_SPEED_CLEAR, OnClearClicked)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgTestSpeed::CDlgTestSpeed(CWnd* parent) : CDialogEx(IDD_TEST_SPEED, parent) { RegisterLoginTemplates(); }

// OnDestroy ends only the polling, so a probe still running when the window closes is killed and
// collected here.
CDlgTestSpeed::~CDlgTestSpeed() { EndProbe(); }

INT_PTR CDlgTestSpeed::DoModal()
{
    // Switches to this module's state so that the dialog template is looked up in its own
    // resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CDialogEx::DoModal();
}

BOOL CDlgTestSpeed::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    LOGFONTW font {};
    // Without the theme font m_listFont stays empty, and SetUpLists then leaves the lists' fonts
    // as they are.
    if (GetThemeFont(font, L"通用中汉字")) {
        int height = static_cast<int>(font.lfHeight);
        ScaleHeightInPlace(height);
        font.lfHeight = height;
        m_listFont.CreateFontIndirect(&font);
    }
    m_speedTexts = ReadSpeedTexts();
    const SvcRosterFunctions& roster = SvcRoster();
    const std::string folder = UserDataFolderText();
    // The order matters from here on: the library gets its folder before it loads, the catalogue
    // is filled before SetUpLists lists its groups, and the statuses are fetched before
    // ShowServers asks for scores.
    if (roster.Initialize) roster.Initialize(folder.c_str());
    if (roster.ReloadAllData) roster.ReloadAllData();
    LoadServers();
    SetUpLists();
    RefreshStatus();

    m_search.SubclassDlgItem(IDC_SPEED_SEARCH, this);
    m_clearButton.SubclassDlgItem(IDC_SPEED_CLEAR, this);
    m_clearButton.ShowWindow(SW_HIDE);
    m_search.SetWindowText(SearchPlaceholder);
    m_searchColor = RGB(128, 128, 128);
    // A right extension of 0 marks the box as showing the placeholder. PreTranslateMessage and
    // Search both test it, so text, colour and extension must change together.
    m_search.SetRightExtension(0);

    // Read before the first ShowServers, which compares each server with it to set the preferred
    // mark.
    m_preferred = ReadServerIniText(L"Server", L"LockedOnServer");
    ::CheckDlgButton(m_hWnd, IDC_SPEED_LOCK_ONLY, ReadServerIniInt(L"Server", L"LockServerOnly", 0) != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (m_groupList.GetItemCount() > 0) {
        m_groupList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Selecting a row in code sends no NM_CLICK, so the servers are shown explicitly. front()
        // is valid because the list has one row for each visible group.
        ShowServers(m_catalogue.Groups()[m_catalogue.VisibleGroups().front()].key);
    }
    if (m_preferred.empty()) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SPEED_LOCK_ONLY), FALSE);
    PlaceClearButton();
    SetTimer(SpeedTestTimer, SpeedTestPeriod);
    return TRUE;
}

void CDlgTestSpeed::LoadServers()
{
    const SvcRosterFunctions& roster = SvcRoster();
    if (!roster.GetSvrGroupsCount || !roster.CreateSvrGroupArray || !roster.GetSvrGroups || !roster.FreeSvrGroupArray)
        return;
    const int wanted = CappedCount(roster.GetSvrGroupsCount(QuoteServers));
    if (wanted <= 0) return;
    void* groups = roster.CreateSvrGroupArray(wanted);
    if (!groups) return;
    // The library reports the count twice, and the second may differ. Taking the smaller keeps the
    // loop inside the allocated array: capped counts of 10 and 12 read 10 records.
    const int filled = std::min(wanted, CappedCount(roster.GetSvrGroups(QuoteServers, groups, wanted)));
    for (int g = 0; g < filled; ++g) {
        // The group's own copy: the library reads it back when asked for its servers.
        const std::vector<std::uint8_t> group(RecordAt(groups, g, svcroster::GroupRecordSize),
                                              RecordAt(groups, g, svcroster::GroupRecordSize) + svcroster::GroupRecordSize);
        RosterGroup copy { RecordText(group.data(), svcroster::GroupKeyOffset, GroupKeyLimit),
                           RecordText(group.data(), svcroster::GroupNameOffset, GroupNameLimit) };
        std::vector<RosterServer> servers;
        const int count = roster.GetRTDataSvrCount ? CappedCount(roster.GetRTDataSvrCount(group.data())) : 0;
        if (count > 0 && roster.CreateRTDataSvrObjArray && roster.GetRTDataSvrs && roster.FreeRTDataSvrObjArray) {
            if (void* array = roster.CreateRTDataSvrObjArray(count)) {
                const int got = std::min(count, CappedCount(roster.GetRTDataSvrs(group.data(), array, count)));
                for (int s = 0; s < got; ++s) {
                    const std::uint8_t* record = RecordAt(array, s, svcroster::ServerRecordSize);
                    servers.push_back({ RecordText(record, svcroster::ServerNameOffset, ServerNameLimit),
                                        RecordText(record, svcroster::ServerIdentityOffset, ServerIdentityLimit) });
                }
                roster.FreeRTDataSvrObjArray(array);
            }
        }
        // A group is added even when its servers could not be read; it then appears with an empty
        // server list.
        m_catalogue.AddGroup(std::move(copy), std::move(servers));
    }
    m_catalogue.ShowAll();
    // Freed only after the loop, since the records are read from this array; the catalogue holds
    // its own texts by then.
    roster.FreeSvrGroupArray(groups);
}

void CDlgTestSpeed::RefreshStatus()
{
    const SvcRosterFunctions& roster = SvcRoster();
    if (roster.ReloadDynData) roster.ReloadDynData();
    // Cleared before the functions are checked, so that old scores do not survive when new ones
    // cannot be read.
    m_catalogue.ClearStatuses();
    if (!roster.CreateSvrStatusObj || !roster.GetSvrStatus || !roster.FreeSvrStatusObj) return;
    for (const RosterServer& server : m_catalogue.AllServers()) {
        void* status = roster.CreateSvrStatusObj();
        if (!status) continue;
        const std::string identity = platform::WideToGbk(server.identity);
        // Only a return of 0 stores a score. A server without one has a blank speed cell, which
        // differs from a score of 0.
        if (roster.GetSvrStatus(identity.c_str(), status) == 0)
            m_catalogue.SetStatus(server.identity, RecordInt(status, svcroster::StatusScoreOffset));
        roster.FreeSvrStatusObj(status);
    }
}

void CDlgTestSpeed::SetUpLists()
{
    const HFONT font = m_listFont.GetSafeHandle() ? HFONT(m_listFont) : HFONT();
    VekoListStyle& groups = m_groupList.m_style;
    groups.m_clrBorder = RGB(169, 169, 169);
    groups.m_clrRow = RGB(255, 255, 255);
    groups.m_clrGrid = RGB(255, 255, 255);
    groups.m_nRowHeight = ScaleX(25);
    m_groupList.SubclassDlgItem(IDC_SPEED_GROUPS, this);
    if (font) m_groupList.SetTextFont(font);
    m_groupList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_groupList.ModifyStyle(0, LVS_SHOWSELALWAYS);
    m_groupList.ShowHighlightAlways(true);
    m_groupList.InsertColumn(0, L"站点", LVCFMT_LEFT, 145);
    FillGroupList();

    VekoListStyle& servers = m_serverList.m_style;
    servers.m_clrBorder = RGB(187, 187, 187);
    servers.m_clrRow = RGB(243, 243, 243);
    servers.m_clrAltRow = RGB(255, 255, 255);
    servers.m_clrGrid = RGB(226, 229, 236);
    servers.m_clrSelect = RGB(221, 231, 251);
    servers.m_clrSelectText = 0;
    servers.m_nRowHeight = ScaleX(22);
    servers.m_uFormat = DT_SINGLELINE | DT_VCENTER;
    servers.m_headerStyle.m_clrBackground = RGB(238, 238, 238);
    servers.m_headerStyle.m_clrSeparator = RGB(208, 213, 225);
    servers.m_headerStyle.m_clrLine = RGB(226, 229, 236);
    servers.m_headerStyle.m_nHeight = ScaleX(23);
    CRect place;
    if (CWnd* marker = GetDlgItem(IDC_SPEED_SERVERS_PLACE)) {
        marker->GetWindowRect(&place);
        // The marker's rectangle comes in screen coordinates, while a child window is created in
        // its parent's client coordinates.
        ScreenToClient(&place);
    }
    m_serverList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL,
                        place, this, IDC_SPEED_SERVERS);
    if (font) m_serverList.SetTextFont(font);
    // ShowServers and ChoosePreferred address these columns by number (2 the speed, 3 the
    // preferred mark), so a change of order or count must be made there and in the loop too.
    const std::pair<const wchar_t*, int> columns[] { { L"序号", 50 }, { L"服务器", 250 }, { L"网速", 80 }, { L"优选", 60 } };
    for (int i = 0; i < 4; ++i) m_serverList.InsertColumn(i, columns[i].first, LVCFMT_LEFT, ScaleX(columns[i].second));
}

void CDlgTestSpeed::FillGroupList()
{
    m_groupList.DeleteAllItems();
    int row = 0;
    // Row n stands for VisibleGroups()[n], which OnGroupClick relies on. With visible indexes 0
    // and 3, row 1 shows Groups()[3]; sorting the list would break this.
    for (const std::size_t index : m_catalogue.VisibleGroups())
        m_groupList.InsertItem(row++, m_catalogue.Groups()[index].name.c_str());
}

void CDlgTestSpeed::ShowServers(const std::wstring& groupKey)
{
    m_serverList.DeleteAllItems();
    // Callers also pass m_currentGroup itself to redraw the same group; the assignment then
    // changes nothing.
    m_currentGroup = groupKey;
    int row = 0;
    for (const RosterServer& server : m_catalogue.VisibleServers(groupKey)) {
        m_serverList.InsertItem(row, std::to_wstring(row + 1).c_str());
        m_serverList.SetItemText(row, 1, server.name.c_str());
        const auto score = m_catalogue.Score(server.identity);
        // The text built for the score lives until the whole call has ended, so the pointer taken
        // from it stays valid.
        m_serverList.SetItemText(row, 2, score ? SpeedText(*score, m_speedTexts).c_str() : L"");
        m_serverList.SetItemText(row, 3, server.identity == m_preferred ? PreferredMark : L"");
        ++row;
    }
}

void CDlgTestSpeed::OnGroupClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    const auto& visible = m_catalogue.VisibleGroups();
    // A click beside the rows reports -1, and the list keeps its present servers.
    if (row < 0 || row >= static_cast<int>(visible.size())) return;
    ShowServers(m_catalogue.Groups()[visible[static_cast<std::size_t>(row)]].key);
}

void CDlgTestSpeed::OnServerClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    ChoosePreferred(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
}

void CDlgTestSpeed::ChoosePreferred(int row)
{
    // Toggles the preferred server: a click on row 2 marks it, a second click on row 2 clears it
    // and disables the lock box. Nothing is written to disk here.
    if (m_groupList.GetNextItem(-1, LVNI_SELECTED) < 0) return;
    const std::vector<RosterServer> servers = m_catalogue.VisibleServers(m_currentGroup);
    if (row < 0 || row >= static_cast<int>(servers.size()) || row >= m_serverList.GetItemCount()) return;
    const std::wstring& identity = servers[static_cast<std::size_t>(row)].identity;
    // All rows are cleared because the old mark may be in any of them. A preferred server of
    // another group has no row here and is replaced through m_preferred alone.
    for (int i = 0; i < m_serverList.GetItemCount(); ++i) m_serverList.SetItemText(i, 3, L"");
    if (identity == m_preferred) {
        m_preferred.clear();
    } else {
        m_preferred = identity;
        m_serverList.SetItemText(row, 3, PreferredMark);
    }
    // Losing the preferred server also drops the lock, but choosing one only enables the box;
    // ticking it is left to the user.
    if (m_preferred.empty()) ::CheckDlgButton(m_hWnd, IDC_SPEED_LOCK_ONLY, BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SPEED_LOCK_ONLY), m_preferred.empty() ? FALSE : TRUE);
}

void CDlgTestSpeed::OnSpeedTestClicked()
{
    const SvcRosterFunctions& roster = SvcRoster();
    wchar_t text[16] {};
    ::GetDlgItemTextW(m_hWnd, IDC_SPEED_TEST, text, 16);
    // Both directions end the probe first, so no second one can run beside it and the library's
    // test is broken off after its process has gone.
    EndProbe();
    if (roster.BreakSpeedTest) roster.BreakSpeedTest();
    RefreshStatus();
    if (std::wstring(text) == TestText) {
        StartTest();
        ::SetDlgItemTextW(m_hWnd, IDC_SPEED_TEST, StopText);
        return;
    }
    // Stopping shows the scores gathered so far. After a start the rows are not redrawn until the
    // probe ends, the test is stopped or a group is shown again.
    ShowServers(m_currentGroup);
    ::SetDlgItemTextW(m_hWnd, IDC_SPEED_TEST, TestText);
}

void CDlgTestSpeed::StartTest()
{
    const SvcRosterFunctions& roster = SvcRoster();
    // The old report is cleared before the statuses are fetched again, so the catalogue is read
    // after the clearing.
    if (roster.ClearSpeedReport) roster.ClearSpeedReport(0);
    RefreshStatus();
    // The configuration folder is named: a program folder of links (a test or demo tree made
    // over the staged one) would have LinkProbe find the folder its link points into.
    const std::string program = platform::WideToUtf8(platform::GetProgramFolder() + L"/LinkProbe");
    // The argument list begins with the program itself, as argv[0]; the configuration folder is
    // the one real argument.
    const int pid = platform::SpawnProcess(program, { program, platform::WideToUtf8(platform::GetCfgFolder()) });
    m_probe = pid > 0 ? pid : 0;
}

void CDlgTestSpeed::EndProbe()
{
    if (m_probe <= 0) return;
    int code = 0;
    // A zero timeout only asks whether the probe has ended, so a finished one is not signalled.
    // After the kill the second wait collects the process, which would otherwise remain as a
    // zombie.
    if (!platform::WaitProcess(m_probe, 0, code)) {
        ::kill(m_probe, SIGKILL);
        platform::WaitProcess(m_probe, INFINITE, code);
    }
    // The system may give the number to another process once this one is collected, so it must not
    // be kept. Zero also makes a repeated call harmless.
    m_probe = 0;
}

void CDlgTestSpeed::OnTimer(UINT_PTR id)
{
    if (id != SpeedTestTimer) {
        Default();
        return;
    }
    if (m_probe <= 0) return;
    int code = 0;
    // The wait runs on the window's thread and is therefore short; a probe still running is looked
    // at again on the next tick.
    if (!platform::WaitProcess(m_probe, 100, code)) return;
    // From here the probe counts as finished whatever its exit code, and later ticks return early.
    m_probe = 0;
    if (SvcRoster().BreakSpeedTest) SvcRoster().BreakSpeedTest();
    RefreshStatus();
    ::SetDlgItemTextW(m_hWnd, IDC_SPEED_TEST, TestText);
    ShowServers(m_currentGroup);
}

std::wstring CDlgTestSpeed::SearchText() const
{
    const int length = m_search.GetWindowTextLength();
    // One place more than the text length for the terminator, which also gives an empty box a
    // valid buffer.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    m_search.GetWindowText(buffer.data(), length + 1);
    return buffer.data();
}

void CDlgTestSpeed::OnFindClicked()
{
    const std::wstring text = Trimmed(SearchText());
    // The placeholder is ordinary window text, so it has to be treated like an empty box.
    if (text.empty() || text == SearchPlaceholder) {
        MessageBoxW(m_hWnd, SearchPlaceholder, L"提示", MB_ICONINFORMATION);
        m_search.SetFocus();
        return;
    }
    Search(text);
}

void CDlgTestSpeed::Search(const std::wstring& text)
{
    // Text counts only in typing mode. OnClearClicked passes an empty text and so gets all groups
    // back, although the extension is still set at that moment.
    if (!text.empty() && m_search.RightExtension() != 0) m_catalogue.Search(text);
    else m_catalogue.ShowAll();
    m_serverList.DeleteAllItems();
    FillGroupList();
    if (m_groupList.GetItemCount() > 0) {
        m_groupList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ShowServers(m_catalogue.Groups()[m_catalogue.VisibleGroups().front()].key);
    } else {
        // With no match there is no group to redraw, so a later ShowServers must not bring back
        // the servers of the former one.
        m_currentGroup.clear();
    }
}

void CDlgTestSpeed::EnterTyping()
{
    m_search.SetWindowText(L"");
    m_searchColor = RGB(0, 0, 0);
    // m_clearWidth is set by PlaceClearButton, which OnInitDialog calls before any typing. It must
    // not be 0, or the next click would count as the first and erase the text.
    m_search.SetRightExtension(m_clearWidth);
    Invalidate();
    m_clearButton.ShowWindow(SW_SHOW);
}

void CDlgTestSpeed::OnClearClicked()
{
    m_search.SetWindowText(L"");
    // The full list is restored before the placeholder goes back in.
    Search(L"");
    m_search.SetWindowText(SearchPlaceholder);
    m_searchColor = RGB(128, 128, 128);
    m_search.SetRightExtension(0);
    Invalidate();
    m_clearButton.ShowWindow(SW_HIDE);
}

void CDlgTestSpeed::PlaceClearButton()
{
    CRect box;
    m_search.GetWindowRect(&box);
    ScreenToClient(&box);
    m_clearWidth = ScaleX(22) + 1;
    // The button overlaps the box's right edge by one pixel and stays one pixel inside it above
    // and below. For a box with right 200, top 40 and height 24, where ScaleX(22) is 22, it lies
    // at 199, 41 and measures 23 by 22.
    m_clearButton.MoveWindow(box.right - 1, box.top + 1, m_clearWidth, box.Height() - 2);
    VKUI_InitBtnWithImage(&m_clearButton, CString(L"交易关闭按钮背景图"), 3);
}

BOOL CDlgTestSpeed::PreTranslateMessage(MSG* message)
{
    const bool inSearch = message->hwnd == m_search.GetSafeHwnd();
    // The click is still passed on below, so the edit box takes the focus and caret as usual. Once
    // in typing mode, further clicks leave the text alone.
    if (inSearch && message->message == WM_LBUTTONDOWN && m_search.RightExtension() == 0) EnterTyping();
    if (inSearch && message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
        OnFindClicked();
        // Swallowed because the dialog would otherwise treat Enter as its default button, which
        // can end in OnOK and close the window.
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(message);
}

HBRUSH CDlgTestSpeed::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    const HBRUSH brush = CDialogEx::OnCtlColor(dc, window, type);
    // Set after the base call, which may choose colours of its own; grey stands for the
    // placeholder, black for typed text.
    if (window && window->GetSafeHwnd() == m_search.GetSafeHwnd()) dc->SetTextColor(m_searchColor);
    return brush;
}

void CDlgTestSpeed::OnSize(UINT, int, int) { Default(); }

void CDlgTestSpeed::OnDestroy()
{
    KillTimer(SpeedTestTimer);
    Default();
}

void CDlgTestSpeed::OnOK()
{
    // IsServerLocked needs both keys, so they are written together. Leaving the dialog by any way
    // other than OnOK keeps the file as it was.
    WriteServerKey(L"LockedOnServer", m_preferred);
    WriteServerKey(L"LockServerOnly", ::IsDlgButtonChecked(m_hWnd, IDC_SPEED_LOCK_ONLY) == BST_CHECKED ? L"1" : L"0");
    EndDialog(IDOK);
}

}  // namespace Veko::Login
