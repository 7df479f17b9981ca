// The chase engine on the plug-in's stage with doubles for what lies behind it: the scripted broker
// account (SHFE AG2406, market 9001) whose order rows the test sets, a virtual account whose
// "InsertOrder" answers come from a script, an owner with the strategy's message proxy and timer
// set, and a log of what the engine announced. The timers' messages reach no strategy instance: a
// test fires a timer itself.
#pragma once

#include <deque>
#include <map>

#include "MessageLog.h"
#include "OneVAccount.h"
#include "PlugInStage.h"
#include "entity/BaseEntityAccount.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"
#include "smartorder/StrategyMsgProxy.h"
#include "smartorder/TimerSet.h"
#include "smartorder/reorder/ReorderAlgoImpl.h"
#include "smartorder/reorder/ReorderItemList.h"
#include "smartorder/smartorder/SmartOrderAlgorithmI.h"
#include "virtual/account/FullVirtualAccount.h"

namespace smartordertest {

using namespace Veko::AutoOrder;

// Answers "InsertOrder" from its script, else with the next request number "R1", "R2", ...;
// keeps the other calls, answering the position-detail look-up with `found` and a new detail
// with "D-new".
class ScriptedVAccount : public Veko::Account::FullVirtualAccount {
public:
    ScriptedVAccount()
    {
        Json::Value options(Json::objectValue);
        options[L"EnablePersistent"] = false;
        SetOptions(options);
    }
    Json::Value Invoke(const std::wstring& function, const Json::Value& parameters, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        if (function != L"InsertOrder") {
            calls.push_back({ function, parameters });
            if (function == L"GetPositionDetailByKey") return found;
            if (function == L"CreatePositionDetail") return Json::Value(L"D-new");
            return Json::Value();
        }
        inserts.push_back(parameters);
        if (!m_answers.empty()) {
            Json::Value answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        Json::Value answer(Json::objectValue);
        answer[L"1"] = L"0";
        answer[L"5"] = L"R" + std::to_wstring(inserts.size());
        return answer;
    }
    void Answer(const Json::Value& answer)
    {
        std::lock_guard guard(m_lock);
        m_answers.push_back(answer);
    }
    std::vector<Json::Value> Inserts()
    {
        std::lock_guard guard(m_lock);
        return inserts;
    }
    struct Call {
        std::wstring function;
        Json::Value parameters;
    };
    std::vector<Call> Calls()
    {
        std::lock_guard guard(m_lock);
        return calls;
    }

    Json::Value found;

private:
    std::mutex m_lock;
    std::deque<Json::Value> m_answers;
    std::vector<Json::Value> inserts;
    std::vector<Call> calls;
};

// The strategy that owns either engine.
class TestOwner : public ReorderOwnerI, public SmartOrderOwnerI {
public:
    TestOwner() { proxy.Init(); }
    StgyQuoteProxy* GetQuoteProxy() override { return nullptr; }
    TimerSet* GetTimerSet() override { return withTimers ? &timers : nullptr; }

    bool withTimers { true };
    // No strategy instance has this id: the platform drops what reaches the proxy.
    StrategyMsgProxy proxy { Json::Value(Json::objectValue) };
    TimerSet timers { &proxy };
};

// A limit buy of `volume` AG2406 to open at the custom price 5000.
inline Json::Value LimitBuy(const Json::Value& account, int volume)
{
    Json::Value order(Json::objectValue);
    order[L"EAccountId"] = account;
    order[L"Contract"][L"ExchangeCode"] = L"SHFE";
    order[L"Contract"][L"ContractCode"] = L"AG2406";
    order[L"Direction"] = L"0";
    order[L"OffsetFlag"] = L"0";
    order[L"PriceType"] = L"2";
    order[L"LimitPriceType"] = L"CustomPrice";
    order[L"LimitPrice"] = L"5000";
    order[L"Volume"] = volume;
    return order;
}

class EngineStage : public testing::Test {
protected:
    EngineStage()
    {
        GetAPIMgr()->RegisterAPI(vaccounts);
        caught = Handle<managetest::MessageLog>(new managetest::MessageLog({ StgyReorderNotifyMsg, ReorderStateMsg }));
    }
    ~EngineStage() override
    {
        caught->RemoveAllMsgs();
        GetAPIMgr()->UnregisterAPI(vaccounts);
    }

