#include "virtual/ordersets/OrderSets.h"

#include "sdk/json/json_helpers.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

namespace {


std::wstring TextOf(const Json::Value& value) { return value.isNull() ? std::wstring() : JsonValueToString(value); }

}  // namespace

OrderRecordSet::OrderRecordSet(const wchar_t* databaseName, bool persistent)
    : m_proxy(std::make_unique<DbProxy>(persistent))
{
    m_proxy->Open(databaseName);
}

Json::Value OrderRecordSet::GetRecord(const std::wstring& id) { return m_proxy->Get(id); }

Json::Value OrderRecordSet::GetRecordStatus(const std::wstring& id) { return MemberOf(GetRecord(id), L"Status"); }

Json::Value OrderRecordSet::GetAllRecords()
{
    const Json::Value names = m_proxy->GetUnitNames(Json::Value());
    if (!names.isArray() || names.empty()) return {};
    Json::Value records(Json::arrayValue);
    for (const auto& name : names)
        if (name.isString()) records.append(GetRecord(name.asString()));
    return records;
}

Json::Value OrderRecordSet::GetFirstContract(const std::wstring& id)
{
    const Json::Value contracts = MemberOf(GetRecord(id), L"Contracts");
    return contracts.isArray() && !contracts.empty() ? contracts[0u] : Json::Value();
}

void OrderRecordSet::GetContractCodes(const std::wstring& id, std::wstring& exchangeCode, std::wstring& contractCode)
{
    const Json::Value contract = GetFirstContract(id);
    exchangeCode = TextOf(MemberOf(contract, L"ExchangeCode"));
    contractCode = TextOf(MemberOf(contract, L"ContractCode"));
}

void OrderRecordSet::SetRecordStatus(const std::wstring& id, const Json::Value& status)
{
    std::lock_guard guard(m_statusLock);
    Json::Value record = GetRecord(id);
    if (!record.isObject()) return;
    record[L"Status"] = status;
    m_proxy->Set(TextOf(MemberOf(record, L"Id")), record);
}

void OrderRecordSet::Remove(const std::wstring& id) { m_proxy->Remove(id); }

// ---- condition orders and stop positions

void TimedOrderSet::SetFlag(const std::wstring& id, const wchar_t* member, bool value)
{
    LogStatusChange(id, member, value);
    std::lock_guard guard(m_statusLock);
    Json::Value status = GetRecordStatus(id);
    if (!status.isObject()) status = Json::Value(Json::objectValue);
    status[member] = value;
    SetRecordStatus(id, status);
}

void TimedOrderSet::SetRunning(const std::wstring& id, bool running) { SetFlag(id, L"IsRunning", running); }

void TimedOrderSet::SetValid(const std::wstring& id) { SetFlag(id, L"IsValid", false); }

bool TimedOrderSet::GetEntityAccountTradeDate(const Json::Value& entityAccountId, std::wstring& date)
{
    date.clear();
    if (!HasEntityAccountMgr()) return false;
    const auto account = FindEntityAccountOf(entityAccountId);
    if (!account) {
        WriteVAccountLine(30, L"Cann't get trade date.");
        return false;
    }
    date = TextOf(MemberOf(account->GetStatus(), L"75"));
    return !date.empty();
}

void TimedOrderSet::CheckTradeDates()
{
    const Json::Value records = GetAllRecords();
    if (!records.isArray()) return;
    for (const auto& record : records) {
        const Json::Value status = MemberOf(record, L"Status");
        const Json::Value valid = MemberOf(status, L"IsValid");
        const Json::Value condition = MemberOf(record, L"TimeCondition");
        if (!valid.isBool() || !valid.asBool()) continue;
        if (!condition.isInt() || condition.asInt() != 1) continue;

        const std::wstring setDate = TextOf(MemberOf(record, L"TradeDate"));
        const Json::Value accountId =
            MemberOf(MemberOf(MemberOf(MemberOf(record, L"OrderAction"), L"SmartOrder"), L"Order"),
                         L"EAccountId");
        std::wstring currentDate;
        if (!GetEntityAccountTradeDate(accountId, currentDate)) continue;
        if (setDate == currentDate) continue;
        SetValid(TextOf(MemberOf(record, L"Id")));
        WriteVAccountLine(30, L"交易日不匹配，设置日：" + setDate + L"当前交易日:" + currentDate);
    }
}

void ConditionOrderSet::LogStatusChange(const std::wstring& id, const wchar_t* member, bool value)
{
    const std::wstring flag = std::wstring(member) == L"IsRunning" ? L"SetRunning,id:" : L"SetValid,id:";
    const std::wstring name = std::wstring(member) == L"IsRunning" ? L" bRunning:" : L" bValid:";
    WriteVAccountLine(30, L"ConditionOrderSet::" + flag + id + name + (value ? L"true" : L"false"));
}

}  // namespace Veko::Account
