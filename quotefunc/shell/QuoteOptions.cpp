/*
 * Fills a set of global variables from the option service's JSON trees and writes two of them
 * back. LoadQuoteOptions reads everything once, taking the user's tree first and then the shipped
 * defaults; RefreshQuoteOptions reads a subset again, with the same keys and defaults. Both go
 * through typed readers that replace an unusable member by a default, and both derive the three
 * row marking flags from SelectedRowMode. SaveReportViewOptions edits a copy of the user's tree
 * and hands it back whole, so unrelated options survive.
 */
#include "shell/QuoteOptions.h"

#include <cmath>
#include <limits>

#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"

namespace zrfunc {

namespace {

using Veko::Interface::GlobalOptionSvcI;

constexpr const wchar_t* QuoteSection = L"行情配置";
// This key and the next are shared by the load, the refresh and the save, so that what is written
// is what is read back.
constexpr const wchar_t* GridLinesKey = L"内容窗口.报价.显示网格线";
constexpr const wchar_t* LastTabTypeKey = L"内容窗口.报价.上次选中页签类型";
constexpr const wchar_t* PromptTextDefault = L"账号的登录区域不支持查看此交易所数据。如有问题，\r请联系期货公司。";
constexpr const wchar_t* DefaultBlocksDefault =
    L"SYSBLK_SHSE_上证A股,SYSBLK_SZSE_深证A股,SYSBLK_SHFE_ALL,SYSBLK_DLCE_ALL,SYSBLK_CZCE_ALL,SYSBLK_ZJS_ALL";

// Set on the first load attempt, even one that finds no service, and cleared only by the test
// reset.
bool g_optionsLoaded { false };

Veko::Utility::Handle<GlobalOptionSvcI> OptionService()
{
    return Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
}

// A member of another JSON type than the option's gives the default.
void ReadBool(const Json::Value& object, const wchar_t* key, bool defaultValue, bool& field)
{
    // There is no conversion from numbers: a stored 1 is not a bool and yields the default.
    const Json::Value& value = JsonGetMember(object, key);
    field = value.isBool() ? value.asBool() : defaultValue;
}

// Any number within the range of int, truncated toward zero.
bool NumberToInt(const Json::Value& value, int& result)
{
    // On failure `result` is left untouched, which lets the callers choose their own fallback.
    if (value.isInt()) {
        result = value.asInt();
        return true;
    }
    if (value.isDouble()) {
        // Truncating before the range check lets 2147483647.5 pass as 2147483647, while
        // 2147483648.0 is refused. NaN fails both comparisons and is refused too. The check must
        // come before the cast, which is undefined for values that do not fit an int.
        const double number = std::trunc(value.asDouble());
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(number);
            return true;
        }
    }
    return false;
}

void ReadInt(const Json::Value& object, const wchar_t* key, int defaultValue, int& field)
{
    if (!NumberToInt(JsonGetMember(object, key), field)) field = defaultValue;
}

void ReadText(const Json::Value& object, const wchar_t* key, const wchar_t* defaultValue, std::wstring& field)
{
    const Json::Value& value = JsonGetMember(object, key);
    field = value.isString() ? value.asString() : defaultValue;
}

// At the start a mode outside 0 to 3 leaves the flags as they were; a refresh clears them.
void SetRowMarking(bool clearOutsideRange)
{
    const int mode = SelectedRowMode;
    // With `clearOutsideRange` set, a mode of 7 leaves the selected row with no marking at all.
    if (mode < 0 || mode > 3) {
        if (clearOutsideRange) FillSelectedRow = FrameSelectedRow = UnderlineSelectedRow = false;
        return;
    }
    // Mode 0 underlines, 1 fills, 2 frames, and 3 both fills and frames. The underline is never
    // combined with the other two.
    FillSelectedRow = mode == 1 || mode == 3;
    FrameSelectedRow = mode == 2 || mode == 3;
    UnderlineSelectedRow = mode == 0;
}

// Expects a list of pairs, name first and number second. Adds to the map without clearing it, so
// the caller checks first that it is empty.
void ReadRankingKinds(const Json::Value& section)
{
    const Json::Value& list = JsonGetMember(section, L"热点排名.排名种类");
    if (list.isArray()) {
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            const Json::Value& entry = list[i];
            // Entries that are not arrays or have fewer than two elements are skipped; elements
            // after the second are ignored.
            if (!entry.isArray() || entry.size() < 2) continue;
            const Json::Value& name = entry[0u];
            int number = 0;
            // A bool counts as 1 or 0, and any other value that is no usable number leaves 0. The
            // entry is kept in either case.
            if (!NumberToInt(entry[1u], number) && entry[1u].isBool()) number = entry[1u].asBool() ? 1 : 0;
            // A name that is not a string is used in its text form. If a name occurs twice, the
            // later number wins.
            RankingKinds[name.isString() ? name.asString() : name.toFastString()] = number;
        }
    }
    // Reached with an empty map when the option is missing, is no list, or holds no usable pair.
    if (RankingKinds.empty()) {
        RankingKinds[L"国内期货"] = 810;
        RankingKinds[L"外盘期货"] = 820;
    }
    // The first kind in the map's order, not in the list's. With the two built-in kinds this is
    // 国内期货, 810, since 国 (U+56FD) sorts before 外 (U+5916).
    CurrentRankingKind = RankingKinds.begin()->second;
}

