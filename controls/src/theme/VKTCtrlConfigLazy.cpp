// The store's six lazily loaded sets: each loads on its first getter call, from the theme
// current then, and stays until its release. Fonts here are not scaled for the screen.
#include "controls/VKTCtrlConfig.h"
#include "sdk/ui/ThemeValues.h"
#include "statics/DrawHelpers.h"
#include "theme/ThemeStoreLoad.h"

using LazyConfig = CVKTCtrlConfig;

namespace {

// The width and height of "8" in the font on a screen device context.
SIZE MeasureEight(HFONT font)
{
    SIZE size {};
    HDC screen = GetDC(HWND());
    if (!screen) return size;
    const HGDIOBJ old = SelectObject(screen, font);
    GetTextExtentPoint32W(screen, L"8", 1, &size);
    SelectObject(screen, old);
    ReleaseDC(HWND(), screen);
    return size;
}

int BitmapWidth(HBITMAP bitmap)
{
    SIZE size {};
    return GetBitmapSize(bitmap, &size) ? size.cx : 0;
}

int BitmapHeight(HBITMAP bitmap)
{
    SIZE size {};
    return GetBitmapSize(bitmap, &size) ? size.cy : 0;
}

template <class H>
void Free(H& handle)
{
    if (handle) DeleteObject(handle);
    handle = H();
}

void FreeIcon(HICON& icon)
{
    if (icon) DestroyIcon(icon);
    icon = HICON();
}

struct ScrollEntry {
    const wchar_t* name;
    HBITMAP* member;
};

// In load order.
const ScrollEntry ScrollBitmaps[] = {
    { L"水平滚动条左键-正常态", &LazyConfig::m_HScrollBarBmp_L_Nor },
    { L"水平滚动条右键-正常态", &LazyConfig::m_HScrollBarBmp_R_Nor },
    { L"水平滚动条中键-正常态", &LazyConfig::m_HScrollBarBmp_M_Nor },
    { L"水平滚动条中键左侧-正常态", &LazyConfig::m_HScrollBarBmp_ML_Nor },
    { L"水平滚动条中键中侧-正常态", &LazyConfig::m_HScrollBarBmp_MR_Nor },
    { L"水平滚动条中键右侧-正常态", &LazyConfig::m_HScrollBarBmp_MM_Nor },
    { L"水平滚动条左键-悬浮态", &LazyConfig::m_HScrollBarBmp_L_HOVER },
    { L"水平滚动条右键-悬浮态", &LazyConfig::m_HScrollBarBmp_R_HOVER },
    { L"水平滚动条中键-悬浮态", &LazyConfig::m_HScrollBarBmp_M_HOVER },
    { L"水平滚动条中键左侧-悬浮态", &LazyConfig::m_HScrollBarBmp_ML_HOVER },
    { L"水平滚动条中键中侧-悬浮态", &LazyConfig::m_HScrollBarBmp_MR_HOVER },
    { L"水平滚动条中键右侧-悬浮态", &LazyConfig::m_HScrollBarBmp_MM_HOVER },
    { L"水平滚动条背景", &LazyConfig::m_HScrollBarBmp_BK },
    { L"垂直滚动条上键-正常态", &LazyConfig::m_VScrollBarBmp_U_Nor },
    { L"垂直滚动条下键-正常态", &LazyConfig::m_VScrollBarBmp_D_Nor },
    { L"垂直滚动条中键-正常态", &LazyConfig::m_VScrollBarBmp_M_Nor },
    { L"垂直滚动条中键上侧-正常态", &LazyConfig::m_VScrollBarBmp_MU_Nor },
    { L"垂直滚动条中键中侧-正常态", &LazyConfig::m_VScrollBarBmp_MD_Nor },
    { L"垂直滚动条中键下侧-正常态", &LazyConfig::m_VScrollBarBmp_MM_Nor },
    { L"垂直滚动条上键-悬浮态", &LazyConfig::m_VScrollBarBmp_U_HOVER },
    { L"垂直滚动条下键-悬浮态", &LazyConfig::m_VScrollBarBmp_D_HOVER },
    { L"垂直滚动条中键-悬浮态", &LazyConfig::m_VScrollBarBmp_M_HOVER },
    { L"垂直滚动条中键上侧-悬浮态", &LazyConfig::m_VScrollBarBmp_MU_HOVER },
    { L"垂直滚动条中键中侧-悬浮态", &LazyConfig::m_VScrollBarBmp_MD_HOVER },
    { L"垂直滚动条中键下侧-悬浮态", &LazyConfig::m_VScrollBarBmp_MM_HOVER },
    { L"垂直滚动条背景", &LazyConfig::m_VScrollBarBmp_BK },
};

// Pieces 1 to 6 of a bar, normal then hover; piece 7 the background.
HBITMAP ScrollPart(int part, int state, HBITMAP const* normal[6], HBITMAP const* hover[6], HBITMAP background)
{
    if (part == 7) return background;
    // Pieces 1 to 6: button, thumb end, whole thumb, thumb middle, far button, thumb far end.
    if (part < 1 || part > 6) return HBITMAP();
    return state == 2 ? *hover[part - 1] : *normal[part - 1];
}

}  // namespace

