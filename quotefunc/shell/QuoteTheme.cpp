/*
 * Fills the global QuoteTheme from the current theme and makes the GDI objects drawn from it.
 * Tables pair theme names with members of the structure, and LoadThemeValues walks them in a fixed
 * order: colours, fonts, brushes and pens, page images, then the selected row's font. Brushes and
 * pens are made from colours already read, and the selected row's font depends on the quote
 * options, so those must be loaded first. ReleaseThemeObjects drops the brushes and pens but keeps
 * the fonts, and BuildSelectedRowFont can be called alone after an option change.
 */
#include "shell/QuoteTheme.h"

#include <algorithm>
#include <cwchar>

#include "options/strategy/common/StgyTheme.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

// The one shared instance. It owns the brushes, pens and fonts made here, so code that borrows a
// handle must not delete it.
QuoteThemeValues QuoteTheme;

namespace {

using Colour = COLORREF QuoteThemeValues::*;
using FontDesc = LOGFONTW QuoteThemeValues::*;
using Font = HFONT QuoteThemeValues::*;
using Brush = HBRUSH QuoteThemeValues::*;
using Pen = HPEN QuoteThemeValues::*;

// Pairs a theme entry's name with the member that receives it, so a new plain colour needs only a
// table row and a field.
struct NamedColour {
    const wchar_t* name;
    Colour value;
};

// In the order of reading.
constexpr NamedColour Colours[] = {
    { L"表头背景色", &QuoteThemeValues::headerBackground },
    { L"表头文字色", &QuoteThemeValues::headerText },
    { L"网格颜色", &QuoteThemeValues::grid },
    { L"特殊单元背景色", &QuoteThemeValues::specialCellBackground },
    { L"特殊单元文字色", &QuoteThemeValues::specialCellText },
    { L"序号列文字色", &QuoteThemeValues::indexColumnText },
    { L"激活表头文字色", &QuoteThemeValues::activeHeaderText },
    { L"数量金额文字颜色", &QuoteThemeValues::volumeAmountText },
    { L"激活行边框色", &QuoteThemeValues::selectedRowFrame },
    { L"激活行背景色", &QuoteThemeValues::selectedRowBackground },
    { L"闪烁单元格背景色", &QuoteThemeValues::flashCellBackground },
    { L"闪烁单元格文字色", &QuoteThemeValues::flashCellText },
    { L"量比涨速颜色", &QuoteThemeValues::volumeRatioSpeed },
    { L"价列文字颜色", &QuoteThemeValues::priceColumnText },
    { L"量列特殊单元文字颜色", &QuoteThemeValues::volumeSpecialCellText },
    { L"板块栏背景", &QuoteThemeValues::blockBarBackground },
    { L"板块栏页签背景色", &QuoteThemeValues::blockTabBackground },
    { L"板块栏激活页签背景色", &QuoteThemeValues::blockTabActiveBackground },
    { L"板块栏鼠标悬停页签背景色", &QuoteThemeValues::blockTabHoverBackground },
    { L"板块栏页签文字颜色", &QuoteThemeValues::blockTabText },
    { L"板块栏页签选中文字颜色", &QuoteThemeValues::blockTabSelectedText },
    { L"板块栏页签悬浮文字颜色", &QuoteThemeValues::blockTabHoverText },
    { L"板块栏页签边框颜色", &QuoteThemeValues::blockTabBorder },
    { L"板块栏页签分割线颜色", &QuoteThemeValues::blockTabDivider },
    { L"板块栏页签左边文字颜色", &QuoteThemeValues::blockTabLeftText },
    { L"T型报价标题栏下方横线颜色", &QuoteThemeValues::tQuoteTitleUnderline },
    { L"T型报价标题栏背景颜色", &QuoteThemeValues::tQuoteTitleBackground },
    { L"T型报价标题栏字体颜色", &QuoteThemeValues::tQuoteTitleText },
    { L"T型报价表格表头背景颜色", &QuoteThemeValues::tQuoteHeaderBackground },
    { L"T型报价左边表格表头背景颜色", &QuoteThemeValues::tQuoteLeftHeaderBackground },
    { L"T型报价中间表格表头背景颜色", &QuoteThemeValues::tQuoteMiddleHeaderBackground },
    { L"T型报价右边表格表头背景颜色", &QuoteThemeValues::tQuoteRightHeaderBackground },
    { L"T型报价表格单元格普通背景颜色", &QuoteThemeValues::tQuoteCellBackground },
    { L"T型报价表格单元格盈利背景颜色", &QuoteThemeValues::tQuoteInTheMoneyBackground },
    { L"T型报价表格单元格亏损背景颜色", &QuoteThemeValues::tQuoteOutOfTheMoneyBackground },
    { L"T型报价表格单元格行权价字体颜色", &QuoteThemeValues::tQuoteStrikeText },
    { L"T型报价表格单元格行权价特殊背景颜色", &QuoteThemeValues::tQuoteStrikeSpecialBackground },
    { L"T型报价表格单元格表头字体颜色", &QuoteThemeValues::tQuoteHeaderText },
    { L"T型报价表格单元格激活列表头字体颜色", &QuoteThemeValues::tQuoteActiveHeaderText },
    { L"T型报价表格单元格涨停背景颜色", &QuoteThemeValues::tQuoteLimitUpBackground },
    { L"T型报价表格单元格跌停背景颜色", &QuoteThemeValues::tQuoteLimitDownBackground },
    { L"控件边框色", &QuoteThemeValues::controlBorder },
    { L"控件正常背景色", &QuoteThemeValues::controlBackground },
    { L"控件悬停背景色", &QuoteThemeValues::controlHoverBackground },
    { L"控件选中背景色", &QuoteThemeValues::controlSelectedBackground },
    { L"控件悬停文字色", &QuoteThemeValues::controlHoverText },
    { L"控件正常文字色", &QuoteThemeValues::controlText },
    { L"控件选中文字色", &QuoteThemeValues::controlSelectedText },
    { L"Tab正常背景色", &QuoteThemeValues::tabBackground },
    { L"Tab悬停背景色", &QuoteThemeValues::tabHoverBackground },
    { L"Tab选中背景色", &QuoteThemeValues::tabSelectedBackground },
    { L"Tab文字色", &QuoteThemeValues::tabText },
    { L"背景色", &QuoteThemeValues::background },
    { L"偶行背景色", &QuoteThemeValues::evenRowBackground },
    { L"文字颜色", &QuoteThemeValues::text },
    { L"文字悬浮颜色", &QuoteThemeValues::textHover },
    { L"文字选中颜色", &QuoteThemeValues::textSelected },
    { L"价格涨颜色", &QuoteThemeValues::priceRise },
    { L"价格平颜色", &QuoteThemeValues::priceFlat },
    { L"价格跌颜色", &QuoteThemeValues::priceFall },
    { L"名称", &QuoteThemeValues::nameText },
    { L"代码", &QuoteThemeValues::codeText },
    { L"上涨闪烁文字颜色", &QuoteThemeValues::riseFlashText },
    { L"下跌闪烁文字颜色", &QuoteThemeValues::fallFlashText },
    { L"平盘闪烁文字颜色", &QuoteThemeValues::flatFlashText },
    { L"滚动条滑块颜色", &QuoteThemeValues::scrollThumb },
    { L"滚动条滑块高亮颜色", &QuoteThemeValues::scrollThumbHighlight },
    { L"滚动条滑块无效颜色", &QuoteThemeValues::scrollThumbDisabled },
    { L"自选股名称颜色", &QuoteThemeValues::ownStockName },
    { L"分界线颜色", &QuoteThemeValues::divider },
    { L"分隔线颜色", &QuoteThemeValues::separator },
    { L"内容窗口页签普通文字色", &QuoteThemeValues::windowTabText },
    { L"内容窗口页签选中文字色", &QuoteThemeValues::windowTabSelectedText },
    { L"内容窗口页签悬停文字色", &QuoteThemeValues::windowTabHoverText },
    { L"历史背景颜色", &QuoteThemeValues::historyBackground },
    { L"提醒文字色", &QuoteThemeValues::reminderText },
    { L"边框色", &QuoteThemeValues::border },
    { L"栏目组背景色", &QuoteThemeValues::columnGroupBackground },
    { L"栏目组文字色", &QuoteThemeValues::columnGroupText },
    { L"栏目页签普通色", &QuoteThemeValues::columnTab },
    { L"栏目页签选中色", &QuoteThemeValues::columnTabSelected },
    { L"栏目页签选中文字色", &QuoteThemeValues::columnTabSelectedText },
    { L"十字光标颜色", &QuoteThemeValues::crossHair },
    { L"期权分析图轮廓线色", &QuoteThemeValues::optionGraphOutline },
    { L"期权分析图实线色", &QuoteThemeValues::optionGraphSolidLine },
    { L"期权分析图虚线色", &QuoteThemeValues::optionGraphDottedLine },
    { L"期权分析图绿色", &QuoteThemeValues::optionGraphGreen },
    { L"期权分析图红色", &QuoteThemeValues::optionGraphRed },
    { L"期权分析图平衡色", &QuoteThemeValues::optionGraphBalance },
    { L"桌面页签背景色", &QuoteThemeValues::desktopTabBackground },
    { L"桌面页签正常文字色", &QuoteThemeValues::desktopTabText },
    { L"桌面页签选中文字色", &QuoteThemeValues::desktopTabSelectedText },
    { L"桌面页签悬停文字色", &QuoteThemeValues::desktopTabHoverText },
    { L"桌面页签下划线", &QuoteThemeValues::desktopTabUnderline },
    { L"桌面页签选中景色", &QuoteThemeValues::desktopTabSelectedBackground },
    { L"桌面页签按钮边框色", &QuoteThemeValues::desktopTabButtonBorder },
};

struct NamedFont {
    const wchar_t* name;
    FontDesc desc;
};

// The report tab font is absent because it has a fallback of its own in ReadFonts.
constexpr NamedFont Fonts[] = {
    { L"表头字体", &QuoteThemeValues::headerFontDesc },
    { L"通用汉字", &QuoteThemeValues::commonFontDesc },
    { L"通用中汉字", &QuoteThemeValues::mediumFontDesc },
    { L"通用小汉字", &QuoteThemeValues::smallFontDesc },
    { L"通用更小汉字", &QuoteThemeValues::smallerFontDesc },
    { L"通用数字", &QuoteThemeValues::numberFontDesc },
    { L"报表选中行字体", &QuoteThemeValues::selectedRowFontDesc },
};

// Joins a description to the handle made from it. These handles are created only while their slot
// is empty.
struct SharedFont {
    FontDesc desc;
    Font font;
};

// In the order of making; the underlined number font follows them.
constexpr SharedFont SharedFonts[] = {
    { &QuoteThemeValues::commonFontDesc, &QuoteThemeValues::commonFont },
    { &QuoteThemeValues::mediumFontDesc, &QuoteThemeValues::mediumFont },
    { &QuoteThemeValues::smallFontDesc, &QuoteThemeValues::smallFont },
    { &QuoteThemeValues::smallerFontDesc, &QuoteThemeValues::smallerFont },
    { &QuoteThemeValues::numberFontDesc, &QuoteThemeValues::numberFont },
    { &QuoteThemeValues::headerFontDesc, &QuoteThemeValues::headerFont },
    { &QuoteThemeValues::reportTabFontDesc, &QuoteThemeValues::reportTabFont },
};

// When `colour` is set, `fixed` is ignored and its 0 in the table is only a filler.
struct BrushOf {
    Colour colour;  // null: `fixed`
    COLORREF fixed;
    Brush brush;
};

// A brush copies its colour when it is made; changing a colour field later does not change the
// brush, which has to be made again.
constexpr BrushOf Brushes[] = {
    { nullptr, RGB(255, 255, 255), &QuoteThemeValues::whiteBrush },
    { &QuoteThemeValues::background, 0, &QuoteThemeValues::backgroundBrush },
    { &QuoteThemeValues::divider, 0, &QuoteThemeValues::dividerBrush },
    { &QuoteThemeValues::separator, 0, &QuoteThemeValues::separatorBrush },
    { &QuoteThemeValues::border, 0, &QuoteThemeValues::borderBrush },
    { &QuoteThemeValues::columnGroupBackground, 0, &QuoteThemeValues::columnGroupBrush },
    { &QuoteThemeValues::columnTab, 0, &QuoteThemeValues::columnTabBrush },
    { &QuoteThemeValues::columnTabSelected, 0, &QuoteThemeValues::columnTabSelectedBrush },
    { &QuoteThemeValues::headerBackground, 0, &QuoteThemeValues::headerBrush },
    { &QuoteThemeValues::flashCellBackground, 0, &QuoteThemeValues::flashCellBrush },
    { nullptr, RGB(0, 0, 0), &QuoteThemeValues::blackBrush },
    { &QuoteThemeValues::tQuoteLeftHeaderBackground, 0, &QuoteThemeValues::tQuoteLeftHeaderBrush },
    { &QuoteThemeValues::tQuoteMiddleHeaderBackground, 0, &QuoteThemeValues::tQuoteMiddleHeaderBrush },
    { &QuoteThemeValues::tQuoteRightHeaderBackground, 0, &QuoteThemeValues::tQuoteRightHeaderBrush },
    { &QuoteThemeValues::tQuoteInTheMoneyBackground, 0, &QuoteThemeValues::tQuoteInTheMoneyBrush },
    { &QuoteThemeValues::tQuoteOutOfTheMoneyBackground, 0, &QuoteThemeValues::tQuoteOutOfTheMoneyBrush },
    { &QuoteThemeValues::tQuoteCellBackground, 0, &QuoteThemeValues::tQuoteCellBrush },
    { &QuoteThemeValues::selectedRowBackground, 0, &QuoteThemeValues::selectedRowBrush },
    { &QuoteThemeValues::evenRowBackground, 0, &QuoteThemeValues::evenRowBrush },
    { &QuoteThemeValues::tQuoteStrikeSpecialBackground, 0, &QuoteThemeValues::tQuoteStrikeSpecialBrush },
    { &QuoteThemeValues::tQuoteLimitUpBackground, 0, &QuoteThemeValues::tQuoteLimitUpBrush },
    { &QuoteThemeValues::tQuoteLimitDownBackground, 0, &QuoteThemeValues::tQuoteLimitDownBrush },
    { &QuoteThemeValues::optionGraphGreen, 0, &QuoteThemeValues::optionGraphGreenBrush },
    { &QuoteThemeValues::optionGraphRed, 0, &QuoteThemeValues::optionGraphRedBrush },
    { &QuoteThemeValues::optionGraphBalance, 0, &QuoteThemeValues::optionGraphBalanceBrush },
};

// The colour is looked up when the pen is made, so the colours must have been read by then.
struct PenOf {
    int style;
    int width;
    Colour colour;
    Pen pen;
};

// The dotted pen has to stay 1 wide: CreatePen draws styled pens of greater width as solid lines.
constexpr PenOf Pens[] = {
    { PS_SOLID, 1, &QuoteThemeValues::divider, &QuoteThemeValues::dividerPen },
    { PS_SOLID, 1, &QuoteThemeValues::separator, &QuoteThemeValues::separatorPen },
    { PS_SOLID, 1, &QuoteThemeValues::selectedRowFrame, &QuoteThemeValues::selectedRowFramePen },
    { PS_SOLID, 1, &QuoteThemeValues::crossHair, &QuoteThemeValues::crossHairPen },
    { PS_SOLID, 2, &QuoteThemeValues::optionGraphOutline, &QuoteThemeValues::optionGraphOutlinePen },
    { PS_SOLID, 1, &QuoteThemeValues::optionGraphSolidLine, &QuoteThemeValues::optionGraphSolidPen },
    { PS_DOT, 1, &QuoteThemeValues::optionGraphDottedLine, &QuoteThemeValues::optionGraphDottedPen },
};

constexpr const wchar_t* PageImageGroup = L"框架图片资源";

// The cast drops the fraction and the sign is kept: at a scale of 1.25, -12 becomes -15 and -11
// becomes -13. Must be applied once per fresh description, as a second call would scale again.
void ScaleFontHeight(LOGFONTW& font)
{
    font.lfHeight = static_cast<LONG>(font.lfHeight * GetDpiScaleY());
}

// A description kept from an earlier load was scaled then; only fresh reads are scaled, so
// that a missing name does not grow its font on every load.
bool ReadScaledFont(LOGFONTW& font, const wchar_t* name)
{
    // On failure the description keeps its earlier height, and the caller can choose a substitute.
    if (!GetThemeFont(font, name)) return false;
    ScaleFontHeight(font);
    return true;
}

// Works for brushes, pens and fonts alike. Clearing the slot makes a repeated call do nothing and
// lets the "create if empty" checks see that the object is gone. The object must not be selected
// into a device context at this time.
template <class Object>
void DeleteSlot(Object& object)
{
    if (object) ::DeleteObject(object);
    object = nullptr;
}

void ReadColours(QuoteThemeValues& t)
{
    for (const NamedColour& colour : Colours) GetThemeColor(t.*colour.value, colour.name);
    // The two contract colours borrow the rise and flat price colours when the theme does not name
    // them. If the borrowed name is missing too, the field keeps what it held, which is NoColour
    // after ReleaseThemeObjects.
    if (!GetThemeColor(t.mainContractText, L"主力文字颜色")) GetThemeColor(t.mainContractText, L"价格涨颜色");
    if (!GetThemeColor(t.secondMainContractText, L"次主力文字颜色"))
        GetThemeColor(t.secondMainContractText, L"价格平颜色");
}

void ReadFonts(QuoteThemeValues& t)
{
    // Must come before the report tab fallback below, which copies the small font's description
    // after it has been read and scaled.
    for (const NamedFont& font : Fonts) ReadScaledFont(t.*font.desc, font.name);
    // The copy is scaled already.
    if (!ReadScaledFont(t.reportTabFontDesc, L"报表页签字体")) t.reportTabFontDesc = t.smallFontDesc;

    // Existing handles are kept, so windows that hold one can go on using it after another load.
    // The price is that a changed description does not reach a font already made; its slot has to
    // be emptied first.
    for (const SharedFont& shared : SharedFonts)
        if (!(t.*shared.font)) t.*shared.font = ::CreateFontIndirectW(&(t.*shared.desc));
    // Derived from a copy, so the description of the plain number font stays without an underline.
    if (!t.underlinedNumberFont) {
        LOGFONTW underlined = t.numberFontDesc;
        underlined.lfUnderline = 1;
        t.underlinedNumberFont = ::CreateFontIndirectW(&underlined);
    }
    // Fills the slot only if it is empty; the call to BuildSelectedRowFont at the end of the load
    // replaces this handle.
    if (!t.selectedRowFont) t.selectedRowFont = ::CreateFontIndirectW(&t.selectedRowFontDesc);
}

// The size attribute grown by `delta` away from zero: themes give negative pixel heights,
// whose magnitude is the size.
std::wstring GrownSize(const std::wstring& size, int delta)
{
    // With a delta of 2, "-12" becomes "-14" and "12" becomes "14". Text that does not start with
    // a number counts as 0 and gives "2". A negative delta shrinks the size.
    const long value = std::wcstol(size.c_str(), nullptr, 10);
    return std::to_wstring(value < 0 ? value - delta : value + delta);
}

}  // namespace

