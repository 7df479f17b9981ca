// The colours, fonts, pens, brushes and pictures that every window of the library draws with,
// looked up by their display names in the current theme: once at the start and again after
// each theme change. The windows read the values directly.
//
// Threads: the user-interface thread (the start, and the notifier's hand-over after a theme
// change), which is also where the windows paint with them.
#pragma once

#include <string>

#include "platform/wingdi.h"

namespace Gdiplus {
class Bitmap;
}

namespace zrfunc {

// A colour that was never set: the main-contract colours fall back while they hold it.
inline constexpr COLORREF NoColour = 0xFFFFFFFF;

struct QuoteThemeValues {
    COLORREF headerBackground { 0 };  // "表头背景色"
    COLORREF headerText { 0 };  // "表头文字色"
    COLORREF grid { 0 };  // "网格颜色"
    COLORREF specialCellBackground { 0 };  // "特殊单元背景色"
    COLORREF specialCellText { 0 };  // "特殊单元文字色"
    COLORREF indexColumnText { 0 };  // "序号列文字色"
    COLORREF activeHeaderText { 0 };  // "激活表头文字色"
    COLORREF volumeAmountText { 0 };  // "数量金额文字颜色"
    COLORREF selectedRowFrame { 0 };  // "激活行边框色"
    COLORREF selectedRowBackground { 0 };  // "激活行背景色"
    COLORREF flashCellBackground { 0 };  // "闪烁单元格背景色"
    COLORREF flashCellText { 0 };  // "闪烁单元格文字色"
    COLORREF volumeRatioSpeed { 0 };  // "量比涨速颜色"
    COLORREF priceColumnText { 0 };  // "价列文字颜色"
    COLORREF volumeSpecialCellText { 0 };  // "量列特殊单元文字颜色"
    COLORREF blockBarBackground { 0 };  // "板块栏背景"
    COLORREF blockTabBackground { 0 };  // "板块栏页签背景色"
    COLORREF blockTabActiveBackground { 0 };  // "板块栏激活页签背景色"
    COLORREF blockTabHoverBackground { 0 };  // "板块栏鼠标悬停页签背景色"
    COLORREF blockTabText { 0 };  // "板块栏页签文字颜色"
    COLORREF blockTabSelectedText { 0 };  // "板块栏页签选中文字颜色"
    COLORREF blockTabHoverText { 0 };  // "板块栏页签悬浮文字颜色"
    COLORREF blockTabBorder { 0 };  // "板块栏页签边框颜色"
    COLORREF blockTabDivider { 0 };  // "板块栏页签分割线颜色"
    COLORREF blockTabLeftText { 0 };  // "板块栏页签左边文字颜色"
    COLORREF tQuoteTitleUnderline { 0 };  // "T型报价标题栏下方横线颜色"
    COLORREF tQuoteTitleBackground { 0 };  // "T型报价标题栏背景颜色"
    COLORREF tQuoteTitleText { 0 };  // "T型报价标题栏字体颜色"
    COLORREF tQuoteHeaderBackground { 0 };  // "T型报价表格表头背景颜色"
    COLORREF tQuoteLeftHeaderBackground { 0 };  // "T型报价左边表格表头背景颜色"
    COLORREF tQuoteMiddleHeaderBackground { 0 };  // "T型报价中间表格表头背景颜色"
    COLORREF tQuoteRightHeaderBackground { 0 };  // "T型报价右边表格表头背景颜色"
    COLORREF tQuoteCellBackground { 0 };  // "T型报价表格单元格普通背景颜色"
    COLORREF tQuoteInTheMoneyBackground { 0 };  // "T型报价表格单元格盈利背景颜色"
    COLORREF tQuoteOutOfTheMoneyBackground { 0 };  // "T型报价表格单元格亏损背景颜色"
    COLORREF tQuoteStrikeText { 0 };  // "T型报价表格单元格行权价字体颜色"
    COLORREF tQuoteStrikeSpecialBackground { 0 };  // "T型报价表格单元格行权价特殊背景颜色"
    COLORREF tQuoteHeaderText { 0 };  // "T型报价表格单元格表头字体颜色"
    COLORREF tQuoteActiveHeaderText { 0 };  // "T型报价表格单元格激活列表头字体颜色"
    COLORREF tQuoteLimitUpBackground { 0 };  // "T型报价表格单元格涨停背景颜色"
    COLORREF tQuoteLimitDownBackground { 0 };  // "T型报价表格单元格跌停背景颜色"
    COLORREF controlBorder { 0 };  // "控件边框色"
    COLORREF controlBackground { 0 };  // "控件正常背景色"
    COLORREF controlHoverBackground { 0 };  // "控件悬停背景色"
    COLORREF controlSelectedBackground { 0 };  // "控件选中背景色"
    COLORREF controlHoverText { 0 };  // "控件悬停文字色"
    COLORREF controlText { 0 };  // "控件正常文字色"
    COLORREF controlSelectedText { 0 };  // "控件选中文字色"
    COLORREF tabBackground { 0 };  // "Tab正常背景色"
    COLORREF tabHoverBackground { 0 };  // "Tab悬停背景色"
    COLORREF tabSelectedBackground { 0 };  // "Tab选中背景色"
    COLORREF tabText { 0 };  // "Tab文字色"
    COLORREF background { 0 };  // "背景色"
    COLORREF evenRowBackground { 0 };  // "偶行背景色"
    COLORREF text { 0 };  // "文字颜色"
    COLORREF textHover { 0 };  // "文字悬浮颜色"
    COLORREF textSelected { 0 };  // "文字选中颜色"
    COLORREF priceRise { 0 };  // "价格涨颜色"
    COLORREF priceFlat { 0 };  // "价格平颜色"
    COLORREF priceFall { 0 };  // "价格跌颜色"
    COLORREF nameText { 0 };  // "名称"
    COLORREF codeText { 0 };  // "代码"
    COLORREF riseFlashText { 0 };  // "上涨闪烁文字颜色"
    COLORREF fallFlashText { 0 };  // "下跌闪烁文字颜色"
    COLORREF flatFlashText { 0 };  // "平盘闪烁文字颜色"
    COLORREF scrollThumb { 0 };  // "滚动条滑块颜色"
    COLORREF scrollThumbHighlight { 0 };  // "滚动条滑块高亮颜色"
    COLORREF scrollThumbDisabled { 0 };  // "滚动条滑块无效颜色"
    COLORREF ownStockName { 0 };  // "自选股名称颜色"
    COLORREF divider { 0 };  // "分界线颜色"
    COLORREF separator { 0 };  // "分隔线颜色"
    COLORREF windowTabText { 0 };  // "内容窗口页签普通文字色"
    COLORREF windowTabSelectedText { 0 };  // "内容窗口页签选中文字色"
    COLORREF windowTabHoverText { 0 };  // "内容窗口页签悬停文字色"
    COLORREF historyBackground { 0 };  // "历史背景颜色"
    COLORREF reminderText { 0 };  // "提醒文字色"
    COLORREF border { 0 };  // "边框色"
    COLORREF columnGroupBackground { 0 };  // "栏目组背景色"
    COLORREF columnGroupText { 0 };  // "栏目组文字色"
    COLORREF columnTab { 0 };  // "栏目页签普通色"
    COLORREF columnTabSelected { 0 };  // "栏目页签选中色"
    COLORREF columnTabSelectedText { 0 };  // "栏目页签选中文字色"
    COLORREF crossHair { 0 };  // "十字光标颜色"
    COLORREF optionGraphOutline { 0 };  // "期权分析图轮廓线色"
    COLORREF optionGraphSolidLine { 0 };  // "期权分析图实线色"
    COLORREF optionGraphDottedLine { 0 };  // "期权分析图虚线色"
    COLORREF optionGraphGreen { 0 };  // "期权分析图绿色"
    COLORREF optionGraphRed { 0 };  // "期权分析图红色"
    COLORREF optionGraphBalance { 0 };  // "期权分析图平衡色"
    COLORREF desktopTabBackground { 0 };  // "桌面页签背景色"
    COLORREF desktopTabText { 0 };  // "桌面页签正常文字色"
    COLORREF desktopTabSelectedText { 0 };  // "桌面页签选中文字色"
    COLORREF desktopTabHoverText { 0 };  // "桌面页签悬停文字色"
    COLORREF desktopTabUnderline { 0 };  // "桌面页签下划线"
    COLORREF desktopTabSelectedBackground { 0 };  // "桌面页签选中景色"
    COLORREF desktopTabButtonBorder { 0 };  // "桌面页签按钮边框色"
    // Main and second main contracts; the rise and the flat colour when the theme has none.
    COLORREF mainContractText { NoColour };        // "主力文字颜色"
    COLORREF secondMainContractText { NoColour };  // "次主力文字颜色"