// Where wchar_t is 32 bits wide, characters above U+FFFF are split into surrogate pairs; where it
// is 16 bits wide, the units pass through unchanged.
std::u16string ToUtf16(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // For U+1F600 the offset is 0xF600: its upper part 0x3D gives 0xD83D, and its lower
            // ten bits 0x200 give 0xDE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

}  // namespace

bool Utf16Less::operator()(const std::wstring& left, const std::wstring& right) const
{
    // Comparing code units puts U+1F600 (0xD83D first) before U+FF01, the reverse of code point
    // order. Changing this changes the map's order and with it which ranking kind comes first.
    return ToUtf16(left) < ToUtf16(right);
}

// These initial values hold until a load succeeds. They are not the defaults for missing options:
// HighlightLimitPrices starts false but becomes true when the loaded tree lacks it, and
// FontZoomStep goes from 0 to 2. ResetQuoteOptionsForTesting repeats the values and must be kept
// in step.
bool EnablePointOrder { true };
int SelectedRowMode { 0 };
bool FillSelectedRow { false };
bool FrameSelectedRow { false };
bool UnderlineSelectedRow { true };
bool UseSystemTimeZone { true };
int SelectedRowEnlarge { 0 };
std::wstring LocateBlocksFirst;
bool DoubleClickOpensChart { true };
int MouseWheelAction { 0 };
bool HighlightLimitPrices { false };
bool ShowShortNames { false };
std::wstring TabTypeNames;
int LastTabType { 0 };
int MaxLinkageGroups { 0 };
int HKDerivativesNoPrompt { 0 };
std::wstring HKDerivativesPromptText;
bool ShowGridLines { false };
int FontZoomStep { 0 };
int FontMaxHeight { 0 };
bool ShowAddAlarmMenu { true };
bool FlashOnChange { false };
int HotRankRefreshSeconds { 10 };
std::wstring DefaultSpreadMarkets;
int PriceChangeMode { 1 };
std::map<std::wstring, int, Utf16Less> RankingKinds;
int CurrentRankingKind { 0 };
Json::Value MultiLevelTabDefaultBlocks;
std::wstring DefaultBlocks;

