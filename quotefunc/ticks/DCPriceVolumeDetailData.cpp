// The price-volume distribution's data side: the levels of the "PriceVolumeDistribution"
// series and the nature statistics of the day's cached ticks.
#include <algorithm>
#include <cmath>

#include "controls/CustomGrid.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/JsonConvert.h"
#include "ticks/DCPriceVolumeDetail.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// The names stay specific to this file: the library compiles in batches.
// Below this many ticks a day is computed from whatever part of it is cached.
constexpr std::int32_t PriceVolumeWholeDayTicks = 2000;

// A volume as the whole lots it stands for; what is not a number counts as none.
double PriceVolumeLots(double volume)
{
    if (!std::isfinite(volume)) return 0;
    return std::trunc(volume);
}

std::int32_t PriceVolumeHistoryCount(const std::wstring& info)
{
    const Json::Value parsed = info.empty() ? Json::Value() : ParseJsonText(info);
    if (!parsed.isObject()) return 0;
    const Json::Value count = parsed.get(L"HisTickCount", Json::Value());
    return count.isInt() ? count.asInt() : 0;
}

}  // namespace

void CDCPriceVolumeDetail::ClearDistribution()
{
    shownLevels = 0;
    maxLevelVolume = 0;
    maxLevelPrice = 0;
    totalUp = 0;
    totalDown = 0;
    levels.clear();
    levelPrices.clear();
    if (mainGrid && mainGrid->GetSafeHwnd()) mainGrid->SetBeginRow(1);
}

void CDCPriceVolumeDetail::LoadDistribution()
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || !itemData) return;
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(itemData->MarketID, itemData->VKCode);
    key.DataType = L"PriceVolumeDistribution";
    std::int32_t wanted = 0;
    quotes->GetSeriesData(key, nullptr, 0, &wanted);
    if (wanted <= 0) return;
    loaded.resize(static_cast<std::size_t>(wanted));
    std::int32_t read = 0;
    quotes->GetSeriesData(key, loaded.data(), wanted * static_cast<std::int32_t>(Veko::PVEntry::Size), &read);
    // A series that shrank meanwhile gives only what was copied.
    const int count = std::clamp<std::int32_t>(read, 0, wanted);
    double up = 0;
    double down = 0;
    bool added = false;
    for (int i = 0; i < count; ++i) {
        const Veko::PVEntry& record = loaded[static_cast<std::size_t>(i)];
        const auto [level, created] = levels.try_emplace(record.Price, record);
        added = added || created;
        const double buy = PriceVolumeLots(record.BuyVolume);
        const double sell = PriceVolumeLots(record.SellVolume);
        up += buy;
        down += sell;
        const double both = PriceVolumeLots(record.BuyVolume + record.SellVolume);
        if (both > maxLevelVolume) {
            maxLevelVolume = both;
            maxLevelPrice = record.Price;
        }
        level->second = record;
    }
    totalUp = up;
    totalDown = down;
    if (!added) return;
    levelPrices.clear();
    levelPrices.reserve(levels.size());
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) levelPrices.push_back(it->first);
}

void CDCPriceVolumeDetail::ComputeNatureStats()
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto time = GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!quotes || !time || !quotes->GetMarketData(stock.MarketID)) return;
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"Tick";
    const std::int32_t history = PriceVolumeHistoryCount(quotes->GetSeriesInfo(key));
    std::int32_t cached = 0;
    quotes->GetCachedSeriesData(key, nullptr, 0, &cached);
    if (cached <= 0 || (history >= PriceVolumeWholeDayTicks && cached < history)) return;
    cachedTicks.resize(static_cast<std::size_t>(cached));
    std::int32_t read = 0;
    quotes->GetCachedSeriesData(key, cachedTicks.data(), static_cast<std::uint32_t>(cached) * Veko::TickRecord::Size,
                                &read);
    const int n = std::clamp<std::int32_t>(read, 0, cached);
    Veko::DynItemData quote;
    quotes->CopyQuote(stock, &quote, sizeof(quote));
    const bool futuresLike = IsFuturesLikeKind(GetGroupKind(0));
    const TradeNatureStats& stats = natureCounter.Count(cachedTicks.data(), n, quote.LastAmount, futuresLike);
    std::fill(std::begin(natureCounts), std::end(natureCounts), 0);
    std::fill(std::begin(natureShares), std::end(natureShares), 0.0f);
    if (!futuresLike || stats.total <= 0) return;
    const double total = static_cast<double>(stats.total);
    for (int i = 0; i < NatureCount; ++i) {
        natureCounts[i] = stats.counts[i];
        natureShares[i] = static_cast<float>(stats.counts[i] / total * 100);
    }
    for (int i = 0; i < NaturePartCount; ++i)
        natureShares[NatureCount + i] = static_cast<float>(stats.parts[i] / total * 100);
}

void CDCPriceVolumeDetail::Reload()
{
    // A notice that comes while a rebuild runs is covered by it.
    if (busy) return;
    busy = true;
    ++rebuilds;
    LoadDistribution();
    ComputeNatureStats();
    UpdateGridRows();
    busy = false;
}

void CDCPriceVolumeDetail::DropSeriesCache()
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"PriceVolumeDistribution";
    quotes->DropSeries(key);
}

}  // namespace zrfunc
