// What the agents read from outside: the stock's quote block and market clock (base quote data
// service), requests (quote subscription service), the history-data cache and the log. One
// process-wide instance; tests put a scripted one in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/VirDate.h"
#include "sdk/util/ItemData.h"

namespace Veko {

inline constexpr std::size_t QuoteBlockSize = 960;
static_assert(sizeof(DynItemData) == QuoteBlockSize);

class AgentEnv {
public:
    virtual ~AgentEnv() = default;

    // False without the service or when fewer than 960 bytes came back.
    virtual bool CopyQuote(const STKPTR& stock, DynItemData& out) = 0;
    // The market record's current date-time; false without a market record.
    virtual bool MarketDateTime(std::int32_t marketId, Utility::VirDate& out) = 0;
    // Nothing without the quote subscription service.
    virtual void RequestData(const DataKey& key, const Json::Value& options) = 0;
    virtual std::vector<std::uint8_t> GetSeries(const DataKey& key) = 0;
    virtual Json::Value GetSeriesInfo(const DataKey& key) = 0;
    // Logger 15 with an empty sub-text; nothing without the Log service.
    virtual void Log(const std::wstring& module, const std::wstring& text) = 0;
    // The time service's session test at the market's current time; true without the Log or
    // time service, so that nothing is logged.
    virtual bool QuietLog(const STKPTR& stock) = 0;
    // Midnight crossing, Friday extension and switch minutes; false without the time service.
    virtual bool TradingClock(const STKPTR& stock, bool& crossesMidnight, int& fridayExtension,
                              int& switchMinutes) = 0;

    // For the trend agent. Each answers false (or 0) without its service or record.
    virtual bool MarketStatus(std::int32_t marketId, int& status) = 0;
    virtual bool MarketTime(const STKPTR& stock, Utility::VirDate& out) = 0;
    virtual int TradingMinutes(const STKPTR& stock) = 0;
    virtual bool IsBeforeOpen(const STKPTR& stock, const Utility::VirDate& tradingTime) = 0;
    // -1 for an unknown stock.
    virtual int ElapsedMinutes(const STKPTR& stock, const Utility::VirDate& tradingTime) = 0;
    virtual Utility::VirDate MinuteTime(const STKPTR& stock, int minuteIndex) = 0;
    // PriceRate and ContractMultiple default to 1; the group flag to 0.
    virtual void ItemInfo(const STKPTR& stock, int& priceRate, double& contractMultiple, int& groupFlag) = 0;
    virtual bool IsLeadingIndex(const STKPTR& stock) = 0;
    virtual bool IsSettlementPriced(const STKPTR& stock) = 0;
    virtual int RefPriceInt(const STKPTR& stock) = 0;
    // The day's trend history from the session of the stock's market, null options.
    virtual void RequestHistory(const DataKey& key) = 0;
    // Begin and end minutes of the stock's group sessions; false without the service or item.
    virtual bool GroupSessions(const STKPTR& stock, std::vector<std::int32_t>& begins,
                               std::vector<std::int32_t>& ends) = 0;

    static AgentEnv& Current();
    // Null restores the services' own.
    static void Set(AgentEnv* env);

    // For the K-line agent. The defaults answer as if the service or record were missing.
    enum class Service { BaseQuoteData, Time, Log, QuoteSubscribe };
    virtual bool HasService(Service) { return false; }
    // The market record's trade date-time; false without a market record.
    virtual bool TradeDateTime(std::int32_t, Utility::VirDate&) { return false; }
    // False without the time service.
    virtual bool IsWorkday(const STKPTR&, const Utility::VirDate&, bool&) { return false; }
    // The record count of a series as the base quote data service reads it; -1 without it.
    virtual int SeriesCount(const DataKey&) { return -1; }
};

}  // namespace Veko
