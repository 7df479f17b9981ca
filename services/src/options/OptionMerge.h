// The version test and merge that bring a newer shipped option set or theme document into the
// user's copy. Shared by the option and theme services.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Platform {

// Negative, zero or positive as `a` comes before, equals or follows `b`. Versions are compared
// part by part at the dots: two parts of digits only as numbers, other parts as texts by UTF-16
// code units; a missing part comes first, so "1.9" < "1.10" < "1.10.1" and "" < anything else.
int CompareOptionVersions(const std::wstring& a, const std::wstring& b);

// The "LatestVersion" string member, or the empty text.
std::wstring LatestVersionOf(const Json::Value& document);

// When `document`'s version comes before `shipped`'s, lays the shipped "Replace" members over
// it (objects merged member by member) and takes the shipped version. Skipped, answering false,
// when the document is not an object or "Replace" is neither absent, null nor an object.
bool LayShippedReplace(Json::Value& document, const Json::Value& shipped);

}  // namespace Veko::Platform