void LoadQuoteOptions()
{
    if (g_optionsLoaded) return;
    g_optionsLoaded = true;
    const auto service = OptionService();
    if (!service) return;
    const auto working = service->GetOptionDataRef(Json::Value(false));
    // Leaving here also skips the shipped defaults below, so DefaultBlocks stays empty.
    if (!working || !working->GetValue()) return;
    const Json::Value& root = *working->GetValue();
    const Json::Value& q = JsonGetMember(root, QuoteSection);

    ReadBool(q, L"系统.报价列表开启点价下单", true, EnablePointOrder);
    ReadInt(q, L"内容窗口.报价.选中行选择", 0, SelectedRowMode);
    // Needs SelectedRowMode, so it must follow the read above.
    SetRowMarking(false);
    int timeZone = 8;
    ReadInt(q, L"系统.系统时区", 8, timeZone);
    // Only zero switches the flag off; any other number, and a missing option, leaves it on.
    UseSystemTimeZone = timeZone != 0;
    ReadInt(q, L"内容窗口.报价.选中行买一卖一字体放大", 0, SelectedRowEnlarge);
    ReadText(q, L"内容窗口.报价.品种板块定位优先从以下指定版块查找", L"", LocateBlocksFirst);
    ReadBool(q, L"报价/期权报价界面双击或回车切换走势/K线", true, DoubleClickOpensChart);
    ReadInt(q, L"内容窗口.报价.鼠标滚轮滚动时操作", 0, MouseWheelAction);
    ReadBool(q, L"内容窗口.报价.涨跌停时高亮显示", true, HighlightLimitPrices);
    ReadBool(q, L"内容窗口.报价.合约名称显示短名称*", false, ShowShortNames);
    ReadText(q, L"内容窗口.报价.页签类型", L"传统,常规,层级", TabTypeNames);
    ReadInt(q, LastTabTypeKey, 1, LastTabType);
    ReadInt(q, L"联动分组最大个数", 0, MaxLinkageGroups);
    // Zero, negative and missing all mean 20.
    if (MaxLinkageGroups <= 0) MaxLinkageGroups = 20;
    // This option and the next sit at the tree's root, outside the quote section.
    ReadInt(root, L"香港衍生品权限不再提示", 0, HKDerivativesNoPrompt);
    ReadText(root, L"香港衍生品权限提示文字", PromptTextDefault, HKDerivativesPromptText);
    ReadBool(q, GridLinesKey, false, ShowGridLines);
    ReadInt(q, L"报价界面.文字字体增大步长", 2, FontZoomStep);
    ReadInt(q, L"报价界面.文字字体最大高度", 50, FontMaxHeight);
    ReadBool(q, L"报价界面右键是否显示加入预警菜单", true, ShowAddAlarmMenu);
    ReadBool(q, L"内容窗口.报价.价格成交量变化时，背景高亮，数字反显", true, FlashOnChange);
    ReadInt(q, L"热点排名.刷新时间", 10, HotRankRefreshSeconds);
    ReadText(q, L"内容窗口.跨期套利报价.默认跨期套利市场", L"2300,2000,2200,2400", DefaultSpreadMarkets);
    ReadInt(q, L"内容窗口.公共参数.合约计算涨跌方式", 1, PriceChangeMode);
    // Kinds already in the map are kept, together with the current kind.
    if (RankingKinds.empty()) ReadRankingKinds(q);

    // The shipped defaults, not the user's choices.
    const auto defaults = service->GetOptionDataRef(Json::Value(true));
    // Without a shipped tree the null value is read instead, so both assignments below still take
    // place.
    const Json::Value& shipped =
        defaults && defaults->GetValue() ? JsonGetMember(*defaults->GetValue(), QuoteSection) : Json::Value::null;
    const Json::Value& tabBlocks = JsonGetMember(shipped, L"内容窗口.报价.多级页签默认版块");
    MultiLevelTabDefaultBlocks = tabBlocks;
    ReadText(shipped, L"内容窗口.报价.默认版块", DefaultBlocksDefault, DefaultBlocks);
}

