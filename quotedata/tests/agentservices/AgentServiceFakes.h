// Scripted fakes of the services the data agents look up: the base quote data service with
// its markets, items, groups, quote blocks and market sessions, the advanced data service, the
// quote subscription service and the time service, on the idle services of the quote
// transport tests. Every operation the agents do not use answers a default.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../../../quotecom/tests/support/subscribe_service.h"
#include "../series/FakeTimeService.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/SessionI.h"

namespace agentservicetest {

using namespace Veko;
using namespace Veko::Interface;

// Answers each lookup from public maps that a test fills directly. Something not in the maps gives
// a null pointer, a default value or 0, so a test scripts a missing market, item or quote by
// leaving it out. The maps have no lock, so they must not be changed while another thread is
// asking.
class FakeBaseQuoteData : public quotetest::NullBaseQuoteDataSvc {
public:
    std::map<std::int32_t, BaseMarketData> markets;
    std::map<std::wstring, BaseItemData> items;  // by code
    std::map<std::pair<std::int32_t, std::int32_t>, MarketGroup> groups;
    std::map<std::wstring, DynItemData> quotes;  // by code
    std::map<std::int32_t, SessionHandle> sessions;
    std::vector<std::wstring> leadingIndexes;
    std::map<DataKey, std::int32_t> seriesCounts;
    // What CopyQuote reports as copied; a short block when below 960.
    std::int32_t copiedBytes { static_cast<std::int32_t>(sizeof(DynItemData)) };

    // Each call makes a new copy. A caller that changes it does not touch the map, and a later
    // change to the map does not reach a copy already handed out.
    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        const auto found = markets.find(marketId);
        return found == markets.end() ? nullptr : std::make_shared<BaseMarketData>(found->second);
    }
    // Returned by value, so there is no null for an unknown group: it looks the same as a stored
    // group with default fields.
    MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        const auto found = groups.find({ marketId, groupId });
        return found == groups.end() ? MarketGroup() : found->second;
    }
    // Looks at the code alone and ignores the rest of the key, so stocks of two markets with the
    // same code share one item. The quotes and leading indexes below are matched the same way.
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key) override
    {
        const auto found = items.find(key.VKCode);
        return found == items.end() ? nullptr : std::make_shared<BaseItemData>(found->second);
    }
    bool IsLeadingIndexStock(const STKPTR& key) override
    {
        for (const std::wstring& code : leadingIndexes) {
            if (code == key.VKCode) return true;
        }
        return false;
    }
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override
    {
        const auto found = quotes.find(key.VKCode);
        // A missing quote and a buffer smaller than the whole block both give 0 and leave the
        // buffer untouched.
        if (found == quotes.end() || len < sizeof(DynItemData)) return 0;
        std::memcpy(dst, &found->second, sizeof(DynItemData));
        // The whole block has been copied even when the scripted number is smaller, so a test of a
        // short block checks that the caller goes by the returned length and not by the bytes it
        // finds.
        return copiedBytes;
    }
    // Only the count, as asked without a buffer.
    std::int32_t GetSeriesData(const DataKey& key, void*, std::int32_t, std::int32_t* count) override
    {
        const auto found = seriesCounts.find(key);
        // Tolerates a null count. An unknown series gives a count of 0, and the return value is 0
        // either way, so the answer lies in the count alone.
        if (count) *count = found == seriesCounts.end() ? 0 : found->second;
        return 0;
    }
    // An empty handle stands for a market without a session; a test puts a RecordingSession in the
    // map to see the history requests.
    SessionHandle GetMarketAttachment(std::int32_t marketId) override
    {
        const auto found = sessions.find(marketId);
        return found == sessions.end() ? SessionHandle() : found->second;
    }
};

// Only the settlement question and the reference price are scripted, both by stock code; the other
// operations give fixed defaults.
class FakeAdvanceData : public Veko::Kernel::ServiceInterface, public AdvanceDataSvcI {
public:
    FakeAdvanceData() : ServiceInterface(L"Veko.Platform.Service.AdvanceDataSvc", 1) {}

    std::vector<std::wstring> settlementPriced;
    std::map<std::wstring, std::int32_t> refPrices;

