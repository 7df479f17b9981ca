#include "common/UuidID.h"

#include "sdk/util/ModuleInfo.h"

namespace Veko::Account {

Json::Value NewUuidID(const wchar_t* type)
{
    Json::Value id(Json::objectValue);
    id[L"Type"] = type;
    id[L"Generator"] = L"UUID";
    id[L"Identity"] = CreateGuidString();
    return id;
}

}  // namespace Veko::Account
