// A scripted request environment, a session that records what it is asked and a time service
// that answers the previous working day from a table.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../../../quotecom/tests/support/idle_session.h"
#include "../../../quotecom/tests/support/service_stage.h"
#include "basequote/JsonText.h"
#include "sdk/quote/SeriesRecords.h"
#include "subscribe/requests/RequestEnv.h"

namespace requesttest {

using Veko::Bytes;
using Veko::DataKey;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;
using Veko::QuoteRequests::SessionHandle;
using Veko::QuoteRequests::StockSet;

// The defaults describe one ordinary stock, so a test names just the parts it cares about. DataKey
// members not set here, such as Date, keep their defaults, which matters because keys are compared
// whole in the maps below.
inline DataKey Key(const std::wstring& type, const std::wstring& param = L"", int market = 1000,
                   const std::wstring& code = L"600000")
{
    DataKey key;
    key.Stock = STKPTR(market, code);
    key.DataType = type;
    key.Param = param;
    return key;
}

// Text of a JSON value, for readable failures.
inline std::wstring Text(const Json::Value& value) { return Veko::BaseQuote::CompactJsonText(value); }

// A malformed text fails the running test through EXPECT but does not stop it, so the caller goes
// on with whatever the parser left in the value. The message narrows the text character by
// character, which is readable for ASCII.
inline Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    EXPECT_TRUE(Veko::BaseQuote::ParseJsonText(text, value)) << std::string(text.begin(), text.end());
    return value;
}

// `count` bars from `first`, `minutes` apart (a day apart when minutes is 0).
inline Bytes Bars(VirDate first, int count, int minutes)
{
    std::vector<Veko::KLineBar> bars;
    for (int i = 0; i < count; ++i) {
        // The bar is stamped before the date moves on, so the first one carries `first` itself.
        // Bars(09:00, 3, 5) gives 09:00, 09:05 and 09:10. `first` is a by-value parameter, so the
        // caller's date does not move.
        Veko::KLineBar bar;
        bar.DateTime = first;
        bars.push_back(bar);
        if (minutes == 0) {
            first.NextDay();
        } else {
            // Stepping one minute at a time leaves hour and day rolls to VirDate, so the fake
            // holds no calendar rules of its own.
            for (int m = 0; m < minutes; ++m) first.NextMinute();
        }
    }
    return Veko::EncodeRecords(bars);
}

// Just the serial is filled in, in the order given; gaps and negative numbers are allowed so that
// tests can shape a broken cache.
inline Bytes Ticks(const std::vector<int>& serials)
{
    std::vector<Veko::TickRecord> ticks;
    for (int serial : serials) {
        Veko::TickRecord tick;
        tick.Serial = serial;
        ticks.push_back(tick);
    }
    return Veko::EncodeRecords(ticks);
}

// Both ends are included: Range(1, 52) holds 52 serials, and a first above last gives an empty
// list.
inline std::vector<int> Range(int first, int last)
{
    std::vector<int> serials;
    for (int s = first; s <= last; ++s) serials.push_back(s);
    return serials;
}

// Each overridden operation records its arguments before it answers, so a refused request is in
// `calls` as well. `accept` is read at the time of the call, which lets a test switch from refusal
// to acceptance halfway.
class RecordingSession : public quotetest::IdleSession {
public:
    // One record shape serves four operations, and members an operation has no use for stay empty
    // or null. The calls are built by position, so reordering these members would break the braced
    // lists below.
    struct Call {
        std::string operation;
        DataKey key;
        Json::Value request;
        std::vector<STKPTR> stocks;
        Json::Value function;
        Json::Value parameters;
    };

    explicit RecordingSession(std::wstring taskId = L"task") : taskId(std::move(taskId)) {}

    bool accept { true };
    std::wstring taskId;
    std::vector<Call> calls;

    Json::Value Reply() const
    {
        // Built on each call from the current `accept` and `taskId`. A refusal still carries the
        // task id and adds a message.
        Json::Value reply(Json::objectValue);
        reply[L"Result"] = accept;
        reply[L"TaskID"] = taskId;
        if (!accept) reply[L"Message"] = L"无效的网络连接";
        return reply;
    }