    bool IsSettlementPriced(const STKPTR& stock) override
    {
        for (const std::wstring& code : settlementPriced) {
            if (code == stock.VKCode) return true;
        }
        return false;
    }
    std::int32_t GetRefPriceInt(const STKPTR& stock) override
    {
        const auto found = refPrices.find(stock.VKCode);
        // A stock without an entry has price 0, the same answer as an entry that holds 0.
        return found == refPrices.end() ? 0 : found->second;
    }

    // Here and below, the empty braces give false, 0 or an empty value according to the return
    // type. Output arguments are not written, so the caller's double keeps what it held before the
    // call.
    bool GetPreClosePrice(const STKPTR&, double&) override { return {}; }
    std::int32_t GetLastPriceInt(const STKPTR&) override { return {}; }
    double GetLastPrice(const STKPTR&) override { return {}; }
    double PickValidPrice(std::int32_t, const STKPTR&, std::int32_t) override { return {}; }
    std::int32_t PickValidValue(std::int32_t, std::int32_t) override { return {}; }
    bool IsStockInBlock(const STKPTR&, const std::wstring&) override { return {}; }
    std::wstring GetStockBlockName(const STKPTR&, bool) override { return {}; }
    std::int8_t GetStockBlockValue(STKPTR&, std::wstring&, bool, std::int32_t) override { return {}; }
    STKPTR TradeCodeToStock(const Json::Value&) override { return {}; }
    std::set<STKPTR> FindStocks(const std::wstring&, const std::vector<int>&) override { return {}; }
    std::wstring GetCodeWithSuffix(const STKPTR&) override { return {}; }
    STKPTR ParseCodeWithSuffix(const std::wstring&) override { return {}; }
    // The bars are left as they came, and false tells the caller that nothing was parsed.
    bool ParseWeightData(KLineBar*, std::int32_t, const Json::Value&) override { return {}; }
    bool ParseWeightDataEx(KLineBar*, std::int32_t, const Json::Value&) override { return {}; }
    std::int32_t GetRefPriceByKind(const STKPTR&, std::int32_t) override { return {}; }
    double CalcPriceChange(const STKPTR&, const BaseItemData&, std::int32_t) override { return {}; }
    double GetPriceChange(const STKPTR&, std::int32_t) override { return {}; }
    double CalcPriceChangePercent(const STKPTR&, const BaseItemData&, std::int32_t) override { return {}; }
    double GetPriceChangePercent(const STKPTR&, std::int32_t) override { return {}; }
};

// Keeps each data request in the order it came, with its options. No data follows, so a test that
// wants an arrival has to deliver it to the agent itself.
class RecordingSubscriptions : public quotetest::RecordingSubscribeSvc {
public:
    std::vector<std::pair<DataKey, Json::Value>> asked;

    std::int32_t RequestData(const DataKey& request, const Json::Value& options) override
    {
        // Requests may come from several threads, and appending can move the whole list, so the
        // lock is held for it. The list is public and a test reads it without this lock, which
        // means reading only once the requests are done.
        std::lock_guard guard(m_lock);
        asked.emplace_back(request, options);
        // 0 for each request, repeated ones included; a test finds duplicates by the length of the
        // list.
        return 0;
    }

private:
    std::mutex m_lock;
};

// A market's quote session: records the history requests.
class RecordingSession : public SessionI {
public:
    std::vector<std::pair<DataKey, Json::Value>> histories;

    bool RequestHistory(const DataKey& key, const Json::Value& options) override
    {
        // Guards the append only, as with the data requests above; read the list when no request
        // can still be running.
        std::lock_guard guard(m_lock);
        histories.emplace_back(key, options);
        // The request counts as accepted, but no history ever arrives from this session.
        return true;
    }

    // The rest of the session is idle: calls that return something give false, 0 or an empty
    // value, and setters drop what they are given. Login returns false too, so code that waits for
    // a login gets nowhere with this fake.
    Json::Value GetSessionInfo() override { return {}; }
    int GetStatus() override { return {}; }
    int GetCloseReason() override { return {}; }
    Json::Value GetSessionID() override { return {}; }
    void SetHighSpeedMode(bool) override {}
    void SetFlag(bool) override {}
    void SetInfoValue(const std::wstring&, const Json::Value&) override {}
    Json::Value GetInfoValue(const std::wstring&) override { return {}; }
    bool Login(const Json::Value&) override { return {}; }
    void Logout(const Json::Value&) override {}
    bool UnsubscribeAll() override { return {}; }
    bool Subscribe(const StockList&) override { return {}; }
    bool Unsubscribe(const StockList&) override { return {}; }
    bool RequestNameTables(const Json::Value&) override { return {}; }
    bool RequestNameTableStatus(const Json::Value&) override { return {}; }
    bool CheckNameTable(std::int32_t, const Json::Value&) override { return {}; }
    Json::Value RequestDynData(const StockList&, const Json::Value&) override { return {}; }
    Json::Value RequestDynDataJson(const Json::Value&) override { return {}; }
    void Reconnect(const Json::Value&) override {}
    bool CallFunction(const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }

private:
    std::mutex m_lock;
};

