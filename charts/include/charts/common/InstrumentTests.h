// What an instrument shows in the charts and panels: an open-interest line, an average-price
// line, and quote values cleaned of the quote data's "no value" marker. No state: the services
// are looked up on every call, and a missing one gives the answers told below. Any thread.
#pragma once

#include <cstdint>

namespace Veko {
class STKPTR;
}

// True when the instrument's market group is of type 100, 101, 102, 110, 111 or 112; false
// without the base quote data service or the instrument's item.
bool HasOpenInterest(const Veko::STKPTR& key);
// False for an unknown instrument, a code holding "&", an index group (10, 40, 120, 205) other
// than a leading index, and a virtual contract of the virtual-contract service.
bool HasAveragePriceLine(const Veko::STKPTR& key);
// The value with the marker read as 0; the value itself without the advanced data service.
std::int32_t ValidValueOf(std::int32_t value);
// The same of the pointed value, which is left as it is. 0 for null.
std::int32_t ValidValueAt(const std::int32_t* value);
// False (and nothing stored) for null or 0; otherwise stores the cleaned value and answers true.
bool ValidateValueInPlace(std::int32_t* value);

// Whether a market group of that type holds stock-like instruments (turnover and amount rather
// than open interest): types 10, 20, 30 to 33, 40, 50, 120 and 200.
bool IsStockLikeGroup(int groupType);

// The names the K-line window's parts know them by.
inline bool IsOpenInterestKind(const Veko::STKPTR& key) { return HasOpenInterest(key); }
inline bool HasAverageLine(const Veko::STKPTR& key) { return HasAveragePriceLine(key); }
