// What the entity-account manager makes of a login record: the account kind its "67" selects,
// and the trade-API library of its platform type ("795") when the trade-middleware table has
// none.
#pragma once

#include <string>

#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Account {

class BaseEntityAccount;

// The library every platform type without a row of its own is bound to.
inline constexpr const wchar_t* DefaultTradeApiDll = L"VKTradeAPI_KVXN.dll";

// "67" as a text: a string as it stands, any other value as its compact JSON text.
std::wstring AccountKindText(const Json::Value& field67);
// The leading decimal number of that text (blanks and a sign allowed), 0 when there is none.
int AccountKindNumber(const Json::Value& field67);
// 0 and 5 stock, 6 stock options, 7 gold, 8 futures, 9 foreign futures, any other number the
// contract-list account. Empty only when the memory is not there.
Utility::Handle<BaseEntityAccount> MakeEntityAccountOfKind(int kind);
// The built-in table from platform type (its decimal text) to library file; false for a type
// it has no row for.
bool FindBuiltInTradeApiDll(const std::wstring& type, std::wstring& library);

}  // namespace Veko::Account
