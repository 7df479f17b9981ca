#include "sdk/quote/STKPTR.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/crt.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"

namespace Veko {

namespace {

// A-Z to a-z with no branch: codes are compared in every quote look-up, often a caller's
// upper-case code against the data's lower-case one, where a branch on each letter's case
// would be mispredicted letter by letter.
inline wchar_t FoldStockCodeLetter(wchar_t c)
{
    return static_cast<wchar_t>(c | (static_cast<std::uint32_t>(c - L'A') < 26u ? 0x20 : 0));
}

}  // namespace

// _wcsicmp's order, in place and in this library: every quote look-up compares codes.
int CompareStockCode(const std::wstring& a, const std::wstring& b)
{
    const wchar_t* left = a.c_str();
    const wchar_t* right = b.c_str();
    for (;; ++left, ++right) {
        const wchar_t l = *left;
        const wchar_t r = *right;
        if (l == r) {
            if (l == 0) return 0;
            continue;
        }
        const wchar_t foldedLeft = FoldStockCodeLetter(l);
        const wchar_t foldedRight = FoldStockCodeLetter(r);
        if (foldedLeft != foldedRight) return foldedLeft < foldedRight ? -1 : 1;
    }
}

bool STKPTR::operator==(const STKPTR& other) const
{
    return MarketID == other.MarketID && CompareStockCode(VKCode, other.VKCode) == 0;
}

bool STKPTR::operator<(const STKPTR& other) const
{
    if (MarketID != other.MarketID) return MarketID < other.MarketID;
    return CompareStockCode(VKCode, other.VKCode) < 0;
}

std::size_t StockKeyHash::operator()(const STKPTR& stock) const noexcept
{
    // FNV-1a over the market and the code's letters folded as CompareStockCode folds them.
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    mix(static_cast<std::uint32_t>(stock.MarketID));
    for (const wchar_t* c = stock.VKCode.c_str(); *c; ++c) mix(static_cast<std::uint32_t>(FoldStockCodeLetter(*c)));
    return static_cast<std::size_t>(hash);
}

// Built by hand: quote workers make one for every pushed instrument a panel wants.
std::wstring STKPTR::ToText() const
{
    wchar_t digits[12];
    wchar_t* start = digits + 12;
    // In unsigned arithmetic, so that the smallest market number has a magnitude.
    std::uint32_t magnitude = MarketID < 0 ? 0u - static_cast<std::uint32_t>(MarketID) : static_cast<std::uint32_t>(MarketID);
    do {
        *--start = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (MarketID < 0) *--start = L'-';
    // As "%s" would: the code up to a NUL it may hold.
    const std::wstring_view code(VKCode.c_str());
    std::wstring text;
    text.reserve(static_cast<size_t>(digits + 12 - start) + code.size() + 3);
    text += L'(';
    text.append(start, digits + 12);
    text += L',';
    text += code;
    text += L')';
    return text;
}

void STKPTR::FromText(const std::wstring& text)
{
    std::wstring body = text;
    if (!body.empty() && body.front() == L'(') body.erase(0, 1);
    if (!body.empty() && body.back() == L')') body.pop_back();

    std::vector<std::wstring> parts;
    SplitText(body, L",", parts);
    if (parts.size() != 2) {
        MarketID = -1;
        VKCode.clear();
        return;
    }
    MarketID = _wtoi(parts[0].c_str());
    VKCode = std::move(parts[1]);
}

STKPTR STKPTR::FromText(const wchar_t* text)
{
    STKPTR key;
    if (text) key.FromText(std::wstring(text));
    return key;
}

Json::Value STKPTR::ToJson() const
{
    Json::Value json(Json::objectValue);
    json[L"MarketID"] = MarketID;
    json[L"VKCode"] = VKCode;
    json[L"Market"] = Market;
    json[L"Serial"] = Serial;
    return json;
}

void STKPTR::FromJson(const Json::Value& value)
{
    if (!value.isObject()) return;
    MarketID = JsonGetInt(value, L"MarketID", -1);
    VKCode = JsonGetWString(value, L"VKCode", std::wstring());
    Market = JsonGetInt(value, L"Market", -1);
    Serial = JsonGetInt(value, L"Serial", -1);
}

}  // namespace Veko
