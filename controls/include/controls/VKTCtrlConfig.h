// CVKTCtrlConfig: the first-generation theme store of the trade controls. Every colour, brush,
// font, bitmap, icon and size the owner-drawn trade controls paint with, as public static
// members read straight from the current theme by the theme's Chinese entry names. Load fills
// the core set, ReloadColor refreshes most colours after a theme change, and six sets that only
// some controls need load on their first getter call and stay until released.
//
// The store owns every GDI object in it; controls borrow the handles and never free them.
// A missing entry leaves the member as it was; a missing image leaves a null slot.
// UI thread only, no locks.
#pragma once

#include <string>

#include "controls/ControlsExport.h"
#include "platform/wingdi.h"

class ZRCTRLS_API CVKTCtrlConfig {
public:
    using TextOutFn = void (*)(HDC dc, int x, int y, const wchar_t* text, int count);

    CVKTCtrlConfig() = default;
    ~CVKTCtrlConfig() = default;
    CVKTCtrlConfig(const CVKTCtrlConfig&) = default;
    CVKTCtrlConfig& operator=(const CVKTCtrlConfig&) = default;

    // The core set: text library, fixed sizes, colours, brushes, fonts, image paths, images.
    static void Load();
    // The report, embedded-report and solid-button colours, then ReloadPic. Needs the theme
    // service (NullHandleException, nothing changed, without it).
    static void ReloadColor();
    static void UpdateTheme();
    // The embedded reports' check images, read from their files again; kept when unreadable.
    static void ReloadPic();
    static void Save();

    // A bitmap of the image file that the caller owns; null when it cannot be read. Paths
    // containing ".bmp" load directly, others through the image cache, whose image stays whole.
    static HBITMAP GetBitmapHandle(const std::wstring& path, bool premultiplyAlpha, bool reload);
    // The icon of an ".ico" file at its own size, owned by the caller; null otherwise.
    static HICON GetIconHandle(const std::wstring& path);
    // Text placed in `rect` by the DT_CENTER, DT_RIGHT, DT_VCENTER and DT_BOTTOM bits, drawn
    // three pixels left of that place, with the text library's ClearType output when present.
    static void DrawTextW(HDC dc, const wchar_t* text, int count, const RECT* rect, UINT flags);

    // Lazily loaded sets: each getter loads its set first.
    static int InitPopList();
    static HFONT GetPopListFont();
    static int GetPopListFontH();
    static COLORREF GetPopListClr();
    static COLORREF GetPopListBkClr();
    static COLORREF GetPopListClr_bk();
    static COLORREF GetPopListBkClr_bk();
    static COLORREF GetPopListClr_border();

    static int InitDropList();
    static void ReleaseDropList();
    static HFONT GetDropListFont();
    static int GetDropListFontWidth();
    static int GetDropListH();
    static int GetDropListBmpW();
    static int GetDropListIconW_L();
    static int GetDropListIconW_R();
    static COLORREF GetDropListClr(int state);
    static HICON GetDropListIconL(int state);
    static HICON GetDropListIconR(int state);
    static HBITMAP GetDropListBmp(int state);

    static int InitScrollBar();
    static void ReleaseScrollbar();
    static int GetScrollWidth();
    static HBITMAP GetHScrollBmp(int part, int state);
    static HBITMAP GetVScrollBmp(int part, int state);

    static bool InitTabCtrl();
    static void ReleaseTabCtrl();
    static int GetTabItemHeight();
    static int GetTabItemWidthL();
    static int GetTabItemWidthR();
    static int GetTabSpinWidth();
    static HFONT GetTabFont();
    static int GetTabFontHeight();
    static COLORREF GetTabTxtColor(int state);
    static COLORREF GetTabTxtColor_Rect(int state);
    static HBITMAP GetTabItemBmp(int state);
    static HICON GetTabItemIcon_L(int state);
    static HICON GetTabItemIcon_R(int state);
    static HICON GetTabSpinIcon_left(int state);
    static HICON GetTabSpinIcon_right(int state);

    static bool InitGrid();
    static void ReleaseGrid();
    static int GetGridBtnHeight();
    static int GetGridBtnIconW();
    static SIZE GetGridDropIconSize();
    static HICON GetGridDropIcon();
    static HBITMAP GetGridBtnBmp(int state);
    static HICON GetGridBtnL(int state);
    static HICON GetGridBtnR(int state);
    static HBITMAP GetGridCheckImg(int flags);

    static bool InitTitleStatic();
    static void ReleaseTitleStatic();
    static HFONT GetTitleStaticFont();

