/*
 * Keeps the one process-wide store of chart appearance and quote settings. Colours, fonts, images
 * and theme pens come from the theme, options from the global option service, and brushes and
 * plain pens are made from the loaded colours. Theme and option messages are posted to the
 * user-interface thread, where the values are reloaded and the registered listeners told. GDI
 * handles are created only in empty slots, so a reload has to release them first. GetUIPropertyMgr
 * also reloads everything once when the service container has changed.
 */
#include "charts/component/UIPropertyMgr.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "charts/component/WndMsgAgent.h"
#include "charts/element/BaseUI.h"
#include "charts/element/ChartTables.h"
#include "platform/crt.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"

namespace {

using Veko::Interface::GlobalOptionSvcI;

constexpr const wchar_t* ImageGroup = L"框架图片资源";

// Pairs a theme name with a member of ChartColors, so a further plain colour needs a table row and
// no code in LoadColors.
struct ColorEntry {
    const wchar_t* name;
    COLORREF ChartColors::*field;
};

// In the order they are looked up; the last three colours, whose fallbacks are looked up too,
// follow them in LoadColors.
const ColorEntry ColorTable[] = {
    { L"背景色", &ChartColors::background },
    { L"坐标字色", &ChartColors::axisText },
    { L"坐标线颜色", &ChartColors::axisLine },
    { L"时间轴字色", &ChartColors::timeAxisText },
    { L"分界线颜色", &ChartColors::boundary },
    { L"分隔线颜色", &ChartColors::separator },
    { L"分时图主副图分隔线颜色", &ChartColors::trendSeparator },
    { L"文字颜色", &ChartColors::text },
    { L"文字悬浮颜色", &ChartColors::textHover },
    { L"文字选中颜色", &ChartColors::textSelected },
    { L"价格涨颜色", &ChartColors::priceUp },
    { L"价格平颜色", &ChartColors::priceFlat },
    { L"价格跌颜色", &ChartColors::priceDown },
    { L"数量文字颜色", &ChartColors::volumeText },
    { L"标题背景色", &ChartColors::titleBack },
    { L"标题文字色", &ChartColors::titleText },
    { L"历史背景颜色", &ChartColors::historyBack },
    { L"K线主图阳线颜色", &ChartColors::kLineUp },
    { L"K线主图阴线颜色", &ChartColors::kLineDown },
    { L"K线主图平线颜色", &ChartColors::kLineFlat },
    { L"通用默认颜色", &ChartColors::common },
    { L"自选股名称颜色", &ChartColors::customStockName },
    { L"名称", &ChartColors::name },
    { L"代码", &ChartColors::code },
    { L"上涨闪烁文字颜色", &ChartColors::flashUp },
    { L"下跌闪烁文字颜色", &ChartColors::flashDown },
    { L"平盘闪烁文字颜色", &ChartColors::flashFlat },
    { L"滚动条滑块颜色", &ChartColors::scrollThumb },
    { L"滚动条滑块高亮颜色", &ChartColors::scrollThumbHot },
    { L"滚动条滑块无效颜色", &ChartColors::scrollThumbDisabled },
    { L"十字光标颜色", &ChartColors::crossCursor },
    { L"复式行情页签背景色", &ChartColors::comboTabBack },
    { L"内容窗口页签普通文字色", &ChartColors::tabText },
    { L"内容窗口页签选中文字色", &ChartColors::tabTextSelected },
    { L"内容窗口页签悬停文字色", &ChartColors::tabTextHover },
    { L"走势线颜色", &ChartColors::trendLine },
    { L"均线颜色", &ChartColors::averageLine },
    { L"激活行背景色", &ChartColors::activeRowBack },
};

// LoadFonts fills the fonts and the destructor frees them by walking the table of these, so a font
// missing from it gets neither.
struct FontEntry {
    const wchar_t* name;
    ChartFont ChartFonts::*field;
};

const FontEntry FontTable[] = {
    { L"表头字体", &ChartFonts::header },
    { L"报表页签字体", &ChartFonts::reportTab },
    { L"主副图标题字体", &ChartFonts::graphTitle },
    { L"主副图指标字体", &ChartFonts::graphIndex },
    { L"时间轴字体", &ChartFonts::timeAxis },
    { L"查价窗口字段标题字体", &ChartFonts::queryTitle },
    { L"查价窗口字段值字体", &ChartFonts::queryValue },
    { L"坐标数字字体", &ChartFonts::axisNumber },
    { L"游标字体", &ChartFonts::cursor },
    { L"辅助功能线信息字体", &ChartFonts::aidLineInfo },
    { L"Mini行情列表名称", &ChartFonts::miniListName },
    { L"Mini行情列表数字", &ChartFonts::miniListNumber },
    { L"信息窗口品种代码", &ChartFonts::infoCode },
    { L"通用汉字", &ChartFonts::commonText },
    { L"通用中汉字", &ChartFonts::commonMediumText },
    { L"通用小汉字", &ChartFonts::commonSmallText },
    { L"通用更小汉字", &ChartFonts::commonSmallerText },
    { L"通用数字", &ChartFonts::commonNumber },
    { L"逐笔明细时间秒字体", &ChartFonts::tickSeconds },
    { L"一档买卖盘数值", &ChartFonts::level1Value },
    { L"指标数字", &ChartFonts::indexNumber },
};

// Clears the handle as well as deleting the object; the creating functions take a non-null handle
// as still valid and would keep it.
template <class Handle>
void DeleteGdi(Handle& handle)
{
    if (handle) DeleteObject(handle);
    handle = Handle();
}

// Fills an empty slot only. A changed colour therefore shows up only after ReleaseGdiProperties
// has emptied the slot.
void MakeBrush(HBRUSH& brush, COLORREF color)
{
    if (!brush) brush = CreateSolidBrush(color);
}

void MakePen(HPEN& pen, int style, COLORREF color)
{
    // Width 1 matters: GDI draws dotted and dashed pens as solid when they are wider.
    if (!pen) pen = CreatePen(style, 1, color);
}

int AttributeInt(const ThemeAttributes& attributes, const wchar_t* key)
{
    const auto found = attributes.find(key);
    // A missing attribute gives 0, which CreatePen takes as a solid style or as a width of one
    // pixel.
    return found == attributes.end() ? 0 : _wtoi(found->second.c_str());
}

// The entry's colour, style and width; false when the theme has no such pen.
bool ReadThemePen(ThemePen& pen, const wchar_t* name, bool readColor)
{
    const auto attributes = GetThemePen(name);
    // On false the pen keeps its earlier values, so a caller can try a second name or go on with
    // what is there.
    if (!attributes || attributes->empty()) return false;
    if (readColor) pen.color = ParseColorValue(*attributes, L"颜色");
    pen.style = AttributeInt(*attributes, L"线型");
    pen.width = AttributeInt(*attributes, L"宽度");
    return true;
}

void CreateThemePen(ThemePen& pen)
{
    if (!pen.pen) pen.pen = CreatePen(pen.style, pen.width, pen.color);
}

// A pen whose colour is a colour of the table: the table's when set, else the entry's, which
// then becomes the table's.
void LoadLinePen(ThemePen& pen, const wchar_t* name, COLORREF& color)
{
    if (!ReadThemePen(pen, name, color == UnsetColor)) return;
    if (color == UnsetColor) color = pen.color;
    else pen.color = color;
    CreateThemePen(pen);
}

void LoadPlainPen(ThemePen& pen, const wchar_t* name)
{
    if (ReadThemePen(pen, name, true)) CreateThemePen(pen);
}

// Takes the description by value and stores the scaled one. The old font handle is overwritten,
// not deleted, so callers come with an empty slot.
void CreateScaledFont(ChartFont& font, LOGFONTW logFont)
{
    int height = logFont.lfHeight;
    ScaleHeightInPlace(height);
    logFont.lfHeight = height;
    font.logFont = logFont;
    font.font = CreateFontIndirectW(&logFont);
}

// The text split at ","; a text with an unclosed quote gives the split of `fallback`.
std::vector<std::wstring> SplitList(const std::wstring& text, const std::wstring& fallback)
{
    std::vector<std::wstring> parts;
    if (SplitQuoted(text, L",", parts)) return parts;
    // Removes what the failed split may have left before the fallback is split into the same
    // vector.
    parts.clear();
    SplitQuoted(fallback, L",", parts);
    return parts;
}

// A list key: its text (or `emptyGives` for an empty one), split.
std::vector<std::wstring> ReadList(const Json::Value& config, const wchar_t* key, const std::wstring& defaultText,
                                   const std::wstring& emptyGives)
{
    // Three cases differ here: a missing key gives defaultText, a present but empty one gives
    // emptyGives, and an unclosed quote makes SplitList use defaultText. A text of K,MA gives the
    // two entries K and MA.
    std::wstring text = JsonGetWString(config, key, defaultText);
    if (text.empty()) text = emptyGives;
    return SplitList(text, defaultText);
}

// An element of the older "SelectIDs" form as an integer; false for what is none.
bool FieldIdOf(const Json::Value& value, int& id)
{
    if (value.isInt()) {
        id = value.asInt();
        return true;
    }
    // The range is tested before the cast, since converting a double outside the range of int is
    // undefined; 7.9 is cut to 7.
    if (value.isDouble() && std::isfinite(value.asDouble()) && std::fabs(value.asDouble()) < 2147483647.0) {
        id = static_cast<int>(value.asDouble());
        return true;
    }
    if (value.isBool()) {
        id = value.asBool() ? 1 : 0;
        return true;
    }
    if (value.isString()) {
        const std::wstring text = value.asString();
        const wchar_t* end = nullptr;
        const long parsed = platform::WcsToLong(text.c_str(), &end, 10);
        // The whole text has to be a number: "12" gives 12, while "12a" and an empty text are
        // refused.
        if (text.empty() || !end || *end != L'\0') return false;
        id = static_cast<int>(parsed);
        return true;
    }
    return false;
}

// The "行情配置" member of the tree behind a data reference, copied; null when missing.
Json::Value QuoteConfigOf(GlobalOptionSvcI& options, bool defaults)
{
    const auto reference = options.GetOptionDataRef(Json::Value(defaults));
    if (!reference) return Json::Value();
    // The member is copied out while reference is still held, so callers keep a value of their
    // own.
    const Json::Value* tree = reference->GetValue();
    if (!tree || !tree->isObject()) return Json::Value();
    return tree->get(L"行情配置", Json::Value());
}

}  // namespace

