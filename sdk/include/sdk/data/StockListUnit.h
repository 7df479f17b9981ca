// A stock list shared by the windows of one cell: a JsonDataUnit registered in the container
// under a new key, holding an array of STKPTR::ToJson objects. Windows hand the key over in the
// cell's transient data ("Stocks"); a raw address there could not be checked and would outlive
// its owner, a key is looked up and fails cleanly once the list is gone.
//
// Any thread; each call looks the key up anew.
#pragma once

#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

// Registers a copy of the list; the key, or an empty text without a container.
std::wstring SaveStockListUnit(const std::vector<Veko::STKPTR>& stocks);
// The list that a "Stocks" member designates: empty for anything but the key of a registered
// stock-list unit (0, integers, other texts, units holding something else).
std::vector<Veko::STKPTR> ReadStockListUnit(const Json::Value& member);
// True when the member is the key of a registered stock-list unit.
bool IsStockListUnit(const Json::Value& member);
// Unregisters the key when it designates a stock-list unit; nothing else is ever removed.
void DropStockListUnit(const Json::Value& member);
