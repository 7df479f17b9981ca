// au2702 as the quote benchmarks show it: a futures contract of the SHFE market (UTC+8) at
// 450.00 (rate 100, two decimals), put straight into the market table of the process, with its
// futures group (kind 100) and the market's time at the day's close.
#pragma once

#include <mutex>

#include "basequote/BaseQuoteDataSvc.h"
#include "tables/MarketTable.h"

namespace benchstage {

// `lastAmount`: the position total before the day's first tick.
inline void AddAu2702(Veko::BaseQuote::BaseQuoteDataSvc& base, int marketId, double lastAmount = 0)
{
    {
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketRecord market;
        market.Base.MarketID = marketId;
        market.Base.Code = L"SHFE";
        market.Base.TimeZone = 8;
        Veko::MarketTable::Instance().AddMarket(std::move(market));
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = L"au2702";
        item.BRCode = L"au2702";
        item.Name = L"黄金2702";
        item.PriceRate = 100;
        item.Deci = 2;
        item.VolShowUnit = 1;
        item.GroupID = 0;
        Veko::DynItemData quote;
        quote.LastClear = 45000;
        quote.Now = 45000;
        quote.LastAmount = lastAmount;
        Veko::MarketTable::Instance().FindMarket(marketId)->AddItem(item, quote);
    }
    Veko::MarketGroup futures;
    futures.Flag = 100;
    base.SetGroup(marketId, 0, futures);
    base.SetMarketTime(marketId, Veko::Utility::VirDate(2026, 12, 17, 15, 0, 0));
}

}  // namespace benchstage
