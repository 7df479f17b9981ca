// One broker trading account, as the entity-account manager hands it out. Accounts live in the
// account component; every other library reaches them only through this interface.
//
// The slot order is shared by every library: later operations are appended, never reordered.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class EntityAccountI : public virtual Utility::Shared {
public:
    // The account's id (an object whose "Type" is "EAccountID"), or null.
    virtual Json::Value GetAccountID() = 0;
    // Copies of the login and the status record.
    virtual Json::Value GetLoginInfo() = 0;
    virtual Json::Value GetStatus() = 0;
    // The option stored under `key`, null when there is none; an empty key gives the whole
    // option object. Among them "58", the trading password in stored form, and "249", the key
    // text of that form.
    virtual Json::Value GetOption(const std::wstring& key) = 0;

    // The operations below answer nothing unless the account kind gives them a body.
    virtual void SetOption(const std::wstring& key, const Json::Value& value) { (void)key, (void)value; }
    virtual void SetOptions(const Json::Value& value) { (void)value; }
    // The live option object, under the options' lock until UnlockOptions.
    virtual Json::Value& LockOptions()
    {
        thread_local Json::Value none;
        return none = Json::Value();
    }
    virtual void UnlockOptions() {}
    virtual void MarkDead() {}
    virtual std::int32_t GetLogID() { return 0; }
    // By type name ("Contract", "Fund", "Order", "Position", "TradeDetail", "TradeAccount", ...).
    virtual Json::Value GetData(const Json::Value& type, const Json::Value& parameters)
    {
        (void)type, (void)parameters;
        return {};
    }
    virtual Json::Value GetExtData(const Json::Value& type, const Json::Value& parameters)
    {
        (void)type, (void)parameters;
        return {};
    }
    virtual Json::Value GetContracts(const Json::Value& parameters, const Json::Value& unused)
    {
        (void)parameters, (void)unused;
        return {};
    }
    virtual Json::Value FindContract(const Json::Value& code)
    {
        (void)code;
        return {};
    }
    // Contract key -> contract record.
    virtual std::map<Json::Value, Json::Value> GetContractMap() { return {}; }
    virtual Json::Value GetFund(const Json::Value& parameters, const Json::Value& unused)
    {
        (void)parameters, (void)unused;
        return {};
    }
    virtual Json::Value GetOrders(const Json::Value& filter, const Json::Value& selection)
    {
        (void)filter, (void)selection;
        return Json::Value(Json::arrayValue);
    }
    virtual Json::Value GetPositions(const Json::Value& parameters)
    {
        (void)parameters;
        return Json::Value(Json::arrayValue);
    }
    virtual Json::Value GetTradeDetails(const Json::Value& parameters, const Json::Value& unused)
    {
        (void)parameters, (void)unused;
        return {};
    }
    // The trading (shareholder) accounts the filter's members match; a null filter matches
    // every one. Members "52" code, "54" market, "161" seat, "168" primary flag.
    virtual Json::Value GetTradeAccounts(const Json::Value& filter)
    {
        (void)filter;
        return {};
    }
};

}  // namespace Veko::Interface
