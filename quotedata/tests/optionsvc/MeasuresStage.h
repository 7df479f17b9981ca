// The options data service over the process-wide tables, as the data component runs it: the
// market table, the extended-data store and the data-centre and calculator registries are the
// process's own; the base quote data, advanced data and time services are the option stage's
// fakes, registered in a container for the test.
#pragma once

#include <string>
#include <utility>

#include "../options/OptionsStage.h"
#include "../support/ScratchRoot.h"
#include "centres/DataCenterRegistry.h"
#include "optionsvc/OptionsDataSvc.h"

namespace measurestest {

using namespace Veko;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

class ProcessStage {
public:
    ProcessStage() : m_scope(container.get())
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        registry->RegisterAPI(prices);
        registry->RegisterAPI(calendar);
    }
    ~ProcessStage()
    {
        service = Handle<OptionsDataSvc>();
        DataCenterRegistry::DestroyInstance();
        registry->UnregisterAPI(base);
        registry->UnregisterAPI(prices);
        registry->UnregisterAPI(calendar);
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
        MarketTable::Instance().ClearMarkets();
        ExtDataMgr::DestroyInstance();
    }
    ProcessStage(const ProcessStage&) = delete;
    ProcessStage& operator=(const ProcessStage&) = delete;

    void Market(int id, const std::wstring& code)
    {
        MarketRecord record;
        record.Base.MarketID = id;
        record.Base.Code = code;
        MarketTable::Instance().AddMarket(std::move(record));
    }
    void Group(int marketId, int groupId, int kind)
    {
        MarketGroup group;
        group.Flag = kind;
        MarketTable::Instance().FindMarket(marketId)->SetGroup(groupId, group);
    }
    STKPTR Item(int marketId, const std::wstring& code, int groupId, const std::wstring& name, int priceRate,
                const std::wstring& tradeCode = L"")
    {
        BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.BRCode = tradeCode;
        item.Name = name;
        item.GroupID = groupId;
        item.PriceRate = priceRate;
        item.Deci = 3;
        MarketRecord* market = MarketTable::Instance().FindMarket(marketId);
        const int serial = market->AddItem(item, DynItemData());
        return STKPTR(marketId, code, market->Base.Market, serial);
    }
    STKPTR Option(int marketId, const std::wstring& code, const std::wstring& name, const std::wstring& tradeCode,
                  const Json::Value& entry, int priceRate = 1000)
    {
        const STKPTR option = Item(marketId, code, 1, name, priceRate, tradeCode);
        DataKey key;
        key.Stock = option;
        key.DataType = L"OptionBaseData";
        ExtDataMgr::Instance().SetExtDataValue(key, entry);
        return option;
    }

    // Recreates the options centre through the service, which rebuilds it.
    void Rebuild() { service->RecreateDataCenter(DataCenterRegistry::OptionsType); }

    Handle<servicetest::TreeContainer> container { new servicetest::TreeContainer() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<optest::TableBaseQuote> base { new optest::TableBaseQuote(MarketTable::Instance()) };
    Handle<optest::PriceBoard> prices { new optest::PriceBoard() };
    Handle<optest::OptionCalendar> calendar { new optest::OptionCalendar() };
    Handle<OptionsDataSvc> service { new OptionsDataSvc() };

private:
    componenttest::ContainerGlobalScope m_scope;
};

// Fund options in Shanghai (market 1100 over the funds of 1000), index options of kinds 112 and
// 152 over an index, copper options over a futures contract, and a market whose only option
// group has kind 150.
class MeasuresTest : public ScratchRoot {
protected:
    void SetUp() override
    {
        ScratchRoot::SetUp();
        stage = std::make_unique<ProcessStage>();
        ProcessStage& s = *stage;
        s.Market(1000, L"SH");
        s.Group(1000, 1, 30);
        s.Group(1000, 2, 10);
        etf50 = s.Item(1000, L"510050", 1, L"50ETF", 1000);
        index300 = s.Item(1000, L"000300", 2, L"沪深300", 10);
        s.Market(2000, L"SHFE");
        s.Group(2000, 1, 100);
        copper = s.Item(2000, L"cu2405", 1, L"沪铜2405", 10);

        s.Market(1100, L"SHOP");
        s.Group(1100, 1, 111);
        s.Market(2010, L"SHFEOP");
        s.Group(2010, 1, 110);
        s.Market(2300, L"CFFEX");
        s.Group(2300, 1, 112);
        s.Market(2310, L"CFFEXB");
        s.Group(2310, 1, 150);

        call50 = s.Option(1100, L"10006001", L"50ETF购3月2500", L"510050C2403M02500", optest::Entry(L"510050.SH", 0, 2.5));
        put50 = s.Option(1100, L"10006002", L"50ETF沽3月2500", L"510050P2403M02500", optest::Entry(L"510050.SH", 1, 2.5));
        call50high = s.Option(1100, L"10006000", L"50ETF购3月3000", L"510050C2403M03000",
                              optest::Entry(L"510050.SH", 0, 3.0, 0));
        noSide = s.Option(1100, L"10006009", L"50ETF购3月2600", L"510050C2403M02600", optest::Entry(L"510050.SH", 2, 2.6));
        indexCall = s.Option(2300, L"IO2403-C-3800", L"沪深300购3月3800", L"", optest::Entry(L"000300.SH", 0, 3800), 10);
        copperCall = s.Option(2010, L"cu2405C70000", L"铜购70000", L"", optest::Entry(L"cu2405.SHFE", 0, 70000), 10);

        s.calendar->SetEstimatedExpiry(VirDate(2024, 3, 26));
        s.Rebuild();
    }
    void TearDown() override
    {
        stage.reset();
        ScratchRoot::TearDown();
    }

    Interface::OptionsDataSvcI& Service() { return *stage->service; }

    std::unique_ptr<ProcessStage> stage;
    STKPTR etf50, index300, copper;
    STKPTR call50, put50, call50high, noSide, indexCall, copperCall;
};

}  // namespace measurestest
