#include "rankings/RankingValues.h"

#include <array>
#include <cmath>
#include <cwctype>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/QuoteExtBlock.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

constexpr std::array<const wchar_t*, 12> RankingCategoryNames { L"涨幅",     L"跌幅",   L"快速涨幅", L"快速跌幅",
                                                                 L"今日增仓比", L"今日减仓比", L"活跃度",   L"量比",
                                                                 L"成交金额", L"委比增", L"委比减",   L"振幅" };

// A five-day average volume at or below this counts as none.
constexpr double SmallestAverageVolume = 0.1;

double Finite(double value)
{
    return std::isfinite(value) ? value : NoRankingValue;
}

// The kind-2 record of the entry; false when the service holds none.
bool ReadExtBlock(Interface::BaseQuoteDataSvcI& quotes, const HotRankEntry& entry, Veko::QuoteExtBlock& ext)
{
    return quotes.CopyItemDataByKind(2, entry.Stock, &ext, sizeof(ext)) > 0;
}

std::int32_t ReferencePrice(const RankingServices& services, const HotRankEntry& entry)
{
    return services.advance->PickValidValue(services.advance->GetRefPriceInt(entry.Stock), 0);
}

double VolumeRatio(const RankingServices& services, const HotRankEntry& entry)
{
    if (!services.time || !services.quotes) return NoRankingValue;
    Interface::TimeServiceI& time = *services.time;
    const std::int32_t total = time.GetTradingMinutes(entry.Stock);
    const Veko::Utility::VirDate now = time.GetMarketTime(entry.Stock)
                                           .ToTradingDayTime(time.GetFridayExtension(entry.Stock),
                                                             time.CrossesMidnight(entry.Stock),
                                                             time.GetMarketEndMinutes(entry.Stock));
    std::int32_t elapsed = time.IsBeforeOpen(entry.Stock, now) ? 0 : time.GetMinuteIndex(now, entry.Stock) + 1;
    if (elapsed > total) elapsed = total;
    Veko::QuoteExtBlock ext;
    if (!ReadExtBlock(*services.quotes, entry, ext)) return NoRankingValue;
    if (!(std::fabs(ext.Avg5Volume) > SmallestAverageVolume) || elapsed <= 0) return 1.0;
    return Finite(total * entry.Quote.Volume / elapsed / ext.Avg5Volume);
}

double OrderImbalance(const HotRankEntry& entry)
{
    double bid = 0;
    double ask = 0;
    for (int level = 0; level < 5; ++level) {
        bid += entry.Quote.Levels[level].BidVolume;
        ask += entry.Quote.Levels[level].AskVolume;
    }
    if (!(bid + ask > 0)) return NoRankingValue;
    return Finite((bid - ask) * 100 / (bid + ask));
}

double Amplitude(const RankingServices& services, const HotRankEntry& entry)
{
    const std::int32_t reference = ReferencePrice(services, entry);
    const std::int32_t high = services.advance->PickValidValue(entry.Quote.High, 0);
    const std::int32_t low = services.advance->PickValidValue(entry.Quote.Low, 0);
    if (high == 0 || low == 0 || reference == 0) return NoRankingValue;
    return (static_cast<double>(high) - low) * 100 / reference;
}

}  // namespace

int RankingCategoryFromName(const std::wstring& name)
{
    for (std::size_t i = 0; i < RankingCategoryNames.size(); ++i)
        if (name == RankingCategoryNames[i]) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<std::wstring> RankingFieldsOfKind(int kind)
{
    std::vector<const wchar_t*> names;
    switch (kind) {
    case 1:
    case 2: names = { L"Open", L"Now", L"LastClose", L"LastClear" }; break;
    case 3:
    case 4: names = { L"5MinUp" }; break;
    case 5:
    case 6: names = { L"LastAmount", L"Amount" }; break;
    case 7: names = { L"Liquidity" }; break;
    case 8: names = { L"Amount", L"UpdateTime", L"Avg5Volume" }; break;
    case 9: names = { L"Turnover" }; break;
    case 10:
    case 11: names = { L"BidVolume", L"AskVolume" }; break;
    case 12: names = { L"High", L"Low" }; break;
    case 13:
        names = { L"Now",    L"LastClose",  L"LastClear",  L"5MinUp",     L"LastAmount", L"Amount",
                  L"Liquidity", L"Amount", L"UpdateDate", L"UpdateTime", L"Avg5Volume", L"Turnover" };
        break;
    case 14:
        names = { L"Now",        L"LastClose",  L"LastClear", L"5MinUp",    L"Amount", L"UpdateDate", L"UpdateTime",
                  L"Avg5Volume", L"Turnover",   L"BidVolume", L"AskVolume", L"High",   L"Low" };
        break;
    default: break;
    }
    std::vector<std::wstring> fields;
    for (const wchar_t* name : names) fields.push_back(std::wstring(L"Field.BaseQuote.") + name);
    return fields;
}

RankingServices RankingServices::Current()
{
    return { GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(),
             GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">(),
             GetNamedService<Interface::TimeServiceI, L"TimeSvc">() };
}

double RankingValue(const HotRankEntry& entry, int category, int& decimals)
{
    return RankingValue(RankingServices::Current(), entry, category, decimals);
}

double RankingValue(const RankingServices& services, const HotRankEntry& entry, int category, int& decimals)
{
    const Veko::DynItemData& quote = entry.Quote;
    switch (category) {
    case 1:
    case 2: {
        const Veko::BaseItemData item = entry.Item ? *entry.Item : Veko::BaseItemData();
        return Finite(services.advance->CalcPriceChangePercent(entry.Stock, item, PriceChangeMode));
    }
    case 3:
    case 4: {
        decimals = 2;
        Veko::QuoteExtBlock ext;
        return ReadExtBlock(*services.quotes, entry, ext) ? static_cast<double>(ext.FiveMinUp) : 0.0;
    }
    case 5:
    case 6:
        decimals = 3;
        return quote.LastAmount > 0 ? Finite(quote.Amount / quote.LastAmount) : NoRankingValue;
    case 7: decimals = 2; return Finite(quote.Liquidity);
    case 8: decimals = 3; return VolumeRatio(services, entry);
    case 9: decimals = 2; return quote.Now != 0 ? Finite(quote.Turnover) : NoRankingValue;
    case 10:
    case 11: decimals = 3; return OrderImbalance(entry);
    case 12: decimals = 2; return Amplitude(services, entry);
    default: return NoRankingValue;
    }
}

std::int32_t EntryMarketState(const HotRankEntry& entry)
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return -1;
    const auto market = quotes->GetMarketData(entry.Stock.MarketID);
    return market ? market->Status : -1;
}

std::int32_t RankingReferencePrice(const HotRankEntry& entry)
{
    return ReferencePrice(RankingServices::Current(), entry);
}

std::wstring VarietyPrefix(const std::wstring& text)
{
    for (std::size_t i = 1; i < text.size(); ++i)
        if (std::iswdigit(static_cast<wint_t>(text[i]))) return text.substr(0, i);
    return {};
}

}  // namespace zrfunc
