// A stage for the bonds data centre and the bond calculator: the advanced-data stage's tables,
// blocks and container, a base quote data service that also lists markets, answers extended
// data and hands out blocks, the advanced data service, the options data service, and a time
// service with the 365-day day count and last trading dates the test sets.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../../quotecom/tests/support/service_stage.h"
#include "../advance/AdvanceFixture.h"
#include "bonds/BondsCalculator.h"
#include "bonds/BondsDataCenter.h"
#include "centres/DataCenterRegistry.h"
#include "optionsvc/OptionsDataSvc.h"
#include "quotetables/ItemOps.h"

namespace bondstest {

using namespace Veko;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

class BondsBaseData : public advtest::TableBaseData {
public:
    BondsBaseData(MarketTable& table, BlockMgr& blocks) : TableBaseData(table), m_items(table), m_blocks(blocks) {}

    // Extended data by instrument and data type.
    std::map<std::pair<STKPTR, std::wstring>, Json::Value> extData;
    // The block store refuses every block.
    bool refuseBlocks { false };

    std::shared_ptr<StockList> GetMarketStocks(std::int32_t marketId) override
    {
        return m_items.GetMarketStocks(marketId);
    }
    Json::Value GetExtData(const DataKey& key, bool) override
    {
        const auto found = extData.find({ key.Stock, key.DataType });
        return found == extData.end() ? Json::Value() : found->second;
    }
    BlockHandle FindBlock(std::wstring blockId) override
    {
        return refuseBlocks ? BlockHandle() : m_blocks.FindBlock(blockId);
    }
    BlockHandle GetOrCreateBlock(std::wstring blockId) override
    {
        return refuseBlocks ? BlockHandle() : m_blocks.GetOrCreateBlock(blockId);
    }

private:
    Veko::QuoteTables::ItemOps m_items;
    BlockMgr& m_blocks;
};

// Days on 365-day years with a 28-day February; 0 when `from` is not before `to`, -1 for a month
// or day out of range.
inline std::int32_t CalendarDays(std::int32_t from, std::int32_t to)
{
    static const int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const auto dayNumber = [&](std::int32_t date) -> long {
        const int month = date % 10000 / 100;
        int day = date % 100;
        if (month < 1 || month > 12 || day < 1 || day > (month == 2 ? 29 : lengths[month - 1])) return -1;
        if (month == 2 && day == 29) day = 28;
        long days = 365L * (date / 10000) + day;
        for (int m = 1; m < month; ++m) days += lengths[m - 1];
        return days;
    };
    const long a = dayNumber(from);
    const long b = dayNumber(to);
    if (a < 0 || b < 0) return -1;
    return b > a ? static_cast<std::int32_t>(b - a) : 0;
}

class BondTimeService : public quotetest::RecordingTimeService {
public:
    // Last trading dates by contract code; others get the zero date.
    std::map<std::wstring, VirDate> lastTradingDates;

    std::int32_t DaysBetween(std::int32_t from, std::int32_t to) override { return CalendarDays(from, to); }
    VirDate GetLastTradingDate(const STKPTR& stock, bool) override
    {
        const auto found = lastTradingDates.find(stock.VKCode);
        return found == lastTradingDates.end() ? VirDate() : found->second;
    }
};

class BondsStage : public advtest::AdvanceStage {
public:
    explicit BondsStage(bool running = false) : AdvanceStage(running)
    {
        registry->RegisterAPI(bondsBase);
        registry->RegisterAPI(time);
        registry->RegisterAPI(advance);
        registry->RegisterAPI(options);
    }
    ~BondsStage()
    {
        registry->UnregisterAPI(time);
        registry->UnregisterAPI(advance);
        registry->UnregisterAPI(options);
        DataCenterRegistry::DestroyInstance();
    }

    void DropTime() { registry->UnregisterAPI(time); }
    void DropOptions() { registry->UnregisterAPI(options); }

    // The market with one group of the kind, id 1.
    void BondMarket(int marketId, int kind)
    {
        if (!table.FindMarket(marketId)) Market(marketId);
        Group(marketId, kind, kind);
    }
    // An instrument in group `kind` of its market.
    STKPTR Stock(int marketId, const std::wstring& code, int kind, int priceRate = 1000, const std::wstring& brCode = L"")
    {
        BondMarket(marketId, kind);
        return Item(marketId, code, kind, priceRate, brCode.empty() ? code : brCode);
    }
    void SetExt(const STKPTR& stock, const std::wstring& type, const Json::Value& value)
    {
        bondsBase->extData[{ stock, type }] = value;
    }
    void SetFuturesMarkets(const Json::Value& list)
    {
        container->SetJPathValue(BondsDataCenter::FuturesMarketsAddress, list);
    }

    Handle<BondsBaseData> bondsBase { new BondsBaseData(table, blocks) };
    Handle<BondTimeService> time { new BondTimeService };
    Handle<AdvanceDataSvc> advance { MakeService() };
    Handle<OptionsDataSvc> options { new OptionsDataSvc };
};

inline Json::Value Object(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value value(Json::objectValue);
    for (const auto& [name, member] : members) value[name] = member;
    return value;
}

inline SYSTEMTIME SystemTime(int year, int month, int day)
{
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

}  // namespace bondstest
