#include "shell/ZRFuncCW.h"

#include <new>

#include "platform/afx/afxwin.h"
#include "report/WReport.h"
#include "shell/WTReport.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
struct ZRFuncCWTypeRow {
    const wchar_t* type;
    const wchar_t* name;
    const wchar_t* menuName;
    const wchar_t* isPublic;
};

constexpr ZRFuncCWTypeRow ZRFuncCWTypeRows[] = {
    { L"HotSortWindow", L"热点排名", L"热点排名", L"true" },
    { L"NewsInfo", L"新闻资讯", L"新闻资讯", L"true" },
    { L"NewsTab", L"新闻资讯页签", L"新闻资讯页签", L"true" },
    { L"TransactionDetail", L"成交明细", L"成交明细", L"false" },
    { L"PriceVolumeDetail", L"价量分布", L"价量分布", L"false" },
    { L"F10", L"F10基本资料", L"F10基本资料", L"true" },
    { L"ReportChart", L"报价界面", L"报价界面", L"false" },
    { L"OptionTReportChart", L"T型报价", L"期权报价", L"false" },
    { L"ArbCalendarSpreadReportChart", L"跨期套利报表", L"跨期套利报表", L"false" },
    { L"QuoteBoard", L"报价牌", L"报价牌", L"true" },
    { L"KLineF1Chart", L"K线成交明细图表", L"K线成交明细图表", L"false" },
    { L"OptionStrategy", L"期权策略交易", L"期权策略交易", L"true" },
};

std::wstring ZRFuncCWParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

bool ZRFuncCWListed(const std::wstring& type)
{
    for (const ZRFuncCWTypeRow& row : ZRFuncCWTypeRows)
        if (type == row.type) return true;
    return false;
}

}  // namespace

std::shared_ptr<Veko::Interface::ContentWindowTypes> ZRFuncCW::GetContentWindowTypes()
{
    auto types = std::make_shared<Veko::Interface::ContentWindowTypes>();
    for (const ZRFuncCWTypeRow& row : ZRFuncCWTypeRows)
        types->push_back({ { L"Type", row.type }, { L"Name", row.name }, { L"Public", row.isPublic }, { L"MenuName", row.menuName } });
    return types;
}

Veko::Utility::Handle<Veko::Interface::ContentWindowI> ZRFuncCW::CreateContentWindow(
    const std::wstring& type, Veko::Interface::ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!ZRFuncCWListed(type)) return {};
    Veko::Kernel::ContentWindow* made = nullptr;
    try {
        // The other types' windows come with their own parts of the library.
        if (type == L"ReportChart") made = new CWReport(params);
        else if (type == L"OptionTReportChart") made = new CWTReport(params);
    } catch (const std::bad_alloc&) {
        made = nullptr;
    }
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> window(made);
    if (!made) return {};
    if (type != L"OptionStrategy") made->SetAttachedHandle(Veko::Utility::Handle<Veko::Utility::Shared>(made));
    made->SetType(type);
    if (const std::wstring id = ZRFuncCWParam(params, L"PersistentDataID"); !id.empty()) made->SetPersistentDataID(id);
    if (const std::wstring id = ZRFuncCWParam(params, L"TransientDataID"); !id.empty()) made->SetTransientDataID(id);
    return window;
}

}  // namespace zrfunc
