// The key of one instrument: a market and a code within it.
//
// Identity is (MarketID, VKCode), the code compared without regard to letter case. Market and
// Serial are look-up caches of the quote data service: copied and carried in JSON, never
// compared. A plain value; nothing is locked.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"

namespace Veko {

// The comparison of instrument codes: the C locale's _wcsicmp, which folds A-Z to a-z only,
// so "_" sorts below the letters. Negative, zero or positive.
int CompareStockCode(const std::wstring& a, const std::wstring& b);

class STKPTR {
public:
    STKPTR() = default;
    STKPTR(std::int32_t marketId, std::wstring code) : MarketID(marketId), VKCode(std::move(code)) {}
    STKPTR(std::int32_t marketId, std::wstring code, std::int32_t market, std::int32_t serial)
        : MarketID(marketId), VKCode(std::move(code)), Market(market), Serial(serial)
    {
    }
    STKPTR(const STKPTR&) = default;
    // The source keeps an empty code.
    STKPTR(STKPTR&& other) noexcept
        : MarketID(other.MarketID), VKCode(std::move(other.VKCode)), Market(other.Market), Serial(other.Serial)
    {
        other.VKCode.clear();
    }
    STKPTR& operator=(const STKPTR&) = default;
    STKPTR& operator=(STKPTR&&) = default;

    bool operator==(const STKPTR& other) const;
    bool operator!=(const STKPTR& other) const { return !(*this == other); }
    bool operator<(const STKPTR& other) const;

    // "(12,AB12)".
    std::wstring ToText() const;
    // "(12,AB12)" or "12,AB12"; any other shape gives market -1 and an empty code. Touches
    // MarketID and VKCode only.
    void FromText(const std::wstring& text);
    // A new key from a zero-terminated text; null gives the default key.
    [[nodiscard]] static STKPTR FromText(const wchar_t* text);

    Json::Value ToJson() const;
    // A value that is not an object changes nothing.
    void FromJson(const Json::Value& value);

    std::int32_t MarketID { -1 };
    std::wstring VKCode;
    std::int32_t Market { -1 };
    std::int32_t Serial { -1 };
};

// Hashing and equality that agree with STKPTR's order (the market, and the code up to a NUL
// it holds, its letters' case ignored), for hashed sets of instruments.
struct StockKeyHash {
    std::size_t operator()(const STKPTR& stock) const noexcept;
};
struct StockKeyEqual {
    bool operator()(const STKPTR& a, const STKPTR& b) const noexcept
    {
        return a.MarketID == b.MarketID && CompareStockCode(a.VKCode, b.VKCode) == 0;
    }
};

}  // namespace Veko
