// The base-data planning over fakes: which download threads each market gets, from which
// collections, and the downloads the threads then make.
#include <gtest/gtest.h>

#include "../support/BusinessStage.h"
#include "business/BaseDataPlan.h"
#include "business/BusinessRun.h"
#include "threads/WorkerThreads.h"

namespace {

using namespace logintest;
using Veko::Login::BaseDataLoadThread;
using Veko::Login::ThreadList;

const std::wstring StockAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内股票";
const std::wstring FuturesAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货";
const std::wstring DomesticAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内期货";

Json::Value Ids(std::initializer_list<int> ids)
{
    Json::Value array(Json::arrayValue);
    for (const int id : ids) array.append(id);
    return array;
}

class BaseDataPlan : public BusinessStage {
protected:
    // "<market> <data name>" of each planned thread of a list, in order.
    static std::vector<std::wstring> Planned(const ThreadList& list)
    {
        std::vector<std::wstring> planned;
        for (const auto& thread : list) {
            const auto* load = dynamic_cast<const BaseDataLoadThread*>(thread.get());
            planned.push_back(load ? std::to_wstring(load->marketId) + L" " + load->dataName : L"?");
        }
        return planned;
    }
    bool Plan(const std::vector<std::int32_t>& ids)
    {
        m_run.session = session;
        return Veko::Login::PlanBaseData(m_run, ids, Veko::Login::ReadMarketCollections());
    }
    Handle<Veko::Login::LoginThread> thread { new Veko::Login::LoginThread(HWND(), false, false) };

private:
    Veko::Login::BusinessRun m_run { *thread, *component };
};

TEST_F(BaseDataPlan, EachMarketGetsAThreadForEveryCollectionAndKindItBelongsTo)
{
    SetTree(StockAddress, Ids({ 1000 }));
    SetTree(FuturesAddress, Ids({ 2000 }));
    SetTree(DomesticAddress, Ids({ 3000 }));
    options->optionMarkets = { 1000, 4000 };
    options->bondMarkets = { 3000 };
    EXPECT_TRUE(Plan({ 1000, 2000, 3000, 4000, 5000 }));
    EXPECT_EQ(Planned(component->stockThreads), std::vector<std::wstring> { L"1000 StockBaseData" });
    EXPECT_EQ(Planned(component->optionThreads), (std::vector<std::wstring> { L"1000 OptionBaseData", L"4000 OptionBaseData" }));
    EXPECT_EQ(Planned(component->bondThreads), (std::vector<std::wstring> { L"3000 BondInfoData", L"3000 BondValueData" }));
    // The futures collection is there, so the domestic one is never read.
    EXPECT_EQ(Planned(component->futuresThreads), std::vector<std::wstring> { L"2000 FuturesBaseData" });
    const auto reads = container->Reads();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), DomesticAddress), 0);
    // Planned only: nothing runs yet.
    for (const auto& t : component->optionThreads) EXPECT_FALSE(t->IsRunning());
}

TEST_F(BaseDataPlan, WithoutCollectionsTheDefaultsApply)
{
    // Stock markets 1000 and 1001; domestic futures 2000, 2001, 2100, 2101, 2200, 2201, 2300, 2400.
    EXPECT_TRUE(Plan({ 999, 1000, 1001, 2000, 2400, 2500 }));
    EXPECT_EQ(Planned(component->stockThreads), (std::vector<std::wstring> { L"1000 StockBaseData", L"1001 StockBaseData" }));
    EXPECT_EQ(Planned(component->futuresThreads), (std::vector<std::wstring> { L"2000 FuturesBaseData", L"2400 FuturesBaseData" }));
    const auto reads = container->Reads();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), DomesticAddress), 1);

    // A domestic collection of its own replaces the default; collections that are no arrays
    // contain nothing.
    for (auto* list : { &component->stockThreads, &component->futuresThreads }) component->ClearThreadList(*list);
    SetTree(DomesticAddress, Ids({ 2500 }));
    SetTree(StockAddress, Json::Value(L"1000"));
    EXPECT_TRUE(Plan({ 1000, 2000, 2500 }));
    EXPECT_TRUE(component->stockThreads.empty());
    EXPECT_EQ(Planned(component->futuresThreads), std::vector<std::wstring> { L"2500 FuturesBaseData" });
}

TEST_F(BaseDataPlan, AClearedRunFlagEndsThePlanAfterTheCurrentMarket)
{
    SetTree(StockAddress, Ids({ 1, 2, 3 }));
    thread->RequestStop();
    EXPECT_FALSE(Plan({ 1, 2, 3 }));
    EXPECT_EQ(Planned(component->stockThreads), std::vector<std::wstring> { L"1 StockBaseData" });
}

TEST_F(BaseDataPlan, InARunEveryMarketsDownloadsHappenWithOnlyItsIdentifier)
{
    data->AddMarket(1000, 0, 2, 5);
    data->AddMarket(3000, 0, 2, 5);
    SetTree(StockAddress, Ids({ 1000 }));
    SetTree(FuturesAddress, Ids({}));
    options->optionMarkets = { 1000 };
    options->bondMarkets = { 3000 };
    EXPECT_TRUE(Run());
    const std::wstring sync = L" {\"Sync\":true}";
    auto downloads = journal.Starting(L"StockBaseData");
    for (const wchar_t* name : { L"OptionBaseData", L"BondInfoData", L"BondValueData", L"FuturesBaseData" })
        for (const std::wstring& call : journal.Starting(name)) downloads.push_back(call);
    EXPECT_EQ(downloads, (std::vector<std::wstring> { L"StockBaseData [{\"MarketID\":1000}]" + sync,
                                                      L"OptionBaseData [{\"MarketID\":1000,\"SerialFlag\":1}]" + sync,
                                                      L"BondInfoData [{\"MarketID\":3000}]" + sync,
                                                      L"BondValueData [{\"MarketID\":3000}]" + sync }));
    // The option data are initialised only after the option base data are in.
    EXPECT_LT(journal.Index(L"OptionBaseData [{\"MarketID\":1000,\"SerialFlag\":1}]" + sync), journal.Index(L"ResetDataCenters"));
    EXPECT_TRUE(component->bondThreads.empty() && component->optionThreads.empty());
}

}  // namespace
