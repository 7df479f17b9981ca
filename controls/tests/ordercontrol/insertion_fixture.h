// The stage of the insertion, modification and registry tests: the controller's stage with an
// engine that keeps positions and records the smart orders it is asked to send, an entity
// account with working orders, a log that records the order-latency trace, and a cloud service
// whose login and bindings the test sets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "order_control_fixture.h"
#include "platform/crt.h"
#include "sdk/util/JsonGetters.h"

namespace ordercontroltest {

// Positions answer every member of a query by value; an order builds to a copy of itself unless
// its volume is below 1 (as the real engine refuses it); each send is answered with a new
// smart-order id.
class SendingEngine : public RecordingEngine {
public:
    bool GetContractPositions(Json::Value& out, const Json::Value&, const Json::Value& filter) override
    {
        positionQueries.push_back(filter);
        out = Json::Value(Json::arrayValue);
        for (const Json::Value& position : positions) {
            bool matches = true;
            if (filter.isObject())
                for (const auto& name : filter.getMemberNames()) matches = matches && position[name] == filter[name];
            if (matches) out.append(position);
        }
        return out.size() > 0;
    }
    bool GetOrderConfirmInfo(Json::Value& out, const Json::Value&, const Json::Value&, int) override
    {
        out = options;
        return true;
    }
    bool ExpandOrder(Json::Value& out, const Json::Value&, const Json::Value&, const Json::Value&) override
    {
        out = legs;
        return legs.size() > 0;
    }
    bool BuildSmartOrder(Json::Value& out, const Json::Value& account, const Json::Value& order, int kind) override
    {
        builtFor.push_back(account);
        builtKinds.push_back(kind);
        out = Json::Value();
        if (_wtoi(JsonGetWString(order, L"130", L"0").c_str()) < 1) return false;
        out = order;
        return true;
    }
    bool CallAccountFunction(Json::Value& out, const Json::Value& account, const Json::Value& argument,
                             const std::wstring& name) override
    {
        sent.push_back(argument);
        sentTo.push_back(account);
        names.push_back(name);
        out = Parse(LR"({"AccountIdList": [{"AccountId": "E1"}]})");
        out[L"AccountIdList"][0u][L"SmartOrderId"] = L"S" + std::to_wstring(sent.size());
        return true;
    }

    Json::Value positions { Json::arrayValue };
    Json::Value options { Parse(LR"({"NeedConfirm": false, "PositionStopEnable": false, "PositionStop": null})") };
    Json::Value legs { Json::arrayValue };
    std::vector<Json::Value> positionQueries;
    std::vector<Json::Value> builtFor;
    std::vector<int> builtKinds;
    std::vector<Json::Value> sent;
    std::vector<Json::Value> sentTo;
    std::vector<std::wstring> names;
};

class TracingLog : public RecordingLog {
public:
    void AddOrderTraceNode(int kind, int round, int node) override { traces.push_back({ kind, round, node }); }
    std::vector<std::vector<int>> traces;
};

class BindingCloud : public cloudtest::CloudServiceDouble {
public:
    std::wstring GetBindingIDOfAccount(const Json::Value&) override { return bindId; }
    Json::Value GetBinding(const std::wstring& id) override { return id == bindId ? binding : Json::Value(); }
    std::wstring bindId;
    Json::Value binding;
};

// A long position of rb2705 (the side a sell closes) of a date and volume.
inline Json::Value LongPosition(const wchar_t* date, int available, const wchar_t* exchange = L"SHFE")
{
    Json::Value position(Json::objectValue);
    position[L"54"] = exchange;
    position[L"63"] = L"rb2705";
    position[L"112"] = L"0";
    position[L"742"] = date;
    position[L"137"] = std::to_wstring(available);
    return position;
}

// A sell of rb2705 at 3500: "117" and "130" as given.
inline Json::Value SellOrder(const wchar_t* offset, const wchar_t* volume, const wchar_t* exchange = L"SHFE")
{
    Json::Value order = Parse(LR"({"63": "rb2705", "112": "1", "40": "2", "129": "3500"})");
    order[L"54"] = exchange;
    order[L"117"] = offset;
    order[L"130"] = volume;
    return order;
}

// A working order of the entity account.
inline Json::Value WorkingOrder(const wchar_t* number, const wchar_t* side, const wchar_t* offset,
                                const wchar_t* status = L"1")
{
    Json::Value order = Parse(LR"({"54": "SHFE", "63": "rb2705", "130": "1", "113": "0"})");
    order[L"65"] = number;
    order[L"112"] = side;
    order[L"117"] = offset;
    order[L"156"] = status;
    return order;
}

// An order push of function 56005 and a cancel answer of 6022.
inline Json::Value PushHeader() { return Parse(LR"({"1": "0", "3": "56005"})"); }
inline Json::Value OrderPush(const wchar_t* number, const wchar_t* status, const wchar_t* volume = L"1",
                             const wchar_t* traded = L"0")
{
    Json::Value push(Json::objectValue);
    push[L"65"] = number;
    push[L"156"] = status;
    push[L"130"] = volume;
    push[L"113"] = traded;
    return push;
}
inline Json::Value CancelAnswer(const wchar_t* request, const wchar_t* code, const wchar_t* text = L"")
{
    Json::Value header = Parse(LR"({"3": "6022"})");
    header[L"5"] = request;
    header[L"1"] = code;
    header[L"2"] = text;
    return header;
}

class InsertionTest : public OrderControlTest {
protected:
    InsertionTest()
    {
        Reconfigure(L"{}", L"{}");
        stage.registry->RegisterAPI(sender);
        stage.registry->RegisterAPI(contracts);
        stage.registry->RegisterAPI(quotes);
        stage.registry->RegisterAPI(entities);
        stage.registry->RegisterAPI(tracing);
        contracts->ticks[L"rb2705"] = L"1";
        entities->accounts.push_back(entity);
        control.UpdateTradeAccount(Account());
    }
    void Reconfigure(const wchar_t* defaults, const wchar_t* accountOptions)
    {
        if (config) stage.registry->UnregisterAPI(config);
        Configure(defaults, accountOptions);
        control.OnUserCfgChanged();
    }
    std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    // The "130" and "117" of every smart order sent.
    std::vector<std::pair<std::wstring, std::wstring>> Sent()
    {
        std::vector<std::pair<std::wstring, std::wstring>> out;
        for (const Json::Value& order : sender->sent) out.emplace_back(order[L"130"].asString(), order[L"117"].asString());
        return out;
    }

    Handle<SendingEngine> sender { new SendingEngine };
    Handle<accounttest::FakeAccountMgr> entities { new accounttest::FakeAccountMgr };
    Handle<accounttest::OrderingAccount> entity { new accounttest::OrderingAccount(Account()[L"EAccountID"], Json::Value()) };
    Handle<TracingLog> tracing { new TracingLog };
    COrderUniformControlProbe control { Account() };
};

}  // namespace ordercontroltest
