// The real quote data of the process for ZRFunc's tests: the base quote data service
// registered with the stage's registry, over the process's market table with fixture
// instruments and the process's user market tree loaded from a fixture file. Every store it
// fills is emptied afterwards.
#pragma once

#include <mutex>
#include <string>

#include "ShellStage.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "blocks/UserMarketMgr.h"
#include "platform/codec.h"
#include "tables/MarketTable.h"

namespace zrfunctest {

class QuoteDataStage {
public:
    explicit QuoteDataStage(frametest::ShellStage& stage) : m_stage(stage)
    {
        Veko::CUserMarketMgr::Instance().Clear();
        m_stage.registry->RegisterAPI(service);
    }
    ~QuoteDataStage()
    {
        m_stage.registry->UnregisterAPI(service);
        Veko::CUserMarketMgr::Instance().Clear();
        Veko::BlockMgr::DestroyInstance();
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().ClearMarkets();
    }

    void AddMarket(int marketId, const std::wstring& name)
    {
        Veko::MarketRecord record;
        record.Base.MarketID = marketId;
        record.Base.Name = name;
        record.Base.Code = name;
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().AddMarket(std::move(record));
    }
    void AddInstrument(int marketId, const std::wstring& code, const Veko::DynItemData& quote)
    {
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().FindMarket(marketId)->AddItem(item, quote);
    }
    void AddItem(const Veko::BaseItemData& item, const Veko::DynItemData& quote)
    {
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().FindMarket(item.MarketID)->AddItem(item, quote);
    }
    // `nodes` as the <Nodes> of the user market file, built into the process's blocks.
    bool LoadUserMarket(const frametest::ScratchFolder& folder, const std::wstring& nodes)
    {
        folder.Write("UserMarket.xml",
                     platform::WideToUtf8(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><FileInfo><MenuName>m</MenuName>"
                                          L"<Name>n</Name><Code>c</Code></FileInfo><Nodes>" +
                                          nodes + L"</Nodes></Root>"));
        if (!Veko::CUserMarketMgr::Instance().Load((folder.Path() / "UserMarket.xml").wstring())) return false;
        Veko::CUserMarketMgr::Instance().BuildAll();
        return true;
    }

    frametest::Handle<Veko::BaseQuote::BaseQuoteDataSvc> service { new Veko::BaseQuote::BaseQuoteDataSvc };

private:
    frametest::ShellStage& m_stage;
};

}  // namespace zrfunctest
