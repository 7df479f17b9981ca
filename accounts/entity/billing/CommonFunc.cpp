#include "entity/billing/CommonFunc.h"

#include "common/AsciiUpper.h"
#include "sdk/util/JsonConvert.h"

namespace Veko::Account {

namespace {

Json::Value ContractKey(const Json::Value& exchange, const Json::Value& contract)
{
    Json::Value key(Json::objectValue);
    key[L"54"] = AsciiUpper(JsonValueText(exchange));
    key[L"63"] = AsciiUpper(JsonValueText(contract));
    return key;
}

}  // namespace

Json::Value CommonFunc::MakeContractKey(const Json::Value& record) const
{
    if (!record.isObject()) return {};
    if (record.isMember(L"63") && record.isMember(L"54")) return ContractKey(record[L"54"], record[L"63"]);
    if (record.isMember(L"ExchangeCode") && record.isMember(L"ContractCode"))
        return ContractKey(record[L"ExchangeCode"], record[L"ContractCode"]);
    return {};
}

Json::Value CommonFunc::OppositeDirection(const Json::Value& direction) const
{
    if (!direction.isString()) return {};
    const std::wstring text = direction.asString();
    if (text == L"0") return Json::Value(L"1");
    if (text == L"1") return Json::Value(L"0");
    return {};
}

CommonFunc& EnsureCommonFunc()
{
    // Never deleted: account threads may still use it while the process ends.
    static CommonFunc* const instance = new CommonFunc();
    return *instance;
}

}  // namespace Veko::Account