int CVKTCtrlConfig::InitPopList()
{
    if (m_bInitPopList) return 1;
    LOGFONTW description {};
    m_popListFont = zrctrls::CreateThemeFont(description, L"交易下拉列表字体");
    const SIZE eight = MeasureEight(m_popListFont);
    m_popListFontW = eight.cx;
    m_popListFontH = eight.cy;
    GetThemeColor(m_popListTxtClr, L"交易下拉列表文字色");
    GetThemeColor(m_popListBkClr, L"交易下拉列表背景色");
    GetThemeColor(m_popListTxtClr_sel, L"交易下拉列表文字色-选中态");
    GetThemeColor(m_popListBkClr_sel, L"交易下拉列表背景色-选中态");
    GetThemeColor(m_popListBorderClr, L"交易下拉列表边框色");
    m_bInitPopList = 1;
    return 1;
}

HFONT CVKTCtrlConfig::GetPopListFont() { return InitPopList(), m_popListFont; }
int CVKTCtrlConfig::GetPopListFontH() { return InitPopList(), m_popListFontH; }
COLORREF CVKTCtrlConfig::GetPopListClr() { return InitPopList(), m_popListTxtClr; }
COLORREF CVKTCtrlConfig::GetPopListBkClr() { return InitPopList(), m_popListBkClr; }
COLORREF CVKTCtrlConfig::GetPopListClr_bk() { return InitPopList(), m_popListTxtClr_sel; }
COLORREF CVKTCtrlConfig::GetPopListBkClr_bk() { return InitPopList(), m_popListBkClr_sel; }
COLORREF CVKTCtrlConfig::GetPopListClr_border() { return InitPopList(), m_popListBorderClr; }

int CVKTCtrlConfig::InitDropList()
{
    if (m_bInitDropList) return 1;
    LOGFONTW description {};
    m_dropListFont = zrctrls::CreateThemeFont(description, L"交易下拉框字体");
    const SIZE eight = MeasureEight(m_dropListFont);
    m_dropListFontW = eight.cx;
    m_dropListFontH = eight.cy;
    m_dropListH = 21;
    m_dropListIconW_L = 9;
    m_dropListIconW_R = 23;
    m_dropListTxtClr = RGB(0, 0, 0);
    m_dropListTxtClr_Disable = RGB(0, 0, 0);
    m_dropListBmpW = BitmapWidth(m_dropListBmp_Nor);
    m_bInitDropList = 1;
    return 1;
}