    // Core colours.
    static COLORREF m_sclrBackGround, m_sclrBorder, m_sclrText, m_sclrTextFocus, m_sclrSelectBack, m_sclrSelectFocus;
    static COLORREF m_sclrListScrollBarBK, m_scrlListScrollBarBlockLow, m_sclrListScrollBarBlockHigh,
        m_scrlListScrollBarArrowLow, m_sclrListScrollBarArrowHigh, m_sclrListScrollBarArrowUnable;
    static COLORREF m_sclrListCustomColBack, m_scrlListRowSelBack, m_sclrListEvenRowBack, m_sclrListOddRowBack,
        m_scrlListHeadBack, m_sclrListHeadSplit, m_sclrListHeadText, m_sclrListRowSplit, m_sclrListRowText;
    static COLORREF m_sclrListScrollBarBK_s, m_scrlListScrollBarBlockLow_s, m_scrlListScrollBarArrowLow_s,
        m_sclrListScrollBarBlockHigh_s, m_sclrListScrollBarArrowHigh_s, m_sclrListScrollBarArrowUnable_s;
    static COLORREF m_scrlListRowSelBack_s, m_sclrListEvenRowBack_s, m_sclrListOddRowBack_s, m_scrlListHeadBack_s,
        m_sclrListHeadSplit_s, m_sclrListHeadText_s, m_sclrListRowSplit_s, m_sclrListRowText_s;
    static COLORREF m_sclrTopTabText, m_sclrButtonText, m_sclrButtonTextDisabled, m_sclrEditBorder, m_sclrEditBack,
        m_sclrFiveRangeTextUp, m_sclrFiveRangeTextDown, m_sclrStaticBkColor;
    static COLORREF m_clrTradeBack, m_clrTradeText, m_clrTradeTitleBack, m_clrTradeTitleText, m_clrTradeMenuBack,
        m_clrTradeMenuText, m_clrCtrlBack, m_clrCtrlText, m_clrCtrlBorder;
    static COLORREF m_clrBtnBuy, m_clrBtnSell, m_clrBtnClose, m_clrBtnCloseAll, m_clrBtnCloseBuy, m_clrBtnCloseSell,
        m_clrBtnBackhand, m_clrBtnCancel, m_clrBtnCondition, m_clrBtnText, m_clrBtnCommonBack, m_clrBtnCommonText;
    static COLORREF m_clrEvenLine, m_clrSelectBack, m_clrSelectText, m_clrBoundaryLine;
    // Defaults of the grid-style controls; nothing loads them.
    static COLORREF m_BkColor, m_NcBkColor;

    static HBRUSH m_shbEdit, m_shbBackGround;
    static HFONT m_shfDefaultCW, m_shfDefault, m_shfDefaultBold, m_shfTradeBtnNumber, m_shfTradeBtnText,
        m_shfTradeReportHeadText, m_shfTradeReportContentText, m_fontFiveRangeText, m_fontFiveRangeNumber;
    static int m_siListRowHeight, m_siListRowHeightSmall, m_siScrollSize;

    static std::wstring m_strCurrentTheme;
    static std::wstring m_strSub, m_strAdd;
    static TextOutFn s_pTextOutAntialiasing, s_pTextOutClearType;

    static HBITMAP m_shListHeader, m_shListRowSelected, m_shListRowSelectedUnfocused, m_shTopTabBack,
        m_shScrollCorner, m_shCheckBox;
    static HBITMAP m_shTopTabLeft, m_shTopTabMid, m_shTopTabRight, m_shBottomTabLeft, m_shBottomTabMid,
        m_shBottomTabRight, m_shBottomTabBack;
    static HBITMAP m_sh5BuySelArrowUp, m_sh5BuySelArrowDown;
    static HBITMAP m_shHButtonLeft, m_shHButtonMid, m_shHButtonRight, m_shVButtonTop, m_shVButtonMid,
        m_shVButtonBottom;
    static HBITMAP m_shScrollArrow[4][3], m_shScroll[2], m_shScrollGripe[2][3], m_shScrollBarLeft[2][3],
        m_shScrollBarMid[2][3], m_shScrollBarRight[2][3], m_shSpin[6], m_shComboButton[4];
    // Row 0 unchecked, row 1 checked; slot 3 the disabled state.
    static HBITMAP m_shRadio[2][4], m_shCheck[2][4], m_shCheck_s[2][4];