// Settings are read before the theme values because RebuildLevel1Font, the last step of
// LoadUIProperties, needs level1FontEnlarge. Nothing called from here may call GetUIPropertyMgr:
// re-entering the initialisation of its function static is undefined behaviour.
CUIPropertyMgr::CUIPropertyMgr()
{
    // Scaled in place, hence here and not in a reload, which would scale the already scaled values
    // again.
    for (int* vertical : { &metrics.itemPanelMargin, &metrics.itemPanelRowHeight, &metrics.itemPanelHeight,
                           &metrics.stripHeight, &metrics.tickRowHeight, &metrics.tabHeight })
        *vertical = ScaleY(*vertical);
    for (int* horizontal : { &metrics.buttonWidth, &metrics.buttonGap, &metrics.tradeLineLabelWidth,
                             &metrics.tabTopWidth, &metrics.tabBottomWidth })
        *horizontal = ScaleX(*horizontal);
    m_msgHandler->AddMsg(Veko::Interface::MsgGlobalOptionChanged);
    m_msgHandler->AddMsg(Veko::Interface::MsgThemeChanged);
    LoadImages();
    ReadQuoteSettings();
    LoadUIProperties();
}

CUIPropertyMgr::~CUIPropertyMgr()
{
    // Messages stop before the values go.
    DetachHandler();
    ReleaseGdiProperties();
    // ReleaseGdiProperties leaves the fonts alone, so they are freed separately.
    for (const FontEntry& entry : FontTable) DeleteGdi((fonts.*entry.field).font);
}

