#include "options/OptionMerge.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/codec.h"
#include "sdk/util/JsonMerge.h"

namespace Veko::Platform {

namespace {

std::vector<std::wstring_view> SplitParts(std::wstring_view text)
{
    std::vector<std::wstring_view> parts;
    if (text.empty()) return parts;
    for (;;) {
        const auto dot = text.find(L'.');
        parts.push_back(text.substr(0, dot));
        if (dot == std::wstring_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return parts;
}

bool AllDigits(std::wstring_view part)
{
    return !part.empty() && std::all_of(part.begin(), part.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Digit runs of any length, so no part can overflow.
int CompareNumbers(std::wstring_view a, std::wstring_view b)
{
    const auto significant = [](std::wstring_view digits) {
        const auto first = digits.find_first_not_of(L'0');
        return first == std::wstring_view::npos ? std::wstring_view() : digits.substr(first);
    };
    a = significant(a);
    b = significant(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int CompareTexts(std::wstring_view a, std::wstring_view b)
{
    const std::u16string ua = platform::WideToUtf16(a);
    const std::u16string ub = platform::WideToUtf16(b);
    const int order = ua.compare(ub);
    return order < 0 ? -1 : (order == 0 ? 0 : 1);
}

}  // namespace

int CompareOptionVersions(const std::wstring& a, const std::wstring& b)
{
    const auto partsA = SplitParts(a);
    const auto partsB = SplitParts(b);
    const std::size_t shared = std::min(partsA.size(), partsB.size());
    for (std::size_t i = 0; i < shared; ++i) {
        const bool numeric = AllDigits(partsA[i]) && AllDigits(partsB[i]);
        const int order = numeric ? CompareNumbers(partsA[i], partsB[i]) : CompareTexts(partsA[i], partsB[i]);
        if (order != 0) return order;
    }
    if (partsA.size() == partsB.size()) return 0;
    return partsA.size() < partsB.size() ? -1 : 1;
}

std::wstring LatestVersionOf(const Json::Value& document)
{
    if (!document.isObject()) return {};
    const Json::Value& version = document[L"LatestVersion"];
    return version.isString() ? version.asString() : std::wstring();
}

bool LayShippedReplace(Json::Value& document, const Json::Value& shipped)
{
    const std::wstring shippedVersion = LatestVersionOf(shipped);
    if (CompareOptionVersions(LatestVersionOf(document), shippedVersion) >= 0) return false;
    if (!document.isObject()) return false;
    const Json::Value& replace = shipped[L"Replace"];
    if (!replace.isNull() && !replace.isObject()) return false;
    document = MergeJsonValues(replace, document);
    document[L"LatestVersion"] = shippedVersion;
    return true;
}

}  // namespace Veko::Platform
