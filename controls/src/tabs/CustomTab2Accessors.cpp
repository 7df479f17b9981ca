// The small accessors, kept out of line so that the library exports them by name.
#include "controls/CustomTab2.h"

int CCustomTab2::GetTabSheetCount() const
{
    return static_cast<int>(m_sheets.size());
}

int CCustomTab2::GetActiveTabSheet() const
{
    return m_active;
}

int CCustomTab2::GetHoverTabSheet() const
{
    return m_hover;
}

int CCustomTab2::GetHoverIndex() const
{
    return m_hover;
}

int CCustomTab2::GetBeginTab() const
{
    return m_begin;
}

void CCustomTab2::SetBKColor(COLORREF color)
{
    m_bkColor = color;
}

void CCustomTab2::SetFreeColor(COLORREF color)
{
    m_freeColor = color;
}

void CCustomTab2::SetActiveColor(COLORREF color)
{
    m_activeColor = color;
}

void CCustomTab2::SetMouseHoverColor(COLORREF color)
{
    m_hoverColor = color;
}

void CCustomTab2::SetFreeTextColor(COLORREF color)
{
    m_freeTextColor = color;
}

void CCustomTab2::SetActiveTextColor(COLORREF color)
{
    m_activeTextColor = color;
}

void CCustomTab2::SetMouseHoverTextColor(COLORREF color)
{
    m_hoverTextColor = color;
}

void CCustomTab2::SetPartitionColor(COLORREF color)
{
    m_partitionColor = color;
}

void CCustomTab2::SetArrowHighColor(COLORREF color)
{
    m_arrowHighColor = color;
}

void CCustomTab2::SetArrowLowColor(COLORREF color)
{
    m_arrowLowColor = color;
}

void CCustomTab2::SetArrowUnableColor(COLORREF color)
{
    m_arrowUnableColor = color;
}

void CCustomTab2::SetFreeTextFont(const LOGFONTW& font)
{
    m_freeFont = font;
}

void CCustomTab2::SetActiveTextFont(const LOGFONTW& font)
{
    m_activeFont = font;
}

void CCustomTab2::SetMouseHoverTextFont(const LOGFONTW& font)
{
    m_hoverFont = font;
}

void CCustomTab2::SetPadding(int padding)
{
    m_padding = padding;
}

void CCustomTab2::SetUDDelta(int slant)
{
    m_slant = slant;
}

void CCustomTab2::EnableLastTabUDDelta(int enable)
{
    m_lastSlant = enable;
}

void CCustomTab2::SetTabSheetPartition(int width)
{
    m_partition = width;
}

void CCustomTab2::SetBottomHeight(int height)
{
    m_bottomHeight = height;
}

void CCustomTab2::SetDockDown(int dockDown)
{
    m_dockDown = dockDown;
}

void CCustomTab2::SetArrowSize(const RECT& size)
{
    m_arrowSize = size;
}

void CCustomTab2::EnableOverLapped(BOOL enable)
{
    m_overlapped = enable;
}

void CCustomTab2::SetOverLappedDir(int dir)
{
    m_overlapDir = dir;
}

void CCustomTab2::SetOverLappedShift(int shift)
{
    m_overlapShift = shift;
}

int CCustomTab2::GetOverLappedShift() const
{
    return m_overlapShift;
}

void CCustomTab2::ShowAddButton(int show)
{
    m_showAdd = show;
}

void CCustomTab2::EnableMoveTabSheet(int enable)
{
    m_moveEnabled = enable;
}

int CCustomTab2::IsMoveTabSheetEnabled() const
{
    return m_moveEnabled;
}

void CCustomTab2::EnableExtendFunc(bool enable)
{
    m_extendEnabled = enable;
}

void CCustomTab2::SetExtendFuncAreaSize(SIZE size)
{
    m_extendSize = size;
}

void CCustomTab2::SetDrawArrowCallbackFun(CustomTabDrawArrowFun fun)
{
    m_drawArrowFun = fun;
}

void CCustomTab2::SetExtendFuncDrawCallBack(CustomTabExtendDrawFun fun)
{
    m_extendDrawFun = fun;
}

bool CCustomTab2::IsValid(int index) const
{
    return index >= 0 && index < GetTabSheetCount();
}

void CCustomTab2::SetAddButtonClr(COLORREF background, COLORREF sign)
{
    m_addBackColor = background;
    m_addSignColor = sign;
}

void CCustomTab2::SetCustomTabSelChangedCallbackFun(void* context, CustomTabSelChangedFun fun)
{
    m_selContext = context;
    m_selFun = fun;
}
