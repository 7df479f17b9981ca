// CCustomGrid's tab strip: the relayed notifications, the band-height messages and the
// forwarders to the strip.
#include <cstring>

#include "controls/CustomGrid.h"
#include "controls/CustomScrollBar.h"

void CCustomGrid::RelayTab(NMHDR* from, UINT code, int count)
{
    NMCGTRIPLE record {};
    const char* values = reinterpret_cast<const char*>(from) + sizeof(NMHDR);
    std::memcpy(&record.first, values, static_cast<std::size_t>(count) * sizeof(std::int32_t));
    Notify(code, &record, count == 3 ? sizeof(NMCGTRIPLE) : sizeof(NMCGPAIR));
}

void CCustomGrid::OnTabCtrlTabSheetMove(NMHDR* pNMHDR, LRESULT* pResult)
{
    RelayTab(pNMHDR, CGN_TABSHEETMOVED, 2);
    *pResult = 0;
}

void CCustomGrid::OnTabCtrlTabSheetSelected(NMHDR* pNMHDR, LRESULT* pResult)
{
    RelayTab(pNMHDR, CGN_TABSHEETSELECTED, 3);
    *pResult = 0;
}

void CCustomGrid::OnTabCtrlTabSheetRButtonClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    RelayTab(pNMHDR, CGN_TABSHEETRCLICK, 3);
    *pResult = 0;
}

void CCustomGrid::OnTabCtrlAddTabSheet(NMHDR* pNMHDR, LRESULT* pResult)
{
    RelayTab(pNMHDR, CGN_TABADDSHEET, 2);
    *pResult = 0;
}

void CCustomGrid::OnTabCtrlMouseHover(NMHDR*, LRESULT* pResult)
{
    NMCGHOVER record {};
    record.row = record.col = -9;
    Notify(CGN_MOUSEHOVER, &record, sizeof(record));
    *pResult = 0;
}

LRESULT CCustomGrid::On9988(WPARAM wParam, LPARAM)
{
    m_tabBandHeight = static_cast<int>(wParam);
    if (const HWND parent = ::GetParent(m_hWnd)) ::SendMessageW(parent, TabTypeChangedMsg, 0, 0);
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    ::SendMessageW(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (TabExists()) m_tab->Invalidate(FALSE);
    return 0;
}

LRESULT CCustomGrid::On9989(WPARAM wParam, LPARAM)
{
    const int height = static_cast<int>(wParam);
    if (height == m_tabBandHeight) return 0;
    m_tabBandHeight = height;
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    ::SendMessageW(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (TabExists()) m_tab->Invalidate(FALSE);
    return 0;
}

// ---- Forwarders ----

void CCustomGrid::TabCtrlAddTabSheet(const std::wstring& name, const std::wstring& data)
{
    if (TabExists()) m_tab->AddTabSheet(name, data, {});
}

void CCustomGrid::TabCtrlSubAddTabSheet(const std::vector<std::wstring>& names, const std::vector<std::wstring>& data)
{
    if (TabExists()) m_tab->AddSubTabSheets(names, data, {});
}

void CCustomGrid::TabCtrlDelTab(int index)
{
    if (TabExists()) m_tab->DelTab(index);
}

void CCustomGrid::TabCtrlClearTab()
{
    if (TabExists()) m_tab->ClearTab();
}

void CCustomGrid::TabCtrlReDraw(int erase)
{
    if (!TabExists()) return;
    m_tab->Invalidate(erase);
    CCustomScrollBar* bar = m_tab->GetSubRowBar();
    if (bar && bar->m_hWnd && ::IsWindowVisible(bar->m_hWnd)) bar->Invalidate(TRUE);
}

void CCustomGrid::TabCtrlReDrawSheet(int index, int erase)
{
    if (TabExists()) m_tab->ReDrawSheet(index, erase);
}

int CCustomGrid::TabCtrlGetTabSheetData(int index, std::wstring& data) const
{
    return TabExists() ? m_tab->GetTabSheetData(index, data) : 0;
}

int CCustomGrid::TabCtrlGetTabSheetName(int index, std::wstring& name) const
{
    return TabExists() ? m_tab->GetTabSheetName(index, name) : 0;
}

int CCustomGrid::TabCtrlSetTabSheetName(int index, const std::wstring& name)
{
    return TabExists() ? m_tab->SetTabSheetName(index, name) : 0;
}

void CCustomGrid::TabCtrlSetActiveTabSheet(int index)
{
    if (TabExists()) m_tab->SetActiveTabSheet(index, CCustomTab::ActiveKeepSub);
}

int CCustomGrid::TabCtrlGetActiveTabSheet() const { return TabExists() ? m_tab->GetActiveTabSheet() : -1; }

void CCustomGrid::TabCtrlEnableMoveTabSheet(int enable)
{
    if (TabExists()) m_tab->EnableMoveTabSheet(enable);
}

int CCustomGrid::TabCtrlIsMoveTabSheetEnabled() const { return TabExists() ? m_tab->IsMoveTabSheetEnabled() : 0; }

void CCustomGrid::TabCtrlShowAddButton(int show)
{
    if (TabExists()) m_tab->ShowAddButton(show);
}

void CCustomGrid::TabCtrlAddButtonClr(COLORREF background, COLORREF sign)
{
    if (TabExists()) m_tab->SetAddButtonClr(background, sign);
}

void CCustomGrid::TabCtrlSetDockDown(int dockDown)
{
    if (TabExists()) m_tab->SetDockDown(dockDown);
}

void CCustomGrid::TabCtrlSetBottomHeight(int height)
{
    if (TabExists()) m_tab->SetBottomHeight(height);
}

#define GRID_TAB_FORWARD(Name, Type)                          \
    void CCustomGrid::TabCtrl##Name(Type value)               \
    {                                                         \
        if (TabExists()) m_tab->Name(value);                  \
    }

GRID_TAB_FORWARD(SetBKColor, COLORREF)
GRID_TAB_FORWARD(SetActiveColor, COLORREF)
GRID_TAB_FORWARD(SetFreeColor, COLORREF)
GRID_TAB_FORWARD(SetMouseHoverColor, COLORREF)
GRID_TAB_FORWARD(SetFreeTextColor, COLORREF)
GRID_TAB_FORWARD(SetActiveTextColor, COLORREF)
GRID_TAB_FORWARD(SetBorder, COLORREF)
GRID_TAB_FORWARD(SetSplitColor, COLORREF)
GRID_TAB_FORWARD(SetLeftTextColor, COLORREF)
GRID_TAB_FORWARD(SetLayerTextColor, COLORREF)
GRID_TAB_FORWARD(SetFocusBKColor, COLORREF)
GRID_TAB_FORWARD(SetFocusTextColor, COLORREF)
GRID_TAB_FORWARD(SetMouseHoverTextColor, COLORREF)
GRID_TAB_FORWARD(SetArrowLowColor, COLORREF)
GRID_TAB_FORWARD(SetArrowHighColor, COLORREF)
GRID_TAB_FORWARD(SetArrowUnableColor, COLORREF)
GRID_TAB_FORWARD(SetPartitionColor, COLORREF)
GRID_TAB_FORWARD(SetActiveTextFont, CFont*)
GRID_TAB_FORWARD(SetFreeTextFont, CFont*)
GRID_TAB_FORWARD(SetMouseHoverTextFont, CFont*)
GRID_TAB_FORWARD(SetUDDelta, int)
GRID_TAB_FORWARD(SetTabSheetPartition, int)

#undef GRID_TAB_FORWARD
