/*
 * Runs a search popup made of an input line and a result grid. Text reaches Search from
 * TypeCharacter or from the input's change notice; the rows found go into m_items, whose index is
 * also the grid's row number, and more can follow through OnLateItems. PreTranslateMessage handles
 * the keys, and a mouse hook closes the popup on clicks outside it. Close calls the answer
 * callback, but only after the owner has destroyed the popup, so code still running inside a
 * window or grid handler posts the close instead.
 */
#include "tools/search/DlgSmartKeyBoard.h"

#include <algorithm>
#include <utility>

#include "platform/sync.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "tools/search/SearchPick.h"
#include "tools/search/SmartSearchUser.h"

namespace zrtools {

using Veko::Interface::SearchResultItem;
using Veko::Interface::SearchServiceI;

namespace {

// A close asked for inside one of the popup's handlers; wParam 1 gives the keyboard focus to
// the active content window afterwards.
constexpr UINT PostedCloseMsg = WM_USER + 5;

// Widths of the code, name and category columns before scaling. Both layouts add up to 260: the
// wide one gives the category's room to the code and the name, and its 0 hides the category.
constexpr int NormalWidths[3] = { 80, 120, 60 };
constexpr int WideWidths[3] = { 130, 130, 0 };
constexpr int RowHeight = 22;
constexpr int TagGap = 2;
// DT_NOPREFIX matters here: combination codes can contain an ampersand, which DrawText would
// otherwise swallow and turn into an underline.
constexpr UINT CellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// One mouse hook for the thread, serving the one popup there is.
HHOOK g_mouseHook;
CDlgSmartKeyBoard* g_hookPopup { nullptr };

Veko::Utility::Handle<SearchServiceI> SearchService()
{
    return Veko::Kernel::GetNamedService<SearchServiceI, L"Search">();
}

bool HasInstructionService()
{
    return static_cast<bool>(Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">());
}

void FocusActiveContentWindow()
{
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return;
    const auto active = windows->GetActiveWindow();
    if (!active) return;
    if (const HWND handle = active->GetHandle()) ::SetFocus(handle);
}

// The theme font scaled to the screen, or the theme's default description.
void MakeThemeFont(CFont& font, const wchar_t* name)
{
    LOGFONTW description = ParseFontText({});
    GetThemeFont(description, name);
    // The cast cuts towards zero and the sign is kept: a height of -13 at a scale of 1.25 gives
    // -16.25 and ends as -16.
    description.lfHeight = static_cast<LONG>(description.lfHeight * GetDpiScaleY());
    font.CreateFontIndirect(&description);
}

bool IsCombination(const std::wstring& code)
{
    // The ampersand test comes first, so such a code counts as a combination even when the
    // contract service is not available.
    if (code.find(L'&') != std::wstring::npos) return true;
    const auto contracts = Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">();
    return contracts && contracts->IsCombinationCode(code);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSmartKeyBoard, CDialog)
    ON_EN_CHANGE(CDlgSmartKeyBoard::InputId, OnInputChange)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(LateSearchItemsMsg, OnLateItems)
    ON_MESSAGE(PostedCloseMsg, OnPostedClose)
END_MESSAGE_MAP()

CDlgSmartKeyBoard::CDlgSmartKeyBoard(Veko::Interface::SearchUII& owner) : m_owner(owner) {}

CDlgSmartKeyBoard::~CDlgSmartKeyBoard()
{
    // The search user was handed to the search service and may outlive the popup, so it is left
    // without a window to report to. OnDestroy does the same when the window goes first.
    if (m_searchUser) m_searchUser->Bind(HWND());
}

const platform::DialogTemplate& CDlgSmartKeyBoard::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 139, 168, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
        t.Caption(L"智能键盘").Font(L"MS Shell Dlg", 9);
        t.Control(InputId, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 1, 1, 137, 14,
                  WS_EX_CLIENTEDGE);
        t.Control(GridAreaId, L"Static", L"", WS_CHILD, 1, 16, 137, 151);
        return t;
    }();
    return dialog;
}

bool CDlgSmartKeyBoard::CreatePopup(HWND owner)
{
    CWnd* const parent = CWnd::FromHandle(owner ? owner : ::GetDesktopWindow());
    return CreateIndirect(&Template(), parent) != FALSE;
}

void CDlgSmartKeyBoard::PlaceAt(POINT corner)
{
    const int width = ScaleX(DesignWidth);
    const int height = ScaleY(DesignHeight);
    // The corner is the popup's bottom right one. A zero in either coordinate means no place was
    // given, and only the size is set. Otherwise a corner of 1000, 700 with a scaled size of 200
    // by 300 puts the top left at 800, 400.
    if (corner.x == 0 || corner.y == 0) {
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    SetWindowPos(nullptr, corner.x - width, corner.y - height, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgSmartKeyBoard::SetAnswer(Veko::Interface::SearchAnswerFn answer, void* user)
{
    m_answer = answer;
    m_user = user;
}

BOOL CDlgSmartKeyBoard::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The hook is limited to this thread, so clicks in windows of other threads do not reach it.
    // It is installed once, while g_hookPopup is pointed at the newest popup.
    if (!g_mouseHook) g_mouseHook = ::SetWindowsHookExW(WH_MOUSE, &CDlgSmartKeyBoard::MouseHook, HINSTANCE(),
                                                        ::GetCurrentThreadId());
    g_hookPopup = this;
    // Has to run before the input and the grid are set up, since both take the fonts, and the grid
    // also the colours, that it creates.
    LoadTheme();
    m_input.SubclassDlgItem(InputId, this);
    m_input.LimitText(InputLimit);
    m_input.SetFont(&m_font);
    // Remembered in client coordinates: OnSize takes the input's left, top and height from here
    // and changes only its width.
    m_input.GetWindowRect(&m_inputRect);
    ScreenToClient(&m_inputRect);
    RECT area {};
    // The hidden static control only marks where the grid goes. The dialog manager has already
    // converted its template units to pixels, so its rectangle can be used directly.
    if (CWnd* marker = GetDlgItem(GridAreaId)) {
        marker->GetWindowRect(&area);
        ScreenToClient(&area);
    }
    SetUpGrid(area);
    m_searchUser = Veko::Utility::Handle<SmartSearchUser>(new SmartSearchUser());
    m_searchUser->Bind(m_hWnd);
    // Measured once with the tag font, as DrawCell needs the height to centre a tag. The old font
    // is selected back before the device context is released.
    if (HDC dc = ::GetDC(m_hWnd)) {
        const HGDIOBJ previous = ::SelectObject(dc, m_tagFont.m_hObject);
        ::GetTextExtentPoint32W(dc, L"主", 1, &m_tagSize);
        ::SelectObject(dc, previous);
        ::ReleaseDC(m_hWnd, dc);
    }
    return TRUE;
}

void CDlgSmartKeyBoard::LoadTheme()
{
    GetThemeColor(m_codeColor, L"搜索结果代码颜色");
    GetThemeColor(m_instructionColor, L"搜索结果指令颜色");
    GetThemeColor(m_indicatorColor, L"搜索结果指标颜色");
    GetThemeColor(m_shortcutColor, L"搜索结果快捷键颜色");
    GetThemeColor(m_backColor, L"弹窗背景颜色");
    GetThemeColor(m_textColor, L"弹窗文字颜色");
    if (!GetThemeColor(m_mainTagColor, L"主力文字颜色")) GetThemeColor(m_mainTagColor, L"价格涨颜色");
    m_backBrush.CreateSolidBrush(m_backColor);
    m_selectedBrush.CreateSolidBrush(SelectedRowColor);
    MakeThemeFont(m_font, L"通用小汉字");
    MakeThemeFont(m_tagFont, L"通用更小汉字");
}

void CDlgSmartKeyBoard::SetUpGrid(const RECT& area)
{
    m_grid.Create(L"Search Result", WS_CHILD, area, this, GridId);
    m_grid.SetDrawCellCallback(1);
    // The callbacks are static functions, so the popup travels as their user pointer and the
    // thunks cast it back.
    m_grid.SetDrawCellCallbackFun(this, &CDlgSmartKeyBoard::DrawCellThunk);
    m_grid.SetCallBack(this, &CDlgSmartKeyBoard::GridNotifyThunk);
    m_grid.SetCols(3, 1);
    for (int col = 0; col < 3; ++col) m_grid.SetColWidth(col, ScaleX(NormalWidths[col]));
    m_grid.SetRowHeight(static_cast<float>(ScaleY(RowHeight)));
    m_grid.ShowGrid(0);
    m_grid.SetCellDefaultTextFormat(CellFormat);
    m_grid.SetBackColor(m_backColor);
    m_grid.SetCellDefaultBKColor(m_backColor);
    m_grid.SetCellDefaultTextColor(m_textColor);
    m_grid.SetCellDefaultTextFont(&m_font);
    m_grid.SetActiveRowBKColor(SelectedRowColor);
}

void CDlgSmartKeyBoard::ShowOnTop()
{
    ShowWindow(SW_SHOW);
    BringWindowToTop();
    SetForegroundWindow();
}

std::wstring CDlgSmartKeyBoard::InputText() const
{
    CString text;
    m_input.GetWindowText(text);
    return std::wstring(text.GetString());
}

bool CDlgSmartKeyBoard::InputHasFocus() const { return m_input.m_hWnd && ::GetFocus() == m_input.m_hWnd; }

void CDlgSmartKeyBoard::TypeCharacter(wchar_t character)
{
    ShowOnTop();
    m_result.clear();
    if (const auto service = SearchService()) service->ReloadSearchData();
    // The character is added at the end of the line, wherever the caret stands.
    std::wstring text = InputText();
    // The line holds at most InputLimit characters: a further one is dropped, as typing drops it.
    if (text.size() < static_cast<std::size_t>(InputLimit)) text.push_back(character);
    // Setting the text raises EN_CHANGE, so OnInputChange has normally searched before this call
    // returns. The Search call below then finds the text unchanged and returns Open at once.
    m_input.SetWindowText(text.c_str());
    // Replacing the text leaves the caret at the start, so it is moved behind the last character
    // for editing to go on there.
    m_input.SetSel(static_cast<int>(text.size()), static_cast<int>(text.size()));
    m_input.SetFocus();
    if (Search(text) == SearchOutcome::Closes) PostClose(false);
}

void CDlgSmartKeyBoard::OnInputChange()
{
    if (m_closing) return;
    const std::wstring text = InputText();
    if (text.empty()) {
        m_grid.SetRows(0, 1);
        m_items.clear();
    }
    // The items stay while the text is the one searched last: that search is not repeated, and
    // its rows still show.
    if (!IsWindowVisible()) ShowOnTop();
    if (Search(text) == SearchOutcome::Closes) {
        PostClose(false);
        return;
    }
    m_textBefore = text;
}

CDlgSmartKeyBoard::SearchOutcome CDlgSmartKeyBoard::Search(const std::wstring& text)
{
    // Empty text is exempt from the shortcut, because clearing the line must still reach the test
    // below that decides whether the popup closes.
    if (!text.empty() && text == m_lastSearched) return SearchOutcome::Open;
    const auto service = SearchService();
    // m_lastSearched is left as it was, so the same text is tried again once the service is
    // available.
    if (!service) return SearchOutcome::Open;
    // The previous search is cancelled while m_searchId still names it; the Search call below is
    // then given the same variable for the new one.
    service->CancelSearch(m_searchId, {});
    m_items.clear();
    service->Search(m_searchUser, text, m_searchId, m_items, {});
    m_searchUser->SetCurrentRequest(m_searchId);
    m_lastSearched = text;
    UpdateGrid();
    const bool emptyLine = InputText().empty();
    // Deleting the only character keeps the popup open: going from "7" to an empty line finds
    // m_textBefore with size 1. If the line was longer, or already empty, and the search brings no
    // rows, an empty line closes the popup. A line with text but no rows just hides the grid.
    if ((m_textBefore.size() == 1 && emptyLine) || (m_grid.GetRows() > 0 && !m_items.empty())) {
        if (!m_grid.IsWindowVisible()) m_grid.ShowWindow(SW_SHOWNA);
    } else if (emptyLine) {
        return SearchOutcome::Closes;
    } else {
        m_grid.ShowWindow(SW_HIDE);
    }
    if (m_grid.GetRows() > 0) {
        m_grid.ToFirstPage();
        m_grid.SetActiveCell(0, 0);
    }
    m_grid.Redraw(1);
    return SearchOutcome::Open;
}

void CDlgSmartKeyBoard::UpdateGrid()
{
    m_grid.SetRows(static_cast<int>(m_items.size()), 1);
    if (!m_items.empty()) ChooseLayout();
}

void CDlgSmartKeyBoard::ChooseLayout()
{
    // Two rows stand for the whole list: the first, and the one at index 12 or the last one in a
    // shorter list. With 5 items the second probe is index 4, with 40 it is 12. The subtraction
    // needs a list that is not empty, which UpdateGrid checks.
    const std::size_t probe = std::min<std::size_t>(12, m_items.size() - 1);
    const bool wide = IsCombination(m_items[probe].Key) || IsCombination(m_items[0].Key);
    if (wide == m_wide) return;
    m_wide = wide;
    const int* widths = wide ? WideWidths : NormalWidths;
    for (int col = 0; col < 3; ++col) m_grid.SetColWidth(col, ScaleX(widths[col]));
}

LRESULT CDlgSmartKeyBoard::OnLateItems(WPARAM, LPARAM)
{
    if (!m_searchUser || m_closing) return 0;
    bool grown = false;
    for (auto& late : m_searchUser->TakeLateItems()) {
        // Rows of a search that has since been replaced are dropped; they would not match the text
        // now in the line.
        if (late.requestId != m_searchId) continue;
        for (auto& item : late.items) m_items.push_back(std::move(item));
        grown = true;
    }
    if (!grown) return 0;
    // Read before UpdateGrid changes the row count. Late rows are appended, so existing rows keep
    // their indexes, and the selection is put on the first row only if the grid was empty until
    // now.
    const bool first = m_grid.GetRows() == 0;
    UpdateGrid();
    if (!m_grid.IsWindowVisible()) m_grid.ShowWindow(SW_SHOWNA);
    if (first) {
        m_grid.ToFirstPage();
        m_grid.SetActiveCell(0, 0);
    }
    m_grid.Redraw(1);
    return 0;
}

BOOL CDlgSmartKeyBoard::PreTranslateMessage(MSG* msg)
{
    if (!msg || m_closing) return FALSE;
    if (msg->message == WM_CHAR && msg->wParam == VK_BACK) {
        // A Backspace typed elsewhere while the popup is up edits the popup's line.
        m_input.SendMessage(WM_CHAR, msg->wParam, msg->lParam);
        return TRUE;
    }
    if (msg->message == WM_MOUSEWHEEL) {
        if (!m_grid.IsWindowVisible() || !Owns(msg->hwnd)) return FALSE;
        // Works on a copy, so the caller's message keeps its own window handle.
        MSG toGrid = *msg;
        toGrid.hwnd = m_grid.m_hWnd;
        return m_grid.PreTranslateMessage(&toGrid);
    }
    if (msg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(msg);
    // Enter, Escape and the navigation keys act only on a visible popup; for a hidden one they go
    // on to the base class.
    const bool visible = IsWindowVisible() != FALSE;
    switch (msg->wParam) {
    case VK_BACK:
        // While text is left, Backspace edits the line. With "7" in it, the first press empties
        // the line and the second closes the popup.
        if (!InputText().empty()) return CDialog::PreTranslateMessage(msg);
        Close(false);
        return TRUE;
    case VK_RETURN:
        if (!visible) break;
        // Close destroys this object, so no member may be touched after it; the same holds for the
        // other direct calls to Close here.
        if (TakeActiveRow()) Close(true);
        return TRUE;
    case VK_ESCAPE:
        if (!visible) break;
        Close(false);
        return TRUE;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: {
        if (!visible) break;
        // The grid gets the key while the input keeps the focus, so the user can move through the
        // rows and go on typing.
        m_grid.SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        if (msg->wParam == VK_UP || msg->wParam == VK_DOWN) {
            const int end = static_cast<int>(InputText().size());
            m_input.SetSel(end, end);
        }
        return TRUE;
    }
    default: break;
    }
    return CDialog::PreTranslateMessage(msg);
}

bool CDlgSmartKeyBoard::TakeActiveRow()
{
    int row = -1;
    int col = -1;
    m_grid.GetActiveCell(row, col);
    if (row < 0 || static_cast<std::size_t>(row) >= m_items.size()) {
        // With no row to take, the line is emptied instead. That raises EN_CHANGE, so
        // OnInputChange runs before this returns.
        m_input.SetWindowText(L"");
        return false;
    }
    const SearchResultItem item = m_items[static_cast<std::size_t>(row)];
    const bool instructions = HasInstructionService();
    m_result = MakeSearchPick(item, instructions);
    if (JoinsRecentPicks(item, instructions))
        if (const auto service = SearchService()) service->AddRecentPick(item);
    return true;
}

void CDlgSmartKeyBoard::Close(bool focusContentWindow)
{
    if (m_closing) return;
    // Set before anything else, as destroying the window can send messages back into handlers that
    // test this flag.
    m_closing = true;
    // Copied because OnDestroy clears the callback and CloseSearch deletes the popup. The result
    // holds a pick only if TakeActiveRow made one, so Escape normally answers with an empty
    // result.
    const Veko::Interface::SearchAnswerFn answer = m_answer;
    void* const user = m_user;
    const Veko::Interface::SearchResult result = m_result;
    m_owner.CloseSearch();
    // The popup is gone: only locals from here.
    if (answer) answer(user, result);
    // Comes last, so it overrides the focus that CloseSearch may have given back to the window
    // typed on.
    if (focusContentWindow) FocusActiveContentWindow();
}

void CDlgSmartKeyBoard::PostClose(bool focusContentWindow)
{
    if (m_closing) return;
    PostMessage(PostedCloseMsg, focusContentWindow ? 1 : 0, 0);
}

LRESULT CDlgSmartKeyBoard::OnPostedClose(WPARAM wParam, LPARAM)
{
    Close(wParam != 0);
    return 0;
}

// Left empty because the base version would end the dialog, which merely hides a modeless one and
// leaves it alive in its owner. Enter is handled in PreTranslateMessage.
void CDlgSmartKeyBoard::OnOK() {}

void CDlgSmartKeyBoard::OnCancel() { PostClose(false); }

void CDlgSmartKeyBoard::OnClose() { PostClose(false); }

void CDlgSmartKeyBoard::OnSize(UINT, int cx, int cy)
{
    // Size messages can arrive while the window is being created, before the input and the grid
    // exist.
    if (!m_input.m_hWnd || !m_grid.m_hWnd) return;
    const int inputHeight = m_inputRect.bottom - m_inputRect.top;
    m_input.MoveWindow(m_inputRect.left, m_inputRect.top, std::max(0, cx - 2), inputHeight);
    // With the input at top 2 and 20 high the grid starts at 24, and a client height of 300 leaves
    // it 276. The max calls keep a very small window from giving negative sizes.
    const int gridTop = m_inputRect.top + inputHeight + 2;
    m_grid.MoveWindow(m_inputRect.left, gridTop, std::max(0, cx - 2), std::max(0, cy - gridTop));
}

void CDlgSmartKeyBoard::OnDestroy()
{
    // Only the popup the hook currently serves removes it, so an older one being destroyed cannot
    // take the hook from its successor.
    if (g_hookPopup == this) {
        g_hookPopup = nullptr;
        if (g_mouseHook) ::UnhookWindowsHookEx(g_mouseHook);
        g_mouseHook = HHOOK();
    }
    m_answer = nullptr;
    m_user = nullptr;
    if (m_searchUser) m_searchUser->Bind(HWND());
}

BOOL CDlgSmartKeyBoard::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    GetClientRect(&client);
    ::FillRect(dc->m_hDC, &client, HBRUSH(m_backBrush));
    return TRUE;
}

HBRUSH CDlgSmartKeyBoard::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    if (wnd && wnd->m_hWnd == m_input.m_hWnd) {
        dc->SetTextColor(m_textColor);
        dc->SetBkColor(m_backColor);
        return HBRUSH(m_backBrush);
    }
    return CDialog::OnCtlColor(dc, wnd, type);
}

// ---- The grid ----

void CDlgSmartKeyBoard::DrawCellThunk(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top,
                                      int right, int bottom)
{
    static_cast<CDlgSmartKeyBoard*>(user)->DrawCell(dc, row, col, RECT { left, top, right, bottom });
}

void CDlgSmartKeyBoard::DrawCell(HDC dc, int row, int col, const RECT& cell)
{
    int activeRow = -1;
    int activeCol = -1;
    m_grid.GetActiveCell(activeRow, activeCol);
    // Only the row is compared, so the selection colour covers the full row and not just the
    // active cell.
    const bool active = row == activeRow;
    ::FillRect(dc, &cell, HBRUSH(active ? m_selectedBrush : m_backBrush));
    // Tested after the background is filled, so a row without an item comes out blank.
    if (row < 0 || static_cast<std::size_t>(row) >= m_items.size()) return;
    const SearchResultItem& item = m_items[static_cast<std::size_t>(row)];
    COLORREF color = m_codeColor;
    if (active) color = m_grid.GetActiveRowTextColor();
    else if (item.Kind == Veko::Interface::SearchKindIndicator) color = m_indicatorColor;
    else if (item.Kind == Veko::Interface::SearchKindFunction) color = m_instructionColor;
    else if (item.Kind == Veko::Interface::SearchKindShortcut || item.Kind == Veko::Interface::SearchKindInstruction)
        color = m_shortcutColor;
    const std::wstring& text = col == 0 ? item.Code : col == 1 ? item.Name : item.Category;
    const HGDIOBJ previousFont = ::SelectObject(dc, m_font.m_hObject);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, color);
    RECT box = cell;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, CellFormat | (col == 2 ? DT_RIGHT : 0));
    const wchar_t* tag = nullptr;
    if (col == 1 && item.Kind == Veko::Interface::SearchKindContract)
        tag = item.ItemMark == 1 ? L"主" : item.ItemMark == 2 ? L"次" : nullptr;
    if (tag) {
        // The name has to be measured while its own font is still selected; the tag starts right
        // behind it.
        SIZE nameSize {};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &nameSize);
        ::SelectObject(dc, m_tagFont.m_hObject);
        // The tag is centred by its measured height: in a cell from 10 to 32 the middle is 21, and
        // a tag 12 high runs from 15 to 27.
        const int middle = (cell.top + cell.bottom) / 2;
        RECT tagBox { cell.left + nameSize.cx + ScaleX(TagGap), middle - m_tagSize.cy / 2, cell.right,
                      middle - m_tagSize.cy / 2 + m_tagSize.cy };
        ::SetTextColor(dc, item.ItemMark == 1 ? m_mainTagColor : color);
        ::DrawTextW(dc, tag, 1, &tagBox, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    ::SelectObject(dc, previousFont);
}

void CDlgSmartKeyBoard::GridNotifyThunk(void* user, UINT, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY || !lParam) return;
    static_cast<CDlgSmartKeyBoard*>(user)->OnGridNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
}

