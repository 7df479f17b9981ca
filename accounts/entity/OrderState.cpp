#include "entity/OrderState.h"

#include "sdk/util/JsonConvert.h"

namespace Veko::Account {

namespace {

wchar_t FirstCharacter(const Json::Value& field)
{
    const std::wstring text = JsonValueText(field);
    return text.empty() ? L'\0' : text[0];
}

}  // namespace

bool IsOrderCancellable(const Json::Value& order)
{
    if (!order.isObject()) return false;
    if (order.isMember(L"156")) {
        // "E" is a failed order as much as "e": both are final.
        switch (FirstCharacter(order[L"156"])) {
        case L'3':
        case L'4':
        case L'5':
        case L'e':
        case L'E': return false;
        default: return true;
        }
    }
    if (order.isMember(L"7024")) return FirstCharacter(order[L"7024"]) == L'1';
    return false;
}

}  // namespace Veko::Account
