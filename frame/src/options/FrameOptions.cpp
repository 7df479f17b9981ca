#include "frame/options/FrameOptions.h"

#include <cmath>
#include <limits>

#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ModuleInfo.h"

namespace {

using Veko::Interface::GlobalOptionSvcI;

constexpr const wchar_t* QuoteSection = L"行情配置";

FrameOptionValues g_values;

// What Load and Reload read, copied while the option lock is held.
struct OptionSnapshot {
    Json::Value initialPageSettings;
    Json::Value lastPage;
    Json::Value quote;
};

Veko::Utility::Handle<GlobalOptionSvcI> OptionService()
{
    return Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
}

bool TakeSnapshot(const wchar_t* lastPageKey, OptionSnapshot& snapshot)
{
    const auto service = OptionService();
    if (!service) return false;
    const auto reference = service->GetOptionDataRef(Json::Value());
    if (!reference) return false;
    const Json::Value& root = *reference->GetValue();
    snapshot.initialPageSettings = JsonGetMember(root, L"初始页设置");
    snapshot.lastPage = JsonGetMember(root, lastPageKey);
    snapshot.quote = JsonGetMember(root, QuoteSection);
    return true;
}

void ReadBool(const Json::Value& section, const wchar_t* key, bool defaultValue, bool& field)
{
    const Json::Value& value = JsonGetMember(section, key);
    field = value.isBool() ? value.asBool() : defaultValue;
}

// Any number within the range of int, truncated; booleans and texts are another type.
void ReadInt(const Json::Value& section, const wchar_t* key, int defaultValue, int& field)
{
    const Json::Value& value = JsonGetMember(section, key);
    field = defaultValue;
    if (value.isInt()) {
        field = value.asInt();
    } else if (value.isDouble()) {
        const double number = std::trunc(value.asDouble());
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            field = static_cast<int>(number);
    }
}

void ReadText(const Json::Value& section, const wchar_t* key, const wchar_t* defaultValue, std::wstring& field)
{
    const Json::Value& value = JsonGetMember(section, key);
    field = value.isString() ? value.asString() : defaultValue;
}

void ReadRowHeight(const Json::Value& section, const wchar_t* key, int& field)
{
    ReadInt(section, key, 28, field);
    field = ScaleY(field);
}

// Steps shared by Load and Reload: the two page records.
void ReadPageRecords(const OptionSnapshot& snapshot)
{
    FrameOptionValues& v = g_values;
    if (!snapshot.initialPageSettings.isNull()) {
        ReadBool(snapshot.initialPageSettings, L"启用", false, v.initialPageEnabled);
        if (v.initialPageEnabled) v.initialPage = JsonGetMember(snapshot.initialPageSettings, L"初始页");
    }
    if (!v.initialPageEnabled && v.lastPage.isNull()) v.lastPage = snapshot.lastPage;
}

void HandMultiScreenLinkage()
{
    const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    if (activities) activities->SetActivityFlag(g_values.multiScreenLinkage);
}

// The options that Reload refreshes while the frame runs.
void ReadChangingQuoteOptions(const Json::Value& q)
{
    FrameOptionValues& v = g_values;
    ReadBool(q, L"系统.左侧功能导航栏常在", true, v.navigationBarAlwaysShown);
    ReadInt(q, L"系统.更新.快捷键C", 0, v.updateHotkeyModifiers);
    ReadInt(q, L"系统.更新.快捷键V", 0, v.updateHotkeyKey);
    ReadBool(q, L"系统.更新.快捷键", false, v.updateHotkeyEnabled);
    ReadBool(q, L"系统.屏幕.单品种副屏", false, v.singleInstrumentSecondScreen);
    ReadBool(q, L"系统.屏幕.单击切换单品种", false, v.clickSwitchesSingleInstrument);
    ReadText(q, L"系统.屏幕.数量", L"自动识别", v.screenCount);
    ReadBool(q, L"内容窗口.走势优先", true, v.trendFirst);
    ReadBool(q, L"内容窗口.闪电图优先", false, v.tickChartFirst);
    ReadBool(q, L"系统.退出确认", true, v.confirmExit);
    ReadBool(q, L"系统.支持ESC键跨页面回退到启动时的初始画面", true, v.escapeReturnsToStart);
    ReadBool(q, L"系统.更新.隐藏提示", false, v.hideUpdateHints);
    ReadBool(q, L"内容窗口.十字光标联动", false, v.crossCursorLinkage);
    ReadBool(q, L"内容窗口.锁定", false, v.contentWindowsLocked);
    ReadInt(q, L"内容窗口.公共参数.合约计算涨跌方式", 1, v.priceChangeReferenceKind);
    ReadText(q, L"内容窗口.K线.默认周期", L"KLine_Day", v.defaultKLineCycle);
    if (v.defaultKLineCycle.empty()) v.defaultKLineCycle = L"KLine_Day";
}

// The options only the first load reads.
void ReadLoadOnlyQuoteOptions(const Json::Value& q)
{
    FrameOptionValues& v = g_values;
    ReadRowHeight(q, L"左侧导航栏功能列表项的高度", v.functionListRowHeight);
    ReadRowHeight(q, L"左侧导航栏品种列表项的高度", v.instrumentListRowHeight);
    ReadRowHeight(q, L"左侧导航栏指数列表项的高度", v.indexListRowHeight);
    ReadRowHeight(q, L"左侧导航栏新闻列表项的高度", v.newsListRowHeight);
    ReadBool(q, L"多屏联动", false, v.multiScreenLinkage);
    HandMultiScreenLinkage();
    ReadInt(q, L"联动分组最大个数", 0, v.maxLinkageGroups);
    if (v.maxLinkageGroups <= 0) v.maxLinkageGroups = 10;
    if (v.maxLinkageGroups > 1000) v.maxLinkageGroups = 1000;
    ReadInt(q, L"联动默认分组", 1002, v.defaultLinkageGroup);
    ReadBool(q, L"点击鼠标右键是否显示窗口联动分组菜单", true, v.linkageMenuOnRightClick);
    ReadBool(q, L"内容窗口.报价.显示网格线", false, v.quoteGridLines);
    ReadBool(q, L"框架.布局.置顶", false, v.frameTopmost);
    ReadText(q, L"交易快捷键切换开关", L"Ctrl+X", v.tradeHotkeySwitch);
    ReadInt(q, L"缓存用户页面内存阀值", 800, v.pageMemoryThreshold);
    if (v.pageMemoryThreshold > 1800) v.pageMemoryThreshold = 800;
    ReadBool(q, L"框架.布局.最大化状态", true, v.frameMaximised);
    ReadText(q, L"框架.布局.还原位置", L"", v.restorePosition);
    ReadBool(q, L"框架.布局.F12浮出", false, v.tradePanelFloating);
    ReadText(q, L"框架.布局.F12位置", L"", v.tradePanelPosition);
    ReadText(q, L"框架.布局.快鼠位置", L"", v.quickMousePosition);
    ReadText(q, L"框架.布局.键盘下单位置", L"", v.keyboardOrderPosition);
    std::wstring lastCloudMessage;
    ReadText(q, L"上次云消息ID", L"0", lastCloudMessage);
    SetJPathString(LastCloudMessageIdAddress, lastCloudMessage);
}

}  // namespace

