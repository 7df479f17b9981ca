// What the local data asks of other services: the broker account behind an id, and lines of
// the system log in the virtual accounts' category.
#pragma once

#include <functional>
#include <string>

#include "sdk/component/EntityAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Account {

inline constexpr const wchar_t* VAccountLogCategory = L"VAccountMgr";

// Whether "Veko.Platform.Service.EntityAccountMgr" is there.
bool HasEntityAccountMgr();
// Empty without the entity-account manager or without an account under the id.
Utility::Handle<Interface::EntityAccountI> FindEntityAccountOf(const Json::Value& entityAccountId);
// Into logger 1000 with tag 1000; skipped without the log service.
void WriteVAccountLine(unsigned char level, const std::wstring& text);
// The same line, made by `text` from the fields it holds where the logger writes it.
void WriteVAccountLineMade(unsigned char level, std::function<std::wstring()> text);

}  // namespace Veko::Account