void CVKTCtrlConfig::ReleaseDropList()
{
    Free(m_dropListFont);
    for (HICON* icon : { &m_dropListIconL_Nor, &m_dropListIconL_Hover, &m_dropListIconL_Disable,
                         &m_dropListIconL_DropDown, &m_dropListIconR_Nor, &m_dropListIconR_Hover,
                         &m_dropListIconR_Disable, &m_dropListIconR_DropDown })
        FreeIcon(*icon);
    for (HBITMAP* bitmap : { &m_dropListBmp_Nor, &m_dropListBmp_Hover, &m_dropListBmp_Disable, &m_dropListBmp_DropDown })
        Free(*bitmap);
    m_bInitDropList = 0;
}

HFONT CVKTCtrlConfig::GetDropListFont() { return InitDropList(), m_dropListFont; }
int CVKTCtrlConfig::GetDropListFontWidth() { return InitDropList(), m_dropListFontW; }
int CVKTCtrlConfig::GetDropListH() { return InitDropList(), m_dropListH; }
int CVKTCtrlConfig::GetDropListBmpW() { return InitDropList(), m_dropListBmpW; }
int CVKTCtrlConfig::GetDropListIconW_L() { return InitDropList(), m_dropListIconW_L; }
int CVKTCtrlConfig::GetDropListIconW_R() { return InitDropList(), m_dropListIconW_R; }

COLORREF CVKTCtrlConfig::GetDropListClr(int state)
{
    InitDropList();
    return (state & 1) ? m_dropListTxtClr_Disable : m_dropListTxtClr;
}

namespace {

template <class H>
H ByDropState(int state, H normal, H hover, H disabled, H dropped)
{
    if (state & 1) return disabled;
    if (state & 2) return hover;
    if (state & 4) return dropped;
    return normal;
}

}  // namespace

HICON CVKTCtrlConfig::GetDropListIconL(int state)
{
    InitDropList();
    return ByDropState(state, m_dropListIconL_Nor, m_dropListIconL_Hover, m_dropListIconL_Disable,
                       m_dropListIconL_DropDown);
}

HICON CVKTCtrlConfig::GetDropListIconR(int state)
{
    InitDropList();
    return ByDropState(state, m_dropListIconR_Nor, m_dropListIconR_Hover, m_dropListIconR_Disable,
                       m_dropListIconR_DropDown);
}

HBITMAP CVKTCtrlConfig::GetDropListBmp(int state)
{
    InitDropList();
    return ByDropState(state, m_dropListBmp_Nor, m_dropListBmp_Hover, m_dropListBmp_Disable, m_dropListBmp_DropDown);
}

int CVKTCtrlConfig::InitScrollBar()
{
    if (m_bInitScroll) return 1;
    for (const ScrollEntry& entry : ScrollBitmaps) *entry.member = zrctrls::LoadSkinBitmap(entry.name);
    m_ScrollWidth = BitmapHeight(m_HScrollBarBmp_L_Nor);
    m_bInitScroll = 1;
    return 1;
}

void CVKTCtrlConfig::ReleaseScrollbar()
{
    for (const ScrollEntry& entry : ScrollBitmaps) Free(*entry.member);
    m_bInitScroll = 0;
}

int CVKTCtrlConfig::GetScrollWidth() { return InitScrollBar(), m_ScrollWidth; }

HBITMAP CVKTCtrlConfig::GetHScrollBmp(int part, int state)
{
    InitScrollBar();
    HBITMAP const* normal[6] = { &m_HScrollBarBmp_L_Nor, &m_HScrollBarBmp_ML_Nor, &m_HScrollBarBmp_M_Nor,
                                 &m_HScrollBarBmp_MR_Nor, &m_HScrollBarBmp_R_Nor, &m_HScrollBarBmp_MM_Nor };
    HBITMAP const* hover[6] = { &m_HScrollBarBmp_L_HOVER, &m_HScrollBarBmp_ML_HOVER, &m_HScrollBarBmp_M_HOVER,
                                &m_HScrollBarBmp_MR_HOVER, &m_HScrollBarBmp_R_HOVER, &m_HScrollBarBmp_MM_HOVER };
    return ScrollPart(part, state, normal, hover, m_HScrollBarBmp_BK);
}