    // A limit buy of `volume` AG2406 at the custom price 5000 on the tick 1, re-priced `repeats`
    // times after 3 s each, the final cancel as given.
    Json::Value Record(const std::wstring& id, int volume, int repeats, bool finalCancel = false,
                       const Json::Value& account = Json::Value())
    {
        Json::Value record(Json::objectValue);
        record[L"ReorderId"] = id;
        record[L"SmartOrderId"] = L"S-" + id;
        record[L"VAccountInfo"][L"VAccountID"] = vaccountId;
        record[L"VAccountInfo"][L"TradePlanID"] = L"P-1";
        record[L"VAccountInfo"][L"PositionDetailID"] = L"D-1";
        Json::Value& order = record[L"Order"];
        order = LimitBuy(account.isNull() ? accountId : account, volume);
        order[L"MiniPriceTick"] = 1.0;
        order[L"Volume"] = volume;
        record[L"Reorder"][L"PriceType"] = L"2";
        record[L"Reorder"][L"LimitPriceType"] = L"CustomPrice";
        record[L"Reorder"][L"TimeOut"] = 3000;
        record[L"Reorder"][L"RepeatTotal"] = repeats;
        record[L"CancelOrder"][L"Enabled"] = finalCancel;
        record[L"CancelOrder"][L"TimeOut"] = 2000;
        return record;
    }
    // The broker's order row as the account's cache holds it.
    void SetOrder(const std::wstring& orderId, const wchar_t* status, int volume, int traded, const Json::Value& account = {})
    {
        Json::Value row(Json::objectValue);
        row[L"65"] = orderId;
        row[L"54"] = L"SHFE";
        row[L"63"] = L"AG2406";
        row[L"156"] = status;
        row[L"130"] = std::to_wstring(volume);
        row[L"113"] = std::to_wstring(traded);
        row[L"157"] = std::wstring(L"状态") + status;
        const bool mine = account.isNull() || account == accountId;
        auto& held = mine ? rows : otherRows;
        held[orderId] = row;
        Json::Value all(Json::arrayValue);
        for (const auto& [key, value] : held) all.append(value);
        (mine ? account_ : other)->Fill(accounttest::TableKindAccount::Cache::Order, all);
    }
    Json::Value Answer(const wchar_t* function, const std::wstring& requestNo, const wchar_t* code,
                       const std::wstring& orderId = L"", const Json::Value& account = {})
    {
        Json::Value payload(Json::objectValue);
        payload[L"AccountID"] = account.isNull() ? accountId : account;
        Json::Value header(Json::objectValue);
        header[L"3"] = function;
        header[L"5"] = requestNo;
        if (code) header[L"1"] = code;
        payload[L"RawContent"].append(header);
        if (!orderId.empty()) {
            const auto& held = account.isNull() || account == accountId ? rows : otherRows;
            const auto row = held.find(orderId);
            payload[L"RawContent"].append(row == held.end() ? Json::Value(Json::objectValue) : row->second);
            payload[L"RawContent"][1u][L"65"] = orderId;
        }
        return payload;
    }
    void Insert(const std::wstring& requestNo, const std::wstring& orderId, const wchar_t* code = L"0")
    {
        engine.OnAccountResponse(Answer(L"6021", requestNo, code, orderId));
    }
    void Push(const std::wstring& orderId) { engine.OnAccountResponse(Answer(L"56005", L"", nullptr, orderId)); }
    void FireTimer(const std::wstring& id)
    {
        Json::Value fired(Json::objectValue);
        fired[L"TimerID"] = list().GetTimerId(id);
        engine.OnTimer(fired);
    }
    ReorderItemList& list() { return engine.Records(); }
    // The results posted (ReorderStateMsg State 5) so far.
    std::vector<Json::Value> Results(std::size_t atLeast = 0)
    {
        std::vector<Json::Value> results;
        for (const auto& message : caught->Settled(atLeast))
            if (message.id == ReorderStateMsg && message.payload[L"State"] == Json::Value(5)) results.push_back(message.payload);
        return results;
    }
    // The steps (State, SubState) of the re-order in the order the engine took them: from its step
    // lines in the account's log, written on its own thread (the centre's workers may hand the
    // messages over in another order).
    std::vector<std::pair<int, int>> Steps(const std::wstring& id)
    {
        std::vector<std::pair<int, int>> steps;
        const std::wstring start = L"追单状态通知|" + id + L"|";
        for (const WrittenLine& line : stage.log->Lines()) {
            if (!line.text.starts_with(start)) continue;
            std::vector<std::wstring> fields;
            for (std::size_t from = 0, bar; from <= line.text.size(); from = bar + 1) {
                bar = line.text.find(L'|', from);
                if (bar == std::wstring::npos) bar = line.text.size();
                fields.push_back(line.text.substr(from, bar - from));
            }
            if (fields.size() > 5) steps.emplace_back(std::stoi(fields[4]), std::stoi(fields[5]));
        }
        return steps;
    }
    // Where the plug-in's or an account's log holds the line, in writing order; -1 when not.
    int LineAt(const std::wstring& start)
    {
        const auto lines = stage.log->Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.starts_with(start)) return static_cast<int>(i);
        return -1;
    }
    // The functions the broker account was sent requests of.
    std::vector<int> SentFunctions(ScriptedAccount& to)
    {
        std::vector<int> functions;
        for (const auto& sent : to.SentRequests()) functions.push_back(sent.function.asInt());
        return functions;
    }
    Json::Value CodeAnswer(const wchar_t* code, const wchar_t* requestNo)
    {
        Json::Value answer(Json::objectValue);
        answer[L"1"] = code;
        if (requestNo) answer[L"5"] = requestNo;
        return answer;
    }

    PlugInStage stage { "smartorder_engine" };
    const Json::Value accountId { Veko::Account::NewEAccountID() };
    const Json::Value otherId { Veko::Account::NewEAccountID() };
    Handle<ScriptedAccount> account_ { stage.File(accountId, 1301) };
    Handle<ScriptedAccount> other { stage.File(otherId, 1302) };
    const Json::Value vaccountId { L"VA-engine" };
    Handle<ScriptedVAccount> vaccount { new ScriptedVAccount };
    Handle<OneVAccount> vaccounts { new OneVAccount(vaccountId, vaccount) };
    TestOwner owner;
    ReorderAlgoImpl engine { &owner };
    Handle<managetest::MessageLog> caught;
    std::map<std::wstring, Json::Value> rows;
    std::map<std::wstring, Json::Value> otherRows;
};

}  // namespace smartordertest
