// CCustomGrid2's tab strip: showing it and the operations passed on to it. Each does nothing
// (or answers 0 or -1) while the strip is not a window.
#include "controls/CustomGrid2.h"
#include "controls/CustomTab2.h"

void CCustomGrid2::ShowTabCtrl(int show)
{
    m_showTab = show;
    m_hBarDockStyle |= DockPartial;
    if (m_hBarFixedLength >= 100) m_hBarFixedLength = 20;
    Init();
    if (m_hWnd) Invalidate(TRUE);
}

void CCustomGrid2::TabCtrlShowAddButton(int show)
{
    if (TabExists()) m_tab->ShowAddButton(show);
}

void CCustomGrid2::TabCtrlAddButtonClr(COLORREF background, COLORREF sign)
{
    if (TabExists()) m_tab->SetAddButtonClr(background, sign);
}

void CCustomGrid2::TabCtrlSetDockDown(int dockDown)
{
    if (TabExists()) m_tab->SetDockDown(dockDown);
}

void CCustomGrid2::TabCtrlSetBottomHeight(int height)
{
    if (TabExists()) m_tab->SetBottomHeight(height);
}

void CCustomGrid2::TabCtrlAddTabSheet(const std::wstring& name, const std::wstring& text, const Json::Value& data)
{
    if (TabExists()) m_tab->AddTabSheet(name, text, data);
}

void CCustomGrid2::TabCtrlDelTab(int index)
{
    if (TabExists()) m_tab->DelTab(index);
}

void CCustomGrid2::TabCtrlClearTab()
{
    if (TabExists()) m_tab->ClearTab();
}

void CCustomGrid2::TabCtrlReDraw(BOOL erase)
{
    if (TabExists()) m_tab->Invalidate(erase);
}

void CCustomGrid2::TabCtrlReDrawSheet(int index, BOOL erase)
{
    if (TabExists()) m_tab->ReDrawSheet(index, erase);
}

int CCustomGrid2::TabCtrlGetTabSheetData(int index, std::wstring& data) const
{
    return TabExists() ? m_tab->GetTabSheetData(index, data) : 0;
}

int CCustomGrid2::TabCtrlGetTabSheetName(int index, std::wstring& name) const
{
    return TabExists() ? m_tab->GetTabSheetName(index, name) : 0;
}

int CCustomGrid2::TabCtrlSetTabSheetName(int index, const std::wstring& name)
{
    return TabExists() ? m_tab->SetTabSheetName(index, name) : 0;
}

void CCustomGrid2::TabCtrlSetActiveTabSheet(int index)
{
    if (TabExists()) m_tab->SetActiveTabSheet(index);
}

int CCustomGrid2::TabCtrlGetActiveTabSheet() const { return TabExists() ? m_tab->GetActiveTabSheet() : -1; }

void CCustomGrid2::TabCtrlSetHoverTabSheet(int index)
{
    if (!TabExists()) return;
    m_tab->SetHoverTabSheet(index);
    m_tab->Invalidate(FALSE);
}

int CCustomGrid2::TabCtrlGetHoverTabSheet() const { return TabExists() ? m_tab->GetHoverTabSheet() : -1; }

void CCustomGrid2::TabCtrlEnableMoveTabSheet(int enable)
{
    if (TabExists()) m_tab->EnableMoveTabSheet(enable);
}

int CCustomGrid2::TabCtrlIsMoveTabSheetEnabled() const { return TabExists() ? m_tab->IsMoveTabSheetEnabled() : 0; }

#define GRID2_TAB_COLOR(name)                       \
    void CCustomGrid2::TabCtrl##name(COLORREF color) \
    {                                               \
        if (TabExists()) m_tab->name(color);        \
    }
GRID2_TAB_COLOR(SetBKColor)
GRID2_TAB_COLOR(SetActiveColor)
GRID2_TAB_COLOR(SetFreeColor)
GRID2_TAB_COLOR(SetMouseHoverColor)
GRID2_TAB_COLOR(SetFreeTextColor)
GRID2_TAB_COLOR(SetActiveTextColor)
GRID2_TAB_COLOR(SetMouseHoverTextColor)
GRID2_TAB_COLOR(SetArrowLowColor)
GRID2_TAB_COLOR(SetArrowHighColor)
GRID2_TAB_COLOR(SetArrowUnableColor)
GRID2_TAB_COLOR(SetPartitionColor)
#undef GRID2_TAB_COLOR

void CCustomGrid2::TabCtrlSetActiveTextFont(const LOGFONTW& font)
{
    if (TabExists()) m_tab->SetActiveTextFont(font);
}

void CCustomGrid2::TabCtrlSetFreeTextFont(const LOGFONTW& font)
{
    if (TabExists()) m_tab->SetFreeTextFont(font);
}

void CCustomGrid2::TabCtrlSetMouseHoverTextFont(const LOGFONTW& font)
{
    if (TabExists()) m_tab->SetMouseHoverTextFont(font);
}

void CCustomGrid2::TabCtrlSetUDDelta(int slant)
{
    if (TabExists()) m_tab->SetUDDelta(slant);
}

void CCustomGrid2::TabCtrlSetTabSheetPartition(int width)
{
    if (TabExists()) m_tab->SetTabSheetPartition(width);
}