// The posted tasks keep this and run later, which depends on the manager never being destroyed, as
// GetUIPropertyMgr arranges.
void CUIPropertyMgr::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // Charts paint with these pens and fonts on the user-interface thread, and the listeners
    // change there: the reload waits for it.
    if (msgId == Veko::Interface::MsgThemeChanged) GetWndMsgAgent()->PostTask([this] { ReloadTheme(); });
    else if (msgId == Veko::Interface::MsgGlobalOptionChanged) GetWndMsgAgent()->PostTask([this] { ReloadSettings(); });
}

void CUIPropertyMgr::AddListener(CBaseUI* element)
{
    if (element) m_listeners.insert(element);
}

void CUIPropertyMgr::RemoveListener(CBaseUI* element) { m_listeners.erase(element); }

// Walks a snapshot and asks the live set before each post: an element removed meanwhile is
// skipped, and one added meanwhile gets no message this time.
void CUIPropertyMgr::PostToListeners(UINT message)
{
    // A listener's PostMsg may take listeners out.
    const std::vector<CBaseUI*> listeners(m_listeners.begin(), m_listeners.end());
    for (CBaseUI* element : listeners)
        if (m_listeners.count(element)) element->PostMsg(message, 0, 0);
}

// Empties the slots, clears m_loaded so that LoadUIProperties runs again, and tells the listeners
// only when the new values are complete. Fonts stay as they are, except the level-one font, which
// RebuildLevel1Font remakes on each load.
void CUIPropertyMgr::ReloadTheme()
{
    ReleaseGdiProperties();
    m_loaded = false;
    LoadUIProperties();
    LoadImages();
    PostToListeners(UIPropertiesReloadedMsg);
    GetWndMsgAgent()->BroadcastThemeChanged();
}

// Colours, pens and brushes are not touched by an option change; the level-one font is, since its
// enlargement is an option.
void CUIPropertyMgr::ReloadSettings()
{
    ReadQuoteSettings();
    PostToListeners(QuoteSettingsReadMsg);
}

void CUIPropertyMgr::LoadImages()
{
    images.indexCycle = GetSkinImage(ImageGroup, L"指标循环切换");
    images.indexDropDown = GetSkinImage(ImageGroup, L"下拉显示指标");
    images.queryClose = GetSkinImage(ImageGroup, L"查价窗口关闭");
    images.simpleMode = GetSkinImage(ImageGroup, L"简洁模式");
    images.fullMode = GetSkinImage(ImageGroup, L"完整模式");
}

void CUIPropertyMgr::LoadUIProperties()
{
    // Makes repeated calls cheap; a reload has to clear m_loaded first.
    if (m_loaded) return;
    m_loaded = true;
    images.queryClose = GetSkinImage(ImageGroup, L"查价窗口关闭");
    images.simpleMode = GetSkinImage(ImageGroup, L"简洁模式");
    images.fullMode = GetSkinImage(ImageGroup, L"完整模式");
    // Colours come first: brushes and fixed pens are made from them, and in LoadThemePens a trend
    // or average line colour that is set overrides the pen's own.
    LoadColors();
    LoadFonts();
    LoadBrushes();
    LoadFixedPens();
    LoadThemePens();
    RebuildLevel1Font();
}