    bool RequestHistory(const DataKey& key, const Json::Value& request) override
    {
        calls.push_back({ "RequestHistory", key, request, {}, {}, {} });
        return accept;
    }
    bool CallFunction(const Json::Value& function, const Json::Value& parameters, const Json::Value& options) override
    {
        // The options of a function call are stored in `request`, the same slot the other
        // operations use for their request object.
        calls.push_back({ "CallFunction", {}, options, {}, function, parameters });
        return accept;
    }
    Json::Value RequestDynData(const StockList& stocks, const Json::Value& request) override
    {
        calls.push_back({ "RequestDynData", {}, request, stocks, {}, {} });
        return Reply();
    }
    Json::Value RequestDynDataJson(const Json::Value& request) override
    {
        calls.push_back({ "RequestDynDataJson", {}, request, {}, {}, {} });
        return Reply();
    }
};

// Answers PrevWorkday from its table (the zero date for dates it does not hold) and records
// what it was asked.
class ScriptedTime : public quotetest::RecordingTimeService {
public:
    // The text key drops the time of day, so a question about 2024-03-08 10:15 finds the entry
    // "20240308".
    std::map<std::wstring, VirDate> previous;  // by yyyymmdd of the date asked about
    std::vector<std::pair<STKPTR, VirDate>> asked;

    VirDate PrevWorkday(const STKPTR& stock, const VirDate& date) override
    {
        // Recorded before the lookup, so a date the table does not hold still shows up in `asked`.
        asked.emplace_back(stock, date);
        const auto found = previous.find(date.FormatYYYYMMDD());
        return found == previous.end() ? VirDate() : found->second;
    }
};

// Stands in for the request environment with plain public maps: a test fills them, and the
// overrides look things up or note what was done. Apart from DropSeries and MarkRequested, the
// overrides leave these maps as they are.
class ScriptedEnv : public Veko::QuoteRequests::RequestEnv {
public:
    bool hasBase { true };
    std::map<int, SessionHandle> sessions;
    // Looked up by the whole key, so a series must be stored under exactly the key that will be
    // asked for; for derived K-lines that is the base key.
    std::map<DataKey, Bytes> series;
    std::vector<DataKey> dropped;
    std::set<DataKey> marked;
    std::map<int, VirDate> marketTimes;
    Handle<Veko::Interface::TimeServiceI> time;
    std::map<std::wstring, Handle<Veko::Block>> blocks;
    std::map<STKPTR, int> groups;

    bool HasBaseQuoteData() override { return hasBase; }
    SessionHandle MarketSession(int marketId) override
    {
        const auto found = sessions.find(marketId);
        return found == sessions.end() ? SessionHandle() : found->second;
    }
    std::map<SessionHandle, StockSet> GroupBySession(const StockSet& stocks) override
    {
        std::map<SessionHandle, StockSet> grouped;
        // Stocks whose market has no session are not dropped but gathered under the empty handle.
        for (const STKPTR& stock : stocks) grouped[MarketSession(stock.MarketID)].insert(stock);
        return grouped;
    }
    bool ItemGroup(const STKPTR& stock, int& groupId) override
    {
        const auto found = groups.find(stock);
        // On a miss the output is left alone and the result is false; MarketTime below behaves the
        // same way.
        if (found != groups.end()) groupId = found->second;
        return found != groups.end();
    }
    Bytes CachedSeries(const DataKey& key) override
    {
        const auto found = series.find(key);
        return found == series.end() ? Bytes() : found->second;
    }
    void DropSeries(const DataKey& key) override
    {
        // The drop is noted even when nothing was cached under the key. Erasing it as well makes a
        // later CachedSeries come back empty, so code that flushes and then reads sees the flush.
        dropped.push_back(key);
        series.erase(key);
    }
    // Works as a pair with MarkRequested: a key needs a request until it is marked, and nothing
    // here removes a mark.
    bool NeedsRequest(const DataKey& key) override { return marked.count(key) == 0; }
    void MarkRequested(const DataKey& key) override { marked.insert(key); }
    bool MarketTime(int marketId, VirDate& out) override
    {
        const auto found = marketTimes.find(marketId);
        if (found != marketTimes.end()) out = found->second;
        return found != marketTimes.end();
    }
    Handle<Veko::Interface::TimeServiceI> TimeService() override { return time; }
    Handle<Veko::Block> FindBlock(const std::wstring& blockId) override
    {
        const auto found = blocks.find(blockId);
        return found == blocks.end() ? Handle<Veko::Block>() : found->second;
    }
};

}  // namespace requesttest