    // Pop list.
    static int m_bInitPopList;
    static HFONT m_popListFont;
    static int m_popListFontW, m_popListFontH;
    static COLORREF m_popListTxtClr, m_popListBkClr, m_popListTxtClr_sel, m_popListBkClr_sel, m_popListBorderClr;
    // Drop list.
    static int m_bInitDropList;
    static HFONT m_dropListFont;
    static int m_dropListFontW, m_dropListFontH, m_dropListH, m_dropListIconW_L, m_dropListIconW_R, m_dropListBmpW;
    static COLORREF m_dropListTxtClr, m_dropListTxtClr_Disable;
    static HBITMAP m_dropListBmp_Nor, m_dropListBmp_Hover, m_dropListBmp_Disable, m_dropListBmp_DropDown;
    static HICON m_dropListIconL_Nor, m_dropListIconL_Hover, m_dropListIconL_Disable, m_dropListIconL_DropDown;
    static HICON m_dropListIconR_Nor, m_dropListIconR_Hover, m_dropListIconR_Disable, m_dropListIconR_DropDown;
    // Scroll bars: the thumb's middle piece is MR (MD), its right (bottom) end MM.
    static int m_bInitScroll;
    static int m_ScrollWidth;
    static HBITMAP m_HScrollBarBmp_L_Nor, m_HScrollBarBmp_R_Nor, m_HScrollBarBmp_M_Nor, m_HScrollBarBmp_ML_Nor,
        m_HScrollBarBmp_MR_Nor, m_HScrollBarBmp_MM_Nor;
    static HBITMAP m_HScrollBarBmp_L_HOVER, m_HScrollBarBmp_R_HOVER, m_HScrollBarBmp_M_HOVER,
        m_HScrollBarBmp_ML_HOVER, m_HScrollBarBmp_MR_HOVER, m_HScrollBarBmp_MM_HOVER, m_HScrollBarBmp_BK;
    static HBITMAP m_VScrollBarBmp_U_Nor, m_VScrollBarBmp_D_Nor, m_VScrollBarBmp_M_Nor, m_VScrollBarBmp_MU_Nor,
        m_VScrollBarBmp_MD_Nor, m_VScrollBarBmp_MM_Nor;
    static HBITMAP m_VScrollBarBmp_U_HOVER, m_VScrollBarBmp_D_HOVER, m_VScrollBarBmp_M_HOVER,
        m_VScrollBarBmp_MU_HOVER, m_VScrollBarBmp_MD_HOVER, m_VScrollBarBmp_MM_HOVER, m_VScrollBarBmp_BK;
    // Option batch-trade tabs.
    static bool m_bInitTabCtrl;
    static HBITMAP m_TabItemBmp_Nor, m_TabItemBmp_Hover, m_TabItemBmp_Select;
    static HICON m_TabItemIcon_Nor_L, m_TabItemIcon_Hover_L, m_TabItemIcon_Select_L, m_TabItemIcon_Nor_R,
        m_TabItemIcon_Hover_R, m_TabItemIcon_Select_R;
    static HICON m_TabSpinIcon_L_Nor, m_TabSpinIcon_L_Hover, m_TabSpinIcon_L_Press, m_TabSpinIcon_L_Disable;
    static HICON m_TabSpinIcon_R_Nor, m_TabSpinIcon_R_Hover, m_TabSpinIcon_R_Press, m_TabSpinIcon_R_Disable;
    static HFONT m_TabFont;
    static int m_TabFontHeight;
    static COLORREF m_TabTxtClr, m_TabTxtClr_Rect, m_TabTxtClr_Select, m_TabTxtClr_Select_Rect, m_TabTxtClr_Hover,
        m_TabTxtClr_Hover_Rect;
    static int m_TabItemWidthL, m_TabItemWidthR, m_TabItemHeight, m_TabSpinWidth, m_TabSpinHeight;
    // Grid.
    static bool m_InitGrid;
    static COLORREF m_clrGridBk, m_clrGridBkData, m_clrGridBkData2, m_clrGridHeaderBk, m_clrGridHeaderGridLine,
        m_clrGridHeaderTxt, m_clrGridSelBk, m_clrGridSelTxt, m_clrGridHoverBk, m_clrGridHoverTxt, m_clrGridLine;
    static HFONT m_fntGrid, m_fntGridHeader;
    static HBITMAP m_GridBtnBmp, m_GridBtnBmp_Press, m_GridCheckImg, m_GridCheckImg_ck, m_GridCheckImg_dis,
        m_GridCheckImg_ck_dis;
    static HICON m_GridBtnIcon_L, m_GridBtnIcon_L_press, m_GridBtnIcon_R, m_GridBtnIcon_R_press, m_GridDropIcon;
    static HCURSOR m_csrGridAdjust;
    static int m_GridBtnIconW, m_GridBtnHeight;
    static SIZE m_GridDropIconSize;
    // Title static.
    static bool m_bInitTitleStatic;
    static HFONT m_TitleStaticFont;
};