void CUIPropertyMgr::LoadColors()
{
    // Colours whose fallback is another colour start every load unset.
    for (COLORREF* color : { &colors.timeAxisText, &colors.trendSeparator, &colors.kLineFlat, &colors.mainContractText,
                             &colors.subMainContractText })
        *color = UnsetColor;
    for (const ColorEntry& entry : ColorTable) GetThemeColor(colors.*entry.field, entry.name);
    // Still unset means the theme gave no such colour, so the related one is copied. This needs
    // the pass over the table to be finished, as that loads the colours copied from.
    if (colors.timeAxisText == UnsetColor) colors.timeAxisText = colors.axisText;
    if (colors.trendSeparator == UnsetColor) colors.trendSeparator = colors.separator;
    if (colors.kLineFlat == UnsetColor) colors.kLineFlat = colors.text;
    // This and the next two look up a second theme name instead of copying a loaded colour.
    if (!GetThemeColor(colors.countdownText, L"倒计时文字色")) GetThemeColor(colors.countdownText, L"价格涨颜色");
    if (!GetThemeColor(colors.mainContractText, L"主力文字颜色")) GetThemeColor(colors.mainContractText, L"价格涨颜色");
    if (!GetThemeColor(colors.subMainContractText, L"次主力文字颜色"))
        GetThemeColor(colors.subMainContractText, L"价格平颜色");
}

void CUIPropertyMgr::LoadFonts()
{
    for (const FontEntry& entry : FontTable) {
        ChartFont& font = fonts.*entry.field;
        // A font already made is kept, so the load after a theme change creates nothing here;
        // without this test the old handles would be lost.
        if (font.font) continue;
        LOGFONTW logFont {};
        GetThemeFont(logFont, entry.name);
        CreateScaledFont(font, logFont);
    }
}

void CUIPropertyMgr::LoadBrushes()
{
    MakeBrush(brushes.background, colors.background);
    MakeBrush(brushes.text, colors.text);
    MakeBrush(brushes.priceUp, colors.priceUp);
    MakeBrush(brushes.priceDown, colors.priceDown);
    MakeBrush(brushes.priceFlat, colors.priceFlat);
    MakeBrush(brushes.boundary, colors.boundary);
    MakeBrush(brushes.titleBack, colors.titleBack);
    MakeBrush(brushes.historyBack, colors.historyBack);
    MakeBrush(brushes.separator, colors.separator);
    MakeBrush(brushes.axisText, colors.axisText);
    MakeBrush(brushes.kLineUp, colors.kLineUp);
    MakeBrush(brushes.kLineDown, colors.kLineDown);
    MakeBrush(brushes.kLineFlat, colors.kLineFlat);
    MakeBrush(brushes.common, colors.common);
    // Flips the three colour channels: red, 0x0000FF as a COLORREF, becomes cyan, 0xFFFF00.
    MakeBrush(brushes.commonInverse, colors.common ^ 0xFFFFFF);
}

void CUIPropertyMgr::LoadFixedPens()
{
    MakePen(pens.axisDotted, PS_DOT, colors.axisLine);
    MakePen(pens.kLineUp, PS_SOLID, colors.kLineUp);
    MakePen(pens.kLineDown, PS_SOLID, colors.kLineDown);
    MakePen(pens.kLineFlat, PS_SOLID, colors.kLineFlat);
    MakePen(pens.common, PS_SOLID, colors.common);
    MakePen(pens.commonInverse, PS_SOLID, colors.common ^ 0xFFFFFF);
    MakePen(pens.white, PS_SOLID, RGB(255, 255, 255));
    MakePen(pens.priceFlat, PS_SOLID, colors.priceFlat);
    MakePen(pens.priceUp, PS_SOLID, colors.priceUp);
    MakePen(pens.priceDown, PS_SOLID, colors.priceDown);
    MakePen(pens.background, PS_SOLID, colors.background);
    MakePen(pens.separator, PS_SOLID, colors.separator);
    MakePen(pens.axisLine, PS_SOLID, colors.axisLine);
    MakePen(pens.boundary, PS_SOLID, colors.boundary);
    MakePen(pens.crossDashed, PS_DASH, colors.crossCursor);
    MakePen(pens.cross, PS_SOLID, colors.crossCursor);
    MakePen(pens.trendSeparator, PS_SOLID, colors.trendSeparator);
}

