// The tab strip's plain settings and getters: each stores or returns one field, nothing more.
#include "controls/CustomTab.h"

int CCustomTab::GetActiveTabSheet() const { return m_active; }
int CCustomTab::GetActiveTabSheet2() const { return m_ActiveTabSheet2; }
int CCustomTab::GetHoverIndex() const { return m_hover; }
int CCustomTab::GetBeginTab() const { return m_begin; }
int CCustomTab::GetFocusTabSheet() const { return m_focusSheet; }
int CCustomTab::GetFocusLevel() const { return m_focusLevel; }
int CCustomTab::IsMoveTabSheetEnabled() const { return m_moveEnabled; }
int CCustomTab::GetOverLappedShift() const { return m_overlapShift; }

void CCustomTab::SetBKColor(COLORREF color) { m_bkColor = color; }
void CCustomTab::SetActiveColor(COLORREF color) { m_activeColor = color; }
void CCustomTab::SetFreeColor(COLORREF color) { m_freeColor = color; }
void CCustomTab::SetMouseHoverColor(COLORREF color) { m_hoverColor = color; }
void CCustomTab::SetActiveTextColor(COLORREF color) { m_activeTextColor = color; }
void CCustomTab::SetMouseHoverTextColor(COLORREF color) { m_hoverTextColor = color; }
void CCustomTab::SetFreeTextColor(COLORREF color) { m_freeTextColor = color; }
void CCustomTab::SetLeftTextColor(COLORREF color) { m_labelTextColor = color; }
void CCustomTab::SetLayerTextColor(COLORREF color) { m_layerTextColor = color; }
void CCustomTab::SetBorder(COLORREF color) { m_borderColor = color; }
void CCustomTab::SetSplitColor(COLORREF color) { m_splitColor = color; }
void CCustomTab::SetPartitionColor(COLORREF color) { m_partitionColor = color; }
void CCustomTab::SetAnotherPartitionBrushColor(COLORREF color) { m_secondHalfColor = color; }
void CCustomTab::SetDrawAnotherPartition(bool split) { m_splitPartition = split; }
void CCustomTab::SetArrowLowColor(COLORREF color) { m_arrowLowColor = color; }
void CCustomTab::SetArrowHighColor(COLORREF color) { m_arrowHighColor = color; }
void CCustomTab::SetArrowUnableColor(COLORREF color) { m_arrowUnableColor = color; }
void CCustomTab::SetFocusBKColor(COLORREF color) { m_focusBkColor = color; }
void CCustomTab::SetFocusTextColor(COLORREF color) { m_focusTextColor = color; }
void CCustomTab::SetActiveTextFont(CFont* font) { m_activeFont = font; }
void CCustomTab::SetMouseHoverTextFont(CFont* font) { m_hoverFont = font; }
void CCustomTab::SetFreeTextFont(CFont* font) { m_freeFont = font; }
void CCustomTab::SetLeftTextFont(CFont* font) { m_freeFont = font; }
void CCustomTab::SetUDDelta(int slant) { m_slant = slant; }
void CCustomTab::SetPadding(int padding) { m_padding = padding; }
void CCustomTab::SetTabSheetPartition(int width) { m_partition = width; }
void CCustomTab::SetTabSheetPartitionBottomMargin(int margin) { m_partitionBottomMargin = margin; }
void CCustomTab::SetTabSheetPartitionTopMargin(int margin) { m_partitionTopMargin = margin; }
void CCustomTab::EnableLastTabUDDelta(int enable) { m_lastSlant = enable; }
void CCustomTab::SetDockDown(int dockDown) { m_dockDown = dockDown; }
void CCustomTab::SetBottomHeight(int height) { m_bottomHeight = height; }
void CCustomTab::SetArrowSize(RECT size) { m_arrowSize = size; }
void CCustomTab::ShowAddButton(int show) { m_showAdd = show; }
void CCustomTab::EnableMoveTabSheet(int enable) { m_moveEnabled = enable; }
void CCustomTab::EnableOverLapped(bool enable) { m_overlapped = enable; }
void CCustomTab::SetOverLappedShift(int shift) { m_overlapShift = shift; }
void CCustomTab::SetOverLappedDir(int dir) { m_overlapDir = dir; }
void CCustomTab::EnableExtendFunc(bool enable) { m_extendEnabled = enable; }
void CCustomTab::SetExtendFuncAreaSize(SIZE size) { m_extendSize = size; }

void CCustomTab::SetAddButtonClr(COLORREF background, COLORREF sign)
{
    m_addBackColor = background;
    m_addSignColor = sign;
}
