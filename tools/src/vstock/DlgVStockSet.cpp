/*
 * Hosts three editors for arbitrage contracts as child dialogs on the pages of one tab control and
 * saves the one in view. OnInitDialog creates all three up front, enlarges the tab and the dialog
 * where an editor needs more room, then places them in the same area; switching tabs merely shows
 * one and hides the others, so each keeps its input. OnOK hands the current editor to SaveVStock
 * and closes when that succeeds, after posting a change message.
 */
#include "tools/vstock/DlgVStockSet.h"

#include <algorithm>

#include "platform/commctrl.h"
#include "platform/commctrl_tab.h"
#include "sdk/component/MsgCenterAccess.h"

namespace zrtools {

namespace {

// The editors sit in the tab control's client area less these margins (the tabs above).
constexpr int PageLeft = 2, PageTop = 21, PageRight = 3, PageBottom = 2;
// The help mark's left edge lies this far left of "确定".
constexpr int AddHelpMarkGap = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgVStockSet, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgVStockSet::TabId, OnTabChanged)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgVStockSet::CDlgVStockSet(CWnd* parent) { InitModalIndirect(&Template(), parent); }

const platform::DialogTemplate& CDlgVStockSet::Template()
{
    static const platform::DialogTemplate dialog = [] {
        // The tab holds the largest editor (the complex one's width, the calendar one's height)
        // with the tab strip above; FitPagesToEditors grows it further where a font needs more.
        platform::DialogTemplate t(TemplateId, 425, 301, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"添加套利合约").Font(L"宋体", 11);
        t.Control(TabId, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 3, 2, 420, 278);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 318, 283, 50, 14);
        t.Control(IDCANCEL, L"Button", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 371, 283, 50, 14);
        return t;
    }();
    return dialog;
}

// Any page other than the variety and complex ones yields the cycle editor. EditorBase must choose
// the same way, since OnOK passes the results of both to SaveVStock for one page.
CDialog& CDlgVStockSet::Editor(Page page)
{
    if (page == VarietyPage) return m_variety;
    if (page == ComplexPage) return m_complex;
    return m_cycle;
}

CVStockMgrBase& CDlgVStockSet::EditorBase(Page page)
{
    if (page == VarietyPage) return m_variety;
    if (page == ComplexPage) return m_complex;
    return m_cycle;
}

BOOL CDlgVStockSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(TabId, this);
    // The Page values double as tab indexes, which lets ShowPage and OnOK work straight from
    // GetCurSel.
    m_tab.InsertItem(CyclePage, L"国内跨期");
    m_tab.InsertItem(VarietyPage, L"国内跨品种");
    m_tab.InsertItem(ComplexPage, L"复杂套利");
    m_complex.CreateIndirect(&CDlgVStockSetComplex::Template(), &m_tab);
    m_cycle.CreateIndirect(&CDlgVStockSetDifCycle::Template(), &m_tab);
    m_variety.CreateIndirect(&CDlgVStockSetDifVariety::Template(), &m_tab);
    // Runs after the editors exist, since it measures their windows, and before the client area is
    // read below, since it may enlarge the tab.
    FitPagesToEditors();
    CRect area;
    m_tab.GetClientRect(&area);
    area.left += PageLeft;
    area.top += PageTop;
    area.right -= PageRight;
    area.bottom -= PageBottom;
    for (CDialog* editor : { static_cast<CDialog*>(&m_complex), static_cast<CDialog*>(&m_cycle), static_cast<CDialog*>(&m_variety) })
        if (editor->GetSafeHwnd()) editor->MoveWindow(&area);
    m_tab.SetCurSel(CyclePage);
    // SetCurSel sends no TCN_SELCHANGE, so the first page is shown by hand.
    ShowPage(CyclePage);
    m_help.Load(HelpKey, HelpUnits);
    return TRUE;
}

