#include "entity/billing/CommonFunc.h"

#include <string_view>

#include "common/AsciiUpper.h"
#include "sdk/json/value_text.h"
#include "sdk/util/JsonConvert.h"

namespace Veko::Account {

namespace {

// A member's text (a string's own, into the room `text` has, else its JSON text), ASCII
// letters upper-cased.
void ContractKeyText(const Json::Value& member, std::wstring& text)
{
    if (!Json::AssignString(member, text)) text = JsonValueText(member);
    AsciiUpperInPlace(text);
}

}  // namespace

bool CommonFunc::MakeContractKeyTexts(const Json::Value& record, std::wstring& exchange, std::wstring& contract) const
{
    if (!record.isObject()) return false;
    const auto member = [&](std::wstring_view name) { return record.find(name.data(), name.data() + name.size()); };
    const Json::Value* exchangeMember = member(L"54");
    const Json::Value* contractMember = exchangeMember ? member(L"63") : nullptr;
    if (!contractMember) {
        exchangeMember = member(L"ExchangeCode");
        contractMember = exchangeMember ? member(L"ContractCode") : nullptr;
        if (!contractMember) return false;
    }
    ContractKeyText(*exchangeMember, exchange);
    ContractKeyText(*contractMember, contract);
    return true;
}

Json::Value CommonFunc::MakeContractKey(const Json::Value& record) const
{
    std::wstring exchange, contract;
    if (!MakeContractKeyTexts(record, exchange, contract)) return {};
    Json::Value key(Json::objectValue);
    key[L"54"] = std::move(exchange);
    key[L"63"] = std::move(contract);
    return key;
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