void CUIPropertyMgr::LoadThemePens()
{
    LoadLinePen(themePens.trendLine, L"走势线画笔", colors.trendLine);
    // The bold pen takes width and style from its own entry but the colour from colors.trendLine,
    // which the line above has just settled.
    if (ReadThemePen(themePens.trendLineBold, L"走势线画笔加粗", false)) {
        themePens.trendLineBold.color = colors.trendLine;
        CreateThemePen(themePens.trendLineBold);
    }
    LoadLinePen(themePens.averageLine, L"均线画笔", colors.averageLine);
    // Only the values are read; no pen is created here, and colors.openInterestLine keeps its
    // value without an entry.
    if (ReadThemePen(themePens.openInterest, L"持仓量画笔", true)) colors.openInterestLine = themePens.openInterest.color;
    LoadPlainPen(themePens.volume, L"成交量画笔");
    // Copied even when the theme has no volume pen; the colour already in the struct is then used.
    colors.volume = themePens.volume.color;
    LoadPlainPen(themePens.settlement, L"交割价线画笔");
    LoadPlainPen(themePens.buyPosition, L"买入持仓线画笔");
    LoadPlainPen(themePens.sellPosition, L"卖出持仓线画笔");
    LoadPlainPen(themePens.buyOrder, L"买入委托线画笔");
    // Made whether or not the theme has the pen, unlike the alarm and draw-order brushes, which
    // stay null without an entry.
    MakeBrush(brushes.buyOrderLine, themePens.buyOrder.color);
    LoadPlainPen(themePens.sellOrder, L"卖出委托线画笔");
    MakeBrush(brushes.sellOrderLine, themePens.sellOrder.color);
    LoadPlainPen(themePens.dayDivider, L"K线今昨日分割线画笔");
    if (ReadThemePen(themePens.alarm, L"预警线画笔", true)) {
        CreateThemePen(themePens.alarm);
        MakeBrush(brushes.alarmLine, themePens.alarm.color);
    }
    if (ReadThemePen(themePens.drawOrder, L"画线下单画笔", true)) {
        CreateThemePen(themePens.drawOrder);
        MakeBrush(brushes.drawOrderLine, themePens.drawOrder.color);
    }
    LoadPlainPen(themePens.tick, L"Tick线画笔");
    // The second name is tried only when the first has no entry. As with open interest, no pen
    // handle is made.
    if (!ReadThemePen(themePens.lastPrice, L"最新价线画笔", true)) ReadThemePen(themePens.lastPrice, L"最新价线", true);
    LoadPlainPen(themePens.tickClose, L"Tick收盘线画笔");
}

// A new brush or pen has to be listed here too: one left out would keep its handle, and the
// creating functions would then keep the old colour through a reload.
void CUIPropertyMgr::ReleaseGdiProperties()
{
    for (HBRUSH* brush : { &brushes.background, &brushes.text, &brushes.priceUp, &brushes.priceDown, &brushes.priceFlat,
                           &brushes.boundary, &brushes.titleBack, &brushes.historyBack, &brushes.separator,
                           &brushes.axisText, &brushes.kLineUp, &brushes.kLineDown, &brushes.kLineFlat, &brushes.common,
                           &brushes.commonInverse, &brushes.buyOrderLine, &brushes.sellOrderLine, &brushes.alarmLine,
                           &brushes.drawOrderLine })
        DeleteGdi(*brush);
    for (HPEN* pen : { &pens.axisDotted, &pens.kLineUp, &pens.kLineDown, &pens.kLineFlat, &pens.common,
                       &pens.commonInverse, &pens.white, &pens.priceFlat, &pens.priceUp, &pens.priceDown,
                       &pens.background, &pens.separator, &pens.axisLine, &pens.boundary, &pens.crossDashed, &pens.cross,
                       &pens.trendSeparator })
        DeleteGdi(*pen);
    for (ThemePen* pen : { &themePens.trendLine, &themePens.trendLineBold, &themePens.averageLine,
                           &themePens.openInterest, &themePens.volume, &themePens.settlement, &themePens.buyPosition,
                           &themePens.sellPosition, &themePens.buyOrder, &themePens.sellOrder, &themePens.dayDivider,
                           &themePens.alarm, &themePens.drawOrder, &themePens.tick, &themePens.lastPrice,
                           &themePens.tickClose })
        DeleteGdi(pen->pen);
    colors.timeAxisText = UnsetColor;
    colors.trendSeparator = UnsetColor;
    colors.kLineFlat = UnsetColor;
    colors.mainContractText = UnsetColor;
    colors.subMainContractText = UnsetColor;
}

// With an enlargement the level-one entry is used with its size raised, so 12 and 6 give 18; with
// 0 the five-level font entry is used as it stands. Without a theme service or entry the font is
// made from the zeroed description.
void CUIPropertyMgr::RebuildLevel1Font()
{
    LOGFONTW logFont {};
    const int enlarge = settings.level1FontEnlarge;
    if (enlarge != 0) {
        const auto theme = Veko::Kernel::GetNamedService<Veko::Interface::ThemeSvcI, L"ThemeSvc">();
        const auto entry = theme ? theme->GetThemeItem(L"Font", L"一档买卖盘数值", {}) : nullptr;
        if (entry && !entry->empty()) {
            // Works on a copy, so the raised size is never written through entry.
            ThemeAttributes attributes = *entry;
            attributes[L"大小"] = std::to_wstring(_wtoi(attributes[L"大小"].c_str()) + enlarge);
            logFont = ParseFontText(attributes);
        }
    } else {
        GetThemeFont(logFont, L"五档买卖盘数值");
    }
    // CreateScaledFont overwrites the handle, so the old one has to go first.
    DeleteGdi(fonts.level1Value.font);
    CreateScaledFont(fonts.level1Value, logFont);
}

