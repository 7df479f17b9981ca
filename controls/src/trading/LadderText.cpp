/*
 * Turns loosely typed record members into text, and text into strict values: both number readers
 * let the platform convert a prefix, then accept it only if something was read and only white
 * space follows.
 */
#include "trading/LadderText.h"

#include <cmath>
#include <cwctype>

#include "platform/crt.h"
#include "platform/format.h"
#include "inputs/PassEditLog.h"

namespace zrctrls {
namespace {

bool OnlySpaceFrom(const wchar_t* at)
{
    while (*at && std::iswspace(static_cast<wint_t>(*at))) ++at;
    return *at == 0;
}

}  // namespace

std::wstring MemberText(const Json::Value& record, const wchar_t* key)
{
    if (!record.isObject() || !record.isMember(key)) return {};
    const Json::Value& value = record[key];
    if (value.isString()) return value.asString();
    if (value.isInt() || value.isInt64()) return std::to_wstring(value.asInt64());
    if (value.isUInt64()) return std::to_wstring(value.asUInt64());
    // Ten significant digits drop binary noise: 0.1 + 0.2 gives 0.3, not 0.30000000000000004.
    if (value.isDouble()) return platform::FormatW(L"%.10g", value.asDouble());
    return {};
}

bool ReadNumber(const std::wstring& text, double& value)
{
    const wchar_t* end = nullptr;
    const double read = platform::WcsToDouble(text.c_str(), &end);
    // The output is written only on success: empty text, "12x" and a non-finite result return
    // false and leave the caller's value as it was.
    if (end == text.c_str() || !OnlySpaceFrom(end) || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool ReadInteger(const std::wstring& text, std::int64_t& value)
{
    const wchar_t* end = nullptr;
    const std::int64_t read = platform::WcsToInt64(text.c_str(), &end, 10);
    // "12.5" is refused, since the reading stops at the point.
    if (end == text.c_str() || !OnlySpaceFrom(end)) return false;
    value = read;
    return true;
}

wchar_t OrderSide(const std::wstring& direction)
{
    // A longer text such as "0a" has no side, whatever its first character.
    if (direction.size() != 1) return 0;
    switch (direction[0]) {
    case L'0': case L'a': case L'c': case L'g': return L'B';
    case L'1': case L'b': case L'd': case L'h': return L'S';
    default: return 0;
    }
}

void LogLadderRowsCapped(std::int64_t rows, int kept)
{
    Warn(L"CFastMouseOrderList2", L"the price ladder would need " + std::to_wstring(rows) + L" rows; the " +
                                      std::to_wstring(kept) + L" round the last price are shown");
}

}  // namespace zrctrls
