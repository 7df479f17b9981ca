// One broker trading account, as the entity-account manager hands it out. Accounts live in the
// account component; every other library reaches them only through this interface.
//
// The slot order is shared by every library: later operations are appended, never reordered.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "sdk/core/Shared.h"
#include "sdk/json/json_helpers.h"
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

    // Sends one trade-API request: `function` a JSON integer, `parameters` [header, record, ...].
    // The answer holds "5", the request number, and "1", below 0 on failure.
    virtual Json::Value Request(const Json::Value& function, const Json::Value& parameters, const Json::Value& options)
    {
        (void)function, (void)parameters, (void)options;
        return {};
    }
    // Order insertion (6021) and cancellation (6022): [null, order record], answered as Request.
    virtual Json::Value InsertOrder(const Json::Value& parameters, const Json::Value& options)
    {
        (void)parameters, (void)options;
        return {};
    }
    virtual Json::Value CancelOrder(const Json::Value& parameters, const Json::Value& options)
    {
        (void)parameters, (void)options;
        return {};
    }
    virtual Json::Value RequestStock7026(const Json::Value& record)
    {
        (void)record;
        return {};
    }
    virtual Json::Value RequestStock65(const Json::Value& record)
    {
        (void)record;
        return {};
    }
    // A paced refresh by type name ("Contract", "Fund", "Order", "Position", "TradeDetail") or
    // function number.
    virtual Json::Value RefreshData(const Json::Value& type, const Json::Value& parameters, const Json::Value& options)
    {
        (void)type, (void)parameters, (void)options;
        return {};
    }
    // A named function of the account kind.
    virtual Json::Value Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value& second)
    {
        (void)name, (void)argument, (void)second;
        return {};
    }
    // Each a JSON boolean.
    virtual Json::Value Connect(const Json::Value& login, const Json::Value& address)
    {
        (void)login, (void)address;
        return Json::Value(false);
    }
    virtual bool Open() { return false; }
    virtual Json::Value Login(const Json::Value& login, const Json::Value& address)
    {
        (void)login, (void)address;
        return Json::Value(false);
    }
    // The argument is not used; the manager passes null.
    virtual Json::Value Logout(const Json::Value& unused)
    {
        (void)unused;
        return Json::Value(false);
    }
    virtual bool IsSupported(const Json::Value& unused)
    {
        (void)unused;
        return false;
    }
    // A full refresh: at once with {"BlockMode": true}, else in the background.
    virtual bool RefreshAllData(const Json::Value& parameters)
    {
        (void)parameters;
        return false;
    }
    // {"ContractInfo", "ContractList", "CloseTodayFirst"}: booleans.
    virtual Json::Value GetFeatures() { return {}; }
    virtual Json::Value GetFeature(const std::wstring& name)
    {
        (void)name;
        return {};
    }
    virtual bool IsContractValid(const Json::Value& contractKey)
    {
        (void)contractKey;
        return false;
    }
    virtual Json::Value EncryptValueString(const Json::Value& value, const std::wstring& second)
    {
        (void)value, (void)second;
        return {};
    }
    // A contract (6018) or trade-account (6040) result supplied from outside.
    virtual void SetQueryResult(const Json::Value& function, const Json::Value& result) { (void)function, (void)result; }
    // Queues one cloud request; the text names it.
    virtual std::wstring AddHttpRequest(const std::wstring& operation, const Json::Value& body,
                                        const std::wstring& suffix, const Json::Value& parameters, std::int32_t window)
    {
        (void)operation, (void)body, (void)suffix, (void)parameters, (void)window;
        return {};
    }
    virtual Json::Value GetConditionOrders(const Json::Value& filter, bool deleted, bool raw)
    {
        (void)filter, (void)deleted, (void)raw;
        return {};
    }
    virtual bool RefreshConditionOrders() { return false; }
    virtual std::wstring QueryConditionOrders(const std::wstring& type, std::int32_t conditionId, std::int32_t page,
                                              std::int32_t window)
    {
        (void)type, (void)conditionId, (void)page, (void)window;
        return {};
    }
    // The terminal information, read and completed in place.
    virtual bool QueryTransparentInfo(Json::Value& information)
    {
        (void)information;
        return false;
    }
    // The record of GetContracts whose "63" is the text `code` and, unless `exchange` is empty,
    // whose "54" is the text `exchange`: the first such, or the last with `last`; null if none.
    // A look-up by key, for callers on an order's way that need one record, not the list.
    virtual Json::Value FindListedContract(const std::wstring& exchange, const std::wstring& code, bool last)
    {
        return PickListedContract(GetContracts(Json::Value(), Json::Value()), exchange, code, last);
    }
    // A copy of the status record's member `name`, null when it has none: for callers that read
    // one member (the connection state before every order) without a copy of the whole record.
    virtual Json::Value GetStatusMember(const std::wstring& name)
    {
        const Json::Value status = GetStatus();
        return status.isObject() ? status[name] : Json::Value();
    }
    // The member `name` of the record FindListedContract answers, null when there is no such
    // record or member: for callers on an order's way that read one member (the price tick)
    // without a copy of the whole record.
    virtual Json::Value FindListedContractMember(const std::wstring& exchange, const std::wstring& code, bool last,
                                                 const wchar_t* name)
    {
        const Json::Value record = FindListedContract(exchange, code, last);
        return MemberOfRecord(record, name);
    }

protected:
    static Json::Value PickListedContract(const Json::Value& contracts, const std::wstring& exchange,
                                          const std::wstring& code, bool last)
    {
        if (code.empty() || !contracts.isArray()) return {};
        // Compared as JSON texts, in place: a wide view of each record's UTF-8 text would go
        // through the process's shared table of widened texts, under its lock, record by record.
        const Json::Value codeText(code);
        const Json::Value exchangeText = exchange.empty() ? Json::Value() : Json::Value(exchange);
        const Json::Value* picked = nullptr;
        for (const Json::Value& record : contracts) {
            if (!ListsContract(record, codeText, exchangeText)) continue;
            picked = &record;
            if (!last) break;
        }
        return picked ? *picked : Json::Value();
    }

public:
    // Whether a record of the contract list is the one PickListedContract looks for: its "63" the
    // text `code` and, unless `exchange` is null (any exchange), its "54" the text `exchange`.
    static bool ListsContract(const Json::Value& record, const Json::Value& code, const Json::Value& exchange)
    {
        return TextMemberIs(record, L"63", code) && (exchange.isNull() || TextMemberIs(record, L"54", exchange));
    }

    // A copy of `record`'s member `name`; null when the record is no object or has none.
    static Json::Value MemberOfRecord(const Json::Value& record, const wchar_t* name)
    {
        const Json::Value* member = name ? JsonFindMember(record, name) : nullptr;
        return member ? *member : Json::Value();
    }

private:
    static bool TextMemberIs(const Json::Value& record, const wchar_t* name, const Json::Value& text)
    {
        if (!record.isObject()) return false;
        const Json::Value* member = record.find(name, name + std::char_traits<wchar_t>::length(name));
        return member && member->isString() && *member == text;
    }
};

}  // namespace Veko::Interface
