// Member and alias keys for the writers' name check.
#pragma once

#include <string>

// Names under the newer XML rules that Expat, which keeps the older XML 1.0 name rules, refuses.
// One of them written as an element name would lose the rest of its file on the next load.
inline const std::wstring RefusedKeys[] = { L"a\u3001b", L"\u2460", L"\uFF08x\uFF09", L"\u3000",
                                            L"\uE000",   L"\u9FB0", L"\u3400" };

// Names outside plain ASCII that Expat takes.
inline const std::wstring TakenKeys[] = { L"x\u0300", L"a:b", L"\u62FC\u97F3", L"\u00C0x" };