// Used when there is no option service. Settings not named here keep their present values, and
// several differ from the key defaults in ReadQuoteSettings, such as incrementalBars with 1
// against 3 and dataQueueControl with false against true.
void CUIPropertyMgr::SetBuiltInSettings()
{
    QuoteSettings& s = settings;
    s.doubleClickCross = true;
    s.barWidth = 17;
    s.barGap = s.barWidth * s.barGapRatio > 0 ? s.barWidth * s.barGapRatio : 0;
    s.mouseMoveKLine = s.enterCycles = s.hollowUp = s.hollowDown = s.antiAlias = false;
    s.showDayDivider = true;
    s.rightMargin = 0.06;
    s.compressWhenAllShown = s.todayMinutesOnly = s.hidePriceAxis = false;
    s.showLeftAxis = true;
    s.showRightAxis = false;
    s.priceAxisSmallTicks = true;
    s.timeZoneFlag = true;
    s.minuteCountdown = true;
    s.commonSwitchIndicators = L"KDJ,MACD,DMA";
    CommonSwitchIndicators = s.commonSwitchIndicators;
    s.showPositionLines = s.showOrderLines = s.alarmLines = s.positionProfitLoss = s.drawLineDetails = s.anchorSnap = true;
    s.incrementalBars = 1;
    s.dataQueueControl = false;
    SetDataQueueControl(false);
}

// Only a change between zero and non-zero is announced: going from 8 to 9 just stores the value,
// while 8 to 0 posts the text 0 as State.
void CUIPropertyMgr::ApplyTimeZone(int value)
{
    settings.timeZone = value;
    const bool set = value != 0;
    if (set == settings.timeZoneFlag) return;
    settings.timeZoneFlag = set;
    Json::Value body(Json::objectValue);
    body[L"State"] = std::to_wstring(value);
    PostJsonMsgMove(MsgTimeZoneStateChanged, std::move(body), m_msgHandler.get());
}

// Builds a list of field ids per type. Without a Version the elements are bare ids; with one they
// are objects and only the shown ones count, so field 5 shown and field 6 hidden give just 5.
void CUIPropertyMgr::ReadShownFields(const Json::Value& value)
{
    settings.shownFields.clear();
    if (value.isArray() || value.isObject()) {
        for (const Json::Value& entry : value) {
            const int type = JsonGetInt(entry, L"Type", -1);
            const int version = JsonGetInt(entry, L"Version", -1);
            const Json::Value ids = entry.isObject() ? entry.get(L"SelectIDs", Json::Value()) : Json::Value();
            std::vector<int> fields;
            if (ids.isArray() || ids.isObject()) {
                for (const Json::Value& id : ids) {
                    int field = 0;
                    if (version == -1) {
                        if (FieldIdOf(id, field)) fields.push_back(field);
                    } else if (JsonGetBool(id, L"show", false)) {
                        fields.push_back(JsonGetInt(id, L"field", -1));
                    }
                }
            }
            settings.shownFields.emplace(type, std::move(fields));
        }
    }
    // The names come from QuoteItemCatalogue, not from the configuration.
    settings.fieldNames.clear();
    for (const QuoteItemName& item : QuoteItemCatalogue) settings.fieldNames.emplace(item.id, item.name);
}

// Rereads just the four lists, from a tree the caller supplies. Keys and defaults repeat those in
// ReadQuoteSettings, so a change to one has to be made in the other.
void CUIPropertyMgr::ReloadIndicatorLists(const Json::Value& config)
{
    QuoteSettings& s = settings;
    s.defaultSubIndexes = ReadList(config, L"内容窗口.K线.默认副图指标", L"VOL,MACD,AMOUNT,RSI,DMA", L"VOL,MACD,AMOUNT,RSI,DMA");
    s.defaultMainIndexes = ReadList(config, L"内容窗口.K线.默认主图指标", L"K,MA", L"K,MA");
    s.mainIndexCycle = ReadList(config, L"内容窗口.K线.循环主图指标", L"BBI,MA,BBIBOLL,BOLL,DKX", L"");
    s.viewRatios = ReadList(config, L"内容窗口.K线.视图比例", L"", L"");
}

