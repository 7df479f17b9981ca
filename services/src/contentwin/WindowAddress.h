// A content-window address: a type, optionally followed by "?" and a query of
// "key=value" pairs joined by "&".
#pragma once

#include <map>
#include <string>

namespace Veko::Platform {

struct WindowAddress {
    std::wstring type;
    bool hasQuery { false };
    std::wstring query;
};

// The type is the text before the first "?"; without "?" it is the whole text.
WindowAddress SplitWindowAddress(const std::wstring& address);

// Stores the query's pairs into `params` in their order, a later key replacing an earlier one.
// A pair is cut at its first "=", so a value may hold "="; a pair without "=" stores its whole
// text as both key and value; empty pieces between "&" are no pairs.
void MergeWindowQuery(const std::wstring& query, std::map<std::wstring, std::wstring>& params);

}  // namespace Veko::Platform
