#include "common/UuidID.h"

#include <string_view>

#include "common/RecordBlank.h"
#include "platform/sysinfo.h"

namespace Veko::Account {

Json::Value NewUuidID(const wchar_t* type)
{
    // One block with its three members in place, the identity kept as the bytes it is written
    // in: every order makes an action id on its road.
    static const RecordBlank blank { L"Type", L"Generator", L"Identity" };
    static const Json::Value generator(L"UUID");
    char identity[platform::UuidTextLength];
    platform::UuidAscii(platform::NewUuid(), identity);
    Json::Value values[] = { Json::Value(type), generator, Json::Value::fromUtf8(std::string_view(identity, sizeof identity)) };
    return blank.Make(values);
}

}  // namespace Veko::Account