void LoadThemeValues()
{
    QuoteThemeValues& t = QuoteTheme;
    // Later calls return at once until the flag is cleared. ReleaseThemeObjects does not clear it,
    // so releasing alone does not prepare a new load.
    if (t.loaded) return;
    t.loaded = true;
    ReadColours(t);
    ReadFonts(t);
    // Any earlier brush is deleted before its slot is overwritten; otherwise its handle would be
    // lost and the GDI object would leak.
    for (const BrushOf& brush : Brushes) {
        DeleteSlot(t.*brush.brush);
        t.*brush.brush = ::CreateSolidBrush(brush.colour ? t.*brush.colour : brush.fixed);
    }
    // The same replacement as for the brushes, so a load that runs again leaves one pen per slot.
    for (const PenOf& pen : Pens) {
        DeleteSlot(t.*pen.pen);
        t.*pen.pen = ::CreatePen(pen.style, pen.width, t.*pen.colour);
    }
    // The page images are only looked up and stored here; neither the release nor the test reset
    // frees them.
    t.firstPageImage = GetSkinImage(PageImageGroup, L"首页");
    t.lastPageImage = GetSkinImage(PageImageGroup, L"末页");
    t.pageBackImage = GetSkinImage(PageImageGroup, L"前翻");
    t.pageForwardImage = GetSkinImage(PageImageGroup, L"后翻");
    // Comes last because it may overwrite the description that ReadFonts took from the theme, and
    // it reads SelectedRowEnlarge and the two zoom options.
    BuildSelectedRowFont();
}

