// The item information panel as the trade list's parent: the series it asks for, the rows it
// makes of the series' running totals (all trades, or only big deals), their order, the list's
// hand-over, the price text and the big-deal standard.
#include <algorithm>
#include <cstdint>
#include <cwctype>

#include "charts/common/InstrumentTests.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "InfoPanelCommon.h"
#include "TradeRows.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/JsonGetters.h"

using Veko::Interface::BaseQuoteDataSvcI;

namespace {

// The smallest step above 1: a trade of exactly the standard times the unit is kept only when it
// is above it by more than rounding.
constexpr double ItemInfoTradeListEpsilon = 2.220446049250313e-16;
constexpr int ItemInfoTradeListUnitCategory = 9;

}  // namespace

int CItemInfoGraph::ClampBigDealStandard(long long standard)
{
    return static_cast<int>(std::clamp<long long>(standard, 0, MaxBigDealStandard));
}

int CItemInfoGraph::ParseBigDealStandard(const std::wstring& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
    long long value = 0;
    // Saturates long before it could overflow; the clamp then takes the limit.
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
        value = std::min<long long>(value * 10 + (text[at] - L'0'), 1'000'000'000'000LL);
    return ClampBigDealStandard(negative ? -value : value);
}

void CItemInfoGraph::LoadBigDealStandard()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const Json::Value section = JsonGetValue(options->GetOptions(), L"大单提取配置", Json::Value());
    const Json::Value stored = JsonGetValue(section, L"大单提取.标准", Json::Value());
    // Written unsigned: a value beyond the int range is still a number, and text is none.
    long long standard = 0;
    if (stored.isInt64()) standard = stored.asInt64();
    else if (stored.isUInt64()) standard = MaxBigDealStandard;
    bigDealStandard = ClampBigDealStandard(standard);
    bigDeal = bigDealStandard != 0;
}

void CItemInfoGraph::SetBigDealStandard(int standard)
{
    bigDealStandard = ClampBigDealStandard(standard);
    bigDeal = bigDealStandard != 0;
    // Rows that do not start at the day's first trade need the whole day to find its big deals.
    if (bigDealStandard != 0 && firstSerial > 0) RequestSeries(L"Tick");
    else ReloadList(0);
}

std::wstring CItemInfoGraph::ListDataType()
{
    if (bottomTab != L"笔" && bottomTab != L"委") return L"PartTick";
    return bigDealStandard != 0 ? L"Tick" : L"PartTick";
}

void CItemInfoGraph::RequestSeries(const std::wstring& dataType)
{
    if (!subscriber) return;
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = dataType;
    requestKind = dataType;
    contract = stock;
    infopanelcommon::RequestOnly(*subscriber, key);
    if (dataType == L"PriceVolumeDistribution") return;
    MeasureRows();
    if (listChild) listChild->SetVisible(true);
}

void CItemInfoGraph::ApplyListTheme()
{
    OnThemeChanged();
    ScrollList(0, true);
}

void CItemInfoGraph::ScrollList(int value, bool repaintNow)
{
    followValue = value;
    if (listChild) traderows::Scroll(*listChild, static_cast<int>(order.size()), newestFirst, value, repaintNow);
}

void CItemInfoGraph::OnListScrolled(int position) { OnListNavigate(position); }

void CItemInfoGraph::MeasureRows()
{
    bigDeal = bigDealStandard != 0;
    LayoutColumns();
}

void CItemInfoGraph::LayoutListColumns() { LayoutColumns(); }

void CItemInfoGraph::OnEnterSelection(const std::wstring& kind) { RequestSeries(kind); }

void CItemInfoGraph::OnColumnsLaidOut(int) {}

void CItemInfoGraph::SortRows()
{
    traderows::Sort(order, newestFirst);
    if (listChild) listChild->m_rowCount = static_cast<int>(order.size());
}