void CDlgSmartKeyBoard::OnGridNotify(const NMHDR& header, LPARAM record)
{
    if (m_closing) return;
    if (header.code == CGN_MOUSEWHEEL) {
        if (m_grid.GetRows() <= m_grid.GetFixedRows()) return;
        const auto& wheel = *reinterpret_cast<const NMCGQUAD*>(record);
        m_grid.SendMessage(WM_KEYDOWN, wheel.second > 0 ? VK_UP : VK_DOWN, 0);
        return;
    }
    if (header.code == CGN_CELLCLICK) {
        const auto& click = *reinterpret_cast<const NMCGCLICK*>(record);
        // Anything but a double click with button 0 on a real row is ignored. TakeActiveRow then
        // reads the grid's active row, not click.row.
        if (click.button != 0 || click.doubleClick == 0 || click.row < 0) return;
        // Posted, because the grid that sent this notice is still running and would be destroyed
        // by a direct Close.
        if (TakeActiveRow()) PostClose(true);
    }
}

// ---- Clicks outside ----

bool CDlgSmartKeyBoard::Owns(HWND window) const
{
    return window && (window == m_hWnd || ::IsChild(m_hWnd, window));
}

LRESULT CDlgSmartKeyBoard::MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Copied first, since Close can destroy the popup, and its OnDestroy resets g_mouseHook.
    const HHOOK hook = g_mouseHook;
    if (code == HC_ACTION && g_hookPopup && lParam) {
        const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        // Presses on title bars and borders count too. The popup's own title bar belongs to its
        // window, so Owns keeps it open while it is dragged.
        const bool click = wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_NCLBUTTONDOWN ||
                           wParam == WM_NCLBUTTONUP;
        if (click && !g_hookPopup->Owns(mouse->hwnd)) g_hookPopup->Close(false);
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace zrtools