    // Descriptions, heights scaled for the screen; windows copy them to make their own fonts.
    LOGFONTW headerFontDesc {};       // "表头字体"
    LOGFONTW commonFontDesc {};       // "通用汉字"
    LOGFONTW mediumFontDesc {};       // "通用中汉字"
    LOGFONTW smallFontDesc {};        // "通用小汉字"
    LOGFONTW smallerFontDesc {};      // "通用更小汉字"
    LOGFONTW numberFontDesc {};       // "通用数字"
    LOGFONTW selectedRowFontDesc {};  // "报表选中行字体", or as BuildSelectedRowFont made it
    LOGFONTW reportTabFontDesc {};    // "报表页签字体", else a copy of the small one

    // Made once and kept across theme changes, except the selected row's, made on every load.
    HFONT commonFont { nullptr };
    HFONT mediumFont { nullptr };
    HFONT smallFont { nullptr };
    HFONT smallerFont { nullptr };
    HFONT numberFont { nullptr };
    HFONT headerFont { nullptr };
    HFONT reportTabFont { nullptr };
    HFONT underlinedNumberFont { nullptr };
    HFONT selectedRowFont { nullptr };

    // Solid brushes, made on every load; white and black do not come from the theme.
    HBRUSH whiteBrush { nullptr };
    HBRUSH backgroundBrush { nullptr };
    HBRUSH dividerBrush { nullptr };
    HBRUSH separatorBrush { nullptr };
    HBRUSH borderBrush { nullptr };
    HBRUSH columnGroupBrush { nullptr };
    HBRUSH columnTabBrush { nullptr };
    HBRUSH columnTabSelectedBrush { nullptr };
    HBRUSH headerBrush { nullptr };
    HBRUSH flashCellBrush { nullptr };
    HBRUSH blackBrush { nullptr };
    HBRUSH tQuoteLeftHeaderBrush { nullptr };
    HBRUSH tQuoteMiddleHeaderBrush { nullptr };
    HBRUSH tQuoteRightHeaderBrush { nullptr };
    HBRUSH tQuoteInTheMoneyBrush { nullptr };
    HBRUSH tQuoteOutOfTheMoneyBrush { nullptr };
    HBRUSH tQuoteCellBrush { nullptr };
    HBRUSH selectedRowBrush { nullptr };
    HBRUSH evenRowBrush { nullptr };
    HBRUSH tQuoteStrikeSpecialBrush { nullptr };
    HBRUSH tQuoteLimitUpBrush { nullptr };
    HBRUSH tQuoteLimitDownBrush { nullptr };
    HBRUSH optionGraphGreenBrush { nullptr };
    HBRUSH optionGraphRedBrush { nullptr };
    HBRUSH optionGraphBalanceBrush { nullptr };