// Grows the tab by what the largest editor lacks, then moves the buttons and enlarges the dialog
// by the same amounts; it never shrinks anything.
void CDlgVStockSet::FitPagesToEditors()
{
    const HWND tab = m_tab.GetSafeHwnd();
    if (!tab) return;
    // The editors' templates are measured in this dialog's font, so the fit is worked out in
    // pixels once they exist: a page smaller than its editor cuts the editor's last rows off.
    int width = 0, height = 0;
    for (CDialog* editor : { static_cast<CDialog*>(&m_complex), static_cast<CDialog*>(&m_cycle), static_cast<CDialog*>(&m_variety) }) {
        RECT own {};
        if (!editor->GetSafeHwnd() || !::GetWindowRect(editor->GetSafeHwnd(), &own)) continue;
        width = std::max(width, static_cast<int>(own.right - own.left));
        height = std::max(height, static_cast<int>(own.bottom - own.top));
    }
    RECT client {};
    ::GetClientRect(tab, &client);
    // An editor 700 pixels wide needs 700 + 2 + 3 = 705; in a tab client of 690 that makes growX
    // 15, and in one of 720 it is 0.
    const int growX = std::max(0, width + PageLeft + PageRight - static_cast<int>(client.right - client.left));
    const int growY = std::max(0, height + PageTop + PageBottom - static_cast<int>(client.bottom - client.top));
    if (growX == 0 && growY == 0) return;
    const HWND self = GetSafeHwnd();
    RECT placed {};
    ::GetWindowRect(tab, &placed);
    ::SetWindowPos(tab, HWND(), 0, 0, placed.right - placed.left + growX, placed.bottom - placed.top + growY,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The buttons keep their place at the tab's lower right corner.
    for (const int id : { IDOK, IDCANCEL }) {
        const HWND button = ::GetDlgItem(self, id);
        // GetWindowRect gives screen coordinates, while SetWindowPos places a child relative to
        // its parent's client area, so the corner is mapped in between.
        if (!button || !::GetWindowRect(button, &placed)) continue;
        ::MapWindowPoints(HWND(), self, reinterpret_cast<POINT*>(&placed), 2);
        ::SetWindowPos(button, HWND(), placed.left + growX, placed.top + growY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::GetWindowRect(self, &placed);
    ::SetWindowPos(self, HWND(), 0, 0, placed.right - placed.left + growX, placed.bottom - placed.top + growY,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgVStockSet::ShowPage(int page)
{
    for (int each : { CyclePage, VarietyPage, ComplexPage }) {
        CDialog& editor = Editor(static_cast<Page>(each));
        if (editor.GetSafeHwnd()) editor.ShowWindow(each == page ? SW_SHOW : SW_HIDE);
    }
}

void CDlgVStockSet::OnTabChanged(NMHDR*, LRESULT* result)
{
    ShowPage(m_tab.GetCurSel());
    if (result) *result = 0;
}

void CDlgVStockSet::OnOK()
{
    int page = m_tab.GetSafeHwnd() ? m_tab.GetCurSel() : CyclePage;
    // GetCurSel returns -1 with no tab selected; such a value falls back to the cycle page before
    // the cast.
    if (page < CyclePage || page > ComplexPage) page = CyclePage;
    const Page current = static_cast<Page>(page);
    // A failed save leaves the dialog open with its input and posts no message.
    if (!SaveVStock(EditorBase(current), &Editor(current))) return;
    PostJsonMsgMove(MsgVStockChanged, Json::Value(L"Add"));
    CDialog::OnOK();
}

void CDlgVStockSet::OnPaint()
{
    // CPaintDC validates the update region; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    m_help.Paint(*this, dc.GetSafeHdc(), IDOK, VStockHelpMark::Side::LeftOf, AddHelpMarkGap);
}

void CDlgVStockSet::OnLButtonDown(UINT, CPoint point)
{
    m_help.Click(point, L"添加套利合约");
}

}  // namespace zrtools
