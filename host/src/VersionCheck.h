// Component versions: the comparison of dotted version texts and the start-up check of the
// components that must be at least a minimum version.
#pragma once

#include <string>

#include "sdk/kernel/ContainerI.h"

namespace Veko::Host {

// Negative when `actual` is older than `minimum`, 0 when equal, positive when newer. Two texts
// of four "."-separated parts compare part by part as numbers (a part's leading digits, none
// counting 0); anything else compares as text, so an empty version is older than any minimum.
int CompareVersions(const std::wstring& actual, const std::wstring& minimum);

// "jpath://KRLT/Veko/System/VersionError" becomes "1" at the first component older than its
// minimum; nothing else is checked after it. True when one was too old.
bool CheckComponentVersions(Interface::ContainerI& container);

}  // namespace Veko::Host
