/*
 * Lists the chart window types and creates a window for a type name. CreateContentWindow tries the
 * single chart windows first, then the multi-stock window, then the page windows; an empty handle
 * means that nothing could be made. The windows themselves come from the makers that
 * GetChartWindowMakers supplies. Types with inner windows in GraphInnerTypeTable are refused when
 * the window service's list lacks one of those inner types.
 */
#include "charts/component/ZRGraphCW.h"

#include <map>
#include <new>

#include "charts/component/ChartWindowMakers.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/window/ContentWindow.h"

namespace zrgraph {

namespace {

using Veko::Interface::ContentWindowParams;

struct GraphWindowTypeRow {
    const wchar_t* type;
    const wchar_t* name;
    const wchar_t* isPublic;
    const wchar_t* menuName;  // null: the record has no "MenuName"
};

// Name and menu name are kept apart because they can differ: MultiVekoTrend is named 分时图 but
// stands in the menu as 品种同列. GetContentWindowTypes returns its records in the order of these
// rows.
constexpr GraphWindowTypeRow GraphWindowTypeRows[] = {
    { L"TickWindow", L"闪电图", L"false", nullptr },
    { L"TrendChart", L"走势图表", L"false", L"走势图表" },
    { L"TrendChart_Simple", L"多股同列_走势图表", L"false", L"多股同列_走势图表" },
    { L"KLineChart", L"K线图表", L"false", L"K线图表" },
    { L"KLineChart_Simple", L"K线图表", L"false", L"K线图表" },
    { L"ItemInfo", L"信息窗口", L"true", L"信息窗口" },
    { L"ItemInfo_Simple", L"多股同列_信息窗口", L"false", L"多股同列_信息窗口" },
    { L"ItemPanKouInfo", L"盘口信息窗口", L"true", L"盘口信息窗口" },
    { L"ItemTradeDetail", L"成交明细窗口", L"true", L"成交明细窗口" },
    { L"MultiVekoTrend", L"分时图", L"true", L"品种同列" },
    { L"MultiCycle", L"分时图", L"true", L"周期同列" },
    { L"VekoKLine", L"K线图", L"true", L"K线图" },
    { L"VekoTrend", L"分时图", L"true", L"分时图" },
    { L"VekoTick", L"闪电图", L"true", L"闪电图" },
    { L"VekoItemInfo", L"信息窗口", L"true", L"信息窗口" },
    { L"VekoTransactionDetail", L"成交明细", L"true", L"成交明细" },
    { L"VekoPriceVolumeDetail", L"价量分布", L"true", L"价量分布" },
    { L"VekoKLineF1", L"成交报表", L"true", L"成交报表" },
    { L"VekoReport", L"报价界面", L"true", L"报价界面" },
    { L"VekoOptionTReport", L"T型报价", L"true", L"期权报价" },
    { L"VekoBasicInfo", L"基本资料", L"true", L"基本资料" },
    { L"VekoOptionStrategy", L"期权策略交易", L"true", L"期权策略交易" },
    { L"VekoArbCalendarSpreadReport", L"跨期套利报表", L"true", L"跨期套利报表" },
    { L"MiniQuotatioList", L"左侧行情列表", L"true", L"左侧行情列表" },
};

// Maps a type to the inner window types it needs; an empty list means that none has to be
// registered. InnerTypesOf returns null for a type without a row, and the creating methods rely on
// its result, so a type they look up must keep its row here.
const std::map<std::wstring, std::vector<std::wstring>>& GraphInnerTypeTable()
{
    static const std::map<std::wstring, std::vector<std::wstring>> table {
        { L"MultiVekoTrend", { L"TrendChart_Simple", L"ItemInfo_Simple" } },
        { L"MultiVekoKLine", { L"KLineChart_Simple", L"ItemInfo_Simple" } },
        { L"VekoKLine", { L"KLineChart", L"ItemInfo" } },
        { L"VekoTrend", { L"TrendChart", L"ItemInfo" } },
        { L"VekoTick", { L"TickWindow", L"ItemInfo" } },
        { L"VekoItemInfo", { L"ItemInfo" } },
        { L"VekoTransactionDetail", { L"TransactionDetail", L"ItemInfo" } },
        { L"VekoPriceVolumeDetail", { L"PriceVolumeDetail", L"ItemInfo" } },
        { L"VekoKLineF1", { L"KLineF1Chart", L"ItemInfo" } },
        { L"VekoReport", { L"ReportChart" } },
        { L"VekoOptionTReport", { L"OptionTReportChart" } },
        { L"VekoBasicInfo", { L"F10" } },
        { L"VekoOptionStrategy", { L"OptionStrategy" } },
        { L"VekoArbCalendarSpreadReport", { L"ArbCalendarSpreadReportChart" } },
        { L"MultiCycle", {} },
        { L"MiniQuotatioList", {} },
    };
    return table;
}

// The prefix keeps the Multi types out although they have rows: VekoKLine passes, MultiVekoKLine
// does not. A true result also means that InnerTypesOf finds a row, which CreatePageWindow relies
// on.
bool IsGraphPageType(const std::wstring& type)
{
    return type == L"MiniQuotatioList" || (type.starts_with(L"Veko") && GraphInnerTypeTable().count(type) != 0);
}

std::wstring GraphParam(const ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// Empty identifiers are not handed on.
void SetGraphDataIds(Veko::Interface::ContentWindowI& window, const ContentWindowParams& params)
{
    if (const std::wstring id = GraphParam(params, L"PersistentDataID"); !id.empty()) window.SetPersistentDataID(id);
    if (const std::wstring id = GraphParam(params, L"TransientDataID"); !id.empty()) window.SetTransientDataID(id);
}

// Works on a copy so that the caller's parameters stay as they were; a "Type" already among them
// is replaced in the copy.
ContentWindowParams TypedCopy(const std::wstring& type, const ContentWindowParams& params)
{
    ContentWindowParams copy = params;
    copy[L"Type"] = type;
    return copy;
}

// A maker that throws for lack of memory makes no window.
Veko::Kernel::ContentWindow* MakeGraphWindow(ChartWindowMaker maker, const ContentWindowParams& params)
{
    if (!maker) return nullptr;
    try {
        return maker(params);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<Veko::Interface::ContentWindowTypes> CZRGraphCW::GetContentWindowTypes()
{
    auto types = std::make_shared<Veko::Interface::ContentWindowTypes>();
    for (const GraphWindowTypeRow& row : GraphWindowTypeRows) {
        std::map<std::wstring, std::wstring> record { { L"Type", row.type }, { L"Name", row.name }, { L"Public", row.isPublic } };
        // Without a menu name the key is left out, not stored empty: TickWindow's record has Type,
        // Name and Public only.
        if (row.menuName) record[L"MenuName"] = row.menuName;
        types->push_back(std::move(record));
    }
    return types;
}

ContentWindowHandle CZRGraphCW::CreateContentWindow(const std::wstring& type, ContentWindowParams& params)
{
    // The module state is switched to this module until the method returns, so that MFC finds this
    // module's resources while windows are made.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const ContentWindowParams& given = params;
    const ChartWindowMakers makers = GetChartWindowMakers();
    Veko::Kernel::ContentWindow* made = nullptr;
    if (type == L"TickWindow") made = MakeGraphWindow(makers.tick, given);
    else if (type == L"TrendChart") made = MakeGraphWindow(makers.trend, given);
    else if (type == L"KLineChart") {
        // The K-line window takes its type and data identifiers from the parameters itself.
        if (!makers.kline) return {};
        try {
            return ContentWindowHandle(makers.kline(given, type));
        } catch (const std::bad_alloc&) {
            return {};
        }
    } else if (type == L"ItemInfo") made = MakeGraphWindow(makers.itemInfo, given);
    else if (type == L"ItemPanKouInfo") made = MakeGraphWindow(makers.panKouInfo, given);
    else if (type == L"ItemTradeDetail") made = MakeGraphWindow(makers.tradeDetail, given);

    ContentWindowHandle window(made);
    // The handle is empty both when the type is no single chart window and when its maker gave
    // nothing. For TickWindow the two later methods then refuse the type, so the result is empty;
    // for VekoTrend the multi-stock method refuses and the page method goes on.
    if (!window) window = CreateMultiStockWindow(type, given);
    if (window) {
        // CreateMultiStockWindow leaves type and identifiers to this step; CreatePageWindow does
        // its own, so its result is returned as it is.
        window->SetType(type);
        SetGraphDataIds(*window, given);
        return window;
    }
    return CreatePageWindow(type, given);
}

ContentWindowHandle CZRGraphCW::CreateMultiStockWindow(const std::wstring& type, const ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (type != L"MultiVekoKLine" && type != L"MultiVekoTrend" && type != L"MultiCycle") return {};
    // MultiCycle passes without a lookup. The other two types have rows in the inner type table,
    // so the pointer is not null here.
    if (type != L"MultiCycle" && !InnerTypesRegistered(*InnerTypesOf(type))) return {};
    return ContentWindowHandle(MakeGraphWindow(GetChartWindowMakers().multiStock, TypedCopy(type, params)));
}

ContentWindowHandle CZRGraphCW::CreatePageWindow(const std::wstring& type, const ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!IsGraphPageType(type)) return {};
    if (!InnerTypesRegistered(*InnerTypesOf(type))) return {};
    Veko::Kernel::ContentWindow* made = MakeGraphWindow(GetChartWindowMakers().pageCombo, TypedCopy(type, params));
    if (!made) return {};
    ContentWindowHandle window(made);
    SetGraphDataIds(*made, params);
    // The other page windows set their own type when they lay out their inner windows.
    if (type == L"MiniQuotatioList") made->SetType(type);
    return window;
}

const std::vector<std::wstring>* CZRGraphCW::InnerTypesOf(const std::wstring& type)
{
    const auto& table = GraphInnerTypeTable();
    const auto found = table.find(type);
    return found == table.end() ? nullptr : &found->second;
}

// Looks for each wanted type among the "Type" values of the registered records; a single missing
// one gives false. VekoKLine needs KLineChart and ItemInfo, so a list holding just ItemInfo
// refuses the page. No wanted types, no service or no list counts as registered: the check refuses
// only on a definite miss.
bool CZRGraphCW::InnerTypesRegistered(const std::vector<std::wstring>& types)
{
    if (types.empty()) return true;
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!service) return true;
    const auto registered = service->GetWindowTypes();
    if (!registered) return true;
    for (const std::wstring& inner : types) {
        bool found = false;
        for (const auto& record : *registered) {
            const auto typeOf = record.find(L"Type");
            if ((typeOf == record.end() ? std::wstring() : typeOf->second) == inner) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace zrgraph