void CUIPropertyMgr::ReadQuoteSettings()
{
    const auto options = Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) {
        SetBuiltInSettings();
        return;
    }
    // Two trees are read: config supplies the larger part of the settings, while the few values
    // taken from defaults ignore what config says about the same key.
    const Json::Value config = QuoteConfigOf(*options, false);
    const Json::Value defaults = QuoteConfigOf(*options, true);
    QuoteSettings& s = settings;
    const auto flag = [&config](const wchar_t* key, bool value) { return JsonGetBool(config, key, value); };
    const auto integer = [&config](const wchar_t* key, int value) { return JsonGetInt(config, key, value); };

    s.infoWindowLeft = flag(L"内容窗口.信息窗口左侧显示", false);
    s.level1FontEnlarge = integer(L"买一卖一字体放大", 6);
    s.defaultCycle = JsonGetWString(config, L"内容窗口.K线.默认周期", L"KLine_Day");
    if (s.defaultCycle.empty()) s.defaultCycle = L"KLine_Day";
    // This free-standing copy, like CommonSwitchIndicators, ProfitLossAvgPriceField and
    // DiagnosisAddress below, has to follow its setting each time that is read.
    DefaultKLineCycle = s.defaultCycle;
    s.defaultMainIndexes = ReadList(config, L"内容窗口.K线.默认主图指标", L"K,MA", L"K,MA");
    s.mainIndexCycle = ReadList(config, L"内容窗口.K线.循环主图指标", L"BBI,MA,BBIBOLL,BOLL,DKX", L"");
    s.defaultSubIndexes = ReadList(config, L"内容窗口.K线.默认副图指标", L"VOL,MACD,AMOUNT,RSI,DMA", L"VOL,MACD,AMOUNT,RSI,DMA");
    s.viewRatios = ReadList(config, L"内容窗口.K线.视图比例", L"", L"");
    ReadShownFields(JsonGetValue(config, L"内容窗口.信息窗口.显示字段信息", Json::Value()));
    s.dataQueueControl = flag(L"内容窗口.数据队列控制", true);
    SetDataQueueControl(s.dataQueueControl);
    s.doubleClickCross = flag(L"内容窗口.双击出十字光标", false);
    s.mouseMoveKLine = flag(L"内容窗口.K线.鼠标移动K线", false);
    s.enterCycles = flag(L"内容窗口.按下回车键时在走势K线报价循环", false);
    s.hollowUp = flag(L"内容窗口.K线.空心柱", false);
    s.hollowDown = flag(L"内容窗口.K线.空心阴柱", false);
    s.antiAlias = flag(L"内容窗口.K线.抗锯齿", false);
    s.showDayDivider = flag(L"内容窗口.K线.显示昨天/今天分割线", true);
    s.leftDrag = flag(L"内容窗口.K线.左键拖动", false);
    s.barGapRatio = JsonGetDouble(config, L"内容窗口.K线.K线间比", 0.25);
    if (!std::isfinite(s.barGapRatio)) s.barGapRatio = 0.25;
    // A width that is no width takes the default.
    const int width = integer(L"内容窗口.K线.K线宽度", 17);
    s.barWidth = width > 0 ? width : 17;
    const double gap = s.barWidth * s.barGapRatio;
    // With the defaults, 17 * 0.25 gives a gap of 4.25; a negative ratio gives 0.
    s.barGap = gap > 0 ? gap : 0;
    // A whole percentage is stored as a fraction: 6 becomes 0.06.
    s.rightMargin = integer(L"内容窗口.K线.K线右侧留白百分比", 6) / 100.0;
    s.adjustUserPages = flag(L"内容窗口.K线.调整用户页面", false);
    s.compressWhenAllShown = flag(L"内容窗口.K线.所有K线显示的情况下仍可向左压缩", false);
    s.todayMinutesOnly = flag(L"内容窗口.K线.仅当日分钟线", false);
    s.hidePriceAxis = flag(L"内容窗口.K线.隐藏纵坐标", false);
    s.priceAxisRight = flag(L"内容窗口.K线.纵坐标右侧显示", true);
    // Hiding wins over the side; otherwise exactly one of the two axes is shown.
    s.showLeftAxis = !s.hidePriceAxis && !s.priceAxisRight;
    s.showRightAxis = !s.hidePriceAxis && s.priceAxisRight;
    s.incrementalBars = integer(L"内容窗口.K线.增量刷新最近几根K线", 3);
    s.profitLossAvgPriceField = JsonGetWString(defaults, L"内容窗口.盈亏计算均价字段", L"136");
    ProfitLossAvgPriceField = s.profitLossAvgPriceField;
    s.itemDiagnosis = JsonGetBool(defaults, L"内容窗口.品种诊断", false);
    s.diagnosisAddress = JsonGetWString(defaults, L"内容窗口.品种诊断地址", L"");
    DiagnosisAddress = s.diagnosisAddress;
    s.preferredBlocks = ReadList(defaults, L"内容窗口.报价.品种板块定位优先从以下指定版块查找", L"", L"");
    s.priceAxisSmallTicks = flag(L"内容窗口.K线.纵坐标显示小刻度", true);
    ApplyTimeZone(integer(L"系统.系统时区", 8));
    s.quickOverlayItems = JsonGetValue(config, L"K线/走势品种快速叠加关联品种", Json::Value());
    s.commonSwitchIndicators = JsonGetWString(config, L"内容窗口.K线.常用切换指标", L"KDJ,MACD,DMA");
    CommonSwitchIndicators = s.commonSwitchIndicators;
    s.minuteCountdown = flag(L"内容窗口.K线.分钟周期时显示倒计时", true);
    s.showPositionLines = flag(L"内容窗口.公共参数.显示持仓线", true);
    s.showOrderLines = flag(L"内容窗口.公共参数.显示委托线", true);
    s.alarmLines = flag(L"内容窗口.公共参数.预警线", false);
    s.conditionOrderLines = flag(L"内容窗口.公共参数.显示条件单线", false);
    s.stopLines = flag(L"内容窗口.公共参数.显示止损止盈线", false);
    s.drawLineDetails = flag(L"内容窗口.公共参数.画线详情", true);
    s.positionProfitLoss = flag(L"内容窗口.公共参数.显示持仓线的盈亏", true);
    s.anchorSnap = flag(L"内容窗口.K线.画线锚点自动吸附", true);
    s.hideSmallDashes = flag(L"内容窗口.K线.屏蔽小横线", true);
    s.lastPriceLine = integer(L"内容窗口.公共参数.最新价线", 1);
    s.crossLinkage = flag(L"内容窗口.十字光标联动", false);
    s.autoHideSubGraphs = flag(L"内容窗口.自动隐藏副图", true);
    // The present value is the default, so a missing key leaves the height unchanged.
    s.autoHideHeight = integer(L"内容窗口.自动隐藏副图时高度", s.autoHideHeight);
    s.highLowMarkType = integer(L"内容窗口.K线.高低点显示类型", 2);
    s.swingRange = integer(L"内容窗口.K线.波段高低点显示范围", 15);
    s.hideQueryWindow = flag(L"内容窗口.隐藏查价窗口", false);
    s.dashedCross = flag(L"内容窗口.虚线十字光标", false);
    s.indexTitleWrap = flag(L"内容窗口.K线.指标信息换行", true);
    s.indexTitleArrow = flag(L"内容窗口.K线.指标信息箭头", true);
    s.mainIndexAxis = flag(L"内容窗口.K线.主图指标坐标", false);
    s.screen4K = flag(L"系统.屏幕.4K", false);
    s.quoteLevel = integer(L"行情档位", 0);
    s.changeMethod = integer(L"内容窗口.公共参数.合约计算涨跌方式", 1);
    s.drawMode = integer(L"内容窗口.K线.绘制方式", 1);

    // SendAlertMail copies these into each job. The port stays a text until AlertMailPort parses
    // it, so a bad one surfaces when sending, not here.
    const Json::Value mail = JsonGetValue(config, L"指标电邮设置", Json::Value());
    s.alertMail.enabled = JsonGetBool(mail, L"启用", false);
    s.alertMail.smtpServer = JsonGetWString(mail, L"SMTP服务器地址", L"");
    s.alertMail.smtpPort = JsonGetWString(mail, L"SMTP服务器端口", L"25");
    s.alertMail.account = JsonGetWString(mail, L"电邮登录账号", L"");
    // Stored sealed by the settings page; a plain one of an older file reads as it is, a sealed
    // one that does not open as empty (never the sealed text).
    s.alertMail.password = Veko::Utility::UnprotectText(JsonGetWString(mail, L"电邮账号密码", L""));
    s.alertMail.recipient = JsonGetWString(mail, L"收件人邮箱", L"");
    s.alertMail.allowPlainLogin = JsonGetBool(mail, L"允许明文登录", false);

    // The enlargement may just have changed, and LoadFonts does not remake the font once it
    // exists.
    RebuildLevel1Font();
}