void FrameOptions::Load()
{
    if (g_values.loaded) return;
    g_values.loaded = true;
    g_values.menuItemHeight = ScaleY(g_values.menuItemHeight);
    OptionSnapshot snapshot;
    if (!TakeSnapshot(L"上次关闭页", snapshot)) return;
    ReadPageRecords(snapshot);
    ReadChangingQuoteOptions(snapshot.quote);
    ReadLoadOnlyQuoteOptions(snapshot.quote);
}

void FrameOptions::Reload()
{
    OptionSnapshot snapshot;
    if (!TakeSnapshot(L"上次退出时关闭页", snapshot)) return;
    ReadPageRecords(snapshot);
    ReadChangingQuoteOptions(snapshot.quote);
}

void FrameOptions::Save()
{
    const auto service = OptionService();
    if (!service) return;
    Json::Value options = service->GetOptions(Json::Value());
    // A tree or section of another kind holds nothing worth keeping and cannot take members.
    if (!options.isObject()) options = Json::Value(Json::objectValue);
    Json::Value quote = JsonGetMember(options, QuoteSection);
    if (!quote.isObject()) quote = Json::Value(Json::objectValue);

    const FrameOptionValues& v = g_values;
    quote[L"多屏联动"] = v.multiScreenLinkage;
    quote[L"框架.布局.置顶"] = v.frameTopmost;
    quote[L"框架.布局.还原位置"] = v.restorePosition;
    quote[L"框架.布局.键盘下单位置"] = v.keyboardOrderPosition;
    quote[L"框架.布局.最大化状态"] = v.frameMaximised;
    quote[L"框架.布局.F12浮出"] = v.tradePanelFloating;
    if (v.tradePanelFloating) quote[L"框架.布局.F12位置"] = v.tradePanelPosition;
    if (!v.quickMousePosition.empty()) quote[L"框架.布局.快鼠位置"] = v.quickMousePosition;
    quote[L"上次云消息ID"] = GetJPathString(LastCloudMessageIdAddress, L"");

    options[QuoteSection] = std::move(quote);
    if (!v.lastPage.isNull()) options[L"上次关闭页"] = v.lastPage;
    service->SetOptions(options, Json::Value());
}

void FrameOptions::SetLastPage(const std::wstring& name, int pageId)
{
    Json::Value& record = g_values.lastPage;
    if (!record.isObject()) record = Json::Value(Json::objectValue);
    record[L"Name"] = name;
    record[L"PageID"] = std::to_wstring(pageId);
    record.removeMember(L"SubPages");
}

FrameOptionValues& FrameOptions::Values() { return g_values; }

void FrameOptions::ResetForTesting() { g_values = FrameOptionValues(); }

bool FrameOptions::ContentWindowsLocked() { return g_values.contentWindowsLocked; }

void FrameOptions::SetContentWindowsLocked(bool locked) { g_values.contentWindowsLocked = locked; }

const std::wstring& FrameOptions::TradeHotkeySwitch() { return g_values.tradeHotkeySwitch; }

void FrameOptions::SetTradeHotkeySwitch(const std::wstring& text) { g_values.tradeHotkeySwitch = text; }
