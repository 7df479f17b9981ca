#include "controls/VKTCtrlConfig2.h"

#include <cmath>
#include <string>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "platform/gdiplus.h"
#include "platform/winuser.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

COLORREF CVKTCtrlConfig2::m_sclrText = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrBorder = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrBorder2 = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrBackGround = RGB(255, 255, 255);
COLORREF CVKTCtrlConfig2::m_sclrTextFocus = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrSelectBack = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrSelectFocus = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListScrollBarBK = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_scrlListScrollBarBlockLow = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListScrollBarBlockHigh = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_scrlListScrollBarArrowNormal = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListScrollBarArrowHigh = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListScrollBarArrowUnable = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListScrollBarBK_s = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_scrlListScrollBarBlockLow_s = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListScrollBarBlockHigh_s = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_scrlListScrollBarArrowLow_s = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListScrollBarArrowHigh_s = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListScrollBarArrowUnable_s = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListCustomColBack = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListRowSelBack = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListEvenRowBack = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListOddRowBack = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_scrlListHeadBack = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListHeadSplit = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListHeadText = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListRowSplit = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListRowText = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListRowSplit_s = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrListRowText_s = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrTopTabText = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrTopTabInfo = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrButtonText = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrButtonTextDisabled = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrEditBorder = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrEditBack = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrEditBorderDisabled = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrFiveRangeTextUp = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrFiveRangeTextDown = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrFiveRangeTextVolume = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_sclrStaticBkColor = RGB(255, 255, 255);
COLORREF CVKTCtrlConfig2::m_sclrPopDlgText = RGB(0, 0, 0);
COLORREF CVKTCtrlConfig2::m_rgbBorderColor = RGB(184, 197, 205);

HBRUSH CVKTCtrlConfig2::m_hBrushBorder;
HBRUSH CVKTCtrlConfig2::m_hBrushEditBack;
HBRUSH CVKTCtrlConfig2::m_hBrushBackGround;

HFONT CVKTCtrlConfig2::m_hFontDefault;
HFONT CVKTCtrlConfig2::m_hFontDefaultBold;
HFONT CVKTCtrlConfig2::m_hFontPopupDlg;
HFONT CVKTCtrlConfig2::m_hFontTradeBtnText;
HFONT CVKTCtrlConfig2::m_hFontFiveRangeText;
HFONT CVKTCtrlConfig2::m_hFontTradeBtnNumber;
HFONT CVKTCtrlConfig2::m_hFontFiveRangeNumber;
HFONT CVKTCtrlConfig2::m_hFontTradeReportHeadText;
HFONT CVKTCtrlConfig2::m_hFontFiveRangeTextZoom;
HFONT CVKTCtrlConfig2::m_hFontFiveRangeNumberZoom;
HFONT CVKTCtrlConfig2::m_hFontTradeReportContentText;

Gdiplus::Image* CVKTCtrlConfig2::m_simgRadio = nullptr;
Gdiplus::Image* CVKTCtrlConfig2::m_simgCheck = nullptr;
Gdiplus::Image* CVKTCtrlConfig2::m_simgCheckEx = nullptr;
CSize CVKTCtrlConfig2::m_sizeRadio(14, 14);
CSize CVKTCtrlConfig2::m_sizeCheck(12, 12);
CSize CVKTCtrlConfig2::m_sizeCheckEx(16, 16);

