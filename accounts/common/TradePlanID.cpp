#include "common/TradePlanID.h"

#include "platform/codec.h"
#include "sdk/codec/md5.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::Account {

namespace {

std::wstring StringMember(const Json::Value& id, const wchar_t* name)
{
    const Json::Value* member = id.find(name, name + std::char_traits<wchar_t>::length(name));
    return member && member->isString() ? member->asString() : std::wstring();
}

}  // namespace

std::wstring TradePlanCheckSum(const std::wstring& identity)
{
    const std::wstring text = std::wstring(TradePlanSealHead) + Json::Value(identity).toFastString() +
                              TradePlanSealTail + Json::Value().toFastString();
    const std::string bytes = platform::WideToUtf16LE(text);
    const std::string hex = Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return std::wstring(hex.begin(), hex.end());
}

Json::Value NewTradePlanID()
{
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"PlanID";
    const std::wstring identity = CreateGuidString();
    id[L"Identity"] = identity;
    id[L"CheckSum"] = TradePlanCheckSum(identity);
    return id;
}

bool IsValidTradePlanID(const Json::Value& id)
{
    if (!id.isObject()) return false;
    const Json::Value* type = id.find(L"Type", L"Type" + 4);
    if (!type || !type->isString() || type->asString() != L"PlanID") return false;
    return StringMember(id, L"CheckSum") == TradePlanCheckSum(StringMember(id, L"Identity"));
}

}  // namespace Veko::Account
