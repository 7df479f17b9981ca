// CVKTCtrlConfig2: colours, brushes, fonts, check-box and radio images of the second-generation
// controls, loaded once from the current theme; and the question whether a window belongs to
// the second-generation look. Every member is static. The store owns its brushes and fonts;
// controls borrow them and never free them. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxtypes.h"
#include "platform/wingdi.h"

namespace Gdiplus {
class Image;
}

// Sent with both parameters 0; a window of the second-generation user interface answers non-zero.
inline constexpr UINT UiVersionQueryMsg = 40311;

class ZRCTRLS_API CVKTCtrlConfig2 {
public:
    CVKTCtrlConfig2() = default;
    CVKTCtrlConfig2(const CVKTCtrlConfig2&) = default;
    CVKTCtrlConfig2& operator=(const CVKTCtrlConfig2&) = default;
    virtual ~CVKTCtrlConfig2() = default;

    // Colours, brushes, fonts, images, then the image sizes scaled to the screen. A second
    // call scales the sizes again.
    static void Load();
    // Deletes the fonts and brushes; colours, images and sizes stay.
    static void Free();
    // The two strategy-report colours only.
    static void ReloadColor();
    // 1 when an ancestor of `window` (not the window itself) answers UiVersionQueryMsg.
    static unsigned GetUIVersion(HWND window);

    static COLORREF m_sclrText;
    static COLORREF m_sclrBorder;
    static COLORREF m_sclrBorder2;
    static COLORREF m_sclrBackGround;
    static COLORREF m_sclrTextFocus;
    static COLORREF m_sclrSelectBack;
    static COLORREF m_sclrSelectFocus;
    static COLORREF m_sclrListScrollBarBK;
    static COLORREF m_scrlListScrollBarBlockLow;
    static COLORREF m_sclrListScrollBarBlockHigh;
    static COLORREF m_scrlListScrollBarArrowNormal;
    static COLORREF m_sclrListScrollBarArrowHigh;
    static COLORREF m_sclrListScrollBarArrowUnable;
    static COLORREF m_sclrListScrollBarBK_s;
    static COLORREF m_scrlListScrollBarBlockLow_s;
    static COLORREF m_sclrListScrollBarBlockHigh_s;
    static COLORREF m_scrlListScrollBarArrowLow_s;
    static COLORREF m_sclrListScrollBarArrowHigh_s;
    static COLORREF m_sclrListScrollBarArrowUnable_s;
    static COLORREF m_sclrListCustomColBack;
    static COLORREF m_sclrListRowSelBack;
    static COLORREF m_sclrListEvenRowBack;
    static COLORREF m_sclrListOddRowBack;
    static COLORREF m_scrlListHeadBack;
    static COLORREF m_sclrListHeadSplit;
    static COLORREF m_sclrListHeadText;
    static COLORREF m_sclrListRowSplit;
    static COLORREF m_sclrListRowText;
    static COLORREF m_sclrListRowSplit_s;
    static COLORREF m_sclrListRowText_s;
    static COLORREF m_sclrTopTabText;
    static COLORREF m_sclrTopTabInfo;
    static COLORREF m_sclrButtonText;
    static COLORREF m_sclrButtonTextDisabled;
    static COLORREF m_sclrEditBorder;
    static COLORREF m_sclrEditBack;
    static COLORREF m_sclrEditBorderDisabled;
    static COLORREF m_sclrFiveRangeTextUp;
    static COLORREF m_sclrFiveRangeTextDown;
    static COLORREF m_sclrFiveRangeTextVolume;
    static COLORREF m_sclrStaticBkColor;
    static COLORREF m_sclrPopDlgText;
    static COLORREF m_rgbBorderColor;

    static HBRUSH m_hBrushBorder;
    static HBRUSH m_hBrushEditBack;
    static HBRUSH m_hBrushBackGround;

    static HFONT m_hFontDefault;
    static HFONT m_hFontDefaultBold;
    static HFONT m_hFontPopupDlg;
    static HFONT m_hFontTradeBtnText;
    static HFONT m_hFontFiveRangeText;
    static HFONT m_hFontTradeBtnNumber;
    static HFONT m_hFontFiveRangeNumber;
    static HFONT m_hFontTradeReportHeadText;
    static HFONT m_hFontFiveRangeTextZoom;
    static HFONT m_hFontFiveRangeNumberZoom;
    static HFONT m_hFontTradeReportContentText;

    // The theme's own images: never freed here.
    static Gdiplus::Image* m_simgRadio;
    static Gdiplus::Image* m_simgCheck;
    static Gdiplus::Image* m_simgCheckEx;
    static CSize m_sizeRadio;
    static CSize m_sizeCheck;
    static CSize m_sizeCheckEx;
};
