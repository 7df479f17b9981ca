// What the host puts into the shared data trees at start-up: "Business.json" as the KRLP
// tree, the notice server's address copied to KRLT, the display scale and the product
// information. Every write does nothing without a container.
//
// Threads: the main thread at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"
#include "sdk/kernel/ContainerI.h"

namespace Veko::Host {

// The contact address and the copyright holder when "about.json" names none.
inline constexpr wchar_t ProductContactDefault[] = L"https://www.veko.example";
inline constexpr wchar_t ProductCopyRightDefault[] = L"Veko Software";

// The parsed file (a UTF-8 byte-order mark skipped), or null when it is missing or malformed.
Json::Value ReadBusinessFile(const std::wstring& path);

// Sets the KRLP tree to "Business.json" of the configuration folder. A Relogin held there
// is reset to false, so only the frame asks for a restart. Then copies NoticeServerIP (text,
// default "") and NoticePort (integer, default 0) from KRLP to KRLT under Veko/System/Quote.
void LoadBusinessData(Interface::ContainerI* container);

// DPIX and DPIY: the screen's logical pixels per inch over 96.
void PublishDisplayScale(Interface::ContainerI* container);

// Under "jpath://KRLP/Veko/Product/Info/": start time, program name, software id and version,
// then the members of "Help/about.json" (of the configuration folder) or their defaults.
void PublishProductInfo(Interface::ContainerI* container, const std::wstring& programPath, std::int64_t startTime);

// Typed reads: the default unless the tree holds that kind there.
bool ReadJPathBool(Interface::ContainerI* container, const std::wstring& address, bool defaultValue);
std::wstring ReadJPathText(Interface::ContainerI* container, const std::wstring& address, const std::wstring& defaultValue);

}  // namespace Veko::Host
