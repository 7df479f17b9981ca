/*
 * Gives the fixed-size text fields of the records one way to be filled. ContractKey puts its code
 * through CopyCut, so a stored code is zero-terminated, which ToStock and the comparison rely on.
 */
#include "options/strategy/engine/StrategyRecords.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace zrfunc::stgy {

void CopyCut(wchar_t* field, std::size_t size, std::wstring_view text)
{
    if (!field || size == 0) return;
    // One wide character is one code point here, so any cut stops at a whole character.
    const std::size_t n = std::min(size - 1, text.find(L'\0') == std::wstring_view::npos ? text.size() : text.find(L'\0'));
    std::copy_n(text.data(), n, field);
    // The tail is zeroed to its end, so no older text remains. A 32-character field keeps at most
    // 31 characters and a terminator.
    std::fill(field + n, field + size, L'\0');
}

std::wstring CutText(std::wstring_view text, std::size_t limit) { return std::wstring(text.substr(0, limit)); }

ContractKey::ContractKey(std::int32_t marketId, std::wstring_view code) : MarketID(static_cast<std::int16_t>(marketId))
{
    CopyCut(Code, code);
}

Veko::STKPTR ContractKey::ToStock() const { return Veko::STKPTR(MarketID, Code, -1, -1); }

bool ContractKey::operator==(const ContractKey& other) const
{
    return MarketID == other.MarketID && std::wcscmp(Code, other.Code) == 0;
}

void ConstructStrategyRecords(StrategyRecord* first, std::size_t count)
{
    // The storage must hold no live records, as nothing is destroyed first.
    if (first) std::uninitialized_value_construct_n(first, count);
}

}  // namespace zrfunc::stgy
