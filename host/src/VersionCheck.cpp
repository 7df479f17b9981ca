#include "VersionCheck.h"

#include <array>
#include <cwctype>
#include <vector>

#include "sdk/util/TextSplit.h"

namespace Veko::Host {

namespace {

struct MinimumVersion {
    const wchar_t* component;
    const wchar_t* minimum;
};

constexpr std::array<MinimumVersion, 3> MinimumVersions { {
    { L"EAccountMgr", L"1.4.7.0" },
    { L"VekoQuote", L"1.0.5.0" },
    { L"LogSvc", L"1.0.2.0" },
} };

unsigned long long LeadingNumber(const std::wstring& part)
{
    unsigned long long value = 0;
    for (wchar_t c : part) {
        if (c < L'0' || c > L'9') break;
        if (value < 1'000'000'000'000ULL) value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value;
}

}  // namespace

int CompareVersions(const std::wstring& actual, const std::wstring& minimum)
{
    std::vector<std::wstring> actualParts;
    std::vector<std::wstring> minimumParts;
    const bool split = SplitText(actual, L".", actualParts) && SplitText(minimum, L".", minimumParts);
    if (split && actualParts.size() == 4 && minimumParts.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            const auto a = LeadingNumber(actualParts[i]);
            const auto m = LeadingNumber(minimumParts[i]);
            if (a != m) return a < m ? -1 : 1;
        }
        return 0;
    }
    return actual.compare(minimum);
}

bool CheckComponentVersions(Interface::ContainerI& container)
{
    for (const MinimumVersion& entry : MinimumVersions) {
        const std::wstring address = std::wstring(L"jpath://KRLT/Veko/System/Components/") + entry.component + L"/Version";
        const Json::Value version = container.GetJPathValue(address, Json::Value(L""));
        const std::wstring actual = version.isString() ? version.asString() : std::wstring();
        if (CompareVersions(actual, entry.minimum) < 0) {
            container.SetJPathValue(L"jpath://KRLT/Veko/System/VersionError", Json::Value(L"1"));
            return true;
        }
    }
    return false;
}

}  // namespace Veko::Host