// Leaves the fonts, the images, the other colours and the loaded flag as they are. The emptied
// slots hold null until brushes and pens are made again, so nothing should paint with them in
// between.
void ReleaseThemeObjects()
{
    QuoteThemeValues& t = QuoteTheme;
    for (const BrushOf& brush : Brushes) DeleteSlot(t.*brush.brush);
    for (const PenOf& pen : Pens) DeleteSlot(t.*pen.pen);
    // Forgetting these two keeps a contract colour of the previous theme from showing through when
    // the next theme has neither the name nor its substitute.
    t.mainContractText = NoColour;
    t.secondMainContractText = NoColour;
}

// Deletes the old font and makes a new one on each call, so callers should take the handle from
// QuoteTheme when they need it and not keep a copy.
void BuildSelectedRowFont()
{
    QuoteThemeValues& t = QuoteTheme;
    DeleteSlot(t.selectedRowFont);
    // Without enlargement the selected row uses the general number font, not the theme's own entry
    // for selected rows. If that name is missing, the present description stays in use.
    if (SelectedRowEnlarge == 0) {
        ReadScaledFont(t.selectedRowFontDesc, L"通用数字");
    } else {
        // The smaller of the two options is the step: with the defaults 2 and 50 it is 2, and an
        // enlargement of 3 gives a delta of 6.
        const int step = std::min(FontZoomStep, FontMaxHeight);
        const int delta = SelectedRowEnlarge * step;
        const auto theme = Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">();
        const auto attributes = theme ? theme->GetThemeItem(L"Font", L"报表选中行字体", {}) : nullptr;
        // If the service or the entry is missing, the description is left alone and the font is
        // made again from it.
        if (attributes && !attributes->empty()) {
            // The growth is applied to a copy of the theme's own attributes, so repeated calls
            // start from the original size and do not add up.
            ThemeAttributes grown = *attributes;
            const auto size = grown.find(L"大小");
            if (size != grown.end()) size->second = GrownSize(size->second, delta);
            t.selectedRowFontDesc = ParseFontText(grown);
            // Scaling follows the growth, so the delta counts in unscaled pixels: -12 with a delta
            // of 2 is -14, which at a scale of 1.5 becomes -21.
            ScaleFontHeight(t.selectedRowFontDesc);
        }
    }
    // Shared by both branches; the slot was emptied at the top, so it is filled again whichever
    // way the description came about.
    t.selectedRowFont = ::CreateFontIndirectW(&t.selectedRowFontDesc);
}

COLORREF GetThemeColorOr(const std::wstring& name, COLORREF fallback)
{
    // The fallback is put in first and stays unless the theme supplies a colour, which is why the
    // lookup's result needs no check.
    COLORREF colour = fallback;
    GetThemeColor(colour, name);
    return colour;
}

void ResetThemeValuesForTesting()
{
    QuoteThemeValues& t = QuoteTheme;
    // All handles have to be deleted while the structure still holds them, because the assignment
    // below overwrites the slots.
    ReleaseThemeObjects();
    for (const SharedFont& shared : SharedFonts) DeleteSlot(t.*shared.font);
    DeleteSlot(t.underlinedNumberFont);
    DeleteSlot(t.selectedRowFont);
    // Also clears the loaded flag and the font descriptions, so the next load reads everything
    // afresh and inherits no scaled height.
    t = QuoteThemeValues();
    // Else the next test paints with pictures of a theme service that has gone.
    stgy::StgyTheme = stgy::StgyThemeValues();
}

}  // namespace zrfunc
