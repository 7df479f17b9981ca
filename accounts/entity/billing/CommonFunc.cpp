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

wchar_t ContractKeyUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c; }

// Whether the member's key text is `expected`. A string held as ASCII bytes of the expected
// length, or as wide characters, is compared where it lies; anything else is made first.
bool ContractKeyTextIs(const Json::MemberView& member, std::wstring_view expected, std::wstring& scratch)
{
    const Json::HeldText& held = member.text;
    if (member.isString && held.length == expected.size()) {
        if (held.wide) {
            for (std::size_t i = 0; i < held.length; ++i)
                if (ContractKeyUpper(held.wide[i]) != expected[i]) return false;
            return true;
        }
        std::size_t i = 0;
        for (; i < held.length; ++i) {
            const auto byte = static_cast<unsigned char>(held.bytes[i]);
            if (byte >= 0x80) break;
            if (ContractKeyUpper(wchar_t(byte)) != expected[i]) return false;
        }
        if (i == held.length) return true;
    }
    ContractKeyText(*member.value, scratch);
    return scratch == expected;
}

// The members the key is read from: "54" and "63", or else "ExchangeCode" and "ContractCode";
// false when the record has neither pair.
bool ContractKeyMembers(const Json::Value& record, Json::MemberView& exchange, Json::MemberView& contract)
{
    using namespace std::literals;
    if (!record.isObject()) return false;
    Json::ViewMembers(record, L"54"sv, L"63"sv, exchange, contract);
    if (exchange.value && contract.value) return true;
    Json::ViewMembers(record, L"ExchangeCode"sv, L"ContractCode"sv, exchange, contract);
    return exchange.value && contract.value;
}

}  // namespace

bool CommonFunc::MakeContractKeyTexts(const Json::Value& record, std::wstring& exchange, std::wstring& contract) const
{
    Json::MemberView exchangeMember, contractMember;
    if (!ContractKeyMembers(record, exchangeMember, contractMember)) return false;
    ContractKeyText(*exchangeMember.value, exchange);
    ContractKeyText(*contractMember.value, contract);
    return true;
}

CommonFunc::KeyMatch CommonFunc::MatchContractKey(const Json::Value& record, std::wstring_view exchange,
                                                  std::wstring_view contract, std::wstring& scratch) const
{
    Json::MemberView exchangeMember, contractMember;
    if (!ContractKeyMembers(record, exchangeMember, contractMember)) return KeyMatch::None;
    return ContractKeyTextIs(contractMember, contract, scratch) && ContractKeyTextIs(exchangeMember, exchange, scratch)
        ? KeyMatch::Same
        : KeyMatch::Other;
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
