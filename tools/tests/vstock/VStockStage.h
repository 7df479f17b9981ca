// The spread code's stage: the tools stage with the real base quote data service over the
// process's market table (emptied afterwards), and message boxes that end at once with their default answer, recorded as "caption:text".
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "ToolsStage.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "component/RecordingVStockMgr.h"
#include "platform/windlg.h"
#include "tables/MarketTable.h"

namespace vstocktest {

using Veko::Utility::Handle;

class VStockStage : public toolstest::ToolsStage {
protected:
    VStockStage()
    {
        platform::headless::SetUnattended(true);
        platform::ClearDialogAnswers();
        registry->CountingAPIMgr::RegisterAPI(quotes);
    }
    ~VStockStage() override
    {
        platform::headless::SetUnattended(false);
        platform::ClearDialogAnswers();
        registry->CountingAPIMgr::UnregisterAPI(quotes);
        Veko::BlockMgr::DestroyInstance();
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().ClearMarkets();
    }

    void AddMarket(int id, const std::wstring& name, int start = 900, int end = 1500)
    {
        quotes->AddMarket(id);
        Veko::BaseMarketData market;
        market.MarketID = id;
        market.Name = name;
        market.Code = name;
        market.TimeZone = 8;
        market.StartTime = start;
        market.EndTime = end;
        quotes->SetMarketData(market);
    }
    void AddGroup(int market, int group, std::vector<std::int32_t> begins, std::vector<std::int32_t> ends)
    {
        Veko::MarketGroup record;
        record.TradeBegins = std::move(begins);
        record.TradeEnds = std::move(ends);
        quotes->AssignGroup(market, group, record);
    }
    // An item whose quote code and trade code are `code`.
    void AddItem(int market, const std::wstring& code, const std::wstring& name, int group = 1, int rate = 1, int deci = 0)
    {
        Veko::BaseItemData item;
        item.MarketID = market;
        item.VKCode = code;
        item.BRCode = code;
        item.Name = name;
        item.GroupID = group;
        item.PriceRate = rate;
        item.Deci = deci;
        quotes->AddItem(item);
    }
    // The boxes shown since the last look.
    static std::vector<std::wstring> Boxes()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.caption + L":" + box.text);
        platform::ClearDialogAnswers();
        return texts;
    }

    Handle<Veko::BaseQuote::BaseQuoteDataSvc> quotes { new Veko::BaseQuote::BaseQuoteDataSvc };
};

}  // namespace vstocktest
