/*
 * One constant table drives this provider: the check for a type, the list given to the menus and
 * the construction all read it, so a type is offered exactly when it can be made. Creation finds
 * the row, calls its make function, takes the new window into a handle and only then sets its
 * self-handle, type and data identities. A new window type therefore needs a make function and a
 * row, and no change to the methods.
 */
#include "shell/ZRFuncCW.h"

#include <new>

#include "boards/WQuoteBoards.h"
#include "f10/WF10.h"
#include "klinelist/WKLineF1.h"
#include "news/WNewsInfo.h"
#include "news/WNewsTab.h"
#include "platform/afx/afxwin.h"
#include "rankings/WHotSort.h"
#include "report/WReport.h"
#include "options/spread/WCalendarSpreadReport.h"
#include "options/strategy/StrategyTradeCW.h"
#include "options/tquote/WTReport.h"
#include "ticks/WPriceVolumeDetail.h"
#include "ticks/WTransactionDetail.h"

namespace zrfunc {

namespace {

using Veko::Interface::ContentWindowParams;

Veko::Kernel::ContentWindow* ZRFuncCWMakeHotSort(ContentWindowParams& params) { return new CWHotSort(params); }

Veko::Kernel::ContentWindow* ZRFuncCWMakeNewsInfo(ContentWindowParams& params) { return new CWNewsInfo(params); }

Veko::Kernel::ContentWindow* ZRFuncCWMakeNewsTab(ContentWindowParams& params) { return new CWNewsTab(params); }

Veko::Kernel::ContentWindow* ZRFuncCWMakeReport(ContentWindowParams& params) { return new CWReport(params); }

Veko::Kernel::ContentWindow* ZRFuncCWMakeTReport(ContentWindowParams& params) { return new CWTReport(params); }

Veko::Kernel::ContentWindow* ZRFuncCWMakeCalendarSpread(ContentWindowParams& params)
{
    return new CWCalendarSpreadReport(params);
}

Veko::Kernel::ContentWindow* ZRFuncCWMakeTransactionDetail(ContentWindowParams& params)
{
    return new CWTransactionDetail(params);
}

Veko::Kernel::ContentWindow* ZRFuncCWMakePriceVolumeDetail(ContentWindowParams& params)
{
    return new CWPriceVolumeDetail(params);
}

Veko::Kernel::ContentWindow* ZRFuncCWMakeQuoteBoard(ContentWindowParams& params) { return new CWQuoteBoards(params); }

Veko::Kernel::ContentWindow* ZRFuncCWMakeKLineF1(ContentWindowParams& params) { return new CWKLineF1(params); }

Veko::Kernel::ContentWindow* ZRFuncCWMakeStrategyTrade(ContentWindowParams& params) { return new StrategyTradeCW(params); }

// Takes nothing from the parameters at construction; CreateContentWindow still sets its type and
// data identities from them afterwards.
Veko::Kernel::ContentWindow* ZRFuncCWMakeF10(ContentWindowParams&) { return new CWF10; }

// The names stay specific to this file: the library compiles in batches.
struct ZRFuncCWTypeRow {
    const wchar_t* type;
    const wchar_t* name;
    const wchar_t* menuName;
    // Text, not a bool: "true" or "false" is copied as it stands into the "Public" entry of the
    // list.
    const wchar_t* isPublic;
    // Constructs the window from what the row's class takes of the parameters.
    Veko::Kernel::ContentWindow* (*make)(ContentWindowParams& params);
};

// Only the types whose windows the library has: a page never gets a type it cannot make. A
// window that comes adds its row in the place of this order: "HotSortWindow", "NewsInfo",
// "NewsTab", "TransactionDetail", "PriceVolumeDetail", "F10", "ReportChart",
// "OptionTReportChart", "ArbCalendarSpreadReportChart", "QuoteBoard", "KLineF1Chart",
// "OptionStrategy" (which alone gets no handle to itself).
constexpr ZRFuncCWTypeRow ZRFuncCWTypeRows[] = {
    { L"HotSortWindow", L"热点排名", L"热点排名", L"true", &ZRFuncCWMakeHotSort },
    { L"NewsInfo", L"新闻资讯", L"新闻资讯", L"true", &ZRFuncCWMakeNewsInfo },
    { L"NewsTab", L"新闻资讯页签", L"新闻资讯页签", L"true", &ZRFuncCWMakeNewsTab },
    { L"TransactionDetail", L"成交明细", L"成交明细", L"false", &ZRFuncCWMakeTransactionDetail },
    { L"PriceVolumeDetail", L"价量分布", L"价量分布", L"false", &ZRFuncCWMakePriceVolumeDetail },
    { L"F10", L"F10基本资料", L"F10基本资料", L"true", &ZRFuncCWMakeF10 },
    { L"ReportChart", L"报价界面", L"报价界面", L"false", &ZRFuncCWMakeReport },
    { L"OptionTReportChart", L"T型报价", L"期权报价", L"false", &ZRFuncCWMakeTReport },
    { L"ArbCalendarSpreadReportChart", L"跨期套利报表", L"跨期套利报表", L"false", &ZRFuncCWMakeCalendarSpread },
    { L"QuoteBoard", L"报价牌", L"报价牌", L"true", &ZRFuncCWMakeQuoteBoard },
    { L"KLineF1Chart", L"K线成交明细图表", L"K线成交明细图表", L"false", &ZRFuncCWMakeKLineF1 },
    { L"OptionStrategy", L"期权策略交易", L"期权策略交易", L"true", &ZRFuncCWMakeStrategyTrade },
};

// A missing key and an empty value give the same empty string, so callers need only one test.
std::wstring ZRFuncCWParam(const ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// Compares whole strings with letter case: "ReportChart" finds its row, "reportchart" gives null.
// The pointer leads into the constant table and stays valid for as long as the library is loaded.
const ZRFuncCWTypeRow* ZRFuncCWRowOf(const std::wstring& type)
{
    for (const ZRFuncCWTypeRow& row : ZRFuncCWTypeRows)
        if (type == row.type) return &row;
    return nullptr;
}

}  // namespace

bool ZRFuncCW::Offers(const std::wstring& type) { return ZRFuncCWRowOf(type) != nullptr; }

std::shared_ptr<Veko::Interface::ContentWindowTypes> ZRFuncCW::GetContentWindowTypes()
{
    auto types = std::make_shared<Veko::Interface::ContentWindowTypes>();
    // Name and MenuName are separate entries because they can differ: "OptionTReportChart" is
    // named T型报价 but shows 期权报价 in the menu.
    for (const ZRFuncCWTypeRow& row : ZRFuncCWTypeRows)
        types->push_back({ { L"Type", row.type }, { L"Name", row.name }, { L"Public", row.isPublic }, { L"MenuName", row.menuName } });
    return types;
}

Veko::Utility::Handle<Veko::Interface::ContentWindowI> ZRFuncCW::CreateContentWindow(const std::wstring& type,
                                                                                    ContentWindowParams& params)
{
    // Makes this library's MFC module state current until the function returns, so that resources
    // a window's constructor loads are looked up in this library and not in the calling program.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const ZRFuncCWTypeRow* row = ZRFuncCWRowOf(type);
    if (!row) return {};
    Veko::Kernel::ContentWindow* made = nullptr;
    // Only running out of memory becomes an empty handle; another exception from a constructor
    // passes on to the caller.
    try {
        made = row->make(params);
    } catch (const std::bad_alloc&) {
        made = nullptr;
    }
    if (!made) return {};
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> window(made);
    // PostContentWindowMsg refuses a window without an attached handle, so work can be posted to
    // the window only once this is set. "OptionStrategy" is left out and gets none here.
    if (type != L"OptionStrategy") made->SetAttachedHandle(Veko::Utility::Handle<Veko::Utility::Shared>(made));
    made->SetType(type);
    // An identity that is missing or empty is not set, so the window keeps what its constructor
    // gave it.
    if (const std::wstring id = ZRFuncCWParam(params, L"PersistentDataID"); !id.empty()) made->SetPersistentDataID(id);
    if (const std::wstring id = ZRFuncCWParam(params, L"TransientDataID"); !id.empty()) made->SetTransientDataID(id);
    return window;
}

}  // namespace zrfunc