namespace {

struct VKTCtrlConfig2ColorEntry {
    const wchar_t* name;
    COLORREF* member;
};

using C = CVKTCtrlConfig2;

const VKTCtrlConfig2ColorEntry g_colors[] = {
    { L"交易控件文字颜色", &C::m_sclrText },
    { L"交易控件边框颜色", &C::m_sclrBorder },
    { L"树型控件边框颜色", &C::m_sclrBorder2 },
    { L"交易区域背景颜色", &C::m_sclrBackGround },
    { L"交易控件选中文字颜色", &C::m_sclrTextFocus },
    { L"交易控件选中行背景颜色", &C::m_sclrSelectBack },
    { L"交易控件选中行选中颜色", &C::m_sclrSelectFocus },
    { L"交易报表滚动条背景颜色", &C::m_sclrListScrollBarBK },
    { L"交易报表滚动滑块条普通颜色", &C::m_scrlListScrollBarBlockLow },
    { L"交易报表滚动条滑块高亮颜色", &C::m_sclrListScrollBarBlockHigh },
    { L"交易报表滚动条箭头普通颜色", &C::m_scrlListScrollBarArrowNormal },
    { L"交易报表滚动条箭头高亮颜色", &C::m_sclrListScrollBarArrowHigh },
    { L"交易报表滚动条箭头不可用颜色", &C::m_sclrListScrollBarArrowUnable },
    { L"策略交易报表滚动条背景颜色", &C::m_sclrListScrollBarBK_s },
    { L"策略交易报表滚动滑块条普通颜色", &C::m_scrlListScrollBarBlockLow_s },
    { L"策略交易报表滚动条滑块高亮颜色", &C::m_sclrListScrollBarBlockHigh_s },
    { L"策略交易报表滚动条箭头普通颜色", &C::m_scrlListScrollBarArrowLow_s },
    { L"策略交易报表滚动条箭头高亮颜色", &C::m_sclrListScrollBarArrowHigh_s },
    { L"策略交易报表滚动条箭头不可用颜色", &C::m_sclrListScrollBarArrowUnable_s },
    { L"交易报表按钮背景颜色", &C::m_sclrListCustomColBack },
    { L"交易报表选中行背景颜色", &C::m_sclrListRowSelBack },
    { L"交易报表偶数行背景颜色", &C::m_sclrListEvenRowBack },
    { L"交易报表奇数行背景颜色", &C::m_sclrListOddRowBack },
    { L"交易报表表头背景颜色", &C::m_scrlListHeadBack },
    { L"交易报表表头分割线颜色", &C::m_sclrListHeadSplit },
    { L"交易报表表头文字颜色", &C::m_sclrListHeadText },
    { L"交易报表行横向分割线颜色", &C::m_sclrListRowSplit },
    { L"交易报表行字体颜色", &C::m_sclrListRowText },
    { L"策略交易报表行横向分割线颜色", &C::m_sclrListRowSplit_s },
    { L"策略交易报表行字体颜色", &C::m_sclrListRowText_s },
    { L"交易标签文字颜色", &C::m_sclrTopTabText },
    { L"交易标签提示文字颜色", &C::m_sclrTopTabInfo },
    { L"交易按钮文字颜色", &C::m_sclrButtonText },
    { L"交易按钮不可用文字颜色", &C::m_sclrButtonTextDisabled },
    { L"交易编辑控件边框颜色", &C::m_sclrEditBorder },
    { L"交易编辑控件背景颜色", &C::m_sclrEditBack },
    { L"交易按钮不可用文字颜色", &C::m_sclrButtonTextDisabled },
    { L"交易编辑控件边框禁用颜色", &C::m_sclrEditBorderDisabled },
    { L"五档盘口上涨文字颜色", &C::m_sclrFiveRangeTextUp },
    { L"五档盘口下跌文字颜色", &C::m_sclrFiveRangeTextDown },
    { L"五档盘口成交量文字颜色", &C::m_sclrFiveRangeTextVolume },
    { L"交易静态控件背景颜色", &C::m_sclrStaticBkColor },
    { L"树型控件叶子节点文字颜色", &C::m_sclrPopDlgText },
};

struct VKTCtrlConfig2FontEntry {
    const wchar_t* name;
    HFONT* member;
};

const VKTCtrlConfig2FontEntry g_fonts[] = {
    { L"通用按钮文字字体", &C::m_hFontDefault },
    { L"交易缺省粗体", &C::m_hFontDefaultBold },
    { L"树型控件叶子节点字体", &C::m_hFontPopupDlg },
    { L"交易下单按钮文字字体", &C::m_hFontTradeBtnText },
    { L"交易五档行情文字字体", &C::m_hFontFiveRangeText },
    { L"交易下单按钮数字字体", &C::m_hFontTradeBtnNumber },
    { L"交易五档行情数字字体", &C::m_hFontFiveRangeNumber },
    { L"交易报表表头文字字体", &C::m_hFontTradeReportHeadText },
    { L"交易五档行情一档文字字体", &C::m_hFontFiveRangeTextZoom },
    { L"交易五档行情一档数字字体", &C::m_hFontFiveRangeNumberZoom },
    { L"交易报表内容文字字体", &C::m_hFontTradeReportContentText },
};

template <typename Handle>
void DeleteHandle(Handle& handle)
{
    if (handle) ::DeleteObject(handle);
    handle = Handle();
}


// Halves away from zero.
LONG ScaledSize(LONG value, double factor) { return static_cast<LONG>(std::lround(value * factor)); }

}  // namespace

void CVKTCtrlConfig2::Load()
{
    for (const auto& entry : g_colors) GetThemeColor(*entry.member, entry.name);

    zrctrls::ReplaceSolidBrush(m_hBrushBorder, m_sclrBorder2);
    zrctrls::ReplaceSolidBrush(m_hBrushEditBack, m_sclrEditBack);
    zrctrls::ReplaceSolidBrush(m_hBrushBackGround, m_sclrBackGround);

    // One description for all: a font the theme lacks is made from the one read before it.
    LOGFONTW description {};
    for (const auto& entry : g_fonts) {
        GetThemeFont(description, entry.name);
        // Scaled in a copy, so that a reused description is not scaled twice.
        LOGFONTW scaled = description;
        DpiScaleYInPlace(scaled.lfHeight);
        if (*entry.member) ::DeleteObject(*entry.member);
        *entry.member = ::CreateFontIndirectW(&scaled);
    }

    m_simgRadio = GetThemeSkinImage(L"控件公共", L"单选按钮");
    m_simgCheck = GetThemeSkinImage(L"控件公共", L"小复选按钮");
    m_simgCheckEx = GetThemeSkinImage(L"控件公共", L"大复选按钮");

    const double factor = GetDpiScaleX();
    for (CSize* size : { &m_sizeRadio, &m_sizeCheck, &m_sizeCheckEx }) {
        size->cx = ScaledSize(size->cx, factor);
        size->cy = ScaledSize(size->cy, factor);
    }
}

void CVKTCtrlConfig2::Free()
{
    for (const auto& entry : g_fonts) DeleteHandle(*entry.member);
    for (HBRUSH* brush : { &m_hBrushBorder, &m_hBrushEditBack, &m_hBrushBackGround })
        DeleteHandle(*brush);
}

void CVKTCtrlConfig2::ReloadColor()
{
    GetThemeColor(m_sclrListRowText_s, L"策略交易报表行字体颜色");
    GetThemeColor(m_sclrListRowSplit_s, L"策略交易报表行横向分割线颜色");
}

unsigned CVKTCtrlConfig2::GetUIVersion(HWND window)
{
    for (HWND ancestor = ::GetParent(window); ancestor; ancestor = ::GetParent(ancestor))
        if (::SendMessageW(ancestor, UiVersionQueryMsg, 0, 0) != 0) return 1;
    return 0;
}