HBITMAP CVKTCtrlConfig::GetVScrollBmp(int part, int state)
{
    InitScrollBar();
    HBITMAP const* normal[6] = { &m_VScrollBarBmp_U_Nor, &m_VScrollBarBmp_MU_Nor, &m_VScrollBarBmp_M_Nor,
                                 &m_VScrollBarBmp_MD_Nor, &m_VScrollBarBmp_D_Nor, &m_VScrollBarBmp_MM_Nor };
    HBITMAP const* hover[6] = { &m_VScrollBarBmp_U_HOVER, &m_VScrollBarBmp_MU_HOVER, &m_VScrollBarBmp_M_HOVER,
                                &m_VScrollBarBmp_MD_HOVER, &m_VScrollBarBmp_D_HOVER, &m_VScrollBarBmp_MM_HOVER };
    return ScrollPart(part, state, normal, hover, m_VScrollBarBmp_BK);
}

bool CVKTCtrlConfig::InitTabCtrl()
{
    if (m_bInitTabCtrl) return true;
    m_TabItemBmp_Nor = zrctrls::LoadSkinBitmap(L"期权批量交易标签-正常态");
    m_TabItemBmp_Hover = zrctrls::LoadSkinBitmap(L"期权批量交易标签-悬浮态");
    m_TabItemBmp_Select = zrctrls::LoadSkinBitmap(L"期权批量交易标签-选中态");
    m_TabItemIcon_Nor_L = zrctrls::LoadSkinIcon(L"期权批量交易标签左图标-正常态");
    m_TabItemIcon_Hover_L = zrctrls::LoadSkinIcon(L"期权批量交易标签左图标-悬浮态");
    m_TabItemIcon_Select_L = zrctrls::LoadSkinIcon(L"期权批量交易标签左图标-选中态");
    m_TabItemIcon_Nor_R = zrctrls::LoadSkinIcon(L"期权批量交易标签右图标-正常态");
    m_TabItemIcon_Hover_R = zrctrls::LoadSkinIcon(L"期权批量交易标签右图标-悬浮态");
    m_TabItemIcon_Select_R = zrctrls::LoadSkinIcon(L"期权批量交易标签右图标-选中态");
    LOGFONTW description {};
    m_TabFont = zrctrls::CreateThemeFont(description, L"期权批量交易标签字体");
    m_TabFontHeight = MeasureEight(m_TabFont).cy;
    GetThemeColor(m_TabTxtClr, L"期权批量交易标签文字色-正常态");
    GetThemeColor(m_TabTxtClr_Rect, L"期权批量交易标签文字色-正常态");
    GetThemeColor(m_TabTxtClr_Select, L"期权批量交易标签文字色-选中态");
    GetThemeColor(m_TabTxtClr_Select_Rect, L"期权批量交易标签文字色-选中态");
    GetThemeColor(m_TabTxtClr_Hover, L"期权批量交易标签文字色-悬浮态");
    GetThemeColor(m_TabTxtClr_Hover_Rect, L"期权批量交易标签文字色-悬浮态");
    m_TabItemWidthL = 15;
    m_TabItemWidthR = 15;
    m_TabItemHeight = 42;
    m_TabSpinWidth = 13;
    m_TabSpinHeight = 26;
    m_bInitTabCtrl = true;
    return true;
}

