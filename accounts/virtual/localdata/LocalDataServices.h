// What the local data asks of other services: the broker account behind an id, and lines of
// the system log in the virtual accounts' category.
#pragma once

#include <string>

#include "sdk/component/EntityAccountI.h"
#include "sdk/component/LogLineParts.h"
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
// The same line given as its parts, which the logger keeps and joins only when it takes the line.
void WriteVAccountLineParts(unsigned char level, Interface::LogLineParts&& parts);

}  // namespace Veko::Account