// Does not look at the loaded flag. Values not listed here, such as the time zone, the font steps
// and the ranking kinds, keep what the start gave them. An option that has since vanished goes
// back to its default, not to its last value. A changed SelectedRowEnlarge reaches the selected
// row's font only when BuildSelectedRowFont runs again.
void RefreshQuoteOptions()
{
    const auto service = OptionService();
    if (!service) return;
    const auto working = service->GetOptionDataRef(Json::Value(false));
    if (!working || !working->GetValue()) return;
    const Json::Value& root = *working->GetValue();
    const Json::Value& q = JsonGetMember(root, QuoteSection);

    ReadInt(q, L"内容窗口.报价.鼠标滚轮滚动时操作", 0, MouseWheelAction);
    ReadBool(q, L"内容窗口.报价.合约名称显示短名称*", false, ShowShortNames);
    ReadBool(q, L"系统.报价列表开启点价下单", true, EnablePointOrder);
    ReadInt(root, L"香港衍生品权限不再提示", 0, HKDerivativesNoPrompt);
    ReadText(q, L"内容窗口.报价.页签类型", L"传统,常规,层级", TabTypeNames);
    ReadInt(q, LastTabTypeKey, 1, LastTabType);
    ReadInt(q, L"内容窗口.报价.选中行选择", 0, SelectedRowMode);
    // Must follow the re-read of the mode.
    SetRowMarking(true);
    ReadBool(q, L"内容窗口.报价.涨跌停时高亮显示", true, HighlightLimitPrices);
    ReadBool(q, L"内容窗口.报价.价格成交量变化时，背景高亮，数字反显", true, FlashOnChange);
    ReadInt(q, L"内容窗口.报价.选中行买一卖一字体放大", 0, SelectedRowEnlarge);
    ReadBool(q, GridLinesKey, false, ShowGridLines);
    ReadInt(q, L"内容窗口.公共参数.合约计算涨跌方式", 1, PriceChangeMode);
    ReadInt(q, L"热点排名.刷新时间", 10, HotRankRefreshSeconds);
}

void SaveReportViewOptions()
{
    const auto service = OptionService();
    if (!service) return;
    // A local copy: nothing changes for the service until SetOptions is called.
    Json::Value options = service->GetOptions(Json::Value(false));
    // A tree or section of another kind cannot take members and holds nothing worth keeping.
    if (!options.isObject()) options = Json::Value(Json::objectValue);
    // The section is copied out as well, so it has to be put back into the tree after the edit.
    Json::Value section = JsonGetMember(options, QuoteSection);
    if (!section.isObject()) section = Json::Value(Json::objectValue);
    section[GridLinesKey] = ShowGridLines;
    section[LastTabTypeKey] = LastTabType;
    options[QuoteSection] = std::move(section);
    service->SetOptions(options, Json::Value());
}

// Clears RankingKinds too, since a filled map would stop the next load from reading the kinds.
void ResetQuoteOptionsForTesting()
{
    g_optionsLoaded = false;
    EnablePointOrder = true;
    SelectedRowMode = 0;
    FillSelectedRow = false;
    FrameSelectedRow = false;
    UnderlineSelectedRow = true;
    UseSystemTimeZone = true;
    SelectedRowEnlarge = 0;
    LocateBlocksFirst.clear();
    DoubleClickOpensChart = true;
    MouseWheelAction = 0;
    HighlightLimitPrices = false;
    ShowShortNames = false;
    TabTypeNames.clear();
    LastTabType = 0;
    MaxLinkageGroups = 0;
    HKDerivativesNoPrompt = 0;
    HKDerivativesPromptText.clear();
    ShowGridLines = false;
    FontZoomStep = 0;
    FontMaxHeight = 0;
    ShowAddAlarmMenu = true;
    FlashOnChange = false;
    HotRankRefreshSeconds = 10;
    DefaultSpreadMarkets.clear();
    PriceChangeMode = 1;
    RankingKinds.clear();
    CurrentRankingKind = 0;
    MultiLevelTabDefaultBlocks = Json::Value();
    DefaultBlocks.clear();
}

}  // namespace zrfunc