void CVKTCtrlConfig::ReleaseTabCtrl()
{
    for (HICON* icon : { &m_TabItemIcon_Nor_L, &m_TabItemIcon_Hover_L, &m_TabItemIcon_Select_L, &m_TabItemIcon_Nor_R,
                         &m_TabItemIcon_Hover_R, &m_TabItemIcon_Select_R, &m_TabSpinIcon_L_Nor,
                         &m_TabSpinIcon_L_Hover, &m_TabSpinIcon_L_Press, &m_TabSpinIcon_L_Disable,
                         &m_TabSpinIcon_R_Nor, &m_TabSpinIcon_R_Hover, &m_TabSpinIcon_R_Press,
                         &m_TabSpinIcon_R_Disable })
        FreeIcon(*icon);
    Free(m_TabFont);
    m_bInitTabCtrl = false;
}

int CVKTCtrlConfig::GetTabItemHeight() { return InitTabCtrl(), m_TabItemHeight; }
int CVKTCtrlConfig::GetTabItemWidthL() { return InitTabCtrl(), m_TabItemWidthL; }
int CVKTCtrlConfig::GetTabItemWidthR() { return InitTabCtrl(), m_TabItemWidthR; }
int CVKTCtrlConfig::GetTabSpinWidth() { return InitTabCtrl(), m_TabSpinWidth; }
HFONT CVKTCtrlConfig::GetTabFont() { return InitTabCtrl(), m_TabFont; }
int CVKTCtrlConfig::GetTabFontHeight() { return InitTabCtrl(), m_TabFontHeight; }

namespace {

template <class T>
T ByTabState(int state, T normal, T hover, T selected)
{
    return state == 2 ? hover : state == 4 ? selected : normal;
}

template <class T>
T BySpinState(int state, T normal, T hover, T pressed, T disabled)
{
    return state == 1 ? disabled : state == 2 ? hover : state == 4 ? pressed : normal;
}

}  // namespace

COLORREF CVKTCtrlConfig::GetTabTxtColor(int state)
{
    InitTabCtrl();
    return ByTabState(state, m_TabTxtClr, m_TabTxtClr_Hover, m_TabTxtClr_Select);
}

COLORREF CVKTCtrlConfig::GetTabTxtColor_Rect(int state)
{
    InitTabCtrl();
    return ByTabState(state, m_TabTxtClr_Rect, m_TabTxtClr_Hover_Rect, m_TabTxtClr_Select_Rect);
}

HBITMAP CVKTCtrlConfig::GetTabItemBmp(int state)
{
    InitTabCtrl();
    return ByTabState(state, m_TabItemBmp_Nor, m_TabItemBmp_Hover, m_TabItemBmp_Select);
}

HICON CVKTCtrlConfig::GetTabItemIcon_L(int state)
{
    InitTabCtrl();
    return ByTabState(state, m_TabItemIcon_Nor_L, m_TabItemIcon_Hover_L, m_TabItemIcon_Select_L);
}

HICON CVKTCtrlConfig::GetTabItemIcon_R(int state)
{
    InitTabCtrl();
    return ByTabState(state, m_TabItemIcon_Nor_R, m_TabItemIcon_Hover_R, m_TabItemIcon_Select_R);
}

HICON CVKTCtrlConfig::GetTabSpinIcon_left(int state)
{
    InitTabCtrl();
    return BySpinState(state, m_TabSpinIcon_L_Nor, m_TabSpinIcon_L_Hover, m_TabSpinIcon_L_Press,
                       m_TabSpinIcon_L_Disable);
}

HICON CVKTCtrlConfig::GetTabSpinIcon_right(int state)
{
    InitTabCtrl();
    return BySpinState(state, m_TabSpinIcon_R_Nor, m_TabSpinIcon_R_Hover, m_TabSpinIcon_R_Press,
                       m_TabSpinIcon_R_Disable);
}

