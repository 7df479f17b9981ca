#include "instruct/InstructProvider.h"

#include "agents/DataAgentMgr.h"
#include "platform/crt.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "series/HisDataCache.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

namespace {

struct InstructText {
    const wchar_t* instruct;
    const wchar_t* name;
    const wchar_t* description;
};

constexpr InstructText Instructs[] = {
    { L"TestMarketReinit", L"测试用途的行情市场重新初始化", L"人为触发一次行情市场重新初始化。测试用。" },
    { L"TestCutTick", L"测试用途的去掉部分Tick数据", L"人为触发一次Tick数据裁剪。测试用。" },
    { L"TimeToPoint", L"测试用途的TimeToPoint", L"计算TimeToPoint。测试用。" },
    { L"PointToTime", L"测试用途的PointToTime", L"计算PointToTime。测试用。" },
};

std::wstring Param(const Interface::InstructParams& params, const wchar_t* name)
{
    const auto found = params.find(name);
    return found == params.end() ? std::wstring() : found->second;
}

int IntParam(const Interface::InstructParams& params, const wchar_t* name)
{
    return _wtoi(Param(params, name).c_str());
}

bool IsTrueText(const std::wstring& text)
{
    static constexpr std::wstring_view True = L"true";
    if (text.size() != True.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i] >= L'A' && text[i] <= L'Z' ? text[i] - L'A' + L'a' : text[i];
        if (c != True[i]) return false;
    }
    return true;
}

std::shared_ptr<STKPTR> FindStock(const Interface::InstructParams& params)
{
    const auto base = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!base) return nullptr;
    return base->FindStock(IntParam(params, L"MarketID"), Param(params, L"Code"), Json::Value(Json::objectValue));
}

}  // namespace

InstructProvider::InstructProvider(std::shared_ptr<ReinitTaskSink> tasks) : m_tasks(std::move(tasks)) {}

std::shared_ptr<Interface::InstructRecords> InstructProvider::GetInstructs(const Interface::InstructParams&)
{
    auto records = std::make_shared<Interface::InstructRecords>();
    for (const InstructText& text : Instructs) {
        records->push_back({ { L"Instruct", text.instruct },
                             { L"Name", text.name },
                             { L"Searchable", L"false" },
                             { L"Description", text.description } });
    }
    return records;
}

void InstructProvider::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value InstructProvider::Execute(const std::wstring& name, const Interface::InstructParams& params,
                                      const Interface::InstructParams&)
{
    if (name == L"TestMarketReinit") TestMarketReinit(params);
    else if (name == L"TestCutTick") TestCutTick();
    else if (name == L"TimeToPoint") TimeToPoint(params);
    else if (name == L"PointToTime") PointToTime(params);
    return Json::Value();
}

void InstructProvider::TestMarketReinit(const Interface::InstructParams& params)
{
    const std::wstring ids = Param(params, L"MarketID");
    // An empty text names no market; empty parts between commas read 0 like any non-number.
    if (m_tasks && !ids.empty()) {
        std::size_t begin = 0;
        while (true) {
            const std::size_t comma = ids.find(L',', begin);
            m_tasks->AddMarket(_wtoi(ids.substr(begin, comma - begin).c_str()));
            if (comma == std::wstring::npos) break;
            begin = comma + 1;
        }
    }
    const bool reinitNow = IsTrueText(Param(params, L"ReinitNow"));
    DataAgentMgr::Instance()->FakeDataClear = IsTrueText(Param(params, L"FakeDataClear"));
    if (reinitNow && m_tasks) m_tasks->RunNow();
}

void InstructProvider::TestCutTick()
{
    HisDataCache& cache = HisDataCache::Instance();
    for (const DataKey& key : cache.ListKeys(L"Tick")) {
        Bytes series;
        cache.GetSeries(key, series);
        const std::size_t kept = series.size() / TickRecord::Size * 2 / 3;
        series.resize(kept * TickRecord::Size);
        cache.ReplaceSeries(key, std::move(series));
        DataAgentMgr::Instance()->OnRequestData(key);
    }
}

void InstructProvider::TimeToPoint(const Interface::InstructParams& params)
{
    // The conversion was never finished: the instrument is looked up and nothing is computed.
    FindStock(params);
}

void InstructProvider::PointToTime(const Interface::InstructParams& params)
{
    const auto stock = FindStock(params);
    if (!stock) return;
    const auto time = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (time) time->GetTimeOfMinuteIndex(IntParam(params, L"Point"), *stock);
}

}  // namespace Veko
