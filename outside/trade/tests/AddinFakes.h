// What the add-ins' tests share: an active account, an engine that is connected while a test
// wants it, knows the contracts of `codes` and keeps each account function it is asked for
// instead of sending it, and contract records of the exchange SHFE by code with one tick each.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TradeStandIn.h"

namespace addinfakes {

inline Json::Value AddinAccount()
{
    Json::Value account(Json::objectValue);
    account[L"EAccountID"][L"Type"] = L"EAccountID";
    account[L"EAccountID"][L"Identity"] = L"E1";
    account[L"VAccountID"] = L"V1";
    return account;
}

class AddinEngine : public Veko::TradeStandIn::TradeEngine {
public:
    bool IsTradeConnected(const Json::Value& account, std::uint32_t) override { return connected && !account.isNull(); }
    bool QueryRate(Json::Value& out, const Json::Value&, const std::wstring& kind, const Json::Value& parameters) override
    {
        out = Json::Value();
        const Json::Value& stock = parameters.isObject() ? parameters[L"STKPTR"] : Json::Value::null;
        if (kind == L"ContractInfo" && stock.isObject() && codes.count(stock[L"VKCode"].asString()))
            out[L"63"] = stock[L"VKCode"];
        return !out.isNull();
    }
    bool CallAccountFunction(Json::Value& out, const Json::Value&, const Json::Value& argument,
                             const std::wstring& name) override
    {
        sent.push_back(argument);
        names.push_back(name);
        out = Json::Value(Json::objectValue);
        return true;
    }
    bool connected { true };
    std::set<std::wstring> codes { L"rb2705", L"CL2702" };
    std::vector<Json::Value> sent;
    std::vector<std::wstring> names;
};

class AddinContracts : public Veko::TradeStandIn::TradeContracts {
public:
    explicit AddinContracts(const std::vector<std::pair<std::wstring, std::wstring>>& ticks = { { L"rb2705", L"1" },
                                                                                                { L"CL2702", L"1" } })
    {
        for (const auto& [code, tick] : ticks) {
            Json::Value record(Json::objectValue);
            record[L"54"] = L"SHFE";
            record[L"63"] = code;
            record[L"245"] = tick;
            records[code] = record;
        }
    }
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value& stock) override
    {
        const auto found = records.find(stock[L"VKCode"].asString());
        out = found == records.end() ? Json::Value() : found->second;
        return !out.isNull();
    }
    // Its records stand in for the account's: the tick is read from them too.
    bool FindContractMemberOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code,
                                  const wchar_t* name) override
    {
        return Veko::Interface::VKTContractI::FindContractMemberOfCode(out, account, code, name);
    }
    bool FindContractOfCode(Json::Value& out, const Json::Value&, const std::wstring& code) override
    {
        const auto found = records.find(code);
        out = found == records.end() ? Json::Value() : found->second;
        return !out.isNull();
    }
    bool GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value&) override
    {
        auto detail = std::make_shared<Json::Value>(Json::objectValue);
        (*detail)[L"PriceRate"] = 1;
        (*detail)[L"Deci"] = 0;
        out = detail;
        return true;
    }
    std::map<std::wstring, Json::Value> records;
};

}  // namespace addinfakes