bool CVKTCtrlConfig::InitGrid()
{
    if (m_InitGrid) return true;
    GetThemeColor(m_clrGridBk, L"期权批量交易T报背景色");
    GetThemeColor(m_clrGridBkData, L"期权批量交易T报格背景色-正常态");
    GetThemeColor(m_clrGridBkData2, L"期权批量交易T报格背景色-正常态2");
    GetThemeColor(m_clrGridHeaderBk, L"期权批量交易T报表头背景色");
    GetThemeColor(m_clrGridHeaderGridLine, L"期权批量交易T报表头格线色");
    GetThemeColor(m_clrGridHeaderTxt, L"期权批量交易T报表头文字色");
    GetThemeColor(m_clrGridSelBk, L"期权批量交易T报格背景色-选中态");
    GetThemeColor(m_clrGridSelTxt, L"期权批量交易T报格文字色-选中态");
    GetThemeColor(m_clrGridHoverBk, L"期权批量交易T报格背景色-悬浮态");
    GetThemeColor(m_clrGridHoverTxt, L"期权批量交易T报格文字色-悬浮态");
    GetThemeColor(m_clrGridLine, L"期权批量交易T报格线色");
    LOGFONTW description {};
    m_fntGrid = zrctrls::CreateThemeFont(description, L"期权批量交易T报字体");
    m_fntGridHeader = zrctrls::CreateThemeFont(description, L"期权批量交易T报表头字体");
    m_InitGrid = true;
    return true;
}

void CVKTCtrlConfig::ReleaseGrid()
{
    Free(m_fntGrid);
    Free(m_fntGridHeader);
    for (HBITMAP* bitmap : { &m_GridBtnBmp, &m_GridCheckImg, &m_GridCheckImg_ck, &m_GridCheckImg_dis,
                             &m_GridCheckImg_ck_dis })
        Free(*bitmap);
    for (HICON* icon : { &m_GridDropIcon, &m_GridBtnIcon_L, &m_GridBtnIcon_L_press, &m_GridBtnIcon_R,
                         &m_GridBtnIcon_R_press })
        FreeIcon(*icon);
    m_InitGrid = false;
}

int CVKTCtrlConfig::GetGridBtnHeight() { return InitGrid(), m_GridBtnHeight; }
int CVKTCtrlConfig::GetGridBtnIconW() { return InitGrid(), m_GridBtnIconW; }
SIZE CVKTCtrlConfig::GetGridDropIconSize() { return InitGrid(), m_GridDropIconSize; }
HICON CVKTCtrlConfig::GetGridDropIcon() { return InitGrid(), m_GridDropIcon; }

HBITMAP CVKTCtrlConfig::GetGridBtnBmp(int state)
{
    InitGrid();
    return state == 4 ? m_GridBtnBmp_Press : m_GridBtnBmp;
}

HICON CVKTCtrlConfig::GetGridBtnL(int state)
{
    InitGrid();
    return state == 4 ? m_GridBtnIcon_L_press : m_GridBtnIcon_L;
}

HICON CVKTCtrlConfig::GetGridBtnR(int state)
{
    InitGrid();
    return state == 4 ? m_GridBtnIcon_R_press : m_GridBtnIcon_R;
}

HBITMAP CVKTCtrlConfig::GetGridCheckImg(int flags)
{
    InitGrid();
    if (flags & 2) return (flags & 1) ? m_GridCheckImg_ck_dis : m_GridCheckImg_dis;
    return (flags & 1) ? m_GridCheckImg_ck : m_GridCheckImg;
}

bool CVKTCtrlConfig::InitTitleStatic()
{
    if (m_bInitTitleStatic) return true;
    LOGFONTW description {};
    m_TitleStaticFont = zrctrls::CreateThemeFont(description, L"期权批量交易加粗栏目字体");
    m_bInitTitleStatic = true;
    return true;
}

void CVKTCtrlConfig::ReleaseTitleStatic()
{
    Free(m_TitleStaticFont);
    m_bInitTitleStatic = false;
}

HFONT CVKTCtrlConfig::GetTitleStaticFont() { return InitTitleStatic(), m_TitleStaticFont; }
