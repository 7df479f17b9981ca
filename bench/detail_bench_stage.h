// What the detail displays' benchmarks stand on: au2702, a futures contract of the SHFE market
// (UTC+8) at 450.00 (rate 100, two decimals), put straight into the market table of the
// process with its futures group (kind 100) and the market's time at the day's close; and a
// pinned theme of dark background and one installed font.
#pragma once

#include <cwchar>
#include <mutex>

#include "basequote/BaseQuoteDataSvc.h"
#include "shell/QuoteTheme.h"
#include "tables/MarketTable.h"

namespace benchstage {

// `lastAmount`: the position total before the day's first tick; `groupId`: the contract's group.
inline void AddAu2702(Veko::BaseQuote::BaseQuoteDataSvc& base, int marketId, double lastAmount = 0, int groupId = 0)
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
        item.GroupID = groupId;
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

inline void PinDetailTheme()
{
    zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
    theme.background = RGB(10, 10, 20);
    theme.text = RGB(220, 220, 220);
    theme.grid = RGB(60, 60, 60);
    theme.divider = RGB(60, 60, 60);
    theme.priceRise = RGB(255, 60, 60);
    theme.priceFall = RGB(60, 255, 60);
    theme.priceFlat = RGB(220, 220, 220);
    for (LOGFONTW* font : { &theme.commonFontDesc, &theme.numberFontDesc, &theme.headerFontDesc }) {
        *font = LOGFONTW {};
        font->lfHeight = -13;
        std::wcsncpy(font->lfFaceName, L"WenQuanYi Zen Hei", LF_FACESIZE - 1);
    }
}

}  // namespace benchstage