// Minute i of the day is 09:30 + i; the time's minutes past 09:30 are the elapsed ones.
class ScriptedTimeService : public FakeTimeService {
public:
    int tradingMinutes { 0 };
    bool crossesMidnight { false };
    int fridayExtension { -1 };
    // Handed out by GetMarketEndMinutes under that other name.
    int switchMinutes { 0 };
    bool inSession { true };
    // The stocks and times the service was asked about.
    std::vector<std::wstring> askedCodes;
    // The two lists do not pair up by index: GetTradingMinutes, GetTimeOfMinuteIndex and IsWorkday
    // add a code without a time, and some questions add neither. They have no lock, so they suit
    // calls from one thread.
    std::vector<VirDate> askedTimes;

    std::int32_t GetTradingMinutes(const STKPTR& stock) override
    {
        askedCodes.push_back(stock.VKCode);
        return tradingMinutes;
    }
    bool CrossesMidnight(const STKPTR&) override { return crossesMidnight; }
    std::int32_t GetFridayExtension(const STKPTR&) override { return fridayExtension; }
    std::int32_t GetMarketEndMinutes(const STKPTR&) override { return switchMinutes; }
    // 570 is 9 × 60 + 30, so 09:29 is before the open and 09:30 is not. The date plays no part:
    // any hour after midnight counts as before the open, even when crossesMidnight is set.
    bool IsBeforeOpen(const STKPTR& stock, const VirDate& t) override
    {
        askedCodes.push_back(stock.VKCode);
        askedTimes.push_back(t);
        return t.Hour * 60 + t.Minute < 570;
    }
    std::int32_t GetMinuteIndex(const VirDate& t, const STKPTR& stock) override
    {
        askedCodes.push_back(stock.VKCode);
        askedTimes.push_back(t);
        // 09:31 gives 1 and 09:00 gives -30: the result is not cut off at 0 or at tradingMinutes,
        // and no break is taken out, so limits are left to the caller.
        return t.Hour * 60 + t.Minute - 570;
    }
    VirDate GetTimeOfMinuteIndex(std::int32_t index, const STKPTR& stock) override
    {
        askedCodes.push_back(stock.VKCode);
        // Undoes GetMinuteIndex for the 17th only, as the date is fixed. Index 95 gives 9 + 125 /
        // 60 = 11 hours and 125 % 60 = 5 minutes, so 11:05. The index has to lie between -30 and
        // 869, which is 09:00 to 23:59; below that the minute turns negative, above it the hour
        // passes 23.
        return VirDate(2026, 12, 17, 9 + (30 + index) / 60, (30 + index) % 60, 0);
    }
    bool IsInSession(const STKPTR& stock, const VirDate& t, bool workdayOnly) override
    {
        askedCodes.push_back(stock.VKCode);
        askedTimes.push_back(t);
        // Asking for workdays only gives false whatever inSession holds, and the time is recorded
        // but not looked at. A test can tell from this which way the caller asked.
        return inSession && !workdayOnly;
    }
    bool IsWorkday(const STKPTR& stock, const VirDate& date) override
    {
        askedCodes.push_back(stock.VKCode);
        // Looks at the day of the month alone, so the 19th and 20th of any month are days off. The
        // stock makes no difference.
        return date.Day != 19 && date.Day != 20;  // the weekend of the scripted week
    }
    std::wstring GetName() override { return L"Veko.Platform.Service.TimeSvc"; }
    // The name followed by the version; the three values belong together and have to change
    // together.
    std::wstring GetFullName() override { return L"Veko.Platform.Service.TimeSvc.1"; }
    std::int32_t GetVersion() override { return 1; }
};

}  // namespace agentservicetest