namespace {
// Read by the subscribers without a lock while the manager rereads its settings.
std::atomic<bool> g_uiPropertyDataQueueControl { true };
}  // namespace

// The flag stands alone, so relaxed order is enough: no other data is published with it.
bool DataQueueControl() { return g_uiPropertyDataQueueControl.load(std::memory_order_relaxed); }

void SetDataQueueControl(bool on) { g_uiPropertyDataQueueControl.store(on, std::memory_order_relaxed); }

void CUIPropertyMgr::ReloadFromContainer()
{
    ReleaseGdiProperties();
    // Another theme service may name other faces: unlike a theme change, the fonts go too.
    for (const FontEntry& entry : FontTable) {
        ChartFont& font = fonts.*entry.field;
        DeleteGdi(font.font);
        // Drops the stored description too, so LoadFonts finds an empty slot and fills both parts
        // anew.
        font = ChartFont {};
    }
    m_loaded = false;
    LoadImages();
    // Comes before LoadUIProperties for the same reason as in the constructor: the level-one font
    // needs the newly read enlargement.
    ReadQuoteSettings();
    LoadUIProperties();
    PostToListeners(UIPropertiesReloadedMsg);
}

CUIPropertyMgr* GetUIPropertyMgr()
{
    // The container and generation the manager's values were read under. Taken before the
    // manager reads, so a change while it reads is seen on the next call.
    static std::atomic<std::uint32_t> readAt { Veko::Kernel::g_containerGeneration.load(std::memory_order_acquire) };
    // Never destroyed: charts of any age read it until the process ends.
    static CUIPropertyMgr* manager = new CUIPropertyMgr;
    // A reloaded component or a replaced container brings another theme and option service:
    // the values read from the old ones would paint with a theme nobody serves any more.
    std::uint32_t seen = readAt.load(std::memory_order_acquire);
    const std::uint32_t now = Veko::Kernel::g_containerGeneration.load(std::memory_order_acquire);
    // The exchange lets one caller do the reload for a new generation. It moves readAt before the
    // reload starts, so a listener calling back in here finds the numbers equal and does not start
    // a second one.
    if (seen != now && readAt.compare_exchange_strong(seen, now, std::memory_order_acq_rel))
        manager->ReloadFromContainer();
    return manager;
}