    HPEN dividerPen { nullptr };
    HPEN separatorPen { nullptr };
    HPEN selectedRowFramePen { nullptr };
    HPEN crossHairPen { nullptr };
    HPEN optionGraphOutlinePen { nullptr };  // 2 pixels wide
    HPEN optionGraphSolidPen { nullptr };
    HPEN optionGraphDottedPen { nullptr };

    // The page buttons of "框架图片资源"; the theme service owns them.
    Gdiplus::Bitmap* firstPageImage { nullptr };
    Gdiplus::Bitmap* lastPageImage { nullptr };
    Gdiplus::Bitmap* pageBackImage { nullptr };
    Gdiplus::Bitmap* pageForwardImage { nullptr };

    bool loaded { false };
};

extern QuoteThemeValues QuoteTheme;

// Reads everything once; again only after ReleaseThemeObjects and clearing `loaded`.
void LoadThemeValues();
// Deletes the pens and brushes and sets the main-contract colours back to NoColour. Fonts and
// pictures stay.
void ReleaseThemeObjects();
// The selected report row's font: "通用数字" while the row is not enlarged, else the theme's
// "报表选中行字体" grown by the enlargement times the zoom step.
void BuildSelectedRowFont();
// The theme's colour of that name, or `fallback`.
COLORREF GetThemeColorOr(const std::wstring& name, COLORREF fallback);

// Deletes every object, fonts included, and returns to the state before the first load, the
// option strategy views' values too (their pictures belong to the theme service); for tests.
void ResetThemeValuesForTesting();

}  // namespace zrfunc