void CItemInfoGraph::ReloadList(int)
{
    const bool coalescing = DataQueueControl() && subscriber;
    if (coalescing) {
        subscriber->SetBusy(IISeriesDataKind, true);
        seriesSnapshot = subscriber->GetPending(IISeriesDataKind);
    }
    // The rows are refilled in place: the vectors keep their storage from reload to reload.
    bool read = false;
    contract = stock;
    if (const auto quotes = Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
        const auto record = quotes->GetItemData(stock);
        if (record) volumeUnit = record->VolShowUnit > 0 ? record->VolShowUnit : 1;
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = requestKind;
        std::int32_t count = 0;
        quotes->GetSeriesData(key, nullptr, 0, &count);
        ++seriesReads;
        if (count >= 1) {
            read = true;
            if (bigDealStandard != 0 && record) {
                // Taken as the unsigned product of the two, in 64 bits so that large units
                // cannot wrap it.
                const std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(record->VolShowUnit)) *
                                              static_cast<std::uint64_t>(bigDealStandard);
                m_threshold = static_cast<double>(product) + ItemInfoTradeListEpsilon;
                ReadFilteredRows(*quotes, key, count);
            } else {
                ReadAllRows(*quotes, key, count);
            }
        }
    }
    if (!read) {
        ticks.clear();
        order.clear();
    }
    // Both reads fill the order as shown.
    if (listChild) listChild->m_rowCount = static_cast<int>(order.size());
    HandOverRows();
    if (!coalescing) return;
    if (subscriber->GetPending(IISeriesDataKind) > seriesSnapshot) seriesTicks = 0;
    else subscriber->SetBusy(IISeriesDataKind, false);
}

void CItemInfoGraph::ReadFilteredRows(BaseQuoteDataSvcI& quotes, const Veko::DataKey& key, int count)
{
    order.clear();
    const int n = traderows::Read(quotes, key, count, ticks, m_seriesBuffer);
    if (n < 1) return;
    firstSerial = ticks.front().Serial;
    // One pass over the day's records, kept in place: each record's difference from its
    // predecessor's running totals is taken as it is filtered, and a kept one moves down to the
    // next free row, never past one still to be read.
    double volume = ticks.front().Volume;
    double amount = ticks.front().Amount;
    std::int32_t serial = ticks.front().Serial;
    std::size_t kept = 0;
    // Without its predecessor the first record's difference is the whole day before it.
    if (firstSerial == 0 && ticks.front().Volume >= m_threshold) {
        traderows::SubtractPreOpenInterest(quotes, stock, ticks.front());
        kept = 1;
    }
    for (int i = 1; i < n; ++i) {
        Veko::TickRecord& record = ticks[static_cast<std::size_t>(i)];
        const double tradeVolume = record.Volume - volume;
        const double tradeAmount = record.Amount - amount;
        // The difference across a gap spans more than one trade.
        const bool follows = record.Serial - 1 == serial;
        volume = record.Volume;
        amount = record.Amount;
        serial = record.Serial;
        if (!follows || !(tradeVolume >= m_threshold)) continue;
        Veko::TickRecord& row = ticks[kept];
        if (&row != &record) row = record;
        row.Volume = tradeVolume;
        row.Amount = tradeAmount;
        ++kept;
    }
    ticks.resize(kept);
    traderows::FillShownOrder(order, kept, newestFirst);
    if (listChild && static_cast<int>(ticks.size()) < listChild->GetVisibleRows() && firstSerial > 0) RequestMore();
}

void CItemInfoGraph::ReadAllRows(BaseQuoteDataSvcI& quotes, const Veko::DataKey& key, int count)
{
    const int n = traderows::Read(quotes, key, count, ticks, m_seriesBuffer);
    // Filled in the order shown, so that the reload has nothing to sort.
    traderows::FillShownOrder(order, static_cast<std::size_t>(std::max(n, 0)), newestFirst);
    if (n < 1) return;
    firstSerial = ticks.front().Serial;
    traderows::Difference(ticks);
    traderows::SubtractPreOpenInterest(quotes, stock, ticks.front());
}

void CItemInfoGraph::HandOverRows()
{
    if (!listChild) return;
    traderows::HandOver(*listChild, static_cast<int>(ticks.size()), rowHeight);
    ScrollList(followValue, true);
}

void CItemInfoGraph::FormatPrice(int price, std::wstring& out)
{
    // A record without a price rate has no prices to show, and nothing to divide by.
    if (price == 0 || item.PriceRate <= 0) {
        out = L"---";
        return;
    }
    double value = ValidValueOf(price);
    if (category == ItemInfoTradeListUnitCategory) value *= priceFactor;
    out = platform::FormatW(priceFormat.c_str(), value / item.PriceRate);
}

std::wstring CItemInfoGraph::FormatPrice(int price)
{
    std::wstring text;
    FormatPrice(price, text);
    return text;
}
