#include "sdk/ui/PenStyle.h"

#include <array>
#include <utility>

int PenStyleFromTheme(const ThemeAttributes& attributes)
{
    static const std::array<std::pair<const wchar_t*, int>, 5> styles { {
        { L"PS_SOLID", PS_SOLID },
        { L"PS_DASH", PS_DASH },
        { L"PS_DOT", PS_DOT },
        { L"PS_DASHDOT", PS_DASHDOT },
        { L"PS_DASHDOTDOT", PS_DASHDOTDOT },
    } };
    const auto found = attributes.find(L"线型");
    if (found == attributes.end()) return PS_SOLID;
    for (const auto& [name, style] : styles) {
        if (found->second == name) return style;
    }
    return PS_SOLID;
}
