// A strategy instance's parameters: JSON items keyed by their "Id" member's text, kept in the
// order of the keys' UTF-16 code units. The dialog reads "Caption", "Value" (a number),
// "String" (shown without "Value") and "Cr" (a line break before the item). Any thread may
// call; every operation copies items in and out. The slot order is shared by every library
// and by the Python module: never reorder.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"

namespace Veko::Strategy {

class StgyParamSetI {
public:
    virtual std::uint32_t Size() = 0;
    // Null at or past the end.
    virtual Json::Value GetItem(std::uint32_t position) = 0;
    // Null when no item has the key.
    virtual Json::Value GetParam(const std::wstring& key) = 0;
    // An item that is neither an object nor null, or whose "Id" is an array or an object,
    // raises the JSON library's error before the set changes.
    virtual void AddParam(const Json::Value& item) = 0;
    virtual void ModifyParam(const Json::Value& item) = 0;
    virtual void RemoveParam(const std::wstring& key) = 0;
    // The items in key order as an array; null for an empty set.
    virtual Json::Value ToVekoVar() = 0;
    // Replaces the set with the elements of an array (through AddParam); anything else
    // leaves it empty.
    virtual void FromVekoVar(const Json::Value& items) = 0;
    virtual ~StgyParamSetI() = default;
};

}  // namespace Veko::Strategy
