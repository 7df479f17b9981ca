/*
 * Recognises a broker account id by its "Type" text alone, whatever else the object holds.
 */
#include "common/EAccountID.h"

namespace Veko::Account {

bool IsEAccountID(const Json::Value& id)
{
    if (!id.isObject()) return false;
    const Json::Value& type = id[L"Type"];
    return type.isString() && type.asString() == L"EAccountID";
}

}  // namespace Veko::Account
